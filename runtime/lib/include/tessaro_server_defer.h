// SPDX-License-Identifier: Apache-2.0
/* tessaro: deferred answers. A handler whose answer waits on work that has descriptors to wait on
 * (calls to other services in flight) defers it rather than wait: its worker goes on serving other
 * connections, waits on the work's descriptors beside its own, moves the work on as they become
 * ready, and has the answer made and sent on the same connection once the work is done or the
 * request's time has passed. Requests that came behind it on the connection wait for it: answers go
 * in the order their requests came. */
#ifndef TESSARO_SERVER_DEFER_H
#define TESSARO_SERVER_DEFER_H

#include "tessaro_server.h"

#ifdef _WIN32
#include <winsock2.h>
typedef WSAPOLLFD tessaro_pollfd_t;
#else
#include <poll.h>
typedef struct pollfd tessaro_pollfd_t;
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What deferred work waits on, as a set of calls in flight names it. */
typedef struct tessaro_server_waits {
    /* the descriptors it waits on now, each with its events, into fds (room of them): how many (room
     * all taken: it is asked again with more) */
    int (*fds)(void *set, tessaro_pollfd_t *fds, int room);
    /* milliseconds until it is to be moved on without events (-1: never) */
    int (*timeout)(void *set);
    /* moves it on: fds as fds filled them, their revents set (NULL, 0: only its time came). How much
     * of it is still under way (0: done) */
    int (*advance)(void *set, const tessaro_pollfd_t *fds, int count);
    /* cancels what is under way, and frees the set: the server calls neither; they are for the
     * deferred answer's own code */
    void (*cancel)(void *set);
    void (*release)(void *set);
} tessaro_server_waits_t;

/* Makes the deferred answer once the work is done, or the request's time (connection->deadline) passed
 * with some of it under way still, and sends it on connection as a handler's serve does: 1 to keep the
 * connection. connection NULL: no answer can go any more (its client reset the connection, or the
 * server stopped past stop_seconds): it only frees what it holds. Called once, on the worker's thread. */
typedef int (*tessaro_server_answer_fn)(void *state, tessaro_server_connection_t *connection);

/* Called by a handler's serve: the answer to the request it serves waits on set (waits its functions)
 * and is made by answer(state, ...) later; serve then returns 1 without answering. 0, or TESSARO_ERROR
 * (nothing taken: the handler answers as it would) when no memory is left or a server's worker is not
 * serving the connection. */
int tessaro_server_defer(tessaro_server_connection_t *connection, const tessaro_server_waits_t *waits, void *set,
                         tessaro_server_answer_fn answer, void *state);

/* ---- the server's own: a worker's deferred answers ---- */

typedef struct tessaro_server_deferral tessaro_server_deferral_t;
typedef struct tessaro_server_defers tessaro_server_defers_t;

/* A worker's waits report a deferral's descriptors with this token less its connection's slot. */
#define TESSARO_SERVER_DEFER_TOKEN (-16)

/* The deferred answers of a worker that waits on the epoll set epoll (-1: it polls their descriptors
 * itself, tessaro_server_deferral_fds), or NULL when no memory is left. */
tessaro_server_defers_t *tessaro_server_defers_new(int epoll);
/* Frees them, those still held without an answer. */
void tessaro_server_defers_free(tessaro_server_defers_t *defers);
/* Takes the deferral a handler made for the connection of slot, begun at started: 0, or TESSARO_ERROR
 * (it was answered as gone) when it cannot be waited on. */
int tessaro_server_defers_add(tessaro_server_defers_t *defers, tessaro_server_deferral_t *deferral, int slot,
                              tessaro_usec_t started);
/* A wait told of one of its descriptors. */
void tessaro_server_deferral_told(tessaro_server_deferral_t *deferral);
/* Its descriptors now (count of them), for a worker that polls. */
tessaro_pollfd_t *tessaro_server_deferral_fds(tessaro_server_deferral_t *deferral, int *count);
/* How many descriptors all of them wait on. */
int tessaro_server_defers_fd_count(const tessaro_server_defers_t *defers);
/* Moves on those a wait told of and those whose time came: the slot of one whose answer is to be
 * made, or -1 when none is (called again until -1). */
int tessaro_server_defers_due(tessaro_server_defers_t *defers, tessaro_usec_t now);
/* The clock reading by which they are to be moved on again (0: none is). */
tessaro_usec_t tessaro_server_defers_next(const tessaro_server_defers_t *defers);
/* Makes the answer (connection, its deadline set here) and frees the deferral: what answer returned.
 * connection NULL: none can go. *started: when its request began. */
int tessaro_server_deferral_answer(tessaro_server_deferral_t *deferral, tessaro_server_connection_t *connection,
                                   tessaro_usec_t *started);
/* Whether it answers a request that came while the server stopped (its answer closes the connection). */
int tessaro_server_deferral_closes(const tessaro_server_deferral_t *deferral);

#ifdef __cplusplus
}
#endif

#endif
