// SPDX-License-Identifier: Apache-2.0
// Where a window the main frame opens goes: over the frame's work area (the tabs' area, below its
// menu bar and toolbars, which stay in reach), centred on it as far as it fits, and on the screen.
#pragma once

#include <windows.h>

void PlaceOverFrameWorkArea(HWND hWnd, HWND hFrame);
