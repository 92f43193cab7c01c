// SPDX-License-Identifier: Apache-2.0
// The special buttons of the bars: the tool bar's expand button, a popup's button for hidden
// commands, and a floating caption's close and drop buttons; the expand arrow of controls.
#include "toolkit/commandbars/paint/PaintManager.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/paint/CommandBarFace.h"
#include "toolkit/commandbars/paint/ControlFace.h"
#include "toolkit/common/DCScopes.h"

namespace {

// These values are the nKind argument of DrawSpecialControl; any other value draws nothing and
// returns a zero size.
enum { kindToolBarExpand = 0, kindPopupExpand = 1, kindCaptionClose = 2, kindCaptionDrop = 3 };

// A pixel offset from an origin. DrawStrokes exchanges dx and dy when turned, so one table serves
// both horizontal and vertical bars.
struct Offset {
    int dx, dy;
};

// Three-point strokes given as offsets from an origin; bTurned exchanges the two directions.
void DrawStrokes(CDC* pDC, CPoint ptOrigin, const Offset (*strokes)[3], int nCount, BOOL bTurned) {
    // Each stroke is a single three-point Polyline, and Polyline leaves its last point unpainted.
    for (int i = 0; i < nCount; ++i) {
        POINT pts[3];
        for (int k = 0; k < 3; ++k) {
            const Offset o = strokes[i][k];
            // For example, with bTurned the offset {2, 4} lands at (origin.x + 4, origin.y + 2),
            // which mirrors the figure across the diagonal.
            pts[k] = {ptOrigin.x + (bTurned ? o.dy : o.dx), ptOrigin.y + (bTurned ? o.dx : o.dy)};
        }
        pDC->Polyline(pts, 3);
    }
}

// Each stroke bends out toward +dx and back, making a chevron. The second stroke of a pair is
// shifted one pixel to thicken it, and the second pair sits four pixels further along dx. Turned,
// the chevrons point along +y instead.
const Offset kToolBarChevrons[4][3] = {{{2, 4}, {4, 6}, {1, 9}},
                                       {{3, 4}, {5, 6}, {2, 9}},
                                       {{6, 4}, {8, 6}, {5, 9}},
                                       {{7, 4}, {9, 6}, {6, 9}}};
// Each stroke dips to its lowest point at dx 0, making a downward V centred on the origin's x.
// Pairs are one pixel apart in dy, and the second pair is four pixels lower.
const Offset kPopupChevrons[4][3] = {{{-2, 2}, {0, 4}, {3, 1}},
                                     {{-2, 3}, {0, 5}, {3, 2}},
                                     {{-2, 6}, {0, 8}, {3, 5}},
                                     {{-2, 7}, {0, 9}, {3, 6}}};

}  // namespace

// Measure when bDraw is FALSE, paint otherwise. lpParam means different things per kind and pass:
// for the tool bar expand button it points to the bar's CSize when measuring and to a BOOL chevron
// flag when drawing. Only the popup expand button reports a nonzero size.
CSize CKLVPaintManager::DrawSpecialControl(CDC* pDC, int nKind, CKLVControlFace* pControl, CKLVCommandBarFace* pBar,
                                           BOOL bDraw, LPVOID lpParam) {
    const CRect rc = pControl->GetRect();
    const CPoint c = rc.CenterPoint();
    switch (nKind) {
    case kindToolBarExpand: {
        // Without a bar the button is laid out as horizontal.
        const BOOL bVertical = pBar && IsVerticalPosition(pBar->GetPosition());
        if (!bDraw) {
            // The button is 11 pixels deep at the bar's far end, inset 2 pixels. For example, a
            // horizontal bar of 100 by 24 gives (87, 2, 98, 22).
            const CSize szBar = lpParam ? *static_cast<CSize*>(lpParam) : CSize(0, 0);
            pControl->SetMeasuredRect(bVertical ? CRect(2, szBar.cy - 13, szBar.cx - 2, szBar.cy - 2)
                                                 : CRect(szBar.cx - 13, 2, szBar.cx - 2, szBar.cy - 2));
            return CSize(0, 0);
        }
        // The background goes first so the triangle and chevrons paint over it.
        DrawControlEntry(pDC, pControl);
        const COLORREF clr = GetControlTextColor(pControl);
        // The triangle sits near the far edge: at the bottom pointing down on horizontal bars, and
        // at the right pointing right on vertical ones.
        if (bVertical)
            DrawTriangle(pDC, CPoint(rc.right - 7, c.y - 2), CPoint(rc.right - 7, c.y + 2), CPoint(rc.right - 5, c.y), clr);
        else
            DrawTriangle(pDC, CPoint(c.x - 2, rc.bottom - 7), CPoint(c.x + 2, rc.bottom - 7), CPoint(c.x, rc.bottom - 5),
                         clr);
        // The chevrons are added at the top-left only when the draw-pass flag is nonzero, and they
        // use the same text colour as the triangle.
        if (lpParam && *static_cast<BOOL*>(lpParam)) {
            CKLVPenDC pen(pDC->GetSafeHdc(), clr);
            DrawStrokes(pDC, rc.TopLeft(), kToolBarChevrons, 4, bVertical);
        }
        return CSize(0, 0);
    }
    // The height of 12 is reported in both passes, so layout reserves the row whether or not
    // anything is painted.
    case kindPopupExpand:
        if (bDraw) {
            DrawControlEntry(pDC, pControl);
            CKLVPenDC pen(pDC->GetSafeHdc(), RGB(0, 0, 0));
            // The chevrons hang from the control's top edge, centred horizontally, always black
            // and never turned.
            DrawStrokes(pDC, CPoint(c.x, rc.top), kPopupChevrons, 4, FALSE);
        }
        return CSize(0, 12);
    case kindCaptionClose:
    case kindCaptionDrop: {
        if (!bDraw) return CSize(0, 0);
        // A pressed or popped-up caption button takes its state colour; otherwise it uses the
        // floating caption's text colour.
        const COLORREF clr = pControl->GetPressed() || pControl->GetPopuped() ? GetControlTextColor(pControl)
                                                                               : COLORREF(m_clrFloatingCaptionText);
        if (nKind == kindCaptionDrop) {
            DrawTriangle(pDC, CPoint(c.x - 3, c.y - 2), CPoint(c.x + 3, c.y - 2), CPoint(c.x, c.y + 1), clr);
            return CSize(0, 0);
        }
        // The close button uses the shared 8 by 8 cross glyph.
        DrawCaptionGlyph(pDC, rc, glyphClose, clr);
        return CSize(0, 0);
    }
    default: return CSize(0, 0);
    }
}

// The colour is taken as for a normal bar at the top whatever the control's real bar, and the
// control argument is unused. With bLeft the triangle points left with its tip at pt; otherwise a
// small triangle points down, centred on pt.
void CKLVPaintManager::DrawExpandArrow(CDC* pDC, CKLVControlFace*, CPoint pt, BOOL bSelected, BOOL bPopuped,
                                       BOOL bEnabled, BOOL bLeft) {
    const COLORREF clr = GetRectangleTextColor(bSelected, FALSE, bEnabled, FALSE, bPopuped,
                                               CKLVCommandBarFace::barTypeNormal, CKLVCommandBarFace::barTop);
    if (bLeft)
        DrawTriangle(pDC, CPoint(pt.x + 2, pt.y - 2), CPoint(pt.x + 2, pt.y + 2), pt, clr);
    else
        DrawTriangle(pDC, CPoint(pt.x - 2, pt.y - 1), CPoint(pt.x + 2, pt.y - 1), CPoint(pt.x, pt.y + 1), clr);
}
