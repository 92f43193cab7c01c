// SPDX-License-Identifier: Apache-2.0
// Appearances 3 and 9: slanted tabs that reach over their neighbours.
#include "toolkit/tabs/TabColors.h"
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabPainter.h"
#include "toolkit/tabs/TabStyleAppearances.h"

#include <algorithm>

namespace {

// The item's extent across the row, which sets how far the slant reaches.
int ItemDepth(const CRect& rc, BOOL bHorizontal) { return bHorizontal ? rc.Height() : rc.Width(); }

}  // namespace

// The left margin is widened by the text height to leave room for the first item's slant, which
// reaches back before its start.
CRect CKLVTabStyleAppearance3::GetMargins() {
    CRect rc = m_rcHeaderMargin;
    rc.left += m_nTextHeight;
    return rc;
}

// The slant reaches back by the item's full depth and 2 pixels past its end. GetItemDrawRect
// widens the item by these amounts.
void CKLVTabStyleAppearance3::GetReach(CKLVTabManagerItem* pItem, int& nBefore, int& nAfter) {
    nBefore = ItemDepth(pItem->GetRect(), IsHorizontal());
    nAfter = 2;
}

// The slant rises one pixel along for each across, from 8 pixels short of the row's depth at its
// foot back to the item's start at its top: that much of the previous item's end lies beneath it.
int CKLVTabStyleAppearance3::GetSlantOverlap(CKLVTabManagerItem* pItem) {
    CKLVTabManager* pTabManager = pItem->GetTabManager();
    // Example: a row height of 20 gives 12 pixels of overlap. A row height under 8, or a missing
    // manager, gives 0.
    return pTabManager ? std::max(0, GetRowHeight(pTabManager) - 8) : 0;
}

int CKLVTabStyleAppearance3::GetItemLength(CDC* pDC, CKLVTabManagerItem* pItem) {
    // The overlap is added to the length because DrawItem later trims the same amount from the
    // content rectangle, which leaves the caption its full measured room.
    return CKLVTabStyle::GetItemLength(pDC, pItem) + GetSlantOverlap(pItem);
}

// Example: a horizontal item 20 pixels tall has its draw rectangle extended 20 pixels to the left
// and 2 to the right.
CRect CKLVTabStyleAppearance3::GetItemDrawRect(CKLVTabManagerItem* pItem) {
    int nBefore = 0, nAfter = 0;
    GetReach(pItem, nBefore, nAfter);
    CRect rc = pItem->GetRect();
    if (IsHorizontal()) rc.InflateRect(nBefore, 0, nAfter, 0);
    else rc.InflateRect(0, nBefore, 0, nAfter);
    return rc;
}

CRect CKLVTabStyleAppearance3::FillHeader(CKLVTabManager* pTabManager, CDC* pDC, CRect rc) {
    const COLORREF clr = CKLVTabColors::GetColor(GetColorSet()->clrFlatBorder);
    // Both frame sides use the flat border colour, so the frame is one flat colour.
    return FillHeaderWithFrame(pTabManager, pDC, rc, clr, clr, FALSE);
}

// Returns the outer, right and top line colours. A hot, unselected item uses the hot face colour
// for all three, but only when the caller allows it and hot tracking is on. A selected item uses
// the flat border colour with white inner lines. Any other item uses the three flat shadow and
// highlight colours.
CKLVTabStyleAppearance3::FIGURECOLORS CKLVTabStyleAppearance3::GetFigureColors(CKLVTabManagerItem* pItem,
                                                                               BOOL bAllowHot) {
    CKLVTabColors* pColors = GetColorSet();
    if (bAllowHot && m_bHotTracking && pItem->IsHot() && !pItem->IsSelected()) {
        const COLORREF clrHot = CKLVTabColors::GetColor(pColors->clrHotFace);
        return {clrHot, clrHot, clrHot};
    }
    if (pItem->IsSelected()) return {CKLVTabColors::GetColor(pColors->clrFlatBorder), 0xFFFFFF, 0xFFFFFF};
    return {CKLVTabColors::GetColor(pColors->clrFlatDarkShadow), CKLVTabColors::GetColor(pColors->clrFlatLightShadow),
            CKLVTabColors::GetColor(pColors->clrFlatHighlight)};
}

void CKLVTabStyleAppearance3::DrawItem(CDC* pDC, CKLVTabManagerItem* pItem) {
    const CKLVTabFigure fig(pItem->GetRect(), GetPosition());
    const CRect& rc = fig.GetLocalRect();
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom, h = b - t;
    const FIGURECOLORS clr = GetFigureColors(pItem, TRUE);
    // Coordinates are those of a top row, and the figure maps them to the real position. The left
    // slant runs from (l + 4, t + 2) down to l + 8 - h, so for h = 20 its foot lies 12 pixels
    // before the item, matching GetSlantOverlap.
    const COLORREF clrFill = fig.FillPolygon(pDC, pItem, {{r - 1, b - 1}, {r - 1, t + 2}, {l + 4, t + 2}, {l + 8 - h, b - 2}});
    fig.Polyline(pDC, clr.clrOuter,
                 {{r, b - 2}, {r, t + 2}, {r - 2, t}, {l + 7, t}, {l + 2, t + 2}, {l + 6 - h, b - 2}, {l + 4 - h, b - 2}});
    fig.Polyline(pDC, clr.clrRight, {{r - 1, b - 2}, {r - 1, t + 2}, {r - 3, t}});
    fig.Polyline(pDC, clr.clrTop, {{r - 3, t + 1}, {l + 6, t + 1}, {l + 1, t + 4}, {l + 6 - h, b - 1}});
    // A selected tab's bottom line is overdrawn in its fill colour, from the foot of the slant to
    // its right edge.
    if (pItem->IsSelected()) fig.HorzLine(pDC, l + 5 - h, b - 1, r - (l + 5 - h), clrFill);
    // The caption and buttons keep clear of the end the next item's slant may cover.
    CRect rcContent = pItem->GetRect();
    (IsHorizontal() ? rcContent.right : rcContent.bottom) -= GetSlantOverlap(pItem);
    DrawContent(pDC, pItem, rcContent);
}

// Half the text height of extra left margin covers the half-depth reach before the first item.
CRect CKLVTabStyleAppearance9::GetMargins() {
    CRect rc = m_rcHeaderMargin;
    rc.left += m_nTextHeight / 2;
    return rc;
}

void CKLVTabStyleAppearance9::GetReach(CKLVTabManagerItem* pItem, int& nBefore, int& nAfter) {
    // The reach is symmetric, half the item's depth on each side. For example, a horizontal item
    // 20 tall reaches 10 pixels both ways.
    nBefore = nAfter = ItemDepth(pItem->GetRect(), IsHorizontal()) / 2;
}

void CKLVTabStyleAppearance9::DrawItem(CDC* pDC, CKLVTabManagerItem* pItem) {
    const CKLVTabFigure fig(pItem->GetRect(), GetPosition());
    const CRect& rc = fig.GetLocalRect();
    // e is t + 2 * hh: the bottom for an even height, one pixel above it for an odd one. For
    // example, a height of 21 gives hh = 10 and e = t + 20.
    const int l = rc.left, t = rc.top, r = rc.right, hh = (rc.bottom - t) / 2, e = t + 2 * hh;
    const FIGURECOLORS clr = GetFigureColors(pItem, FALSE);
    // The outline starts and ends on the top edge, hh - 4 beyond each end of the item. It steps in
    // through rounded bottom corners, so the figure narrows toward the client side.
    const std::initializer_list<CPoint> outline = {{r + hh - 4, t + 1}, {r - 1, e - 5}, {r - 5, e - 1}, {r - 7, e},
                                                   {l + 7, e},          {l + 5, e - 1}, {l + 2, e - 4}, {l + 4 - hh, t}};
    const COLORREF clrFill = fig.FillPolygon(pDC, pItem, outline);
    fig.Polyline(pDC, clr.clrOuter, outline);
    fig.Polyline(pDC, clr.clrRight, {{r + hh - 5, t + 1}, {r - 2, e - 5}, {r - 5, e - 2}, {r - 7, e - 1}});
    fig.Polyline(pDC, clr.clrTop, {{l + 7, e - 1}, {l + 5, e - 2}, {l + 3, e - 4}, {l + 5 - hh, t + 1}});
    // When selected, the bottom line between the rounded corners, 14 pixels shorter than the item,
    // is overdrawn in the fill colour.
    if (pItem->IsSelected()) fig.HorzLine(pDC, l + 7, e, r - l - 14, clrFill);
    DrawContent(pDC, pItem, pItem->GetRect());
}
