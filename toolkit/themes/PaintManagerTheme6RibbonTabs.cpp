// SPDX-License-Identifier: Apache-2.0
// Theme 6's ribbon tab row: the tab faces from the skin, the row's own tab paint manager, its
// fonts and its text colours.
#include "toolkit/themes/PaintManagerTheme6.h"

#include "toolkit/themes/RibbonContextTab.h"
#include "toolkit/themes/TabStyleRibbon.h"
#include "toolkit/themes/ThemeResourceImage.h"
#include "toolkit/tabs/TabColors.h"
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabManagerItem.h"
#include "toolkit/tabs/TabPainter.h"

namespace {

// The number of state parts in the RIBBONTAB image, against which RibbonTabPart's 1..5 are picked.
const int kRibbonTabParts = 6;
// The number of state parts in each CONTEXTTAB image, against which ContextTabPart's 1, 3 and 4
// are picked.
const int kContextTabParts = 5;
const CRect kRibbonTabMargins(5, 5, 5, 5);

// A tab squeezed below what its caption and the row's extra length ask for.
BOOL IsCompressed(CKLVTabManagerItem* pItem) {
    CKLVTabManager* pManager = pItem->GetTabManager();
    // A tab with no manager is compared with no extra. With a length of 60, content of 45 and an
    // extra of 21, 60 < 66, so the tab is compressed.
    const int nExtra = pManager ? pManager->GetPaintManager()->m_nFixedItemExtra : 0;
    return pItem->m_nLength < pItem->m_nContentLength + nExtra;
}

}  // namespace

// -1 means no face is drawn. Hot in a focused row gives 5 whatever the selection; otherwise hot
// gives 4 if selected and 3 if not; pressed gives 2; selected gives 1.
int CKLVPaintManagerTheme6::RibbonTabPart(BOOL bHot, BOOL bSelected, BOOL bPressed, BOOL bRowFocused) {
    if (bHot && bRowFocused) return 5;
    if (bHot) return bSelected ? 4 : 3;
    if (bPressed) return 2;
    return bSelected ? 1 : -1;
}

int CKLVPaintManagerTheme6::ContextTabPart(BOOL bHot, BOOL bSelected, BOOL bRowFocused) {
    // Context tabs have no pressed part. Hot gives 3 only when the row is unfocused and the tab
    // unselected, and 4 otherwise.
    if (bHot) return !bRowFocused && !bSelected ? 3 : 4;
    return bSelected ? 1 : -1;
}

void CKLVPaintManagerTheme6::DrawRibbonTab(CDC* pDC, CKLVTabManagerItem* pItem) {
    CKLVTabManager* pManager = pItem->GetTabManager();
    const BOOL bFocused = pManager && pManager->IsFocused();
    // A tab that does not answer CKLVRibbonContextTab gets colour 0 and takes the plain RIBBONTAB
    // path.
    const auto* pContext = dynamic_cast<const CKLVRibbonContextTab*>(pItem);
    const int nColor = pContext ? pContext->GetContextColor() : 0;
    const CRect rc = pItem->GetRect();
    if (nColor) {
        const int nPart = ContextTabPart(pItem->IsHot(), pItem->IsSelected(), bFocused);
        const CString strImage = KLVContextImageName("CONTEXTTAB%s", nColor);
        if (nPart >= 0) KLVDrawSkinPart(pDC, {strImage, nPart, kContextTabParts}, rc, kRibbonTabMargins);
    } else {
        const int nPart = RibbonTabPart(pItem->IsHot(), pItem->IsSelected(), pItem->IsPressed(), bFocused);
        if (nPart >= 0) KLVDrawSkinPart(pDC, {"RIBBONTAB", nPart, kRibbonTabParts}, rc, kRibbonTabMargins, skinKeyed);
    }
    // A compressed tab gets a one-pixel separator just outside its right edge.
    if (IsCompressed(pItem)) KLVDrawSkinPart(pDC, {"RIBBONTABSEPARATOR", 0, 1}, CRect(rc.right, rc.top, rc.right + 1, rc.bottom));
    // A context's run is closed at its outer edges, one pixel short of the tab's height.
    const KLVSkinPart edge = {"CONTEXTTABSEPARATOR", 0, 1};
    if (nColor && pContext->IsContextStart()) KLVDrawSkinPart(pDC, edge, CRect(rc.left - 1, rc.top, rc.left, rc.bottom - 1));
    if (nColor && pContext->IsContextEnd()) KLVDrawSkinPart(pDC, edge, CRect(rc.right, rc.top, rc.right + 1, rc.bottom - 1));
}

CKLVTabPainter* CKLVPaintManagerTheme6::CreateRibbonTabPainter() { return KLVCreateRibbonTabPainter(this); }

// The new font is set first, so that RefreshMetrics measures with it; nothing happens before the
// painter exists.
void CKLVPaintManagerTheme6::RefreshRibbonTabPainter(const LOGFONTA& lf) {
    if (!m_pRibbonTabPainter) return;
    m_pRibbonTabPainter->SetFontIndirect(&lf);
    m_pRibbonTabPainter->RefreshMetrics();
}

void CKLVPaintManagerTheme6::ReadRibbonTabColors() {
    // Colours are read only into an existing painter's colour set, so this must run after the
    // painter is created.
    if (!m_pRibbonTabPainter) return;
    CKLVTabColors* pColors = m_pRibbonTabPainter->GetColorSet();
    ReadColor("Ribbon", "TabNormalText", pColors->clrNormalText);
    ReadColor("Ribbon", "TabNormalText", pColors->clrHotText);
    ReadColor("Ribbon", "TabSelectedText", pColors->clrSelectedText);
}
