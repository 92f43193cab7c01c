// SPDX-License-Identifier: Apache-2.0
#include "app/LibraryCopy.h"

#include "app/PathKind.h"
#include "app/SystemErrorText.h"
#include "project/ProjectFiles.h"

#include <windows.h>

namespace {

// The file's size; false when it is not there.
bool FileSize(const std::string& strPath, ULONGLONG& nSize) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A folder at the path also gives false, so a folder is never measured or compared as a file.
    if (!::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // The two 32-bit halves make the size: high 1 and low 16 give 4294967296 + 16 = 4294967312
    // bytes.
    nSize = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

bool MakeFolder(const std::string& strPath, std::vector<std::string>& failures) {
    if (IsExistingFolder(strPath) || ::CreateDirectoryA(strPath.c_str(), nullptr)) return true;
    failures.push_back("Could not make the folder " + strPath + " (" + SystemErrorText(::GetLastError()) + ")");
    return false;
}

void CopyOneFile(const std::string& strFrom, const std::string& strTo, std::vector<std::string>& failures) {
    // FALSE as the last argument lets an existing target be overwritten. A failed copy skips the
    // size check, so each file adds at most one failure line.
    if (!::CopyFileA(strFrom.c_str(), strTo.c_str(), FALSE)) {
        failures.push_back("Could not copy " + strFrom + " to " + strTo + " (" + SystemErrorText(::GetLastError()) + ")");
        return;
    }
    ULONGLONG nFrom = 0, nTo = 0;
    // The copy is read back: a target that is missing, or whose size differs from the source's,
    // adds a failure line. A source that cannot be measured afterwards counts the same way.
    if (!FileSize(strTo, nTo) || !FileSize(strFrom, nFrom) || nFrom != nTo)
        failures.push_back("The copy " + strTo + " of " + strFrom + " is not whole");
}

void CopyFolder(const std::string& strFrom, const std::string& strTo, bool bWhole, std::vector<std::string>& failures) {
    // Nothing is tried once the target folder cannot be made. A source that cannot be listed
    // leaves the made folder empty and adds no failure line.
    if (!MakeFolder(strTo, failures)) return;
    WIN32_FIND_DATAA data{};
    const HANDLE hFind = ::FindFirstFileA(joinProjectPath(strFrom, "*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE) return;
    do {
        const std::string strName = data.cFileName;
        if (strName == "." || strName == "..") continue;
        const std::string strSource = joinProjectPath(strFrom, strName), strTarget = joinProjectPath(strTo, strName);
        // Files are copied at every level, but subfolders are followed only when bWhole. The third
        // copy from LibraryCopies therefore puts libxml2\bin's files alone straight into the
        // project folder.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) CopyOneFile(strSource, strTarget, failures);
        else if (bWhole) CopyFolder(strSource, strTarget, true, failures);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
}

}  // namespace

std::vector<CLibraryCopy> LibraryCopies(const std::string& strAppFolder, const std::string& strLocation) {
    // strAppFolder is joined by plain concatenation, so it is expected to end in a separator.
    // strLocation goes through joinProjectPath.
    return {{strAppFolder + "lib", joinProjectPath(strLocation, "lib"), true},
            {strAppFolder + "libxml2", joinProjectPath(strLocation, "libxml2"), true},
            {strAppFolder + "libxml2\\bin", strLocation, false}};
}

std::vector<std::string> MakeLibraryCopy(const CLibraryCopy& copy) {
    std::vector<std::string> failures;
    // A missing source folder returns an empty list, the same as a copy that succeeded.
    if (IsExistingFolder(copy.strFrom)) CopyFolder(copy.strFrom, copy.strTo, copy.bWhole, failures);
    return failures;
}
