// SPDX-License-Identifier: Apache-2.0
// The frame side of the frame integration: the frame's messages that recalculate it, keep its
// region, and paint and hit-test its non-client area through the theme's frame operations.
#include "toolkit/themes/FrameIntegration.h"

#include "classlib/Dc.h"
#include "classlib/WindowMessages.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/themes/PaintManagerTheme5.h"

#include <windowsx.h>

namespace {

// Pixels between the bottom of the caption buttons and the bottom of the caption.
const int kCaptionButtonBottomGap = 3;
// Left offset added to the small icon width to bound the system-menu hit zone at the caption's
// left.
const int kIconLeft = 7;

// Restore and maximise, and any other command, both map to the maximise hit code.
LRESULT HitCodeOfButton(UINT nId) {
    switch (nId) {
    case SC_CLOSE: return HTCLOSE;
    case SC_MINIMIZE: return HTMINBUTTON;
    default: return HTMAXBUTTON;
    }
}

// GetMenuState returns -1 when the system menu has no close item, and that counts as enabled.
BOOL IsCloseDisabled(HWND hWnd) {
    HMENU hMenu = ::GetSystemMenu(hWnd, FALSE);
    if (!hMenu) return FALSE;
    const UINT nState = ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND);
    return nState != UINT(-1) && (nState & (MF_DISABLED | MF_GRAYED));
}

}  // namespace

// Commands come in layout order from the right edge, so their index matches the button order
// LayoutCaptionButtons builds.
std::vector<KLVFrameCaptionCommand> CKLVFrameIntegration::GetCaptionCommands() const {
    std::vector<KLVFrameCaptionCommand> commands;
    if (!HasFrame()) return commands;
    const DWORD dwStyle = m_pFrame->GetStyle(), dwExStyle = m_pFrame->GetExStyle();
    // No system menu, or a maximised child, gives no buttons at all.
    if (!(dwStyle & WS_SYSMENU) || ((dwStyle & WS_CHILD) && (dwStyle & WS_MAXIMIZE))) return commands;
    commands.push_back({SC_CLOSE, !IsCloseDisabled(m_pFrame->m_hWnd)});
    // Tool windows, and frames with neither box, get only the close button.
    if ((dwExStyle & WS_EX_TOOLWINDOW) || !(dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) return commands;
    // When only one of the two boxes is present, both buttons are still listed, and the missing
    // one is disabled.
    commands.push_back({m_pFrame->IsZoomed() ? UINT(SC_RESTORE) : UINT(SC_MAXIMIZE), (dwStyle & WS_MAXIMIZEBOX) != 0});
    commands.push_back({SC_MINIMIZE, (dwStyle & WS_MINIMIZEBOX) != 0});
    return commands;
}

// Clearing first drops any hover or pressed state, so each layout starts unpressed. Buttons are
// squares from the top border down to the caption height less the gap. For example, border 8 and
// caption height 32 give top 8, bottom 29 and side 21; in an 800-wide window, close spans 771 to
// 792, then 750 to 771, then 729 to 750.
void CKLVFrameIntegration::LayoutCaptionButtons() {
    m_arrCaptionButtons.clear();
    if (!HasFrame()) return;
    CRect rcWindow;
    m_pFrame->GetWindowRect(&rcWindow);
    const int nTop = m_nFrameBorder, nBottom = GetCaptionHeight() - kCaptionButtonBottomGap;
    const int nSide = nBottom - nTop;
    // A caption too short for a button leaves the list empty.
    if (nSide <= 0) return;
    int nRight = rcWindow.Width() - m_nFrameBorder;
    for (const KLVFrameCaptionCommand& command : GetCaptionCommands()) {
        m_arrCaptionButtons.push_back(
            {command.nId, CRect(nRight - nSide, nTop, nRight, nBottom), command.bEnabled, FALSE, FALSE});
        nRight -= nSide;
    }
}

// Draws on the whole-window DC through the theme; nothing happens when the frame is not themed.
void CKLVFrameIntegration::PaintFrame() {
    CKLVPaintManagerTheme5* pTheme = GetFramePaintManager();
    if (!pTheme || !HasFrame()) return;
    CWindowDC dc(m_pFrame);
    pTheme->DrawFrame(&dc, this);
}

// Returns the index of the first button containing the window point, or -1.
int CKLVFrameIntegration::CaptionButtonAt(CPoint ptWindow) const {
    for (size_t i = 0; i < m_arrCaptionButtons.size(); ++i)
        if (m_arrCaptionButtons[i].rc.PtInRect(ptWindow)) return static_cast<int>(i);
    return -1;
}

LRESULT CKLVFrameIntegration::HitTest(CPoint ptScreen) const {
    CRect rcWindow;
    m_pFrame->GetWindowRect(&rcWindow);
    // Converts the screen point to window coordinates, the space the buttons are laid out in.
    const CPoint pt(ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top);
    const int w = rcWindow.Width(), h = rcWindow.Height(), b = m_nFrameBorder;
    if (!CRect(0, 0, w, h).PtInRect(pt)) return HTNOWHERE;
    const int nButton = CaptionButtonAt(pt);
    // Buttons only take hits while the theme draws the caption; under a ribbon-owned caption the
    // point falls through.
    if (nButton >= 0 && IsCaptionStandard()) return HitCodeOfButton(m_arrCaptionButtons[nButton].nId);
    // Resize edges apply only to sizable, unzoomed frames. Top and bottom are tested first, so the
    // corners win over the plain sides.
    if ((m_pFrame->GetStyle() & WS_THICKFRAME) && !m_pFrame->IsZoomed()) {
        const BOOL bLeft = pt.x < b, bRight = pt.x >= w - b, bTop = pt.y < b, bBottom = pt.y >= h - b;
        if (bTop) return bLeft ? HTTOPLEFT : bRight ? HTTOPRIGHT : HTTOP;
        if (bBottom) return bLeft ? HTBOTTOMLEFT : bRight ? HTBOTTOMRIGHT : HTBOTTOM;
        if (bLeft) return HTLEFT;
        if (bRight) return HTRIGHT;
    }
    // In the caption, the strip over the icon hits the system menu and the rest moves the window.
    if (IsCaptionStandard() && pt.y < GetCaptionHeight())
        return pt.x < kIconLeft + ::GetSystemMetrics(SM_CXSMICON) ? HTSYSMENU : HTCAPTION;
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    m_pFrame->ClientToScreen(&rcClient);
    // Anything outside the client rectangle but inside the window is border.
    return rcClient.PtInRect(ptScreen) ? HTCLIENT : HTBORDER;
}

// A button-down presses the enabled button under the cursor. A move keeps a press only while the
// cursor stays over it. A release over a pressed button posts its system command, then clears
// every press. Returns TRUE for a down or up on a button, so default handling is skipped; moves
// always pass on.
BOOL CKLVFrameIntegration::OnNcButton(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    CRect rcWindow;
    m_pFrame->GetWindowRect(&rcWindow);
    const CPoint pt(GET_X_LPARAM(lParam) - rcWindow.left, GET_Y_LPARAM(lParam) - rcWindow.top);
    // Only button hit codes look a button up; any other code gives -1, which deselects every
    // button.
    const int nButton = wParam == HTCLOSE || wParam == HTMINBUTTON || wParam == HTMAXBUTTON ? CaptionButtonAt(pt) : -1;
    BOOL bChanged = FALSE, bHandled = FALSE;
    for (size_t i = 0; i < m_arrCaptionButtons.size(); ++i) {
        KLVFrameCaptionButton& button = m_arrCaptionButtons[i];
        const BOOL bUnder = static_cast<int>(i) == nButton;
        const BOOL bSelected = bUnder && button.bEnabled;
        const BOOL bPressed = nMessage == WM_NCLBUTTONDOWN ? bSelected : button.bPressed && bUnder;
        bChanged |= bSelected != button.bSelected || bPressed != button.bPressed;
        if (nMessage == WM_NCLBUTTONUP && bUnder && button.bPressed) m_pFrame->PostMessage(WM_SYSCOMMAND, button.nId);
        bHandled |= bUnder && nMessage != WM_NCMOUSEMOVE;
        button.bSelected = bSelected;
        button.bPressed = nMessage == WM_NCLBUTTONUP ? FALSE : bPressed;
    }
    // Each release repaints, even when no state changed, so the released look shows.
    if (bChanged || nMessage == WM_NCLBUTTONUP) PaintFrame();
    return bHandled;
}

int CKLVFrameIntegration::OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
    // The pending recalculation is handled ahead of the theme checks, so it runs even on an
    // unthemed frame.
    if (nMessage == WM_IDLEUPDATECMDUI) {
        if (m_bPendingRecalc) RecalcFrame();
        return hookContinue;
    }
    // Unthemed, destroyed or minimised frames get default processing for everything else.
    if (!GetFramePaintManager() || !HasFrame() || m_pFrame->IsIconic()) return hookContinue;
    switch (nMessage) {
    case WM_SIZE: {
        CRect rc;
        m_pFrame->GetWindowRect(&rc);
        // The region uses the window size, not the client size carried by WM_SIZE.
        UpdateWindowRegion(rc.Width(), rc.Height(), FALSE);
        LayoutCaptionButtons();
        return hookContinue;
    }
    case WM_NCCALCSIZE: {
        // With wParam zero only a plain rect is passed, and it is left to default handling.
        if (!wParam) return hookContinue;
        auto* pParams = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        CRect& rc = *reinterpret_cast<CRect*>(&pParams->rgrc[0]);
        ReadFrameBorder();
        // The caption height already includes the top border, so a standard caption of 32 puts the
        // client top 32 below the window top. A ribbon-owned caption leaves the top undeflated,
        // and the ribbon draws in the client area.
        rc.DeflateRect(m_nFrameBorder, IsCaptionStandard() ? GetCaptionHeight() : 0, m_nFrameBorder, m_nFrameBorder);
        lResult = 0;
        return hookHandled;
    }
    case WM_NCPAINT:
        // Buttons are laid out again before painting so they match the frame's current style and
        // size.
        LayoutCaptionButtons();
        PaintFrame();
        lResult = 0;
        return hookHandled;
    case WM_NCACTIVATE: {
        const BOOL bWasActive = m_bActive;
        // The caption owner is told only on a real change, after the flag already holds the new
        // state.
        m_bActive = wParam != 0;
        if (m_bActive != bWasActive)
            if (auto* pOwner = dynamic_cast<CKLVFrameCaptionOwner*>(m_pRibbonBar)) pOwner->OnFrameActiveChanged();
        PaintFrame();
        // The bar that draws the caption shows the new state too.
        if (!IsCaptionStandard() && m_pRibbonBar && m_pRibbonBar->GetSafeHwnd()) m_pRibbonBar->Invalidate(FALSE);
        // TRUE lets the activation change go ahead; the default caption is not drawn because the
        // message is handled here.
        lResult = TRUE;
        return hookHandled;
    }
    case WM_SETTEXT:
    case WM_SETICON:
        // The system draws its own caption for these; the themed one is drawn again after it.
        if (m_pFrame->IsWindowVisible()) m_pFrame->PostMessage(WM_NCPAINT, 1);
        return hookContinue;
    case WM_NCHITTEST:
        // Replaces the system hit test completely.
        lResult = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return hookHandled;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCMOUSEMOVE:
        // Messages not on a button go on to default handling.
        if (!OnNcButton(nMessage, wParam, lParam)) return hookContinue;
        lResult = 0;
        return hookHandled;
    default:
        return hookContinue;
    }
}
