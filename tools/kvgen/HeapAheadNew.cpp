// SPDX-License-Identifier: Apache-2.0
// kvgen's operator new: the C library's block, and the heap's pages past it
// asked for ahead (HeapAhead.h). The C++ run-time's operator delete frees it,
// as it frees its own. Left out where the sanitizers bring their own.
#ifdef KELVANE_KVGEN_HEAP_AHEAD

#include "tools/kvgen/HeapAhead.h"

#include <cstdlib>
#include <new>

void* operator new(std::size_t size)
{
    if (size == 0)
        size = 1;
    void* block = nullptr;
    while ((block = std::malloc(size)) == nullptr) {
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
    heapBlockTaken(block, size);
    return block;
}

#endif
