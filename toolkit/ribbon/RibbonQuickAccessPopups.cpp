// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonQuickAccessPopups.h"

#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/popups/PopupBar.h"
#include "toolkit/themes/PaintManagerTheme6.h"
#include "toolkit/common/StartupRegistrations.h"
#include "toolkit/ribbon/RibbonBar.h"

// The more-controls class derives from the customize button's class. An IsKindOf test for the
// customize button therefore matches both, so IsCustomizeButton excludes the more-controls class
// explicitly.
KLV_IMPLEMENT_SERIAL(CKLVRibbonBarControlQuickAccessPopup, CKLVControlPopup)
KLV_IMPLEMENT_SERIAL(CKLVRibbonControlQuickAccessMore, CKLVRibbonBarControlQuickAccessPopup)
IMPLEMENT_DYNCREATE(CKLVRibbonQuickAccessMorePopupBar, CKLVPopupToolBar)

void CKLVRibbonQuickAccessMorePopupBar::FillCommandBarEntry(CDC* pDC) {
    // Paint managers other than CKLVPaintManagerTheme6 use the plain popup tool bar fill.
    if (auto* pTheme = dynamic_cast<CKLVPaintManagerTheme6*>(GetPaintManager()))
        pTheme->FillMorePopupToolBar(pDC, this);
    else
        CKLVPopupToolBar::FillCommandBarEntry(pDC);
}

CKLVRibbonBarControlQuickAccessPopup::CKLVRibbonBarControlQuickAccessPopup() {
    m_nType = typeButtonPopup;
    m_dwFlags = popupFlags;
}

// A control without a parent bar, or whose root parent is not a ribbon, gets null.
CKLVRibbonBar* CKLVRibbonBarControlQuickAccessPopup::GetRibbonBar() const {
    // A copy in the more-controls popup reaches the ribbon through the bar that opened it.
    return m_pParent ? DYNAMIC_DOWNCAST(CKLVRibbonBar, m_pParent->GetRootParent()) : nullptr;
}

BOOL CKLVRibbonBarControlQuickAccessPopup::IsCustomizeButton(const CKLVControl* pControl) {
    return pControl && pControl->IsKindOf(RUNTIME_CLASS(CKLVRibbonBarControlQuickAccessPopup)) &&
           !pControl->IsKindOf(RUNTIME_CLASS(CKLVRibbonControlQuickAccessMore));
}

CSize CKLVRibbonBarControlQuickAccessPopup::GetSize(CDC*) {
    const int nHeight = GetPaintManager()->m_nControlHeight;
    // A control height of 22 gives a width of 13, and 23 also gives 13 (299 / 22 rounds down).
    return CSize(nHeight * 13 / 22, nHeight);
}

void CKLVRibbonBarControlQuickAccessPopup::Draw(CDC* pDC) {
    if (auto* pTheme = dynamic_cast<CKLVPaintManagerTheme6*>(GetPaintManager()))
        pTheme->DrawQuickAccessCustomizeButton(pDC, this);
    else
        CKLVControlPopup::Draw(pDC);
}

void CKLVRibbonControlQuickAccessMore::Draw(CDC* pDC) {
    if (auto* pTheme = dynamic_cast<CKLVPaintManagerTheme6*>(GetPaintManager()))
        pTheme->DrawQuickAccessMoreButton(pDC, this);
    else
        CKLVControlPopup::Draw(pDC);
}

void CKLVRibbonBarControlQuickAccessPopup::TakeCommandBar(CKLVCommandBar* pBar) {
    SetCommandBar(pBar);
    // A null bar is still handed to SetCommandBar, but only a real bar is released.
    if (pBar) pBar->InternalRelease();
}

BOOL CKLVRibbonBarControlQuickAccessPopup::OnSetPopup(BOOL bPopup) {
    CKLVRibbonBar* pRibbon = GetRibbonBar();
    // The menu is built anew each time the button opens, before the base class opens it. Closing
    // the button, or having no ribbon, leaves the current bar in place.
    if (bPopup && pRibbon) TakeCommandBar(pRibbon->CreateContextMenu(this));
    return CKLVControlPopup::OnSetPopup(bPopup);
}

BOOL CKLVRibbonControlQuickAccessMore::OnSetPopup(BOOL bPopup) {
    CKLVRibbonBar* pRibbon = GetRibbonBar();
    // The popup is rebuilt on every opening, so it reflects the controls that are wrapped at that
    // moment.
    if (bPopup && pRibbon) TakeCommandBar(pRibbon->CreateQuickAccessMorePopup());
    return CKLVControlPopup::OnSetPopup(bPopup);
}
