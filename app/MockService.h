// SPDX-License-Identifier: Apache-2.0
// The service the call window runs on this computer: the project's demo started as a mock of the
// service ("NAME_demo.exe --serve PORT"), which answers every operation with sample values, or the
// project's own server built from its skeleton ("NAME_server.exe PORT"), each until it is stopped.
// The port it listens on is read from its output. Stopped when this object goes.
#pragma once

#include "app/LoggedProcess.h"

#include <string>
#include <vector>

class CMockService {
public:
    enum Kind { mockDemo, projectServer };

    // Starts the demo at strDemo on nPort (0: a free port it names) with its output in strLog.
    // FALSE with the cause in strFailure: the demo is not built yet, or it could not start.
    BOOL Start(const std::string& strDemo, int nPort, const std::string& strLog, std::string& strFailure);
    // Starts the project's server at strServer the same way.
    BOOL StartServer(const std::string& strServer, int nPort, const std::string& strLog, std::string& strFailure);
    Kind GetKind() const { return m_nKind; }
    void Stop() { m_process.Stop(); }
    BOOL IsStarted() const { return m_process.IsStarted(); }
    BOOL HasEnded(DWORD& nExitCode) const { return m_process.HasEnded(nExitCode); }
    // The port the demo said it serves on; 0 until it said so.
    int ServingPort() const;
    const std::string& LogPath() const { return m_process.LogPath(); }
    DWORD ProcessId() const { return m_process.ProcessId(); }

private:
    BOOL Run(Kind nKind, const std::vector<std::string>& arguments, const std::string& strLog, std::string& strFailure);

    CLoggedProcess m_process;
    Kind m_nKind = mockDemo;
};

// The port named by the demo's "listens on 127.0.0.1:PORT" line once it also says it serves; 0
// before both lines are there.
int MockServingPort(const std::string& strOutput);
// The port that ends the project's server's "NAME_server: listens on ..." line; 0 before the line
// is whole.
int ServerServingPort(const std::string& strOutput);
