// SPDX-License-Identifier: Apache-2.0
// The support library's connect deadline, proxy tunnel and kept connections over loopback, on
// POSIX and under Winsock.

#include "LoopbackSockets.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace {

const tessaro_usec_t Second = TESSARO_USEC_PER_SEC;

// A connect to a listener whose accept queue is full ends at its deadline
// instead of waiting for the system's own retries.
TEST(TessaroConnect, AFullAcceptQueueEndsAtTheDeadline)
{
    tessaro_socket_t listener;
    ASSERT_EQ(tessaro_socket_create_tcp_listen(&listener, 0, 0), 0);
    const tessaro_port_t port = loopback::portOf(listener);
    std::vector<tessaro_socket_t> held;
    int result = 0;
    for (int i = 0; i < 64 && result == 0; ++i) {
        tessaro_socket_t sock;
        ASSERT_EQ(tessaro_create_tcp_socket(&sock), 0);
        result = tessaro_connect_within(sock, "127.0.0.1", port, Second / 5);
        held.push_back(sock);
    }
    EXPECT_EQ(result, TESSARO_TIMEOUT);
    for (tessaro_socket_t sock : held)
        tessaro_socket_close(sock);
    tessaro_socket_close(listener);

    tessaro_socket_t refused;
    ASSERT_EQ(tessaro_create_tcp_socket(&refused), 0);
    EXPECT_EQ(tessaro_connect_within(refused, "127.0.0.1", port, Second), TESSARO_ERROR);
    tessaro_socket_close(refused);
}

// One way a loopback connect ends: where to, within what deadline, with what
// result and cause.
struct ConnectEnding {
    const char* name;
    tessaro_port_t port;
    tessaro_usec_t deadline;
    int result;
    const char* cause;
};

// A connect that ends by itself is given a deadline it never meets on any
// machine: a short one would turn a busy machine's slowness (many copies of
// a Wine program sharing one wineserver) into a time-out. Only the ending
// that is the deadline has a short one.
const tessaro_usec_t NoDeadlineMet = 30 * Second;
const tessaro_usec_t ShortDeadline = Second / 5;

// The three ways a loopback connect ends: a listener that takes it, a port
// bound but not listening, and a listener whose accept queue the connections
// held fill. The refusing port stays bound, so that no other program's
// listener can be given it meanwhile.
struct ConnectEndings {
    tessaro_socket_t open = INVALID_SOCKET, full = INVALID_SOCKET, closed = INVALID_SOCKET;
    std::vector<tessaro_socket_t> held;

    ConnectEndings()
    {
        sockaddr_in loopbackAny{};
        loopbackAny.sin_family = AF_INET;
        loopbackAny.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (tessaro_create_tcp_socket(&closed) != 0 ||
            bind(closed, reinterpret_cast<const sockaddr*>(&loopbackAny), sizeof(loopbackAny)) != 0)
            return;
        if (tessaro_socket_create_tcp_listen(&open, 0, 4) != 0 || tessaro_socket_create_tcp_listen(&full, 0, 0) != 0)
            return;
        for (int result = 0; held.size() < 64 && result == 0;) {
            tessaro_socket_t sock = INVALID_SOCKET;
            result = tessaro_connect_host(&sock, "127.0.0.1", loopback::portOf(full), ShortDeadline);
            if (result == 0)
                held.push_back(sock);
        }
    }
    ~ConnectEndings()
    {
        for (tessaro_socket_t sock : held)
            tessaro_socket_close(sock);
        for (tessaro_socket_t sock : {full, open, closed}) {
            if (sock != INVALID_SOCKET)
                tessaro_socket_close(sock);
        }
    }
    ConnectEndings(const ConnectEndings&) = delete;
    ConnectEndings& operator=(const ConnectEndings&) = delete;
    bool ready() const { return closed != INVALID_SOCKET && full != INVALID_SOCKET && held.size() < 64; }
    std::vector<ConnectEnding> rows() const
    {
        return {{"listening", loopback::portOf(open), NoDeadlineMet, 0, "the connection failed or broke"},
                {"closed port", loopback::portOf(closed), NoDeadlineMet, TESSARO_ERROR, "connection refused"},
                {"full queue", loopback::portOf(full), ShortDeadline, TESSARO_TIMEOUT,
                 "the connection failed or broke"}};
    }
};

// A connect tells how it ended by what the wait saw, asking the cause only of a failure: through a
// socket the library makes (its mode known) and one given to it alike, a connection carries bytes
// both ways, a closed port is refused with its cause (the library's own socket closed), and a
// listener whose accept queue is full ends at the deadline.
TEST(TessaroConnect, EachEndingIsToldByBothWaysOfConnecting)
{
    const ConnectEndings ends;
    ASSERT_TRUE(ends.ready());
    const tessaro_socket_t open = ends.open;
    for (const ConnectEnding& row : ends.rows()) {
        for (const bool made : {true, false}) {
            tessaro_socket_t sock = INVALID_SOCKET;
            int result;
            if (made) {
                result = tessaro_connect_host(&sock, "127.0.0.1", row.port, row.deadline);
            } else {
                ASSERT_EQ(tessaro_create_tcp_socket(&sock), 0);
                result = tessaro_connect_within(sock, "127.0.0.1", row.port, row.deadline);
            }
            EXPECT_EQ(result, row.result) << row.name << made;
            EXPECT_STREQ(tessaro_system_error_text(tessaro_last_system_error()), row.cause) << row.name << made;
            if (made && result != 0) {
                EXPECT_EQ(sock, INVALID_SOCKET) << row.name;
                continue;
            }
            if (result == 0) {
                tessaro_socket_t peer = accept(open, nullptr, nullptr);
                char got[4] = {};
                tessaro_size_t count = 0;
                loopback::sendText(peer, "ask");
                EXPECT_EQ(tessaro_socket_recv_all(sock, got, 3, &count, 5 * Second), 0) << made;
                EXPECT_EQ(tessaro_socket_send_all(sock, "yes", 3, &count, 5 * Second), 0) << made;
                EXPECT_EQ(std::string(got, 3), "ask") << made;
                count = 0;
                EXPECT_EQ(tessaro_socket_recv_all(peer, got, 3, &count, 5 * Second), 0) << made;
                EXPECT_EQ(std::string(got, 3), "yes") << made;
                tessaro_socket_close(peer);
            }
            tessaro_socket_close(sock);
        }
    }
}

// A connection not waited for is told by its first send: made, it carries
// bytes both ways and is found connected; refused at a closed port or kept
// waiting by a full accept queue, the send fails with the cause or at its
// deadline and the socket is found unconnected. Winsock, whose send cannot
// wait for a connection, is told by the connect itself as before. The socket
// stays non-blocking either way.
TEST(TessaroConnect, AConnectionNotWaitedForIsToldByItsFirstSend)
{
#ifdef _WIN32
    const bool toldByConnect = true;
#else
    const bool toldByConnect = false;
#endif
    const ConnectEndings ends;
    ASSERT_TRUE(ends.ready());
    const tessaro_socket_t open = ends.open;
    // a row's result is the connect's where it tells, else the send's
    for (const ConnectEnding& row : ends.rows()) {
        tessaro_socket_t sock = INVALID_SOCKET;
        tessaro_size_t count = 0;
        int result = tessaro_connect_host_unawaited(&sock, "127.0.0.1", row.port, row.deadline);
        if (toldByConnect || result != 0) {
            EXPECT_EQ(result, row.result) << row.name;
        } else {
            result = tessaro_socket_send_all(sock, "ask", 3, &count, row.deadline);
            EXPECT_EQ(result, row.result) << row.name;
            EXPECT_EQ(tessaro_socket_connected(sock), result == 0 ? 1 : 0) << row.name;
#ifndef _WIN32
            EXPECT_NE(fcntl(sock, F_GETFL, 0) & O_NONBLOCK, 0) << row.name;
#endif
        }
        EXPECT_STREQ(tessaro_system_error_text(tessaro_last_system_error()), row.cause) << row.name;
        if (result == 0) {
            tessaro_socket_t peer = accept(open, nullptr, nullptr);
            char got[4] = {};
            if (toldByConnect) {
                EXPECT_EQ(tessaro_socket_send_all(sock, "ask", 3, &count, 5 * Second), 0);
            }
            count = 0;
            EXPECT_EQ(tessaro_socket_recv_all(peer, got, 3, &count, 5 * Second), 0);
            EXPECT_EQ(std::string(got, 3), "ask");
            loopback::sendText(peer, "yes");
            count = 0;
            EXPECT_EQ(tessaro_socket_recv_all(sock, got, 3, &count, 5 * Second), 0);
            EXPECT_EQ(std::string(got, 3), "yes");
            tessaro_socket_close(peer);
        }
        if (sock != INVALID_SOCKET)
            tessaro_socket_close(sock);
    }
}

// The proxy's answer to CONNECT: 2xx opens the tunnel and leaves its first
// bytes unread; anything else is the proxy's refusal.
TEST(TessaroProxyTunnel, OnlyA2xxAnswerOpensTheTunnel)
{
    const struct {
        const char* answer;
        int result;
    } rows[] = {
        {"HTTP/1.1 200 Connection established\r\nVia: test\r\n\r\ntunnel", 0},
        {"HTTP/1.0 204\r\n\r\ntunnel", 0},
        {"HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n", TESSARO_PROXY_REFUSED},
        {"HTTP/1.1 502 Bad Gateway\r\n\r\n", TESSARO_PROXY_REFUSED},
        {"HTTP/1.1 2000 OK\r\n\r\n", TESSARO_PROXY_REFUSED},
        {"SSH-2.0-OpenSSH\r\n\r\n", TESSARO_PROXY_REFUSED},
        {"", TESSARO_PROXY_REFUSED},
    };
    for (const auto& row : rows) {
        tessaro_socket_t listener;
        ASSERT_EQ(tessaro_socket_create_tcp_listen(&listener, 0, 1), 0);
        const tessaro_port_t port = loopback::portOf(listener);
        std::string request;
        std::thread proxy([&] {
            const tessaro_socket_t peer = ::accept(listener, nullptr, nullptr);
            char buffer[512];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const long n = static_cast<long>(::recv(peer, buffer, sizeof buffer, 0));
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            loopback::sendText(peer, row.answer);
            tessaro_socket_close(peer);
        });
        tessaro_socket_t sock = loopback::connectTo(port);
        EXPECT_EQ(tessaro_proxy_tunnel(sock, "service.example", 8443, 5 * Second), row.result) << row.answer;
        proxy.join();
        EXPECT_EQ(request, "CONNECT service.example:8443 HTTP/1.1\r\nHost: service.example:8443\r\n\r\n");
        if (row.result == 0) {
            char rest[16];
            tessaro_size_t got = 0;
            EXPECT_EQ(tessaro_socket_recv_all(sock, rest, 6, &got, 5 * Second), 0);
            EXPECT_EQ(std::string(rest, got), "tunnel");
        }
        tessaro_socket_close(sock);
        tessaro_socket_close(listener);
    }
}

// What goes with CONNECT and what comes back: the Proxy-Authorization given, an IPv6 host in
// brackets, the status of a refusal and its Proxy-Authenticate values, one a line.
TEST(TessaroProxyTunnel, TheRefusalKeepsItsStatusAndChallenges)
{
    const struct {
        const char* host;
        const char* authorization;
        const char* answer;
        int result;
        int status;
        const char* challenges;
        const char* request; // "": nothing may be sent
    } rows[] = {
        {"svc", "Basic a3Y6cA==", "HTTP/1.1 200 OK\r\n\r\n", 0, 200, "",
         "CONNECT svc:443 HTTP/1.1\r\nHost: svc:443\r\nProxy-Authorization: Basic a3Y6cA==\r\n\r\n"},
        {"::1", nullptr,
         "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Digest realm=\"r\", nonce=\"n\"\r\nVia: x\r\n"
         "proxy-authenticate:  Basic realm=\"r\"\r\nContent-Length: 0\r\n\r\n",
         TESSARO_PROXY_REFUSED, 407, "Digest realm=\"r\", nonce=\"n\"\nBasic realm=\"r\"\n",
         "CONNECT [::1]:443 HTTP/1.1\r\nHost: [::1]:443\r\n\r\n"},
        {"svc", nullptr, "HTTP/1.1 403 Forbidden\r\n", TESSARO_PROXY_REFUSED, 403, "",
         "CONNECT svc:443 HTTP/1.1\r\nHost: svc:443\r\n\r\n"},
        {"svc", "Basic x\r\nX-Injected: 1", "HTTP/1.1 200 OK\r\n\r\n", TESSARO_ERROR, 0, "", ""},
    };
    for (const auto& row : rows) {
        tessaro_socket_t listener;
        ASSERT_EQ(tessaro_socket_create_tcp_listen(&listener, 0, 1), 0);
        tessaro_socket_t sock = loopback::connectTo(loopback::portOf(listener));
        const tessaro_socket_t peer = ::accept(listener, nullptr, nullptr);
        if (row.request[0] != '\0')
            loopback::sendText(peer, row.answer);
        ::shutdown(peer, 1); // the answer ends there, cut or whole
        tessaro_proxy_answer_t answer;
        EXPECT_EQ(tessaro_proxy_tunnel_as(sock, row.host, 443, row.authorization, &answer, 5 * Second), row.result)
            << row.answer;
        EXPECT_EQ(answer.status, row.status) << row.answer;
        EXPECT_STREQ(answer.challenges, row.challenges);
        tessaro_socket_close(sock);
        std::string request;
        char buffer[512];
        for (long n; (n = static_cast<long>(::recv(peer, buffer, sizeof buffer, 0))) > 0;)
            request.append(buffer, static_cast<std::size_t>(n));
        EXPECT_EQ(request, row.request);
        tessaro_socket_close(peer);
        tessaro_socket_close(listener);
    }
}

// A tunnel asked by a caller that waits for the socket itself: the proxy's answer is taken as it
// comes, a byte at a time as well as whole, and ends as the blocking tunnel's does; nothing may
// follow the head, and a line longer than the room is no answer.
TEST(TessaroProxyTunnel, AnAnswerTakenAsItComesEndsAsTheBlockingTunnelsDoes)
{
    const std::string refusal = "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n\r\n";
    const struct {
        const char* name;
        std::string answer;
        bool byBytes;
        int result;
        int status;
        const char* challenges;
    } rows[] = {
        {"whole", "HTTP/1.1 200 Connection established\r\n\r\n", false, 0, 200, ""},
        {"a byte at a time", "HTTP/1.1 200 Connection established\r\n\r\n", true, 0, 200, ""},
        {"refused", refusal, false, TESSARO_PROXY_REFUSED, 407, "Basic realm=\"p\"\n"},
        {"refused a byte at a time", refusal, true, TESSARO_PROXY_REFUSED, 407, "Basic realm=\"p\"\n"},
        {"bytes behind the head", "HTTP/1.1 200 OK\r\n\r\nX", false, TESSARO_PROXY_REFUSED, 200, ""},
        {"closed before a line", "", false, TESSARO_PROXY_REFUSED, 0, ""},
        {"a line past the room", std::string(3000, 'x'), false, TESSARO_PROXY_REFUSED, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tessaro_socket_t listener;
        ASSERT_EQ(tessaro_socket_create_tcp_listen(&listener, 0, 1), 0);
        tessaro_socket_t sock = loopback::connectTo(loopback::portOf(listener));
        const tessaro_socket_t peer = ::accept(listener, nullptr, nullptr);
        tessaro_proxy_tunnel_t tunnel{};
        ASSERT_EQ(tessaro_proxy_tunnel_begin(&tunnel, "svc", 443, nullptr), 0);
        ASSERT_EQ(tessaro_proxy_tunnel_send(&tunnel, sock), 0);
        EXPECT_TRUE(tunnel.answering);
        const std::string asked = "CONNECT svc:443 HTTP/1.1\r\nHost: svc:443\r\n\r\n";
        std::string request(asked.size(), '\0');
        tessaro_size_t got = 0;
        EXPECT_EQ(tessaro_socket_recv_all(peer, &request[0], asked.size(), &got, 5 * Second), 0);
        EXPECT_EQ(request, asked);
        int result = TESSARO_TIMEOUT;
        const size_t piece = row.byBytes ? 1 : row.answer.size();
        for (size_t at = 0; at < row.answer.size() && result == TESSARO_TIMEOUT; at += piece) {
            loopback::sendText(peer, row.answer.substr(at, piece).c_str());
            ASSERT_EQ(tessaro_socket_wait(sock, 0, 5 * Second), 0);
            result = tessaro_proxy_tunnel_receive(&tunnel, sock);
        }
        if (result == TESSARO_TIMEOUT)
            ::shutdown(peer, 1);
        while (result == TESSARO_TIMEOUT) {
            ASSERT_EQ(tessaro_socket_wait(sock, 0, 5 * Second), 0);
            result = tessaro_proxy_tunnel_receive(&tunnel, sock);
        }
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(tunnel.answer.status, row.status);
        EXPECT_STREQ(tunnel.answer.challenges, row.challenges);
        tessaro_socket_close(sock);
        tessaro_socket_close(peer);
        tessaro_socket_close(listener);
    }
}

// A listener on the IPv6 loopback address, as a peer outside the library makes it: its port, or 0
// when the system has no IPv6.
tessaro_port_t listenIpv6(tessaro_socket_t& listener)
{
    listener = ::socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    if (listener == INVALID_SOCKET || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 4) != 0)
        return 0;
    return loopback::portOf(listener);
}

int peerFamily(tessaro_socket_t sock)
{
    return loopback::addressOf(sock, true).ss_family;
}

// tessaro_connect_host takes an address of either kind and makes the socket for it; a refused
// connection leaves no socket behind.
TEST(TessaroConnectHost, ConnectsToEitherLoopbackAndReportsARefusal)
{
    tessaro_socket_t v4, v6;
    ASSERT_EQ(tessaro_socket_create_tcp_listen(&v4, 0, 4), 0);
    const tessaro_port_t port6 = listenIpv6(v6);
    ASSERT_NE(port6, 0) << "no IPv6 loopback";
    const struct {
        const char* host;
        tessaro_port_t port;
        int result;
        int family;
    } rows[] = {
        {"127.0.0.1", loopback::portOf(v4), 0, AF_INET},
        {"::1", port6, 0, AF_INET6},
        {"::1", loopback::portOf(v4), TESSARO_ERROR, 0}, // the IPv4 listener's port has none on ::1
        {"", port6, TESSARO_ERROR, 0},
    };
    for (const auto& row : rows) {
        tessaro_socket_t sock = INVALID_SOCKET;
        EXPECT_EQ(tessaro_connect_host(&sock, row.host, row.port, 5 * Second), row.result) << row.host;
        if (row.result == 0) {
            EXPECT_EQ(peerFamily(sock), row.family) << row.host;
            tessaro_socket_close(sock);
        } else {
            EXPECT_EQ(sock, INVALID_SOCKET) << row.host;
        }
    }
    tessaro_socket_close(v4);
    tessaro_socket_close(v6);
}

// Run by tests/runtime/name_service in a namespace of their own (skipped elsewhere): the resolver
// there never answers, and the hosts file names both.kelvane.test first by ::1, then by 127.0.0.1.
// Unbounded, the lookup would end only after the resolver's own retries, as a host not found.
TEST(TessaroNameService, ALookupThatNeverAnswersEndsAtTheDeadline)
{
    if (std::getenv("KELVANE_NAME_SERVICE") == nullptr)
        GTEST_SKIP() << "runs in tests/runtime/name_service's namespace";
    for (int round = 0; round < 3; ++round) {
        tessaro_socket_t sock = INVALID_SOCKET;
        EXPECT_EQ(tessaro_connect_host(&sock, "never.answers.test", 80, Second / 4), TESSARO_TIMEOUT);
        EXPECT_EQ(sock, INVALID_SOCKET);
        ASSERT_EQ(tessaro_create_tcp_socket(&sock), 0);
        EXPECT_EQ(tessaro_connect_within(sock, "never.answers.test", 80, Second / 4), TESSARO_TIMEOUT);
        tessaro_socket_close(sock);
    }
}

TEST(TessaroNameService, EveryAddressOfTheNameIsTriedInTurn)
{
    if (std::getenv("KELVANE_NAME_SERVICE") == nullptr)
        GTEST_SKIP() << "runs in tests/runtime/name_service's namespace";
    tessaro_socket_t listener;
    ASSERT_EQ(tessaro_socket_create_tcp_listen(&listener, 0, 4), 0);
    tessaro_socket_t sock = INVALID_SOCKET;
    // ::1 refuses (nothing listens there), 127.0.0.1 takes it
    ASSERT_EQ(tessaro_connect_host(&sock, "both.kelvane.test", loopback::portOf(listener), 5 * Second), 0);
    EXPECT_EQ(peerFamily(sock), AF_INET);
    tessaro_socket_close(sock);
    tessaro_socket_close(listener);
}

// A lookup begun for a caller's own loop returns at once, even where the resolver never answers; its
// socket stays unreadable until the resolver answers, and the lookup left then ends on its own.
TEST(TessaroNameService, ALookupBegunHoldsNoCaller)
{
    if (std::getenv("KELVANE_NAME_SERVICE") == nullptr)
        GTEST_SKIP() << "runs in tests/runtime/name_service's namespace";
    for (int round = 0; round < 3; ++round) {
        tessaro_resolve_t* lookup = nullptr;
        ASSERT_EQ(tessaro_resolve_begin(&lookup, "never.answers.test"), 0);
        char address[64];
        EXPECT_EQ(tessaro_resolve_address(lookup, 0, address, sizeof(address)), TESSARO_TIMEOUT);
        EXPECT_EQ(tessaro_socket_wait(tessaro_resolve_socket(lookup), 0, 0), TESSARO_TIMEOUT);
        tessaro_resolve_free(lookup);
    }
    // the hosts file's addresses, in its order, once the lookup's socket says they came
    tessaro_resolve_t* lookup = nullptr;
    ASSERT_EQ(tessaro_resolve_begin(&lookup, "both.kelvane.test"), 0);
    EXPECT_EQ(tessaro_socket_wait(tessaro_resolve_socket(lookup), 0, 30 * Second), 0);
    const struct {
        int result;
        const char* address;
    } expected[] = {{0, "::1"}, {0, "127.0.0.1"}, {TESSARO_HOST_NOT_FOUND, ""}};
    for (int index = 0; index < 3; ++index) {
        char address[64] = "";
        EXPECT_EQ(tessaro_resolve_address(lookup, index, address, sizeof(address)), expected[index].result) << index;
        EXPECT_STREQ(address, expected[index].address) << index;
    }
    tessaro_resolve_free(lookup);
}

// An address written as one is its own answer at once, with no socket to wait on; a name is answered
// through the lookup's socket; a name too long for any resolver is refused.
TEST(TessaroResolve, AnAddressIsAnsweredAtOnceAndANameThroughItsSocket)
{
    const struct {
        const char* host;
        int begun;
        bool waits;
    } cases[] = {{"127.0.0.1", 0, false}, {"::1", 0, false}, {"localhost", 0, true}};
    for (const auto& row : cases) {
        tessaro_resolve_t* lookup = nullptr;
        ASSERT_EQ(tessaro_resolve_begin(&lookup, row.host), row.begun) << row.host;
        EXPECT_EQ(tessaro_resolve_socket(lookup) != INVALID_SOCKET, row.waits) << row.host;
#ifndef _WIN32
        // the lookup wakes its owner through a socket pair of the process's own: no loopback port is taken
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        if (row.waits && getsockname(tessaro_resolve_socket(lookup), reinterpret_cast<sockaddr*>(&local), &length) == 0) {
            EXPECT_EQ(local.ss_family, AF_UNIX) << row.host;
        }
#endif
        if (row.waits) {
            EXPECT_EQ(tessaro_socket_wait(tessaro_resolve_socket(lookup), 0, 30 * Second), 0) << row.host;
        }
        char address[64] = "";
        EXPECT_EQ(tessaro_resolve_address(lookup, 0, address, sizeof(address)), 0) << row.host;
        EXPECT_TRUE(std::strcmp(address, "127.0.0.1") == 0 || std::strcmp(address, "::1") == 0) << row.host << ": " << address;
        tessaro_resolve_free(lookup);
    }
    tessaro_resolve_t* lookup = nullptr;
    EXPECT_EQ(tessaro_resolve_begin(&lookup, std::string(300, 'a').c_str()), TESSARO_HOST_NOT_FOUND);
    EXPECT_EQ(lookup, nullptr);
}

#ifndef _WIN32
std::size_t threadCount()
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

// A lookup answered in time has ended its thread when the connect returns: a program that exits right
// after must not leave the resolver's per-thread memory to the leak check.
TEST(TessaroConnectHost, ALookupAnsweredInTimeLeavesNoThreadBehind)
{
    tessaro_socket_t listener;
    ASSERT_EQ(tessaro_socket_create_tcp_listen(&listener, 0, 64), 0);
    const std::size_t before = threadCount();
    for (int round = 0; round < 20; ++round) {
        tessaro_socket_t sock = INVALID_SOCKET;
        ASSERT_EQ(tessaro_connect_host(&sock, "localhost", loopback::portOf(listener), 5 * Second), 0);
        EXPECT_EQ(threadCount(), before) << "round " << round;
        tessaro_socket_close(sock);
    }
    tessaro_socket_close(listener);
}
#endif

// A kept connection is usable only while the peer has neither closed it nor
// sent anything unasked.
TEST(TessaroSocketIdle, AClosedOrTalkativePeerEndsTheKeptConnection)
{
    for (const char* peerDoes : {"nothing", "close", "talk"}) {
        tessaro_socket_t listener;
        ASSERT_EQ(tessaro_socket_create_tcp_listen(&listener, 0, 1), 0);
        const tessaro_port_t port = loopback::portOf(listener);
        tessaro_socket_t sock = loopback::connectTo(port);
        const tessaro_socket_t peer = ::accept(listener, nullptr, nullptr);
        const std::string does = peerDoes;
        if (does == "close")
            tessaro_socket_close(peer);
        if (does == "talk")
            loopback::sendText(peer, "x");
        // what the peer did has arrived once the socket is readable
        if (does != "nothing") {
            EXPECT_EQ(tessaro_socket_wait(sock, 0, 5 * Second), 0);
        }
        EXPECT_EQ(tessaro_socket_idle_open(sock), does == "nothing" ? 1 : 0) << peerDoes;
        if (does != "close")
            tessaro_socket_close(peer);
        tessaro_socket_close(sock);
        tessaro_socket_close(listener);
    }
    EXPECT_EQ(tessaro_socket_idle_open(INVALID_SOCKET), 0);
}

} // namespace
