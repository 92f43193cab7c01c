// SPDX-License-Identifier: Apache-2.0
// Theme 2's bar bodies (the menu bar continuing the dock bar's gradient, rounded tool-bar bodies
// with a gradient over the first row, banded floating bars) and the tool bar's expand buttons.
#include "toolkit/themes/PaintManagerTheme2.h"

#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/themes/ThemeControlState.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"

#include <algorithm>

namespace {

// The same two style bits as in the main drawing file; in FillDockedBody they make a vertical dock
// fill solid instead of using the parent gradient.
const DWORD kFixedDockStyles = 0x0100 | 0x4000;

// The minimum gradient width shared by FillParentGradient and FillFlatBar.
int HalfScreen() { return ::GetSystemMetrics(SM_CXSCREEN) / 2; }

// The first control that is visible and not temporary.
CKLVControl* FirstVisibleControl(CKLVCommandBar* pBar) {
    // A null controls collection yields nullptr. Temporary controls are skipped, so they never
    // decide where the body gradient stops.
    CKLVControls* pControls = pBar->GetControls();
    for (int i = 0; pControls && i < pControls->GetCount(); ++i) {
        CKLVControl* pControl = pControls->GetAt(i);
        if (pControl->IsVisible() && !pControl->IsTemporary()) return pControl;
    }
    return nullptr;
}

void ExcludePixel(CDC* pDC, int x, int y) { pDC->ExcludeClipRect(x, y, x + 1, y + 1); }

// Removes the four corner pixels of rc from the clip, so later fills leave whatever was drawn
// there before and the body looks rounded.
void ExcludeCornerPixels(CDC* pDC, CRect rc) {
    ExcludePixel(pDC, rc.left, rc.top);
    ExcludePixel(pDC, rc.right - 1, rc.top);
    ExcludePixel(pDC, rc.left, rc.bottom - 1);
    ExcludePixel(pDC, rc.right - 1, rc.bottom - 1);
}

void SetCornerPixels(CDC* pDC, CRect rc, COLORREF clr) {
    // The points are measured from (0,0) and from rc's right and bottom, as for a client
    // rectangle. A rectangle of 100 by 30 gives (2,2), (97,2), (2,27) and (97,27).
    for (const CPoint pt : {CPoint(2, 2), CPoint(rc.right - 3, 2), CPoint(2, rc.bottom - 3),
                            CPoint(rc.right - 3, rc.bottom - 3)})
        pDC->SetPixel(pt, clr);
}

}  // namespace

void CKLVPaintManagerTheme2::FillParentGradient(CDC* pDC, CKLVCommandBar* pBar, CRect rcClient) {
    CWnd* pParent = pBar->GetParent();
    CRect rc;
    // The parent's window rectangle is mapped into this bar's client coordinates. Each bar on a
    // dock then paints its own slice of one shared gradient, clipped to rcClient.
    pParent->GetWindowRect(&rc);
    pBar->ScreenToClient(&rc);
    rc.right = rc.left + std::max<int>(rc.Width(), HalfScreen());
    FillGradient(pDC, rc, m_grcDockBar, TRUE, &rcClient);
}

void CKLVPaintManagerTheme2::FillFlatBar(CDC* pDC, CKLVCommandBar* pBar, CRect rc) {
    const int nPosition = pBar->GetPosition();
    // Position values up to barRight that have a parent take part in the shared parent gradient;
    // other positions get a gradient of their own.
    if (nPosition <= CKLVCommandBar::barRight && pBar->GetParent()) {
        FillParentGradient(pDC, pBar, rc);
    } else {
        const CRect rcGradient(rc.left, rc.top, rc.left + std::max<int>(rc.Width(), HalfScreen()), rc.bottom);
        FillGradient(pDC, rcGradient, m_grcDockBar, TRUE, &rc);
    }
    // Only floating flat bars get the double frame in colour 61 and the corner pixels.
    if (nPosition != CKLVCommandBar::barFloating) return;
    FillFrame(pDC, rc, 61, -1);
    CRect rcInner = rc;
    rcInner.DeflateRect(1, 1);
    FillFrame(pDC, rcInner, 61, -1);
    SetCornerPixels(pDC, rc, GetThemeColor(61));
}

void CKLVPaintManagerTheme2::FillDockedBody(CDC* pDC, CKLVCommandBar* pBar, CRect rc, BOOL bVertical) {
    // The button-face fill comes first, so the corners excluded later keep that colour under the
    // body.
    FillFrame(pDC, rc, -1, COLOR_BTNFACE);
    if (CWnd* pParent = pBar->GetParent()) {
        if (bVertical && (pParent->GetStyle() & kFixedDockStyles))
            pDC->FillSolidRect(rc, m_grcDockBar.m_clrTo);
        else
            FillParentGradient(pDC, pBar, rc);
        // The parent gradient was already painted across the whole bar. Excluding the 3-pixel
        // leading strip and the body's corner pixels keeps it showing there after the body
        // gradient.
        if (bVertical) {
            pDC->ExcludeClipRect(rc.left, rc.top, rc.right, rc.top + 3);
            ExcludeCornerPixels(pDC, CRect(rc.left + 1, rc.top + 3, rc.right - 1, rc.bottom));
        } else {
            pDC->ExcludeClipRect(rc.left, rc.top, rc.left + 3, rc.bottom);
            ExcludeCornerPixels(pDC, CRect(rc.left + 3, rc.top + 1, rc.right, rc.bottom - 1));
        }
    }
    // The body gradient covers only the first row of controls plus one pixel.
    CKLVControl* pFirst = FirstVisibleControl(pBar);
    if (bVertical) {
        CRect rcBody(rc.left + 1, rc.top, rc.right, rc.bottom);
        if (pFirst) rcBody.right = pFirst->GetRowRect().right + 1;
        FillGradient(pDC, rcBody, m_grcBarBody, TRUE);
        pDC->FillSolidRect(rc.right - 1, rc.top + 5, 1, rc.Height() - 7, m_clrBarBorder);
    } else {
        CRect rcBody(rc.left, rc.top + 1, rc.right, rc.bottom);
        if (pFirst) rcBody.bottom = pFirst->GetRowRect().bottom + 1;
        FillGradient(pDC, rcBody, m_grcBarBody, FALSE);
        const COLORREF clrEnd = m_grcBarBody.m_clrTo;
        // The rest is filled with the gradient's end colour unless m_clrTo equals COLORREF(-1).
        // For example, rc.bottom 50 and a row bottom of 25 give a gradient to 26, a solid fill
        // from 26 to 49, and the border line at 49.
        if (clrEnd != COLORREF(-1) && rcBody.bottom < rc.bottom - 1)
            pDC->FillSolidRect(rc.left, rcBody.bottom, rc.Width(), rc.bottom - 1 - rcBody.bottom, clrEnd);
        pDC->FillSolidRect(rc.left + 5, rc.bottom - 1, rc.Width() - 7, 1, m_clrBarBorder);
    }
    // Clears every exclusion made above, so later drawing on this DC is no longer clipped by them.
    pDC->SelectClipRgn(nullptr);
}

void CKLVPaintManagerTheme2::FillFloatingBands(CDC* pDC, CKLVCommandBar* pBar, CRect rc) {
    FillFrame(pDC, rc, 61, 30);
    CRect rcInner = rc;
    rcInner.DeflateRect(1, 1);
    FillFrame(pDC, rcInner, 61, -1);
    // The caption band is at least 15 pixels high, or the small caption font's line height if that
    // is taller.
    int h = 15;
    {
        CKLVFontDC font(pDC, &m_fontSmCaption);
        h = std::max<int>(h, pDC->GetTextExtent(" ", 1).cy);
    }
    int nTop = rc.top + 3 + h;
    const int nLeft = rc.left + 3, nRight = rc.right - 3, nBottom = rc.bottom - 3;
    CKLVControls* pControls = pBar->GetControls();
    // Each visible control whose top lies below nTop closes the current band at its row's top and
    // starts a new band there. The last band then runs to the bottom.
    for (int i = 0; pControls && i < pControls->GetCount(); ++i) {
        CKLVControl* pControl = pControls->GetAt(i);
        if (!pControl->IsVisible() || pControl->GetRect().top <= nTop) continue;
        const int nRowTop = pControl->GetRowRect().top;
        FillGradient(pDC, CRect(nLeft, nTop, nRight, nRowTop), m_grcBarBody, FALSE);
        nTop = nRowTop;
    }
    FillGradient(pDC, CRect(nLeft, nTop, nRight, nBottom), m_grcBarBody, FALSE);
    // Corner pixels in colour 61 over the outer frame.
    SetCornerPixels(pDC, rc, GetThemeColor(61));
}

void CKLVPaintManagerTheme2::FillCommandBar(CDC* pDC, CKLVCommandBarFace* pBarFace) {
    CKLVCommandBar* pBar = KLVTheme::BarOf(pBarFace);
    CRect rc;
    pBar->GetClientRect(&rc);
    const int nPosition = pBar->GetPosition();
    // The order of dispatch matters: a flat tool bar is caught before any position test, and only
    // floating bars with dock bits get bands.
    if (nPosition == CKLVCommandBar::barPopup) {
        FillFrame(pDC, rc, 43, 41);
        const CRect rcGap = KLVTheme::ParentControlGap(pBar);
        // A non-empty gap rectangle from ParentControlGap is filled in colour 41.
        if (!rcGap.IsRectEmpty()) FillFrame(pDC, rcGap, -1, 41);
    } else if (IsFlatToolBar(pBar)) {
        FillFlatBar(pDC, pBar, rc);
    } else if (nPosition == CKLVCommandBar::barTop || nPosition == CKLVCommandBar::barBottom) {
        FillDockedBody(pDC, pBar, rc, FALSE);
    } else if (IsVerticalDockPosition(nPosition)) {
        FillDockedBody(pDC, pBar, rc, TRUE);
    } else if (nPosition == CKLVCommandBar::barFloating && HasDockFlags(pBar)) {
        FillFloatingBands(pDC, pBar, rc);
    } else {
        CKLVPaintManagerTheme1::FillCommandBar(pDC, pBar);
    }
}

// A short bar with a small triangle beside it near the far edge. When bHidden is set, two small
// marks 4 pixels apart are added near the near edge.
void CKLVPaintManagerTheme2::DrawExpandGlyph(CDC* pDC, CRect rc, BOOL bVertical, BOOL bHidden, COLORREF clr) {
    CKLVPenDC pen(pDC->GetSafeHdc(), clr);
    if (!bVertical) {
        const int c = rc.left + rc.Width() / 2;
        Line(pDC, c - 2, rc.bottom - 10, c + 3, rc.bottom - 10);
        DrawTriangle(pDC, CPoint(c - 2, rc.bottom - 7), CPoint(c + 2, rc.bottom - 7), CPoint(c, rc.bottom - 5), clr);
    } else {
        const int m = (rc.top + rc.bottom) / 2;
        Line(pDC, rc.right - 10, m - 2, rc.right - 10, m + 3);
        DrawTriangle(pDC, CPoint(rc.right - 5, m), CPoint(rc.right - 7, m - 2), CPoint(rc.right - 7, m + 2), clr);
    }
    if (!bHidden) return;
    for (int k = 0; k <= 4; k += 4) {
        if (!bVertical)
            DrawTriangle(pDC, CPoint(rc.left + 3 + k, rc.top + 5), CPoint(rc.left + 4 + k, rc.top + 6),
                         CPoint(rc.left + 3 + k, rc.top + 7), clr);
        else
            DrawTriangle(pDC, CPoint(rc.left + 5, rc.top + 3 + k), CPoint(rc.left + 6, rc.top + 4 + k),
                         CPoint(rc.left + 7, rc.top + 3 + k), clr);
    }
}

CSize CKLVPaintManagerTheme2::DrawSpecialControl(CDC* pDC, int nKind, CKLVControlFace* pControlFace,
                                                 CKLVCommandBarFace* pBar, BOOL bDraw, LPVOID lpParam) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    // Popup bars use the vertical layout too.
    const BOOL bVertical = pBar && (IsVerticalDockPosition(pBar->GetPosition()) ||
                                    pBar->GetPosition() == CKLVCommandBar::barPopup);
    if (nKind == 0) {
        if (!bDraw) {
            const CSize sz = lpParam ? *static_cast<CSize*>(lpParam) : CSize(0, 0);
            // In the measuring pass, kind 0 places a 12-pixel strip at the end of the size in
            // lpParam. Size (200, 26) on a horizontal bar gives (188, 1, 200, 26).
            pControl->m_rcControl = bVertical ? CRect(0, sz.cy - 12, sz.cx, sz.cy) : CRect(sz.cx - 12, 1, sz.cx, sz.cy);
            return CSize(0, 0);
        }
        const CRect rc = pControl->GetRect();
        // Two far corner pixels and a one-pixel line along the near edge are removed from the
        // clip, so the background stays there.
        if (bVertical) {
            ExcludePixel(pDC, rc.left, rc.bottom - 1);
            ExcludePixel(pDC, rc.right - 1, rc.bottom - 1);
            pDC->ExcludeClipRect(rc.left + 1, rc.top, rc.right - 1, rc.top + 1);
        } else {
            ExcludePixel(pDC, rc.right - 1, rc.top);
            ExcludePixel(pDC, rc.right - 1, rc.bottom - 1);
            pDC->ExcludeClipRect(rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1);
        }
        const BOOL bPopuped = pControl->GetPopuped(), bSelected = pControl->GetSelected() != 0;
        if (bPopuped && !m_bSchemeColors)
            FillFrame(pDC, rc, -1, 36);
        else if (bSelected && !bPopuped && !m_bSchemeColors)
            FillFrame(pDC, rc, -1, 31);
        else
            FillGradient(pDC, rc, bPopuped ? m_grcPressed : bSelected ? m_grcHot : m_grcExpandButton, bVertical);
        // In the drawing pass lpParam is read as a BOOL*, while the measuring pass reads it as a
        // CSize*.
        const BOOL bHidden = lpParam && *static_cast<BOOL*>(lpParam);
        // The highlight copy is drawn one pixel down and right, then the coloured copy on top,
        // which gives an embossed glyph.
        DrawExpandGlyph(pDC, rc + CPoint(1, 1), bVertical, bHidden, GetThemeColor(COLOR_BTNHIGHLIGHT));
        DrawExpandGlyph(pDC, rc, bVertical, bHidden, GetThemeColor(bSelected && !bPopuped ? 45 : 46));
        pDC->SelectClipRgn(nullptr);
        return CSize(0, 0);
    }
    if (nKind == 1) {
        // Kind 1 is 18 pixels high.
        if (!bDraw) return CSize(0, 18);
        const CRect rc = pControl->GetRect();
        const int c = (rc.left + rc.right) / 2;
        DrawControlEntry(pDC, pControl);
        // The image is drawn only when the glyph list exists, placed 7 pixels left of centre.
        if (m_hGlyphImages) ImageList_Draw(m_hGlyphImages, 0, pDC->GetSafeHdc(), c - 7, rc.top + 1, ILD_TRANSPARENT);
        CKLVPenDC pen(pDC->GetSafeHdc(), RGB(0, 0, 0));
        // Each dy draws one three-point black mark. The offsets 0/1 and 4/5 give two marks of
        // double thickness, 4 pixels apart.
        for (int dy : {0, 1, 4, 5}) {
            const POINT pts[3] = {{c - 2, rc.top + 5 + dy}, {c, rc.top + 7 + dy}, {c + 3, rc.top + 4 + dy}};
            pDC->Polyline(pts, 3);
        }
        return CSize(0, 18);
    }
    // Every other kind goes to Theme1.
    return CKLVPaintManagerTheme1::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
}
