// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabCtrlButtons.h"

#include "classlib/Dc.h"
#include "classlib/TabCtrl.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/tabs/TabCtrlBase.h"
#include "toolkit/tabs/TabCtrlThemes.h"

#include <commctrl.h>

namespace {

// Set while the window puts itself back after a move, so that the move it makes does not.
bool s_bRepositioning = false;

// Casts through short so a point left of or above the window, as arrives while the mouse is
// captured, stays negative: a low word of 0xFFFB gives x = -5, not 65531.
CPoint PointFrom(LPARAM lParam) { return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); }

}  // namespace

// A disabled button is never hot; the TRUE result on a change lets callers repaint only the
// buttons whose hot state moved.
BOOL CKLTabCtrlButton::CheckHot(CPoint pt) {
    const BOOL bHot = !Has(stateDisabled) && m_rcButton.PtInRect(pt);
    if (bHot == Has(stateHot)) return FALSE;
    Set(stateHot, bHot);
    return TRUE;
}

CKLTabCtrlButtons::CKLTabCtrlButtons() {
    // Each button reaches its container through m_pOwner, set once here.
    for (CKLTabCtrlButton* p : {&m_btnClose, &m_btnLeft, &m_btnRight}) p->m_pOwner = this;
}

CKLTabCtrlButtons::~CKLTabCtrlButtons() { Release(); }

void CKLTabCtrlButtons::Attach(CKLTabCtrlBase* pTabCtrlBase) {
    m_pTabCtrlBase = pTabCtrlBase;
    // A null base clears both pointers; the three buttons share the container's tab-control
    // pointer, which Create's own-window path needs, so this comes first.
    m_pTabCtrl = pTabCtrlBase ? pTabCtrlBase->GetTabCtrl() : nullptr;
    for (CKLTabCtrlButton* p : {&m_btnClose, &m_btnLeft, &m_btnRight}) p->m_pTabCtrl = m_pTabCtrl;
}

void CKLTabCtrlButtons::Create(HWND hScrollControl) {
    if (hScrollControl) {
        // A handle already subclassed returns at once; a different one first drops whatever is
        // attached, own window or earlier subclass.
        if (hScrollControl == m_hSubclassed) return;
        Release();
        // m_hSubclassed is set only when subclassing succeeds; on failure nothing stays attached.
        if (SubclassWindow(hScrollControl)) m_hSubclassed = hScrollControl;
        return;
    }
    // With no scroll control handed in, an own window is made only if none is attached yet and the
    // tab control has a window, so a subclassed control is never swapped for an own one here.
    if (GetSafeHwnd() || !m_pTabCtrl || !m_pTabCtrl->GetSafeHwnd()) return;
    const CString strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    // Made with no size as a child of the tab control; Reposition gives it its place, and m_hOwn
    // lets Release tell it from a subclassed window.
    if (CreateEx(0, strClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pTabCtrl, 0)) m_hOwn = GetSafeHwnd();
}

void CKLTabCtrlButtons::Release() {
    HWND hWnd = GetSafeHwnd();
    if (!hWnd) return;
    if (hWnd == m_hOwn)
        DestroyWindow();
    else
        UnsubclassWindow();
    m_hOwn = m_hSubclassed = nullptr;
}

void CKLTabCtrlButtons::Show(BOOL bShow) {
    if (m_bVisible != bShow) {
        m_bVisible = bShow;
        if (!bShow && GetSafeHwnd()) ShowWindow(SW_HIDE);
    }
    // While shown, every call repositions, even with no change, so the window follows the row's
    // current layout.
    if (m_bVisible && GetSafeHwnd()) Reposition();
}

int CKLTabCtrlButtons::GetItemCount() const {
    return m_pTabCtrl && m_pTabCtrl->GetSafeHwnd() ? static_cast<int>(m_pTabCtrl->SendMessage(TCM_GETITEMCOUNT)) : 0;
}

CRect CKLTabCtrlButtons::GetRowRect() const {
    CRect rc(0, 0, 0, 0);
    // With no control window, or when both queries below fail, callers get an empty rectangle of
    // height 0.
    if (!m_pTabCtrl || !m_pTabCtrl->GetSafeHwnd()) return rc;
    // The row as a whole; controls that do not answer for it give their first tab's.
    if (!m_pTabCtrl->SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&rc))) {
        rc.SetRectEmpty();
        if (!m_pTabCtrl->SendMessage(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc))) rc.SetRectEmpty();
    }
    return rc;
}

CRect CKLTabCtrlButtons::GetButtonsRect() const {
    CRect rcClient(0, 0, 0, 0);
    if (m_pTabCtrl && m_pTabCtrl->GetSafeHwnd()) m_pTabCtrl->GetClientRect(&rcClient);
    const CRect rcRow = GetRowRect();
    CRect rc;
    // Width from the shown buttons plus 10: showScroll alone gives right - 38, with showClose too
    // right - 52, in the tab control's client coordinates.
    rc.left = rcClient.right - ((m_dwShownButtons & showScroll) ? 2 * buttonWidth : 0) -
              ((m_dwShownButtons & showClose) ? buttonWidth : 0) - 10;
    rc.right = rcClient.right;
    // Bottom tabs raise the top 2 above the row; the bottom always reaches one past it.
    rc.top = rcRow.top - (m_pTabCtrl && (m_pTabCtrl->GetStyle() & TCS_BOTTOM) ? 2 : 0);
    rc.bottom = rcRow.bottom + 1;
    return rc;
}

void CKLTabCtrlButtons::Reposition() {
    if (GetSafeHwnd() && m_bVisible) {
        const CRect rc = GetButtonsRect();
        const BOOL bTabs = GetItemCount() > 0;
        // The flag tells the WM_WINDOWPOSCHANGED handler this move is its own, since SetWindowPos
        // sends that message before returning.
        s_bRepositioning = true;
        // With no tabs the window is hidden instead of shown at its place.
        SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | (bTabs ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        s_bRepositioning = false;
        LayoutButtons();
        // The buttons may have moved under a still cursor, so hot states are refreshed from its
        // current position.
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        UpdateHot(pt);
    }
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CKLTabCtrlButtons::LayoutButtons() {
    CRect rcClient;
    GetClientRect(&rcClient);
    // Centred in the row: a row 21 high gives nTop 4 and nBottom 19.
    const int nTop = (GetRowRect().Height() - 13) / 2, nBottom = nTop + buttonHeight;
    // Placed right to left: close at the margin, then right scroll, then left scroll; a 38-wide
    // client gives x 33, right button 19..33, left 5..19.
    int x = rcClient.right - rightMargin;
    // Unshown buttons keep empty rectangles, which OnPaint skips and no hit test matches.
    m_btnClose.m_rcButton.SetRectEmpty();
    if (m_dwShownButtons & showClose) {
        m_btnClose.m_rcButton.SetRect(x - buttonWidth, nTop, x, nBottom);
        x -= buttonWidth;
    }
    m_btnLeft.m_rcButton.SetRectEmpty();
    m_btnRight.m_rcButton.SetRectEmpty();
    const int nCount = GetItemCount();
    // A count of at least 1 also assures m_pTabCtrl has a window for the calls below.
    if (!(m_dwShownButtons & showScroll) || nCount < 1) return;
    CRect rcTabs;
    m_pTabCtrl->GetClientRect(&rcTabs);
    CRect rcFirst(0, 0, 0, 0), rcLast(0, 0, 0, 0);
    m_pTabCtrl->SendMessage(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcFirst));
    m_pTabCtrl->SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(nCount - 1), reinterpret_cast<LPARAM>(&rcLast));
    // The room left of the buttons: a tab client of 0..300 with scroll buttons only gives 262, and
    // the right button is disabled once the last tab ends at or before 262.
    const int nRoom = rcTabs.right - 2 * buttonWidth - ((m_dwShownButtons & showClose) ? buttonWidth : 0) -
                      rcTabs.left - 10;
    m_btnRight.m_rcButton.SetRect(x - buttonWidth, nTop, x, nBottom);
    m_btnRight.Set(CKLTabCtrlButton::stateDisabled, rcLast.right <= nRoom);
    m_btnLeft.m_rcButton.SetRect(x - 2 * buttonWidth, nTop, x - buttonWidth, nBottom);
    // A first tab scrolled off the row starts left of it, or (some controls) has no rectangle.
    m_btnLeft.Set(CKLTabCtrlButton::stateDisabled, !rcFirst.IsRectEmpty() && rcFirst.left >= 0);
}

void CKLTabCtrlButtons::OnPaint() {
    CPaintDC dcPaint(this);
    CKLVBufferDC dc(dcPaint);
    auto* pTheme = m_pTabCtrlBase ? dynamic_cast<CKLTabBaseTheme*>(m_pTabCtrlBase->GetTabStyle()) : nullptr;
    // Without a base theme, while hidden or with no tabs, a subclassed scroll control paints
    // itself into the buffer through the default procedure and an own window draws nothing.
    if (!m_bVisible || GetItemCount() < 1 || !pTheme) {
        if (m_hSubclassed) DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        return;
    }
    // The theme fills the background and gives one glyph colour for all buttons; layout is redone
    // first so enabled states follow the current scroll.
    const COLORREF clrGlyph = pTheme->FillButtonsBackground(&dc, this);
    LayoutButtons();
    for (CKLTabCtrlButton* p : {&m_btnClose, &m_btnRight, &m_btnLeft})
        if (!p->m_rcButton.IsRectEmpty()) pTheme->DrawButton(&dc, p, clrGlyph);
}

void CKLTabCtrlButtons::UpdateHot(CPoint pt) {
    for (CKLTabCtrlButton* p : {&m_btnClose, &m_btnLeft, &m_btnRight}) {
        const BOOL bWasHot = p->Has(CKLTabCtrlButton::stateHot);
        if (!p->CheckHot(pt)) continue;
        // Leave tracking starts when a button turns hot, so a later WM_MOUSELEAVE clears it.
        if (!bWasHot) {
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, GetSafeHwnd(), 0};
            ::TrackMouseEvent(&tme);
        }
        InvalidateRect(&p->m_rcButton, FALSE);
    }
}

void CKLTabCtrlButtons::SetPressed(CKLTabCtrlButton& button, BOOL bPressed) {
    if (button.Has(CKLTabCtrlButton::statePressed) == bPressed) return;
    button.Set(CKLTabCtrlButton::statePressed, bPressed);
    InvalidateRect(&button.m_rcButton, FALSE);
}

void CKLTabCtrlButtons::ScrollOneTab(const CKLTabCtrlButton& button) {
    const CRect rcRow = GetRowRect();
    // The first visible tab is the one hit 5 pixels in from the left, halfway down the row.
    TCHITTESTINFO hit = {{5, rcRow.CenterPoint().y}, 0};
    const int nFirst = static_cast<int>(m_pTabCtrl->SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // Left goes to nFirst - 1 only past the first tab; right goes to nFirst + 1, so a miss (-1)
    // gives position 0.
    if (button.Has(CKLTabCtrlButton::kindLeft) && nFirst >= 1)
        m_pTabCtrl->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, nFirst - 1), 0);
    else if (button.Has(CKLTabCtrlButton::kindRight) && GetItemCount() >= 1)
        m_pTabCtrl->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, nFirst + 1), 0);
    m_pTabCtrl->Invalidate(FALSE);
    Invalidate(FALSE);
}

BOOL CKLTabCtrlButtons::Track(CKLTabCtrlButton& button, CPoint pt, BOOL bRepeat) {
    // Declines while any window holds the capture or the button is disabled.
    if (::GetCapture() || button.Has(CKLTabCtrlButton::stateDisabled)) return FALSE;
    SetCapture();
    if (bRepeat) SetTimer(timerRepeat, repeatDelay, nullptr);
    BOOL bClicked = FALSE, bDone = FALSE;
    CPoint ptLast = pt;
    while (!bDone) {
        // Every pass, so every message the loop takes, timer ticks and mouse moves alike, scrolls
        // one tab while the button is enabled, the first at once on the press; the UpdateWindow
        // calls run OnPaint, whose layout disables the button at the row's end.
        if (bRepeat && !button.Has(CKLTabCtrlButton::stateDisabled)) ScrollOneTab(button);
        SetPressed(button, button.m_rcButton.PtInRect(ptLast));
        m_pTabCtrl->UpdateWindow();
        UpdateWindow();
        MSG msg;
        // WM_QUIT is posted again so the caller's loop still receives it.
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));   // the loop ends; the quit is the caller's
            break;
        }
        // Capture taken elsewhere ends the loop; the message is still dispatched.
        if (::GetCapture() != GetSafeHwnd()) {
            ::DispatchMessage(&msg);
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: ptLast = PointFrom(msg.lParam); break;
        case WM_CANCELMODE:
        case WM_RBUTTONDOWN: bDone = TRUE; break;
        // Escape ends without a click; other keys, key releases and characters are swallowed while
        // the button is held.
        case WM_KEYDOWN: bDone = msg.wParam == VK_ESCAPE; break;
        case WM_KEYUP:
        case WM_CHAR: break;
        case WM_LBUTTONUP:
            ptLast = PointFrom(msg.lParam);
            bClicked = button.m_rcButton.PtInRect(ptLast);
            bDone = TRUE;
            break;
        default: ::DispatchMessage(&msg); break;
        }
    }
    // The capture may already be gone when losing it ended the loop.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    if (bRepeat) KillTimer(timerRepeat);
    SetPressed(button, FALSE);
    UpdateHot(ptLast);
    InvalidateRect(&button.m_rcButton, FALSE);
    return bClicked;
}

LRESULT CKLTabCtrlButtons::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEMOVE:
        if (m_bVisible) UpdateHot(PointFrom(lParam));
        break;
    // A point outside all rectangles clears every hot state.
    case WM_MOUSELEAVE: UpdateHot(CPoint(-1, -1)); return 0;
    case WM_LBUTTONDOWN: {
        if (!m_bVisible) break;
        const CPoint pt = PointFrom(lParam);
        if (m_btnClose.m_rcButton.PtInRect(pt)) {
            // Only a release over the close button sends the command to the tab control.
            if (Track(m_btnClose, pt, FALSE)) m_pTabCtrl->SendMessage(WM_COMMAND, commandClose, 0);
        } else if (m_btnLeft.m_rcButton.PtInRect(pt)) {
            Track(m_btnLeft, pt, TRUE);
        } else if (m_btnRight.m_rcButton.PtInRect(pt)) {
            Track(m_btnRight, pt, TRUE);
        }
        // The press is consumed here, so a subclassed scroll control never handles it itself.
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        // Default handling runs first; then a move made by anyone else, such as the tab control
        // placing its scroll control, is undone by putting the window back at GetButtonsRect.
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if (m_bVisible && !s_bRepositioning && GetItemCount() > 0) {
            const CRect rc = GetButtonsRect();
            s_bRepositioning = true;
            SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            s_bRepositioning = false;
        }
        return lResult;
    }
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
