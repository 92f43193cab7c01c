// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonSystemPopupBar.h"

#include "toolkit/commandbars/controlbase/ControlPopup.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/themes/PaintManagerTheme6.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/ResourceImages.h"
#include "toolkit/common/StartupRegistrations.h"
#include "toolkit/ribbon/RibbonBar.h"
#include "toolkit/ribbon/RibbonCaptionControls.h"
#include "toolkit/ribbon/RibbonSystemPopupControls.h"

#include <algorithm>

KLV_IMPLEMENT_SERIAL(CKLVRibbonSystemPopupBar, CKLVPopupBar)
KLV_IMPLEMENT_SERIAL(CKLVRibbonSystemPopupBarPage, CKLVPopupBar)

CKLVRibbonSystemPopupBar::CKLVRibbonSystemPopupBar() {
    // The gripper style is cleared, and the borders are set to left 6, top 18, right 6 and bottom
    // 29.
    m_rcBorders.SetRect(6, 18, 6, 29);
    m_dwStyle &= ~styleGripper;
}

CRect CKLVRibbonSystemPopupBar::GetSecondColumnRect() const {
    // The second column starts at the first visible control that wraps. It runs to the right
    // border and between the top and bottom borders of the last layout size. When no control
    // wraps, the rectangle is empty and no column is filled.
    for (int i = 0; i < GetControlCount(); ++i) {
        CKLVControl* pControl = GetControl(i);
        if (!pControl->IsVisible() || !pControl->GetWrap()) continue;
        return CRect(pControl->GetRect().left, m_rcBorders.top, m_szLayout.cx - m_rcBorders.right,
                     m_szLayout.cy - m_rcBorders.bottom);
    }
    return CRect(0, 0, 0, 0);
}

void CKLVRibbonSystemPopupBar::FillCommandBarEntry(CDC* pDC) {
    CKLVResourceImage* pImage = KLVResourceImages()->GetImage("RIBBONSYSTEMMENU");
    // Without the theme image, the bar falls back to the plain popup fill.
    if (!pImage) {
        CKLVPopupBar::FillCommandBarEntry(pDC);
        return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    pImage->DrawImage(pDC, rcClient, pImage->GetPartRect(0, 1), m_rcBorders);
    const CRect rcColumn = GetSecondColumnRect();
    const COLORREF clrColumn = KLVResourceImages()->LookupColor("Ribbon", "RecentFileListBackground");
    // The column fill is skipped when the column is empty or the looked-up colour equals
    // COLORREF(-1).
    if (!rcColumn.IsRectEmpty() && clrColumn != COLORREF(-1)) pDC->FillSolidRect(rcColumn, clrColumn);
    // The system button is painted last, over the background just drawn.
    DrawSystemButtonOver(pDC);
}

void CKLVRibbonSystemPopupBar::DrawSystemButtonOver(CDC* pDC) {
    CKLVControl* pButton = GetSystemButton();
    auto* pRibbon = pButton ? DYNAMIC_DOWNCAST(CKLVRibbonBar, pButton->GetParent()) : nullptr;
    auto* pTheme = dynamic_cast<CKLVPaintManagerTheme6*>(GetPaintManager());
    // The button is drawn only for a ribbon with a caption band, under CKLVPaintManagerTheme6,
    // once this bar has a window.
    if (!pRibbon || !pTheme || !pRibbon->HasCaptionBand() || !GetSafeHwnd()) return;
    CRect rcButton = pButton->GetRect();
    pRibbon->ClientToScreen(&rcButton);
    // The button's rectangle goes from the ribbon's client coordinates to the screen and then to
    // this bar's. The button is drawn where it stands on screen, but only if that rectangle meets
    // the client area.
    ScreenToClient(&rcButton);
    CRect rcClient, rcCommon;
    GetClientRect(&rcClient);
    if (rcCommon.IntersectRect(&rcButton, &rcClient)) pTheme->DrawRibbonSystemButton(pDC, pButton, rcButton);
}

CKLVControl* CKLVRibbonSystemPopupBar::GetSystemButton() const {
    CKLVControlPopup* pControl = GetControlPopup();
    // GetSystemButton returns a control only when this popup was opened by the ribbon's system
    // button and that button's bar has a window.
    if (!pControl || !pControl->IsKindOf(RUNTIME_CLASS(CKLVRibbonControlSystemButton))) return nullptr;
    CKLVCommandBar* pParent = pControl->GetParent();
    return pParent && pParent->GetSafeHwnd() ? pControl : nullptr;
}

BOOL CKLVRibbonSystemPopupBar::IsPointInBar(CPoint ptScreen) const {
    if (CKLVControl* pButton = GetSystemButton()) {
        CRect rcButton = pButton->GetRect();
        pButton->GetParent()->ClientToScreen(&rcButton);
        // A point on the system button counts as outside this bar, even where the popup covers it.
        if (rcButton.PtInRect(ptScreen)) return FALSE;
    }
    return CKLVPopupBar::IsPointInBar(ptScreen);
}

void CKLVRibbonSystemPopupBar::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
    CKLVControlPopup* pControl = GetControlPopup();
    auto* pRibbon = pControl && pControl->IsKindOf(RUNTIME_CLASS(CKLVRibbonControlSystemButton))
                        ? DYNAMIC_DOWNCAST(CKLVRibbonBar, pControl->GetParent())
                        : nullptr;
    // Without a caption band, without a shown tab row, or when not opened by a ribbon's system
    // button, the base rule applies.
    if (!pRibbon || !pRibbon->HasCaptionBand() || !pRibbon->IsTabRowShown()) {
        CKLVPopupBar::AdjustExcludeRect(rc, bVertical);
        return;
    }
    // The rectangle the popup keeps clear of loses systemButtonOverlap pixels from its bottom.
    rc.bottom -= systemButtonOverlap;
}

CSize CKLVRibbonSystemPopupBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
    std::vector<CKLVControl*> arrButtons;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKLVControl* pControl = GetControl(i);
        if (dynamic_cast<CKLVRibbonControlSystemPopupBarButton*>(pControl) && pControl->IsVisible()) {
            arrButtons.push_back(pControl);
            // The bottom buttons are hidden during the base layout so they take no place in the
            // column flow. Only those visible beforehand are shown again, then placed by hand.
            pControl->SetHideFlag(CKLVControl::hideGeneric, TRUE);
        }
    }
    const CSize sz = CKLVPopupBar::CalcDynamicLayout(nLength, dwMode);
    for (CKLVControl* pButton : arrButtons) pButton->SetHideFlag(CKLVControl::hideGeneric, FALSE);
    PlaceBottomButtons(arrButtons, sz);
    // GetSecondColumnRect measures against this size.
    m_szLayout = sz;
    return sz;
}

void CKLVRibbonSystemPopupBar::PlaceBottomButtons(const std::vector<CKLVControl*>& arrButtons, CSize szBar) {
    CKLVPaintManager* pPaintManager = GetPaintManager();
    if (arrButtons.empty() || !pPaintManager) return;
    // Button widths are measured on a screen DC with the bar's font selected.
    CClientDC dc(nullptr);
    CKLVFontDC font(&dc, pPaintManager->GetCommandBarFont(this));
    // Buttons are laid from the right edge leftwards, in list order. For example, bar width 300
    // and right border 6 give nRight 295; a button 80 wide takes 215 to 295, and the next one ends
    // buttonGap pixels further left.
    int nRight = szBar.cx - m_rcBorders.right + 1;
    for (CKLVControl* pButton : arrButtons) {
        const int nWidth = pButton->GetSize(&dc).cx;
        pButton->SetRect(CRect(nRight - nWidth, szBar.cy - buttonTop, nRight, szBar.cy - buttonBottom));
        nRight -= nWidth + buttonGap;
    }
}

CKLVRibbonSystemPopupBar* CKLVRibbonSystemPopupBarPage::GetSystemPopupBar() const {
    CKLVControlPopup* pParent = GetControlPopup();
    // A page's system bar is the bar holding the control that opened the page; any other bar gives
    // null.
    return pParent ? dynamic_cast<CKLVRibbonSystemPopupBar*>(pParent->GetParent()) : nullptr;
}

CSize CKLVRibbonSystemPopupBarPage::CalcDynamicLayout(int nLength, DWORD dwMode) {
    CSize sz = CKLVPopupBar::CalcDynamicLayout(nLength, dwMode);
    CKLVRibbonSystemPopupBar* pSystem = GetSystemPopupBar();
    if (pSystem && pSystem->GetSafeHwnd()) {
        CRect rcSystem;
        pSystem->GetWindowRect(&rcSystem);
        // A page is at least as tall as the system bar's window less its two borders and 2 more. A
        // 400-pixel-high window gives 400 - 18 - 29 - 2 = 351.
        sz.cy = std::max<int>(sz.cy, rcSystem.Height() - pSystem->m_rcBorders.top - pSystem->m_rcBorders.bottom - 2);
    }
    return sz;
}

void CKLVRibbonSystemPopupBarPage::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
    CKLVRibbonSystemPopupBar* pSystem = GetSystemPopupBar();
    if (!pSystem || !pSystem->GetSafeHwnd()) {
        CKLVPopupBar::AdjustExcludeRect(rc, bVertical);
        return;
    }
    CRect rcSystem;
    pSystem->GetWindowRect(&rcSystem);
    // The page's top sits one pixel below the system bar's top border, and its right edge moves
    // one pixel outwards.
    rc.top = rcSystem.top + pSystem->m_rcBorders.top + 1;
    rc.right += 1;
}
