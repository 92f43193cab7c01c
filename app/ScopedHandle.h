// SPDX-License-Identifier: Apache-2.0
// A system handle closed when it goes.
#pragma once

#include <windows.h>

class CHandle {
public:
    // Both null and INVALID_HANDLE_VALUE are stored as null, the one empty state, so Reset needs
    // to test only for null.
    explicit CHandle(HANDLE hHandle = nullptr) : m_hHandle(hHandle == INVALID_HANDLE_VALUE ? nullptr : hHandle) {}
    ~CHandle() { Reset(); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    HANDLE Get() const { return m_hHandle; }
    HANDLE* Out() { return &m_hHandle; }
    // The handle held before is closed first, then the new one is taken. Reset() with no argument
    // just empties the holder.
    void Reset(HANDLE hHandle = nullptr) {
        if (m_hHandle) ::CloseHandle(m_hHandle);
        m_hHandle = hHandle == INVALID_HANDLE_VALUE ? nullptr : hHandle;
    }

private:
    HANDLE m_hHandle;
};
