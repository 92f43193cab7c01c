// SPDX-License-Identifier: Apache-2.0
// Theme 1's states, bars, grippers, separators, tear-off strip, popup gutter and button marks.
#include "toolkit/themes/PaintManagerTheme1.h"

#include "toolkit/themes/ThemeControlState.h"
#include "toolkit/themes/ThemeImage.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"

#include <algorithm>

namespace {

// nPressed values 2 and 3 both count as held down.
BOOL IsPressedDown(int nPressed) { return nPressed == 2 || nPressed == 3; }
// nSelected values 2 and 3 are the ones that still draw a state when disabled.
BOOL IsKeyboardSelected(int nSelected) { return nSelected == 2 || nSelected == 3; }

}  // namespace

// Turns on faded, disabled, shadowed and generated disabled icons and the flat menu bar. Sets the
// popup text margin to 8, plain disabled text and shadow option 3.
CKLVPaintManagerTheme1::CKLVPaintManagerTheme1() {
    m_bFlatMenuBar = TRUE;
    m_iconsInfo.bUseFadedIcons = TRUE;
    m_iconsInfo.bUseDisabledIcons = TRUE;
    m_iconsInfo.bIconsWithShadow = TRUE;
    m_iconsInfo.bGenerateDisabledIcons = TRUE;
    m_nPopupBarTextMargin = 8;
    m_bEmbossedDisabledText = FALSE;
    m_nShadowOptions = 3;
}

// Picks a theme colour number by priority. Popup-type bars decide first (35, 45 or 44), then
// disabled (60), popuped (46), pressed (47), then idle. Any case left unmatched keeps 45. Example:
// an enabled, selected tool-bar button that is neither pressed nor checked falls through every
// branch and gets 45.
COLORREF CKLVPaintManagerTheme1::GetRectangleTextColor(BOOL bSelected, BOOL bPressed, int nEnabled, BOOL bChecked,
                                                       BOOL bPopuped, int nBarType, int nBarPosition) {
    int n = 45;
    if (nBarType == CKLVCommandBar::barTypePopup)
        n = !nEnabled ? 35 : bSelected ? 45 : 44;
    else if (!nEnabled)
        n = 60;
    else if (bPopuped)
        n = 46;
    else if (IsPressedDown(bPressed) || (bSelected && (bPressed || bChecked)))
        n = 47;
    else if (!bSelected && !bPressed)
        n = bChecked ? 45 : nBarPosition == CKLVCommandBar::barPopup ? 44 : 46;
    return GetThemeColor(n);
}

// Enabled states are tried in order: popuped, then checked while idle (nChecked 2 fills with 51),
// then pressed, then hot. Example: selected, checked and nPressed 0 reaches the third branch and
// gets frame 50 with fill 33. Disabled items draw only for nSelected 2 or 3, or when checked.
// FALSE tells the caller to draw nothing.
BOOL CKLVPaintManagerTheme1::GetStateColors(int nSelected, int nPressed, int nEnabled, int nChecked, BOOL bPopuped,
                                            int nBarPosition, int& nFrame, int& nFill) const {
    const BOOL bPopupPosition = nBarPosition == CKLVCommandBar::barPopup;
    nFrame = nFill = -1;
    if (nEnabled) {
        if (bPopuped) {
            // Popuped wins over every other enabled state.
            nFrame = 43, nFill = 30;
        } else if (nChecked && !nSelected && !nPressed) {
            nFrame = 37, nFill = nChecked == 2 ? 51 : 36;
        } else if (IsPressedDown(nPressed) || (nSelected && nPressed == 1) || (nSelected && nChecked && !nPressed)) {
            nFrame = 50, nFill = 33;
        } else if (nSelected || nPressed == 1) {
            nFrame = 32, nFill = 31;
        } else {
            return FALSE;
        }
        return TRUE;
    }
    if (IsKeyboardSelected(nSelected)) {
        nFrame = 32, nFill = bPopupPosition ? 41 : nChecked ? 33 : 31;
    } else if (nChecked) {
        // A disabled checked item on a popup bar gets frame 58 and no fill (-1).
        nFrame = 58, nFill = bPopupPosition ? -1 : 36;
    } else {
        return FALSE;
    }
    return TRUE;
}

void CKLVPaintManagerTheme1::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, int nEnabled,
                                           BOOL bChecked, BOOL bPopuped, int, int nBarPosition) {
    int nFrame, nFill;
    // The bar type is ignored. Drawing happens only when GetStateColors reports a visible state.
    if (GetStateColors(bSelected, bPressed, nEnabled, bChecked, bPopuped, nBarPosition, nFrame, nFill))
        FillFrame(pDC, rc, nFrame, nFill);
}

void CKLVPaintManagerTheme1::FillCommandBar(CDC* pDC, CKLVCommandBarFace* pBarFace) {
    CKLVCommandBar* pBar = KLVTheme::BarOf(pBarFace);
    CRect rc;
    pBar->GetClientRect(&rc);
    const int nPosition = pBar->GetPosition();
    const BOOL bPopup = pBar->GetType() == CKLVCommandBar::barTypePopup;
    // Floating bars get two nested frames, both in colour 61. The inner one is filled by bar kind:
    // popup-type 41, flat tool bar button face, other 30.
    if (nPosition == CKLVCommandBar::barFloating) {
        FillFrame(pDC, rc, 61, -1);
        CRect rcInner = rc;
        rcInner.DeflateRect(1, 1);
        FillFrame(pDC, rcInner, 61, bPopup ? 41 : IsFlatToolBar(pBar) ? COLOR_BTNFACE : 30);
        const COLORREF clr = GetThemeColor(61);
        // Sets one pixel two pixels in from each corner. With GetClientRect's exclusive right and
        // bottom, rc.right - 3 mirrors x = 2.
        for (const CPoint pt : {CPoint(2, 2), CPoint(rc.right - 3, 2), CPoint(2, rc.bottom - 3),
                                CPoint(rc.right - 3, rc.bottom - 3)})
            pDC->SetPixel(pt, clr);
    } else if (nPosition == CKLVCommandBar::barPopup) {
        // Popup-position bars are framed 43 and filled 41. Any non-empty gap toward the parent
        // control is then filled with 30 and no frame.
        FillFrame(pDC, rc, 43, 41);
        const CRect rcGap = KLVTheme::ParentControlGap(pBar);
        if (!rcGap.IsRectEmpty()) FillFrame(pDC, rcGap, -1, 30);
    } else if (IsFlatToolBar(pBar)) {
        FillFrame(pDC, rc, -1, COLOR_BTNFACE);
    } else {
        // Docked non-flat bars are framed in button face and filled 30. The four pixels one in
        // from the corners are reset to button face.
        FillFrame(pDC, rc, COLOR_BTNFACE, 30);
        const COLORREF clr = GetThemeColor(COLOR_BTNFACE);
        for (const CPoint pt : {CPoint(1, 1), CPoint(rc.right - 2, 1), CPoint(1, rc.bottom - 2),
                                CPoint(rc.right - 2, rc.bottom - 2)})
            pDC->SetPixel(pt, clr);
    }
}

// Dialog bars are handed to DrawDialogBarGripper. The client rectangle is read only when the bar
// has a window.
CSize CKLVPaintManagerTheme1::DrawCommandBarCaption(CDC* pDC, CKLVCommandBarFace* pBarFace, BOOL bDraw) {
    CKLVCommandBar* pBar = KLVTheme::BarOf(pBarFace);
    if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
    const int nPosition = pBar->GetPosition();
    const BOOL bPopup = pBar->GetType() == CKLVCommandBar::barTypePopup;
    CRect rc;
    if (pBar->GetSafeHwnd()) pBar->GetClientRect(&rc);
    const CRect rcBorders = GetCommandBarBorders(pBar);
    // Fills the popup gutter from nTop down to the bottom border, one pixel left of the left
    // border. This happens only on the drawing pass and only for popup-type bars.
    auto fillGutter = [&](int nTop) {
        if (bDraw && bPopup)
            FillPopupGutter(pDC, rcBorders.left - 1, nTop, GetPopupBarGripperWidth(pBar),
                            rc.Height() - nTop - rcBorders.bottom, FALSE);
    };
    if (nPosition == CKLVCommandBar::barPopup) fillGutter(rcBorders.top);
    if (nPosition == CKLVCommandBar::barFloating) {
        // Floating bars use the base caption. The gutter then starts below the caption's height,
        // and only when the gripper is visible.
        const CSize sz = CKLVPaintManager::DrawCommandBarCaption(pDC, pBar, bDraw);
        if (pBar->IsGripperVisible()) fillGutter(rcBorders.top + sz.cy);
        return sz;
    }
    const COLORREF clr = GetThemeColor(38);
    // Vertical docking: a row of 3-pixel dashes every 2 px across the width, reserving 8 px of
    // height.
    if (IsVerticalDockPosition(nPosition)) {
        if (bDraw)
            for (int x = 5; x < rc.Width() - 5; x += 2) VerticalLine(pDC, x, 3, 6, clr);
        return CSize(0, 8);
    }
    // Top or bottom docking: a column of 3-pixel dashes every 2 px down the height, reserving 6 px
    // of width. Other positions reserve nothing.
    if (nPosition == CKLVCommandBar::barTop || nPosition == CKLVCommandBar::barBottom) {
        if (bDraw)
            for (int y = 5; y < rc.Height() - 5; y += 2) HorizontalLine(pDC, 3, y, 6, clr);
        return CSize(6, 0);
    }
    return CSize(0, 0);
}

CSize CKLVPaintManagerTheme1::DrawDialogBarGripper(CDC* pDC, CKLVCommandBarFace*, BOOL bDraw) {
    // Height is at least 22, or text height plus 4. Example: h = 22 draws dashes at y = 6, 8, ...
    // 18, seven in all.
    const int h = std::max(22, m_nTextHeight + 4);
    if (bDraw)
        for (int y = 6; y < h - 2; y += 2) HorizontalLine(pDC, 3, y, 6, GetThemeColor(38));
    return CSize(6, h);
}

CSize CKLVPaintManagerTheme1::DrawSeparator(CDC* pDC, CKLVCommandBarFace* pBar, CKLVControlFace* pControlFace,
                                            BOOL bDraw) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    const BOOL bPopup = pBar && pBar->GetType() == CKLVCommandBar::barTypePopup;
    // Measuring, or drawing with no control, returns the reserved size: 3x3 on popup-type bars,
    // 6x6 elsewhere. Drawing returns zero.
    if (!bDraw || !pControl) return bPopup ? CSize(3, 3) : CSize(6, 6);
    const CRect rc = pControl->GetRect(), rcRow = pControl->GetRowRect();
    const BOOL bWrap = pControl->GetWrap();
    const COLORREF clr = GetThemeColor(39);
    if (bPopup) {
        if (bWrap)
            VerticalLine(pDC, rc.left - 2, rcRow.top - 1, rcRow.bottom + 1, clr);
        else
            HorizontalLine(pDC, GetPopupBarGripperWidth(pBar) + m_nPopupBarTextMargin + rc.left - 1, rc.top - 2,
                           rc.right + 1, clr);
    } else if (IsVerticalDockPosition(pBar->GetPosition())) {
        if (bWrap)
            VerticalLine(pDC, rcRow.right + 2, rcRow.top + 4, rcRow.bottom, clr);
        else
            HorizontalLine(pDC, rcRow.left, rc.top - 4, rcRow.right, clr);
    } else {
        if (bWrap)
            HorizontalLine(pDC, rcRow.left, rcRow.top - 4, rcRow.right, clr);
        else
            VerticalLine(pDC, rc.left - 4, rcRow.top, rcRow.bottom, clr);
    }
    return CSize(0, 0);
}

void CKLVPaintManagerTheme1::AdjustExcludeRect(CRect& rc, CKLVControlFace* pControlFace, BOOL bVertical) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    CKLVCommandBar* pBar = pControl->GetParent();
    // Controls on popup bars are widened by one pixel on each side. Combo boxes keep the rectangle
    // unchanged.
    if (KLVTheme::IsOnPopupBar(pControl)) {
        rc.InflateRect(1, 0);
        return;
    }
    if (pControl->GetType() == CKLVControl::typeComboBox) return;
    const BOOL bLargePopup = pBar && (pBar->m_dwStyle & CKLVCommandBar::flagLargeButtons) &&
                             pBar->GetPosition() == CKLVCommandBar::barPopup;
    // Large-button popup-position bars and horizontal layouts lose a pixel top and bottom.
    // Vertical layouts lose one left and right.
    if (bLargePopup || !bVertical)
        rc.DeflateRect(0, 1);
    else
        rc.DeflateRect(1, 0);
}

void CKLVPaintManagerTheme1::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL) {
    // A flat single-colour frame. The gripper-pane flag is ignored.
    Draw3dRect(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
}

CSize CKLVPaintManagerTheme1::DrawPopupTearOffStrip(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) {
    // The strip is always 9 px tall, in the measuring pass and after drawing.
    if (!bDraw) return CSize(0, 9);
    // The strip is placed at (1,1) and takes only its width and height from rc.
    CRect rcStrip(1, 1, rc.right + 1, rc.Height() + 1);
    FillFrame(pDC, rcStrip, -1, 41);
    rcStrip.DeflateRect(1, 1);
    // Half-length of the dashes. Example: width 100 gives 16, so the dashes run 32 px. Width 30
    // gives 5. Width 20 or less gives no dashes.
    const int nHalf = std::min(16, rc.Width() / 2 - 10);
    const int c = rcStrip.CenterPoint().x;
    if (bSelected)
        FillFrame(pDC, rcStrip, 32, 31);
    else
        FillFrame(pDC, rcStrip, -1, 30);
    if (nHalf > 0) {
        const COLORREF clr = GetThemeColor(bSelected ? 45 : 38);
        // Selected strips get lines at y 4 and 6 in colour 45. Others get lines at y 3, 5 and 7 in
        // colour 38.
        for (int y = bSelected ? 4 : 3; y <= (bSelected ? 6 : 7); y += 2) HorizontalLine(pDC, c - nHalf, y, c + nHalf, clr);
    }
    return CSize(0, 9);
}

void CKLVPaintManagerTheme1::DrawImage(CDC* pDC, CPoint pt, CSize sz, CKLVImageManagerIcon* pImage, BOOL bSelected,
                                       BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL) {
    KLVThemeImageLook look;
    // The disabled tint is passed only when its start colour has been set. Otherwise the default
    // look is used. The last flag is ignored.
    if (!m_grcDisabledIcon.m_clrFrom.IsUnset()) look.pDisabledTint = &m_grcDisabledIcon;
    KLVDrawThemeImage(*this, pDC, pt, sz, pImage, {bSelected, bPressed, bEnabled, bChecked, bPopuped}, look);
}

// Draws three polylines stacked one pixel apart, forming a thick check. Each has a short stroke
// down to the right, then a long stroke up to the right.
void CKLVPaintManagerTheme1::DrawCheckStrokes(CDC* pDC, CRect rc, COLORREF clr) {
    CKLVPenDC pen(pDC->GetSafeHdc(), clr);
    const BOOL bRTL = CKLVDrawHelpers::IsContextRTL(pDC);
    const int cx = rc.CenterPoint().x, y0 = rc.CenterPoint().y + 1;
    for (int y = y0; y < y0 + 3; ++y) {
        const POINT pts[3] = {{cx - 3, y - 2}, {cx - 1, y}, {cx + 4, y - 5}};
        POINT drawn[3];
        // Right-to-left contexts mirror x around cx. Example: cx 10 turns x 7, 9, 14 into 13, 11,
        // 6.
        for (int i = 0; i < 3; ++i) drawn[i] = bRTL ? POINT{2 * cx - pts[i].x, pts[i].y} : pts[i];
        pDC->Polyline(drawn, 3);
    }
}

// The mark is always 13x13. The default is frame 52 with a window fill. Disabled uses frame 35,
// with fill 51 for radios and none for boxes. Hot or pressed uses frame 32, filled 33 only when
// both.
CSize CKLVPaintManagerTheme1::DrawFlatMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                           int nChecked, BOOL bEnabled, BOOL bRadio) {
    if (!bDraw) return CSize(13, 13);
    int nFrame = 52, nFill = COLOR_WINDOW;
    if (!bEnabled)
        nFrame = 35, nFill = bRadio ? 51 : -1;
    else if (bSelected || bPressed)
        nFrame = 32, nFill = bSelected && bPressed ? 33 : 31;
    // The glyph uses colour 35 for nChecked 2 or when disabled. Otherwise it uses button text.
    const COLORREF clrGlyph = GetThemeColor(nChecked == 2 || !bEnabled ? 35 : COLOR_BTNTEXT);
    if (bRadio) {
        DrawAntialiasedCircle(pDC, rc.left, rc.top, rc.left + 13, rc.top + 13, GetThemeColor(nFrame),
                              GetThemeColor(nFill));
        // The radio dot is a 5 px circle, 4 px in from the 13 px circle's corner.
        if (nChecked) DrawAntialiasedCircle(pDC, rc.left + 4, rc.top + 4, rc.left + 9, rc.top + 9, clrGlyph, clrGlyph);
    } else {
        FillFrame(pDC, rc, nFrame, nFill);
        if (nChecked) DrawCheckStrokes(pDC, rc, clrGlyph);
    }
    return CSize(13, 13);
}

CSize CKLVPaintManagerTheme1::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                               int nChecked, BOOL bEnabled) {
    // The visual-style mark is used only when the flag is set and the button theme handle is open.
    // Otherwise the flat mark is drawn.
    if (m_bUseButtonVisualStyle && m_themeButton.GetThemeHandle())
        return CKLVPaintManager::DrawCheckBoxMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);
    return DrawFlatMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled, FALSE);
}

CSize CKLVPaintManagerTheme1::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                                  int nChecked, BOOL bEnabled) {
    if (m_bUseButtonVisualStyle && m_themeButton.GetThemeHandle())
        return CKLVPaintManager::DrawRadioButtonMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);
    return DrawFlatMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled, TRUE);
}

void CKLVPaintManagerTheme1::FillPopupGutter(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) {
    // Gutter fill with no frame: 42 when expanded, 30 otherwise.
    FillFrame(pDC, CRect(x, y, x + cx, y + cy), -1, bExpanded ? 42 : 30);
}

void CKLVPaintManagerTheme1::FillLabelBack(CDC* pDC, CRect rc) {
    // Label background: fill 56, no frame.
    FillFrame(pDC, rc, -1, 56);
}
