// SPDX-License-Identifier: Apache-2.0
// The MDI tab client's layout and drawing: the tab band beside the MDI area without groups, the
// groups with their splitters, the client's frame and background.
#include "toolkit/tabs/TabClientWnd.h"

#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/tabs/TabColors.h"
#include "toolkit/tabs/TabStyle.h"

namespace {

// The group border width, removed on each side in WM_NCCALCSIZE and again in LayoutGroups.
const int kGroupBorder = 2;

// Stacked groups share the height; side-by-side groups share the width.
int AlongAxis(const CRect& rc, BOOL bStacked) { return bStacked ? rc.Height() : rc.Width(); }

}  // namespace

// Lays out only when the client shows its own rows and has not lent them to a bar control.
// LayoutGroups takes a copy, so rc is changed only by LayoutSingleRow.
void CKLVTabClientWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    if (!m_arrWorkspace.IsEmpty() && m_bShowWorkspace && !m_pTabWorkspace) {
        CRect rc(lpClientRect);
        if (m_bEnableGroups) LayoutGroups(rc);
        else LayoutSingleRow(rc);
        *lpClientRect = rc;
    }
    CWnd::CalcWindowRect(lpClientRect, nAdjustType);
}

// The workspace window takes the tab band of rc; rc keeps the MDI area.
void CKLVTabClientWnd::LayoutSingleRow(CRect& rc) {
    CWnd* pHost = m_arrWorkspace[0]->GetHostWindow();
    // The band must be a separate window that is currently visible.
    if (!pHost || pHost == this || !pHost->GetSafeHwnd() || !(pHost->GetStyle() & WS_VISIBLE)) return;
    CKLVTabWorkspace* pWorkspace = m_arrWorkspace[0];
    CClientDC dc(pHost);
    const CRect rcAll(0, 0, rc.Width(), rc.Height());
    // The first pass lays out the row in a rectangle of rc's size at the origin to find the MDI
    // area. The band is the part beyond it on the tab side; for top tabs with the area starting at
    // 30, the band is rows 0 to 30.
    m_pPaintManager->RepositionTabControl(pWorkspace, &dc, rcAll);
    const CRect rcArea = pWorkspace->GetClientRect();

    CRect rcBand = rcAll;
    switch (m_pPaintManager->GetPosition()) {
    case CKLVTabPainter::positionBottom: rcBand.top = rcArea.bottom; break;
    case CKLVTabPainter::positionLeft: rcBand.right = rcArea.left; break;
    case CKLVTabPainter::positionRight: rcBand.left = rcArea.right; break;
    default: rcBand.bottom = rcArea.top; break;
    }
    // The row is laid out again in the band window's own coordinates.
    CRect rcLocal = rcAll;
    // The offset puts the band's own origin at 0, 0. For example, a bottom band starting at 400
    // gives rcLocal a top of -400, so the tabs land inside the band window.
    rcLocal.OffsetRect(-rcBand.left, -rcBand.top);
    m_pPaintManager->RepositionTabControl(pWorkspace, &dc, rcLocal);

    CRect rcWindow = rcBand;
    rcWindow.OffsetRect(rc.left, rc.top);
    pHost->SetWindowPos(nullptr, rcWindow.left, rcWindow.top, rcWindow.Width(), rcWindow.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
    pHost->Invalidate(FALSE);
    pHost->ShowWindow(SW_SHOWNA);

    CRect rcLeft = rcArea;
    rcLeft.OffsetRect(rc.left, rc.top);
    // An area with negative width or height is clamped to empty.
    if (rcLeft.right < rcLeft.left) rcLeft.right = rcLeft.left;
    if (rcLeft.bottom < rcLeft.top) rcLeft.bottom = rcLeft.top;
    rc = rcLeft;
}

// The groups share the client's area along the group axis by their shares, with a splitter
// after every group but the last.
void CKLVTabClientWnd::LayoutGroups(CRect rc) {
    CRect rcGroups(0, 0, rc.Width() - 2 * kGroupBorder, rc.Height() - 2 * kGroupBorder);
    const int nCount = static_cast<int>(m_arrWorkspace.GetSize());
    const BOOL bStacked = m_bHorizSplitting;
    // Pixels left for the groups once every splitter is taken off.
    const int nFree = AlongAxis(rcGroups, bStacked) - m_nSplitterSize * (nCount - 1);
    double dTotal = 0;
    for (int i = 0; i < nCount; ++i) dTotal += m_arrWorkspace[i]->m_dHeight;
    // A total that truncates to 0 (for example 0.5) becomes 1.0, which prevents a division by
    // zero.
    if (static_cast<int>(dTotal) == 0) dTotal = 1.0;

    CClientDC dc(this);
    double dCumulative = 0;
    int nStart = bStacked ? rcGroups.top : rcGroups.left;
    for (int i = 0; i < nCount; ++i) {
        CKLVTabWorkspace* pWorkspace = m_arrWorkspace[i];
        CRect rcBand = rcGroups;
        pWorkspace->m_rcSplitter.SetRectEmpty();
        // The last group runs to the end, which absorbs rounding.
        int nEnd = bStacked ? rcGroups.bottom : rcGroups.right;
        if (i < nCount - 1) {
            dCumulative += pWorkspace->m_dHeight;
            // With shares 1 and 3, nFree 400 and splitter 4, the first group ends at 100, its
            // splitter covers 100 to 104, and the second group starts at 104.
            nEnd = static_cast<int>(dCumulative * nFree / dTotal) + m_nSplitterSize * i;
            CRect rcSplitter = rcGroups;
            if (bStacked) rcSplitter.SetRect(rcGroups.left, nEnd, rcGroups.right, nEnd + m_nSplitterSize);
            else rcSplitter.SetRect(nEnd, rcGroups.top, nEnd + m_nSplitterSize, rcGroups.bottom);
            pWorkspace->m_rcSplitter = rcSplitter;
        }
        if (bStacked) rcBand.SetRect(rcGroups.left, nStart, rcGroups.right, nEnd);
        else rcBand.SetRect(nStart, rcGroups.top, nEnd, rcGroups.bottom);
        nStart = nEnd + m_nSplitterSize;

        m_pPaintManager->RepositionTabControl(pWorkspace, &dc, rcBand);
        const CRect rcArea = pWorkspace->GetClientRect();
        for (int j = 0; j < pWorkspace->GetItemCount(); ++j) {
            const HWND hWndChild = pWorkspace->GetItem(j)->GetHandle();
            // Every tab window of the group is moved into the group's area, not only the selected
            // one.
            if (::IsWindow(hWndChild))
                ::MoveWindow(hWndChild, rcArea.left, rcArea.top, rcArea.Width(), rcArea.Height(), TRUE);
        }
    }
    Invalidate(FALSE);
}

// Shares become current pixel sizes, so later fractional arithmetic works in pixels.
void CKLVTabClientWnd::SharesFromRects() {
    for (INT_PTR i = 0; i < m_arrWorkspace.GetSize(); ++i)
        m_arrWorkspace[i]->m_dHeight = AlongAxis(m_arrWorkspace[i]->GetControlRect(), m_bHorizSplitting);
}

CKLVTabWorkspace* CKLVTabClientWnd::WorkspaceFromPoint(CPoint pt) const {
    for (INT_PTR i = 0; i < m_arrWorkspace.GetSize(); ++i)
        if (m_arrWorkspace[i]->GetControlRect().PtInRect(pt)) return m_arrWorkspace[i];
    return nullptr;
}

int CKLVTabClientWnd::SplitterFromPoint(CPoint pt) const {
    // The last group has no splitter, so it is never tested.
    for (INT_PTR i = 0; i + 1 < m_arrWorkspace.GetSize(); ++i)
        if (m_arrWorkspace[i]->m_rcSplitter.PtInRect(pt)) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void CKLVTabClientWnd::FillBackground(CDC* pDC, CRect rc) {
    CKLVCommandBarsLink* pCommandBars = GetCommandBarsLink();
    if (!pCommandBars || !pCommandBars->GetPaintManager()) {
        pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_APPWORKSPACE));
    } else if (!m_bUserWindowProc) {
        // The default procedure paints through its WM_PAINT handling, with this DC passed as
        // wParam.
        CWnd::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), 0);
    } else {
        pDC->FillSolidRect(&rc, pCommandBars->GetPaintManager()->GetThemeColor(COLOR_APPWORKSPACE));
    }
}

void CKLVTabClientWnd::DrawClient(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!m_bEnableGroups || m_arrWorkspace.IsEmpty()) {
        FillBackground(pDC, rcClient);
        return;
    }
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    for (INT_PTR i = m_arrWorkspace.GetSize() - 1; i >= 0; --i) {
        CKLVTabWorkspace* pWorkspace = m_arrWorkspace[i];
        CRect rcShared;
        if (rcShared.IntersectRect(rcClip, pWorkspace->GetControlRect()))
            m_pPaintManager->DrawTabControl(pWorkspace, pDC, pWorkspace->GetControlRect());
        if (!pWorkspace->m_rcSplitter.IsRectEmpty()) {
            CRect rcSplitter = pWorkspace->m_rcSplitter;
            // Parts 2 and 3 both take the default branch of DrawWorkspacePart and are filled with
            // the button face colour.
            DrawWorkspacePart(pDC, &rcSplitter, m_bHorizSplitting ? 3 : 2);
        }
    }
}

// Part 0 draws a two-ring frame and part 1 only shrinks the rectangle; pDC is not used for part 1
// and may be null. Every other part is filled.
void CKLVTabClientWnd::DrawWorkspacePart(CDC* pDC, CRect* pRect, int nPart) {
    CKLVTabColors* pColors = m_pPaintManager->GetColorSet();
    switch (nPart) {
    case 0: {
        const COLORREF clrFrame = CKLVTabColors::GetColor(pColors->clrFrameBorder);
        const COLORREF clrFace = CKLVTabColors::GetColor(pColors->clrButtonFace);
        pDC->Draw3dRect(pRect, clrFrame, clrFrame);
        CRect rcInner = *pRect;
        rcInner.DeflateRect(1, 1);
        pDC->Draw3dRect(&rcInner, clrFace, clrFace);
        break;
    }
    case 1: pRect->DeflateRect(kGroupBorder, kGroupBorder); break;
    default: pDC->FillSolidRect(pRect, CKLVTabColors::GetColor(pColors->clrButtonFace)); break;
    }
}

void CKLVTabClientWnd::OnClientPaint() {
    CPaintDC dc(this);
    CKLVBufferDC buffer(dc);
    DrawClient(&buffer);
}

LRESULT CKLVTabClientWnd::OnClientNcMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_bEnableGroups) return Default();
    if (message == WM_NCCALCSIZE) {
        // For WM_NCCALCSIZE, lParam points either to a RECT or to NCCALCSIZE_PARAMS, whose first
        // member is that rectangle.
        auto* pRect = reinterpret_cast<RECT*>(lParam);   // the first rectangle either way
        CRect rc(pRect);
        DrawWorkspacePart(nullptr, &rc, 1);
        *pRect = rc;
        return 0;
    }
    if (message == WM_NCPAINT || message == WM_NCACTIVATE) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        // A window DC has its origin at the window's top-left corner, so the rectangle is moved
        // there.
        rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
        if (HDC hDC = ::GetWindowDC(m_hWnd)) {
            CDC* pDC = CDC::FromHandle(hDC);
            DrawWorkspacePart(pDC, &rcWindow, 0);
            ::ReleaseDC(m_hWnd, hDC);
        }
        (void)wParam;
        // Returning TRUE for WM_NCACTIVATE lets the activation change go ahead.
        return message == WM_NCACTIVATE ? TRUE : 0;
    }
    return Default();
}

INT_PTR CKLVTabClientWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    // No tooltips while the workspace is hidden; -1 means no tool was hit.
    if (!m_bShowWorkspace) return -1;
    CKLVTabWorkspace* pWorkspace = WorkspaceFromPoint(point);
    return pWorkspace ? pWorkspace->PerformToolHitTest(m_hWnd, point, pTI) : -1;
}
