// SPDX-License-Identifier: Apache-2.0
// A served request's answer, and the fault its function was given, are
// emptied for the next as a read packet is, not cleared whole: on a kept
// connection a worker serves one small request after another, and the 11 KB
// answer packet cleared whole (most of it the addressing headers' texts) took
// nearly as many instructions as the request's read; the 2 KB fault cleared
// whole after each request, and an addressed request's 6 KB of answer
// addressing cleared before its reply, were most of what was left.
// Counted in a driver built without the sanitizers that serves requests
// through the generated dispatch on one connection, plain and addressed: the
// instructions spent in memset while one is served (callgrind collecting
// inside memset alone), and those of the whole serving. An answer the
// function filled with a header field, addressing headers, an attachment and
// pool memory, and a fault it filled but did not return, or returned, leave
// nothing of them to the next: its function finds the answer and the fault
// empty, and its bytes carry none of them; the addressing the function set
// itself goes from the answer to an addressed request, which relates to its
// request's MessageID.
// A request the server framed as it came has its head walked once: what the
// framing check kept of it goes to the reader and the dispatch, which search
// neither the head nor the packet's header fields again (callgrind collecting
// inside those searches alone: none once the frame is given, some without it).

#include "AddWsdl.h"
#include "GeneratorTestSupport.h"
#include "InstructionCount.h"

using namespace gentest;

namespace {

// "program n all|memset|none plain|wsa [framed]": serves an Add that fills its
// answer's extras and its fault without returning it, one that returns a
// filled fault, then n Adds on the same connection (callgrind counting their
// serving where asked, all of it or memset's alone, and with framed their
// framing by the project's check, whose frame the dispatch is given), each
// request with a MessageID given wsa; prints the answers right, whether each
// function found its answer and its fault empty, and the answers that carried
// an extra.
const char* const Driver = R"(#include "demo_api.c"
#include <sys/socket.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

static int found_empty = 1, framed;

/* whether an answer's members read as those of one never filled */
static int answer_empty(const demo_proto_packet_t *answer)
{
	return answer->http_headers_count == 0 && answer->http_headers[0].name[0] == '\0' && answer->http_headers[0].value[0] == '\0' &&
		answer->wsa.version == 0 && answer->wsa.action[0] == '\0' && answer->wsa.relates_to[0] == '\0' &&
		answer->wsa.message_id[0] == '\0' && answer->wsa.to[0] == '\0' && answer->wsa.reply_to[0] == '\0' &&
		answer->wsa.fault_to[0] == '\0' &&
		answer->attachment == NULL && answer->attachment_length == 0 && answer->pool == NULL && answer->mtom == 0 &&
		answer->not_understood[0] == '\0' && answer->decode_error[0] == '\0' && answer->msg.AddOut.AddResponse.sum == 0;
}

/* whether a fault's members read as those of one never filled */
static int fault_empty(const demo_soap_fault_msg_t *fault)
{
	return fault->faultcode[0] == '\0' && fault->faultstring[0] == '\0' && fault->detail == NULL && fault->subcode[0] == '\0' &&
		fault->lang[0] == '\0' && fault->subcode_ns[0] == '\0';
}

/* every text of the fault filled with word */
static void fault_fill(demo_soap_fault_msg_t *fault, const char *word)
{
	snprintf(fault->faultcode, sizeof(fault->faultcode), "SOAP-ENV:Client.%s", word);
	snprintf(fault->faultstring, sizeof(fault->faultstring), "%s", word);
	snprintf(fault->subcode, sizeof(fault->subcode), "%s", word);
	snprintf(fault->lang, sizeof(fault->lang), "%s", word);
	snprintf(fault->subcode_ns, sizeof(fault->subcode_ns), "urn:%s", word);
}

static int serve_add(demo_served_t *served, const demo_AddIn_msg_t *in, demo_AddOut_msg_t *out, demo_soap_fault_msg_t *fault)
{
	demo_proto_packet_t *answer = served->answer;

	found_empty = found_empty && answer_empty(answer) && fault_empty(fault);
	out->AddResponse.sum = in->Add.a + in->Add.b;
	if(in->Add.a == 7){
		fault_fill(fault, "seven");
		return DEMO_FAULT;
	}
	if(in->Add.a == 1){
		demo_add_http_header(answer, "X-Once", "once");
		answer->wsa.version = DEMO_WSA_1_0;
		snprintf(answer->wsa.action, sizeof(answer->wsa.action), "urn:once");
		snprintf(answer->wsa.relates_to, sizeof(answer->wsa.relates_to), "urn:once:id");
		snprintf(answer->wsa.message_id, sizeof(answer->wsa.message_id), "urn:gone:id");
		snprintf(answer->wsa.to, sizeof(answer->wsa.to), "urn:gone:to");
		snprintf(answer->wsa.reply_to, sizeof(answer->wsa.reply_to), "urn:gone:reply");
		snprintf(answer->wsa.fault_to, sizeof(answer->wsa.fault_to), "urn:gone:fault");
		fault_fill(fault, "once");
		demo_set_attachment(answer, "once", 4);
		return demo_alloc(answer, 64) == NULL;
	}
	return 0;
}

/* serves the Add of a and 3 arriving whole on connection, and reads its answer from peer into text */
static int serve(demo_service_t *service, tessaro_server_connection_t *connection, int peer, int a, const char *id, char *text,
	size_t size, int counted)
{
	static char request[2048];
	char envelope[1024], header[512] = "";
	tessaro_server_frame_t frame;
	size_t used = 0;
	ssize_t got;
	int keep;

	if(id != NULL)
		snprintf(header, sizeof(header), "<e:Header><w:Action xmlns:w=\"http://www.w3.org/2005/08/addressing\">%s</w:Action>"
			"<w:MessageID xmlns:w=\"http://www.w3.org/2005/08/addressing\">%s</w:MessageID></e:Header>",
			demo_server_operations[0].input, id);
	snprintf(envelope, sizeof(envelope), "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">%s<e:Body>"
		"<t:Add xmlns:t=\"urn:t\"><t:a>%d</t:a><t:b>3</t:b></t:Add></e:Body></e:Envelope>", header, a);
	snprintf(request, sizeof(request), "POST /t HTTP/1.1\r\nHost: here\r\nContent-Type: text/xml; charset=utf-8\r\n"
		"Content-Length: %u\r\n\r\n%s", (unsigned int)strlen(envelope), envelope);
	connection->carry = request;
	connection->carry_length = strlen(request);
	connection->deadline = tessaro_clock_usec() + 30 * TESSARO_USEC_PER_SEC;
	memset(&frame, 0, sizeof(frame));
	if(counted)
		CALLGRIND_START_INSTRUMENTATION;
	connection->frame = framed && demo_server_frame(request, strlen(request), 0, &frame) == TESSARO_FRAME_WHOLE ? &frame : NULL;
	keep = demo_server_serve(service, connection);
	if(counted)
		CALLGRIND_STOP_INSTRUMENTATION;
	connection->frame = NULL;
	while(used + 1 < size && strstr(text, "Envelope>") == NULL && (got = read(peer, text + used, size - used - 1)) > 0){
		used += (size_t)got;
		text[used] = '\0';
	}
	return keep;
}

int main(int argc, char **argv)
{
	static demo_service_t service;
	static char text[16384];
	tessaro_server_connection_t connection;
	void *scratch = NULL;
	int sides[2], i, n = atoi(argv[1]), right = 0, carried = 0, addressed = argc > 3 && strcmp(argv[3], "wsa") == 0;
	const int first[] = {1, 7};
	const char *const first_answer[] = {">4<", "seven"};
	char id[32];

	framed = argc > 4 && strcmp(argv[4], "framed") == 0;
	if(socketpair(AF_UNIX, SOCK_STREAM, 0, sides) != 0)
		return 1;
	service.Add = serve_add;
	memset(&connection, 0, sizeof(connection));
	connection.socket = sides[0];
	connection.scratch = &scratch;
	for(i = 0; i < n + 2; i++){
		text[0] = '\0';
		snprintf(id, sizeof(id), "urn:m:%d", i);
		if(serve(&service, &connection, sides[1], i < 2 ? first[i] : 2, addressed ? id : NULL, text, sizeof(text),
				i >= 2 && strcmp(argv[2], "none") != 0) != 1)
			return 1;
		right += strstr(text, i < 2 ? first_answer[i] : ">5<") != NULL && (!addressed || strstr(text, id) != NULL);
		carried += (i >= 2 && (strstr(text, "once") != NULL || strstr(text, "seven") != NULL)) ||
			(addressed && strstr(text, "gone") != NULL);
	}
	tessaro_served_free_scratch(scratch);
	close(sides[0]);
	close(sides[1]);
	printf("%d %s %d\n", right, found_empty ? "empty" : "filled", carried);
	return 0;
}
)";

class AnswerClearingTest : public GeneratorTest {
protected:
    bool buildServer()
    {
        view(wsdltest::definitions(scaling::AddWsdl));
        for (const auto& [file, text] : emitLibrary("demo"))
            testsupport::writeBytes(file, text);
        testsupport::writeBytes("main.c", Driver);
        const bool built = buildProgram("main.c", "program", true, false) == 0;
        EXPECT_TRUE(built) << testsupport::readBytes("messages.txt");
        return built;
    }
};

struct Serving {
    const char* what;
    const char* mode; // the driver's last argument
    std::uint64_t clearing; // instructions memset ran a request, at most
    std::uint64_t serving; // instructions of a request served, at most
};

TEST_F(AnswerClearingTest, AServedAnswerIsEmptiedForTheNextNotClearedWhole)
{
    testsupport::ScopedWorkingFolder folder;
    if (!buildServer())
        return;
    // the answer packet and the function's fault cleared whole after each request ran 12,000
    // instructions in memset of a serving's 45,200; with the packet emptied, 950 of 33,700, the
    // 2 KB fault still cleared whole; now 850. An addressed request's answer addressing (6 KB)
    // cleared before its reply made 7,200 of 98,000; now 970 of 91,800
    const Serving rows[] = {
        {"plain", "plain", 2500, 38000},
        {"addressed", "wsa", 2500, 95000},
    };
    const int served = 10;
    for (const Serving& row : rows) {
        const std::string program = "./program " + std::to_string(served);
        const std::uint64_t clearing =
            scaling::countedInstructions("--collect-atstart=no --toggle-collect='*memset*' " + program + " memset " + row.mode) / served;
        const std::uint64_t serving = scaling::countedInstructions(program + " all " + row.mode) / served;
        // the first answers, filled with extras or a fault, are right too; none of them is left to the next
        EXPECT_EQ(testsupport::readBytes("work.log"), std::to_string(served + 2) + " empty 0\n") << row.what;
        EXPECT_LE(clearing, row.clearing) << row.what << ": the instructions memset ran a request";
        EXPECT_LE(serving, row.serving) << row.what << ": the instructions of a request served";
        std::printf("a small %s request served: %llu instructions, %llu of them in memset\n", row.what,
                    static_cast<unsigned long long>(serving), static_cast<unsigned long long>(clearing));
    }
}

TEST_F(AnswerClearingTest, AFramedRequestsHeadIsNotSearchedAgain)
{
    testsupport::ScopedWorkingFolder folder;
    if (!buildServer())
        return;
    // the searches of a head's fields the framing check keeps: the decoding's walk of the head for its
    // Content-Type, and the dispatch's of the packet's fields for the HTTP action and the media type
    const std::string searches = "--collect-atstart=no --toggle-collect=tessaro_http_head_field "
                                 "--toggle-collect=served_http_action --toggle-collect=served_request_version ";
    const int served = 10;
    const std::string program = "./program " + std::to_string(served) + " all wsa";
    const std::string right = std::to_string(served + 2) + " empty 0\n";
    const std::uint64_t framedSearches = scaling::countedInstructions(searches + program + " framed");
    EXPECT_EQ(testsupport::readBytes("work.log"), right) << "framed";
    const std::uint64_t ownSearches = scaling::countedInstructions(searches + program);
    EXPECT_EQ(testsupport::readBytes("work.log"), right) << "read without the frame";
    // an addressed request framed and served, its head searched again by the decoding and the dispatch
    // after the check (1,300 of them), made 90,300; now 89,400
    const std::uint64_t serving = scaling::countedInstructions(program + " framed") / served;
    EXPECT_EQ(framedSearches, 0u) << "the instructions searching a framed request's head again";
    EXPECT_GT(ownSearches, 0u) << "the instructions searching the fields of a request read without the frame (the count sees them)";
    EXPECT_LE(serving, 92000u) << "the instructions of an addressed request framed and served";
    std::printf("a small addressed request framed and served: %llu instructions; searching its head again: %llu framed, %llu "
                "without the frame\n", static_cast<unsigned long long>(serving),
                static_cast<unsigned long long>(framedSearches / served), static_cast<unsigned long long>(ownSearches / served));
}

} // namespace
