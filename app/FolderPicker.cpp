// SPDX-License-Identifier: Apache-2.0
#include "app/FolderPicker.h"

#include "app/NewFolderButton.h"
#include "app/SystemErrorText.h"
#include "app/WideText.h"

#include <shlobj.h>

namespace {

// Holds one COM pointer and releases it when the scope ends, so each early return in PickFolder
// frees whatever the dialog and shell items hold.
template <class T>
struct Released {
    T* p = nullptr;
    ~Released() {
        if (p) p->Release();
    }
};

// A folder's path without its closing backslash, a drive's root kept whole.
std::string WithoutClosingBackslash(std::string strPath) {
    while (strPath.size() > 3 && (strPath.back() == '\\' || strPath.back() == '/')) strPath.pop_back();
    // The loop stops at three characters, so a drive root such as "C:\" keeps its backslash, while
    // "C:\Data\\" becomes "C:\Data".
    return strPath;
}

}  // namespace

// GetDisplayName hands back a wide string from the COM task allocator, so it is freed once the
// narrow copy is made; a null item or a failed call gives an empty string.
std::string FileSystemPathOf(IShellItem* pItem) {
    wchar_t* pszPath = nullptr;
    if (!pItem || FAILED(pItem->GetDisplayName(SIGDN_FILESYSPATH, &pszPath)) || !pszPath) return std::string();
    const std::string strPath = NarrowText(pszPath, CP_ACP);
    ::CoTaskMemFree(pszPath);
    return strPath;
}

std::string PickFolder(HWND hWndOwner, const std::string& strStart, const wchar_t* lpszTitle,
                       IFileDialogEvents* pEvents, std::string& strFailure) {
    Released<IFileOpenDialog> dialog;
    HRESULT hr = ::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                    reinterpret_cast<void**>(&dialog.p));
    // Without a dialog there is nothing to release, and the cause is written into strFailure for
    // the caller.
    if (FAILED(hr)) {
        strFailure = "the folder picker cannot open: " + SystemErrorText(static_cast<DWORD>(hr));
        return std::string();
    }
    // The dialog's own options are read first so its defaults stay, with folder picking,
    // file-system items only and existing paths added.
    FILEOPENDIALOGOPTIONS options = 0;
    dialog.p->GetOptions(&options);
    dialog.p->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    if (lpszTitle) dialog.p->SetTitle(lpszTitle);
    if (!strStart.empty()) {
        Released<IShellItem> start;
        // A start folder gone since it was picked leaves the picker where the system opens it.
        if (SUCCEEDED(::SHCreateItemFromParsingName(WideText(WithoutClosingBackslash(strStart), CP_ACP).c_str(),
                                                    nullptr, IID_IShellItem, reinterpret_cast<void**>(&start.p))))
            dialog.p->SetFolder(start.p);
    }
    // The button object is made from the dialog before Show and lives until the function returns,
    // across the whole time the dialog is open.
    CNewFolderButton newFolder(dialog.p);
    DWORD nCookie = 0;
    // Unadvise is called only when Advise succeeded, because only then does nCookie hold a valid
    // cookie.
    const bool bAdvised = pEvents && SUCCEEDED(dialog.p->Advise(pEvents, &nCookie));
    hr = dialog.p->Show(hWndOwner);
    if (bAdvised) dialog.p->Unadvise(nCookie);
    // A cancel returns empty and leaves strFailure as it was; only other failures write a cause.
    if (FAILED(hr)) {
        if (hr != HRESULT_FROM_WIN32(ERROR_CANCELLED))
            strFailure = "the folder picker failed: " + SystemErrorText(static_cast<DWORD>(hr));
        return std::string();
    }
    Released<IShellItem> picked;
    if (FAILED(hr = dialog.p->GetResult(&picked.p))) {
        strFailure = "the folder picker gave no folder: " + SystemErrorText(static_cast<DWORD>(hr));
        return std::string();
    }
    return FileSystemPathOf(picked.p);
}
