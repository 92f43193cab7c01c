// SPDX-License-Identifier: Apache-2.0
// Tearing a popup off into a floating tool bar: the bar is found or made, filled with copies of
// the popup's commands, and follows the cursor until the button is released.
#include "toolkit/commandbars/popups/PopupBar.h"

#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/controlbase/ControlPopup.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/MouseHook.h"

namespace {

// The bar is centred on the cursor horizontally, with its top edge this many pixels above the
// cursor. For a cursor at (500, 300) and a bar 200 wide, the bar goes to (400, 290).
constexpr int kCursorGap = 10;
// Layout mode passed once to CalcDynamicLayout to size the torn-off bar before it is placed.
constexpr DWORD kTearOffLayout = CKLVControls::modeHorz | CKLVControls::modeMRULength | CKLVControls::modeCommit;

// What the drag loop ended with.
enum class DragEnd { dropped, cancelled, quit };

// Holds the references and the mouse-hook lock for the drag.
class CTearOffScope {
public:
    // The destructor undoes both the lock count and the tracking flag, so every early return in
    // TearOff leaves them as they were. The popup and its parent are held for as long as the scope
    // lives, across the nested message loop.
    CTearOffScope(CKLVPopupBar* pPopup, CCmdTarget* pParent) : m_holdPopup(pPopup), m_holdParent(pParent), m_pPopup(pPopup) {
        ++KLVMouseHook()->m_nLock;
        m_pPopup->m_bTearOffTracking = TRUE;
    }
    ~CTearOffScope() {
        m_pPopup->m_bTearOffTracking = FALSE;
        --KLVMouseHook()->m_nLock;
    }
    CTearOffScope(const CTearOffScope&) = delete;
    CTearOffScope& operator=(const CTearOffScope&) = delete;

private:
    CKLVHeldReference m_holdPopup, m_holdParent;
    CKLVPopupBar* m_pPopup;
};

void MoveUnderCursor(CKLVCommandBar* pBar, CPoint ptCursor) {
    CRect rc;
    pBar->GetWindowRect(&rc);
    pBar->SetWindowPos(nullptr, ptCursor.x - rc.Width() / 2, ptCursor.y - kCursorGap, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs a modal loop with mouse capture on hCapture. Only a left-button release counts as a drop. A
// right click, Escape or losing the capture ends the loop as cancelled.
DragEnd RunDrag(HWND hCapture, CKLVCommandBar* pBar) {
    ::SetCapture(hCapture);
    MSG msg;
    DragEnd end = DragEnd::cancelled;
    for (;;) {
        if (::GetCapture() != hCapture) break;
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            // The quit request belongs to the loop that called us.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            end = DragEnd::quit;
            break;
        }
        if (msg.message == WM_LBUTTONUP) {
            end = DragEnd::dropped;
            break;
        }
        if (msg.message == WM_RBUTTONDOWN || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) break;
        // Mouse moves are not dispatched. The bar follows the live cursor position, not the
        // message's coordinates, which are relative to the capture window's client area.
        if (msg.message == WM_MOUSEMOVE) {
            POINT pt;
            ::GetCursorPos(&pt);
            MoveUnderCursor(pBar, pt);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // Capture is released only if this loop still holds it, so capture taken by another window is
    // left alone.
    if (::GetCapture() == hCapture) ::ReleaseCapture();
    return end;
}

}  // namespace

void CKLVPopupBar::TearOff() {
    CKLVCommandBarsLink* pCommandBars = GetOwnerLink();
    // Without a command bars link or a window there is nothing to tear into, and no lock is taken.
    if (!pCommandBars || !GetSafeHwnd()) return;
    CTearOffScope scope(this, m_pControlPopup);
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
    Redraw();

    CKLVCommandBar* pBar = pCommandBars->FindCommandBar(m_nTearOffID);
    // A bar already found under m_nTearOffID is reused only when it is a tool bar. Otherwise a new
    // custom tool bar is made with that ID.
    if (pBar && !pBar->IsToolBar()) pBar = nullptr;
    if (pBar) {
        // A reused bar keeps its own controls; it is only floated and shown again.
        pCommandBars->FloatCommandBar(pBar);
        pBar->SetVisible(TRUE);
    } else {
        pBar = pCommandBars->AddCustomToolBar(m_strTearOffCaption, m_nTearOffID, TRUE);
        if (!pBar) return;
        pBar->SetMRUWidth(m_nTearOffWidth);
        for (int i = 0; i < GetControlCount(); ++i) {
            CKLVControl* pControl = GetControl(i);
            // Only controls the popup owns are copied, and the expand button is left out. Each
            // clone has its expand and MRU hide flags cleared so it shows on the bar.
            if (!IsOwnControl(pControl) || pControl->GetId() == idExpandButton) continue;
            CKLVControl* pCopy = pBar->GetControls()->AddClone(pControl, -1, TRUE);
            pCopy->SetHideFlag(CKLVControl::hideExpand | CKLVControl::hideMRU, FALSE);
        }
    }
    m_pTearOffBar = pBar;
    // The site learns of the bar before the bar is sized, with the bar in wParam and this popup in
    // lParam.
    if (CWnd* pSite = GetSite())
        if (pSite->GetSafeHwnd())
            pSite->SendMessage(msgTornOff, reinterpret_cast<WPARAM>(pBar), reinterpret_cast<LPARAM>(this));
    const CSize sz = pBar->CalcDynamicLayout(-1, kTearOffLayout);
    m_szTearOffBar = sz;
    if (pBar->GetSafeHwnd()) {
        POINT pt;
        ::GetCursorPos(&pt);
        pBar->SetWindowPos(nullptr, pt.x - sz.cx / 2, pt.y - kCursorGap, sz.cx, sz.cy,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        pBar->Redraw();
    }
    // A bar without a window cannot be dragged, so it counts as cancelled.
    const DragEnd end = pBar->GetSafeHwnd() ? RunDrag(GetSafeHwnd(), pBar) : DragEnd::cancelled;
    // On cancel or quit the bar is hidden but not removed from the command bars.
    if (end != DragEnd::dropped) {
        pBar->SetVisible(FALSE);
        return;
    }
    // Only a completed drop closes the popups; after a cancel the popup chain stays open.
    pCommandBars->ClosePopups();
}
