// SPDX-License-Identifier: Apache-2.0
// The flat and gradient tab-control themes: borderless pages framed by the theme, flat or
// gradient tab rows and their outlines.
#include "toolkit/tabs/TabCtrlThemes.h"

#include "classlib/Dc.h"
#include "classlib/TabCtrl.h"
#include "classlib/Wnd.h"
#include "toolkit/common/AuxData.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/tabs/TabCtrlButtons.h"

#include <commctrl.h>

#include <utility>

namespace {

using M = KLTabOutlineMark;
// N and F shorten the bases, so each row reads {colour, kind, xBase, dx, yBase, dy, lengthBase,
// dLength}. For example, kFlatTop's first row on a tab (10,5)-(60,25) is a vertical stroke at x =
// 10 + 2 = 12 and y = 5, and it is 20 + 1 = 21 pixels long because F takes the height.
constexpr M::Base N = M::edgeNear, F = M::edgeFar;

// Colour 6 is the window frame.
const M kFlatTop[3] = {{20, M::vertical, N, 2, N, 0, F, 1}, {20, M::horizontal, N, 2, N, -1, N, 0},
                       {6, M::vertical, F, 2, N, -1, F, 2}};
// The bottom tab's horizontal stroke is measured from the far (bottom) edge. It lies at y =
// rc.bottom and runs width − 1 pixels from x = rc.left + 2.
const M kFlatBottom[3] = {{20, M::vertical, N, 2, N, 1, F, 0}, {6, M::horizontal, N, 2, F, 0, N, -1},
                          {6, M::vertical, F, 1, N, 1, F, 0}};
// Both horizontal strokes start one pixel left of the tab and are width + 2 long, and the vertical
// one stands on the left edge, so the right side is left open.
const M kFlatLeft[3] = {{20, M::horizontal, N, -1, N, 3, N, 2}, {20, M::vertical, N, -1, N, 3, F, -2},
                        {6, M::horizontal, N, -1, F, 1, N, 2}};
// This mirrors kFlatLeft. The vertical stroke stands at rc.right − 1 and the horizontals are only
// the tab's width long, so the left side is left open.
const M kFlatRight[3] = {{20, M::horizontal, N, -1, N, 3, N, 0}, {6, M::vertical, F, -1, N, 3, F, -1},
                         {6, M::horizontal, N, -1, F, 1, N, 0}};
// Unselected tabs get only this single colour-16 stroke. The top one is vertical at rc.right + 2
// and height − 3 long, starting two pixels below the top.
const M kFlatSeparatorTop[1] = {{16, M::vertical, F, 2, N, 2, F, -3}};
// This is the same as the top separator but one pixel nearer the tab, at rc.right + 1.
const M kFlatSeparatorBottom[1] = {{16, M::vertical, F, 1, N, 2, F, -3}};
const M kFlatSeparatorSide[1] = {{16, M::horizontal, N, 2, F, 3, N, -4}};

// The gradient theme's five border strokes, the same selected or not.
const M kGradientTop[5] = {{-1, M::vertical, N, 0, N, 0, F, 0},   {-1, M::pixel, N, 1, N, -1, N, 0},
                           {-1, M::horizontal, N, 2, N, -2, N, -3}, {-1, M::vertical, F, 0, N, 0, F, 0},
                           {-1, M::pixel, F, -1, N, -1, N, 0}};
// Every colour here is −1, so all five strokes take the border colour that DrawTab passes. Each
// pixel mark sits diagonally between a side and the edge line, stepping the corner.
const M kGradientBottom[5] = {{-1, M::vertical, N, 0, N, 0, F, 0},   {-1, M::pixel, N, 1, F, 0, N, 0},
                              {-1, M::horizontal, N, 2, F, 1, N, -3}, {-1, M::vertical, F, 0, N, 0, F, 0},
                              {-1, M::pixel, F, -1, F, 0, N, 0}};
// The left tab's strokes cover the top, the left side and the bottom, with pixels at rc.left + 1
// stepping both corners. The right side stays open.
const M kGradientLeft[5] = {{-1, M::horizontal, N, 2, N, 0, N, -2}, {-1, M::pixel, N, 1, N, 1, N, 0},
                            {-1, M::vertical, N, 0, N, 2, F, -3},   {-1, M::horizontal, N, 2, F, 0, N, -1},
                            {-1, M::pixel, N, 1, F, -1, N, 0}};
// This mirrors kGradientLeft: the vertical side stands at rc.right and the corner pixels at
// rc.right − 1.
const M kGradientRight[5] = {{-1, M::horizontal, N, 0, N, 0, N, -1}, {-1, M::pixel, F, -1, N, 1, N, 0},
                             {-1, M::vertical, F, 0, N, 2, F, -3},   {-1, M::horizontal, N, 0, F, 0, N, -1},
                             {-1, M::pixel, F, -1, F, -1, N, 0}};

// Looks a colour-manager number up to a COLORREF.
COLORREF Color(int n) { return GetColorManager()->GetColor(n); }
// Converts the stored value to COLORREF and passes it through the colour manager, as the gradient
// theme's fills and borders need.
COLORREF Resolve(const CKLVColorValue& clr) { return GetColorManager()->GetColor(COLORREF(clr)); }

// One row of colours for colour-manager themes 1 to 3. RefreshMetrics lays it over the gradient
// theme's system-based defaults.
struct GradientColumn {
    COLORREF clrHeaderFrom, clrHeaderTo, clrBorder, clrLightBorder, clrNormalFace;
};

// This is indexed by GetCurrentTheme() − 1, so theme 1 takes the first row.
const GradientColumn kSchemes[3] = {{0xFADAC4, 0xFEFDFC, 0x9A3500, 0xF1A675, 0xF6C0A2},
                                    {0xE4F1F2, 0xFEFEFC, 0x6B7760, 0x8CC2B0, 0xAADED0},
                                    {0xF7F3F3, 0xFEFEFC, 0x927476, 0xCEB9BA, 0xE6D9D9}};

}  // namespace

// The base runs first so that the standard values set below replace the ones it set.
void CKLTabFlatTheme::RefreshMetrics() {
    CKLTabBaseTheme::RefreshMetrics();
    m_clrText.SetStandardValue(49);
    m_clrSelectedText.SetStandardValue(COLOR_BTNTEXT);
    // Doubles whatever the base left. With the member's initial 2 this gives 4, and GetIconOrigin
    // then offsets top and bottom icons by 2 * 4 = 8 pixels.
    m_nEdge *= 2;
}

// Passing 0 for both clears WS_BORDER and both edges. The base theme's PreparePage puts them back
// if the control switches themes.
void CKLTabFlatTheme::PreparePage(const CKLTabCtrlItem& page) { SetPageBorders(page.pWnd, 0, 0); }

// With m_nEdge at 4, a top or bottom tab at (10,5) puts its icon at (18,7), and a left tab puts it
// at (12,13).
CPoint CKLTabFlatTheme::GetIconOrigin(CRect rc, int nOrientation) const {
    switch (nOrientation) {
    case tabsLeft: return CPoint(rc.left + 2, rc.top + 2 * m_nEdge);
    case tabsRight: return CPoint(rc.left + 1, rc.top + 2 * m_nEdge);
    default: return CPoint(rc.left + 2 * m_nEdge, rc.top + m_nEdge / 2);
    }
}

// The row is filled with colour 48, then one line is drawn on the side facing the pages. For right
// tabs that line lies at rc.left − 1, just outside the rectangle; top tabs get two lines on their
// last two rows.
void CKLTabFlatTheme::FillHeader(CDC* pDC, CTabCtrl* pTabCtrl, CRect rc) {
    pDC->FillSolidRect(&rc, Color(48));
    switch (GetOrientation(pTabCtrl)) {
    case tabsRight: pDC->FillSolidRect(rc.left - 1, rc.top, 1, rc.Height(), Color(COLOR_3DHIGHLIGHT)); break;
    case tabsLeft: pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), Color(COLOR_3DHIGHLIGHT)); break;
    case tabsBottom: pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, Color(COLOR_WINDOWFRAME)); break;
    default:
        pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, Color(COLOR_3DFACE));
        pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, Color(COLOR_3DHIGHLIGHT));
        break;
    }
}

// An unselected tab gets only its separator. A selected tab is first filled over an enlarged
// rectangle and then outlined, so its strokes land on top of the fill.
void CKLTabFlatTheme::DrawTab(CDC* pDC, CTabCtrl* pTabCtrl, CRect rc, BOOL bSelected) {
    const int nOrientation = GetOrientation(pTabCtrl);
    if (!bSelected) {
        // Left and right tabs share the side separator.
        const M* pMark = nOrientation == tabsTop      ? kFlatSeparatorTop
                         : nOrientation == tabsBottom ? kFlatSeparatorBottom
                                                      : kFlatSeparatorSide;
        DrawMarks(pDC, rc, pMark, 1, COLORREF(-1));
        return;
    }
    CRect rcFill;
    const M* pMarks = kFlatTop;
    switch (nOrientation) {
    // Each fill spills past the tab toward its strokes and neighbours. For a top tab
    // (10,5)-(60,25), the default case fills (12,4)-(62,27).
    case tabsBottom: rcFill.SetRect(rc.left + 2, rc.top, rc.right + 1, rc.bottom + 1), pMarks = kFlatBottom; break;
    case tabsLeft: rcFill.SetRect(rc.left - 1, rc.top + 3, rc.right + 1, rc.bottom + 1), pMarks = kFlatLeft; break;
    case tabsRight: rcFill.SetRect(rc.left - 1, rc.top + 3, rc.right - 1, rc.bottom + 1), pMarks = kFlatRight; break;
    default: rcFill.SetRect(rc.left + 2, rc.top - 1, rc.right + 2, rc.bottom + 2); break;
    }
    // Filling comes before DrawMarks; in the other order the fill would paint over the outline.
    pDC->FillSolidRect(&rcFill, GetBackColor());
    DrawMarks(pDC, rc, pMarks, 3, COLORREF(-1));
}

// Giving the same colour for both corners draws a flat one-pixel rectangle rather than a 3-D edge.
void CKLTabFlatTheme::DrawFrame(CDC* pDC, CRect rc) {
    pDC->Draw3dRect(&rc, Color(52), Color(52));
}

// The flat defaults (text colours included) are reset first. System-based colours follow, and a
// colour-manager theme from 1 to 3 then overrides five of them from kSchemes.
void CKLTabGradientTheme::RefreshMetrics() {
    CKLTabFlatTheme::RefreshMetrics();
    // This calls this class's override, so the header gradient starts from the colour manager's
    // gradient end colour.
    const COLORREF clrBack = GetBackColor();
    m_grcHeader.SetStandardValue(clrBack, BlendColors(clrBack, Color(COLOR_WINDOW), 205));
    m_clrLightBorder.SetStandardValue(COLOR_3DSHADOW);
    m_clrHighlight.SetStandardValue(COLOR_3DHIGHLIGHT);
    m_clrBorder.SetStandardValue(COLOR_3DDKSHADOW);
    m_clrSelectedFace.SetStandardValue(36);
    m_clrNormalFace.SetStandardValue(clrBack);
    m_clrText.SetStandardValue(COLOR_BTNTEXT);
    m_clrSelectedText.SetStandardValue(COLOR_BTNTEXT);
    const int nScheme = GetColorManager()->GetCurrentTheme();
    // Theme 0 and any number above 3 keep the system-based colours set above.
    if (nScheme < 1 || nScheme > 3) return;
    const GradientColumn& s = kSchemes[nScheme - 1];
    m_grcHeader.SetStandardValue(s.clrHeaderFrom, s.clrHeaderTo);
    m_clrBorder.SetStandardValue(s.clrBorder);
    m_clrLightBorder.SetStandardValue(s.clrLightBorder);
    m_clrNormalFace.SetStandardValue(s.clrNormalFace);
    // The selected face is the same in all three schemes.
    m_clrSelectedFace.SetStandardValue(0x73C2FF);
}

// Reads the end colour of the colour manager's second gradient entry, so the back colour follows
// the manager rather than any member here.
COLORREF CKLTabGradientTheme::GetBackColor() const {
    return GetColorManager()->GetColor(COLORREF(GetColorManager()->m_grcGradient[1].m_clrTo));
}

// The colours are swapped for bottom and right rows so they mirror top and left. The border line
// is then drawn on the side facing the pages, outside the rectangle for right and bottom rows.
void CKLTabGradientTheme::FillHeader(CDC* pDC, CTabCtrl* pTabCtrl, CRect rc) {
    const int nOrientation = GetOrientation(pTabCtrl);
    COLORREF clrFrom = Resolve(m_grcHeader.m_clrFrom), clrTo = Resolve(m_grcHeader.m_clrTo);
    if (nOrientation == tabsBottom || nOrientation == tabsRight) std::swap(clrFrom, clrTo);
    GetDrawHelpers()->GradientFill(pDC, &rc, clrFrom, clrTo, !IsHorizontalTabs(nOrientation));
    const COLORREF clrBorder = Resolve(m_clrBorder);
    switch (nOrientation) {
    case tabsRight: pDC->FillSolidRect(rc.left - 1, rc.top, 1, rc.Height(), clrBorder); break;
    case tabsLeft: pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clrBorder); break;
    case tabsBottom: pDC->FillSolidRect(rc.left, rc.top - 1, rc.Width(), 1, clrBorder); break;
    default: pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, clrBorder); break;
    }
}

// A selected tab's face reaches one pixel further toward the pages. For a top tab (10,5)-(60,25)
// that is (11,4)-(60,26) instead of (11,4)-(60,25). The gradient runs from the face blended toward
// white to the face itself.
COLORREF CKLTabGradientTheme::FillTab(CDC* pDC, CTabCtrl* pTabCtrl, CRect rc, BOOL bSelected) {
    const int nOrientation = GetOrientation(pTabCtrl);
    CRect rcFace;
    switch (nOrientation) {
    case tabsBottom: rcFace.SetRect(rc.left + 1, bSelected ? rc.top - 1 : rc.top, rc.right, rc.bottom); break;
    case tabsLeft: rcFace.SetRect(rc.left + 1, rc.top + 1, bSelected ? rc.right + 1 : rc.right, rc.bottom); break;
    case tabsRight: rcFace.SetRect(bSelected ? rc.left - 1 : rc.left, rc.top + 1, rc.right, rc.bottom); break;
    default: rcFace.SetRect(rc.left + 1, rc.top - 1, rc.right, bSelected ? rc.bottom + 1 : rc.bottom); break;
    }
    const COLORREF clrFace = Resolve(bSelected ? m_clrSelectedFace : m_clrNormalFace);
    COLORREF clrFrom = BlendColors(clrFace, 0xFFFFFF, 300), clrTo = clrFace;
    if (nOrientation == tabsBottom || nOrientation == tabsRight) std::swap(clrFrom, clrTo);
    GetDrawHelpers()->GradientFill(pDC, &rcFace, clrFrom, clrTo, !IsHorizontalTabs(nOrientation));
    return clrFace;
}

void CKLTabGradientTheme::DrawTab(CDC* pDC, CTabCtrl* pTabCtrl, CRect rc, BOOL bSelected) {
    const int nOrientation = GetOrientation(pTabCtrl);
    // The face is filled before the outline, and its colour is kept for the seam line below.
    const COLORREF clrFace = FillTab(pDC, pTabCtrl, rc, bSelected);
    const M* pMarks = nOrientation == tabsBottom ? kGradientBottom
                      : nOrientation == tabsLeft ? kGradientLeft
                      : nOrientation == tabsRight ? kGradientRight
                                                  : kGradientTop;
    // A custom border colour wins over the standard one. If both are −1, −1 is passed unchanged,
    // and DrawMarks then leaves out every stroke, since all of them use the border colour.
    const COLORREF clrBorder = m_clrBorder.GetCustomColor() != COLORREF(-1) ? m_clrBorder.GetCustomColor()
                                                                           : m_clrBorder.GetStandardColor();
    DrawMarks(pDC, rc, pMarks, 5, clrBorder == COLORREF(-1) ? clrBorder : GetColorManager()->GetColor(clrBorder));
    // Only a selected tab with a resolved face draws the seam.
    if (!bSelected || clrFace == COLORREF(-1)) return;
    CRect rcClient;
    pTabCtrl->GetClientRect(&rcClient);
    // The seam is a one-pixel line in the face colour, across the control's full client width or
    // height. It sits right after the selected face's extended edge; for top tabs that is row
    // rc.bottom + 1.
    switch (nOrientation) {
    case tabsBottom: pDC->FillSolidRect(rcClient.left, rc.top - 2, rcClient.Width(), 1, clrFace); break;
    case tabsLeft: pDC->FillSolidRect(rc.right + 1, rcClient.top, 1, rcClient.Height(), clrFace); break;
    case tabsRight: pDC->FillSolidRect(rc.left - 2, rcClient.top, 1, rcClient.Height(), clrFace); break;
    default: pDC->FillSolidRect(rcClient.left, rc.bottom + 1, rcClient.Width(), 1, clrFace); break;
    }
}

// The same colour on both sides gives a flat rectangle.
void CKLTabGradientTheme::DrawFrame(CDC* pDC, CRect rc) {
    const COLORREF clr = GetColorManager()->GetLunaColor(39);
    pDC->Draw3dRect(&rc, clr, clr);
}

// A pressed button gets dark top-left and light bottom-right edges, and its glyph moves by (1,1).
// A hot button gets the reverse. A disabled button gets no edge, and its glyph is drawn with the
// pen alone over a null brush.
void CKLTabFlatTheme::DrawButton(CDC* pDC, CKLTabCtrlButton* pButton, COLORREF clr) {
    CRect rc = pButton->m_rcButton;
    const BOOL bDisabled = pButton->Has(CKLTabCtrlButton::stateDisabled);
    if (!bDisabled) {
        const COLORREF clrDark = RGB(0, 0, 0), clrLight = ::GetSysColor(COLOR_3DLIGHT);
        if (pButton->Has(CKLTabCtrlButton::statePressed)) {
            pDC->Draw3dRect(&rc, clrDark, clrLight);
            rc.OffsetRect(1, 1);
        } else if (pButton->Has(CKLTabCtrlButton::stateHot)) {
            pDC->Draw3dRect(&rc, clrLight, clrDark);
        }
    }
    // A disabled glyph is only outlined.
    CKLVPenDC pen(pDC->GetSafeHdc(), clr);
    CBrush brush;
    // The brush is created only when it will be selected.
    if (!bDisabled) brush.CreateSolidBrush(clr);
    // The old brush is kept so it can be put back once the glyph is drawn.
    HGDIOBJ hOldBrush = ::SelectObject(pDC->GetSafeHdc(), bDisabled ? ::GetStockObject(NULL_BRUSH) : brush.GetSafeHandle());
    if (pButton->Has(CKLTabCtrlButton::kindClose)) {
        // Each diagonal is drawn twice, one column apart, so the cross's strokes are two pixels
        // wide.
        const POINT lines[4][2] = {{{rc.left + 3, rc.top + 3}, {rc.right - 4, rc.bottom - 5}},
                                   {{rc.left + 4, rc.top + 3}, {rc.right - 3, rc.bottom - 5}},
                                   {{rc.left + 3, rc.bottom - 6}, {rc.right - 4, rc.top + 2}},
                                   {{rc.left + 4, rc.bottom - 6}, {rc.right - 3, rc.top + 2}}};
        for (const auto& line : lines) pDC->Polyline(line, 2);
    } else if (pButton->Has(CKLTabCtrlButton::kindLeft)) {
        // The triangle's apex at rc.right − 9 points left; the other branch's apex at rc.left + 8
        // points right.
        const POINT pts[3] = {{rc.right - 5, rc.top + 2}, {rc.right - 9, rc.top + 6}, {rc.right - 5, rc.top + 10}};
        pDC->Polygon(pts, 3);
    } else {
        const POINT pts[3] = {{rc.left + 4, rc.top + 2}, {rc.left + 8, rc.top + 6}, {rc.left + 4, rc.top + 10}};
        pDC->Polygon(pts, 3);
    }
    ::SelectObject(pDC->GetSafeHdc(), hOldBrush);
}

COLORREF CKLTabFlatTheme::FillButtonsBackground(CDC* pDC, CWnd* pButtons) {
    CRect rc;
    pButtons->GetClientRect(&rc);
    pDC->FillSolidRect(&rc, Color(48));
    // A missing parent counts as not bottom, so the line goes on the last row.
    const BOOL bBottom = pButtons->GetParent() && (pButtons->GetParent()->GetStyle() & TCS_BOTTOM);
    pDC->FillSolidRect(rc.left, bBottom ? rc.top : rc.bottom - 1, rc.Width(), 1,
                       Color(bBottom ? COLOR_BTNTEXT : COLOR_3DHIGHLIGHT));
    // This matches the flat theme's standard text colour 49.
    return Color(49);
}

COLORREF CKLTabGradientTheme::FillButtonsBackground(CDC* pDC, CWnd* pButtons) {
    CRect rc;
    pButtons->GetClientRect(&rc);
    const CWnd* pTabCtrl = pButtons->GetParent();
    // Without a parent the background is laid out as for top tabs.
    const int nOrientation = pTabCtrl ? GetOrientation(pTabCtrl) : tabsTop;
    COLORREF clrFrom = Resolve(m_grcHeader.m_clrFrom), clrTo = Resolve(m_grcHeader.m_clrTo);
    // Unlike FillHeader, only bottom orientation swaps the colours here.
    if (nOrientation == tabsBottom) std::swap(clrFrom, clrTo);
    GetDrawHelpers()->GradientFill(pDC, &rc, clrFrom, clrTo, !IsHorizontalTabs(nOrientation));
    // Returns 0, which as a COLORREF is black.
    return 0;
}
