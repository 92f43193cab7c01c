// SPDX-License-Identifier: Apache-2.0
#include "tools/kvgen/HeapAhead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#if defined(__GLIBC__) && defined(__linux__)
#include <condition_variable>
#include <mutex>

#include <malloc.h>
#include <pthread.h>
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
std::atomic<std::uintptr_t> HeapAheadDetail::readEnd{0};

namespace {

using HeapAheadDetail::askedEnd;
using HeapAheadDetail::heapStart;

#ifdef KELVANE_HEAP_AHEAD
// On a virtual machine a page the kernel gave the process still costs some
// microseconds at its first touch from user code (several times what asking
// for it cost), whichever thread touches it. A thread of its own reads the
// pages asked for, in the order the heap hands them out and faster than it
// does, so that the threads that write into them find them touched. It only
// reads (a block may be in use there already) and reaches no page that was
// not asked for.
class PageReader {
public:
    // The reader, started on first use; null where no thread could be had.
    static PageReader* instance()
    {
        // Never destroyed: its thread waits on it until the process ends.
        static PageReader* const reader = start();
        return reader;
    }

    // A reservation begins at start: the pages handed from now on are read
    // from there, whatever an earlier one's reading reached (its heap may
    // since have shrunk and grown again below it).
    void restart(std::uintptr_t start)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        next_ = end_ = start;
        ++reservation_;
        HeapAheadDetail::readEnd.store(start, std::memory_order_release);
    }

    // The pages of [from, to) were asked for: they are read after those
    // handed before. The pages asked for lie in one piece, but two threads
    // that asked one after the other may hand theirs in either order.
    void hand(std::uintptr_t from, std::uintptr_t to)
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            if (from > end_)
                next_ = from;
            end_ = std::max(end_, to);
        }
        handed_.notify_one();
    }

private:
    static PageReader* start()
    {
        auto* reader = new PageReader;
        pthread_attr_t attributes;
        pthread_t thread;
        // The loop needs little stack; the default would map megabytes.
        const bool started = pthread_attr_init(&attributes) == 0 &&
                             pthread_attr_setstacksize(&attributes, ReaderStack) == 0 &&
                             pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
                             pthread_create(&thread, &attributes, &PageReader::run, reader) == 0;
        pthread_attr_destroy(&attributes);
        if (started)
            return reader;
        delete reader;
        return nullptr;
    }

    static void* run(void* self)
    {
        static_cast<PageReader*>(self)->readForever();
        return nullptr;
    }

    [[noreturn]] void readForever()
    {
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        for (;;) {
            std::uintptr_t from = 0;
            std::uintptr_t to = 0;
            unsigned reservation = 0;
            {
                std::unique_lock<std::mutex> hold(lock_);
                handed_.wait(hold, [this] { return next_ < end_; });
                from = next_;
                to = end_;
                next_ = end_;
                reservation = reservation_;
            }
            for (std::uintptr_t at = from & ~(page - 1); at < to; at += page)
                __atomic_load_n(reinterpret_cast<const volatile char*>(at), __ATOMIC_RELAXED);
            // (pages of a reservation made since do not count as read)
            const std::lock_guard<std::mutex> hold(lock_);
            if (reservation == reservation_)
                HeapAheadDetail::readEnd.store(to, std::memory_order_release);
        }
    }

    static constexpr std::size_t ReaderStack = std::size_t(64) << 10;

    std::mutex lock_;
    std::condition_variable handed_;
    std::uintptr_t next_ = 0; // the first page not read yet
    std::uintptr_t end_ = 0;  // the end of the pages handed
    unsigned reservation_ = 0; // reservations made, so that an earlier one's reading is told apart
};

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
    std::uintptr_t wanted = (end + HeapAskLead + step - 1) & ~(step - 1);
    if (wanted > brk)
        wanted = brk & ~std::uintptr_t(sysconf(_SC_PAGESIZE) - 1);
    while (asked < wanted) {
        if (askedEnd.compare_exchange_weak(asked, wanted, std::memory_order_relaxed)) {
            // A kernel that does not know the advice faults page by page, as it always did.
            if (madvise(reinterpret_cast<void*>(asked), wanted - asked, MADV_POPULATE_WRITE) != 0) {
                if (errno == EINVAL)
                    askedEnd.store(UINTPTR_MAX, std::memory_order_relaxed);
            } else if (PageReader* reader = PageReader::instance()) {
                reader->hand(asked, wanted);
            }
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
    // process lasts, however much is freed there: the reader may not have
    // read pages it was handed yet, and would fault on a page given back.
    constexpr int ownMapping = 4 << 20;
    constexpr int neverTrim = -1;
    if (mallopt(M_MMAP_THRESHOLD, ownMapping) == 0 || mallopt(M_TOP_PAD, reserve) == 0 ||
        mallopt(M_TRIM_THRESHOLD, neverTrim) == 0)
        return false;
    // Started before any page is asked for, while nothing asks, and before
    // the heap's top is looked at: its blocks come from the heap.
    PageReader* const reader = PageReader::instance();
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
    const std::uintptr_t start = (heapStart + pageMask) & ~pageMask;
    if (reader != nullptr)
        reader->restart(start);
    askedEnd.store(start, std::memory_order_relaxed);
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
