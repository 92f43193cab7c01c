// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabPainter.h"

#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/tabs/TabColors.h"
#include "toolkit/tabs/TabColorsResource.h"
#include "toolkit/tabs/TabColorsStandard.h"
#include "toolkit/tabs/TabColorsVisualStyle.h"
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabStyle.h"
#include "toolkit/tabs/TabStyleAppearances.h"

#include <map>
#include <vector>

namespace {

// Creator stored in the maker map; the caller owns the new object.
template <class T>
CKLVTabStyle* MakeAppearance() {
    return new T;
}

// A function-local static, built on first use and seeded with appearances 0 to 10.
// RegisterAppearance replaces or erases entries, so erasing a built-in number makes SetAppearance
// fall back to appearance 0.
std::map<int, CKLVTabPainter::AppearanceCreator>& AppearanceCreators() {
    static std::map<int, CKLVTabPainter::AppearanceCreator> s_map = {
        {0, &MakeAppearance<CKLVTabStyleAppearance0>},  {1, &MakeAppearance<CKLVTabStyleAppearance1>},
        {2, &MakeAppearance<CKLVTabStyleAppearance2>},
        {3, &MakeAppearance<CKLVTabStyleAppearance3>},  {4, &MakeAppearance<CKLVTabStyleAppearance4>},
        {5, &MakeAppearance<CKLVTabStyleAppearance5>},  {6, &MakeAppearance<CKLVTabStyleAppearance6>},
        {7, &MakeAppearance<CKLVTabStyleAppearance7>},  {8, &MakeAppearance<CKLVTabStyleAppearance8>},
        {9, &MakeAppearance<CKLVTabStyleAppearance9>},  {10, &MakeAppearance<CKLVTabStyleAppearance10>},
    };
    return s_map;
}

template <class T>
CKLVTabColors* MakeColorSet() {
    return new T;
}

// Makers registered in place of the sets the toolkit has; withdrawing one brings the toolkit's back.
std::map<int, CKLVTabPainter::ColorSetCreator>& ColorSetCreators() {
    // Starts empty, so until a maker is registered every colour number is served by
    // MakeBuiltInColorSet.
    static std::map<int, CKLVTabPainter::ColorSetCreator> s_map;
    return s_map;
}

// Any number without a case of its own, 1 included, gives the standard set.
CKLVTabColors* MakeBuiltInColorSet(int nColorSet) {
    switch (nColorSet) {
    case 2: return MakeColorSet<CKLVTabColorsSet2>();
    case 4: return MakeColorSet<CKLVTabColorsResource>();
    case 8: return MakeColorSet<CKLVTabColorsVisualStyle>();
    case 16: return MakeColorSet<CKLVTabColorsSet16>();
    case 32: return MakeColorSet<CKLVTabColorsResourceImages>();
    default: return MakeColorSet<CKLVTabColorsStandard>();
    }
}

// The colour numbers a set exists for; every other number means the standard set.
BOOL IsKnownColorNumber(int nColorSet) {
    return nColorSet == 2 || nColorSet == 4 || nColorSet == 8 || nColorSet == 16 || nColorSet == 32;
}

// Indexed by code minus nPresetColorFirst; its size is fixed by nPresetColorCount.
const COLORREF kPresetColors[CKLVTabPainter::nPresetColorCount] = {
    0xE4A88A, 0x75DBFF, 0x9FCDBD, 0x9F9EF0, 0xE1A6BA, 0xB4BF9A, 0x83B6F7, 0xC0ABD8,
};

}  // namespace

// A null maker erases the entry. Installed appearances are untouched; only later SetAppearance
// calls see the change.
void CKLVTabPainter::RegisterAppearance(int nAppearance, AppearanceCreator pfnCreate) {
    if (pfnCreate) AppearanceCreators()[nAppearance] = pfnCreate;
    else AppearanceCreators().erase(nAppearance);
}

// A maker is reached only for a number SetColor keeps, which is 1, 2, 4, 8, 16 or 32. Registering
// for 3 has no effect, because SetColor(3) looks up 1.
void CKLVTabPainter::RegisterColorSet(int nColorSet, ColorSetCreator pfnCreate) {
    if (pfnCreate) ColorSetCreators()[nColorSet] = pfnCreate;
    else ColorSetCreators().erase(nColorSet);
}

// Installs directly, without notifying observers. The colour set comes straight from
// MakeBuiltInColorSet, bypassing registered makers. RefreshMetrics runs last, creating the fonts
// and refreshing both sets.
CKLVTabPainter::CKLVTabPainter() {
    InstallAppearance(new CKLVTabStyleAppearance0);
    m_nColor = m_pAppearanceSet->GetDefaultColor();
    // The set of the number it reports, as SetColor would make it.
    InstallColorSet(MakeBuiltInColorSet(m_nColor));
    RefreshMetrics();
}

CKLVTabPainter::~CKLVTabPainter() = default;

// The unique_ptr deletes the previous appearance. Metrics are refreshed only once fonts exist;
// during construction the closing RefreshMetrics refreshes the appearance instead.
void CKLVTabPainter::InstallAppearance(CKLVTabStyle* pAppearanceSet) {
    m_pAppearanceSet.reset(pAppearanceSet);
    pAppearanceSet->m_pPaintManager = this;
    if (m_fntNormal.GetSafeHandle()) pAppearanceSet->RefreshMetrics();
}

// Takes ownership, deletes the previous set and refreshes the new one at once.
void CKLVTabPainter::InstallColorSet(CKLVTabColors* pColorSet) {
    m_pColorSet.reset(pColorSet);
    pColorSet->m_pPaintManager = this;
    pColorSet->RefreshMetrics();
}

// m_nAppearance keeps the number asked for, even when it has no maker and appearance 0 is
// installed. The returned pointer stays owned by the painter.
CKLVTabStyle* CKLVTabPainter::SetAppearance(int nAppearance) {
    m_nAppearance = nAppearance;
    auto it = AppearanceCreators().find(nAppearance);
    CKLVTabStyle* pAppearanceSet = it != AppearanceCreators().end() ? it->second() : new CKLVTabStyleAppearance0;
    SetAppearanceSet(pAppearanceSet);
    return pAppearanceSet;
}

// Installing an appearance also resets the colour to that appearance's default, so any earlier
// SetColor is lost; call SetColor afterwards. Observers are notified by SetColor and again here. A
// null set only notifies.
void CKLVTabPainter::SetAppearanceSet(CKLVTabStyle* pAppearanceSet) {
    if (pAppearanceSet) {
        InstallAppearance(pAppearanceSet);
        SetColor(pAppearanceSet->GetDefaultColor());
    }
    NotifyObservers();
}

// Unknown numbers become 1: SetColor(3) stores 1 and builds the standard set, unless a maker is
// registered for 1.
CKLVTabColors* CKLVTabPainter::SetColor(int nColorSet) {
    m_nColor = IsKnownColorNumber(nColorSet) ? nColorSet : 1;
    auto it = ColorSetCreators().find(m_nColor);
    CKLVTabColors* pColorSet = it != ColorSetCreators().end() ? it->second() : MakeBuiltInColorSet(m_nColor);
    SetColorSet(pColorSet);
    return pColorSet;
}

// A null set changes nothing but still notifies observers.
void CKLVTabPainter::SetColorSet(CKLVTabColors* pColorSet) {
    if (pColorSet) InstallColorSet(pColorSet);
    NotifyObservers();
}

// Stored without a range check. InflateRectEx treats unknown positions as top.
void CKLVTabPainter::SetPosition(int nPosition) {
    m_nPosition = nPosition;
    NotifyObservers();
}

void CKLVTabPainter::SetLayout(int nLayout) {
    m_nLayout = nLayout;
    NotifyObservers();
}

// Observers are called in the order they were added.
void CKLVTabPainter::NotifyObservers() {
    for (int i = 0; i < m_arrObservers.GetCount(); ++i) m_arrObservers.GetAt(i)->OnPaintManagerChanged();
}

// While following the standard font, fonts are rebuilt from the system icon-title font; if that
// query fails the current fonts stay. The colour set is refreshed before the appearance.
void CKLVTabPainter::RefreshMetrics() {
    if (m_bUseStandardFont) {
        LOGFONTA lf = {};
        if (::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0)) SetFontIndirect(&lf, TRUE);
    }
    m_pColorSet->RefreshMetrics();
    m_pAppearanceSet->RefreshMetrics();
}

// The flag is stored even when pLogFont is null, so SetFontIndirect(nullptr, TRUE) changes no font
// now but makes the next RefreshMetrics load the system font.
void CKLVTabPainter::SetFontIndirect(const LOGFONTA* pLogFont, BOOL bUseStandardFont) {
    m_bUseStandardFont = bUseStandardFont;
    if (!pLogFont) return;
    LOGFONTA lf = *pLogFont;
    // ClearType quality applies to all four fonts.
    if (m_bClearTypeText) lf.lfQuality = CLEARTYPE_QUALITY;
    m_fntNormal.DeleteObject();
    m_fntBold.DeleteObject();
    m_fntVerticalNormal.DeleteObject();
    m_fntVerticalBold.DeleteObject();

    // With m_bBoldNormal the normal fonts are bold too, so normal and bold text look the same.
    const LONG nNormalWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
    lf.lfWeight = nNormalWeight;
    m_fntNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fntBold.CreateFontIndirect(&lf);

    // Vertical captions run top to bottom; below 11 pixels they become unreadable.
    lstrcpynA(lf.lfFaceName, CKLVDrawHelpers::GetDefaultFontName(), LF_FACESIZE);
    // Escapement 270 degrees and orientation 90 degrees, in LOGFONT's tenths of a degree. The
    // vertical fonts also take the default face name, not the caller's.
    lf.lfEscapement = 2700;
    lf.lfOrientation = 900;
    // Only negative heights (character height) are raised: -8 becomes -11. Positive cell heights
    // and 0 pass unchanged.
    if (lf.lfHeight < 0 && lf.lfHeight > -11) lf.lfHeight = -11;
    lf.lfWeight = nNormalWeight;
    m_fntVerticalNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fntVerticalBold.CreateFontIndirect(&lf);
}

BOOL CKLVTabPainter::IsLunaColorsDisabled() const {
    return m_bDisableLunaColors || GetColorManager()->IsLunaColorsDisabled();
}

// Codes nPresetColorFirst to nPresetColorFirst + 7 map to the table, so 0x1000003 gives its fourth
// entry. Ordinary RGB values pass through unchanged; NextPresetColor hands out the preset codes in
// turn.
COLORREF CKLVTabPainter::GetPresetItemColor(COLORREF clrCode) {
    if (clrCode >= COLORREF(nPresetColorFirst) && clrCode < COLORREF(nPresetColorFirst + nPresetColorCount))
        return kPresetColors[clrCode - nPresetColorFirst];
    return clrCode;
}

// Margins are given as if the row were on top and are turned to match nPosition. For left 1, top
// 2, right 3, bottom 4 on positionLeft, the left edge moves out 2, top 1, right 4 and bottom 3.
// Unknown positions are treated as top.
void CKLVTabPainter::InflateRectEx(CRect& rc, int nLeft, int nTop, int nRight, int nBottom, int nPosition) {
    switch (nPosition) {
    case positionLeft: rc.left -= nTop; rc.top -= nLeft; rc.right += nBottom; rc.bottom += nRight; break;
    case positionBottom: rc.left -= nLeft; rc.top -= nBottom; rc.right += nRight; rc.bottom += nTop; break;
    case positionRight: rc.left -= nBottom; rc.top -= nLeft; rc.right += nTop; rc.bottom += nRight; break;
    default: rc.left -= nLeft; rc.top -= nTop; rc.right += nRight; rc.bottom += nBottom; break;
    }
}

// COLORREF(-1) means no colour, and nothing is drawn.
void CKLVTabPainter::DrawHorzLine(CDC* pDC, int x, int y, int nWidth, COLORREF clr) {
    if (clr != COLORREF(-1)) pDC->FillSolidRect(x, y, nWidth, 1, clr);
}

void CKLVTabPainter::DrawVertLine(CDC* pDC, int x, int y, int nHeight, COLORREF clr) {
    if (clr != COLORREF(-1)) pDC->FillSolidRect(x, y, 1, nHeight, clr);
}

// The pen is selected only for this scope. As with any GDI LineTo, the end point itself is not
// drawn.
void CKLVTabPainter::DrawLine(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2) {
    if (clr == COLORREF(-1)) return;
    CKLVPenDC pen(AfxGetSafeHdc(pDC), clr);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

// Points after the first are relative steps: {(10,5),(3,0),(0,4)} draws (10,5) to (13,5) to
// (13,9).
void CKLVTabPainter::DrawPolyline(CDC* pDC, COLORREF clr, const POINT* pts, int nCount) {
    if (clr == COLORREF(-1) || nCount <= 0) return;
    CKLVPenDC pen(AfxGetSafeHdc(pDC), clr);
    CPoint pt = pts[0];
    pDC->MoveTo(pt);
    for (int i = 1; i < nCount; ++i) {
        pt.Offset(pts[i].x, pts[i].y);
        pDC->LineTo(pt);
    }
}

// Draws one pixel line on the side nPosition names: clr1 for top and left, clr2 for bottom and
// right. Unknown positions draw nothing.
void CKLVTabPainter::DrawEdgeLine(CDC* pDC, CRect rc, int nPosition, COLORREF clr1, COLORREF clr2) {
    switch (nPosition) {
    case positionTop: DrawHorzLine(pDC, rc.left, rc.top, rc.Width(), clr1); break;
    case positionLeft: DrawVertLine(pDC, rc.left, rc.top, rc.Height(), clr1); break;
    case positionBottom: DrawHorzLine(pDC, rc.left, rc.bottom - 1, rc.Width(), clr2); break;
    case positionRight: DrawVertLine(pDC, rc.right - 1, rc.top, rc.Height(), clr2); break;
    default: break;
    }
}

// Fewer than 3 points, an empty box or a failed DC or bitmap returns COLORREF(-1) with nothing
// drawn. Otherwise the colour set's fill is painted into an off-screen bitmap the size of the
// polygon's box and copied through the polygon as a clip. The return is the fill's colour.
COLORREF CKLVTabPainter::FillItemPolygon(CDC* pDC, CKLVTabManagerItem* pItem, const POINT* pts, int nCount,
                                         int /*nPosition*/, BOOL bAbsolute) {
    if (nCount < 3) return COLORREF(-1);
    std::vector<POINT> arrPoints(pts, pts + nCount);
    if (!bAbsolute)
        for (int i = 1; i < nCount; ++i) {
            arrPoints[i].x += arrPoints[i - 1].x;
            arrPoints[i].y += arrPoints[i - 1].y;
        }
    CRgn rgn;
    if (!rgn.CreatePolygonRgn(arrPoints.data(), nCount, WINDING)) return COLORREF(-1);
    CRect rcBox;
    ::GetRgnBox(rgn, &rcBox);
    CKLVTabColors* pColors = pItem->GetTabManager()->GetPaintManager()->GetColorSet();

    CDC dcMem;
    CBitmap bmp;
    if (rcBox.IsRectEmpty() || !dcMem.CreateCompatibleDC(pDC) || !bmp.CreateCompatibleBitmap(pDC, rcBox.Width(), rcBox.Height()))
        return COLORREF(-1);
    CKLVObjectDC selectBitmap(&dcMem, &bmp);
    // Shifts the viewport so FillItem draws in pDC's coordinates while the bitmap starts at the
    // box corner: with a box at (40,10), the point (40,10) lands on bitmap pixel (0,0).
    dcMem.SetViewportOrg(-rcBox.left, -rcBox.top);
    const COLORREF clr = pColors->FillItem(&dcMem, rcBox, pItem);
    // Reset so the BitBlt source (0,0) reads bitmap pixel (0,0).
    dcMem.SetViewportOrg(0, 0);

    // Clip regions are in device units.
    const CPoint ptOrigin = pDC->GetViewportOrg();
    ::OffsetRgn(rgn, ptOrigin.x, ptOrigin.y);
    // Saved so the polygon clip is removed again after the blit.
    const int nSaved = pDC->SaveDC();
    pDC->SelectClipRgn(&rgn, RGN_AND);
    pDC->BitBlt(rcBox.left, rcBox.top, rcBox.Width(), rcBox.Height(), &dcMem, 0, 0, SRCCOPY);
    pDC->RestoreDC(nSaved);
    return clr;
}
