// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/SyntaxEditToolTipWnd.h"

#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/MultiMonitor.h"
#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"

namespace {

// A borderless popup of its own window class that shows a text in the system info colours near a
// set screen position. Activate measures and places the window, shows it without activating it,
// and arms a hide timer; the timer or Hide takes it down again. RecalcLayout and OnPaint select
// the same tooltip font from the paint manager and use the same wrap flags, so the painted text
// fits the measured size.
const LPCTSTR kClassName = "TarvoshSEToolTip";
const UINT kTextFlags = DT_EXPANDTABS | DT_WORDBREAK;

}  // namespace

BEGIN_MESSAGE_MAP(CKLVSyntaxEditToolTipWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CKLVSyntaxEditToolTipWnd::CKLVSyntaxEditToolTipWnd() {
    // The class is registered before any Create, which needs it by name.
    RegisterWindowClass();
}

CKLVSyntaxEditToolTipWnd::~CKLVSyntaxEditToolTipWnd() {
    if (m_hWnd) DestroyWindow();
}

BOOL CKLVSyntaxEditToolTipWnd::RegisterWindowClass(HINSTANCE hInstance) {
    if (!hInstance) hInstance = AfxGetInstanceHandle();
    WNDCLASSA wc{};
    // A class already registered for this instance is reused, so every tip window shares one
    // class.
    if (::GetClassInfoA(hInstance, kClassName, &wc)) return TRUE;
    // The background brush COLOR_INFOBK + 1 is the system-colour brush convention, so erasing
    // already uses the info colour.
    if (!CKLVDrawHelpers::RegisterWndClass(hInstance, kClassName, CS_HREDRAW | CS_VREDRAW, nullptr,
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1))))
        AfxThrowResourceException();
    return TRUE;
}

BOOL CKLVSyntaxEditToolTipWnd::Create(CWnd* pOwner) {
    // The owner is recorded even when the window already exists and Create returns early.
    m_pOwner = pOwner;
    if (m_hWnd) return TRUE;
    // The window starts at zero size; RecalcLayout gives it its size when it is shown.
    return CreateEx(WS_EX_TOOLWINDOW, kClassName, nullptr, WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                    nullptr, nullptr);
}

void CKLVSyntaxEditToolTipWnd::Activate(LPCTSTR lpszText) {
    if (!m_hWnd) return;
    const BOOL bVisible = IsWindowVisible();
    KillTimer(kTimerHide);
    const BOOL bChanged = m_strText != lpszText;
    // A visible tip whose text changes is only hidden here, because bVisible stays TRUE. For
    // example, a tip showing "a" called with "b" hides; the next call with "b" finds it hidden and
    // shows it.
    if (bVisible && bChanged) ShowWindow(SW_HIDE);
    m_strText = lpszText;
    if (!bVisible) {
        RecalcLayout();
        ShowWindow(SW_SHOWNA);
        Invalidate(TRUE);
    }
    // Every call restarts the timer, so the tip stays up m_nDisplayTime ms (5000 by default) after
    // the latest call.
    SetTimer(kTimerHide, m_nDisplayTime, nullptr);
}

void CKLVSyntaxEditToolTipWnd::Hide() {
    if (!m_hWnd) return;
    KillTimer(kTimerHide);
    if (IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CKLVSyntaxEditToolTipWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimerHide) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    Hide();
}

void CKLVSyntaxEditToolTipWnd::RecalcLayout() {
    CClientDC dc(nullptr);
    CFont* pOld = dc.SelectObject(GetPaintManager()->GetToolTipFont());
    CKLVMultiMonitor monitors;
    // The wrap width runs from the tip's left edge to 10 pixels short of the work area's right
    // edge. For example, a right edge of 1920 and x 1500 give 410. DT_CALCRECT then grows the
    // height from 20.
    CRect rcText(0, 0, monitors.GetWorkRect().right - m_ptLeftTop.x - 10, 20);
    dc.DrawText(m_strText, &rcText, DT_CALCRECT | kTextFlags);
    dc.SelectObject(pOld);
    // Adding 8 pixels to the measured width and height leaves room around the text, which OnPaint
    // insets by 3.
    m_nRight = m_ptLeftTop.x + rcText.Width() + 8;
    m_nBottom = m_ptLeftTop.y + rcText.Height() + 8;
    // Before Create only the bounds are stored.
    if (m_hWnd) MoveWindow(m_ptLeftTop.x, m_ptLeftTop.y, m_nRight - m_ptLeftTop.x, m_nBottom - m_ptLeftTop.y, TRUE);
}

void CKLVSyntaxEditToolTipWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_INFOBK));
    dc.SetBkColor(::GetSysColor(COLOR_INFOBK));
    dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    CFont* pOld = dc.SelectObject(GetPaintManager()->GetToolTipFont());
    rc.left += 3;
    rc.top += 3;
    // DT_NOPREFIX makes an ampersand draw as itself.
    dc.DrawText(m_strText, &rc, DT_NOPREFIX | kTextFlags);
    dc.SelectObject(pOld);
}
