//the endpoint's and the proxy's addresses are read by the support library (tessaro_address.h), which
//also tells what the calls' results mean (tessaro_call_failure.h)
#include "tessaro_address.h"
#include "tessaro_call_failure.h"
#define kvproj_parse_address tessaro_address_parse

//the proxy's address, credentials and challenge, forgotten
static void kvproj_forget_proxy(kvproj_client_t *client)
{
	client->proxy_host[0] = '\0';
	memset(client->proxy_user, 0, sizeof(client->proxy_user));
	memset(client->proxy_password, 0, sizeof(client->proxy_password));
	memset(&client->proxy_digest, 0, sizeof(client->proxy_digest));
	client->proxy_scheme = 0;
}

//the client of the operations' calls holds the service's address; the error detail says why one
//is refused (never the address itself: it may hold what is not for a log)
_declspec(dllexport) int WINAPI kvproj_client_init(kvproj_client_t *client, const char *endpoint)
{
	int fault;

	if(client == NULL)
		return KVPROJ_ERR_ARGUMENT;
	memset(client, 0, sizeof(*client));
	client->timeout = 30;
	//no address of the caller's: each operation is called at its own port's
	client->port_endpoint = endpoint == NULL ? KVPROJ_DEFAULT_ENDPOINT : NULL;
	if(endpoint == NULL)
		endpoint = KVPROJ_DEFAULT_ENDPOINT;
	if((fault = kvproj_parse_address(endpoint, 0, &client->tls, client->host, sizeof(client->host), &client->port, client->path, sizeof(client->path))) != 0){
		client->host[0] = '\0';
		client->path[0] = '\0';
		snprintf(client->error_detail, sizeof(client->error_detail), "the endpoint %s", tessaro_address_refusal(fault));
		return KVPROJ_ERR_ADDRESS;
	}
	return 0;
}

//the connection kept open between calls, closed
_declspec(dllexport) void WINAPI kvproj_client_close(kvproj_client_t *client)
{
	if(client == NULL)
		return;
	if(client->connected){
		tessaro_tls_close(client->connection.tls);
		tessaro_socket_close(client->connection.socket);
	}
	free(client->connection.sent);
	memset(&client->connection, 0, sizeof(client->connection));
	client->connected = 0;
}

//https: the authorities of a PEM file instead of the system's (ca_file NULL: the system's); only
//verify 0 accepts any certificate
_declspec(dllexport) int WINAPI kvproj_client_set_tls(kvproj_client_t *client, const char *ca_file, int verify)
{
	if(client == NULL)
		return KVPROJ_ERR_ARGUMENT;
	if(ca_file != NULL && strlen(ca_file) >= sizeof(client->ca_file))
		return KVPROJ_ERR_CA_FILE;
	kvproj_client_close(client);
	strcpy(client->ca_file, ca_file != NULL ? ca_file : "");
	client->tls_no_verify = verify == 0;
	return 0;
}

//the proxy: NULL for the environment's (http_proxy, https_proxy, no_proxy and their upper-case
//forms, as curl reads them), "" for none, else http://[user[:password]@]host[:port] (port 1080
//unless given; the credentials percent-encoded, answering the proxy's challenges)
_declspec(dllexport) int WINAPI kvproj_client_set_proxy(kvproj_client_t *client, const char *proxy)
{
	if(client == NULL)
		return KVPROJ_ERR_ARGUMENT;
	kvproj_client_close(client);
	kvproj_forget_proxy(client);
	client->proxy_mode = proxy == NULL ? KVPROJ_PROXY_FROM_ENVIRONMENT : proxy[0] == '\0' ? KVPROJ_PROXY_NONE : KVPROJ_PROXY_GIVEN;
	if(client->proxy_mode == KVPROJ_PROXY_GIVEN && tessaro_proxy_address(proxy, 0, client->proxy_host, sizeof(client->proxy_host),
			&client->proxy_port, client->proxy_user, client->proxy_password, KVPROJ_MAX_PROXY_CREDENTIAL) != 0){
		client->proxy_mode = KVPROJ_PROXY_FROM_ENVIRONMENT;
		kvproj_forget_proxy(client);
		return KVPROJ_ERR_PROXY;
	}
	return 0;
}

//why the client's last call failed, in words ("" after a call that returned 0): the host and port,
//and the cause (the system's, the HTTP status, the member and value that did not decode ...)
_declspec(dllexport) const char * WINAPI kvproj_client_error_detail(const kvproj_client_t *client)
{
	return client != NULL ? client->error_detail : "";
}

//a result of the support library (tessaro_socket.h, tessaro_server.h) as the project's: its codes
//become the project's here alone. otherwise stands for TESSARO_ERROR, whose meaning is the caller's
static int kvproj_support_result(int result, int otherwise) KVPROJ_MAYBE_UNUSED;

static int kvproj_support_result(int result, int otherwise)
{
	switch(result){
	case 0:
		return 0;
	case TESSARO_END_OF_STREAM:
	case TESSARO_TIMEOUT:
		return KVPROJ_ERR_RECEIVE;
	case TESSARO_HOST_NOT_FOUND:
		return KVPROJ_ERR_HOST;
	case TESSARO_TLS_HANDSHAKE:
		return KVPROJ_ERR_TLS;
	case TESSARO_TLS_UNTRUSTED:
		return KVPROJ_ERR_CERT_UNTRUSTED;
	case TESSARO_TLS_WRONG_HOST:
		return KVPROJ_ERR_CERT_HOST;
	case TESSARO_TLS_EXPIRED:
		return KVPROJ_ERR_CERT_EXPIRED;
	case TESSARO_TLS_CERTIFICATE:
		return KVPROJ_ERR_CERTIFICATE;
	case TESSARO_TLS_CA_FILE:
		return KVPROJ_ERR_CA_FILE;
	case TESSARO_PROXY_REFUSED:
		return KVPROJ_ERR_PROXY;
	}
	return otherwise;
}

//the one table of results: every code the header declares, each with a meaning of its own; the words
//of those that point to the project's own functions are the project's, the others the support library's
_declspec(dllexport) const char * WINAPI kvproj_strerror(int result)
{
	switch(result){
	case KVPROJ_ERR_DECODE:
		return "the answer arrived but does not decode (no XML, no SOAP envelope, or a value that does not fit its member or type; kvproj_client_error_detail says which)";
	case KVPROJ_ERR_CERT_UNTRUSTED:
		return "the endpoint's certificate was refused: no trusted authority issued it (see kvproj_client_set_tls)";
	case KVPROJ_ERR_SECURITY:
		return "WS-Security failed: the request could not be secured, the answer failed its check, or a key or trust could not be read (kvproj_client_error_detail says which)";
	case KVPROJ_ERR_ADDRESSING:
		return "WS-Addressing failed: the answer carries another Action than the response's, none, or relates to another message than the request; or no MessageID could be made (kvproj_client_error_detail says which)";
	case KVPROJ_ERR_CANCELLED:
		return "the call in flight was cancelled (kvproj_call_cancel, or its set was freed)";
	}
	return tessaro_call_result_text(result);
}

