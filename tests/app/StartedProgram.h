// SPDX-License-Identifier: Apache-2.0
// kelvane.exe started as a user starts it, in a process of its own, and its main window found
// once it shows; the process is ended however the test ends: closed through its window when it
// has one, else stopped.
#pragma once

#include <windows.h>

#include <string>

namespace apptest {

struct FoundWindows {
    DWORD dwProcessId = 0;
    HWND hFrame = nullptr;
};

// The process's shown top-level window whose title names the program ("Kelvane", or a document's
// name before it).
inline BOOL CALLBACK FindFrame(HWND hWnd, LPARAM lParam) {
    auto* pFound = reinterpret_cast<FoundWindows*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    char szTitle[64] = "";
    ::GetWindowTextA(hWnd, szTitle, sizeof(szTitle));
    if (dwProcessId == pFound->dwProcessId && ::IsWindowVisible(hWnd) && std::string(szTitle).find("Kelvane") != std::string::npos) {
        pFound->hFrame = hWnd;
        return FALSE;
    }
    return TRUE;
}

struct ProgramProcess {
    PROCESS_INFORMATION info{};
    HWND hFrame = nullptr;
    ProgramProcess() = default;
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;
    ~ProgramProcess() {
        if (!info.hProcess) return;
        if (hFrame) ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
        if (::WaitForSingleObject(info.hProcess, 30000) != WAIT_OBJECT_0) ::TerminateProcess(info.hProcess, 1);
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
    }
    // The program with its arguments (written as a command line takes them), in the folder
    // (the test's own when empty).
    bool Start(const std::string& strProgram, const std::string& strArguments, const std::string& strFolder = std::string()) {
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        std::string strLine = "\"" + strProgram + "\"" + (strArguments.empty() ? "" : " " + strArguments);
        return ::CreateProcessA(nullptr, &strLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                strFolder.empty() ? nullptr : strFolder.c_str(), &startup, &info) != FALSE;
    }
    // The main window once it shows, looked for until the limit; null when it never does.
    HWND WaitForFrame(DWORD nLimitMs) {
        FoundWindows found{info.dwProcessId};
        const ULONGLONG nEnd = ::GetTickCount64() + nLimitMs;
        ::WaitForInputIdle(info.hProcess, nLimitMs);
        while (!found.hFrame && ::GetTickCount64() < nEnd && ::WaitForSingleObject(info.hProcess, 100) == WAIT_TIMEOUT)
            ::EnumWindows(FindFrame, reinterpret_cast<LPARAM>(&found));
        hFrame = found.hFrame;
        return hFrame;
    }
};

}  // namespace apptest
