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
