// SPDX-License-Identifier: Apache-2.0
#include "tools/kvgen/HeapAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#if !defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__)
namespace {

// The first line /proc/self/maps gives for the mapping holding address.
std::string mappingOf(const void* address)
{
    const auto where = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-' && from <= where && where < to)
            return line;
    }
    return std::string();
}

std::uintptr_t pageSize()
{
    return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

// Which of the pages in [from, to) are resident, none of them touched to find out.
std::vector<bool> residentPages(std::uintptr_t from, std::uintptr_t to)
{
    const std::uintptr_t page = pageSize();
    from &= ~(page - 1);
    to = (to + page - 1) & ~(page - 1);
    std::vector<unsigned char> flags((to - from) / page);
    std::vector<bool> resident(flags.size());
    if (!flags.empty() && mincore(reinterpret_cast<void*>(from), to - from, flags.data()) == 0) {
        for (std::size_t i = 0; i < flags.size(); ++i)
            resident[i] = (flags[i] & 1) != 0;
    }
    return resident;
}

std::size_t count(const std::vector<bool>& pages)
{
    std::size_t resident = 0;
    for (bool one : pages)
        resident += one ? 1 : 0;
    return resident;
}

// Whether the thread that reads the pages asked for has read them all, and
// so reads none now: waited for, bounded only for a reader that never comes.
bool readerCaughtUp()
{
    const auto behind = [] {
        const std::uintptr_t asked = HeapAheadDetail::askedEnd.load();
        return asked != UINTPTR_MAX && HeapAheadDetail::readEnd.load() < asked;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (behind() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !behind();
}

// The reservation made afresh, as a run's first: the pages of the heap's free
// top, which earlier tests or repeats of this process left resident and the
// reservation keeps from being trimmed, go back to the system (once the
// reader reads none of them), so that the blocks taken from the top come from
// pages nothing asked for yet. Its first page holds the top's header.
bool reserveFreshHeap()
{
    if (!readerCaughtUp() || !reserveHeapAhead())
        return false;
    const std::uintptr_t page = pageSize();
    const std::uintptr_t from = (HeapAheadDetail::heapStart + 2 * sizeof(std::size_t) + page - 1) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0));
    return to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0;
}

// A block of size from the heap's top, as a run's first blocks come: those
// the free room earlier tests or repeats left below it gives are set aside
// in aside (the caller frees them).
void* topBlock(std::size_t size, std::vector<void*>& aside)
{
    for (int taken = 0; taken < 256; ++taken) {
        void* block = std::malloc(size);
        if (block == nullptr || reinterpret_cast<std::uintptr_t>(block) >= HeapAheadDetail::heapStart)
            return block;
        aside.push_back(block);
    }
    return nullptr;
}

} // namespace
#endif

// A block the heap gives out comes with its pages, and those up to the next
// step past it, asked for before anything touches them; pages further on are
// left to fault when touched. Blocks of megabytes come from the heap's top.
// A block outside the heap (a mapping of its own) asks for nothing, neither
// its own pages nor the heap's up to its break.
TEST(HeapAhead, PagesOfTheHeapsTopAreAskedForAhead)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is not the C library's";
#else
    ASSERT_TRUE(reserveFreshHeap());
    const std::uintptr_t step = HeapPagesAhead;
    const std::uintptr_t page = pageSize();
    struct Row {
        const char* name;
        std::size_t size;
        bool fromHeap; // else a mapping of its own
    };
    const Row rows[] = {
        {"block over several steps", 3 * step + 100, true},
        {"block of a few megabytes", std::size_t(3) << 20, true},
        {"block of eight megabytes", std::size_t(8) << 20, true},
        {"block of a mapping of its own", std::size_t(8) << 20, false},
    };
    std::vector<void*> blocks;
    // Pages earlier tests of this process left resident prove nothing: the
    // checks count those that were not, and some must have been.
    std::size_t askedFresh = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        void* block = row.fromHeap ? topBlock(row.size, blocks)
                                   : mmap(nullptr, row.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_TRUE(block != nullptr && block != MAP_FAILED);
        if (row.fromHeap)
            blocks.push_back(block);
        const auto start = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t end = start + row.size;
        const std::uintptr_t stepEnd = (end + step - 1) & ~(step - 1);
        EXPECT_EQ(mappingOf(block).find("[heap]") != std::string::npos, row.fromHeap) << mappingOf(block);
        // The block's pages from its second on (the first holds the C library's header) up to the step past it.
        const std::uintptr_t inner = (start + page) & ~(page - 1);
        const std::vector<bool> aheadBefore = residentPages(inner, stepEnd);
        const std::vector<bool> beyondBefore = residentPages(stepEnd + step, stepEnd + 2 * step);
        const std::uintptr_t askedBefore = HeapAheadDetail::askedEnd.load();
        heapBlockTaken(block, row.size);
        if (row.fromHeap) {
            EXPECT_EQ(count(residentPages(inner, stepEnd)), aheadBefore.size());
            askedFresh += aheadBefore.size() - count(aheadBefore);
            EXPECT_EQ(residentPages(stepEnd + step, stepEnd + 2 * step), beyondBefore);
        } else {
            EXPECT_EQ(count(residentPages(start, end)), 0u);
            EXPECT_EQ(HeapAheadDetail::askedEnd.load(), askedBefore);
            munmap(block, row.size);
        }
    }
    EXPECT_GT(askedFresh, 0u);
    for (void* block : blocks)
        std::free(block);
#endif
}

// The pages asked for are read by a thread of their own, up to the end of
// those asked for, whichever thread took the block: blocks handed over on
// several threads at once, some reaching past the pages asked for before.
TEST(HeapAhead, PagesAskedForAreReadByTheirOwnThread)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is not the C library's";
#else
    ASSERT_TRUE(reserveFreshHeap());
    // A reservation's reading begins at its start, whatever an earlier one's reached.
    EXPECT_EQ(HeapAheadDetail::readEnd.load(), HeapAheadDetail::askedEnd.load());
    const std::size_t sizes[] = {100, 3 * HeapPagesAhead + 100, HeapPagesAhead - HeapAskLead, 2 * HeapPagesAhead};
    // Taken from the heap here; the heaps of other threads are not the one asked for ahead.
    std::vector<void*> blocks, aside;
    for (std::size_t size : sizes)
        blocks.push_back(topBlock(size, aside));
    std::vector<std::thread> takers;
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        takers.emplace_back([&, i] { heapBlockTaken(blocks[i], sizes[i]); });
    for (std::thread& taker : takers)
        taker.join();
    const std::uintptr_t asked = HeapAheadDetail::askedEnd.load();
    std::uintptr_t highest = 0;
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        highest = std::max(highest, reinterpret_cast<std::uintptr_t>(blocks[i]) + sizes[i]);
    ASSERT_GE(asked, highest + HeapAskLead);
    EXPECT_TRUE(readerCaughtUp());
    EXPECT_GE(HeapAheadDetail::readEnd.load(), asked);
    for (void* block : blocks)
        std::free(block);
    for (void* block : aside)
        std::free(block);
#endif
}

// The heap's top is never given back while the reservation lasts, however
// much is freed there: the reader may yet have pages to read that a block
// since freed reached, and reading one the system took back faults. Blocks
// of a few megabytes (from the heap, never touched past their headers, so
// that they cost address space only) reaching well past what the C library
// would otherwise trim at, then freed.
TEST(HeapAhead, HeapTopFreedIsNeverGivenBack)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is not the C library's";
#else
    ASSERT_TRUE(reserveFreshHeap());
    const std::size_t blockSize = std::size_t(3) << 20;
    const std::size_t wholeSize = std::size_t(192) << 20;
    std::vector<void*> blocks, aside;
    for (std::size_t taken = 0; taken < wholeSize; taken += blockSize) {
        void* block = topBlock(blockSize, aside);
        ASSERT_NE(block, nullptr);
        ASSERT_NE(mappingOf(block).find("[heap]"), std::string::npos) << mappingOf(block);
        blocks.push_back(block);
    }
    const auto highest = reinterpret_cast<std::uintptr_t>(blocks.back()) + blockSize;
    const auto breakBefore = reinterpret_cast<std::uintptr_t>(sbrk(0));
    ASSERT_GE(breakBefore, highest);
    while (!blocks.empty()) {
        std::free(blocks.back());
        blocks.pop_back();
    }
    for (void* block : aside)
        std::free(block);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sbrk(0)), breakBefore);
    EXPECT_NE(mappingOf(reinterpret_cast<const void*>(highest - 1)).find("[heap]"), std::string::npos);
#endif
}
