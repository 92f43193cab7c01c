// SPDX-License-Identifier: Apache-2.0
// Find and replace and Go To Line on a syntax view in a small MDI program: the search's
// direction, whole words and case, no wrap-around, Replace All as one undo step, the dialog's
// buttons and histories, and the Go To dialog's clamping. Dialogs are driven by messages.
#include "SyntaxEditMdiHost.h"
#include "toolkit/syntaxedit/text/SyntaxEditTestSupport.h"
#include "toolkit/syntaxedit/view/SyntaxEditGoToLineDlg.h"

namespace {

class FindTest : public ::testing::Test {
protected:
    // Each test works on a new untitled document of the plain template and its first view; the
    // text goes in through SetText rather than as typing, so the undo checks below see only the
    // tests' own edits.
    void Open(const std::string& text) {
        m_pDoc = m_host.pPlain->OpenDocumentFile(nullptr);
        ASSERT_NE(m_pDoc, nullptr);
        SyntaxMdiHost::SetText(m_pDoc, text);
        m_pView = SyntaxMdiHost::Views(m_pDoc).front();
        m_pCtrl = m_pView->GetEditCtrl();
    }
    std::string Text() { return Rows(*m_pCtrl->GetBuffer()); }
    // The selection as "row:start-end" in display columns, or "none".
    std::string Selection() {
        CPoint ptStart, ptEnd;
        if (!m_pCtrl->GetSelection(ptStart, ptEnd)) return "none";
        // Only the start row is written, since every match here lies on one row; columns count
        // from 1 and the end is one past the last character, so beta in 'alpha beta' reads 1:7-11.
        return std::to_string(ptStart.y) + ":" + std::to_string(ptStart.x) + "-" + std::to_string(ptEnd.x);
    }
    CKLVSyntaxEditFindReplaceDlg& Dialog() { return m_pView->GetFindReplaceDlg(); }
    void Command(CWnd& dlg, int nID, int nCode = BN_CLICKED) {
        // The control's own handle goes in lParam, as a real notification would carry it; with the
        // default BN_CLICKED the message stands for a button click.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, nCode), reinterpret_cast<LPARAM>(::GetDlgItem(dlg.m_hWnd, nID)));
    }
    // Types into a combo box of the dialog as the user would.
    void TypeInto(int nID, const char* text) {
        ::SetWindowTextA(::GetDlgItem(Dialog().m_hWnd, nID), text);
        // The edit-change notification is sent after the text is set, so the dialog handles it as
        // it would typing; the enabled state of the replace buttons checked below follows from it.
        Command(Dialog(), nID, CBN_EDITCHANGE);
    }
    BOOL IsEnabled(CWnd& dlg, int nID) { return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, nID)); }

    SyntaxMdiHost m_host;
    CDocument* m_pDoc = nullptr;
    CRecordingSyntaxView* m_pView = nullptr;
    CKLVSyntaxEditCtrl* m_pCtrl = nullptr;
};

TEST_F(FindTest, DownAndUpWithoutWrappingRound) {
    Open("alpha beta\r\ngamma beta\r\nbeta");
    struct Case {
        int nRow, nCol;
        BOOL bDown;
        std::string expected;   // the selection after the search
    } cases[] = {
        {1, 1, TRUE, "1:7-11"}, {1, 8, TRUE, "2:7-11"}, {2, 11, TRUE, "3:1-5"},
        {3, 5, FALSE, "3:1-5"}, {3, 1, FALSE, "2:7-11"}, {2, 6, FALSE, "1:7-11"},
    };
    // From 1:8, inside the first beta, down skips the match it started in and finds row 2's; from
    // 3:5, the end of the last row, up still finds the beta that ends there; from 2:6, up finds
    // row 1's.
    for (const Case& c : cases) {
        m_pCtrl->SetCurPos(c.nRow, c.nCol);
        EXPECT_TRUE(m_pCtrl->Find("beta", FALSE, FALSE, c.bDown)) << c.nRow << ":" << c.nCol;
        EXPECT_EQ(Selection(), c.expected) << c.nRow << ":" << c.nCol;
        // Down leaves the caret after the match and up at its start; substr(2) drops 'r:' and stoi
        // stops at '-', which works because every row here is one digit.
        EXPECT_EQ(m_pCtrl->GetCurCol(), c.bDown ? std::stoi(c.expected.substr(c.expected.find('-') + 1)) : std::stoi(c.expected.substr(2)));
    }
    // From a selection, up starts at its start: the match before it, not the selection again.
    m_pCtrl->SetSelection(2, 7, 2, 11);
    EXPECT_TRUE(m_pCtrl->Find("beta", FALSE, FALSE, FALSE));
    EXPECT_EQ(Selection(), "1:7-11");
    // Nothing below: the message, and the selection and text as they were.
    m_pCtrl->SetCurPos(3, 5);
    // FALSE asks for the Find form; 101 is the combo the search text is typed into and 106 the
    // button that searches.
    Dialog().ShowDialog(m_pView, FALSE);
    TypeInto(101, "alpha");
    Command(Dialog(), 106);
    // 'alpha' lies only behind the caret at 3:5 and the search does not wrap, so it reports
    // through the recorded message box instead of selecting.
    EXPECT_EQ(m_host.app.m_boxes, std::vector<std::string>{"Finished searching!"});
    EXPECT_EQ(Selection(), "none");
    EXPECT_EQ(m_pCtrl->GetCurRow(), 3);
    EXPECT_EQ(Text(), "alpha beta|gamma beta|beta");
    Dialog().CloseDialog();
}

TEST_F(FindTest, WholeWordAndMatchCase) {
    Open("alphabet bet Bet");
    const struct {
        const char* text;
        BOOL bWholeWord, bMatchCase;
        std::string expected;
    } cases[] = {
        {"bet", FALSE, FALSE, "1:6-9"}, {"bet", TRUE, FALSE, "1:10-13"}, {"Bet", TRUE, TRUE, "1:14-17"},
        {"BET", FALSE, TRUE, "none"},   {"BET", FALSE, FALSE, "1:6-9"},  {"alpha", TRUE, FALSE, "none"},
    };
    // In 'alphabet bet Bet' plain 'bet' matches inside alphabet at 6-9, whole words move it to
    // 10-13, case then picks Bet at 14-17, and 'alpha' as a whole word finds nothing because it
    // only begins alphabet.
    for (const auto& c : cases) {
        m_pCtrl->SetCurPos(1, 1);
        EXPECT_EQ(m_pCtrl->Find(c.text, c.bWholeWord, c.bMatchCase, TRUE), c.expected != "none") << c.text;
        EXPECT_EQ(Selection(), c.expected) << c.text << " " << c.bWholeWord << c.bMatchCase;
    }
}

TEST_F(FindTest, ReplaceAllReplacesEachOriginalOnceAsOneUndoStep) {
    Open("ab x ab\r\nabab\r\nnone");
    m_pCtrl->SetCurPos(3, 2);
    Dialog().ShowDialog(m_pView, TRUE);
    TypeInto(101, "ab");
    // With only a search text, the replace buttons 107 and 108 stay disabled while 106 is enabled;
    // typing a replace text into 100 enables them.
    EXPECT_FALSE(IsEnabled(Dialog(), 107));
    EXPECT_FALSE(IsEnabled(Dialog(), 108));
    EXPECT_TRUE(IsEnabled(Dialog(), 106));
    TypeInto(100, "abc");
    EXPECT_TRUE(IsEnabled(Dialog(), 107));
    EXPECT_TRUE(IsEnabled(Dialog(), 108));
    // Four matches, two on row 1 and two in abab; each original ab is replaced once, so the ab
    // inside each inserted abc is not replaced again, which gives abcabc.
    Command(Dialog(), 108);
    EXPECT_EQ(Text(), "abc x abc|abcabc|none");
    EXPECT_EQ(m_host.app.m_boxes, std::vector<std::string>{"4 match found and replaced!"});
    EXPECT_EQ(m_pCtrl->GetCurRow(), 3) << "the caret is put back";
    CKLVSyntaxEditCommand* pStep = m_pCtrl->GetBuffer()->GetUndoManager()->GetLastCommand();
    ASSERT_NE(pStep, nullptr);
    EXPECT_STREQ(pStep->GetCommandText(), "Replace all");
    // All four replacements form one undo step named Replace all: one Undo restores the text and
    // leaves nothing more to undo.
    m_pCtrl->Undo();
    EXPECT_EQ(Text(), "ab x ab|abab|none");
    EXPECT_FALSE(m_pCtrl->CanUndo());
    EXPECT_EQ(m_pView->ReplaceAll("", "x", FALSE, FALSE), 0);
    Dialog().CloseDialog();
    // A text the control may not change: nothing is replaced, nothing counted.
    CRecordingSyntaxView::s_bCanChange = FALSE;
    // The flag is static, and the host's constructor sets it back to TRUE, so it does not carry
    // into later tests.
    EXPECT_EQ(m_pView->ReplaceAll("ab", "abc", FALSE, FALSE), 0);
    EXPECT_EQ(Text(), "ab x ab|abab|none");
}

TEST_F(FindTest, ReplaceReplacesTheMatchingSelectionThenFindsTheNext) {
    Open("one two one");
    Dialog().ShowDialog(m_pView, TRUE);
    TypeInto(101, "one");
    TypeInto(100, "1");
    m_pCtrl->SetCurPos(1, 1);
    Command(Dialog(), 107);   // nothing selected: only finds
    EXPECT_EQ(Text(), "one two one");
    EXPECT_EQ(Selection(), "1:1-4");
    // Now the selection matches 'one', so it becomes 1 and the search goes on: in '1 two one' the
    // next match is at 1:7-10.
    Command(Dialog(), 107);
    EXPECT_EQ(Text(), "1 two one");
    EXPECT_EQ(Selection(), "1:7-10");
    Dialog().CloseDialog();
}

TEST_F(FindTest, EnterInTheFindFormFindsEvenWithAReplaceTextLeftOver) {
    Open("one one");
    Dialog().ShowDialog(m_pView, TRUE);
    // The dialog keeps these texts across closing, so the Find form opened below still has 'one'
    // to search for and 'two' left over as the replace text.
    TypeInto(101, "one");
    TypeInto(100, "two");
    Dialog().CloseDialog();
    m_pCtrl->SetCurPos(1, 1);
    // The Find form asked for while the Replace form is open replaces it.
    Dialog().ShowDialog(m_pView, TRUE);
    Dialog().ShowDialog(m_pView, FALSE);
    EXPECT_EQ(::GetDlgItem(Dialog().m_hWnd, 100), nullptr);
    EXPECT_FALSE(Dialog().m_bReplaceMode);
    MSG msg{Dialog().m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    // PreTranslateMessage takes Enter and searches; the left-over replace text is not used.
    EXPECT_TRUE(Dialog().PreTranslateMessage(&msg));
    EXPECT_EQ(Text(), "one one") << "the Find form never replaces";
    EXPECT_EQ(Selection(), "1:1-4");
    Dialog().CloseDialog();
}

TEST_F(FindTest, HistoriesRoundTripThroughTheProfileWithoutDuplicates) {
    Open("a b");
    Dialog().ShowDialog(m_pView, TRUE);
    // 'a' searched twice is kept once, while 'A' differs by case and counts as its own entry, the
    // last of three.
    for (const char* text : {"a", "b", "a", "A"}) {
        TypeInto(101, text);
        Command(Dialog(), 106);
    }
    TypeInto(100, "x");
    Command(Dialog(), 107);
    Command(Dialog(), 107);
    Dialog().CloseDialog();
    CWinApp& app = m_host.app;
    EXPECT_EQ(app.GetProfileInt("Settings", "FindHistoryCount", -1), 3u);
    EXPECT_STREQ(app.GetProfileString("Settings", "FindHistory_2"), "A");
    EXPECT_EQ(app.GetProfileInt("Settings", "ReplaceHistoryCount", -1), 1u);
    // Read back: a list of 60 gives 50; a missing key ends the list.
    app.WriteProfileInt("Settings", "FindHistoryCount", 60);
    for (int i = 0; i < 60; ++i)
        app.WriteProfileString("Settings", ("FindHistory_" + std::to_string(i)).c_str(), ("t" + std::to_string(i)).c_str());
    app.WriteProfileInt("Settings", "ReplaceHistoryCount", 4);
    app.WriteProfileString("Settings", "ReplaceHistory_0", "r0");
    app.WriteProfileString("Settings", "ReplaceHistory_1", "r0");
    // A null value deletes the key, so reading stops at index 2 and r3 is never read; the repeated
    // r0 is kept once, which leaves one entry.
    app.WriteProfileString("Settings", "ReplaceHistory_2", nullptr);
    app.WriteProfileString("Settings", "ReplaceHistory_3", "r3");
    CKLVSyntaxEditFindReplaceDlg& dlg = Dialog();
    ASSERT_TRUE(dlg.ShowDialog(m_pView, TRUE));
    EXPECT_EQ(dlg.m_cmbFind.GetCount(), int(CKLVSyntaxEditFindReplaceDlg::kMaxHistory));
    EXPECT_EQ(dlg.m_cmbReplace.GetCount(), 1);
    dlg.CloseDialog();
    EXPECT_EQ(app.GetProfileInt("Settings", "FindHistoryCount", -1), 50u);
}

TEST_F(FindTest, FindNextCommandIsEnabledOnlyWithASearchText) {
    Open("abc");
    EXPECT_EQ(IsCommandEnabled(m_pView, ID_EDIT_REPEAT), 0);
    Dialog().m_strFindText = "b";
    EXPECT_EQ(IsCommandEnabled(m_pView, ID_EDIT_REPEAT), 1);
    // The command searches with the dialog's stored text and selects the b of abc.
    m_pView->SendMessage(WM_COMMAND, ID_EDIT_REPEAT);
    EXPECT_EQ(Selection(), "1:2-3");
}

TEST_F(FindTest, GoToLineClampsAndRemembersItsPlace) {
    Open(NumberedText(41));
    CKLVSyntaxEditGoToLineDlg dlg;
    ASSERT_TRUE(dlg.ShowDialog(m_pCtrl, FALSE, FALSE));
    char label[64] = {};
    ::GetDlgItemTextA(dlg.m_hWnd, 100, label, sizeof label);
    EXPECT_STREQ(label, "&Line number (1 - 41):");
    const struct {
        const char* typed;
        int nRow;
        const char* shown;
    } cases[] = {{"0", 1, "1"}, {"99", 41, "41"}, {"17", 17, "17"}, {"", 1, "1"}};
    // Typed values are clamped to 1..41 and the clamped value is written back into the edit: 0
    // gives 1, 99 gives 41, and an empty edit goes to row 1 without a message box.
    for (const auto& c : cases) {
        ::SetDlgItemTextA(dlg.m_hWnd, 101, c.typed);
        Command(dlg, 102);
        EXPECT_EQ(m_pCtrl->GetCurRow(), c.nRow) << c.typed;
        char shown[16] = {};
        ::GetDlgItemTextA(dlg.m_hWnd, 101, shown, sizeof shown);
        EXPECT_STREQ(shown, c.shown) << c.typed;
    }
    EXPECT_TRUE(m_host.app.m_boxes.empty()) << "an empty edit is no error";
    const HWND hFirst = dlg.m_hWnd;
    // A second ShowDialog while the dialog is open keeps the same window instead of creating
    // another.
    ASSERT_TRUE(dlg.ShowDialog(m_pCtrl, FALSE, FALSE));
    EXPECT_EQ(dlg.m_hWnd, hFirst) << "showing again only brings it forward";
    dlg.SetWindowPos(nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Enter goes; with close-after-go the dialog closes and keeps its place.
    ASSERT_TRUE(dlg.ShowDialog(m_pCtrl, FALSE, TRUE));
    ::SetDlgItemTextA(dlg.m_hWnd, 101, "5");
    MSG msg{dlg.m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    // With close-after-go the window is destroyed and m_hWnd becomes null, while m_ptPosition
    // keeps the place for the next opening.
    EXPECT_TRUE(dlg.PreTranslateMessage(&msg));
    EXPECT_EQ(m_pCtrl->GetCurRow(), 5);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_ptPosition, CPoint(40, 50));
    ASSERT_TRUE(dlg.ShowDialog(m_pCtrl));
    CRect rc;
    dlg.GetWindowRect(&rc);
    EXPECT_EQ(rc.TopLeft(), CPoint(40, 50));
    dlg.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

}  // namespace
