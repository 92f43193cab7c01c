// SPDX-License-Identifier: Apache-2.0
#include "classlib/ControlBar.h"

#include "classlib/FrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size;
    // A stretched bar starts from 32767 along its length and 0 across it, so the clamp in
    // OnSizeParent cuts it to the free width or height; the borders are then added to both sides.
    size.cx = bStretch && bHorz ? 32767 : 0;
    size.cy = bStretch && !bHorz ? 32767 : 0;
    CRect rect;
    CalcInsideRect(rect, bHorz);   // the borders of an empty bar
    // CalcInsideRect shrinks an empty rectangle, so its negative size is the border total: with
    // CBRS_BORDER_TOP and CBRS_BORDER_BOTTOM, horizontal, it gets left 6 and right -6, so cx gains
    // 12, and top 3 and bottom -3, so cy gains 6.
    size.cx += -rect.Width();
    size.cy += -rect.Height();
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
    // Only the stretch and orientation bits of dwMode count here; nLength is ignored.
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    const DWORD dwStyle = m_dwStyle;
    if (dwStyle & CBRS_BORDER_LEFT) rect.left += 2;
    if (dwStyle & CBRS_BORDER_TOP) rect.top += 2;
    if (dwStyle & CBRS_BORDER_RIGHT) rect.right -= 2;
    if (dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= 2;
    // The bar's own margins lie along its length.
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        // On a vertical bar the cx margins move to the top and bottom, and the cy margins to the
        // left and right.
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
    const COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    // Top, bottom and right edges are one pixel of shadow, the left edge one pixel of highlight.
    if (m_dwStyle & CBRS_BORDER_TOP) pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, clrShadow);
    if (m_dwStyle & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, clrShadow);
    if (m_dwStyle & CBRS_BORDER_LEFT) pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), clrHilite);
    if (m_dwStyle & CBRS_BORDER_RIGHT) pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), clrShadow);
    // On return rect is the inside area, less 2 for each CBRS_BORDER_* edge and the bar's margins,
    // not only the drawn line.
    CalcInsideRect(rect, IsHorzDocked());
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    const DWORD dwOldStyle = m_dwStyle;
    // The new style is stored before OnBarStyleChange runs, so the handler sees it in m_dwStyle;
    // an unchanged style raises no call.
    m_dwStyle = dwStyle;
    if (dwOldStyle != dwStyle) OnBarStyleChange(dwOldStyle, dwStyle);
}

CFrameWnd* CControlBar::GetDockingFrame() const {
    // An explicit dock site wins over the frame the bar's window belongs to.
    if (m_pDockSite) return m_pDockSite;
    return GetParentFrame();
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const DWORD dwAlign = m_dwStyle & CBRS_ALIGN_ANY;
    // A hidden, unaligned or floating bar returns 0 and leaves the layout's rectangle and totals
    // as they were.
    if (!(GetStyle() & WS_VISIBLE) || dwAlign == 0 || IsFloating()) return 0;
    CRect rect(lpLayout->rect);
    const BOOL bHorz = (dwAlign & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcDynamicLayout(bHorz ? rect.Width() : rect.Height(),
                                   (lpLayout->bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK));
    // Clamped to the free rectangle, so a stretched bar asking for 32767 plus borders gets exactly
    // the remaining width or height.
    size.cx = std::min<LONG>(size.cx, rect.Width());
    size.cy = std::min<LONG>(size.cy, rect.Height());
    // The first matching alignment bit wins: top, then bottom, then left; any other alignment
    // docks to the right.
    if (dwAlign & CBRS_ALIGN_TOP) {
        rect.bottom = rect.top + size.cy;
        lpLayout->rect.top += size.cy;
    } else if (dwAlign & CBRS_ALIGN_BOTTOM) {
        rect.top = rect.bottom - size.cy;
        lpLayout->rect.bottom -= size.cy;
    } else if (dwAlign & CBRS_ALIGN_LEFT) {
        rect.right = rect.left + size.cx;
        lpLayout->rect.left += size.cx;
    } else {
        rect.left = rect.right - size.cx;
        lpLayout->rect.right -= size.cx;
    }
    if (bHorz) lpLayout->sizeTotal.cy += size.cy;
    else lpLayout->sizeTotal.cx += size.cx;
    // Without a deferred-move handle the pass only measures: the free rectangle and totals change
    // but no window moves.
    if (lpLayout->hDWP) AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

void CControlBar::DelayShow(BOOL bShow) {
    // Both bits are cleared first, so only the latest request waits.
    m_nStateFlags &= ~(stateDelayHide | stateDelayShow);
    const BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
    if (bShow && !bVisible) m_nStateFlags |= stateDelayShow;
    else if (!bShow && bVisible) m_nStateFlags |= stateDelayHide;
}

void CControlBar::ApplyDelayedShow() {
    const UINT nDelayed = GetDelayedState();
    if (!nDelayed) return;
    // The flags go before SetWindowPos, so the request is carried out once; if both bits were set,
    // hiding wins.
    m_nStateFlags &= ~nDelayed;
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 ((nDelayed & stateDelayHide) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW) | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER |
                     SWP_NOACTIVATE);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // The waiting show or hide is applied before the visibility test, so a bar just shown is
    // updated in this same pass and one just hidden is not.
    ApplyDelayedShow();
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    CFrameWnd* pTarget = GetDockingFrame();
    // wParam carries the bDisableIfNoHndler flag of the idle update.
    if (pTarget) OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

void CControlBar::PostNcDestroy() {
    // Nothing may touch the object after this delete.
    if (m_bAutoDelete) delete this;
}
