// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/WindowSubclasser.h"

#include "classlib/ThreadState.h"

#include <algorithm>

// The current procedure is read before HookWindow installs HookWndProc, so what is saved is
// whatever procedure the window had before this hook, possibly another subclasser's.
CKLVHookedWindow::CKLVHookedWindow(HWND hWnd)
    : m_pfnOldWndProc(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC))), m_hWnd(hWnd) {}

// The saved procedure is restored unconditionally, including when Dispatch erases the record on
// WM_NCDESTROY; sinks without auto-destroy stay owned by whoever created them.
CKLVHookedWindow::~CKLVHookedWindow() {
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnOldWndProc));
    for (auto it = m_arrSinks.rbegin(); it != m_arrSinks.rend(); ++it)
        if ((*it)->m_bAutoDestroy) delete *it;
}

// Index of the first match, -1 when the sink is not in the chain.
int CKLVHookedWindow::FindSink(CKLVHookSink* pSink) const {
    auto it = std::find(m_arrSinks.begin(), m_arrSinks.end(), pSink);
    return it == m_arrSinks.end() ? -1 : static_cast<int>(it - m_arrSinks.begin());
}

// The sink is erased from the chain before it is deleted, so the chain never holds a deleted
// pointer.
BOOL CKLVHookedWindow::RemoveSink(CKLVHookSink* pSink) {
    int nIndex = FindSink(pSink);
    if (nIndex < 0) return FALSE;
    m_arrSinks.erase(m_arrSinks.begin() + nIndex);
    if (pSink->m_bAutoDestroy) delete pSink;
    return TRUE;
}

// Clearing the map destroys every record, and each record's destructor puts back its window's
// procedure.
CKLVWindowSubclasser::~CKLVWindowSubclasser() { m_mapWindows.clear(); }

CKLVHookedWindow* CKLVWindowSubclasser::Lookup(HWND hWnd) const {
    auto it = m_mapWindows.find(hWnd);
    return it == m_mapWindows.end() ? nullptr : it->second.get();
}

// A sink already in the window's chain is not added again, so it is asked at most once per
// message. The record is built before the procedure is swapped, so its constructor still reads the
// old one.
void CKLVWindowSubclasser::HookWindow(HWND hWnd, CKLVHookSink* pSink) {
    if (CKLVHookedWindow* pRecord = Lookup(hWnd)) {
        if (pRecord->FindSink(pSink) < 0) pRecord->m_arrSinks.push_back(pSink);
        return;
    }
    auto pRecord = std::make_unique<CKLVHookedWindow>(hWnd);
    pRecord->m_arrSinks.push_back(pSink);
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWndProc));
    m_mapWindows[hWnd] = std::move(pRecord);
}

// Erasing the last sink erases the record, which restores the window's procedure.
void CKLVWindowSubclasser::RemoveFromChain(HWND hWnd, CKLVHookSink* pSink) {
    CKLVHookedWindow* pRecord = Lookup(hWnd);
    if (pRecord && pRecord->RemoveSink(pSink) && pRecord->m_arrSinks.empty()) m_mapWindows.erase(hWnd);
}

void CKLVWindowSubclasser::UnhookWindow(HWND hWnd, CKLVHookSink* pSink) { RemoveFromChain(hWnd, pSink); }

// The handles are copied first because RemoveFromChain may erase map entries, which would
// invalidate a loop over the map itself.
void CKLVWindowSubclasser::RemoveSink(CKLVHookSink* pSink) {
    std::vector<HWND> windows;
    for (const auto& entry : m_mapWindows) windows.push_back(entry.first);
    for (HWND hWnd : windows) RemoveFromChain(hWnd, pSink);
}

LRESULT CALLBACK CKLVWindowSubclasser::HookWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    // Sinks that ask the class library for the current message see this one.
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The previous message is saved and put back, so a message sent while a sink handles another
    // one does not leave the outer handler seeing the inner message.
    const MSG saved = pState->m_lastSentMsg;
    pState->m_lastSentMsg.hwnd = hWnd;
    pState->m_lastSentMsg.message = nMessage;
    pState->m_lastSentMsg.wParam = wParam;
    pState->m_lastSentMsg.lParam = lParam;
    LRESULT lResult = KLVWindowSubclasser()->Dispatch(hWnd, nMessage, wParam, lParam);
    pState->m_lastSentMsg = saved;
    return lResult;
}

// A window no longer in the map gets 0, and no procedure is called.
LRESULT CKLVWindowSubclasser::Dispatch(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    CKLVHookedWindow* pRecord = Lookup(hWnd);
    if (!pRecord) return 0;
    // Copied because erasing the record below destroys it.
    const WNDPROC pfnOldWndProc = pRecord->m_pfnOldWndProc;
    if (nMessage == WM_NCDESTROY) {
        // The window's own procedure is back in place before it sees its last message.
        m_mapWindows.erase(hWnd);
        // Sinks are not asked about WM_NCDESTROY; the record's destructor has already deleted the
        // auto-destroy sinks.
        return ::CallWindowProcA(pfnOldWndProc, hWnd, nMessage, wParam, lParam);
    }
    LRESULT lResult = 0;
    // Newest first. A sink may leave the chain, or unhook the window altogether, while it is
    // asked: the chain is looked up again before every sink.
    for (int i = static_cast<int>(pRecord->m_arrSinks.size()) - 1; i >= 0; --i) {
        pRecord = Lookup(hWnd);
        if (!pRecord) break;
        // The chain can shrink while a sink runs, so i is clamped to the new last index: with
        // three sinks, if sink 2 removes itself and sink 1, the next pass has i = 1 but size 1, so
        // i becomes 0.
        if (i >= static_cast<int>(pRecord->m_arrSinks.size())) i = static_cast<int>(pRecord->m_arrSinks.size()) - 1;
        if (i < 0) break;
        // lResult is shared along the chain: a sink may set it and let the others go on, but it is
        // returned only on hookHandled.
        int nAnswer = pRecord->m_arrSinks[i]->OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
        if (nAnswer == CKLVHookSink::hookHandled) return lResult;
        // hookStop skips the remaining sinks but still lets the window's own procedure run; its
        // result replaces lResult.
        if (nAnswer == CKLVHookSink::hookStop) break;
    }
    return ::CallWindowProcA(pfnOldWndProc, hWnd, nMessage, wParam, lParam);
}

// Built on first call and destroyed at exit, when any windows still hooked get their procedures
// back.
CKLVWindowSubclasser* KLVWindowSubclasser() {
    static CKLVWindowSubclasser s_subclasser;
    return &s_subclasser;
}
