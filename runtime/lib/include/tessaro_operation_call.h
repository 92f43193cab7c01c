// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. An operation's call with a project's
 * packets: its request built from the client's headers packet and what the caller asked, sent with
 * its WS-Security, MTOM and WS-Addressing, and its answer taken as the response, a fault or the
 * failure that tells why. A project's packet (<proj>_proto_packet_t) is its own struct: the library
 * reaches its members through where they lie (a tessaro_call_layout_t), and its encoders and reader
 * through the project's functions. One use of TESSARO_OPERATION_CALLS(proj, PROJ) in the generated
 * source makes a project's layout and the exported functions of its calls and calls in flight. */
#ifndef TESSARO_OPERATION_CALL_H
#define TESSARO_OPERATION_CALL_H

#include <stddef.h>

#include "tessaro_calls.h"
#include "tessaro_send.h"
#include "tessaro_wsa.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_call_layout_t {
	/* what a set of calls in flight asks of the packets; its functions are those below, each given this layout */
	tessaro_calls_project_t	calls;
	const char	*project;	/* the project's name, for words that name its functions */
	/* where a packet's members lie from its start */
	size_t	msg_type_at, msg_at, soap_version_at, direction_at, authorization_at, attachment_at, attachment_length_at, wsse_at,
		mtom_at, decode_error_at, decode_fault_at;
	/* where an HTTP answer's status, reason phrase and head (http_head_size bytes) lie from the packet's start */
	size_t	http_status_at, http_reason_at, http_head_at, http_head_size;
	size_t	faultcode_at, faultstring_at;	/* where a fault's code and string lie in the fault */
	unsigned int	http_type, fault_type;	/* the msg_types of an HTTP answer and of a SOAP fault */
	int	request_direction;	/* msg_direction's value for a request */
	tessaro_wsa_place_t	wsa;	/* from the addressing headers' start */
	int	(*send_packet)(tessaro_trans_t *trans, void *pk, int timeout);
	int	(*read_packet)(tessaro_trans_t *trans, void *pk, int timeout);
	int	(*set_attachment)(void *pk, const char *attachment, unsigned int length);
	const tessaro_packet_layout_t	*packet;	/* the project's table for sending, which names the packet's texts */
} tessaro_call_layout_t;

/* the functions of a layout's calls member, each the blocking call's own (see tessaro_calls_project_t) */
int tessaro_packet_addressed(const tessaro_call_layout_t *layout, const void *wsa);
int tessaro_packet_request(const tessaro_call_layout_t *layout, tessaro_client_t *client, const tessaro_operation_t *operation,
	void *request, const void *in);
const tessaro_wsse_t *tessaro_packet_wsse_of(const tessaro_call_layout_t *layout, const tessaro_client_t *client, const void *request);
int tessaro_packet_send(const tessaro_call_layout_t *layout, tessaro_client_t *client, void *request, const tessaro_wsse_t *wsse,
	const char *authorization, int *answered_proxy);
int tessaro_packet_read(const tessaro_call_layout_t *layout, tessaro_client_t *client, void *pk, const tessaro_wsse_t *wsse);
int tessaro_packet_http_status(const tessaro_call_layout_t *layout, const void *pk, const char **head, size_t *end);
int tessaro_packet_unauthorized(const tessaro_call_layout_t *layout, tessaro_client_t *client, const void *pk, int authorized,
	int sent_scheme, int attempt, int *stale_answered);
int tessaro_packet_exchange_failure(const tessaro_call_layout_t *layout, tessaro_client_t *client, const void *pk, int result);
int tessaro_packet_taken(const tessaro_call_layout_t *layout, tessaro_client_t *client, const tessaro_operation_t *operation,
	const void *request, void *pk, void *out, void *fault);

/* An operation's blocking call: in sent as its request, the response into out (NULL for an operation
 * answered by a status of 2xx) or a fault into fault (NULL: not wanted); basic_first: Basic
 * credentials go with the first request, else only after a challenge. 0, TESSARO_CALL_FAULT, or the
 * failure told in the client's detail */
int tessaro_operation_call(const tessaro_call_layout_t *layout, tessaro_client_t *client, const tessaro_operation_t *operation,
	const void *in, void *out, void *fault, int basic_first);

/* A project's packet layout, <proj>_call_layout, and the functions it points to; proj and PROJ are
 * the project's names (<proj>_proto_packet_t, <PROJ>_PROTO_HTTP). */
#define TESSARO_CALL_LAYOUT(p, P) \
static int p##_layout_send(tessaro_trans_t *trans, void *pk, int timeout) { return p##_proto_sendpacket(trans, (p##_proto_packet_t *)pk, timeout); } \
static int p##_layout_read(tessaro_trans_t *trans, void *pk, int timeout) { return p##_proto_readpacket(trans, (p##_proto_packet_t *)pk, timeout); } \
static int p##_layout_attach(void *pk, const char *bytes, unsigned int length) { return p##_set_attachment((p##_proto_packet_t *)pk, bytes, length); } \
static void p##_layout_free(void *pk) { p##_free_proto_packet((p##_proto_packet_t *)pk); } \
static int p##_layout_addressed(const void *wsa); \
static int p##_layout_request(tessaro_client_t *client, const tessaro_operation_t *operation, void *request, const void *in); \
static const tessaro_wsse_t *p##_layout_wsse_of(const tessaro_client_t *client, const void *request); \
static int p##_layout_send_request(tessaro_client_t *client, void *request, const tessaro_wsse_t *wsse, const char *authorization, int *answered_proxy); \
static int p##_layout_read_answer(tessaro_client_t *client, void *pk, const tessaro_wsse_t *wsse); \
static int p##_layout_http_status(const void *pk, const char **head, size_t *end); \
static int p##_layout_unauthorized(tessaro_client_t *client, const void *pk, int authorized, int sent_scheme, int attempt, int *stale_answered); \
static int p##_layout_exchange_failure(tessaro_client_t *client, const void *pk, int result); \
static int p##_layout_taken(tessaro_client_t *client, const tessaro_operation_t *operation, const void *request, void *pk, void *out, void *fault); \
static const tessaro_call_layout_t p##_call_layout = {{sizeof(p##_proto_packet_t), sizeof(p##_soap_fault_msg_t), \
	offsetof(p##_proto_packet_t, wsa), sizeof(p##_wsa_t), P##_MAX_READ_MESSAGE_LEN, p##_layout_addressed, p##_layout_request, \
	p##_layout_wsse_of, p##_layout_send_request, p##_layout_read_answer, p##_layout_http_status, p##_layout_unauthorized, \
	p##_layout_exchange_failure, p##_strerror, p##_layout_taken, p##_layout_free}, #p, \
	offsetof(p##_proto_packet_t, msg_type), offsetof(p##_proto_packet_t, msg), offsetof(p##_proto_packet_t, soap_version), \
	offsetof(p##_proto_packet_t, msg_direction), offsetof(p##_proto_packet_t, authorization), offsetof(p##_proto_packet_t, attachment), \
	offsetof(p##_proto_packet_t, attachment_length), offsetof(p##_proto_packet_t, wsse), offsetof(p##_proto_packet_t, mtom), \
	offsetof(p##_proto_packet_t, decode_error), offsetof(p##_proto_packet_t, decode_fault), \
	offsetof(p##_proto_packet_t, msg.http_msg.err_code), offsetof(p##_proto_packet_t, msg.http_msg.err_code_string), \
	offsetof(p##_proto_packet_t, msg.http_msg.buffer), sizeof(((p##_proto_packet_t *)0)->msg.http_msg.buffer), \
	offsetof(p##_soap_fault_msg_t, faultcode), offsetof(p##_soap_fault_msg_t, faultstring), P##_PROTO_HTTP, P##_PROTO_SOAP_FAULT, \
	P##_DIRECTION_REQUEST, {offsetof(p##_wsa_t, version), {offsetof(p##_wsa_t, action), offsetof(p##_wsa_t, message_id), \
	offsetof(p##_wsa_t, to), offsetof(p##_wsa_t, reply_to), offsetof(p##_wsa_t, fault_to), offsetof(p##_wsa_t, relates_to)}, \
	sizeof(((p##_wsa_t *)0)->action)}, p##_layout_send, p##_layout_read, p##_layout_attach, &p##_packet_layout}; \
static int p##_layout_addressed(const void *wsa) { return tessaro_packet_addressed(&p##_call_layout, wsa); } \
static int p##_layout_request(tessaro_client_t *client, const tessaro_operation_t *operation, void *request, const void *in) \
	{ return tessaro_packet_request(&p##_call_layout, client, operation, request, in); } \
static const tessaro_wsse_t *p##_layout_wsse_of(const tessaro_client_t *client, const void *request) \
	{ return tessaro_packet_wsse_of(&p##_call_layout, client, request); } \
static int p##_layout_send_request(tessaro_client_t *client, void *request, const tessaro_wsse_t *wsse, const char *authorization, int *answered_proxy) \
	{ return tessaro_packet_send(&p##_call_layout, client, request, wsse, authorization, answered_proxy); } \
static int p##_layout_read_answer(tessaro_client_t *client, void *pk, const tessaro_wsse_t *wsse) \
	{ return tessaro_packet_read(&p##_call_layout, client, pk, wsse); } \
static int p##_layout_http_status(const void *pk, const char **head, size_t *end) \
	{ return tessaro_packet_http_status(&p##_call_layout, pk, head, end); } \
static int p##_layout_unauthorized(tessaro_client_t *client, const void *pk, int authorized, int sent_scheme, int attempt, int *stale_answered) \
	{ return tessaro_packet_unauthorized(&p##_call_layout, client, pk, authorized, sent_scheme, attempt, stale_answered); } \
static int p##_layout_exchange_failure(tessaro_client_t *client, const void *pk, int result) \
	{ return tessaro_packet_exchange_failure(&p##_call_layout, client, pk, result); } \
static int p##_layout_taken(tessaro_client_t *client, const tessaro_operation_t *operation, const void *request, void *pk, void *out, void *fault) \
	{ return tessaro_packet_taken(&p##_call_layout, client, operation, request, pk, out, fault); }

/* The exported functions of a project's calls in flight, each the library's of the same name. */
#define TESSARO_CALLS_EXPORTS(p) \
_declspec(dllexport) p##_calls_t *WINAPI p##_calls_new(int per_endpoint) { return (p##_calls_t *)tessaro_calls_new(&p##_call_layout.calls, per_endpoint); } \
_declspec(dllexport) void WINAPI p##_calls_free(p##_calls_t *calls) { tessaro_calls_free((tessaro_calls_t *)calls); } \
_declspec(dllexport) int WINAPI p##_calls_in_flight(const p##_calls_t *calls) { return tessaro_calls_in_flight((const tessaro_calls_t *)calls); } \
_declspec(dllexport) int WINAPI p##_calls_fds(p##_calls_t *calls, p##_pollfd_t *fds, int room) { return tessaro_calls_fds((tessaro_calls_t *)calls, fds, room); } \
_declspec(dllexport) int WINAPI p##_calls_poll_timeout(const p##_calls_t *calls) { return tessaro_calls_poll_timeout((const tessaro_calls_t *)calls); } \
_declspec(dllexport) int WINAPI p##_calls_advance(p##_calls_t *calls, const p##_pollfd_t *fds, int count) \
	{ return tessaro_calls_advance((tessaro_calls_t *)calls, fds, count); } \
_declspec(dllexport) p##_call_t *WINAPI p##_calls_done(p##_calls_t *calls) { return (p##_call_t *)tessaro_calls_done((tessaro_calls_t *)calls); } \
_declspec(dllexport) int WINAPI p##_calls_run(p##_calls_t *calls) { return tessaro_calls_run((tessaro_calls_t *)calls); } \
_declspec(dllexport) void WINAPI p##_call_cancel(p##_call_t *call) { tessaro_call_cancel((tessaro_call_t *)call); } \
_declspec(dllexport) void WINAPI p##_call_free(p##_call_t *call) { tessaro_call_free((tessaro_call_t *)call); } \
_declspec(dllexport) void WINAPI p##_call_set_deadline(p##_call_t *call, tessaro_usec_t at) { tessaro_call_set_deadline((tessaro_call_t *)call, at); } \
_declspec(dllexport) void WINAPI p##_call_set_user(p##_call_t *call, void *user) { tessaro_call_set_user((tessaro_call_t *)call, user); } \
_declspec(dllexport) void *WINAPI p##_call_user(const p##_call_t *call) { return tessaro_call_user((const tessaro_call_t *)call); } \
_declspec(dllexport) int WINAPI p##_call_phase(const p##_call_t *call) { return tessaro_call_phase((const tessaro_call_t *)call); } \
_declspec(dllexport) int WINAPI p##_call_result(const p##_call_t *call) { return tessaro_call_result((const tessaro_call_t *)call); } \
_declspec(dllexport) const char *WINAPI p##_call_error_detail(const p##_call_t *call) { return tessaro_call_error_detail((const tessaro_call_t *)call); } \
_declspec(dllexport) int WINAPI p##_call_http_status(const p##_call_t *call) { return tessaro_call_http_status((const tessaro_call_t *)call); } \
_declspec(dllexport) const tessaro_server_waits_t *WINAPI p##_calls_waits(void) { return tessaro_calls_waits(); }

/* The exported WS-Security settings of a project's client (tessaro_client.h), with the methods and
 * header blocks its WSDL's WS-SecurityPolicy names. */
#define TESSARO_CLIENT_WSSE_EXPORTS(p, P) \
static const char *const p##_wsse_policy_headers[] = P##_WSSE_POLICY_HEADERS; \
_declspec(dllexport) int WINAPI p##_client_set_wsse_user(p##_client_t *client, const char *user, const char *password, int how) \
	{ return tessaro_client_set_wsse_user(client, user, password, how); } \
_declspec(dllexport) int WINAPI p##_client_set_wsse_timestamp(p##_client_t *client, int seconds) { return tessaro_client_set_wsse_timestamp(client, seconds); } \
_declspec(dllexport) int WINAPI p##_client_set_wsse_signature(p##_client_t *client, const char *key_file, const char *cert_file, \
	const char *password, int signature_method, int digest_method) \
	{ return tessaro_client_set_wsse_signature(client, key_file, cert_file, password, signature_method, digest_method); } \
_declspec(dllexport) int WINAPI p##_client_set_wsse_trust(p##_client_t *client, const char *pem_file) { return tessaro_client_set_wsse_trust(client, pem_file); } \
_declspec(dllexport) int WINAPI p##_client_set_wsse_encryption(p##_client_t *client, const char *cert_file, int data_method, int key_transport) \
	{ return tessaro_client_set_wsse_encryption(client, cert_file, data_method == P##_WSSE_POLICY ? P##_WSSE_POLICY_DATA_METHOD : data_method, \
		key_transport == P##_WSSE_POLICY ? P##_WSSE_POLICY_KEY_TRANSPORT : key_transport, p##_wsse_policy_headers); } \
_declspec(dllexport) int WINAPI p##_client_set_wsse_key_reference(p##_client_t *client, int reference) \
	{ return tessaro_client_set_wsse_key_reference(client, reference); } \
_declspec(dllexport) int WINAPI p##_client_set_wsse_encryption_order(p##_client_t *client, int order) \
	{ return tessaro_client_set_wsse_encryption_order(client, order); } \
_declspec(dllexport) int WINAPI p##_client_set_wsse_encryption_required(p##_client_t *client, int required) \
	{ return tessaro_client_set_wsse_encryption_required(client, required); } \
_declspec(dllexport) int WINAPI p##_client_set_wsse_decryption(p##_client_t *client, const char *key_file, const char *cert_file, const char *password) \
	{ return tessaro_client_set_wsse_decryption(client, key_file, cert_file, password); }

/* A project's calls: its packet layout, its client's credentials and WS-Security settings, and its
 * calls in flight. */
#define TESSARO_OPERATION_CALLS(p, P) \
TESSARO_CALL_LAYOUT(p, P) \
_declspec(dllexport) int WINAPI p##_client_set_credentials(p##_client_t *client, const char *user, const char *password) \
	{ return tessaro_client_set_credentials(client, user, password); } \
TESSARO_CLIENT_WSSE_EXPORTS(p, P) \
TESSARO_CALLS_EXPORTS(p)

/* One operation's exported functions, each a line of the library's work on the operation's row of
 * <proj>_operations: its blocking call, its call in flight's start (the _ANSWERED forms take the
 * response's out, in_t and out_t the request's and response's types) and the function that frees
 * what the decoder allocated in a response, whose statements are its last argument. */
#define TESSARO_OPERATION_CALL_ANSWERED(p, op, row, in_t, out_t, basic_first) \
_declspec(dllexport) int WINAPI p##_##op(p##_client_t *client, const in_t *in, out_t *out, p##_soap_fault_msg_t *fault) \
	{ return tessaro_operation_call(&p##_call_layout, client, p##_operations + row, in, out, fault, basic_first); }
#define TESSARO_OPERATION_CALL(p, op, row, in_t, basic_first) \
_declspec(dllexport) int WINAPI p##_##op(p##_client_t *client, const in_t *in, p##_soap_fault_msg_t *fault) \
	{ return tessaro_operation_call(&p##_call_layout, client, p##_operations + row, in, NULL, fault, basic_first); }
#define TESSARO_OPERATION_START_ANSWERED(p, op, row, in_t, out_t, basic_first) \
_declspec(dllexport) int WINAPI p##_##op##_start(p##_calls_t *calls, p##_client_t *client, const in_t *in, out_t *out, \
	p##_soap_fault_msg_t *fault, p##_call_t **call) \
	{ return tessaro_operation_start((tessaro_calls_t *)calls, client, p##_operations + row, in, out, fault, (tessaro_call_t **)call, basic_first); }
#define TESSARO_OPERATION_START(p, op, row, in_t, basic_first) \
_declspec(dllexport) int WINAPI p##_##op##_start(p##_calls_t *calls, p##_client_t *client, const in_t *in, p##_soap_fault_msg_t *fault, \
	p##_call_t **call) \
	{ return tessaro_operation_start((tessaro_calls_t *)calls, client, p##_operations + row, in, NULL, fault, (tessaro_call_t **)call, basic_first); }
#define TESSARO_OPERATION_FREE(p, op, out_t, ...) \
_declspec(dllexport) void WINAPI p##_free_##op(out_t *out) { if(out == NULL) return; __VA_ARGS__ }

/* The exported functions of every project's client, and the words of its results: those that point to
 * the project's own functions name them, the others are the library's. */
#define TESSARO_CLIENT_EXPORTS(p, P) \
_declspec(dllexport) int WINAPI p##_client_init(p##_client_t *client, const char *endpoint) { return tessaro_client_init(client, endpoint, P##_DEFAULT_ENDPOINT); } \
_declspec(dllexport) void WINAPI p##_client_close(p##_client_t *client) { tessaro_client_close(client); } \
_declspec(dllexport) int WINAPI p##_client_set_tls(p##_client_t *client, const char *ca_file, int verify) { return tessaro_client_set_tls(client, ca_file, verify); } \
_declspec(dllexport) int WINAPI p##_client_set_proxy(p##_client_t *client, const char *proxy) { return tessaro_client_set_proxy(client, proxy); } \
_declspec(dllexport) const char *WINAPI p##_client_error_detail(const p##_client_t *client) { return tessaro_client_error_detail(client); } \
_declspec(dllexport) const char *WINAPI p##_strerror(int result) \
{ \
	switch(result){ \
	case TESSARO_CALL_ERR_DECODE: \
		return "the answer arrived but does not decode (no XML, no SOAP envelope, or a value that does not fit its member or type; " #p "_client_error_detail says which)"; \
	case TESSARO_CALL_ERR_CERT_UNTRUSTED: \
		return "the endpoint's certificate was refused: no trusted authority issued it (see " #p "_client_set_tls)"; \
	case TESSARO_CALL_ERR_SECURITY: \
		return "WS-Security failed: the request could not be secured, the answer failed its check, or a key or trust could not be read (" #p "_client_error_detail says which)"; \
	case TESSARO_CALL_ERR_ADDRESSING: \
		return "WS-Addressing failed: the answer carries another Action than the response's, none, or relates to another message than the request; or no MessageID could be made (" #p "_client_error_detail says which)"; \
	case TESSARO_CALL_ERR_CANCELLED: \
		return "the call in flight was cancelled (" #p "_call_cancel, or its set was freed)"; \
	} \
	return tessaro_call_result_text(result); \
}

#ifdef __cplusplus
}
#endif

#endif
