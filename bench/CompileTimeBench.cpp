// SPDX-License-Identifier: Apache-2.0
// What a user's compiler spends on the generated code: kvgen's generated
// source (<name>_api.c, the support library being built once per machine)
// against the peer's soapC.c and soapClient.c (wsdl2h -c, soapcpp2 -c), each
// compiled with gcc -O2 as the generated Makefile does, for three corpus
// services of different shapes. The figure is the compiler's processor time
// (user and system, its own processes included), which the machine's load
// disturbs less than the wall clock; the wall time is printed beside it.
// Three runs, the order alternating; each run prints its lines with the
// load, and last come the medians and compile_ratio_vs_gsoap, our time over
// theirs summed over the three services.
#include "PeerRun.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const Peer = "gsoap";
const int Runs = 3;

struct Service {
    const char* name;
    const char* wsdl; // under the corpus's wsdl folder
};

// Three shapes: many operations with small messages, deep types with a few
// operations, and wide records.
const Service Services[] = {{"jira", "savon/jira.wsdl"},
                            {"betfair", "savon/betfair.wsdl"},
                            {"interhome", "savon/interhome.wsdl"}};

struct CompileTime {
    double processor = -1; // seconds of user and system time; negative when the compile failed
    double wall = -1;
};

// Runs the shell command and returns its processor time with its children's, and its wall time.
CompileTime timeCommand(const std::string& command)
{
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        return {};
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    CompileTime time;
    time.processor = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    time.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return time;
}

fs::path oursFolder(const fs::path& work, const Service& service)
{
    return work / "ours" / service.name;
}

fs::path theirsFolder(const fs::path& work, const Service& service)
{
    return work / Peer / service.name;
}

// Both tools' code for the service, generated into work; false when a step failed.
bool generate(const fs::path& work, const Service& service)
{
    const std::string wsdl = std::string(KELVANE_CORPUS_DIR "/wsdl/") + service.wsdl;
    const std::string theirs = theirsFolder(work, service).string();
    fs::create_directories(theirs);
    return runStep(std::string(KELVANE_KVGEN) + " -q --out " + oursFolder(work, service).string() + " " + service.name +
                   " " + wsdl + " >/dev/null") &&
           runStep("wsdl2h -c -o " + theirs + "/service.h " + wsdl + " >/dev/null 2>&1") &&
           runStep("soapcpp2 -c -x -d " + theirs + " " + theirs + "/service.h >/dev/null 2>&1");
}

// The generated Makefile's compile of the generated source: the library's headers and libxml2's.
CompileTime compileOurs(const fs::path& work, const Service& service)
{
    const std::string folder = oursFolder(work, service).string();
    return timeCommand("cd " + folder + " && gcc -std=gnu99 -O2 -w -I. -I./lib/include -I/usr/include/libxml2 -c " +
                       service.name + "_api.c -o " + service.name + "_api.o");
}

CompileTime compileTheirs(const fs::path& work, const Service& service)
{
    return timeCommand("cd " + theirsFolder(work, service).string() + " && gcc -O2 -w -I. -c soapC.c soapClient.c");
}

void printLine(const char* label, const char* name, const CompileTime& ours, const CompileTime& theirs)
{
    std::printf("%s%-12s ours=%.2f s (wall %.2f) %s=%.2f s (wall %.2f) compile_ratio_vs_%s=%.2f\n", label, name,
                ours.processor, ours.wall, Peer, theirs.processor, theirs.wall, Peer,
                ratioOf(ours.processor, theirs.processor));
}

} // namespace

int main()
{
    const fs::path work = fs::temp_directory_path() / ("kelvane-compile-bench-" + std::to_string(getpid()));
    std::error_code ignored;
    for (const Service& service : Services) {
        if (!generate(work, service)) {
            fs::remove_all(work, ignored);
            std::fprintf(stderr, "%s could not be generated (is the gsoap package installed?)\n", service.name);
            return 1;
        }
    }
    const std::size_t count = std::size(Services);
    std::vector<std::vector<double>> ours(count), theirs(count);
    std::vector<double> totalRatios;
    bool ok = true;
    for (int round = 1; round <= Runs; ++round) {
        const std::string before = machineLoad();
        std::vector<std::pair<CompileTime, CompileTime>> times;
        for (std::size_t i = 0; i < count; ++i) {
            // Alternating which compiles first, so that both meet about the same load.
            const bool oursFirst = (round + static_cast<int>(i)) % 2 == 0;
            CompileTime own, peer;
            if (oursFirst) {
                own = compileOurs(work, Services[i]);
                peer = compileTheirs(work, Services[i]);
            } else {
                peer = compileTheirs(work, Services[i]);
                own = compileOurs(work, Services[i]);
            }
            times.emplace_back(own, peer);
        }
        std::printf("run %d (load %s to %s)\n", round, before.c_str(), machineLoad().c_str());
        double ownSum = 0, peerSum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto& [own, peer] = times[i];
            printLine("  ", Services[i].name, own, peer);
            ok = ok && own.processor >= 0 && peer.processor >= 0;
            ours[i].push_back(own.processor);
            theirs[i].push_back(peer.processor);
            ownSum += own.processor;
            peerSum += peer.processor;
        }
        totalRatios.push_back(ratioOf(ownSum, peerSum));
        std::fflush(stdout);
    }
    std::printf("median of %d runs (processor seconds)\n", Runs);
    for (std::size_t i = 0; i < count; ++i)
        std::printf("%-12s ours=%.2f s %s=%.2f s compile_ratio_vs_%s=%.2f\n", Services[i].name, median(ours[i]), Peer,
                    median(theirs[i]), Peer, ratioOf(median(ours[i]), median(theirs[i])));
    std::printf("compile_ratio_vs_%s=%.2f\n", Peer, median(totalRatios));
    fs::remove_all(work, ignored);
    return ok ? 0 : 1;
}
