// SPDX-License-Identifier: Apache-2.0
// Calls in flight against the generated server and against peers of the
// test's own that stall: a thousand calls from one thread each get their own
// answer (sums, greetings and faults told apart) over a capped pool of kept
// connections; a deadline or a cancel ends a call in whichever phase it is,
// with the result a blocking call's time-out gives there; a call refused,
// cut or cancelled leaves the others whole; what calls in flight do not do
// is refused before anything goes out. Every step waits for an event or
// counts, none is timed. Natively under the sanitizers, and under Wine.

#include "EncodedService.h"
#include "ServedDriver.h"

using namespace gentest;

namespace {

const char* const Driver = R"(#include "served_api.c"
#include "served_driver.h"
#ifdef _WIN32
typedef int address_length_t;
#define poll_calls(fds, count, wait) WSAPoll((fds), (ULONG)(count), (wait))
#else
#include <arpa/inet.h>
#include <netinet/in.h>
typedef socklen_t address_length_t;
#define poll_calls(fds, count, wait) poll((fds), (nfds_t)(count), (wait))
#endif

#define CALLS 1000
#define PER_ENDPOINT 4

static int serve_add(served_served_t *served, const served_AddRequest_msg_t *in, served_AddReply_msg_t *out, served_soap_fault_msg_t *fault)
{
	if(in->Add.a < 0){
		snprintf(fault->faultcode, sizeof(fault->faultcode), "SOAP-ENV:Client");
		snprintf(fault->faultstring, sizeof(fault->faultstring), "no negative numbers");
		fault->detail_type = SERVED_DETAIL_ADDFAULT;
		fault->detail_msg.AddFault = (served_AddFault_msg_t *)served_alloc(served->answer, sizeof(*fault->detail_msg.AddFault));
		if(fault->detail_msg.AddFault == NULL ||
				(fault->detail_msg.AddFault->AddProblem.reason = (char *)served_alloc(served->answer, 32)) == NULL)
			return -1;
		snprintf(fault->detail_msg.AddFault->AddProblem.reason, 32, "a is %d", in->Add.a);
		return SERVED_FAULT;
	}
	out->AddResponse.sum = in->Add.a + in->Add.b;
	return 0;
}

static int serve_greet(served_served_t *served, const served_GreetRequest_msg_t *in, served_GreetReply_msg_t *out, served_soap_fault_msg_t *fault)
{
	const char *name = in->Greet.name != NULL ? in->Greet.name : "";
	(void)fault;
	out->GreetResponse.greeting = (char *)served_alloc(served->answer, strlen(name) + sizeof("Hello, !"));
	if(out->GreetResponse.greeting == NULL)
		return -1;
	sprintf(out->GreetResponse.greeting, "Hello, %s!", name);
	return 0;
}

static void start_server(void)
{
	static served_service_t service;
	static tessaro_server_config_t config;
	memset(&service, 0, sizeof(service));
	service.Add = serve_add;
	service.Greet = serve_greet;
	start_served(&config, &service);
}

static void client_at(served_client_t *client, const char *address)
{
	served_client_init(client, address);
	served_client_set_proxy(client, "");
}

/* the caller's loop of poll: runs the calls until none is in flight, each one done handed to done */
static void run_calls(served_calls_t *calls, void (*done)(served_call_t *call))
{
	static served_pollfd_t fds[CALLS + 64];
	served_call_t *call;
	int count;

	while(served_calls_in_flight(calls) > 0){
		count = served_calls_fds(calls, fds, (int)(sizeof(fds) / sizeof(fds[0])));
		poll_calls(fds, count, served_calls_poll_timeout(calls));
		served_calls_advance(calls, fds, count);
		while((call = served_calls_done(calls)) != NULL)
			done(call);
	}
	while((call = served_calls_done(calls)) != NULL)
		done(call);
}

/* what each call of the thousand asked, and what came back to it */
typedef struct{
	int kind;	/* 0 Add, 1 Add answered by a fault, 2 Greet, 3 Add to nowhere, 4 cancelled */
	int index;
	served_AddReply_msg_t sum;
	served_GreetReply_msg_t greeting;
	served_soap_fault_msg_t fault;
	served_call_t *call;
}slot_t;

static slot_t slots[CALLS];
static int answered, wrong, faults, refused, cancelled, taken;

static void check_done(served_call_t *call)
{
	slot_t *slot = (slot_t *)served_call_user(call);
	char expected[32];
	int result = served_call_result(call), right;

	taken++;
	if(slot->call != call){
		wrong++;
	}else if(slot->kind == 0){
		right = result == 0 && slot->sum.AddResponse.sum == 4 * slot->index;
		answered += right;
		wrong += !right;
	}else if(slot->kind == 1){
		snprintf(expected, sizeof(expected), "a is %d", -slot->index);
		right = result == SERVED_FAULT && slot->fault.detail_msg.AddFault != NULL &&
			strcmp(slot->fault.detail_msg.AddFault->AddProblem.reason, expected) == 0;
		faults += right;
		wrong += !right;
		served_free_fault(&slot->fault);
	}else if(slot->kind == 2){
		snprintf(expected, sizeof(expected), "Hello, n%d!", slot->index);
		right = result == 0 && slot->greeting.GreetResponse.greeting != NULL && strcmp(slot->greeting.GreetResponse.greeting, expected) == 0;
		answered += right;
		wrong += !right;
		served_free_Greet(&slot->greeting);
	}else if(slot->kind == 3){
		refused += result == SERVED_ERR_CONNECT;
		wrong += result != SERVED_ERR_CONNECT;
	}else{
		cancelled += result == SERVED_ERR_CANCELLED;
		wrong += result != SERVED_ERR_CANCELLED;
	}
	served_call_free(call);
}

/* a port on 127.0.0.1 that nothing listens on: one taken and let go */
static tessaro_port_t dead_port(void)
{
	tessaro_socket_t sock;
	struct sockaddr_in address;
	address_length_t length = sizeof(address);
	tessaro_socket_create_tcp_listen(&sock, 0, 1);
	getsockname(sock, (struct sockaddr *)&address, &length);
	tessaro_socket_close(sock);
	return ntohs(address.sin_port);
}

/* a thousand calls of three kinds to the server from this thread, a few to a dead port and a few
 * cancelled on their way; every answer goes to its own call, and PER_ENDPOINT connections carry them */
static void thousand(void)
{
	served_client_t client, nowhere;
	served_calls_t *calls = served_calls_new(PER_ENDPOINT);
	served_AddRequest_msg_t add;
	served_GreetRequest_msg_t greet;
	tessaro_server_counters_t counters;
	char name[32], dead[64];
	int i, result = 0;

	start_server();
	client_at(&client, endpoint);
	snprintf(dead, sizeof(dead), "http://127.0.0.1:%u/served", (unsigned int)dead_port());
	client_at(&nowhere, dead);
	for(i = 0; i < CALLS && result == 0; i++){
		slot_t *slot = &slots[i];
		slot->index = i;
		slot->kind = i % 100 == 50 ? 3 : i % 100 == 70 ? 4 : i % 10 == 3 ? 1 : i % 3 == 1 ? 2 : 0;
		memset(&add, 0, sizeof(add));
		add.Add.a = slot->kind == 1 ? -i : i;
		add.Add.b = 3 * i;
		if(slot->kind == 2){
			snprintf(name, sizeof(name), "n%d", i);
			memset(&greet, 0, sizeof(greet));
			greet.Greet.name = name;
			result = served_Greet_start(calls, &client, &greet, &slot->greeting, NULL, &slot->call);
		}else{
			result = served_Add_start(calls, slot->kind == 3 ? &nowhere : &client, &add, &slot->sum, &slot->fault, &slot->call);
		}
		if(result == 0)
			served_call_set_user(slot->call, slot);
		if(result == 0 && slot->kind == 4)
			served_call_cancel(slot->call);
	}
	printf("started %d %d in flight\n", i, served_calls_in_flight(calls) > CALLS / 2);
	run_calls(calls, check_done);
	printf("taken %d answered %d faults %d refused %d cancelled %d wrong %d\n", taken, answered, faults, refused, cancelled, wrong);
	/* the calls to the server went on PER_ENDPOINT connections, kept open for the next ones */
	tessaro_server_counters(server, &counters);
	printf("connections %ld\n", counters.connections_open);
	served_calls_free(calls);
	tessaro_server_free(server);
}

/* a peer of the test's own: it listens and accepts only when told, reads nothing and answers what
 * it is given */
static tessaro_socket_t peer_listener;
static char peer_endpoint[64];

static void start_peer(void)
{
	struct sockaddr_in address;
	address_length_t length = sizeof(address);
	tessaro_socket_create_tcp_listen(&peer_listener, 0, 16);
	getsockname(peer_listener, (struct sockaddr *)&address, &length);
	snprintf(peer_endpoint, sizeof(peer_endpoint), "http://127.0.0.1:%u/served", (unsigned int)ntohs(address.sin_port));
}

/* the peer's next connection, waited for no longer than the driver waits (a call that never comes
 * fails the check that follows rather than holding the driver) */
static tessaro_socket_t accept_peer(void)
{
	if(tessaro_socket_wait(peer_listener, 0, DRIVER_WAIT) != 0)
		return INVALID_SOCKET;
	return accept(peer_listener, NULL, NULL);
}

/* advances the calls until the call has left phase (or ended) */
static void advance_past(served_calls_t *calls, served_call_t *call, int phase)
{
	served_pollfd_t fds[8];
	int count;

	while(served_call_phase(call) == phase){
		count = served_calls_fds(calls, fds, 8);
		poll_calls(fds, count, served_calls_poll_timeout(calls));
		served_calls_advance(calls, fds, count);
	}
}

static const char *const phase_names[] = {"-", "queued", "connecting", "sending", "waiting", "reading", "done"};

/* brings a call to the peer into phase: a call queued behind one that holds the one connection, one
 * just started (connecting), one whose request is larger than the peer's unread buffers (sending),
 * one whose request went and the peer says nothing (waiting), one whose answer came in part (reading) */
static served_call_t *call_in(served_calls_t *calls, int phase, char *big, served_GreetReply_msg_t *greeting, served_call_t **blocker)
{
	static served_GreetReply_msg_t held;
	static const char part[] = "HTTP/1.1 200 OK\r\nContent-Length: 400\r\nContent-Type: text/xml\r\n\r\n<SOAP-ENV:Envelope";
	served_client_t client;
	served_GreetRequest_msg_t greet;
	served_call_t *call = NULL;
	tessaro_socket_t accepted;
	tessaro_size_t sent;

	start_peer();
	client_at(&client, peer_endpoint);
	memset(&greet, 0, sizeof(greet));
	greet.Greet.name = "peer";
	*blocker = NULL;
	if(phase == SERVED_CALL_QUEUED)
		served_Greet_start(calls, &client, &greet, &held, NULL, blocker);
	if(phase == SERVED_CALL_SENDING)
		greet.Greet.name = big;
	served_Greet_start(calls, &client, &greet, greeting, NULL, &call);
	if(phase == SERVED_CALL_SENDING)
		advance_past(calls, call, SERVED_CALL_CONNECTING);
	if(phase == SERVED_CALL_WAITING || phase == SERVED_CALL_READING){
		advance_past(calls, call, SERVED_CALL_CONNECTING);
		advance_past(calls, call, SERVED_CALL_SENDING);
	}
	if(phase == SERVED_CALL_READING){
		accepted = accept_peer();
		tessaro_socket_send_all(accepted, part, sizeof(part) - 1, &sent, DRIVER_WAIT);
		advance_past(calls, call, SERVED_CALL_WAITING);
		tessaro_socket_close(accepted);
	}
	return call;
}

/* a deadline and a cancel in every phase: the call ends with the result a blocking call's time-out
 * gives in that phase (or KVPROJ_ERR_CANCELLED), and a call beside it is not disturbed */
static void phases(void)
{
	static const int each[] = {SERVED_CALL_QUEUED, SERVED_CALL_CONNECTING, SERVED_CALL_SENDING, SERVED_CALL_WAITING, SERVED_CALL_READING};
	size_t big_length = 32u << 20;
	char *big = (char *)malloc(big_length + 1);
	served_GreetReply_msg_t greeting, other_greeting;
	served_GreetRequest_msg_t greet;
	served_client_t client;
	served_call_t *call, *blocker, *other;
	int i, cancel;

	memset(big, 'x', big_length);
	big[big_length] = '\0';
	start_server();
	client_at(&client, endpoint);
	memset(&greet, 0, sizeof(greet));
	greet.Greet.name = "beside";
	for(cancel = 0; cancel < 2; cancel++){
		for(i = 0; i < 5; i++){
			served_calls_t *calls = served_calls_new(1);
			served_Greet_start(calls, &client, &greet, &other_greeting, NULL, &other);
			call = call_in(calls, each[i], big, &greeting, &blocker);
			printf("%s %s: ", cancel ? "cancel" : "deadline", phase_names[served_call_phase(call)]);
			if(cancel)
				served_call_cancel(call);
			else
				served_call_set_deadline(call, tessaro_clock_usec());
			served_calls_advance(calls, NULL, 0);
			printf("%d %s; ", served_call_result(call), strstr(served_call_error_detail(call), cancel ? "cancelled while" : "time-out") != NULL ? "told" : served_call_error_detail(call));
			served_call_cancel(blocker);
			served_calls_run(calls);
			printf("beside %d %s\n", served_call_result(other), other_greeting.GreetResponse.greeting != NULL ? other_greeting.GreetResponse.greeting : "-");
			served_free_Greet(&other_greeting);
			served_free_Greet(&greeting);
			served_call_free(call);
			served_call_free(blocker);
			served_call_free(other);
			served_calls_free(calls);
			tessaro_socket_close(peer_listener);
		}
	}
	free(big);
	tessaro_server_free(server);
}

/* the peer's next request on the accepted connection read, and the fault answered with a length */
static void read_request(tessaro_socket_t accepted)
{
	static char request[8192];
	read_answer_text(accepted, request, sizeof(request));
}

static void answer_fault(tessaro_socket_t accepted, const char *fault_text)
{
	static char answer[1024];
	tessaro_size_t sent;
	read_request(accepted);
	snprintf(answer, sizeof(answer), "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/xml\r\nContent-Length: %u\r\n\r\n%s",
		(unsigned int)strlen(fault_text), fault_text);
	tessaro_socket_send_all(accepted, answer, strlen(answer), &sent, DRIVER_WAIT);
}

/* a kept connection that the peer closes once the next call's request came, before any answer: that
 * request goes again on a new connection, as a blocking call's does */
static void again(const char *fault_text)
{
	served_client_t client;
	served_calls_t *calls = served_calls_new(1);
	served_GreetRequest_msg_t greet;
	served_GreetReply_msg_t greeting;
	served_soap_fault_msg_t fault;
	served_call_t *call;
	tessaro_socket_t accepted;
	int round;

	start_peer();
	client_at(&client, peer_endpoint);
	memset(&greet, 0, sizeof(greet));
	greet.Greet.name = "peer";
	for(round = 0; round < 2; round++){
		served_Greet_start(calls, &client, &greet, &greeting, &fault, &call);
		printf("round %d: %s, ", round, phase_names[served_call_phase(call)]);
		if(round == 0){
			advance_past(calls, call, SERVED_CALL_CONNECTING);
			accepted = accept_peer();
		}else{
			read_request(accepted);
			tessaro_socket_close(accepted);
			advance_past(calls, call, SERVED_CALL_WAITING);
			printf("then %s, ", phase_names[served_call_phase(call)]);
			advance_past(calls, call, SERVED_CALL_CONNECTING);
			accepted = accept_peer();
		}
		answer_fault(accepted, fault_text);
		served_calls_run(calls);
		printf("%d %s\n", served_call_result(call), fault.faultstring);
		served_call_free(call);
		served_free_fault(&fault);
	}
	tessaro_socket_close(accepted);
	served_calls_free(calls);
	tessaro_socket_close(peer_listener);
}

/* answers the peer gives whole or cut, and settings calls in flight refuse: each call's result */
static void answers(void)
{
	static char chunked[1024];
	const char *given[] = {
		/* chunked (made below), its second half coming once the first was taken */
		chunked,
		/* ended by the close */
		"HTTP/1.1 503 Busy\r\nConnection: close\r\n\r\nno soap here",
		/* cut before its length */
		"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n<SOAP-ENV:Envelope",
		/* a challenge, which calls in flight do not answer */
		"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\nContent-Length: 0\r\n\r\n",
	};
	served_client_t client;
	served_calls_t *calls;
	served_GreetRequest_msg_t greet;
	served_GreetReply_msg_t greeting;
	served_soap_fault_msg_t fault;
	served_call_t *call;
	tessaro_socket_t accepted;
	tessaro_size_t sent;
	size_t i;

	static const char fault_text[] = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
		"<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>chunked</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
	size_t half;

	/* pieces of 16 and 100 bytes (the second with an extension), the rest, and a trailer */
	snprintf(chunked, sizeof(chunked), "HTTP/1.1 500 Internal Server Error\r\nTransfer-Encoding: chunked\r\nContent-Type: text/xml\r\n\r\n"
		"10\r\n%.16s\r\n64;piece=2\r\n%.100s\r\n%x\r\n%s\r\n0\r\nX-Trailer: 1\r\n\r\n", fault_text, fault_text + 16,
		(unsigned int)(sizeof(fault_text) - 117), fault_text + 116);
	memset(&greet, 0, sizeof(greet));
	greet.Greet.name = "peer";
	for(i = 0; i < sizeof(given) / sizeof(given[0]); i++){
		start_peer();
		client_at(&client, peer_endpoint);
		calls = served_calls_new(1);
		served_Greet_start(calls, &client, &greet, &greeting, &fault, &call);
		advance_past(calls, call, SERVED_CALL_CONNECTING);
		advance_past(calls, call, SERVED_CALL_SENDING);
		accepted = accept_peer();
		/* the request read whole: a close with bytes unread would reset the connection */
		read_request(accepted);
		half = i == 0 ? strlen(given[i]) / 2 : strlen(given[i]);
		tessaro_socket_send_all(accepted, given[i], half, &sent, DRIVER_WAIT);
		if(i == 0){
			advance_past(calls, call, SERVED_CALL_WAITING);
			tessaro_socket_send_all(accepted, given[i] + half, strlen(given[i]) - half, &sent, DRIVER_WAIT);
		}else{
			tessaro_socket_close(accepted);
		}
		served_calls_run(calls);
		printf("answer %d: %d %d %s\n", (int)i, served_call_result(call), served_call_http_status(call), fault.faultstring);
		served_call_free(call);
		served_free_Greet(&greeting);
		served_free_fault(&fault);
		served_calls_free(calls);
		if(i == 0)
			tessaro_socket_close(accepted);
		tessaro_socket_close(peer_listener);
	}
	again(fault_text);
	/* what calls in flight do not do is refused at once, nothing sent */
	calls = served_calls_new(0);
	served_client_init(&client, "https://127.0.0.1:1/served");
	served_Greet_start(calls, &client, &greet, &greeting, NULL, &call);
	printf("https: %d %d\n", served_call_phase(call), served_call_result(call));
	served_call_free(call);
	served_client_init(&client, "http://127.0.0.1:1/served");
	served_client_set_proxy(&client, "http://127.0.0.1:2");
	served_Greet_start(calls, &client, &greet, &greeting, NULL, &call);
	printf("proxy: %d %d\n", served_call_phase(call), served_call_result(call));
	served_call_free(call);
	printf("no out: %d\n", served_Greet_start(calls, &client, &greet, NULL, NULL, &call));
	served_calls_free(calls);
}

int main(int argc, char **argv)
{
	const char *mode = argc > 1 ? argv[1] : "";
	setvbuf(stdout, NULL, _IONBF, 0);
	if(strcmp(mode, "thousand") == 0)
		thousand();
	else if(strcmp(mode, "phases") == 0)
		phases();
	else if(strcmp(mode, "answers") == 0)
		answers();
	return 0;
}
)";

class CallsInFlightTest : public ServedDriverTest {};

// An operation's form in flight is left out where one of its functions would take another operation's
// name or one the generated code holds; the rest of the library still builds.
TEST_F(CallsInFlightTest, AFormThatWouldTakeAnotherNameIsLeftOut)
{
    const std::vector<std::string> operations = {"Get", "Get_start", "Put", "Peek", "Peek_answered", "server"};
    std::string messages;
    for (const std::string& name : operations)
        messages += "<message name=\"" + name + "In\"><part name=\"x\" type=\"xsd:int\"/></message>";
    view(encodedOneWayService(operations, "", messages));
    const auto [header, source] = std::pair{emitLibrary("t")[0].second, emitLibrary("t")[1].second};
    const struct {
        const char* start;
        bool declared;
    } cases[] = {{"t_Get_start(t_calls_t", false},      {"t_Get_start_start(t_calls_t", true}, {"t_Put_start(t_calls_t", true},
                 {"t_Peek_start(t_calls_t", false},     {"t_Peek_answered_start(t_calls_t", true},
                 {"t_server_start(t_calls_t", false}};
    for (const auto& c : cases)
        EXPECT_EQ(header.find(c.start) != std::string::npos, c.declared) << c.start;
    if (!canCompileC())
        GTEST_SKIP() << "no C compiler";
    const CompileResult compiled = compileC(source, {{"t_api.h", header}}, false, "-I/usr/include/libxml2");
    EXPECT_EQ(compiled.status, 0) << compiled.output;
}

TEST_F(CallsInFlightTest, ManyCallsFromOneThreadEachGetTheirAnswer)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    testsupport::ScopedWorkingFolder folder;
    ASSERT_TRUE(buildServedDriver(Driver));
    // 1000 calls: 10 to a dead port, 10 cancelled, 100 faults, the rest Add and Greet answered
    expectOutputs({{"thousand", "started 1000 1 in flight\n"
                                "taken 1000 answered 880 faults 100 refused 10 cancelled 10 wrong 0\n"
                                "connections 4\n"},
                   // deadlines end a call with the time-out's result of its phase, cancels with their own;
                   // the call beside it, on its own connection, is answered
                   {"phases", "deadline queued: -2 told; beside 0 Hello, beside!\n"
                              "deadline connecting: -2 told; beside 0 Hello, beside!\n"
                              "deadline sending: -3 told; beside 0 Hello, beside!\n"
                              "deadline waiting: -4 told; beside 0 Hello, beside!\n"
                              "deadline reading: -4 told; beside 0 Hello, beside!\n"
                              "cancel queued: -50 told; beside 0 Hello, beside!\n"
                              "cancel connecting: -50 told; beside 0 Hello, beside!\n"
                              "cancel sending: -50 told; beside 0 Hello, beside!\n"
                              "cancel waiting: -50 told; beside 0 Hello, beside!\n"
                              "cancel reading: -50 told; beside 0 Hello, beside!\n"},
                   // a chunked fault; an answer ended by the close is an HTTP error; a cut one cannot be
                   // read; a challenge is not answered; https and a proxy are refused before they start
                   {"answers", "answer 0: 1 0 chunked\n"
                               "answer 1: -5 503 \n"
                               "answer 2: -4 0 \n"
                               "answer 3: -10 401 \n"
                               // the second call goes on the kept connection, and again on a new one
                               // once the peer closed that one without an answer
                               "round 0: connecting, 1 chunked\n"
                               "round 1: waiting, then connecting, 1 chunked\n"
                               "https: 6 -51\n"
                               "proxy: 6 -51\n"
                               "no out: -7\n"}},
                  " " + servedWsdl());
}

} // namespace
