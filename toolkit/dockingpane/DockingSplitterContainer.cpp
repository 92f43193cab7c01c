// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingSplitterContainer.h"

#include "toolkit/dockingpane/DockingClientNode.h"
#include "toolkit/common/PropExchange.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingLayoutRecords.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneSplitter.h"
#include "toolkit/dockingpane/DockingPaneTheme.h"

#include <algorithm>

namespace {

// The bar thickness comes from the manager's paint theme. With no manager or no theme it is 0, so
// layouts then leave no gap between children.
int SplitterSize(const CKLVDockingPaneManager* pManager) {
    const CKLVDockingPaneTheme* pTheme = pManager ? pManager->GetPaintManager() : nullptr;
    return pTheme ? pTheme->GetSplitterSize() : 0;
}

// Returns a reference, so callers can read or assign the length along the split axis: cx when
// children sit side by side horizontally, cy otherwise.
LONG& AxisLength(CSize& sz, BOOL bHorizontal) { return bHorizontal ? sz.cx : sz.cy; }

// The share of a length out of total, in 64 bits so that large sizes cannot overflow.
int ShareOf(int nAvailable, int nLength, int nTotal) {
    // A zero total would divide by zero. Example: 396 available and length 100 of a total of 400
    // gives 99, rounded down.
    if (nTotal == 0) return 0;
    return static_cast<int>(static_cast<long long>(nAvailable) * nLength / nTotal);
}

// The client node of the children's layout (the manager's live one for children without).
const CKLVDockingNode* ClientNodeOf(const CKLVDockingPaneManager* pManager, const CKLVDockingNodeList& lstNodes) {
    // The layout is taken from the first node. An empty list, or a first node without a layout,
    // falls back to the manager's current layout.
    const CKLVDockingLayout* pLayout = lstNodes.IsEmpty() ? nullptr : lstNodes.GetHead()->GetLayout();
    if (!pLayout && pManager) pLayout = pManager->GetLayout();
    return pLayout ? static_cast<const CKLVDockingNode*>(pLayout->GetClientNode()) : nullptr;
}

}  // namespace

// The splitter bars are made by UpdateSplitters and owned by this container, so they are freed
// with it.
CKLVDockingSplitterContainer::~CKLVDockingSplitterContainer() { DeleteSplitters(); }

// UpdateSplitters calls this for each bar it creates.
CKLVDockingPaneSplitter* CKLVDockingSplitterContainer::OnCreateSplitter() { return new CKLVDockingPaneSplitter; }

// The docking size is copied only after attaching, so the RecalcLayout that OnChildAttached
// triggers runs before the container takes its first child's size.
void CKLVDockingSplitterContainer::Init(CKLVDockingNode* pFirst, BOOL bHorizontal, CWnd* pSite) {
    m_bHorizontal = bHorizontal;
    m_pDockingSite = pSite;
    m_lstPanes.AddTail(pFirst);
    OnChildAttached(pFirst);
    m_szDocking = pFirst->m_szDocking;
}

BOOL CKLVDockingSplitterContainer::DoPropExchange(CKLVPropExchange* pPX) {
    CKLVDockingNode::DoPropExchange(pPX);
    PX_Bool(pPX, "Horiz", m_bHorizontal, FALSE);
    const long nCount = KLVExchangeChildCount(pPX, this);
    const UINT nKinds = CKLVDockingLayoutRecords::Kind(typeTabbedContainer) |
                        CKLVDockingLayoutRecords::Kind(typeSplitterContainer) | CKLVDockingLayoutRecords::Kind(typeClient);
    // On loading, each child is appended at the tail in stored order and attached through
    // InsertChild. Only tabbed, splitter and client records are accepted.
    return KLVExchangeChildren(pPX, this, nCount, nKinds,
                               [this](CKLVDockingNode* pChild) { InsertChild(pChild, nullptr, TRUE); });
}

void CKLVDockingSplitterContainer::InsertChild(CKLVDockingNode* pNode, CKLVDockingNode* pNeighbour, BOOL bAfter) {
    // A null neighbour, or one that is not a child, falls back to the tail when inserting after
    // and to the head when inserting before.
    POSITION pos = pNeighbour ? m_lstPanes.Find(pNeighbour) : nullptr;
    if (bAfter)
        m_lstPanes.InsertAfter(pos ? pos : m_lstPanes.GetTailPosition(), pNode);
    else
        m_lstPanes.InsertBefore(pos ? pos : m_lstPanes.GetHeadPosition(), pNode);
    OnChildAttached(pNode);
}

void CKLVDockingSplitterContainer::ReplaceChild(CKLVDockingNode* pOld, CKLVDockingNode* pNew) {
    POSITION pos = m_lstPanes.Find(pOld);
    // If pOld is not a child, nothing changes. pOld's own parent pointer is not cleared here.
    if (!pos) return;
    m_lstPanes.SetAt(pos, pNew);
    OnChildAttached(pNew);
}

// The order matters. The node gets its parent and site before the layout is recalculated. Bars are
// then rebuilt for the new child count and ancestors are told. Only then does the node hear of its
// new parent.
void CKLVDockingSplitterContainer::OnChildAttached(CKLVDockingNode* pNode) {
    pNode->SetParentContainer(this);
    pNode->SetDockingSite(GetDockingSite());
    if (CKLVDockingPaneManager* pManager = GetManager()) pManager->RecalcLayout(this, TRUE);
    UpdateSplitters();
    if (m_pParentContainer) m_pParentContainer->OnChildChanged(this);
    pNode->OnParentChanged(this);
}

// Collapses a nested container that holds exactly one node. The grandchild takes the child's place
// at the same position, so sibling order is kept. Nothing happens if pChild is not a direct child
// or holds any other count.
void CKLVDockingSplitterContainer::TakeOnlyChild(CKLVDockingSplitterContainer* pChild) {
    POSITION pos = m_lstPanes.Find(pChild);
    if (!pos || pChild->GetCount() != 1) return;
    CKLVDockingNode* pGrandChild = pChild->m_lstPanes.RemoveHead();
    // Rebuilding on the emptied child drops its bars when its layout is the manager's live one.
    pChild->UpdateSplitters();
    m_lstPanes.SetAt(pos, pGrandChild);
    pGrandChild->SetParentContainer(this);
    // pChild is detached here but not deleted.
    pChild->SetParentContainer(nullptr);
    UpdateSplitters();
}

void CKLVDockingSplitterContainer::CopyFrom(CKLVDockingSplitterContainer* pSource, BOOL bKeepEmpty,
                                            CKLVDockingNodeMap* pMap) {
    m_bHorizontal = pSource->m_bHorizontal;
    // The site is taken from the manager, not from the source.
    if (CKLVDockingPaneManager* pManager = GetManager()) m_pDockingSite = pManager->GetSite();
    for (POSITION pos = pSource->GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = pSource->GetNext(pos);
        // Empty children are dropped unless bKeepEmpty is set. A child whose Clone returns null is
        // skipped, so the copy can end up with fewer children than the source.
        if (pChild->IsEmpty() && !bKeepEmpty) continue;
        CKLVDockingNode* pClone = pChild->Clone(m_pLayout, pMap);
        if (!pClone) continue;
        m_lstPanes.AddTail(pClone);
        OnChildAttached(pClone);
    }
    m_szDocking = pSource->m_szDocking;
    m_rcWindow = pSource->m_rcWindow;
}

CKLVDockingNode* CKLVDockingSplitterContainer::Clone(CKLVDockingLayout* pLayout, CKLVDockingNodeMap* pMap, DWORD) {
    CKLVDockingPaneManager* pManager = GetManager();
    // The manager creates a node of the same type in the target layout.
    auto* pClone = pManager ? static_cast<CKLVDockingSplitterContainer*>(pManager->CreateNode(m_nType, pLayout)) : nullptr;
    if (!pClone) return nullptr;
    pClone->CopyFrom(this, FALSE, pMap);
    // pMap records each source node against its clone, so callers can map nodes of the old tree to
    // the new one.
    if (pMap) pMap->SetAt(this, pClone);
    return pClone;
}

// b is tested before a. So a == b gives FALSE, and TRUE means a was met before b. Example with
// children A, B, C: (A, C) gives TRUE and (C, A) gives FALSE.
BOOL CKLVDockingSplitterContainer::IsChildBefore(const CKLVDockingNode* a, const CKLVDockingNode* b) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKLVDockingNode* pChild = GetNext(pos);
        if (pChild == b) return FALSE;
        if (pChild == a) return TRUE;
    }
    return FALSE;
}

// Only direct children are tested. The result is the first one in list order for which
// ContainsPane is true.
CKLVDockingNode* CKLVDockingSplitterContainer::FindChildContaining(const CKLVDockingNode* pNode) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = GetNext(pos);
        if (pChild->ContainsPane(pNode)) return pChild;
    }
    return nullptr;
}

// Direct children only, in list order. Empty children are left out even when their type matches.
void CKLVDockingSplitterContainer::CollectChildren(int nType, CKLVDockingNodeList* pList) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = GetNext(pos);
        if (pChild->GetType() == nType && !pChild->IsEmpty()) pList->AddTail(pChild);
    }
}

void CKLVDockingSplitterContainer::GetVisibleChildren(CKLVDockingNodeList* pList) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = GetNext(pos);
        if (!pChild->IsEmpty()) pList->AddTail(pChild);
    }
}

// Records the on-screen sizes as the new weights. The container's length and each non-empty
// child's length along the axis are stored, and the across-axis component is kept. The next
// DistributeLengths then starts from what is on screen.
void CKLVDockingSplitterContainer::StoreChildSizes() {
    AxisLength(m_szDocking, m_bHorizontal) = m_bHorizontal ? m_rcWindow.Width() : m_rcWindow.Height();
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = GetNext(pos);
        if (pChild->IsEmpty()) continue;
        const CRect rc = pChild->GetPaneWindowRect();
        AxisLength(pChild->m_szDocking, m_bHorizontal) = m_bHorizontal ? rc.Width() : rc.Height();
    }
}

void CKLVDockingSplitterContainer::OnChildChanged(CKLVDockingNode* pNode) {
    // The parent is told first, then this container's bars and layout are refreshed.
    if (m_pParentContainer) m_pParentContainer->OnChildChanged(pNode);
    UpdateSplitters();
    if (CKLVDockingPaneManager* pManager = GetManager()) pManager->RecalcLayout(this, TRUE);
}

void CKLVDockingSplitterContainer::OnParentChanged(CKLVDockingNode* pNode) {
    m_pDockingSite = pNode->GetDockingSite();
    UpdateSplitters();
    // Every child is passed pNode, the new parent of this container, not this container itself.
    for (POSITION pos = GetHeadPosition(); pos;) GetNext(pos)->OnParentChanged(pNode);
}

void CKLVDockingSplitterContainer::RemovePane(CKLVDockingNode* pNode) {
    POSITION pos = m_lstPanes.Find(pNode);
    if (!pos) return;
    m_lstPanes.RemoveAt(pos);
    UpdateSplitters();
    if (CKLVDockingPaneManager* pManager = GetManager()) pManager->RecalcLayout(this, TRUE);
    if (m_pParentContainer) m_pParentContainer->OnChildChanged(this);
    // The node is detached only after the layout and the parent have been told.
    pNode->SetParentContainer(nullptr);
    // An emptied container removes itself from its own parent, which can repeat up through nested
    // containers.
    if (m_lstPanes.IsEmpty() && m_pParentContainer) m_pParentContainer->RemovePane(this);
}

void CKLVDockingSplitterContainer::DeleteSplitters() {
    while (!m_arrSplitters.empty()) {
        delete m_arrSplitters.back();
        m_arrSplitters.pop_back();
    }
}

void CKLVDockingSplitterContainer::UpdateSplitters() {
    CKLVDockingPaneManager* pManager = GetManager();
    // Bars are built only for the manager's live, attached layout. They are never built while
    // OnSizeParent is placing children and moving the existing bars.
    if (m_bInLayout || !pManager || !m_pLayout || m_pLayout != pManager->GetLayout() || m_pLayout->IsDetached())
        return;
    DeleteSplitters();
    // The old bars are always dropped first, so with fewer than two children none remain.
    if (GetCount() < 2) return;
    CKLVDockingNode* pPrevious = nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = GetNext(pos);
        // Empty children are skipped, so a bar joins the nearest non-empty neighbours. For A,
        // empty B, C, one bar links A and C.
        if (pChild->IsEmpty()) continue;
        if (pPrevious) {
            CKLVDockingPaneSplitter* pSplitter = OnCreateSplitter();
            pSplitter->Create(this, pPrevious, pChild);
            m_arrSplitters.push_back(pSplitter);
        }
        pPrevious = pChild;
    }
}

void CKLVDockingSplitterContainer::GetMinMaxInfo(LPMINMAXINFO pMinMaxInfo) const {
    // The base limits survive only when no child is visible; otherwise the first visible child's
    // limits replace them.
    CKLVDockingNode::GetMinMaxInfo(pMinMaxInfo);
    int nVisible = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKLVDockingNode* pChild = GetNext(pos);
        if (pChild->IsEmpty()) continue;
        MINMAXINFO mmi;
        pChild->GetMinMaxInfo(&mmi);
        if (nVisible++ == 0) {
            *pMinMaxInfo = mmi;
            continue;
        }
        // Along the axis, minimums and maximums add up. Across it, the largest minimum and the
        // smallest maximum win. Example, side by side: minimum widths 50 and 80 with heights 30
        // and 40 give 130 by 40.
        LONG& nMinAlong = m_bHorizontal ? pMinMaxInfo->ptMinTrackSize.x : pMinMaxInfo->ptMinTrackSize.y;
        LONG& nMaxAlong = m_bHorizontal ? pMinMaxInfo->ptMaxTrackSize.x : pMinMaxInfo->ptMaxTrackSize.y;
        LONG& nMinAcross = m_bHorizontal ? pMinMaxInfo->ptMinTrackSize.y : pMinMaxInfo->ptMinTrackSize.x;
        LONG& nMaxAcross = m_bHorizontal ? pMinMaxInfo->ptMaxTrackSize.y : pMinMaxInfo->ptMaxTrackSize.x;
        nMinAlong += m_bHorizontal ? mmi.ptMinTrackSize.x : mmi.ptMinTrackSize.y;
        nMaxAlong += m_bHorizontal ? mmi.ptMaxTrackSize.x : mmi.ptMaxTrackSize.y;
        nMinAcross = std::max(nMinAcross, m_bHorizontal ? mmi.ptMinTrackSize.y : mmi.ptMinTrackSize.x);
        nMaxAcross = std::min(nMaxAcross, m_bHorizontal ? mmi.ptMaxTrackSize.y : mmi.ptMaxTrackSize.x);
    }
    if (nVisible < 1) return;
    // One bar lies between each pair of visible children. With 4-pixel bars, the 130 above becomes
    // 134.
    const int nBars = (nVisible - 1) * SplitterSize(GetManager());
    (m_bHorizontal ? pMinMaxInfo->ptMinTrackSize.x : pMinMaxInfo->ptMinTrackSize.y) += nBars;
    (m_bHorizontal ? pMinMaxInfo->ptMaxTrackSize.x : pMinMaxInfo->ptMaxTrackSize.y) += nBars;
}

void CKLVDockingSplitterContainer::OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
    m_rcWindow = rect;
    m_pDockingSite = pSite;
    CKLVDockingPaneManager* pManager = GetManager();
    CKLVDockingNodeList lstVisible;
    BOOL bHoldsClient = FALSE;
    CKLVDockingNode* pClient = pManager ? static_cast<CKLVDockingNode*>(pManager->GetClientNode()) : nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = GetNext(pos);
        if (!pChild->IsEmpty()) lstVisible.AddTail(pChild);
        // When the manager hides its client, a child holding the client node is noted here.
        if (pManager && pManager->m_bHideClient && pClient && pChild->ContainsPane(pClient)) bHoldsClient = TRUE;
    }
    if (lstVisible.IsEmpty()) return;
    // The hidden client is given an empty rect before the visible children are placed.
    if (bHoldsClient) pClient->OnSizeParent(pSite, CRect(0, 0, 0, 0), pParams);
    // A single visible child fills the whole rect, and no bar is moved.
    if (lstVisible.GetCount() == 1) {
        lstVisible.GetHead()->OnSizeParent(pSite, rect, pParams);
        return;
    }
    // Guards against re-entry while children are being sized. UpdateSplitters also checks this
    // flag.
    if (m_bInLayout) return;
    m_bInLayout = TRUE;
    int nTotal = 0, nAvailable = 0;
    // TRUE clears the client filler's stored docking size before it is given the leftover space.
    DistributeLengths(pManager, lstVisible, rect, m_bHorizontal, TRUE, nTotal, nAvailable);
    size_t nBar = 0;
    // A measuring pass sizes children without moving the bar windows.
    const BOOL bMoveBars = !IsMeasuringPass(pParams);
    PlaceChildren(lstVisible, rect, m_bHorizontal, SplitterSize(pManager), nTotal, nAvailable,
                  [&](CKLVDockingNode* pChild, const CRect& rcChild, const CRect& rcBar) {
                      pChild->OnSizeParent(pSite, rcChild, pParams);
                      // Bars are used in order, one per gap. The last child's null bar rect, or
                      // running out of bars, skips the bar move, but children are still placed.
                      if (!bMoveBars || rcBar.IsRectNull() || nBar >= m_arrSplitters.size()) return TRUE;
                      CKLVDockingPaneSplitter* pSplitter = m_arrSplitters[nBar++];
                      CRect rcPlace;
                      // The bar is clipped to the container's rect and put at the bottom of the z
                      // order.
                      rcPlace.IntersectRect(rcBar, m_rcWindow);
                      pSplitter->SetWindowPos(&CWnd::wndBottom, rcPlace.left, rcPlace.top, rcPlace.Width(),
                                              rcPlace.Height(), 0);
                      pSplitter->Invalidate(FALSE);
                      return TRUE;
                  });
    m_bInLayout = FALSE;
}

CRect CKLVDockingSplitterContainer::CalcDockingRect(CKLVDockingNode* pNode, int nDirection,
                                                    CKLVDockingNode* pNeighbour) const {
    CKLVDockingPaneManager* pManager = GetManager();
    // The manager mirrors the direction first. Afterwards, directions 1 and 3 mean pNode follows
    // pNeighbour.
    if (pManager) nDirection = pManager->MirrorDirection(nDirection);
    const BOOL bAfter = nDirection == 1 || nDirection == 3;
    CKLVDockingNodeList lstNodes;
    // Builds the child order the dock would produce. pNode is taken from its current place and put
    // beside pNeighbour, and empty children are left out. If pNeighbour is not a visible child,
    // pNode is never listed and the result is an empty rect offset to screen.
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = GetNext(pos);
        if (pChild == pNode || pChild->IsEmpty()) continue;
        if (pChild == pNeighbour && !bAfter) lstNodes.AddTail(pNode);
        lstNodes.AddTail(pChild);
        if (pChild == pNeighbour && bAfter) lstNodes.AddTail(pNode);
    }
    CRect rc = CalcNodeRect(pManager, m_bHorizontal, lstNodes, m_rcWindow, pNode);
    // The rect is computed in the site's client coordinates and converted to screen only when the
    // site has a window.
    if (CWnd* pSite = GetDockingSite(); AfxGetSafeHwnd(pSite)) pSite->ClientToScreen(&rc);
    return rc;
}

// ---------------------------------------------------------------------------------------------

void DistributeLengths(CKLVDockingPaneManager* pManager, const CKLVDockingNodeList& lstNodes, CRect rect,
                       BOOL bHorizontal, BOOL bReset, int& nTotal, int& nAvailable) {
    nTotal = 0;
    nAvailable = 0;
    const CKLVDockingNode* pClient = ClientNodeOf(pManager, lstNodes);
    CKLVDockingNode* pFiller = nullptr;
    for (POSITION pos = lstNodes.GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = lstNodes.GetNext(pos);
        MINMAXINFO mmi;
        pChild->GetMinMaxInfo(&mmi);
        const int nMin = bHorizontal ? mmi.ptMinTrackSize.x : mmi.ptMinTrackSize.y;
        const int nMax = bHorizontal ? mmi.ptMaxTrackSize.x : mmi.ptMaxTrackSize.y;
        // Phase one: each node's weight is its stored docking length capped at its maximum, then
        // raised to its minimum. The minimum wins when it exceeds the maximum.
        int nLength = std::min<int>(AxisLength(pChild->m_szDocking, bHorizontal), nMax);
        if (nMin > nLength) nLength = nMin;
        pChild->m_nLength = nLength;
        // The first node holding the client becomes the filler with weight 0. The exception is
        // when the manager hides the client and that node already has a docking size.
        if (!pFiller && pClient && pChild->ContainsPane(pClient) &&
            !(pManager->m_bHideClient && (pChild->m_szDocking.cx || pChild->m_szDocking.cy))) {
            pFiller = pChild;
            pChild->m_nLength = 0;
            if (bReset) pChild->m_szDocking = CSize(0, 0);
        }
        nTotal += pChild->m_nLength;
    }
    const int nThickness = SplitterSize(pManager);
    // Space left for the children after one bar per gap. Example: 400 wide, 3 nodes and 4-pixel
    // bars leave 392.
    nAvailable = (bHorizontal ? rect.Width() : rect.Height()) - static_cast<int>(lstNodes.GetCount() - 1) * nThickness;
    // The filler takes whatever the others leave. With 392 available and weights 100 and 150, it
    // gets 142 and the total then equals the space.
    if (pFiller && nTotal < nAvailable) {
        pFiller->m_nLength = nAvailable - nTotal;
        if (bReset) AxisLength(pFiller->m_szDocking, bHorizontal) = pFiller->m_nLength;
        nTotal = nAvailable;
    }
    if (nAvailable <= 0) return;
    // Phase two: a negative m_nLength marks a node fixed at that length. Unfixed nodes get shares
    // in proportion to their weights. The first share out of bounds is fixed at its bound; its
    // length leaves the space, its weight leaves the total, and the scan restarts. The scan ends
    // when every share fits or no weight remains.
    for (POSITION pos = lstNodes.GetHeadPosition(); pos && nTotal != 0;) {
        CKLVDockingNode* pChild = lstNodes.GetNext(pos);
        const int nLength = pChild->m_nLength;
        if (nLength < 0) continue;
        MINMAXINFO mmi;
        pChild->GetMinMaxInfo(&mmi);
        const int nMin = bHorizontal ? mmi.ptMinTrackSize.x : mmi.ptMinTrackSize.y;
        const int nMax = bHorizontal ? mmi.ptMaxTrackSize.x : mmi.ptMaxTrackSize.y;
        const int nShare = ShareOf(nAvailable, nLength, nTotal);
        // Example: 396 available, weights 100 and 300, the first with minimum 150. Its share of 99
        // is too small, so it is fixed at 150, leaving 246 for weight 300, which fits.
        if (nShare < nMin) pChild->m_nLength = -nMin;
        else if (nShare > nMax) pChild->m_nLength = -nMax;
        else continue;
        nAvailable += pChild->m_nLength;
        nTotal -= nLength;
        if (nAvailable < 0) {
            // Not even the minimums fit: this child gives up the overflow.
            pChild->m_nLength -= nAvailable;
            nAvailable = 0;
            return;
        }
        pos = lstNodes.GetHeadPosition();   // share the rest again from the first child
    }
}

void PlaceChildren(const CKLVDockingNodeList& lstNodes, CRect rect, BOOL bHorizontal, int nSplitterSize, int nTotal,
                   int nAvailable, const std::function<BOOL(CKLVDockingNode*, const CRect&, const CRect&)>& fnPlace) {
    int nStart = bHorizontal ? rect.left : rect.top;
    const int nEnd = bHorizontal ? rect.right : rect.bottom;
    for (POSITION pos = lstNodes.GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = lstNodes.GetNext(pos);
        const int nLength = pChild->m_nLength;
        // Fixed nodes take exactly their length and leave the totals alone. Weighted nodes share
        // what remains, so rounding does not pile up. Example: 396 available, weights 100 and 300,
        // 400 wide from 0. The first child spans 0 to 99 with a bar from 99 to 103, and the second
        // spans 103 to 400.
        int nShare = -nLength;
        if (nLength > 0) {
            nShare = ShareOf(nAvailable, nLength, nTotal);
            nTotal -= nLength;
            nAvailable = std::max(nAvailable - nShare, 0);
        }
        // The last child absorbs all rounding.
        const int nFar = pos ? nStart + nShare : nEnd;
        const CRect rcChild = bHorizontal ? CRect(nStart, rect.top, nFar, rect.bottom)
                                          : CRect(rect.left, nStart, rect.right, nFar);
        // The last child has no bar, and its null rect tells the callback so.
        const CRect rcBar = !pos ? CRect(0, 0, 0, 0)
                            : bHorizontal ? CRect(nFar, rect.top, nFar + nSplitterSize, rect.bottom)
                                          : CRect(rect.left, nFar, rect.right, nFar + nSplitterSize);
        // A FALSE from the callback stops placing the remaining children.
        if (!fnPlace(pChild, rcChild, rcBar)) return;
        nStart = nFar + nSplitterSize;
    }
}

CRect CalcNodeRect(CKLVDockingPaneManager* pManager, BOOL bHorizontal, const CKLVDockingNodeList& lstNodes, CRect rect,
                   const CKLVDockingNode* pNode) {
    int nTotal = 0, nAvailable = 0;
    // FALSE keeps the stored docking sizes. Each node's m_nLength is still overwritten.
    DistributeLengths(pManager, lstNodes, rect, bHorizontal, FALSE, nTotal, nAvailable);
    CRect rcResult(0, 0, 0, 0);
    PlaceChildren(lstNodes, rect, bHorizontal, SplitterSize(pManager), nTotal, nAvailable,
                  [&](CKLVDockingNode* pChild, const CRect& rcChild, const CRect&) {
                      // Placing stops at pNode. If pNode is not in the list, the result stays the
                      // empty rect.
                      if (pChild != pNode) return TRUE;
                      rcResult = rcChild;
                      return FALSE;
                  });
    return rcResult;
}

CRect CalcDockingRectBeside(CKLVDockingNode* pNeighbour, CKLVDockingNode* pNode, int nDirection) {
    CKLVDockingNodeList lstNodes;
    // Directions 1 and 3 put pNode after the neighbour, and directions 0 and 1 split horizontally.
    // Unlike CalcDockingRect, the direction is not mirrored here.
    const BOOL bAfter = nDirection == 1 || nDirection == 3;
    lstNodes.AddTail(bAfter ? pNeighbour : pNode);
    lstNodes.AddTail(bAfter ? pNode : pNeighbour);
    // The two are laid out within the neighbour's screen rect, so the result is already in screen
    // coordinates.
    return CalcNodeRect(pNeighbour->GetManager(), nDirection == 0 || nDirection == 1, lstNodes,
                        pNeighbour->GetScreenRect(), pNode);
}
