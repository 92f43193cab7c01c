// SPDX-License-Identifier: Apache-2.0
// The mouse at the control, as messages: word selection with Ctrl, the selection margin and its
// answer from the parent, column selection with Alt, dragging the selection with its drop and
// copy, the auto-scroll timer, and a double click on a placeholder.
#include "SyntaxEditCtrlInputTest.h"

namespace {

// Drives the left button through messages: press and move hold VK_LBUTTON in the key state,
// release does not, so the control sees the button up when WM_LBUTTONUP arrives.
class MouseTest : public InputTest {
protected:
    // Counts WM_CONTEXTMENU messages that reach the parent while CountContextMenus is its window
    // procedure; the test resets it before use.
    static inline int s_nParentContextMenus = 0;
    // After counting, every message goes on to NotifyRecorder::WndProc, so the parent keeps
    // recording notifications meanwhile.
    static LRESULT CALLBACK CountContextMenus(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
        if (nMsg == WM_CONTEXTMENU) ++s_nParentContextMenus;
        return NotifyRecorder::WndProc(hWnd, nMsg, wParam, lParam);
    }
    // The pixel in the middle of a cell (zero-based) of a screen row.
    CPoint Cell(int nCell, int nScreenRow) const {
        // CellX and RowY give a cell's left and top edges; adding half a character width and half
        // a row height lands in its middle.
        return CPoint(CellX(nCell) + m_ctrl.GetCharWidth() / 2, RowY(nScreenRow) + m_ctrl.GetRowHeight() / 2);
    }
    // Presses, moves and releases the left button with keys held.
    void Press(CPoint pt, std::initializer_list<int> keys = {}) {
        m_ctrl.SetFocus();
        ScopedKeys held(WithButton(keys));
        Mouse(WM_LBUTTONDOWN, pt.x, pt.y);
    }
    void MoveTo(CPoint pt, std::initializer_list<int> keys = {}) {
        ScopedKeys held(WithButton(keys));
        Mouse(WM_MOUSEMOVE, pt.x, pt.y);
    }
    void Release(CPoint pt, std::initializer_list<int> keys = {}) {
        ScopedKeys held(keys);
        Mouse(WM_LBUTTONUP, pt.x, pt.y);
    }
    // Sends timer 100, the auto-scroll timer; with bButtonDown FALSE the button is up in the key
    // state, as if released where the control did not see it.
    void Tick(BOOL bButtonDown = TRUE) {
        ScopedKeys held(bButtonDown ? std::vector<int>{VK_LBUTTON} : std::vector<int>{});
        m_ctrl.SendMessage(WM_TIMER, 100);
    }
    CString Selected() {
        CString strText;
        m_ctrl.GetSelectedText(strText);
        return strText;
    }

private:
    static std::vector<int> WithButton(std::initializer_list<int> keys) {
        std::vector<int> withButton(keys);
        withButton.push_back(VK_LBUTTON);
        return withButton;
    }
};

}  // namespace

TEST_F(MouseTest, CtrlClickSelectsTheWordAndShiftClickExtends) {
    Open("int value=count;\r\nnext");
    // In "int value=count;" cell 12 is the "u" of "count"; Ctrl+click selects the whole word, and
    // the release ends the operation.
    Press(Cell(12, 0), {VK_CONTROL});
    Release(Cell(12, 0));
    EXPECT_EQ(Selected(), "count");
    EXPECT_FALSE(m_ctrl.IsMouseOperation());
    Press(Cell(9, 0));   // on the delimiter: that one character
    Release(Cell(9, 0));
    EXPECT_FALSE(m_ctrl.IsSelectionExist());
    // A double click on the "=" selects just that delimiter.
    m_ctrl.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(Cell(9, 0).x, Cell(9, 0).y));
    Release(Cell(9, 0));
    EXPECT_EQ(Selected(), "=");
    // A click in the middle of a cell puts the caret before it: after "ne" on row 2, and before
    // "v" for the Shift+click, which extends the selection from the caret to there.
    Press(Cell(2, 1));
    Release(Cell(2, 1));
    Press(Cell(4, 0), {VK_SHIFT});
    Release(Cell(4, 0));
    EXPECT_EQ(Selected(), "value=count;\r\nne");
}

TEST_F(MouseTest, MarginClickTogglesABreakpointUnlessTheParentTakesIt) {
    Open("a\r\nb\r\nc");
    // x = 3 is in the selection margin, on the second screen row, which shows row 2.
    const CPoint ptMargin(3, RowY(1) + 2);
    Press(ptMargin);
    Release(ptMargin);
    EXPECT_TRUE(m_ctrl.HasRowMark(2, "Breakpoint"));
    EXPECT_EQ(m_ctrl.GetCurRow(), 2);
    const auto& log = NotifyRecorder::Log();
    // The click is reported to the parent as a margin click with the row in nValue1.
    auto it = std::find_if(log.begin(), log.end(), [](const RecordedNotify& n) { return n.nCode == KLVSEN_MARGINCLICK; });
    ASSERT_NE(it, log.end());
    EXPECT_EQ(it->nValue1, 2);
    // A nonzero answer from the parent stops the toggle, so the mark stays; with 0 the next click
    // removes it.
    NotifyRecorder::s_lMarginClickAnswer = 1;
    Press(ptMargin);
    Release(ptMargin);
    EXPECT_TRUE(m_ctrl.HasRowMark(2, "Breakpoint")) << "the parent answered nonzero";
    NotifyRecorder::s_lMarginClickAnswer = 0;
    Press(ptMargin);
    Release(ptMargin);
    EXPECT_FALSE(m_ctrl.HasRowMark(2, "Breakpoint"));
    Press(CPoint(3, RowY(8)));   // below the text: no row under the press
    Release(CPoint(3, RowY(8)));
    EXPECT_FALSE(m_ctrl.HasRowMark(3, "Breakpoint"));
}

TEST_F(MouseTest, AltDragSelectsAColumnPastAShortRow) {
    Open("abcdefgh\r\nab\r\nabcdefgh");
    // Cell 2 puts the caret before "c", at column 3; moving to cell 6 on row 2, where "ab" ends at
    // column 3, leaves the caret at column 7 in virtual space.
    Press(Cell(2, 0), {VK_MENU});
    MoveTo(Cell(6, 1), {VK_MENU});
    EXPECT_TRUE(m_ctrl.IsColumnSelection());
    EXPECT_EQ(m_ctrl.GetCurRow(), 2);
    EXPECT_EQ(m_ctrl.GetCurCol(), 7) << "past the row's end at column 3";
    MoveTo(Cell(6, 2), {VK_MENU});
    Release(Cell(6, 2));
    // Each row of the column gives cells 2 to 5 followed by a break.
    EXPECT_EQ(Selected(), "cdef\r\n    \r\ncdef\r\n") << "the short row is filled with spaces";
}

TEST_F(MouseTest, DraggingTheSelectionDropsMovesOrCopies) {
    struct Case {
        const char* name;
        int nDropCell;
        std::initializer_list<int> keys;
        const char* expected;
        const char* step;
    };
    // The press is inside the "hello" selection, so it starts a drag: releasing at cell 3, still
    // inside it, drops nothing and clears the selection, while cell 11, the text's end, moves the
    // text there or, with Ctrl held, copies it.
    const Case cases[] = {
        {"released inside: nothing", 3, {}, "hello world", nullptr},
        {"moved to the end", 11, {}, " worldhello", "Move"},
        {"copied with Ctrl", 11, {VK_CONTROL}, "hello worldhello", "Copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctrl.DestroyWindow();
        Open("hello world");
        ASSERT_TRUE(m_ctrl.SetSelection(1, 1, 1, 6, FALSE));
        Press(Cell(1, 0));
        MoveTo(Cell(c.nDropCell, 0), c.keys);
        Release(Cell(c.nDropCell, 0), c.keys);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_FALSE(m_ctrl.IsMouseOperation());
        // A drop inside the selection leaves the text unchanged and nothing to undo.
        if (!c.step) {
            EXPECT_FALSE(m_ctrl.IsSelectionExist());
            EXPECT_FALSE(m_ctrl.CanUndo());
            continue;
        }
        EXPECT_EQ(Selected(), "hello") << "the dropped text stays selected";
        EXPECT_EQ(LastStepName(), c.step);
        // The move or copy was a single undo step.
        m_ctrl.Undo();
        EXPECT_EQ(Text(), "hello world") << "one step";
    }
}

TEST_F(MouseTest, HoldingTheButtonBelowTheTextScrollsThreeRowsATick) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "row " + std::to_string(i) + "\r\n";
    Open(text);
    const int nVisible = m_ctrl.GetVisibleRowCount();
    // Starts a selection and moves below the text; each timer tick then moves the caret 3 rows and
    // scrolls so that the caret row is the last row shown.
    Press(Cell(1, 1));
    const CPoint ptBelow(CellX(1), 200 + 5);
    MoveTo(ptBelow);
    int nRow = m_ctrl.GetCurRow();
    for (int i = 0; i < 4; ++i) {
        Tick();
        EXPECT_EQ(m_ctrl.GetCurRow(), nRow + 3);
        EXPECT_EQ(m_ctrl.GetDocRow(m_ctrl.GetTopRow(), nVisible), m_ctrl.GetCurRow()) << "the caret row is in view";
        nRow = m_ctrl.GetCurRow();
    }
    EXPECT_TRUE(m_ctrl.IsSelectionExist());
    // A tick with the button up ends the selecting and stops timer 100.
    Tick(FALSE);   // the button went up where the control did not see it
    EXPECT_FALSE(m_ctrl.IsMouseOperation() && m_ctrl.m_bSelecting);
    EXPECT_FALSE(::KillTimer(m_ctrl.GetSafeHwnd(), 100));
}

TEST_F(MouseTest, ClickOnANodeAndDoubleClickOnAPlaceholderToggleTheBlock) {
    m_schema.Add(2, 3, 4, 0);
    OpenWithSchema("a\r\nb {\r\n x\r\n}\r\ne\r\n", &m_schema);
    CRect rcNode;
    // Node 1 belongs to the block on row 2; a click on it collapses the block.
    m_ctrl.GetNodeRect(1, rcNode);
    Press(rcNode.CenterPoint());
    Release(rcNode.CenterPoint());
    EXPECT_TRUE(m_ctrl.HasRowMark(2, "Collapsed"));
    // A paint comes before the placeholder's rectangle is read, since the double click has to hit
    // it.
    Paint();
    CKLVSyntaxEditLineMarkValue value;
    ASSERT_TRUE(m_ctrl.HasRowMark(2, "Collapsed", &value));
    const CRect rcBox =
        static_cast<CKLVSyntaxEditCollapsedData*>(value.GetPtr())->rcPlaceholder + CPoint(m_ctrl.GetTextLeftOffset(), 0);
    // A double click on the placeholder opens the block again.
    m_ctrl.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(rcBox.CenterPoint().x, rcBox.CenterPoint().y));
    EXPECT_FALSE(m_ctrl.HasRowMark(2, "Collapsed"));
}

TEST_F(MouseTest, RightDragDropsThroughTheDragMenuCommandsAndTheContextMenuGoesToTheParent) {
    Open("hello world");
    ASSERT_TRUE(m_ctrl.SetSelection(1, 1, 1, 6, FALSE));
    m_ctrl.SetFocus();
    {
        // With the right button held, a press inside the selection and a move to cell 11 start a
        // right drag with a drop allowed there.
        ScopedKeys held({VK_RBUTTON});
        Mouse(WM_RBUTTONDOWN, Cell(1, 0).x, Cell(1, 0).y);
        Mouse(WM_MOUSEMOVE, Cell(11, 0).x, Cell(11, 0).y);
    }
    EXPECT_TRUE(m_ctrl.m_bRightDrag);
    EXPECT_TRUE(m_ctrl.m_bDropAllowed);
    // The drag menu's copy command inserts the selection at the drop point and ends the right
    // drag.
    m_ctrl.SendMessage(WM_COMMAND, KLV_ID_SYNTAXEDIT_DROPCOPY);
    EXPECT_EQ(Text(), "hello worldhello");
    EXPECT_FALSE(m_ctrl.m_bRightDrag);
    m_ctrl.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(m_ctrl.IsMouseOperation());

    // Outside a selection the right button moves the caret, and the menu is the parent's.
    m_ctrl.ClearSelection();
    // A right press outside any selection moves the caret: cell 3 gives column 4.
    Mouse(WM_RBUTTONDOWN, Cell(3, 0).x, Cell(3, 0).y);
    EXPECT_EQ(m_ctrl.GetCurCol(), 4);
    CPoint ptScreen = Cell(3, 0);
    m_ctrl.ClientToScreen(&ptScreen);
    s_nParentContextMenus = 0;
    // The parent's window procedure is swapped for the counter only for this one message, and the
    // old procedure, returned by SetWindowLongPtrA, is put back right after.
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(m_parent.GetSafeHwnd(), GWLP_WNDPROC,
                                                                   reinterpret_cast<LONG_PTR>(&CountContextMenus)));
    m_ctrl.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_ctrl.GetSafeHwnd()), MAKELPARAM(ptScreen.x, ptScreen.y));
    ::SetWindowLongPtrA(m_parent.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOld));
    // The control passes the context menu on to its parent once and holds no capture afterwards.
    EXPECT_EQ(s_nParentContextMenus, 1);
    EXPECT_NE(::GetCapture(), m_ctrl.GetSafeHwnd());
}

TEST_F(MouseTest, PressingBesideTheTextSelectsWholeRows) {
    Open("one\r\ntwo\r\nthree\r\nfour");
    const int xGutter = m_ctrl.GetTextLeftOffset() - 2;   // beside the text, past the margin
    // A press beside row 2 selects that whole row with its break.
    Press(CPoint(xGutter, RowY(1) + 2));
    EXPECT_EQ(Selected(), "two\r\n");
    MoveTo(CPoint(xGutter, RowY(2) + 2));
    Release(CPoint(xGutter, RowY(2) + 2));
    EXPECT_EQ(Selected(), "two\r\nthree\r\n");
    // After dragging down over row 3 the caret sits at the start of row 4, below the selected
    // rows.
    EXPECT_EQ(m_ctrl.GetCurRow(), 4) << "the caret goes below the rows";
    Press(CPoint(xGutter, RowY(2) + 2));
    // Dragging up from row 3 keeps row 3 in, so rows 1 to 3 are selected.
    MoveTo(CPoint(xGutter, RowY(0) + 2));
    Release(CPoint(xGutter, RowY(0) + 2));
    EXPECT_EQ(Selected(), "one\r\ntwo\r\nthree\r\n") << "upwards the pressed row stays in";
}
