// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/dockbars/ReBar.h"

#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/dockbars/DockBar.h"
#include "toolkit/commandbars/ToolBar.h"

IMPLEMENT_DYNAMIC(CKLVReBar, CReBar)

BOOL CKLVReBar::AddToolBar(CKLVToolBar* pBar, DWORD dwBandStyle) {
    // Commits a horizontal docked layout for the bar and gives its window that size before the
    // band is added, so the rebar sees the bar's full row size.
    const CSize sz = pBar->CalcDockingLayout(32000, CKLVControls::modeCommit | CKLVControls::modeHorzDock |
                                                        CKLVControls::modeHorz);
    pBar->SetWindowPos(nullptr, 0, 0, sz.cx, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // A docked bar first leaves its dock bar and drops its move flags and gripper, because the
    // band now holds it and the default band style shows the rebar's own gripper.
    if (CKLVDockBar* pDock = pBar->m_pDockBar) {
        pDock->RemoveCommandBar(pBar);
        pBar->m_nFlags &= ~static_cast<UINT>(CKLVToolBar::flagMoveMask);
        pBar->ShowGripper(FALSE);
    }
    // AddBar appends the band, so the new band has index GetBandCount() - 1; giving it the bar id
    // lets the band be matched to the bar later.
    if (!AddBar(pBar, nullptr, nullptr, dwBandStyle)) return FALSE;
    REBARBANDINFOA band = {};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_ID;
    band.wID = pBar->m_nBarID;
    SendMessage(RB_SETBANDINFOA, static_cast<WPARAM>(GetBandCount() - 1), reinterpret_cast<LPARAM>(&band));
    return TRUE;
}

// Walks the bands from the last one down and compares each band's child window with the bar's
// window; returns -1 when no band's info matches.
int CKLVReBar::FindBand(const CKLVToolBar* pBar) const {
    for (int i = GetBandCount() - 1; i >= 0; --i) {
        REBARBANDINFOA band = {};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_SIZE;
        if (SendMessage(RB_GETBANDINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&band)) &&
            band.hwndChild == pBar->GetSafeHwnd())
            return i;
    }
    return -1;
}

// Nothing happens when no band holds the bar.
void CKLVReBar::DeleteToolBar(const CKLVToolBar* pBar) {
    const int nBand = FindBand(pBar);
    if (nBand >= 0) SendMessage(RB_DELETEBAND, static_cast<WPARAM>(nBand));
}
