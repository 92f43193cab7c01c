// SPDX-License-Identifier: Apache-2.0
#include "app/UserExample.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Windows names are compared without regard to case; the paths are made absolute and plain first.
std::string FoldedPath(const fs::path& path) {
    std::error_code error;
    std::string strPath = fs::absolute(path, error).lexically_normal().string();
    std::transform(strPath.begin(), strPath.end(), strPath.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return strPath;
}

}  // namespace

std::string UserExampleFolder() {
    char szDocuments[MAX_PATH] = "";
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, szDocuments)))
        return std::string();
    return (fs::path(szDocuments) / "Kelvane" / "example").string();
}

std::string UserCopyOfExample(const std::string& strProgramFolder, const std::string& strWsdlPath, std::string& strFailure) {
    const fs::path example = fs::path(strProgramFolder) / "example";
    const fs::path wsdl(strWsdlPath);
    if (FoldedPath(wsdl.parent_path()) != FoldedPath(example)) return strWsdlPath;
    const std::string strCopy = UserExampleFolder();
    if (strCopy.empty()) {
        strFailure = "The example cannot be copied: the system names no documents folder for this user.";
        return std::string();
    }
    std::error_code error;
    fs::create_directories(strCopy, error);
    if (!error) fs::copy(example, strCopy, fs::copy_options::recursive | fs::copy_options::skip_existing, error);
    if (error) {
        strFailure = "The example could not be copied to " + strCopy + ": " + error.message();
        return std::string();
    }
    return (fs::path(strCopy) / wsdl.filename()).string();
}
