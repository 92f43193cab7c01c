// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabManager.h"

#include "toolkit/common/DrawHelpers.h"
#include "toolkit/tabs/TabPainter.h"
#include "toolkit/tabs/TabStyle.h"

#include <algorithm>

// A count of zero or less leaves the rows untouched. Otherwise every row is reset to {0, 0}, and
// row 0 then spans item 0 to the last item. With no items, row 0 becomes {0, -1}.
void CKLVTabRows::SetRowCount(int nRows) {
    if (nRows <= 0) return;
    m_arrRows.assign(nRows, ROW{0, 0});
    m_arrRows[0] = ROW{0, m_pManager->GetItemCount() - 1};
}

// The row indexer keeps a pointer back to this manager. The three row buttons are created here in
// a fixed order: the FALSE scroll button, the TRUE scroll button, then the close button with
// showNever. That order is the index that HitTestNavigateButton reports.
CKLVTabManager::CKLVTabManager() : m_pRowIndexer(std::make_unique<CKLVTabRows>(this)) {
    m_arrNavigateButtons.push_back(new CKLVTabManagerNavigateButtonScroll(this, FALSE));
    m_arrNavigateButtons.push_back(new CKLVTabManagerNavigateButtonScroll(this, TRUE));
    m_arrNavigateButtons.push_back(new CKLVTabManagerNavigateButtonClose(this, CKLVTabManagerNavigateButton::showNever));
}

// Each item's back pointer is cleared before its reference is released. An item that outlives the
// manager then sees a null m_pTabManager, and its accessors fall back to their own fields. The row
// buttons are owned by the manager and deleted from the back.
CKLVTabManager::~CKLVTabManager() {
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        m_arrItems[i]->m_pTabManager = nullptr;
        m_arrItems[i]->InternalRelease();
    }
    m_arrItems.RemoveAll();
    while (!m_arrNavigateButtons.empty()) {
        delete m_arrNavigateButtons.back();
        m_arrNavigateButtons.pop_back();
    }
}

// The stored m_clrItem is passed through the painter's preset mapping, just as an item with no
// manager does in GetColor.
COLORREF CKLVTabManager::GetItemColor(const CKLVTabManagerItem* pItem) const {
    return CKLVTabPainter::GetPresetItemColor(pItem->m_clrItem);
}

void CKLVTabManager::OnItemsChanged() {
    // Each m_nIndex is made equal to the item's array position. GetCurSel, Remove, key navigation
    // and the reorder drag all rely on this before the layout runs.
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) m_arrItems[i]->m_nIndex = static_cast<int>(i);
    Reposition();
}

void CKLVTabManager::SetSelectedItem(CKLVTabManagerItem* pItem) {
    // Selecting the current tab again does nothing, not even a layout. A null pItem clears the
    // selection without scrolling.
    if (m_pSelected == pItem) return;
    m_pSelected = pItem;
    Reposition();
    if (pItem) EnsureVisible(pItem);
}

void CKLVTabManager::OnItemClick(CKLVTabManagerItem* pItem) {
    // A null pItem, such as a failed FindNextFocusable search, is ignored. The host can veto the
    // click through OnBeforeItemClick.
    if (pItem && OnBeforeItemClick(pItem)) SelectItem(pItem);
}

// Only widths are kept, so each size comes back as (width, 0). Null pointers are skipped, and the
// result is TRUE every time.
BOOL CKLVTabManager::GetItemMetrics(CSize* pszNormal, CSize* pszMin, CSize* pszMax) const {
    CKLVTabPainter* pPaintManager = GetPaintManager();
    if (pszNormal) *pszNormal = CSize(pPaintManager->m_nFixedTabWidth, 0);
    if (pszMin) *pszMin = CSize(pPaintManager->m_nMinTabWidth, 0);
    if (pszMax) *pszMax = CSize(pPaintManager->m_nMaxTabWidth, 0);
    return TRUE;
}

// Only the cx of each size is stored, into the painter, and then the row is laid out again.
void CKLVTabManager::SetItemMetrics(CSize szNormal, CSize szMin, CSize szMax) {
    CKLVTabPainter* pPaintManager = GetPaintManager();
    pPaintManager->m_nFixedTabWidth = szNormal.cx;
    pPaintManager->m_nMinTabWidth = szMin.cx;
    pPaintManager->m_nMaxTabWidth = szMax.cx;
    Reposition();
}

BOOL CKLVTabManager::IsDrawStaticFrame() const { return GetPaintManager()->m_bStaticFrame; }
int CKLVTabManager::GetPosition() const { return GetPaintManager()->GetPosition(); }
int CKLVTabManager::GetLayout() const { return GetPaintManager()->GetLayout(); }
BOOL CKLVTabManager::DrawParentBackground(CDC*, const CRect&) { return FALSE; }

void CKLVTabManager::OnScroll(BOOL bForward) {
    // The offset never rises above 0. Forward subtracts the delta and back adds it. With a delta
    // of 20: 0 goes forward to -20, -20 goes back to 0, and back from 0 gives min(0, 20) = 0,
    // which is unchanged, so there is no layout.
    int nOffset = std::min(0, m_nHeaderOffset + (bForward ? -m_nScrollDelta : m_nScrollDelta));
    if (nOffset == m_nHeaderOffset) return;
    m_nHeaderOffset = nOffset;
    Reposition();
}

void CKLVTabManager::SetScrollOffset(int nOffset) {
    // A positive offset is clamped to 0, the start of the row.
    nOffset = std::min(0, nOffset);
    if (nOffset == m_nHeaderOffset) return;
    m_nHeaderOffset = nOffset;
    Reposition();
}

void CKLVTabManager::SetActive(BOOL bActive) {
    if (m_bActive == bActive) return;
    m_bActive = bActive;
    Reposition();
}

void CKLVTabManager::EnsureVisible(CKLVTabManagerItem* pItem) {
    if (pItem) GetPaintManager()->EnsureVisible(this, pItem);
}

CKLVTabManagerItem* CKLVTabManager::InsertItem(int nIndex, CKLVTabManagerItem* pItem) {
    // With no item given, a fresh one is made. From here the item's reference belongs to the
    // manager, and DeleteItem or DeleteAllItems releases it.
    if (!pItem) pItem = new CKLVTabManagerItem;
    pItem->m_pTabManager = this;
    // An index out of range appends. With 3 tabs, both -1 and 7 become 3.
    if (nIndex < 0 || nIndex > GetItemCount()) nIndex = GetItemCount();
    m_arrItems.InsertAt(nIndex, pItem);
    // Any colour already set on a passed item is overwritten by the painter's next preset.
    pItem->m_clrItem = GetPaintManager()->NextPresetColor();
    if (m_nItemCloseMode != 0) pItem->AddButton(new CKLVTabManagerNavigateButtonClose(this, m_nItemCloseMode));
    // Every button of the tab, including any the caller added beforehand, is pointed back at the
    // tab. DeleteItem and DeleteAllItems use that pointer to clear a hot button.
    for (int i = 0; i < pItem->GetButtonCount(); ++i) pItem->GetButton(i)->m_pItem = pItem;
    OnItemsChanged();
    return pItem;
}

BOOL CKLVTabManager::DeleteItem(int nIndex) {
    if (nIndex < 0 || nIndex >= GetItemCount()) return FALSE;
    CKLVTabManagerItem* pItem = m_arrItems[nIndex];
    // A tab that goes must leave no pointer behind in the hot, pressed or hot-button state.
    if (m_pHighlighted == pItem) m_pHighlighted = nullptr;
    if (m_pPressed == pItem) m_pPressed = nullptr;
    if (m_pHighlightedNavigateButton && m_pHighlightedNavigateButton->m_pItem == pItem)
        m_pHighlightedNavigateButton = nullptr;
    // This must be noted before the release, after which pItem may no longer be valid.
    const BOOL bSelected = m_pSelected == pItem;
    m_arrItems.RemoveAt(nIndex);
    // The tab's own buttons go with its last reference: a button loop may still run on one.
    pItem->m_pTabManager = nullptr;
    pItem->InternalRelease();
    // Clearing m_pSelected first keeps a released pointer out of the layout that SetSelectedItem
    // runs. The selection passes to the tab that now holds the index, or to the new last tab.
    // Example: 3 tabs, selected index 2 deleted, SetCurSel(2) clamps to 1.
    if (bSelected) {
        m_pSelected = nullptr;
        SetCurSel(nIndex);
    }
    OnItemsChanged();
    return TRUE;
}

void CKLVTabManager::DeleteAllItems() {
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        m_arrItems[i]->m_pTabManager = nullptr;
        m_arrItems[i]->InternalRelease();
    }
    m_arrItems.RemoveAll();
    m_pSelected = m_pHighlighted = m_pPressed = nullptr;
    // Only a hot button that belongs to a tab is dropped. A hot row button stays.
    if (m_pHighlightedNavigateButton && m_pHighlightedNavigateButton->m_pItem) m_pHighlightedNavigateButton = nullptr;
    OnItemsChanged();
}

CKLVTabManagerItem* CKLVTabManager::GetItem(int nIndex) const {
    return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[nIndex] : nullptr;
}

void CKLVTabManager::SetCurSel(int nIndex) {
    if (GetItemCount() == 0) {
        SetSelectedItem(nullptr);
        return;
    }
    // The index is clamped into range. With 3 tabs, -5 selects 0 and 10 selects 2.
    SetSelectedItem(m_arrItems[std::clamp(nIndex, 0, GetItemCount() - 1)]);
}

int CKLVTabManager::GetItemsLength() const {
    // In the rotated layout every tab takes one row height. Example: 24 * 5 tabs = 120. Otherwise
    // the length is the sum of m_nLength over all tabs, hidden ones included.
    if (GetLayout() == CKLVTabPainter::layoutRotated)
        return GetPaintManager()->GetAppearanceSet()->GetRowHeight(const_cast<CKLVTabManager*>(this)) * GetItemCount();
    int nLength = 0;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) nLength += m_arrItems[i]->m_nLength;
    return nLength;
}

CKLVTabManagerNavigateButton* CKLVTabManager::FindNavigateButton(UINT nID) const {
    for (CKLVTabManagerNavigateButton* pButton : m_arrNavigateButtons)
        if (pButton->m_nID == nID) return pButton;
    return nullptr;
}

CKLVTabManagerItem* CKLVTabManager::HitTest(CPoint pt) const {
    if (!m_rcControl.PtInRect(pt)) return nullptr;
    // An empty header rectangle puts no limit on the point. A non-empty one must contain it.
    if (!m_rcHeaderRect.IsRectEmpty() && !m_rcHeaderRect.PtInRect(pt)) return nullptr;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        CKLVTabManagerItem* pItem = m_arrItems[i];
        // The first tab in array order whose rectangle holds the point counts, but only if it is
        // enabled and visible. A disabled tab under the point gives null.
        if (pItem->m_rcItem.PtInRect(pt) && pItem->m_bEnabled && pItem->m_bVisible) return pItem;
    }
    return nullptr;
}

namespace {

// The first button of the list under the point; a disabled one hides what lies below it.
CKLVTabManagerNavigateButton* HitTestButtons(CKLVTabManagerNavigateButton* const* ppButtons, int nCount, CPoint pt,
                                             int* pnIndex, BOOL& bFound) {
    for (int i = 0; i < nCount; ++i) {
        if (!ppButtons[i]->m_rcButton.PtInRect(pt)) continue;
        // A disabled button still counts as found. The caller then stops looking at the buttons
        // beneath it.
        bFound = TRUE;
        if (pnIndex) *pnIndex = i;
        return ppButtons[i]->m_bEnabled ? ppButtons[i] : nullptr;
    }
    return nullptr;
}

}  // namespace

CKLVTabManagerNavigateButton* CKLVTabManager::HitTestNavigateButton(CPoint pt, BOOL bIgnoreItemButtons,
                                                                    int* pnIndex) const {
    BOOL bFound = FALSE;
    CKLVTabManagerNavigateButton* pButton =
        HitTestButtons(m_arrNavigateButtons.data(), GetNavigateButtonCount(), pt, pnIndex, bFound);
    // The row buttons come first. A point on any of them, even a disabled one, ends the search.
    // The tab's own buttons are searched only when bIgnoreItemButtons is FALSE. *pnIndex is the
    // position within whichever list matched.
    if (bFound || bIgnoreItemButtons) return pButton;
    CKLVTabManagerItem* pItem = HitTest(pt);
    if (!pItem || pItem->GetButtonCount() == 0) return nullptr;
    std::vector<CKLVTabManagerNavigateButton*> arrButtons;
    for (int i = 0; i < pItem->GetButtonCount(); ++i) arrButtons.push_back(pItem->GetButton(i));
    return HitTestButtons(arrButtons.data(), static_cast<int>(arrButtons.size()), pt, pnIndex, bFound);
}

CKLVTabManagerItem* CKLVTabManager::FindNextFocusable(int nIndex, int nDirection) const {
    // The search starts one step past nIndex, so nIndex itself is never returned. (-1, 1) finds
    // the first usable tab and (count, -1) finds the last. It stops at a null entry or at either
    // end.
    for (nIndex += nDirection; nIndex >= 0 && nIndex < GetItemCount(); nIndex += nDirection) {
        CKLVTabManagerItem* pItem = m_arrItems[nIndex];
        if (!pItem) return nullptr;
        if (pItem->m_bVisible && pItem->m_bEnabled) return pItem;
    }
    return nullptr;
}

BOOL CKLVTabManager::IsNavigateButtonAllowed(CKLVTabManagerNavigateButton* pButton) const {
    // Only the close button depends on state. It is allowed when a tab is selected and that tab is
    // closable.
    if (pButton->m_nID != CKLVTabManagerNavigateButton::idClose) return TRUE;
    return m_pSelected ? m_pSelected->m_bClosable : FALSE;
}

void CKLVTabManager::MoveKeySelection(UINT nChar) {
    const BOOL bHorizontal = IsHorizontalPosition();
    const BOOL bBack = nChar == VK_LEFT || nChar == VK_UP;
    // Arrows that cross the row are ignored. Position 0 or 2 is horizontal and takes only left and
    // right; other positions take only up and down. Nothing moves without a selection.
    if (bHorizontal != (nChar == VK_LEFT || nChar == VK_RIGHT) || !m_pSelected) return;
    const int nIndex = m_pSelected->m_nIndex;
    // There is no wrapping. Back at index 0 or forward at the last index does nothing. Hidden and
    // disabled tabs are skipped.
    if (bBack ? nIndex > 0 : nIndex < GetItemCount() - 1) OnItemClick(FindNextFocusable(nIndex, bBack ? -1 : 1));
}

BOOL CKLVTabManager::PerformKeyDown(HWND hWnd, UINT nChar) {
    if (GetItemCount() == 0) return FALSE;
    // In a right-to-left window, left and right are exchanged so the arrow follows the mirrored
    // row.
    if (hWnd && (::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) {
        if (nChar == VK_LEFT) nChar = VK_RIGHT;
        else if (nChar == VK_RIGHT) nChar = VK_LEFT;
    }
    switch (nChar) {
    // Handled keys return TRUE even when the selection does not move.
    case VK_HOME: OnItemClick(FindNextFocusable(-1, 1)); return TRUE;
    case VK_END: OnItemClick(FindNextFocusable(GetItemCount(), -1)); return TRUE;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: MoveKeySelection(nChar); return TRUE;
    default: return FALSE;
    }
}

BOOL CKLVTabManager::PerformClick(HWND hWnd, CPoint pt, BOOL bNoItemClick) {
    // A button under the point takes the click before any tab does. bNoItemClick limits the click
    // to buttons.
    if (CKLVTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE)) {
        pButton->PerformClick(hWnd, pt);
        return TRUE;
    }
    if (bNoItemClick) return FALSE;
    CKLVTabManagerItem* pItem = HitTest(pt);
    if (!pItem || !OnBeforeItemClick(pItem)) return FALSE;
    // Reordering, when allowed, wins over the painter's choice between selecting on button down
    // and waiting for button up in TrackClick.
    if (IsAllowReorder()) ReorderItem(hWnd, pt, pItem);
    else if (GetPaintManager()->m_bSelectOnButtonDown) SelectItem(pItem);
    else TrackClick(hWnd, pt, pItem);
    return TRUE;
}

void CKLVTabManager::TrackMouseLeave(HWND hWnd) {
    // This asks the system for WM_MOUSELEAVE once the pointer leaves hWnd, so the hot state can be
    // cleared.
    TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, hWnd, 0};
    ::TrackMouseEvent(&tme);
}

void CKLVTabManager::SetHotItem(HWND hWnd, CKLVTabManagerItem* pItem) {
    if (m_pHighlighted == pItem) return;
    CKLVTabStyle* pAppearance = GetPaintManager()->GetAppearanceSet();
    if (m_pHighlighted) {
        // The draw rectangles of both the old and the new hot tab are redrawn.
        CRect rc = pAppearance->GetItemDrawRect(m_pHighlighted);
        RedrawControl(&rc, FALSE);
    }
    m_pHighlighted = pItem;
    if (pItem) {
        CRect rc = pAppearance->GetItemDrawRect(pItem);
        RedrawControl(&rc, FALSE);
        // Leave tracking is asked for only when something becomes hot.
        if (hWnd) TrackMouseLeave(hWnd);
    }
}

void CKLVTabManager::SetHotButton(HWND hWnd, CKLVTabManagerNavigateButton* pButton) {
    if (m_pHighlightedNavigateButton == pButton) return;
    // The old button is redrawn with bAnimate TRUE, the new one with FALSE.
    if (m_pHighlightedNavigateButton) RedrawControl(&m_pHighlightedNavigateButton->m_rcButton, TRUE);
    m_pHighlightedNavigateButton = pButton;
    if (pButton) {
        RedrawControl(&pButton->m_rcButton, FALSE);
        if (hWnd) TrackMouseLeave(hWnd);
    }
}

void CKLVTabManager::PerformMouseMove(HWND hWnd, CPoint pt) {
    // An inactive top-level parent or a locked mouse clears the hot tab. The hot button is left as
    // it is.
    if ((hWnd && !CKLVDrawHelpers::IsTopParentActive(hWnd)) || IsMouseLocked()) {
        SetHotItem(hWnd, nullptr);
        return;
    }
    // Tabs become hot only with hot tracking on. Buttons are tracked in either case.
    if (GetPaintManager()->m_bHotTracking) SetHotItem(hWnd, HitTest(pt));
    SetHotButton(hWnd, HitTestNavigateButton(pt, FALSE));
}

INT_PTR CKLVTabManager::PerformToolHitTest(HWND hWnd, CPoint pt, TOOLINFO* pTI) {
    // -1 means no tool at the point.
    if (IsMouseLocked()) return -1;
    int nIndex = -1;
    CKLVTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE, &nIndex);
    if (pButton && !pButton->m_strToolTip.IsEmpty()) {
        if (pTI) {
            pTI->hwnd = hWnd;
            // uId is the button's position in whichever list HitTestNavigateButton matched, so a
            // row button and a tab's button can share an id.
            pTI->uId = static_cast<UINT_PTR>(nIndex);
            pTI->rect = pButton->m_rcButton;
            // The text is a copy made with _strdup, which whoever takes the TOOLINFO must free.
            pTI->lpszText = _strdup(pButton->m_strToolTip);
        }
        return nIndex;
    }
    CKLVTabManagerItem* pItem = HitTest(pt);
    const int nMode = GetPaintManager()->m_nToolTipMode;
    // Mode 0 shows no tab tips. Mode 2 shows one only for a cut caption: length 80 with content
    // 120 gets a tip, 120 with 120 does not. Any other non-zero mode always shows one.
    if (!pItem || nMode == 0 || (nMode == 2 && pItem->m_nLength >= pItem->m_nContentLength)) return -1;
    CString strTip = GetItemTooltip(pItem);
    if (strTip.IsEmpty()) return -1;
    if (pTI) {
        pTI->hwnd = hWnd;
        pTI->uId = static_cast<UINT_PTR>(pItem->m_nIndex);
        pTI->rect = pItem->m_rcItem;
        pTI->lpszText = _strdup(strTip);
    }
    return pItem->m_nIndex;
}
