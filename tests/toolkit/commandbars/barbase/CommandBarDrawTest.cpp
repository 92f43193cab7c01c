// SPDX-License-Identifier: Apache-2.0
// Drawing the bar through WM_PRINT (separators, the XOR insert mark) and the fade animation
// read back from the window.
#include "ControlTestSupport.h"
#include "toolkit/commandbars/barbase/CommandBarAnimation.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using commandbars_test::CTestBar;
using commandbars_test::CTestSite;
using commandbars_test::Dib;

namespace {

// A link that reports customize mode. The insert mark test attaches it only for the marked print,
// so the plain print differs from the marked one only by the mark.
class CCustomizeLink : public CKLVCommandBarsLink {
public:
    BOOL IsCustomizeMode() const override { return TRUE; }
};

// Counts the separators the bar asks for.
class CSeparatorTheme : public CKLVFlatTestTheme {
public:
    // Factory handed to RegisterTheme; each call makes a fresh theme, and the static list gathers
    // their records.
    static CKLVPaintManager* Create() { return new CSeparatorTheme; }
    // Records the id of each control a separator is drawn for and reports a 6x6 size. It assumes
    // every face passed is a CKLVControl.
    CSize DrawSeparator(CDC*, CKLVCommandBarFace*, CKLVControlFace* pControl, BOOL) override {
        s_separators.push_back(dynamic_cast<CKLVControl*>(pControl)->GetId());
        return CSize(6, 6);
    }
    static std::vector<int> s_separators;
};
std::vector<int> CSeparatorTheme::s_separators;

}  // namespace

// Controls 1 to 5 must yield separators before 4 and 5 only. Control 1 is first despite its group
// mark, 2 has no mark, and 3 is hidden. The flat test theme is registered again at the end so
// later tests do not draw with this one.
TEST(CommandBarDrawing, SeparatorsBeforeGroupsButNotFirstOrHidden) {
    CKLVPaintManager::RegisterTheme(0, &CSeparatorTheme::Create);
    CKLVPaintManager::SetTheme(0);
    CTestSite site;
    CTestBar<> bar(&site);
    const struct {
        int nId;
        BOOL bBeginGroup, bVisible;
    } controls[] = {{1, TRUE, TRUE}, {2, FALSE, TRUE}, {3, TRUE, FALSE}, {4, TRUE, TRUE}, {5, TRUE, TRUE}};
    for (const auto& c : controls) {
        CKLVControl* pControl = bar.GetControls()->Add(CKLVControl::typeButton, c.nId);
        pControl->SetBeginGroup(c.bBeginGroup);
        pControl->SetVisible(c.bVisible);
    }
    // Cleared right before printing, so only separators from this print are counted.
    CSeparatorTheme::s_separators.clear();
    Dib dib(200, 40);
    // WM_PRINT with PRF_CLIENT paints the bar's client area into the 200x40 bitmap's DC, without
    // needing the window on screen.
    bar.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dib.m_dc.GetSafeHdc()), PRF_CLIENT);
    EXPECT_EQ(CSeparatorTheme::s_separators, (std::vector<int>{4, 5}));
    CKLVFlatTestTheme::Register();
    CKLVPaintManager::SetTheme(0);
}

// The bar is printed without a link and then with the customize link and a marker rectangle, and
// the two bitmaps are compared. Horizontal case: the rectangle is 6 wide and 26 high, giving
// 2*(6+4)+2*22 = 64 changed pixels. Vertical case: 30 wide and 6 high, giving 2*10+2*26 = 72. An
// XOR mark changes every pixel it covers, whatever the background.
TEST(CommandBarDrawing, InsertMarkIsAnXorIBeamInBothOrientations) {
    CKLVFlatTestTheme::Register();
    CTestSite site;
    CTestBar<> bar(&site);
    CCustomizeLink link;
    const struct {
        BOOL bVertical;
        CRect rc;
        std::pair<int, int> inBeam, besideBeam;
    } cases[] = {
        {FALSE, CRect(10, 4, 16, 30), {12, 15}, {14, 15}},
        {TRUE, CRect(10, 4, 40, 10), {20, 6}, {20, 8}},
    };
    for (const auto& c : cases) {
        Dib plain(200, 40), marked(200, 40);
        // Cleared so the plain print of the second round is not marked by the link left from the
        // first.
        bar.m_pLink = nullptr;
        bar.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(plain.m_dc.GetSafeHdc()), PRF_CLIENT);
        bar.m_pLink = &link;
        bar.m_rcMarker = c.rc;
        bar.m_bVerticalMarker = c.bVertical;
        bar.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(marked.m_dc.GetSafeHdc()), PRF_CLIENT);
        const auto changed = plain.DifferingFrom(marked);
        // Two lines at each end (full, then shortened by one at both ends) and a beam two wide.
        const int nAcross = c.bVertical ? c.rc.Height() : c.rc.Width();
        const int nAlong = c.bVertical ? c.rc.Width() : c.rc.Height();
        EXPECT_EQ(changed.size(), static_cast<size_t>(2 * (nAcross + nAcross - 2) + 2 * (nAlong - 4)));
        EXPECT_TRUE(changed.count(c.inBeam));
        EXPECT_FALSE(changed.count(c.besideBeam));
        // Every changed pixel must lie inside the marker rectangle; the mark never spills out.
        for (const auto& pt : changed) EXPECT_TRUE(c.rc.PtInRect(CPoint(pt.first, pt.second)));
    }
    // The link is destroyed before the bar, in reverse order of declaration, so the bar must not
    // keep pointing to it.
    bar.m_pLink = nullptr;
}

namespace {

// A bar painted in one colour, so that a fade from white to black shows its alpha in each pixel.
class CSolidBar : public CKLVCommandBar {
public:
    // Fills the whole client area in m_clr and ignores the rectangle passed in.
    void DrawCommandBar(CDC* pDC, CRect) override {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(rc, m_clr);
    }
    COLORREF m_clr = RGB(255, 255, 255);
};

// Reads a pixel back from the screen. This works because the test shows the bar topmost. The grey
// colours used make red alone enough.
BYTE WindowRed(CWnd& wnd, CPoint pt) {
    CClientDC dc(&wnd);
    return GetRValue(dc.GetPixel(pt.x, pt.y));
}

}  // namespace

// Fade frames are stepped by calling OnAnimationTimer directly rather than waiting for the timer.
// Worked frame 1: 255*(255-42)/256 = 54315/256 = 212.
TEST(CommandBarAnimation, FadeFramesAndTheirCache) {
    CTestSite site;
    CTestBar<CSolidBar> bar(&site);
    // Shown and topmost so that the pixels read through the client DC are the bar's own.
    bar.SetWindowPos(&CWnd::wndTopMost, 0, 0, 60, 20, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    bar.EnableAnimation(TRUE);
    bar.UpdateWindow();
    CKLVCommandBarAnimation* pAnimation = bar.GetAnimation();
    // The cache must exist once animation is on and the bar has painted; the fades are drawn from
    // it.
    ASSERT_TRUE(pAnimation->HasCache());
    const CRect rc(10, 5, 30, 15);

    // The bar still paints white, so this redraw changes nothing and must start no fade and no
    // timer.
    bar.Redraw(&rc, TRUE);  // nothing changed: no fade, no timer
    EXPECT_TRUE(pAnimation->GetItems().empty());
    EXPECT_FALSE(pAnimation->IsTimerRunning());

    bar.m_clr = RGB(0, 0, 0);
    bar.Redraw(&rc, TRUE);
    ASSERT_EQ(pAnimation->GetItems().size(), 1u);
    EXPECT_TRUE(pAnimation->IsTimerRunning());
    // White under alphas 42, 85, 127, 170, 212, then the cache's black.
    const int expected[] = {255 * (255 - 42) / 256, 255 * (255 - 85) / 256, 255 * (255 - 127) / 256,
                            255 * (255 - 170) / 256, 255 * (255 - 212) / 256, 0};
    for (int nStep = 0; nStep < 6; ++nStep) {
        // The first frame is already on screen after Redraw, so the timer is stepped only from the
        // second frame on. Six frames end the fade, clearing its items and stopping the timer.
        if (nStep > 0) pAnimation->OnAnimationTimer();
        EXPECT_EQ(WindowRed(bar, rc.CenterPoint()), expected[nStep]) << "frame " << nStep + 1;
        // A point outside the faded rectangle stays fully white in every frame.
        EXPECT_EQ(WindowRed(bar, CPoint(2, 2)), 255) << "outside the fade";
    }
    EXPECT_TRUE(pAnimation->GetItems().empty());
    EXPECT_FALSE(pAnimation->IsTimerRunning());

    // A second fade over the same rectangle replaces the first.
    bar.m_clr = RGB(255, 255, 255);
    bar.Redraw(&rc, TRUE);
    bar.m_clr = RGB(128, 128, 128);
    bar.Redraw(&rc, TRUE);
    EXPECT_EQ(pAnimation->GetItems().size(), 1u);

    // Resizing to 80 wide must rebuild the cache at the new client size and drop any pending fade.
    bar.SetWindowPos(nullptr, 0, 0, 80, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar.UpdateWindow();
    EXPECT_EQ(pAnimation->m_bmpCache.GetBitmapSize(), CSize(80, 20));
    EXPECT_TRUE(pAnimation->GetItems().empty());
}
