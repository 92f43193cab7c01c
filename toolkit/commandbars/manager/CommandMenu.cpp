// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/manager/CommandMenu.h"

#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/popups/PopupBar.h"
#include "toolkit/common/ImageManager.h"

// Collects menu items in order, then on Track builds them into button controls on a new popup bar
// of the command bars and tracks it with TPM_RETURNCMD, so the chosen id comes back rather than
// being sent. AddCommand items take their caption from the resource prompt of their id. AddItem
// items carry their own caption and icon, and the icon reaches the popup only when the menu was
// built with own images.
void CKLVCommandMenu::AddCommand(UINT nID, BOOL bBeginGroup) {
    CItem item;
    item.nID = nID;
    item.bPromptFromResource = TRUE;
    item.bBeginGroup = bBeginGroup;
    m_items.push_back(item);
}

void CKLVCommandMenu::AddItem(UINT nID, const CString& strCaption, HICON hIcon) {
    CItem item;
    item.nID = nID;
    item.strCaption = strCaption;
    item.hIcon = hIcon;
    m_items.push_back(item);
}

UINT CKLVCommandMenu::Track(CKLVCommandBars* pCommandBars, CPoint ptScreen, CWnd* pSite) const {
    CKLVPopupBar* pPopup = CKLVPopupBar::CreatePopupBar(pCommandBars);
    CKLVImageManager* pImages = nullptr;
    if (m_bOwnImages) {
        // The popup gets an image manager of its own, so item icons never come from the bars'
        // images of the same ids; it is set on the popup before any icon is added.
        pImages = new CKLVImageManager;
        pPopup->SetImageManager(pImages);
    }
    CKLVControls* pControls = pPopup->GetControls();
    for (const CItem& item : m_items) {
        CKLVControl* pControl = pControls->Add(CKLVControl::typeButton, static_cast<int>(item.nID));
        // An item's icon is set only with own images and a non-null icon; the icon is keyed by the
        // item's id.
        if (pImages && item.hIcon) pImages->SetIcon(CKLVImageManagerIconHandle(item.hIcon, FALSE), item.nID);
        if (item.bPromptFromResource)
            pControl->SetPromptFromResource(item.nID);
        else
            pControl->SetCaption(item.strCaption);
        if (item.bBeginGroup) pControl->SetBeginGroup(TRUE);
    }
    const UINT nCommand = CKLVCommandBars::TrackPopupMenu(pPopup, TPM_RETURNCMD, ptScreen.x, ptScreen.y, pSite);
    // The chosen id is kept in nCommand before the popup is released, and that copy is what the
    // caller gets.
    pPopup->InternalRelease();
    return nCommand;
}
