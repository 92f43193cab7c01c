// SPDX-License-Identifier: Apache-2.0
// Theme 6's construction, fonts and metrics from the system menu font, the ribbon's colours, the
// popup bar region and key tips.
#include "toolkit/themes/PaintManagerTheme6.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/keytips/CommandBarKeyboardTip.h"
#include "toolkit/common/NonClientMetrics.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/OSVersionInfo.h"
#include "toolkit/common/ResourceImages.h"
#include "toolkit/tabs/TabPainter.h"
#include "toolkit/themes/ThemeControlState.h"

#include <algorithm>
#include <cstdlib>

namespace {

// lfQuality values for ClearType and for ClearType natural quality.
const BYTE kClearTypeQuality = 5;
const BYTE kClearTypeNaturalQuality = 6;
const char kSegoe[] = "Segoe UI";

BOOL IsClearTypeSupported() { return GetOSVersionInfo()->IsWinXPOrGreater(); }

void Recreate(CKLVPaintManagerFont& font, const LOGFONTA& lf) {
    // A font with its standard flag cleared and a handle is kept as it is. Otherwise it is rebuilt
    // from lf.
    if (!font.IsStandardFont() && font.GetSafeHandle()) return;
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
}

}  // namespace

LPCTSTR KLVContextColorName(int nColor) {
    static const LPCTSTR kNames[] = {"", "BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE"};
    // 1 to 7 map to a colour name. Any other value, including 0 and negatives, gives the first
    // entry.
    return nColor >= 1 && nColor <= 7 ? kNames[nColor] : kNames[0];
}

CString KLVContextImageName(LPCTSTR lpszPattern, int nColor) {
    CString strName;
    // lpszPattern must hold exactly one %s, which takes the colour name.
    strName.Format(lpszPattern, KLVContextColorName(nColor));
    return strName;
}

HRGN KLVCreatePopupBarRegion(int cx, int cy) {
    // A body without its top and bottom rows, plus those rows inset by one pixel, which cuts off
    // the four corner pixels. With cx 50, the top row spans 1..49.
    HRGN hRegion = ::CreateRectRgn(0, 1, cx, cy - 1);
    for (const RECT& rc : {RECT{1, 0, cx - 1, 1}, RECT{1, cy - 1, cx - 1, cy}}) {
        HRGN hRow = ::CreateRectRgnIndirect(&rc);
        ::CombineRgn(hRegion, hRegion, hRow, RGN_OR);
        ::DeleteObject(hRow);
    }
    return hRegion;
}

CKLVPaintManagerTheme6::CKLVPaintManagerTheme6() {
    m_bClearTypeFonts = TRUE;
    m_bStatusBarFrame = TRUE;
    m_fontGroup.SetStandardFont(TRUE);
    m_nSplitButtonDropDownWidth = 12;
    m_nSplitButtonPopupWidth = 26;
    m_strPreferredFace = kSegoe;
    m_bUsePreferredFace = TRUE;
    m_bLabelIconColumn = FALSE;
    // The ribbon tab painter is created and its metrics refreshed right away.
    m_pRibbonTabPainter.reset(CreateRibbonTabPainter());
    m_pRibbonTabPainter->RefreshMetrics();
}

CKLVPaintManagerTheme6::~CKLVPaintManagerTheme6() { m_fontGroup.DeleteObject(); }

void CKLVPaintManagerTheme6::RefreshFonts() {
    CKLVNonClientMetrics ncm;
    // s comes from the menu font's height magnitude. An m_nFontSize above 11 overrides it, and any
    // s below 13 becomes 11. A menu height of -12 with m_nFontSize 0 gives s = 11.
    int s = std::abs(static_cast<int>(ncm.lfMenuFont.lfHeight));
    if (m_nFontSize > 11) s = m_nFontSize;
    if (s < 13) s = 11;

    LOGFONTA lf = {};
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ncm.lfMenuFont.lfCharSet;
    // A positive height asks for a cell height. With s 11 it is 13.
    lf.lfHeight = s * 120 / 96;
    if (m_bClearTypeFonts && IsClearTypeSupported()) lf.lfQuality = kClearTypeQuality;
    const BOOL bSegoe = m_bUsePreferredFace && CKLVDrawHelpers::FontExists(kSegoe);
    lstrcpynA(lf.lfFaceName, bSegoe ? kSegoe : ncm.lfMenuFont.lfFaceName, LF_FACESIZE);

    // The command bars font is set only while the standard font is in use.
    if (m_bUseStandardFont) SetCommandBarsFontIndirect(&lf, TRUE);
    // With s 11: text height 22, control height 22, tab height 23 (the control height is under
    // 23), group caption 17 and drop-down width 12. With s 16: 30, 32, 34, 24 and 15.
    m_nTextHeight = std::max(s * 144 / 96 + 6, 22);
    m_nControlHeight = std::max(s * 195 / 96, 22);
    m_nRibbonTabHeight = m_nControlHeight < 23 ? 23 : m_nControlHeight + 2;
    m_nGroupCaptionHeight = std::max(s * 144 / 96, 17);
    m_nSplitButtonDropDownWidth = std::max(m_nTextHeight / 2, 12);
    Recreate(m_fontGroup, lf);
    RebuildOtherFonts(lf, bSegoe);
    RefreshRibbonTabPainter(lf);
}

void CKLVPaintManagerTheme6::RebuildOtherFonts(const LOGFONTA& lf, BOOL bSegoe) {
    CKLVNonClientMetrics ncm;
    LOGFONTA lfIcon = lf;
    // The icon fonts keep the menu font's face even when Segoe UI is chosen. The bold variant
    // differs only in weight.
    lstrcpynA(lfIcon.lfFaceName, ncm.lfMenuFont.lfFaceName, LF_FACESIZE);
    Recreate(m_fontIcon, lfIcon);
    lfIcon.lfWeight = FW_BOLD;
    Recreate(m_fontIconBold, lfIcon);
    LOGFONTA lfSmCaption = ncm.lfSmCaptionFont;
    // The small caption font always gets ClearType quality, whatever m_bClearTypeFonts says.
    lfSmCaption.lfQuality = kClearTypeQuality;
    Recreate(m_fontSmCaption, lfSmCaption);
    LOGFONTA lfStatus = ncm.lfStatusFont;
    // The tool tip font is built from the status font, with Segoe UI swapped in when it was
    // chosen.
    if (bSegoe) lstrcpynA(lfStatus.lfFaceName, lf.lfFaceName, LF_FACESIZE);
    if (m_bClearTypeFonts) lfStatus.lfQuality = kClearTypeNaturalQuality;
    Recreate(m_fontToolTip, lfStatus);
}

void CKLVPaintManagerTheme6::SetRibbonColorDefaults() {
    m_clrRibbonFace = GetThemeColor(COLOR_BTNFACE);
    m_clrRibbonText = m_clrGroupCaptionText = GetThemeColor(COLOR_BTNTEXT);
    m_clrEditFace = GetThemeColor(COLOR_WINDOW);
    m_clrMinimizedEdgeHighlight = GetThemeColor(COLOR_BTNHIGHLIGHT);
    m_clrMinimizedEdgeShadow = GetThemeColor(COLOR_BTNSHADOW);
}

void CKLVPaintManagerTheme6::RefreshMetrics() {
    // Theme 5's refresh runs first, so the ribbon colours are set afterwards and the glyph is
    // rebuilt again from the final colours.
    CKLVPaintManagerTheme5::RefreshMetrics();
    SetRibbonColorDefaults();
    ReadRibbonColors();
    RebuildGlyph();
}

void CKLVPaintManagerTheme6::ReadRibbonColors() {
    ReadColor("Ribbon", "RibbonFace", m_clrRibbonFace);
    ReadRibbonTabColors();
    ReadColor("Ribbon", "GroupCaptionText", m_clrGroupCaptionText);
    ReadColorNumber("Ribbon", "GroupClientText", 46);
    ReadColor("Ribbon", "RibbonText", m_clrRibbonText);
    ReadColor("Ribbon", "ControlEditNormal", m_clrEditFace);
    ReadColor("Ribbon", "MinimizedFrameEdgeHighLight", m_clrMinimizedEdgeHighlight);
    ReadColor("Ribbon", "MinimizedFrameEdgeShadow", m_clrMinimizedEdgeShadow);
    ReadColorNumber("Ribbon", "MenuPopupText", 44);
    m_bSchemeColors = FALSE;
    // Running after theme 5's table, these fixed values overwrite slots 35, 41 and 43 from there.
    m_arrColors[35].SetStandardValue(0xA7A7A7);
    ReadColorNumber("Ribbon", "ControlHighlightText", 45);
    m_arrColors[43].SetStandardValue(0x868686);
    m_arrColors[41].SetStandardValue(0xFAFAFA);
    // Replaces theme 5's copy of the popuped gradient with a fixed flat one.
    m_grcExtra.SetStandardValue(0xEEEEE9, 0xEEEEE9, 0.5f);
}

void CKLVPaintManagerTheme6::SetCommandBarRegion(CKLVCommandBarFace* pBarFace) {
    CKLVCommandBar* pBar = KLVTheme::BarOf(pBarFace);
    // Only a popup bar that has a window gets the region.
    if (!pBar || pBar->GetPosition() != CKLVCommandBar::barPopup || !pBar->GetSafeHwnd()) return;
    CRect rc;
    pBar->GetWindowRect(&rc);
    // Passing FALSE sets the region without a redraw.
    pBar->SetWindowRgn(KLVCreatePopupBarRegion(rc.Width(), rc.Height()), FALSE);
}

void CKLVPaintManagerTheme6::DrawKeyboardTip(CDC* pDC, CKLVCommandBarKeyboardTip* pTip, BOOL bSetRegion) {
    CRect rc;
    pTip->GetClientRect(&rc);
    // The region pass only sets the window region and returns without drawing.
    if (bSetRegion) {
        pTip->SetWindowRgn(KLVCreatePopupBarRegion(rc.Width(), rc.Height()), FALSE);
        return;
    }
    // A key the skin lacks keeps the plain tool tip's colour.
    const auto lookup = [this](LPCTSTR lpszKey, int nDefault) {
        const COLORREF clr = KLVResourceImages()->LookupColor("Window", lpszKey);
        // A key the skin lacks, which comes back as COLORREF(-1), falls back to the given system
        // colour.
        return clr == COLORREF(-1) ? GetThemeColor(nDefault) : clr;
    };
    CKLVGradientColorValue grc;
    grc.SetStandardValue(lookup("TooltipLight", COLOR_INFOBK), lookup("TooltipDark", COLOR_INFOBK));
    FillGradient(pDC, rc, grc, FALSE);
    const COLORREF clrBorder = lookup("TooltipBorder", COLOR_BTNSHADOW);
    pDC->Draw3dRect(rc, clrBorder, clrBorder);
    // The text uses the tool tip font, and is greyed when the tip is disabled.
    CKLVFontDC font(pDC, &m_fontToolTip, GetThemeColor(pTip->m_bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(pTip->m_strCaption, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
