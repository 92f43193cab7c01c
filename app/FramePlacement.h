// SPDX-License-Identifier: Apache-2.0
// Where a window the main frame opens goes: over the frame's work area (the tabs' area, below its
// menu bar and toolbars, which stay in reach), centred on it as far as it fits, and on the screen.
#pragma once

#include <windows.h>

// The window's rectangle placed over the area: centred on it as far as it fits, kept on the
// screen, and never above the area's top; a window too big for the screen there is made smaller
// when it can be sized, and is otherwise left to hang past the screen's right or bottom.
RECT PlacedOverArea(const RECT& rcWindow, const RECT& rcArea, const RECT& rcScreen, bool bSizable);
void PlaceOverFrameWorkArea(HWND hWnd, HWND hFrame);
