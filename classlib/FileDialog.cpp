// SPDX-License-Identifier: Apache-2.0
#include "classlib/FileDialog.h"

#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CFileDialog, CCmdTarget)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt), m_szFileName(), m_szFileTitle() {
    // The copy is truncated to fit the buffer and always ends in a terminating null.
    if (lpszFileName) lstrcpynA(m_szFileName, lpszFileName, sizeof m_szFileName);
    if (lpszFilter) {
        // Each '|' becomes a null character, and two more nulls are added. For example,
        // "Text|*.txt||" becomes "Text\0*.txt\0\0\0\0", which ends in the double null the dialog
        // needs.
        for (const char* p = lpszFilter; *p; ++p) m_filter.push_back(*p == '|' ? '\0' : *p);
        m_filter.push_back('\0');
        m_filter.push_back('\0');
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = AfxGetSafeHwnd(pParentWnd);
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.data();
    m_ofn.lpstrFile = m_szFileName;
    // The sizes are in characters, which is the same as bytes for this ANSI structure.
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strDefExt);
    // OFN_EXPLORER and OFN_ENABLESIZING are always added to the caller's flags.
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal() {
    // An owner that was not set at construction falls back to the application's main window,
    // chosen when the dialog is shown.
    if (!m_ofn.hwndOwner) {
        CWnd* pMain = AfxGetMainWnd();
        m_ofn.hwndOwner = AfxGetSafeHwnd(pMain);
    }
    const BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    // A cancelled dialog and a dialog error both give IDCANCEL.
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const {
    CString strPath = m_szFileName;
    const int nSlash = strPath.ReverseFind('\\');
    // Only a backslash separates folders here, so a path with no backslash is returned whole.
    return nSlash < 0 ? strPath : strPath.Mid(nSlash + 1);
}

CString CFileDialog::GetFileExt() const {
    CString strName = GetFileName();
    const int nDot = strName.ReverseFind('.');
    // For example, "a.txt" gives "txt", while "README" gives an empty string.
    return nDot < 0 ? CString() : strName.Mid(nDot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString strName = GetFileName();
    const int nDot = strName.ReverseFind('.');
    // For example, "a.b.txt" gives "a.b", because only the last dot counts.
    return nDot < 0 ? strName : strName.Left(nDot);
}
