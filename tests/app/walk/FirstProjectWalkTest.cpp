// SPDX-License-Identifier: Apache-2.0
// A new user's first project, walked with clicks and keys on the display and nothing else: File New
// by the menu's keys, the WSDL picked in the file dialog by its path, the project named and placed
// by typing, Compile refused before any code is generated, then Generate Code, Compile, Compile Demo
// and Run Demo from the Build menu, a line
// typed that does not compile and F4 from the Output pane to it, help with F1, and Exit. Each step
// waits for what the screen shows at its end and checks it.
#include "input/InputTest.h"
#include "walk/WalkScript.h"

#include "app/CompilerSearch.h"
#include "app/QuorlinView.h"

#include <filesystem>

using namespace apptest;
using testsupport::ScreenInput;

namespace {

// The line of the text that starts at the nth line break from its end (0: the last line).
std::string LineFromEnd(const std::string& strText, int nFromEnd) {
    std::string strRest = strText;
    while (strRest.size() >= 2 && strRest.compare(strRest.size() - 2, 2, "\r\n") == 0) strRest.resize(strRest.size() - 2);
    for (int i = 0; i < nFromEnd; ++i) {
        const size_t nBreak = strRest.rfind("\r\n");
        strRest.resize(nBreak == std::string::npos ? 0 : nBreak);
    }
    const size_t nBreak = strRest.rfind("\r\n");
    return nBreak == std::string::npos ? strRest : strRest.substr(nBreak + 2);
}

bool StartsWith(const std::string& strText, const std::string& strStart) {
    return strText.compare(0, strStart.size(), strStart) == 0;
}

class FirstProjectWalk : public InputTest {
protected:
    // The path the person types into the file dialog, and the folder they name for the project.
    std::string m_strWsdl, m_strLocation;
    int m_nBrokenRow = 0;

    void SetUp() override {
        InputTest::SetUp();
        const std::string strGcc = FindDefaultGcc();
        ASSERT_FALSE(strGcc.empty()) << "no mingw-w64 gcc on this machine";
        Frame().m_nCompilerKind = CMainFrame::compilerMingwGcc;
        Frame().m_strGccPath = strGcc.c_str();
        m_strWsdl = Folder() + "blz_service.wsdl";
        std::filesystem::copy_file(std::string(KELVANE_CORPUS_DIR) + "/wsdl/savon/blz_service.wsdl", m_strWsdl);
        m_strLocation = Folder() + "first\\";
    }

    std::string Output() const { return Frame().GetSafeHwnd() ? OutputText() : std::string(); }
    HWND Dialog(const char* lpszCaption, int nID) const { return ::GetDlgItem(ShownWindow(lpszCaption), nID); }
    // Clicks the field of the shown dialog and types the text over what it holds.
    static bool TypeInto(HWND hField, const std::string& strText) {
        return hField && ScreenInput::clickCentre(hField) && ScreenInput::keys("End shift+Home BackSpace") &&
               ScreenInput::type(strText);
    }
    // Clicks the editor tab whose caption starts with the file's name.
    bool ClickTab(const std::string& strFile) const {
        CKLVTabClientWnd& client = Frame().m_MTIClientWnd;
        for (int i = 0; i < client.GetWorkspaceCount(); ++i) {
            CKLVTabWorkspace* pTabs = client.GetWorkspace(i);
            for (int j = 0; j < pTabs->GetItemCount(); ++j)
                if (StartsWith(static_cast<LPCSTR>(pTabs->GetItem(j)->GetCaption()), strFile))
                    return ScreenInput::clickClient(client.GetSafeHwnd(), pTabs->GetItem(j)->GetRect().CenterPoint());
        }
        return false;
    }
    CKLVSyntaxEditCtrl* ActiveEditor() const {
        CMDIChildWnd* pChild = Frame().MDIGetActive();
        auto* pView = pChild ? dynamic_cast<CquorlinView*>(pChild->GetActiveView()) : nullptr;
        return pView ? pView->GetEditCtrl() : nullptr;
    }
    bool HelpShown() const {
        const HWND hHelp = Frame().GetHelpWindow().GetSafeHwnd();
        return hHelp && ::IsWindowVisible(hHelp);
    }
    bool ActiveTabIs(const std::string& strFile) const {
        CMDIChildWnd* pChild = Frame().MDIGetActive();
        CString strTitle;
        if (pChild) pChild->GetWindowText(strTitle);
        return pChild && StartsWith(static_cast<LPCSTR>(strTitle), strFile);
    }

    // A Build menu command by its keys, ended when the Output pane's first line names what it
    // builds and the build has stopped: its last line then tells how it went.
    WalkStep Build(const char* lpszWhat, const char* lpszKeys, const std::string& strFirstLine, const std::string& strLastLine) {
        return WalkStep{lpszWhat, [lpszKeys] { return ScreenInput::keys(lpszKeys); },
                        [this, strFirstLine] { return StartsWith(Output(), strFirstLine) && !Frame().IsBuildRunning(); },
                        [this, strLastLine] {
                            return StartsWith(LineFromEnd(Output(), 0), strLastLine) ? std::string() : "the Output pane shows\n" + Output();
                        }};
    }

    std::vector<WalkStep> Walk() {
        const std::string strDll = m_strLocation + "blz.dll", strDemo = m_strLocation + "blz_demo.exe";
        const auto nothingWrong = [] { return std::string(); };
        return {
            {"File, New by Alt+F and Enter", [] { return ScreenInput::keys("alt+f Return"); },
             [] { return ShownWindow("New Project") != nullptr; }, nothingWrong},
            {"Import clicked", [this] { return ScreenInput::clickCentre(Dialog("New Project", IDC_IMPORT)); },
             [] { return ShownWindow("Open") != nullptr; }, nothingWrong},
            {"the WSDL's path typed into the file dialog",
             [this] { return ScreenInput::type(m_strWsdl) && ScreenInput::keys("Return"); },
             [this] { return !ShownWindow("Open") && ::GetWindowTextLengthA(Dialog("New Project", IDC_WSDL_FILE)) > 0; },
             [this] {
                 char szPath[MAX_PATH] = "";
                 ::GetWindowTextA(Dialog("New Project", IDC_WSDL_FILE), szPath, MAX_PATH);
                 return _stricmp(szPath, m_strWsdl.c_str()) == 0 ? std::string() : std::string("the WSDL field shows ") + szPath;
             }},
            {"the name and the location typed, then Enter",
             [this] {
                 return TypeInto(Dialog("New Project", IDC_NAME), "blz") && TypeInto(Dialog("New Project", IDC_LOCATION), m_strLocation) &&
                        ScreenInput::keys("Return");
             },
             [this] { return !ShownWindow("New Project") || !Record().boxes.empty(); },
             [this] {
                 if (!Record().boxes.empty()) return "a message box says " + Record().boxes.front();
                 const CProjectRecord* pProject = Frame().GetProject();
                 if (!pProject || pProject->name != "blz") return std::string("no project blz is open");
                 return Frame().FindTab("blz_api.c") >= 0 ? std::string() : std::string("no blz_api.c tab");
             }},
            Build("Build, Compile before any code is generated", "alt+b c",
                  "Compiling failed: " + m_strLocation + "blz_api.c holds no code yet", "Compiling failed: "),
            {"Build, Generate Code", [] { return ScreenInput::keys("alt+b g"); },
             [this] { return Output().find("Generat") != std::string::npos && Output().find("Successfully Generated!") != std::string::npos; },
             [this] { return Frame().tabModified(Frame().FindTab("blz_api.c")) ? std::string() : "the tab holds no new code"; }},
            Build("Build, Compile", "alt+b c", "Compiling " + strDll, "Successfully Compiled"),
            Build("Build, Compile Demo", "alt+b d", "Compiling " + strDemo, "Successfully Compiled"),
            Build("Build, Run Demo", "alt+b r", "Running ", "blz_demo.exe exited with code 0"),
            {"the blz_api.c tab clicked", [this] { return ClickTab("blz_api.c"); },
             [this] { return ActiveTabIs("blz_api.c") && ActiveEditor() && ::GetFocus() == ActiveEditor()->GetSafeHwnd(); },
             nothingWrong},
            {"a line that does not compile typed at the end",
             [] { return ScreenInput::keys("ctrl+End Return") && ScreenInput::type("int oops = nothere;") && ScreenInput::keys("ctrl+Home"); },
             [this] {
                 CKLVSyntaxEditCtrl* pEdit = ActiveEditor();
                 if (!pEdit || pEdit->GetCurRow() != 1) return false;
                 m_nBrokenRow = pEdit->GetRowCount();
                 return StartsWith(pEdit->GetRowText(m_nBrokenRow).GetString(), "int oops = nothere;");
             },
             nothingWrong},
            Build("Build, Compile of the broken source", "alt+b c", "Compiling " + strDll, "Compiling failed: "),
            {"F4 from the Output pane's first line",
             [this] {
                 return ScreenInput::clickClient(Frame().m_wndOutput.GetSafeHwnd(), POINT{40, 4}) && ScreenInput::keys("F4");
             },
             [this] { return ActiveEditor() && ActiveEditor()->GetCurRow() == m_nBrokenRow; },
             [this] {
                 return Output().find("blz_api.c:" + std::to_string(m_nBrokenRow) + ":") != std::string::npos
                            ? std::string() : "gcc named another line:\n" + Output();
             }},
            {"F1", [] { return ScreenInput::keys("F1"); },
             [this] { return HelpShown(); },
             [this] { return Frame().GetHelpWindow().GetShownText().empty() ? "the help shows no page" : std::string(); }},
            {"the help closed by Alt+F4", [] { return ScreenInput::keys("alt+F4"); },
             [this] { return !HelpShown(); }, nothingWrong},
            {"File, Exit by Alt+F and X", [] { return ScreenInput::keys("alt+f x"); },
             [hFrame = Frame().GetSafeHwnd()] { return !::IsWindow(hFrame); },
             [this] {
                 // The frame has gone, deleting itself.
                 m_pFrame = nullptr;
                 return Record().boxes.empty() ? std::string() : "a message box says " + Record().boxes.front();
             }},
        };
    }
};

TEST_F(FirstProjectWalk, FromFileNewToExitByClicksAndKeys) {
    CWalkScript walk(Walk());
    const bool bEnded = PumpAppUntil([&] { return walk.Ended(); }, 600000);
    ASSERT_TRUE(bEnded) << "hung at: " << walk.Where() << "\n" << Output();
    EXPECT_EQ(walk.Failure(), "");
    // The edited source was saved by Compile; Exit saved nothing it should not have.
    EXPECT_TRUE(std::filesystem::exists(m_strLocation + "blz_demo.exe"));
}

}  // namespace
