// SPDX-License-Identifier: Apache-2.0
// A document message whose type allows it is read straight from the
// parser's events into its struct; whatever that reading cannot answer as
// the tree's decoders would goes to the tree. The same messages are read by
// the generated packet decoder with the struct stream on and with it off
// (the call taken out of the source): every packet, result and decode error
// must be the same, and the stream must have taken the messages it can.

#include "GeneratorTestSupport.h"
#include "LoopbackPeer.h"
#include "generator/emit/StructStream.h"

using namespace gentest;

namespace {

// Operation Draw: in element Shape (nested, recursive, repeated members of
// every shape, values of simple types), out element Result of the named type Node; operation Mark:
// in Marked (an attribute: never streamed), out Count (a number).
std::string shapesDocument()
{
    return wsdltest::definitions(
        "<types><xsd:schema targetNamespace=\"urn:t\" elementFormDefault=\"qualified\">"
        "<xsd:complexType name=\"Point\"><xsd:sequence><xsd:element name=\"x\" type=\"xsd:int\"/>"
        "<xsd:element name=\"y\" type=\"xsd:double\"/><xsd:element name=\"label\" type=\"xsd:string\" minOccurs=\"0\"/>"
        "<xsd:element name=\"on\" type=\"xsd:boolean\" minOccurs=\"0\"/><xsd:element name=\"unit\" type=\"tns:Unit\" minOccurs=\"0\"/>"
        "</xsd:sequence></xsd:complexType>"
        "<xsd:simpleType name=\"Unit\"><xsd:restriction base=\"xsd:string\"/></xsd:simpleType>"
        "<xsd:simpleType name=\"Score\"><xsd:restriction base=\"xsd:int\"/></xsd:simpleType>"
        "<xsd:complexType name=\"Node\"><xsd:sequence><xsd:element name=\"name\" type=\"xsd:string\"/>"
        "<xsd:element name=\"depth\" type=\"xsd:int\"/><xsd:element name=\"inner\" type=\"tns:Node\" minOccurs=\"0\"/>"
        "<xsd:element name=\"point\" type=\"tns:Point\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
        "<xsd:element name=\"tag\" type=\"xsd:string\" minOccurs=\"0\" maxOccurs=\"unbounded\" nillable=\"true\"/>"
        "<xsd:element name=\"weight\" type=\"xsd:long\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
        "<xsd:element name=\"score\" type=\"tns:Score\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
        "</xsd:sequence></xsd:complexType>"
        "<xsd:element name=\"Shape\"><xsd:complexType><xsd:sequence><xsd:element name=\"node\" type=\"tns:Node\"/>"
        "<xsd:element name=\"when\" type=\"xsd:dateTime\"/><xsd:element name=\"count\" type=\"xsd:unsignedInt\"/>"
        "<xsd:element name=\"small\" type=\"xsd:byte\" minOccurs=\"0\"/><xsd:element name=\"origin\" type=\"tns:Point\"/>"
        "</xsd:sequence></xsd:complexType></xsd:element>"
        "<xsd:element name=\"Result\" type=\"tns:Node\"/>"
        "<xsd:element name=\"Marked\"><xsd:complexType><xsd:sequence><xsd:element name=\"v\" type=\"xsd:int\"/>"
        "</xsd:sequence><xsd:attribute name=\"mark\" type=\"xsd:string\"/></xsd:complexType></xsd:element>"
        "<xsd:element name=\"Count\" type=\"xsd:long\"/>"
        "</xsd:schema></types>\n"
        "<message name=\"DrawIn\"><part name=\"p\" element=\"tns:Shape\"/></message>"
        "<message name=\"DrawOut\"><part name=\"r\" element=\"tns:Result\"/></message>"
        "<message name=\"MarkIn\"><part name=\"p\" element=\"tns:Marked\"/></message>"
        "<message name=\"MarkOut\"><part name=\"c\" element=\"tns:Count\"/></message>"
        "<portType name=\"P\"><operation name=\"Draw\"><input message=\"tns:DrawIn\"/><output message=\"tns:DrawOut\"/>"
        "</operation><operation name=\"Mark\"><input message=\"tns:MarkIn\"/><output message=\"tns:MarkOut\"/></operation>"
        "</portType><binding name=\"B\" type=\"tns:P\"><soap:binding style=\"document\" "
        "transport=\"http://schemas.xmlsoap.org/soap/http\"/>"
        "<operation name=\"Draw\"><soap:operation soapAction=\"\"/><input><soap:body use=\"literal\"/></input>"
        "<output><soap:body use=\"literal\"/></output></operation>"
        "<operation name=\"Mark\"><soap:operation soapAction=\"\"/><input><soap:body use=\"literal\"/></input>"
        "<output><soap:body use=\"literal\"/></output></operation></binding>\n");
}

// Reads each message of cases.h with the packet decoder and prints its
// result, the packet's kind, version, decode error and attachment, and its
// message (dump, which the driver's first part gives); "<index>: streamed"
// where the struct stream read it.
const char* const CaseLoop = R"C(
int main(void)
{
	size_t c, length;

	for(c = 0; c < sizeof(cases) / sizeof(cases[0]); c++){
		static demo_proto_packet_t pk;
		int before = streamed_count, result;
		char *copy;

		length = strlen(cases[c]);
		copy = (char *)malloc(length + 1);
		memcpy(copy, cases[c], length + 1);
		memset(&pk, 0, sizeof(pk));
		result = demo_proto_unpack(copy, length, &pk);
		printf("%d: result=%d type=%u soap=%d error=%s fault=%s attachment=%d:%s\n", (int)c, result, pk.msg_type,
			pk.soap_version, pk.decode_error, pk.decode_fault != NULL ? pk.decode_fault : "-", pk.attachment_length,
			pk.attachment != NULL ? pk.attachment : "-");
		if(streamed_count != before)
			printf("%d: streamed\n", (int)c);
		if(result == 0)
			dump(&pk);
		demo_free_proto_packet(&pk);
		free(copy);
	}
	xmlCleanupParser();
	return 0;
}
)C";

// A Shape's or a Result's every field (a NULL text apart from an empty one),
// another message's print.
const char* const ShapeDump = R"C(
static const char *const cases[] = {
#include "cases.h"
};

static void dump_text(const char *name, const char *value)
{
	printf(" %s=%s", name, value != NULL ? value : "(null)");
}

static void dump_point(demo_Point_t *point)
{
	printf(" {x=%d y=%.17g", point->x, point->y);
	dump_text("label", point->label);
	printf(" label_present=%d on=%d on_present=%d", point->label_present, point->on, point->on_present);
	dump_text("unit", point->unit.Unit);
	printf(" unit_present=%d}", point->unit_present);
}

static void dump_node(demo_Node_t *node)
{
	int	i;

	printf(" {");
	dump_text("name", node->name);
	printf(" depth=%d inner_present=%d", node->depth, node->inner_present);
	if(node->inner != NULL)
		dump_node(node->inner);
	printf(" points=%d", node->point_count);
	for(i = 0; i < node->point_count; i++)
		dump_point(&node->point[i]);
	printf(" tags=%d", node->tag_count);
	for(i = 0; i < node->tag_count; i++){
		dump_text("tag", node->tag[i]);
		printf(" nil=%d", node->tag_nil != NULL ? node->tag_nil[i] : -1);
	}
	printf(" weights=%d", node->weight_count);
	for(i = 0; i < node->weight_count; i++)
		printf(" %lld", node->weight[i]);
	printf(" scores=%d", node->score_count);
	for(i = 0; i < node->score_count; i++)
		printf(" %d", node->score[i].Score);
	printf("}");
}

static void dump(demo_proto_packet_t *pk)
{
	demo_Shape_t	*shape = &pk->msg.DrawIn.Shape;

	if(pk->msg_type == DEMO_PROTO_SHAPE){
		dump_node(&shape->node);
		dump_text("when", shape->when);
		printf(" count=%u small=%d small_present=%d", shape->count, shape->_small, shape->_small_present);
		dump_point(&shape->origin);
		printf("\n");
	}else if(pk->msg_type == DEMO_PROTO_RESULT){
		dump_node(&pk->msg.DrawOut.Result);
		printf("\n");
	}else{
		demo_print_proto_packet_t(pk);
	}
}
)C";

// The decoder's call of the struct stream, as the tests name each of its calls (one a road).
const char* const StreamCall = StructStreamCall;

struct StreamCase {
    std::string message;
    int result;    // of the packet decoder, either way
    bool streamed; // the struct stream took it
};

std::string request(const std::string& body, const std::string& start = "POST /x HTTP/1.1")
{
    return start + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string envelope(const std::string& inner)
{
    return "<?xml version=\"1.0\"?>\n<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">" + inner +
        "</e:Envelope>";
}

std::string point(const std::string& x, const std::string& rest = "<t:y>0.5</t:y>")
{
    return "<t:x>" + x + "</t:x>" + rest;
}

std::string node(const std::string& name, int depth, const std::string& rest = std::string())
{
    return "<t:name>" + name + "</t:name><t:depth>" + std::to_string(depth) + "</t:depth>" + rest;
}

// A Shape request's envelope whose node holds nodeRest after its name and
// depth, and whose members after the node are tail.
std::string shapeEnvelope(const std::string& nodeRest, const std::string& tail = std::string(),
                          const std::string& before = std::string(), const std::string& after = std::string())
{
    const std::string members = tail.empty() ? "<t:when>2024-01-02T03:04:05Z</t:when><t:count>7</t:count>"
                                               "<t:origin>" + point("1") + "</t:origin>"
                                             : tail;
    return envelope(before + "<e:Body><t:Shape xmlns:t=\"urn:t\"><t:node>" + node("root", 0, nodeRest) + "</t:node>" + members +
                    "</t:Shape>" + after + "</e:Body>");
}

std::string shape(const std::string& nodeRest, const std::string& tail = std::string(), const std::string& before = std::string(),
                  const std::string& after = std::string())
{
    return request(shapeEnvelope(nodeRest, tail, before, after));
}

// A Shape request with a comment before its envelope.
std::string commented()
{
    std::string body = shapeEnvelope("");
    return request(body.insert(body.find("<e:Envelope"), "<!-- first -->"));
}

// A Shape request whose envelope declares more namespaces than a tag's
// first room for attributes holds.
std::string declaredMany()
{
    std::string body = shapeEnvelope("");
    std::string declarations;
    for (int i = 0; i < 40; ++i)
        declarations += " xmlns:d" + std::to_string(i) + "=\"urn:d" + std::to_string(i) + "\"";
    return request(body.insert(body.find("<e:Envelope") + 11, declarations));
}

// A chain of levels nodes deep inside the node's inner members.
std::string chain(int levels)
{
    std::string text;
    for (int i = levels; i > 0; --i)
        text = "<t:inner>" + node("n" + std::to_string(i), i, text) + "</t:inner>";
    return text;
}

// Builds the driver (dump, then the case loop) with the stream's call as
// given in place of StreamCall; defines go in front of the source.
RunResult runWithCall(const std::string& header, std::string source, const std::string& call, const std::string& cases,
                      const char* dump = ShapeDump, const std::string& defines = std::string())
{
    if (replaceStructStreamCalls(source, call) == 0)
        return RunResult{};
    const std::string counter = "static int streamed_count;\n"
                                "#define STRUCT_STREAMED(result) ((result) == 0 ? (streamed_count++, 0) : (result))\n";
    return buildAndRunC(defines + "#include \"demo_api.c\"\n",
                        {{"demo_api.h", header}, {"demo_api.c", counter + source + dump + CaseLoop}, {"cases.h", cases}}, true);
}

// The lines of output that say a case was streamed taken out, by case.
std::vector<bool> takeStreamed(std::string& output, std::size_t cases)
{
    std::vector<bool> streamed(cases, false);
    for (std::size_t i = 0; i < cases; ++i) {
        const std::string line = std::to_string(i) + ": streamed\n";
        const std::size_t at = output.find(line);
        if (at != std::string::npos && (at == 0 || output[at - 1] == '\n')) {
            streamed[i] = true;
            output.erase(at, line.size());
        }
    }
    return streamed;
}

class StructStreamTest : public GeneratorTest {
protected:
    // Each case read with the stream on and off: the same output, the result
    // and the streaming each case expects.
    // textLength: of fixed texts; 0 for allocated ones.
    void expectSameBothWays(const std::vector<StreamCase>& cases, int textLength = 0, const std::string& document = shapesDocument(),
                            const char* dump = ShapeDump)
    {
        project_.textLength = textLength;
        view(document);
        const std::string header = emitHeader("demo", programPlatform());
        const std::string source = emitSourceWithPrinters();
        std::string table;
        for (const StreamCase& c : cases)
            table += cLiteral(c.message) + ",\n";
        RunResult on = runWithCall(header, source, std::string("STRUCT_STREAMED(") + StreamCall + ")", table, dump);
        // The call stays named, so that the function is used, and is never made.
        RunResult off = runWithCall(header, source, std::string("(1 || ") + StreamCall + ")", table, dump);
        ASSERT_EQ(on.status, 0) << on.messages << on.output;
        ASSERT_EQ(off.status, 0) << off.messages << off.output;
        const std::vector<bool> streamed = takeStreamed(on.output, cases.size());
        EXPECT_EQ(on.output, off.output);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE("case " + std::to_string(i));
            EXPECT_EQ(streamed[i], cases[i].streamed);
            EXPECT_NE(off.output.find(std::to_string(i) + ": result=" + std::to_string(cases[i].result) + " "), std::string::npos)
                << off.output;
        }
    }
};

TEST_F(StructStreamTest, StreamedMessagesReadAsTheTreeReadsThem)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    const std::string points = "<t:point>" +
        point("1", "<t:y>1e3</t:y><t:label>a &amp; b&#65;</t:label><t:on>true</t:on><t:unit>cm</t:unit>") +
        "</t:point><t:point>" + point("-2") + "</t:point>";
    const std::string tags = "<t:tag>one</t:tag><t:tag></t:tag><t:tag>three</t:tag><t:weight>9000000000</t:weight>"
                             "<t:score>-3</t:score><t:score> 4 </t:score>";
    const std::string nil = " xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"";
    const std::string result = "<e:Body><t:Result xmlns:t=\"urn:t\">";
    const std::vector<StreamCase> cases = {
        // Every shape of member, in order and out of it, texts with references.
        {shape(chain(3) + points + tags), 0, true},
        {shape(tags + points + chain(2)), 0, true},
        {shape(""), 0, true},
        {shape(chain(60)), 0, true},
        {shape("", "<t:origin>" + point("5") + "</t:origin><t:small>-128</t:small><t:count>4294967295</t:count>"
                   "<t:when>2024-01-02T03:04:05Z</t:when>"),
         0, true},
        // Blanks, text and unknown elements (however deep) between members,
        // an unqualified member, one of another namespace of the service,
        // elements after the message, a comment before the envelope.
        {shape("\n  text<t:other><t:x>9</t:x><u>1</u></t:other>\n<name2/>"), 0, true},
        {shape("<t:point><x>3</x><y>4</y></t:point>"), 0, true},
        // Items read from the bytes themselves, however deep their structs nest: blanks with carriage
        // returns between members and around an item, a value of blanks alone (with one, which the
        // parser hands over turned), text beside a struct's members, tags that do not pair.
        {shape("\r\n<t:point>\r\n<t:x>1</t:x>\r\n<t:y>2</t:y>\r\n</t:point>\r\n" + chain(2) + "\r\n"), 0, true},
        {shape("<t:tag>\r\n</t:tag><t:tag> \n\t</t:tag><t:tag>a\r\nb</t:tag>"), 0, true},
        {shape("<t:point>a<t:x>1</t:x>b<t:y>2</t:y> </t:point>" + chain(3)), 0, true},
        {shape(chain(2) + "<t:point><t:x>1</t:x><t:y>2</t:point></t:y>"), -1, false},
        {shape("<t:inner><t:name>a</t:name><t:depth>1</t:depth><t:inner><t:name>b</t:name></t:inner>"), -1, false},
        {shape("", "", "", "<t:Shape xmlns:t=\"urn:t\"/><after/>"), 0, true},
        {commented(), 0, true},
        {request(envelope(result + node("r", 1, chain(2)) + "</t:Result></e:Body>"), "HTTP/1.1 200 OK"), 0, true},
        {request(envelope(result + node("", 0) + "</t:Result></e:Body>"), "HTTP/1.1 200 OK"), 0, true},
        // Values that do not convert, do not fit, are missing or stand twice.
        {shape("", "<t:when>2024-01-02T03:04:05Z</t:when><t:count>x</t:count><t:origin>" + point("1") + "</t:origin>"), -1, false},
        {shape("", "<t:when>2024-01-02T03:04:05Z</t:when><t:count>7</t:count><t:small>128</t:small><t:origin>" + point("1") +
                       "</t:origin>"),
         -1, false},
        {shape("", "<t:when>yesterday</t:when><t:count>7</t:count><t:origin>" + point("1") + "</t:origin>"), -1, false},
        {shape("", "<t:when>2024-01-02T03:04:05Z</t:when><t:origin>" + point("1") + "</t:origin>"), -1, false},
        {shape("<t:point><t:y>1</t:y></t:point>"), -1, false},
        {shape("<t:depth>2</t:depth>"), -1, false},
        {shape("<t:weight></t:weight>"), -1, false},
        {shape("<t:weight>1.5</t:weight>"), -1, false},
        {shape("<t:score>x</t:score>"), -1, false},
        {shape("<t:score/>"), -1, false},
        {shape("<t:tag/><t:tag >b</t:tag><t:tag\n/>" + chain(1)), 0, true},
        {shape("<t:point>" + point("1", "<t:y>2</t:y><t:unit></t:unit>") + "</t:point>"), 0, true},
        {shape("<t:point>" + point("1", "<t:y>2</t:y><t:unit>a<b/></t:unit>") + "</t:point>"), 0, false},
        {shape(chain(3) + "<t:inner>" + node("again", 1) + "</t:inner>"), -1, false},
        // What only the tree reads: attributes, markup in a value, a member's
        // name in a foreign namespace, a Header, an element before the message.
        {shape("<t:tag" + nil + "/>"), 0, false},
        {shape("<t:point xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:type=\"t:Point\">" + point("1") + "</t:point>"),
         0, false},
        {shape("<t:tag>a<!-- c -->b</t:tag>"), 0, false},
        {shape("<t:tag><![CDATA[<x>]]></t:tag>"), 0, false},
        {shape("<t:tag>a<b/>c</t:tag>"), 0, false},
        {shape("<f:depth xmlns:f=\"urn:foreign\">5</f:depth>"), 0, false},
        // A prefix declared nowhere is refused wherever it stands: on a member, an element no member
        // takes or one inside it, an element behind the message.
        {shape("<q:tag>x</q:tag>"), -1, false},
        {shape("<t:other><q:x>9</q:x></t:other>"), -1, false},
        {shape("<q:other>9</q:other>"), -1, false},
        {shape("", "", "", "<t:Shape xmlns:t=\"urn:t\"/><q:after/>"), -1, false},
        // The service's namespace under another prefix is the service's; a foreign one after the
        // service's own elements of the same name is foreign.
        {shape("<u:point xmlns:u=\"urn:t\"><u:x>1</u:x><t:y>2</t:y></u:point>"), 0, true},
        // A declaration inside the message holds within its element alone: a default namespace, a
        // prefix bound again elsewhere, a prefix used past its element, a default one undeclared.
        {shape("<point xmlns=\"urn:t\"><x>1</x><y>2</y></point><t:tag>a</t:tag>"), 0, true},
        {shape("<t:point xmlns:t=\"urn:foreign\"><t:x>1</t:x><t:y>2</t:y></t:point>"), 0, false},
        {shape("<t:point><u:x xmlns:u=\"urn:t\">1</u:x><u:y>2</u:y></t:point>"), -1, false},
        {shape("<t:point><u:x xmlns:u=\"urn:t\">1</u:x><u:y xmlns:u=\"urn:foreign\">2</u:y></t:point>"), -1, false},
        {shape("<t:point><x xmlns=\"\">1</x><t:y>2</t:y></t:point>"), 0, true},
        {shape("<t:point xmlns=\"urn:foreign\"><x xmlns=\"\">1</x><y>2</y></t:point>"), -1, false},
        {shape("<t:tag>a</t:tag><t:tag>b</t:tag><f:tag xmlns:f=\"urn:foreign\">c</f:tag>"), 0, false},
        // What only a namespace-aware parse refuses: a namespace that is no URI, a prefix or a local
        // part no name may start with.
        {shape("<t:point xmlns:u=\"urn:a b\"><t:x>1</t:x><t:y>2</t:y></t:point>"), -1, false},
        // A namespace the reading takes as a URI without asking libxml2 is one; one of nearly that
        // form is asked: a port that is no number or too large for it, a query, an address in brackets.
        {shape("<t:point xmlns:u=\"http://h.example:8080/a_b/~c:d\"><t:x>1</t:x><t:y>2</t:y></t:point>"), 0, true},
        {shape("<t:point xmlns:u=\"http://h:8x/\"><t:x>1</t:x><t:y>2</t:y></t:point>"), -1, false},
        {shape("<t:point xmlns:u=\"http://h:99999999999/\"><t:x>1</t:x><t:y>2</t:y></t:point>"), -1, false},
        {shape("<t:point xmlns:u=\"http://a:/b\"><t:x>1</t:x><t:y>2</t:y></t:point>"), -1, false},
        {shape("<t:point xmlns:u=\"http://[::1]/x?y\"><t:x>1</t:x><t:y>2</t:y></t:point>"), 0, true},
        {shape("<t:point xmlns:1u=\"urn:t\"><t:x>1</t:x><t:y>2</t:y></t:point>"), -1, false},
        {shape("<t:point><t:x>1</t:x><t:y>2</t:y><t:1z>3</t:1z></t:point>"), -1, false},
        {shape("<t:point t:-a=\"1\"><t:x>1</t:x><t:y>2</t:y></t:point>"), -1, false},
        {shape("", "", "<e:Header><h:Trace xmlns:h=\"urn:h\">on</h:Trace></e:Header>"), 0, false},
        {request(envelope("<e:Body><x/><t:Shape xmlns:t=\"urn:t\"><t:node>" + node("r", 0) +
                          "</t:node><t:when>2024-01-02T03:04:05Z</t:when><t:count>1</t:count><t:origin>" + point("1") +
                          "</t:origin></t:Shape></e:Body>")),
         0, false},
        {request(envelope("<e:Body><t:Marked xmlns:t=\"urn:t\" mark=\"m\"><t:v>1</t:v></t:Marked></e:Body>")), 0, false},
        // The reading's room for attributes and the tree's, one after the other.
        {declaredMany(), 0, true},
        // A small message's reading holds its texts, names and namespaces in the reader's own room; these
        // outgrow it part-way, what it held kept: a value's long text in pieces, an element's long name,
        // a long namespace declared behind a short one in use, long namespaces in scope at once.
        {shape("<t:inner>" + node(std::string(300, 'n') + "&amp;" + std::string(300, 'm'), 1) + "</t:inner>"), 0, true},
        {shape("<t:other><t:" + std::string(1100, 'q') + ">1</t:" + std::string(1100, 'q') + "></t:other>" + chain(2)), 0, true},
        {shape("<u:point xmlns:u=\"urn:t\" xmlns:v=\"urn:" + std::string(300, 'v') + "\"><u:x>1</u:x><u:y>2</u:y></u:point>"), 0, true},
        {shape("<t:point xmlns:a=\"urn:" + std::string(300, 'a') + "\"><t:x xmlns:b=\"urn:" + std::string(300, 'b') +
               "\">1</t:x><t:y xmlns:w=\"urn:t\">2</t:y></t:point>"), 0, true},
        {request(envelope("<e:Body><t:Marked xmlns:t=\"urn:t\" mark=\"m\" a0=\"0\" a1=\"1\" a2=\"2\" a3=\"3\" a4=\"4\" a5=\"5\" a6=\"6\" a7=\"7\" a8=\"8\" a9=\"9\" a10=\"10\" a11=\"11\" a12=\"12\" a13=\"13\" a14=\"14\" a15=\"15\"><t:v>1</t:v></t:Marked></e:Body>")), 0, false},
        {request(envelope("<e:Body><t:Count xmlns:t=\"urn:t\">5</t:Count></e:Body>"), "HTTP/1.1 200 OK"), 0, false},
        {request(envelope("<e:Body><e:Fault><faultcode>e:Client</faultcode><faultstring>no</faultstring></e:Fault></e:Body>"),
                 "HTTP/1.1 500 Oops"),
         0, false},
        // Behind the envelope: blanks, an attachment, a comment; not XML, a
        // document type, another version's envelope.
        {request(shapeEnvelope("") + "\r\n  \n"), 0, true},
        {request(shapeEnvelope("") + "\r\nDATA"), 0, false},
        {request(shapeEnvelope("") + "<!-- c -->"), 0, false},
        {shape("<t:tag>open"), -1, false},
        {request("<?xml version=\"1.0\"?><!DOCTYPE e:Envelope [<!ENTITY a \"1\">]>" + envelope("<e:Body/>").substr(22)), -1, false},
        {request("<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:Shape xmlns:t=\"urn:t\"/></e:Body>"
                 "</e:Envelope>"),
         -1, false},
        {request(envelope("<e:Body/>")), -1, false},
    };
    expectSameBothWays(cases);
}

// The Envelope, the Body and the message's element are known by the
// namespaces their names resolve to wherever the declarations stand, as the
// tree knows them: a prefix bound on an ancestor or on the element itself, a
// default namespace, one bound again to another namespace, one bound nowhere.
TEST_F(StructStreamTest, ElementsAboveTheMessageKnownByTheirNamespaces)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    const std::string soap11 = "http://schemas.xmlsoap.org/soap/envelope/";
    const std::string members = "<t:node>" + node("r", 0) + "</t:node><t:when>2024-01-02T03:04:05Z</t:when><t:count>1</t:count>"
                                "<t:origin>" + point("1") + "</t:origin>";
    const auto message = [&](const std::string& open, const std::string& close) {
        return request("<?xml version=\"1.0\"?>\n" + open + members + close);
    };
    const std::vector<StreamCase> cases = {
        {message("<Envelope xmlns=\"" + soap11 + "\"><Body><t:Shape xmlns:t=\"urn:t\">", "</t:Shape></Body></Envelope>"), 0, true},
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\" xmlns:t=\"urn:t\"><e:Body><t:Shape>", "</t:Shape></e:Body></e:Envelope>"),
         0, true},
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\"><s:Body xmlns:s=\"" + soap11 + "\" xmlns:t=\"urn:t\"><t:Shape>",
                 "</t:Shape></s:Body></e:Envelope>"),
         0, true},
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\" xmlns=\"urn:t\"><e:Body><Shape xmlns:t=\"urn:t\">",
                 "</Shape></e:Body></e:Envelope>"),
         0, true},
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\" xmlns:t=\"urn:foreign\"><e:Body><t:Shape xmlns:t=\"urn:t\">",
                 "</t:Shape></e:Body></e:Envelope>"),
         0, true},
        // The Envelope's prefix bound again on the Body, the Body in no namespace, one of another name.
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\"><e:Body xmlns:e=\"urn:other\"><t:Shape xmlns:t=\"urn:t\">",
                 "</t:Shape></e:Body></e:Envelope>"),
         -1, false},
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\"><Body><t:Shape xmlns:t=\"urn:t\">", "</t:Shape></Body></e:Envelope>"),
         -1, false},
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\"><e:Bodies><t:Shape xmlns:t=\"urn:t\">",
                 "</t:Shape></e:Bodies></e:Envelope>"),
         -1, false},
        // Prefixes bound nowhere, an Envelope of no SOAP namespace, the message's element foreign.
        {message("<e:Envelope><e:Body><t:Shape xmlns:t=\"urn:t\">", "</t:Shape></e:Body></e:Envelope>"), -1, false},
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\"><e:Body><t:Shape>", "</t:Shape></e:Body></e:Envelope>"), -1, false},
        {message("<e:Envelope xmlns:e=\"urn:other\"><e:Body><t:Shape xmlns:t=\"urn:t\">", "</t:Shape></e:Body></e:Envelope>"),
         -1, false},
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\"><e:Body><t:Shape xmlns:t=\"urn:foreign\">",
                 "</t:Shape></e:Body></e:Envelope>"),
         -1, false},
        // Attributes above the message that refer to no value are no matter; one that may, is.
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\" e:encodingStyle=\"urn:x\"><e:Body a=\"1\"><t:Shape xmlns:t=\"urn:t\">",
                 "</t:Shape></e:Body></e:Envelope>"),
         0, true},
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\"><e:Body id=\"b\"><t:Shape xmlns:t=\"urn:t\">",
                 "</t:Shape></e:Body></e:Envelope>"),
         0, false},
        // An attribute's prefix declared nowhere is refused.
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\" q:encodingStyle=\"urn:x\"><e:Body><t:Shape xmlns:t=\"urn:t\">",
                 "</t:Shape></e:Body></e:Envelope>"),
         -1, false},
        {message("<e:Envelope xmlns:e=\"" + soap11 + "\"><e:Body q:a=\"1\"><t:Shape xmlns:t=\"urn:t\">",
                 "</t:Shape></e:Body></e:Envelope>"),
         -1, false},
    };
    expectSameBothWays(cases);
}

// A document plain from its declaration to its end is read from its bytes
// alone, the parser never handed it; every declaration, element or byte
// around the root that the parser reads otherwise (or refuses) leaves the
// document to it, with the same packet.
TEST_F(StructStreamTest, WholeDocumentsReadFromTheirBytesAsTheParserReadsThem)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    const std::string body = envelope("<e:Body><t:Shape xmlns:t=\"urn:t\"><t:node>" + node("r", 0, chain(2)) +
                                      "</t:node><t:when>2024-01-02T03:04:05Z</t:when><t:count>1</t:count><t:origin>" +
                                      point("1") + "</t:origin></t:Shape></e:Body>")
                                 .substr(22);
    std::string manyDeclarations = body;
    for (int i = 0; i < 17; ++i)
        manyDeclarations.insert(11, " xmlns:d" + std::to_string(i) + "=\"urn:d" + std::to_string(i) + "\"");
    const std::string shapeTag = "<t:Shape xmlns:t=\"urn:t\"";
    const auto declaring = [&](const std::string& declarations) {
        std::string text = body;
        return text.insert(text.find(shapeTag) + shapeTag.size(), declarations);
    };
    std::string tabbedEnvelope = body;
    tabbedEnvelope.insert(tabbedEnvelope.find("envelope/"), "\t");
    const std::vector<StreamCase> cases = {
        {request(body), 0, true},
        {request("\xEF\xBB\xBF" + body), 0, true},
        {request("<?xml version='1.0' encoding='utf-8' standalone='yes'?>\r\n" + body + " \r\n"), 0, true},
        {request("<?xml  version = \"1.0\"  standalone=\"no\" ?>" + body), 0, true},
        {request("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body), 0, true},
        {request("<?xml version=\"1.1\"?>" + body), 0, true},
        {request("<?xml version=\"1.0\" standalone=\"maybe\"?>" + body), -1, false},
        {request("<?xml version=\"1.0\" encoding=\"UTF-8\" version=\"1.0\"?>" + body), -1, false},
        {request("<?xml encoding=\"UTF-8\"?>" + body), -1, false},
        {request("<?xml version=\"1.0\"?><?pi x?>" + body), 0, true},
        {request(manyDeclarations), 0, true},
        // A declaration's value read where it lies is taken as the parser hands it: a tab or a line
        // feed a space (a namespace then no URI), a known namespace bound to another prefix, names and
        // namespaces XML keeps for itself refused.
        {request(declaring(" xmlns:u=\"urn:a\tb\"")), -1, false},
        {request(declaring(" xmlns:u=\"http://h.example/a\nb\"")), -1, false},
        {request(tabbedEnvelope), -1, false},
        {request(declaring(" xmlns:u=\"http://www.w3.org/2001/XMLSchema\" xmlns:v=\"http://www.w3.org/2003/05/soap-envelope\"")), 0, true},
        {request(declaring(" xmlns:xml=\"urn:x\"")), -1, false},
        {request(declaring(" xmlns:u=\"http://www.w3.org/2000/xmlns/\"")), -1, false},
        {request(body + "<!-- c -->"), 0, false},
        {request(body + "<e:Envelope/>"), 0, false},
        {request(body.substr(0, body.size() - 1)), -1, false},
    };
    expectSameBothWays(cases);
}

// Texts held in fixed arrays are copied in place; one too long for its
// array fails its message, as on the tree.
TEST_F(StructStreamTest, FixedTextsReadAsTheTreeReadsThem)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    const std::string tags = "<t:tag>one</t:tag><t:tag/><t:tag>" + std::string(128, 'x') + "</t:tag>";
    const std::vector<StreamCase> cases = {
        {shape(chain(2) + tags), 0, true},
        {shape("<t:point>" + point("1", "<t:y>2</t:y><t:label>" + std::string(128, 'y') + "</t:label>") + "</t:point>"), 0, true},
        {shape(tags + "<t:tag>" + std::string(129, 'x') + "</t:tag>"), -1, false},
        {shape("<t:inner>" + node(std::string(129, 'z'), 1) + "</t:inner>"), -1, false},
    };
    expectSameBothWays(cases, 128);
}

// Which types the stream reads: only those whose every member its reading
// matches exactly, and every struct they reach likewise.
TEST_F(StructStreamTest, ReadsOnlyTypesItMatchesExactly)
{
    const auto schema = [](const std::string& types) {
        return wsdltest::definitions("<types><xsd:schema targetNamespace=\"urn:t\" elementFormDefault=\"qualified\">"
                                     "<xsd:complexType name=\"Leaf\"><xsd:sequence><xsd:element name=\"v\" type=\"xsd:int\"/>"
                                     "</xsd:sequence></xsd:complexType>" +
                                     types + "</xsd:schema></types>\n");
    };
    const auto sequence = [](const std::string& elements, const std::string& after = std::string()) {
        return "<xsd:complexType name=\"Top\"><xsd:sequence>" + elements + "</xsd:sequence>" + after + "</xsd:complexType>";
    };
    const struct {
        std::string types;
        bool read;
    } cases[] = {
        {sequence("<xsd:element name=\"a\" type=\"xsd:string\"/><xsd:element name=\"b\" type=\"xsd:float\" maxOccurs=\"3\"/>"
                  "<xsd:element name=\"c\" type=\"tns:Leaf\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
                  "<xsd:element name=\"d\" type=\"xsd:base64Binary\"/><xsd:element name=\"e\" type=\"xsd:decimal\"/>"),
         true},
        {sequence("<xsd:element name=\"self\" type=\"tns:Top\" minOccurs=\"0\"/>"), true},
        {sequence("", "<xsd:attribute name=\"a\" type=\"xsd:string\"/>"), false},
        {sequence("<xsd:element name=\"a\" type=\"xsd:anyType\"/>"), false},
        {sequence("<xsd:element name=\"a\" type=\"xsd:int\"/><xsd:any maxOccurs=\"unbounded\" processContents=\"lax\"/>"), false},
        {sequence("<xsd:element name=\"a\" type=\"tns:Odd\"/>") +
             "<xsd:complexType name=\"Odd\"><xsd:attribute name=\"n\" type=\"xsd:int\"/></xsd:complexType>",
         false},
        {sequence("<xsd:element name=\"a\" type=\"tns:Text\"/><xsd:element name=\"b\" type=\"tns:Text\" maxOccurs=\"2\"/>") +
             "<xsd:simpleType name=\"Text\"><xsd:restriction base=\"xsd:string\"/></xsd:simpleType>",
         true},
        {sequence("<xsd:element name=\"a\" type=\"tns:Color\"/>") +
             "<xsd:simpleType name=\"Color\"><xsd:restriction base=\"xsd:string\"><xsd:enumeration value=\"red\"/>"
             "</xsd:restriction></xsd:simpleType>",
         false},
        {sequence("<xsd:element name=\"a\" type=\"tns:Sized\"/>") +
             "<xsd:complexType name=\"Sized\"><xsd:simpleContent><xsd:extension base=\"xsd:int\">"
             "<xsd:attribute name=\"unit\" type=\"xsd:string\"/></xsd:extension></xsd:simpleContent></xsd:complexType>",
         false},
        {"<xsd:complexType name=\"Top\"><xsd:simpleContent><xsd:extension base=\"xsd:string\"/></xsd:simpleContent>"
         "</xsd:complexType>",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.types);
        view(schema(c.types));
        emitHeader("demo");
        const CViewType* top = nullptr;
        for (const CViewType* type : context_->layout().codecTypes()) {
            if (type->name == "Top")
                top = type;
        }
        ASSERT_NE(top, nullptr);
        CStructStream tables(*context_);
        EXPECT_EQ(tables.add(*top) >= 0, c.read);
        EXPECT_EQ(tables.empty(), !c.read);
    }
}

// The tables are numbered in the order the types are first reached, each type
// once; a type that reaches one the stream cannot read (Marked: an attribute)
// gets none, through any cycle, whether that one was met before or in the same walk.
TEST_F(StructStreamTest, TablesNumberedOnceInTheOrderTypesAreReached)
{
    const std::string types =
        "<xsd:complexType name=\"Point\"><xsd:sequence><xsd:element name=\"x\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Line\"><xsd:sequence><xsd:element name=\"from\" type=\"tns:Point\"/>"
        "<xsd:element name=\"to\" type=\"tns:Point\" minOccurs=\"0\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Tip\"><xsd:sequence><xsd:element name=\"p\" type=\"tns:Point\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Fork\"><xsd:sequence><xsd:element name=\"left\" type=\"tns:Line\"/>"
        "<xsd:element name=\"right\" type=\"tns:Tip\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Marked\"><xsd:sequence><xsd:element name=\"v\" type=\"xsd:int\"/></xsd:sequence>"
        "<xsd:attribute name=\"mark\" type=\"xsd:string\"/></xsd:complexType>"
        "<xsd:complexType name=\"Ring\"><xsd:sequence><xsd:element name=\"next\" type=\"tns:Ring\" minOccurs=\"0\"/>"
        "<xsd:element name=\"v\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Ping\"><xsd:sequence><xsd:element name=\"pong\" type=\"tns:Pong\" minOccurs=\"0\"/>"
        "<xsd:element name=\"tip\" type=\"tns:Tip\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Pong\"><xsd:sequence><xsd:element name=\"ping\" type=\"tns:Ping\" minOccurs=\"0\"/>"
        "<xsd:element name=\"m\" type=\"tns:Marked\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Holder\"><xsd:sequence><xsd:element name=\"m\" type=\"tns:Marked\" minOccurs=\"0\"/>"
        "<xsd:element name=\"v\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Twice\"><xsd:sequence><xsd:element name=\"a\" type=\"xsd:int\"/>"
        "<xsd:element name=\"b\" type=\"xsd:int\"/><xsd:element name=\"a\" type=\"xsd:string\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Outer\"><xsd:sequence><xsd:element name=\"h\" type=\"tns:Holder\"/></xsd:sequence></xsd:complexType>";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int>> added; // type, the table add gives, in the order they are added
    } cases[] = {
        {"one type", {{"Point", 0}}},
        {"a type held by two members of one", {{"Line", 0}, {"Point", 1}, {"Tip", 2}}},
        // Fork first, then its members' depth first from the last: Tip, Point, then Line (Point has its table).
        {"a type reached twice", {{"Fork", 0}, {"Tip", 1}, {"Point", 2}, {"Line", 3}, {"Fork", 0}}},
        {"a type reached from one added before", {{"Tip", 0}, {"Line", 2}, {"Point", 1}}},
        {"a type that holds itself", {{"Ring", 0}, {"Ring", 0}}},
        {"a cycle that reaches an unreadable type", {{"Ping", -1}, {"Pong", -1}, {"Tip", 0}, {"Point", 1}}},
        {"the unreadable type settled before its holders", {{"Marked", -1}, {"Outer", -1}, {"Holder", -1}, {"Point", 0}}},
        {"its holders settled before it", {{"Outer", -1}, {"Marked", -1}, {"Ring", 0}}},
        {"two members of one name", {{"Twice", -1}, {"Point", 0}}},
    };
    view(wsdltest::definitions("<types><xsd:schema targetNamespace=\"urn:t\" elementFormDefault=\"qualified\">" + types +
                               "</xsd:schema></types>\n"));
    emitHeader("demo");
    const auto typeNamed = [this](const std::string& name) {
        for (const CViewType* type : context_->layout().codecTypes()) {
            if (type->name == name)
                return type;
        }
        return static_cast<const CViewType*>(nullptr);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CStructStream tables(*context_);
        for (const auto& [name, table] : c.added) {
            const CViewType* type = typeNamed(name);
            ASSERT_NE(type, nullptr) << name;
            EXPECT_EQ(tables.add(*type), table) << name;
        }
    }
}

// The struct stream's kinds in the decoder's order, up to the last it takes:
// each taken kind's row names its type's table, a kind between that it does
// not take has a row of zeros, and the names its glance looks for stand once.
TEST_F(StructStreamTest, KindsTableNamesEachTakenKindsTable)
{
    const std::string types =
        "<xsd:complexType name=\"Point\"><xsd:sequence><xsd:element name=\"x\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Line\"><xsd:sequence><xsd:element name=\"from\" type=\"tns:Point\"/></xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Marked\"><xsd:sequence><xsd:element name=\"v\" type=\"xsd:int\"/></xsd:sequence>"
        "<xsd:attribute name=\"mark\" type=\"xsd:string\"/></xsd:complexType>"
        "<xsd:element name=\"Query\" type=\"tns:Point\"/><xsd:element name=\"Other\" type=\"tns:Point\"/>"
        "<xsd:element name=\"Path\" type=\"tns:Line\"/><xsd:element name=\"Mark\" type=\"tns:Marked\"/>"
        "<xsd:element name=\"Done\" type=\"xsd:int\"/>";
    // A second schema's element of a name the first has too.
    const std::string otherSchema = "<xsd:schema targetNamespace=\"urn:u\" xmlns:t=\"urn:t\" elementFormDefault=\"qualified\">"
                                    "<xsd:import namespace=\"urn:t\"/><xsd:element name=\"Query\" type=\"t:Line\"/></xsd:schema>";
    // Operations Op<i> in the order given, each taking its element and answering the one after ">", else
    // Done (a number: never taken).
    const auto service = [&](const std::vector<std::string>& inputs) {
        std::string messages, operations, bound;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const std::string op = "Op" + std::to_string(i);
            const std::size_t answer = inputs[i].find('>');
            messages += "<message name=\"" + op + "In\"><part name=\"p\" element=\"" + inputs[i].substr(0, answer) + "\"/></message>";
            if (answer != std::string::npos)
                messages += "<message name=\"" + op + "Out\"><part name=\"p\" element=\"" + inputs[i].substr(answer + 1) + "\"/></message>";
            operations += "<operation name=\"" + op + "\"><input message=\"tns:" + op + "In\"/><output message=\"tns:" +
                (answer != std::string::npos ? op + "Out" : std::string("Out")) + "\"/></operation>";
            bound += "<operation name=\"" + op + "\"><soap:operation soapAction=\"\"/><input><soap:body use=\"literal\"/></input>"
                     "<output><soap:body use=\"literal\"/></output></operation>";
        }
        return wsdltest::definitions("<types><xsd:schema targetNamespace=\"urn:t\" elementFormDefault=\"qualified\">" + types +
                                         "</xsd:schema>" + otherSchema + "</types>\n" + messages +
                                         "<message name=\"Out\"><part name=\"d\" element=\"tns:Done\"/></message><portType name=\"P\">" +
                                         operations + "</portType><binding name=\"B\" type=\"tns:P\"><soap:binding style=\"document\" "
                                         "transport=\"http://schemas.xmlsoap.org/soap/http\"/>" + bound + "</binding>\n",
                                     " xmlns:u=\"urn:u\"");
    };
    const struct {
        const char* what;
        std::vector<std::string> inputs;
        std::vector<std::string> rows;  // by kind: its table, "-" for one not taken; none: no table at all
        std::vector<std::string> names; // the glance's
    } cases[] = {
        {"one kind", {"tns:Query"}, {"0"}, {"Query"}},
        {"a kind's type reached from another's", {"tns:Path", "tns:Query"}, {"0", "-", "1"}, {"Path", "Query"}},
        {"a kind not taken between taken ones", {"tns:Query", "tns:Mark", "tns:Path"}, {"0", "-", "-", "1"}, {"Query", "Path"}},
        {"two kinds of one type", {"tns:Query", "tns:Other"}, {"0", "-", "0"}, {"Query", "Other"}},
        {"an element of a taken kind's name in another namespace", {"tns:Query", "u:Query", "tns:Path"}, {"0", "-", "1"}, {"Query", "Path"}},
        {"a kind read into either way's message", {"tns:Query", "tns:Path>tns:Query"}, {"0", "-", "1", "0"}, {"Query", "Path"}},
        {"none", {"tns:Mark"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view(service(c.inputs));
        emitHeader("demo");
        CTextBuffer out;
        writePacketDecoder(*context_, out);
        const std::string& source = out.text();
        const auto linesBetween = [&source](const std::string& start) {
            std::vector<std::string> lines;
            std::size_t at = source.find(start);
            if (at == std::string::npos)
                return lines;
            at = source.find('\n', at) + 1;
            for (std::size_t end = source.find('\n', at); end != std::string::npos && source.compare(at, 2, "};") != 0;
                 at = end + 1, end = source.find('\n', at))
                lines.push_back(source.substr(at, end - at - (source[end - 1] == '\r' ? 1 : 0)));
            return lines;
        };
        std::vector<std::string> rows;
        for (const std::string& row : linesBetween("demo_struct_kinds[] = {")) {
            if (row.find("NULL") != std::string::npos)
                continue; // the table's end
            if (row.find(", 0, 0, 0, 0, 0}") != std::string::npos) {
                rows.push_back("-");
                continue;
            }
            // the table stands before the message's member: "..., <table>, <message>.<member>)" or "..., <table>, offsetof(...)}"
            const std::size_t member = row.find(", offsetof(") != std::string::npos ? row.find(", offsetof(") : row.rfind(", ");
            const std::size_t table = row.rfind(", ", member - 1);
            ASSERT_NE(table, std::string::npos) << row;
            rows.push_back(row.substr(table + 2, member - table - 2));
        }
        EXPECT_EQ(rows, c.rows) << source;
        std::vector<std::string> names;
        for (const std::string& name : linesBetween("demo_struct_stream_names[] = {")) {
            if (name != "\tNULL")
                names.push_back(name.substr(2, name.size() - 4)); // \t"<name>",
        }
        EXPECT_EQ(names, c.names);
    }
}

// Rpc/encoded operations Archive (a SOAP array of Record structs in and out)
// and Spread (a SOAP array of Wide structs in: sixty optional numbers, so
// that a struct holds many times the bytes of a tiny element), and document
// operation Fill (element Wides, repeated Wide members). Members unqualified.
std::string encodedDocument()
{
    std::string wide;
    for (int i = 0; i < 60; ++i)
        wide += "<xsd:element name=\"w" + std::to_string(i) + "\" type=\"xsd:double\" minOccurs=\"0\"/>";
    const std::string encoded = "<soap:body use=\"encoded\" namespace=\"urn:t\" "
                                "encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"/>";
    const auto array = [](const std::string& name, const std::string& item) {
        return "<xsd:complexType name=\"" + name + "\"><xsd:complexContent><xsd:restriction base=\"soapenc:Array\">"
               "<xsd:attribute ref=\"soapenc:arrayType\" wsdl:arrayType=\"" + item + "[]\"/></xsd:restriction>"
               "</xsd:complexContent></xsd:complexType>";
    };
    return wsdltest::definitions(
        "<types><xsd:schema targetNamespace=\"urn:t\" xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
        "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\"><xsd:import namespace=\"http://schemas.xmlsoap.org/soap/encoding/\"/>"
        "<xsd:complexType name=\"Record\"><xsd:sequence><xsd:element name=\"id\" type=\"xsd:int\"/>"
        "<xsd:element name=\"name\" type=\"xsd:string\"/><xsd:element name=\"amount\" type=\"xsd:double\"/>"
        "</xsd:sequence></xsd:complexType>"
        "<xsd:complexType name=\"Wide\"><xsd:sequence>" + wide + "</xsd:sequence></xsd:complexType>" +
        array("RecordArray", "tns:Record") + array("WideArray", "tns:Wide") +
        "<xsd:element name=\"Wides\"><xsd:complexType><xsd:sequence><xsd:element name=\"wide\" type=\"tns:Wide\" "
        "minOccurs=\"0\" maxOccurs=\"unbounded\"/></xsd:sequence></xsd:complexType></xsd:element></xsd:schema></types>\n"
        "<message name=\"ArchiveIn\"><part name=\"records\" type=\"tns:RecordArray\"/></message>"
        "<message name=\"ArchiveOut\"><part name=\"archived\" type=\"tns:RecordArray\"/></message>"
        "<message name=\"SpreadIn\"><part name=\"wides\" type=\"tns:WideArray\"/></message>"
        "<message name=\"FillIn\"><part name=\"p\" element=\"tns:Wides\"/></message>"
        "<portType name=\"P\"><operation name=\"Archive\"><input message=\"tns:ArchiveIn\"/>"
        "<output message=\"tns:ArchiveOut\"/></operation><operation name=\"Spread\"><input message=\"tns:SpreadIn\"/>"
        "</operation><operation name=\"Fill\"><input message=\"tns:FillIn\"/></operation></portType>"
        "<binding name=\"B\" type=\"tns:P\"><soap:binding style=\"rpc\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>"
        "<operation name=\"Archive\"><soap:operation soapAction=\"\"/><input>" + encoded + "</input><output>" + encoded +
        "</output></operation><operation name=\"Spread\"><soap:operation soapAction=\"\"/><input>" + encoded +
        "</input></operation><operation name=\"Fill\"><soap:operation soapAction=\"\" style=\"document\"/><input>"
        "<soap:body use=\"literal\"/></input></operation></binding>\n",
        " xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\"");
}

// An Archive message's records (their count and each id/name/amount), a
// Spread's or a Fill's wides (their count and each w7).
const char* const EncodedDump = R"C(
static const char *const cases[] = {
#include "cases.h"
};

static void dump_wides(const demo_Wide_t *wide, int count)
{
	int	i;

	printf(" wides=%d", count);
	for(i = 0; i < count; i++)
		printf(" %g/%d", wide[i].w7, wide[i].w7_present);
	printf("\n");
}

static void dump(demo_proto_packet_t *pk)
{
	const demo_RecordArray_t	*records = pk->msg_type == DEMO_PROTO_ARCHIVE ? &pk->msg.ArchiveIn.records :
		pk->msg_type == DEMO_PROTO_ARCHIVE_RESPONSE ? &pk->msg.ArchiveOut.archived : NULL;
	int	i;

	if(pk->msg_type == DEMO_PROTO_SPREAD)
		dump_wides(pk->msg.SpreadIn.wides.WideArray, pk->msg.SpreadIn.wides.WideArray_count);
	else if(pk->msg_type == DEMO_PROTO_WIDES)
		dump_wides(pk->msg.FillIn.Wides.wide, pk->msg.FillIn.Wides.wide_count);
	if(records == NULL)
		return;
	printf(" records=%d", records->RecordArray_count);
	for(i = 0; i < records->RecordArray_count; i++)
		printf(" %d/%s/%g/%d", records->RecordArray[i].id, records->RecordArray[i].name != NULL ? records->RecordArray[i].name : "(null)",
			records->RecordArray[i].amount, records->RecordArray_nil != NULL ? records->RecordArray_nil[i] : -1);
	printf("\n");
}
)C";

const std::string EncodingNamespaces = " xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
                                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

// An Archive request (or, answer set, its response) whose array element
// carries attributes and holds items; wrapper: the wrapper's own attributes;
// inside: behind the array in the wrapper; after: behind the wrapper in the Body.
std::string archive(const std::string& attributes, const std::string& items, const std::string& wrapper = std::string(),
                    const std::string& inside = std::string(), const std::string& after = std::string(), bool answer = false)
{
    const std::string name = answer ? "t:ArchiveResponse" : "t:Archive";
    const std::string part = answer ? "archived" : "records";
    return request(envelope("<e:Body><" + name + " xmlns:t=\"urn:t\"" + EncodingNamespaces + wrapper + "><" + part + attributes +
                            ">" + items + "</" + part + ">" + inside + "</" + name + ">" + after + "</e:Body>"),
                   answer ? "HTTP/1.1 200 OK" : "POST /x HTTP/1.1");
}

// One Record item as the encoded senders write it (xsi:type on each member).
std::string record(int id, const std::string& name, const std::string& itemAttributes = " xsi:type=\"t:Record\"",
                   const std::string& tag = "item")
{
    return "<" + tag + itemAttributes + "><id xsi:type=\"xsd:int\">" + std::to_string(id) + "</id><name xsi:type=\"xsd:string\">" +
        name + "</name><amount xsi:type=\"xsd:double\">" + std::to_string(id) + ".5</amount></" + tag + ">";
}

// An rpc/encoded SOAP array of structs is read straight into its items, the
// senders' xsi:type and encodingStyle, items of any name and the arrayType's
// size as the tree reads them; whatever else (a size the items do not meet,
// an offset, a position, a nil item, a value by reference, another
// attribute) is left to the tree, which answers the same.
TEST_F(StructStreamTest, EncodedArraysOfStructsReadAsTheTreeReadsThem)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    const std::string two = record(1, "a") + record(2, "b &amp; c");
    const std::string style = " e:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";
    const std::vector<StreamCase> cases = {
        {archive(" xsi:type=\"enc:Array\" enc:arrayType=\"t:Record[2]\"", two, style), 0, true},
        {archive("", record(1, "a", "", "x") + "\n" + record(2, "b", "", "t:y")), 0, true},
        {archive(" enc:arrayType=\"t:Record[0]\"", ""), 0, true},
        {archive(" enc:arrayType=\"t:Record[2]\"", two, "", "<more>1</more>"), 0, true},
        {archive(" enc:arrayType=\"t:Record[2]\"", two, "", "", "", true), 0, true},
        // Sizes the items do not meet, more than one dimension, an offset, a position.
        {archive(" enc:arrayType=\"t:Record[3]\"", two), 0, false},
        {archive(" enc:arrayType=\"t:Record[1]\"", two), -1, false},
        {archive(" enc:arrayType=\"t:Record[2,1]\"", two), -1, false},
        {archive(" enc:arrayType=\"t:Record[3]\" enc:offset=\"[1]\"", two), 0, false},
        {archive("", record(1, "a", " enc:position=\"[1]\"")), 0, false},
        // A nil item, an item by reference, another attribute, a type attribute of no namespace.
        {archive("", record(1, "a") + "<item xsi:nil=\"true\"/>"), 0, false},
        {archive("", record(1, "a") + "<item href=\"#r\"/>", "", record(2, "b", " id=\"r\"", "r")), 0, false},
        {archive("", "<item><id mark=\"1\">1</id><name>a</name><amount>1</amount></item>"), 0, false},
        {archive("", "<item type=\"t:Record\"><id>1</id><name>a</name><amount>1</amount></item>"), 0, false},
        // A member missing or failing, an undeclared prefix, no part at all.
        {archive("", "<item><name>a</name><amount>1</amount></item>"), -1, false},
        {archive("", "<item><id>x</id><name>a</name><amount>1</amount></item>"), -1, false},
        {archive("", "<item q:type=\"t:Record\"><id>1</id><name>a</name><amount>1</amount></item>"), -1, false},
        {request(envelope("<e:Body><t:Archive xmlns:t=\"urn:t\"/></e:Body>")), -1, false},
        // A literal message's xsi:type is the tree's.
        {request(envelope("<e:Body><t:Wides xmlns:t=\"urn:t\"" + EncodingNamespaces +
                          "><wide><w7 xsi:type=\"xsd:double\">1</w7></wide></t:Wides></e:Body>")),
         0, false},
    };
    expectSameBothWays(cases, 0, encodedDocument(), EncodedDump);
}

// An array's items repeat their tags: a start tag met again where the item
// before had it is taken as it was then, and a member found once is not
// looked for again. Whatever differs between two tags of the same bytes (a
// declaration that makes xsi another namespace, or the members' names
// another's), a member that stands twice after many that did not, empty
// values and quotes of either kind read as the tree reads them.
TEST_F(StructStreamTest, RepeatedTagsReadAsTheTreeReadsThem)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += record(i, i % 3 == 0 ? std::string() : "r" + std::to_string(i));
    const std::string eleven = " enc:arrayType=\"t:Record[11]\"";
    const std::string members = "<name xsi:type=\"xsd:string\">x</name><amount xsi:type=\"xsd:double\">1</amount></item>";
    const std::vector<StreamCase> cases = {
        {archive(" enc:arrayType=\"t:Record[10]\"", ten), 0, true},
        {archive(" enc:arrayType=\"t:Record[20]\"", ten + ten), 0, true},
        {archive(eleven, ten + record(10, "x", " xmlns:xsi=\"urn:x\"")), 0, false},
        {archive(eleven, ten + record(10, "x", " xmlns:xsi=\"urn:x\" xmlns:x=\"http://www.w3.org/2001/XMLSchema-instance\" x:type=\"t:Record\"")),
         0, false},
        {archive(eleven, ten + record(10, "x", " xmlns=\"urn:other\"")), -1, false},
        {archive(eleven, ten + "<item><id xsi:type=\"xsd:int\">1</id><id xsi:type=\"xsd:int\">2</id>" + members), -1, false},
        {archive(eleven, ten + "<item><amount xsi:type=\"xsd:double\">2</amount><id xsi:type=\"xsd:int\">3</id>"
                                  "<name xsi:type=\"xsd:string\"/></item>"),
         0, true},
        {archive(eleven, ten + "<item><id xsi:type=\'xsd:int\'>10</id><name xsi:type=\"xsd:str\'ing\">y</name>"
                                  "<amount xsi:type=\'xsd:\tdou\"ble\n\'>1</amount></item>"),
         0, true},
        {archive(eleven, ten + "<item><id xsi:type=\'xsd:int\">10</id>" + members), -1, false},
    };
    expectSameBothWays(cases, 0, encodedDocument(), EncodedDump);
}

// What the decoders allocate for a message's values counts against the
// budget its reading's nodes count against (here four times its bytes and
// 64 KiB): a long array of wide structs of one tiny element each, read
// without any tree, is refused with the bound, document and rpc alike, the
// refusal naming the values (no tree was built), and a short one read.
TEST_F(StructStreamTest, DecodedValuesCountAgainstTheMessagesBudget)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    const auto wides = [](int count, const std::string& item) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "<" + item + "><w7>" + std::to_string(i % 10) + "</w7></" + item + ">";
        return text;
    };
    const auto fill = [&](int count) {
        return envelope("<e:Body><t:Wides xmlns:t=\"urn:t\">" + wides(count, "wide") + "</t:Wides></e:Body>");
    };
    const auto spread = [&](int count) {
        return envelope("<e:Body><t:Spread xmlns:t=\"urn:t\"><wides>" + wides(count, "i") + "</wides></t:Spread></e:Body>");
    };
    const std::vector<std::string> bodies = {fill(3000), spread(3000), fill(20), spread(20)};
    std::string table;
    for (const std::string& body : bodies)
        table += cLiteral(request(body)) + ",\n";
    view(encodedDocument());
    const std::string header = emitHeader("demo", programPlatform());
    const RunResult run = runWithCall(header, emitSourceWithPrinters(), std::string("STRUCT_STREAMED(") + StreamCall + ")", table,
                                      EncodedDump, "#define DEMO_MAX_DECODE_EXTRA 65536\n");
    ASSERT_EQ(run.status, 0) << run.messages << run.output;
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::size_t line = run.output.find(std::to_string(i) + ": result=-");
        ASSERT_NE(line, std::string::npos) << run.output;
        const std::string text = run.output.substr(line, run.output.find('\n', line) - line);
        EXPECT_NE(text.find("error=the message's decoded values would take more than " + std::to_string(4 * bodies[i].size() + 65536) +
                            " bytes (DEMO_MAX_DECODE_FACTOR times its " + std::to_string(bodies[i].size()) +
                            " bytes and DEMO_MAX_DECODE_EXTRA) after "),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(" fault=SOAP-ENV:Client "), std::string::npos) << text;
    }
    EXPECT_NE(run.output.find("2: streamed\n wides=20 0/1 1/1 2/1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("3: streamed\n wides=20 0/1 1/1 2/1"), std::string::npos) << run.output;
}


// A Shape request whose tag tag is put as put.
std::string withTag(const std::string& tag, const std::string& put)
{
    std::string body = shapeEnvelope("");
    return request(body.replace(body.find(tag), tag.size(), put));
}

// A plain document whose markup the reading from its bytes takes is read by
// it alone: no construct met part-way through leaves the message to the
// parser to be read again from its start. Each reads as the tree reads it.
TEST_F(StructStreamTest, PlainDocumentsNeverLeftPartWay)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    std::string manyAttributes;
    for (int i = 0; i < 40; ++i)
        manyAttributes += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    std::string manyNames;
    for (int i = 0; i < 300; ++i)
        manyNames += "<t:n" + std::to_string(i) + "/>";
    const std::vector<std::string> bodies = {
        // A ']' in a text, alone, paired and at a text's end.
        shape("<t:inner>" + node("a[1]", 1) + "</t:inner><t:tag>]]</t:tag><t:tag>x]</t:tag>"),
        // Text beside a struct's members: behind a start tag, behind an end tag, with a ']' and a '>'.
        shape("<t:point>a<t:x>1</t:x>b]<t:y>2</t:y> c> </t:point>" + chain(2)),
        shape("note" + chain(1)),
        // Tabs and line feeds in attributes' values, a declaration's among them.
        withTag("<e:Body>", "<e:Body note=\"a\tb\nc\">"),
        withTag("<e:Envelope ", "<e:Envelope note=\"\n\" "),
        // More attributes on one tag than a tag's first room holds: declarations, and others.
        declaredMany(),
        withTag("<e:Body>", "<e:Body" + manyAttributes + ">"),
        // More names than the reading's first room for names holds.
        shape("<t:other>" + manyNames + "</t:other>" + chain(2)),
    };
    std::string table;
    for (const std::string& body : bodies)
        table += cLiteral(body) + ",\n";
    view(shapesDocument());
    const std::string header = emitHeader("demo", programPlatform());
    const std::string source = emitSourceWithPrinters();
    // The plain road's leaving is printed in front of the case's line.
    const std::string left = "static unsigned long left_before;\nstatic int road_result;\n"
                             "#define ROAD_LEFT(result) (left_before = tessaro_sax_plain_left_count(), road_result = (result), "
                             "tessaro_sax_plain_left_count() != left_before ? printf(\"left \") : 0, road_result)\n";
    RunResult on = runWithCall(header, source, std::string("STRUCT_STREAMED(ROAD_LEFT(") + StreamCall + "))", table, ShapeDump, left);
    const RunResult off = runWithCall(header, source, std::string("(1 || ") + StreamCall + ")", table);
    ASSERT_EQ(on.status, 0) << on.messages << on.output;
    ASSERT_EQ(off.status, 0) << off.messages << off.output;
    EXPECT_EQ(on.output.find("left "), std::string::npos) << on.output;
    const std::vector<bool> streamed = takeStreamed(on.output, bodies.size());
    EXPECT_EQ(on.output, off.output);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_TRUE(streamed[i]);
        EXPECT_NE(off.output.find(std::to_string(i) + ": result=0 "), std::string::npos) << off.output;
    }
}

// A plain document is read from its bytes before the markup's bounds are
// checked, by no other reading: the reading holds it to them as it reads, so
// that a message past the depth or the namespace declarations a message may
// hold is refused with the bound (never read), and one at the bound is read.
TEST_F(StructStreamTest, PlainDocumentsHeldToTheBoundsAsTheyAreRead)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    // The deepest name of a chain of k levels is at depth 5 + k; the Envelope and the Shape declare one
    // namespace each.
    // A tag of far more attributes than a tag may hold is refused once past the bound, never
    // compared with one another whole.
    std::string attributes;
    for (int i = 0; i < 3000; ++i)
        attributes += " a" + std::to_string(i) + "=\"\"";
    const std::vector<std::string> bodies = {shape(chain(3)), shape(chain(4)),
                                             shape("<point xmlns=\"urn:t\"><x>1</x><y>2</y></point>"), shape(""),
                                             withTag("<e:Body>", "<e:Body" + attributes + ">")};
    std::string table;
    for (const std::string& body : bodies)
        table += cLiteral(body) + ",\n";
    view(shapesDocument());
    const std::string header = emitHeader("demo", programPlatform());
    const RunResult run = runWithCall(header, emitSourceWithPrinters(), std::string("STRUCT_STREAMED(") + StreamCall + ")", table,
                                      ShapeDump, "#define DEMO_MAX_DEPTH 8\n#define DEMO_MAX_MESSAGE_NAMESPACES 2\n");
    ASSERT_EQ(run.status, 0) << run.messages << run.output;
    EXPECT_NE(run.output.find("0: streamed\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("3: streamed\n"), std::string::npos) << run.output;
    const std::vector<std::pair<int, std::string>> refused = {
        {1, "more than 8 elements nested in one another (DEMO_MAX_DEPTH)"},
        {2, "more than 2 namespace declarations in one message (DEMO_MAX_MESSAGE_NAMESPACES)"},
        {4, "more than 128 attributes on one element (DEMO_MAX_ELEMENT_ATTRIBUTES)"}};
    for (const auto& [index, bound] : refused) {
        SCOPED_TRACE("case " + std::to_string(index));
        const std::size_t line = run.output.find(std::to_string(index) + ": result=-");
        ASSERT_NE(line, std::string::npos) << run.output;
        EXPECT_NE(run.output.substr(line, run.output.find('\n', line) - line).find(bound), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(std::to_string(index) + ": streamed"), std::string::npos) << run.output;
    }
}

} // namespace
