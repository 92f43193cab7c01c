// SPDX-License-Identifier: Apache-2.0
// Tab groups: moving a tab into another or a new group, the splitter drag, the group drag with
// its outline on the desktop, and the popups of the tab rows (tab list, workspace menu).
#include "toolkit/tabs/TabClientWnd.h"

#include "classlib/DocTemplate.h"
#include "toolkit/commandbars/manager/CommandMenu.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/SplitterTracker.h"
#include "toolkit/tabs/TabMouseLoop.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Paints what waits to be painted in the window's top-level window now, so that an outline drawn
// next is not painted over.
void FlushPaint(HWND hWnd) {
    ::RedrawWindow(::GetAncestor(hWnd, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The drop target's outline, drawn on the locked desktop while a tab is dragged out of its row.
// Whatever ends the drag, the outline is erased, the desktop unlocked and its DC released.
class CGroupDragOutline {
public:
    CGroupDragOutline() = default;
    ~CGroupDragOutline() { End(); }
    CGroupDragOutline(const CGroupDragOutline&) = delete;
    CGroupDragOutline& operator=(const CGroupDragOutline&) = delete;

    BOOL IsActive() const { return m_hDC != nullptr; }
    // Pending paint is flushed first so it cannot later overwrite the inverted outline. If locking
    // the desktop fails, the DC is taken without DCX_LOCKWINDOWUPDATE. A second Begin while active
    // does nothing.
    void Begin(HWND hWnd) {
        if (m_hDC) return;
        FlushPaint(hWnd);
        const HWND hDesktop = ::GetDesktopWindow();
        m_bLocked = ::LockWindowUpdate(hDesktop);
        m_hDC = ::GetDCEx(hDesktop, nullptr,
                          m_bLocked ? DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE : DCX_WINDOW | DCX_CACHE);
    }
    // Draws the new outline (screen coordinates) where it differs from the last one.
    void Move(const CRect& rc) {
        // The same rectangle again is ignored. The old outline is inverted a second time to erase
        // it before the new one is drawn. An empty rectangle only erases.
        if (!m_hDC || rc == m_rcLast) return;
        if (!m_rcLast.IsRectEmpty()) Frame(m_rcLast);
        m_rcLast = rc;
        if (!m_rcLast.IsRectEmpty()) Frame(m_rcLast);
    }
    void End() {
        if (!m_hDC) return;
        // Erasing through Move also leaves m_rcLast empty, so a later Begin starts without a stale
        // outline.
        Move(CRect());
        ::ReleaseDC(::GetDesktopWindow(), m_hDC);
        m_hDC = nullptr;
        if (m_bLocked) ::LockWindowUpdate(nullptr);
        m_bLocked = FALSE;
    }
    const CRect& GetLast() const { return m_rcLast; }

private:
    // An inverted frame of the system's frame thickness; drawing it twice erases it.
    void Frame(const CRect& rc) const {
        // The thickness is limited to half the rectangle so opposite strips cannot cross. For
        // example, a frame metric of 4 with a width of 6 gives cx = 3.
        const int cx = std::min(::GetSystemMetrics(SM_CXFRAME), rc.Width() / 2);
        const int cy = std::min(::GetSystemMetrics(SM_CYFRAME), rc.Height() / 2);
        // The four strips (top, right, bottom, left) each leave out one corner and form a
        // pinwheel. No pixel is inverted twice, which would cancel it.
        const HGDIOBJ hOld = ::SelectObject(m_hDC, ::GetStockObject(GRAY_BRUSH));
        ::PatBlt(m_hDC, rc.left, rc.top, rc.Width() - cx, cy, PATINVERT);
        ::PatBlt(m_hDC, rc.right - cx, rc.top, cx, rc.Height() - cy, PATINVERT);
        ::PatBlt(m_hDC, rc.left + cx, rc.bottom - cy, rc.Width() - cx, cy, PATINVERT);
        ::PatBlt(m_hDC, rc.left, rc.top + cy, cx, rc.Height() - cy, PATINVERT);
        ::SelectObject(m_hDC, hOld);
    }

    HDC m_hDC = nullptr;
    BOOL m_bLocked = FALSE;
    CRect m_rcLast;
};

// Moves a tab from its workspace to the end of another, keeping its colour.
void MoveTab(CKLVTabManagerItem* pItem, CKLVTabWorkspace* pTarget) {
    // The held reference keeps the item alive across DeleteItem. m_clrItem is saved before the
    // move and written back after the insert, so the tab keeps its colour.
    CKLVHeldReference ref(pItem);
    pItem->InternalAddRef();   // the reference the target takes over
    const COLORREF clrItem = pItem->m_clrItem;
    pItem->GetTabManager()->DeleteItem(pItem->GetIndex());
    pTarget->InsertItem(-1, pItem);
    pItem->m_clrItem = clrItem;
    pTarget->SetSelectedItem(pItem);
}

}  // namespace

// Updates stay locked while the tab moves. A header drop appends the tab to the target group; a
// move into its own group does nothing. A new-group drop inserts a workspace right after the old
// one and halves the old share. For example, old share 400 with splitter 4 gives 198 for each
// group, and 198 + 198 + 4 = 400.
void CKLVTabClientWnd::MoveItemToGroup(CKLVTabManagerItem* pItem, CKLVTabWorkspace* pTarget, int nDropState) {
    CKLVTabWorkspace* pOld = FindWorkspace(pItem);
    if (!pOld || !pTarget) return;
    m_bLockUpdate = TRUE;
    m_bDelayLock = TRUE;
    if (nDropState == dropHeader) {
        if (pTarget != pOld) MoveTab(pItem, pTarget);
    } else if (nDropState == dropNewStacked || nDropState == dropNewSideBySide) {
        // Shares are reset to current pixel sizes first, so the halving below works in pixels.
        SharesFromRects();
        INT_PTR nIndex = 0;
        while (m_arrWorkspace[nIndex] != pOld) ++nIndex;
        if (CKLVTabWorkspace* pNew = AddWorkspace(static_cast<int>(nIndex + 1))) {
            MoveTab(pItem, pNew);
            pNew->m_dHeight = (pOld->m_dHeight - m_nSplitterSize) * 0.5;
            pOld->m_dHeight = pOld->m_dHeight - pNew->m_dHeight - m_nSplitterSize;
            // The split axis is shared by all groups, so a new split switches every group to that
            // direction.
            m_bHorizSplitting = nDropState == dropNewStacked;
        }
    }
    // The group left behind shows the tab of its topmost window.
    if (pOld->GetItemCount() > 1) {
        // Children are walked from the top of the Z order, so the first child whose tab is in pOld
        // is the topmost one.
        for (HWND hWnd = ::GetWindow(m_hWnd, GW_CHILD); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
            CKLVTabManagerItem* pTop = FindItem(hWnd);
            if (pTop && pTop->GetTabManager() == pOld) {
                pOld->SetSelectedItem(pTop);
                break;
            }
        }
    }
    m_bLockUpdate = FALSE;
    m_bDelayLock = FALSE;
    m_bForceToRecalc = TRUE;
    UpdateContents();
}

// ---------------------------------------------------------------------------------------------
// Splitters.

std::pair<int, int> CKLVTabClientWnd::GetSplitterSpan(int nSplitter) const {
    // Runs from the start of the group before the splitter to the end of the group after it.
    // nSplitter + 1 must be a valid index.
    const CRect rcFirst = m_arrWorkspace[nSplitter]->GetControlRect();
    const CRect rcSecond = m_arrWorkspace[nSplitter + 1]->GetControlRect();
    return m_bHorizSplitting ? std::make_pair(static_cast<int>(rcFirst.top), static_cast<int>(rcSecond.bottom))
                             : std::make_pair(static_cast<int>(rcFirst.left), static_cast<int>(rcSecond.right));
}

// With an outline splitter, the position is applied once when the tracker ends successfully.
// Otherwise every mouse move resizes the groups live. nMax keeps the whole splitter inside the
// span.
void CKLVTabClientWnd::TrackSplitter(int nSplitter, CPoint point) {
    SharesFromRects();
    CKLVTabWorkspace* pFirst = m_arrWorkspace[nSplitter];
    const BOOL bStacked = m_bHorizSplitting;
    const CRect rcFirst = pFirst->GetControlRect();
    const auto span = GetSplitterSpan(nSplitter);
    const int nMin = span.first;
    const int nMax = span.second - m_nSplitterSize;
    if (m_bOutlineSplitter) {
        CRect rcTracker = pFirst->m_rcSplitter;
        CRect rcBounds = bStacked ? CRect(rcFirst.left, nMin, rcFirst.right, nMax) : CRect(nMin, rcFirst.top, nMax, rcFirst.bottom);
        ClientToScreen(&rcTracker);
        ClientToScreen(&rcBounds);
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        CKLVSplitterTracker tracker;
        if (tracker.Track(this, rcBounds.left, rcBounds.top, rcBounds.right, rcBounds.bottom, &rcTracker, ptScreen,
                          !bStacked)) {
            ScreenToClient(&rcTracker);
            ApplySplitterPosition(nSplitter, bStacked ? rcTracker.top : rcTracker.left);
        }
        return;
    }
    CKLVTabMouseLoop loop(m_hWnd);
    // nGrab keeps the offset between the cursor and the splitter's edge, so the splitter does not
    // jump to the cursor. With the splitter at 200 and a click at 203, nGrab is -3; a move to 250
    // places it at 247.
    const int nGrab = (bStacked ? pFirst->m_rcSplitter.top - point.y : pFirst->m_rcSplitter.left - point.x);
    for (;;) {
        // Each turn paints what is pending before waiting, so the live resize shows between moves.
        FlushPaint(m_hWnd);
        if (loop.Next() != CKLVTabMouseLoop::eventMessage) break;
        const UINT nMessage = loop.GetMessageId();
        if (nMessage == WM_MOUSEMOVE) {
            const CPoint pt = loop.GetPoint();
            // std::max keeps the clamp valid when the span is shorter than the splitter.
            ApplySplitterPosition(nSplitter, std::clamp(static_cast<int>(bStacked ? pt.y : pt.x) + nGrab, nMin, std::max(nMin, nMax)));
        } else if (nMessage == WM_LBUTTONUP || (nMessage == WM_KEYDOWN && loop.GetMsg().wParam == VK_ESCAPE)) {
            break;
        } else {
            loop.Dispatch();
        }
    }
}

// Turns a pixel position into shares by its fraction of the span. With span start 0, extent 404
// and shares 200 + 200 + 4, position 100 gives 100 and 300. Right-to-left layout mirrors
// side-by-side groups. Neither share drops below 0.
void CKLVTabClientWnd::ApplySplitterPosition(int nSplitter, int nPosition) {
    CKLVTabWorkspace* pFirst = m_arrWorkspace[nSplitter];
    CKLVTabWorkspace* pSecond = m_arrWorkspace[nSplitter + 1];
    const BOOL bStacked = m_bHorizSplitting;
    const auto span = GetSplitterSpan(nSplitter);
    const int nStart = span.first;
    const int nExtent = span.second - nStart;
    if (nExtent <= 0) return;
    const double dSum = pFirst->m_dHeight + pSecond->m_dHeight + m_nSplitterSize;
    double dFirst = static_cast<double>(nPosition - nStart) / nExtent * dSum;
    if (!bStacked && (GetExStyle() & WS_EX_LAYOUTRTL)) dFirst = dSum - dFirst - m_nSplitterSize;
    pFirst->m_dHeight = std::max(0.0, dFirst);
    pSecond->m_dHeight = std::max(0.0, dSum - pFirst->m_dHeight - m_nSplitterSize);
    RecalcFrameLayout();
}

// ---------------------------------------------------------------------------------------------
// The group drag.

int CKLVTabClientWnd::HitTestDropState(CKLVTabWorkspace* pSource, CPoint pt, CKLVTabWorkspace*& pTarget,
                                       CRect& rcTarget) const {
    // Outside the client gives dropNone with an empty rectangle. A point over any header gives
    // dropHeader with that group's rectangle. Otherwise, inside a group, the bottom or right
    // nSplitDropZone offers a new group with the matching half outlined. Everything else gives
    // dropClient with the whole client.
    pTarget = nullptr;
    CRect rcClient;
    GetClientRect(&rcClient);
    rcTarget = rcClient;
    if (!rcClient.PtInRect(pt)) {
        rcTarget.SetRectEmpty();
        return dropNone;
    }
    const INT_PTR nCount = m_arrWorkspace.GetSize();
    for (INT_PTR i = 0; i < nCount; ++i) {
        CKLVTabWorkspace* pWorkspace = m_arrWorkspace[i];
        const CRect rcControl = pWorkspace->GetControlRect();
        if (pWorkspace->GetHeaderRect().PtInRect(pt)) {
            pTarget = pWorkspace;
            rcTarget = rcControl;
            return dropHeader;
        }
        if (!rcControl.PtInRect(pt)) continue;
        // The only tab of a group cannot split its own group.
        if (pWorkspace == pSource && pWorkspace->GetItemCount() < 2) break;
        // With one group both zones count; with several, only the zone along the current axis. The
        // stacked test comes first, so the bottom-right corner means stacked.
        if ((nCount == 1 || m_bHorizSplitting) && pt.y > rcControl.bottom - nSplitDropZone) {
            pTarget = pWorkspace;
            rcTarget.SetRect(rcControl.left, rcControl.CenterPoint().y, rcControl.right, rcControl.bottom);
            return dropNewStacked;
        }
        if ((nCount == 1 || !m_bHorizSplitting) && pt.x > rcControl.right - nSplitDropZone) {
            pTarget = pWorkspace;
            rcTarget.SetRect(rcControl.CenterPoint().x, rcControl.top, rcControl.right, rcControl.bottom);
            return dropNewSideBySide;
        }
        break;
    }
    return dropClient;
}

// A lone tab in the only group is just selected. Otherwise the group is activated and a modal
// mouse loop runs. Inside the header, tabs are reordered. Elsewhere, when groups are enabled, the
// drop target is outlined. On release, a header drop moves the tab and a client drop opens the
// workspace menu; a cancel does neither.
void CKLVTabClientWnd::TrackGroupDrag(CKLVTabWorkspace* pWorkspace, CPoint pt, CKLVTabManagerItem* pItem) {
    if (m_arrWorkspace.GetSize() == 1 && pWorkspace->GetItemCount() == 1) {
        pWorkspace->SelectItem(pItem);
        return;
    }
    // The held reference keeps the item alive if messages dispatched during the loop remove it.
    CKLVHeldReference ref(pItem);
    // The selection is set directly here. SelectItem follows only after the loop.
    pWorkspace->m_pSelected = pItem;
    if (m_pActiveWorkspace != pWorkspace) {
        if (m_pActiveWorkspace) m_pActiveWorkspace->SetActive(FALSE);
        pWorkspace->SetActive(TRUE);
        m_pActiveWorkspace = pWorkspace;
    }
    if (m_pPaintManager->m_bHotTracking) pWorkspace->m_pHighlighted = pItem;
    pWorkspace->Reposition();

    CWnd* pHost = pWorkspace->GetHostWindow();
    std::vector<CRect> arrRects;
    // Tab rectangles are captured before the drag. Hit slots stay at the original places even as
    // tabs swap, so a dragged tab entering slot 2 from slot 0 swaps with item 2 and becomes index
    // 2.
    for (int i = 0; i < pWorkspace->GetItemCount(); ++i) arrRects.push_back(pWorkspace->GetItem(i)->GetRect());
    int nState = dropNone;
    CKLVTabWorkspace* pTarget = nullptr;
    BOOL bDropped = FALSE;
    CPoint ptClient = pt;
    {
        // The block ends the outline: its destructor erases it and unlocks the desktop before the
        // code after the loop runs.
        CGroupDragOutline outline;
        CKLVTabMouseLoop loop(pHost->GetSafeHwnd());
        for (;;) {
            if (loop.Next() != CKLVTabMouseLoop::eventMessage) break;
            const UINT nMessage = loop.GetMessageId();
            if (nMessage == WM_MOUSEMOVE) {
                pt = loop.GetPoint();
                // Once the tab has left this workspace, moves are ignored, and the function
                // returns after the loop.
                if (pItem->GetTabManager() != pWorkspace) continue;
                if (pWorkspace->GetHeaderRect().PtInRect(pt)) {
                    outline.End();
                    nState = dropNone;
                    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
                    const int nCurrent = pItem->GetIndex();
                    for (int i = 0; i < static_cast<int>(arrRects.size()) && i < pWorkspace->GetItemCount(); ++i) {
                        if (i == nCurrent || !arrRects[i].PtInRect(pt)) continue;
                        pWorkspace->m_arrItems[nCurrent] = pWorkspace->m_arrItems[i];
                        pWorkspace->m_arrItems[i] = pItem;
                        pWorkspace->OnItemsChanged();
                        break;
                    }
                } else if (m_bEnableGroups) {
                    outline.Begin(m_hWnd);
                    ptClient = pt;
                    ::MapWindowPoints(pHost->GetSafeHwnd(), m_hWnd, &ptClient, 1);
                    CRect rcTarget;
                    nState = HitTestDropState(pWorkspace, ptClient, pTarget, rcTarget);
                    ::SetCursor(nState != dropNone ? m_hCursorNew : m_hCursorDelete);
                    ClientToScreen(&rcTarget);
                    outline.Move(rcTarget);
                    // These three members describe the current drop during the drag and are reset
                    // when it ends.
                    m_rcGroup = rcTarget;
                    m_nFocusedAction = nState;
                    m_pFocusWorkspace = pTarget;
                }
            } else if (nMessage == WM_LBUTTONUP) {
                bDropped = TRUE;
                break;
            } else if (loop.IsCancel()) {
                break;
            } else {
                loop.Dispatch();
            }
        }
    }
    m_rcGroup.SetRectEmpty();
    m_nFocusedAction = dropNone;
    m_pFocusWorkspace = nullptr;
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    if (pItem->GetTabManager() != pWorkspace) return;
    pWorkspace->SelectItem(pItem);
    // A release over the header leaves nState at dropNone, so the tab is only selected.
    if (!bDropped || nState == dropNone) return;
    if (nState == dropClient) {
        CPoint ptScreen = ptClient;
        ClientToScreen(&ptScreen);
        ShowWorkspaceMenu(ptScreen);
    } else {
        MoveItemToGroup(pItem, pTarget, nState);
    }
}

// ---------------------------------------------------------------------------------------------
// Popups.

void CKLVTabClientWnd::ShowWorkspaceMenu(CPoint ptScreen) {
    // Lists the enabled group commands followed by idCancelGroup. Only results from
    // idMovePrevGroup to idNewVertGroup are carried out.
    CKLVCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars) return;
    CKLVCommandMenu menu;
    for (UINT nID : groupCommands) {
        if (IsGroupCommandEnabled(nID)) menu.AddCommand(nID);
    }
    menu.AddCommand(idCancelGroup, menu.GetCount() > 0);
    const UINT nCommand = menu.Track(pCommandBars, ptScreen, this);
    if (nCommand >= idMovePrevGroup && nCommand <= idNewVertGroup) OnGroupCommand(nCommand);
}

// The navigate button stays pressed while the list is open. Menu ids are tab index + 1, so a
// result of 0 chooses nothing. Ampersands are doubled and a numeric mnemonic is added, so the
// third tab "A&B" shows "&3 A&&B". Afterwards hot tracking is cleared with the point (-1, -1), and
// a chosen tab other than the selected one is activated.
void CKLVTabClientWnd::ShowTabList(CKLVTabWorkspace* pWorkspace, CKLVTabManagerNavigateButton* pButton) {
    CKLVCommandBars* pCommandBars = GetCommandBars();
    CWnd* pHost = pWorkspace->GetHostWindow();
    if (!pCommandBars || !pHost) return;
    pButton->m_bPressed = TRUE;
    pWorkspace->RedrawControl(nullptr, FALSE);

    // The ids are the tabs' places, not commands: only the tabs' own icons.
    CKLVCommandMenu menu(/*bOwnImages=*/TRUE);
    for (int i = 0; i < pWorkspace->GetItemCount(); ++i) {
        CKLVTabManagerItem* pItem = pWorkspace->GetItem(i);
        CString strName = pItem->GetCaption();
        strName.Replace("&", "&&");
        CString strCaption;
        strCaption.Format("&%d %s", i + 1, static_cast<LPCTSTR>(strName));
        menu.AddItem(static_cast<UINT>(i + 1), strCaption, GetItemIcon(pItem));
    }
    CRect rcButton = pButton->GetRect();
    pHost->ClientToScreen(&rcButton);
    const UINT nCommand = menu.Track(pCommandBars, CPoint(rcButton.left, rcButton.bottom), this);

    pButton->m_bPressed = FALSE;
    pWorkspace->PerformMouseMove(pHost->GetSafeHwnd(), CPoint(-1, -1));
    pWorkspace->RedrawControl(nullptr, FALSE);
    CKLVTabManagerItem* pChosen = nCommand > 0 ? pWorkspace->GetItem(static_cast<int>(nCommand) - 1) : nullptr;
    if (pChosen && pChosen != pWorkspace->GetSelectedItem())
        SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pChosen->GetHandle()));
}
