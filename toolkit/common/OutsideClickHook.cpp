// SPDX-License-Identifier: Apache-2.0
// The outside-click hook: one registered window per process, the hook on the thread that
// registered it.
#include "toolkit/common/DrawHelpers.h"

#include "classlib/Wnd.h"

namespace {

// The hook handle. It is installed at most once per process, and only SetOutsideClickHook removes
// it, when it is handed a window-less argument.
HHOOK g_hOutsideClickHook = nullptr;
// The window whose screen rectangle counts as inside. Null means that no press is intercepted,
// even while the hook is still installed.
HWND g_hOutsideClickWnd = nullptr;

bool IsButtonDown(WPARAM nMessage) {
    switch (nMessage) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN: return true;
    default: return false;
    }
}

// A press outside the registered window moves focus to its owner, or to its parent when it has no
// owner. Returning 1 keeps that press from reaching its target. Every other message goes on down
// the hook chain.
LRESULT CALLBACK OutsideClickProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && g_hOutsideClickWnd && IsButtonDown(wParam)) {
        const auto* pInfo = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        RECT rect;
        ::GetWindowRect(g_hOutsideClickWnd, &rect);
        if (!::PtInRect(&rect, pInfo->pt)) {
            HWND hOwner = ::GetWindow(g_hOutsideClickWnd, GW_OWNER);
            ::SetFocus(hOwner ? hOwner : ::GetParent(g_hOutsideClickWnd));
            return 1;
        }
    }
    return ::CallNextHookEx(g_hOutsideClickHook, nCode, wParam, lParam);
}

}  // namespace

// A second registration only replaces the window, because the hook is installed only while none
// exists.
void SetOutsideClickHook(CWnd* pWnd) {
    HWND hWnd = AfxGetSafeHwnd(pWnd);
    if (hWnd) {
        if (!g_hOutsideClickHook)
            g_hOutsideClickHook = ::SetWindowsHookExA(WH_MOUSE, OutsideClickProc, nullptr, ::GetCurrentThreadId());
        g_hOutsideClickWnd = hWnd;
        return;
    }
    if (g_hOutsideClickHook) ::UnhookWindowsHookEx(g_hOutsideClickHook);
    g_hOutsideClickHook = nullptr;
    g_hOutsideClickWnd = nullptr;
}

// This reports a registered window, even when installing the hook failed.
BOOL IsOutsideClickHookActive() { return g_hOutsideClickWnd != nullptr; }
