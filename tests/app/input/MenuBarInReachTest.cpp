// SPDX-License-Identifier: Apache-2.0
// The windows the frame opens leave its menu bar in reach: the call window and the help window,
// each opened by the menu's keys from a frame low on the screen, cover no part of the frame's menu bar, and a click on File there
// opens the File menu while the window is open.
#include "input/InputTest.h"
#include "servicecall/ServiceCallFixtures.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/manager/CommandBars.h"

using namespace apptest;
using testsupport::ScreenInput;

namespace {

struct OpenedWindow {
    const char* lpszName;
    const char* lpszKeys;                  // the menu's keys that open it
    HWND (*window)(CMainFrame& frame);     // the window once it shows; null before
};

HWND Shown(HWND hWnd) { return hWnd && ::IsWindowVisible(hWnd) ? hWnd : nullptr; }

const OpenedWindow s_windows[] = {
    {"the call window", "alt+p s",
     [](CMainFrame& frame) { return Shown(frame.GetServiceCallWindow() ? frame.GetServiceCallWindow()->GetSafeHwnd() : nullptr); }},
    {"the help window", "alt+h t", [](CMainFrame& frame) { return Shown(frame.GetHelpWindow().GetSafeHwnd()); }},
};

class MenuBarInReachTest : public InputFixture<ServiceCallTest> {
protected:
    void SetUp() override {
        // The program's own help window, wherever a system viewer could draw the pages too.
        CMainFrame::s_pfnHtmlHelp = [](HWND, LPCSTR) -> BOOL { return FALSE; };
        InputFixture<ServiceCallTest>::SetUp();
    }
    CKLVCommandBar& MenuBar() const { return *Frame().GetCommandBars()->GetMenuBar(); }
    // The middle of the menu bar's File entry, on the screen.
    POINT FileEntry() const {
        POINT pt = MenuBar().GetControl(0)->GetRect().CenterPoint();
        ::ClientToScreen(MenuBar().GetSafeHwnd(), &pt);
        return pt;
    }
};

TEST_F(MenuBarInReachTest, TheCallAndHelpWindowsLeaveTheFramesMenuBarToBeClicked) {
    UseCalculator();
    // Low on the screen the frame leaves less room below its bars than either window asks for.
    RECT rcScreen{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcScreen, 0);
    Frame().SetWindowPos(nullptr, rcScreen.left, rcScreen.bottom - 560, 900, 560, SWP_NOZORDER);
    for (const OpenedWindow& opened : s_windows) {
        SCOPED_TRACE(opened.lpszName);
        ASSERT_TRUE(ScreenInput::keys(opened.lpszKeys));
        ASSERT_TRUE(PumpAppUntil([&] { return opened.window(Frame()) != nullptr; }, 60000)) << OutputText();
        const HWND hWindow = opened.window(Frame());
        ASSERT_TRUE(PumpAppUntil([&] { return ::GetForegroundWindow() == hWindow; }, 60000));

        RECT rcWindow{}, rcBar{}, rcOverlap{};
        ::GetWindowRect(hWindow, &rcWindow);
        ::GetWindowRect(MenuBar().GetSafeHwnd(), &rcBar);
        EXPECT_FALSE(::IntersectRect(&rcOverlap, &rcWindow, &rcBar)) << "the window's top is at " << rcWindow.top
                                                                       << ", the menu bar's bottom at " << rcBar.bottom;
        const POINT ptFile = FileEntry();
        EXPECT_EQ(::WindowFromPoint(ptFile), MenuBar().GetSafeHwnd());

        // The File menu's bar shows from the menu's own loop: it is closed from there by Escape.
        CKLVCommandBar* pFileMenu = MenuBar().GetControl(0)->GetCommandBar();
        ASSERT_NE(pFileMenu, nullptr);
        bool bOpened = false;
        CWhenShown whenOpen([&] { return Shown(pFileMenu->GetSafeHwnd()); }, [&](HWND) {
            bOpened = true;
            EXPECT_TRUE(ScreenInput::keys("Escape"));
        });
        ASSERT_TRUE(ScreenInput::click(ptFile));
        EXPECT_TRUE(PumpAppUntil([&] { return bOpened && !Shown(pFileMenu->GetSafeHwnd()); }, 60000)) << "opened: " << bOpened;

        ::SendMessageA(hWindow, WM_CLOSE, 0, 0);
        ASSERT_TRUE(PumpAppUntil([&] { return opened.window(Frame()) == nullptr; }, 60000));
        BringFrameForward();
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_TRUE(Record().boxes.empty()) << Record().boxes.front();
}

}  // namespace
