// SPDX-License-Identifier: Apache-2.0
// What every project shares lives in the support library: the generated
// source of the example calculator calls the library's client and calls in
// flight, and holds none of their code. Each family is known by calls only
// its own code makes; should a fixed run of it come back into the
// generated source, they come back with it.

#include "GeneratorTestSupport.h"
#include "generator/emit/SourceFile.h"
#include "generator/emit/TextBuffer.h"

#include <algorithm>

using namespace gentest;

namespace {

// Parses the example calculator's WSDL, emits its header under the name "calc", and writes its
// source into `source_` before each test. Every test searches only that text.
class SharedCodeGuardTest : public GeneratorTest {
protected:
    void SetUp() override
    {
        // The path is fixed at build time through KELVANE_SOURCE_DIR, so the test reads the
        // calculator.wsdl kept in the source tree.
        parseLocation(KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl");
        // A parse error stops the test here with the parser's diagnostics, rather than letting
        // every search run over an empty or partial source.
        ASSERT_FALSE(parser_->hasError()) << diagnostics_.str();
        view_ = std::make_unique<CServiceView>(readServiceView(*parser_));
        emitHeader("calc", programPlatform());
        // The source file is written into a fresh buffer; its text is copied out, so `source_`
        // outlives the buffer.
        CTextBuffer source;
        writeSourceFile(*context_, source);
        source_ = source.text();
    }

    // The calculator's whole generated C source, searched by substring in each test below.
    std::string source_;
};

// Each marker is text that only one family of the support library's code contains. If any of them
// is found in the generated source, that family's code has been written out into it again.
TEST_F(SharedCodeGuardTest, TheLibrarysFamiliesStayOutOfTheGeneratedSource)
{
    // `family` names what would have come back and is printed on failure; `onlyItsCode` is the
    // exact substring searched for.
    const struct {
        const char* family;
        const char* onlyItsCode;
    } cases[] = {
        {"calls in flight: a host name looked up aside", "tessaro_resolve_begin("},
        {"calls in flight: an answer's framing as its bytes come", "tessaro_http_answer_whole("},
        {"calls in flight: TLS's handshake step by step", "tessaro_tls_connect_begin("},
        {"calls in flight: a proxy's tunnel asked for step by step", "tessaro_proxy_tunnel_begin("},
        {"calls in flight: the queued calls' deadlines", "queue_check"},
        {"client: the environment's proxy", "tessaro_environment_proxy("},
        {"client: a plain connection made as the first send waits", "tessaro_connect_host_unawaited("},
        {"client: the request line's address", "tessaro_request_target("},
        {"client: the endpoint's address read", "tessaro_address_parse("},
        {"client: a proxy setting read", "tessaro_proxy_address("},
        {"client: the words of a connection's and a handshake's failures", "tessaro_connect_why("},
        {"client: the answers to challenges", "tessaro_digest_state_answer("},
        {"client: a service's challenge taken", "WWW-Authenticate:"},
        {"client: a proxy's challenge taken", "Proxy-Authenticate:"},
        {"client: a kept connection's check before its request goes", "tessaro_socket_idle_open("},
        {"decoding: a value's failure noted in the decode error", "MYDECODE_KEPT) != 0"},
        {"decoding: an element repeated among those before it", "before = before->prev"},
        {"decoding: an element's text gathered from the tree", "xmlNodeListGetString("},
        {"decoding: an integer's digits read", "(~0ULL >> 1)"},
        {"decoding: an element as markup", "xmlNodeDump("},
        {"decoding: an element's content as markup", "xmlEncodeSpecialChars("},
        {"decoding: a message's envelope walked", "the Envelope holds no Body"},
        {"decoding: the bytes behind the envelope kept as the attachment", "there is a attachment"},
        {"decoding: a SOAP 1.1 fault's fields", "mydecode_named(cur, \"\", \"faultcode\")"},
        {"decoding: the struct stream set going", "reader.road = road;"},
        {"decoding: the struct stream's kind tested", "return mysax_struct(reader, "},
        {"decoding: the struct stream's usual conversions", "is no xsd:int\");\n\treturn result;"},
        {"decoding: where a read message's WS-Security check goes", "read->why_size"},
        {"HTTP: a message's header lines read into the packet", "valueend[-1]"},
        {"HTTP: the header fields of a request refused for its form", "\"GET, HEAD, POST\""},
        {"server: the request line told to the connection", "*strchr(target, ' ') = '\\0';"},
        {"server: the seconds left of a request's time", "(left + TESSARO_USEC_PER_SEC - 1)"},
        {"server: a fault's text made fit for XML", "text[at] = '?';"},
        {"sending: a message's buffer kept by the thread", "tessaro_kept_block_take("},
        {"sending: a message's HTTP head", "tessaro_http_head_end("},
        {"sending: an attachment behind the envelope", "memcpy(body->tail, pk->attachment"},
        {"sending: a packet's header field added", "strcpy(header->name, name);"},
        {"client: a call's request lent to a send", "own->attachment"},
        {"client: an answer that is not the response", "SOAP fault %.100s"},
        {"client: a 401 refused", "the service refused the credentials"},
        {"client: a service's challenge read from the answer's head", "tessaro_client_challenged("},
        {"client: the WS-Security settings' results", "TESSARO_WSSE_SET_ARGUMENT"},
        {"client: the WS-Security settings a request goes with", "tessaro_wsse_chosen("},
        {"client: the WS-Addressing of an answer checked", "tessaro_wsa_answered("},
        {"client: why an exchange failed", "tessaro_exchange_why("},
        {"client: the words of the calls' results", "tessaro_call_result_text("},
        {"calls in flight: the set's functions", "tessaro_calls_advance("},
        {"server: a worker's packets kept between requests", "no memory is left for a request"},
        {"server: a request that could not be read answered", "the request could not be read"},
        {"server: an answer its encoders refused sent as a fault", "the answer could not be written"},
        {"server: what a request's operation asks of its Security header", "tessaro_wsse_meets("},
        {"server: a request's WS-Addressing checked", "tessaro_wsa_refusal("},
        {"server: a deferred answer's calls cancelled before it is made", "waits->cancel("},
        {"calls: an operation's blocking call", "return tessaro_operation_call("},
        {"calls: an operation's call in flight started", "return tessaro_operation_start("},
        {"sending: a sender's end", "return tessaro_sending("},
    };
    // EXPECT rather than ASSERT, so every family found in the source is reported in one run, not
    // just the first.
    for (const auto& c : cases)
        EXPECT_EQ(source_.find(c.onlyItsCode), std::string::npos) << c.family;
}

TEST_F(SharedCodeGuardTest, TheGeneratedSourceCallsTheLibraryInTheirPlace)
{
    // Each entry must appear verbatim, with tabs, spaces and macro arguments exactly as the
    // emitter writes them. Any change to that layout fails these searches, even where the call is
    // still made.
    const char* const calls[] = {
        "TESSARO_CLIENT_EXPORTS(calc, CALC)",
        "TESSARO_OPERATION_CALLS(calc, CALC)",
        "#define CALC_OP_CALL_START(o, r, i, x, ...) TESSARO_OPERATION_CALL_ANSWERED(calc, o, r, calc_##i##_t, calc_##x##_t, 0) "
        "TESSARO_OPERATION_START_ANSWERED(calc, o, r, calc_##i##_t, calc_##x##_t, 0) TESSARO_OPERATION_FREE(calc, o, calc_##x##_t, __VA_ARGS__)",
        "CALC_OP_CALL_START(Add, 0, AddRequest_msg, AddReply_msg, )",
        "#define mydecode_named(cur, ns, name) tessaro_tree_named(cur, ns, name, mydecode_namespaces)",
        "#define mydecode_refuse(doc, member, key, cause) tessaro_tree_refuse(doc, member, key, cause, CALC_MAX_DECODE_ERROR_LEN + 1)",
        "return tessaro_http_fields_read(buffer, &rooms, &pk->http_headers_count);",
        "return tessaro_envelope_read(&calc_envelope, buffer, pk, buffer_len, head, deadline, room);",
        "static const tessaro_envelope_kind_t\tcalc_struct_kinds[] = {",
        "pk->http_headers_count = tessaro_http_refusal_fields(&rooms, refusal);",
        "static const tessaro_packet_layout_t calc_packet_layout = TESSARO_PACKET_LAYOUT(calc_proto_packet_t, CALC_MAX_HTTP_HEADER_NUM);",
        "#define CALC_SEND(k, m) case CALC_PROTO_##k: result = calc_send_envelope(trans, pk, calc_##m##_send, timeout); break;",
        "CALC_SEND(ADD, AddRequest)",
        "#define CALC_URI0 \"urn:kelvane:calculator\"",
        "TESSARO_SENDER(calc, AddRequest, 1, CALC_URI0 \"#Add\", ",
        "TESSARO_SERVER_PROJECT(calc, http_read_request, calc_fault_status, http_frame_request)",
        "static const tessaro_served_operation_t\tcalc_server_operations[] = {",
        "return calc_support_result(tessaro_served_start(server, config, &calc_server_project, calc_server_serve, service), CALC_ERR_SERVER);",
    };
    // A missing call is reported by its own text, one failure per call.
    for (const char* call : calls)
        EXPECT_NE(source_.find(call), std::string::npos) << call;
}

// The calculator's source as it stands: each family moved out lowers the bound, none moved back in
// may raise it.
TEST_F(SharedCodeGuardTest, TheCalculatorsSourceStaysWithinItsLines)
{
    // Counts newline characters, so a last line with no newline after it is not counted.
    const std::size_t lines = static_cast<std::size_t>(std::count(source_.begin(), source_.end(), '\n'));
    // The lower bound catches a source that came out nearly empty, which would pass every search
    // for what must be absent.
    EXPECT_GT(lines, 500u);
    // The upper bound is the count the calculator's source is held under. For example, 1,400 lines
    // would fail here though no single marker above matched.
    EXPECT_LT(lines, 1360u);
}

// The envelope's start, the same in every message, is written once: a sender writes only what its
// message holds.
TEST_F(SharedCodeGuardTest, TheEnvelopesStartStandsOnce)
{
    const std::string start = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=";
    const std::size_t first = source_.find(start);
    ASSERT_NE(first, std::string::npos);
    // The search resumes one character after the first match, so only a second, separate
    // occurrence of the envelope's start is found.
    EXPECT_EQ(source_.find(start, first + 1), std::string::npos);
}

// A document service of n operations, each taking and answering an element of one shared type: what
// the source grows by per operation is the operation's and its messages' own text (their calls,
// senders, rows and cases), the types' code staying the same.
std::string serviceOfOperations(int n)
{
    // The four parts of the WSDL built up per operation: schema elements, messages, port type
    // operations and binding operations.
    std::string elements, messages, operations, bound;
    for (int i = 0; i < n; ++i) {
        const std::string op = "Op" + std::to_string(i);
        // Each operation gets a request element named after it and a response element with
        // "Response" appended, both of the one type Item.
        elements += "<xsd:element name=\"" + op + "\" type=\"tns:Item\"/><xsd:element name=\"" + op +
            "Response\" type=\"tns:Item\"/>";
        // Each operation's input and output messages, "OpiIn" and "OpiOut", each with a single
        // part "p" naming its element.
        messages += "<message name=\"" + op + "In\"><part name=\"p\" element=\"tns:" + op + "\"/></message><message name=\"" + op +
            "Out\"><part name=\"p\" element=\"tns:" + op + "Response\"/></message>";
        operations += "<operation name=\"" + op + "\"><input message=\"tns:" + op + "In\"/><output message=\"tns:" + op +
            "Out\"/></operation>";
        // Every binding operation is document/literal with soapAction "urn:x#Opi", so the
        // operations differ only in their names.
        bound += "<operation name=\"" + op + "\"><soap:operation soapAction=\"urn:x#" + op +
            "\"/><input><soap:body use=\"literal\"/></input><output><soap:body use=\"literal\"/></output></operation>";
    }
    // Item, a sequence of one xsd:int `a`, is declared once and shared by every element. The code
    // for the types therefore stays the same for any n, and only the operations' text grows.
    return "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\"urn:x\" targetNamespace=\"urn:x\"><types>"
           "<xsd:schema targetNamespace=\"urn:x\" elementFormDefault=\"qualified\"><xsd:complexType name=\"Item\"><xsd:sequence>"
           "<xsd:element name=\"a\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType>" +
        elements + "</xsd:schema></types>" + messages + "<portType name=\"P\">" + operations +
        "</portType><binding name=\"B\" type=\"tns:P\"><soap:binding style=\"document\" "
        "transport=\"http://schemas.xmlsoap.org/soap/http\"/>" +
        bound + "</binding><service name=\"S\"><port name=\"SP\" binding=\"tns:B\"><soap:address location=\"http://localhost/x\"/>"
                "</port></service></definitions>";
}

class OperationTextGuardTest : public GeneratorTest {
protected:
    // Generates a header and source for a service of the given number of operations under the name
    // "ops", and returns the source's length in bytes.
    std::size_t sourceBytes(int operations)
    {
        view(serviceOfOperations(operations));
        emitHeader("ops", programPlatform());
        CTextBuffer source;
        writeSourceFile(*context_, source);
        return source.text().size();
    }
};

// Each operation's text is a line or two of the library's macros per function, table and case: should
// a wrapper, a sender's envelope or a decoder's block come back written out, each operation brings it.
TEST_F(OperationTextGuardTest, EachOperationsTextStaysWithinItsBytes)
{
    const std::size_t four = sourceBytes(4);
    const std::size_t twelve = sourceBytes(12);
    // Checked first because the subtraction below is unsigned: if twelve were smaller, it would
    // wrap to a huge value instead of failing clearly.
    ASSERT_GT(twelve, four);
    // Eight operations separate the two sources, so this bounds the mean bytes per operation. A
    // difference of 11,999 bytes gives 1,499 and passes, while 12,000 gives 1,500 and fails.
    EXPECT_LT((twelve - four) / 8, 1500u);
}

} // namespace
