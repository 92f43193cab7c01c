// SPDX-License-Identifier: Apache-2.0
#include "classlib/Dc.h"

#include "classlib/Exceptions.h"
#include "classlib/ThreadState.h"
#include "classlib/Wnd.h"

// Wraps GDI device contexts: most CDC methods pass m_hDC or m_hAttribDC straight to the matching
// GDI call. Calls that return a previously selected object wrap the old handle as a temporary
// object of the calling thread, and DeleteTempMap deletes those temporaries. Ownership goes
// through AfxAttachHandle and AfxFreeHandle with ::DeleteDC. The scoped DCs attach the handle
// their constructor obtains, and detach it in their destructor before giving it back the matching
// way. As a result, the CDC destructor's DeleteDC has no handle left to delete.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::~CDC() { DeleteDC(); }

// The wrapper comes from the thread's temporary map, keyed by m_hDC. m_hAttribDC is set to the
// same handle so that query methods work on it. The pointer lasts only until DeleteTempMap, which
// deletes all of the thread's temporaries.
CDC* CDC::FromHandle(HDC hDC) {
    CDC* pDC = AfxGetThreadState()->m_temporaries.FromHandle<CDC, &CDC::m_hDC>(hDC);
    if (pDC) pDC->m_hAttribDC = hDC;
    return pDC;
}

void CDC::DeleteTempMap() { AfxGetThreadState()->m_temporaries.DeleteAll(); }

BOOL CDC::Attach(HDC hDC) {
    // m_hAttribDC follows m_hDC only when the attach succeeds.
    if (!AfxAttachHandle(m_hDC, hDC, ::DeleteDC)) return FALSE;
    m_hAttribDC = m_hDC;
    return TRUE;
}

HDC CDC::Detach() {
    // The handle is returned without being deleted; the caller takes it over.
    m_hAttribDC = nullptr;
    return AfxDetachHandle(m_hDC);
}

BOOL CDC::DeleteDC() {
    m_hAttribDC = nullptr;
    return AfxFreeHandle(m_hDC, ::DeleteDC);
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, AfxGetSafeHandle(pObject)));
}

CPen* CDC::SelectObject(CPen* pPen) {
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, AfxGetSafeHandle(pPen))));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, AfxGetSafeHandle(pBrush))));
}

CFont* CDC::SelectObject(CFont* pFont) {
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, AfxGetSafeHandle(pFont))));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, AfxGetSafeHandle(pBitmap))));
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

// The previous origin is returned, or {0, 0} when the call fails. Setters draw on m_hDC, while the
// Get counterparts read m_hAttribDC.
CPoint CDC::SetViewportOrg(int x, int y) {
    POINT old = {0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetViewportOrg() const {
    POINT pt = {0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &pt);
    return pt;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
    POINT old = {0, 0};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    POINT old = {0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetWindowOrg() const {
    POINT pt = {0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &pt);
    return pt;
}

CPoint CDC::MoveTo(int x, int y) {
    POINT old = {0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    // An opaque empty text paints the rectangle in the background colour without a brush.
    COLORREF clrOld = ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, clrOld);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               clrTopLeft, clrBottomRight);
}

// Example with x = 0, y = 0, cx = 10, cy = 5: the top edge covers x 0 to 8 and the left edge
// covers y 0 to 3. The right edge is the full column at x = 9, and the bottom edge is the full row
// at y = 4, so each pixel is painted exactly once.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    // The top and left edges stop one pixel short; the corner pixels there belong to the bottom
    // and right edges.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

namespace {

// Scoped DCs cannot report failure from a constructor but by exception.
HDC CheckDC(HDC hDC) {
    if (!hDC) AfxThrowResourceException();
    return hDC;
}

}  // namespace

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd)) {
    // CheckDC throws before Attach, so a failed BeginPaint attaches nothing. Because the
    // constructor did not complete, ~CPaintDC and its EndPaint do not run either.
    Attach(CheckDC(::BeginPaint(m_hWnd, &m_ps)));
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    // Detach leaves m_hDC empty, so the CDC destructor does not delete a DC that only EndPaint may
    // give back.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd)) { Attach(CheckDC(::GetDC(m_hWnd))); }

// Detach hands over the handle and clears it in one step, so ReleaseDC returns the DC and the CDC
// destructor has nothing to delete.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd)) { Attach(CheckDC(::GetWindowDC(m_hWnd))); }

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
