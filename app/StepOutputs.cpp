// SPDX-License-Identifier: Apache-2.0
#include "app/StepOutputs.h"

namespace {

const char s_szImportLibrary[] = "-Wl,--out-implib,";

// The last write as one 64-bit FILETIME count. Zero when the file is missing or its attributes
// cannot be read, so zero also means "no file before the step".
ULONGLONG LastWrite(const std::string& strPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

bool IsAbsolute(const std::string& strPath) {
    return (strPath.size() > 1 && strPath[1] == ':') || (!strPath.empty() && (strPath[0] == '\\' || strPath[0] == '/'));
}

}  // namespace

CStepOutputs::CStepOutputs(const CBuildStep& step, const std::string& strFolder) {
    std::string strBase = strFolder;
    if (!strBase.empty() && strBase.back() != '\\' && strBase.back() != '/') strBase += '\\';
    const auto add = [&](const std::string& strFile) {
        if (strFile.empty()) return;
        const std::string strPath = IsAbsolute(strFile) ? strFile : strBase + strFile;
        m_outputs.emplace_back(strPath, LastWrite(strPath));
    };
    const std::vector<std::string>& arguments = step.arguments;
    // Starting at 1 skips arguments[0]. A trailing "-o" with nothing after it adds nothing; a
    // relative name is joined to the folder, which gets a backslash when it lacks one.
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "-o" && i + 1 < arguments.size()) add(arguments[i + 1]);
        if (arguments[i].rfind(s_szImportLibrary, 0) == 0) add(arguments[i].substr(sizeof(s_szImportLibrary) - 1));
    }
}

void CStepOutputs::RemoveWritten() const {
    for (const auto& output : m_outputs) {
        const ULONGLONG nNow = LastWrite(output.first);
        // A file that was missing before (zero) and exists now also differs, so it is removed too.
        // A file that is missing now is skipped.
        if (nNow != 0 && nNow != output.second) ::DeleteFileA(output.first.c_str());
    }
}
