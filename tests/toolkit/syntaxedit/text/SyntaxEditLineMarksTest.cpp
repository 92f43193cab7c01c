// SPDX-License-Identifier: Apache-2.0
// Line marks: sorted per kind, found forwards and backwards, walked, moved with inserted and
// deleted lines, and values that share their object.
#include "toolkit/syntaxedit/text/SyntaxEditLineMarksManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Starts the walk at -1 and lets GetNextMark move nPos along. The walk ends when the call returns
// null or leaves nPos at 0, and the result is each mark's line followed by a space.
std::string Lines(const CKLVSyntaxEditLineMarksManager& marks, LPCSTR lpszKind) {
    std::string lines;
    for (int nPos = -1; nPos != 0;) {
        const KLV_SYNTAXEDIT_LINE_MARK* pMark = marks.GetNextMark(nPos, lpszKind);
        if (!pMark) break;
        lines += std::to_string(pMark->nLine) + " ";
    }
    return lines;
}

}  // namespace

TEST(SyntaxEditLineMarks, SortedFoundAndWalked) {
    CKLVSyntaxEditLineMarksManager marks;
    // Marks are set out of order, but the walk yields them sorted.
    for (int nLine : {5, 2, 9}) marks.SetMark(nLine, "Bookmark");
    EXPECT_EQ(Lines(marks, "Bookmark"), "2 5 9 ");
    // Marks are at 2, 5 and 9. The search moves nLine to the mark found and returns its 1-based
    // index: next from 6 gives 9 and index 3, previous from 6 gives 5 and index 2. A line that
    // holds a mark counts as found (next from 5 gives 5). With nothing found, the line is set to
    // -1 and the index to 0.
    struct Case {
        int nFrom;
        bool bNext;
        int nLine, nIndex;
    } const cases[] = {{6, true, 9, 3}, {6, false, 5, 2}, {1, false, -1, 0}, {5, true, 5, 2}, {10, true, -1, 0},
                       {99, false, 9, 3}};
    for (const Case& c : cases) {
        int nLine = c.nFrom;
        int nIndex = c.bNext ? marks.FindNextMark(nLine, "Bookmark") : marks.FindPrevMark(nLine, "Bookmark");
        EXPECT_EQ(nLine, c.nLine) << c.nFrom << c.bNext;
        EXPECT_EQ(nIndex, c.nIndex) << c.nFrom << c.bNext;
    }
    EXPECT_EQ(marks.GetLastMark("Bookmark"), 3);
    EXPECT_EQ(marks.GetMarkAt(2, "Bookmark")->nLine, 5);
    EXPECT_EQ(marks.GetMarkAt(4, "Bookmark"), nullptr);

    marks.ToggleMark(7, "Bookmark");
    marks.ToggleMark(7, "Bookmark");
    EXPECT_EQ(marks.GetCount("Bookmark"), 3) << "toggled twice: no mark";

    int nLine = 3;
    // Searching a kind that was never set returns 0. It must not create that kind's list.
    EXPECT_EQ(marks.FindNextMark(nLine, "Breakpoint"), 0);
    EXPECT_FALSE(marks.HasMarksType("Breakpoint")) << "looking creates no list";
    marks.RemoveAll("Bookmark");
    // RemoveAll empties the list but keeps the kind known.
    EXPECT_TRUE(marks.HasMarksType("Bookmark"));
    EXPECT_EQ(Lines(marks, "Bookmark"), "");
}

// Bookmarks sit at 4, 5, 6 and 8, and a breakpoint at 5. Inserting 5..7 shifts lines from 5 on by
// 2, giving 4 7 8 10, whichever bound comes first. Deleting 5..7 drops 5 and 6 and moves 8 down to
// 6. Deleting 1..9 drops all four, and 9..9 changes nothing.
TEST(SyntaxEditLineMarks, MoveWithInsertedAndDeletedLines) {
    struct Case {
        int nLine1, nLine2, eAction;
        const char* expected;
        const char* breakpoints;
    } const cases[] = {
        {5, 7, CKLVSyntaxEditLineMarksManager::actionInsert, "4 7 8 10 ", "7 "},
        {7, 5, CKLVSyntaxEditLineMarksManager::actionInsert, "4 7 8 10 ", "7 "},
        {5, 7, CKLVSyntaxEditLineMarksManager::actionDelete, "4 6 ", ""},
        {1, 9, CKLVSyntaxEditLineMarksManager::actionDelete, "", ""},
        {9, 9, CKLVSyntaxEditLineMarksManager::actionDelete, "4 5 6 8 ", "5 "},
    };
    for (const Case& c : cases) {
        CKLVSyntaxEditLineMarksManager marks;
        for (int nLine : {4, 5, 6, 8}) marks.SetMark(nLine, "Bookmark");
        marks.SetMark(5, "Breakpoint");
        // One call moves the marks of every kind, so the breakpoint must follow the bookmarks.
        marks.RefreshLineMarks(c.nLine1, c.nLine2, c.eAction);
        EXPECT_EQ(Lines(marks, "Bookmark"), c.expected) << c.nLine1 << " " << c.nLine2 << " " << c.eAction;
        EXPECT_EQ(Lines(marks, "Breakpoint"), c.breakpoints) << "every kind moves";
    }
}

TEST(SyntaxEditLineMarks, ValuesShareTheirObjectUntilTheLastGoes) {
    static int nLive = 0;
    struct Block {
        Block() { ++nLive; }
        ~Block() { --nLive; }
    };
    CKLVSyntaxEditLineMarksManager marks;
    {
        // The block's lifetime is tracked through nLive, so the test can see exactly when the
        // shared object is destroyed.
        CKLVSyntaxEditLineMarkValue value;
        auto* pBlock = new Block;
        value.SetPtr(pBlock);
        marks.SetMark(3, "Collapsed", &value);
        CKLVSyntaxEditLineMarkValue found;
        // HasMark copies the stored value out into found, and that copy shares the same object.
        ASSERT_TRUE(marks.HasMark(3, "Collapsed", &found));
        EXPECT_EQ(found.GetPtr(), pBlock);
        // Setting a long on the original lets go of the object only for that value. The mark and
        // found still hold it.
        value.SetLong(7);
        EXPECT_EQ(value.GetPtr(), nullptr);
        EXPECT_EQ(value.GetLong(), 7);
    }
    // Both local values are gone, yet one block is still alive because the mark keeps its share.
    EXPECT_EQ(nLive, 1) << "the mark still holds it";
    // Setting the same line again without a value replaces the stored one, which drops the last
    // share and destroys the block.
    marks.SetMark(3, "Collapsed");
    EXPECT_EQ(nLive, 0) << "replaced by no value";

    static int nDeleted = 0;
    CKLVSyntaxEditLineMarkValue custom;
    // The deleter is called with the stored pointer, here the counter, so each call adds one.
    custom.SetPtr(&nDeleted, [](void* p) { ++*static_cast<int*>(p); });
    marks.SetMark(4, "Collapsed", &custom);
    custom.SetNone();
    // SetNone dropped the local share first, so deleting the mark releases the last one and the
    // deleter runs exactly once.
    marks.DeleteMark(4, "Collapsed");
    EXPECT_EQ(nDeleted, 1) << "the deleter that came with it";
}
