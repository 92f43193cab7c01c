// SPDX-License-Identifier: Apache-2.0
// The toolkit's lock for data shared with worker threads, and its scoped holder.
#pragma once

#include "classlib/Object.h"

// Initialised when built and deleted when destroyed; copying is forbidden so that no two objects
// delete the same section.
class CKLVCriticalSection {
public:
    CKLVCriticalSection() { ::InitializeCriticalSection(&m_cs); }
    ~CKLVCriticalSection() { ::DeleteCriticalSection(&m_cs); }
    CKLVCriticalSection(const CKLVCriticalSection&) = delete;
    CKLVCriticalSection& operator=(const CKLVCriticalSection&) = delete;

    void EnterCritical() { ::EnterCriticalSection(&m_cs); }
    void LeaveCritical() { ::LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION m_cs;
};

class CKLVCriticalSectionLock {
public:
    // Enters when built and leaves when destroyed, so the lock is held for exactly the holder's
    // scope; pCS must be non-null and must outlive the holder.
    explicit CKLVCriticalSectionLock(CKLVCriticalSection* pCS) : m_pCS(pCS) { m_pCS->EnterCritical(); }
    ~CKLVCriticalSectionLock() { m_pCS->LeaveCritical(); }
    CKLVCriticalSectionLock(const CKLVCriticalSectionLock&) = delete;
    CKLVCriticalSectionLock& operator=(const CKLVCriticalSectionLock&) = delete;

private:
    CKLVCriticalSection* m_pCS;
};
