// SPDX-License-Identifier: Apache-2.0
// A folder where a test and the independent programs it drives (xmlsec1, python3-xmlsec, openssl)
// exchange files, and the running of those programs. Under Wine they run as the Linux programs
// they are (start /unix), in a folder both sides name alike.
#ifndef KELVANE_TESTS_RUNTIME_PEERFOLDER_H
#define KELVANE_TESTS_RUNTIME_PEERFOLDER_H

#include "support/TestFiles.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>

namespace peertest {

class PeerFolder {
public:
    // A folder of the name's own for this process, removed with it.
    explicit PeerFolder(const std::string& name)
    {
#ifdef _WIN32
        // the drive Wine runs the test from is the Linux root: the peers read the same path
        const std::filesystem::path temp = "/tmp";
        const int pid = _getpid();
#else
        const std::filesystem::path temp = std::filesystem::temp_directory_path();
        const int pid = ::getpid();
#endif
        dir_ = temp / ("kelvane-" + name + "-" + std::to_string(pid));
        std::filesystem::create_directories(dir_);
    }
    ~PeerFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    PeerFolder(const PeerFolder&) = delete;
    PeerFolder& operator=(const PeerFolder&) = delete;

    std::string path(const std::string& name) const { return dir_.generic_string() + "/" + name; }
    // A file of the sources as the peers name it (under Wine the sources lie on drive Z:, Linux's root).
    static std::string source(const std::string& name)
    {
        const std::string file = std::string(KELVANE_SOURCE_DIR) + "/" + name;
        return file.rfind("Z:", 0) == 0 ? file.substr(2) : file;
    }
    // The peer's command, its exit status, what it wrote kept for log(). Wine starts a Linux program
    // without a handle to wait on: the shell script it runs writes the status into a file once the
    // command is done, which is waited for (two minutes at most, then -1). Each run has a script and
    // status of its own: a shell may still read its script after it wrote the status, and would run
    // the next command's text written over it. Under load Wine at times loses such a start: the
    // script marks that it began (one shell only: a late one leaves), and one not begun is started again.
    int run(const std::string& command)
    {
#ifdef _WIN32
        const std::string n = std::to_string(++runs_);
        const std::string status = path("status-" + n), script = path("run-" + n + ".sh"), began = path("began-" + n);
        testsupport::writeBytes(script, "mkdir " + began + " 2>/dev/null || exit 0\n" + command + " >" + path("peer.log") +
                                            " 2>&1\necho $? >" + status + ".part && mv " + status + ".part " + status + "\n");
        int waits = 0;
        for (int starts = 0; starts < 3 && !std::filesystem::exists(began); ++starts) {
            std::system(("start /unix /bin/sh " + script).c_str());
            for (int beginning = 0; !std::filesystem::exists(began) && beginning < 500; ++beginning, ++waits)
                Sleep(20);
        }
        for (; !std::filesystem::exists(status) && waits < 6000; ++waits)
            Sleep(20);
        if (!std::filesystem::exists(status))
            testsupport::writeBytes(path("peer.log"), std::filesystem::exists(began) ? "the peer did not end in two minutes\n"
                                                                                    : "the peer never started\n");
        return std::filesystem::exists(status) ? std::atoi(testsupport::readBytes(status).c_str()) : -1;
#else
        return std::system((command + " >" + path("peer.log") + " 2>&1").c_str());
#endif
    }
    std::string log() const { return testsupport::readBytes(path("peer.log")); }

private:
    std::filesystem::path dir_;
    int runs_ = 0;
};

} // namespace peertest

#endif
