// SPDX-License-Identifier: Apache-2.0
// One reader for every method of a request the generated server reads:
// POST runs an operation, GET and HEAD fetch a document (HEAD without its
// body), any other method is answered 405 with Allow; a GET's body is
// refused, so that no POST is smuggled behind ?wsdl; requests pipelined
// behind a GET are answered in order; a head that can become no HTTP/1.x
// request (an LF without its CR, HTTP/0.9's line) is answered 400 at once,
// another version 505. "At once": the server would hold such a head for ten
// minutes, the driver waits one. The served WSDL names the address the
// request came to. A request's header fields reach the function whole,
// however many and however long. The counters' path is read by the same
// reader, a GET of it refused as any GET. The access log is told each
// request's method, target, operation and status. A head that asks to be
// told to go on is told 100 Continue before its body is sent, unless it is
// refused. A NUL in a head, and a head longer than the bound on a request's
// bytes (431), are refused at once too.

#include "ServedDriver.h"

using namespace gentest;

namespace {

// With one worker, requests are served one at a time, so log_request appends to logged without a
// lock and in the order the requests were read. The log is printed only after tessaro_server_free,
// so it comes after every answer. For each answer, print_answers prints the status, then " allow",
// " wsdl here" or " wsdl", the greeting or " text", and at the end "closed" or "open". It prints
// "--- " when nothing came. The two NUL heads go through ask_bytes with counted lengths (40 and
// 39), since strlen would stop at the NUL.
const char* const ServerHttpDriver = R"(#include "served_api.c"
#include "served_driver.h"

/* greets by name; "headers": the length of the Authorization the function finds, the X-Eighth, how many
 * fields the packet's array holds, and whether it holds the Authorization cut */
static int serve_greet(served_served_t *served, const served_GreetRequest_msg_t *in, served_GreetReply_msg_t *out, served_soap_fault_msg_t *fault)
{
	const char *name = in->Greet.name != NULL ? in->Greet.name : "", *eighth;
	char seen[128];
	size_t length = 0, eighth_length = 0;
	int i, cut = 0;
	(void)fault;
	if(strcmp(name, "headers") == 0){
		served_http_header(served->request, "authorization", &length);
		eighth = served_http_header(served->request, "X-Eighth", &eighth_length);
		for(i = 0; i < served->request->http_headers_count; i++)
			cut |= strcmp(served->request->http_headers[i].name, "Authorization") == 0;
		snprintf(seen, sizeof(seen), "%u %.*s %d%s", (unsigned int)length, (int)eighth_length, eighth != NULL ? eighth : "",
			served->request->http_headers_count, cut ? " cut" : "");
		name = seen;
	}
	out->GreetResponse.greeting = (char *)served_alloc(served->answer, strlen(name) + sizeof("Hello, !"));
	sprintf(out->GreetResponse.greeting, "Hello, %s!", name);
	return 0;
}

/* a POST of Greet for name, extra header lines before its length */
static const char *post_greet(const char *name, const char *extra)
{
	static char request[2048];
	char envelope[512];
	snprintf(envelope, sizeof(envelope), "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
		"<s:Greet xmlns:s=\"urn:kelvane:served\"><s:name>%s</s:name></s:Greet></e:Body></e:Envelope>", name);
	snprintf(request, sizeof(request), "POST /served HTTP/1.1\r\nHost: h\r\nContent-Type: text/xml\r\n%sContent-Length: %u\r\n\r\n%s",
		extra, (unsigned int)strlen(envelope), envelope);
	return request;
}

/* whether text[0..length) holds needle */
static int holds(const char *text, size_t length, const char *needle)
{
	size_t n = strlen(needle), i;
	for(i = 0; i + n <= length; i++)
		if(memcmp(text + i, needle, n) == 0)
			return 1;
	return 0;
}

/* what came on a connection to its close (or a minute): each answer's status in order and what it holds
 * (Allow, the WSDL and whether it names the address asked for, a greeting, other text), then whether the
 * server closed the connection */
static void print_answers(tessaro_socket_t sock)
{
	static char text[262144];
	const char *at = text, *head_end, *next, *hello;
	size_t head, body;
	int closed = read_to_close(sock, text, sizeof(text));

	if(*at == '\0')
		printf("--- ");
	for(; (at = strstr(at, "HTTP/1.1 ")) != NULL && (head_end = strstr(at, "\r\n\r\n")) != NULL; at = head_end + 4){
		next = strstr(head_end + 4, "HTTP/1.1 ");
		head = (size_t)(head_end + 4 - at);
		body = (next != NULL ? (size_t)(next - head_end) : strlen(head_end)) - 4;
		printf("%.3s", at + 9);
		if(holds(at, head, "\r\nAllow: GET, HEAD, POST\r\n"))
			printf(" allow");
		if(holds(head_end, body + 4, "<definitions"))
			printf(holds(head_end, body + 4, "location=\"http://here:1/served\"") ? " wsdl here" : " wsdl");
		else if((hello = strstr(head_end, "Hello, ")) != NULL && (next == NULL || hello < next))
			printf(" %.*s", (int)strcspn(hello, "<"), hello);
		else if(body > 0)
			printf(" text");
		printf(" ");
	}
	printf("%s\n", closed ? "closed" : "open");
}

/* request[0..length) sent whole, NUL bytes and all, and the answers */
static void ask_bytes(const char *request, size_t length)
{
	tessaro_socket_t sock = connect_server();
	send_bytes(sock, request, length);
	print_answers(sock);
	tessaro_socket_close(sock);
}

static void ask(const char *request)
{
	ask_bytes(request, strlen(request));
}

/* a GET head of a field longer than the server's bound, its blank line never sent */
static void ask_long_head(size_t bound)
{
	static const char start[] = "GET /served?wsdl HTTP/1.1\r\nHost: h\r\nX-Long: ";
	char *head = (char *)malloc(bound + sizeof(start));
	if(head == NULL)
		exit(1);
	memcpy(head, start, sizeof(start) - 1);
	memset(head + sizeof(start) - 1, 'a', bound);
	ask_bytes(head, bound + sizeof(start) - 1);
	free(head);
}

/* the access log's lines, told by the one worker and printed once it ended */
static char logged[8192];
static size_t logged_length;

static const char *or_dash(const char *text)
{
	return text[0] != '\0' ? text : "-";
}

static void log_request(void *context, const tessaro_server_access_t *entry)
{
	int length = snprintf(logged + logged_length, sizeof(logged) - logged_length, "%s %s %s %d\n", or_dash(entry->method),
		or_dash(entry->path), or_dash(entry->operation), entry->status);
	(void)context;
	if(length > 0 && (size_t)length < sizeof(logged) - logged_length)
		logged_length += (size_t)length;
}

/* a request whose head asks to be told to go on: the head sent, what the server says first (up to its
 * blank line, a byte at a time: nothing of a later answer is taken), then the body and the answers */
static void ask_to_go_on(const char *request)
{
	tessaro_socket_t sock = connect_server();
	const char *body = strstr(request, "\r\n\r\n") + 4;
	char told[256] = "";
	size_t have = 0;
	tessaro_size_t len;

	send_bytes(sock, request, (size_t)(body - request));
	while(strstr(told, "\r\n\r\n") == NULL && have + 1 < sizeof(told)){
		len = 1;
		if(tessaro_socket_recv(sock, told + have, &len, DRIVER_WAIT) != 0)
			break;
		told[have += len] = '\0';
	}
	printf("told %.3s; ", have > 12 ? told + 9 : "---");
	send_bytes(sock, body, strlen(body));
	print_answers(sock);
	tessaro_socket_close(sock);
}

/* first and second in one send */
static void ask_two(const char *first, const char *second)
{
	static char both[4096];
	snprintf(both, sizeof(both), "%s%s", first, second);
	ask(both);
}

int main(int argc, char **argv)
{
	static served_service_t service;
	tessaro_server_config_t config = {0};
	static char token[301], fields[1024];
	setvbuf(stdout, NULL, _IONBF, 0);
	service.Greet = serve_greet;
	config.wsdl = argc > 1 ? argv[1] : NULL;
	/* a head held until its time is up would be the fault: the driver's read gives up long before */
	config.request_seconds = 600;
	config.workers = 1;
	config.metrics_path = "/metrics";
	config.access_log = log_request;
	config.max_request_bytes = 65536;
	start_served(&config, &service);
	/* the WSDL naming the address asked for; HEAD without the body */
	ask("GET /served?wsdl HTTP/1.1\r\nHost: here:1\r\nConnection: close\r\n\r\n");
	ask("HEAD /served?wsdl HTTP/1.1\r\nHost: here:1\r\nConnection: close\r\n\r\n");
	/* other methods, with a body or without */
	ask("PUT /served HTTP/1.1\r\nHost: h\r\nContent-Length: 2\r\n\r\nab");
	ask("DELETE /served HTTP/1.1\r\nHost: h\r\n\r\n");
	/* versions */
	ask("GET /served?wsdl HTTP/1.9\r\nHost: h\r\n\r\n");
	ask("GET /served?wsdl HTTP/2.0\r\nHost: h\r\n\r\n");
	ask("GET /served?wsdl HTTP/1.0\r\n\r\n");
	/* heads that can become no request, their blank line never sent: HTTP/0.9's line, bare LFs */
	ask("GET /served?wsdl\r\n");
	ask("GET /served?wsdl HTTP/1.1\nHost: h\n");
	ask("GET /served?wsdl HTTP/1.1\r\nHost: h\nX: y\r\n");
	/* a GET whose body is a POST, by its length and by chunks: refused, the POST never answered */
	ask_two("GET /served?wsdl HTTP/1.1\r\nHost: h\r\nContent-Length: 300\r\n\r\n", post_greet("SMUGGLED", "Connection: close\r\n"));
	ask_two("GET /served?wsdl HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", post_greet("SMUGGLED", "Connection: close\r\n"));
	/* a POST pipelined behind a GET in one packet, and a GET behind a HEAD: answered in order */
	ask_two("GET /served?wsdl HTTP/1.1\r\nHost: here:1\r\n\r\n", post_greet("pipelined", "Connection: close\r\n"));
	ask_two("HEAD /served?wsdl HTTP/1.1\r\nHost: here:1\r\n\r\n", "GET /served?wsdl HTTP/1.1\r\nHost: here:1\r\nConnection: close\r\n\r\n");
	/* one empty line before a request is passed over */
	ask_two("\r\n", post_greet("led", "Connection: close\r\n"));
	/* eight fields, one of 307 characters: each reaches the function whole */
	memset(token, 'a', 300);
	snprintf(fields, sizeof(fields), "Authorization: Bearer %s\r\nX-1: 1\r\nX-2: 2\r\nX-3: 3\r\nX-5: 5\r\nX-6: 6\r\nX-Eighth: eight\r\n"
		"Connection: close\r\n", token);
	ask(post_greet("headers", fields));
	/* told to go on before the body; a head refused, or too long, is answered at once and told nothing else */
	ask_to_go_on(post_greet("continued", "Expect: 100-continue\r\nConnection: close\r\n"));
	ask("PUT /served HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n");
	ask("POST /served HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 999999999\r\n\r\n");
	/* the counters; and refused for a head refused whatever its path (it was answered 200 and kept, its
	 * chunk the next request) */
	ask("GET /metrics?x HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
	ask("GET /metrics HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n");
	/* a NUL in a GET head, in a field and in the target: refused at once, never waited on */
	ask_bytes("GET /served?wsdl HTTP/1.1\r\nHost: h\0x\r\n\r\n", 40);
	ask_bytes("GET /ser\0ved?wsdl HTTP/1.1\r\nHost: h\r\n\r\n", 39);
	/* a head past the bound on a request's bytes: 431 at once, not held for its blank line */
	ask_long_head(config.max_request_bytes);
	tessaro_server_free(server);
	printf("%s", logged);
	return 0;
}
)";

// The fixture adds nothing of its own to ServedDriverTest; it only gives this file's test a suite
// name.
class ServerHttpTest : public ServedDriverTest {};

// The driver has a single sequence rather than modes. Its one argument, the served WSDL, becomes
// config.wsdl, so the GETs and HEADs of ?wsdl have a document to answer with. Each ask opens a
// connection of its own, and each prints one line. The answers of a pipelined packet share one
// line: the GET then the POST, and the HEAD then the GET.
TEST_F(ServerHttpTest, EveryMethodIsReadByOneReaderAndAnsweredAsItAsks)
{
    // Where no C program can be built, the test is skipped rather than failed, since every check
    // here is a line the driver prints.
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    // The folder is held to the end of the test body, so both the build below and the run in
    // expectOutputs come before it goes out of scope.
    testsupport::ScopedWorkingFolder folder;
    // ASSERT_TRUE ends the test on a failed build, so expectOutputs never runs a driver that was
    // not built.
    ASSERT_TRUE(buildServedDriver(ServerHttpDriver));
    // "307 eight 5" traces as follows. 307 is "Bearer " (7) plus the 300 a's, found by asking for
    // "authorization" in lower case. "eight" is found by lookup even though X-Eighth is not among
    // the array's five fields. "200 wsdl closed" has no "here" because the HTTP/1.0 request sent
    // no Host. "200 200 wsdl here" shows the HEAD's answer carrying no body. In the log, the
    // HTTP/0.9 line, the LF-only head and the NUL in a target record no method, while the
    // CR-then-bare-LF head and the NUL in a field record GET. Each log line pairs with one answer
    // above, in order.
    expectOutputs({{servedWsdl(),
                    "200 wsdl here closed\n"
                    "200 closed\n"
                    "405 allow text closed\n"
                    "405 allow text closed\n"
                    "505 text closed\n"
                    "505 text closed\n"
                    "200 wsdl closed\n"
                    "400 text closed\n"
                    "400 text closed\n"
                    "400 text closed\n"
                    "400 text closed\n"
                    "400 text closed\n"
                    "200 wsdl here 200 Hello, pipelined! closed\n"
                    "200 200 wsdl here closed\n"
                    "200 Hello, led! closed\n"
                    // Host, Content-Type and three more fill the packet's five, the Authorization left out
                    // rather than cut; every field is found whole
                    "200 Hello, 307 eight 5! closed\n"
                    "told 100; 200 Hello, continued! closed\n"
                    "405 allow text closed\n"
                    "413 text closed\n"
                    "200 text closed\n"
                    "400 text closed\n"
                    // a NUL in a GET head's field, in its target; a head past the bound
                    "400 text closed\n"
                    "400 text closed\n"
                    "431 text closed\n"
                    // the access log
                    "GET /served?wsdl - 200\n"
                    "HEAD /served?wsdl - 200\n"
                    "PUT /served - 405\n"
                    "DELETE /served - 405\n"
                    "GET /served?wsdl - 505\n"
                    "GET /served?wsdl - 505\n"
                    "GET /served?wsdl - 200\n"
                    "- - - 400\n"
                    "- - - 400\n"
                    "GET /served?wsdl - 400\n"
                    "GET /served?wsdl - 400\n"
                    "GET /served?wsdl - 400\n"
                    "GET /served?wsdl - 200\n"
                    "POST /served Greet 200\n"
                    "HEAD /served?wsdl - 200\n"
                    "GET /served?wsdl - 200\n"
                    "POST /served Greet 200\n"
                    "POST /served Greet 200\n"
                    "POST /served Greet 200\n"
                    "PUT /served - 405\n"
                    "POST /served - 413\n"
                    "GET /metrics?x - 200\n"
                    "GET /metrics - 400\n"
                    "GET /served?wsdl - 400\n"
                    "- - - 400\n"
                    "GET /served?wsdl - 431\n"}});
}

} // namespace
