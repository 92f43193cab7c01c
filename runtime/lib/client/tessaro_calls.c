// SPDX-License-Identifier: Apache-2.0
/* tessaro: calls in flight (see tessaro_calls.h). */
#include "tessaro_calls.h"

#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include "tessaro_http.h"
#include "tessaro_socket.h"
#include "tessaro_tls.h"
#include "tessaro_util.h"

//calls in flight: many calls from one thread, each a state machine that the caller's loop moves on
//as its connection becomes ready. A call keeps what the caller asked and is encoded whole (the
//blocking call's encoders, the message kept rather than sent) once a connection of the set's pool
//for its endpoint is its, and again for each send a challenge asks for; its answer's bytes gather in
//a buffer of its own until the answer's framing says it is whole; then the blocking call's reader
//reads it from that buffer, so that both read HTTP alike. A call waiting in the queue holds little
//more than its own record; one on a connection holds its work, and a client only while it is moved on

//the room an answer's buffer starts with, and grows from by doubling
#define FLIGHT_FIRST_ROOM	4096

//one connection of the set, to one endpoint: busy with a call, or kept for the next one
typedef struct flight_link_t{
	struct flight_link_t	*next;
	tessaro_socket_t	socket;
	tessaro_tls_t	*tls;	//an https connection's session, once its handshake began
	tessaro_proxy_tunnel_t	*tunnel;	//an https call's tunnel through its proxy while it is being opened
	tessaro_port_t	port;
	tessaro_call_t	*call;	//NULL: kept open, idle
	int	slot;	//its call's descriptor's place in the array tessaro_calls_fds filled last, or -1
	char	host[1];	//as long as the name it holds: the block is made for it
}flight_link_t;

//what the calls of a set learn that its later calls from the same settings go on with, as one
//client's blocking calls go on with it: the service's last challenge (a Digest nonce answered once,
//then counted on), the proxy's, and the proxy's credentials the environment named
typedef struct flight_learned_t{
	int	auth_scheme;
	tessaro_digest_state_t	digest;
	int	proxy_scheme;
	tessaro_digest_state_t	proxy_digest;
	char	proxy_user[TESSARO_CLIENT_PROXY_CREDENTIAL];
	char	proxy_password[TESSARO_CLIENT_PROXY_CREDENTIAL];
}flight_learned_t;

//a client's endpoint and settings as a set's calls started with them: one copy, shared by the calls
//started in a row from the same settings and freed with the last of them, with where their
//connections go (worked out by the first of them) and what their challenges taught
typedef struct flight_settings_t{
	struct tessaro_calls_t	*calls;	//the set whose calls they are
	int	users;	//the calls, and the set while they are its last
	int	routed;
	char	target[256];	//where the connections go: the endpoint's host, or its proxy's
	tessaro_port_t	target_port;
	int	proxied;	//through a proxy (plain http: the request line names the whole address)
	tessaro_client_t	client;
	flight_learned_t	*learned;	//NULL while every call's is none: a client copied from them holds it
	//the connection's record as a call's client begins it, its request line's target worked out once
	//for the calls that share these settings (targeted says it is)
	int	targeted;
	tessaro_trans_t	connection;
}flight_settings_t;

//what a call holds from when a connection is its (or its request was encoded) until it ends: its
//client and link, its request encoded, its exchange and the answer's bytes
typedef struct flight_work_t{
	tessaro_client_t	*client;	//as the call's record holds it when it has no work
	flight_link_t	*link;
	char	*message;	//the request, encoded whole
	tessaro_size_t	message_length;
	tessaro_size_t	sent;	//of the message, on the connection now
	//from when the answer is read: the request's addressing headers (wsa, kept from the encoding) and
	//the answer, one block
	void	*request;
	void	*pk;
	void	*wsa;	//NULL when the request carried no addressing headers
	const tessaro_wsse_t	*wsse;	//the WS-Security settings the request went with, which its answer is checked against
	tessaro_resolve_t	*lookup;	//the target's lookup, once a connection of its own was wanted
	int	address_index;	//of the lookup's addresses, the one connected to last
	int	wants_write;	//in TLS's handshake: it waits for room to send rather than for the peer's bytes
	int	reused;	//the link was kept from an earlier call
	int	again;	//the request went again on a new connection already
	char	*answer;	//the answer's bytes (have of them, in size bytes of room)
	size_t	have, size;
	tessaro_http_answer_frame_t	frame;	//the answer's framing, as far as its bytes have come
	//the service's challenges answered, as a blocking call answers them: the credentials the message
	//carries (of sent_scheme), the challenges answered and whether a stale nonce was
	int	authorized, sent_scheme, challenges, stale_answered;
	//the proxy's: the credentials the message carries, the challenges answered
	int	proxy_authorized, proxy_challenges;
}flight_work_t;

//the deadline's bits in a call's record: a deadline later than it holds is its latest (some
//hundred years from the clock's start)
#define FLIGHT_DEADLINE_BITS	54
#define FLIGHT_DEADLINE_MOST	(((tessaro_usec_t)1 << (FLIGHT_DEADLINE_BITS - 1)) - 1)

//a call's record: every call started and not yet done holds one (a thousand queued hold a thousand),
//so it keeps one pointer for what only a call on a connection or a call that failed holds, finds its
//set through its settings, shares its operation's room with what only an ended call tells, keeps
//the fault's place only when the caller gave one, and packs its small fields beside its deadline:
//sixty-four bytes, so that with a small request it is one block of eighty
struct tessaro_call_t{
	tessaro_call_t	*prev, *next;	//in the set's calls in flight, or its done calls
	//working: the call's work (flight_work_t), which holds its link and client; else its client, or
	//NULL. A call holds a client of its own (its settings' copy, with its connection, detail and
	//status) while it is moved on, and once it failed, for its detail
	void	*held;
	union{
		flight_settings_t	*settings;	//settled: from its launch until it ends; its set is theirs
		tessaro_calls_t	*calls;	//else its set: NULL once the caller took it from the set's done calls
	}of;
	union{
		const tessaro_operation_t	*operation;	//the call's row of the project's operations, until it ends
		struct{
			int	result;
			int	http_status;	//once it has no client
		}ended;
	}as;
	void	*out;
	void	*user;
	tessaro_usec_t	deadline:FLIGHT_DEADLINE_BITS;	//0: none
	unsigned long long	phase:5;
	unsigned long long	queued:1;	//in the set's queue rather than among the calls on a connection
	unsigned long long	basic_first:1;	//Basic credentials go with the first request, before any challenge
	unsigned long long	working:1;
	unsigned long long	settled:1;
	unsigned long long	faulted:1;	//the caller's place for a fault follows its request
	//the caller's request as it started the call follows the record (flight_asked), and then, where
	//the caller gave one, the place of its fault (flight_fault)
};

//where a call's copy of the caller's request lies behind its record, as aligned as a block of its own
#define FLIGHT_ASKED_AT	((sizeof(tessaro_call_t) + 15) / 16 * 16)
//where the place of its fault lies behind a request of in_size bytes
#define FLIGHT_FAULT_AT(in_size)	(FLIGHT_ASKED_AT + ((in_size) + sizeof(void *) - 1) / sizeof(void *) * sizeof(void *))

static flight_work_t *flight_work(const tessaro_call_t *call)
{
	return call->working ? (flight_work_t *)call->held : NULL;
}

static tessaro_client_t *flight_client(const tessaro_call_t *call)
{
	return call->working ? ((flight_work_t *)call->held)->client : (tessaro_client_t *)call->held;
}

static flight_link_t *flight_link(const tessaro_call_t *call)
{
	return call->working ? ((flight_work_t *)call->held)->link : NULL;
}

//client (or NULL) as the call's, where its record or its work holds it
static void flight_hold_client(tessaro_call_t *call, tessaro_client_t *client)
{
	if(call->working)
		((flight_work_t *)call->held)->client = client;
	else
		call->held = client;
}

//at, as near as the record holds it
static void flight_set_deadline(tessaro_call_t *call, tessaro_usec_t at)
{
	call->deadline = at > FLIGHT_DEADLINE_MOST ? FLIGHT_DEADLINE_MOST : at < -FLIGHT_DEADLINE_MOST ? -FLIGHT_DEADLINE_MOST : at;
}

static const void *flight_asked(const tessaro_call_t *call)
{
	return (const char *)call + FLIGHT_ASKED_AT;
}

//the caller's place for the call's fault, or NULL (while the call has its operation)
static void *flight_fault(const tessaro_call_t *call)
{
	void	*fault = NULL;

	if(call->faulted)
		memcpy(&fault, (const char *)call + FLIGHT_FAULT_AT(call->as.operation->in_size), sizeof(fault));
	return fault;
}

//the call's settings, or NULL before its launch and once it ended
static flight_settings_t *flight_settings(const tessaro_call_t *call)
{
	return call->settled ? call->of.settings : NULL;
}

//the call's set: NULL once the caller took the call from the set's done calls
static tessaro_calls_t *flight_calls(const tessaro_call_t *call)
{
	return call->settled ? call->of.settings->calls : call->of.calls;
}

struct tessaro_calls_t{
	const tessaro_calls_project_t	*project;
	int	per_endpoint;
	int	flying;
	tessaro_call_t	*first, *last;	//in flight on a connection, or on their way to one
	tessaro_call_t	*queued_first, *queued_last;	//waiting for a connection, in the order they started
	tessaro_usec_t	queue_check;	//0, or a deadline no later than the queued calls' soonest
	tessaro_call_t	*done_first, *done_last;
	flight_link_t	*links;
	//the link a call that just read its whole answer, nothing behind it, hands to a queued call: it
	//needs no look for bytes nobody asked for (the look costs a system call), and should the
	//server have closed it meanwhile, the request goes again on a new one as from any kept link
	flight_link_t	*handed;
	flight_settings_t	*recent;	//the settings the last call started with
	//client blocks calls no longer hold, kept for the next calls moved on (two: a call that ends holds
	//its own while the queued call it hands its connection to is moved on), and the settings each was
	//made from (held while it is kept, so that their block is no other's meanwhile)
	tessaro_client_t	*spare[2];
	flight_settings_t	*spare_of[2];
	//the blocks of the last call's exchange (its work, its answer's first room, its answer's packet),
	//kept for the next call's: one of each, as a call that ends gives its own back before the next
	//takes them. The packet is kept once an answer was read into it: it holds the next request while
	//that is encoded, and then its answer, so that a set whose calls only wait holds none
	void	*spare_work, *spare_answer, *spare_packet;
};

static void flight_settings_release(flight_settings_t *settings)
{
	if(settings != NULL && --settings->users == 0){
		free(settings->learned);
		free(settings);
	}
}

//a block of size bytes: the set's spare (*spare) when it keeps one, else a new one
static void *flight_block(void **spare, size_t size)
{
	void	*block = *spare;

	if(block == NULL)
		return malloc(size);
	*spare = NULL;
	return block;
}

//a block no longer held, kept as the set's spare (*spare) when it has none, else freed
static void flight_unblock(void **spare, void *block)
{
	if(*spare == NULL)
		*spare = block;
	else
		free(block);
}

//client's endpoint and settings into to, without its connection, detail and status
static void flight_copy(tessaro_client_t *to, const tessaro_client_t *client)
{
	memcpy(to, client, sizeof(*client));
	memset(&to->connection, 0, sizeof(to->connection));
	memset(to->error_detail, 0, sizeof(to->error_detail));
	to->connected = 0;
	to->http_status = 0;
}

//a text of a block of size bytes: as far as its end (the bytes behind it are no part of it)
static void flight_text_copy(char *to, const char *from, size_t size)
{
	const char	*end = (const char *)memchr(from, '\0', size);

	memcpy(to, from, end != NULL ? (size_t)(end - from) + 1 : size);
}

//a challenge's state, its texts as far as their ends: a call learns and is taught its challenges at
//each step, and most are short or none. Its texts are its first three fields
typedef char	flight_digest_texts[offsetof(tessaro_digest_state_t, opaque) == 2 * (TESSARO_AUTHINFO_LEN + 1) &&
	offsetof(tessaro_digest_state_t, opaque_given) - offsetof(tessaro_digest_state_t, opaque) < TESSARO_AUTHINFO_LEN + 1 + sizeof(int) ? 1 : -1];

static void flight_digest_copy(tessaro_digest_state_t *to, const tessaro_digest_state_t *from)
{
	size_t	texts_end = offsetof(tessaro_digest_state_t, opaque_given);

	flight_text_copy(to->realm, from->realm, sizeof(to->realm));
	flight_text_copy(to->nonce, from->nonce, sizeof(to->nonce));
	flight_text_copy(to->opaque, from->opaque, sizeof(to->opaque));
	memcpy((char *)to + texts_end, (const char *)from + texts_end, sizeof(*to) - texts_end);
}

//whether a challenge's state is none (as a client begins, or forgets it)
static int flight_digest_none(const tessaro_digest_state_t *digest)
{
	static const tessaro_digest_state_t	none;
	size_t	texts_end = offsetof(tessaro_digest_state_t, opaque_given);

	return digest->realm[0] == '\0' && digest->nonce[0] == '\0' && digest->opaque[0] == '\0' &&
		memcmp((const char *)digest + texts_end, (const char *)&none + texts_end, sizeof(none) - texts_end) == 0;
}

//whether the client has learned nothing: no challenge from the service or its proxy, nor the proxy's credentials
static int flight_unlearned(const tessaro_client_t *client)
{
	return client->auth_scheme == 0 && client->proxy_scheme == 0 && client->proxy_user[0] == '\0' && client->proxy_password[0] == '\0' &&
		flight_digest_none(&client->digest) && flight_digest_none(&client->proxy_digest);
}

//what client learned, into the settings' (their block made once there is something to learn; without
//memory for it, it is forgotten, and the next call is challenged anew)
static void flight_learn(flight_settings_t *settings, const tessaro_client_t *client)
{
	flight_learned_t	*learned = settings->learned;

	if(learned == NULL && (flight_unlearned(client) || (learned = (flight_learned_t *)malloc(sizeof(*learned))) == NULL))
		return;
	settings->learned = learned;
	learned->auth_scheme = client->auth_scheme;
	flight_digest_copy(&learned->digest, &client->digest);
	learned->proxy_scheme = client->proxy_scheme;
	flight_digest_copy(&learned->proxy_digest, &client->proxy_digest);
	memcpy(learned->proxy_user, client->proxy_user, sizeof(learned->proxy_user));
	memcpy(learned->proxy_password, client->proxy_password, sizeof(learned->proxy_password));
}

//what the set learned, into a call's client (made from the settings, or from a client that learned
//nothing while they learned nothing)
static void flight_taught(tessaro_client_t *client, const flight_settings_t *settings)
{
	const flight_learned_t	*learned = settings->learned;

	if(learned == NULL)
		return;
	client->auth_scheme = learned->auth_scheme;
	flight_digest_copy(&client->digest, &learned->digest);
	client->proxy_scheme = learned->proxy_scheme;
	flight_digest_copy(&client->proxy_digest, &learned->proxy_digest);
	memcpy(client->proxy_user, learned->proxy_user, sizeof(client->proxy_user));
	memcpy(client->proxy_password, learned->proxy_password, sizeof(client->proxy_password));
}

//whether the bytes of the records a and b from from up to to are the same
static int flight_same_between(const tessaro_client_t *a, const tessaro_client_t *b, size_t from, size_t to)
{
	return memcmp((const char *)a + from, (const char *)b + from, to - from) == 0;
}

//whether the texts of two challenges' states are the same: as a client begins, none in either (their
//ends are at their starts, whatever lies behind), else compared whole
static int flight_same_digest_texts(const tessaro_digest_state_t *a, const tessaro_digest_state_t *b)
{
	if(a->realm[0] == '\0' && a->nonce[0] == '\0' && a->opaque[0] == '\0' && b->realm[0] == '\0' && b->nonce[0] == '\0' && b->opaque[0] == '\0')
		return 1;
	return memcmp(a, b, offsetof(tessaro_digest_state_t, opaque_given)) == 0;
}

//flight_same skips two spans of the record and the challenges' texts, and compares the rest in its
//order: a field moved into a skipped span, or the spans moved out of that order, fails the build
//rather than a comparison that passes over a setting
typedef struct flight_trans_aligned_t{
	char	first;
	tessaro_trans_t	trans;
}flight_trans_aligned_t;
#define FLIGHT_AT(field)	offsetof(tessaro_client_t, field)
#define FLIGHT_END(field)	(FLIGHT_AT(field) + sizeof(((tessaro_client_t *)0)->field))
#define FLIGHT_TRANS_ALIGN	offsetof(flight_trans_aligned_t, trans)
typedef char	flight_status_span[FLIGHT_AT(error_detail) == FLIGHT_END(http_status) ? 1 : -1];
typedef char	flight_link_span[FLIGHT_AT(connection) == (FLIGHT_END(connected) + FLIGHT_TRANS_ALIGN - 1) / FLIGHT_TRANS_ALIGN * FLIGHT_TRANS_ALIGN ? 1 : -1];
typedef char	flight_spans_in_order[FLIGHT_AT(http_status) > 0 && FLIGHT_END(error_detail) <= FLIGHT_AT(proxy_digest) &&
	FLIGHT_END(proxy_digest) <= FLIGHT_AT(connected) && FLIGHT_END(connection) <= FLIGHT_AT(digest) &&
	FLIGHT_END(digest) <= sizeof(tessaro_client_t) ? 1 : -1];

//whether client holds the settings that held (made by flight_copy) holds: their bytes compared
//where they lie, but for those flight_copy clears (the status and its detail, the connection) and
//the challenges' texts (nearly half the record) behind their ends, so that no copy is made only to be
//compared
static int flight_same(const tessaro_client_t *held, const tessaro_client_t *client)
{
	const size_t	texts = offsetof(tessaro_digest_state_t, opaque_given);
	const size_t	status = offsetof(tessaro_client_t, http_status), status_end = offsetof(tessaro_client_t, error_detail) + sizeof(held->error_detail);
	const size_t	link = offsetof(tessaro_client_t, connected), link_end = offsetof(tessaro_client_t, connection) + sizeof(held->connection);
	const size_t	proxy_digest = offsetof(tessaro_client_t, proxy_digest), digest = offsetof(tessaro_client_t, digest);

	return flight_same_between(held, client, 0, status) && flight_same_between(held, client, status_end, proxy_digest) &&
		flight_same_digest_texts(&held->proxy_digest, &client->proxy_digest) && flight_same_between(held, client, proxy_digest + texts, link) &&
		flight_same_between(held, client, link_end, digest) && flight_same_digest_texts(&held->digest, &client->digest) &&
		flight_same_between(held, client, digest + texts, sizeof(*held));
}

//the settings of a call whose request is built in client: the last call's when the client holds the
//same, else a copy of its own. NULL when no memory is left
static flight_settings_t *flight_settings_of(tessaro_calls_t *calls, const tessaro_client_t *client)
{
	flight_settings_t	*settings = calls->recent;

	if(settings == NULL || !flight_same(&settings->client, client)){
		if((settings = (flight_settings_t *)malloc(sizeof(*settings))) == NULL)
			return NULL;
		flight_copy(&settings->client, client);
		settings->calls = calls;
		settings->users = 1;
		settings->routed = 0;
		settings->targeted = 0;
		settings->learned = NULL;
		flight_learn(settings, client);
		flight_settings_release(calls->recent);
		calls->recent = settings;
	}
	settings->users++;
	return settings;
}

//whether a call of operation from client goes with the settings the last call started with, as they
//are after its move to its port: the caller's record compared where it lies, no copy made of it
static int flight_recent_for(const tessaro_calls_t *calls, const tessaro_client_t *client, const tessaro_operation_t *operation)
{
	const flight_settings_t	*settings = calls->recent;

	//a port other than the one the client was moved to last moves its copy
	if(settings == NULL || (client->port_endpoint != NULL && strcmp(client->port_endpoint, operation->endpoint) != 0))
		return 0;
	return flight_same(&settings->client, client);
}

//the request line's target in the connection's record of client (made from settings): worked out
//once for the settings where they know their route, and copied for each client made from them after
static void flight_target(tessaro_client_t *client, flight_settings_t *settings)
{
	if(settings->targeted){
		memcpy(&client->connection, &settings->connection, sizeof(client->connection));
		return;
	}
	if(tessaro_client_request_target(client, settings->proxied) == 0 && settings->routed){
		memcpy(&settings->connection, &client->connection, sizeof(settings->connection));
		settings->targeted = 1;
	}
}

//the request line's target in the connection's record of client (made from settings, or a call's own
//copy of the caller's, whose record is empty): worked out only where flight_target found none to copy
static int flight_request_target(tessaro_client_t *client, const flight_settings_t *settings)
{
	if(settings->targeted && client->connection.url[0] != '\0')
		return 0;
	return tessaro_client_request_target(client, settings->proxied);
}

//the client a call made from settings no longer holds: one of the set's spares when it has room, else freed
static void flight_spare(tessaro_calls_t *calls, tessaro_client_t *client, flight_settings_t *settings)
{
	int	i = calls->spare[0] == NULL ? 0 : 1;

	if(client == NULL)
		return;
	if(calls->spare[i] != NULL || settings == NULL){
		free(client);
		return;
	}
	calls->spare[i] = client;
	calls->spare_of[i] = settings;
	settings->users++;
}

//a spare client of the set for the call, made again from the call's settings: when it was made from
//them before (such a spare is taken first), only what a call's steps change in it (its status, detail
//and connection) is set anew; settings NULL: the block as it is, for a call that fills it itself.
//NULL when the set keeps none
static tessaro_client_t *flight_reuse(tessaro_calls_t *calls, const flight_settings_t *settings)
{
	int	i = calls->spare[1] != NULL && (calls->spare[0] == NULL || calls->spare_of[1] == settings) ? 1 : 0;
	tessaro_client_t	*client = calls->spare[i];
	flight_settings_t	*made_of = calls->spare_of[i];

	if(client == NULL)
		return NULL;
	calls->spare[i] = NULL;
	calls->spare_of[i] = NULL;
	if(settings != NULL && made_of != settings){
		memcpy(client, &settings->client, sizeof(*client));
	}else if(settings != NULL){
		client->http_status = 0;
		client->error_detail[0] = '\0';
		client->connected = 0;
		//a connection's record with its request line's target is copied in from the settings after
		if(!settings->targeted)
			memcpy(&client->connection, &settings->client.connection, sizeof(client->connection));
	}
	flight_settings_release(made_of);
	return client;
}

//a call waiting for its connection's events holds no client: what its steps taught goes to the set's
//settings, and the client is made again when it is moved on
static void flight_park(tessaro_call_t *call)
{
	tessaro_client_t	*client = flight_client(call);

	if(client == NULL)
		return;
	flight_learn(call->of.settings, client);
	flight_spare(flight_calls(call), client, call->of.settings);
	flight_hold_client(call, NULL);
}

//the call's client, its settings' copy with what the set learned, when it has none: 0, or -1 when no
//memory is left
static int flight_unpark(tessaro_call_t *call)
{
	tessaro_client_t	*client;

	if(flight_client(call) != NULL)
		return 0;
	if((client = flight_reuse(flight_calls(call), call->of.settings)) == NULL){
		if((client = (tessaro_client_t *)malloc(sizeof(*client))) == NULL)
			return -1;
		memcpy(client, &call->of.settings->client, sizeof(*client));
	}
	flight_hold_client(call, client);
	flight_taught(client, call->of.settings);
	flight_target(client, call->of.settings);
	return 0;
}

static void flight_unlink(tessaro_call_t **first, tessaro_call_t **last, tessaro_call_t *call)
{
	if(call->prev != NULL)
		call->prev->next = call->next;
	else
		*first = call->next;
	if(call->next != NULL)
		call->next->prev = call->prev;
	else
		*last = call->prev;
	call->prev = call->next = NULL;
}

static void flight_append(tessaro_call_t **first, tessaro_call_t **last, tessaro_call_t *call)
{
	call->prev = *last;
	call->next = NULL;
	if(*last != NULL)
		(*last)->next = call;
	else
		*first = call;
	*last = call;
}

static int flight_goes_to(const flight_link_t *link, const tessaro_call_t *call)
{
	return link->port == call->of.settings->target_port && strcmp(link->host, call->of.settings->target) == 0;
}

//drops the link from the set and closes its connection
static void flight_drop(tessaro_calls_t *calls, flight_link_t *link)
{
	flight_link_t	**at;

	for(at = &calls->links; *at != NULL && *at != link; at = &(*at)->next)
		;
	if(*at != NULL)
		*at = link->next;
	tessaro_tls_close(link->tls);
	free(link->tunnel);
	if(link->socket != INVALID_SOCKET)
		tessaro_socket_close(link->socket);
	free(link);
}

static void flight_serve_queue(tessaro_calls_t *calls, const tessaro_call_t *freed);

//the call's link (its work given back already) is done with: kept for the next call to its endpoint
//when keep says so, else closed; a call queued for that endpoint then takes its place
static void flight_release(tessaro_call_t *call, flight_link_t *link, int keep)
{
	tessaro_calls_t	*calls = flight_calls(call);

	if(link == NULL)
		return;
	link->call = NULL;
	link->slot = -1;
	if(!keep)
		flight_drop(calls, link);
	calls->handed = keep ? link : NULL;
	flight_serve_queue(calls, call);
	calls->handed = NULL;
}

//the request encoded: only its addressing headers stay (when it has any), for the answer's check.
//-1 when no memory is left for them
static int flight_encoded(const tessaro_calls_project_t *project, flight_work_t *work, const void *request)
{
	const char	*wsa = (const char *)request + project->wsa_at;

	if(!project->addressed(wsa)){
		free(work->wsa);
		work->wsa = NULL;
		return 0;
	}
	if(work->wsa == NULL && (work->wsa = malloc(project->wsa_size)) == NULL)
		return -1;
	memcpy(work->wsa, wsa, project->wsa_size);
	return 0;
}

//the request (its addressing headers alone) and the answer's packet, for the answer's reading and
//taking: emptied where cleared says so (the reader empties it itself). -1 when no memory is left
static int flight_packets(tessaro_calls_t *calls, flight_work_t *work, int cleared)
{
	const tessaro_calls_project_t	*project = calls->project;

	if(work->pk != NULL)
		return 0;
	//an answer to a request without addressing headers is checked against none: it needs no request
	if(work->wsa == NULL){
		if((work->pk = flight_block(&calls->spare_packet, project->packet_size)) == NULL)
			return -1;
	}else{
		if((work->request = malloc(2 * project->packet_size)) == NULL)
			return -1;
		memset(work->request, 0, project->packet_size);
		memcpy((char *)work->request + project->wsa_at, work->wsa, project->wsa_size);
		work->pk = (char *)work->request + project->packet_size;
	}
	if(cleared)
		memset(work->pk, 0, project->packet_size);
	return 0;
}

//the call's work (the packets, the message and the answer's bytes, its lookup), once it has no more
//use for it; a lookup still under way ends on its own
static void flight_free_exchange(tessaro_call_t *call)
{
	tessaro_calls_t	*calls = flight_calls(call);
	flight_work_t	*work = flight_work(call);

	if(work == NULL)
		return;
	if(work->pk != NULL)
		calls->project->free_packet(work->pk);
	//an answer's packet of its own, or the one in the request's block
	if(work->request == NULL && work->pk != NULL)
		flight_unblock(&calls->spare_packet, work->pk);
	free(work->request);
	free(work->wsa);
	free(work->message);
	//an answer's first room goes to the next call, a grown one back to the heap
	if(work->answer != NULL && work->size == FLIGHT_FIRST_ROOM)
		flight_unblock(&calls->spare_answer, work->answer);
	else
		free(work->answer);
	tessaro_resolve_free(work->lookup);
	call->held = work->client;
	call->working = 0;
	flight_unblock(&calls->spare_work, work);
}

//the call's answer taken when one came whole (result 0), every failure with a detail: its result
static int flight_taken(tessaro_call_t *call, int result)
{
	const tessaro_calls_project_t	*project = flight_calls(call)->project;
	tessaro_client_t	*client = flight_client(call);
	flight_work_t	*work = flight_work(call);
	void	*pk = NULL;

	//a call that never had a connection has no answer, nor a failure of its exchange to tell
	if(work != NULL && flight_packets(flight_calls(call), work, 1) != 0){
		result = tessaro_client_failed(client, TESSARO_CALL_ERR_MEMORY, "no memory for the answer");
	}else if(work != NULL){
		pk = work->pk;
	}
	if(pk != NULL && (result == TESSARO_CALL_ERR_SEND || result == TESSARO_CALL_ERR_RECEIVE || result == TESSARO_CALL_ERR_DECODE || result == TESSARO_CALL_ERR_SECURITY))
		project->exchange_failure(client, pk, result);
	if(result != 0)
		result = tessaro_client_failed(client, result, "%s", project->strerror(result));
	else if(pk != NULL)
		result = project->taken(client, call->as.operation, work->request, pk, call->out, flight_fault(call));
	return result;
}

//ends the call with result (its link kept when keep says so): its answer taken when one came whole,
//every failure with a detail, and it goes to the set's done calls. Its link goes to a call queued
//behind it only once its work and (when it succeeded) its client are given back, so that the next
//call's encoding takes them again rather than a block of its own beside them
static void flight_end(tessaro_call_t *call, int result, int keep)
{
	tessaro_calls_t	*calls = flight_calls(call);
	tessaro_client_t	*client = flight_client(call);
	flight_link_t	*link;
	int	status;

	keep = keep && result == 0;
	//what it learned is the set's before a call queued behind it takes its connection
	if(client != NULL && call->settled)
		flight_learn(call->of.settings, client);
	//without memory for a client to tell why, the result alone says it
	if(flight_unpark(call) != 0)
		result = TESSARO_CALL_ERR_MEMORY;
	else
		result = flight_taken(call, result);
	client = flight_client(call);
	status = client != NULL ? client->http_status : 0;
	link = flight_link(call);
	//the client is the record's again
	flight_free_exchange(call);
	//a call that succeeded has nothing more to tell than its status
	if(result == 0){
		flight_spare(calls, client, flight_settings(call));
		call->held = NULL;
	}
	flight_release(call, link, keep);
	//the settings' room holds its ending from here
	flight_settings_release(flight_settings(call));
	call->settled = 0;
	call->of.calls = calls;
	call->as.ended.result = result;
	call->as.ended.http_status = status;
	call->phase = TESSARO_CALL_DONE;
	calls->flying--;
	if(call->queued)
		flight_unlink(&calls->queued_first, &calls->queued_last, call);
	else
		flight_unlink(&calls->first, &calls->last, call);
	call->queued = 0;
	flight_append(&calls->done_first, &calls->done_last, call);
}

//the call's send on its link from where it got to: the rest waits for the socket to take it
static void flight_send(tessaro_call_t *call);
static void flight_open(tessaro_call_t *call);

//the call's link closed, and another opened in its place
static void flight_reopen(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);

	work->link->call = NULL;
	flight_drop(flight_calls(call), work->link);
	work->link = NULL;
	flight_open(call);
}

//ends the call for want of memory for what: told in its detail when a client could still be made
static void flight_out_of_memory(tessaro_call_t *call, const char *what)
{
	if(flight_unpark(call) == 0)
		tessaro_client_failed(flight_client(call), TESSARO_CALL_ERR_MEMORY, "no memory for %s", what);
	flight_end(call, TESSARO_CALL_ERR_MEMORY, 0);
}

//a failure of the exchange (result, the transport's failure kept): a kept connection that broke
//before the answer's first byte came is opened anew once and the request sent again, as a blocking
//call does
static void flight_broke(tessaro_call_t *call, int result, int failure)
{
	flight_work_t	*work = flight_work(call);

	if(flight_unpark(call) != 0){
		flight_end(call, TESSARO_CALL_ERR_MEMORY, 0);
		return;
	}
	if(work->reused && !work->again && work->have == 0){
		work->again = 1;
		work->reused = 0;
		work->sent = 0;
		flight_reopen(call);
		return;
	}
	work->client->connection.failure = failure;
	work->client->connection.received = work->have;
	flight_end(call, result, 0);
}

//sends what the link's connection takes at once, through its TLS session where it has one
static int flight_send_now(flight_link_t *link, const char *bytes, size_t length, tessaro_size_t *sent)
{
	if(link->tls != NULL)
		return tessaro_tls_send_all(link->tls, bytes, length, sent, 0);
	return tessaro_socket_send_all(link->socket, bytes, length, sent, 0);
}

//receives what has arrived on the link's connection, through its TLS session where it has one: 0 with
//*len of them (0 when none has), TESSARO_END_OF_STREAM or a failure
static int flight_recv_now(flight_link_t *link, char *bytes, tessaro_size_t *len)
{
	int	result;

	if(link->tls == NULL)
		return tessaro_socket_recv_now(link->socket, bytes, len);
	result = tessaro_tls_recv(link->tls, bytes, len, 0);
	return result == TESSARO_TIMEOUT ? 0 : result;
}

static void flight_send(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);
	tessaro_size_t	sent = 0;
	int	result;

	call->phase = TESSARO_CALL_SENDING;
	result = flight_send_now(work->link, work->message + work->sent, work->message_length - work->sent, &sent);
	work->sent += sent;
	if(result == 0)
		call->phase = TESSARO_CALL_WAITING;
	else if(result != TESSARO_TIMEOUT)
		flight_broke(call, TESSARO_CALL_ERR_SEND, result);
}

//connects the call's link to the lookup's address_index-th address of its target; while the lookup
//goes on the call waits for its answer, and the connection is made while the caller's loop waits
static void flight_dial(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);
	tessaro_usec_t	left;
	char	address[64];
	int	result;

	if((result = tessaro_resolve_address(work->lookup, work->address_index, address, sizeof(address))) == TESSARO_TIMEOUT){
		call->phase = TESSARO_CALL_RESOLVING;
		return;
	}
	//an address refused at once (always so where the connect is waited for) passes on to the next, as
	//one refused later does
	while(result == 0){
		//a deadline already past leaves no time, never all the time there is
		left = call->deadline == 0 ? -1 : call->deadline - tessaro_clock_usec();
		result = tessaro_connect_host_unawaited(&work->link->socket, address, call->of.settings->target_port, call->deadline == 0 ? -1 : left < 0 ? 0 : left);
		if(result == 0 || tessaro_resolve_address(work->lookup, work->address_index + 1, address, sizeof(address)) != 0)
			break;
		work->address_index++;
	}
	if(result != 0)
		flight_end(call, tessaro_client_connect_failure(work->client, result, call->of.settings->target, call->of.settings->target_port, call->of.settings->proxied), 0);
	else
		call->phase = TESSARO_CALL_CONNECTING;
}

//opens a new link to the call's target (counted against the set's cap from now), its name looked up
//first, once for the call
static void flight_open(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);
	size_t	name = strlen(call->of.settings->target);
	flight_link_t	*link = (flight_link_t *)calloc(1, offsetof(flight_link_t, host) + name + 1);
	int	result;

	if(link == NULL){
		flight_end(call, tessaro_client_failed(work->client, TESSARO_CALL_ERR_MEMORY, "no memory for a connection"), 0);
		return;
	}
	link->socket = INVALID_SOCKET;
	link->slot = -1;
	memcpy(link->host, call->of.settings->target, name + 1);
	link->port = call->of.settings->target_port;
	link->call = call;
	link->next = flight_calls(call)->links;
	flight_calls(call)->links = link;
	work->link = link;
	if(work->lookup == NULL && (result = tessaro_resolve_begin(&work->lookup, call->of.settings->target)) != 0)
		flight_end(call, tessaro_client_connect_failure(work->client, result, call->of.settings->target, call->of.settings->target_port, call->of.settings->proxied), 0);
	else if(tessaro_resolve_socket(work->lookup) != INVALID_SOCKET)
		//a name being looked up is waited for in the caller's loop, even when its answer came already:
		//a call just started is then always resolving, whatever the resolver's pace
		call->phase = TESSARO_CALL_RESOLVING;
	else
		flight_dial(call);
}

static int flight_encode(tessaro_call_t *call);
static int flight_recredit(tessaro_call_t *call);

//the call's work, its request encoded: 0, or the failure with its detail
static int flight_prepare(tessaro_call_t *call)
{
	flight_work_t	*work;

	if(flight_work(call) == NULL){
		if((work = (flight_work_t *)flight_block(&flight_calls(call)->spare_work, sizeof(*work))) == NULL)
			return tessaro_client_failed(flight_client(call), TESSARO_CALL_ERR_MEMORY, "no memory for the call's exchange");
		memset(work, 0, sizeof(*work));
		//the call's client is its work's from here
		work->client = flight_client(call);
		call->held = work;
		call->working = 1;
	}
	return flight_encode(call);
}

//the call's work, its request encoded (a request whose call kept no copy of it whole was when the
//call started), once a connection is the call's: 0, or -1 when the call ended for want of memory or
//with the encoders' refusal
static int flight_begin(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);
	int	result;

	//a call started without a client of its own takes one now
	if(flight_unpark(call) != 0){
		flight_end(call, TESSARO_CALL_ERR_MEMORY, 0);
		return -1;
	}
	result = work != NULL && work->message != NULL ? 0 : flight_prepare(call);
	if(result != 0){
		flight_end(call, result, 0);
		return -1;
	}
	return 0;
}

//the call on link, kept idle for its endpoint: its request encoded and sent
static void flight_take(tessaro_call_t *call, flight_link_t *link)
{
	flight_work_t	*work;

	if(flight_begin(call) != 0)
		return;
	link->call = call;
	work = flight_work(call);
	work->link = link;
	work->reused = 1;
	flight_send(call);
}

//the call waits in the set's queue, holding no client, until a connection to its endpoint frees
static void flight_queue(tessaro_call_t *call)
{
	tessaro_calls_t	*calls = flight_calls(call);

	//a queued call is passed over by the loop's every round until a connection frees
	call->phase = TESSARO_CALL_QUEUED;
	call->queued = 1;
	flight_park(call);
	flight_unlink(&calls->first, &calls->last, call);
	flight_append(&calls->queued_first, &calls->queued_last, call);
	if(call->deadline != 0 && (calls->queue_check == 0 || call->deadline < calls->queue_check))
		calls->queue_check = call->deadline;
}

//whether two calls' connections go to the same place
static int flight_same_target(const tessaro_call_t *a, const tessaro_call_t *b)
{
	return a->of.settings == b->of.settings ||
		(a->of.settings->target_port == b->of.settings->target_port && strcmp(a->of.settings->target, b->of.settings->target) == 0);
}

//a link to the call's endpoint: the one the call before it just handed over, else a kept one still
//open, else a new one while the endpoint has fewer than the set's cap, else the call waits in the
//queue. The handed link is taken without a look at the others, so that a call's work does not grow
//with the connections the set holds
static void flight_connect(tessaro_call_t *call)
{
	tessaro_calls_t	*calls = flight_calls(call);
	flight_link_t	*link, *next;
	int	count = 0;

	if((link = calls->handed) != NULL && link->call == NULL && flight_goes_to(link, call)){
		flight_take(call, link);
		return;
	}
	for(link = calls->links; link != NULL; link = next){
		next = link->next;
		if(!flight_goes_to(link, call))
			continue;
		if(link->call == NULL && link != calls->handed && !tessaro_socket_idle_open(link->socket)){
			flight_drop(calls, link);
			continue;
		}
		if(link->call == NULL){
			flight_take(call, link);
			return;
		}
		count++;
	}
	if(count < calls->per_endpoint){
		if(flight_begin(call) == 0)
			flight_open(call);
		return;
	}
	flight_queue(call);
}

//a call just started: behind calls queued for its endpoint it queues too, with no look at the links
//(while one waits, every connection to that endpoint is busy and their number at the cap: each one
//that frees is handed to the queue), so that starting a thousand calls costs no more with many
//connections than with few
static void flight_connect_new(tessaro_call_t *call)
{
	tessaro_call_t	*last = flight_calls(call)->queued_last;

	if(last != NULL && flight_same_target(last, call))
		flight_queue(call);
	else
		flight_connect(call);
}

//whether a call to the endpoint of call could have a connection now: an idle one, or room for a new one
static int flight_room(tessaro_calls_t *calls, const tessaro_call_t *call)
{
	const flight_link_t	*link;
	int	count = 0;

	for(link = calls->links; link != NULL; link = link->next){
		if(!flight_goes_to(link, call))
			continue;
		if(link->call == NULL)
			return 1;
		count++;
	}
	return count < calls->per_endpoint;
}

static void flight_serve_queue(tessaro_calls_t *calls, const tessaro_call_t *freed)
{
	tessaro_call_t	*call, *next;
	int	result;

	for(call = calls->queued_first; call != NULL; call = next){
		next = call->next;
		if(!flight_same_target(call, freed))
			continue;
		flight_unlink(&calls->queued_first, &calls->queued_last, call);
		call->queued = 0;
		flight_append(&calls->first, &calls->last, call);
		//a request encoded when its call started goes with what the set's challenges taught since
		if(flight_unpark(call) != 0)
			flight_end(call, TESSARO_CALL_ERR_MEMORY, 0);
		else if(flight_work(call) != NULL && (result = flight_recredit(call)) != 0)
			flight_end(call, result, 0);
		else
			flight_connect(call);
		if(call->phase != TESSARO_CALL_DONE){
			flight_park(call);
			return;
		}
		//one that ended before it took the connection leaves it to the next, lest the queue wait on a
		//connection nobody uses
		if(!flight_room(calls, freed))
			return;
		next = calls->queued_first;
	}
}

//the kept message's credentials, for the service and (through a plain http proxy) for the proxy, as
//the set's challenges ask for them now: their lines rewritten, the body as it was encoded. 0, or
//TESSARO_CALL_ERR_MEMORY with its detail
static int flight_recredit(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);
	tessaro_client_t	*client = flight_client(call);
	char	value[TESSARO_CLIENT_AUTHORIZATION_ROOM];
	const char	*authorization;
	int	result = 0;

	if((authorization = tessaro_client_authorization(client, value, sizeof(value))) != NULL && (result = tessaro_http_reheader(&work->message, &work->message_length,
			"Authorization", authorization, work->authorized)) == 0){
		work->authorized = 1;
		work->sent_scheme = client->auth_scheme;
	}
	if(result == 0 && client->connection.url[0] != '/' && (authorization = tessaro_client_proxy_authorization(client, "POST", client->connection.url,
			value, sizeof(value))) != NULL && (result = tessaro_http_reheader(&work->message, &work->message_length, "Proxy-Authorization", authorization,
			work->proxy_authorized)) == 0)
		work->proxy_authorized = 1;
	memset(value, 0, sizeof(value));
	return result != 0 ? tessaro_client_failed(client, TESSARO_CALL_ERR_MEMORY, "no memory for the request with its credentials") : 0;
}

//the request of a call a challenge sends again, with the credentials it asks for: encoded anew where
//what the caller asked is the call's own copy whole or the request carries WS-Security headers (a
//server's replay check refuses a nonce and a time it has seen), else its credentials' lines rewritten
static int flight_answer_challenge(tessaro_call_t *call)
{
	const tessaro_wsse_t	*wsse = flight_work(call)->wsse;

	if(call->as.operation->flat || (wsse != NULL && (wsse->use & TESSARO_WSSE_SENT) != 0))
		return flight_encode(call);
	return flight_recredit(call);
}

//the call goes again from its first byte: on its link when keep says the server keeps it, else on a new one
static void flight_again(tessaro_call_t *call, int keep)
{
	flight_work_t	*work = flight_work(call);

	flight_calls(call)->project->free_packet(work->pk);
	memset(work->pk, 0, flight_calls(call)->project->packet_size);
	if(work->answer == NULL)
		work->size = 0;
	work->have = 0;
	work->sent = 0;
	memset(&work->frame, 0, sizeof(work->frame));
	work->reused = keep;
	if(keep)
		flight_send(call);
	else
		flight_reopen(call);
}

//a 401 answer: the request goes again with the credentials its challenge asks for (and, as in a
//blocking call, WS-Security headers of its own) (0), or TESSARO_CALL_ERR_AUTH says why not
static int flight_challenged(tessaro_call_t *call, int keep)
{
	flight_work_t	*work = flight_work(call);
	tessaro_client_t	*client = flight_client(call);
	int	result;

	if((result = flight_calls(call)->project->unauthorized(client, work->pk, work->authorized, work->sent_scheme, work->challenges++, &work->stale_answered)) != 0)
		return result;
	if((result = flight_answer_challenge(call)) != 0)
		return result;
	if(!work->authorized)
		return tessaro_client_failed(client, TESSARO_CALL_ERR_AUTH, "HTTP 401: the service's challenge names no way of authenticating this client takes");
	flight_again(call, keep);
	return 0;
}

//a proxy's 407 answer: the request goes again with the credentials its challenge asks for (0), or
//TESSARO_CALL_ERR_PROXY says why not, as in a blocking call
static int flight_proxy_challenged(tessaro_call_t *call, int keep)
{
	flight_work_t	*work = flight_work(call);
	tessaro_client_t	*client = flight_client(call);
	tessaro_digest_state_t	challenge;
	const char	*head;
	size_t	end;
	int	scheme, stale, result, answered = work->proxy_authorized;

	flight_calls(call)->project->http_status(work->pk, &head, &end);
	scheme = tessaro_digest_state_from_head(head, end, "Proxy-Authenticate:", &challenge, &stale);
	if(work->proxy_challenges++ >= 2 || !tessaro_client_proxy_again(client, scheme, &challenge, stale))
		return tessaro_client_proxy_refused(client, answered, call->of.settings->target, call->of.settings->target_port);
	if((result = flight_answer_challenge(call)) != 0)
		return result;
	if(!work->proxy_authorized)
		return tessaro_client_proxy_refused(client, answered, call->of.settings->target, call->of.settings->target_port);
	flight_again(call, keep);
	return 0;
}

//the answer came whole into the call's buffer: the reader reads it from there, as a server's reader
//reads what its loop read for it, taking the buffer as its own room. The socket stands in only when
//the peer closed it (an answer framed by the close reads to its end there); else the reader has no
//socket to wait on
static void flight_read(tessaro_call_t *call, int closed)
{
	flight_work_t	*work = flight_work(call);
	tessaro_client_t	*client;
	tessaro_trans_t	*trans;
	int	result, keep, status;

	if(flight_unpark(call) != 0 || flight_packets(flight_calls(call), work, 0) != 0){
		flight_out_of_memory(call, "the answer");
		return;
	}
	client = flight_client(call);
	trans = &client->connection;
	trans->socket = closed ? work->link->socket : INVALID_SOCKET;
	trans->tls = closed ? work->link->tls : NULL;
	trans->carry = work->answer;
	trans->carry_length = work->have;
	trans->owned = work->answer;
	trans->owned_room = work->size;
	trans->owned_back = 1;
	trans->received = 0;
	trans->failure = 0;
	//the head the framing read as it came is not read again
	trans->answer_framed = &work->frame;
	call->phase = TESSARO_CALL_READING;
	result = flight_calls(call)->project->read(client, work->pk, work->wsse);
	trans->answer_framed = NULL;
	//nothing may follow an answer on a connection kept for the next call
	keep = trans->keep_open && trans->carry_length == 0 && !closed;
	//the reader hands the room back (owned) when it is the one the answer came in, else it took it
	work->answer = trans->owned;
	trans->owned = NULL;
	trans->owned_back = 0;
	trans->carry = NULL;
	trans->carry_length = 0;
	trans->socket = INVALID_SOCKET;
	trans->tls = NULL;
	status = result == 0 ? flight_calls(call)->project->http_status(work->pk, NULL, NULL) : 0;
	if(status == 401 && (result = flight_challenged(call, keep)) == 0)
		return;
	if(status == 407 && call->of.settings->proxied && (result = flight_proxy_challenged(call, keep)) == 0)
		return;
	flight_end(call, result, keep);
}

//takes what has arrived on the call's connection: whole, the answer is read
static void flight_receive(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);
	size_t	limit = flight_calls(call)->project->max_read + 1, room;
	tessaro_size_t	len;
	char	*grown;
	int	result = 0, closed = 0;

	for(;;){
		if(work->have + 1 >= work->size && work->size < limit + 1){
			room = work->size == 0 ? FLIGHT_FIRST_ROOM : work->size * 2;
			room = room < limit + 1 ? room : limit + 1;
			if(work->answer == NULL && room == FLIGHT_FIRST_ROOM)
				grown = (char *)flight_block(&flight_calls(call)->spare_answer, room);
			else
				grown = (char *)realloc(work->answer, room);
			if(grown == NULL){
				flight_out_of_memory(call, "the answer");
				return;
			}
			work->answer = grown;
			work->size = room;
		}
		if(work->have + 1 >= work->size)
			break;
		len = work->size - 1 - work->have;
		if((result = flight_recv_now(work->link, work->answer + work->have, &len)) != 0 || len == 0)
			break;
		work->have += len;
		call->phase = TESSARO_CALL_READING;
		//whole, it is read at once: a receive more would find nothing
		if(tessaro_http_answer_whole(&work->frame, work->answer, work->have, limit, 0)){
			flight_read(call, 0);
			return;
		}
	}
	if(result == TESSARO_END_OF_STREAM)
		closed = 1;
	else if(result != 0){
		flight_broke(call, TESSARO_CALL_ERR_RECEIVE, result);
		return;
	}
	if(closed && work->have == 0)
		flight_broke(call, TESSARO_CALL_ERR_RECEIVE, TESSARO_END_OF_STREAM);
	else if(tessaro_http_answer_whole(&work->frame, work->answer, work->have, limit, closed))
		flight_read(call, closed);
}

//the deadline passed in the call's phase: the failure a blocking call's time-out gives there
static void flight_timed_out(tessaro_call_t *call)
{
	tessaro_client_t	*client;

	if(flight_unpark(call) != 0){
		flight_end(call, TESSARO_CALL_ERR_MEMORY, 0);
		return;
	}
	client = flight_client(call);

	if(call->phase == TESSARO_CALL_QUEUED || call->phase == TESSARO_CALL_RESOLVING || call->phase == TESSARO_CALL_CONNECTING){
		flight_end(call, tessaro_client_connect_failure(client, TESSARO_TIMEOUT, call->of.settings->target, call->of.settings->target_port, call->of.settings->proxied), 0);
		return;
	}
	if(call->phase == TESSARO_CALL_TUNNELLING){
		flight_end(call, tessaro_client_tunnel_answered(client, TESSARO_TIMEOUT, &flight_link(call)->tunnel->answer, flight_work(call)->proxy_authorized,
			flight_work(call)->proxy_challenges, call->of.settings->target, call->of.settings->target_port), 0);
		return;
	}
	if(call->phase == TESSARO_CALL_HANDSHAKING){
		flight_end(call, tessaro_client_tls_failure(client, TESSARO_TIMEOUT), 0);
		return;
	}
	client->connection.failure = TESSARO_TIMEOUT;
	client->connection.received = flight_work(call)->have;
	flight_end(call, call->phase == TESSARO_CALL_SENDING ? TESSARO_CALL_ERR_SEND : TESSARO_CALL_ERR_RECEIVE, 0);
}

//a connection refused: the next of the lookup's addresses is tried when there is one (1)
static int flight_next_address(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);
	char	address[64];

	if(tessaro_resolve_address(work->lookup, work->address_index + 1, address, sizeof(address)) != 0)
		return 0;
	work->address_index++;
	tessaro_socket_close(work->link->socket);
	work->link->socket = INVALID_SOCKET;
	flight_dial(call);
	return 1;
}

//TLS's handshake taken on as far as the socket lets it: done, the request goes
static void flight_handshake(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);
	int	result = tessaro_tls_connect_step(work->link->tls, &work->wants_write);

	call->phase = TESSARO_CALL_HANDSHAKING;
	if(result == 0)
		flight_send(call);
	else if(result != TESSARO_TIMEOUT)
		flight_end(call, tessaro_client_tls_failure(work->client, result), 0);
}

//the session of an https call's new connection, made on the connection itself or on its proxy's tunnel
static void flight_secure(tessaro_call_t *call)
{
	flight_link_t	*link = flight_link(call);
	tessaro_client_t	*client = flight_client(call);
	tessaro_tls_config_t	config;
	int	result;

	free(link->tunnel);
	link->tunnel = NULL;
	tessaro_client_tls_config(client, &config);
	if((result = tessaro_tls_connect_begin(&link->tls, link->socket, client->host, &config)) != 0)
		flight_end(call, tessaro_client_tls_failure(client, result), 0);
	else
		flight_handshake(call);
}

//the proxy's answer to CONNECT, whole: the session begins on the tunnel, or the request goes again
//with the credentials the proxy's challenge asks for on a new connection, or the call ends with why
static void flight_tunnel_answered(tessaro_call_t *call, int result)
{
	flight_work_t	*work = flight_work(call);
	tessaro_proxy_tunnel_t	*tunnel = work->link->tunnel;

	result = tessaro_client_tunnel_answered(work->client, result, &tunnel->answer, work->proxy_authorized, work->proxy_challenges++,
		call->of.settings->target, call->of.settings->target_port);
	if(result == 0)
		flight_secure(call);
	else if(result == 1)
		flight_reopen(call);
	else
		flight_end(call, result, 0);
}

//takes what the proxy answered: once its head is whole, the call goes on as it says
static void flight_tunnel_receive(tessaro_call_t *call)
{
	flight_link_t	*link = flight_link(call);
	int	result = tessaro_proxy_tunnel_receive(link->tunnel, link->socket);

	if(result != TESSARO_TIMEOUT)
		flight_tunnel_answered(call, result);
}

//sends what is left of the CONNECT request; once it has gone, the proxy's answer is waited for
static void flight_tunnel_send(tessaro_call_t *call)
{
	flight_link_t	*link = flight_link(call);
	int	result = tessaro_proxy_tunnel_send(link->tunnel, link->socket);

	if(result != 0 && result != TESSARO_TIMEOUT)
		flight_tunnel_answered(call, result);
}

//an https call's new connection to its proxy: the tunnel to its endpoint is asked for, with the
//credentials the proxy's last challenge asked for
static void flight_tunnel(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);
	tessaro_client_t	*client = work->client;
	tessaro_proxy_tunnel_t	*tunnel = (tessaro_proxy_tunnel_t *)calloc(1, sizeof(*tunnel));
	char	value[TESSARO_CLIENT_AUTHORIZATION_ROOM], uri[300];
	const char	*authorization;
	int	result;

	if((work->link->tunnel = tunnel) == NULL){
		flight_end(call, tessaro_client_failed(client, TESSARO_CALL_ERR_MEMORY, "no memory for the proxy's tunnel"), 0);
		return;
	}
	call->phase = TESSARO_CALL_TUNNELLING;
	tessaro_client_tunnel_uri(client, uri, sizeof(uri));
	authorization = tessaro_client_proxy_authorization(client, "CONNECT", uri, value, sizeof(value));
	work->proxy_authorized = authorization != NULL;
	result = tessaro_proxy_tunnel_begin(tunnel, client->host, client->port, authorization);
	memset(value, 0, sizeof(value));
	if(result != 0)
		flight_tunnel_answered(call, result);
	else
		flight_tunnel_send(call);
}

//the call's new connection is made: the request goes, over https once the tunnel and the session are.
//The lookup's other addresses are of no more use: its block goes back while the call waits (a call
//that must connect again looks its target up anew)
static void flight_connected(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);

	tessaro_resolve_free(work->lookup);
	work->lookup = NULL;
	if(!flight_client(call)->tls)
		flight_send(call);
	else if(call->of.settings->proxied)
		flight_tunnel(call);
	else
		flight_secure(call);
}

//moves the call on as its socket's events say, its client at hand
static void flight_move(tessaro_call_t *call)
{
	flight_work_t	*work = flight_work(call);

	if(call->phase == TESSARO_CALL_RESOLVING){
		flight_dial(call);
	}else if(call->phase == TESSARO_CALL_CONNECTING){
		if(!tessaro_socket_connected(work->link->socket) && flight_next_address(call))
			return;
		if(!tessaro_socket_connected(work->link->socket)){
			flight_end(call, tessaro_client_failed(work->client, call->of.settings->proxied ? TESSARO_CALL_ERR_PROXY : TESSARO_CALL_ERR_CONNECT,
				"connecting to %s%.255s:%u: the connection was refused or broke", call->of.settings->proxied ? "the proxy " : "", call->of.settings->target, (unsigned)call->of.settings->target_port), 0);
			return;
		}
		flight_connected(call);
	}else if(call->phase == TESSARO_CALL_TUNNELLING){
		if(work->link->tunnel->answering)
			flight_tunnel_receive(call);
		else
			flight_tunnel_send(call);
	}else if(call->phase == TESSARO_CALL_HANDSHAKING){
		flight_handshake(call);
	}else if(call->phase == TESSARO_CALL_SENDING){
		flight_send(call);
	}else{
		flight_receive(call);
	}
}

//moves the call on as its socket's events say: sending and receiving want its client only when they
//fail or an answer is whole, the other phases at each step
static void flight_step(tessaro_call_t *call, short revents)
{
	if(revents == 0)
		return;
	if(call->phase != TESSARO_CALL_SENDING && call->phase != TESSARO_CALL_WAITING && call->phase != TESSARO_CALL_READING &&
			flight_unpark(call) != 0){
		flight_end(call, TESSARO_CALL_ERR_MEMORY, 0);
		return;
	}
	flight_move(call);
	if(call->phase != TESSARO_CALL_DONE)
		flight_park(call);
}

//where the call's connection goes: to the proxy the client's setting or the environment names, else
//to its endpoint
static int flight_route(tessaro_call_t *call)
{
	flight_settings_t	*settings = call->of.settings;
	tessaro_client_t	*client = flight_client(call);

	if(settings->routed)
		return 0;
	if((settings->proxied = tessaro_client_proxy_of(client, settings->target, sizeof(settings->target), &settings->target_port)) < 0)
		return tessaro_client_failed(client, TESSARO_CALL_ERR_PROXY, "the proxy the environment names is no http://host[:port] address");
	if(!settings->proxied){
		strcpy(settings->target, client->host);
		settings->target_port = client->port;
	}
	settings->routed = 1;
	return 0;
}

//the block a request was built in: the set's spare packet again when it was that
static void flight_request_done(tessaro_calls_t *calls, void *request, int spared)
{
	if(spared)
		flight_unblock(&calls->spare_packet, request);
	else
		free(request);
}

//encodes the call's request whole from what the caller asked, kept for its sends, with the credentials
//the set's last challenge from its endpoint asked for (Basic with the first request where basic_first
//says so): at its first send and again for each a challenge asks for, so that each goes with
//addressing and WS-Security headers of its own (a nonce and a time a server has not seen)
static int flight_encode(tessaro_call_t *call)
{
	const tessaro_calls_project_t	*project = flight_calls(call)->project;
	flight_work_t	*work = flight_work(call);
	tessaro_client_t	*client = flight_client(call);
	tessaro_trans_t	*trans = &client->connection;
	//the set's packet where an answer was read into one, given back to it after
	int	spared = flight_calls(call)->spare_packet != NULL;
	void	*request = flight_block(&flight_calls(call)->spare_packet, project->packet_size);
	char	value[TESSARO_CLIENT_AUTHORIZATION_ROOM];
	const char	*authorization;
	int	result;

	free(work->message);
	work->message = NULL;
	work->message_length = 0;
	if(request == NULL)
		return tessaro_client_failed(client, TESSARO_CALL_ERR_MEMORY, "no memory for the request");
	if((result = project->request(client, call->as.operation, request, flight_asked(call))) != 0 ||
			(result = flight_request_target(client, call->of.settings)) != 0){
		flight_request_done(flight_calls(call), request, spared);
		return result;
	}
	if(call->basic_first && client->auth_scheme == 0)
		client->auth_scheme = TESSARO_AUTH_BASIC;
	trans->socket = INVALID_SOCKET;
	trans->keep_sent = TESSARO_SEND_KEPT_ONLY;
	authorization = tessaro_client_authorization(client, value, sizeof(value));
	work->authorized = authorization != NULL;
	work->sent_scheme = client->auth_scheme;
	//the settings' own, which outlive the call's client
	work->wsse = project->wsse_of(&call->of.settings->client, request);
	result = project->send(client, request, work->wsse, authorization, &work->proxy_authorized);
	//credentials were written only for a client that has them
	if(client->user[0] != '\0')
		memset(value, 0, sizeof(value));
	trans->keep_sent = 0;
	work->message = trans->sent;
	work->message_length = trans->sent_length;
	trans->sent = NULL;
	trans->sent_length = 0;
	if(result == 0 && flight_encoded(project, work, request) != 0)
		result = tessaro_client_failed(client, TESSARO_CALL_ERR_MEMORY, "no memory for the request's addressing headers");
	//the request's arrays and attachment are the caller's
	flight_request_done(flight_calls(call), request, spared);
	return result;
}

//a call at its port's address (result: its move there), or result when that failed: on its way
//(encoded once a connection is its), or ended at once with why
static void flight_launch(tessaro_call_t *call, int result);
static void flight_launch(tessaro_call_t *call, int result)
{
	tessaro_client_t	*client = flight_client(call);
	flight_settings_t	*settings;

	//the client's port is the call's: its settings are shared from here, with what the set learned (a
	//call without a client has the set's last settings)
	if(client == NULL){
		settings = call->of.calls->recent;
		settings->users++;
	}else if(result == 0 && (settings = flight_settings_of(call->of.calls, client)) == NULL){
		result = tessaro_client_failed(client, TESSARO_CALL_ERR_MEMORY, "no memory for the call");
	}
	if(result == 0){
		call->of.settings = settings;
		call->settled = 1;
	}
	//a call that has no client yet takes one where its route is still to be worked out or its request
	//encoded now
	if(result == 0 && client == NULL && (!settings->routed || !call->as.operation->flat) && flight_unpark(call) != 0)
		result = TESSARO_CALL_ERR_MEMORY;
	else if(result == 0 && client != NULL)
		flight_taught(client, call->of.settings);
	if(result == 0)
		result = flight_route(call);
	//a request that points at the caller's storage is encoded while that is as the caller gave it
	if(result == 0 && !call->as.operation->flat)
		result = flight_prepare(call);
	if(result != 0)
		flight_end(call, result, 0);
	else
		flight_connect_new(call);
	if(call->phase != TESSARO_CALL_DONE)
		flight_park(call);
}

//a new call of the set for the client's endpoint and settings (its detail and status its own), with
//a copy of the caller's request in (of the operation's in_size bytes) and the place of its fault in
//its own block; the caller's client is only read. NULL arguments (given 0) and a call without memory
//are told to the client
static int flight_new(tessaro_calls_t *calls, tessaro_client_t *client, int given, const tessaro_operation_t *operation, const void *in,
	void *fault, tessaro_call_t **made)
{
	size_t	size = fault != NULL ? FLIGHT_FAULT_AT(operation->in_size) + sizeof(fault) : FLIGHT_ASKED_AT + operation->in_size;
	tessaro_call_t	*call;
	int	result;

	if((result = tessaro_client_call_begin(client, calls != NULL && made != NULL && given)) != 0)
		return result;
	//a call from the settings the last one started with takes no client of its own until it is moved
	//on; else a spare client block of the set first: a thousand calls started in a row make no block each
	//the record alone is cleared: the request's copy and the fault's place behind it are written whole
	if((call = (tessaro_call_t *)malloc(size)) != NULL)
		memset(call, 0, sizeof(*call));
	if(call == NULL || (!flight_recent_for(calls, client, operation) &&
			(call->held = flight_reuse(calls, NULL)) == NULL && (call->held = malloc(sizeof(*client))) == NULL)){
		free(call);
		return tessaro_client_failed(client, TESSARO_CALL_ERR_MEMORY, "no memory for the call");
	}
	memcpy((char *)call + FLIGHT_ASKED_AT, in, operation->in_size);
	call->as.operation = operation;
	call->faulted = fault != NULL;
	if(fault != NULL)
		memcpy((char *)call + FLIGHT_FAULT_AT(operation->in_size), &fault, sizeof(fault));
	if(call->held != NULL)
		flight_copy(flight_client(call), client);
	call->of.calls = calls;
	flight_set_deadline(call, client->timeout < 0 ? 0 : tessaro_clock_usec() + (tessaro_usec_t)client->timeout * TESSARO_USEC_PER_SEC);
	calls->flying++;
	flight_append(&calls->first, &calls->last, call);
	*made = call;
	return 0;
}

tessaro_calls_t *tessaro_calls_new(const tessaro_calls_project_t *project, int per_endpoint)
{
	tessaro_calls_t	*calls = (tessaro_calls_t *)calloc(1, sizeof(*calls));

	if(calls == NULL)
		return NULL;
	calls->project = project;
	calls->per_endpoint = per_endpoint > 0 ? per_endpoint : TESSARO_CALLS_PER_ENDPOINT;
	return calls;
}

void tessaro_call_cancel(tessaro_call_t *call)
{
	static const char	*const phases[] = {"", "queued", "resolving", "connecting", "sending", "waiting", "reading", "", "tunnelling", "handshaking"};

	if(call == NULL || flight_calls(call) == NULL || call->phase == TESSARO_CALL_DONE)
		return;
	if(flight_unpark(call) == 0)
		tessaro_client_failed(flight_client(call), TESSARO_CALL_ERR_CANCELLED, "cancelled while %s", phases[call->phase]);
	flight_end(call, TESSARO_CALL_ERR_CANCELLED, 0);
}

void tessaro_call_free(tessaro_call_t *call)
{
	if(call == NULL)
		return;
	if(flight_calls(call) != NULL){
		tessaro_call_cancel(call);
		flight_unlink(&call->of.calls->done_first, &call->of.calls->done_last, call);
	}
	flight_free_exchange(call);
	free(flight_client(call));
	free(call);
}

//cancels every call of the set in flight
static void flight_cancel_all(tessaro_calls_t *calls)
{
	while(calls->queued_first != NULL)
		tessaro_call_cancel(calls->queued_first);
	while(calls->first != NULL)
		tessaro_call_cancel(calls->first);
}

void tessaro_calls_free(tessaro_calls_t *calls)
{
	int	i;

	if(calls == NULL)
		return;
	flight_cancel_all(calls);
	while(calls->done_first != NULL)
		tessaro_call_free(calls->done_first);
	while(calls->links != NULL)
		flight_drop(calls, calls->links);
	flight_settings_release(calls->recent);
	free(calls->spare_work);
	free(calls->spare_answer);
	free(calls->spare_packet);
	for(i = 0; i < 2; i++){
		free(calls->spare[i]);
		flight_settings_release(calls->spare_of[i]);
	}
	free(calls);
}

//the descriptor a call with a link waits on: its lookup's while the lookup goes on, else its connection
static tessaro_socket_t flight_waits_on(const tessaro_call_t *call)
{
	return call->phase == TESSARO_CALL_RESOLVING ? tessaro_resolve_socket(flight_work(call)->lookup) : flight_link(call)->socket;
}

//whether the call waits for room to send on its connection rather than for bytes to read
static int flight_waits_to_write(const tessaro_call_t *call)
{
	switch(call->phase){
	case TESSARO_CALL_CONNECTING:
	case TESSARO_CALL_SENDING:
		return 1;
	case TESSARO_CALL_TUNNELLING:
		return !flight_link(call)->tunnel->answering;
	case TESSARO_CALL_HANDSHAKING:
		return flight_work(call)->wants_write;
	}
	return 0;
}

int tessaro_calls_fds(tessaro_calls_t *calls, tessaro_pollfd_t *fds, int room)
{
	tessaro_call_t	*call;
	flight_link_t	*link;
	int	count = 0;

	if(calls == NULL || fds == NULL)
		return 0;
	for(call = calls->first; call != NULL; call = call->next){
		if((link = flight_link(call)) == NULL)
			continue;
		link->slot = -1;
		if(count >= room)
			continue;
		fds[count].fd = flight_waits_on(call);
		fds[count].events = flight_waits_to_write(call) ? POLLOUT : POLLIN;
		fds[count].revents = 0;
		link->slot = count++;
	}
	return count;
}

int tessaro_calls_poll_timeout(const tessaro_calls_t *calls)
{
	const tessaro_call_t	*call;
	tessaro_usec_t	now = tessaro_clock_usec(), soonest = -1, left;

	if(calls == NULL)
		return -1;
	for(call = calls->first; call != NULL; call = call->next){
		if(call->deadline == 0)
			continue;
		left = call->deadline > now ? call->deadline - now : 0;
		if(soonest < 0 || left < soonest)
			soonest = left;
	}
	left = calls->queue_check == 0 ? -1 : calls->queue_check > now ? calls->queue_check - now : 0;
	if(left >= 0 && (soonest < 0 || left < soonest))
		soonest = left;
	//rounded up: a wait that ends before the deadline only comes round again
	return soonest < 0 ? -1 : soonest / 1000 > 0x7fffffff ? 0x7fffffff : (int)((soonest + 999) / 1000);
}

//ends the queued calls whose deadline has come, and notes the soonest of the others
static void flight_queue_deadlines(tessaro_calls_t *calls, tessaro_usec_t now)
{
	tessaro_call_t	*call, *next;

	calls->queue_check = 0;
	for(call = calls->queued_first; call != NULL; call = next){
		next = call->next;
		if(call->deadline != 0 && now >= call->deadline)
			flight_timed_out(call);
		else if(call->deadline != 0 && (calls->queue_check == 0 || call->deadline < calls->queue_check))
			calls->queue_check = call->deadline;
	}
}

int tessaro_calls_advance(tessaro_calls_t *calls, const tessaro_pollfd_t *fds, int count)
{
	tessaro_call_t	*call, *next;
	flight_link_t	*link;
	tessaro_usec_t	now = tessaro_clock_usec(), deadline;
	short	revents;

	if(calls == NULL)
		return 0;
	for(call = calls->first; call != NULL; call = next){
		next = call->next;
		revents = 0;
		if((link = flight_link(call)) != NULL){
			if(fds != NULL && link->slot >= 0 && link->slot < count && fds[link->slot].fd == flight_waits_on(call))
				revents = fds[link->slot].revents;
			link->slot = -1;
		}
		if((deadline = call->deadline) != 0 && now >= deadline)
			flight_timed_out(call);
		else
			flight_step(call, revents);
		//a call that ended may have handed its link to a queued one behind it: that one is the next
		//unless the next ended too
		if(next != NULL && (next->phase == TESSARO_CALL_DONE || next->queued))
			next = calls->first;
	}
	if(calls->queue_check != 0 && now >= calls->queue_check)
		flight_queue_deadlines(calls, now);
	return calls->flying;
}

tessaro_call_t *tessaro_calls_done(tessaro_calls_t *calls)
{
	tessaro_call_t	*call;

	if(calls == NULL || (call = calls->done_first) == NULL)
		return NULL;
	flight_unlink(&calls->done_first, &calls->done_last, call);
	call->of.calls = NULL;
	return call;
}

int tessaro_calls_in_flight(const tessaro_calls_t *calls)
{
	return calls != NULL ? calls->flying : 0;
}

int tessaro_calls_run(tessaro_calls_t *calls)
{
	tessaro_pollfd_t	*fds = NULL, *grown;
	int	room = 0, count, result = 0;

	while(calls != NULL && calls->flying > 0 && result == 0){
		if(room < calls->flying){
			if((grown = (tessaro_pollfd_t *)realloc(fds, (size_t)calls->flying * sizeof(*fds))) == NULL){
				result = TESSARO_CALL_ERR_MEMORY;
				break;
			}
			fds = grown;
			room = calls->flying;
		}
		count = tessaro_calls_fds(calls, fds, room);
#ifdef _WIN32
		if(count == 0)
			Sleep((DWORD)tessaro_calls_poll_timeout(calls));
		else
			WSAPoll(fds, (ULONG)count, tessaro_calls_poll_timeout(calls));
#else
		poll(fds, (nfds_t)count, tessaro_calls_poll_timeout(calls));
#endif
		tessaro_calls_advance(calls, fds, count);
	}
	free(fds);
	return result;
}

void tessaro_call_set_deadline(tessaro_call_t *call, tessaro_usec_t at)
{
	tessaro_calls_t	*calls;

	if(call == NULL)
		return;
	flight_set_deadline(call, at);
	calls = flight_calls(call);
	if(call->queued && at != 0 && (calls->queue_check == 0 || at < calls->queue_check))
		calls->queue_check = at;
}

void tessaro_call_set_user(tessaro_call_t *call, void *user)
{
	if(call != NULL)
		call->user = user;
}

void *tessaro_call_user(const tessaro_call_t *call)
{
	return call != NULL ? call->user : NULL;
}

int tessaro_call_phase(const tessaro_call_t *call)
{
	return call != NULL ? call->phase : TESSARO_CALL_DONE;
}

int tessaro_call_result(const tessaro_call_t *call)
{
	return call == NULL ? TESSARO_CALL_ERR_ARGUMENT : call->phase != TESSARO_CALL_DONE ? TESSARO_CALL_ERR_ARGUMENT : call->as.ended.result;
}

const char *tessaro_call_error_detail(const tessaro_call_t *call)
{
	const tessaro_client_t	*client = call != NULL ? flight_client(call) : NULL;

	if(client != NULL)
		return client->error_detail;
	//a call that ended without memory for a client to tell why
	return call != NULL && call->phase == TESSARO_CALL_DONE && call->as.ended.result == TESSARO_CALL_ERR_MEMORY ? "no memory for the call" : "";
}

int tessaro_call_http_status(const tessaro_call_t *call)
{
	const tessaro_client_t	*client = call != NULL ? flight_client(call) : NULL;

	if(client != NULL)
		return client->http_status;
	return call != NULL && call->phase == TESSARO_CALL_DONE ? call->as.ended.http_status : 0;
}

void tessaro_operation_cleared(const tessaro_operation_t *operation, void *out, void *fault, size_t fault_size)
{
	if(operation->out_size != 0)
		memset(out, 0, operation->out_size);
	if(fault != NULL)
		memset(fault, 0, fault_size);
}

int tessaro_operation_start(tessaro_calls_t *calls, tessaro_client_t *client, const tessaro_operation_t *operation, const void *in,
	void *out, void *fault, tessaro_call_t **call, int basic_first)
{
	int	result;

	if((result = flight_new(calls, client, in != NULL && (operation->out_size == 0 || out != NULL), operation, in, fault, call)) != 0)
		return result;
	tessaro_operation_cleared(operation, out, fault, calls->project->fault_size);
	(*call)->out = operation->out_size != 0 ? out : NULL;
	(*call)->basic_first = basic_first;
	//a call without a client of its own is at its port already
	flight_launch(*call, flight_client(*call) != NULL ? tessaro_client_call_port(flight_client(*call), operation->endpoint) : 0);
	return 0;
}

//a set's functions as a deferred answer waits on them (a project's <proj>_served_defer)
static int flight_wait_fds(void *calls, tessaro_pollfd_t *fds, int room)
{
	return tessaro_calls_fds((tessaro_calls_t *)calls, fds, room);
}

static int flight_wait_timeout(void *calls)
{
	return tessaro_calls_poll_timeout((const tessaro_calls_t *)calls);
}

static int flight_wait_advance(void *calls, const tessaro_pollfd_t *fds, int count)
{
	return tessaro_calls_advance((tessaro_calls_t *)calls, fds, count);
}

static void flight_wait_cancel(void *calls)
{
	if(calls != NULL)
		flight_cancel_all((tessaro_calls_t *)calls);
}

static void flight_wait_free(void *calls)
{
	tessaro_calls_free((tessaro_calls_t *)calls);
}

const tessaro_server_waits_t *tessaro_calls_waits(void)
{
	static const tessaro_server_waits_t	waits = {flight_wait_fds, flight_wait_timeout, flight_wait_advance,
		flight_wait_cancel, flight_wait_free};

	return &waits;
}
