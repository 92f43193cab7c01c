// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabPainterObserver.h"

#include <algorithm>

// Erases every copy of the pointer, not just the first; a pointer that is not in the list changes
// nothing.
void CKLVTabPainterObserverArray::Remove(CKLVTabPainterObserver* pObserver) {
    m_arrObservers.erase(std::remove(m_arrObservers.begin(), m_arrObservers.end(), pObserver), m_arrObservers.end());
}
