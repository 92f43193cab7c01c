// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/PaneThemeTabColors.h"

#include "toolkit/common/ColorManager.h"
#include "toolkit/tabs/TabPainter.h"

// Base colours come first. Then, when a paint manager is set and its appearance is 6, the frame
// and flat borders both take the dark 3D shadow system colour. Otherwise the base values stand.
void CKLVPaneThemeTabColors::RefreshMetrics() {
    CKLVTabColors::RefreshMetrics();
    if (m_pPaintManager && m_pPaintManager->GetAppearance() == 6) {
        clrFrameBorder.SetStandardValue(COLOR_3DDKSHADOW);
        clrFlatBorder.SetStandardValue(COLOR_3DDKSHADOW);
    }
}

// Starts from the base colours and overrides some of them. Only the blue, olive and silver themes
// turn gradient items on, with fixed header colours and a white selected face.
void CKLVPaneThemeTabColorsResource::RefreshMetrics() {
    CKLVTabColors::RefreshMetrics();
    if (m_bWindowFace) {
        clrButtonFace.SetStandardValue(COLOR_WINDOW);
        clrFrameBorder.SetStandardValue(COLOR_WINDOWTEXT);
    } else {
        clrFrameBorder.SetStandardValue(COLOR_3DDKSHADOW);
    }
    CKLVColorManager* pColors = GetColorManager();
    // The header face gets two values: the button face, and the button face blended toward the
    // window colour by BlendColors with 205.
    clrHeaderFace.SetStandardValue(pColors->GetColor(COLOR_BTNFACE),
                                   BlendColors(pColors->GetColor(COLOR_BTNFACE), pColors->GetColor(COLOR_WINDOW), 205));
    clrFlatBorder.SetStandardValue(COLOR_3DDKSHADOW);
    m_bGradientItems = FALSE;
    switch (pColors->GetCurrentTheme()) {
    case CKLVColorManager::themeBlue:
    case CKLVColorManager::themeOlive:
        clrHeaderFace.SetStandardValue(0xD7E5E5, 0xE7F1F4);
        break;
    case CKLVColorManager::themeSilver:
        clrHeaderFace.SetStandardValue(0xE5D7D7, 0xF7F3F3);
        clrNormalFace.SetStandardValue(0xF7F2F2);
        clrFlatDarkShadow.SetStandardValue(0x9C9B91);
        clrFlatLightShadow.SetStandardValue(0x9C9B91);
        clrHotFace.SetStandardValue(0xD8BEBE);
        break;
    // Other themes return here. Gradients stay off, and the auto-hide face copies the blended
    // header face set above.
    default: clrAutoHideFace = clrHeaderFace; return;
    }
    clrSelectedFace.SetStandardValue(0xFFFFFF);
    m_bGradientItems = TRUE;
    clrAutoHideFace = clrHeaderFace;
}

// After the base set, only schemes whose value lies from themeBlue to themeSilver inclusive get a
// fixed frame border. The flat border follows it only without window face.
void CKLVPaneThemeTabColorsResource9::RefreshMetrics() {
    CKLVPaneThemeTabColorsResource::RefreshMetrics();
    const int nScheme = GetColorManager()->GetCurrentTheme();
    if (nScheme < CKLVColorManager::themeBlue || nScheme > CKLVColorManager::themeSilver) return;
    clrFrameBorder.SetStandardValue(0x646F71);
    if (!m_bWindowFace) clrFlatBorder.SetStandardValue(0x646F71);
}
