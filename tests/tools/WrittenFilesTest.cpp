// SPDX-License-Identifier: Apache-2.0
// The fingerprint kvgen keeps of each file it wrote: the same bytes fed in
// any pieces give one hash, and the edits a user makes give another.
#include "tools/kvgen/WrittenFiles.h"

#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <string>
#include <vector>

namespace {

std::uint64_t hashOf(const std::string& bytes, CFileHash::Kind kind, const std::vector<std::size_t>& pieces = {})
{
    CFileHash hash(kind);
    std::size_t at = 0;
    for (std::size_t piece : pieces) {
        hash.add(bytes.data() + at, piece);
        at += piece;
    }
    hash.add(bytes.data() + at, bytes.size() - at);
    return hash.value();
}

TEST(FileHash, PiecesOfAnySizeHashAsTheWhole)
{
    const std::string text = "int calc_add(int a, int b);\r\n/* twenty-nine more bytes */\r\n";
    const std::vector<std::vector<std::size_t>> splits = {
        {1}, {3, 5}, {7}, {8}, {9}, {8, 8, 8}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {15, 2}, {text.size()}, {0, 0, 4},
        {31}, {32}, {33}, {32, 24}, {5, 32, 1}};
    for (CFileHash::Kind kind : {CFileHash::Bytes, CFileHash::Words, CFileHash::Lanes}) {
        const std::uint64_t whole = hashOf(text, kind);
        for (const auto& split : splits)
            EXPECT_EQ(hashOf(text, kind, split), whole) << "kind " << kind << ", first piece " << split[0];
    }
}

TEST(FileHash, EditsChangeTheHash)
{
    const std::string text = "typedef struct calc_Add { int a; int b; } calc_Add;\r\n";
    std::string swapped = text;
    std::swap(swapped[0], swapped[8]); // two words trade a byte
    std::string lanesSwapped = text;   // the first two words trade places, each in the other's lane
    std::swap_ranges(lanesSwapped.begin(), lanesSwapped.begin() + 8, lanesSwapped.begin() + 8);
    const std::string edits[] = {
        text + '\0',                      // a zero byte added at the end
        text.substr(0, text.size() - 1), // the last byte gone
        "x" + text,                       // every word shifted
        swapped,
        lanesSwapped,
        std::string(text).replace(40, 1, "c"),
        std::string(),
    };
    for (CFileHash::Kind kind : {CFileHash::Words, CFileHash::Lanes}) {
        for (const std::string& edit : edits)
            EXPECT_NE(hashOf(edit, kind), hashOf(text, kind)) << "kind " << kind << ": " << edit;
        for (std::size_t zeros : {8, 16, 32, 40})
            EXPECT_NE(hashOf(std::string(zeros, '\0'), kind), hashOf(std::string(zeros + 8, '\0'), kind)) << zeros;
    }
    const std::string longer = text + text;
    std::string rowsTraded = longer; // rows 0 and 1 trade places
    std::swap_ranges(rowsTraded.begin(), rowsTraded.begin() + 32, rowsTraded.begin() + 32);
    EXPECT_NE(hashOf(rowsTraded, CFileHash::Lanes), hashOf(longer, CFileHash::Lanes));
}

// Records of earlier versions hold FNV-1a over bytes, which must still match.
TEST(FileHash, BytesIsFnv1a)
{
    EXPECT_EQ(hashOf("", CFileHash::Bytes), 0xcbf29ce484222325ull);
    EXPECT_EQ(hashOf("a", CFileHash::Bytes), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(hashOf("foobar", CFileHash::Bytes), 0x85944171f73967e8ull);
}

// Records hold these values. Words: FNV-1a over little-endian eight-byte
// words, the last word padded with zeros, then the length. Lanes: the words
// dealt to four such hashes in turn, the words of the last row begun (the
// last padded with zeros) in theirs, then the four folded in order from the
// offset basis, then the length.
TEST(FileHash, HashesAsRecordsHoldThem)
{
    const struct {
        CFileHash::Kind kind;
        std::string text;
        std::uint64_t hash;
    } known[] = {
        {CFileHash::Words, "", 0x08328807b4eb6fedull},
        {CFileHash::Words, "a", 0x089be307b544f397ull},
        {CFileHash::Words, "12345678", 0x77e3ee6c43644df4ull},
        {CFileHash::Words, "int x;\r\n/* more */\r\n", 0xfe110afa8d8eaacfull},
        {CFileHash::Lanes, "", 0xda117ffe42ac3521ull},
        {CFileHash::Lanes, "a", 0x2dcc08fca8b58aabull},
        {CFileHash::Lanes, "12345678", 0x49cae0562b11a246ull},
        {CFileHash::Lanes, "int x;\r\n/* more */\r\nint y;\r\n/* and more */\r\n", 0x845af60af89d3e66ull},
    };
    for (const auto& k : known)
        EXPECT_EQ(hashOf(k.text, k.kind), k.hash) << "kind " << k.kind << ": " << k.text;
}

// A record keeps the entries an earlier version hashed otherwise (files a
// run kept), each with its kind, beside the new ones, whichever version
// the record it read was.
TEST(WrittenFiles, KeepsEachEntrysKindThroughASave)
{
    const struct Case {
        const char* record;
        CFileHash::Kind first, second;
    } cases[] = {
        {"00000000000000ab calc_api.c\n00000000000000cd sub/calc_api.h\n", CFileHash::Bytes, CFileHash::Bytes},
        {"kvgen-record 2\n00000000000000ab calc_api.c\n00000000000000cd:sub/calc_api.h\n", CFileHash::Words,
         CFileHash::Bytes},
        {"kvgen-record 3\n00000000000000ab;calc_api.c\n00000000000000cd sub/calc_api.h\n", CFileHash::Words,
         CFileHash::Lanes},
        {"kvgen-record 3\n00000000000000ab:calc_api.c\n00000000000000cd;sub/calc_api.h\n", CFileHash::Bytes,
         CFileHash::Words},
    };
    for (const Case& c : cases) {
        testsupport::ScopedWorkingFolder folder;
        testsupport::writeBytes(CWrittenFiles::FileName, c.record);
        CWrittenFiles record;
        record.load(".");
        CWrittenFiles::Entry entry;
        ASSERT_TRUE(record.find("calc_api.c", entry)) << c.record;
        EXPECT_EQ(entry.kind, c.first) << c.record;
        record.set("new.c", 0x12);
        ASSERT_TRUE(record.save("."));
        CWrittenFiles read;
        read.load(".");
        const struct {
            const char* file;
            std::uint64_t hash;
            CFileHash::Kind kind;
        } expected[] = {{"calc_api.c", 0xab, c.first}, {"sub/calc_api.h", 0xcd, c.second}, {"new.c", 0x12, CFileHash::Current}};
        for (const auto& e : expected) {
            ASSERT_TRUE(read.find(e.file, entry)) << c.record << e.file;
            EXPECT_EQ(entry.hash, e.hash) << c.record << e.file;
            EXPECT_EQ(entry.kind, e.kind) << c.record << e.file;
        }
    }
}

// A record that holds what a run would save is left as it is (rewriting
// it in place costs the run a wait on the disk); any other is replaced.
TEST(WrittenFiles, RewritesTheRecordOnlyWhenItsTextChanges)
{
    const std::string saved = "kvgen-record 3\n00000000000000ab calc_api.c\n";
    const struct Case {
        const char* present;
        bool rewritten;
    } cases[] = {
        {"kvgen-record 3\n00000000000000ab calc_api.c\n", false},
        {"kvgen-record 3\n00000000000000ac calc_api.c\n", true},
        {"kvgen-record 3\n00000000000000ab calc_api.c\nmore", true}, // longer
        {"kvgen-record 3\n00000000000000ab calc_api.c", true},        // shorter
        {"", true},
    };
    for (const Case& c : cases) {
        testsupport::ScopedWorkingFolder folder;
        testsupport::writeBytes(CWrittenFiles::FileName, c.present);
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::filesystem::last_write_time(CWrittenFiles::FileName, old);
        CWrittenFiles record;
        record.set("calc_api.c", 0xab);
        ASSERT_TRUE(record.save("."));
        EXPECT_EQ(testsupport::readBytes(CWrittenFiles::FileName), saved) << c.present;
        EXPECT_EQ(std::filesystem::last_write_time(CWrittenFiles::FileName) != old, c.rewritten) << c.present;
    }
}

// A line whose mark no version of its record knows is no entry.
TEST(WrittenFiles, SkipsEntriesOfUnknownMarks)
{
    testsupport::ScopedWorkingFolder folder;
    testsupport::writeBytes(CWrittenFiles::FileName,
                            "kvgen-record 2\n00000000000000ab;calc_api.c\n00000000000000cd#calc_api.h\nshort\n");
    CWrittenFiles record;
    record.load(".");
    CWrittenFiles::Entry entry;
    EXPECT_FALSE(record.find("calc_api.c", entry));
    EXPECT_FALSE(record.find("calc_api.h", entry));
}

} // namespace
