// SPDX-License-Identifier: Apache-2.0
#include "tools/kvgen/HugePageHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

bool systemOffersHugePages()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return !text.empty() && text.find("[never]") == std::string::npos;
}

// The mapping holding address, as /proc/self/smaps lists it: its first line
// and its flags.
struct Mapping {
    std::string line;
    std::string flags;
};

Mapping mappingOf(const void* address)
{
    const auto where = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    Mapping found;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= where && where < to;
            if (inside)
                found.line = line;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            found.flags = line;
        }
    }
    return found;
}

} // namespace

// The heap grows ahead by the reservation, advised for huge pages up to its
// break, so that the run's first touches fault 2 MB at a time; and a block of
// a few megabytes comes from that heap rather than from a mapping of small
// pages of its own.
TEST(HugePageHeap, ReservationIsAdvisedAndTakesLargeBlocks)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is not the C library's";
#else
    if (!systemOffersHugePages())
        GTEST_SKIP() << "the system offers no huge pages";
    ASSERT_TRUE(reserveHeapInHugePages());
    const char* const top = static_cast<const char*>(sbrk(0)) - (std::size_t(4) << 20);
    EXPECT_NE(mappingOf(top).flags.find(" hg"), std::string::npos) << mappingOf(top).line;
    const std::unique_ptr<char[]> block(new char[std::size_t(3) << 20]);
    EXPECT_NE(mappingOf(block.get()).line.find("[heap]"), std::string::npos) << mappingOf(block.get()).line;
#endif
}
