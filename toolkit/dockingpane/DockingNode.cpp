// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingNode.h"

#include "toolkit/common/PropExchange.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingPaneCaptionButton.h"
#include "toolkit/dockingpane/DockingPaneManager.h"

#include <algorithm>

// Without a layout the node gets no docking site and nothing is told of it. With one, the site
// comes from the layout's manager when there is one, and the layout hears of the node only after
// the site is set.
CKLVDockingNode::CKLVDockingNode(int nType, CKLVDockingLayout* pLayout) : m_pLayout(pLayout), m_nType(nType) {
    if (!pLayout) return;
    if (CKLVDockingPaneManager* pManager = pLayout->GetManager()) m_pDockingSite = pManager->GetSite();
    pLayout->OnNodeCreated(this);
}

CKLVDockingNode::~CKLVDockingNode() {
    // A node released outside the layout's own passes must not stay behind in its node list.
    if (m_pLayout) m_pLayout->OnNodeDestroyed(this);
}

// Nodes whose window is null, as in the base, do nothing; otherwise the whole window is
// invalidated without erasing its background.
void CKLVDockingNode::RedrawPane() {
    if (HWND hWnd = GetPaneHwnd()) ::InvalidateRect(hWnd, nullptr, FALSE);
}

void CKLVDockingNode::FindPane(int nType, CKLVDockingNodeList* pList) {
    if (m_nType == nType) pList->AddTail(this);
}

// Every field is zeroed first, so the base node has no minimum track size and a maximum of
// nMaxTrackSize (32000) each way.
void CKLVDockingNode::GetMinMaxInfo(LPMINMAXINFO pMinMaxInfo) const {
    *pMinMaxInfo = MINMAXINFO{};
    pMinMaxInfo->ptMaxTrackSize = CPoint(nMaxTrackSize, nMaxTrackSize);
}

// The base node takes the rectangle as its place and hands it back unchanged in pParams, whether
// the pass measures or lays out.
void CKLVDockingNode::OnSizeParent(CWnd* /*pSite*/, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
    m_rcWindow = rect;
    if (pParams) pParams->rect = rect;
}

// The base node has no caption of its own, so it passes the update up to its container; with no
// container it does nothing.
void CKLVDockingNode::UpdateCaption() {
    if (m_pParentContainer) m_pParentContainer->UpdateCaption();
}

BOOL CKLVDockingNode::DoPropExchange(CKLVPropExchange* pPX) {
    PX_Long(pPX, "DockingCX", m_szDocking.cx, 0);
    PX_Long(pPX, "DockingCY", m_szDocking.cy, 0);
    if (pPX->IsLoading()) {
        // Read from outside: the layout arithmetic adds these up and must not overflow.
        m_szDocking.cx = std::clamp<LONG>(m_szDocking.cx, 0, nMaxTrackSize);
        // For example, a saved cy of -5 loads as 0, and one of 50000 loads as 32000.
        m_szDocking.cy = std::clamp<LONG>(m_szDocking.cy, 0, nMaxTrackSize);
    }
    return TRUE;
}

// Only the type carries over: the manager makes a bare node for pLayout with none of this node's
// sizes or children. Without a manager nothing is made and pMap stays untouched.
CKLVDockingNode* CKLVDockingNode::Clone(CKLVDockingLayout* pLayout, CKLVDockingNodeMap* pMap, DWORD) {
    CKLVDockingPaneManager* pManager = GetManager();
    CKLVDockingNode* pNode = pManager ? pManager->CreateNode(m_nType, pLayout) : nullptr;
    if (pNode && pMap) pMap->SetAt(this, pNode);
    return pNode;
}

CKLVDockingPaneManager* CKLVDockingNode::GetManager() const { return m_pLayout ? m_pLayout->GetManager() : nullptr; }

CKLVDockingPaneTheme* CKLVDockingNode::GetPaintManager() const {
    CKLVDockingPaneManager* pManager = GetManager();
    return pManager ? pManager->GetPaintManager() : nullptr;
}

CRect CKLVDockingNode::GetScreenRect() const {
    CRect rc = m_rcWindow;
    CWnd* pSite = GetDockingSite();
    if (AfxGetSafeHwnd(pSite)) pSite->ClientToScreen(&rc);
    return rc;
}

CKLVDockingPaneCaptionButton* CKLVDockingNode::FindCaptionButton(UINT nID) const {
    for (const auto& pButton : m_arrCaptionButtons)
        if (pButton->GetID() == nID) return pButton.get();
    return nullptr;
}

// Every button is checked with no early exit, so all hot states follow the point even after the
// first change.
BOOL CKLVDockingNode::CheckCaptionButtons(CPoint point) {
    BOOL bChanged = FALSE;
    for (const auto& pButton : m_arrCaptionButtons)
        if (pButton->CheckForMouseOver(point)) bChanged = TRUE;
    return bChanged;
}

void CKLVDockingNode::AddCaptionButton(UINT nID, CWnd* pOwner) {
    m_arrCaptionButtons.push_back(std::make_unique<CKLVDockingPaneCaptionButton>(nID, this, pOwner));
}

// ---------------------------------------------------------------------------------------------

BOOL CKLVDockingContainer::ContainsPane(const CKLVDockingNode* pNode) const {
    // A container contains itself and, through each child's own ContainsPane, every node below it
    // at any depth; the search stops at the first child that reports the node.
    if (pNode == this) return TRUE;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const BOOL bResult = GetNext(pos)->ContainsPane(pNode);
        if (bResult) return bResult;
    }
    return FALSE;
}

void CKLVDockingContainer::FindPane(int nType, CKLVDockingNodeList* pList) {
    // An empty container is not listed but its children are still searched. It is added before its
    // children, so the list comes out parent first.
    if (m_nType == nType && !IsEmpty()) pList->AddTail(this);
    for (POSITION pos = GetHeadPosition(); pos;) GetNext(pos)->FindPane(nType, pList);
}

// A container with no children is empty, and so is one whose children are all empty; one non-empty
// node anywhere below makes it non-empty.
BOOL CKLVDockingContainer::IsEmpty() const {
    for (POSITION pos = GetHeadPosition(); pos;)
        if (!GetNext(pos)->IsEmpty()) return FALSE;
    return TRUE;
}
