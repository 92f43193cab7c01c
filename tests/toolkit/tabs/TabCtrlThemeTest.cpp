// SPDX-License-Identifier: Apache-2.0
// The dialogs' tab-control themes over a hidden system tab control: the factory's numbers, the
// default theme's outline of a tab for the four orientations, selected and not, who paints top
// tabs, the header's growth with the rows, a control with nothing selected, and the borders of the
// pages as the themes switch.
#include "TabCtrlThemeTestHost.h"
#include "classlib/TabCtrl.h"
#include "toolkit/common/AuxData.h"
#include "toolkit/tabs/TabCtrl.h"
#include "toolkit/tabs/TabCtrlThemes.h"

#include <commctrl.h>

#include <memory>
#include <typeinfo>

namespace {

using tabs_test::Canvas;
using tabs_test::DrawSecondTab;
using tabs_test::HiddenTabs;
using tabs_test::kBack;
using tabs_test::MakeTheme;

// The factory returns an owned pointer, freed by the unique_ptr at the end of each pass. The
// numbers 0, 3 and -1 all fall back to the base theme, while 1 gives the flat theme and 2 the
// gradient theme.
TEST(TabCtrlThemes, TheFactoryMakesFlatForOneGradientForTwoAndTheDefaultOtherwise) {
    const struct {
        int nTheme;
        const std::type_info& type;
    } cases[] = {{0, typeid(CKLTabBaseTheme)}, {1, typeid(CKLTabFlatTheme)}, {2, typeid(CKLTabGradientTheme)},
                 {3, typeid(CKLTabBaseTheme)}, {-1, typeid(CKLTabBaseTheme)}};
    CKLTabBaseThemeFactory factory;
    for (const auto& c : cases) {
        std::unique_ptr<CKLThemeManagerStyle> pTheme(factory.CreateTheme(c.nTheme));
        EXPECT_EQ(typeid(*pTheme), c.type) << c.nTheme;
        // The cast relies on every type in the table deriving from CKLTabBaseTheme. The requested
        // number is stored unchanged in m_nTheme even for the fallbacks 3 and -1, so m_nTheme can
        // differ from the type's own number.
        EXPECT_EQ(static_cast<CKLTabBaseTheme*>(pTheme.get())->m_nTheme, c.nTheme);
    }
}

// Pixels of the default theme's tab, named from the tab's rectangle (l, t, r, b): colour
// numbers, -1 the back colour (the face), -2 untouched.
struct OutlinePixel {
    // A pixel sits at rc.left + xFromLeft unless xFromLeft is 99, in which case it sits at
    // rc.right + xFromRight. The same rule applies to y with top and bottom. For example, {kNo,
    // -1, 2, kNo, 21} is one pixel left of rc.right and two below rc.top, and must have colour 21.
    int xFromLeft, xFromRight, yFromTop, yFromBottom;   // one of each pair is used, the other 99
    int nColor;
};

// Each orientation is checked, selected and not, at fixed offsets from the tab's rectangle. The -1
// entries on the page side, such as (left + 3, bottom - 1) for an unselected top tab, show that no
// line is drawn toward the pages there. The -2 entries show places the theme leaves untouched.
TEST(TabCtrlThemes, TheDefaultThemesTabOutlinesLeaveThePageSideOpen) {
    const int kNo = 99;
    const struct {
        DWORD dwStyle;
        BOOL bSelected;
        std::vector<OutlinePixel> pixels;
    } cases[] = {
        {0, FALSE, {{0, kNo, 2, kNo, 20}, {2, kNo, 0, kNo, 20}, {1, kNo, 1, kNo, 20}, {kNo, -1, 2, kNo, 21},
                    {kNo, -2, 2, kNo, 16}, {3, kNo, kNo, -1, -1}}},
        {0, TRUE, {{-2, kNo, kNo, 1, 20}, {-2, kNo, kNo, 2, -2}, {kNo, 1, kNo, -1, 21}, {kNo, 1, kNo, 0, -1},
                   {3, kNo, -2, kNo, 20}, {3, kNo, kNo, 0, -1}}},
        {TCS_BOTTOM, FALSE, {{2, kNo, kNo, -1, 21}, {2, kNo, kNo, -2, 16}, {kNo, -1, -1, kNo, 21}, {3, kNo, 0, kNo, -1}}},
        {TCS_BOTTOM, TRUE, {{-2, kNo, -2, kNo, 20}, {3, kNo, kNo, 1, 21}, {3, kNo, -2, kNo, -1}}},
        {TCS_VERTICAL, FALSE, {{2, kNo, 0, kNo, 20}, {0, kNo, 3, kNo, 20}, {2, kNo, kNo, -1, 21}, {kNo, -1, 3, kNo, -1}}},
        {TCS_VERTICAL, TRUE, {{-2, kNo, 3, kNo, 20}, {kNo, 0, 3, kNo, -1}, {kNo, 1, 3, kNo, -2}}},
        {TCS_VERTICAL | TCS_RIGHT, FALSE, {{kNo, -1, 3, kNo, 21}, {0, kNo, 0, kNo, 20}, {0, kNo, 3, kNo, -1}}},
        {TCS_VERTICAL | TCS_RIGHT, TRUE, {{kNo, 1, 3, kNo, 21}, {-2, kNo, 3, kNo, -1}, {-3, kNo, 3, kNo, -2}}},
    };
    // One theme draws all eight cases, so nothing left over from one draw may change the next.
    std::unique_ptr<CKLTabBaseTheme> pTheme = MakeTheme(0);
    for (const auto& c : cases) {
        CRect rc;
        // DrawSecondTab adds TCS_MULTILINE and destroys its control before returning. Only the
        // rectangle and the canvas outlive it, and those are all the checks below read.
        const auto pCanvas = DrawSecondTab(pTheme.get(), c.dwStyle, c.bSelected, &rc);
        const Canvas& canvas = *pCanvas;
        // An empty rectangle would make every offset below meaningless, so the case stops here.
        ASSERT_FALSE(rc.IsRectEmpty());
        for (const OutlinePixel& p : c.pixels) {
            // With rc.right at 150, an xFromRight of -1 gives x = 149, and an xFromRight of 1
            // gives x = 151, just outside the item's rectangle.
            const int x = p.xFromLeft != kNo ? rc.left + p.xFromLeft : rc.right + p.xFromRight;
            const int y = p.yFromTop != kNo ? rc.top + p.yFromTop : rc.bottom + p.yFromBottom;
            // Positive numbers are looked up in the colour manager when the check runs, so the
            // expectation follows whatever the manager returns for that index.
            const COLORREF clr = p.nColor == -1   ? pTheme->GetBackColor()
                                 : p.nColor == -2 ? kBack
                                                  : GetColorManager()->GetColor(p.nColor);
            // The style is printed in hex so that flag combinations such as TCS_VERTICAL |
            // TCS_RIGHT can be read in a failure message.
            EXPECT_EQ(canvas.At(x, y), clr) << std::hex << c.dwStyle << std::dec << "/" << c.bSelected << " at " << x
                                            << "," << y << " (" << p.nColor << ")";
        }
    }
}

// Custom colours make the border and the selected face recognisable. The same outline points must
// carry the border in both states, while the face reaches the client area only when the tab is
// selected.
TEST(TabCtrlThemes, AGradientTabKeepsItsOutlineWhenSelectedAndDrawsItsFaceAcrossTheClient) {
    std::unique_ptr<CKLTabBaseTheme> pBase = MakeTheme(2);
    auto* pTheme = static_cast<CKLTabGradientTheme*>(pBase.get());
    // These colours are distinct from kBack and from the theme's defaults, so a match can only
    // come from these two settings.
    const COLORREF kBorder = RGB(1, 2, 3), kFace = RGB(9, 9, 200);
    pTheme->m_clrBorder.SetCustomValue(kBorder);
    pTheme->m_clrSelectedFace.SetCustomValue(kFace);
    HiddenTabs tabs(0);
    // DrawTab is told the selection state by its argument, so the same rectangle of tab 1 is drawn
    // both ways regardless of the control's own selection.
    const CRect rc = tabs.ItemRect(1);
    for (BOOL bSelected : {FALSE, TRUE}) {
        Canvas canvas(kBack);
        pTheme->DrawTab(&canvas.m_dc, &tabs.m_tab, rc, bSelected);
        const CPoint outline[] = {{rc.left, rc.top + 3}, {rc.left + 1, rc.top - 1}, {rc.left + 5, rc.top - 2},
                                  {rc.right, rc.top + 3}, {rc.right - 1, rc.top - 1}};
        for (const CPoint& pt : outline) EXPECT_EQ(canvas.At(pt), kBorder) << bSelected << " " << pt.x << "," << pt.y;
        EXPECT_EQ(canvas.At(rc.left + 5, rc.bottom - 1) != kBorder, TRUE) << bSelected;   // no line toward the pages
        // x = 290 lies near the right edge of the 300-pixel control, one row below the tab. That
        // pixel is the selected face only when bSelected is TRUE, and differs from it otherwise.
        EXPECT_EQ(canvas.At(290, rc.bottom + 1) == kFace, bSelected);
    }
}

// The selected tab gets a light left line and a light top line, a frame line on the right, and the
// back colour along its bottom row. An unselected tab gets only a shadow separator on its right.
TEST(TabCtrlThemes, TheFlatThemesSelectedTopTabIsRaisedAndTheOthersSeparated) {
    std::unique_ptr<CKLTabBaseTheme> pTheme = MakeTheme(1);
    HiddenTabs tabs(0);
    const CRect rc = tabs.ItemRect(1);
    const COLORREF clrLight = GetColorManager()->GetColor(COLOR_3DHIGHLIGHT);
    const COLORREF clrFrame = GetColorManager()->GetColor(COLOR_WINDOWFRAME);
    const COLORREF clrShadow = GetColorManager()->GetColor(COLOR_3DSHADOW);
    Canvas selected(kBack), idle(kBack);
    pTheme->DrawTab(&selected.m_dc, &tabs.m_tab, rc, TRUE);
    pTheme->DrawTab(&idle.m_dc, &tabs.m_tab, rc, FALSE);
    EXPECT_EQ(selected.At(rc.left + 2, rc.top + 4), clrLight);      // the left line
    EXPECT_EQ(selected.At(rc.left + 8, rc.top - 1), clrLight);      // the top line
    EXPECT_EQ(selected.At(rc.right + 2, rc.top + 4), clrFrame);     // the right line
    // The selected tab's bottom row is the face, leaving it open toward the page.
    EXPECT_EQ(selected.At(rc.left + 8, rc.bottom), pTheme->GetBackColor());
    EXPECT_EQ(idle.At(rc.right + 2, rc.top + 4), clrShadow);        // the separator
    EXPECT_EQ(idle.At(rc.left + 8, rc.top + 4), kBack);             // nothing else
}

// The caption is drawn by the theme into a 60-pixel rectangle. It must match, pixel for pixel, the
// system's drawing with DT_END_ELLIPSIS, and must differ from the same drawing without the
// ellipsis.
TEST(TabCtrlThemes, CaptionsThatDoNotFitEndInAnEllipsis) {
    std::unique_ptr<CKLTabBaseTheme> pTheme = MakeTheme(1);
    HiddenTabs tabs(0);
    const char* kCaption = "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww";
    // DrawTabText reads the caption from the control by index, so the long caption is added as a
    // fourth item at index 3.
    tabs.m_tab.InsertItem(3, kCaption);
    const CRect rcNarrow(0, 0, 60, 20);
    Canvas drawn(kBack);
    pTheme->DrawTabText(&drawn.m_dc, &tabs.m_tab, rcNarrow, 3, FALSE);
    // The system's own drawing of the caption in the same font, cut with and without the ellipsis.
    auto reference = [&](UINT nEllipsis) {
        auto pCanvas = std::make_unique<Canvas>(kBack);
        // The reference must use the same font as the theme's text. Otherwise every glyph would
        // differ and neither count below would mean anything.
        CFont* pOld = pCanvas->m_dc.SelectObject(&KLVAuxData()->font);
        pCanvas->m_dc.SetBkMode(TRANSPARENT);
        pCanvas->m_dc.SetTextColor(GetColorManager()->GetColor(49));
        CRect rc = rcNarrow;
        pCanvas->m_dc.DrawText(kCaption, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | nEllipsis);
        pCanvas->m_dc.SelectObject(pOld);
        return pCanvas;
    };
    // pEllipsis shows the expected result. pCut shows what plain clipping would look like, which
    // lets the test tell an ellipsis apart from a cut.
    const auto pEllipsis = reference(DT_END_ELLIPSIS), pCut = reference(0);
    int nFromEllipsis = 0, nFromCut = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            nFromEllipsis += drawn.At(x, y) != pEllipsis->At(x, y);
            nFromCut += drawn.At(x, y) != pCut->At(x, y);
        }
    EXPECT_EQ(nFromEllipsis, 0);
    // A nonzero count here proves the caption really overflows 60 pixels, so the zero above is not
    // a trivial match.
    EXPECT_GT(nFromCut, 0);
}

// Paint returns whether the theme drew the tabs itself. The default theme returns FALSE for top
// tabs, and for bottom tabs unless styles are active. The flat and gradient themes return TRUE,
// vertical tabs included.
TEST(TabCtrlThemes, TheDefaultThemeLeavesTopTabsToTheSystemAndTheOthersPaintThemselves) {
    const struct {
        int nTheme;
        DWORD dwStyle;
        BOOL bPainted;
    } cases[] = {{0, 0, FALSE}, {0, TCS_BOTTOM, FALSE}, {1, 0, TRUE}, {2, 0, TRUE}, {2, TCS_VERTICAL, TRUE}};
    // Bottom tabs of the default theme draw themselves only under an active "TAB" style.
    CKLVWinThemeWrapper style;
    // This queries the "TAB" style with no window, and also checks that the application is themed.
    // The expectation for default-theme bottom tabs depends on both.
    const BOOL bStyled = style.OpenThemeData(nullptr, L"TAB") && style.IsAppThemed();
    for (const auto& c : cases) {
        const BOOL bPainted = c.bPainted || (c.nTheme == 0 && c.dwStyle == TCS_BOTTOM && bStyled);
        CWnd parent;
        parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 320, 240), nullptr, 0);
        CKLTabCtrl tab;
        tab.Create(WS_CHILD | WS_VISIBLE | c.dwStyle, CRect(0, 0, 300, 200), &parent, 1);
        tab.InsertItem(0, "One");
        std::unique_ptr<CKLTabBaseTheme> pTheme = MakeTheme(c.nTheme);
        Canvas canvas(kBack);
        EXPECT_EQ(pTheme->Paint(&canvas.m_dc, &tab), bPainted) << c.nTheme << "/" << c.dwStyle;
        // The point (150, 150) lies in the client area below the header. It must get the theme's
        // back colour in every case, even when the tabs themselves are left to the system.
        EXPECT_EQ(canvas.At(150, 150), pTheme->GetBackColor()) << c.nTheme << "/" << c.dwStyle;
        // The child is destroyed before its parent on each pass, so no window is left over for the
        // next case.
        tab.DestroyWindow();
        parent.DestroyWindow();
    }
}

// The header reaches item height × row count + m_nEdge. For example, 2 rows of 20 pixels with an
// edge of 2 give a bottom of 42. With no selection, the header is the whole client rectangle.
TEST(TabCtrlThemes, TheTopHeaderGrowsWithTheRowsAndIsUncutWithoutASelection) {
    std::unique_ptr<CKLTabBaseTheme> pTheme = MakeTheme(1);
    HiddenTabs tabs(TCS_MULTILINE);
    const int nRows = static_cast<int>(tabs.m_tab.SendMessage(TCM_GETROWCOUNT));
    const CRect rcItem = tabs.ItemRect(1);
    EXPECT_EQ(pTheme->GetHeaderRect(&tabs.m_tab).bottom, rcItem.Height() * nRows + pTheme->m_nEdge);
    // Six long captions in a multiline control of 300 pixels force more rows. The ASSERT below
    // stops the test if they did not.
    for (int i = 0; i < 6; ++i) tabs.m_tab.InsertItem(tabs.m_tab.GetItemCount(), "A longer caption");
    const int nMoreRows = static_cast<int>(tabs.m_tab.SendMessage(TCM_GETROWCOUNT));
    ASSERT_GT(nMoreRows, nRows);
    EXPECT_EQ(pTheme->GetHeaderRect(&tabs.m_tab).bottom, tabs.ItemRect(1).Height() * nMoreRows + pTheme->m_nEdge);

    // Passing -1 to TCM_SETCURSEL leaves the control with nothing selected.
    tabs.m_tab.SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(-1));
    CRect rcClient;
    tabs.m_tab.GetClientRect(&rcClient);
    EXPECT_EQ(pTheme->GetHeaderRect(&tabs.m_tab), rcClient);
}

// The client width of a 100-pixel page shows which frame the window really has.
int FrameWidth(DWORD dwStyle, DWORD dwExStyle) {
    // The value is the frame in pixels per side: 1 for WS_BORDER, 2 for a client edge and 1 for a
    // static edge. For example, WS_BORDER with WS_EX_STATICEDGE gives 2, so a 100-pixel page has a
    // client width of 96.
    return (dwStyle & WS_BORDER ? 1 : 0) + (dwExStyle & WS_EX_CLIENTEDGE ? 2 : 0) +
           (dwExStyle & WS_EX_STATICEDGE ? 1 : 0);
}

// Themes 1 and 2 strip a page's border and edges. The default theme then restores them from the
// saved record, including a page that had none.
TEST(TabCtrlThemes, TheDefaultThemeGivesPagesBackTheBordersTheyCameWith) {
    const DWORD kEdges = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
    const struct {
        DWORD dwStyle, dwExStyle;
    } cases[] = {{WS_BORDER, 0}, {0, WS_EX_CLIENTEDGE}, {WS_BORDER, WS_EX_STATICEDGE}, {0, 0}};
    std::unique_ptr<CKLTabBaseTheme> pDefault = MakeTheme(0);
    for (const auto& c : cases) {
        for (int nFraming : {1, 2}) {
            const std::string what = std::to_string(c.dwStyle) + "/" + std::to_string(c.dwExStyle) + " after theme " +
                                     std::to_string(nFraming);
            std::unique_ptr<CKLTabBaseTheme> pFraming = MakeTheme(nFraming);
            CWnd parent, page;
            parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 320, 240), nullptr, 0);
            page.CreateEx(c.dwExStyle, AfxRegisterWndClass(0), "page", WS_CHILD | c.dwStyle, CRect(0, 0, 100, 80),
                          &parent, 2);
            // The record saves the page's styles before any theme touches them. The default theme
            // restores the styles from this record, not from the window.
            CKLTabCtrlItem record;
            record.pWnd = &page;
            record.dwSavedStyle = page.GetStyle();
            record.dwSavedExStyle = page.GetExStyle();
            CRect rc;

            // After the framing theme runs, no border bit and no edge bit remains, and the client
            // area is the full 100 pixels wide.
            pFraming->PreparePage(record);
            page.GetClientRect(&rc);
            EXPECT_EQ(page.GetStyle() & WS_BORDER, 0u) << what;
            EXPECT_EQ(page.GetExStyle() & kEdges, 0u) << what;
            EXPECT_EQ(rc.Width(), 100) << what;

            pDefault->PreparePage(record);
            page.GetClientRect(&rc);
            EXPECT_EQ(page.GetStyle() & WS_BORDER, c.dwStyle) << what;
            EXPECT_EQ(page.GetExStyle() & kEdges, c.dwExStyle) << what;
            // For {0, WS_EX_CLIENTEDGE}, the expected width is 100 - 2 × 2 = 96. This only holds
            // if the frame is recomputed, not merely if the style bits are set back.
            EXPECT_EQ(rc.Width(), 100 - 2 * FrameWidth(c.dwStyle, c.dwExStyle)) << what << ": the frame was redone";

            page.DestroyWindow();
            // The test only requires that this call on a destroyed page returns without failing.
            pDefault->PreparePage(record);   // a page whose window is gone is left alone
            parent.DestroyWindow();
        }
    }
}

}  // namespace
