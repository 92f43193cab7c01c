// SPDX-License-Identifier: Apache-2.0
// The MDI tab client's window messages: the MDI messages (each followed by a refresh of the
// tabs), painting, the non-client frame of the groups and the mouse over the group rows.
#include "toolkit/tabs/TabClientWnd.h"

#include "classlib/CmdUI.h"
#include "toolkit/commandbars/tooltips/TooltipHost.h"

// Routes the subclassed MDI client's window messages. MDI messages and sizing go to OnMDIMessage,
// which passes each one on as needed and then calls UpdateContents so the tabs follow the
// children. Painting, the non-client frame and mouse input are handled here only while groups are
// enabled; painting is also handled when a user window procedure is set. A click first tests the
// splitters and then the workspace under the point. The group commands move the active tab to a
// neighbouring group or split its group, and one enabling test both updates their UI and guards
// their execution.
BEGIN_MESSAGE_MAP(CKLVTabClientWnd, CWnd)
    ON_COMMAND_RANGE(CKLVTabClientWnd::idMovePrevGroup, CKLVTabClientWnd::idNewVertGroup, OnGroupCommand)
    ON_UPDATE_COMMAND_UI_RANGE(CKLVTabClientWnd::idMovePrevGroup, CKLVTabClientWnd::idNewVertGroup,
                               OnUpdateGroupCommand)
END_MESSAGE_MAP()

BOOL CKLVTabClientWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Tooltips see every mouse message before any case below handles or swallows it.
    if (CKLVTooltipHost::IsMouseMessage(message)) m_pToolTipContext->FilterToolTipMessage(this, message, wParam, lParam);
    // With groups on, the registered skin query is answered 1 and goes no further.
    if (message == m_nMsgQuerySkinState && m_bEnableGroups) {
        *pResult = 1;
        return TRUE;
    }
    switch (message) {
    case WM_MDICREATE:
    case WM_MDIACTIVATE:
    case WM_MDINEXT:
    case WM_MDIDESTROY:
    case WM_SIZE:
    case WM_IDLEUPDATECMDUI: *pResult = OnMDIMessage(message, wParam, lParam); return TRUE;
    case WM_PAINT:
    case WM_ERASEBKGND:
        // With neither groups nor a user window procedure, the MDI client paints and erases itself
        // as usual.
        if (!m_bEnableGroups && !m_bUserWindowProc) return CWnd::OnWndMsg(message, wParam, lParam, pResult);
        // WM_ERASEBKGND reports done without erasing anything, and OnClientPaint draws the whole
        // area on WM_PAINT.
        if (message == WM_PAINT) OnClientPaint();
        *pResult = TRUE;
        return TRUE;
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_NCACTIVATE: *pResult = OnClientNcMessage(message, wParam, lParam); return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!m_bEnableGroups) break;
        // CPoint(lParam) takes the client coordinates packed in the low and high words.
        OnClientLButtonDown(CPoint(lParam));
        *pResult = 0;
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        if (m_bEnableGroups) {
            // On WM_MOUSELEAVE, a point outside the client area is passed so that no row stays
            // under the mouse.
            const CPoint pt = message == WM_MOUSELEAVE ? CPoint(-1, -1) : CPoint(lParam);
            for (INT_PTR i = 0; i < m_arrWorkspace.GetSize(); ++i) m_arrWorkspace[i]->PerformMouseMove(m_hWnd, pt);
        }
        // Falls through to the default handler, which still sees the move.
        break;
    case WM_SETCURSOR:
        // Only the client area is handled, so the frame borders keep their own cursors.
        if (m_bEnableGroups && LOWORD(lParam) == HTCLIENT) {
            CPoint pt;
            ::GetCursorPos(&pt);
            ScreenToClient(&pt);
            // A nonnegative index means the cursor is over a splitter bar, and the cursor shown
            // depends on the splitting direction.
            if (SplitterFromPoint(pt) >= 0) {
                ::SetCursor(m_bHorizSplitting ? m_hCursorVert : m_hCursorHoriz);
                *pResult = TRUE;
                return TRUE;
            }
        }
        break;
    case WM_SYSCOLORCHANGE:
        *pResult = Default();
        m_pPaintManager->RefreshMetrics();
        Refresh(TRUE);
        return TRUE;
    default: break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// Every case ends in UpdateContents, including the one that skips Default, so creating, closing,
// activating or resizing a child shows in the tabs. The result is Default's, or 0 for
// WM_IDLEUPDATECMDUI.
LRESULT CKLVTabClientWnd::OnMDIMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    switch (message) {
    case WM_MDICREATE:
        lResult = Default();
        // Default returns the new child's handle, and zero means creation failed, so nothing is
        // restyled.
        if (m_bEnableGroups && lResult) OnMDICreated(reinterpret_cast<HWND>(lResult));
        break;
    case WM_MDIACTIVATE:
        // Redraw is off during activation so the intermediate states are not painted; one full
        // redraw of the client and its children, with RDW_UPDATENOW, then paints at once.
        if (!m_bEnableGroups && !m_bIgnoreFlickersOnActivate) {
            SetRedraw(FALSE);
            lResult = Default();
            SetRedraw(TRUE);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        } else {
            lResult = Default();
        }
        break;
    case WM_MDIDESTROY:
        // Runs before Default so the neighbour is already on top when MDI chooses the next child;
        // with m_bAutoMDIActivate set, MDI chooses alone.
        if (!m_bAutoMDIActivate) OnMDIDestroy(reinterpret_cast<HWND>(wParam));
        lResult = Default();
        break;
    case WM_SIZE:
        lResult = Default();
        // UpdateContents, called below, sees this flag and recalculates the frame layout.
        m_bForceToRecalc = TRUE;
        break;
    case WM_IDLEUPDATECMDUI:
        // Idle time clears both locks together, so the UpdateContents call below can run its pass.
        if (m_bLockReposition) m_bLockReposition = m_bLockUpdate = FALSE;
        break;
    default: lResult = Default(); break;
    }
    (void)lParam;
    UpdateContents();
    return lResult;
}

// The group layout places the new child: it loses its frame and starts empty.
void CKLVTabClientWnd::OnMDICreated(HWND hWndChild) {
    // Passing 0 as the flags makes ModifyStyle change only the style bits; the SetWindowPos with
    // SWP_FRAMECHANGED below then makes the frameless style take effect.
    CWnd::ModifyStyle(hWndChild, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, 0);
    CWnd::ModifyStyleEx(hWndChild, WS_EX_CLIENTEDGE, 0, 0);
    ::SetWindowPos(hWndChild, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The neighbouring tab's window comes to the top before MDI picks one.
void CKLVTabClientWnd::OnMDIDestroy(HWND hWndChild) {
    // A window without a tab is left entirely to MDI.
    CKLVTabManagerItem* pItem = FindItem(hWndChild);
    if (!pItem) return;
    CKLVTabManager* pWorkspace = pItem->GetTabManager();
    // Example: closing the tab at index 2 of 4 raises index 3; closing index 3 finds nothing at 4
    // and raises index 2.
    CKLVTabManagerItem* pNext = pWorkspace->GetItem(pItem->GetIndex() + 1);
    if (!pNext) pNext = pWorkspace->GetItem(pItem->GetIndex() - 1);
    if (pNext) ::BringWindowToTop(pNext->GetHandle());
}

void CKLVTabClientWnd::OnClientLButtonDown(CPoint point) {
    LockUntilIdle();
    const int nSplitter = SplitterFromPoint(point);
    // A splitter under the point starts a drag, and the click goes no further.
    if (nSplitter >= 0) {
        TrackSplitter(nSplitter, point);
        return;
    }
    CKLVTabWorkspace* pWorkspace = WorkspaceFromPoint(point);
    if (!pWorkspace) return;
    // A click in an inactive group first reselects that group's current tab, and then the
    // workspace handles the click itself.
    if (pWorkspace != m_pActiveWorkspace && pWorkspace->GetSelectedItem())
        pWorkspace->SelectItem(pWorkspace->GetSelectedItem());
    pWorkspace->PerformClick(m_hWnd, point);
}

BOOL CKLVTabClientWnd::PreTranslateMessage(MSG* pMsg) {
    const UINT message = pMsg->message;
    const BOOL bButton = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
    // Only button messages aimed at the client itself go to the frame, and a nonzero answer to
    // msgTabClick consumes the message.
    if (m_bEnableGroups && bButton && pMsg->hwnd == m_hWnd && m_pFrame &&
        m_pFrame->SendMessage(msgTabClick, message, pMsg->lParam))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------------
// Group commands.

BOOL CKLVTabClientWnd::IsGroupCommandEnabled(UINT nID) const {
    // Without groups no tab is considered, so every group command is disabled.
    CKLVTabManagerItem* pItem = m_bEnableGroups ? GetActiveTab() : nullptr;
    CKLVTabWorkspace* pWorkspace = FindWorkspace(pItem);
    if (!pWorkspace) return FALSE;
    const INT_PTR nCount = m_arrWorkspace.GetSize();
    switch (nID) {
    // nCount is at least 1 here because pWorkspace was found in m_arrWorkspace.
    case idMovePrevGroup: return m_arrWorkspace[0] != pWorkspace;
    case idMoveNextGroup: return m_arrWorkspace[nCount - 1] != pWorkspace;
    // A new group needs more than one tab in the active group, and once a split exists its
    // direction is fixed: with stacked groups (m_bHorizSplitting) and three tabs, idNewHorzGroup
    // is enabled and idNewVertGroup is not.
    case idNewHorzGroup: return (nCount == 1 || m_bHorizSplitting) && pWorkspace->GetItemCount() > 1;
    case idNewVertGroup: return (nCount == 1 || !m_bHorizSplitting) && pWorkspace->GetItemCount() > 1;
    default: return FALSE;
    }
}

void CKLVTabClientWnd::OnUpdateGroupCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(IsGroupCommandEnabled(pCmdUI->m_nID)); }

void CKLVTabClientWnd::OnGroupCommand(UINT nID) {
    // The same test as the command UI keeps the index arithmetic below in range, because a move to
    // the previous group is refused from the first group and a move to the next is refused from
    // the last.
    if (!IsGroupCommandEnabled(nID)) return;
    CKLVTabManagerItem* pItem = GetActiveTab();
    CKLVTabWorkspace* pWorkspace = FindWorkspace(pItem);
    INT_PTR nIndex = 0;
    while (m_arrWorkspace[nIndex] != pWorkspace) ++nIndex;
    switch (nID) {
    case idMovePrevGroup: MoveItemToGroup(pItem, m_arrWorkspace[nIndex - 1], dropHeader); break;
    case idMoveNextGroup: MoveItemToGroup(pItem, m_arrWorkspace[nIndex + 1], dropHeader); break;
    case idNewHorzGroup: MoveItemToGroup(pItem, pWorkspace, dropNewStacked); break;
    default: MoveItemToGroup(pItem, pWorkspace, dropNewSideBySide); break;
    }
}
