// SPDX-License-Identifier: Apache-2.0
#include "app/LoggedProcess.h"

#include "app/HiddenProcess.h"
#include "app/SystemErrorText.h"

#include <fstream>
#include <sstream>

BOOL CLoggedProcess::Start(const std::string& strCommandLine, const std::string& strFolder, const std::string& strLog,
                           std::string& strFailure) {
    // Any program this object still runs is ended first, which also lets go of the log file it
    // holds before the file is made again.
    Stop();
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // The handle is inheritable so that the child can write to it. The share modes let Output read
    // the file while the child still has it open. CREATE_ALWAYS empties any earlier log.
    CHandle output(::CreateFileA(strLog.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output.Get()) {
        strFailure = "The output file " + strLog + " could not be made (" + SystemErrorText(::GetLastError()) + ").";
        return FALSE;
    }
    PROCESS_INFORMATION process{};
    if (!StartHiddenProcess(strCommandLine, strFolder, output.Get(), process)) {
        strFailure = strCommandLine + " could not be started (" + SystemErrorText(::GetLastError()) + ").";
        return FALSE;
    }
    ::CloseHandle(process.hThread);
    m_process.Reset(process.hProcess);
    m_strLog = strLog;
    return TRUE;
}

void CLoggedProcess::Stop() {
    if (!m_process.Get()) return;
    // A zero wait that times out means the program still runs, and it is killed with exit code 1.
    // The wait below is bounded to ten seconds, after which the handle is let go even if the
    // program has not gone.
    if (::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT) ::TerminateProcess(m_process.Get(), 1);
    // The program holds its port and its output file until it is gone.
    ::WaitForSingleObject(m_process.Get(), 10000);
    m_process.Reset();
}

BOOL CLoggedProcess::HasEnded(DWORD& nExitCode) const {
    // A zero wait only checks the state: FALSE while the program runs or when none was started.
    if (!m_process.Get() || ::WaitForSingleObject(m_process.Get(), 0) != WAIT_OBJECT_0) return FALSE;
    return ::GetExitCodeProcess(m_process.Get(), &nExitCode);
}

int CLoggedProcess::Wait(DWORD nMilliseconds) const {
    DWORD nExitCode = 0;
    // -1 stands alike for no program, a timeout and an exit code that could not be read.
    if (!m_process.Get() || ::WaitForSingleObject(m_process.Get(), nMilliseconds) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(m_process.Get(), &nExitCode))
        return -1;
    return static_cast<int>(nExitCode);
}

std::string CLoggedProcess::Output() const {
    // The whole log is read as bytes. While the program runs, this is what it has written so far.
    // A log that cannot be opened gives an empty string.
    std::ifstream in(m_strLog, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
