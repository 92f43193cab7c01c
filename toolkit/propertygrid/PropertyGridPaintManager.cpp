// SPDX-License-Identifier: Apache-2.0
#include "toolkit/propertygrid/PropertyGridPaintManager.h"

#include "classlib/WinApp.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/propertygrid/PropertyGrid.h"
#include "toolkit/propertygrid/PropertyGridInplace.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridThemes.h"
#include "toolkit/propertygrid/PropertyGridView.h"

#include <algorithm>

void CKLVPropertyGridItemMetrics::ResetColors() {
    // Writes COLORREF(-1) as the custom value of each of the eight colours listed; m_nImage, the
    // fonts and the text format are left alone.
    for (CKLVColorValue* pColor : {&m_clrHelpBack, &m_clrHelpFore, &m_clrLine, &m_clrFore, &m_clrCategoryFore, &m_clrBack,
                                   &m_clrReadOnlyFore, &m_clrVerbFace})
        pColor->SetCustomValue(COLORREF(-1));
}

void KLVPropertyGridLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr) {
    // The pen exists for this call only; LineTo leaves out the end point, so a line from x to x+5
    // colours five pixels.
    CKLVPenDC pen(pDC->GetSafeHdc(), clr);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

CKLVPropertyGridPaintManager::CKLVPropertyGridPaintManager(CKLVPropertyGrid* pGrid)
    : m_pGrid(pGrid), m_pMetrics(new CKLVPropertyGridItemMetrics(this)) {
    // lf starts zeroed, so if the query fails both fonts come from zero fields plus the weight,
    // italic and underline values set below.
    LOGFONTA lf = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
    // The icon title font is forced to normal weight and upright; the underlined copy differs only
    // in lfUnderline and draws the verb links, the plain one their commas.
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = FALSE;
    m_fntVerbNormal.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_fntVerbUnderline.CreateFontIndirect(&lf);
}

CKLVPropertyGridPaintManager::~CKLVPropertyGridPaintManager() {
    m_themeTree.CloseThemeData();
    m_themeButton.CloseThemeData();
    m_themeCombo.CloseThemeData();
    // Only a reference is dropped: the metrics may be shared with a paint manager that took them
    // over through SetMetrics.
    if (m_pMetrics) m_pMetrics->InternalRelease();
}

CKLVPropertyGridPaintManager* CKLVPropertyGridPaintManager::CreateTheme(CKLVPropertyGrid* pGrid, int nTheme) {
    switch (nTheme) {
    // Each call allocates a new object that the caller owns; 0 is the base manager, 1 to 7 the
    // theme classes.
    case 0: return new CKLVPropertyGridPaintManager(pGrid);
    case 1: return new CKLVPropertyGridSchemeBorderTheme(pGrid);
    case 2: return new CKLVPropertyGridSchemeFaceTheme(pGrid);
    case 3: return new CKLVPropertyGridGroupedTheme(pGrid);
    case 4: return new CKLVPropertyGridListTheme(pGrid);
    case 5: return new CKLVPropertyGridSheetTheme(pGrid);
    case 6: return new CKLVPropertyGridFlatGlyphTheme(pGrid);
    case 7: return new CKLVPropertyGridToolkitColorTheme(pGrid);
    default: return nullptr;
    }
}

void CKLVPropertyGridPaintManager::SetMetrics(CKLVPropertyGridItemMetrics* pMetrics) {
    // The new record gains its reference before the old one loses its own, and is pointed back at
    // this manager as its current owner.
    if (pMetrics == m_pMetrics) return;
    pMetrics->InternalAddRef();
    m_pMetrics->InternalRelease();
    m_pMetrics = pMetrics;
    m_pMetrics->m_pPaintManager = this;
}

void CKLVPropertyGridPaintManager::RefreshMetrics() {
    RefreshColors();
    CKLVColorManager* pColors = GetColorManager();
    m_clrFace = pColors->GetColor(COLOR_3DFACE);
    m_clrShadow = pColors->GetColor(COLOR_3DSHADOW);
    CKLVPropertyGridItemMetrics& m = *m_pMetrics;
    // Only standard values are written here; the line colour alone is read from the system instead
    // of the colour manager.
    m.m_clrHelpBack.SetStandardValue(m_clrFace);
    m.m_clrHelpFore.SetStandardValue(pColors->GetColor(COLOR_BTNTEXT));
    m.m_clrLine.SetStandardValue(::GetSysColor(COLOR_SCROLLBAR));
    m.m_clrFore.SetStandardValue(pColors->GetColor(COLOR_WINDOWTEXT));
    m.m_clrCategoryFore.SetStandardValue(pColors->GetColor(COLOR_GRAYTEXT));
    m.m_clrBack.SetStandardValue(pColors->GetColor(COLOR_WINDOW));
    m.m_clrReadOnlyFore.SetStandardValue(pColors->GetColor(COLOR_GRAYTEXT));
    m.m_clrVerbFace.SetStandardValue(pColors->GetColor(COLOR_ACTIVECAPTION));

    CWnd* pMainWnd = AfxGetMainWnd();
    // With the application themed the theme data is opened for the main window, otherwise with a
    // null window; m_themeButton's check decides for all three.
    HWND hWnd = m_themeButton.IsAppThemed() ? AfxGetSafeHwnd(pMainWnd) : nullptr;
    m_themeTree.OpenThemeData(hWnd, L"TREEVIEW");
    m_themeButton.OpenThemeData(hWnd, L"BUTTON");
    m_themeCombo.OpenThemeData(hWnd, L"COMBOBOX");
}

COLORREF CKLVPropertyGridPaintManager::GetItemTextColor(CKLVPropertyGridItem* pItem, BOOL bValuePart) {
    if (!pItem) return m_pMetrics->m_clrFore;
    CKLVPropertyGridItemMetrics* pMetrics = pItem->GetMetrics(bValuePart, FALSE);
    // Order of choice: the item's own colour for that part, the category colour, the read-only
    // colour, then the default fore colour. Example: a read-only item with no colour of its own
    // gets m_clrReadOnlyFore.
    if (pMetrics && !pMetrics->m_clrFore.IsUnset()) return pMetrics->m_clrFore;
    if (pItem->IsCategory()) return m_pMetrics->m_clrCategoryFore;
    return pItem->GetReadOnly() ? m_pMetrics->m_clrReadOnlyFore : m_pMetrics->m_clrFore;
}

COLORREF CKLVPropertyGridPaintManager::GetItemBackColor(CKLVPropertyGridItem* pItem, BOOL bValuePart) {
    CKLVPropertyGridItemMetrics* pMetrics = pItem ? pItem->GetMetrics(bValuePart, FALSE) : nullptr;
    // The item's own background for the part wins; otherwise the default background, so categories
    // get no separate colour here.
    if (pMetrics && !pMetrics->m_clrBack.IsUnset()) return pMetrics->m_clrBack;
    return m_pMetrics->m_clrBack;
}

CFont* CKLVPropertyGridPaintManager::GetItemFont(CKLVPropertyGridItem* pItem, BOOL bValuePart) {
    if (!pItem) return &m_pMetrics->m_fntNormal;
    CKLVPropertyGridItemMetrics* pMetrics = pItem->GetMetrics(bValuePart, FALSE);
    // An item's own font counts only once it has been created. Changed values are bold only in the
    // value part and only with m_bHighlightChangedItems set; the caption stays normal.
    if (pMetrics && pMetrics->m_fntNormal.GetSafeHandle()) return &pMetrics->m_fntNormal;
    if (pItem->IsCategory()) return &m_pMetrics->m_fntBold;
    if (bValuePart && m_pGrid->m_bHighlightChangedItems && pItem->IsValueChanged()) return &m_pMetrics->m_fntBold;
    return &m_pMetrics->m_fntNormal;
}

void CKLVPropertyGridPaintManager::FillPropertyGridView(CDC* pDC) {
    // Nothing is drawn when the grid has no view; otherwise its whole client area takes the
    // default background.
    if (!m_pGrid->HasGridView()) return;
    CRect rc;
    m_pGrid->GetGridView().GetClientRect(&rc);
    pDC->FillSolidRect(&rc, m_pMetrics->m_clrBack);
}

int CKLVPropertyGridPaintManager::DrawBorder(CDC* pDC, CRect& rc, BOOL bDeflate) {
    CKLVColorManager* pColors = GetColorManager();
    int nWidth = 0;
    // Style 1 is a one-pixel window-frame line, 2 a one-pixel shadow line, 3 a two-pixel sunken
    // double edge; any other style has width 0.
    switch (m_pGrid->m_nBorderStyle) {
    case 1:
        if (!bDeflate) pDC->Draw3dRect(&rc, pColors->GetColor(COLOR_WINDOWFRAME), pColors->GetColor(COLOR_WINDOWFRAME));
        nWidth = 1;
        break;
    case 2:
        if (!bDeflate) pDC->Draw3dRect(&rc, m_clrShadow, m_clrShadow);
        nWidth = 1;
        break;
    case 3:
        if (!bDeflate) {
            pDC->Draw3dRect(&rc, pColors->GetColor(COLOR_3DSHADOW), pColors->GetColor(COLOR_3DHIGHLIGHT));
            CRect rcInner = rc;
            rcInner.DeflateRect(1, 1);
            pDC->Draw3dRect(&rcInner, pColors->GetColor(COLOR_3DDKSHADOW), pColors->GetColor(COLOR_3DFACE));
        }
        nWidth = 2;
        break;
    default: break;
    }
    // Drawing leaves rc alone and returns 0; only the deflate call draws nothing, shrinks rc and
    // reports the width. Example: style 3 with rc (0, 0, 100, 50) becomes (2, 2, 98, 48) and 2 is
    // returned.
    if (!bDeflate) return 0;
    rc.DeflateRect(nWidth, nWidth);
    return nWidth;
}

void CKLVPropertyGridPaintManager::MeasureItem(MEASUREITEMSTRUCT* lpMeasureItemStruct) {
    auto* pItem = reinterpret_cast<CKLVPropertyGridItem*>(lpMeasureItemStruct->itemData);
    // Only views with variable height let the item measure itself; for others the structure goes
    // back unchanged.
    if (pItem && pItem->GetGridView() && pItem->GetGridView()->IsVariableHeight()) pItem->OnMeasureItem(lpMeasureItemStruct);
}

void CKLVPropertyGridPaintManager::DrawImageAndShift(CDC* pDC, int nImage, int x, CRect& rc) {
    // A negative image or one the image manager lacks leaves rc untouched; a null pDC only shifts,
    // which is how the Shift methods measure.
    if (nImage < 0) return;
    CKLVImageManagerIcon* pIcon = m_pGrid->GetImageManager()->GetImage(static_cast<UINT>(nImage), 0);
    if (!pIcon) return;
    if (pDC) {
        // The icon keeps its width but is squeezed to the row's height and centred. Example: a 16
        // by 16 icon in a 12 pixel row draws 16 by 12 at the row's top, and rc.left moves 21
        // pixels.
        const int nHeight = std::min(pIcon->GetHeight(), static_cast<int>(rc.Height()));
        pIcon->DrawScaled(pDC, CPoint(x, rc.top + (rc.Height() - nHeight) / 2), CSize(pIcon->GetWidth(), nHeight));
    }
    rc.left += pIcon->GetWidth() + 5;
}

void CKLVPropertyGridPaintManager::ShiftForValueImage(CKLVPropertyGridItem* pItem, CRect& rc) {
    // Layout only, with x at rc's own left; an item without metrics for the part leaves rc
    // unchanged.
    if (CKLVPropertyGridItemMetrics* pMetrics = pItem->GetMetrics(TRUE, FALSE))
        DrawImageAndShift(nullptr, pMetrics->m_nImage, rc.left, rc);
}

void CKLVPropertyGridPaintManager::ShiftForCaptionImage(CKLVPropertyGridItem* pItem, CRect& rc) {
    if (CKLVPropertyGridItemMetrics* pMetrics = pItem->GetMetrics(FALSE, FALSE))
        DrawImageAndShift(nullptr, pMetrics->m_nImage, rc.left, rc);
}

BOOL CKLVPropertyGridPaintManager::IsViewFocused(CKLVPropertyGridView* pView, CKLVPropertyGridItem* pItem, BOOL bOwned) {
    HWND hFocus = ::GetFocus();
    HWND hView = AfxGetSafeHwnd(pView);
    if (!hFocus || !hView) return FALSE;
    // Only the view and its direct children count here; a grandchild of the view does not.
    if (hFocus == hView || ::GetParent(hFocus) == hView) return TRUE;
    // With bOwned a window owned by the view counts instead, and the item's in-place edit is not
    // checked.
    if (bOwned) return ::GetWindow(hFocus, GW_OWNER) == hView;
    // Without bOwned the item's in-place edit also counts; a null item adds nothing.
    return pItem && hFocus == pItem->GetInplaceEdit().GetSafeHwnd();
}

BOOL CKLVPropertyGridPaintManager::ThemedButtonsUsable() const {
    // Failing any one of these, DrawInplaceButton falls back to the toolkit or classic face by
    // m_nVisualStyle.
    return m_nVisualStyle == styleThemed && CKLVWinThemeWrapper::IsThemeActive() && m_themeButton.GetThemeHandle() &&
           m_themeCombo.GetThemeHandle();
}
