// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/manager/ContextMenus.h"

#include "toolkit/commandbars/popups/PopupBar.h"

// Adds the bar like the base list, and flags it as a context menu only when it is a popup bar.
void CKLVContextMenus::Add(CKLVCommandBar* pBar) {
    CKLVCommandBarList::Add(pBar);
    if (auto* pPopupBar = DYNAMIC_DOWNCAST(CKLVPopupBar, pBar)) pPopupBar->m_bContextMenu = TRUE;
}
