// SPDX-License-Identifier: Apache-2.0
// The paint manager's drawing: item content (icon, caption, own buttons), captions shortened in
// the middle, the whole row and the navigation buttons.
#include "toolkit/tabs/TabPainter.h"

#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/tabs/TabColors.h"
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabStyle.h"

#include <algorithm>

namespace {

// On a tab, showAlways always shows a button and showAuto only while the tab is selected.
// showNever and any other value hide it.
BOOL IsButtonShown(const CKLVTabManagerNavigateButton* pButton, const CKLVTabManagerItem* pItem) {
    return pButton->m_nShowMode == CKLVTabManagerNavigateButton::showAlways ||
           (pButton->m_nShowMode == CKLVTabManagerNavigateButton::showAuto && pItem->IsSelected());
}

// Vertical text on a vertical row, and on a horizontal row when every tab stands on end.
BOOL IsVerticalText(CKLVTabManager* pManager) {
    // Vertical row with rotated layout gives equal FALSE values, so its text is horizontal.
    return pManager->IsHorizontalPosition() == (pManager->GetLayout() == CKLVTabPainter::layoutRotated);
}

// Works on a copy; the item's caption is never changed.
CString CaptionToDraw(const CString& strCaption, BOOL bStrip) {
    CString str = strCaption;
    if (bStrip) CKLVDrawHelpers::StripMnemonicsString(str);
    return str;
}

}  // namespace

// Width of one line with the DC's current font. With DT_NOPREFIX an '&' counts as a character.
// bVertical is ignored.
int CKLVTabPainter::MeasureCaption(CDC* pDC, const CString& strCaption, BOOL /*bVertical*/) {
    CRect rc(0, 0, 0, 0);
    const CString str = CaptionToDraw(strCaption, m_bDrawTextHidePrefix);
    UINT nFormat = DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE;
    if (m_bDrawTextNoPrefix || m_bDrawTextHidePrefix) nFormat |= DT_NOPREFIX;
    pDC->DrawText(str, &rc, nFormat);
    return rc.Width();
}

// Covers every item, hidden ones included. With no items it returns 0.
int CKLVTabPainter::GetWidestCaption(CDC* pDC, CKLVTabManager* pTabManager, BOOL bVertical) {
    int nWidest = 0;
    for (int i = 0; i < pTabManager->GetItemCount(); ++i)
        nWidest = std::max(nWidest, MeasureCaption(pDC, pTabManager->GetItem(i)->GetCaption(), bVertical));
    return nWidest;
}

// With bDraw FALSE, returns the item's length along the row; with bDraw TRUE, draws and returns 0.
// The font is selected first in both cases, since measuring uses the DC's font.
int CKLVTabPainter::DrawItemContent(CDC* pDC, CKLVTabManagerItem* pItem, CRect rcItem, BOOL bDraw) {
    CKLVTabManager* pManager = pItem->GetTabManager();
    const BOOL bVertical = IsVerticalText(pManager);
    const BOOL bBold = m_bBoldSelected && pItem->IsSelected() && pManager->IsActive();
    CKLVFontDC font(pDC, bBold ? GetBoldFont(bVertical) : GetFont(bVertical));

    CSize szIcon = m_szIcon;
    // Asked without a DC, only to learn whether the item has an icon. With none, no icon room is
    // kept.
    const BOOL bHasIcon = m_bShowIcons && pManager->DrawIcon(nullptr, CPoint(), pItem, FALSE, szIcon);
    if (!bHasIcon) szIcon = CSize(0, 0);

    if (!bDraw) {
        const int nIcon = bVertical ? szIcon.cy : szIcon.cx;
        int nButtons = 0;
        for (int i = 0; i < pItem->GetButtonCount(); ++i) {
            CKLVTabManagerNavigateButton* pButton = pItem->GetButton(i);
            if (!IsButtonShown(pButton, pItem)) continue;
            const CSize sz = pButton->GetSize();
            // A 3-pixel gap precedes the first shown button: two 14-wide buttons on a horizontal
            // row add 3 + 14 + 14 = 31.
            nButtons += (nButtons == 0 ? 3 : 0) + (bVertical ? sz.cy : sz.cx);
        }
        CSize szNormal(m_nFixedTabWidth, 0), szMin(m_nMinTabWidth, 0), szMax(m_nMaxTabWidth, 0);
        // The manager may override the three sizes. A min or max of 0 means no limit.
        pManager->GetItemMetrics(&szNormal, &szMin, &szMax);
        const int nInset = m_rcButtonMargin.left + m_rcButtonMargin.right;
        const int nText = m_rcButtonText.left + m_rcButtonText.right;
        int nLength;
        // Fixed layout ignores the caption and buttons. An unselected compressed tab keeps only
        // its icon plus 8. The selected compressed tab is sized for the widest caption, so its
        // length does not depend on which tab is selected. Normal layout with default text margins
        // 6 + 6, no inset, a 16-pixel icon and a 50-pixel caption gives 78.
        if (m_nLayout == layoutFixed) nLength = szNormal.cx + nInset;
        else if (m_nLayout == layoutCompressed && !pItem->IsSelected()) nLength = nInset + nIcon + 8;
        else if (m_nLayout == layoutCompressed) nLength = nText + nInset + nIcon + GetWidestCaption(pDC, pManager, bVertical) + nButtons;
        else nLength = nText + nInset + nIcon + MeasureCaption(pDC, pItem->GetCaption(), bVertical) + nButtons;
        if (szMin.cx > 0) nLength = std::max(nLength, static_cast<int>(szMin.cx));
        // Max is applied after min, so it wins when min is larger.
        if (szMax.cx > 0) nLength = std::min(nLength, static_cast<int>(szMax.cx));
        return nLength;
    }

    m_pColorSet->SetItemTextColor(pDC, pItem);
    CRect rc = rcItem;
    // Buttons are carved off first, and the focus rectangle is taken after, so it excludes them.
    DrawItemButtons(pDC, pItem, rc, bVertical);
    const CRect rcFocus = rc;

    // Work in "along the row" (x) and "across the row" (y) terms; vertical text swaps them.
    auto along = [&](LONG& nStart, LONG& nEnd, LONG& nAcross1, LONG& nAcross2, BOOL bSwapInset) {
        // Spare length is split between both ends to centre the content: 20 spare pixels move each
        // end in by 10, while 21 moves each end in by 10 and leaves one pixel over.
        const int nExtra = pItem->m_nLength - pItem->m_nContentLength;
        if (nExtra > 0) {
            nStart += nExtra / 2;
            nEnd -= nExtra / 2;
        }
        nStart += m_rcButtonText.left + m_rcButtonMargin.left;
        // On a bottom row (or a right one for vertical text), the margin's top and bottom swap,
        // mirroring the tab.
        nAcross1 += bSwapInset ? m_rcButtonMargin.bottom : m_rcButtonMargin.top;
        nAcross2 -= bSwapInset ? m_rcButtonMargin.top : m_rcButtonMargin.bottom;
    };
    BOOL bIconDrawn = FALSE;
    if (!bVertical) {
        along(rc.left, rc.right, rc.top, rc.bottom, m_nPosition == positionBottom);
        if (bHasIcon) {
            // Room for the icon is taken even when it is too big to draw.
            if (szIcon.cx < rc.Width()) {
                pManager->DrawIcon(pDC, CPoint(rc.left - 1, rc.CenterPoint().y - szIcon.cy / 2), pItem, TRUE, szIcon);
                bIconDrawn = TRUE;
            }
            rc.left += szIcon.cx + 2;
        }
    } else {
        along(rc.top, rc.bottom, rc.left, rc.right, m_nPosition == positionRight);
        if (bHasIcon) {
            if (szIcon.cy < rc.Height()) {
                pManager->DrawIcon(pDC, CPoint(rc.CenterPoint().x - szIcon.cx / 2, rc.top - 1), pItem, TRUE, szIcon);
                bIconDrawn = TRUE;
            }
            rc.top += szIcon.cy + 2;
        }
    }
    const BOOL bShowCaption = !(m_nLayout == layoutCompressed && !pItem->IsSelected());
    if (bShowCaption) {
        if (!bVertical) {
            // After a drawn icon, the caption area gets 2 pixels back at its far end.
            if (bIconDrawn) rc.right += 2;
            rc.right -= m_rcButtonText.right + m_rcButtonMargin.right;
        } else {
            if (bIconDrawn) rc.bottom += 2;
            // Vertical captions take 4 pixels off the right text margin, never going below 0: the
            // default 6 leaves 2.
            rc.bottom -= m_rcButtonMargin.right + std::max(0, static_cast<int>(m_rcButtonText.right) - 4);
        }
        DrawCaption(pDC, pItem, rc, bVertical);
    }
    // The focus rectangle goes only on the selected tab while the manager has focus, drawn over
    // the content.
    if (pItem->IsSelected() && pManager->IsFocused()) DrawFocusRect(pDC, pItem, rcFocus);
    return 0;
}

// Places shown buttons from the end of rc inward, with the same 3-pixel lead gap as the
// measurement. Each button's rectangle is stored for hit testing. The text colour is restored
// after each button, so the caption keeps the colour chosen for the item.
void CKLVTabPainter::DrawItemButtons(CDC* pDC, CKLVTabManagerItem* pItem, CRect& rc, BOOL bVertical) {
    BOOL bFirst = TRUE;
    for (int i = 0; i < pItem->GetButtonCount(); ++i) {
        CKLVTabManagerNavigateButton* pButton = pItem->GetButton(i);
        if (!IsButtonShown(pButton, pItem)) continue;
        const CSize sz = pButton->GetSize();
        if (bFirst) (bVertical ? rc.bottom : rc.right) -= 3;
        bFirst = FALSE;
        CRect rcButton;
        if (!bVertical) {
            const int y = rc.CenterPoint().y - sz.cy / 2;
            rcButton.SetRect(rc.right - sz.cx, y, rc.right, y + sz.cy);
            rc.right -= sz.cx;
        } else {
            const int x = rc.CenterPoint().x - sz.cx / 2;
            rcButton.SetRect(x, rc.bottom - sz.cy, x + sz.cx, rc.bottom);
            rc.bottom -= sz.cy;
        }
        pButton->SetRect(rcButton);
        COLORREF clrText = pDC->GetTextColor();
        DrawNavigateButton(pDC, pButton, rcButton);
        pDC->SetTextColor(clrText);
    }
}

void CKLVTabPainter::DrawCaption(CDC* pDC, CKLVTabManagerItem* pItem, CRect rc, BOOL bVertical) {
    const CString strCaption = pItem->GetCaption();
    if (!bVertical) {
        if (rc.left >= rc.right) return;
        const BOOL bStrip = m_bDrawTextHidePrefix;
        UINT nFormat = DT_SINGLELINE | m_nDrawTextFormat;
        if (m_bDrawTextNoPrefix || bStrip) nFormat |= DT_NOPREFIX;
        const CString str = CaptionToDraw(strCaption, bStrip);
        if (m_bDrawTextMiddleEllipsis) {
            DrawTextMiddleEllipsis(pDC, str, rc, nFormat);
            return;
        }
        if (m_bDrawTextEndEllipsis) nFormat |= DT_END_ELLIPSIS;
        // Placed glyph by glyph, a caption may end a pixel or two past the width it measures:
        // given that width, it is not clipped, its ink reaching into the tab's text margin.
        if (MeasureCaption(pDC, strCaption, FALSE) <= rc.Width()) nFormat |= DT_NOCLIP;
        pDC->DrawText(str, &rc, nFormat);
        return;
    }
    // A vertical caption needs more than 8 pixels of length.
    if (rc.Height() <= 8) return;
    // Vertical captions strip mnemonics whenever m_bDrawTextNoPrefix is off, and are always drawn
    // with DT_NOPREFIX.
    const CString str = CaptionToDraw(strCaption, !m_bDrawTextNoPrefix);
    TEXTMETRICA tm = {};
    pDC->GetTextMetrics(&tm);
    // The font runs top to bottom: its text cell lies left of the origin.
    const int x = rc.CenterPoint().x + tm.tmHeight / 2 - (m_nPosition == positionRight ? 1 : 0);
    CRect rcText(x, rc.top, x + rc.Height(), rc.bottom);
    UINT nFormat = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE;
    if (m_bDrawTextMiddleEllipsis) {
        DrawTextMiddleEllipsis(pDC, str, rcText, nFormat);
        return;
    }
    if (m_bDrawTextEndEllipsis) nFormat |= DT_END_ELLIPSIS;
    pDC->DrawText(str, &rcText, nFormat);
}

// Captions containing a backslash are left to DrawText's path ellipsis. Others keep n characters,
// the first half (rounded up) from the start and the rest from the end. With room 100, dots 12,
// full width 200 and 40 characters, the first guess is n = 17 (9 from the front, 8 from the back),
// then adjusted by measuring. The result is drawn with DT_NOPREFIX from the measured text.
void CKLVTabPainter::DrawTextMiddleEllipsis(CDC* pDC, const CString& strText, CRect rc, UINT nFormat) {
    if (strText.Find('\\') >= 0) {
        pDC->DrawText(strText, &rc, nFormat | DT_PATH_ELLIPSIS);
        return;
    }
    const CString strMeasured = (nFormat & DT_NOPREFIX) ? strText : [&] {
        CString str = strText;
        CKLVDrawHelpers::StripMnemonicsString(str);
        return str;
    }();
    auto width = [&](const CString& str) { return static_cast<int>(pDC->GetTextExtent(str).cx); };
    const int nRoom = rc.Width(), nFull = width(strMeasured);
    if (nFull <= nRoom) {
        pDC->DrawText(strText, &rc, nFormat);
        return;
    }
    const int nDots = width("...");
    // With no room beyond the dots, only "..." is drawn.
    if (nRoom <= nDots) {
        pDC->DrawText("...", &rc, nFormat);
        return;
    }
    const int nLength = strMeasured.GetLength();
    auto parts = [&](int n) { return strMeasured.Left(n - n / 2) + strMeasured.Right(n / 2); };
    // The proportional first guess. The growing loop stops before the kept text reaches the room
    // left after the dots, and the shrinking loop makes sure it fits.
    int n = std::clamp(nLength * (nRoom - nDots) / std::max(1, nFull), 0, nLength);
    while (n < nLength && width(parts(n + 1)) < nRoom - nDots) ++n;
    while (n > 0 && width(parts(n)) > nRoom - nDots) --n;
    const CString str = strMeasured.Left(n - n / 2) + "..." + strMeasured.Right(n / 2);
    pDC->DrawText(str, &rc, nFormat | DT_NOPREFIX);
}

// Leaves the DC's text colour black and its background white afterwards.
void CKLVTabPainter::DrawFocusRect(CDC* pDC, CKLVTabManagerItem*, CRect rc) {
    if (!m_bDrawFocusRect) return;
    rc.DeflateRect(3, 3);
    pDC->SetTextColor(0);
    pDC->SetBkColor(0xFFFFFF);
    pDC->DrawFocusRect(&rc);
}

// The colour set fills the button and may set the text colour, which then serves as both pen and
// brush. A disabled button gets a null brush, so its shapes are only outlined.
void CKLVTabPainter::DrawNavigateButton(CDC* pDC, CKLVTabManagerNavigateButton* pButton, CRect& rc) {
    m_pColorSet->FillNavigateButton(pDC, pButton, rc);
    const COLORREF clr = pDC->GetTextColor();
    CKLVPenDC pen(AfxGetSafeHdc(pDC), clr);
    if (pButton->m_bEnabled) {
        CKLVBrushDC brush(AfxGetSafeHdc(pDC), clr);
        pButton->Draw(pDC, rc);
    } else {
        HGDIOBJ hOldBrush = pDC->SelectObject(::GetStockObject(NULL_BRUSH));
        pButton->Draw(pDC, rc);
        pDC->SelectObject(hOldBrush);
    }
}

// The appearance set draws the control; the default drawing is DrawTabRow.
void CKLVTabPainter::DrawTabControl(CKLVTabManager* pTabManager, CDC* pDC, CRect rcControl) {
    m_pAppearanceSet->DrawTabControl(pTabManager, pDC, rcControl);
}

// Order: optional two-ring static frame, background, control margin, header fill, then the items
// clipped to the header, and last the navigation buttons unclipped. The second frame deflation
// leaves out the side named top after rotation by position.
void CKLVTabPainter::DrawTabRow(CKLVTabManager* pTabManager, CDC* pDC, CRect rc) {
    if (m_bStaticFrame) {
        pDC->Draw3dRect(&rc, CKLVTabColors::GetColor(m_pColorSet->clrFrameBorder), CKLVTabColors::GetColor(m_pColorSet->clrFrameBorder));
        DeflateRectEx(rc, 1, 1, 1, 1, m_nPosition);
        const COLORREF clrFace = CKLVTabColors::GetColor(m_pColorSet->clrButtonFace);
        pDC->Draw3dRect(&rc, clrFace, clrFace);
        DeflateRectEx(rc, 1, 0, 1, 1, m_nPosition);
    }
    if (m_bFillBackground) pDC->FillSolidRect(&rc, CKLVTabColors::GetColor(m_pColorSet->clrButtonFace));
    DeflateRectEx(rc, m_rcControlMargin, m_nPosition);
    pDC->SetBkMode(TRANSPARENT);
    if (m_bFillBackground) m_pAppearanceSet->FillHeader(pTabManager, pDC, rc);

    CRect rcClipBox;
    pDC->GetClipBox(&rcClipBox);
    if (m_bClipHeader) rcClipBox.IntersectRect(rcClipBox, pTabManager->m_rcHeaderRect);
    if (!rcClipBox.IsRectEmpty()) {
        // SaveDC is used only when clipping, so RestoreDC removes both the header clip and the
        // excluded corners.
        const int nSaved = m_bClipHeader ? pDC->SaveDC() : 0;
        if (m_bClipHeader) {
            pDC->IntersectClipRect(&rcClipBox);
            m_pColorSet->ExcludeCorners(pDC, m_pAppearanceSet->GetClientEdge(pTabManager->m_rcHeaderRect), pTabManager);
        }
        // Rows are drawn last to first, so row 0 ends up on top.
        for (int nRow = pTabManager->GetRows()->GetRowCount() - 1; nRow >= 0; --nRow)
            DrawRowItems(pTabManager, pDC, rcClipBox, nRow);
        if (m_bClipHeader) pDC->RestoreDC(nSaved);
    }
    // Buttons come last, so they lie over the items. An empty rectangle marks a hidden button.
    for (int i = pTabManager->GetNavigateButtonCount() - 1; i >= 0; --i) {
        CKLVTabManagerNavigateButton* pButton = pTabManager->GetNavigateButton(i);
        CRect rcButton = pButton->GetRect();
        if (!rcButton.IsRectEmpty()) DrawNavigateButton(pDC, pButton, rcButton);
    }
}

// The row's range is clamped to valid item indexes. Hidden items and items outside the clip box
// are skipped. The selected item, if it lies in this row, is drawn last so it overlaps its
// neighbours.
void CKLVTabPainter::DrawRowItems(CKLVTabManager* pTabManager, CDC* pDC, const CRect& rcClipBox, int nRow) {
    const CKLVTabRows::ROW& row = pTabManager->GetRows()->GetAt(nRow);
    const int nFirst = std::max(0, row.nFirstItem), nLast = std::min(row.nLastItem, pTabManager->GetItemCount() - 1);
    CKLVTabManagerItem* pSelected = pTabManager->GetSelectedItem();
    auto draw = [&](CKLVTabManagerItem* pItem) {
        if (!pItem->IsVisible()) return;
        CRect rcDraw = m_pAppearanceSet->GetItemDrawRect(pItem), rcMeet;
        if (rcMeet.IntersectRect(rcDraw, rcClipBox)) m_pAppearanceSet->DrawItem(pDC, pItem);
    };
    const int nSelected = pSelected && pSelected->m_nIndex >= nFirst && pSelected->m_nIndex <= nLast ? pSelected->m_nIndex : -1;
    // Centred selection: tabs before it are drawn left to right and tabs after it right to left,
    // so each tab overlaps toward the selection.
    if (m_pAppearanceSet->m_bSelectedCentred && nSelected >= 0) {
        for (int i = nFirst; i < nSelected; ++i) draw(pTabManager->GetItem(i));
        for (int i = nLast; i > nSelected; --i) draw(pTabManager->GetItem(i));
    } else {
        // Otherwise tabs are drawn last to first, so each tab overlaps the one after it.
        for (int i = nLast; i >= nFirst; --i)
            if (i != nSelected) draw(pTabManager->GetItem(i));
    }
    if (nSelected >= 0) draw(pSelected);
}
