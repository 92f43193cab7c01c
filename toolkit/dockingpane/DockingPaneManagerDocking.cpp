// SPDX-License-Identifier: Apache-2.0
// The manager's docking operations: creating and docking panes, toggling between docked and
// floating, holders, showing and activating panes.
#include "toolkit/dockingpane/DockingClientNode.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneMiniWnd.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"
#include "toolkit/dockingpane/DockingSplitterContainer.h"

#include <algorithm>
#include <vector>

namespace {

// A null node matches no type, so the checked casts below also return null for null input.
BOOL IsType(const CKLVDockingNode* pNode, int nType) { return pNode && pNode->GetType() == nType; }

CKLVDockingPaneTabbedContainer* AsTabbed(CKLVDockingNode* pNode) {
    return IsType(pNode, CKLVDockingNode::typeTabbedContainer) ? static_cast<CKLVDockingPaneTabbedContainer*>(pNode)
                                                               : nullptr;
}

CKLVDockingSplitterContainer* AsSplitter(CKLVDockingNode* pNode) {
    return IsType(pNode, CKLVDockingNode::typeSplitterContainer) ? static_cast<CKLVDockingSplitterContainer*>(pNode)
                                                                 : nullptr;
}

}  // namespace

// The pane is made through the overridable CreateNode, so a manager that makes no panes returns
// null. The pane joins the layout's pane list before it is docked, so the UpdateHolders call
// afterwards records its first docking holder.
CKLVDockingPane* CKLVDockingPaneManager::CreatePane(UINT nID, CRect rect, int nDirection,
                                                    CKLVDockingNode* pNeighbour) {
    if (!m_pLayout) return nullptr;
    auto* pPane = static_cast<CKLVDockingPane*>(CreateNode(CKLVDockingNode::typePane, m_pLayout));
    if (!pPane) return nullptr;
    pPane->SetID(nID);
    pPane->SetDockingRect(rect);
    m_pLayout->AddPane(pPane);
    DockNode(pPane, nDirection, pNeighbour);
    UpdateHolders();
    return pPane;
}

CKLVDockingSplitterContainer* CKLVDockingPaneManager::NewSplitter(CKLVDockingNode* pFirst, BOOL bHorizontal,
                                                                  CWnd* pSite) {
    // The splitter is made through CreateNode, so a null result leaves pFirst untouched and the
    // caller stops.
    CKLVDockingSplitterContainer* pSplitter = AsSplitter(CreateNode(CKLVDockingNode::typeSplitterContainer, m_pLayout));
    if (pSplitter) pSplitter->Init(pFirst, bHorizontal, pSite);
    return pSplitter;
}

void CKLVDockingPaneManager::DockNode(CKLVDockingNode* pNode, int nDirection, CKLVDockingNode* pNeighbour) {
    if (!m_pLayout || !pNode) return;
    CKLVDockingSplitterContainer* pTop = m_pLayout->GetTopContainer();
    // A null neighbour, or a pane that is hidden or sits in no container, cannot anchor the new
    // node, so the node docks against the top container instead.
    if (!pNeighbour ||
        (IsType(pNeighbour, CKLVDockingNode::typePane) && (pNeighbour->IsHidden() || !pNeighbour->GetContainer())))
        pNeighbour = pTop;
    if (!pNeighbour) return;
    CWnd* pSite = pNeighbour->GetDockingSite();
    // Left and right place nodes side by side in a horizontal splitter, and top and bottom place
    // them in a vertical one. bAfter puts the node after its neighbour, so right or bottom follows
    // it and left or top precedes it.
    const BOOL bHorizontal = nDirection == klvDockLeft || nDirection == klvDockRight;
    const BOOL bAfter = nDirection == klvDockRight || nDirection == klvDockBottom;

    // A bare pane is never a splitter child; it first gets its own new tabbed container.
    if (IsType(pNode, CKLVDockingNode::typePane)) {
        CKLVDockingPaneTabbedContainer* pTabbed = AsTabbed(CreateNode(CKLVDockingNode::typeTabbedContainer, m_pLayout));
        if (!pTabbed) return;
        pTabbed->Init(static_cast<CKLVDockingPane*>(pNode), pSite);
        pNode = pTabbed;
    }

    if (pNeighbour == pTop) {
        // If the top container already has the right orientation, the node goes at one of its
        // ends. Otherwise the old top becomes the only child of a new splitter of the other
        // orientation, and the node joins it there. Example: with a horizontal top and
        // klvDockBottom, the new vertical top holds the old top, then the node.
        if (pTop->IsHorizontal() == bHorizontal) {
            pTop->InsertChild(pNode, nullptr, bAfter);
        } else {
            CKLVDockingSplitterContainer* pNewTop = NewSplitter(pTop, bHorizontal, pSite);
            if (!pNewTop) return;
            pNewTop->InsertChild(pNode, nullptr, bAfter);
            m_pLayout->SetTopContainer(pNewTop);
        }
    } else {
        CKLVDockingNode* pParent = pNeighbour->GetContainer();
        // A pane's neighbour stands for its whole tab group, so the node lands beside the group,
        // inside the splitter that holds it.
        if (AsTabbed(pParent)) {
            pNeighbour = pParent;
            pParent = pParent->GetContainer();
        }
        CKLVDockingSplitterContainer* pSplitter = AsSplitter(pParent);
        if (!pSplitter) return;
        if (pSplitter->IsHorizontal() == bHorizontal) {
            pSplitter->InsertChild(pNode, pNeighbour, bAfter);
        } else {
            // When the orientation differs, a new splitter takes the neighbour's place in its
            // parent and holds both the neighbour and the node.
            CKLVDockingSplitterContainer* pNew = NewSplitter(pNeighbour, bHorizontal, pSite);
            if (!pNew) return;
            pNew->InsertChild(pNode, pNeighbour, bAfter);
            pSplitter->ReplaceChild(pNeighbour, pNew);
        }
    }
    RecalcLayout(pNeighbour, TRUE);
}

void CKLVDockingPaneManager::DockPane(CKLVDockingNode* pNode, int nDirection, CKLVDockingNode* pNeighbour) {
    if (!m_pLayout || !pNode) return;
    // A splitter that holds exactly one pane is docked as that pane alone.
    if (CKLVDockingSplitterContainer* pSplitter = AsSplitter(pNode)) {
        CKLVDockingNodeList lstPanes;
        pSplitter->FindPane(CKLVDockingNode::typePane, &lstPanes);
        if (lstPanes.GetCount() == 1) pNode = lstPanes.GetHead();
    }
    // A pane leaves its container and is docked itself. Any other node is docked as a clone made
    // in the live layout, and Tidy then runs on the layout.
    if (IsType(pNode, CKLVDockingNode::typePane)) {
        if (CKLVDockingNode* pContainer = pNode->GetContainer()) pContainer->RemovePane(pNode);
    } else {
        pNode = pNode->Clone(m_pLayout, nullptr);
        if (!pNode) return;
    }
    DockNode(pNode, nDirection, pNeighbour);
    m_pLayout->Tidy();
    // The remembered focus window is cleared after each layout change here, in AttachToHolder and
    // in ToggleDocking.
    m_hwndLastFocus = nullptr;
}

CKLVDockingNode* CKLVDockingPaneManager::FloatPane(CKLVDockingNode* pNode, CRect rect) {
    if (!pNode || !m_pLayout) return nullptr;
    // Made before anything moves, so that a manager without floating frames loses no pane.
    CKLVDockingNode* pNew = CreateNode(CKLVDockingNode::typeMiniWnd, m_pLayout);
    if (!IsType(pNew, CKLVDockingNode::typeMiniWnd)) return nullptr;
    auto* pFrame = static_cast<CKLVDockingPaneMiniWnd*>(pNew);
    if (IsType(pNode, CKLVDockingNode::typePane)) {
        if (CKLVDockingNode* pContainer = pNode->GetContainer()) pContainer->RemovePane(pNode);
    } else {
        // A node other than a pane floats as a clone; the original is not removed here.
        pNode = pNode->Clone(m_pLayout, nullptr);
    }
    if (pNode) pFrame->Init(pNode, rect);
    UpdateHolders();
    m_bAttachingPane = FALSE;
    return pFrame;
}

void CKLVDockingPaneManager::UpdateHolders() {
    if (!m_pLayout) return;
    CKLVDockingPaneInfoList& lstPanes = m_pLayout->GetPaneList();
    for (POSITION pos = lstPanes.GetHeadPosition(); pos;) {
        CKLVDockingPaneInfo& info = lstPanes.GetNext(pos);
        // The tabbed container found here is the one the pane currently sits in.
        CKLVDockingPaneTabbedContainer* pContainer = AsTabbed(info.pPane->GetContainer());
        // A container not yet placed anywhere (a clone on its way into a new floating frame, whose
        // window sizes itself first) is neither docked nor floating: it would replace the docking
        // holder, and the pane could not go back to where it was docked.
        if (!pContainer || !pContainer->GetContainer()) continue;
        // A group on an auto-hide panel is skipped, so the pane keeps the holders it had before it
        // was hidden.
        if (IsType(pContainer->GetContainer(), CKLVDockingNode::typeAutoHidePanel)) continue;
        info.pLastHolder = pContainer;
        // The last holder is always updated, and the site decides which of the other two holders
        // it also becomes.
        if (IsFloatingSite(pContainer->GetDockingSite())) info.pFloatingHolder = pContainer;
        else info.pDockingHolder = pContainer;
    }
}

CKLVDockingPaneTabbedContainer* CKLVDockingPaneManager::GetHolder(CKLVDockingPane* pPane, BOOL bFloating) {
    const CKLVDockingPaneInfo* pInfo = m_pLayout ? m_pLayout->FindPaneInfo(pPane) : nullptr;
    if (!pInfo) return nullptr;
    // This is null for a pane that is not in the layout, or for a holder never recorded for it.
    return bFloating ? pInfo->pFloatingHolder : pInfo->pDockingHolder;
}

void CKLVDockingPaneManager::AttachToHolder(CKLVDockingNode* pNode, CKLVDockingNode* pHolder) {
    // A pane given as the holder stands for its tabbed container.
    if (IsType(pHolder, CKLVDockingNode::typePane)) pHolder = pHolder->GetContainer();
    CKLVDockingPaneTabbedContainer* pTabbed = AsTabbed(pHolder);
    if (!pTabbed || !pNode) return;
    CKLVDockingNodeList lstPanes;
    // Every pane inside pNode moves into the holder one by one, and a pane already in the holder
    // is skipped.
    if (IsType(pNode, CKLVDockingNode::typePane)) lstPanes.AddTail(pNode);
    else pNode->FindPane(CKLVDockingNode::typePane, &lstPanes);
    for (POSITION pos = lstPanes.GetHeadPosition(); pos;) {
        auto* pPane = static_cast<CKLVDockingPane*>(lstPanes.GetNext(pos));
        if (pPane->GetContainer() == pTabbed) continue;
        if (CKLVDockingNode* pContainer = pPane->GetContainer()) pContainer->RemovePane(pPane);
        pTabbed->AttachPane(pPane, TRUE);
    }
    m_hwndLastFocus = nullptr;
}

void CKLVDockingPaneManager::AttachPane(CKLVDockingNode* pNode, CKLVDockingNode* pHolder) {
    // The holders are refreshed so that the pane's new tabbed container is recorded.
    AttachToHolder(pNode, pHolder);
    UpdateHolders();
}

BOOL CKLVDockingPaneManager::TogglePaneDocking(CKLVDockingPane* pPane, CKLVDockingPaneTabbedContainer* pHolder) {
    if (!pPane) return FALSE;
    const BOOL bFloating = IsFloatingSite(pPane->GetDockingSite());
    const BOOL bHidden = pPane->IsHidden();
    const DWORD dwOptions = pPane->GetOptions();
    int nFirst = klvActionDocking;
    // A docked, visible pane floats unless optionNoFloat is set. A floating pane docks unless
    // optionNoDock is set. A hidden pane is unhidden, and that overrides the docking action.
    if (!bFloating && !bHidden) {
        if (dwOptions & CKLVDockingPane::optionNoFloat) return FALSE;
        nFirst = klvActionFloating;
    } else {
        if (bFloating && (dwOptions & CKLVDockingPane::optionNoDock)) return FALSE;
        if (bHidden) nFirst = klvActionUnhiding;
    }
    // A TRUE answer is the cancel flag left by the owner, and nothing moves.
    if (NotifyAction(nFirst, pPane, reinterpret_cast<LPARAM>(static_cast<CKLVDockingNode*>(pHolder)))) return FALSE;
    if (pHolder) {
        // IsAttachingPane reads TRUE only while the pane goes back to its holder.
        m_bAttachingPane = TRUE;
        AttachToHolder(pPane, pHolder);
        UpdateHolders();
        m_bAttachingPane = FALSE;
    } else {
        // With no holder, the pane floats at its current container's screen rectangle, or at an
        // empty rectangle if it has no container.
        CKLVDockingNode* pContainer = pPane->GetContainer();
        if (!FloatPane(pPane, pContainer ? pContainer->GetScreenRect() : CRect())) return FALSE;
    }
    // The action code after nFirst is sent once the move is done; its answer is ignored.
    NotifyAction(nFirst + 1, pPane);
    return TRUE;
}

void CKLVDockingPaneManager::ToggleDocking(CKLVDockingNode* pNode) {
    if (!pNode || !m_pLayout) return;
    // A docked, visible pane goes to its floating holder; a floating or hidden pane goes to its
    // docking holder. A null holder makes TogglePaneDocking float the pane.
    auto targetOf = [this](CKLVDockingPane* pPane) {
        const BOOL bDocked = !IsFloatingSite(pPane->GetDockingSite()) && !pPane->IsHidden();
        return GetHolder(pPane, bDocked);
    };
    if (IsType(pNode, CKLVDockingNode::typePane)) {
        auto* pPane = static_cast<CKLVDockingPane*>(pNode);
        TogglePaneDocking(pPane, targetOf(pPane));
    } else if (AsTabbed(pNode) || AsSplitter(pNode)) {
        CKLVDockingNodeList lstPanes;
        pNode->FindPane(CKLVDockingNode::typePane, &lstPanes);
        // The first selected and first focused pane ids are saved before the toggles move the
        // panes, and an id of 0 means none.
        UINT nSelected = 0, nFocused = 0;
        for (POSITION pos = lstPanes.GetHeadPosition(); pos;) {
            auto* pPane = static_cast<CKLVDockingPane*>(lstPanes.GetNext(pos));
            if (!nSelected && pPane->IsSelected()) nSelected = pPane->GetID();
            if (!nFocused && pPane->IsFocused()) nFocused = pPane->GetID();
        }
        for (POSITION pos = lstPanes.GetHeadPosition(); pos;) {
            auto* pPane = static_cast<CKLVDockingPane*>(lstPanes.GetNext(pos));
            // If a pane fails to toggle, its saved id is dropped. Example: with pane 5 selected
            // and pane 7 focused, pane 7 is shown; if pane 7 stays behind, pane 5 is shown.
            if (TogglePaneDocking(pPane, targetOf(pPane))) continue;
            if (pPane->GetID() == nSelected) nSelected = 0;
            if (pPane->GetID() == nFocused) nFocused = 0;
        }
        if (CKLVDockingPane* pShow = FindPane(nFocused ? nFocused : nSelected); pShow && (nFocused || nSelected))
            ShowPane(pShow, TRUE);
    }
    m_pLayout->Tidy();
    m_hwndLastFocus = nullptr;
}

void CKLVDockingPaneManager::BringPaneToTop(CKLVDockingNode* pNode) {
    // A pane is shown without the focus and then stands for its container.
    if (IsType(pNode, CKLVDockingNode::typePane)) {
        ShowPane(static_cast<CKLVDockingPane*>(pNode), FALSE);
        pNode = pNode->GetContainer();
    }
    if (!pNode) return;
    // A tabbed container is made visible first, so a hidden group slides out and a rolled-up frame
    // rolls out. Only a floating site is raised.
    if (AsTabbed(pNode)) MakeContainerVisible(pNode, nullptr, FALSE);
    CWnd* pSite = pNode->GetDockingSite();
    if (IsFloatingSite(pSite)) pSite->BringWindowToTop();
}

void CKLVDockingPaneManager::CalcDockingRect(CRect& rc, CKLVDockingNode* pNode, int nDirection,
                                             CKLVDockingNode* pNeighbour) {
    // The steps follow DockNode: a null neighbour means the top container, and a pane neighbour
    // means its tab group. The rectangle stays empty with no top container, or when the group has
    // no parent.
    rc.SetRectEmpty();
    CKLVDockingSplitterContainer* pTop = GetTopContainer();
    if (!pNeighbour) pNeighbour = pTop;
    if (!pNeighbour) return;
    if (pNeighbour != pTop) {
        CKLVDockingNode* pParent = pNeighbour->GetContainer();
        if (AsTabbed(pParent)) {
            pNeighbour = pParent;
            pParent = pParent->GetContainer();
        }
        if (!pParent) return;
        CKLVDockingSplitterContainer* pSplitter = AsSplitter(pParent);
        const BOOL bHorizontal = nDirection == klvDockLeft || nDirection == klvDockRight;
        // Only a splitter whose orientation matches the direction computes the rectangle itself.
        // Any other case, including the top container, gets the rectangle beside the neighbour.
        if (pSplitter && pSplitter->IsHorizontal() == bHorizontal) {
            rc = pSplitter->CalcDockingRect(pNode, nDirection, pNeighbour);
            return;
        }
    }
    rc = CalcDockingRectBeside(pNeighbour, pNode, nDirection);
}

BOOL CKLVDockingPaneManager::ActivateAdjacentPane(CKLVDockingPane* pCurrent, BOOL bForward) {
    if (!m_pLayout) return FALSE;
    std::vector<CKLVDockingPane*> panes;
    CKLVDockingPaneInfoList& lstPanes = m_pLayout->GetPaneList();
    // A snapshot of the pane list's order is taken, and reversing it turns the forward search into
    // a backward one.
    for (POSITION pos = lstPanes.GetHeadPosition(); pos;) panes.push_back(lstPanes.GetNext(pos).pPane);
    if (panes.empty()) return FALSE;
    if (!bForward) std::reverse(panes.begin(), panes.end());
    const auto itCurrent = std::find(panes.begin(), panes.end(), pCurrent);
    // If the current pane is not in the list, the start is the last slot, so the search begins at
    // the first pane. Example: with panes A, B and C and B current, forward tries C, then A;
    // backward tries A, then C.
    const size_t nStart = itCurrent == panes.end() ? panes.size() - 1 : static_cast<size_t>(itCurrent - panes.begin());
    for (size_t i = 1; i <= panes.size(); i++) {
        CKLVDockingPane* pPane = panes[(nStart + i) % panes.size()];
        // The current pane and any pane without the enabledActive flag are skipped; the first pane
        // left is shown with the focus.
        if (pPane == pCurrent || !(pPane->GetEnabled() & CKLVDockingPane::enabledActive)) continue;
        ShowPane(pPane, TRUE);
        return TRUE;
    }
    return FALSE;
}
