// SPDX-License-Identifier: Apache-2.0
// Laying a row out: measuring, size to fit, several rows, scrolling into view.
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabPainter.h"
#include "toolkit/tabs/TabStyle.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

int AlongRow(const CRect& rc, BOOL bHorizontal) { return bHorizontal ? rc.Width() : rc.Height(); }

}  // namespace

// The static-frame inset matches the one LayoutTabRow takes off. Header and margins are removed
// only when there are items, so an empty control keeps that space.
void CKLVTabPainter::AdjustClientRect(CKLVTabManager* pTabManager, CRect& rcClient) {
    if (m_bStaticFrame) DeflateRectEx(rcClient, 2, 1, 2, 2, m_nPosition);
    if (pTabManager->GetItemCount() > 0) m_pAppearanceSet->AdjustClientRect(pTabManager, rcClient);
}

// Each pass starts from one row with every item on row 0, so an earlier multi-row layout cannot
// leak into the header size, which scales with the row count. m_rcClient is cut down last, once
// the header has its final size.
void CKLVTabPainter::RepositionTabControl(CKLVTabManager* pTabManager, CDC* pDC, CRect rcClient) {
    pTabManager->m_rcHeaderRect.SetRectEmpty();
    pTabManager->m_rcControl = pTabManager->m_rcClient = rcClient;
    pTabManager->GetRows()->SetRowCount(1);
    for (int i = 0; i < pTabManager->GetItemCount(); ++i) pTabManager->GetItem(i)->m_nItemRow = 0;
    m_pAppearanceSet->RepositionTabControl(pTabManager, pDC, rcClient);
    AdjustClientRect(pTabManager, pTabManager->m_rcClient);
}

// Measures every item, fixes the header, shrinks or scrolls the row as the layout asks, then
// places the items. Multi-row layout branches off first because CalcRows measures on its own,
// without m_nFixedItemExtra.
void CKLVTabPainter::LayoutTabRow(CKLVTabManager* pTabManager, CDC* pDC, CRect rc) {
    if (m_bStaticFrame) DeflateRectEx(rc, 2, 1, 2, 2, m_nPosition);
    DeflateRectEx(rc, m_rcControlMargin, m_nPosition);
    if (m_nLayout == layoutMultiRow) {
        LayoutMultiRow(pTabManager, pDC, rc);
        return;
    }
    const int nCount = pTabManager->GetItemCount();
    for (int i = 0; i < nCount; ++i) {
        CKLVTabManagerItem* pItem = pTabManager->GetItem(i);
        const BOOL bVisible = pItem->IsVisible();
        // Hidden items measure 0 and get no fixed extra, so they take no room when lengths are
        // summed or placed.
        pItem->m_nContentLength = bVisible ? m_pAppearanceSet->GetItemLength(pDC, pItem) : 0;
        pItem->m_nLength = pItem->m_nContentLength + (bVisible ? m_nFixedItemExtra : 0);
    }
    // With no items this header rect stays, and the GetItemsRect call below only repositions the
    // navigate buttons.
    pTabManager->m_rcHeaderRect = m_pAppearanceSet->GetHeaderRect(rc, pTabManager);
    if (nCount == 0) {
        GetItemsRect(pTabManager, rc);
        return;
    }
    const CRect rcMargins = m_pAppearanceSet->GetMargins();
    const BOOL bHorizontal = pTabManager->IsHorizontalPosition();

    if (m_nLayout == layoutSizeToFit) {
        // Room along the row inside the side margins; each navigate button, last first, is given
        // it before FitItems shrinks the tabs to it.
        int nRoom = AlongRow(rc, bHorizontal) - rcMargins.left - rcMargins.right;
        for (int i = pTabManager->GetNavigateButtonCount() - 1; i >= 0; --i)
            pTabManager->GetNavigateButton(i)->AdjustRowLength(nRoom);
        FitItems(pTabManager, nRoom);
    }
    pTabManager->m_rcHeaderRect = GetItemsRect(pTabManager, rc);
    // A negative offset means the row is scrolled toward its end. Example: room 300, items 400,
    // offset -150 gives 250 < 300, so the offset becomes 300-400 = -100 and the last tab ends at
    // the room's end; if the items total 200 it becomes 0.
    if (pTabManager->GetScrollOffset() < 0) {
        const int nRoom = AlongRow(pTabManager->m_rcHeaderRect, bHorizontal) - rcMargins.left - rcMargins.right;
        const int nItems = pTabManager->GetItemsLength();
        if (pTabManager->GetScrollOffset() + nItems < nRoom) {
            // The row never scrolls further than needed to show its end.
            pTabManager->m_nHeaderOffset = std::min(0, nRoom - nItems);
            pTabManager->m_rcHeaderRect = GetItemsRect(pTabManager, rc);
        }
    }
    PlaceRowItems(pTabManager, rc, bHorizontal ? pTabManager->m_rcHeaderRect.left : pTabManager->m_rcHeaderRect.top);
}

// Every item shares one band of row height across the row; along it the items follow each other
// from the header start, shifted by the scroll offset.
void CKLVTabPainter::PlaceRowItems(CKLVTabManager* pTabManager, const CRect& rc, int nHeaderStart) {
    const CRect rcMargins = m_pAppearanceSet->GetMargins();
    const int nHeight = m_pAppearanceSet->GetRowHeight(pTabManager);
    const BOOL bHorizontal = pTabManager->IsHorizontalPosition();
    const CRect& rcHeader = pTabManager->m_rcHeaderRect;
    int nRowStart;
    switch (m_nPosition) {
    // Bottom and right rows hug the far edge, top and left rows the near one, with rcMargins.top
    // as the gap. Example: bottom, rc.bottom 200, margin 2, height 22 gives a band from 176 to
    // 198.
    case positionBottom: nRowStart = rc.bottom - rcMargins.top - nHeight; break;
    case positionRight: nRowStart = rc.right - rcMargins.top - nHeight; break;
    case positionLeft: nRowStart = rc.left + rcMargins.top; break;
    default: nRowStart = rc.top + rcMargins.top; break;
    }
    int x = nHeaderStart + pTabManager->GetScrollOffset() + rcMargins.left;
    for (int i = 0; i < pTabManager->GetItemCount(); ++i) {
        CKLVTabManagerItem* pItem = pTabManager->GetItem(i);
        const int nLength = pItem->IsVisible() ? pItem->m_nLength : 0;
        int nAcross1 = nRowStart, nAcross2 = nRowStart + nHeight, nAlong2 = x + nLength;
        if (m_nLayout == layoutRotated) {
            // Every tab advances by the row height and stands on end, anchored on the client side.
            nAlong2 = x + nHeight;
            switch (m_nPosition) {
            case positionBottom: nAcross1 = rcHeader.top + rcMargins.bottom; nAcross2 = nAcross1 + nLength; break;
            case positionLeft: nAcross2 = rcHeader.right - rcMargins.bottom; nAcross1 = nAcross2 - nLength; break;
            case positionRight: nAcross1 = rcHeader.left + rcMargins.bottom; nAcross2 = nAcross1 + nLength; break;
            default: nAcross2 = rcHeader.bottom - rcMargins.bottom; nAcross1 = nAcross2 - nLength; break;
            }
            // Without this a hidden tab would still advance by nHeight; now the next tab starts at
            // the same place.
            if (!pItem->IsVisible()) nAlong2 = x;
        }
        pItem->SetRect(bHorizontal ? CRect(x, nAcross1, nAlong2, nAcross2) : CRect(nAcross1, x, nAcross2, nAlong2));
        x = nAlong2;
    }
}

// Trims the header by one pixel at its far end along the row and lays the navigate buttons out
// inside it, last first. Callers run it again after changing the offset or row count so the
// buttons follow.
CRect CKLVTabPainter::GetItemsRect(CKLVTabManager* pTabManager, CRect rcClient) {
    CRect rc = m_pAppearanceSet->GetHeaderRect(rcClient, pTabManager);
    (pTabManager->IsHorizontalPosition() ? rc.right : rc.bottom) -= 1;
    for (int i = pTabManager->GetNavigateButtonCount() - 1; i >= 0; --i) pTabManager->GetNavigateButton(i)->Reposition(rc);
    return rc;
}

// Shrinks the longest tabs first, levelling them down to the next length until the excess is gone.
// Example: lengths 100, 80, 50 in room 200 give excess 30; taking 100 down to 80 costs 20, leaving
// 10; both 80s down to 50 would cost 60, so each loses 10/2 = 5, giving 75, 75, 50.
void CKLVTabPainter::FitItems(CKLVTabManager* pTabManager, int nRoom) {
    const int nTotal = pTabManager->GetItemsLength();
    const int nCount = pTabManager->GetItemCount();
    // Nothing changes when everything fits; a single item simply gets the whole room.
    if (nRoom >= nTotal || nCount == 0) return;
    if (nCount == 1) {
        pTabManager->GetItem(0)->m_nLength = nRoom;
        return;
    }
    std::vector<CKLVTabManagerItem*> arrOrder;
    for (int i = 0; i < nCount; ++i) arrOrder.push_back(pTabManager->GetItem(i));
    std::sort(arrOrder.begin(), arrOrder.end(),
              [](const CKLVTabManagerItem* a, const CKLVTabManagerItem* b) { return a->m_nLength > b->m_nLength; });
    int nExcess = nTotal - nRoom;
    int nGroup = 1;
    for (;;) {
        while (nGroup < nCount && arrOrder[nGroup]->m_nLength == arrOrder[0]->m_nLength) ++nGroup;
        if (nGroup == nCount) {
            // Every tab is as long as the others: share the room (the remainder is lost).
            for (CKLVTabManagerItem* pItem : arrOrder) pItem->m_nLength = nRoom / nCount;
            return;
        }
        // nLevel is the next length below the group, and nCost is what it takes to bring the whole
        // group down to it.
        const int nLevel = arrOrder[nGroup]->m_nLength;
        const int nCost = (arrOrder[0]->m_nLength - nLevel) * nGroup;
        if (nCost >= nExcess) break;
        nExcess -= nCost;
        for (int i = 0; i < nGroup; ++i) arrOrder[i]->m_nLength = nLevel;
    }
    for (int i = 0; i < nGroup; ++i) arrOrder[i]->m_nLength -= nExcess / nGroup;
}

// Counts rows greedily from bare content lengths and stores the count. Example: room 100, lengths
// 60, 50, 30: adding 50 to 60 goes over, so a second row opens and takes 50+30.
int CKLVTabPainter::CalcRows(CKLVTabManager* pTabManager, CDC* pDC, int nRoom) {
    int nRows = 1, nWidth = 0;
    for (int i = 0; i < pTabManager->GetItemCount(); ++i) {
        CKLVTabManagerItem* pItem = pTabManager->GetItem(i);
        const int nLength = pItem->IsVisible() ? m_pAppearanceSet->GetItemLength(pDC, pItem) : 0;
        pItem->m_nLength = pItem->m_nContentLength = nLength;
        // The nWidth != 0 test puts a tab longer than the room on a row of its own instead of
        // opening an empty row before it.
        if (nWidth != 0 && nWidth + nLength > nRoom) {
            ++nRows;
            nWidth = 0;
        }
        nWidth += nLength;
    }
    pTabManager->GetRows()->SetRowCount(nRows);
    return nRows;
}

// Spreads the items, starting at row nRow's first, over the remaining rows, and returns FALSE if
// they do not fit. When justified, each row aims at an even share of what is left. Example: room
// 100, lengths 60, 50, 30, 2 rows: row 0 aims at min(100, 140/2) = 70, so 50 breaks off, and row 1
// aims at 80 and takes 50 and 30.
BOOL CKLVTabPainter::FillRows(CKLVTabManager* pTabManager, int nRoom, int nRow, int nRemaining) {
    CKLVTabRows* pRows = pTabManager->GetRows();
    const int nRowCount = pRows->GetRowCount();
    // nRow stays below nRowCount, since recursion stops at the last row, so the divisor is never
    // zero.
    const int nTarget = m_bMultiRowJustified ? std::min(nRoom, nRemaining / (nRowCount - nRow)) : nRoom;
    const int nFirst = pRows->GetAt(nRow).nFirstItem;
    int nWidth = 0;
    for (int i = nFirst; i < pTabManager->GetItemCount(); ++i) {
        CKLVTabManagerItem* pItem = pTabManager->GetItem(i);
        const int nLength = pItem->m_nLength;
        // Zero-length items never force a break, and a row's first item always stays on it even
        // when too long.
        if (nLength > 0 && nWidth + nLength > nTarget && i > nFirst) {
            if (nRow == nRowCount - 1) return FALSE;
            pRows->GetAt(nRow + 1).nFirstItem = i;
            pRows->GetAt(nRow).nLastItem = i - 1;
            if (FillRows(pTabManager, nRoom, nRow + 1, nRemaining - nWidth)) return TRUE;
            // The remaining rows could not hold the rest, so the item stays on this row only while
            // the row is still within nRoom.
            if (nWidth + nLength > nRoom) return FALSE;
        }
        pItem->m_nItemRow = nRow;
        pRows->GetAt(nRow).nLastItem = i;
        nWidth += nLength;
    }
    return TRUE;
}

// Takes the room from the current header, counts and fills rows, and stacks them outward from the
// client side. The header is recomputed at the end because the row count sets its size.
void CKLVTabPainter::LayoutMultiRow(CKLVTabManager* pTabManager, CDC* pDC, CRect rc) {
    pTabManager->m_rcHeaderRect = GetItemsRect(pTabManager, rc);
    pTabManager->m_nHeaderOffset = 0;
    const int nCount = pTabManager->GetItemCount();
    if (nCount == 0) return;
    const CRect rcMargins = m_pAppearanceSet->GetMargins();
    const int nHeight = m_pAppearanceSet->GetRowHeight(pTabManager);
    const int nSpacing = m_pAppearanceSet->m_nRowMargin;
    const BOOL bHorizontal = pTabManager->IsHorizontalPosition();
    const int nRoom = AlongRow(pTabManager->m_rcHeaderRect, bHorizontal) - rcMargins.left - rcMargins.right;

    const int nRowCount = CalcRows(pTabManager, pDC, nRoom);
    CKLVTabRows* pRows = pTabManager->GetRows();
    if (nRowCount > 1) {
        pRows->GetAt(0) = CKLVTabRows::ROW{0, 0};
        FillRows(pTabManager, nRoom, 0, pTabManager->GetItemsLength());
        CKLVTabManagerItem* pSelected = pTabManager->GetSelectedItem();
        // Rows count outward from the client area: the selected tab's row comes next to it.
        if (!m_bKeepSelectedRow && pSelected && pSelected->m_nItemRow > 0) pRows->Swap(pSelected->m_nItemRow, 0);
    }
    const int nHeaderStart = bHorizontal ? pTabManager->m_rcHeaderRect.left : pTabManager->m_rcHeaderRect.top;
    for (int nRow = 0; nRow < nRowCount; ++nRow) {
        int nRowStart;
        switch (m_nPosition) {
        case positionBottom:
            // Example: bottom, rc.bottom 300, margin 2, 3 rows of 20 with spacing 2: the block
            // starts at 300-2-60-4 = 234, so row 0 sits at 234 next to the client and row 2 at
            // 278.
            nRowStart = rc.bottom - rcMargins.top - nRowCount * nHeight - (nRowCount - 1) * nSpacing + nRow * (nHeight + nSpacing);
            break;
        case positionRight:
            nRowStart = rc.right - rcMargins.top - nRowCount * nHeight - (nRowCount - 1) * nSpacing + nRow * (nHeight + nSpacing);
            break;
        case positionLeft: nRowStart = rc.left + rcMargins.top + (nRowCount - 1 - nRow) * (nHeight + nSpacing); break;
        default: nRowStart = rc.top + rcMargins.top + (nRowCount - 1 - nRow) * (nHeight + nSpacing); break;
        }
        const CKLVTabRows::ROW row = pRows->GetAt(nRow);
        int nRoomLeft = nRoom, nLengthLeft = 0;
        for (int i = row.nFirstItem; i <= row.nLastItem; ++i) nLengthLeft += pTabManager->GetItem(i)->m_nLength;
        // Spreads the spare room over the row's items, and the last item takes what rounding
        // leaves. Example: room 100, lengths 50 and 30: the first gets 50 + 20/2 = 60, the second
        // 30 + (40-30)/1 = 40.
        const BOOL bStretch = m_bMultiRowJustified && nRowCount > 1;
        int x = nHeaderStart + rcMargins.left;
        for (int i = row.nFirstItem; i <= row.nLastItem; ++i) {
            CKLVTabManagerItem* pItem = pTabManager->GetItem(i);
            int nLength = pItem->m_nLength;
            if (bStretch) {
                const int nItemsLeft = row.nLastItem - i + 1;
                const int nNew = nLength + (nRoomLeft - nLengthLeft) / nItemsLeft;
                nRoomLeft -= nNew;
                nLengthLeft -= nLength;
                nLength = pItem->m_nLength = nNew;
            }
            pItem->m_nItemRow = nRow;
            pItem->SetRect(bHorizontal ? CRect(x, nRowStart, x + nLength, nRowStart + nHeight)
                                       : CRect(nRowStart, x, nRowStart + nHeight, x + nLength));
            x += nLength;
        }
    }
    // Done again now that the row count is final, so the header and navigate buttons cover every
    // stacked row.
    pTabManager->m_rcHeaderRect = GetItemsRect(pTabManager, rc);
}

// Scrolls just far enough to bring the item inside the header; empty rects or size-to-fit layout
// leave it alone. Example: header 0..300, item 280..350, offset -40: the item overruns by 50, so
// the offset becomes -90.
void CKLVTabPainter::EnsureVisible(CKLVTabManager* pTabManager, CKLVTabManagerItem* pItem) {
    const CRect rcItem = pItem->GetRect(), rcHeader = pTabManager->m_rcHeaderRect;
    if (rcItem.IsRectEmpty() || rcHeader.IsRectEmpty() || m_nLayout == layoutSizeToFit) return;
    const int nMarginLeft = m_pAppearanceSet->GetMargins().left;
    const int nOffset = pTabManager->GetScrollOffset();
    const BOOL bHorizontal = pTabManager->IsHorizontalPosition();
    const int nItemStart = bHorizontal ? rcItem.left : rcItem.top, nItemEnd = bHorizontal ? rcItem.right : rcItem.bottom;
    const int nHeaderStart = bHorizontal ? rcHeader.left : rcHeader.top;
    const int nHeaderEnd = bHorizontal ? rcHeader.right : rcHeader.bottom;
    // Scrolling back also adds the left margin, so the item ends up past the margin rather than
    // against the header edge.
    if (nItemStart < nHeaderStart) pTabManager->SetScrollOffset(nOffset + nHeaderStart - nItemStart + nMarginLeft);
    else if (nItemEnd > nHeaderEnd) pTabManager->SetScrollOffset(nOffset - (nItemEnd - nHeaderEnd));
}
