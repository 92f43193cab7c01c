// SPDX-License-Identifier: Apache-2.0
// The tab manager's modal mouse loops: press tracking and the reorder drag.
#include "toolkit/tabs/TabManager.h"

#include "toolkit/common/HeldReference.h"
#include "toolkit/tabs/TabMouseLoop.h"
#include "toolkit/tabs/TabPainter.h"

#include <vector>

void CKLVTabManager::TrackClick(HWND hWnd, CPoint pt, CKLVTabManagerItem* pItem) {
    // The held reference keeps the tab alive if it is deleted during the loop. Deletion is
    // detected as m_pTabManager no longer being this.
    CKLVHeldReference ref(pItem);
    const BOOL bHotTracking = GetPaintManager()->m_bHotTracking;
    m_pPressed = pItem;
    // The tab shows as pressed, and hot when tracking, before the loop starts.
    if (bHotTracking) m_pHighlighted = pItem;
    Reposition();

    BOOL bInside = TRUE, bClick = FALSE;
    {
        CKLVTabMouseLoop loop(hWnd);
        for (;;) {
            // Any event other than a message, such as losing capture, ends the loop without a
            // click.
            if (loop.Next() != CKLVTabMouseLoop::eventMessage) break;
            if (loop.GetMessageId() == WM_MOUSEMOVE) {
                pt = loop.GetPoint();
                // Only the last move decides bInside. Releasing the button outside the tab selects
                // nothing.
                bInside = pItem->m_rcItem.PtInRect(pt);
                CKLVTabManagerItem* pHot = bInside ? pItem : nullptr;
                if (bHotTracking && m_pHighlighted != pHot && pItem->m_pTabManager == this) {
                    m_pHighlighted = pHot;
                    RedrawControl(&pItem->m_rcItem, TRUE);
                }
            } else if (loop.GetMessageId() == WM_LBUTTONUP) {
                bClick = TRUE;
                break;
            } else if (loop.IsCancel()) {
                break;
            } else {
                loop.Dispatch();
            }
        }
    }
    m_pPressed = nullptr;
    // The hot tab and button are worked out again at the last point once the pressed state is
    // cleared.
    PerformMouseMove(hWnd, pt);
    RedrawControl(nullptr, FALSE);
    // A tab deleted while the mouse was held is not selected.
    if (bClick && bInside && pItem->m_pTabManager == this) SelectItem(pItem);
}

void CKLVTabManager::ReorderItem(HWND hWnd, CPoint pt, CKLVTabManagerItem* pItem) {
    // The dragged tab is held alive and shown selected during the drag. The old selection is held
    // too, so it can be restored.
    CKLVHeldReference ref(pItem);
    CKLVTabManagerItem* pSelected = m_pSelected;
    CKLVHeldReference refSelected(pSelected);
    m_pSelected = pItem;
    if (GetPaintManager()->m_bHotTracking) m_pHighlighted = pItem;
    Reposition();

    std::vector<CRect> arrRects;
    // The rectangles are taken once, before the drag, so the targets stay at the original slot
    // positions whatever the layout does.
    for (int i = 0; i < GetItemCount(); ++i) arrRects.push_back(m_arrItems[i]->m_rcItem);
    {
        CKLVTabMouseLoop loop(hWnd);
        for (;;) {
            if (loop.Next() != CKLVTabMouseLoop::eventMessage) break;
            const UINT nMessage = loop.GetMessageId();
            if (nMessage == WM_MOUSEMOVE) {
                pt = loop.GetPoint();
                if (pItem->m_pTabManager != this) continue;
                const int nCurrent = pItem->m_nIndex;
                // The loop is bounded by both sizes, because tabs may be removed during the drag.
                for (int i = 0; i < static_cast<int>(arrRects.size()) && i < GetItemCount(); ++i) {
                    if (i == nCurrent || !arrRects[i].PtInRect(pt)) continue;
                    // The two entries exchange places rather than shift. Dragging A over slot 2 of
                    // [A, B, C] gives [C, B, A], and OnItemsChanged renumbers them.
                    m_arrItems[nCurrent] = m_arrItems[i];
                    m_arrItems[i] = pItem;
                    OnItemsChanged();
                    break;
                }
            } else if (nMessage == WM_LBUTTONUP || loop.IsCancel()) {
                break;
            } else {
                loop.Dispatch();
            }
        }
    }
    PerformMouseMove(hWnd, pt);
    // Exchanges made stay, even after Escape; the remembered selection comes back so that
    // selecting the dragged tab runs the host's action.
    m_pSelected = pSelected && pSelected->m_pTabManager == this ? pSelected : nullptr;
    // A tab deleted during the drag is not selected.
    if (pItem->m_pTabManager == this) SelectItem(pItem);
}
