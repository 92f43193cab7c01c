#include "tessaro_hash.h"

//WS-Addressing of a call: where the client is set to it, or left as the WSDL says and the operation's
//binding asks for it, the request goes with its Action, a new MessageID, To (the endpoint) and an
//anonymous ReplyTo (what the headers packet gave stays), and the answer must carry RelatesTo that
//MessageID and the response's Action (a fault any Action)

//the addressing version a call goes in, 0 for none
static int kvproj_wsa_of(const kvproj_client_t *client, int asked)
{
	if(client->addressing == KVPROJ_WSA_1_0 || client->addressing == KVPROJ_WSA_2004)
		return client->addressing;
	return client->addressing == 0 && asked ? KVPROJ_WSA_1_0 : 0;
}

//the request's addressing headers for an operation whose binding asks for addressing (asked) or not
static int kvproj_wsa_request(kvproj_client_t *client, kvproj_proto_packet_t *request, int asked, const char *action)
{
	tessaro_wsa_view_t	view;
	int	version = kvproj_wsa_of(client, asked);

	if(version == 0)
		return 0;
	kvproj_wsa_view(&request->wsa, &view);
	if(tessaro_wsa_request(&view, version, action, client->tls, client->host, (unsigned)client->port, client->path) != 0)
		return kvproj_call_failed(client, KVPROJ_ERR_ADDRESSING, "the platform gave no random bytes for the request's MessageID");
	return 0;
}

//the answer to a request that went with addressing headers, checked: 0, or KVPROJ_ERR_ADDRESSING with why;
//action is the response's (NULL: the operation has none)
static int kvproj_wsa_answered(kvproj_client_t *client, const kvproj_proto_packet_t *request, const kvproj_proto_packet_t *pk, const char *action)
{
	char	why[1024];

	if(tessaro_wsa_answered(request->wsa.version, request->wsa.message_id, pk->wsa.relates_to, pk->wsa.action,
			pk->msg_type == KVPROJ_PROTO_HTTP, pk->msg_type == KVPROJ_PROTO_SOAP_FAULT, action, why, sizeof(why)) != 0)
		return kvproj_call_failed(client, KVPROJ_ERR_ADDRESSING, "%s", why);
	return 0;
}
