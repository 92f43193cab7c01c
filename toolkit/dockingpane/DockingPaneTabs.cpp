// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingPaneTabs.h"

#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/tabs/TabPainter.h"

// Reports whether the item's pane has an icon at width szIcon.cx while the painter shows icons,
// and draws it only when bDraw is set and a DC is given.
BOOL CKLVDockingPaneTabs::DrawIcon(CDC* pDC, CPoint pt, CKLVTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) {
    CKLVTabPainter* pPainter = GetPaintManager();
    if (!pPainter || !pPainter->m_bShowIcons) return FALSE;
    CKLVDockingPane* pPane = GetItemPane(pItem);
    CKLVImageManagerIcon* pIcon = pPane ? pPane->GetIcon(szIcon.cx) : nullptr;
    if (!pIcon) return FALSE;
    if (bDraw && pDC) pItem->DrawImage(pDC, CRect(pt, szIcon), pIcon);
    return TRUE;
}

CKLVTabManagerItem* CKLVDockingPaneTabs::AddPaneItem(CKLVDockingPane* pPane) {
    // Appended at the end; m_dwData keeps the pane pointer that GetItemPane reads back, and the
    // tab is enabled only with the enabledActive bit.
    CKLVTabManagerItem* pItem = InsertItem(GetItemCount());
    pItem->m_strCaption = pPane->GetTabCaption();
    pItem->m_clrItem = pPane->GetTabColor();
    pItem->m_strToolTip = pPane->GetTitle();
    pItem->m_bEnabled = (pPane->GetEnabled() & CKLVDockingPane::enabledActive) != 0;
    pItem->m_dwData = reinterpret_cast<DWORD_PTR>(pPane);
    return pItem;
}

CKLVDockingPane* CKLVDockingPaneTabs::GetItemPane(const CKLVTabManagerItem* pItem) const {
    return pItem ? reinterpret_cast<CKLVDockingPane*>(pItem->m_dwData) : nullptr;
}
