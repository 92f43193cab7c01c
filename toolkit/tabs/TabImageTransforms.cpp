// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabImageTransforms.h"

#include "toolkit/common/ImageManager.h"

#include <cstring>

namespace {

// A bottom-up 32-bit DIB section, released with its owner; null bits when it could not be made.
class CDibSection {
public:
    // m_pBits stays null when the DIB section was not made, so callers need test only the bits.
    CDibSection(HDC hDC, int cx, int cy) {
        BYTE* pBits = nullptr;
        m_bitmap.Attach(CKLVImageManager::Create32BitDIBSection(hDC, cx, cy, &pBits));
        m_pBits = m_bitmap.GetSafeHandle() ? reinterpret_cast<uint32_t*>(pBits) : nullptr;
    }
    HBITMAP GetHandle() const { return static_cast<HBITMAP>(m_bitmap.GetSafeHandle()); }

    CBitmap m_bitmap;
    uint32_t* m_pBits = nullptr;
};

}  // namespace

namespace KLVTabImage {

// Destination row i takes source row cy − 1 − i; with cy = 3, row 0 takes row 2.
void FlipVertical(int cx, int cy, const uint32_t* pSource, uint32_t* pDest) {
    for (int i = 0; i < cy; ++i)
        std::memcpy(pDest + static_cast<size_t>(i) * cx, pSource + static_cast<size_t>(cy - 1 - i) * cx,
                    sizeof(uint32_t) * cx);
}

// Source (r,c) goes to destination (c,r), so the destination has cy pixels per row. With cx = 3
// and cy = 2, source index 2 lands at 2 * 2 + 0 = 4.
void Transpose(int cx, int cy, const uint32_t* pSource, uint32_t* pDest) {
    for (int r = 0; r < cy; ++r)
        for (int c = 0; c < cx; ++c) pDest[static_cast<size_t>(c) * cy + r] = pSource[static_cast<size_t>(r) * cx + c];
}

// This is a transpose counted from the end of the buffer. With cx = 3 and cy = 2, nLast is 5, so
// source index 2 lands at 5 − 4 = 1.
void TransposeReverse(int cx, int cy, const uint32_t* pSource, uint32_t* pDest) {
    const size_t nLast = static_cast<size_t>(cx) * cy - 1;
    for (int r = 0; r < cy; ++r)
        for (int c = 0; c < cx; ++c)
            pDest[nLast - (static_cast<size_t>(c) * cy + r)] = pSource[static_cast<size_t>(r) * cx + c];
}

void DrawTurnedThemePart(CDC* pDC, CKLVWinThemeWrapper& theme, COLORREF clrBack, CRect rc, int nPart, int nState,
                         BOOL bExchange, Transform pfnTransform) {
    if (!pDC || rc.IsRectEmpty()) return;
    // With bExchange a 20×60 target is drawn as a 60×20 part, the orientation the transform turns.
    const int cx = bExchange ? rc.Height() : rc.Width(), cy = bExchange ? rc.Width() : rc.Height();
    CDibSection source(pDC->GetSafeHdc(), cx, cy), dest(pDC->GetSafeHdc(), rc.Width(), rc.Height());
    if (!source.m_pBits || !dest.m_pBits) return;
    HDC hMemDC = ::CreateCompatibleDC(pDC->GetSafeHdc());
    if (!hMemDC) return;
    HGDIOBJ hOld = ::SelectObject(hMemDC, source.GetHandle());
    // ExtTextOut with ETO_OPAQUE and no text just fills the whole bitmap with clrBack.
    const RECT rcAll = {0, 0, cx, cy};
    ::SetBkColor(hMemDC, clrBack);
    ::ExtTextOutA(hMemDC, 0, 0, ETO_OPAQUE, &rcAll, nullptr, 0, nullptr);
    // GdiFlush makes GDI finish writing the DIB before its bits are read directly.
    theme.DrawThemeBackground(hMemDC, nPart, nState, &rcAll, nullptr);
    ::GdiFlush();
    ::SelectObject(hMemDC, hOld);
    ::DeleteDC(hMemDC);
    // Both buffers hold cx * cy pixels, so any of the three transforms fits.
    pfnTransform(cx, cy, source.m_pBits, dest.m_pBits);
    ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(dest.GetHandle()), 0, rc.left, rc.top,
                 rc.Width(), rc.Height(), DST_BITMAP);
}

}  // namespace KLVTabImage
