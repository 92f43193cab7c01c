//one call per operation exchanges its request and answer on the client's connection, which stays
//open for the next call while the server keeps it open (HTTP/1.1 keep-alive); the proxy it goes
//through and the words of its failures are the support library's
#include "tessaro_proxy_choice.h"
#include "tessaro_call_failure.h"

//the client's connection, its failures' words and its port's address are the support library's
//(tessaro_client.h), called by the short names the code here has always used
#define kvproj_call_failed tessaro_client_failed
#define kvproj_call_begin tessaro_client_call_begin
#define kvproj_proxy_of tessaro_client_proxy_of
#define kvproj_proxy_refused tessaro_client_proxy_refused
#define kvproj_connect_failure tessaro_client_connect_failure
#define kvproj_tunnel_answered tessaro_client_tunnel_answered
#define kvproj_tunnel_uri tessaro_client_tunnel_uri
#define kvproj_tls_failure tessaro_client_tls_failure
#define kvproj_tls_config tessaro_client_tls_config
#define kvproj_request_target tessaro_client_request_target
#define kvproj_client_open tessaro_client_open
#define kvproj_unmade_connection tessaro_client_unmade_connection
#define kvproj_call_port tessaro_client_call_port

//why the exchange's last attempt failed: sending (result KVPROJ_ERR_SEND), reading the answer
//(KVPROJ_ERR_RECEIVE), decoding it (KVPROJ_ERR_DECODE) or its security check (KVPROJ_ERR_SECURITY),
//from what the transport and the packet reader kept
static int kvproj_exchange_failure(kvproj_client_t *client, const kvproj_proto_packet_t *pk, int result)
{
	char	why[sizeof(client->error_detail)];
	tessaro_exchange_failure_t	failed;

	failed.step = result == KVPROJ_ERR_SEND ? TESSARO_STEP_SEND : result == KVPROJ_ERR_DECODE ? TESSARO_STEP_DECODE :
		result == KVPROJ_ERR_SECURITY ? TESSARO_STEP_SECURITY : TESSARO_STEP_RECEIVE;
	failed.failure = client->connection.failure;
	failed.host = client->host;
	failed.port = client->port;
	failed.timeout = client->timeout;
	failed.received = (unsigned long)client->connection.received;
	failed.decode_error = pk->decode_error;
	tessaro_exchange_why(why, sizeof(why), &failed);
	return kvproj_call_failed(client, result, "%s", why);
}

//whether a packet's addressing headers hold anything
static int kvproj_wsa_set(const kvproj_wsa_t *wsa)
{
	return wsa->version != 0 || wsa->action[0] != '\0' || wsa->message_id[0] != '\0' || wsa->to[0] != '\0' ||
		wsa->reply_to[0] != '\0' || wsa->fault_to[0] != '\0' || wsa->relates_to[0] != '\0';
}

//a call's request begins as the client's headers packet, or empty. Its addressing headers, most of the
//packet, are copied only when the headers packet sets any; else each of their texts is only ended at
//its start, since the request is the call's own and nothing reads past the end of a text
static void kvproj_request_begin(const kvproj_client_t *client, kvproj_proto_packet_t *request)
{
	const kvproj_proto_packet_t *headers = client->headers;
	kvproj_wsa_t *wsa = &request->wsa;
	size_t at = (size_t)((char *)wsa - (char *)request), behind = at + sizeof(*wsa);

	if(headers != NULL && kvproj_wsa_set(&headers->wsa)){
		memcpy(request, headers, sizeof(*request));
		return;
	}
	if(headers != NULL){
		memcpy(request, headers, at);
		memcpy((char *)request + behind, (const char *)headers + behind, sizeof(*request) - behind);
	}else{
		memset(request, 0, at);
		memset((char *)request + behind, 0, sizeof(*request) - behind);
	}
	wsa->version = 0;
	wsa->action[0] = wsa->message_id[0] = wsa->to[0] = wsa->reply_to[0] = wsa->fault_to[0] = wsa->relates_to[0] = '\0';
}

//what of the call's request a send sets for itself alone, kept while the request is lent to it
typedef struct kvproj_request_own_t{
	const char	*authorization;
	char	*attachment;
	int	attachment_length;
}kvproj_request_own_t;

//lends the call's request (the call's own copy of the caller's) to a send: with the WS-Security
//settings wsse, the client's MTOM unless its own, as a request (the same for every send of the call),
//and for this send alone the Authorization value given unless NULL and a copy of its attachment, which
//the sender releases once sent, their own kept in own. 0, or the failure with its detail (the request
//as it was)
static int kvproj_request_lend(kvproj_client_t *client, kvproj_proto_packet_t *request, kvproj_request_own_t *own, const tessaro_wsse_t *wsse, const char *authorization)
{
	own->authorization = request->authorization;
	own->attachment = request->attachment;
	own->attachment_length = request->attachment_length;
	request->attachment = NULL;
	request->attachment_length = 0;
	if(own->attachment != NULL && own->attachment_length > 0 &&
			kvproj_set_attachment(request, own->attachment, (unsigned int)own->attachment_length) != 0){
		request->attachment = own->attachment;
		request->attachment_length = own->attachment_length;
		return kvproj_call_failed(client, KVPROJ_ERR_MEMORY, "no memory for a copy of the attachment");
	}
	if(authorization != NULL)
		request->authorization = authorization;
	request->wsse = wsse;
	if(request->mtom == 0)
		request->mtom = client->mtom;
	//a kind that is also some operation's response goes out as a request
	request->msg_direction = KVPROJ_DIRECTION_REQUEST;
	return 0;
}

//gives the request lent to a send its own Authorization and attachment back, the copy released
static void kvproj_request_give_back(kvproj_proto_packet_t *request, const kvproj_request_own_t *own)
{
	free(request->attachment);
	request->authorization = own->authorization;
	request->attachment = own->attachment;
	request->attachment_length = own->attachment_length;
}

//sends the call's request, lent as kvproj_request_lend lends it and given its own back, on the
//client's open connection, answering a proxy's challenge through a proxy (*answered_proxy: whether it
//did). 0, KVPROJ_ERR_SEND, or the encoders' refusal or the attachment's copy's with its detail
static int kvproj_send_request(kvproj_client_t *client, kvproj_proto_packet_t *request, const tessaro_wsse_t *wsse, const char *authorization, int *answered_proxy)
{
	kvproj_proto_trans_t *trans = &client->connection;
	kvproj_request_own_t own;
	char proxy_value[4 * KVPROJ_MAX_AUTHINFO_LEN];
	int result;

	*answered_proxy = 0;
	if((result = kvproj_request_lend(client, request, &own, wsse, authorization)) != 0)
		return result;
	//through a proxy (the request line names the whole address) its challenge is answered
	if(trans->url[0] != '/')
		trans->proxy_authorization = kvproj_proxy_authorization(client, "POST", trans->url, proxy_value, sizeof(proxy_value));
	*answered_proxy = trans->proxy_authorization != NULL;
	result = kvproj_proto_sendpacket(trans, request, client->timeout) != 0 ? KVPROJ_ERR_SEND : 0;
	trans->proxy_authorization = NULL;
	memset(proxy_value, 0, sizeof(proxy_value));
	//a request its encoders refused goes nowhere: that is the last word (what they said is in the request)
	if(result != 0 && trans->failure == 0)
		kvproj_call_failed(client, result, "the request could not be encoded%s%s", request->decode_error[0] != '\0' ? ": " : "", request->decode_error);
	kvproj_request_give_back(request, &own);
	return result;
}

//reads the answer to the request sent into pk (which the reader empties first), checked against the
//WS-Security settings the request went with: 0, or KVPROJ_ERR_SECURITY, KVPROJ_ERR_DECODE or
//KVPROJ_ERR_RECEIVE
static int kvproj_read_answer(kvproj_client_t *client, kvproj_proto_packet_t *pk, const tessaro_wsse_t *wsse)
{
	kvproj_proto_trans_t *trans = &client->connection;

	trans->wsse = wsse;
	if(kvproj_proto_readpacket(trans, pk, client->timeout) == 0)
		return 0;
	return trans->wsse_result != 0 ? KVPROJ_ERR_SECURITY : pk->decode_fault != NULL ? KVPROJ_ERR_DECODE : KVPROJ_ERR_RECEIVE;
}

//the reason phrase of an HTTP answer without the line's end the reader kept
static int kvproj_reason_length(const kvproj_proto_packet_t *pk)
{
	return (int)strcspn(pk->msg.http_msg.err_code_string, "\r\n");
}

//an answer that is not the operation's response: a fault, an HTTP error or another message
static int kvproj_call_answer(kvproj_client_t *client, kvproj_proto_packet_t *pk, kvproj_soap_fault_msg_t *fault)
{
	int	result;

	if(pk->msg_type == KVPROJ_PROTO_SOAP_FAULT){
		result = kvproj_call_failed(client, KVPROJ_FAULT, "SOAP fault %.100s: %.300s", pk->msg.soap_fault.faultcode, pk->msg.soap_fault.faultstring);
		//the fault, with what its detail was decoded into, goes to the caller: the packet's free leaves it
		if(fault != NULL){
			memcpy(fault, &pk->msg.soap_fault, sizeof(*fault));
			memset(&pk->msg.soap_fault, 0, sizeof(pk->msg.soap_fault));
		}
		return result;
	}
	if(pk->msg_type == KVPROJ_PROTO_HTTP){
		client->http_status = pk->msg.http_msg.err_code;
		return kvproj_call_failed(client, KVPROJ_ERR_HTTP, "HTTP %d %.*s%s%.240s%s", pk->msg.http_msg.err_code, kvproj_reason_length(pk),
			pk->msg.http_msg.err_code_string, pk->decode_error[0] != '\0' ? " (the body is no SOAP fault: " : ", no SOAP fault",
			pk->decode_error, pk->decode_error[0] != '\0' ? ")" : "");
	}
	return kvproj_call_failed(client, KVPROJ_ERR_UNEXPECTED, "the answer is another message (msg_type 0x%x) than the operation's response", pk->msg_type);
}
