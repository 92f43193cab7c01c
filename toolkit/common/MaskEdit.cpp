// SPDX-License-Identifier: Apache-2.0
// The mask: input positions, laying text into the literal, inserting and deleting, and
// writing the control with its undo step.
#include "toolkit/common/MaskEdit.h"

#include "toolkit/common/AuxData.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Goes through CString's case mapping, so IsAlphaChar can count a character as a letter whenever
// upper- or lower-casing changes it, even where isalpha says no.
char ChangeCase(char c, bool bUpper) {
    CString str(c, 1);
    bUpper ? str.MakeUpper() : str.MakeLower();
    return str[0];
}

}  // namespace

BOOL CKLMaskEditT::SetEditMask(LPCTSTR lpszMask, LPCTSTR lpszLiteral, LPCTSTR lpszDefault) {
    // Null pointers are taken as empty strings.
    const CString strMask = lpszMask ? lpszMask : "", strLiteral = lpszLiteral ? lpszLiteral : "";
    // A mask of another length than the literal would be read past its end: refused whole.
    if (strMask.GetLength() != strLiteral.GetLength()) return FALSE;
    m_strMask = strMask;
    m_strLiteral = strLiteral;
    m_strWindowText = m_strLiteral;
    // A default as long as the literal is taken as it stands, literal positions included; any
    // other length is laid into the literal from position 0 by SetMaskedText, which skips refused
    // characters.
    if (lpszDefault && CString(lpszDefault).GetLength() == m_strLiteral.GetLength())
        m_strWindowText = lpszDefault;
    else if (lpszDefault)
        SetMaskedText(lpszDefault, 0, FALSE);
    // The starting text is kept as the default; backspace in overwrite mode restores characters
    // from it.
    m_strDefault = m_strWindowText;
    m_bRedo = FALSE;
    m_bModified = FALSE;
    if (GetSafeHwnd()) SetWindowText(m_strWindowText);
    // The undo text starts as the default text.
    m_strUndo = m_strWindowText;
    return TRUE;
}

BOOL CKLMaskEditT::IsAlphaChar(char nChar) {
    return std::isalpha(static_cast<unsigned char>(nChar)) || ChangeCase(nChar, true) != nChar ||
           ChangeCase(nChar, false) != nChar;
}

BOOL CKLMaskEditT::IsPrintableChar(char nChar) {
    return std::isprint(static_cast<unsigned char>(nChar)) || IsAlphaChar(nChar);
}

// Checks one character against the mask character at nPos; '<' and '>' also change the case, so
// 'a' under '>' becomes 'A'. An unknown mask character refuses everything.
BOOL CKLMaskEditT::ProcessMask(char& nChar, int nPos) {
    if (nPos < 0 || nPos >= m_strMask.GetLength()) return FALSE;
    const char c = nChar;
    switch (m_strMask[nPos]) {
    case '#': return IsDigit(c) || IsSpace(c) || c == '-' || c == '+';
    case '&': return IsPrintableChar(c);
    case '0': return IsDigit(c);
    case '9': return IsDigit(c) || IsSpace(c);
    case '<':
    case '>':
        if (!IsAlphaChar(c)) return FALSE;
        nChar = ChangeCase(c, m_strMask[nPos] == '>');
        return TRUE;
    case '?': return IsAlphaChar(c) || IsSpace(c);
    case 'A': return IsAlnum(c) || IsAlphaChar(c);
    case 'H': return IsHex(c);
    case 'L': return IsAlphaChar(c);
    case 'X': return IsHex(c) || IsSpace(c);
    case 'a': return IsAlnum(c) || IsAlphaChar(c) || IsSpace(c);
    case 'd': return IsDigit(c) || IsSpace(c) || c == '+' || c == ',' || c == '-' || c == '.';
    default: return FALSE;
    }
}

BOOL CKLMaskEditT::CheckChar(char& nChar, int nPos) {
    if (!CanUseMask()) return FALSE;
    // Non-printable characters pass, so OnChar can hand control characters on to the edit;
    // printable ones must sit on an input position and fit the mask.
    if (!IsPrintableChar(nChar)) return TRUE;
    if (!IsInputPosition(nPos)) return FALSE;
    return ProcessMask(nChar, nPos);
}

BOOL CKLMaskEditT::CanUseMask() const {
    return m_bUseMask && !m_strMask.IsEmpty() && GetSafeHwnd() && !(GetStyle() & ES_READONLY);
}

bool CKLMaskEditT::IsInputPosition(int nPos) const {
    // With literal "(___)" and prompt '_', positions 1, 2 and 3 are input positions.
    return nPos >= 0 && nPos < m_strLiteral.GetLength() && m_strLiteral[nPos] == m_chPrompt;
}

// Forward: the first input position at or after nPos, TRUE; with none, just after the last one and
// FALSE; with no input positions at all, -1. Backward: the nearest before nPos, else the first one
// (FALSE), else the length. With "(___)", forward from 0 gives 1, forward from 4 gives 4 (FALSE),
// backward from 4 gives 3.
BOOL CKLMaskEditT::CorrectPosition(int& nPos, BOOL bForward) const {
    const int nLength = m_strLiteral.GetLength();
    if (IsInputPosition(nPos)) return TRUE;
    if (bForward) {
        for (int p = std::max(nPos, 0); p < nLength; ++p) {
            if (IsInputPosition(p)) return nPos = p, TRUE;
        }
        for (int p = nLength - 1; p >= 0; --p) {
            if (IsInputPosition(p)) return nPos = p + 1, FALSE;
        }
        nPos = -1;
        return FALSE;
    }
    for (int p = std::min(nPos, nLength) - 1; p >= 0; --p) {
        if (IsInputPosition(p)) return nPos = p, TRUE;
    }
    for (int p = 0; p < nLength; ++p) {
        if (IsInputPosition(p)) return nPos = p, FALSE;
    }
    nPos = nLength;
    return FALSE;
}

// Keeps the working text exactly as long as the literal: padded with the literal's own characters
// or cut.
void CKLMaskEditT::PadWorkingText() {
    const int nLength = m_strLiteral.GetLength();
    if (m_strWindowText.GetLength() < nLength)
        m_strWindowText += m_strLiteral.Mid(m_strWindowText.GetLength());
    else if (m_strWindowText.GetLength() > nLength)
        m_strWindowText = m_strWindowText.Left(nLength);
}

// Reads the control's real selection and text; with bCorrect both ends are moved forward onto
// input positions and the end is kept at or after the start.
void CKLMaskEditT::SyncSelection(BOOL bCorrect) {
    GetSel(m_nStartChar, m_nEndChar);
    GetWindowText(m_strWindowText);
    PadWorkingText();
    if (!bCorrect) return;
    CorrectPosition(m_nStartChar, TRUE);
    CorrectPosition(m_nEndChar, TRUE);
    if (m_nEndChar < m_nStartChar) m_nEndChar = m_nStartChar;
}

// Only input positions count, prompts included: text "(12_)" with literal "(___)" gives "12_".
CString CKLMaskEditT::GetMaskedText(int nStart, int nEnd) const {
    const int nLength = m_strWindowText.GetLength();
    if (nEnd < 0 || nEnd > nLength) nEnd = nLength;
    CString strText;
    for (int i = std::max(nStart, 0); i < nEnd; ++i) {
        if (IsInputPosition(i)) strText += m_strWindowText[i];
    }
    return strText;
}

void CKLMaskEditT::SetMaskedText(const CString& strText, int nPos, BOOL bUpdate) {
    // Text before nPos is kept; from nPos on, the positions are rebuilt and whatever is not filled
    // is padded from the literal.
    CString strResult = m_strWindowText.Left(nPos);
    for (int i = 0, p = nPos; i < strText.GetLength() && p < m_strLiteral.GetLength(); ++p) {
        char c = strText[i];
        // A prompt character is accepted as a blank. With literal "(___)", mask "(000)" and "1a2"
        // from 0: '(' is kept, '1' fills 1, 'a' is refused at 2 and 3, which keep '_', and the '2'
        // is lost when positions run out: "(1__)".
        if (IsInputPosition(p) && (c == m_chPrompt || ProcessMask(c, p))) {
            strResult += c;
            ++i;
        } else {
            // A literal, or a refused character: the literal is kept and the character tried at
            // the next position.
            strResult += m_strLiteral[p];
        }
    }
    m_strWindowText = strResult;
    PadWorkingText();
    if (bUpdate) UpdateWindowText(TRUE);
}

void CKLMaskEditT::InsertAt(int nPos, char nChar) {
    if (nPos < 0 || nPos >= m_strLiteral.GetLength()) return;
    // The new character followed by all input characters from nPos on is laid in again from nPos,
    // which shifts them one input position right; the last one drops off when none is left.
    SetMaskedText(CString(nChar, 1) + GetMaskedText(nPos, -1), nPos, FALSE);
}

void CKLMaskEditT::DeleteSelection() {
    if (m_nStartChar == m_nEndChar) return;
    // The input characters after the selection are laid in from its start; the positions freed at
    // the end are padded with prompts from the literal.
    SetMaskedText(GetMaskedText(m_nEndChar, -1), m_nStartChar, FALSE);
    m_nEndChar = m_nStartChar;
}

void CKLMaskEditT::InsertChar(char nChar) {
    // A caret past the last position beeps and inserts nothing.
    if (m_nStartChar >= m_strLiteral.GetLength()) {
        OnInvalidPosition();
        return;
    }
    DeleteSelection();
    CorrectPosition(m_nStartChar, TRUE);
    // Overwrite replaces the character in place; insert shifts the following input characters.
    if (m_bOverType)
        m_strWindowText.SetAt(m_nStartChar, nChar);
    else
        InsertAt(m_nStartChar, nChar);
    // Steps past the typed character and then on to the next input position.
    if (m_nStartChar < m_strLiteral.GetLength()) ++m_nStartChar;
    CorrectPosition(m_nStartChar, TRUE);
    m_nEndChar = m_nStartChar;
}

void CKLMaskEditT::UpdateWindowText(BOOL bNewStep) {
    CString strBefore;
    GetWindowText(strBefore);
    PadWorkingText();
    ::HideCaret(m_hWnd);
    // Only a real change touches undo and the modified flag; a change made while m_bNewUndoStep is
    // FALSE keeps the earlier undo text, so a run of typed characters is undone as one step.
    if (strBefore != m_strWindowText) {
        SetWindowText(m_strWindowText);
        // Any change clears redo, ending an undo/redo toggle.
        if (bNewStep || m_bNewUndoStep) m_strUndo = strBefore;
        m_bRedo = FALSE;
        m_bModified = TRUE;
    }
    // The next change begins a new undo step only if this one was called as a new step.
    m_bNewUndoStep = bNewStep;
    // The caret is hidden while the text and selection are written back and scrolled into view.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(m_nStartChar), m_nEndChar);
    SendMessage(EM_SCROLLCARET);
    ::ShowCaret(m_hWnd);
}

IMPLEMENT_DYNAMIC(CKLMaskEdit, CEdit)

BEGIN_MESSAGE_MAP(CKLMaskEdit, CKLMaskEditT)
    ON_MESSAGE(WM_CUT, OnCutMessage)
    ON_MESSAGE(WM_PASTE, OnPasteMessage)
    ON_MESSAGE(WM_CLEAR, OnClearMessage)
    ON_MESSAGE(WM_UNDO, OnUndoMessage)
    ON_MESSAGE(WM_COPY, OnCopyMessage)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CKLMaskEdit::ApplyDefaultFont(CWnd*) {
    // Sets the toolkit's shared font; TRUE makes the control redraw.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(KLVAuxData()->font.GetSafeHandle()), TRUE);
    return TRUE;
}
