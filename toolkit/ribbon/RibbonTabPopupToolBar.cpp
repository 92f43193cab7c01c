// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonTabPopupToolBar.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/common/FlagScope.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/ribbon/RibbonBar.h"
#include "toolkit/ribbon/RibbonControlTab.h"
#include "toolkit/ribbon/RibbonGroup.h"
#include "toolkit/ribbon/RibbonKeyTips.h"
#include "toolkit/ribbon/RibbonScrollButton.h"
#include "toolkit/ribbon/RibbonTab.h"

IMPLEMENT_DYNCREATE(CKLVRibbonTabPopupToolBar, CKLVPopupToolBar)

namespace {

enum { marginLeft = 4, marginTop = 3, marginRight = 6, marginBottom = 3 };

}  // namespace

CKLVRibbonTabPopupToolBar::CKLVRibbonTabPopupToolBar() {
    m_nFlags |= tabPopupFlags;
    // Both scroll buttons are added to the bar's collection when it is built, and both start
    // hidden.
    m_scroller.Attach(this, AddScrollButton(FALSE), AddScrollButton(TRUE));
    m_scroller.ShowButtons(FALSE, FALSE);
}

CKLVControl* CKLVRibbonTabPopupToolBar::AddScrollButton(BOOL bRight) {
    auto* pButton = new CKLVRibbonScrollButton(bRight);
    pButton->m_bTemporary = TRUE;
    return m_pControls->Append(pButton);
}

CKLVRibbonTabPopupToolBar::~CKLVRibbonTabPopupToolBar() {
    // The copy goes before the bar's collection, whose clones its groups list.
    if (m_pTab) m_pTab->InternalRelease();
}

void CKLVRibbonTabPopupToolBar::Attach(CKLVRibbonBar* pRibbon, CKLVRibbonTab* pTab) {
    m_pRibbon = pRibbon;
    m_pCommandBars = pRibbon->GetCommandBars();
    m_pLink = pRibbon->GetCommandBarsLink();
    EnableAnimation(pRibbon->IsAnimationEnabled());
    // Attaching again releases the earlier copy first, so one popup can show different tabs in
    // turn.
    if (m_pTab) m_pTab->InternalRelease();
    // The copy is created from the tab's runtime class, so a subclass's Copy override is the one
    // that runs.
    m_pTab = static_cast<CKLVRibbonTab*>(pTab->GetRuntimeClass()->CreateObject());
    // Set first: the copied groups clone their controls into this bar.
    m_pTab->m_pPopupBar = this;
    m_pTab->Copy(pTab);
    // The copy takes the original tab's rectangle as well.
    m_pTab->SetRect(pTab->GetRect());
}

BOOL CKLVRibbonTabPopupToolBar::PopupBelow(CRect rcTabScreen) {
    CRect rcRibbon;
    m_pRibbon->GetWindowRect(&rcRibbon);
    // The popup's x is the ribbon window's left edge and its y is the tab's bottom, with the tab's
    // rectangle passed along to Popup.
    return Popup(rcRibbon.left, rcTabScreen.bottom, &rcTabScreen);
}

// The layout ignores its arguments. With a ribbon client area 800 wide and a group height of 92,
// the popup is 800 by 92, and the groups are placed inside margins of 4, 3, 6 and 3.
CSize CKLVRibbonTabPopupToolBar::CalcDynamicLayout(int, DWORD) {
    if (!m_pRibbon || !m_pTab) return CSize(0, 0);
    CRect rcRibbon;
    m_pRibbon->GetClientRect(&rcRibbon);
    const CSize sz(rcRibbon.Width(), m_pRibbon->GetGroupsHeight());
    // The DC is this window's DC once the window exists, and a null-window DC before that.
    CClientDC dc(GetSafeHwnd() ? this : nullptr);
    CKLVRibbonGroups* pGroups = m_pTab->GetGroups();
    pGroups->SetMetrics(m_pRibbon->GetGroupsHeight(), pGroups->GetCaptionHeight());
    // The groups are handed this bar's scroller, and its bounds are reset to the popup's size
    // before the groups are repositioned.
    pGroups->SetScroller(&m_scroller);
    m_scroller.SetBounds(CRect(0, 0, sz.cx, sz.cy));
    pGroups->Reposition(&dc, sz.cx, CRect(marginLeft, marginTop, marginRight, marginBottom));
    return sz;
}

void CKLVRibbonTabPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
    // The background is drawn first, then each visible group that touches the clip box, and the
    // scroll buttons last, over the groups.
    FillCommandBarEntry(pDC);
    if (!m_pTab) return;
    CKLVRibbonGroups* pGroups = m_pTab->GetGroups();
    for (int i = 0; i < pGroups->GetCount(); ++i) {
        CKLVRibbonGroup* pGroup = pGroups->GetAt(i);
        CRect rcCommon;
        if (!pGroup->IsVisible() || !rcCommon.IntersectRect(pGroup->GetRect(), rcClipBox)) continue;
        pGroup->Draw(pDC, rcClipBox);
        pGroup->DrawControls(pDC, rcClipBox);
    }
    for (BOOL bRight : {FALSE, TRUE}) {
        CKLVControl* pButton = m_scroller.GetButton(bRight);
        CRect rcCommon;
        if (pButton->IsVisible() && rcCommon.IntersectRect(pButton->GetRect(), rcClipBox)) pButton->Draw(pDC);
    }
}

void CKLVRibbonTabPopupToolBar::OnControlSelected(int bSelected, CKLVControl* pControl) {
    // Scrolling happens only when a control gains the selection, and it comes before the base
    // class handles the change.
    if (bSelected) m_scroller.ScrollIntoView(pControl);
    CKLVPopupToolBar::OnControlSelected(bSelected, pControl);
}

BOOL CKLVRibbonTabPopupToolBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
    // Opening goes straight to the base class, and so does a call that arrives again while
    // m_bClosing is set during closing.
    if (bMode || m_bClosing) return CKLVPopupToolBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
    CKLVFlagScope closing(m_bClosing);
    CKLVHeldReference hold(this);
    const BOOL bResult = CKLVPopupToolBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
    // However the popup closed, the tab row forgets it.
    CKLVRibbonControlTab* pTabs = m_pRibbon ? m_pRibbon->GetControlTab() : nullptr;
    // The tab row is cleared only if it still points at this popup, so closing an older popup
    // leaves a newer popup's state alone.
    if (pTabs && pTabs->GetPopupBar() == this) pTabs->OnSetPopup(FALSE);
    return bResult;
}

void CKLVRibbonTabPopupToolBar::CreateKeyboardTips() {
    // Key tips need the copied tab and a window, and they are laid out within the popup's client
    // area.
    if (!m_pTab || !GetSafeHwnd()) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CKLVRibbonKeyTips(GetCommandBars()).CreateForGroups(m_pTab, rcClient);
}
