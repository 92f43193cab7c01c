// SPDX-License-Identifier: Apache-2.0
// Appearance 10: tabs and the client area drawn from the resource theme's images.
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/ResourceImages.h"
#include "toolkit/tabs/TabColors.h"
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabPainter.h"
#include "toolkit/tabs/TabStyleAppearances.h"

#include <memory>

namespace {

// The tab image is split into six parts, one for each state index that DrawItem picks (1 to 5).
const int kTabParts = 6;
const CRect kTabMargins(5, 5, 5, 5);
const CRect kGroupMargins(8, 8, 8, 8);
// Passed to DrawImage as the key colour of the tab image.
const COLORREF kKeyColor = RGB(255, 0, 255);

// Lets unique_ptr release both GDI bitmaps on every return path of DrawTurnedPart.
struct BitmapDeleter {
    void operator()(HBITMAP__* hBitmap) const { ::DeleteObject(hBitmap); }
};
using BitmapOwner = std::unique_ptr<HBITMAP__, BitmapDeleter>;

// A bottom-up 32-bit DIB section; Pixel() finds (x, y) counted from the top.
HBITMAP CreateDIB(HDC hDC, int nWidth, int nHeight, DWORD** ppBits) {
    BYTE* pBits = nullptr;
    // The pixel pointer may stay null if creation fails; DrawTurnedPart checks both the handle and
    // the pointer.
    HBITMAP hBitmap = CKLVImageManager::Create32BitDIBSection(hDC, nWidth, nHeight, &pBits);
    *ppBits = reinterpret_cast<DWORD*>(pBits);
    return hBitmap;
}

// The DIB is stored bottom-up, so row y lives at stored row nHeight - 1 - y. For example, with
// width 4 and height 3, (1, 0) is index 2 * 4 + 1 = 9.
DWORD& Pixel(DWORD* pBits, int nWidth, int nHeight, int x, int y) { return pBits[(nHeight - 1 - y) * nWidth + x]; }

// Returns null when there is no image set or it is not valid, so callers fall back to plain
// drawing.
CKLVResourceImages* ValidImages() {
    CKLVResourceImages* pImages = KLVResourceImages();
    return pImages && pImages->IsValid() ? pImages : nullptr;
}

}  // namespace

CRect CKLVTabStyleAppearance10::FillHeader(CKLVTabManager* pTabManager, CDC* pDC, CRect rc) {
    CKLVResourceImages* pImages = ValidImages();
    // Without images nothing is painted, and the whole incoming rectangle is returned as the
    // header.
    if (!pImages) return rc;
    CKLVTabColors* pColors = GetColorSet();
    const CRect rcHeader = GetHeaderRect(rc, pTabManager);
    pDC->FillSolidRect(&rcHeader, CKLVTabColors::GetColor(pColors->clrHeaderFace.m_clrFrom));
    const CRect rcClient = GetClientRect(rc, pTabManager);
    // Client frame 0 draws part 0 of a one-part group image, stretched over the client area with
    // 8-pixel margins. Frame 1 draws only the row-side edge in the shadow colour.
    if (m_pPaintManager->m_nClientFrame == 0) {
        if (CKLVResourceImage* pGroups = pImages->GetImage("RIBBONGROUPS"))
            pGroups->DrawImage(pDC, rcClient, pGroups->GetPartRect(0, 1), kGroupMargins);
    } else if (m_pPaintManager->m_nClientFrame == 1) {
        const COLORREF clrShadow = CKLVTabColors::GetColor(pColors->clrEdgeLightShadow);
        CKLVTabPainter::DrawEdgeLine(pDC, rcClient, GetPosition(), clrShadow, clrShadow);
    }
    return rcHeader;
}

void CKLVTabStyleAppearance10::DrawItem(CDC* pDC, CKLVTabManagerItem* pItem) {
    // Only selected or hot items get an image; all items then get their content.
    if (ValidImages() && (pItem->IsSelected() || pItem->IsHot())) {
        const CKLVTabManager* pManager = pItem->GetTabManager();
        int nPart = 0;
        // Precedence is focused and selected 5, selected and hot 4, selected 3, pressed 2,
        // otherwise hot 1. The pressed state is consulted only for items that are not selected.
        if (pItem->IsSelected() && pManager->IsFocused()) nPart = 5;
        else if (pItem->IsSelected() && pItem->IsHot()) nPart = 4;
        else if (pItem->IsSelected()) nPart = 3;
        else if (pItem->IsPressed()) nPart = 2;
        else nPart = 1;
        // Top rows draw the image straight into the item. Other positions need a turned copy
        // because the image is laid out for a top row.
        if (GetPosition() == CKLVTabPainter::positionTop) {
            if (CKLVResourceImage* pTab = ValidImages()->GetImage("RIBBONTAB"))
                pTab->DrawImage(pDC, pItem->GetRect(), pTab->GetPartRect(nPart, kTabParts), kTabMargins, kKeyColor);
        } else {
            DrawTurnedPart(pDC, pItem, nPart);
        }
    }
    DrawContent(pDC, pItem, pItem->GetRect());
}

// Renders the top-row image into a cx by cy bitmap, where cx runs along the row. It then copies
// that bitmap pixel by pixel into a bitmap of the item's real size: transposed for left and right
// rows, flipped vertically for bottom rows. The result is drawn at the item's position.
void CKLVTabStyleAppearance10::DrawTurnedPart(CDC* pDC, CKLVTabManagerItem* pItem, int nPart) {
    CKLVResourceImage* pTab = ValidImages()->GetImage("RIBBONTAB");
    if (!pTab) return;
    const CRect rc = pItem->GetRect();
    const int nPosition = GetPosition();
    const BOOL bSideways = nPosition == CKLVTabPainter::positionLeft || nPosition == CKLVTabPainter::positionRight;
    const int cx = bSideways ? rc.Height() : rc.Width(), cy = bSideways ? rc.Width() : rc.Height();
    // An empty item returns before any bitmap is created.
    if (cx <= 0 || cy <= 0) return;
    DWORD* pTop = nullptr;
    DWORD* pTurned = nullptr;
    BitmapOwner top(CreateDIB(AfxGetSafeHdc(pDC), cx, cy, &pTop));
    BitmapOwner turned(CreateDIB(AfxGetSafeHdc(pDC), rc.Width(), rc.Height(), &pTurned));
    CDC dcMem;
    if (!top || !turned || !pTop || !pTurned || !dcMem.CreateCompatibleDC(pDC)) return;
    HGDIOBJ hOld = dcMem.SelectObject(top.get());
    // Pixels the image does not cover keep the header face colour after turning.
    dcMem.FillSolidRect(0, 0, cx, cy, CKLVTabColors::GetColor(GetColorSet()->clrHeaderFace.m_clrFrom));
    pTab->DrawImage(&dcMem, CRect(0, 0, cx, cy), pTab->GetPartRect(nPart, kTabParts), kTabMargins, kKeyColor);
    // The bitmap is deselected and GDI is flushed, so drawing into the DIB is finished before its
    // bits are read directly.
    dcMem.SelectObject(hOld);
    ::GdiFlush();
    // The image's top (the row's outer side) goes to the left, bottom or right edge.
    const int nWidth = rc.Width(), nHeight = rc.Height();
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            int dx = x, dy = y;
            // Example: a left row with an item 20 wide and 60 tall gives cx = 60 and cy = 20.
            // Source (10, 0) lands at (0, 10), so the image's top edge becomes the left column. On
            // a right row it lands at (19, 10).
            if (nPosition == CKLVTabPainter::positionLeft) dx = y, dy = x;
            else if (nPosition == CKLVTabPainter::positionRight) dx = nWidth - 1 - y, dy = x;
            else dy = nHeight - 1 - y;
            Pixel(pTurned, nWidth, nHeight, dx, dy) = Pixel(pTop, cx, cy, x, y);
        }
    pDC->DrawState(rc.TopLeft(), rc.Size(), turned.get(), DST_BITMAP);
}
