// SPDX-License-Identifier: Apache-2.0
#include "classlib/PropertySheet.h"

#include "classlib/ThreadState.h"
#include "classlib/WinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// The sheet PropertySheet is making on this thread (its callback has no parameter of ours).
thread_local CPropertySheet* t_pSheetInit = nullptr;

// Called as a page's dialog is about to be made: the next window is the page's.
UINT CALLBACK PageCallback(HWND, UINT message, LPPROPSHEETPAGEA ppsp) {
    // PSPCB_CREATE arrives before the page's dialog window exists; BuildHeader put the page object
    // in lParam, and hooking it here lets the next window made on this thread attach to that
    // object.
    if (message == PSPCB_CREATE) AfxHookWindowCreate(reinterpret_cast<CPropertyPage*>(ppsp->lParam));
    return TRUE;
}

INT_PTR CALLBACK PageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Unhooking here stops the hook from catching a later window; every message, WM_INITDIALOG
    // included, still goes on to AfxDlgProc.
    if (message == WM_INITDIALOG) AfxUnhookWindowCreate();   // the page is attached by now
    return AfxDlgProc(hWnd, message, wParam, lParam);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pages.

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : m_psp() {
    CommonConstruct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : m_psp() {
    CommonConstruct(lpszTemplateName, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCDLGTEMPLATE lpDialogTemplate, LPCTSTR lpszCaption) : m_psp() {
    CommonConstruct(nullptr, 0);
    // pszTemplate and pResource share storage in PROPSHEETPAGE, so the template pointer set here
    // replaces the null name that CommonConstruct stored; the template itself is used in place,
    // not copied.
    m_lpDialogTemplate = lpDialogTemplate;
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = lpDialogTemplate;
    if (lpszCaption) {
        m_strCaption = lpszCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

void CPropertyPage::CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption) {
    m_lpszTemplateName = lpszTemplateName;
    m_psp.dwSize = sizeof m_psp;
    // dwFlags is assigned, not combined, so a constructor must add its own flags after this call;
    // PSP_USECALLBACK is what makes PageCallback run at PSPCB_CREATE.
    m_psp.dwFlags = PSP_USECALLBACK;
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.pszTemplate = lpszTemplateName;
    // The title flag is set only when the string loaded; pszTitle itself is pointed at
    // m_strCaption in BuildHeader.
    if (nIDCaption && m_strCaption.LoadString(nIDCaption)) m_psp.dwFlags |= PSP_USETITLE;
}

BOOL CPropertyPage::OnSetActive() {
    // BuildHeader sets m_bFirstSetActive back to TRUE on each build, so the first activation in
    // every new sheet skips the reload.
    if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
    else UpdateData(FALSE);
    return TRUE;
}

// A failed UpdateData(TRUE) keeps this page shown.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::SetModified(BOOL bChanged) {
    // The page's parent window is the sheet; PSM_CHANGED and PSM_UNCHANGED mark this page as
    // changed or unchanged, which drives the Apply button.
    if (HWND hWndSheet = ::GetParent(m_hWnd))
        ::SendMessageA(hWndSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    switch (pNMHDR->code) {
    // -1 refuses the activation; 0 accepts it.
    case PSN_SETACTIVE: *pResult = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: *pResult = !OnKillActive(); break;   // TRUE keeps the page
    // PSNRET_INVALID_NOCHANGEPAGE keeps this page active when OnApply refuses.
    case PSN_APPLY: *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); *pResult = 0; break;
    // A nonzero result stops the cancel, so an OnQueryCancel that returns FALSE keeps the sheet
    // open.
    case PSN_QUERYCANCEL: *pResult = !OnQueryCancel(); break;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // The sheet reads the answer of a dialog from its message result.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, *pResult);
    // TRUE tells the caller the notification was handled here.
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The sheet.

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : m_psh() {
    m_strCaption.LoadString(nIDCaption);
    CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : m_psh() {
    m_strCaption = pszCaption;
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
    m_pParentWnd = pParentWnd;
    m_psh.dwSize = sizeof m_psh;
    // PSH_USECALLBACK makes the sheet call m_psh.pfnCallback, which BuildHeader sets to
    // SheetCallback, when the sheet is initialized.
    m_psh.dwFlags = PSH_USECALLBACK;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
    // The sheet stores the pointer only and never deletes pages, so each page must stay alive
    // while it is listed.
    m_pages.push_back(pPage);
    if (!m_hWnd) return;
    std::vector<HPROPSHEETPAGE> handles;
    // BuildHeader makes a fresh handle for every listed page; only the last, the one just added,
    // is passed to PSM_ADDPAGE.
    BuildHeader(handles);   // the new page's handle is the last
    SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handles.back()));
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
    const int nPage = GetPageIndex(pPage);
    if (nPage < 0) return;
    // The page leaves the window first, while nPage still matches the sheet's tab order, and then
    // the vector, so both stay aligned.
    if (m_hWnd) SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(nPage));
    m_pages.erase(m_pages.begin() + nPage);
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    // A pointer that is not listed, null included, gives -1.
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    HWND hWndPage = m_hWnd ? reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND)) : nullptr;
    // Without a window or a current page, the page chosen to start is reported, clamped to the
    // last one: nStartPage 5 with 3 pages gives page 2.
    if (!hWndPage) return m_pages.empty() ? nullptr : m_pages[std::min<size_t>(m_psh.nStartPage, m_pages.size() - 1)];
    // The result is null unless the window is attached to an object that is a CPropertyPage.
    return DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(hWndPage));
}

int CPropertySheet::GetActiveIndex() const { return GetPageIndex(GetActivePage()); }

BOOL CPropertySheet::SetActivePage(int nPage) {
    // GetPageIndex gives -1 for a page not in the sheet, so SetActivePage(CPropertyPage*) also
    // returns FALSE for such a page.
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(nPage)));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle) {
    m_strCaption = lpszText;
    // Only the PSH_PROPTITLE bit of nStyle is kept in the header, so the next build shows the
    // title in the same style.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd) SendMessage(PSM_SETTITLEA, nStyle, reinterpret_cast<LPARAM>(lpszText));
}

CWnd* CPropertySheet::GetTabControl() const {
    HWND hWndTab = m_hWnd ? reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL)) : nullptr;
    return hWndTab ? CWnd::FromHandle(hWndTab) : nullptr;
}

void CPropertySheet::BuildHeader(std::vector<HPROPSHEETPAGE>& handles) {
    for (CPropertyPage* pPage : m_pages) {
        // Each page's m_psp is copied and the copy is completed, so m_psp keeps only what the page
        // set, and the procedures, object pointer and title are filled in again on each build.
        PROPSHEETPAGEA psp = pPage->m_psp;
        psp.pfnDlgProc = PageDlgProc;
        psp.pfnCallback = PageCallback;
        psp.lParam = reinterpret_cast<LPARAM>(pPage);
        if (psp.dwFlags & PSP_USETITLE) psp.pszTitle = pPage->m_strCaption;
        pPage->m_bFirstSetActive = TRUE;
        handles.push_back(::CreatePropertySheetPageA(&psp));
    }
    // The parent is chosen at build time; with no parent given, the main window is used.
    m_psh.hwndParent = AfxGetSafeHwnd(m_pParentWnd ? m_pParentWnd : AfxGetMainWnd());
    m_psh.pszCaption = m_strCaption;
    m_psh.nPages = static_cast<UINT>(handles.size());
    // phpage points into the caller's vector, so the header's page list is good only while that
    // vector lives, that is, during the call that built it.
    m_psh.phpage = handles.data();
    m_psh.pfnCallback = SheetCallback;
}

int CALLBACK CPropertySheet::SheetCallback(HWND hWnd, UINT message, LPARAM) {
    // The sheet's window becomes this object's as soon as it exists.
    if (message == PSCB_INITIALIZED && t_pSheetInit) {
        // SubclassWindow sets m_hWnd; Create compares it with the returned handle to confirm the
        // attach happened, and clearing the pointer means only one sheet is attached per call.
        t_pSheetInit->SubclassWindow(hWnd);
        t_pSheetInit = nullptr;
    }
    return 0;
}

INT_PTR CPropertySheet::DoModal() {
    // A sheet that already has a window, or that has no pages, cannot be shown modally.
    if (m_hWnd || m_pages.empty()) return -1;
    std::vector<HPROPSHEETPAGE> handles;
    BuildHeader(handles);
    m_psh.dwFlags &= ~PSH_MODELESS;
    m_bModeless = FALSE;
    // PropertySheetA calls SheetCallback on this thread while it makes the window; the pointer is
    // cleared afterwards so a later sheet never finds a stale one.
    t_pSheetInit = this;
    const INT_PTR nResult = ::PropertySheetA(&m_psh);
    t_pSheetInit = nullptr;
    if (m_hWnd) UnsubclassWindow();   // gone with the dialog
    if (nResult < 0) return -1;
    // A positive result gives IDOK and 0 gives IDCANCEL; a negative result has already given -1
    // above.
    return nResult > 0 ? IDOK : IDCANCEL;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    if (m_hWnd || m_pages.empty()) return FALSE;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    std::vector<HPROPSHEETPAGE> handles;
    BuildHeader(handles);
    m_psh.dwFlags |= PSH_MODELESS;
    m_bModeless = TRUE;
    t_pSheetInit = this;
    HWND hWnd = reinterpret_cast<HWND>(::PropertySheetA(&m_psh));
    t_pSheetInit = nullptr;
    // If the callback did not attach this object to the new window, the window is not counted as
    // this sheet's.
    if (!hWnd || m_hWnd != hWnd) return FALSE;
    // The default of -1 keeps the sheet's own styles; any other value replaces every style bit,
    // because the mask removes all bits before dwStyle is added, whereas extended styles are only
    // added.
    if (dwStyle != static_cast<DWORD>(-1)) ModifyStyle(0xFFFFFFFF, dwStyle);
    if (dwExStyle) ModifyStyleEx(0, dwExStyle);
    return TRUE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    if (!m_bModeless || !m_hWnd) return CWnd::PreTranslateMessage(pMsg);
    // PSM_ISDIALOGMESSAGE lets the sheet handle keys such as Tab and Enter; a nonzero result means
    // the message was consumed.
    return static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}

// Once the window is gone, PreTranslateMessage stops forwarding messages to the sheet.
void CPropertySheet::PostNcDestroy() { m_bModeless = FALSE; }
