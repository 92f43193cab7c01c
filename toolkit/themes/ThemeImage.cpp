// SPDX-License-Identifier: Apache-2.0
#include "toolkit/themes/ThemeImage.h"

#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/common/ImageManagerIcon.h"

namespace {

// Classic images, those without alpha while disabled icons are off, are drawn as a one-colour
// silhouette. Any other image draws its disabled icon, which is generated first when generation is
// on and the image has none yet.
void DrawDisabled(CKLVPaintManager& pm, CDC* pDC, CPoint pt, CSize sz, CKLVImageManagerIcon* pImage,
                  const KLVThemeImageLook& look) {
    KLVIconsInfo* pInfo = pm.GetIconsInfo();
    if (!pInfo->bUseDisabledIcons && !pImage->IsAlpha()) {
        if (look.bEmbossed) {
            // The highlight copy goes first so that the shadow copy, drawn over it at pt, leaves
            // only its lower-right edge visible.
            pImage->DrawMono(pDC, CPoint(pt.x + 1, pt.y + 1), pImage->GetIcon(), sz, pm.GetThemeColor(COLOR_BTNHIGHLIGHT));
            pImage->DrawMono(pDC, pt, pImage->GetIcon(), sz, pm.GetThemeColor(COLOR_BTNSHADOW));
        } else {
            pImage->DrawMono(pDC, pt, pImage->GetIcon(), sz, pm.GetThemeColor(40));
        }
        return;
    }
    if (pInfo->bGenerateDisabledIcons && !pImage->HasDisabledIcon()) {
        // A tint in the look gives the generated icon that gradient's two colours; without one the
        // image uses its own default.
        if (look.pDisabledTint)
            pImage->CreateDisabledIcon(look.pDisabledTint->m_clrFrom, look.pDisabledTint->m_clrTo);
        else
            pImage->CreateDisabledIcon();
    }
    pImage->DrawHandle(pDC, pt, pImage->GetDisabledIcon(), sz);
}

}  // namespace

// The branches are tested in order, so a disabled state outranks everything and a checked value of
// 2 without a press falls back to a disabled form. For example, enabled 1, checked 0, selected 1
// and pressed 0 passes every earlier test and reaches the hover branches at the end.
void KLVDrawThemeImage(CKLVPaintManager& pm, CDC* pDC, CPoint pt, CSize sz, CKLVImageManagerIcon* pImage,
                       const KLVThemeImageState& s, const KLVThemeImageLook& look) {
    if (!pImage) return;
    KLVIconsInfo* pInfo = pm.GetIconsInfo();
    const CPoint ptDown(pt.x + 1, pt.y + 1);
    if (!s.nEnabled) {
        DrawDisabled(pm, pDC, pt, sz, pImage, look);
    } else if (s.nChecked == 2 && !s.nPressed) {
        if (look.bEmbossed && !pImage->IsAlpha())
            pImage->DrawMono(pDC, pt, pImage->GetCheckedIcon(), sz, pm.GetThemeColor(COLOR_BTNSHADOW));
        else
            DrawDisabled(pm, pDC, pt, sz, pImage, look);
    } else if (s.bPopuped) {
        // A control whose popup is open keeps its checked icon rather than showing a hot one.
        pImage->DrawHandle(pDC, pt, s.nChecked ? pImage->GetCheckedIcon() : pImage->GetIcon(), sz);
    } else if (s.nChecked) {
        pImage->DrawHandle(pDC, pt, pImage->GetCheckedIcon(), sz);
    } else if (!s.nSelected && !s.nPressed) {
        pImage->DrawHandle(pDC, pt, pInfo->bUseFadedIcons ? pImage->GetFadedIcon() : pImage->GetIcon(), sz);
    } else if (s.nPressed > 1 || (s.nSelected && s.nPressed)) {
        // Pressed values above 3 belong to parts of the control that carry no image.
        if (s.nSelected || s.nPressed <= 3)
            pImage->DrawHandle(pDC, look.bSunkenPressed ? ptDown : pt, pImage->GetPressedIcon(), sz);
    } else if (pInfo->bIconsWithShadow && !pImage->GetShadowIcon().IsEmpty()) {
        // For pt (10,10) the shadow lands at (11,11) and the hot icon at (9,9), which puts two
        // pixels between them.
        pImage->DrawHandle(pDC, ptDown, pImage->GetShadowIcon(), sz);
        pImage->DrawHandle(pDC, CPoint(pt.x - 1, pt.y - 1), pImage->GetHotIcon(), sz);
    } else {
        pImage->DrawHandle(pDC, pt, pImage->GetHotIcon(), sz);
    }
}
