// SPDX-License-Identifier: Apache-2.0
// The folder the picker's New Folder button makes for what is typed in the picker's name field.
#include "AppTestHost.h"

#include "app/NewFolderButton.h"

#include <filesystem>

using namespace apptest;

namespace {

struct NewFolderCase {
    const char* lpszTyped;
    const char* lpszMade;    // below the shown folder; null for none
};

const NewFolderCase s_cases[] = {
    {"services", "services"},
    {"  spaced out  ", "spaced out"},
    {"", "New Folder (3)"},          // "New Folder" and "New Folder (2)" are taken
    {"   ", "New Folder (3)"},
    {"..", nullptr},
    {"...", nullptr},
    {"..\\outside", nullptr},
    {"a/b", nullptr},
    {"C:\\Windows", nullptr},
    {"what?", nullptr},
    {"a*", nullptr},
};

TEST_F(AppTest, TheNewFolderButtonMakesOneFolderInTheShownOneFromTheTypedName) {
    for (const char* lpszTaken : {"New Folder", "New Folder (2)"}) std::filesystem::create_directory(Folder() + lpszTaken);
    const std::string strShown = Folder().substr(0, Folder().size() - 1);
    for (const NewFolderCase& test : s_cases) {
        const std::string strMade = CNewFolderButton::FolderToMake(strShown, test.lpszTyped);
        EXPECT_EQ(strMade, test.lpszMade ? Folder() + test.lpszMade : std::string()) << "typed \"" << test.lpszTyped << "\"";
    }
}

}  // namespace
