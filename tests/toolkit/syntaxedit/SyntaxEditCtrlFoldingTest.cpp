// SPDX-License-Identifier: Apache-2.0
// Bookmarks and collapsed blocks at the control: the row mapping hidden rows make, moving
// between bookmarks round the ends and past hidden ones, placeholders, their text and pixels.
#include "SyntaxEditCtrlTestSupport.h"

namespace {

// Builds rows "row 1 {" to "row N {", each ending in CRLF, so the text ends with a break and the
// control shows one more, empty row after them; zero rows gives an empty string.
std::string NumberedRows(int nRows) {
    std::string text;
    for (int i = 1; i <= nRows; ++i) text += "row " + std::to_string(i) + " {\r\n";
    return text;
}

// Each test fills m_schema with blocks and opens the control on it; blocks added after opening are
// still found, because folding asks the schema when it runs.
class FoldingTest : public EditCtrlTest {
protected:
    // Asks only for the range of the vertical scroll bar, with cbSize set as GetScrollInfo
    // requires; the tests compare nMax with the count of rows that can be shown.
    int ScrollMax() {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE;
        ::GetScrollInfo(m_ctrl.GetSafeHwnd(), SB_VERT, &si);
        return si.nMax;
    }
    ListedFoldSchema m_schema;
};

}  // namespace

TEST_F(FoldingTest, CollapsedBlockHidesItsRowsFromScreenAndScrollRange) {
    // A block from row 5, zero-based column 6 (the "{" after "row 5 "), to row 9; collapsing it
    // hides rows 6 to 9.
    m_schema.Add(5, 6, 9, 0);
    OpenWithSchema(NumberedRows(40), &m_schema, TRUE);
    // With 40 rows, nMax is 41.
    EXPECT_EQ(ScrollMax(), 41) << "40 rows and the empty one after the last break";
    m_ctrl.ToggleCollapse(5);
    int nCount = 0;
    EXPECT_TRUE(m_ctrl.GetCollapsedRowCount(5, nCount));
    EXPECT_EQ(nCount, 4);
    // With row 1 at the top, screen rows 1 to 5 show document rows 1 to 5, and screen row 6 skips
    // the four hidden rows to row 10.
    EXPECT_EQ(m_ctrl.GetDocRow(1, 6), 10);
    EXPECT_EQ(m_ctrl.GetDocRow(1, 5), 5);
    EXPECT_EQ(m_ctrl.GetScreenRow(1, 10), 6);
    EXPECT_EQ(m_ctrl.GetScreenRow(1, 7), 5) << "a hidden row stands on its block's row";
    // With -1 the call gives the total of shown rows: 41 - 4 = 37, and the scroll range follows
    // it.
    EXPECT_EQ(m_ctrl.GetVisibleRowNumber(-1), 37);
    EXPECT_EQ(ScrollMax(), 37);
    EXPECT_EQ(m_ctrl.GetRowText(5), "row 5 ") << "the row ends where the block starts";
    m_ctrl.ExpandAll();
    EXPECT_EQ(m_ctrl.GetDocRow(1, 6), 6);
    EXPECT_EQ(ScrollMax(), 41);
    m_ctrl.CollapseAll();
    EXPECT_EQ(m_ctrl.GetDocRow(1, 6), 10);
    // ToggleCollapse on a collapsed block opens it, and the count query then fails because no
    // block there is collapsed.
    m_ctrl.ToggleCollapse(5);
    EXPECT_FALSE(m_ctrl.GetCollapsedRowCount(5, nCount));
    EXPECT_EQ(m_ctrl.GetDocRow(1, 6), 6);
}

TEST_F(FoldingTest, CollapseAllMovesACaretOffHiddenRowsAndAlwaysReportsLayout) {
    OpenWithSchema(NumberedRows(12), &m_schema);
    m_ctrl.CollapseAll();   // the schema reports no blocks
    // Even with nothing to fold, CollapseAll sends a layout notification, and it is the last one
    // logged.
    EXPECT_EQ(NotifyRecorder::Codes().back(), KLVSEN_LAYOUT);
    EXPECT_EQ(NotifyRecorder::Log().back().nValue1, 7);
    m_schema.Add(2, 6, 4, 0);
    m_schema.Add(6, 6, 10, 0);
    // Row 8 lies inside the block from row 6, so collapsing moves the caret up to row 6, the
    // block's own row.
    m_ctrl.SetCurPos(8, 3);
    m_ctrl.CollapseAll();
    EXPECT_EQ(m_ctrl.GetCurRow(), 6);
    // Rows 3-4 and 7-10 are hidden, so screen rows 1 to 5 show document rows 1, 2, 5, 6 and 11.
    EXPECT_EQ(m_ctrl.GetDocRow(1, 3), 5);
    EXPECT_EQ(m_ctrl.GetDocRow(1, 5), 11);
    // 12 rows plus the empty last one make 13, less the 2 and 4 hidden rows.
    EXPECT_EQ(m_ctrl.GetVisibleRowNumber(-1), 13 - 2 - 4);
}

TEST_F(FoldingTest, BlocksInsideACollapsedOneAreMappedWithIt) {
    m_schema.Add(3, 6, 10, 0);
    m_schema.Add(5, 6, 7, 0);
    m_schema.Add(12, 6, 14, 0);
    OpenWithSchema(NumberedRows(20), &m_schema);
    m_ctrl.CollapseAll();   // rows 4-10 and 13-14 hidden; the inner block's rows with the outer
    const struct {
        int nTop, nScreenRow, nDocRow;
    } shown[] = {{1, 3, 3}, {1, 4, 11}, {1, 5, 12}, {1, 6, 15}, {11, 2, 12}, {11, 3, 15}, {12, 2, 15}};
    for (const auto& c : shown) {
        EXPECT_EQ(m_ctrl.GetDocRow(c.nTop, c.nScreenRow), c.nDocRow) << c.nTop << " " << c.nScreenRow;
        EXPECT_EQ(m_ctrl.GetScreenRow(c.nTop, c.nDocRow), c.nScreenRow) << c.nTop << " " << c.nDocRow;
    }
    const struct {
        int nDocRow, nScreenRow;
    } hidden[] = {{4, 3}, {6, 3}, {10, 3}, {13, 5}, {14, 5}};
    for (const auto& c : hidden) EXPECT_EQ(m_ctrl.GetScreenRow(1, c.nDocRow), c.nScreenRow) << c.nDocRow;
    // Given a document row, the call gives its place among shown rows: rows 1, 2, 3 and 11 are
    // shown, so row 11 is the fourth.
    EXPECT_EQ(m_ctrl.GetVisibleRowNumber(11), 4);
    // 20 rows plus the empty one, less 7 and 2 hidden rows.
    EXPECT_EQ(m_ctrl.GetVisibleRowNumber(-1), 21 - 7 - 2);
}

TEST_F(FoldingTest, BookmarksRoundTheEndsAndPassHiddenOnes) {
    m_schema.Add(5, 6, 9, 0);
    struct Case {
        const char* name;
        std::vector<int> bookmarks;
        int nCaret;
        BOOL bCollapse;
        int nNext, nPrev;   // the caret row after each move from nCaret
    };
    // With bookmarks 3 and 10 and the caret on 12, Next goes past the end to 3 and Prev back to
    // 10; once the block is collapsed the bookmark on hidden row 7 is passed over both ways, so
    // from row 5 each move reaches the only other bookmark.
    const Case cases[] = {
        {"wrap forwards, back to the nearest", {3, 10}, 12, FALSE, 3, 10},
        {"only on the caret row: no move", {12}, 12, FALSE, 12, 12},
        {"hidden with the caret row", {7, 12}, 5, TRUE, 12, 12},
        {"hidden, the other side", {3, 7}, 5, TRUE, 3, 3},
        {"none", {}, 4, FALSE, 4, 4},
    };
    // The window is destroyed and reopened for each case so the bookmarks and the collapse of one
    // case do not carry into the next; m_schema keeps its one block throughout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctrl.DestroyWindow();
        OpenWithSchema(NumberedRows(15), &m_schema);
        for (int nRow : c.bookmarks) m_ctrl.ToggleBookmark(nRow);
        EXPECT_EQ(m_ctrl.HasBookmarks(), !c.bookmarks.empty());
        if (c.bCollapse) m_ctrl.ToggleCollapse(5);
        // The caret goes back to nCaret before each move, since NextBookmark has just moved it.
        m_ctrl.SetCurPos(c.nCaret, 1);
        m_ctrl.NextBookmark();
        EXPECT_EQ(m_ctrl.GetCurRow(), c.nNext);
        m_ctrl.SetCurPos(c.nCaret, 1);
        m_ctrl.PrevBookmark();
        EXPECT_EQ(m_ctrl.GetCurRow(), c.nPrev);
    }
}

TEST_F(FoldingTest, PlaceholderRectangleAndHitTest) {
    OpenWithSchema(NumberedRows(3), &m_schema);
    CKLVSyntaxEditCollapsedData data;
    data.block.strCollapsedText = "[..]";
    m_ctrl.m_tm.tmAveCharWidth = 8;
    m_ctrl.m_tm.tmHeight = 16;
    // With 8-pixel characters, column 12 puts the left edge at 12 × 8 = 96, "[..]" is 4 × 8 + 3 =
    // 35 wide, the top is the 32 passed in and the height is tmHeight, so the bottom is 48.
    m_ctrl.SetCollapsedBlockRect(&m_dc, &data, 32, 12);
    EXPECT_EQ(data.rcPlaceholder, CRect(96, 32, 131, 48));
    // Scrolled two characters to the right, the left edge moves back by 2 × 8 to (12 - 2) × 8 =
    // 80.
    m_ctrl.m_siHorz.nPos = 2;
    m_ctrl.SetCollapsedBlockRect(&m_dc, &data, 32, 12);
    EXPECT_EQ(data.rcPlaceholder.left, 80);
}

TEST_F(FoldingTest, CollapsedTextStopsAtTheBlockEndsAndAtTheRowLimit) {
    // Rows are "ab{cd", "x", "}z", then r4 to r200.
    std::string text = "ab{cd\r\nx\r\n}z\r\n";
    for (int i = 4; i <= 200; ++i) text += "r" + std::to_string(i) + "\r\n";
    OpenWithSchema(text, &m_schema);
    CKLVSyntaxEditCollapsedData data;
    // Block columns are zero-based and the end column is included: (1, 2) is the "{" and (3, 0)
    // the "}".
    data.block.lcStart = CKLVSyntaxEditPosition(1, 2);
    data.block.lcEnd = CKLVSyntaxEditPosition(3, 0);
    EXPECT_EQ(m_ctrl.GetCollapsedText(&data, 150), "{cd\r\nx\r\n}");
    // The second argument caps the number of rows taken, so 2 stops after "x".
    EXPECT_EQ(m_ctrl.GetCollapsedText(&data, 2), "{cd\r\nx");
    EXPECT_EQ(m_ctrl.GetCollapsedText(nullptr, 150), "");
    data.block.lcStart = CKLVSyntaxEditPosition(4, 0);
    data.block.lcEnd = CKLVSyntaxEditPosition(200, 99);   // end column beyond the row: the whole row
    const CString strLong = m_ctrl.GetCollapsedText(&data, 150);
    int nBreaks = 0;
    for (int i = 0; i < strLong.GetLength(); ++i) nBreaks += strLong[i] == '\n';
    // Rows 4 to 153 are the 150 rows taken, joined by 149 breaks, so the text ends with r153.
    EXPECT_EQ(nBreaks, 149);
    EXPECT_EQ(strLong.Right(6), "\r\nr153");
}

TEST_F(FoldingTest, FoldNodesPlaceholderAndTipOnScreen) {
    // The first block is given its own placeholder text "{...}"; the second block is given none
    // and stays open.
    m_schema.Add(2, 6, 5, 0, "{...}");
    m_schema.Add(6, 6, 8, 0);
    OpenWithSchema("a\r\nrow 2 {\r\n  b\r\n  c\r\n}\r\nrow 6 {\r\n  x\r\n}\r\nz\r\n", &m_schema);
    m_ctrl.ToggleCollapse(2);
    m_ctrl.SetActive(TRUE);
    Paint();
    // Screen rows: "a", "row 2 " with the placeholder, then row 6 (rows 3 to 5 are hidden).
    EXPECT_EQ(m_ctrl.GetDocRow(1, 3), 6);
    // The drawing checks compare pixels with the system button-shadow colour, which the nodes, the
    // block line and the placeholder frame are drawn in.
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    const int nRowHeight = m_ctrl.GetRowHeight();
    CRect rcCollapsed, rcOpen;
    // Node 1 belongs to the collapsed block on the second screen row and node 2 to the open block
    // on the third, so their tops differ by one row height.
    m_ctrl.GetNodeRect(1, rcCollapsed);
    m_ctrl.GetNodeRect(2, rcOpen);
    EXPECT_EQ(rcOpen.top - rcCollapsed.top, nRowHeight);
    EXPECT_EQ(rcCollapsed.Width(), 9);
    for (const CRect& rc : {rcCollapsed, rcOpen}) {
        EXPECT_EQ(m_dc.GetPixel(rc.left, rc.top + 1), clrShadow) << "a node's box";
        EXPECT_EQ(m_dc.GetPixel(rc.CenterPoint().x - 1, rc.top + 1 + 4), clrShadow) << "its minus stroke";
    }
    // The plus sign's vertical stroke tells a collapsed node from an open one.
    const int cx = rcCollapsed.CenterPoint().x, dy = nRowHeight / 2 - 2;
    // Half a row down, less 2 pixels, lies in the vertical stroke of the plus: drawn on the
    // collapsed node in the second row, absent on the open node in the third.
    EXPECT_EQ(m_dc.GetPixel(cx, nRowHeight + dy), clrShadow);
    EXPECT_NE(m_dc.GetPixel(cx, 2 * nRowHeight + dy), clrShadow);
    // The open block's line runs down the margin to the next row.
    EXPECT_EQ(m_dc.GetPixel(cx, 3 * nRowHeight + 1), clrShadow);
    EXPECT_NE(m_dc.GetPixel(cx, 1), clrShadow) << "no line above the first block";

    // The top-left corner is on the first row, which has no placeholder.
    CKLVSyntaxEditCollapsedData* pData = m_ctrl.HitTestCollapsedBlock(CPoint(0, 0));
    EXPECT_EQ(pData, nullptr);
    CKLVSyntaxEditLineMarkValue value;
    // The "Collapsed" mark on row 2 carries a pointer to the block's collapse data, including the
    // placeholder rectangle set during painting.
    ASSERT_TRUE(m_ctrl.HasRowMark(2, "Collapsed", &value));
    auto* pCollapsed = static_cast<CKLVSyntaxEditCollapsedData*>(value.GetPtr());
    // rcPlaceholder is kept relative to the text area; adding the text's left offset gives client
    // coordinates.
    const CRect rcBox = pCollapsed->rcPlaceholder + CPoint(m_ctrl.GetTextLeftOffset(), 0);
    // "row 2 " takes six cells, so the placeholder starts at cell 6, where the block's "{" stood.
    EXPECT_EQ(rcBox.left, CellX(6));
    // The five characters of "{...}" plus 3 pixels, as in the rectangle test above.
    EXPECT_EQ(rcBox.Width(), 5 * m_ctrl.GetCharWidth() + 3);
    EXPECT_EQ(m_dc.GetPixel(rcBox.left, rcBox.top + 2), clrShadow) << "the placeholder's frame";
    EXPECT_EQ(m_ctrl.HitTestCollapsedBlock(rcBox.CenterPoint()), pCollapsed);

    // Hovering over the placeholder shows the block's hidden text in the tool tip; a point 20
    // pixels right of the frame hides it again.
    m_ctrl.ShowCollapsedTip(rcBox.CenterPoint());
    EXPECT_TRUE(m_ctrl.GetToolTip().IsWindowVisible());
    EXPECT_EQ(m_ctrl.GetToolTip().GetText(), "{\r\nb\r\nc\r\n}") << "the second row's indentation comes off";
    m_ctrl.ShowCollapsedTip(CPoint(rcBox.right + 20, rcBox.top));
    EXPECT_FALSE(m_ctrl.GetToolTip().IsWindowVisible());
}
