// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The words a client's call fails with,
 * for its error detail: each names the host and port it failed on, never an address's path or
 * query, a proxy setting or credentials. Each writes into why, size bytes, cut to fit. */
#ifndef TESSARO_CALL_FAILURE_H
#define TESSARO_CALL_FAILURE_H

#include <stddef.h>

#include "tessaro_type.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Connecting to host:port (the proxy's when proxy is set) failed with the library's result
 * (TESSARO_HOST_NOT_FOUND, TESSARO_TIMEOUT after timeout seconds, else the system's cause, asked
 * for first). */
void tessaro_connect_why(char *why, size_t size, int result, const char *host, tessaro_port_t port, int proxy, int timeout);

/* The TLS handshake with host:port failed with the library's result. */
void tessaro_tls_why(char *why, size_t size, int result, const char *host, tessaro_port_t port, int timeout);

/* The proxy's answer to CONNECT refused the tunnel to host:port: status its HTTP status (0: it gave
 * none), result the library's. */
void tessaro_tunnel_why(char *why, size_t size, int result, int status, const char *proxy, tessaro_port_t proxy_port,
	const char *host, tessaro_port_t port);

/* The proxy's 407 stands: it asked for credentials its address does not give (credentials 0), or
 * refused those that went (answered), or asks in no way the client takes. */
void tessaro_proxy_refused_why(char *why, size_t size, const char *proxy, tessaro_port_t port, int credentials, int answered);

/* The step of an exchange that failed. */
enum { TESSARO_STEP_SEND, TESSARO_STEP_RECEIVE, TESSARO_STEP_DECODE, TESSARO_STEP_SECURITY };

/* An exchange that failed: at step, on host:port; the transport's failure (a library result, 0
 * for none), the answer's bytes received, and what the reader said of the answer (decode_error,
 * "" for nothing). */
typedef struct tessaro_exchange_failure_t {
	int step;
	int failure;
	const char *host;
	tessaro_port_t port;
	int timeout;
	unsigned long received;
	const char *decode_error;
} tessaro_exchange_failure_t;

void tessaro_exchange_why(char *why, size_t size, const tessaro_exchange_failure_t *failed);

/* The results of a generated client's calls: each project declares them under its own name
 * (<PROJ>_FAULT, <PROJ>_ERR_ADDRESS ...) with these values, which never change. */
#define TESSARO_CALL_FAULT	1
#define TESSARO_CALL_ERR_ADDRESS	(-1)
#define TESSARO_CALL_ERR_CONNECT	(-2)
#define TESSARO_CALL_ERR_SEND	(-3)
#define TESSARO_CALL_ERR_RECEIVE	(-4)
#define TESSARO_CALL_ERR_HTTP	(-5)
#define TESSARO_CALL_ERR_UNEXPECTED	(-6)
#define TESSARO_CALL_ERR_ARGUMENT	(-7)
#define TESSARO_CALL_ERR_MEMORY	(-8)
#define TESSARO_CALL_ERR_HOST	(-9)
#define TESSARO_CALL_ERR_AUTH	(-10)
#define TESSARO_CALL_ERR_SERVER	(-11)
#define TESSARO_CALL_ERR_TLS	(-20)
#define TESSARO_CALL_ERR_CERT_UNTRUSTED	(-21)
#define TESSARO_CALL_ERR_CERT_HOST	(-22)
#define TESSARO_CALL_ERR_CERT_EXPIRED	(-23)
#define TESSARO_CALL_ERR_CERTIFICATE	(-24)
#define TESSARO_CALL_ERR_CA_FILE	(-25)
#define TESSARO_CALL_ERR_PROXY	(-26)
#define TESSARO_CALL_ERR_DECODE	(-30)
#define TESSARO_CALL_ERR_SECURITY	(-40)
#define TESSARO_CALL_ERR_ADDRESSING	(-45)
#define TESSARO_CALL_ERR_CANCELLED	(-50)
#define TESSARO_CALL_ERR_UNSUPPORTED	(-51)

/* What a call's result means, in words; "unknown result" for a code no project declares. Those whose
 * words point to a project's own functions (its error detail, its TLS setting, its calls' cancelling:
 * ERR_DECODE, ERR_CERT_UNTRUSTED, ERR_SECURITY, ERR_ADDRESSING, ERR_CANCELLED) the project tells. */
const char *tessaro_call_result_text(int result);

#ifdef __cplusplus
}
#endif

#endif
