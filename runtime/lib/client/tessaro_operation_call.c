// SPDX-License-Identifier: Apache-2.0
/* tessaro: an operation's call with a project's packets, reached through its layout (see
 * tessaro_operation_call.h): the request built and lent to each send, the answer read and taken. */
#include "tessaro_operation_call.h"

#include <stdlib.h>
#include <string.h>

#include "tessaro_wsse_settings.h"

//a packet's member of type t at
#define MEMBER(pk, at, t) ((t *)((char *)(pk) + (at)))
#define CMEMBER(pk, at, t) ((const t *)((const char *)(pk) + (at)))

int tessaro_packet_addressed(const tessaro_call_layout_t *layout, const void *wsa)
{
	int	i;

	if(*CMEMBER(wsa, layout->wsa.version_at, int) != 0)
		return 1;
	for(i = 0; i < TESSARO_WSA_FIELDS; i++)
		if(*CMEMBER(wsa, layout->wsa.values_at[i], char) != '\0')
			return 1;
	return 0;
}

//a call's request begins as the client's headers packet, or empty. Its addressing headers, most of the
//packet, are copied only when the headers packet sets any; else each of their texts is only ended at
//its start, since the request is the call's own and nothing reads past the end of a text. An empty
//request is emptied as a packet to be read into is: its other texts only ended too
static void request_begin(const tessaro_call_layout_t *layout, const tessaro_client_t *client, void *request)
{
	const void	*headers = client->headers;
	size_t	size = layout->calls.packet_size, at = layout->calls.wsa_at, behind = at + layout->calls.wsa_size;
	char	*wsa = (char *)request + at;
	int	i;

	if(headers == NULL){
		tessaro_packet_empty(layout->packet, request, size);
		return;
	}
	if(tessaro_packet_addressed(layout, (const char *)headers + at)){
		memcpy(request, headers, size);
		return;
	}
	memcpy(request, headers, at);
	memcpy((char *)request + behind, (const char *)headers + behind, size - behind);
	*MEMBER(wsa, layout->wsa.version_at, int) = 0;
	for(i = 0; i < TESSARO_WSA_FIELDS; i++)
		wsa[layout->wsa.values_at[i]] = '\0';
}

//the addressing version a call goes in, 0 for none: where the client is set to it, or left as the WSDL
//says and the operation's binding asks for it
static int wsa_version(const tessaro_client_t *client, int asked)
{
	if(client->addressing == TESSARO_WSA_1_0 || client->addressing == TESSARO_WSA_2004)
		return client->addressing;
	return client->addressing == 0 && asked ? TESSARO_WSA_1_0 : 0;
}

//the request goes with its Action, a new MessageID, To (the endpoint) and an anonymous ReplyTo (what
//the headers packet gave stays)
static int wsa_request(const tessaro_call_layout_t *layout, tessaro_client_t *client, void *request, int asked, const char *action)
{
	tessaro_wsa_view_t	view;
	int	version = wsa_version(client, asked);

	if(version == 0)
		return 0;
	tessaro_wsa_view_at(&layout->wsa, (char *)request + layout->calls.wsa_at, &view);
	if(tessaro_wsa_request(&view, version, action, client->tls, client->host, (unsigned)client->port, client->path) != 0)
		return tessaro_client_failed(client, TESSARO_CALL_ERR_ADDRESSING, "the platform gave no random bytes for the request's MessageID");
	return 0;
}

//the request of the call from in, and the client at the port's address: 0 or why not
static int operation_request(const tessaro_call_layout_t *layout, tessaro_client_t *client, const tessaro_operation_t *operation,
	void *request, const void *in)
{
	int	result;

	*MEMBER(request, layout->msg_type_at, unsigned int) = operation->request_type;
	*MEMBER(request, layout->soap_version_at, int) = operation->soap_version;
	memcpy(MEMBER(request, layout->msg_at, char), in, operation->in_size);
	result = wsa_request(layout, client, request, operation->addressing, operation->input_action);
	if(result == 0)
		result = tessaro_client_call_port(client, operation->endpoint);
	return result;
}

int tessaro_packet_request(const tessaro_call_layout_t *layout, tessaro_client_t *client, const tessaro_operation_t *operation,
	void *request, const void *in)
{
	request_begin(layout, client, request);
	return operation_request(layout, client, operation, request, in);
}

const tessaro_wsse_t *tessaro_packet_wsse_of(const tessaro_call_layout_t *layout, const tessaro_client_t *client, const void *request)
{
	return tessaro_wsse_chosen(*CMEMBER(request, layout->wsse_at, const tessaro_wsse_t *), &client->wsse);
}

//what of the call's request a send sets for itself alone, kept while the request is lent to it
typedef struct request_own_t {
	const char	*authorization;
	char	*attachment;
	int	attachment_length;
} request_own_t;

//lends the call's request (the call's own copy of the caller's) to a send: with the WS-Security
//settings wsse, the client's MTOM unless its own, as a request (the same for every send of the call),
//and for this send alone the Authorization value given unless NULL and a copy of its attachment, which
//the sender releases once sent, their own kept in own. 0, or the failure with its detail (the request
//as it was)
static int request_lend(const tessaro_call_layout_t *layout, tessaro_client_t *client, void *request, request_own_t *own,
	const tessaro_wsse_t *wsse, const char *authorization)
{
	const char	**sent_authorization = MEMBER(request, layout->authorization_at, const char *);
	char	**attachment = MEMBER(request, layout->attachment_at, char *);
	int	*attachment_length = MEMBER(request, layout->attachment_length_at, int);
	long	*mtom = MEMBER(request, layout->mtom_at, long);

	own->authorization = *sent_authorization;
	own->attachment = *attachment;
	own->attachment_length = *attachment_length;
	*attachment = NULL;
	*attachment_length = 0;
	if(own->attachment != NULL && own->attachment_length > 0 &&
			layout->set_attachment(request, own->attachment, (unsigned int)own->attachment_length) != 0){
		*attachment = own->attachment;
		*attachment_length = own->attachment_length;
		return tessaro_client_failed(client, TESSARO_CALL_ERR_MEMORY, "no memory for a copy of the attachment");
	}
	if(authorization != NULL)
		*sent_authorization = authorization;
	*MEMBER(request, layout->wsse_at, const tessaro_wsse_t *) = wsse;
	if(*mtom == 0)
		*mtom = client->mtom;
	//a kind that is also some operation's response goes out as a request
	*MEMBER(request, layout->direction_at, int) = layout->request_direction;
	return 0;
}

//gives the request lent to a send its own Authorization and attachment back, the copy released
static void request_give_back(const tessaro_call_layout_t *layout, void *request, const request_own_t *own)
{
	char	**attachment = MEMBER(request, layout->attachment_at, char *);

	free(*attachment);
	*MEMBER(request, layout->authorization_at, const char *) = own->authorization;
	*attachment = own->attachment;
	*MEMBER(request, layout->attachment_length_at, int) = own->attachment_length;
}

//sends the call's request, lent and given its own back, on the client's open connection, answering a
//proxy's challenge through a proxy (*answered_proxy: whether it did). 0, TESSARO_CALL_ERR_SEND, or the
//encoders' refusal or the attachment's copy's with its detail
int tessaro_packet_send(const tessaro_call_layout_t *layout, tessaro_client_t *client, void *request, const tessaro_wsse_t *wsse,
	const char *authorization, int *answered_proxy)
{
	tessaro_trans_t	*trans = &client->connection;
	request_own_t	own;
	char	proxy_value[TESSARO_CLIENT_AUTHORIZATION_ROOM];
	const char	*refused;
	int	result, proxied = trans->url[0] != '/';

	*answered_proxy = 0;
	if((result = request_lend(layout, client, request, &own, wsse, authorization)) != 0)
		return result;
	//through a proxy (the request line names the whole address) its challenge is answered
	if(proxied)
		trans->proxy_authorization = tessaro_client_proxy_authorization(client, "POST", trans->url, proxy_value, sizeof(proxy_value));
	*answered_proxy = trans->proxy_authorization != NULL;
	result = layout->send_packet(trans, request, client->timeout) != 0 ? TESSARO_CALL_ERR_SEND : 0;
	trans->proxy_authorization = NULL;
	//the proxy's credentials were written only for a request through it
	if(proxied)
		memset(proxy_value, 0, sizeof(proxy_value));
	//a request its encoders refused goes nowhere: that is the last word (what they said is in the request)
	refused = CMEMBER(request, layout->decode_error_at, char);
	if(result != 0 && trans->failure == 0)
		tessaro_client_failed(client, result, "the request could not be encoded%s%s", refused[0] != '\0' ? ": " : "", refused);
	request_give_back(layout, request, &own);
	return result;
}

//reads the answer to the request sent into pk (which the reader empties first), checked against the
//WS-Security settings the request went with
int tessaro_packet_read(const tessaro_call_layout_t *layout, tessaro_client_t *client, void *pk, const tessaro_wsse_t *wsse)
{
	tessaro_trans_t	*trans = &client->connection;

	trans->wsse = wsse;
	if(layout->read_packet(trans, pk, client->timeout) == 0)
		return 0;
	return trans->wsse_result != 0 ? TESSARO_CALL_ERR_SECURITY :
		*CMEMBER(pk, layout->decode_fault_at, const char *) != NULL ? TESSARO_CALL_ERR_DECODE : TESSARO_CALL_ERR_RECEIVE;
}

//the length of the head a packet read holds
static size_t head_end(const tessaro_call_layout_t *layout, const void *pk)
{
	const char	*head = CMEMBER(pk, layout->http_head_at, char);
	size_t	end = 0;

	while(end < layout->http_head_size && head[end] != '\0')
		end++;
	return end;
}

int tessaro_packet_http_status(const tessaro_call_layout_t *layout, const void *pk, const char **head, size_t *end)
{
	if(*CMEMBER(pk, layout->msg_type_at, unsigned int) != layout->http_type)
		return 0;
	if(head != NULL){
		*head = CMEMBER(pk, layout->http_head_at, char);
		*end = head_end(layout, pk);
	}
	return *CMEMBER(pk, layout->http_status_at, int);
}

//the reason phrase of an HTTP answer without the line's end the reader kept
static int reason_length(const char *reason)
{
	return (int)strcspn(reason, "\r\n");
}

//whether the request goes again to answer the 401 in pk: 0 once the client took its challenge (Digest
//where it offers Digest the client can answer, else Basic), else TESSARO_CALL_ERR_AUTH with why.
//authorized: the request that got it carried credentials, of sent_scheme; attempt: the answers to
//challenges sent before it. The answer to a challenge goes out once, and once more when the challenge
//only says the nonce was stale (*stale_answered counts that) or asks in another way
int tessaro_packet_unauthorized(const tessaro_call_layout_t *layout, tessaro_client_t *client, const void *pk, int authorized,
	int sent_scheme, int attempt, int *stale_answered)
{
	const char	*reason = CMEMBER(pk, layout->http_reason_at, char);
	int	stale;

	if(client->user[0] == '\0' || attempt >= 2 ||
			tessaro_client_challenged(client, CMEMBER(pk, layout->http_head_at, char), head_end(layout, pk), &stale) != 0 ||
			(authorized && sent_scheme == client->auth_scheme && (!stale || (*stale_answered)++ > 0))){
		client->http_status = 401;
		if(client->user[0] == '\0')
			return tessaro_client_failed(client, TESSARO_CALL_ERR_AUTH, "HTTP 401 %.*s: the service asks for credentials, and none are set "
				"(%s_client_set_credentials sets them)", reason_length(reason), reason, layout->project);
		return tessaro_client_failed(client, TESSARO_CALL_ERR_AUTH, "HTTP 401 %.*s: %s", reason_length(reason), reason,
			!authorized ? "the service's challenge names no way of authenticating this client takes" : "the service refused the credentials");
	}
	return 0;
}

//why the exchange's last attempt failed: sending, reading the answer, decoding it or its security
//check, from what the transport and the packet reader kept
int tessaro_packet_exchange_failure(const tessaro_call_layout_t *layout, tessaro_client_t *client, const void *pk, int result)
{
	char	why[sizeof(client->error_detail)];
	tessaro_exchange_failure_t	failed;

	failed.step = result == TESSARO_CALL_ERR_SEND ? TESSARO_STEP_SEND : result == TESSARO_CALL_ERR_DECODE ? TESSARO_STEP_DECODE :
		result == TESSARO_CALL_ERR_SECURITY ? TESSARO_STEP_SECURITY : TESSARO_STEP_RECEIVE;
	failed.failure = client->connection.failure;
	failed.host = client->host;
	failed.port = client->port;
	failed.timeout = client->timeout;
	failed.received = (unsigned long)client->connection.received;
	failed.decode_error = CMEMBER(pk, layout->decode_error_at, char);
	tessaro_exchange_why(why, sizeof(why), &failed);
	return tessaro_client_failed(client, result, "%s", why);
}

//an answer that is not the operation's response: a fault, an HTTP error or another message
static int call_answer(const tessaro_call_layout_t *layout, tessaro_client_t *client, void *pk, void *fault)
{
	unsigned int	type = *CMEMBER(pk, layout->msg_type_at, unsigned int);
	char	*msg = MEMBER(pk, layout->msg_at, char);
	const char	*decode_error = CMEMBER(pk, layout->decode_error_at, char), *reason;
	int	result;

	if(type == layout->fault_type){
		result = tessaro_client_failed(client, TESSARO_CALL_FAULT, "SOAP fault %.100s: %.300s", msg + layout->faultcode_at,
			msg + layout->faultstring_at);
		//the fault, with what its detail was decoded into, goes to the caller: the packet's free leaves it
		if(fault != NULL){
			memcpy(fault, msg, layout->calls.fault_size);
			memset(msg, 0, layout->calls.fault_size);
		}
		return result;
	}
	if(type == layout->http_type){
		client->http_status = *CMEMBER(pk, layout->http_status_at, int);
		reason = CMEMBER(pk, layout->http_reason_at, char);
		return tessaro_client_failed(client, TESSARO_CALL_ERR_HTTP, "HTTP %d %.*s%s%.240s%s", client->http_status, reason_length(reason),
			reason, decode_error[0] != '\0' ? " (the body is no SOAP fault: " : ", no SOAP fault", decode_error,
			decode_error[0] != '\0' ? ")" : "");
	}
	return tessaro_client_failed(client, TESSARO_CALL_ERR_UNEXPECTED, "the answer is another message (msg_type 0x%x) than the operation's response",
		type);
}

//the answer to a request that went with addressing headers must carry RelatesTo its MessageID and the
//response's Action (action; NULL: the operation has none), a fault any Action: 0, or
//TESSARO_CALL_ERR_ADDRESSING with why
static int wsa_answered(const tessaro_call_layout_t *layout, tessaro_client_t *client, const void *request, const void *pk,
	const char *action)
{
	const char	*asked = (const char *)request + layout->calls.wsa_at, *got = (const char *)pk + layout->calls.wsa_at;
	const size_t	*at = layout->wsa.values_at;
	unsigned int	type = *CMEMBER(pk, layout->msg_type_at, unsigned int);
	char	why[1024];

	if(tessaro_wsa_answered(*CMEMBER(asked, layout->wsa.version_at, int), asked + at[TESSARO_WSA_MESSAGE_ID], got + at[TESSARO_WSA_RELATES_TO],
			got + at[TESSARO_WSA_ACTION], type == layout->http_type, type == layout->fault_type, action, why, sizeof(why)) != 0)
		return tessaro_client_failed(client, TESSARO_CALL_ERR_ADDRESSING, "%s", why);
	return 0;
}

//once the answer came (pk) or the call failed (result): the response into *out (whose arrays and
//binaries the packet's free then leaves), a fault into *fault, or why it is neither. request NULL: it
//carried no addressing headers
static int operation_taken(const tessaro_call_layout_t *layout, tessaro_client_t *client, const tessaro_operation_t *operation,
	const void *request, void *pk, void *out, void *fault, int result)
{
	unsigned int	type = *CMEMBER(pk, layout->msg_type_at, unsigned int);
	size_t	i;

	if(result == 0 && request != NULL)
		result = wsa_answered(layout, client, request, pk, operation->output_action);
	if(result != 0)
		return result;
	if(operation->out_size == 0){
		//a request without a response message is answered by an HTTP status of 2xx
		if(type == layout->http_type && *CMEMBER(pk, layout->http_status_at, int) / 100 == 2)
			return 0;
		return call_answer(layout, client, pk, fault);
	}
	for(i = 0; i < operation->answer_count; i++){
		if(type == operation->answer_types[i]){
			memcpy(out, MEMBER(pk, layout->msg_at, char), operation->out_size);
			memset(MEMBER(pk, layout->msg_at, char), 0, operation->out_size);
			return 0;
		}
	}
	return call_answer(layout, client, pk, fault);
}

int tessaro_packet_taken(const tessaro_call_layout_t *layout, tessaro_client_t *client, const tessaro_operation_t *operation,
	const void *request, void *pk, void *out, void *fault)
{
	return operation_taken(layout, client, operation, request, pk, out, fault, 0);
}

int tessaro_operation_call(const tessaro_call_layout_t *layout, tessaro_client_t *client, const tessaro_operation_t *operation,
	const void *in, void *out, void *fault, int basic_first)
{
	size_t	size = layout->calls.packet_size;
	char	*request, *pk;
	int	result;

	if((result = tessaro_client_call_begin(client, in != NULL && (operation->out_size == 0 || out != NULL))) != 0)
		return result;
	tessaro_operation_cleared(operation, out, fault, layout->calls.fault_size);
	//one block for both packets, neither cleared first: the request begins as the headers' copy or
	//empty and is sent as it is, and the answer's packet is emptied by its reader (or here when the
	//call goes no further)
	request = (char *)malloc(2 * size);
	if(request == NULL)
		return tessaro_client_failed(client, TESSARO_CALL_ERR_MEMORY, "no memory for the call's packets");
	pk = request + size;
	request_begin(layout, client, request);
	result = operation_request(layout, client, operation, request, in);
	if(result == 0)
		result = tessaro_client_call_authorized(&layout->calls, client, request, pk, basic_first);
	else
		memset(pk, 0, size);
	result = operation_taken(layout, client, operation, request, pk, out, fault, result);
	layout->calls.free_packet(pk);
	//the request's arrays and attachment are the caller's
	free(request);
	return result;
}
