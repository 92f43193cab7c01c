// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/textfield/ShellAutoComplete.h"

#include "toolkit/common/KeyboardHook.h"
#include "toolkit/common/MouseHook.h"

namespace {

// The thread's one watcher and the binding it serves.
struct CWatcher {
    // The thread's WH_CALLWNDPROC hook; null while no binding of this thread watches.
    HHOOK hHook = nullptr;
    // The binding whose OnWindowPosChanging receives the hooked position changes.
    CKLVShellAutoComplete* pOwner = nullptr;
};

CWatcher& ThreadWatcher() {
    // thread_local because the hook is installed for the current thread only, so each thread keeps
    // its own watcher.
    static thread_local CWatcher s_watcher;
    return s_watcher;
}

}  // namespace

HRESULT CKLVShellAutoComplete::CallShell(HWND hwndEdit, DWORD dwFlags) {
    using ShAutoComplete = HRESULT(WINAPI*)(HWND, DWORD);
    // The library is loaded for each call and freed afterwards. Either a missing library or a
    // missing export gives failMissing.
    HMODULE hShell = ::LoadLibraryA("shlwapi.dll");
    if (!hShell) return failMissing;
    auto pfn = reinterpret_cast<ShAutoComplete>(reinterpret_cast<void*>(::GetProcAddress(hShell, "SHAutoComplete")));
    const HRESULT hr = pfn ? pfn(hwndEdit, dwFlags) : failMissing;
    ::FreeLibrary(hShell);
    return hr;
}

std::unique_ptr<CKLVShellAutoComplete> CKLVShellAutoComplete::Bind(HWND hwndEdit, DWORD dwFlags) {
    // A null window, zero flags or a failing shell call give no binding, and nothing is allocated.
    if (!hwndEdit || dwFlags == 0 || FAILED(CallShell(hwndEdit, dwFlags))) return nullptr;
    return std::make_unique<CKLVShellAutoComplete>(hwndEdit, dwFlags);
}

// Disabling here removes the keyboard-hook client, the watcher and the mouse client that point at
// this object before it goes away.
CKLVShellAutoComplete::~CKLVShellAutoComplete() { Enable(FALSE); }

void CKLVShellAutoComplete::Enable(BOOL bEnable) {
    // Any nonzero value becomes TRUE, so the comparison catches repeats; for example, Enable(5)
    // after Enable(TRUE) returns at once.
    bEnable = bEnable != FALSE;
    if (m_bEnabled == bEnable) return;
    m_bEnabled = bEnable;
    CWatcher& watcher = ThreadWatcher();
    if (bEnable) {
        KLVKeyboardHook()->InstallKeyboardHook(this);
        // Only the first binding enabled on this thread gets the watcher. A later one has just the
        // keyboard hook and does not take the watcher over when the first releases it.
        if (!watcher.hHook) {
            watcher.hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndProc, nullptr, ::GetCurrentThreadId());
            if (watcher.hHook) watcher.pOwner = this;
        }
        return;
    }
    // Only the holder unhooks and clears the watcher; any other binding leaves it alone.
    if (watcher.pOwner == this) {
        ::UnhookWindowsHookEx(watcher.hHook);
        watcher = CWatcher();
    }
    KLVKeyboardHook()->RemoveKeyboardHook(this);
    // A list still open at disabling is dropped from the mouse hook.
    ForgetDropDown();
}

void CKLVShellAutoComplete::ForgetDropDown() {
    if (!m_hwndDropDown) return;
    KLVMouseHook()->RemoveMouseClient(m_hwndDropDown);
    m_hwndDropDown = nullptr;
}

BOOL CKLVShellAutoComplete::IsSuggestionList(HWND hWnd) {
    // A class name longer than 63 characters is cut short; both comparisons ignore case.
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (lstrcmpiA(szClass, "Auto-Suggest Dropdown") == 0) return TRUE;
    // GA_PARENT gives the desktop window for a top-level window.
    return lstrcmpiA(szClass, "ListBox") == 0 && ::GetAncestor(hWnd, GA_PARENT) == ::GetDesktopWindow();
}

void CKLVShellAutoComplete::OnWindowPosChanging(HWND hWnd, const WINDOWPOS& pos) {
    // A newly shown list replaces the one held. The old mouse client is removed before the new one
    // is added, so at most one list is a client.
    if ((pos.flags & SWP_SHOWWINDOW) && hWnd != m_hwndDropDown && IsSuggestionList(hWnd)) {
        ForgetDropDown();
        m_hwndDropDown = hWnd;
        KLVMouseHook()->AddMouseClient(hWnd);
        ::PostMessageA(m_hwndEdit, msgSuggestShown, 0, 0);
    } else if ((pos.flags & SWP_HIDEWINDOW) && hWnd == m_hwndDropDown) {
        // Hiding any window other than the held list changes nothing.
        ForgetDropDown();
    }
}

LRESULT CALLBACK CKLVShellAutoComplete::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam) {
    CWatcher& watcher = ThreadWatcher();
    const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // Only WM_WINDOWPOSCHANGING in HC_ACTION reaches the owner; for that message the lParam is its
    // WINDOWPOS.
    if (nCode == HC_ACTION && pMsg->message == WM_WINDOWPOSCHANGING && watcher.pOwner)
        watcher.pOwner->OnWindowPosChanging(pMsg->hwnd, *reinterpret_cast<const WINDOWPOS*>(pMsg->lParam));
    // Every call is passed down the hook chain, whether or not the owner saw it.
    return ::CallNextHookEx(watcher.hHook, nCode, wParam, lParam);
}

// Visibility is checked on each message, so a list that hid without a notice no longer takes the
// wheel.
int CKLVShellAutoComplete::OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) {
    // The wheel belongs to the open suggestion list.
    return nMessage == WM_MOUSEWHEEL && m_hwndDropDown && ::IsWindowVisible(m_hwndDropDown) ? hookStop : hookContinue;
}
