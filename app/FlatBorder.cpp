// SPDX-License-Identifier: Apache-2.0
#include "app/FlatBorder.h"

#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/common/ColorManager.h"

// The colour is read from the colour manager's table at an index chosen by the paint manager's
// theme id: kinds 0 and 1 take 20 when bLight is set and 16 otherwise, kind 2 takes 54, kind 3
// takes 57, and any other kind keeps 52.
COLORREF GetFlatBorderColor(BOOL bLight) {
    // Setting theme 0 first gives the paint manager a chance to exist; if it is still null, the
    // kind is taken as 0 below.
    if (!CKLVPaintManager::GetGlobalPaintManager()) CKLVPaintManager::SetTheme(0);
    CKLVPaintManager* pPaintManager = CKLVPaintManager::GetGlobalPaintManager();
    const int nKind = pPaintManager ? pPaintManager->GetThemeId() : 0;
    UINT nIndex = 52;
    switch (nKind) {
    case 0:
    case 1: nIndex = bLight ? 20 : 16; break;
    case 2: nIndex = 54; break;
    case 3: nIndex = 57; break;
    default: break;
    }
    return GetColorManager()->GetColor(nIndex);
}

namespace {

// The corner right of the horizontal scroll bar and below the vertical one, inside the frame, in
// window coordinates; empty unless both bars show.
RECT ScrollBarCorner(HWND hWnd, const RECT& rcWindow) {
    // Both style bits must be set: a window with only one scroll bar has no corner and gets the
    // empty rectangle.
    RECT rcCorner = {0, 0, 0, 0};
    const LONG_PTR nBoth = WS_HSCROLL | WS_VSCROLL;
    if ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & nBoth) != nBoth) return rcCorner;
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
    ::SetRect(&rcCorner, rcClient.right, rcClient.bottom, rcWindow.right - rcWindow.left - 1,
              rcWindow.bottom - rcWindow.top - 1);
    // The client rectangle is moved from screen to window coordinates, so the corner runs from the
    // client's bottom-right to the frame's last pixel.
    return rcCorner;
}

}  // namespace

void KLVDrawFlatWindowBorder(HWND hWnd, COLORREF clrBorder) {
    HDC hDC = ::GetWindowDC(hWnd);
    if (!hDC) return;
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    // The corner is worked out before rc is moved to the origin, because ScrollBarCorner subtracts
    // the window's screen position from the client's.
    const RECT rcCorner = ScrollBarCorner(hWnd, rc);
    if (!::IsRectEmpty(&rcCorner)) ::FillRect(hDC, &rcCorner, ::GetSysColorBrush(COLOR_BTNFACE));
    ::OffsetRect(&rc, -rc.left, -rc.top);
    // Each paint makes its own brush and deletes it after framing; the window DC is released at
    // the end, and no painting happens when it cannot be had.
    HBRUSH hBrush = ::CreateSolidBrush(clrBorder);
    ::FrameRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::ReleaseDC(hWnd, hDC);
}
