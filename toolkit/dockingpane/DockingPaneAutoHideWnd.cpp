// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingPaneAutoHideWnd.h"

#include "toolkit/common/AuxData.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/dockingpane/DockingDefines.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneAutoHidePanel.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneMiniWnd.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"
#include "toolkit/dockingpane/DockingPaneTheme.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CKLVDockingPaneAutoHideWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CKLVDockingPaneAutoHideWnd, CMiniFrameWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_CLOSE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CKLVDockingPaneAutoHideWnd::s_bAutoClose = TRUE;

// Both sides are copied once, so an open window keeps its geometry even if the panel's side
// changes later.
CKLVDockingPaneAutoHideWnd::CKLVDockingPaneAutoHideWnd(CKLVDockingPaneAutoHidePanel* pPanel,
                                                       CKLVDockingPaneTabbedContainer* pContainer)
    : m_pContainer(pContainer), m_pPanel(pPanel) {
    m_nSide = pPanel->GetSide();
    m_nPlacedSide = pPanel->GetPlacedSide();
    m_bHorizontal = m_nSide == klvDockTop || m_nSide == klvDockBottom;
}

CKLVDockingPaneAutoHideWnd::~CKLVDockingPaneAutoHideWnd() {
    if (m_hWnd) DestroyWindow();
}

// Falls back to the panel once ReleaseContainer has dropped the group, so closing code can still
// reach the manager.
CKLVDockingPaneManager* CKLVDockingPaneAutoHideWnd::GetManager() const {
    if (m_pContainer) return m_pContainer->GetManager();
    return m_pPanel ? m_pPanel->GetManager() : nullptr;
}

CWnd* CKLVDockingPaneAutoHideWnd::GetSite() const {
    CKLVDockingPaneManager* pManager = GetManager();
    return pManager ? pManager->GetSite() : nullptr;
}

CKLVDockingPane* CKLVDockingPaneAutoHideWnd::GetShownPane() const {
    return m_pContainer ? m_pContainer->GetSelected() : nullptr;
}

// Starts from zeroes with the maximum at nMaxTrackSize on both axes, then takes the shown pane's
// limits and adds the group's frame. bBorder adds nBorder to the minimum and maximum along the
// sliding axis only.
void CKLVDockingPaneAutoHideWnd::GetMinMaxInfo(LPMINMAXINFO pMinMaxInfo, BOOL bBorder) const {
    *pMinMaxInfo = MINMAXINFO{};
    pMinMaxInfo->ptMaxTrackSize = CPoint(CKLVDockingNode::nMaxTrackSize, CKLVDockingNode::nMaxTrackSize);
    if (CKLVDockingPane* pPane = GetShownPane()) {
        pPane->GetMinMaxInfo(pMinMaxInfo);
        m_pContainer->AddFrameToMinMaxInfo(pMinMaxInfo);
    }
    if (!bBorder) return;
    LONG& nMin = m_bHorizontal ? pMinMaxInfo->ptMinTrackSize.y : pMinMaxInfo->ptMinTrackSize.x;
    LONG& nMax = m_bHorizontal ? pMinMaxInfo->ptMaxTrackSize.y : pMinMaxInfo->ptMaxTrackSize.x;
    nMin += nBorder;
    nMax += nBorder;
}

// If a prerequisite is missing, the window releases itself, so a caller that gets FALSE must not
// use the object again.
BOOL CKLVDockingPaneAutoHideWnd::Open() {
    CKLVDockingPaneManager* pManager = GetManager();
    CWnd* pSite = GetSite();
    if (!pManager || !AfxGetSafeHwnd(pSite) || !m_pContainer || !m_pContainer->GetLayout()) {
        InternalRelease();
        return FALSE;
    }
    const DWORD dwExStyle = pManager->IsLayoutRTL() ? WS_EX_LAYOUTRTL : 0;
    // A failed creation has run PostNcDestroy, which let the window's reference go.
    if (!CMiniFrameWnd::CreateEx(dwExStyle, nullptr, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                                 pSite, 0))
        return FALSE;
    // Without a tab row here: the panel's tabs stand for the group's panes.
    if (HWND hWndGroup = m_pContainer->GetSafeHwnd()) ::SetParent(hWndGroup, m_hWnd);

    // The extent is the saved docking size plus nBorder, clamped to the track limits. A pane
    // docked 200 wide opens 200 + nBorder wide unless that lies outside the limits.
    MINMAXINFO mmi;
    GetMinMaxInfo(&mmi, TRUE);
    CKLVDockingPane* pPane = GetShownPane();
    const CSize szDocking = pPane ? pPane->m_szDocking : m_pContainer->m_szDocking;
    const int nExtent = m_bHorizontal ? std::clamp(static_cast<int>(szDocking.cy) + nBorder,
                                                   static_cast<int>(mmi.ptMinTrackSize.y), static_cast<int>(mmi.ptMaxTrackSize.y))
                                      : std::clamp(static_cast<int>(szDocking.cx) + nBorder,
                                                   static_cast<int>(mmi.ptMinTrackSize.x), static_cast<int>(mmi.ptMaxTrackSize.x));
    // The full rectangle is the layout's root area cut down to the extent at the placed edge;
    // every animation step is a part of it.
    m_rcFull = m_pContainer->GetLayout()->GetRootArea();
    switch (m_nPlacedSide) {
    case klvDockLeft: m_rcFull.right = m_rcFull.left + nExtent; break;
    case klvDockRight: m_rcFull.left = m_rcFull.right - nExtent; break;
    case klvDockTop: m_rcFull.bottom = m_rcFull.top + nExtent; break;
    default: m_rcFull.top = m_rcFull.bottom - nExtent; break;
    }

    // The splitter cursor is used only when splitters are unlocked and GetSplitterLimits succeeds;
    // otherwise, or if that cursor is missing, the arrow is used.
    CRect rcLimit, rcStrip;
    const BOOL bMovable = !pManager->m_bLockSplitters && GetSplitterLimits(rcLimit, rcStrip);
    CKLVAuxData* pAux = KLVAuxData();
    m_hCursor = bMovable ? (m_bHorizontal ? pAux->hcurVSplitBar : pAux->hcurHSplitBar) : nullptr;
    if (!m_hCursor) m_hCursor = ::LoadCursor(nullptr, IDC_ARROW);

    // With one step or fewer, no slide timer starts and the single ApplyStep shows the window at
    // full size. The check timer and its countdown start in every case.
    m_nCurrentStep = 0;
    m_nStepCount = CKLVDockingPaneMiniWnd::GetAnimationStepCount();
    m_bClosing = FALSE;
    if (m_nStepCount > 1) SetTimer(timerSlideOut, CKLVDockingPaneMiniWnd::GetAnimationTimerInterval(), nullptr);
    ApplyStep();
    if (m_pContainer->GetSafeHwnd()) m_pContainer->ShowWindow(SW_SHOW);
    SetTimer(timerCheck, nCheckInterval, nullptr);
    m_nCountdown = nCountdownTicks;
    return TRUE;
}

// The visible part is extent * (step + 1) / count. With an extent of 300 and 5 steps, step 0 shows
// 60 and step 4 shows 300. The std::max guards a zero count, and the synchronous redraw repaints
// the group at every step.
void CKLVDockingPaneAutoHideWnd::ApplyStep() {
    if (!m_hWnd) return;
    CRect rc = m_rcFull;
    const int nExtent = m_bHorizontal ? m_rcFull.Height() : m_rcFull.Width();
    const int nPart = nExtent * (m_nCurrentStep + 1) / std::max(1, m_nStepCount);
    switch (m_nPlacedSide) {
    case klvDockLeft: rc.right = rc.left + nPart; break;
    case klvDockRight: rc.left = rc.right - nPart; break;
    case klvDockTop: rc.bottom = rc.top + nPart; break;
    default: rc.top = rc.bottom - nPart; break;
    }
    SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The group keeps its full size and hangs off the moving edge. On the left, with client width 60
// of a full 300, it spans -240 to 60 - nBorder, so its visible end slides in with the edge. The
// nBorder strip on the inner side stays clear.
void CKLVDockingPaneAutoHideWnd::RecalcLayout(BOOL) {
    if (!m_hWnd || !m_pContainer || !m_pContainer->GetSafeHwnd()) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cx = rcClient.Width(), cy = rcClient.Height();
    const int nFullWidth = m_rcFull.Width(), nFullHeight = m_rcFull.Height();
    // The group keeps its full size; its far edge follows the window's moving edge.
    CRect rc;
    switch (m_nPlacedSide) {
    case klvDockLeft: rc.SetRect(cx - nFullWidth, 0, cx - nBorder, cy); break;
    case klvDockRight: rc.SetRect(nBorder, 0, nFullWidth, cy); break;
    case klvDockTop: rc.SetRect(0, cy - nFullHeight, cx, cy - nBorder); break;
    default: rc.SetRect(0, nBorder, cx, nFullHeight); break;
    }
    AFX_SIZEPARENTPARAMS params = {};
    params.hDWP = ::BeginDeferWindowPos(8);
    params.rect = rc;
    m_pContainer->OnSizeParent(this, rc, &params);
    if (params.hDWP) ::EndDeferWindowPos(params.hDWP);
}

BOOL CKLVDockingPaneAutoHideWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// Fills the client area, then draws lines along the inner edge; the left and top sides get two
// lines, the others one.
void CKLVDockingPaneAutoHideWnd::OnPaint() {
    CPaintDC dc(this);
    CKLVDockingPaneManager* pManager = GetManager();
    CKLVDockingPaneTheme* pTheme = pManager ? pManager->GetPaintManager() : nullptr;
    CRect rc;
    GetClientRect(&rc);
    if (!pTheme || rc.IsRectEmpty()) return;
    dc.FillSolidRect(rc, pTheme->GetColor(51));
    switch (m_nPlacedSide) {
    case klvDockLeft:
        dc.FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), pTheme->GetColor(18));
        dc.FillSolidRect(rc.right - 2, rc.top, 1, rc.Height(), pTheme->GetColor(16));
        break;
    case klvDockTop:
        dc.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, pTheme->GetColor(18));
        dc.FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, pTheme->GetColor(16));
        break;
    case klvDockRight: dc.FillSolidRect(rc.left + 1, rc.top, 1, rc.Height(), pTheme->GetColor(20)); break;
    default: dc.FillSolidRect(rc.left, rc.top + 1, rc.Width(), 1, pTheme->GetColor(20)); break;
    }
}

// Applies only to this window's own client area, which is in practice the border strip, because
// child windows receive their own cursor messages.
BOOL CKLVDockingPaneAutoHideWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT && pWnd == this && m_hCursor) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return CMiniFrameWnd::OnSetCursor(pWnd, nHitTest, message);
}

// ---------------------------------------------------------------------------------------------

BOOL CKLVDockingPaneAutoHideWnd::IsTrackedByPanel() const {
    // Once the panel has moved on, or the group is gone, timer and mouse work is ignored.
    return m_pContainer && m_pPanel && m_pPanel->GetActiveWindow() == this;
}

BOOL CKLVDockingPaneAutoHideWnd::IsContainerFocused() const {
    HWND hWndGroup = m_pContainer ? m_pContainer->GetSafeHwnd() : nullptr;
    HWND hWndFocus = ::GetFocus();
    return hWndGroup && hWndFocus && (hWndFocus == hWndGroup || ::IsChild(hWndGroup, hWndFocus));
}

// timerClose is handled before the tracking check, because a delayed close has already released
// the group and the panel no longer tracks this window.
void CKLVDockingPaneAutoHideWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == timerClose) {
        KillTimer(timerClose);
        Close();
        return;
    }
    if (!IsTrackedByPanel()) return;
    switch (nIDEvent) {
    case timerCheck: OnCheckTick(); break;
    case timerSlideOut: OnSlideOutTick(); break;
    case timerSlideBack: OnSlideBackTick(); break;
    default: CMiniFrameWnd::OnTimer(nIDEvent);
    }
}

// On the last step, the step is clamped, the timer stops and the owner hears RollingOut; earlier
// ticks grow the window by one step.
void CKLVDockingPaneAutoHideWnd::OnSlideOutTick() {
    if (m_bClosing) return;
    if (++m_nCurrentStep >= m_nStepCount) {
        m_nCurrentStep = m_nStepCount - 1;
        KillTimer(timerSlideOut);
        if (CKLVDockingPaneManager* pManager = GetManager()) pManager->NotifyAction(klvActionRollingOut, GetShownPane());
        return;
    }
    ApplyStep();
}

// Each tick shrinks the window by one step; once the step drops below 0, the slide-back ends.
void CKLVDockingPaneAutoHideWnd::OnSlideBackTick() {
    if (!m_bClosing) return;
    if (--m_nCurrentStep >= 0) {
        ApplyStep();
        return;
    }
    m_bClosing = FALSE;
    KillTimer(timerSlideBack);
    // The owner told about it may let everything go; the window closes all the same.
    CKLVHeldReference self(this);
    if (CKLVDockingPaneManager* pManager = GetManager()) pManager->NotifyAction(klvActionSlidingIn, GetShownPane());
    Close();
}

// Nothing happens while resizing. Focus inside the group, or the cursor over this window or the
// panel strip, restarts the countdown and reverses a slide-back. Otherwise a countdown of N starts
// the slide-back on the N-th quiet tick.
void CKLVDockingPaneAutoHideWnd::OnCheckTick() {
    if (m_bResizing) return;
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    CRect rcWindow, rcPanel;
    GetWindowRect(&rcWindow);
    if (m_pPanel->GetSafeHwnd()) m_pPanel->GetWindowRect(&rcPanel);
    if (IsContainerFocused() || rcWindow.PtInRect(ptCursor) || rcPanel.PtInRect(ptCursor)) {
        m_nCountdown = nCountdownTicks;
        if (m_bClosing) ReverseSlidingBack();
        return;
    }
    if (m_bClosing || --m_nCountdown > 0) return;
    m_nCountdown = nCountdownTicks;
    if (s_bAutoClose) StartSlidingBack();
}

// The owner can veto the slide-back. Because its reply may have closed or replaced this window,
// the window and tracking are checked again afterwards. The slide-out timer stops so the two
// timers do not fight.
void CKLVDockingPaneAutoHideWnd::StartSlidingBack() {
    CKLVHeldReference self(this);
    CKLVDockingPaneManager* pManager = GetManager();
    if (pManager && pManager->NotifyAction(klvActionSlidingOut, GetShownPane())) return;
    if (!m_hWnd || !IsTrackedByPanel()) return;
    m_bClosing = TRUE;
    KillTimer(timerSlideOut);
    SetTimer(timerSlideBack, CKLVDockingPaneMiniWnd::GetAnimationTimerInterval(), nullptr);
}

// Continues outward from the current step rather than restarting.
void CKLVDockingPaneAutoHideWnd::ReverseSlidingBack() {
    m_bClosing = FALSE;
    KillTimer(timerSlideBack);
    SetTimer(timerSlideOut, CKLVDockingPaneMiniWnd::GetAnimationTimerInterval(), nullptr);
}

// During a slide-back, a mouse move rechecks at once, so a returning cursor reverses the slide
// without waiting for the next tick.
void CKLVDockingPaneAutoHideWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bClosing && IsTrackedByPanel()) {
        OnCheckTick();
        return;
    }
    CMiniFrameWnd::OnMouseMove(nFlags, point);
}

// ---------------------------------------------------------------------------------------------

void CKLVDockingPaneAutoHideWnd::ReleaseContainer() {
    // The pointer is cleared first, so re-entrant calls find nothing to release. The group is
    // hidden before it is re-parented, and it gets the site back as its docking site.
    CKLVDockingPaneTabbedContainer* pContainer = m_pContainer;
    m_pContainer = nullptr;
    if (!pContainer) return;
    CWnd* pSite = GetSite();
    HWND hWndGroup = pContainer->GetSafeHwnd();
    if (hWndGroup && m_hWnd && ::GetParent(hWndGroup) == m_hWnd) {
        ::ShowWindow(hWndGroup, SW_HIDE);
        // Back under the panel while the group stays hidden there, else under the site.
        HWND hWndPanel = pContainer->GetContainer() == m_pPanel && m_pPanel ? m_pPanel->GetSafeHwnd() : nullptr;
        HWND hWndBack = hWndPanel ? hWndPanel : AfxGetSafeHwnd(pSite);
        if (hWndBack) ::SetParent(hWndGroup, hWndBack);
    }
    if (pSite) pContainer->SetDockingSite(pSite);
}

// After this call, the window never calls back into the panel.
void CKLVDockingPaneAutoHideWnd::Detach() {
    ReleaseContainer();
    m_pPanel = nullptr;
}

// Hides at once, hands the group back and stops every timer. Destruction waits for the posted
// WM_CLOSE, so Close can be called from inside this window's own timer handlers.
void CKLVDockingPaneAutoHideWnd::Close() {
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    ReleaseContainer();
    if (m_pPanel) m_pPanel->OnWindowGone(this);
    KillTimer(timerCheck);
    KillTimer(timerSlideOut);
    KillTimer(timerSlideBack);
    PostMessage(WM_CLOSE);
}

void CKLVDockingPaneAutoHideWnd::OnClose() { DestroyWindow(); }

// Releases the group and unlinks from the panel before dropping the window's reference; the object
// may be gone after InternalRelease.
void CKLVDockingPaneAutoHideWnd::PostNcDestroy() {
    ReleaseContainer();
    if (m_pPanel) m_pPanel->OnWindowGone(this);
    m_pPanel = nullptr;
    InternalRelease();
}
