// SPDX-License-Identifier: Apache-2.0
// Keys pressed on the display as a person presses them: a menu command chosen with Enter opens its
// dialog and leaves it alone, and F4 from the Output pane puts the cursor on the character gcc
// names on a tab-indented line.
#include "input/InputTest.h"

#include "app/QuorlinView.h"
#include "support/TestFiles.h"

using namespace apptest;

namespace {

TEST_F(InputTest, AltFThenEnterOpensNewProjectAndTheEnterStaysWithTheMenu) {
    bool bShown = false;
    CWhenShown whenShown("New Project", [&](HWND) {
        bShown = true;
        // Escape comes after the Enter on the display: an Enter the dialog took as well pressed
        // its OK button before the Escape closes it.
        EXPECT_TRUE(testsupport::ScreenInput::keys("Escape"));
    });
    ASSERT_TRUE(testsupport::ScreenInput::keys("alt+f Return"));
    ASSERT_TRUE(PumpAppUntil([&] { return bShown && !ShownWindow("New Project"); }, 60000)) << "shown: " << bShown;
    EXPECT_TRUE(Record().boxes.empty()) << Record().boxes.front();
    EXPECT_EQ(Frame().GetProject(), nullptr);
}

TEST_F(InputTest, F4GoesToTheCharacterGccNamesOnATabIndentedLine) {
    UseProject(CProjectRecord::Windows);
    testsupport::writeBytes(Folder() + "calc_api.c", "int f(void)\r\n{\r\n\t\treturn x;\r\n}\r\n");
    // The build's output comes after the click that put the focus in the pane, and leaves the
    // pane's caret at its end: F4 goes from the first line, not from there.
    // gcc counts each tab to the next multiple of 8: the x after two tabs and "return " is its 24th column.
    Frame().setOutput("Compiling calc.dll\r\n");
    Frame().appendOutput("calc_api.c: In function 'f':\r\ncalc_api.c:3:24: error: 'x' undeclared\r\n");
    ASSERT_TRUE(testsupport::ScreenInput::keys("F4"));
    CKLVSyntaxEditCtrl* pEdit = nullptr;
    const bool bThere = PumpAppUntil([&] {
        CMDIChildWnd* pChild = Frame().MDIGetActive();
        auto* pView = pChild ? dynamic_cast<CquorlinView*>(pChild->GetActiveView()) : nullptr;
        pEdit = pView ? pView->GetEditCtrl() : nullptr;
        return pEdit && pEdit->GetCurRow() == 3;
    }, 60000);
    ASSERT_TRUE(bThere) << OutputText();
    EXPECT_EQ(pEdit->GetRowText(3).GetAt(pEdit->GetCurCharPos() - 1), 'x') << "character " << pEdit->GetCurCharPos();
    EXPECT_TRUE(Record().boxes.empty()) << Record().boxes.front();
}

}  // namespace
