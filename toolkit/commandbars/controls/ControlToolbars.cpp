// SPDX-License-Identifier: Apache-2.0
// The list of tool bars a menu or the bars' context menu offers to show or hide.
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/ToolBar.h"
#include "toolkit/commandbars/controls/ControlLists.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/common/StartupRegistrations.h"

KLV_IMPLEMENT_SERIAL(CKLVControlToolbars, CKLVControlButton)

namespace {

// This parameter tags the items the list inserts, so the next layout's removal can find them.
const char kToolbarItemParameter[] = "CKLVControlToolbar";

// An item of the list: executing it shows or hides the bar its tag names.
class CKLVControlToolbarItem : public CKLVControlButton {
    DECLARE_DYNCREATE(CKLVControlToolbarItem)
public:
    void OnExecute() override {
        CKLVCommandBarsLink* pCommandBars = GetOwnerLink();
        if (!pCommandBars) return;
        // The tag holds the bar's index in the owner link, as FillToolbarList stored it.
        const int nBar = static_cast<int>(m_nTag);
        pCommandBars->ClosePopups();
        pCommandBars->ToggleVisible(nBar);
    }
};

IMPLEMENT_DYNCREATE(CKLVControlToolbarItem, CKLVControlButton)

BOOL IsListed(const CKLVCommandBar* pBar) {
    const auto* pToolBar = DYNAMIC_DOWNCAST(CKLVToolBar, const_cast<CKLVCommandBar*>(pBar));
    // A bar is listed only when it is a tool bar that has the context-menu flag and can be closed.
    return pToolBar && pToolBar->m_bContextMenuPresent && pToolBar->m_bCloseable;
}

}  // namespace

void CKLVControlToolbars::FillToolbarList(CKLVCommandBar* pBar, int nBefore, int nId, BOOL bCustomizeItem, BOOL bBeginGroup) {
    CKLVCommandBarsLink* pCommandBars = pBar ? pBar->GetOwnerLink() : nullptr;
    if (!pCommandBars) return;
    CKLVControls* pControls = pBar->GetControls();
    // With nBefore at -1 every item is appended, and the position never moves. With nBefore at 3,
    // the items land at 3, 4, 5 and so on.
    int nPosition = nBefore;
    BOOL bFirst = TRUE;
    for (int i = 0; i < pCommandBars->GetCount(); ++i) {
        CKLVCommandBar* pListed = pCommandBars->GetAt(i);
        if (!IsListed(pListed)) continue;
        auto* pItem = new CKLVControlToolbarItem;
        pControls->Add(pItem, nId, kToolbarItemParameter, nPosition, TRUE);
        // Number 0 only doubles ampersands in the bar's title; no numeric prefix is added.
        pItem->SetCaption(CKLVControlRecentFileList::FormatItemCaption(pListed->GetTitle(), 0));
        pItem->SetFlags(flagListItem);
        pItem->m_nTag = static_cast<DWORD>(i);
        // The check mark reflects the bar's visibility at the time the list is filled.
        pItem->m_bChecked = pListed->IsVisible();
        // Only the first listed bar takes bBeginGroup.
        if (bFirst) pItem->SetBeginGroup(bBeginGroup);
        bFirst = FALSE;
        if (nPosition >= 0) ++nPosition;
    }
    if (bCustomizeItem && pCommandBars->IsCustomizeAvail()) {
        // The customize command follows the list at the next position and always begins a group.
        CKLVControl* pCustomize = pControls->Add(typeButton, CKLVCommandBarsLink::idCustomizeCommand, CString(), nPosition, TRUE);
        if (pCustomize) pCustomize->SetBeginGroup(TRUE);
    }
}

void CKLVControlToolbars::PrepareDynamicLayout(int) {
    klv_control_lists::RemoveFollowing(
        this, [](CKLVControl* pControl) { return pControl->GetParameter() == kToolbarItemParameter; }, FALSE);
    if (klv_control_lists::ShowInCustomizeMode(this)) return;
    SetHideFlag(hideGeneric, TRUE);
    // The items go into the placeholder's own bar, right after it, with its id and its
    // begin-group, and without the customize item. Without a parent bar the placeholder is hidden
    // and nothing is inserted.
    if (m_pParent) FillToolbarList(m_pParent, GetIndex() + 1, GetId(), FALSE, GetBeginGroup());
}

BOOL CKLVControlToolbars::IsCustomizeDragOverAvail(CKLVCommandBar* pBar, CPoint, DWORD&) {
    return klv_control_lists::IsPopupBar(pBar);
}
