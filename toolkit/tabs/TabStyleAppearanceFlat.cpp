// SPDX-License-Identifier: Apache-2.0
// Appearances 4, 5, 6 and 7: buttons, flat items with separators, flat framed boxes and
// trapezoids.
#include "toolkit/tabs/TabColors.h"
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabPainter.h"
#include "toolkit/tabs/TabStyleAppearances.h"

using Painter = CKLVTabPainter;

namespace {

// Shorthand that turns a colour-set value into a COLORREF.
COLORREF Resolve(const CKLVColorValue& clr) { return CKLVTabColors::GetColor(clr); }

}  // namespace

// Appearance 4 paints no header band, so the button-like items sit on the control's own
// background.
CRect CKLVTabStyleAppearance4::FillHeader(CKLVTabManager* pTabManager, CDC*, CRect rc) {
    return GetHeaderRect(rc, pTabManager);
}

void CKLVTabStyleAppearance4::DrawItem(CDC* pDC, CKLVTabManagerItem* pItem) {
    GetColorSet()->FillButton(pDC, pItem->GetRect(), pItem);
    DrawContent(pDC, pItem, pItem->GetRect());
}

// The header frame is light on the top and left and the frame border colour on the bottom and
// right.
CRect CKLVTabStyleAppearance5::FillHeader(CKLVTabManager* pTabManager, CDC* pDC, CRect rc) {
    CKLVTabColors* pColors = GetColorSet();
    return FillHeaderWithFrame(pTabManager, pDC, rc, Resolve(pColors->clrButtonHighlight), Resolve(pColors->clrFrameBorder),
                               FALSE);
}

void CKLVTabStyleAppearance5::DrawItem(CDC* pDC, CKLVTabManagerItem* pItem) {
    CKLVTabColors* pColors = GetColorSet();
    CRect rc = pItem->GetRect();
    if (pItem->IsSelected()) {
        // A selected item grows 1 pixel toward the client and is boxed. Unselected items get only
        // a separator on their far end, inset 2 pixels from each side.
        Painter::InflateRectEx(rc, 0, 0, 0, 1, GetPosition());
        pColors->FillItem(pDC, rc, pItem);
        pDC->Draw3dRect(&rc, Resolve(pColors->clrButtonHighlight), Resolve(pColors->clrFrameBorder));
    } else if (IsHorizontal()) {
        Painter::DrawVertLine(pDC, rc.right - 1, rc.top + 2, rc.Height() - 4, Resolve(pColors->clrFrameBorder));
    } else {
        Painter::DrawHorzLine(pDC, rc.left + 2, rc.bottom - 1, rc.Width() - 4, Resolve(pColors->clrFrameBorder));
    }
    DrawContent(pDC, pItem, pItem->GetRect());
}

CRect CKLVTabStyleAppearance6::FillHeader(CKLVTabManager* pTabManager, CDC* pDC, CRect rc) {
    const COLORREF clrFrame = Resolve(GetColorSet()->clrFrameBorder);
    return FillHeaderWithFrame(pTabManager, pDC, rc, clrFrame, clrFrame, TRUE);
}

void CKLVTabStyleAppearance6::DrawItem(CDC* pDC, CKLVTabManagerItem* pItem) {
    CKLVTabColors* pColors = GetColorSet();
    CRect rc = pItem->GetRect();
    (IsHorizontal() ? rc.right : rc.bottom) += 1;
    pColors->FillItem(pDC, rc, pItem);
    // The selected box grows toward the client only after filling, so its frame reaches one pixel
    // further than its fill.
    if (pItem->IsSelected()) Painter::InflateRectEx(rc, 0, 0, 0, 1, GetPosition());
    const COLORREF clrFrame = Resolve(pColors->clrFrameBorder);
    // With the frame colour -1, items are only filled.
    if (clrFrame != COLORREF(-1)) pDC->Draw3dRect(&rc, clrFrame, clrFrame);
    DrawContent(pDC, pItem, pItem->GetRect());
}

// Half the text height at each end covers the half-depth slants of the first and last trapezoids.
CRect CKLVTabStyleAppearance7::GetMargins() {
    CRect rc = m_rcHeaderMargin;
    rc.left += m_nTextHeight / 2;
    rc.right += m_nTextHeight / 2;
    return rc;
}

// Widened by half the item's depth on each side to cover both slants.
CRect CKLVTabStyleAppearance7::GetItemDrawRect(CKLVTabManagerItem* pItem) {
    CRect rc = pItem->GetRect();
    const int nHalf = (IsHorizontal() ? rc.Height() : rc.Width()) / 2;
    if (IsHorizontal()) rc.InflateRect(nHalf, 0, nHalf, 0);
    else rc.InflateRect(0, nHalf, 0, nHalf);
    return rc;
}

void CKLVTabStyleAppearance7::DrawItem(CDC* pDC, CKLVTabManagerItem* pItem) {
    CKLVTabColors* pColors = GetColorSet();
    const CKLVTabFigure fig(pItem->GetRect(), GetPosition());
    const CRect& rc = fig.GetLocalRect();
    // hh is half of height - 1, and l and r are shifted back by hh / 2 to centre the trapezoid.
    // For a local rectangle 0 to 100 wide and 21 tall: hh = 10, l = -5, r = 95, so the base runs
    // from -5 to 105 and the top from 5 to 95.
    const int t = rc.top, b = rc.bottom, hh = (b - 1 - t) / 2, l = rc.left - hh / 2, r = rc.right - hh / 2;
    // Selected items take their line colours from group B, all others from group A. Entries 0, 2,
    // 3 and 4 are used.
    const CKLVColorValue* pGroup = pItem->IsSelected() ? pColors->clrGroupB : pColors->clrGroupA;
    const COLORREF clrFill =
        fig.FillPolygon(pDC, pItem, {{l, b - 1}, {l + hh, b - 1 - 2 * hh}, {r, b - 1 - 2 * hh}, {r + hh, b - 1}});
    // Inner lines one pixel inside the left and top edges use entry 3, and the inner right slant
    // uses entry 4. The outer edges drawn after them use entries 0 and 2.
    fig.Polyline(pDC, Resolve(pGroup[3]), {{l + 1, b - 2}, {l + hh + 1, t}});
    fig.Polyline(pDC, Resolve(pGroup[3]), {{l + hh, t + 1}, {r, t + 1}});
    fig.Polyline(pDC, Resolve(pGroup[4]), {{r - 1, t}, {r + hh - 1, b - 1}});
    fig.Polyline(pDC, Resolve(pGroup[0]), {{l, b - 2}, {l + hh, t}});
    fig.Polyline(pDC, Resolve(pGroup[0]), {{l + hh, t}, {r, t}});
    fig.Polyline(pDC, Resolve(pGroup[2]), {{r, t}, {r + hh, b - 1}});
    // When selected, the base from l to r + hh is overdrawn in the fill colour.
    if (pItem->IsSelected()) fig.HorzLine(pDC, l, b - 1, r - l + hh, clrFill);
    DrawContent(pDC, pItem, pItem->GetRect());
}
