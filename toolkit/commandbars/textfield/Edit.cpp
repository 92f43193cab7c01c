// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/textfield/Edit.h"

#include "classlib/CmdUI.h"
#include "classlib/CommandIds.h"
#include "classlib/Menu.h"
#include "toolkit/commandbars/tooltips/RichEditLibrary.h"

#include <richedit.h>

IMPLEMENT_DYNAMIC(CKLVEdit, CEdit)

BOOL CKLVEdit::CreateEdit(DWORD dwStyle, CWnd* pParentWnd) {
    // The library object is made, and the library loaded, on the first call in the process.
    const CKLVRichEditLibrary& library = CKLVRichEditLibrary::Get();
    // Without the rich-edit library the field is a plain edit, and neither the event mask nor the
    // text mode is sent.
    if (!library.IsLoaded()) return CEdit::Create(dwStyle, CRect(0, 0, 0, 0), pParentWnd, 0);
    if (!CWnd::Create(library.GetWindowClass(), nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, 0)) return FALSE;
    // A rich-edit window sends EN_CHANGE only with ENM_CHANGE in its event mask, so this lets the
    // parent see changes as it would from a plain edit.
    SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
    // Single-level undo means Ctrl+Z undoes only the last change.
    SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO);
    return TRUE;
}

int CKLVEdit::PassKeyToEdit(UINT nChar, LPARAM lParam) {
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    // Ctrl is read from the key state at the time the message is handled. The range from VK_PRIOR
    // to VK_DELETE also takes in every key whose code lies between them.
    const BOOL bEditing = nChar == VK_BACK || (nChar >= VK_PRIOR && nChar <= VK_DELETE) ||
                          (bCtrl && (nChar == 'C' || nChar == 'V' || nChar == 'X' || nChar == 'Z'));
    if (!bEditing) return keyToEdit;
    SendMessage(WM_KEYDOWN, nChar, lParam);
    return keyHandled;
}

BOOL CKLVEdit::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Only the three clipboard commands are handled here; every other id follows the base routing.
    if (nID != ID_EDIT_COPY && nID != ID_EDIT_CUT && nID != ID_EDIT_PASTE)
        return CEdit::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI) {
        // A non-null handler info is the framework asking whether a handler exists. TRUE claims
        // the command without touching pExtra.
        if (pHandlerInfo) return TRUE;
        static_cast<CCmdUI*>(pExtra)->Enable(IsEditCommandEnabled(nID));
        return TRUE;
    }
    if (nCode != CN_COMMAND) return CEdit::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (pHandlerInfo) return TRUE;
    // Each command becomes the matching clipboard message, which the control itself carries out.
    SendMessage(nID == ID_EDIT_COPY ? WM_COPY : nID == ID_EDIT_CUT ? WM_CUT : WM_PASTE);
    return TRUE;
}

BOOL CKLVEdit::IsEditCommandEnabled(UINT nID) {
    // Only CF_TEXT on the clipboard enables paste.
    if (nID == ID_EDIT_PASTE) return ::IsClipboardFormatAvailable(CF_TEXT);
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // Equal start and end is a bare caret, so copy and cut stay disabled.
    return nStart != nEnd;
}

BOOL CKLVEdit::ShowContextMenu(CPoint ptScreen) {
    CMenu menu;
    if (!menu.CreatePopupMenu()) return FALSE;
    const struct {
        UINT nID;
        LPCSTR pszText;
    } items[] = {{ID_EDIT_CUT, "Cu&t"}, {ID_EDIT_COPY, "&Copy"}, {ID_EDIT_PASTE, "&Paste"}};
    for (const auto& item : items)
        menu.AppendMenu(MF_STRING | (IsEditCommandEnabled(item.nID) ? 0 : MF_GRAYED), item.nID, item.pszText);
    const UINT nCommand = TrackContextMenu(&menu, ptScreen);
    // The chosen id runs through OnCmdMsg as a command with null handler info, so it is executed.
    // This is skipped when the window no longer exists after the menu closes.
    if (nCommand && IsWindow(m_hWnd)) OnCmdMsg(nCommand, CN_COMMAND, nullptr, nullptr);
    return TRUE;
}

UINT CKLVEdit::TrackContextMenu(CMenu* pMenu, CPoint ptScreen) {
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND. TPM_NONOTIFY keeps menu
    // notifications from being sent to the window.
    return static_cast<UINT>(::TrackPopupMenu(pMenu->GetSafeHmenu(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                              ptScreen.x, ptScreen.y, 0, m_hWnd, nullptr));
}

LRESULT CKLVEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_IME_STARTCOMPOSITION: m_bComposing = TRUE; break;
    case WM_IME_ENDCOMPOSITION:
    // Losing the focus also clears the flag, so a composition cut short does not leave it set.
    case WM_KILLFOCUS: m_bComposing = FALSE; break;
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
