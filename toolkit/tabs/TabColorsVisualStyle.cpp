// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabColorsVisualStyle.h"

#include "toolkit/tabs/TabImageTransforms.h"
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabManagerNavigateButton.h"

#include <cstdint>

namespace {

const int kPropFillColorHint = 3821;

}  // namespace

// Example with three tabs: index 0 gives the left-edge part, index 2 the right-edge part while
// unselected, and index 2 selected or index 1 gives the plain tab part.
int CKLVTabColorsVisualStyle::GetItemPart(int nIndex, int nCount, BOOL bSelected) {
    if (nIndex == 0) return partTopTabLeftEdge;
    if (nIndex == nCount - 1 && !bSelected) return partTopTabRightEdge;
    return partTopTab;
}

// Both tests are needed: the "TAB" data must have opened and the application must be themed at
// this moment.
BOOL CKLVTabColorsVisualStyle::IsThemed() { return m_themeTab.GetThemeHandle() && m_themeTab.IsAppThemed(); }

// The standard values come first so that the themed values below overwrite them. Closing before
// opening lets repeated calls on setting changes reopen the data without holding the old handle.
void CKLVTabColorsVisualStyle::RefreshMetrics() {
    CKLVTabColorsStandard::RefreshMetrics();
    m_themeTab.CloseThemeData();
    m_themeTab.OpenThemeData(nullptr, L"TAB");
    if (IsThemed()) {
        clrEdgeHighlight.SetStandardValue(COLORREF(-1));
        clrEdgeLightShadow.SetStandardValue(COLORREF(-1));
        clrEdgeDarkShadow.SetStandardValue(COLORREF(-1));
        clrHotText = clrNormalText;
        COLORREF clr = 0;
        // When the query fails, the pane face keeps the standard set's value.
        if (SUCCEEDED(m_themeTab.GetThemeColor(partPane, 0, kPropFillColorHint, &clr))) clrPaneFace.SetStandardValue(clr);
    }
    m_themeToolbar.CloseThemeData();
    m_themeToolbar.OpenThemeData(nullptr, L"TOOLBAR");
}

COLORREF CKLVTabColorsVisualStyle::FillClient(CDC* pDC, CRect rc, CKLVTabManager* pTabManager) {
    // Bottom (2) and right (3) rows grow the pane one pixel on their far side before the theme
    // draws it.
    if (!IsThemed()) return CKLVTabColorsStandard::FillClient(pDC, rc, pTabManager);
    const int nPosition = GetPosition();
    if (nPosition == 2) rc.bottom += 1;
    if (nPosition == 3) rc.right += 1;
    m_themeTab.DrawThemeBackground(pDC->GetSafeHdc(), partPane, 0, &rc, nullptr);
    return 0;
}

void CKLVTabColorsVisualStyle::FillButton(CDC* pDC, CRect rc, CKLVTabManagerItem* pItem) {
    CKLVTabManager* pManager = pItem->GetTabManager();
    const BOOL bToolbar = m_themeToolbar.GetThemeHandle() && m_themeToolbar.IsAppThemed();
    // Only the selected item gets the toolbar button look: state 6 when it is also the hot item,
    // else 5. Every other case goes to the standard set.
    if (!bToolbar || !pManager || pManager->GetSelectedItem() != pItem) {
        CKLVTabColorsStandard::FillButton(pDC, rc, pItem);
        return;
    }
    m_themeToolbar.DrawThemeBackground(pDC->GetSafeHdc(), partToolbarButton, pManager->GetHotItem() == pItem ? 6 : 5,
                                       &rc, nullptr);
}

void CKLVTabColorsVisualStyle::FillNavigateButton(CDC* pDC, CKLVTabManagerNavigateButton* pButton, CRect& rc) {
    if (!m_themeToolbar.GetThemeHandle() || !m_themeToolbar.IsAppThemed()) {
        CKLVTabColorsStandard::FillNavigateButton(pDC, pButton, rc);
        return;
    }
    // A disabled button gets no themed background, but the text colour below is still set for the
    // glyph drawn after.
    if (pButton->IsEnabled()) {
        const int nState = pButton->IsPressed() ? 3 : pButton->IsHot() ? 2 : 1;
        m_themeToolbar.DrawThemeBackground(pDC->GetSafeHdc(), partToolbarButton, nState, &rc, nullptr);
    }
    pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
}

// One pixel is clipped out at the corner for the row's position: top-left for top and left rows,
// near bottom-left for bottom rows, near top-right for right rows.
void CKLVTabColorsVisualStyle::ExcludeCorners(CDC* pDC, CRect rc, CKLVTabManager*) {
    if (!IsThemed()) return;
    CPoint pt = rc.TopLeft();
    const int nPosition = GetPosition();
    if (nPosition == 2) pt = CPoint(rc.left, rc.bottom - 2);
    if (nPosition == 3) pt = CPoint(rc.right - 2, rc.top);
    pDC->ExcludeClipRect(pt.x, pt.y, pt.x + 1, pt.y + 1);
}

COLORREF CKLVTabColorsVisualStyle::FillItem(CDC* pDC, CRect rc, CKLVTabManagerItem* pItem) {
    if (!IsThemed()) return CKLVTabColorsStandard::FillItem(pDC, rc, pItem);
    CKLVTabManager* pManager = pItem->GetTabManager();
    const BOOL bSelected = pManager && pManager->GetSelectedItem() == pItem;
    const int nPosition = GetPosition();
    // A selected top tab grows two pixels down, and a selected left tab one pixel right, before
    // the rectangle is used.
    if (bSelected && nPosition == 0) rc.bottom += 2;
    if (bSelected && nPosition == 1) rc.right += 1;
    const int nPart = GetItemPart(pItem->GetIndex(), pManager ? pManager->GetItemCount() : 1, bSelected);
    // The state is 3 for the selected tab, 2 for the hot one, and 1 otherwise.
    const int nState = bSelected ? 3 : pManager && pManager->GetHotItem() == pItem ? 2 : 1;
    if (nPosition == 0) {
        const CRect rcTab(rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom);
        m_themeTab.DrawThemeBackground(pDC->GetSafeHdc(), nPart, nState, &rcTab, nullptr);
        return COLORREF(-1);
    }
    // Other rows turn the top tab's image: left, bottom, right.
    const struct {
        CRect rcGrow;
        BOOL bExchange;
        KLVTabImage::Transform pfn;
    } turns[3] = {{CRect(1, 1, 0, 1), TRUE, &KLVTabImage::TransposeReverse},
                  {CRect(1, 0, 1, 2), FALSE, &KLVTabImage::FlipVertical},
                  {CRect(0, 1, 2, 1), TRUE, &KLVTabImage::Transpose}};
    // The table is indexed by position minus one. Example for a left row with rc (10,20,50,40):
    // the grow (1,1,0,1) gives rcTab (9,19,50,41), drawn transposed with width and height
    // exchanged.
    const auto& t = turns[nPosition - 1];
    const CRect rcTab(rc.left - t.rcGrow.left, rc.top - t.rcGrow.top, rc.right + t.rcGrow.right,
                      rc.bottom + t.rcGrow.bottom);
    KLVTabImage::DrawTurnedThemePart(pDC, m_themeTab, GetColor(COLOR_3DFACE), rcTab, nPart, nState, t.bExchange, t.pfn);
    return COLORREF(-1);
}
