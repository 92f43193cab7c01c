// SPDX-License-Identifier: Apache-2.0
// The context menu of customize mode over a bar's control: the control leaves the bar, or a
// group starts at it.
#include "toolkit/commandbars/manager/CommandBars.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/ResourceManager.h"

namespace {

// A popup menu destroyed with its scope.
class CPopupMenuHandle {
public:
    // CreatePopupMenu can fail and leave m_hMenu null, so the destructor checks it and the caller
    // checks Get() before adding items.
    CPopupMenuHandle() : m_hMenu(::CreatePopupMenu()) {}
    ~CPopupMenuHandle() {
        if (m_hMenu) ::DestroyMenu(m_hMenu);
    }
    // Copying is deleted so that one menu handle is never destroyed twice.
    CPopupMenuHandle(const CPopupMenuHandle&) = delete;
    CPopupMenuHandle& operator=(const CPopupMenuHandle&) = delete;
    HMENU Get() const { return m_hMenu; }

private:
    HMENU m_hMenu;
};

// Loads the item's text from the resource string nStringId and appends it as a string item, with
// nFlags adding states such as MF_CHECKED or MF_GRAYED.
void AppendItem(HMENU hMenu, UINT nCommand, UINT nStringId, UINT nFlags) {
    CString strText;
    KLVResourceManager()->LoadString(&strText, nStringId);
    ::AppendMenuA(hMenu, MF_STRING | nFlags, nCommand, strText);
}

}  // namespace

void CKLVCommandBars::ShowCustomizeContextMenu(CKLVCommandBar* pBar, CKLVControl* pControl, POINT ptScreen) {
    // The menu is shown only for a control that pBar owns at the time of the call; a control of
    // another bar, or one with no control set, gets no menu.
    if (!pBar || !pControl || pControl->GetParent() != pBar || !pControl->GetControls()) return;
    CPopupMenuHandle menu;
    if (!menu.Get()) return;
    AppendItem(menu.Get(), customizeMenuDelete, idsCustomizeDelete, 0);
    // The first control begins no group.
    const UINT nGroupFlags = (pControl->GetBeginGroup() ? MF_CHECKED : 0) | (pControl->GetIndex() == 0 ? MF_GRAYED : 0);
    // The Begin Group item is checked when the control already starts a group, and grayed when the
    // control sits at index 0.
    AppendItem(menu.Get(), customizeMenuBeginGroup, idsCustomizeBeginGroup, nGroupFlags);

    // Both are held across the modal menu loop, since other code that runs while the menu is open
    // may release the bar or the control.
    CKLVHeldReference holdBar(pBar);
    CKLVHeldReference holdControl(pControl);
    const UINT nCommand = TrackCustomizeMenu(menu.Get(), ptScreen);
    if (pControl->GetParent() != pBar) return;   // the bar changed meanwhile
    if (nCommand == customizeMenuDelete) {
        // The drag control is cleared before the control leaves the bar's set.
        SetDragControl(nullptr);
        pBar->GetControls()->Remove(pControl);
    } else if (nCommand == customizeMenuBeginGroup && pControl->GetIndex() > 0) {
        // The toggle is guarded again by the index test, because the control may have moved to
        // index 0 while the menu was open.
        pControl->SetBeginGroup(!pControl->GetBeginGroup());
    } else {
        // A dismissed menu returns 0 and lands here, so nothing is marked dirty, laid out or
        // redrawn.
        return;
    }
    // Removing a control or toggling a group changes the bar's layout, so the options are marked
    // dirty and the bar is measured again before it is redrawn.
    m_pOptions->bDirty = TRUE;
    pBar->OnRecalcLayout();
    pBar->Redraw();
}

// TPM_RETURNCMD makes TrackPopupMenu return the chosen item's id, or 0 when dismissed, instead of
// posting WM_COMMAND; TPM_NONOTIFY sends the owner no notifications; the owner is null when there
// is no site window.
UINT CKLVCommandBars::TrackCustomizeMenu(HMENU hMenu, POINT ptScreen) {
    HWND hOwner = m_pSite ? m_pSite->GetSafeHwnd() : nullptr;
    return static_cast<UINT>(::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, ptScreen.x,
                                              ptScreen.y, 0, hOwner, nullptr));
}
