// SPDX-License-Identifier: Apache-2.0
// Calls in flight against blocking calls on threads: 1,000 calls of Add to our generated server on
// the calculator's WSDL (bench/server/calculator_ours.c, its workers on two cores of their own, the calls on four others) from one
// thread over N kept connections, against the same calls from N threads of blocking calls
// (bench/server/calls_in_flight_load.c, generated and built at bench time). For N of 4, 16 and 64,
// each form runs one right after the other (which first alternates), three times; each run prints
// its lines with the machine's load, and last come the medians: calls per second, the memory the
// calls added at their peak, and ratio (in flight over threads) of both.
#include "PeerRun.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int Runs = 3;
const char* const Calls = "1000";
const int Connections[] = {4, 16, 64};

bool build(const fs::path& work)
{
    const std::string wsdl = KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl";
    const std::string sources = KELVANE_SOURCE_DIR "/bench/server";
    const std::string ours = (work / "ours").string();
    const std::string flags = " -std=gnu99 -O2 -w -I" + ours + " -I" + ours + "/lib/include -I/usr/include/libxml2 ";
    const std::string library = " " + ours + "/calculator_api.c " + ours + "/lib/src/*.c -lxml2 -lssl -lcrypto -lpthread";
    return runStep(std::string(KELVANE_KVGEN) + " -q --out " + ours + " calculator " + wsdl) &&
           runStep("gcc" + flags + "-DCALCULATOR_WSDL='\"" + wsdl + "\"' -o " + ours + "/server " + sources + "/calculator_ours.c" + library) &&
           runStep("gcc" + flags + "-o " + ours + "/load " + sources + "/calls_in_flight_load.c" + library);
}

// The server on two cores, started and read until it listens: its process and port.
struct Server {
    pid_t pid = 0;
    std::string port;
};

Server startServer(const fs::path& work)
{
    Server server;
    int out[2];
    if (pipe(out) != 0)
        return server;
    server.pid = fork();
    if (server.pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        const std::string program = (work / "ours" / "server").string();
        execlp("taskset", "taskset", "-c", "2-3", program.c_str(), "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    if (FILE* lines = fdopen(out[0], "r")) {
        char port[16] = "";
        if (std::fscanf(lines, "listening %15s", port) == 1)
            server.port = port;
        fclose(lines);
    }
    return server;
}

struct Figures {
    double perSecond = -1;
    double addedKb = -1;
};

Figures callLoad(const fs::path& work, const Server& server, const char* form, int connections)
{
    Figures got;
    long calls = 0, failed = -1, added = 0;
    const std::string command = "taskset -c 4-7 " + (work / "ours" / "load").string() + " " + server.port + " " + form + " " +
                                std::to_string(connections) + " " + Calls;
    if (FILE* out = popen(command.c_str(), "r")) {
        if (std::fscanf(out, "calls=%ld per_second=%lf added_kb=%ld failed=%ld", &calls, &got.perSecond, &added, &failed) != 4 || failed != 0)
            got.perSecond = -1;
        got.addedKb = static_cast<double>(added);
        if (pclose(out) != 0)
            got.perSecond = -1;
    }
    return got;
}

void printLine(const std::string& label, int connections, const Figures& flight, const Figures& threads, double rate, double memory)
{
    std::printf("%sN=%-3d in_flight=%.0f/s %.0fKB  threads=%.0f/s %.0fKB  ratio=%.2f (goal 1.0) mem_ratio=%.2f (goal 0.1)\n", label.c_str(),
                connections, flight.perSecond, flight.addedKb, threads.perSecond, threads.addedKb, rate, memory);
}

} // namespace

int main()
{
    const fs::path work = fs::temp_directory_path() / ("kelvane-calls-in-flight-bench-" + std::to_string(getpid()));
    std::error_code ignored;
    if (!build(work)) {
        fs::remove_all(work, ignored);
        return 1;
    }
    const Server server = startServer(work);
    bool ok = !server.port.empty();
    std::map<int, std::vector<Figures>> flights, threads;
    std::map<int, std::vector<double>> rates, memories;
    for (int round = 1; ok && round <= Runs; ++round) {
        const std::string before = machineLoad();
        std::vector<std::string> lines;
        for (int connections : Connections) {
            const bool flightFirst = (round + connections) % 2 == 0;
            const Figures first = callLoad(work, server, flightFirst ? "flight" : "threads", connections);
            const Figures second = callLoad(work, server, flightFirst ? "threads" : "flight", connections);
            const Figures& flight = flightFirst ? first : second;
            const Figures& thread = flightFirst ? second : first;
            flights[connections].push_back(flight);
            threads[connections].push_back(thread);
            rates[connections].push_back(ratioOf(flight.perSecond, thread.perSecond));
            memories[connections].push_back(ratioOf(flight.addedKb, thread.addedKb));
            ok = ok && flight.perSecond > 0 && thread.perSecond > 0;
        }
        std::printf("run %d (load %s to %s)\n", round, before.c_str(), machineLoad().c_str());
        for (int connections : Connections)
            printLine("  ", connections, flights[connections].back(), threads[connections].back(), rates[connections].back(),
                      memories[connections].back());
    }
    std::printf("median of %d runs (each figure's, and the runs' ratios')\n", Runs);
    for (int connections : Connections) {
        auto medianOf = [](const std::vector<Figures>& runs) {
            std::vector<double> perSecond, added;
            for (const Figures& f : runs) {
                perSecond.push_back(f.perSecond);
                added.push_back(f.addedKb);
            }
            Figures m;
            m.perSecond = perSecond.empty() ? -1 : median(perSecond);
            m.addedKb = added.empty() ? -1 : median(added);
            return m;
        };
        if (!rates[connections].empty())
            printLine("", connections, medianOf(flights[connections]), medianOf(threads[connections]), median(rates[connections]),
                      median(memories[connections]));
    }
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
    }
    fs::remove_all(work, ignored);
    return ok ? 0 : 1;
}
