// SPDX-License-Identifier: Apache-2.0
// The command-bar fonts: built from the system menu font (or the application's LOGFONT), with
// bold and vertical variants, and the system-derived caption, icon and tool-tip fonts.
#include "toolkit/commandbars/paint/PaintManager.h"

#include "classlib/Dc.h"
#include "toolkit/common/NonClientMetrics.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/OSVersionInfo.h"

#include <algorithm>

namespace {

// These are the numeric lfQuality values of GDI's CLEARTYPE_QUALITY and CLEARTYPE_NATURAL_QUALITY.
const BYTE kClearTypeQuality = 5;
const BYTE kClearTypeNaturalQuality = 6;

BOOL IsXPOrGreater() {
    return GetOSVersionInfo()->IsWinXPOrGreater();
}

// A non-standard font that already has a handle is left alone, so fonts the application set
// survive a refresh. lf is taken by value, so the weight override never touches the caller's
// struct; nWeight -1 keeps lf's own weight.
void RebuildFont(CKLVPaintManagerFont& font, LOGFONTA lf, LONG nWeight = -1) {
    if (!font.m_bStandardFont && font.GetSafeHandle()) return;
    if (nWeight >= 0) lf.lfWeight = nWeight;
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
}

}  // namespace

// Only height, weight, italic, charset and face are copied, and the other fields stay zero. A
// positive height passes through unchanged. A negative height is made at least 11 pixels tall: -9
// becomes -11 while -13 stays. Segoe UI gets natural ClearType when it is installed on XP or
// later.
LOGFONTA CKLVPaintManager::StandardLogFont(const LOGFONTA& lfMenu) {
    LOGFONTA lf = {};
    lf.lfHeight = lfMenu.lfHeight >= 0 ? lfMenu.lfHeight : std::min<LONG>(lfMenu.lfHeight, -11);
    lf.lfWeight = lfMenu.lfWeight;
    lf.lfItalic = lfMenu.lfItalic;
    lf.lfCharSet = lfMenu.lfCharSet;
    lstrcpynA(lf.lfFaceName, lfMenu.lfFaceName, LF_FACESIZE);
    if (lstrcmpA(lf.lfFaceName, "Segoe UI") == 0 && IsXPOrGreater() && CKLVDrawHelpers::FontExists(lf.lfFaceName))
        lf.lfQuality = kClearTypeNaturalQuality;
    return lf;
}

// The system metrics are reread on each call. The command bar fonts are rebuilt only while the
// standard font is in use. The caption, icon and tool-tip fonts always go through RebuildFont.
void CKLVPaintManager::RefreshFonts() {
    CKLVNonClientMetrics ncm;
    if (m_bUseStandardFont) {
        const LOGFONTA lf = StandardLogFont(ncm.lfMenuFont);
        SetCommandBarsFontIndirect(&lf, TRUE);
    }

    LOGFONTA lfIcon = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lfIcon), &lfIcon, 0);
    // The quality is set on the local copies before any font is built from them.
    if (m_bClearTypeFonts && IsXPOrGreater()) {
        lfIcon.lfQuality = kClearTypeNaturalQuality;
        ncm.lfSmCaptionFont.lfQuality = kClearTypeNaturalQuality;
        ncm.lfStatusFont.lfQuality = kClearTypeNaturalQuality;
    }
    RebuildFont(m_fontSmCaption, ncm.lfSmCaptionFont);
    RebuildFont(m_fontIcon, lfIcon);
    RebuildFont(m_fontIconBold, lfIcon, FW_BOLD);
    RebuildFont(m_fontToolTip, ncm.lfStatusFont);
}

// The flag is stored even when pLogFont is null; in that case the existing fonts are kept.
void CKLVPaintManager::SetCommandBarsFontIndirect(const LOGFONTA* pLogFont, BOOL bUseStandardFont) {
    m_bUseStandardFont = bUseStandardFont;
    if (!pLogFont) return;
    LOGFONTA lf = *pLogFont;
    if (m_bClearTypeFonts && IsXPOrGreater()) lf.lfQuality = kClearTypeQuality;

    // The icon bold font is only deleted here. With no handle left, the next RefreshFonts
    // recreates it through RebuildFont.
    m_fontRegular.DeleteObject();
    m_fontRegularBold.DeleteObject();
    m_fontVert.DeleteObject();
    m_fontVertBold.DeleteObject();
    m_fontIconBold.DeleteObject();

    // Once the given face matches the preferred face, the flag stays TRUE; nothing here clears it.
    if (m_strPreferredFace == lf.lfFaceName) m_bUsePreferredFace = TRUE;
    if (bUseStandardFont && m_bUsePreferredFace && CKLVDrawHelpers::FontExists(m_strPreferredFace))
        lstrcpynA(lf.lfFaceName, m_strPreferredFace, LF_FACESIZE);

    const LONG nWeight = lf.lfWeight;
    m_fontRegular.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontRegularBold.CreateFontIndirect(&lf);

    // An escapement of 2700 tenths of a degree runs the text downward for vertical bars. These
    // fonts take the default face name instead of the given one.
    lf.lfEscapement = 2700;
    lf.lfOrientation = 900;
    lf.lfWeight = nWeight;
    lstrcpynA(lf.lfFaceName, CKLVDrawHelpers::GetDefaultFontName(m_bUsePreferredFace), LF_FACESIZE);
    m_fontVert.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontVertBold.CreateFontIndirect(&lf);

    // A space is measured in the regular font on a screen DC. The text height plus 6 sizes popup
    // rows and the icon column; a height of 15 gives 21.
    CClientDC dc(nullptr);
    HGDIOBJ hOld = dc.SelectObject(m_fontRegular.GetSafeHandle());
    m_nTextHeight = dc.GetTextExtent(" ", 1).cy + 6;
    dc.SelectObject(hOld);
}
