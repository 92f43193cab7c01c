// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/DCScopes.h"

#include <algorithm>

// m_hDC is declared before m_hOldObject, so the HDC is ready when SelectObject runs during
// initialisation and hands back the object it replaced.
CKLVObjectDC::CKLVObjectDC(CDC* pDC, CGdiObject* pObject)
    : m_hDC(AfxGetSafeHdc(pDC)),
      m_hOldObject(::SelectObject(m_hDC, AfxGetSafeHandle(pObject))) {}

// A failed selection leaves m_hOldObject null, and then nothing is put back.
CKLVObjectDC::~CKLVObjectDC() {
    if (m_hOldObject) ::SelectObject(m_hDC, m_hOldObject);
}

CKLVFontDC::CKLVFontDC(CDC* pDC, CFont* pFont) : m_pDC(pDC) { SetFont(pFont); }

CKLVFontDC::CKLVFontDC(CDC* pDC, CFont* pFont, COLORREF clrTextColor) : m_pDC(pDC) {
    SetFont(pFont);
    SetColor(clrTextColor);
}

CKLVFontDC::~CKLVFontDC() {
    if (m_pOldFont) m_pDC->SelectObject(m_pOldFont);
    if (m_clrOldTextColor != COLORREF(-1)) m_pDC->SetTextColor(m_clrOldTextColor);
}

// A null DC or font does nothing. Only the first successful call records the old font, so later
// calls switch fonts without losing what the destructor restores.
void CKLVFontDC::SetFont(CFont* pFont) {
    if (!m_pDC || !pFont) return;
    CFont* pOldFont = m_pDC->SelectObject(pFont);
    if (!m_pOldFont) m_pOldFont = pOldFont;
}

// Only the first call records the previous colour. If SetTextColor hands back -1, nothing is
// recorded and the next call tries again.
void CKLVFontDC::SetColor(COLORREF clrTextColor) {
    if (!m_pDC) return;
    COLORREF clrOld = m_pDC->SetTextColor(clrTextColor);
    if (m_clrOldTextColor == COLORREF(-1)) m_clrOldTextColor = clrOld;
}

CKLVPenDC::CKLVPenDC(CDC* pDC, CPen* pPen)
    : m_hDC(AfxGetSafeHdc(pDC)), m_hOldPen(static_cast<HPEN>(::SelectObject(m_hDC, AfxGetSafeHandle(pPen)))) {}

// If the pen cannot be created, m_hOldPen stays null and nothing is selected. m_pen is destroyed
// only after the destructor body has put the old pen back, so it is not selected when it goes.
CKLVPenDC::CKLVPenDC(HDC hDC, COLORREF clrColor) : m_hDC(hDC), m_hOldPen(nullptr) {
    if (m_pen.CreatePen(PS_SOLID, 1, clrColor)) m_hOldPen = static_cast<HPEN>(::SelectObject(m_hDC, m_pen));
}

CKLVPenDC::~CKLVPenDC() {
    if (m_hOldPen) ::SelectObject(m_hDC, m_hOldPen);
}

// Works the same way as the colour constructor of CKLVPenDC, with a solid brush.
CKLVBrushDC::CKLVBrushDC(HDC hDC, COLORREF clrColor) : m_hDC(hDC), m_hOldBrush(nullptr) {
    if (m_brush.CreateSolidBrush(clrColor)) m_hOldBrush = static_cast<HBRUSH>(::SelectObject(m_hDC, m_brush));
}

CKLVBrushDC::~CKLVBrushDC() {
    if (m_hOldBrush) ::SelectObject(m_hDC, m_hOldBrush);
}

CKLVCompatibleDC::CKLVCompatibleDC(CDC* pDC, CBitmap* pBitmap)
    : CKLVCompatibleDC(pDC, static_cast<HBITMAP>(AfxGetSafeHandle(pBitmap))) {}

// The memory DC is attached to this CDC. A bitmap is selected only when the DC was created and a
// bitmap was given.
CKLVCompatibleDC::CKLVCompatibleDC(CDC* pDC, HBITMAP hBitmap) {
    if (Attach(::CreateCompatibleDC(AfxGetSafeHdc(pDC))) && hBitmap)
        m_hOldBitmap = ::SelectObject(m_hDC, hBitmap);
}

CKLVCompatibleDC::~CKLVCompatibleDC() {
    if (m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
}

// The bitmap reaches from 0,0 to the paint rectangle's right and bottom edges, so drawing uses the
// target's coordinates unchanged.
CKLVBufferDC::CKLVBufferDC(HDC hDestDC, const CRect& rcPaint) : m_hDestDC(hDestDC), m_rect(rcPaint) {
    Create(m_rect.right, m_rect.bottom);
}

// Each size is at least 1, so an empty paint rectangle still gets a bitmap. Clipping to rcPaint
// limits drawing to that area; SelectClipRgn uses a copy of the region, so it can be deleted at
// once.
CKLVBufferDC::CKLVBufferDC(CPaintDC& paintDC) : m_hDestDC(paintDC.GetSafeHdc()), m_rect(paintDC.m_ps.rcPaint) {
    Create(std::max(1L, m_rect.right), std::max(1L, m_rect.bottom));
    if (m_hDC) {
        HRGN hRgn = ::CreateRectRgnIndirect(&m_rect);
        ::SelectClipRgn(m_hDC, hRgn);
        ::DeleteObject(hRgn);
    }
}

void CKLVBufferDC::Create(int nWidth, int nHeight) {
    if (!Attach(::CreateCompatibleDC(m_hDestDC))) return;
    if (m_bitmap.Attach(::CreateCompatibleBitmap(m_hDestDC, nWidth, nHeight)))
        m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap);
}

// Copies only the paint rectangle back, at the same position in both DCs, and does this before the
// original bitmap is selected again.
CKLVBufferDC::~CKLVBufferDC() {
    if (m_hDC && m_hDestDC)
        ::BitBlt(m_hDestDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left, m_rect.top,
                 SRCCOPY);
    if (m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
}
