// SPDX-License-Identifier: Apache-2.0
// The edit control's margins, scroll bars (its own or the parent view's), scrolling by rows,
// pages, columns and the wheel, and the mouse cursor over its areas.
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"

#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"

#include <algorithm>

// Adds up the left edge of the text area: the selection margin (when shown), the line-number
// column (when shown), the node column (when shown) and 4 pixels of padding. The line-number
// column is one digit wider than the row count needs, plus 2 pixels. For example, with CountDigits
// giving 3 and a character width of 8, it is (3+1)*8+2 = 34 pixels.
void CKLVSyntaxEditCtrl::RecalcMargins() {
    const int nOldOffset = m_nTextLeftOffset;
    int nOffset = m_bSelMargin ? m_nSelMarginWidth : 0;
    m_nLineNumberWidth = 0;
    if (m_bLineNumbers) {
        int nCharWidth = GetCharWidth();
        // Without a window there is no device context, so the text font's character width is used
        // instead of the line-number font's.
        if (m_hWnd) {
            CClientDC dc(this);
            CFont* pOld = dc.SelectObject(GetPaintManager()->GetLineNumberFont());
            TEXTMETRIC tm{};
            if (dc.GetTextMetrics(&tm)) nCharWidth = tm.tmAveCharWidth;
            dc.SelectObject(pOld);
        }
        m_nLineNumberWidth = (CKLVSyntaxEditPaintManager::CountDigits(GetRowCount()) + 1) * nCharWidth + 2;
        nOffset += m_nLineNumberWidth;
    }
    if (m_bShowNodes) nOffset += m_nNodeSize;
    nOffset += 4;
    m_nTextLeftOffset = nOffset;
    // The dirty-row reset, caret move and full repaint happen only when the offset changes, so
    // repeated calls from UpdateScrollBars cost nothing.
    if (nOffset == nOldOffset) return;
    m_nDirtyRow = -1;
    SetCaretScreenPos(TRUE);
    if (m_hWnd) Invalidate(TRUE);
}

// Compares document rows directly with m_nTopRow plus the visible row count, without mapping
// through GetDocRow, and includes the row at that sum.
BOOL CKLVSyntaxEditCtrl::IsRowVisible(int nRow) const {
    if (nRow < 1 || nRow > GetRowCount()) return FALSE;
    return nRow >= m_nTopRow && nRow <= m_nTopRow + GetVisibleRowCount();
}

// Every bar helper goes through this, so the parent view's bars are used only when the flag is set
// and the parent is a CView with a window; otherwise the control's own bars are used.
CWnd* CKLVSyntaxEditCtrl::GetScrollBarOwner() {
    if (m_bUseParentScrollBars && m_pParentWnd && m_pParentWnd->IsKindOf(RUNTIME_CLASS(CView)) &&
        m_pParentWnd->GetSafeHwnd())
        return m_pParentWnd;
    return this;
}

BOOL CKLVSyntaxEditCtrl::HasHorzBar() {
    CWnd* pOwner = GetScrollBarOwner();
    return pOwner->GetSafeHwnd() && (pOwner->GetStyle() & WS_HSCROLL);
}

// The structure is zeroed first, so a caller that ignores the result sees zero fields when the
// owner has no window or GetScrollInfo fails.
BOOL CKLVSyntaxEditCtrl::GetBarInfo(int nBar, SCROLLINFO& si, UINT nMask) {
    si = SCROLLINFO{};
    si.cbSize = sizeof si;
    si.fMask = nMask;
    CWnd* pOwner = GetScrollBarOwner();
    return pOwner->GetSafeHwnd() && ::GetScrollInfo(pOwner->GetSafeHwnd(), nBar, &si);
}

namespace {

// Whether the bar already holds every value that si sets.
bool BarHolds(HWND hWnd, int nBar, const SCROLLINFO& si) {
    // Only the parts selected by si.fMask are compared; SIF_DISABLENOSCROLL and the track position
    // never count. A failed read returns false, so the caller still sets the bar.
    SCROLLINFO held{};
    held.cbSize = sizeof held;
    held.fMask = SIF_ALL;
    if (!::GetScrollInfo(hWnd, nBar, &held)) return false;
    return (!(si.fMask & SIF_RANGE) || (held.nMin == si.nMin && held.nMax == si.nMax)) &&
           (!(si.fMask & SIF_PAGE) || held.nPage == si.nPage) && (!(si.fMask & SIF_POS) || held.nPos == si.nPos);
}

}  // namespace

void CKLVSyntaxEditCtrl::SetBarInfo(int nBar, SCROLLINFO& si, BOOL bRedraw) {
    // Fills in cbSize, so callers only need to set fMask and the fields it names.
    si.cbSize = sizeof si;
    CWnd* pOwner = GetScrollBarOwner();
    const HWND hOwner = pOwner->GetSafeHwnd();
    // Setting a bar redraws it, which costs a keystroke several milliseconds under load: a
    // keystroke that leaves the rows count and the longest row alone sets nothing.
    if (hOwner && !BarHolds(hOwner, nBar, si)) ::SetScrollInfo(hOwner, nBar, &si, bRedraw);
}

void CKLVSyntaxEditCtrl::EnableBar(int nBar, BOOL bEnable) {
    CWnd* pOwner = GetScrollBarOwner();
    if (pOwner->GetSafeHwnd()) ::EnableScrollBar(pOwner->GetSafeHwnd(), nBar, bEnable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

// Replaces the whole cached m_siHorz, but only when a horizontal bar exists and can be read.
void CKLVSyntaxEditCtrl::ReadHorzScrollInfo() {
    SCROLLINFO si;
    if (HasHorzBar() && GetBarInfo(SB_HORZ, si, SIF_ALL)) m_siHorz = si;
}

void CKLVSyntaxEditCtrl::SetHorzScrollPos(int nPos) {
    // Negative positions become 0 before they reach the bar.
    m_siHorz.nPos = std::max(nPos, 0);
    SCROLLINFO si{};
    si.fMask = SIF_POS;
    si.nPos = m_siHorz.nPos;
    SetBarInfo(SB_HORZ, si);
    // A bar whose range is smaller keeps its own position; painting reads ours.
    SCROLLINFO siRead;
    // Windows keeps nPos within nMax - nPage + 1. With nMin 0, nMax 100 and nPage 40, asking for
    // 90 leaves the bar at 61, and m_siHorz.nPos follows it.
    if (HasHorzBar() && GetBarInfo(SB_HORZ, siRead, SIF_POS)) m_siHorz.nPos = siRead.nPos;
}

// The range is 1 to the total that GetVisibleRowNumber gives for -1, the page is the visible row
// count, and the position is the top row's visible-row number. When the total is smaller than a
// page, the bar is only disabled and keeps its old values.
void CKLVSyntaxEditCtrl::UpdateVScrollBar() {
    if (GetRowHeight() <= 0 || !m_hWnd) return;
    const int nVisible = GetVisibleRowCount(), nTotal = GetVisibleRowNumber(-1);
    SCROLLINFO si{};
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 1;
    si.nMax = nTotal;
    si.nPage = static_cast<UINT>(nVisible);
    si.nPos = GetVisibleRowNumber(m_nTopRow);
    if (nTotal >= nVisible) SetBarInfo(SB_VERT, si);
    EnableBar(SB_VERT, nTotal >= nVisible);
}

// The range runs from 0 (from the zeroed structure) to the buffer's longest line; the page is the
// number of whole columns right of the margins. For example, a width of 800, an offset of 40 and a
// character width of 8 give 95. Nothing is set unless m_bHorzScrollBar.
void CKLVSyntaxEditCtrl::UpdateHScrollBar() {
    if (GetCharWidth() <= 0 || !m_hWnd || !m_pBuffer) return;
    CRect rc;
    GetClientRect(&rc);
    SCROLLINFO si{};
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMax = m_pBuffer->GetMaxLineLength();
    si.nPage = static_cast<UINT>(std::max((rc.Width() - m_nTextLeftOffset) / GetCharWidth(), 0));
    si.nPos = m_siHorz.nPos;
    if (m_bHorzScrollBar) SetBarInfo(SB_HORZ, si);
}

// Unlike UpdateHScrollBar, the horizontal range here comes from the longest line among the rows
// now on screen, plus half a page. With a width of 800 and a character width of 8, that is 100
// columns, so 50 extra. Without a window, the first and last visible rows are still recorded, with
// 0 client rows.
void CKLVSyntaxEditCtrl::UpdateScrollBars() {
    if (GetRowHeight() <= 0 || !m_pBuffer) return;
    int nClientRows = 0, nPageH = 20, nPageV = 20;
    CRect rc;
    if (m_hWnd) {
        GetClientRect(&rc);
        nClientRows = rc.Height() / GetRowHeight();
        nPageH = GetCharWidth() > 0 ? rc.Width() / GetCharWidth() : 20;
        nPageV = nClientRows;
    }
    m_nFirstVisibleRow = GetDocRow(m_nTopRow, 1);
    m_nLastVisibleRow = GetDocRow(m_nTopRow, nClientRows);
    int nWidth = m_pBuffer->GetMaxLineLength(m_nFirstVisibleRow, m_nLastVisibleRow);
    const int nTotal = GetVisibleRowNumber(-1);
    if (m_hWnd) nWidth += nPageH / 2;
    if (m_hWnd) {
        SCROLLINFO si{};
        // With fewer than 2 rows, only the page sizes are set, not the range or position, and the
        // vertical bar stays enabled.
        if (GetRowCount() >= 2) {
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
            si.nMax = nWidth;
            si.nPage = static_cast<UINT>(nPageH);
            si.nPos = m_siHorz.nPos;
            SetBarInfo(SB_HORZ, si);
            EnableBar(SB_HORZ, TRUE);
            SCROLLINFO siV;
            // The result is not checked. On failure siV stays zeroed, and the fields that matter
            // are overwritten before it is set.
            GetBarInfo(SB_VERT, siV, SIF_ALL);
            siV.nPage = static_cast<UINT>(nPageV);
            if (nTotal >= nClientRows) {
                siV.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
                siV.nMin = 1;
                siV.nMax = nTotal;
                siV.nPos = GetVisibleRowNumber(m_nTopRow);
                SetBarInfo(SB_VERT, siV);
            }
            EnableBar(SB_VERT, nTotal >= nClientRows);
        } else {
            si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
            si.nPage = static_cast<UINT>(nPageV);
            SetBarInfo(SB_VERT, si);
            EnableBar(SB_VERT, TRUE);
            si.nPage = static_cast<UINT>(nPageH);
            SetBarInfo(SB_HORZ, si);
        }
    }
    // Runs last, because the row count that sizes the line-number column may just have changed.
    RecalcMargins();
}

// When the caret can move up nRows screen rows and stay on screen, only the caret moves and only
// its row is dirty. Otherwise the top and the caret both shift up by k rows, capped at m_nTopRow -
// 1 so the top never goes below row 1. With no hidden rows, top 5, caret on row 6 and nRows 3: k =
// 6 - 3 = 3, giving top 2 and caret 3.
int CKLVSyntaxEditCtrl::ScrollUpRows(int nRows) {
    const int s = GetScreenRow(m_nTopRow, m_nCurRow);
    if (s - nRows >= 1) {
        m_nCurRow = GetDocRow(m_nTopRow, s - nRows);
        m_nDirtyRow = m_nCurRow;
        return s - nRows;
    }
    int k = m_nCurRow - GetDocRow(1, std::max(GetVisibleRowNumber(m_nCurRow) - nRows, 1));
    k = std::min(k, m_nTopRow - 1);
    m_nTopRow -= k;
    m_nCurRow -= k;
    m_nDirtyRow = -1;
    return GetScreenRow(m_nTopRow, m_nCurRow);
}

// The caret moves nRows screen rows down, but never past the last row (at least 1). Only when it
// leaves the bottom of the view does the top move nRows down, which forces a full repaint.
int CKLVSyntaxEditCtrl::ScrollDownRows(int nRows) {
    const int s = GetScreenRow(m_nTopRow, m_nCurRow);
    m_nCurRow = std::min(GetDocRow(m_nTopRow, s + nRows), std::max(GetRowCount(), 1));
    m_nDirtyRow = m_nCurRow;
    if (m_nCurRow > GetDocRow(m_nTopRow, GetVisibleRowCount())) {
        m_nTopRow = GetDocRow(m_nTopRow, nRows + 1);
        m_nDirtyRow = -1;
    }
    return GetScreenRow(m_nTopRow, m_nCurRow);
}

// The caret is parked on the top row, so ScrollUpRows has to move the view itself. The old caret
// row then comes back, or is set to the new last visible row when bKeepCaret is set and the caret
// was at or below it. A caret left below the view is hidden. The result is TRUE only if the top
// moved.
BOOL CKLVSyntaxEditCtrl::PageUp(int nRows, BOOL bKeepCaret) {
    if (m_nTopRow < 2) return FALSE;
    const int nOldTop = m_nTopRow, c = m_nCurRow;
    m_nCurRow = m_nTopRow;
    ScrollUpRows(nRows);
    const int nLast = GetDocRow(m_nTopRow, GetVisibleRowCount());
    m_nCurRow = bKeepCaret && c >= nLast ? nLast : c;
    if (m_nCurRow > nLast && m_bCaretCreated) ::HideCaret(m_hWnd);
    return m_nTopRow != nOldTop;
}

// Mirrors PageUp: the caret is parked on the last visible row so ScrollDownRows pushes the top
// down. Returns FALSE at once when the top is already at or past the row count.
BOOL CKLVSyntaxEditCtrl::PageDown(int nRows, BOOL bKeepCaret) {
    if (m_nTopRow >= GetRowCount()) return FALSE;
    const int nOldTop = m_nTopRow, c = m_nCurRow;
    m_nCurRow = GetDocRow(m_nTopRow, std::max(GetVisibleRowCount(), 1));
    ScrollDownRows(nRows);
    const int nFirst = m_nTopRow;
    m_nCurRow = bKeepCaret && c <= nFirst ? nFirst : c;
    if (m_nCurRow < nFirst && m_bCaretCreated) ::HideCaret(m_hWnd);
    return m_nTopRow != nOldTop;
}

// Both page calls pass FALSE for keeping the caret, so the caret keeps its row and may end up
// hidden. The caret's display column moves with the columns scrolled.
void CKLVSyntaxEditCtrl::ScrollBy(int nCols, int nRows) {
    if (nRows >= 1)
        PageDown(nRows, FALSE);
    else if (nRows < 0)
        PageUp(-nRows, FALSE);
    m_nDispCol += nCols;
    if (nCols) SetHorzScrollPos(m_siHorz.nPos + nCols);
    UpdateVScrollBar();
    UpdateHScrollBar();
    if (m_hWnd) Invalidate(FALSE);
    SetCaretScreenPos(FALSE);
    m_bScrolled = TRUE;
    // Bit 1 reports that rows were scrolled and bit 2 that columns were; nothing is sent for a
    // zero scroll.
    const int nFlags = (nRows ? 1 : 0) | (nCols ? 2 : 0);
    if (nFlags) NotifyValue(KLVSEN_LAYOUT, nFlags);
}

void CKLVSyntaxEditCtrl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Does nothing until the paint manager's text font has a handle.
    if (!GetPaintManager()->GetTextFont()->m_hObject) return;
    m_nDirtyRow = -1;
    UpdateVScrollBar();
    UpdateHScrollBar();
    UpdateWindow();
}

LRESULT CKLVSyntaxEditCtrl::OnHScroll(WPARAM wParam, LPARAM) {
    OnScrollAction(SB_HORZ, LOWORD(wParam));
    return 0;
}

LRESULT CKLVSyntaxEditCtrl::OnVScroll(WPARAM wParam, LPARAM) {
    OnScrollAction(SB_VERT, LOWORD(wParam));
    return 0;
}

// One handler for both bars. Horizontal steps start from the cached m_siHorz.nPos, not the bar's
// position. Vertical steps start from the bar's position, move it alongside the real scroll, and
// write it back. Vertical SB_THUMBPOSITION and unknown codes are ignored.
void CKLVSyntaxEditCtrl::OnScrollAction(int nBar, UINT nSBCode) {
    SCROLLINFO si;
    GetBarInfo(nBar, si, SIF_ALL);
    const int nPage = static_cast<int>(si.nPage);
    if (nBar == SB_HORZ) {
        int p = m_siHorz.nPos;
        switch (nSBCode) {
        case SB_LINELEFT: p -= 1; break;
        case SB_LINERIGHT: p += 1; break;
        case SB_PAGELEFT: p -= nPage; break;
        case SB_PAGERIGHT: p += nPage; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            if (!GetBarInfo(SB_HORZ, si, SIF_TRACKPOS)) return;
            p = si.nTrackPos;
            break;
        case SB_LEFT: p = si.nMin; break;
        case SB_RIGHT: p = si.nMax; break;
        default: return;
        }
        SetHorzScrollPos(p);
        if (m_bFocus) SetCaretScreenPos(FALSE);
        m_nDirtyRow = -1;
        Invalidate(FALSE);
        UpdateWindow();
        return;
    }
    const int nOldTop = m_nTopRow;
    int nPos = si.nPos;
    switch (nSBCode) {
    case SB_LINEUP:
        // The bar position changes only when PageUp actually moved the top, so at row 1 it stays
        // put.
        if (PageUp(1, FALSE)) nPos -= 1;
        break;
    case SB_LINEDOWN:
        if (PageDown(1, FALSE)) nPos += 1;
        break;
    case SB_PAGEUP:
        PageUp(nPage, FALSE);
        nPos = std::max(nPos - nPage, 1);
        break;
    case SB_PAGEDOWN:
        PageDown(nPage, FALSE);
        // No upper limit here, since SetScrollInfo keeps the position inside the range.
        nPos += nPage;
        break;
    case SB_THUMBTRACK: {
        SCROLLINFO siTrack;
        if (!GetBarInfo(SB_VERT, siTrack, SIF_TRACKPOS)) return;
        // The distance between the thumb and the top row's visible-row number becomes a number of
        // rows to page by. For example, a thumb at 40 with the top at visible row 25 pages down
        // 15.
        const int d = siTrack.nTrackPos - GetVisibleRowNumber(m_nTopRow);
        if (d >= 1) PageDown(d, FALSE);
        if (d < 0) PageUp(-d, FALSE);
        nPos = siTrack.nTrackPos;
        break;
    }
    case SB_TOP:
    case SB_BOTTOM:
        nPos = nSBCode == SB_TOP ? si.nMin : si.nMax;
        // Only the caret moves, clamped to 1..row count, to column 1; the top row is left alone.
        m_nCurRow = std::clamp(nPos, 1, std::max(GetRowCount(), 1));
        m_nCurCharPos = m_nDispCol = m_nPrefCol = 1;
        break;
    default: return;
    }
    SCROLLINFO siPos{};
    siPos.fMask = SIF_POS;
    siPos.nPos = nPos;
    SetBarInfo(SB_VERT, siPos);
    // Uses the first and last visible rows recorded by UpdateScrollBars.
    if (m_nCurRow >= m_nFirstVisibleRow && m_nCurRow <= m_nLastVisibleRow) SetCaretScreenPos(FALSE);
    if (m_nTopRow != nOldTop) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

BOOL CKLVSyntaxEditCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    HideAutoComplete();
    m_wndToolTip.Hide();
    // A negative zDelta (the wheel turned toward the user) scrolls down m_nWheelStep rows; a
    // positive one scrolls up.
    ScrollBy(0, zDelta < 0 ? m_nWheelStep : -m_nWheelStep);
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

// Looks up the node box for the zero-based screen row under the point and widens it by one pixel
// to the right and below. The point must lie in that box, on a real row (not clamped by HitTest),
// and that row must carry a collapsed or expanded node.
BOOL CKLVSyntaxEditCtrl::IsOverNode(CPoint pt) {
    if (!m_bShowNodes || GetRowHeight() <= 0 || pt.y < 0) return FALSE;
    CRect rcNode;
    GetNodeRect(pt.y / GetRowHeight(), rcNode);
    rcNode.InflateRect(0, 0, 1, 1);
    int nRow = 0, nCol = 0, nPos = 0;
    DWORD dwFlags = 0;
    return rcNode.PtInRect(pt) && !(HitTest(pt, nRow, nCol, nPos) & klvHitRowClamped) && GetNodeFlags(nRow, dwFlags) &&
           (dwFlags & (klvNodeCollapsed | klvNodeExpanded));
}

// The current cursor position is read again rather than taken from the message. The checks run in
// order: dragging, then a node, then the text area, then the line-number and node margin. The
// selection margin itself, left of nSelMargin, keeps the arrow. Returning TRUE stops default
// cursor handling.
BOOL CKLVSyntaxEditCtrl::OnSetCursor(CWnd*, UINT, UINT) {
    CKLVSyntaxEditPaintManager* pPaint = GetPaintManager();
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    CRect rcClient;
    GetClientRect(&rcClient);
    const CRect rcText(m_nTextLeftOffset, rcClient.top, rcClient.right, rcClient.bottom);
    const int nSelMargin = m_bSelMargin ? m_nSelMarginWidth : 0;
    HCURSOR hCursor = pPaint->GetArrowCursor();
    if (m_bDragging) {
        if (!rcText.PtInRect(pt))
            hCursor = pPaint->GetNoDropCursor();
        else
            hCursor = (::GetKeyState(VK_CONTROL) < 0) ? pPaint->GetDragCopyCursor() : pPaint->GetDragMoveCursor();
    } else if (IsOverNode(pt)) {
        hCursor = pPaint->GetArrowCursor();
    } else if (rcText.PtInRect(pt)) {
        // Pressing inside a selection or a right drag keeps the arrow over text.
        if (!m_bPressedInSelection && !m_bRightDrag) hCursor = pPaint->GetIBeamCursor();
    } else if (pt.x >= nSelMargin && pt.x < m_nTextLeftOffset && pt.y >= 0 && pt.y < rcClient.bottom) {
        hCursor = pPaint->GetMarginCursor();
    }
    if (hCursor) ::SetCursor(hCursor);
    return TRUE;
}
