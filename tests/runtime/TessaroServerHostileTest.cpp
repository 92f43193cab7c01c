// SPDX-License-Identifier: Apache-2.0
// The server against peers that hold what they can: each row runs an attack and makes a normal
// client's call meanwhile, which must be answered (within a generous outer bound: a worker held by
// the attack holds it for tens of seconds). The server reads its requests itself, as the generated
// code's does, with a small framing of its own here.

#include <gtest/gtest.h>

#include "LoopbackSockets.h"
#include "tessaro_server.h"
#include "tessaro_tls.h"
#include "tessaro_util.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#define poll WSAPoll
typedef WSAPOLLFD pollfd;
#else
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/sockios.h>
#endif
#endif

namespace {

const tessaro_usec_t Bound = 15 * TESSARO_USEC_PER_SEC;
const std::string TlsData = KELVANE_SOURCE_DIR "/tests/runtime/data/tls/";
const size_t LargeAnswer = 8 * 1024 * 1024;
const tessaro_usec_t SlowTime = TESSARO_USEC_PER_SEC / 10; // a slow operation's own time

// The length of the request bytes[0..have) begins with, 0 when its head is not whole; -1 when it is
// no request of this server's (refused as it is).
long requestLength(const char* bytes, size_t have)
{
    const std::string text(bytes, have < 8192 ? have : 8192);
    const size_t head = text.find("\r\n\r\n");
    if (text.compare(0, 4, "GET ") != 0 && text.compare(0, 5, "POST ") != 0 && (have >= 5 || text.find(' ') != std::string::npos))
        return -1;
    if (head == std::string::npos)
        return have >= 8192 ? -1 : 0;
    const size_t length = text.find("Content-Length: ");
    const long body = length != std::string::npos && length < head ? std::atol(text.c_str() + length + 16) : 0;
    return static_cast<long>(head + 4) + body;
}

int frame(const char* bytes, tessaro_size_t have, tessaro_size_t max, tessaro_server_frame_t* state)
{
    const long length = requestLength(bytes, have);
    max = max > 0 ? max : 1024 * 1024;
    state->most = max + 8192;
    if (length < 0)
        return TESSARO_FRAME_WHOLE;
    if (length == 0)
        return TESSARO_FRAME_MORE;
    if (static_cast<tessaro_size_t>(length) > max)
        return TESSARO_FRAME_TOO_LONG;
    state->end = static_cast<tessaro_size_t>(length);
    state->want = state->end + 1;
    return have >= state->end ? TESSARO_FRAME_WHOLE : TESSARO_FRAME_MORE;
}

int sendOn(tessaro_server_connection_t* connection, const std::string& text)
{
    tessaro_size_t sent;
    const tessaro_usec_t left = connection->deadline - tessaro_clock_usec();
    if (connection->tls != nullptr)
        return tessaro_tls_send_all(connection->tls, text.data(), text.size(), &sent, left);
    return tessaro_socket_send_all(connection->socket, text.data(), text.size(), &sent, left);
}

std::string answer(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A GET of request[0..length), whose head is whole, answered from the server's documents as the
// library's request reader answers it (the counters at the configured path among them).
int serveDocument(tessaro_server_connection_t* connection, size_t length)
{
    const std::string request(connection->carry, length);
    tessaro_server_document_request_t asked = {};
    asked.target = connection->carry + 4;
    asked.target_length = request.find(' ', 4) - 4;
    asked.keep = 1;
    connection->carry += length;
    connection->carry_length -= length;
    connection->method = "GET";
    const int sent = tessaro_server_document_send(connection->documents, &asked, connection);
    connection->status = asked.status;
    return sent == 0 && asked.keep;
}

// The large answer as the generated server sends one: written into a heap block of its own (its
// encoding's work, every request) and handed to the server as it is.
int sendLarge(tessaro_server_connection_t* connection)
{
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(LargeAnswer) + "\r\n\r\n";
    char* block = static_cast<char*>(std::malloc(head.size() + LargeAnswer));
    if (block == nullptr)
        return -1;
    std::memcpy(block, head.data(), head.size());
    std::memset(block + head.size(), 'b', LargeAnswer);
    return tessaro_server_send_block(connection, block, head.size() + LargeAnswer);
}

// Holds the calling thread for SlowTime at least, by the library's clock.
void slowOperation()
{
    const tessaro_usec_t until = tessaro_clock_usec() + SlowTime;
    for (tessaro_usec_t now = tessaro_clock_usec(); now < until; now = tessaro_clock_usec())
        std::this_thread::sleep_for(std::chrono::microseconds(until - now));
}

// POST / is answered "ok", POST /big 8 MiB, POST /slow "ok" after SlowTime, a GET from the documents;
// anything else (or a request not whole by its bound) 400, unread.
int serve(void*, tessaro_server_connection_t* connection)
{
    const long length = requestLength(connection->carry, connection->carry_length);
    if (length <= 0 || static_cast<tessaro_size_t>(length) > connection->carry_length) {
        const std::string refusal = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        sendOn(connection, refusal);
        connection->linger = 1;
        connection->status = 400;
        return 0;
    }
    if (std::strncmp(connection->carry, "GET ", 4) == 0)
        return serveDocument(connection, static_cast<size_t>(length));
    const std::string target(connection->carry + 5, 5);
    connection->carry += length;
    connection->carry_length -= static_cast<tessaro_size_t>(length);
    connection->method = "POST";
    connection->path = "/";
    connection->status = 200;
    if (target.compare(0, 4, "/big") == 0)
        return sendLarge(connection) == 0;
    if (target == "/slow")
        slowOperation();
    return sendOn(connection, answer("ok")) == 0;
}

const tessaro_server_handler_t Handler = {serve, nullptr, nullptr};

tessaro_server_config_t baseConfig()
{
    tessaro_server_config_t config = {};
    config.address = "127.0.0.1";
    config.workers = 2;
    return config;
}

// A client of the server: plain, or TLS when tls is set.
struct Client {
    tessaro_socket_t sock = INVALID_SOCKET;
    tessaro_tls_t* tls = nullptr;

    Client(tessaro_port_t port, bool secure)
    {
        sock = loopback::connectTo(port);
        if (secure) {
            const tessaro_tls_config_t any = {nullptr, 1};
            EXPECT_EQ(tessaro_tls_connect(&tls, sock, "127.0.0.1", &any, Bound), 0);
        }
    }
    ~Client()
    {
        tessaro_tls_close(tls);
        tessaro_socket_close(sock);
    }
    std::string behind; // bytes of the next answer that came with the last

    int send(const std::string& text)
    {
        tessaro_size_t sent;
        return tls != nullptr ? tessaro_tls_send_all(tls, text.data(), text.size(), &sent, Bound)
                              : tessaro_socket_send_all(sock, text.data(), text.size(), &sent, Bound);
    }
    // One whole answer (its head and Content-Length bytes), or what came until the end or the bound.
    std::string answer(tessaro_usec_t bound = Bound)
    {
        const tessaro_usec_t deadline = tessaro_clock_usec() + bound;
        std::string text;
        text.swap(behind);
        char piece[65536];
        for (;;) {
            const size_t head = text.find("\r\n\r\n");
            if (head != std::string::npos) {
                const size_t length = text.find("Content-Length: ");
                const size_t body = length != std::string::npos && length < head ? std::atol(text.c_str() + length + 16) : 0;
                if (text.size() >= head + 4 + body) {
                    behind = text.substr(head + 4 + body);
                    return text.substr(0, head + 4 + body);
                }
            }
            tessaro_size_t len = sizeof(piece);
            const tessaro_usec_t left = deadline - tessaro_clock_usec();
            if (left <= 0 || (tls != nullptr ? tessaro_tls_recv(tls, piece, &len, left) : tessaro_socket_recv(sock, piece, &len, left)) != 0)
                return text;
            text.append(piece, len);
        }
    }
};

// The normal call the attack must not hold: answered whole. How long it took is printed for the
// reader of a run, not asserted: a loaded machine's clock says nothing of a fault, the outer bound
// does.
bool answered(tessaro_port_t port, bool secure = false)
{
    const tessaro_usec_t start = tessaro_clock_usec();
    Client client(port, secure);
    if (client.send("POST / HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi") != 0)
        return false;
    const std::string said = client.answer();
    const bool ok = said.size() >= 2 && said.compare(said.size() - 2, 2, "ok") == 0;
    EXPECT_TRUE(ok) << "the normal call was answered: " << said.substr(0, 40);
    std::printf("the normal call took %lld ms\n", static_cast<long long>((tessaro_clock_usec() - start) / 1000));
    return ok;
}

// Connections the attack holds, each sent text once and left open; each takes little of an answer
// (a small receive buffer), so that what it does not read stays with the server.
std::vector<tessaro_socket_t> holding(tessaro_port_t port, int count, const std::string& text)
{
    std::vector<tessaro_socket_t> held;
    const int little = 4096;
    for (int i = 0; i < count; i++) {
        tessaro_socket_t sock;
        EXPECT_EQ(tessaro_create_tcp_socket(&sock), 0);
        setsockopt(sock, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&little), sizeof(little));
        EXPECT_EQ(tessaro_connect_within(sock, "127.0.0.1", port, Bound), 0);
        held.push_back(sock);
        if (!text.empty())
            loopback::sendText(held.back(), text.c_str());
    }
    return held;
}

void release(std::vector<tessaro_socket_t>& held)
{
    for (const tessaro_socket_t sock : held)
        tessaro_socket_close(sock);
    held.clear();
}

// Waits (within the bound) until some held connection has something to read: the server has come to it.
bool anyReadable(const std::vector<tessaro_socket_t>& held)
{
    std::vector<pollfd> fds;
    for (const tessaro_socket_t sock : held)
        fds.push_back({sock, POLLIN, 0});
    return poll(fds.data(), static_cast<unsigned long>(fds.size()), static_cast<int>(Bound / 1000)) > 0;
}

// Waits (within the bound) until the server's side has every byte sent on each socket: the system
// acknowledged them all (at once, or after its delayed acknowledgement). A send returns once its bytes
// are queued, and a loaded machine may deliver them to the other side later, after a round the test
// means them to come before has begun, or in another order than they were sent. Where the system
// tells no count of unacknowledged bytes (Windows), nothing is waited for.
bool arrived(const std::vector<tessaro_socket_t>& sockets)
{
#ifdef SIOCOUTQ
    const tessaro_usec_t deadline = tessaro_clock_usec() + Bound;
    for (const tessaro_socket_t sock : sockets) {
        int unacknowledged = 1;
        while (ioctl(sock, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0 && tessaro_clock_usec() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (unacknowledged != 0)
            return false;
    }
#else
    (void)sockets;
#endif
    return true;
}

struct Started {
    tessaro_server_t* server = nullptr;
    explicit Started(const tessaro_server_config_t& config)
    {
        EXPECT_EQ(tessaro_server_start_reading(&server, &config, &Handler, frame), 0);
    }
    ~Started() { tessaro_server_free(server); }
    tessaro_port_t port() const { return tessaro_server_port(server); }
};

struct Attack {
    const char* name; // the row's test name
    const char* attack;
    int connections;
    std::string sent;
    bool secure;
    int requestSeconds;
    bool waitForServer; // the normal call comes once the server has come to the attack
    const char* notUnderWine; // nullptr, or why the row cannot apply to the Windows build under Wine
};

const Attack Attacks[] = {
    {"RefusedHeld", "refused requests, their connections held open", 64, "X / Y\r\n\r\n", false, 30, true, nullptr},
    {"TricklingHeads", "trickling heads reaching their bound", 2000, "POST / HTTP/1.1\r\n", false, 1, true, nullptr},
    {"UnreadAnswers", "clients that do not read large answers", 16, "POST /big HTTP/1.1\r\n\r\n", false, 30, false, nullptr},
    {"UnreadDocument", "clients that do not read a large document", 16, "GET /x?wsdl HTTP/1.1\r\n\r\n", false, 30, false, nullptr},
    {"StalledHandshakes", "TLS handshakes stalled after 11 bytes", 8, std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), true, 30,
     false, "the system's TLS under Wine (Schannel) accepts no sessions"},
};

bool underWine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

class AttackRow : public testing::TestWithParam<Attack> {};

// Each attack runs while a normal call is made, which must be answered.
TEST_P(AttackRow, HoldsNoWorker)
{
    const Attack& row = GetParam();
    if (row.notUnderWine != nullptr && underWine())
        GTEST_SKIP() << row.notUnderWine;
    const std::filesystem::path document = std::filesystem::temp_directory_path() / ("hostile-" + std::to_string(getpid()) + ".wsdl");
    std::ofstream(document, std::ios::binary) << std::string(LargeAnswer, 'd');
    const std::string wsdl = document.string();
    tessaro_server_config_t config = baseConfig();
    config.max_connections = 4096;
    config.request_seconds = row.requestSeconds;
    config.wsdl = wsdl.c_str();
    const std::string certificate = TlsData + "server.pem", key = TlsData + "server.key";
    if (row.secure) {
        config.tls_certificate = certificate.c_str();
        config.tls_key = key.c_str();
    }
    {
        Started started(config);
        std::vector<tessaro_socket_t> held = holding(started.port(), row.connections, row.sent);
        if (row.waitForServer) {
            EXPECT_TRUE(anyReadable(held)) << row.attack;
        }
        EXPECT_TRUE(answered(started.port(), row.secure)) << row.attack;
        release(held);
    }
    std::filesystem::remove(document);
}

INSTANTIATE_TEST_SUITE_P(TessaroServerHostile, AttackRow, testing::ValuesIn(Attacks),
                         [](const testing::TestParamInfo<Attack>& info) { return std::string(info.param.name); });

// The counters once at least count requests were answered (waited for within the bound).
tessaro_server_counters_t countersOnce(const tessaro_server_t* server, long count)
{
    tessaro_server_counters_t counters = {};
    const tessaro_usec_t deadline = tessaro_clock_usec() + Bound;
    for (tessaro_server_counters(server, &counters); counters.requests < count && tessaro_clock_usec() < deadline;
         tessaro_server_counters(server, &counters))
        std::this_thread::yield();
    return counters;
}

// Clients that do not read a large WSDL: each is answered whole (its address named where the file names
// one), and what waits for them is the documents' own bytes, not a copy of them each: the bytes the server
// holds for their answers stay under one copy of the document.
TEST(TessaroServerHostile, UnreadWsdlHeldNotCopied)
{
    const size_t padding = 4 * 1024 * 1024;
    const int clients = 16;
    const std::string tail = "<!--" + std::string(padding, 'p') + "-->\n</definitions>\n";
    const std::string wsdl = "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\">"
                             "<service name=\"s\"><port name=\"p\" binding=\"b\"><soap:address location=\"http://elsewhere:4321/\"/></port>"
                             "</service>" +
                             tail;
    const std::filesystem::path document = std::filesystem::temp_directory_path() / ("unread-" + std::to_string(getpid()) + ".wsdl");
    std::ofstream(document, std::ios::binary) << wsdl;
    const std::string path = document.string();
    tessaro_server_config_t config = baseConfig();
    config.wsdl = path.c_str();
    {
        Started started(config);
        const std::string where = "location=\"http://127.0.0.1:" + std::to_string(started.port()) + "/s\"";
        Client reader(started.port(), false);
        ASSERT_EQ(reader.send("GET /s?wsdl HTTP/1.1\r\n\r\n"), 0);
        const std::string said = reader.answer();
        const size_t body = said.find("\r\n\r\n") + 4;
        EXPECT_EQ(said.compare(0, 15, "HTTP/1.1 200 OK"), 0) << said.substr(0, 80);
        EXPECT_NE(said.find("<port name=\"p\" binding=\"b\"><soap:address " + where + "/>"), std::string::npos) << said.substr(body, 400);
        EXPECT_EQ(said.size() - body, wsdl.size() - std::strlen("http://elsewhere:4321/") + where.size() - std::strlen("location=\"\""));
        EXPECT_EQ(said.compare(said.size() - tail.size(), tail.size(), tail), 0);
        std::vector<tessaro_socket_t> held = holding(started.port(), clients, "GET /s?wsdl HTTP/1.1\r\n\r\n");
        const tessaro_server_counters_t counters = countersOnce(started.server, 1 + clients);
        EXPECT_EQ(counters.requests, 1 + clients);
        EXPECT_LT(counters.bytes_held, wsdl.size()) << "held for " << clients << " clients that do not read";
        release(held);
    }
    std::filesystem::remove(document);
}

// Clients whose GET is there when they are accepted: each is answered as it is taken (the document
// from pieces), and then spread to the other worker when the one that took the burst holds more; the
// connection handed on must leave nothing of its answer behind (a leak the sanitizers' build reports).
TEST(TessaroServerHostile, DocumentAnsweredAtAcceptThenHandedOn)
{
    const int clients = 16;
    const std::filesystem::path document = std::filesystem::temp_directory_path() / ("burst-" + std::to_string(getpid()) + ".wsdl");
    std::ofstream(document, std::ios::binary) << "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"/>\n";
    const std::string path = document.string();
    tessaro_server_config_t config = baseConfig();
    config.wsdl = path.c_str();
    {
        Started started(config);
        std::vector<std::unique_ptr<Client>> burst;
        for (int i = 0; i < clients; i++) {
            burst.push_back(std::make_unique<Client>(started.port(), false));
            ASSERT_EQ(burst.back()->send("GET /s?wsdl HTTP/1.1\r\n\r\n"), 0);
        }
        for (auto& client : burst) {
            const std::string said = client->answer();
            EXPECT_EQ(said.compare(0, 15, "HTTP/1.1 200 OK"), 0) << said.substr(0, 80);
        }
        for (auto& client : burst) {
            ASSERT_EQ(client->send("GET /s?wsdl HTTP/1.1\r\n\r\n"), 0);
            EXPECT_EQ(client->answer().compare(0, 15, "HTTP/1.1 200 OK"), 0);
        }
    }
    std::filesystem::remove(document);
}

// Requests pipelined in one packet are answered in order.
TEST(TessaroServerHostile, PipelinedRequestsAnswered)
{
    Started started(baseConfig());
    Client client(started.port(), false);
    ASSERT_EQ(client.send("POST / HTTP/1.1\r\nContent-Length: 1\r\n\r\naPOST / HTTP/1.1\r\nContent-Length: 1\r\n\r\nb"), 0);
    EXPECT_EQ(client.answer(), answer("ok"));
    EXPECT_EQ(client.answer(), answer("ok"));
}

// The targets a server served, in order; each POST /hold holds its worker until the test lets it go (the
// holds are let go one at a time, in the order they began), POST /slow takes a while, and POST /hold-slow
// holds it and then takes a while.
struct ServedInOrder {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> targets;
    std::vector<std::thread::id> workers; // the worker that served each
    int holding = 0, released = 0;
};

int serveInOrder(void* context, tessaro_server_connection_t* connection)
{
    ServedInOrder* served = static_cast<ServedInOrder*>(context);
    const long length = requestLength(connection->carry, connection->carry_length);
    if (length <= 0 || static_cast<tessaro_size_t>(length) > connection->carry_length)
        return 0;
    const std::string request(connection->carry, static_cast<size_t>(length));
    const std::string target = request.substr(5, request.find(' ', 5) - 5);
    connection->carry += length;
    connection->carry_length -= static_cast<tessaro_size_t>(length);
    connection->status = 200;
    {
        std::unique_lock<std::mutex> hold(served->lock);
        served->targets.push_back(target);
        served->workers.push_back(std::this_thread::get_id());
        if (target == "/hold" || target == "/hold-slow") {
            const int mine = ++served->holding;
            served->changed.notify_all();
            served->changed.wait(hold, [served, mine] { return served->released >= mine; });
        }
    }
    if (target == "/slow" || target == "/hold-slow")
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the operation's own time
    return sendOn(connection, answer("ok")) == 0;
}

std::string post(const std::string& target)
{
    return "POST " + target + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n";
}

// A server of one worker (or of workers) that serves in order, whose worker a POST /hold holds until the
// test lets it go.
struct HeldServer {
    ServedInOrder served;
    tessaro_server_t* server = nullptr;

    explicit HeldServer(int workers = 1)
    {
        const tessaro_server_handler_t handler = {serveInOrder, nullptr, &served};
        tessaro_server_config_t config = baseConfig();
        config.workers = workers;
        EXPECT_EQ(tessaro_server_start_reading(&server, &config, &handler, frame), 0);
    }
    ~HeldServer() { end(); }
    tessaro_port_t port() const { return tessaro_server_port(server); }
    // waits until count holds have begun
    void waitHolding(int count = 1)
    {
        std::unique_lock<std::mutex> hold(served.lock);
        served.changed.wait(hold, [this, count] { return served.holding >= count; });
    }
    // lets the oldest hold not let go yet go
    void letGo()
    {
        std::lock_guard<std::mutex> hold(served.lock);
        served.released++;
        served.changed.notify_all();
    }
    // stops it: what it served is all in served.targets
    void end()
    {
        tessaro_server_free(server);
        server = nullptr;
    }
};

// Connections that came to the listener while its one worker was held (a round made long by what its
// connections send) are all taken at the next round, not a few a round: each would wait that long
// again for each few before it. A kept connection's pipelined requests, served one a round, count the
// rounds that pass before the last of them is served.
TEST(TessaroServerHostile, BacklogTakenInOneRound)
{
    const int waiting = 32, pipelined = 12;
    HeldServer held;
    const tessaro_port_t port = held.port();
    {
        Client kept(port, false), holder(port, false);
        ASSERT_EQ(kept.send(post("/kept")), 0);
        ASSERT_EQ(kept.answer(), answer("ok"));
        ASSERT_EQ(holder.send(post("/hold")), 0);
        held.waitHolding();
        std::string rounds;
        for (int i = 0; i < pipelined; i++)
            rounds += post("/round");
        ASSERT_EQ(kept.send(rounds), 0);
        std::vector<std::unique_ptr<Client>> clients;
        std::vector<tessaro_socket_t> came = {kept.sock};
        for (int i = 0; i < waiting; i++) {
            clients.push_back(std::make_unique<Client>(port, false));
            ASSERT_EQ(clients.back()->send(post("/new")), 0);
            came.push_back(clients.back()->sock);
        }
        ASSERT_TRUE(arrived(came));
        held.letGo();
        EXPECT_EQ(holder.answer(), answer("ok"));
        for (const auto& client : clients)
            EXPECT_EQ(client->answer(), answer("ok"));
        for (int i = 0; i < pipelined; i++)
            EXPECT_EQ(kept.answer(), answer("ok")) << i;
    }
    held.end();
    int roundsBefore = 0, newServed = 0;
    for (const std::string& target : held.served.targets) {
        newServed += target == "/new";
        roundsBefore += target == "/round" && newServed < waiting;
    }
    EXPECT_EQ(newServed, waiting);
    // the round that takes them serves a few at once, the next the rest
    EXPECT_LE(roundsBefore, 2);
}

// A round made long by its requests (kept connections that each ask for a slow operation) serves a
// request that came meanwhile after the one being served, not after every other one the round holds:
// that of a new connection (taken between the round's requests), and that of a kept connection whose
// readiness the round found last (served newest first once the round is long).
TEST(TessaroServerHostile, LateRequestServedWithinLongRound)
{
    const int kept = 8;
    for (const bool lateIsNew : {true, false}) {
        HeldServer held;
        const tessaro_port_t port = held.port();
        {
            // (the holder is kept too: its request is served in a round of its own, not as its connection is taken)
            std::vector<std::unique_ptr<Client>> clients;
            for (int i = 0; i < kept + 2; i++) {
                clients.push_back(std::make_unique<Client>(port, false));
                ASSERT_EQ(clients.back()->send(post("/kept")), 0);
                ASSERT_EQ(clients.back()->answer(), answer("ok"));
            }
            Client& holder = *clients[kept];
            ASSERT_EQ(holder.send(post("/hold")), 0);
            held.waitHolding();
            // all of them come while the worker is held: its next round finds them at once, the late one last
            std::vector<tessaro_socket_t> slow;
            for (int i = 0; i < kept; i++) {
                ASSERT_EQ(clients[i]->send(post("/slow")), 0);
                slow.push_back(clients[i]->sock);
            }
            ASSERT_TRUE(arrived(slow));
            std::unique_ptr<Client> fresh = lateIsNew ? std::make_unique<Client>(port, false) : nullptr;
            Client& late = lateIsNew ? *fresh : *clients[kept + 1];
            ASSERT_EQ(late.send(post("/new")), 0);
            ASSERT_TRUE(arrived({late.sock}));
            held.letGo();
            EXPECT_EQ(late.answer(), answer("ok"));
            for (int i = 0; i <= kept; i++)
                EXPECT_EQ(clients[i]->answer(), answer("ok")) << i;
        }
        held.end();
        int slowBefore = 0;
        bool newServed = false;
        std::string order;
        for (const std::string& target : held.served.targets) {
            newServed = newServed || target == "/new";
            slowBefore += target == "/slow" && !newServed;
            order += " " + target;
        }
        EXPECT_TRUE(newServed);
        EXPECT_LE(slowBefore, 1) << (lateIsNew ? "a new" : "a kept") << " connection's request: slow requests served before it:" << order;
    }
}

// What came while a long round held the worker is served newest first in the next round too, and an
// answer made in a long round goes at once: a quick request that came last is answered while a costly
// one that came before it (a hold here) is still being served, neither served after it nor held back
// behind it.
TEST(TessaroServerHostile, QuickAnswerNotHeldBehindCostlyRequest)
{
    HeldServer held;
    const tessaro_port_t port = held.port();
    {
        // (in this order, so that the quick one's readiness is found last whichever way the worker waits)
        Client holder(port, false), costly(port, false), quick(port, false);
        for (Client* client : {&holder, &costly, &quick}) {
            ASSERT_EQ(client->send(post("/kept")), 0);
            ASSERT_EQ(client->answer(), answer("ok"));
        }
        ASSERT_EQ(holder.send(post("/hold-slow")), 0);
        held.waitHolding();
        ASSERT_EQ(costly.send(post("/hold")), 0);
        ASSERT_TRUE(arrived({costly.sock}));
        ASSERT_EQ(quick.send(post("/quick")), 0);
        ASSERT_TRUE(arrived({quick.sock}));
        held.letGo();
        EXPECT_EQ(holder.answer(), answer("ok"));
        EXPECT_EQ(quick.answer(), answer("ok")) << "while a costly request that came before it is served";
        held.letGo();
        EXPECT_EQ(costly.answer(), answer("ok"));
    }
}

// Connections taken in one round, each with its request, are served one after another at once: the
// answer of each goes before the next is served, not held for the worker's next wait, so that a quick
// request is answered while a costly one of a connection taken after it is served. (Within a round of
// kept connections alike: held, the answers would go all at once and their clients call again in step.)
TEST(TessaroServerHostile, AnswerGoesBeforeTheNextIsServed)
{
    const tessaro_usec_t generous = 5 * TESSARO_USEC_PER_SEC;
    HeldServer held;
    const tessaro_port_t port = held.port();
    {
        Client holder(port, false);
        ASSERT_EQ(holder.send(post("/kept")), 0);
        ASSERT_EQ(holder.answer(), answer("ok"));
        ASSERT_EQ(holder.send(post("/hold")), 0);
        held.waitHolding();
        // both wait at the listener, the quick one first, until the worker takes them in one round
        Client quick(port, false);
        ASSERT_EQ(quick.send(post("/quick")), 0);
        ASSERT_TRUE(arrived({quick.sock}));
        Client costly(port, false);
        ASSERT_EQ(costly.send(post("/hold")), 0);
        ASSERT_TRUE(arrived({costly.sock}));
        held.letGo();
        EXPECT_EQ(holder.answer(), answer("ok"));
        EXPECT_EQ(quick.answer(generous), answer("ok")) << "while the request of the connection taken after it is served";
        held.letGo();
        EXPECT_EQ(costly.answer(), answer("ok"));
    }
}

// New connections that come while one of two workers is held by a costly request are served by the other,
// which waits, their next requests too: none waits for the held one to come back (a wait of the held
// worker's that took the listener's wake-up would keep the new connection in the listener's backlog
// until then, and one handed to the held worker as the less loaded would wait there). Round after round,
// a new holder each time, so that each worker's wait is the older one in some round.
TEST(TessaroServerHostile, NewConnectionsGoToWaitingWorker)
{
    const int rounds = 6, arriving = 6;
    const tessaro_usec_t generous = 5 * TESSARO_USEC_PER_SEC;
    HeldServer held(2);
    const tessaro_port_t port = held.port();
    for (int round = 0; round < rounds; round++) {
        Client holder(port, false);
        ASSERT_EQ(holder.send(post("/kept")), 0);
        ASSERT_EQ(holder.answer(), answer("ok"));
        ASSERT_EQ(holder.send(post("/hold")), 0);
        held.waitHolding(round + 1);
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < arriving; i++) {
            clients.push_back(std::make_unique<Client>(port, false));
            for (const char* target : {"/new", "/next"}) {
                ASSERT_EQ(clients.back()->send(post(target)), 0);
                EXPECT_EQ(clients.back()->answer(generous), answer("ok"))
                    << "round " << round << ", connection " << i << ", " << target << ", while a worker is held";
            }
        }
        held.letGo();
        EXPECT_EQ(holder.answer(), answer("ok"));
    }
}

// The worker that served target last.
std::thread::id servedBy(HeldServer& held, const std::string& target)
{
    std::lock_guard<std::mutex> hold(held.served.lock);
    for (size_t i = held.served.targets.size(); i-- > 0;)
        if (held.served.targets[i] == target)
            return held.served.workers[i];
    return {};
}

// Requests that came on a worker's kept connections while it was held: once it is let go, its round
// (long) hands those it has not served yet to the other worker, which waits with nothing to serve,
// rather than keep them waiting behind each costly one it serves (some go there, not every one here).
TEST(TessaroServerHostile, ReadyConnectionsSharedWithWaitingWorker)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows server's workers hand no connection to one another: each keeps those it took";
#endif
    const int connections = 12;
    HeldServer held(2);
    const tessaro_port_t port = held.port();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < connections; i++) {
        clients.push_back(std::make_unique<Client>(port, false));
        ASSERT_EQ(clients.back()->send(post("/kept")), 0);
        ASSERT_EQ(clients.back()->answer(), answer("ok"));
    }
    // (a connection's first request is served by the worker that took it, which may then hand it on: the
    // second tells which keeps it)
    for (int i = 0; i < connections; i++) {
        ASSERT_EQ(clients[i]->send(post("/kept" + std::to_string(i))), 0);
        ASSERT_EQ(clients[i]->answer(), answer("ok"));
    }
    // the holder is one of the worker that keeps the most (half at least: how the connections spread
    // over the two depends on which waits as each comes), the others it keeps come behind it
    std::map<std::thread::id, std::vector<Client*>> keeps;
    for (int i = 0; i < connections; i++)
        keeps[servedBy(held, "/kept" + std::to_string(i))].push_back(clients[i].get());
    const auto most =
        std::max_element(keeps.begin(), keeps.end(), [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
    const std::thread::id holding = most->first;
    Client& holder = *most->second.front();
    const std::vector<Client*> behind(most->second.begin() + 1, most->second.end());
    ASSERT_GE(behind.size(), 3u);
    ASSERT_EQ(holder.send(post("/hold")), 0);
    held.waitHolding();
    std::vector<tessaro_socket_t> came;
    for (Client* client : behind) {
        ASSERT_EQ(client->send(post("/slow")), 0);
        came.push_back(client->sock);
    }
    ASSERT_TRUE(arrived(came));
    held.letGo();
    EXPECT_EQ(holder.answer(), answer("ok"));
    for (Client* client : behind)
        EXPECT_EQ(client->answer(), answer("ok"));
    held.end();
    int elsewhere = 0;
    for (size_t i = 0; i < held.served.targets.size(); i++)
        elsewhere += held.served.targets[i] == "/slow" && held.served.workers[i] != holding;
    EXPECT_GE(elsewhere, 1) << "of " << behind.size() << " slow requests behind the hold";
}

// An answer's block given to the server below a transport goes as it is on a plain connection only: on a
// TLS one those bytes would reach the client outside its session, which could then read no answer; there
// the block is refused, and the answer goes through the session.
TEST(TessaroServerHostile, BlockGivenOnPlainConnectionsOnly)
{
    for (const bool secure : {false, true}) {
        if (secure && underWine())
            continue; // the system's TLS under Wine (Schannel) accepts no sessions
        int taken = -1;
        const tessaro_server_handler_t giving = {
            [](void* context, tessaro_server_connection_t* connection) {
                const long length = requestLength(connection->carry, connection->carry_length);
                connection->carry += length;
                connection->carry_length -= static_cast<tessaro_size_t>(length);
                const std::string said = answer(std::string(TESSARO_SERVER_GIVE_LEAST, 'g'));
                char* block = static_cast<char*>(std::malloc(said.size()));
                std::memcpy(block, said.data(), said.size());
                int& given = *static_cast<int*>(context);
                given = tessaro_server_give_block(connection->socket, block, said.size(), block);
                if (given)
                    return 1;
                std::free(block);
                return sendOn(connection, said) == 0 ? 1 : 0;
            },
            nullptr, &taken};
        tessaro_server_config_t config = baseConfig();
        const std::string certificate = TlsData + "server.pem", key = TlsData + "server.key";
        if (secure) {
            config.tls_certificate = certificate.c_str();
            config.tls_key = key.c_str();
        }
        tessaro_server_t* server = nullptr;
        ASSERT_EQ(tessaro_server_start_reading(&server, &config, &giving, frame), 0);
        {
            Client client(tessaro_server_port(server), secure);
            ASSERT_EQ(client.send(post("/")), 0);
            EXPECT_EQ(client.answer(), answer(std::string(TESSARO_SERVER_GIVE_LEAST, 'g'))) << (secure ? "TLS" : "plain");
        }
        tessaro_server_free(server);
        EXPECT_EQ(taken, secure ? 0 : 1) << (secure ? "TLS" : "plain");
    }
}

// 64 connections sending 16 MiB each: the bytes held across them stay within the configured bound,
// and a normal call is answered meanwhile.
TEST(TessaroServerHostile, BytesHeldAcrossConnectionsBounded)
{
    const size_t each = 16 * 1024 * 1024;
    tessaro_server_config_t config = baseConfig();
    config.max_request_bytes = 2 * each;
    config.max_held_bytes = 64 * 1024 * 1024;
    Started started(config);
    const std::string head = "POST / HTTP/1.1\r\nContent-Length: " + std::to_string(each) + "\r\n\r\n";
    const std::string chunk(256 * 1024, 'x');
    std::vector<std::thread> senders;
    for (int i = 0; i < 64; i++)
        senders.emplace_back([&] {
            Client client(started.port(), false);
            bool sending = client.send(head) == 0;
            for (size_t sent = 0; sending && sent < each; sent += chunk.size())
                sending = client.send(chunk) == 0;
            client.answer();
        });
    EXPECT_TRUE(answered(started.port()));
    for (std::thread& sender : senders)
        sender.join();
    // (each connection's first 4 KiB is never refused)
    EXPECT_LE(tessaro_server_held_most(started.server), config.max_held_bytes + 65 * 4096);
}

// How many requests each worker began once it had seen the stop, and when the last request of all was
// answered.
struct Begun {
    std::mutex lock;
    std::map<std::thread::id, int> stopping;
    tessaro_usec_t lastAnswered = 0;
};

int serveBegun(void* context, tessaro_server_connection_t* connection)
{
    Begun& begun = *static_cast<Begun*>(context);
    const int keep = serve(nullptr, connection);
    std::lock_guard<std::mutex> hold(begun.lock);
    if (connection->stopping)
        begun.stopping[std::this_thread::get_id()]++;
    begun.lastAnswered = tessaro_clock_usec();
    return keep;
}

// A stop with slow requests in flight: no request begins after the bound, every answer goes whole or its
// connection closes before any byte of it, the wait tells whether some were cut, and it returns within
// the bound of the last answer (past it the stop only closes: it waits for no client, whose bounds are
// 30 s here). The bound is told by a count, which a loaded machine cannot make fail: each request holds
// its worker SlowTime at least, so a worker begins no more of them once it saw the stop than fit in
// stop_seconds (a server serving on past its bound would begin all it holds), however long they took.
TEST(TessaroServerHostile, StopHoldsItsBound)
{
    for (const int slow : {4, 128}) {
        Begun begun;
        const tessaro_server_handler_t handler = {serveBegun, nullptr, &begun};
        tessaro_server_config_t config = baseConfig();
        config.stop_seconds = 2;
        tessaro_server_t* server = nullptr;
        ASSERT_EQ(tessaro_server_start_reading(&server, &config, &handler, frame), 0);
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < slow; i++) {
            clients.push_back(std::make_unique<Client>(tessaro_server_port(server), false));
            clients.back()->send("POST /slow HTTP/1.1\r\n\r\n");
        }
        // the first request is being served: the rest are in flight
        ASSERT_TRUE(anyReadable({clients.front()->sock}));
        const tessaro_usec_t stopped = tessaro_clock_usec();
        tessaro_server_stop(server);
        const int waited = tessaro_server_wait(server);
        const tessaro_usec_t took = tessaro_clock_usec() - stopped;
        {
            std::lock_guard<std::mutex> hold(begun.lock);
            std::string counts;
            for (const auto& worker : begun.stopping) {
                EXPECT_LE(worker.second, config.stop_seconds * TESSARO_USEC_PER_SEC / SlowTime)
                    << slow << " slow requests: begun by a worker once stopping, some after the bound";
                counts += " " + std::to_string(worker.second);
            }
            const tessaro_usec_t answering = begun.lastAnswered > stopped ? begun.lastAnswered - stopped : 0;
            std::printf("%d slow requests: the stop took %lld ms, the last answer %lld ms after it; begun by each worker once stopping:%s\n",
                        slow, static_cast<long long>(took / 1000), static_cast<long long>(answering / 1000), counts.c_str());
            EXPECT_LT(took, answering + config.stop_seconds * TESSARO_USEC_PER_SEC)
                << slow << " slow requests, the last answered " << answering / 1000 << " ms after the stop";
        }
        EXPECT_EQ(waited, slow == 4 ? 0 : TESSARO_TIMEOUT) << slow << " slow requests";
        for (const auto& client : clients) {
            const std::string said = client->answer();
            EXPECT_TRUE(said.empty() || said == answer("ok")) << said.substr(0, 80);
        }
        tessaro_server_free(server);
    }
}

// What a worker held across the stop's bound meets: one gate holds it in a request until the stop has
// come, a slow request then holds it past the bound (which is at most stop_seconds after that request
// began), and meanwhile a kept connection's next request comes. No request begins past the bound: that
// one is not served, its connection closes unanswered and the wait tells it was cut.
struct HeldAcross {
    std::mutex lock;
    std::condition_variable changed;
    bool stopped = false, slowBegun = false, lateSent = false;
    std::vector<std::string> served;
    tessaro_usec_t stopSeconds = 0;
};

int serveHeldAcross(void* context, tessaro_server_connection_t* connection)
{
    HeldAcross& held = *static_cast<HeldAcross*>(context);
    const std::string target(connection->carry + 5, 5);
    const tessaro_usec_t began = tessaro_clock_usec();
    std::unique_lock<std::mutex> hold(held.lock);
    held.served.push_back(target);
    held.changed.notify_all();
    if (target == "/gate")
        held.changed.wait(hold, [&] { return held.stopped; });
    if (target == "/slow") {
        held.slowBegun = true;
        held.changed.wait(hold, [&] { return held.lateSent; });
        const tessaro_usec_t past = began + held.stopSeconds * TESSARO_USEC_PER_SEC + SlowTime;
        for (tessaro_usec_t now = tessaro_clock_usec(); now < past; now = tessaro_clock_usec())
            held.changed.wait_for(hold, std::chrono::microseconds(past - now));
    }
    hold.unlock();
    return serve(nullptr, connection);
}

TEST(TessaroServerHostile, NoRequestBeginsPastTheStopBound)
{
    HeldAcross held;
    const tessaro_server_handler_t handler = {serveHeldAcross, nullptr, &held};
    tessaro_server_config_t config = baseConfig();
    config.workers = 1;
    config.stop_seconds = 1;
    held.stopSeconds = config.stop_seconds;
    tessaro_server_t* server = nullptr;
    ASSERT_EQ(tessaro_server_start_reading(&server, &config, &handler, frame), 0);
    const tessaro_port_t port = tessaro_server_port(server);
    Client kept(port, false), slow(port, false), gate(port, false);
    for (Client* client : {&kept, &slow, &gate}) {
        ASSERT_EQ(client->send("POST / HTTP/1.1\r\n\r\n"), 0);
        ASSERT_EQ(client->answer(), answer("ok"));
    }
    // the worker is held in the gate while the slow request comes and the server stops
    ASSERT_EQ(gate.send("POST /gate HTTP/1.1\r\n\r\n"), 0);
    {
        std::unique_lock<std::mutex> hold(held.lock);
        ASSERT_TRUE(held.changed.wait_for(hold, std::chrono::microseconds(Bound), [&] { return held.served.size() == 4; }));
    }
    ASSERT_EQ(slow.send("POST /slow HTTP/1.1\r\n\r\n"), 0);
    ASSERT_TRUE(arrived({slow.sock}));
    tessaro_server_stop(server);
    std::unique_lock<std::mutex> hold(held.lock);
    held.stopped = true;
    held.changed.notify_all();
    ASSERT_TRUE(held.changed.wait_for(hold, std::chrono::microseconds(Bound), [&] { return held.slowBegun; }));
    hold.unlock();
    ASSERT_EQ(kept.send("POST /late HTTP/1.1\r\n\r\n"), 0);
    ASSERT_TRUE(arrived({kept.sock}));
    hold.lock();
    held.lateSent = true;
    held.changed.notify_all();
    hold.unlock();
    const int waited = tessaro_server_wait(server);
    EXPECT_EQ(slow.answer(), answer("ok"));
    EXPECT_EQ(kept.answer(), "") << "the kept connection's request that came past the bound was served";
    EXPECT_EQ(std::count(held.served.begin(), held.served.end(), "/late"), 0) << "a request began past the stop's bound";
    EXPECT_EQ(waited, TESSARO_TIMEOUT) << "the wait tells the unanswered request was cut";
    tessaro_server_free(server);
}

// The operator's view: a line for each request answered or refused, and counters, which a GET of the
// configured path answers in the Prometheus text format.
TEST(TessaroServerHostile, AccessLogAndCounters)
{
    struct Line {
        std::string peer, method;
        int status;
        tessaro_size_t bytes;
    };
    struct Log {
        std::mutex lock;
        std::vector<Line> lines;
    } log;
    tessaro_server_config_t config = baseConfig();
    // one worker: a request is counted before the next connection is taken (where an answer goes at
    // once, without the ring, its client reads it before the worker counts it)
    config.workers = 1;
    config.max_request_bytes = 1024;
    config.metrics_path = "/metrics";
    config.access_log_context = &log;
    config.access_log = [](void* context, const tessaro_server_access_t* entry) {
        Log* kept = static_cast<Log*>(context);
        std::lock_guard<std::mutex> hold(kept->lock);
        kept->lines.push_back({entry->peer, entry->method, entry->status, entry->bytes});
    };
    Started started(config);
    EXPECT_TRUE(answered(started.port()));
    for (const char* refused : {"X / Y\r\n\r\n", "POST / HTTP/1.1\r\nContent-Length: 5000\r\n\r\n"}) {
        Client client(started.port(), false);
        client.send(refused);
        EXPECT_FALSE(client.answer().empty()) << refused;
    }
    Client client(started.port(), false);
    client.send("GET /metrics HTTP/1.1\r\n\r\n");
    const std::string metrics = client.answer();
    for (const char* line : {"tessaro_requests_total 3\n", "tessaro_refusals_total{cause=\"request\"} 1\n",
                             "tessaro_refusals_total{cause=\"too_long\"} 1\n", "\ntessaro_connections_open "})
        EXPECT_NE(metrics.find(line), std::string::npos) << line << " in " << metrics;
    // the metrics' own request is counted once its worker is through
    tessaro_server_stop(started.server);
    tessaro_server_wait(started.server);
    tessaro_server_counters_t counters;
    tessaro_server_counters(started.server, &counters);
    EXPECT_EQ(counters.requests, 4);
    std::lock_guard<std::mutex> hold(log.lock);
    ASSERT_EQ(log.lines.size(), 4u);
    const int statuses[] = {200, 400, 413, 200};
    for (size_t i = 0; i < log.lines.size(); i++) {
        EXPECT_EQ(log.lines[i].status, statuses[i]) << i;
        EXPECT_EQ(log.lines[i].peer.compare(0, 10, "127.0.0.1:"), 0) << log.lines[i].peer;
        EXPECT_GT(log.lines[i].bytes, 0u) << i;
    }
    EXPECT_EQ(log.lines[0].method, "POST");
    EXPECT_EQ(log.lines[3].method, "GET");
}

// The access log's line: each field in its place, "-" for one not known, and no line cut short.
TEST(TessaroServerHostile, AccessLine)
{
    tessaro_server_access_t entry = {};
    entry.time_usec = 1796479200123456LL; // 2026-12-05T14:00:00.123456Z
    entry.peer = "[::1]:4321";
    entry.method = "POST";
    entry.path = "/calc?x=1";
    entry.operation = "Add";
    entry.status = 500;
    entry.bytes = 345;
    entry.duration_usec = 1234;
    char text[256];
    ASSERT_GT(tessaro_server_access_text(&entry, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "2026-12-05T14:00:00.123Z [::1]:4321 POST /calc?x=1 Add 500 345 1.234\n");
    const std::string whole = text;
    EXPECT_EQ(tessaro_server_access_text(&entry, text, whole.size()), -1);
    EXPECT_EQ(tessaro_server_access_text(&entry, text, whole.size() + 1), static_cast<int>(whole.size()));
    entry.method = entry.path = "";
    entry.operation = nullptr;
    entry.status = 400;
    ASSERT_GT(tessaro_server_access_text(&entry, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "2026-12-05T14:00:00.123Z [::1]:4321 - - - 400 345 1.234\n");
}

#ifndef _WIN32
// A server in a child process whose descriptors are few (64), started as config says with the test's
// handler; the child ends once this is destroyed.
class LowLimitServer {
public:
    explicit LowLimitServer(const tessaro_server_config_t& config)
    {
        int told[2]; // the child tells its port; done is closed once the test is through
        EXPECT_EQ(pipe(told), 0);
        EXPECT_EQ(pipe(done_), 0);
        child_ = fork();
        if (child_ == 0) {
            close(told[0]);
            close(done_[1]);
            const rlimit low = {64, 64};
            setrlimit(RLIMIT_NOFILE, &low);
            tessaro_server_t* server = nullptr;
            int port = tessaro_server_start_reading(&server, &config, &Handler, frame) == 0 ? tessaro_server_port(server) : 0;
            char end;
            const bool ok = write(told[1], &port, sizeof(port)) == static_cast<ssize_t>(sizeof(port)) && read(done_[0], &end, 1) >= 0;
            tessaro_server_free(server);
            _exit(ok ? 0 : 1);
        }
        close(told[1]);
        close(done_[0]);
        int port = 0;
        EXPECT_EQ(read(told[0], &port, sizeof(port)), static_cast<ssize_t>(sizeof(port)));
        close(told[0]);
        port_ = static_cast<tessaro_port_t>(port);
    }
    ~LowLimitServer()
    {
        close(done_[1]);
        int status = 0;
        waitpid(child_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    tessaro_port_t port() const { return port_; }

private:
    int done_[2] = {-1, -1};
    pid_t child_ = -1;
    tessaro_port_t port_ = 0;
};

// Closes the held connections once the server has let each go: its sending side shut, each is read
// to its end (a refused one's 503 first), which comes once the server has closed its side. The next
// flood then meets no descriptor the server has yet to free: one freed late would take the client
// meant to come past them as an ordinary connection, which waits for a request.
bool letGo(std::vector<tessaro_socket_t>& held)
{
    bool all = true;
    for (const tessaro_socket_t sock : held)
        shutdown(sock, SHUT_WR);
    const tessaro_usec_t deadline = tessaro_clock_usec() + Bound;
    for (const tessaro_socket_t sock : held) {
        char piece[4096];
        int got = 0;
        while (got == 0) {
            tessaro_size_t len = sizeof(piece);
            const tessaro_usec_t left = deadline - tessaro_clock_usec();
            got = left > 0 ? tessaro_socket_recv(sock, piece, &len, left) : TESSARO_TIMEOUT;
        }
        all = all && got != TESSARO_TIMEOUT;
    }
    release(held);
    return all;
}

// A client's answer when it connects past the server's descriptors: 503.
// (the client sends nothing: a close with its request unread would reset the connection)
std::string answerPastDescriptors(tessaro_port_t port)
{
    Client client(port, false);
    return client.answer();
}
#endif

// The process out of descriptors (a child whose limit is low): connections past them are answered
// 503 (a spare descriptor takes each), whether the cap is the default one (under the limit) or one
// set past it.
TEST(TessaroServerHostile, DescriptorsRunOut)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit of a process's descriptors to lower, nor fork() for a child to lower it in";
#else
    for (const int cap : {0, 4096}) {
        tessaro_server_config_t config = baseConfig();
        config.max_connections = cap;
        LowLimitServer server(config);
        ASSERT_NE(server.port(), 0);
        std::vector<tessaro_socket_t> held = holding(server.port(), 100, "");
        const std::string said = answerPastDescriptors(server.port());
        EXPECT_EQ(said.compare(0, 12, "HTTP/1.1 503"), 0) << "cap " << cap << ": " << said;
        release(held);
    }
#endif
}

// Several workers out of descriptors at once, flooded by clients connecting side by side, round after
// round: the one spare descriptor answers them 503 a worker at a time, and is had again when another
// thread took its descriptor meanwhile, so that a client past the descriptors is answered 503 after
// every round (a spare lost for good would leave it waiting, unanswered). A round begins once the
// server has let the last one's connections go.
TEST(TessaroServerHostile, SpareDescriptorAmongWorkers)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit of a process's descriptors to lower, nor fork() for a child to lower it in";
#else
    tessaro_server_config_t config = baseConfig();
    config.workers = 4;
    config.max_connections = 4096;
    LowLimitServer server(config);
    ASSERT_NE(server.port(), 0);
    for (int round = 0; round < 4; round++) {
        std::vector<std::vector<tessaro_socket_t>> held(8);
        std::vector<std::thread> flood;
        for (auto& mine : held)
            flood.emplace_back([&mine, &server] { mine = holding(server.port(), 24, ""); });
        for (std::thread& one : flood)
            one.join();
        const std::string said = answerPastDescriptors(server.port());
        EXPECT_EQ(said.compare(0, 12, "HTTP/1.1 503"), 0) << "round " << round << ": " << said;
        for (auto& mine : held)
            EXPECT_TRUE(letGo(mine)) << "round " << round << ": the server let the held connections go";
    }
#endif
}

} // namespace
