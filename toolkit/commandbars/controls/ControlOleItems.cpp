// SPDX-License-Identifier: Apache-2.0
// The verbs of the selected OLE item as a submenu of a menu.
#include "classlib/FrameWnd.h"
#include "classlib/Menu.h"
#include "classlib/OleDocument.h"
#include "classlib/View.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controlbase/ControlPopup.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/popups/PopupBar.h"
#include "toolkit/commandbars/controls/ControlLists.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/common/StartupRegistrations.h"

KLV_IMPLEMENT_SERIAL(CKLVControlOleItems, CKLVControlButton)

namespace {

// This parameter marks the one popup control this placeholder inserts, so the next layout can find
// it and remove it.
const char kVerbsParameter[] = "OLEMENUPOPUP";

}  // namespace

// Each link in the chain yields null when the one before it is missing. The chain runs from the
// owner link, to its site as a frame, to that frame's active frame, to the active view, to the
// view's document. The document counts only when it is a COleDocument.
COleClientItem* CKLVControlOleItems::GetSelectedItem() const {
    CKLVCommandBarsLink* pCommandBars = GetOwnerLink();
    auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pCommandBars ? pCommandBars->GetSite() : nullptr);
    CFrameWnd* pActive = pFrame ? pFrame->GetActiveFrame() : nullptr;
    CView* pView = pActive ? pActive->GetActiveView() : nullptr;
    auto* pDocument = DYNAMIC_DOWNCAST(COleDocument, pView ? pView->GetDocument() : nullptr);
    return pDocument ? pDocument->GetPrimarySelectedItem(pView) : nullptr;
}

void CKLVControlOleItems::PrepareDynamicLayout(int) {
    // With TRUE the walk stops at the first control that does not match, so only the verbs popup
    // lying directly after the placeholder is removed.
    klv_control_lists::RemoveFollowing(
        this, [](CKLVControl* pControl) { return pControl->GetParameter() == kVerbsParameter; }, TRUE);
    if (klv_control_lists::ShowInCustomizeMode(this)) return;
    SetHideFlag(hideGeneric, TRUE);
    COleClientItem* pItem = GetSelectedItem();
    // There is no submenu when nothing is selected or when the selected item is already in its
    // active state.
    if (!pItem || pItem->GetItemState() == COleClientItem::activeState) return;
    CMenu menu;
    menu.CreatePopupMenu();
    // Position 0 holds a seed entry with firstVerbId. AfxOleSetEditMenu then rewrites that entry
    // for the item's verbs, using ids up to lastVerbId.
    menu.AppendMenu(MF_STRING, firstVerbId, "");
    AfxOleSetEditMenu(pItem, &menu, 0, firstVerbId, lastVerbId);
    // The verbs are used only if the menu still has one entry and that entry has become a submenu.
    // When it stays a plain command, GetSubMenu gives null and nothing is inserted.
    HMENU hVerbs = menu.GetMenuItemCount() == 1 ? ::GetSubMenu(menu.GetSafeHmenu(), 0) : nullptr;
    CKLVCommandBarsLink* pCommandBars = GetOwnerLink();
    if (!hVerbs || !pCommandBars) return;
    CKLVPopupBar* pVerbs = CKLVPopupBar::CreatePopupBar(GetCommandBars(), pCommandBars);
    pVerbs->LoadMenu(CMenu::FromHandle(hVerbs));
    auto* pPopup = static_cast<CKLVControlPopup*>(
        GetControls()->Add(typePopup, 0, kVerbsParameter, GetIndex() + 1, TRUE));
    if (pPopup) {
        CString strCaption;
        // The popup takes the text that AfxOleSetEditMenu wrote at position 0.
        menu.GetMenuString(0, strCaption, MF_BYPOSITION);
        pPopup->SetCaption(strCaption);
        pPopup->SetCommandBar(pVerbs);
    }
    // The creation reference to the verbs bar is dropped whether or not the popup control was
    // added.
    pVerbs->InternalRelease();
}

BOOL CKLVControlOleItems::IsCustomizeDragOverAvail(CKLVCommandBar* pBar, CPoint, DWORD&) {
    return klv_control_lists::IsPopupBar(pBar);
}
