// SPDX-License-Identifier: Apache-2.0
// Calls in flight against blocking calls on threads: 1,000 calls of Add to our generated server on
// the calculator's WSDL (bench/server/calculator_ours.c, its workers on two cores of their own, the calls on four others) from one
// thread over N kept connections, against the same calls from N threads of our blocking calls
// (bench/server/calls_in_flight_load.c, generated and built at bench time) and from N threads of the
// blocking calls wsdl2h -c and soapcpp2 -c generate (bench/server/calls_in_flight_gsoap_load.c), for
// N of 4, 16 and 64.
// The 1,000 calls are the unit, and take some ten milliseconds: one unit's speed follows what else the
// machine did in those milliseconds, so a form measured once in a process of its own, after the other,
// swung its ratio from 0.5 to 1.7. Each form's client is therefore kept running while the benchmark
// asks it for one unit at a time, and the forms take turns unit by unit (which goes first turns with
// the unit), so that the units compared run a few milliseconds apart; each unit's ratio to the other
// forms' units of its turn is taken, and their median. A client's first unit is not timed: it pays the
// page faults and the server's first answers on its connections, as no later one does. It is the one
// whose memory is measured (the calls' peak over what the process held before them, watched as they
// run: bench/server/calls_in_flight_measure.h), as later units reuse what it left behind. Each client
// makes one blocking call before it measures: what its library costs once (initialisation) is the
// same whichever form follows, so it is printed apart ("once") rather than counted in the forms'
// memory, where it would hide their difference. Three runs, clients started anew for each, print
// their lines with the machine's load (the medians of their units), and last come the medians of all.
#include "PeerRun.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int Runs = 3;
// the units each form times in a run, after its first
const int Units = 7;
const char* const Calls = "1000";
const int Connections[] = {4, 16, 64};

bool build(const fs::path& work)
{
    const std::string wsdl = KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl";
    const std::string sources = KELVANE_SOURCE_DIR "/bench/server";
    const std::string ours = (work / "ours").string();
    const std::string theirs = (work / "gsoap").string();
    const std::string flags = " -std=gnu99 -O2 -w -I" + ours + " -I" + ours + "/lib/include -I/usr/include/libxml2 ";
    const std::string library = " " + ours + "/calculator_api.c " + ours + "/lib/src/*.c -lxml2 -lssl -lcrypto -lpthread";
    return runStep(std::string(KELVANE_KVGEN) + " -q --out " + ours + " calculator " + wsdl) &&
           runStep("gcc" + flags + "-DCALCULATOR_WSDL='\"" + wsdl + "\"' -o " + ours + "/server " + sources + "/calculator_ours.c" + library) &&
           runStep("gcc" + flags + "-o " + ours + "/load " + sources + "/calls_in_flight_load.c" + library) &&
           runStep("mkdir -p " + theirs) && runStep("wsdl2h -c -o " + theirs + "/calculator.h " + wsdl + " >/dev/null 2>&1") &&
           runStep("soapcpp2 -c -x -C -d " + theirs + " " + theirs + "/calculator.h >/dev/null 2>&1") &&
           runStep("gcc -O2 -w -I" + theirs + " -o " + theirs + "/load " + sources + "/calls_in_flight_gsoap_load.c " + theirs + "/soapC.c " +
                   theirs + "/soapClient.c -lgsoap -lpthread");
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

// A form's client, kept running on the calls' four cores while the benchmark asks it for units of
// calls one at a time (a line on its input each) and reads each unit's line from its output.
class LoadClient {
public:
    explicit LoadClient(const std::string& command)
    {
        // its pipes' ends are no other client's: one that held another's input would keep it from its end
        const std::string shell = "exec taskset -c 4-7 " + command;
        int ask[2], answer[2];
        if (pipe2(ask, O_CLOEXEC) != 0)
            return;
        if (pipe2(answer, O_CLOEXEC) != 0) {
            close(ask[0]);
            close(ask[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(ask[0], 0);
            dup2(answer[1], 1);
            execl("/bin/sh", "sh", "-c", shell.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ask[0]);
        close(answer[1]);
        ask_ = fdopen(ask[1], "w");
        answer_ = fdopen(answer[0], "r");
    }
    LoadClient(const LoadClient&) = delete;
    LoadClient& operator=(const LoadClient&) = delete;
    ~LoadClient() { finish(); }

    // Its first line: it made its blocking call and waits to be asked.
    bool ready()
    {
        char line[64];
        return answer_ != nullptr && std::fgets(line, sizeof(line), answer_) != nullptr && std::string(line) == "ready\n";
    }

    // One unit: its line, or empty when the client failed.
    std::string unit()
    {
        char line[256];
        if (ask_ == nullptr || answer_ == nullptr || std::fputs("unit\n", ask_) < 0 || std::fflush(ask_) != 0 ||
            std::fgets(line, sizeof(line), answer_) == nullptr)
            return std::string();
        return line;
    }

    // Ends the client (its input closed): whether it exited well.
    bool finish()
    {
        if (ask_ != nullptr)
            std::fclose(ask_);
        if (answer_ != nullptr)
            std::fclose(answer_);
        ask_ = answer_ = nullptr;
        int status = -1;
        const bool ended = pid_ > 0 && waitpid(pid_, &status, 0) == pid_;
        pid_ = 0;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = 0;
    FILE* ask_ = nullptr;
    FILE* answer_ = nullptr;
};

struct Figures {
    double perSecond = -1;
    double addedKb = -1;
    double onceKb = -1;
};

// The forms: ours in flight, ours on threads, the peer's on threads.
const char* const Forms[] = {"flight", "threads", "gsoap"};
const int FormCount = 3;

std::string clientCommand(const fs::path& work, const Server& server, int form, int connections)
{
    const std::string program = form == 2 ? (work / "gsoap" / "load").string() + " " + server.port
                                          : (work / "ours" / "load").string() + " " + server.port + " " + Forms[form];
    return program + " " + std::to_string(connections) + " " + Calls;
}

// A unit's speed, and for the first its memory; perSecond -1 when it failed.
Figures unitFigures(const std::string& line, bool first)
{
    Figures got;
    long calls = 0, failed = -1, added = 0, once = 0;
    const bool read = first ? std::sscanf(line.c_str(), "calls=%ld per_second=%lf added_kb=%ld failed=%ld once_kb=%ld", &calls, &got.perSecond,
                                          &added, &failed, &once) == 5
                            : std::sscanf(line.c_str(), "calls=%ld per_second=%lf failed=%ld", &calls, &got.perSecond, &failed) == 3;
    if (!read || failed != 0)
        got.perSecond = -1;
    got.addedKb = static_cast<double>(added);
    got.onceKb = static_cast<double>(once);
    return got;
}

// A run's figures of the three forms at one N: each form's memory and its units' median speed, and
// the units' ratios (in flight over each threaded form, speed then memory).
struct Row {
    Figures form[FormCount];
    std::vector<double> speedRatios[2];
    double memoryRatios[2] = {0, 0};
    bool ok = true;
};

// The three forms' clients at one N, their units taken in turns (turn shifts which goes first).
Row measureRow(const fs::path& work, const Server& server, int connections, int turn)
{
    Row row;
    std::vector<std::unique_ptr<LoadClient>> clients;
    for (int form = 0; form < FormCount; ++form) {
        clients.push_back(std::make_unique<LoadClient>(clientCommand(work, server, form, connections)));
        row.ok = row.ok && clients.back()->ready();
    }
    std::vector<double> speeds[FormCount];
    for (int unit = 0; row.ok && unit <= Units; ++unit) {
        Figures got[FormCount];
        for (int step = 0; step < FormCount; ++step) {
            const int form = (step + unit + turn) % FormCount;
            got[form] = unitFigures(clients[form]->unit(), unit == 0);
            row.ok = row.ok && got[form].perSecond > 0;
        }
        if (unit == 0) {
            for (int form = 0; form < FormCount; ++form) {
                row.form[form].addedKb = got[form].addedKb;
                row.form[form].onceKb = got[form].onceKb;
            }
            continue;
        }
        for (int form = 0; form < FormCount; ++form)
            speeds[form].push_back(got[form].perSecond);
        for (int other = 1; other < FormCount; ++other)
            row.speedRatios[other - 1].push_back(ratioOf(got[0].perSecond, got[other].perSecond));
    }
    for (auto& client : clients)
        row.ok = client->finish() && row.ok;
    if (!row.ok)
        return row;
    for (int form = 0; form < FormCount; ++form)
        row.form[form].perSecond = median(speeds[form]);
    for (int other = 1; other < FormCount; ++other)
        row.memoryRatios[other - 1] = ratioOf(row.form[0].addedKb, row.form[other].addedKb);
    return row;
}

void printLine(const std::string& label, int connections, const Figures form[FormCount], const double ratios[4])
{
    std::printf("%sN=%-3d in_flight=%.0f/s %.0fKB  threads=%.0f/s %.0fKB  gsoap_threads=%.0f/s %.0fKB  ratio=%.2f mem_ratio=%.2f  "
                "ratio_vs_gsoap=%.2f mem_vs_gsoap=%.2f (goals 1.0 and 0.1)  once=%.0f/%.0f/%.0fKB\n",
                label.c_str(), connections, form[0].perSecond, form[0].addedKb, form[1].perSecond, form[1].addedKb, form[2].perSecond,
                form[2].addedKb, ratios[0], ratios[1], ratios[2], ratios[3], form[0].onceKb, form[1].onceKb, form[2].onceKb);
}

// The ratios a line prints (speed and memory against ours on threads, then against the peer's) from
// the units' speed ratios and the runs' memory ratios.
void lineRatios(const std::vector<double> speed[2], const std::vector<double> memory[2], double ratios[4])
{
    for (int other = 0; other < 2; ++other) {
        ratios[2 * other] = median(speed[other]);
        ratios[2 * other + 1] = median(memory[other]);
    }
}

void printRun(int connections, const Row& row)
{
    std::vector<double> memory[2];
    for (int other = 0; other < 2; ++other)
        memory[other].push_back(row.memoryRatios[other]);
    double ratios[4];
    lineRatios(row.speedRatios, memory, ratios);
    printLine("  ", connections, row.form, ratios);
}

// The medians of the runs at one N: each figure's over the runs, the speed ratio over all their units.
void printMedians(int connections, const std::vector<Row>& rows)
{
    Figures middle[FormCount];
    for (int form = 0; form < FormCount; ++form) {
        std::vector<double> perSecond, added, once;
        for (const Row& row : rows) {
            perSecond.push_back(row.form[form].perSecond);
            added.push_back(row.form[form].addedKb);
            once.push_back(row.form[form].onceKb);
        }
        middle[form].perSecond = median(perSecond);
        middle[form].addedKb = median(added);
        middle[form].onceKb = median(once);
    }
    std::vector<double> speed[2], memory[2];
    for (const Row& row : rows)
        for (int other = 0; other < 2; ++other) {
            speed[other].insert(speed[other].end(), row.speedRatios[other].begin(), row.speedRatios[other].end());
            memory[other].push_back(row.memoryRatios[other]);
        }
    double ratios[4];
    lineRatios(speed, memory, ratios);
    printLine("", connections, middle, ratios);
}

} // namespace

int main()
{
    // asking a client that died fails the run, and the benchmark says so rather than dying of the signal
    std::signal(SIGPIPE, SIG_IGN);
    const fs::path work = fs::temp_directory_path() / ("kelvane-calls-in-flight-bench-" + std::to_string(getpid()));
    std::error_code ignored;
    if (!build(work)) {
        fs::remove_all(work, ignored);
        return 1;
    }
    const Server server = startServer(work);
    bool ok = !server.port.empty();
    std::map<int, std::vector<Row>> rows;
    for (int round = 1; ok && round <= Runs; ++round) {
        const std::string before = machineLoad();
        for (int connections : Connections) {
            rows[connections].push_back(measureRow(work, server, connections, round + connections));
            ok = ok && rows[connections].back().ok;
        }
        if (!ok)
            break;
        std::printf("run %d (load %s to %s; units' medians)\n", round, before.c_str(), machineLoad().c_str());
        for (int connections : Connections)
            printRun(connections, rows[connections].back());
    }
    if (ok) {
        std::printf("median of %d runs (each figure's, the speed ratio of all %d units')\n", Runs, Runs * Units);
        for (int connections : Connections)
            printMedians(connections, rows[connections]);
    }
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
    }
    fs::remove_all(work, ignored);
    return ok ? 0 : 1;
}
