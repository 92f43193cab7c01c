// SPDX-License-Identifier: Apache-2.0
#pragma once

// The heap blocks operator new gives out while an object of this class
// lives (every thread's), counted by the test binary's own operator new and
// delete: how many, the largest, and the most bytes held at once beyond
// what stood before. One counts at a time.
class CountedHeap {
public:
    struct Counts {
        long long blocks = 0;
        long long largestBlock = 0;
        long long mostHeld = 0;
    };

    CountedHeap();
    ~CountedHeap();
    CountedHeap(const CountedHeap&) = delete;
    CountedHeap& operator=(const CountedHeap&) = delete;

    // The counts so far; counting ends.
    Counts stop() const;
};
