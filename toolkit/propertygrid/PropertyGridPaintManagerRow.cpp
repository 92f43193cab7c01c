// SPDX-License-Identifier: Apache-2.0
// One row of the view: caption and value columns, category rows, the expand glyph and the
// in-place buttons.
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/propertygrid/PropertyGrid.h"
#include "toolkit/propertygrid/PropertyGridInplace.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridPaintManager.h"
#include "toolkit/propertygrid/PropertyGridView.h"

#include <algorithm>

namespace {

const UINT kCaptionMeasure = DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

CKLVPropertyGridItem* NextRowItem(CKLVPropertyGridItem* pItem) {
    // The item in the next row of the view; DrawItem treats null as no following row.
    return pItem->GetGridView()->GetItem(pItem->GetIndex() + 1);
}

}  // namespace

void CKLVPropertyGridPaintManager::FillCategoryStrips(CDC* pDC, CKLVPropertyGridItem* pItem, CRect rcRow,
                                                      COLORREF clr, COLORREF clrEdge) {
    // Every category ancestor gets a strip at its own indent level; non-category ancestors leave a
    // gap. Example: categories at indent 0 and 1 fill x from left to left+14 and from left+14 to
    // left+28.
    for (CKLVPropertyGridItem* pParent = pItem->GetParentItem(); pParent; pParent = pParent->GetParentItem()) {
        if (!pParent->IsCategory()) continue;
        const int x = rcRow.left + pParent->GetIndent() * nIndent;
        pDC->FillSolidRect(x, rcRow.top, nIndent, rcRow.Height(), clr);
        // With an edge colour the strip's last column is painted two pixels taller than the row;
        // COLORREF(-1), as DrawItem passes, skips it.
        if (clrEdge != COLORREF(-1)) pDC->FillSolidRect(x + nIndent - 1, rcRow.top, 1, rcRow.Height() + 2, clrEdge);
    }
}

void CKLVPropertyGridPaintManager::DrawExpandButtonClipped(CDC* pDC, CKLVPropertyGridItem* pItem, CRect rcRow,
                                                           CRect rcCaption) {
    if (!pItem->HasVisibleChilds()) return;
    // The saved DC undoes the clip on return; only non-category rows are clipped, so their glyph
    // cannot reach past the divider.
    CKLVPropertyGridSavedDC saved(pDC);
    if (!pItem->IsCategory()) pDC->IntersectClipRect(&rcCaption);
    DrawExpandButton(pDC, pItem, rcRow);
}

void CKLVPropertyGridPaintManager::DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct) {
    auto* pItem = reinterpret_cast<CKLVPropertyGridItem*>(lpDrawItemStruct->itemData);
    CKLVPropertyGridView* pView = pItem ? pItem->GetGridView() : nullptr;
    if (!pView) return;
    const CRect rcRow = lpDrawItemStruct->rcItem;
    // The whole row is drawn through CKLVBufferDC over rcRow.
    CKLVBufferDC dc(lpDrawItemStruct->hDC, rcRow);
    // The value-part font is selected first, so DrawItemValue draws with it before the caption
    // font replaces it.
    CKLVFontDC font(&dc, GetItemFont(pItem, TRUE));
    // The caption-part background fills the whole row; DrawItemValue then repaints the value
    // column with the value-part background.
    dc.FillSolidRect(&rcRow, GetItemBackColor(pItem, FALSE));
    dc.SetBkMode(TRANSPARENT);
    const COLORREF clrLine = m_pMetrics->m_clrLine;
    const int nDivider = rcRow.left + pView->GetDividerPos();
    const CRect rcCaption(rcRow.left, rcRow.top, nDivider, rcRow.bottom);
    // The value rectangle stops one pixel short of the bottom, where the row's grid line goes.
    const CRect rcValue(nDivider, rcRow.top, rcRow.right, rcRow.bottom - 1);
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;

    if (pItem->IsCategory()) {
        DrawCategoryCaptionBackground(&dc, rcRow);
        font.SetFont(GetItemFont(pItem, FALSE));
        dc.SetTextColor(GetItemTextColor(pItem, FALSE));
        CRect rcText(0, 0, 0, 0);
        dc.DrawText(pItem->GetCaption(), &rcText, kCaptionMeasure);
        // The caption box starts 13 pixels past the category's indent and is 4 pixels wider than
        // the text, which is right-aligned in it; the focus rectangle frames only this box.
        // Example: indent 1 with a 60 pixel caption gives a box from left+27 to left+91.
        const int nLeft = rcRow.left + pItem->GetIndent() * nIndent + 13;
        CRect rcBox(nLeft, rcRow.top + 1, nLeft + rcText.Width() + 4, rcRow.bottom - 2);
        dc.DrawText(pItem->GetCaption(), &rcBox, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (lpDrawItemStruct->itemState & ODS_FOCUS) {
            dc.SetTextColor(0);
            dc.DrawFocusRect(&rcBox);
        }
    } else {
        DrawItemValue(&dc, pItem, rcValue);
        COLORREF clrText = GetItemTextColor(pItem, FALSE);
        font.SetFont(GetItemFont(pItem, FALSE));
        if (bSelected) {
            // A selected caption takes the line colour while the focus is elsewhere, and the
            // highlight colours while the view, a direct child or the item's edit has it.
            COLORREF clrFill = clrLine;
            if (IsViewFocused(pView, pItem, FALSE)) {
                clrText = GetColorManager()->GetColor(COLOR_HIGHLIGHTTEXT);
                clrFill = GetColorManager()->GetColor(COLOR_HIGHLIGHT);
            }
            dc.FillSolidRect(&rcCaption, clrFill);
        }
        dc.SetTextColor(clrText);
        // Strips go over the caption fill, so ancestor indents keep the line colour even on a
        // selected row.
        FillCategoryStrips(&dc, pItem, rcRow, clrLine, COLORREF(-1));
        // The bottom line starts at x 0, not at rcRow.left, and the divider line runs the row's
        // full height.
        KLVPropertyGridLine(&dc, 0, rcRow.bottom - 1, rcRow.right, rcRow.bottom - 1, clrLine);
        KLVPropertyGridLine(&dc, nDivider, rcRow.top, nDivider, rcRow.bottom, clrLine);
        DrawItemCaption(&dc, pItem, rcCaption);
        // Buttons show only on the selected row unless m_bShowInplaceButtonsAlways is set.
        if (bSelected || m_pGrid->m_bShowInplaceButtonsAlways) DrawInplaceButtons(&dc, pItem, rcValue);
    }
    CKLVPropertyGridItem* pNext = NextRowItem(pItem);
    // Above an expanded category the bottom line is repainted in the face colour from that
    // category's indent rightwards.
    if (pNext && pNext->IsCategory() && pNext->IsExpanded()) {
        const int x = rcRow.left + pNext->GetIndent() * nIndent;
        dc.FillSolidRect(x, rcRow.bottom - 1, rcRow.Width(), 1, m_clrFace);
    }
    // The glyph is drawn last so nothing painted before it covers it.
    DrawExpandButtonClipped(&dc, pItem, rcRow, rcCaption);
}

void CKLVPropertyGridPaintManager::DrawItemValue(CDC* pDC, CKLVPropertyGridItem* pItem, CRect rcValue) {
    pDC->SetTextColor(GetItemTextColor(pItem, TRUE));
    pDC->FillSolidRect(&rcValue, GetItemBackColor(pItem, TRUE));
    rcValue.left += 4;
    // An item that draws its own value returns TRUE, and only the fill and text colour above
    // apply.
    if (pItem->OnDrawItemValue(*pDC, rcValue)) return;
    CKLVPropertyGridItemMetrics* pMetrics = pItem->GetMetrics(TRUE, FALSE);
    // The value image sits 2 pixels left of where the text would start.
    if (pMetrics) DrawImageAndShift(pDC, pMetrics->m_nImage, rcValue.left - 2, rcValue);
    rcValue.DeflateRect(0, 1);
    UINT nFormat = pMetrics ? pMetrics->m_uDrawTextFormat : UINT(DT_SINGLELINE | DT_VCENTER);
    // Items of more than one line swap DT_SINGLELINE for DT_WORDBREAK, and DT_VCENTER then has no
    // effect, so the text starts at the top. Example: the default format becomes DT_VCENTER |
    // DT_WORDBREAK.
    if (pItem->m_nLinesCount > 1) nFormat = (nFormat & ~UINT(DT_SINGLELINE)) | DT_WORDBREAK;
    pDC->DrawText(pItem->GetViewValue(), &rcValue, nFormat | DT_NOPREFIX);
}

void CKLVPropertyGridPaintManager::DrawItemCaption(CDC* pDC, CKLVPropertyGridItem* pItem, CRect rcCaption) {
    // The caption is indented 14 pixels per level, one more level for categories, plus 3: a
    // non-category at indent 2 starts 31 pixels in. The right and bottom pixels are kept free for
    // the divider and grid line.
    rcCaption.left += (pItem->GetIndent() + (pItem->IsCategory() ? 1 : 0)) * nIndent + 3;
    rcCaption.right -= 1;
    rcCaption.bottom -= 1;
    CKLVPropertyGridItemMetrics* pMetrics = pItem->GetMetrics(FALSE, FALSE);
    if (pMetrics) DrawImageAndShift(pDC, pMetrics->m_nImage, rcCaption.left, rcCaption);
    const UINT nFormat = pMetrics ? pMetrics->m_uDrawTextFormat : UINT(DT_SINGLELINE | DT_VCENTER);
    pDC->DrawText(pItem->GetCaption(), &rcCaption, nFormat | DT_NOPREFIX);
}

CRect CKLVPropertyGridPaintManager::GetGlyphRect(CKLVPropertyGridItem* pItem, CRect rcRow) {
    // Non-categories put the glyph one level further left than their indent, and a level below 0
    // counts as 0. Example: indent 3 gives x = left + 30; indent 1 or 0 gives left + 2.
    const int nShift = pItem->IsCategory() ? pItem->GetIndent() : pItem->GetIndent() - 1;
    const int x = rcRow.left + 2 + (nShift > 0 ? nShift * nIndent : 0);
    // In a 16 pixel row the 9 pixel box spans top+4 to top+13.
    const int y = rcRow.top + rcRow.Height() / 2 - 4;
    return CRect(x, y, x + 9, y + 9);
}

void CKLVPropertyGridPaintManager::DrawExpandButton(CDC* pDC, CKLVPropertyGridItem* pItem, CRect rcRow) {
    CRect rcGlyph = GetGlyphRect(pItem, rcRow);
    const int x = rcGlyph.left, y = rcGlyph.top;
    // The themed tree glyph ends the call only when drawing succeeds; on failure the hand-drawn
    // box follows.
    if (m_nVisualStyle == styleThemed && CKLVWinThemeWrapper::IsThemeActive() && m_themeTree.GetThemeHandle() &&
        SUCCEEDED(m_themeTree.DrawThemeBackground(pDC->GetSafeHdc(), 2, pItem->IsExpanded() ? 2 : 1, &rcGlyph, nullptr)))
        return;
    const COLORREF clrFore = m_pMetrics->m_clrFore;
    // Category glyphs keep the caption background, others get a filled box. The minus is five
    // pixels across the box's middle, and a collapsed item adds the vertical bar to make a plus.
    if (!pItem->IsCategory()) pDC->FillSolidRect(&rcGlyph, m_pMetrics->m_clrBack);
    pDC->Draw3dRect(&rcGlyph, clrFore, clrFore);
    KLVPropertyGridLine(pDC, x + 2, y + 4, x + 7, y + 4, clrFore);
    if (!pItem->IsExpanded()) KLVPropertyGridLine(pDC, x + 4, y + 2, x + 4, y + 7, clrFore);
}

void CKLVPropertyGridPaintManager::DrawCategoryCaptionBackground(CDC* pDC, CRect rc) {
    pDC->FillSolidRect(&rc, m_pMetrics->m_clrLine);
}

void CKLVPropertyGridPaintManager::DrawInplaceButtons(CDC* pDC, CKLVPropertyGridItem* pItem, CRect rcValue) {
    if (!pItem->IsInplaceButtonsVisible()) return;
    CKLVPropertyGridInplaceButtons* pButtons = pItem->GetInplaceButtons();
    int nRight = rcValue.right;
    // Buttons are laid from the right edge leftwards, the last one rightmost, each as tall as the
    // value rectangle. Example: a first button 15 wide and a last 17 wide at right 200 give the
    // last 183 to 200 and the first 168 to 183.
    for (int i = pButtons->GetCount() - 1; i >= 0; --i) {
        CKLVPropertyGridInplaceButton* pButton = pButtons->GetAt(i);
        const int nWidth = pButton->GetWidth();
        pButton->Draw(pDC, CRect(nRight - nWidth, rcValue.top, nRight, rcValue.bottom));
        nRight -= nWidth;
    }
}
