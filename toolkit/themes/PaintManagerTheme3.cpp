// SPDX-License-Identifier: Apache-2.0
// Theme 3's refresh, button states, bars, grippers and separators.
#include "toolkit/themes/PaintManagerTheme3.h"

#include "classlib/WinApp.h"
#include "toolkit/themes/ThemeControlState.h"
#include "toolkit/common/DCScopes.h"

#include <algorithm>

using KLVTheme::BarPositionOf;
using KLVTheme::BarTypeOf;

namespace {

// Parts, states and properties the platform's visual styles publish.
enum {
    // Part, state and property numbers of several style classes share this one enum. Values repeat
    // across classes, so each must be passed with the theme it belongs to, for example rebar parts
    // with m_themeRebar.
    kRebarBackground = 0, kRebarGripper = 1, kRebarGripperVert = 2, kRebarBand = 3,
    kToolBarBackground = 0, kToolBarButton = 1, kToolBarSplit = 3, kToolBarSplitDropDown = 4,
    kToolBarSeparator = 5, kToolBarSeparatorVert = 6,
    kWindowSmallCaption = 2, kWindowFrameLeft = 10, kWindowFrameRight = 11, kWindowFrameBottom = 12,
    kPropTextColor = 3803, kPropEdgeHighlight = 3805, kPropEdgeShadow = 3806,
    kSysFlatMenus = 1001,
    kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4, kStateChecked = 5, kStateHotChecked = 6,
};

// The SystemParametersInfoA query whose BOOL result seeds m_bFlatMenus.
const UINT kSpiGetFlatMenu = 0x1022;
// Width in pixels of the drop-down part at the right end of a split button.
const int kSplitPart = 12;

// Pressed values 2 and 3 count as pressed even when the control is not selected; any other
// non-zero value also needs selection.
BOOL IsPressedDown(int nPressed) { return nPressed == 2 || nPressed == 3; }

}  // namespace

// The checks run in priority order. A disabled control shows pressed if checked and disabled
// otherwise. nChecked 2 counts as unchecked, and an enabled popped-up control shows pressed. A
// checked control with nPressed non-zero falls through to the pressed and hot tests. Example:
// enabled, unchecked, nSelected 0 and nPressed 1 give normal, while nPressed 2 gives pressed.
int KLVToolBarButtonState(int nSelected, int nPressed, int nEnabled, int nChecked, BOOL bPopuped) {
    if (!nEnabled) return nChecked ? kStatePressed : kStateDisabled;
    if (nChecked == 2) nChecked = 0;
    if (bPopuped) return kStatePressed;
    if (nChecked == 1 && !nPressed) return nSelected ? kStateHotChecked : kStateChecked;
    if ((nSelected && nPressed) || IsPressedDown(nPressed)) return kStatePressed;
    return nSelected ? kStateHot : kStateNormal;
}

// Turns faded icons on and shadows off, and requests the status and button visual styles. Popup
// text uses the menu-text colour.
CKLVPaintManagerTheme3::CKLVPaintManagerTheme3() {
    m_iconsInfo.bUseFadedIcons = TRUE;
    m_iconsInfo.bIconsWithShadow = FALSE;
    m_bUseStatusVisualStyle = TRUE;
    m_bUseButtonVisualStyle = TRUE;
    m_nPopupTextColor = COLOR_MENUTEXT;
}

// Closes all five style handles that RefreshMetrics opens.
CKLVPaintManagerTheme3::~CKLVPaintManagerTheme3() {
    m_themeSpin.CloseThemeData();
    m_themeWindow.CloseThemeData();
    m_themeComboBox.CloseThemeData();
    m_themeToolBar.CloseThemeData();
    m_themeRebar.CloseThemeData();
}

// Theme 0's metrics come first. The five styles are then opened for the main window, or a null
// window if there is none, and the colours that depend on them are read.
void CKLVPaintManagerTheme3::RefreshMetrics() {
    CKLVPaintManagerTheme0::RefreshMetrics();
    CWnd* pMain = AfxGetMainWnd();
    const HWND hWnd = pMain ? pMain->GetSafeHwnd() : nullptr;
    m_themeToolBar.OpenThemeData(hWnd, L"TOOLBAR");
    m_themeRebar.OpenThemeData(hWnd, L"REBAR");
    m_themeComboBox.OpenThemeData(hWnd, L"COMBOBOX");
    m_themeWindow.OpenThemeData(hWnd, L"WINDOW");
    m_themeSpin.OpenThemeData(hWnd, L"SPIN");

    BOOL bFlat = FALSE;
    // TRUE only when the query succeeds and reports flat menus.
    m_bFlatMenus = ::SystemParametersInfoA(kSpiGetFlatMenu, 0, &bFlat, 0) && bFlat;

    COLORREF clr = 0;
    // Each edge colour comes from the rebar band style. It falls back to a system colour when the
    // style is missing or the query fails, and clr is used only after a successful query.
    m_clrRebarEdgeShadow = m_themeRebar.GetThemeHandle() &&
                                   SUCCEEDED(m_themeRebar.GetThemeColor(kRebarBand, 0, kPropEdgeShadow, &clr))
                               ? clr
                               : GetThemeColor(COLOR_BTNSHADOW);
    m_clrRebarEdgeHighlight = m_themeRebar.GetThemeHandle() &&
                                      SUCCEEDED(m_themeRebar.GetThemeColor(kRebarBand, 0, kPropEdgeHighlight, &clr))
                                  ? clr
                                  : GetThemeColor(COLOR_BTNHIGHLIGHT);
    // Button text follows the tool-bar style's text colour when it can be read; otherwise the
    // table entry keeps its value from theme 0.
    if (m_themeToolBar.GetThemeHandle() &&
        SUCCEEDED(m_themeToolBar.GetThemeColor(kToolBarBackground, 0, kPropTextColor, &clr)))
        m_arrColors[COLOR_BTNTEXT].SetStandardValue(clr);
    // A second source for the flat-menu setting, asked only when the system query did not report
    // flat menus.
    if (!m_bFlatMenus && m_themeRebar.GetThemeHandle()) m_bFlatMenus = m_themeRebar.GetThemeSysBool(kSysFlatMenus);
    // Without flat menus, the menu highlight entry is set to the ordinary highlight colour.
    if (!m_bFlatMenus) m_arrColors[COLOR_MENUHILIGHT].SetStandardValue(GetThemeColor(COLOR_HIGHLIGHT));
}

// Every themed background in this class is drawn through here; pClip, when not null, limits the
// paint.
void CKLVPaintManagerTheme3::DrawPart(CKLVWinThemeWrapper& theme, CDC* pDC, int nPart, int nState, CRect rc,
                                      const CRect* pClip) {
    theme.DrawThemeBackground(AfxGetSafeHdc(pDC), nPart, nState, rc, pClip);
}

// Themed case: unchecked entries of popup bars (bChecked 0 or negative) get a highlight rectangle
// only while selected or pressed, and nothing otherwise. Every other case is a tool-bar button,
// whose state comes from KLVToolBarButtonState, where bChecked 2 counts as unchecked.
void CKLVPaintManagerTheme3::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, int nEnabled,
                                           BOOL bChecked, BOOL bPopuped, int nBarType, int nBarPosition) {
    if (!IsThemed()) {
        CKLVPaintManagerTheme0::DrawRectangle(pDC, rc, bSelected, bPressed, nEnabled, bChecked, bPopuped, nBarType,
                                              nBarPosition);
        return;
    }
    if (nBarType == CKLVCommandBar::barTypePopup && bChecked <= 0) {
        if (bSelected || bPressed) Rectangle(pDC, rc, COLOR_HIGHLIGHT, COLOR_MENUHILIGHT);
        return;
    }
    DrawPart(m_themeToolBar, pDC, kToolBarButton, KLVToolBarButtonState(bSelected, bPressed, nEnabled, bChecked, bPopuped),
             rc);
}

// Themed case: the button part's state is chosen in this order: disabled, pressed while selected,
// checked, hot when popped up or selected, and otherwise normal.
void CKLVPaintManagerTheme3::DrawSplitButtonFrame(CDC* pDC, CKLVControlFace* pControl, CRect rc) {
    if (!IsThemed()) {
        CKLVPaintManagerTheme0::DrawSplitButtonFrame(pDC, pControl, rc);
        return;
    }
    const int nEnabled = pControl->GetEnabled(), nSelected = pControl->GetSelected();
    const BOOL bPopuped = pControl->GetPopuped();
    int nState = kStateNormal;
    if (!nEnabled)
        nState = kStateDisabled;
    else if (pControl->GetPressed() && nSelected)
        nState = kStatePressed;
    else if (pControl->GetChecked())
        nState = kStateChecked;
    else if (bPopuped || nSelected)
        nState = kStateHot;
    // The button part leaves the rightmost kSplitPart pixels to the arrow: for rc 0..40 the button
    // spans 0..28 and the arrow spans 28..40.
    DrawPart(m_themeToolBar, pDC, kToolBarSplit, nState, CRect(rc.left, rc.top, rc.right - kSplitPart, rc.bottom));
    // The arrow shows pressed while popped up. It shows disabled when nEnabled is 3, a value the
    // button part treats as enabled. Otherwise it copies the button's state.
    const int nDropState = bPopuped ? kStatePressed : nEnabled == 3 ? kStateDisabled : nState;
    DrawPart(m_themeToolBar, pDC, kToolBarSplitDropDown, nDropState,
             CRect(rc.right - kSplitPart, rc.top, rc.right, rc.bottom));
}

// All four must hold: the control is popup-type, it sits on a menu bar, menus are flat, and the
// bar's position is not popup.
BOOL CKLVPaintManagerTheme3::IsFlatMenuBarPopup(CKLVControl* pControl) const {
    return pControl->GetType() == CKLVControl::typePopup && BarTypeOf(pControl) == CKLVCommandBar::barTypeMenuBar &&
           m_bFlatMenus && BarPositionOf(pControl) != CKLVCommandBar::barPopup;
}

// Outside the flat menu-bar case, theme 0 draws the entry. Inside it, only an active control
// (selected, popped up or pressed) gets a highlight rectangle, and an idle one draws nothing.
void CKLVPaintManagerTheme3::DrawControlEntry(CDC* pDC, CKLVControlFace* pControlFace) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    if (!IsThemed() || !IsFlatMenuBarPopup(pControl)) {
        CKLVPaintManagerTheme0::DrawControlEntry(pDC, pControl);
        return;
    }
    if (pControl->GetSelected() || pControl->GetPopuped() || pControl->GetPressed())
        Rectangle(pDC, pControl->GetRect(), -1, COLOR_HIGHLIGHT);
}

// Pairs with DrawControlEntry: the same condition that draws the highlight there switches the text
// to the highlight-text colour here.
COLORREF CKLVPaintManagerTheme3::GetControlTextColor(CKLVControlFace* pControlFace) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    if (IsThemed() && IsFlatMenuBarPopup(pControl) &&
        (pControl->GetSelected() || pControl->GetPopuped() || pControl->GetPressed()))
        return GetThemeColor(COLOR_HIGHLIGHTTEXT);
    return CKLVPaintManagerTheme0::GetControlTextColor(pControl);
}

// pOwner's window rectangle, in pBar's client co-ordinates, sets where the band background lies,
// and pBar's client rectangle clips it. Bars with one owner therefore paint from one origin.
void CKLVPaintManagerTheme3::FillRebarBackground(CDC* pDC, CWnd* pBar, CWnd* pOwner) {
    CRect rcClient, rcOwner;
    pBar->GetClientRect(&rcClient);
    pOwner->GetWindowRect(&rcOwner);
    pBar->ScreenToClient(&rcOwner);
    DrawPart(m_themeRebar, pDC, kRebarBackground, 0, rcOwner, &rcClient);
}

// Only a top dock bar with active styles gets the rebar background, drawn over its own window
// rectangle; other positions go to theme 0.
void CKLVPaintManagerTheme3::FillDockBar(CDC* pDC, CWnd* pDockBar, int nPosition) {
    if (nPosition == CKLVCommandBarFace::barTop && IsThemed())
        FillRebarBackground(pDC, pDockBar, pDockBar);
    else
        CKLVPaintManagerTheme0::FillDockBar(pDC, pDockBar, nPosition);
}

// Called only from the themed path of FillCommandBar. Popup bars fill with the menu colour; others
// fill with button face under the tool-bar background. Then 3-pixel window-frame strips go on the
// left, right and bottom edges, leaving the top to the small caption.
void CKLVPaintManagerTheme3::FillFloatingBar(CDC* pDC, CKLVCommandBar* pBar, CRect rc) {
    if (pBar->GetType() == CKLVCommandBar::barTypePopup) {
        Rectangle(pDC, rc, -1, COLOR_MENU);
    } else {
        Rectangle(pDC, rc, -1, COLOR_BTNFACE);
        DrawPart(m_themeToolBar, pDC, kToolBarBackground, 0, rc);
    }
    DrawPart(m_themeWindow, pDC, kWindowFrameLeft, 1, CRect(rc.left, rc.top, rc.left + 3, rc.bottom));
    DrawPart(m_themeWindow, pDC, kWindowFrameRight, 1, CRect(rc.right - 3, rc.top, rc.right, rc.bottom));
    DrawPart(m_themeWindow, pDC, kWindowFrameBottom, 1, CRect(rc.left, rc.bottom - 3, rc.right, rc.bottom));
}

// Unthemed bars and floating dialog bars fall back to theme 0.
void CKLVPaintManagerTheme3::FillCommandBar(CDC* pDC, CKLVCommandBarFace* pBarFace) {
    CKLVCommandBar* pBar = KLVTheme::BarOf(pBarFace);
    const int nPosition = pBar->GetPosition();
    if (!IsThemed() || (nPosition == CKLVCommandBar::barFloating && pBar->IsDialogBar())) {
        CKLVPaintManagerTheme0::FillCommandBar(pDC, pBar);
        return;
    }
    CRect rc;
    pBar->GetClientRect(&rc);
    // With flat menus, a popup bar gets one rectangle with a button-shadow colour. Otherwise it
    // gets a menu fill and two nested 3D edges, the inner one deflated by a pixel.
    if (nPosition == CKLVCommandBar::barPopup) {
        if (m_bFlatMenus) {
            Rectangle(pDC, rc, COLOR_BTNSHADOW, COLOR_MENU);
        } else {
            Rectangle(pDC, rc, -1, COLOR_MENU);
            Draw3dRect(pDC, rc, COLOR_BTNFACE, COLOR_3DDKSHADOW);
            rc.DeflateRect(1, 1);
            Draw3dRect(pDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        }
    } else if (nPosition == CKLVCommandBar::barFloating) {
        FillFloatingBar(pDC, pBar, rc);
    } else if (nPosition <= CKLVCommandBar::barRight) {
        CWnd* pParent = pBar->GetParent();
        // A top bar with a parent takes the rebar background over the parent's window; others get
        // plain button face.
        if (nPosition == CKLVCommandBar::barTop && pParent)
            FillRebarBackground(pDC, pBar, pParent);
        else
            Rectangle(pDC, rc, -1, COLOR_BTNFACE);
        DrawPart(m_themeRebar, pDC, kRebarBand, 0, rc);
        // Flat tool bars skip the raised edge in the rebar edge colours.
        if (!IsFlatToolBar(pBar)) pDC->Draw3dRect(rc, m_clrRebarEdgeHighlight, m_clrRebarEdgeShadow);
    }
}

// Returns the caption's size whether or not it draws, so callers can measure with bDraw FALSE. rc
// stays empty when the bar has no window.
CSize CKLVPaintManagerTheme3::DrawCommandBarCaption(CDC* pDC, CKLVCommandBarFace* pBarFace, BOOL bDraw) {
    CKLVCommandBar* pBar = KLVTheme::BarOf(pBarFace);
    if (!IsThemed()) return CKLVPaintManagerTheme0::DrawCommandBarCaption(pDC, pBar, bDraw);
    if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
    CRect rc;
    if (pBar->GetSafeHwnd()) pBar->GetClientRect(&rc);
    const int nPosition = pBar->GetPosition();
    if (nPosition == CKLVCommandBar::barFloating) {
        CKLVFontDC font(pDC, &m_fontRegular);
        // The caption height is the larger of 15 and the regular font's line height, plus 3: a
        // 13-pixel line gives 18, and a 17-pixel line gives 20.
        const int h = std::max(15, static_cast<int>(pDC->GetTextExtent(" ", 1).cy)) + 3;
        if (bDraw) {
            DrawPart(m_themeWindow, pDC, kWindowSmallCaption, 1, CRect(0, 0, rc.Width(), h));
            pDC->SetBkMode(TRANSPARENT);
            pDC->SetTextColor(m_clrFloatingCaptionText);
            // The title starts 5 pixels in and 3 down on a single line, with & shown as typed.
            CRect rcText(5, 3, rc.Width(), h);
            pDC->DrawText(pBar->GetTitle(), rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        return CSize(rc.Width(), h);
    }
    if (nPosition == CKLVCommandBar::barTop || nPosition == CKLVCommandBar::barBottom) {
        // Horizontal bars reserve 8 pixels of width and draw a 6-pixel gripper 2 pixels in.
        if (bDraw) DrawPart(m_themeRebar, pDC, kRebarGripper, 1, CRect(rc.left + 2, rc.top, rc.left + 8, rc.bottom));
        return CSize(8, 0);
    }
    if (IsVerticalDockPosition(nPosition)) {
        // Vertical bars reserve 8 pixels of height instead, with the gripper 2 pixels down.
        if (bDraw) DrawPart(m_themeRebar, pDC, kRebarGripperVert, 1, CRect(rc.left, rc.top + 2, rc.right, rc.top + 8));
        return CSize(0, 8);
    }
    // Other positions have no gripper and take no space.
    return CSize(0, 0);
}

CSize CKLVPaintManagerTheme3::DrawDialogBarGripper(CDC* pDC, CKLVCommandBarFace* pBar, BOOL bDraw) {
    if (!IsThemed()) return CKLVPaintManagerTheme0::DrawDialogBarGripper(pDC, pBar, bDraw);
    // The gripper is at least 22 pixels tall: a text height of 16 gives 22, and 20 gives 24.
    const int h = std::max(22, m_nTextHeight + 4);
    if (bDraw) DrawPart(m_themeRebar, pDC, kRebarGripper, 1, CRect(2, 3, 8, h));
    return CSize(8, h);
}

CSize CKLVPaintManagerTheme3::DrawSeparator(CDC* pDC, CKLVCommandBarFace* pBar, CKLVControlFace* pControlFace,
                                            BOOL bDraw) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    // Theme 0 handles measuring, null bars or controls, and popup bars, so the themed path only
    // paints and returns an empty size.
    if (!IsThemed() || !bDraw || !pControl || !pBar || pBar->GetType() == CKLVCommandBar::barTypePopup ||
        pBar->GetPosition() == CKLVCommandBar::barPopup)
        return CKLVPaintManagerTheme0::DrawSeparator(pDC, pBar, pControl, bDraw);
    const CRect rc = pControl->GetRect(), rcRow = pControl->GetRowRect();
    const BOOL bWrap = pControl->GetWrap();
    // On horizontal bars, a wrapped control gets a horizontal line in the 5 pixels above its row,
    // starting 4 pixels in. Otherwise the control gets a 6-pixel strip to its left, spanning the
    // row height.
    if (!IsVerticalDockPosition(pBar->GetPosition())) {
        if (bWrap)
            DrawPart(m_themeToolBar, pDC, kToolBarSeparatorVert, 1, CRect(rcRow.left + 4, rcRow.top - 5, rcRow.right, rcRow.top));
        else
            DrawPart(m_themeToolBar, pDC, kToolBarSeparator, 1, CRect(rc.left - 6, rcRow.top, rc.left, rcRow.bottom));
    } else if (!bWrap) {
        // Vertical bars reverse this: an unwrapped control gets a 6-pixel line above it, and a
        // wrapped one gets a 5-pixel strip to the right of its row.
        DrawPart(m_themeToolBar, pDC, kToolBarSeparatorVert, 1, CRect(rcRow.left, rc.top - 6, rcRow.right, rc.top));
    } else {
        DrawPart(m_themeToolBar, pDC, kToolBarSeparator, 1,
                 CRect(rcRow.right, rcRow.top + 4, rcRow.right + 5, rcRow.bottom));
    }
    return CSize(0, 0);
}

void CKLVPaintManagerTheme3::AdjustExcludeRect(CRect& rc, CKLVControlFace* pControl, BOOL bVertical) {
    if (!IsThemed()) {
        CKLVPaintManagerTheme0::AdjustExcludeRect(rc, pControl, bVertical);
        return;
    }
    // For non-combo controls on popup bars, InflateRect(-3, 3) trims 3 pixels from each side and
    // adds 3 above and below, so 100 by 20 becomes 94 by 26.
    if (pControl->GetType() != CKLVControl::typeComboBox && KLVTheme::IsOnPopupBar(pControl)) rc.InflateRect(-3, 3);
}

CSize CKLVPaintManagerTheme3::DrawSpecialControl(CDC* pDC, int nKind, CKLVControlFace* pControl,
                                                 CKLVCommandBarFace* pBar, BOOL bDraw, LPVOID lpParam) {
    // With a tool-bar style, kinds 2 and 3 skip theme 0 and go to the base paint manager; every
    // other kind goes to theme 0.
    if ((nKind == 2 || nKind == 3) && m_themeToolBar.GetThemeHandle())
        return CKLVPaintManager::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
    return CKLVPaintManagerTheme0::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
}
