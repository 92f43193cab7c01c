// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. A generated server's dispatch of a
 * request: reading it into the worker's request packet, its WS-Security and WS-Addressing checks,
 * handing it to its operation's function, the answer (or the fault or status that says why there is
 * none) and its deferral. What the WSDL decides (the packet's layout, its reader and senders, the
 * operations) a project gives in a table of its own; the dispatch works with the packets only
 * through it. */
#ifndef TESSARO_SERVER_DISPATCH_H
#define TESSARO_SERVER_DISPATCH_H

#include <stddef.h>

#include "tessaro_server.h"
#include "tessaro_server_defer.h"
#include "tessaro_trans.h"
#include "tessaro_wsse.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The request line the reader kept (or NULL) tells the connection the request's method and target: the
 * line is cut in place, and the connection points into it. */
void tessaro_server_note_line(char *line, tessaro_server_connection_t *connection);
/* The seconds left of the request's time, at least 1. */
int tessaro_server_seconds(const tessaro_server_connection_t *connection);
/* A fault's text as XML can carry it: each byte of a character cut short (a value quoted up to a bound)
 * or of one XML has not becomes '?', so that the fault still goes out. */
void tessaro_server_fault_text(char *text);
/* Whether text begins with the lower-case word, in any case. */
int tessaro_server_begins(const char *text, const char *word);

/* The values a project's packets and results share with every other project's. */
#define TESSARO_SERVED_HTTP	1	/* msg_type: an HTTP status and its text */
#define TESSARO_SERVED_FAULT	2	/* msg_type: a SOAP fault */
#define TESSARO_SERVED_RESPONSE	2	/* msg_direction */
#define TESSARO_SERVED_SOAP_1_1	11
#define TESSARO_SERVED_SOAP_1_2	12
#define TESSARO_SERVED_WSA_1_0	1
#define TESSARO_SERVED_WSA_2004	2
#define TESSARO_SERVED_FAULTED	1	/* a function's result: it filled the fault */
#define TESSARO_SERVED_DEFERRED	(-52)
#define TESSARO_SERVED_ERR_ARGUMENT	(-7)
#define TESSARO_SERVED_ERR_MEMORY	(-8)
/* what a project's call of a request's function returns when there is none */
#define TESSARO_SERVED_NO_OPERATION	(-1000)	/* no operation takes the request's kind */
#define TESSARO_SERVED_NO_FUNCTION	(-1001)	/* the service leaves the operation's function NULL */

typedef struct tessaro_served_deferral tessaro_served_deferral_t;

/* A project's <proj>_served_t, member for member. */
typedef struct tessaro_served {
	void	*context;
	const void	*request;
	void	*answer;
	int	gone;
	tessaro_served_deferral_t	*deferral;
} tessaro_served_t;

/* The members every project's <proj>_service_t begins with. */
typedef struct tessaro_service_head {
	void	*context;
	int	(*headers)(tessaro_served_t *served, void *fault);
	const tessaro_wsse_t	*wsse;
	int	(*wsse_policy)(tessaro_served_t *served, const char *operation, int required);
	const char	*const *understood;
	long	mtom;
} tessaro_service_head_t;

/* A project's <proj>_finish_t. */
typedef int (*tessaro_served_finish_t)(tessaro_served_t *served, void *set, void *state);

/* Where the members the dispatch reads and sets lie in a project's packet (<proj>_proto_packet_t), in
 * its fault (<proj>_soap_fault_msg_t, the _fault_ ones) and in its service (addressing_at). */
typedef struct tessaro_server_layout {
	size_t	packet_size, fault_size;
	size_t	msg_type_at, soap_version_at, msg_direction_at, mtom_at, pool_at, wsse_at, wsse_identity_at;
	size_t	decode_error_at, decode_error_size, decode_fault_at, not_understood_at, not_understood_size;
	size_t	headers_at, header_size, header_value_at, header_value_size, headers_count_at, headers_most;
	size_t	status_at, fault_at;
	size_t	faultcode_size, faultstring_at, faultstring_size, subcode_at, lang_at, subcode_ns_at;
	size_t	wsa_version_at, wsa_action_at, wsa_message_id_at, wsa_to_at, wsa_reply_to_at, wsa_fault_to_at, wsa_relates_to_at, wsa_uri_size;
	size_t	addressing_at;
} tessaro_server_layout_t;

#define TESSARO_SERVER_MEMBER_SIZE(type, member)	sizeof(((type *)0)->member)
#define TESSARO_SERVER_LAYOUT(packet, fault, service)	{sizeof(packet), sizeof(fault), \
	offsetof(packet, msg_type), offsetof(packet, soap_version), offsetof(packet, msg_direction), offsetof(packet, mtom), \
	offsetof(packet, pool), offsetof(packet, wsse), offsetof(packet, wsse_identity), \
	offsetof(packet, decode_error), TESSARO_SERVER_MEMBER_SIZE(packet, decode_error), offsetof(packet, decode_fault), \
	offsetof(packet, not_understood), TESSARO_SERVER_MEMBER_SIZE(packet, not_understood), \
	offsetof(packet, http_headers), TESSARO_SERVER_MEMBER_SIZE(packet, http_headers[0]), offsetof(packet, http_headers[0].value), \
	TESSARO_SERVER_MEMBER_SIZE(packet, http_headers[0].value), offsetof(packet, http_headers_count), \
	TESSARO_SERVER_MEMBER_SIZE(packet, http_headers) / TESSARO_SERVER_MEMBER_SIZE(packet, http_headers[0]), \
	offsetof(packet, msg.http_msg.err_code), offsetof(packet, msg.soap_fault), \
	TESSARO_SERVER_MEMBER_SIZE(fault, faultcode), offsetof(fault, faultstring), TESSARO_SERVER_MEMBER_SIZE(fault, faultstring), \
	offsetof(fault, subcode), offsetof(fault, lang), offsetof(fault, subcode_ns), \
	offsetof(packet, wsa.version), offsetof(packet, wsa.action), offsetof(packet, wsa.message_id), offsetof(packet, wsa.to), \
	offsetof(packet, wsa.reply_to), \
	offsetof(packet, wsa.fault_to), offsetof(packet, wsa.relates_to), TESSARO_SERVER_MEMBER_SIZE(packet, wsa.action), \
	offsetof(service, addressing)}

/* An operation a project serves: a row of its table, which ends with a row of request_type 0. */
typedef struct tessaro_served_operation {
	unsigned int	request_type;	/* its request's msg_type */
	const char	*name;
	int	policy;	/* what the WSDL's WS-SecurityPolicy asks its requests to carry (TESSARO_WSSE_ bits; -1: it says nothing) */
	int	addressing;	/* its binding asks for WS-Addressing */
	/* its Actions: the input's, its soapAction, the output's (NULL without a response) and the default
	 * pattern's input ("" unless it is another) */
	const char	*input, *soap_action, *output, *default_input;
} tessaro_served_operation_t;

/* What a project's server is to the dispatch: its layout, and its functions that read, send and free
 * packets and know its operations (a packet is the project's <proj>_proto_packet_t). */
typedef struct tessaro_server_project {
	tessaro_server_layout_t	layout;
	/* the packet reader's reading of a request: a first line that is no request line is refused, the packet
	 * then holding its answer; the request line into *request_line (malloc). 0 or -1 */
	int	(*read)(tessaro_trans_t *trans, void *pk, int timeout, char **request_line);
	/* sends the message pk holds: 0, or non-zero with its decode_error saying why when its encoders refused it */
	int	(*send)(tessaro_trans_t *trans, void *pk, int timeout);
	/* the HTTP status of the fault pk holds */
	int	(*fault_status)(const void *pk);
	void	(*free_packet)(void *pk);
	void	(*release_packet)(void *pk);
	/* empties a packet as the reader does (its texts ended at their start): an answer that went, for the next */
	void	(*empty_packet)(void *pk);
	int	(*add_header)(void *pk, const char *name, const char *value);
	/* hands the request to its operation's function in service: the function's result, or
	 * TESSARO_SERVED_NO_OPERATION / _NO_FUNCTION */
	int	(*call)(const void *service, tessaro_served_t *served, void *request, void *answer, void *fault);
	const tessaro_served_operation_t	*operations;
	tessaro_server_frame_fn	frame;
} tessaro_server_project_t;

/* Whether a project's fault type has its members where the dispatch, emptying it for the next request,
 * takes them to be: faultcode first and faultstring right behind it, subcode behind that, then lang and
 * subcode_ns right behind subcode, each as large as faultcode (what lies between faultstring and subcode,
 * and behind subcode_ns, is zeroed whole). An integer constant expression. */
#define TESSARO_SERVER_FAULT_ORDERED(fault) \
	(offsetof(fault, faultcode) == 0 && offsetof(fault, faultstring) == TESSARO_SERVER_MEMBER_SIZE(fault, faultcode) && \
	offsetof(fault, subcode) >= offsetof(fault, faultstring) + TESSARO_SERVER_MEMBER_SIZE(fault, faultstring) && \
	TESSARO_SERVER_MEMBER_SIZE(fault, subcode) == TESSARO_SERVER_MEMBER_SIZE(fault, faultcode) && \
	offsetof(fault, lang) == offsetof(fault, subcode) + TESSARO_SERVER_MEMBER_SIZE(fault, faultcode) && \
	TESSARO_SERVER_MEMBER_SIZE(fault, lang) == TESSARO_SERVER_MEMBER_SIZE(fault, faultcode) && \
	offsetof(fault, subcode_ns) == offsetof(fault, lang) + TESSARO_SERVER_MEMBER_SIZE(fault, faultcode) && \
	TESSARO_SERVER_MEMBER_SIZE(fault, subcode_ns) == TESSARO_SERVER_MEMBER_SIZE(fault, faultcode))

/* A project's table, <proj>_server_project, and its server's serve, <proj>_server_serve: the packet's
 * functions that take the project's own types called through ones that take the dispatch's. Its call
 * is <proj>_server_call, its operations <proj>_server_operations; read, fault_status and frame are named.
 * A fault whose members are not where the dispatch takes them to be fails the build (a negative size). */
#define TESSARO_SERVER_PROJECT(proj, read, fault_status, frame) \
typedef char proj##_fault_in_the_order_the_dispatch_empties[TESSARO_SERVER_FAULT_ORDERED(proj##_soap_fault_msg_t) ? 1 : -1]; \
static int proj##_served_read(tessaro_trans_t *trans, void *pk, int timeout, char **line) \
	{ return read(trans, (proj##_proto_packet_t *)pk, timeout, line); } \
static int proj##_served_send(tessaro_trans_t *trans, void *pk, int timeout) \
	{ return proj##_proto_sendpacket(trans, (proj##_proto_packet_t *)pk, timeout); } \
static int proj##_served_fault_status(const void *pk) { return fault_status((const proj##_proto_packet_t *)pk); } \
static void proj##_served_free(void *pk) { proj##_free_proto_packet((proj##_proto_packet_t *)pk); } \
static void proj##_served_release(void *pk) { proj##_release_packet((proj##_proto_packet_t *)pk); } \
static void proj##_served_empty(void *pk) { tessaro_packet_empty(&proj##_packet_layout, pk, sizeof(proj##_proto_packet_t)); } \
static int proj##_served_add_header(void *pk, const char *name, const char *value) \
	{ return proj##_add_http_header((proj##_proto_packet_t *)pk, name, value); } \
static const tessaro_server_project_t proj##_server_project = { \
	TESSARO_SERVER_LAYOUT(proj##_proto_packet_t, proj##_soap_fault_msg_t, proj##_service_t), proj##_served_read, \
	proj##_served_send, proj##_served_fault_status, proj##_served_free, proj##_served_release, proj##_served_empty, \
	proj##_served_add_header, proj##_server_call, proj##_server_operations, frame}; \
static int proj##_server_serve(void *service, tessaro_server_connection_t *connection) \
	{ return tessaro_served_serve(&proj##_server_project, service, connection); }

/* Serves one request of a connection for service (a project's <proj>_service_t): 1 when the connection
 * stays for the next one (a tessaro_server_handler_t's serve). */
int tessaro_served_serve(const tessaro_server_project_t *project, const void *service, tessaro_server_connection_t *connection);
/* A worker's scratch freed (a tessaro_server_handler_t's free_scratch). */
void tessaro_served_free_scratch(void *scratch);
/* Starts a server that hands each request to serve (a project's <proj>_server_serve) with service. */
int tessaro_served_start(tessaro_server_t **server, const tessaro_server_config_t *config, const tessaro_server_project_t *project,
	int (*serve)(void *service, tessaro_server_connection_t *connection), const void *service);
/* A project's <proj>_served_refuse: fault filled as the refusal of a caller the function does not
 * authorise, saying why. TESSARO_SERVED_FAULTED */
int tessaro_served_refuse(const tessaro_server_project_t *project, const tessaro_served_t *served, void *fault, const char *why);
/* A project's <proj>_served_defer. */
int tessaro_served_defer(tessaro_served_t *served, const tessaro_server_waits_t *waits, void *set, tessaro_served_finish_t finish,
	void *state);

#ifdef __cplusplus
}
#endif

#endif
