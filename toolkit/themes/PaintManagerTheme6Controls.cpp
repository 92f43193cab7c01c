// SPDX-License-Identifier: Apache-2.0
// Theme 6's button faces, popup items, marks, arrows, gutters, bars and status bar from the
// skin's images; where a face image is missing theme 2 draws it.
#include "toolkit/themes/PaintManagerTheme6.h"

#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/themes/RibbonFaces.h"
#include "toolkit/themes/ThemeControlState.h"
#include "toolkit/themes/ThemeResourceImage.h"

namespace {

// Margins passed to KLVDrawSkinPart for the popup frame, the menu item images and the more-popup
// frame.
const CRect kMargins4(4, 4, 4, 4);
// The grey used for popup separators, the gutter's edge and the label's bottom line.
const COLORREF kLine = RGB(0xC5, 0xC5, 0xC5);
// Check and radio marks are drawn and measured as a square of this side, 13 x 13.
const int kMark = 13;

// Buttons and popup items from 33 pixels high take the tall images.
BOOL IsTall(CRect rc) { return rc.Height() >= 33; }

// The mark's cell within a row of four: 3 disabled, 2 pressed while hot, 1 hot, 0 otherwise.
// Disabled wins over every other state, and a press counts only while the item is also selected:
// enabled, pressed but not selected gives 0.
int MarkPart(BOOL bSelected, BOOL bPressed, BOOL bEnabled) {
    if (!bEnabled) return 3;
    if (bPressed && bSelected) return 2;
    return bSelected ? 1 : 0;
}

}  // namespace

// The checks run in order, so the earlier states win. A disabled button gets face 0 only when its
// selection value is 2 or 3, otherwise none. Next come popped up 2, checked and not pressed (3
// hot, 2 not), pressed 1, then plain hot or pressed 0. Example: checked, pressed 1 and selected
// skips the checked case and gives 1.
int CKLVPaintManagerTheme6::ToolBarButtonPart(int nSelected, int nPressed, int nEnabled, int nChecked, BOOL bPopuped) {
    if (!nEnabled) return nSelected == 2 || nSelected == 3 ? 0 : -1;
    if (bPopuped) return 2;
    if (nChecked && !nPressed) return nSelected ? 3 : 2;
    if (nPressed == 2 || nPressed == 3 || (nSelected && nPressed)) return 1;
    return nSelected || nPressed ? 0 : -1;
}

// Items on a popup menu take the menu item images; every other bar takes the tool bar button
// strip. Whatever image the skin lacks is drawn by theme 5.
void CKLVPaintManagerTheme6::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, int nEnabled,
                                           BOOL bChecked, BOOL bPopuped, int nBarType, int nBarPosition) {
    // Only a popup bar shown in the popup position uses the menu item images.
    if (nBarType == CKLVCommandBar::barTypePopup && nBarPosition == CKLVCommandBar::barPopup) {
        BOOL bDrawn = FALSE;
        if (bChecked) {
            // A checked item takes the checked image (cell 0 enabled, 1 disabled), whatever its
            // selection.
            bDrawn = KLVDrawSkinPart(pDC, {"MENUCHECKEDITEM", nEnabled ? 0 : 1, 2}, rc, kMargins4);
        } else if (bSelected && nEnabled) {
            bDrawn = KLVDrawSkinPart(pDC, {IsTall(rc) ? "MENUSELECTEDITEM54" : "MENUSELECTEDITEM22", 0, 1}, rc, kMargins4);
        } else if (bSelected == 2 || bSelected == 3) {
            bDrawn = KLVDrawSkinPart(
                pDC, {IsTall(rc) ? "MENUSELECTEDDISABLEDITEM54" : "MENUSELECTEDDISABLEDITEM22", 0, 1}, rc, kMargins4);
        } else if (bSelected) {
            // A disabled item selected with value 1 gets no highlight at all, and theme 5 is not
            // asked either.
            return;
        }
        // Also reached by items that are neither checked nor selected, so theme 5 fills their
        // plain background.
        if (!bDrawn)
            CKLVPaintManagerTheme5::DrawRectangle(pDC, rc, bSelected, bPressed, nEnabled, bChecked, bPopuped, nBarType,
                                                  nBarPosition);
        return;
    }
    // The BOOL arguments go through as ints, so selection and press values 2 and 3 reach
    // ToolBarButtonPart unchanged.
    const int nPart = ToolBarButtonPart(bSelected, bPressed, nEnabled, bChecked, bPopuped);
    if (nPart < 0) return;
    const KLVSkinPart face = {IsTall(rc) ? "TOOLBARBUTTONS50" : "TOOLBARBUTTONS22", nPart, 4};
    if (!KLVDrawSkinPart(pDC, face, rc, CRect(8, 8, 8, 8)))
        CKLVPaintManagerTheme5::DrawRectangle(pDC, rc, bSelected, bPressed, nEnabled, bChecked, bPopuped, nBarType,
                                              nBarPosition);
}

// Popup items take one theme colour for enabled and one for disabled, whatever their state. Only
// an idle, enabled menu bar item takes the menu bar's text colour. Everything else takes the tool
// bar pair.
COLORREF CKLVPaintManagerTheme6::GetRectangleTextColor(BOOL bSelected, BOOL bPressed, int nEnabled, BOOL bChecked,
                                                       BOOL bPopuped, int nBarType, int) {
    if (nBarType == CKLVCommandBar::barTypePopup) return GetThemeColor(nEnabled ? 44 : 35);
    if (nBarType == CKLVCommandBar::barTypeMenuBar && nEnabled && !bSelected && !bPressed && !bChecked && !bPopuped)
        return m_clrMenuBarText;
    return GetThemeColor(nEnabled ? 46 : 60);
}

// Edits and combo boxes on a popup bar: disabled, then selected, then idle colours. Elsewhere they
// use the enabled or disabled pair.
COLORREF CKLVPaintManagerTheme6::GetControlTextColor(CKLVControlFace* pControlFace) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    const int nType = pControl->GetType(), nEnabled = pControl->GetEnabled();
    if (nType == CKLVControl::typeEdit || nType == CKLVControl::typeComboBox) {
        if (KLVTheme::IsOnPopupBar(pControl)) return GetThemeColor(!nEnabled ? 35 : pControl->GetSelected() ? 45 : 44);
        return GetThemeColor(nEnabled ? 46 : 60);
    }
    // A control counts as on the ribbon only when its bar is a ribbon and it is not a group's own
    // button.
    const BOOL bOnRibbon =
        KLVTheme::BarTypeOf(pControl) == CKLVCommandBar::barTypeRibbon && !CKLVRibbonGroupFace::Of(pControl);
    // Only an idle, enabled control of automatic style on the ribbon takes the ribbon's text
    // colour. All others fall to theme 5.
    if (bOnRibbon && nEnabled && !pControl->GetSelected() && !pControl->GetPressed() && !pControl->GetPopuped() &&
        pControl->GetStyle() == CKLVControl::styleAutomatic)
        return m_clrRibbonText;
    return CKLVPaintManagerTheme5::GetControlTextColor(pControl);
}

// The same order DrawEditBox fills in: disabled, then selected, then popup or ribbon face.
COLORREF CKLVPaintManagerTheme6::GetControlEditBackColor(CKLVControlFace* pControl) {
    if (!pControl->GetEnabled()) return GetThemeColor(COLOR_BTNFACE);
    if (pControl->GetSelected()) return GetThemeColor(COLOR_WINDOW);
    return KLVTheme::IsOnPopupBar(pControl) ? GetThemeColor(41) : m_clrEditFace;
}

CSize CKLVPaintManagerTheme6::DrawSpecialControl(CDC* pDC, int nKind, CKLVControlFace* pControl,
                                                 CKLVCommandBarFace* pBar, BOOL bDraw, LPVOID lpParam) {
    // Only the tool bar's own expand button has images; it measures as theme 2's, 12 pixels.
    if (nKind != 0 || !bDraw)
        return CKLVPaintManagerTheme5::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
    // With no bar the button is drawn as on a bar docked at the top, so horizontally.
    const int nPosition = pBar ? pBar->GetPosition() : CKLVCommandBar::barTop;
    // A popup bar counts as vertical, like the side docks.
    const BOOL bVertical = IsVerticalDockPosition(nPosition) || nPosition == CKLVCommandBar::barPopup;
    const BOOL bPopuped = pControl->GetPopuped(), bSelected = pControl->GetSelected() != 0;
    const CRect rc = pControl->GetRect();
    const KLVSkinPart face = {bVertical ? "TOOLBAREXPANDBUTTONVERTICAL" : "TOOLBAREXPANDBUTTONHORIZONTAL",
                              bPopuped ? 2 : bSelected ? 1 : 0, 3};
    if (!KLVDrawSkinPart(pDC, face, rc, CRect(3, 3, 3, 3)))
        return CKLVPaintManagerTheme5::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
    // A BOOL read through lpParam and handed to DrawExpandGlyph; FALSE when lpParam is null.
    const BOOL bHidden = lpParam && *static_cast<BOOL*>(lpParam);
    // The glyph is drawn twice, first in the highlight colour one pixel down and right, then in
    // place, giving it an embossed edge.
    DrawExpandGlyph(pDC, rc + CPoint(1, 1), bVertical, bHidden, GetThemeColor(COLOR_BTNHIGHLIGHT));
    DrawExpandGlyph(pDC, rc, bVertical, bHidden, GetThemeColor(bPopuped || bSelected ? 45 : 46));
    return CSize(0, 0);
}

// A popup bar takes the popup frame, a top or bottom docked bar the horizontal face, a side docked
// bar the vertical face. Any other position, or a missing image, goes to theme 5.
void CKLVPaintManagerTheme6::FillCommandBar(CDC* pDC, CKLVCommandBarFace* pBarFace) {
    CKLVCommandBar* pBar = KLVTheme::BarOf(pBarFace);
    CRect rc;
    pBar->GetClientRect(&rc);
    const int nPosition = pBar->GetPosition();
    BOOL bDrawn = FALSE;
    if (nPosition == CKLVCommandBar::barPopup)
        bDrawn = KLVDrawSkinPart(pDC, {"POPUPBARFRAME", 0, 1}, rc, kMargins4);
    else if (nPosition == CKLVCommandBar::barTop || nPosition == CKLVCommandBar::barBottom)
        bDrawn = KLVDrawSkinPart(pDC, {"TOOLBARFACEHORIZONTAL", 0, 1}, rc, CRect(5, 5, 5, 5));
    else if (IsVerticalDockPosition(nPosition))
        bDrawn = KLVDrawSkinPart(pDC, {"TOOLBARFACEVERTICAL", 0, 1}, rc, CRect(5, 5, 5, 5));
    if (!bDrawn) CKLVPaintManagerTheme5::FillCommandBar(pDC, pBar);
}

// Fills the whole client area with the ribbon's face colour.
void CKLVPaintManagerTheme6::FillRibbonWindowClient(CDC* pDC, CWnd* pWnd) {
    CRect rc;
    pWnd->GetClientRect(&rc);
    pDC->FillSolidRect(rc, m_clrRibbonFace);
}

void CKLVPaintManagerTheme6::FillMorePopupToolBar(CDC* pDC, CKLVCommandBar* pBar) {
    CRect rc;
    pBar->GetClientRect(&rc);
    // Without the more-popup image the bar is filled as a command bar, by its position's image or
    // by theme 5.
    if (!KLVDrawSkinPart(pDC, {"MOREPOPUPBARFRAME", 0, 1}, rc, kMargins4)) FillCommandBar(pDC, pBar);
}

CSize CKLVPaintManagerTheme6::DrawSeparator(CDC* pDC, CKLVCommandBarFace* pBar, CKLVControlFace* pControlFace,
                                            BOOL bDraw) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    // Only separators on popup bars are drawn here; tool bars keep theme 5's.
    if (!pBar || pBar->GetType() != CKLVCommandBar::barTypePopup)
        return CKLVPaintManagerTheme5::DrawSeparator(pDC, pBar, pControl, bDraw);
    // When measuring, or with no control to place it, the separator answers 2 x 2 and draws
    // nothing.
    if (!bDraw || !pControl) return CSize(2, 2);
    const CRect rc = pControl->GetRect(), rcRow = pControl->GetRowRect();
    // A wrapped control starts a new column, so the separator is a vertical line two pixels left
    // of it, one pixel beyond its row at each end.
    if (pControl->GetWrap()) {
        VerticalLine(pDC, rc.left - 2, rcRow.top - 1, rcRow.bottom + 1, kLine);
        return CSize(0, 0);
    }
    // The line starts where the caption text does: after the gutter and the text margin.
    const int xLeft = rc.left + GetPopupBarGripperWidth(pBar) + m_nPopupBarTextMargin - 1;
    // A grey line two pixels above the control and a light line one pixel above it make the
    // groove.
    HorizontalLine(pDC, xLeft, rc.top - 2, rc.right, kLine);
    HorizontalLine(pDC, xLeft, rc.top - 1, rc.right, RGB(0xF5, 0xF5, 0xF5));
    return CSize(0, 0);
}

CSize CKLVPaintManagerTheme6::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                               int nChecked, BOOL bEnabled) {
    // The cell is the state's MarkPart plus four per check value, in 12 cells. Example: checked 1,
    // hot and enabled gives 1 + 4 = 5; value 2 uses cells 8 to 11. The mark sits at rc's top-left
    // and is not centred.
    if (bDraw)
        KLVDrawSkinPart(pDC, {"TOOLBARBUTTONCHECKBOX", MarkPart(bSelected, bPressed, bEnabled) + 4 * nChecked, 12},
                        CRect(rc.TopLeft(), CSize(kMark, kMark)));
    return CSize(kMark, kMark);
}

CSize CKLVPaintManagerTheme6::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                                  int nChecked, BOOL bEnabled) {
    // Any non-zero check value takes the second row of four; 8 cells in all.
    if (bDraw)
        KLVDrawSkinPart(pDC,
                        {"TOOLBARBUTTONRADIOBUTTON", MarkPart(bSelected, bPressed, bEnabled) + (nChecked ? 4 : 0), 8},
                        CRect(rc.TopLeft(), CSize(kMark, kMark)));
    // The size is 13 x 13 whether or not the mark is drawn.
    return CSize(kMark, kMark);
}

void CKLVPaintManagerTheme6::DrawExpandArrow(CDC* pDC, CKLVControlFace* pControl, CPoint pt, BOOL bSelected,
                                             BOOL bPopuped, BOOL bEnabled, BOOL bLeft) {
    // Only left-pointing arrows keep theme 5's drawing.
    if (bLeft) {
        CKLVPaintManagerTheme5::DrawExpandArrow(pDC, pControl, pt, bSelected, bPopuped, bEnabled, bLeft);
        return;
    }
    // Cell 2 of the four is never chosen here; bPopuped has no effect.
    const int nPart = !bEnabled ? 3 : bSelected ? 1 : 0;
    // A 5 x 4 box around pt: example pt (50, 20) gives x 48 to 53 and y 18 to 22.
    KLVDrawSkinPart(pDC, {"TOOLBARBUTTONDROPDOWNGLYPH", nPart, 4}, CRect(pt.x - 2, pt.y - 2, pt.x + 3, pt.y + 2),
                    CRect(0, 0, 0, 0), skinKeyed);
}

void CKLVPaintManagerTheme6::DrawSplitPopupDivider(CDC* pDC, CKLVControl* pControl) {
    const CRect rc = pControl->GetRect();
    // Only an enabled, selected item lights the divider: 2 when its submenu is popped up, 1
    // otherwise.
    const BOOL bActive = pControl->GetSelected() && KLVTheme::EnabledOf(pControl);
    const int nPart = bActive ? (pControl->GetPopuped() ? 2 : 1) : 0;
    // The divider covers the rightmost m_nSplitButtonPopupWidth pixels of the item, full height.
    KLVDrawSkinPart(pDC, {"MENUSPLITDROPDOWN", nPart, 3},
                    CRect(rc.right - m_nSplitButtonPopupWidth, rc.top, rc.right, rc.bottom), CRect(2, 2, 2, 2), skinKeyed);
}

void CKLVPaintManagerTheme6::DrawSubmenuArrow(CDC* pDC, CKLVControl* pControl) {
    const CRect rc = pControl->GetRect();
    const KLVSkinPart glyph = {"MENUPOPUPGLYPH", KLVTheme::EnabledOf(pControl) ? 0 : 1, 2};
    const CSize sz = KLVSkinPartSize(glyph);
    // The glyph's right side is 14 pixels in from the item's right edge, centred vertically.
    // Example: height 22 and glyph 8 high give rc.top + 7.
    KLVDrawSkinPartAt(pDC, glyph, CPoint(rc.right - 14, rc.top + (rc.Height() - sz.cy) / 2));
}

void CKLVPaintManagerTheme6::FillPopupGutter(CDC* pDC, int x, int y, int cx, int cy, BOOL) {
    // The gutter fill, then a grey line in its last column and a light line in the column just
    // past cx. bExpanded is ignored.
    pDC->FillSolidRect(x, y, cx, cy, RGB(0xE9, 0xEE, 0xEE));
    pDC->FillSolidRect(x + cx - 1, y, 1, cy, kLine);
    pDC->FillSolidRect(x + cx, y, 1, cy, RGB(0xF5, 0xF5, 0xF5));
}

void CKLVPaintManagerTheme6::FillLabelBack(CDC* pDC, CRect rc) {
    // A theme-coloured fill with a grey line along its bottom row.
    pDC->FillSolidRect(rc, GetThemeColor(56));
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, kLine);
}

void CKLVPaintManagerTheme6::FillStatusBar(CDC* pDC, CKLVStatusBarFace* pBar) {
    CRect rc, rcFirst;
    pBar->GetFaceRect(&rc);
    int xDivider = rc.right;
    // The divider sits 3 pixels left of the first pane's right edge. Without a first pane it
    // starts at the face's right edge, so the dark part gets no width.
    if (pBar->GetFirstPaneRect(&rcFirst)) xDivider = rcFirst.right - 3;
    const KLVSkinPart divider = {"STATUSBARDEVIDER", 0, 1};
    const int cxDivider = KLVSkinPartSize(divider).cx;
    // Light part, divider, dark part from left to right. Example: first pane right 200 and divider
    // 2 wide give light to 197, divider 197 to 199, dark from 199.
    KLVDrawSkinPart(pDC, {"STATUSBARLIGHT", 0, 1}, CRect(rc.left, rc.top, xDivider, rc.bottom));
    KLVDrawSkinPart(pDC, divider, CRect(xDivider, rc.top, xDivider + cxDivider, rc.bottom));
    KLVDrawSkinPart(pDC, {"STATUSBARDARK", 0, 1}, CRect(xDivider + cxDivider, rc.top, rc.right, rc.bottom));
}

void CKLVPaintManagerTheme6::DrawStatusBarGripper(CDC* pDC, CRect rc) {
    const KLVSkinPart gripper = {"STATUSBARGRIPPER", 0, 1};
    const CSize sz = KLVSkinPartSize(gripper);
    // The gripper's bottom-right corner sits at rc's right edge, 4 pixels above its bottom.
    KLVDrawSkinPartAt(pDC, gripper, CPoint(rc.right - sz.cx, rc.bottom - 4 - sz.cy));
}
