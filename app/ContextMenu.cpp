// SPDX-License-Identifier: Apache-2.0
#include "app/ContextMenu.h"

#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/frame/MDIFrameWnd.h"

void ShowFrameContextMenu(UINT nMenuID, int nPopup, CPoint ptScreen) {
    // Returns without showing anything when the main window is not this frame type or has no
    // command bars yet.
    auto* pFrame = dynamic_cast<CKLVMDIFrameWnd*>(AfxGetMainWnd());
    if (!pFrame || !pFrame->GetCommandBars()) return;
    CMenu menu;
    if (!menu.LoadMenu(nMenuID)) return;
    // A popup index with no submenu at that position shows nothing, and the loaded menu is still
    // destroyed below.
    if (CMenu* pPopup = menu.GetSubMenu(nPopup))
        pFrame->GetCommandBars()->TrackPopupMenuEx(pPopup, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y);
    menu.DestroyMenu();
}
