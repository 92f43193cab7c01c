// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonScrollButton.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/themes/PaintManagerTheme6.h"
#include "toolkit/ribbon/RibbonGroupScroller.h"

IMPLEMENT_DYNCREATE(CKLVRibbonScrollButton, CKLVControlButton)

CKLVRibbonScrollButton::CKLVRibbonScrollButton(BOOL bRight) : m_bRight(bRight) { m_dwFlags = scrollFlags; }

void CKLVRibbonScrollButton::Draw(CDC* pDC) {
    // The theme takes a flag for the left button, hence the negation.
    if (auto* pTheme = dynamic_cast<CKLVPaintManagerTheme6*>(GetPaintManager()))
        pTheme->DrawRibbonScrollButton(pDC, this, !m_bRight);
    else
        CKLVControlButton::Draw(pDC);
}

CKLVRibbonGroupScroller* CKLVRibbonScrollButton::FindScroller() const { return CKLVRibbonGroupScroller::Of(m_pParent); }

void CKLVRibbonScrollButton::OnClick(BOOL bKeyboard, CPoint) {
    CKLVRibbonGroupScroller* pScroller = FindScroller();
    if (!pScroller) return;
    pScroller->Scroll(m_bRight);
    // A keyboard click scrolls one step only; only a mouse press enters the repeat loop.
    if (!bKeyboard) RunAutoRepeat(pScroller);
}

void CKLVRibbonScrollButton::RunAutoRepeat(CKLVRibbonGroupScroller* pScroller) {
    CKLVCommandBar* pBar = m_pParent;
    // Capture and the timer both need the parent bar's window, so a bar without one gets no
    // repeat.
    if (!pBar || !pBar->GetSafeHwnd()) return;
    const HWND hWnd = pBar->GetSafeHwnd();
    const UINT nDoubleClick = ::GetDoubleClickTime();
    ::SetCapture(hWnd);
    // With a double-click time of 500 ms, the first repeat comes after 400 ms and the following
    // ones every 50 ms.
    UINT_PTR nTimer = ::SetTimer(hWnd, timerScroll, nDoubleClick * 4 / 5, nullptr);
    BOOL bFirstTick = TRUE;
    MSG msg;
    // Timer ticks are handled here, a mouse-up ends the loop, and every other message is
    // dispatched so the bar keeps painting.
    while (IsVisible() && GetCapturedMessage(hWnd, msg)) {
        if (msg.message == WM_LBUTTONUP) break;
        if (msg.message == WM_TIMER && msg.wParam == timerScroll) {
            pScroller->Scroll(m_bRight);
            // Setting the same timer id again replaces its interval. This happens once, after the
            // first tick.
            if (bFirstTick) nTimer = ::SetTimer(hWnd, timerScroll, nDoubleClick / 10, nullptr);
            bFirstTick = FALSE;
            continue;
        }
        ::DispatchMessageA(&msg);
    }
    // Capture is released only while this window still holds it.
    if (::GetCapture() == hWnd) ::ReleaseCapture();
    if (nTimer) ::KillTimer(hWnd, timerScroll);
    RedrawParent(FALSE);
}
