// SPDX-License-Identifier: Apache-2.0
// The edit control's spin buttons: hot tracking, the held press with its accelerating step, and
// the step itself.
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controls/ControlEdit.h"

#include <windowsx.h>

#include <climits>
#include <cstdlib>

CRect CKLVControlEdit::GetSpinButtonsRect() const {
    // Without spin buttons the rectangle is empty, so a PtInRect test against it never matches.
    if (!m_bShowSpinButtons) return CRect(0, 0, 0, 0);
    // The buttons take a column spinButtonsWidth wide at the control's right, inset a pixel at the
    // top, right and bottom.
    return CRect(m_rcControl.right - spinButtonsWidth, m_rcControl.top + 1, m_rcControl.right - 1, m_rcControl.bottom - 1);
}

int CKLVControlEdit::SpinStepFor(DWORD dwElapsed) {
    // The step grows with the time held. For example, 1500 gives 1, 2500 gives two whole units of
    // 1024 and a step of 5, and 5120 gives five units and a step of 20.
    const DWORD nUnits = dwElapsed / 1024;
    return nUnits >= 5 ? 20 : nUnits >= 2 ? 5 : 1;
}

int CKLVControlEdit::SteppedValue(const CString& strText, int nStep, int nDirection) {
    // Read wide and clamped, so that a huge number neither wraps nor makes the step overflow.
    long long nValue = std::strtoll(strText, nullptr, 10);
    // The value is clamped to the int range before stepping.
    if (nValue > INT_MAX) nValue = INT_MAX;
    if (nValue < INT_MIN) nValue = INT_MIN;
    nValue += static_cast<long long>(nStep) * nDirection;
    // The value then walks toward the direction until it is a multiple of the step. Text "7"
    // stepped up by 5 gives 12, then 15; stepped down by 5 it gives 2, then 0.
    if (nStep > 0 && nDirection != 0)
        while (nValue % nStep != 0) nValue += nDirection;
    // A value beyond the int range moves back by whole steps, so it stays a multiple of the step.
    if (nValue > INT_MAX) nValue -= ((nValue - INT_MAX + nStep - 1) / nStep) * nStep;
    if (nValue < INT_MIN) nValue += ((INT_MIN - nValue + nStep - 1) / nStep) * nStep;
    return static_cast<int>(nValue);
}

void CKLVControlEdit::OnSpin(int nStep, int nDirection) {
    NMKLVSPIN spin = {};
    spin.base.pControl = this;
    spin.nDelta = nStep * nDirection;
    // A site that handles the notification returns nonzero and the text is left alone; nDelta
    // gives it the signed amount.
    if (NotifySiteEx(nDirection > 0 ? notifySpinUp : notifySpinDown, &spin.base.hdr)) return;
    CString strValue;
    // Otherwise the text is stepped, written back, and the execute notification sent.
    strValue.Format("%i", SteppedValue(GetEditText(), nStep, nDirection));
    SetEditText(strValue);
    NotifySite(notifyExecute);
}

void CKLVControlEdit::OnMouseMove(CPoint pt) {
    // Hover states change only while the control is selected: 1 over the field, 3 over the upper
    // half of the buttons, 4 over the lower half.
    if (!GetEnabled() || !m_bShowSpinButtons || !m_nSelected) return;
    const CRect rcSpin = GetSpinButtonsRect();
    const int nSelected = !rcSpin.PtInRect(pt) ? 1 : pt.y < rcSpin.CenterPoint().y ? 3 : 4;
    if (nSelected == m_nSelected) return;
    m_nSelected = nSelected;
    RedrawParent(FALSE);
}

void CKLVControlEdit::TrackSpinButton(int nDirection) {
    CKLVCommandBar* pBar = m_pParent;
    if (!pBar || !pBar->GetSafeHwnd()) return;
    const HWND hwndBar = pBar->GetSafeHwnd();
    const int nState = nDirection > 0 ? 3 : 4;
    pBar->SetSelected(m_nIndex);
    m_nSelected = m_nPressed = nState;
    // The first step happens at once on the press; later steps come from the timer.
    OnSpin(1, nDirection);
    ::SetCapture(hwndBar);
    ::SetTimer(hwndBar, timerSpin, spinFirstDelay, nullptr);
    // The clock marks when stepping began, and again each time the pointer comes back into the
    // pressed half.
    DWORD dwClock = GetSpinClock();
    BOOL bFirstTick = TRUE;
    MSG msg;
    while (GetCapturedMessage(hwndBar, msg)) {
        if (msg.message == WM_LBUTTONUP) break;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hwndBar) {
            const CRect rcSpin = GetSpinButtonsRect();
            const CRect rcHalf = nDirection > 0 ? CRect(rcSpin.left, rcSpin.top, rcSpin.right, rcSpin.CenterPoint().y)
                                                : CRect(rcSpin.left, rcSpin.CenterPoint().y, rcSpin.right, rcSpin.bottom);
            // The press shows only while the pointer stays in the half that was pressed. Leaving
            // that half stops the steps, and coming back restarts the clock, so the step size
            // starts again at 1.
            const int nPressed = rcHalf.PtInRect(CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam))) ? nState : 0;
            if (nPressed != m_nPressed) {
                m_nPressed = nPressed;
                dwClock = GetSpinClock();
                RedrawParent(FALSE);
            }
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hwndBar && msg.wParam == timerSpin) {
            if (bFirstTick) ::SetTimer(hwndBar, timerSpin, spinRepeat, nullptr);
            bFirstTick = FALSE;
            // On the first tick the timer is reset to the repeat interval. Each tick steps by the
            // size for the time since the clock was last set.
            if (m_nPressed) OnSpin(SpinStepFor(GetSpinClock() - dwClock), nDirection);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::KillTimer(hwndBar, timerSpin);
    // The loop ends on button release or when GetCapturedMessage returns FALSE. The timer, press
    // state and capture are then cleared.
    m_nPressed = 0;
    if (::GetCapture() == hwndBar) ::ReleaseCapture();
    RedrawParent(FALSE);
    // The bar window is checked again because the loop dispatched other messages; tracking mode is
    // left only on a bar that is not a popup.
    if (::IsWindow(hwndBar) && pBar->GetType() != CKLVCommandBar::barTypePopup) pBar->SetTrackingMode(FALSE);
}
