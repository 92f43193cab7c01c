// SPDX-License-Identifier: Apache-2.0
#include "classlib/GdiObject.h"

#include "classlib/Dc.h"
#include "classlib/Exceptions.h"
#include "classlib/ThreadState.h"
#include "classlib/WinApp.h"

#include <cstdlib>

// Only CGdiObject gets IMPLEMENT_DYNCREATE; the five derived classes get IMPLEMENT_DYNAMIC,
// matching their DECLARE_DYNAMIC in the header.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// Each class asks the thread's shared map under its own type, so one handle asked for as
// CGdiObject and as CPen gives two distinct temporaries, both valid only until the map is emptied.
template <class T>
T* TemporaryGdiObject(HGDIOBJ hObject) {
    return AfxGetThreadState()->m_temporaries.FromHandle<T, &T::m_hObject>(hObject);
}

// Constructors that create their object report failure by exception, as they cannot return it.
void CheckCreated(BOOL bCreated) {
    // The Create* calls return Attach's result, which is FALSE when the Win32 call gave a null
    // handle.
    if (!bCreated) AfxThrowResourceException();
}

}  // namespace

// A null handle gives null; any other gives a temporary that wraps the handle without owning it.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return TemporaryGdiObject<CGdiObject>(hObject); }
CPen* CPen::FromHandle(HPEN hPen) { return TemporaryGdiObject<CPen>(hPen); }
CBrush* CBrush::FromHandle(HBRUSH hBrush) { return TemporaryGdiObject<CBrush>(hBrush); }
CFont* CFont::FromHandle(HFONT hFont) { return TemporaryGdiObject<CFont>(hFont); }
CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) { return TemporaryGdiObject<CBitmap>(hBitmap); }
CRgn* CRgn::FromHandle(HRGN hRgn) { return TemporaryGdiObject<CRgn>(hRgn); }

// The map is shared by every wrapper class on the thread, so this deletes image-list and other
// temporaries too, not only GDI ones.
void CGdiObject::DeleteTempMap() { AfxGetThreadState()->m_temporaries.DeleteAll(); }

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CheckCreated(CreatePen(nPenStyle, nWidth, crColor)); }

CBrush::CBrush(COLORREF crColor) { CheckCreated(CreateSolidBrush(crColor)); }
CBrush::CBrush(int nIndex, COLORREF crColor) { CheckCreated(CreateHatchBrush(nIndex, crColor)); }
// A null pBitmap reaches ::CreatePatternBrush as a null handle through AfxGetSafeHandle.
CBrush::CBrush(CBitmap* pBitmap) { CheckCreated(CreatePatternBrush(pBitmap)); }

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    return Attach(::CreatePatternBrush(static_cast<HBITMAP>(AfxGetSafeHandle(pBitmap))));
}

// Here lfHeight carries tenths of a point for the Indirect form. A null face name becomes empty,
// and lstrcpynA cuts a longer one to fit LF_FACESIZE with its terminator.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
    LOGFONTA logFont = {};
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = nPointSize;
    lstrcpynA(logFont.lfFaceName, lpszFaceName ? lpszFaceName : "", LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lpLogFont, CDC* pDC) {
    // The screen DC is borrowed only when pDC is null, and it is released after the conversion.
    HDC hDC = pDC ? pDC->m_hAttribDC : ::GetDC(nullptr);
    // Tenths of a point to device pixels (72 points an inch), then to the DC's logical units;
    // the negative height asks for the character height, not the cell height.
    POINT pt = {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), lpLogFont->lfHeight, 720)};
    // The origin is converted too and subtracted, so a DC whose origin is not 0 still yields a
    // pure height. For 12 pt (120) at 96 pixels an inch, MulDiv gives 16 pixels, and in MM_TEXT
    // the height comes out as -16.
    POINT ptOrigin = {0, 0};
    ::DPtoLP(hDC, &pt, 1);
    ::DPtoLP(hDC, &ptOrigin, 1);
    if (!pDC) ::ReleaseDC(nullptr, hDC);
    // The copy leaves the caller's structure with its tenths of a point.
    LOGFONTA logFont = *lpLogFont;
    logFont.lfHeight = -std::abs(pt.y - ptOrigin.y);
    return CreateFontIndirect(&logFont);
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(AfxGetSafeHdc(pDC), nWidth, nHeight));
}

// A missing handle and a failed GetBitmap both give 0 by 0.
CSize CBitmap::GetBitmapSize() const {
    BITMAP bm = {};
    if (!m_hObject || !GetBitmap(&bm)) return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}
