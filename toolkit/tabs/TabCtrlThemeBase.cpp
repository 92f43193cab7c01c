// SPDX-License-Identifier: Apache-2.0
// The default tab-control theme and the drawing every theme shares: the control's paint, the
// tabs in order with the selected one last, icons, captions and the header's extent.
#include "toolkit/tabs/TabCtrlThemes.h"

#include "classlib/Dc.h"
#include "classlib/TabCtrl.h"
#include "classlib/Wnd.h"
#include "toolkit/common/AuxData.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/tabs/TabCtrlBase.h"
#include "toolkit/tabs/TabCtrlButtons.h"
#include "toolkit/tabs/TabImageTransforms.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

// Registers the factory for creation from its runtime class.
IMPLEMENT_DYNCREATE(CKLTabBaseThemeFactory, CKLThemeManagerStyleFactory)

namespace {

// The edges a page may carry that a theme framing the pages takes away.
constexpr DWORD kPageEdges = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;

using M = KLTabOutlineMark;
// Near means a rectangle's left or top, far its right or bottom, as DrawMarks reads them.
constexpr M::Base N = M::edgeNear, F = M::edgeFar;

// The default theme's eight strokes per orientation, unselected then selected.
const M kTopIdle[8] = {{20, M::vertical, N, 0, N, 2, F, -2},   {15, M::vertical, N, 1, N, 2, F, -2},
                       {20, M::pixel, N, 1, N, 1, N, 0},       {20, M::horizontal, N, 2, N, 0, N, -4},
                       {15, M::horizontal, N, 2, N, 1, N, -4}, {21, M::vertical, F, -1, N, 2, F, -2},
                       {16, M::vertical, F, -2, N, 2, F, -2},  {21, M::pixel, F, -2, N, 1, N, 0}};
const M kTopSelected[8] = {{20, M::vertical, N, -2, N, 0, F, 2},   {15, M::vertical, N, -1, N, 0, F, 2},
                           {20, M::pixel, N, -1, N, -1, N, 0},     {20, M::horizontal, N, 0, N, -2, N, 0},
                           {15, M::horizontal, N, 0, N, -1, N, 0}, {21, M::vertical, F, 1, N, 0, F, 0},
                           {16, M::vertical, F, 0, N, 0, F, 0},    {21, M::pixel, F, 0, N, -1, N, 0}};
const M kBottomIdle[8] = {{20, M::vertical, N, 0, N, 0, F, -2},   {15, M::vertical, N, 1, N, 0, F, -2},
                          {20, M::pixel, N, 1, F, -2, N, 0},      {21, M::horizontal, N, 2, F, -1, N, -4},
                          {16, M::horizontal, N, 2, F, -2, N, -4}, {21, M::vertical, F, -1, N, -1, F, -1},
                          {16, M::vertical, F, -2, N, -1, F, -1}, {21, M::pixel, F, -2, F, -2, N, 0}};
const M kBottomSelected[8] = {{20, M::vertical, N, -2, N, -2, F, 2}, {15, M::vertical, N, -1, N, -2, F, 2},
                              {20, M::pixel, N, -1, F, 0, N, 0},      {21, M::horizontal, N, 0, F, 1, N, 0},
                              {16, M::horizontal, N, 0, F, 0, N, 0},  {21, M::vertical, F, 1, N, -1, F, 1},
                              {16, M::vertical, F, 0, N, -1, F, 1},   {21, M::pixel, F, 0, F, 0, N, 0}};
const M kLeftIdle[8] = {{20, M::horizontal, N, 2, N, 0, N, -1}, {15, M::horizontal, N, 2, N, 1, N, -2},
                        {20, M::pixel, N, 1, N, 1, N, 0},       {20, M::vertical, N, 0, N, 2, F, -4},
                        {15, M::vertical, N, 1, N, 2, F, -4},   {16, M::horizontal, N, 1, F, -2, N, -1},
                        {21, M::horizontal, N, 2, F, -1, N, -2}, {21, M::pixel, N, 1, F, -2, N, 0}};
const M kLeftSelected[8] = {{20, M::horizontal, N, 0, N, -2, N, 1}, {15, M::horizontal, N, 0, N, -1, N, 1},
                            {20, M::pixel, N, -1, N, -1, N, 0},     {20, M::vertical, N, -2, N, 0, F, 0},
                            {15, M::vertical, N, -1, N, 0, F, 0},   {16, M::horizontal, N, -1, F, 0, N, 1},
                            {21, M::horizontal, N, 0, F, 1, N, 0},  {21, M::pixel, N, -1, F, 0, N, 0}};
const M kRightIdle[8] = {{20, M::horizontal, N, 0, N, 0, N, -2},  {15, M::horizontal, N, 0, N, 1, N, -2},
                         {20, M::pixel, F, -2, N, 1, N, 0},       {21, M::vertical, F, -1, N, 2, F, -4},
                         {16, M::vertical, F, -2, N, 2, F, -4},   {16, M::horizontal, N, 0, F, -2, N, -2},
                         {21, M::horizontal, N, 0, F, -1, N, -2}, {21, M::pixel, F, -2, F, -2, N, 0}};
const M kRightSelected[8] = {{20, M::horizontal, N, -2, N, -2, N, 2}, {15, M::horizontal, N, -2, N, -1, N, 1},
                             {20, M::pixel, F, 0, N, -1, N, 0},       {21, M::vertical, F, 1, N, 0, F, 0},
                             {16, M::vertical, F, 0, N, 0, F, 0},     {16, M::horizontal, N, -1, F, 0, N, 2},
                             {21, M::horizontal, N, -1, F, 1, N, 1},  {21, M::pixel, F, 0, F, 0, N, 0}};

// A stored colour value goes through the colour manager before use.
COLORREF Resolve(const CKLVColorValue& clr) { return GetColorManager()->GetColor(COLORREF(clr)); }

LRESULT Send(CTabCtrl* pTabCtrl, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // Sent as the ANSI message straight to the handle, which TCM_GETITEMA with its char buffer
    // needs.
    return ::SendMessageA(pTabCtrl->GetSafeHwnd(), message, wParam, lParam);
}

// The item's rectangle; empty (never left unset) when the control has no such item.
CRect ItemRect(CTabCtrl* pTabCtrl, int nIndex) {
    CRect rc(0, 0, 0, 0);
    if (!Send(pTabCtrl, TCM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rc)))
        rc.SetRectEmpty();
    return rc;
}


}  // namespace

CKLThemeManagerStyle* CKLTabBaseThemeFactory::CreateTheme(int nTheme) {
    // 1 is flat, 2 gradient, anything else the base theme; the number is kept, so 5 makes a base
    // theme that Paint and UpdateButtons treat as not theme 0. The caller owns the returned
    // object.
    CKLTabBaseTheme* pTheme = nTheme == 1   ? new CKLTabFlatTheme
                              : nTheme == 2 ? new CKLTabGradientTheme
                                            : new CKLTabBaseTheme;
    pTheme->m_nTheme = nTheme;
    return pTheme;
}

int CKLTabBaseTheme::GetOrientation(const CWnd* pTabCtrl) {
    // The raw TCS_VERTICAL and TCS_BOTTOM bits, compared against the tabs* orientation constants.
    return static_cast<int>(pTabCtrl->GetStyle() & (TCS_VERTICAL | TCS_BOTTOM));
}

const KLTabOutlineMark* CKLTabBaseTheme::GetOutline(int nOrientation, BOOL bSelected, int* pnCount) {
    *pnCount = 8;
    switch (nOrientation) {
    case tabsBottom: return bSelected ? kBottomSelected : kBottomIdle;
    case tabsLeft: return bSelected ? kLeftSelected : kLeftIdle;
    case tabsRight: return bSelected ? kRightSelected : kRightIdle;
    default: return bSelected ? kTopSelected : kTopIdle;
    }
}

CRect CKLTabBaseTheme::GetSelectedFillRect(int nOrientation, CRect rc) {
    // The selected tab's background reaches 2 past its left and top and 1 or 2 past the other
    // sides: a top tab at (10,0,60,20) fills (8,-2,62,21).
    switch (nOrientation) {
    case tabsLeft: return CRect(rc.left - 2, rc.top - 2, rc.right + 1, rc.bottom + 1);
    case tabsRight: return CRect(rc.left - 2, rc.top - 2, rc.right + 1, rc.bottom + 2);
    default: return CRect(rc.left - 2, rc.top - 2, rc.right + 2, rc.bottom + 1);
    }
}

void CKLTabBaseTheme::PreparePage(const CKLTabCtrlItem& page) {
    // Gives the page back the border and edge bits its record saved.
    SetPageBorders(page.pWnd, page.dwSavedStyle & WS_BORDER, page.dwSavedExStyle & kPageEdges);
}

void CKLTabBaseTheme::SetPageBorders(CWnd* pPage, DWORD dwBorder, DWORD dwExEdges) {
    if (!pPage || !pPage->GetSafeHwnd()) return;
    // WS_BORDER is replaced by dwBorder and the edges by dwExEdges; SWP_FRAMECHANGED makes the
    // window recompute its frame so the new border shows at once.
    pPage->ModifyStyle(WS_BORDER, dwBorder);
    pPage->ModifyStyleEx(kPageEdges, dwExEdges);
    pPage->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CKLTabBaseTheme::RefreshMetrics() {
    m_clrText.SetStandardValue(COLOR_BTNTEXT);
    m_clrSelectedText.SetStandardValue(COLOR_BTNTEXT);
    m_nEdge = ::GetSystemMetrics(SM_CXEDGE);
    // Reopened on every refresh so a changed system theme is picked up.
    m_themeTab.CloseThemeData();
    m_themeTab.OpenThemeData(nullptr, L"TAB");
}

COLORREF CKLTabBaseTheme::GetBackColor() const { return GetColorManager()->GetColor(COLOR_3DFACE); }

BOOL CKLTabBaseTheme::IsVisualStyleDrawn() const {
    return m_bUseVisualStyles && CKLVWinThemeWrapper::IsComCtlThemed();
}

void CKLTabBaseTheme::DrawMarks(CDC* pDC, CRect rc, const KLTabOutlineMark* pMarks, int nCount,
                                COLORREF clrBorder) const {
    for (int i = 0; i < nCount; ++i) {
        const KLTabOutlineMark& m = pMarks[i];
        // A negative colour index takes clrBorder; a colour resolving to -1 skips the mark, which
        // is how DrawTab's -1 leaves those marks out.
        const COLORREF clr = m.nColor < 0 ? clrBorder : GetColorManager()->GetColor(m.nColor);
        if (clr == COLORREF(-1)) continue;
        // Position is the chosen edge plus an offset, length the width or height plus a delta: a
        // horizontal mark at the near edges with offset 2 and delta -4 on (10,0,60,20) runs from x
        // 12 for 46 pixels.
        const int x = (m.xBase == M::edgeNear ? rc.left : rc.right) + m.dx;
        const int y = (m.yBase == M::edgeNear ? rc.top : rc.bottom) + m.dy;
        const int n = (m.lengthBase == M::edgeNear ? rc.Width() : rc.Height()) + m.dLength;
        switch (m.kind) {
        case M::horizontal: pDC->FillSolidRect(x, y, n, 1, clr); break;
        case M::vertical: pDC->FillSolidRect(x, y, 1, n, clr); break;
        default: pDC->SetPixel(x, y, clr); break;
        }
    }
}

BOOL CKLTabBaseTheme::Paint(CDC* pDC, CKLTabCtrlBase* pTabCtrlBase) {
    CTabCtrl* pTabCtrl = pTabCtrlBase->GetTabCtrl();
        CRect rcClient;
    pTabCtrl->GetClientRect(&rcClient);
    // Filled before the choice below, so the background is in place even when the system control
    // paints.
    pDC->FillSolidRect(&rcClient, GetBackColor());
    const int nOrientation = GetOrientation(pTabCtrl);
    const BOOL bThemed = m_themeTab.GetThemeHandle() && m_themeTab.IsAppThemed();
    // FALSE leaves painting to the system control for theme 0 with top tabs or no app theme, and
    // whenever m_bSystemDrawn is set; theme 0 so draws itself only for themed bottom, left or
    // right tabs. The buttons are updated on this path too.
    if ((m_nTheme == 0 && (nOrientation == tabsTop || !bThemed)) || m_bSystemDrawn) {
        UpdateButtons(pTabCtrlBase);
        return FALSE;
    }
    DrawBorders(pDC, rcClient);
    const int nSelected = static_cast<int>(Send(pTabCtrl, TCM_GETCURSEL));
    if (Send(pTabCtrl, TCM_GETITEMCOUNT) > 0) {
        FillHeader(pDC, pTabCtrl, GetHeaderRect(pTabCtrl));
        // The count is asked again on each pass.
        for (int i = 0; i < Send(pTabCtrl, TCM_GETITEMCOUNT); ++i) DrawItem(pDC, pTabCtrl, i);
        // The selected tab once more, over its neighbours; nothing when no tab is selected.
        if (nSelected >= 0) DrawItem(pDC, pTabCtrl, nSelected);
        UpdateButtons(pTabCtrlBase);
        DrawPagesFrame(pDC, pTabCtrlBase);
        return TRUE;
    }
    // With no tabs only the background and borders are drawn.
    UpdateButtons(pTabCtrlBase);
    return TRUE;
}

void CKLTabBaseTheme::DrawPagesFrame(CDC* pDC, CKLTabCtrlBase* pTabCtrlBase) {
    if (!IsDrawingPageFrame()) return;
    CRect rcPages;
    pTabCtrlBase->GetChildRect(rcPages);
    // No selection, no page area: nothing to frame.
    if (rcPages.IsRectEmpty()) return;
    // The frame lies one pixel outside the page area.
    rcPages.InflateRect(1, 1);
    DrawFrame(pDC, rcPages);
}

void CKLTabBaseTheme::UpdateButtons(CKLTabCtrlBase* pTabCtrlBase) {
    CKLTabCtrlButtons* pButtons = pTabCtrlBase->GetButtons();
    CTabCtrl* pTabCtrl = pTabCtrlBase->GetTabCtrl();
    if (!pButtons || !pTabCtrl || !pTabCtrl->GetSafeHwnd()) return;
    // The tab control's child with id 1 is taken as its scroll control; with none, Create gets
    // null and makes a window of its own.
    pButtons->Create(::GetDlgItem(pTabCtrl->GetSafeHwnd(), 1));
    const DWORD dwStyle = pTabCtrl->GetStyle();
    // Shown only for themes other than 0, on a single horizontal row, when the control has not
    // turned them off.
    pButtons->Show(m_nTheme != 0 && !(dwStyle & (TCS_VERTICAL | TCS_MULTILINE)) && !pTabCtrlBase->m_bNoButtons);
}

void CKLTabBaseTheme::DrawItem(CDC* pDC, CTabCtrl* pTabCtrl, int nIndex) {
    const BOOL bSelected = nIndex == static_cast<int>(Send(pTabCtrl, TCM_GETCURSEL));
    CRect rc = ItemRect(pTabCtrl, nIndex);
    // Tab, icon, then text; DrawTabIcon narrows rc so the text starts after the icon.
    if (rc.IsRectEmpty()) return;
    DrawTab(pDC, pTabCtrl, rc, bSelected);
    DrawTabIcon(pDC, pTabCtrl, rc, nIndex);
    DrawTabText(pDC, pTabCtrl, rc, nIndex, bSelected);
}

CRect CKLTabBaseTheme::GetHeaderRect(CTabCtrl* pTabCtrl) {
    CRect rc;
    pTabCtrl->GetClientRect(&rc);
    const int nSelected = static_cast<int>(Send(pTabCtrl, TCM_GETCURSEL));
    if (nSelected < 0) return rc;   // nothing selected: no tab to cut the header at
    const CRect rcItem = ItemRect(pTabCtrl, nSelected);
    // At least one row even when the control reports none.
    const int nRows = std::max<int>(1, static_cast<int>(Send(pTabCtrl, TCM_GETROWCOUNT)));
    switch (GetOrientation(pTabCtrl)) {
    case tabsRight: rc.left = rcItem.left; break;
    case tabsLeft: rc.right = rcItem.right; break;
    case tabsBottom: rc.top = rcItem.top; break;
    // Top tabs span all rows: item height 20, top 0, two rows and edge 2 give bottom 42. The other
    // orientations cut at the selected tab's inner side.
    default: rc.bottom = (rcItem.Height() + rc.top) * nRows + m_nEdge; break;
    }
    return rc;
}

void CKLTabBaseTheme::DrawBorders(CDC* pDC, CRect rc) {
    // Two nested 3D frames, outer highlight and dark shadow, inner face and shadow; none when
    // visual styles draw.
    if (IsVisualStyleDrawn()) return;
    CKLVColorManager* pColors = GetColorManager();
    pDC->Draw3dRect(&rc, pColors->GetColor(COLOR_3DHIGHLIGHT), pColors->GetColor(COLOR_3DDKSHADOW));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, pColors->GetColor(COLOR_3DFACE), pColors->GetColor(COLOR_3DSHADOW));
}

void CKLTabBaseTheme::FillHeader(CDC* pDC, CTabCtrl* pTabCtrl, CRect rc) {
    pDC->FillSolidRect(&rc, GetBackColor());
    const int nOrientation = GetOrientation(pTabCtrl);
    if (IsVisualStyleDrawn()) {
        CRect rcPane;
        pTabCtrl->GetClientRect(&rcPane);
        // Visual styles paint the theme's pane over the whole client, not only rc.
        m_themeTab.DrawThemeBackground(pDC->GetSafeHdc(), 9, 0, &rcPane, nullptr);
        return;
    }
    CKLVColorManager* pColors = GetColorManager();
    // Classic drawing: one or two lines along the header's inner side.
    switch (nOrientation) {
    case tabsRight:
        pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), pColors->GetColor(COLOR_3DSHADOW));
        pDC->FillSolidRect(rc.left + 1, rc.top, 1, rc.Height(), pColors->GetColor(COLOR_3DDKSHADOW));
        break;
    case tabsLeft: pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), pColors->GetColor(COLOR_3DHIGHLIGHT)); break;
    case tabsBottom:
        pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, pColors->GetColor(COLOR_3DSHADOW));
        pDC->FillSolidRect(rc.left, rc.top + 1, rc.Width(), 1, pColors->GetColor(COLOR_3DDKSHADOW));
        break;
    default: pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, pColors->GetColor(COLOR_3DHIGHLIGHT)); break;
    }
}

void CKLTabBaseTheme::DrawThemedTab(CDC* pDC, CTabCtrl* pTabCtrl, CRect rc, BOOL bSelected) {
    const int nOrientation = GetOrientation(pTabCtrl);
    const int nState = bSelected ? 3 : 1;
    // The corners cut below stay out of the caller's clip only while this tab draws.
    const int nSavedDC = bSelected ? pDC->SaveDC() : 0;
    if (bSelected) {
        // Grown on its outer sides; its two outer corner pixels stay the background's.
        const CRect rcGrow = nOrientation == tabsTop      ? CRect(2, 2, 2, 0)
                             : nOrientation == tabsBottom ? CRect(2, 0, 2, 2)
                             : nOrientation == tabsLeft   ? CRect(2, 2, 0, 2)
                                                          : CRect(0, 2, 2, 2);
        rc.InflateRect(rcGrow.left, rcGrow.top, rcGrow.right, rcGrow.bottom);
        // For a top tab grown to (8,-2,62,20), y is -2 and x is 8, so pixels (8,-2) and (61,-2)
        // are excluded.
        const int y = nOrientation == tabsBottom ? rc.bottom - 1 : rc.top;
        const int x = nOrientation == tabsRight ? rc.right - 1 : rc.left;
        pDC->ExcludeClipRect(x, y, x + 1, y + 1);
        if (IsHorizontalTabs(nOrientation))
            pDC->ExcludeClipRect(rc.right - 1, y, rc.right, y + 1);
        else
            pDC->ExcludeClipRect(x, rc.bottom - 1, x + 1, rc.bottom);
    }
    // Top tabs draw the part directly; the others draw it turned by a transform through
    // DrawTurnedThemePart.
    switch (nOrientation) {
    case tabsTop: m_themeTab.DrawThemeBackground(pDC->GetSafeHdc(), 1, nState, &rc, nullptr); break;
    case tabsBottom:
        KLVTabImage::DrawTurnedThemePart(pDC, m_themeTab, GetBackColor(), rc, 1, nState, FALSE, &KLVTabImage::FlipVertical);
        break;
    case tabsLeft:
        KLVTabImage::DrawTurnedThemePart(pDC, m_themeTab, GetBackColor(), rc, 1, nState, TRUE,
                                         &KLVTabImage::TransposeReverse);
        break;
    default:
        KLVTabImage::DrawTurnedThemePart(pDC, m_themeTab, GetBackColor(), rc, 1, nState, TRUE, &KLVTabImage::Transpose);
        break;
    }
    // Restoring drops the corner exclusions before the next tab draws.
    if (bSelected) pDC->RestoreDC(nSavedDC);
}

void CKLTabBaseTheme::DrawTab(CDC* pDC, CTabCtrl* pTabCtrl, CRect rc, BOOL bSelected) {
    if (IsVisualStyleDrawn()) {
        DrawThemedTab(pDC, pTabCtrl, rc, bSelected);
        return;
    }
    const int nOrientation = GetOrientation(pTabCtrl);
    // Classic drawing: fill, grown when selected, then the outline marks with a border colour of
    // -1.
    pDC->FillSolidRect(bSelected ? GetSelectedFillRect(nOrientation, rc) : rc, GetBackColor());
    int nCount = 0;
    const KLTabOutlineMark* pMarks = GetOutline(nOrientation, bSelected, &nCount);
    DrawMarks(pDC, rc, pMarks, nCount, COLORREF(-1));
}

CPoint CKLTabBaseTheme::GetIconOrigin(CRect rc, int nOrientation) const {
    switch (nOrientation) {
    // With an edge of 2, a top tab at (10,0,60,20) puts its icon at (14,2).
    case tabsBottom: return CPoint(rc.left + 2 * m_nEdge, rc.top + 1);
    case tabsLeft: return CPoint(rc.left + m_nEdge, rc.top + 2 * m_nEdge);
    case tabsRight: return CPoint(rc.left + 1, rc.top + 2 * m_nEdge);
    default: return CPoint(rc.left + 2 * m_nEdge, rc.top + m_nEdge);
    }
}

void CKLTabBaseTheme::DrawTabIcon(CDC* pDC, CTabCtrl* pTabCtrl, CRect& rc, int nIndex) {
    HIMAGELIST hImages = reinterpret_cast<HIMAGELIST>(Send(pTabCtrl, TCM_GETIMAGELIST));
    if (!hImages) return;
    TCITEMA item = {};
    item.mask = TCIF_IMAGE;
    // Nothing is drawn without an image list or when the tab has no image.
    if (!Send(pTabCtrl, TCM_GETITEMA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&item)) || item.iImage < 0)
        return;
    const int nOrientation = GetOrientation(pTabCtrl);
    const CPoint pt = GetIconOrigin(rc, nOrientation);
    ::ImageList_Draw(hImages, item.iImage, pDC->GetSafeHdc(), pt.x, pt.y, ILD_TRANSPARENT);
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(hImages, &cx, &cy);
    // rc moves past the icon and an edge: a 16-wide icon with edge 2 moves left by 18.
    if (IsHorizontalTabs(nOrientation))
        rc.left += cx + m_nEdge;
    else
        rc.top += cy + m_nEdge;
}

void CKLTabBaseTheme::DrawTabText(CDC* pDC, CTabCtrl* pTabCtrl, CRect rc, int nIndex, BOOL bSelected) {
    char szText[256] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = szText;
    item.cchTextMax = static_cast<int>(std::size(szText));
    // Labels longer than 255 characters come back cut to the buffer; an empty label draws nothing.
    if (!Send(pTabCtrl, TCM_GETITEMA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&item)) || !szText[0])
        return;
    const int nOrientation = GetOrientation(pTabCtrl);
    const BOOL bHorizontal = IsHorizontalTabs(nOrientation);
    CKLVAuxData* pData = KLVAuxData();
    CFont* pFont = bHorizontal ? (bSelected ? &pData->fontBold : &pData->font)
                               : (bSelected ? &pData->fontVertBold : &pData->fontVert);
    CKLVFontDC font(pDC, pFont, Resolve(bSelected ? m_clrSelectedText : m_clrText));
    pDC->SetBkMode(TRANSPARENT);
    if (bHorizontal) {
        // Horizontal text is centred on one line and cut with an ellipsis.
        pDC->DrawText(szText, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        return;
    }
    // The code pairs the text's cx with the tab's height and cy with its width: width 20 and cy 14
    // give left = right - 3; height 80 and cx 50 move top down 15.
    const CSize sz = pDC->GetTextExtent(szText);
    rc.left = rc.right - ((rc.Width() - sz.cy) + 1) / 2;
    rc.top += ((rc.Height() - sz.cx) + 1) / 2;
    // DT_NOCLIP lets the turned text pass the rectangle's edges.
    pDC->DrawText(szText, -1, &rc, DT_SINGLELINE | DT_NOCLIP);
}
