// SPDX-License-Identifier: Apache-2.0
// The view's overflow tooltip: a caption or value that does not fit its column is shown whole
// over it while the mouse rests there.
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/MouseHook.h"
#include "toolkit/common/MultiMonitor.h"
#include "toolkit/propertygrid/PropertyGridInplace.h"
#include "toolkit/propertygrid/PropertyGridPaintManager.h"
#include "toolkit/propertygrid/PropertyGridView.h"

// Remembers the parent on every call but creates the window once: a zero-size popup tool window,
// placed and shown later by Activate.
void CKLVPropertyGridToolTip::Create(CWnd* pParentView) {
    m_pParentView = pParentView;
    if (GetSafeHwnd()) return;
    CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)), "", WS_POPUP, CRect(0, 0, 0, 0),
             pParentView, 0);
}

// Turning off clears the text and hides the window if it exists; pFont is not read then, so it may
// be null.
void CKLVPropertyGridToolTip::Activate(BOOL bActive, const CString& strText, CRect rcText, CFont* pFont) {
    if (!bActive) {
        m_strText.Empty();
        if (GetSafeHwnd()) ShowWindow(SW_HIDE);
        return;
    }
    m_strText = strText;
    // The caller's font is copied through its LOGFONT, so the tip paints with its own font object.
    LOGFONTA lf = {};
    pFont->GetLogFont(&lf);
    m_fnt.DeleteObject();
    m_fnt.CreateFontIndirect(&lf);
    CClientDC dc(this);
    CKLVFontDC font(&dc, &m_fnt);
    const CSize szText = dc.GetTextExtent(strText);
    // The window is the text width plus 8 pixels wide, 4 of them the left inset used when
    // painting: text 120 pixels wide over a cell at x 500 gives 500 to 628.
    CRect rc(rcText.left, rcText.top, rcText.left + szText.cx + 8, rcText.bottom);
    const CRect rcWork = KLVMultiMonitor()->GetWorkRect(rc.TopLeft());
    // Moved left to end at the work area's right edge, then right to start at its left edge, so
    // text wider than the work area starts at the left edge.
    if (rc.right > rcWork.right) rc.OffsetRect(rcWork.right - rc.right, 0);
    if (rc.left < rcWork.left) rc.OffsetRect(rcWork.left - rc.left, 0);
    SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate(FALSE);
}

LRESULT CKLVPropertyGridToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        CKLVColorManager* pColors = GetColorManager();
        dc.FillSolidRect(&rc, pColors->GetColor(COLOR_INFOBK));
        dc.Draw3dRect(&rc, pColors->GetColor(COLOR_INFOTEXT), pColors->GetColor(COLOR_INFOTEXT));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(pColors->GetColor(COLOR_INFOTEXT));
        CKLVFontDC font(&dc, &m_fnt);
        rc.left += 4;
        dc.DrawText(m_strText, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return 0;
    }
    // Mouse hit tests pass through the tip to the window below, so the view keeps getting mouse
    // moves while the tip covers it.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    return CWnd::WindowProc(message, wParam, lParam);
}

void CKLVPropertyGridView::UpdateToolTip(CPoint point) {
    // No tip while a button is hot, and none over a category row or empty space.
    if (m_pHotButton) return;
    CKLVPropertyGridItem* pItem = ItemFromPoint(point);
    CKLVPropertyGridPaintManager* pPaintManager = GetPaintManager();
    if (!pItem || pItem->IsCategory() || !pPaintManager) return;
    const int nDivider = GetDividerPos();
    CRect rcText;
    CString strText;
    // Left of the divider the caption is measured against the space from its indent to the
    // divider, less any caption image; right of it the value against its value rectangle.
    if (point.x < nDivider) {
        rcText = pItem->GetItemRect();
        rcText.left += pItem->GetIndent() * CKLVPropertyGridItem::nIndentWidth;
        rcText.right = nDivider;
        pPaintManager->ShiftForCaptionImage(pItem, rcText);
        strText = pItem->GetCaption();
    } else {
        CKLVPropertyGridInplaceEdit& edit = pItem->GetInplaceEdit();
        const BOOL bEditing = edit.GetItem() == pItem && edit.GetSafeHwnd() && ::GetFocus() == edit.GetSafeHwnd();
        // Multi-line values and a value being edited in the focused in-place edit get no tip.
        if (pItem->m_nLinesCount > 1 || bEditing) return;
        rcText = pItem->GetValueRect();
        rcText.DeflateRect(1, 0);
        strText = pItem->GetViewValue();
    }
    // The same text as the tip already shown leaves the tip as it is.
    if (strText == m_strTipText) return;
    CFont* pFont = &pPaintManager->GetMetrics()->m_fntNormal;
    CClientDC dc(this);
    CKLVFontDC font(&dc, pFont);
    // The text fits when its width plus 3 pixels is within the rectangle: 97 pixels fit a
    // 100-pixel column, 98 do not.
    if (dc.GetTextExtent(strText).cx + 3 <= rcText.Width()) return;
    m_wndTip.Create(this);
    m_strTipText = strText;
    m_rcToolTip = rcText;
    CRect rcScreen = rcText;
    ClientToScreen(&rcScreen);
    m_wndTip.Activate(TRUE, strText, rcScreen, pFont);
    // Asks for WM_MOUSELEAVE so HideToolTipIfLeft hides the tip once the mouse leaves the view.
    TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
    ::TrackMouseEvent(&tme);
}

void CKLVPropertyGridView::HideToolTipIfLeft(UINT message) {
    // m_bInToolTipCheck keeps a message sent while hiding the tip from running this check again.
    if (m_bInToolTipCheck || !m_wndTip.GetSafeHwnd() || !m_wndTip.IsWindowVisible()) return;
    m_bInToolTipCheck = TRUE;
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    ScreenToClient(&ptCursor);
    // The tip hides when the cursor has left the measured rectangle or a button turned hot, and on
    // any key, click, wheel or mouse-leave message wherever the cursor is.
    BOOL bHide = !m_rcToolTip.PtInRect(ptCursor) || m_pHotButton != nullptr;
    switch (message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MOUSELEAVE: case WM_MOUSEWHEEL:
        bHide = TRUE;
        break;
    default: break;
    }
    if (bHide) {
        m_wndTip.Activate(FALSE, CString(), CRect(), nullptr);
        // Clearing the remembered text lets the same text show a tip again later.
        m_strTipText.Empty();
    }
    m_bInToolTipCheck = FALSE;
}
