// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. Calls in flight: many calls of a
 * generated client at once from one thread, none of them blocking it, moved on by the caller's loop
 * (each project's <proj>_calls_* and <proj>_call_* functions are these, under its own names; its
 * header says how they are used). What the WSDL decides (the packet, its encoders and reader, the
 * operations) a project gives in a table of its own; a set works with the packets only through it. */
#ifndef TESSARO_CALLS_H
#define TESSARO_CALLS_H

#include <stddef.h>

#include "tessaro_client.h"
#include "tessaro_server_defer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A call's phase (<proj>_call_phase); a project's <PROJ>_CALL_ names have these values. */
#define TESSARO_CALL_QUEUED	1	/* waiting for a connection to its endpoint */
#define TESSARO_CALL_RESOLVING	2	/* its endpoint's (or its proxy's) name is being looked up */
#define TESSARO_CALL_CONNECTING	3
#define TESSARO_CALL_SENDING	4
#define TESSARO_CALL_WAITING	5	/* sent, no byte of the answer yet */
#define TESSARO_CALL_READING	6
#define TESSARO_CALL_DONE	7
#define TESSARO_CALL_TUNNELLING	8	/* https through a proxy: its tunnel to the endpoint is being asked for */
#define TESSARO_CALL_HANDSHAKING	9	/* https: TLS's handshake */
#define TESSARO_CALLS_PER_ENDPOINT	8	/* the connections to one endpoint when a set is given 0 */

/* What one operation's call sends and takes: each operation's functions are a row of its project's
 * table, so that a service of many operations carries its calls once. */
typedef struct tessaro_operation_t {
	unsigned int	request_type;	/* the request's msg_type */
	int	soap_version;
	size_t	in_size;	/* of the request's message struct */
	size_t	out_size;	/* of the response's message struct; 0: a status of 2xx answers the operation */
	const unsigned int	*answer_types;	/* the msg_types its response may come as (answer_count of them) */
	size_t	answer_count;
	int	addressing;	/* the binding asks for WS-Addressing */
	const char	*input_action;
	const char	*output_action;	/* NULL without a response */
	int	flat;	/* its request's struct holds no texts, arrays or pointers: a copy of it is the request whole */
	const char	*endpoint;	/* the address of the operation's port */
} tessaro_operation_t;

/* What a project's packets are to a set: their sizes, and its functions that build, send, read and
 * take them as its blocking calls do (a packet is the project's <proj>_proto_packet_t). */
typedef struct tessaro_calls_project_t {
	size_t	packet_size;
	size_t	fault_size;	/* of its <proj>_soap_fault_msg_t */
	size_t	wsa_at, wsa_size;	/* where a packet's addressing headers lie in it, and their size */
	tessaro_size_t	max_read;	/* the longest answer read (<PROJ>_MAX_READ_MESSAGE_LEN) */
	/* whether addressing headers (at wsa_at of a packet) hold anything */
	int	(*addressed)(const void *wsa);
	/* the call's request, from the client's headers packet and what the caller asked (in), the client
	 * moved to the operation's port: 0 or why not */
	int	(*request)(tessaro_client_t *client, const tessaro_operation_t *operation, void *request, const void *in);
	/* the WS-Security settings the request goes with */
	const tessaro_wsse_t	*(*wsse_of)(const tessaro_client_t *client, const void *request);
	/* sends the request on the client's connection (a set's keeps it only): 0 or the failure */
	int	(*send)(tessaro_client_t *client, void *request, const tessaro_wsse_t *wsse, const char *authorization, int *answered_proxy);
	/* reads the answer from the client's connection into pk, checked against wsse: 0 or the failure */
	int	(*read)(tessaro_client_t *client, void *pk, const tessaro_wsse_t *wsse);
	/* the HTTP status of an answer that is an HTTP error (0: it is none), with its head (NULL: not wanted) */
	int	(*http_status)(const void *pk, const char **head, size_t *end);
	/* a 401 answer: 0 when the request goes again with the credentials its challenge asks for, else why not */
	int	(*unauthorized)(tessaro_client_t *client, const void *pk, int authorized, int sent_scheme, int attempt, int *stale_answered);
	/* why the exchange failed at result, told in the client's detail */
	int	(*exchange_failure)(tessaro_client_t *client, const void *pk, int result);
	const char	*(*strerror)(int result);
	/* the answer (pk) to the request (NULL: it carried no addressing headers) taken into out or fault: the call's result */
	int	(*taken)(tessaro_client_t *client, const tessaro_operation_t *operation, const void *request, void *pk, void *out, void *fault);
	void	(*free_packet)(void *pk);
} tessaro_calls_project_t;

typedef struct tessaro_calls_t tessaro_calls_t;
typedef struct tessaro_call_t tessaro_call_t;

tessaro_calls_t *tessaro_calls_new(const tessaro_calls_project_t *project, int per_endpoint);
void tessaro_calls_free(tessaro_calls_t *calls);
int tessaro_calls_in_flight(const tessaro_calls_t *calls);
int tessaro_calls_fds(tessaro_calls_t *calls, tessaro_pollfd_t *fds, int room);
int tessaro_calls_poll_timeout(const tessaro_calls_t *calls);
int tessaro_calls_advance(tessaro_calls_t *calls, const tessaro_pollfd_t *fds, int count);
tessaro_call_t *tessaro_calls_done(tessaro_calls_t *calls);
int tessaro_calls_run(tessaro_calls_t *calls);
void tessaro_call_cancel(tessaro_call_t *call);
void tessaro_call_free(tessaro_call_t *call);
void tessaro_call_set_deadline(tessaro_call_t *call, tessaro_usec_t at);
void tessaro_call_set_user(tessaro_call_t *call, void *user);
void *tessaro_call_user(const tessaro_call_t *call);
int tessaro_call_phase(const tessaro_call_t *call);
int tessaro_call_result(const tessaro_call_t *call);
const char *tessaro_call_error_detail(const tessaro_call_t *call);
int tessaro_call_http_status(const tessaro_call_t *call);
/* a set's functions for a server's deferred answer that waits on its calls */
const tessaro_server_waits_t *tessaro_calls_waits(void);

/* a call starts by emptying what it answers in (out, of the operation's response; fault, fault_size
 * bytes, unless NULL), so that whatever it returns, freeing *out (or reading *fault) finds no
 * leftover pointers */
void tessaro_operation_cleared(const tessaro_operation_t *operation, void *out, void *fault, size_t fault_size);
/* an operation's call in flight in the set: what the caller asked (in) kept for its request, built as
 * the blocking call builds it once a connection is the call's, and launched; basic_first: Basic
 * credentials go with the first request. 0 with *call, or the failure told in the client's detail */
int tessaro_operation_start(tessaro_calls_t *calls, tessaro_client_t *client, const tessaro_operation_t *operation, const void *in,
	void *out, void *fault, tessaro_call_t **call, int basic_first);

/* An operation's blocking call: encodes its request whole, then sends it (the client's connection
 * opened when none is kept, a kept one the server closed opened again) and reads the answer into pk, the proxy's and the
 * service's challenges answered as they ask (Basic credentials with the first request where
 * basic_first says so): 0, or the failure told in the client's detail */
int tessaro_client_call_authorized(const tessaro_calls_project_t *project, tessaro_client_t *client, void *request, void *pk, int basic_first);

#ifdef __cplusplus
}
#endif

#endif
