// SPDX-License-Identifier: Apache-2.0
// The paint manager's resources and settings: fonts, cursors, the mark icons, the pen and the
// eight colours with their profile keys.
#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"

#include "toolkit/common/ResourceManager.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Section of the application profile that holds every setting of this file: the eight colours,
// read and written as integers, and the font, stored as a binary "LogFont" value.
const LPCTSTR kSection = "Settings";
const LPCTSTR kLogFontKey = "LogFont";

// Links one profile key to the colour member it fills and to the GetSysColor index that supplies
// its standard value; RefreshSettings walks the table instead of handling each colour by hand.
struct CColorKey {
    LPCTSTR lpszKey;
    CKLVColorValue CKLVSyntaxEditTextColors::*pMember;
    int nSysColor;   // -1: the fixed line-number text colour
};

// SetTextColor, SetBackColor, SetHiliteTextColor and SetHiliteBackColor write under the same key
// strings as their entries here, so a key must change in both places or a saved colour is no
// longer read back.
const CColorKey kColorKeys[] = {
    {"ColorText", &CKLVSyntaxEditTextColors::crText, COLOR_WINDOWTEXT},
    {"ColorBack", &CKLVSyntaxEditTextColors::crBack, COLOR_WINDOW},
    {"ColorHiliteText", &CKLVSyntaxEditTextColors::crSelText, COLOR_HIGHLIGHTTEXT},
    {"ColorHiliteBack", &CKLVSyntaxEditTextColors::crSelBack, COLOR_HIGHLIGHT},
    {"ColorInactiveHiliteColorText", &CKLVSyntaxEditTextColors::crInactiveSelText, COLOR_INACTIVECAPTIONTEXT},
    {"ColorInactiveHiliteColorBack", &CKLVSyntaxEditTextColors::crInactiveSelBack, COLOR_INACTIVECAPTION},
    {"ColorLineNumberText", &CKLVSyntaxEditTextColors::crLineNumberText, -1},
    {"ColorLineNumberBack", &CKLVSyntaxEditTextColors::crLineNumberBack, COLOR_WINDOW},
};

// Font used until a stored "LogFont" is found: a negative lfHeight asks for a character height of
// 13 pixels rather than a cell height, in a fixed-pitch face.
LOGFONT DefaultLogFont() {
    LOGFONT lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = FIXED_PITCH;
    strcpy(lf.lfFaceName, "Courier");
    return lf;
}

// A function-local static holds the one manager that GetPaintManager creates on first use and
// returns afterwards.
std::unique_ptr<CKLVSyntaxEditPaintManager>& Instance() {
    static std::unique_ptr<CKLVSyntaxEditPaintManager> s_pInstance;
    return s_pInstance;
}

}  // namespace

CKLVSyntaxEditPaintManager* GetPaintManager() {
    std::unique_ptr<CKLVSyntaxEditPaintManager>& pInstance = Instance();
    if (!pInstance) pInstance = std::make_unique<CKLVSyntaxEditPaintManager>();
    return pInstance.get();
}

// Order matters: the default fonts exist before RefreshSettings, which may replace them with a
// stored font, and cursors and icons are loaded once here. If SystemParametersInfoA fails, the
// tooltip font is never created.
CKLVSyntaxEditPaintManager::CKLVSyntaxEditPaintManager() {
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof ncm;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0))
        m_fontToolTip.CreateFontIndirect(&ncm.lfStatusFont);
    CreateFonts(DefaultLogFont());
    CKLVResourceManager* pResources = KLVResourceManager();
    m_hCurMargin = pResources->LoadCursor(KLV_IDC_SYNTAXEDIT_MARGIN);
    m_hCurDragMove = pResources->LoadCursor(KLV_IDC_SYNTAXEDIT_DRAGMOVE);
    m_hCurDragCopy = pResources->LoadCursor(KLV_IDC_SYNTAXEDIT_DRAGCOPY);
    // A null instance handle loads the system's predefined cursors rather than the toolkit's own
    // resources.
    m_hCurNoDrop = ::LoadCursor(nullptr, IDC_NO);
    m_hCurIBeam = ::LoadCursor(nullptr, IDC_IBEAM);
    m_hCurArrow = ::LoadCursor(nullptr, IDC_ARROW);
    RefreshSettings();
    RefreshIcons();
}

CKLVSyntaxEditPaintManager::~CKLVSyntaxEditPaintManager() = default;

// All three fonts are created before any current one is deleted. If one creation fails, FALSE is
// returned, the current fonts stay as they were and the temporaries release what they created.
BOOL CKLVSyntaxEditPaintManager::CreateFonts(const LOGFONT& lf) {
    CFont fontText, fontSegment, fontLineNumber;
    if (!fontText.CreateFontIndirect(&lf) || !fontSegment.CreateFontIndirect(&lf) ||
        !fontLineNumber.CreateFontIndirect(&lf))
        return FALSE;
    // Detach and Attach pass each new handle into the member, so it owns the handle after the
    // temporary goes out of scope.
    m_fontText.DeleteObject();
    m_fontText.Attach(fontText.Detach());
    m_fontSegment.DeleteObject();
    m_fontSegment.Attach(fontSegment.Detach());
    m_fontLineNumber.DeleteObject();
    m_fontLineNumber.Attach(fontLineNumber.Detach());
    return TRUE;
}

// Each call recomputes every standard value from the current system colours and then applies a
// stored value only when it differs. Finally the shadow pen is rebuilt from the current
// button-shadow colour.
void CKLVSyntaxEditPaintManager::RefreshSettings() {
    CWinApp* pApp = AfxGetApp();
    for (const CColorKey& key : kColorKeys) {
        CKLVColorValue& clr = m_clrColors.*key.pMember;
        // An entry with nSysColor -1 gets the fixed RGB(0, 130, 132); the others take the current
        // system colour, so the standard values follow a change of theme.
        const COLORREF clrStandard = key.nSysColor < 0 ? RGB(0, 130, 132) : ::GetSysColor(key.nSysColor);
        clr.SetStandardValue(clrStandard);
        clr.SetCustomValue(COLORREF(-1));
        // Without an application object no profile can be read, and each colour keeps only its
        // standard value.
        if (!pApp) continue;
        // The standard value is the default, so a key that is missing gives clrStored ==
        // clrStandard and sets no custom value.
        const COLORREF clrStored = pApp->GetProfileInt(kSection, key.lpszKey, static_cast<int>(clrStandard));
        // Only a difference is kept, so that a later change of the system colour is followed.
        if (clrStored != clrStandard) clr.SetCustomValue(clrStored);
    }
    if (pApp) {
        LPBYTE pData = nullptr;
        UINT nBytes = 0;
        if (pApp->GetProfileBinary(kSection, kLogFontKey, &pData, &nBytes)) {
            // FALSE keeps SetFont from writing back the value it has just read.
            if (IsValidLogFont(pData, nBytes)) SetFont(*reinterpret_cast<const LOGFONT*>(pData), FALSE);
            // The buffer from GetProfileBinary belongs to the caller. It is freed whether or not
            // the font was accepted.
            delete[] pData;
        }
    }
    m_penShadow.DeleteObject();
    m_penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
}

// Rejects a null buffer and any size other than sizeof(LOGFONTA). It also requires a NUL inside
// lfFaceName, so font creation never reads the face name past its array.
BOOL CKLVSyntaxEditPaintManager::IsValidLogFont(const BYTE* pData, UINT nBytes) {
    if (!pData || nBytes != sizeof(LOGFONTA)) return FALSE;
    const LOGFONTA* pLogFont = reinterpret_cast<const LOGFONTA*>(pData);
    return memchr(pLogFont->lfFaceName, 0, LF_FACESIZE) != nullptr;
}

// The list is emptied first. If the bitmap fails to load it stays empty, and DrawLineMarks then
// draws no icons because it checks GetImageCount.
void CKLVSyntaxEditPaintManager::RefreshIcons() {
    m_ilLineMarks.DeleteImageList();
    CBitmap bitmap;
    if (!KLVResourceManager()->LoadBitmap(&bitmap, KLV_IDB_SYNTAXEDIT_MARKS)) return;
    BITMAP bm{};
    ::GetObjectA(static_cast<HGDIOBJ>(bitmap), sizeof bm, &bm);
    // Each image is 20 pixels wide and as tall as the bitmap, so Add cuts the strip into
    // bitmap-width / 20 images. Pure green pixels become the transparent mask.
    if (m_ilLineMarks.Create(20, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1))
        m_ilLineMarks.Add(&bitmap, RGB(0, 255, 0));
}

// Replaces all three fonts. The profile is written only when bSave is set and the fonts were
// created. FALSE means either a creation failure or, when saving, no application object or a
// failed write.
BOOL CKLVSyntaxEditPaintManager::SetFont(const LOGFONT& lf, BOOL bSave) {
    if (!CreateFonts(lf)) return FALSE;
    if (!bSave) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->WriteProfileBinary(kSection, kLogFontKey, reinterpret_cast<LPBYTE>(const_cast<LOGFONT*>(&lf)),
                                            sizeof(LOGFONT));
}

// Replaces only the text font and saves nothing. The segment font is rebuilt from the text font by
// UpdateSegmentFont at the next segment drawn. The line-number font is left as it is.
BOOL CKLVSyntaxEditPaintManager::SetTextFont(const LOGFONT& lf) {
    CFont font;
    if (!font.CreateFontIndirect(&lf)) return FALSE;
    m_fontText.DeleteObject();
    return m_fontText.Attach(font.Detach());
}

// The custom value is set before any saving, so a failed write still leaves the new colour in
// effect for drawing.
BOOL CKLVSyntaxEditPaintManager::WriteColor(LPCTSTR lpszKey, CKLVColorValue& clr, COLORREF clrNew, BOOL bSave) {
    clr.SetCustomValue(clrNew);
    if (!bSave) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->WriteProfileInt(kSection, lpszKey, static_cast<int>(clrNew));
}

BOOL CKLVSyntaxEditPaintManager::SetTextColor(COLORREF clr, BOOL bSave) {
    return WriteColor("ColorText", m_clrColors.crText, clr, bSave);
}

BOOL CKLVSyntaxEditPaintManager::SetBackColor(COLORREF clr, BOOL bSave) {
    return WriteColor("ColorBack", m_clrColors.crBack, clr, bSave);
}

BOOL CKLVSyntaxEditPaintManager::SetHiliteTextColor(COLORREF clr, BOOL bSave) {
    return WriteColor("ColorHiliteText", m_clrColors.crSelText, clr, bSave);
}

BOOL CKLVSyntaxEditPaintManager::SetHiliteBackColor(COLORREF clr, BOOL bSave) {
    return WriteColor("ColorHiliteBack", m_clrColors.crSelBack, clr, bSave);
}

// Counts base-10 digits: 0 and 9 give 1, 10 gives 2, 1000 gives 4. Any count below 10, negative
// ones too, gives 1.
int CKLVSyntaxEditPaintManager::CountDigits(int nRowCount) {
    int nDigits = 1;
    for (int n = nRowCount; n >= 10; n /= 10) ++nDigits;
    return nDigits;
}
