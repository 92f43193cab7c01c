// SPDX-License-Identifier: Apache-2.0
// Resizing the sliding window by its inner border: through the splitter tracker, or live with the
// window following the mouse.
#include "toolkit/common/FlagScope.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/SplitterTracker.h"
#include "toolkit/dockingpane/DockingDefines.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneAutoHideWnd.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"

#include <algorithm>

// Maps both corners from the site's client co-ordinates to the screen; a mirrored site can swap
// left and right in the mapping, so NormalizeRect puts them back in order. Without a site window
// the rectangle only gets normalized.
CRect CKLVDockingPaneAutoHideWnd::ToScreen(CRect rc) const {
    CWnd* pSite = GetSite();
    if (AfxGetSafeHwnd(pSite)) ::MapWindowPoints(pSite->m_hWnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    rc.NormalizeRect();
    return rc;
}

// The limit starts as the layout's root area and loses the gap (the manager's splitter gap plus
// nBorder) at both ends. At the panel's end it loses at least the minimum track size, and the far
// end is capped at the maximum track size. For example, on the left with area 0..800, gap 8,
// minimum 50 and maximum 400, the limit runs from 50 to min(792, 400) = 400.
BOOL CKLVDockingPaneAutoHideWnd::GetSplitterLimits(CRect& rcLimit, CRect& rcStrip) const {
    CKLVDockingPaneManager* pManager = GetManager();
    if (!pManager || !m_pContainer || !m_pContainer->GetLayout()) return FALSE;
    const CRect rcArea = m_pContainer->GetLayout()->GetRootArea();
    const int nGap = pManager->m_nSplitterGap + nBorder;
    MINMAXINFO mmi;
    GetMinMaxInfo(&mmi, m_nPlacedSide == klvDockRight || m_nPlacedSide == klvDockBottom);
    // The live window rectangle is used when there is a window, brought into site client
    // co-ordinates; before that, the stored full rectangle stands in.
    CRect rcWindow = m_rcFull;
    if (m_hWnd) {
        GetWindowRect(&rcWindow);
        if (CWnd* pSite = GetSite()) ::MapWindowPoints(nullptr, pSite->m_hWnd, reinterpret_cast<LPPOINT>(&rcWindow), 2);
        rcWindow.NormalizeRect();
    }
    rcLimit = rcArea;
    rcStrip = rcWindow;
    switch (m_nPlacedSide) {
    case klvDockLeft:
        rcLimit.left += std::max(static_cast<int>(mmi.ptMinTrackSize.x), nGap);
        rcLimit.right -= nGap;
        rcLimit.right = std::min(rcLimit.right, rcArea.left + mmi.ptMaxTrackSize.x);
        // The strip is the nBorder-wide band on the window's inner edge, the one facing the docked
        // area.
        rcStrip.left = rcStrip.right - nBorder;
        break;
    case klvDockRight:
        rcLimit.left += nGap;
        rcLimit.right -= std::max(static_cast<int>(mmi.ptMinTrackSize.x), nGap);
        rcLimit.left = std::max(rcLimit.left, rcArea.right - mmi.ptMaxTrackSize.x);
        rcStrip.right = rcStrip.left + nBorder;
        break;
    case klvDockTop:
        rcLimit.top += std::max(static_cast<int>(mmi.ptMinTrackSize.y), nGap);
        rcLimit.bottom -= nGap;
        rcLimit.bottom = std::min(rcLimit.bottom, rcArea.top + mmi.ptMaxTrackSize.y);
        rcStrip.top = rcStrip.bottom - nBorder;
        break;
    // Bottom and any other side value take this branch.
    default:
        rcLimit.top += nGap;
        rcLimit.bottom -= std::max(static_cast<int>(mmi.ptMinTrackSize.y), nGap);
        rcLimit.top = std::max(rcLimit.top, rcArea.bottom - mmi.ptMaxTrackSize.y);
        rcStrip.bottom = rcStrip.top + nBorder;
        break;
    }
    // The strip moves along one axis only: the other is not a limit.
    const BOOL bRoom = m_bHorizontal ? rcLimit.bottom > rcLimit.top : rcLimit.right > rcLimit.left;
    return bRoom;
}

// Stretches the strip out to the root area's edge on the panel's side, so the window spans from
// that edge to the strip. For example, on the left with the area starting at 0 and the strip at
// 296..300, the window becomes 0..300 and the pane's width 300.
void CKLVDockingPaneAutoHideWnd::ResizeTo(const CRect& rcStrip) {
    if (!m_pContainer || !m_pContainer->GetLayout()) return;
    const CRect rcArea = m_pContainer->GetLayout()->GetRootArea();
    CRect rc = rcStrip;
    switch (m_nPlacedSide) {
    case klvDockLeft: rc.left = rcArea.left; break;
    case klvDockRight: rc.right = rcArea.right; break;
    case klvDockTop: rc.top = rcArea.top; break;
    default: rc.bottom = rcArea.bottom; break;
    }
    // The pane's docked size on the sliding axis is taken over, so the new extent holds the next
    // time the group slides out.
    if (CKLVDockingPane* pPane = GetShownPane()) (m_bHorizontal ? pPane->m_szDocking.cy : pPane->m_szDocking.cx) =
                                                     m_bHorizontal ? rc.Height() : rc.Width();
    m_rcFull = rc;
    // The last step is the fully open one: after a resize the window stands fully out.
    m_nCurrentStep = m_nStepCount - 1;
    // Without a window only the stored size and step change.
    if (!m_hWnd) return;
    MoveWindow(&rc, TRUE);
    Invalidate(FALSE);
}

// A press in the client area starts the border drag unless the manager locks splitters or there is
// no room to move. The manager's tracker flag picks between an outline tracker and a live resize.
void CKLVDockingPaneAutoHideWnd::OnLButtonDown(UINT, CPoint) {
    CKLVDockingPaneManager* pManager = GetManager();
    if (!pManager || pManager->m_bLockSplitters || !m_pContainer) return;
    CRect rcLimit, rcStrip;
    if (!GetSplitterLimits(rcLimit, rcStrip)) return;
    // Whatever the loops dispatch may close the window meanwhile.
    CKLVHeldReference self(this);
    CKLVFlagScope resizing(m_bResizing);
    if (pManager->m_bSplitterTracker) TrackBorder(rcLimit, rcStrip);
    else ResizeLive(rcLimit, rcStrip);
}

// The tracker gets the limits, the strip and the start point in screen co-ordinates. Only a
// successful track resizes.
void CKLVDockingPaneAutoHideWnd::TrackBorder(CRect rcLimit, CRect rcStrip) {
    const CRect rcLimitScreen = ToScreen(rcLimit);
    CRect rcTracker = ToScreen(rcStrip);
    CPoint ptStart;
    ::GetCursorPos(&ptStart);
    CKLVSplitterTracker tracker;
    if (!tracker.Track(this, rcLimitScreen.left, rcLimitScreen.top, rcLimitScreen.right, rcLimitScreen.bottom,
                       &rcTracker, ptStart, !m_bHorizontal))
        return;
    // The window can be destroyed during the tracker's loop; the held reference keeps the object
    // alive but not its window.
    if (!m_hWnd) return;
    // The tracker's rectangle comes back in screen co-ordinates and is mapped to the site's client
    // area before resizing.
    if (CWnd* pSite = GetSite()) ::MapWindowPoints(nullptr, pSite->m_hWnd, reinterpret_cast<LPPOINT>(&rcTracker), 2);
    rcTracker.NormalizeRect();
    ResizeTo(rcTracker);
}

// Runs its own modal loop with the mouse captured. Each mouse move places the strip at the cursor,
// within the limits, and resizes at once. Button-up or Escape ends the loop and is swallowed. A
// lost capture, a destroyed or replaced window, or a quit request also ends it.
void CKLVDockingPaneAutoHideWnd::ResizeLive(const CRect& rcLimit, CRect rcStrip) {
    CWnd* pSite = GetSite();
    if (!AfxGetSafeHwnd(pSite)) return;
    // The handle is kept so the loop notices when the window is destroyed or recreated under it.
    HWND hWnd = m_hWnd;
    ::SetCapture(hWnd);
    MSG msg;
    while (m_hWnd == hWnd && ::GetCapture() == hWnd) {
        const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
        if (bGot <= 0) {
            // The thread's own loop must still see the quit request.
            if (bGot == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) break;
        // Other messages are dispatched so painting and timers keep running during the drag.
        if (msg.message != WM_MOUSEMOVE) {
            ::DispatchMessageA(&msg);
            continue;
        }
        CPoint pt;
        ::GetCursorPos(&pt);
        pSite->ScreenToClient(&pt);
        if (m_bHorizontal) {
            // std::clamp needs its low bound not above its high bound; the max keeps that true.
            // With top 100 and bottom 90 the range becomes 100..100 and y is pinned to 100.
            const int y = std::clamp(static_cast<int>(pt.y), static_cast<int>(rcLimit.top),
                                     std::max(static_cast<int>(rcLimit.top), static_cast<int>(rcLimit.bottom)));
            // The strip keeps its height and only moves its top to the clamped cursor.
            rcStrip.OffsetRect(0, y - rcStrip.top);
        } else {
            const int x = std::clamp(static_cast<int>(pt.x), static_cast<int>(rcLimit.left),
                                     std::max(static_cast<int>(rcLimit.left), static_cast<int>(rcLimit.right)));
            rcStrip.OffsetRect(x - rcStrip.left, 0);
        }
        ResizeTo(rcStrip);
    }
    // Capture is released only if this window still holds it, so another window's capture is left
    // alone.
    if (m_hWnd == hWnd && ::GetCapture() == hWnd) ::ReleaseCapture();
}
