// SPDX-License-Identifier: Apache-2.0
// Documentation costs the reader little per byte: a large service documents
// its every type in prose (a quarter of the largest service of the corpus is
// annotations), which the reader passes over but must still check. Counted:
// the instructions of reading 400 types with twenty lines of documentation
// each, less those of the same types without, per byte of documentation.

#include "InstructionCount.h"

#include <cstdio>
#include <string>

namespace {

constexpr int Types = 400;
// Twenty lines of 84 bytes each, per type (ScalingWork.cpp).
constexpr double DocumentationBytes = 20.0 * 84.0 * Types;

std::uint64_t countRead(const char* work)
{
    return scaling::countedWork(work, Types);
}

TEST(DocumentationReadCostTest, FewInstructionsPerByte)
{
    const std::uint64_t plain = countRead("read_types");
    const std::uint64_t documented = countRead("read_documented_types");
    ASSERT_GT(documented, plain);
    const double perByte = static_cast<double>(documented - plain) / DocumentationBytes;
    std::printf("documentation: %.2f instructions per byte\n", perByte);
    // Measured: 5.0 now, 8.3 when its text was scanned byte by byte.
    EXPECT_LE(perByte, 6.5);
}

} // namespace
