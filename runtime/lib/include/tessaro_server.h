// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The server:
 * it listens, keeps the connections, and hands each request that has begun
 * to arrive to the handler the generated code gives it, on one of its
 * worker threads. A connection waiting for its next request holds no
 * worker: each worker waits for many connections at once and serves
 * whichever has a request, one request at a time. */
#ifndef TESSARO_SERVER_H
#define TESSARO_SERVER_H

#include "tessaro_socket.h"

#ifdef __cplusplus
extern "C" {
#endif

struct tessaro_server_access;

/* What the server is started with. Zero-filled, it listens on every
 * address (IPv6 and IPv4) of port 0 (a free port, tessaro_server_port
 * tells which) with the defaults below. */
typedef struct tessaro_server_config {
    const char *address;       /* an address or host name to listen on; NULL or "": every address */
    tessaro_port_t port;
    int workers;               /* worker threads; 0: one per processor */
    int max_connections;       /* connections kept at once; 0: 1024, fewer under a lower limit of the process's
                                  descriptors. One more is answered 503 and closed */
    int idle_seconds;          /* a connection without a request this long is closed; 0: 30 */
    int request_seconds;       /* reading a request, handling it and answering; 0: 30 */
    tessaro_size_t max_request_bytes; /* a longer request is answered 413; 0: the generated code's bound. What the
                                         generated code's reading of a request may build is bounded by its bytes
                                         too: NAME_MAX_DECODE_FACTOR (4) times them and NAME_MAX_DECODE_EXTRA
                                         (64 MiB) besides, set with -D; past them it is refused with a fault */
    int stop_seconds;          /* after a stop, how long requests already come may take; 0: 10 */
    int reuse_port;            /* non-zero: other processes may listen on the same port (where the system can) */
    int backlog;               /* connections waiting to be accepted; 0: 511 */
    const char *wsdl;          /* the service's WSDL file, or NULL: GET ...?wsdl answers it (and nothing else is
                                  served unless documents is set) */
    const char *tls_certificate; /* PEM files of the certificate (its chain may follow it) and of its private key: */
    const char *tls_key;         /* both set, every connection speaks TLS; one without the other is refused */
    const char *documents;     /* NULL, or the folder that holds the service's documents as kvgen copied them: its
                                  file documents.list names them, one a line, the WSDL first (then wsdl is not
                                  read). GET ...?wsdl answers the WSDL, a GET of another path the listed document
                                  whose path from the WSDL's folder, any leading ../ left out, the path ends with;
                                  nothing else is served. The list is read at start */
    const char *public_address; /* NULL, or the address the served WSDL names for the service (a server behind a
                                  balancer); NULL: the address each request came to (its Host) */
    int send_seconds;          /* an answer's time to go out once made, its worker free meanwhile; 0: 30 */
    tessaro_size_t max_held_bytes; /* bytes all connections may hold at once of requests coming (a server that reads
                                      requests itself) beyond each one's first 4 KiB: a request past them is answered
                                      503; 0: 256 MiB */
    /* NULL, or called on the worker's thread once a request was answered (or refused), with its line */
    void (*access_log)(void *context, const struct tessaro_server_access *entry);
    void *access_log_context;
    const char *metrics_path;  /* NULL, or the path whose GET and HEAD answer the counters (tessaro_server_counters)
                                  in the Prometheus text format, as documents are answered */
} tessaro_server_config_t;

/* One connection with a request ready to be read, as its handler gets it. */
typedef struct tessaro_server_connection {
    tessaro_socket_t socket;
    struct tessaro_tls *tls;   /* the TLS session, or NULL */
    tessaro_usec_t deadline;   /* the clock reading (tessaro_clock_usec) by which the answer must be out */
    tessaro_size_t max_request_bytes; /* the configuration's bound (0: the generated code's) */
    int stopping;              /* the server stops: the answer should close the connection */
    int served;                /* requests answered on it before this one */
    int linger;                /* the handler sets it after refusing a request it did not read whole: what
                                  still comes of it is read away before the close, so that the answer is
                                  not lost to the reset a close with unread bytes makes */
    void **scratch;            /* the worker's own slot, kept between requests (see tessaro_server_handler_t) */
    const char *carry;         /* a server that reads requests itself (tessaro_server_start_reading): the bytes */
    tessaro_size_t carry_length; /* that came, the whole request first; the handler takes its request from them and
                                    leaves carry and carry_length at what follows it (a pipelined next request) */
    char *owned;               /* NULL, or the heap block (malloc) carry begins, owned_room bytes, holding the whole */
    tessaro_size_t owned_room; /* request and nothing behind it: a handler may take it as its own (setting owned to
                                  NULL) and free it, so that the request is not held twice */
    const struct tessaro_server_frame *frame; /* NULL, or where the framing check got to with the request carry
                                  begins with: what it learned of the request's head is not learned again */
    const struct tessaro_server_documents *documents; /* the documents GET and HEAD are answered from, or NULL:
                                  none (see tessaro_server_document_answer) */
    /* what the handler tells of the request it answered, for the access log and the counters (NULL, 0: not told) */
    const char *method;
    const char *path;
    const char *operation;
    int status;                /* the HTTP status it answered */
    /* the server's own: whether the handler may defer its answer, and the answer it deferred
     * (tessaro_server_defer.h) */
    int may_defer;
    struct tessaro_server_deferral *deferral;
} tessaro_server_connection_t;

/* One request, as the access log is told of it. */
typedef struct tessaro_server_access {
    long long time_usec;       /* when its first byte came, in microseconds since 1970 (UTC) */
    const char *peer;          /* the client's address and port */
    const char *method;        /* as the handler told them, or "" */
    const char *path;
    const char *operation;
    int status;                /* the HTTP status answered; 0: none was */
    tessaro_size_t bytes;      /* the bytes of the answer */
    tessaro_usec_t duration_usec; /* from its first byte until its answer was made */
    const char *user;          /* the authenticated user, or NULL while none is known */
} tessaro_server_access_t;

/* What the server has done since it started, and holds now. */
typedef struct tessaro_server_counters {
    long requests;             /* requests answered, refusals among them */
    long faults;               /* answered 500 */
    long refused_requests;     /* answered 4xx by the handler (unreadable, not framed, a method or version refused ...) */
    long refused_too_long;     /* answered 413: past max_request_bytes */
    long refused_late;         /* not whole within request_seconds */
    long refused_held;         /* answered 503: the bytes held across the connections reached max_held_bytes */
    long refused_connections;  /* answered 503: max_connections were kept */
    long refused_descriptors;  /* answered 503: the process had no descriptor left */
    long failed_handshakes;    /* TLS handshakes that failed or passed their bound */
    long cut_sends;            /* answers cut at send_seconds: their client did not read them */
    long connections_open;
    tessaro_size_t bytes_held; /* bytes held now of requests coming and of answers waiting for room */
} tessaro_server_counters_t;

/* What serves the requests. serve reads one request from the connection and
 * answers it: 1 to keep the connection for the next request, 0 to close it.
 * A worker keeps one scratch pointer for its handlers (NULL at first), which
 * free_scratch releases when the worker ends. */
typedef struct tessaro_server_handler {
    int (*serve)(void *context, tessaro_server_connection_t *connection);
    void (*free_scratch)(void *scratch);
    void *context;
} tessaro_server_handler_t;

typedef struct tessaro_server tessaro_server_t;

/* Where the framing check of a request that is coming has got to, kept between its calls for that
 * request (zero-filled at its first byte). most: the check sets it to the most bytes worth holding
 * for the request (past them it is refused whatever follows). */
typedef struct tessaro_server_frame {
    tessaro_size_t most;
    tessaro_size_t end; /* the request's length once the check knows it (0: not yet) */
    tessaro_size_t want; /* the room its reader will want for it, once known (0: not yet) */
    int go_on;          /* the check sets it to 1 for a head its reader takes that asks to be told to go on before its
                           body is sent (Expect: 100-continue): while the body has not come, the server answers
                           100 Continue, once (and sets it to 2) */
    tessaro_size_t state[10];
} tessaro_server_frame_t;

/* What the framing check tells of the bytes of a request that have come. */
#define TESSARO_FRAME_MORE 0     /* the request goes on: wait for more */
#define TESSARO_FRAME_WHOLE 1    /* it is whole, or what came is refused already: serve it */
#define TESSARO_FRAME_TOO_LONG 2 /* it passes the bound: answered 413 and closed */

/* Tells whether bytes[0..have), the first of them the request's first, hold a whole request, for a
 * server whose requests may have max_request_bytes (0: the handler's own bound). */
typedef int (*tessaro_server_frame_fn)(const char *bytes, tessaro_size_t have, tessaro_size_t max_request_bytes,
                                       tessaro_server_frame_t *frame);

/* Listens as config says (NULL: the defaults) and starts the workers:
 * 0 and *server on success, TESSARO_HOST_NOT_FOUND for an address that
 * names nothing, TESSARO_TLS_CERTIFICATE when the certificate or the key
 * cannot be read or do not belong together, TESSARO_TLS_HANDSHAKE when the
 * system's TLS accepts no sessions (Wine's Schannel), TESSARO_ERROR when it cannot
 * listen (the system's cause in tessaro_last_system_error) or start. */
int tessaro_server_start(tessaro_server_t **server, const tessaro_server_config_t *config,
                         const tessaro_server_handler_t *handler);
/* The same, but the server reads each request itself as it comes, into the connection's own buffer
 * (bounded by frame's most, growing to the request's end once a quarter of it came), and hands it to
 * serve only once frame calls it whole, in connection->carry: a connection that trickles its request
 * holds no worker. request_seconds bounds a request from its first byte: once passed, serve gets what
 * came (and a deadline that has passed). */
int tessaro_server_start_reading(tessaro_server_t **server, const tessaro_server_config_t *config,
                                 const tessaro_server_handler_t *handler, tessaro_server_frame_fn frame);
/* The port it listens on. */
tessaro_port_t tessaro_server_port(const tessaro_server_t *server);
/* The most bytes the connections of a server that reads requests itself held at once for requests
 * still coming. */
tessaro_size_t tessaro_server_held_most(const tessaro_server_t *server);
/* The waits and sends the servers' workers asked of the system in this process, their rings' calls
 * among them (their receives count with the library's, tessaro_socket_receive_count). */
long tessaro_server_system_calls(void);
/* Its counters now. */
void tessaro_server_counters(const tessaro_server_t *server, tessaro_server_counters_t *counters);
/* The counters in the Prometheus text format into text (size bytes): its length, or -1 when it does
 * not fit. */
int tessaro_server_metrics_text(const tessaro_server_counters_t *counters, char *text, tessaro_size_t size);
/* The access log's line of entry into text (size bytes), ended by a newline: its time in UTC (ISO 8601, to the
 * millisecond), peer, method, path, operation, status, bytes of the answer and duration in milliseconds, "-" for
 * what is not known, one space between each (none of them holds a space). Its length, or -1 when it does not fit. */
int tessaro_server_access_text(const tessaro_server_access_t *entry, char *text, tessaro_size_t size);
/* Stops it: no connection is accepted any more, connections waiting for
 * their next request are closed, and requests already come are answered
 * (within stop_seconds). Safe from any thread and from a signal handler. */
void tessaro_server_stop(tessaro_server_t *server);
/* Stops it on SIGINT and SIGTERM (on Windows: Ctrl+C, Ctrl+Break and the
 * console's close), until tessaro_server_free. */
int tessaro_server_stop_on_signals(tessaro_server_t *server);
/* Waits until it has stopped (after tessaro_server_stop, or a signal):
 * 0 when every request that had come was answered, TESSARO_TIMEOUT when
 * some were not by stop_seconds and their connections were closed (no
 * request begins after that bound). */
int tessaro_server_wait(tessaro_server_t *server);
/* Stops it, waits, and frees it; NULL is ignored. */
void tessaro_server_free(tessaro_server_t *server);

/* Sends block (malloc, length bytes) on the connection a handler serves, and frees it. On a plain
 * connection what its socket does not take at once waits for room as it is, taken as the server's own
 * rather than copied (a large document's answer costs no second copy for each client that reads it
 * slowly); on a TLS one it is sent as any answer. 0, or the send's failure. */
int tessaro_server_send_block(tessaro_server_connection_t *connection, char *block, tessaro_size_t length);
/* The same below a transport: gives bytes[0..length), which lie in block (malloc), to the server's sends on
 * sock when the calling thread is a worker's serving a request of sock's connection, a plain one (a TLS
 * one's socket carries its session's records), and they are TESSARO_SERVER_GIVE_LEAST bytes or more (fewer
 * are held for the worker's next wait, copied, at less cost than a send of their own). 1 when taken, the
 * server then freeing block once they went or the connection closed; else 0, and they are the caller's to
 * send and block its own. */
#define TESSARO_SERVER_GIVE_LEAST (256 * 1024)
int tessaro_server_give_block(tessaro_socket_t sock, const char *bytes, tessaro_size_t length, char *block);

/* Sends a bare HTTP answer (status, reason, a text body) and nothing else. */
int tessaro_server_send_status(tessaro_socket_t sock, int status, const char *reason, const char *text,
                               tessaro_usec_t timeout);

/* The service's documents (config's wsdl and documents), read at start. */
typedef struct tessaro_server_documents tessaro_server_documents_t;
/* Reads the list of the folder (NULL: the WSDL file alone) and the WSDL: 0 and *documents (NULL when both
 * are NULL), or TESSARO_ERROR when the folder's list or WSDL cannot be read or the list names a path outside
 * the folder (a WSDL given alone that cannot be read is answered 404). */
int tessaro_server_documents_new(tessaro_server_documents_t **documents, const char *folder, const char *wsdl,
                                 const char *public_address);
void tessaro_server_documents_free(tessaro_server_documents_t *documents);
/* From now on a GET or HEAD of path (its query aside) is answered server's counters in the Prometheus text
 * format: documents (a NULL *documents: some that serve nothing else, made here) answer it as one of theirs,
 * and so the request reader that reads every request reads it. 0, or TESSARO_ERROR when no memory is left. */
int tessaro_server_documents_metrics(tessaro_server_documents_t **documents, const char *path, const tessaro_server_t *server);

/* A GET or HEAD of a document, as the request reader read it. */
typedef struct tessaro_server_document_request {
    int head;                  /* HEAD: the answer's head alone */
    const char *target;        /* the request line's target, target_length bytes */
    tessaro_size_t target_length;
    const char *host;          /* the Host value (host_length bytes), or NULL */
    tessaro_size_t host_length;
    tessaro_socket_t socket;   /* the connection: without a Host, the address it was reached at */
    int tls;                   /* it speaks TLS */
    int keep;                  /* the connection stays after the answer; the answer sets it to 0 when it closes it */
    int status;                /* set by the answer: its HTTP status */
} tessaro_server_document_request_t;

/* The whole HTTP answer to request in *answer (malloc, *length bytes): the document, or 404 (closing the
 * connection) when the documents (NULL: none) hold none of its name or it cannot be read. The WSDL names
 * the public address, else the one the request came to. TESSARO_ERROR when no memory is left. */
int tessaro_server_document_answer(const tessaro_server_documents_t *documents,
                                   tessaro_server_document_request_t *request, char **answer,
                                   tessaro_size_t *length);

/* The same answer, sent on the connection a handler serves (request's socket and tls are taken from it). On a
 * plain connection the WSDL's bytes go as the documents hold them, neither copied for the answer nor held again
 * while they wait for room: a large WSDL costs a client that does not read it no copy of it. 0, or the send's
 * failure (TESSARO_ERROR too when no memory is left). */
int tessaro_server_document_send(const tessaro_server_documents_t *documents, tessaro_server_document_request_t *request,
                                 tessaro_server_connection_t *connection);

#ifdef __cplusplus
}
#endif

#endif
