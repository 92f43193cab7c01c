// SPDX-License-Identifier: Apache-2.0
// The control dispatch and the state and geometry every theme asks of a control: its background
// and text colour by state, its split part, its custom size, the popup icon column.
#include "toolkit/commandbars/paint/PaintManager.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/paint/CommandBarFace.h"
#include "toolkit/commandbars/paint/ControlFace.h"

#include <algorithm>

namespace {

// Controls with no bar fall back to a normal bar type and, below, the top position, so their
// colours follow a plain top tool bar.
int BarType(const CKLVControlFace* pControl) {
    return pControl->GetBarFace() ? pControl->GetBarFace()->GetType() : CKLVCommandBarFace::barTypeNormal;
}

int BarPosition(const CKLVControlFace* pControl) {
    return pControl->GetBarFace() ? pControl->GetBarFace()->GetPosition() : CKLVCommandBarFace::barTop;
}

}  // namespace

// Edit and combo-box controls are routed first, whatever bar they are on. Of the rest, popup bars
// get menu-style entries and every other bar gets tool bar buttons. bDraw FALSE only measures.
CSize CKLVPaintManager::DrawControl(CDC* pDC, CKLVControlFace* pControl, BOOL bDraw) {
    switch (pControl->GetType()) {
    case CKLVControlFace::typeEdit: return DrawControlEdit(pDC, pControl, bDraw);
    case CKLVControlFace::typeComboBox: return DrawControlComboBox(pDC, pControl, bDraw);
    default: break;
    }
    if (BarType(pControl) == CKLVCommandBarFace::barTypePopup) return DrawControlPopupParent(pDC, pControl, bDraw);
    return DrawControlToolBarParent(pDC, pControl, bDraw);
}

void CKLVPaintManager::DrawControlEntry(CDC* pDC, CKLVControlFace* pControl) {
    DrawRectangle(pDC, pControl->GetRect(), pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                  pControl->GetChecked(), pControl->GetPopuped(), BarType(pControl), BarPosition(pControl));
}

COLORREF CKLVPaintManager::GetControlTextColor(CKLVControlFace* pControl) {
    // GetEnabled gives an int, not a plain flag. For the split button's drop-down part, both 0 and
    // nOff mean disabled and any other value means enabled. For example, in the caption-below
    // style 3 maps to 0 and 4 maps to 1; in other styles 4 maps to 0 and 3 maps to 1.
    int nEnabled = pControl->GetEnabled();
    if (pControl->GetType() == CKLVControlFace::typeSplitButtonPopup) {
        // A split button's drop-down part may be enabled apart from its command part.
        const int nOff = pControl->GetStyle() == CKLVControlFace::styleCaptionBelow ? 3 : 4;
        nEnabled = nEnabled == 0 || nEnabled == nOff ? 0 : 1;
    }
    return GetRectangleTextColor(pControl->GetSelected(), pControl->GetPressed(), nEnabled, pControl->GetChecked(),
                                 pControl->GetPopuped(), BarType(pControl), BarPosition(pControl));
}

COLORREF CKLVPaintManager::GetControlEditBackColor(CKLVControlFace* pControl) {
    // The background is the window colour when enabled and the button face colour when disabled.
    return GetThemeColor(pControl->GetEnabled() ? COLOR_WINDOW : COLOR_BTNFACE);
}

// The command part is the control rect minus the drop-down part, and the side trimmed depends on
// the bar. On popup bars the right side is trimmed. Caption-below buttons lose the bottom, or the
// left on vertical docks. Otherwise the right side loses the drop-down width plus one pixel: for a
// rect 0..40 with width 12 the right edge becomes 27.
CRect CKLVPaintManager::GetSplitButtonCommandRect(CKLVControlFace* pControl) {
    CRect rc = pControl->GetRect();
    if (BarType(pControl) == CKLVCommandBarFace::barTypePopup) {
        rc.right -= m_nSplitButtonPopupWidth;
    } else if (pControl->GetStyle() == CKLVControlFace::styleCaptionBelow) {
        if (IsVerticalDockPosition(BarPosition(pControl)))
            rc.left += GetSplitDropDownWidth();
        else
            rc.bottom -= GetSplitDropDownWidth();
    } else {
        rc.right -= m_nSplitButtonDropDownWidth + 1;
    }
    return rc;
}

void CKLVPaintManager::GetCustomControlSize(CSize& sz, CKLVControlFace* pControl, int cx, int cy,
                                            BOOL bVertical) const {
    // A positive stored width or height overrides the default cx or cy; zero or a negative value
    // falls back to the default.
    const int nWidth = pControl->GetWidth() > 0 ? pControl->GetWidth() : cx;
    const int nHeight = pControl->GetHeight() > 0 ? pControl->GetHeight() : cy;
    // On vertical bars the axes exchange: the stored height gives the x extent and the stored
    // width the y extent. For example, width 80, height 0, cx 22 and cy 22 give (22, 80).
    sz = bVertical ? CSize(pControl->GetHeight() > 0 ? pControl->GetHeight() : cx,
                           pControl->GetWidth() > 0 ? pControl->GetWidth() : cy)
                   : CSize(nWidth, nHeight);
}

// A control with no bar gets 16 by 16. Large icons are used only for caption-below controls that
// are not on popup bars.
CSize CKLVPaintManager::GetControlIconSize(CKLVControlFace* pControl) const {
    CKLVCommandBarFace* pBar = pControl->GetBarFace();
    if (!pBar) return CSize(16, 16);
    if (pControl->GetStyle() == CKLVControlFace::styleCaptionBelow &&
        pBar->GetType() != CKLVCommandBarFace::barTypePopup)
        return pBar->GetLargeIconSize(m_bAutoResizeIcons);
    return pBar->GetIconSize();
}

CRect CKLVPaintManager::GetCommandBarBorders(CKLVCommandBarFace*) {
    return CRect(2, 2, 2, 2);
}

// The icon column cell must fit both the text and the icon. For example, m_nTextHeight 22 with
// 16-pixel icons gives (max(26, 20), max(22, 22)) = (26, 22).
CSize CKLVPaintManager::GetIconAreaSize(CKLVCommandBarFace* pBar) {
    const CSize szIcon = pBar ? pBar->GetIconSize() : CSize(16, 16);
    return CSize(std::max<int>(m_nTextHeight + 4, szIcon.cx + 4), std::max<int>(m_nTextHeight, szIcon.cy + 6));
}

// Returns zero off popup bars. Otherwise it is the icon column width, doubled for a double
// gripper, plus one pixel: 26 gives 27, or 53 when doubled.
int CKLVPaintManager::GetPopupBarGripperWidth(CKLVCommandBarFace* pBar) {
    if (!pBar || pBar->GetType() != CKLVCommandBarFace::barTypePopup) return 0;
    return GetIconAreaSize(pBar).cx * (pBar->IsDoubleGripper() ? 2 : 1) + 1;
}
