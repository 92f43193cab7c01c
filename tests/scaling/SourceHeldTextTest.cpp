// SPDX-License-Identifier: Apache-2.0
// The source file goes to disk as it is written: what waits for text
// before it (the packet decoder's run of message kinds, which follows the
// rows it adds to; the cases that free a packet, which wait to be known
// non-empty) waits in a temporary file. Held in memory, the run alone was a
// megabyte beside the emitters' model on the largest service of the corpus.
// Counted here: the largest block of heap the writing of the source file
// took, against the bytes it wrote. A text held whole grows by doubling into
// one block; the threads' schedule changes how much is held at once (shown,
// not checked) but not the size of any block.
#include "CountedHeap.h"
#include "ScaleProject.h"
#include "bench/EmitterScalingDocuments.h"
#include "generator/emit/EmitContext.h"
#include "generator/emit/SourceFile.h"
#include "generator/emit/TextBuffer.h"
#include "generator/model/ServiceViewReader.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"
#include "wsdl/WsdlParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// 2,000 operations, each of a type that holds the one before it.
TEST(SourceHeldTextTest, HoldsNoStretchOfTextWhole)
{
    testsupport::ScopedWorkingFolder folder;
    testsupport::writeBytes("service.wsdl", scaling::chainedTypes(2000));
    std::ostringstream messages;
    Wsdl::WsdlParser parser("service.wsdl", messages, KELVANE_SOURCE_DIR "/runtime/soap-schemas/");
    while (parser.getState() != Wsdl::WsdlParser::END)
        parser.parse();
    ASSERT_FALSE(parser.hasError()) << messages.str();
    const CProjectRecord project = scaleProject();
    const CServiceView view = readServiceView(parser);
    const CEmitContext context(project, view);
    std::ostream discard(nullptr);
    std::size_t written = 0;
    CountedHeap::Counts heap;
    {
        CTextBuffer source(discard);
        const CountedHeap counted;
        writeSourceFile(context, source);
        heap = counted.stop();
        written = source.size();
    }
    std::printf("source: %zu bytes written; %lld bytes held at most, the largest block %lld\n", written, heap.mostHeld,
                heap.largestBlock);
    // Measured: 144 KB; 295 KB while the decoder's 4,000 message kinds
    // stood in one list grown by doubling; 524 KB, the run's text, when it
    // was held in memory.
    EXPECT_LE(static_cast<double>(heap.largestBlock), 0.03 * static_cast<double>(written));
}

// A writer passing its text on holds a block and a line of it at most,
// however much goes through: a run has a dozen of them at once. Lines of
// every length up to a few hundred bytes, a megabyte of them.
TEST(SourceHeldTextTest, AWriterHoldsABlockAndALineAtMost)
{
    std::ostream discard(nullptr);
    CountedHeap::Counts heap;
    {
        const CountedHeap counted;
        CTextBuffer text(discard);
        const std::string line(400, 'x');
        for (std::size_t written = 0, n = 0; written < (std::size_t(1) << 20); ++n) {
            const std::string_view piece(line.data(), n % line.size());
            text.line("\t", piece, ";");
            written += piece.size() + 4;
        }
        heap = counted.stop();
    }
    std::printf("a writer: %lld bytes held at most, in %lld blocks\n", heap.mostHeld, heap.blocks);
    // A block and a line is about 17 KB; grown a step at a time, the
    // string's own doubling could take its room to twice that.
    EXPECT_LE(heap.mostHeld, 20 * 1024);
}

} // namespace
