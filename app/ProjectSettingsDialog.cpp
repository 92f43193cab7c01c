// SPDX-License-Identifier: Apache-2.0
#include "app/ProjectSettingsDialog.h"

#include "app/res/Resource.h"

// These texts are both what the lists show and what SelectedCode compares against, so the first
// text of each pair is the one that maps to code 0.
const char* const g_lpszWindows = "Windows";
const char* const g_lpszUnix = "Unix(Linux)";
const char* const g_lpszDllLibrary = "dll library";
const char* const g_lpszStaticLibrary = "static library";

namespace {

// The code of the list's selected text: 0 for lpszZeroText, else 1.
int SelectedCode(CComboBox& combo, LPCSTR lpszZeroText) {
    // With no selection strText stays empty and differs from lpszZeroText, so the code is then 1,
    // not 0.
    CString strText;
    const int nSel = combo.GetCurSel();
    if (nSel >= 0) combo.GetLBText(nSel, strText);
    return strText == lpszZeroText ? 0 : 1;
}

}  // namespace

IMPLEMENT_DYNAMIC(CProjectSettingsDialog, CDialog)

BEGIN_MESSAGE_MAP(CProjectSettingsDialog, CDialog)
    ON_BN_CLICKED(IDC_AUTH_NONE, OnAuthNone)
    ON_BN_CLICKED(IDC_AUTH_BASIC, OnAuthBasic)
    ON_BN_CLICKED(IDC_AUTH_DIGEST, OnAuthDigest)
    ON_CBN_SELCHANGE(IDC_TARGET_PLATFORM, OnTargetPlatformChange)
    ON_CBN_SELCHANGE(IDC_LIBRARY_TYPE, OnLibraryTypeChange)
END_MESSAGE_MAP()

CProjectSettingsDialog::CProjectSettingsDialog(UINT nIDTemplate, CWnd* pParent, int nDigestCode)
    : CDialog(nIDTemplate, pParent), m_nDigestCode(nDigestCode) {}

// Each derived dialog calls this first and then binds its own controls.
void CProjectSettingsDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AUTH_NONE, m_btnNone);
    DDX_Control(pDX, IDC_AUTH_BASIC, m_btnBasic);
    DDX_Control(pDX, IDC_AUTH_DIGEST, m_btnDigest);
    DDX_Control(pDX, IDC_TARGET_PLATFORM, m_wndTargetPlatform);
    DDX_Control(pDX, IDC_LIBRARY_TYPE, m_wndLibraryType);
}

// None and Basic always store 0 and 1; only Digest's code comes from the derived dialog, through
// m_nDigestCode.
void CProjectSettingsDialog::OnAuthNone() {
    m_nAuthType = 0;
}

void CProjectSettingsDialog::OnAuthBasic() {
    m_nAuthType = 1;
}

void CProjectSettingsDialog::OnAuthDigest() {
    m_nAuthType = m_nDigestCode;
}

// The code is taken from the selected text, not the index, because Project Properties puts the
// current choice first and its index then differs from its code.
void CProjectSettingsDialog::OnTargetPlatformChange() {
    m_nTargetPlatform = SelectedCode(m_wndTargetPlatform, g_lpszWindows);
}

void CProjectSettingsDialog::OnLibraryTypeChange() {
    m_nLibraryType = SelectedCode(m_wndLibraryType, g_lpszDllLibrary);
}
