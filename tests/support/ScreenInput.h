// SPDX-License-Identifier: Apache-2.0
#pragma once

// Input as a person gives it: the pointer moved, buttons clicked and keys pressed on the X display
// that Wine draws on (xdotool, through the XTEST extension). Wine takes them as it takes the
// hardware's, so that hit-testing, activation, focus, dialog navigation, menus and accelerators
// all have their say -- none of which a message sent to one control goes through. Under Wine
// without a virtual desktop the screen's coordinates are the display's.
//
// Each call returns once xdotool has handed its events to the display; the caller then pumps
// messages until what the input should do has happened.

#ifdef _WIN32

#include "support/WindowsProcess.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

class ScreenInput {
public:
    // Clicks nCount times with the button (1 left, 3 right) at a point of the screen.
    static bool click(POINT ptScreen, int nCount = 1, int nButton = 1)
    {
        return xdotool({"mousemove", "--sync", std::to_string(ptScreen.x), std::to_string(ptScreen.y), "click", "--repeat",
                        std::to_string(nCount), "--delay", "60", std::to_string(nButton)});
    }
    // Clicks at a point of the window's client area.
    static bool clickClient(HWND hWnd, POINT ptClient, int nCount = 1, int nButton = 1)
    {
        ::ClientToScreen(hWnd, &ptClient);
        return click(ptClient, nCount, nButton);
    }
    // Clicks the middle of the window (a button, a field).
    static bool clickCentre(HWND hWnd, int nCount = 1)
    {
        RECT rc{};
        ::GetWindowRect(hWnd, &rc);
        return click(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, nCount);
    }
    // Presses keys one after the other, each a key name with its modifiers: "alt+f Return". Keys
    // go to this program's foreground window: false, and none sent, when it has none.
    static bool keys(const std::string& strKeys)
    {
        std::vector<std::string> arguments;
        if (!focusForeground(arguments)) return false;
        for (const char* lpszWord : {"key", "--delay", "40"}) arguments.push_back(lpszWord);
        std::istringstream words(strKeys);
        for (std::string strKey; words >> strKey;) arguments.push_back(strKey);
        return xdotool(arguments);
    }
    // Types the text (letters, digits, punctuation) as keys.
    static bool type(const std::string& strText)
    {
        std::vector<std::string> arguments;
        if (!focusForeground(arguments)) return false;
        for (const char* lpszWord : {"type", "--delay", "40"}) arguments.push_back(lpszWord);
        arguments.push_back(strText);
        return xdotool(arguments);
    }

    // The Unix path of a Windows one (Wine's), empty where there is none.
    static std::string unixPath(const std::string& strPath)
    {
        using UnixName = char*(CDECL*)(LPCWSTR);
        const auto pfnUnixName = reinterpret_cast<UnixName>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
        if (!pfnUnixName) return std::string();
        const std::wstring strWide(strPath.begin(), strPath.end());
        char* pName = pfnUnixName(strWide.c_str());
        const std::string strUnix = pName ? pName : "";
        ::HeapFree(::GetProcessHeap(), 0, pName);
        return strUnix;
    }

private:
    // The display sends keys to the X window that holds its input focus, and Wine hands them to its
    // foreground window. With no window manager nothing gives that focus back to this program's
    // window once another had it (another program's window, or one since destroyed, when the focus
    // fell to the root window): the keys would go nowhere. So they are sent after the display's
    // focus is put on the X window of this program's foreground window, as a window manager would
    // on a click, and once the display has done so (--sync).
    static bool focusForeground(std::vector<std::string>& arguments)
    {
        const HWND hForeground = ::GetForegroundWindow();
        DWORD nProcess = 0;
        if (!hForeground || !::GetWindowThreadProcessId(hForeground, &nProcess) || nProcess != ::GetCurrentProcessId()) return false;
        const auto nWindow =
            reinterpret_cast<ULONG_PTR>(::GetPropA(::GetAncestor(hForeground, GA_ROOT), "__wine_x11_whole_window"));
        if (!nWindow) return false;
        arguments = {"windowfocus", "--sync", std::to_string(nWindow)};
        return true;
    }
    static std::string shellWord(const std::string& strWord)
    {
        std::string strQuoted = "'";
        for (char ch : strWord) strQuoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        return strQuoted + "'";
    }
    // xdotool runs as the Unix program it is, from a script of Wine's Unix shell. Wine knows no
    // end or status of a Unix program: the script writes its status into a file, whole by a
    // rename, which is waited for, so that one call's events are all sent before the next starts.
    static bool xdotool(const std::vector<std::string>& arguments)
    {
        static int s_nCall = 0;
        char szTemp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, szTemp);
        const std::string strBase = std::string(szTemp) + "kelvane-input-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                    std::to_string(++s_nCall);
        const std::string strScript = strBase + ".sh", strStatus = strBase + ".status";
        const std::string strUnixScript = unixPath(strScript), strUnixStatus = unixPath(strStatus);
        if (strUnixScript.empty() || strUnixStatus.empty()) return false;
        std::string strCommand = shellWord(KELVANE_XDOTOOL_UNIX);
        for (const std::string& strArgument : arguments) strCommand += " " + shellWord(strArgument);
        {
            std::ofstream script(strScript, std::ios::binary);
            script << strCommand << "\necho $? >" << shellWord(strUnixStatus + ".part") << "\nmv " << shellWord(strUnixStatus + ".part")
                   << " " << shellWord(strUnixStatus) << "\n";
            if (!script) return false;
        }
        std::string strLine = "\"Z:\\bin\\sh\" \"" + strUnixScript + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!createProcess(nullptr, &strLine[0], FALSE, startup, process)) return false;
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        std::string strStatusText;
        for (int i = 0; i < 6000 && strStatusText.empty(); ++i) {
            std::ifstream status(strStatus);
            if (!std::getline(status, strStatusText)) {
                strStatusText.clear();
                ::Sleep(10);
            }
        }
        ::DeleteFileA(strScript.c_str());
        ::DeleteFileA(strStatus.c_str());
        return strStatusText == "0";
    }
};

}  // namespace testsupport

#endif
