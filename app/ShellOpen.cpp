// SPDX-License-Identifier: Apache-2.0
#include "app/ShellOpen.h"

#include "app/SystemErrorText.h"
#include "net/DetachedThread.h"

#include <memory>

namespace {

// The file name of the process's program, the part after the last backslash or slash of its full
// path; for a path ending in \bin\launcher.exe it gives launcher.exe. When the path cannot be
// read, a fixed phrase takes its place, so the posted cause still reads as a sentence.
std::string ProgramName(HANDLE hProcess) {
    char szPath[MAX_PATH] = "";
    DWORD nLength = MAX_PATH;
    if (!::QueryFullProcessImageNameA(hProcess, 0, szPath, &nLength)) return "the program started for it";
    const char* lpszName = szPath;
    for (const char* p = szPath; *p; ++p)
        if (*p == '\\' || *p == '/') lpszName = p + 1;
    return lpszName;
}

// Waits on its own thread, so that the window never does: a browser may run for hours.
void WatchProgram(HWND hWndNotify, HANDLE hProcess) {
    startDetachedThread([hWndNotify, hProcess] {
        const std::string strProgram = ProgramName(hProcess);
        DWORD nCode = 0;
        // Something is reported only when the wait ends, the exit code can be read and it is not
        // zero. Code 1 gets the added words about a browser; any other code gives just the program
        // and its number.
        if (::WaitForSingleObject(hProcess, INFINITE) == WAIT_OBJECT_0 && ::GetExitCodeProcess(hProcess, &nCode) &&
            nCode != 0) {
            auto pCause = std::make_unique<std::string>(
                strProgram + " ended with code " + std::to_string(nCode) +
                (nCode == 1 ? ": no web browser it knows is set up on this system" : ""));
            // The window owns the string only if the post succeeds. Otherwise the unique_ptr
            // deletes it here. The window frees it through TakeFailure.
            if (::PostMessageA(hWndNotify, CShellOpen::WM_SHELL_OPEN_FAILED, nCode,
                               reinterpret_cast<LPARAM>(pCause.get())))
                pCause.release();
        }
        ::CloseHandle(hProcess);
    });
}

}  // namespace

std::string CShellOpen::Open(HWND hWndNotify, const std::string& strTarget) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    // NOCLOSEPROCESS asks for the started process's handle, which the watcher closes when the
    // process ends. FLAG_NO_UI keeps the system's own error box away, because the failure comes
    // back as text.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = hWndNotify;
    info.lpVerb = "open";
    info.lpFile = strTarget.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExA(&info)) return "the system cannot open it: " + SystemErrorText(::GetLastError());
    // A program that was already running may take the address over: then there is nothing to watch.
    if (info.hProcess) WatchProgram(hWndNotify, info.hProcess);
    return std::string();
}

std::string CShellOpen::TakeFailure(LPARAM lParam) {
    // The unique_ptr deletes the posted string when this returns, so each message's LPARAM must be
    // taken exactly once. A zero LPARAM gives an empty cause.
    std::unique_ptr<std::string> pCause(reinterpret_cast<std::string*>(lParam));
    return pCause ? *pCause : std::string();
}
