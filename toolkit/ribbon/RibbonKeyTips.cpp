// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonKeyTips.h"

#include "toolkit/commandbars/keytips/CommandBarKeyboardTip.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/controlbase/ControlAction.h"
#include "toolkit/ribbon/RibbonBar.h"
#include "toolkit/ribbon/RibbonControlTab.h"
#include "toolkit/ribbon/RibbonControls.h"
#include "toolkit/ribbon/RibbonGroup.h"
#include "toolkit/ribbon/RibbonGroupControlPopup.h"
#include "toolkit/ribbon/RibbonTab.h"

#include <memory>

namespace {

using Align = CKLVCommandBarKeyboardTip::Align;

// The point lies nRise pixels above the rectangle's bottom edge, halfway across it. For example,
// rc (10, 0, 50, 20) with nRise 9 gives (30, 11). An odd width rounds the half down.
CPoint BottomCentre(const CRect& rc, int nRise) { return CPoint(rc.left + rc.Width() / 2, rc.bottom - nRise); }

// Scrolled out of the area, a control shows no tip.
BOOL LiesWithin(const CRect& rc, const CRect& rcArea) {
    // The whole rectangle must lie inside, so a control cut off by either edge also loses its tip.
    // A control touching an edge still counts as inside.
    return rc.left >= rcArea.left && rc.right <= rcArea.right && rc.top >= rcArea.top && rc.bottom <= rcArea.bottom;
}

}  // namespace

// With a null command bars pointer, every tip that Add receives is dropped.
CKLVRibbonKeyTips::CKLVRibbonKeyTips(CKLVCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {}

CString CKLVRibbonKeyTips::QuickAccessKey(int nPosition) {
    CString strKey;
    // Position 5 gives "5", 10 gives "01" and 18 gives "09". Position 0, a negative position or 19
    // gives an empty key, and CreateTopLevel stops at the first empty key.
    if (nPosition >= 1 && nPosition <= 9)
        strKey.Format("%i", nPosition);
    else if (nPosition > 9 && nPosition <= numberedQuickAccess)
        strKey.Format("0%i", nPosition - 9);
    return strKey;
}

int CKLVRibbonKeyTips::RowOf(int y, const CRect& rcArea) {
    const int nOffset = y - rcArea.top, nHeight = rcArea.Height();
    // The offset is multiplied by the row count rather than the height divided, so no rounding
    // shifts a row. With height 90: offset 29 gives 87 < 90, row 0; offset 30 gives row 1, and so
    // does 60 (180 <= 180); offset 61 gives row 2. A point above the area falls in row 0 and one
    // below it in row 2.
    if (nOffset * groupRows < nHeight) return 0;
    return nOffset * groupRows <= 2 * nHeight ? 1 : 2;
}

CKLVRibbonKeyTips::Anchor CKLVRibbonKeyTips::PlaceInGroup(const CRect& rcControl, const CRect& rcArea, BOOL bLarge,
                                                          BOOL bGallery) {
    // A large control's tip is centred both ways on the midpoint of its bottom edge.
    if (bLarge) return {BottomCentre(rcControl, 0), Align::alignCenterHorz | Align::alignCenterVert};
    const int nRow = RowOf(bGallery ? rcControl.top : rcControl.top + rcControl.Height() / 2, rcArea);
    // The rows' lines run through the middles of the area's thirds.
    const int y = rcArea.top + rcArea.Height() * (2 * nRow + 1) / (2 * groupRows);
    // With an area at top 0 and height 90, rows 0, 1 and 2 get y = 15, 45 and 75. Only the
    // vertical centring flag is set, so the tip aligns on the control's left edge.
    return {CPoint(rcControl.left, y), Align::alignCenterVert};
}

void CKLVRibbonKeyTips::CreateForRibbon(CKLVRibbonBar* pRibbon, int nLevel) {
    // Any level below levelGroups, including 0 or a negative one, gives the top-level tips. Group
    // tips need a selected tab; without one, nothing is added.
    if (nLevel < levelGroups)
        CreateTopLevel(pRibbon);
    else if (CKLVRibbonTab* pTab = pRibbon->GetSelectedTab())
        CreateForGroups(pTab, pRibbon->m_rcGroupArea);
}

void CKLVRibbonKeyTips::Add(CObject* pLabelled, const CString& strLabel, const CString& strKey, Anchor anchor,
                            BOOL bEnabled) {
    if (!m_pCommandBars) return;
    auto pTip = std::make_unique<CKLVCommandBarKeyboardTip>(m_pCommandBars, pLabelled, strLabel, anchor.pt.x,
                                                            anchor.pt.y, anchor.dwAlign, bEnabled);
    pTip->m_strCaption = strKey;
    // The tip is moved into the command bars, which hold it from here on.
    m_pCommandBars->AddKeyboardTip(std::move(pTip));
}

CString CKLVRibbonKeyTips::PresetKeyOf(CKLVControl* pControl) {
    CKLVControlAction* pAction = pControl->GetAction();
    // A control without an action has no preset key.
    return pAction ? pAction->GetKeyboardTip() : CString();
}

void CKLVRibbonKeyTips::CreateTopLevel(CKLVRibbonBar* pRibbon) {
    CKLVRibbonQuickAccessControls* pQuickAccess = pRibbon->GetQuickAccessControls();
    int nPosition = 0;
    for (int i = 0; i < pQuickAccess->GetCount(); ++i) {
        CKLVControl* pControl = pQuickAccess->GetAt(i);
        if (!pControl->IsVisible()) continue;
        // Only visible controls take a number, so a hidden one leaves no gap. Once the keys run
        // out, every later control would get an empty key too, so the loop ends.
        const CString strKey = QuickAccessKey(++nPosition);
        if (strKey.IsEmpty()) break;
        Add(pControl, pControl->GetCaption(), strKey,
            {BottomCentre(pControl->GetRect(), quickAccessTipRise), Align::alignCenterHorz}, pControl->GetEnabled());
    }
    // A tab gets a tip only when it is visible, enabled and captioned, and its caption holds an
    // "&" mnemonic. The key is left empty. MnemonicOf's result is unused; only its flag counts.
    pRibbon->ForEachTab([this](CKLVRibbonTab* pTab) {
        BOOL bAmpersand = FALSE;
        const CString strCaption = pTab->GetCaption();
        if (!pTab->IsVisible() || !pTab->IsEnabled() || strCaption.IsEmpty()) return;
        CKLVCommandBar::MnemonicOf(strCaption, bAmpersand);
        if (!bAmpersand) return;
        Add(pTab, strCaption, CString(), {BottomCentre(pTab->GetRect(), tabTipRise), Align::alignCenterHorz}, TRUE);
    });
    CKLVControl* pSystem = pRibbon->GetSystemButton();
    if (pSystem && pSystem->IsVisible())
        Add(pSystem, pSystem->GetCaption(), PresetKeyOf(pSystem),
            {pSystem->GetRect().CenterPoint(), Align::alignCenterHorz | Align::alignCenterVert}, pSystem->GetEnabled());
}

void CKLVRibbonKeyTips::CreateForGroups(CKLVRibbonTab* pTab, const CRect& rcArea) {
    // Hidden groups, and so all their controls, get no tips.
    CKLVRibbonGroups* pGroups = pTab->GetGroups();
    for (int i = 0; i < pGroups->GetCount(); ++i)
        if (pGroups->GetAt(i)->IsVisible()) CreateForGroup(pGroups->GetAt(i), rcArea);
}

void CKLVRibbonKeyTips::CreateForGroup(CKLVRibbonGroup* pGroup, const CRect& rcArea) {
    const CRect rcGroup = pGroup->GetRect();
    // The caption band at the group's bottom is cut off, so the three rows divide only the
    // controls' part. A group outside any collection keeps its whole rectangle.
    const int nCaption = pGroup->GetGroups() ? pGroup->GetGroups()->GetCaptionHeight() : 0;
    const CRect rcControls(rcGroup.left, rcGroup.top, rcGroup.right, rcGroup.bottom - nCaption);
    // A group's size decides the placement of all its controls. Only a group at sizeLarge places
    // them at their bottom centre.
    const BOOL bLarge = pGroup->GetSize() == CKLVRibbonGroup::sizeLarge;
    for (int i = 0; i < pGroup->GetControlCount(); ++i)
        AddGroupControl(pGroup->GetControlAt(i), rcArea, rcControls, bLarge);
    // Shown only while the group is collapsed, when the controls are hidden.
    if (CKLVControl* pButton = pGroup->GetControlPopup()) AddGroupControl(pButton, rcArea, rcControls, TRUE);
}

void CKLVRibbonKeyTips::AddGroupControl(CKLVControl* pControl, const CRect& rcArea, const CRect& rcControls,
                                        BOOL bLarge) {
    // A control with neither a caption nor a preset key has nothing to label. Hidden controls and
    // those wrapped out are skipped. Containment is tested against the visible area, while the row
    // is taken from the group's control rectangle.
    const CString strKey = PresetKeyOf(pControl);
    if (pControl->GetCaption().IsEmpty() && strKey.IsEmpty()) return;
    if (!pControl->IsVisible() || (pControl->GetHideFlags() & CKLVControl::hideWrap)) return;
    const CRect rc = pControl->GetRect();
    if (!LiesWithin(rc, rcArea)) return;
    const BOOL bGallery = pControl->GetType() == CKLVControl::typeGallery;
    // A gallery never takes the large placement, even in a large group; its row comes from its top
    // edge.
    Add(pControl, pControl->GetCaption(), strKey, PlaceInGroup(rc, rcControls, bLarge && !bGallery, bGallery),
        pControl->GetEnabled());
}
