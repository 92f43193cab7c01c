// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/DrawHelpers.h"

#include "classlib/Wnd.h"
#include "classlib/WinApp.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/LoadedModule.h"
#include "toolkit/common/OSVersionInfo.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads one 8-bit channel of a COLORREF: shift 0 gives red, 8 gives green, 16 gives blue.
int Channel(COLORREF clr, int nShift) { return static_cast<int>((clr >> nShift) & 0xFF); }

// TRIVERTEX channels are 16-bit, so the 8-bit value moves into the high byte; 0xFF becomes 0xFF00.
COLOR16 Vertex16(COLORREF clr, int nShift) { return static_cast<COLOR16>(Channel(clr, nShift) << 8); }

// Looks up an export of the GDI32 module by name. A null result means the export is missing, and
// callers check for it.
template <class T>
T Gdi32Proc(LPCSTR lpszName) {
    return KLVProcCast<T>(::GetProcAddress(::GetModuleHandleA("GDI32.DLL"), lpszName));
}

}  // namespace

// GradientFill is loaded at run time. If the library or the export is missing, the pointer stays
// null and GradientFill draws its own lines.
CKLVDrawHelpers::CKLVDrawHelpers() {
    m_hMsImg32 = ::LoadLibraryA("msimg32.dll");
    if (m_hMsImg32) m_pfnGradientFill = KLVProcCast<decltype(m_pfnGradientFill)>(::GetProcAddress(m_hMsImg32, "GradientFill"));
}

// The library stays loaded for the object's lifetime because m_pfnGradientFill points into it.
CKLVDrawHelpers::~CKLVDrawHelpers() {
    if (m_hMsImg32) ::FreeLibrary(m_hMsImg32);
}

// A function-local static, built on the first call and destroyed at process exit.
CKLVDrawHelpers* GetDrawHelpers() {
    static CKLVDrawHelpers s_helpers;
    return &s_helpers;
}

// Example: channels 200 and 100 with a factor of 0.25 give 200*0.25 + 100*0.75 = 125. A factor of
// 1 gives clrFirst and 0 gives clrSecond. Factors outside 0 to 1 can go past 0 or 255, so the
// result is clamped.
COLORREF CKLVDrawHelpers::BlendColorsF(COLORREF clrFirst, COLORREF clrSecond, float fFactor) {
    auto mix = [&](int nShift) {
        int n = static_cast<int>(Channel(clrFirst, nShift) * fFactor + Channel(clrSecond, nShift) * (1 - fFactor));
        return std::clamp(n, 0, 255);
    };
    return RGB(mix(0), mix(8), mix(16));
}

BOOL CKLVDrawHelpers::IsLowResolution(HDC hDC) { return CKLVColorManager::IsLowResolution(hDC); }

// Steps in order: reject a null DC, a null rectangle or an empty one; fill one colour on
// low-resolution displays or when both colours match; use the system gradient; otherwise draw the
// lines here.
void CKLVDrawHelpers::GradientFill(CDC* pDC, const RECT* lpRect, COLORREF clrFirst, COLORREF clrSecond, BOOL bHorz) {
    if (!AfxGetSafeHdc(pDC) || !lpRect || ::IsRectEmpty(lpRect)) return;
    if (IsLowResolution(AfxGetSafeHdc(pDC)) || clrFirst == clrSecond) {
        pDC->FillSolidRect(lpRect, clrFirst);
        return;
    }
    // Mirrored DCs of the 9x family draw the system's gradient wrongly.
    if (m_pfnGradientFill && !(IsContextRTL(pDC) && GetOSVersionInfo()->IsWin9x())) {
        // Two vertices at opposite corners. GRADIENT_RECT {0, 1} names them as the upper-left and
        // lower-right corners.
        TRIVERTEX vertices[2] = {
            {lpRect->left, lpRect->top, Vertex16(clrFirst, 0), Vertex16(clrFirst, 8), Vertex16(clrFirst, 16), 0},
            {lpRect->right, lpRect->bottom, Vertex16(clrSecond, 0), Vertex16(clrSecond, 8), Vertex16(clrSecond, 16), 0},
        };
        GRADIENT_RECT gradientRect = {0, 1};
        m_pfnGradientFill(AfxGetSafeHdc(pDC), vertices, 2, &gradientRect, 1,
                          bHorz ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
        return;
    }
    DrawOwnGradient(pDC, *lpRect, clrFirst, clrSecond, bHorz);
}

// One solid line per pixel, only where the DC can draw.
void CKLVDrawHelpers::DrawOwnGradient(CDC* pDC, const RECT& rect, COLORREF clrFirst, COLORREF clrSecond, BOOL bHorz) {
    // Only the visible part is painted, but each line's colour comes from its position in the full
    // rectangle, so clipping does not shift the colours.
    CRect area(rect), clip;
    if (pDC->GetClipBox(&clip) > NULLREGION && !clip.IsRectEmpty()) area.IntersectRect(&clip, &rect);
    // At least 1, so an empty extent cannot divide by zero.
    const int nExtent = std::max(1, static_cast<int>(bHorz ? rect.right - rect.left : rect.bottom - rect.top));
    const int nFrom = bHorz ? area.left : area.top, nTo = bHorz ? area.right : area.bottom;
    const int nStart = bHorz ? rect.left : rect.top;
    for (int i = nFrom; i < nTo; ++i) {
        // Example: horizontal, left 0, width 10. Column 0 gets f = 1 (clrFirst), column 5 gets
        // 0.5, and column 9 gets 0.1, so the last column is close to clrSecond but not exactly it.
        float f = 1.0f - static_cast<float>(i - nStart) / nExtent;
        COLORREF clr = BlendColorsF(clrFirst, clrSecond, f);
        if (bHorz)
            pDC->FillSolidRect(i, area.top, 1, area.Height(), clr);
        else
            pDC->FillSolidRect(area.left, i, area.Width(), 1, clr);
    }
}

// If either rectangle is null, the unclipped fill runs; it returns at once for a null lpRect.
void CKLVDrawHelpers::GradientFillClipped(CDC* pDC, const RECT* lpRect, COLORREF clrFirst, COLORREF clrSecond,
                                          BOOL bHorz, const RECT* lpClip) {
    if (!lpClip || !lpRect) {
        GradientFill(pDC, lpRect, clrFirst, clrSecond, bHorz);
        return;
    }
    // Work along x for horizontal gradients and along y otherwise.
    CRect rect(lpRect);
    // These are references into rect, so changing them changes the rectangle that is filled.
    LONG& nStart = bHorz ? rect.left : rect.top;
    LONG& nEnd = bHorz ? rect.right : rect.bottom;
    LONG& nAcrossStart = bHorz ? rect.top : rect.left;
    LONG& nAcrossEnd = bHorz ? rect.bottom : rect.right;
    const LONG nClipStart = bHorz ? lpClip->left : lpClip->top, nClipEnd = bHorz ? lpClip->right : lpClip->bottom;
    // Across the gradient the rectangle is only narrowed to the clip, because colours do not
    // change in that direction.
    nAcrossStart = std::max(nAcrossStart, bHorz ? lpClip->top : lpClip->left);
    nAcrossEnd = std::min(nAcrossEnd, bHorz ? lpClip->bottom : lpClip->right);
    // A rectangle of no length has no colours to interpolate (and nothing to draw).
    const double dLength = static_cast<double>(nEnd) - nStart;
    // Also returns when the rectangle and the clip do not overlap along the gradient.
    if (dLength <= 0 || nStart > nClipEnd || nEnd < nClipStart) return;
    COLORREF clrFrom = clrFirst, clrTo = clrSecond;
    if (nStart < nClipStart) {
        // Example: rect 0 to 100 with the clip starting at 20 gives factor (100-20)/100 = 0.8, the
        // same colour DrawOwnGradient uses at 20 (1 - 20/100).
        clrFrom = BlendColorsF(clrFirst, clrSecond, static_cast<float>((nEnd - nClipStart) / dLength));
        nStart = nClipStart;
    }
    if (nEnd > nClipEnd) {
        // Example: the same rect with the clip ending at 70 gives factor 0.3 for the new end
        // colour.
        clrTo = BlendColorsF(clrFirst, clrSecond, static_cast<float>((nEnd - nClipEnd) / dLength));
        nEnd = nClipEnd;
    }
    GradientFill(pDC, &rect, clrFrom, clrTo, bHorz);
}

void CKLVDrawHelpers::GradientFillValue(CDC* pDC, const RECT* lpRect, const CKLVGradientColorValue& grc, BOOL bHorz,
                                        const RECT* lpClip) {
    const COLORREF clrFrom = grc.m_clrFrom, clrTo = grc.m_clrTo;
    // A factor of exactly 0.5 means a single gradient with no middle stop.
    if (grc.m_fGradientFactor == 0.5f || !lpRect) {
        GradientFillClipped(pDC, lpRect, clrFrom, clrTo, bHorz, lpClip);
        return;
    }
    const COLORREF clrMiddle = BlendColorsF(clrFrom, clrTo, grc.m_fGradientFactor);
    CRect first(lpRect), second(lpRect);
    // For width 11 starting at 0, the split is at 11 - 5 = 6, so with an odd size the first half
    // is one pixel larger.
    if (bHorz)
        first.right = second.left = lpRect->right - (lpRect->right - lpRect->left) / 2;
    else
        first.bottom = second.top = lpRect->bottom - (lpRect->bottom - lpRect->top) / 2;
    // Each half is clipped on its own, so clrMiddle stays at the split even when the clip cuts
    // through it.
    GradientFillClipped(pDC, &first, clrFrom, clrMiddle, bHorz, lpClip);
    GradientFillClipped(pDC, &second, clrMiddle, clrTo, bHorz, lpClip);
}

// Takes the four 1x1 corner pixels out of the DC's clip region; they stay excluded after the call
// returns.
void CKLVDrawHelpers::ExcludeCorners(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom) {
    pDC->ExcludeClipRect(nLeft, nTop, nLeft + 1, nTop + 1);
    pDC->ExcludeClipRect(nRight - 1, nTop, nRight, nTop + 1);
    pDC->ExcludeClipRect(nLeft, nBottom - 1, nLeft + 1, nBottom);
    pDC->ExcludeClipRect(nRight - 1, nBottom - 1, nRight, nBottom);
}

void CKLVDrawHelpers::Triangle(CDC* pDC, int x0, int y0, int x1, int y1, int x2, int y2) {
    const POINT points[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    pDC->Polygon(points, 3);
}

// Pen and brush share one colour, so the outline matches the fill. The old pen and brush are
// selected again before the local ones are destroyed.
void CKLVDrawHelpers::SolidTriangle(CDC* pDC, int x0, int y0, int x1, int y1, int x2, int y2, COLORREF clr) {
    CPen pen(PS_SOLID, 1, clr);
    CBrush brush(clr);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    Triangle(pDC, x0, y0, x1, y1, x2, y2);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// Pixels change one pair at a time, so a later pair may read a pixel an earlier pair has already
// changed.
void CKLVDrawHelpers::BlurPoints(CDC* pDC, const POINT* pPoints, int nCount) {
    for (int i = 0; i + 1 < nCount; i += 2) {
        const POINT& pt = pPoints[i];
        const POINT& offset = pPoints[i + 1];
        COLORREF clrOwn = pDC->GetPixel(pt), clrOther = pDC->GetPixel(pt.x + offset.x, pt.y + offset.y);
        pDC->SetPixel(pt, RGB((Channel(clrOwn, 0) + Channel(clrOther, 0)) / 2,
                              (Channel(clrOwn, 8) + Channel(clrOther, 8)) / 2,
                              (Channel(clrOwn, 16) + Channel(clrOther, 16)) / 2));
    }
}

// The export is resolved on every call. When it is missing, 0 is returned, which means
// left-to-right.
DWORD CKLVDrawHelpers::GetLayout(HDC hDC) {
    auto pfn = Gdi32Proc<DWORD(WINAPI*)(HDC)>("GetLayout");
    return pfn ? pfn(hDC) : 0;
}

DWORD CKLVDrawHelpers::SetLayout(HDC hDC, DWORD dwLayout) {
    auto pfn = Gdi32Proc<DWORD(WINAPI*)(HDC, DWORD)>("SetLayout");
    return pfn ? pfn(hDC, dwLayout) : 0;
}

// Any nonzero layout counts as right-to-left.
BOOL CKLVDrawHelpers::IsContextRTL(CDC* pDC) { return AfxGetSafeHdc(pDC) && GetLayout(AfxGetSafeHdc(pDC)) != 0; }

void CKLVDrawHelpers::SetContextRTL(CDC* pDC, DWORD dwLayout) {
    if (AfxGetSafeHdc(pDC)) SetLayout(AfxGetSafeHdc(pDC), dwLayout);
}

void CKLVDrawHelpers::KeyToLayout(CWnd* pWnd, UINT* pnVirtKey) {
    if (!AfxGetSafeHwnd(pWnd) || !(pWnd->GetExStyle() & WS_EX_LAYOUTRTL)) return;
    if (*pnVirtKey == VK_LEFT)
        *pnVirtKey = VK_RIGHT;
    else if (*pnVirtKey == VK_RIGHT)
        *pnVirtKey = VK_LEFT;
}

// Gives window coordinates, not client ones. In a right-to-left window, x is measured from the
// right edge: for a rect from 100 to 300, a screen x of 120 becomes 180.
void CKLVDrawHelpers::ScreenToWindow(CWnd* pWnd, POINT* pPoint) {
    if (!AfxGetSafeHwnd(pWnd)) return;
    CRect rect;
    pWnd->GetWindowRect(&rect);
    pPoint->y -= rect.top;
    pPoint->x = pWnd->GetExStyle() & WS_EX_LAYOUTRTL ? rect.right - pPoint->x : pPoint->x - rect.left;
}

// Climbs GetParent to the topmost ancestor, then compares that window's last active popup with the
// foreground window.
BOOL CKLVDrawHelpers::IsTopParentActive(HWND hWnd) {
    HWND hTop = hWnd;
    for (HWND hNext; hTop && (hNext = ::GetParent(hTop)) != nullptr;) hTop = hNext;
    return hTop && ::GetLastActivePopup(hTop) == ::GetForegroundWindow();
}

// Fails, among other cases, when the class name is already registered. A null hInstance means the
// application's instance.
BOOL CKLVDrawHelpers::RegisterWndClass(HINSTANCE hInstance, LPCTSTR lpszClassName, UINT nStyle, HICON hIcon,
                                       HBRUSH hbrBackground) {
    WNDCLASSA wc = {};
    wc.style = nStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance ? hInstance : AfxGetInstanceHandle();
    wc.hIcon = hIcon;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = lpszClassName;
    return ::RegisterClassA(&wc) != 0;
}

void CKLVDrawHelpers::StripMnemonics(LPTSTR lpszText) {
    // Returns when the pointer is null or is -1, the value common controls use for callback text.
    if (!lpszText || lpszText == reinterpret_cast<LPTSTR>(-1)) return;
    LPTSTR lpszOut = lpszText;
    // Example: "Save && &Exit" becomes "Save & Exit". A lone trailing '&' is dropped, because the
    // next character read is the terminator.
    for (LPCTSTR lpsz = lpszText; *lpsz; ++lpsz) {
        if (*lpsz == '&') {
            if (lpsz[1] != '&') continue;
            ++lpsz;
        }
        *lpszOut++ = *lpsz;
    }
    *lpszOut = '\0';
}

void CKLVDrawHelpers::StripMnemonicsString(CString& strText) {
    // The buffer is edited in place; ReleaseBuffer then takes the length from the new terminator.
    StripMnemonics(strText.GetBuffer());
    strText.ReleaseBuffer();
}

namespace {

struct FaceSearch {
    LPCSTR lpszFaceName;
    BOOL bFound;
};

// bFound is overwritten on each call, but the enumeration stops at the first match, so it stays
// TRUE once set.
int CALLBACK MatchFace(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<FaceSearch*>(lParam);
    pSearch->bFound = ::lstrcmpiA(pLogFont->lfFaceName, pSearch->lpszFaceName) == 0;
    return !pSearch->bFound;   // 0 ends the enumeration at the first match
}

}  // namespace

// With DEFAULT_CHARSET, fonts of every charset are listed, and face names are compared without
// regard to case. If the DC or the name is null, no enumeration runs and the result is FALSE.
BOOL CKLVDrawHelpers::FontExists(LPCTSTR lpszFaceName) {
    HDC hDC = ::GetDC(nullptr);
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    FaceSearch search = {lpszFaceName, FALSE};
    if (hDC && lpszFaceName) ::EnumFontFamiliesExA(hDC, &lf, MatchFace, reinterpret_cast<LPARAM>(&search), 0);
    ::ReleaseDC(nullptr, hDC);
    return search.bFound;
}

CString CKLVDrawHelpers::GetDefaultFontName(BOOL bPreferTahoma) {
    LOGFONTA lf = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // The GUI font's face is kept when its charset value is above SYMBOL_CHARSET's, the system is
    // Windows 2000 or later, and the face is not "MS Shell Dlg".
    if (lf.lfCharSet > SYMBOL_CHARSET && GetOSVersionInfo()->IsWin2KOrGreater() &&
        ::lstrcmpiA(lf.lfFaceName, "MS Shell Dlg") != 0)
        return lf.lfFaceName;
    // If Arial is not installed, the GUI font's face is used after all.
    if (!FontExists("Arial")) return lf.lfFaceName;
    return bPreferTahoma && FontExists("Tahoma") ? "Tahoma" : "Arial";
}
