// SPDX-License-Identifier: Apache-2.0
// The floating frame drawn by the pane theme, and its collapse mode: rolled up to the caption a
// while after the mouse left, rolled out again when the mouse comes back over it.
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/dockingpane/DockingDefines.h"
#include "toolkit/dockingpane/DockingPaneCaptionButton.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneMiniWnd.h"
#include "toolkit/dockingpane/DockingPaneTheme.h"

#include <algorithm>

namespace {

// The width of the themed border, used both to shrink the client area and to find resize hits.
const int kFrameBorder = 3;
// At kCheckInterval (100 ms) this is 600 ms of ticks counted while the cursor is off the frame and
// focus is elsewhere.
const int kCollapseTicks = 6;        // of timer 1 before the first roll-up
const int kAfterExpandTicks = 8;     // after a roll-out
// The period of the collapse and hover timers.
const UINT kCheckInterval = 100;

}  // namespace

BOOL CKLVDockingPaneMiniWnd::IsThemedFrame() const {
    CKLVDockingPaneManager* pManager = GetManager();
    return pManager && pManager->m_bThemedFloatingFrames;
}

int CKLVDockingPaneMiniWnd::GetThemeCaptionHeight() const {
    CKLVDockingPaneTheme* pTheme = GetPaintManager();
    // Without a theme the height is 0, so a rolled-up frame shrinks to 8 pixels.
    return pTheme ? pTheme->GetCaptionHeight() : 0;
}

void CKLVDockingPaneMiniWnd::StopAnimation() {
    if (!m_bAnimating) return;
    m_bAnimating = FALSE;
    KillTimer(timerAnimate);
    // Stopping early sends the same sliding-in notification as a finished roll-up.
    NotifyPanes(klvActionSlidingIn);
}

int CKLVDockingPaneMiniWnd::GetAnimationStepCount() {
    // Interval 16 and duration 128 give 8 steps; duration 10 gives 10 / 16 = 0, raised to 1; an
    // interval of zero or less also gives 1.
    return s_nAnimationInterval > 0 ? std::max(1, s_nAnimationDuration / s_nAnimationInterval) : 1;
}

UINT CKLVDockingPaneMiniWnd::GetAnimationTimerInterval() {
    return static_cast<UINT>(std::max(1, s_nAnimationInterval));
}

// Starts rolled out at the current height, and the roll-up countdown begins at kCollapseTicks.
void CKLVDockingPaneMiniWnd::EnableCollapseMode() {
    m_roll.nStepCount = GetAnimationStepCount();
    m_roll.nCurrentStep = m_roll.nStepCount;
    GetWindowRect(&m_rcWindow);
    m_roll.nFullHeight = m_rcWindow.Height();
    m_bCollapseMode = TRUE;
    StopAnimation();
    m_bExpanded = TRUE;
    m_roll.nCountdown = kCollapseTicks;
    SetTimer(timerCollapse, kCheckInterval, nullptr);
}

void CKLVDockingPaneMiniWnd::ToggleCollapseMode() {
    if (!m_hWnd) return;
    const BOOL bWasOn = m_bCollapseMode;
    // Rolling up needs the caption the theme draws.
    if (!bWasOn && !IsThemedFrame()) return;
    // Panes may cancel the switch in either direction; nothing then changes.
    if (NotifyPanes(bWasOn ? klvActionUnhiding : klvActionHiding)) return;
    if (bWasOn) {
        // A partly or fully rolled-up frame gets back its remembered full height before the timers
        // stop.
        if (m_roll.nCurrentStep != m_roll.nStepCount) {
            CRect rc;
            GetWindowRect(&rc);
            SetWindowPos(nullptr, 0, 0, rc.Width(), m_roll.nFullHeight, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            m_roll.nCurrentStep = m_roll.nStepCount;
        }
        m_bCollapseMode = m_bExpanded = m_bAnimating = FALSE;
        KillTimer(timerCollapse);
        KillTimer(timerAnimate);
    } else {
        EnableCollapseMode();
    }
    // The repaint redraws the auto-hide button in its new state.
    SendMessage(WM_NCPAINT);
    NotifyPanes(bWasOn ? klvActionUnhidden : klvActionHidden);
}

void CKLVDockingPaneMiniWnd::ApplyCollapseStep(BOOL bBringToTop) {
    if (!m_hWnd) return;
    // Example: full height 400, 8 steps, step 3 gives 150; step 0 gives 0, raised to a caption
    // height of 20 + 8 = 28.
    const int nHeight = std::max(m_roll.nCurrentStep * m_roll.nFullHeight / std::max(1, m_roll.nStepCount), GetThemeCaptionHeight() + 8);
    CRect rc;
    GetWindowRect(&rc);
    UINT nFlags = SWP_NOACTIVATE | SWP_NOMOVE;
    if (!bBringToTop) nFlags |= SWP_NOZORDER;
    // SWP_NOMOVE keeps the top edge in place, so the frame rolls up toward its caption.
    SetWindowPos(bBringToTop ? &CWnd::wndTop : nullptr, 0, 0, rc.Width(), nHeight, nFlags);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

void CKLVDockingPaneMiniWnd::Expand() {
    // Acts only once the roll-up is done (step 0 or below); while a roll is running, mouse moves
    // do nothing.
    if (!m_bCollapseMode || m_roll.nCurrentStep > 0) return;
    StopAnimation();
    if (NotifyPanes(klvActionRollingUp)) return;
    // The frame jumps straight to full height, with no animation.
    m_roll.nCurrentStep = m_roll.nStepCount;
    m_bExpanded = TRUE;
    ApplyCollapseStep(TRUE);
    m_roll.nCountdown = kAfterExpandTicks;
    SetTimer(timerCollapse, kCheckInterval, nullptr);
    NotifyPanes(klvActionRollingOut);
}

void CKLVDockingPaneMiniWnd::UpdateFrameStyle() {
    if (!m_hWnd) return;
    const BOOL bThemed = IsThemedFrame();
    if (bThemed) ModifyStyle(WS_BORDER | WS_THICKFRAME, 0);
    else ModifyStyle(0, WS_BORDER | WS_THICKFRAME);
    // Leaving the themed style ends collapse mode, since rolling up needs the themed caption.
    if (!bThemed && m_bCollapseMode) ToggleCollapseMode();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // A collapsed themed frame applies its current step height again after its frame metrics
    // changed.
    if (m_bCollapseMode && bThemed) ApplyCollapseStep(FALSE);
}

void CKLVDockingPaneMiniWnd::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case timerCollapse: OnCollapseTick(); break;
    case timerAnimate: OnAnimationTick(); break;
    case timerHover: OnHoverTick(); break;
    default: CMiniFrameWnd::OnTimer(nIDEvent);
    }
}

void CKLVDockingPaneMiniWnd::OnCollapseTick() {
    HWND hWndFocus = ::GetFocus();
    // The frame stays open while focus is inside it, during a roll, while any window holds the
    // mouse capture, or while the cursor is over it.
    if (hWndFocus && (hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus))) return;
    if (m_bAnimating || ::GetCapture()) return;
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (rcWindow.PtInRect(ptCursor)) return;
    // The countdown only drops on ticks where all those checks pass; a cancel by the panes
    // restarts it.
    if (--m_roll.nCountdown > 0) return;
    if (NotifyPanes(klvActionSlidingOut)) {
        m_roll.nCountdown = kCollapseTicks;
        return;
    }
    // A full-height frame records its height now, so a resize made while rolled out is what the
    // roll-out later restores.
    if (m_roll.nCurrentStep == m_roll.nStepCount) m_roll.nFullHeight = rcWindow.Height();
    m_bAnimating = TRUE;
    SetTimer(timerAnimate, GetAnimationTimerInterval(), nullptr);
    // The collapse timer stops during the roll; Expand starts it again.
    KillTimer(timerCollapse);
}

void CKLVDockingPaneMiniWnd::OnAnimationTick() {
    if (!m_bAnimating) return;
    // With 8 steps, ticks resize through steps 7 to 0, and the ninth tick, at -1, ends the roll
    // and clears m_bExpanded, which lets Expand act.
    if (--m_roll.nCurrentStep < 0) {
        m_bAnimating = m_bExpanded = FALSE;
        KillTimer(timerAnimate);
        NotifyPanes(klvActionSlidingIn);
        return;
    }
    ApplyCollapseStep(FALSE);
}

void CKLVDockingPaneMiniWnd::OnHoverTick() {
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    CRect rcCaption;
    GetWindowRect(&rcCaption);
    // The same band that OnNcHitTest treats as caption: caption height plus 4 pixels.
    rcCaption.bottom = rcCaption.top + GetThemeCaptionHeight() + 4;
    // The mouse is polled here because once it leaves the frame no more WM_NCMOUSEMOVE arrives to
    // clear the hot buttons.
    if (rcCaption.PtInRect(ptCursor)) return;
    for (const auto& pButton : GetCaptionButtons()) pButton->SetHot(FALSE);
    KillTimer(timerHover);
    SendMessage(WM_NCPAINT);
}

void CKLVDockingPaneMiniWnd::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
    if (!IsThemedFrame()) {
        CMiniFrameWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
        return;
    }
    RECT& rc = lpncsp->rgrc[0];
    ::InflateRect(&rc, -kFrameBorder, -kFrameBorder);
    rc.top += GetThemeCaptionHeight() + 2;
    // A rolled-up frame shorter than its caption gets an empty client area, not a negative one.
    if (rc.bottom < rc.top) rc.bottom = rc.top;
}

LRESULT CKLVDockingPaneMiniWnd::OnNcHitTest(CPoint point) {
    if (!IsThemedFrame()) return CMiniFrameWnd::OnNcHitTest(point);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcInner(rcWindow);
    rcInner.DeflateRect(kFrameBorder, kFrameBorder);
    // Points in the 3-pixel border map to resize codes; e.g. a point in the top-left 3x3 corner
    // gives HTTOPLEFT.
    if (rcWindow.PtInRect(point) && !rcInner.PtInRect(point)) {
        const BOOL bLeft = point.x < rcInner.left, bRight = point.x >= rcInner.right;
        const BOOL bTop = point.y < rcInner.top, bBottom = point.y >= rcInner.bottom;
        if (bTop) return bLeft ? HTTOPLEFT : bRight ? HTTOPRIGHT : HTTOP;
        if (bBottom) return bLeft ? HTBOTTOMLEFT : bRight ? HTBOTTOMRIGHT : HTBOTTOM;
        return bLeft ? HTLEFT : HTRIGHT;
    }
    const LRESULT nHit = CMiniFrameWnd::OnNcHitTest(point);
    if (nHit != HTNOWHERE) return nHit;
    // Where the base handler finds nothing, the top band is caption, so the themed frame can be
    // dragged there.
    return point.y - rcWindow.top < GetThemeCaptionHeight() + 4 ? HTCAPTION : HTNOWHERE;
}

void CKLVDockingPaneMiniWnd::OnNcPaint() {
    CKLVDockingPaneTheme* pTheme = GetPaintManager();
    if (!IsThemedFrame() || !pTheme) {
        Default();
        return;
    }
    CWindowDC dc(this);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The theme draws the whole frame in window coordinates starting at 0,0.
    pTheme->DrawFloatingFrame(&dc, this, CRect(0, 0, rcWindow.Width(), rcWindow.Height()));
}

BOOL CKLVDockingPaneMiniWnd::OnNcActivate(BOOL bActive) {
    // The default handler is skipped so the system does not paint its own caption over the themed
    // one; the active look comes from UpdateActiveState.
    if (IsThemedFrame()) return TRUE;
    return CMiniFrameWnd::OnNcActivate(bActive);
}

void CKLVDockingPaneMiniWnd::OnNcMouseMove(UINT nHitTest, CPoint point) {
    if (IsThemedFrame()) {
        CPoint ptWindow = point;
        CKLVDrawHelpers::ScreenToWindow(this, &ptWindow);
        BOOL bAnyHot = FALSE;
        if (CheckCaptionButtons(ptWindow)) SendMessage(WM_NCPAINT);
        for (const auto& pButton : GetCaptionButtons()) bAnyHot |= pButton->IsHot();
        // While a button is hot, the hover timer checks for the cursor leaving.
        if (bAnyHot) SetTimer(timerHover, kCheckInterval, nullptr);
    }
    // Any non-client mouse move rolls out a rolled-up frame, themed or not.
    Expand();
    CMiniFrameWnd::OnNcMouseMove(nHitTest, point);
}
