// SPDX-License-Identifier: Apache-2.0
// Theme 1's popup items (gutter, check frame, icon, glyphs, submenu arrow and split divider),
// split buttons, edit and combo boxes with their buttons, and list-box items.
#include "toolkit/themes/PaintManagerTheme1.h"

#include "toolkit/themes/ThemeControlState.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/ImageManagerIcon.h"

#include <algorithm>

using KLVTheme::BarPositionOf;
using KLVTheme::BarTypeOf;
using KLVTheme::EnabledOf;

namespace {

// nSelected values 2 and 3 frame disabled boxes in 32 instead of 40.
BOOL IsKeyboardSelected(int nSelected) { return nSelected == 2 || nSelected == 3; }

}  // namespace

// The state is taken from the control face, drawn as a normal-type bar at the control's bar
// position.
void CKLVPaintManagerTheme1::DrawSplitButtonFrame(CDC* pDC, CKLVControlFace* pControl, CRect rc) {
    const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed();
    const int nEnabled = pControl->GetEnabled(), nChecked = pControl->GetChecked();
    const BOOL bPopuped = pControl->GetPopuped();
    const int nPosition = BarPositionOf(pControl);
    const int nBarType = CKLVCommandBar::barTypeNormal;
    // The drop-down part gets its own hot look only when the item is enabled, selected or pressed,
    // and its menu is not open.
    const BOOL bActive = (nSelected || nPressed) && !bPopuped && nEnabled;
    if (pControl->GetStyle() != CKLVControl::styleCaptionBelow) {
        const int w = m_nSplitButtonDropDownWidth;
        CRect rcButton = rc;
        // While popuped, one rectangle covers the whole button. Otherwise the main part stops at
        // the drop-down width.
        if (!bPopuped) rcButton.right -= w;
        DrawRectangle(pDC, rcButton, nSelected, nPressed, nEnabled, nChecked, bPopuped, nBarType, nPosition);
        // The active drop-down part starts one pixel left of the boundary so it shares a border
        // with the main part.
        if (bActive)
            DrawRectangle(pDC, CRect(rc.right - w - 1, rc.top, rc.right, rc.bottom), TRUE, FALSE, nEnabled, FALSE, FALSE,
                          nBarType, nPosition);
        DrawExpandArrow(pDC, pControl, CPoint(rc.right - 7, rc.CenterPoint().y), nSelected, bPopuped,
                        nEnabled == 3 ? 0 : nEnabled, FALSE);
        return;
    }
    const int w = GetSplitDropDownWidth();
    const BOOL bVertical = IsVerticalDockPosition(nPosition);
    CRect rcButton = rc;
    // Caption-below layout: the drop-down strip is the left w pixels when docked vertically, or
    // the bottom w pixels otherwise.
    if (bVertical)
        rcButton.left += w;
    else
        rcButton.bottom -= w;
    const BOOL bBoth = nSelected && nPressed && !bPopuped && nEnabled;
    // When selected and pressed together, the whole button is drawn unpressed. The pressed look is
    // then redrawn on the main part only.
    DrawRectangle(pDC, rc, nSelected, bBoth ? 0 : nPressed, nEnabled, nChecked, bPopuped, nBarType, nPosition);
    // The dividing line in colour 32 appears only in the active state.
    if (bActive) {
        if (bVertical)
            VerticalLine(pDC, rc.left + w, rc.top, rc.bottom, GetThemeColor(32));
        else
            HorizontalLine(pDC, rc.left, rc.bottom - w - 1, rc.right, GetThemeColor(32));
    }
    if (bBoth) DrawRectangle(pDC, rcButton, nSelected, nPressed, nEnabled, nChecked, FALSE, nBarType, nPosition);
}

// The cell shifts right by half the text margin when the bar's gripper is hidden.
void CKLVPaintManagerTheme1::DrawPopupIconCell(CDC* pDC, CKLVControl* pControl, int nCell, BOOL bTwoColumns) {
    CKLVCommandBar* pBar = pControl->GetParent();
    const CRect rc = pControl->GetRect();
    const int nSelected = pControl->GetSelected(), nEnabled = EnabledOf(pControl), nChecked = pControl->GetChecked();
    const CSize szIcon = GetControlIconSize(pControl);
    CRect rcCell(rc.left, rc.top, rc.left + nCell, rc.bottom);
    if (pBar && !pBar->IsGripperVisible()) rcCell.OffsetRect(m_nPopupBarTextMargin / 2, 0);
    const CPoint c = rcCell.CenterPoint();
    // The check square is the icon size plus 4, centred in the first cell. Example: a 16x16 icon
    // gives a 20x20 square. It is computed before the two-column offset, so it stays in the first
    // cell while the icon moves to the second.
    const CRect rcCheck(c.x - (szIcon.cx + 4) / 2, c.y - (szIcon.cy + 4) / 2, c.x - (szIcon.cx + 4) / 2 + szIcon.cx + 4,
                        c.y - (szIcon.cy + 4) / 2 + szIcon.cy + 4);
    if (bTwoColumns) rcCell.OffsetRect(nCell, 0);
    if (nChecked)
        DrawRectangle(pDC, rcCheck, nSelected, FALSE, nEnabled, nChecked, FALSE, CKLVCommandBar::barTypePopup,
                      CKLVCommandBar::barPopup);
    const BOOL bShowIcon = pControl->GetStyle() != CKLVControl::styleCaption;
    CKLVImageManagerIcon* pImage = bShowIcon && KLVTheme::HasIcon(pControl) ? pControl->GetImage(szIcon.cx) : nullptr;
    if (pImage) {
        // Keeps the image's aspect ratio at the icon width. A zero image width falls back to
        // szIcon.cy.
        const int cy = pImage->GetWidth() > 0 ? pImage->GetHeight() * szIcon.cx / pImage->GetWidth() : szIcon.cy;
        const CPoint pt(rcCell.CenterPoint().x - szIcon.cx / 2, rcCell.CenterPoint().y - cy / 2);
        DrawImage(pDC, pt, CSize(szIcon.cx, cy), pImage, nSelected, FALSE, nEnabled, nChecked, FALSE, FALSE);
    }
    // The glyph appears only when there is no icon, or in two columns. Disabled items use colour
    // 40.
    if (nChecked && (!pImage || bTwoColumns)) {
        const COLORREF clr = nEnabled ? GetControlTextColor(pControl) : GetThemeColor(40);
        if (pControl->GetType() == CKLVControl::typeRadioButton)
            DrawRadioDot(pDC, rcCheck, clr);
        else
            DrawCheckMark(pDC, rcCheck, clr);
    }
}

// The measuring pass returns the text size only. Drawing ends with the text, and its size is the
// result.
CSize CKLVPaintManagerTheme1::DrawControlPopupParent(CDC* pDC, CKLVControlFace* pControlFace, BOOL bDraw) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    if (!bDraw) return DrawPopupItemText(pDC, pControl, FALSE);
    CKLVCommandBar* pBar = pControl->GetParent();
    const CRect rc = pControl->GetRect();
    const int nType = pControl->GetType();
    const BOOL bTwoColumns = pBar && pBar->IsDoubleGripper();
    const CSize szIcon = GetControlIconSize(pControl);
    // Each gutter cell is the icon width plus 4 or the text height plus 4, whichever is larger.
    // Two columns double the gutter. Labels have no gutter unless m_bLabelIconColumn is set.
    const int g = std::max<int>(szIcon.cx + 4, m_nTextHeight + 4);
    int nGutter = bTwoColumns ? 2 * g : g;
    if (nType == CKLVControl::typeLabel && !m_bLabelIconColumn) nGutter = 0;

    // Hidden commands get the expanded gutter fill, only when the item starts inside the gutter.
    // The fill starts one pixel left and is one pixel wider.
    if (pControl->m_bHiddenCommand && rc.left < nGutter)
        FillPopupGutter(pDC, rc.left - 1, rc.top, nGutter + 1, rc.Height(), TRUE);
    if (nType == CKLVControl::typeLabel) {
        if (pBar && !pBar->IsGripperVisible()) nGutter = 0;
        // The label fill starts at rc.left when the item already lies past the gutter. Otherwise
        // it starts just after the gutter. Example: rc.left 0 and gutter 24 give a fill from 25. A
        // hidden gripper drops the gutter offset.
        FillLabelBack(pDC, CRect(rc.left > nGutter ? rc.left : rc.left + nGutter + 1, rc.top, rc.right, rc.bottom));
    } else {
        // Other items get the popup state rectangle. The pressed state is not used.
        DrawRectangle(pDC, rc, pControl->GetSelected(), FALSE, EnabledOf(pControl), FALSE, FALSE,
                      CKLVCommandBar::barTypePopup, CKLVCommandBar::barPopup);
    }
    DrawPopupIconCell(pDC, pControl, g, bTwoColumns);
    // Text colour and transparent background are set here for DrawPopupItemText.
    pDC->SetTextColor(GetControlTextColor(pControl));
    pDC->SetBkMode(TRANSPARENT);
    if (KLVTheme::IsPopupType(nType)) {
        // The divider comes before the arrow, so an open split's filled frame does not cover the
        // arrow.
        if (nType == CKLVControl::typeSplitButtonPopup) DrawSplitPopupDivider(pDC, pControl);
        DrawSubmenuArrow(pDC, pControl);
    }
    return DrawPopupItemText(pDC, pControl, TRUE);
}

void CKLVPaintManagerTheme1::DrawSplitPopupDivider(CDC* pDC, CKLVControl* pControl) {
    const CRect rc = pControl->GetRect();
    const int w = m_nSplitButtonPopupWidth;
    const BOOL bSelected = pControl->GetSelected() != 0, bEnabled = EnabledOf(pControl) != 0;
    // An open, enabled split frames the drop-down part (m_nSplitButtonPopupWidth wide) with 32
    // over fill 33. Otherwise a vertical line, inset a pixel at each end, marks the boundary.
    if (bSelected && pControl->GetPopuped() && bEnabled) {
        FillFrame(pDC, CRect(rc.right - w, rc.top, rc.right, rc.bottom), 32, 33);
        return;
    }
    const COLORREF clr = !bEnabled ? GetControlTextColor(pControl) : GetThemeColor(bSelected ? 32 : COLOR_BTNSHADOW);
    VerticalLine(pDC, rc.right - w, rc.top + 1, rc.bottom - 1, clr);
}

void CKLVPaintManagerTheme1::DrawSubmenuArrow(CDC* pDC, CKLVControl* pControl) {
    const CRect rc = pControl->GetRect();
    const int cy = rc.CenterPoint().y;
    const BOOL bOpenSplit = pControl->GetType() == CKLVControl::typeSplitButtonPopup && EnabledOf(pControl) &&
                            pControl->GetSelected() && pControl->GetPopuped();
    // The arrow uses colour 47 only on an open split. It is centred vertically with its tip 8 px
    // from the right edge.
    DrawTriangle(pDC, CPoint(rc.right - 11, cy - 3), CPoint(rc.right - 8, cy), CPoint(rc.right - 11, cy + 3),
                 bOpenSplit ? GetThemeColor(47) : GetControlTextColor(pControl));
}

CSize CKLVPaintManagerTheme1::DrawControlComboBox(CDC* pDC, CKLVControlFace* pControl, BOOL bDraw) {
    // The measuring pass delegates entirely. The drawing pass runs the base drawing with the
    // regular font, then paints the theme's box over it.
    if (!bDraw) return CKLVPaintManager::DrawControlComboBox(pDC, pControl, FALSE);
    {
        CKLVFontDC font(pDC, &m_fontRegular);
        CKLVPaintManager::DrawControlComboBox(pDC, pControl, TRUE);
    }
    CRect rcBox = pControl->GetRect();
    rcBox.left += pControl->m_nLabelWidth;
    CRect rcButton(rcBox.right - pControl->m_nThumbWidth, rcBox.top, rcBox.right, rcBox.bottom);
    const int nSelected = pControl->GetSelected(), nEnabled = pControl->GetEnabled();
    const BOOL bDropped = pControl->GetPopuped();
    const BOOL bOnPopup = KLVTheme::IsOnPopupBar(pControl);
    if (nEnabled) {
        // The field, excluding the button, gets a window-coloured fill inset one pixel.
        FillFrame(pDC, CRect(rcBox.left + 1, rcBox.top + 1, rcButton.left, rcBox.bottom - 1), COLOR_WINDOW, COLOR_WINDOW);
        if (nSelected) {
            FillFrame(pDC, rcBox, 32, COLOR_WINDOW);
            // The dropped state is passed as pressed. The button is deflated afterwards so the
            // arrow centres inside its frame.
            DrawRectangle(pDC, rcButton, nSelected, bDropped, nEnabled, FALSE, FALSE, BarTypeOf(pControl),
                          BarPositionOf(pControl));
            rcButton.DeflateRect(1, 1);
        } else {
            rcButton.DeflateRect(1, 1);
            // Unselected boxes on popup bars get a colour-53 frame and a window-framed button
            // filled 53. Elsewhere only a window-coloured ring marks the button.
            if (bOnPopup) {
                Draw3dRect(pDC, rcBox, 53, 53);
                FillFrame(pDC, rcButton, COLOR_WINDOW, 53);
            } else {
                Draw3dRect(pDC, rcButton, COLOR_WINDOW, COLOR_WINDOW);
            }
        }
    } else {
        // Disabled boxes start one pixel right, filled with button face and framed 40, or 32 for
        // nSelected 2 or 3.
        FillFrame(pDC, CRect(rcBox.left + 1, rcBox.top, rcBox.right, rcBox.bottom),
                  IsKeyboardSelected(nSelected) ? 32 : 40, COLOR_BTNFACE);
        rcButton.DeflateRect(1, 1);
    }
    {
        CKLVFontDC font(pDC, &m_fontRegular);
        KLVTheme::DrawComboFieldText(pDC, pControl, rcBox);
    }
    // Arrow colour in priority order: 40 disabled, 47 dropped, 45 selected, 46 otherwise.
    const int nArrow = !nEnabled ? 40 : bDropped ? 47 : nSelected ? 45 : 46;
    DrawComboExpandMark(pDC, rcButton, GetThemeColor(nArrow));
    return CSize(0, 0);
}

CSize CKLVPaintManagerTheme1::DrawControlEdit(CDC* pDC, CKLVControlFace* pControl, BOOL bDraw) {
    // The base method runs in both passes. Measuring returns its size, and drawing returns zero.
    const CSize sz = CKLVPaintManager::DrawControlEdit(pDC, pControl, bDraw);
    if (!bDraw) return sz;
    CRect rcBox = pControl->GetRect();
    rcBox.left += pControl->m_nLabelWidth;
    const int nSelected = pControl->GetSelected(), nEnabled = pControl->GetEnabled();
    const CRect rcSpin = KLVTheme::SpinRectOf(pControl);
    if (!nEnabled) {
        FillFrame(pDC, CRect(rcBox.left + 1, rcBox.top, rcBox.right, rcBox.bottom),
                  IsKeyboardSelected(nSelected) ? 32 : 40, COLOR_BTNFACE);
    } else {
        // The window fill stops 18 px short of the right edge when spin buttons exist, and 2 px
        // short otherwise.
        const int nRight = rcSpin.IsRectEmpty() ? 2 : 18;
        FillFrame(pDC, CRect(rcBox.left + 1, rcBox.top + 1, rcBox.right - nRight, rcBox.bottom - 1), -1, COLOR_WINDOW);
        if (nSelected)
            Draw3dRect(pDC, rcBox, 32, 32);
        else if (KLVTheme::IsOnPopupBar(pControl))
            Draw3dRect(pDC, rcBox, 53, 53);
    }
    if (rcSpin.IsRectEmpty()) return CSize(0, 0);
    const int yMid = rcSpin.top + rcSpin.Height() / 2;
    // Splits the spin area at yMid into up and down halves.
    const CRect rcUp(rcSpin.left, rcSpin.top, rcSpin.right, yMid), rcDown(rcSpin.left, yMid, rcSpin.right, rcSpin.bottom);
    if (nEnabled && nSelected) {
        FillFrame(pDC, rcSpin, -1, 31);
        const int nPressed = pControl->GetPressed();
        // nPressed 3 fills the upper half and 4 the lower half with 33.
        if (nPressed == 3 || nPressed == 4) FillFrame(pDC, nPressed == 3 ? rcUp : rcDown, -1, 33);
        VerticalLine(pDC, rcSpin.left, rcSpin.top, rcSpin.bottom, GetThemeColor(32));
        HorizontalLine(pDC, rcSpin.left, yMid, rcSpin.right, GetThemeColor(32));
    } else if (nEnabled) {
        Draw3dRect(pDC, rcSpin, COLOR_WINDOW, COLOR_WINDOW);
    }
    // Arrows use colour 18 when enabled and 17 when disabled.
    KLVTheme::DrawSpinArrows(pDC, rcUp, rcDown, GetThemeColor(nEnabled ? 18 : 17));
    return CSize(0, 0);
}

void CKLVPaintManagerTheme1::DrawListBoxBox(CDC* pDC, CKLVControl* pControl, CRect rc, BOOL bSelected) {
    // The preview box takes the right half of the row, inset 2 px. A combo also gets a square
    // button whose side equals the box height.
    const CRect rcBox(rc.right - rc.Width() / 2, rc.top + 2, rc.right - 2, rc.bottom - 2);
    FillFrame(pDC, rcBox, bSelected ? 32 : COLOR_BTNFACE, COLOR_WINDOW);
    if (pControl->GetType() != CKLVControl::typeComboBox) return;
    const CRect rcButton(rcBox.right - rcBox.Height(), rcBox.top, rcBox.right, rcBox.bottom);
    if (bSelected)
        DrawRectangle(pDC, rcButton, TRUE, FALSE, TRUE, FALSE, FALSE, CKLVCommandBar::barTypePopup,
                      CKLVCommandBar::barPopup);
    else
        FillFrame(pDC, rcButton, -1, COLOR_BTNFACE);
    DrawComboExpandMark(pDC, rcButton, GetThemeColor(bSelected ? 45 : 46));
}

// Height is the icon height plus 6 or the text height, whichever is larger. A null pDC returns
// that size without painting.
CSize CKLVPaintManagerTheme1::DrawListBoxControl(CDC* pDC, CKLVControlFace* pControlFace, CRect rc, BOOL bSelected,
                                                 BOOL bEnabled, CKLVControlFace*) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    const CSize szIcon = GetAutoIconSize(FALSE);
    const int nCell = std::max<int>(szIcon.cx + 4, m_nTextHeight + 4);
    const CSize sz(rc.Width(), std::max<int>(szIcon.cy + 6, m_nTextHeight));
    if (!pDC) return sz;
    FillFrame(pDC, rc, -1, 41);
    FillPopupGutter(pDC, rc.left, rc.top, nCell, rc.Height(), FALSE);
    if (bSelected)
        DrawRectangle(pDC, rc, TRUE, FALSE, bEnabled, FALSE, FALSE, CKLVCommandBar::barTypePopup,
                      CKLVCommandBar::barPopup);
    const int nType = pControl->GetType(), nStyle = pControl->GetStyle();
    // The icon is shown for icon styles, or for automatic style on any type except typePopup. It
    // is always drawn as enabled.
    const BOOL bIcon = nStyle == CKLVControl::styleIcon || nStyle == CKLVControl::styleIconAndCaption ||
                       (nStyle == CKLVControl::styleAutomatic && nType != CKLVControl::typePopup);
    if (CKLVImageManagerIcon* pImage = bIcon ? pControl->GetImage(szIcon.cx) : nullptr)
        DrawImage(pDC, CPoint(rc.left + (nCell - szIcon.cx) / 2, rc.top + (rc.Height() - szIcon.cy) / 2), szIcon, pImage,
                  bSelected, FALSE, TRUE, FALSE, FALSE, FALSE);
    const COLORREF clrText = GetThemeColor(bSelected ? 45 : 44);
    {
        CKLVFontDC font(pDC, &m_fontRegular, clrText);
        pDC->SetBkMode(TRANSPARENT);
        // Text starts 8 px past the gutter cell and ends with an ellipsis when too long.
        CRect rcText(rc.left + nCell + 8, rc.top, rc.right, rc.bottom);
        pDC->DrawText(pControl->GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    const int c = rc.CenterPoint().y;
    if (KLVTheme::IsPopupType(nType))
        DrawTriangle(pDC, CPoint(rc.right - 12, c - 5), CPoint(rc.right - 7, c), CPoint(rc.right - 12, c + 5), clrText);
    if (nType == CKLVControl::typeSplitButtonPopup)
        VerticalLine(pDC, rc.right - 20, rc.top, rc.bottom, GetThemeColor(bSelected ? 32 : COLOR_BTNSHADOW));
    if (nType == CKLVControl::typeEdit || nType == CKLVControl::typeComboBox) DrawListBoxBox(pDC, pControl, rc, bSelected);
    return sz;
}
