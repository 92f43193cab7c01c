// SPDX-License-Identifier: Apache-2.0
#include "toolkit/themes/ThemeResourceImage.h"

#include "toolkit/common/ResourceImages.h"

namespace {

// Pixels of this colour become transparent in the keyed and over-glass modes.
const COLORREF kKeyColor = RGB(255, 0, 255);

}  // namespace

CKLVResourceImage* KLVSkinImage(LPCTSTR lpszImage) { return KLVResourceImages()->GetImage(lpszImage); }

BOOL KLVDrawSkinPart(CDC* pDC, const KLVSkinPart& part, CRect rcDest, CRect rcMargins, KLVSkinDrawMode nMode) {
    CKLVResourceImage* pImage = KLVSkinImage(part.lpszImage);
    // The result reports only whether the image exists, so an empty destination or an empty part
    // still returns TRUE without drawing.
    if (!pImage || rcDest.IsRectEmpty()) return pImage != nullptr;
    const CRect rcSrc = pImage->GetPartRect(part.nPart, part.nCount);
    if (rcSrc.IsRectEmpty()) return TRUE;
    // The mode picks the overload: with the key and the alpha-key flag, with the key alone, or
    // with no key.
    if (nMode == skinOverGlass)
        pImage->DrawImage(pDC, rcDest, rcSrc, rcMargins, kKeyColor, CKLVResourceImage::drawAlphaKey);
    else if (nMode == skinKeyed)
        pImage->DrawImage(pDC, rcDest, rcSrc, rcMargins, kKeyColor);
    else
        pImage->DrawImage(pDC, rcDest, rcSrc, rcMargins);
    return TRUE;
}

int KLVSkinCellCount(LPCTSTR lpszImage, int cyCell) {
    CKLVResourceImage* pImage = KLVSkinImage(lpszImage);
    // A 120-pixel strip with 24-pixel cells gives 5. A missing image or a cell size of zero or
    // less gives 1, and a cell taller than the strip gives 0, which becomes 1.
    const int nCount = pImage && cyCell > 0 ? pImage->GetHeight() / cyCell : 1;
    return nCount > 0 ? nCount : 1;
}

CSize KLVSkinPartSize(const KLVSkinPart& part) {
    CKLVResourceImage* pImage = KLVSkinImage(part.lpszImage);
    return pImage ? pImage->GetPartRect(part.nPart, part.nCount).Size() : CSize(0, 0);
}

BOOL KLVDrawSkinPartAt(CDC* pDC, const KLVSkinPart& part, CPoint pt, KLVSkinDrawMode nMode) {
    // The destination is exactly the part's own size, so nothing is stretched and no margins are
    // needed.
    return KLVDrawSkinPart(pDC, part, CRect(pt, KLVSkinPartSize(part)), CRect(0, 0, 0, 0), nMode);
}

BOOL KLVDrawSkinPartCentred(CDC* pDC, const KLVSkinPart& part, CRect rc, KLVSkinDrawMode nMode) {
    const CSize sz = KLVSkinPartSize(part);
    // For a 30-pixel width and a 16-pixel part the offset is 7. A part larger than rc gets a
    // negative offset and overhangs it on both sides.
    const CPoint pt(rc.left + (rc.Width() - sz.cx) / 2, rc.top + (rc.Height() - sz.cy) / 2);
    return KLVDrawSkinPartAt(pDC, part, pt, nMode);
}
