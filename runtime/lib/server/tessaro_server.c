// SPDX-License-Identifier: Apache-2.0
/* tessaro: the server. One listening socket, shared by the workers; each
 * worker waits for readiness on its own connections, the listener and a
 * wake-up channel (epoll on Linux, where only one idle worker wakes for a
 * new connection; poll, WSAPoll on Windows, elsewhere), accepts what comes,
 * and serves one request of each connection that has one before it waits
 * again, so that no client waits behind another's whole stream of requests
 * and a connection waiting for its next request holds no worker. Nothing
 * is locked on the way of a request: the only state the workers share is
 * the count of connections (atomic) and the stop flag. */
#if !defined(_WIN32) && !defined(_GNU_SOURCE)
/* sched_getaffinity and CPU_COUNT, which C99 with extensions does not declare without it */
#define _GNU_SOURCE
#endif
#include "tessaro_server.h"
#include "tessaro_server_defer.h"
#include "tessaro_server_ring.h"
#include "tessaro_socket_sink.h"
#include "tessaro_tls.h"
#include "tessaro_util.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <process.h>
#include <windows.h>
typedef WSAPOLLFD server_pollfd_t;
typedef HANDLE server_thread_t;
#define server_poll WSAPoll
#else
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
typedef struct pollfd server_pollfd_t;
typedef pthread_t server_thread_t;
#define server_poll poll
#endif

#if defined(__linux__) && !defined(TESSARO_SERVER_POLL)
#include <sys/epoll.h>
#include <sys/eventfd.h>
#define SERVER_EPOLL 1
#endif

#define SERVER_DEFAULT_CONNECTIONS 1024
#define SERVER_DEFAULT_IDLE 30
#define SERVER_DEFAULT_REQUEST 30
#define SERVER_DEFAULT_STOP 10
#define SERVER_DEFAULT_BACKLOG 511
#define SERVER_DEFAULT_SEND 30
#define SERVER_DEFAULT_HELD ((tessaro_size_t)256 * 1024 * 1024)
/* Descriptors kept out of the default connection cap: the workers' own, and the process's other files. */
#define SERVER_SPARE_DESCRIPTORS 32
/* A refused request: what its client still sends is read away before the close, this long and this
 * much at most, so that its answer is not lost to the reset a close with unread bytes makes. */
#define SERVER_DRAIN_USEC TESSARO_USEC_PER_SEC
#define SERVER_DRAIN_BYTES (1024 * 1024)
/* Out of descriptors and without a spare one: the listener rests this long. */
#define SERVER_ACCEPT_REST_USEC (100 * 1000)
/* Connections of those a worker accepts in one round that it serves at once: a flood of new
 * connections cannot starve the requests of the kept ones; the rest are served at their readiness,
 * in turn with the kept ones. */
#define SERVER_ACCEPTS_PER_ROUND 4
/* A round that has run this long takes the connections the listener has between its requests: one
 * that came meanwhile waits for the request being served, not for every other one the round holds
 * (a round of large answers to clients that do not read them is long). */
#define SERVER_ROUND_SLICE_USEC 2000
/* The next request of a kept connection whose client calls again at once is waited for in a receive of
 * its own this long at most (see server_kept_wait): a client's pause, or a busy machine's, past it costs
 * that receive in vain, and the connection is waited on in the worker's set again. */
#define SERVER_KEPT_WAIT_USEC (50 * 1000)
/* And its end looked for without sleeping this long first (see server_kept_wait): about a client's
 * turn between an answer and its next call on a machine with processors to spare. */
#define SERVER_KEPT_SPIN_USEC 100
/* A round of this many requests at most sends each answer as soon as it is made (see server_answers_go). */
#define SERVER_ROUND_AT_ONCE 4
/* Requests a TLS connection serves in a row while its session holds the next one already. */
#define SERVER_PENDING_IN_A_ROW 16
/* Readiness reports one wait takes at most (epoll): the rest come at the next. */
#define SERVER_EVENTS 256
/* A server that reads requests itself takes what has come on a connection holding nothing into its
 * worker's input, this long, in one receive; a connection keeps bytes of its own only while its
 * request is not whole (or a next one came behind it). */
#define SERVER_INPUT 65536
#define SERVER_FIRST_ROOM 4096
/* An out growing by this much has its pages made present at once (see server_prefault). */
#define SERVER_PREFAULT_BYTES (256 * 1024)

/* What a readiness report names besides a connection's slot. */
#define SERVER_TOKEN_WAKE (-1)
#define SERVER_TOKEN_LISTENER (-2)
#define SERVER_TOKEN_INBOX (-4)
/* A slot's next_free while a connection holds it. */
#define SERVER_SLOT_USED (-3)

/* Bytes a connection sends as they were given: bytes[at..len), released by release(owner) once gone
 * (release NULL: they outlive the connection). */
typedef struct server_piece {
    const char *bytes;
    tessaro_size_t at, len;
    void (*release)(void *owner);
    void *owner;
} server_piece_t;

/* A connection handed to another worker, with the requests served on it so far and its TLS session
 * (NULL: none, or its handshake is to come). */
typedef struct server_handed {
    tessaro_socket_t socket;
    int served;
    struct tessaro_tls *tls;
} server_handed_t;

/* A kept connection, in a slot of its worker that stays its own while it lives. */
typedef struct server_link {
    tessaro_socket_t socket;
    struct tessaro_tls *tls; /* once its handshake is done */
    tessaro_usec_t idle_since;
    int served;
    int next_free; /* a free slot: the next free one (-1: none); SERVER_SLOT_USED while held */
    /* a server that reads requests itself: what has come of the next request (and any behind it) */
    char *bytes;
    tessaro_size_t have;
    tessaro_size_t room;
    tessaro_usec_t first_byte; /* when the first of them came */
    tessaro_server_frame_t frame;
    int queued; /* it holds a whole request, or its TLS session bytes, that no readiness will tell of */
    int unread; /* bytes may wait in its socket that no readiness will tell of (edge-triggered waits) */
    int closing; /* a wait told of its peer's close */
    int reset;   /* and of an error on it (its peer's reset) */
    /* what its answers still have to send, waiting for room in its socket (a worker does not wait):
     * out[out_at..out_len) */
    char *out;
    tessaro_size_t out_at, out_len, out_room;
    /* and behind them, pieces a handler gave as they are (a large document), not copied:
     * pieces[pieces_first..+pieces_count) */
    struct server_piece *pieces;
    int pieces_first, pieces_count, pieces_room;
    int broken;      /* a send failed: it is closed, not wound down */
    int ending;      /* it is let go: once its answer went, it closes (or drains, linger) */
    int linger;      /* its last request was refused unread: what still comes is read away before the close */
    int draining;    /* its sending side is shut, and what comes is read away */
    tessaro_size_t drained;
    int handshaking; /* its TLS session's handshake goes on */
    int over_held;   /* its request was refused: the connections hold as many bytes as they may */
    tessaro_usec_t deadline; /* of its handshake, its answer's send or its drain (0: none) */
    int watched;     /* what its readiness is waited for: SERVER_WATCH_... */
    /* its answer deferred (tessaro_server_defer.h), or NULL: meanwhile none of its requests is served */
    struct tessaro_server_deferral *deferred;
    /* its last request came within a slice of the answer before it (see server_kept_wait) */
    int quick;
} server_link_t;

/* What a connection's readiness is waited for. */
#define SERVER_WATCH_READ 0
#define SERVER_WATCH_WRITE 1
#define SERVER_WATCH_DRAIN 2
#define SERVER_WATCH_DEFERRED 3 /* its close alone */

/* The sends of the handler serving a connection, which go to that connection's out (see
 * server_link_t) rather than wait for room in a worker. */
typedef struct server_sink {
    tessaro_socket_sink_t sink; /* first: the callbacks find the rest from it */
    struct server_worker *worker;
    int slot;
} server_sink_t;

typedef struct server_worker {
    struct tessaro_server *server;
    server_thread_t thread;
    int started;
    server_link_t *links; /* room slots */
    int room;
    int count;            /* slots held */
    int free_slot;        /* the first free slot, -1 when none */
    int *ready;           /* the slots the last wait found readable (room of them) */
    int ready_count;
    int queued;           /* slots queued (server_link_t.queued) */
    char *input;          /* SERVER_INPUT bytes, when the server reads requests itself */
    tessaro_usec_t next_sweep; /* no connection passes its idle bound before this */
    int load; /* connections held and handed to it, changed atomically: the least loaded takes the next */
    /* when its round began serving, 0 while it waits with nothing to serve (atomic): only a worker that
     * waits is handed a connection, new or one a long round elsewhere has not served yet */
    tessaro_usec_t serving_since;
    int listening; /* its wait in the ring holds the listener's (atomic) */
#ifdef SERVER_EPOLL
    int epoll;
    struct epoll_event events[SERVER_EVENTS];
    /* connections another worker accepted for this one, and the event that tells of them */
    pthread_mutex_t inbox_lock;
    int inbox_ready;
    struct server_handed *inbox;
    int inbox_count;
    int inbox_room;
    int inbox_closed; /* the worker has ended: nothing more is handed to it */
    int inbox_wake;
    /* the waits and the answers of plain connections, where the system has a ring (else NULL) */
    tessaro_server_ring_t *ring;
#else
    /* each wait's set: the wake-up channel, the held slots and their deferred answers' descriptors, the
     * listener; slots[i] is fds[i]'s (fds_room of each) */
    server_pollfd_t *fds;
    int *slots;
    int fds_room;
#endif
    void *scratch;
    int cut; /* connections closed at the stop's bound with a request unanswered */
    server_sink_t sink;
    int closing_all; /* the worker ends: connections close at once */
    tessaro_size_t given; /* bytes the handler being served sent */
    /* the time the listener rests until when the process has no descriptor left, nor the spare one */
    tessaro_usec_t rest_until;
    int resting;
    tessaro_usec_t stop_by; /* once the server stops, no request begins after this (0: not stopping) */
    tessaro_usec_t held_since; /* when the last round began, once it held the worker long (0: it did not) */
    int answers_ahead; /* the answers held go with the next receive (see server_answers_go) */
    int last_slot; /* the connection served last */
    /* what a receive that waited took for the connection of taken_slot (-1: none): its result and the
     * bytes it put in the worker's input */
    int taken_slot;
    int taken_result;
    tessaro_size_t taken_len;
    tessaro_server_defers_t *defers; /* its deferred answers, once it has had one (else NULL) */
} server_worker_t;

struct tessaro_server {
    tessaro_server_config_t config;
    tessaro_server_handler_t handler;
    tessaro_server_frame_fn frame; /* NULL: the handler reads each request from the connection itself */
    tessaro_socket_t listener;
    tessaro_port_t port;
    /* the wake-up channel: readable once the server stops, for every worker at once */
#ifdef _WIN32
    tessaro_socket_t wake_read;
    tessaro_socket_t wake_write;
#else
    int wake_read;
    int wake_write;
#endif
    struct tessaro_tls_server *tls; /* the certificate and key connections are served with, or NULL */
    /* a descriptor kept free to answer 503 with when the process has none left (INVALID_SOCKET while none
     * could be made), and the lock of the accepts: the workers' side by side, a shed's alone, so that no
     * other worker's accept takes the descriptor the spare frees for it */
    tessaro_socket_t spare;
#ifdef _WIN32
    SRWLOCK accepts;
#else
    pthread_rwlock_t accepts;
#endif
    tessaro_server_documents_t *documents; /* what GET and HEAD are answered from, or NULL */
    volatile int stopping;
    int connections; /* kept by all workers, changed atomically */
    tessaro_size_t held, held_most; /* bytes of requests coming the connections hold, and their most; atomic */
    server_worker_t *workers;
    int worker_count;
    int waited;
    int winsock; /* WSAStartup was called */
    int kept_waits; /* a receive that waits on its connections ends in time (see server_kept_wait) */
    /* what it did (tessaro_server_counters_t), and the bytes of answers waiting for room; atomic */
    long requests, faults, refused_requests, refused_too_long, refused_late, refused_held;
    long refused_connections, refused_descriptors, failed_handshakes, cut_sends;
    tessaro_size_t out_held;
};

/* ---- the platform: processors, threads, the wake-up channel, signals ---- */

static int server_processors(void)
{
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return (int)info.dwNumberOfProcessors;
#else
    long count = sysconf(_SC_NPROCESSORS_ONLN);
#ifdef CPU_COUNT
    /* a process kept to some of the processors (taskset) runs a worker on each of those */
    cpu_set_t allowed;

    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        count = CPU_COUNT(&allowed);
#endif
    return count > 0 ? (int)count : 1;
#endif
}

#ifdef _WIN32
static unsigned int __stdcall server_worker_main(void *param);
#else
static void *server_worker_main(void *param);
#endif

static int server_thread_start(server_worker_t *worker)
{
#ifdef _WIN32
    uintptr_t thread = _beginthreadex(NULL, 0, server_worker_main, worker, 0, NULL);
    worker->thread = (HANDLE)thread;
    return thread != 0 ? 0 : TESSARO_ERROR;
#else
    return pthread_create(&worker->thread, NULL, server_worker_main, worker) == 0 ? 0 : TESSARO_ERROR;
#endif
}

static void server_thread_join(server_worker_t *worker)
{
#ifdef _WIN32
    WaitForSingleObject(worker->thread, INFINITE);
    CloseHandle(worker->thread);
#else
    pthread_join(worker->thread, NULL);
#endif
}

/* The channel is never read: once a byte is in it, it stays readable for every worker. */
static int server_wake_open(struct tessaro_server *server)
{
#ifdef _WIN32
    /* WSAPoll waits on sockets only: a datagram to a loopback socket of our own */
    struct sockaddr_in address;
    int size = sizeof(address);

    server->wake_read = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    server->wake_write = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (server->wake_read == INVALID_SOCKET || server->wake_write == INVALID_SOCKET)
        return TESSARO_ERROR;
    memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(server->wake_read, (struct sockaddr *)&address, sizeof(address)) != 0 ||
        getsockname(server->wake_read, (struct sockaddr *)&address, &size) != 0 ||
        connect(server->wake_write, (struct sockaddr *)&address, sizeof(address)) != 0)
        return TESSARO_ERROR;
    return 0;
#else
    int ends[2];

    if (pipe(ends) != 0)
        return TESSARO_ERROR;
    server->wake_read = ends[0];
    server->wake_write = ends[1];
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL, 0) | O_NONBLOCK);
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    return 0;
#endif
}

static void server_wake_close(struct tessaro_server *server)
{
#ifdef _WIN32
    if (server->wake_read != INVALID_SOCKET)
        closesocket(server->wake_read);
    if (server->wake_write != INVALID_SOCKET)
        closesocket(server->wake_write);
#else
    if (server->wake_read >= 0)
        close(server->wake_read);
    if (server->wake_write >= 0)
        close(server->wake_write);
#endif
}

static void server_wake(struct tessaro_server *server)
{
#ifdef _WIN32
    send(server->wake_write, "s", 1, 0);
#else
    ssize_t written = write(server->wake_write, "s", 1);
    (void)written; /* a full pipe is readable already */
#endif
}

/* The server the signals stop. */
static struct tessaro_server *volatile server_signalled;

#ifdef _WIN32
static BOOL WINAPI server_on_console(DWORD event)
{
    struct tessaro_server *server = server_signalled;

    if (server == NULL || (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT))
        return FALSE;
    tessaro_server_stop(server);
    return TRUE;
}
#else
static void server_on_signal(int number)
{
    int saved = errno;
    struct tessaro_server *server = server_signalled;

    (void)number;
    if (server != NULL)
        tessaro_server_stop(server);
    errno = saved;
}
#endif

int tessaro_server_stop_on_signals(tessaro_server_t *server)
{
    server_signalled = server;
#ifdef _WIN32
    return SetConsoleCtrlHandler(server_on_console, TRUE) ? 0 : TESSARO_ERROR;
#else
    struct sigaction action;

    memset(&action, 0, sizeof(action));
    action.sa_handler = server_on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &action, NULL) == 0 && sigaction(SIGTERM, &action, NULL) == 0 ? 0 : TESSARO_ERROR;
#endif
}

/* ---- listening ---- */

static void server_socket_options(tessaro_socket_t sock, int family, int reuse_port)
{
    int on = 1, off = 0;

#ifdef _WIN32
    /* Windows' SO_REUSEADDR would let another process take the port over: its own exclusive use instead */
    (void)reuse_port;
    setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, (const char *)&on, sizeof(on));
#else
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, (const char *)&on, sizeof(on));
#ifdef SO_REUSEPORT
    if (reuse_port)
        setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, (const char *)&on, sizeof(on));
#else
    (void)reuse_port;
#endif
#endif
    /* every address: IPv4 comes to the IPv6 socket too */
    if (family == AF_INET6)
        setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, (const char *)&off, sizeof(off));
}

static int server_listen(struct tessaro_server *server)
{
    struct addrinfo hints, *found = NULL, *at;
    char port[16];
    const char *address = server->config.address != NULL && server->config.address[0] != '\0' ? server->config.address : NULL;
    struct sockaddr_storage bound;
    socklen_t size = sizeof(bound);
    int result;
    tessaro_socket_t sock;

    memset(&hints, 0, sizeof(hints));
    /* every address: IPv6's, which takes IPv4 too, before IPv4's alone */
    hints.ai_family = address != NULL ? AF_UNSPEC : AF_INET6;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    snprintf(port, sizeof(port), "%u", (unsigned int)server->config.port);
    result = getaddrinfo(address, port, &hints, &found);
    if (result != 0 && address == NULL) {
        hints.ai_family = AF_INET;
        result = getaddrinfo(NULL, port, &hints, &found);
    }
    if (result != 0)
        return address != NULL ? TESSARO_HOST_NOT_FOUND : TESSARO_ERROR;
    for (at = found; at != NULL; at = at->ai_next) {
        sock = socket(at->ai_family, at->ai_socktype, at->ai_protocol);
        if (sock == INVALID_SOCKET)
            continue;
        server_socket_options(sock, at->ai_family, server->config.reuse_port);
        if (bind(sock, at->ai_addr, (socklen_t)at->ai_addrlen) == 0 && listen(sock, server->config.backlog) == 0 &&
            tessaro_socket_set_block(sock, 0) == 0 && getsockname(sock, (struct sockaddr *)&bound, &size) == 0) {
            server->listener = sock;
            server->port = ntohs(bound.ss_family == AF_INET6 ? ((struct sockaddr_in6 *)&bound)->sin6_port
                                                             : ((struct sockaddr_in *)&bound)->sin_port);
            break;
        }
        tessaro_socket_close(sock);
    }
    freeaddrinfo(found);
    /* no IPv6 on this machine: every IPv4 address */
    if (server->listener == INVALID_SOCKET && address == NULL && hints.ai_family == AF_INET6) {
        server->config.address = "0.0.0.0";
        result = server_listen(server);
        server->config.address = NULL;
        return result;
    }
    return server->listener != INVALID_SOCKET ? 0 : TESSARO_ERROR;
}

/* ---- the workers: their slots ---- */

/* A bare HTTP answer's text in answer: its length, or -1 when it does not fit. */
static int server_status_text(char *answer, size_t size, int status, const char *reason, const char *text)
{
    int length = snprintf(answer, size,
                          "HTTP/1.1 %d %s\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: %u\r\n"
                          "Connection: close\r\n\r\n%s",
                          status, reason, (unsigned int)strlen(text), text);

    return length < 0 || length >= (int)size ? -1 : length;
}

int tessaro_server_send_status(tessaro_socket_t sock, int status, const char *reason, const char *text,
                               tessaro_usec_t timeout)
{
    char answer[512];
    tessaro_size_t sent;
    int length = server_status_text(answer, sizeof(answer), status, reason, text);

    if (length < 0)
        return TESSARO_ERROR;
    return tessaro_socket_send_all(sock, answer, (tessaro_size_t)length, &sent, timeout);
}

/* Room for one more connection: the slots double, the new ones free. */
static int server_grow(server_worker_t *worker)
{
    int room = worker->room > 0 ? worker->room * 2 : 16;
    server_link_t *links;
    int *ready, i;

    if (worker->free_slot >= 0)
        return 0;
    links = (server_link_t *)realloc(worker->links, (size_t)room * sizeof(*links));
    if (links == NULL)
        return TESSARO_ERROR;
    worker->links = links;
    ready = (int *)realloc(worker->ready, (size_t)room * sizeof(*ready));
    if (ready == NULL)
        return TESSARO_ERROR;
    worker->ready = ready;
#ifndef SERVER_EPOLL
    {
        /* the wake-up channel and the listener beside the slots */
        server_pollfd_t *fds = (server_pollfd_t *)realloc(worker->fds, (size_t)(room + 2) * sizeof(*fds));
        int *slots;

        if (fds == NULL)
            return TESSARO_ERROR;
        worker->fds = fds;
        if ((slots = (int *)realloc(worker->slots, (size_t)(room + 2) * sizeof(*slots))) == NULL)
            return TESSARO_ERROR;
        worker->slots = slots;
        worker->fds_room = room + 2;
    }
#endif
    for (i = worker->room; i < room; i++)
        links[i].next_free = i + 1 < room ? i + 1 : -1;
    worker->free_slot = worker->room;
    worker->room = room;
    return 0;
}

static void server_queue(server_worker_t *worker, server_link_t *link);
static void server_ready_mode(server_worker_t *worker, int slot);

/* ---- the workers: answers that wait for room in their socket ---- */

/* The workers' waits and sends, counted for the tests that check what a kept request costs. */
static long server_calls;

long tessaro_server_system_calls(void)
{
    return __atomic_load_n(&server_calls, __ATOMIC_RELAXED) + tessaro_server_ring_calls();
}

/* Sends bytes on the socket as far as it takes them now, the thread's sink aside: how many went, or -1
 * when the connection broke. */
static long server_send_now(tessaro_socket_t sock, const char *bytes, tessaro_size_t len)
{
    tessaro_size_t sent = 0;

    while (sent < len) {
#ifdef _WIN32
        int piece = len - sent > 0x40000000u ? 0x40000000 : (int)(len - sent);
        int done;

        __atomic_add_fetch(&server_calls, 1, __ATOMIC_RELAXED);
        done = send(sock, bytes + sent, piece, 0);

        if (done < 0)
            return WSAGetLastError() == WSAEWOULDBLOCK ? (long)sent : -1;
#else
        ssize_t done;

        __atomic_add_fetch(&server_calls, 1, __ATOMIC_RELAXED);
        done = send(sock, bytes + sent, len - sent, MSG_NOSIGNAL | MSG_DONTWAIT);

        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK ? (long)sent : -1;
#endif
        sent += (tessaro_size_t)done;
    }
    return (long)sent;
}

/* The connection's handshake, answer's send or drain ends by deadline: the sweep comes by then. */
static void server_bound(server_worker_t *worker, server_link_t *link, tessaro_usec_t deadline)
{
    link->deadline = deadline;
    if (deadline < worker->next_sweep)
        worker->next_sweep = deadline;
}

/* Whether the connection has bytes of an answer its socket did not take yet. */
static int server_sending(const server_link_t *link)
{
    return link->out_at < link->out_len || link->pieces_count > 0;
}

/* Lets the connection's first piece go (sent, or the connection closed). */
static void server_piece_pop(struct tessaro_server *server, server_link_t *link)
{
    server_piece_t *piece = &link->pieces[link->pieces_first];

    /* (bytes that outlive the connection are none of its own) */
    if (piece->release != NULL) {
        __atomic_sub_fetch(&server->out_held, piece->len, __ATOMIC_RELAXED);
        piece->release(piece->owner);
    }
    link->pieces_first++;
    if (--link->pieces_count == 0)
        link->pieces_first = 0;
}

/* Lets every piece of the connection go, and their room. */
static void server_pieces_free(struct tessaro_server *server, server_link_t *link)
{
    while (link->pieces_count > 0)
        server_piece_pop(server, link);
    free(link->pieces);
    link->pieces = NULL;
    link->pieces_room = 0;
}

/* Puts bytes behind the connection's pieces: 0, or -1 (released) without memory. */
static int server_piece_push(struct tessaro_server *server, server_link_t *link, const char *bytes, tessaro_size_t len,
                             void (*release)(void *owner), void *owner)
{
    server_piece_t *pieces;
    int room = link->pieces_room > 0 ? link->pieces_room * 2 : 8;

    if (link->pieces_first > 0) {
        memmove(link->pieces, link->pieces + link->pieces_first, (size_t)link->pieces_count * sizeof(*pieces));
        link->pieces_first = 0;
    }
    if (link->pieces_count == link->pieces_room) {
        if ((pieces = (server_piece_t *)realloc(link->pieces, (size_t)room * sizeof(*pieces))) == NULL) {
            if (release != NULL)
                release(owner);
            return -1;
        }
        link->pieces = pieces;
        link->pieces_room = room;
    }
    pieces = &link->pieces[link->pieces_count++];
    pieces->bytes = bytes;
    pieces->at = 0;
    pieces->len = len;
    pieces->release = release;
    pieces->owner = owner;
    if (release != NULL)
        __atomic_add_fetch(&server->out_held, len, __ATOMIC_RELAXED);
    return 0;
}

/* Pages of a large out made present in one call before its bytes are copied in, rather than one
 * fault a page as the copy touches them: most of the cost of holding a large answer for a client that
 * does not read it. */
static void server_prefault(char *at, size_t len)
{
#if defined(MADV_POPULATE_WRITE)
    const uintptr_t page = 4096;
    uintptr_t from = ((uintptr_t)at + page - 1) & ~(page - 1), to = ((uintptr_t)at + len) & ~(page - 1);

    if (len >= SERVER_PREFAULT_BYTES && to > from)
        madvise((void *)from, to - from, MADV_POPULATE_WRITE);
#else
    (void)at;
    (void)len;
#endif
}

/* Room for len more bytes behind what the connection's out holds: 0, or -1 without memory. */
static int server_out_room(struct tessaro_server *server, server_link_t *link, tessaro_size_t len)
{
    tessaro_size_t room = link->out_room > 0 ? link->out_room : 4096;
    char *out;

    if (link->out_at > 0) {
        memmove(link->out, link->out + link->out_at, link->out_len - link->out_at);
        link->out_len -= link->out_at;
        link->out_at = 0;
    }
    if (link->out_len + len <= link->out_room)
        return 0;
    while (room < link->out_len + len)
        room *= 2;
    if ((out = (char *)realloc(link->out, room)) == NULL)
        return -1;
    server_prefault(out + link->out_len, room - link->out_len);
    __atomic_add_fetch(&server->out_held, room - link->out_room, __ATOMIC_RELAXED);
    link->out = out;
    link->out_room = room;
    return 0;
}

/* Sends bytes[*at..len) as far as the connection's socket takes them: 0, or -1 once it broke. */
static int server_out_piece(server_link_t *link, const char *bytes, tessaro_size_t *at, tessaro_size_t len)
{
    long done;

    if (*at >= len)
        return 0;
    if ((done = server_send_now(link->socket, bytes + *at, len - *at)) < 0) {
        link->broken = 1;
        return -1;
    }
    *at += (tessaro_size_t)done;
    return 0;
}

/* Sends what the connection's out holds, and its pieces behind it, as far as its socket takes them:
 * 0, or -1 once it broke. */
static int server_out_send(struct tessaro_server *server, server_link_t *link)
{
    server_piece_t *piece;

    if (link->broken)
        return -1;
    if (server_out_piece(link, link->out, &link->out_at, link->out_len) != 0)
        return -1;
    if (link->out_at < link->out_len)
        return 0;
    link->out_at = link->out_len = 0;
    while (link->pieces_count > 0) {
        piece = &link->pieces[link->pieces_first];
        if (server_out_piece(link, piece->bytes, &piece->at, piece->len) != 0)
            return -1;
        if (piece->at < piece->len)
            return 0;
        server_piece_pop(server, link);
    }
    return 0;
}

/* Bytes given behind pieces go behind them, copied into a piece of their own: 0, or -1 without
 * memory. */
static int server_piece_copy(struct tessaro_server *server, server_link_t *link, const char *bytes, tessaro_size_t len)
{
    char *copy = (char *)malloc(len > 0 ? len : 1);

    if (copy == NULL)
        return -1;
    memcpy(copy, bytes, len);
    return server_piece_push(server, link, copy, len, free, copy);
}

/* The connection of slot began to hold bytes its socket did not take: they wait for room, by the
 * send's bound. */
static void server_out_waits(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];

    if (!link->handshaking)
        server_bound(worker, link, tessaro_clock_usec() + (tessaro_usec_t)worker->server->config.send_seconds * TESSARO_USEC_PER_SEC);
    server_ready_mode(worker, slot);
}

/* Gives the connection of slot len bytes to send: they go as far as its socket takes them now, and
 * the rest waits in its out (behind what that holds) for room, its worker free meanwhile, until the
 * send's bound. 0, or -1 when the connection broke or no memory is left. */
static int server_out_give(server_worker_t *worker, int slot, const char *bytes, tessaro_size_t len)
{
    server_link_t *link = &worker->links[slot];
    int was_sending = server_sending(link);
    long done = 0;

    if (link->broken)
        return -1;
    if (!was_sending && (done = server_send_now(link->socket, bytes, len)) < 0) {
        link->broken = 1;
        return -1;
    }
    if ((tessaro_size_t)done == len)
        return 0;
    if (link->pieces_count > 0) {
        if (server_piece_copy(worker->server, link, bytes, len) == 0)
            return 0;
        link->broken = 1;
        return -1;
    }
    if (server_out_room(worker->server, link, len - (tessaro_size_t)done) != 0) {
        link->broken = 1;
        return -1;
    }
    memcpy(link->out + link->out_len, bytes + done, len - (tessaro_size_t)done);
    link->out_len += len - (tessaro_size_t)done;
    if (!was_sending)
        server_out_waits(worker, slot);
    return 0;
}

/* Gives the connection of slot bytes[0..len) to send as they are, not copied (see the sink's adopt),
 * behind what it holds: what its socket does not take now waits for room, its worker free meanwhile,
 * and release(owner) is called once they went or the connection closed. 0, or -1 when the connection
 * broke (released). */
static int server_out_adopt(server_worker_t *worker, int slot, const char *bytes, tessaro_size_t len, void (*release)(void *owner),
                            void *owner)
{
    server_link_t *link = &worker->links[slot];
    int was_sending = server_sending(link);

    if (link->broken) {
        if (release != NULL)
            release(owner);
        return -1;
    }
    if (server_piece_push(worker->server, link, bytes, len, release, owner) != 0) {
        link->broken = 1;
        return -1;
    }
    if (was_sending)
        return 0;
    if (server_out_send(worker->server, link) != 0)
        return -1;
    if (server_sending(link))
        server_out_waits(worker, slot);
    return 0;
}

static int server_sink_take(tessaro_socket_sink_t *sink, const void *buf, tessaro_size_t len, tessaro_usec_t timeout)
{
    server_sink_t *own = (server_sink_t *)sink;

    (void)timeout;
    own->worker->given += len;
    return server_out_give(own->worker, own->slot, (const char *)buf, len);
}

/* Before the handler reads: what waits goes as far as the socket takes it, without waiting. */
static int server_sink_flush(tessaro_socket_sink_t *sink)
{
    server_sink_t *own = (server_sink_t *)sink;

    return server_out_send(own->worker->server, &own->worker->links[own->slot]) == 0 ? 0 : TESSARO_ERROR;
}

static int server_sink_adopt(tessaro_socket_sink_t *sink, const char *bytes, tessaro_size_t len, void (*release)(void *owner), void *owner)
{
    server_sink_t *own = (server_sink_t *)sink;

    /* a TLS connection's socket carries its session's records, never bytes as they are */
    if (own->worker->links[own->slot].tls != NULL)
        return 1;
    own->worker->given += len;
    server_out_adopt(own->worker, own->slot, bytes, len, release, owner);
    return 0;
}

/* ---- the workers: the ring's answers ---- */

/* A connection whose answer the ring could not send whole (its socket shut already): its next
 * reading, at once, finds the end and closes it. */
#ifdef SERVER_EPOLL
static void server_ring_failed(void *context, int slot)
{
    server_worker_t *worker = (server_worker_t *)context;
    server_link_t *link = &worker->links[slot];

    link->unread = link->closing = 1;
    server_queue(worker, link);
}

static int server_ring_spill(void *context, int slot, const char *bytes, tessaro_size_t len)
{
    return server_out_give((server_worker_t *)context, slot, bytes, len);
}

static int server_ring_adopt(void *context, int slot, const char *bytes, tessaro_size_t len, void (*release)(void *owner), void *owner)
{
    return server_out_adopt((server_worker_t *)context, slot, bytes, len, release, owner);
}
#endif

/* The sends made on slot's connection from this thread go, from now on until server_sends_end, to
 * the ring for the next wait (a plain connection, where there is one) or to the connection's out:
 * none waits for room. */
static void server_sends_begin(server_worker_t *worker, int slot)
{
    worker->given = 0;
#ifdef SERVER_EPOLL
    /* what the ring has queued (the listener's wait's end) goes before a step that may take long */
    if (worker->ring != NULL)
        tessaro_server_ring_submit(worker->ring);
    if (worker->ring != NULL && worker->links[slot].tls == NULL) {
        tessaro_server_ring_begin(worker->ring, worker->links[slot].socket, slot);
        return;
    }
#endif
    worker->given = 0;
    worker->sink.sink.socket = worker->links[slot].socket;
    worker->sink.slot = slot;
    tessaro_socket_sink_set(&worker->sink.sink);
}

/* The end of server_sends_begin: the bytes sent since. */
static tessaro_size_t server_sends_end(server_worker_t *worker)
{
    tessaro_size_t given = worker->given;

#ifdef SERVER_EPOLL
    if (worker->ring != NULL) {
        given += tessaro_server_ring_taken(worker->ring);
        tessaro_server_ring_end(worker->ring);
    }
#endif
    tessaro_socket_sink_set(NULL);
    worker->sink.sink.socket = INVALID_SOCKET;
    worker->given = 0;
    return given;
}

/* Sends what the ring holds for the connection now, before anything else is done on it: 0, or the
 * send's failure. */
static int server_ring_flush(server_worker_t *worker, server_link_t *link)
{
#ifdef SERVER_EPOLL
    if (worker->ring != NULL)
        return tessaro_server_ring_flush(worker->ring, link->socket);
#else
    (void)worker;
    (void)link;
#endif
    return 0;
}

/* ---- the workers: readiness ---- */

/* Whether connections are waited on edge-triggered (epoll, a server that reads requests itself, no
 * TLS): a wait tells of what came once, where a level-triggered one looks again at each connection it
 * told of last before it sleeps, a cost every request paid. What no readiness will tell of again, the
 * server queues itself: a receive that filled its room, bytes that came with the peer's close, a
 * socket a handler read itself. */
static int server_edge(const struct tessaro_server *server)
{
#ifdef SERVER_EPOLL
    return server->frame != NULL && server->tls == NULL;
#else
    (void)server;
    return 0;
#endif
}

static int server_ready_open(server_worker_t *worker)
{
#ifdef SERVER_EPOLL
    struct tessaro_server *server = worker->server;
    struct epoll_event event;

    worker->epoll = epoll_create1(EPOLL_CLOEXEC);
    if (worker->epoll < 0)
        return TESSARO_ERROR;
    memset(&event, 0, sizeof(event));
    event.events = EPOLLIN;
    event.data.u64 = (uint64_t)(int64_t)SERVER_TOKEN_WAKE;
    if (epoll_ctl(worker->epoll, EPOLL_CTL_ADD, server->wake_read, &event) != 0)
        return TESSARO_ERROR;
    worker->inbox_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    event.data.u64 = (uint64_t)(int64_t)SERVER_TOKEN_INBOX;
    if (worker->inbox_wake < 0 || epoll_ctl(worker->epoll, EPOLL_CTL_ADD, worker->inbox_wake, &event) != 0 ||
        pthread_mutex_init(&worker->inbox_lock, NULL) != 0)
        return TESSARO_ERROR;
    worker->inbox_ready = 1;
    /* one idle worker wakes for a new connection, not all of them */
    event.events = EPOLLIN | EPOLLEXCLUSIVE;
    event.data.u64 = (uint64_t)(int64_t)SERVER_TOKEN_LISTENER;
    return epoll_ctl(worker->epoll, EPOLL_CTL_ADD, server->listener, &event) == 0 ? 0 : TESSARO_ERROR;
#else
    (void)worker;
    return 0;
#endif
}

static void server_accepts_lock(struct tessaro_server *server, int side_by_side);
static void server_accepts_unlock(struct tessaro_server *server, int side_by_side);
static void server_answers_go(server_worker_t *worker, int more);

/* In the worker's thread, which alone may use it: the ring it waits and answers through from now on,
 * where the system has one, the listener waited on there rather than in its epoll set. Its descriptor
 * is made as an accept's is: a worker that starts late, while another sheds, takes not the descriptor
 * the spare frees for the shed. */
static void server_ready_ring(server_worker_t *worker)
{
#ifdef SERVER_EPOLL
    struct tessaro_server *server = worker->server;
    struct epoll_event event;

    if (!server_edge(server))
        return;
    server_accepts_lock(server, 1);
    worker->ring = tessaro_server_ring_open(worker->epoll, server->listener, worker->events, SERVER_EVENTS, server_ring_failed,
                                            server_ring_spill, server_ring_adopt, worker);
    server_accepts_unlock(server, 1);
    memset(&event, 0, sizeof(event));
    if (worker->ring != NULL && epoll_ctl(worker->epoll, EPOLL_CTL_DEL, server->listener, &event) != 0) {
        tessaro_server_ring_close(worker->ring);
        worker->ring = NULL;
    }
#else
    (void)worker;
#endif
}

static void server_ready_close(server_worker_t *worker)
{
#ifdef SERVER_EPOLL
    tessaro_server_ring_close(worker->ring);
    worker->ring = NULL;
    if (worker->epoll >= 0)
        close(worker->epoll);
    if (worker->inbox_wake >= 0)
        close(worker->inbox_wake);
    if (worker->inbox_ready)
        pthread_mutex_destroy(&worker->inbox_lock);
    free(worker->inbox);
    worker->epoll = worker->inbox_wake = -1;
#else
    (void)worker;
#endif
}

/* What the connection's readiness is to be waited for: room while an answer waits, what comes while
 * it drains, its close while its answer is deferred, else its requests. */
static int server_watch_of(const server_link_t *link)
{
    return server_sending(link)    ? SERVER_WATCH_WRITE
           : link->draining        ? SERVER_WATCH_DRAIN
           : link->deferred != NULL ? SERVER_WATCH_DEFERRED
                                   : SERVER_WATCH_READ;
}

#ifdef SERVER_EPOLL
static int server_epoll_watch(server_worker_t *worker, int slot, int operation, int watch)
{
    struct epoll_event event;

    memset(&event, 0, sizeof(event));
    /* no peer's half-close while sending: it would be told again and again */
    event.events = watch == SERVER_WATCH_WRITE      ? EPOLLOUT
                   : watch == SERVER_WATCH_DRAIN    ? EPOLLIN | EPOLLRDHUP
                   : watch == SERVER_WATCH_DEFERRED ? EPOLLRDHUP | EPOLLET
                                                    : EPOLLIN | EPOLLRDHUP | (server_edge(worker->server) ? EPOLLET : 0);
    event.data.u64 = (uint64_t)slot;
    return epoll_ctl(worker->epoll, operation, worker->links[slot].socket, &event) == 0 ? 0 : TESSARO_ERROR;
}
#endif

/* Waits for the connection of slot from now on (a closed socket leaves the set by itself). */
static int server_ready_watch(server_worker_t *worker, int slot)
{
    worker->links[slot].watched = SERVER_WATCH_READ;
#ifdef SERVER_EPOLL
    return server_epoll_watch(worker, slot, EPOLL_CTL_ADD, SERVER_WATCH_READ);
#else
    return 0;
#endif
}

/* Waits for what the connection's state asks from now on (see server_watch_of). */
static void server_ready_mode(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];
    int watch = server_watch_of(link);

    if (watch == link->watched)
        return;
    link->watched = watch;
#ifdef SERVER_EPOLL
    /* back to its requests: a wait tells of what came meanwhile, as the set looks at it again */
    if (server_epoll_watch(worker, slot, EPOLL_CTL_MOD, watch) != 0)
        link->broken = 1;
#endif
}

/* Out of descriptors: the listener rests (1) or is waited on again (0). */
static void server_ready_rest(server_worker_t *worker, int rest)
{
#ifdef SERVER_EPOLL
    struct epoll_event event;

    if (worker->ring != NULL) {
        tessaro_server_ring_rest(worker->ring, rest);
    } else {
        memset(&event, 0, sizeof(event));
        event.events = EPOLLIN | EPOLLEXCLUSIVE;
        event.data.u64 = (uint64_t)(int64_t)SERVER_TOKEN_LISTENER;
        epoll_ctl(worker->epoll, rest ? EPOLL_CTL_DEL : EPOLL_CTL_ADD, worker->server->listener, &event);
    }
#endif
    worker->resting = rest;
}

/* Once stopping: neither the listener nor the channel, which stays readable, is waited on again. */
static void server_ready_quiet(server_worker_t *worker)
{
#ifdef SERVER_EPOLL
    struct epoll_event event;

    memset(&event, 0, sizeof(event));
    epoll_ctl(worker->epoll, EPOLL_CTL_DEL, worker->server->wake_read, &event);
    if (worker->ring != NULL)
        tessaro_server_ring_quiet(worker->ring);
    else
        epoll_ctl(worker->epoll, EPOLL_CTL_DEL, worker->server->listener, &event);
#else
    (void)worker;
#endif
}

/* Waits up to ms for readiness: the readable slots in worker->ready, and whether the listener has
 * connections waiting. A failed wait (an interrupting signal) finds nothing. */
#ifdef SERVER_EPOLL
static void server_inbox_take(server_worker_t *worker, tessaro_usec_t now, int closing);
#endif

/* A wait told of a descriptor of the answer deferred on slot's connection. */
static void server_deferral_told(server_worker_t *worker, int slot)
{
    if (slot >= 0 && slot < worker->room && worker->links[slot].next_free == SERVER_SLOT_USED)
        tessaro_server_deferral_told(worker->links[slot].deferred);
}

#ifndef SERVER_EPOLL
/* Room in the wait's set for the deferred answers' descriptors too: 0, or -1 when no memory is left. */
static int server_poll_room(server_worker_t *worker)
{
    int room = worker->room + 2 + tessaro_server_defers_fd_count(worker->defers);
    server_pollfd_t *fds;
    int *slots;

    if (room <= worker->fds_room)
        return 0;
    if ((fds = (server_pollfd_t *)realloc(worker->fds, (size_t)room * sizeof(*fds))) == NULL)
        return -1;
    worker->fds = fds;
    if ((slots = (int *)realloc(worker->slots, (size_t)room * sizeof(*slots))) == NULL)
        return -1;
    worker->slots = slots;
    worker->fds_room = room;
    return 0;
}

/* The descriptors of the answer deferred on slot's connection into the wait's set from n: where the set
 * goes on. */
static int server_poll_deferred(server_worker_t *worker, int slot, int n)
{
    const tessaro_pollfd_t *fds;
    int count = 0, i;

    if (worker->links[slot].deferred == NULL)
        return n;
    fds = tessaro_server_deferral_fds(worker->links[slot].deferred, &count);
    for (i = 0; i < count; i++) {
        worker->fds[n].fd = fds[i].fd;
        worker->fds[n].events = fds[i].events;
        worker->slots[n++] = TESSARO_SERVER_DEFER_TOKEN - slot;
    }
    return n;
}
#endif

static int server_ready_wait(server_worker_t *worker, int ms, int stopping)
{
    int accepting = 0, got, i, token;

    worker->ready_count = 0;
    worker->answers_ahead = 0;
#ifdef SERVER_EPOLL
    (void)stopping;
    if (worker->ring != NULL)
        got = tessaro_server_ring_wait(worker->ring, ms, &accepting);
    else {
        __atomic_add_fetch(&server_calls, 1, __ATOMIC_RELAXED);
        got = epoll_wait(worker->epoll, worker->events, SERVER_EVENTS, ms);
    }
    for (i = 0; i < got; i++) {
        token = (int)(int64_t)worker->events[i].data.u64;
        if (token == SERVER_TOKEN_LISTENER)
            accepting = 1;
        else if (token == SERVER_TOKEN_INBOX)
            server_inbox_take(worker, tessaro_clock_usec(), 0);
        else if (token <= TESSARO_SERVER_DEFER_TOKEN)
            server_deferral_told(worker, TESSARO_SERVER_DEFER_TOKEN - token);
        else if (token >= 0) {
            worker->ready[worker->ready_count++] = token;
            if (worker->events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR))
                worker->links[token].closing = 1;
            if (worker->events[i].events & EPOLLERR)
                worker->links[token].reset = 1;
        }
    }
    if (worker->ring != NULL)
        __atomic_store_n(&worker->listening, tessaro_server_ring_listening(worker->ring), __ATOMIC_SEQ_CST);
#else
    struct tessaro_server *server = worker->server;
    int n = 0, slot;

    if (!stopping) {
        worker->fds[n].fd = server->wake_read;
        worker->slots[n++] = SERVER_TOKEN_WAKE;
    }
    if (server_poll_room(worker) != 0)
        return 0;
    for (slot = 0; slot < worker->room; slot++) {
        if (worker->links[slot].next_free != SERVER_SLOT_USED)
            continue;
        n = server_poll_deferred(worker, slot, n);
        /* a deferred answer's connection is waited on for its close (a reset) until a wait told of it
         * or of bytes behind its request: nothing more to wait for then until the answer went */
        if (worker->links[slot].deferred != NULL && worker->links[slot].closing)
            continue;
        worker->fds[n].events = worker->links[slot].watched == SERVER_WATCH_WRITE ? POLLOUT : POLLIN;
        worker->fds[n].fd = worker->links[slot].socket;
        worker->slots[n++] = slot;
    }
    if (!stopping && !worker->resting) {
        worker->fds[n].fd = server->listener;
        worker->slots[n++] = SERVER_TOKEN_LISTENER;
    }
    for (i = 0; i < n; i++) {
        if (worker->slots[i] < 0 && worker->slots[i] > TESSARO_SERVER_DEFER_TOKEN)
            worker->fds[i].events = POLLIN;
        worker->fds[i].revents = 0;
    }
    __atomic_add_fetch(&server_calls, 1, __ATOMIC_RELAXED);
    got = server_poll(worker->fds, (unsigned long)n, ms);
    for (i = 0; got > 0 && i < n; i++) {
        token = worker->slots[i];
        if (worker->fds[i].revents == 0)
            continue;
        if (token == SERVER_TOKEN_LISTENER)
            accepting = 1;
        else if (token <= TESSARO_SERVER_DEFER_TOKEN)
            server_deferral_told(worker, TESSARO_SERVER_DEFER_TOKEN - token);
        else if (token >= 0)
            worker->ready[worker->ready_count++] = token;
        /* a reset, which some systems' receive tells as a close */
        if (token >= 0 && (worker->fds[i].revents & POLLERR))
            worker->links[token].reset = 1;
    }
#endif
    return accepting;
}

/* ---- the workers: connections ---- */

static int server_serve_link(server_worker_t *worker, int slot, int stopping);
static int server_has_request(server_worker_t *worker, int slot);
static int server_read_link(server_worker_t *worker, int slot, int stopping);
static int server_held_framing(struct tessaro_server *server, server_link_t *link);
static int server_out_of_descriptors(void);
static int server_shed(server_worker_t *worker, tessaro_usec_t now);

/* The bytes the connections hold changed by room (from, to). */
static void server_held(struct tessaro_server *server, tessaro_size_t from, tessaro_size_t to)
{
    tessaro_size_t held = __atomic_add_fetch(&server->held, to - from, __ATOMIC_RELAXED);
    tessaro_size_t most = __atomic_load_n(&server->held_most, __ATOMIC_RELAXED);

    while (held > most && !__atomic_compare_exchange_n(&server->held_most, &most, held, 1, __ATOMIC_RELAXED, __ATOMIC_RELAXED))
        ;
}

/* Takes more bytes into those the connections hold: 0, or -1 (none taken) when they would pass the
 * configured bound. */
static int server_hold(struct tessaro_server *server, tessaro_size_t more)
{
    tessaro_size_t held = __atomic_add_fetch(&server->held, more, __ATOMIC_RELAXED);

    if (held > server->config.max_held_bytes) {
        __atomic_sub_fetch(&server->held, more, __ATOMIC_RELAXED);
        return -1;
    }
    server_held(server, 0, 0);
    return 0;
}

tessaro_size_t tessaro_server_held_most(const tessaro_server_t *server)
{
    return __atomic_load_n(&server->held_most, __ATOMIC_RELAXED);
}

/* Frees what the connection held of requests coming. */
static void server_link_free(struct tessaro_server *server, server_link_t *link)
{
    server_held(server, link->room, 0);
    free(link->bytes);
    link->bytes = NULL;
    link->have = link->room = 0;
}

/* Frees the slot of a connection that has left the worker (closed, or handed to another). */
static void server_release(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];

    __atomic_sub_fetch(&worker->load, 1, __ATOMIC_RELAXED);
    link->tls = NULL;
    server_link_free(worker->server, link);
    /* a connection handed on after an answer sent from pieces leaves their emptied array here */
    server_pieces_free(worker->server, link);
    worker->queued -= link->queued;
    link->queued = 0;
    link->next_free = worker->free_slot;
    worker->free_slot = slot;
    worker->count--;
}

static void server_deferral_gone(server_link_t *link);

/* Closes the connection of slot now, whatever it still had to send. */
static void server_close(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];

    server_deferral_gone(link);
    server_ring_flush(worker, link);
    tessaro_tls_close(link->tls);
    tessaro_socket_close(link->socket);
    free(link->out);
    __atomic_sub_fetch(&worker->server->out_held, link->out_room, __ATOMIC_RELAXED);
    link->out = NULL;
    link->out_at = link->out_len = link->out_room = 0;
    __atomic_sub_fetch(&worker->server->connections, 1, __ATOMIC_RELAXED);
    server_release(worker, slot);
}

/* Its answer gone, a connection whose request was refused unread shuts its sending side and reads
 * away what its client still sends, by readiness, until the client closes or the drain's bounds. */
static void server_drain_begin(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];

#ifdef _WIN32
    shutdown(link->socket, SD_SEND);
#else
    shutdown(link->socket, SHUT_WR);
#endif
    link->draining = 1;
    link->drained = 0;
    server_bound(worker, link, tessaro_clock_usec() + SERVER_DRAIN_USEC);
    server_ready_mode(worker, slot);
}

/* Reads away what came on a draining connection: 1 while it stays. */
static int server_drain(server_link_t *link)
{
    char away[4096];
    tessaro_size_t len;

    for (;;) {
        len = sizeof(away);
        if (tessaro_socket_recv_now(link->socket, away, &len) != 0)
            return 0;
        if (len == 0)
            return 1;
        link->drained += len;
        if (link->drained >= SERVER_DRAIN_BYTES)
            return 0;
    }
}

/* Lets the connection of slot go: closed at once, or once its answer went by readiness (and, after a
 * refused request, once what its client still sends was read away), its worker free meanwhile. */
static void server_drop(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];

    server_ring_flush(worker, link);
    if (!worker->closing_all && !link->broken && (server_sending(link) || (link->linger && !link->draining))) {
        link->ending = 1;
        worker->queued -= link->queued;
        link->queued = 0;
        server_link_free(worker->server, link);
        if (server_sending(link))
            server_ready_mode(worker, slot);
        else
            server_drain_begin(worker, slot);
        return;
    }
    server_close(worker, slot);
}

/* Whether the connection of slot is let go already, its answer waiting for room or its client's
 * bytes read away: it serves no request any more. */
static int server_wound_down(const server_link_t *link)
{
    return link->ending || link->draining;
}

/* A wait told of a connection that sends an answer or drains: 1 while it stays. Once its answer went,
 * a connection kept goes back to its requests (one may have come whole behind the answer). */
static int server_busy_turn(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];

    if (server_sending(link)) {
        if (server_out_send(worker->server, link) != 0)
            return 0;
        if (server_sending(link))
            return 1;
        if (!link->handshaking)
            link->deadline = 0;
        if (link->ending)
            return 0;
        server_ready_mode(worker, slot);
        if (link->broken)
            return 0;
        if ((worker->server->frame != NULL && server_held_framing(worker->server, link) != TESSARO_FRAME_MORE) || link->unread ||
            tessaro_tls_pending(link->tls) > 0)
            server_queue(worker, link);
        return 1;
    }
    return link->draining ? server_drain(link) : 1;
}

/* Refuses a connection past the bound with 503 (a TLS connection, which could not read it, only
 * closed), sent only as far as its socket takes it at once. */
static void server_refuse(struct tessaro_server *server, tessaro_socket_t sock)
{
    if (server->tls == NULL)
        tessaro_server_send_status(sock, 503, "Service Unavailable", "the server keeps as many connections as it may\n", 0);
    tessaro_socket_close(sock);
}

/* Holds a connection (requests answered on it already, its session) in a slot of the worker's own,
 * counted in its load already: the slot, or -1 when it was refused. */
static int server_take(server_worker_t *worker, const server_handed_t *handed, tessaro_usec_t now)
{
    int slot;
    server_link_t *link;

    if (server_grow(worker) != 0) {
        __atomic_sub_fetch(&worker->server->connections, 1, __ATOMIC_RELAXED);
        __atomic_sub_fetch(&worker->load, 1, __ATOMIC_RELAXED);
        tessaro_tls_close(handed->tls);
        server_refuse(worker->server, handed->socket);
        return -1;
    }
    slot = worker->free_slot;
    link = &worker->links[slot];
    worker->free_slot = link->next_free;
    link->next_free = SERVER_SLOT_USED;
    link->socket = handed->socket;
    link->tls = handed->tls;
    link->idle_since = now;
    link->served = handed->served;
    link->bytes = NULL;
    link->have = link->room = 0;
    link->queued = link->unread = link->closing = link->reset = 0;
    memset(&link->frame, 0, sizeof(link->frame));
    link->out = NULL;
    link->out_at = link->out_len = link->out_room = 0;
    link->pieces = NULL;
    link->pieces_first = link->pieces_count = link->pieces_room = 0;
    link->broken = link->ending = link->linger = link->draining = link->handshaking = link->over_held = 0;
    link->drained = 0;
    link->deadline = 0;
    link->deferred = NULL;
    link->quick = 0;
    worker->count++;
    if (server_ready_watch(worker, slot) != 0) {
        server_drop(worker, slot);
        return -1;
    }
    return slot;
}

#ifdef SERVER_EPOLL
/* Takes the connections other workers handed over; closing: the worker ends, and what it is handed
 * from now on the giver keeps. */
static void server_inbox_take(server_worker_t *worker, tessaro_usec_t now, int closing)
{
    uint64_t told;
    int i;

    if (read(worker->inbox_wake, &told, sizeof(told)) < 0)
        told = 0;
    pthread_mutex_lock(&worker->inbox_lock);
    for (i = 0; i < worker->inbox_count; i++)
        server_take(worker, &worker->inbox[i], now);
    __atomic_store_n(&worker->inbox_count, 0, __ATOMIC_RELEASE);
    worker->inbox_closed = closing;
    pthread_mutex_unlock(&worker->inbox_lock);
}

/* Hands the connection to another worker: 0, or -1 when that worker takes no more. */
static int server_hand(server_worker_t *worker, const server_handed_t *handed)
{
    uint64_t one = 1;
    server_handed_t *inbox;
    int result = -1;

    pthread_mutex_lock(&worker->inbox_lock);
    if (!worker->inbox_closed && worker->inbox_count == worker->inbox_room) {
        inbox = (server_handed_t *)realloc(worker->inbox, (size_t)(worker->inbox_room + 16) * sizeof(*inbox));
        if (inbox != NULL) {
            worker->inbox = inbox;
            worker->inbox_room += 16;
        }
    }
    if (!worker->inbox_closed && worker->inbox_count < worker->inbox_room) {
        worker->inbox[worker->inbox_count] = *handed;
        /* (read unlocked too: a worker whose inbox holds some waits for no single connection) */
        __atomic_store_n(&worker->inbox_count, worker->inbox_count + 1, __ATOMIC_RELEASE);
        result = 0;
    }
    pthread_mutex_unlock(&worker->inbox_lock);
    if (result == 0 && write(worker->inbox_wake, &one, sizeof(one)) < 0)
        result = 0; /* the counter is full: the worker is told already */
    return result;
}
#endif

#ifdef SERVER_EPOLL
/* The least loaded worker of those that wait when a connection moved there evens the loads (it holds
 * two fewer than this one at least), else this one: a move to a worker only one fewer would turn the difference round,
 * and cost a hand-over and another thread's wake-up for nothing, at every new connection whose
 * client closes it once answered. */
static server_worker_t *server_least(server_worker_t *worker)
{
    struct tessaro_server *server = worker->server;
    server_worker_t *least = worker;
    int i, load, least_load = __atomic_load_n(&worker->load, __ATOMIC_RELAXED) - 1;
    int started = __atomic_load_n(&server->worker_count, __ATOMIC_ACQUIRE);
    tessaro_usec_t since;

    for (i = 0; i < started; i++) {
        load = __atomic_load_n(&server->workers[i].load, __ATOMIC_RELAXED);
        since = __atomic_load_n(&server->workers[i].serving_since, __ATOMIC_ACQUIRE);
        /* (only one that waits: the connection's next request would wait for a round that may be long) */
        if (load < least_load && since == 0) {
            least = &server->workers[i];
            least_load = load;
        }
    }
    return least;
}

/* Hands the connection of slot, between two requests, to another worker, target (its slot freed
 * here, or the connection dropped when it could be waited on neither there nor here again). */
static void server_hand_link(server_worker_t *worker, int slot, server_worker_t *target)
{
    server_link_t *link = &worker->links[slot];
    struct epoll_event event;
    const server_handed_t handed = {link->socket, link->served, link->tls};

    /* once stopping, each worker closes what it holds; an answer held goes before its connection, and
     * one that waits for room keeps it here */
    if (worker->server->stopping || server_ring_flush(worker, link) != 0 || server_sending(link) || server_wound_down(link) ||
        link->handshaking)
        return;
    __atomic_add_fetch(&target->load, 1, __ATOMIC_RELAXED);
    memset(&event, 0, sizeof(event));
    /* out of this worker's set before the other may wait on it */
    if (epoll_ctl(worker->epoll, EPOLL_CTL_DEL, link->socket, &event) == 0) {
        if (server_hand(target, &handed) == 0) {
            server_release(worker, slot);
            return;
        }
        if (server_ready_watch(worker, slot) != 0) {
            __atomic_sub_fetch(&target->load, 1, __ATOMIC_RELAXED);
            server_drop(worker, slot);
            return;
        }
    }
    __atomic_sub_fetch(&target->load, 1, __ATOMIC_RELAXED);
}

/* Hands the connection of slot, between two requests, to the least loaded worker when that is
 * another, so that connections accepted in a burst spread over the workers. */
static void server_spread(server_worker_t *worker, int slot)
{
    server_worker_t *target = server_least(worker);

    if (target != worker)
        server_hand_link(worker, slot, target);
}

/* The connections a worker holds at most when they are spread evenly: the server's over its workers,
 * rounded up. */
static int server_fair_share(struct tessaro_server *server)
{
    int workers = __atomic_load_n(&server->worker_count, __ATOMIC_ACQUIRE),
        connections = __atomic_load_n(&server->connections, __ATOMIC_RELAXED);

    return workers > 0 ? (connections + workers - 1) / workers : connections;
}

/* Whether a worker holds fewer connections than its fair share while another holds more: the one
 * with more will hand it some once it waits. */
static int server_underloaded(const server_worker_t *worker)
{
    struct tessaro_server *server = worker->server;
    int i, fair = server_fair_share(server), started = __atomic_load_n(&server->worker_count, __ATOMIC_ACQUIRE);

    if (__atomic_load_n(&worker->load, __ATOMIC_RELAXED) >= fair)
        return 0;
    for (i = 0; i < started; i++)
        if (__atomic_load_n(&server->workers[i].load, __ATOMIC_RELAXED) > fair)
            return 1;
    return 0;
}

/* Hands the kept connection of slot, just answered, to a worker that waits holding two fewer at least
 * while this one holds more than its fair share. Kept connections stay where they were accepted, and
 * those of a burst go to whichever workers were waiting then: at 64 clients on six workers one held 16
 * and another 1, and the full one's clients waited through rounds of sixteen requests.
 * Each move lessens the difference, so a connection moves once at most while the count stays; one
 * not yet called on again (its client may close it), or whose request has begun, stays. A TLS
 * connection moves with its session, once no bytes of the next request wait in it: accepted in a
 * burst, whose handshakes keep every worker busy, at 16 clients on eight workers one held five and
 * three held one each. */
static void server_even(server_worker_t *worker, int slot)
{
    struct tessaro_server *server = worker->server;
    const server_link_t *link = &worker->links[slot];
    server_worker_t *target;

    /* (a handler that reads its requests itself may hold bytes of the next) */
    if (server->frame == NULL || server->stopping || link->next_free != SERVER_SLOT_USED || link->served < 2 || link->have > 0 ||
        link->queued || link->unread || link->closing || link->handshaking || tessaro_tls_pending(link->tls) > 0 ||
        link->deferred != NULL ||
        __atomic_load_n(&worker->load, __ATOMIC_RELAXED) <= server_fair_share(server))
        return;
    if ((target = server_least(worker)) != worker)
        server_hand_link(worker, slot, target);
}

/* Between the requests of a long round, which serves ready[*front..*back] newest first: each worker that
 * waits with nothing to serve is handed the ready connection this round would serve last, so that a
 * request that has come waits not for this round's costly ones while a worker is free. A connection
 * whose request has begun to come, or that a readiness will not tell of again there (bytes left unread,
 * its peer's close, a TLS session's), stays. */
static void server_share(server_worker_t *worker, int *front, int *back)
{
    struct tessaro_server *server = worker->server;
    int i, slot, started = __atomic_load_n(&server->worker_count, __ATOMIC_ACQUIRE);
    server_link_t *link;

    for (i = 0; i < started && *front <= *back && server_edge(server); i++) {
        if (&server->workers[i] == worker || __atomic_load_n(&server->workers[i].serving_since, __ATOMIC_ACQUIRE) != 0)
            continue;
        slot = worker->ready[*front];
        link = &worker->links[slot];
        if (link->next_free == SERVER_SLOT_USED) {
            if (link->have > 0 || link->queued || link->unread || link->closing || link->tls != NULL)
                return;
            server_hand_link(worker, slot, &server->workers[i]);
            if (link->next_free == SERVER_SLOT_USED)
                return;
            /* (told once: it is no longer one that waits with nothing to serve) */
            __atomic_store_n(&server->workers[i].serving_since, tessaro_clock_usec(), __ATOMIC_RELEASE);
        }
        (*front)++;
    }
}
#endif

/* Whether the last accept failed for want of a descriptor (the process's or the system's). */
static int server_out_of_descriptors(void)
{
#ifdef _WIN32
    int error = WSAGetLastError();

    return error == WSAEMFILE || error == WSAENOBUFS;
#else
    return errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
#endif
}

/* A descriptor to keep spare, or INVALID_SOCKET when the process has none left. */
static tessaro_socket_t server_spare_new(void)
{
#ifdef _WIN32
    return socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
#else
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
#endif
}

static void server_spare_free(tessaro_socket_t spare)
{
    if (spare == INVALID_SOCKET)
        return;
#ifdef _WIN32
    closesocket(spare);
#else
    close(spare);
#endif
}

/* The accepts' lock, taken side by side (alone: 0) or given back. */
static void server_accepts_lock(struct tessaro_server *server, int side_by_side)
{
#ifdef _WIN32
    if (side_by_side)
        AcquireSRWLockShared(&server->accepts);
    else
        AcquireSRWLockExclusive(&server->accepts);
#else
    if (side_by_side)
        pthread_rwlock_rdlock(&server->accepts);
    else
        pthread_rwlock_wrlock(&server->accepts);
#endif
}

static void server_accepts_unlock(struct tessaro_server *server, int side_by_side)
{
#ifdef _WIN32
    if (side_by_side)
        ReleaseSRWLockShared(&server->accepts);
    else
        ReleaseSRWLockExclusive(&server->accepts);
#else
    (void)side_by_side;
    pthread_rwlock_unlock(&server->accepts);
#endif
}

/* The server's spare made again when it has none (a thread other than the workers took the descriptor it
 * freed): before a round's accepts, so that the first descriptor to come free goes to it. Of spares made
 * at once by several workers one stays. */
static void server_spare_restore(struct tessaro_server *server)
{
    tessaro_socket_t spare, none = INVALID_SOCKET;

    if (__atomic_load_n(&server->spare, __ATOMIC_ACQUIRE) != INVALID_SOCKET)
        return;
    spare = server_spare_new();
    if (spare != INVALID_SOCKET && !__atomic_compare_exchange_n(&server->spare, &none, spare, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        server_spare_free(spare);
}

/* The spare's descriptor lets a connection that waits be accepted: it is answered 503 and closed, so
 * that its client is told and the listener's readiness goes. Alone among the accepts: another worker's
 * would take the descriptor the spare frees, and the spare could not be made again. 1 when one was
 * refused. */
static int server_shed_one(struct tessaro_server *server)
{
    tessaro_socket_t sock = INVALID_SOCKET;

    server_accepts_lock(server, 0);
    if (server->spare != INVALID_SOCKET) {
        server_spare_free(server->spare);
        if ((sock = accept(server->listener, NULL, NULL)) != INVALID_SOCKET) {
            __atomic_add_fetch(&server->refused_descriptors, 1, __ATOMIC_RELAXED);
            server_refuse(server, sock);
        }
        __atomic_store_n(&server->spare, server_spare_new(), __ATOMIC_RELEASE);
    }
    server_accepts_unlock(server, 0);
    return sock != INVALID_SOCKET;
}

/* No descriptor is left for a connection that waits: the spare refuses it, rather than the workers be
 * woken by the listener again and again; when the spare could not (it is gone, or another worker's shed
 * took the connection), the listener rests a while. 0 while more may wait. */
static int server_shed(server_worker_t *worker, tessaro_usec_t now)
{
    if (server_shed_one(worker->server) && __atomic_load_n(&worker->server->spare, __ATOMIC_ACQUIRE) != INVALID_SOCKET)
        return 0;
    worker->rest_until = now + SERVER_ACCEPT_REST_USEC;
    server_ready_rest(worker, 1);
    return 1;
}

/* Takes a connection the listener has, or refuses it past the bound: 0 while there may be more.
 * A new connection's first request has mostly come with it (its client sends it at once): taking,
 * it is served at once by the worker that accepted it, where waiting for its readiness, or for
 * another worker to wake and take the connection over, would hold it a round or a wake-up longer;
 * a TLS connection's handshake waits for its readiness. Then the connection may go to a less
 * loaded worker (not once stopping, when each serves what it took). */
static int server_accept(server_worker_t *worker, tessaro_usec_t now, int taking)
{
    struct tessaro_server *server = worker->server;
    tessaro_socket_t sock;
    server_handed_t accepted = {INVALID_SOCKET, 0, NULL};
    int on = 1, slot;

    server_accepts_lock(server, 1);
    sock = accept(server->listener, NULL, NULL);
    server_accepts_unlock(server, 1);

    /* nothing waits, or the system refuses: the next round tries again; out of descriptors, a few
     * are refused a round (those served at once), as each refusal's spare is a descriptor the
     * other workers' accepts may take meanwhile */
    if (sock == INVALID_SOCKET)
        return server_out_of_descriptors() ? server_shed(worker, now) || !taking : 1;
    if (__atomic_add_fetch(&server->connections, 1, __ATOMIC_RELAXED) > server->config.max_connections) {
        __atomic_sub_fetch(&server->connections, 1, __ATOMIC_RELAXED);
        __atomic_add_fetch(&server->refused_connections, 1, __ATOMIC_RELAXED);
        server_refuse(server, sock);
        return 0;
    }
    /* answers go out whole at once; a request's head and body are not held back for each other */
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, (const char *)&on, sizeof(on));
#ifdef _WIN32
    /* accepted sockets take the listener's non-blocking mode on Windows, which the library is told of:
     * its calls wait within their time-outs, and the worker's own sends never wait */
    tessaro_socket_set_block(sock, 0);
#endif
    __atomic_add_fetch(&worker->load, 1, __ATOMIC_RELAXED);
    accepted.socket = sock;
    if ((slot = server_take(worker, &accepted, now)) < 0)
        return 0;
    if (taking && server->tls == NULL && server->frame != NULL && !server_read_link(worker, slot, 0)) {
        server_drop(worker, slot);
        return 0;
    }
    if (taking && server->tls == NULL && server->frame == NULL && server_has_request(worker, slot) &&
        !server_serve_link(worker, slot, 0)) {
        server_drop(worker, slot);
        return 0;
    }
#ifdef SERVER_EPOLL
    /* a request that has begun to come stays with the bytes its worker holds */
    if (worker->links[slot].have == 0)
        server_spread(worker, slot);
#endif
    return 0;
}

/* Takes what the listener has, as many as its backlog holds at most (a flood cannot hold the worker
 * here), serving the first few at once: a round lasts as long as reading its connections' bytes takes,
 * and a connection left in the backlog would wait that long again for each few before it. */
static void server_accept_round(server_worker_t *worker, tessaro_usec_t now)
{
    tessaro_usec_t began;
    int i;

    server_spare_restore(worker->server);
    /* (not once serving them has made the round long: the rest come at their readiness. The time is
     * theirs alone, and the first is served whatever: a thread the system held before it, left to
     * its readiness, would be served after a costly request taken with it, as a late round serves
     * its newest first) */
    began = tessaro_clock_usec();
    for (i = 0; i < worker->server->config.backlog; i++) {
        if (server_accept(worker, now, i == 0 || (i < SERVER_ACCEPTS_PER_ROUND && tessaro_clock_usec() - began < SERVER_ROUND_SLICE_USEC)) != 0)
            break;
        server_answers_go(worker, 1);
    }
}

/* The connection's send, through its TLS session when it has one. */
static int server_send(tessaro_server_connection_t *connection, const void *buf, tessaro_size_t len, tessaro_usec_t timeout)
{
    tessaro_size_t sent;

    if (connection->tls != NULL)
        return tessaro_tls_send_all(connection->tls, buf, len, &sent, timeout);
    return tessaro_socket_send_all(connection->socket, buf, len, &sent, timeout);
}

int tessaro_server_give_block(tessaro_socket_t sock, const char *bytes, tessaro_size_t length, char *block)
{
    return length >= TESSARO_SERVER_GIVE_LEAST && tessaro_socket_sink_adopt(sock, bytes, length, free, block);
}

int tessaro_server_send_block(tessaro_server_connection_t *connection, char *block, tessaro_size_t length)
{
    int result;

    if (connection->tls == NULL && tessaro_server_give_block(connection->socket, block, length, block))
        return 0;
    result = server_send(connection, block, length, connection->deadline - tessaro_clock_usec());
    free(block);
    return result;
}

/* A bare answer of status on the connection (see tessaro_server_send_status). */
static void server_send_status(tessaro_server_connection_t *connection, int status, const char *reason, const char *text)
{
    char answer[512];
    int length = server_status_text(answer, sizeof(answer), status, reason, text);

    if (length > 0)
        server_send(connection, answer, (tessaro_size_t)length, TESSARO_USEC_PER_SEC);
}

/* ---- what the operator sees: the access log, the counters ---- */

/* The clock of the access log: microseconds since 1970 (UTC). */
static long long server_wall_usec(void)
{
#ifdef _WIN32
    FILETIME now;
    ULARGE_INTEGER ticks;

    GetSystemTimeAsFileTime(&now);
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    return (long long)((ticks.QuadPart - 116444736000000000ULL) / 10);
#else
    struct timespec now;

    clock_gettime(CLOCK_REALTIME, &now);
    return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
#endif
}

/* The connection's peer as address:port (an IPv6 address in brackets), or "" when it is not known. */
static void server_peer_text(tessaro_socket_t sock, char *text, size_t size)
{
    struct sockaddr_storage address;
    socklen_t length = sizeof(address);
    char host[64], port[16];

    const char *four = host + 7;

    text[0] = '\0';
    if (getpeername(sock, (struct sockaddr *)&address, &length) != 0 ||
        getnameinfo((struct sockaddr *)&address, length, host, sizeof(host), port, sizeof(port), NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    /* an IPv4 client of a socket of both kinds comes as an IPv6 address that maps it: named as itself */
    if (address.ss_family == AF_INET6 && strncmp(host, "::ffff:", 7) == 0 && strchr(four, '.') != NULL)
        snprintf(text, size, "%s:%s", four, port);
    else
        snprintf(text, size, address.ss_family == AF_INET6 ? "[%s]:%s" : "%s:%s", host, port);
}

/* Counts a request answered on slot's connection (refused, when the server refused it itself), from its
 * first byte at started, bytes of answer sent, and tells the access log of it. */
static void server_account(server_worker_t *worker, int slot, const tessaro_server_connection_t *connection,
                           tessaro_usec_t started, tessaro_size_t bytes)
{
    struct tessaro_server *server = worker->server;
    tessaro_server_access_t entry;
    tessaro_usec_t now = tessaro_clock_usec();
    char peer[96];

    __atomic_add_fetch(&server->requests, 1, __ATOMIC_RELAXED);
    if (connection->status == 500)
        __atomic_add_fetch(&server->faults, 1, __ATOMIC_RELAXED);
    /* a request past its bound is counted late already */
    else if (connection->status >= 400 && connection->status < 500 && connection->status != 413 && connection->deadline > now)
        __atomic_add_fetch(&server->refused_requests, 1, __ATOMIC_RELAXED);
    if (server->config.access_log == NULL)
        return;
    server_peer_text(worker->links[slot].socket, peer, sizeof(peer));
    memset(&entry, 0, sizeof(entry));
    entry.time_usec = server_wall_usec() - (now - started);
    entry.peer = peer;
    entry.method = connection->method != NULL ? connection->method : "";
    entry.path = connection->path != NULL ? connection->path : "";
    entry.operation = connection->operation != NULL ? connection->operation : "";
    entry.status = connection->status;
    entry.bytes = bytes;
    entry.duration_usec = now - started;
    server->config.access_log(server->config.access_log_context, &entry);
}

/* text, or "-" when it is empty */
static const char *server_or_dash(const char *text)
{
    return text != NULL && text[0] != '\0' ? text : "-";
}

int tessaro_server_access_text(const tessaro_server_access_t *entry, char *text, tessaro_size_t size)
{
    time_t seconds = (time_t)(entry->time_usec / 1000000);
    struct tm utc;
    int length;

#ifdef _WIN32
    /* (the C run-time's own is the thread's) */
    const struct tm *own = gmtime(&seconds);

    if (own != NULL)
        utc = *own;
    else
#else
    if (gmtime_r(&seconds, &utc) == NULL)
#endif
        memset(&utc, 0, sizeof(utc));
    length = snprintf(text, size, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ %s %s %s %s %d %lu %.3f\n", utc.tm_year + 1900, utc.tm_mon + 1,
                      utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, (int)(entry->time_usec / 1000 % 1000), server_or_dash(entry->peer),
                      server_or_dash(entry->method), server_or_dash(entry->path), server_or_dash(entry->operation), entry->status,
                      (unsigned long)entry->bytes, (double)entry->duration_usec / 1000.0);
    return length < 0 || (size_t)length >= size ? -1 : length;
}

void tessaro_server_counters(const tessaro_server_t *server, tessaro_server_counters_t *counters)
{
    memset(counters, 0, sizeof(*counters));
    counters->requests = __atomic_load_n(&server->requests, __ATOMIC_RELAXED);
    counters->faults = __atomic_load_n(&server->faults, __ATOMIC_RELAXED);
    counters->refused_requests = __atomic_load_n(&server->refused_requests, __ATOMIC_RELAXED);
    counters->refused_too_long = __atomic_load_n(&server->refused_too_long, __ATOMIC_RELAXED);
    counters->refused_late = __atomic_load_n(&server->refused_late, __ATOMIC_RELAXED);
    counters->refused_held = __atomic_load_n(&server->refused_held, __ATOMIC_RELAXED);
    counters->refused_connections = __atomic_load_n(&server->refused_connections, __ATOMIC_RELAXED);
    counters->refused_descriptors = __atomic_load_n(&server->refused_descriptors, __ATOMIC_RELAXED);
    counters->failed_handshakes = __atomic_load_n(&server->failed_handshakes, __ATOMIC_RELAXED);
    counters->cut_sends = __atomic_load_n(&server->cut_sends, __ATOMIC_RELAXED);
    counters->connections_open = __atomic_load_n(&server->connections, __ATOMIC_RELAXED);
    counters->bytes_held = __atomic_load_n(&server->held, __ATOMIC_RELAXED) + __atomic_load_n(&server->out_held, __ATOMIC_RELAXED);
}

int tessaro_server_metrics_text(const tessaro_server_counters_t *counters, char *text, tessaro_size_t size)
{
    const struct {
        const char *cause;
        long count;
    } refusals[] = {{"request", counters->refused_requests},         {"too_long", counters->refused_too_long},
                    {"late", counters->refused_late},                {"held_bytes", counters->refused_held},
                    {"connections", counters->refused_connections}, {"descriptors", counters->refused_descriptors},
                    {"handshake", counters->failed_handshakes},      {"send_cut", counters->cut_sends}};
    size_t at, i;
    int length = snprintf(text, size,
                          "# HELP tessaro_requests_total Requests answered, refusals among them.\n"
                          "# TYPE tessaro_requests_total counter\ntessaro_requests_total %ld\n"
                          "# HELP tessaro_faults_total Requests answered with a fault (HTTP 500).\n"
                          "# TYPE tessaro_faults_total counter\ntessaro_faults_total %ld\n"
                          "# HELP tessaro_connections_open Connections kept now.\n"
                          "# TYPE tessaro_connections_open gauge\ntessaro_connections_open %ld\n"
                          "# HELP tessaro_bytes_held Bytes held now of requests coming and answers waiting.\n"
                          "# TYPE tessaro_bytes_held gauge\ntessaro_bytes_held %lu\n"
                          "# HELP tessaro_refusals_total Requests and connections refused, by cause.\n"
                          "# TYPE tessaro_refusals_total counter\n",
                          counters->requests, counters->faults, counters->connections_open, (unsigned long)counters->bytes_held);

    for (i = 0; length >= 0 && (size_t)length < size && i < sizeof(refusals) / sizeof(refusals[0]); i++) {
        at = (size_t)length;
        length += snprintf(text + at, size - at, "tessaro_refusals_total{cause=\"%s\"} %ld\n", refusals[i].cause, refusals[i].count);
    }
    return length < 0 || (size_t)length >= size ? -1 : length;
}

/* The connection of slot as its handler gets it. */
static void server_connection_of(server_worker_t *worker, int slot, tessaro_server_connection_t *connection, int stopping)
{
    struct tessaro_server *server = worker->server;
    server_link_t *link = &worker->links[slot];

    connection->socket = link->socket;
    connection->tls = link->tls;
    connection->max_request_bytes = server->config.max_request_bytes;
    connection->stopping = stopping;
    connection->served = link->served;
    connection->scratch = &worker->scratch;
    connection->documents = server->documents;
}

static int server_handled(server_worker_t *worker, int slot, const tessaro_server_connection_t *connection, int keep,
                          int stopping);
static int server_deferred(server_worker_t *worker, int slot, tessaro_server_deferral_t *deferral, tessaro_usec_t started);

/* Hands the request that has come on the connection of slot to the handler, its deadline and what the
 * server read of it in connection already: 1 when the connection stays. */
static int server_handle(server_worker_t *worker, int slot, tessaro_server_connection_t *connection, int stopping)
{
    struct tessaro_server *server = worker->server;
    server_link_t *link = &worker->links[slot];
    tessaro_usec_t started = link->have > 0 ? link->first_byte : tessaro_clock_usec();
    int keep;

    link->quick = started - link->idle_since < SERVER_ROUND_SLICE_USEC;
    worker->last_slot = slot;
    server_connection_of(worker, slot, connection, stopping);
    connection->may_defer = !worker->closing_all;
    server_sends_begin(worker, slot);
    keep = server->handler.serve(server->handler.context, connection);
    if (connection->deferral != NULL) {
        server_sends_end(worker);
        return server_deferred(worker, slot, connection->deferral, started);
    }
    server_account(worker, slot, connection, started, server_sends_end(worker));
    return server_handled(worker, slot, connection, keep, stopping);
}

/* After the answer to a request of slot's connection was made (keep: the handler keeps the
 * connection): 1 when the connection stays. */
static int server_handled(server_worker_t *worker, int slot, const tessaro_server_connection_t *connection, int keep,
                          int stopping)
{
    struct tessaro_server *server = worker->server;
    server_link_t *link = &worker->links[slot];

    /* a connection that closes has its answer out first (by readiness, when its socket takes it not) */
    if ((!keep || stopping) && server_ring_flush(worker, link) != 0)
        keep = 0;
    if (link->broken)
        keep = 0;
    link->linger = !keep && connection->linger;
    /* a handler handed a request not whole read the rest from the socket, and what followed it there
     * is told by no readiness */
    if (server_edge(server) && connection->frame == NULL)
        link->unread = 1;
    link->served++;
    link->idle_since = tessaro_clock_usec();
    return keep && !stopping;
}

/* The bound of a request that begins at first. */
static tessaro_usec_t server_request_deadline(const struct tessaro_server *server, tessaro_usec_t first)
{
    return first + (tessaro_usec_t)server->config.request_seconds * TESSARO_USEC_PER_SEC;
}

/* Whether the connection of slot is a TLS one whose handshake is not done. */
static int server_in_handshake(const server_worker_t *worker, int slot)
{
    return worker->server->tls != NULL && (worker->links[slot].tls == NULL || worker->links[slot].handshaking);
}

/* A TLS connection's first readiness begins its handshake, and each takes it on with what came, by
 * readiness, within a request's bound: its first request comes after it. 1 while it goes on or once
 * the session is made, 0 when it failed. */
static int server_handshake(server_worker_t *worker, int slot)
{
    struct tessaro_server *server = worker->server;
    server_link_t *link = &worker->links[slot];
    int result, write;

    if (link->tls == NULL) {
        if (tessaro_tls_accept_begin(&link->tls, server->tls, link->socket) != 0)
            return 0;
        link->handshaking = 1;
        server_bound(worker, link, server_request_deadline(server, tessaro_clock_usec()));
    }
    server_sends_begin(worker, slot);
    /* the worker's sink takes what the step sends whole: its own sends wait for room */
    result = tessaro_tls_accept_step(link->tls, &write);
    server_sends_end(worker);
    if (result == 0) {
        link->handshaking = 0;
        link->deadline = server_sending(link) ? link->deadline : 0;
    }
    if (result != 0 && result != TESSARO_TIMEOUT)
        __atomic_add_fetch(&server->failed_handshakes, 1, __ATOMIC_RELAXED);
    return (result == 0 || result == TESSARO_TIMEOUT) && !link->broken;
}

/* Serves the request that has come on the connection of slot, read by the handler: 1 when the
 * connection stays. */
static int server_serve(server_worker_t *worker, int slot, int stopping)
{
    struct tessaro_server *server = worker->server;
    tessaro_server_connection_t connection;

    if (server_in_handshake(worker, slot))
        return server_handshake(worker, slot) && !stopping;
    memset(&connection, 0, sizeof(connection));
    connection.deadline = server_request_deadline(server, tessaro_clock_usec());
    return server_handle(worker, slot, &connection, stopping);
}

/* ---- the workers: deferred answers ---- */

static int server_held_framing(struct tessaro_server *server, server_link_t *link);
static void server_request_begins(server_worker_t *worker, server_link_t *link);
static tessaro_usec_t server_stop_by(server_worker_t *worker);

/* The handler of slot's request deferred its answer: the connection serves no request until it is
 * made (what comes behind it waits), and its readiness tells only of its close meanwhile. 1 while it
 * stays (no memory left: it is let go, its answer with it). */
static int server_deferred(server_worker_t *worker, int slot, tessaro_server_deferral_t *deferral, tessaro_usec_t started)
{
#ifdef SERVER_EPOLL
    int epoll = worker->epoll;
#else
    int epoll = -1;
#endif

    if (worker->defers == NULL && (worker->defers = tessaro_server_defers_new(epoll)) == NULL) {
        tessaro_server_deferral_answer(deferral, NULL, &started);
        return 0;
    }
    if (tessaro_server_defers_add(worker->defers, deferral, slot, started) != 0)
        return 0;
    worker->links[slot].deferred = deferral;
    server_ready_mode(worker, slot);
    return 1;
}

/* The answer deferred on slot's connection is due: made and sent as a handler's is, and the connection
 * goes back to its requests (one may have come whole behind it meanwhile, its time counted from now).
 * 1 while it stays. */
static int server_answer_deferred(server_worker_t *worker, int slot)
{
    tessaro_server_deferral_t *deferral = worker->links[slot].deferred;
    int stopping = server_stop_by(worker) > 0 || tessaro_server_deferral_closes(deferral), keep;
    tessaro_server_connection_t connection;
    server_link_t *link;
    tessaro_usec_t started;

    worker->links[slot].deferred = NULL;
    /* a worker that polls waits on it again (see server_deferred_turn) */
    if (!server_edge(worker->server))
        worker->links[slot].closing = 0;
    memset(&connection, 0, sizeof(connection));
    server_connection_of(worker, slot, &connection, stopping);
    server_sends_begin(worker, slot);
    keep = tessaro_server_deferral_answer(deferral, &connection, &started);
    server_account(worker, slot, &connection, started, server_sends_end(worker));
    keep = server_handled(worker, slot, &connection, keep, stopping);
    link = &worker->links[slot];
    server_ready_mode(worker, slot);
    if (!keep || link->broken)
        return 0;
    if (link->have > 0)
        server_request_begins(worker, link);
    if ((worker->server->frame != NULL && server_held_framing(worker->server, link) != TESSARO_FRAME_MORE) || link->unread ||
        tessaro_tls_pending(link->tls) > 0)
        server_queue(worker, link);
    return 1;
}

/* Moves on the deferred answers a wait told of or whose time came, and makes those that are due. */
static void server_defers_turn(server_worker_t *worker)
{
    int slot;

    while ((slot = tessaro_server_defers_due(worker->defers, tessaro_clock_usec())) >= 0)
        if (!server_answer_deferred(worker, slot))
            server_drop(worker, slot);
}

/* A wait told of a connection whose answer is deferred: 0 when its client reset it (it goes, its answer
 * with it); one whose client only shut its sending side still gets its answer, which closes it. */
static int server_deferred_turn(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];
    char first;
    tessaro_size_t len = 1;
    int result = tessaro_socket_peek(link->socket, &first, &len, 0);

    /* (a worker that polls is told of the bytes behind the request too, and of them only once) */
    if (result == TESSARO_END_OF_STREAM || (result == 0 && !server_edge(worker->server)))
        link->closing = 1;
    return !link->reset && (result == 0 || result == TESSARO_TIMEOUT || result == TESSARO_END_OF_STREAM);
}

/* The answer deferred on slot's connection goes unmade: the connection closes. */
static void server_deferral_gone(server_link_t *link)
{
    tessaro_usec_t started;

    if (link->deferred == NULL)
        return;
    tessaro_server_deferral_answer(link->deferred, NULL, &started);
    link->deferred = NULL;
}

/* ---- the workers: requests read as they come ---- */

/* Room for need bytes in the connection's own: doubled, up to the most its request may hold; once a
 * quarter of a request of known length came, all its reader will want, so that a large request is
 * neither held in a room twice its size nor moved again by its reader. */
static int server_link_room(struct tessaro_server *server, server_link_t *link, tessaro_size_t need)
{
    tessaro_size_t room = link->room > 0 ? link->room : SERVER_FIRST_ROOM;
    char *bytes;

    if (need <= link->room)
        return 0;
    while (room < need)
        room *= 2;
    if (link->frame.want > 0 && need <= link->frame.want && need >= link->frame.want / 4)
        room = link->frame.want;
    if (link->frame.most > 0 && room > link->frame.most)
        room = link->frame.most > need ? link->frame.most : need;
    /* a connection's first room is never refused: a small request is not turned away for the bytes
     * large ones hold */
    if (room <= SERVER_FIRST_ROOM)
        server_held(server, link->room, room);
    else if (server_hold(server, room - link->room) != 0) {
        link->over_held = 1;
        return TESSARO_ERROR;
    }
    if ((bytes = (char *)realloc(link->bytes, room)) == NULL) {
        server_held(server, room, link->room);
        return TESSARO_ERROR;
    }
    link->bytes = bytes;
    link->room = room;
    return 0;
}

/* The first bytes of a request have come: its time bound is swept from now on. */
static void server_request_begins(server_worker_t *worker, server_link_t *link)
{
    link->first_byte = tessaro_clock_usec();
    if (server_request_deadline(worker->server, link->first_byte) < worker->next_sweep)
        worker->next_sweep = server_request_deadline(worker->server, link->first_byte);
}

/* Keeps the bytes of slot's request that is not whole yet, data[0..have), in the connection's own:
 * 1, or 0 when no memory is left. */
static int server_keep_bytes(server_worker_t *worker, server_link_t *link, const char *data, tessaro_size_t have)
{
    if (data != link->bytes) {
        if (server_link_room(worker->server, link, have) != 0)
            return 0;
        memcpy(link->bytes, data, have);
    }
    if (link->have == 0)
        server_request_begins(worker, link);
    link->have = have;
    return 1;
}

/* After a request was served: what followed it, rest[0..left), stays as the next request's first
 * bytes (the connection holds none when nothing did). */
static int server_keep_rest(struct tessaro_server *server, server_link_t *link, const char *rest, tessaro_size_t left)
{
    memset(&link->frame, 0, sizeof(link->frame));
    if (left == 0) {
        server_link_free(server, link);
        return 1;
    }
    /* (no arithmetic on a connection that holds no block) */
    if (link->bytes != NULL && rest >= link->bytes && rest < link->bytes + link->room) {
        memmove(link->bytes, rest, left);
    } else {
        if (server_link_room(server, link, left) != 0)
            return 0;
        memcpy(link->bytes, rest, left);
    }
    link->have = left;
    return 1;
}

/* Queues the connection of slot to be served without readiness: it holds a whole request, or bytes
 * its TLS session decrypted (not while its answer waits for room: it is queued again once that went). */
static void server_queue(server_worker_t *worker, server_link_t *link)
{
    if (server_sending(link) || server_wound_down(link) || link->deferred != NULL)
        return;
    if (!link->queued)
        worker->queued++;
    link->queued = 1;
}

/* A whole request in the connection's own bytes, have of them come, goes to the handler as a block it
 * may take, so that it is not copied: what came behind it moves to a block of its own, the connection's
 * from now on.
 * 1 when handed, 0 when the request is not there whole, -1 when no memory is left. */
static int server_hand_over(struct tessaro_server *server, server_link_t *link, tessaro_size_t have,
                            tessaro_server_connection_t *connection)
{
    tessaro_size_t end = link->frame.end, behind;
    char *rest = NULL;

    link->have = have;
    if (end == 0 || end > have)
        return 0;
    if (server_link_room(server, link, end + 1) != 0)
        return -1;
    behind = link->have - end;
    if (behind > 0 && (rest = (char *)malloc(behind)) == NULL)
        return -1;
    if (behind > 0)
        memcpy(rest, link->bytes + end, behind);
    connection->owned = link->bytes;
    connection->owned_room = link->room;
    connection->carry = link->bytes;
    connection->carry_length = end;
    server_held(server, link->room, behind);
    link->bytes = rest;
    link->room = link->have = behind;
    return 1;
}

/* After the handler was handed the block: what came behind the request is what follows it, and a
 * block the handler left is freed, what it did not read of it going first. 0 when no memory is left. */
static int server_take_back(struct tessaro_server *server, server_link_t *link, tessaro_server_connection_t *connection)
{
    tessaro_size_t left = connection->carry_length, room = left + link->have;
    char *bytes;
    int kept;

    if (connection->owned == NULL || left == 0) {
        free(connection->owned);
        connection->owned = NULL;
        connection->carry = link->bytes;
        connection->carry_length = link->have;
        return 1;
    }
    bytes = (char *)malloc(room);
    kept = bytes != NULL;
    if (bytes != NULL) {
        memcpy(bytes, connection->carry, left);
        memcpy(bytes + left, link->bytes, link->have);
    }
    free(connection->owned);
    connection->owned = NULL;
    room = kept ? room : 0;
    server_held(server, link->room, room);
    free(link->bytes);
    link->bytes = bytes;
    link->room = room;
    link->have = 0;
    connection->carry = bytes;
    connection->carry_length = kept ? room : 0;
    return kept;
}

/* How the bytes the connection holds frame a request (TESSARO_FRAME_MORE when it holds none): anything
 * else is a whole request or one to refuse already. */
static int server_held_framing(struct tessaro_server *server, server_link_t *link)
{
    return link->have > 0 ? server->frame(link->bytes, link->have, server->config.max_request_bytes, &link->frame)
                          : TESSARO_FRAME_MORE;
}

/* Serves the request that data[0..have) begins with (whole: as its framing check told, else what came
 * of it by its time bound or the peer's close), and keeps what follows it: 1 when the connection
 * stays. */
static int server_serve_bytes(server_worker_t *worker, int slot, const char *data, tessaro_size_t have, int whole, int stopping)
{
    struct tessaro_server *server = worker->server;
    server_link_t *link = &worker->links[slot];
    tessaro_server_connection_t connection;
    int keep, handed = 0;

    memset(&connection, 0, sizeof(connection));
    connection.deadline = server_request_deadline(server, link->have > 0 ? link->first_byte : tessaro_clock_usec());
    connection.carry = data;
    connection.carry_length = have;
    /* the reader of a whole request is told what the check learned of it; another reads the rest itself */
    connection.frame = whole ? &link->frame : NULL;
    if (data == link->bytes && (handed = server_hand_over(server, link, have, &connection)) < 0)
        return 0;
    keep = server_handle(worker, slot, &connection, stopping);
    link = &worker->links[slot];
    if (handed)
        keep = server_take_back(server, link, &connection) && keep;
    if (!keep || !server_keep_rest(server, link, connection.carry, connection.carry_length))
        return 0;
    if (link->have > 0)
        server_request_begins(worker, link);
    if (server_held_framing(server, link) != TESSARO_FRAME_MORE)
        server_queue(worker, link);
    return 1;
}

/* The connection of slot as the server answers it itself, outside a handler. */
static void server_own_connection(const server_link_t *link, tessaro_server_connection_t *connection)
{
    memset(connection, 0, sizeof(*connection));
    connection->socket = link->socket;
    connection->tls = link->tls;
}

/* A head that asks to be told to go on before its body comes is told so, once. */
static void server_go_on(server_worker_t *worker, int slot)
{
    static const char go_on[] = "HTTP/1.1 100 Continue\r\n\r\n";
    server_link_t *link = &worker->links[slot];
    tessaro_server_connection_t connection;

    if (link->frame.go_on != 1)
        return;
    link->frame.go_on = 2;
    server_own_connection(link, &connection);
    server_sends_begin(worker, slot);
    server_send(&connection, go_on, sizeof(go_on) - 1, TESSARO_USEC_PER_SEC);
    server_sends_end(worker);
}

/* Answers the request coming on slot's connection with a bare status, unread: what still comes of it
 * is read away before the close. */
static void server_refuse_unread(server_worker_t *worker, int slot, int status, const char *reason, const char *text)
{
    server_link_t *link = &worker->links[slot];
    tessaro_server_connection_t connection;

    server_own_connection(link, &connection);
    server_sends_begin(worker, slot);
    server_send_status(&connection, status, reason, text);
    connection.status = status;
    server_account(worker, slot, &connection, link->have > 0 ? link->first_byte : tessaro_clock_usec(), server_sends_end(worker));
    link->linger = 1;
}

/* The bytes of slot's request so far, data[0..have), which its framing check found framed: served
 * once they hold it whole (or what came is refused already, or no more will come: ended), else kept
 * until more comes. 1 when the connection stays. */
static int server_take_framed(server_worker_t *worker, int slot, const char *data, tessaro_size_t have, int framed,
                              int ended, int stopping)
{
    server_link_t *link = &worker->links[slot];

    if (framed == TESSARO_FRAME_MORE && !ended) {
        server_go_on(worker, slot);
        return server_keep_bytes(worker, link, data, have);
    }
    if (framed == TESSARO_FRAME_TOO_LONG) {
        __atomic_add_fetch(&worker->server->refused_too_long, 1, __ATOMIC_RELAXED);
        server_refuse_unread(worker, slot, 413, "Content Too Large", "the request is longer than a request may be\n");
        return 0;
    }
    return server_serve_bytes(worker, slot, data, have, framed == TESSARO_FRAME_WHOLE, stopping);
}

/* The same, the bytes framed here. */
static int server_take_request(server_worker_t *worker, int slot, const char *data, tessaro_size_t have, int ended, int stopping)
{
    struct tessaro_server *server = worker->server;
    int framed = server->frame(data, have, server->config.max_request_bytes, &worker->links[slot].frame);

    return server_take_framed(worker, slot, data, have, framed, ended, stopping);
}

/* tessaro_socket_recv_now, in the ring with what it has queued when it has, and with the answers it
 * holds when they are to go ahead of the request received (see server_answers_go). */
static int server_recv_now(server_worker_t *worker, tessaro_socket_t sock, char *into, tessaro_size_t *len)
{
#ifdef SERVER_EPOLL
    int answers = worker->answers_ahead;

    worker->answers_ahead = 0;
    if (worker->ring != NULL && (answers || tessaro_server_ring_queued(worker->ring)))
        return tessaro_server_ring_recv(worker->ring, sock, into, len, answers);
#else
    (void)worker;
#endif
    return tessaro_socket_recv_now(sock, into, len);
}

/* Whether a receive that waited took what has come on link's connection into the worker's input,
 * which the receive into into (len of room) asked for: *len is then what it took. */
static int server_taken(server_worker_t *worker, server_link_t *link, char *into, tessaro_size_t *len)
{
    if (worker->taken_slot < 0 || link != &worker->links[worker->taken_slot] || into != worker->input)
        return 0;
    worker->taken_slot = -1;
    *len = worker->taken_len;
    return 1;
}

/* One receive of what has come on the connection (through its TLS session: with what that holds),
 * behind the bytes it holds, or into the worker's input when it holds none: *data and *have are then
 * the request's bytes so far. 0, TESSARO_END_OF_STREAM or TESSARO_ERROR. */
static int server_receive(server_worker_t *worker, server_link_t *link, char **data, tessaro_size_t *have)
{
    struct tessaro_server *server = worker->server;
    tessaro_size_t len, got = 0, piece;
    char *into;
    int result;

    if (link->frame.most > 0 && link->have >= link->frame.most)
        return TESSARO_ERROR;
    if (link->have == 0) {
        into = worker->input;
        len = SERVER_INPUT;
    } else {
        if (link->have == link->room && server_link_room(server, link, link->have + 1) != 0)
            return TESSARO_ERROR;
        into = link->bytes + link->have;
        len = link->room - link->have;
    }
    if (link->tls == NULL) {
        piece = len;
        result = server_taken(worker, link, into, &len) ? worker->taken_result : server_recv_now(worker, link->socket, into, &len);
        got = len;
        /* a receive that filled its room may have left bytes, and so may a peer's close; its end,
         * once the requests before it are answered, is to be read again to close the connection */
        link->unread = server_edge(server) &&
                       ((result == 0 && got > 0 && (got == piece || link->closing)) || result == TESSARO_END_OF_STREAM);
    } else {
        /* what the session holds comes without readiness: taken while it holds more and room is left */
        do {
            piece = len - got;
            result = tessaro_tls_recv(link->tls, into + got, &piece, 0);
            got += piece;
        } while (result == 0 && got < len && tessaro_tls_pending(link->tls) > 0);
        if (result == TESSARO_TIMEOUT)
            result = 0;
    }
    *data = link->have == 0 ? worker->input : link->bytes;
    *have = link->have + got;
    return result;
}

/* Takes what has come on the connection of slot in one receive and serves the request once it is
 * whole: 1 when the connection stays. */
static int server_read_link_now(server_worker_t *worker, int slot, int stopping)
{
    server_link_t *link = &worker->links[slot];
    char *data;
    tessaro_size_t have;
    int result, keep;

    if (server_in_handshake(worker, slot)) {
        if (!server_handshake(worker, slot) || stopping)
            return 0;
        /* the request may have come with the handshake's last bytes */
        if (!link->handshaking && tessaro_tls_pending(link->tls) > 0)
            server_queue(worker, link);
        return 1;
    }
    if ((result = server_receive(worker, link, &data, &have)) == TESSARO_ERROR)
        return 0;
    if (have == 0)
        return result == 0;
    keep = server_take_request(worker, slot, data, have, result != 0, stopping);
    link = &worker->links[slot];
    if (keep && (link->unread || tessaro_tls_pending(link->tls) > 0))
        server_queue(worker, link);
    return keep;
}

/* The same; a request the bytes held by all connections left no room for is answered 503. */
static int server_read_link(server_worker_t *worker, int slot, int stopping)
{
    int keep = server_read_link_now(worker, slot, stopping);

    if (!keep && worker->links[slot].over_held && !worker->links[slot].broken) {
        __atomic_add_fetch(&worker->server->refused_held, 1, __ATOMIC_RELAXED);
        server_refuse_unread(worker, slot, 503, "Service Unavailable", "the server holds as many requests as it may\n");
    }
    return keep;
}

/* Serves the connection of slot queued: its whole request held (or its TLS session's bytes first
 * taken), else what waits unread in its socket: 1 when the connection stays. */
static int server_serve_queued(server_worker_t *worker, int slot, int stopping)
{
    server_link_t *link = &worker->links[slot];
    int framed, whole, keep;

    link->queued = 0;
    worker->queued--;
    /* its answer waits for room (or is deferred): it is queued again once that went */
    if (server_sending(link) || server_wound_down(link) || link->deferred != NULL)
        return 1;
    framed = server_held_framing(worker->server, link);
    whole = framed != TESSARO_FRAME_MORE;
    if (tessaro_tls_pending(link->tls) > 0 || (!whole && link->unread))
        return server_read_link(worker, slot, stopping);
    /* queued for a request a readiness of the round served meanwhile */
    if (!whole)
        return 1;
    /* what the framing check found above stands: the bytes are the same */
    keep = server_take_framed(worker, slot, link->bytes, link->have, framed, 0, stopping);
    link = &worker->links[slot];
    /* a request at a time: what waits in the socket is taken at the next round */
    if (keep && link->unread)
        server_queue(worker, link);
    return keep;
}

/* Whether a stop's bound has passed: no request begins after it. */
static int server_past(tessaro_usec_t stop_by)
{
    return stop_by > 0 && tessaro_clock_usec() >= stop_by;
}

/* The stop's bound, from when the worker first sees the server stop (0 while it does not). */
static tessaro_usec_t server_stop_by(server_worker_t *worker)
{
    if (worker->stop_by == 0 && worker->server->stopping)
        worker->stop_by = tessaro_clock_usec() + (tessaro_usec_t)worker->server->config.stop_seconds * TESSARO_USEC_PER_SEC;
    return worker->stop_by;
}

/* Between a round's requests: once the round has run a slice since it last looked (at *looked), the
 * answers the ring holds go, and what the listener has is taken, the first few served at once; once the
 * round is long, each answer goes as soon as it is made (held for the next look, it would wait for the
 * costly request served next). Whether the round, begun at started, is long. */
static int server_look_between(server_worker_t *worker, tessaro_usec_t *looked, tessaro_usec_t started)
{
    tessaro_usec_t now = tessaro_clock_usec();
    int long_round = now - started >= SERVER_ROUND_SLICE_USEC;

    if (now - *looked < SERVER_ROUND_SLICE_USEC && !long_round)
        return 0;
#ifdef SERVER_EPOLL
    if (worker->ring != NULL)
        tessaro_server_ring_send(worker->ring);
#endif
    if (now - *looked < SERVER_ROUND_SLICE_USEC)
        return 1;
    if (worker->stop_by == 0 && !worker->resting && !worker->server->stopping)
        server_accept_round(worker, now);
    *looked = tessaro_clock_usec();
    return 1;
}

/* The answers the ring holds go with the next receive when another request is served after them in
 * the round, or a connection accepted after them (more): held for the wait, each would wait for those
 * requests too, and the clients of a worker would call again all at once, in step round after round,
 * where each may make its next call while the worker serves the others. The round's last answer
 * still goes with the wait. */
static void server_answers_go(server_worker_t *worker, int more)
{
    worker->answers_ahead = more;
}

/* Serves what readiness or the queue found on the connections, each once: the round's ready slots and
 * then those queued before it; once stopping, until the stop's bound, which is looked at again before
 * each: a long round does not serve on past a stop that came meanwhile. A long round takes new
 * connections between its requests, and serves its newest readiness first from then on: a request
 * that has just come does not wait for every costly one that came before it (a flood of them), and
 * those wait no longer than the round does. A round begun at started, which a long one before it makes
 * long from its start. */
static void server_serve_round(server_worker_t *worker, tessaro_usec_t started)
{
    tessaro_usec_t stop_by, looked = tessaro_clock_usec();
    int front = 0, back = worker->ready_count - 1, newest_first = looked - started >= SERVER_ROUND_SLICE_USEC, slot,
        queued = worker->queued, keep, stopping, few = worker->ready_count + worker->queued <= SERVER_ROUND_AT_ONCE;

    while (front <= back) {
        slot = worker->ready[newest_first ? back-- : front++];
        stop_by = server_stop_by(worker);
        stopping = stop_by > 0;
        if (worker->links[slot].next_free != SERVER_SLOT_USED)
            continue;
        if (server_sending(&worker->links[slot]) || server_wound_down(&worker->links[slot]))
            keep = server_busy_turn(worker, slot);
        else if (worker->links[slot].deferred != NULL)
            keep = server_deferred_turn(worker, slot);
        else if (server_past(stop_by))
            continue;
        else
            keep = worker->server->frame != NULL ? server_read_link(worker, slot, stopping) : server_serve_link(worker, slot, stopping);
        if (!keep)
            server_drop(worker, slot);
#ifdef SERVER_EPOLL
        else
            server_even(worker, slot);
#endif
        newest_first = server_look_between(worker, &looked, started);
        server_answers_go(worker, few && (front <= back || queued > 0));
#ifdef SERVER_EPOLL
        if (newest_first)
            server_share(worker, &front, &back);
#endif
    }
    for (slot = 0; queued > 0 && slot < worker->room && !server_past(stop_by = server_stop_by(worker)); slot++) {
        if (worker->links[slot].next_free != SERVER_SLOT_USED || !worker->links[slot].queued)
            continue;
        stopping = stop_by > 0;
        queued--;
        if (!server_serve_queued(worker, slot, stopping))
            server_drop(worker, slot);
        server_look_between(worker, &looked, started);
        server_answers_go(worker, few && queued > 0);
    }
}

/* Serves the connection of slot that has a request, and the next ones its TLS session already
 * holds (no readiness tells of them), a few at most: 1 when the connection stays. */
static int server_serve_link(server_worker_t *worker, int slot, int stopping)
{
    int keep = server_serve(worker, slot, stopping), row;

    for (row = 1; keep && row < SERVER_PENDING_IN_A_ROW && tessaro_tls_pending(worker->links[slot].tls) > 0; row++)
        keep = server_serve(worker, slot, stopping);
    return keep;
}

/* Whether a request has begun to come on the connection of slot since its last readiness. */
static int server_has_request(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];
    char first;
    tessaro_size_t len = 1;

    if (link->have > 0 || tessaro_tls_pending(link->tls) > 0)
        return 1;
    return tessaro_socket_peek(link->socket, &first, &len, 0) == 0 && len == 1;
}

/* Once stopping, a connection waiting for its next request is closed (one whose request has come
 * meanwhile is answered first: a close with its bytes unread would reset the connection, and the
 * client could not tell whether it was taken); one whose request is coming is left to come. Past the
 * stop's bound (a request held the worker across it) no request begins: the connection is left to the
 * stop's close, which counts one whose request came as cut. */
static void server_sweep_stopping(server_worker_t *worker, int slot)
{
    if (server_past(worker->stop_by))
        return;
    if (worker->server->frame == NULL) {
        if (server_has_request(worker, slot))
            server_serve_link(worker, slot, 1);
        server_drop(worker, slot);
    } else if (!server_read_link(worker, slot, 1) || (worker->links[slot].have == 0 && worker->links[slot].deferred == NULL)) {
        server_drop(worker, slot);
    }
}

/* A request that has come in part past its time bound: what came goes to the handler, whose reading
 * finds the time passed and answers so. */
static void server_sweep_late(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];

    __atomic_add_fetch(&worker->server->refused_late, 1, __ATOMIC_RELAXED);
    server_serve_bytes(worker, slot, link->bytes, link->have, 0, 1);
    server_drop(worker, slot);
}

/* Closes the connections past their idle bound and answers the requests past their time bound, and
 * once stopping closes those waiting for their next request; notes when the next one may pass its
 * bound. */
static void server_sweep(server_worker_t *worker, tessaro_usec_t now, int stopping)
{
    tessaro_usec_t idle = (tessaro_usec_t)worker->server->config.idle_seconds * TESSARO_USEC_PER_SEC;
    tessaro_usec_t late;
    int slot;

    worker->next_sweep = now + idle;
    for (slot = 0; slot < worker->room; slot++) {
        server_link_t *link = &worker->links[slot];

        /* a deferred answer's time is its own */
        if (link->next_free != SERVER_SLOT_USED || link->deferred != NULL)
            continue;
        /* a handshake, an answer's send or a drain past its bound */
        if (link->deadline > 0) {
            if (now >= link->deadline && server_sending(link))
                __atomic_add_fetch(&worker->server->cut_sends, 1, __ATOMIC_RELAXED);
            else if (now >= link->deadline && link->handshaking)
                __atomic_add_fetch(&worker->server->failed_handshakes, 1, __ATOMIC_RELAXED);
            if (now >= link->deadline)
                server_close(worker, slot);
            else if (link->deadline < worker->next_sweep)
                worker->next_sweep = link->deadline;
            continue;
        }
        late = server_request_deadline(worker->server, link->first_byte);
        if (link->have > 0 && now >= late) {
            server_sweep_late(worker, slot);
        } else if (link->have > 0) {
            if (late < worker->next_sweep)
                worker->next_sweep = late;
        } else if (stopping && link->served > 0) {
            server_sweep_stopping(worker, slot);
        } else if (now - link->idle_since >= idle) {
            server_drop(worker, slot);
        } else if (link->idle_since + idle < worker->next_sweep) {
            worker->next_sweep = link->idle_since + idle;
        }
    }
}

/* Milliseconds to wait: until the next idle bound, or once stopping the stop's bound; none once
 * stopping while a connection waits for its next request, which the round closes unless it came. */
static int server_wait_ms(server_worker_t *worker, tessaro_usec_t now, tessaro_usec_t stop_by)
{
    tessaro_usec_t first = stop_by > 0 ? stop_by : worker->next_sweep, deferred = tessaro_server_defers_next(worker->defers);
    int slot;

    if (worker->queued > 0)
        return 0;
    for (slot = 0; stop_by > 0 && slot < worker->room; slot++)
        if (worker->links[slot].next_free == SERVER_SLOT_USED && worker->links[slot].served > 0 && worker->links[slot].have == 0 &&
            worker->links[slot].deadline == 0 && worker->links[slot].deferred == NULL)
            return 0;
    if (stop_by > 0 && worker->next_sweep < first)
        first = worker->next_sweep;
    if (deferred > 0 && deferred < first)
        first = deferred;
    if (worker->resting && worker->rest_until < first)
        first = worker->rest_until;
    return first <= now ? 0 : (int)((first - now + 999) / 1000);
}

/* Whether another worker waits with nothing to serve (serving 0), or serves while its wait in the ring
 * holds the listener's (serving 1). Each worker says what it does before it looks at the others. */
static int server_other(const server_worker_t *worker, int serving)
{
    struct tessaro_server *server = worker->server;
    int i, started = __atomic_load_n(&server->worker_count, __ATOMIC_ACQUIRE);
    const server_worker_t *other;

    for (i = 0; i < started; i++) {
        other = &server->workers[i];
        if (other != worker && (__atomic_load_n(&other->serving_since, __ATOMIC_SEQ_CST) != 0) == serving &&
            (!serving || __atomic_load_n(&other->listening, __ATOMIC_SEQ_CST)))
            return 1;
    }
    return 0;
}

/* A round about to serve whose wait in the ring holds the listener's, which takes the listener's one
 * wake-up whether its worker waits or serves (epoll's own goes only to a worker in its wait): while
 * another worker waits, that wait is ended, so that a connection that comes meanwhile wakes that one
 * rather than wait for this round. The end goes with the round's first receive (a kept client's
 * request then costs no call of its own for it), or before any other step that may take long. */
static void server_ready_serving(server_worker_t *worker)
{
#ifdef SERVER_EPOLL
    if (worker->ring == NULL || (worker->ready_count == 0 && worker->queued == 0) ||
        !__atomic_load_n(&worker->listening, __ATOMIC_SEQ_CST) || !server_other(worker, 0))
        return;
    __atomic_store_n(&worker->listening, 0, __ATOMIC_SEQ_CST);
    tessaro_server_ring_serving(worker->ring);
#else
    (void)worker;
#endif
}

/* The connection a worker about to wait may wait on alone (see server_kept_wait), or -1: its only one,
 * kept, whose client called again within a slice of its last answer and has nothing in hand, of a
 * worker with nothing else to do until then while another waits, taking the listener and what is
 * handed over; not one that holds less than its fair share while another holds more, which waits
 * where that one hands it some. */
static int server_kept_slot(server_worker_t *worker, int ms, int stopping)
{
#ifdef SERVER_EPOLL
    int slot = worker->last_slot;
    const server_link_t *link;

    if (stopping || worker->server->stopping || !worker->server->kept_waits || worker->count != 1 || slot < 0 ||
        slot >= worker->room || worker->queued > 0 || worker->resting || tessaro_server_defers_next(worker->defers) != 0 ||
        (ms >= 0 && ms <= SERVER_KEPT_WAIT_USEC / 1000))
        return -1;
    link = &worker->links[slot];
    if (link->next_free != SERVER_SLOT_USED || !link->quick || link->served < 2 || link->have > 0 || link->unread ||
        link->closing || link->deadline > 0 || link->broken || server_sending(link) || server_wound_down(link) ||
        link->deferred != NULL || __atomic_load_n(&worker->inbox_count, __ATOMIC_ACQUIRE) > 0 || !server_other(worker, 0) ||
        server_underloaded(worker))
        return -1;
    return slot;
#else
    (void)worker;
    (void)ms;
    (void)stopping;
    return -1;
#endif
}

#ifdef SERVER_EPOLL
/* What a receive that waited on slot's connection got (as recv: bytes, or -1 and error) is the round's
 * to serve; none by the wait's end, the connection is waited on in the set again. */
static void server_kept_got(server_worker_t *worker, int slot, long got, int error)
{
    server_link_t *link = &worker->links[slot];
    tessaro_size_t len = SERVER_INPUT;

    worker->taken_result = tessaro_socket_received(got, error == EINTR ? EAGAIN : error, &len);
    /* the wait's bound passed (its client calls again no longer at once), or a signal came */
    if (got < 0 && (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)) {
        link->quick = error == EINTR;
        return;
    }
    worker->taken_slot = slot;
    worker->taken_len = len;
    worker->ready[worker->ready_count++] = slot;
}

/* Whether slot's connection may be waited on alone once its answer was given to go: one that did not
 * go whole waits for room by readiness, and one whose send failed is to be read at once to its end. */
static int server_kept_waitable(const server_link_t *link)
{
    return link->next_free == SERVER_SLOT_USED && !link->broken && !link->unread && !link->closing && !server_sending(link);
}

/* Whether the server holds no more connections than it has workers: a worker that does not sleep then
 * takes no processor that another worker's connections want (with more, the others serve them
 * meanwhile, however few this one holds). */
static int server_spare(struct tessaro_server *server)
{
    return __atomic_load_n(&server->connections, __ATOMIC_RELAXED) <= __atomic_load_n(&server->worker_count, __ATOMIC_ACQUIRE);
}

/* Waits for the next request of slot's connection in a receive of its own, a while at most, once its
 * answer went, so that the request costs the answer's send and this receive, and no readiness. Through
 * the ring, while the workers have processors to spare (server_spare), the answer and the receive go
 * in one call, and the receive's end is looked for a moment without sleeping: a client that calls
 * again at once then finds this thread awake, next to it, where a thread that slept waits for its
 * processor to be woken, on each side of each request. Else the answer goes, then a receive that
 * sleeps: the client's send wakes it as it wakes one blocked in a receive. The
 * listener's wait in the ring ends with the answer: this worker counts as serving, and the waiting one
 * takes what comes meanwhile. 1 when the listener's wait had ended with connections already (they are
 * this worker's to take: it waits for none). */
static int server_kept_wait(server_worker_t *worker, int slot)
{
    server_link_t *link = &worker->links[slot];
    long got;
    int error, accepting = 0, waits;

    worker->ready_count = 0;
    worker->answers_ahead = 0;
    if (worker->ring != NULL) {
        if (__atomic_load_n(&worker->listening, __ATOMIC_SEQ_CST)) {
            __atomic_store_n(&worker->listening, 0, __ATOMIC_SEQ_CST);
            tessaro_server_ring_serving(worker->ring);
        }
        if (server_spare(worker->server) &&
            tessaro_server_ring_kept_begin(worker->ring, link->socket, worker->input, SERVER_INPUT) == 0) {
            accepting = tessaro_server_ring_accepting(worker->ring);
            waits = !accepting && server_kept_waitable(&worker->links[slot]);
            got = tessaro_server_ring_kept_end(worker->ring, waits ? SERVER_KEPT_SPIN_USEC : 0, waits ? SERVER_KEPT_WAIT_USEC / 1000 : 0,
                                               &error);
            /* (bytes taken behind an answer that waits for room are kept with the connection) */
            if (worker->links[slot].next_free == SERVER_SLOT_USED)
                server_kept_got(worker, slot, got, error);
            return accepting;
        }
        tessaro_server_ring_send(worker->ring);
        tessaro_server_ring_submit(worker->ring);
        if (tessaro_server_ring_accepting(worker->ring))
            return 1;
    }
    if (!server_kept_waitable(link))
        return 0;
    got = (long)recv(link->socket, worker->input, SERVER_INPUT, 0);
    error = got < 0 ? errno : 0;
    server_kept_got(worker, slot, got, error);
    return 0;
}
#endif

/* A server that reads plain requests itself bounds the receives that wait (server_kept_wait's alone: the
 * others never wait), on the listener, whose connections take it with the rest of its options
 * (this system's accepted sockets begin as copies of the listener): no call of its own per connection. */
static void server_kept_waits(struct tessaro_server *server)
{
#ifdef SERVER_EPOLL
    struct timeval bound;

    bound.tv_sec = 0;
    bound.tv_usec = SERVER_KEPT_WAIT_USEC;
    server->kept_waits =
        server_edge(server) && setsockopt(server->listener, SOL_SOCKET, SO_RCVTIMEO, (const char *)&bound, sizeof(bound)) == 0;
#else
    (void)server;
#endif
}

/* What a receive that waited took and the round did not serve (a stop's bound passed meanwhile) stays
 * the connection's, as the first bytes of its next request. */
static void server_taken_keep(server_worker_t *worker)
{
    server_link_t *link;

    if (worker->taken_slot < 0)
        return;
    link = &worker->links[worker->taken_slot];
    worker->taken_slot = -1;
    if (worker->taken_len == 0 || !server_keep_bytes(worker, link, worker->input, worker->taken_len))
        link->unread = 1;
    server_queue(worker, link);
}

/* The end of a round's serving: what the ring still holds queued goes; 1 when the listener had
 * connections already as its wait ended (they are this worker's to take). */
static int server_ready_served(server_worker_t *worker)
{
#ifdef SERVER_EPOLL
    if (worker->ring == NULL)
        return 0;
    tessaro_server_ring_submit(worker->ring);
    return tessaro_server_ring_accepting(worker->ring);
#else
    (void)worker;
    return 0;
#endif
}

/* One round: wait, serve each connection that has a request (or closes), drop the idle, accept. A worker
 * about to wait while another serves with the listener's wait (none waited when it began) looks at the
 * listener a slice from now, and so every slice while that lasts: the connection that other's wait took
 * waits no longer than that. */
static void server_round(server_worker_t *worker, tessaro_usec_t stop_by)
{
    tessaro_usec_t now = tessaro_clock_usec(), began, round_began;
    int stopping = stop_by > 0, ms = server_wait_ms(worker, now, stop_by);
    int accepting = 0, looks = 0, kept = server_kept_slot(worker, ms, stopping);

#ifdef SERVER_EPOLL
    if (kept >= 0)
        accepting = server_kept_wait(worker, kept);
    /* (else its answer waits for room, the wait's bound passed, or connections wait at the listener) */
    if (kept >= 0 && worker->ready_count > 0)
        ms = 0;
    else
        kept = -1;
    if (accepting)
        ms = 0;
#endif
    __atomic_store_n(&worker->serving_since, ms != 0 && !stopping ? 0 : now, __ATOMIC_SEQ_CST);
    if (ms != 0 && !stopping && !worker->resting && server_other(worker, 1)) {
        looks = 1;
        if (ms < 0 || ms > SERVER_ROUND_SLICE_USEC / 1000)
            ms = SERVER_ROUND_SLICE_USEC / 1000;
    }
    if (kept < 0)
        accepting = server_ready_wait(worker, ms, stopping) || looks || accepting;
    /* what a round finds after a long one came while that held the worker: the newest of it is served
     * first, as in a long round, not behind a costly request that came before it */
    round_began = tessaro_clock_usec();
    __atomic_store_n(&worker->serving_since, round_began, __ATOMIC_SEQ_CST);
    server_ready_serving(worker);
    began = worker->held_since > 0 ? worker->held_since : round_began;
    server_serve_round(worker, began);
    server_taken_keep(worker);
    accepting = server_ready_served(worker) || accepting;
    server_defers_turn(worker);
    now = tessaro_clock_usec();
    if (stopping || now >= worker->next_sweep)
        server_sweep(worker, now, stopping);
    if (worker->resting && !stopping && now >= worker->rest_until) {
        server_ready_rest(worker, 0);
        accepting = 1;
    }
    /* (a stop that came during the round takes what waits as the stop does) */
    if (accepting && !stopping && !worker->resting && !worker->server->stopping)
        server_accept_round(worker, now);
    worker->held_since = tessaro_clock_usec() - round_began >= SERVER_ROUND_SLICE_USEC ? began : 0;
}

/* Whether a stopping worker holds no connection, none handed to it meanwhile either: another worker
 * may have handed it one it accepted before the stop, which is served within the bound as its own
 * (from now on the giver keeps what it would hand). */
static int server_through(server_worker_t *worker)
{
#ifdef SERVER_EPOLL
    if (worker->count == 0)
        server_inbox_take(worker, tessaro_clock_usec(), 1);
#endif
    return worker->count == 0;
}

#ifdef _WIN32
static unsigned int __stdcall server_worker_main(void *param)
#else
static void *server_worker_main(void *param)
#endif
{
    server_worker_t *worker = (server_worker_t *)param;
    struct tessaro_server *server = worker->server;
    tessaro_usec_t stop_by = 0;
    int slot;

    worker->next_sweep = tessaro_clock_usec() + (tessaro_usec_t)server->config.idle_seconds * TESSARO_USEC_PER_SEC;
    server_ready_ring(worker);
    for (;;) {
        if (stop_by == 0 && server_stop_by(worker) != 0) {
            stop_by = worker->stop_by;
            server_ready_quiet(worker);
            /* the connections the system accepted before the stop are served too */
            while (server_accept(worker, tessaro_clock_usec(), 0) == 0)
                ;
        }
        if (stop_by != 0 && (tessaro_clock_usec() >= stop_by || server_through(worker)))
            break;
        server_round(worker, stop_by);
    }
#ifdef SERVER_EPOLL
    /* what was handed over late is closed with the rest */
    server_inbox_take(worker, tessaro_clock_usec(), 1);
#endif
    /* cut: those with a request unanswered, or whose first request never came; one handed over
     * late that waits for its next request is closed as the stop closes such */
    worker->cut = 0;
    worker->closing_all = 1;
    for (slot = 0; slot < worker->room; slot++) {
        server_link_t *link = &worker->links[slot];

        if (link->next_free != SERVER_SLOT_USED)
            continue;
        /* an answer that went whole and a drain are no request cut */
        if ((server_sending(link) && !link->ending) || link->deferred != NULL ||
            (!server_sending(link) && !server_wound_down(link) && (link->served == 0 || server_has_request(worker, slot))))
            worker->cut++;
        server_drop(worker, slot);
    }
#ifdef SERVER_EPOLL
    /* its wait ends in the thread that made it */
    tessaro_server_ring_close(worker->ring);
    worker->ring = NULL;
#endif
    tessaro_server_defers_free(worker->defers);
    worker->defers = NULL;
    if (worker->scratch != NULL && server->handler.free_scratch != NULL)
        server->handler.free_scratch(worker->scratch);
    worker->scratch = NULL;
    return 0;
}

/* ---- the server ---- */

/* The default connection cap: under the process's descriptors, some kept for the workers' own and
 * the process's other files, so that the cap answers 503 before the system refuses descriptors. */
static int server_default_connections(int workers)
{
#ifndef _WIN32
    struct rlimit limit;
    long room;

    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        room = (long)limit.rlim_cur - SERVER_SPARE_DESCRIPTORS - 4L * workers;
        if (room < SERVER_DEFAULT_CONNECTIONS)
            return room > 1 ? (int)room : 1;
    }
#else
    (void)workers;
#endif
    return SERVER_DEFAULT_CONNECTIONS;
}

static void server_defaults(tessaro_server_config_t *config)
{
    if (config->workers <= 0)
        config->workers = server_processors();
    if (config->max_connections <= 0)
        config->max_connections = server_default_connections(config->workers);
    if (config->idle_seconds <= 0)
        config->idle_seconds = SERVER_DEFAULT_IDLE;
    if (config->request_seconds <= 0)
        config->request_seconds = SERVER_DEFAULT_REQUEST;
    if (config->stop_seconds <= 0)
        config->stop_seconds = SERVER_DEFAULT_STOP;
    if (config->backlog <= 0)
        config->backlog = SERVER_DEFAULT_BACKLOG;
    if (config->send_seconds <= 0)
        config->send_seconds = SERVER_DEFAULT_SEND;
    if (config->max_held_bytes == 0)
        config->max_held_bytes = SERVER_DEFAULT_HELD;
}

/* The certificate and key connections are served with, when the configuration names them. */
static int server_tls(struct tessaro_server *server)
{
    const tessaro_server_config_t *config = &server->config;

    if (config->tls_certificate == NULL && config->tls_key == NULL)
        return 0;
    if (config->tls_certificate == NULL || config->tls_key == NULL)
        return TESSARO_TLS_CERTIFICATE;
    return tessaro_tls_server_new(&server->tls, config->tls_certificate, config->tls_key);
}

int tessaro_server_start(tessaro_server_t **server_out, const tessaro_server_config_t *config,
                         const tessaro_server_handler_t *handler)
{
    return tessaro_server_start_reading(server_out, config, handler, NULL);
}

int tessaro_server_start_reading(tessaro_server_t **server_out, const tessaro_server_config_t *config,
                                 const tessaro_server_handler_t *handler, tessaro_server_frame_fn frame)
{
    struct tessaro_server *server = (struct tessaro_server *)calloc(1, sizeof(*server));
    int result;
    int i;

    *server_out = NULL;
    if (server == NULL || handler == NULL || handler->serve == NULL) {
        free(server);
        return TESSARO_ERROR;
    }
#ifdef _WIN32
    {
        /* counted: the matching WSACleanup is tessaro_server_free's */
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
            free(server);
            return TESSARO_ERROR;
        }
        server->winsock = 1;
    }
#endif
    if (config != NULL)
        server->config = *config;
    server_defaults(&server->config);
    server->handler = *handler;
    server->frame = frame;
    server->listener = INVALID_SOCKET;
    server->spare = server_spare_new();
#ifdef _WIN32
    InitializeSRWLock(&server->accepts);
#else
    pthread_rwlock_init(&server->accepts, NULL);
#endif
#ifdef _WIN32
    server->wake_read = server->wake_write = INVALID_SOCKET;
#else
    server->wake_read = server->wake_write = -1;
#endif
    server->workers = (server_worker_t *)calloc((size_t)server->config.workers, sizeof(*server->workers));
    result = server->workers == NULL ? TESSARO_ERROR : server_wake_open(server);
    if (result == 0)
        result = server_tls(server);
    if (result == 0)
        result = tessaro_server_documents_new(&server->documents, server->config.documents, server->config.wsdl,
                                              server->config.public_address);
    /* the counters are answered as a document is, by the handler's one reading of each request */
    if (result == 0 && server->config.metrics_path != NULL)
        result = tessaro_server_documents_metrics(&server->documents, server->config.metrics_path, server);
    if (result == 0)
        result = server_listen(server);
    if (result == 0)
        server_kept_waits(server);
    for (i = 0; server->workers != NULL && i < server->config.workers; i++) {
        server->workers[i].server = server;
        server->workers[i].free_slot = -1;
        server->workers[i].sink.sink.socket = INVALID_SOCKET;
        server->workers[i].sink.sink.take = server_sink_take;
        server->workers[i].sink.sink.flush = server_sink_flush;
        server->workers[i].sink.sink.adopt = server_sink_adopt;
        server->workers[i].sink.worker = &server->workers[i];
        server->workers[i].last_slot = server->workers[i].taken_slot = -1;
#ifdef SERVER_EPOLL
        server->workers[i].epoll = server->workers[i].inbox_wake = -1;
#endif
    }
    for (i = 0; result == 0 && i < server->config.workers; i++) {
        if (frame != NULL && (server->workers[i].input = (char *)malloc(SERVER_INPUT)) == NULL)
            result = TESSARO_ERROR;
        else if (server_grow(&server->workers[i]) != 0 || server_ready_open(&server->workers[i]) != 0 ||
                 server_thread_start(&server->workers[i]) != 0)
            result = TESSARO_ERROR;
        else
            server->workers[i].started = 1;
        __atomic_store_n(&server->worker_count, i + 1, __ATOMIC_RELEASE);
    }
    if (result != 0) {
        tessaro_server_free(server);
        return result;
    }
    *server_out = server;
    return 0;
}

tessaro_port_t tessaro_server_port(const tessaro_server_t *server)
{
    return server->port;
}

void tessaro_server_stop(tessaro_server_t *server)
{
    if (server == NULL)
        return;
    server->stopping = 1;
    server_wake(server);
}

int tessaro_server_wait(tessaro_server_t *server)
{
    int cut = 0;
    int i;

    if (server->waited)
        return 0;
    for (i = 0; i < server->worker_count; i++) {
        if (!server->workers[i].started)
            continue;
        server_thread_join(&server->workers[i]);
        cut += server->workers[i].cut;
    }
    /* no worker accepts any more: what still comes is refused at once rather than left waiting */
    if (server->listener != INVALID_SOCKET)
        tessaro_socket_close(server->listener);
    server->listener = INVALID_SOCKET;
    server->waited = 1;
    return cut > 0 ? TESSARO_TIMEOUT : 0;
}

void tessaro_server_free(tessaro_server_t *server)
{
    int i;

    if (server == NULL)
        return;
    tessaro_server_stop(server);
    tessaro_server_wait(server);
    if (server_signalled == server)
        server_signalled = NULL;
    if (server->listener != INVALID_SOCKET)
        tessaro_socket_close(server->listener);
    server_wake_close(server);
    for (i = 0; server->workers != NULL && i < server->config.workers; i++) {
        server_ready_close(&server->workers[i]);
        free(server->workers[i].links);
        free(server->workers[i].ready);
        free(server->workers[i].input);
#ifndef SERVER_EPOLL
        free(server->workers[i].fds);
        free(server->workers[i].slots);
#endif
    }
    tessaro_tls_server_free(server->tls);
    server_spare_free(server->spare);
#ifndef _WIN32
    pthread_rwlock_destroy(&server->accepts);
#endif
    tessaro_server_documents_free(server->documents);
    free(server->workers);
#ifdef _WIN32
    if (server->winsock)
        WSACleanup();
#endif
    free(server);
}
