// SPDX-License-Identifier: Apache-2.0
/* tessaro: the server's hold on one socket's sends. While a worker of the server serves a request on
 * a connection, the sends the handler makes on its socket from that thread go to the worker, which
 * sends them itself with its next wait; anything else on that socket first sends what it holds.
 * Not for the generated code's own use. */
#ifndef TESSARO_SOCKET_SINK_H
#define TESSARO_SOCKET_SINK_H

#include "tessaro_socket.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_socket_sink {
    tessaro_socket_t socket;
    /* takes len bytes to send by timeout: 0, or non-zero when they are to go at once instead */
    int (*take)(struct tessaro_socket_sink *sink, const void *buf, tessaro_size_t len, tessaro_usec_t timeout);
    /* sends what it holds: 0, or the send's failure */
    int (*flush)(struct tessaro_socket_sink *sink);
    /* NULL, or takes bytes[0..len) to send as they are, not copied: release(owner) is called once they
     * went or the connection closed (release NULL: they outlive the connection). 0 when taken, non-zero
     * when they are to go at once instead */
    int (*adopt)(struct tessaro_socket_sink *sink, const char *bytes, tessaro_size_t len, void (*release)(void *owner), void *owner);
} tessaro_socket_sink_t;

/* The calling thread's sink from now on (NULL: none). */
void tessaro_socket_sink_set(tessaro_socket_sink_t *sink);
/* Gives len bytes to the calling thread's sink when it holds sock's sends: 1 when it took them, else 0
 * (they are to be sent by the caller). For sessions that write the socket below the library's sends. */
int tessaro_socket_sink_send(tessaro_socket_t sock, const void *buf, tessaro_size_t len);
/* Gives bytes[0..len) to the calling thread's sink when it holds sock's sends and takes them as they
 * are (see adopt): 1 when it took them, whose release is then the sink's, else 0. */
int tessaro_socket_sink_adopt(tessaro_socket_t sock, const char *bytes, tessaro_size_t len, void (*release)(void *owner), void *owner);

#ifdef __cplusplus
}
#endif

#endif
