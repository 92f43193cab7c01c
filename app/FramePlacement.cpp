// SPDX-License-Identifier: Apache-2.0
#include "app/FramePlacement.h"

#include <algorithm>

void PlaceOverFrameWorkArea(HWND hWnd, HWND hFrame) {
    HWND hArea = ::FindWindowExA(hFrame, nullptr, "MDICLIENT", nullptr);
    RECT rcArea{}, rcWindow{}, rcScreen{};
    if (!hArea || !::GetWindowRect(hArea, &rcArea) || !::GetWindowRect(hWnd, &rcWindow)) return;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcScreen, 0);
    const int cx = rcWindow.right - rcWindow.left, cy = rcWindow.bottom - rcWindow.top;
    int x = rcArea.left + std::max(0L, (rcArea.right - rcArea.left - cx) / 2);
    int y = rcArea.top + std::max(0L, (rcArea.bottom - rcArea.top - cy) / 2);
    // On the screen first: a window taller than the space left below the bars rises over them.
    x = std::max<int>(rcScreen.left, std::min<int>(x, rcScreen.right - cx));
    y = std::max<int>(rcScreen.top, std::min<int>(y, rcScreen.bottom - cy));
    ::SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
