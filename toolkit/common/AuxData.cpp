// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/AuxData.h"

#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/LoadedModule.h"
#include "toolkit/common/OSVersionInfo.h"
#include "toolkit/common/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

namespace {

// The metrics record as the oldest systems that have it know it (without the padded border).
const UINT kNonClientMetricsSize = 340;

// Copies at most LF_FACESIZE - 1 characters and always terminates the buffer, so a longer face
// name is cut short instead of overrunning lfFaceName.
void SetFace(LOGFONTA& lf, LPCSTR lpszFaceName) {
    std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
}

LOGFONTA Bold(LOGFONTA lf) {
    lf.lfWeight = FW_BOLD;
    return lf;
}

// The escapement and orientation are in tenths of a degree: the text runs at 270 degrees and each
// character is turned by 90 degrees.
LOGFONTA Vertical(LOGFONTA lf) {
    lf.lfEscapement = 2700;
    lf.lfOrientation = 900;
    return lf;
}

}  // namespace

CKLTabCtrlItem::CKLTabCtrlItem() : nIndex(0), pWnd(nullptr), dwSavedStyle(0), dwSavedExStyle(0) {
    std::fill(std::begin(nExtra), std::end(nExtra), -1);
}

// bPreferTahoma still holds its FALSE initializer when UpdateFonts runs here, so the first fonts
// never switch to Tahoma. cxSize and cySize are fixed at 18 rather than read from the system.
CKLVAuxData::CKLVAuxData() {
    const CKLVOSVersionInfo* pVersion = GetOSVersionInfo();
    bWin95 = pVersion->IsWin95();
    bWin98 = pVersion->IsWin98();
    bWinNT4 = pVersion->IsWinNT4();
    bWin2K = pVersion->IsWin2K();
    bWinXP = pVersion->IsWinXP();
    nComCtlVersion = GetComCtlVersion();
    LoadColors();
    cxSmIcon = ::GetSystemMetrics(SM_CXSMICON);
    cySmIcon = ::GetSystemMetrics(SM_CYSMICON);
    cxSize = cySize = 18;
    cxHThumb = ::GetSystemMetrics(SM_CXHTHUMB);
    cyVThumb = ::GetSystemMetrics(SM_CYVTHUMB);
    cyMenuItem = ::GetSystemMetrics(SM_CYMENU);
    LoadCursors();
    UpdateFonts();
}

// The colour manager is refreshed first so the snapshot reflects the current system. GetColor
// returns a custom colour where one is set, so overrides reach these fields.
void CKLVAuxData::LoadColors() {
    CKLVColorManager* pColors = GetColorManager();
    pColors->RefreshColors();
    // Pairs by position with kSystemIndexes, so both arrays must keep the same order and length;
    // for example clr3DFace takes index 15, which is COLOR_BTNFACE.
    COLORREF* const pSystem[] = {&clr3DFace,        &clr3DShadow,          &clr3DDkShadow,  &clr3DHilight,
                                 &clr3DLight,       &clrBtnText,           &clrGrayText,    &clrHighlight,
                                 &clrHighlightText, &clrMenu,              &clrMenuText,    &clrWindow,
                                 &clrWindowFrame,   &clrWindowText,        &clrActiveCaption, &clrInActiveCaption,
                                 &clrGradientActiveCap, &clrGradientInActiveCap, &clrCaptionText,
                                 &clrInactiveCaptionText};
    const UINT kSystemIndexes[] = {15, 16, 21, 20, 22, 18, 17, 13, 14, 4, 7, 5, 6, 8, 2, 3, 27, 28, 9, 19};
    for (size_t i = 0; i < std::size(kSystemIndexes); ++i) *pSystem[i] = pColors->GetColor(kSystemIndexes[i]);
    for (UINT i = 0; i < std::size(clrToolkit); ++i) clrToolkit[i] = pColors->GetColor(30 + i);
}

// Each step builds a deferred loader, so cursors after the first failure are never even requested.
// The order that counts is the steps array's: if the drag-none cursor fails, all seven handles
// stay null.
void CKLVAuxData::LoadCursors() {
    CKLVResourceManager* pResources = KLVResourceManager();
    auto fromResources = [pResources](UINT nID) { return [pResources, nID] { return pResources->LoadCursor(nID); }; };
    auto hand = [pResources] {
        HCURSOR hCursor = ::LoadCursorA(nullptr, IDC_HAND);
        // The system hand cursor is preferred, and the toolkit's resource cursor is used only when
        // the system returns null.
        return hCursor ? hCursor : pResources->LoadCursor(9973);
    };
    auto sizeAll = [] { return ::LoadCursorA(nullptr, IDC_SIZEALL); };
    const struct {
        HCURSOR* phCursor;
        std::function<HCURSOR()> load;
    } steps[] = {
        {&hcurDragNone, fromResources(9311)}, {&hcurDragMove, fromResources(9308)}, {&hcurDragCopy, fromResources(9309)},
        {&hcurHand, hand},                    {&hcurHSplitBar, fromResources(9970)}, {&hcurVSplitBar, fromResources(9971)},
        {&hcurMove, sizeAll},
    };
    for (const auto& step : steps)
        if (!(*step.phCursor = step.load())) break;
}

// The menu face is compared without regard to case.
CString CKLVAuxData::GetVerticalFaceName(LPCTSTR lpszVertFaceName, LPCTSTR lpszMenuFaceName,
                                         LPCTSTR lpszHorzFaceName) {
    if (lpszVertFaceName && CKLVDrawHelpers::FontExists(lpszVertFaceName)) return lpszVertFaceName;
    if (::lstrcmpiA(lpszMenuFaceName, "Tahoma") != 0 && CKLVDrawHelpers::FontExists("Arial")) return "Arial";
    return lpszHorzFaceName;
}

BOOL CKLVAuxData::UpdateFonts(LPCTSTR lpszFaceName, LPCTSTR lpszVertFaceName) {
    CFont* const pFonts[] = {&font,          &fontBold,          &fontULine,   &fontVert,   &fontVertBold,
                             &fontIconTitle, &fontIconTitleBold, &fontMarlett, &fontStatus, &fontSmCaption};
    // The old handles are released first so each CFont can take a new one. A font left unmade by
    // an early FALSE return stays empty.
    for (CFont* pFont : pFonts) pFont->DeleteObject();

    // The record is zero-filled and the call's result is not checked, so any field the system
    // leaves unwritten stays zero.
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = kNonClientMetricsSize;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &ncm, 0);
    LOGFONTA lf = ncm.lfMenuFont;
    if (lpszFaceName) {
        if (CKLVDrawHelpers::FontExists(lpszFaceName)) SetFace(lf, lpszFaceName);
    } else if (bPreferTahoma && lf.lfCharSet <= SYMBOL_CHARSET && CKLVDrawHelpers::FontExists("Tahoma")) {
        SetFace(lf, "Tahoma");
    }
    LOGFONTA lfUnderline = lf;
    lfUnderline.lfUnderline = TRUE;
    // The vertical copy is taken from lf, then renamed; the unmodified menu face goes to
    // GetVerticalFaceName for its Tahoma test.
    LOGFONTA lfVert = lf;
    SetFace(lfVert, GetVerticalFaceName(lpszVertFaceName, ncm.lfMenuFont.lfFaceName, lf.lfFaceName));
    LOGFONTA lfIconTitle = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lfIconTitle), &lfIconTitle, 0);
    LOGFONTA lfMarlett = {};
    // Only the height, character set and face are set; every other field stays zero.
    lfMarlett.lfHeight = lfIconTitle.lfHeight;
    lfMarlett.lfCharSet = DEFAULT_CHARSET;
    SetFace(lfMarlett, "Marlett");

    // Pairs by position with pFonts; reordering either array would attach the wrong description to
    // a font.
    const LOGFONTA descriptions[] = {lf,          Bold(lf),          lfUnderline, Vertical(lfVert), Bold(Vertical(lfVert)),
                                     lfIconTitle, Bold(lfIconTitle), lfMarlett,   ncm.lfStatusFont, ncm.lfSmCaptionFont};
    for (size_t i = 0; i < std::size(pFonts); ++i)
        if (!pFonts[i]->CreateFontIndirect(&descriptions[i])) return FALSE;
    return TRUE;
}

// A function-local static, built on first call; its constructor also creates the colour manager
// through GetColorManager.
CKLVAuxData* KLVAuxData() {
    static CKLVAuxData s_auxData;
    return &s_auxData;
}
