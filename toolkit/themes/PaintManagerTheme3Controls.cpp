// SPDX-License-Identifier: Apache-2.0
// Theme 3's edit frames, combo-box buttons and spin buttons in the combo-box and spin styles.
#include "toolkit/themes/PaintManagerTheme3.h"

#include "toolkit/themes/ThemeControlState.h"

namespace {

enum { kComboDropDown = 1, kSpinUp = 1, kSpinDown = 2, kPropBorderColor = 3801 };
enum { kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4 };

}  // namespace

// Draws a one-pixel frame in the combo drop-down border colour for the enabled or disabled state,
// or in button shadow when the style gives no colour.
void CKLVPaintManagerTheme3::DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, int nSelected) {
    if (!m_themeComboBox.GetThemeHandle()) {
        CKLVPaintManagerTheme0::DrawEditFrame(pDC, rc, bEnabled, nSelected);
        return;
    }
    COLORREF clr = 0;
    if (FAILED(m_themeComboBox.GetThemeColor(kComboDropDown, bEnabled ? kStateNormal : kStateDisabled,
                                             kPropBorderColor, &clr)))
        clr = GetThemeColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(rc, clr, clr);
}

void CKLVPaintManagerTheme3::DrawComboButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped) {
    if (!m_themeComboBox.GetThemeHandle()) {
        CKLVPaintManagerTheme0::DrawComboButton(pDC, rc, bEnabled, bSelected, bDropped);
        return;
    }
    // Priority is disabled, then dropped (pressed), then selected (hot), then normal.
    const int nState = !bEnabled ? kStateDisabled : bDropped ? kStatePressed : bSelected ? kStateHot : kStateNormal;
    // The button reaches 2 pixels left of rc and loses one pixel at the top, right and bottom, so
    // rc 100,0,117,20 draws at 98,1,116,19.
    const RECT rcButton = {rc.left - 2, rc.top + 1, rc.right - 1, rc.bottom - 1};
    m_themeComboBox.DrawThemeBackground(AfxGetSafeHdc(pDC), kComboDropDown, nState, &rcButton, nullptr);
}

void CKLVPaintManagerTheme3::DrawSpinButtons(CDC* pDC, CKLVControl* pControl) {
    const CRect rc = KLVTheme::SpinRectOf(pControl);
    // Theme 0 draws when the spin style is missing or the control's spin rectangle is empty.
    if (!m_themeSpin.GetThemeHandle() || rc.IsRectEmpty()) {
        CKLVPaintManagerTheme0::DrawSpinButtons(pDC, pControl);
        return;
    }
    const BOOL bEnabled = pControl->GetEnabled() != 0, bSelected = pControl->GetSelected() != 0;
    const int nPressed = pControl->GetPressed(), nSelected = pControl->GetSelected();
    // Pressed and selected values 3 and 4 name the up and the down button.
    const auto state = [&](int nButton) {
        // For each button: both buttons show disabled when the control is disabled. A button shows
        // pressed when the control is selected and its pressed value names that button, and hot
        // when its selected value names it.
        if (!bEnabled) return int(kStateDisabled);
        if (bSelected && nPressed == nButton) return int(kStatePressed);
        return nSelected == nButton ? int(kStateHot) : int(kStateNormal);
    };
    // Integer division splits the halves, and the lower half gets the odd pixel: top 10 and height
    // 21 give yMid 20, so up spans 10..20 and down spans 20..31.
    const int yMid = rc.top + rc.Height() / 2;
    const RECT rcUp = {rc.left, rc.top, rc.right, yMid}, rcDown = {rc.left, yMid, rc.right, rc.bottom};
    m_themeSpin.DrawThemeBackground(AfxGetSafeHdc(pDC), kSpinUp, state(3), &rcUp, nullptr);
    m_themeSpin.DrawThemeBackground(AfxGetSafeHdc(pDC), kSpinDown, state(4), &rcDown, nullptr);
}
