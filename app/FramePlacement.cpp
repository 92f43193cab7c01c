// SPDX-License-Identifier: Apache-2.0
#include "app/FramePlacement.h"

#include <algorithm>

namespace {

// One axis: the start and length of a span of nLength centred on [nAreaStart, nAreaEnd), within
// [nFloor, nScreenEnd) as far as it fits, and never starting before nFloor.
void PlaceSpan(long nAreaStart, long nAreaEnd, long nFloor, long nScreenEnd, bool bSizable, long& nStart, long& nLength) {
    if (bSizable) nLength = std::min(nLength, std::max(1L, nScreenEnd - nFloor));
    nStart = nAreaStart + std::max(0L, (nAreaEnd - nAreaStart - nLength) / 2);
    nStart = std::max(nFloor, std::min(nStart, nScreenEnd - nLength));
}

}  // namespace

RECT PlacedOverArea(const RECT& rcWindow, const RECT& rcArea, const RECT& rcScreen, bool bSizable) {
    long x = 0, y = 0, cx = rcWindow.right - rcWindow.left, cy = rcWindow.bottom - rcWindow.top;
    PlaceSpan(rcArea.left, rcArea.right, rcScreen.left, rcScreen.right, bSizable, x, cx);
    // The bars are above the area: the window goes no higher than its top.
    PlaceSpan(rcArea.top, rcArea.bottom, std::max(rcArea.top, rcScreen.top), rcScreen.bottom, bSizable, y, cy);
    return RECT{x, y, x + cx, y + cy};
}

void PlaceOverFrameWorkArea(HWND hWnd, HWND hFrame) {
    HWND hArea = ::FindWindowExA(hFrame, nullptr, "MDICLIENT", nullptr);
    RECT rcArea{}, rcWindow{}, rcScreen{};
    if (!hArea || !::GetWindowRect(hArea, &rcArea) || !::GetWindowRect(hWnd, &rcWindow)) return;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcScreen, 0);
    const bool bSizable = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    const RECT rc = PlacedOverArea(rcWindow, rcArea, rcScreen, bSizable);
    ::SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
