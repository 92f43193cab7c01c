// SPDX-License-Identifier: Apache-2.0
/* tessaro: a generated client's answers to challenges, the proxy's (407 with Proxy-Authenticate,
 * with the credentials of its address) and the service's (401 with WWW-Authenticate, with the
 * credentials set): Basic, or Digest where it is asked for (see tessaro_client.h). */
#include "tessaro_client.h"

#include <string.h>

#include "tessaro_digest_challenge.h"

const char *tessaro_client_proxy_authorization(tessaro_client_t *client, const char *method, const char *uri, char *value, size_t size)
{
	if(client->proxy_user[0] == '\0')
		return NULL;
	return tessaro_digest_state_answer(client->proxy_scheme, &client->proxy_digest, client->proxy_user, client->proxy_password, method, uri,
		value, size);
}

//the request goes again only when the proxy address gives credentials, and, once they went with the
//request refused, only for a Digest challenge that says the nonce was stale
int tessaro_client_proxy_again(tessaro_client_t *client, int scheme, const tessaro_digest_state_t *challenge, int stale)
{
	int	answered = client->proxy_scheme != 0;

	if(client->proxy_user[0] == '\0' || scheme == 0 || (answered && !(scheme == 2 && stale))){
		client->proxy_scheme = 0;
		return 0;
	}
	client->proxy_scheme = scheme;
	if(scheme == 2)
		client->proxy_digest = *challenge;
	return 1;
}

//credentials go again only once the service asked for them anew
void tessaro_client_forget_challenge(tessaro_client_t *client)
{
	memset(&client->digest, 0, sizeof(client->digest));
	client->auth_scheme = 0;
}

//a Digest challenge counts one more use of its nonce
const char *tessaro_client_authorization(tessaro_client_t *client, char *value, size_t size)
{
	//a Digest challenge of another port's service is none of this one's
	if(client->auth_scheme == TESSARO_AUTH_DIGEST && client->digest.endpoint != client->port_endpoint)
		tessaro_client_forget_challenge(client);
	if(client->user[0] == '\0')
		return NULL;
	return tessaro_digest_state_answer(client->auth_scheme, &client->digest, client->user, client->password, "POST", client->path, value, size);
}

//Digest where the challenge offers Digest the client can answer, else Basic
int tessaro_client_challenged(tessaro_client_t *client, const char *head, size_t end, int *stale)
{
	tessaro_digest_state_t	challenge;
	int	scheme = tessaro_digest_state_from_head(head, end, "WWW-Authenticate:", &challenge, stale);

	tessaro_client_forget_challenge(client);
	if(scheme == TESSARO_AUTH_DIGEST){
		client->digest = challenge;
		client->digest.endpoint = client->port_endpoint;
	}else{
		*stale = 0;
	}
	client->auth_scheme = scheme;
	return scheme != 0 ? 0 : -1;
}
