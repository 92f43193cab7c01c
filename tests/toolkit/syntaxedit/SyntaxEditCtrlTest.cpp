// SPDX-License-Identifier: Apache-2.0
// The edit control's operations: the generator's replacement with its notifications and undo,
// the worked numbers of its conversions, margins and pages, its settings in the profile, the
// clipboard, hit tests and row selection, and the parser's events reaching the control.
#include "SyntaxEditCtrlTestSupport.h"

#include "toolkit/syntaxedit/SyntaxEditScreenSchemaCache.h"

#include <cstring>
#include <functional>
#include <memory>

// The whole text is deleted and the new text inserted in two separate edits, so the log holds one
// group of notices per edit, followed by those of the final SetCurPos.
TEST_F(EditCtrlTest, GeneratorReplacementNotifiesAndUndoesInTwoSteps) {
    Open("old 1\nold 2\nold 3\n");
    m_ctrl.SelectAll();
    m_ctrl.DeleteSelection(TRUE);
    m_ctrl.InsertText("new 1\nnew 2", 1, 1, FALSE, TRUE);
    m_ctrl.SetCurPos(1, 1, FALSE, TRUE);
    EXPECT_EQ(Text(), "new 1|new 2");
    // The deletion sends caret moved, can edit, text changed and modified. The insertion repeats
    // the first three but not modified. The SetCurPos call adds the last caret notice and the
    // layout notice.
    const std::vector<int> expected = {KLVSEN_CARETMOVED,  KLVSEN_CANEDIT,   KLVSEN_TEXTCHANGED, KLVSEN_MODIFIED,
                                       KLVSEN_CARETMOVED,  KLVSEN_CANEDIT,   KLVSEN_TEXTCHANGED, KLVSEN_CARETMOVED,
                                       KLVSEN_LAYOUT};
    EXPECT_EQ(NotifyRecorder::Codes(), expected);
    const auto& log = NotifyRecorder::Log();
    // The deleted text "old 1\nold 2\nold 3\n" ends in a line break, so it spans four rows: the
    // three text rows and the empty row after the last break.
    EXPECT_EQ(log[2].nValue1, 1);   // deletion: rows 1 to 4, rows deleted and text changed
    EXPECT_EQ(log[2].nValue2, 4);
    EXPECT_EQ(log[3].nValue1, 1);   // modified
    // Entry 6 is the insertion's text-changed notice; "new 1\nnew 2" has a single break, so it
    // ends on row 2.
    EXPECT_EQ(log[6].nValue2, 2);   // insertion ends on row 2
    EXPECT_EQ(log.back().nValue1, 3);
    // The first Undo takes back only the insertion and leaves the empty buffer; the second
    // restores the deleted rows, one undo step per edit.
    m_ctrl.Undo();
    EXPECT_EQ(Text(), "");
    m_ctrl.Undo();
    EXPECT_EQ(Text(), "old 1|old 2|old 3|");
}

// The control is opened with FALSE as Open's second argument. The insertion, the deletion (which
// reports FALSE) and the case change all leave the text as it was.
TEST_F(EditCtrlTest, WithoutParentWindowEveryEditIsRefused) {
    Open("keep\n", FALSE);
    m_ctrl.InsertText("x", 1, 1);
    m_ctrl.SelectAll();
    EXPECT_FALSE(m_ctrl.DeleteSelection());
    m_ctrl.UpperCaseSelection();
    EXPECT_EQ(Text(), "keep|");
}

// The cases rely on the default tab size of 4, so tab stops fall at columns 1, 5, 9 and so on. In
// "a\tb", 'a' is at column 1, the tab starts at column 2 and runs up to the stop at 5, and 'b' is
// at column 5. A position past the end (4 or 9) maps to column 6, one past 'b'. Columns 3 and 4
// fall inside the tab: ColumnToCharPos gives the tab (position 2), and AlignColumn moves them on
// to column 5. Column 9 aligns back to the end column 6.
TEST_F(EditCtrlTest, ConversionsAtATabAndSelectionEnds) {
    Open("a\tb\nabc\tx\n");
    struct Case {
        const char* pszText;
        int nValue;
        int nCharPosToColumn, nColumnToCharPos, nAlignColumn;
    };
    const Case cases[] = {
        {"a\tb", 1, 1, 1, 1},  {"a\tb", 2, 2, 2, 2},  {"a\tb", 3, 5, 2, 5},  {"a\tb", 4, 6, 2, 5},
        {"a\tb", 9, 6, 4, 6},  {"abc\tx", 5, 5, 5, 5}, {"", 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszText) + " at " + std::to_string(c.nValue));
        EXPECT_EQ(m_ctrl.CharPosToColumn(c.pszText, c.nValue), c.nCharPosToColumn);
        EXPECT_EQ(m_ctrl.ColumnToCharPos(c.pszText, c.nValue), c.nColumnToCharPos);
        EXPECT_EQ(m_ctrl.AlignColumn(c.pszText, c.nValue), c.nAlignColumn);
    }
    CString strOut;
    // Starting at cell 0, the tab after 'a' fills cells 1 to 3 with three spaces, giving 5 cells.
    // Starting one cell later, the stop comes one cell sooner, so two spaces are written and 4 is
    // returned.
    EXPECT_EQ(m_ctrl.ExpandTabs(&m_dc, "a\tb", 3, 0, strOut), 5);
    EXPECT_STREQ(strOut, "a   b");
    strOut.Empty();
    EXPECT_EQ(m_ctrl.ExpandTabs(&m_dc, "a\tb", 3, 1, strOut), 4);   // from the second cell

    // The stream runs from row 1, column 1 to row 2, column 3.
    ASSERT_TRUE(m_ctrl.SetSelection(1, 1, 2, 3, FALSE));
    EXPECT_TRUE(m_ctrl.IsInSelection(2, 3));   // a stream's last row includes its end column
    EXPECT_FALSE(m_ctrl.IsInSelection(2, 4));
    ASSERT_TRUE(m_ctrl.SetSelection(2, 1, 2, 3, FALSE));
    EXPECT_FALSE(m_ctrl.IsInSelection(2, 3));  // a one-row selection does not
    EXPECT_TRUE(m_ctrl.IsInSelection(2, 2));
    // Rows are numbered from 1, so row 0 is refused.
    EXPECT_FALSE(m_ctrl.SetSelection(0, 1, 2, 1, FALSE));
}

// The line-number margin holds one more digit than the row count needs. For 0, 9, 10 and 100 rows
// that is 1, 1, 2 and 3 digits.
TEST_F(EditCtrlTest, MarginWidthsAndPrintedPages) {
    struct Case {
        int nRows;
        int nDigits;
    };
    for (const Case& c : {Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{100, 3}}) {
        std::string text;
        for (int i = 0; i < c.nRows; ++i) text += "row\n";
        // The last line break is dropped so the row count equals nRows. A trailing break would add
        // an empty row, turning 9 rows into 10 and 100 into 101.
        if (c.nRows) text.pop_back();
        // The control is destroyed and opened again for each text, so the margin is measured for
        // that text alone.
        m_ctrl.DestroyWindow();
        Open(text);
        SCOPED_TRACE(c.nRows);
        CClientDC dc(&m_ctrl);
        CFont* pOld = dc.SelectObject(GetPaintManager()->GetLineNumberFont());
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        // Worked example: with 10 rows there are 2 digits, so the width is 3 average character
        // widths of the line-number font plus 2 pixels.
        EXPECT_EQ(m_ctrl.GetLineNumberWidth(), (c.nDigits + 1) * tm.tmAveCharWidth + 2);
        EXPECT_EQ(m_ctrl.GetTextLeftOffset(), 20 + m_ctrl.GetLineNumberWidth() + 10 + 4);
    }
    m_ctrl.SetSelMargin(FALSE, FALSE);
    EXPECT_EQ(m_ctrl.GetTextLeftOffset(), m_ctrl.GetLineNumberWidth() + 10 + 4);
    // A page 51 row-heights tall holds 50 printed rows. Page 2 therefore starts at row 50 + 1 =
    // 51.
    const int nRowsPerPage = m_ctrl.GetPrintRowsPerPage(51 * m_ctrl.GetRowHeight());
    EXPECT_EQ(nRowsPerPage, 50);
    EXPECT_EQ(m_ctrl.GetPageFirstRow(2, nRowsPerPage), 51);
}

// A screen chain that counts the chains still held.
struct CountedChain : IKLVSyntaxEditSchemaHandle {
    // The constructor and destructor keep the shared counter equal to the number of chains alive,
    // which shows when the cache destroys a chain.
    explicit CountedChain(int& nLive) : m_nLive(nLive) { ++m_nLive; }
    ~CountedChain() override { --m_nLive; }
    int& m_nLive;
};

// The first Add parses rows 100 to 131: the start row plus 31 more. The second Add, at row 95,
// cannot grow forward into the existing entry. It grows back 31 rows instead and parses rows 64 to
// 99, stopping just before row 100.
TEST(SyntaxEditScreenSchemaCache, RangesGrowAroundEntriesAndEditsCutThem) {
    int nLive = 0;
    {
        CKLVSyntaxEditScreenSchemaCache cache;
        std::vector<std::pair<int, int>> parsed;
        auto parse = [&parsed, &nLive](int nFirst, int nLast) -> CKLVSchemaHandlePtr {
            parsed.emplace_back(nFirst, nLast);
            return std::make_unique<CountedChain>(nLive);
        };
        IKLVSyntaxEditSchemaHandle* pFirst = cache.Add(100, 31, {}, 0, parse);
        ASSERT_TRUE(pFirst);
        cache.Add(95, 31, {}, 0, parse);
        EXPECT_EQ(parsed, (std::vector<std::pair<int, int>>{{100, 131}, {64, 99}}));
        // Row 120 lies in 100 to 131, so Find returns the first entry's chain.
        EXPECT_EQ(cache.Find(120, 0), pFirst);
        int nFirst = 0, nLast = 0;
        // Without the collapsed block the range would end at 200 + 31 = 231; here it stops at the
        // block's row, 210.
        cache.CalcRange(200, 31, {210}, nFirst, nLast);   // a collapsed block ends the range
        EXPECT_EQ(nLast, 210);
        // Dropping from row 110 cuts the entry starting at 100 down to 100 to 109 and keeps both
        // entries.
        cache.DropFrom(110);
        ASSERT_EQ(cache.GetEntries().size(), 2u);
        EXPECT_EQ(cache.GetEntries()[0].nLastRow, 109);
        // Dropping from row 90 removes the entry starting at 100 entirely and cuts 64 to 99 down
        // to 64 to 89. Only the removed entry's chain is destroyed, so one chain is left alive.
        cache.DropFrom(90);
        ASSERT_EQ(cache.GetEntries().size(), 1u);
        EXPECT_EQ(nLive, 1) << "a dropped entry frees its chain";
        EXPECT_EQ(cache.GetEntries()[0].nFirstRow, 64);
        EXPECT_EQ(cache.GetEntries()[0].nLastRow, 89);
        // When the parse gives no chain, Add returns nullptr and adds no entry.
        EXPECT_EQ(cache.Add(300, 31, {}, 0, [](int, int) { return CKLVSchemaHandlePtr(); }), nullptr);
        EXPECT_EQ(cache.GetEntries().size(), 1u);
    }
    // Leaving the block destroys the cache, which frees the chain still held.
    EXPECT_EQ(nLive, 0) << "the cache frees its chains";
}

// Ranges are half-open. Part 0 is the unselected span before the selection, part 1 the selected
// span, and part 2 the span after it. For [2,10) split by [4,6) that gives [2,4), [4,6) and
// [6,10). When the selection misses the segment, as with [10,12) or with [0,5) against [5,10), the
// whole segment comes back as part 0.
TEST(SyntaxEditPaintManager, SplitSegmentAtTheSelection) {
    struct Case {
        int a, b, s, e;
        int parts[3][2];   // {first, last} of each produced part; {-1, -1}: not produced
    };
    const Case cases[] = {
        {2, 10, 4, 6, {{2, 4}, {4, 6}, {6, 10}}},   {2, 10, 0, 3, {{-1, -1}, {2, 3}, {3, 10}}},
        {2, 10, 4, 12, {{2, 4}, {4, 10}, {-1, -1}}}, {2, 10, 10, 12, {{2, 10}, {-1, -1}, {-1, -1}}},
        {2, 10, 0, 12, {{-1, -1}, {2, 10}, {-1, -1}}}, {5, 10, 0, 5, {{5, 10}, {-1, -1}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        CKLVSyntaxEditTextSegment seg, parts[3];
        seg.nFirstCol = c.a;
        seg.nLastCol = c.b;
        BOOL bProduced[3];
        CKLVSyntaxEditPaintManager::SplitSegment(seg, c.s, c.e, parts, bProduced);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "[" << c.a << "," << c.b << ") by [" << c.s << "," << c.e << ") part " << i);
            EXPECT_EQ(bProduced[i] != FALSE, c.parts[i][0] >= 0);
            if (bProduced[i]) {
                EXPECT_EQ(std::make_pair(parts[i].nFirstCol, parts[i].nLastCol),
                          std::make_pair(c.parts[i][0], c.parts[i][1]));
            }
        }
    }
}

// Each setting is set to the opposite of its current value with TRUE as the second argument. A
// control constructed afterwards, and never created, already reports the flipped value. Flipping
// means the read value cannot simply be the default.
TEST_F(EditCtrlTest, SettingsAndColoursRoundTripThroughTheProfile) {
    const struct {
        BOOL (CKLVSyntaxEditCtrl::*pfnSet)(BOOL, BOOL);
        BOOL (CKLVSyntaxEditCtrl::*pfnGet)() const;
    } settings[] = {
        {&CKLVSyntaxEditCtrl::SetSyntaxColor, &CKLVSyntaxEditCtrl::GetSyntaxColor},
        {&CKLVSyntaxEditCtrl::SetAutoIndent, &CKLVSyntaxEditCtrl::GetAutoIndent},
        {&CKLVSyntaxEditCtrl::SetSelMargin, &CKLVSyntaxEditCtrl::GetSelMargin},
        {&CKLVSyntaxEditCtrl::SetLineNumbers, &CKLVSyntaxEditCtrl::GetLineNumbers},
        {&CKLVSyntaxEditCtrl::SetWideCaret, &CKLVSyntaxEditCtrl::GetWideCaret},
        {&CKLVSyntaxEditCtrl::SetTabWithSpace, &CKLVSyntaxEditCtrl::GetTabWithSpace},
    };
    for (const auto& setting : settings) {
        const BOOL bFlipped = !(m_ctrl.*setting.pfnGet)();
        EXPECT_TRUE((m_ctrl.*setting.pfnSet)(bFlipped, TRUE));
        CKLVSyntaxEditCtrl reader;
        EXPECT_EQ((reader.*setting.pfnGet)(), bFlipped);
    }
    // The horizontal bar is turned off and the vertical bar on. A fresh control reads the same
    // pair back.
    EXPECT_TRUE(m_ctrl.SetScrollBars(FALSE, TRUE, TRUE));
    CKLVSyntaxEditCtrl reader;
    EXPECT_FALSE(reader.GetHorzScrollBar());
    EXPECT_TRUE(reader.GetVertScrollBar());

    CKLVSyntaxEditPaintManager* pPaint = GetPaintManager();
    const struct {
        BOOL (CKLVSyntaxEditPaintManager::*pfnSet)(COLORREF, BOOL);
        // A pointer to the colour member lets one loop check every colour of
        // CKLVSyntaxEditTextColors.
        CKLVColorValue CKLVSyntaxEditTextColors::*pColor;
        LPCTSTR lpszKey;
    } colours[] = {
        {&CKLVSyntaxEditPaintManager::SetTextColor, &CKLVSyntaxEditTextColors::crText, "ColorText"},
        {&CKLVSyntaxEditPaintManager::SetBackColor, &CKLVSyntaxEditTextColors::crBack, "ColorBack"},
        {&CKLVSyntaxEditPaintManager::SetHiliteTextColor, &CKLVSyntaxEditTextColors::crSelText, "ColorHiliteText"},
        {&CKLVSyntaxEditPaintManager::SetHiliteBackColor, &CKLVSyntaxEditTextColors::crSelBack, "ColorHiliteBack"},
        {nullptr, &CKLVSyntaxEditTextColors::crInactiveSelText, "ColorInactiveHiliteColorText"},
        {nullptr, &CKLVSyntaxEditTextColors::crInactiveSelBack, "ColorInactiveHiliteColorBack"},
        {nullptr, &CKLVSyntaxEditTextColors::crLineNumberText, "ColorLineNumberText"},
        {nullptr, &CKLVSyntaxEditTextColors::crLineNumberBack, "ColorLineNumberBack"},
    };
    for (const auto& colour : colours) {
        SCOPED_TRACE(colour.lpszKey);
        const COLORREF clrCustom = RGB(1, 2, 3);
        // Colours with a setter are stored through it. The four without one are written straight
        // to the profile under their key, then read back by RefreshSettings.
        if (colour.pfnSet)
            EXPECT_TRUE((pPaint->*colour.pfnSet)(clrCustom, TRUE));
        else
            m_app.WriteProfileInt("Settings", colour.lpszKey, static_cast<int>(clrCustom));
        pPaint->RefreshSettings();
        EXPECT_EQ(static_cast<COLORREF>(pPaint->GetColors().*colour.pColor), clrCustom);
        // Storing the colour's standard value in the profile makes it no longer custom, so
        // GetCustomColor then reports COLORREF(-1).
        const COLORREF clrStandard = (pPaint->GetColors().*colour.pColor).GetStandardColor();
        m_app.WriteProfileInt("Settings", colour.lpszKey, static_cast<int>(clrStandard));
        pPaint->RefreshSettings();
        EXPECT_EQ((pPaint->GetColors().*colour.pColor).GetCustomColor(), COLORREF(-1));
    }
}

// Another control's options sheet writes the profile; this open control takes every value,
// the tab size its buffer keeps among them, when it loads its settings again.
TEST_F(EditCtrlTest, LoadingSettingsAgainTakesWhatAnotherControlSaved) {
    // The opened control starts with tab size 4. A second control on its own buffer stands in for
    // another window that saves settings.
    Open("\tx\n");
    ASSERT_EQ(m_ctrl.GetTabSize(), 4);
    CKLVSyntaxEditCtrl writer;
    BufferPtr other = MakeBuffer("");
    ASSERT_TRUE(writer.Create(&m_parent, FALSE, FALSE, other.get()));
    const struct {
        int nTabSize;
        BOOL bLineNumbers;
    } cases[] = {{7, FALSE}, {1, TRUE}, {64, FALSE}};
    // Tab sizes 7, 1 and 64 are each saved by the writer together with a line-number flag.
    // LoadSettings on the open control must pick up both values every time.
    for (const auto& c : cases) {
        EXPECT_TRUE(writer.SetTabSize(c.nTabSize, TRUE));
        EXPECT_TRUE(writer.SetLineNumbers(c.bLineNumbers, TRUE));
        EXPECT_TRUE(m_ctrl.LoadSettings());
        EXPECT_EQ(m_ctrl.GetTabSize(), c.nTabSize);
        EXPECT_EQ(m_ctrl.GetLineNumbers(), c.bLineNumbers) << c.nTabSize;
    }
    writer.DestroyWindow();
}

// The font stored under "LogFont" is taken only when the blob is the full size of a LOGFONT and
// its face name ends within LF_FACESIZE. Otherwise the -13 default stays.
TEST_F(EditCtrlTest, LogFontIsUsedOnlyWhenWholeAndTerminated) {
    CKLVSyntaxEditPaintManager* pPaint = GetPaintManager();
    LOGFONT lf{};
    lf.lfHeight = -20;
    strcpy(lf.lfFaceName, "Arial");
    LOGFONT lfUnterminated = lf;
    memset(lfUnterminated.lfFaceName, 'A', LF_FACESIZE);
    struct Case {
        const LOGFONT* pLogFont;
        UINT nBytes;
        LONG lHeight;
    };
    // The cases are: a blob one byte short, a full blob whose face name has no NUL, and a full
    // terminated blob. Only the last gives height -20.
    for (const Case& c : {Case{&lf, sizeof lf - 1, -13}, Case{&lfUnterminated, sizeof lf, -13}, Case{&lf, sizeof lf, -20}}) {
        m_app.WriteProfileBinary("Settings", "LogFont", reinterpret_cast<LPBYTE>(const_cast<LOGFONT*>(c.pLogFont)),
                                 c.nBytes);
        LOGFONT lfDefault{};
        lfDefault.lfHeight = -13;
        strcpy(lfDefault.lfFaceName, "Courier");
        // The default font is set back before each refresh, so the -20 from an earlier case cannot
        // carry over into the next one.
        pPaint->SetFont(lfDefault, FALSE);
        pPaint->RefreshSettings();
        LOGFONT lfRead{};
        pPaint->GetTextFont()->GetLogFont(&lfRead);
        EXPECT_EQ(lfRead.lfHeight, c.lHeight) << c.nBytes;
    }
    // The Courier -13 font is set back on the paint manager before leaving.
    LOGFONT lfDefault{};
    lfDefault.lfHeight = -13;
    strcpy(lfDefault.lfFaceName, "Courier");
    pPaint->SetFont(lfDefault, FALSE);
}

namespace {

// The clipboard is opened with no owner window. An empty string comes back when it cannot be
// opened, has no data in the format, or cannot be locked. Otherwise the text is copied up to its
// first NUL.
std::string ClipboardText(UINT nFormat = CF_TEXT) {
    std::string text;
    if (!::OpenClipboard(nullptr)) return text;
    if (HGLOBAL hMem = ::GetClipboardData(nFormat)) {
        if (const char* psz = static_cast<const char*>(::GlobalLock(hMem))) text = psz;
        ::GlobalUnlock(hMem);
    }
    ::CloseClipboard();
    return text;
}

}  // namespace

// A stream copy from row 1, column 2 to row 3, column 2 joins the rows with CRLF and stops before
// column 2 of the last row. That gives "bc\r\ndef\r\ng", with no column-selection format on the
// clipboard.
TEST_F(EditCtrlTest, CopyAndPasteStreamAndColumnSelections) {
    Open("abc\ndef\nghi");
    ASSERT_TRUE(m_ctrl.SetSelection(1, 2, 3, 2, FALSE));
    m_ctrl.Copy();
    EXPECT_EQ(ClipboardText(), "bc\r\ndef\r\ng");
    EXPECT_FALSE(::IsClipboardFormatAvailable(::RegisterClipboardFormatA("MSDEVColumnSelect")));
    // Column 4 is past the end of "ghi", so the paste is appended to row 3. A single Undo removes
    // the whole pasted stream.
    m_ctrl.SetCurPos(3, 4);
    m_ctrl.Paste();
    EXPECT_EQ(Text(), "abc|def|ghibc|def|g");
    m_ctrl.Undo();
    EXPECT_EQ(Text(), "abc|def|ghi");

    // In column mode, the block from column 2 to column 3 over rows 1 to 3 copies one character
    // per row, each followed by CRLF. The MSDEVColumnSelect format is registered alongside it.
    m_ctrl.SetColumnSelection(TRUE);
    ASSERT_TRUE(m_ctrl.SetSelection(1, 2, 3, 3, FALSE));
    m_ctrl.Copy();
    EXPECT_EQ(ClipboardText(), "b\r\ne\r\nh\r\n");
    EXPECT_TRUE(::IsClipboardFormatAvailable(::RegisterClipboardFormatA("MSDEVColumnSelect")));
    m_ctrl.ClearSelection();
    m_ctrl.SetCurPos(1, 1);
    // Because the column format is present, the paste goes in as a column: row 1 gets "b", row 2
    // "e" and row 3 "h", each in front of its existing text.
    m_ctrl.Paste();
    EXPECT_EQ(Text(), "babc|edef|hghi");
}

TEST_F(EditCtrlTest, PasteReadsNoFurtherThanTheBlock) {
    Open("");
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, 5);
    ASSERT_TRUE(hMem);
    // GlobalSize can be larger than the 5 bytes asked for, so the whole block is filled and its
    // real size is the limit the pasted text must stay within.
    const SIZE_T nSize = ::GlobalSize(hMem);
    memset(::GlobalLock(hMem), 'x', nSize);   // no terminating NUL
    ::GlobalUnlock(hMem);
    ASSERT_TRUE(::SetClipboardData(CF_TEXT, hMem));
    ::CloseClipboard();
    m_ctrl.Paste();
    const std::string text = Text();
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size(), nSize);
    EXPECT_EQ(text.find_first_not_of('x'), std::string::npos);
}

// Rows 1 to 3 change case from column 2 of row 1 up to column 2 of row 3, which gives
// "aBC|DEF|Ghi". Each case change is taken back by a single Undo.
TEST_F(EditCtrlTest, CaseChangeOfSeveralRowsUndoesInOneStep) {
    Open("abc\ndef\nghi");
    ASSERT_TRUE(m_ctrl.SetSelection(1, 2, 3, 2, FALSE));
    m_ctrl.UpperCaseSelection();
    EXPECT_EQ(Text(), "aBC|DEF|Ghi");
    m_ctrl.LowerCaseSelection();
    EXPECT_EQ(Text(), "abc|def|ghi");
    m_ctrl.Undo();
    EXPECT_EQ(Text(), "aBC|DEF|Ghi");
    m_ctrl.Undo();
    EXPECT_EQ(Text(), "abc|def|ghi");
}

// In "ab\tc" with tab size 4, the tab covers columns 3 and 4 and 'c' is at column 5, which is
// character position 4. A point in row 2 at cell 9 gives column 10, but the character position is
// clamped to 4, one past "xyz". A point left of the text gives column 0 and the left-of-text flag.
// Points below the last row (row 3, the empty row after the final break) or above the first row
// are clamped to that row and flagged.
TEST_F(EditCtrlTest, HitTestGivesRowColumnPositionAndFlags) {
    Open("ab\tc\r\nxyz\r\n");
    const int cw = m_ctrl.GetCharWidth();
    const struct {
        int x, y;
        int row, col, pos;
        DWORD flags;
    } cases[] = {
        {CellX(0) + 1, RowY(0) + 1, 1, 1, 1, 0},
        {CellX(1) + cw - 1, RowY(0) + 1, 1, 3, 3, 0},    // past half a cell: the next column
        {CellX(2) + 1, RowY(0) + 1, 1, 3, 3, 0},         // inside the tab: before it
        {CellX(4) + 1, RowY(0) + 1, 1, 5, 4, 0},
        {CellX(9) + 1, RowY(1) + 1, 2, 10, 4, 0},        // beyond the row end
        {2, RowY(1) + 1, 2, 0, 1, CKLVSyntaxEditCtrl::klvHitLeftOfText},
        {CellX(0) + 1, RowY(9) + 1, 3, 1, 1, CKLVSyntaxEditCtrl::klvHitRowClamped},
        {CellX(0) + 1, -1, 1, 1, 1, CKLVSyntaxEditCtrl::klvHitRowClamped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        int nRow = 0, nCol = 0, nPos = 0;
        EXPECT_EQ(m_ctrl.HitTest(CPoint(c.x, c.y), nRow, nCol, nPos), c.flags);
        EXPECT_EQ(nRow, c.row);
        EXPECT_EQ(nCol, c.col);
        EXPECT_EQ(nPos, c.pos);
    }
    // CellX(1) is column 2, inside the selection of columns 1 to 3 on row 1. Pressing there marks
    // a press in the selection and leaves no drop position. The same cell on row 2 lies outside,
    // and its column and row become the drop point.
    m_ctrl.SetSelection(1, 1, 1, 3, FALSE);
    m_ctrl.HitTestSelection(CPoint(CellX(1) + 1, RowY(0) + 1));
    EXPECT_TRUE(m_ctrl.IsPressedInSelection());
    EXPECT_EQ(m_ctrl.GetDropPosition(), CPoint(-1, -1));
    m_ctrl.HitTestSelection(CPoint(CellX(1) + 1, RowY(1) + 1));
    EXPECT_FALSE(m_ctrl.IsPressedInSelection());
    EXPECT_EQ(m_ctrl.GetDropPosition(), CPoint(2, 2)) << "column 2 of row 2";
}

// SelectRow with TRUE selects from column 1 of the row to column 1 of the next row, so the row's
// line break is included. The points hold the column as x and the row as y.
TEST_F(EditCtrlTest, SelectRowTakesWholeRowsOrMovesTheCaret) {
    Open("ab\r\nxyz\r\nq\r\n");
    m_ctrl.SelectRow(2, TRUE);
    CPoint ptStart, ptEnd;
    ASSERT_TRUE(m_ctrl.GetSelection(ptStart, ptEnd));
    EXPECT_EQ(ptStart, CPoint(1, 2));
    EXPECT_EQ(ptEnd, CPoint(1, 3));
    EXPECT_TRUE(m_ctrl.IsRowSelectionMode());
    EXPECT_EQ(m_ctrl.GetCurRow(), 2);
    EXPECT_EQ(m_ctrl.GetCurCharPos(), 1);
    EXPECT_EQ(m_ctrl.GetCurCol(), 4) << "the end column of the row";
    CString strText;
    m_ctrl.GetSelectedText(strText);
    EXPECT_EQ(strText, "xyz\r\n");
    // With FALSE, no selection is made and the caret moves to column 1 of the row.
    m_ctrl.SelectRow(3, FALSE);
    EXPECT_FALSE(m_ctrl.IsSelectionExist());
    EXPECT_EQ(m_ctrl.GetCurRow(), 3);
    EXPECT_EQ(m_ctrl.GetCurCol(), 1);
}

TEST_F(EditCtrlTest, SetOverwriteSwitchesTheBufferMode) {
    Open("ab\r\n");
    // Each value is set twice in a row to show that the call sets the mode rather than toggling
    // it.
    for (BOOL bOverwrite : {TRUE, TRUE, FALSE, FALSE}) {
        m_ctrl.SetOverwrite(bOverwrite);
        EXPECT_EQ(m_ctrl.GetBuffer()->GetOverwriteFlag(), bOverwrite);
    }
}

namespace {

// A chain handle of the fake schema below.
struct FakeScreenChain : IKLVSyntaxEditSchemaHandle {};

// A schema that parses every screen range and reports blocks as rows held in the parameter.
class FakeLinkSchema : public IKLVSyntaxEditTextSchema {
public:
    CString GetSchName() override { return "fake"; }
    BOOL FindClassForFile(LPCSTR) override { return TRUE; }
    void SetTheme(LPARAM) override {}
    void Parse(IKLVSyntaxEditTextIterator*) override {}
    // Every screen range asked for gets a new chain, so the cache always has one to store.
    CKLVSchemaHandlePtr ParseScreenLines(IKLVSyntaxEditTextIterator*, int, int) override {
        return std::make_unique<FakeScreenChain>();
    }
    void GetLineAttributes(IKLVSyntaxEditTextIterator*, int, int, int, const CKLVSyntaxEditTextColors&,
                           std::vector<CKLVSyntaxEditTextSegment>&, IKLVSyntaxEditSchemaHandle*) override {}
    void GetFoldRegions(int, std::vector<CKLVSyntaxEditCollapsedBlock>&, CKLVSchemaHandlePtr&, BOOL) override {}
    // Parameter: first row * 1000 + last row.
    BOOL GetNotifiedBlockRange(WPARAM pBlock, CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd) override {
        // The parameter is split by 1000. For example, 3003 gives rows 3 to 3, 1002 gives rows 1
        // to 2, and 500600 gives rows 500 to 600. A zero parameter reports no block.
        posStart = CKLVSyntaxEditPosition(static_cast<int>(pBlock / 1000), 0);
        posEnd = CKLVSyntaxEditPosition(static_cast<int>(pBlock % 1000), 0);
        return pBlock != 0;
    }
};

// A single schema instance is shared by all the parser tests below.
FakeLinkSchema g_linkSchema;

}  // namespace

// An unused screen chain lives as long as the file class says, not a fixed time: 1.1 s after
// the first screen was coloured (on the control's clock, which the test advances) its chain stays
// under the default lifetime and goes under one of one second.
TEST_F(EditCtrlTest, ScreenChainsLiveAsLongAsTheFileClassSays) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "row\r\n";
    // The control's clock reads this shared value, starting at 50000 ms, so moving it forward ages
    // the cached chains without waiting.
    auto pNow = std::make_shared<DWORD>(50000);
    m_ctrl.SetScreenCacheClock([pNow] { return *pNow; });
    OpenWithSchema(text, &g_linkSchema);
    const auto& entries = m_ctrl.GetScreenSchemaCache().GetEntries();
    // The first chain is made at row 1. After 1100 ms more, the row-250 request still finds it
    // under the 180-second lifetime, so two entries are held.
    FakeLinkParser::s_options.nOnScreenSchCacheLifeTime_sec = 180;
    ASSERT_TRUE(m_ctrl.GetScreenSchemaBlocks(1));
    *pNow += 1100;
    ASSERT_TRUE(m_ctrl.GetScreenSchemaBlocks(250));
    EXPECT_EQ(entries.size(), 2u);
    // With a lifetime of 1 second, the 1100 ms age exceeds it, so the row-1 entry goes. Only the
    // entry covering row 250 remains.
    FakeLinkParser::s_options.nOnScreenSchCacheLifeTime_sec = 1;
    ASSERT_TRUE(m_ctrl.GetScreenSchemaBlocks(250));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_LE(entries[0].nFirstRow, 250);
    EXPECT_GE(entries[0].nLastRow, 250);
    // The options are static and shared, so they are put back to their defaults for later tests.
    FakeLinkParser::s_options = CKLVSyntaxEditParseOptions();
}

// Parser codes reach the parent as -938 in the order they come; a finished block drops the
// screen chains from its first row, and the end of a pass repaints every row.
TEST_F(EditCtrlTest, ParserEventsReachTheControlThroughTheParsersConnection) {
    OpenWithSchema("a\r\nb\r\nc\r\nd\r\n", &g_linkSchema);
    auto* pParser = static_cast<FakeLinkParser*>(m_ctrl.GetBuffer()->GetLexParser());
    ASSERT_TRUE(pParser);
    // The first screen range reaches past the four text rows, so the cached entry's last row is
    // above 3.
    ASSERT_TRUE(m_ctrl.GetScreenSchemaBlocks(1));
    ASSERT_EQ(m_ctrl.GetScreenSchemaCache().GetEntries().size(), 1u);
    const int nCachedLast = m_ctrl.GetScreenSchemaCache().GetEntries()[0].nLastRow;
    ASSERT_GT(nCachedLast, 3);
    pParser->m_pConnection->Notify(1, 0, 0, 0);
    // Code 2 with 3003 reports a block on row 3. The cache is cut from row 3, leaving the entry
    // ending at row 2.
    pParser->m_pConnection->Notify(2, 3003, 0, 0);
    EXPECT_EQ(m_ctrl.GetScreenSchemaCache().GetEntries().at(0).nLastRow, 2) << "cut before the block's row";
    Paint();
    // The paint leaves a dirty row recorded; code 3 with 0x200 clears it.
    ASSERT_NE(m_ctrl.GetDirtyRow(), -1);
    pParser->m_pConnection->Notify(3, 0x200, 0, 0);
    EXPECT_EQ(m_ctrl.GetDirtyRow(), -1);
    std::vector<std::pair<int, int>> arEvents;
    for (const RecordedNotify& n : NotifyRecorder::Log())
        if (n.nCode == KLVSEN_PARSEREVENT) arEvents.emplace_back(n.nValue1, n.nValue2);
    // Each notice reaches the parent with its code as the first value and its parameter as the
    // second, in the order sent.
    EXPECT_EQ(arEvents, (std::vector<std::pair<int, int>>{{1, 0}, {2, 3003}, {3, 0x200}}));
}

// A finished block in view that arrives before its redraw is due waits for timer 200; the timer's
// expiry or the end of the pass repaints every row and leaves no timer running.
TEST_F(EditCtrlTest, ABlockParsedBeforeItsRedrawIsDueWaitsForTimer200) {
    OpenWithSchema("a\r\nb\r\nc\r\nd\r\n", &g_linkSchema);
    auto* pParser = static_cast<FakeLinkParser*>(m_ctrl.GetBuffer()->GetLexParser());
    ASSERT_TRUE(pParser);
    const HWND hWnd = m_ctrl.GetSafeHwnd();
    const auto Notify = [&](DWORD dwCode, WPARAM pBlock) { pParser->m_pConnection->Notify(dwCode, pBlock, 0, 0); };
    const WPARAM kRows1To2 = 1002, kRows500To600 = 500600;   // first row * 1000 + last row
    // Painting seems slow, so parse-driven redraws are spaced far apart and none is due.
    m_ctrl.m_arPaintTimes.assign(10, 1000000u);
    Notify(1, 0);
    Paint();
    Notify(2, kRows1To2);
    EXPECT_NE(m_ctrl.GetDirtyRow(), -1) << "not repainted yet";
    // KillTimer succeeds only if timer 200 was running, and it also stops the timer. The block is
    // therefore sent again to start the timer before its expiry is tried.
    EXPECT_TRUE(::KillTimer(hWnd, 200)) << "the redraw was postponed";
    Notify(2, kRows1To2);
    m_ctrl.SendMessage(WM_TIMER, 200);
    EXPECT_EQ(m_ctrl.GetDirtyRow(), -1);
    EXPECT_FALSE(::KillTimer(hWnd, 200)) << "the expiry kills the timer";

    Paint();
    // Rows 500 to 600 lie outside the four-row text, so the block sets no timer but still leaves a
    // dirty row.
    Notify(2, kRows500To600);
    EXPECT_FALSE(::KillTimer(hWnd, 200)) << "a block out of view postpones nothing";
    EXPECT_NE(m_ctrl.GetDirtyRow(), -1);
    Notify(2, kRows1To2);
    Notify(3, 0);
    EXPECT_EQ(m_ctrl.GetDirtyRow(), -1);
    EXPECT_FALSE(::KillTimer(hWnd, 200)) << "the end of the pass kills it";

    // Once the interval has passed, a block in view repaints at once.
    Paint();
    // Cheap paints, and a last parse redraw 5 seconds ago, make the next block in view due at
    // once.
    m_ctrl.m_arPaintTimes.assign(10, 1u);
    m_ctrl.m_dwLastParseRedraw = ::GetTickCount() - 5000;
    Notify(2, kRows1To2);
    EXPECT_EQ(m_ctrl.GetDirtyRow(), -1);
    EXPECT_FALSE(::KillTimer(hWnd, 200));
}

// The parser's repaints wait for the window thread to have nothing queued: a key pressed after a
// due block is taken before the paint. Only a due block that finds the last one's repaint still
// waiting paints at once.
TEST_F(EditCtrlTest, ParserRepaintsWaitForAnEmptyQueue) {
    OpenWithSchema("a\r\nb\r\nc\r\nd\r\n", &g_linkSchema);
    auto* pParser = static_cast<FakeLinkParser*>(m_ctrl.GetBuffer()->GetLexParser());
    ASSERT_TRUE(pParser);
    m_parent.ShowWindow(SW_SHOWNA);
    m_ctrl.SetFocus();
    const HWND hWnd = m_ctrl.GetSafeHwnd();
    const WPARAM kRows1To2 = 1002;   // first row * 1000 + last row
    // A window has an update region while a paint is still owed.
    const auto Pending = [&] { return ::GetUpdateRect(hWnd, nullptr, FALSE) != FALSE; };
    const auto PaintQueued = [&] {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
        return !Pending();
    };
    const auto DueBlock = [&] {
        m_ctrl.m_arPaintTimes.assign(10, 1u);
        m_ctrl.m_dwLastParseRedraw = ::GetTickCount() - 5000;
        pParser->m_pConnection->Notify(2, kRows1To2, 0, 0);
    };
    const struct {
        const char* lpszEvent;
        bool bAfterUnpaintedDueBlock;
        std::function<void()> raise;
        bool bPaintedAtOnce;
    } cases[] = {
        {"a due block", false, DueBlock, false},
        {"a due block after one still unpainted", true, DueBlock, true},
        {"the end of a pass", false, [&] { pParser->m_pConnection->Notify(3, 0, 0, 0); }, false},
        {"the end of a pass after an unpainted block", true, [&] { pParser->m_pConnection->Notify(3, 0, 0, 0); }, false},
        {"the postponed redraw", false, [&] { m_ctrl.SendMessage(WM_TIMER, 200); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpszEvent);
        // Every case starts with nothing left to paint.
        ASSERT_TRUE(PaintQueued());
        if (c.bAfterUnpaintedDueBlock) {
            // A due block is raised first and left unpainted, so the case's event finds a repaint
            // still waiting.
            DueBlock();
            ASSERT_TRUE(Pending());
        }
        c.raise();
        // Only a due block arriving while an earlier repaint is still owed paints at once. Every
        // other event leaves its repaint in the update region.
        EXPECT_EQ(Pending(), !c.bPaintedAtOnce);
        EXPECT_EQ(m_ctrl.GetDirtyRow() == -1, !c.bPaintedAtOnce) << "a paint leaves no row dirty";
        if (c.bPaintedAtOnce) continue;
        // A key pressed now is taken before the paint, which typing then does.
        m_ctrl.PostMessage(WM_CHAR, 'x', 1);
        MSG msg;
        // WM_PAINT is generated only when the queue is empty, so the posted key comes out first
        // even though a repaint is owed.
        ASSERT_TRUE(::PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
        ::DispatchMessageA(&msg);
        EXPECT_TRUE(PaintQueued());
    }
    // The four cases that did not paint at once each typed 'x' at row 1, column 1, in front of
    // "a".
    EXPECT_EQ(m_ctrl.GetRowText(1), "xxxxa");
}

TEST_F(EditCtrlTest, AControlGoingAwayStopsTheParsersWorker) {
    BufferPtr buffer = MakeBufferWithSchema("a\r\n", &g_linkSchema);
    // The stop counter is static, so it is zeroed before the control is made.
    FakeLinkParser::s_nStops = 0;
    {
        CKLVSyntaxEditCtrl ctrl;
        ASSERT_TRUE(ctrl.Create(&m_parent, FALSE, FALSE, buffer.get()));
    }
    // Destroying the control at the end of the block stops the parser's worker exactly once.
    EXPECT_EQ(FakeLinkParser::s_nStops, 1);
    EXPECT_TRUE(buffer->GetLexParser()) << "the buffer keeps its parser";
}

// Typing leaves a bar alone when its values hold, and sets it when the rows count or the longest
// row changes it, or when something else has set it meanwhile.
TEST_F(EditCtrlTest, TypingKeepsTheScrollBarsInStepWithTheText) {
    // Forty rows each ending in CRLF give 41 rows, so the vertical maximum starts at 41.
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "row " + std::to_string(i) + "\r\n";
    BufferPtr buffer = MakeBuffer(text);
    ASSERT_TRUE(m_ctrl.Create(&m_parent, TRUE, TRUE, buffer.get()));
    m_ctrl.MoveWindow(0, 0, 300, 200);
    // The layout is recalculated after the resize, so the scroll bars reflect the 300 by 200
    // client area.
    m_ctrl.RecalcLayout();
    auto bar = [&](int nBar) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        ::GetScrollInfo(m_ctrl.GetSafeHwnd(), nBar, &si);
        return si;
    };
    // Typing starts at row 1, column 1.
    m_ctrl.SetCurPos(1, 1);
    const int nWidthBefore = bar(SB_HORZ).nMax;
    const struct {
        const char* typed;
        int nOutsideMax;   // a vertical maximum set behind the control's back first, 0 for none
        int nRows;         // the vertical maximum after typing
        bool bWider;       // the horizontal maximum grew
    } steps[] = {
        {"x", 0, 41, false},
        {"\r", 0, 42, false},
        {"y", 7, 42, false},
        {"\r\r", 0, 44, false},
        {"0123456789012345678901234567890123456789012345678901234567890123456789", 0, 44, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        if (s.nOutsideMax) {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_RANGE;
            si.nMin = 1;
            si.nMax = s.nOutsideMax;
            ::SetScrollInfo(m_ctrl.GetSafeHwnd(), SB_VERT, &si, FALSE);
        }
        // Each character goes in as its own WM_CHAR, so "\r\r" adds two rows, taking the maximum
        // from 42 to 44.
        for (const char* p = s.typed; *p; ++p) m_ctrl.SendMessage(WM_CHAR, static_cast<WPARAM>(*p), 1);
        // For "y", the maximum of 7 set from outside is put back to 42 even though the row count
        // did not change. The 70-character string leaves the row count alone but widens the
        // horizontal range.
        EXPECT_EQ(bar(SB_VERT).nMax, s.nRows);
        EXPECT_EQ(bar(SB_HORZ).nMax > nWidthBefore, s.bWider) << bar(SB_HORZ).nMax;
    }
}

// Each request to a parser on another thread goes through the system's server: the break, the
// text lock around the change of the rows and the notice of an edit are made within one
// BeginRequests, so that the parser is stopped and kept off once per edit.
TEST_F(EditCtrlTest, AnEditMakesItsParserRequestsTogether) {
    const struct {
        const char* what;
        std::function<void(CKLVSyntaxEditCtrl&)> edit;
        const char* requests;
    } cases[] = {
        {"a typed character", [](CKLVSyntaxEditCtrl& c) { c.SendMessage(WM_CHAR, 'x', 1); },
         "( break lock unlock changed ) "},
        {"the Delete key", [](CKLVSyntaxEditCtrl& c) { c.SendMessage(WM_KEYDOWN, VK_DELETE, 0); },
         "( break lock unlock changed ) "},
        {"text put in as a column (a row at a time)",
         [](CKLVSyntaxEditCtrl& c) { c.InsertColumnText("p\r\nq", 1, 2, FALSE, TRUE); },
         "( break lock unlock lock unlock changed ) "},
        {"a character typed over a selection",
         [](CKLVSyntaxEditCtrl& c) {
             c.SetSelection(1, 1, 1, 3, FALSE);
             c.SendMessage(WM_CHAR, 'x', 1);
         },
         "( break lock unlock changed ) ( break lock unlock changed ) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The control is reopened for each case, so every edit starts from the same two rows with
        // the caret at row 1, column 1.
        OpenWithSchema("abcd\r\nefgh\r\n", &g_linkSchema);
        m_ctrl.SetCurPos(1, 1);
        // The request log is static, so it is cleared just before the edit it records.
        FakeLinkParser::s_requests.clear();
        c.edit(m_ctrl);
        // Each parenthesised group is one BeginRequests. A column insert of two rows locks twice
        // within one group. Typing over a selection makes two groups: one for removing the
        // selection and one for the character.
        EXPECT_EQ(FakeLinkParser::s_requests, c.requests);
        m_ctrl.DestroyWindow();
    }
}

// A block in view repaints the rows it covers, with those of the blocks postponed before it; the
// end of a pass and the postponed redraw repaint every row. A key typed meanwhile so paints its
// own rows and few others.
TEST_F(EditCtrlTest, AParsedBlockRepaintsTheRowsItCovers) {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "row\r\n";
    OpenWithSchema(text, &g_linkSchema);
    auto* pParser = static_cast<FakeLinkParser*>(m_ctrl.GetBuffer()->GetLexParser());
    ASSERT_TRUE(pParser);
    m_parent.ShowWindow(SW_SHOWNA);
    const HWND hWnd = m_ctrl.GetSafeHwnd();
    CRect rcClient;
    m_ctrl.GetClientRect(&rcClient);
    // A due block has its last parse redraw set 5 seconds back, while a postponed one has it set
    // to now. Recorded paint times of 1 keep the spacing short in both cases.
    const auto Block = [&](int nFirst, int nLast, bool bDue) {
        m_ctrl.m_arPaintTimes.assign(10, 1u);
        m_ctrl.m_dwLastParseRedraw = bDue ? ::GetTickCount() - 5000 : ::GetTickCount();
        pParser->m_pConnection->Notify(2, static_cast<WPARAM>(nFirst * 1000 + nLast), 0, 0);
    };
    const auto Rows = [&](int nFirst, int nLast) {
        // RowY takes a zero-based row, so the rectangle runs from the top of the first row to the
        // bottom of the last, across the full client width.
        return CRect(rcClient.left, RowY(nFirst - 1), rcClient.right, RowY(nLast));
    };
    const struct {
        const char* what;
        std::function<void()> raise;
        CRect rcInvalid;
    } cases[] = {
        {"a due block", [&] { Block(3, 4, true); }, Rows(3, 4)},
        {"a due block after a postponed one", [&] { Block(7, 7, false), Block(2, 2, true); }, Rows(2, 7)},
        {"the end of a pass", [&] { pParser->m_pConnection->Notify(3, 0, 0, 0); }, rcClient},
        {"the postponed redraw", [&] { Block(5, 5, false), m_ctrl.SendMessage(WM_TIMER, 200); }, rcClient},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Painting first clears what the previous case left, so the update region holds only this
        // case's invalidation.
        m_ctrl.UpdateWindow();
        ASSERT_FALSE(::GetUpdateRect(hWnd, nullptr, FALSE));
        c.raise();
        CRect rcInvalid;
        ::GetUpdateRect(hWnd, &rcInvalid, FALSE);
        EXPECT_EQ(rcInvalid, c.rcInvalid);
        // Every case's repaint request leaves no dirty row behind.
        EXPECT_EQ(m_ctrl.GetDirtyRow(), -1);
    }
}
