// SPDX-License-Identifier: Apache-2.0
// The Window menu's list of MDI children, rebuilt at every layout.
#include "classlib/MDIFrameWnd.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controls/ControlLists.h"
#include "toolkit/common/ResourceManager.h"
#include "toolkit/common/StartupRegistrations.h"

KLV_IMPLEMENT_SERIAL(CKLVControlWindowList, CKLVControlButton)

UINT CKLVControlWindowList::m_nFirstMDIChild = 0xFF00;

namespace {

HWND FindMDIClient(const CKLVControl* pControl) {
    CKLVCommandBar* pBar = pControl->GetParent();
    // This yields null when the control has no parent bar or when the bar's site is not an MDI
    // frame.
    auto* pFrame = pBar ? DYNAMIC_DOWNCAST(CMDIFrameWnd, pBar->GetSite()) : nullptr;
    return pFrame ? pFrame->m_hWndMDIClient : nullptr;
}

// The whole text, however long.
CString WindowText(HWND hWnd) {
    CString strText;
    CWnd::FromHandle(hWnd)->GetWindowText(strText);
    return strText;
}

}  // namespace

void CKLVControlWindowList::PrepareDynamicLayout(int) {
    // Only this list's items: with children numbered from 1 an id test alone would take real
    // controls that follow the list.
    klv_control_lists::RemoveFollowing(
        this, [](CKLVControl* pControl) { return pControl->IsTemporary() && static_cast<UINT>(pControl->GetId()) >= m_nFirstMDIChild; },
        TRUE);
    const HWND hwndClient = FindMDIClient(this);
    // Every hide flag is cleared here, not only the generic one. The placeholder therefore shows
    // itself when there is no MDI client and in customise mode.
    if (!hwndClient || IsCustomizeMode()) {
        SetHideFlags(0);
        return;
    }
    SetHideFlag(hideGeneric, TRUE);
    InsertWindowItems(hwndClient);
}

void CKLVControlWindowList::InsertWindowItems(HWND hwndClient) {
    // The MDI client reports its active child; null means there is none.
    const HWND hwndActive = reinterpret_cast<HWND>(::SendMessageA(hwndClient, WM_MDIGETACTIVE, 0, 0));
    const UINT nActiveId = hwndActive ? static_cast<UINT>(::GetDlgCtrlID(hwndActive)) : 0;
    // The start of numbering is updated only when the active child's id falls in one of these two
    // ranges. Otherwise the value from earlier calls is kept, since it is shared by the whole
    // process.
    if (nActiveId >= 0x8000 && nActiveId < 0x802F)
        m_nFirstMDIChild = 0x8000;
    else if (nActiveId >= 1 && nActiveId < 0x2F)
        m_nFirstMDIChild = 1;
    CString strPrompt;
    KLVResourceManager()->LoadString(&strPrompt, idWindowListPrompt);
    int nShown = 0;
    // k walks consecutive child ids from the start of numbering. The walk ends at the first
    // missing id or after maxItems shown items. A hidden child is skipped but still uses up its
    // id.
    for (UINT k = 0; nShown < maxItems; ++k) {
        const HWND hwndChild = ::GetDlgItem(hwndClient, static_cast<int>(m_nFirstMDIChild + k));
        if (!hwndChild) break;
        // The child's own style: a frame not shown yet still lists its windows.
        if (!(::GetWindowLongA(hwndChild, GWL_STYLE) & WS_VISIBLE)) continue;
        // Each item carries the child's own id. Captions are numbered by shown count, so the third
        // visible child reads "&3 " followed by its title.
        CKLVControl* pItem = klv_control_lists::InsertItem(this, nShown, static_cast<int>(m_nFirstMDIChild + k),
                                                           CKLVControlRecentFileList::FormatItemCaption(WindowText(hwndChild), nShown + 1));
        if (!pItem) break;
        // Unlike the recent files, the first window item always begins a group.
        if (nShown == 0) {
            pItem->SetBeginGroup(TRUE);
            pItem->SetFlags(pItem->GetFlags() | (GetFlags() & flagWrapRow));
        }
        pItem->m_bChecked = hwndChild == hwndActive;
        // Every item shares one help id and, when that string loads, one prompt.
        pItem->m_nHelpId = idWindowListPrompt;
        if (!strPrompt.IsEmpty()) pItem->SetPrompt(strPrompt);
        ++nShown;
    }
}

BOOL CKLVControlWindowList::IsCustomizeDragOverAvail(CKLVCommandBar* pBar, CPoint, DWORD&) {
    return klv_control_lists::IsPopupBar(pBar);
}
