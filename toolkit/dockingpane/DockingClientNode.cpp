// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingClientNode.h"

#include "toolkit/dockingpane/DockingPaneManager.h"

// The base values come first; only the minimum track size is replaced, and only while a manager
// exists and the client area is shown.
void CKLVDockingClientNode::GetMinMaxInfo(LPMINMAXINFO pMinMaxInfo) const {
    CKLVDockingNode::GetMinMaxInfo(pMinMaxInfo);
    const CKLVDockingPaneManager* pManager = GetManager();
    if (pManager && !pManager->m_bHideClient) pMinMaxInfo->ptMinTrackSize = CPoint(pManager->m_szClientMin);
}

// Empty only while the manager hides the client; with no manager the node counts as not empty.
BOOL CKLVDockingClientNode::IsEmpty() const {
    const CKLVDockingPaneManager* pManager = GetManager();
    return pManager && pManager->m_bHideClient;
}
