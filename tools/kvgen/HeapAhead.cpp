// SPDX-License-Identifier: Apache-2.0
#include "tools/kvgen/HeapAhead.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
// Older C library headers lack the name the kernel gives it since 5.14.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
#define KELVANE_HEAP_AHEAD 1
#endif

// Blocks below it never ask: a page there was asked for, or stood before the run.
std::atomic<std::uintptr_t> HeapAheadDetail::askedEnd{UINTPTR_MAX};
std::uintptr_t HeapAheadDetail::heapStart = 0;

namespace {

using HeapAheadDetail::askedEnd;
using HeapAheadDetail::heapStart;

#ifdef KELVANE_HEAP_AHEAD
// Pages up to the first step past end, from where the last ask ended, and
// never past the heap's break; the one thread whose exchange wins asks.
void askUpTo(std::uintptr_t end, std::uintptr_t asked)
{
    const auto brk = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (end > brk) {
        // A block near the heap yet past its break: the system would not let
        // the heap grow in one piece (as under valgrind), and the C library
        // maps its blocks elsewhere. They fault as they are touched.
        askedEnd.store(UINTPTR_MAX, std::memory_order_relaxed);
        return;
    }
    const std::uintptr_t step = HeapPagesAhead;
    std::uintptr_t wanted = (end + step - 1) & ~(step - 1);
    if (wanted > brk)
        wanted = brk & ~std::uintptr_t(sysconf(_SC_PAGESIZE) - 1);
    while (asked < wanted) {
        if (askedEnd.compare_exchange_weak(asked, wanted, std::memory_order_relaxed)) {
            // A kernel that does not know the advice faults page by page, as it always did.
            if (madvise(reinterpret_cast<void*>(asked), wanted - asked, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
                askedEnd.store(UINTPTR_MAX, std::memory_order_relaxed);
            return;
        }
    }
}
#endif

} // namespace

bool reserveHeapAhead()
{
#ifdef KELVANE_HEAP_AHEAD
    // Enough for the corpus's largest services; a larger run grows the heap
    // past it, and its pages are asked for the same way.
    constexpr int reserve = 64 << 20;
    // Blocks of a few megabytes come from the heap too, rather than each from
    // a mapping of its own whose pages fault one by one. The heap grows by
    // the whole reservation at once and never gives its top back while the
    // run lasts.
    constexpr int ownMapping = 4 << 20;
    if (mallopt(M_MMAP_THRESHOLD, ownMapping) == 0 || mallopt(M_TOP_PAD, reserve) == 0 ||
        mallopt(M_TRIM_THRESHOLD, 2 * reserve) == 0)
        return false;
    const auto pageMask = std::uintptr_t(sysconf(_SC_PAGESIZE) - 1);
#if __GLIBC_PREREQ(2, 33)
    const std::uintptr_t keepcost = mallinfo2().keepcost;
#else
    // older C libraries have only the int fields; the top's free bytes fit them here
    const std::uintptr_t keepcost = static_cast<unsigned>(mallinfo().keepcost);
#endif
    // The heap's top begins where the run's next blocks will; its first page
    // may hold blocks already.
    heapStart = reinterpret_cast<std::uintptr_t>(sbrk(0)) - keepcost;
    askedEnd.store((heapStart + pageMask) & ~pageMask, std::memory_order_relaxed);
    return true;
#else
    return false;
#endif
}

void HeapAheadDetail::askPast(std::uintptr_t end)
{
#ifdef KELVANE_HEAP_AHEAD
    askUpTo(end, askedEnd.load(std::memory_order_relaxed));
#else
    (void)end;
#endif
}
