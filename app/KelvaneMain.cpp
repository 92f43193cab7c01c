// SPDX-License-Identifier: Apache-2.0
// The program's entry: its one application object and the class library's start-up.
#include "app/QuorlinApp.h"

CquorlinApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
