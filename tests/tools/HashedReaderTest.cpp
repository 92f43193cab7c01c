// SPDX-License-Identifier: Apache-2.0
// A file read in pieces of any size, served from whole blocks: the pieces
// join into the file, and the fingerprint is of the bytes given out so far,
// not of the block read ahead of them.
#include "tools/kvgen/HashedReader.h"

#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::size_t ReaderBlock = CHashedReader::BlockSize;

std::uint64_t currentHash(const std::string& text)
{
    CFileHash hash(CFileHash::Current);
    hash.add(text.data(), text.size());
    return hash.value();
}

TEST(HashedReader, PiecesOfAnySizeJoinIntoTheFile)
{
    std::string file;
    for (std::size_t i = 0; file.size() < 2 * ReaderBlock + 5; ++i)
        file += static_cast<char>('a' + (i * 7 + i / ReaderBlock) % 26);
    const struct {
        const char* name;
        std::size_t piece;
        std::size_t stopAt; // read no further than this, then take the fingerprint
    } cases[] = {
        {"a byte at a time, to a block's end", 1, ReaderBlock},
        {"pieces across blocks, stopping inside one", 1000, ReaderBlock + 3000},
        {"pieces one short of a block", ReaderBlock - 1, file.size()},
        {"whole blocks", ReaderBlock, file.size()},
        {"asks beyond a block, given a block", 3 * ReaderBlock, file.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedWorkingFolder folder;
        testsupport::writeBytes("file.c", file);
        CHashedReader reader("file.c", CFileHash::Current);
        ASSERT_TRUE(reader.opened());
        std::string read;
        for (std::size_t size = 1; size > 0 && read.size() < c.stopAt;) {
            const char* bytes = reader.next(size, std::min(c.piece, c.stopAt - read.size()));
            EXPECT_LE(size, ReaderBlock);
            read.append(bytes, size);
        }
        EXPECT_TRUE(read == file.substr(0, c.stopAt));
        EXPECT_EQ(reader.hash(), currentHash(read));
        EXPECT_FALSE(reader.failed());
    }
}

TEST(HashedReader, AtTheEndOrWithoutAFileReadsGiveNothing)
{
    testsupport::ScopedWorkingFolder folder;
    testsupport::writeBytes("short.c", "int x;");
    CHashedReader present("short.c", CFileHash::Current);
    present.drain();
    std::size_t size = 1;
    present.next(size);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(present.hash(), currentHash("int x;"));
    CHashedReader missing("missing.c", CFileHash::Current);
    EXPECT_FALSE(missing.opened());
    size = 1;
    missing.next(size);
    EXPECT_EQ(size, 0u);
}

} // namespace
