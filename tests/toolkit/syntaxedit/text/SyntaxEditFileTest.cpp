// SPDX-License-Identifier: Apache-2.0
// Loading and saving: encodings and line-end styles found and written back byte-exact, line
// ends across the reader's chunks, files cut short, and saves that fail.
#include "SyntaxEditTestSupport.h"

#include "toolkit/syntaxedit/text/SyntaxEditTextFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace std::string_literals;

namespace {

// Widens each byte to UTF-16LE by appending a zero byte, so "ab" becomes 'a',0,'b',0; the result
// is correct only for 7-bit input.
std::string Utf16(const std::string& ascii) {
    std::string bytes;
    for (char ch : ascii) bytes += std::string{ch, '\0'};
    return bytes;
}

// One load case: rows is the expected Rows() output with '|' between rows, eStyle the line-end
// style the buffer should report and bUnicode the encoding flag it should report.
struct LoadCase {
    const char* name;
    std::string bytes;
    std::string rows;
    int eStyle;
    BOOL bUnicode;
};

}  // namespace

TEST(SyntaxEditFile, LoadsRowsStyleAndEncodingAndSavesThemBackByteExact) {
    const std::string bom = "\xFF\xFE";
    // The "s" literals keep their embedded zero bytes. "a\0b\0\r" is five bytes, so without a
    // byte-order mark it must load as ANSI even though it looks wide. A trailing line end yields
    // an empty last row ("a\nb\n" gives "a|b|"). An empty file, or a mark alone, reports CRLF and
    // no rows.
    const LoadCase cases[] = {
        {"crlf", "a\r\nb", "a|b", klvCRLF, FALSE},
        {"lf with last line end", "a\nb\n", "a|b|", klvLF, FALSE},
        {"lf-cr", "a\n\rb", "a|b", klvLFCR, FALSE},
        {"cr", "a\rb\r\rc", "a|b||c", klvCR, FALSE},
        {"crlf empty rows", "\r\n\r\nx\r\n", "||x|", klvCRLF, FALSE},
        {"no line end", "only", "only", klvCRLF, FALSE},
        {"empty file", "", "<empty>", klvCRLF, FALSE},
        {"odd length is never utf-16", "a\0b\0\r"s, "a\0b\0|"s, klvCR, FALSE},
        {"utf-16 with mark", bom + Utf16("ab\r\ncd\r\n"), "ab|cd|", klvCRLF, TRUE},
        {"utf-16 without mark", Utf16("ab\ncd"), "ab|cd", klvLF, TRUE},
        {"utf-16 mark only", bom, "<empty>", klvCRLF, TRUE},
    };
    // Each case loads, then serializes back and expects the very same bytes, so the mark, the
    // line-end style and a final line end must all survive a load and a store.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        BufferPtr buffer = MakeBuffer(c.bytes);
        EXPECT_EQ(Rows(*buffer), c.rows);
        EXPECT_EQ(buffer->GetCRLFStyle(), c.eStyle);
        EXPECT_EQ(buffer->IsUnicodeFile(), c.bUnicode);
        EXPECT_EQ(StoredBytes(*buffer), c.bytes);
        // Loading alone must not count as an edit.
        EXPECT_FALSE(buffer->IsModified());
    }
}

TEST(SyntaxEditFile, LineEndsAcrossTheReadersChunksAndCutFiles) {
    // The line end straddles the 128-byte (ANSI) and 256-byte (UTF-16) chunks of the reader.
    for (int nLength : {126, 127, 128, 129, 255, 256}) {
        // With 127 x's and "\r\n", the '\r' is the last byte of the first 128-byte chunk and the
        // '\n' is the first byte of the next. The other lengths move the line end around that
        // boundary and around 256. The two-byte ends must still make a single line end, so "y"
        // stays one row.
        for (const char* pszEnd : {"\r\n", "\n\r", "\n", "\r"}) {
            // The trace shows the line end's length, since the line end itself is control
            // characters.
            SCOPED_TRACE(std::to_string(nLength) + " " + std::to_string(strlen(pszEnd)));
            std::string row(nLength, 'x');
            std::string bytes = row + pszEnd + "y" + pszEnd + row;
            BufferPtr buffer = MakeBuffer(bytes);
            EXPECT_EQ(Rows(*buffer), row + "|y|" + row);
            EXPECT_EQ(StoredBytes(*buffer), bytes);
            // Widened with a mark, every byte offset doubles, which puts the same line ends across
            // the 256-byte UTF-16 chunks.
            BufferPtr wide = MakeBuffer("\xFF\xFE" + Utf16(bytes));
            EXPECT_EQ(Rows(*wide), row + "|y|" + row);
        }
    }
    // A lone carriage return last, and UTF-16 cut inside a character: nothing read past the end.
    EXPECT_EQ(Rows(*MakeBuffer("ab\r")), "ab|");
    // 2 mark bytes, 6 bytes of "ab\r" and the stray "c" make 9 bytes. The mark still selects
    // UTF-16, and the half character is dropped.
    BufferPtr cut = MakeBuffer("\xFF\xFE" + Utf16("ab\r") + "c");
    EXPECT_EQ(Rows(*cut), "ab|");
    EXPECT_TRUE(cut->IsUnicodeFile());
}

TEST(SyntaxEditFile, SavesBesideTheFileAndLeavesItIntactWhenSavingFails) {
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    const CString strPath = CString(szTemp) + "kelvane-editor-save.c";
    // The save is expected to write this sibling name in the same folder first, so occupying it is
    // how the test makes the first save fail.
    const CString strSaving = CString(szTemp) + "~kw-kelvane-editor-save.c";
    { std::ofstream(strPath.GetString(), std::ios::binary) << "old\r\ntext"; }

    BufferPtr buffer(new CKLVSyntaxEditBufferManager);
    ASSERT_TRUE(buffer->LoadFile(strPath));
    // For this path the buffer reports only ".c".
    EXPECT_EQ(buffer->GetFileName(), ".c");
    buffer->InsertText("new ", 1, 1);
    EXPECT_TRUE(buffer->IsModified());

    // Reads the whole target again on each call, in binary, so line ends are compared as raw
    // bytes.
    auto content = [&] {
        std::stringstream bytes;
        bytes << std::ifstream(strPath.GetString(), std::ios::binary).rdbuf();
        return bytes.str();
    };
    // The file beside the target cannot be written.
    ASSERT_TRUE(::CreateDirectoryA(strSaving, nullptr));
    // A directory stands where the temporary file would go, so the save cannot create it and must
    // report failure without touching the target.
    EXPECT_FALSE(buffer->SaveFile(strPath));
    ::RemoveDirectoryA(strSaving);
    EXPECT_EQ(content(), "old\r\ntext");
    // The target cannot be replaced while another handle holds it without sharing.
    HANDLE hLock = ::CreateFileA(strPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hLock, INVALID_HANDLE_VALUE);
    // A handle opened with share mode 0 blocks any replacement of the target, so this save must
    // fail after the temporary file was written.
    EXPECT_FALSE(buffer->SaveFile(strPath));
    ::CloseHandle(hLock);
    EXPECT_EQ(content(), "old\r\ntext");
    // A failed save must keep the modified flag so the edit is not taken as stored.
    EXPECT_TRUE(buffer->IsModified()) << "nothing was saved";
    // Neither failure may leave the temporary file behind.
    EXPECT_EQ(::GetFileAttributesA(strSaving), INVALID_FILE_ATTRIBUTES) << "no file left beside it";
    EXPECT_FALSE(buffer->SaveFile(CString(szTemp) + "no-such-folder\\x.c"));

    // Once nothing blocks it, the save writes the edit, keeps the CRLF style that was loaded, and
    // clears the modified flag.
    EXPECT_TRUE(buffer->SaveFile(strPath));
    EXPECT_FALSE(buffer->IsModified());
    EXPECT_EQ(content(), "new old\r\ntext");
    ::DeleteFileA(strPath);
}
