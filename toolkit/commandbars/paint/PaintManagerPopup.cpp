// SPDX-License-Identifier: Apache-2.0
// Controls on popup bars (menu entries with icon column, caption, shortcut and submenu room), and
// the labels and metrics of edit and combo-box controls wherever they sit.
#include "toolkit/commandbars/paint/PaintManager.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/paint/CommandBarFace.h"
#include "toolkit/commandbars/paint/ControlFace.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ImageManagerIcon.h"

#include <algorithm>

namespace {

// Room at the right of a popup entry for the submenu arrow.
const int kSubmenuArrowRoom = 19;

// The string is taken by value, so only the copy loses its mnemonic markers.
CString WithoutMnemonics(CString str) {
    CKLVDrawHelpers::StripMnemonicsString(str);
    return str;
}

BOOL IsOnPopupBar(const CKLVControlFace* pControl) {
    return pControl->GetBarFace() && pControl->GetBarFace()->GetType() == CKLVCommandBarFace::barTypePopup;
}

// The height of a space in pFont, which is selected only while the helper runs.
int TextHeightIn(CDC* pDC, CFont* pFont) {
    CKLVFontDC font(pDC, pFont);
    return pDC->GetTextExtent(" ", 1).cy;
}

}  // namespace

// The icon is centred horizontally in the icon column and vertically in the row. It is skipped for
// caption-style controls, for labels unless m_bLabelIconColumn is set, and when GetImage finds no
// image at the bar's icon width. The text pass then gives the size in both passes.
CSize CKLVPaintManager::DrawControlPopupParent(CDC* pDC, CKLVControlFace* pControl, BOOL bDraw) {
    const int nStyle = pControl->GetStyle();
    CKLVCommandBarFace* pBar = pControl->GetBarFace();
    const CSize szArea = GetIconAreaSize(pBar);
    const BOOL bIconColumn = pControl->GetType() != CKLVControlFace::typeLabel || m_bLabelIconColumn;
    if (bDraw && nStyle != CKLVControlFace::styleCaption && bIconColumn) {
        const CSize szIcon = pBar ? pBar->GetIconSize() : CSize(16, 16);
        if (CKLVImageManagerIcon* pImage = pControl->GetImage(szIcon.cx)) {
            const CRect rc = pControl->GetRect();
            const CPoint pt(rc.left + (szArea.cx - szIcon.cx) / 2, rc.top + (rc.Height() - szIcon.cy) / 2);
            DrawImage(pDC, pt, szIcon, pImage, pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                      pControl->GetChecked(), pControl->GetPopuped(), FALSE);
        }
    }
    return DrawPopupItemText(pDC, pControl, bDraw);
}

// The caption and shortcut are measured first. The width is margin + gutter + caption + shortcut +
// 32 and the height is one row, either of which a custom size can override. Painting happens only
// when bDraw is set. For example, margin 10, gutter 26, caption 60 and shortcut 40 give 168.
CSize CKLVPaintManager::DrawPopupItemText(CDC* pDC, CKLVControlFace* pControl, BOOL bDraw) {
    CKLVCommandBarFace* pBar = pControl->GetBarFace();
    CKLVFontDC font(pDC, GetCommandBarFont(pBar, pControl->IsItemDefault()));
    const CSize szArea = GetIconAreaSize(pBar);
    const int nType = pControl->GetType(), nStyle = pControl->GetStyle();
    // The gutter is the icon column width, doubled for a double gripper and zero for labels
    // without an icon column. Unlike GetPopupBarGripperWidth, it adds no extra pixel.
    int g = szArea.cx * (pBar && pBar->IsDoubleGripper() ? 2 : 1);
    if (nType == CKLVControlFace::typeLabel && !m_bLabelIconColumn) g = 0;
    // Caption-style labels take one text height per row; every other entry takes the icon cell
    // height.
    const int cyRow =
        nType == CKLVControlFace::typeLabel && nStyle == CKLVControlFace::styleCaption ? m_nTextHeight : szArea.cy;

    // A setting of -1 defers to the bar, and cues count as visible when there is no bar. Hidden
    // cues strip the mnemonics and add DT_NOPREFIX, so any ampersand left is drawn literally.
    const BOOL bCues = m_nShowKeyboardCues != -1 ? m_nShowKeyboardCues != 0 : (!pBar || pBar->IsKeyboardCuesVisible());
    CString strCaption = pControl->GetCaption();
    if (!bCues) strCaption = WithoutMnemonics(strCaption);
    // Only buttons show a shortcut.
    const CString strShortcut = nType == CKLVControlFace::typeButton ? pControl->GetShortcutText() : CString();
    const UINT nFormat = DT_END_ELLIPSIS | (bCues ? 0 : DT_NOPREFIX);
    const BOOL bPressed = pControl->GetPressed(), bEnabled = pControl->GetEnabled();

    CRect rcCaptionCalc, rcShortcutCalc;
    // Passing FALSE measures into the scratch rects without painting.
    const CSize szCaption = DrawControlText(pDC, strCaption, rcCaptionCalc, nFormat, FALSE, bPressed, bEnabled);
    const CSize szShortcut =
        strShortcut.IsEmpty() ? CSize(0, 0) : DrawControlText(pDC, strShortcut, rcShortcutCalc, DT_RIGHT, FALSE, bPressed,
                                                              bEnabled);
    CSize sz;
    GetCustomControlSize(sz, pControl, m_nPopupBarTextMargin + g + szCaption.cx + szShortcut.cx + 32, cyRow, FALSE);
    if (!bDraw) return sz;

    const CRect rc = pControl->GetRect();
    pDC->SetTextColor(GetControlTextColor(pControl));
    pDC->SetBkMode(TRANSPARENT);
    // The caption stops short of the submenu arrow room and the shortcut width, so the two texts
    // never overlap.
    CRect rcCaption(rc.left + m_nPopupBarTextMargin + g, rc.top, rc.right - kSubmenuArrowRoom, rc.bottom);
    rcCaption.right -= szShortcut.cx;
    DrawControlText(pDC, strCaption, rcCaption, nFormat, TRUE, bPressed, bEnabled);
    if (!strShortcut.IsEmpty()) {
        // The shortcut is right-aligned against the same right limit, in a rect that starts 8
        // pixels past the gutter.
        CRect rcShortcut(rc.left + g + 8, rc.top, rc.right - kSubmenuArrowRoom, rc.bottom);
        DrawControlText(pDC, strShortcut, rcShortcut, DT_RIGHT, TRUE, bPressed, bEnabled);
    }
    return sz;
}

CSize CKLVPaintManager::DrawControlEdit(CDC* pDC, CKLVControlFace* pControl, BOOL bDraw) {
    return DrawEditLabel(pDC, pControl, bDraw, FALSE);
}

CSize CKLVPaintManager::DrawControlComboBox(CDC* pDC, CKLVControlFace* pControl, BOOL bDraw) {
    return DrawEditLabel(pDC, pControl, bDraw, TRUE);
}

// This works out the control's height, a combo box's button width and the label width. It paints
// only the label or caption, never the field.
CSize CKLVPaintManager::DrawEditLabel(CDC* pDC, CKLVControlFace* pControl, BOOL bDraw, BOOL bComboBox) {
    CKLVCommandBarFace* pBar = pControl->GetBarFace();
    const BOOL bPopup = IsOnPopupBar(pControl);
    const CString strCaption = pControl->GetCaption();
    const CString strPlain = WithoutMnemonics(strCaption);
    const BOOL bLabel = pControl->IsCaptionVisible() && !strCaption.IsEmpty();

    // A positive m_nControlHeight fixes the height. Otherwise the height is the icon font height
    // plus 7, at least 20 for combo boxes, and with a label at least the regular font height plus
    // 7.
    int cy = m_nControlHeight;
    const int nThumbBefore = pControl->m_nThumbWidth;
    if (cy <= 0) {
        cy = TextHeightIn(pDC, &m_fontIcon) + 7;
        if (bComboBox) cy = std::max(cy, 20);
        // The button width is cy·9/14 plus 1, at least 15: cy 22 gives 14 + 1 = 15 and cy 28 gives
        // 19.
        if (bComboBox) pControl->m_nThumbWidth = std::max(::MulDiv(cy, 9, 14) + 1, 15);
        if (bLabel) cy = std::max(cy, TextHeightIn(pDC, &m_fontRegular) + 7);
    } else if (bComboBox) {
        pControl->m_nThumbWidth = std::max(::MulDiv(cy, 9, 14) + 1, 15);
    }
    // A new button width moves the field's right edge: the next placing applies it.
    if (pControl->m_nThumbWidth != nThumbBefore) pControl->OnEditHook();
    // The label is measured without mnemonic markers, plus 5 pixels of gap.
    int cxLabel = 0;
    if (bLabel) {
        CKLVFontDC font(pDC, &m_fontRegular);
        cxLabel = pDC->GetTextExtent(strPlain).cx + 5;
    }
    const int nGripper = GetPopupBarGripperWidth(pBar);
    CSize sz(pControl->GetWidth(), cy);
    if (bPopup) {
        // On popup bars the stored label width spans the gripper, margin and label text. The
        // reported width adds the gripper to the control's width, so gripper 27 and width 150 give
        // 177.
        pControl->m_nLabelWidth = nGripper + m_nPopupBarTextMargin + cxLabel;
        sz.cx = nGripper + pControl->GetWidth();
    }
    // Nothing is painted in the measure pass or when no label is visible.
    if (!bDraw || !bLabel) return sz;

    const CRect rc = pControl->GetRect();
    const BOOL bEnabled = pControl->GetEnabled();
    if (bPopup) {
        CKLVFontDC font(pDC, GetCommandBarFont(pBar));
        pDC->SetTextColor(GetControlTextColor(pControl));
        pDC->SetBkMode(TRANSPARENT);
        CRect rcLabel(rc.left + nGripper + m_nPopupBarTextMargin, rc.top, rc.left + pControl->m_nLabelWidth, rc.bottom);
        DrawControlText(pDC, strCaption, rcLabel, DT_END_ELLIPSIS, TRUE, pControl->GetPressed(), bEnabled);
        return sz;
    }
    // On other bars the text starts 2 pixels in, or after an icon drawn at left + 3 followed by a
    // 6-pixel gap.
    int nTextLeft = rc.left + 2;
    if (pControl->GetStyle() != CKLVControlFace::styleCaption) {
        const CSize szIcon = GetControlIconSize(pControl);
        if (CKLVImageManagerIcon* pImage = pControl->GetImage(szIcon.cx)) {
            DrawImage(pDC, CPoint(rc.left + 3, rc.top + (rc.Height() - szIcon.cy) / 2), szIcon, pImage, FALSE, FALSE,
                      bEnabled, FALSE, FALSE, TRUE);
            nTextLeft = rc.left + 3 + szIcon.cx + 6;
        }
    }
    CKLVFontDC font(pDC, &m_fontRegular);
    // The text colour is that of an unselected, unpressed rectangle. With no bar, type 1 and
    // position 0 are used.
    pDC->SetTextColor(GetRectangleTextColor(FALSE, FALSE, bEnabled, FALSE, FALSE, pBar ? pBar->GetType() : 1,
                                            pBar ? pBar->GetPosition() : 0));
    pDC->SetBkMode(TRANSPARENT);
    DrawControlCaption(pDC, pControl, strCaption, strPlain, CRect(nTextLeft, rc.top, rc.right, rc.bottom), false,
                       false);
    return sz;
}
