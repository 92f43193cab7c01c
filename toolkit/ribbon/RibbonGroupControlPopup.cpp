// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonGroupControlPopup.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/themes/PaintManagerTheme6.h"
#include "toolkit/common/StartupRegistrations.h"
#include "toolkit/ribbon/RibbonBar.h"
#include "toolkit/ribbon/RibbonGroup.h"
#include "toolkit/ribbon/RibbonGroupScroller.h"
#include "toolkit/ribbon/RibbonKeyTips.h"
#include "toolkit/ribbon/RibbonTab.h"

KLV_IMPLEMENT_SERIAL(CKLVRibbonGroupControlPopup, CKLVControlPopup)
IMPLEMENT_DYNCREATE(CKLVRibbonGroupPopupToolBar, CKLVPopupToolBar)

CKLVRibbonGroupControlPopup::CKLVRibbonGroupControlPopup() {
    // Every group button starts as a popup button whose flags are exactly groupPopupFlags,
    // replacing whatever the base set.
    m_nType = typeButtonPopup;
    m_dwFlags = groupPopupFlags;
}

CKLVRibbonGroupControlPopup::~CKLVRibbonGroupControlPopup() { CloseOpenBar(); }

// Clears the popped state even when no bar exists or the bar is not tracking. Only a tracking bar
// has its tracking ended, and m_pCommandBar itself stays set.
void CKLVRibbonGroupControlPopup::CloseOpenBar() {
    CKLVCommandBar* pBar = m_pCommandBar;
    m_bPopuped = FALSE;
    if (pBar && pBar->GetTrackingMode()) pBar->SetTrackingMode(FALSE);
}

// Closes while m_pGroup still names the group, then clears it, so GetGroup falls back to looking
// the group up by id.
void CKLVRibbonGroupControlPopup::OnGroupFreed() {
    CloseOpenBar();
    m_pGroup = nullptr;
}

// After the base copy the clone holds no popup bar and makes a fresh one at each opening. This
// Copy leaves m_pGroup as it was, so a newly made clone finds its group by id.
void CKLVRibbonGroupControlPopup::Copy(CKLVControl* pControl, BOOL bRecursive) {
    CKLVControlPopup::Copy(pControl, bRecursive);
    SetCommandBar(nullptr);
}

// The same theme call as Draw, but with FALSE instead of TRUE, and its result taken as the size.
CSize CKLVRibbonGroupControlPopup::GetSize(CDC* pDC) {
    if (auto* pTheme = dynamic_cast<CKLVPaintManagerTheme6*>(GetPaintManager()))
        return pTheme->DrawRibbonGroupPopupButton(pDC, this, FALSE);
    return CKLVControlPopup::GetSize(pDC);
}

void CKLVRibbonGroupControlPopup::Draw(CDC* pDC) {
    if (auto* pTheme = dynamic_cast<CKLVPaintManagerTheme6*>(GetPaintManager()))
        pTheme->DrawRibbonGroupPopupButton(pDC, this, TRUE);
    else
        CKLVControlPopup::Draw(pDC);
}

// Returns the parent bar if it is a ribbon, else the first ribbon among the parent's command bars.
// Returns null without a parent or a ribbon.
CKLVRibbonBar* CKLVRibbonGroupControlPopup::FindRibbonBar() const {
    if (auto* pRibbon = DYNAMIC_DOWNCAST(CKLVRibbonBar, m_pParent)) return pRibbon;
    CKLVCommandBars* pCommandBars = m_pParent ? m_pParent->GetCommandBars() : nullptr;
    for (int i = 0; pCommandBars && i < pCommandBars->GetCount(); ++i)
        if (auto* pRibbon = DYNAMIC_DOWNCAST(CKLVRibbonBar, pCommandBars->GetAt(i))) return pRibbon;
    return nullptr;
}

CKLVRibbonGroup* CKLVRibbonGroupControlPopup::GetGroup() const {
    if (m_pGroup) return m_pGroup;
    // Ids of 0 or less never match, so such a button finds a group only through SetGroup.
    CKLVRibbonBar* pRibbon = m_nId > 0 ? FindRibbonBar() : nullptr;
    if (!pRibbon) return nullptr;
    // Compares the group's m_nId with this control's own id.
    return pRibbon->FindGroup([this](CKLVRibbonGroup* pGroup) { return pGroup->m_nId == m_nId ? TRUE : FALSE; });
}

// Both branches use m_pParent, which OnSetPopup checks before calling. Attach may get a null
// ribbon and then keeps the default caption height and the bar's own sizes.
CKLVPopupToolBar* CKLVRibbonGroupControlPopup::CreateGroupPopupBar() const {
    CKLVRibbonGroup* pGroup = GetGroup();
    CKLVPopupToolBar* pBar = nullptr;
    if (pGroup) {
        auto* pGroupBar = new CKLVRibbonGroupPopupToolBar;
        pGroupBar->m_pCommandBars = m_pParent->GetCommandBars();
        pGroupBar->m_pLink = m_pParent->GetCommandBarsLink();
        pGroupBar->Attach(FindRibbonBar(), pGroup);
        pBar = pGroupBar;
    } else {
        pBar = new CKLVPopupToolBar;
        pBar->m_pCommandBars = m_pParent->GetCommandBars();
        pBar->m_pLink = m_pParent->GetCommandBarsLink();
    }
    return pBar;
}

BOOL CKLVRibbonGroupControlPopup::OnSetPopup(BOOL bPopup) {
    // Closing is left to the base alone. Opening needs a parent bar and replaces any bar still
    // open from before.
    if (!bPopup) return CKLVControlPopup::OnSetPopup(FALSE);
    if (!m_pParent) return FALSE;
    CloseOpenBar();
    // Brings the button into the visible group area first, but only when the parent has a
    // scroller.
    if (CKLVRibbonGroupScroller* pScroller = CKLVRibbonGroupScroller::Of(m_pParent)) pScroller->ScrollIntoView(this);
    CKLVPopupToolBar* pBar = CreateGroupPopupBar();
    SetCommandBar(pBar);
    // Drops the reference the new bar was made with, once the button has been handed the bar.
    pBar->InternalRelease();
    return CKLVControlPopup::OnSetPopup(TRUE);
}

void CKLVRibbonGroupControlPopup::OnKeyboardActivate() {
    // Opening goes through the parent bar by this control's index. Without a parent the key tip
    // does nothing.
    if (m_pParent) m_pParent->SetPopuped(m_nIndex, TRUE);
}

CKLVRibbonGroupPopupToolBar::CKLVRibbonGroupPopupToolBar() = default;

CKLVRibbonGroupPopupToolBar::~CKLVRibbonGroupPopupToolBar() {
    // The copy goes before the bar's collection, whose clones it lists.
    m_groups.RemoveAll();
}

void CKLVRibbonGroupPopupToolBar::Attach(CKLVRibbonBar* pRibbon, CKLVRibbonGroup* pSource) {
    const int nCaption = pRibbon ? pRibbon->GetGroupCaptionHeight() : CKLVRibbonGroups::defaultCaptionHeight;
    // The bottom border is the caption height plus one. Example: a 20-px caption gives borders 2,
    // 2, 3 and 21.
    m_rcToolBarBorders = CRect(borderLeft, borderTop, borderRight, nCaption + 1);
    if (pRibbon) {
        m_szButtons = pRibbon->m_szButtons;
        m_szIcons = pRibbon->m_szIcons;
        m_groups.SetMetrics(pRibbon->GetGroupsHeight(), nCaption);
    }
    // Any earlier copy goes first. The new copy has the source's own runtime class, and
    // m_pParentBar is set before Copy so the clones go into this bar's collection.
    m_groups.RemoveAll();
    auto* pGroup = static_cast<CKLVRibbonGroup*>(pSource->GetRuntimeClass()->CreateObject());
    pGroup->m_pParentBar = this;
    m_groups.Insert(pGroup);
    pGroup->Copy(pSource);
}

CSize CKLVRibbonGroupPopupToolBar::CalcDynamicLayout(int, DWORD) {
    CKLVRibbonGroup* pGroup = GetGroup();
    if (!pGroup) return CSize(0, 0);
    // Without a window this measures with the screen DC.
    CClientDC dc(GetSafeHwnd() ? this : nullptr);
    // Only OnBeforeLayout and one CalcWidth run, with no Reduce steps, so the copy keeps its
    // widest size.
    pGroup->OnBeforeLayout(&dc);
    const int nWidth = pGroup->CalcWidth(&dc);
    pGroup->OnAfterLayout();
    const int nHeight = m_groups.GetGroupHeight();
    pGroup->SetRect(CRect(0, 0, nWidth, nHeight));
    // The width adds only the side borders. Example: a 120-px group gives 2 + 3 + 120 = 125. The
    // height is the group height alone.
    return CSize(m_rcToolBarBorders.left + m_rcToolBarBorders.right + nWidth, nHeight);
}

void CKLVRibbonGroupPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
    CKLVRibbonGroup* pGroup = GetGroup();
    auto* pTheme = dynamic_cast<CKLVPaintManagerTheme6*>(GetPaintManager());
    // The theme's group-popup fill needs both a ribbon theme and a group; otherwise the plain bar
    // fill is used.
    if (pTheme && pGroup)
        pTheme->FillRibbonGroupPopup(pDC, pGroup, this);
    else
        FillCommandBarEntry(pDC);
    if (!pGroup) return;
    pGroup->Draw(pDC, rcClipBox);
    pGroup->DrawControls(pDC, rcClipBox);
}

void CKLVRibbonGroupPopupToolBar::CreateKeyboardTips() {
    CKLVRibbonGroup* pGroup = GetGroup();
    // The client rectangle used for placing the tips needs a window.
    if (!pGroup || !GetSafeHwnd()) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CKLVRibbonKeyTips(GetCommandBars()).CreateForGroup(pGroup, rcClient);
}
