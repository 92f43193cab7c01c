// SPDX-License-Identifier: Apache-2.0
// CFile on disk and CMemFile in memory: reading, writing, seeking, attach and detach.
#include "classlib/ClassLib.h"

#include "ThrownException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Sizes the string from GetLength, seeks to the start and reads everything, so the file position
// is left at the end afterwards. An empty file skips Read, so Read is never asked for zero bytes.
std::string Contents(CFile& file) {
    std::string text(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    if (!text.empty()) {
        EXPECT_EQ(file.Read(&text[0], static_cast<UINT>(text.size())), text.size());
    }
    return text;
}

// GetTempPathA returns the temp folder with a trailing backslash, so appending the bare name gives
// a full path.
CString TempPath(LPCSTR name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return CString(folder) + name;
}

// Writes 11 bytes, reads back across the end, truncates to "hello", closes, then reopens from disk
// to show that the truncation reached the file.
TEST(File, WritesReadsAndSeeksOnDisk) {
    const CString path = TempPath("kelvane-classlib-file.bin");
    {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        file.Write("hello world", 11);
        EXPECT_EQ(file.GetLength(), 11u);
        // Seeking -5 from the end of 11 bytes lands at 11 - 5 = 6, the 'w' of "world".
        EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
        char word[6] = {};
        // word holds five bytes and a terminator; asking for 10 fits only because five bytes
        // remain past position 6.
        EXPECT_EQ(file.Read(word, 10), 5u);  // fewer at the end, no error
        EXPECT_STREQ(word, "world");
        file.SetLength(5);
        EXPECT_EQ(Contents(file), "hello");
        EXPECT_EQ(file.GetFileName(), "kelvane-classlib-file.bin");
        file.Close();
        // Close resets the handle to hFileNull.
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    CFile reopened;
    ASSERT_TRUE(reopened.Open(path, CFile::modeRead | CFile::shareDenyNone));
    EXPECT_EQ(Contents(reopened), "hello");
    reopened.Close();
    DeleteFileA(path);
}

// Open with an exception object returns FALSE and fills in the cause; the constructor form throws
// instead, and ThrownCause captures m_cause from the throw.
TEST(File, OpenReportsTheCause) {
    CFileException error;
    CFile file;
    EXPECT_FALSE(file.Open(TempPath("kelvane-no-such-folder\\x.bin"), CFile::modeRead, &error));
    // A missing folder may be reported either way, so both causes are accepted.
    EXPECT_TRUE(error.m_cause == CFileException::badPath || error.m_cause == CFileException::fileNotFound);
    EXPECT_FALSE(file.Open(TempPath("kelvane-classlib-missing.bin"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // m_strFileName keeps the full path that was asked for, not just the name.
    EXPECT_EQ(error.m_strFileName, TempPath("kelvane-classlib-missing.bin"));
    const auto cause = ThrownCause<CFileException>(
        [] { CFile missing(TempPath("kelvane-classlib-missing.bin"), CFile::modeRead); });
    EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST(MemFile, GrowsInStepsAndDetachesItsBytes) {
    CMemFile file(16);
    // Twenty bytes go past the 16 given to the constructor, so the second write must grow the
    // buffer.
    file.Write("0123456789", 10);
    file.Write("abcdefghij", 10);
    EXPECT_EQ(file.GetLength(), 20u);
    EXPECT_EQ(file.GetPosition(), 20u);
    EXPECT_EQ(Contents(file), "0123456789abcdefghij");
    // The length is taken first because Detach leaves the file empty.
    const ULONGLONG length = file.GetLength();
    BYTE* bytes = file.Detach();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(length)), "0123456789abcdefghij");
    std::free(bytes);  // a detached buffer is the caller's, freed with free()
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("x", 1);  // the file starts afresh
    EXPECT_EQ(Contents(file), "x");
}

// The file works directly on the caller's array: its length is the array's 8 bytes, and writes
// land in the array itself.
TEST(MemFile, AttachedFixedBufferIsTheContent) {
    BYTE buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 8u);
    char head[4] = {};
    EXPECT_EQ(file.Read(head, 3), 3u);
    EXPECT_STREQ(head, "abc");
    file.Seek(0, CFile::begin);
    file.Write("XY", 2);  // overwrites in place
    EXPECT_EQ(buffer[0], 'X');
    file.Seek(7, CFile::begin);
    // Two bytes at position 7 would need 9, and an attached fixed buffer cannot grow, so the write
    // throws and writes nothing.
    EXPECT_TRUE(Throws<CMemoryException>([&] { file.Write("12", 2); }));  // no room to grow
    EXPECT_EQ(file.Detach(), buffer);
    file.Close();
    EXPECT_EQ(buffer[7], 'h');  // never freed nor overwritten by the file
}

// Seeking past the end is allowed; a later write fills the gap, and SetLength moves the position
// back when it cuts.
TEST(MemFile, SeekingAndSizing) {
    CMemFile file;
    file.Write("abc", 3);
    file.Seek(2, CFile::end);
    // Position 3 + 2 = 5; writing there makes the length 6, with bytes 3 and 4 zero.
    file.Write("z", 1);  // the gap reads as zeros
    EXPECT_EQ(Contents(file), std::string("abc\0\0z", 6));
    // Contents left the position at 6, so -1 gives 5.
    EXPECT_EQ(file.Seek(-1, CFile::current), 5u);
    // 5 - 7 would be -2, so the seek fails and the position stays at 5.
    const auto cause = ThrownCause<CFileException>([&] { file.Seek(-7, CFile::current); });
    EXPECT_EQ(cause, CFileException::badSeek);
    EXPECT_EQ(file.GetPosition(), 5u);
    file.SetLength(2);
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(Contents(file), "ab");
    file.SetLength(4);
    EXPECT_EQ(Contents(file), std::string("ab\0\0", 4));
    // Position 10 lies past the length of 4; Read returns 0 rather than failing.
    file.Seek(10, CFile::begin);
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0u);
}

}  // namespace
