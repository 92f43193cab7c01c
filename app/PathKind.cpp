// SPDX-License-Identifier: Apache-2.0
#include "app/PathKind.h"

#include <windows.h>

namespace {

// The path's attributes; INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD AttributesOf(const std::string& strPath) {
    return ::GetFileAttributesA(strPath.c_str());
}

}  // namespace

bool IsExistingFile(const std::string& strPath) {
    const DWORD nAttributes = AttributesOf(strPath);
    // Each call asks the file system anew, and a failed lookup counts as neither a file nor a
    // folder.
    return nAttributes != INVALID_FILE_ATTRIBUTES && !(nAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolder(const std::string& strPath) {
    const DWORD nAttributes = AttributesOf(strPath);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing path would count as a folder.
    return nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY);
}
