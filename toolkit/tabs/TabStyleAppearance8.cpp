// SPDX-License-Identifier: Apache-2.0
// Appearance 8: every tab a full-width bar; the bars up to the selected one stack from the top,
// the rest from the bottom, and the client area lies between them.
#include "toolkit/common/ColorManager.h"
#include "toolkit/tabs/TabColors.h"
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabPainter.h"
#include "toolkit/tabs/TabStyleAppearances.h"

#include <algorithm>

namespace {

const int kGripOffset = 7;   // the grip sits this far from the bar's right edge

}  // namespace

// This appearance has no header band: the bars lie inside the control and are placed by
// RepositionTabControl.
CRect CKLVTabStyleAppearance8::GetHeaderRect(CRect, CKLVTabManager*) { return CRect(); }

// The client area lies below bars 0 to the selected one and above the rest, and keeps at least one
// row height. Example: rc spans 0 to 200, row height 20, 5 items, selected 1: top = 41, bottom =
// max(200 - 60, 61) = 140. With no selection (-1), top = 1 and bottom = 200 - 100 = 100.
CRect CKLVTabStyleAppearance8::GetClientRect(CRect rc, CKLVTabManager* pTabManager) {
    const int nHeight = GetRowHeight(pTabManager), nCount = pTabManager->GetItemCount();
    const int nSelected = pTabManager->GetCurSel();
    const BOOL bFramed = m_pPaintManager->m_nClientFrame != 2;
    CRect rcClient = rc;
    rcClient.top = rc.top + (nSelected + 1) * nHeight + 1;
    rcClient.bottom = std::max(rc.bottom - (nCount - nSelected - 1) * nHeight, rcClient.top + nHeight);
    // When the last bar is selected, the client area meets the frame's bottom line, so it gives up
    // one pixel for it.
    if (nCount > 0 && nSelected == nCount - 1 && bFramed) rcClient.bottom -= 1;
    // A frame (any client frame but 2) takes one pixel on the left and right.
    if (bFramed) rcClient.DeflateRect(1, 0);
    return rcClient;
}

void CKLVTabStyleAppearance8::AdjustClientRect(CKLVTabManager* pTabManager, CRect& rc) {
    // The client area is worked out in the same margin-free rectangle that RepositionTabControl
    // lays the bars in, so the bars and the client area line up.
    CKLVTabPainter::DeflateRectEx(rc, m_pPaintManager->m_rcControlMargin, GetPosition());
    rc = GetClientRect(rc, pTabManager);
    CKLVTabPainter::DeflateRectEx(rc, GetClientMargin(), GetPosition());
}

void CKLVTabStyleAppearance8::RepositionTabControl(CKLVTabManager* pTabManager, CDC* pDC, CRect rc) {
    CKLVTabPainter::DeflateRectEx(rc, m_pPaintManager->m_rcControlMargin, GetPosition());
    const int nHeight = GetRowHeight(pTabManager), nCount = pTabManager->GetItemCount();
    const int nSelected = pTabManager->GetCurSel();
    // With a frame, the bars start one pixel right of its left line.
    const int nLeft = rc.left + (m_pPaintManager->m_nClientFrame != 2 ? 1 : 0);
    int y = rc.top;
    for (int i = 0; i < nCount; ++i) {
        CKLVTabManagerItem* pItem = pTabManager->GetItem(i);
        // Every bar spans the full width, so the measured length is stored only for the item's own
        // use.
        pItem->m_nLength = pItem->m_nContentLength = GetItemLength(pDC, pItem);
        // At the first bar after the selected one, y jumps to the bottom stack. It is never above
        // the previous bar's end and never lower than bottom - 1. Example from the numbers above:
        // i = 2 gives min(max(140, 40), 199) = 140, so the bars sit at 140, 160 and 180.
        if (i == nSelected + 1 && nSelected >= 0)
            y = std::min(std::max(static_cast<int>(rc.bottom) - (nCount - nSelected - 1) * nHeight, y + nHeight),
                         static_cast<int>(rc.bottom) - 1);
        pItem->SetRect(CRect(nLeft, y, rc.right, y + nHeight));
        y += nHeight;
    }
}

void CKLVTabStyleAppearance8::DrawTabControl(CKLVTabManager* pTabManager, CDC* pDC, CRect rc) {
    CKLVTabColors* pColors = GetColorSet();
    // The whole control, margins included, is filled first; the clip set next keeps the bars
    // inside the inner rectangle until RestoreDC.
    pDC->FillSolidRect(&rc, CKLVTabColors::GetColor(pColors->clrButtonFace));
    CKLVTabPainter::DeflateRectEx(rc, m_pPaintManager->m_rcControlMargin, GetPosition());
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&rc);
    const COLORREF clrFrame = CKLVTabColors::GetColor(pColors->clrFrameBorder);
    // Without a frame, only a top line is drawn, and only when there is at least one bar.
    if (m_pPaintManager->m_nClientFrame != 2) pDC->Draw3dRect(&rc, clrFrame, clrFrame);
    else if (pTabManager->GetItemCount() > 0) CKLVTabPainter::DrawHorzLine(pDC, rc.left, rc.top, rc.Width(), clrFrame);
    pDC->SetBkMode(TRANSPARENT);
    for (int i = pTabManager->GetItemCount() - 1; i >= 0; --i)
        if (pTabManager->GetItem(i)->IsVisible()) DrawItem(pDC, pTabManager->GetItem(i));
    pDC->RestoreDC(nSaved);
}

void CKLVTabStyleAppearance8::DrawItem(CDC* pDC, CKLVTabManagerItem* pItem) {
    CKLVTabColors* pColors = GetColorSet();
    CRect rc = pItem->GetRect();
    pColors->FillItem(pDC, rc, pItem);
    pDC->Draw3dRect(&rc, CKLVTabColors::GetColor(pColors->clrButtonHighlight),
                    CKLVTabColors::GetColor(pColors->clrFrameBorder));
    // The grip colour comes from the colour manager, not from the tab colour set.
    const COLORREF clrGrip = GetColorManager()->GetColor(38);
    // The grip is made of 3-pixel dashes every 2 rows, from 4 pixels below the top to before
    // bottom - 3. A bar 20 tall gets 7 dashes, at offsets 4 to 16.
    for (int y = rc.top + 4; y < rc.bottom - 3; y += 2) pDC->FillSolidRect(rc.right - kGripOffset, y, 3, 1, clrGrip);
    // The caption is kept clear of the grip.
    rc.right -= kGripOffset;
    DrawContent(pDC, pItem, rc);
}
