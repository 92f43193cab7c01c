// SPDX-License-Identifier: Apache-2.0
// CWnd: handle maps, creation, subclassing and destruction, and the members that need more than
// one Win32 call.
#include "classlib/Wnd.h"

#include "classlib/Exceptions.h"
#include "classlib/Menu.h"
#include "classlib/Ole.h"
#include "classlib/ThreadState.h"
#include "classlib/WinApp.h"
#include "classlib/WinThread.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

// Binds CWnd objects to window handles through the thread's permanent map and its temporary
// objects, and carries a window from creation to WM_NCDESTROY. CreateEx lets PreCreateWindow
// adjust the CREATESTRUCT, then arms a thread-local CBT hook that attaches the object and installs
// AfxWndProc the moment the system makes the window. AfxUnhookWindowCreate then reports whether
// that attach happened. Teardown goes through DestroyWindow and FinishNcDestroy, which puts the
// original procedure back, detaches and calls PostNcDestroy last, after which the object may be
// gone. The other members wrap Win32 work that takes more than one call, such as style edits, text
// reads and walks up the parent and owner chain.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::~CWnd() {
    // The static pseudo windows hold insert-after constants, not windows, so they are neither
    // destroyed nor detached.
    if (this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost) return;
    // Only the object registered for the handle destroys it; a temporary object that shares the
    // handle leaves the window alive.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // Destroying here runs only this class's handlers: a derived window should be destroyed
        // before its object goes.
        DestroyWindow();
    }
    // Detaches a window that was not destroyed here or that DestroyWindow left attached, so the
    // permanent map drops its entry for this object.
    if (m_hWnd) Detach();
}

// ---------------------------------------------------------------------------------------------
// Handle maps.

CWnd* CWnd::FromHandle(HWND hWnd) {
    // A library window always yields its own object. Other handles get a temporary object that
    // lasts only until DeleteTempMap, so callers must not keep that pointer.
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
    return AfxGetThreadState()->m_temporaries.FromHandle<CWnd, &CWnd::m_hWnd>(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd) return nullptr;
    const auto& windows = AfxGetThreadState()->m_permanentWindows;
    auto it = windows.find(hWnd);
    return it == windows.end() ? nullptr : it->second;
}

void CWnd::DeleteTempMap() { AfxGetThreadState()->m_temporaries.DeleteAll(); }

BOOL CWnd::Attach(HWND hWndNew) {
    // Refuses null, a second window for this object, and a handle that another object already
    // holds.
    if (!hWndNew || m_hWnd || FromHandlePermanent(hWndNew)) return FALSE;
    AfxGetThreadState()->m_permanentWindows[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (!hWnd) return nullptr;
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    auto it = pState->m_permanentWindows.find(hWnd);
    // The entry is erased only when it names this object, so detaching a temporary object never
    // removes the owner's entry.
    if (it != pState->m_permanentWindows.end() && it->second == this) pState->m_permanentWindows.erase(it);
    // The thread's last-hit record must not keep this object once it is detached; -1 resets the
    // hit index with it.
    if (pState->m_pLastHit == this) {
        pState->m_pLastHit = nullptr;
        pState->m_nLastHit = -1;
    }
    m_hWnd = nullptr;
    m_bSubclassed = FALSE;
    return hWnd;
}

// ---------------------------------------------------------------------------------------------
// Creation. A thread-local CBT hook attaches the window to its object as soon as the system
// makes it, so that WM_NCCREATE and WM_CREATE already reach the object's message map.

LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The system's input-method windows, made on the side when a thread first shows a window,
    // are not the window being created.
    char szClass[16] = {};
    // Passing the IME window on without touching m_pWndInit keeps the pointer for the real window
    // that follows. The 16-byte buffer holds both names; a longer name is truncated and does not
    // match.
    if (nCode == HCBT_CREATEWND && pState->m_pWndInit &&
        ::GetClassNameA(reinterpret_cast<HWND>(wParam), szClass, sizeof szClass) &&
        (lstrcmpiA(szClass, "IME") == 0 || lstrcmpiA(szClass, "MSCTFIME UI") == 0))
        return ::CallNextHookEx(pState->m_hHookCbtFilter, nCode, wParam, lParam);
    if (nCode == HCBT_CREATEWND && pState->m_pWndInit) {
        CWnd* pWndInit = pState->m_pWndInit;
        // Cleared before Attach, so windows created during this window's first messages are not
        // attached to it. It is cleared even when Attach refuses, and AfxUnhookWindowCreate then
        // reports the hook as taken.
        pState->m_pWndInit = nullptr;
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (pWndInit->Attach(hWnd)) {
            // PreSubclassWindow runs before AfxWndProc is installed, so an override sees the
            // window before any message reaches the object.
            pWndInit->PreSubclassWindow();
            pWndInit->HookWindowProc();
        }
    }
    return ::CallNextHookEx(pState->m_hHookCbtFilter, nCode, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The hook is installed only by the outermost creation. A CreateEx nested in WM_CREATE moves
    // the depth from 1 to 2 and only replaces m_pWndInit.
    if (pState->m_nCreateDepth++ == 0)
        pState->m_hHookCbtFilter = ::SetWindowsHookExA(WH_CBT, AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
    pState->m_pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The hook is removed only when the depth returns to 0.
    if (--pState->m_nCreateDepth == 0 && pState->m_hHookCbtFilter) {
        ::UnhookWindowsHookEx(pState->m_hHookCbtFilter);
        pState->m_hHookCbtFilter = nullptr;
    }
    // The hook clears m_pWndInit when it takes it, so a pointer still set here means no window
    // reached the hook.
    BOOL bAttached = pState->m_pWndInit == nullptr;
    pState->m_pWndInit = nullptr;
    return bAttached;
}

void CWnd::HookWindowProc() {
    auto pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // When the window already ran AfxWndProc, the old value is kept, so AfxWndProc never becomes
    // its own super procedure and null falls back to DefWindowProc.
    if (pfnOld != &AfxWndProc) m_pfnSuper = pfnOld;
    m_bSubclassed = TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // Forces WS_CHILD with no extended style; pContext travels as the creation parameter.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // A rectangle {10, 20, 110, 70} becomes x 10, y 20, width 100, height 50. nID goes in the menu
    // slot, which holds the control id for child windows.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // One object owns at most one window.
    if (m_hWnd) return FALSE;
    // CREATESTRUCTA lists cy before cx and y before x, hence the reversed order here.
    CREATESTRUCTA cs = {lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                        static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) {
        // A cancelled creation still gets PostNcDestroy, so a class that cleans up there does so
        // on every failure path.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    // Uses cs as PreCreateWindow left it, not the original arguments.
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                  cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A window the hook never saw failed before it existed; one that did went through
    // WM_NCDESTROY, which has called PostNcDestroy already.
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();
        return FALSE;
    }
    return hWnd != nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Identical arguments give the same registered class, so repeated default creations share one
    // class.
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow() {
    HWND hWnd = m_hWnd;
    if (!hWnd) return FALSE;
    // A window that runs through AfxWndProc is detached by its WM_NCDESTROY, and PostNcDestroy
    // may delete this object then: it must not be touched after the call.
    BOOL bSubclassed = m_bSubclassed;
    BOOL bResult = ::DestroyWindow(hWnd);
    // Only a window not routed through AfxWndProc is detached here. The handle check skips the
    // detach when destruction already did it.
    if (!bSubclassed && m_hWnd == hWnd) Detach();
    return bResult;
}

void CWnd::FinishNcDestroy() {
    // The original procedure returns only while AfxWndProc is still installed, so a procedure
    // installed after it is not overwritten.
    if (m_pfnSuper &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    // Destroying the main window of a thread ends its message loop.
    CWinThread* pThread = AfxGetThread();
    if (pThread && pThread->m_pMainWnd == this) {
        ::PostQuitMessage(0);
        pThread->m_pMainWnd = nullptr;
    }
    if (m_pDropTarget) m_pDropTarget->Revoke();
    // Detach precedes PostNcDestroy because PostNcDestroy may delete this object.
    Detach();
    PostNcDestroy();
}

// ---------------------------------------------------------------------------------------------
// Subclassing.

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // IsWindow rejects stale handles and Attach rejects windows already owned, so no procedure is
    // replaced then.
    if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    HookWindowProc();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    // A null parent or a missing id gives a null handle and FALSE.
    HWND hWndControl = ::GetDlgItem(AfxGetSafeHwnd(pParent), static_cast<int>(nID));
    return hWndControl && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
    if (!m_hWnd) return nullptr;
    // When no original procedure was kept, DefWindowProcA replaces AfxWndProc.
    if (m_bSubclassed)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC,
                            reinterpret_cast<LONG_PTR>(m_pfnSuper ? m_pfnSuper : &::DefWindowProcA));
    m_pfnSuper = nullptr;
    return Detach();
}

// ---------------------------------------------------------------------------------------------
// Window classes.

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    HINSTANCE hInstance = AfxGetInstanceHandle();
    char szName[96];
    // The name encodes the instance and all four attributes, so equal arguments map to one name
    // and one registration.
    std::snprintf(szName, sizeof szName, "KlvWnd:%p:%x:%p:%p:%p", static_cast<void*>(hInstance), nClassStyle,
                  static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));

    // The names live as long as the process; a set keeps each one at a fixed address.
    static std::mutex s_mutex;
    static std::set<std::string> s_names;
    // The lock covers both the set and the check-then-register step against other threads.
    std::lock_guard<std::mutex> lock(s_mutex);
    // A duplicate insert returns the existing node, and set nodes never move, so c_str stays valid
    // for the process.
    auto inserted = s_names.insert(szName);
    LPCTSTR lpszName = inserted.first->c_str();

    WNDCLASSA wc = {};
    // A class registered by an earlier call is reused as it stands.
    if (::GetClassInfoA(hInstance, lpszName, &wc)) return lpszName;
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = lpszName;
    // On failure the name stays in the set, and the next call tries to register it again.
    if (!::RegisterClassA(&wc)) AfxThrowResourceException();
    return lpszName;
}

// ---------------------------------------------------------------------------------------------
// Members beyond a single call.

BOOL CWnd::ModifyStyleOf(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtrA(hWnd, nStyleOffset));
    // A style of 0x0F with dwRemove 0x03 and dwAdd 0x30 gives (0x0F & ~0x03) | 0x30 = 0x3C.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    // An unchanged style is neither written nor announced through SetWindowPos.
    if (dwStyle == dwNewStyle) return FALSE;
    ::SetWindowLongPtrA(hWnd, nStyleOffset, static_cast<LONG_PTR>(dwNewStyle));
    // Only the caller's flags act; position, size, z-order and activation are all held.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::GetWindowText(CString& rString) const {
    int nLength = ::GetWindowTextLengthA(m_hWnd);
    LPSTR lpszBuffer = rString.GetBuffer(nLength);
    // The +1 leaves room for the terminator. ReleaseBuffer takes the count actually copied,
    // because the reported length can be larger than the text.
    int nCopied = ::GetWindowTextA(m_hWnd, lpszBuffer, nLength + 1);
    rString.ReleaseBuffer(nCopied);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    HWND hWndItem = ::GetDlgItem(m_hWnd, nID);
    if (!hWndItem) {
        rString.Empty();
        return 0;
    }
    // FromHandle gives a temporary object for a control the library does not own, so the CString
    // overload works for any child.
    FromHandle(hWndItem)->GetWindowText(rString);
    return rString.GetLength();
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND hWndTop = m_hWnd;
    // Climbs while the window has WS_CHILD and stops at the first non-child or at a child with no
    // parent.
    while (hWndTop && (::GetWindowLongPtrA(hWndTop, GWL_STYLE) & WS_CHILD)) {
        HWND hWndParent = ::GetParent(hWndTop);
        if (!hWndParent) break;
        hWndTop = hWndParent;
    }
    return FromHandle(hWndTop);
}

CWnd* CWnd::GetParentOwner() const {
    if (!m_hWnd) return nullptr;
    // A child answers its parent, and a popup or overlapped window answers its owner.
    if (::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_CHILD) return FromHandle(::GetParent(m_hWnd));
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

CWnd* CWnd::GetTopLevelOwner() const {
    HWND hWndOwner = m_hWnd;
    // The outer loop follows owners and the inner loop climbs out of child chains. For example, a
    // control in a dialog owned by a frame goes control, then dialog, then frame, and stops at the
    // frame because it has no owner.
    for (HWND hWndNext = hWndOwner; hWndNext; hWndNext = ::GetWindow(hWndOwner, GW_OWNER)) {
        hWndOwner = hWndNext;
        // Climb out of the child windows first.
        while (::GetWindowLongPtrA(hWndOwner, GWL_STYLE) & WS_CHILD) {
            HWND hWndParent = ::GetParent(hWndOwner);
            if (!hWndParent) break;
            hWndOwner = hWndParent;
        }
    }
    return FromHandle(hWndOwner);
}

void CWnd::ActivateTopParent() {
    HWND hWndForeground = ::GetForegroundWindow();
    // IsChild(foreground, this) holds when this window lies inside the foreground one, so nothing
    // is activated again.
    if (hWndForeground && (hWndForeground == m_hWnd || ::IsChild(hWndForeground, m_hWnd))) return;
    CWnd* pTopLevel = GetTopLevelParent();
    if (pTopLevel) pTopLevel->SetForegroundWindow();
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    // ::SetScrollInfo answers the new position, not success, so TRUE is returned here.
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollLimit(int nBar) const {
    SCROLLINFO info = {};
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE)) return 0;
    int nLimit = info.nMax;
    // With nMax 100 and nPage 10 the limit is 100 - 9 = 91. A page of 0 or 1 leaves nMax.
    if (info.nPage > 1) nLimit -= static_cast<int>(info.nPage) - 1;
    return nLimit;
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, AfxGetSafeHmenu(pMenu)); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
