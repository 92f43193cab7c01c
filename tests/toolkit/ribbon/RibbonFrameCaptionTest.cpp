// SPDX-License-Identifier: Apache-2.0
// The ribbon as its frame's caption on a hidden frame: the frame integration it creates, the
// caption band reaching over the frame's border, the caption buttons the frame's style asks for,
// the title, and the frame recalculated when the ribbon comes or goes.
#include "RibbonFrameTestSupport.h"
#include "classlib/WindowMessages.h"
#include "toolkit/themes/PaintManagerTheme5.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/ribbon/RibbonCaptionControls.h"
#include "toolkit/commandbars/controlbase/ControlButton.h"
#include "toolkit/ribbon/RibbonControls.h"

#include <gtest/gtest.h>

#include <vector>

namespace ribbon_test {
namespace {

// The ids of the caption buttons from the right, and checks that they stand side by side as
// squares at the right end of the caption text area.
std::vector<UINT> CaptionButtonsFromTheRight(CKLVRibbonBar* pRibbon, int nWidth) {
    // nRight starts at the band width and moves left to each button's left edge, so every button
    // present must touch the one to its right; a missing id is skipped and leaves no gap.
    std::vector<UINT> ids;
    int nRight = nWidth;
    // The order from the right is close, restore, maximise, minimise.
    for (UINT nId : {UINT(SC_CLOSE), UINT(SC_RESTORE), UINT(SC_MAXIMIZE), UINT(SC_MINIMIZE)}) {
        CKLVControl* pButton = pRibbon->FindCaptionButton(nId);
        if (!pButton) continue;
        ids.push_back(nId);
        const CRect rc = pButton->GetRect();
        EXPECT_EQ(rc.right, nRight) << nId;
        EXPECT_EQ(rc.Width(), rc.Height()) << nId;
        EXPECT_EQ(rc.top, pRibbon->m_rcCaptionText.top) << nId;
        EXPECT_EQ(rc.bottom, pRibbon->m_rcCaptionText.bottom) << nId;
        nRight = rc.left;
    }
    // The caption text area ends where the leftmost button begins, or at nWidth when there are no
    // buttons.
    EXPECT_EQ(pRibbon->m_rcCaptionText.right, nRight);
    return ids;
}

// Only the style bits change; callers run a layout afterwards so that the ribbon reads the new
// style.
void SetStyle(HWND hWnd, DWORD dwStyle) { ::SetWindowLongPtrA(hWnd, GWL_STYLE, static_cast<LONG_PTR>(dwStyle)); }

// The fixture's ribbon creates a frame integration bound to the test frame and takes its border
// size; after a layout the integration stops drawing the standard caption and uses the ribbon's
// caption band height.
TEST(RibbonFrameCaption, TheRibbonIntegratesItsFrameAndOwnsTheCaptionWhileShown) {
    CRibbonFrameFixture fx;
    CKLVRibbonBar* pRibbon = fx.m_pRibbon;
    CKLVFrameIntegration* pIntegration = pRibbon->GetFrameIntegration();
    ASSERT_NE(pIntegration, nullptr);
    EXPECT_EQ(pIntegration->GetFrame(), fx.m_pFrame);
    EXPECT_TRUE(pRibbon->HasCaptionBand());
    const int nBorder = pIntegration->GetBorderSize();
    EXPECT_GT(nBorder, 0) << "a sizable frame has a border";
    EXPECT_EQ(pRibbon->GetFrameBorder(), nBorder);

    fx.Layout(600);
    EXPECT_FALSE(pIntegration->IsCaptionStandard());
    EXPECT_EQ(pIntegration->GetCaptionHeight(), pRibbon->GetCaptionBandHeight());
    // The band reaches over the frame's border on both sides and includes its top border.
    EXPECT_EQ(pRibbon->m_rcCaption, CRect(-nBorder, 0, 600 + nBorder, pRibbon->GetCaptionBandHeight()));
    const int nQuickAccess = pRibbon->GetQuickAccessHeight(), nTabs = pRibbon->GetTabsHeight();
    // Band height is the largest of the theme's caption height, the quick access height and the
    // tabs height less 2, plus the border; with a theme caption of 22, quick access 20, tabs 24
    // and border 4 it is max(22, 20, 22) + 4 = 26.
    EXPECT_EQ(pRibbon->GetCaptionBandHeight(), std::max(static_cast<CKLVPaintManagerTheme5*>(pRibbon->GetPaintManager())
                                                            ->m_nRibbonCaptionHeight,
                                                        std::max(nQuickAccess, nTabs - 2)) +
                                                   nBorder);
    // The quick access tool bar starts two pixels above the border's inner edge, overlapping the
    // border.
    EXPECT_EQ(pRibbon->m_rcQuickAccess.top, nBorder - 2);

    // Hidden below its minimum size, the ribbon gives the caption back at the next idle message.
    fx.m_pFrame->MoveWindow(0, 0, 200, 400);
    fx.Layout(200);
    // Hiding gives the standard caption back at once and only sets a pending recalculation;
    // WM_IDLEUPDATECMDUI runs it and clears the flag.
    EXPECT_TRUE(pIntegration->m_bPendingRecalc);
    EXPECT_TRUE(pIntegration->IsCaptionStandard());
    fx.m_pFrame->SendMessage(WM_IDLEUPDATECMDUI);
    EXPECT_FALSE(pIntegration->m_bPendingRecalc);
    fx.m_pFrame->MoveWindow(0, 0, 600, 400);
    fx.Layout(600);
    EXPECT_TRUE(pIntegration->m_bPendingRecalc) << "and takes it again when it shows";
    EXPECT_FALSE(pIntegration->IsCaptionStandard());

    pRibbon->SetVisible(FALSE);
    // The flag is cleared while the bar is hidden, so only showing the bar can set it again.
    pIntegration->m_bPendingRecalc = FALSE;
    pRibbon->SetVisible(TRUE);
    EXPECT_TRUE(pIntegration->m_bPendingRecalc) << "showing the bar recalculates the frame";
}

// Each case keeps the frame's visible bit, sets the style, lays out at 600 and reads the buttons
// from the right; a maximised frame shows restore instead of maximise, and removing only one box
// keeps both buttons.
TEST(RibbonFrameCaption, CaptionButtonsFollowTheFramesStyleRightToLeft) {
    const DWORD dwSizable = WS_OVERLAPPEDWINDOW;
    const struct {
        const char* pszName;
        DWORD dwStyle;
        std::vector<UINT> buttons;
    } cases[] = {
        {"a sizable frame", dwSizable, {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE}},
        {"a maximised frame restores", dwSizable | WS_MAXIMIZE, {SC_CLOSE, SC_RESTORE, SC_MINIMIZE}},
        {"no boxes: close alone", dwSizable & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX), {SC_CLOSE}},
        {"no system menu: none", dwSizable & ~WS_SYSMENU, {}},
        {"one box keeps both", dwSizable & ~WS_MAXIMIZEBOX, {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE}},
        {"a minimised child draws its own caption", dwSizable | WS_CHILD | WS_MINIMIZE, {}},
    };
    CRibbonFrameFixture fx;
    CKLVRibbonBar* pRibbon = fx.m_pRibbon;
    const DWORD dwOld = fx.m_pFrame->GetStyle();
    for (const auto& c : cases) {
        SetStyle(fx.m_hFrame, (dwOld & WS_VISIBLE) | c.dwStyle);
        fx.Layout(600);
        EXPECT_EQ(CaptionButtonsFromTheRight(pRibbon, 600), c.buttons) << c.pszName;
        // The title rect is empty only for the minimised child; with no system menu the title
        // still has room.
        EXPECT_EQ(pRibbon->m_rcTitle.IsRectEmpty(), c.buttons.empty() && (c.dwStyle & WS_CHILD)) << c.pszName;
        if (CKLVControl* pMaximize = pRibbon->FindCaptionButton(SC_MAXIMIZE)) {
            // Where the maximise button exists, it is enabled exactly when the style has
            // WS_MAXIMIZEBOX, so in the one box case it is present but disabled.
            EXPECT_EQ(pMaximize->GetEnabled() != 0, (c.dwStyle & WS_MAXIMIZEBOX) != 0) << c.pszName;
        }
    }
    // The fixture's style is restored before the system menu check below.
    SetStyle(fx.m_hFrame, dwOld);

    // A greyed close item disables the close button.
    HMENU hSystem = ::GetSystemMenu(fx.m_hFrame, FALSE);
    ASSERT_NE(hSystem, nullptr);
    ::EnableMenuItem(hSystem, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The close button's enabled state follows the system menu item, so a layout follows each
    // change to the menu.
    fx.Layout(600);
    ASSERT_NE(pRibbon->FindCaptionButton(SC_CLOSE), nullptr);
    EXPECT_FALSE(pRibbon->FindCaptionButton(SC_CLOSE)->GetEnabled());
    ::EnableMenuItem(hSystem, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    fx.Layout(600);
    EXPECT_TRUE(pRibbon->FindCaptionButton(SC_CLOSE)->GetEnabled());
}

// With the quick access bar in the caption, the text area starts 2 pixels after the customize
// popup that follows the bar and runs from the border to 3 pixels above the band's bottom; with
// the bar below the ribbon it starts at 70 in this layout.
TEST(RibbonFrameCaption, TheCaptionTextAreaStartsAfterTheQuickAccessToolBar) {
    CRibbonFrameFixture fx;
    CKLVRibbonBar* pRibbon = fx.m_pRibbon;
    const int nBorder = pRibbon->GetFrameBorder();
    fx.Layout(600);
    const CKLVControl* pCustomize = pRibbon->GetCustomizePopup();
    EXPECT_EQ(pRibbon->m_rcCaptionText.left, pRibbon->m_rcQuickAccess.right + pCustomize->GetRect().Width() + 2);
    EXPECT_EQ(pRibbon->m_rcCaptionText.top, nBorder);
    EXPECT_EQ(pRibbon->m_rcCaptionText.bottom, pRibbon->GetCaptionBandHeight() - 3);
    pRibbon->SetQuickAccessBelow(TRUE);
    fx.Layout(600);
    EXPECT_EQ(pRibbon->m_rcCaptionText.left, 70);
}

TEST(RibbonFrameCaption, TheTitleIsCentredAndMovesOffTheQuickAccessToolBar) {
    CRibbonFrameFixture fx;
    CKLVRibbonBar* pRibbon = fx.m_pRibbon;
    auto* pTheme = static_cast<CKLVPaintManagerTheme5*>(pRibbon->GetPaintManager());
    // The expected title width is the caption font's extent of the text plus 20 pixels.
    auto titleWidth = [&](LPCTSTR lpszTitle) {
        CClientDC dc(nullptr);
        CKLVFontDC font(&dc, &pTheme->m_fontCaption);
        return dc.GetTextExtent(lpszTitle).cx + 20;
    };
    fx.m_pFrame->SetWindowText("Document - Kelvane");
    fx.Layout(800);
    const CRect rcTitle = pRibbon->m_rcTitle;
    EXPECT_EQ(rcTitle.Width(), titleWidth("Document - Kelvane"));
    // Centred in 800 pixels: a title 180 wide would start at (800 - 180) / 2 = 310.
    EXPECT_EQ(rcTitle.left, (800 - rcTitle.Width()) / 2) << "centred in the band";
    EXPECT_EQ(rcTitle.top, pRibbon->m_rcCaptionText.top);

    // Quick access controls that reach past the band's centre push the title into the area
    // left free for it.
    fx.AddQuickAccessButtons(20, 200, "Cmd");
    fx.Layout(800);
    const CRect rcArea = pRibbon->m_rcCaptionText;
    // 400 is half the band, so this makes sure the bar really crosses the centred title's left
    // edge; without that the case under test would not arise.
    ASSERT_GT(pRibbon->m_rcQuickAccess.right, 400 - rcTitle.Width() / 2);
    EXPECT_GE(pRibbon->m_rcTitle.left, rcArea.left);
    EXPECT_LE(pRibbon->m_rcTitle.right, rcArea.right);
    // Centred in the free area, allowing one pixel for an odd leftover width.
    EXPECT_LE(std::abs((pRibbon->m_rcTitle.left - rcArea.left) - (rcArea.right - pRibbon->m_rcTitle.right)), 1);

    // A title wider than the room takes the room.
    fx.m_pFrame->SetWindowText(CString('W', 400));
    // A 400-character title is clamped to the caption text area on both sides.
    fx.Layout(800);
    EXPECT_EQ(pRibbon->m_rcTitle.left, pRibbon->m_rcCaptionText.left);
    EXPECT_EQ(pRibbon->m_rcTitle.right, pRibbon->m_rcCaptionText.right);
}

// For an active frame the last visible quick access control ends at most 115 pixels short of the
// width; for an inactive one the margin is three band heights. Each case must also come within 30
// pixels of its limit, so the bar fills up to it.
TEST(RibbonFrameCaption, AnActiveThemedFrameLeavesTheQuickAccessToolBarTheBandBut115Pixels) {
    CRibbonFrameFixture fx;
    CKLVRibbonBar* pRibbon = fx.m_pRibbon;
    fx.AddQuickAccessButtons(12, 300);
    const struct {
        BOOL bActive;
        int nWidth;
    } cases[] = {{TRUE, 300}, {FALSE, 300}, {TRUE, 420}};
    fx.Layout(600);   // the added controls' command state, which lays the frame out again
    for (const auto& c : cases) {
        // Setting the integration's active flag directly is enough for IsFrameThemed to follow it,
        // as the next check shows.
        pRibbon->GetFrameIntegration()->m_bActive = c.bActive;
        fx.Layout(c.nWidth);
        EXPECT_EQ(pRibbon->IsFrameThemed(), c.bActive);
        // For an active frame 420 wide the limit is 420 - 115 = 305.
        const int nLimit = c.bActive ? c.nWidth - 115 : c.nWidth - 3 * pRibbon->GetCaptionBandHeight();
        int nRight = 0;
        for (int i = 0; i < pRibbon->GetQuickAccessControls()->GetCount(); ++i) {
            CKLVControl* pControl = pRibbon->GetQuickAccessControls()->GetAt(i);
            // Only visible controls count toward the bar's right edge.
            if (pControl->IsVisible()) nRight = std::max<int>(nRight, pControl->GetRect().right);
        }
        EXPECT_LE(nRight, nLimit) << c.bActive << " " << c.nWidth;
        EXPECT_GT(nRight + 30, nLimit) << "the next control would have passed it";
    }
}

// Each case starts from its own fixture, sets the bar's visibility, its placement and the
// integration's prior active state, lays out once, then sends WM_NCACTIVATE; only a real change of
// state with a visible bar in the caption lays the ribbon out again.
TEST(RibbonFrameCaption, AChangeOfActivationLaysTheRibbonOutOnlyWhenItMovesTheQuickAccessLimit) {
    const struct {
        const char* pszName;
        BOOL bQuickAccessVisible, bBelow, bWasActive, bActive, bLaysOut;
    } cases[] = {
        {"activated", TRUE, FALSE, FALSE, TRUE, TRUE},
        {"deactivated", TRUE, FALSE, TRUE, FALSE, TRUE},
        {"still active", TRUE, FALSE, TRUE, TRUE, FALSE},
        {"still inactive", TRUE, FALSE, FALSE, FALSE, FALSE},
        {"below the ribbon", TRUE, TRUE, FALSE, TRUE, FALSE},
        {"hidden", FALSE, FALSE, TRUE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        CRibbonFrameFixture fx;
        CKLVRibbonBar* pRibbon = fx.m_pRibbon;
        fx.AddQuickAccessButtons(12, 300);
        pRibbon->m_bQuickAccessVisible = c.bQuickAccessVisible;
        pRibbon->SetQuickAccessBelow(c.bBelow);
        CKLVFrameIntegration* pIntegration = pRibbon->GetFrameIntegration();
        pIntegration->m_bActive = c.bWasActive;
        fx.Layout(600);
        // Every layout places the quick access tool bar: a mark left there shows none ran.
        const CRect rcMark(1, 2, 3, 4);
        pRibbon->m_rcQuickAccess = rcMark;
        // WM_NCACTIVATE carries the new active state in wParam, and the integration records it in
        // every case, laid out or not.
        fx.m_pFrame->SendMessage(WM_NCACTIVATE, c.bActive, 0);
        EXPECT_EQ(pIntegration->IsActive(), c.bActive) << c.pszName;
        EXPECT_EQ(pRibbon->m_rcQuickAccess != rcMark, c.bLaysOut) << c.pszName;
    }
}

// How far the frame's client area starts below the window's top.
int ClientTop(CWnd* pFrame) {
    // Compares the screen position of the client origin with the window's top; 0 means the client
    // area starts at the window's top edge.
    CRect rcWindow;
    pFrame->GetWindowRect(&rcWindow);
    CPoint pt(0, 0);
    pFrame->ClientToScreen(&pt);
    return pt.y - rcWindow.top;
}

TEST(RibbonFrameCaption, RemovingTheRibbonGivesTheFrameItsOwnCaptionBack) {
    CRibbonFrameFixture fx;
    // The idle message applies the pending recalculation, so the ribbon's caption is in effect
    // before anything is measured.
    fx.m_pFrame->SendMessage(WM_IDLEUPDATECMDUI);   // the frame calculated with the ribbon's caption
    fx.m_pFrame->MoveWindow(0, 0, 620, 400);
    ASSERT_EQ(ClientTop(fx.m_pFrame), 0) << "the ribbon's band covers the frame's top";
    // An empty region serves only to receive a copy; GetWindowRgn returns ERROR when the window
    // has no region.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(::GetWindowRgn(fx.m_hFrame, hRgn), ERROR) << "the theme's region";
    fx.m_pCommandBars->Remove(fx.m_pRibbon);
    // The frame's pointer is cleared, so the frame no longer refers to the removed ribbon.
    fx.m_pFrame->m_pRibbon = nullptr;
    // Greater than SM_CYCAPTION - 1 means the client area again starts at least one standard
    // caption height below the window's top.
    EXPECT_GT(ClientTop(fx.m_pFrame), ::GetSystemMetrics(SM_CYCAPTION) - 1);
    EXPECT_EQ(::GetWindowRgn(fx.m_hFrame, hRgn), ERROR) << "no region left behind";
    ::DeleteObject(hRgn);
}

}  // namespace
}  // namespace ribbon_test
