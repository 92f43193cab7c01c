// SPDX-License-Identifier: Apache-2.0
#pragma once

// The server tests' plain protocol: a request is a line, and a client's connection whose receives end
// within a few seconds, so that a call never answered fails rather than hangs.

#include "LoopbackSockets.h"
#include "tessaro_server.h"

#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cstring>

namespace server_lines {

inline int lineFrame(const char* bytes, tessaro_size_t have, tessaro_size_t, tessaro_server_frame_t* state)
{
    state->most = 4096;
    return std::memchr(bytes, '\n', have) != nullptr ? TESSARO_FRAME_WHOLE : TESSARO_FRAME_MORE;
}

inline tessaro_socket_t connectBounded(tessaro_port_t port)
{
    const tessaro_socket_t sock = loopback::connectTo(port);
    timeval bound = {5, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof(bound));
    int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return sock;
}

} // namespace server_lines
