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

// The C source of the driver program that the second test builds and runs once for each mode; main
// picks the mode from the first argument. Each mode prints lines that must match the test's
// expected text exactly, so a change to a printf here must be matched in the expectations below.
// Most modes go through run_calls, or through served_calls_run with served_calls_done, and then
// tie each finished call back to what it asked through its user pointer. The modes counted, held
// and reused are built only off Windows, because they replace poll and install the sanitizers'
// allocation hooks.
const char* const CallsInFlightDriver = R"(#include "served_api.c"
#include "served_driver.h"
#ifdef _WIN32
#define poll_calls(fds, count, wait) WSAPoll((fds), (ULONG)(count), (wait))
#else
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

/* the rounds of run_calls' loop, each one wait */
static long loop_rounds;

/* the caller's loop of poll: runs the calls until none is in flight, each one done handed to done */
static void run_calls(served_calls_t *calls, void (*done)(served_call_t *call))
{
	static served_pollfd_t fds[CALLS + 64];
	served_call_t *call;
	int count;

	while(served_calls_in_flight(calls) > 0){
		count = served_calls_fds(calls, fds, (int)(sizeof(fds) / sizeof(fds[0])));
		loop_rounds++;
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
	int kind;	/* 0 Add, 1 Add answered by a fault, 2 Greet, 3 Add to nowhere, 4 cancelled, 5 Add its encoders refuse */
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
	}else if(slot->kind == 5){
		right = result == SERVED_ERR_SEND && strstr(served_call_error_detail(call), "could not be encoded") != NULL;
		refused += right;
		wrong += !right;
	}else{
		cancelled += result == SERVED_ERR_CANCELLED;
		wrong += result != SERVED_ERR_CANCELLED;
	}
	served_call_free(call);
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

#ifndef _WIN32
#include <sys/syscall.h>
#include <unistd.h>

/* the waits of the driver's thread (the server's threads wait on their own): the loop's rounds, and
 * whatever the library waits for beside them */
static __thread long polls_made;

int poll(struct pollfd *fds, nfds_t count, int wait)
{
	struct timespec limit;

	polls_made++;
	limit.tv_sec = wait / 1000;
	limit.tv_nsec = (long)(wait % 1000) * 1000000;
	return (int)syscall(SYS_ppoll, fds, count, wait < 0 ? NULL : &limit, NULL, (size_t)8);
}

/* count calls of Add to client started in the set, the i-th asking for i + 3i into slot i */
static void start_sums_from(served_calls_t *calls, served_client_t *client, int from, int count)
{
	served_AddRequest_msg_t add;
	int i;

	memset(&add, 0, sizeof(add));
	for(i = from; i < from + count; i++){
		slots[i].index = i;
		slots[i].kind = 0;
		add.Add.a = i;
		add.Add.b = 3 * i;
		if(served_Add_start(calls, client, &add, &slots[i].sum, &slots[i].fault, &slots[i].call) == 0)
			served_call_set_user(slots[i].call, &slots[i]);
	}
}

static void start_sums(served_calls_t *calls, served_client_t *client, int count)
{
	start_sums_from(calls, client, 0, count);
}

/* calls on kept connections, each handed from the call before it that read its whole answer: the
 * loop's rounds are the only waits, no call looks at its connection with a system call of its own */
static void counted(void)
{
	served_client_t client;
	served_calls_t *calls = served_calls_new(PER_ENDPOINT);
	long beside;

	start_server();
	client_at(&client, endpoint);
	start_sums(calls, &client, CALLS / 5);
	polls_made = loop_rounds = 0;
	run_calls(calls, check_done);
	beside = polls_made - loop_rounds;
	printf("answered %d wrong %d; waits beside the loop's %ld\n", answered, wrong, beside);
	served_calls_free(calls);
	tessaro_server_free(server);
}

/* the sanitizers' hooks on every block taken and given back (their header is not every compiler's) */
int __sanitizer_install_malloc_and_free_hooks(void (*taken)(const volatile void *, size_t), void (*given)(const volatile void *));
size_t __sanitizer_get_allocated_size(const volatile void *block);

/* what the driver's thread took and gave back since it began counting: the bytes held, the packets made, and the client
 * blocks and packets held with the most of each at once */
static __thread int counting;
static long held, clients, clients_most, packets, packets_most, packets_made;

static void count_block(size_t size, int taken)
{
	held += taken * (long)size;
	if(size == sizeof(served_proto_packet_t) && taken > 0)
		packets_made++;
	if(size == sizeof(served_client_t) && (clients += taken) > clients_most)
		clients_most = clients;
	if(size == sizeof(served_proto_packet_t) && (packets += taken) > packets_most)
		packets_most = packets;
}

static void count_taken(const volatile void *block, size_t size)
{
	(void)block;
	if(counting)
		count_block(size, 1);
}

static void count_given(const volatile void *block)
{
	if(counting && block != NULL)
		count_block(__sanitizer_get_allocated_size(block), -1);
}

/* what a queued call's record holds besides what it asked: its links, client or work, settings,
 * operation, answer's place, user pointer and small fields, and the place of its fault */
#define QUEUED_CALL_BOUND (64 + sizeof(served_AddRequest_msg_t) + sizeof(void *))
/* what a set holds beside its calls while they wait: one copy of the client's settings, one client
 * block, and the work of a call on each of its connections (what the project's encoders keep once
 * for every call, blocking or not, held before the count) */
#define SET_BOUND 20480L

/* "within" the bound, or what was held over it */
static const char *bound_kept(long bytes, long bound)
{
	static char over[2][48];
	static int which;

	if(bytes <= bound)
		return "within";
	which = !which;
	snprintf(over[which], sizeof(over[which]), "over at %ld", bytes);
	return over[which];
}

/* a thousand calls started at once: while they wait for a connection each holds little more than its
 * record and the copy of what it asked (the set's shared blocks counted among them); the second half
 * of them, all queued, tell what each queued call holds, and the rest is what the set holds beside
 * them; and however many wait, the calls moved on hold one client block and one packet at a time, as
 * a call that ends gives its own back before the call it hands its connection to takes them */
static void held_by_calls(void)
{
	served_client_t client;
	served_calls_t *calls = served_calls_new(PER_ENDPOINT);
	served_AddRequest_msg_t add;
	served_AddReply_msg_t sum;
	long half, queued, each;

	start_server();
	client_at(&client, endpoint);
	memset(&add, 0, sizeof(add));
	if(served_Add(&client, &add, &sum, NULL) != 0)
		wrong++;
	served_client_close(&client);
	__sanitizer_install_malloc_and_free_hooks(count_taken, count_given);
	counting = 1;
	start_sums_from(calls, &client, 0, CALLS / 2);
	half = held;
	start_sums_from(calls, &client, CALLS / 2, CALLS - CALLS / 2);
	queued = held;
	run_calls(calls, check_done);
	counting = 0;
	each = (queued - half) / (CALLS - CALLS / 2);
	printf("answered %d wrong %d; a queued call holds under 136 bytes: %d; at once %ld client blocks and %ld packets\n", answered, wrong,
		queued < 136L * CALLS, clients_most, packets_most);
	printf("a queued call holds %s its bound, the set beside its calls %s its\n", bound_kept(each, (long)QUEUED_CALL_BOUND),
		bound_kept(queued - each * CALLS, SET_BOUND));
	served_calls_free(calls);
	tessaro_server_free(server);
}

/* a thousand calls one after another on the set's connections: each request is built in, and each
 * answer read into, the packet the set kept from the answer before, not a block of its own */
static void packets_reused(void)
{
	served_client_t client;
	served_calls_t *calls = served_calls_new(PER_ENDPOINT);

	start_server();
	client_at(&client, endpoint);
	__sanitizer_install_malloc_and_free_hooks(count_taken, count_given);
	counting = 1;
	start_sums(calls, &client, CALLS);
	run_calls(calls, check_done);
	counting = 0;
	printf("answered %d wrong %d; packets made for them: fewer than 16: %d\n", answered, wrong, packets_made < 16);
	served_calls_free(calls);
	tessaro_server_free(server);
}
#endif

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
 * fails the check that follows rather than holding the driver). Where several threads accept on the
 * listener, all may wake for one connection: under Wine the accepts that lose it fail at once even on
 * a blocking listener, and their threads wait for the next one rather than leaving it unaccepted */
static tessaro_socket_t accept_peer(void)
{
	tessaro_usec_t deadline = tessaro_clock_usec() + DRIVER_WAIT, left;
	tessaro_socket_t accepted = INVALID_SOCKET;

	while(accepted == INVALID_SOCKET && (left = deadline - tessaro_clock_usec()) > 0){
		if(tessaro_socket_wait(peer_listener, 0, left) != 0)
			break;
		accepted = accept(peer_listener, NULL, NULL);
	}
	return accepted;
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

static const char *const phase_names[] = {"-", "queued", "resolving", "connecting", "sending", "waiting", "reading", "done", "tunnelling",
	"handshaking"};

/* brings a call to the peer into phase: a call queued behind one that holds the one connection, one
 * just started (connecting), one whose request is larger than the peer's unread buffers (sending),
 * one whose request went and the peer says nothing (waiting), one whose answer came in part (reading),
 * an https call whose proxy (the peer) says nothing to its CONNECT (tunnelling), one whose handshake's
 * first message the peer leaves unanswered (handshaking) */
static served_call_t *call_in(served_calls_t *calls, int phase, char *big, served_GreetReply_msg_t *greeting, served_call_t **blocker)
{
	static served_GreetReply_msg_t held;
	static const char part[] = "HTTP/1.1 200 OK\r\nContent-Length: 400\r\nContent-Type: text/xml\r\n\r\n<SOAP-ENV:Envelope";
	served_client_t client;
	served_GreetRequest_msg_t greet;
	served_call_t *call = NULL;
	tessaro_socket_t accepted;
	tessaro_size_t sent;

	char address[80];

	start_peer();
	client_at(&client, peer_endpoint);
	if(phase == SERVED_CALL_HANDSHAKING){
		snprintf(address, sizeof(address), "https://%s", peer_endpoint + 7);
		client_at(&client, address);
	}else if(phase == SERVED_CALL_TUNNELLING){
		served_client_init(&client, "https://svc.example/served");
		snprintf(address, sizeof(address), "%s", peer_endpoint);
		*strrchr(address, '/') = '\0';
		served_client_set_proxy(&client, address);
	}
	memset(&greet, 0, sizeof(greet));
	greet.Greet.name = "peer";
	*blocker = NULL;
	if(phase == SERVED_CALL_QUEUED)
		served_Greet_start(calls, &client, &greet, &held, NULL, blocker);
	if(phase == SERVED_CALL_SENDING)
		greet.Greet.name = big;
	served_Greet_start(calls, &client, &greet, greeting, NULL, &call);
	if(phase == SERVED_CALL_SENDING || phase == SERVED_CALL_TUNNELLING || phase == SERVED_CALL_HANDSHAKING)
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
static const int each_phase[] = {SERVED_CALL_QUEUED, SERVED_CALL_CONNECTING, SERVED_CALL_TUNNELLING, SERVED_CALL_HANDSHAKING,
	SERVED_CALL_SENDING, SERVED_CALL_WAITING, SERVED_CALL_READING};

static void phases(void)
{
	const int *each = each_phase;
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
		for(i = 0; i < (int)(sizeof(each_phase) / sizeof(each_phase[0])); i++){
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

/* a deadline later than any the clock reaches leaves a call in every phase as it was, and a call on
 * its way tells no status and no detail (it has none yet) */
static void far_deadlines(void)
{
	size_t big_length = 32u << 20;
	char *big = (char *)malloc(big_length + 1);
	served_GreetReply_msg_t greeting;
	served_call_t *call, *blocker;
	size_t i;

	memset(big, 'x', big_length);
	big[big_length] = '\0';
	for(i = 0; i < sizeof(each_phase) / sizeof(each_phase[0]); i++){
		served_calls_t *calls = served_calls_new(1);
		call = call_in(calls, each_phase[i], big, &greeting, &blocker);
		served_call_set_deadline(call, (tessaro_usec_t)(~0ULL >> 1));
		served_calls_advance(calls, NULL, 0);
		printf("%s: %s %d \"%s\"\n", phase_names[each_phase[i]], phase_names[served_call_phase(call)], served_call_http_status(call),
			served_call_error_detail(call));
		served_call_cancel(call);
		served_call_cancel(blocker);
		served_calls_run(calls);
		served_free_Greet(&greeting);
		served_call_free(call);
		served_call_free(blocker);
		served_calls_free(calls);
		tessaro_socket_close(peer_listener);
	}
	free(big);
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
	/* https goes out as plain http does: to nothing listening, it fails to connect, to the endpoint or to its proxy */
	calls = served_calls_new(0);
	served_client_init(&client, "https://127.0.0.1:1/served");
	served_client_set_proxy(&client, "");
	served_Greet_start(calls, &client, &greet, &greeting, NULL, &call);
	served_calls_run(calls);
	printf("https: %d %d\n", served_call_phase(call), served_call_result(call));
	served_call_free(call);
	served_client_init(&client, "https://127.0.0.1:1/served");
	served_client_set_proxy(&client, "http://127.0.0.1:2");
	served_Greet_start(calls, &client, &greet, &greeting, NULL, &call);
	served_calls_run(calls);
	printf("https proxy: %d %d\n", served_call_phase(call), served_call_result(call));
	served_call_free(call);
	printf("no out: %d\n", served_Greet_start(calls, &client, &greet, NULL, NULL, &call));
	served_calls_free(calls);
}

/* a peer that asks for credentials, as a service or as a proxy: it answers each request it reads with
 * the next of its answers, on the connection it came on unless the answer closes it, and notes the
 * credentials each carried in its header (Authorization, or Proxy-Authorization), and the requests whose
 * line named the whole address of the endpoint */
typedef struct{
	const char *answers[4];
	const char *header;
	char noted[512];
	int requests, whole;
}challenger_t;

/* name=value of an Authorization value's parameters, unquoted, into out ("" when missing) */
static void digest_param(const char *value, const char *name, char *out, size_t size)
{
	const char *at = value;
	size_t n = 0;
	out[0] = '\0';
	/* the name whole, not the end of another's (nc of cnonce) or its start (nc of nonce) */
	while((at = strstr(at, name)) != NULL && ((at != value && at[-1] != ' ' && at[-1] != ',') || at[strlen(name)] != '='))
		at++;
	if(at == NULL)
		return;
	at += strlen(name) + 1;
	at += *at == '"';
	while(*at != '\0' && *at != '"' && *at != ',' && n + 1 < size)
		out[n++] = *at++;
	out[n] = '\0';
}

static void note_credentials(challenger_t *peer, const char *request)
{
	const char *end = strstr(request, "\r\n\r\n"), *value;
	char text[256], nonce[32], nc[16], uri[64], user[32];
	size_t length;
	value = end != NULL ? http_header_value(request, (size_t)(end - request) + 2, peer->header, &length) : NULL;
	peer->whole += strncmp(request, "POST http://svc.example:81/served HTTP/1.1\r\n", 44) == 0;
	snprintf(text, sizeof(text), "%.*s", value != NULL ? (int)(length < 255 ? length : 255) : 0, value != NULL ? value : "");
	if(value == NULL){
		snprintf(text, sizeof(text), "none");
	}else if(strncmp(text, "Digest ", 7) == 0){
		/* the cnonce and the response vary: the parameters the challenge fixed are noted */
		digest_param(text, "username", user, sizeof(user));
		digest_param(text, "nonce", nonce, sizeof(nonce));
		digest_param(text, "nc", nc, sizeof(nc));
		digest_param(text, "uri", uri, sizeof(uri));
		snprintf(text, sizeof(text), "Digest %s %s %s %s", user, nonce, nc, uri);
	}
	snprintf(peer->noted + strlen(peer->noted), sizeof(peer->noted) - strlen(peer->noted), "%s%s", peer->requests > 0 ? ", " : "", text);
}

static void *challenge(challenger_t *peer)
{
	static char request[8192];
	tessaro_socket_t accepted = INVALID_SOCKET;
	tessaro_size_t sent;
	int i;

	for(i = 0; i < 4 && peer->answers[i] != NULL; i++){
		if(accepted == INVALID_SOCKET && (accepted = accept_peer()) == INVALID_SOCKET)
			break;
		if(read_answer_text(accepted, request, sizeof(request)) == 0)
			break;
		note_credentials(peer, request);
		peer->requests++;
		tessaro_socket_send_all(accepted, peer->answers[i], strlen(peer->answers[i]), &sent, DRIVER_WAIT);
		if(strstr(peer->answers[i], "Connection: close") != NULL){
			tessaro_socket_close(accepted);
			accepted = INVALID_SOCKET;
		}
	}
	if(accepted != INVALID_SOCKET)
		tessaro_socket_close(accepted);
	return NULL;
}

/* count calls of Greet (one connection for them all) through client to the peer, which answers as told
 * and notes the header given: what each call printed, and what the peer saw */
static void challenged_calls(const char *name, served_client_t *client, const char *const answers[4], const char *header, int count)
{
	served_calls_t *calls = served_calls_new(1);
	served_GreetRequest_msg_t greet;
	served_GreetReply_msg_t greeting[3];
	served_call_t *call[3];
	challenger_t peer;
	thread_t thread;
	int i;

	memset(&greet, 0, sizeof(greet));
	greet.Greet.name = "peer";
	memset(&peer, 0, sizeof(peer));
	memcpy(peer.answers, answers, sizeof(peer.answers));
	peer.header = header;
	if(!thread_start(&thread, challenge, &peer)){
		printf("no thread\n");
		exit(1);
	}
	for(i = 0; i < count; i++)
		served_Greet_start(calls, client, &greet, &greeting[i], NULL, &call[i]);
	served_calls_run(calls);
	thread_join(thread);
	printf("%s: ", name);
	for(i = 0; i < count; i++){
		printf("%s%d %d %s", i > 0 ? ", " : "", served_call_result(call[i]), served_call_http_status(call[i]),
			greeting[i].GreetResponse.greeting != NULL ? greeting[i].GreetResponse.greeting : "-");
		served_free_Greet(&greeting[i]);
		served_call_free(call[i]);
	}
	printf("; %d requests, %d whole: %s\n", peer.requests, peer.whole, peer.noted);
	served_calls_free(calls);
	tessaro_socket_close(peer_listener);
}

#define GREETED "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 185\r\n\r\n" \
	"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><GreetResponse xmlns=\"urn:kelvane:served\">" \
	"<greeting>Hello, peer!</greeting></GreetResponse></s:Body></s:Envelope>"
#define BASIC "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"served\"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
#define DIGEST(nonce, stale) "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"served\", qop=\"auth\", nonce=\"" nonce "\"" stale \
	"\r\nContent-Length: 0\r\n\r\n"

/* a service's challenges answered in flight as a blocking call answers them: Basic on a new connection
 * (the challenge closed its own), Digest on the one kept, a stale nonce once more; credentials refused
 * and none set each end the call with the 401. A challenge answered serves the set's later calls to the
 * endpoint, its nonce counted on, as it serves a client's later blocking calls */
static void challenges(void)
{
	static const struct{
		const char *name;
		int credentials;
		const char *answers[4];
		int calls;
	}rows[] = {
		{"basic", 1, {BASIC, GREETED}, 1},
		{"digest", 1, {DIGEST("n1", ""), GREETED}, 1},
		{"stale", 1, {DIGEST("n1", ""), DIGEST("n2", ", stale=true"), GREETED}, 1},
		{"refused", 1, {BASIC, BASIC}, 1},
		{"no credentials", 0, {BASIC}, 1},
		{"digest kept", 1, {DIGEST("n1", ""), GREETED, GREETED, GREETED}, 3},
	};
	served_client_t client;
	size_t i;

	for(i = 0; i < sizeof(rows) / sizeof(rows[0]); i++){
		start_peer();
		client_at(&client, peer_endpoint);
		if(rows[i].credentials)
			served_client_set_credentials(&client, "user", "pass");
		challenged_calls(rows[i].name, &client, rows[i].answers, "Authorization", rows[i].calls);
	}
}

#define PROXY_BASIC "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"proxy\"\r\n" \
	"Content-Length: 0\r\nConnection: close\r\n\r\n"
#define PROXY_DIGEST(nonce) "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Digest realm=\"proxy\", qop=\"auth\", " \
	"nonce=\"" nonce "\"\r\nContent-Length: 0\r\n\r\n"

/* plain http through a proxy (the peer stands in for it and answers itself): the request line names the
 * whole address and the endpoint's host is never looked up; the proxy's challenges are answered with the
 * credentials of its address, Basic on a new connection and Digest on the one kept, and serve the set's
 * later calls; without them its 407 ends the call, as do credentials it refuses */
static void proxies(void)
{
	static const struct{
		const char *name;
		const char *credentials;
		const char *answers[4];
		int calls;
	}rows[] = {
		{"through", "", {GREETED}, 1},
		{"basic", "user:pass@", {PROXY_BASIC, GREETED}, 1},
		{"digest", "user:pass@", {PROXY_DIGEST("p1"), GREETED}, 1},
		{"refused", "user:pass@", {PROXY_BASIC, PROXY_BASIC}, 1},
		{"no credentials", "", {PROXY_BASIC}, 1},
		{"digest kept", "user:pass@", {PROXY_DIGEST("p1"), GREETED, GREETED}, 2},
	};
	served_client_t client;
	char proxy[128];
	size_t i;

	for(i = 0; i < sizeof(rows) / sizeof(rows[0]); i++){
		start_peer();
		served_client_init(&client, "http://svc.example:81/served");
		snprintf(proxy, sizeof(proxy), "http://%s%s", rows[i].credentials, peer_endpoint + 7);
		*strrchr(proxy, '/') = '\0';
		served_client_set_proxy(&client, proxy);
		challenged_calls(rows[i].name, &client, rows[i].answers, "Proxy-Authorization", rows[i].calls);
	}
}

/* host names looked up without holding the loop: calls to localhost wait on their lookups' descriptors
 * and are answered (through whichever of its addresses the server listens on); a lookup cancelled or
 * past its deadline ends its call at once; a name that is not found ends its call alone */
static void names(void)
{
	static served_GreetReply_msg_t greetings[10];
	served_client_t client, nowhere;
	served_calls_t *calls = served_calls_new(2);
	served_GreetRequest_msg_t greet;
	served_GreetReply_msg_t greeting;
	served_call_t *call, *cancelled, *late, *lost;
	char address[64];
	int i, answered = 0, resolving = 0, queued = 0;

	start_server();
	snprintf(address, sizeof(address), "http://localhost:%u/served", (unsigned int)tessaro_server_port(server));
	client_at(&client, address);
	client_at(&nowhere, "http://nowhere.invalid/served");
	memset(&greet, 0, sizeof(greet));
	greet.Greet.name = "name";
	for(i = 0; i < 10; i++){
		served_Greet_start(calls, &client, &greet, &greetings[i], NULL, &call);
		resolving += served_call_phase(call) == SERVED_CALL_RESOLVING;
		queued += served_call_phase(call) == SERVED_CALL_QUEUED;
	}
	served_Greet_start(calls, &nowhere, &greet, &greeting, NULL, &lost);
	resolving += served_call_phase(lost) == SERVED_CALL_RESOLVING;
	printf("resolving %d, queued %d\n", resolving, queued);
	served_calls_run(calls);
	while((call = served_calls_done(calls)) != NULL){
		if(call != lost)
			answered += served_call_result(call) == 0;
		else
			printf("nowhere: %s\n", served_call_result(call) == SERVED_ERR_HOST ? "not found" : served_call_error_detail(call));
		if(call != lost)
			served_call_free(call);
	}
	printf("answered %d\n", answered);
	for(i = 0; i < 10; i++)
		served_free_Greet(&greetings[i]);
	/* a fresh set: no connection kept, so the next calls look the name up again */
	served_calls_free(calls);
	calls = served_calls_new(2);
	served_Greet_start(calls, &client, &greet, &greeting, NULL, &cancelled);
	served_Greet_start(calls, &client, &greet, &greetings[0], NULL, &late);
	printf("%s, %s\n", phase_names[served_call_phase(cancelled)], phase_names[served_call_phase(late)]);
	served_call_cancel(cancelled);
	served_call_set_deadline(late, tessaro_clock_usec());
	served_calls_advance(calls, NULL, 0);
	printf("cancel: %d %s; deadline: %d %s\n", served_call_result(cancelled), served_call_error_detail(cancelled),
		served_call_result(late), strstr(served_call_error_detail(late), "time-out") != NULL ? "told" : served_call_error_detail(late));
	served_call_free(cancelled);
	served_call_free(late);
	served_call_free(lost);
	served_calls_free(calls);
	tessaro_server_free(server);
}

/* calls on one connection, queued behind the first: one whose request its encoders refuse (a header
 * filled in by hand that would inject another) is handed the connection and ends before it takes it,
 * one is cancelled while it waits; the connection passes on to the next, and every other call is
 * answered on it. A connection nobody took would leave the rest waiting until their deadline */
static void handoff(void)
{
	static served_proto_packet_t refusing;
	served_client_t client, refusal;
	served_calls_t *calls = served_calls_new(1);
	served_AddRequest_msg_t add;
	int i;

	start_server();
	client_at(&client, endpoint);
	/* without the connection passed on, the calls behind would end here, timed out while queued */
	client.timeout = 60;
	refusal = client;
	strcpy(refusing.http_headers[0].name, "X-Hand");
	strcpy(refusing.http_headers[0].value, "a\r\nInjected: 1");
	refusing.http_headers_count = 1;
	refusal.headers = &refusing;
	memset(&add, 0, sizeof(add));
	for(i = 0; i < 6; i++){
		slots[i].index = i;
		slots[i].kind = i == 1 ? 5 : i == 3 ? 4 : 0;
		add.Add.a = i;
		add.Add.b = 3 * i;
		if(served_Add_start(calls, i == 1 ? &refusal : &client, &add, &slots[i].sum, &slots[i].fault, &slots[i].call) == 0)
			served_call_set_user(slots[i].call, &slots[i]);
	}
	served_call_cancel(slots[3].call);
	printf("queued %d %d %d\n", served_call_phase(slots[1].call) == SERVED_CALL_QUEUED, served_call_phase(slots[2].call) == SERVED_CALL_QUEUED,
		served_call_phase(slots[5].call) == SERVED_CALL_QUEUED);
	run_calls(calls, check_done);
	printf("answered %d refused %d cancelled %d wrong %d\n", answered, refused, cancelled, wrong);
	served_calls_free(calls);
	tessaro_server_free(server);
}

/* a slow peer: each of its connections is served by a thread of its own, which answers each request
 * (the greeting of the name it carries) in pieces of a few bytes, each sent alone, until the client
 * closes the connection; it counts the requests it answered */
static int trickled[PER_ENDPOINT];

static void *trickle(int *served)
{
	static const char envelope[] = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
		"<GreetResponse xmlns=\"urn:kelvane:served\"><greeting>Hello, %.*s!</greeting></GreetResponse></s:Body></s:Envelope>";
	char request[8192], body[512], answer[768];
	tessaro_socket_t accepted = accept_peer();
	tessaro_size_t sent;
	const char *name;
	size_t at, length, piece;

	while(accepted != INVALID_SOCKET && read_answer_text(accepted, request, sizeof(request)) > 0){
		name = strstr(request, "name>");
		name = name != NULL ? name + 5 : "";
		snprintf(body, sizeof(body), envelope, (int)strcspn(name, "<"), name);
		length = (size_t)snprintf(answer, sizeof(answer), "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: %u\r\n\r\n%s",
			(unsigned int)strlen(body), body);
		for(at = 0; at < length; at += piece){
			piece = length - at < 7 ? length - at : 7;
			if(tessaro_socket_send_all(accepted, answer + at, piece, &sent, DRIVER_WAIT) != 0)
				break;
		}
		(*served)++;
	}
	if(accepted != INVALID_SOCKET)
		tessaro_socket_close(accepted);
	return NULL;
}

/* a thousand calls from this thread to the slow peer over its PER_ENDPOINT connections: every answer,
 * which comes a few bytes at a time beside the others, goes to its own call */
static void slow(void)
{
	static served_GreetReply_msg_t greetings[CALLS];
	static char names[CALLS][16];
	served_client_t client;
	served_calls_t *calls = served_calls_new(PER_ENDPOINT);
	served_GreetRequest_msg_t greet;
	served_call_t *call;
	thread_t threads[PER_ENDPOINT];
	char expected[32];
	int i, answered = 0, wrong = 0, served = 0;

	start_peer();
	client_at(&client, peer_endpoint);
	/* what is tried here is that each answer reaches its own call, not the pace: a loaded machine (or
	 * Wine's sends of a few bytes each) may take past the default deadline, which counts from the start */
	client.timeout = -1;
	for(i = 0; i < PER_ENDPOINT; i++){
		if(!thread_start(&threads[i], trickle, &trickled[i])){
			printf("no thread\n");
			exit(1);
		}
	}
	memset(&greet, 0, sizeof(greet));
	for(i = 0; i < CALLS; i++){
		snprintf(names[i], sizeof(names[i]), "n%d", i);
		greet.Greet.name = names[i];
		if(served_Greet_start(calls, &client, &greet, &greetings[i], NULL, &call) == 0)
			served_call_set_user(call, &greetings[i]);
	}
	served_calls_run(calls);
	while((call = served_calls_done(calls)) != NULL){
		i = (int)((served_GreetReply_msg_t *)served_call_user(call) - greetings);
		snprintf(expected, sizeof(expected), "Hello, n%d!", i);
		if(served_call_result(call) == 0 && greetings[i].GreetResponse.greeting != NULL && strcmp(greetings[i].GreetResponse.greeting, expected) == 0)
			answered++;
		else
			wrong++;
		served_free_Greet(&greetings[i]);
		served_call_free(call);
	}
	/* the connections close with the set, which ends the peer's threads */
	served_calls_free(calls);
	for(i = 0; i < PER_ENDPOINT; i++){
		thread_join(threads[i]);
		served += trickled[i];
	}
	tessaro_socket_close(peer_listener);
	printf("slow peer: answered %d wrong %d; it answered %d\n", answered, wrong, served);
}

/* a proxy of the test's own for https, on the peer's listener: it takes its connections one at a time,
 * reads each CONNECT's head, answers the first refusals of them with a Basic challenge and closes
 * them, opens the others' tunnels to the server and relays both ways until either side closes; it
 * notes the credentials of each CONNECT */
typedef struct{
	int connections, refusals;
	char noted[256];
}tunneller_t;

static void relay(tessaro_socket_t a, tessaro_socket_t b)
{
	static char bytes[16384];
	served_pollfd_t fds[2];
	tessaro_size_t len, sent;
	int i;

	fds[0].fd = a;
	fds[1].fd = b;
	for(;;){
		fds[0].events = fds[1].events = POLLIN;
		fds[0].revents = fds[1].revents = 0;
		if(poll_calls(fds, 2, 60000) <= 0)
			return;
		for(i = 0; i < 2; i++){
			len = sizeof(bytes);
			if(fds[i].revents != 0 && (tessaro_socket_recv(fds[i].fd, bytes, &len, DRIVER_WAIT) != 0 ||
					tessaro_socket_send_all(fds[1 - i].fd, bytes, len, &sent, DRIVER_WAIT) != 0))
				return;
		}
	}
}

static void *tunnel(tunneller_t *proxy)
{
	static const char opened[] = "HTTP/1.1 200 Connection established\r\n\r\n";
	char head[2048];
	const char *credentials;
	tessaro_socket_t accepted, onward;
	tessaro_size_t have, len;
	int i;

	for(i = 0; i < proxy->connections && (accepted = accept_peer()) != INVALID_SOCKET; i++){
		/* the client sends nothing behind its CONNECT until it is answered */
		head[0] = '\0';
		for(have = 0; strstr(head, "\r\n\r\n") == NULL && have < sizeof(head) - 1; have += len){
			len = sizeof(head) - 1 - have;
			if(tessaro_socket_recv(accepted, head + have, &len, DRIVER_WAIT) != 0)
				break;
			head[have + len] = '\0';
		}
		credentials = strstr(head, "Proxy-Authorization: ");
		snprintf(proxy->noted + strlen(proxy->noted), sizeof(proxy->noted) - strlen(proxy->noted), "%s%.*s", i > 0 ? ", " : "",
			credentials != NULL ? (int)strcspn(credentials + 21, "\r") : 4, credentials != NULL ? credentials + 21 : "none");
		if(i < proxy->refusals){
			send_bytes(accepted, PROXY_BASIC, strlen(PROXY_BASIC));
		}else{
			onward = connect_server();
			send_bytes(accepted, opened, sizeof(opened) - 1);
			relay(accepted, onward);
			tessaro_socket_close(onward);
		}
		tessaro_socket_close(accepted);
	}
	return NULL;
}

/* https in flight to the generated server at https (directly or through a TLS front): each call over
 * TLS gets its answer on the PER_ENDPOINT sessions kept, and a client that trusts another certificate
 * refuses the server's at every call */
static void tls_direct(const char *https)
{
	static served_AddReply_msg_t sums[200];
	tessaro_server_counters_t counters;
	served_client_t client;
	served_calls_t *calls;
	served_AddRequest_msg_t add;
	served_call_t *call;
	int i, trust, answered = 0, untrusted = 0, other = 0;
	long connections = 0;

	for(trust = 0; trust < 2; trust++){
		calls = served_calls_new(PER_ENDPOINT);
		client_at(&client, https);
		served_client_set_tls(&client, trust == 0 ? "server.pem" : "stranger.pem", 1);
		for(i = 0; i < 200; i++){
			add.Add.a = i;
			add.Add.b = 1000;
			if(served_Add_start(calls, &client, &add, &sums[i], NULL, &call) == 0)
				served_call_set_user(call, &sums[i]);
		}
		served_calls_run(calls);
		while((call = served_calls_done(calls)) != NULL){
			i = (int)((served_AddReply_msg_t *)served_call_user(call) - sums);
			if(served_call_result(call) == 0 && sums[i].AddResponse.sum == i + 1000)
				answered++;
			else if(served_call_result(call) == SERVED_ERR_CERT_UNTRUSTED)
				untrusted++;
			else
				other++;
			served_call_free(call);
		}
		tessaro_server_counters(server, &counters);
		if(trust == 0)
			connections = counters.connections_open;
		served_calls_free(calls);
	}
	printf("https: answered %d untrusted %d other %d; connections %ld\n", answered, untrusted, other, connections);
}

/* https in flight through a proxy's tunnel: the proxy's challenge is answered on a new connection, and
 * its 407 ends the call when the client has no credentials for it */
static void tls_tunnelled(void)
{
	static const struct{
		const char *name;
		const char *credentials;
		int refusals, calls;
	}rows[] = {{"through", "", 0, 3}, {"basic", "user:pass@", 1, 3}, {"no credentials", "", 1, 1}};
	static served_AddReply_msg_t sums[3];
	served_client_t client;
	served_calls_t *calls;
	served_AddRequest_msg_t add;
	served_call_t *call;
	tunneller_t proxy;
	thread_t thread;
	char https[64], address[128];
	size_t r;
	int i, answered, last;

	snprintf(https, sizeof(https), "https://127.0.0.1:%u/served", (unsigned int)tessaro_server_port(server));
	for(r = 0; r < sizeof(rows) / sizeof(rows[0]); r++){
		start_peer();
		memset(&proxy, 0, sizeof(proxy));
		proxy.refusals = rows[r].refusals;
		proxy.connections = rows[r].refusals + (rows[r].credentials[0] != '\0' || rows[r].refusals == 0);
		if(!thread_start(&thread, tunnel, &proxy)){
			printf("no thread\n");
			exit(1);
		}
		calls = served_calls_new(1);
		served_client_init(&client, https);
		snprintf(address, sizeof(address), "http://%s%s", rows[r].credentials, peer_endpoint + 7);
		*strrchr(address, '/') = '\0';
		served_client_set_proxy(&client, address);
		served_client_set_tls(&client, "server.pem", 1);
		for(i = 0; i < rows[r].calls; i++){
			add.Add.a = i;
			add.Add.b = 1;
			served_Add_start(calls, &client, &add, &sums[i], NULL, &call);
			served_call_set_user(call, &sums[i]);
		}
		served_calls_run(calls);
		answered = 0;
		last = 0;
		while((call = served_calls_done(calls)) != NULL){
			i = (int)((served_AddReply_msg_t *)served_call_user(call) - sums);
			if((last = served_call_result(call)) == 0 && sums[i].AddResponse.sum == i + 1)
				answered++;
			else
				printf("(%d %d) ", last, served_call_http_status(call));
			served_call_free(call);
		}
		/* the kept tunnel closes with the set, which ends the proxy's relay */
		served_calls_free(calls);
		thread_join(thread);
		tessaro_socket_close(peer_listener);
		printf("tunnel %s: answered %d of %d; %s\n", rows[r].name, answered, rows[r].calls, proxy.noted);
	}
}

static void tls(void)
{
	tessaro_server_config_t config = {0};
	static served_service_t service;
	char https[64];

	memset(&service, 0, sizeof(service));
	service.Add = serve_add;
	config.tls_certificate = "server.pem";
	config.tls_key = "server.key";
	start_served(&config, &service);
	snprintf(https, sizeof(https), "https://127.0.0.1:%u/served", (unsigned int)tessaro_server_port(server));
	tls_direct(https);
	tls_tunnelled();
	tessaro_server_free(server);
}

/* https in flight through a TLS front (tls_front.py, which listens on the port front-port.txt names)
 * to the generated server speaking plain http: the client's TLS whatever the server's side can do,
 * which under Wine accepts no session */
static void tls_fronted(void)
{
	tessaro_server_config_t config = {0};
	static served_service_t service;
	char https[64], port[16] = "";
	FILE *file;

	memset(&service, 0, sizeof(service));
	service.Add = serve_add;
	start_served(&config, &service);
	if((file = fopen("front-backend.part", "w")) == NULL)
		exit(1);
	fprintf(file, "%u", (unsigned int)tessaro_server_port(server));
	fclose(file);
	rename("front-backend.part", "front-backend.txt");
	if((file = fopen("front-port.txt", "r")) == NULL || fgets(port, sizeof(port), file) == NULL){
		printf("no front\n");
		exit(1);
	}
	fclose(file);
	snprintf(https, sizeof(https), "https://127.0.0.1:%s/served", port);
	tls_direct(https);
	tessaro_server_free(server);
}

static int password_of(void *context, const char *user, char *password, size_t size)
{
	(void)context;
	if(strcmp(user, "bob") != 0)
		return 1;
	snprintf(password, size, "secret");
	return 0;
}

/* a front that asks for credentials before it lets requests through to the generated server, as an
 * authenticating proxy before a service may: the first request goes through too (the server's replay
 * check notes its nonce and its signature) but its caller is told 401 on the connection it keeps; the
 * request that comes with credentials goes through, and its answer back */
static void *front(int *requests)
{
	static char request[65536], answer[65536];
	static const char challenge[] = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"served\"\r\nContent-Length: 0\r\n\r\n";
	tessaro_socket_t accepted = accept_peer(), behind;
	tessaro_size_t sent;
	size_t length, got;

	while(*requests < 2 && accepted != INVALID_SOCKET && (length = read_answer_text(accepted, request, sizeof(request))) > 0){
		behind = connect_server();
		send_bytes(behind, request, length);
		got = read_answer_text(behind, answer, sizeof(answer));
		tessaro_socket_close(behind);
		if((*requests)++ == 0)
			tessaro_socket_send_all(accepted, challenge, sizeof(challenge) - 1, &sent, DRIVER_WAIT);
		else
			tessaro_socket_send_all(accepted, answer, got, &sent, DRIVER_WAIT);
	}
	if(accepted != INVALID_SOCKET)
		tessaro_socket_close(accepted);
	return NULL;
}

/* a signed call with a token through the front: a request sent again for a 401 goes with WS-Security
 * headers of its own, which the server's replay check takes */
static void fronted(void)
{
	served_client_t client;
	served_calls_t *calls = served_calls_new(1);
	served_GreetRequest_msg_t greet;
	served_GreetReply_msg_t greeting;
	served_soap_fault_msg_t fault;
	served_call_t *call;
	thread_t thread;
	int requests = 0;

	start_peer();
	client_at(&client, peer_endpoint);
	served_client_set_credentials(&client, "user", "pass");
	if(served_client_set_wsse_user(&client, "bob", "secret", SERVED_WSSE_PASSWORD_DIGEST) != 0 ||
			served_client_set_wsse_signature(&client, "signer.key", "signer.pem", NULL, SERVED_WSSE_RSA_SHA256, SERVED_WSSE_DIGEST_SHA256) != 0)
		printf("settings: %s\n", served_client_error_detail(&client));
	memset(&greet, 0, sizeof(greet));
	greet.Greet.name = "bob";
	if(!thread_start(&thread, front, &requests)){
		printf("no thread\n");
		exit(1);
	}
	served_Greet_start(calls, &client, &greet, &greeting, &fault, &call);
	served_calls_run(calls);
	thread_join(thread);
	printf("sent again past a front: %d %s%s; %d requests\n", served_call_result(call),
		greeting.GreetResponse.greeting != NULL ? greeting.GreetResponse.greeting : "", fault.faultstring, requests);
	served_free_Greet(&greeting);
	served_free_fault(&fault);
	served_call_free(call);
	served_calls_free(calls);
	served_client_set_wsse_signature(&client, NULL, NULL, NULL, SERVED_WSSE_RSA_SHA256, SERVED_WSSE_DIGEST_SHA256);
	tessaro_socket_close(peer_listener);
}

/* WS-Security in flight as in a blocking call: a server that requires a UsernameToken and a signature
 * and signs its answers; calls whose requests carry both and whose answers are verified are answered,
 * calls that trust another signer refuse each answer, and calls without a token get the server's fault */
static void security(void)
{
	static const struct{
		const char *name;
		const char *user;
		const char *trusted;
	}rows[] = {
		{"signed both ways", "bob", "signer.pem"},
		{"answers of an untrusted signer", "bob", "stranger.pem"},
		{"no token", NULL, "signer.pem"},
	};
	static served_service_t service;
	static tessaro_server_config_t config;
	static tessaro_wsse_t settings;
	static served_GreetReply_msg_t greetings[100];
	static served_soap_fault_msg_t faults[100];
	served_client_t client;
	served_calls_t *calls;
	served_GreetRequest_msg_t greet;
	served_call_t *call;
	char why[256];
	size_t row;
	int i, results[3];

	memset(&settings, 0, sizeof(settings));
	settings.use = TESSARO_WSSE_SIGN | TESSARO_WSSE_TIMESTAMP | TESSARO_WSSE_VERIFY | TESSARO_WSSE_REQUIRE_USER;
	settings.password_of = password_of;
	if(tessaro_wsse_key_load(&settings.key, "signer.key", "signer.pem", NULL, why, sizeof(why)) != 0 ||
			tessaro_wsse_trust_load(&settings.trust, "signer.pem", why, sizeof(why)) != 0 || tessaro_wsse_replay_new(&settings.replay, 0) != 0){
		printf("keys: %s\n", why);
		return;
	}
	memset(&service, 0, sizeof(service));
	service.Greet = serve_greet;
	service.wsse = &settings;
	start_served(&config, &service);
	memset(&greet, 0, sizeof(greet));
	greet.Greet.name = "bob";
	for(row = 0; row < sizeof(rows) / sizeof(rows[0]); row++){
		client_at(&client, endpoint);
		if(served_client_set_wsse_user(&client, rows[row].user, "secret", SERVED_WSSE_PASSWORD_DIGEST) != 0 ||
				served_client_set_wsse_signature(&client, "signer.key", "signer.pem", NULL, SERVED_WSSE_RSA_SHA256, SERVED_WSSE_DIGEST_SHA256) != 0 ||
				served_client_set_wsse_trust(&client, rows[row].trusted) != 0)
			printf("settings: %s\n", served_client_error_detail(&client));
		calls = served_calls_new(4);
		for(i = 0; i < 100; i++)
			if(served_Greet_start(calls, &client, &greet, &greetings[i], &faults[i], &call) == 0)
				served_call_set_user(call, &greetings[i]);
		served_calls_run(calls);
		memset(results, 0, sizeof(results));
		while((call = served_calls_done(calls)) != NULL){
			i = (int)((served_GreetReply_msg_t *)served_call_user(call) - greetings);
			if(served_call_result(call) == 0 && greetings[i].GreetResponse.greeting != NULL && strcmp(greetings[i].GreetResponse.greeting, "Hello, bob!") == 0)
				results[0]++;
			else if(served_call_result(call) == SERVED_ERR_SECURITY && strstr(served_call_error_detail(call), "security check") != NULL)
				results[1]++;
			else if(served_call_result(call) == SERVED_FAULT && strstr(faults[i].faultcode, "InvalidSecurity") != NULL)
				results[2]++;
			else
				printf("call %d: %d %s\n", i, served_call_result(call), served_call_error_detail(call));
			served_free_Greet(&greetings[i]);
			served_free_fault(&faults[i]);
			served_call_free(call);
		}
		printf("%s: answered %d refused %d faults %d\n", rows[row].name, results[0], results[1], results[2]);
		served_calls_free(calls);
		served_client_set_wsse_signature(&client, NULL, NULL, NULL, SERVED_WSSE_RSA_SHA256, SERVED_WSSE_DIGEST_SHA256);
		served_client_set_wsse_trust(&client, NULL);
	}
	fronted();
	tessaro_server_free(server);
	tessaro_wsse_key_free(settings.key);
	tessaro_wsse_trust_free(settings.trust);
	tessaro_wsse_replay_free(settings.replay);
}

int main(int argc, char **argv)
{
	const char *mode = argc > 1 ? argv[1] : "";
	setvbuf(stdout, NULL, _IONBF, 0);
	if(strcmp(mode, "thousand") == 0)
		thousand();
	else if(strcmp(mode, "phases") == 0)
		phases();
	else if(strcmp(mode, "far") == 0)
		far_deadlines();
	else if(strcmp(mode, "answers") == 0)
		answers();
	else if(strcmp(mode, "challenges") == 0)
		challenges();
	else if(strcmp(mode, "security") == 0)
		security();
	else if(strcmp(mode, "proxies") == 0)
		proxies();
	else if(strcmp(mode, "names") == 0)
		names();
	else if(strcmp(mode, "slow") == 0)
		slow();
	else if(strcmp(mode, "handoff") == 0)
		handoff();
	else if(strcmp(mode, "tls") == 0)
		tls();
	else if(strcmp(mode, "fronted") == 0)
		tls_fronted();
#ifndef _WIN32
	else if(strcmp(mode, "counted") == 0)
		counted();
	else if(strcmp(mode, "held") == 0)
		held_by_calls();
	else if(strcmp(mode, "reused") == 0)
		packets_reused();
#endif
	return 0;
}
)";

// Adds no members to ServedDriverTest; it only names the suite these tests belong to.
class CallsInFlightTest : public ServedDriverTest {};

// An operation's form in flight is left out where one of its functions would take another operation's
// name or one the generated code holds; the rest of the library still builds.
TEST_F(CallsInFlightTest, AFormThatWouldTakeAnotherNameIsLeftOut)
{
    // Six operations, chosen so that some in-flight names clash: Get_start is also what the
    // in-flight form of Get would be called, Peek sits beside Peek_answered, and server is a plain
    // word the generated code may use for itself.
    const std::vector<std::string> operations = {"Get", "Get_start", "Put", "Peek", "Peek_answered", "server"};
    // One input message per operation, named after it with the suffix In and holding a single int
    // part x; each pair of tags is appended with no separator.
    std::string messages;
    for (const std::string& name : operations)
        messages += "<message name=\"" + name + "In\"><part name=\"x\" type=\"xsd:int\"/></message>";
    view(encodedOneWayService(operations, "", messages));
    // emitLibrary is called once for each name, and the first emitted file's text becomes header
    // while the second's becomes source; the structured binding holds copies of both strings.
    const auto [header, source] = std::pair{emitLibrary("t")[0].second, emitLibrary("t")[1].second};
    // Each row is the start of an in-flight function's declaration, up to its first parameter's
    // type, and says whether the header must hold it. The false rows are Get, whose start name is
    // the operation Get_start's own name; Peek, beside Peek_answered; and server. The true rows
    // are the forms that clash with nothing: Get_start_start, Put_start and Peek_answered_start.
    const struct {
        const char* start;
        // True when the header must contain start; false when the form must be left out.
        bool declared;
    } cases[] = {{"t_Get_start(t_calls_t", false},      {"t_Get_start_start(t_calls_t", true}, {"t_Put_start(t_calls_t", true},
                 {"t_Peek_start(t_calls_t", false},     {"t_Peek_answered_start(t_calls_t", true},
                 {"t_server_start(t_calls_t", false}};
    // A plain substring search, so a row matches wherever its text appears in the header.
    // Streaming the row's text into the failure message names the case that went wrong.
    for (const auto& c : cases)
        EXPECT_EQ(header.find(c.start) != std::string::npos, c.declared) << c.start;
    // The declaration checks above run even without a compiler; only the build check below is
    // skipped.
    if (!canCompileC())
        GTEST_SKIP() << "no C compiler";
    // The source is compiled with the emitted header supplied under the name t_api.h, and
    // libxml2's headers are put on the include path. Status 0 means the library built with the
    // clashing forms left out.
    const CompileResult compiled = compileC(source, {{"t_api.h", header}}, false, "-I/usr/include/libxml2");
    EXPECT_EQ(compiled.status, 0) << compiled.output;
}

// Builds the driver once, then runs each mode and compares its whole output. In the thousand mode,
// slot i is a call to the dead port when i % 100 == 50 (10 calls) and is cancelled when i % 100 ==
// 70 (10 calls). It gets a fault when i % 10 == 3 (100 calls, none of them 50 or 70), is a Greet
// when i % 3 == 1, and is an Add otherwise. That gives 1000 − 10 − 10 − 100 = 880 answered. For
// example, i = 13 sends a = −13 and expects the fault reason "a is -13". i = 7 expects "Hello,
// n7!". i = 9 sends 9 + 27 and expects the sum 36 (4 × 9).
TEST_F(CallsInFlightTest, ManyCallsFromOneThreadEachGetTheirAnswer)
{
    // canBuildPrograms gates everything below, because every mode needs the built driver.
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    // The driver opens its keys, certificates and exchange files by relative name, so they are all
    // written only once this folder is in place.
    testsupport::ScopedWorkingFolder folder;
    // Asserted rather than expected: with no driver program, none of the modes below could run.
    ASSERT_TRUE(buildServedDriver(CallsInFlightDriver));
    // the support library tests' keys, for WS-Security both ways
    for (const char* name : {"signer.key", "signer.pem", "stranger.pem"})
        testsupport::writeBytes(name, testsupport::readBytes(std::string(KELVANE_HOST_SOURCE_DIR "/tests/runtime/data/wsse/") + name));
    // the TLS server's certificate and key, for 127.0.0.1, and another certificate to trust instead
    for (const char* name : {"server.pem", "server.key"})
        testsupport::writeBytes(name, testsupport::readBytes(std::string(KELVANE_HOST_SOURCE_DIR "/tests/runtime/data/tls/") + name));
    // 1000 calls: 10 to a dead port, 10 cancelled, 100 faults, the rest Add and Greet answered
    expectOutputs({{"thousand", "started 1000 1 in flight\n"
                                "taken 1000 answered 880 faults 100 refused 10 cancelled 10 wrong 0\n"
                                "connections 4\n"},
                   // deadlines end a call with the time-out's result of its phase, cancels with their own;
                   // the call beside it, on its own connection, is answered
                   {"phases", "deadline queued: -2 told; beside 0 Hello, beside!\n"
                              "deadline connecting: -2 told; beside 0 Hello, beside!\n"
                              "deadline tunnelling: -26 told; beside 0 Hello, beside!\n"
                              "deadline handshaking: -2 told; beside 0 Hello, beside!\n"
                              "deadline sending: -3 told; beside 0 Hello, beside!\n"
                              "deadline waiting: -4 told; beside 0 Hello, beside!\n"
                              "deadline reading: -4 told; beside 0 Hello, beside!\n"
                              "cancel queued: -50 told; beside 0 Hello, beside!\n"
                              "cancel connecting: -50 told; beside 0 Hello, beside!\n"
                              "cancel tunnelling: -50 told; beside 0 Hello, beside!\n"
                              "cancel handshaking: -50 told; beside 0 Hello, beside!\n"
                              "cancel sending: -50 told; beside 0 Hello, beside!\n"
                              "cancel waiting: -50 told; beside 0 Hello, beside!\n"
                              "cancel reading: -50 told; beside 0 Hello, beside!\n"},
                   // a deadline past the clock's reach is no time-out, and a call on its way has no status
                   {"far", "queued: queued 0 \"\"\n"
                           "connecting: connecting 0 \"\"\n"
                           "tunnelling: tunnelling 0 \"\"\n"
                           "handshaking: handshaking 0 \"\"\n"
                           "sending: sending 0 \"\"\n"
                           "waiting: waiting 0 \"\"\n"
                           "reading: reading 0 \"\"\n"},
                   // a chunked fault; an answer ended by the close is an HTTP error; a cut one cannot be
                   // read; a challenge is not answered; https to nothing fails to connect, directly or to its proxy
                   {"answers", "answer 0: 1 0 chunked\n"
                               "answer 1: -5 503 \n"
                               "answer 2: -4 0 \n"
                               "answer 3: -10 401 \n"
                               // the second call goes on the kept connection, and again on a new one
                               // once the peer closed that one without an answer
                               "round 0: connecting, 1 chunked\n"
                               "round 1: waiting, then connecting, 1 chunked\n"
                               "https: 7 -2\n"
                               "https proxy: 7 -26\n"
                               "no out: -7\n"},
                   // a service's challenges are answered as a blocking call answers them
                   {"challenges", "basic: 0 0 Hello, peer!; 2 requests, 0 whole: none, Basic dXNlcjpwYXNz\n"
                                  "digest: 0 0 Hello, peer!; 2 requests, 0 whole: none, Digest user n1 00000001 /served\n"
                                  "stale: 0 0 Hello, peer!; 3 requests, 0 whole: none, Digest user n1 00000001 /served, "
                                  "Digest user n2 00000001 /served\n"
                                  "refused: -10 401 -; 2 requests, 0 whole: none, Basic dXNlcjpwYXNz\n"
                                  "no credentials: -10 401 -; 1 requests, 0 whole: none\n"
                                  "digest kept: 0 0 Hello, peer!, 0 0 Hello, peer!, 0 0 Hello, peer!; 4 requests, 0 whole: none, "
                                  "Digest user n1 00000001 /served, Digest user n1 00000002 /served, Digest user n1 00000003 /served\n"},
                   // WS-Security both ways: tokens and signatures go, answers are verified
                   {"security", "signed both ways: answered 100 refused 0 faults 0\n"
                                "answers of an untrusted signer: answered 0 refused 100 faults 0\n"
                                "no token: answered 0 refused 0 faults 100\n"
                                // a request sent again for a 401 goes with a nonce of its own
                                "sent again past a front: 0 Hello, bob!; 2 requests\n"},
                   // plain http through a proxy, its challenges answered
                   {"proxies", "through: 0 0 Hello, peer!; 1 requests, 1 whole: none\n"
                               "basic: 0 0 Hello, peer!; 2 requests, 2 whole: none, Basic dXNlcjpwYXNz\n"
                               "digest: 0 0 Hello, peer!; 2 requests, 2 whole: none, Digest user p1 00000001 http://svc.example:81/served\n"
                               "refused: -26 407 -; 2 requests, 2 whole: none, Basic dXNlcjpwYXNz\n"
                               "no credentials: -26 407 -; 1 requests, 1 whole: none\n"
                               "digest kept: 0 0 Hello, peer!, 0 0 Hello, peer!; 3 requests, 3 whole: none, "
                               "Digest user p1 00000001 http://svc.example:81/served, Digest user p1 00000002 http://svc.example:81/served\n"},
                   // host names looked up beside the loop
                   {"names", "resolving 3, queued 8\n"
                             "nowhere: not found\n"
                             "answered 10\n"
                             "resolving, resolving\n"
                             "cancel: -50 cancelled while resolving; deadline: -2 told\n"},
                   // a queued call that ends as it is handed the connection passes it on to the next
                   {"handoff", "queued 1 1 1\n"
                               "answered 4 refused 1 cancelled 1 wrong 0\n"},
                   // a thousand calls to a peer that answers a few bytes at a time
                   {"slow", "slow peer: answered 1000 wrong 0; it answered 1000\n"},
#ifndef _WIN32
                   // https to the generated server (which takes no TLS under Wine: the phases above take
                   // the Windows build's handshake as far as a peer that says nothing lets it)
                   {"tls", "https: answered 200 untrusted 200 other 0; connections 4\n"
                           "tunnel through: answered 3 of 3; none\n"
                           "tunnel basic: answered 3 of 3; none, Basic dXNlcjpwYXNz\n"
                           "(-26 407) tunnel no credentials: answered 0 of 1; none\n"},
                   // a call given a kept connection straight from the call that read its answer there
                   // makes no wait of its own: only the loop's rounds wait (the waits counted natively)
                   {"counted", "answered 200 wrong 0; waits beside the loop's 0\n"},
                   // a thousand calls started at once hold little each while they wait, and the calls moved on
                   // one client block and one packet at a time (the blocks counted natively)
                   {"held", "answered 1000 wrong 0; a queued call holds under 136 bytes: 1; at once 1 client blocks and 1 packets\n"
                            // each queued call, and the set beside them, held within their bounds
                            "a queued call holds within its bound, the set beside its calls within its\n"},
                   // the calls' packets come from the one the set keeps once an answer was read into it (two
                   // a call made its own: the request's and the answer's)
                   {"reused", "answered 1000 wrong 0; packets made for them: fewer than 16: 1\n"},
#endif
                  },
                  " " + servedWsdl());
    // https in flight through a TLS front of the build machine's (python3's TLS) to the server speaking
    // plain http: natively, and under Wine, where the server's side takes no TLS, the Windows build's
    // client TLS from handshake to answers on kept sessions, and its refusal of an untrusted certificate
    const std::string front = "/usr/bin/python3 " KELVANE_HOST_SOURCE_DIR "/tests/generator/emit/data/server/tls_front.py";
    // Starts the TLS front in the background with the server's certificate and key, and records
    // its process id in front.pid. The shell then polls up to 600 times at 0.1 s (about a minute)
    // for front-port.txt and exits 1 if it never appears, in which case front.log is printed. The
    // fronted mode reads that port, and it writes the generated server's port to front-backend.txt
    // by renaming a finished .part file, so the file never appears half written.
    ASSERT_EQ(runHostCommand(front + " server.pem server.key front-port.txt front-backend.txt </dev/null >front.log 2>&1 & "
                             "echo $! > front.pid; for i in $(seq 600); do [ -f front-port.txt ] && exit 0; sleep 0.1; done; exit 1"),
              0)
        << testsupport::readBytes("front.log");
    // Its destructor kills the front by the recorded pid when the test leaves this scope, whether
    // the expectation below passes or fails.
    struct FrontStop {
        ~FrontStop() { runHostCommand("kill $(cat front.pid)"); }
    } stop;
    // Runs the same checks as the tls mode's first line, but through the front: 200 calls answered
    // while the server's certificate is trusted and 200 refused while another is trusted, over 4
    // kept connections.
    expectOutputs({{"fronted", "https: answered 200 untrusted 200 other 0; connections 4\n"}}, " " + servedWsdl());
}

} // namespace
