// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/controls/ControlGalleryItems.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/controls/ControlGallery.h"
#include "toolkit/common/DCScopes.h"

#include <atomic>

void CKLVControlGalleryItem::Draw(CDC* pDC, CKLVControlGallery* pGallery, CRect rc, BOOL bEnabled, BOOL bSelected,
                                  BOOL bPressed) {
    CKLVPaintManager* pPaintManager = pGallery->GetPaintManager();
    if (!pPaintManager) return;
    // The highlight rectangle is drawn only for the selected item. The caption is drawn either
    // way, in the colour for that state.
    if (bSelected) pPaintManager->DrawRectangle(pDC, rc, TRUE, bPressed, bEnabled, FALSE, FALSE, 0, 0);
    CKLVFontDC font(pDC, &pPaintManager->m_fontRegular,
                    pPaintManager->GetRectangleTextColor(bSelected, bPressed, bEnabled, FALSE, FALSE, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strCaption, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

// The counter is atomic and pre-incremented, so every list gets a distinct serial starting at 1. A
// gallery's initial laid-out serial of 0 thus matches none.
UINT64 CKLVControlGalleryItems::NextSerial() {
    static std::atomic<UINT64> nLast{0};
    return ++nLast;
}

CKLVControlGalleryItem* CKLVControlGalleryItems::GetItem(int nIndex) const {
    return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[static_cast<size_t>(nIndex)] : nullptr;
}

CKLVControlGalleryItem* CKLVControlGalleryItems::AddItem(const CString& strCaption, int nId) {
    auto* pItem = new CKLVControlGalleryItem;
    pItem->m_strCaption = strCaption;
    pItem->m_nId = nId;
    // New items take the list's current item size.
    pItem->m_szItem = m_szItem;
    return AddItem(pItem);
}

CKLVControlGalleryItem* CKLVControlGalleryItems::AddItem(CKLVControlGalleryItem* pItem) {
    pItem->m_pItems = this;
    m_arrItems.push_back(pItem);
    // Each item keeps its own index, kept equal to its position. The revision bump makes galleries
    // lay themselves out again.
    Renumber();
    ++m_nRevision;
    return pItem;
}

CKLVControlGalleryItem* CKLVControlGalleryItems::AddLabel(const CString& strCaption) {
    CKLVControlGalleryItem* pItem = AddItem(strCaption);
    pItem->m_bLabel = TRUE;
    // The size copied in AddItem is zeroed afterwards, so a label takes no item cell.
    pItem->m_szItem = CSize(0, 0);
    return pItem;
}

void CKLVControlGalleryItems::Remove(int nIndex) {
    CKLVControlGalleryItem* pItem = GetItem(nIndex);
    if (!pItem) return;
    // An index out of range is ignored. The item is removed from the list before it is released,
    // and those after it are renumbered.
    m_arrItems.erase(m_arrItems.begin() + nIndex);
    pItem->InternalRelease();
    Renumber();
    ++m_nRevision;
}

void CKLVControlGalleryItems::RemoveAll() {
    for (CKLVControlGalleryItem* pItem : m_arrItems) pItem->InternalRelease();
    m_arrItems.clear();
    // The list is empty, so nothing is renumbered, but the revision still changes so layouts
    // holding the old pointers are redone.
    ++m_nRevision;
}

void CKLVControlGalleryItems::Renumber() {
    for (size_t i = 0; i < m_arrItems.size(); ++i) m_arrItems[i]->m_nIndex = static_cast<int>(i);
}
