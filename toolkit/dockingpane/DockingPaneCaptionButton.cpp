// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingPaneCaptionButton.h"

#include "toolkit/common/DrawHelpers.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"

// A tabbed container answers with its selected pane. A floating frame answers only when FindPane
// finds exactly one pane in it. Any other owner type, or none, gives no pane.
CKLVDockingPane* CKLVDockingPaneCaptionButton::GetOwnerPane() const {
    if (!m_pOwnerNode) return nullptr;
    if (m_pOwnerNode->GetType() == CKLVDockingNode::typeTabbedContainer)
        return static_cast<CKLVDockingPaneTabbedContainer*>(m_pOwnerNode)->GetSelected();
    if (m_pOwnerNode->GetType() == CKLVDockingNode::typeMiniWnd) {
        CKLVDockingNodeList lstPanes;
        m_pOwnerNode->FindPane(CKLVDockingNode::typePane, &lstPanes);
        if (lstPanes.GetCount() == 1) return static_cast<CKLVDockingPane*>(lstPanes.GetHead());
    }
    return nullptr;
}

BOOL CKLVDockingPaneCaptionButton::IsEnabled() const {
    const CKLVDockingPane* pPane = GetOwnerPane();
    return !pPane || (pPane->GetEnabled() & CKLVDockingPane::enabledNoPresetCancel) != 0;
}

void CKLVDockingPaneCaptionButton::Redraw() const {
    HWND hWnd = AfxGetSafeHwnd(m_pOwnerWnd);
    if (!hWnd) return;
    // A floating frame's buttons sit on its non-client caption.
    const BOOL bFrame = m_pOwnerNode && m_pOwnerNode->GetType() == CKLVDockingNode::typeMiniWnd;
    ::RedrawWindow(hWnd, nullptr, nullptr, bFrame ? RDW_FRAME | RDW_INVALIDATE : RDW_INVALIDATE);
}

// Hot requires both the point inside the button and an enabled owner pane. Leave tracking is
// requested only on becoming hot, so the owner gets a WM_MOUSELEAVE to clear the state. Nothing is
// redrawn when the state is unchanged.
BOOL CKLVDockingPaneCaptionButton::CheckForMouseOver(CPoint point) {
    const BOOL bOver = m_rcButton.PtInRect(point) && IsEnabled();
    if (bOver == m_bHot) return FALSE;
    m_bHot = bOver;
    if (bOver && AfxGetSafeHwnd(m_pOwnerWnd)) {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_pOwnerWnd->m_hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
    Redraw();
    return TRUE;
}

BOOL CKLVDockingPaneCaptionButton::Click(CWnd* pWnd, CPoint point, BOOL bClient) {
    HWND hWnd = AfxGetSafeHwnd(pWnd);
    if (!hWnd) return FALSE;
    ::SetCapture(hWnd);
    BOOL bResult = FALSE;
    // Redraws only when the pressed state flips, so moving within or outside the button causes no
    // repaint.
    auto follow = [&](CPoint pt) {
        const BOOL bPressed = m_rcButton.PtInRect(pt);
        if (bPressed == m_bPressed) return;
        m_bPressed = bPressed;
        Redraw();
    };
    follow(point);
    MSG msg;
    while (::GetCapture() == hWnd) {
        const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
        if (bGot <= 0) {
            // The thread's own loop must see the quit request as well.
            if (bGot == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP) {
            bResult = m_bPressed;
            break;
        }
        if (msg.message == WM_RBUTTONUP || msg.message == WM_CANCELMODE ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        // Non-client moves are dropped; the pressed state follows client mouse moves only.
        if (msg.message == WM_NCMOUSEMOVE) continue;
        if (msg.message == WM_MOUSEMOVE) {
            // The message's co-ordinates are relative to msg.hwnd, which may not be hWnd. They go
            // through the screen into hWnd's client or window space, matching m_rcButton.
            CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(msg.hwnd, &pt);
            if (bClient) ::ScreenToClient(hWnd, &pt);
            else CKLVDrawHelpers::ScreenToWindow(CWnd::FromHandle(hWnd), &pt);
            point = pt;
            follow(point);
            continue;
        }
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == hWnd) ::ReleaseCapture();
    // The press always ends cleared. The hot state is then worked out again at the last point, and
    // the explicit Redraw shows the release even when the hot state did not change.
    m_bPressed = FALSE;
    CheckForMouseOver(point);
    Redraw();
    return bResult;
}
