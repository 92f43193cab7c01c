// SPDX-License-Identifier: Apache-2.0
// The edit control's left button: placing the caret, selecting by characters, words, whole rows
// and columns, the fold nodes and the selection margin, dragging the selection, the auto-scroll
// timer while selecting, and the end of every mouse operation when the capture goes.
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"

#include <algorithm>
#include <cstring>

namespace {

// Characters that end a word for double clicks and word drags.
BOOL IsWordDelimiter(char ch) {
    // strchr also finds the terminating null, so the ch test keeps '\0' from counting as a
    // delimiter; a null character is therefore treated as part of a word.
    return ch && strchr("&%\"|\t[](){}:,;=+-/\\<>. ", ch) != nullptr;
}

// GetKeyState returns a negative SHORT when the key was down at the time of the message being
// handled, not at the moment of the call.
BOOL IsKeyDown(int nVirtKey) {
    return ::GetKeyState(nVirtKey) < 0;
}

// Auto-scroll moves the caret this many rows past the visible edge on each tick, and ticks every
// kAutoScrollInterval milliseconds.
const int kAutoScrollRows = 3;
const UINT kAutoScrollInterval = 100;

}  // namespace

void CKLVSyntaxEditCtrl::TakeFocus() {
    if (m_hWnd && ::GetFocus() != m_hWnd) SetFocus();
}

// Capture is taken only when this window does not already hold it, so repeated presses don't
// re-enter SetCapture.
void CKLVSyntaxEditCtrl::SetOwnCapture() {
    if (m_hWnd && ::GetCapture() != m_hWnd) SetCapture();
}

void CKLVSyntaxEditCtrl::ReleaseOwnCapture() {
    if (!m_hWnd || ::GetCapture() != m_hWnd) return;
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns; the flag tells OnCaptureChanged
    // that the loss is this control's own, so it does not end the operation.
    m_bReleasingCapture = TRUE;
    ::ReleaseCapture();
    m_bReleasingCapture = FALSE;
}

// Resets every mouse state a press, double click or drag can set, so key handling is no longer
// blocked by them; the timer is killed only while a window exists.
void CKLVSyntaxEditCtrl::EndMouseOperation() {
    if (m_hWnd) KillTimer(kTimerAutoScroll);
    // Read before the reset below, because the caret is put back only after a drag moved it to the
    // drop position.
    const BOOL bWasDragging = m_bDragging;
    m_bArmed = m_bSelecting = m_bDragging = m_bRightDrag = m_bDropAllowed = m_bPressedInSelection = FALSE;
    m_bWordMode = FALSE;
    // The caret leaves the drop position.
    if (bWasDragging) SetCaretScreenPos(FALSE);
}

void CKLVSyntaxEditCtrl::OnCaptureChanged(CWnd* pWnd) {
    // Losing the capture without a release (another window took it, a menu or dialog came up)
    // ends whatever the mouse was doing; otherwise its states would stay and lock out the keys.
    if (!m_bReleasingCapture) EndMouseOperation();
    CWnd::OnCaptureChanged(pWnd);
}

// Releasing first sets m_bReleasingCapture, so OnCaptureChanged skips its own EndMouseOperation
// and the operation ends once, here.
void CKLVSyntaxEditCtrl::OnCancelMode() {
    CWnd::OnCancelMode();
    ReleaseOwnCapture();
    EndMouseOperation();
}

void CKLVSyntaxEditCtrl::OnLButtonDown(UINT, CPoint pt) {
    TakeFocus();
    m_ptLastMouse = pt;
    HideAutoComplete();
    // HitTestSelection records in m_bPressedInSelection whether the press landed inside the
    // selection; it is copied before the states below are reset.
    HitTestSelection(pt);
    const BOOL bInSelection = m_bPressedInSelection;
    m_bDragging = m_bSelecting = m_bArmed = m_bRowSelectionMode = FALSE;
    m_nVirtualCol = 0;
    // An existing selection forces a full repaint (m_nDirtyRow -1), because the press may remove
    // or change it.
    if (m_bSelection) {
        m_nDirtyRow = -1;
        Invalidate(FALSE);
    }
    NotifyValue(KLVSEN_MOUSEDOWN, 0);
    SetOwnCapture();
    m_bRightDrag = FALSE;
    // A press inside the selection moves no caret: the parent is told to start its own drag, or
    // this control's drag starts and TrackDrop follows the mouse.
    if (bInSelection) {
        if (m_bParentDragDrop)
            NotifyValue(KLVSEN_STARTDRAG, 0);
        else
            m_bDragging = TRUE;
        return;
    }
    int nRow = 0, nCol = 0, nPos = 0;
    const DWORD dwHit = HitTest(pt, nRow, nCol, nPos);
    // Group insert mode is switched off only when the press lands somewhere other than the caret.
    if (m_pBuffer && (nRow != m_nCurRow || nPos != m_nCurCharPos)) m_pBuffer->GetUndoManager()->SetGroupInsertMode(FALSE);
    // A press on a fold node or in the selection margin is fully handled there and starts no
    // selection.
    if (PressOnGutter(pt, nRow, dwHit)) return;
    const BOOL bShift = IsKeyDown(VK_SHIFT), bAlt = IsKeyDown(VK_MENU);
    // Ctrl without Alt selects the word under the pointer; arming in word mode makes a following
    // drag grow the selection word by word.
    if (IsKeyDown(VK_CONTROL) && !bAlt) {
        m_bArmed = m_bWordMode = TRUE;
        m_ptWordSelect = pt;
        SelectWordAt(pt);
        return;
    }
    m_bArmed = TRUE;
    m_bWordMode = FALSE;
    // A plain press drops the selection. Shift with no selection anchors it at the caret's old
    // place, which is read here before the caret moves below.
    if (!bShift && !bAlt)
        ClearSelection();
    else if (bShift && !m_bSelection)
        m_ptSelStart = CPoint(m_nDispCol, m_nCurRow);
    m_bColumnSelection = bAlt;
    const CString& strRow = GetRowText(nRow);
    m_nCurRow = nRow;
    // The column is clamped to 1 through the row's end column, then aligned with AlignColumn, so a
    // press past the end of the text lands at the row end.
    m_nDispCol = m_nPrefCol = AlignColumn(strRow, std::clamp(nCol, 1, GetRowEndColumn(strRow)));
    m_nCurCharPos = ColumnToCharPos(strRow, m_nDispCol);
    if (!bShift) m_ptSelStart = m_ptSelEnd = CPoint(m_nDispCol, m_nCurRow);
    // Shift or Alt selects at once instead of arming, so the first mouse move extends the
    // selection directly.
    if (bShift || bAlt) {
        m_ptSelEnd = CPoint(m_nDispCol, m_nCurRow);
        m_bSelection = m_bSelecting = TRUE;
        m_bArmed = FALSE;
    } else if (dwHit & klvHitLeftOfText) {
        // A press in the gutter beside the text selects whole rows.
        m_bRowSelectionMode = TRUE;
        m_nAnchorRow = nRow;
        // Row selection keeps the caret at column 1; ExtendSelectionTo and AutoScroll go on with
        // it only while the caret stays there.
        m_nDispCol = m_nPrefCol = m_nCurCharPos = 1;
        SetRowRangeSelection(nRow, nRow);
        m_nDirtyRow = -1;
        Invalidate(FALSE);
    }
    EnsureVisible(m_nCurRow, m_nDispCol, FALSE, TRUE);
    // Every press that reaches here starts the auto-scroll timer; AutoScroll stops it once the
    // button is up.
    SetTimer(kTimerAutoScroll, kAutoScrollInterval, nullptr);
}

// Returns TRUE when the press was taken by a fold node or the selection margin, and FALSE when
// OnLButtonDown should go on with it.
BOOL CKLVSyntaxEditCtrl::PressOnGutter(CPoint pt, int nRow, DWORD dwHit) {
    if (IsOverNode(pt)) {
        ClearSelection();
        ToggleCollapse(nRow);
        return TRUE;
    }
    if (!m_bSelMargin || pt.x >= m_nSelMarginWidth) return FALSE;
    ClearSelection();
    // Screen row numbers start at 1; the max guards against a zero row height.
    const int nScreenRow = pt.y / std::max(GetRowHeight(), 1) + 1;
    // The parent may take the click for itself; else it toggles the row's breakpoint.
    if (NotifyRows(KLVSEN_MARGINCLICK, nRow, nScreenRow) == 0 && !(dwHit & klvHitRowClamped)) {
        ToggleBreakpoint(nRow);
        SetCurPos(nRow, 1, FALSE, TRUE);
    }
    return TRUE;
}

// Selects whole rows between the two rows. For example, anchor 5 and row 3 in a 10-row text give
// start (1,3) and end (1,6), then a swap, so the caret end lies at the top. The last row has no
// next row, so its end is its own end column.
void CKLVSyntaxEditCtrl::SetRowRangeSelection(int nAnchorRow, int nRow) {
    const int nRows = std::max(GetRowCount(), 1);
    const int nFirst = std::min(nAnchorRow, nRow), nLast = std::max(nAnchorRow, nRow);
    m_bSelection = TRUE;
    m_ptSelStart = CPoint(1, nFirst);
    m_ptSelEnd = nLast < nRows ? CPoint(1, nLast + 1) : CPoint(GetRowEndColumn(GetRowText(nLast)), nLast);
    if (nRow < nAnchorRow) std::swap(m_ptSelStart, m_ptSelEnd);
}

// With bRawColumn the column may lie past the row's text, as column selection needs; otherwise it
// is clamped to the row end and aligned.
void CKLVSyntaxEditCtrl::MoveCaretToPoint(CPoint pt, BOOL bRawColumn) {
    int nRow = 0, nCol = 0, nPos = 0;
    HitTest(pt, nRow, nCol, nPos);
    const CString& strRow = GetRowText(nRow);
    m_nCurRow = nRow;
    nCol = std::max(nCol, 1);
    m_nDispCol = bRawColumn ? nCol : AlignColumn(strRow, std::min(nCol, GetRowEndColumn(strRow)));
    m_nPrefCol = m_nDispCol;
    m_nCurCharPos = ColumnToCharPos(strRow, m_nDispCol);
}

void CKLVSyntaxEditCtrl::OnMouseMove(UINT nFlags, CPoint pt) {
    m_ptLastMouse = pt;
    // The first move after an armed press turns it into a selection; in word mode the caret stays
    // where SelectWordAt put it.
    if (m_bArmed) {
        m_bArmed = FALSE;
        m_bSelecting = TRUE;
        if (!m_bWordMode) MoveCaretToPoint(pt, m_bColumnSelection);
    }
    if (m_bSelecting) {
        // The button was released without this window getting the button-up, so the selection
        // stops here.
        if (!IsKeyDown(VK_LBUTTON)) {
            m_bColumnSelection = m_bSelecting = m_bArmed = FALSE;
            CWnd::OnMouseMove(nFlags, pt);
            return;
        }
        ExtendSelectionTo(pt);
    } else if (m_bDragging) {
        TrackDrop(pt);
    }
    // The test runs again on every move, so m_bPressedInSelection follows the pointer.
    HitTestSelection(pt);
    ShowCollapsedTip(pt);
    CWnd::OnMouseMove(nFlags, pt);
}

void CKLVSyntaxEditCtrl::ExtendSelectionTo(CPoint pt) {
    // After a scroll, the whole window has to be repainted, not just one row.
    if (m_bScrolled) {
        m_nDirtyRow = -1;
        m_bScrolled = FALSE;
    }
    if (m_bWordMode)
        SelectWordAt(pt);
    else
        MoveCaretToPoint(pt, m_bColumnSelection);
    m_ptSelEnd = CPoint(m_nDispCol, m_nCurRow);
    if (m_bRowSelectionMode) {
        // Row selection goes on only while the pointer stays left of the text and the caret is at
        // column 1. Otherwise it drops to a character selection and forces a full repaint.
        if (pt.x < m_nTextLeftOffset && m_nDispCol == 1) {
            SetRowRangeSelection(m_nAnchorRow, m_nCurRow);
        } else {
            m_bRowSelectionMode = FALSE;
            m_nDirtyRow = -1;
        }
    }
    m_bSelection = TRUE;
    // A pending full repaint (-1) stays; otherwise only the caret row is repainted, except in
    // column selection, which spans rows.
    if (m_nDirtyRow != -1) m_nDirtyRow = m_bColumnSelection ? -1 : m_nCurRow;
    EnsureVisible(m_nCurRow, m_nDispCol, TRUE, FALSE);
    UpdateWindow();
    NotifyValue(KLVSEN_LAYOUT, 3);
}

void CKLVSyntaxEditCtrl::TrackDrop(CPoint pt) {
    CRect rcText;
    GetClientRect(&rcText);
    rcText.left = m_nTextLeftOffset;
    // Outside the text area, nothing can be dropped and the "no" cursor shows.
    if (!rcText.PtInRect(pt)) {
        m_bDropAllowed = FALSE;
        ::SetCursor(::LoadCursor(nullptr, IDC_NO));
        return;
    }
    int nRow = 0, nCol = 0, nPos = 0;
    HitTest(pt, nRow, nCol, nPos);
    const CString& strRow = GetRowText(nRow);
    // Column selection keeps the raw column; otherwise the column is clamped to the row and
    // aligned, as a press would be.
    nCol = m_bColumnSelection ? std::max(nCol, 1) : AlignColumn(strRow, std::clamp(nCol, 1, GetRowEndColumn(strRow)));
    m_ptDrop = CPoint(nCol, nRow);
    // Text can't be dropped inside the selection it came from.
    m_bDropAllowed = !IsInSelection(nRow, nCol);
    // The caret shows where the text would land.
    const int x = (nCol - GetHScrollPos() - 1) * GetCharWidth() + m_nTextLeftOffset;
    SetCaretAt(std::max(x, m_nTextLeftOffset), (GetScreenRow(m_nTopRow, nRow) - 1) * GetRowHeight());
    RefreshCursor();
}

void CKLVSyntaxEditCtrl::OnLButtonUp(UINT nFlags, CPoint pt) {
    // A release without this window's capture belongs to no operation of this control.
    if (!m_hWnd || ::GetCapture() != m_hWnd) {
        CWnd::OnLButtonUp(nFlags, pt);
        return;
    }
    if (!m_bFocus) {
        // Without the focus the release only ends what the press began.
        ReleaseOwnCapture();
        EndMouseOperation();
        return;
    }
    ReleaseOwnCapture();
    KillTimer(kTimerAutoScroll);
    // Finishing a row selection at column 1: if the caret row lies from the first selected row up
    // to, but not including, the end row, and is not the last row, the caret moves down one row
    // before its character position is normalized.
    if (m_bRowSelectionMode && m_nDispCol == 1 && m_bSelection) {
        const CPoint ptStart = GetOrderedSelection(TRUE), ptEnd = GetOrderedSelection(FALSE);
        if (m_nCurRow >= ptStart.y && m_nCurRow < ptEnd.y && m_nCurRow < GetRowCount()) ++m_nCurRow;
        m_nCurCharPos = NormalizeColumn(m_nCurRow, m_nDispCol);
    }
    m_bSelecting = m_bArmed = FALSE;
    if (m_bDragging) {
        // DropText gets whether Ctrl is down; a drop that isn't allowed only clears the selection.
        if (m_bDropAllowed)
            DropText(IsKeyDown(VK_CONTROL));
        else
            ClearSelection();
    }
    m_bDragging = m_bDropAllowed = m_bPressedInSelection = m_bWordMode = FALSE;
    m_nDirtyRow = -1;
    EnsureVisible(m_nCurRow, m_nDispCol, TRUE, TRUE);
    UpdateWindow();
}

void CKLVSyntaxEditCtrl::OnLButtonDblClk(UINT, CPoint pt) {
    TakeFocus();
    KillTimer(kTimerAutoScroll);
    // A double click on a collapsed block's placeholder toggles it; m_ptLastHover is reset so the
    // tip is worked out again for this point.
    if (CKLVSyntaxEditCollapsedData* pData = HitTestCollapsedBlock(pt)) {
        ToggleCollapse(FindCollapsedRow(pData));
        m_ptLastHover = CPoint(-1, -1);
        ShowCollapsedTip(pt);
        return;
    }
    // Like a press, the double click holds the mouse until its release.
    SetOwnCapture();
    // Armed in word mode, a drag after the double click grows the selection by whole words.
    m_bArmed = m_bWordMode = TRUE;
    m_bRowSelectionMode = FALSE;
    m_ptWordSelect = pt;
    SelectWordAt(pt);
}

// Searches the collapsed rows recorded by the last paint for the row holding pData; if none
// matches, it returns the block's start line.
int CKLVSyntaxEditCtrl::FindCollapsedRow(const CKLVSyntaxEditCollapsedData* pData) const {
    for (int i = 0; i < m_arCollapsedRows.GetSize(); ++i) {
        const int nRow = static_cast<int>(m_arCollapsedRows[i]);
        if (GetCollapsedData(nRow) == pData) return nRow;
    }
    return pData->block.lcStart.nLine;
}

void CKLVSyntaxEditCtrl::SelectWordAt(CPoint pt) {
    int nRow = 0, nCol = 0, nPos = 0;
    // The character under the pointer, not the nearest boundary.
    HitTest(CPoint(pt.x - GetCharWidth() / 2, pt.y), nRow, nCol, nPos);
    // Rows outside the text select nothing and leave the caret alone.
    if (nRow < 1 || nRow > GetRowCount()) return;
    const CString strRow = GetRowText(nRow);
    // Zero-based index into the row. For example, in "foo bar" with the pointer on 'a' (index 5),
    // the loops give a=4 and b=7, so character positions 5 through 8 become the word's columns.
    const int i = std::clamp(nPos - 1, 0, std::max(strRow.GetLength() - 1, 0));
    int a = i, b = i;
    if (strRow.IsEmpty()) {
        b = a = 0;
    } else if (IsWordDelimiter(strRow[i])) {
        b = i + 1;
    } else {
        while (a > 0 && !IsWordDelimiter(strRow[a - 1])) --a;
        while (b < strRow.GetLength() && !IsWordDelimiter(strRow[b])) ++b;
    }
    const CPoint ptWordStart(CharPosToColumn(strRow, a + 1), nRow), ptWordEnd(CharPosToColumn(strRow, b + 1), nRow);
    // The first call of a word selection stores the anchor word and starts auto-scroll.
    if (!m_bSelecting) {
        m_ptWordStart = m_ptSelStart = ptWordStart;
        m_ptWordEnd = m_ptSelEnd = ptWordEnd;
        if (m_hWnd) SetTimer(kTimerAutoScroll, kAutoScrollInterval, nullptr);
    } else {
        // The first word stays selected; the selection grows to the far side of this one.
        const BOOL bAfter = ptWordStart.y > m_ptWordStart.y || (ptWordStart.y == m_ptWordStart.y && ptWordStart.x >= m_ptWordStart.x);
        m_ptSelStart = bAfter ? m_ptWordStart : m_ptWordEnd;
        m_ptSelEnd = bAfter ? ptWordEnd : ptWordStart;
    }
    // The caret sits at the selection end, which is the moving side.
    m_nCurRow = m_ptSelEnd.y;
    m_nDispCol = m_nPrefCol = m_ptSelEnd.x;
    m_nCurCharPos = NormalizeColumn(m_nCurRow, m_nDispCol);
    m_bSelection = TRUE;
    m_nDirtyRow = -1;
    EnsureVisible(m_nCurRow, m_nDispCol, TRUE, TRUE);
}

// The parse-redraw timer fires once: it is killed before the repaint. Unknown timers go to the
// base class.
void CKLVSyntaxEditCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimerAutoScroll) {
        AutoScroll();
        return;
    }
    if (nIDEvent != kTimerParseRedraw) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kTimerParseRedraw);
    RepaintForParse(FALSE);
}

void CKLVSyntaxEditCtrl::AutoScroll() {
    // AutoScroll is driven by the timer, so it checks the button itself.
    if (!IsKeyDown(VK_LBUTTON)) {
        // The button is up: no selection goes on.
        m_bColumnSelection = m_bSelecting = m_bArmed = FALSE;
        KillTimer(kTimerAutoScroll);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    const CPoint pt = m_ptLastMouse;
    const int nVisible = std::max(GetVisibleRowCount(), 1);
    int nTarget = 0;
    // Above the window, the target is three rows above the top row, but not before row 1. Below
    // the visible rows, it is three rows past the last visible document row as GetDocRow maps it.
    // Inside the window, nothing scrolls.
    if (pt.y < 0)
        nTarget = std::max(m_nTopRow - kAutoScrollRows, 1);
    else if (pt.y >= nVisible * GetRowHeight())
        nTarget = GetDocRow(m_nTopRow, nVisible) + kAutoScrollRows;
    else
        return;
    // The column comes from the pointer; the row is then replaced by the target row.
    MoveCaretToPoint(pt, m_bColumnSelection);
    m_nCurRow = std::clamp(nTarget, 1, std::max(GetRowCount(), 1));
    if (m_bColumnSelection)
        m_nCurCharPos = ColumnToCharPos(GetRowText(m_nCurRow), m_nDispCol);
    else
        m_nCurCharPos = NormalizeColumn(m_nCurRow, m_nDispCol);
    m_ptSelEnd = CPoint(m_nDispCol, m_nCurRow);
    if (m_bRowSelectionMode && m_nDispCol == 1) SetRowRangeSelection(m_nAnchorRow, m_nCurRow);
    m_bSelection = TRUE;
    m_nDirtyRow = -1;
    EnsureVisible(m_nCurRow, m_nDispCol, TRUE, TRUE);
    UpdateWindow();
    NotifyValue(KLVSEN_LAYOUT, 3);
}
