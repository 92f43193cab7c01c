// SPDX-License-Identifier: Apache-2.0
#include "app/NewProject.h"

#include "app/ErrorBox.h"
#include "app/FolderPicker.h"
#include "app/res/Resource.h"

#include <filesystem>
#include <system_error>

// The base dialog is given authDigest, but OnInitDialog sets the dialog's own choice back to none.
IMPLEMENT_DYNAMIC(CNewProject, CProjectSettingsDialog)

BEGIN_MESSAGE_MAP(CNewProject, CProjectSettingsDialog)
    ON_BN_CLICKED(IDC_IMPORT, OnImport)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowseLocation)
END_MESSAGE_MAP()

CNewProject::CNewProject(CWnd* pParent) : CProjectSettingsDialog(IDD_NEW_PROJECT, pParent, authDigest) {}

// m_pMainFrame is taken again on each exchange, whichever window is then the main one.
void CNewProject::DoDataExchange(CDataExchange* pDX) {
    CProjectSettingsDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WSDL_FILE, m_wndWsdlPath);
    DDX_Control(pDX, IDC_IMPORT, m_btnImport);
    DDX_Control(pDX, IDC_NAME, m_wndName);
    DDX_Control(pDX, IDC_LOCATION, m_wndLocation);
    DDX_Control(pDX, IDC_BROWSE, m_btnLocation);
    DDX_Control(pDX, IDOK, m_btnOK);
    m_pMainFrame = AfxGetMainWnd();
}

BOOL CNewProject::OnInitDialog() {
    CProjectSettingsDialog::OnInitDialog();
    // The mask and its prompt are both fifteen positions long; the prompt's underscores can stay
    // in the text, which OnOK trims from the right.
    m_wndName.SetEditMask("LAAAAAAAAAAAAAA", "_______________", nullptr);
    m_wndName.SetHintID(IDC_NAME_HINT);
    // A new project starts with no authentication chosen.
    m_nAuthType = authNone;
    m_btnNone.SetCheck(BST_CHECKED);
    // The lists sort their entries: the selection follows the index each entry got.
    m_nTargetPlatform = 0;
    // AddString returns the index the sorted list gave the entry, so Windows is selected wherever
    // it sorted.
    m_wndTargetPlatform.SetCurSel(m_wndTargetPlatform.AddString(g_lpszWindows));
    m_wndTargetPlatform.AddString(g_lpszUnix);
    m_nLibraryType = 0;
    m_wndLibraryType.SetCurSel(m_wndLibraryType.AddString(g_lpszDllLibrary));
    m_wndLibraryType.AddString(g_lpszStaticLibrary);
    return TRUE;
}

void CNewProject::OnImport() {
    // The picker accepts only an existing file; cancelling leaves the path field as it was.
    CFileDialog dlg(TRUE, "wsdl", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "WSDL File(*.wsdl)|*.wsdl||", this);
    if (dlg.DoModal() == IDOK && !dlg.GetPathName().IsEmpty()) m_wndWsdlPath.SetWindowText(dlg.GetPathName());
}

namespace {

// The last picked folder is kept under this section and entry of the application's profile.
const char* const kProfileSection = "Settings";
const char* const kLastFolderEntry = "LastProjectFolder";

}  // namespace

CString CNewProject::GetPickerStartFolder() const {
    CString strFolder;
    // Before the dialog has its window, the location field is skipped and the profile is read.
    if (m_wndLocation.GetSafeHwnd()) m_wndLocation.GetWindowText(strFolder);
    if (strFolder.IsEmpty()) strFolder = AfxGetApp()->GetProfileString(kProfileSection, kLastFolderEntry, "");
    return strFolder;
}

void CNewProject::UsePickedFolder(CString strPath) {
    // The location is kept with a trailing backslash, the same form OnOK gives a typed one.
    if (strPath.IsEmpty() || strPath[strPath.GetLength() - 1] != '\\') strPath += '\\';
    m_wndLocation.SetWindowText(strPath);
    AfxGetApp()->WriteProfileString(kProfileSection, kLastFolderEntry, strPath);
}

void CNewProject::OnBrowseLocation() {
    std::string strFailure;
    // An empty result with no failure text means the picker was cancelled: nothing changes and
    // nothing is shown.
    const std::string strPicked = PickFolder(m_hWnd, static_cast<LPCSTR>(GetPickerStartFolder()),
                                             L"please select a location", nullptr, strFailure);
    if (!strPicked.empty()) UsePickedFolder(strPicked.c_str());
    else if (!strFailure.empty()) ShowErrorBox(this, strFailure.c_str());
}

// The checks run in order: WSDL path, name, leading underscore, location. The first that fails
// shows its message and keeps the dialog open.
void CNewProject::OnOK() {
    m_wndWsdlPath.GetWindowText(m_strWsdlPath);
    if (m_strWsdlPath.IsEmpty()) {
        ShowErrorBox(this, "please import a wsdl file!");
        return;
    }
    m_wndName.GetWindowText(m_strName);
    if (m_strName.IsEmpty()) {
        ShowErrorBox(this, "please input a protocol name!");
        return;
    }
    // The leading underscore is tested before the trailing ones are trimmed: "_abc" is refused,
    // "abc___" becomes "abc".
    if (m_strName[0] == '_') {
        ShowErrorBox(this, "invalid protocol name, please reenter again!");
        return;
    }
    m_strName.TrimRight('_');
    m_wndLocation.GetWindowText(m_strLocation);
    m_strLocation.Trim();
    if (m_strLocation.IsEmpty()) {
        ShowErrorBox(this, "please select a location that the protocol project will be saved!");
        return;
    }
    // A folder typed that is not there yet is made, as the folder picker's New Folder would.
    if (m_strLocation[m_strLocation.GetLength() - 1] != '\\') m_strLocation += '\\';
    std::error_code error;
    // create_directories reports no error for a folder that already exists, so an existing
    // location passes.
    std::filesystem::create_directories(static_cast<LPCSTR>(m_strLocation), error);
    if (error) {
        ShowErrorBox(this, ("The folder " + std::string(static_cast<LPCSTR>(m_strLocation)) + " cannot be made: " + error.message()).c_str());
        return;
    }
    // The base's OnOK runs only after every check has passed and the folder exists.
    CProjectSettingsDialog::OnOK();
}
