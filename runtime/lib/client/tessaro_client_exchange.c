// SPDX-License-Identifier: Apache-2.0
/* tessaro: a generated client's blocking exchange of a request and its answer, the proxy's and the
 * service's challenges answered, with the project's packets (see tessaro_calls.h). */
#include "tessaro_calls.h"

#include <string.h>

#include "tessaro_digest_challenge.h"
#include "tessaro_send.h"
#include "tessaro_util.h"

//the request encoded whole (signed, and made a package, as the client is set) and held unsent: 0, or
//the encoders' refusal with its detail
static int exchange_encode(const tessaro_calls_project_t *project, tessaro_client_t *client, void *request, const tessaro_wsse_t *wsse,
	const char *authorization, int *answered_proxy)
{
	tessaro_trans_t *trans = &client->connection;
	int result;

	trans->keep_sent = TESSARO_SEND_HELD;
	result = project->send(client, request, wsse, authorization, answered_proxy);
	trans->keep_sent = 0;
	if(result != 0)
		tessaro_send_held_drop(trans);
	return result;
}

//a new connection of the route for the request held, a kept one closed first: closing forgets the
//transport's deadline, request target and held request, which stay the call's
static int exchange_connect(tessaro_client_t *client, const tessaro_client_route_t *route)
{
	tessaro_trans_t *trans = &client->connection;
	tessaro_usec_t deadline = trans->deadline;
	tessaro_held_t held = trans->held;
	int result;

	if(client->connected){
		memset(&trans->held, 0, sizeof(trans->held));
		tessaro_client_close(client);
		trans->deadline = deadline;
		trans->held = held;
		if((result = tessaro_client_request_target(client, route->proxied)) != 0)
			return result;
	}
	return tessaro_client_open(client, route);
}

//the deadline of the exchange's connecting, sending and reading (0: none), which no encoding of its
//request counts against: set as the first encoding ended, moved on by the time a later one took
static tessaro_usec_t exchange_deadline(const tessaro_client_t *client, tessaro_usec_t deadline, tessaro_usec_t encoding_began)
{
	tessaro_usec_t now = tessaro_clock_usec();

	//a negative time-out waits without end
	if(client->timeout < 0)
		return 0;
	return deadline == 0 ? now + (tessaro_usec_t)client->timeout*TESSARO_USEC_PER_SEC : deadline + (now - encoding_began);
}

//one attempt at sending the call's request: encoded first, then on the kept connection when the server
//has not closed it meanwhile (*reused), else on a new one, so that no connection idles while the client
//encodes. A kept connection to another request target than the route's now is not used
static int exchange_send(const tessaro_calls_project_t *project, tessaro_client_t *client, void *request, const tessaro_wsse_t *wsse,
	const char *authorization, int *answered_proxy, int *reused, tessaro_usec_t *deadline)
{
	tessaro_trans_t *trans = &client->connection;
	tessaro_usec_t encoding_began = tessaro_clock_usec();
	tessaro_client_route_t route;
	char kept_target[sizeof(trans->url)];
	int result;

	trans->failure = 0;
	//the answer's bytes: none yet tells a kept connection that broke before its answer began
	trans->received = 0;
	trans->transmitted = 0;
	*reused = 0;
	strcpy(kept_target, trans->url);
	if((result = tessaro_client_route(client, &route)) != 0 ||
			(result = exchange_encode(project, client, request, wsse, authorization, answered_proxy)) != 0)
		return result;
	*deadline = trans->deadline = exchange_deadline(client, *deadline, encoding_began);
	*reused = client->connected && strcmp(kept_target, trans->url) == 0 && tessaro_socket_idle_open(trans->socket);
	if(!*reused && (result = exchange_connect(client, &route)) != 0){
		tessaro_send_held_drop(trans);
		return result;
	}
	if(tessaro_send_held(trans, client->timeout) == 0)
		return 0;
	return *reused ? TESSARO_CALL_ERR_SEND : tessaro_client_unmade_connection(client, &route, TESSARO_CALL_ERR_SEND);
}

//sends the call's request and reads the answer into pk, both within the client's time-out. A kept
//connection that breaks before the answer's first byte is opened again once and the request encoded
//and sent again. The connection stays open when the answer says the server keeps it so
static int exchange(const tessaro_calls_project_t *project, tessaro_client_t *client, void *request, void *pk, const char *authorization)
{
	tessaro_trans_t *trans = &client->connection;
	tessaro_usec_t deadline = 0;
	//the answer is checked against the settings the request goes with
	const tessaro_wsse_t *wsse = project->wsse_of(client, request);
	char proxy[256];
	tessaro_port_t proxy_port = 0;
	int result, reused, again, answered_proxy = 0;

	result = exchange_send(project, client, request, wsse, authorization, &answered_proxy, &reused, &deadline);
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
		trans->wsse = wsse;
		result = exchange_send(project, client, request, wsse, authorization, &answered_proxy, &reused, &deadline);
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
