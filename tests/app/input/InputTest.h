// SPDX-License-Identifier: Apache-2.0
// The program driven by a person's input: the frame brought to the front by a click, and a dialog
// that input opens found once it shows, from inside whatever loop runs it.
#pragma once

#include "AppTestHost.h"
#include "support/ScreenInput.h"

#include <functional>
#include <string>
#include <utility>

namespace apptest {

// The shown top-level window of this thread with that caption; null while there is none.
inline HWND ShownWindow(const char* lpszCaption) {
    struct Find {
        const char* lpszCaption;
        HWND hFound;
    } find{lpszCaption, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND hWnd, LPARAM lParam) {
        auto* pFind = reinterpret_cast<Find*>(lParam);
        char szCaption[128] = "";
        ::GetWindowTextA(hWnd, szCaption, sizeof(szCaption));
        if (!::IsWindowVisible(hWnd) || pFind->lpszCaption != std::string(szCaption)) return TRUE;
        pFind->hFound = hWnd;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&find));
    return find.hFound;
}

// Runs the action once a window of that caption shows, from the loop that runs at the time (a
// modal dialog's own): a timer of the thread looks for it, which every loop dispatches, where a
// posted message would be taken before the input that opens the dialog has been read.
class CWhenShown {
public:
    CWhenShown(const char* lpszCaption, std::function<void(HWND)> action)
        : CWhenShown([strCaption = std::string(lpszCaption)] { return ShownWindow(strCaption.c_str()); }, std::move(action)) {}
    // The same for the window that find gives once it is there (null while it is not).
    CWhenShown(std::function<HWND()> find, std::function<void(HWND)> action) {
        s_find = std::move(find);
        s_action = std::move(action);
        m_nTimer = ::SetTimer(nullptr, 0, 20, &CWhenShown::Look);
    }
    ~CWhenShown() {
        ::KillTimer(nullptr, m_nTimer);
        s_action = nullptr;
    }
    CWhenShown(const CWhenShown&) = delete;
    CWhenShown& operator=(const CWhenShown&) = delete;
    bool Ran() const { return !s_action; }

private:
    static void CALLBACK Look(HWND, UINT, UINT_PTR nTimer, DWORD) {
        const HWND hWnd = s_action ? s_find() : nullptr;
        if (!hWnd) return;
        ::KillTimer(nullptr, nTimer);
        auto action = std::move(s_action);
        s_action = nullptr;
        action(hWnd);
    }
    static inline std::function<HWND()> s_find;
    static inline std::function<void(HWND)> s_action;
    UINT_PTR m_nTimer = 0;
};

// A fixture of the program (AppTest or one made from it) with its frame in front, as a person
// brings it there: a click on its Output pane, taken whole (the pane has the focus) before the
// test goes on.
template <class Base>
class InputFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (!::testing::Test::HasFatalFailure()) BringFrameForward();
    }
    void BringFrameForward() {
        CMainFrame& frame = this->Frame();
        frame.GetPaneWindow(IDP_OUTPUT);
        ASSERT_TRUE(testsupport::ScreenInput::clickCentre(frame.m_wndOutput.GetSafeHwnd()));
        ASSERT_TRUE(this->PumpAppUntil([&] {
            return ::GetForegroundWindow() == frame.GetSafeHwnd() && ::GetFocus() == frame.m_wndOutput.GetSafeHwnd();
        }));
    }
};

using InputTest = InputFixture<AppTest>;

}  // namespace apptest
