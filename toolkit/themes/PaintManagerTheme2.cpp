// SPDX-License-Identifier: Apache-2.0
// Theme 2's button states, grippers, separators, borders, tear-off strip, gutter, dock bars and
// status-bar frames.
#include "toolkit/themes/PaintManagerTheme2.h"

#include "toolkit/commandbars/DialogBar.h"
#include "toolkit/themes/ThemeControlState.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"

#include <algorithm>

namespace {

// A dock bar whose style has either of these two bits is painted in one flat colour by FillDockBar
// instead of the gradient.
const DWORD kFixedDockStyles = 0x0100 | 0x4000;

// True for every position value from barTop through barFloating inclusive, so floating bars count
// as docked here; any value outside that range sends DrawRectangle and DrawSeparator to Theme1.
BOOL IsDockedPosition(int nPosition) { return nPosition >= CKLVCommandBar::barTop && nPosition <= CKLVCommandBar::barFloating; }

}  // namespace

// All gradients of this theme go through the shared draw helpers. pClip is passed on unchanged;
// FillDockBar passes a wider gradient rectangle with the real client rectangle as the clip.
void CKLVPaintManagerTheme2::FillGradient(CDC* pDC, CRect rc, const CKLVGradientColorValue& grc, BOOL bHorizontal,
                                          const CRect* pClip) {
    GetDrawHelpers()->GradientFillValue(pDC, rc, grc, bHorizontal, pClip);
}

// The order of the tests sets priority. For example, enabled with nChecked 1, nSelected 0 and
// nPressed 0 gives m_grcChecked with frame 37, while the same item when hot gives m_grcPressed
// with frame 50.
BOOL CKLVPaintManagerTheme2::DrawSchemeState(CDC* pDC, CRect rc, int nSelected, int nPressed, int nEnabled,
                                             int nChecked, BOOL bHorizontal) {
    const CKLVGradientColorValue* pGradient = nullptr;
    int nFrame = -1;
    if (nEnabled) {
        // A checked value of 2 that is neither hot nor pressed gets only a frame and no gradient.
        if (nChecked == 2 && !nSelected && !nPressed) {
            FillFrame(pDC, rc, 50, 51);
            return TRUE;
        }
        // Checked and hot is tested before the pressed cases. nPressed 2 or 3 counts as pressed
        // even without selection. An enabled item that is idle and unchecked returns FALSE and
        // draws nothing.
        if (nChecked && nSelected && !nPressed)
            pGradient = &m_grcPressed, nFrame = 50;
        else if (nChecked == 1 && !nSelected && !nPressed)
            pGradient = &m_grcChecked, nFrame = 37;
        else if (nPressed == 2 || nPressed == 3 || (nSelected && nPressed))
            pGradient = &m_grcPressed, nFrame = 50;
        else if (!nSelected && !nPressed)
            return FALSE;
        else
            pGradient = &m_grcHot, nFrame = 32;
    } else if (nSelected == 2 || nSelected == 3) {
        // Disabled items still show a state when nSelected is 2 or 3, using the pressed gradient
        // if checked and the hot one otherwise.
        pGradient = nChecked ? &m_grcPressed : &m_grcHot, nFrame = 50;
    } else if (nChecked) {
        pGradient = &m_grcChecked, nFrame = 58;
    } else {
        return FALSE;
    }
    // The gradient is filled first so that the frame drawn after it stays on top.
    FillGradient(pDC, rc, *pGradient, bHorizontal);
    Draw3dRect(pDC, rc, nFrame, nFrame);
    return TRUE;
}

void CKLVPaintManagerTheme2::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, int nEnabled,
                                           BOOL bChecked, BOOL bPopuped, int nBarType, int nBarPosition) {
    // The popuped state wins over every other flag and is never passed to Theme1.
    if (bPopuped) {
        FillGradient(pDC, rc, m_grcPopuped, FALSE);
        Draw3dRect(pDC, rc, 43, 43);
        return;
    }
    // Theme1 draws the state when scheme colours are off, when the bar is a popup, or when the
    // position is not docked. bPopuped is passed as FALSE because that case has already returned.
    if (!m_bSchemeColors || nBarType == CKLVCommandBar::barTypePopup || !IsDockedPosition(nBarPosition)) {
        CKLVPaintManagerTheme1::DrawRectangle(pDC, rc, bSelected, bPressed, nEnabled, bChecked, FALSE, nBarType,
                                              nBarPosition);
        return;
    }
    // Vertical docks ask for a horizontal gradient. The return value is ignored, so a FALSE state
    // leaves the rectangle unpainted.
    DrawSchemeState(pDC, rc, bSelected, bPressed, nEnabled, bChecked, IsVerticalDockPosition(nBarPosition));
}

// A 2x2 light square over a 2x2 dark square. The callers here put the dark one a pixel up and
// left, which gives an etched dot.
void CKLVPaintManagerTheme2::DrawDots(CDC* pDC, CPoint ptLight, CPoint ptDark) {
    pDC->FillSolidRect(ptLight.x, ptLight.y, 2, 2, GetThemeColor(COLOR_WINDOW));
    pDC->FillSolidRect(ptDark.x, ptDark.y, 2, 2, GetThemeColor(38));
}

CSize CKLVPaintManagerTheme2::DrawCommandBarCaption(CDC* pDC, CKLVCommandBarFace* pBarFace, BOOL bDraw) {
    CKLVCommandBar* pBar = KLVTheme::BarOf(pBarFace);
    // Dialog bars always get the tall dialog-bar gripper, whatever their position.
    if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
    const int nPosition = pBar->GetPosition();
    if (nPosition == CKLVCommandBar::barPopup || nPosition == CKLVCommandBar::barFloating)
        return CKLVPaintManagerTheme1::DrawCommandBarCaption(pDC, pBar, bDraw);
    const BOOL bVertical = IsVerticalDockPosition(nPosition);
    if (!bVertical && nPosition != CKLVCommandBar::barTop && nPosition != CKLVCommandBar::barBottom) return CSize(0, 0);
    // In the measuring pass, vertical docks reserve 9 pixels of height and top/bottom docks 6
    // pixels of width.
    if (!bDraw) return bVertical ? CSize(0, 9) : CSize(6, 0);
    CRect rc;
    if (pBar->GetSafeHwnd()) pBar->GetClientRect(&rc);
    // The dots run along the bar's short side, stopping 7 pixels before its end.
    const int nLength = (bVertical ? rc.Width() : rc.Height()) - 7;
    if (nLength >= 6) {
        // For example, a horizontal bar with client height 30 gives nLength 23. k takes the values
        // 8, 12, 16, 20 and 24, so five dots are drawn with their dark squares at y 5 through 21.
        for (int k = 8; k - 3 < nLength; k += 4) {
            if (bVertical)
                DrawDots(pDC, CPoint(k - 2, 7), CPoint(k - 3, 6));
            else
                DrawDots(pDC, CPoint(7, k - 2), CPoint(6, k - 3));
        }
    }
    // The drawing pass reports no size; only the measuring pass returns space.
    return CSize(0, 0);
}

CSize CKLVPaintManagerTheme2::DrawDialogBarGripper(CDC* pDC, CKLVCommandBarFace* pBarFace, BOOL bDraw) {
    CKLVCommandBar* pBar = KLVTheme::BarOf(pBarFace);
    // The height is at least 25 and grows with the text, so m_nTextHeight 22 gives 28.
    const int h = std::max(25, m_nTextHeight + 6);
    if (!bDraw) return CSize(8, h);
    CRect rc;
    if (pBar->GetSafeHwnd()) pBar->GetClientRect(&rc);
    rc.DeflateRect(3, 3);
    auto* pDialogBar = DYNAMIC_DOWNCAST(CKLVDialogBar, pBar);
    const BOOL bActive = pDialogBar && pDialogBar->IsActive();
    // An inactive bar gets the body gradient. An active bar gets the checked gradient under scheme
    // colours, and a fill in colour 36 otherwise.
    if (!bActive)
        FillGradient(pDC, rc, m_grcBarBody, FALSE);
    else if (m_bSchemeColors)
        FillGradient(pDC, rc, m_grcChecked, FALSE);
    else
        FillFrame(pDC, rc, -1, 36);
    // The dots run from 4 below the deflated top while y stays under rc.top + h - 5. With h 25 and
    // rc.top 3, y takes 7, 11, 15 and 19, so four dots are drawn.
    for (int y = rc.top + 4; y < rc.top + h - 5; y += 4) DrawDots(pDC, CPoint(6, y + 1), CPoint(5, y));
    return CSize(8, h);
}

CSize CKLVPaintManagerTheme2::DrawSeparator(CDC* pDC, CKLVCommandBarFace* pBar, CKLVControlFace* pControlFace,
                                            BOOL bDraw) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    // Without a bar, the separator is laid out as if on a top dock.
    const int nPosition = pBar ? pBar->GetPosition() : CKLVCommandBar::barTop;
    const BOOL bPopup = pBar && pBar->GetType() == CKLVCommandBar::barTypePopup;
    if (bPopup || !IsDockedPosition(nPosition))
        return CKLVPaintManagerTheme1::DrawSeparator(pDC, pBar, pControl, bDraw);
    const BOOL bFloating = nPosition == CKLVCommandBar::barFloating;
    // The measuring pass, or a missing control, returns width only for floating bars and 6 by 6
    // for docked ones.
    if (!bDraw || !pControl) return bFloating ? CSize(6, 0) : CSize(6, 6);
    const BOOL bWrap = pControl->GetWrap();
    // A wrapping separator on a floating bar takes no space and draws nothing.
    if (bFloating && bWrap) return CSize(0, 0);
    const CRect rc = pControl->GetRect(), rcRow = pControl->GetRowRect();
    const COLORREF clrLine = GetThemeColor(39), clrLight = GetThemeColor(COLOR_BTNHIGHLIGHT);
    // Wrap separators always get the light line; ordinary ones get it only when m_bFlatSeparators
    // is off.
    const BOOL bHighlight = bWrap || !m_bFlatSeparators;
    // On a vertical dock, a wrap runs down beside the row and an ordinary separator runs across
    // above the control. Horizontal docks swap the two. Each light line sits one pixel right of or
    // below the dark one.
    if (IsVerticalDockPosition(nPosition)) {
        if (bWrap) {
            VerticalLine(pDC, rcRow.right + 2, rcRow.top + 4, rcRow.bottom, clrLine);
            VerticalLine(pDC, rcRow.right + 3, rcRow.top + 5, rcRow.bottom + 1, clrLight);
        } else {
            HorizontalLine(pDC, rcRow.left + 4, rc.top - 4, rcRow.right - 4, clrLine);
            if (bHighlight) HorizontalLine(pDC, rcRow.left + 5, rc.top - 3, rcRow.right - 3, clrLight);
        }
    } else if (bWrap) {
        HorizontalLine(pDC, rcRow.left + 4, rcRow.top - 4, rcRow.right, clrLine);
        HorizontalLine(pDC, rcRow.left + 5, rcRow.top - 3, rcRow.right + 1, clrLight);
    } else {
        VerticalLine(pDC, rc.left - 4, rcRow.top + 4, rcRow.bottom - 4, clrLine);
        if (bHighlight) VerticalLine(pDC, rc.left - 3, rcRow.top + 5, rcRow.bottom - 3, clrLight);
    }
    return CSize(0, 0);
}

CRect CKLVPaintManagerTheme2::GetCommandBarBorders(CKLVCommandBarFace* pBar) {
    const int nPosition = pBar ? pBar->GetPosition() : CKLVCommandBar::barNone;
    // Top and bottom docks get a 4-pixel left border and 2 pixels elsewhere. Every other position,
    // including a null bar treated as barNone, uses Theme1.
    if (nPosition == CKLVCommandBar::barTop || nPosition == CKLVCommandBar::barBottom) return CRect(4, 2, 2, 2);
    return CKLVPaintManagerTheme1::GetCommandBarBorders(pBar);
}

CSize CKLVPaintManagerTheme2::DrawPopupTearOffStrip(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) {
    if (!bDraw) return CSize(0, 9);
    // The strip is built from (1,1), not from rc.left and rc.top; only rc.right and rc.Height()
    // are used.
    CRect rcStrip(1, 1, rc.right + 1, rc.Height() + 1);
    FillFrame(pDC, rcStrip, -1, 41);
    rcStrip.DeflateRect(1, 1);
    if (bSelected)
        FillFrame(pDC, rcStrip, 32, 31);
    else
        pDC->FillSolidRect(rcStrip, m_clrTearOff);
    // The dots extend at most 32 pixels to each side of the centre. A width of 50 gives 15, and a
    // width of 20 gives 0, so no dots are drawn.
    const int nHalf = std::min(32, rc.Width() / 2 - 10);
    const int c = rcStrip.CenterPoint().x;
    if (nHalf > 0) {
        // Each step of 4 draws a dark square at (x-3, 4) and a light square at (x-2, 5).
        for (int x = c - nHalf + 3; x - 3 < c + nHalf; x += 4) {
            pDC->FillSolidRect(x - 2, 5, 2, 2, GetThemeColor(COLOR_BTNHIGHLIGHT));
            pDC->FillSolidRect(x - 3, 4, 2, 2, GetThemeColor(38));
        }
    }
    return CSize(0, 9);
}

void CKLVPaintManagerTheme2::FillPopupGutter(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) {
    // Expanded popups use their own gutter gradient, and the gutter gradient runs horizontally.
    FillGradient(pDC, CRect(x, y, x + cx, y + cy), bExpanded ? m_grcExpandedGutter : m_grcBarBody, TRUE);
}

void CKLVPaintManagerTheme2::FillDockBar(CDC* pDC, CWnd* pDockBar, int /*nPosition*/) {
    CRect rc;
    pDockBar->GetClientRect(&rc);
    // Either fixed style bit gives a solid fill in the dock gradient's end colour.
    if (pDockBar->GetStyle() & kFixedDockStyles) {
        pDC->FillSolidRect(rc, m_grcDockBar.m_clrTo);
        return;
    }
    // The gradient is at least half the screen wide but is clipped to the client rectangle, so a
    // narrow dock bar shows only the leading part of the same ramp.
    const CRect rcGradient(rc.left, rc.top, rc.left + std::max<int>(rc.Width(), ::GetSystemMetrics(SM_CXSCREEN) / 2),
                           rc.bottom);
    FillGradient(pDC, rcGradient, m_grcDockBar, TRUE, &rc);
}

void CKLVPaintManagerTheme2::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL bGripperPane) {
    // With the visual style enabled and an open status-bar theme handle, Theme1 draws the border;
    // otherwise it is a one-colour outline.
    if (m_bUseStatusVisualStyle && m_themeStatusBar.GetThemeHandle()) {
        CKLVPaintManagerTheme1::DrawStatusBarPaneBorder(pDC, rc, bGripperPane);
        return;
    }
    pDC->Draw3dRect(rc, m_clrStatusPane, m_clrStatusPane);
}

void CKLVPaintManagerTheme2::DrawStatusBarGripper(CDC* pDC, CRect rc) {
    // The themed case skips Theme1 and goes straight to CKLVPaintManager.
    if (m_bUseStatusVisualStyle && m_themeStatusBar.GetThemeHandle()) {
        CKLVPaintManager::DrawStatusBarGripper(pDC, rc);
        return;
    }
    const int w = rc.Width(), h = rc.Height();
    const CPoint o = rc.TopLeft();
    // Each call draws one 45-degree line from (x0, bottom) up to the right edge, with its own pen
    // selected for that line.
    auto diagonal = [&](int x0, COLORREF clr) {
        CKLVPenDC pen(pDC->GetSafeHdc(), clr);
        pDC->MoveTo(o.x + x0, o.y + h - 1);
        pDC->LineTo(o.x + w, o.y + h - 1 - (w - x0));
    };
    // Three groups 5 pixels apart. With a width of 12, the first group draws shadow lines from x0
    // 12, 11 and 10 and a highlight from 9.
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) diagonal(w - k - 5 * i, GetThemeColor(COLOR_BTNSHADOW));
        diagonal(w - 3 - 5 * i, GetThemeColor(COLOR_BTNHIGHLIGHT));
    }
}

BOOL CKLVPaintManagerTheme2::HasDockFlags(CKLVCommandBar* pBar) {
    if (IsFlatToolBar(pBar)) return FALSE;
    // Only the low four bits of m_dwStyle are read, and only after the flat tool-bar check.
    return (pBar->m_dwStyle & 0x0F) != 0;
}
