// SPDX-License-Identifier: Apache-2.0
/* tessaro: a generated client's blocking exchange of a request and its answer, the proxy's and the
 * service's challenges answered, with the project's packets (see tessaro_calls.h). */
#include "tessaro_calls.h"

#include <string.h>

#include "tessaro_digest_challenge.h"
#include "tessaro_util.h"

//sends the call's request on the client's connection (opened when none is kept) and reads the answer
//into pk, all within the client's time-out. A kept connection that the server has closed meanwhile is
//opened again; one that breaks before the answer's first byte is opened again once and the request
//sent again. The connection stays open when the answer says the server keeps it so
static int exchange(const tessaro_calls_project_t *project, tessaro_client_t *client, void *request, void *pk, const char *authorization)
{
	tessaro_trans_t *trans = &client->connection;
	//a negative time-out waits without end
	tessaro_usec_t deadline = client->timeout < 0 ? 0 : tessaro_clock_usec() + (tessaro_usec_t)client->timeout*TESSARO_USEC_PER_SEC;
	//the answer is checked against the settings the request goes with
	const tessaro_wsse_t *wsse = project->wsse_of(client, request);
	char proxy[256];
	tessaro_port_t proxy_port = 0;
	int result = 0, reused, again, answered_proxy = 0;

	if(client->connected && !tessaro_socket_idle_open(trans->socket))
		tessaro_client_close(client);
	reused = client->connected;
	trans->deadline = deadline;
	trans->failure = 0;
	//the answer's bytes: none yet tells a kept connection that broke before its answer began
	trans->received = 0;
	if(!reused)
		result = tessaro_client_open(client);
	if(result == 0 && (result = project->send(client, request, wsse, authorization, &answered_proxy)) != 0 && !reused)
		result = tessaro_client_unmade_connection(client, result);
	//only a kept connection that took the request (or broke on it) may need it again
	again = reused && (result == 0 || trans->failure != 0);
	//the reader empties the packet before it reads into it
	if(result == 0)
		result = project->read(client, pk, wsse);
	else
		memset(pk, 0, project->packet_size);
	if(result != 0 && again && trans->received == 0){
		project->free_packet(pk);
		memset(pk, 0, project->packet_size);
		tessaro_client_close(client);
		trans->deadline = deadline;
		trans->failure = 0;
		trans->wsse = wsse;
		result = tessaro_client_open(client);
		if(result == 0)
			result = tessaro_client_unmade_connection(client, project->send(client, request, wsse, authorization, &answered_proxy));
		if(result == 0)
			result = project->read(client, pk, wsse);
	}
	if(result == TESSARO_CALL_ERR_SEND || result == TESSARO_CALL_ERR_RECEIVE || result == TESSARO_CALL_ERR_DECODE ||
			result == TESSARO_CALL_ERR_SECURITY)
		project->exchange_failure(client, pk, result);
	//through a proxy (the request line names the whole address), 407 is the proxy's own refusal:
	//call_request answers its challenge, when it can, by sending the request again
	if(result == 0 && trans->url[0] != '/' && project->http_status(pk, NULL, NULL) == 407){
		tessaro_client_proxy_of(client, proxy, sizeof(proxy), &proxy_port);
		result = tessaro_client_proxy_refused(client, answered_proxy, proxy, proxy_port);
	}
	if(result != 0 || !trans->keep_open)
		tessaro_client_close(client);
	else
		trans->deadline = 0;
	return result;
}

//the same, with the Authorization value given unless NULL: every failure leaves a detail, at least the
//result's words
static int call_once(const tessaro_calls_project_t *project, tessaro_client_t *client, void *request, void *pk, const char *authorization)
{
	int	result;

	client->http_status = 0;
	result = exchange(project, client, request, pk, authorization);
	return result != 0 ? tessaro_client_failed(client, result, "%s", project->strerror(result)) : 0;
}

//the same, sent again with the proxy's credentials while a plain http proxy's 407 asks for them
//(https's tunnel answers its proxy when it opens)
static int call_request(const tessaro_calls_project_t *project, tessaro_client_t *client, void *request, void *pk, const char *authorization)
{
	tessaro_digest_state_t challenge;
	const char *head;
	size_t end;
	int attempt, result, scheme, stale;

	for(attempt = 0; ; attempt++){
		result = call_once(project, client, request, pk, authorization);
		if(result != TESSARO_CALL_ERR_PROXY || project->http_status(pk, &head, &end) != 407 || attempt >= 2)
			return result;
		scheme = tessaro_digest_state_from_head(head, end, "Proxy-Authenticate:", &challenge, &stale);
		if(!tessaro_client_proxy_again(client, scheme, &challenge, stale))
			return result;
		project->free_packet(pk);
		client->error_detail[0] = '\0';
	}
}

int tessaro_client_call_authorized(const tessaro_calls_project_t *project, tessaro_client_t *client, void *request, void *pk, int basic_first)
{
	char value[TESSARO_CLIENT_AUTHORIZATION_ROOM];
	const char *authorization;
	int attempt, result, sent_scheme, stale_answered = 0;

	if(basic_first && client->auth_scheme == 0)
		client->auth_scheme = TESSARO_AUTH_BASIC;
	for(attempt = 0; ; attempt++){
		authorization = tessaro_client_authorization(client, value, sizeof(value));
		sent_scheme = client->auth_scheme;
		result = call_request(project, client, request, pk, authorization);
		memset(value, 0, sizeof(value));
		if(result != 0 || project->http_status(pk, NULL, NULL) != 401)
			return result;
		if((result = project->unauthorized(client, pk, authorization != NULL, sent_scheme, attempt, &stale_answered)) != 0)
			return result;
		project->free_packet(pk);
	}
}
