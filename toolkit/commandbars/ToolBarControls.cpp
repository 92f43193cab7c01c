// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/ToolBarControls.h"

#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/popups/PopupBar.h"
#include "toolkit/commandbars/ToolBar.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"

// The tool bar's own controls: the caption close button and the "Toolbar Options" button are drawn
// by the paint manager as special controls. The options button rebuilds its popup from the command
// bars each time it opens. The add-or-remove and reset items act on the button or bar they were
// built for. An add-or-remove item holds a reference on its target button from construction to
// destruction.
IMPLEMENT_DYNCREATE(CKLVControlToolBarClose, CKLVControlButton)
IMPLEMENT_DYNCREATE(CKLVControlToolBarOptions, CKLVControlPopup)

namespace {

enum { kindToolBarExpand = 0, kindCaptionClose = 2 };

}  // namespace

void CKLVControlToolBarClose::Draw(CDC* pDC) {
    GetPaintManager()->DrawSpecialControl(pDC, kindCaptionClose, this, m_pParent, TRUE, nullptr);
}

// Hides the whole parent bar; a button with no parent does nothing.
void CKLVControlToolBarClose::OnExecute() {
    if (m_pParent) m_pParent->SetVisible(FALSE);
}

CKLVControlToolBarOptions::CKLVControlToolBarOptions() {
    m_dwFlags = optionsFlags;
    // The reference from creation is dropped once the popup is attached through SetCommandBar.
    auto* pBar = new CKLVPopupBar;
    SetCommandBar(pBar);
    pBar->InternalRelease();
}

BOOL CKLVControlToolBarOptions::OnSetPopup(BOOL bPopup) {
    auto* pToolBar = DYNAMIC_DOWNCAST(CKLVToolBar, m_pParent);
    CKLVCommandBarsLink* pCommandBars = pToolBar ? pToolBar->GetOwnerLink() : nullptr;
    // Rebuilt only while opening, only under a tool bar that has command bars, and not while the
    // popup is already tracking. Otherwise the old contents stay. The controls hidden for lack of
    // room come first, then the expand and customize lists.
    if (bPopup && pCommandBars && m_pCommandBar && !m_pCommandBar->GetTrackingMode()) {
        m_pCommandBar->GetControls()->RemoveAll();
        pCommandBars->AddHiddenControls(pToolBar, m_pCommandBar);
        pCommandBars->AddExpandCustomizeControls(pToolBar, m_pCommandBar);
    }
    return CKLVControlPopup::OnSetPopup(bPopup);
}

void CKLVControlToolBarOptions::Draw(CDC* pDC) {
    // m_bHiddenControls is handed over so the paint manager can show chevrons.
    GetPaintManager()->DrawSpecialControl(pDC, kindToolBarExpand, this, m_pParent, TRUE, &m_bHiddenControls);
}

CKLVControlToolBarAddRemoveItem::CKLVControlToolBarAddRemoveItem(CKLVControl* pTarget) : m_pTarget(pTarget) {
    m_pTarget->InternalAddRef();
    // Cleared so that clicking an item does not close the submenu.
    m_bCloseSubMenuOnClick = FALSE;
}

CKLVControlToolBarAddRemoveItem::~CKLVControlToolBarAddRemoveItem() { m_pTarget->InternalRelease(); }

void CKLVControlToolBarAddRemoveItem::OnExecute() {
    // Toggles the customize hide flag and keeps the check mark equal to "shown". A shown button
    // (flag clear) gives bHide TRUE, so it is hidden and unchecked.
    const BOOL bHide = !(m_pTarget->GetHideFlags() & hideCustomize);
    m_pTarget->SetHideFlag(hideCustomize, bHide);
    m_bChecked = !bHide;
    // The target's bar is laid out and redrawn before the list itself is redrawn.
    if (CKLVCommandBar* pBar = m_pTarget->GetParent()) {
        pBar->OnRecalcLayout();
        pBar->RedrawWithParents();
    }
    RedrawParent(FALSE);
}

void CKLVControlToolBarResetItem::OnExecute() {
    // The popups, this item's own list among them, are closed before ResetToolBar asks its
    // question.
    if (CKLVCommandBarsLink* pLink = m_pToolBar->GetCommandBarsLink()) pLink->ClosePopups();
    m_pToolBar->ResetToolBar(TRUE);
}
