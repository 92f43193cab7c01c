// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/MemDC.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneMiniWnd.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"
#include "toolkit/dockingpane/DockingPaneTheme.h"

// Fills the strip ahead of the caption with the button face colour, then draws the caption bar
// through DrawCaptionStrip.
void CKLVDockingPaneTheme0::DrawCaption(CDC* pDC, CKLVDockingPaneTabbedContainer* pPane, CRect rc) {
    DrawCaptionStrip(pDC, pPane, rc, GetColor(COLOR_BTNFACE));
}

// Draws the same way as DrawCaption but fills the strip with the splitter colour; theme 4 and 8
// captions, and theme 3 captions without visual styles, call this.
void CKLVDockingPaneTheme0::DrawSharedCaption(CDC* pDC, CKLVDockingPaneTabbedContainer* pPane, CRect rc) {
    DrawCaptionStrip(pDC, pPane, rc, m_clrSplitter);
}

void CKLVDockingPaneTheme0::DrawCaptionStrip(CDC* pDC, CKLVDockingPaneTabbedContainer* pPane, CRect rc,
                                             COLORREF clrStrip) {
    const BOOL bVertical = pPane->IsCaptionVertical();
    CRect rcStrip = rc;
    // AdjustCaptionRect moves rcStrip to the caption's own area, and the strip is the gap it
    // leaves at rc's leading edge: when horizontal, rc.top 0 and an adjusted top of 2 fill rows 0
    // and 1.
    AdjustCaptionRect(pPane, rcStrip);
    if (bVertical) rcStrip.SetRect(rc.left, rc.top, rcStrip.left, rc.bottom);
    else rcStrip.SetRect(rc.left, rc.top, rc.right, rcStrip.top);
    pDC->FillSolidRect(&rcStrip, clrStrip);
    const BOOL bActive = m_bHighlightActiveCaption && pPane->IsActive();
    DrawCaptionBar(pDC, pPane, GetCaptionBand(pPane, rc), pPane->GetCaptionText(), bActive, bVertical);
}

void CKLVDockingPaneTheme0::DrawCaptionBar(CDC* pDC, CKLVDockingNode* pOwner, CRect rcCaption,
                                           const CString& strTitle, BOOL bActive, BOOL bVertical) {
    pDC->FillSolidRect(&rcCaption, GetColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    CRect rcButtons = rcCaption;
    // Two pixels come off the far end (the right edge, or the bottom when vertical) before the
    // buttons are placed.
    if (bVertical) rcButtons.bottom -= 2;
    else rcButtons.right -= 2;
    DrawCaptionButtons(pDC, pOwner, rcButtons, GetColor(COLOR_BTNTEXT), 14, 2, bVertical);
    DrawCaptionTitle(pDC, pOwner, rcButtons, strTitle, GetColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT),
                     bVertical);
}

void CKLVDockingPaneTheme0::DrawFloatingFrame(CDC* pDC, CWnd* pFrame, CRect rc) {
    // Draws three nested one-pixel rings, each one pixel further in, so rc ends inset by 3; a
    // frame of (0,0,200,100) with caption height 18 gives a band of (3,3,197,24), then
    // (4,5,196,22) for the bar.
    pDC->Draw3dRect(&rc, GetColor(COLOR_BTNFACE), RGB(0, 0, 0));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, GetColor(COLOR_3DHIGHLIGHT), GetColor(COLOR_BTNSHADOW));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, GetColor(COLOR_BTNFACE), GetColor(COLOR_BTNFACE));
    rc.DeflateRect(1, 1);
    CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + 3);
    CKLMemDC memDC(pDC, rcBand);
    // The memory DC covers only the band, so the origin is moved by the band's top left and the
    // drawing below can stay in frame co-ordinates.
    memDC.SetViewportOrg(-rcBand.left, -rcBand.top);
    memDC.FillSolidRect(&rcBand, GetColor(COLOR_BTNFACE));
    rcBand.DeflateRect(1, 2);
    CString strTitle;
    BOOL bActive = FALSE;
    CKLVDockingNode* pOwner = GetFrameCaption(pFrame, strTitle, bActive);
    DrawCaptionBar(&memDC, pOwner, rcBand, strTitle, bActive, FALSE);
}

CKLVDockingNode* CKLVDockingPaneTheme::GetFrameCaption(CWnd* pFrame, CString& strTitle, BOOL& bActive) const {
    // Both outputs are cleared first, so a frame with no window gives an empty title and an
    // inactive caption.
    strTitle.Empty();
    bActive = FALSE;
    if (AfxGetSafeHwnd(pFrame)) {
        pFrame->GetWindowText(strTitle);
        bActive = m_bHighlightActiveCaption && ::GetActiveWindow() == pFrame->m_hWnd;
    }
    // The frame's own caption buttons take their places on the band.
    return pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CKLVDockingPaneMiniWnd)) ? static_cast<CKLVDockingPaneMiniWnd*>(pFrame)
                                                                             : nullptr;
}
