// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabClientDropTarget.h"

#include "toolkit/tabs/TabClientWnd.h"

// One OLE target per registered window. It never accepts data: enter and over return
// DROPEFFECT_NONE and a drop fails. It only switches tabs under the cursor.
class CKLVTabClientDropTarget::CWindowTarget : public COleDropTarget {
public:
    explicit CWindowTarget(CKLVTabClientDropTarget* pOwner) : m_pOwner(pOwner) {}
    // m_hWnd is the window passed to Register, so it stays null if registration failed.
    HWND GetWindow() const { return m_hWnd; }

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject*, DWORD, CPoint point) override {
        m_pOwner->ActivateTabAt(pWnd, point);
        return DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject*, DWORD, CPoint point) override {
        m_pOwner->ActivateTabAt(pWnd, point);
        return DROPEFFECT_NONE;
    }
    BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) override { return FALSE; }

private:
    CKLVTabClientDropTarget* m_pOwner;
};

CKLVTabClientDropTarget::CKLVTabClientDropTarget(CKLVTabClientWnd* pClient) : m_pClient(pClient) {}

CKLVTabClientDropTarget::~CKLVTabClientDropTarget() = default;

BOOL CKLVTabClientDropTarget::RegisterFor(CWnd* pWnd) {
    if (!pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    // Targets of windows that are gone make room for new ones.
    for (auto it = m_arrTargets.begin(); it != m_arrTargets.end();) {
        // erase returns the next element, so the walk goes on. Finding the window already
        // registered returns TRUE without adding a second target.
        if (!::IsWindow((*it)->GetWindow())) it = m_arrTargets.erase(it);
        else if ((*it)->GetWindow() == pWnd->GetSafeHwnd()) return TRUE;
        else ++it;
    }
    auto pTarget = std::make_unique<CWindowTarget>(this);
    // A target that OLE refuses is destroyed by its unique_ptr and never kept.
    if (!pTarget->Register(pWnd)) return FALSE;
    m_arrTargets.push_back(std::move(pTarget));
    return TRUE;
}

void CKLVTabClientDropTarget::ActivateTabAt(CWnd* pWnd, CPoint point) {
    // Does nothing unless the paint manager's m_bSelectOnDragOver is set.
    if (!m_pClient->GetPaintManager()->m_bSelectOnDragOver) return;
    for (int i = 0; i < m_pClient->GetWorkspaceCount(); ++i) {
        CKLVTabWorkspace* pWorkspace = m_pClient->GetWorkspace(i);
        // The point is in pWnd's coordinates, so only workspaces hosted in that window are
        // hit-tested.
        if (AfxGetSafeHwnd(pWorkspace->GetHostWindow()) != pWnd->GetSafeHwnd()) continue;
        CKLVTabManagerItem* pItem = pWorkspace->HitTest(point);
        if (!pItem || pItem == pWorkspace->GetSelectedItem()) continue;
        // The selected tab was skipped above, so repeated drag-over messages over it send nothing.
        // The switch goes through WM_MDIACTIVATE with the tab's window handle.
        m_pClient->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pItem->GetHandle()));
        return;
    }
}
