// SPDX-License-Identifier: Apache-2.0
// The view's messages: painting through a buffer, the divider drag, clicks handed to the items,
// keys, scrolling that carries the in-place windows along, and the overflow tooltip.
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/MultiMonitor.h"
#include "toolkit/propertygrid/PropertyGrid.h"
#include "toolkit/propertygrid/PropertyGridInplace.h"
#include "toolkit/propertygrid/PropertyGridPaintManager.h"
#include "toolkit/propertygrid/PropertyGridView.h"

#include <algorithm>
#include <vector>

namespace {

// The high bit of GetKeyState's result is set while the key is down, as of the message now being
// handled rather than the live keyboard.
BOOL IsKeyDown(int nVirtKey) { return (::GetKeyState(nVirtKey) & 0x8000) != 0; }

}  // namespace

// Each message first passes through HideToolTipIfLeft, then the view's own handling. Only messages
// that OnViewMessage reports as unhandled reach the list box's default procedure.
LRESULT CKLVPropertyGridView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HideToolTipIfLeft(message);
    LRESULT lResult = 0;
    if (OnViewMessage(message, wParam, lParam, lResult)) return lResult;
    return CListBox::WindowProc(message, wParam, lParam);
}

// Returns TRUE when the message is fully handled and lResult holds its result, and FALSE to let
// WindowProc pass it to the list box. Some cases call the list box themselves and still return
// TRUE, so the default runs only once. The point is decoded from lParam for every message but
// means a client position only for the mouse messages.
BOOL CKLVPropertyGridView::OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
    const CPoint point(lParam);
    switch (message) {
    // Erasing is skipped because OnPaintView fills the whole client through the paint manager into
    // a buffer.
    case WM_ERASEBKGND: lResult = TRUE; return TRUE;
    case WM_NCCALCSIZE:
        // The list box computes its default client area first, and the paint manager's border is
        // then applied to that result.
        lResult = CListBox::WindowProc(message, wParam, lParam);
        if (CKLVPropertyGridPaintManager* pPaintManager = GetPaintManager()) {
            // rgrc[0] is viewed through a CRect reference, so whatever DrawBorder changes lands in
            // the structure Windows reads back.
            CRect& rc = *reinterpret_cast<CRect*>(&reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]);
            pPaintManager->DrawBorder(nullptr, rc, TRUE);
            // A window narrower than its border keeps an empty client, never an inverted one.
            rc.right = std::max(rc.right, rc.left);
            rc.bottom = std::max(rc.bottom, rc.top);
        }
        return TRUE;
    case WM_NCPAINT:
        // The list box paints its default frame first, and OnNcPaintView then draws the paint
        // manager's border over it.
        lResult = CListBox::WindowProc(message, wParam, lParam);
        OnNcPaintView();
        return TRUE;
    case WM_PAINT: OnPaintView(); return TRUE;
    // Arrows, Tab and characters are claimed so a dialog does not use them for navigation. They
    // arrive as WM_KEYDOWN and WM_CHAR instead.
    case WM_GETDLGCODE: lResult = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS; return TRUE;
    case WM_LBUTTONDOWN: {
        BOOL bHandled = FALSE;
        // bHandled decides whether the list box also sees the click. A divider grab, a failed
        // focus or an item that consumed the click all skip the default selection.
        OnLButtonDownView(static_cast<UINT>(wParam), point, lResult, bHandled);
        return bHandled;
    }
    case WM_MOUSEMOVE:
        // During a divider drag, each move sets the position, calls OnSelect on the selected item
        // again and repaints. The hot button and tooltip are left alone.
        if (m_bTracking) {
            SetDividerPos(point.x);
            if (m_pSelected) m_pSelected->OnSelect();
            Invalidate(FALSE);
            return TRUE;
        }
        UpdateHotButton(point);
        UpdateToolTip(point);
        // FALSE lets the list box see the move as well.
        return FALSE;
    case WM_LBUTTONUP:
        // Ends the drag started in OnLButtonDownView. The item under the release point gets
        // OnLButtonUp whether or not a drag ended.
        if (m_bTracking) {
            m_bTracking = FALSE;
            ::ReleaseCapture();
        }
        if (CKLVPropertyGridItem* pItem = ItemFromPoint(point)) pItem->OnLButtonUp(static_cast<UINT>(wParam), point);
        return FALSE;
    // Capture taken by another window, or dropped by ReleaseCapture above, ends the drag, so
    // m_bTracking does not outlive the capture.
    case WM_CAPTURECHANGED: m_bTracking = FALSE; return FALSE;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
        // The list box runs first, so the row under the click is selected before the item's
        // handler sees it.
        lResult = CListBox::WindowProc(message, wParam, lParam);
        CKLVPropertyGridItem* pItem = ItemFromPoint(point);
        if (!pItem) return TRUE;
        if (message == WM_LBUTTONDBLCLK) pItem->OnLButtonDblClk(static_cast<UINT>(wParam), point);
        else pItem->OnRButtonDown(static_cast<UINT>(wParam), point);
        // The item's handler may change which item lies under the point. The grid is notified only
        // if the same item is still there.
        if (ItemFromPoint(point) == pItem && m_pGrid)
            m_pGrid->SendNotifyMessage(message == WM_LBUTTONDBLCLK ? KLV_PGN_DBLCLICK : KLV_PGN_RCLICK,
                                       reinterpret_cast<LPARAM>(pItem));
        return TRUE;
    }
    case WM_SETCURSOR: {
        // Over the client area and the divider, the divider cursor is set when one exists.
        // Otherwise FALSE leaves the cursor to the list box.
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        ScreenToClient(&ptCursor);
        if (LOWORD(lParam) == HTCLIENT && IsOnDivider(ptCursor) && m_hCursor) {
            ::SetCursor(m_hCursor);
            lResult = TRUE;
            return TRUE;
        }
        return FALSE;
    }
    // Keys that OnKeyDownView does not take get the list box's own navigation. OnSelectionChanged
    // then brings the item selection in line with the row the list box moved to.
    case WM_KEYDOWN:
        if (OnKeyDownView(static_cast<UINT>(wParam))) return TRUE;
        lResult = CListBox::WindowProc(message, wParam, lParam);
        OnSelectionChanged();
        return TRUE;
    case WM_SYSKEYDOWN:
        // Alt+Down or Alt+Up presses the selected item's combo button if it has one. FALSE lets
        // default handling run too.
        if ((wParam == VK_DOWN || wParam == VK_UP) && m_pSelected)
            if (CKLVPropertyGridInplaceButton* pButton = m_pSelected->GetInplaceButtons()->Find(KLV_IDC_PG_COMBOBUTTON))
                m_pSelected->OnInplaceButtonDown(pButton);
        return FALSE;
    case WM_CHAR: return OnCharView(static_cast<UINT>(wParam));
    case WM_SETFOCUS:
    // A focus change in either direction drops the focused in-place button.
    case WM_KILLFOCUS: m_pFocusedButton = nullptr; return FALSE;
    case WM_VSCROLL:
    // Scrolling goes through ScrollKeepingChildren so the child windows move with the rows.
    case WM_MOUSEWHEEL: ScrollKeepingChildren(message, wParam, lParam); return TRUE;
    case WM_SIZE:
        lResult = CListBox::WindowProc(message, wParam, lParam);
        OnSelectionChanged();
        Invalidate(FALSE);
        return TRUE;
    case WM_MOUSELEAVE:
        m_pHotButton = nullptr;
        Invalidate(FALSE);
        return FALSE;
    case WM_GETOBJECT:
        // Only the client object is answered, with the view's own IAccessible. Other object ids go
        // to the list box.
        if (static_cast<LONG>(lParam) != OBJID_CLIENT) return FALSE;
        lResult = LresultFromObject(__uuidof(IAccessible), wParam, GetAccessibleInterface());
        return TRUE;
    default: return FALSE;
    }
}

BOOL CKLVPropertyGridView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // A reflected selection change runs OnSelectionChanged and is consumed here; TRUE keeps the
    // notification from the parent's own handler.
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        OnSelectionChanged();
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CKLVPropertyGridView::OnPaintView() {
    CPaintDC paintDC(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The paint manager fills the buffer first. The list box then paints its rows into the same
    // buffer, whose HDC is passed as wParam of WM_PAINT.
    CKLVBufferDC dc(paintDC.GetSafeHdc(), rcClient);
    if (CKLVPropertyGridPaintManager* pPaintManager = GetPaintManager()) pPaintManager->FillPropertyGridView(&dc);
    CListBox::WindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
}

void CKLVPropertyGridView::OnLButtonDownView(UINT nFlags, CPoint point, LRESULT&, BOOL& bHandled) {
    // The divider takes precedence over items. Grabbing it focuses the view and captures the mouse
    // so moves outside still arrive. The selected item's edit is validated before the columns
    // change.
    if (IsOnDivider(point)) {
        SetFocus();
        SetCapture();
        if (m_pSelected) m_pSelected->OnValidateEdit();
        m_bTracking = TRUE;
        bHandled = TRUE;
        return;
    }
    CKLVPropertyGridItem* pItem = ItemFromPoint(point);
    if (!pItem) return;
    SetFocus();
    // If focus did not land on the view during SetFocus, the click is consumed and nothing else
    // happens.
    if (::GetFocus() != GetSafeHwnd()) {
        bHandled = TRUE;
        return;
    }
    // SetFocus can change the rows, so the item must still be under the point. TRUE from its
    // handler keeps the list box from selecting.
    if (ItemFromPoint(point) == pItem && pItem->OnLButtonDown(nFlags, point)) bHandled = TRUE;
}

// Returns TRUE when the key is consumed and FALSE for list box navigation. Checks run in this
// order: the focused button, Ctrl+Right or Ctrl+Left moving the divider by 3 pixels, expand and
// collapse, Return, F4, and finally the item's own handler.
BOOL CKLVPropertyGridView::OnKeyDownView(UINT nChar) {
    CKLVPropertyGridItem* pSelected = m_pSelected;
    // The focused button takes the key whatever it does with it.
    if (m_pFocusedButton && pSelected && m_pFocusedButton->GetItem() == pSelected) {
        m_pFocusedButton->OnKeyDown(nChar);
        return TRUE;
    }
    if (IsKeyDown(VK_CONTROL) && (nChar == VK_RIGHT || nChar == VK_LEFT)) {
        SetDividerPos(GetDividerPos() + (nChar == VK_RIGHT ? 3 : -3));
        if (pSelected) pSelected->OnSelect();
        Invalidate(FALSE);
        return TRUE;
    }
    if (pSelected) {
        // Right expands only a collapsed item with children, and Left collapses only an expanded
        // one. Otherwise these keys fall through to the item and then the list box.
        if (nChar == VK_RIGHT && !pSelected->IsExpanded() && pSelected->HasChilds()) {
            pSelected->Expand();
            return TRUE;
        }
        if (nChar == VK_LEFT && pSelected->IsExpanded()) {
            pSelected->Collapse();
            return TRUE;
        }
        if (nChar == VK_RETURN) {
            ToggleExpand(pSelected->m_nIndex);
            return TRUE;
        }
        // F4 is consumed even when the item has no combo button.
        if (nChar == VK_F4) {
            if (CKLVPropertyGridInplaceButton* pButton = pSelected->GetInplaceButtons()->Find(KLV_IDC_PG_COMBOBUTTON))
                pSelected->OnInplaceButtonDown(pButton);
            return TRUE;
        }
        if (pSelected->OnKeyDown(nChar)) return TRUE;
    }
    return FALSE;
}

BOOL CKLVPropertyGridView::OnCharView(UINT nChar) {
    // Characters are ignored during a divider drag or while focus is outside the view.
    if (m_bTracking || ::GetFocus() != GetSafeHwnd()) return FALSE;
    CKLVPropertyGridItem* pSelected = m_pSelected;
    // Tab goes to the grid's Navigate with 4 or 1 from a focused button and 0 otherwise. The
    // second argument is TRUE for forward, meaning Shift is not held.
    if (nChar == VK_TAB) {
        const BOOL bBack = IsKeyDown(VK_SHIFT);
        if (m_pGrid) {
            if (m_pFocusedButton) m_pGrid->Navigate(bBack ? 4 : 1, !bBack, pSelected);
            else m_pGrid->Navigate(0, !bBack, pSelected);
        }
        return TRUE;
    }
    // With a focused button or no selection, characters go to the list box.
    if (m_pFocusedButton || !pSelected) return FALSE;
    if ((nChar == '+' || nChar == '-') && pSelected->HasChilds()) {
        if (nChar == '+') pSelected->Expand();
        else pSelected->Collapse();
        return TRUE;
    }
    // Return on an item with children is swallowed because its WM_KEYDOWN already toggled the
    // expansion.
    if (nChar == VK_RETURN && pSelected->HasChilds()) return TRUE;
    return pSelected->OnChar(nChar);
}

void CKLVPropertyGridView::OnNcPaintView() {
    CKLVPropertyGridPaintManager* pPaintManager = GetPaintManager();
    if (!pPaintManager) return;
    CWindowDC dc(this);
    CRect rc;
    GetWindowRect(&rc);
    // A window DC's origin is the window's top-left corner, so the window rectangle is shifted to
    // 0,0.
    rc.OffsetRect(-rc.left, -rc.top);
    pPaintManager->DrawBorder(&dc, rc, FALSE);
}

void CKLVPropertyGridView::UpdateHotButton(CPoint point) {
    CKLVPropertyGridInplaceButton* pHot = nullptr;
    if (CKLVPropertyGridItem* pItem = ItemFromPoint(point)) pHot = pItem->GetInplaceButtons()->HitTest(point);
    // The view repaints only when the hot button changes. Leave tracking is then requested so
    // WM_MOUSELEAVE clears it.
    if (pHot == m_pHotButton) return;
    m_pHotButton = pHot;
    Invalidate(FALSE);
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, GetSafeHwnd(), 0};
    ::TrackMouseEvent(&tme);
}

// Client positions of the visible children are recorded before scrolling, and redraw is off while
// the list box scrolls. Each child then moves by the distance the rows moved, and the view, its
// children and its frame are repainted.
void CKLVPropertyGridView::ScrollKeepingChildren(UINT message, WPARAM wParam, LPARAM lParam) {
    struct Child {
        HWND hWnd;
        CRect rc;
    };
    std::vector<Child> arrChildren;
    for (HWND hChild = ::GetWindow(GetSafeHwnd(), GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!(::GetWindowLongPtrA(hChild, GWL_STYLE) & WS_VISIBLE)) continue;   // shown, even in a hidden grid
        CRect rc;
        ::GetWindowRect(hChild, &rc);
        ScreenToClient(&rc);
        arrChildren.push_back({hChild, rc});
    }
    const int nTopBefore = GetTopIndex();
    SendMessage(WM_SETREDRAW, FALSE);
    CListBox::WindowProc(message, wParam, lParam);
    SendMessage(WM_SETREDRAW, TRUE);
    // How far row 0 moved: the heights of the rows that went out of (or came into) view.
    const int nTopAfter = GetTopIndex();
    int nDelta = 0;
    // For example, if the top row goes from 2 to 5 with 20-pixel rows, rows 2 to 4 sum to 60. This
    // is negated to -60, so the children move up 60 pixels.
    for (int i = std::min(nTopBefore, nTopAfter); i < std::max(nTopBefore, nTopAfter); ++i) nDelta += GetItemHeight(i);
    if (nTopAfter > nTopBefore) nDelta = -nDelta;
    for (const Child& child : arrChildren)
        ::SetWindowPos(child.hWnd, nullptr, child.rc.left, child.rc.top + nDelta, 0, 0,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}
