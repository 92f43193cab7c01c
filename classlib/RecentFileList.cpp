// SPDX-License-Identifier: Apache-2.0
#include "classlib/RecentFileList.h"

#include "classlib/CmdUI.h"
#include "classlib/Menu.h"
#include "classlib/WinApp.h"

#include <cstdio>

namespace {

CString FullPath(LPCTSTR lpszPathName) {
    char szFull[MAX_PATH];
    // On success GetFullPathNameA returns the length without the terminator; when the buffer is
    // too small it returns the size needed, which is at least sizeof szFull, and on error it
    // returns 0. In either failure case the path is kept as given.
    DWORD nLength = ::GetFullPathNameA(lpszPathName, sizeof szFull, szFull, nullptr);
    return nLength > 0 && nLength < sizeof szFull ? CString(szFull) : CString(lpszPathName);
}

CString EntryName(const CString& strFormat, int nIndex) {
    char szEntry[64];
    // Entries are numbered from 1: index 0 with the format "File%d" gives "File1".
    std::snprintf(szEntry, sizeof szEntry, strFormat, nIndex + 1);
    return szEntry;
}

}  // namespace

// The number of slots is fixed here; a size of zero or less gives no slots, after which Add does
// nothing and GetSize is 0.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nMaxDisplayLength(nMaxDispLen),
      m_arrNames(static_cast<size_t>(nSize > 0 ? nSize : 0)) {}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
    if (m_arrNames.empty() || !lpszPathName || !*lpszPathName) return;
    const CString strPath = FullPath(lpszPathName);
    // Starting from the last slot means a path not yet listed shifts every entry down, and the
    // last one is overwritten.
    size_t nFound = m_arrNames.size() - 1;   // not listed: the oldest falls out
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        if (m_arrNames[i].CompareNoCase(strPath) == 0) {
            nFound = i;
            break;
        }
    }
    // Entries from 0 to nFound-1 move down by one: with [A,B,C,D], adding C gives [C,A,B,D], and
    // adding E gives [E,A,B,C].
    for (size_t i = nFound; i > 0; --i) m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = strPath;
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize()) return;
    for (size_t i = static_cast<size_t>(nIndex); i + 1 < m_arrNames.size(); ++i) m_arrNames[i] = m_arrNames[i + 1];
    // The last slot's value has moved up, so the slot is emptied.
    m_arrNames.back().Empty();
}

void CRecentFileList::ReadList() {
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return;
    // Every slot is overwritten with what the profile gives for its numbered entry.
    for (int i = 0; i < GetSize(); ++i)
        m_arrNames[static_cast<size_t>(i)] = pApp->GetProfileString(m_strSectionName, EntryName(m_strEntryFormat, i));
}

void CRecentFileList::WriteList() {
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return;
    pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);   // entries of a longer list go
    for (int i = 0; i < GetSize(); ++i) {
        const CString& strName = m_arrNames[static_cast<size_t>(i)];
        // An empty slot gets no entry in the profile.
        if (!strName.IsEmpty()) pApp->WriteProfileString(m_strSectionName, EntryName(m_strEntryFormat, i), strName);
    }
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR, int, BOOL) const {
    if (nIndex < 0 || nIndex >= GetSize() || m_arrNames[static_cast<size_t>(nIndex)].IsEmpty()) return FALSE;
    strName = m_arrNames[static_cast<size_t>(nIndex)];
    // The end of the path is kept behind "...": with a maximum of 10, a 20-character path shows as
    // "..." plus its last 7 characters. A maximum of 3 or less turns shortening off.
    if (m_nMaxDisplayLength > 3 && strName.GetLength() > m_nMaxDisplayLength)
        strName = "..." + strName.Right(m_nMaxDisplayLength - 3);
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    // With no file yet the entry is greyed, in a menu of the system's or in a command bar.
    if (GetSize() == 0 || m_arrNames[0].IsEmpty()) {
        // Add fills slots from the front and Remove closes gaps, so an empty first slot means no
        // files are listed.
        pCmdUI->Enable(FALSE);
        return;
    }
    CMenu* pMenu = pCmdUI->m_pMenu;
    // Without a menu nothing more is done; with one, every id from m_nStart to m_nStart +
    // GetSize() - 1 is deleted whether it is present or not, so a start of 100 with 4 slots
    // removes 100 to 103.
    if (!pMenu) return;
    // Our items from the first id on go; then one per file in their place.
    for (UINT nID = m_nStart; nID < m_nStart + static_cast<UINT>(GetSize()); ++nID) pMenu->DeleteMenu(nID, MF_BYCOMMAND);
    int nShown = 0;
    for (int i = 0; i < GetSize(); ++i) {
        CString strName;
        // Listing stops at the first empty slot.
        if (!GetDisplayName(strName, i, nullptr, 0)) break;
        strName.Replace("&", "&&");   // an ampersand in a path is not a mnemonic
        CString strText;
        // The mnemonic is (i + 1) % 10, so entries 1 to 9 get digits 1 to 9 and the tenth gets 0.
        strText.Format("&%d %s", (i + 1) % 10, static_cast<LPCTSTR>(strName));
        // Items go in by position from where the caller's walk stands, each taking the command id
        // of its slot.
        pMenu->InsertMenu(pCmdUI->m_nIndex + static_cast<UINT>(i), MF_STRING | MF_BYPOSITION, m_nStart + static_cast<UINT>(i),
                          strText);
        // nShown is at least 1 here because the first slot is filled; m_nIndex then moves to the
        // last inserted item, so with m_nIndex 4 and three files it becomes 6.
        ++nShown;
    }
    // The caller's walk goes on after our items.
    pCmdUI->m_nIndex += static_cast<UINT>(nShown - 1);
    // The item count has changed, so the caller's limit is read again.
    pCmdUI->m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    pCmdUI->m_bEnableChanged = TRUE;
}
