// SPDX-License-Identifier: Apache-2.0
// A kept connection whose client calls again at once, alone on its worker: the worker answers and
// takes the next request without going to sleep between them, so that neither its wake-up nor its
// processor's waits on each request. Counted as the times the server's threads slept, with the client
// on a processor of its own and the server on another (on one processor the client's send would run
// before the worker's next receive, and no worker would sleep whatever the loop does). And whatever
// the client's pause before its next call, within the worker's look without sleep, within its wait or
// past both, or its close meanwhile, each call is answered once and in order.

#include <gtest/gtest.h>

#include "LoopbackSockets.h"
#include "ServerLines.h"
#include "tessaro_server.h"
#include "tessaro_util.h"

#include <dirent.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using server_lines::connectBounded;
using server_lines::lineFrame;

const int Calls = 200;

// Each line is answered "ok".
int answerLine(void*, tessaro_server_connection_t* connection)
{
    const char* end = static_cast<const char*>(std::memchr(connection->carry, '\n', connection->carry_length));
    if (end == nullptr)
        return 0;
    connection->carry_length -= static_cast<tessaro_size_t>(end + 1 - connection->carry);
    connection->carry = end + 1;
    tessaro_size_t sent = 0;
    return tessaro_socket_send_all(connection->socket, "ok\n", 3, &sent, TESSARO_USEC_PER_SEC) == 0;
}

// A server of two workers that reads its requests itself, lines answered "ok", or nullptr.
tessaro_server_t* lineServer()
{
    tessaro_server_config_t config = {};
    config.address = "127.0.0.1";
    config.workers = 2;
    const tessaro_server_handler_t handler = {answerLine, nullptr, nullptr};
    tessaro_server_t* server = nullptr;
    return tessaro_server_start_reading(&server, &config, &handler, lineFrame) == 0 ? server : nullptr;
}

// The threads of this process other than the calling one (the server's workers among them).
std::vector<pid_t> otherThreads()
{
    std::vector<pid_t> threads;
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != self)
                threads.push_back(std::atoi(entry->d_name));
        closedir(tasks);
    }
    return threads;
}

// The times the threads went to sleep (their voluntary context switches) so far.
long sleeps(const std::vector<pid_t>& threads)
{
    long total = 0;
    for (const pid_t thread : threads) {
        std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.compare(0, 24, "voluntary_ctxt_switches:") == 0)
                total += std::atol(line.c_str() + 24);
    }
    return total;
}

bool keepTo(pid_t thread, int cpu)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(thread, sizeof(one), &one) == 0;
}

// One call on the kept connection: the line sent (in two pieces, split: the second after a pause), its
// answer read whole.
bool call(tessaro_socket_t sock, int split = 0)
{
    if (split > 0) {
        if (send(sock, "add\n", 2, MSG_NOSIGNAL) != 2)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(split));
    }
    if (send(sock, "add\n" + (split > 0 ? 2 : 0), split > 0 ? 2 : 4, MSG_NOSIGNAL) != (split > 0 ? 2 : 4))
        return false;
    char answer[3];
    size_t have = 0;
    while (have < sizeof(answer)) {
        const ssize_t got = recv(sock, answer + have, sizeof(answer) - have, 0);
        if (got <= 0)
            return false;
        have += static_cast<size_t>(got);
    }
    return std::memcmp(answer, "ok\n", 3) == 0;
}

TEST(TessaroServerKept, AWorkerWithOneQuickClientDoesNotSleepBetweenItsRequests)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    if (cpus.size() < 2)
        GTEST_SKIP() << "one processor: the client's send runs before the worker's receive";
    // (copies run side by side take processors apart where there are enough)
    const size_t first = static_cast<size_t>(getpid()) % cpus.size();
    const int serverCpu = cpus[first], clientCpu = cpus[(first + 1) % cpus.size()];

    const std::vector<pid_t> before = otherThreads();
    tessaro_server_t* server = lineServer();
    ASSERT_NE(server, nullptr);
    std::vector<pid_t> workers;
    for (const pid_t thread : otherThreads())
        if (std::find(before.begin(), before.end(), thread) == before.end())
            workers.push_back(thread);
    ASSERT_EQ(workers.size(), 2u);
    for (const pid_t worker : workers)
        ASSERT_TRUE(keepTo(worker, serverCpu));
    ASSERT_TRUE(keepTo(0, clientCpu));

    const tessaro_socket_t sock = connectBounded(tessaro_server_port(server));
    // the connection becomes one whose client calls again at once
    bool answered = true;
    for (int i = 0; i < 8; ++i)
        answered = answered && call(sock);
    const long asleep = sleeps(workers);
    for (int i = 0; i < Calls; ++i)
        answered = answered && call(sock);
    const long slept = sleeps(workers) - asleep;

    tessaro_socket_close(sock);
    tessaro_server_free(server);
    ASSERT_EQ(sched_setaffinity(0, sizeof(allowed), &allowed), 0);
    ASSERT_TRUE(answered);
    std::printf("the server slept %ld times in %d calls\n", slept, Calls);
    // (the loop that slept before each request slept on every call; a loaded machine that keeps the
    // client from its processor past the worker's look makes a few sleep still)
    EXPECT_LT(slept, Calls * 3 / 4);
}

struct Pause {
    const char* what;
    int usec;        // before the next call
    int split;       // the call's second piece after this long (0: one piece)
};

TEST(TessaroServerKept, EveryCallIsAnsweredWhateverThePauseBeforeIt)
{
    const Pause pauses[] = {
        {"none", 0, 0},
        {"within the look without sleep", 30, 0},
        {"past the look, within the wait", 2000, 0},
        {"past the wait", 80 * 1000, 0},
        {"a call cut within the look", 0, 30},
        {"a call cut past the look", 0, 2000},
        {"a call cut past the wait", 0, 80 * 1000},
    };
    tessaro_server_t* server = lineServer();
    ASSERT_NE(server, nullptr);
    const tessaro_socket_t sock = connectBounded(tessaro_server_port(server));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(call(sock));
    for (const Pause& pause : pauses) {
        for (int round = 0; round < 3; ++round) {
            std::this_thread::sleep_for(std::chrono::microseconds(pause.usec));
            EXPECT_TRUE(call(sock, pause.split)) << pause.what;
            // and the connection is quick again for the next row
            EXPECT_TRUE(call(sock) && call(sock) && call(sock)) << pause.what;
        }
    }
    // no answer beyond the calls' (one a call, none twice)
    char extra;
    EXPECT_EQ(recv(sock, &extra, 1, MSG_DONTWAIT), -1);
    tessaro_socket_close(sock);

    // a client that closes while the worker waits on its connection alone: the stop that follows
    // finds the worker free, and the counters tell of no connection left
    const tessaro_socket_t closing = connectBounded(tessaro_server_port(server));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(call(closing));
    tessaro_socket_close(closing);
    tessaro_server_counters_t counters = {};
    for (int tries = 0; tries < 500; ++tries) {
        tessaro_server_counters(server, &counters);
        if (counters.connections_open == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(counters.connections_open, 0);
    EXPECT_EQ(counters.requests, 8 + 7 * 3 * 4 + 8);
    tessaro_server_stop(server);
    EXPECT_EQ(tessaro_server_wait(server), 0);
    tessaro_server_free(server);
}

} // namespace
