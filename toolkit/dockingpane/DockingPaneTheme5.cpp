// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"
#include "toolkit/dockingpane/DockingPaneThemes.h"
#include "toolkit/tabs/TabColors.h"

CKLVDockingPaneTheme5::CKLVDockingPaneTheme5() {
    m_nCaptionButtonStyle = buttonHighlighted;
    m_nCaptionTextMargin = 2;
    m_bBoldCaption = FALSE;
    m_tabPanel.SetAppearance(8);
    m_tabPanel.SetPosition(CKLVTabPainter::positionTop);
    m_tabAutoHide.SetAppearance(6);
}

// A client frame is drawn unless the panel tab painter's client-frame mode is 2. AdjustCaptionRect
// and DrawTabbedContainer both ask this, so the 1-pixel inset and the drawn frame always match.
BOOL CKLVDockingPaneTheme5::HasClientFrame() const { return m_tabPanel.m_nClientFrame != 2; }

// Starts from the base rectangle and takes a 3-pixel inset on the three sides away from the
// caption. A vertical caption keeps its left edge; a horizontal one keeps its top. With no caption
// visible, the top gets its 3 pixels as well.
void CKLVDockingPaneTheme5::AdjustCaptionRect(const CKLVDockingPaneTabbedContainer* pPane, CRect& rc) {
    CKLVDockingPaneTheme::AdjustCaptionRect(pPane, rc);
    if (pPane->IsCaptionVertical()) rc.DeflateRect(0, 3, 3, 3);
    else rc.DeflateRect(3, 0, 3, 3);
    if (!pPane->IsCaptionVisible()) rc.top += 3;
    // Room for the frame drawn around a client without tabs.
    if (!pPane->IsTabsVisible() && HasClientFrame()) rc.DeflateRect(1, 1);
}

// Drawing order: the whole rectangle is filled first, then the caption, then the tabs or the
// client frame inside the rectangle AdjustCaptionRect gives. The four corner pixels come last, so
// they sit over everything drawn before them.
void CKLVDockingPaneTheme5::DrawTabbedContainer(CDC* pDC, CKLVDockingPaneTabbedContainer* pPane, CRect rc) {
    const BOOL bActive = m_bHighlightActiveCaption && pPane->IsActive();
    pDC->FillSolidRect(&rc, GetColor(bActive ? 31 : 30));
    pDC->SetBkMode(TRANSPARENT);
    const BOOL bCaption = pPane->IsCaptionVisible();
    if (bCaption) {
        // This one-pixel line occupies rc.top, so the top corner pixels are placed one row lower
        // whenever a caption is shown.
        pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, m_clrSplitter);
        DrawCaption(pDC, pPane, rc);
    }
    CRect rcClient = rc;
    AdjustCaptionRect(pPane, rcClient);
    if (pPane->IsTabsVisible()) {
        m_tabPanel.RepositionTabControl(pPane->GetTabs(), pDC, rcClient);
        m_tabPanel.DrawTabControl(pPane->GetTabs(), pDC, rcClient);
    } else if (HasClientFrame()) {
        CRect rcFrame = rcClient;
        // AdjustCaptionRect deflated the client by 1 for this frame. Inflating by 1 puts the frame
        // exactly in that ring. Without a tab colour set, the frame is drawn in 0.
        rcFrame.InflateRect(1, 1);
        const COLORREF clrFrame = m_tabPanel.GetColorSet() ? COLORREF(m_tabPanel.GetColorSet()->clrFrameBorder) : 0;
        pDC->Draw3dRect(&rcFrame, clrFrame, clrFrame);
    }
    const int t = bCaption ? rc.top + 1 : rc.top;
    const COLORREF clrCorner = GetColor(51);
    for (CPoint pt : {CPoint(rc.left, t), CPoint(rc.right - 1, t), CPoint(rc.left, rc.bottom - 1),
                      CPoint(rc.right - 1, rc.bottom - 1)})
        pDC->SetPixel(pt, clrCorner);
}

void CKLVDockingPaneTheme5::DrawCaptionLines(CDC* pDC, const CRect& rcBand, int nStart, int nEnd, BOOL bActive,
                                             BOOL bVertical) {
    // An empty or reversed span draws nothing, for example when the title ends past the band's far
    // end.
    if (nEnd <= nStart) return;
    const COLORREF clr = GetColor(bActive ? COLOR_BTNTEXT : 38);
    // m is the band's middle across its thickness, and the offsets give four one-pixel lines two
    // pixels apart. For example, a band from y 2 to 21 gives m = 11 and lines at 8, 10, 12 and 14.
    const int m = bVertical ? (rcBand.left + rcBand.right) / 2 : (rcBand.top + rcBand.bottom) / 2;
    for (int nOffset : {-3, -1, 1, 3}) {
        if (bVertical) pDC->FillSolidRect(m + nOffset, nStart, 1, nEnd - nStart, clr);
        else pDC->FillSolidRect(nStart, m + nOffset, nEnd - nStart, 1, clr);
    }
}

void CKLVDockingPaneTheme5::DrawCaption(CDC* pDC, CKLVDockingPaneTabbedContainer* pPane, CRect rc) {
    const BOOL bVertical = pPane->IsCaptionVertical();
    const BOOL bActive = m_bHighlightActiveCaption && pPane->IsActive();
    const CString strTitle = pPane->GetCaptionText();
    // The band is inset 2 pixels from the caption's outer edge and 1 pixel from its far end, and
    // it is m_nCaptionHeight + 1 thick.
    CRect rcBand = bVertical ? CRect(rc.left + 2, rc.top, rc.left + m_nCaptionHeight + 3, rc.bottom - 1)
                             : CRect(rc.left, rc.top + 2, rc.right - 1, rc.top + m_nCaptionHeight + 3);
    // Buttons are 16 pixels with no gap, at the band's far end. The returned band leaves them out,
    // so the lines stop short of the buttons.
    rcBand = PlaceCaptionButtons(pDC, pPane, rcBand, RGB(0, 0, 0), 16, 0, bVertical);
    // Without a title the lines start at 4 in the DC's co-ordinates; no icon is drawn.
    const int nStart = strTitle.IsEmpty() ? 4 : DrawMeasuredTitle(pDC, pPane, rcBand, strTitle, bVertical, FALSE) + 10;
    DrawCaptionLines(pDC, rcBand, nStart, bVertical ? rcBand.bottom : rcBand.right, bActive, bVertical);
}

// Draws three nested 1-pixel rings: caption colour against black, highlight against shadow, then
// caption colour. The caption band inside them is filled in the same active or inactive colour.
void CKLVDockingPaneTheme5::DrawFloatingFrame(CDC* pDC, CWnd* pFrame, CRect rc) {
    CString strTitle;
    BOOL bActive = FALSE;
    CKLVDockingNode* pOwner = GetFrameCaption(pFrame, strTitle, bActive);
    const COLORREF clr = GetColor(bActive ? 31 : 30);
    pDC->Draw3dRect(&rc, clr, RGB(0, 0, 0));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, GetColor(COLOR_3DHIGHLIGHT), GetColor(COLOR_BTNSHADOW));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, clr, clr);
    rc.DeflateRect(1, 1);
    CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + 3);
    pDC->FillSolidRect(&rcBand, clr);
    // The buttons end 2 pixels short of the band's right edge.
    rcBand.right -= 2;
    DrawCaptionButtons(pDC, pOwner, rcBand, GetColor(COLOR_BTNTEXT), 16, 0, FALSE);
    // The title and the lines are laid out only in what remains after the buttons.
    rcBand = ExcludeCaptionButtons(pOwner, rcBand, FALSE);
    int nStart = 4;
    if (!strTitle.IsEmpty()) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
        const CRect rcText(rcBand.left + 4, rcBand.top + 1, rcBand.right - 2, rcBand.bottom);
        // DrawCaptionText's result is added to the band's left edge. The lines start 14 pixels
        // past that point and stop 4 pixels before the band's right edge.
        nStart = rcBand.left + DrawCaptionText(pDC, strTitle, rcText, FALSE, TRUE) + 14;
    }
    DrawCaptionLines(pDC, rcBand, nStart, rcBand.right - 4, bActive, FALSE);
}
