// SPDX-License-Identifier: Apache-2.0
// The generated decoder's work grows linearly with the message: a message
// of N items (numbers read item by item, structs read straight into their
// struct, document and rpc/encoded) and one nested N deep, each counted at N
// and at 4N in a driver built without the sanitizers; the structs and the
// nesting also through the tree, which a SOAP Header in the message asks
// for. And the struct stream builds no tree: what libxml2 allocates and holds
// while it reads an rpc/encoded array of structs is counted against the
// tree's reading of the same array.

#include "GeneratorTestSupport.h"
#include "InstructionCount.h"
#include "LoopbackPeer.h"

using namespace gentest;

namespace {

std::string itemsDocument()
{
    const std::string encoded = "<soap:body use=\"encoded\" namespace=\"urn:t\" "
                                "encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"/>";
    return wsdltest::definitions(
        "<types><xsd:schema targetNamespace=\"urn:t\" elementFormDefault=\"qualified\" "
        "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\">"
        "<xsd:import namespace=\"http://schemas.xmlsoap.org/soap/encoding/\"/>"
        "<xsd:complexType name=\"PointArray\"><xsd:complexContent><xsd:restriction base=\"soapenc:Array\">"
        "<xsd:attribute ref=\"soapenc:arrayType\" wsdl:arrayType=\"tns:Point[]\"/></xsd:restriction></xsd:complexContent>"
        "</xsd:complexType>"
        "<xsd:complexType name=\"Point\"><xsd:sequence><xsd:element name=\"x\" type=\"xsd:int\"/>"
        "<xsd:element name=\"label\" type=\"xsd:string\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Node\"><xsd:sequence><xsd:element name=\"name\" type=\"xsd:string\"/>"
        "<xsd:element name=\"inner\" type=\"tns:Node\" minOccurs=\"0\"/></xsd:sequence></xsd:complexType>"
        "<xsd:element name=\"Numbers\"><xsd:complexType><xsd:sequence>"
        "<xsd:element name=\"item\" type=\"xsd:int\" maxOccurs=\"unbounded\"/></xsd:sequence></xsd:complexType></xsd:element>"
        "<xsd:element name=\"Points\"><xsd:complexType><xsd:sequence>"
        "<xsd:element name=\"point\" type=\"tns:Point\" maxOccurs=\"unbounded\"/></xsd:sequence>"
        "</xsd:complexType></xsd:element>"
        "<xsd:element name=\"Tree\"><xsd:complexType><xsd:sequence><xsd:element name=\"root\" type=\"tns:Node\"/>"
        "</xsd:sequence></xsd:complexType></xsd:element>"
        "<xsd:element name=\"Count\" type=\"xsd:int\"/></xsd:schema></types>\n"
        "<message name=\"NumbersIn\"><part name=\"p\" element=\"tns:Numbers\"/></message>"
        "<message name=\"PointsIn\"><part name=\"p\" element=\"tns:Points\"/></message>"
        "<message name=\"TreeIn\"><part name=\"p\" element=\"tns:Tree\"/></message>"
        "<message name=\"CountOut\"><part name=\"c\" element=\"tns:Count\"/></message>"
        "<message name=\"RecordsIn\"><part name=\"points\" type=\"tns:PointArray\"/></message>"
        "<portType name=\"P\">"
        "<operation name=\"SendNumbers\"><input message=\"tns:NumbersIn\"/><output message=\"tns:CountOut\"/></operation>"
        "<operation name=\"SendPoints\"><input message=\"tns:PointsIn\"/><output message=\"tns:CountOut\"/></operation>"
        "<operation name=\"SendTree\"><input message=\"tns:TreeIn\"/><output message=\"tns:CountOut\"/></operation>"
        "<operation name=\"SendRecords\"><input message=\"tns:RecordsIn\"/></operation></portType><binding name=\"B\" type=\"tns:P\"><soap:binding style=\"document\" "
        "transport=\"http://schemas.xmlsoap.org/soap/http\"/>"
        "<operation name=\"SendNumbers\"><soap:operation soapAction=\"\"/><input><soap:body use=\"literal\"/></input>"
        "<output><soap:body use=\"literal\"/></output></operation>"
        "<operation name=\"SendPoints\"><soap:operation soapAction=\"\"/><input><soap:body use=\"literal\"/></input>"
        "<output><soap:body use=\"literal\"/></output></operation>"
        "<operation name=\"SendTree\"><soap:operation soapAction=\"\"/><input><soap:body use=\"literal\"/></input>"
        "<output><soap:body use=\"literal\"/></output></operation>"
        "<operation name=\"SendRecords\"><soap:operation soapAction=\"\" style=\"rpc\"/><input>" + encoded +
        "</input></operation></binding>\n",
        " xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\"");
}

// "program CASE N [header]": writes the case's request of size N (with a
// Header when asked), reads it with the
// packet reader counted, and prints how many items or how deep it read, so
// that a count of a message that failed or was read short never passes.
// What libxml2 allocated while it read (its blocks, and the most bytes it
// held at once) goes to allocations.log.
const char* const Driver = R"(
#include <valgrind/callgrind.h>

static char body[1 << 22];
static size_t used;

/* libxml2's blocks, each behind a head that keeps its size */
static size_t blocks, held, most_held;

static void *counted_malloc(size_t size)
{
	size_t *block = (size_t *)malloc(size + 16);

	if(block == NULL)
		return NULL;
	block[0] = size;
	blocks++;
	held += size;
	most_held = held > most_held ? held : most_held;
	return (char *)block + 16;
}

static void counted_free(void *memory)
{
	size_t *block = memory != NULL ? (size_t *)((char *)memory - 16) : NULL;

	if(block == NULL)
		return;
	held -= block[0];
	free(block);
}

static void *counted_realloc(void *memory, size_t size)
{
	void *grown = counted_malloc(size);
	size_t kept = memory != NULL ? ((size_t *)((char *)memory - 16))[0] : 0;

	if(grown != NULL && memory != NULL){
		memcpy(grown, memory, kept < size ? kept : size);
		counted_free(memory);
	}
	return grown;
}

static char *counted_strdup(const char *text)
{
	char *copy = (char *)counted_malloc(strlen(text) + 1);

	return copy != NULL ? strcpy(copy, text) : NULL;
}

static void put(const char *text)
{
	size_t length = strlen(text);
	if(used + length < sizeof(body)){
		memcpy(body + used, text, length);
		used += length;
	}
}

static int depth(const demo_Node_t *node)
{
	int d = 0;
	for(; node != NULL; node = node->inner_present ? node->inner : NULL)
		d++;
	return d;
}

int main(int argc, char **argv)
{
	static char request[(1 << 22) + 100];
	static demo_proto_packet_t pk;
	const char *kind = argc > 2 ? argv[1] : "";
	int header = argc > 3;
	int n = argc > 2 ? atoi(argv[2]) : 0, i, result;
	char piece[256];
	FILE *allocations;

	xmlMemSetup(counted_free, counted_malloc, counted_realloc, counted_strdup);
	put("<?xml version=\"1.0\"?>\n<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">");
	put(header ? "<e:Header></e:Header><e:Body>" : "<e:Body>");
	if(strcmp(kind, "numbers") == 0){
		put("<t:Numbers xmlns:t=\"urn:t\">");
		for(i = 0; i < n; i++){
			snprintf(piece, sizeof(piece), "<t:item>%d</t:item>", i);
			put(piece);
		}
		put("</t:Numbers>");
	}else if(strcmp(kind, "points") == 0){
		put("<t:Points xmlns:t=\"urn:t\">");
		for(i = 0; i < n; i++){
			snprintf(piece, sizeof(piece), "<t:point><t:x>%d</t:x><t:label>p</t:label></t:point>", i);
			put(piece);
		}
		put("</t:Points>");
	}else if(strcmp(kind, "records") == 0){
		put("<t:SendRecords xmlns:t=\"urn:t\" xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
			"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">");
		snprintf(piece, sizeof(piece), "<points xsi:type=\"enc:Array\" enc:arrayType=\"t:Point[%d]\">", n);
		put(piece);
		for(i = 0; i < n; i++){
			snprintf(piece, sizeof(piece), "<item xsi:type=\"t:Point\"><t:x xsi:type=\"xsd:int\">%d</t:x>"
				"<t:label xsi:type=\"xsd:string\">p</t:label></item>", i);
			put(piece);
		}
		put("</points></t:SendRecords>");
	}else if(strcmp(kind, "nesting") == 0){
		put("<t:Tree xmlns:t=\"urn:t\"><t:root>");
		for(i = 0; i < n; i++)
			put(i + 1 < n ? "<t:name>n</t:name><t:inner>" : "<t:name>n</t:name>");
		for(i = 1; i < n; i++)
			put("</t:inner>");
		put("</t:root></t:Tree>");
	}else{
		return 2;
	}
	put("</e:Body></e:Envelope>");
	snprintf(request, sizeof(request), "POST /x HTTP/1.1\r\nContent-Length: %lu\r\n\r\n%.*s", (unsigned long)used,
		(int)used, body);

	blocks = 0;
	most_held = held;
	CALLGRIND_START_INSTRUMENTATION;
	result = read_message(request, &pk);
	CALLGRIND_STOP_INSTRUMENTATION;
	if((allocations = fopen("allocations.log", "w")) != NULL){
		fprintf(allocations, "%lu %lu\n", (unsigned long)blocks, (unsigned long)most_held);
		fclose(allocations);
	}
	if(result != 0){
		printf("result %d: %s\n", result, pk.decode_error);
		return 1;
	}
	/* what was read: the items or the depth, of the message's own member */
	if(kind[0] == 'n' && kind[1] == 'u')
		printf("%d\n", pk.msg.NumbersIn.Numbers.item_count);
	else if(kind[0] == 'r')
		printf("%d\n", pk.msg.RecordsIn.points.PointArray_count);
	else if(kind[0] == 'n')
		printf("%d\n", depth(&pk.msg.TreeIn.Tree.root));
	else
		printf("%d\n", pk.msg.PointsIn.Points.point_count);
	demo_free_proto_packet(&pk);
	xmlCleanupParser();
	return 0;
}
)";

struct DecodeCase {
    const char* kind;
    int n;
    bool throughTree;
};

// Sizes at which a cost growing with the square outweighs the linear work
// at 4N; a nesting a generated program reads without hitting a depth bound.
const DecodeCase Cases[] = {
    {"numbers", 2000, false},
    {"points", 1000, false},
    {"points", 1000, true},
    {"records", 1000, false},
    {"records", 1000, true},
    {"nesting", 60, false},
    {"nesting", 60, true},
};

class DecoderScalingTest : public GeneratorTest {
protected:
    // The driver built as "program" in the current folder; false when it did not build.
    bool buildDriver()
    {
        view(itemsDocument());
        const std::string header = emitHeader("demo", programPlatform());
        const std::string source = emitSourceWithReaders() + LoopbackPeer + ReadMessage + Driver;
        testsupport::writeBytes("demo_api.h", header);
        testsupport::writeBytes("demo_api.c", source);
        testsupport::writeBytes("main.c", "#include \"demo_api.c\"\n");
        const bool built = buildProgram("main.c", "program", true, false) == 0;
        EXPECT_TRUE(built) << testsupport::readBytes("messages.txt");
        return built;
    }
};

TEST_F(DecoderScalingTest, ReadingGrowsLinearlyWithItemsAndNesting)
{
    testsupport::ScopedWorkingFolder folder;
    if (!buildDriver())
        return;
    for (const DecodeCase& one : Cases) {
        std::uint64_t counts[2] = {};
        for (int size = 0; size < 2; ++size) {
            const int n = size == 0 ? one.n : 4 * one.n;
            counts[size] = scaling::countedInstructions(std::string("./program ") + one.kind + " " + std::to_string(n) +
                                                        (one.throughTree ? " header" : ""));
            EXPECT_EQ(testsupport::readBytes("work.log"), std::to_string(n) + "\n") << one.kind << " at " << n;
        }
        scaling::expectLinear(std::string("decode_") + one.kind + (one.throughTree ? "_through_tree" : ""), counts[0], counts[1]);
    }
}

// What one reading of an rpc/encoded array of Items structs cost: its
// instructions, libxml2's blocks, and the most bytes libxml2 held at once.
struct ReadingCost {
    std::uint64_t instructions = 0;
    unsigned long blocks = 0;
    unsigned long mostHeld = 0;
};

ReadingCost recordsReadingCost(int items, bool throughTree)
{
    ReadingCost cost;
    cost.instructions =
        scaling::countedInstructions("./program records " + std::to_string(items) + (throughTree ? " header" : ""));
    EXPECT_EQ(testsupport::readBytes("work.log"), std::to_string(items) + "\n");
    std::sscanf(testsupport::readBytes("allocations.log").c_str(), "%lu %lu", &cost.blocks, &cost.mostHeld);
    return cost;
}

// The struct stream reads an rpc/encoded array of structs without a tree:
// libxml2 allocates at most a block for each attribute value it hands over
// (three an item here, where the parser reads the items; none where the
// stream reads a run of plain items from the bytes) and holds no more than
// its parser's buffers, where the tree's reading of the same array (a Header
// sends it there) takes some twenty blocks an item and holds them all, at
// more than four times the instructions of the whole read: the plain message
// is read from its bytes once, its bounds checked as it is read, and an
// item's tags, the same bytes as the item's before, are taken as they were.
TEST_F(DecoderScalingTest, TheStructStreamBuildsNoTree)
{
    testsupport::ScopedWorkingFolder folder;
    if (!buildDriver())
        return;
    const int items = 4000;
    const ReadingCost stream = recordsReadingCost(items, false);
    const ReadingCost tree = recordsReadingCost(items, true);
    std::printf("records %d: streamed %llu instructions, %lu blocks, %lu bytes held at most; the tree's %llu, %lu, %lu\n", items,
                static_cast<unsigned long long>(stream.instructions), stream.blocks, stream.mostHeld,
                static_cast<unsigned long long>(tree.instructions), tree.blocks, tree.mostHeld);
    EXPECT_LE(stream.blocks, 4UL * items);
    EXPECT_LE(stream.mostHeld, 256UL * 1024);
    EXPECT_LE(stream.instructions * 4, tree.instructions);
    // This message is plain from its declaration to its end: the parser is never handed it, and
    // libxml2 allocates a few blocks (checking the namespaces SOAP does not fix) however many the items.
    EXPECT_LE(stream.blocks, 8UL);
    EXPECT_LE(stream.mostHeld, 1024UL);
}

} // namespace
