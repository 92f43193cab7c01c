// SPDX-License-Identifier: Apache-2.0
// A place in the document that takes turns between two names costs the
// reader little more than one that repeats a single name: the particles of a
// schema alternate so (element and complexType at one depth, minOccurs and
// name first in the tag), and a look-up of each name at each tag was a large
// share of the reading. Counted: the instructions of reading 400 types
// annotated with twenty one-attribute elements of two names taking turns,
// less those of the same with one name throughout, per element.

#include "InstructionCount.h"

#include <cstdio>
#include <string>

namespace {

constexpr int Types = 400;
constexpr double Elements = 20.0 * Types;

std::uint64_t countRead(const char* work)
{
    return scaling::countedWork(work, Types);
}

TEST(NameAlternationReadCostTest, TwoNamesTakingTurnsCostLittleMoreThanOne)
{
    const std::uint64_t repeated = countRead("read_repeated_names");
    const std::uint64_t alternating = countRead("read_alternating_names");
    ASSERT_GT(repeated, 0u);
    ASSERT_GT(alternating, 0u);
    const double perElement = (static_cast<double>(alternating) - static_cast<double>(repeated)) / Elements;
    std::printf("names taking turns: %.1f instructions more per element (%llu against %llu)\n", perElement,
                static_cast<unsigned long long>(alternating), static_cast<unsigned long long>(repeated));
    // Some 90 where the names held before are tried first; some 350 where the
    // tag's name and the attribute's are each read and looked up again.
    EXPECT_LE(perElement, 160.0);
}

} // namespace
