// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. A connection messages go over (every
 * project's <proj>_proto_trans_t), and the receive and send every message of it goes through: through
 * its TLS session when it has one, else on its socket. Zero-filled, a transport is a plain connection
 * on its socket with no deadline. */
#ifndef TESSARO_TRANS_H
#define TESSARO_TRANS_H

#include "tessaro_type.h"
#include "tessaro_server.h"
#include "tessaro_wsse.h"

#ifdef __cplusplus
extern "C" {
#endif

struct tessaro_tls;
struct tessaro_http_answer_frame_t;
struct tessaro_mtom_sending_t;

/* A message encoded whole and held unsent in its block (keep_sent TESSARO_SEND_HELD): a client's
 * request waits so for its connection, which then idles for no encoding or signing. */
typedef struct tessaro_held_t {
    char *block; /* NULL: none is held */
    size_t block_size;
    const char *message; /* its head and body, in block */
    size_t length;       /* with a package's binary parts, which are decoded as they go */
    struct tessaro_mtom_sending_t *mtom; /* NULL, or the XOP package it goes as */
} tessaro_held_t;

typedef struct tessaro_trans_t {
    tessaro_socket_t socket;
    char dest_ip[256];        /* destination ip */
    tessaro_port_t dest_port; /* destination port */
    char url[256];
    const char *proxy_authorization; /* NULL, or the Proxy-Authorization value of the request sent next */
    struct tessaro_tls *tls;         /* the TLS session of an https connection; NULL: the socket itself */
    tessaro_usec_t deadline;  /* 0, or the clock reading (tessaro_clock_usec) at which sending and reading end */
    tessaro_size_t received;  /* bytes received on it */
    tessaro_size_t transmitted; /* bytes sent on it (those of a send that failed included) */
    int keep_sent;            /* non-zero: each message sent is kept in sent (its owner frees it) */
    char *sent;
    tessaro_size_t sent_length;
    int keep_open; /* after a message was read: its sender keeps the connection open (HTTP/1.1 keep-alive) */
    int failure;   /* the result of the receive or send that failed last on it (tessaro_socket.h), 0 when none did */
    const tessaro_wsse_t *wsse; /* NULL, or the WS-Security settings a message read on it is checked against */
    int wsse_result; /* the last message read failed that check: why (TESSARO_WSSE_ in tessaro_wsse.h), else 0 */
    const char *const *understood; /* NULL, or the further header entries a message read on it may carry */
    tessaro_size_t max_read; /* 0, or the most bytes a message read on it may have (less than the project's
                                <PROJ>_MAX_READ_MESSAGE_LEN): a server's bound */
    const char *carry; /* NULL, or the bytes a server read for it before handing it over: a message read on it takes
                          them first, */
    tessaro_size_t carry_length; /* and those behind the message stay */
    char *owned; /* NULL, or the heap block carry begins (owned_room bytes): a message read on it takes it as its room */
    tessaro_size_t owned_room;
    int owned_back; /* non-zero: the room a message read on it took stays the transport's (owned again) once the
                       message is read, when it is still that room (a call in flight's set takes the next answer in it) */
    const tessaro_server_frame_t *framed; /* NULL, or the server's framing check of the request carry begins with
                                             (its head read once) */
    const struct tessaro_http_answer_frame_t *answer_framed; /* NULL, or a client's framing check of the answer carry
                                                                holds (tessaro_http.h): its head is read once */
    const tessaro_server_documents_t *documents; /* NULL, or the documents a server answers a GET or HEAD read on it
                                                    from: */
    char *document; /* after such a request, its whole answer (malloc, document_length bytes), which goes in place of
                       a packet's, */
    tessaro_size_t document_length;
    int document_status; /* and the answer's HTTP status (0: no such request came; -1: none could be sent) */
    tessaro_server_connection_t *connection; /* NULL, or the server's connection it reads a request of: such a GET
                                                or HEAD is answered on it at once (the WSDL's bytes not copied for
                                                it), not into document */
    tessaro_held_t held; /* the message a send with keep_sent TESSARO_SEND_HELD encoded (tessaro_send.h) */
} tessaro_trans_t;

/* keep_sent TESSARO_SEND_KEPT_ONLY: the message is only kept, for a sender that sends it itself as its socket
 * takes it (a call in flight) */
#define TESSARO_SEND_KEPT_ONLY 2
/* keep_sent TESSARO_SEND_HELD: the message is encoded and held in trans->held, not copied, for
 * tessaro_send_held to send once the connection is open */
#define TESSARO_SEND_HELD 3

/* The time-out (microseconds, negative: none) shortened to what the transport's deadline leaves, so that
 * one time-out can cover a whole exchange. */
tessaro_usec_t tessaro_trans_timeout(const tessaro_trans_t *trans, tessaro_usec_t timeout);
/* Receives up to *len bytes (*len: those received); a failure is kept in trans->failure. */
int tessaro_trans_recv(tessaro_trans_t *trans, void *buf, tessaro_size_t *len, tessaro_usec_t timeout);
/* Sends len bytes (*sent: those sent); with keep_sent the message is also kept in trans->sent, so that it
 * can go again on a new connection. */
int tessaro_trans_send(tessaro_trans_t *trans, const void *buf, tessaro_size_t len, tessaro_size_t *sent,
                       tessaro_usec_t timeout);

#ifdef __cplusplus
}
#endif

#endif
