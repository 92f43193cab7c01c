// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_PROJECT_PROJECTLAYOUT_H
#define KELVANE_PROJECT_PROJECTLAYOUT_H

#include <filesystem>
#include <functional>
#include <string>

// What a new project carries besides its generated files, copied from the
// program's run-time folders as File New does: the support library's
// headers and sources (lib/include, and lib/*.c into lib/src) with the empty folder its
// build goes to (lib/bin/redhat, or lib/bin/win32 for a Windows target),
// and for a Windows target libxml2 (libxml2/include, libxml2/lib) when the
// program carries it. With that the generated Makefile builds the library
// and the demo as it stands.
struct CProjectLayout {
    bool copied = false;
    // Why the copy failed, naming the file; empty on success.
    std::string failure;
    // Set when a Windows project could get no libxml2 from the program.
    std::string warning;
};

// Copies one file, source to target, replacing a file of that name; false
// with why (naming the file) in failure.
using CLibraryFileCopy =
    std::function<bool(const std::filesystem::path& source, const std::filesystem::path& target, std::string& failure)>;
// Makes one folder of the copy; false with why (naming the folder) in failure.
using CLibraryFolderMake = std::function<bool(const std::filesystem::path& folder, std::string& failure)>;

// How the library's files and folders are put into the project: by the
// file system when a function is not given. A copyFile given makes its
// target's folder itself when missing.
struct CLibraryCopy {
    CLibraryFileCopy copyFile;
    CLibraryFolderMake makeFolder;
};

// appFolder is the program's folder holding lib/ (and libxml2/), ending in
// a separator; projectFolder must exist.
CProjectLayout copyProjectLibraries(const std::string& appFolder, const std::string& projectFolder,
                                    bool windowsTarget, const CLibraryCopy& copy = {});

#endif
