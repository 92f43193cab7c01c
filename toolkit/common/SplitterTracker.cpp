// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/SplitterTracker.h"

#include "classlib/Wnd.h"

#include <algorithm>

HBRUSH KLVHalftoneBrush() {
    // Rows alternate 0x5555 and 0xAAAA, a one-pixel checkerboard. Monochrome bitmap rows are
    // word-aligned, hence the WORD rows.
    static const WORD kPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    // Made once and kept for the life of the process.
    static HBRUSH s_hBrush = [] {
        HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, kPattern);
        HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
        ::DeleteObject(hBitmap);
        return hBrush;
    }();
    return s_hBrush;
}

void CKLVSplitterTracker::DrawFeedback(const CRect& rect) {
    // Both styles invert, so drawing the same rectangle twice restores the screen; this is how the
    // tracker erases its old position.
    if (m_nFeedbackStyle == 0) {
        HGDIOBJ hOldBrush = ::SelectObject(m_hDC, KLVHalftoneBrush());
        ::PatBlt(m_hDC, rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
        ::SelectObject(m_hDC, hOldBrush);
    } else {
        ::InvertRect(m_hDC, &rect);
    }
}

BOOL CKLVSplitterTracker::Track(CWnd* pTrackWnd, int nLeft, int nTop, int nRight, int nBottom, RECT* pTracker,
                                POINT ptStart, BOOL bHorz) {
    CRect rcTracker(pTracker);
    const CRect rcAvail(nLeft, nTop, nRight, nBottom);
    const CPoint point(ptStart);
    HWND hWnd = AfxGetSafeHwnd(pTrackWnd);
    ::SetCapture(hWnd);
    HWND hDesktop = ::GetDesktopWindow();
    // Locking the desktop stops other windows painting over the inverted feedback. The DC flag
    // lets this code still draw while the lock is held.
    BOOL bLocked = ::LockWindowUpdate(hDesktop);
    m_hDC = ::GetDCEx(hDesktop, nullptr, bLocked ? DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE : DCX_WINDOW | DCX_CACHE);
    // The offset from the cursor to the tracker's edge on the moving axis: left 100 with start x
    // 103 gives -3, so a cursor at 150 puts the edge at 147.
    const CSize grab = bHorz ? CSize(rcTracker.left - point.x, 0) : CSize(0, rcTracker.top - point.y);
    DrawFeedback(rcTracker);
    // Drawn once here and once after the loop, so the pair cancels out.
    if (!m_rcBoundRect.IsRectEmpty()) DrawFeedback(m_rcBoundRect);

    BOOL bAccept = FALSE;
    MSG msg;
    // The loop also ends when something else takes the capture.
    while (::GetCapture() == hWnd) {
        BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
        if (bGot <= 0) {
            // The loop of the thread must see the quit request too.
            if (bGot == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            // Signed 16-bit coordinates keep negative positions on monitors left of or above the
            // primary one.
            POINT pt = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            ::ClientToScreen(msg.hwnd, &pt);
            // The max keeps clamp's bounds ordered when the range is inverted: nLeft 50 with
            // nRight 40 pins the edge at 50.
            pt.x = std::clamp(pt.x + grab.cx, rcAvail.left, std::max(rcAvail.left, rcAvail.right));
            pt.y = std::clamp(pt.y + grab.cy, rcAvail.top, std::max(rcAvail.top, rcAvail.bottom));
            LONG nNow = bHorz ? rcTracker.left : rcTracker.top, nNew = bHorz ? pt.x : pt.y;
            // Only a real move redraws, erasing the old rectangle before drawing the new one.
            if (nNew != nNow) {
                DrawFeedback(rcTracker);
                rcTracker.OffsetRect(bHorz ? nNew - nNow : 0, bHorz ? 0 : nNew - nNow);
                DrawFeedback(rcTracker);
            }
        } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            break;
        } else if (msg.message == WM_LBUTTONUP) {
            bAccept = TRUE;
            break;
        } else {
            ::DispatchMessageA(&msg);
        }
    }

    if (!m_rcBoundRect.IsRectEmpty()) DrawFeedback(m_rcBoundRect);
    DrawFeedback(rcTracker);
    // Released only if still held, since the loop may have ended through a lost capture.
    if (::GetCapture() == hWnd) ::ReleaseCapture();
    if (bLocked) ::LockWindowUpdate(nullptr);
    ::ReleaseDC(hDesktop, m_hDC);
    m_hDC = nullptr;
    *pTracker = rcTracker;
    // pTracker holds the last position even after Escape; this value says whether that position
    // was accepted.
    return bAccept;
}
