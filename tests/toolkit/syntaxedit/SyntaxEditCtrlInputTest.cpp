// SPDX-License-Identifier: Apache-2.0
// Keys and typed characters sent to the control as messages: caret movement, indentation,
// auto-indent and virtual space, row deletion, the undo steps typing makes, and the keys being
// held off while the mouse works.
#include "SyntaxEditCtrlInputTest.h"

namespace {

// One row of the key table: the text opened, the caret before, whether Tab inserts spaces, the
// inputs sent in order, and the text, caret and virtual column expected after all of them.
struct KeyCase {
    const char* name;
    const char* text;
    int nRow, nCol;           // the caret before (display column)
    BOOL bTabWithSpace;
    std::vector<Input> inputs;
    const char* expected;     // rows joined by '|'
    int nExpectRow, nExpectCol;
    // The expected m_nVirtualCol, nonzero only where the caret stands in indentation shown on
    // screen but not yet in the text, as after Enter at a row end.
    int nExpectVirtualCol;
};

}  // namespace

TEST_F(InputTest, KeysMoveTheCaretAndEditAsTheTableSays) {
    // Tab stops fall every 4 display columns in these traces: in "\t  x" the tab covers columns
    // 1-4, the spaces 5-6 and x is at 7, so the row end is 8; after Enter there the new row is
    // empty, the caret column is 1 and the virtual column 7 keeps it under the x.
    const KeyCase cases[] = {
        {"Home to the text", "    x", 1, 1, FALSE, {KeyIn(VK_HOME)}, "    x", 1, 5, 0},
        {"Home again to the start", "    x", 1, 1, FALSE, {KeyIn(VK_HOME), KeyIn(VK_HOME)}, "    x", 1, 1, 0},
        {"Tab as spaces to the next stop", "ab", 1, 3, TRUE, {CharIn('\t')}, "ab  ", 1, 5, 0},
        {"Tab after spaces makes them tabs", "ab  ", 1, 5, FALSE, {CharIn('\t')}, "ab\t\t", 1, 9, 0},
        {"Shift+Tab back a stop, text kept", "abcdefghijk", 1, 9, FALSE, {CharIn('\t', {VK_SHIFT})}, "abcdefghijk", 1, 5, 0},
        {"Enter at the row end indents on screen only", "\t  x", 1, 8, FALSE, {CharIn('\r')}, "\t  x|", 2, 1, 7},
        {"typing there stores the indentation", "\t  x", 1, 8, FALSE, {CharIn('\r'), CharIn('y')}, "\t  x|\t  y", 2, 8, 0},
        {"Enter before text indents it with characters", "\t  ab", 1, 8, FALSE, {CharIn('\r')}, "\t  a|\t  b", 2, 7, 0},
        {"Backspace in virtual space leaves the text", "\tx", 1, 6, FALSE, {CharIn('\r'), KeyIn(VK_BACK)}, "\tx|", 2, 1, 0},
        {"Ctrl+L on the last row keeps it", "one\r\ntwo", 2, 1, FALSE, {CharIn(12, {VK_CONTROL})}, "one|", 2, 1, 0},
        {"Ctrl+L on a middle row", "a\r\nb\r\nc", 2, 1, FALSE, {CharIn(12, {VK_CONTROL})}, "a|c", 2, 1, 0},
        {"Left from the start goes up", "abc\r\nd", 2, 1, FALSE, {KeyIn(VK_LEFT)}, "abc|d", 1, 4, 0},
        {"Right past the end goes down", "ab\r\nc", 1, 3, FALSE, {KeyIn(VK_RIGHT)}, "ab|c", 2, 1, 0},
        {"Down on the last row goes to its end", "ab\r\ncd", 2, 1, FALSE, {KeyIn(VK_DOWN)}, "ab|cd", 2, 3, 0},
        {"Up keeps the preferred column", "abcdef\r\nx\r\nabcdef", 3, 5, FALSE, {KeyIn(VK_UP), KeyIn(VK_UP)}, "abcdef|x|abcdef", 1, 5, 0},
        {"Ctrl+End, Ctrl+Home", "ab\r\ncd", 1, 2, FALSE, {KeyIn(VK_END, {VK_CONTROL}), KeyIn(VK_HOME, {VK_CONTROL})}, "ab|cd", 1, 1, 0},
        {"Backspace joins rows", "ab\r\ncd", 2, 1, FALSE, {KeyIn(VK_BACK)}, "abcd", 1, 3, 0},
        {"Delete joins rows", "ab\r\ncd", 1, 3, FALSE, {KeyIn(VK_DELETE)}, "abcd", 1, 3, 0},
        {"Ctrl+Backspace takes the word", "foo bar", 1, 8, FALSE, {KeyIn(VK_BACK, {VK_CONTROL})}, "foo ", 1, 5, 0},
        {"Shift+Right selects, typing replaces", "abc", 1, 1, FALSE, {KeyIn(VK_RIGHT, {VK_SHIFT}), KeyIn(VK_RIGHT, {VK_SHIFT}), CharIn('X')}, "Xc", 1, 2, 0},
        {"Escape drops the selection", "abc", 1, 1, FALSE, {KeyIn(VK_RIGHT, {VK_SHIFT}), CharIn(27), CharIn('X')}, "aXbc", 1, 3, 0},
        {"Ctrl+Delete takes the selection and the next word as one", "ab cd ef", 1, 1, FALSE,
         {KeyIn(VK_RIGHT, {VK_SHIFT}), KeyIn(VK_DELETE, {VK_CONTROL})}, "cd ef", 1, 1, 0},
        {"Delete in virtual space joins at the caret", "\tx\r\ny", 1, 6, FALSE, {CharIn('\r'), KeyIn(VK_DELETE)},
         "\tx|\ty", 2, 5, 0},
        {"Page Down to the last row, Page Up to the first", "a\r\nb\r\nc", 1, 1, FALSE, {KeyIn(VK_NEXT)}, "a|b|c", 3, 1, 0},
        {"Page Up from the top rows", "a\r\nb\r\nc", 3, 1, FALSE, {KeyIn(VK_PRIOR)}, "a|b|c", 1, 1, 0},
        {"Insert switches to overwriting", "abc", 1, 1, FALSE, {KeyIn(VK_INSERT), CharIn('X')}, "Xbc", 1, 2, 0},
    };
    // Each case reopens the control so the text, selection, undo steps and overwrite mode of the
    // last case are gone.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctrl.DestroyWindow();
        Open(c.text);
        m_ctrl.SetTabWithSpace(c.bTabWithSpace, FALSE);
        m_ctrl.SetCurPos(c.nRow, c.nCol);
        // Modifiers listed in an Input are held in the key state only while that one message is
        // handled.
        for (const Input& input : c.inputs) Send(input);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(m_ctrl.GetCurRow(), c.nExpectRow);
        EXPECT_EQ(m_ctrl.GetCurCol(), c.nExpectCol);
        EXPECT_EQ(m_ctrl.m_nVirtualCol, c.nExpectVirtualCol);
    }
}

TEST_F(InputTest, PageDownMovesByAScreenOfRows) {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "row " + std::to_string(i) + "\r\n";
    Open(text);
    // The count of rows a screen shows; each Page Down or Page Up moves the caret by it: from row
    // 3 to 3 + n, then 3 + 2n, and back to 3 + n.
    const int nVisible = m_ctrl.GetVisibleRowCount();
    m_ctrl.SetCurPos(3, 1);
    Send(KeyIn(VK_NEXT));
    EXPECT_EQ(m_ctrl.GetCurRow(), 3 + nVisible);
    Send(KeyIn(VK_NEXT));
    EXPECT_EQ(m_ctrl.GetCurRow(), 3 + 2 * nVisible);
    // The top row is not after the caret and the document row on the last screen row is not before
    // it, so the caret row is on screen.
    EXPECT_LE(m_ctrl.GetTopRow(), m_ctrl.GetCurRow());
    EXPECT_GE(m_ctrl.GetDocRow(m_ctrl.GetTopRow(), nVisible), m_ctrl.GetCurRow()) << "the caret stays in view";
    Send(KeyIn(VK_PRIOR));
    EXPECT_EQ(m_ctrl.GetCurRow(), 3 + nVisible);
    const auto& log = NotifyRecorder::Log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const RecordedNotify& n) { return n.nCode == KLVSEN_LAYOUT && n.nValue1 == 3; }));
}

TEST_F(InputTest, IndentAndUnindentSelectedRowsInOneStepEach) {
    Open("a\r\n\tb\r\n    c\r\nd");
    ASSERT_TRUE(m_ctrl.SetSelection(1, 1, 4, 1, FALSE));   // ends at column 1: row 4 stays out
    // Tab over a selection of several rows puts one tab before each of rows 1 to 3, as a single
    // undo step.
    Send(CharIn('\t'));
    EXPECT_EQ(Text(), "\ta|\t\tb|\t    c|d");
    EXPECT_EQ(LastStepName(), "Indentation");
    // Each Shift+Tab takes one level off each selected row: the first removes the added tabs, the
    // second the "\t" of row 2 and the four spaces of row 3.
    Send(CharIn('\t', {VK_SHIFT}));
    Send(CharIn('\t', {VK_SHIFT}));
    EXPECT_EQ(Text(), "a|b|c|d");
    EXPECT_EQ(LastStepName(), "Decrease Indent");
    // One undo reverses only the second Shift+Tab, which gives back the opened text; the next two
    // reverse the first Shift+Tab and the Tab, ending on the same text with no step left.
    m_ctrl.Undo();
    EXPECT_EQ(Text(), "a|\tb|    c|d");
    m_ctrl.Undo();
    m_ctrl.Undo();
    EXPECT_EQ(Text(), "a|\tb|    c|d");
    EXPECT_FALSE(m_ctrl.CanUndo());
}

TEST_F(InputTest, TypingMakesUndoStepsAtBreakersAndOneOverASelection) {
    Open("");
    // The typed "a b" comes off one character per undo: "b", the space, then "a".
    for (char ch : std::string("a b")) Send(CharIn(ch));
    EXPECT_EQ(Text(), "a b");
    for (const char* expected : {"a ", "a", ""}) {
        m_ctrl.Undo();
        EXPECT_EQ(Text(), expected);
    }
    m_ctrl.DestroyWindow();
    Open("hello world");
    // Columns 1 to 6 select "hello"; typing over the selection replaces it in one "Typing" step
    // that a single undo reverses.
    ASSERT_TRUE(m_ctrl.SetSelection(1, 1, 1, 6, FALSE));
    Send(CharIn('J'));
    EXPECT_EQ(Text(), "J world");
    EXPECT_EQ(LastStepName(), "Typing");
    m_ctrl.Undo();
    EXPECT_EQ(Text(), "hello world");
    // Overwriting is never grouped: each letter is a step.
    m_ctrl.SetCurPos(1, 1);
    m_ctrl.SetOverwrite(TRUE);
    Send(CharIn('x'));
    Send(CharIn('y'));
    EXPECT_EQ(Text(), "xyllo world");
    m_ctrl.Undo();
    EXPECT_EQ(Text(), "xello world");
}

TEST_F(InputTest, BackspaceIntoACollapsedBlockOpensItFirst) {
    // A block from row 2, column 3 (the "{"), to row 4.
    m_schema.Add(2, 3, 4, 0);
    OpenWithSchema("a\r\nb {\r\n x\r\n}\r\ne\r\n", &m_schema);
    m_ctrl.ToggleCollapse(2);
    ASSERT_TRUE(m_ctrl.HasRowMark(2, "Collapsed"));
    m_ctrl.SetCurPos(5, 1);
    // Backspace at the start of row 5 joins it to row 4, which is hidden; the block is opened and
    // the rows are joined into "}e".
    Send(KeyIn(VK_BACK));
    EXPECT_FALSE(m_ctrl.HasRowMark(2, "Collapsed"));
    EXPECT_EQ(Text(), "a|b {| x|}e|");
    m_ctrl.ToggleCollapse(2);
    // Column 4 is the end of "b {"; Enter there also opens the collapsed block.
    m_ctrl.SetCurPos(2, 4);
    Send(CharIn('\r'));
    EXPECT_FALSE(m_ctrl.HasRowMark(2, "Collapsed")) << "Enter on a collapsed row opens it";
}

TEST_F(InputTest, KeysWaitWhileTheMouseWorksAndLosingTheCaptureEndsIt) {
    Open("abc\r\ndef");
    {
        // The button is down in the key state only during the press; the control keeps the
        // operation running after it.
        ScopedKeys keys({VK_LBUTTON});
        Mouse(WM_LBUTTONDOWN, CellX(1), RowY(0) + 1);
    }
    ASSERT_TRUE(m_ctrl.IsMouseOperation());
    // While a mouse operation runs, Delete and typed characters leave the text as it was.
    Send(KeyIn(VK_DELETE));
    Send(CharIn('z'));
    EXPECT_EQ(Text(), "abc|def") << "keys change nothing while the button is held";
    // Another window takes the capture; the release never reaches the control.
    CWnd other;
    // A popup window made only to take the mouse capture away from the control.
    ASSERT_TRUE(other.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    other.SetCapture();
    ::ReleaseCapture();
    EXPECT_FALSE(m_ctrl.IsMouseOperation());
    // KillTimer fails for a timer that is not running, so FALSE shows timer 100 has stopped.
    EXPECT_FALSE(::KillTimer(m_ctrl.GetSafeHwnd(), 100)) << "the auto-scroll timer stopped";
    Send(CharIn('z'));
    // The click at cell 1 left the caret after "a", so the typed z goes there.
    EXPECT_EQ(Text(), "azbc|def");
    other.DestroyWindow();
    {
        ScopedKeys keys({VK_LBUTTON});
        Mouse(WM_LBUTTONDOWN, CellX(1), RowY(0) + 1);
    }
    // WM_CANCELMODE also ends the operation, and the control gives up the capture.
    m_ctrl.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(m_ctrl.IsMouseOperation());
    EXPECT_NE(::GetCapture(), m_ctrl.GetSafeHwnd());
}
