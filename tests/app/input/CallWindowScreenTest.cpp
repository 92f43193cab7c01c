// SPDX-License-Identifier: Apache-2.0
// The call window maximised by a double click on its caption, as the screen then shows it: every
// control is drawn in its own area (its pixels hold more than one colour), none left as the
// window's bare background until the window is minimised and restored.
#include "input/InputTest.h"
#include "servicecall/ServiceCallFixtures.h"
#include "support/ScreenCapture.h"

using namespace apptest;

namespace {

// The window's children that draw something: shown, with an area, and a label only with a text.
std::vector<HWND> DrawingControls(HWND hWindow) {
    std::vector<HWND> controls;
    for (HWND hChild = ::GetWindow(hWindow, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        RECT rc{};
        ::GetWindowRect(hChild, &rc);
        char szClass[32] = "";
        ::GetClassNameA(hChild, szClass, sizeof szClass);
        const bool bEmptyLabel = _stricmp(szClass, "Static") == 0 && ::GetWindowTextLengthA(hChild) == 0;
        if (::IsWindowVisible(hChild) && rc.right > rc.left && rc.bottom > rc.top && !bEmptyLabel) controls.push_back(hChild);
    }
    return controls;
}

// The controls the screen shows blank, each named by its text or class; empty when all are drawn.
std::string BlankControls(HWND hWindow) {
    RECT rcWindow{};
    ::GetWindowRect(hWindow, &rcWindow);
    const testsupport::ScreenCapture capture = testsupport::captureScreen(rcWindow);
    std::string strBlank;
    for (HWND hControl : DrawingControls(hWindow)) {
        RECT rc{};
        ::GetWindowRect(hControl, &rc);
        ::IntersectRect(&rc, &rc, &capture.rc);
        if (::IsRectEmpty(&rc) || capture.coloursIn(rc) > 1) continue;
        char szText[64] = "";
        if (!::GetWindowTextA(hControl, szText, sizeof szText)) ::GetClassNameA(hControl, szText, sizeof szText);
        strBlank += std::string(strBlank.empty() ? "" : ", ") + szText + " (" + std::to_string(::GetDlgCtrlID(hControl)) + ")";
    }
    if (!strBlank.empty()) capture.save("call-window-maximised.bmp");
    return strBlank;
}

class CallWindowScreenTest : public ServiceCallTest {};

TEST_F(CallWindowScreenTest, AMaximisedWindowDrawsEveryControl) {
    UseCalculator();
    CServiceCallWindow& window = Window();
    ASSERT_TRUE(PumpAppUntil([&] { return ::IsWindowVisible(window.GetSafeHwnd()) != FALSE; }));
    // Its caption, double-clicked: the middle of its top edge, below the sizing border.
    CRect rcWindow;
    window.GetWindowRect(&rcWindow);
    const POINT ptCaption{rcWindow.CenterPoint().x,
                          rcWindow.top + ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2};
    ASSERT_TRUE(testsupport::ScreenInput::click(ptCaption, 2));
    ASSERT_TRUE(PumpAppUntil([&] { return window.IsZoomed() != FALSE; }, 60000)) << "not maximised";
    ASSERT_GE(DrawingControls(window.GetSafeHwnd()).size(), 8u);
    std::string strBlank;
    EXPECT_TRUE(PumpAppUntil([&] { return (strBlank = BlankControls(window.GetSafeHwnd())).empty(); }, 60000))
        << "blank on the screen: " << strBlank;
}

}  // namespace
