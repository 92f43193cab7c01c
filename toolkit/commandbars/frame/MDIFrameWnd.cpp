// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/frame/MDIFrameWnd.h"

#include "classlib/Exceptions.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/shortcuts/AccelManager.h"

IMPLEMENT_DYNCREATE(CKLVMDIFrameWnd, CMDIFrameWnd)

CKLVMDIFrameWnd::~CKLVMDIFrameWnd() {
    // Releases the reference that InitCommandBars took when it created the command bars.
    if (m_pCommandBars) m_pCommandBars->InternalRelease();
}

// A null class means CKLVCommandBars. A class not derived from it returns FALSE before anything is
// made, so any existing command bars stay. A successful call releases the previous command bars
// and keeps the new ones.
BOOL CKLVMDIFrameWnd::InitCommandBars(CRuntimeClass* pCommandBarsClass) {
    CRuntimeClass* pClass = pCommandBarsClass ? pCommandBarsClass : RUNTIME_CLASS(CKLVCommandBars);
    if (!pClass->IsDerivedFrom(RUNTIME_CLASS(CKLVCommandBars))) return FALSE;
    auto* pCommandBars = static_cast<CKLVCommandBars*>(pClass->CreateObject());
    if (!pCommandBars) return FALSE;
    if (m_pCommandBars) m_pCommandBars->InternalRelease();
    m_pCommandBars = pCommandBars;
    // The site must be set before EnableDocking, because the dock bars are created as children of
    // the site window.
    m_pCommandBars->SetSite(this);
    // The dock bars are children of the frame: they come once its window exists.
    if (!GetSafeHwnd()) return TRUE;
    // EnableDocking throws a resource exception when a dock bar cannot be made; here that becomes
    // FALSE, while the new command bars stay attached to the frame.
    try {
        m_pCommandBars->EnableDocking();
    } catch (CResourceException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CKLVMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    if (!CKLVMDIFrameWndBase::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
    // Without command bars, or without an accelerator table, the frame keeps translating keys
    // itself.
    if (!m_pCommandBars || !m_hAccelTable) return TRUE;
    CKLVAccelManager* pAccelManager = m_pCommandBars->GetAccelManager();
    // The current table and the default table each come from their own copy of the frame's table;
    // the frame's handle is then dropped, so only the accelerator manager translates.
    pAccelManager->SetAccelTable(CopyAccelTable(m_hAccelTable));
    pAccelManager->SetDefaultAccelTable(CopyAccelTable(m_hAccelTable));
    pAccelManager->m_bReplacesFrameTable = TRUE;
    // A table loaded from resources is freed with its module.
    m_hAccelTable = nullptr;
    return TRUE;
}

// The command bars switch their accelerators and tool bars before the base frame changes its
// layout for preview.
void CKLVMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    if (m_pCommandBars) m_pCommandBars->OnSetPreviewMode(bPreview);
    CKLVMDIFrameWndBase::OnSetPreviewMode(bPreview, pState);
}

// When the command bars take the message, the base frame never sees it.
BOOL CKLVMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(pMsg)) return TRUE;
    return CKLVMDIFrameWndBase::PreTranslateMessage(pMsg);
}

// When the command bars handle the message they set pResult themselves, and the base frame's
// handlers are skipped.
BOOL CKLVMDIFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (m_pCommandBars && m_pCommandBars->OnFrameWndMsg(message, wParam, lParam, pResult)) return TRUE;
    return CKLVMDIFrameWndBase::OnWndMsg(message, wParam, lParam, pResult);
}
