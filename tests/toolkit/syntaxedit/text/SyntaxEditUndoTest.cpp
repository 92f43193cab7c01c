// SPDX-License-Identifier: Apache-2.0
// Undo and redo: every command kind restores the exact text, grouping and chaining, the flags
// and positions they return, the modified state against the save point, and random
// edit/undo/redo sequences checked against a plain string model.
#include "SyntaxEditTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>

namespace {

using Pos = CKLVSyntaxEditPosition;

// Caret sink that keeps only the last position the undo manager sets, so a test can see where an
// undo or redo leaves the caret.
struct CaretLog : IKLVSyntaxEditCaret {
    void SetCaretPos(int nRow, int nCol) override { pos = Pos(nRow, nCol); }
    Pos pos;
};

// Undoes one step through the buffer's undo manager without a caret and can hand back the start
// and end positions it reports. It returns the manager's flags, which are 0 once nothing is left
// to undo, as the batch test checks at its end.
DWORD Undo(CKLVSyntaxEditBufferManager& buffer, Pos* pStart = nullptr, Pos* pEnd = nullptr) {
    Pos start, end;
    DWORD dwFlags = buffer.GetUndoManager()->Undo(start, end, nullptr);
    if (pStart) *pStart = start;
    if (pEnd) *pEnd = end;
    return dwFlags;
}

// Redo counterpart of Undo: the reported positions are thrown away and only the flags come back.
DWORD Redo(CKLVSyntaxEditBufferManager& buffer) {
    Pos start, end;
    return buffer.GetUndoManager()->Redo(start, end, nullptr);
}

}  // namespace

// Every case starts from rows "abcd" and "ef", and Rows joins rows with '|'. In "insert past the
// end", "x" at row 2 column 5 of "ef" (length 2) pads columns 3 and 4 with spaces, giving "ef  x".
// In "block", each line of "1\n2\n3" lands at column 4 of the next row, so row 3, which did not
// exist, becomes three spaces and "3".
TEST(SyntaxEditUndo, EveryKindOfEditIsUndoneAndRedoneExactly) {
    struct Case {
        const char* name;
        std::function<void(CKLVSyntaxEditBufferManager&)> edit;
        const char* after;
        DWORD dwUndoFlags;
    } const cases[] = {
        {"insert line end", [](auto& b) { b.InsertText("\n", 1, 3); }, "ab|cd|ef", 0x206},
        {"insert on a row", [](auto& b) { b.InsertText("xy", 2, 2); }, "abcd|exyf", 0x204},
        {"insert past the end", [](auto& b) { b.InsertText("x", 2, 5); }, "abcd|ef  x", 0x204},
        {"delete across rows", [](auto& b) { b.DeleteText(1, 2, 2, 2); }, "af", 0x105},
        {"overwrite", [](auto& b) { b.SetOverwriteFlag(TRUE); b.InsertText("XY", 1, 2); }, "aXYd|ef", 0x304},
        {"overwrite past the end", [](auto& b) { b.SetOverwriteFlag(TRUE); b.InsertText("XYZ", 2, 2); },
         "abcd|eXYZ", 0x304},
        {"overwrite with a line end", [](auto& b) { b.SetOverwriteFlag(TRUE); b.InsertText("X\nY", 1, 2); },
         "aX|Ycd|ef", 0x307},
        {"change case", [](auto& b) { b.ChangeCase(1, 2, 4, TRUE); }, "aBCd|ef", 0x304},
        {"block", [](auto& b) { b.InsertTextBlock("1\n2\n3", 1, 4); }, "abc1d|ef 2|   3", 0x206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BufferPtr buffer = MakeBuffer("abcd\nef");
        c.edit(*buffer);
        // Overwrite cases turn the flag on. Clearing it here lets the check after the undo show
        // that undoing an overwrite command does not leave the flag switched on.
        buffer->SetOverwriteFlag(FALSE);
        EXPECT_EQ(Rows(*buffer), c.after);
        // The flags differ by kind of edit and are compared as exact values from the table.
        EXPECT_EQ(Undo(*buffer), c.dwUndoFlags);
        EXPECT_EQ(Rows(*buffer), "abcd|ef");
        EXPECT_FALSE(buffer->GetOverwriteFlag()) << "restored after the command";
        Redo(*buffer);
        EXPECT_EQ(Rows(*buffer), c.after);
    }
}

TEST(SyntaxEditUndo, BatchesRunInOrderAndReportTheirWholeRange) {
    BufferPtr buffer = MakeBuffer("");
    CKLVSyntaxEditUndoManager* pUndo = buffer->GetUndoManager();
    // With a single row, GetMaxLineLength()+1 is the column just past the text, so the three
    // inserts build "abc" as three separate commands.
    for (const char* pszText : {"a", "b", "c"}) buffer->InsertText(pszText, 1, buffer->GetMaxLineLength() + 1);
    Undo(*buffer);
    EXPECT_EQ(Rows(*buffer), "ab") << "one undo takes only c";
    Redo(*buffer);
    // Two chains fold the last three commands into one entry, as the count of 1 shows.
    pUndo->ChainLastCommand();
    pUndo->ChainLastCommand();
    EXPECT_EQ(pUndo->GetCount(), 1);
    Pos start, end;
    CaretLog caret;
    EXPECT_EQ(pUndo->Undo(start, end, &caret), 0x204u);
    EXPECT_EQ(Rows(*buffer), "");
    // The range covers the whole batch: from where the first insert started (column 1) to just
    // after the third ended (column 4).
    EXPECT_EQ(start, Pos(1, 1));
    EXPECT_EQ(end, Pos(1, 4));
    EXPECT_EQ(caret.pos, Pos(1, 1)) << "the caret ends where the first insert started";
    pUndo->Redo(start, end, &caret);
    EXPECT_EQ(Rows(*buffer), "abc");
    EXPECT_EQ(caret.pos, Pos(1, 4));

    // Grouping without a command leaves no batch; with commands one undo takes the group.
    pUndo->SetGroupInsertMode(TRUE);
    // A group opened and closed with no command in it adds no entry and leaves the redo list as it
    // was.
    pUndo->SetGroupInsertMode(FALSE);
    EXPECT_EQ(pUndo->GetCount(), 1);
    EXPECT_FALSE(pUndo->CanRedo());
    pUndo->SetGroupInsertMode(TRUE);
    // Both inserts fall inside the open group, so they form one entry and a single undo takes back
    // "12".
    buffer->InsertText("1", 1, 4);
    buffer->InsertText("2", 1, 5);
    pUndo->SetGroupInsertMode(FALSE);
    Undo(*buffer);
    EXPECT_EQ(Rows(*buffer), "abc");

    // A new command after an undo drops what was undone.
    buffer->InsertText("z", 1, 1);
    // Inserting "z" right after that undo drops the undone group from the history.
    EXPECT_FALSE(pUndo->CanRedo());
    // What is left is the "z" insert and then the chained "abc" batch; after those, Undo reports
    // 0.
    EXPECT_EQ(Undo(*buffer, &start, &end), 0x204u);
    EXPECT_EQ(Undo(*buffer), 0x204u);
    EXPECT_EQ(Undo(*buffer), 0u) << "nothing left";
}

TEST(SyntaxEditUndo, ModifiedAgainstTheSavePoint) {
    BufferPtr buffer = MakeBuffer("abc");
    CKLVSyntaxEditUndoManager* pUndo = buffer->GetUndoManager();
    EXPECT_FALSE(buffer->IsModified());
    buffer->InsertText("x", 1, 1);
    EXPECT_TRUE(buffer->IsModified());
    // MarkSaved makes the current place in the history the save point, and IsModified compares
    // against it.
    pUndo->MarkSaved();
    buffer->InsertText("y", 1, 1);
    Undo(*buffer);
    EXPECT_FALSE(buffer->IsModified()) << "back at the save point";
    Undo(*buffer);
    EXPECT_TRUE(buffer->IsModified()) << "undone past it";
    Redo(*buffer);
    EXPECT_FALSE(buffer->IsModified());
    // The saved command is undone and replaced: the save point is gone for good, even though a
    // new command takes its place in the list.
    Undo(*buffer);
    buffer->InsertText("x", 1, 1);
    // The text matches the saved state again, yet the entry is a new command, so the buffer still
    // counts as modified.
    EXPECT_EQ(Rows(*buffer), "xabc");
    EXPECT_TRUE(buffer->IsModified());
    // A group started at the save point changes nothing until a command joins it.
    Undo(*buffer);
    // Undo then redo brings back "xabc" on the new entry, so that entry can be made the save
    // point.
    Redo(*buffer);
    pUndo->MarkSaved();
    pUndo->SetGroupInsertMode(TRUE);
    EXPECT_FALSE(buffer->IsModified());
    buffer->InsertText("q", 1, 1);
    EXPECT_TRUE(buffer->IsModified());
    pUndo->SetGroupInsertMode(FALSE);
    // Clear empties the history and turns the text as it stands into the unmodified state, as the
    // two checks that follow show.
    pUndo->Clear();
    EXPECT_FALSE(buffer->IsModified()) << "Clear makes the text as it stands the unmodified state";
    EXPECT_FALSE(pUndo->CanUndo());
}

// Random edits, undos, redos and saves on a buffer and on a string model with its own history.
TEST(SyntaxEditUndo, RandomEditsUndosAndRedosAgreeWithAStringModel) {
    // A fixed seed makes every run the same, so a failing step number can be reproduced.
    std::mt19937 random(20261207);
    auto pick = [&](int nLow, int nHigh) { return std::uniform_int_distribution<int>(nLow, nHigh)(random); };
    auto randomText = [&] {
        std::string text;
        // Texts come from a small alphabet that has a space, a line end and an uppercase letter,
        // so inserts split rows and case changes have letters to act on.
        for (int n = pick(1, 5); n > 0; --n) text += "ab \nC"[pick(0, 4)];
        return text;
    };
    BufferPtr buffer = MakeBuffer("first row\nsecond\n\nlast");
    CKLVSyntaxEditUndoManager* pUndo = buffer->GetUndoManager();
    // history holds the model text after each command and nIndex is the current entry. states
    // gives each entry an id that is never reused, so a save point on an entry that was undone and
    // replaced can never match again, which is the buffer's rule.
    std::vector<std::string> history{"first row\nsecond\n\nlast"};
    std::vector<int> states{0};
    size_t nIndex = 0;
    // nSaved 0 equals the first entry's id, so the untouched start counts as unmodified.
    int nSaved = 0, nNextState = 1;

    // Finds the offset of a 1-based row by skipping nRow-1 line ends; the row must exist.
    auto rowStart = [](const std::string& text, int nRow) {
        size_t nAt = 0;
        for (int r = 1; r < nRow; ++r) nAt = text.find('\n', nAt) + 1;
        return nAt;
    };
    auto rowLength = [&](const std::string& text, int nRow) {
        size_t nAt = rowStart(text, nRow);
        // For the last row, find returns npos, and min clamps it to the text's size, so the length
        // leaves out any line end.
        return static_cast<int>(std::min(text.find('\n', nAt), text.size()) - nAt);
    };
    // Columns are 1-based: row 2 column 1 of "ab\ncd" gives 3 + 1 - 1 = 3.
    auto offset = [&](const std::string& text, int nRow, int nCol) { return rowStart(text, nRow) + nCol - 1; };
    auto record = [&](std::string text) {
        // Entries after nIndex are dropped, as the buffer drops redo after a new command. For
        // example, nIndex 1 with three entries keeps entries 0 and 1, pushes the new text as entry
        // 2, and nIndex becomes 2.
        history.resize(++nIndex);
        states.resize(nIndex);
        history.push_back(std::move(text));
        states.push_back(nNextState++);
    };

    for (int nStep = 0; nStep < 3000; ++nStep) {
        std::string text = history[nIndex];
        const int nRows = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        const int nRow = pick(1, nRows), nLength = rowLength(text, nRow);
        // Past 300 characters only deletes are picked, so the model stops growing.
        const int nOp = text.size() > 300 ? pick(2, 3) : pick(0, 9);
        SCOPED_TRACE("step " + std::to_string(nStep) + " op " + std::to_string(nOp));
        if (nOp <= 1) {   // insert, sometimes in overwrite mode, sometimes past the row's end
            // Columns reach up to two past the end-plus-one column, so inserts past the row's end
            // get tested.
            const int nCol = pick(1, nLength + 3);
            const std::string insert = randomText();
            const bool bOverwrite = nOp == 1;
            // Pads with spaces from the row's end up to nCol. For example, row "ab" with nCol 5
            // adds two spaces, and the insert then goes at offset col 5.
            if (nCol - 1 > nLength) text.insert(offset(text, nRow, nLength + 1), nCol - 1 - nLength, ' ');
            // Overwrite replaces only characters of the current row, up to the insert's first line
            // end. For example, "XYZ" at column 2 of "ef" covers just "f".
            if (bOverwrite && nCol - 1 < nLength) {
                const int nCovered = std::min<int>(insert.find('\n') == std::string::npos ? insert.size()
                                                                                          : insert.find('\n'),
                                                   nLength - (nCol - 1));
                text.erase(offset(text, nRow, nCol), nCovered);
            }
            text.insert(offset(text, nRow, nCol), insert);
            // Overwrite is on for this one insert only, so later inserts and the delete model stay
            // in insert mode.
            buffer->SetOverwriteFlag(bOverwrite);
            buffer->InsertText(insert.c_str(), nRow, nCol);
            buffer->SetOverwriteFlag(FALSE);
            record(text);
        } else if (nOp <= 3) {   // delete a range within the text
            // The second end is at most two rows down, and its column may come before the first,
            // so reversed ranges are tried; the model orders the ends with min and max.
            const int nRow2 = pick(nRow, std::min(nRows, nRow + 2));
            const int nCol1 = pick(1, nLength + 1), nCol2 = pick(1, rowLength(text, nRow2) + 1);
            // An empty range is skipped, and continue also skips the comparisons at the bottom of
            // the loop.
            if (nRow == nRow2 && nCol1 == nCol2) continue;
            const size_t nFrom = offset(text, nRow, nCol1), nTo = offset(text, nRow2, nCol2);
            text.erase(std::min(nFrom, nTo), std::max(nFrom, nTo) - std::min(nFrom, nTo));
            ASSERT_TRUE(buffer->DeleteText(nRow, nCol1, nRow2, nCol2));
            record(text);
        } else if (nOp == 4 && nLength > 0) {   // change case
            // nTo is exclusive and at least nFrom + 1, so each case change touches one or more
            // characters.
            const int nFrom = pick(1, nLength), nTo = pick(nFrom + 1, nLength + 1);
            const bool bUpper = pick(0, 1) == 1;
            for (size_t i = offset(text, nRow, nFrom); i < offset(text, nRow, nTo); ++i)
                text[i] = bUpper ? toupper(text[i]) : tolower(text[i]);
            ASSERT_TRUE(buffer->ChangeCase(nRow, nFrom, nTo, bUpper));
            record(text);
        } else if (nOp == 5 || nOp == 6) {
            // The model and the buffer must agree on whether undo is possible before one is tried.
            EXPECT_EQ(pUndo->CanUndo(), nIndex > 0);
            if (nIndex == 0) continue;
            Undo(*buffer);
            --nIndex;
        } else if (nOp == 7 || nOp == 8) {
            // Redo is possible exactly when the model has entries after the current one.
            EXPECT_EQ(pUndo->CanRedo(), nIndex + 1 < history.size());
            if (nIndex + 1 == history.size()) continue;
            Redo(*buffer);
            ++nIndex;
        } else if (nOp == 9) {
            pUndo->MarkSaved();
            // The save point is kept as the id of the current entry.
            nSaved = states[nIndex];
        }
        std::string rows = Rows(*buffer);
        std::replace(rows.begin(), rows.end(), '|', '\n');
        // Rows renders an empty buffer as "<empty>", which stands for the empty string here.
        ASSERT_EQ(rows == "<empty>" ? std::string() : rows, history[nIndex]);
        // Modified exactly when the current entry's id differs from the id saved last.
        ASSERT_EQ(buffer->IsModified(), states[nIndex] != nSaved);
    }
}
