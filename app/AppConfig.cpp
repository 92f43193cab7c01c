// SPDX-License-Identifier: Apache-2.0
#include "app/AppConfig.h"

#include "toolkit/syntaxedit/SyntaxEditCtrl.h"

#include <shlobj.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

const char* const s_lpszSection = "Global";

}  // namespace

// Per user, where a standard user may write and which uninstalling the program leaves alone;
// beside the program only when the system names no application data folder.
CString GetConfigFilePath() {
    char szFolder[MAX_PATH] = "";
    if (SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, szFolder)))
        return CString(szFolder) + "\\Kelvane\\config.ini";
    return GetModuleDirectory() + ".\\config\\config.ini";
}

// The buffer grows until the value fits: the profile call fills it to one short of its size
// when it cut the value.
CString ReadConfigValue(LPCSTR lpszKey, LPCSTR lpszDefault) {
    const CString strPath = GetConfigFilePath();
    std::vector<char> buffer(256);
    for (;;) {
        const DWORD nLength = ::GetPrivateProfileStringA(s_lpszSection, lpszKey, lpszDefault, buffer.data(),
                                                         static_cast<DWORD>(buffer.size()), strPath);
        if (nLength + 1 < buffer.size()) return CString(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

BOOL WriteConfigValue(LPCSTR lpszKey, LPCSTR lpszValue) {
    const CString strPath = GetConfigFilePath();
    // The program's own folder under the user's is made by the first value written.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(static_cast<LPCSTR>(strPath)).parent_path(), error);
    return ::WritePrivateProfileStringA(s_lpszSection, lpszKey, lpszValue, strPath);
}
