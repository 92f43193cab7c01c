// SPDX-License-Identifier: Apache-2.0
#include "classlib/CmdUI.h"

#include "classlib/Menu.h"
#include "classlib/Wnd.h"

// With a menu, the item is addressed by its position m_nIndex, and disabling both disables and
// grays it; otherwise the control window itself is enabled or disabled.
void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther && AfxGetSafeHwnd(m_pOther)) {
        // A control that loses its enabled state while it has the focus hands the focus on
        // first, or the keyboard would be left in a dead window.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            // WM_NEXTDLGCTL with wParam 0 and lParam FALSE asks the parent to move the focus to
            // its next control.
            HWND hWndParent = ::GetParent(m_pOther->m_hWnd);
            if (hWndParent) ::SendMessageA(hWndParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set even when there is no menu or window, so DoUpdate can tell that an update handler
    // decided the state.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && AfxGetSafeHwnd(m_pOther)) {
        // Only controls reporting DLGC_BUTTON get BM_SETCHECK, with nCheck passed through
        // unchanged; a menu item is checked for any nonzero nCheck.
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    // A menu item turned on gets the radio bullet over the one-item range at its position; turning
    // it off, or a control, goes through SetCheck.
    if (m_pMenu && bOn) {
        m_pMenu->CheckMenuRadioItem(m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText) {
    if (m_pMenu) {
        // Keep the item's id and state; only its text changes.
        UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) &
                      (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK);
        // Rewrites the item with its own id m_nID and the kept state flags.
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    } else if (m_pOther && AfxGetSafeHwnd(m_pOther)) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    // Separators (0) and the reserved id 0xFFFF carry no command.
    if (!pTarget || m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return FALSE;
    // Cleared before the update request, so only an Enable call made during it counts.
    m_bEnableChanged = FALSE;
    // The update request carries this CCmdUI as pExtra; the result says whether a handler took it
    // and is what DoUpdate returns.
    BOOL bHandled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        // With handler info the command is only looked up, not run, so the item is enabled exactly
        // when a command handler for m_nID exists.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return bHandled;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    // Visits each direct child in z-order from the top, reusing one CCmdUI for its control id and
    // window; DoUpdate skips children whose id is 0.
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        state.m_pOther = CWnd::FromHandle(hWndChild);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
