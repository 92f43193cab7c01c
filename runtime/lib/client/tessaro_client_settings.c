// SPDX-License-Identifier: Apache-2.0
/* tessaro: a generated client's settings, and how its calls begin and fail (see tessaro_client.h). */
#include "tessaro_client.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tessaro_address.h"
#include "tessaro_http.h"
#include "tessaro_send.h"

//the proxy's address, credentials and challenge, forgotten
static void forget_proxy(tessaro_client_t *client)
{
	client->proxy_host[0] = '\0';
	memset(client->proxy_user, 0, sizeof(client->proxy_user));
	memset(client->proxy_password, 0, sizeof(client->proxy_password));
	memset(&client->proxy_digest, 0, sizeof(client->proxy_digest));
	client->proxy_scheme = 0;
}

//the client of the operations' calls holds the service's address; the error detail says why one
//is refused (never the address itself: it may hold what is not for a log)
int tessaro_client_init(tessaro_client_t *client, const char *endpoint, const char *default_endpoint)
{
	int fault;

	if(client == NULL)
		return TESSARO_CALL_ERR_ARGUMENT;
	memset(client, 0, sizeof(*client));
	client->timeout = 30;
	//no address of the caller's: each operation is called at its own port's
	client->port_endpoint = endpoint == NULL ? default_endpoint : NULL;
	if(endpoint == NULL)
		endpoint = default_endpoint;
	if((fault = tessaro_address_parse(endpoint, 0, &client->tls, client->host, sizeof(client->host), &client->port, client->path, sizeof(client->path))) != 0){
		client->host[0] = '\0';
		client->path[0] = '\0';
		snprintf(client->error_detail, sizeof(client->error_detail), "the endpoint %s", tessaro_address_refusal(fault));
		return TESSARO_CALL_ERR_ADDRESS;
	}
	return 0;
}

//the connection kept open between calls, closed
void tessaro_client_close(tessaro_client_t *client)
{
	if(client == NULL)
		return;
	if(client->connected){
		tessaro_tls_close(client->connection.tls);
		tessaro_socket_close(client->connection.socket);
	}
	free(client->connection.sent);
	tessaro_send_held_drop(&client->connection);
	memset(&client->connection, 0, sizeof(client->connection));
	client->connected = 0;
}

//https: the authorities of a PEM file instead of the system's (ca_file NULL: the system's); only
//verify 0 accepts any certificate
int tessaro_client_set_tls(tessaro_client_t *client, const char *ca_file, int verify)
{
	if(client == NULL)
		return TESSARO_CALL_ERR_ARGUMENT;
	if(ca_file != NULL && strlen(ca_file) >= sizeof(client->ca_file))
		return TESSARO_CALL_ERR_CA_FILE;
	tessaro_client_close(client);
	strcpy(client->ca_file, ca_file != NULL ? ca_file : "");
	client->tls_no_verify = verify == 0;
	return 0;
}

//the proxy: NULL for the environment's (http_proxy, https_proxy, no_proxy and their upper-case
//forms, as curl reads them), "" for none, else http://[user[:password]@]host[:port] (port 1080
//unless given; the credentials percent-encoded, answering the proxy's challenges)
int tessaro_client_set_proxy(tessaro_client_t *client, const char *proxy)
{
	if(client == NULL)
		return TESSARO_CALL_ERR_ARGUMENT;
	tessaro_client_close(client);
	forget_proxy(client);
	client->proxy_mode = proxy == NULL ? TESSARO_CLIENT_PROXY_FROM_ENVIRONMENT : proxy[0] == '\0' ? TESSARO_CLIENT_PROXY_NONE :
		TESSARO_CLIENT_PROXY_GIVEN;
	if(client->proxy_mode == TESSARO_CLIENT_PROXY_GIVEN && tessaro_proxy_address(proxy, 0, client->proxy_host, sizeof(client->proxy_host),
			&client->proxy_port, client->proxy_user, client->proxy_password, TESSARO_CLIENT_PROXY_CREDENTIAL) != 0){
		client->proxy_mode = TESSARO_CLIENT_PROXY_FROM_ENVIRONMENT;
		forget_proxy(client);
		return TESSARO_CALL_ERR_PROXY;
	}
	return 0;
}

//the user and password every call of the client authenticates with (never printed or logged);
//TESSARO_CALL_ERR_ARGUMENT for a NULL or over-long one, a control character, or a colon in the user
//name (Basic's would end there, and the scheme is the service's to choose); both are copied
int tessaro_client_set_credentials(tessaro_client_t *client, const char *user, const char *password)
{
	if(client == NULL || user == NULL || password == NULL)
		return TESSARO_CALL_ERR_ARGUMENT;
	if(strlen(user) > TESSARO_CLIENT_USER_LEN || strlen(password) > TESSARO_CLIENT_PASSWORD_LEN)
		return TESSARO_CALL_ERR_ARGUMENT;
	if(!tessaro_http_field_ok(user, TESSARO_CLIENT_USER_LEN, 0) || !tessaro_http_field_ok(password, TESSARO_CLIENT_PASSWORD_LEN, 0) ||
			strchr(user, ':') != NULL)
		return TESSARO_CALL_ERR_ARGUMENT;
	tessaro_client_forget_challenge(client);
	strcpy(client->user, user);
	strcpy(client->password, password);
	return 0;
}

//why the client's last call failed, in words ("" after a call that returned 0)
const char *tessaro_client_error_detail(const tessaro_client_t *client)
{
	return client != NULL ? client->error_detail : "";
}

//the detail names hosts and ports, never an address's path or query, a proxy setting or credentials
int tessaro_client_failed(tessaro_client_t *client, int result, const char *format, ...)
{
	va_list	arguments;

	if(client->error_detail[0] != '\0')
		return result;
	va_start(arguments, format);
	vsnprintf(client->error_detail, sizeof(client->error_detail), format, arguments);
	va_end(arguments);
	return result;
}

int tessaro_client_call_begin(tessaro_client_t *client, int given)
{
	if(client == NULL)
		return TESSARO_CALL_ERR_ARGUMENT;
	client->error_detail[0] = '\0';
	return given ? 0 : tessaro_client_failed(client, TESSARO_CALL_ERR_ARGUMENT, "the request (in) or the response's place (out) is NULL");
}

//the library's codes become a call's here alone
int tessaro_client_support_result(int result, int otherwise)
{
	switch(result){
	case 0:
		return 0;
	case TESSARO_END_OF_STREAM:
	case TESSARO_TIMEOUT:
		return TESSARO_CALL_ERR_RECEIVE;
	case TESSARO_HOST_NOT_FOUND:
		return TESSARO_CALL_ERR_HOST;
	case TESSARO_TLS_HANDSHAKE:
		return TESSARO_CALL_ERR_TLS;
	case TESSARO_TLS_UNTRUSTED:
		return TESSARO_CALL_ERR_CERT_UNTRUSTED;
	case TESSARO_TLS_WRONG_HOST:
		return TESSARO_CALL_ERR_CERT_HOST;
	case TESSARO_TLS_EXPIRED:
		return TESSARO_CALL_ERR_CERT_EXPIRED;
	case TESSARO_TLS_CERTIFICATE:
		return TESSARO_CALL_ERR_CERTIFICATE;
	case TESSARO_TLS_CA_FILE:
		return TESSARO_CALL_ERR_CA_FILE;
	case TESSARO_PROXY_REFUSED:
		return TESSARO_CALL_ERR_PROXY;
	}
	return otherwise;
}

//a client set to no endpoint calls each operation at its own port's address: it moves there when
//the port differs from the one called last (what the address parses to is taken over)
int tessaro_client_call_port(tessaro_client_t *client, const char *endpoint)
{
	char host[sizeof(client->host)], path[sizeof(client->path)];
	tessaro_port_t port;
	int tls;

	if(client->port_endpoint == NULL || strcmp(client->port_endpoint, endpoint) == 0)
		return 0;
	if(tessaro_address_parse(endpoint, 0, &tls, host, sizeof(host), &port, path, sizeof(path)) != 0)
		return tessaro_client_failed(client, TESSARO_CALL_ERR_ADDRESS, "the port's address is no http[s]://host[:port][/path] address");
	//the connection kept is the other port's
	if(tls != client->tls || port != client->port || strcmp(host, client->host) != 0)
		tessaro_client_close(client);
	client->tls = tls;
	strcpy(client->host, host);
	strcpy(client->path, path);
	client->port = port;
	client->port_endpoint = endpoint;
	return 0;
}
