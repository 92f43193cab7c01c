// SPDX-License-Identifier: Apache-2.0
#include "project/ProjectLayout.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool makeFolder(const fs::path& folder, const CLibraryCopy& copy, std::string& failure)
{
    // When the copy supplies its own makeFolder, it replaces the filesystem call and its message
    // entirely.
    if (copy.makeFolder)
        return copy.makeFolder(folder, failure);
    std::error_code error;
    // An existing folder is no error, so copying again into a project that already has the folders
    // succeeds.
    fs::create_directories(folder, error);
    if (!error)
        return true;
    failure = "cannot create " + folder.generic_string() + ": " + error.message();
    return false;
}

bool copyFile(const fs::path& source, const fs::path& target, const CLibraryCopy& copy, std::string& failure)
{
    if (copy.copyFile)
        return copy.copyFile(source, target, failure);
    std::error_code error;
    // Same-named files in the target are replaced.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error)
        failure = "cannot copy " + source.generic_string() + " to " + target.generic_string() + ": " + error.message();
    return !error;
}

// Copies the file or the tree from into to, replacing files of the same
// names, folder by folder and file by file (the library's copy of a whole
// tree refuses folders that exist on some systems). False with the failing
// path in failure.
bool copyTree(const fs::path& from, const fs::path& to, const CLibraryCopy& copy, std::string& failure)
{
    std::error_code error;
    // Anything not seen as a folder, including a path whose status cannot be read, goes to
    // copyFile as a single file; copySources relies on this for each .c entry.
    if (!fs::is_directory(from, error))
        return copyFile(from, to, copy, failure);
    // The iterator yields a folder before the entries inside it, so each target folder is made
    // before files are copied into it.
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        // Each entry keeps its place below from: with from ending in lib/include, the entry
        // lib/include/x/y.h goes to to/x/y.h.
        const fs::path target = to / it->path().lexically_relative(from);
        const bool folder = it->is_directory(error);
        if (error)
            break;
        if (!(folder ? makeFolder(target, copy, failure) : copyFile(it->path(), target, copy, failure)))
            return false;
    }
    if (error)
        failure = "cannot copy " + from.generic_string() + " to " + to.generic_string() + ": " + error.message();
    return !error;
}

// The support library's C sources, which stand beside its include folder.
bool copySources(const fs::path& from, const fs::path& to, const CLibraryCopy& copy, std::string& failure)
{
    std::error_code error;
    int copied = 0;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        // Only entries directly in from with the .c extension are taken; the include folder and
        // all other files are skipped.
        if (it->path().extension() != ".c")
            continue;
        if (!copyTree(it->path(), to / it->path().filename(), copy, failure))
            return false;
        ++copied;
    }
    // No .c entry at all, whether the folder is empty or unreadable, counts as a failure.
    if (copied > 0)
        return true;
    failure = "the support library's sources (*.c) are missing in " + from.generic_string();
    return false;
}

}  // namespace

CProjectLayout copyProjectLibraries(const std::string& appFolder, const std::string& projectFolder,
                                    bool windowsTarget, const CLibraryCopy& copy)
{
    CProjectLayout layout;
    const fs::path app(appFolder);
    const fs::path project(projectFolder);
    const fs::path library = project / "lib";
    const fs::path headers = app / "lib" / "include";
    // The headers' folder is checked first, so nothing is made in the project when the program's
    // own library is absent.
    if (!fs::is_directory(headers)) {
        layout.failure = "the support library's folder " + headers.generic_string() + " is missing";
        return layout;
    }
    // The steps run in order, and the first that fails stops the rest, leaving its message in
    // failure and copied false.
    if (!makeFolder(library / "include", copy, layout.failure) || !copyTree(headers, library / "include", copy, layout.failure)
        || !makeFolder(library / "src", copy, layout.failure) || !copySources(app / "lib", library / "src", copy, layout.failure))
        return layout;
    // The binaries' folder is named by the target and only made; nothing is copied into it here.
    if (!makeFolder(library / "bin" / (windowsTarget ? "win32" : "redhat"), copy, layout.failure))
        return layout;
    if (windowsTarget) {
        const fs::path xml2 = app / "libxml2";
        // libxml2 is copied only when both its include and lib folders exist; otherwise only a
        // warning is set, and the layout still counts as copied.
        if (fs::is_directory(xml2 / "include") && fs::is_directory(xml2 / "lib")) {
            if (!makeFolder(project / "libxml2", copy, layout.failure) || !copyTree(xml2, project / "libxml2", copy, layout.failure))
                return layout;
        } else {
            layout.warning = "no libxml2 for Windows in " + xml2.generic_string()
                + ": put its headers into libxml2/include and libxml2.a into libxml2/lib of the project";
        }
    }
    // copied becomes true only here, after every required step has succeeded.
    layout.copied = true;
    return layout;
}
