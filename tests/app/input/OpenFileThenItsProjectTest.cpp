// SPDX-License-Identifier: Apache-2.0
// A file of a project opened alone and edited, then its project opened with File, Open as a person
// does it: the project's other files join the tab row, and the file keeps its one tab with the
// edit in it. A second tab of the same file would save its own text over the edit.
#include "input/InputTest.h"

#include "app/QuorlinView.h"
#include "project/SolutionFile.h"
#include "support/TestFiles.h"
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"
#include "walk/WalkScript.h"

#include <algorithm>

using namespace apptest;
using testsupport::ScreenInput;

namespace {

class OpenFileThenItsProjectTest : public InputTest {
protected:
    // A project folder as kvgen leaves it: the solution file, the WSDL and the three sources.
    std::string WriteProject() {
        CProjectRecord record;
        record.name = "calc";
        record.location = Folder();
        record.wsdlPath = Folder() + "calc.wsdl";
        record.targetPlatform = CProjectRecord::Windows;
        for (const char* lpszFile : {"calc_api_demo.c", "calc_api.c", "calc_api.h", "calc.wsdl"})
            testsupport::writeBytes(Folder() + lpszFile, "int kept;\r\n");
        EXPECT_EQ(saveSolution(record), 0);
        return solutionFilePath(record);
    }
    CKLVSyntaxEditCtrl* EditorOfTab(int nTab) const {
        CquorlinView* pView = nTab < 0 ? nullptr : Frame().GetTabView(nTab);
        return pView ? pView->GetEditCtrl() : nullptr;
    }
    int TabsOf(const std::string& strFile) const {
        const std::vector<std::string> captions = TabCaptions();
        return static_cast<int>(std::count_if(captions.begin(), captions.end(), [&](const std::string& strCaption) {
            return strCaption.rfind(strFile, 0) == 0;
        }));
    }
};

TEST_F(OpenFileThenItsProjectTest, TheFileKeepsItsOneTabAndItsEdit) {
    const std::string strSolution = WriteProject();
    ASSERT_TRUE(Frame().openDocument(Folder() + "calc_api.c"));
    const auto nothingWrong = [] { return std::string(); };
    CWalkScript walk(
        {
            {"the loose file's editor clicked and a line typed at its end",
             [this] {
                 return ScreenInput::clickCentre(EditorOfTab(0)->GetSafeHwnd()) && ScreenInput::keys("ctrl+End") &&
                        ScreenInput::type("int mine;");
             },
             [this] { return EditorOfTab(0)->GetRowText(EditorOfTab(0)->GetRowCount()).Find("int mine;") >= 0; }, nothingWrong},
            {"File, Open by Ctrl+O", [] { return ScreenInput::keys("ctrl+o"); }, [] { return ShownWindow("Open") != nullptr; },
             nothingWrong},
            {"the solution's path typed into the file dialog, then Enter",
             [&strSolution] { return ScreenInput::type(strSolution) && ScreenInput::keys("Return"); },
             [this] { return !ShownWindow("Open") && (Frame().GetProject() || !Record().boxes.empty()); },
             [this] { return Record().boxes.empty() ? std::string() : "a message box says " + Record().boxes.front(); }},
        },
        60000);
    ASSERT_TRUE(PumpAppUntil([&] { return walk.Ended() && !ShownWindow("Open"); }, 300000)) << "hung at: " << walk.Where();
    ASSERT_EQ(walk.Failure(), "");
    EXPECT_EQ(TabsOf("calc_api.c"), 1);
    EXPECT_EQ(TabsOf("calc_api_demo.c"), 1);
    EXPECT_EQ(TabsOf("calc_api.h"), 1);
    EXPECT_EQ(TabsOf("calc.wsdl"), 1);
    const int nTab = Frame().FindTabOfFile(Folder() + "calc_api.c");
    ASSERT_GE(nTab, 0);
    EXPECT_TRUE(Frame().tabModified(nTab));
    const std::string strText = Frame().tabFileText(nTab);
    EXPECT_NE(strText.find("int mine;"), std::string::npos) << strText;
}

}  // namespace
