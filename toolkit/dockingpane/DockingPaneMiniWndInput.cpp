// SPDX-License-Identifier: Apache-2.0
// The floating frame's mouse on its caption: caption buttons, the caption menu, the buttons' tool
// tips, dragging and sizing.
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/PropExchange.h"
#include "toolkit/dockingpane/DockingDefines.h"
#include "toolkit/dockingpane/DockingDragContext.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingLayoutRecords.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneCaptionButton.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneMiniWnd.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"
#include "toolkit/dockingpane/DockingSplitterContainer.h"

#include <cstring>

// Returns the first button, in list order, whose rectangle (window co-ordinates, relative to the
// frame's top-left corner) holds the point and that is visible. A hidden button never matches,
// even when its rectangle holds the point.
CKLVDockingPaneCaptionButton* CKLVDockingPaneMiniWnd::HitTestCaptionButton(CPoint ptWindow) {
    for (const auto& pButton : GetCaptionButtons())
        if (pButton->GetRect().PtInRect(ptWindow) && IsCaptionButtonVisible(pButton.get())) return pButton.get();
    return nullptr;
}

// In a right-to-left frame, window x runs from the right edge, so the rectangle is mirrored. For
// example, window right 500 and rc 10..30 give nLeft 470 and a screen rectangle 470..490.
// Otherwise it is only offset by the window's top-left corner.
CRect CKLVDockingPaneMiniWnd::WindowToScreen(CRect rc) const {
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (GetExStyle() & WS_EX_LAYOUTRTL) {
        const int nLeft = rcWindow.right - rc.right;
        rc.SetRect(nLeft, rc.top, nLeft + rc.Width(), rc.bottom);
        rc.OffsetRect(0, rcWindow.top);
        return rc;
    }
    rc.OffsetRect(rcWindow.TopLeft());
    return rc;
}

// Only the menu button is handled here. Any other button returns FALSE, so the caller goes on to
// Click it. With no selected pane or no manager it still returns TRUE, so nothing else runs for
// the press. The held references keep the frame and the pane alive while the owner's menu handler
// runs, since that handler may close either of them.
BOOL CKLVDockingPaneMiniWnd::OnCaptionButtonDown(CKLVDockingPaneCaptionButton* pButton) {
    if (!pButton || pButton->GetID() != klvCaptionButtonMenu) return FALSE;
    CKLVDockingPane* pPane = GetSelectedPane();
    CKLVDockingPaneManager* pManager = GetManager();
    if (!pPane || !pManager) return TRUE;
    CKLVHeldReference self(this);
    CKLVHeldReference paneRef(pPane);
    // The button is drawn pressed before the owner is told, so the caption shows the pressed state
    // for as long as the notification takes.
    m_bActive = TRUE;
    pButton->SetPressed(TRUE);
    SendMessage(WM_NCPAINT);
    const CRect rcButton = WindowToScreen(pButton->GetRect());
    // The record anchors the menu at the button's lower-left corner in screen co-ordinates and
    // also passes the button's screen rectangle.
    CKLVDockingPaneMenuRecord record = {pPane, {rcButton.left, rcButton.bottom}, rcButton};
    pManager->NotifyOwner(klvDockingPaneMenu, reinterpret_cast<LPARAM>(&record));
    pButton->SetPressed(FALSE);
    // The notification may have destroyed the window, so the caption is repainted only while a
    // handle remains.
    if (m_hWnd) SendMessage(WM_NCPAINT);
    return TRUE;
}

// In a themed frame the caption buttons are tested first, and a disabled button swallows the
// press. Presses outside the caption get default handling, and a press on the caption starts a
// drag.
void CKLVDockingPaneMiniWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    if (IsThemedFrame()) {
        CPoint ptWindow = point;
        CKLVDrawHelpers::ScreenToWindow(this, &ptWindow);
        if (CKLVDockingPaneCaptionButton* pButton = HitTestCaptionButton(ptWindow)) {
            if (!pButton->IsEnabled()) return;
            // A click may close the last pane and let a tidy pass release the frame.
            CKLVHeldReference self(this);
            if (OnCaptionButtonDown(pButton)) return;
            // OnCaptionButtonClick runs only when Click returns TRUE and the window still exists
            // afterwards.
            if (pButton->Click(this, ptWindow, FALSE) && m_hWnd) OnCaptionButtonClick(pButton);
            return;
        }
    }
    if (nHitTest != HTCAPTION) {
        Default();
        return;
    }
    CWnd* pTop = GetTopLevelParent();
    HWND hWndForeground = ::GetForegroundWindow();
    // The owning top-level window is brought forward unless the foreground window is this frame or
    // one of its children. This way a press on the frame never pulls activation away from the
    // frame's own content.
    if (pTop && hWndForeground != m_hWnd && !::IsChild(m_hWnd, hWndForeground)) pTop->SetForegroundWindow();
    BringWindowToTop();
    CKLVDockingPaneManager* pManager = GetManager();
    if (!pManager || !m_pTopContainer) return;
    // The drag may dock the content and let the frame go.
    CKLVHeldReference self(this);
    // Non-client messages carry screen co-ordinates, so the drag starts at the press point as
    // given.
    pManager->GetDragContext()->Drag(m_pTopContainer, point.x, point.y);
}

// Default handling runs first. The drag context then gets the sizing edge from wParam and the
// rectangle from lParam, and the default result is returned unchanged.
LRESULT CKLVDockingPaneMiniWnd::OnSizingMessage(WPARAM wParam, LPARAM lParam) {
    const LRESULT lResult = Default();
    if (CKLVDockingPaneManager* pManager = GetManager())
        pManager->GetDragContext()->OnSizing(this, static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));
    return lResult;
}

// With exactly one tabbed container, its selected pane is used whether or not that container is
// active. With several, the selected pane of the first active one is used. No containers, or none
// active, gives nullptr.
CKLVDockingPane* CKLVDockingPaneMiniWnd::GetMenuPane() const {
    CKLVDockingNodeList lstContainers;
    CollectTabbedContainers(&lstContainers);
    if (lstContainers.GetCount() == 1)
        return static_cast<CKLVDockingPaneTabbedContainer*>(lstContainers.GetHead())->GetSelected();
    for (POSITION pos = lstContainers.GetHeadPosition(); pos;) {
        auto* pTabbed = static_cast<CKLVDockingPaneTabbedContainer*>(lstContainers.GetNext(pos));
        if (pTabbed->IsActive()) return pTabbed->GetSelected();
    }
    return nullptr;
}

void CKLVDockingPaneMiniWnd::OnNcRButtonDown(UINT nHitTest, CPoint point) {
    CKLVDockingPaneManager* pManager = GetManager();
    // Only a right press on the caption, with a pane to show a menu for, raises the menu
    // notification.
    CKLVDockingPane* pPane = nHitTest == HTCAPTION ? GetMenuPane() : nullptr;
    if (!pPane || !pManager) {
        Default();
        return;
    }
    CKLVHeldReference self(this);
    CKLVHeldReference paneRef(pPane);
    pPane->SetFocus();
    // Unlike the caption button's menu, this record carries the press point and an empty
    // rectangle.
    CKLVDockingPaneMenuRecord record = {pPane, {point.x, point.y}, {0, 0, 0, 0}};
    // A nonzero answer from the owner means it took the press. Default handling follows only on
    // zero, and only if the window survived the notification.
    if (pManager->NotifyOwner(klvDockingPaneMenu, reinterpret_cast<LPARAM>(&record)) != 0) return;
    if (m_hWnd) Default();
}

// The client point is taken to screen and then to window co-ordinates to match the button
// rectangles. The result is -1 with no window, no button under the point, or no non-empty string
// resource whose ID is the button's ID. Otherwise the button's ID is both the tool ID and the
// return value.
INT_PTR CKLVDockingPaneMiniWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    if (!m_hWnd) return -1;
    CPoint ptWindow = point;
    ClientToScreen(&ptWindow);
    CKLVDrawHelpers::ScreenToWindow(const_cast<CKLVDockingPaneMiniWnd*>(this), &ptWindow);
    CKLVDockingPaneCaptionButton* pButton = const_cast<CKLVDockingPaneMiniWnd*>(this)->HitTestCaptionButton(ptWindow);
    if (!pButton) return -1;
    CString strTip;
    if (!strTip.LoadString(pButton->GetID()) || strTip.IsEmpty()) return -1;
    if (pTI) {
        // The tool rectangle is the button rectangle brought into client co-ordinates.
        CRect rcTool = WindowToScreen(pButton->GetRect());
        ScreenToClient(&rcTool);
        pTI->hwnd = m_hWnd;
        pTI->uId = pButton->GetID();
        pTI->rect = rcTool;
        pTI->lpszText = _strdup(strTip);
    }
    return static_cast<INT_PTR>(pButton->GetID());
}

// ---------------------------------------------------------------------------------------------

void CKLVDockingPaneMiniWnd::Copy(CKLVDockingPaneMiniWnd* pSource, CKLVDockingLayout* pLayout, CKLVDockingNodeMap* pMap) {
    // The source's top container is cloned into pLayout, recording node pairs in pMap. The clone
    // is kept only if it is a splitter container. After that, the window rectangle and roll state
    // are copied, and a window is made if this layout is live.
    if (!pSource || !pLayout) return;
    CKLVDockingNode* pTop = pSource->m_pTopContainer ? pSource->m_pTopContainer->Clone(pLayout, pMap) : nullptr;
    if (pTop && pTop->GetType() == typeSplitterContainer) {
        m_pTopContainer = static_cast<CKLVDockingSplitterContainer*>(pTop);
        m_pTopContainer->SetParentContainer(this);
    }
    m_rcWindow = pSource->m_rcWindow;
    m_bCollapseMode = pSource->m_bCollapseMode;
    m_roll.nFullHeight = pSource->m_roll.nFullHeight;
    if (m_bCollapseMode) {
        // Copied rolled up: the next mouse over the caption rolls it out.
        m_rcWindow.bottom = m_rcWindow.top + GetThemeCaptionHeight() + 8;
        m_roll.nStepCount = pSource->m_roll.nStepCount;
        m_roll.nCurrentStep = -1;
        m_bExpanded = FALSE;
    }
    CreateLiveWindow();
}

void CKLVDockingPaneMiniWnd::CreateLiveWindow() {
    CKLVDockingPaneManager* pManager = GetManager();
    // Clones made for a layout that is not the manager's current one, or for a detached layout,
    // stay windowless. A second call after the window exists does nothing.
    if (m_hWnd || !pManager || !m_pLayout || m_pLayout != pManager->GetLayout() || m_pLayout->IsDetached()) return;
    Create(m_rcWindow);
    if (m_pTopContainer) {
        // After Create, the top container is sited on this frame and told of the change before the
        // frame handles OnChildChanged.
        m_pTopContainer->SetDockingSite(this);
        m_pTopContainer->OnParentChanged(m_pTopContainer);
    }
    OnChildChanged(nullptr);
}

BOOL CKLVDockingPaneMiniWnd::DoPropExchange(CKLVPropExchange* pPX) {
    CKLVDockingNode::DoPropExchange(pPX);
    // When storing from a live window, the actual screen rectangle is read first, so the saved
    // rectangle follows moves and resizes.
    if (m_hWnd && pPX->IsStoring()) GetWindowRect(&m_rcWindow);
    PX_Long(pPX, "WindowRectTopPos", m_rcWindow.top);
    PX_Long(pPX, "WindowRectBottomPos", m_rcWindow.bottom);
    PX_Long(pPX, "WindowRectLeftPos", m_rcWindow.left);
    PX_Long(pPX, "WindowRectRightPos", m_rcWindow.right);
    PX_Bool(pPX, "Collapsed", m_bCollapseMode, FALSE);
    PX_Long(pPX, "ExpandedHeight", m_roll.nFullHeight, 0);
    // The top container is written as its record number. On loading, that number is looked up as a
    // splitter-container child of this frame, and a failed lookup fails the load with FALSE.
    long nTop = CKLVDockingLayoutRecords::NumberOf(m_pTopContainer);
    PX_Long(pPX, "TopContaner", nTop);
    if (pPX->IsStoring()) return TRUE;
    const CKLVDockingLayoutRecords* pRecords = CKLVDockingLayoutRecords::Of(pPX);
    CKLVDockingNode* pTop =
        pRecords ? pRecords->FindChild(nTop, CKLVDockingLayoutRecords::Kind(typeSplitterContainer), this) : nullptr;
    if (!pTop) return FALSE;
    m_pTopContainer = static_cast<CKLVDockingSplitterContainer*>(pTop);
    m_pTopContainer->SetParentContainer(this);
    return TRUE;
}

// The new frame node is made by the manager in the target layout. With no manager, or a node of
// another type, the result is nullptr. The frame's own pair is added to pMap after Copy has cloned
// its children into the same map.
CKLVDockingNode* CKLVDockingPaneMiniWnd::Clone(CKLVDockingLayout* pLayout, CKLVDockingNodeMap* pMap, DWORD) {
    CKLVDockingPaneManager* pManager = GetManager();
    CKLVDockingNode* pNew = pManager ? pManager->CreateNode(typeMiniWnd, pLayout) : nullptr;
    if (!pNew || pNew->GetType() != typeMiniWnd) return nullptr;
    auto* pClone = static_cast<CKLVDockingPaneMiniWnd*>(pNew);
    pClone->Copy(this, pLayout, pMap);
    if (pMap) pMap->SetAt(this, pClone);
    return pClone;
}
