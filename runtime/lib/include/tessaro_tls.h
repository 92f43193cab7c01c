// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. TLS client
 * and server sessions over a connected socket: OpenSSL on Unix, the system's TLS
 * (Schannel) on Windows. The server's certificate is checked against the
 * system's trusted authorities (or a CA file's), its host name is checked
 * and sent (SNI), and TLS 1.2 or later is required. Results are those of
 * tessaro_socket.h; tessaro_result_text says what each means. */
#ifndef TESSARO_TLS_H
#define TESSARO_TLS_H

#include "tessaro_socket.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_tls tessaro_tls_t;

/* A zero-filled config checks the certificate against the system's trusted
 * authorities: only an explicit skip_verify turns the check off. */
typedef struct tessaro_tls_config {
    const char *ca_file; /* PEM file of the authorities to trust instead of the system's, or NULL */
    int skip_verify;     /* non-zero: accept any certificate and host name */
} tessaro_tls_config_t;

/* Takes the connected socket through the handshake with host (a name or a
 * dotted address; config NULL: the defaults) within timeout microseconds;
 * *tls is the session on success and NULL on failure. The socket stays the
 * caller's: close the session first, then the socket. */
int tessaro_tls_connect(tessaro_tls_t **tls, tessaro_socket_t sock, const char *host, const tessaro_tls_config_t *config,
                        tessaro_usec_t timeout);
/* The same by readiness, for a caller that waits on the socket itself: begin makes the session (0 and
 * *tls, else a failure and NULL), and each step takes the handshake on without waiting: 0 once it is
 * done and the certificate passed, TESSARO_TIMEOUT while it waits for the socket (*write non-zero: for
 * room to send, else for the peer's bytes), else why it failed, as tessaro_tls_connect says (close the
 * session). */
int tessaro_tls_connect_begin(tessaro_tls_t **tls, tessaro_socket_t sock, const char *host, const tessaro_tls_config_t *config);
int tessaro_tls_connect_step(tessaro_tls_t *tls, int *write);
/* As tessaro_socket_recv and tessaro_socket_send_all, through the session.
 * What the session has already decrypted is given before the socket is
 * waited on. A send of timeout 0 sends what the socket takes at once: *sent
 * counts what the session has taken, TESSARO_TIMEOUT says some is left (or
 * still held by the session: call again with the rest, length 0 at the end,
 * once the socket has room). */
int tessaro_tls_recv(tessaro_tls_t *tls, void *buf, tessaro_size_t *len, tessaro_usec_t timeout);
int tessaro_tls_send_all(tessaro_tls_t *tls, const void *buf, tessaro_size_t len, tessaro_size_t *sent,
                         tessaro_usec_t timeout);
/* Tells the peer the session ends (without waiting) and frees it; NULL is ignored. */
void tessaro_tls_close(tessaro_tls_t *tls);
/* As tessaro_socket_peek, through the session. */
int tessaro_tls_peek(tessaro_tls_t *tls, void *buf, tessaro_size_t *len, tessaro_usec_t timeout);
/* The bytes the session has decrypted and not given yet (NULL: none): no readiness of the socket tells of them. */
int tessaro_tls_pending(const tessaro_tls_t *tls);

/* A server's side: the certificate (a PEM file, its chain may follow it) and private key (a PEM
 * file, PKCS#8 or PKCS#1) that sessions are accepted with, TLS 1.2 or later. 0, or
 * TESSARO_TLS_CERTIFICATE when either cannot be read or they do not belong together,
 * TESSARO_TLS_HANDSHAKE when the system's TLS accepts no sessions (Wine's Schannel). */
typedef struct tessaro_tls_server tessaro_tls_server_t;
int tessaro_tls_server_new(tessaro_tls_server_t **server, const char *certificate_file, const char *key_file);
/* NULL is ignored; sessions it accepted may outlive it. */
void tessaro_tls_server_free(tessaro_tls_server_t *server);
/* Takes the accepted socket through the server's side of the handshake within timeout; *tls is
 * the session on success and NULL on failure. */
int tessaro_tls_accept(tessaro_tls_t **tls, tessaro_tls_server_t *server, tessaro_socket_t sock, tessaro_usec_t timeout);
/* The same by readiness, for a caller that waits on the socket itself: begin makes the session (0 and
 * *tls, else a failure and NULL), and each step takes the handshake on with what the peer sent, never
 * waiting: 0 once it is done, TESSARO_TIMEOUT while it waits for the socket (*write non-zero: for room
 * to send what it could not send whole, which the next step sends first; else for the peer), else it
 * failed (close the session). What a step sends goes through the calling thread's socket sink when it
 * holds the socket. */
int tessaro_tls_accept_begin(tessaro_tls_t **tls, tessaro_tls_server_t *server, tessaro_socket_t sock);
int tessaro_tls_accept_step(tessaro_tls_t *tls, int *write);

#ifdef __cplusplus
}
#endif

#endif
