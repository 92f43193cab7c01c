// SPDX-License-Identifier: Apache-2.0
#include "classlib/ReBar.h"

#include "classlib/Controls.h"
#include "classlib/FrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_NOTIFY_REFLECT_EX(RBN_HEIGHTCHANGE, OnHeightChange)
END_MESSAGE_MAP()

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    // The bar's own styles share bits with window styles; the frame's layout places the rebar.
    m_dwStyle = dwStyle & CBRS_ALL;
    // Only the low word of dwCtrlStyle is used; CCS_NOPARENTALIGN and CCS_NORESIZE stop the
    // control from moving or resizing itself to its parent, and CCS_NODIVIDER drops the top line.
    const DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | (dwCtrlStyle & 0xFFFF) | CCS_NOPARENTALIGN | CCS_NORESIZE |
                             CCS_NODIVIDER;
    // The control starts with an empty rectangle; the frame's layout gives it its size.
    return AfxCreateCommonControl(*this, ICC_COOL_CLASSES | ICC_BAR_CLASSES, REBARCLASSNAMEA, 0, dwWndStyle,
                                  CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CReBar::InsertBand(CWnd* pBar, REBARBANDINFOA& band) {
    if (!pBar || !pBar->m_hWnd || !m_hWnd) return FALSE;
    CSize size;
    if (auto* pControlBar = DYNAMIC_DOWNCAST(CControlBar, pBar)) {
        // A control bar reports its natural size as an unstretched horizontal layout.
        size = pControlBar->CalcFixedLayout(FALSE, TRUE);
    } else {
        CRect rect;
        pBar->GetWindowRect(&rect);
        size = rect.Size();
    }
    band.cbSize = sizeof band;
    // The mask is combined rather than assigned, so the text, background or color bits that AddBar
    // set are kept.
    band.fMask |= RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    band.hwndChild = pBar->m_hWnd;
    // Negative sizes become 0 before the unsigned cast, and the band starts as wide as its child's
    // minimum.
    band.cxMinChild = static_cast<UINT>(std::max<LONG>(size.cx, 0));
    band.cyMinChild = static_cast<UINT>(std::max<LONG>(size.cy, 0));
    band.cx = band.cxMinChild;
    // An index of -1 appends the band after all the others.
    return SendMessage(RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)) != 0;
}

BOOL CReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap* pbmp, DWORD dwStyle) {
    REBARBANDINFOA band = {};
    band.fStyle = dwStyle;
    if (pszText) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<LPSTR>(pszText);
    }
    if (pbmp) {
        band.fMask |= RBBIM_BACKGROUND;
        band.hbmBack = static_cast<HBITMAP>(AfxGetSafeHandle(pbmp));
    }
    return InsertBand(pBar, band);
}

BOOL CReBar::AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCTSTR pszText, DWORD dwStyle) {
    REBARBANDINFOA band = {};
    band.fStyle = dwStyle;
    band.fMask = RBBIM_COLORS;
    band.clrFore = clrFore;
    band.clrBack = clrBack;
    if (pszText) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<LPSTR>(pszText);
    }
    return InsertBand(pBar, band);
}

CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // Along the edge the rebar takes what it is given; across it, the height of its rows.
    const int nThickness = static_cast<int>(SendMessage(RB_GETBARHEIGHT));
    // With bands in two rows totalling 50 pixels, a horizontal stretched layout gives (32767, 50)
    // and an unstretched one gives (0, 50).
    if (bHorz) return CSize(bStretch ? 32767 : 0, nThickness);
    return CSize(nThickness, bStretch ? 32767 : 0);
}

BOOL CReBar::OnHeightChange(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // The frame's RecalcLayout asks CalcFixedLayout again, so the new height is used.
    if (CFrameWnd* pFrame = GetParentFrame()) pFrame->RecalcLayout();
    // With ON_NOTIFY_REFLECT_EX, FALSE lets the notification also reach the parent.
    return FALSE;   // the parent may want to hear it too
}
