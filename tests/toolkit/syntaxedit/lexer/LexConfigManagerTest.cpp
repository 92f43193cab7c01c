// SPDX-License-Identifier: Apache-2.0
// The lexer configuration: INI lines, theme inheritance, the file monitor's reports, and the
// manager loading, reloading after changes and surviving a storm of rewrites.
#include "LexTestSupport.h"

#include "toolkit/syntaxedit/text/SyntaxEditNotificationSinkMT.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditConfigManager.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditIniFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Builds schema text with two classes: t_file, which takes files matching "<*" + ext + ">", and
// its child t_word, a block from 'x' to 'y' whose txt:colorFG is wordColor. The tests vary only
// the extension and the colour, then read the colour back to see which file or theme won.
std::string Schema(const char* ext, const char* wordColor) {
    return std::string("lexClass:\n\tname = t_file\n\tparent:file = <*") + ext +
           ">\n//:lexClass\n"
           "lexClass:\n\tname = t_word\n\tparent = t_file\n\tstart:tag = 'x'\n\tend:tag = 'y'\n\ttxt:colorFG = " +
           wordColor + "\n//:lexClass\n";
}

// Looks t_word up among the tree's roots and reads its txt:colorFG, with -1 when the attribute is
// absent. -2 means the class itself is missing, so the two failures stay apart. The value read
// back is a COLORREF: a schema written with "0x0000FF" reads 0xFF0000, as the manager test below
// expects.
int WordColor(CKLVSyntaxEditLexTextSchema* pSchema) {
    CKLVSyntaxEditLexClass* pWord = FindInstance(pSchema->GetClassTree().GetRoots(TRUE), "t_word");
    return pWord ? pWord->GetAttributeInt("txt:colorFG", FALSE, -1) : -2;
}

// What the manager announced, as "code name schema|theme|-" lines.
struct CRecorder {
    // A non-zero wParam is read as the C string naming the scheme or theme, and lParam only
    // decides "+" or "-". For example, code 11 for "Default" with a non-zero lParam logs "11
    // Default +".
    void OnNotify(KLV_NOTIFYCODE dwCode, WPARAM wParam, LPARAM lParam) {
        std::string line = std::to_string(dwCode);
        if (wParam) line += std::string(" ") + reinterpret_cast<LPCSTR>(wParam);
        line += lParam ? " +" : " -";
        log.push_back(line);
    }
    // Linear scan for an exact line, so the tests can wait for one announcement whatever else came
    // before it.
    bool Saw(const std::string& line) const {
        for (const std::string& seen : log)
            if (seen == line) return true;
        return false;
    }
    std::vector<std::string> log;
};

// Logs each report as "<name after the last backslash> <flags> <kind>; ". A CheckFiles pass that
// reports two files therefore gives both in one string, in the order the monitor calls.
class CMonitorLog : public IKLVSyntaxEditFileMonitorOwner {
public:
    void OnConfigFileChanged(LPCSTR lpszPath, DWORD dwFlags, int nKind, HANDLE) override {
        log += std::string(std::strrchr(lpszPath, '\\') + 1) + " " + std::to_string(dwFlags) + " " +
               std::to_string(nKind) + "; ";
    }
    std::string log;
};

// Changes only the last-write time (creation and access are passed as null), splitting the 64-bit
// count into the FILETIME's low and high words. FILETIME counts 100 ns units, so +4000000 below is
// 0.4 s and +14000000 is 1.4 s.
void SetWriteTime(const CString& path, ULONGLONG ullTime) {
    HANDLE h = ::CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             0, nullptr);
    FILETIME ft{static_cast<DWORD>(ullTime), static_cast<DWORD>(ullTime >> 32)};
    ::SetFileTime(h, nullptr, nullptr, &ft);
    ::CloseHandle(h);
}

// Deletes a file that a reader may hold open for a moment.
void RemoveFile(const CString& path) {
    // Gives up after 1000 tries of 2 ms each, about two seconds, and returns without telling
    // whether the file went.
    for (int nTry = 0; nTry < 1000 && !::DeleteFileA(path); ++nTry) ::Sleep(2);
}

// A fixed base write time, so the monitor steps can move a file's time by exact offsets from it.
const ULONGLONG kSomeTime = 132000000000000000ULL;

}  // namespace

// As the cases show, the value stops at a second '=' or a ';', and the comment stops at a second
// '=' too. "a = b ; x = y" gives value "b" and comment "x". A line without '=' is all key.
TEST(LexConfig, IniLinesTakeTheValueBetweenTheFirstTwoEqualSignsAndCutTheComment) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
        const char* comment;
    } const cases[] = {
        {" C = lexer\\C.lex ; C sources", "C", "lexer\\C.lex", "C sources"},
        {"a=b=c", "a", "b", ""},
        {"a = b ; x = y", "a", "b", "x"},
        {"a=", "a", "", ""},
        {"lonely", "lonely", "", ""},
        {"k = ;only comment", "k", "", "only comment"},
    };
    // Each expectation names its input line, so a failing case can be told from the others.
    for (const Case& c : cases) {
        const CKLVSyntaxEditIniFile::CLine line = CKLVSyntaxEditIniFile::ParseLine(c.line);
        EXPECT_EQ(line.strKey, c.key) << c.line;
        EXPECT_EQ(line.strValue, c.value) << c.line;
        EXPECT_EQ(line.strComment, c.comment) << c.line;
    }
    // The folder keeps its trailing backslash; a path whose only backslash leads it gives an empty
    // folder.
    EXPECT_EQ(CKLVSyntaxEditIniFile::GetFolder("C:\\cfg\\SyntaxEdit.ini"), "C:\\cfg\\");
    EXPECT_EQ(CKLVSyntaxEditIniFile::GetFolder("\\SyntaxEdit.ini"), "");
}

TEST(LexConfig, ThemesInheritFromTheirParentsAndLoopsEnd) {
    TempFolder folder;
    WriteText(folder.Path("base.theme"), "[main]\nparentschema = self\n[kw]\ncolorFG = 0x0000FF\nBold = 1\n[str]\ncolorFG = 12\n");
    WriteText(folder.Path("child.theme"), "[main]\nparentschema = base\nDisplayName = c\n[kw]\ncolorFG = 0xFF0000\n");
    WriteText(folder.Path("self.theme"), "[main]\nparentschema = self\n");
    WriteText(folder.Path("loop1.theme"), "[main]\nparentschema = loop2\n");
    WriteText(folder.Path("loop2.theme"), "[main]\nparentschema = loop1\n");
    CKLVSyntaxEditThemeMap themes;
    for (const char* name : {"base", "child", "self", "loop1", "loop2"})
        themes.AddTheme(name, folder.Path((std::string(name) + ".theme").c_str()));
    // "base" names "self", which names itself: base's lineage is base, self.
    CKLVThemePtr pChild = themes.Lookup("child");
    const CKLVSyntaxEditThemeSection* pKw = pChild->GetSection("kw", TRUE);
    ASSERT_TRUE(pKw);
    // child's own kw colour wins over base's 0x0000FF.
    EXPECT_EQ(pKw->GetHexValue("colorFG", TRUE), 0xFF0000);
    // TRUE searches the lineage (Bold is only in base); FALSE looks in the theme alone.
    EXPECT_EQ(pKw->GetValue("Bold", TRUE), "1");
    EXPECT_EQ(pKw->GetValue("Bold", FALSE), "");
    // "12" in base is read as hex, giving 0x12, and reaches child through inheritance.
    EXPECT_EQ(pChild->GetSection("str", TRUE)->GetHexValue("colorFG", TRUE), 0x12);
    EXPECT_EQ(pChild->GetSection("str", FALSE), nullptr);
    EXPECT_EQ(pChild->GetSection("main", FALSE)->GetValue("parentschema", TRUE), "base");
    EXPECT_EQ(pChild->GetSection("main", FALSE)->GetValue("missing", TRUE), "") << "main is never inherited";
    // A theme naming itself as parent ends up with no parent at all.
    EXPECT_FALSE(themes.Lookup("self")->GetParentTheme());
    // loop1 -> loop2 -> loop1 stops after the two distinct themes instead of cycling.
    EXPECT_EQ(themes.Lookup("loop1")->GetLineage().size(), 2u);
    EXPECT_EQ(themes.Lookup("loop1")->GetSection("kw", TRUE), nullptr);
    CKLVThemeValues values;
    // Values are merged down the lineage with the nearer theme winning: child's colour and base's
    // Bold.
    pChild->CollectValues("kw", values);
    EXPECT_EQ(values["colorFG"], "0xFF0000");
    EXPECT_EQ(values["Bold"], "1");

    // The third argument is the kind of change as the monitor reports it: 0 changed, 2 removed, 1
    // appeared. The return value is the theme's name.
    EXPECT_EQ(themes.ReloadThemeFile(folder.Path("CHILD.theme"), 0), "child") << "paths compare without case";
    EXPECT_EQ(themes.ReloadThemeFile(folder.Path("child.theme"), 2), "child");
    EXPECT_FALSE(themes.Lookup("child"));
    EXPECT_EQ(themes.ReloadThemeFile(folder.Path("child.theme"), 1), "child") << "a pending file comes back";
    EXPECT_TRUE(themes.Lookup("child"));
}

TEST(LexConfig, MonitorReportsChangesAppearancesAndRemovalsOnce) {
    TempFolder folder;
    CMonitorLog owner;
    CKLVSyntaxEditFileMonitor monitor(&owner);
    monitor.SetBaseFolder(folder.Folder());
    WriteText(folder.Path("a.lex"), "abc");
    SetWriteTime(folder.Path("a.lex"), kSomeTime);
    CString strRelative = "a.lex", strMissing = "b.theme";
    // AddFile rewrites the path in place, resolved against the base folder, and returns TRUE only
    // when the file exists.
    EXPECT_TRUE(monitor.AddFile(strRelative, 1));
    EXPECT_EQ(strRelative, folder.Path("a.lex")) << "resolved against the base folder";
    // A missing file is still added and watched, so its later appearance is reported.
    EXPECT_FALSE(monitor.AddFile(strMissing, 2));
    EXPECT_EQ(strMissing, folder.Path("b.theme")) << "watched where it will appear";

    // Each report carries the flags given to AddFile (1 for a.lex, 2 for b.theme) and a kind: 0
    // changed, 2 removed, 1 appeared.
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* log;
    } const steps[] = {
        {"nothing", [] {}, ""},
        {"time moves less than half a second", [&] { SetWriteTime(folder.Path("a.lex"), kSomeTime + 4000000); }, ""},
        {"size differs, same time",
         [&] {
             WriteText(folder.Path("a.lex"), "abcd");
             SetWriteTime(folder.Path("a.lex"), kSomeTime + 4000000);
         },
         "a.lex 1 0; "},
        {"time moves a second", [&] { SetWriteTime(folder.Path("a.lex"), kSomeTime + 14000000); }, "a.lex 1 0; "},
        {"replaced by another file of the same size and time",
         [&] {
             WriteText(folder.Path("a.new"), "wxyz");
             SetWriteTime(folder.Path("a.new"), kSomeTime + 14000000);
             ::MoveFileExA(folder.Path("a.new"), folder.Path("a.lex"), MOVEFILE_REPLACE_EXISTING);
         },
         "a.lex 1 0; "},
        {"removed", [&] { RemoveFile(folder.Path("a.lex")); }, "a.lex 1 2; "},
        {"still removed", [] {}, ""},
        {"restored, and a missing relative file appears",
         [&] {
             WriteText(folder.Path("a.lex"), "x");
             WriteText(folder.Path("b.theme"), "[main]\n");
         },
         "a.lex 1 1; b.theme 2 1; "},
    };
    // The log is cleared and CheckFiles is called synchronously on this thread, so each step sees
    // only the reports its own change caused.
    for (const Step& step : steps) {
        owner.log.clear();
        step.change();
        monitor.CheckFiles();
        EXPECT_EQ(owner.log, step.log) << step.name;
    }
    // The background polling thread is separate from CheckFiles; IsRunning follows start and stop
    // at once.
    monitor.StartConfigMonitor();
    EXPECT_TRUE(monitor.IsRunning());
    monitor.StopConfigMonitor();
    EXPECT_FALSE(monitor.IsRunning());
}

TEST(LexConfig, ManagerLoadsWatchesAndReloads) {
    TempFolder folder;
    WriteText(folder.Path("SyntaxEdit.ini"), "[themes]\nDefault = Default.theme ; later\n[schemes]\nT = t.lex\n");
    WriteText(folder.Path("t.lex"), Schema(".t", "0x0000FF"));
    auto pManager = KLVMakeCounted<CKLVSyntaxEditConfigManager>();
    // A short poll keeps PumpUntil waits brief while the monitor thread reloads.
    pManager->GetFileMonitor().SetPollInterval(10);
    CRecorder recorder;
    CKLVNotificationSinkMT<CRecorder> sink(&recorder);
    // As the log shows, 10 carries a scheme name, 11 a theme name and 12 none; "+" marks a load
    // and "-" a removal (12 is always "-" here).
    for (DWORD dwCode : {10, 11, 12}) sink.Advise(pManager->GetConnection(), dwCode, &CRecorder::OnNotify);

    // The full load announces once, with 12 alone, and no per-scheme or per-theme codes.
    EXPECT_TRUE(pManager->SetConfigFile(folder.Path("SyntaxEdit.ini")));
    EXPECT_EQ(recorder.log, std::vector<std::string>{"12 -"});
    CKLVTextSchemaPtr pSchema = pManager->GetSchemes().Lookup("T");
    ASSERT_TRUE(pSchema);
    // ".T" finds the <*.t> scheme despite the case, and it is the same object Lookup returns.
    EXPECT_EQ(pManager->FindSchemaForFile(".T").Get(), static_cast<IKLVSyntaxEditTextSchema*>(pSchema.Get()));
    EXPECT_FALSE(pManager->FindSchemaForFile(".c"));
    EXPECT_FALSE(pManager->FindSchemaForFile(""));
    // A theme whose file is missing is not registered, so the schema keeps its own colours.
    EXPECT_FALSE(pManager->GetThemes().Lookup("Default")) << "its file is missing";
    EXPECT_EQ(WordColor(pSchema.Get()), 0xFF0000) << "the schema file's blue";

    // The monitor sees Default.theme appear, and the manager loads it and applies it to the
    // already loaded schema object, so pSchema changes colour in place.
    WriteText(folder.Path("Default.theme"), "[t_word]\ncolorFG = 0x00FF00\n");
    ASSERT_TRUE(PumpUntil([&] { return recorder.Saw("11 Default +"); }));
    EXPECT_EQ(WordColor(pSchema.Get()), 0x00FF00) << "the current theme applied";

    // Removing a scheme file takes its scheme out of the extension lookup and announces "10 T -".
    RemoveFile(folder.Path("t.lex"));
    ASSERT_TRUE(PumpUntil([&] { return recorder.Saw("10 T -"); }));
    EXPECT_FALSE(pManager->FindSchemaForFile(".t"));

    WriteText(folder.Path("t.lex"), Schema(".t", "0x0000FF"));
    // The scheme comes back as a new object, so it is looked up again; it gets the current theme's
    // green, not its file's blue.
    ASSERT_TRUE(PumpUntil([&] { return recorder.Saw("10 T +"); }));
    ASSERT_TRUE(pManager->FindSchemaForFile(".t"));
    EXPECT_EQ(WordColor(pManager->GetSchemes().Lookup("T").Get()), 0x00FF00) << "the reloaded scheme is themed";

    // Cleared so that the "12 -" waited for below comes from this rewrite and not from the first
    // load.
    recorder.log.clear();
    // The rewritten configuration replaces the scheme list: U is loaded, T is dropped, and the
    // themes section is gone.
    WriteText(folder.Path("SyntaxEdit.ini"), "[schemes]\nU = u.lex\n");
    WriteText(folder.Path("u.lex"), Schema(".u", "0x000001"));
    ASSERT_TRUE(PumpUntil([&] { return recorder.Saw("12 -"); }));
    EXPECT_TRUE(pManager->FindSchemaForFile(".u"));
    EXPECT_FALSE(pManager->FindSchemaForFile(".t"));
    EXPECT_EQ(pManager->GetConfigFile(), folder.Path("SyntaxEdit.ini"));

    // Close unloads every scheme and stops the monitor thread.
    pManager->Close();
    EXPECT_FALSE(pManager->FindSchemaForFile(".u"));
    EXPECT_FALSE(pManager->GetFileMonitor().IsRunning());
}

TEST(LexConfig, MissingMainFileIsWatchedAndLoadedWhenItAppears) {
    TempFolder folder;
    auto pManager = KLVMakeCounted<CKLVSyntaxEditConfigManager>();
    pManager->GetFileMonitor().SetPollInterval(10);
    CRecorder recorder;
    CKLVNotificationSinkMT<CRecorder> sink(&recorder);
    sink.Advise(pManager->GetConnection(), 12, &CRecorder::OnNotify);
    // A missing configuration file still counts as set; it is watched, and one 12 is announced.
    EXPECT_TRUE(pManager->SetConfigFile(folder.Path("SyntaxEdit.ini")));
    EXPECT_EQ(recorder.log.size(), 1u);
    // t.lex is written before the configuration, so the reload that the configuration's appearance
    // starts can find it.
    WriteText(folder.Path("t.lex"), Schema(".t", "1"));
    WriteText(folder.Path("SyntaxEdit.ini"), "[schemes]\nT = t.lex\n");
    ASSERT_TRUE(PumpUntil([&] { return recorder.log.size() == 2; }));
    EXPECT_TRUE(pManager->FindSchemaForFile(".t"));
    // Close at once after another reload started: it is cancelled or finished, never left.
    pManager->ReloadConfigAsync(THREAD_PRIORITY_NORMAL);
    // The second request starts while the first may still be running, and Close follows at once.
    pManager->ReloadConfigAsync(THREAD_PRIORITY_NORMAL);
    pManager->Close();
    EXPECT_FALSE(pManager->FindSchemaForFile(".t"));
}

// The configuration and a schema file are rewritten every 200 ms while this thread keeps
// looking schemas up and painting with them; the monitor and the reload threads race the
// painting for the whole run. It must end, with the configuration of the last rewrite.
TEST(LexConfig, RewritesWhileTheUserInterfaceThreadPaints) {
    TempFolder folder;
    const CString ini = folder.Path("SyntaxEdit.ini");
    WriteText(folder.Path("Default.theme"), "[t_word]\nBold = 1\n");
    WriteText(folder.Path("t.lex"), Schema(".t", "1"));
    WriteText(ini, "[themes]\nDefault = Default.theme\n[schemes]\nT = t.lex\n");
    auto pManager = KLVMakeCounted<CKLVSyntaxEditConfigManager>();
    // With a 5 ms poll, the monitor reports nearly every rewrite, so reloads overlap the painting.
    pManager->GetFileMonitor().SetPollInterval(5);
    CRecorder recorder;
    CKLVNotificationSinkMT<CRecorder> sink(&recorder);
    for (DWORD dwCode : {10, 11, 12}) sink.Advise(pManager->GetConnection(), dwCode, &CRecorder::OnNotify);
    pManager->SetConfigFile(ini);

    // 12 rounds of 200 ms, about 2.4 s of rewrites.
    const int kRounds = 12;
    std::atomic<bool> bDone{false};
    std::thread writer([&] {
        for (int i = 0; i < kRounds; ++i) {
            ::Sleep(200);
            // Round i writes colour i + 2, so the last round (i = 11) leaves 13, which is kRounds
            // + 1, as the final check expects.
            WriteText(folder.Path("t.lex"), Schema(".t", std::to_string(i + 2).c_str()));
            // Odd rounds add U; the last round, i = 11, is odd, so U must exist after the final
            // load.
            WriteText(ini, std::string("[themes]\nDefault = Default.theme\n[schemes]\nT = t.lex\n") +
                               (i % 2 ? "U = t.lex\n" : ""));
        }
        bDone = true;
    });
    CStringText text("a x b y\nxx yy\n");
    int nPaints = 0;
    EXPECT_TRUE(PumpUntil([&] {
        // Waits for the lock that the reload and monitor threads take.
        EXPECT_EQ(pManager->GetConfigFile(), ini);
        // Each found schema is cloned before parsing, so painting works on its own copy and not on
        // the one the reloads replace.
        if (CKLVTextSchemaRef pFound = pManager->FindSchemaForFile(".t")) {
            auto pCopy = static_cast<CKLVSyntaxEditLexTextSchema*>(pFound.Get())->Clone();
            std::unique_ptr<IKLVSyntaxEditTextIterator> pIter = text.CreateTextIterator();
            pCopy->Parse(pIter.get());
            std::vector<CKLVSyntaxEditTextSegment> runs;
            pCopy->GetLineAttributes(pIter.get(), 1, 0, 0, CKLVSyntaxEditTextColors(), runs, nullptr, nullptr);
            ++nPaints;
        }
        return bDone.load();
    }));
    writer.join();
    EXPECT_GT(nPaints, 0);
    // Whatever the races left, one more load from the files gives their last state.
    EXPECT_TRUE(pManager->SetConfigFile(ini));
    ASSERT_TRUE(pManager->GetSchemes().Lookup("U"));
    EXPECT_EQ(WordColor(pManager->GetSchemes().Lookup("T").Get()),
              static_cast<int>(CKLVSyntaxEditLexClass::RgbToColorRef(kRounds + 1)));
    pManager->Close();
}

// The Color page's copy and write go through the manager while the monitor's reports reload the
// same file on another thread. A reload holds the file open while it reads it, and the writer
// replaces the file: under the manager's lock they never meet, so every write lands and every
// copy is a whole parse.
TEST(LexConfig, CopiesAndWritesWhileReportsReloadTheSameFile) {
    TempFolder folder;
    WriteText(folder.Path("SyntaxEdit.ini"), "[schemes]\nT = t.lex\n");
    WriteText(folder.Path("t.lex"), Schema(".t", "0x000001"));
    auto pManager = KLVMakeCounted<CKLVSyntaxEditConfigManager>();
    ASSERT_TRUE(pManager->SetConfigFile(folder.Path("SyntaxEdit.ini")));
    // The key into the store is the path as the manager keeps it, taken from its first scheme
    // entry.
    const CString strFile = pManager->GetSchemeEntries().front().strFile;
    // Reports the file changed again and again until it goes.
    struct Reporter {
        // bDone is declared before thread, so it is initialised before the lambda reads it. The
        // destructor sets it and joins, so no report is still running after the block ends.
        Reporter(CKLVSyntaxEditConfigManager* pManager, const CString& strFile)
            : thread([this, pManager, strFile] {
                  while (!bDone) pManager->OnConfigFileChanged(strFile, klvConfigFileScheme, klvConfigFileChanged, nullptr);
              }) {}
        ~Reporter() {
            bDone = true;
            thread.join();
        }
        std::atomic<bool> bDone{false};
        std::thread thread;
    };
    const int kWrites = 100;
    {
        Reporter reporter(pManager.Get(), strFile);
        for (int i = 1; i <= kWrites; ++i) {
            // The store is the process's: it also holds the files earlier tests loaded.
            CKLVSyntaxEditLexClassInfoMap copies;
            pManager->CopyLexClassInfosTo(copies);
            ASSERT_EQ(copies.count(strFile.GetString()), 1u);
            CKLVSyntaxEditLexClassInfoArray& blocks = *copies[strFile.GetString()];
            // Exactly t_file and t_word; a reload seen mid-write would give fewer.
            ASSERT_EQ(blocks.size(), 2u) << "a whole parse";
            // Schema() writes txt:colorFG as t_word's last property, so back() is that property.
            CKLVSyntaxEditLexClassProperty& color = blocks[1].m_arProperties.back();
            ASSERT_EQ(CKLVSyntaxEditLexText::JoinStrings(color.m_arKeyParts, ":"), "txt:colorFG");
            // Write i stores i as hex, e.g. i = 100 gives "0x000064", so the final colour shows
            // that the last write landed.
            color.m_arValues[0].Format("0x%06X", i);
            blocks.m_bModified = TRUE;
            pManager->WriteLexClassFiles(copies);
            // WriteLexClassFiles clears m_bModified on the copies it writes.
            ASSERT_FALSE(blocks.m_bModified) << "write " << i << " did not land";
        }
    }
    // One more report, made on this thread after the reporter has stopped, reloads the file as
    // last written.
    pManager->OnConfigFileChanged(strFile, klvConfigFileScheme, klvConfigFileChanged, nullptr);
    EXPECT_EQ(WordColor(pManager->GetSchemes().Lookup("T").Get()), static_cast<int>(CKLVSyntaxEditLexClass::RgbToColorRef(kWrites)));
    pManager->Close();
}
