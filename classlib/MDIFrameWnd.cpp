// SPDX-License-Identifier: Apache-2.0
#include "classlib/MDIFrameWnd.h"

#include "classlib/Document.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

// Both classes report CFrameWnd as their base in their runtime information.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_COMMAND_EX_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------------------------
// The main frame.

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    // A null menu bar yields no Window menu.
    if (!hMenuBar) return nullptr;
    const int nCount = ::GetMenuItemCount(hMenuBar);
    for (int i = 0; i < nCount; ++i) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        // A popup counts as the Window menu if any of its item ids falls between ID_WINDOW_NEW and
        // ID_WINDOW_SPLIT.
        for (int j = 0; hPopup && j < ::GetMenuItemCount(hPopup); ++j) {
            const UINT nID = ::GetMenuItemID(hPopup, j);
            if (nID >= ID_WINDOW_NEW && nID <= ID_WINDOW_SPLIT) return hPopup;
        }
    }
    // Example fallback: a bar with File, Edit, View, Window and Help has 5 items, so index 3
    // (Window) is chosen. A bar with fewer than 2 items gives null.
    return nCount >= 2 ? ::GetSubMenu(hMenuBar, nCount - 2) : nullptr;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
    // Uses the frame's current menu bar, so the menu has to be set before the client is created.
    return CreateClient(lpcs, CMenu::FromHandle(GetWindowMenuPopup(::GetMenu(m_hWnd))));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu) {
    // The MDI client lists its children in pWindowMenu, numbering their commands from
    // AFX_IDM_FIRST_MDICHILD.
    CLIENTCREATESTRUCT ccs = {AfxGetSafeHmenu(pWindowMenu), AFX_IDM_FIRST_MDICHILD};
    // The client starts at zero size with id AFX_IDW_PANE_FIRST. MDIS_ALLCHILDSTYLES lets children
    // keep any window style.
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL |
                                           WS_HSCROLL | MDIS_ALLCHILDSTYLES,
                                       0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                       AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

void CMDIFrameWnd::OnDestroy() {
    // The client's WM_DESTROY, which comes next, frees its list of children and the frame title
    // it keeps, and does not clear them: a later WM_MDIGETACTIVE answers from freed memory and a
    // title set through DefFrameProc frees the title again. The views and documents that go
    // with the children afterwards update titles, so from here on the frame has no client.
    m_hWndMDIClient = nullptr;
    // The base handling runs after the handle has been cleared, so anything it triggers sees no
    // client.
    CFrameWnd::OnDestroy();
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Every unhandled frame message goes through DefFrameProc together with the client handle.
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    BOOL bMaximized = FALSE;
    // WM_MDIGETACTIVE returns the active child and writes its maximised state into bMaximized.
    // With no client the result is null and FALSE.
    HWND hWnd = m_hWndMDIClient ? reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                                         reinterpret_cast<LPARAM>(&bMaximized)))
                                : nullptr;
    // pbMaximized is optional and always written when given.
    if (pbMaximized) *pbMaximized = bMaximized;
    // Only a window with a permanent CMDIChildWnd object is returned; a null handle, or a child
    // window without such an object, gives null.
    return DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(hWnd));
}

// Asks the client to activate the given child.
void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndActivate)), 0);
}

// With no active child, the main frame is its own active frame.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* pActive = MDIGetActive();
    return pActive ? static_cast<CFrameWnd*>(pActive) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
    CMDIChildWnd* pActive = MDIGetActive();
    // The active child's document comes first, otherwise the frame's own.
    return pActive ? pActive->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    CMDIChildWnd* pActiveChild = MDIGetActive();
    // The active child gets the command first, and through it its view and document. The frame's
    // own routing handles what the child leaves.
    if (pActiveChild && pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // After the base translation, only key-down messages reach TranslateMDISysAccel, and only
    // while a client exists.
    if (CFrameWnd::PreTranslateMessage(pMsg)) return TRUE;
    return (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && m_hWndMDIClient &&
           ::TranslateMDISysAccel(m_hWndMDIClient, pMsg);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // Frames without FWS_ADDTOTITLE keep their title untouched.
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActiveChild = MDIGetActive(&bMaximized);
    CDocument* pDoc = pActiveChild ? pActiveChild->GetActiveDocument() : nullptr;
    // A maximised child's title is shown by the system beside the frame's.
    UpdateFrameTitleForDocument(bAddToTitle && pDoc && !bMaximized ? static_cast<LPCTSTR>(pDoc->GetTitle()) : nullptr);
}

// Any id this switch does not handle returns FALSE, so command routing carries on past this
// handler.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    switch (nID) {
    // Arranges the iconic (minimised) children.
    case ID_WINDOW_ARRANGE: ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    default: return FALSE;
    }
    return TRUE;
}

// The four window commands are enabled only while a child is active.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

// ---------------------------------------------------------------------------------------------
// Child frames.

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    // A null parent falls back to the main window, but only if that window is an MDI frame.
    if (!pParentWnd) pParentWnd = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    // Creation fails without an MDI client to host the child.
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient) return FALSE;
    // The title is kept in m_strTitle before creation, so OnUpdateFrameTitle can fall back to it.
    m_strTitle = lpszWindowName;
    CREATESTRUCTA cs = {};
    cs.style = static_cast<LONG>(dwStyle | WS_CHILD);
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.x = rect.left;
    cs.y = rect.top;
    // CW_USEDEFAULT in rect.left also defaults the size. Otherwise the rect is turned into a size:
    // {10, 20, 310, 220} gives cx 300 and cy 200.
    cs.cx = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    cs.cy = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    cs.hwndParent = pParentWnd->m_hWndMDIClient;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    // If PreCreateWindow refuses, PostNcDestroy runs just as it would after a real window's
    // destruction.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The client makes the window; the context travels in the record's lParam.
    MDICREATESTRUCTA mcs = {cs.lpszClass, cs.lpszName, cs.hInstance, cs.x, cs.y, cs.cx, cs.cy,
                            static_cast<DWORD>(cs.style) & ~(WS_MAXIMIZE | WS_VISIBLE), reinterpret_cast<LPARAM>(pContext)};
    // The hook attaches this object to the window created during the WM_MDICREATE send.
    AfxHookWindowCreate(this);
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    // A failed unhook takes the same cleanup path as a refusal by PreCreateWindow.
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();
        return FALSE;
    }
    if (!hWnd) return FALSE;
    // The requested visibility and maximised state are applied now, and then the child is
    // activated.
    if (cs.style & WS_VISIBLE) {
        ::ShowWindow(hWnd, (cs.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        MDIActivate();
    }
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    LPCTSTR lpszClass = PrepareLoadFrame(nIDResource);
    LPCTSTR lpszResource = MAKEINTRESOURCEA(nIDResource);
    // A copy is passed because Create assigns m_strTitle from lpszWindowName, which would
    // otherwise point into m_strTitle itself.
    CString strTitle = m_strTitle;
    // A parent that is not an MDI frame becomes null, so Create falls back to the main window.
    if (!Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, DYNAMIC_DOWNCAST(CMDIFrameWnd, pParentWnd), pContext))
        return FALSE;
    // The accelerator table is loaded only once the window exists.
    LoadAccelTable(lpszResource);
    return TRUE;
}

CCreateContext* CMDIChildWnd::ContextOf(LPCREATESTRUCT lpcs) {
    // For an MDI child, lpCreateParams points at the MDICREATESTRUCT, whose lParam carries the
    // context that Create stored there.
    auto* lpmcs = static_cast<LPMDICREATESTRUCTA>(lpcs->lpCreateParams);
    return lpmcs ? reinterpret_cast<CCreateContext*>(lpmcs->lParam) : nullptr;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // A child with no parent is destroyed directly.
    HWND hWndClient = ::GetParent(m_hWnd);
    if (!hWndClient) return CFrameWnd::DestroyWindow();
    // WM_NCDESTROY may delete this object: nothing of it is touched afterwards.
    ::SendMessageA(hWndClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    // The child's parent is the MDI client, and the client's parent is the frame.
    HWND hWndClient = ::GetParent(m_hWnd);
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(::GetParent(hWndClient)));
}

void CMDIChildWnd::MDIActivate() {
    // Does nothing while the child has no parent.
    if (HWND hWndClient = ::GetParent(m_hWnd))
        ::SendMessageA(hWndClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    // -1 keeps a visible child in its current state (SW_SHOW) and shows a hidden one normally.
    if (nCmdShow == -1) nCmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame || !pFrame->m_hWndMDIClient) return;   // the whole frame is going
    // The main frame's title is refreshed first, then the child's own.
    pFrame->OnUpdateFrameTitle(bAddToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* pDoc = GetActiveDocument();
    // Example: document "Report" with m_nWindow 2 gives "Report:2"; with m_nWindow 0 it gives just
    // "Report".
    CString strText = bAddToTitle && pDoc ? pDoc->GetTitle() : m_strTitle;
    if (bAddToTitle && pDoc && m_nWindow > 0) strText.AppendFormat(":%d", m_nWindow);
    CString strOld;
    GetWindowText(strOld);
    // The text is set only when it changes, which avoids a needless WM_SETTEXT.
    if (strOld != strText) SetWindowText(strText);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*) {
    // Default lets DefMDIChildProc finish the activation before the view is told.
    Default();
    CView* pView = GetActiveView();
    // The view is passed as both the activated and the deactivated view.
    if (pView) pView->OnActivateView(bActivate, pView, pView);
    // The frame title follows the newly active child.
    if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->OnUpdateFrameTitle(TRUE);
}
