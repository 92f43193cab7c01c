// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingPaneAlphaWnd.h"

#include "classlib/Dc.h"

BEGIN_MESSAGE_MAP(CKLVDockingPaneAlphaWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CKLVDockingPaneAlphaWnd::OnPaint() {
    // The whole client area is filled with the system highlight colour, so nothing needs erasing
    // first.
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.FillSolidRect(rcClient, ::GetSysColor(COLOR_HIGHLIGHT));
}

// Reports the background as erased, since OnPaint covers all of it.
BOOL CKLVDockingPaneAlphaWnd::OnEraseBkgnd(CDC*) { return TRUE; }
