// SPDX-License-Identifier: Apache-2.0
// A read clears what it uses, not the whole packet and reader: a calls-in-
// flight client reads an answer per call, and an 11 KB packet cleared whole
// (most of it the addressing headers' texts) with an 8.6 KB reader cost a
// third of the read. Counted in a driver built without the sanitizers: the
// instructions spent in memset while one small answer is read (callgrind
// collecting inside memset alone), with the addressing texts at their size
// and at 64 times it; and the packet, filled with other bytes before the
// read, reads as one that started zeroed while its texts keep most bytes.

#include "GeneratorTestSupport.h"
#include "InstructionCount.h"
#include "LoopbackPeer.h"

using namespace gentest;

namespace {

const char* const Wsdl = R"(<types><xsd:schema targetNamespace="urn:t" elementFormDefault="qualified">
<xsd:element name="Points"><xsd:complexType><xsd:sequence><xsd:element name="point" maxOccurs="unbounded">
<xsd:complexType><xsd:sequence><xsd:element name="x" type="xsd:int"/><xsd:element name="label" type="xsd:string"/>
</xsd:sequence></xsd:complexType></xsd:element></xsd:sequence></xsd:complexType></xsd:element>
<xsd:element name="Count" type="xsd:int"/></xsd:schema></types>
<message name="PointsIn"><part name="p" element="tns:Points"/></message>
<message name="CountOut"><part name="c" element="tns:Count"/></message>
<portType name="P"><operation name="SendPoints"><input message="tns:PointsIn"/><output message="tns:CountOut"/></operation>
</portType><binding name="B" type="tns:P"><soap:binding style="document" transport="http://schemas.xmlsoap.org/soap/http"/>
<operation name="SendPoints"><soap:operation soapAction=""/><input><soap:body use="literal"/></input>
<output><soap:body use="literal"/></output></operation></binding>
)";

// "program [counted]": reads one small request into a packet full of 0x5A
// bytes (memset counted where asked) and again into a zeroed one, then
// prints "same" where every member a caller reads as a value is the same in
// both (texts as texts), and how many of the packet's bytes kept 0x5A.
const char* const Driver = R"(
#include <valgrind/callgrind.h>

static const char *body = "<?xml version=\"1.0\"?>\n<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
	"<t:Points xmlns:t=\"urn:t\"><t:point><t:x>7</t:x><t:label>p</t:label></t:point></t:Points></e:Body></e:Envelope>";
static char request[1024];

static int same_texts(const demo_proto_packet_t *a, const demo_proto_packet_t *b)
{
	int i, same = strcmp(a->boundary_part, b->boundary_part) == 0 && strcmp(a->decode_error, b->decode_error) == 0 &&
		strcmp(a->not_understood, b->not_understood) == 0 && strcmp(a->wsse_identity.user, b->wsse_identity.user) == 0 &&
		strcmp(a->wsse_identity.subject, b->wsse_identity.subject) == 0 && strcmp(a->wsse_identity.issuer, b->wsse_identity.issuer) == 0 &&
		strcmp(a->wsa.action, b->wsa.action) == 0 && strcmp(a->wsa.message_id, b->wsa.message_id) == 0 &&
		strcmp(a->wsa.to, b->wsa.to) == 0 && strcmp(a->wsa.reply_to, b->wsa.reply_to) == 0 &&
		strcmp(a->wsa.fault_to, b->wsa.fault_to) == 0 && strcmp(a->wsa.relates_to, b->wsa.relates_to) == 0;

	for(i = 0; i < a->http_headers_count; i++)
		same = same && strcmp(a->http_headers[i].name, b->http_headers[i].name) == 0 &&
			strcmp(a->http_headers[i].value, b->http_headers[i].value) == 0;
	return same;
}

static int same_values(const demo_proto_packet_t *a, const demo_proto_packet_t *b)
{
	const __typeof__(a->msg.PointsIn.Points) *pa = &a->msg.PointsIn.Points, *pb = &b->msg.PointsIn.Points;

	return a->msg_type == b->msg_type && a->http_headers_count == b->http_headers_count && a->http_head == b->http_head &&
		a->attachment == b->attachment && a->attachment_length == b->attachment_length && a->decode_fault == b->decode_fault &&
		a->http_headers_received == b->http_headers_received && a->boundary_received == b->boundary_received &&
		a->msg_direction == b->msg_direction && a->authorization == b->authorization && a->soap_version == b->soap_version &&
		a->wsa.version == b->wsa.version && a->wsse == b->wsse && a->wsse_identity.carried == b->wsse_identity.carried &&
		a->wsse_checked == b->wsse_checked && a->wsse_sealed == b->wsse_sealed && a->understood == b->understood &&
		a->mtom == b->mtom && a->pool == b->pool && pa->point_count == 1 && pb->point_count == 1 && pa->point[0].x == 7 &&
		pb->point[0].x == 7 && strcmp(pa->point[0].label, "p") == 0 && strcmp(pb->point[0].label, "p") == 0 &&
		memcmp((const char *)&a->msg + sizeof(*pa), (const char *)&b->msg + sizeof(*pb), sizeof(a->msg) - sizeof(*pa)) == 0;
}

int main(int argc, char **argv)
{
	static demo_proto_packet_t filled, zeroed;
	size_t i, kept = 0;
	int result;

	snprintf(request, sizeof(request), "POST /x HTTP/1.1\r\nContent-Length: %lu\r\n\r\n%s", (unsigned long)strlen(body), body);
	memset(&filled, 0x5A, sizeof(filled));
	/* one read first, so that what a process does once is not counted */
	if(read_message(request, &zeroed) != 0)
		return 1;
	demo_free_proto_packet(&zeroed);
	memset(&zeroed, 0, sizeof(zeroed));
	if(argc > 1)
		CALLGRIND_START_INSTRUMENTATION;
	result = read_message(request, &filled);
	if(argc > 1)
		CALLGRIND_STOP_INSTRUMENTATION;
	if(result != 0 || read_message(request, &zeroed) != 0)
		return 1;
	for(i = 0; i < sizeof(filled); i++)
		kept += ((const unsigned char *)&filled)[i] == 0x5A;
	printf("%s %lu of %lu\n", same_values(&filled, &zeroed) && same_texts(&filled, &zeroed) ? "same" : "differs",
		(unsigned long)kept, (unsigned long)sizeof(filled));
	demo_free_proto_packet(&filled);
	demo_free_proto_packet(&zeroed);
	return 0;
}
)";

class ReadClearingTest : public GeneratorTest {
protected:
    // The driver built as "program" in the current folder, its addressing texts wsaRoom bytes.
    bool buildDriver(const std::string& wsaRoom)
    {
        view(wsdltest::definitions(Wsdl));
        std::string header = emitHeader("demo", programPlatform());
        const std::string room = "#define DEMO_MAX_WSA_URI_LEN\t";
        const std::size_t at = header.find(room);
        if (at == std::string::npos) {
            ADD_FAILURE() << "the header names no DEMO_MAX_WSA_URI_LEN";
            return false;
        }
        header.replace(at + room.size(), header.find('\n', at) - at - room.size(), wsaRoom);
        testsupport::writeBytes("demo_api.h", header);
        testsupport::writeBytes("demo_api.c", emitSourceWithReaders() + LoopbackPeer + ReadMessage + Driver);
        testsupport::writeBytes("main.c", "#include \"demo_api.c\"\n");
        const bool built = buildProgram("main.c", "program", true, false) == 0;
        EXPECT_TRUE(built) << testsupport::readBytes("messages.txt");
        return built;
    }
};

// The instructions memset ran in one read (callgrind collecting only inside it).
std::uint64_t clearingInstructions()
{
    return scaling::countedInstructions("--collect-atstart=no --toggle-collect='*memset*' ./program counted");
}

TEST_F(ReadClearingTest, AReadClearsWhatItUsesNotThePacketWhole)
{
    testsupport::ScopedWorkingFolder folder;
    std::uint64_t cleared[2] = {};
    const char* const rooms[2] = {"1024", "65536"};
    for (int i = 0; i < 2; ++i) {
        if (!buildDriver(rooms[i]))
            return;
        cleared[i] = clearingInstructions();
        const std::string printed = testsupport::readBytes("work.log");
        unsigned long kept = 0, size = 0;
        char same[16] = "";
        ASSERT_EQ(std::sscanf(printed.c_str(), "%15s %lu of %lu", same, &kept, &size), 3) << printed;
        EXPECT_STREQ(same, "same") << "a read into a packet not zeroed reads otherwise than into a zeroed one";
        // the addressing texts alone are more than half the packet: a read keeps nearly all their bytes
        EXPECT_GE(kept, size / 2) << "a read clears " << size - kept << " of the packet's " << size << " bytes";
        std::printf("addressing texts of %s bytes: a read ran %llu instructions in memset, kept %lu of %lu bytes\n", rooms[i],
                    static_cast<unsigned long long>(cleared[i]), kept, size);
    }
    // the packet's texts 64 times the size cost the clearing nothing more; and the reader's tables,
    // 8.6 KB, and the packet's 11 KB cleared whole took some 20,000 instructions a read
    EXPECT_LE(cleared[1], cleared[0] + 200);
    EXPECT_LE(cleared[0], 6000u);
}

} // namespace
