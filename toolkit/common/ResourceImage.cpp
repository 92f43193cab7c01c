// SPDX-License-Identifier: Apache-2.0
// One skin image: loading, parts of a strip, and the nine-part draw with its keyed forms.
#include "toolkit/common/ResourceImages.h"

#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/GdiHandles.h"
#include "toolkit/common/ImageManager.h"

namespace {

// The destination margins along one axis, per the sizing rules: the source margins when the
// destination has room for them, else the destination shared in proportion.
void ScaleMargins(int nDest, int nSrc, int nFirst, int nSecond, bool bParity, LONG& nDestFirst, LONG& nDestSecond) {
    nDestFirst = nFirst;
    nDestSecond = nSecond;
    const int nSum = nFirst + nSecond;
    // Source margins are kept when the destination is longer than their sum, unless the source is
    // all margin (nSrc equal to the sum), in which case they are rescaled too; a zero or negative
    // sum keeps them as given. Example: nDest 9, margins 3 and 4, nSrc 20 keeps 3 and 4.
    if (nSum <= 0 || (nDest > nSum && nSrc != nSum)) return;
    // The vertical axis (bParity) rounds with MulDiv, the horizontal one truncates: nDest 4 with
    // margins 2 and 3 gives 2 and 2 when rounded (4 * 2 / 5 is 1.6) but 1 and 3 when truncated.
    nDestFirst = bParity ? ::MulDiv(nDest, nFirst, nSum) : nDest * nFirst / nSum;
    nDestSecond = nDest - nDestFirst;
    // The second margin is bumped to the parity of the source one, so it can end one pixel longer
    // than nDest minus the first.
    if (bParity && nDestSecond > 0 && nDestSecond % 2 != nSecond % 2) ++nDestSecond;
}

// The three cuts of a span [nFrom, nTo) by its margins.
void Cuts(int nFrom, int nTo, int nFirst, int nSecond, int (&cuts)[4]) {
    // Four boundaries give three spans: first margin, middle, second margin. A zero margin makes
    // its span empty, and DrawPart skips empty spans.
    cuts[0] = nFrom;
    cuts[1] = nFrom + nFirst;
    cuts[2] = nTo - nSecond;
    cuts[3] = nTo;
}

}  // namespace

CKLVResourceImage::~CKLVResourceImage() {
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

BOOL CKLVResourceImage::LoadBitmapResource(HMODULE hModule, LPCTSTR lpszResourceName) {
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    // A freshly loaded bitmap is never flipped, so the mirror state starts over.
    m_bMirrored = FALSE;
    // The loader reports through m_bAlpha whether the image carries alpha; that flag later picks
    // the blend path in DrawPart and gates Mirror.
    m_hBitmap = CKLVImageManager::LoadBitmapResource(hModule, lpszResourceName, &m_bAlpha);
    if (m_hBitmap && m_bAlpha) {
        // The alpha blend takes premultiplied colours; straight ones would come out too bright.
        HBITMAP hPremultiplied = CKLVImageManager::PremultiplyBitmap(m_hBitmap);
        ::DeleteObject(m_hBitmap);
        // The premultiplied copy replaces the original, whose handle has just been freed.
        m_hBitmap = hPremultiplied;
    }
    return m_hBitmap != nullptr;
}

int CKLVResourceImage::GetWidth() const {
    BITMAP bm = {};
    // Zero when there is no bitmap or its description cannot be read.
    return m_hBitmap && ::GetObject(m_hBitmap, sizeof bm, &bm) ? bm.bmWidth : 0;
}

int CKLVResourceImage::GetHeight() const {
    BITMAP bm = {};
    return m_hBitmap && ::GetObject(m_hBitmap, sizeof bm, &bm) ? bm.bmHeight : 0;
}

CRect CKLVResourceImage::GetPartRect(int nPart, int nCount) const {
    if (!m_hBitmap || nCount < 1) return CRect(0, 0, 0, 0);
    // Integer division: a 50-row strip of 3 parts gives 16-row parts, so part 2 is rows 32 to 48
    // and the last two rows belong to no part.
    const int nHeight = GetHeight() / nCount;
    return CRect(0, nHeight * nPart, GetWidth(), nHeight * (nPart + 1));
}

BOOL CKLVResourceImage::DrawPart(CDC* pDC, const CRect& rcDest, CDC& dcSrc, const CRect& rcSrc) const {
    // Empty pieces count as success with nothing drawn; the nine-part draw relies on this for zero
    // margins.
    if (rcDest.IsRectEmpty() || rcSrc.IsRectEmpty()) return TRUE;
    // Alpha images always go through the blend, which also stretches; the copy paths below serve
    // opaque bitmaps only.
    if (m_bAlpha) return CKLVImageManager::AlphaBlend(AfxGetSafeHdc(pDC), rcDest, dcSrc.GetSafeHdc(), rcSrc);
    if (rcDest.Size() == rcSrc.Size())
        return pDC->BitBlt(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), &dcSrc, rcSrc.left, rcSrc.top,
                           SRCCOPY);
    // A size mismatch stretches, using the COLORONCOLOR mode that DrawImage sets.
    return pDC->StretchBlt(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), &dcSrc, rcSrc.left, rcSrc.top,
                           rcSrc.Width(), rcSrc.Height(), SRCCOPY);
}

void CKLVResourceImage::DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins) {
    // Works on a copy because margins are zeroed below on any axis the destination does not
    // resize. An image without a lock, one not handed out by the manager, draws nothing.
    CRect rcMargins = rcSizingMargins;
    // Margins that do not fit the source leave nothing to draw.
    if (!m_hBitmap || !m_pLock || rcMargins.top + rcMargins.bottom > rcSrc.Height() ||
        rcMargins.left + rcMargins.right > rcSrc.Width())
        return;
    // The manager's lock guards the shared bitmap, which Mirror below may replace while another
    // caller draws it.
    CKLVCriticalSectionLock lock(m_pLock);
    // An axis drawn at source size needs no margins: dropping them makes that axis one band, and
    // with both axes unresized the whole image takes a single DrawPart.
    if (rcDest.Width() == rcSrc.Width()) rcMargins.left = rcMargins.right = 0;
    if (rcDest.Height() == rcSrc.Height()) rcMargins.top = rcMargins.bottom = 0;
    pDC->SetStretchBltMode(COLORONCOLOR);
    if (rcDest.IsRectEmpty()) return;

    const BOOL bRTL = CKLVDrawHelpers::IsContextRTL(pDC);
    // For auto-mirrored alpha images the cached bitmap itself is flipped to match the target's
    // direction, so it flips back on the next left-to-right draw.
    if (m_bAlpha && m_bAutoMirror && bRTL != m_bMirrored) Mirror();
    CKLVCompatibleDC dcSrc(pDC, m_hBitmap);
    // Opaque images without auto-mirroring get a left-to-right layout (0) on the source DC when
    // the target is right-to-left.
    if (bRTL && !m_bAlpha && !m_bAutoMirror) CKLVDrawHelpers::SetLayout(dcSrc.GetSafeHdc(), 0);

    if (rcMargins.IsRectNull()) {
        DrawPart(pDC, rcDest, dcSrc, rcSrc);
        return;
    }
    CRect rcDestMargins;
    // Vertical margins use rounding and parity, horizontal ones plain truncation.
    ScaleMargins(rcDest.Height(), rcSrc.Height(), rcMargins.top, rcMargins.bottom, true, rcDestMargins.top,
                 rcDestMargins.bottom);
    ScaleMargins(rcDest.Width(), rcSrc.Width(), rcMargins.left, rcMargins.right, false, rcDestMargins.left,
                 rcDestMargins.right);
    // Each array holds the four boundaries of one axis. Cell (row, column) spans boundaries n to
    // n+1 in both source and destination, so corners map at margin size while edges and centre
    // stretch.
    int xSrc[4], ySrc[4], xDest[4], yDest[4];
    Cuts(rcSrc.left, rcSrc.right, rcMargins.left, rcMargins.right, xSrc);
    Cuts(rcSrc.top, rcSrc.bottom, rcMargins.top, rcMargins.bottom, ySrc);
    Cuts(rcDest.left, rcDest.right, rcDestMargins.left, rcDestMargins.right, xDest);
    Cuts(rcDest.top, rcDest.bottom, rcDestMargins.top, rcDestMargins.bottom, yDest);
    // Corners first row by row: top-left, top, top-right, left, centre, right, then the bottom.
    for (int nRow = 0; nRow < 3; ++nRow) {
        for (int nCol = 0; nCol < 3; ++nCol)
            DrawPart(pDC, CRect(xDest[nCol], yDest[nRow], xDest[nCol + 1], yDest[nRow + 1]), dcSrc,
                     CRect(xSrc[nCol], ySrc[nRow], xSrc[nCol + 1], ySrc[nRow + 1]));
    }
}

void CKLVResourceImage::DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                                  COLORREF clrTransparent) {
    // -1 means no key colour. Alpha images carry their own transparency, so the key is ignored for
    // them.
    if (clrTransparent == COLORREF(-1) || m_bAlpha) {
        DrawImage(pDC, rcDest, rcSrc, rcSizingMargins);
        return;
    }
    CBitmap bitmap;
    // The image is drawn into an off-screen buffer of the destination's size, filled with the key
    // first so anything the image leaves unpainted turns transparent too.
    if (!bitmap.CreateCompatibleBitmap(pDC, rcDest.Width(), rcDest.Height())) return;
    CKLVCompatibleDC dc(pDC, &bitmap);
    const CRect rcBuffer(0, 0, rcDest.Width(), rcDest.Height());
    dc.FillSolidRect(rcBuffer, clrTransparent);
    DrawImage(&dc, rcBuffer, rcSrc, rcSizingMargins);
    // Copies every buffer pixel except those of the key colour.
    CKLVImageManager::TransparentBlt(AfxGetSafeHdc(pDC), rcDest, dc.GetSafeHdc(), rcBuffer, clrTransparent);
}

void CKLVResourceImage::DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                                  COLORREF clrTransparent, DWORD dwFlags) {
    // Without drawAlphaKey the colour-key path runs. With it, alpha images draw directly, and
    // opaque ones get their key turned into alpha.
    if (!(dwFlags & drawAlphaKey))
        DrawImage(pDC, rcDest, rcSrc, rcSizingMargins, clrTransparent);
    else if (m_bAlpha)
        DrawImage(pDC, rcDest, rcSrc, rcSizingMargins);
    else
        DrawKeyedAlpha(pDC, rcDest, rcSrc, rcSizingMargins, clrTransparent);
}

void CKLVResourceImage::DrawKeyedAlpha(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                                       COLORREF clrTransparent) {
    BYTE* pBits = nullptr;
    // A 32-bit DIB section gives direct access to the pixels through pBits; if it cannot be made,
    // nothing is drawn.
    CKLVBitmapOwner buffer(
        CKLVImageManager::Create32BitDIBSection(AfxGetSafeHdc(pDC), rcDest.Width(), rcDest.Height(), &pBits));
    if (!buffer) return;
    CKLVCompatibleDC dc(pDC, buffer.get());
    const CRect rcBuffer(0, 0, rcDest.Width(), rcDest.Height());
    if (clrTransparent != COLORREF(-1)) dc.FillSolidRect(rcBuffer, clrTransparent);
    DrawImage(&dc, rcBuffer, rcSrc, rcSizingMargins);
    ::GdiFlush();
    // The key as the DIB stores it (blue in the low byte).
    const DWORD dwKey = RGB(GetBValue(clrTransparent), GetGValue(clrTransparent), GetRValue(clrTransparent));
    // GdiFlush above makes GDI finish writing the pixels before they are read here. Key example:
    // RGB(0x12, 0x34, 0x56) is 0x00563412 as a COLORREF but 0x00123456 in the DIB.
    auto* pPixels = reinterpret_cast<DWORD*>(pBits);
    const size_t nPixels = static_cast<size_t>(rcBuffer.Width()) * rcBuffer.Height();
    for (size_t i = 0; i < nPixels; ++i) {
        // Key pixels become 0, fully transparent. All others get alpha 0xFF, which in
        // premultiplied form is just the colour, so the blend draws them opaque. With no key (-1)
        // nothing is cleared.
        const bool bKey = clrTransparent != COLORREF(-1) && (pPixels[i] & 0x00FFFFFF) == dwKey;
        pPixels[i] = bKey ? 0 : (pPixels[i] | 0xFF000000);
    }
    CKLVImageManager::AlphaBlend(AfxGetSafeHdc(pDC), rcDest, dc.GetSafeHdc(), rcBuffer);
}

void CKLVResourceImage::Mirror() {
    // Opaque images are never flipped. On a failed flip the bitmap and mirror state stay as they
    // were.
    if (!m_bAlpha || !m_hBitmap) return;
    HBITMAP hMirror = CKLVImageManager::FlipBitmap(m_hBitmap);
    if (!hMirror) return;
    ::DeleteObject(m_hBitmap);
    m_hBitmap = hMirror;
    // Toggled rather than set, so two calls return the image to its loaded orientation.
    m_bMirrored = !m_bMirrored;
}
