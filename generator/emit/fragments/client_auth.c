//the calls' credentials, and the request sent again to answer the service's challenge: Basic or
//Digest, as the challenge asks

#define KVPROJ_AUTH_BASIC	TESSARO_AUTH_BASIC
#define KVPROJ_AUTH_DIGEST	TESSARO_AUTH_DIGEST

//the user and password every call of the client authenticates with (never printed or logged);
//KVPROJ_ERR_ARGUMENT for a NULL or over-long one, a control character, or a colon in the user name
//(Basic's would end there, and the scheme is the service's to choose). Set after kvproj_client_init,
//which clears them; both are copied
_declspec(dllexport) int WINAPI kvproj_client_set_credentials(kvproj_client_t *client, const char *user, const char *password)
{
	return tessaro_client_set_credentials(client, user, password);
}

//the Authorization value of the next request, as the service's last challenge asked (tessaro_client.h)
#define kvproj_authorization tessaro_client_authorization

//takes the challenge of a 401 answer (its head the start of the answer's text): Digest where it
//offers Digest the client can answer, else Basic; -1 where it asks in no way the client takes
static int kvproj_challenged(kvproj_client_t *client, const kvproj_proto_packet_t *answer, int *stale)
{
	return tessaro_client_challenged(client, answer->msg.http_msg.buffer, kvproj_head_end(answer), stale);
}

//whether the request goes again to answer the 401 in answer: 0 once the client took its challenge,
//else KVPROJ_ERR_AUTH with why. authorized: the request that got it carried credentials, of sent_scheme;
//attempt: the answers to challenges sent before it. The answer to a challenge goes out once, and once
//more when the challenge only says the nonce was stale (*stale_answered counts that) or asks in another way
static int kvproj_unauthorized(kvproj_client_t *client, const kvproj_proto_packet_t *answer, int authorized, int sent_scheme, int attempt, int *stale_answered)
{
	int	stale;

	if(client->user[0] == '\0' || attempt >= 2 || kvproj_challenged(client, answer, &stale) != 0 ||
			(authorized && sent_scheme == client->auth_scheme && (!stale || (*stale_answered)++ > 0))){
		client->http_status = 401;
		return kvproj_call_failed(client, KVPROJ_ERR_AUTH, "HTTP 401 %.*s: %s", kvproj_reason_length(answer), answer->msg.http_msg.err_code_string,
			client->user[0] == '\0' ? "the service asks for credentials, and none are set (kvproj_client_set_credentials sets them)" :
			!authorized ? "the service's challenge names no way of authenticating this client takes" :
			"the service refused the credentials");
	}
	return 0;
}

//sends the request with the client's credentials as the service asks for them (Basic ones with the
//first request where basic_first says so); a 401 that stands is KVPROJ_ERR_AUTH
static int kvproj_call_authorized(kvproj_client_t *client, kvproj_proto_packet_t *request, kvproj_proto_packet_t *pk, int basic_first)
{
	char value[4 * KVPROJ_MAX_AUTHINFO_LEN];
	const char *authorization;
	int attempt, result, sent_scheme, stale_answered = 0;

	if(basic_first && client->auth_scheme == 0)
		client->auth_scheme = KVPROJ_AUTH_BASIC;
	for(attempt = 0; ; attempt++){
		authorization = kvproj_authorization(client, value, sizeof(value));
		sent_scheme = client->auth_scheme;
		result = kvproj_call_request(client, request, pk, authorization);
		memset(value, 0, sizeof(value));
		if(result != 0 || pk->msg_type != KVPROJ_PROTO_HTTP || pk->msg.http_msg.err_code != 401)
			return result;
		if((result = kvproj_unauthorized(client, pk, authorization != NULL, sent_scheme, attempt, &stale_answered)) != 0)
			return result;
		kvproj_free_proto_packet(pk);
	}
}
