// SPDX-License-Identifier: Apache-2.0
#include "classlib/SplitterWnd.h"

#include "classlib/View.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    // IsChildPane decodes a pane's id from AFX_IDW_PANE_FIRST as row * 16 + col, so neither count
    // may exceed 16.
    if (nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16) return FALSE;
    m_rows.assign(static_cast<size_t>(nRows), RowColInfo());
    m_cols.assign(static_cast<size_t>(nCols), RowColInfo());
    CRect rect;
    if (pParentWnd) pParentWnd->GetClientRect(&rect);
    // COLOR_BTNFACE + 1 used as a brush is the Win32 form for the system button-face color; it
    // fills the gaps between panes.
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return CWnd::Create(lpszClass, nullptr, dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
    // A cell that already holds a pane refuses a second one.
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount() || GetPane(row, col)) return FALSE;
    // The initial size becomes the ideal width of the whole column and the ideal height of the
    // whole row, so a later call in the same column or row overwrites it.
    m_cols[static_cast<size_t>(col)].nIdealSize = sizeInit.cx;
    m_rows[static_cast<size_t>(row)].nIdealSize = sizeInit.cy;
    CCreateContext context;
    // The caller's context is copied, so only the copy gets the new view class.
    if (pContext) context = *pContext;
    context.m_pNewViewClass = pViewClass;
    CObject* pObject = pViewClass->CreateObject();
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pObject);
    if (!pWnd) {
        delete pObject;
        return FALSE;
    }
    // When Create fails, the object is deleted here only if it is not a CView.
    const BOOL bSelfDeleting = pWnd->IsKindOf(RUNTIME_CLASS(CView));
    // The pane's child id encodes its row and column, which is how GetPane finds it again with
    // GetDlgItem.
    if (!pWnd->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                      static_cast<UINT>(IdFromRowCol(row, col)), &context)) {
        if (!bSelfDeleting) delete pWnd;
        return FALSE;
    }
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    // Any child window with that id counts as the pane.
    HWND hWnd = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return hWnd ? CWnd::FromHandle(hWnd) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const {
    if (!pWnd || !pWnd->m_hWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
    // An id of AFX_IDW_PANE_FIRST + 17 gives row 1 and column 1.
    const int nID = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    const int row = nID / 16;
    const int col = nID % 16;
    // A negative nID belongs to a child below the first pane id and is rejected.
    if (nID < 0 || row >= GetRowCount() || col >= GetColumnCount()) return FALSE;
    if (pRow) *pRow = row;
    if (pCol) *pCol = col;
    return TRUE;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
    // at() throws on a bad row; the new sizes take effect at the next RecalcLayout.
    m_rows.at(static_cast<size_t>(row)).nIdealSize = cyIdeal;
    m_rows.at(static_cast<size_t>(row)).nMinSize = cyMin;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
    cyCur = m_rows.at(static_cast<size_t>(row)).nCurSize;
    cyMin = m_rows.at(static_cast<size_t>(row)).nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    m_cols.at(static_cast<size_t>(col)).nIdealSize = cxIdeal;
    m_cols.at(static_cast<size_t>(col)).nMinSize = cxMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
    cxCur = m_cols.at(static_cast<size_t>(col)).nCurSize;
    cxMin = m_cols.at(static_cast<size_t>(col)).nMinSize;
}

void CSplitterWnd::LayoutSizes(std::vector<RowColInfo>& infos, int nTotal, int nBar) {
    // Space left after the bars: a total of 300 with 3 columns and 6-pixel bars gives 288.
    int nLeft = nTotal - nBar * static_cast<int>(infos.size() - 1);
    for (size_t i = 0; i < infos.size(); ++i) {
        const bool bLast = i + 1 == infos.size();
        // Each pane but the last gets its ideal size, capped at what is left, and the last takes
        // the rest: ideals of 100 and 250 out of 288 give 100, 188 and 0. Sizes never go below 0.
        infos[i].nCurSize = std::max(0, bLast ? nLeft : std::min(infos[i].nIdealSize, nLeft));
        nLeft -= infos[i].nCurSize;
    }
}

void CSplitterWnd::RecalcLayout() {
    if (!m_hWnd || m_rows.empty()) return;
    CRect rectClient;
    GetClientRect(&rectClient);
    LayoutSizes(m_cols, rectClient.Width(), m_cxSplitter);
    LayoutSizes(m_rows, rectClient.Height(), m_cySplitter);
    // All pane moves are collected into one batch and applied together by EndDeferWindowPos.
    HDWP hDWP = ::BeginDeferWindowPos(GetRowCount() * GetColumnCount());
    int y = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        int x = 0;
        const int cy = m_rows[static_cast<size_t>(row)].nCurSize;
        for (int col = 0; col < GetColumnCount(); ++col) {
            const int cx = m_cols[static_cast<size_t>(col)].nCurSize;
            // An empty cell is skipped, but its space and its bar are still counted.
            if (CWnd* pPane = GetPane(row, col))
                hDWP = ::DeferWindowPos(hDWP, pPane->m_hWnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
            x += cx + m_cxSplitter;
        }
        y += cy + m_cySplitter;
    }
    ::EndDeferWindowPos(hDWP);
    // The bars in the gaps are repainted along with everything else.
    Invalidate(TRUE);
}

CRect CSplitterWnd::BarRect(int nBar) const {
    CRect rectClient;
    GetClientRect(&rectClient);
    CRect rect(rectClient);
    // A positive nBar is the vertical bar after column nBar - 1, and a negative one is the
    // horizontal bar after row -nBar - 1.
    const std::vector<RowColInfo>& infos = nBar > 0 ? m_cols : m_rows;
    const int nIndex = (nBar > 0 ? nBar : -nBar) - 1;
    const int nBarSize = nBar > 0 ? m_cxSplitter : m_cySplitter;
    int nPos = 0;
    // For nBar 2 the position is the size of column 0, plus one bar, plus the size of column 1.
    for (int i = 0; i <= nIndex; ++i) nPos += infos[static_cast<size_t>(i)].nCurSize + (i < nIndex ? nBarSize : 0);
    if (nBar > 0) {
        rect.left = nPos;
        rect.right = nPos + nBarSize;
    } else {
        rect.top = nPos;
        rect.bottom = nPos + nBarSize;
    }
    return rect;
}

int CSplitterWnd::HitTestBar(CPoint point) const {
    for (int col = 1; col < GetColumnCount(); ++col) {
        if (BarRect(col).PtInRect(point)) return col;
    }
    for (int row = 1; row < GetRowCount(); ++row) {
        if (BarRect(-row).PtInRect(point)) return -row;
    }
    // 0 means no bar; column bars are tested first, so where two bars cross, the vertical one
    // wins.
    return 0;
}

void CSplitterWnd::OnSize(UINT nType, int, int) {
    // A minimized window has no client area to share out.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
    // Only the bars are painted here; the panes paint themselves.
    for (int col = 1; col < GetColumnCount(); ++col) dc.FillSolidRect(BarRect(col), clrFace);
    for (int row = 1; row < GetRowCount(); ++row) dc.FillSolidRect(BarRect(-row), clrFace);
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
    m_nTracking = HitTestBar(point);
    if (!m_nTracking) return;
    const CRect rectBar = BarRect(m_nTracking);
    // The offset of the click within the bar keeps the same grab point under the mouse while
    // dragging.
    m_nTrackOffset = m_nTracking > 0 ? point.x - rectBar.left : point.y - rectBar.top;
    // Capturing the mouse keeps moves outside the window reaching this window until the button is
    // released.
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point) {
    if (!m_nTracking) return;
    // The bar follows the mouse: the pane before it takes the new size, within the minimum
    // sizes of both panes beside it.
    std::vector<RowColInfo>& infos = m_nTracking > 0 ? m_cols : m_rows;
    // Bar n lies between panes n-1 and n.
    const size_t nBefore = static_cast<size_t>((m_nTracking > 0 ? m_nTracking : -m_nTracking) - 1);
    const int nBarStart = (m_nTracking > 0 ? point.x : point.y) - m_nTrackOffset;
    // The pane before the bar starts where the bar starts, less that pane's current size.
    const int nPaneStart = (m_nTracking > 0 ? BarRect(m_nTracking).left : BarRect(m_nTracking).top) -
                           infos[nBefore].nCurSize;
    const int nRoom = infos[nBefore].nCurSize + infos[nBefore + 1].nCurSize;
    int nSize = nBarStart - nPaneStart;
    // The new size first leaves the next pane its minimum and then meets this pane's minimum,
    // which wins if the two conflict: sizes 100 and 80, minimums 20 and 30, and a drag to 170 give
    // min(170, 150) = 150.
    nSize = std::min(nSize, nRoom - infos[nBefore + 1].nMinSize);
    nSize = std::max(nSize, infos[nBefore].nMinSize);
    if (nSize == infos[nBefore].nCurSize) return;
    infos[nBefore].nIdealSize = nSize;
    // The next pane is given the remainder only when it is not the last; the last one always takes
    // what is left in LayoutSizes.
    if (nBefore + 2 < infos.size()) infos[nBefore + 1].nIdealSize = nRoom - nSize;
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) {
    // Releasing capture raises WM_CAPTURECHANGED, which also ends tracking.
    if (m_nTracking) ::ReleaseCapture();
    m_nTracking = 0;
}

// Losing capture in any other way also ends the drag.
void CSplitterWnd::OnCaptureChanged(CWnd*) { m_nTracking = 0; }

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (pWnd == this && nHitTest == HTCLIENT) {
        // The cursor position comes in screen coordinates and is converted so it can be tested
        // against the bar rectangles.
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        const int nBar = HitTestBar(point);
        // Over a vertical bar the cursor shows left-right arrows, and over a horizontal bar
        // up-down arrows.
        if (nBar) {
            ::SetCursor(::LoadCursorA(nullptr, nBar > 0 ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
    CFrameWnd* pFrame = GetParentFrame();
    CWnd* pView = pFrame ? pFrame->GetActiveView() : nullptr;
    // Only an active view that is a direct child of this splitter is reported.
    if (!IsChildPane(pView, pRow, pCol)) return nullptr;
    return pView;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
    CWnd* pPane = pWnd ? pWnd : GetPane(row, col);
    if (!pPane) return;
    CFrameWnd* pFrame = GetParentFrame();
    // A view is made active through the frame, so the frame tracks it; any other window just gets
    // the focus.
    if (pFrame && pPane->IsKindOf(RUNTIME_CLASS(CView))) pFrame->SetActiveView(static_cast<CView*>(pPane));
    else pPane->SetFocus();
}
