// SPDX-License-Identifier: Apache-2.0
// Theme 0's popup items (icon cells drawn like tool-bar buttons, the selection highlight, the
// submenu arrow and split divider), edit and combo boxes, spin buttons and list-box items.
#include "toolkit/themes/PaintManagerTheme0.h"

#include "toolkit/themes/ThemeControlState.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/ImageManagerIcon.h"

#include <algorithm>

using KLVTheme::EnabledOf;

namespace {

// Width in pixels of a split popup item's drop-down part, measured from the item's right edge. The
// divider line and the open frame are both placed here. DrawControlPopupParent ends the highlight
// at rc.right - 20 with a literal, so the two values must stay equal.
const int kPopupSplit = 20;

}  // namespace

// Paints the check cell and the icon cell as tool-bar style rectangles and returns the x where the
// selection highlight may start. Example with rc.left 0 and nCell 20, checked, with an icon, two
// columns: check 0..20 gives x 21, icon 21..41 gives x 42. With one column both cells are 0..20,
// so x is 21. With neither cell drawn, rc.left is returned.
int CKLVPaintManagerTheme0::DrawPopupCells(CDC* pDC, CKLVControl* pControl, int nCell, BOOL bTwoColumns,
                                           BOOL bIconDrawn) {
    const CRect rc = pControl->GetRect();
    const int nSelected = pControl->GetSelected(), nEnabled = EnabledOf(pControl), nChecked = pControl->GetChecked();
    int x = rc.left;
    if (nChecked) {
        const CRect rcCheck(rc.left, rc.top, rc.left + nCell, rc.bottom);
        DrawRectangle(pDC, rcCheck, nSelected, FALSE, nEnabled, nChecked, FALSE, CKLVCommandBar::barTypeNormal,
                      CKLVCommandBar::barPopup);
        // The extra pixel leaves a one-pixel gap between the cell and the highlight that follows.
        x = rcCheck.right + 1;
    }
    if (bIconDrawn) {
        // In two columns the icon moves to the second cell, one pixel past the check cell. With
        // one column it shares the first cell with the check.
        const int nLeft = bTwoColumns ? rc.left + nCell + 1 : rc.left;
        const CRect rcIcon(nLeft, rc.top, nLeft + nCell, rc.bottom);
        // In two columns the icon cell gets 0 for checked, so only the check cell shows the
        // checked look. With one column the icon cell itself carries it.
        DrawRectangle(pDC, rcIcon, nSelected, FALSE, nEnabled, bTwoColumns ? 0 : nChecked, FALSE,
                      CKLVCommandBar::barTypeNormal, CKLVCommandBar::barPopup);
        // Keeps x to the right of whichever cell ends further right.
        x = std::max<int>(x, rcIcon.right + 1);
    }
    return x;
}

// Draws the right-pointing submenu triangle, vertically centred with its tip 8 px from the right
// edge, for every popup type. For split popups it then adds the divider, or a frame when the
// submenu is open. Non-popup types return without drawing.
void CKLVPaintManagerTheme0::DrawPopupArrowAndSplit(CDC* pDC, CKLVControl* pControl, COLORREF clrText) {
    const CRect rc = pControl->GetRect();
    const int nType = pControl->GetType();
    if (!KLVTheme::IsPopupType(nType)) return;
    const BOOL bEnabled = EnabledOf(pControl) != 0, bSelected = pControl->GetSelected() != 0;
    // The drop-down part counts as open only while the submenu is shown and the item is selected.
    const BOOL bOpenSplit = nType == CKLVControl::typeSplitButtonPopup && pControl->GetPopuped() && bSelected;
    const int c = (rc.top + rc.bottom) / 2;
    // An open split draws the arrow in m_nPopupTextColor instead of the caller's text colour.
    DrawTriangle(pDC, CPoint(rc.right - 11, c - 3), CPoint(rc.right - 8, c), CPoint(rc.right - 11, c + 3),
                 bOpenSplit ? GetThemeColor(m_nPopupTextColor) : clrText);
    if (nType != CKLVControl::typeSplitButtonPopup) return;
    // An open, enabled split frames the whole drop-down part instead of drawing a divider. It
    // returns so the line below is not drawn over the frame.
    if (bOpenSplit && bEnabled) {
        Draw3dRect(pDC, CRect(rc.right - kPopupSplit, rc.top, rc.right, rc.bottom), COLOR_BTNSHADOW,
                   COLOR_BTNHIGHLIGHT);
        return;
    }
    // A disabled item uses the text colour, a selected one the button shadow, and any other the
    // popup text colour. The line is inset one pixel at top and bottom.
    const COLORREF clr = !bEnabled ? clrText : GetThemeColor(bSelected ? COLOR_BTNSHADOW : m_nPopupTextColor);
    VerticalLine(pDC, rc.right - kPopupSplit, rc.top + 1, rc.bottom - 1, clr);
}

// The measuring pass (bDraw FALSE) paints nothing and returns only the text size. The drawing pass
// paints in this order: hidden-command background, highlight or cells, icon, check glyph, then
// arrow and divider. The text comes last so it lies over all of them, and its size is the result.
CSize CKLVPaintManagerTheme0::DrawControlPopupParent(CDC* pDC, CKLVControlFace* pControlFace, BOOL bDraw) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    if (!bDraw) return DrawPopupItemText(pDC, pControl, FALSE);
    CKLVCommandBar* pBar = pControl->GetParent();
    const CRect rc = pControl->GetRect();
    const int nType = pControl->GetType();
    // styleCaption suppresses the icon, so no image is fetched for it.
    const BOOL bShowIcon = pControl->GetStyle() != CKLVControl::styleCaption;
    const int nSelected = pControl->GetSelected(), nEnabled = EnabledOf(pControl), nChecked = pControl->GetChecked();
    const BOOL bTwoColumns = pBar && pBar->IsDoubleGripper();
    const CSize szIcon = GetControlIconSize(pControl);
    // Cell width is the icon width plus 4 or the text height, whichever is larger. Example: a 16
    // px icon and 15 px text give w = 20.
    const int w = std::max<int>(szIcon.cx + 4, m_nTextHeight);
    // A 20x20 box centred in the first cell, used for the check or radio glyph. Example: rc.left
    // 0, w 20 and a 22 px row from top 0 give the box (0,1)-(20,21).
    const CRect rcFrame(CPoint(rc.left + w / 2 - 10, rc.top + rc.Height() / 2 - 10), CSize(20, 20));

    // Hidden commands get a COLOR_3DLIGHT fill with no frame. It is painted first so the highlight
    // covers it when selected.
    if (pControl->m_bHiddenCommand) Rectangle(pDC, rc, -1, COLOR_3DLIGHT);
    const COLORREF clrText = GetControlTextColor(pControl);

    CKLVImageManagerIcon* pImage = bShowIcon && KLVTheme::HasIcon(pControl) ? pControl->GetImage(szIcon.cx) : nullptr;
    const BOOL bOpenSplit = nType == CKLVControl::typeSplitButtonPopup && pControl->GetPopuped() && nSelected;
    // While a split's submenu is open, the highlight stops 20 px short so the drop-down part keeps
    // the frame drawn by DrawPopupArrowAndSplit.
    const int nHighlightRight = bOpenSplit && nEnabled ? rc.right - 20 : rc.right;
    // Full-row mode highlights from rc.left and draws no separate cells. Otherwise the cells are
    // drawn and the highlight starts at the x they return.
    if (m_bFullRowHighlight) {
        if (nSelected)
            DrawRectangle(pDC, CRect(rc.left, rc.top, nHighlightRight, rc.bottom), nSelected, FALSE, nEnabled, FALSE,
                          FALSE, CKLVCommandBar::barTypePopup, CKLVCommandBar::barPopup);
    } else {
        const int x = DrawPopupCells(pDC, pControl, w, bTwoColumns, pImage != nullptr);
        if (nSelected)
            DrawRectangle(pDC, CRect(x, rc.top, nHighlightRight, rc.bottom), nSelected, FALSE, nEnabled, FALSE, FALSE,
                          CKLVCommandBar::barTypePopup, CKLVCommandBar::barPopup);
    }
    if (pImage) {
        const int nCellLeft = bTwoColumns ? rc.left + w + 1 : rc.left;
        // Keeps the image's aspect ratio at the cell's icon width. Example: a 32x24 image drawn 16
        // wide gives cy = 12. A zero image width falls back to szIcon.cy so nothing is divided by
        // zero.
        const int cy = pImage->GetWidth() > 0 ? pImage->GetHeight() * szIcon.cx / pImage->GetWidth() : szIcon.cy;
        const CPoint pt(nCellLeft + w / 2 - szIcon.cx / 2, rc.top + rc.Height() / 2 - cy / 2);
        DrawImage(pDC, pt, CSize(szIcon.cx, cy), pImage, nSelected, FALSE, nEnabled, nChecked, FALSE, FALSE);
    }
    // The glyph shows the checked state when there is no icon to carry it. In two columns it also
    // appears, since the check has its own cell. With one column and an icon, the checked icon
    // cell alone shows it.
    if (nChecked && (!pImage || bTwoColumns)) {
        // Full-row mode uses the control's text colour. Otherwise it uses the popup text colour,
        // or gray text when disabled.
        const COLORREF clr = m_bFullRowHighlight ? clrText : GetThemeColor(nEnabled ? m_nPopupTextColor : COLOR_GRAYTEXT);
        if (nType == CKLVControl::typeRadioButton)
            DrawRadioDot(pDC, rcFrame, clr);
        else
            DrawCheckMark(pDC, rcFrame, clr);
    }
    DrawPopupArrowAndSplit(pDC, pControl, clrText);
    return DrawPopupItemText(pDC, pControl, TRUE);
}

// Paints the box to the right of the label. Enabled boxes get a window-coloured fill and frame.
// Disabled boxes keep the existing background and get only the edit frame. The box rectangle is
// returned so callers can place field text and buttons in it.
CRect CKLVPaintManagerTheme0::DrawBox(CDC* pDC, CKLVControl* pControl) {
    CRect rcBox = pControl->GetRect();
    rcBox.left += pControl->m_nLabelWidth;
    const int nEnabled = pControl->GetEnabled();
    if (nEnabled) Rectangle(pDC, rcBox, COLOR_WINDOW, COLOR_WINDOW);
    DrawEditFrame(pDC, rcBox, nEnabled, pControl->GetSelected());
    return rcBox;
}

CSize CKLVPaintManagerTheme0::DrawControlEdit(CDC* pDC, CKLVControlFace* pControlFace, BOOL bDraw) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    // The base method runs in both passes. Only its measured size is returned. After drawing, the
    // result is zero.
    const CSize sz = CKLVPaintManager::DrawControlEdit(pDC, pControl, bDraw);
    if (!bDraw) return sz;
    DrawBox(pDC, pControl);
    DrawSpinButtons(pDC, pControl);
    return CSize(0, 0);
}

CSize CKLVPaintManagerTheme0::DrawControlComboBox(CDC* pDC, CKLVControlFace* pControlFace, BOOL bDraw) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    const CSize sz = CKLVPaintManager::DrawControlComboBox(pDC, pControl, bDraw);
    if (!bDraw) return sz;
    const CRect rcBox = DrawBox(pDC, pControl);
    {
        CKLVFontDC font(pDC, &m_fontRegular);
        KLVTheme::DrawComboFieldText(pDC, pControl, rcBox);
    }
    // The button takes m_nThumbWidth pixels at the box's right edge.
    const CRect rcButton(rcBox.right - pControl->m_nThumbWidth, rcBox.top, rcBox.right, rcBox.bottom);
    DrawComboButton(pDC, rcButton, pControl->GetEnabled(), pControl->GetSelected(), pControl->GetPopuped());
    return CSize(0, 0);
}

// A disabled box is inset one pixel and gets a flat frame: button shadow when nSelected is 2 or 3,
// highlight otherwise. An enabled box gets a sunken outer edge only when selected, and always a
// button-face ring one pixel inside.
void CKLVPaintManagerTheme0::DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, int nSelected) {
    if (!bEnabled) {
        rc.DeflateRect(1, 1);
        Draw3dRect(pDC, rc, nSelected == 2 || nSelected == 3 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT,
                   nSelected == 2 || nSelected == 3 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
        return;
    }
    if (nSelected) Sunken(pDC, rc);
    rc.DeflateRect(1, 1);
    Draw3dRect(pDC, rc, COLOR_BTNFACE, COLOR_BTNFACE);
}

void CKLVPaintManagerTheme0::DrawComboButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped) {
    // Insets the button 1 px on the left and 2 px on the other sides within the given rectangle.
    rc = CRect(rc.left + 1, rc.top + 2, rc.right - 2, rc.bottom - 2);
    CRect rcArrow = rc;
    if (bEnabled) {
        Rectangle(pDC, rc, -1, COLOR_BTNFACE);
        // When dropped or hot, a button-face line just left of the button separates it from the
        // field.
        if (bDropped || bSelected) VerticalLine(pDC, rc.left - 1, rc.top, rc.bottom, GetThemeColor(COLOR_BTNFACE));
        if (bDropped) {
            Sunken(pDC, rc);
            // While dropped, the arrow shifts one pixel right and down to look pushed.
            rcArrow.OffsetRect(1, 1);
        } else if (bSelected) {
            Raised(pDC, rc);
        } else {
            Draw3dRect(pDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
        }
    }
    // The arrow is drawn in every state, even disabled, always in button text colour.
    DrawComboExpandMark(pDC, rcArrow, GetThemeColor(COLOR_BTNTEXT));
}

// An empty spin rectangle means there are no spin buttons, so nothing is drawn.
void CKLVPaintManagerTheme0::DrawSpinButtons(CDC* pDC, CKLVControl* pControl) {
    const CRect rc = KLVTheme::SpinRectOf(pControl);
    if (rc.IsRectEmpty()) return;
    const int nEnabled = pControl->GetEnabled(), nPressed = pControl->GetPressed();
    const int yMid = rc.top + rc.Height() / 2;
    // Splits the spin area at yMid. Example: top 2 and bottom 20 give halves 2..11 and 11..20.
    const CRect rcUp(rc.left, rc.top, rc.right, yMid), rcDown(rc.left, yMid, rc.right, rc.bottom);
    if (nEnabled && pControl->GetSelected()) {
        Rectangle(pDC, rc, -1, COLOR_BTNFACE);
        // nPressed 3 swaps the upper half's edge colours and 4 swaps the lower half's, giving that
        // half a pushed look.
        Draw3dRect(pDC, rcUp, nPressed == 3 ? COLOR_BTNSHADOW : COLOR_WINDOW, nPressed == 3 ? COLOR_WINDOW : COLOR_BTNSHADOW);
        Draw3dRect(pDC, rcDown, nPressed == 4 ? COLOR_BTNSHADOW : COLOR_WINDOW,
                   nPressed == 4 ? COLOR_WINDOW : COLOR_BTNSHADOW);
    } else if (nEnabled) {
        // Enabled but not selected: a window-framed, button-face inner rectangle inset one pixel.
        CRect rcInner = rc;
        rcInner.DeflateRect(1, 1);
        Rectangle(pDC, rcInner, COLOR_WINDOW, COLOR_BTNFACE);
    }
    KLVTheme::DrawSpinArrows(pDC, rcUp, rcDown, GetThemeColor(nEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

// Height is the icon height plus 6 or the text height, whichever is larger. Example: a 16 px icon
// and 15 px text give 22. A null pDC is a measuring call and returns that size before painting.
CSize CKLVPaintManagerTheme0::DrawListBoxControl(CDC* pDC, CKLVControlFace* pControl, CRect rc, BOOL bSelected,
                                                 BOOL, CKLVControlFace*) {
    const CSize szIcon = GetAutoIconSize(FALSE);
    const CSize sz(rc.Width(), std::max<int>(szIcon.cy + 6, m_nTextHeight));
    if (!pDC) return sz;
    Rectangle(pDC, rc, -1, COLOR_BTNFACE);
    if (bSelected) Rectangle(pDC, rc, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
    const COLORREF clrText = GetThemeColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    // The icon cell is only left empty here. Text starts 8 px past it.
    const int nCell = std::max<int>(szIcon.cx + 4, m_nTextHeight + 4);
    CKLVFontDC font(pDC, &m_fontRegular, clrText);
    pDC->SetBkMode(TRANSPARENT);
    CRect rcText(rc.left + nCell + 8, rc.top, rc.right, rc.bottom);
    pDC->DrawText(pControl->GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    const int c = rc.CenterPoint().y;
    const int nType = pControl->GetType();
    if (KLVTheme::IsPopupType(nType))
        DrawTriangle(pDC, CPoint(rc.right - 11, c - 4), CPoint(rc.right - 7, c), CPoint(rc.right - 11, c + 4), clrText);
    if (nType == CKLVControl::typeEdit || nType == CKLVControl::typeComboBox) {
        // Edit and combo items show a preview box in the right half of the row, inset 2 px.
        const CRect rcBox(rc.right - rc.Width() / 2, rc.top + 2, rc.right - 2, rc.bottom - 2);
        Rectangle(pDC, rcBox, bSelected ? COLOR_HIGHLIGHT : COLOR_BTNFACE, COLOR_WINDOW);
        if (nType == CKLVControl::typeComboBox) {
            // The combo button is a square whose side equals the box height.
            const CRect rcButton(rcBox.right - rcBox.Height(), rcBox.top, rcBox.right, rcBox.bottom);
            // Only an unselected item gets the highlight-framed button. A selected one keeps the
            // box's fill.
            if (!bSelected) Rectangle(pDC, rcButton, COLOR_HIGHLIGHT, COLOR_BTNFACE);
            DrawComboExpandMark(pDC, rcButton, GetThemeColor(COLOR_BTNTEXT));
        }
    }
    return sz;
}
