// SPDX-License-Identifier: Apache-2.0
// The tab-group commands of the MDI tab client as items of a menu or tool bar.
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controls/ControlLists.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/interfaces/TabClientLink.h"
#include "toolkit/common/StartupRegistrations.h"

KLV_IMPLEMENT_SERIAL(CKLVControlWorkspaceActions, CKLVControlButton)

void CKLVControlWorkspaceActions::PrepareDynamicLayout(int) {
    // FALSE walks to the end of the bar, removing every temporary control whose id lies in the
    // tab-group command range.
    klv_control_lists::RemoveFollowing(
        this,
        [](CKLVControl* pControl) {
            const UINT nId = static_cast<UINT>(pControl->GetId());
            return pControl->IsTemporary() && nId >= CKLVTabClientLink::firstGroupCommand &&
                   nId <= CKLVTabClientLink::lastGroupCommand;
        },
        FALSE);
    if (klv_control_lists::ShowInCustomizeMode(this)) return;
    CKLVCommandBarsLink* pCommandBars = GetOwnerLink();
    CKLVTabClientLink* pTabClient = CKLVTabClientLink::FromSite(pCommandBars ? pCommandBars->GetSite() : nullptr);
    // Without a tab client the function returns before hiding, so the placeholder stays visible.
    if (!pTabClient) return;
    SetHideFlag(hideGeneric, TRUE);
    int nPosition = 0;
    // Enabled commands are inserted in the order of groupCommands, at consecutive positions after
    // the placeholder.
    for (UINT nID : CKLVTabClientLink::groupCommands) {
        if (!pTabClient->IsGroupCommandEnabled(nID)) continue;
        CKLVControl* pItem = klv_control_lists::InsertItem(this, nPosition, static_cast<int>(nID), CString());
        // A failed insert skips that command without using up a position.
        if (!pItem) continue;
        // Clearing the flags removes the flagListItem that InsertItem set.
        pItem->SetFlags(0);
        // The caption is left empty; the prompt comes from the resource with the command's id.
        pItem->SetPromptFromResource(nID);
        // Only the first inserted command takes the placeholder's begin-group.
        if (nPosition == 0) pItem->SetBeginGroup(GetBeginGroup());
        ++nPosition;
    }
}
