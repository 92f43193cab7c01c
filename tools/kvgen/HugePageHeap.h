// SPDX-License-Identifier: Apache-2.0
// kvgen's heap backed by huge pages where the system gives them on request.
#pragma once

// A large service's run fills some ten megabytes of heap, and each 4 KB page
// first touched costs a fault: thousands of them, a third of the run's time
// on a virtual machine whose faults are slow. Reserving the heap ahead and
// asking for huge pages over it lets one fault map 2 MB. Pages never touched
// stay unbacked, so the reservation costs address space, not memory; where
// the system offers no huge pages nothing changes. Call it first in main,
// before the heap grows. Returns whether the advice was taken.
bool reserveHeapInHugePages();
