// SPDX-License-Identifier: Apache-2.0
// The derived images of an icon: faded, shadow and the generated disabled image.
#include "toolkit/common/ImageManager.h"

#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/GdiHandles.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Changes one pixel, given as blue, green, red, alpha; bAlphaSource tells an alpha bitmap's
// pixel from a classic icon's opaque pixel (whose alpha byte means nothing).
using CPixelEffect = std::function<void(BYTE* pBgra, bool bAlphaSource)>;

struct CFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Fills target with a copy of the alpha source, changed in one read and one write of its pixels.
void ApplyToAlpha(const CKLVImageManagerIconHandle& source, CKLVImageManagerIconHandle& target,
                  const CPixelEffect& effect) {
    // After CopyHandle the pixels are read from and written back to the target's bitmap, so the
    // effect works on the target and the source is only the starting point.
    target.CopyHandle(source);
    BITMAPINFO* pInfo = nullptr;
    BYTE* pBits = nullptr;
    UINT nSize = 0;
    // When the bits cannot be read, the target is cleared, so a caller gets an empty handle rather
    // than an unchanged copy.
    if (!CKLVImageManager::GetAlphaBitmapBits(target.GetBitmap(), &pInfo, &pBits, &nSize)) {
        target.Clear();
        return;
    }
    // Both buffers are released with std::free on every path out of the function from here on.
    std::unique_ptr<BITMAPINFO, CFreeDeleter> info(pInfo);
    std::unique_ptr<BYTE, CFreeDeleter> bits(pBits);
    // nSize counts bytes and each step hands one four-byte BGRA pixel to the effect; a 16x16
    // bitmap gives 1024 bytes and 256 calls.
    for (UINT i = 0; i < nSize; i += 4) effect(pBits + i, true);
    // The screen DC only serves as the reference DC for SetDIBits; biHeight is passed as the
    // number of scan lines to write.
    HDC hScreen = ::GetDC(nullptr);
    ::SetDIBits(hScreen, target.GetBitmap(), 0, pInfo->bmiHeader.biHeight, pBits, pInfo, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hScreen);
}

// A new icon from the classic source whose opaque pixels (mask 0) went through the effect.
void ApplyToIcon(const CKLVImageManagerIconHandle& source, CKLVImageManagerIconHandle& target,
                 const CPixelEffect& effect) {
    // A classic icon is a colour bitmap plus a mask; only pixels whose mask is black (0) are
    // opaque and changed, and the others keep their colour.
    CKLVIconBitmaps bitmaps(source.GetIcon());
    BITMAP bm = {};
    if (!bitmaps.m_bValid || !bitmaps.m_color || !::GetObject(bitmaps.m_color.get(), sizeof bm, &bm)) return;
    {
        CKLVBitmapDC colorDC(nullptr, bitmaps.m_color.get()), maskDC(nullptr, bitmaps.m_mask.get());
        if (!colorDC || !maskDC) return;
        for (int x = 0; x < bm.bmWidth; ++x) {
            for (int y = 0; y < bm.bmHeight; ++y) {
                if (::GetPixel(maskDC.Get(), x, y) != RGB(0, 0, 0)) continue;
                const COLORREF clr = ::GetPixel(colorDC.Get(), x, y);
                // The alpha byte is set to 255 because a classic pixel has none; whatever the
                // effect writes there is dropped when the pixel is rebuilt with RGB.
                BYTE bgra[4] = {GetBValue(clr), GetGValue(clr), GetRValue(clr), 255};
                effect(bgra, false);
                ::SetPixel(colorDC.Get(), x, y, RGB(bgra[2], bgra[1], bgra[0]));
            }
        }
    }
    // This runs after the block holding both DCs has closed; the changed colour bitmap and the
    // original mask make the new icon (fIcon TRUE).
    ICONINFO info = {TRUE, 0, 0, bitmaps.m_mask.get(), bitmaps.m_color.get()};
    target = CKLVImageManagerIconHandle(::CreateIconIndirect(&info), TRUE);
}

void ApplyEffect(const CKLVImageManagerIconHandle& source, CKLVImageManagerIconHandle& target,
                 const CPixelEffect& effect) {
    // Clearing first means that a source with neither an alpha bitmap nor an icon, or an
    // ApplyToIcon that returns early, leaves the target empty.
    target.Clear();
    if (source.IsAlpha())
        ApplyToAlpha(source, target, effect);
    else if (source.GetIcon())
        ApplyToIcon(source, target, effect);
}

// Drops the fraction: 0 * 0.7 + 76.5 gives 76, and 255 * 0.7 + 76.5 gives exactly 255, so the fade
// stays within a byte.
BYTE Truncate(double dValue) { return static_cast<BYTE>(dValue); }

}  // namespace

void CKLVImageManagerIcon::CreateFadedIcon() {
    // On a low-resolution display a classic icon is not faded: the faded image is the normal one.
    if (!m_hNormal.IsAlpha() && CKLVDrawHelpers::IsLowResolution()) {
        m_hFaded.CopyHandle(m_hNormal);
        return;
    }
    ApplyEffect(m_hNormal, m_hFaded, [](BYTE* pBgra, bool bAlphaSource) {
        if (bAlphaSource) {
            // Blends each colour channel 30% toward white (0.3 * 255 = 76.5) and leaves alpha as
            // it is; 100 becomes 146.5, truncated to 146.
            for (int c = 0; c < 3; ++c) pBgra[c] = Truncate(pBgra[c] * 0.7 + 76.5);
            return;
        }
        const COLORREF clr = CKLVImageManager::LightenColor(RGB(pBgra[2], pBgra[1], pBgra[0]), 0.3);
        pBgra[0] = GetBValue(clr);
        pBgra[1] = GetGValue(clr);
        pBgra[2] = GetRValue(clr);
    });
}

void CKLVImageManagerIcon::CreateShadowIcon() {
    const COLORREF clrBase = GetColorManager()->GetColor(31);
    // The shadow is the colour manager's colour at 75%, e.g. a channel of 200 gives 150; every
    // pixel gets this one colour, so only the shape from the mask or alpha remains.
    const BYTE shadow[3] = {Truncate(GetBValue(clrBase) * 0.75), Truncate(GetGValue(clrBase) * 0.75),
                            Truncate(GetRValue(clrBase) * 0.75)};
    // The hot image is preferred when there is one.
    ApplyEffect(m_hHot.IsEmpty() ? m_hNormal : m_hHot, m_hShadow, [&shadow](BYTE* pBgra, bool) {
        for (int c = 0; c < 3; ++c) pBgra[c] = shadow[c];
    });
}

void CKLVImageManagerIcon::CreateDisabledIcon(COLORREF clrLight, COLORREF clrDark) {
    // Made once: a disabled image that already exists is kept, and later colours have no effect on
    // it.
    if (!m_hDisabledAuto.IsEmpty()) return;
    // COLORREF(-1) for either colour selects the plain grey image instead of the tint.
    const bool bTinted = clrLight != COLORREF(-1) && clrDark != COLORREF(-1);
    const BYTE light[3] = {GetBValue(clrLight), GetGValue(clrLight), GetRValue(clrLight)};
    const BYTE dark[3] = {GetBValue(clrDark), GetGValue(clrDark), GetRValue(clrDark)};
    ApplyEffect(m_hNormal, m_hDisabledAuto, [&](BYTE* pBgra, bool bAlphaSource) {
        // Weighted luminance (0.299 R, 0.587 G, 0.114 B) scaled by 1/255 into 0..1; white gives
        // 1.0, black 0.0.
        const double dLuminance = (pBgra[1] * 0.587 + pBgra[0] * 0.114 + pBgra[2] * 0.299) * 0.00392156862745098;
        if (bTinted) {
            // Blends from dark to light by luminance: with dark 0, light 200 and luminance 0.5 a
            // channel becomes 100. Alpha is left unchanged in this branch.
            for (int c = 0; c < 3; ++c) pBgra[c] = Truncate(dark[c] * (1 - dLuminance) + light[c] * dLuminance);
            return;
        }
        // The grey is luminance raised to the brightness factor: luminance 0.5 with a factor of 2
        // gives 0.25 * 255 = 63.75, truncated to 63.
        const BYTE nGrey = Truncate(std::pow(dLuminance, m_dDisabledBrightnessFactor) * 255);
        pBgra[0] = pBgra[1] = pBgra[2] = nGrey;
        // Only alpha sources get their alpha divided; 255 with a factor of 2 becomes 127.
        if (bAlphaSource) pBgra[3] = Truncate(pBgra[3] / m_dDisabledAlphaFactor);
    });
}
