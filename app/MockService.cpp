// SPDX-License-Identifier: Apache-2.0
#include "app/MockService.h"

#include "app/PathKind.h"
#include "project/CommandQuoting.h"

#include <cstdlib>

// The prefix must be found and the serving line must also be present anywhere in the output, so a
// demo that has bound its port but not yet said it serves still reads as 0.
int MockServingPort(const std::string& strOutput) {
    static const char kListens[] = "demo: the server thread listens on 127.0.0.1:";
    const std::string::size_type nAt = strOutput.find(kListens);
    if (nAt == std::string::npos || strOutput.find("demo: serving every operation") == std::string::npos) return 0;
    // sizeof(kListens) - 1 is the prefix's length without its terminating null; atoi stops at the
    // first non-digit, so "...127.0.0.1:4321\r\n" gives 4321, and text that is no number gives 0.
    const int nPort = std::atoi(strOutput.c_str() + nAt + sizeof(kListens) - 1);
    return nPort > 0 && nPort <= 65535 ? nPort : 0;
}

int ServerServingPort(const std::string& strOutput) {
    // "listens on port 4321" (the skeleton), "listens on 127.0.0.1:4321" (a server filled in from
    // the example's): the port ends the line.
    static const char kListens[] = "_server: listens on ";
    const std::string::size_type nAt = strOutput.find(kListens);
    // nEnd stays npos both when the prefix is missing and when no line break follows it yet, so a
    // line still being written gives 0.
    const std::string::size_type nEnd = nAt == std::string::npos ? nAt : strOutput.find_first_of("\r\n", nAt);
    if (nEnd == std::string::npos) return 0;
    const std::string::size_type nPort = strOutput.find_last_of(": ", nEnd) + 1;
    const int nNumber = std::atoi(strOutput.substr(nPort, nEnd - nPort).c_str());
    return nNumber > 0 && nNumber <= 65535 ? nNumber : 0;
}

BOOL CMockService::StartServer(const std::string& strServer, int nPort, const std::string& strLog, std::string& strFailure) {
    // The server takes only the port as its argument.
    return Run(projectServer, {strServer, std::to_string(nPort)}, strLog, strFailure);
}

BOOL CMockService::Start(const std::string& strDemo, int nPort, const std::string& strLog, std::string& strFailure) {
    if (!IsExistingFile(strDemo)) {
        // Said in the window's small state line: the program's name, not its whole path.
        strFailure = "The demo " + strDemo.substr(strDemo.find_last_of("\\/") + 1) + " is not built yet: run Build > Compile Demo first.";
        return FALSE;
    }
    // Only the demo is checked for existence here; a missing server is left to the process start
    // to report.
    return Run(mockDemo, {strDemo, "--serve", std::to_string(nPort)}, strLog, strFailure);
}

// The program (the first argument) runs in its own folder.
BOOL CMockService::Run(Kind nKind, const std::vector<std::string>& arguments, const std::string& strLog, std::string& strFailure) {
    // Any process already running is stopped first, so one object runs one program at a time; the
    // kind recorded picks which output parser ServingPort uses.
    Stop();
    m_nKind = nKind;
    const std::string::size_type nSlash = arguments.front().find_last_of("\\/");
    // A program given without a folder gets an empty working folder string.
    const std::string strFolder = nSlash == std::string::npos ? std::string() : arguments.front().substr(0, nSlash);
    return m_process.Start(windowsCommandLine(arguments), strFolder, strLog, strFailure);
}

int CMockService::ServingPort() const {
    // Nothing started means no port, whatever output was kept.
    if (!m_process.IsStarted()) return 0;
    return m_nKind == mockDemo ? MockServingPort(m_process.Output()) : ServerServingPort(m_process.Output());
}
