// SPDX-License-Identifier: Apache-2.0
// A New Folder button added to the folder picker: it makes a folder in the folder the picker
// shows, named as typed in the picker's name field ("New Folder" when that is empty, numbered
// while the name is taken), and leaves its name in the field, so that the picker's OK picks it.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <string>

class CNewFolderButton : public IFileDialogEvents, public IFileDialogControlEvents {
public:
    // Adds the button to the dialog and listens to it until the object goes.
    explicit CNewFolderButton(IFileDialog* pDialog);
    ~CNewFolderButton();
    CNewFolderButton(const CNewFolderButton&) = delete;
    CNewFolderButton& operator=(const CNewFolderButton&) = delete;

    // The folder to make in strParent for the typed name: the name itself, or the first of "New
    // Folder", "New Folder (2)", ... not taken; empty for a name that is no single folder's.
    static std::string FolderToMake(const std::string& strParent, const std::string& strTyped);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }    // lives on the stack, for one Show
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE OnButtonClicked(IFileDialogCustomize* pCustomize, DWORD nID) override;
    HRESULT STDMETHODCALLTYPE OnItemSelected(IFileDialogCustomize*, DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnCheckButtonToggled(IFileDialogCustomize*, DWORD, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnControlActivating(IFileDialogCustomize*, DWORD) override { return S_OK; }

    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*, FDE_SHAREVIOLATION_RESPONSE*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override { return S_OK; }

    static constexpr DWORD idButton = 0x4E46;

private:
    void MakeAndName();

    IFileDialog* m_pDialog;
    DWORD m_nCookie = 0;
};
