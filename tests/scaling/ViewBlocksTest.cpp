// SPDX-License-Identifier: Apache-2.0
// The view of a service takes its blocks of heap while the parser's model
// stands beside it: each type's list of elements is made once at its size,
// rather than grown by doubling and cut to its size after, which took four
// blocks for a type of three elements and left the ones it outgrew among the
// model's; likewise a derived type's lists with its base's before its own. Counted: the blocks the reading of the view takes per type.
#include "CountedHeap.h"
#include "bench/EmitterScalingDocuments.h"
#include "generator/model/ServiceViewReader.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"
#include "wsdl/WsdlParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// 2,000 types of a number, a text and (past the first) the type before.
TEST(ViewBlocksTest, TakesFewBlocksPerType)
{
    constexpr int Types = 2000;
    testsupport::ScopedWorkingFolder folder;
    testsupport::writeBytes("service.wsdl", scaling::chainedTypes(Types));
    std::ostringstream messages;
    Wsdl::WsdlParser parser("service.wsdl", messages, KELVANE_SOURCE_DIR "/runtime/soap-schemas/");
    while (parser.getState() != Wsdl::WsdlParser::END)
        parser.parse();
    ASSERT_FALSE(parser.hasError()) << messages.str();
    CountedHeap::Counts heap;
    {
        const CountedHeap counted;
        const CServiceView view = readServiceView(parser);
        heap = counted.stop();
        ASSERT_EQ(view.types().size(), std::size_t(Types));
    }
    const double perType = static_cast<double>(heap.blocks) / Types;
    std::printf("view: %lld blocks, %.2f per type\n", heap.blocks, perType);
    // Measured: 3.3 now, 6.7 with the lists grown by doubling.
    EXPECT_LE(perType, 4.5);
}

} // namespace
