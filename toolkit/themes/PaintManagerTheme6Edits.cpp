// SPDX-License-Identifier: Apache-2.0
// Theme 6's edit and combo boxes: flat boxes filled and framed by state, spin buttons and the
// combo box's drop-down button from the skin's images.
#include "toolkit/themes/PaintManagerTheme6.h"

#include "toolkit/themes/ThemeControlState.h"
#include "toolkit/themes/ThemeResourceImage.h"
#include "toolkit/common/DCScopes.h"

namespace {

// Theme colour number used for both edges of every edit and combo frame, except a disabled,
// keyboard-selected edit.
const int kFrame = 53;

// Selection values 2 and 3, as used by the state functions in this file.
BOOL IsKeyboardSelected(int nSelected) { return nSelected == 2 || nSelected == 3; }

}  // namespace

// Cells of the upper spin half: disabled 4, press value 3 gives 3, selection value 3 gives 2, any
// other selection 1, else 0. Example: selection 4 lights the down half (7) and gives the up half
// only 1.
int CKLVPaintManagerTheme6::SpinUpCell(int nSelected, int nPressed, int nEnabled) {
    if (!nEnabled) return 4;
    if (nPressed == 3) return 3;
    if (nSelected == 3) return 2;
    return nSelected ? 1 : 0;
}

// The same scheme shifted by five for the lower half, keyed on values 4: disabled 9, pressed 8,
// hot 7, any other selection 6, else 5.
int CKLVPaintManagerTheme6::SpinDownCell(int nSelected, int nPressed, int nEnabled) {
    if (!nEnabled) return 9;
    if (nPressed == 4) return 8;
    if (nSelected == 4) return 7;
    return nSelected ? 6 : 5;
}

// Cell 1 of the five is never chosen.
int CKLVPaintManagerTheme6::ComboButtonPart(int nSelected, int nEnabled, BOOL bDropped) {
    if (!nEnabled) return 4;
    if (bDropped) return 3;
    return nSelected ? 2 : 0;
}

CRect CKLVPaintManagerTheme6::DrawEditBox(CDC* pDC, CKLVControl* pControl, BOOL bComboBox) {
    CRect rcBox = pControl->GetRect();
    // The box starts after the label, so the label's area is not filled or framed.
    rcBox.left += pControl->m_nLabelWidth;
    const int nSelected = pControl->GetSelected();
    int nFrame = kFrame;
    if (!pControl->GetEnabled()) {
        pDC->FillSolidRect(rcBox, GetThemeColor(COLOR_BTNFACE));
        if (!bComboBox && IsKeyboardSelected(nSelected)) nFrame = 32;
    } else if (nSelected || (bComboBox && pControl->GetPopuped())) {
        pDC->FillSolidRect(rcBox, GetThemeColor(COLOR_WINDOW));
    } else if (!KLVTheme::IsOnPopupBar(pControl)) {
        pDC->FillSolidRect(rcBox, m_clrEditFace);
    }
    Draw3dRect(pDC, rcBox, nFrame, nFrame);
    return rcBox;
}

CSize CKLVPaintManagerTheme6::DrawControlEdit(CDC* pDC, CKLVControlFace* pControlFace, BOOL bDraw) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    // The size comes from the base paint manager, not theme 5, and is returned as is when
    // measuring.
    const CSize sz = CKLVPaintManager::DrawControlEdit(pDC, pControl, bDraw);
    if (!bDraw) return sz;
    DrawEditBox(pDC, pControl, FALSE);
    const CRect rcSpin = KLVTheme::SpinRectOf(pControl);
    // Without a spin rectangle the edit is done after its box.
    if (rcSpin.IsRectEmpty()) return CSize(0, 0);
    const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed(), nEnabled = pControl->GetEnabled();
    // The spin area is split at its centre row. Example: top 10 and bottom 30 give up 10 to 20 and
    // down 20 to 30.
    const int yMiddle = rcSpin.CenterPoint().y;
    const CRect rcNone(0, 0, 0, 0);
    KLVDrawSkinPart(pDC, {"TOOLBARBUTTONSPIN", SpinUpCell(nSelected, nPressed, nEnabled), 10},
                    CRect(rcSpin.left, rcSpin.top, rcSpin.right, yMiddle), rcNone, skinKeyed);
    KLVDrawSkinPart(pDC, {"TOOLBARBUTTONSPIN", SpinDownCell(nSelected, nPressed, nEnabled), 10},
                    CRect(rcSpin.left, yMiddle, rcSpin.right, rcSpin.bottom), rcNone, skinKeyed);
    return CSize(0, 0);
}

CSize CKLVPaintManagerTheme6::DrawControlComboBox(CDC* pDC, CKLVControlFace* pControlFace, BOOL bDraw) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    const CSize sz = CKLVPaintManager::DrawControlComboBox(pDC, pControl, bDraw);
    if (!bDraw) return sz;
    const CRect rcBox = DrawEditBox(pDC, pControl, TRUE);
    const int nSelected = pControl->GetSelected(), nEnabled = pControl->GetEnabled();
    const BOOL bDropped = pControl->GetPopuped();
    // The drop-down button is the box's rightmost m_nThumbWidth pixels.
    const CRect rcButton(rcBox.right - pControl->m_nThumbWidth, rcBox.top, rcBox.right, rcBox.bottom);
    KLVDrawSkinPart(pDC, {"TOOLBARBUTTONSCOMBODROPDOWN", ComboButtonPart(nSelected, nEnabled, bDropped), 5}, rcButton,
                    CRect(2, 2, 2, 2));
    {
        // The scope restores the previous font before the arrow is drawn.
        CKLVFontDC font(pDC, &m_fontRegular);
        KLVTheme::DrawComboFieldText(pDC, pControl, rcBox);
    }
    // Passing FALSE for bLeft sends the arrow to the skin's drop-down glyph in DrawExpandArrow.
    DrawExpandArrow(pDC, pControl, rcButton.CenterPoint(), nSelected, bDropped, nEnabled, FALSE);
    return CSize(0, 0);
}
