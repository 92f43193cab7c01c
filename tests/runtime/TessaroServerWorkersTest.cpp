// SPDX-License-Identifier: Apache-2.0
// How many workers the server runs when its configuration leaves the count to it: one for each
// processor the process may run on, so that a server kept to some of them (taskset) does not
// crowd them with a worker for every processor of the machine. And how the kept connections spread
// over the workers: those accepted while the other workers were busy end evenly spread, each moved
// once at most, counted by the worker that answers each call; TLS ones with their sessions.

#include <gtest/gtest.h>

#include "LoopbackSockets.h"
#include "ServerLines.h"
#include "tessaro_server.h"
#include "tessaro_tls.h"
#include "tessaro_util.h"

#include <dirent.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using server_lines::connectBounded;
using server_lines::lineFrame;

// Threads of this process now.
int threadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

int closeAtOnce(void*, tessaro_server_connection_t*)
{
    return 0;
}

// The first count processors of allowed, or an empty set when it has fewer.
cpu_set_t firstOf(const cpu_set_t& allowed, int count)
{
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            CPU_SET(cpu, &chosen);
    if (CPU_COUNT(&chosen) < count)
        CPU_ZERO(&chosen);
    return chosen;
}

TEST(TessaroServerWorkers, OnePerProcessorTheProcessMayRunOn)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    for (const int processors : {1, 2, 3}) {
        const cpu_set_t kept = firstOf(allowed, processors);
        if (CPU_COUNT(&kept) == 0)
            continue;
        ASSERT_EQ(sched_setaffinity(0, sizeof(kept), &kept), 0);
        tessaro_server_config_t config = {};
        config.address = "127.0.0.1";
        const int before = threadCount();
        const tessaro_server_handler_t handler = {closeAtOnce, nullptr, nullptr};
        tessaro_server_t* server = nullptr;
        const int started = tessaro_server_start(&server, &config, &handler);
        const int workers = threadCount() - before;
        tessaro_server_free(server);
        ASSERT_EQ(sched_setaffinity(0, sizeof(allowed), &allowed), 0);
        ASSERT_EQ(started, 0);
        EXPECT_EQ(workers, processors) << "kept to " << processors << " processors";
    }
}

// A request is a line: "hold" keeps its worker until released, any other is answered at once; each
// answer names the worker's thread, in a line of fixed length.
const int AnswerLength = 11;
std::atomic<int> holding{0};
std::atomic<bool> released{false};

int answerWorker(void*, tessaro_server_connection_t* connection)
{
    const char* end = static_cast<const char*>(std::memchr(connection->carry, '\n', connection->carry_length));
    if (end == nullptr)
        return 0;
    const bool hold = std::strncmp(connection->carry, "hold", 4) == 0;
    connection->carry_length -= static_cast<tessaro_size_t>(end + 1 - connection->carry);
    connection->carry = end + 1;
    if (hold) {
        holding = 1;
        while (!released)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    char answer[AnswerLength + 1];
    std::snprintf(answer, sizeof(answer), "%010ld\n", static_cast<long>(syscall(SYS_gettid)));
    tessaro_size_t sent = 0;
    if (connection->tls != nullptr)
        return tessaro_tls_send_all(connection->tls, answer, AnswerLength, &sent, TESSARO_USEC_PER_SEC) == 0;
    return tessaro_socket_send_all(connection->socket, answer, AnswerLength, &sent, TESSARO_USEC_PER_SEC) == 0;
}

const tessaro_usec_t Bound = 5 * TESSARO_USEC_PER_SEC;
const std::string TlsData = KELVANE_SOURCE_DIR "/tests/runtime/data/tls/";

// A client's connection, plain or in a TLS session.
class Link {
public:
    Link(tessaro_port_t port, bool secure) : sock_(connectBounded(port))
    {
        const tessaro_tls_config_t any = {nullptr, 1};
        if (secure && tessaro_tls_connect(&tls_, sock_, "127.0.0.1", &any, Bound) != 0)
            tls_ = nullptr;
        secure_ = secure;
    }
    ~Link()
    {
        tessaro_tls_close(tls_);
        tessaro_socket_close(sock_);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    bool send(const char* text)
    {
        tessaro_size_t sent = 0;
        if (secure_)
            return tls_ != nullptr && tessaro_tls_send_all(tls_, text, std::strlen(text), &sent, Bound) == 0;
        return tessaro_socket_send_all(sock_, text, std::strlen(text), &sent, Bound) == 0;
    }
    // The thread that answered, once the answer came whole, or 0.
    long answeredBy()
    {
        char answer[AnswerLength + 1] = {};
        tessaro_size_t have = 0, len;
        while (have < AnswerLength) {
            len = AnswerLength - have;
            if (secure_ ? tls_ == nullptr || tessaro_tls_recv(tls_, answer + have, &len, Bound) != 0
                        : tessaro_socket_recv(sock_, answer + have, &len, Bound) != 0)
                return 0;
            have += len;
        }
        return std::atol(answer);
    }
    // One call: the thread that answered it, or 0.
    long call() { return send("add\n") ? answeredBy() : 0; }

private:
    tessaro_socket_t sock_;
    tessaro_tls_t* tls_ = nullptr;
    bool secure_ = false;
};

struct Spread {
    const char* what;
    int kept; // connections accepted while the other worker is held
    int rounds; // of calls on every connection once it is released
    bool secure;
};

TEST(TessaroServerWorkers, KeptConnectionsAcceptedWhileAWorkerWasBusySpreadOnceItIsFree)
{
    const Spread rows[] = {
        {"seven", 7, 6, false},
        {"twelve", 12, 8, false},
        {"seven in TLS sessions", 7, 6, true},
    };
    const std::string certificate = TlsData + "server.pem", key = TlsData + "server.key";
    for (const Spread& row : rows) {
        holding = 0;
        released = false;
        tessaro_server_config_t config = {};
        config.address = "127.0.0.1";
        config.workers = 2;
        if (row.secure) {
            config.tls_certificate = certificate.c_str();
            config.tls_key = key.c_str();
        }
        const tessaro_server_handler_t handler = {answerWorker, nullptr, nullptr};
        tessaro_server_t* server = nullptr;
        ASSERT_EQ(tessaro_server_start_reading(&server, &config, &handler, lineFrame), 0);
        const tessaro_port_t port = tessaro_server_port(server);

        // one worker held; every other connection comes to the other, called on twice (it is kept)
        std::vector<std::unique_ptr<Link>> links;
        links.push_back(std::make_unique<Link>(port, row.secure));
        bool answered = links[0]->send("hold\n");
        for (int wait = 0; wait < 5000 && !holding; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        answered = answered && holding == 1;
        std::vector<long> last(1, 0);
        for (int i = 0; i < row.kept; ++i) {
            links.push_back(std::make_unique<Link>(port, row.secure));
            answered = answered && links.back()->call() != 0;
            last.push_back(links.back()->call());
        }
        released = true;
        last[0] = links[0]->answeredBy();
        for (const long by : last)
            answered = answered && by != 0;

        int moves = 0;
        std::map<long, int> held;
        for (int round = 0; round < row.rounds; ++round) {
            held.clear();
            for (size_t i = 0; i < links.size(); ++i) {
                const long by = links[i]->call();
                answered = answered && by != 0;
                moves += last[i] != by;
                last[i] = by;
                held[by]++;
            }
        }
        const int connections = static_cast<int>(links.size());
        links.clear();
        tessaro_server_free(server);

        ASSERT_TRUE(answered) << row.what;
        const int fair = (connections + 1) / 2;
        int most = 0;
        for (const auto& [worker, count] : held)
            most = count > most ? count : most;
        EXPECT_LE(most, fair) << row.what << ": connections one worker holds in the last round";
        // each moves once at most
        EXPECT_LE(moves, row.kept) << row.what;
    }
}

} // namespace
