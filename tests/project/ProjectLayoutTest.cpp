// SPDX-License-Identifier: Apache-2.0
// The support library's copy into a project: by the file system, or each
// file and folder handed to the caller, who alone then puts anything there.
#include "project/ProjectLayout.h"

#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> LibraryFiles = {"lib/include/calc.h", "lib/include/wire/frame.h", "lib/src/calc.c"};
// The expected folders include lib/bin/redhat, although no such folder is staged in the program
// folder.
const std::set<std::string> LibraryFolders = {"lib/include", "lib/include/wire", "lib/src", "lib/bin/redhat"};

// What the project folder holds, files and folders apart, relative to it.
void contentsOf(const fs::path& project, std::set<std::string>& files, std::set<std::string>& folders)
{
    // Walks the whole tree depth-first, so nested entries such as lib/include/wire/frame.h are
    // reported as well.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(project)) {
        // The generic form uses forward slashes, so the relative names compare equal to the
        // expected sets on every platform.
        const std::string relative = entry.path().lexically_relative(project).generic_string();
        (entry.is_directory() ? folders : files).insert(relative);
    }
}

TEST(ProjectLayout, CopiesByTheFileSystemOrHandsEachFileAndFolderOn)
{
    // The same staging is run twice: first with no callbacks, so the file system does the copying,
    // then with both callbacks set.
    for (const bool handedOn : {false, true}) {
        SCOPED_TRACE(handedOn ? "handed on" : "by the file system");
        testsupport::ScopedWorkingFolder folder;
        fs::create_directories("program/lib/include/wire");
        testsupport::writeBytes("program/lib/include/calc.h", "#define CALC 1\n");
        testsupport::writeBytes("program/lib/include/wire/frame.h", "#define FRAME 1\n");
        testsupport::writeBytes("program/lib/calc.c", "int calc;\n");
        testsupport::writeBytes("program/lib/notes.txt", "not a source");
        fs::create_directory("project");

        std::set<std::string> copied, made;
        CLibraryCopy copy;
        if (handedOn) {
            // Each file the copy hands over must be a readable, non-empty source; its target is
            // recorded relative to the project folder.
            copy.copyFile = [&](const fs::path& source, const fs::path& target, std::string&) {
                EXPECT_EQ(testsupport::readBytes(source.string()).empty(), false);
                copied.insert(target.lexically_relative("project").generic_string());
                return true;
            };
            // Folders are recorded only and never created, so when the callbacks are set nothing
            // at all should appear under the project.
            copy.makeFolder = [&](const fs::path& target, std::string&) {
                made.insert(target.lexically_relative("project").generic_string());
                return true;
            };
        }
        const CProjectLayout layout = copyProjectLibraries("program/", "project", false, copy);
        ASSERT_TRUE(layout.copied) << layout.failure;
        std::set<std::string> files, folders;
        contentsOf("project", files, folders);
        if (handedOn) {
            EXPECT_EQ(copied, LibraryFiles);
            EXPECT_EQ(made, LibraryFolders);
            // The callbacks return true without writing anything, which shows the copy itself
            // writes nothing once the callbacks are set.
            EXPECT_TRUE(files.empty());
            EXPECT_TRUE(folders.empty());
        } else {
            EXPECT_EQ(files, LibraryFiles);
            // Checked as a subset, because the walk also reports folders outside the expected set,
            // such as lib itself.
            EXPECT_TRUE(std::includes(folders.begin(), folders.end(), LibraryFolders.begin(), LibraryFolders.end()));
            EXPECT_EQ(testsupport::readBytes("project/lib/include/wire/frame.h"), "#define FRAME 1\n");
        }
    }
}

// A folder the caller cannot make fails the copy, naming why.
TEST(ProjectLayout, AFolderThatCannotBeMadeFailsTheCopy)
{
    testsupport::ScopedWorkingFolder folder;
    fs::create_directories("program/lib/include");
    testsupport::writeBytes("program/lib/calc.c", "int calc;\n");
    fs::create_directory("project");
    CLibraryCopy copy;
    copy.makeFolder = [](const fs::path& target, std::string& failure) {
        failure = "cannot create " + target.generic_string();
        // The failure text is set on every call, but only a target named src returns false, so the
        // reported failure must come from that folder.
        return target.filename() != "src";
    };
    copy.copyFile = [](const fs::path&, const fs::path&, std::string&) { return true; };
    const CProjectLayout layout = copyProjectLibraries("program/", "project", false, copy);
    EXPECT_FALSE(layout.copied);
    EXPECT_EQ(layout.failure, "cannot create project/lib/src");
}

} // namespace
