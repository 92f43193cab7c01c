// SPDX-License-Identifier: Apache-2.0
// A blocking call encodes its request before it takes a connection, so that
// no connection idles while the client works: a server that closes idle
// connections still gets the request. And each way a call's connection can
// end is told as the step it ended in: connecting, sending the request or
// reading the answer.

#include "GeneratorTestSupport.h"
#include "LoopbackServer.h"

#include <sstream>

using namespace gentest;

namespace {

// The server closes a connection on which no request has begun as soon as
// its idle limit passes. Each call's encoding (seen through the sanitizer's
// hooks, at its first allocation as large as the encoding makes) outlasts
// that limit, which the hook has the server reach before the client goes
// on; the first call's outlasts the call's time-out too. The first call goes
// on a new connection, the second on the one the first left open.
const std::string IdleDriver = std::string("#include \"calc_api.c\"\n") + OneRequestServer + R"(
#include <poll.h>
#include <time.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#define WATCHES_ENCODING 1
int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void *, size_t), void (*on_free)(const volatile void *));
#endif

#define NAME_LENGTH 1000000
#define TIME_OUT 5
#define GREETING "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>" \
	"<GreetResponse xmlns=\"urn:kelvane:calculator\"><greeting>hi</greeting></GreetResponse></e:Body></e:Envelope>"

static calc_client_t client;
static pthread_t client_thread;
static int idle_limit[2], idle_closed[2], watching, encoding, idled, slow;

static void on_malloc(const volatile void *ptr, size_t size)
{
	struct timespec past_time_out = {TIME_OUT, 200000000};
	char done;

	(void)ptr;
	if(!watching || encoding || size < NAME_LENGTH / 4 || !pthread_equal(pthread_self(), client_thread))
		return;
	encoding = 1;
	if(slow)
		nanosleep(&past_time_out, NULL);
	if(client.connected){
		idled = 1;
		if(write(idle_limit[1], "i", 1) != 1 || read(idle_closed[0], &done, 1) != 1)
			abort();
	}
}

static void on_free(const volatile void *ptr)
{
	(void)ptr;
}

/* the greeting, on a connection the server keeps open (no Connection: close) */
static void greet(tessaro_socket_t socket)
{
	char answer[512];
	tessaro_size_t sent;
	int length = snprintf(answer, sizeof(answer), "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: %d\r\n\r\n%s",
		(int)strlen(GREETING), GREETING);

	tessaro_socket_send_all(socket, answer, (tessaro_size_t)length, &sent, 30 * TESSARO_USEC_PER_SEC);
}

/* each request answered on its connection, kept open, until the idle limit closes it unread */
static void *serve(void *arg)
{
	calc_proto_trans_t trans;
	calc_proto_packet_t *pk = (calc_proto_packet_t *)calloc(1, sizeof(*pk));
	struct pollfd ready[2];
	int idle;

	(void)arg;
	memset(&trans, 0, sizeof(trans));
	while((trans.socket = accept(listener, NULL, NULL)) != INVALID_SOCKET){
		for(idle = 0; !idle; ){
			ready[0].fd = trans.socket;
			ready[1].fd = idle_limit[0];
			ready[0].events = ready[1].events = POLLIN;
			if(poll(ready, 2, -1) < 0)
				break;
			idle = (ready[1].revents & POLLIN) != 0;
			if(!idle && calc_proto_readpacket(&trans, pk, 30) != 0)
				break;
			calc_free_proto_packet(pk);
			memset(pk, 0, sizeof(*pk));
			/* said before the answer goes, so before the call's own line */
			if(!idle){
				printf("served\n");
				greet(trans.socket);
			}
		}
		tessaro_socket_close(trans.socket);
		if(idle && (read(idle_limit[0], pk, 1) != 1 || write(idle_closed[1], "c", 1) != 1))
			abort();
	}
	free(pk);
	return NULL;
}

int main(void)
{
	calc_GreetRequest_msg_t in;
	calc_GreetReply_msg_t out;
	char endpoint[64];
	int call, result;

#ifndef WATCHES_ENCODING
	printf("unwatched\n");
	return 0;
#endif
	network_start();
	if(pipe(idle_limit) != 0 || pipe(idle_closed) != 0 || server_start("/calc", endpoint) != 0 || calc_client_init(&client, endpoint) != 0)
		return 2;
	memset(&in, 0, sizeof(in));
	in.Greet.name = (char *)malloc(NAME_LENGTH + 1);
	memset(in.Greet.name, 'n', NAME_LENGTH);
	in.Greet.name[NAME_LENGTH] = '\0';
	client_thread = pthread_self();
#ifdef WATCHES_ENCODING
	__sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
#endif
	client.timeout = TIME_OUT;
	for(call = 0; call < 2; call++){
		encoding = idled = 0;
		slow = call == 0;
		watching = 1;
		result = calc_Greet(&client, &in, &out, NULL);
		watching = 0;
		printf("%d %s|%s|the idle limit passed while it was encoded: %d\n", result, out.GreetResponse.greeting != NULL ?
			out.GreetResponse.greeting : "-", calc_client_error_detail(&client), idled);
		fflush(stdout);
		calc_free_Greet(&out);
	}
	calc_client_close(&client);
	shutdown(listener, SHUT_RDWR);
	server_finish();
	free(in.Greet.name);
	xmlCleanupParser();
	return 0;
}
)";

// Each way the call's connection ends; the table below says what each is told as.
const std::string EndingDriver = std::string("#include \"calc_api.c\"\n") + OneRequestServer + R"(
#define NAME_LENGTH 16000000
#define PARTIAL "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 400\r\n\r\n<e:Envelope"

enum{ REFUSED, RESET_SENDING, RESET_ANSWERING, CLOSED_ANSWERING };
static const struct{ const char *name; int way; size_t length; }rows[] = {
	{"a refused connection", REFUSED, 3},
	{"a reset while the request goes", RESET_SENDING, NAME_LENGTH},
	{"a reset before the answer's first byte", RESET_ANSWERING, 3},
	{"a close in the middle of the answer", CLOSED_ANSWERING, 3},
};
static size_t current;

/* the connection ended by a reset, not a close */
static void reset(tessaro_socket_t socket)
{
	struct linger at_once = {1, 0};

	setsockopt(socket, SOL_SOCKET, SO_LINGER, (const char *)&at_once, sizeof(at_once));
	tessaro_socket_close(socket);
}

static void *serve(void *arg)
{
	calc_proto_trans_t trans;
	calc_proto_packet_t *pk = (calc_proto_packet_t *)calloc(1, sizeof(*pk));
	tessaro_size_t sent, got = 1;
	char first;

	(void)arg;
	memset(&trans, 0, sizeof(trans));
	trans.socket = accept(listener, NULL, NULL);
	if(rows[current].way == RESET_SENDING){
		/* some of the request came, most of it is still to go */
		tessaro_socket_recv(trans.socket, &first, &got, 30 * TESSARO_USEC_PER_SEC);
		reset(trans.socket);
	}else if(calc_proto_readpacket(&trans, pk, 30) == 0 && rows[current].way == RESET_ANSWERING){
		reset(trans.socket);
	}else{
		tessaro_socket_send_all(trans.socket, PARTIAL, strlen(PARTIAL), &sent, 30 * TESSARO_USEC_PER_SEC);
		tessaro_socket_close(trans.socket);
	}
	calc_free_proto_packet(pk);
	free(pk);
	return NULL;
}

int main(void)
{
	calc_client_t client;
	calc_GreetRequest_msg_t in;
	calc_GreetReply_msg_t out;
	struct sockaddr_in address;
	socklen_t size = sizeof(address);
	tessaro_socket_t unheard;
	char endpoint[64];
	int small = 1 << 16, result;

	network_start();
	/* a port taken but listened on by nobody refuses every connection */
	unheard = socket(AF_INET, SOCK_STREAM, 0);
	memset(&address, 0, sizeof(address));
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if(bind(unheard, (struct sockaddr *)&address, sizeof(address)) != 0 || getsockname(unheard, (struct sockaddr *)&address, &size) != 0)
		return 2;
	in.Greet.name = (char *)malloc(NAME_LENGTH + 1);
	for(current = 0; current < sizeof(rows) / sizeof(rows[0]); current++){
		memset(in.Greet.name, 'n', rows[current].length);
		in.Greet.name[rows[current].length] = '\0';
		if(rows[current].way == REFUSED)
			sprintf(endpoint, "http://127.0.0.1:%u/calc", (unsigned)ntohs(address.sin_port));
		else if(server_start("/calc", endpoint) != 0)
			return 3;
		/* a small window, so that the request cannot go whole before the server's reset */
		if(rows[current].way != REFUSED)
			setsockopt(listener, SOL_SOCKET, SO_RCVBUF, (const char *)&small, sizeof(small));
		if(calc_client_init(&client, endpoint) != 0)
			return 4;
		result = calc_Greet(&client, &in, &out, NULL);
		if(rows[current].way != REFUSED)
			server_finish();
		printf("%s|%d|%d|%s\n", rows[current].name, atoi(strrchr(endpoint, ':') + 1), result, calc_client_error_detail(&client));
		calc_free_Greet(&out);
		calc_client_close(&client);
	}
	tessaro_socket_close(unheard);
	free(in.Greet.name);
	xmlCleanupParser();
	return 0;
}
)";

class RequestBeforeConnectionTest : public GeneratorTest {
protected:
    RunResult run(const std::string& driver)
    {
        viewLocation(KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl");
        const std::string header = emitHeader("calc", programPlatform());
        CTextBuffer source;
        writeSourceFile(*context_, source);
        return buildAndRunC(driver, {{"calc_api.h", header}, {"calc_api.c", source.text()}}, true);
    }
};

TEST_F(RequestBeforeConnectionTest, AServerThatClosesIdleConnectionsGetsTheRequest)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
#ifdef _WIN32
    GTEST_SKIP() << "no sanitizer hooks to hold the client while it encodes";
#endif
    const RunResult result = run(IdleDriver);
    ASSERT_EQ(result.status, 0) << result.messages << result.output;
    if (result.output == "unwatched\n")
        GTEST_SKIP() << "no sanitizer hooks to hold the client while it encodes";
    // The second call's kept connection was closed while it was encoded: it
    // went on a new one, with no send on the closed one to fail first.
    EXPECT_EQ(result.output, "served\n"
                             "0 hi||the idle limit passed while it was encoded: 0\n"
                             "served\n"
                             "0 hi||the idle limit passed while it was encoded: 1\n")
        << result.messages;
}

struct EndingRow {
    const char* name;
    int code;
    const char* detail; // how the detail begins, the port as P
    // what it may begin with instead under Windows, or nullptr: Wine's sockets take a reset that comes
    // while the client waits for the answer as the connection's end, so only the step can be told there
    const char* windowsDetail;
};

const EndingRow EndingRows[] = {
    {"a refused connection", -2, "connecting to 127.0.0.1:P: connection refused", nullptr},
    {"a reset while the request goes", -3, "sending the request to 127.0.0.1:P: connection reset by the peer", nullptr},
    {"a reset before the answer's first byte", -4, "reading the answer from 127.0.0.1:P: connection reset by the peer",
     "reading the answer from 127.0.0.1:P: the server closed the connection, 0 bytes"},
    {"a close in the middle of the answer", -4, "reading the answer from 127.0.0.1:P: the server closed the connection, ",
     nullptr},
};

// Whether detail begins with what the row expects on this platform.
bool toldAsExpected(const std::string& detail, const EndingRow& row)
{
    const auto beginsWith = [&detail](const char* expected) { return detail.rfind(expected, 0) == 0; };
#ifdef _WIN32
    if (row.windowsDetail != nullptr && beginsWith(row.windowsDetail))
        return true;
#endif
    return beginsWith(row.detail);
}

TEST_F(RequestBeforeConnectionTest, EachEndingIsToldAsTheStepItCameIn)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    const RunResult result = run(EndingDriver);
    ASSERT_EQ(result.status, 0) << result.messages << result.output;
    std::istringstream lines(result.output);
    for (const EndingRow& row : EndingRows) {
        std::string line, name, port, code, detail;
        ASSERT_TRUE(std::getline(lines, line)) << row.name << "\n" << result.output;
        std::istringstream fields(line);
        std::getline(fields, name, '|');
        std::getline(fields, port, '|');
        std::getline(fields, code, '|');
        std::getline(fields, detail);
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(code, std::to_string(row.code)) << line;
        const std::string number = ":" + port;
        if (const auto at = detail.find(number); at != std::string::npos)
            detail.replace(at, number.size(), ":P");
        EXPECT_TRUE(toldAsExpected(detail, row)) << "expected it to begin \"" << row.detail << "\"\n" << line;
    }
}

} // namespace
