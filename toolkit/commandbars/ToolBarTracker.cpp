// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/ToolBarTracker.h"

#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/DialogBar.h"
#include "toolkit/commandbars/ToolBar.h"
#include "toolkit/common/MultiMonitor.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Drives the mouse interaction of one tool bar. StartMove and StartResize record the starting
// rectangle and point, set m_nMode and run TrackLoop, which holds the mouse capture and sends each
// new screen point to OnMoveStep or OnResizeStep. A move step docks the bar into a dock bar under
// the point when the bar's flags allow that position; otherwise it floats the bar and keeps it
// inside the monitor's work area. m_rcDrag follows the docked drag and m_rcTrack the floating
// window. The last docked rectangle, dock position and floating corner are what ToggleDocking
// returns the bar to, and every finished drag or toggle marks the command bars' options dirty.
const DWORD kFloatingLayout = CKLVControls::modeMRULength | CKLVControls::modeHorz | CKLVControls::modeCommit;
// Resizing by the left or right border, where the length passed to CalcDynamicLayout is the new
// width.
const DWORD kWidthLayout = CKLVControls::modeHorz | CKLVControls::modeCommit;
// Resizing by the top or bottom border, where the length passed is the new height.
const DWORD kHeightLayout = CKLVControls::modeLengthIsHeight | CKLVControls::modeHorz | CKLVControls::modeCommit;

CRect WindowRect(CWnd* pWnd) {
    CRect rc;
    pWnd->GetWindowRect(&rc);
    return rc;
}

// A bar without an owner link leaves nothing marked.
void MarkStateChanged(CKLVToolBar* pBar) {
    if (CKLVCommandBarsLink* pCommandBars = pBar->GetOwnerLink()) pCommandBars->GetOptions()->bDirty = TRUE;
}

}  // namespace

CRect CKLVToolBarTracker::KeepInsideWorkArea(CRect rc, int nMargin) {
    return KLVMultiMonitor()->KeepInWorkArea(rc, nMargin);
}

void CKLVToolBarTracker::StartMove(CPoint pt) {
    const BOOL bStartedDocked = m_pBar->IsDocked();
    // Saved before the loop so that, when a bar that began docked ends floating, the dock it
    // started in is the one ToggleDocking returns to.
    const CRect rcDocked = m_rcLastDocked;
    const int nDockPosition = m_nLastDockPosition;
    CRect rc = WindowRect(m_pBar);
    // The rectangle moved just enough to hold the point.
    rc.OffsetRect(pt.x < rc.left ? pt.x - rc.left : pt.x >= rc.right ? pt.x - rc.right + 1 : 0,
                  pt.y < rc.top ? pt.y - rc.top : pt.y >= rc.bottom ? pt.y - rc.bottom + 1 : 0);
    // Example: a window from x 100 to 200 with the point at x 250 is offset by 51, giving 151 to
    // 251, so the point sits on its last column. Both rectangles start there so that each mouse
    // delta moves them alike.
    m_rcDrag = m_rcTrack = rc;
    m_ptLast = pt;
    m_nMode = modeMove;
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
    TrackLoop();
    m_nMode = modeNone;
    // The bar's window may be gone once the loop returns, and only a bar that ends floating
    // records its corner.
    if (!m_pBar->GetSafeHwnd() || !m_pBar->IsFloating()) return;
    m_ptLastFloating = WindowRect(m_pBar).TopLeft();
    // Docking again from this float goes back where the drag began.
    if (bStartedDocked) {
        m_rcLastDocked = rcDocked;
        m_nLastDockPosition = nDockPosition;
    }
}

void CKLVToolBarTracker::StartResize(int nHitTest, CPoint pt) {
    m_rcTrack = WindowRect(m_pBar);
    m_ptLast = pt;
    // The hit-test code becomes the mode, so any value other than modeMove routes mouse moves to
    // OnResizeStep.
    m_nMode = nHitTest;
    TrackLoop();
    m_nMode = modeNone;
    // After the drag, the final width is stored as the bar's MRU width.
    if (!m_pBar->GetSafeHwnd()) return;
    const CRect rc = WindowRect(m_pBar);
    m_pBar->SetMRUWidth(rc.Width());
    if (m_pBar->IsFloating()) m_ptLastFloating = rc.TopLeft();
}

void CKLVToolBarTracker::TrackLoop() {
    const HWND hWnd = m_pBar->GetSafeHwnd();
    if (!hWnd || (::GetCapture() && ::GetCapture() != hWnd)) return;
    ::SetCapture(hWnd);
    // Each pass first dispatches pending paints so the frame repaints during the drag, then waits
    // for one message. The loop also ends as soon as another window takes the capture.
    while (::GetCapture() == hWnd) {
        MSG msg;
        // Taking the paint messages also takes a quit, whatever the filter: it ends the drag
        // like one taken below.
        BOOL bQuit = FALSE;
        while (!bQuit && ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            bQuit = msg.message == WM_QUIT;
            if (!bQuit) ::DispatchMessageA(&msg);
        }
        if (bQuit || !::GetMessageA(&msg, nullptr, 0, 0)) {
            // The outer loop must still see the quit.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Escape ends the drag like a release; it does not undo the steps already taken.
        if (msg.message == WM_LBUTTONUP) break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        if (msg.message == WM_MOUSEMOVE) {
            // Mouse coordinates are client coordinates of the message's window, converted to the
            // screen space the tracked rectangles use.
            CPoint pt(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            ::ClientToScreen(msg.hwnd, &pt);
            // A message at the same point as the last step changes nothing.
            if (pt != m_ptLast) {
                if (m_nMode == modeMove)
                    OnMoveStep(pt);
                else
                    OnResizeStep(pt);
            }
        } else {
            ::DispatchMessageA(&msg);
        }
        // The frame is laid out again after every message, not only after mouse steps.
        if (CKLVCommandBarsLink* pCommandBars = m_pBar->GetOwnerLink()) pCommandBars->UpdateFrameLayout();
    }
    if (::GetCapture() == hWnd) ::ReleaseCapture();
    // Runs however the loop ended, even when nothing moved.
    MarkStateChanged(m_pBar);
}

// Both rectangles move by the mouse delta first. A dock bar under the point takes the bar only
// when m_nFlags has the bit of that dock position; for example, position 2 needs bit value 4.
void CKLVToolBarTracker::OnMoveStep(CPoint pt) {
    const CSize delta = pt - m_ptLast;
    m_ptLast = pt;
    m_rcDrag.OffsetRect(delta);
    m_rcTrack.OffsetRect(delta);
    CKLVCommandBarsLink* pCommandBars = m_pBar->GetOwnerLink();
    if (!pCommandBars) return;
    if (CKLVDockBar* pDock = pCommandBars->CanDock(pt, m_pBar->m_pDockBar)) {
        if (m_pBar->m_nFlags & (1u << pCommandBars->GetDockBarPosition(pDock))) {
            const BOOL bSameDock = pDock == m_pBar->m_pDockBar;
            pCommandBars->DockCommandBar(m_pBar, &m_rcDrag, pDock);
            // Entering a different dock bar recalculates the frame and restarts m_rcDrag from
            // where the bar landed, so later deltas apply from there; inside the same dock the
            // drag rectangle alone places it.
            if (!bSameDock) {
                pCommandBars->RecalcFrameLayout();
                m_rcDrag = WindowRect(m_pBar);
            }
            return;
        }
    }
    // Without the float flag, a bar away from any dock stays put while the rectangles keep
    // following the mouse.
    if (!(m_pBar->m_nFlags & CKLVToolBar::flagFloat)) return;
    // The first step away from a dock floats the bar, centred on the point.
    if (!m_pBar->IsFloating()) FloatAt(pt, TRUE);
    m_rcTrack = KeepInsideWorkArea(m_rcTrack, CKLVToolBar::floatingMargin);
    m_pBar->SetWindowPos(nullptr, m_rcTrack.left, m_rcTrack.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Nothing happens without an owner link or when the command bars refuse to float the bar. The
// floating size is placed at m_rcTrack's corner. With bCentre, a point outside it becomes the
// centre: a 200x30 bar at (0,0) with the point at (300,100) is offset by (200,85), giving
// (200,85)-(400,115).
void CKLVToolBarTracker::FloatAt(CPoint pt, BOOL bCentre) {
    CKLVCommandBarsLink* pCommandBars = m_pBar->GetOwnerLink();
    if (!pCommandBars || !pCommandBars->FloatCommandBar(m_pBar)) return;
    const CSize sz = m_pBar->CalcDynamicLayout(-1, kFloatingLayout);
    CRect rc(m_rcTrack.TopLeft(), sz);
    if (bCentre && !rc.PtInRect(pt)) rc.OffsetRect(pt - rc.CenterPoint());
    m_rcTrack = rc;
    m_pBar->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKLVToolBarTracker::OnResizeStep(CPoint pt) {
    // Dialog bars take any size through ResizeFreely.
    if (m_pBar->IsDialogBar()) {
        ResizeFreely(pt);
        return;
    }
    // Other bars measure the length from the fixed edge to the point, clamped at zero. Example:
    // dragging HTLEFT of a rectangle whose right edge is 500 to x 350 asks for a width of 150.
    m_ptLast = pt;
    CRect rc = m_rcTrack;
    const BOOL bWidth = m_nMode == HTLEFT || m_nMode == HTRIGHT;
    int nLength;
    if (bWidth)
        nLength = m_nMode == HTLEFT ? rc.right - pt.x : pt.x - rc.left;
    else
        nLength = m_nMode == HTTOP ? rc.bottom - pt.y : pt.y - rc.top;
    const CSize sz = m_pBar->CalcDynamicLayout(std::max(nLength, 0), bWidth ? kWidthLayout : kHeightLayout);
    // When the bar's chosen size equals the current one, nothing is moved or redrawn.
    if (sz == rc.Size()) return;
    // The edge opposite the dragged one stays fixed: a left drag keeps the right edge, a top drag
    // keeps the bottom, and the others keep the top-left corner.
    if (m_nMode == HTLEFT)
        rc = CRect(rc.right - sz.cx, rc.top, rc.right, rc.top + sz.cy);
    else if (m_nMode == HTTOP)
        rc = CRect(rc.left, rc.bottom - sz.cy, rc.left + sz.cx, rc.bottom);
    else
        rc = CRect(rc.TopLeft(), sz);
    m_rcTrack = KeepInsideWorkArea(rc, CKLVToolBar::floatingMargin);
    m_pBar->SetWindowPos(nullptr, m_rcTrack.left, m_rcTrack.top, m_rcTrack.Width(), m_rcTrack.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    m_pBar->Redraw();
}

void CKLVToolBarTracker::ResizeFreely(CPoint pt) {
    // Each edge named by the hit-test code moves by the mouse delta. HTTOPLEFT moves the left and
    // top edges; HTBOTTOM moves only the bottom.
    const CSize delta = pt - m_ptLast;
    m_ptLast = pt;
    CRect rc = m_rcTrack;
    switch (m_nMode) {
    case HTLEFT: case HTTOPLEFT: case HTBOTTOMLEFT: rc.left += delta.cx; break;
    case HTRIGHT: case HTTOPRIGHT: case HTBOTTOMRIGHT: rc.right += delta.cx; break;
    default: break;
    }
    switch (m_nMode) {
    case HTTOP: case HTTOPLEFT: case HTTOPRIGHT: rc.top += delta.cy; break;
    case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT: rc.bottom += delta.cy; break;
    default: break;
    }
    if (rc.Size() == m_rcTrack.Size()) return;
    // The rectangle follows the mouse even where the bar refuses the size, so that coming back
    // resumes where the mouse is.
    m_rcTrack = rc;
    CRect rcCommon;
    // The bar is told of the size only while the rectangle overlaps the work rectangle the
    // multi-monitor helper gives for it.
    if (!rcCommon.IntersectRect(rc, KLVMultiMonitor()->GetWorkRect(&rc))) return;
    // Only a CKLVDialogBar receives the new edges, with the hit-test code naming the moved border.
    if (auto* pDialogBar = DYNAMIC_DOWNCAST(CKLVDialogBar, m_pBar))
        pDialogBar->OnResize(rc.left, rc.top, rc.right, rc.bottom, m_nMode);
}

void CKLVToolBarTracker::ToggleDocking() {
    CKLVCommandBarsLink* pCommandBars = m_pBar->GetOwnerLink();
    if (!pCommandBars) return;
    if (m_pBar->IsDocked()) {
        // A docked bar floats only with the float flag and the double-click-float option.
        if (!(m_pBar->m_nFlags & CKLVToolBar::flagFloat) || !pCommandBars->GetOptions()->bDblClickFloat) return;
        // The first float opens where the bar was docked.
        const CPoint pt = m_ptLastFloating != CPoint(0, 0) ? m_ptLastFloating : WindowRect(m_pBar).TopLeft();
        // An empty rectangle at the corner lets FloatAt put the floating size there without
        // centring.
        m_rcTrack = CRect(pt, CSize(0, 0));
        FloatAt(pt, FALSE);
        m_ptLastFloating = pt;
    } else if (m_pBar->IsFloating() && (m_pBar->m_nFlags & CKLVToolBar::flagDockMask)) {
        // Redocking needs the dock bar of the last dock position; without one, nothing changes and
        // the state is not marked.
        CKLVDockBar* pDock = pCommandBars->GetDockBar(m_nLastDockPosition);
        if (!pDock) return;
        // Recorded before docking so the next toggle floats the bar here again.
        m_ptLastFloating = WindowRect(m_pBar).TopLeft();
        const CRect rc = pCommandBars->DockBarToScreen(pDock, m_rcLastDocked);
        // An empty last-docked rectangle docks with no rectangle, which leaves placement to the
        // command bars.
        pCommandBars->DockCommandBar(m_pBar, m_rcLastDocked.IsRectEmpty() ? nullptr : &rc, pDock);
        pCommandBars->RecalcFrameLayout();
    } else {
        return;
    }
    MarkStateChanged(m_pBar);
}
