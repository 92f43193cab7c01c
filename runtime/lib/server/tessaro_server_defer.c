// SPDX-License-Identifier: Apache-2.0
/* tessaro: a worker's deferred answers (see tessaro_server_defer.h). Each deferral keeps the
 * descriptors its work waited on after its last move. Under epoll they stand in the worker's own set,
 * under the token of the deferral's connection, and are brought in line with the work's after each
 * move (a descriptor the work closed and opened again under the same number is added anew); a worker
 * that polls puts them in each wait's set itself. A wait that tells of one of them has the deferral's
 * descriptors polled once more without waiting, for the events of each, before its work moves on. */
#include "tessaro_server_defer.h"
#include "tessaro_util.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#if defined(__linux__) && !defined(TESSARO_SERVER_POLL)
#include <errno.h>
#include <sys/epoll.h>
#define DEFER_EPOLL 1
#endif

#define DEFER_FIRST_ROOM 4

struct tessaro_server_deferral {
    const tessaro_server_waits_t *waits;
    void *set;
    tessaro_server_answer_fn answer;
    void *state;
    tessaro_usec_t deadline; /* the request's */
    tessaro_usec_t started;  /* when the request began */
    tessaro_usec_t wake;     /* when the work is to be moved on without events (0: never) */
    int closes;              /* it came while the server stopped */
    int slot;
    int index;               /* in its worker's list; -1 before it is taken */
    int told;                /* a wait told of one of its descriptors */
    int done;                /* its answer is to be made */
    tessaro_pollfd_t *fds;   /* what it waits on now, count of room */
    int count, room;
    tessaro_pollfd_t *was;   /* what it waited on before its last move, was_count of room */
    int was_count;
    tessaro_server_defers_t *defers;
};

struct tessaro_server_defers {
    int epoll;
    tessaro_server_deferral_t **list;
    int count, room;
    int told;                /* a wait told of some deferral's descriptors */
    int fd_count;            /* descriptors all of them wait on */
    tessaro_usec_t next;     /* the soonest wake or deadline among them (0: none) */
};

int tessaro_server_defer(tessaro_server_connection_t *connection, const tessaro_server_waits_t *waits, void *set,
                         tessaro_server_answer_fn answer, void *state)
{
    tessaro_server_deferral_t *deferral;

    if (connection == NULL || !connection->may_defer || connection->deferral != NULL || waits == NULL || answer == NULL)
        return TESSARO_ERROR;
    if ((deferral = (tessaro_server_deferral_t *)calloc(1, sizeof(*deferral))) == NULL)
        return TESSARO_ERROR;
    deferral->waits = waits;
    deferral->set = set;
    deferral->answer = answer;
    deferral->state = state;
    deferral->deadline = connection->deadline;
    deferral->closes = connection->stopping;
    deferral->slot = deferral->index = -1;
    connection->deferral = deferral;
    return 0;
}

tessaro_server_defers_t *tessaro_server_defers_new(int epoll)
{
    tessaro_server_defers_t *defers = (tessaro_server_defers_t *)calloc(1, sizeof(*defers));

    if (defers != NULL)
        defers->epoll = epoll;
    return defers;
}

/* The descriptor's events as epoll names them. */
#ifdef DEFER_EPOLL
static uint32_t defer_epoll_events(short events)
{
    return ((events & POLLIN) ? EPOLLIN : 0u) | ((events & POLLOUT) ? EPOLLOUT : 0u);
}
#endif

/* Whether fd is among fds[0..count). */
static int defer_among(const tessaro_pollfd_t *fds, int count, tessaro_socket_t fd)
{
    int i;

    for (i = 0; i < count; i++)
        if (fds[i].fd == fd)
            return 1;
    return 0;
}

/* The worker's set waits on what the deferral waits on now, and no longer on what it waited on before. */
static void defer_watch(tessaro_server_deferral_t *deferral)
{
#ifdef DEFER_EPOLL
    struct epoll_event event;
    int i;

    if (deferral->defers->epoll < 0)
        return;
    memset(&event, 0, sizeof(event));
    event.data.u64 = (uint64_t)(int64_t)(TESSARO_SERVER_DEFER_TOKEN - deferral->slot);
    for (i = 0; i < deferral->count; i++) {
        event.events = defer_epoll_events(deferral->fds[i].events);
        if (epoll_ctl(deferral->defers->epoll, EPOLL_CTL_MOD, deferral->fds[i].fd, &event) != 0 && errno == ENOENT)
            epoll_ctl(deferral->defers->epoll, EPOLL_CTL_ADD, deferral->fds[i].fd, &event);
    }
    for (i = 0; i < deferral->was_count; i++)
        if (!defer_among(deferral->fds, deferral->count, deferral->was[i].fd))
            epoll_ctl(deferral->defers->epoll, EPOLL_CTL_DEL, deferral->was[i].fd, &event);
#else
    (void)deferral;
    (void)defer_among;
#endif
}

/* Asks the work what it waits on now, with room enough for all of it: 0, or -1 when no memory is left. */
static int defer_refill(tessaro_server_deferral_t *deferral)
{
    tessaro_pollfd_t *swap = deferral->was, *grown;
    int room;

    deferral->defers->fd_count -= deferral->count;
    deferral->was = deferral->fds;
    deferral->was_count = deferral->count;
    deferral->fds = swap;
    room = deferral->room;
    for (;;) {
        deferral->count = deferral->fds != NULL ? deferral->waits->fds(deferral->set, deferral->fds, room) : 0;
        if (deferral->fds != NULL && deferral->count < room)
            break;
        room = room > 0 ? room * 2 : DEFER_FIRST_ROOM;
        if ((grown = (tessaro_pollfd_t *)realloc(deferral->fds, (size_t)room * sizeof(*grown))) == NULL ||
            (swap = (tessaro_pollfd_t *)realloc(deferral->was, (size_t)room * sizeof(*swap))) == NULL) {
            deferral->fds = grown != NULL ? grown : deferral->fds;
            deferral->count = 0;
            /* what it waited on before leaves the worker's set too: the work moves on no more */
            defer_watch(deferral);
            return -1;
        }
        deferral->fds = grown;
        deferral->was = swap;
        deferral->room = room;
    }
    deferral->defers->fd_count += deferral->count;
    defer_watch(deferral);
    return 0;
}

/* The worker's set no longer waits on anything of the deferral's. */
static void defer_unwatch(tessaro_server_deferral_t *deferral)
{
    deferral->defers->fd_count -= deferral->count;
    deferral->was_count = deferral->count;
    deferral->count = 0;
    if (deferral->was != NULL && deferral->fds != NULL)
        memcpy(deferral->was, deferral->fds, (size_t)deferral->was_count * sizeof(*deferral->fds));
    defer_watch(deferral);
    deferral->was_count = 0;
}

int tessaro_server_defers_add(tessaro_server_defers_t *defers, tessaro_server_deferral_t *deferral, int slot,
                              tessaro_usec_t started)
{
    tessaro_server_deferral_t **grown;
    int room = defers->room > 0 ? defers->room * 2 : 16;

    if (defers->count == defers->room) {
        if ((grown = (tessaro_server_deferral_t **)realloc(defers->list, (size_t)room * sizeof(*grown))) == NULL) {
            deferral->answer(deferral->state, NULL);
            free(deferral);
            return TESSARO_ERROR;
        }
        defers->list = grown;
        defers->room = room;
    }
    deferral->defers = defers;
    deferral->slot = slot;
    deferral->started = started;
    deferral->index = defers->count;
    defers->list[defers->count++] = deferral;
    /* its first move comes at once: its work may be done already */
    deferral->told = defers->told = 1;
    defer_refill(deferral);
    return 0;
}

void tessaro_server_deferral_told(tessaro_server_deferral_t *deferral)
{
    if (deferral == NULL || deferral->defers == NULL)
        return;
    deferral->told = deferral->defers->told = 1;
}

tessaro_pollfd_t *tessaro_server_deferral_fds(tessaro_server_deferral_t *deferral, int *count)
{
    *count = deferral->done ? 0 : deferral->count;
    return deferral->fds;
}

int tessaro_server_defers_fd_count(const tessaro_server_defers_t *defers)
{
    return defers != NULL ? defers->fd_count : 0;
}

/* Polls the deferral's descriptors without waiting, for the events of each. */
static void defer_events(tessaro_server_deferral_t *deferral)
{
    int i;

    for (i = 0; i < deferral->count; i++)
        deferral->fds[i].revents = 0;
    if (deferral->count == 0)
        return;
#ifdef _WIN32
    WSAPoll(deferral->fds, (ULONG)deferral->count, 0);
#else
    poll(deferral->fds, (nfds_t)deferral->count, 0);
#endif
}

/* Moves the deferral's work on: once it is done, or the request's time passed, its answer is due. */
static void defer_move(tessaro_server_deferral_t *deferral, tessaro_usec_t now)
{
    int left, wait;

    if (deferral->told)
        defer_events(deferral);
    deferral->told = 0;
    left = deferral->waits->advance(deferral->set, deferral->count > 0 ? deferral->fds : NULL, deferral->count);
    if (left > 0 && now < deferral->deadline && defer_refill(deferral) == 0) {
        wait = deferral->waits->timeout(deferral->set);
        deferral->wake = wait < 0 ? 0 : now + (tessaro_usec_t)wait * 1000;
        return;
    }
    deferral->done = 1;
    defer_unwatch(deferral);
}

/* The soonest time any of them is to be moved on by (0: none). */
static tessaro_usec_t defer_soonest(const tessaro_server_defers_t *defers)
{
    tessaro_usec_t soonest = 0, at;
    int i;

    for (i = 0; i < defers->count; i++) {
        const tessaro_server_deferral_t *deferral = defers->list[i];

        at = deferral->wake > 0 && deferral->wake < deferral->deadline ? deferral->wake : deferral->deadline;
        if (soonest == 0 || at < soonest)
            soonest = at;
    }
    return soonest;
}

int tessaro_server_defers_due(tessaro_server_defers_t *defers, tessaro_usec_t now)
{
    tessaro_server_deferral_t *deferral;
    int i;

    if (defers == NULL || (!defers->told && (defers->next == 0 || now < defers->next)))
        return -1;
    for (i = 0; i < defers->count; i++) {
        deferral = defers->list[i];
        if (!deferral->done && (deferral->told || (deferral->wake > 0 && now >= deferral->wake) || now >= deferral->deadline))
            defer_move(deferral, now);
        if (deferral->done)
            return deferral->slot;
    }
    defers->told = 0;
    defers->next = defer_soonest(defers);
    return -1;
}

tessaro_usec_t tessaro_server_defers_next(const tessaro_server_defers_t *defers)
{
    if (defers == NULL || defers->count == 0)
        return 0;
    /* one told or due waits for no time */
    return defers->told ? 1 : defers->next;
}

int tessaro_server_deferral_closes(const tessaro_server_deferral_t *deferral)
{
    return deferral->closes;
}

int tessaro_server_deferral_answer(tessaro_server_deferral_t *deferral, tessaro_server_connection_t *connection,
                                   tessaro_usec_t *started)
{
    tessaro_server_defers_t *defers = deferral->defers;
    int keep;

    if (defers != NULL && deferral->index >= 0) {
        defer_unwatch(deferral);
        defers->list[deferral->index] = defers->list[--defers->count];
        defers->list[deferral->index]->index = deferral->index;
        defers->next = defer_soonest(defers);
    }
    *started = deferral->started;
    if (connection != NULL)
        connection->deadline = deferral->deadline;
    keep = deferral->answer(deferral->state, connection);
    free(deferral->fds);
    free(deferral->was);
    free(deferral);
    return keep;
}

void tessaro_server_defers_free(tessaro_server_defers_t *defers)
{
    tessaro_usec_t started;

    if (defers == NULL)
        return;
    while (defers->count > 0)
        tessaro_server_deferral_answer(defers->list[0], NULL, &started);
    free(defers->list);
    free(defers);
}
