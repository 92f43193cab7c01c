// SPDX-License-Identifier: Apache-2.0
#include "app/NewFolderButton.h"

#include "app/ErrorBox.h"
#include "app/FolderPicker.h"
#include "app/WideText.h"

#include <filesystem>

// The button and the event sink are optional: without the customize interface, or when the button
// cannot be added, nothing is advised and m_nCookie stays 0.
CNewFolderButton::CNewFolderButton(IFileDialog* pDialog) : m_pDialog(pDialog) {
    IFileDialogCustomize* pCustomize = nullptr;
    if (FAILED(pDialog->QueryInterface(IID_IFileDialogCustomize, reinterpret_cast<void**>(&pCustomize)))) return;
    const bool bAdded = SUCCEEDED(pCustomize->AddPushButton(idButton, L"&New Folder"));
    pCustomize->Release();
    // The cookie is reset on failure because the destructor unadvises only a nonzero cookie.
    if (bAdded && FAILED(pDialog->Advise(static_cast<IFileDialogEvents*>(this), &m_nCookie))) m_nCookie = 0;
}

CNewFolderButton::~CNewFolderButton() {
    if (m_nCookie) m_pDialog->Unadvise(m_nCookie);
}

HRESULT CNewFolderButton::QueryInterface(REFIID riid, void** ppv) {
    // IUnknown is answered with the IFileDialogEvents base, so both share one identity pointer.
    if (riid == IID_IUnknown || riid == IID_IFileDialogEvents) *ppv = static_cast<IFileDialogEvents*>(this);
    else if (riid == IID_IFileDialogControlEvents) *ppv = static_cast<IFileDialogControlEvents*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

std::string CNewFolderButton::FolderToMake(const std::string& strParent, const std::string& strTyped) {
    const std::filesystem::path parent(strParent);
    // Only spaces are trimmed; a name of spaces alone counts as empty and takes the numbered
    // default.
    const size_t nFirst = strTyped.find_first_not_of(' '), nLast = strTyped.find_last_not_of(' ');
    const std::string strName = nFirst == std::string::npos ? std::string() : strTyped.substr(nFirst, nLast - nFirst + 1);
    if (!strName.empty()) {
        // One folder's name, within the shown folder: no path, no wildcard, no parent's "..".
        if (strName.find_first_of("\\/:*?\"<>|") != std::string::npos || strName.find_first_not_of('.') == std::string::npos)
            return std::string();
        return (parent / strName).string();
    }
    std::error_code error;
    // The first free candidate wins: with "New Folder" and "New Folder (2)" taken, "New Folder
    // (3)" is returned. exists reports false when it fails, so a candidate that cannot be checked
    // is returned as if free.
    for (int n = 1;; ++n) {
        const std::filesystem::path candidate = parent / (n == 1 ? std::string("New Folder") : "New Folder (" + std::to_string(n) + ")");
        if (!std::filesystem::exists(candidate, error)) return candidate.string();
    }
}

HRESULT CNewFolderButton::OnButtonClicked(IFileDialogCustomize*, DWORD nID) {
    // Clicks on any other control id are ignored.
    if (nID == idButton) MakeAndName();
    return S_OK;
}

void CNewFolderButton::MakeAndName() {
    IShellItem* pFolder = nullptr;
    // Without a shown folder the click does nothing, with no message.
    if (FAILED(m_pDialog->GetFolder(&pFolder))) return;
    const std::string strParent = FileSystemPathOf(pFolder);
    pFolder->Release();
    wchar_t* pszTyped = nullptr;
    std::string strTyped;
    if (SUCCEEDED(m_pDialog->GetFileName(&pszTyped)) && pszTyped) {
        // The typed name is converted in the ANSI code page.
        strTyped = NarrowText(pszTyped, CP_ACP);
        ::CoTaskMemFree(pszTyped);
    }
    HWND hDialog = nullptr;
    IOleWindow* pWindow = nullptr;
    if (SUCCEEDED(m_pDialog->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&pWindow)))) {
        // hDialog stays null when the dialog has no window interface; the error box then gets no
        // owner handle.
        pWindow->GetWindow(&hDialog);
        pWindow->Release();
    }
    // A shown folder with no file-system path leaves strFolder empty, reported below as a bad
    // name.
    const std::string strFolder = strParent.empty() ? std::string() : FolderToMake(strParent, strTyped);
    std::error_code error;
    // create_directory returns false with no error when the folder already exists, so typing an
    // existing folder's name just puts that name in the field.
    if (strFolder.empty() || (!std::filesystem::create_directory(strFolder, error) && error)) {
        const std::string strWhy = strFolder.empty() ? "\"" + strTyped + "\" is not a folder's name" : error.message();
        ShowErrorBox(CWnd::FromHandle(hDialog), ("The new folder cannot be made: " + strWhy).c_str());
        return;
    }
    // Named in the name field, the folder is what OK picks; the view shows it once it reads the
    // shown folder again.
    m_pDialog->SetFileName(std::filesystem::path(strFolder).filename().wstring().c_str());
}
