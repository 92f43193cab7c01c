// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonTab.h"

#include "toolkit/ribbon/RibbonBar.h"
#include "toolkit/ribbon/RibbonControlTab.h"

IMPLEMENT_DYNCREATE(CKLVRibbonTab, CKLVTabManagerItem)

CKLVRibbonTab::CKLVRibbonTab() { m_groups.SetTab(this); }

// The groups go while the tab is whole: they take their controls out of the tab's ribbon.
CKLVRibbonTab::~CKLVRibbonTab() { m_groups.RemoveAll(); }

void CKLVRibbonTab::SetVisible(BOOL bVisible) {
    // Setting the visibility the tab already has does nothing, so the selection is not touched.
    if (m_bVisible == bVisible) return;
    CKLVTabManager* pManager = m_pTabManager;
    // Whether the tab was selected is read before the base call changes its visibility. Showing a
    // tab never changes the selection.
    const BOOL bWasSelected = pManager && pManager->GetSelectedItem() == this;
    CKLVTabManagerItem::SetVisible(bVisible);
    if (bWasSelected && !bVisible) pManager->SetSelectedItem(pManager->FindNextFocusable(-1, +1));
}

void CKLVRibbonTab::RemoveAllGroups() { m_groups.RemoveAll(); }

// m_pPopupBar and m_pContextHeader are not copied, so a copy keeps the popup bar that was set on
// it before this call.
void CKLVRibbonTab::Copy(CKLVRibbonTab* pTab) {
    m_nContextColor = pTab->m_nContextColor;
    m_strContextCaption = pTab->m_strContextCaption;
    m_nId = pTab->m_nId;
    m_pRibbonBar = pTab->m_pRibbonBar;
    m_groups.Copy(&pTab->m_groups);
}

CKLVCommandBar* CKLVRibbonTab::GetGroupsBar() const {
    if (m_pPopupBar) return m_pPopupBar;
    return m_pRibbonBar;
}

BOOL CKLVRibbonTab::IsSameContext(const CKLVRibbonTab* pOther) const {
    // A null neighbour counts as a different context, so the first and last tabs of the row start
    // and end their own contexts.
    return pOther && m_nContextColor == pOther->m_nContextColor && m_strContextCaption == pOther->m_strContextCaption;
}

CKLVRibbonTab* CKLVRibbonTab::NeighbourTab(int nDirection) const {
    CKLVTabManager* pManager = GetTabManager();
    if (!pManager) return nullptr;
    // Hidden tabs are skipped. For example, from index 2 with direction -1, the loop checks index
    // 1 and then index 0, and stops outside the row.
    for (int i = GetIndex() + nDirection; i >= 0 && i < pManager->GetItemCount(); i += nDirection) {
        auto* pTab = static_cast<CKLVRibbonTab*>(pManager->GetItem(i));
        if (pTab->IsVisible()) return pTab;
    }
    return nullptr;
}
