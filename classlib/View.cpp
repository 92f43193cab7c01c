// SPDX-License-Identifier: Apache-2.0
#include "classlib/View.h"

#include "classlib/Document.h"
#include "classlib/PrintDialog.h"
#include "classlib/WinApp.h"

#include <algorithm>

// Gives a document view its window life and printing. CPrintInfo owns the print dialog for one
// print run and keeps the page range in the dialog's 16-bit fields. A view joins its document in
// OnCreate through the creation context. OnDestroy stops the frame naming it as the active view,
// the destructor removes it from the document, and PostNcDestroy deletes it. Both painting and
// printing go through OnPrepareDC and then OnDraw. Printing runs DoPreparePrinting first and then
// PrintPages.
IMPLEMENT_DYNAMIC(CView, CWnd)

CPrintInfo::CPrintInfo()
    : m_pPrintDialog(std::make_unique<CPrintDialog>(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
    // m_pPD points at the dialog that m_pPrintDialog owns, so the pointer is valid for as long as
    // the CPrintInfo lives.
    m_pPD = m_pPrintDialog.get();
}

CPrintInfo::~CPrintInfo() = default;

// The value is clamped so it fits the WORD field; for example, 70000 is stored as 65535.
void CPrintInfo::SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(std::min(nMinPage, 0xFFFFu)); }
void CPrintInfo::SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(std::min(nMaxPage, 0xFFFFu)); }
UINT CPrintInfo::GetMinPage() const { return m_pPD->m_pd.nMinPage; }
UINT CPrintInfo::GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
// When the user did not choose a page range, the whole range from min to max is printed.
UINT CPrintInfo::GetFromPage() const { return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage(); }
UINT CPrintInfo::GetToPage() const { return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage(); }

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
    // Removes the view from its document's list so that the document is not left holding a pointer
    // to a deleted view.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    // The default class is registered only when a derived PreCreateWindow has not already named
    // one. COLOR_WINDOW + 1 is the Win32 way of asking for the system window brush.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (cs.style & WS_BORDER) {   // a sunken edge rather than a line
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // lpCreateParams carries the frame's CCreateContext. Without a context or a current document,
    // the view stays unattached and m_pDocument remains null.
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* pFrame = GetParentFrame();
    // Clears the frame's active view so that the frame does not keep a pointer to a window that is
    // being destroyed.
    if (pFrame && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

// Because the view deletes itself, views must be allocated with new.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
    CPaintDC dc(this);
    // On screen, OnPrepareDC is called without a CPrintInfo.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// If the view never set a maximum page and it reads 0xFFFF, only page 1 prints. For example, on
// page 2 m_bContinuePrinting becomes FALSE, and PrintPages stops after printing one page.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // One page unless the view says how many.
    if (pInfo && pInfo->GetMaxPage() == 0xFFFF) pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// TRUE also erases the background when the view is repainted.
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    // The view takes the focus when its top-level window is the active one.
    if (bActivate && pActivateView == this && m_hWnd) {
        CWnd* pTop = GetTopLevelParent();
        if (pTop && ::GetActiveWindow() == pTop->m_hWnd) SetFocus();
    }
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    const int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // When the click does not activate the window, the frame's active view is left unchanged.
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
    if (CFrameWnd* pFrame = GetParentFrame()) pFrame->SetActiveView(this);
    return nResult;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // The view's own message map is tried first, and a command it does not handle goes to the
    // document.
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    CPrintDialog* pPD = pInfo->m_pPD;
    // The dialog's range fields are preset to the document's full page range.
    pPD->m_pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());   // the dialog offers every page
    pPD->m_pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    if (m_hWnd) pPD->m_pd.hwndOwner = AfxGetSafeHwnd(GetTopLevelParent());
    BOOL bReady = FALSE;
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        bReady = pPD->GetDefaults();
    } else {
        bReady = pPD->DoModal() == IDOK;
        // A return value of 0 from CommDlgExtendedError means the user pressed Cancel, so no
        // message is shown. A real error falls through to the no-printer message below.
        if (!bReady && ::CommDlgExtendedError() == 0) return FALSE;   // the user cancelled
    }
    // Creates a printer DC here if the dialog returned without one.
    if (bReady && !pPD->GetPrinterDC()) bReady = pPD->CreatePrinterDC() != nullptr;
    if (!bReady) AfxMessageBox("No printer is available. Install a printer to print.", MB_ICONEXCLAMATION);
    return bReady;
}

UINT CView::PrintPages(CDC* pDC, CPrintInfo* pInfo) {
    OnBeginPrinting(pDC, pInfo);
    UINT nPrinted = 0;
    for (pInfo->m_nCurPage = pInfo->GetFromPage(); pInfo->m_nCurPage <= pInfo->GetToPage(); ++pInfo->m_nCurPage) {
        // m_bContinuePrinting is reset for every page so that each OnPrepareDC call decides again.
        pInfo->m_bContinuePrinting = TRUE;
        OnPrepareDC(pDC, pInfo);
        if (!pInfo->m_bContinuePrinting) break;
        // Saving and restoring the DC keeps changes one page makes to the DC state from carrying
        // into the next page.
        const int nSaved = pDC->SaveDC();
        pDC->StartPage();
        OnPrint(pDC, pInfo);
        pDC->EndPage();
        pDC->RestoreDC(nSaved);
        ++nPrinted;
    }
    OnEndPrinting(pDC, pInfo);
    return nPrinted;
}
