// SPDX-License-Identifier: Apache-2.0
// The theme numbers SetTheme builds, and each theme's metrics as a tool bar's layout uses them.
#include "ThemeTestSupport.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/ToolBar.h"

namespace themes_test {
namespace {

// Numbers 1 to 6 build their own theme, while 0, 7, 9 and -1 build theme 0. m_nTheme keeps the
// number asked for even on fallback; for example, asking 9 gives id 0 with m_nTheme 9.
TEST(ThemeNumbers, EachNumberBuildsItsThemeAndOthersFallBackToTheDefault) {
    const struct {
        int nAsked, nThemeId;
    } cases[] = {{0, 0}, {9, 0}, {-1, 0}, {3, 3}, {5, 5}, {6, 6}, {7, 0}, {1, 1}, {2, 2}, {4, 4}};
    for (const auto& c : cases) {
        ThemePtr pTheme(CKLVPaintManager::CreateThemeObject(c.nAsked));
        ASSERT_NE(pTheme, nullptr) << c.nAsked;
        EXPECT_EQ(pTheme->GetThemeId(), c.nThemeId) << c.nAsked;
        EXPECT_EQ(pTheme->m_nTheme, c.nAsked) << c.nAsked;
    }
    // SetTheme replaces the global paint manager that later tests read, and an unknown number
    // still leaves a usable theme 0 installed.
    CKLVPaintManager::SetTheme(9);
    ASSERT_NE(CKLVPaintManager::GetGlobalPaintManager(), nullptr);
    EXPECT_EQ(CKLVPaintManager::GetGlobalPaintManager()->GetThemeId(), 0);
}

// Borders and grippers per theme and bar, and a docked tool bar laid out inside them.
TEST(ThemeLayout, BordersGrippersAndSeparatorsPerTheme) {
    // Themes 2 and 4 widen the left border of horizontal bars from 2 to 4 and make the vertical
    // gripper 9 high instead of 8; themes 0 and 1 agree everywhere.
    const struct {
        int nTheme, nPosition;
        CRect rcBorders;   // what the theme reports
        CSize szGripper, szSeparator;
    } cases[] = {
        {0, CKLVCommandBar::barTop, CRect(2, 2, 2, 2), CSize(6, 0), CSize(6, 6)},
        {0, CKLVCommandBar::barLeft, CRect(2, 2, 2, 2), CSize(0, 8), CSize(6, 6)},
        {1, CKLVCommandBar::barTop, CRect(2, 2, 2, 2), CSize(6, 0), CSize(6, 6)},
        {1, CKLVCommandBar::barLeft, CRect(2, 2, 2, 2), CSize(0, 8), CSize(6, 6)},
        {2, CKLVCommandBar::barTop, CRect(4, 2, 2, 2), CSize(6, 0), CSize(6, 6)},
        {2, CKLVCommandBar::barLeft, CRect(2, 2, 2, 2), CSize(0, 9), CSize(6, 6)},
        {4, CKLVCommandBar::barTop, CRect(4, 2, 2, 2), CSize(6, 0), CSize(6, 6)},
        {4, CKLVCommandBar::barBottom, CRect(4, 2, 2, 2), CSize(6, 0), CSize(6, 6)},
        {4, CKLVCommandBar::barRight, CRect(2, 2, 2, 2), CSize(0, 9), CSize(6, 6)},
    };
    for (const auto& c : cases) {
        // The layout below is compared against this global theme's metrics, so the expectations
        // hold only if CalcDockingLayout uses the paint manager installed here.
        CKLVPaintManager::SetTheme(c.nTheme);
        CKLVPaintManager* pTheme = CKLVPaintManager::GetGlobalPaintManager();
        CKLVCommandBars commandBars;
        CKLVToolBar bar;
        bar.m_pCommandBars = &commandBars;
        bar.m_pLink = &commandBars;
        bar.m_barPosition = c.nPosition;
        // Three fixed-size controls with ids 100 to 102 give the layout something to place after
        // the gripper.
        for (int i = 0; i < 3; ++i) bar.GetControls()->Add(new commandbars_test::CFixedControl, 100 + i);
        Dib dib;
        EXPECT_EQ(pTheme->GetCommandBarBorders(&bar), c.rcBorders) << c.nTheme << "/" << c.nPosition;
        EXPECT_EQ(pTheme->DrawCommandBarCaption(&dib.m_dc, &bar, FALSE), c.szGripper) << c.nTheme << "/" << c.nPosition;
        EXPECT_EQ(pTheme->DrawSeparator(&dib.m_dc, &bar, nullptr, FALSE), c.szSeparator) << c.nTheme;

        const BOOL bVertical = CKLVPaintManager::IsVerticalDockPosition(c.nPosition);
        // The conditional binds first, so a vertical bar gets modeVertDock | modeCommit and a
        // horizontal one gets modeHorzDock | modeHorz | modeCommit.
        const DWORD dwMode = (bVertical ? CKLVControls::modeVertDock : CKLVControls::modeHorzDock | CKLVControls::modeHorz) |
                             CKLVControls::modeCommit;
        bar.CalcDockingLayout(200, dwMode);
        const CRect rcFirst = bar.GetControl(0)->GetRect();
        // The first control starts right after border plus gripper: for theme 2 on top, 4 + 6 puts
        // it at x 10, and for theme 4 on the right, 2 + 9 puts it at y 11.
        if (bVertical)
            EXPECT_EQ(rcFirst.top, c.rcBorders.top + c.szGripper.cy) << c.nTheme << "/" << c.nPosition;
        else
            EXPECT_EQ(rcFirst.left, c.rcBorders.left + c.szGripper.cx) << c.nTheme << "/" << c.nPosition;
    }
}

// These themes come from MakeTheme, not the global one, and theme 0 differs from all the others:
// borders 3, separator 8 by 8, and tear-off strip 8 high against 9.
TEST(ThemeLayout, PopupBarsMeasureTheirOwnBordersSeparatorsAndStrip) {
    const struct {
        int nTheme;
        CRect rcBorders;
        CSize szSeparator, szTearOff;
    } cases[] = {
        {0, CRect(3, 3, 3, 3), CSize(8, 8), CSize(0, 8)},
        {1, CRect(2, 2, 2, 2), CSize(3, 3), CSize(0, 9)},
        {2, CRect(2, 2, 2, 2), CSize(3, 3), CSize(0, 9)},
        {4, CRect(2, 2, 2, 2), CSize(3, 3), CSize(0, 9)},
    };
    for (const auto& c : cases) {
        ThemePtr pTheme = MakeTheme(c.nTheme);
        CKLVCommandBar bar;
        bar.m_barType = CKLVCommandBar::barTypePopup;
        bar.m_barPosition = CKLVCommandBar::barPopup;
        Dib dib;
        EXPECT_EQ(pTheme->GetCommandBarBorders(&bar), c.rcBorders) << c.nTheme;
        EXPECT_EQ(pTheme->DrawSeparator(&dib.m_dc, &bar, nullptr, FALSE), c.szSeparator) << c.nTheme;
        // The empty rectangle only asks for the strip's size; the check needs just the returned
        // size.
        EXPECT_EQ(pTheme->DrawPopupTearOffStrip(&dib.m_dc, CRect(), FALSE, FALSE), c.szTearOff) << c.nTheme;
    }
}

}  // namespace
}  // namespace themes_test
