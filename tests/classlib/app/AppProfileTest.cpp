// SPDX-License-Identifier: Apache-2.0
// The application profile in the registry, the recent-file list kept there and its menu, and the
// command line.
#include "classlib/WindowTestSupport.h"
#include "support/ScopedProfileKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A fresh application with its registry key; the key is gone again afterwards.
class Profile : public ::testing::Test {
protected:
    // Each test gets a new application named "ProfileApp" whose profile sits under the scoped
    // key's name, so its values land under the key's Path() plus "\ProfileApp\" and the section
    // name, which the round-trip test opens directly.
    void SetUp() override {
        m_app = std::make_unique<CWinApp>("ProfileApp");
        m_app->SetRegistryKey(m_profileKey.Name());
    }
    // Releases the application explicitly. Members are destroyed in reverse order, so m_app would
    // also go before m_profileKey, which must outlive every access the application makes.
    void TearDown() override { m_app.reset(); }
    // Name() is handed to SetRegistryKey, while Path() is used for direct registry access; both
    // come from this one object.
    testsupport::ScopedProfileKey m_profileKey{"Kelvane Tests"};
    std::unique_ptr<CWinApp> m_app;
};

TEST_F(Profile, ValuesOfEachKindRoundTrip) {
    // Covers zero, plus and minus one and both ends of int; the last cast gives the most negative
    // int. GetProfileInt returns UINT, so the result is cast back before comparing. The default 42
    // must never appear, because each value was written just before.
    const int ints[] = {0, 1, -1, 0x7FFFFFFF, static_cast<int>(0x80000000)};
    for (int n : ints) {
        ASSERT_TRUE(m_app->WriteProfileInt("Settings", "Number", n));
        EXPECT_EQ(static_cast<int>(m_app->GetProfileInt("Settings", "Number", 42)), n);
    }
    // The empty text must come back as empty rather than as the default; the path with backslashes
    // and spaces and the CR LF pair must also survive unchanged.
    const char* const texts[] = {"", "plain", "C:\\path with spaces\\file.zbq", "line\r\nbreak"};
    for (const char* text : texts) {
        ASSERT_TRUE(m_app->WriteProfileString("Settings", "Text", text));
        EXPECT_STREQ(m_app->GetProfileString("Settings", "Text", "default"), text);
    }
    // Covers an empty blob, a single zero byte, bytes with an embedded zero and 0xFF, and 3000
    // bytes. The loop takes each vector by value, so data() yields a non-const pointer.
    const std::vector<BYTE> blobs[] = {{}, {0}, {1, 0, 2, 0xFF}, std::vector<BYTE>(3000, 0xAB)};
    for (std::vector<BYTE> blob : blobs) {
        ASSERT_TRUE(m_app->WriteProfileBinary("Layout", "State", blob.data(), static_cast<UINT>(blob.size())));
        // pData and nBytes start with values that a successful read must overwrite. The buffer
        // returned belongs to the caller, who frees it with delete[] below.
        LPBYTE pData = nullptr;
        UINT nBytes = 99;
        ASSERT_TRUE(m_app->GetProfileBinary("Layout", "State", &pData, &nBytes));
        EXPECT_EQ(std::vector<BYTE>(pData, pData + nBytes), blob);
        delete[] pData;
    }
    // Stored where other programs look for them.
    HKEY hKey = nullptr;
    const std::string strSettings = m_profileKey.Path() + "\\ProfileApp\\Settings";
    // Opens the section key with the plain registry API in HKEY_CURRENT_USER, so any program can
    // find it there.
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, strSettings.c_str(), 0, KEY_READ, &hKey), ERROR_SUCCESS);
    ::RegCloseKey(hKey);
}

TEST_F(Profile, MissingOrMistypedValuesGiveTheDefault) {
    EXPECT_EQ(m_app->GetProfileInt("Settings", "Missing", 7), 7u);
    EXPECT_STREQ(m_app->GetProfileString("Settings", "Missing", "fallback"), "fallback");
    EXPECT_STREQ(m_app->GetProfileString("Settings", "Missing"), "");
    // The value "12" is stored as a string, so GetProfileInt below returns the default 3 rather
    // than converting it.
    m_app->WriteProfileString("Settings", "Text", "12");
    EXPECT_EQ(m_app->GetProfileInt("Settings", "Text", 3), 3u) << "a string is not a number";
    // Both out-parameters start with junk (pointer 1, size 5); a failed binary read must reset
    // them to null and 0.
    LPBYTE pData = reinterpret_cast<LPBYTE>(1);
    UINT nBytes = 5;
    EXPECT_FALSE(m_app->GetProfileBinary("Settings", "Text", &pData, &nBytes));
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(nBytes, 0u);

    // A null value removes the entry, so the read that follows falls back to "gone".
    EXPECT_TRUE(m_app->WriteProfileString("Settings", "Text", nullptr));
    EXPECT_STREQ(m_app->GetProfileString("Settings", "Text", "gone"), "gone");
    m_app->WriteProfileInt("Settings", "Number", 1);
    // A null entry name removes the whole section, which takes Number (written just above) with
    // it.
    EXPECT_TRUE(m_app->WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(m_app->GetProfileInt("Settings", "Number", 9), 9u) << "the section went";

    // No SetRegistryKey call is made, so writes fail and reads give their defaults.
    CWinApp unkeyed("Unkeyed");
    EXPECT_FALSE(unkeyed.WriteProfileInt("Settings", "Number", 1));
    EXPECT_EQ(unkeyed.GetProfileInt("Settings", "Number", 4), 4u);
}

TEST_F(Profile, RecentFilesPersistNewestFirstAndOnce) {
    // Keeps at most three recent files.
    m_app->LoadStdProfileSettings(3);
    ASSERT_NE(m_app->m_pRecentFileList, nullptr);
    // Trace: after a, b and c the list is c, b, a. "c:\A.ZBQ" matches a when case is ignored, so
    // it moves to the front with the new spelling, giving A, c, b. Then d pushes b out: d, A, c.
    for (const char* path : {"C:\\a.zbq", "C:\\b.zbq", "C:\\c.zbq", "c:\\A.ZBQ", "C:\\d.zbq"})
        m_app->AddToRecentFileList(path);
    // ExitInstance writes the list to the profile; the second application below reads it back from
    // there.
    EXPECT_EQ(m_app->ExitInstance(), 0);

    CWinApp reader("ProfileApp");   // the next start of the program
    reader.SetRegistryKey(m_profileKey.Name());
    reader.LoadStdProfileSettings(3);
    CRecentFileList& list = *reader.m_pRecentFileList;
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_STREQ(list[0], "C:\\d.zbq");
    EXPECT_STREQ(list[1], "c:\\A.ZBQ") << "the same file in other case moved up, as last written";
    EXPECT_STREQ(list[2], "C:\\c.zbq");

    // Removing d leaves two entries. Saving must write File1 as A and drop the File3 written by
    // the earlier save.
    list.Remove(0);
    reader.SaveStdProfileSettings();
    EXPECT_STREQ(reader.GetProfileString("Recent File List", "File1"), "c:\\A.ZBQ");
    EXPECT_STREQ(reader.GetProfileString("Recent File List", "File3", "none"), "none") << "no stale entry";
}

TEST_F(Profile, ARecentFileThatCannotBeOpenedLeavesTheList) {
    // Neither path is created on disk. Slot 0 holds kept.zbq (added last) and slot 1 holds
    // gone.zbq.
    m_app->LoadStdProfileSettings(4);
    m_app->AddToRecentFileList("C:\\gone.zbq");
    m_app->AddToRecentFileList("C:\\kept.zbq");
    // The command for slot 1 is handled (TRUE), yet its file cannot be opened, so the entry leaves
    // the list and slot 1 reads empty. Slot 3 never held a file, so its command is not handled.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_FILE_MRU_FILE1 + 1, CN_COMMAND, nullptr, nullptr));
    EXPECT_STREQ((*m_app->m_pRecentFileList)[0], "C:\\kept.zbq");
    EXPECT_STREQ((*m_app->m_pRecentFileList)[1], "");
    EXPECT_FALSE(m_app->OnCmdMsg(ID_FILE_MRU_FILE1 + 3, CN_COMMAND, nullptr, nullptr)) << "an empty slot";
}

// Returns each item's text by position, with " (off)" appended to grayed items, so a single
// comparison covers both text and state.
std::vector<std::string> MenuTexts(CMenu& menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString strText;
        menu.GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
        texts.push_back(std::string(strText) + ((menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) ? " (off)" : ""));
    }
    return texts;
}

TEST_F(Profile, TheMenuShowsTheRecentFilesInPlaceOfThePlaceholder) {
    m_app->LoadStdProfileSettings(4);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // Mimics a popup's command-UI pass: each item's index and ID go into the CCmdUI, and DoUpdate
    // disables items that have no handler. The loop reads m_nIndex and m_nIndexMax back from the
    // state on every pass, so changes made inside DoUpdate take effect.
    auto update = [&] {
        CCmdUI state;
        state.m_pMenu = &menu;
        state.m_nIndexMax = static_cast<UINT>(menu.GetMenuItemCount());
        for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
            state.m_nID = menu.GetMenuItemID(static_cast<int>(state.m_nIndex));
            state.DoUpdate(m_app.get(), TRUE);
        }
    };
    menu.AppendMenu(MF_STRING, ID_FILE_OPEN, "Open");
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    menu.AppendMenu(MF_STRING, ID_APP_EXIT, "Exit");
    update();
    // With an empty list the placeholder keeps its own text and is grayed, as is Open; Exit stays
    // enabled.
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"Open (off)", "Recent File (off)", "Exit"}));

    m_app->AddToRecentFileList("C:\\one.zbq");
    m_app->AddToRecentFileList("C:\\R&D\\two.zbq");
    update();
    // The placeholder becomes one item per file, newest first, prefixed "&1 " and "&2 ". The & in
    // "R&D" is doubled so that it shows literally instead of marking a mnemonic.
    EXPECT_EQ(MenuTexts(menu),
              (std::vector<std::string>{"Open (off)", "&1 C:\\R&&D\\two.zbq", "&2 C:\\one.zbq", "Exit"}));
    // A second pass must find the items it inserted and not add them again. The second file's item
    // carries the next ID after ID_FILE_MRU_FILE1.
    update();   // again: the same items, not twice
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
    EXPECT_EQ(menu.GetMenuItemID(2), static_cast<UINT>(ID_FILE_MRU_FILE1 + 1));
}

TEST(CommandLine, ArgumentsChooseTheShellCommand) {
    struct Row {
        std::vector<const char*> args;
        int command;
        const char* file;
    };
    // Each row lists the arguments, the shell command they should select and the file name they
    // should leave behind.
    const Row rows[] = {
        {{}, CCommandLineInfo::FileNew, ""},
        {{"C:\\x.zbq"}, CCommandLineInfo::FileOpen, "C:\\x.zbq"},
        {{"/p", "C:\\x.c"}, CCommandLineInfo::FilePrint, "C:\\x.c"},
        {{"-Embedding"}, CCommandLineInfo::FileNew, ""},
        // A Unix path, as a shell under Wine passes it, names a file and is no flag.
        {{"/home/me/a.wsdl"}, CCommandLineInfo::FileOpen, "/home/me/a.wsdl"},
        {{"/p", "/home/me/a.c"}, CCommandLineInfo::FilePrint, "/home/me/a.c"},
    };
    for (const Row& row : rows) {
        CCommandLineInfo info;
        for (size_t i = 0; i < row.args.size(); ++i) {
            const char* arg = row.args[i];
            // As the framework's own loop does, the flag character is stripped before ParseParam,
            // and the last argument is marked. The rows with Unix paths expect IsCommandLineFlag
            // not to take a leading '/' before a path for a flag.
            const BOOL bFlag = IsCommandLineFlag(arg);
            info.ParseParam(bFlag ? arg + 1 : arg, bFlag, i + 1 == row.args.size());
        }
        EXPECT_EQ(info.m_nShellCommand, row.command);
        EXPECT_STREQ(info.m_strFileName, row.file);
    }
}

}  // namespace
