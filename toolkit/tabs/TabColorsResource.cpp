// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabColorsResource.h"

#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ResourceImages.h"
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabManagerNavigateButton.h"
#include "toolkit/tabs/TabPainter.h"

namespace {

const COLORREF kUnset = COLORREF(-1);

struct SchemeColumn {
    COLORREF clrFrameBorder, clrDarkShadow, clrLightShadow, clrButtonBorder;
    COLORREF clrHeaderFrom, clrHeaderTo, clrAutoHideFrom, clrAutoHideTo;
    COLORREF clrNormalFace, clrHotFace;
};

// Indexed by scheme number minus one, so schemes 1 to 3 use rows 0 to 2; each row gives the fields
// of SchemeColumn in declaration order.
const SchemeColumn kSchemes[3] = {
    {0x9C613B, 0x9A3500, 0xF1A675, 0x800000, 0xFADAC4, 0xFEFDFC, 0xF5BE9E, 0xFADAC4, 0xF6C0A2, 0xC9F0FF},
    {0x588060, 0x6B7760, 0x8CC2B0, 0x385D3F, 0xE4F1F2, 0xFEFEFC, 0xA7D9D9, 0xE4F1F2, 0xAADED0, 0xC7F0FF},
    {0x947C7C, 0x927476, 0xCEB9BA, 0x6F4B4B, 0xF7F3F3, 0xFEFEFC, 0xE5D7D7, 0xF7F3F3, 0xE6D9D9, 0xC2EEFF},
};

BOOL AreSchemeColorsDisabled(const CKLVTabPainter* pPainter) {
    // Uses the painter's own setting when there is a painter, else the colour manager's global
    // one.
    return pPainter ? pPainter->IsLunaColorsDisabled() : GetColorManager()->IsLunaColorsDisabled();
}

int AppearanceOf(const CKLVTabPainter* pPainter) { return pPainter ? pPainter->GetAppearance() : 0; }

}  // namespace

// The caller must pass 1 to 3, as the index is not checked. Edge and flat roles receive the same
// column value; text and pressed colours are left as they were.
void CKLVTabColorsResource::ApplySchemeColors(int nScheme) {
    const SchemeColumn& s = kSchemes[nScheme - 1];
    clrFrameBorder.SetStandardValue(s.clrFrameBorder);
    clrFlatBorder.SetStandardValue(s.clrFrameBorder);
    clrEdgeDarkShadow.SetStandardValue(s.clrDarkShadow);
    clrFlatDarkShadow.SetStandardValue(s.clrDarkShadow);
    clrEdgeLightShadow.SetStandardValue(s.clrLightShadow);
    clrFlatLightShadow.SetStandardValue(s.clrLightShadow);
    clrFlatHighlight.SetStandardValue(0xFFFFFF);
    clrButtonSelected.SetStandardSolid(0x6FC0FF);
    clrButtonBorder.SetStandardSolid(s.clrButtonBorder);
    clrResourceBorder.SetStandardValue(s.clrButtonBorder);
    clrHeaderFace.SetStandardValue(s.clrHeaderFrom, s.clrHeaderTo);
    clrAutoHideFace.SetStandardValue(s.clrAutoHideFrom, s.clrAutoHideTo);
    clrNormalFace.SetStandardValue(s.clrNormalFace);
    clrSelectedFace.SetStandardValue(0x73C2FF);
    clrHotFace.SetStandardValue(s.clrHotFace);
}

void CKLVTabColorsResource::RefreshMetrics() {
    CKLVTabColors::RefreshMetrics();
    // The header runs from 3D face into a blend of 3D face and the window colour.
    clrHeaderFace.SetStandardValue(COLOR_3DFACE, BlendColors(GetColor(COLOR_3DFACE), GetColor(COLOR_WINDOW), 205));
    clrButtonSelected.SetStandardSolid(36);
    clrButtonBorder.SetStandardSolid(37);
    clrHotFace.SetStandardValue(36);
    clrPressedFace.SetStandardValue(33);
    clrHotText.SetStandardValue(COLOR_BTNTEXT);
    clrAutoHideFace = clrHeaderFace;
    // Cleared on every refresh and set only when a scheme column is applied. For example, theme 2
    // with scheme colours enabled applies row 1, while theme 0 takes the else branch.
    m_bLunaColors = FALSE;
    const int nScheme = GetColorManager()->GetCurrentTheme();
    if (!AreSchemeColorsDisabled(m_pPaintManager) && nScheme >= 1 && nScheme <= 3) {
        ApplySchemeColors(nScheme);
        m_bLunaColors = TRUE;
    } else {
        clrSelectedFace.SetStandardValue(36);
    }
    if (m_bLunaColors) clrPressedFace.SetStandardValue(0x4B8EFE);
    // Runs after the scheme, so slots 0 to 2 follow the scheme's frame border; slots 3 to 5 are
    // unset, and B equals A.
    for (int i = 0; i < 6; ++i) {
        clrGroupA[i].SetStandardValue(i < 3 ? COLORREF(clrFrameBorder) : kUnset);
        clrGroupB[i] = clrGroupA[i];
    }
    if (AppearanceOf(m_pPaintManager) == 4) {
        clrHeaderFace.SetStandardSolid(COLOR_3DFACE);
        clrAutoHideFace.SetStandardSolid(COLOR_3DFACE);
    }
}

// The pressed colour applies only when asked for and when the manager reports this item as
// pressed; hot comes next. Without a manager, the item's own colour is used.
COLORREF CKLVTabColorsResource::GetStateColor(CKLVTabManagerItem* pItem, BOOL bPressedColor) {
    CKLVTabManager* pManager = pItem->GetTabManager();
    if (bPressedColor && pManager && pManager->GetPressedItem() == pItem) return GetColor(clrPressedFace);
    if (pManager && pManager->GetHotItem() == pItem) return GetColor(clrHotFace);
    return GetItemColor(pItem);
}

void CKLVTabColorsResource::FillStateGradient(CDC* pDC, CRect rc, COLORREF clr) {
    // Runs from the state colour blended with white toward the colour itself, oriented by the row
    // position.
    GradientFillByPosition(pDC, rc, BlendColors(clr, 0xFFFFFF, 300), clr, GetPosition());
}

COLORREF CKLVTabColorsResource::FillItem(CDC* pDC, CRect rc, CKLVTabManagerItem* pItem) {
    const COLORREF clr = GetStateColor(pItem, TRUE);
    FillStateGradient(pDC, rc, clr);
    return clr;
}

void CKLVTabColorsResource::FillNavigateButton(CDC* pDC, CKLVTabManagerNavigateButton* pButton, CRect& rc) {
    COLORREF clrGlyph = GetColor(COLOR_BTNTEXT);
    const BOOL bHot = pButton->IsHot(), bPressed = pButton->IsPressed();
    // Only an enabled button that is hot or pressed gets a face. bBoth marks a press with the
    // cursor still over the button; a press dragged away draws as hot. Unlike the base, rc is
    // never shifted.
    if (pButton->IsEnabled() && (bHot || bPressed)) {
        const BOOL bBoth = bHot && bPressed;
        // Scheme colours draw a literal gradient framed in the resource border and keep the
        // button-text glyph; otherwise face, border and glyph all switch to indexed values.
        if (m_bLunaColors) {
            GetDrawHelpers()->GradientFill(pDC, &rc, bBoth ? 0x4B8EFE : 0xC8F2FF, bBoth ? 0x8BCFFF : 0x97D4FF, FALSE);
            pDC->Draw3dRect(&rc, GetColor(clrResourceBorder), GetColor(clrResourceBorder));
        } else {
            pDC->FillSolidRect(&rc, GetColor(bBoth ? 33 : 31));
            pDC->Draw3dRect(&rc, GetColor(bBoth ? 50 : 32), GetColor(bBoth ? 50 : 32));
            clrGlyph = GetColor(bBoth ? 47 : 45);
        }
    }
    pDC->SetTextColor(clrGlyph);
}

void CKLVTabColorsSet16::RefreshMetrics() {
    CKLVTabColors::RefreshMetrics();
    clrSelectedFace.SetStandardValue(COLOR_WINDOW);
    clrSelectedText.SetStandardValue(COLOR_WINDOWTEXT);
    m_bLunaColors = FALSE;
    m_bGradientItems = FALSE;
    clrHotFace.SetStandardValue(36);
    clrPressedFace.SetStandardValue(33);
    clrHotText.SetStandardValue(COLOR_BTNTEXT);
    // With scheme colours enabled, the resource refresh runs from the base again and overwrites
    // the values set above, so the set takes the resource colours and keeps solid items.
    if (!AreSchemeColorsDisabled(m_pPaintManager)) {
        CKLVTabColorsResource::RefreshMetrics();
        return;
    }
    // With scheme colours disabled, schemes 1 and 2 share a solid header and scheme 3 sets its own
    // header and normal face. Only themes 1 to 3 get gradient items, and both borders take 57 in
    // every case.
    const int nScheme = GetColorManager()->GetCurrentTheme();
    if (nScheme == 1 || nScheme == 2) {
        clrHeaderFace.SetStandardSolid(0xD5E2E4);
    } else if (nScheme == 3) {
        clrNormalFace.SetStandardValue(0xF8F5F5);
        clrHeaderFace.SetStandardSolid(0xEEEEEE);
    }
    m_bGradientItems = nScheme >= 1 && nScheme <= 3;
    clrFlatBorder.SetStandardValue(57);
    clrFrameBorder.SetStandardValue(57);
}

COLORREF CKLVTabColorsSet16::FillItem(CDC* pDC, CRect rc, CKLVTabManagerItem* pItem) {
    // Passes FALSE, so a pressed tab shows the hot or item colour, never the pressed face.
    const COLORREF clr = GetStateColor(pItem, FALSE);
    if (m_bGradientItems)
        FillStateGradient(pDC, rc, clr);
    else
        pDC->FillSolidRect(&rc, clr);
    return clr;
}

void CKLVTabColorsResourceImages::LookupInto(CKLVColorValue& clr, LPCTSTR lpszSection, LPCTSTR lpszKey) {
    const COLORREF clrFound = KLVResourceImages()->LookupColor(lpszSection, lpszKey);
    if (clrFound != kUnset) clr.SetStandardValue(clrFound);
}

// Starts from the full resource refresh and forces m_bLunaColors on. Without valid images it falls
// back to scheme row 1 whatever the current theme, with the pressed face back at 33.
void CKLVTabColorsResourceImages::RefreshMetrics() {
    CKLVTabColorsResource::RefreshMetrics();
    m_bLunaColors = TRUE;
    if (!KLVResourceImages()->IsValid()) {
        clrPressedFace.SetStandardValue(33);
        clrHotText.SetStandardValue(COLOR_BTNTEXT);
        ApplySchemeColors(1);
        return;
    }
    // Each flat role copies its edge role after the lookup, so a missing key leaves both at the
    // resource refresh's values.
    LookupInto(clrFrameBorder, "TabManager", "FrameBorder");
    clrFlatBorder.SetStandardValue(clrFrameBorder);
    LookupInto(clrEdgeDarkShadow, "TabManager", "DarkShadow");
    clrFlatDarkShadow.SetStandardValue(clrEdgeDarkShadow);
    LookupInto(clrEdgeLightShadow, "TabManager", "LightShadow");
    clrFlatLightShadow.SetStandardValue(clrEdgeLightShadow);
    clrFlatHighlight.SetStandardValue(0xFFFFFF);
    const COLORREF clrFace = KLVResourceImages()->LookupColor("Ribbon", "RibbonFace");
    if (clrFace != kUnset) clrHeaderFace.SetStandardSolid(clrFace);
    clrAutoHideFace = clrHeaderFace;
    LookupInto(clrNormalFace, "Window", "ButtonFace");
    LookupInto(clrSelectedFace, "Window", "HighlightChecked");
    LookupInto(clrHotFace, "Window", "HighlightSelected");
    LookupInto(clrResourceBorder, "Window", "WindowFrame");
    LookupInto(clrHotText, "Ribbon", "TabNormalText");
    LookupInto(clrNormalText, "Ribbon", "TabNormalText");
    LookupInto(clrSelectedText, "Ribbon", "TabSelectedText");
}

void CKLVTabColorsResourceImages::FillNavigateButton(CDC* pDC, CKLVTabManagerNavigateButton* pButton, CRect& rc) {
    if (!KLVResourceImages()->IsValid()) {
        CKLVTabColors::FillNavigateButton(pDC, pButton, rc);
        return;
    }
    pDC->SetTextColor(GetColor(clrNormalText));
    // Disabled or idle buttons keep the normal text colour. Otherwise the toolbar image draws part
    // 1 when pressed and part 0 when only hot, and the glyph turns black; a missing image leaves
    // the normal colour.
    if (!pButton->IsEnabled() || !(pButton->IsPressed() || pButton->IsHot())) return;
    CKLVResourceImage* pImage = KLVResourceImages()->GetImage("TOOLBARBUTTONS22");
    if (!pImage) return;
    pImage->DrawImage(pDC, rc, pImage->GetPartRect(pButton->IsPressed() ? 1 : 0, 4), CRect(8, 8, 8, 8), kUnset);
    pDC->SetTextColor(RGB(0, 0, 0));
}
