// SPDX-License-Identifier: Apache-2.0
// Tab through the parts of the grid: rows, the view, the in-place edit, the item's control and
// buttons, and out to the dialog's other controls; a full turn without a taker stops.
#include "toolkit/propertygrid/PropertyGrid.h"
#include "toolkit/propertygrid/PropertyGridInplace.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridView.h"

namespace {

// Parts in tab order: -2 and 6 lie outside the grid, 5 is unused.
int NextPart(int nPart, BOOL bForward) {
    // Forward runs -1, 0, 1, 2, 3, 4, 6 and wraps to -1, with 5 stepping to 6 and anything above 5
    // or below -1 going to -1; backward runs 4, 3, 2, 1, 0, -1, -2 and wraps to 4, with anything
    // above 4 or below -1 going to 4.
    if (bForward) {
        if (nPart >= 6 || nPart < -1) return -1;
        return nPart == 4 ? 6 : nPart + 1;
    }
    if (nPart <= -2 || nPart > 4) return 4;
    return nPart - 1;
}

}  // namespace

CWnd* CKLVPropertyGrid::GetNextTabWindow(BOOL bPrevious) {
    HWND hParent = ::GetParent(GetSafeHwnd());
    if (!hParent) return nullptr;
    // When the parent is itself a child control parent with a parent of its own, the search moves
    // one level up so it takes in the outer dialog's controls.
    if ((::GetWindowLongPtrA(hParent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) &&
        (::GetWindowLongPtrA(hParent, GWL_STYLE) & WS_CHILD) && ::GetParent(hParent))
        hParent = ::GetParent(hParent);
    HWND hNext = ::GetNextDlgTabItem(hParent, GetSafeHwnd(), bPrevious);
    // Null when there is no other tab stop: the search came back to the grid or landed on one of
    // the grid's own children, which the parts below reach instead.
    if (!hNext || hNext == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), hNext)) return nullptr;
    return CWnd::FromHandle(hNext);
}

void CKLVPropertyGrid::FocusRow(int nRow) {
    CKLVPropertyGridView& view = GetGridView();
    // The view takes the focus before the selection moves, and the selection handler is called
    // directly after SetCurSel.
    view.SetFocus();
    view.SetCurSel(nRow);
    view.OnSelectionChanged();
}

BOOL CKLVPropertyGrid::TryNavigatePart(int nPart, BOOL bForward, CKLVPropertyGridItem*& pItem) {
    CKLVPropertyGridView& view = GetGridView();
    switch (nPart) {
    // Part -1 enters the rows from the front: forward takes the first row, backward the row above
    // the current item, failing on the first row or without an item.
    case -1:
        if (!m_bTabItems) return FALSE;
        if (!bForward) {
            if (!pItem || pItem->m_nIndex <= 0) return FALSE;
            FocusRow(pItem->m_nIndex - 1);
        } else {
            if (view.GetCount() == 0) return FALSE;
            FocusRow(0);
        }
        return TRUE;
    // Always succeeds, so a turn that reaches part 0 stops there; clearing the focused button
    // leaves the view itself as the stop.
    case 0:
        view.SetFocus();
        view.SetFocusedButton(nullptr);
        return TRUE;
    case 1:
        // Only items flagged with KLVPGItemHasEdit; OnSelect runs before the in-place control
        // takes the focus.
        if (!pItem || !(pItem->m_nFlags & KLVPGItemHasEdit)) return FALSE;
        pItem->OnSelect();
        pItem->SetFocusToInplaceControl();
        return TRUE;
    case 2: {
        if (!pItem || pItem->GetInplaceControls()->GetCount() == 0) return FALSE;
        CWnd* pControl = pItem->GetInplaceControls()->GetAt(0);
        // Only the first control is a stop, and only when it has a window with WS_TABSTOP.
        if (!AfxGetSafeHwnd(pControl) || !(pControl->GetStyle() & WS_TABSTOP)) return FALSE;
        pControl->SetFocus();
        return TRUE;
    }
    case 3: {
        if (!pItem || !pItem->IsInplaceButtonsVisible()) return FALSE;
        CKLVPropertyGridInplaceButtons* pButtons = pItem->GetInplaceButtons();
        CKLVPropertyGridInplaceButton* pFocused = view.m_pFocusedButton;
        int nNext;
        // Entering the buttons from outside starts at the first (forward) or last (backward);
        // otherwise the index steps from the focused button. Example with 3 buttons, focus on
        // index 2, forward: 3 is out of range, so FALSE moves the turn on to part 4.
        if (!pFocused || pFocused->GetItem() != pItem) nNext = bForward ? 0 : pButtons->GetCount() - 1;
        else nNext = pFocused->GetIndex() + (bForward ? 1 : -1);
        if (nNext < 0 || nNext >= pButtons->GetCount()) return FALSE;
        view.SetFocus();
        view.SetFocusedButton(pButtons->GetAt(nNext));
        // The focused button is drawn by the view, so the view is repainted rather than a button
        // window focused.
        view.Invalidate(FALSE);
        return TRUE;
    }
    case 4: {
        if (!m_bTabItems) return FALSE;
        // Forward picks the row after the item (row 0 without one); backward picks the last row.
        // Example: an item at index 4 of 5 rows going forward gives 5, out of range, so the turn
        // goes on to part 6.
        const int nRow = bForward ? (pItem ? pItem->m_nIndex + 1 : 0) : view.GetCount() - 1;
        if (nRow < 0 || nRow >= view.GetCount()) return FALSE;
        FocusRow(nRow);
        return TRUE;
    }
    case 6:
    case -2:
        // -2 asks for the previous tab window, 6 for the next.
        if (CWnd* pNext = GetNextTabWindow(nPart == -2)) {
            pNext->SetFocus();
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

void CKLVPropertyGrid::Navigate(int nPart, BOOL bForward, CKLVPropertyGridItem* pItem) {
    if (!pItem && m_pView) pItem = m_pView->GetSelectedItem();
    const int nStart = nPart;
    // Every part is tried at most once: coming back to the start ends the turn.
    for (int nStep = 0; nStep < 9; ++nStep) {
        nPart = NextPart(nPart, bForward);
        if (nPart == nStart) return;
        if (TryNavigatePart(nPart, bForward, pItem)) return;
    }
}

void CKLVPropertyGrid::OnSetFocusGrid(HWND hWndOld) {
    const BOOL bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    CWnd* pNext = GetNextTabWindow(FALSE);
    CWnd* pPrevious = GetNextTabWindow(TRUE);
    // Focus arriving by Shift+Tab from the next control starts from part 6 backward, so the last
    // row is tried first; by Tab from the previous control it starts from -2 forward, so the first
    // row comes first. Any other arrival only focuses the view.
    if (hWndOld && AfxGetSafeHwnd(pNext) == hWndOld && bShift) Navigate(6, FALSE, nullptr);
    else if (hWndOld && AfxGetSafeHwnd(pPrevious) == hWndOld && !bShift) Navigate(-2, TRUE, nullptr);
    else GetGridView().SetFocus();
}
