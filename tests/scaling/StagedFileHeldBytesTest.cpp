// SPDX-License-Identifier: Apache-2.0
// A run writes several files at once, each through a sink that compares it
// with the project's file: what a sink holds is held as many times over at
// the run's peak. It reads the project's file a block at a time into one
// block, and neither that file nor the staged one keeps a buffer of its
// own beside it. Counted: the most heap one sink holds over a file of a
// megabyte, in pieces as a generated file's text comes.
#include "CountedHeap.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"
#include "tools/kvgen/HashedReader.h"
#include "tools/kvgen/StagedFileSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// The streams' room for a byte, and a path or two.
constexpr long long Slack = 1024;

std::string megabyteText()
{
    std::string text;
    while (text.size() < (std::size_t(1) << 20))
        text += "static int value" + std::to_string(text.size()) + ";\r\n";
    return text;
}

TEST(StagedFileHeldBytesTest, ASinkHoldsABlockAtMost)
{
    const std::string text = megabyteText();
    std::string differing = text;
    differing[text.size() / 2] = '#';
    const struct {
        const char* name;
        std::optional<std::string> present; // none: the project has no such file
        long long blocks;                   // the most the sink may hold
        CStagedFileSink::Outcome outcome;
    } cases[] = {
        {"no file in the project", std::nullopt, 0, CStagedFileSink::Written},
        {"the project holds the text", text, 1, CStagedFileSink::Same},
        {"the project's file differs halfway", differing, 1, CStagedFileSink::Written},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedWorkingFolder folder;
        if (c.present)
            testsupport::writeBytes("present.c", *c.present);
        CountedHeap::Counts heap;
        {
            const CountedHeap counted;
            CStagedFileSink sink("staged.c", "present.c");
            // Pieces of 16 KB and a bit, as a generated file's text passes on.
            for (std::size_t at = 0, piece = 16400; at < text.size(); at += piece)
                sink.stream().write(text.data() + at, static_cast<std::streamsize>(std::min(piece, text.size() - at)));
            ASSERT_EQ(sink.finish(), c.outcome);
            heap = counted.stop();
        }
        std::printf("%s: %lld bytes held at most\n", c.name, heap.mostHeld);
        // Measured: 16.4 KB comparing, 24 bytes writing; 41 KB and 49 KB
        // comparing and 8.2 KB writing while the files kept buffers of their
        // own beside a block of 32 KB.
        EXPECT_LE(heap.mostHeld, c.blocks * static_cast<long long>(CHashedReader::BlockSize) + Slack);
    }
}

} // namespace
