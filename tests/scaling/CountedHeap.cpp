// SPDX-License-Identifier: Apache-2.0
#include "CountedHeap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Shared by operator new and delete below and by CountedHeap; only while this flag is set are
// blocks counted.
std::atomic<bool> counting{false};
std::atomic<long long> blocks{0};
std::atomic<long long> held{0};
std::atomic<long long> mostHeld{0};
std::atomic<long long> largestBlock{0};

void raise(std::atomic<long long>& most, long long value)
{
    // On failure compare_exchange_weak reloads seen, so the loop ends once the stored peak is at
    // least value: peak 100, value 150 stores 150.
    for (long long seen = most.load(); value > seen && !most.compare_exchange_weak(seen, value);) {
    }
}

void noteTaken(void* block)
{
    if (block == nullptr || !counting.load(std::memory_order_relaxed))
        return;
    // The usable size, which may exceed the size asked for, is also what noteGiven subtracts, so
    // held balances.
    const auto size = static_cast<long long>(malloc_usable_size(block));
    blocks.fetch_add(1);
    raise(largestBlock, size);
    // fetch_add returns the old total, so 40 held plus a 24-byte block records 64.
    raise(mostHeld, held.fetch_add(size) + size);
}

void noteGiven(void* block)
{
    if (block != nullptr && counting.load(std::memory_order_relaxed))
        held.fetch_sub(static_cast<long long>(malloc_usable_size(block)));
}

} // namespace

CountedHeap::CountedHeap()
{
    // Zeroed before counting is switched on.
    blocks = 0;
    held = 0;
    mostHeld = 0;
    largestBlock = 0;
    counting = true;
}

CountedHeap::~CountedHeap()
{
    counting = false;
}

CountedHeap::Counts CountedHeap::stop() const
{
    counting = false;
    return Counts{blocks.load(), largestBlock.load(), mostHeld.load()};
}

void* operator new(std::size_t size)
{
    // A request for zero bytes still gets a distinct block.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    noteTaken(block);
    return block;
}

void operator delete(void* block) noexcept
{
    noteGiven(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}
