// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/manager/CustomizeDrop.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/common/ResourceManager.h"

#include <algorithm>

namespace {

// Loads a toolkit cursor by id, falling back to the given system cursor when the resource manager
// returns none.
HCURSOR LoadDragCursor(UINT nId, LPCTSTR lpszFallback) {
    HCURSOR hCursor = KLVResourceManager()->LoadCursor(nId);
    return hCursor ? hCursor : ::LoadCursorA(nullptr, lpszFallback);
}

// The bars repaint while the drag runs; a window that leaves its region invalid is not asked again
// in this round. FALSE when a quit request came instead (a filtered peek may hand it out too); it
// is posted again for the loop that started the drag.
BOOL DispatchPendingPaints() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        ::DispatchMessageA(&msg);
        // Validating after dispatch stops PeekMessage from handing out the same window's WM_PAINT
        // again, which would keep this loop from ending.
        if (msg.hwnd) ::ValidateRect(msg.hwnd, nullptr);
    }
    return TRUE;
}

// The next message of the thread; FALSE on a quit request, which is posted again.
BOOL GetDragMessage(MSG& msg) {
    if (::GetMessageA(&msg, nullptr, 0, 0)) return TRUE;
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return FALSE;
}

// Takes the point by value and returns the converted copy, so the caller's screen point is left
// unchanged.
CPoint ScreenToClientOf(CWnd* pWnd, CPoint pt) {
    pWnd->ScreenToClient(&pt);
    return pt;
}

}  // namespace

// The three cursors are loaded once here; copy and move fall back to the arrow, and no-drop falls
// back to the system no-drop cursor.
CKLVCustomizeDrop::CKLVCustomizeDrop(CKLVCommandBars* pCommandBars)
    : m_pCommandBars(pCommandBars), m_hcurNoDrop(LoadDragCursor(cursorNoDrop, IDC_NO)),
      m_hcurMove(LoadDragCursor(cursorMove, IDC_ARROW)), m_hcurCopy(LoadDragCursor(cursorCopy, IDC_ARROW)) {}

// There is no duplicate check, so a bar registered twice is listed twice.
void CKLVCustomizeDrop::Register(CKLVCommandBar* pBar) { m_targets.push_back(pBar); }

void CKLVCustomizeDrop::Unregister(CKLVCommandBar* pBar) {
    m_targets.erase(std::remove(m_targets.begin(), m_targets.end(), pBar), m_targets.end());
    // Forgetting the target here keeps the drag loop from calling leave or drop on a bar that has
    // gone.
    if (m_pTarget == pBar) m_pTarget = nullptr;
}

BOOL CKLVCustomizeDrop::IsCustomizeWindowOpen() const {
    // A set pointer is not enough, because its window may already be destroyed while the pointer
    // stays set.
    return m_pCustomizeWnd && m_pCustomizeWnd->GetSafeHwnd() && ::IsWindow(m_pCustomizeWnd->GetSafeHwnd());
}

HCURSOR CKLVCustomizeDrop::GetCursor(UINT nCursor) const {
    switch (nCursor) {
    case cursorCopy: return m_hcurCopy;
    case cursorMove: return m_hcurMove;
    // Any id other than copy or move, including cursorNoDrop, gives the no-drop cursor.
    default: return m_hcurNoDrop;
    }
}

void CKLVCustomizeDrop::UpdateCursor() {
    if (!m_pTarget)
        ::SetCursor(m_hcurNoDrop);
    else
        ::SetCursor(m_bMove && !m_bCopyOnly ? m_hcurMove : m_hcurCopy);
}

DWORD CKLVCustomizeDrop::DoDragDrop(CKLVControl* pControl, BOOL bCopyOnly) {
    // With the customise window open the capture goes to it, else to the bars' site; with neither
    // window or no control the drag never starts and returns DROPEFFECT_NONE.
    CWnd* pCaptureWnd = IsCustomizeWindowOpen() ? m_pCustomizeWnd : m_pCommandBars->GetSite();
    m_hwndCapture = pCaptureWnd ? pCaptureWnd->GetSafeHwnd() : nullptr;
    if (!m_hwndCapture || !pControl) return DROPEFFECT_NONE;
    ::SetCapture(m_hwndCapture);
    m_pControl = pControl;
    // State left from an earlier drag is reset; m_bMove stays FALSE until the first mouse move
    // reads Ctrl.
    m_bMove = FALSE;
    m_pTarget = nullptr;
    m_bCopyOnly = bCopyOnly;
    ::GetCursorPos(&m_ptStart);

    DWORD dwEffect = DROPEFFECT_NONE;
    MSG msg = {};
    for (;;) {
        // Capture is checked both before and after waiting, because painting or the wait can lose
        // it to another window; a lost capture or quit ends the drag with no effect.
        if (::GetCapture() != m_hwndCapture || !DispatchPendingPaints() || !GetDragMessage(msg)) break;
        if (::GetCapture() != m_hwndCapture) break;
        const Step step = OnDragMessage(msg);
        if (step == Step::Cancel) break;
        if (step == Step::Drop) {
            // The coordinates are signed 16-bit client values, so a pointer left of or above the
            // window stays negative instead of wrapping.
            CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(msg.hwnd, &pt);
            DropOnTarget(pt, dwEffect);
            break;
        }
    }
    // However the loop ended, a target still set gets its leave call; after a drop m_pTarget is
    // already null.
    LeaveTarget();
    ::ReleaseCapture();
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    m_pControl = nullptr;
    m_hwndCapture = nullptr;
    return dwEffect;
}

CKLVCustomizeDrop::Step CKLVCustomizeDrop::OnDragMessage(const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
        // Ctrl down switches to copy and Ctrl up back to move; the m_bMove checks keep key
        // auto-repeat from resetting the cursor each time.
        if (msg.wParam == VK_ESCAPE) return Step::Cancel;
        if (msg.wParam == VK_CONTROL && m_bMove) SetMove(FALSE);
        return Step::Continue;
    case WM_KEYUP:
        if (msg.wParam == VK_CONTROL && !m_bMove) SetMove(TRUE);
        return Step::Continue;
    case WM_MOUSEMOVE: {
        CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        ::ClientToScreen(msg.hwnd, &pt);
        OnMouseMove(msg.wParam, pt);
        // A move without the left button means the release never reached this loop as
        // WM_LBUTTONUP, so that move counts as the drop.
        return (msg.wParam & MK_LBUTTON) ? Step::Continue : Step::Drop;
    }
    case WM_LBUTTONUP: return Step::Drop;
    case WM_RBUTTONDOWN: return Step::Cancel;
    // Other messages go on to their windows, so the rest of the interface keeps working during the
    // drag.
    default:
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        return Step::Continue;
    }
}

void CKLVCustomizeDrop::SetMove(BOOL bMove) {
    m_bMove = bMove;
    UpdateCursor();
}

void CKLVCustomizeDrop::OnMouseMove(WPARAM wParam, CPoint ptScreen) {
    // Each move rereads Ctrl from the message flags, which corrects a key change the key messages
    // did not report.
    m_bMove = !(wParam & MK_CONTROL);
    UpdateTarget(ptScreen);
    UpdateCursor();
}

CKLVCommandBar* CKLVCustomizeDrop::FindBarAt(CPoint ptScreen) const {
    // The search runs from the last registered bar back, so where bars overlap, the one registered
    // last wins.
    for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it) {
        CKLVCommandBar* pBar = *it;
        if (!pBar->GetSafeHwnd() || !pBar->IsVisible()) continue;
        CRect rc;
        pBar->GetWindowRect(&rc);
        if (rc.PtInRect(ptScreen)) return pBar;
    }
    return nullptr;
}

void CKLVCustomizeDrop::UpdateTarget(CPoint ptScreen) {
    CKLVCommandBar* pBar = FindBarAt(ptScreen);
    // The pointer is still over the same bar, so only an over call is made.
    if (pBar && pBar == m_pTarget) {
        pBar->OnCustomizeDragOver(m_pControl, ScreenToClientOf(pBar, ptScreen));
        return;
    }
    LeaveTarget();
    // A bar that answers the enter with DROPEFFECT_NONE does not become the target, so the cursor
    // shows no-drop and a release over it drops nothing.
    if (pBar && pBar->OnCustomizeDragEnter(m_pControl, ScreenToClientOf(pBar, ptScreen)) != DROPEFFECT_NONE)
        m_pTarget = pBar;
}

void CKLVCustomizeDrop::LeaveTarget() {
    // The target is cleared before the call, so each target gets its leave once even if the
    // handler calls back into this object.
    CKLVCommandBar* pTarget = m_pTarget;
    m_pTarget = nullptr;
    if (pTarget) pTarget->OnCustomizeDragLeave();
}

void CKLVCustomizeDrop::DropOnTarget(CPoint ptScreen, DWORD& dwEffect) {
    CKLVCommandBar* pTarget = m_pTarget;
    m_pTarget = nullptr;
    // A release with no accepting target leaves dwEffect at DROPEFFECT_NONE.
    if (!pTarget) return;
    dwEffect = m_bMove ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    // The drag's start point is set on the target in its client coordinates before the drop call.
    pTarget->m_ptDragStart = ScreenToClientOf(pTarget, m_ptStart);
    pTarget->OnCustomizeDrop(m_pControl, dwEffect, ScreenToClientOf(pTarget, ptScreen));
}
