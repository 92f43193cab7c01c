// SPDX-License-Identifier: Apache-2.0
// The menu bar's titles as a person reads them off the screen: between the ink of one title and the
// next stands a clear gap, also where a title ends in a letter whose ink reaches past its width
// (the w of View, before Project).
#include "input/InputTest.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/manager/CommandBars.h"

#include <string>
#include <vector>

using namespace apptest;

namespace {

// The columns of the window, as the screen shows them, that hold a dark pixel.
std::vector<bool> InkedColumns(HWND hWnd) {
    RECT rc{};
    ::GetClientRect(hWnd, &rc);
    const HDC hdc = ::GetDC(hWnd);
    std::vector<bool> inked(rc.right, false);
    for (int x = 0; x < rc.right; ++x) {
        for (int y = 0; y < rc.bottom && !inked[x]; ++y) {
            const COLORREF clr = ::GetPixel(hdc, x, y);
            inked[x] = clr != CLR_INVALID && GetRValue(clr) + GetGValue(clr) + GetBValue(clr) < 300;
        }
    }
    ::ReleaseDC(hWnd, hdc);
    return inked;
}

TEST_F(InputTest, MenuTitlesStandApartOnTheScreen) {
    CKLVCommandBar& bar = *Frame().GetCommandBars()->GetMenuBar();
    // Whatever was drawn last is on the screen before it is read.
    PumpAppUntil([] { return false; }, 500);
    const std::vector<bool> inked = InkedColumns(bar.GetSafeHwnd());
    // The first and last inked column of each title, within its control.
    std::vector<std::pair<int, int>> ink;
    std::vector<std::string> titles;
    for (int i = 0; i < bar.GetControlCount(); ++i) {
        const CRect rc = bar.GetControl(i)->GetRect();
        int first = -1, last = -1;
        for (int x = std::max<int>(rc.left, 0); x < rc.right && x < static_cast<int>(inked.size()); ++x) {
            if (!inked[x]) continue;
            if (first < 0) first = x;
            last = x;
        }
        ASSERT_GE(first, 0) << "no ink in title " << i;
        ink.emplace_back(first, last);
        titles.push_back(static_cast<LPCSTR>(bar.GetControl(i)->GetCaption()));
    }
    ASSERT_GE(ink.size(), 2u);
    for (size_t i = 1; i < ink.size(); ++i) {
        const int gap = ink[i].first - ink[i - 1].second - 1;
        EXPECT_GE(gap, 6) << titles[i - 1] << " and " << titles[i];
    }
}

}  // namespace
