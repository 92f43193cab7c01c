// SPDX-License-Identifier: Apache-2.0
#include "toolkit/propertygrid/PropertyGridInplaceList.h"

#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/MultiMonitor.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridView.h"

#include <algorithm>

namespace {

// Fixed-height owner-drawn rows that also store their strings; the list is created as a child
// window and turned into a popup in Create.
const DWORD kListStyle = WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY;

}  // namespace

CKLVPropertyGridInplaceList::~CKLVPropertyGridInplaceList() {
    if (GetSafeHwnd()) DestroyWindow();
}

void CKLVPropertyGridInplaceList::Create(CKLVPropertyGridItem* pItem, CRect rect) {
    CKLVPropertyGridView* pView = pItem->GetGridView();
    if (!AfxGetSafeHwnd(pView)) return;
    // The list starts one pixel right of the divider and reaches the row's right edge; this width
    // is the smallest width used while measuring.
    CRect rcList(pView->GetDividerPos() + 1, rect.bottom, rect.right, rect.bottom);
    m_pItem = pItem;
    // Every drop-down gets a new window.
    if (GetSafeHwnd()) DestroyWindow();
    // Set again because destroying an old window that has the focus runs its WM_KILLFOCUS handler,
    // and that handler clears m_pItem through Cancel.
    m_pItem = pItem;
    // A tool window that follows the view's right-to-left layout.
    const DWORD dwExStyle = WS_EX_TOOLWINDOW | (pView->GetExStyle() & WS_EX_LAYOUTRTL);
    if (!CreateEx(dwExStyle, "LISTBOX", "", kListStyle, CRect(0, 0, 0, 0), pView, 0)) return;
    m_hWndFocus = pView->GetSafeHwnd();
    CFont* pFont = pView->GetFont();
    SetFont(pFont, FALSE);
    ResetContent();

    CClientDC dc(pView);
    CKLVFontDC font(&dc, pFont);
    // Each row is at least the height of a space in the view's font plus 3 pixels.
    int nHeight = dc.GetTextExtent(" ", 1).cy + 3;
    int nWidth = rcList.Width();
    CKLVPropertyGridItemConstraints* pConstraints = pItem->GetConstraints();
    for (int i = 0; i < pConstraints->GetCount(); ++i) {
        CKLVPropertyGridItemConstraint* pConstraint = pConstraints->GetConstraintAt(i);
        const int nIndex = AddString(pConstraint->m_strConstraint);
        SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pConstraint));
        const CSize sz = pItem->OnMeasureItemConstraint(&dc, pConstraint);
        nWidth = std::max(nWidth, static_cast<int>(sz.cx));
        nHeight = std::max(nHeight, static_cast<int>(sz.cy));
        // Selects the row whose text equals the item's current value.
        if (pConstraint->m_strConstraint == pItem->GetValue()) SetCurSel(nIndex);
    }
    // With LBS_OWNERDRAWFIXED one height serves all rows, so it is set at index 0.
    SetItemHeight(0, static_cast<UINT>(nHeight));
    const int nRows = std::min(pConstraints->GetCount(), pItem->m_nDropDownItemCount);
    // Rows are capped at m_nDropDownItemCount, and the width is capped at the row width minus 14;
    // for a row 200 wide the list is at most 186 wide and right-aligned to the row. The extra 2
    // pixels of height are for the border.
    nWidth = std::min(nWidth, static_cast<int>(rect.Width()) - 14);
    rcList.SetRect(rect.right - nWidth, rect.bottom, rect.right, rect.bottom + nRows * nHeight + 2);

    pView->ClientToScreen(&rcList);
    CRect rcRowScreen = rect;
    pView->ClientToScreen(&rcRowScreen);
    const CRect rcWork = KLVMultiMonitor()->GetWorkRect(&rcList);
    // When the list runs past the bottom of the monitor's work area and starts in its lower half,
    // it moves above the row, with its bottom one pixel above the row's top.
    if (rcList.bottom > rcWork.bottom && rcList.top > rcWork.CenterPoint().y)
        rcList.OffsetRect(0, rcRowScreen.top - 1 - rcList.bottom);
    // Then it is pushed sideways to stay inside the work area.
    if (rcList.left < rcWork.left) rcList.OffsetRect(rcWork.left - rcList.left, 0);
    if (rcList.right > rcWork.right) rcList.OffsetRect(rcWork.right - rcList.right, 0);

    // The list takes the focus while it is still a child; then its owner is cleared, it becomes a
    // popup, and the view is set as its owner, so it can float over other windows and still belong
    // to the view.
    SetFocus();
    ::SetWindowLongPtrA(GetSafeHwnd(), GWLP_HWNDPARENT, 0);
    ModifyStyle(WS_CHILD, WS_POPUP);
    ::SetWindowLongPtrA(GetSafeHwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pView->GetSafeHwnd()));
    SetWindowPos(&CWnd::wndTopMost, rcList.left, rcList.top, rcList.Width(), rcList.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    SetOutsideClickHook(this);
}

void CKLVPropertyGridInplaceList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!m_pItem || lpDrawItemStruct->itemID == UINT(-1)) return;
    auto* pConstraint = reinterpret_cast<CKLVPropertyGridItemConstraint*>(lpDrawItemStruct->itemData);
    if (!pConstraint) return;
    m_pItem->OnDrawItemConstraint(CDC::FromHandle(lpDrawItemStruct->hDC), pConstraint, lpDrawItemStruct->rcItem,
                                  (lpDrawItemStruct->itemState & ODS_SELECTED) != 0);
}

// Acts only while the list has the focus, and returns it to the window saved in Create, or to the
// parent when none was saved.
void CKLVPropertyGridInplaceList::ReturnFocus() {
    if (!GetSafeHwnd() || ::GetFocus() != GetSafeHwnd()) return;
    HWND hFocus = m_hWndFocus ? m_hWndFocus : ::GetParent(GetSafeHwnd());
    if (::IsWindow(hFocus)) ::SetFocus(hFocus);
}

void CKLVPropertyGridInplaceList::Apply() {
    const int nSel = GetSafeHwnd() ? GetCurSel() : -1;
    CKLVPropertyGridItem* pItem = m_pItem;
    if (nSel >= 0 && pItem) {
        // m_pItem is cleared before the item is called, so the WM_KILLFOCUS caused by ReturnFocus
        // runs Cancel with no item and does not undo this edit.
        m_pItem = nullptr;
        CString strValue;
        GetText(nSel, strValue);
        pItem->GetConstraints()->SetCurrent(nSel);
        // The value changes only when OnAfterEdit accepts it and it differs from the current one.
        if (pItem->OnAfterEdit(strValue) && strValue != pItem->GetValue()) pItem->OnValueChanged(strValue);
    }
    ReturnFocus();
}

void CKLVPropertyGridInplaceList::Cancel() {
    CKLVPropertyGridItem* pItem = m_pItem;
    // Clearing m_pItem first makes a second Cancel do nothing.
    m_pItem = nullptr;
    if (pItem) pItem->OnCancelEdit();
    ReturnFocus();
}

void CKLVPropertyGridInplaceList::DestroyItem() {
    m_pItem = nullptr;
    if (!GetSafeHwnd()) return;
    SetOutsideClickHook(nullptr);
    DestroyWindow();
}

void CKLVPropertyGridInplaceList::PostNcDestroy() {
    if (IsOutsideClickHookActive()) SetOutsideClickHook(nullptr);
    CListBox::PostNcDestroy();
}

LRESULT CKLVPropertyGridInplaceList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Clicks do not activate the popup, so the view's window keeps the activation.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam == VK_ESCAPE) {
            Cancel();
            return 0;
        }
        // Enter, F4, Alt+Down and Alt+Up commit the selection.
        if (wParam == VK_RETURN || wParam == VK_F4 || (message == WM_SYSKEYDOWN && (wParam == VK_DOWN || wParam == VK_UP))) {
            Apply();
            return 0;
        }
        break;
    case WM_LBUTTONUP: {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        CRect rcClient;
        GetClientRect(&rcClient);
        // The base handler runs first so that the selection follows the click; a release inside
        // the list commits and a release outside cancels.
        if (rcClient.PtInRect(CPoint(lParam))) Apply();
        else Cancel();
        return lResult;
    }
    case WM_KILLFOCUS: {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        SetOutsideClickHook(nullptr);
        // Losing the focus always ends the list; after Apply this Cancel does nothing because
        // m_pItem is already null.
        Cancel();
        DestroyWindow();
        return lResult;
    }
    default: break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
