// SPDX-License-Identifier: Apache-2.0
/* tessaro: the server's ring (Linux), through which a worker of a server that reads requests itself
 * waits for readiness and sends the answers of its plain connections: what its handlers sent during a
 * round goes out in the same system call that waits for the next readiness. Not for the generated
 * code's own use. */
#ifndef TESSARO_SERVER_RING_H
#define TESSARO_SERVER_RING_H

#include "tessaro_socket.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_server_ring tessaro_server_ring_t;

/* Told of the connection (by the tag its sends were held with) whose answer could not go whole: its
 * socket is shut already, so that its next reading ends it. */
typedef void (*tessaro_server_ring_failed_fn)(void *context, int tag);
/* Given the bytes of the connection tagged tag that the ring does not send (more than it holds, or
 * what its socket did not take), in order, for the worker to send as the socket takes them: 0, or -1
 * when they cannot be kept. */
typedef int (*tessaro_server_ring_spill_fn)(void *context, int tag, const char *bytes, tessaro_size_t len);
/* Given bytes a handler gave to go as they are (see the socket sink's adopt), behind what was spilled
 * of the same connection before: 0, or -1 when its connection broke (release called either way). */
typedef int (*tessaro_server_ring_adopt_fn)(void *context, int tag, const char *bytes, tessaro_size_t len,
                                            void (*release)(void *owner), void *owner);

/* A ring that waits on the epoll set epoll into events (max_events of them) and on the listener (which
 * is to stay out of the set), or NULL where the system has none with what it needs (the worker then
 * waits on epoll itself). Made, used and closed by one thread, its worker's. */
tessaro_server_ring_t *tessaro_server_ring_open(int epoll, tessaro_socket_t listener, void *events, int max_events,
                                                tessaro_server_ring_failed_fn failed, tessaro_server_ring_spill_fn spill,
                                                tessaro_server_ring_adopt_fn adopt, void *context);
/* Spills what it holds, ends its wait and frees it; NULL is ignored. */
void tessaro_server_ring_close(tessaro_server_ring_t *ring);
/* Sends what it holds and waits up to ms for readiness: the reports in events, as epoll_wait counts
 * them (0 when the time passed or a signal came), and in *accepting whether the listener has
 * connections waiting. */
int tessaro_server_ring_wait(tessaro_server_ring_t *ring, int ms, int *accepting);
/* Its worker has requests to serve: the listener's wait, still in the ring, is to end, so that a
 * connection that comes meanwhile wakes a worker that waits rather than this one (a wait in the ring
 * takes the listener's one wake-up whether its worker waits or serves). The end is queued: it goes
 * with the round's first receive through the ring, or with tessaro_server_ring_submit, which the
 * worker calls before any other step that may take long. */
void tessaro_server_ring_serving(tessaro_server_ring_t *ring);
/* Whether something is queued that has not gone to the system yet (a receive would take it along). */
int tessaro_server_ring_queued(const tessaro_server_ring_t *ring);
/* Submits what is queued. */
void tessaro_server_ring_submit(tessaro_server_ring_t *ring);
/* Whether the listener had connections waiting when its wait ended outside a wait (they are this
 * worker's to take, its wait having taken their wake-up); told once. */
int tessaro_server_ring_accepting(tessaro_server_ring_t *ring);
/* tessaro_socket_recv_now on sock, made in the ring with what is queued, and (answers 1) with the
 * answers it holds: one system call for all. */
int tessaro_server_ring_recv(tessaro_server_ring_t *ring, tessaro_socket_t sock, void *buf, tessaro_size_t *len, int answers);
/* The next request of a kept connection, sock, its worker having nothing else to do: the answers held
 * go, and a receive into buf (len bytes of room) that waits for bytes, in the same call. 0, or -1 when
 * the ring refuses (what it held went to the worker, and the receive is the worker's to make). */
int tessaro_server_ring_kept_begin(tessaro_server_ring_t *ring, tessaro_socket_t sock, void *buf, tessaro_size_t len);
/* Its end: the receive's end is looked for at once, then, without a call to the system, for spin_usec
 * (a client that calls again at once finds this thread awake, none to wake, where one that slept waits
 * for its processor to wake), then waited for up to wait_ms; by then it is cancelled. As recv: the
 * bytes it took (0: the peer's close), or -1 and *error (EAGAIN: none came, EINTR: a signal came). */
long tessaro_server_ring_kept_end(tessaro_server_ring_t *ring, tessaro_usec_t spin_usec, int wait_ms, int *error);
/* Whether the listener's wait is in the ring. */
int tessaro_server_ring_listening(const tessaro_server_ring_t *ring);
/* Sends what it holds now, without waiting for readiness (a long round's answers made so far). */
void tessaro_server_ring_send(tessaro_server_ring_t *ring);
/* Once stopping: the listener is not waited on again. */
void tessaro_server_ring_quiet(tessaro_server_ring_t *ring);
/* The listener is not waited on (rest 1) until it is again (rest 0): the process has no descriptor
 * left to take its connections with. */
void tessaro_server_ring_rest(tessaro_server_ring_t *ring, int rest);
/* From now on until tessaro_server_ring_end, the calling thread's sends on sock are held for the next
 * wait, tagged tag. */
void tessaro_server_ring_begin(tessaro_server_ring_t *ring, tessaro_socket_t sock, int tag);
void tessaro_server_ring_end(tessaro_server_ring_t *ring);
/* The bytes it took since tessaro_server_ring_begin. */
tessaro_size_t tessaro_server_ring_taken(const tessaro_server_ring_t *ring);
/* Spills what it holds for sock to the worker now: 0, or the spill's failure. */
int tessaro_server_ring_flush(tessaro_server_ring_t *ring, tessaro_socket_t sock);
/* Sends it made for the ring since the process began, and those of them that went short or were
 * refused and were spilled to the worker. */
long tessaro_server_ring_sends(void);
long tessaro_server_ring_short_sends(void);
/* The ring's calls to the system since the process began. */
long tessaro_server_ring_calls(void);

#ifdef __cplusplus
}
#endif

#endif
