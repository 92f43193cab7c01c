// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/paint/ControlGalleryPaintManager.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/paint/CommandBarFace.h"
#include "toolkit/commandbars/paint/ControlFace.h"
#include "toolkit/commandbars/paint/GalleryFace.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/paint/ScrollBarFace.h"
#include "toolkit/common/DCScopes.h"

#include <algorithm>

namespace {

// The visual style's scroll-bar parts and the first state of each arrow direction.
enum { partArrow = 1, partThumbHorz = 2, partThumbVert = 3, partLowerTrackHorz = 4, partUpperTrackHorz = 5,
       partLowerTrackVert = 6, partUpperTrackVert = 7 };

// Normal 1, hot 2, pressed 3, disabled 4.
int ThemeState(BOOL bEnabled, BOOL bHot, BOOL bPressed) { return !bEnabled ? 4 : bPressed ? 3 : bHot ? 2 : 1; }

}  // namespace

// Cuts the bar along its long axis at the geometry's pixel stops, and each part spans the full bar
// across. A vertical bar from y 0 to 100 with pxFirstArrowEnd 16, pxSecondArrowStart 84 and a
// thumb from 30 to 50 gives a first arrow of 0..16, page-before 16..30, thumb 30..50, page-after
// 50..84 and a second arrow of 84..100.
CKLVControlGalleryPaintManager::BarParts CKLVControlGalleryPaintManager::PartsOf(const KLVScrollBarGeometry& g,
                                                                             BOOL bVertical) {
    const CRect& rc = g.rcBar;
    auto span = [&](int nFrom, int nTo) {
        return bVertical ? CRect(rc.left, nFrom, rc.right, nTo) : CRect(nFrom, rc.top, nTo, rc.bottom);
    };
    const int nEnd = bVertical ? rc.bottom : rc.right;
    return {span(bVertical ? rc.top : rc.left, g.pxFirstArrowEnd), span(g.pxSecondArrowStart, nEnd),
            span(g.pxFirstArrowEnd, g.pxThumbStart), span(g.pxThumbEnd, g.pxSecondArrowStart),
            span(g.pxThumbStart, g.pxThumbEnd)};
}

void CKLVControlGalleryPaintManager::RefreshMetrics() {
    // The system scroll-bar sizes are read only here, so they stay as read until RefreshMetrics
    // runs again.
    m_cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
    m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    m_cyVScroll = ::GetSystemMetrics(SM_CYVSCROLL);
    m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    // DrawScrollBar checks this theme's handle and draws classic frame controls when there is
    // none.
    m_themeScrollBar.OpenThemeData(nullptr, L"SCROLLBAR");
    m_cxScrollButton = 19;
    m_cyScrollButton = 19;
    m_cyScrollButtonDown = 19;
    m_cxPopupScrollColumn = 16;
}

void CKLVControlGalleryPaintManager::FillControl(CDC* pDC, CKLVGalleryFace* pGallery, CRect rc) {
    // The background is filled first, followed by either a full border or, on popups, a separator
    // line.
    pDC->FillSolidRect(&rc, m_pPaintManager->GetThemeColor(41));
    if (pGallery->IsShowingBorders()) {
        const COLORREF clrBorder = m_pPaintManager->GetThemeColor(52);
        pDC->Draw3dRect(&rc, clrBorder, clrBorder);
        return;
    }
    CKLVCommandBarFace* pBar = pGallery->GetFaceControl()->GetBarFace();
    // The 1-pixel line sits on the row just above the bottom row, only for a gallery on a popup
    // bar that another control follows, and only when borders are off.
    if (pBar && pBar->GetType() == CKLVCommandBarFace::barTypePopup && pGallery->IsFollowedByControl())
        pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, m_pPaintManager->GetThemeColor(39));
}

void CKLVControlGalleryPaintManager::DrawLabel(CDC* pDC, const CString& strCaption, CRect rc) {
    pDC->FillSolidRect(&rc, m_pPaintManager->GetThemeColor(56));
    // The label's bottom row gets a 1-pixel theme line over its fill.
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, m_pPaintManager->GetThemeColor(52));
    CKLVFontDC font(pDC, &m_pPaintManager->m_fontRegularBold, m_pPaintManager->GetThemeColor(44));
    pDC->SetBkMode(TRANSPARENT);
    // The caption has 10 pixels of padding on each side and is cut with an ellipsis when too long.
    rc.DeflateRect(10, 0);
    pDC->DrawText(strCaption, &rc, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
}

void CKLVControlGalleryPaintManager::DrawArrow(CDC* pDC, CRect rc, int nDirection, BOOL bEnabled) {
    static const CKLVPaintManager::CaptionGlyph s_glyphs[4] = {
        CKLVPaintManager::glyphArrowUp, CKLVPaintManager::glyphArrowDown, CKLVPaintManager::glyphArrowLeft,
        CKLVPaintManager::glyphArrowRight};
    // Rectangles under 6 pixels in either direction, or a direction outside 0 to 3, draw nothing;
    // per the table, 0 is up, 1 down, 2 left and 3 right.
    if (rc.Width() < 6 || rc.Height() < 6 || nDirection < 0 || nDirection >= 4) return;
    // Enabled arrows are black, and disabled ones use the button-shadow colour.
    CKLVPaintManager::DrawCaptionGlyph(pDC, rc, s_glyphs[nDirection],
                                       bEnabled ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNSHADOW));
}

void CKLVControlGalleryPaintManager::DrawScrollBar(CDC* pDC, CKLVScrollBarFace* pScrollBar) {
    // Themed drawing needs both an open theme handle and theming active for the application.
    if (m_themeScrollBar.GetThemeHandle() && m_themeScrollBar.IsAppThemed())
        DrawThemedScrollBar(pDC, pScrollBar);
    else
        DrawClassicScrollBar(pDC, pScrollBar);
}

void CKLVControlGalleryPaintManager::DrawThemedScrollBar(CDC* pDC, CKLVScrollBarFace* pScrollBar) {
    const BOOL bVertical = pScrollBar->m_bVertical, bEnabled = pScrollBar->IsScrollBarEnabled();
    const BarParts parts = PartsOf(pScrollBar->m_geometry, bVertical);
    const int nHot = pScrollBar->m_nHotPart, nPressed = pScrollBar->m_nPressedPart;
    // Disabled outranks pressed, and pressed outranks hot, so a pressed part under the pointer
    // draws pressed.
    auto state = [&](int nPart) { return ThemeState(bEnabled, nHot == nPart, nPressed == nPart); };
    const HDC hDC = pDC->GetSafeHdc();
    // Arrow states come in fours: up, down, left, right.
    const int nFirstBase = bVertical ? 0 : 8, nSecondBase = bVertical ? 4 : 12;
    // The 1 to 4 state is added to the base, so a pressed second arrow of a vertical bar uses
    // state 4 + 3 = 7.
    m_themeScrollBar.DrawThemeBackground(hDC, partArrow, nFirstBase + state(CKLVScrollBarFace::partFirstArrow),
                                         &parts.rcFirst, nullptr);
    m_themeScrollBar.DrawThemeBackground(hDC, partArrow, nSecondBase + state(CKLVScrollBarFace::partSecondArrow),
                                         &parts.rcSecond, nullptr);
    m_themeScrollBar.DrawThemeBackground(hDC, bVertical ? partUpperTrackVert : partUpperTrackHorz,
                                         state(CKLVScrollBarFace::partPageBefore), &parts.rcPageBefore, nullptr);
    m_themeScrollBar.DrawThemeBackground(hDC, bVertical ? partLowerTrackVert : partLowerTrackHorz,
                                         state(CKLVScrollBarFace::partPageAfter), &parts.rcPageAfter, nullptr);
    // A disabled bar or an empty thumb rectangle gets no thumb drawn over the area between the
    // tracks.
    if (bEnabled && !parts.rcThumb.IsRectEmpty())
        m_themeScrollBar.DrawThemeBackground(hDC, bVertical ? partThumbVert : partThumbHorz,
                                             state(CKLVScrollBarFace::partThumb), &parts.rcThumb, nullptr);
}

void CKLVControlGalleryPaintManager::DrawClassicScrollBar(CDC* pDC, CKLVScrollBarFace* pScrollBar) {
    const BOOL bVertical = pScrollBar->m_bVertical, bEnabled = pScrollBar->IsScrollBarEnabled();
    BarParts parts = PartsOf(pScrollBar->m_geometry, bVertical);
    const int nPressed = pScrollBar->m_nPressedPart;
    // Classic arrows show only a pushed look when pressed; this style has no hot look.
    auto arrow = [&](CRect rc, UINT nGlyph, int nPart) {
        const UINT nState = nGlyph | (nPressed == nPart ? DFCS_PUSHED : 0) | (bEnabled ? 0 : DFCS_INACTIVE);
        ::DrawFrameControl(pDC->GetSafeHdc(), &rc, DFC_SCROLL, nState);
    };
    arrow(parts.rcFirst, bVertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, CKLVScrollBarFace::partFirstArrow);
    arrow(parts.rcSecond, bVertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, CKLVScrollBarFace::partSecondArrow);
    const HBRUSH hTrack = ::GetSysColorBrush(COLOR_SCROLLBAR);
    ::FillRect(pDC->GetSafeHdc(), &parts.rcPageBefore, hTrack);
    ::FillRect(pDC->GetSafeHdc(), &parts.rcPageAfter, hTrack);
    // A pressed page area is shown by inverting its track fill.
    if (nPressed == CKLVScrollBarFace::partPageBefore) pDC->InvertRect(&parts.rcPageBefore);
    if (nPressed == CKLVScrollBarFace::partPageAfter) pDC->InvertRect(&parts.rcPageAfter);
    if (!bEnabled || parts.rcThumb.IsRectEmpty()) return;
    pDC->FillSolidRect(&parts.rcThumb, ::GetSysColor(COLOR_3DFACE));
    pDC->DrawEdge(&parts.rcThumb, EDGE_RAISED, BF_RECT | BF_ADJUST);
}

void CKLVControlGalleryPaintManager::DrawPopupScrollBar(CDC* pDC, CKLVGalleryFace* pGallery) {
    const CKLVScrollBarFace& scrollBar = *pGallery->GetFaceScrollBar();
    const KLVScrollBarGeometry& g = scrollBar.m_geometry;
    // The popup scroll column is one filled strip with three stacked buttons drawn in the bar's
    // own rectangle style.
    pDC->FillSolidRect(&g.rcBar, m_pPaintManager->GetThemeColor(30));
    CKLVCommandBarFace* pBar = pGallery->GetFaceControl()->GetBarFace();
    // With no bar, type and position 0 are passed to the rectangle drawing.
    const int nBarType = pBar ? pBar->GetType() : 0, nBarPosition = pBar ? pBar->GetPosition() : 0;
    // From top to bottom: the first arrow up to pxFirstArrowEnd, the second from
    // pxSecondArrowStart to pxBarEnd, and the beyond button from pxBarEnd to the strip's bottom.
    const struct {
        int nPart;
        CRect rc;
    } buttons[3] = {{CKLVScrollBarFace::partFirstArrow, CRect(g.rcBar.left, g.rcBar.top, g.rcBar.right, g.pxFirstArrowEnd)},
                    {CKLVScrollBarFace::partSecondArrow, CRect(g.rcBar.left, g.pxSecondArrowStart, g.rcBar.right, g.pxBarEnd)},
                    {CKLVScrollBarFace::partBeyond, CRect(g.rcBar.left, g.pxBarEnd, g.rcBar.right, g.rcBar.bottom)}};
    for (const auto& b : buttons) {
        const BOOL bEnabled = pGallery->IsScrollButtonEnabled(b.nPart);
        const BOOL bHot = scrollBar.m_nHotPart == b.nPart, bPressed = scrollBar.m_nPressedPart == b.nPart;
        // Only hot or pressed buttons get a highlight rectangle, but the glyph colour still
        // follows the state of every button.
        if (bHot || bPressed)
            m_pPaintManager->DrawRectangle(pDC, b.rc, bHot, bPressed, bEnabled, FALSE, FALSE, nBarType, nBarPosition);
        const COLORREF clrGlyph = m_pPaintManager->GetRectangleTextColor(bHot, bPressed, bEnabled, FALSE, FALSE,
                                                                          nBarType, nBarPosition);
        const CPoint c = b.rc.CenterPoint();
        // The beyond button adds a 9-by-2 bar above its downward triangle.
        if (b.nPart == CKLVScrollBarFace::partBeyond) pDC->FillSolidRect(c.x - 4, c.y - 3, 9, 2, clrGlyph);
        // Each triangle has a 5-pixel base. The first arrow's base lies 1 below the centre with
        // its tip 2 above, so it points up. The others' base lies 1 above the centre with the tip
        // 2 below, so they point down.
        const int y = b.nPart == CKLVScrollBarFace::partFirstArrow ? c.y + 1 : c.y - 1;
        const int nTip = b.nPart == CKLVScrollBarFace::partFirstArrow ? -2 : 2;
        CKLVPaintManager::DrawTriangle(pDC, CPoint(c.x - 2, y), CPoint(c.x + 2, y), CPoint(c.x, y + nTip), clrGlyph);
    }
}
