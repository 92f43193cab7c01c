// SPDX-License-Identifier: Apache-2.0
// CWnd: the window procedure, message dispatch, command routing, reflection and pre-translation.
#include "classlib/Wnd.h"

#include "classlib/Exceptions.h"
#include "classlib/ThreadState.h"
#include "classlib/WinThread.h"

#include <new>

// A handle with no permanent CWnd bypasses the class's dispatch entirely.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

namespace {

LRESULT ReportHandlerException(CException* e, const MSG* pMsg) {
    CWinThread* pThread = AfxGetThread();
    return pThread ? pThread->ProcessWndProcException(e, pMsg) : AfxProcessWndProcException(e, pMsg);
}

}  // namespace

// The current message is saved in the thread state so that Default, GetCurrentMessage and
// reflection can read it while the handler runs.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Messages nest (a handler may send more): the previous current message comes back after.
    MSG msgPrevious = pState->m_lastSentMsg;
    pState->m_lastSentMsg.hwnd = hWnd;
    pState->m_lastSentMsg.message = nMsg;
    pState->m_lastSentMsg.wParam = wParam;
    pState->m_lastSentMsg.lParam = lParam;

    LRESULT lResult = 0;
    try {
        // Every exception is caught here. CException pointers go to the thread's handler, or to
        // AfxProcessWndProcException when there is no thread object.
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // No exception may unwind through the system's window code.
        lResult = ReportHandlerException(e, &pState->m_lastSentMsg);
    } catch (const std::bad_alloc&) {
        // Exceptions of other kinds are reported the same way, through a stand-in that
        // Delete() leaves alone.
        CMemoryException memory(FALSE);
        // A local CMemoryException built with FALSE is reported by address.
        lResult = ReportHandlerException(&memory, &pState->m_lastSentMsg);
    } catch (...) {
        // Any other exception type is reported as a plain local CException built with FALSE.
        CException unknown(FALSE);
        lResult = ReportHandlerException(&unknown, &pState->m_lastSentMsg);
    }
    // FinishNcDestroy runs only if the CWnd is still attached to this same handle after
    // WM_NCDESTROY.
    if (nMsg == WM_NCDESTROY && pWnd->m_hWnd == hWnd) pWnd->FinishNcDestroy();

    // Restoring the saved message lets an outer handler that sent this message still call Default
    // on its own message.
    pState->m_lastSentMsg = msgPrevious;
    return lResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    // Messages the map and reflection do not handle go to DefWindowProc.
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window chains to the procedure it replaced; other windows use the system
    // default.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// Time and cursor position come from the queue's last message. The short casts keep negative
// coordinates negative, as on a monitor left of the primary: 0xFFF6 becomes -10.
const MSG* CWnd::GetCurrentMessage() {
    MSG* pMsg = &AfxGetThreadState()->m_lastSentMsg;
    DWORD dwPos = ::GetMessagePos();
    pMsg->time = static_cast<DWORD>(::GetMessageTime());
    pMsg->pt.x = static_cast<short>(LOWORD(dwPos));
    pMsg->pt.y = static_cast<short>(HIWORD(dwPos));
    return pMsg;
}

namespace {

// This relies on the control-colour message IDs being contiguous from WM_CTLCOLORMSGBOX to
// WM_CTLCOLORSTATIC.
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// Records whether an update handler enables an item, and nothing else.
class CEnableTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    // This starts TRUE, so an item stays enabled unless some update handler calls Enable(FALSE).
    BOOL m_bEnabled = TRUE;
};

}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    BOOL bHandled = FALSE;
    if (message == WM_COMMAND) {
        bHandled = OnCommand(wParam, lParam);
        if (bHandled) lResult = 1;
    } else if (message == WM_NOTIFY) {
        // A WM_NOTIFY with a null lParam is never handled, so OnNotify can dereference the header.
        bHandled = lParam != 0 && OnNotify(wParam, lParam, &lResult);
    } else {
        // One map entry (WM_CTLCOLOR) serves every control-colour message.
        UINT lookupMessage = IsCtlColor(message) ? WM_CTLCOLOR : message;
        // The message map is searched first; only an unhandled message is offered to the child it
        // names.
        bHandled = DispatchMessageMap(lookupMessage, message, wParam, lParam, &lResult) ||
                   ReflectToChild(m_hWnd, message, wParam, lParam, &lResult);
    }
    if (pResult) *pResult = lResult;
    return bHandled;
}

// The search walks from the most derived map to its bases. The first map with an entry ends the
// search, even if that entry's thunk returns FALSE.
BOOL CWnd::DispatchMessageMap(UINT lookupMessage, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(pMap->lpEntries, lookupMessage, 0, 0);
        if (!pEntry) continue;
        AFX_MSGCALL call = {message, wParam, lParam, 0, 0, nullptr, 0};
        BOOL bHandled = pEntry->pfnThunk(this, call);
        if (bHandled && pResult) *pResult = call.result;
        return bHandled;
    }
    return FALSE;
}

// The command's update handler runs against a recorder that only notes Enable calls.
BOOL CWnd::IsCommandDisabled(UINT nID) {
    CEnableTestCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    return !state.m_bEnabled;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // A menu item or an accelerator.
        if (IsCommandDisabled(nID)) return TRUE;
        nCode = CN_COMMAND;
    } else {
        LRESULT lResult = 0;
        // The control gets the first chance at its own notification.
        if (ReflectMessage(hWndCtrl, WM_COMMAND, wParam, lParam, &lResult)) return TRUE;
        // An unreflected control notification with ID 0 is not routed.
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectMessage(pNMHDR->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // Notification codes are routed with the code in the low word and WM_NOTIFY in the high word.
    return OnCmdMsg(static_cast<UINT>(pNMHDR->idFrom), static_cast<int>(MAKELONG(pNMHDR->code, WM_NOTIFY)),
                    &notify, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Reflection.

BOOL CWnd::ReflectMessage(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Only windows with a permanent CWnd can take reflected messages.
    CWnd* pChild = FromHandlePermanent(hWndChild);
    return pChild && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return ReflectMessage(hWndChild, msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_COMMAND:
        // Reflected commands are routed with ID 0 and the message offset by WM_REFLECT_BASE, so
        // they match only reflection entries.
        if (!OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_COMMAND + WM_REFLECT_BASE)), nullptr, nullptr))
            return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    case WM_NOTIFY: {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        LRESULT lIgnored = 0;
        // Handlers always get a writable result, even when the caller passed none.
        AFX_NOTIFY notify = {pResult ? pResult : &lIgnored, pNMHDR};
        return OnCmdMsg(0, static_cast<int>(MAKELONG(pNMHDR->code, WM_NOTIFY + WM_REFLECT_BASE)), &notify, nullptr);
    }
    default:
        // Other messages are looked up as their reflected form; all control-colour messages share
        // WM_CTLCOLOR + WM_REFLECT_BASE.
        return DispatchMessageMap((IsCtlColor(message) ? WM_CTLCOLOR : message) + WM_REFLECT_BASE, message,
                                  wParam, lParam, pResult);
    }
}

BOOL CWnd::ReflectToChild(HWND hWndParent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    HWND hWndChild = nullptr;
    switch (message) {
    case WM_DRAWITEM: {
        auto* pDraw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Owner-drawn menu items have no child window, so they are not reflected.
        if (pDraw->CtlType != ODT_MENU) hWndChild = pDraw->hwndItem;
        break;
    }
    case WM_MEASUREITEM: {
        auto* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // MEASUREITEMSTRUCT carries no window handle, so the child is found by its control ID.
        if (pMeasure->CtlType != ODT_MENU) hWndChild = ::GetDlgItem(hWndParent, static_cast<int>(pMeasure->CtlID));
        break;
    }
    case WM_DELETEITEM:
        hWndChild = reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
        break;
    case WM_COMPAREITEM:
        hWndChild = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
        break;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        hWndChild = reinterpret_cast<HWND>(lParam);
        break;
    default:
        if (IsCtlColor(message)) hWndChild = reinterpret_cast<HWND>(lParam);
        break;
    }
    // A window never reflects a message to itself.
    if (!hWndChild || hWndChild == hWndParent) return FALSE;
    return ReflectMessage(hWndChild, message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------------
// Pre-translation and broadcasting.

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_bToolTips) FilterToolTipMessage(pMsg);
    return FALSE;
}

// The walk goes from the target window up through its parents and stops after hWndStop, or at the
// first PreTranslateMessage that returns TRUE.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) {
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        // With bOnlyPerm, only children with a permanent CWnd are reached, and AfxCallWndProc
        // calls them directly instead of going through the system.
        if (!bOnlyPerm) {
            ::SendMessageA(hWndChild, message, wParam, lParam);
        } else if (CWnd* pWnd = FromHandlePermanent(hWndChild)) {
            AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        }
        // Recursion happens only for children that have children of their own.
        if (bDeep && ::GetTopWindow(hWndChild)) SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}
