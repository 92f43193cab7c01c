// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingLayout.h"

#include "toolkit/dockingpane/DockingClientNode.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneAutoHidePanel.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneMiniWnd.h"
#include "toolkit/dockingpane/DockingPaneSplitter.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"
#include "toolkit/dockingpane/DockingSplitterContainer.h"

// Both nodes come from the manager's factory with this layout as their owner, and the top
// container is initialised around the client only when both were made.
CKLVDockingLayout::CKLVDockingLayout(CKLVDockingPaneManager* pManager) : m_pManager(pManager) {
    m_pClient = static_cast<CKLVDockingClientNode*>(pManager->CreateNode(CKLVDockingNode::typeClient, this));
    m_pTopContainer =
        static_cast<CKLVDockingSplitterContainer*>(pManager->CreateNode(CKLVDockingNode::typeSplitterContainer, this));
    if (m_pTopContainer && m_pClient) m_pTopContainer->Init(m_pClient, TRUE, pManager->GetSite());
}

// Clear releases every node that is still registered with this layout.
CKLVDockingLayout::~CKLVDockingLayout() { Clear(); }

void CKLVDockingLayout::Clear() {
    // Take the list first: each node unlinks itself as it goes.
    CKLVDockingNodeList lstNodes;
    // The nodes are moved to a local list and m_lstNodes is emptied before any release. Any
    // OnNodeDestroyed call made during the loop then finds nothing to remove and cannot disturb
    // the walk.
    lstNodes.AddTail(&m_lstNodes);
    m_lstNodes.RemoveAll();
    m_lstPanes.RemoveAll();
    m_pTopContainer = nullptr;
    m_pClient = nullptr;
    // Panels are nodes made through the factory, so they are only forgotten here and get released
    // from the node list below. The margin bars are owned outright, so reset destroys them.
    for (auto& pPanel : m_pPanels) pPanel = nullptr;
    for (auto& pBar : m_pMarginBars) pBar.reset();
    for (POSITION pos = lstNodes.GetHeadPosition(); pos;) {
        CKLVDockingNode* pNode = lstNodes.GetNext(pos);
        // A container that something still holds must not stay on the site as a stale window.
        if (pNode->GetType() == CKLVDockingNode::typeTabbedContainer && pNode->GetPaneHwnd())
            static_cast<CKLVDockingPaneTabbedContainer*>(pNode)->DestroyWindow();
        // Each node is detached from this layout before the layout's reference is dropped.
        pNode->ForgetLayout();
        pNode->Release();
    }
}

// Removing a node that is not in the list does nothing.
void CKLVDockingLayout::OnNodeDestroyed(CKLVDockingNode* pNode) {
    if (POSITION pos = m_lstNodes.Find(pNode)) m_lstNodes.RemoveAt(pos);
}

// This is a linear search that returns the first record for the pane, or null when the pane has
// none.
CKLVDockingPaneInfo* CKLVDockingLayout::FindPaneInfo(const CKLVDockingPane* pPane) {
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos;) {
        CKLVDockingPaneInfo& info = m_lstPanes.GetNext(pos);
        if (info.pPane == pPane) return &info;
    }
    return nullptr;
}

// Duplicates are not checked. A second call adds a second record, and FindPaneInfo only ever
// returns the first one.
void CKLVDockingLayout::AddPane(CKLVDockingPane* pPane) {
    CKLVDockingPaneInfo info;
    info.pPane = pPane;
    m_lstPanes.AddTail(info);
}

// Every record's pane must be non-null. Holders that are still null add null entries, which match
// no node. A tabbed container named here survives tidying even when it is empty.
void CKLVDockingLayout::Tidy() {
    CKLVDockingNodeList lstReferenced;
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos;) {
        const CKLVDockingPaneInfo& info = m_lstPanes.GetNext(pos);
        lstReferenced.AddTail(info.pDockingHolder);
        lstReferenced.AddTail(info.pFloatingHolder);
        lstReferenced.AddTail(info.pPane->GetContainer());
    }
    // Each pass stops at its first change, so one removal can expose the next. For example, an
    // unreferenced tabbed container is the only child of a splitter: pass 1 discards the
    // container, pass 2 the now empty splitter, and pass 3 finds nothing to change.
    while (TidyPass(lstReferenced)) {
    }
}

// The node is dropped from the node list, detached, and then released, in that order.
void CKLVDockingLayout::Discard(CKLVDockingNode* pNode) {
    OnNodeDestroyed(pNode);
    pNode->ForgetLayout();
    pNode->Release();
}

// One pass; TRUE when it changed something (the pass ends there).
BOOL CKLVDockingLayout::TidyPass(const CKLVDockingNodeList& lstReferenced) {
    for (POSITION pos = m_lstNodes.GetHeadPosition(); pos;) {
        CKLVDockingNode* pNode = m_lstNodes.GetNext(pos);
        // The top container roots the tree; it is never discarded.
        if (pNode == m_pTopContainer) continue;
        CKLVDockingNode* pParent = pNode->GetContainer();
        // A tabbed container is kept only while some pane record names it as a holder or as its
        // current container.
        if (pNode->GetType() == CKLVDockingNode::typeTabbedContainer) {
            if (lstReferenced.Find(pNode)) continue;
            if (pParent) pParent->RemovePane(pNode);
            Discard(pNode);
            return TRUE;
        }
        // A floating frame is kept while it still has a top container.
        if (pNode->GetType() == CKLVDockingNode::typeMiniWnd) {
            if (static_cast<CKLVDockingPaneMiniWnd*>(pNode)->GetTopContainer()) continue;
            Discard(pNode);
            return TRUE;
        }
        if (pNode->GetType() != CKLVDockingNode::typeSplitterContainer) continue;
        auto* pSplitter = static_cast<CKLVDockingSplitterContainer*>(pNode);
        if (pSplitter->GetCount() == 0) {
            if (pParent) pParent->RemovePane(pNode);
            Discard(pNode);
            return TRUE;
        }
        // This collapses a chain. If this splitter has one child and its parent splitter has only
        // this splitter, the parent takes over the child directly and the middle splitter is
        // discarded.
        if (pSplitter->GetCount() == 1 && pParent && pParent->GetType() == CKLVDockingNode::typeSplitterContainer &&
            static_cast<CKLVDockingSplitterContainer*>(pParent)->GetCount() == 1) {
            static_cast<CKLVDockingSplitterContainer*>(pParent)->TakeOnlyChild(pSplitter);
            Discard(pNode);
            return TRUE;
        }
    }
    return FALSE;
}

// The method climbs from the node through its containers. An auto-hide panel gives its own side,
// and a floating frame gives nSideFloating. At the first splitter that also contains the client,
// the side is chosen by whether the node's branch comes before the client's branch. The client
// itself and a node with no container give -1.
int CKLVDockingLayout::GetNodeSide(const CKLVDockingNode* pNode) const {
    if (!pNode) return -1;
    if (pNode->GetType() == CKLVDockingNode::typeMiniWnd) return nSideFloating;
    const CKLVDockingNode* pChild = pNode;
    const CKLVDockingSplitterContainer* pSplitter = nullptr;
    for (;;) {
        CKLVDockingNode* pParent = pChild->GetContainer();
        if (!pParent || pChild == m_pClient) return -1;
        if (pParent->GetType() == CKLVDockingNode::typeAutoHidePanel)
            return static_cast<const CKLVDockingPaneAutoHidePanel*>(pParent)->GetSide();
        if (pParent->GetType() == CKLVDockingNode::typeMiniWnd) return nSideFloating;
        if (pParent->GetType() == CKLVDockingNode::typeSplitterContainer && pParent->ContainsPane(m_pClient)) {
            pSplitter = static_cast<const CKLVDockingSplitterContainer*>(pParent);
            break;
        }
        pChild = pParent;
    }
    const CKLVDockingNode* pClientBranch = pSplitter->FindChildContaining(m_pClient);
    const BOOL bBefore = pSplitter->IsChildBefore(pChild, pClientBranch);
    // For example, a horizontal splitter holding [tool branch, client] gives klvDockLeft for the
    // tool branch. In a vertical splitter holding [client, tool branch], the tool branch gets
    // klvDockBottom.
    if (pSplitter->IsHorizontal()) return bBefore ? klvDockLeft : klvDockRight;
    return bBefore ? klvDockTop : klvDockBottom;
}

CKLVDockingPaneAutoHidePanel* CKLVDockingLayout::GetSidePanel(const CKLVDockingNode* pNode) {
    int nSide = GetNodeSide(pNode);
    // Floating (4) and none (-1) both fall back to side 0.
    if (nSide < 0 || nSide > 3) nSide = 0;
    if (!m_pPanels[nSide]) {
        CKLVDockingNode* pNew = m_pManager->CreateNode(CKLVDockingNode::typeAutoHidePanel, this);
        // A factory result of the wrong type is not stored, and the caller gets null.
        if (!pNew || pNew->GetType() != CKLVDockingNode::typeAutoHidePanel) return nullptr;
        m_pPanels[nSide] = static_cast<CKLVDockingPaneAutoHidePanel*>(pNew);
        m_pPanels[nSide]->SetSide(nSide);
    }
    return m_pPanels[nSide];
}

void CKLVDockingLayout::SetPanel(int nSide, CKLVDockingPaneAutoHidePanel* pPanel) {
    // An out-of-range side is ignored. The previous panel is overwritten, not released.
    if (nSide >= 0 && nSide < 4) m_pPanels[nSide] = pPanel;
}

// The method collects every pane under the node. If the side panel already has a group for those
// panes, each pane without optionNoHide is moved from its container into that group. Otherwise the
// node goes into the panel as a group of its own.
void CKLVDockingLayout::HideNode(CKLVDockingNode* pNode) {
    CKLVDockingPaneAutoHidePanel* pPanel = GetSidePanel(pNode);
    if (!pNode || !pPanel) return;
    CKLVDockingNodeList lstPanes;
    pNode->FindPane(CKLVDockingNode::typePane, &lstPanes);
    if (CKLVDockingPaneTabbedContainer* pGroup = pPanel->FindGroupOf(lstPanes)) {
        for (POSITION pos = lstPanes.GetHeadPosition(); pos;) {
            auto* pPane = static_cast<CKLVDockingPane*>(lstPanes.GetNext(pos));
            if (pPane->GetOptions() & CKLVDockingPane::optionNoHide) continue;
            if (CKLVDockingNode* pContainer = pPane->GetContainer()) pContainer->RemovePane(pPane);
            pGroup->AttachPane(pPane, TRUE);
        }
        return;
    }
    // A lone pane is taken from its container and wrapped in a new tabbed container. A tabbed
    // container is replaced by its clone for this layout, made with optionNoHide passed; the
    // original stays where it was.
    if (pNode->GetType() == CKLVDockingNode::typePane) {
        auto* pPane = static_cast<CKLVDockingPane*>(pNode);
        if (CKLVDockingNode* pContainer = pPane->GetContainer()) pContainer->RemovePane(pPane);
        auto* pTabbed = static_cast<CKLVDockingPaneTabbedContainer*>(
            m_pManager->CreateNode(CKLVDockingNode::typeTabbedContainer, this));
        if (!pTabbed) return;
        pTabbed->Init(pPane, m_pManager->GetSite());
        pNode = pTabbed;
    } else if (pNode->GetType() == CKLVDockingNode::typeTabbedContainer) {
        pNode = pNode->Clone(this, nullptr, CKLVDockingPane::optionNoHide);
        if (!pNode) return;
    }
    pPanel->AddContainer(pNode);
}

// The panels are laid out on every pass, but they are told to move windows only when this is not a
// measuring pass. The root area and the margin bars also change only on a real pass.
void CKLVDockingLayout::OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
    for (CKLVDockingPaneAutoHidePanel* pPanel : m_pPanels)
        if (pPanel) pPanel->Layout(pSite, rect, !IsMeasuringPass(pParams));
    if (!IsMeasuringPass(pParams)) m_rcRootArea = rect;
    const int m = m_pManager->m_nSideMargin;
    if (!IsMeasuringPass(pParams)) {
        // A zero margin destroys the bars. They are recreated lazily when the margin becomes
        // non-zero again.
        if (m == 0) {
            for (auto& pBar : m_pMarginBars) pBar.reset();
        } else {
            // The left and right bars span the full height, and the top and bottom bars fit
            // between them. For rect (0,0,400,300) with m=4: left (0,0,4,300), right
            // (396,0,400,300), top (4,0,396,4), bottom (4,296,396,300).
            const CRect rcBars[4] = {CRect(rect.left, rect.top, rect.left + m, rect.bottom),
                                     CRect(rect.right - m, rect.top, rect.right, rect.bottom),
                                     CRect(rect.left + m, rect.top, rect.right - m, rect.top + m),
                                     CRect(rect.left + m, rect.bottom - m, rect.right - m, rect.bottom)};
            for (int nSide = 0; nSide < 4; nSide++) {
                auto& pBar = m_pMarginBars[nSide];
                if (!pBar) {
                    pBar = std::make_unique<CKLVDockingPaneSplitter>();
                    // Top and bottom bars (sides 2 and 3) are created with TRUE. A bar whose
                    // window failed to create is skipped.
                    pBar->Create(m_pManager, nSide >= 2);
                }
                if (!pBar->GetSafeHwnd()) continue;
                const CRect& rc = rcBars[nSide];
                pBar->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
                pBar->Invalidate(FALSE);
            }
        }
    }
    // The deflation happens on measuring passes too, so the client and the top container always
    // measure inside the margins. In the example above they get (4,4,396,296).
    rect.DeflateRect(m, m);
    if (m_pClient) m_pClient->OnSizeParent(pSite, rect, pParams);
    if (m_pTopContainer) m_pTopContainer->OnSizeParent(pSite, rect, pParams);
}
