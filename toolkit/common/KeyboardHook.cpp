// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/KeyboardHook.h"

#include "toolkit/common/MouseHook.h"

#include <algorithm>
#include <memory>

namespace {

// Each thread has its own hook object, matching hooks installed for the current thread id only.
thread_local std::unique_ptr<CKLVKeyboardHook> t_pKeyboardHook;

// Key-data bits: 31 is the transition state (set on key-up), 30 the previous key state (set on
// auto-repeat), 29 the context code (set while Alt is held).
const LPARAM kKeyUp = LPARAM(1) << 31, kKeyRepeat = LPARAM(1) << 30, kAltDown = LPARAM(1) << 29;

}  // namespace

CKLVKeyboardHook* KLVKeyboardHook() {
    // Made on the first call on a thread; its destructor unhooks when the thread's storage is
    // destroyed.
    if (!t_pKeyboardHook) t_pKeyboardHook = std::make_unique<CKLVKeyboardHook>();
    return t_pKeyboardHook.get();
}

CKLVKeyboardHook::~CKLVKeyboardHook() {
    if (m_hHookKeyboard) ::UnhookWindowsHookEx(m_hHookKeyboard);
    if (m_hHookCallWndProc) ::UnhookWindowsHookEx(m_hHookCallWndProc);
}

void CKLVKeyboardHook::InstallKeyboardHook(CKLVHookSink* pClient) {
    // Each hook is installed only when it is missing, so repeated installs never stack hooks;
    // clients are added once each.
    if (!m_hHookKeyboard || !m_hHookCallWndProc) {
        HINSTANCE hModule = ::GetModuleHandleA(nullptr);
        if (!m_hHookKeyboard)
            m_hHookKeyboard = ::SetWindowsHookExA(WH_KEYBOARD, KeyboardProc, hModule, ::GetCurrentThreadId());
        if (!m_hHookCallWndProc)
            m_hHookCallWndProc = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndProc, hModule, ::GetCurrentThreadId());
    }
    if (std::find(m_lstClients.begin(), m_lstClients.end(), pClient) == m_lstClients.end())
        m_lstClients.push_back(pClient);
}

void CKLVKeyboardHook::RemoveKeyboardHook(CKLVHookSink* pClient) {
    auto it = std::find(m_lstClients.begin(), m_lstClients.end(), pClient);
    if (it != m_lstClients.end()) m_lstClients.erase(it);
    // The hooks stay while any client remains and are removed with the last one.
    if (!m_lstClients.empty()) return;
    if (m_hHookCallWndProc) ::UnhookWindowsHookEx(m_hHookCallWndProc);
    if (m_hHookKeyboard) ::UnhookWindowsHookEx(m_hHookKeyboard);
    m_hHookCallWndProc = m_hHookKeyboard = nullptr;
}

BOOL CKLVKeyboardHook::ProcessKeyboardHooks(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    // Newest first; a client may leave the list while it is asked.
    for (int i = static_cast<int>(m_lstClients.size()) - 1; i >= 0; --i) {
        // A client that removes itself or others during its call shortens the list; an index now
        // past the end is skipped.
        if (i >= static_cast<int>(m_lstClients.size())) continue;
        LRESULT lResult = 0;
        int nAnswer = m_lstClients[i]->OnHookMessage(nullptr, nMessage, wParam, lParam, lResult);
        // hookContinue passes the key on to the next older client; hookStop lets the key through
        // (FALSE) and any other answer eats it. When every client continues, the key is eaten.
        if (nAnswer != CKLVHookSink::hookContinue) return nAnswer != CKLVHookSink::hookStop;
    }
    return TRUE;
}

BOOL CKLVKeyboardHook::OnHookKey(WPARAM nVirtKey, LPARAM lKeyData) {
    // Key-ups are never eaten, and with no clients every key passes.
    if (m_lstClients.empty() || (lKeyData & kKeyUp)) return FALSE;
    // Pressing Alt closes all tracked popups and eats the key unless the mouse hook is suspended;
    // auto-repeats of a held Alt pass through without closing again.
    if ((lKeyData & kAltDown) && nVirtKey == VK_MENU && KLVMouseHook()->m_nSuspend <= 0) {
        if (lKeyData & kKeyRepeat) return FALSE;
        KLVMouseHook()->CloseAllTrackedPopups();
        return TRUE;
    }
    return ProcessKeyboardHooks(WM_KEYDOWN, nVirtKey, lKeyData);
}

LRESULT CALLBACK CKLVKeyboardHook::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
    CKLVKeyboardHook* pHook = KLVKeyboardHook();
    if (nCode == HC_ACTION) {
        // The counter brackets the decision so that IsDecidingKey reports TRUE while clients are
        // asked, also when calls nest.
        ++pHook->m_nDeciding;
        const BOOL bEaten = pHook->OnHookKey(wParam, lParam);
        --pHook->m_nDeciding;
        // A nonzero return from a WH_KEYBOARD hook discards the key; otherwise it goes down the
        // hook chain.
        if (bEaten) return 1;
    }
    return ::CallNextHookEx(pHook->m_hHookKeyboard, nCode, wParam, lParam);
}

LRESULT CALLBACK CKLVKeyboardHook::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam) {
    const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The application losing activation closes its popups.
    if (nCode == HC_ACTION && pMsg->message == WM_ACTIVATEAPP && pMsg->wParam == 0)
        KLVMouseHook()->CloseAllTrackedPopups();
    return ::CallNextHookEx(KLVKeyboardHook()->m_hHookCallWndProc, nCode, wParam, lParam);
}
