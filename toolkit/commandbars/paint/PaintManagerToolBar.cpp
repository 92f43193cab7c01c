// SPDX-License-Identifier: Apache-2.0
// Controls on tool bars and the menu bar: buttons with and without icon and caption, menu-bar
// popups, split buttons, captions below the icon, and the large style with two caption lines.
#include "toolkit/commandbars/paint/PaintManager.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/paint/CommandBarFace.h"
#include "toolkit/commandbars/paint/ControlFace.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ImageManagerIcon.h"

#include <algorithm>

namespace {

CString WithoutMnemonics(CString str) {
    // The string is taken by value, so the caller's caption keeps its mnemonics.
    CKLVDrawHelpers::StripMnemonicsString(str);
    return str;
}

// What one tool-bar control shows, gathered once for measuring and drawing.
struct ToolBarItem {
    CKLVControlFace* pControl;
    CKLVCommandBarFace* pBar;
    // rc stays empty when only measuring (see DrawControlToolBarParent), so only the drawing paths
    // read it.
    CRect rc;
    int nType;
    int nStyle;
    BOOL bVertical;
    CSize szIcon;
    // 22x22 unless the bar gives its own button size; used only when the control has an icon.
    CSize szButton;
    // Null when the style hides the icon or the control has no image at the icon width.
    CKLVImageManagerIcon* pImage;
    BOOL bCaption;
    CString strCaption;
    // Zero unless the caption is visible; measured without mnemonics.
    CSize szText;
};

BOOL IsPopupType(int nType) {
    return nType == CKLVControlFace::typePopup || nType == CKLVControlFace::typeButtonPopup ||
           nType == CKLVControlFace::typeSplitButtonPopup;
}

BOOL ShowsIcon(int nType, int nStyle) {
    // The automatic style shows icons on every type except plain popups (menu-bar titles);
    // explicit styles show them only for icon, icon-and-caption and caption-below.
    if (nStyle == CKLVControlFace::styleAutomatic) return nType != CKLVControlFace::typePopup;
    return nStyle == CKLVControlFace::styleIcon || nStyle == CKLVControlFace::styleIconAndCaption ||
           nStyle == CKLVControlFace::styleCaptionBelow;
}


// Sizes are worked out along a horizontal bar; vertical bars exchange the two directions.
CSize FitCustomSize(CKLVPaintManager& pm, const ToolBarItem& item, CSize szHorizontal) {
    // For example, a control 40 px along a vertical bar and 22 px across it arrives as 40x22 and
    // is passed on as 22 then 40 with the vertical flag.
    CSize sz;
    if (item.bVertical)
        pm.GetCustomControlSize(sz, item.pControl, szHorizontal.cy, szHorizontal.cx, TRUE);
    else
        pm.GetCustomControlSize(sz, item.pControl, szHorizontal.cx, szHorizontal.cy, FALSE);
    return sz;
}

// The control's background: a split button's frame from the theme, check marks have none.
void DrawFace(CKLVPaintManager& pm, CDC* pDC, const ToolBarItem& item) {
    if (item.nType == CKLVControlFace::typeSplitButtonPopup)
        pm.DrawSplitButtonFrame(pDC, item.pControl, item.rc);
    else if (item.nType != CKLVControlFace::typeCheckBox && item.nType != CKLVControlFace::typeRadioButton)
        pm.DrawControlEntry(pDC, item.pControl);
    // The text colour and transparent mode are set after the face, so every caption drawn later in
    // the same call uses them.
    pDC->SetTextColor(pm.GetControlTextColor(item.pControl));
    pDC->SetBkMode(TRANSPARENT);
}

BOOL IsEnabled(const ToolBarItem& item) {
    const int nEnabled = item.pControl->GetEnabled();
    // A split button reporting enabled state 4 is drawn disabled; for every other control, any
    // non-zero state counts as enabled.
    return item.nType == CKLVControlFace::typeSplitButtonPopup && nEnabled == 4 ? FALSE : nEnabled != 0;
}

void DrawIcon(CKLVPaintManager& pm, CDC* pDC, const ToolBarItem& item, CPoint pt) {
    CKLVControlFace* p = item.pControl;
    // The drawn height follows the image's aspect ratio at the icon width. For example, a 32x16
    // image at a 16 px icon width is drawn 16x8. A zero-width image falls back to the icon height,
    // which also avoids dividing by zero.
    const int cy = item.pImage->GetWidth() > 0 ? item.pImage->GetHeight() * item.szIcon.cx / item.pImage->GetWidth()
                                                : item.szIcon.cy;
    pm.DrawImage(pDC, pt, CSize(item.szIcon.cx, cy), item.pImage, p->GetSelected(), p->GetPressed(), IsEnabled(item),
                 p->GetChecked(), p->GetPopuped(), TRUE);
}

// Vertical fonts run downwards from their origin, their cells extending to its left.
CRect VerticalTextRect(const CRect& rc, int nTop, int cyText) {
    // The origin sits half of the sum of the rectangle's width and the text height in from
    // rc.left, so the line, extending leftwards from it, ends up centred across the bar. For
    // example, a width of 24 and a text height of 14 give x = left + 19.
    const int x = rc.left + (rc.Width() + cyText) / 2;
    return CRect(x, nTop, rc.right, rc.bottom);
}

// A menu title's room beside its text, as wide as a system menu bar gives: a title ending in a
// letter whose ink reaches past its advance (View's w) would otherwise run into the next one.
int TitleMargins(CDC* pDC) {
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // For example, an average character width of 7 gives 14 px; very narrow fonts still get at
    // least 6.
    return std::max<int>(6, 2 * tm.tmAveCharWidth);
}

CSize DrawToolBarButton(CKLVPaintManager& pm, CDC* pDC, const ToolBarItem& item, BOOL bDraw) {
    CKLVControlFace* pControl = item.pControl;
    const BOOL bIcon = item.pImage != nullptr;
    const BOOL bMark = item.nType == CKLVControlFace::typeCheckBox || item.nType == CKLVControlFace::typeRadioButton;
    const int nGap = pm.m_bWideIconTextGap ? 4 : 3;
    const CSize szButton = bIcon ? item.szButton : CSize(22, 22);
    CSize sz;
    // Sizes by case: a popup without an icon (a menu-bar title) gets its text plus title margins
    // and 6 px of height; a popup with an icon but no caption gets 7 px extra for its arrow;
    // captionless controls get the button size; icon and caption get button + text + gap;
    // caption-only gets text + 8. For example, a 22x22 button, 40x13 text and gap 3 give 65x22.
    if (item.nType == CKLVControlFace::typePopup && !bIcon)
        sz = CSize(item.szText.cx + TitleMargins(pDC), item.szText.cy + 6);
    else if (item.nType == CKLVControlFace::typePopup && !item.bCaption)
        sz = CSize(szButton.cx + 7, szButton.cy);
    else if (!item.bCaption)
        sz = szButton;
    else if (bIcon)
        sz = CSize(szButton.cx + item.szText.cx + nGap, std::max<int>(item.szText.cy + 6, szButton.cy));
    else
        sz = CSize(item.szText.cx + 8, std::max<int>(item.szText.cy + 6, szButton.cy));
    // Check and radio marks add the 13 px mark plus a gap, and split buttons add their drop-down
    // part plus 1.
    if (bMark) sz.cx += 13 + nGap;
    if (item.nType == CKLVControlFace::typeSplitButtonPopup) sz.cx += pm.m_nSplitButtonDropDownWidth + 1;
    sz = FitCustomSize(pm, item, sz);
    if (!bDraw) return sz;

    DrawFace(pm, pDC, item);
    const CRect& rc = item.rc;
    const CRect rcCommand =
        item.nType == CKLVControlFace::typeSplitButtonPopup ? pm.GetSplitButtonCommandRect(pControl) : rc;
    // nLead tracks where the next part may start along the bar, so the caption follows whatever
    // mark or icon was drawn before it.
    int nLead = item.bVertical ? rc.top : rc.left;
    if (bMark) {
        const CRect rcMark(CPoint(rc.left + 3, rc.top + (rc.Height() - 13) / 2), CSize(13, 13));
        if (item.nType == CKLVControlFace::typeCheckBox)
            pm.DrawCheckBoxMark(pDC, rcMark, TRUE, pControl->GetSelected(), pControl->GetPressed(),
                                pControl->GetChecked(), IsEnabled(item));
        else
            pm.DrawRadioButtonMark(pDC, rcMark, TRUE, pControl->GetSelected(), pControl->GetPressed(),
                                   pControl->GetChecked(), IsEnabled(item));
        nLead += 3 + 13;
    }
    if (bIcon) {
        // Only captionless plain buttons and button-popups centre their icon; every other control
        // puts it 3 px in from the leading edge.
        const BOOL bCentred = !item.bCaption && (item.nType == CKLVControlFace::typeButton ||
                                                 item.nType == CKLVControlFace::typeButtonPopup);
        CPoint pt;
        if (bCentred)
            pt = CPoint(rcCommand.CenterPoint().x - item.szIcon.cx / 2, rcCommand.CenterPoint().y - item.szIcon.cy / 2);
        else if (item.bVertical)
            pt = CPoint(rc.left + (rc.Width() - item.szIcon.cx) / 2, rc.top + 3);
        else
            pt = CPoint(rc.left + 3, rc.top + (rc.Height() - item.szIcon.cy) / 2);
        DrawIcon(pm, pDC, item, pt);
        nLead += 3 + item.szIcon.cx;
    }
    if (item.nType == CKLVControlFace::typePopup && bIcon && !item.bCaption) {
        // This arrow sits in the 7 px added to the width for popups with an icon and no caption.
        const int x = rc.right - 7, y = rc.CenterPoint().y;
        CKLVPaintManager::DrawTriangle(pDC, CPoint(x - 2, y - 1), CPoint(x + 2, y - 1), CPoint(x, y + 1),
                                       pDC->GetTextColor());
    }
    if (!item.bCaption) return sz;
    const CString strPlain = WithoutMnemonics(item.strCaption);
    if (item.bVertical) {
        // On a vertical bar the caption starts a gap after the mark or icon, or 4 px from the top
        // when there is neither.
        const CRect rcText = VerticalTextRect(rc, bIcon || bMark ? nLead + nGap : rc.top + 4, item.szText.cy);
        pm.DrawControlCaption(pDC, pControl, item.strCaption, strPlain, rcText, true, false);
    } else {
        // The caption is centred only when there is neither an icon nor a mark.
        const BOOL bCenter = !bIcon && !bMark;
        const CRect rcText(bCenter ? rc.left : nLead + nGap, rc.top, rcCommand.right, rc.bottom);
        pm.DrawControlCaption(pDC, pControl, item.strCaption, strPlain, rcText, false, bCenter != FALSE);
    }
    return sz;
}

CSize DrawTextBelowIconControl(CKLVPaintManager& pm, CDC* pDC, const ToolBarItem& item, BOOL bDraw) {
    const BOOL bSplit = item.nType == CKLVControlFace::typeSplitButtonPopup;
    // The control is as tall as the icon plus, when shown, the caption. Its width is the larger of
    // the text and the icon plus margin, with 11 px more for a split button, and never less than
    // the height. For example, a 32x32 icon, 50x13 text and a margin of 10 give 50x45.
    const int cy = (item.bCaption ? item.szText.cy : 0) + item.szIcon.cy;
    const int nIconMargin = pm.m_bNarrowCaptionMargin ? 8 : 10;
    int cx = std::max<int>(item.szText.cx, item.szIcon.cx + nIconMargin) + (bSplit ? 11 : 0);
    cx = std::max(cx, cy);
    const CSize sz = FitCustomSize(pm, item, CSize(cx, cy));
    if (!bDraw) return sz;

    DrawFace(pm, pDC, item);
    const CRect& rc = item.rc;
    const CRect rcCommand = bSplit ? pm.GetSplitButtonCommandRect(item.pControl) : rc;
    // The icon sits 4 px below the top, centred over the command part; the caption fills the space
    // below it.
    DrawIcon(pm, pDC, item, CPoint(rcCommand.CenterPoint().x - item.szIcon.cx / 2, rc.top + 4));
    if (item.bCaption) {
        const CRect rcText(rcCommand.left, rc.top + 4 + item.szIcon.cy, rcCommand.right, rc.bottom);
        pm.DrawControlCaption(pDC, item.pControl, item.strCaption, WithoutMnemonics(item.strCaption), rcText, false,
                              true);
    }
    return sz;
}

CSize DrawLargeToolBarControl(CKLVPaintManager& pm, CDC* pDC, const ToolBarItem& item, BOOL bDraw) {
    CString strLines[2];
    // With two-line captions, the caption is split into two lines; otherwise it all goes on the
    // first line. A hidden caption leaves both lines empty.
    if (pm.m_bTwoLineCaptions)
        CKLVPaintManager::SplitString(item.bCaption ? item.strCaption : CString(), strLines[0], strLines[1]);
    else if (item.bCaption)
        strLines[0] = item.strCaption;
    const BOOL bArrow = IsPopupType(item.nType);
    int cxBlock = 0;
    for (const CString& strLine : strLines) {
        // An empty line is measured as a single space, so even a captionless control gets a
        // space's width.
        const CString strPlain = strLine.IsEmpty() ? CString(" ") : WithoutMnemonics(strLine);
        cxBlock = std::max<int>(cxBlock, pDC->GetTextExtent(strPlain).cx);
    }
    // Popup types reserve 8 px beside the last line for their expand arrow.
    cxBlock += bArrow ? 8 : 0;
    // The width is at least 42 px and at least twice the text height less 3, and otherwise follows
    // the widest line.
    const int cx = std::max(std::max(2 * pm.GetTextHeight() - 3, 42), cxBlock);
    // A set control height gives three control heights; otherwise the icon height, the split
    // drop-down width and 7 px are added together.
    const int cy = pm.m_nControlHeight > 0 ? 3 * pm.m_nControlHeight
                                           : item.szIcon.cy + pm.GetSplitDropDownWidth() + 7;
    const CSize sz = FitCustomSize(pm, item, CSize(cx, cy));
    if (!bDraw) return sz;

    DrawFace(pm, pDC, item);
    const CRect& rc = item.rc;
    if (item.pImage) DrawIcon(pm, pDC, item, CPoint(rc.CenterPoint().x - item.szIcon.cx / 2, rc.top + 3));
    CRect rcTwoLines(0, 0, 0x7FFF, 0);
    // Measuring two word-broken lines and halving the result gives the font's line spacing, so
    // both caption lines are stepped by it.
    pDC->DrawText("1\n2", 3, rcTwoLines, DT_CALCRECT | DT_WORDBREAK);
    const int cyLine = rcTwoLines.Height() / 2;
    const int nBlockTop = rc.top + 3 + item.szIcon.cy + 2;
    const int nLast = strLines[1].IsEmpty() ? 0 : 1;
    CKLVControlFace* p = item.pControl;
    for (int i = 0; i <= nLast; ++i) {
        // Only the last drawn line gives up 8 px on the right, and the arrow goes there.
        const CRect rcLine(rc.left, nBlockTop + i * cyLine, rc.right - (bArrow && i == nLast ? 8 : 0),
                           nBlockTop + (i + 1) * cyLine);
        const CString strPlain = WithoutMnemonics(strLines[i]);
        pm.DrawControlCaption(pDC, p, strLines[i], strPlain, rcLine, false, true);
        if (bArrow && i == nLast) {
            // The arrow goes 6 px past the right end of the centred text on that line.
            const int x = rcLine.CenterPoint().x + pDC->GetTextExtent(strPlain).cx / 2 + 6;
            pm.DrawExpandArrow(pDC, p, CPoint(x, rcLine.CenterPoint().y), p->GetSelected(), p->GetPopuped(),
                               IsEnabled(item), FALSE);
        }
    }
    return sz;
}

}  // namespace

CSize CKLVPaintManager::DrawControlToolBarParent(CDC* pDC, CKLVControlFace* pControl, BOOL bDraw) {
    // The control's rectangle is read only when drawing; a measuring pass works from an empty one.
    ToolBarItem item{pControl, pControl->GetBarFace(), bDraw ? pControl->GetRect() : CRect(), pControl->GetType(),
                     pControl->GetStyle(), FALSE, GetControlIconSize(pControl), CSize(22, 22), nullptr, FALSE,
                     CString(), CSize(0, 0)};
    switch (item.nType) {
    case CKLVControlFace::typeButton:
    case CKLVControlFace::typePopup:
    case CKLVControlFace::typeButtonPopup:
    case CKLVControlFace::typeSplitButtonPopup:
    case CKLVControlFace::typeLabel:
    case CKLVControlFace::typeCheckBox:
    case CKLVControlFace::typeRadioButton: break;
    // Any type not listed is neither measured nor drawn and takes no room.
    default: return CSize(0, 0);
    }
    // The bar's font stays selected for the whole call, so text measured here matches the text
    // drawn later.
    CKLVFontDC font(pDC, GetCommandBarFont(item.pBar, pControl->IsItemDefault()));
    item.bVertical = item.pBar && IsVerticalDockPosition(item.pBar->GetPosition());
    if (item.pBar) item.szButton = item.pBar->GetButtonSize();
    if (ShowsIcon(item.nType, item.nStyle)) item.pImage = pControl->GetImage(item.szIcon.cx);
    item.bCaption = pControl->IsCaptionVisible();
    item.strCaption = pControl->GetCaption();
    if (item.bCaption) item.szText = pDC->GetTextExtent(WithoutMnemonics(item.strCaption));

    // The caption-below style comes first, then text below icons (only when an image was found),
    // and everything else is drawn as an ordinary button.
    if (item.nStyle == CKLVControlFace::styleCaptionBelow) return DrawLargeToolBarControl(*this, pDC, item, bDraw);
    if (item.pBar && item.pBar->IsTextBelowIcons() && item.pImage) return DrawTextBelowIconControl(*this, pDC, item, bDraw);
    return DrawToolBarButton(*this, pDC, item, bDraw);
}
