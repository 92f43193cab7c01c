// SPDX-License-Identifier: Apache-2.0
// Theme 5's construction, caption font and heights, and the colour table read from the skin.
#include "toolkit/themes/PaintManagerTheme5.h"

#include "toolkit/common/NonClientMetrics.h"
#include "toolkit/themes/ControlGalleryResourcePaintManager.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/OSVersionInfo.h"
#include "toolkit/common/ResourceImages.h"

#include <algorithm>

namespace {

const BYTE kClearTypeNaturalQuality = 6;
const COLORREF kUnset = COLORREF(-1);

}  // namespace

// Each height is raised to its floor when below it. A system caption of 22 gives {22, 23}. One of
// 15 gives {17, 18}, because the ribbon's floor of 18 is above 15 + 1.
KLVCaptionHeights KLVCaptionHeightsFor(int nSystemCaption) {
    return {std::max(nSystemCaption, 17), std::max(nSystemCaption + 1, 18)};
}

// m_pResourceImages keeps the pointer KLVResourceImages() returns, and the destructor does not
// delete it.
CKLVPaintManagerTheme5::CKLVPaintManagerTheme5() : m_pResourceImages(KLVResourceImages()) {
    m_nShadowOptions = 1;
    m_nColorTheme = 0;
    m_bUseStatusVisualStyle = TRUE;
    m_bNarrowCaptionMargin = TRUE;
    m_bStatusBarFrame = FALSE;
    // Flagging the caption font as standard makes each RefreshCaptionFont rebuild it.
    m_fontCaption.SetStandardFont(TRUE);
    // The gallery paint manager belongs to the unique_ptr and is given this manager.
    m_pGalleryPaintManager = std::make_unique<CKLVControlGalleryResourcePaintManager>(this);
}

// Only the caption font's GDI object is released here.
CKLVPaintManagerTheme5::~CKLVPaintManagerTheme5() { m_fontCaption.DeleteObject(); }

// On a miss, LookupColor returns kUnset, clr keeps its value and the result is FALSE. That is how
// skin keys override defaults without erasing them.
BOOL CKLVPaintManagerTheme5::ReadColor(LPCTSTR lpszSection, LPCTSTR lpszKey, COLORREF& clr) const {
    const COLORREF clrFound = m_pResourceImages->LookupColor(lpszSection, lpszKey);
    if (clrFound == kUnset) return FALSE;
    clr = clrFound;
    return TRUE;
}

// On a hit, only the value's standard colour is replaced. On a miss, the value is left exactly as
// it was.
void CKLVPaintManagerTheme5::ReadColor(LPCTSTR lpszSection, LPCTSTR lpszKey, CKLVColorValue& clr) const {
    COLORREF clrFound = kUnset;
    if (ReadColor(lpszSection, lpszKey, clrFound)) clr.SetStandardValue(clrFound);
}

// Writes into slot nIndex of m_arrColors, so nIndex must be a valid index of that array.
void CKLVPaintManagerTheme5::ReadColorNumber(LPCTSTR lpszSection, LPCTSTR lpszKey, int nIndex) {
    ReadColor(lpszSection, lpszKey, m_arrColors[nIndex]);
}

void CKLVPaintManagerTheme5::ReadGradient(LPCTSTR lpszSection, LPCTSTR lpszDark, LPCTSTR lpszLight,
                                          CKLVGradientColorValue& grc, float fFactor) const {
    // Both ends start from the gradient's current colours, so a skin with only one key changes
    // only that end. For example, a found Light key with no Dark key keeps the old From colour and
    // replaces To.
    COLORREF clrDark = grc.m_clrFrom.GetStandardColor(), clrLight = grc.m_clrTo.GetStandardColor();
    const BOOL bDark = ReadColor(lpszSection, lpszDark, clrDark);
    const BOOL bLight = ReadColor(lpszSection, lpszLight, clrLight);
    // With neither key found, the gradient and its factor stay untouched.
    if (bDark || bLight) grc.SetStandardValue(clrDark, clrLight, fFactor);
}

void CKLVPaintManagerTheme5::RefreshCaptionFont() {
    // A font whose standard flag is cleared and that already has a handle is kept as it is. Every
    // other case is rebuilt from the system caption font.
    if (!m_fontCaption.IsStandardFont() && m_fontCaption.GetSafeHandle()) return;
    CKLVNonClientMetrics ncm;
    // Starts from the system caption font but forces normal weight.
    LOGFONTA lf = ncm.lfCaptionFont;
    lf.lfWeight = FW_NORMAL;
    if (m_bClearTypeFonts && GetOSVersionInfo()->IsWinXPOrGreater()) lf.lfQuality = kClearTypeNaturalQuality;
    // The preferred face is used only if that font exists. lstrcpynA cuts the name to LF_FACESIZE
    // including the terminator.
    if (m_bUsePreferredFace && CKLVDrawHelpers::FontExists(m_strPreferredFace))
        lstrcpynA(lf.lfFaceName, m_strPreferredFace, LF_FACESIZE);
    // A negative height is a character height. Anything from -1 to -10 becomes -11, so -9 becomes
    // -11. Zero and positive heights pass unchanged.
    if (lf.lfHeight < 0 && lf.lfHeight > -11) lf.lfHeight = -11;
    // The old handle is deleted first so the font object can take the new one.
    m_fontCaption.DeleteObject();
    m_fontCaption.CreateFontIndirect(&lf);
}

// Runs before the skin is read, so a key the skin lacks falls back to these system colours rather
// than keeping values from an earlier skin.
void CKLVPaintManagerTheme5::SetOwnColorDefaults() {
    m_clrMenuBarText = GetThemeColor(COLOR_BTNTEXT);
    m_clrStatusBarShadow = GetThemeColor(COLOR_BTNSHADOW);
    m_grcStatusBarTop.SetStandardSolid(GetThemeColor(COLOR_BTNFACE));
    m_grcStatusBarBottom.SetStandardSolid(GetThemeColor(COLOR_BTNFACE));
    m_clrWorkspaceTop = m_clrWorkspaceMiddle = m_clrWorkspaceBottom = GetThemeColor(COLOR_APPWORKSPACE);
    // All four border columns start at one system colour. The skin can then set each of them
    // separately.
    for (int i = 0; i < 4; ++i) {
        m_clrBorderActive[i] = GetThemeColor(COLOR_ACTIVEBORDER);
        m_clrBorderInactive[i] = GetThemeColor(COLOR_INACTIVEBORDER);
    }
    m_clrCaptionTextActive = m_clrCaptionTextActiveTitle = GetThemeColor(COLOR_CAPTIONTEXT);
    m_clrCaptionTextInactive = GetThemeColor(COLOR_INACTIVECAPTIONTEXT);
}

void CKLVPaintManagerTheme5::RefreshMetrics() {
    // The order matters: base metrics first, then font and heights, then system defaults. The skin
    // overrides those defaults, and the glyph is rebuilt last from the final colours.
    CKLVPaintManagerTheme2::RefreshMetrics();
    RefreshCaptionFont();
    // For example, SM_CYCAPTION of 23 gives a caption height of 23 and a ribbon caption height of
    // 24.
    const KLVCaptionHeights heights = KLVCaptionHeightsFor(::GetSystemMetrics(SM_CYCAPTION));
    m_nCaptionHeight = heights.nCaption;
    m_nRibbonCaptionHeight = heights.nRibbonCaption;
    SetOwnColorDefaults();
    ReadColorTable();
    ReadHighlightsAndFrame();
    RebuildGlyph();
}

// The table's order matters where fixed values lie between the keys.
void CKLVPaintManagerTheme5::ReadColorTable() {
    ReadColor("StatusBar", "StatusBarText", m_clrStatusText);
    ReadColor("StatusBar", "StatusBarShadow", m_clrStatusBarShadow);
    ReadGradient("StatusBar", "StatusBarFaceTopDark", "StatusBarFaceTopLight", m_grcStatusBarTop, 0.5f);
    ReadGradient("StatusBar", "StatusBarFaceBottomDark", "StatusBarFaceBottomLight", m_grcStatusBarBottom, 0.5f);
    COLORREF clrDockBar = kUnset;
    // The dock bar has one key, so a hit becomes a solid fill. A miss keeps what the base refresh
    // gave m_grcDockBar.
    if (ReadColor("Toolbar", "DockBarFace", clrDockBar)) m_grcDockBar.SetStandardSolid(clrDockBar);
    ReadGradient("Toolbar", "ToolbarFaceDark", "ToolbarFaceLight", m_grcBarBody, 0.75f);
    ReadColor("Toolbar", "ToolbarFaceShadow", m_clrBarBorder);
    ReadGradient("Toolbar", "ControlToolbarExpandDark", "ControlToolbarExpandLight", m_grcExpandButton, 0.75f);
    ReadGradient("Toolbar", "ControlHighlightPopupedDark", "ControlHighlightPopupedLight", m_grcPopuped, 0.5f);
    // Copies the popuped gradient after the skin has been read into it, so m_grcExtra follows the
    // skin's colours. Copying before that read would take the pre-skin values.
    m_grcExtra.SetStandardValue(m_grcPopuped.m_clrFrom.GetStandardColor(), m_grcPopuped.m_clrTo.GetStandardColor(),
                                m_grcPopuped.m_fGradientFactor);
    ReadGradient("Toolbar", "MenuPopupExpandedGripperDark", "MenuPopupExpandedGripperLight", m_grcExpandedGutter, 0.5f);
    // m_bSchemeColors stays FALSE until ReadHighlightsAndFrame sets it again before the highlight
    // gradients.
    m_bSchemeColors = FALSE;
    ReadColor("Toolbar", "MenuPopupTearOffGripper", m_clrTearOff);
    ReadColor("Toolbar", "MenuBarText", m_clrMenuBarText);
    // These slots get fixed values rather than skin keys, so they are the same on every refresh
    // whatever the skin holds.
    m_arrColors[41].SetStandardValue(0xF6F6F6);
    ReadColorNumber("Toolbar", "MenuPopupBorder", 43);
    ReadColorNumber("Toolbar", "ToolbarGripper", 38);
    for (int n : {44, 45, 46}) m_arrColors[n].SetStandardValue(0);
    for (int n : {35, 58, 60}) m_arrColors[n].SetStandardValue(0x8D8D8D);
    ReadColorNumber("Window", "WindowFrame", 54);
    ReadColor("Toolbar", "FloatingBarGripper", m_clrFloatingCaption);
    ReadColor("Toolbar", "FloatingBarGripperText", m_clrFloatingCaptionText);
    ReadColorNumber("Toolbar", "FloatingBarBorder", 61);
    // The system colour index COLOR_APPWORKSPACE is itself used as the slot number in m_arrColors.
    ReadColorNumber("Workspace", "AppWorkspace", COLOR_APPWORKSPACE);
    ReadColorNumber("Window", "ButtonFace", 51);
    // Slot 52 copies m_clrBarBorder after the ToolbarFaceShadow key has been read into it.
    m_arrColors[52].SetStandardValue(m_clrBarBorder);
    ReadColorNumber("Toolbar", "ToolbarFace", 30);
    ReadColorNumber("Toolbar", "ToolbarSeparator", 39);
    ReadColorNumber("Toolbar", "ControlDisabledIcon", 40);
    // All three stops default to COLOR_APPWORKSPACE, so with none of these keys FillWorkspace's
    // gradients come out flat.
    ReadColor("Workspace", "WorkspaceClientTop", m_clrWorkspaceTop);
    ReadColor("Workspace", "WorkspaceClientMiddle", m_clrWorkspaceMiddle);
    ReadColor("Workspace", "WorkspaceClientBottom", m_clrWorkspaceBottom);
}

void CKLVPaintManagerTheme5::ReadHighlightsAndFrame() {
    ReadColorNumber("Window", "HighlightSelected", 31);
    ReadColorNumber("Window", "HighlightSelectedBorder", 32);
    ReadColorNumber("Window", "HighlightPressed", 33);
    ReadColorNumber("Window", "HighlightPressedBorder", 50);
    ReadColorNumber("Window", "HighlightChecked", 36);
    ReadColorNumber("Window", "HighlightCheckedBorder", 37);
    m_arrColors[47].SetStandardValue(0);
    m_bSchemeColors = TRUE;
    ReadGradient("Window", "HighlightSelectedDark", "HighlightSelectedLight", m_grcHot, 0.5f);
    ReadGradient("Window", "HighlightCheckedDark", "HighlightCheckedLight", m_grcChecked, 0.5f);
    ReadGradient("Window", "HighlightPressedDark", "HighlightPressedLight", m_grcPressed, 0.5f);
    // BorderActive0..3 and BorderInactive0..3 fill the four colours DrawBorderColumns uses, with
    // index 0 the outermost column.
    for (int i = 0; i < 4; ++i) {
        CString strActive, strInactive;
        strActive.Format("BorderActive%d", i);
        strInactive.Format("BorderInactive%d", i);
        ReadColor("Window", strActive, m_clrBorderActive[i]);
        ReadColor("Window", strInactive, m_clrBorderInactive[i]);
    }
    // The title colour is used only for the frame's own title when DrawFrameCaptionText splits the
    // caption into two runs.
    ReadColor("Window", "CaptionTextActiveTitle", m_clrCaptionTextActiveTitle);
    ReadColor("Window", "CaptionTextInActive", m_clrCaptionTextInactive);
    ReadColor("Window", "CaptionTextActive", m_clrCaptionTextActive);
    ReadColorNumber("Toolbar", "ControlLabel", 56);
    ReadColorNumber("Toolbar", "ControlEditBorder", 53);
    ReadGradient("Toolbar", "ControlDisabledIconDark", "ControlDisabledIconLight", m_grcDisabledIcon, 0.5f);
}
