// SPDX-License-Identifier: Apache-2.0
// Calls in flight against blocking calls on threads: 1,000 calls of Add to our generated server on
// the calculator's WSDL (bench/server/calculator_ours.c, its workers on two cores of their own, the calls on four others) from one
// thread over N kept connections, against the same calls from N threads of our blocking calls
// (bench/server/calls_in_flight_load.c, generated and built at bench time) and from N threads of the
// blocking calls wsdl2h -c and soapcpp2 -c generate (bench/server/calls_in_flight_gsoap_load.c). For N
// of 4, 16 and 64, the three forms run one right after the other (which first turns with the round),
// three times; each run prints its lines with the machine's load, and last come the medians: calls
// per second, the memory the calls added at their peak (the process's own pages, watched as the calls
// run: bench/server/calls_in_flight_measure.h), and the ratios (in flight over each threaded form) of
// both. Each client makes one blocking call before it measures: what its library costs once
// (initialisation) is the same whichever form follows, so it is printed apart
// ("once") rather than counted in the forms' memory, where it would hide their difference.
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

struct Figures {
    double perSecond = -1;
    double addedKb = -1;
    double onceKb = -1;
};

// The forms: ours in flight, ours on threads, the peer's on threads.
const char* const Forms[] = {"flight", "threads", "gsoap"};

Figures callLoad(const fs::path& work, const Server& server, const std::string& form, int connections)
{
    Figures got;
    long calls = 0, failed = -1, added = 0, once = 0;
    const std::string program = form == "gsoap" ? (work / "gsoap" / "load").string() + " " + server.port
                                                : (work / "ours" / "load").string() + " " + server.port + " " + form;
    const std::string command = "taskset -c 4-7 " + program + " " + std::to_string(connections) + " " + Calls;
    if (FILE* out = popen(command.c_str(), "r")) {
        if (std::fscanf(out, "calls=%ld per_second=%lf added_kb=%ld failed=%ld once_kb=%ld", &calls, &got.perSecond, &added, &failed,
                        &once) != 5 ||
            failed != 0)
            got.perSecond = -1;
        got.addedKb = static_cast<double>(added);
        got.onceKb = static_cast<double>(once);
        if (pclose(out) != 0)
            got.perSecond = -1;
    }
    return got;
}

// A run's figures of the three forms at one N.
struct Row {
    Figures form[3];
};

void printLine(const std::string& label, int connections, const Row& row, const double ratios[4])
{
    std::printf("%sN=%-3d in_flight=%.0f/s %.0fKB  threads=%.0f/s %.0fKB  gsoap_threads=%.0f/s %.0fKB  ratio=%.2f mem_ratio=%.2f  "
                "ratio_vs_gsoap=%.2f mem_vs_gsoap=%.2f (goals 1.0 and 0.1)  once=%.0f/%.0f/%.0fKB\n",
                label.c_str(), connections, row.form[0].perSecond, row.form[0].addedKb, row.form[1].perSecond, row.form[1].addedKb,
                row.form[2].perSecond, row.form[2].addedKb, ratios[0], ratios[1], ratios[2], ratios[3], row.form[0].onceKb,
                row.form[1].onceKb, row.form[2].onceKb);
}

void ratiosOf(const Row& row, double ratios[4])
{
    ratios[0] = ratioOf(row.form[0].perSecond, row.form[1].perSecond);
    ratios[1] = ratioOf(row.form[0].addedKb, row.form[1].addedKb);
    ratios[2] = ratioOf(row.form[0].perSecond, row.form[2].perSecond);
    ratios[3] = ratioOf(row.form[0].addedKb, row.form[2].addedKb);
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
    std::map<int, std::vector<Row>> rows;
    std::map<int, std::vector<double>> ratios[4];
    for (int round = 1; ok && round <= Runs; ++round) {
        const std::string before = machineLoad();
        for (int connections : Connections) {
            Row row;
            for (int turn = 0; turn < 3; ++turn) {
                const int form = (turn + round + connections) % 3;
                row.form[form] = callLoad(work, server, Forms[form], connections);
                ok = ok && row.form[form].perSecond > 0;
            }
            double each[4];
            ratiosOf(row, each);
            for (int r = 0; r < 4; ++r)
                ratios[r][connections].push_back(each[r]);
            rows[connections].push_back(row);
        }
        std::printf("run %d (load %s to %s)\n", round, before.c_str(), machineLoad().c_str());
        for (int connections : Connections) {
            double each[4];
            for (int r = 0; r < 4; ++r)
                each[r] = ratios[r][connections].back();
            printLine("  ", connections, rows[connections].back(), each);
        }
    }
    std::printf("median of %d runs (each figure's, and the runs' ratios')\n", Runs);
    for (int connections : Connections) {
        if (rows[connections].empty())
            continue;
        Row middle;
        for (int form = 0; form < 3; ++form) {
            std::vector<double> perSecond, added, once;
            for (const Row& row : rows[connections]) {
                perSecond.push_back(row.form[form].perSecond);
                added.push_back(row.form[form].addedKb);
                once.push_back(row.form[form].onceKb);
            }
            middle.form[form].perSecond = median(perSecond);
            middle.form[form].addedKb = median(added);
            middle.form[form].onceKb = median(once);
        }
        double each[4];
        for (int r = 0; r < 4; ++r)
            each[r] = median(ratios[r][connections]);
        printLine("", connections, middle, each);
    }
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
    }
    fs::remove_all(work, ignored);
    return ok ? 0 : 1;
}
