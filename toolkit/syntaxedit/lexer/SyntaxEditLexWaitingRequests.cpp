// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditLexWaitingRequests.h"

void CKLVSyntaxEditLexWaitingRequests::Enter() {
    CKLVCriticalSectionLock lock(&m_csCount);
    // Only the first request to enter resets the event, and only the last to leave sets it. Both
    // happen under m_csCount, so the count and the event never disagree.
    if (m_nWaiting++ == 0) m_evNone.ResetEvent();
}

void CKLVSyntaxEditLexWaitingRequests::Leave() {
    CKLVCriticalSectionLock lock(&m_csCount);
    if (--m_nWaiting == 0) m_evNone.SetEvent();
}

BOOL CKLVSyntaxEditLexWaitingRequests::WaitForNone(HANDLE hStop) const {
    const HANDLE handles[2] = {m_evNone.m_hObject, hStop};
    // When both handles are signalled, WaitForMultipleObjects reports the lowest index, so a
    // moment with no waiting request wins over hStop.
    return ::WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0;
}
