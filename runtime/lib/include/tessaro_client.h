// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. A generated client: its record, which
 * every project names as its own (typedef tessaro_client_t <proj>_client_t), and what its calls do
 * with it that no WSDL decides: its settings, its connection's opening (through a proxy and its
 * tunnel, TLS), the proxy's and the service's credentials, and the words of its failures. Results
 * are the calls' (TESSARO_CALL_ERR_ in tessaro_call_failure.h, which every project declares under
 * its own name with the same values). */
#ifndef TESSARO_CLIENT_H
#define TESSARO_CLIENT_H

#include <stddef.h>

#include "tessaro_type.h"
#include "tessaro_socket.h"
#include "tessaro_tls.h"
#include "tessaro_trans.h"
#include "tessaro_xenc.h"
#include "tessaro_digest_state.h"
#include "tessaro_call_failure.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The room of the client's texts; a project's <PROJ>_MAX_USER_LEN, _MAX_USER_PWD_LEN,
 * _MAX_ERROR_DETAIL_LEN and _MAX_PROXY_CREDENTIAL are these. */
#define TESSARO_CLIENT_USER_LEN	32
#define TESSARO_CLIENT_PASSWORD_LEN	32
#define TESSARO_CLIENT_DETAIL_LEN	512
#define TESSARO_CLIENT_PROXY_CREDENTIAL	256	/* a proxy's user or password, its end included */
/* the room of an Authorization or Proxy-Authorization value */
#define TESSARO_CLIENT_AUTHORIZATION_ROOM	(4 * 512)

/* proxy_mode */
#define TESSARO_CLIENT_PROXY_FROM_ENVIRONMENT	0
#define TESSARO_CLIENT_PROXY_NONE	1
#define TESSARO_CLIENT_PROXY_GIVEN	2

typedef struct tessaro_client_t {
	char host[256];
	tessaro_port_t port;
	char path[256];
	int timeout;	/* seconds that a call may take (connecting, sending and reading), 30 unless changed */
	int http_status;	/* after <PROJ>_ERR_HTTP or <PROJ>_ERR_AUTH: the answer's HTTP status */
	char error_detail[TESSARO_CLIENT_DETAIL_LEN + 1];	/* why the last call failed (<proj>_client_error_detail) */
	/* NULL, or a <proj>_proto_packet_t whose SOAP header members, extra HTTP headers and attachment go
	 * with each request */
	const void *headers;
	/* when <proj>_client_init was given no endpoint: the address of the port called last; NULL when it
	 * was given one */
	const char *port_endpoint;
	int tls;	/* 1 for an https endpoint */
	char ca_file[256];	/* <proj>_client_set_tls: a PEM file of the authorities to trust instead of the system's */
	int tls_no_verify;	/* <proj>_client_set_tls(client, ca_file, 0): any certificate is taken */
	int proxy_mode;	/* <PROJ>_PROXY_FROM_ENVIRONMENT unless <proj>_client_set_proxy said otherwise */
	char proxy_host[256];
	tessaro_port_t proxy_port;
	char proxy_user[TESSARO_CLIENT_PROXY_CREDENTIAL];	/* the proxy address's credentials, decoded */
	char proxy_password[TESSARO_CLIENT_PROXY_CREDENTIAL];
	int proxy_scheme;	/* how the proxy's last challenge asked for them: 0 not yet, 1 Basic, 2 Digest */
	tessaro_digest_state_t proxy_digest;	/* the proxy's last Digest challenge */
	int connected;	/* the connection is open (<proj>_client_close closes it) */
	tessaro_trans_t connection;
	tessaro_wsse_t wsse;	/* WS-Security of the calls, set by <proj>_client_set_wsse_* */
	tessaro_xenc_t xenc;	/* their encryption (wsse.encryption points to it once it is set) */
	long mtom;	/* <proj>_client_set_mtom: requests go as XOP packages (0: they do not) */
	int addressing;	/* WS-Addressing of the calls: 0 as the WSDL says, <PROJ>_WSA_1_0, _WSA_2004 or _WSA_OFF */
	/* set by <proj>_client_set_credentials: they go as the service's challenge asks, Basic or Digest
	 * (Basic with the first request where the service authenticates by Basic alone) */
	char user[TESSARO_CLIENT_USER_LEN + 1];
	char password[TESSARO_CLIENT_PASSWORD_LEN + 1];
	tessaro_digest_state_t digest;	/* the service's last Digest challenge */
	int auth_scheme;	/* how its last challenge asked for them: 0 not yet, 1 Basic, 2 Digest */
} tessaro_client_t;

/* The settings: each as the project's function of the same name says (<proj>_client_init with the
 * WSDL's address as the default endpoint). */
int tessaro_client_init(tessaro_client_t *client, const char *endpoint, const char *default_endpoint);
void tessaro_client_close(tessaro_client_t *client);
int tessaro_client_set_tls(tessaro_client_t *client, const char *ca_file, int verify);
int tessaro_client_set_proxy(tessaro_client_t *client, const char *proxy);
int tessaro_client_set_credentials(tessaro_client_t *client, const char *user, const char *password);
const char *tessaro_client_error_detail(const tessaro_client_t *client);
/* WS-Security of the calls (tessaro_wsse_settings.h): each setter's result as the calls answer it,
 * TESSARO_CALL_ERR_ARGUMENT or TESSARO_CALL_ERR_SECURITY (why in the client's detail) */
int tessaro_client_set_wsse_user(tessaro_client_t *client, const char *user, const char *password, int how);
int tessaro_client_set_wsse_timestamp(tessaro_client_t *client, int seconds);
int tessaro_client_set_wsse_signature(tessaro_client_t *client, const char *key_file, const char *cert_file, const char *password,
	int signature_method, int digest_method);
int tessaro_client_set_wsse_trust(tessaro_client_t *client, const char *pem_file);
/* headers: the header blocks encrypted with the Body (the WSDL's policy's), ended by a NULL */
int tessaro_client_set_wsse_encryption(tessaro_client_t *client, const char *cert_file, int data_method, int key_transport,
	const char *const *headers);
int tessaro_client_set_wsse_key_reference(tessaro_client_t *client, int reference);
int tessaro_client_set_wsse_encryption_order(tessaro_client_t *client, int order);
int tessaro_client_set_wsse_encryption_required(tessaro_client_t *client, int required);
int tessaro_client_set_wsse_decryption(tessaro_client_t *client, const char *key_file, const char *cert_file, const char *password);

/* result, and why the call failed in the client's error detail unless a step of the call has said it
 * already (the first cause is the one that counts) */
int tessaro_client_failed(tessaro_client_t *client, int result, const char *format, ...)
#ifdef __GNUC__
	__attribute__((format(printf, 3, 4)))
#endif
	;
/* the start of every call: a NULL client (TESSARO_CALL_ERR_ARGUMENT, nothing to tell), or in or out
 * missing (given 0) */
int tessaro_client_call_begin(tessaro_client_t *client, int given);
/* a result of the library's sockets and TLS as a call's; otherwise stands for TESSARO_ERROR */
int tessaro_client_support_result(int result, int otherwise);

/* The connection. The proxy of a connection to the endpoint, as the client's setting or the
 * environment says: 1 with *host and *port, 0 for none, -1 when the environment's is no
 * http://[user[:password]@]host[:port]; the environment's credentials become the client's. */
int tessaro_client_proxy_of(tessaro_client_t *client, char *host, size_t size, tessaro_port_t *port);
/* a final 407 (the proxy's status kept), answered or not: TESSARO_CALL_ERR_PROXY with why */
int tessaro_client_proxy_refused(tessaro_client_t *client, int answered, const char *proxy, tessaro_port_t port);
/* connecting to host:port (the proxy's when proxy is set) failed with the library's result */
int tessaro_client_connect_failure(tessaro_client_t *client, int result, const char *host, tessaro_port_t port, int proxy);
/* the proxy's answer to CONNECT: 0 the tunnel is open; 1 the credentials its challenge asks for are
 * set, to go on a new connection; else the client's failure */
int tessaro_client_tunnel_answered(tessaro_client_t *client, int result, const tessaro_proxy_answer_t *answer, int authorized,
	int attempt, const char *proxy, tessaro_port_t proxy_port);
/* the endpoint's address as CONNECT names it, for a Digest answer to the proxy */
void tessaro_client_tunnel_uri(const tessaro_client_t *client, char *uri, size_t size);
/* TLS with the endpoint failed with the library's result */
int tessaro_client_tls_failure(tessaro_client_t *client, int result);
void tessaro_client_tls_config(const tessaro_client_t *client, tessaro_tls_config_t *config);
/* the request line's address and the Host line's; plain http through a proxy names the whole address */
int tessaro_client_request_target(tessaro_client_t *client, int proxied);
/* where a call's connection goes: the proxy (proxied), else the endpoint's host */
typedef struct tessaro_client_route_t {
	int proxied;
	char host[256];
	tessaro_port_t port;
} tessaro_client_route_t;
/* the route of a call as the client's settings and the environment say, and its request target
 * (tessaro_client_request_target): known before any connection, so that the request is encoded
 * first. 0, or the failure told */
int tessaro_client_route(tessaro_client_t *client, tessaro_client_route_t *route);
/* opens the connection of the route by the transport's deadline; for https through the proxy's
 * tunnel and the TLS handshake */
int tessaro_client_open(tessaro_client_t *client, const tessaro_client_route_t *route);
/* a send's result on a plain connection of the route just opened: a send that failed where no
 * connection was ever made failed to connect, and is told so */
int tessaro_client_unmade_connection(tessaro_client_t *client, const tessaro_client_route_t *route, int result);
/* a client set to no endpoint calls each operation at its port's address */
int tessaro_client_call_port(tessaro_client_t *client, const char *endpoint);

/* Credentials. The Proxy-Authorization value of a request into value; NULL before the proxy's first
 * challenge, or without credentials. */
const char *tessaro_client_proxy_authorization(tessaro_client_t *client, const char *method, const char *uri, char *value, size_t size);
/* takes the proxy's challenge (scheme 2 Digest, 1 Basic, 0 none): 1 when the request is to go again */
int tessaro_client_proxy_again(tessaro_client_t *client, int scheme, const tessaro_digest_state_t *challenge, int stale);
/* forgets the service's challenge */
void tessaro_client_forget_challenge(tessaro_client_t *client);
/* the Authorization value of the next request into value, as the service's last challenge asked;
 * NULL without credentials, before any challenge, or when it does not fit */
const char *tessaro_client_authorization(tessaro_client_t *client, char *value, size_t size);
/* takes the challenge of a 401 answer whose head is head[0..end): 0, or -1 where it asks in no way
 * the client takes */
int tessaro_client_challenged(tessaro_client_t *client, const char *head, size_t end, int *stale);
#ifdef __cplusplus
}
#endif

#endif
