// SPDX-License-Identifier: Apache-2.0
// CWnd: the layout of control bars and the window they leave room for.
#include "classlib/ControlBar.h"

// The window's screen rectangle is mapped into the parent's client coordinates (two points:
// top-left and bottom-right) so it can be compared with lpRect, which is in those coordinates.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
    HWND hWndParent = ::GetParent(hWnd);
    CRect rectOld;
    ::GetWindowRect(hWnd, &rectOld);
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&rectOld), 2);
    // An unchanged rectangle is skipped, so no move or repaint is queued for it.
    if (rectOld == CRect(*lpRect)) return;
    const int cx = lpRect->right - lpRect->left;
    const int cy = lpRect->bottom - lpRect->top;
    // Inside a batch the move is deferred. A failed DeferWindowPos returns null, which makes later
    // calls in this layout use SetWindowPos directly.
    if (lpLayout->hDWP)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top, cx, cy,
                                          SWP_NOACTIVATE | SWP_NOZORDER);
    else
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER);
}

// Each child whose ID lies in [nIDFirst, nIDLast] receives WM_SIZEPARENT with a pointer to the
// shared layout, and receivers can take space out of layout.rect. The child with nIDLeftOver then
// fills what is left.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    AFX_SIZEPARENTPARAMS layout = {};
    layout.bStretch = bStretch;
    if (lpRectClient) layout.rect = *lpRectClient;
    else ::GetClientRect(m_hWnd, &layout.rect);
    // reposNoPosLeftOver is a flag bit, not a mode, so it is masked off before the mode is
    // compared.
    const UINT nMode = nFlags & ~reposNoPosLeftOver;
    // In query mode hDWP stays null, so no window positions are batched.
    if (nMode != reposQuery) layout.hDWP = ::BeginDeferWindowPos(8);

    HWND hWndLeftOver = nullptr;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        // This test comes first, so the leftover child gets no WM_SIZEPARENT even when its ID is
        // inside the range.
        if (nID == nIDLeftOver) hWndLeftOver = hWndChild;
        else if (nID >= nIDFirst && nID <= nIDLast)
            ::SendMessageA(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (nMode == reposQuery) {
        if (lpRectParam) *lpRectParam = layout.rect;
        return;
    }
    // With reposExtra, lpRectParam holds four margins, not a rectangle. Example: rect 0,0,400,300
    // with margins 10,20,10,20 becomes 10,20,390,280.
    if (nMode == reposExtra && lpRectParam) {
        layout.rect.left += lpRectParam->left;
        layout.rect.top += lpRectParam->top;
        layout.rect.right -= lpRectParam->right;
        layout.rect.bottom -= lpRectParam->bottom;
    }
    if (hWndLeftOver && !(nFlags & reposNoPosLeftOver)) {
        CRect rect(layout.rect);
        // Bars that took more than the whole area would leave a negative width or height; both are
        // clamped to zero.
        if (rect.right < rect.left) rect.right = rect.left;
        if (rect.bottom < rect.top) rect.bottom = rect.top;
        // Only a window with a permanent CWnd can adjust the rectangle through CalcWindowRect.
        if (CWnd* pLeftOver = FromHandlePermanent(hWndLeftOver)) pLeftOver->CalcWindowRect(&rect);
        AfxRepositionWindow(&layout, hWndLeftOver, &rect);
    }
    // All deferred moves are applied at once here.
    if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
}
