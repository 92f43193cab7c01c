// SPDX-License-Identifier: Apache-2.0
// The project commands against a fake host: the order of their steps, the
// texts they show, which tabs they touch and the files they write.

#include "FakeProjectHost.h"
#include "generator/emit/GeneratorRun.h"
#include "generator/model/ServiceView.h"
#include "project/BuildCommandLines.h"
#include "project/ProjectCommands.h"
#include "project/SolutionFile.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"
#include "wsdl/WsdlParseTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

using gentest::FakeProjectHost;

namespace {

// The generate run's opening text is 21 characters, which is why ReaderFailures compares exactly
// the first 21.
const char* const Started = "Start Generating...\r\n";
const char* const Generated = "Successfully Generated!\r\n";

// Keeps, in order, the log lines that begin with prefix. A line shorter than prefix compares whole
// and unequal, so it drops out.
std::vector<std::string> withPrefix(const std::vector<std::string>& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::copy_if(log.begin(), log.end(), std::back_inserter(lines),
                 [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; });
    return lines;
}

class ProjectCommandsTest : public ::testing::Test {
protected:
    // host_ is declared before commands_, so the host exists when commands_ is built from it.
    // location_ ends in '/', and file names are appended straight to it.
    ProjectCommandsTest() : commands_(host_)
    {
        location_ = folder_.path().generic_string() + "/";
        testsupport::writeBytes(location_ + "calc.wsdl", wsdltest::calculator());
        openProject();
    }

    // Replaces the current project with a Unix project named calc. The WSDL path is taken relative
    // to location_, as in "specs/Service.wsdl".
    void openProject(const std::string& wsdl = "calc.wsdl")
    {
        auto record = std::make_unique<CProjectRecord>();
        record->name = "calc";
        record->location = location_;
        record->wsdlPath = location_ + wsdl;
        record->targetPlatform = CProjectRecord::Unix;
        commands_.setProject(std::move(record));
    }

    // As Generate Code leaves the project: the compile commands refuse a source that holds nothing.
    void generated() { testsupport::writeBytes(location_ + "calc_api.c", "int calc_generated;\n"); }

    // Adds visible tabs with empty text that are edited and not changed on disk.
    void showTabs(std::initializer_list<const char*> captions)
    {
        for (const char* caption : captions)
            host_.tabs.push_back({caption, true, std::string()});
    }

    testsupport::ScopedWorkingFolder folder_;
    std::string location_;
    FakeProjectHost host_;
    CProjectCommands commands_;
};

TEST_F(ProjectCommandsTest, GenerateCodeSavesParsesAndReplacesTheMatchingTabs)
{
    // "calc_api.c *" is saved as calc_api.c, with the trailing " *" dropped from the path but kept
    // in the caption. "Calc_api.h" is saved under its own spelling but never replaced, because it
    // differs in case.
    showTabs({"calc_api.h", "calc_api.c *", "calc_api_demo.c", "Calc_api.h", "calc.wsdl"});
    ASSERT_TRUE(commands_.onGenerateCode()) << host_.output;
    EXPECT_EQ(host_.output, std::string(Started) + Generated);
    // The order is fixed: every tab is saved, then the output starts, then the matching tabs are
    // replaced, then success is appended and the tabs refreshed.
    const std::vector<std::string> expected{
        "save calc_api.h to " + location_ + "calc_api.h",
        "save calc_api.c * to " + location_ + "calc_api.c",
        "save calc_api_demo.c to " + location_ + "calc_api_demo.c",
        "save Calc_api.h to " + location_ + "Calc_api.h",
        "save calc.wsdl to " + location_ + "calc.wsdl",
        std::string("output ") + Started,
        "replace calc_api.h",
        "replace calc_api.c *",
        "replace calc_api_demo.c",
        std::string("append ") + Generated,
        "refresh"};
    EXPECT_EQ(host_.log, expected);
    EXPECT_EQ(host_.tabs[0].text, commands_.generated().header.text());
    EXPECT_NE(host_.tabs[0].text.find("#define CALC_API_H"), std::string::npos);
    EXPECT_EQ(host_.tabs[1].text, commands_.generated().source.text());
    EXPECT_NE(host_.tabs[1].text.find("#include \"calc_api.h\""), std::string::npos);
    EXPECT_TRUE(host_.tabs[3].text.empty());
    // The run also writes the solution file.
    EXPECT_TRUE(std::filesystem::exists(location_ + "calc.zbq"));
}

TEST_F(ProjectCommandsTest, ReaderFailuresEndTheCommandWithTheirMessages)
{
    // Some documents appear twice, each time with a different fragment of the same message. The
    // two null cases check two fragments of the missing-file message.
    struct Case {
        const char* document; // written as the WSDL file; null: no file
        const char* shown;    // part of the output pane's text
    } cases[] = {
        {"<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"><message name=\"a\">",
         "calc.wsdl:1:72: Xml Parser Exception : Unexpected EOF"},
        {"<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:tns=\"urn:t\" targetNamespace=\"urn:t\">"
         "<binding name=\"B\" type=\"tns:Nope\"/></definitions>",
         "calc.wsdl:1:"},
        {"<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:tns=\"urn:t\" targetNamespace=\"urn:t\">"
         "<binding name=\"B\" type=\"tns:Nope\"/></definitions>",
         ": Wsdl Parser Exception : Unknown port type Nope\n"},
        // Read without error, but nothing to generate.
        {"<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:tns=\"urn:t\" targetNamespace=\"urn:t\">"
         "<portType name=\"P\"/></definitions>",
         "calc.wsdl: no operation to generate: no operation of the document is bound by a SOAP 1.1 or SOAP 1.2 binding\r\n"},
        {nullptr, "calc.wsdl: Wsdl Parser Exception : "},
        {nullptr, "calc.wsdl could not be opened: file not found\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The WSDL is removed each round so a null document leaves no file at all.
        std::filesystem::remove(location_ + "calc.wsdl");
        if (c.document)
            testsupport::writeBytes(location_ + "calc.wsdl", c.document);
        showTabs({"calc_api.h"});
        host_.log.clear();
        EXPECT_FALSE(commands_.onGenerateCode());
        // The opening text is shown even when the run then fails.
        EXPECT_EQ(host_.output.compare(0, 21, Started), 0);
        EXPECT_NE(host_.output.find(c.shown), std::string::npos) << host_.output;
        EXPECT_EQ(host_.output.find("Successfully"), std::string::npos);
        EXPECT_TRUE(withPrefix(host_.log, "replace").empty());
        // Clearing the tabs lets each case start with the single tab added above.
        host_.tabs.clear();
    }
}

TEST_F(ProjectCommandsTest, ASecondRunStartsFromEmptyText)
{
    ASSERT_TRUE(commands_.onGenerateCode());
    std::string other = wsdltest::calculator();
    // Every "Add" in the calculator becomes "Mul", so any remaining "Add" name comes from the
    // first run's text.
    for (std::string::size_type at; (at = other.find("Add")) != std::string::npos;)
        other.replace(at, 3, "Mul");
    testsupport::writeBytes(location_ + "calc.wsdl", other);
    ASSERT_TRUE(commands_.onGenerateCode());
    EXPECT_EQ(host_.output, std::string(Started) + Generated);
    // The first run's names start a word or follow a '_' (calc_Add, AddResponse...); libxml2's own
    // names that merely hold the letters (xmlAddChild), and words that go on in lower case (an
    // endpoint reference's Address), are no trace of it.
    const auto namesFirstRun = [](const std::string& text) {
        // Traces: in "calc_Add" the '_' before it is not alphanumeric, so it counts. In
        // "xmlAddChild" the 'l' before it is, so it is skipped. In "Address" the next 'r' is lower
        // case, so it is skipped. At the end of the text 'X' stands in as an upper-case follower.
        for (std::size_t at = text.find("Add"); at != std::string::npos; at = text.find("Add", at + 1))
            if ((at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))) &&
                !std::islower(static_cast<unsigned char>(at + 3 < text.size() ? text[at + 3] : 'X')))
                return true;
        return false;
    };
    for (const CTextBuffer* text : {&commands_.generated().header, &commands_.generated().source}) {
        EXPECT_FALSE(namesFirstRun(text->text()));
        EXPECT_NE(text->text().find("Mul"), std::string::npos);
        // find equal to rfind means the header guard is defined at most once, not stacked from
        // both runs.
        EXPECT_EQ(text->text().find("#define CALC_API_H"), text->text().rfind("#define CALC_API_H"));
    }
}

TEST_F(ProjectCommandsTest, SaveWritesTheVisibleTabsWhereTheyBelong)
{
    openProject("specs/Service.wsdl");
    // "SERVICE.WSDL" is matched to specs/Service.wsdl regardless of case. The hidden tab and the
    // "*" caption are not saved, as the two-line log shows.
    showTabs({"calc_api.c *", "SERVICE.WSDL", "calc_api.h", "*"});
    host_.tabs[2].visible = false;
    ASSERT_TRUE(commands_.onFileSave());
    const std::vector<std::string> expected{"save calc_api.c * to " + location_ + "calc_api.c",
                                            "save SERVICE.WSDL to " + location_ + "specs/Service.wsdl"};
    EXPECT_EQ(host_.log, expected);
    CProjectRecord read;
    // loadSolution returns 0 on success; the record keeps the WSDL path in its subfolder.
    ASSERT_EQ(loadSolution(location_ + "calc.zbq", read), 0);
    EXPECT_EQ(read.wsdlPath, location_ + "specs/Service.wsdl");
}

TEST_F(ProjectCommandsTest, SaveWritesOnlyChangedTabsAndAsksBeforeOverwritingAFileChangedOnDisk)
{
    using Answer = ChangedFileAnswer;
    struct Case {
        const char* name;
        const char* onDisk;    // the file's bytes; null: no file
        bool changedOnDisk;    // since the tab loaded it
        bool modified;         // edited in the tab
        Answer answer;
        std::vector<std::string> log; // after the solution is written; "P" stands for the path
        bool saved;            // what Save returns
    } cases[] = {
        {"untouched", "int b;\r\n", false, false, Answer::Cancel, {}, true},
        {"same text", "int a;\r\n", false, true, Answer::Cancel, {"unchanged calc_api.c in P"}, true},
        {"same text, touched on disk", "int a;\r\n", true, false, Answer::Cancel, {"unchanged calc_api.c in P"}, true},
        {"edited in the tab", "int b;\r\n", false, true, Answer::Cancel, {"save calc_api.c to P"}, true},
        {"no file yet", nullptr, false, true, Answer::Cancel, {"save calc_api.c to P"}, true},
        {"changed on disk: reload", "int b;\r\n", true, false, Answer::Reload, {"ask changed P", "reload calc_api.c from P"}, true},
        {"changed on disk: keep mine", "int b;\r\n", true, true, Answer::KeepMine, {"ask changed P", "save calc_api.c to P"}, true},
        {"changed on disk: cancel", "int b;\r\n", true, true, Answer::Cancel, {"ask changed P"}, false},
    };
    const std::string path = location_ + "calc_api.c";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        if (c.onDisk)
            testsupport::writeBytes(path, c.onDisk);
        // The first tab's text is "int a;\r\n", so disk bytes "int a;\r\n" match it and "int
        // b;\r\n" do not.
        host_.tabs = {{"calc_api.c", true, "int a;\r\n", c.changedOnDisk, c.modified}, {"calc_api.h", true, "x"}};
        host_.changedFileAnswer = c.answer;
        host_.log.clear();
        EXPECT_EQ(commands_.onFileSave(), c.saved);
        std::vector<std::string> expected;
        // Replaces the final "P" with the full path. For example, "save calc_api.c to P" becomes
        // "save calc_api.c to " + path.
        for (std::string line : c.log)
            expected.push_back(line.replace(line.size() - 1, 1, path));
        // A cancel stops the command: the next tab is not saved.
        if (c.saved)
            expected.push_back("save calc_api.h to " + location_ + "calc_api.h");
        EXPECT_EQ(host_.log, expected);
        // The fake's save only logs, so disk keeps the case's bytes; a missing file is expected to
        // read back as empty.
        EXPECT_EQ(testsupport::readBytes(path), c.onDisk ? c.onDisk : "");
    }
}

TEST_F(ProjectCommandsTest, ACancelOverAFileChangedOnDiskStopsGenerateCodeAndClose)
{
    testsupport::writeBytes(location_ + "calc_api.h", "changed by another program\r\n");
    // The header tab is changed on disk and edited, and the default answer is Cancel. Both
    // commands must stop at that question.
    host_.tabs = {{"calc_api.h", true, "old", true}, {"calc_api.c", true, "", false}};
    // The command stops before any output or tab replacement.
    EXPECT_FALSE(commands_.onGenerateCode());
    EXPECT_TRUE(withPrefix(host_.log, "replace").empty());
    EXPECT_TRUE(withPrefix(host_.log, "output").empty());
    // Close stops too, keeping the project and both tabs.
    commands_.onFileClose();
    EXPECT_NE(commands_.project(), nullptr);
    EXPECT_TRUE(withPrefix(host_.log, "close").empty());
    EXPECT_EQ(host_.tabs.size(), 2u);

    // Reloaded, the tab holds what the other program wrote, and Generate Code goes on from it.
    host_.changedFileAnswer = ChangedFileAnswer::Reload;
    host_.log.clear();
    // After Reload the tab is unedited, so nothing overwrites the header. Generate Code puts its
    // new text into the tab, not into that file.
    EXPECT_TRUE(commands_.onGenerateCode()) << host_.output;
    EXPECT_EQ(withPrefix(host_.log, "reload").size(), 1u);
    EXPECT_EQ(testsupport::readBytes(location_ + "calc_api.h"), "changed by another program\r\n");
}

TEST_F(ProjectCommandsTest, CloseSavesAndClosesEveryTab)
{
    // The hidden tab and the unrelated notes.txt are saved and closed like the others.
    showTabs({"calc_api_demo.c", "calc_api.c", "calc_api.h", "calc.wsdl", "notes.txt"});
    host_.tabs[1].visible = false;
    commands_.onFileClose();
    EXPECT_TRUE(host_.tabs.empty());
    EXPECT_EQ(withPrefix(host_.log, "save").size(), 5u);
    EXPECT_EQ(withPrefix(host_.log, "close").size(), 5u);
    EXPECT_EQ(host_.log.back(), "refresh");
    EXPECT_EQ(commands_.project(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(location_ + "calc.zbq"));
}

TEST_F(ProjectCommandsTest, GenerateFilesWritesTheGeneratedTextWithoutTouchingTabs)
{
    showTabs({"calc_api.h", "calc_api.c"});
    ASSERT_TRUE(commands_.generateFiles()) << host_.output;
    EXPECT_EQ(host_.output, std::string(Started) + Generated);
    // Only the output lines are logged: no tab is saved, replaced or refreshed.
    EXPECT_EQ(host_.log, (std::vector<std::string>{std::string("output ") + Started, std::string("append ") + Generated}));
    EXPECT_TRUE(std::filesystem::exists(location_ + "calc.zbq"));
    std::vector<std::string> written;
    for (const char* file : {"calc_api.h", "calc_api.c", "calc_api_demo.c"})
        written.push_back(testsupport::readBytes(location_ + file));

    // The same text as the frame's command puts into its tabs.
    ASSERT_TRUE(commands_.onGenerateCode()) << host_.output;
    EXPECT_EQ(written[0], commands_.generated().header.text());
    EXPECT_EQ(written[1], commands_.generated().source.text());
    EXPECT_EQ(written[2], commands_.generated().demo.text());
}

TEST_F(ProjectCommandsTest, GenerateFilesNamesTheFileItCouldNotWrite)
{
    for (const char* file : {"calc_api.h", "calc_api.c", "calc_api_demo.c", "calc_server.c"}) {
        SCOPED_TRACE(file);
        // A folder at the file's path makes that write fail. It is removed after each round, so
        // only one file fails at a time.
        std::filesystem::create_directory(location_ + file); // a folder where the file goes
        host_.log.clear();
        EXPECT_FALSE(commands_.generateFiles());
        EXPECT_EQ(withPrefix(host_.log, "error"),
                  std::vector<std::string>{"error ERROR! The file " + location_ + file + " could not be written."});
        EXPECT_EQ(host_.output.find(Generated), std::string::npos);
        std::filesystem::remove(location_ + file);
    }
}

// The command line writes through its own writer and takes the finished run
// to end it as it likes; a run that failed is not kept.
TEST_F(ProjectCommandsTest, GenerateFilesWritesThroughTheWriterGivenAndKeepsItsRunUntilTaken)
{
    // An unfinished root element that the reader rejects.
    testsupport::writeBytes(location_ + "bad.wsdl", "<definitions");
    struct Case {
        const char* name;
        const char* wsdl;
        bool writes;
        bool generated;
    };
    const Case cases[] = {
        {"a run that wrote its files", "calc.wsdl", true, true},
        {"a file that could not be written", "calc.wsdl", false, false},
        {"a document the reader rejects", "bad.wsdl", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openProject(c.wsdl);
        std::vector<std::string> paths;
        const bool generated = commands_.generateFiles(
            [&](const std::string& path, const std::function<void(std::ostream&)>& write) {
                paths.push_back(path);
                // A case with writes false refuses every path without writing it.
                return c.writes && writeDocumentFile(path, write);
            });
        EXPECT_EQ(generated, c.generated) << host_.output;
        // The solution file goes through the writer first; none follows it when it could not be written.
        if (c.generated) {
            EXPECT_EQ(paths, (std::vector<std::string>{location_ + "calc.zbq", location_ + "calc_api.h",
                                                       location_ + "calc_api.c", location_ + "calc_api_demo.c",
                                                       location_ + "calc_server.c"}));
        } else if (!c.writes) {
            EXPECT_EQ(paths, std::vector<std::string>{location_ + "calc.zbq"});
        }
        // The finished run is handed over once; the second take right after must be null.
        const std::unique_ptr<CGeneratorRun> run = commands_.takeFinishedRun();
        ASSERT_EQ(run != nullptr, c.generated);
        if (run) {
            // The calculator document has exactly one port type.
            EXPECT_EQ(run->view().portTypes().size(), 1u);
        }
        EXPECT_EQ(commands_.takeFinishedRun(), nullptr);
    }
}

// Whether the files reach the writer one by one or together, a run that
// could not write a file names the first such file in order; together,
// every file is handed to the writer (from threads of their own), one by
// one none after the first that failed.
TEST_F(ProjectCommandsTest, GenerateFilesNamesTheFirstFileNotWrittenHoweverTheyAreWritten)
{
    const std::vector<std::string> all{"calc_api.h", "calc_api.c", "calc_api_demo.c", "calc_server.c"}; // in order
    // Alphabetical, as std::sort orders them: "calc.zbq" comes first because '.' sorts before '_',
    // and "calc_api.c" before "calc_api.h".
    const std::vector<std::string> sorted{"calc.zbq", "calc_api.c", "calc_api.h", "calc_api_demo.c", "calc_server.c"};
    struct Case {
        const char* name;
        DocumentWrites writes;
        std::vector<std::string> failing;
        std::vector<std::string> handed; // sorted
    };
    const Case cases[] = {
        {"together, all written", DocumentWrites::Together, {}, sorted},
        {"together, the header fails", DocumentWrites::Together, {"calc_api.h"}, sorted},
        {"together, the demo fails", DocumentWrites::Together, {"calc_api_demo.c"}, sorted},
        {"together, source and demo fail", DocumentWrites::Together, {"calc_api_demo.c", "calc_api.c"}, sorted},
        {"together, the skeleton fails", DocumentWrites::Together, {"calc_server.c"}, sorted},
        {"one by one, the source fails", DocumentWrites::OneByOne, {"calc_api.c"}, {"calc.zbq", "calc_api.c", "calc_api.h"}},
        {"one by one, header and demo fail", DocumentWrites::OneByOne, {"calc_api.h", "calc_api_demo.c"},
         {"calc.zbq", "calc_api.h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.log.clear();
        std::mutex handedLock;
        std::vector<std::string> handed;
        const bool generated = commands_.generateFiles(
            [&](const std::string& path, const std::function<void(std::ostream&)>& write) {
                const std::string file = path.substr(location_.size());
                {
                    const std::lock_guard<std::mutex> recording(handedLock);
                    handed.push_back(file);
                }
                const bool fails = std::find(c.failing.begin(), c.failing.end(), file) != c.failing.end();
                return !fails && writeDocumentFile(path, write);
            },
            c.writes);
        // Threads finish in any order, so the handed list is sorted before comparing.
        std::sort(handed.begin(), handed.end());
        EXPECT_EQ(handed, c.handed);
        EXPECT_EQ(generated, c.failing.empty()) << host_.output;
        std::vector<std::string> errors;
        // Only the first failing file in all's order is named. For example, "source and demo fail"
        // names calc_api.c alone.
        for (const std::string& file : all) {
            if (std::find(c.failing.begin(), c.failing.end(), file) != c.failing.end()) {
                errors.push_back("error ERROR! The file " + location_ + file + " could not be written.");
                break;
            }
        }
        EXPECT_EQ(withPrefix(host_.log, "error"), errors);
    }
}

// What runs alongside the files' writers gets the read document once: beside
// them when they are written together; one by one after them and, like a
// file after one that failed, not at all after a failure. A document the
// reader rejects has nothing to run it with.
TEST_F(ProjectCommandsTest, GenerateFilesRunsAlongsideOnceTheDocumentIsRead)
{
    struct Case {
        const char* name;
        DocumentWrites writes;
        const char* failing; // a file the writer cannot write, or none
        int runs;            // of the step alongside
        const char* wsdl = "calc.wsdl";
    };
    const Case cases[] = {
        {"together, all written", DocumentWrites::Together, nullptr, 1},
        {"together, the header fails", DocumentWrites::Together, "calc_api.h", 1},
        {"one by one, all written", DocumentWrites::OneByOne, nullptr, 1},
        {"one by one, the source fails", DocumentWrites::OneByOne, "calc_api.c", 0},
        {"a document the reader rejects", DocumentWrites::Together, nullptr, 0, "bad.wsdl"},
    };
    testsupport::writeBytes(location_ + "bad.wsdl", "<definitions");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openProject(c.wsdl);
        std::mutex lock;
        std::vector<std::string> written;
        int runs = 0;
        std::size_t portTypes = 0;
        // Lets the one-by-one cases check that the step ran after every write.
        std::size_t writtenBefore = 0; // files already written when it ran
        const bool generated = commands_.generateFiles(
            [&](const std::string& path, const std::function<void(std::ostream&)>& write) {
                const std::string file = path.substr(location_.size());
                // A refused file returns before it is recorded, so written holds only files that
                // reached writeDocumentFile.
                if (c.failing != nullptr && file == c.failing)
                    return false;
                const bool done = writeDocumentFile(path, write);
                const std::lock_guard<std::mutex> recording(lock);
                written.push_back(file);
                return done;
            },
            c.writes,
            [&](const CGeneratorRun& run) {
                const std::lock_guard<std::mutex> recording(lock);
                ++runs;
                portTypes = run.view().portTypes().size();
                writtenBefore = written.size();
            });
        // Generation succeeds only when the step ran and no file failed. "together, the header
        // fails" runs the step yet returns false.
        EXPECT_EQ(generated, c.runs == 1 && c.failing == nullptr) << host_.output;
        EXPECT_EQ(runs, c.runs);
        if (runs > 0)
            EXPECT_EQ(portTypes, 1u);
        if (runs > 0 && c.writes == DocumentWrites::OneByOne)
            EXPECT_EQ(writtenBefore, 5u); // the solution file and the four generated ones
        // Discards the kept run so the next case starts without one.
        commands_.takeFinishedRun();
    }
}

TEST_F(ProjectCommandsTest, WithoutAProjectNothingHappens)
{
    // With no project, every command returns false and touches neither host nor disk, even with a
    // compiler path and a tab open.
    commands_.setProject(nullptr);
    commands_.setCompilerPath("C:\\VS\\vcvars32.bat");
    showTabs({"calc_api.h"});
    EXPECT_FALSE(commands_.onFileSave());
    EXPECT_FALSE(commands_.onGenerateCode());
    EXPECT_FALSE(commands_.generateFiles());
    EXPECT_FALSE(commands_.onCompile());
    EXPECT_FALSE(commands_.onCompileDemo());
    EXPECT_FALSE(commands_.onGenerateMakefile());
    commands_.onFileClose();
    EXPECT_TRUE(host_.log.empty());
    EXPECT_EQ(host_.tabs.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(location_ + "calc.zbq"));
}

TEST_F(ProjectCommandsTest, OpenClosesTheOldProjectAndOpensTheFourDocumentsInOrder)
{
    // Saves the solution first so the path the dialog answers exists.
    ASSERT_EQ(saveSolution(*commands_.project()), 0);
    showTabs({"calc_api.h"});
    host_.answer = location_ + "calc.zbq";
    commands_.onFileOpen(true);
    // The dialog starts in runtime/example under the application folder. The old tabs are saved
    // and closed before the four documents open, in the order demo, source, header, WSDL.
    const std::vector<std::string> expected{
        "ask " + std::string(KELVANE_SOURCE_DIR) + "/runtime/example",
        "save calc_api.h to " + location_ + "calc_api.h",
        "close calc_api.h",
        "refresh",
        "open " + location_ + "calc_api_demo.c",
        "open " + location_ + "calc_api.c",
        "open " + location_ + "calc_api.h",
        "open " + location_ + "calc.wsdl",
        "refresh",
        "recent " + location_ + "calc.zbq"};
    EXPECT_EQ(host_.log, expected);
    ASSERT_NE(commands_.project(), nullptr);
    EXPECT_EQ(commands_.project()->location, location_);
    EXPECT_EQ(host_.tabs.size(), 4u);
}

TEST_F(ProjectCommandsTest, AFailedOpenLeavesNothingOpen)
{
    ASSERT_EQ(saveSolution(*commands_.project()), 0);
    testsupport::writeBytes(location_ + "bad.zbq", "<solution><project name=\"calc\"/></solution>");
    struct Case {
        std::string path;
        std::string failOpening;
        std::string error; // the message box, if any
    } cases[] = {
        {location_ + "bad.zbq", "", "error ERROR! invalid project file!"},
        {location_ + "missing.zbq", "", "error ERROR! invalid project file!"},
        {location_ + "calc.zbq", "calc_api.h", ""},
        {location_ + "calc.zbq", "calc.wsdl", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.failOpening);
        // A failed open leaves no project, so each case reopens one first.
        openProject();
        host_.log.clear();
        host_.failOpening = c.failOpening;
        commands_.openSolution(c.path);
        EXPECT_EQ(commands_.project(), nullptr);
        EXPECT_TRUE(host_.tabs.empty());
        EXPECT_EQ(withPrefix(host_.log, "error"), c.error.empty() ? std::vector<std::string>{}
                                                                   : std::vector<std::string>{c.error});
        EXPECT_TRUE(withPrefix(host_.log, "recent").empty());
    }
}

TEST_F(ProjectCommandsTest, CompileCommandsDeleteOldProductsAndRunTheVisualCppLine)
{
    generated();
    commands_.setCompilerPath("C:\\VS\\vcvars32.bat");
    // These stale products must be gone before the build runs. The fake build makes nothing new,
    // so onCompile still returns true but reports calc.dll as not made.
    for (const char* product : {"calc.dll", "calc.exp", "calc_demo.exe"})
        testsupport::writeBytes(location_ + product, "old");
    // The line ends with success, but nothing was made.
    EXPECT_TRUE(commands_.onCompile());
    EXPECT_EQ(host_.output.substr(host_.output.find("Compiling failed")),
              "Compiling failed: the compiler exited with code 0 but " + location_ + "calc.dll was not made");
    EXPECT_TRUE(commands_.onCompileDemo());
    EXPECT_FALSE(std::filesystem::exists(location_ + "calc.dll"));
    EXPECT_FALSE(std::filesystem::exists(location_ + "calc.exp"));
    EXPECT_FALSE(std::filesystem::exists(location_ + "calc_demo.exe"));
    ASSERT_EQ(host_.jobs.size(), 2u);
    for (const CBuildJob& job : host_.jobs) {
        // Each line runs the quoted vcvars path, then cl.exe, in the project folder.
        EXPECT_EQ(job.shellLine.rfind("\"C:\\VS\\vcvars32.bat\" & cl.exe ", 0), 0u) << job.shellLine;
        EXPECT_EQ(job.folder, location_);
    }
    // The pane holds only the last command's text, which starts with the product and the line it
    // runs.
    EXPECT_EQ(host_.output.rfind("Compiling " + location_ + "calc_demo.exe\r\n> \"C:\\VS\\vcvars32.bat\" & cl.exe ", 0), 0u)
        << host_.output;

    host_.log.clear();
    commands_.setCompilerPath("");
    showTabs({"calc_api.c"});
    // With no compiler path, the only thing logged is the message box; the open tab is not saved.
    EXPECT_FALSE(commands_.onCompileDemo());
    EXPECT_EQ(host_.log,
              std::vector<std::string>{"error ERROR! vc++ file vcvars32.bat must be located before compile! "});
}

TEST_F(ProjectCommandsTest, NothingIsCompiledBeforeCodeIsGenerated)
{
    commands_.setCompilerPath("C:\\VS\\vcvars32.bat");
    const std::string refusal = "Compiling failed: " + joinProjectPath(location_, "calc_api.c") +
                                " holds no code yet. Build, Generate Code writes it.";
    // An empty source and a missing source are refused alike, with no job started.
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "empty source" : "no source");
        std::filesystem::remove(location_ + "calc_api.c");
        if (present)
            testsupport::writeBytes(location_ + "calc_api.c", "");
        host_.jobs.clear();
        EXPECT_FALSE(commands_.onCompile());
        EXPECT_EQ(host_.output, refusal);
        host_.output.clear();
        EXPECT_FALSE(commands_.onCompileDemo());
        EXPECT_EQ(host_.output, refusal);
        host_.output.clear();
        EXPECT_FALSE(commands_.compileServer(nullptr));
        EXPECT_EQ(host_.output, refusal);
        EXPECT_TRUE(host_.jobs.empty());
    }
}

TEST_F(ProjectCommandsTest, CompileSaysSuccessOnlyWhenTheCompilerExitedWithZeroAndMadeItsProduct)
{
    generated();
    const std::string gcc = location_ + "x86_64-w64-mingw32-gcc";
    // The compiler only has to exist as a file; the fake build never runs it.
    testsupport::writeBytes(gcc, "a compiler");
    commands_.setCompiler(CProjectCommands::Compiler::MingwGcc);
    commands_.setGccPath(gcc);
    struct Case {
        const char* name;
        CBuildOutcome outcome;
        bool makesProduct;
        std::string last; // the output pane's last line
    } cases[] = {
        {"built", {true, "", "", 0}, true, "Successfully Compiled"},
        {"compiler failed", {true, "", "", 1}, true, "Compiling failed: x86_64-w64-mingw32-gcc exited with code 1"},
        {"archiver failed", {true, "", location_ + "x86_64-w64-mingw32-ar", 2}, true,
         "Compiling failed: x86_64-w64-mingw32-ar exited with code 2"},
        {"nothing made", {true, "", "", 0}, false,
         "Compiling failed: x86_64-w64-mingw32-gcc exited with code 0 but " + location_ + "calc_demo.exe was not made"},
        {"not started", {false, "gcc could not be started (error 2)", "", 0}, false,
         "Compiling failed: gcc could not be started (error 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.buildOutcome = c.outcome;
        // The captured c is the current case, so the product appears only when the case says so.
        host_.building = [&](const CBuildJob&) {
            if (c.makesProduct)
                testsupport::writeBytes(location_ + "calc_demo.exe", "MZ");
        };
        host_.jobs.clear();
        EXPECT_TRUE(commands_.onCompileDemo());
        ASSERT_EQ(host_.jobs.size(), 1u);
        const std::vector<std::string> expected{gcc, "-std=gnu99", "-Wall", "-O2", "-DLIBXML_STATIC", "-I.",
                                                "-Ilib/include", "-Ilibxml2/include", "-o", "calc_demo.exe",
                                                "calc_api.c", "calc_api_demo.c", "-Llib/bin/win32", "-ltessaroMTD",
                                                "-Llibxml2/lib", "-lxml2", "-lws2_32", "-lsecur32", "-lcrypt32", "-lbcrypt", "-static"};
        ASSERT_EQ(host_.jobs[0].steps.size(), 1u);
        EXPECT_EQ(host_.jobs[0].steps[0].arguments, expected);
        EXPECT_GE(host_.output.size(), c.last.size());
        // The pane's last line is compared. "archiver failed" is reported by the archiver's base
        // name, and a start failure passes its message through.
        EXPECT_EQ(host_.output.substr(host_.output.size() - c.last.size()), c.last) << host_.output;
    }

    // A build still running: nothing starts, and the pane says why.
    host_.buildsRun = false;
    EXPECT_FALSE(commands_.onCompile());
    EXPECT_NE(host_.output.find("a build is still running"), std::string::npos) << host_.output;

    // A compiler that is not there is named, and nothing is saved or started.
    host_.buildsRun = true;
    host_.jobs.clear();
    host_.log.clear();
    commands_.setGccPath(location_ + "no-such-gcc");
    // An open tab shows that nothing is saved when the compiler is missing.
    showTabs({"calc_api.c"});
    EXPECT_FALSE(commands_.onCompile());
    EXPECT_EQ(host_.output, "Compiling failed: the compiler " + location_ + "no-such-gcc was not found.");
    EXPECT_TRUE(host_.jobs.empty());
    EXPECT_TRUE(withPrefix(host_.log, "save").empty());
}

TEST_F(ProjectCommandsTest, TheLibraryStepsFollowTheLibraryType)
{
    auto record = std::make_unique<CProjectRecord>(*commands_.project());
    record->libraryType = CProjectRecord::StaticLibrary;
    const std::vector<CBuildStep> steps = gccLibrarySteps(*record, "C:\\mingw\\bin\\gcc.exe");
    ASSERT_EQ(steps.size(), 2u);
    // A static library is built in two steps: compile, then archive with the ar beside the given
    // gcc, giving calcS.lib from calcS.obj.
    EXPECT_EQ(steps[1].arguments, (std::vector<std::string>{"C:\\mingw\\bin\\ar.exe", "rcs", "calcS.lib", "calcS.obj"}));
    EXPECT_EQ(steps[0].arguments.back(), "calc_api.c");
    record->libraryType = CProjectRecord::DllLibrary;
    const std::vector<CBuildStep> dll = gccLibrarySteps(*record, "gcc");
    ASSERT_EQ(dll.size(), 1u);
    // A DLL is a single step with -shared right after the compiler and an import library calc.lib.
    EXPECT_EQ(dll[0].arguments[1], "-shared");
    EXPECT_NE(std::find(dll[0].arguments.begin(), dll[0].arguments.end(), "-Wl,--out-implib,calc.lib"),
              dll[0].arguments.end());
    // The ar sits in gcc's folder: a cross prefix is kept, "-posix" is dropped, and for "cc.exe"
    // the result is a bare "ar".
    const std::pair<const char*, const char*> archivers[] = {
        {"/usr/bin/x86_64-w64-mingw32-gcc", "/usr/bin/x86_64-w64-mingw32-ar"},
        {"Z:\\usr\\bin\\x86_64-w64-mingw32-gcc-posix", "Z:\\usr\\bin\\x86_64-w64-mingw32-ar"},
        {"C:\\gcc\\bin\\cc.exe", "C:\\gcc\\bin\\ar"},
    };
    for (const auto& [gcc, ar] : archivers)
        EXPECT_EQ(archiverBeside(gcc), ar) << gcc;
}

TEST_F(ProjectCommandsTest, RunDemoRunsTheDemoAndEndsWithItsExitCode)
{
    // Without the demo executable nothing starts and the pane names the missing file.
    EXPECT_FALSE(commands_.onRunDemo());
    EXPECT_EQ(host_.output, "There is no demo to run: " + location_ + "calc_demo.exe does not exist. Compile Demo builds it.");
    EXPECT_TRUE(host_.jobs.empty());
    testsupport::writeBytes(location_ + "calc_demo.exe", "MZ");
    host_.buildOutcome = {true, "", "", 3};
    EXPECT_TRUE(commands_.onRunDemo());
    ASSERT_EQ(host_.jobs.size(), 1u);
    ASSERT_EQ(host_.jobs[0].steps.size(), 1u);
    // The demo runs with the single argument "0". The fake then reports the exit code under that
    // step's program, calc_demo.exe.
    EXPECT_EQ(host_.jobs[0].steps[0].arguments, (std::vector<std::string>{location_ + "calc_demo.exe", "0"}));
    EXPECT_EQ(host_.output, "Running " + location_ + "calc_demo.exe\r\ncalc_demo.exe exited with code 3");
}

TEST_F(ProjectCommandsTest, GenerateMakefileWritesTheMakefileAndCopiesTheRules)
{
    // A longer old Makefile must be replaced entirely, not overwritten in place.
    testsupport::writeBytes(location_ + "Makefile", std::string(5000, 'x'));
    ASSERT_TRUE(commands_.onGenerateMakefile());
    EXPECT_EQ(testsupport::readBytes(location_ + "Makefile"), commands_.generated().makefile.text());
    EXPECT_EQ(commands_.generated().makefile.text().compare(0, 19, "include Make.rules\r"), 0);
    EXPECT_EQ(host_.output, "Start Generating Makefile...\r\n" + location_ + "Makefile Successfully be Generated.");
    // The one started process is what the copy of Make.rules depends on: when it cannot start, the
    // command fails naming that file.
    ASSERT_EQ(withPrefix(host_.log, "start").size(), 1u);

    host_.starts = false;
    EXPECT_FALSE(commands_.onGenerateMakefile());
    EXPECT_NE(host_.output.find("Make.rules could not be copied"), std::string::npos);
}

} // namespace

namespace {

// The project's own server can be built from the frame: Generate Code writes its skeleton once
// (the user fills it in, so a copy there is kept) and, each time, the copies of the documents it
// serves.
TEST_F(ProjectCommandsTest, GenerateCodeWritesTheServersSkeletonOnceAndTheDocumentsItServesEachTime)
{
    ASSERT_TRUE(commands_.onGenerateCode()) << host_.output;
    EXPECT_EQ(host_.output, std::string(Started) + Generated);
    EXPECT_NE(testsupport::readBytes(location_ + "calc_server.c").find("calc_server_start("), std::string::npos);
    // The documents folder lists each served document on its own line and holds a copy of it.
    EXPECT_EQ(testsupport::readBytes(location_ + "calc_documents/documents.list"), "calc.wsdl\n");
    EXPECT_EQ(testsupport::readBytes(location_ + "calc_documents/calc.wsdl"), wsdltest::calculator());

    // Filling in the skeleton and changing the WSDL: the second run keeps the skeleton but copies
    // the new WSDL.
    testsupport::writeBytes(location_ + "calc_server.c", "/* filled in */\n");
    std::string other = wsdltest::calculator();
    for (std::string::size_type at; (at = other.find("Add")) != std::string::npos;)
        other.replace(at, 3, "Mul");
    testsupport::writeBytes(location_ + "calc.wsdl", other);
    ASSERT_TRUE(commands_.onGenerateCode()) << host_.output;
    EXPECT_EQ(testsupport::readBytes(location_ + "calc_server.c"), "/* filled in */\n");
    EXPECT_EQ(testsupport::readBytes(location_ + "calc_documents/calc.wsdl"), other);
}

}  // namespace
