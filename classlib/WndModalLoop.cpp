// SPDX-License-Identifier: Apache-2.0
// CWnd: the modal message loop of windows that run modal without a dialog box.
#include "classlib/ThreadState.h"
#include "classlib/WinThread.h"
#include "classlib/Wnd.h"

BOOL CWnd::ContinueModal() { return m_bContinueModal; }

// The result is stored on every call. Only the first call after the loop started clears the flag
// and posts WM_NULL.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (!m_bContinueModal) return;
    m_bContinueModal = FALSE;
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);   // wakes a loop that waits for a message
}

int CWnd::RunModalLoop(DWORD dwFlags) {
    // The window is shown at the first idle only when MLF_SHOWONIDLE is set and the window is
    // still hidden.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    MSG& msgCur = AfxGetThreadState()->m_msgCur;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    m_bContinueModal = TRUE;
    for (;;) {
        // PM_NOREMOVE only peeks, so idle work runs while the queue is empty and the message stays
        // queued for AfxPumpMessage.
        while (bIdle && !::PeekMessageA(&msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // The parent gets WM_ENTERIDLE once per idle period, when the count is still 0.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            // WM_KICKIDLE carries a rising count; a zero reply or MLF_NOKICKIDLE ends idle work
            // until a message arrives.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++)) bIdle = FALSE;
        }
        do {
            // When AfxPumpMessage fails, the quit is posted again with msgCur.wParam as its exit
            // code so the outer loop also ends, and the modal result is -1.
            if (!AfxPumpMessage()) {
                m_bContinueModal = FALSE;
                ::PostQuitMessage(static_cast<int>(msgCur.wParam));
                return -1;
            }
            if (!ContinueModal()) {
                m_bContinueModal = FALSE;
                return m_nModalResult;
            }
            CWinThread* pThread = AfxGetThread();
            // Idle work starts over after any message the thread deems idle-worthy; without a
            // thread object, any message except WM_PAINT counts.
            if (pThread ? pThread->IsIdleMessage(&msgCur) : msgCur.message != WM_PAINT) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}
