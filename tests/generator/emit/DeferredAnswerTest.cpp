// SPDX-License-Identifier: Apache-2.0
// Deferred answers: the generated server's Greet calls a slow back end (another generated server, whose
// Add waits at a gate the driver opens) through calls in flight and defers its answer, so that its one
// worker answers other clients meanwhile; the answer goes on the same connection, in order with requests
// pipelined behind it, once the call is done, or as a fault once it failed or the request's time passed;
// a client that closes or resets its connection, and a stop, end the deferral cleanly. Every step waits
// for an event or a count, none is timed. Natively under the sanitizers, and under Wine.

#include "ServedDriver.h"

using namespace gentest;

namespace {

const char* const DeferredAnswerDriver = R"(#include "served_api.c"
#include "served_driver.h"

/* the back end's Add waits at the gate until the driver opens it */
static long gate_open, back_entered, back_left;
/* the front's deferred Greets finished, and those of them finished with no answer to go */
static long finished, finished_gone;
static char back_endpoint[64];

static long load(long *value)
{
	return __atomic_load_n(value, __ATOMIC_SEQ_CST);
}

static void bump(long *value)
{
	__atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

/* waits until *value reaches least, or the driver's bound passes (the check that follows then fails) */
static void wait_for(long *value, long least)
{
	tessaro_usec_t until = tessaro_clock_usec() + DRIVER_WAIT;
	while(load(value) < least && tessaro_clock_usec() < until)
		pause_a_little();
}

static int back_add(served_served_t *served, const served_AddRequest_msg_t *in, served_AddReply_msg_t *out, served_soap_fault_msg_t *fault)
{
	(void)served;
	(void)fault;
	bump(&back_entered);
	while(!load(&gate_open))
		pause_a_little();
	out->AddResponse.sum = in->Add.a + in->Add.b;
	bump(&back_left);
	return 0;
}

static int front_add(served_served_t *served, const served_AddRequest_msg_t *in, served_AddReply_msg_t *out, served_soap_fault_msg_t *fault)
{
	(void)served;
	(void)fault;
	out->AddResponse.sum = in->Add.a + in->Add.b;
	return 0;
}

/* what a deferred Greet keeps until its call to the back end is done */
typedef struct{
	served_client_t client;
	served_AddRequest_msg_t add;
	served_AddReply_msg_t sum;
	served_call_t *call;
	const served_GreetRequest_msg_t *in;
	served_GreetReply_msg_t *out;
	served_soap_fault_msg_t *fault;
}greet_state_t;

static int finish_greet(served_served_t *served, void *set, void *held)
{
	greet_state_t *state = (greet_state_t *)held;
	int result = served_call_result(state->call);
	const char *name = state->in->Greet.name != NULL ? state->in->Greet.name : "";
	(void)set;
	if(served->gone){
		bump(&finished_gone);
	}else if(result == 0){
		state->out->GreetResponse.greeting = (char *)served_alloc(served->answer, strlen(name) + 32);
		if(state->out->GreetResponse.greeting != NULL)
			sprintf(state->out->GreetResponse.greeting, "Hello, %s: %d", name, state->sum.AddResponse.sum);
	}else{
		snprintf(state->fault->faultcode, sizeof(state->fault->faultcode), "SOAP-ENV:Server");
		snprintf(state->fault->faultstring, sizeof(state->fault->faultstring), "the back end failed: %d", result);
	}
	served_free_Add(&state->sum);
	free(state);
	bump(&finished);
	return served->gone || result == 0 ? 0 : SERVED_FAULT;
}

/* Greet asks the back end to add its name's length and 100, and answers once it has */
static int front_greet(served_served_t *served, const served_GreetRequest_msg_t *in, served_GreetReply_msg_t *out, served_soap_fault_msg_t *fault)
{
	greet_state_t *state = (greet_state_t *)calloc(1, sizeof(*state));
	served_calls_t *calls = served_calls_new(0);

	if(state == NULL || calls == NULL){
		free(state);
		served_calls_free(calls);
		return -1;
	}
	state->in = in;
	state->out = out;
	state->fault = fault;
	served_client_init(&state->client, back_endpoint);
	served_client_set_proxy(&state->client, "");
	state->add.Add.a = in->Greet.name != NULL ? (int)strlen(in->Greet.name) : 0;
	state->add.Add.b = 100;
	if(served_Add_start(calls, &state->client, &state->add, &state->sum, NULL, &state->call) != 0 ||
			served_served_defer(served, served_calls_waits(), calls, finish_greet, state) != SERVED_DEFERRED){
		served_calls_free(calls);
		free(state);
		return -1;
	}
	return SERVED_DEFERRED;
}

static tessaro_server_t *back;

/* the back end, then the front with one worker (request_seconds and stop_seconds as given, 0: the defaults) */
static void start_both(int request_seconds, int stop_seconds)
{
	static served_service_t back_service, front_service;
	static tessaro_server_config_t back_config, front_config;

	__atomic_store_n(&gate_open, 0, __ATOMIC_SEQ_CST);
	memset(&back_service, 0, sizeof(back_service));
	back_service.Add = back_add;
	memset(&back_config, 0, sizeof(back_config));
	back_config.workers = 2;
	start_served(&back_config, &back_service);
	back = server;
	snprintf(back_endpoint, sizeof(back_endpoint), "%s", endpoint);
	memset(&front_service, 0, sizeof(front_service));
	front_service.Add = front_add;
	front_service.Greet = front_greet;
	memset(&front_config, 0, sizeof(front_config));
	front_config.workers = 1;
	front_config.request_seconds = request_seconds;
	front_config.stop_seconds = stop_seconds;
	start_served(&front_config, &front_service);
}

/* the gate opened, the back end's Adds let through, and both servers freed */
static void free_both(void)
{
	__atomic_store_n(&gate_open, 1, __ATOMIC_SEQ_CST);
	wait_for(&back_left, load(&back_entered));
	tessaro_server_free(server);
	tessaro_server_free(back);
}

/* a request of body, pipelined: appended to request (size bytes) */
static void add_request(char *request, size_t size, const char *body)
{
	char envelope[1024];
	size_t at = strlen(request);
	snprintf(envelope, sizeof(envelope), "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
		"<e:Body>%s</e:Body></e:Envelope>", body);
	snprintf(request + at, size - at, "POST /served HTTP/1.1\r\nHost: here\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: %u\r\n\r\n%s",
		(unsigned int)strlen(envelope), envelope);
}

#define GREET(name) "<s:Greet xmlns:s=\"urn:kelvane:served\"><s:name>" name "</s:name></s:Greet>"
#define ADD(a, b) "<s:Add xmlns:s=\"urn:kelvane:served\"><s:a>" a "</s:a><s:b>" b "</s:b></s:Add>"

static tessaro_socket_t send_requests(const char *first, const char *second, const char *third)
{
	static char request[8192];
	tessaro_socket_t sock = connect_server();
	request[0] = '\0';
	add_request(request, sizeof(request), first);
	if(second != NULL)
		add_request(request, sizeof(request), second);
	if(third != NULL)
		add_request(request, sizeof(request), third);
	send_bytes(sock, request, strlen(request));
	return sock;
}

/* the value of the first element named name in text[0..end), or "-" */
static const char *value_in(const char *text, const char *end, const char *name, char *value, size_t size)
{
	char tag[32];
	const char *at;
	snprintf(tag, sizeof(tag), ":%s>", name);
	if((at = strstr(text, tag)) == NULL || at >= end)
		return "-";
	at += strlen(tag);
	snprintf(value, size, "%.*s", (int)strcspn(at, "<"), at);
	return value;
}

/* reads count answers whole from sock and prints what each says: its greeting, sum or faultstring, and
 * "close" when it closes the connection; "none" for an answer that did not come */
static void print_answers(tessaro_socket_t sock, int count)
{
	static char text[65536];
	tessaro_size_t have = 0, len;
	const char *at = text, *head, *field;
	char value[160];
	int i;

	for(i = 0; i < count; i++){
		for(;;){
			text[have] = '\0';
			if((head = strstr(at, "\r\n\r\n")) != NULL && (field = strstr(at, "Content-Length:")) != NULL && field < head &&
					have >= (tessaro_size_t)(head + 4 - text) + (tessaro_size_t)strtol(field + 15, NULL, 10))
				break;
			len = sizeof(text) - 1 - have;
			if(len == 0 || tessaro_socket_recv(sock, text + have, &len, DRIVER_WAIT) != 0){
				printf("%snone", i > 0 ? ", " : "");
				return;
			}
			have += len;
		}
		head += 4 + strtol(field + 15, NULL, 10);
		if(strcmp(value_in(at, head, "greeting", value, sizeof(value)), "-") == 0 && strcmp(value_in(at, head, "sum", value, sizeof(value)), "-") == 0)
			snprintf(value, sizeof(value), "%s", strstr(at, "<faultstring>") != NULL && strstr(at, "<faultstring>") < head ?
				strstr(at, "<faultstring>") + 13 : "-");
		value[strcspn(value, "<")] = '\0';
		printf("%s%s%s", i > 0 ? ", " : "", value, strstr(at, "\r\nConnection: close\r\n") != NULL && strstr(at, "\r\nConnection: close\r\n") < head ? " close" : "");
		at = head;
	}
}

/* a Greet waits for the back end while the front's one worker answers another client, then is answered */
static void meanwhile(void)
{
	tessaro_socket_t waiting, other;

	start_both(0, 0);
	waiting = send_requests(GREET("ann"), NULL, NULL);
	wait_for(&back_entered, 1);
	other = send_requests(ADD("2", "3"), NULL, NULL);
	printf("other client: ");
	print_answers(other, 1);
	__atomic_store_n(&gate_open, 1, __ATOMIC_SEQ_CST);
	printf("; deferred: ");
	print_answers(waiting, 1);
	printf("; finished %ld\n", load(&finished));
	tessaro_socket_close(other);
	tessaro_socket_close(waiting);
	free_both();
}

/* requests pipelined behind a deferred one are answered after it, in order */
static void pipelined(void)
{
	tessaro_socket_t sock;

	start_both(0, 0);
	sock = send_requests(GREET("eve"), ADD("2", "3"), ADD("4", "5"));
	wait_for(&back_entered, 1);
	__atomic_store_n(&gate_open, 1, __ATOMIC_SEQ_CST);
	printf("pipelined: ");
	print_answers(sock, 3);
	printf("\n");
	tessaro_socket_close(sock);
	free_both();
}

/* the client closes (FIN) or resets its connection while the answer is deferred: a reset ends the
 * deferral at once, its call cancelled; after a close the answer still goes, to no one. The worker
 * goes on serving */
static void closed(void)
{
	static const char *const ways[] = {"close", "reset"};
	struct linger abrupt;
	tessaro_socket_t sock, other;
	int way;

	start_both(0, 0);
	for(way = 0; way < 2; way++){
		long entered = load(&back_entered), done = load(&finished), gone = load(&finished_gone);
		__atomic_store_n(&gate_open, 0, __ATOMIC_SEQ_CST);
		sock = send_requests(GREET("cy"), NULL, NULL);
		wait_for(&back_entered, entered + 1);
		if(way == 1){
			abrupt.l_onoff = 1;
			abrupt.l_linger = 0;
			setsockopt(sock, SOL_SOCKET, SO_LINGER, (const char *)&abrupt, sizeof(abrupt));
		}
		tessaro_socket_close(sock);
		if(way == 1)
			wait_for(&finished_gone, gone + 1);
		__atomic_store_n(&gate_open, 1, __ATOMIC_SEQ_CST);
		wait_for(&finished, done + 1);
		wait_for(&back_left, entered + 1);
		other = send_requests(ADD("2", "3"), NULL, NULL);
		printf("%s: finished %ld gone %ld, then ", ways[way], load(&finished) - done, load(&finished_gone) - gone);
		print_answers(other, 1);
		printf("\n");
		tessaro_socket_close(other);
	}
	free_both();
}

/* a stop while an answer is deferred on a kept connection: answered (closing the connection) when its
 * call ends within stop_seconds, else its connection closed unanswered at their bound and the deferral
 * ended */
static void stop(void)
{
	static char request[2048];
	tessaro_socket_t sock;
	int cut, result;

	for(cut = 0; cut < 2; cut++){
		start_both(0, cut ? 1 : 60);
		sock = send_requests(ADD("1", "1"), NULL, NULL);
		printf("kept: ");
		print_answers(sock, 1);
		request[0] = '\0';
		add_request(request, sizeof(request), GREET("dee"));
		send_bytes(sock, request, strlen(request));
		wait_for(&back_entered, 1);
		tessaro_server_stop(server);
		if(!cut)
			__atomic_store_n(&gate_open, 1, __ATOMIC_SEQ_CST);
		result = tessaro_server_wait(server);
		printf("; %s: wait %d, ", cut ? "cut" : "answered", result);
		print_answers(sock, 1);
		printf("; gone %ld\n", load(&finished_gone));
		tessaro_socket_close(sock);
		free_both();
		__atomic_store_n(&back_entered, 0, __ATOMIC_SEQ_CST);
		__atomic_store_n(&back_left, 0, __ATOMIC_SEQ_CST);
		__atomic_store_n(&finished_gone, 0, __ATOMIC_SEQ_CST);
	}
}

/* the call fails (its back end refuses it), or the request's time passes before it ends (it is
 * cancelled): the deferred answer is finish's fault */
static void failing(void)
{
	tessaro_socket_t sock;
	int row;

	for(row = 0; row < 2; row++){
		start_both(row == 1 ? 1 : 0, 0);
		if(row == 0)
			snprintf(back_endpoint, sizeof(back_endpoint), "http://127.0.0.1:%u/served", (unsigned int)dead_port());
		sock = send_requests(GREET("fay"), NULL, NULL);
		printf("%s: ", row == 0 ? "refused" : "late");
		print_answers(sock, 1);
		printf("\n");
		tessaro_socket_close(sock);
		free_both();
	}
}

int main(int argc, char **argv)
{
	const char *mode = argc > 1 ? argv[1] : "";
	setvbuf(stdout, NULL, _IONBF, 0);
	if(strcmp(mode, "meanwhile") == 0)
		meanwhile();
	else if(strcmp(mode, "pipelined") == 0)
		pipelined();
	else if(strcmp(mode, "closed") == 0)
		closed();
	else if(strcmp(mode, "stop") == 0)
		stop();
	else if(strcmp(mode, "failing") == 0)
		failing();
	return 0;
}
)";

class DeferredAnswerTest : public ServedDriverTest {};

TEST_F(DeferredAnswerTest, AnOperationWaitingOnCallsHoldsNoWorker)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    testsupport::ScopedWorkingFolder folder;
    ASSERT_TRUE(buildServedDriver(DeferredAnswerDriver));
    expectOutputs({// the one worker answers the other client while the Greet waits on the back end
                   {"meanwhile", "other client: 5; deferred: Hello, ann: 103; finished 1\n"},
                   // the Adds behind the Greet wait for its answer
                   {"pipelined", "pipelined: Hello, eve: 103, 5, 9\n"},
                   {"closed", "close: finished 1 gone 0, then 5\n"
                              "reset: finished 1 gone 1, then 5\n"},
                   {"stop", "kept: 2; answered: wait 0, Hello, dee: 103 close; gone 0\n"
                            "kept: 2; cut: wait 2, none; gone 1\n"},
                   {"failing", "refused: the back end failed: -2\n"
                               "late: the back end failed: -50\n"}},
                  " " + servedWsdl());
}

} // namespace
