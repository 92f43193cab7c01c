// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/DesktopSource.h"

#include "toolkit/common/WinThemeWrapper.h"

#include <vssym32.h>

namespace {

// Null means the system source is current. It changes only through KLVSetDesktopSource.
CKLVDesktopSource* g_pCurrentSource = nullptr;

// Built on the first call and kept until the process exits. It uses the base class behaviour,
// which queries the real display.
CKLVDesktopSource* SystemSource() {
    static CKLVDesktopSource s_source;
    return &s_source;
}

}  // namespace

// For a null DC, the desktop window's DC is borrowed for the query and then released.
int CKLVDesktopSource::GetBitsPerPixel(HDC hDC) {
    if (hDC) return ::GetDeviceCaps(hDC, BITSPIXEL);
    HWND hDesktop = ::GetDesktopWindow();
    HDC hDesktopDC = ::GetDC(hDesktop);
    if (!hDesktopDC) return 0;
    int nBits = ::GetDeviceCaps(hDesktopDC, BITSPIXEL);
    ::ReleaseDC(hDesktop, hDesktopDC);
    return nBits;
}

BOOL CKLVDesktopSource::IsThemeActive() { return CKLVWinThemeWrapper::IsThemeActive(); }

HRESULT CKLVDesktopSource::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                               int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars) {
    return CKLVWinThemeWrapper::GetCurrentThemeName(pszThemeFileName, cchMaxNameChars, pszColorBuff,
                                                    cchMaxColorChars, pszSizeBuff, cchMaxSizeChars);
}

// The theme data is opened with no window. IsAppThemed is tested first, so GetThemeColor runs only
// for a themed application.
BOOL CKLVDesktopSource::GetThemeBorderColor(COLORREF* pColor) {
    CKLVWinThemeWrapper theme;
    theme.OpenThemeData(nullptr, L"TREEVIEW");
    return theme.IsAppThemed() && SUCCEEDED(theme.GetThemeColor(0, 0, TMT_BORDERCOLOR, pColor));
}

CKLVDesktopSource* KLVGetDesktopSource() { return g_pCurrentSource ? g_pCurrentSource : SystemSource(); }

// Returns the source that was in effect, which is the system one when none was set, so passing the
// result back restores the earlier state.
CKLVDesktopSource* KLVSetDesktopSource(CKLVDesktopSource* pSource) {
    CKLVDesktopSource* pOld = KLVGetDesktopSource();
    g_pCurrentSource = pSource;
    return pOld;
}
