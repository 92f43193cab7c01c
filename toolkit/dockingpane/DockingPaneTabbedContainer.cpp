// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"

#include "toolkit/dockingpane/DockingDefines.h"
#include "toolkit/common/PropExchange.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingLayoutRecords.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneCaptionButton.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneTheme.h"
#include "toolkit/dockingpane/DockingSplitterContainer.h"

#include <algorithm>

// Registers runtime class information with CWnd as the base, so GetRuntimeClass and IsKindOf work
// on the container.
IMPLEMENT_DYNAMIC(CKLVDockingPaneTabbedContainer, CWnd)

// Selects the tab under a drag of anything over the window.
class CKLVDockingPaneTabbedContainer::CDropTarget : public COleDropTarget {
public:
    // Holds a plain back pointer. The container owns this object through m_pDropTarget and
    // releases it before its window goes.
    explicit CDropTarget(CKLVDockingPaneTabbedContainer* pContainer) : m_pContainer(pContainer) {}

    // MFC passes the point in client coordinates, which is what HitTest expects. The return value
    // is always DROPEFFECT_NONE, so nothing is ever dropped here; hovering only switches tabs.
    // HitTest returns htCaption (-2) or htNothing (-1) off the tabs, so nTab >= 0 filters those
    // out. Selecting with bActivate and bRelayout both FALSE takes SelectPane's UpdateCaption
    // path, without focusing the pane.
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) override {
        CKLVTabPainter* pPainter = m_pContainer->m_tabs.GetPaintManager();
        if (!pPainter || !pPainter->m_bSelectOnDragOver) return DROPEFFECT_NONE;
        const int nTab = m_pContainer->HitTest(point.x, point.y);
        CKLVDockingPane* pPane = nTab >= 0 ? m_pContainer->GetPaneAt(nTab) : nullptr;
        if (pPane && pPane != m_pContainer->m_pSelectedPane) m_pContainer->SelectPane(pPane, FALSE, FALSE);
        return DROPEFFECT_NONE;
    }
    // Entering is handled like hovering, so the tab under the cursor is selected as soon as the
    // drag arrives.
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState, CPoint point) override {
        return OnDragOver(pWnd, pData, dwKeyState, point);
    }

private:
    CKLVDockingPaneTabbedContainer* m_pContainer;
};

// Adds all five caption buttons once, up front. Whether each one shows is decided on every query
// by IsCaptionButtonVisible.
CKLVDockingPaneTabbedContainer::CKLVDockingPaneTabbedContainer(CKLVDockingLayout* pLayout)
    : CKLVDockingContainer(typeTabbedContainer, pLayout) {
    for (UINT nID : {klvCaptionButtonClose, klvCaptionButtonMaximize, klvCaptionButtonRestore,
                     klvCaptionButtonAutoHide, klvCaptionButtonMenu})
        AddCaptionButton(nID, this);
}

// Clears the tab items and the drop target while the window still exists, then destroys the window
// if it has one.
CKLVDockingPaneTabbedContainer::~CKLVDockingPaneTabbedContainer() {
    m_tabs.DeleteAllItems();
    m_pDropTarget.reset();
    if (m_hWnd) DestroyWindow();
}

// The site must be stored before AttachPane, because AttachPane may create the window under
// GetDockingSite(). AttachPane already selects the pane, so the SelectPane call that follows only
// activates and focuses it again.
void CKLVDockingPaneTabbedContainer::Init(CKLVDockingPane* pPane, CWnd* pSite) {
    m_pDockingSite = pSite;
    m_szDocking = pPane->m_szDocking;
    m_rcWindow = pPane->GetPaneWindowRect();
    AttachPane(pPane, TRUE);
    SelectPane(pPane, TRUE, TRUE);
}

// Without a live site window nothing is created. The window starts with an empty rectangle;
// OnSizeParent later moves it into place.
void CKLVDockingPaneTabbedContainer::CreateContainerWindow() {
    CWnd* pSite = GetDockingSite();
    if (!AfxGetSafeHwnd(pSite)) return;
    if (!CreateEx(0, "KLVDockingPaneTabbedContainer", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  CRect(0, 0, 0, 0), pSite, 0))
        return;
    // The caption buttons and the tabs name themselves through the hit test.
    EnableToolTips(TRUE);
    m_pDropTarget = std::make_unique<CDropTarget>(this);
    m_pDropTarget->Register(this);
}

// Returns if the window already exists, if the container is empty, or if it has no live layout.
// Each pane added later still creates the window through AttachPane.
void CKLVDockingPaneTabbedContainer::CreateLiveWindow() {
    // An empty holder takes its window with its first pane, as a new one does.
    if (m_hWnd || IsEmpty() || !m_pLayout || m_pLayout->IsDetached()) return;
    CreateContainerWindow();
    if (m_hWnd && m_pParentContainer && m_pParentContainer->GetType() == typeAutoHidePanel) ShowWindow(SW_HIDE);
    RequestLayout();
}

// Setting m_bEnsureSelectedTab makes the next OnSizeParent call SetWindowPos even when the
// rectangle has not changed.
void CKLVDockingPaneTabbedContainer::RequestLayout() {
    m_bEnsureSelectedTab = TRUE;
    if (CKLVDockingPaneManager* pManager = GetManager()) pManager->RecalcLayout(this, TRUE);
}

// Without a layout, nothing happens. A detached layout gets no window, so its containers stay as
// data.
void CKLVDockingPaneTabbedContainer::AttachPane(CKLVDockingPane* pPane, BOOL bSelect) {
    if (!m_pLayout) return;
    if (!m_hWnd && !m_pLayout->IsDetached()) CreateContainerWindow();
    // Panes are appended at the tail, so tab order is attach order.
    m_lstPanes.AddTail(pPane);
    pPane->SetParentContainer(this);
    pPane->SetDockingSite(GetDockingSite());
    RequestLayout();
    // The appended pane always becomes the selected one. bSelect only decides whether it is also
    // activated and focused.
    SelectPane(pPane, bSelect, TRUE);
    if (m_pParentContainer) m_pParentContainer->OnChildChanged(this);
}

// Activation runs even when pPane is already selected, so callers can use this method just to
// re-activate.
void CKLVDockingPaneTabbedContainer::SelectPane(CKLVDockingPane* pPane, BOOL bActivate, BOOL bRelayout) {
    if (pPane != m_pSelectedPane) {
        m_pSelectedPane = pPane;
        // bRelayout asks the manager for a full layout and tells the parent. Otherwise only the
        // tabs, the pane windows and the caption are refreshed in place.
        if (bRelayout) {
            RequestLayout();
            if (m_pParentContainer) m_pParentContainer->OnChildChanged(this);
        } else {
            UpdateCaption();
        }
        // Scrolls the tab row to the new selection only when its tab item already exists and a tab
        // painter is present.
        if (CKLVTabManagerItem* pItem = FindItem(pPane); pItem && m_tabs.GetPaintManager()) m_tabs.EnsureVisible(pItem);
    }
    if (!bActivate) return;
    CKLVDockingPaneManager* pManager = GetManager();
    // The manager hears about the active pane only while this container holds the focus.
    if (m_bActive && pManager) pManager->SetActivePane(TRUE, m_pSelectedPane);
    if (m_pSelectedPane) m_pSelectedPane->SetFocus();
}

// A node that is not in this container is ignored.
void CKLVDockingPaneTabbedContainer::RemovePane(CKLVDockingNode* pNode) {
    POSITION pos = m_lstPanes.Find(pNode);
    if (!pos) return;
    m_lstPanes.RemoveAt(pos);
    // The tabs are rebuilt before the parent hears of the change, so the parent sees the reduced
    // tab set.
    UpdateTabs();
    pNode->SetParentContainer(nullptr);
    if (m_pParentContainer) m_pParentContainer->OnChildChanged(this);
    // When the last pane leaves, the container reports itself inactive, drops its drop target and
    // loses its window. A later AttachPane can create a new window.
    if (m_lstPanes.IsEmpty()) {
        CKLVDockingPaneManager* pManager = GetManager();
        if (m_bActive && pManager) pManager->SetActivePane(FALSE, m_pSelectedPane);
        m_bActive = FALSE;
        m_pDropTarget.reset();
        if (m_hWnd) DestroyWindow();
    }
    RequestLayout();
    if (pNode == m_pSelectedPane) {
        // Cleared first so that the last pane (or none) counts as a new selection.
        m_pSelectedPane = nullptr;
        // Example: with panes A, B, C and B selected, removing B selects C. Removing the only pane
        // selects nothing.
        SelectPane(static_cast<CKLVDockingPane*>(GetLastPane()), TRUE, TRUE);
    }
    // A tab drag on the removed pane cannot continue, so it is ended.
    if (pNode == m_pTrackingPane) EndTabTracking();
}

// m_nLockReposition blocks re-entry while the items are rebuilt, and it also makes UpdateCaption
// return early during that time.
void CKLVDockingPaneTabbedContainer::UpdateTabs() {
    if (m_nLockReposition) return;
    ++m_nLockReposition;
    m_tabs.DeleteAllItems();
    // One item is created per pane in list order, and the selected pane's item is marked.
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* pPane = static_cast<CKLVDockingPane*>(GetNext(pos));
        CKLVTabManagerItem* pItem = m_tabs.AddPaneItem(pPane);
        if (pPane == m_pSelectedPane) m_tabs.SetSelectedItem(pItem);
    }
    --m_nLockReposition;
    // The rebuilt tabs may move the caption buttons under a still cursor. The buttons are
    // rechecked against the current cursor position, and the window is repainted when
    // CheckCaptionButtons reports a change.
    if (m_hWnd) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (CheckCaptionButtons(pt)) Invalidate(FALSE);
    }
}

// Resets this container's own state before copying from pSource. With pMap, each pane is cloned
// into this layout and the source is left intact. Without pMap, panes are moved out of the source,
// and panes with any bit of dwIgnoredOptions stay behind.
void CKLVDockingPaneTabbedContainer::CopyFrom(CKLVDockingPaneTabbedContainer* pSource, CKLVDockingNodeMap* pMap,
                                              DWORD dwIgnoredOptions) {
    m_bActive = FALSE;
    if (CKLVDockingPaneManager* pManager = GetManager()) m_pDockingSite = pManager->GetSite();
    m_pTrackingPane = nullptr;
    m_pSelectedPane = nullptr;
    m_rcWindow = pSource->m_rcWindow;
    m_szDocking = pSource->m_szDocking;
    m_bCaptionVisible = TRUE;
    m_nLockReposition = 0;

    // Iterates over a snapshot of the list, because RemovePane changes pSource->m_lstPanes during
    // the move.
    CKLVDockingNodeList lstPanes;
    lstPanes.AddTail(&pSource->m_lstPanes);
    CKLVDockingPane* pSelect = nullptr;
    for (POSITION pos = lstPanes.GetHeadPosition(); pos;) {
        auto* pPane = static_cast<CKLVDockingPane*>(lstPanes.GetNext(pos));
        if (pMap) {
            auto* pClone = static_cast<CKLVDockingPane*>(pPane->Clone(m_pLayout, pMap));
            // A pane that fails to clone is left out.
            if (!pClone) continue;
            AttachPane(pClone, FALSE);
            if (pPane == pSource->m_pSelectedPane) pSelect = pClone;
        } else {
            if (pPane->GetOptions() & dwIgnoredOptions) continue;
            const BOOL bWasSelected = pPane == pSource->m_pSelectedPane;
            pSource->RemovePane(pPane);
            AttachPane(pPane, FALSE);
            // Example: source panes A, B, C with B selected and A ignored. B becomes pSelect, and
            // C does not replace it. If the source's selected pane stayed behind, the first moved
            // pane is chosen.
            if (bWasSelected || !pSelect) pSelect = pPane;
        }
    }
    // AttachPane selected each pane as it came in, so the intended pane is selected again at the
    // end, without activation.
    if (pSelect) SelectPane(pSelect, FALSE, TRUE);
}

// The base class is exchanged first, then the child count, the selection number and the children,
// in that order.
BOOL CKLVDockingPaneTabbedContainer::DoPropExchange(CKLVPropExchange* pPX) {
    CKLVDockingNode::DoPropExchange(pPX);
    const long nCount = KLVExchangeChildCount(pPX, this);
    // The selected pane's record number is what gets stored. PX_Long passes 0 as its default
    // argument.
    long nSelected = CKLVDockingLayoutRecords::NumberOf(m_pSelectedPane);
    PX_Long(pPX, "Selected", nSelected, 0);
    // On loading, each pane read is attached in turn. If reading the children fails, the whole
    // exchange fails and the selection is not touched.
    if (!KLVExchangeChildren(pPX, this, nCount, CKLVDockingLayoutRecords::Kind(typePane),
                             [this](CKLVDockingNode* pPane) { AttachPane(static_cast<CKLVDockingPane*>(pPane), FALSE); }))
        return FALSE;
    if (pPX->IsLoading()) {
        // A number that names none of these panes keeps the selection the attaching made.
        const CKLVDockingLayoutRecords* pRecords = CKLVDockingLayoutRecords::Of(pPX);
        // Looks up the record number among pane records. It must also be one of this container's
        // own children to be selected.
        CKLVDockingNode* pSelected = pRecords->Find(nSelected, CKLVDockingLayoutRecords::Kind(typePane));
        if (pSelected && HasChild(pSelected)) SelectPane(static_cast<CKLVDockingPane*>(pSelected), TRUE, TRUE);
    }
    return TRUE;
}

// Returns null when there is no manager or the manager cannot create a node of this type.
CKLVDockingNode* CKLVDockingPaneTabbedContainer::Clone(CKLVDockingLayout* pLayout, CKLVDockingNodeMap* pMap,
                                                       DWORD dwIgnoredOptions) {
    CKLVDockingPaneManager* pManager = GetManager();
    auto* pClone =
        pManager ? static_cast<CKLVDockingPaneTabbedContainer*>(pManager->CreateNode(m_nType, pLayout)) : nullptr;
    if (!pClone) return nullptr;
    pClone->CopyFrom(this, pMap, dwIgnoredOptions);
    // The original-to-clone pair is recorded only after the copy is complete.
    if (pMap) pMap->SetAt(this, pClone);
    return pClone;
}

// When no pane is selected, the result is an empty string.
CString CKLVDockingPaneTabbedContainer::GetCaptionText() const {
    return m_pSelectedPane ? m_pSelectedPane->GetTitle() : CString();
}

// All four conditions must hold, so an empty container never shows a caption, and neither does one
// whose selected pane has optionNoCaption.
BOOL CKLVDockingPaneTabbedContainer::IsCaptionVisible() const {
    const CKLVDockingPaneTheme* pTheme = GetPaintManager();
    return m_bCaptionVisible && m_pSelectedPane && !(m_pSelectedPane->GetOptions() & CKLVDockingPane::optionNoCaption) &&
           pTheme && pTheme->m_bShowCaption;
}

// A relayout is requested only when the setting actually changes.
void CKLVDockingPaneTabbedContainer::ShowCaption(BOOL bShow) {
    if (m_bCaptionVisible == bShow) return;
    m_bCaptionVisible = bShow;
    RequestLayout();
}

BOOL CKLVDockingPaneTabbedContainer::IsTabsVisible() const {
    // Inside the auto-hide sliding window the panel's own tabs stand for the panes.
    const CWnd* pParent = m_hWnd ? CWnd::FromHandlePermanent(::GetParent(m_hWnd)) : nullptr;
    // The parent is recognised by comparing its runtime class name as a string.
    if (pParent && lstrcmpA(pParent->GetRuntimeClass()->m_lpszClassName, "CKLVDockingPaneAutoHideWnd") == 0)
        return FALSE;
    // Two or more panes always show tabs. A single pane shows them only if the theme says so, and
    // with no theme there are none.
    if (GetCount() > 1) return TRUE;
    const CKLVDockingPaneTheme* pTheme = GetPaintManager();
    return pTheme && pTheme->m_bShowTabsForOnePane;
}

// m_nCaptionDirection is read as: 0 horizontal, 2 vertical when docked top or bottom, 3 vertical
// when the window is wider than tall (300x100 gives TRUE), anything else vertical. Without a
// manager the setting counts as 0.
BOOL CKLVDockingPaneTabbedContainer::IsCaptionVertical() const {
    const CKLVDockingPaneManager* pManager = GetManager();
    const int nSetting = pManager ? pManager->m_nCaptionDirection : 0;
    switch (nSetting) {
    case 0: return FALSE;
    case 2: {
        const int nSide = pManager->GetNodeSide(this);
        return nSide == klvDockTop || nSide == klvDockBottom;
    }
    case 3: return m_rcWindow.Width() > m_rcWindow.Height();
    default: return TRUE;
    }
}

BOOL CKLVDockingPaneTabbedContainer::IsHidden() const {
    return m_pParentContainer && m_pParentContainer->GetType() == typeAutoHidePanel;
}

// Returns null when the tab row gives no item for nTab.
CKLVDockingPane* CKLVDockingPaneTabbedContainer::GetPaneAt(int nTab) const {
    CKLVTabManagerItem* pItem = m_tabs.GetItem(nTab);
    return pItem ? m_tabs.GetItemPane(pItem) : nullptr;
}

// A linear search over the tab items. It returns null for a pane that has no tab yet, for example
// before UpdateTabs has rebuilt the items.
CKLVTabManagerItem* CKLVDockingPaneTabbedContainer::FindItem(const CKLVDockingPane* pPane) const {
    for (int i = 0; i < m_tabs.GetItemCount(); i++)
        if (m_tabs.GetItemPane(m_tabs.GetItem(i)) == pPane) return m_tabs.GetItem(i);
    return nullptr;
}

// Works on a copy of rc. Without a theme the whole rectangle is pane area. The const_cast is
// needed because the theme's API takes a non-const container.
CRect CKLVDockingPaneTabbedContainer::GetPaneArea(CRect rc) const {
    if (CKLVDockingPaneTheme* pTheme = GetPaintManager())
        pTheme->AdjustClientRect(const_cast<CKLVDockingPaneTabbedContainer*>(this), rc, TRUE);
    return rc;
}

// Takes x and y in client coordinates. The caption is checked first: a point inside the client
// area but outside what remains after the theme removes the caption is htCaption.
int CKLVDockingPaneTabbedContainer::HitTest(int x, int y) const {
    if (!m_hWnd) return htNothing;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (IsCaptionVisible() && rcClient.PtInRect(CPoint(x, y))) {
        CRect rcBelowCaption = rcClient;
        if (CKLVDockingPaneTheme* pTheme = GetPaintManager())
            pTheme->AdjustCaptionRect(const_cast<CKLVDockingPaneTabbedContainer*>(this), rcBelowCaption);
        if (!rcBelowCaption.PtInRect(CPoint(x, y))) return htCaption;
    }
    // Hidden tabs are never hit, so a point in the pane area or a hidden tab row yields htNothing.
    if (!IsTabsVisible()) return htNothing;
    CKLVTabManagerItem* pItem = m_tabs.HitTest(CPoint(x, y));
    return pItem ? pItem->GetIndex() : htNothing;
}

// Every pane is sized to the same area, but only the selected pane's window is shown. Switching
// tabs therefore only changes which window is visible.
void CKLVDockingPaneTabbedContainer::LayoutPanes(const CRect& rcPaneArea) {
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* pPane = static_cast<CKLVDockingPane*>(GetNext(pos));
        pPane->ShowPaneWindow(pPane == m_pSelectedPane);
        pPane->OnSizeParent(GetDockingSite(), rcPaneArea, nullptr);
    }
}

// The site and rectangle are stored even during a measuring pass, which returns before anything
// moves.
void CKLVDockingPaneTabbedContainer::OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
    SetDockingSite(pSite);
    m_rcWindow = rect;
    if (IsMeasuringPass(pParams)) return;
    if (m_hWnd) {
        CRect rcOld;
        GetWindowRect(&rcOld);
        // The old rectangle is converted to the parent's client coordinates so it can be compared
        // with rect.
        if (CWnd* pParent = GetParent()) pParent->ScreenToClient(&rcOld);
        if (rcOld != rect || m_bEnsureSelectedTab) {
            SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            Invalidate(FALSE);
        }
        // The forced move is one-shot: the flag is cleared here whether or not the window moved.
        m_bEnsureSelectedTab = FALSE;
    }
    UpdateTabs();
    if (CKLVDockingPaneCaptionButton* pPin = FindCaptionButton(klvCaptionButtonAutoHide)) {
        const CKLVDockingPaneManager* pManager = GetManager();
        // The pin state is 3 under an auto-hide panel, 0 on a floating site and 1 when docked.
        // IsCaptionButtonVisible shows the pin only when bit 1 is set, so a floating container
        // hides it.
        pPin->SetState(IsHidden() ? 3 : pManager && pManager->IsFloatingSite(GetDockingSite()) ? 0 : 1);
    }
    LayoutPanes(GetPaneArea(rect));
}

// Skipped without a window or a parent, and while UpdateTabs holds the lock. The layout uses the
// stored m_rcWindow, then the parent is asked to refresh its caption too.
void CKLVDockingPaneTabbedContainer::UpdateCaption() {
    if (!m_hWnd || !m_pParentContainer || m_nLockReposition) return;
    UpdateTabs();
    LayoutPanes(GetPaneArea(m_rcWindow));
    Invalidate(FALSE);
    m_pParentContainer->UpdateCaption();
}

// The container counts as active when the focus is on its window or a descendant, or on a window
// owned by one of those, such as a popup.
void CKLVDockingPaneTabbedContainer::UpdateActiveState() {
    if (!m_hWnd || IsEmpty()) return;
    HWND hWndFocus = ::GetFocus();
    HWND hWndOwner = hWndFocus ? ::GetWindow(hWndFocus, GW_OWNER) : nullptr;
    const BOOL bActive = hWndFocus && (hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus) ||
                                       (hWndOwner && (hWndOwner == m_hWnd || ::IsChild(m_hWnd, hWndOwner))));
    CKLVDockingPaneManager* pManager = GetManager();
    if (bActive != m_bActive) {
        m_bActive = bActive;
        m_tabs.SetActive(bActive);
        if (pManager) pManager->SetActivePane(bActive, m_pSelectedPane);
        Invalidate(FALSE);
    } else if (bActive && pManager && pManager->GetActivePane() != m_pSelectedPane) {
        pManager->SetActivePane(TRUE, m_pSelectedPane);
    }
}

// A null parent only clears the pointer. Otherwise the window moves under the parent's pane window
// if it has one, and every pane takes the parent's docking site.
void CKLVDockingPaneTabbedContainer::SetParentContainer(CKLVDockingNode* pContainer) {
    m_pParentContainer = pContainer;
    if (!pContainer) return;
    HWND hWndParent = pContainer->GetPaneHwnd();
    if (m_hWnd && hWndParent && ::GetParent(m_hWnd) != hWndParent) ::SetParent(m_hWnd, hWndParent);
    for (POSITION pos = GetHeadPosition(); pos;) GetNext(pos)->SetDockingSite(pContainer->GetDockingSite());
}

// Moving into an auto-hide panel hides the window instead of reparenting it.
void CKLVDockingPaneTabbedContainer::OnParentChanged(CKLVDockingNode* pNode) {
    m_pDockingSite = pNode->GetDockingSite();
    m_bCaptionVisible = TRUE;
    if (!m_hWnd) return;
    if (pNode->GetType() == typeAutoHidePanel) ShowWindow(SW_HIDE);
    // A container moved into a floating frame (or back) takes its window along.
    else if (HWND hWndSite = AfxGetSafeHwnd(m_pDockingSite); hWndSite && ::GetParent(m_hWnd) != hWndSite)
        ::SetParent(m_hWnd, hWndSite);
}

// With no selection, the close, auto-hide and menu buttons are hidden. Maximize and restore take
// turns by m_bMaximized, and any other id is shown.
BOOL CKLVDockingPaneTabbedContainer::IsCaptionButtonVisible(CKLVDockingPaneCaptionButton* pButton) {
    const DWORD dwOptions = m_pSelectedPane ? m_pSelectedPane->GetOptions() : 0;
    switch (pButton->GetID()) {
    case klvCaptionButtonClose: return m_pSelectedPane && !(dwOptions & CKLVDockingPane::optionNoClose);
    case klvCaptionButtonAutoHide:
        return m_pSelectedPane && !(dwOptions & CKLVDockingPane::optionNoHide) && (pButton->GetState() & 1);
    case klvCaptionButtonMenu: return m_pSelectedPane && (dwOptions & CKLVDockingPane::optionMenuButton);
    case klvCaptionButtonMaximize: return CanMaximise() && !m_bMaximized;
    case klvCaptionButtonRestore: return CanMaximise() && m_bMaximized;
    default: return TRUE;
    }
}

// Maximising needs a splitter parent, the manager's permission, and more than one tabbed container
// collected by that splitter.
BOOL CKLVDockingPaneTabbedContainer::CanMaximise() const {
    const CKLVDockingPaneManager* pManager = GetManager();
    if (!m_pParentContainer || m_pParentContainer->GetType() != typeSplitterContainer || !pManager ||
        !pManager->m_bAllowMaximize)
        return FALSE;
    CKLVDockingNodeList lstTabbed;
    static_cast<CKLVDockingSplitterContainer*>(m_pParentContainer)->CollectChildren(typeTabbedContainer, &lstTabbed);
    return lstTabbed.GetCount() > 1;
}

// Sets this container's flag and clears it on every other collected container, so only one of them
// stays maximised.
void CKLVDockingPaneTabbedContainer::Maximise() {
    if (!m_pParentContainer || m_pParentContainer->GetType() != typeSplitterContainer) return;
    CKLVDockingNodeList lstTabbed;
    static_cast<CKLVDockingSplitterContainer*>(m_pParentContainer)->CollectChildren(typeTabbedContainer, &lstTabbed);
    for (POSITION pos = lstTabbed.GetHeadPosition(); pos;) {
        auto* pTabbed = static_cast<CKLVDockingPaneTabbedContainer*>(lstTabbed.GetNext(pos));
        pTabbed->m_bMaximized = pTabbed == this;
    }
    if (CKLVDockingPaneManager* pManager = GetManager()) pManager->RecalcLayout(this, FALSE);
}

// Clears only this container's own flag and recalculates the layout.
void CKLVDockingPaneTabbedContainer::Restore() {
    m_bMaximized = FALSE;
    if (CKLVDockingPaneManager* pManager = GetManager()) pManager->RecalcLayout(this, FALSE);
}

// Returns FALSE when this container is the maximised one. Otherwise it returns TRUE if any
// collected container is flagged.
BOOL CKLVDockingPaneTabbedContainer::IsSiblingMaximised() const {
    const CKLVDockingPaneManager* pManager = GetManager();
    if (m_bMaximized || !m_pParentContainer || m_pParentContainer->GetType() != typeSplitterContainer || !pManager ||
        !pManager->m_bAllowMaximize)
        return FALSE;
    CKLVDockingNodeList lstTabbed;
    static_cast<CKLVDockingSplitterContainer*>(m_pParentContainer)->CollectChildren(typeTabbedContainer, &lstTabbed);
    for (POSITION pos = lstTabbed.GetHeadPosition(); pos;)
        if (static_cast<CKLVDockingPaneTabbedContainer*>(lstTabbed.GetNext(pos))->m_bMaximized) return TRUE;
    return FALSE;
}

// The base class fills in the defaults. An empty container keeps them unchanged, without the frame
// added.
void CKLVDockingPaneTabbedContainer::GetMinMaxInfo(LPMINMAXINFO pMinMaxInfo) const {
    CKLVDockingNode::GetMinMaxInfo(pMinMaxInfo);
    if (IsEmpty()) return;
    if (IsSiblingMaximised()) {
        // A maximised sibling squeezes this container to zero along the splitter's direction; only
        // the frame size is then added on top.
        const BOOL bHorizontal = static_cast<CKLVDockingSplitterContainer*>(m_pParentContainer)->IsHorizontal();
        (bHorizontal ? pMinMaxInfo->ptMaxTrackSize.x : pMinMaxInfo->ptMaxTrackSize.y) = 0;
    } else {
        // The panes' limits are intersected so every pane fits. Minimum widths of 100 and 150 give
        // 150, and maximum widths of 400 and 300 give 300.
        for (POSITION pos = GetHeadPosition(); pos;) {
            MINMAXINFO mmi;
            GetNext(pos)->GetMinMaxInfo(&mmi);
            pMinMaxInfo->ptMinTrackSize.x = std::max(pMinMaxInfo->ptMinTrackSize.x, mmi.ptMinTrackSize.x);
            pMinMaxInfo->ptMinTrackSize.y = std::max(pMinMaxInfo->ptMinTrackSize.y, mmi.ptMinTrackSize.y);
            pMinMaxInfo->ptMaxTrackSize.x = std::min(pMinMaxInfo->ptMaxTrackSize.x, mmi.ptMaxTrackSize.x);
            pMinMaxInfo->ptMaxTrackSize.y = std::min(pMinMaxInfo->ptMaxTrackSize.y, mmi.ptMaxTrackSize.y);
        }
    }
    AddFrameToMinMaxInfo(pMinMaxInfo);
}

// The frame is measured by letting the theme cut a 1000x1000 rectangle. If the pane area comes
// back 1000x960, then 0 and 40 are added to every limit.
void CKLVDockingPaneTabbedContainer::AddFrameToMinMaxInfo(LPMINMAXINFO pMinMaxInfo) const {
    // The caption and the tab row come on top of what the panes ask for.
    const CRect rcFull(0, 0, 1000, 1000);
    const CRect rcArea = GetPaneArea(rcFull);
    const CSize szFrame(rcFull.Width() - rcArea.Width(), rcFull.Height() - rcArea.Height());
    pMinMaxInfo->ptMinTrackSize.x += szFrame.cx;
    pMinMaxInfo->ptMinTrackSize.y += szFrame.cy;
    pMinMaxInfo->ptMaxTrackSize.x += szFrame.cx;
    pMinMaxInfo->ptMaxTrackSize.y += szFrame.cy;
}

// Without a theme nothing is hit. The caption strip is its height plus 3 pixels, along the left
// edge when vertical and along the top otherwise.
BOOL CKLVDockingPaneTabbedContainer::PtInCaptionOrTabs(CRect& rcWindow, int x, int y) const {
    const CKLVDockingPaneTheme* pTheme = GetPaintManager();
    if (!pTheme) return FALSE;
    CRect rcCaption = rcWindow;
    if (IsCaptionVisible()) {
        if (IsCaptionVertical()) rcCaption.right = rcCaption.left + pTheme->GetCaptionHeight() + 3;
        else rcCaption.bottom = rcCaption.top + pTheme->GetCaptionHeight() + 3;
    } else if (m_pParentContainer && m_pParentContainer->GetPaneHwnd()) {
        ::GetWindowRect(m_pParentContainer->GetPaneHwnd(), &rcCaption);
    }
    if (rcCaption.PtInRect(CPoint(x, y))) return TRUE;
    if (!IsTabsVisible()) return FALSE;
    CRect rcTabs = rcWindow;
    rcTabs.top = rcTabs.bottom - pTheme->GetTabRowHeight();
    // rcWindow is shrunk only when the point missed the caption and the tabs are shown, whether or
    // not the tab row is hit.
    rcWindow.bottom -= pTheme->GetTabRowHeight();
    return rcTabs.PtInRect(CPoint(x, y));
}

// The selected pane takes the focus only if it has a child window; otherwise this container's own
// window takes it.
void CKLVDockingPaneTabbedContainer::TakeFocus() {
    if (m_pSelectedPane && m_pSelectedPane->GetChild()) m_pSelectedPane->SetFocus();
    else if (m_hWnd) CWnd::SetFocus();
    if (CKLVDockingPaneManager* pManager = GetManager()) pManager->CheckFocus();
}

// ---------------------------------------------------------------------------------------------

CKLVTabPainter* CKLVDockingTabbedContainerTabs::GetPaintManager() const {
    // Returns null when the container has no theme.
    CKLVDockingPaneTheme* pTheme = m_pContainer->GetPaintManager();
    return pTheme ? pTheme->GetPanelPaintManager() : nullptr;
}

// With a window, a repaint is enough. Without one, the manager redraws the panes instead.
void CKLVDockingTabbedContainerTabs::Reposition() {
    if (m_pContainer->GetSafeHwnd()) m_pContainer->Invalidate(FALSE);
    else if (CKLVDockingPaneManager* pManager = m_pContainer->GetManager()) pManager->RedrawPanes();
}

// The animation flag is ignored, and nothing happens while the container has no window.
void CKLVDockingTabbedContainerTabs::RedrawControl(const RECT* lpRect, BOOL) {
    if (m_pContainer->GetSafeHwnd()) ::InvalidateRect(m_pContainer->GetSafeHwnd(), lpRect, FALSE);
}
