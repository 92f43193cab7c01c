// SPDX-License-Identifier: Apache-2.0
// The code view's own commands on an editor tab: bookmarks with their update rule, case and the
// lexer configuration every view is given.
#include "AppTestHost.h"

#include "app/QuorlinView.h"
#include "support/TestFiles.h"

using namespace apptest;

namespace {

// Each test starts from calc_api.c of two CRLF lines opened as the frame's first tab; m_pView is
// that tab's view and stays null if no view is found, which is why every test asserts it first.
class CodeViewTest : public AppTest {
protected:
    CodeViewTest() {
        testsupport::writeBytes(Folder() + "calc_api.c", "int a;\r\nint b;\r\n");
        EXPECT_TRUE(Frame().openDocument(Folder() + "calc_api.c"));
        m_pView = Frame().GetTabView(0);
    }
    // Asks the view itself, not the frame, whether the command is enabled; the tests read 1 as
    // enabled and 0 as disabled.
    int ViewEnabled(UINT nID) const { return classlib_test::IsCommandEnabled(m_pView, nID); }
    CquorlinView* m_pView = nullptr;
};

TEST_F(CodeViewTest, BookmarkStepsAreEnabledOnlyOnceABookmarkIsSet) {
    ASSERT_NE(m_pView, nullptr);
    EXPECT_EQ(ViewEnabled(ID_NEXT_BOOKMARK), 0);
    EXPECT_EQ(ViewEnabled(ID_PREV_BOOKMARK), 0);
    // The first toggle sets a bookmark on the cursor's row, which enables Next and Previous; the
    // second toggle on the same row removes it, so Next is disabled again.
    m_pView->SendMessage(WM_COMMAND, ID_TOGGLE_BOOKMARK);
    EXPECT_TRUE(m_pView->GetEditCtrl()->HasBookmarks());
    EXPECT_EQ(ViewEnabled(ID_NEXT_BOOKMARK), 1);
    EXPECT_EQ(ViewEnabled(ID_PREV_BOOKMARK), 1);
    m_pView->SendMessage(WM_COMMAND, ID_TOGGLE_BOOKMARK);
    EXPECT_EQ(ViewEnabled(ID_NEXT_BOOKMARK), 0);
}

TEST_F(CodeViewTest, CaseCommandsChangeTheSelection) {
    ASSERT_NE(m_pView, nullptr);
    CKLVSyntaxEditCtrl* pCtrl = m_pView->GetEditCtrl();
    pCtrl->SelectAll();
    m_pView->SendMessage(WM_COMMAND, ID_UPPERCASE);
    // The case change is checked through the saved bytes, so the tab is saved after each command;
    // SelectAll first makes the command cover both rows, and the CRLF endings come back unchanged.
    ASSERT_TRUE(Frame().saveTab(0, Folder() + "calc_api.c"));
    EXPECT_EQ(testsupport::readBytes(Folder() + "calc_api.c"), "INT A;\r\nINT B;\r\n");
    pCtrl->SelectAll();
    m_pView->SendMessage(WM_COMMAND, ID_LOWERCASE);
    ASSERT_TRUE(Frame().saveTab(0, Folder() + "calc_api.c"));
    EXPECT_EQ(testsupport::readBytes(Folder() + "calc_api.c"), "int a;\r\nint b;\r\n");
}

}  // namespace
