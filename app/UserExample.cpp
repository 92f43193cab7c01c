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

// Copies what of the folder "from" (subfolders too) is missing in "to", file by file: the library's
// recursive copy refuses a subfolder that exists, and a file the user changed stays as it is.
std::error_code CopyMissingFiles(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to, error);
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::path target = to / fs::relative(it->path(), from, error);
        if (error) break;
        if (it->is_directory(error))
            fs::create_directories(target, error);
        else if (!error && !fs::exists(target, error) && !error)
            fs::copy_file(it->path(), target, error);
    }
    return error;
}

}  // namespace

std::string UserExampleFolder() {
    char szDocuments[MAX_PATH] = "";
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, szDocuments)))
        return std::string();
    return (fs::path(szDocuments) / "Kelvane" / "example").string();
}

std::string UserCopyOfExample(const std::string& strProgramFolder, const std::string& strWsdlPath, std::string& strFailure) {
    return CopyOfExampleIn(UserExampleFolder(), strProgramFolder, strWsdlPath, strFailure);
}

std::string CopyOfExampleIn(const std::string& strCopy, const std::string& strProgramFolder, const std::string& strWsdlPath,
                            std::string& strFailure) {
    const fs::path example = fs::path(strProgramFolder) / "example";
    const fs::path wsdl(strWsdlPath);
    if (FoldedPath(wsdl.parent_path()) != FoldedPath(example)) return strWsdlPath;
    if (strCopy.empty()) {
        strFailure = "The example cannot be copied: the system names no documents folder for this user.";
        return std::string();
    }
    const std::error_code error = CopyMissingFiles(example, strCopy);
    if (error) {
        strFailure = "The example could not be copied to " + strCopy + ": " + error.message();
        return std::string();
    }
    return (fs::path(strCopy) / wsdl.filename()).string();
}
