// SPDX-License-Identifier: Apache-2.0
// CWinApp: the application profile in the registry and the recent-file list kept there.
#include "classlib/WinApp.h"

#include "classlib/CommandIds.h"

#include <memory>

namespace {

// Closes a registry key it holds.
struct RegKey {
    // Null when no key was made; the destructor then skips RegCloseKey.
    HKEY hKey = nullptr;
    explicit RegKey(HKEY h) : hKey(h) {}
    ~RegKey() {
        if (hKey) ::RegCloseKey(hKey);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
};

// Opens lpszName under hParent with read and write access, creating it if it is missing. A null
// parent gives null, so a failure at one level makes every deeper level null too. The caller
// closes the returned key.
HKEY CreateSubKey(HKEY hParent, LPCTSTR lpszName) {
    HKEY hKey = nullptr;
    DWORD dwDisposition = 0;
    if (!hParent || ::RegCreateKeyExA(hParent, lpszName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                      nullptr, &hKey, &dwDisposition) != ERROR_SUCCESS)
        return nullptr;
    return hKey;
}

// The value's bytes; FALSE when it is missing or of another type.
BOOL QueryValue(HKEY hKey, LPCTSTR lpszEntry, DWORD dwType, std::unique_ptr<BYTE[]>& data, DWORD& nBytes) {
    DWORD dwActual = 0;
    nBytes = 0;
    // The first query passes no buffer and only learns the type and the size in bytes.
    if (!hKey || ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwActual, nullptr, &nBytes) != ERROR_SUCCESS ||
        dwActual != dwType)
        return FALSE;
    data = std::make_unique<BYTE[]>(nBytes + 1);   // room for a terminator the value may lack
    if (::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwActual, data.get(), &nBytes) != ERROR_SUCCESS) return FALSE;
    // nBytes now holds the count actually read, so the terminator goes right after the data.
    data[nBytes] = 0;
    return TRUE;
}

}  // namespace

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    // The name is copied into m_strRegistryKey so that m_pszRegistryKey stays valid. Keys then go
    // under HKEY_CURRENT_USER\Software\<lpszRegistryKey>\<application name>.
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    m_pszProfileName = m_pszAppName;
}

HKEY CWinApp::GetAppRegistryKey() {
    // Null until SetRegistryKey has set both names. The Software and company keys are closed on
    // return, and only the application's key reaches the caller.
    if (!m_pszRegistryKey || !m_pszProfileName) return nullptr;
    RegKey software(CreateSubKey(HKEY_CURRENT_USER, "Software"));
    RegKey company(CreateSubKey(software.hKey, m_pszRegistryKey));
    return CreateSubKey(company.hKey, m_pszProfileName);
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
    RegKey app(GetAppRegistryKey());
    // The application key is closed here, and the section key is created under it if missing.
    return CreateSubKey(app.hKey, lpszSection);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    RegKey section(GetSectionKey(lpszSection));
    std::unique_ptr<BYTE[]> data;
    DWORD nBytes = 0;
    // The default is returned when the value is missing, is not REG_DWORD, or does not hold
    // exactly 4 bytes.
    if (!QueryValue(section.hKey, lpszEntry, REG_DWORD, data, nBytes) || nBytes != sizeof(DWORD))
        return static_cast<UINT>(nDefault);
    DWORD dwValue = 0;
    memcpy(&dwValue, data.get(), sizeof dwValue);
    return dwValue;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    RegKey section(GetSectionKey(lpszSection));
    // The int's bits are stored as they are: -1 is written as 0xFFFFFFFF, and GetProfileInt
    // returns it as that UINT.
    DWORD dwValue = static_cast<DWORD>(nValue);
    return section.hKey && ::RegSetValueExA(section.hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                                            sizeof dwValue) == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    RegKey section(GetSectionKey(lpszSection));
    std::unique_ptr<BYTE[]> data;
    DWORD nBytes = 0;
    // Only REG_SZ is read, so a value of any other string type gives the default. The terminator
    // added by QueryValue bounds the copy.
    if (!QueryValue(section.hKey, lpszEntry, REG_SZ, data, nBytes)) return CString(lpszDefault);
    return CString(reinterpret_cast<LPCSTR>(data.get()));
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    // A null entry deletes the whole section key rather than one value in it.
    if (!lpszEntry) {
        RegKey app(GetAppRegistryKey());
        return app.hKey && ::RegDeleteKeyA(app.hKey, lpszSection) == ERROR_SUCCESS;
    }
    RegKey section(GetSectionKey(lpszSection));
    if (!section.hKey) return FALSE;
    // A null value deletes just that entry.
    if (!lpszValue) return ::RegDeleteValueA(section.hKey, lpszEntry) == ERROR_SUCCESS;
    // The byte count includes the terminator, e.g. "abc" is written as 4 bytes.
    return ::RegSetValueExA(section.hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                            static_cast<DWORD>(lstrlenA(lpszValue) + 1)) == ERROR_SUCCESS;
}

// The out parameters are cleared first, so any failure leaves null and 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    *ppData = nullptr;
    *pBytes = 0;
    RegKey section(GetSectionKey(lpszSection));
    std::unique_ptr<BYTE[]> data;
    DWORD nBytes = 0;
    // The copy is allocated with new[] and handed to the caller to free. A zero-length value still
    // gets a 1-byte buffer, so success always comes with a non-null pointer.
    if (!QueryValue(section.hKey, lpszEntry, REG_BINARY, data, nBytes)) return FALSE;
    *ppData = new BYTE[nBytes ? nBytes : 1];
    memcpy(*ppData, data.get(), nBytes);
    *pBytes = nBytes;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    RegKey section(GetSectionKey(lpszSection));
    return section.hKey && ::RegSetValueExA(section.hKey, lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    // A count of 0 leaves m_pRecentFileList unset, so the other recent-file methods do nothing. A
    // count larger than the command-id range is cut down to it; with ids FIRST..FIRST+3, a request
    // for 10 keeps 4.
    if (nMaxMRU == 0) return;
    if (nMaxMRU > ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1) nMaxMRU = ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1;
    m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FIRST, "Recent File List", "File%d",
                                                          static_cast<int>(nMaxMRU));
    // The list is filled from the "Recent File List" section at once.
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList) m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (!m_pRecentFileList) return FALSE;
    // The command id minus ID_FILE_MRU_FIRST is the entry's index, e.g. ID_FILE_MRU_FIRST + 2
    // opens entry 2.
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FIRST);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[nIndex].IsEmpty()) return FALSE;
    // A file that cannot be opened any more leaves the list.
    if (!OpenDocumentFile((*m_pRecentFileList)[nIndex])) m_pRecentFileList->Remove(nIndex);
    // TRUE whenever the entry existed, even if opening it failed, because the command was dealt
    // with.
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (m_pRecentFileList) m_pRecentFileList->UpdateMenu(pCmdUI);
    else pCmdUI->Enable(FALSE);
}
