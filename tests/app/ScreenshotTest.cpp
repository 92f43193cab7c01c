// SPDX-License-Identifier: Apache-2.0
// kelvane.exe started as a user starts it, its main window captured from the screen with GDI
// (kept as kelvane-screenshot.bmp beside the test log) and its parts found where they belong.
#include <windows.h>

#include <gtest/gtest.h>

#include "StartedProgram.h"
#include "support/ScreenCapture.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using apptest::FindFrame;
using apptest::FoundWindows;
using apptest::ProgramProcess;

struct ChildSearch {
    std::string text;
    std::string className;
    HWND hFound = nullptr;
};

BOOL CALLBACK FindChild(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<ChildSearch*>(lParam);
    char szText[64] = "";
    char szClass[64] = "";
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if ((pSearch->text.empty() || pSearch->text == szText) &&
        (pSearch->className.empty() || ::lstrcmpiA(pSearch->className.c_str(), szClass) == 0)) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindDescendant(HWND hParent, const std::string& text, const std::string& className = std::string()) {
    ChildSearch search{text, className};
    ::EnumChildWindows(hParent, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

using Capture = testsupport::ScreenCapture;

// Captured, and kept for the eye beside the test log.
Capture CaptureScreen(const RECT& rc) {
    Capture capture = testsupport::captureScreen(rc);
    capture.save("kelvane-screenshot.bmp");
    return capture;
}

size_t ColoursIn(const Capture& capture, const RECT& rc) {
    return capture.coloursIn(rc);
}

struct Part {
    const char* lpszName;
    HWND hWnd;
    RECT rc;
};

// The frame's parts, top to bottom; an empty list while one is missing.
std::vector<Part> FindParts(HWND hFrame) {
    HWND hOutput = FindDescendant(hFrame, std::string(), "Edit");
    std::vector<Part> parts = {{"menu bar", FindDescendant(hFrame, "Menu Bar"), {}},
                               {"tool bar", FindDescendant(hFrame, "Standard"), {}},
                               {"output pane", hOutput ? ::GetParent(hOutput) : nullptr, {}},
                               {"status bar", ::GetDlgItem(hFrame, 0xE801), {}}};
    for (Part& part : parts) {
        if (!part.hWnd) return {};
        ::GetWindowRect(part.hWnd, &part.rc);
    }
    return parts;
}

bool AllPainted(const Capture& capture, const std::vector<Part>& parts) {
    for (const Part& part : parts) {
        RECT rcInside;
        if (!::IntersectRect(&rcInside, &part.rc, &capture.rc) || ColoursIn(capture, rcInside) < 2) return false;
    }
    return !parts.empty();
}

TEST(Screenshot, TheProgramShowsMenuToolBarOutputPaneAndStatusBar) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    ProgramProcess process;
    std::string commandLine = "\"" KELVANE_EXE_PATH "\"";
    ASSERT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &process.info));
    ::WaitForInputIdle(process.info.hProcess, 120000);
    FoundWindows found{process.info.dwProcessId};
    // The program lays out and paints in its own time: each round lets it run through what is
    // queued (a message sent to it returns once it takes messages again) and looks again, until
    // every part shows and two captures in a row are the same (the painting is done), bounded.
    std::vector<Part> parts;
    Capture capture;
    std::vector<COLORREF> previous;
    RECT rcFrame{};
    for (int nRound = 0; nRound < 300; ++nRound) {
        if (!found.hFrame) ::EnumWindows(FindFrame, reinterpret_cast<LPARAM>(&found));
        if (found.hFrame) {
            if (nRound == 0 || !process.hFrame) {
                process.hFrame = found.hFrame;
                ::SetWindowPos(found.hFrame, HWND_TOP, 0, 0, 800, 600, SWP_SHOWWINDOW);
            }
            DWORD_PTR dwIgnored = 0;
            ::SendMessageTimeoutA(found.hFrame, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &dwIgnored);
            ::GetWindowRect(found.hFrame, &rcFrame);
            parts = FindParts(found.hFrame);
            capture = CaptureScreen(rcFrame);
            if (AllPainted(capture, parts) && capture.pixels == previous) break;
            previous = capture.pixels;
        }
        if (::WaitForSingleObject(process.info.hProcess, 100) == WAIT_OBJECT_0) break;
    }
    ASSERT_NE(found.hFrame, nullptr) << "no main window";
    ASSERT_EQ(parts.size(), 4u) << "a part of the frame is missing";

    for (const Part& part : parts) {
        EXPECT_TRUE(::IsWindowVisible(part.hWnd)) << part.lpszName;
        EXPECT_GT(part.rc.right - part.rc.left, 0) << part.lpszName;
        EXPECT_GT(part.rc.bottom - part.rc.top, 0) << part.lpszName;
        RECT rcInside;
        EXPECT_TRUE(::IntersectRect(&rcInside, &part.rc, &rcFrame) && ::EqualRect(&rcInside, &part.rc)) << part.lpszName;
        EXPECT_GT(ColoursIn(capture, part.rc), 1u) << part.lpszName << " is of one colour";
    }
    // Top to bottom: menu bar, tool bar, output pane, status bar.
    for (size_t i = 1; i < parts.size(); ++i)
        EXPECT_GE(parts[i].rc.top, parts[i - 1].rc.bottom) << parts[i].lpszName << " below " << parts[i - 1].lpszName;
    // No tab and no project: the MDI client holds no child and the title names no solution.
    HWND hClient = FindDescendant(found.hFrame, std::string(), "MDIClient");
    ASSERT_NE(hClient, nullptr);
    EXPECT_EQ(::GetWindow(hClient, GW_CHILD), nullptr);
    char szTitle[64] = "";
    ::GetWindowTextA(found.hFrame, szTitle, sizeof(szTitle));
    EXPECT_STREQ(szTitle, "Kelvane");

    ::PostMessageA(found.hFrame, WM_CLOSE, 0, 0);
    process.hFrame = nullptr;
    EXPECT_EQ(::WaitForSingleObject(process.info.hProcess, 60000), WAIT_OBJECT_0);
    DWORD dwExitCode = 1;
    ::GetExitCodeProcess(process.info.hProcess, &dwExitCode);
    EXPECT_EQ(dwExitCode, 0u);
}

}  // namespace
