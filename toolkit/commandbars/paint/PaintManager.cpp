// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/paint/PaintManager.h"

#include "toolkit/commandbars/paint/ControlGalleryPaintManager.h"
#include "toolkit/commandbars/paint/CommandBarFace.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/ImageManager.h"

#include <algorithm>
#include <map>

namespace {

// The theme registry maps a theme id to its creator. It is a function-local static, so it is built
// on the first call whatever order static objects are constructed in.
std::map<int, CKLVPaintManager::ThemeCreator>& ThemeCreators() {
    static std::map<int, CKLVPaintManager::ThemeCreator> s_map;
    return s_map;
}

// Holds the process-wide paint manager and lets it go at exit.
struct GlobalPaintManager {
    // At exit the held paint manager is handed to InternalRelease rather than deleted.
    ~GlobalPaintManager() { Reset(nullptr); }
    // The old manager is released before the new pointer is stored; the holder keeps one reference
    // to the current manager.
    void Reset(CKLVPaintManager* pNew) {
        if (m_pPaintManager) m_pPaintManager->InternalRelease();
        m_pPaintManager = pNew;
    }
    CKLVPaintManager* m_pPaintManager = nullptr;
};

GlobalPaintManager& Global() {
    static GlobalPaintManager s_global;
    return s_global;
}

// These are the part and property ids passed to GetThemeColor in RefreshVisualStyles.
const int kStatusPartPane = 1;
const int kThemePropTextColor = 3803;

}  // namespace

// Registering an id again replaces its creator.
void CKLVPaintManager::RegisterTheme(int nTheme, ThemeCreator pfnCreate) {
    if (pfnCreate)
        ThemeCreators()[nTheme] = pfnCreate;
    else
        ThemeCreators().erase(nTheme);
}

CKLVPaintManager* CKLVPaintManager::CreateThemeObject(int nTheme) {
    const auto& creators = ThemeCreators();
    auto it = creators.find(nTheme);
    // An unknown id falls back to theme 0's creator. The object still gets the asked id, so asking
    // for 7 with only 0 registered yields theme 0's object with m_nTheme 7.
    if (it == creators.end()) it = creators.find(0);
    if (it == creators.end()) return nullptr;
    CKLVPaintManager* pPaintManager = it->second();
    pPaintManager->m_nTheme = nTheme;
    return pPaintManager;
}

void CKLVPaintManager::SetTheme(int nTheme) {
    CKLVPaintManager* pPaintManager = CreateThemeObject(nTheme);
    if (!pPaintManager) return;
    // The previous manager is released before the new one refreshes its metrics.
    Global().Reset(pPaintManager);
    pPaintManager->RefreshMetrics();
    pPaintManager->m_nTheme = nTheme;
}

CKLVPaintManager* CKLVPaintManager::GetGlobalPaintManager() {
    return Global().m_pPaintManager;
}

// The gallery painter is built in the initializer, before this body runs, and refreshes its own
// metrics in its constructor.
CKLVPaintManager::CKLVPaintManager() : m_pGalleryPaintManager(std::make_unique<CKLVControlGalleryPaintManager>(this)) {
    // Cached icon variants depend on the icon options of the paint manager that made them.
    KLVImageManager()->RefreshAll();
    // SetLayeredWindowAttributes is looked up at run time, and the pointer stays null where USER32
    // lacks it.
    if (HMODULE hUser = ::GetModuleHandleA("USER32"))
        m_pfnSetLayeredWindowAttributes = reinterpret_cast<decltype(m_pfnSetLayeredWindowAttributes)>(
            reinterpret_cast<void*>(::GetProcAddress(hUser, "SetLayeredWindowAttributes")));
}

CKLVPaintManager::~CKLVPaintManager() = default;

// Fonts come first, then the colour table is filled. The derived colours read it through
// GetThemeColor, so they must follow it. Visual styles come after those, so the style's status
// text colour overrides the COLOR_BTNTEXT one.
void CKLVPaintManager::RefreshMetrics() {
    RefreshFonts();
    CKLVColorManager* pColors = GetColorManager();
    pColors->RefreshColors();
    for (int i = 0; i < nColorCount; ++i) m_arrColors[i].SetStandardValue(pColors->GetColor(i));

    m_clrShadow = 0;
    m_clrStatusText = GetThemeColor(COLOR_BTNTEXT);
    m_clrFloatingCaption.SetStandardValue(GetThemeColor(COLOR_BTNSHADOW));
    m_clrFloatingCaptionText.SetStandardValue(GetThemeColor(COLOR_BTNHIGHLIGHT));
    m_clrFaceShadowGradient.SetStandardValue(GetThemeColor(COLOR_BTNFACE), GetThemeColor(COLOR_BTNSHADOW), 0.5f);
    RefreshVisualStyles();
    m_pGalleryPaintManager->RefreshMetrics();
}

void CKLVPaintManager::RefreshVisualStyles() {
    // Each theme handle is closed before reopening, so a cleared switch leaves it closed.
    m_themeStatusBar.CloseThemeData();
    if (m_bUseStatusVisualStyle && m_themeStatusBar.OpenThemeData(nullptr, L"STATUS")) {
        COLORREF clr = 0;
        if (SUCCEEDED(m_themeStatusBar.GetThemeColor(kStatusPartPane, 0, kThemePropTextColor, &clr)))
            m_clrStatusText = clr;
    }
    m_themeButton.CloseThemeData();
    if (m_bUseButtonVisualStyle) m_themeButton.OpenThemeData(nullptr, L"BUTTON");
}

COLORREF CKLVPaintManager::GetThemeColor(int nIndex) const {
    // An index outside 0..62 comes back as its own value, so -1 yields 0xFFFFFFFF.
    if (nIndex < 0 || nIndex >= nColorCount) return COLORREF(nIndex);
    return m_arrColors[nIndex];
}

void CKLVPaintManager::SetStandardColors(int nCount, const int* pIndexes, const COLORREF* pColors) {
    // Indexes and colours pair by position; out-of-range indexes are skipped.
    for (int i = 0; i < nCount; ++i)
        if (pIndexes[i] >= 0 && pIndexes[i] < nColorCount) m_arrColors[pIndexes[i]].SetStandardValue(pColors[i]);
}

int CKLVPaintManager::GetColorManagerTheme() const {
    const CKLVColorManager* pColors = GetColorManager();
    // Setting 5 follows the colour manager's current theme, or 0 when it reports those colours
    // disabled. Setting 4 follows the system theme, and any other setting is returned unchanged.
    if (m_nColorTheme == 5) return pColors->IsLunaColorsDisabled() ? 0 : pColors->GetCurrentTheme();
    if (m_nColorTheme == 4) return pColors->GetSystemTheme();
    return m_nColorTheme;
}

int CKLVPaintManager::GetTextHeight() const {
    return std::max(m_nTextHeight, 22);
}

int CKLVPaintManager::GetSplitDropDownWidth() const {
    // With no control height and text height 16, h = max(19, 22) = 22, giving 27. With a control
    // height set and text height 20, the result is 23.
    const int h = m_nControlHeight > 0 ? m_nTextHeight : std::max(m_nTextHeight + 3, 22);
    return 2 * h - 17;
}

CSize CKLVPaintManager::GetAutoIconSize(BOOL bLarge) const {
    if (!m_bAutoResizeIcons) return bLarge ? CSize(32, 32) : CSize(16, 16);
    int n = GetTextHeight() - 4;
    if (bLarge) n *= 2;
    // The size rounds down to a multiple of 8, at least 16. At text height 22, small gives 18→16
    // and large gives 36→32; at 30, small gives 26→24 and large gives 52→48.
    n = std::max(n / 8, 2) * 8;
    return CSize(n, n);
}

CFont* CKLVPaintManager::GetCommandBarFont(CKLVCommandBarFace* pBar, BOOL bBold) {
    // A null bar gets the regular fonts.
    if (pBar && IsVerticalDockPosition(pBar->GetPosition())) return bBold ? &m_fontVertBold : &m_fontVert;
    return bBold ? &m_fontRegularBold : &m_fontRegular;
}

BOOL CKLVPaintManager::IsFlatToolBar(const CKLVCommandBarFace* pBar) const {
    // The && binds tighter than ?:, so a null bar reads m_bFlatToolBar.
    return pBar && pBar->GetType() == CKLVCommandBarFace::barTypeMenuBar ? m_bFlatMenuBar : m_bFlatToolBar;
}

BOOL CKLVPaintManager::IsVerticalPosition(int nPosition) {
    // Popups count as vertical too.
    return IsVerticalDockPosition(nPosition) || nPosition == CKLVCommandBarFace::barPopup;
}

BOOL CKLVPaintManager::IsVerticalDockPosition(int nPosition) {
    return nPosition == CKLVCommandBarFace::barLeft || nPosition == CKLVCommandBarFace::barRight;
}
