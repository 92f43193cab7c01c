// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/ControlTabWorkspace.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/tabs/TabClientWnd.h"

IMPLEMENT_DYNCREATE(CKLVControlTabWorkspace, CKLVControlButton)

CWnd* CKLVControlTabWorkspace::CRowWorkspace::GetHostWindow() const { return m_pControl->GetParent(); }

// Only redraws. The row is laid out by LayoutRow each time GetSize or Draw runs.
void CKLVControlTabWorkspace::CRowWorkspace::Reposition() { RedrawControl(nullptr, FALSE); }

void CKLVControlTabWorkspace::CRowWorkspace::RedrawControl(const RECT*, BOOL) {
    // The whole parent bar is redrawn, and only while it has a window.
    if (m_pControl->GetParent() && m_pControl->GetParent()->GetSafeHwnd()) m_pControl->RedrawParent(FALSE);
}

CKLVControlTabWorkspace::CKLVControlTabWorkspace() : m_workspace(this) {}

// Detaching here clears the client's pointer to m_workspace and gives it back its own rows before
// m_workspace is destroyed.
CKLVControlTabWorkspace::~CKLVControlTabWorkspace() { SetTabClient(nullptr); }

// Detaching the old client clears both back pointers, empties the row and removes it from that
// client's workspace list. The list is walked backwards so RemoveAt skips nothing. Attaching
// deletes the new client's own workspaces, so they must not be used after this. Passing the
// current client does nothing.
void CKLVControlTabWorkspace::SetTabClient(CKLVTabClientWnd* pClient) {
    CKLVTabClientWnd* pOld = m_workspace.m_pClient;
    if (pOld == pClient) return;
    if (pOld) {
        pOld->m_pTabWorkspace = nullptr;
        m_workspace.DeleteAllItems();
        for (INT_PTR i = pOld->m_arrWorkspace.GetSize() - 1; i >= 0; --i)
            if (pOld->m_arrWorkspace[i] == &m_workspace) pOld->m_arrWorkspace.RemoveAt(i);
        if (pOld->m_pActiveWorkspace == &m_workspace) pOld->m_pActiveWorkspace = nullptr;
        m_workspace.m_pClient = nullptr;
        pOld->Refresh(TRUE);
    }
    if (!pClient) return;
    // The client's own rows give way; their tabs come back in this row at the refresh.
    for (INT_PTR i = 0; i < pClient->m_arrWorkspace.GetSize(); ++i) delete pClient->m_arrWorkspace[i];
    pClient->m_arrWorkspace.RemoveAll();
    pClient->m_pActiveWorkspace = nullptr;
    pClient->m_pTabWorkspace = &m_workspace;
    m_workspace.m_pClient = pClient;
    pClient->Refresh(TRUE);
}

BOOL CKLVControlTabWorkspace::IsVerticalBar() const {
    const int nPosition = GetParent() ? GetParent()->GetPosition() : 0;
    // Only these three positions swap the axes of the size.
    return nPosition == 2 || nPosition == 3 || nPosition == 5;
}

void CKLVControlTabWorkspace::LayoutRow(CDC* pDC) {
    if (m_workspace.m_pClient) m_workspace.GetPaintManager()->RepositionTabControl(&m_workspace, pDC, GetRect());
}

CSize CKLVControlTabWorkspace::GetSize(CDC* pDC) {
    if (!m_workspace.m_pClient) return CSize(0, 0);
    LayoutRow(pDC);
    int nLength = m_workspace.GetItemsLength();
    if (m_workspace.GetPaintManager()->m_bStaticFrame) nLength += 2;
    // With a thickness of 24 and a row length of 300, a horizontal bar gets 300 x 24 and a
    // vertical one 24 x 300.
    return IsVerticalBar() ? CSize(m_nThickness, nLength) : CSize(nLength, m_nThickness);
}

void CKLVControlTabWorkspace::Draw(CDC* pDC) {
    if (!m_workspace.m_pClient) return;
    LayoutRow(pDC);
    m_workspace.GetPaintManager()->DrawTabControl(&m_workspace, pDC, GetRect());
}

void CKLVControlTabWorkspace::OnClick(BOOL bKeyboard, CPoint pt) {
    // Keyboard activation is ignored; only mouse clicks reach the row.
    if (bKeyboard || !m_workspace.m_pClient || !GetParent()) return;
    m_workspace.PerformClick(GetParent()->GetSafeHwnd(), pt);
}

void CKLVControlTabWorkspace::OnMouseMove(CPoint pt) {
    if (m_workspace.m_pClient && GetParent()) m_workspace.PerformMouseMove(GetParent()->GetSafeHwnd(), pt);
}
