// SPDX-License-Identifier: Apache-2.0
// A served request's answer is emptied for the next as a read packet is,
// not cleared whole: on a kept connection a worker serves one small request
// after another, and the 11 KB answer packet cleared whole (most of it the
// addressing headers' texts) took nearly as many instructions as the
// request's read.
// Counted in a driver built without the sanitizers that serves requests
// through the generated dispatch on one connection: the instructions spent in
// memset while one is served (callgrind collecting inside memset alone), and
// those of the whole serving. An answer the function filled with a header
// field, addressing headers, an attachment and pool memory leaves nothing of
// them to the next: its function finds the answer empty, and its bytes carry
// none of them.

#include "AddWsdl.h"
#include "GeneratorTestSupport.h"
#include "InstructionCount.h"

using namespace gentest;

namespace {

// "program n all|memset": serves an Add that fills its answer's extras, then
// n Adds on the same connection (callgrind counting their serving where
// asked, all of it or memset's alone); prints the answers right, whether each
// function found its answer empty, and the answers that carried an extra.
const char* const Driver = R"(#include "demo_api.c"
#include <sys/socket.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

static int found_empty = 1;

/* whether an answer's members read as those of one never filled */
static int answer_empty(const demo_proto_packet_t *answer)
{
	return answer->http_headers_count == 0 && answer->http_headers[0].name[0] == '\0' && answer->http_headers[0].value[0] == '\0' &&
		answer->wsa.version == 0 && answer->wsa.action[0] == '\0' && answer->wsa.relates_to[0] == '\0' &&
		answer->attachment == NULL && answer->attachment_length == 0 && answer->pool == NULL && answer->mtom == 0 &&
		answer->not_understood[0] == '\0' && answer->decode_error[0] == '\0' && answer->msg.AddOut.AddResponse.sum == 0;
}

static int serve_add(demo_served_t *served, const demo_AddIn_msg_t *in, demo_AddOut_msg_t *out, demo_soap_fault_msg_t *fault)
{
	demo_proto_packet_t *answer = served->answer;

	(void)fault;
	found_empty = found_empty && answer_empty(answer);
	out->AddResponse.sum = in->Add.a + in->Add.b;
	if(in->Add.a == 1){
		demo_add_http_header(answer, "X-Once", "once");
		answer->wsa.version = DEMO_WSA_1_0;
		snprintf(answer->wsa.action, sizeof(answer->wsa.action), "urn:once");
		snprintf(answer->wsa.relates_to, sizeof(answer->wsa.relates_to), "urn:once:id");
		demo_set_attachment(answer, "once", 4);
		return demo_alloc(answer, 64) == NULL;
	}
	return 0;
}

/* serves the Add of a and 3 arriving whole on connection, and reads its answer from peer into text */
static int serve(demo_service_t *service, tessaro_server_connection_t *connection, int peer, int a, char *text, size_t size, int counted)
{
	static char request[1024];
	char envelope[512];
	size_t used = 0;
	ssize_t got;
	int keep;

	snprintf(envelope, sizeof(envelope), "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
		"<t:Add xmlns:t=\"urn:t\"><t:a>%d</t:a><t:b>3</t:b></t:Add></e:Body></e:Envelope>", a);
	snprintf(request, sizeof(request), "POST /t HTTP/1.1\r\nHost: here\r\nContent-Type: text/xml; charset=utf-8\r\n"
		"Content-Length: %u\r\n\r\n%s", (unsigned int)strlen(envelope), envelope);
	connection->carry = request;
	connection->carry_length = strlen(request);
	connection->deadline = tessaro_clock_usec() + 30 * TESSARO_USEC_PER_SEC;
	if(counted)
		CALLGRIND_START_INSTRUMENTATION;
	keep = demo_server_serve(service, connection);
	if(counted)
		CALLGRIND_STOP_INSTRUMENTATION;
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
	int sides[2], i, n = atoi(argv[1]), right = 0, carried = 0;

	if(socketpair(AF_UNIX, SOCK_STREAM, 0, sides) != 0)
		return 1;
	service.Add = serve_add;
	memset(&connection, 0, sizeof(connection));
	connection.socket = sides[0];
	connection.scratch = &scratch;
	for(i = 0; i <= n; i++){
		text[0] = '\0';
		if(serve(&service, &connection, sides[1], i == 0 ? 1 : 2, text, sizeof(text), i > 0 && argc > 2) != 1)
			return 1;
		right += strstr(text, i == 0 ? ">4<" : ">5<") != NULL;
		carried += i > 0 && (strstr(text, "once") != NULL || strstr(text, "X-Once") != NULL);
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

TEST_F(AnswerClearingTest, AServedAnswerIsEmptiedForTheNextNotClearedWhole)
{
    testsupport::ScopedWorkingFolder folder;
    if (!buildServer())
        return;
    const int served = 10;
    const std::string program = "./program " + std::to_string(served);
    const std::uint64_t clearing =
        scaling::countedInstructions("--collect-atstart=no --toggle-collect='*memset*' " + program + " memset") / served;
    const std::uint64_t serving = scaling::countedInstructions(program + " all") / served;
    // the first answer, filled with extras, is right too; none of them is left to the next
    EXPECT_EQ(testsupport::readBytes("work.log"), std::to_string(served + 1) + " empty 0\n");
    // the answer packet and the function's fault cleared whole after each request ran 12,000
    // instructions in memset of a serving's 45,200; now 950 of 34,600 (the 2 KB fault still whole)
    EXPECT_LE(clearing, 2500u) << "the instructions memset ran a request";
    EXPECT_LE(serving, 38000u) << "the instructions of a request served";
    std::printf("a small request served: %llu instructions, %llu of them in memset\n", static_cast<unsigned long long>(serving),
                static_cast<unsigned long long>(clearing));
}

} // namespace
