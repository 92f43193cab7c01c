// SPDX-License-Identifier: Apache-2.0
#include "tools/kvgen/HugePageHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

bool reserveHeapInHugePages()
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t huge = std::size_t(2) << 20;
    // Enough for the corpus's largest services; a larger run grows the heap
    // past it in ordinary pages.
    constexpr int reserve = 64 << 20;
    // Blocks of a few megabytes come from the heap too, into huge pages,
    // rather than each from a mapping of its own in small ones. The heap
    // grows once by the whole reservation and never gives its top back while
    // the run lasts, so the advice covers every later block.
    constexpr int ownMapping = 4 << 20;
    if (mallopt(M_MMAP_THRESHOLD, ownMapping) == 0 || mallopt(M_TOP_PAD, reserve) == 0 ||
        mallopt(M_TRIM_THRESHOLD, 2 * reserve) == 0)
        return false;
    // The heap's top begins where the run's next blocks will; a block kept
    // from there to the first 2 MB boundary past it, never touched, puts them
    // all where huge pages can be. Taking it makes the heap grow by the
    // reservation, and the advice goes over what it grew by.
#if __GLIBC_PREREQ(2, 33)
    const std::uintptr_t keepcost = mallinfo2().keepcost;
#else
    // older C libraries have only the int fields; the top's free bytes fit them here
    const std::uintptr_t keepcost = static_cast<unsigned>(mallinfo().keepcost);
#endif
    const auto topStart = reinterpret_cast<std::uintptr_t>(sbrk(0)) - keepcost;
    const std::uintptr_t first = (topStart + huge + huge - 1) & ~(huge - 1);
    static void* kept = nullptr; // reachable, so no leak to a leak checker
    kept = std::malloc(first - topStart - 4 * sizeof(std::size_t));
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(huge - 1);
    return kept != nullptr && last > first &&
           madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) == 0;
#else
    return false;
#endif
}
