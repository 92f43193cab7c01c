// SPDX-License-Identifier: Apache-2.0
#include "toolkit/propertygrid/PropertyGridThemes.h"

#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/propertygrid/PropertyGrid.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridView.h"

namespace {

// Reads each colour from the colour manager at call time, so a theme or system colour change shows
// on the next refresh or paint.
COLORREF Color(UINT nIndex) { return GetColorManager()->GetColor(nIndex); }

}  // namespace

// Differs from the base paint manager only by its visual style and, in RefreshMetrics, by the
// shadow colour.
CKLVPropertyGridSchemeBorderTheme::CKLVPropertyGridSchemeBorderTheme(CKLVPropertyGrid* pGrid)
    : CKLVPropertyGridPaintManager(pGrid) {
    m_nVisualStyle = styleThemed;
}

void CKLVPropertyGridSchemeBorderTheme::RefreshMetrics() {
    // The base refresh runs first so it cannot reset the shadow set below; blue and silver share
    // one shadow, and any other theme keeps the base shadow colour.
    CKLVPropertyGridPaintManager::RefreshMetrics();
    switch (GetColorManager()->GetCurrentTheme()) {
    case CKLVColorManager::themeBlue:
    case CKLVColorManager::themeSilver: m_clrShadow = RGB(127, 157, 185); break;
    case CKLVColorManager::themeOlive: m_clrShadow = RGB(164, 185, 127); break;
    default: break;
    }
}

CKLVPropertyGridSchemeFaceTheme::CKLVPropertyGridSchemeFaceTheme(CKLVPropertyGrid* pGrid)
    : CKLVPropertyGridPaintManager(pGrid) {
    m_nVisualStyle = styleThemed;
}

void CKLVPropertyGridSchemeFaceTheme::RefreshMetrics() {
    // Cleared before anything can return, so after an early return it reads 0: disabled scheme
    // colours or a theme outside the three leave the base colours in place.
    m_bSchemeApplied = 0;
    CKLVPropertyGridPaintManager::RefreshMetrics();
    CKLVColorManager* pColors = GetColorManager();
    if (pColors->IsLunaColorsDisabled()) return;
    struct Scheme {
        COLORREF clrFace, clrBorder, clrLine;
    };
    // One row per scheme, picked by nTheme - themeBlue, so themeBlue takes row 0.
    static const Scheme kSchemes[] = {
        {RGB(221, 236, 254), RGB(123, 164, 224), RGB(169, 199, 240)},
        {RGB(243, 242, 231), RGB(188, 187, 177), RGB(197, 212, 159)},
        {RGB(238, 238, 244), RGB(161, 160, 187), RGB(192, 192, 211)},
    };
    const int nTheme = pColors->GetCurrentTheme();
    if (nTheme < CKLVColorManager::themeBlue || nTheme > CKLVColorManager::themeSilver) return;
    const Scheme& scheme = kSchemes[nTheme - CKLVColorManager::themeBlue];
    // The face colour also becomes the help pane's background, the border colour becomes the
    // shadow and the line colour goes to the grid lines.
    m_clrFace = scheme.clrFace;
    m_pMetrics->m_clrHelpBack.SetStandardValue(scheme.clrFace);
    m_clrShadow = scheme.clrBorder;
    m_pMetrics->m_clrLine.SetStandardValue(scheme.clrLine);
    // Category captions get COLORREF 0, black, in every scheme.
    m_pMetrics->m_clrCategoryFore.SetStandardValue(0);
    m_bSchemeApplied = 1;
}

// Paints one owner-drawn row in this order: background, value part, the theme's DrawRow, in-place
// buttons, expand glyph; each later step draws over the earlier ones.
void CKLVPropertyGridFramedRowTheme::DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct) {
    auto* pItem = reinterpret_cast<CKLVPropertyGridItem*>(lpDrawItemStruct->itemData);
    // A row without item data, or whose item has no view, is left unpainted.
    CKLVPropertyGridView* pView = pItem ? pItem->GetGridView() : nullptr;
    if (!pView) return;
    // rcCaption and nDivider start empty and are set just below; clrLine is read once from the
    // metrics and handed to DrawRow.
    Row row{pItem, pView, lpDrawItemStruct->rcItem, CRect(), 0, (lpDrawItemStruct->itemState & ODS_SELECTED) != 0,
            (lpDrawItemStruct->itemState & ODS_FOCUS) != 0, m_pMetrics->m_clrLine};
    // The divider is relative to the row's left edge: a row at left 0 with divider 150 gives a
    // caption from 0 to 150 and a value part from 150 to the right edge, one pixel short at the
    // bottom to leave room for the bottom line.
    row.nDivider = row.rcRow.left + pView->GetDividerPos();
    row.rcCaption.SetRect(row.rcRow.left, row.rcRow.top, row.nDivider, row.rcRow.bottom);
    const CRect rcValue(row.nDivider, row.rcRow.top, row.rcRow.right, row.rcRow.bottom - 1);

    // Painting goes into the buffer DC over the row, which is first filled with the item's
    // background.
    CKLVBufferDC dc(lpDrawItemStruct->hDC, row.rcRow);
    CKLVFontDC font(&dc, GetItemFont(pItem, TRUE));
    dc.FillSolidRect(&row.rcRow, GetItemBackColor(pItem, FALSE));
    dc.SetBkMode(TRANSPARENT);
    // Category rows have no value part and no in-place buttons.
    if (!pItem->IsCategory()) DrawItemValue(&dc, pItem, rcValue);
    // The value was drawn with GetItemFont(pItem, TRUE); DrawRow gets GetItemFont(pItem, FALSE)
    // and the item's text colour, which DrawRow may change for a highlighted row.
    font.SetFont(GetItemFont(pItem, FALSE));
    dc.SetTextColor(GetItemTextColor(pItem, FALSE));
    DrawRow(&dc, row);
    // Buttons show on the selected row, or on every non-category row when the grid wants them
    // always; drawn after DrawRow so its fills cannot cover them.
    if (!pItem->IsCategory() && (row.bSelected || m_pGrid->m_bShowInplaceButtonsAlways)) DrawInplaceButtons(&dc, pItem, rcValue);
    if (!pItem->HasVisibleChilds()) return;
    // The saved DC restores the clip when the scope ends; the clip keeps the glyph inside the
    // caption part.
    CKLVPropertyGridSavedDC saved(&dc);
    dc.IntersectClipRect(&row.rcCaption);
    DrawExpandButton(&dc, pItem, row.rcRow);
}

// Grid lines take the 3D face colour; the list theme inherits this refresh.
void CKLVPropertyGridGroupedTheme::RefreshMetrics() {
    CKLVPropertyGridPaintManager::RefreshMetrics();
    m_pMetrics->m_clrLine.SetStandardValue(Color(COLOR_3DFACE));
}

// A category fills its whole row in the line colour, draws its caption past its indent and a
// shadow bottom edge; an item fills its caption part only when selected and draws grid lines and
// its caption.
void CKLVPropertyGridGroupedTheme::DrawRow(CDC* pDC, const Row& row) {
    CKLVPropertyGridItem* pItem = row.pItem;
    const CRect& rc = row.rcRow;
    const COLORREF clrEdge = Color(COLOR_3DSHADOW);
    if (pItem->IsCategory()) {
        pDC->FillSolidRect(&rc, row.clrLine);
        // One indent step past the item's own indent: indent 0 starts at rc.left + nIndent, indent
        // 1 at rc.left + 2 * nIndent.
        const int nLeft = rc.left + (pItem->GetIndent() + 1) * nIndent;
        if (row.bFocusState) {
            pDC->FillSolidRect(nLeft, rc.top, rc.right - nLeft, rc.Height(), Color(COLOR_HIGHLIGHT));
            pDC->SetTextColor(Color(COLOR_HIGHLIGHTTEXT));
        }
        CRect rcText(nLeft + 3, rc.top, rc.right, rc.bottom - 1);
        pDC->DrawText(pItem->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // An expanded category's bottom edge starts one indent step further in than a collapsed
        // one's: at indent 0 it starts at nIndent - 1 when expanded and at -1, the full row, when
        // collapsed.
        const int xLine = rc.left + (pItem->GetIndent() + (pItem->IsExpanded() ? 1 : 0)) * nIndent - 1;
        pDC->FillSolidRect(xLine, rc.bottom - 1, rc.right - xLine, 1, clrEdge);
    } else {
        // A selected item fills its caption part in the line colour, or in the highlight colours
        // while the view has focus.
        if (row.bSelected) {
            COLORREF clrFill = row.clrLine;
            if (IsViewFocused(row.pView, pItem, TRUE)) {
                clrFill = Color(COLOR_HIGHLIGHT);
                pDC->SetTextColor(Color(COLOR_HIGHLIGHTTEXT));
            }
            pDC->FillSolidRect(&row.rcCaption, clrFill);
        }
        // A bottom line across the row and the divider line over its full height.
        KLVPropertyGridLine(pDC, 0, rc.bottom - 1, rc.right, rc.bottom - 1, row.clrLine);
        KLVPropertyGridLine(pDC, row.nDivider, rc.top, row.nDivider, rc.bottom, row.clrLine);
        DrawItemCaption(pDC, pItem, row.rcCaption);
    }
    // Both branches end with the category strips and the lines that close the groups above.
    FillCategoryStrips(pDC, pItem, rc, row.clrLine, clrEdge);
    CloseBoxes(pDC, row);
}

// The bottom lines that close each group like a box.
void CKLVPropertyGridGroupedTheme::CloseBoxes(CDC* pDC, const Row& row) {
    const CRect& rc = row.rcRow;
    const COLORREF clrEdge = Color(COLOR_3DSHADOW);
    // Draws the shadow-coloured bottom edge of the row, starting x pixels right of its left edge.
    auto bottomLine = [&](int x) { pDC->FillSolidRect(rc.left + x, rc.bottom - 1, rc.right - rc.left - x, 1, clrEdge); };
    // The row below sets the first line: no row below closes everything with a full-width line, an
    // expanded category below closes at that category's indent.
    CKLVPropertyGridItem* pNext = row.pView->GetItem(row.pItem->GetIndex() + 1);
    if (!pNext) bottomLine(0);
    else if (pNext->IsCategory() && pNext->IsExpanded()) bottomLine(pNext->GetIndent() * nIndent);
    // Walks up while the item is the last child of an expanded category, drawing that category's
    // closing line at its indent; the first parent that is not an expanded category, or whose last
    // child is not the item, ends the walk.
    for (CKLVPropertyGridItem* pChild = row.pItem; CKLVPropertyGridItem* pParent = pChild->GetParentItem();
         pChild = pParent) {
        CKLVPropertyGridItems* pSiblings = pParent->GetChilds();
        if (!pParent->IsCategory() || !pParent->IsExpanded() || pSiblings->GetAt(pSiblings->GetCount() - 1) != pChild)
            break;
        bottomLine(pParent->GetIndent() * nIndent);
    }
}

// Draws categories and items alike: caption, a left margin one indent wide with a line at its
// edge, a bottom line and the divider.
void CKLVPropertyGridListTheme::DrawRow(CDC* pDC, const Row& row) {
    const CRect& rc = row.rcRow;
    if (row.bSelected) {
        COLORREF clrFill = row.clrLine;
        if (IsViewFocused(row.pView, row.pItem, TRUE)) {
            clrFill = Color(COLOR_HIGHLIGHT);
            pDC->SetTextColor(Color(COLOR_HIGHLIGHTTEXT));
        }
        // The selection fills the caption part right of the margin, up to the divider.
        pDC->FillSolidRect(rc.left + nIndent, rc.top, row.nDivider - rc.left - nIndent, rc.Height(), clrFill);
    }
    DrawItemCaption(pDC, row.pItem, row.rcCaption);
    pDC->FillSolidRect(rc.left + nIndent - 1, rc.top, 1, rc.Height(), row.clrLine);
    KLVPropertyGridLine(pDC, rc.left + nIndent, rc.bottom - 1, rc.right, rc.bottom - 1, row.clrLine);
    KLVPropertyGridLine(pDC, row.nDivider, rc.top, row.nDivider, rc.bottom - 1, row.clrLine);
    // The last row also gets a bottom line across the full width, margin included, closing the
    // list.
    if (row.pItem->GetIndex() + 1 == row.pView->GetCount()) pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, row.clrLine);
}

// The sheet uses the 3D face as background and a fixed foreground colour, which also frames the
// selected row.
void CKLVPropertyGridSheetTheme::RefreshMetrics() {
    CKLVPropertyGridPaintManager::RefreshMetrics();
    m_pMetrics->m_clrBack.SetStandardValue(Color(COLOR_3DFACE));
    m_pMetrics->m_clrFore.SetStandardValue(RGB(0, 0, 128));
}

void CKLVPropertyGridSheetTheme::DrawRow(CDC* pDC, const Row& row) {
    const CRect& rc = row.rcRow;
    DrawItemCaption(pDC, row.pItem, row.rcCaption);
    const COLORREF clrShadow = Color(COLOR_3DSHADOW), clrLight = Color(COLOR_3DHIGHLIGHT);
    // A shadow column left of the divider and a light column on it make a sunken divider; both
    // stop one pixel above the row's bottom.
    pDC->Draw3dRect(row.nDivider - 1, rc.top, 1, rc.Height() - 1, clrShadow, clrShadow);
    pDC->Draw3dRect(row.nDivider, rc.top, 1, rc.Height() - 1, clrLight, clrLight);
    // A selected row is framed in the foreground and light colours and gets no dotted line.
    if (row.bSelected) {
        pDC->Draw3dRect(&rc, m_pMetrics->m_clrFore, clrLight);
        return;
    }
    // Every other pixel of the bottom pixel row, from x 0 to the right edge, gives a dotted
    // separator.
    for (int x = 0; x < rc.right; x += 2) pDC->SetPixel(x, rc.bottom - 1, clrShadow);
}

CKLVPropertyGridFlatGlyphTheme::CKLVPropertyGridFlatGlyphTheme(CKLVPropertyGrid* pGrid)
    : CKLVPropertyGridPaintManager(pGrid) {
    m_nVisualStyle = styleThemed;
}

// Lines in the 3D face colour, category captions in the button text colour and a shadow taken from
// the colour manager by index.
void CKLVPropertyGridFlatGlyphTheme::RefreshMetrics() {
    CKLVPropertyGridPaintManager::RefreshMetrics();
    m_pMetrics->m_clrLine.SetStandardValue(Color(COLOR_3DFACE));
    m_pMetrics->m_clrCategoryFore.SetStandardValue(Color(COLOR_BTNTEXT));
    m_clrShadow = Color(57);
}

// Draws a 9 by 9 glyph at the glyph rectangle's top-left: a one-pixel frame with its four corners
// left out, a face interior whose upper part is white and a black minus bar; a collapsed item adds
// a vertical bar, making a plus.
void CKLVPropertyGridFlatGlyphTheme::DrawExpandButton(CDC* pDC, CKLVPropertyGridItem* pItem, CRect rcRow) {
    const CRect rcGlyph = GetGlyphRect(pItem, rcRow);
    const int x = rcGlyph.left, y = rcGlyph.top;
    const COLORREF clrFrame = Color(COLOR_3DSHADOW), clrWhite = RGB(255, 255, 255);
    pDC->FillSolidRect(x + 1, y + 1, 7, 7, Color(COLOR_3DFACE));
    pDC->FillSolidRect(x + 1, y, 7, 1, clrFrame);
    pDC->FillSolidRect(x + 1, y + 8, 7, 1, clrFrame);
    pDC->FillSolidRect(x, y + 1, 1, 7, clrFrame);
    pDC->FillSolidRect(x + 8, y + 1, 1, 7, clrFrame);
    pDC->FillSolidRect(x + 1, y + 1, 7, 3, clrWhite);
    pDC->FillSolidRect(x + 1, y + 4, 5, 2, clrWhite);
    pDC->FillSolidRect(x + 2, y + 4, 5, 1, 0);
    if (!pItem->IsExpanded()) pDC->FillSolidRect(x + 4, y + 2, 1, 5, 0);
}

// The base background first, then a one-pixel gradient line one pixel above the bottom, running
// from the line colour to the 3D highlight.
void CKLVPropertyGridFlatGlyphTheme::DrawCategoryCaptionBackground(CDC* pDC, CRect rc) {
    CKLVPropertyGridPaintManager::DrawCategoryCaptionBackground(pDC, rc);
    const CRect rcLine(rc.left, rc.bottom - 2, rc.right, rc.bottom - 1);
    GetDrawHelpers()->GradientFill(pDC, &rcLine, m_pMetrics->m_clrLine, Color(COLOR_3DHIGHLIGHT), TRUE);
}

// Uses the toolkit visual style; RefreshMetrics sets category text to the button text colour and
// grid lines to a colour-manager index.
CKLVPropertyGridToolkitColorTheme::CKLVPropertyGridToolkitColorTheme(CKLVPropertyGrid* pGrid)
    : CKLVPropertyGridPaintManager(pGrid) {
    m_nVisualStyle = styleToolkit;
}

void CKLVPropertyGridToolkitColorTheme::RefreshMetrics() {
    CKLVPropertyGridPaintManager::RefreshMetrics();
    m_pMetrics->m_clrCategoryFore.SetStandardValue(Color(COLOR_BTNTEXT));
    m_pMetrics->m_clrLine.SetStandardValue(Color(30));
}
