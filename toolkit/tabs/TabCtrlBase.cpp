// SPDX-License-Identifier: Apache-2.0
// The tab control's pages: adding, finding, showing, moving and deleting them, the frame's active
// view kept in step, and the keyboard and commands that reach them.
#include "toolkit/tabs/TabCtrlBase.h"

#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"
#include "classlib/Menu.h"
#include "classlib/MiniFrameWnd.h"
#include "classlib/View.h"
#include "toolkit/tabs/TabCtrlButtons.h"
#include "toolkit/tabs/TabCtrlThemes.h"

namespace {

// Sent to pages and descendants only when SendInitialUpdate has turned it on.
const UINT kInitialUpdate = 0x0364;   // WM_INITIALUPDATE

// A null pointer or a destroyed window both count as gone, so every loop below skips stale page
// records.
BOOL IsWindowGone(const CWnd* pWnd) { return !pWnd || !::IsWindow(pWnd->GetSafeHwnd()); }

}  // namespace

// Virtual calls in a constructor resolve to this class, so a derived CreateStyleFactory is not
// used here.
CKLTabCtrlBase::CKLTabCtrlBase() { SetFactory(CreateStyleFactory()); }

CKLTabCtrlBase::~CKLTabCtrlBase() = default;

CRuntimeClass* CKLTabCtrlBase::CreateStyleFactory() {
    return RUNTIME_CLASS(CKLTabBaseThemeFactory);
}

// Null whenever the current theme is not a tab-control style. Callers then fall back to system
// behaviour.
CKLTabCtrlStyle* CKLTabCtrlBase::GetTabStyle() { return dynamic_cast<CKLTabCtrlStyle*>(GetTheme()); }

// Each live page is prepared again for the new style, and the control is repainted only if its
// window exists.
void CKLTabCtrlBase::OnThemeChanged() {
    CKLTabCtrlStyle* pStyle = GetTabStyle();
    if (!pStyle) return;
    for (const auto& pRecord : m_lstItems)
        if (!IsWindowGone(pRecord->pWnd)) pStyle->PreparePage(*pRecord);
    if (m_pTabCtrl && m_pTabCtrl->GetSafeHwnd()) m_pTabCtrl->Invalidate();
}

void CKLTabCtrlBase::Attach(CTabCtrl* pTabCtrl) { m_pTabCtrl = pTabCtrl; }

void CKLTabCtrlBase::PreSubclassWindow() {
    if (m_bPreSubclassInit) Init();
}

// Init does nothing without a window. The buttons window is made only on the first call, so later
// calls reuse it. A mini frame is skipped so that active-view handling uses the frame behind it.
void CKLTabCtrlBase::Init() {
    if (!m_pTabCtrl || !m_pTabCtrl->GetSafeHwnd()) return;
    if (!m_pButtons) {
        m_pButtons = std::make_unique<CKLTabCtrlButtons>();
        m_pButtons->Attach(this);
    }
    if (m_bInitialUpdate) m_pTabCtrl->SendMessageToDescendants(kInitialUpdate, 0, 0, TRUE, TRUE);
    UpdateFont();
    m_pParentWnd = m_pTabCtrl->GetParent();
    m_pParentFrame = m_pTabCtrl->GetParentFrame();
    if (m_pParentFrame && m_pParentFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        m_pParentFrame = m_pParentFrame->GetParentFrame();
    RepositionViews();
    if (m_bAutoCondense) Condense();
    // Clipping children keeps the control's painting off its page windows.
    m_pTabCtrl->ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
}

// ---------------------------------------------------------------------------------------------
// The page rectangle and the page moves.

void CKLTabCtrlBase::GetChildRect(CRect& rcChild) const {
    rcChild.SetRectEmpty();
    // With no selection the rectangle stays empty.
    const int nSel = m_pTabCtrl->GetCurSel();
    if (nSel == -1) return;
    m_pTabCtrl->GetClientRect(&rcChild);
    rcChild.DeflateRect(4, 4);
    CRect rcTab;
    m_pTabCtrl->GetItemRect(nSel, &rcTab);
    rcTab.InflateRect(1, 1);
    // The selected tab's size, grown by one pixel each side, stands for every row. Example: client
    // (0,0,300,200) deflated to (4,4,296,196), a 20-pixel tab giving 22, and 2 rows on top raise
    // the top by 44 to 48.
    const int nRows = m_pTabCtrl->GetRowCount();
    const DWORD dwStyle = m_pTabCtrl->GetStyle();
    if (dwStyle & TCS_VERTICAL) {
        if (dwStyle & TCS_RIGHT) rcChild.right -= rcTab.Width() * nRows;
        else rcChild.left += rcTab.Width() * nRows;
    } else if (dwStyle & TCS_BOTTOM) {
        rcChild.bottom -= rcTab.Height() * nRows;
    } else {
        rcChild.top += rcTab.Height() * nRows;
    }
}

HDWP CKLTabCtrlBase::DeferViewPos(HDWP hDWP, CWnd* pView, const CRect& rcChild) {
    CRect rcWindow;
    pView->GetWindowRect(&rcWindow);
    m_pTabCtrl->ScreenToClient(&rcWindow);
    // An unchanged page adds nothing to the batch. Otherwise only the parts that changed are
    // applied, and a resize discards the old pixels instead of copying them.
    if (rcWindow == rcChild) return hDWP;
    UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    if (rcWindow.TopLeft() == rcChild.TopLeft()) nFlags |= SWP_NOMOVE;
    if (rcWindow.Size() == rcChild.Size()) nFlags |= SWP_NOSIZE;
    else nFlags |= SWP_NOCOPYBITS;
    return ::DeferWindowPos(hDWP, pView->GetSafeHwnd(), nullptr, rcChild.left, rcChild.top, rcChild.Width(),
                            rcChild.Height(), nFlags);
}

void CKLTabCtrlBase::RepositionViews() {
    if (!m_pTabCtrl || !m_pTabCtrl->GetSafeHwnd()) return;
    CRect rcChild;
    GetChildRect(rcChild);
    // A failed DeferWindowPos returns null, and the remaining pages are then skipped.
    HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(m_lstItems.size()));
    for (const auto& pRecord : m_lstItems)
        if (hDWP && !IsWindowGone(pRecord->pWnd)) hDWP = DeferViewPos(hDWP, pRecord->pWnd, rcChild);
    if (hDWP) ::EndDeferWindowPos(hDWP);
}

void CKLTabCtrlBase::MoveToChildRect(CWnd* pView) {
    CRect rcChild;
    GetChildRect(rcChild);
    if (HDWP hDWP = ::BeginDeferWindowPos(1)) {
        hDWP = DeferViewPos(hDWP, pView, rcChild);
        if (hDWP) ::EndDeferWindowPos(hDWP);
    }
}

// ---------------------------------------------------------------------------------------------
// Adding and finding pages.

CWnd* CKLTabCtrlBase::CreateView(CRuntimeClass* pViewClass, CDocument* pDocument, CCreateContext* pContext) {
    // Without a context, one is built from the class and document, with the document's template
    // when there is a document.
    CCreateContext context;
    if (!pContext) {
        context.m_pNewViewClass = pViewClass;
        context.m_pCurrentDoc = pDocument;
        context.m_pNewDocTemplate = pDocument ? pDocument->GetDocTemplate() : nullptr;
        pContext = &context;
    }
    CObject* pObject = pViewClass ? pViewClass->CreateObject() : nullptr;
    auto* pWnd = DYNAMIC_DOWNCAST(CWnd, pObject);
    // A class that creates no CWnd is deleted, and a resource exception is thrown.
    if (!pWnd) {
        delete pObject;
        AfxThrowResourceException();
    }
    DWORD dwStyle = WS_CHILD | WS_VISIBLE;
    CKLTabCtrlStyle* pStyle = GetTabStyle();
    // Pages get a border unless the style draws the page frame itself.
    if (!pStyle || !pStyle->IsDrawingPageFrame()) dwStyle |= WS_BORDER;
    // Each new page's ID is the first pane ID plus the current tab count.
    const UINT nID = AFX_IDW_PANE_FIRST + static_cast<UINT>(m_pTabCtrl->GetItemCount());
    if (!pWnd->Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), m_pTabCtrl, nID, pContext)) {
        // A view deletes itself when its window fails; any other window is ours to delete.
        if (!pWnd->IsKindOf(RUNTIME_CLASS(CView))) delete pWnd;
        return nullptr;
    }
    if (m_bInitialUpdate) pWnd->SendMessage(kInitialUpdate);
    return pWnd;
}

BOOL CKLTabCtrlBase::AddView(LPCTSTR lpszLabel, CRuntimeClass* pViewClass, CDocument* pDoc, CCreateContext* pContext,
                             int nIndex, int nImage) {
    CWnd* pWnd = CreateView(pViewClass, pDoc, pContext);
    return pWnd ? AddControl(lpszLabel, pWnd, nIndex, nImage) : FALSE;
}

BOOL CKLTabCtrlBase::AddControl(LPCTSTR lpszLabel, CWnd* pWnd, int nIndex, int nImage) {
    if (!pWnd || !m_pTabCtrl) return FALSE;
    // The page is reparented into the control, and its current styles are saved in its record.
    pWnd->SetParent(m_pTabCtrl);
    auto pRecord = std::make_unique<CKLTabCtrlItem>();
    const int nCount = m_pTabCtrl->GetItemCount();
    pRecord->nIndex = nCount;
    pRecord->pWnd = pWnd;
    pRecord->strLabel = pRecord->strToolTip = pRecord->strShownLabel = lpszLabel;
    pRecord->dwSavedStyle = pWnd->GetStyle();
    pRecord->dwSavedExStyle = pWnd->GetExStyle();
    // Out-of-range indexes append. Example: with 3 pages, nIndex -1 or 7 becomes 3.
    if (nIndex < 0 || nIndex > static_cast<int>(m_lstItems.size())) nIndex = static_cast<int>(m_lstItems.size());
    // The default image is the number of tabs before this one.
    if (nImage == -1) nImage = nCount;
    if (CKLTabCtrlStyle* pStyle = GetTabStyle()) pStyle->PreparePage(*pRecord);
    m_lstItems.insert(m_lstItems.begin() + nIndex, std::move(pRecord));
    // After the insert every record is renumbered to its list position, so nIndex matches the tab
    // index.
    for (int i = 0; i < static_cast<int>(m_lstItems.size()); ++i) m_lstItems[i]->nIndex = i;

    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    CString strLabel(lpszLabel);
    item.pszText = const_cast<LPSTR>(static_cast<LPCTSTR>(strLabel));
    item.iImage = nImage;
    // The tab is inserted at the same index as the record, and the new page is then made the
    // selection.
    m_pTabCtrl->SendMessage(TCM_INSERTITEMA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&item));
    AddToolTip(nIndex, lpszLabel);
    ResetToolTips();
    SetActiveView(nIndex);
    if (m_bAutoCondense) Condense();
    return TRUE;
}

CKLTabCtrlItem* CKLTabCtrlBase::FindRecord(int nTab) const {
    for (const auto& pRecord : m_lstItems)
        if (pRecord->nIndex == nTab) return pRecord.get();
    return nullptr;
}

// A null view never matches, so it gives -1.
int CKLTabCtrlBase::FindIndex(CWnd* pView) const {
    for (const auto& pRecord : m_lstItems)
        if (pView && pRecord->pWnd == pView) return pRecord->nIndex;
    return -1;
}

// Returns the first live page whose class is pViewClass or derives from it.
int CKLTabCtrlBase::FindIndex(CRuntimeClass* pViewClass) const {
    for (const auto& pRecord : m_lstItems)
        if (!IsWindowGone(pRecord->pWnd) && pRecord->pWnd->IsKindOf(pViewClass)) return pRecord->nIndex;
    return -1;
}

CWnd* CKLTabCtrlBase::GetView(int nView) const {
    // Indexes are checked against the control's tab count, not the list size.
    if (!m_pTabCtrl || nView < 0 || nView >= m_pTabCtrl->GetItemCount()) return nullptr;
    CKLTabCtrlItem* pRecord = FindRecord(nView);
    return pRecord && !IsWindowGone(pRecord->pWnd) ? pRecord->pWnd : nullptr;
}

CWnd* CKLTabCtrlBase::GetView(CRuntimeClass* pViewClass) const { return GetView(FindIndex(pViewClass)); }

CWnd* CKLTabCtrlBase::GetActiveView() const { return m_pTabCtrl ? GetView(m_pTabCtrl->GetCurSel()) : nullptr; }

BOOL CKLTabCtrlBase::IsView(CWnd* pView) const { return FindIndex(pView) >= 0; }

CString CKLTabCtrlBase::GetViewLabel(int nView) const {
    CKLTabCtrlItem* pRecord = FindRecord(nView);
    return pRecord ? pRecord->strLabel : CString();
}

CString CKLTabCtrlBase::GetViewLabel(CRuntimeClass* pViewClass) const { return GetViewLabel(FindIndex(pViewClass)); }

int CKLTabCtrlBase::HitTest(CPoint pt) const {
    // A point of (0,0) means the cursor's position, so a real click at the client origin is read
    // as the cursor too.
    if (pt == CPoint(0, 0)) {
        ::GetCursorPos(&pt);
        m_pTabCtrl->ScreenToClient(&pt);
    }
    TCHITTESTINFO info = {pt, 0};
    return m_pTabCtrl->HitTest(&info);
}

// ---------------------------------------------------------------------------------------------
// Showing pages, the frame's active view.

void CKLTabCtrlBase::ReleaseActiveView(CWnd* pView) {
    // Only a page that is the frame's active view gives it up. It goes to the last non-page active
    // view if that window still exists, else null.
    if (!m_pParentFrame || !pView || m_pParentFrame->GetActiveView() != pView) return;
    CView* pLast = IsWindowGone(m_pLastActiveView) ? nullptr : DYNAMIC_DOWNCAST(CView, m_pLastActiveView);
    m_pParentFrame->SetActiveView(pLast);
}

void CKLTabCtrlBase::ActivateView(CWnd* pView) {
    // Every page is hidden and disabled first, so only the target ends up visible and enabled.
    for (const auto& pRecord : m_lstItems) {
        if (IsWindowGone(pRecord->pWnd)) continue;
        pRecord->pWnd->ShowWindow(SW_HIDE);
        pRecord->pWnd->EnableWindow(FALSE);
    }
    if (IsWindowGone(pView)) return;
    if (m_pParentFrame) {
        CView* pActive = m_pParentFrame->GetActiveView();
        auto* pNewView = DYNAMIC_DOWNCAST(CView, pView);
        // The frame's active view moves to this page only when one of the other pages held it.
        if (pActive && pActive != pView && IsView(pActive) && pNewView) m_pParentFrame->SetActiveView(pNewView);
    }
    pView->ShowWindow(SW_SHOW);
    pView->EnableWindow(TRUE);
    pView->SetFocus();
    MoveToChildRect(pView);
}

void CKLTabCtrlBase::SetActiveView(int nActiveTab) {
    // A -1 index, such as an unknown view, clears the selection and leaves every page hidden.
    m_pTabCtrl->SetCurSel(nActiveTab);
    ActivateView(GetView(nActiveTab));
}

void CKLTabCtrlBase::SetActiveView(CWnd* pView) { SetActiveView(FindIndex(pView)); }

void CKLTabCtrlBase::SetActiveView(CRuntimeClass* pViewClass) { SetActiveView(FindIndex(pViewClass)); }

void CKLTabCtrlBase::OnSelChanging() {
    // The selection before the change is kept for OnSelChange, which hides that page.
    m_nPreviousSel = m_pTabCtrl->GetCurSel();
    CWnd* pOwner = m_pTabCtrl->GetOwner();
    if (pOwner)
        pOwner->SendMessage(msgSelChanging, static_cast<WPARAM>(m_pTabCtrl->GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(m_pTabCtrl));
}

void CKLTabCtrlBase::OnSelChange() {
    if (CWnd* pPrevious = GetView(m_nPreviousSel)) {
        ReleaseActiveView(pPrevious);
        pPrevious->ShowWindow(SW_HIDE);
        pPrevious->EnableWindow(FALSE);
    }
    CWnd* pView = GetActiveView();
    auto* pNewView = DYNAMIC_DOWNCAST(CView, pView);
    if (pNewView && m_pParentFrame && pNewView->GetParentFrame() == m_pParentFrame) {
        CView* pActive = m_pParentFrame->GetActiveView();
        // An active view outside the pages is remembered, so that ReleaseActiveView can hand it
        // back later.
        if (pActive && !IsView(pActive)) m_pLastActiveView = pActive;
        m_pParentFrame->SetActiveView(pNewView);
    }
    ActivateView(pView);
}

// ---------------------------------------------------------------------------------------------
// Deleting pages.

void CKLTabCtrlBase::RemoveListItem(int nIndex, BOOL bDestroyWnd) {
    for (auto it = m_lstItems.begin(); it != m_lstItems.end(); ++it) {
        if ((*it)->nIndex != nIndex) continue;
        CWnd* pWnd = (*it)->pWnd;
        // The loop must stop after the erase because the iterator is then invalid. Records above
        // the removed index drop by one; example: removing 1 from 0,1,2,3 leaves 0,1,2.
        m_lstItems.erase(it);
        if (!IsWindowGone(pWnd)) {
            if (bDestroyWnd) pWnd->DestroyWindow();
            else pWnd->ShowWindow(SW_HIDE);
        }
        break;
    }
    for (auto& pRecord : m_lstItems)
        if (pRecord->nIndex > nIndex) --pRecord->nIndex;
}

void CKLTabCtrlBase::DeleteView(int nView, BOOL bDestroyWnd) {
    if (nView < 0 || nView >= m_pTabCtrl->GetItemCount()) return;
    // The order matters: release the active view, drop the record, delete the tab, then select.
    ReleaseActiveView(GetView(nView));
    RemoveListItem(nView, bDestroyWnd);
    m_pTabCtrl->DeleteItem(nView);
    const int nCount = m_pTabCtrl->GetItemCount();
    if (nCount > 0) {
        // The first tab's successor, the new last, or the tab before a middle one.
        const int nSelect = nView == 0 ? 0 : nView >= nCount ? nCount - 1 : nView - 1;
        SetActiveView(nSelect);
    }
    ResetToolTips();
    RepositionViews();
    if (m_bAutoCondense) Condense();
}

void CKLTabCtrlBase::DeleteView(CWnd* pView, BOOL bDestroyWnd) { DeleteView(FindIndex(pView), bDestroyWnd); }

void CKLTabCtrlBase::DeleteView(CRuntimeClass* pViewClass, BOOL bDestroyWnd) {
    DeleteView(FindIndex(pViewClass), bDestroyWnd);
}

void CKLTabCtrlBase::DeleteAllViews(BOOL bDestroyWnd) {
    // Records are taken from the back, so the indexes of the remaining ones never shift.
    while (!m_lstItems.empty()) {
        CWnd* pWnd = m_lstItems.back()->pWnd;
        ReleaseActiveView(pWnd);
        RemoveListItem(m_lstItems.back()->nIndex, bDestroyWnd);
    }
    if (m_pTabCtrl && m_pTabCtrl->GetSafeHwnd()) m_pTabCtrl->DeleteAllItems();
    // The remembered active view and previous selection are cleared with the pages.
    m_pLastActiveView = nullptr;
    m_nPreviousSel = -1;
}

// ---------------------------------------------------------------------------------------------
// Keyboard, commands, context menu, moves.

BOOL CKLTabCtrlBase::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN || !m_pTabCtrl) return FALSE;
    // Ctrl+Tab or F6 switches tabs, and Shift steps backwards.
    const BOOL bSwitch = (pMsg->wParam == VK_TAB && ::GetKeyState(VK_CONTROL) < 0) || pMsg->wParam == VK_F6;
    const int nCount = m_pTabCtrl->GetItemCount();
    if (!bSwitch || nCount == 0) return FALSE;
    const int nStep = ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    // Adding the count keeps the index positive. Example: with 4 tabs, Shift at tab 0 gives
    // (0-1+4)%4 = 3, and with no selection a forward step gives 0.
    const int nNext = (m_pTabCtrl->GetCurSel() + nStep + nCount) % nCount;
    // Setting the selection directly sends no selection notifications, so both handlers are called
    // by hand around it.
    OnSelChanging();
    m_pTabCtrl->SetCurSel(nNext);
    OnSelChange();
    m_pTabCtrl->SetFocus();
    return TRUE;
}

BOOL CKLTabCtrlBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    CWnd* pView = GetActiveView();
    // With no active page the command is not handled here.
    return pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CKLTabCtrlBase::SetMenu(UINT nMenuID, int nSubMenu) {
    m_nMenuID = nMenuID;
    m_nMenuIndex = nSubMenu;
}

void CKLTabCtrlBase::OnRButtonDown(CPoint point) {
    // A menu ID of 0 means there is no context menu.
    if (!m_nMenuID) return;
    CMenu menu;
    if (!menu.LoadMenu(m_nMenuID)) return;
    CMenu* pPopup = menu.GetSubMenu(m_nMenuIndex);
    if (!pPopup) return;
    m_pTabCtrl->ClientToScreen(&point);
    // Menu commands go to the parent frame, or to the parent window when there is no frame.
    CWnd* pTarget = m_pTabCtrl->GetParentFrame();
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pTarget ? pTarget : m_pTabCtrl->GetParent());
}

void CKLTabCtrlBase::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    // When the control is hidden its pages give up the frame's active view. Any other move
    // repositions them.
    if (lpwndpos->flags & SWP_HIDEWINDOW) {
        for (const auto& pRecord : m_lstItems) ReleaseActiveView(pRecord->pWnd);
    } else {
        RepositionViews();
    }
}

BOOL CKLTabCtrlBase::ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    // The font is updated only when the style change succeeds.
    if (!m_pTabCtrl->ModifyStyle(dwRemove, dwAdd, nFlags)) return FALSE;
    UpdateFont();
    return TRUE;
}
