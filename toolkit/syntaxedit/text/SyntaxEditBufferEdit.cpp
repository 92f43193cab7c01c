// SPDX-License-Identifier: Apache-2.0
// The buffer's text: reading rows and ranges, display columns, inserting and deleting.
#include "toolkit/syntaxedit/text/SyntaxEditBufferManager.h"

#include "toolkit/syntaxedit/text/SyntaxEditTextFormat.h"

#include <algorithm>
#include <cstdlib>

namespace {

// This shared empty string lets RowText return a reference for any row number, including rows that
// do not exist.
const CString g_strNoRow;

}  // namespace

// Rows are numbered from 1. The reference stays valid only until that row is changed.
const CString& CKLVSyntaxEditBufferManager::RowText(int nRow) const {
    return m_arRows.IsRow(nRow) ? m_arRows.GetAt(nRow) : g_strNoRow;
}

BOOL CKLVSyntaxEditBufferManager::GetLineText(int nRow, CString& strText, BOOL bAddCRLF, int eCRLFStyle) const {
    // The text is always filled in (empty for a missing row), and the result tells whether the row
    // exists. An invalid eCRLFStyle falls back to the buffer's own line-end style.
    strText = RowText(nRow);
    if (bAddCRLF)
        strText += CKLVSyntaxEditTextFormat::GetLineEndText(CKLVSyntaxEditTextFormat::IsStyle(eCRLFStyle) ? eCRLFStyle
                                                                                                       : m_eCRLFStyle);
    return m_arRows.IsRow(nRow);
}

CString CKLVSyntaxEditBufferManager::GetLineEndText() const {
    return CKLVSyntaxEditTextFormat::GetLineEndText(m_eCRLFStyle);
}

BOOL CKLVSyntaxEditBufferManager::IsLineEndAt(LPCSTR pText, BOOL bEndsHere) const {
    if (!pText) return FALSE;
    LPCSTR pszLineEnd = CKLVSyntaxEditTextFormat::GetLineEndText(m_eCRLFStyle);
    const int nLen = lstrlenA(pszLineEnd);
    // When bEndsHere is set, pText points at the last character of the line end, so it moves back
    // by the line end's length minus 1. For a two-character line end, it moves back one to the
    // first character.
    if (bEndsHere) pText -= nLen - 1;
    return strncmp(pText, pszLineEnd, nLen) == 0;
}

int CKLVSyntaxEditBufferManager::GetMaxLineLength(int nRowFrom, int nRowTo) const {
    const int nLastRow = m_arRows.GetRowCount();
    if (nLastRow == 0) return 0;
    nRowFrom = std::clamp(nRowFrom, 1, nLastRow);
    // The first row is clamped to 1..count; a negative or too-large last row means "through the
    // last row".
    if (nRowTo < 0 || nRowTo > nLastRow) nRowTo = nLastRow;
    int nMax = 0;
    for (int nRow = nRowFrom; nRow <= nRowTo; ++nRow) nMax = std::max(nMax, m_arRows.GetAt(nRow).GetLength());
    return nMax;
}

int CKLVSyntaxEditBufferManager::CalcDisplayColumn(int nRow, int nCharPos) {
    const CString& strRow = RowText(nRow);
    nCharPos = std::clamp(nCharPos, 0, strRow.GetLength());
    int nCol = 1;
    for (int i = 0; i < nCharPos; ++i)
        nCol = strRow[i] == '\t' ? nCol + m_nTabSize - (nCol - 1) % m_nTabSize : nCol + 1;
    return nCol;
}

// This is the inverse of CalcDisplayColumn: it counts the characters lying before display column
// nDispCol, and stops at the end of the row. With tab size 4 and "a\tb", column 5 gives 2. Column
// 3, which falls inside the tab, also gives 2, the character after the tab.
int CKLVSyntaxEditBufferManager::CalcCharPos(int nRow, int nDispCol) {
    const CString& strRow = RowText(nRow);
    int nPos = 0;   // 0-based display position of character i
    int i = 0;
    for (; i < strRow.GetLength() && nPos + 1 < nDispCol; ++i)
        nPos = strRow[i] == '\t' ? (nPos / m_nTabSize + 1) * m_nTabSize : nPos + 1;
    return i;
}

UINT CKLVSyntaxEditBufferManager::CalcAveDataSize(int nRowFrom, int nRowTo) {
    // The estimate is rounded up to whole kilobytes: 10 rows with an average size of 80 give 800 /
    // 1024 = 0, then + 1, for 1024.
    return static_cast<UINT>((std::abs(nRowTo - nRowFrom) * m_nAverageRowSize / 1024 + 1) * 1024);
}

BOOL CKLVSyntaxEditBufferManager::InsertText(LPCSTR lpszText, int nRow, int nCol, CKLVSyntaxEditPosition* pEnd,
                                             BOOL bAddUndo) {
    CTextLock textLock(this);
    nRow = std::max(nRow, 1);
    nCol = std::max(nCol, 1);
    BOOL bEndsWithLineEnd = FALSE;
    std::vector<CString> arLines =
        CKLVSyntaxEditTextFormat::SplitLines(lpszText, lpszText ? strlen(lpszText) : 0, &bEndsWithLineEnd);
    CKLVSyntaxEditPosition posEnd(nRow, nCol);
    // Empty or null text changes nothing, and the end position equals the start position.
    if (arLines.empty()) {
        if (pEnd) *pEnd = posEnd;
        return TRUE;
    }
    m_arRows.EnsureRow(nRow);
    CString& strRow = m_arRows.ElementAt(nRow);
    CString strTail, strOverwritten, strPadding;
    // The row is split at the insertion point. In overwrite mode, the first inserted line replaces
    // up to its own length of the tail, and only on the first row.
    if (nCol - 1 < strRow.GetLength()) {
        strTail = strRow.Mid(nCol - 1);
        strRow = strRow.Left(nCol - 1);
        if (m_bOverwrite) {
            const int nCovered = std::min(arLines.front().GetLength(), strTail.GetLength());
            strOverwritten = strTail.Left(nCovered);
            strTail = strTail.Mid(nCovered);
        }
    } else {
        // A column past the row's end is filled with spaces: for the row "ab" and nCol 5, two
        // spaces are added, and the insertion starts at column 3.
        strPadding = CString(' ', nCol - 1 - strRow.GetLength());
    }
    // Padding is part of what was inserted, so that undo takes it out again.
    const int nStartCol = strRow.GetLength() + 1;
    strRow += strPadding + arLines.front();

    std::vector<CString> arNewRows(std::make_move_iterator(arLines.begin() + 1), std::make_move_iterator(arLines.end()));
    // If the text ends with a line end, the tail becomes its own new row and the end position is
    // that row's column 1. Otherwise the tail is joined to the last inserted line: inserting "xy"
    // at (1,2) in "abc" gives "axybc" with the end at (1,4).
    if (bEndsWithLineEnd) {
        arNewRows.push_back(strTail);
        posEnd = CKLVSyntaxEditPosition(nRow + static_cast<int>(arNewRows.size()), 1);
    } else {
        CString& strLast = arNewRows.empty() ? strRow : arNewRows.back();
        posEnd = CKLVSyntaxEditPosition(nRow + static_cast<int>(arNewRows.size()), strLast.GetLength() + 1);
        strLast += strTail;
    }
    m_arRows.InsertRows(nRow + 1, arNewRows);
    if (pEnd) *pEnd = posEnd;

    if (bAddUndo) {
        CKLVSyntaxEditPosition posStart(nRow, nStartCol);
        // The undo text is the padding plus the whole original text, line ends included, from the
        // first padded column to the end position.
        CString strInserted = strPadding + lpszText;
        if (m_bOverwrite && !strOverwritten.IsEmpty()) {
            // An overwrite is recorded as a replace command, which keeps the overwritten
            // characters. Group insert mode is turned off first.
            m_undoManager.SetGroupInsertMode(FALSE);
            m_undoManager.AddCommand(std::make_unique<CKLVSyntaxEditReplaceStringCommand>(
                this, strInserted, strOverwritten, posStart, posEnd));
        } else {
            m_undoManager.AddCommand(
                std::make_unique<CKLVSyntaxEditInsertStringCommand>(this, strInserted, posStart, posEnd));
        }
    }
    return TRUE;
}

BOOL CKLVSyntaxEditBufferManager::InsertTextBlock(LPCSTR lpszText, int nRow, int nCol, CKLVSyntaxEditPosition* pEnd,
                                                  BOOL bAddUndo) {
    nRow = std::max(nRow, 1);
    std::vector<CString> arLines = CKLVSyntaxEditTextFormat::SplitLines(lpszText, lpszText ? strlen(lpszText) : 0);
    // This is the display column of character index nCol - 1, and every line of the block is
    // placed at it on the following rows.
    const int nDispCol = CalcDisplayColumn(nRow, nCol - 1);
    // Group insert mode lets the per-row inserts, and the line ends added below, be recorded as a
    // group until it is switched off at the end.
    if (bAddUndo) m_undoManager.SetGroupInsertMode(TRUE);
    CKLVSyntaxEditPosition posEnd(nRow, nCol);
    for (size_t i = 0; i < arLines.size(); ++i) {
        const int nLineRow = nRow + static_cast<int>(i);
        // Rows the block reaches past the end are made by line ends, so that undo takes them out.
        const int nLastRow = m_arRows.GetRowCount();
        // An empty buffer gets its row from InsertText's EnsureRow instead of from an added line
        // end.
        if (nLineRow > nLastRow && nLastRow > 0)
            InsertText(GetLineEndText(), nLastRow, RowText(nLastRow).GetLength() + 1, nullptr, bAddUndo);
        const int nCharPos = CalcCharPos(nLineRow, nDispCol);
        const int nRowWidth = CalcDisplayColumn(nLineRow, nCharPos);
        // A row that ends before the block's column is padded out to it: for nDispCol 9 and the
        // row "abc", the character position is 3, the width is 4, and the text goes in at column 3
        // + 1 + 5 = 9.
        InsertText(arLines[i], nLineRow, nCharPos + 1 + std::max(0, nDispCol - nRowWidth), &posEnd, bAddUndo);
    }
    if (bAddUndo) m_undoManager.SetGroupInsertMode(FALSE);
    if (pEnd) *pEnd = posEnd;
    return TRUE;
}

BOOL CKLVSyntaxEditBufferManager::DeleteText(int nRowFrom, int nColFrom, int nRowTo, int nColTo, BOOL bAddUndo,
                                             BOOL bDispCol) {
    CTextLock textLock(this);
    // The endpoints are put in order, and with bDispCol set the columns are display columns turned
    // into character offsets.
    if (CKLVSyntaxEditPosition(nRowTo, nColTo) < CKLVSyntaxEditPosition(nRowFrom, nColFrom)) {
        std::swap(nRowFrom, nRowTo);
        std::swap(nColFrom, nColTo);
    }
    if (!m_arRows.IsRow(nRowFrom)) return FALSE;
    // 0-based character offsets, clamped to the rows; a range past the last row ends there.
    int nFrom = bDispCol ? CalcCharPos(nRowFrom, nColFrom) : nColFrom - 1;
    int nTo = bDispCol ? CalcCharPos(nRowTo, nColTo) : nColTo - 1;
    if (!m_arRows.IsRow(nRowTo)) {
        nRowTo = m_arRows.GetRowCount();
        nTo = RowText(nRowTo).GetLength();
    }
    nFrom = std::clamp(nFrom, 0, RowText(nRowFrom).GetLength());
    nTo = std::clamp(nTo, 0, RowText(nRowTo).GetLength());
    if (nRowFrom == nRowTo && nTo < nFrom) std::swap(nFrom, nTo);
    // A range that is empty after clamping deletes nothing, records no undo, and returns FALSE.
    if (nRowFrom == nRowTo && nFrom == nTo) return FALSE;

    // The undo text is taken before the rows change; its positions are 1-based character columns.
    if (bAddUndo) {
        CString strDeleted = GetRangeText(nRowFrom, nFrom, nRowTo, nTo);
        m_undoManager.AddCommand(std::make_unique<CKLVSyntaxEditDeleteStringCommand>(
            this, strDeleted, CKLVSyntaxEditPosition(nRowFrom, nFrom + 1), CKLVSyntaxEditPosition(nRowTo, nTo + 1)));
    }
    CString& strFirst = m_arRows.ElementAt(nRowFrom);
    if (nRowFrom == nRowTo) {
        strFirst.Delete(nFrom, nTo - nFrom);
        return TRUE;
    }
    // For a range over several rows, the head of the first row is joined to the tail of the last
    // row, and the rows after the first, up to and including the last, are removed.
    strFirst = strFirst.Left(nFrom) + m_arRows.GetAt(nRowTo).Mid(nTo);
    m_arRows.RemoveRows(nRowFrom + 1, nRowTo - nRowFrom);
    return TRUE;
}

// nFrom and nTo are 0-based character offsets. The rows "abc" and "def" from (1,1) to (2,2) give
// "bc", a line end, then "de".
CString CKLVSyntaxEditBufferManager::GetRangeText(int nRowFrom, int nFrom, int nRowTo, int nTo, int eCRLFStyle) const {
    if (nRowFrom == nRowTo) return RowText(nRowFrom).Mid(nFrom, nTo - nFrom);
    LPCSTR pszLineEnd = CKLVSyntaxEditTextFormat::GetLineEndText(
        CKLVSyntaxEditTextFormat::IsStyle(eCRLFStyle) ? eCRLFStyle : m_eCRLFStyle);
    CString strText = RowText(nRowFrom).Mid(nFrom);
    for (int nRow = nRowFrom + 1; nRow < nRowTo; ++nRow) strText += pszLineEnd + RowText(nRow);
    strText += pszLineEnd + RowText(nRowTo).Left(nTo);
    return strText;
}

BOOL CKLVSyntaxEditBufferManager::GetBuffer(int nRowFrom, int nColFrom, int nRowTo, int nColTo, CMemFile& file,
                                            BOOL bColumnMode, int eCRLFStyle) {
    if (CKLVSyntaxEditPosition(nRowTo, nColTo) < CKLVSyntaxEditPosition(nRowFrom, nColFrom)) {
        std::swap(nRowFrom, nRowTo);
        std::swap(nColFrom, nColTo);
    }
    CString strText;
    // In column mode, each row's slice between the two display columns is padded with spaces to
    // the full width, and every slice, the last one too, is followed by a line end. For columns 3
    // to 6 on the row "ab", the slice is three spaces.
    if (bColumnMode) {
        LPCSTR pszLineEnd = CKLVSyntaxEditTextFormat::GetLineEndText(
            CKLVSyntaxEditTextFormat::IsStyle(eCRLFStyle) ? eCRLFStyle : m_eCRLFStyle);
        const int nLeft = std::min(nColFrom, nColTo), nRight = std::max(nColFrom, nColTo);
        for (int nRow = nRowFrom; nRow <= nRowTo; ++nRow) {
            const int nFrom = CalcCharPos(nRow, nLeft), nTo = CalcCharPos(nRow, nRight);
            CString strSlice = RowText(nRow).Mid(nFrom, nTo - nFrom);
            if (strSlice.GetLength() < nRight - nLeft) strSlice += CString(' ', nRight - nLeft - strSlice.GetLength());
            strText += strSlice + pszLineEnd;
        }
    } else {
        strText = GetRangeText(nRowFrom, CalcCharPos(nRowFrom, nColFrom), nRowTo, CalcCharPos(nRowTo, nColTo),
                               eCRLFStyle);
    }
    // The text is written as bytes without a terminating zero, and the result is always TRUE.
    file.Write(strText.GetString(), static_cast<UINT>(strText.GetLength()));
    return TRUE;
}

BOOL CKLVSyntaxEditBufferManager::ChangeCase(int nRow, int nDispFrom, int nDispTo, BOOL bUpper, BOOL bAddUndo) {
    CTextLock textLock(this);
    if (!m_arRows.IsRow(nRow)) return FALSE;
    // The display columns become character offsets, and an empty range changes nothing.
    const int nFrom = CalcCharPos(nRow, nDispFrom), nTo = CalcCharPos(nRow, nDispTo);
    if (nTo <= nFrom) return FALSE;
    CString& strRow = m_arRows.ElementAt(nRow);
    CString strOld = strRow.Mid(nFrom, nTo - nFrom);
    CString strNew = strOld;
    LPSTR pszNew = strNew.GetBuffer();
    // The case is changed in a copy of the range, so the old text stays available for the undo
    // command.
    bUpper ? ::CharUpperBuffA(pszNew, nTo - nFrom) : ::CharLowerBuffA(pszNew, nTo - nFrom);
    strNew.ReleaseBuffer(nTo - nFrom);
    strRow = strRow.Left(nFrom) + strNew + strRow.Mid(nTo);
    if (bAddUndo)
        m_undoManager.AddCommand(std::make_unique<CKLVSyntaxEditReplaceStringCommand>(
            this, strNew, strOld, CKLVSyntaxEditPosition(nRow, nFrom + 1), CKLVSyntaxEditPosition(nRow, nTo + 1)));
    return TRUE;
}
