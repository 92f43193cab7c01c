// SPDX-License-Identifier: Apache-2.0
// kvgen's heap, reserved ahead in one piece and given its pages ahead of use.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// A large service's run fills some ten megabytes of heap, and each 4 KB page
// first touched costs a fault: thousands of them, a third of the run's time
// on a virtual machine whose faults are slow. The heap is reserved ahead in
// one piece, and the pages past its highest block are asked for 64 KB at a
// time, before any block reaches them: one call in place of sixteen faults.
// (Huge pages took one fault for 2 MB, but a run then held up to 2 MB it
// never used, and the system at times compacted memory for them in the
// middle of the run.) A page asked for still costs as much again at its
// first touch on such a machine: a thread of its own touches the pages as
// they are asked for, ahead of the blocks. Pages no block reaches stay
// unbacked, so the reservation costs address space, not memory. Call it
// first in main, before the heap grows. Returns whether pages will be asked
// for ahead.
bool reserveHeapAhead();

namespace HeapAheadDetail {
// The end of the pages asked for: the largest address before
// reserveHeapAhead, so that nothing is asked for.
extern std::atomic<std::uintptr_t> askedEnd;
// Where the heap's top stood at the reservation. Blocks this far past it are
// the heap's; the others (blocks of a mapping of their own, or a heap the
// system would not let grow in one piece) fault as they are touched.
extern std::uintptr_t heapStart;
// The end of the last pages the thread that touches them has read.
extern std::atomic<std::uintptr_t> readEnd;
constexpr std::uintptr_t HeapReach = std::uintptr_t(1) << 30;
void askPast(std::uintptr_t end);
} // namespace HeapAheadDetail

// How near the end of the pages asked for a block's end asks for the next
// ones: the C library writes the heap top's header just past a block before
// it hands the block out, and that page is then asked for already.
constexpr std::size_t HeapAskLead = std::size_t(4) << 10;

// A block the heap gave out: when it reaches near or past the end of the
// pages asked for, the next ones are asked for. Costs two comparisons when it
// does not (every operator new passes here).
inline void heapBlockTaken(const void* block, std::size_t size)
{
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(block) + size;
    if (end + HeapAskLead > HeapAheadDetail::askedEnd.load(std::memory_order_relaxed) &&
        end - HeapAheadDetail::heapStart < HeapAheadDetail::HeapReach)
        HeapAheadDetail::askPast(end);
}

// The step the pages are asked for in: they reach at most this and
// HeapAskLead past the highest block. The pages past the peak's highest
// block are resident and never used: 256 KB held some 100 KB more of a run's
// peak, for no time we could measure.
constexpr std::size_t HeapPagesAhead = std::size_t(64) << 10;
