// SPDX-License-Identifier: Apache-2.0
// The File menu's recent files, rebuilt at every layout.
#include "classlib/RecentFileList.h"
#include "classlib/WinApp.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controls/ControlLists.h"
#include "toolkit/common/StartupRegistrations.h"

KLV_IMPLEMENT_SERIAL(CKLVControlRecentFileList, CKLVControlButton)

namespace {

// The current directory ending in a backslash, as display names are made relative to it.
CString CurrentDirectory() {
    CString strDir;
    // A buffer size of 0 makes the call return the length needed, counting the terminator.
    const DWORD nLength = ::GetCurrentDirectoryA(0, nullptr);
    if (nLength == 0) return strDir;
    LPSTR pBuffer = strDir.GetBuffer(static_cast<int>(nLength));
    const DWORD nCopied = ::GetCurrentDirectoryA(nLength, pBuffer);
    // A successful copy returns fewer characters than the buffer holds, for example 9 into 10. Any
    // other result leaves the string empty, whether the call failed with 0 or the directory grew
    // between the two calls.
    strDir.ReleaseBuffer(nCopied < nLength ? static_cast<int>(nCopied) : 0);
    // A root such as "C:\" already ends in a backslash and gets no second one.
    if (!strDir.IsEmpty() && strDir[strDir.GetLength() - 1] != '\\') strDir += '\\';
    return strDir;
}

}  // namespace

CRecentFileList* CKLVControlRecentFileList::GetRecentFileList() {
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pRecentFileList.get() : nullptr;
}

void CKLVControlRecentFileList::PrepareDynamicLayout(int) {
    CRecentFileList* pList = GetRecentFileList();
    const int nFirst = GetFirstMRUId();
    // nLast is one past the last id in use, and the removal test includes it. Example: with a
    // first id of 57616 and 4 files, items take 57616 to 57619, and the test matches 57616 to
    // 57620.
    const int nLast = nFirst + (pList ? pList->GetSize() : 0);
    klv_control_lists::RemoveFollowing(
        this,
        [nFirst, nLast](CKLVControl* pControl) {
            return pControl->IsTemporary() && pControl->GetId() >= nFirst && pControl->GetId() <= nLast;
        },
        FALSE);
    if (klv_control_lists::ShowInCustomizeMode(this)) return;
    // With no list, an empty list, or an empty first entry, the placeholder stays visible but
    // disabled instead of listing files.
    if (!pList || pList->GetSize() == 0 || (*pList)[0].IsEmpty()) {
        SetHideFlag(hideGeneric, FALSE);
        SetEnabled(FALSE);
        return;
    }
    SetHideFlag(hideGeneric, TRUE);
    InsertFileItems(pList);
}

void CKLVControlRecentFileList::InsertFileItems(CRecentFileList* pList) {
    const CString strDir = CurrentDirectory();
    // The first file gets a separator unless the placeholder is the first control of its bar.
    const BOOL bFirstOfBar = GetIndex() == 0;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CString strName;
        // Names are made relative to the current directory. The first entry whose name cannot be
        // produced ends the list.
        if (!pList->GetDisplayName(strName, i, strDir, strDir.GetLength())) break;
        // Captions are numbered from 1, so the first file reads "&1 " followed by its name.
        CKLVControl* pItem = klv_control_lists::InsertItem(this, i, GetFirstMRUId() + i, FormatItemCaption(strName, i + 1));
        if (!pItem) break;
        if (i == 0) {
            pItem->SetBeginGroup(!bFirstOfBar);
            // The first item copies only the wrap-row bit of the placeholder's flags, keeping the
            // row break where the placeholder had it.
            pItem->SetFlags(pItem->GetFlags() | (GetFlags() & flagWrapRow));
        }
    }
}

BOOL CKLVControlRecentFileList::IsCustomizeDragOverAvail(CKLVCommandBar* pBar, CPoint, DWORD&) {
    return klv_control_lists::IsPopupBar(pBar);
}
