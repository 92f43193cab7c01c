// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingPaneThemes.h"

#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"
#include "toolkit/dockingpane/PaneThemeTabColors.h"
#include "toolkit/tabs/TabStyle.h"

namespace {

int CurrentScheme() { return GetColorManager()->GetCurrentTheme(); }

// A scheme counts as XP when its value lies between themeBlue and themeSilver inclusive, so this
// test depends on the order of those enumerators.
BOOL IsXPScheme(int nScheme) {
    return nScheme >= CKLVColorManager::themeBlue && nScheme <= CKLVColorManager::themeSilver;
}

}  // namespace

CKLVDockingPaneTheme1::CKLVDockingPaneTheme1() {
    m_nCaptionButtonStyle = buttonFlat;
    m_nCaptionTextMargin = 5;
    m_bBoldCaption = FALSE;
    m_tabPanel.SetAppearance(5);
    m_tabAutoHide.SetAppearance(6);
    // Only the auto-hide painter gets a colour set here.
    m_tabAutoHide.SetColorSet(new CKLVPaneThemeTabColors);
}

void CKLVDockingPaneTheme1::DrawCaption(CDC* pDC, CKLVDockingPaneTabbedContainer* pPane, CRect rc) {
    DrawSharedCaption(pDC, pPane, rc);
}

void CKLVDockingPaneTheme1::RefreshMetrics() {
    CKLVDockingPaneTheme::RefreshMetrics();
    // Both caption pairs follow the system: each runs from the caption colour to the matching
    // gradient caption colour.
    m_clrActiveCaption.SetStandardValue(GetColor(COLOR_ACTIVECAPTION), GetColor(COLOR_GRADIENTACTIVECAPTION));
    m_clrInactiveCaption.SetStandardValue(GetColor(COLOR_INACTIVECAPTION), GetColor(COLOR_GRADIENTINACTIVECAPTION));
    m_clrInactiveCaptionText.SetStandardValue(GetColor(COLOR_BTNTEXT));
    m_clrActiveCaptionText.SetStandardValue(GetColor(COLOR_CAPTIONTEXT));
}

// Returns the glyph colour: caption text when active, button text otherwise, whichever background
// was drawn. Without gradients, an active caption is filled with its pair's start colour, while an
// inactive one gets only the outline and its inside stays undrawn.
COLORREF CKLVDockingPaneTheme1::DrawCaptionBackground(CDC* pDC, CKLVDockingNode*, CRect rc, BOOL bActive, BOOL) {
    if (m_bGradientCaptions) {
        GetDrawHelpers()->GradientFillValue(pDC, &rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption, TRUE);
    } else if (bActive) {
        pDC->FillSolidRect(&rc, m_clrActiveCaption.m_clrFrom);
    } else {
        // An outline without its corner pixels.
        const COLORREF clr = GetColor(52);
        pDC->FillSolidRect(rc.left + 1, rc.top, rc.Width() - 2, 1, clr);
        pDC->FillSolidRect(rc.left, rc.top + 1, 1, rc.Height() - 2, clr);
        pDC->FillSolidRect(rc.left + 1, rc.bottom - 1, rc.Width() - 2, 1, clr);
        pDC->FillSolidRect(rc.right - 1, rc.top + 1, 1, rc.Height() - 2, clr);
    }
    return GetColor(bActive ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT);
}

void CKLVDockingPaneTheme1::DrawCaptionBar(CDC* pDC, CKLVDockingNode* pOwner, CRect rcCaption,
                                           const CString& strTitle, BOOL bActive, BOOL bVertical) {
    // Glyphs take the background's returned colour, but the title takes the theme's own caption
    // text colours.
    const COLORREF clrGlyph = DrawCaptionBackground(pDC, pOwner, rcCaption, bActive, bVertical);
    const COLORREF clrText = bActive ? COLORREF(m_clrActiveCaptionText) : COLORREF(m_clrInactiveCaptionText);
    // Buttons are 14 pixels with a 2-pixel gap and stop 2 pixels short of the far end. The title
    // gets the same shortened rectangle.
    if (bVertical) rcCaption.bottom -= 2;
    else rcCaption.right -= 2;
    DrawCaptionButtons(pDC, pOwner, rcCaption, clrGlyph, 14, 2, bVertical);
    DrawCaptionTitle(pDC, pOwner, rcCaption, strTitle, clrText, bVertical);
}

// ---------------------------------------------------------------------------------------------

CKLVDockingPaneTheme6::CKLVDockingPaneTheme6() {
    // Turns gradient captions on, removes the caption margin and uses gradient splitters. Both tab
    // painters get appearance 2 with resource colours, each with its own colour-set object.
    m_nCaptionButtonStyle = buttonFlat;
    m_nCaptionTextMargin = 5;
    m_bBoldCaption = FALSE;
    m_nSplitterStyle = splitterGradientHorz;
    m_rcCaptionMargin = CRect(0, 0, 0, 0);
    m_bGradientCaptions = TRUE;
    m_nColorScheme = 0;
    m_tabPanel.SetAppearance(2);
    m_tabPanel.SetColorSet(new CKLVPaneThemeTabColorsResource);
    m_tabAutoHide.SetAppearance(2);
    m_tabAutoHide.SetColorSet(new CKLVPaneThemeTabColorsResource);
    m_tabAutoHide.SetLayout(CKLVTabPainter::layoutNormal);
}

void CKLVDockingPaneTheme6::RefreshMetrics() {
    // After theme 1's refresh, blue and olive share one splitter and inactive caption pair, and
    // silver also replaces the active pair. Any XP scheme then forces inactive text to 0; other
    // schemes keep the system colours.
    CKLVDockingPaneTheme1::RefreshMetrics();
    m_clrInactiveCaptionText.SetStandardValue(GetColor(COLOR_INACTIVECAPTIONTEXT));
    const int nScheme = CurrentScheme();
    if (nScheme == CKLVColorManager::themeBlue || nScheme == CKLVColorManager::themeOlive) {
        m_clrSplitterGradient.SetStandardValue(0xD7E5E5, 0xE7F1F4);
        m_clrInactiveCaption.SetStandardValue(0xC6D7D8, 0xE5EFEE);
    } else if (nScheme == CKLVColorManager::themeSilver) {
        m_clrSplitterGradient.SetStandardValue(0xE5D7D7, 0xF7F3F3);
        m_clrInactiveCaption.SetStandardValue(0xEBE0E0, 0xF6F2F2);
        m_clrActiveCaption.SetStandardValue(0xBA9EA0, 0xEBE1E0);
    }
    if (IsXPScheme(nScheme)) m_clrInactiveCaptionText.SetStandardValue(0);
}

// ---------------------------------------------------------------------------------------------

CKLVDockingPaneTheme9Base::CKLVDockingPaneTheme9Base() {
    // Each painter receives its own colour-set object; they do not share one.
    for (CKLVTabPainter* pPainter : {&m_tabPanel, &m_tabAutoHide}) {
        pPainter->SetAppearance(9);
        pPainter->SetColorSet(new CKLVPaneThemeTabColorsResource);
    }
}

CKLVDockingPaneTheme9::CKLVDockingPaneTheme9() {
    // This runs after the base constructor, so it replaces the appearance and colour set the base
    // gave both painters.
    for (CKLVTabPainter* pPainter : {&m_tabPanel, &m_tabAutoHide}) {
        // Appearance 2 with its margins; the painter falls back to its default look while it
        // has no appearance 2 of its own.
        pPainter->SetAppearance(2)->m_rcHeaderMargin = CRect(2, 2, 4, 0);
        pPainter->SetColorSet(new CKLVPaneThemeTabColorsResource9);
    }
}

void CKLVDockingPaneTheme9::RefreshMetrics() {
    // Starts from theme 6's refresh, then makes both caption colours solid system colours and the
    // border the button-shadow colour. The three XP schemes override these, and theme 6's splitter
    // gradient is kept.
    CKLVDockingPaneTheme6::RefreshMetrics();
    m_clrInactiveCaption.SetStandardSolid(GetColor(COLOR_INACTIVECAPTION));
    m_clrActiveCaption.SetStandardSolid(GetColor(COLOR_ACTIVECAPTION));
    m_clrCaptionBorder = GetColor(COLOR_BTNSHADOW);
    switch (CurrentScheme()) {
    case CKLVColorManager::themeBlue:
        m_clrInactiveCaption.SetStandardSolid(0xBAC7CC);
        m_clrActiveCaption.SetStandardValue(0xED803B, 0xC56A31);
        break;
    case CKLVColorManager::themeOlive:
        m_clrInactiveCaption.SetStandardSolid(0xBAC7CC);
        m_clrActiveCaption.SetStandardValue(0x92C3B6, 0x75A091);
        break;
    case CKLVColorManager::themeSilver:
        m_clrInactiveCaption.SetStandardSolid(0xF5F0F0);
        m_clrActiveCaption.SetStandardValue(0xDDD4D3, 0xBFA5A6);
        m_clrCaptionBorder = 0x9C9B91;
        break;
    default: break;
    }
}

COLORREF CKLVDockingPaneTheme9::DrawCaptionBackground(CDC* pDC, CKLVDockingNode*, CRect rc, BOOL bActive,
                                                      BOOL bVertical) {
    // The direction argument is !bVertical, so the fill direction turns with the caption.
    GetDrawHelpers()->GradientFillValue(pDC, &rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption, !bVertical);
    // Three sides; the side toward the pane content stays open.
    const COLORREF clr = m_clrCaptionBorder;
    // The top and left edges are always drawn. The third edge is the bottom for a vertical caption
    // and the right for a horizontal one.
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
    if (bVertical) pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
    else pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
    // Unlike theme 1's background, glyphs here take the theme's caption text colours.
    return bActive ? COLORREF(m_clrActiveCaptionText) : COLORREF(m_clrInactiveCaptionText);
}
