// SPDX-License-Identifier: Apache-2.0
// The edit control's selection, caret placement, conversions between character positions and
// display columns, range deletion, case change, word movement and virtual space.
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

BOOL IsWhiteSpace(char ch) {
    return ch == ' ' || ch == '\t';
}

// The NUL check is needed because strchr would match the string's own terminator for 0.
BOOL IsDelimiter(char ch) {
    return ch && strchr("[]{}()<>.,;:=#-\"'\t/", ch) != nullptr;
}

}  // namespace

// Walks the characters before nPos, where a tab advances to the next multiple of the tab size.
// Stopping at the end of the text means positions past it give the end column. With a tab size of
// 4 and "a\tb", position 3 gives c = 1 + 3 = 4, so column 5.
int CKLVSyntaxEditCtrl::CharPosToColumn(LPCSTR lpszText, int nPos) const {
    const int t = std::max(GetTabSize(), 1);
    int c = 0;
    for (int i = 0; lpszText && lpszText[i] && i < nPos - 1; ++i) c += lpszText[i] == '\t' ? t - c % t : 1;
    return c + 1;
}

// Counts the characters whose cells end before nCol, with the terminator as one more cell, so a
// column inside a tab maps to the tab itself. With a tab size of 4, "a\tb" and column 3, the tab
// would reach cell 4 > 2, so the result is position 2.
int CKLVSyntaxEditCtrl::ColumnToCharPos(LPCSTR lpszText, int nCol) const {
    const int t = std::max(GetTabSize(), 1);
    const int nLength = lpszText ? static_cast<int>(strlen(lpszText)) : 0;
    int c = 0, nCount = 0;
    // The terminating NUL counts as one more one-cell character.
    for (int i = 0; i <= nLength; ++i) {
        const int nCells = (i < nLength && lpszText[i] == '\t') ? t - c % t : 1;
        if (c + nCells > nCol - 1) break;
        c += nCells;
        ++nCount;
    }
    // Keeps the result within 1..length+1. For "ab" and column 10, the count reaches 3, so 4 is
    // cut back to 3.
    return std::max(nCount + 1, 1) > nLength + 1 ? nLength + 1 : std::max(nCount + 1, 1);
}

// Snaps a column to a character boundary: a column inside a tab moves to the column after it. With
// "\tx" and column 3, the result is 5. A column past the text snaps back to the row end column.
int CKLVSyntaxEditCtrl::AlignColumn(LPCSTR lpszText, int nCol) const {
    const int t = std::max(GetTabSize(), 1);
    int c = 0;
    for (int i = 0; lpszText && lpszText[i] && c < nCol - 1; ++i) c += lpszText[i] == '\t' ? t - c % t : 1;
    return c + 1;
}

int CKLVSyntaxEditCtrl::GetRowEndColumn(LPCSTR lpszText) const {
    return CharPosToColumn(lpszText, lpszText ? static_cast<int>(strlen(lpszText)) + 1 : 1);
}

// Rewrites nCol to the aligned column and returns the matching character position.
int CKLVSyntaxEditCtrl::NormalizeColumn(int nRow, int& nCol) {
    const CString& strText = GetRowText(nRow);
    nCol = AlignColumn(strText, nCol);
    return ColumnToCharPos(strText, nCol);
}

// Works on ordered copies. A single-row or column selection is half-open in columns. A multi-row
// stream selection takes the first row from its start column, the last row up to and including its
// end column, and every row between in full. Column 0, which HitTest gives left of the text, is
// never inside.
BOOL CKLVSyntaxEditCtrl::IsInSelection(int nRow, int nCol) const {
    if (!m_bSelection || nCol < 1) return FALSE;
    CPoint ptStart = m_ptSelStart, ptEnd = m_ptSelEnd;
    if (ptStart.y > ptEnd.y) std::swap(ptStart, ptEnd);
    if ((ptStart.y == ptEnd.y || m_bColumnSelection) && ptStart.x > ptEnd.x) std::swap(ptStart.x, ptEnd.x);
    if (nRow < ptStart.y || nRow > ptEnd.y) return FALSE;
    if (m_bColumnSelection || ptStart.y == ptEnd.y) return nCol >= ptStart.x && nCol < ptEnd.x;
    if (nRow == ptStart.y) return nCol >= ptStart.x;
    if (nRow == ptEnd.y) return nCol <= ptEnd.x;
    return TRUE;
}

// Changes the members themselves. Unlike IsInSelection, it never swaps columns of a column
// selection spanning rows.
void CKLVSyntaxEditCtrl::NormalizeSelection() {
    if (m_ptSelStart.y > m_ptSelEnd.y) std::swap(m_ptSelStart, m_ptSelEnd);
    if (m_ptSelStart.y == m_ptSelEnd.y && m_ptSelStart.x > m_ptSelEnd.x) std::swap(m_ptSelStart.x, m_ptSelEnd.x);
}

BOOL CKLVSyntaxEditCtrl::GetSelection(CPoint& ptStart, CPoint& ptEnd) {
    if (!m_bSelection) return FALSE;
    NormalizeSelection();
    ptStart = m_ptSelStart;
    ptEnd = m_ptSelEnd;
    return TRUE;
}

// Rows outside 1..row count are refused. Both columns are snapped to character boundaries before
// they are stored. The caret goes to the later end, which on a single row is the greater column,
// and the preferred column follows it.
BOOL CKLVSyntaxEditCtrl::SetSelection(int nRow1, int nCol1, int nRow2, int nCol2, BOOL bRedraw) {
    const int nRows = GetRowCount();
    if (nRow1 < 1 || nRow1 > nRows || nRow2 < 1 || nRow2 > nRows) return FALSE;
    const int nPos1 = NormalizeColumn(nRow1, nCol1);
    const int nPos2 = NormalizeColumn(nRow2, nCol2);
    m_bSelection = TRUE;
    m_ptSelStart = CPoint(nCol1, nRow1);
    m_ptSelEnd = CPoint(nCol2, nRow2);
    if (nRow2 > nRow1) {
        m_nCurRow = nRow2, m_nDispCol = nCol2, m_nCurCharPos = nPos2;
    } else if (nRow1 == nRow2) {
        m_nCurRow = nRow1, m_nDispCol = std::max(nCol1, nCol2), m_nCurCharPos = std::max(nPos1, nPos2);
    } else {
        m_nCurRow = nRow1, m_nDispCol = nCol1, m_nCurCharPos = nPos1;
    }
    m_nPrefCol = m_nDispCol;
    if (bRedraw) {
        EnsureVisible(m_nCurRow, m_nDispCol, TRUE, TRUE);
        if (m_hWnd) UpdateWindow();
        NotifyValue(KLVSEN_LAYOUT, 1);
    }
    return TRUE;
}

void CKLVSyntaxEditCtrl::ClearSelection() {
    if (!m_bSelection) return;
    m_bSelection = FALSE;
    m_nDirtyRow = -1;
    if (m_hWnd) Invalidate(FALSE);
}

// Puts the caret at the end of the last row and selects from row 1, column 1; any pending virtual
// column is dropped.
void CKLVSyntaxEditCtrl::SelectAll() {
    const int n = GetRowCount();
    if (n < 1) return;
    m_nCurRow = n;
    m_nCurCharPos = GetRowText(n).GetLength() + 1;
    m_nDispCol = m_nPrefCol = CharPosToColumn(GetRowText(n), m_nCurCharPos);
    m_bSelection = TRUE;
    m_ptSelStart = CPoint(1, 1);
    m_ptSelEnd = CPoint(m_nDispCol, n);
    m_nDirtyRow = -1;
    m_nVirtualCol = 0;
    EnsureVisible(m_nCurRow, m_nDispCol, TRUE, TRUE);
}

// Without bSelect, only the caret moves, to the row start. With it, the selection runs from column
// 1 of the row to column 1 of the next row, taking the line break too. The anchor row is kept for
// extending, and the auto-scroll timer starts.
void CKLVSyntaxEditCtrl::SelectRow(int nRow, BOOL bSelect) {
    m_nCurCharPos = 1;
    m_nDispCol = m_nPrefCol = GetRowEndColumn(GetRowText(nRow));
    if (!bSelect) {
        m_nCurRow = nRow;
        SetCurPos(nRow, 1, FALSE, TRUE);
        return;
    }
    m_bRowSelectionMode = TRUE;
    m_bSelection = TRUE;
    m_ptSelStart = CPoint(1, nRow);
    m_ptSelEnd = CPoint(1, nRow + 1);
    m_nAnchorRow = nRow;
    m_nDirtyRow = -1;
    m_nCurRow = nRow;
    if (m_hWnd) Invalidate(FALSE);
    m_bArmed = TRUE;
    SetCaretScreenPos(TRUE);
    // Dragging on from here scrolls the rows.
    if (m_hWnd) SetTimer(kTimerAutoScroll, 100, nullptr);
}

// The column rounds to the nearest cell boundary: a point past half a character goes to the next
// column. With a character width of 8, dx 13 and no horizontal scroll, that gives 1 + 1 + 1 =
// column 3.
DWORD CKLVSyntaxEditCtrl::HitTest(CPoint pt, int& nRow, int& nDispCol, int& nCharPos) {
    DWORD dwFlags = 0;
    const int cw = std::max(GetCharWidth(), 1), nRowHeight = std::max(GetRowHeight(), 1);
    const int dx = pt.x - m_nTextLeftOffset;
    if (dx < 0) {
        nDispCol = 0;
        dwFlags |= klvHitLeftOfText;
    } else {
        nDispCol = m_siHorz.nPos + 1 + dx / cw + (dx % cw > cw / 2 ? 1 : 0);
    }
    // Screen rows count from 1; a point above the window lies in the rows before the top.
    const int nScreenRow = (pt.y >= 0 ? pt.y / nRowHeight : (pt.y + 1) / nRowHeight - 1) + 1;
    const int nDocRow = GetDocRow(m_nTopRow, nScreenRow), nLastRow = std::max(GetRowCount(), 1);
    nRow = std::min(std::max(nDocRow, 1), nLastRow);
    // The flag tells callers that the point lay above or below the rows and the row was pulled
    // back into 1..row count.
    if (nRow != nDocRow) dwFlags |= klvHitRowClamped;
    nCharPos = ColumnToCharPos(GetRowText(nRow), nDispCol);
    return dwFlags;
}

// A press outside the selection records the drop point. A press inside marks the selection as
// pressed and clears the drop point. Nothing is tested while selecting, while dragging or without
// a selection.
void CKLVSyntaxEditCtrl::HitTestSelection(CPoint pt) {
    m_bPressedInSelection = FALSE;
    if (m_bSelecting || !m_bSelection || m_bDragging) return;
    int nRow = 0, nCol = 0, nPos = 0;
    HitTest(pt, nRow, nCol, nPos);
    m_ptDrop = CPoint(nCol, nRow);
    if (!IsInSelection(nRow, nCol)) return;
    m_ptDrop = CPoint(-1, -1);
    m_bDropAllowed = FALSE;
    m_bPressedInSelection = TRUE;
}

void CKLVSyntaxEditCtrl::SetOverwrite(BOOL bOverwrite) {
    // The negations compare both values as booleans, so any nonzero bOverwrite matches a set flag
    // and nothing changes.
    if (!m_pBuffer || !m_pBuffer->GetOverwriteFlag() == !bOverwrite) return;
    m_pBuffer->SetOverwriteFlag(bOverwrite);
    SetCaretScreenPos(FALSE);
}

BOOL CKLVSyntaxEditCtrl::GetSelectedText(CString& strText) {
    strText.Empty();
    if (!m_bSelection || !m_pBuffer) return FALSE;
    NormalizeSelection();
    // The buffer writes the selected text into a memory file, which is then read back into a
    // string of exactly its length.
    CMemFile file(CalcGrowthStep(m_ptSelStart.y, m_ptSelEnd.y));
    m_pBuffer->GetBuffer(m_ptSelStart.y, m_ptSelStart.x, m_ptSelEnd.y, m_ptSelEnd.x, file, m_bColumnSelection);
    const int nLength = static_cast<int>(file.GetLength());
    file.SeekToBegin();
    file.Read(strText.GetBufferSetLength(nLength), static_cast<UINT>(nLength));
    strText.ReleaseBuffer(nLength);
    return TRUE;
}

BOOL CKLVSyntaxEditCtrl::DeleteSelection(BOOL bRedraw) {
    // No selection counts as success. Flag 8 makes DeleteRange convert the selection's display
    // columns to character positions, and flag 4 marks a column block. A failed delete keeps the
    // selection.
    if (!m_bSelection) return TRUE;
    if (!DeleteRange(m_ptSelStart.y, m_ptSelStart.x, m_ptSelEnd.y, m_ptSelEnd.x,
                     8 | (m_bColumnSelection ? 4 : 0)))
        return FALSE;
    m_bSelection = FALSE;
    if (bRedraw) {
        m_nDirtyRow = -1;
        EnsureVisible(m_nCurRow, m_nDispCol, TRUE, TRUE);
    }
    return TRUE;
}

// Flags: 1 scrolls the caret into view and paints, 2 forces a full repaint, 4 deletes a column
// block, and 8 takes display columns rather than character positions. The lexer request batch is
// scoped so that it ends before the change notifications go out.
BOOL CKLVSyntaxEditCtrl::DeleteRange(int nRow1, int nCol1, int nRow2, int nCol2, int nFlags) {
    if (nRow1 > nRow2) {
        std::swap(nRow1, nRow2);
        std::swap(nCol1, nCol2);
    }
    if ((nRow1 == nRow2 || (nFlags & 4)) && nCol1 > nCol2) std::swap(nCol1, nCol2);
    if (!m_pBuffer || !CanEdit()) return FALSE;
    if (nFlags & 8) {
        nCol1 = ColumnToCharPos(GetRowText(nRow1), nCol1);
        nCol2 = ColumnToCharPos(GetRowText(nRow2), nCol2);
    }
    {
        CKLVSyntaxEditLexRequestBatch requests(m_pBuffer->GetLexParser());
        BreakParse();
        CKLVSyntaxEditUndoManager* pUndo = m_pBuffer->GetUndoManager();
        // The block's edges are turned back into display columns once, from the first and last
        // rows. Each row then maps them to its own character positions, so rows with different
        // tabs lose the same screen columns.
        if ((nFlags & 4) && nRow1 != nRow2) {
            // Each row loses the same display columns; one undo step takes back the whole block.
            pUndo->SetGroupInsertMode(TRUE);
            const int nDisp1 = CharPosToColumn(GetRowText(nRow1), nCol1);
            const int nDisp2 = CharPosToColumn(GetRowText(nRow2), nCol2);
            for (int nRow = nRow1; nRow <= nRow2; ++nRow) {
                const CString& strText = GetRowText(nRow);
                m_pBuffer->DeleteText(nRow, ColumnToCharPos(strText, nDisp1), nRow, ColumnToCharPos(strText, nDisp2));
            }
            pUndo->SetGroupInsertMode(FALSE);
            pUndo->SetLastCommandText(9729);
        } else {
            pUndo->SetGroupInsertMode(FALSE);
            m_pBuffer->DeleteText(nRow1, nCol1, nRow2, nCol2);
        }
        // A single-row delete without flag 2 repaints only that row.
        m_nDirtyRow = (nRow1 == nRow2 && !(nFlags & 2)) ? nRow1 : -1;
        m_nCurRow = nRow1;
        m_nCurCharPos = nCol1;
        UpdateCaretColumns();
        RedrawRanges(nRow1, nCol1, nRow2, nCol2, 2);
    }
    NotifyTextChanged(nRow1, nRow2, 6);
    NotifyValue(KLVSEN_MODIFIED, 1);
    UpdateScrollBars();
    SetCaretScreenPos(TRUE);
    if (nFlags & 1) {
        EnsureVisible(m_nCurRow, m_nDispCol, TRUE, TRUE);
        if (m_hWnd) UpdateWindow();
    }
    return TRUE;
}

// The selection's columns go to ChangeCase unchanged. The first row starts at its start column,
// the last row stops at its end column, and the rows between run from 0 to INT_MAX. In a column
// selection every row uses the start and end columns.
void CKLVSyntaxEditCtrl::ChangeSelectionCase(BOOL bUpper) {
    if (!m_bSelection || !m_pBuffer || !CanEdit()) return;
    NormalizeSelection();
    CKLVSyntaxEditUndoManager* pUndo = m_pBuffer->GetUndoManager();
    // Turning group mode off and on again starts a fresh group, so the case change undoes as one
    // step of its own.
    pUndo->SetGroupInsertMode(FALSE);
    m_bSelection = FALSE;
    pUndo->SetGroupInsertMode(TRUE);
    const int nFirst = m_ptSelStart.y, nLast = m_ptSelEnd.y;
    for (int nRow = nFirst; nRow <= nLast; ++nRow) {
        const int nFrom = (nRow == nFirst || m_bColumnSelection) ? m_ptSelStart.x : 0;
        const int nTo = (nRow == nLast || m_bColumnSelection) ? m_ptSelEnd.x : INT_MAX;
        m_pBuffer->ChangeCase(nRow, nFrom, nTo, bUpper);
    }
    pUndo->SetGroupInsertMode(FALSE);
    m_bSelection = TRUE;
    pUndo->SetLastCommandText(9728);
    m_nDirtyRow = nFirst;
    // Cached screen rows from the first changed row on are dropped, since their text changed.
    m_screenCache.DropFrom(nFirst);
    NotifyTextChanged(nFirst, nLast, 4);
    if (m_hWnd) Invalidate(FALSE);
}

void CKLVSyntaxEditCtrl::CreateCaretShape() {
    // The caret is as wide as a character when the wide caret is active, otherwise 2 pixels, and
    // always one row high. It is created again on every placement.
    const int nWidth = IsWideCaretActive() ? GetCharWidth() : 2;
    ::CreateCaret(m_hWnd, nullptr, nWidth, GetRowHeight());
    m_bCaretCreated = TRUE;
}

void CKLVSyntaxEditCtrl::SetCaretAt(int x, int y) {
    if (!m_bFocus || !m_hWnd) return;
    CreateCaretShape();
    ::SetCaretPos(x, y);
    ::ShowCaret(m_hWnd);
}

// Scrolling into view hands the whole job to EnsureVisible, which also places the caret. Otherwise
// only the pixel spot is worked out. For display column 10, a horizontal position of 3, a
// character width of 8 and an offset of 40, that is 6*8 + 40 = 88.
void CKLVSyntaxEditCtrl::SetCaretScreenPos(BOOL bScrollIntoView) {
    if (bScrollIntoView) {
        EnsureVisible(m_nCurRow, m_nDispCol);
        return;
    }
    if (GetRowHeight() <= 0 || GetCharWidth() <= 0) return;
    const int x = std::max((m_nDispCol - m_siHorz.nPos - 1) * GetCharWidth(), 0) + m_nTextLeftOffset;
    const int y = std::max((GetScreenRow(m_nTopRow, m_nCurRow) - 1) * GetRowHeight(), 0);
    SetCaretAt(x, y);
}

void CKLVSyntaxEditCtrl::EnsureVisible(int nRow, int nCol, BOOL bInvalidate, BOOL bNotify) {
    // A pending virtual column wins over the column asked for.
    if (m_nVirtualCol >= 1) nCol = m_nVirtualCol;
    // An empty selection, with start equal to end, is dropped.
    if (m_bSelection && m_ptSelStart == m_ptSelEnd) m_bSelection = FALSE;
    if (!m_hWnd) {
        if (bNotify) NotifyRows(KLVSEN_CARETMOVED, m_nCurRow, m_nVirtualCol >= 1 ? m_nVirtualCol : m_nDispCol);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    const int nRowHeight = GetRowHeight(), cw = GetCharWidth();
    if (rc.IsRectEmpty() || nRowHeight <= 0 || cw <= 0) {
        if (bNotify) NotifyRows(KLVSEN_CARETMOVED, m_nCurRow, m_nVirtualCol >= 1 ? m_nVirtualCol : m_nDispCol);
        return;
    }
    const int nOldTop = m_nTopRow, nOldH = m_siHorz.nPos;
    const int nVisibleRows = rc.Height() / nRowHeight;
    const int nLastVisible = GetDocRow(m_nTopRow, std::max(nVisibleRows, 1));
    // A row below the view becomes the last visible row, and a row above it becomes the top row.
    if (nRow > nLastVisible) m_nTopRow += nRow - nLastVisible;
    if (nRow < m_nTopRow) m_nTopRow = std::max(nRow, 1);
    int h = m_siHorz.nPos;
    const int nVisibleCols = (rc.Width() - m_nTextLeftOffset) / cw;
    int x = (nCol - h - 1) * cw;
    const int y = (GetScreenRow(m_nTopRow, nRow) - 1) * nRowHeight;
    // Scrolling right leaves the column 20 columns in from the right edge. For column 150, a
    // position of 0 and 100 visible columns, the position becomes 70, and the caret x is 79
    // characters. Scrolling left leaves it 10 columns in: for column 30 and a position of 50, the
    // position becomes 20 and x is 9 characters.
    if (nCol > h + nVisibleCols) {
        h += nCol - (h + nVisibleCols) + 20;
        x = (nCol - h - 1) * cw;
    } else if (nCol < h) {
        h = std::max(nCol - 10, 0);
        x = (nCol < 10 ? nCol - 1 : 9) * cw;
    }
    // Column 0 never scrolls horizontally.
    if (nCol >= 1 && h != nOldH) SetHorzScrollPos(h);
    if (m_nTopRow != nOldTop) {
        SCROLLINFO si{};
        si.fMask = SIF_POS;
        si.nPos = GetVisibleRowNumber(m_nTopRow);
        SetBarInfo(SB_VERT, si);
    }
    if (bNotify) NotifyRows(KLVSEN_CARETMOVED, m_nCurRow, m_nVirtualCol >= 1 ? m_nVirtualCol : m_nDispCol);
    if (m_siHorz.nPos != nOldH) m_nDirtyRow = -1;
    if (m_nTopRow != nOldTop || m_siHorz.nPos != nOldH || bInvalidate) Invalidate(FALSE);
    SetCaretAt(std::max(x, 0) + m_nTextLeftOffset, std::max(y, 0));
}

// Direction 1 moves left; any other value moves right. A word is a run of either all delimiters or
// all other non-blank characters. At the start of a row the caret goes to the end of the row
// above, and at the end of a row to the start of the row below.
void CKLVSyntaxEditCtrl::WordMove(int nDirection) {
    CString strText = GetRowText(m_nCurRow);
    int p = m_nCurCharPos;
    if (nDirection == 1) {
        if (p <= 1) {
            if (m_nCurRow > 1) {
                --m_nCurRow;
                m_nCurCharPos = GetRowText(m_nCurRow).GetLength() + 1;
            }
            UpdateCaretColumns();
            return;
        }
        // Left skips blanks, then one run. In "foo.bar  " with the caret at 10, the spaces take i
        // to 7 and "bar" takes it to 4, so the caret lands on "b" at 5.
        int i = std::min(p - 1, strText.GetLength());
        while (i > 0 && IsWhiteSpace(strText[i - 1])) --i;
        if (i > 0) {
            const BOOL bDelim = IsDelimiter(strText[i - 1]);
            while (i > 0 && !IsWhiteSpace(strText[i - 1]) && IsDelimiter(strText[i - 1]) == bDelim) --i;
        }
        if (i + 1 == p) m_nDirtyRow = -1;
        m_nCurCharPos = i + 1;
    } else {
        const int nLength = strText.GetLength();
        if (p > nLength) {
            if (m_nCurRow < GetRowCount()) {
                ++m_nCurRow;
                m_nCurCharPos = 1;
            }
            UpdateCaretColumns();
            return;
        }
        // Right takes one run, then any blanks. From position 1 in "foo.bar", "foo" stops at the
        // delimiter, so the caret goes to 4. The index is valid because p is within the text here.
        int i = p - 1;
        if (!IsWhiteSpace(strText[i])) {
            const BOOL bDelim = IsDelimiter(strText[i]);
            while (i < nLength && !IsWhiteSpace(strText[i]) && IsDelimiter(strText[i]) == bDelim) ++i;
        }
        while (i < nLength && IsWhiteSpace(strText[i])) ++i;
        m_nCurCharPos = i + 1;
    }
    UpdateCaretColumns();
}

// Builds the fill from the row end column up to nCol: a tab whenever the next tab stop still fits
// (unless tabs are typed as spaces), otherwise one space. With a tab size of 4, "ab" (end column
// 3) and nCol 10, that is two tabs to 5 and 9 and then one space. nPos becomes 3 + 3 = 6. The
// counts stay in m_nVirtualTabs and m_nVirtualSpaces even when bCountOnly skips the string.
void CKLVSyntaxEditCtrl::CalcVirtualSpace(int nRow, BOOL, int& nCol, int& nPos, CString* pStr, BOOL bCountOnly) {
    const CString& strText = GetRowText(nRow);
    const int t = std::max(GetTabSize(), 1);
    int c = GetRowEndColumn(strText);
    m_nVirtualTabs = m_nVirtualSpaces = 0;
    while (c < nCol) {
        const int nNextStop = ((c - 1) / t + 1) * t + 1;
        if (nNextStop <= nCol && !m_bTabWithSpace) {
            ++m_nVirtualTabs;
            if (!bCountOnly && pStr) *pStr += '\t';
            c = nNextStop;
        } else {
            ++m_nVirtualSpaces;
            if (!bCountOnly && pStr) *pStr += ' ';
            ++c;
        }
    }
    nPos = strText.GetLength() + 1 + m_nVirtualTabs + m_nVirtualSpaces;
    nCol = c;
}
