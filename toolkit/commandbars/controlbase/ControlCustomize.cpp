// SPDX-License-Identifier: Apache-2.0
// Customisation on a control: the drag over it, and the width drag at its left or right edge
// with an inverted frame on the desktop.
#include "toolkit/commandbars/controlbase/Control.h"

#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/common/ResourceManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A two-pixel inverted frame on the locked desktop; drawing it twice erases it.
class CDesktopFrame {
public:
    // Desktop updates are locked, and the DC is taken with DCX_LOCKWINDOWUPDATE so it can still
    // draw through the lock.
    CDesktopFrame() {
        ::LockWindowUpdate(::GetDesktopWindow());
        m_hDC = ::GetDCEx(::GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    }
    // Inverting the shown rectangle again erases it before the DC is released and the lock lifted.
    ~CDesktopFrame() {
        if (m_bShown) Invert(m_rc);
        if (m_hDC) ::ReleaseDC(::GetDesktopWindow(), m_hDC);
        ::LockWindowUpdate(nullptr);
    }
    CDesktopFrame(const CDesktopFrame&) = delete;
    CDesktopFrame& operator=(const CDesktopFrame&) = delete;

    void Show(const CRect& rc) {
        // The previous frame is erased before the new rectangle is drawn, so only one frame is
        // ever visible.
        if (m_bShown) Invert(m_rc);
        m_rc = rc;
        m_bShown = TRUE;
        Invert(m_rc);
    }

private:
    void Invert(const CRect& rc) {
        if (!m_hDC) return;
        CRect rcInner = rc;
        // Only the band between the rectangle and its 2-pixel inset is inverted.
        rcInner.DeflateRect(2, 2);
        HRGN hOuter = ::CreateRectRgnIndirect(&rc);
        HRGN hInner = ::CreateRectRgnIndirect(&rcInner);
        ::CombineRgn(hOuter, hOuter, hInner, RGN_DIFF);
        ::InvertRgn(m_hDC, hOuter);
        ::DeleteObject(hInner);
        ::DeleteObject(hOuter);
    }

    HDC m_hDC = nullptr;
    CRect m_rc;
    BOOL m_bShown = FALSE;
};

HCURSOR ResizeCursor() {
    HCURSOR hCursor = KLVResourceManager()->LoadCursor(CKLVControl::cursorResize);
    // Falls back to the system west-east sizing cursor when the resource cursor does not load.
    return hCursor ? hCursor : ::LoadCursorA(nullptr, IDC_SIZEWE);
}

}  // namespace

void CKLVControl::OnCustomizeMouseDown(CPoint pt) {
    // The parent is saved before the drag, so the check after the drop can tell whether the
    // control still sits in the same bar.
    CKLVCommandBar* const pParent = m_pParent;
    CKLVControlHost* pBar = ParentHost();
    CKLVCommandBarsLink* pLink = pBar ? pBar->GetCommandBarsLink() : nullptr;
    if (!pLink) return;
    // A second press on the control already being dragged, at a resize edge, resizes it instead of
    // starting a new drag.
    if (pLink->GetDragControl() == this && IsCustomizeResizeAllowed() && OnCustomizeResize(pt)) return;
    pLink->SetDragControl(this);
    pBar->SetDragStart(pt);
    // The drop may rebuild the bar this control sits in: keep the control alive until done.
    InternalAddRef();
    const DWORD dwEffect = pLink->DoCustomizeDragDrop(this, FALSE);
    CKLVControls* pControls = m_pControls;
    // The control leaves its old place only when the effect is none or move, it still has a
    // control list, and it still belongs to the same parent.
    if ((dwEffect == DROPEFFECT_NONE || dwEffect == DROPEFFECT_MOVE) && pControls && m_pParent == pParent) {
        pBar->SetPopuped(-1);
        pBar->SetSelected(-1);
        // The next control inherits this one's group start: it begins a group if either one did,
        // unless this control was first. For example, a control at index 3 that begins a group
        // passes the group start on.
        if (CKLVControl* pNext = pControls->GetAt(m_nIndex + 1))
            pNext->SetBeginGroup(m_nIndex == 0 ? FALSE : (pNext->GetBeginGroup() || m_bBeginGroup));
        pControls->Remove(this);
        pBar->OnRecalcLayout();
    }
    // Balances the reference taken before the drag.
    InternalRelease();
}

void CKLVControl::OnCustomizeDragOver(CKLVControl*, CPoint) {
    if (!m_pParent) return;
    ParentHost()->SetPopuped(-1);
    ParentHost()->SetSelected(-1);
}

BOOL CKLVControl::IsOnCustomizeResizeEdge(CPoint pt) const {
    // Only x is tested: a point within 2 pixels of either side edge counts as a resize edge.
    return std::abs(pt.x - m_rcControl.left) <= 2 || std::abs(pt.x - m_rcControl.right) <= 2;
}

BOOL CKLVControl::ShowCustomizeResizeCursor(CPoint pt) const {
    if (!IsCustomizeResizeAllowed() || !IsOnCustomizeResizeEdge(pt)) return FALSE;
    ::SetCursor(ResizeCursor());
    return TRUE;
}

BOOL CKLVControl::OnCustomizeResize(CPoint pt) {
    // In a control narrower than 5 pixels both edges can match; the left edge then wins.
    const BOOL bLeft = std::abs(pt.x - m_rcControl.left) <= 2;
    if (!m_pParent || !GetParentHwnd() || !IsOnCustomizeResizeEdge(pt)) return FALSE;
    const HWND hWnd = GetParentHwnd();
    ParentHost()->Redraw();
    ::SetCapture(hWnd);
    ::SetCursor(ResizeCursor());

    // The frame is drawn on the desktop, so the rectangle is kept in screen coordinates.
    CRect rcScreen = m_rcControl;
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
    const int nMinWidth = GetMinWidth();
    BOOL bCommit = FALSE;
    {
        // The frame's scope ends before the commit, so it is erased and the desktop unlocked
        // first.
        CDesktopFrame frame;
        frame.Show(rcScreen);
        MSG msg;
        // The loop runs while capture is held. Button up commits, Escape cancels, and other
        // unhandled messages are dispatched.
        while (GetCapturedMessage(hWnd, msg)) {
            if (msg.message == WM_LBUTTONUP) {
                bCommit = TRUE;
                break;
            }
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
            if (msg.message == WM_MOUSEMOVE) {
                // The short casts keep negative client coordinates, which appear when the mouse is
                // left of or above the window.
                CPoint ptMove(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                ::ClientToScreen(msg.hwnd, &ptMove);
                // The moving edge is clamped to the minimum width: with left 100 and minimum 20,
                // dragging the right edge to 110 gives a right edge of 120.
                if (bLeft)
                    rcScreen.left = std::min<LONG>(ptMove.x, rcScreen.right - nMinWidth);
                else
                    rcScreen.right = std::max<LONG>(ptMove.x, rcScreen.left + nMinWidth);
                frame.Show(rcScreen);
                continue;
            }
            ::DispatchMessageA(&msg);
        }
    }
    if (::GetCapture() == hWnd) ::ReleaseCapture();
    // A popup bar's text margin is taken off the measured width, so 150 pixels with a margin of 10
    // sets a width of 140.
    if (bCommit && rcScreen.Width() != m_rcControl.Width()) {
        const BOOL bPopup = ParentHost()->GetType() == CKLVControlHost::barTypePopup;
        SetWidth(rcScreen.Width() - (bPopup ? GetPaintManager()->m_nPopupBarTextMargin : 0));
        DelayLayoutParent();
    }
    ParentHost()->Redraw();
    return TRUE;
}
