// SPDX-License-Identifier: Apache-2.0
/* tessaro: a generated client's connection: to the endpoint or its proxy, through the proxy's
 * tunnel for https, TLS's handshake, and the words of each failure (see tessaro_client.h). */
#include "tessaro_client.h"

#include <stdio.h>
#include <string.h>

#include "tessaro_address.h"
#include "tessaro_proxy_choice.h"

//the environment's credentials become the client's (its challenge is forgotten when they change)
int tessaro_client_proxy_of(tessaro_client_t *client, char *host, size_t size, tessaro_port_t *port)
{
	char user[TESSARO_CLIENT_PROXY_CREDENTIAL], password[TESSARO_CLIENT_PROXY_CREDENTIAL];
	const char *proxy;
	int result = 1;

	// With no proxy the caller gets 0 and routes straight to the endpoint, as tessaro_client_route
	// does when proxied is 0.
	if(client->proxy_mode == TESSARO_CLIENT_PROXY_NONE)
		return 0;
	// A configured proxy is used as given, and the stored proxy credentials and challenge stay as
	// they are.
	if(client->proxy_mode == TESSARO_CLIENT_PROXY_GIVEN){
		snprintf(host, size, "%s", client->proxy_host);
		*port = client->proxy_port;
		return 1;
	}
	// The environment's proxy is picked by whether the call uses TLS and by the endpoint's host;
	// NULL means this host goes direct.
	if((proxy = tessaro_environment_proxy(client->tls, client->host)) == NULL)
		return 0;
	// An address that fails to parse gives -1, which tessaro_client_route reports as
	// TESSARO_CALL_ERR_PROXY; the stored credentials are then left unchanged.
	if(tessaro_proxy_address(proxy, 1, host, size, port, user, password, sizeof(user)) != 0)
		result = -1;
	else if(strcmp(user, client->proxy_user) != 0 || strcmp(password, client->proxy_password) != 0){
		// Changed credentials clear the Digest state and scheme, so the next authorization does
		// not answer a challenge made for the old ones.
		memset(&client->proxy_digest, 0, sizeof(client->proxy_digest));
		client->proxy_scheme = 0;
		strcpy(client->proxy_user, user);
		strcpy(client->proxy_password, password);
	}
	// The local password copy is wiped on both the success and the parse-failure paths; the
	// earlier returns never filled it.
	memset(password, 0, sizeof(password));
	return result;
}

int tessaro_client_proxy_refused(tessaro_client_t *client, int answered, const char *proxy, tessaro_port_t port)
{
	char	why[sizeof(client->error_detail)];

	// 407 is recorded even when the refusal came through the tunnel rather than an answer packet.
	client->http_status = 407;
	// The words differ by whether credentials exist at all and whether they were sent with the
	// refused request.
	tessaro_proxy_refused_why(why, sizeof(why), proxy, port, client->proxy_user[0] != '\0', answered);
	return tessaro_client_failed(client, TESSARO_CALL_ERR_PROXY, "%s", why);
}

int tessaro_client_connect_failure(tessaro_client_t *client, int result, const char *host, tessaro_port_t port, int proxy)
{
	char	why[sizeof(client->error_detail)];

	tessaro_connect_why(why, sizeof(why), result, host, port, proxy, client->timeout);
	// A failure to reach the proxy is always TESSARO_CALL_ERR_PROXY; a direct connection whose
	// host lookup fails is TESSARO_CALL_ERR_HOST, and any other direct failure is
	// TESSARO_CALL_ERR_CONNECT.
	return tessaro_client_failed(client, proxy ? TESSARO_CALL_ERR_PROXY : result == TESSARO_HOST_NOT_FOUND ? TESSARO_CALL_ERR_HOST :
		TESSARO_CALL_ERR_CONNECT, "%s", why);
}

//the proxy may close the connection it refused: its credentials go on a new one
int tessaro_client_tunnel_answered(tessaro_client_t *client, int result, const tessaro_proxy_answer_t *answer, int authorized,
	int attempt, const char *proxy, tessaro_port_t proxy_port)
{
	tessaro_digest_state_t challenge;
	char why[sizeof(client->error_detail)];
	int scheme, stale;

	// Returning 1 tells open_tunnel to reconnect and send CONNECT again: attempts 0 and 1 may
	// retry, while attempt 2's 407 fails, so at most three CONNECTs go out.
	if(result == TESSARO_PROXY_REFUSED && answer->status == 407){
		scheme = tessaro_digest_state_from_list(answer->challenges, &challenge, &stale);
		if(attempt >= 2 || !tessaro_client_proxy_again(client, scheme, &challenge, stale))
			return tessaro_client_proxy_refused(client, authorized, proxy, proxy_port);
		return 1;
	}
	if(result == TESSARO_PROXY_REFUSED && answer->status != 0)
		client->http_status = answer->status;
	// Any other non-zero result fails with the tunnel's words; 0 means the tunnel is open.
	if(result != 0){
		tessaro_tunnel_why(why, sizeof(why), result, answer->status, proxy, proxy_port, client->host, client->port);
		return tessaro_client_failed(client, TESSARO_CALL_ERR_PROXY, "%s", why);
	}
	return 0;
}

void tessaro_client_tunnel_uri(const tessaro_client_t *client, char *uri, size_t size)
{
	// A host with a colon is an IPv6 literal and is bracketed, so host ::1 and port 443 give
	// [::1]:443.
	snprintf(uri, size, strchr(client->host, ':') != NULL ? "[%s]:%u" : "%s:%u", client->host, (unsigned)client->port);
}

//the tunnel through the proxy to the endpoint, on the connection to the proxy: the proxy's
//challenges are answered, each on a new connection
static int open_tunnel(tessaro_client_t *client, const char *proxy, tessaro_port_t proxy_port)
{
	tessaro_trans_t *trans = &client->connection;
	tessaro_proxy_answer_t answer;
	char value[TESSARO_CLIENT_AUTHORIZATION_ROOM], uri[300];
	const char *authorization;
	int attempt, result;

	// The CONNECT target is computed once, since it names the endpoint, which no attempt changes.
	tessaro_client_tunnel_uri(client, uri, sizeof(uri));
	for(attempt = 0; ; attempt++){
		// Authorization is rebuilt on each attempt because tessaro_client_proxy_again may have set
		// a new scheme or Digest challenge.
		authorization = tessaro_client_proxy_authorization(client, "CONNECT", uri, value, sizeof(value));
		result = tessaro_proxy_tunnel_as(trans->socket, client->host, client->port, authorization, &answer, tessaro_trans_timeout(trans, -1));
		// The credential value is wiped as soon as the CONNECT has been sent.
		memset(value, 0, sizeof(value));
		if((result = tessaro_client_tunnel_answered(client, result, &answer, authorization != NULL, attempt, proxy, proxy_port)) != 1)
			return result;
		// The refused connection is dropped and connected cleared first, so a failed reconnect
		// leaves the client marked unconnected.
		tessaro_socket_close(trans->socket);
		client->connected = 0;
		if((result = tessaro_connect_host(&trans->socket, proxy, proxy_port, tessaro_trans_timeout(trans, -1))) != 0)
			return tessaro_client_connect_failure(client, result, proxy, proxy_port, 1);
		client->connected = 1;
	}
}

int tessaro_client_tls_failure(tessaro_client_t *client, int result)
{
	char	why[sizeof(client->error_detail)];

	tessaro_tls_why(why, sizeof(why), result, client->host, client->port, client->timeout);
	// A handshake timeout counts as a connect failure; other results go through
	// tessaro_client_support_result, with TESSARO_CALL_ERR_TLS as its fallback.
	return tessaro_client_failed(client, result == TESSARO_TIMEOUT ? TESSARO_CALL_ERR_CONNECT :
		tessaro_client_support_result(result, TESSARO_CALL_ERR_TLS), "%s", why);
}

void tessaro_client_tls_config(const tessaro_client_t *client, tessaro_tls_config_t *config)
{
	// An empty CA path becomes NULL in the config.
	config->ca_file = client->ca_file[0] != '\0' ? client->ca_file : NULL;
	config->skip_verify = client->tls_no_verify;
}

int tessaro_client_request_target(tessaro_client_t *client, int proxied)
{
	tessaro_trans_t *trans = &client->connection;

	// The absolute URL form is used only for plain http through a proxy; https through a tunnel
	// uses the origin form.
	if(tessaro_request_target(client->host, client->port, client->path, proxied && !client->tls, trans->url, sizeof(trans->url),
			trans->dest_ip, sizeof(trans->dest_ip)) != 0)
		return tessaro_client_failed(client, TESSARO_CALL_ERR_ADDRESS, "the request line's address on %.255s:%u is too long", client->host,
			(unsigned)client->port);
	trans->dest_port = client->port;
	return 0;
}

int tessaro_client_route(tessaro_client_t *client, tessaro_client_route_t *route)
{
	// proxied holds 1, 0 or -1 from tessaro_client_proxy_of, with -1 meaning a malformed
	// environment proxy.
	route->proxied = tessaro_client_proxy_of(client, route->host, sizeof(route->host), &route->port);
	if(route->proxied < 0)
		return tessaro_client_failed(client, TESSARO_CALL_ERR_PROXY, "the proxy the environment names is no http://host[:port] address");
	if(!route->proxied){
		snprintf(route->host, sizeof(route->host), "%s", client->host);
		route->port = client->port;
	}
	return tessaro_client_request_target(client, route->proxied);
}

int tessaro_client_open(tessaro_client_t *client, const tessaro_client_route_t *route)
{
	tessaro_trans_t *trans = &client->connection;
	tessaro_tls_config_t config;
	tessaro_usec_t left = tessaro_trans_timeout(trans, -1);
	int result;

	//plain http's first send waits for the connection (tessaro_client_unmade_connection tells its
	//failure); TLS's handshake and a tunnel need it made
	if(client->tls)
		result = tessaro_connect_host(&trans->socket, route->host, route->port, left);
	else
		result = tessaro_connect_host_unawaited(&trans->socket, route->host, route->port, left);
	// The proxied flag makes a failure to reach the proxy count as TESSARO_CALL_ERR_PROXY.
	if(result != 0)
		return tessaro_client_connect_failure(client, result, route->host, route->port, route->proxied);
	client->connected = 1;
	if(!client->tls)
		return 0;
	// With a proxy, the tunnel is opened first and TLS then runs inside it, so the handshake names
	// the endpoint's host, not the proxy's.
	if(route->proxied && (result = open_tunnel(client, route->host, route->port)) != 0)
		return result;
	tessaro_client_tls_config(client, &config);
	// The handshake gets whatever time the transport has left after connecting and tunnelling.
	result = tessaro_tls_connect(&trans->tls, trans->socket, client->host, &config, tessaro_trans_timeout(trans, -1));
	return result != 0 ? tessaro_client_tls_failure(client, result) : 0;
}

//a send that failed with nothing of it gone, on a socket that finds no connection, failed to connect
//unless the system says a made connection broke (after a reset the socket finds none either)
int tessaro_client_unmade_connection(tessaro_client_t *client, const tessaro_client_route_t *route, int result)
{
	tessaro_trans_t *trans = &client->connection;

	// The result is turned into a connect failure only for a plain-http send error that recorded a
	// failure, sent no bytes, found no connected socket and was not a broken connection; any other
	// case returns the result unchanged.
	if(result != TESSARO_CALL_ERR_SEND || trans->failure == 0 || client->tls || trans->transmitted > 0 ||
			tessaro_socket_connected(trans->socket) || (trans->failure == TESSARO_ERROR && tessaro_system_error_broke(tessaro_last_system_error())))
		return result;
	return tessaro_client_connect_failure(client, trans->failure, route->host, route->port, route->proxied);
}
