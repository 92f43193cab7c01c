// SPDX-License-Identifier: Apache-2.0
// The masked edit's typing, keys, clipboard, undo and commands.
#include "toolkit/common/MaskEdit.h"

#include "classlib/CommandIds.h"

#include <cstring>

namespace {

// GetKeyState sets the high bit for a key that is down, which makes the SHORT negative.
bool IsKeyDown(int nVirtKey) { return ::GetKeyState(nVirtKey) < 0; }

// The clipboard's text, read while it is open.
class COpenClipboard {
public:
    // Opening fails when another window holds the clipboard; the object then tests false and
    // closes nothing. The destructor closes it on every return path.
    explicit COpenClipboard(HWND hWnd) : m_bOpen(::OpenClipboard(hWnd) != FALSE) {}
    ~COpenClipboard() {
        if (m_bOpen) ::CloseClipboard();
    }
    COpenClipboard(const COpenClipboard&) = delete;
    COpenClipboard& operator=(const COpenClipboard&) = delete;
    explicit operator bool() const { return m_bOpen; }

private:
    bool m_bOpen;
};

}  // namespace

void CKLMaskEditT::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Backspace and space are handled on key-down; every other character reaches the mask, also
    // those that share their codes with virtual keys ('#', '$', '%', '&', '\'', '(' and '.').
    if (!CanUseMask() || nChar == VK_BACK || nChar == VK_SPACE) {
        // Without the mask the edit handles the character; under the mask backspace and space are
        // dropped here because OnKeyDown already handled them.
        if (!CanUseMask()) CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    SyncSelection(TRUE);
    if (!IsInputPosition(m_nStartChar)) {
        OnInvalidPosition();
        return;
    }
    char c = static_cast<char>(nChar);
    // CheckChar may have changed the case of c; OnInvalidChar gets that character and the mask
    // character at the caret.
    if (!CheckChar(c, m_nStartChar)) {
        OnInvalidChar(c, m_strMask[m_nStartChar]);
        return;
    }
    // Typed characters use FALSE, so a run of typing joins one undo step.
    if (IsPrintableChar(c)) {
        InsertChar(c);
        UpdateWindowText(FALSE);
    } else if (nChar != 127) {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
}

BOOL CKLMaskEditT::OnBackspace() {
    SyncSelection(FALSE);
    // The selection is not corrected here; a caret at 0 or past the end beeps and the key is left
    // to the edit control.
    if (m_nStartChar < 1 || m_nStartChar > m_strLiteral.GetLength()) {
        OnInvalidPosition();
        return FALSE;
    }
    if (m_nStartChar == m_nEndChar) {
        // With no selection the start steps back onto the previous input position, skipping
        // literals, while the end stays; with "(12_)" and the caret at 4 the start goes to 3 and
        // the prompt there is deleted.
        --m_nStartChar;
        CorrectPosition(m_nStartChar, FALSE);
        // Overwrite mode puts the default character back instead of closing the gap.
        if (m_bOverType && m_nStartChar < m_strLiteral.GetLength()) {
            m_strWindowText.SetAt(m_nStartChar, m_strDefault[m_nStartChar]);
            // In overwrite mode the end is pulled back to the start, so DeleteSelection removes
            // nothing and the gap stays.
            m_nEndChar = m_nStartChar;
        }
    }
    DeleteSelection();
    return TRUE;
}

void CKLMaskEditT::MoveForward(BOOL bShift) {
    SyncSelection(FALSE);
    // Runs after the edit has moved the caret; only a caret beyond the last input position is
    // pulled back, e.g. End on "(___)" gives 5, corrected to 4.
    int nPos = m_nEndChar;
    CorrectPosition(nPos, TRUE);
    if (m_nEndChar > nPos) {
        m_nEndChar = nPos;
        if (!bShift) m_nStartChar = m_nEndChar;
    }
}

void CKLMaskEditT::MoveBackward(BOOL bShift) {
    SyncSelection(FALSE);
    // Only a caret before the first input position is moved, e.g. Home on "(___)" gives 0, moved
    // to 1.
    int nPos = m_nStartChar;
    CorrectPosition(nPos, FALSE);
    if (m_nStartChar < nPos) {
        m_nStartChar = nPos;
        if (!bShift) m_nEndChar = m_nStartChar;
    }
}

void CKLMaskEditT::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Only keys from VK_BACK to VK_DELETE are handled here; the rest go to the edit.
    if (!CanUseMask() || nChar < VK_BACK || nChar > VK_DELETE) {
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const BOOL bShift = IsKeyDown(VK_SHIFT), bCtrl = IsKeyDown(VK_CONTROL);
    switch (nChar) {
    case VK_BACK:
        if (!OnBackspace()) return;
        break;
    case VK_SPACE: {
        SyncSelection(TRUE);
        if (!IsInputPosition(m_nStartChar)) {
            OnInvalidPosition();
            return;
        }
        char c = ' ';
        // Where the mask refuses a space, the prompt is typed as a blank placeholder.
        if (!ProcessMask(c, m_nStartChar)) c = m_chPrompt;
        InsertChar(c);
        break;
    }
    // The edit moves the caret first; the mask then corrects it.
    case VK_END: case VK_RIGHT: case VK_DOWN:
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        MoveForward(bShift);
        break;
    case VK_HOME: case VK_LEFT: case VK_UP:
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        MoveBackward(bShift);
        break;
    case VK_INSERT:
        // Ctrl+Insert copies, Shift+Insert pastes and Insert alone toggles overwrite; the return
        // skips the extra window update.
        if (bCtrl)
            Copy();
        else if (bShift)
            Paste();
        else
            m_bOverType = !m_bOverType;
        return;
    case VK_DELETE:
        SyncSelection(TRUE);
        // Delete with no selection removes the one position after the caret; Shift+Delete on a
        // selection copies it first.
        if (m_nStartChar == m_nEndChar)
            m_nEndChar = m_nStartChar + 1;
        else if (bShift)
            Copy();
        DeleteSelection();
        break;
    default:
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Every edit made by a key here begins its own undo step.
    UpdateWindowText(TRUE);
}

void CKLMaskEditT::OnSetFocus(CWnd* pOldWnd) {
    CEdit::OnSetFocus(pOldWnd);
    if (!CanUseMask()) return;
    // Getting focus collapses the selection onto the first input position at or after its start.
    GetSel(m_nStartChar, m_nEndChar);
    CorrectPosition(m_nStartChar, TRUE);
    SendMessage(EM_SETSEL, static_cast<WPARAM>(m_nStartChar), m_nStartChar);
    SendMessage(EM_SCROLLCARET);
}

BOOL CKLMaskEditT::Copy() {
    // Without the mask the edit's own handling runs.
    if (!CanUseMask()) return static_cast<BOOL>(DefWindowProc(WM_COPY, 0, 0));
    SyncSelection(TRUE);
    // Only the input characters of the selection are copied, prompts included.
    const CString strText = GetMaskedText(m_nStartChar, m_nEndChar);
    COpenClipboard clipboard(GetSafeHwnd());
    if (!clipboard) return TRUE;
    ::EmptyClipboard();
    // One byte more for the terminator; the text is put on the clipboard as CF_TEXT.
    HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, strText.GetLength() + 1);
    if (!hData) return TRUE;
    std::memcpy(::GlobalLock(hData), static_cast<LPCSTR>(strText), strText.GetLength() + 1);
    ::GlobalUnlock(hData);
    // On success the clipboard owns the memory; only on failure is it freed here.
    if (!::SetClipboardData(CF_TEXT, hData)) ::GlobalFree(hData);
    return TRUE;
}

BOOL CKLMaskEditT::Paste() {
    if (!CanUseMask()) return static_cast<BOOL>(DefWindowProc(WM_PASTE, 0, 0));
    SyncSelection(TRUE);
    COpenClipboard clipboard(GetSafeHwnd());
    if (!clipboard) return FALSE;
    // With no text on the clipboard nothing changes, yet TRUE is returned.
    HANDLE hData = ::GetClipboardData(CF_TEXT);
    if (hData) {
        // The text is copied into the CString before the memory is unlocked.
        const CString strText(static_cast<LPCSTR>(::GlobalLock(hData)));
        ::GlobalUnlock(hData);
        PasteText(strText);
        UpdateWindowText(TRUE);
    }
    return TRUE;
}

void CKLMaskEditT::PasteText(const CString& strText) {
    DeleteSelection();
    int nPos = m_nStartChar;
    for (int i = 0; i < strText.GetLength() && nPos < m_strLiteral.GetLength(); ++i) {
        char c = strText[i];
        // A refused character is skipped and the next one is tried at the same position; a prompt
        // character is pasted as a blank.
        if (c != m_chPrompt && !CheckChar(c, nPos)) continue;
        // Each insert shifts the existing input characters right; pasting "1a2" into "(___)" with
        // mask "(000)" at 1 gives "(12_)".
        InsertAt(nPos, c);
        ++nPos;
        CorrectPosition(nPos, TRUE);
    }
    m_nStartChar = nPos;
    CorrectPosition(m_nStartChar, TRUE);
    m_nEndChar = m_nStartChar;
}

BOOL CKLMaskEditT::Clear() {
    if (!CanUseMask()) return static_cast<BOOL>(DefWindowProc(WM_CLEAR, 0, 0));
    SyncSelection(TRUE);
    DeleteSelection();
    UpdateWindowText(TRUE);
    return TRUE;
}

BOOL CKLMaskEditT::Cut() {
    if (!CanUseMask()) return static_cast<BOOL>(DefWindowProc(WM_CUT, 0, 0));
    // Clear removes the selection and records the undo step.
    Copy();
    return Clear();
}

BOOL CKLMaskEditT::Undo() {
    if (!CanUseMask()) return static_cast<BOOL>(DefWindowProc(EM_UNDO, 0, 0));
    GetSel(m_nStartChar, m_nEndChar);
    // A one-level toggle: the first call keeps the current text for redo and shows the undo text,
    // the next shows the redo text again; any later edit clears the redo flag in UpdateWindowText.
    if (!m_bRedo) {
        GetWindowText(m_strRedo);
        SetWindowText(m_strUndo);
    } else {
        SetWindowText(m_strRedo);
    }
    m_bModified = TRUE;
    m_bRedo = !m_bRedo;
    // The caret is put at the old selection start with nothing selected.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(m_nStartChar), m_nStartChar);
    SendMessage(EM_SCROLLCARET);
    return TRUE;
}

void CKLMaskEditT::SelectAll() {
    int nStart = 0;
    // Selects from the first input position to the end.
    if (CanUseMask()) CorrectPosition(nStart, TRUE);
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), -1);
    SendMessage(EM_SCROLLCARET);
}

BOOL CKLMaskEditT::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Menu edit commands are routed to the masked versions.
    switch (LOWORD(wParam)) {
    case ID_EDIT_CLEAR: Clear(); return TRUE;
    case ID_EDIT_COPY: Copy(); return TRUE;
    case ID_EDIT_CUT: Cut(); return TRUE;
    case ID_EDIT_PASTE: Paste(); return TRUE;
    case ID_EDIT_SELECT_ALL: SelectAll(); return TRUE;
    case ID_EDIT_UNDO: Undo(); return TRUE;
    default: return CEdit::OnCommand(wParam, lParam);
    }
}

BOOL CKLMaskEditT::PreTranslateMessage(MSG* pMsg) {
    if (CanUseMask() && pMsg->message == WM_KEYDOWN) {
        // Keypad minus and plus are typed as '-' and '+' through OnChar, and the key-down is
        // eaten, so it is not translated or dispatched further.
        if (pMsg->wParam == VK_SUBTRACT || pMsg->wParam == VK_ADD) {
            OnChar(pMsg->wParam == VK_SUBTRACT ? '-' : '+', 1, 1);
            return TRUE;
        }
        // Ctrl shortcuts go to the masked clipboard and undo before the edit sees the key.
        if (IsKeyDown(VK_CONTROL)) {
            switch (pMsg->wParam) {
            case 'C': case 'c': Copy(); return TRUE;
            case 'V': case 'v': Paste(); return TRUE;
            case 'X': case 'x': Cut(); return TRUE;
            case 'Z': case 'z': Undo(); return TRUE;
            default: break;
            }
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

BOOL CKLMaskEditT::TypePromptAsBlank(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The prompt is widened through unsigned char so that it compares equal to nChar even when
    // char is signed; typing the prompt acts as the space key.
    if (!CanUseMask() || nChar != static_cast<UINT>(static_cast<unsigned char>(m_chPrompt))) return FALSE;
    OnKeyDown(VK_SPACE, nRepCnt, nFlags);
    return TRUE;
}

void CKLMaskEditT::MoveCaretBehindText() {
    if (!CanUseMask()) return;
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    CString strText;
    GetWindowText(strText);
    // Only trailing prompts are trimmed: "ab____" gives an end of 2, so a caret at 5 moves to 2; a
    // trailing literal stops the trim.
    strText.TrimRight(m_chPrompt);
    const int nTextEnd = strText.GetLength();
    // Only a collapsed caret beyond the text moves; selections are left alone.
    if (nStart == nEnd && nStart > nTextEnd) SetSel(nTextEnd, nTextEnd);
}
