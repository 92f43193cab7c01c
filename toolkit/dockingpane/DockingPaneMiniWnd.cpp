// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingPaneMiniWnd.h"

#include "classlib/WindowMessages.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/MultiMonitor.h"
#include "toolkit/dockingpane/DockingDefines.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneCaptionButton.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"
#include "toolkit/dockingpane/DockingSplitterContainer.h"

#include <algorithm>
#include <vector>

// Keeps the floating frame that holds panes torn off the docked layout. It creates the frame,
// hosts the content, keeps the caption and close state current, and routes the frame's window
// messages. Init creates the window, wraps a lone pane in a tabbed container, and puts the node
// under a new splitter container kept in m_pTopContainer. The first caption refresh is posted as
// WM_IDLEUPDATECMDUI and handled through m_bCaptionUpdatePending. UpdateCaption, RecalcLayout and
// the close paths all work on the tabbed containers found under that top container. Closing goes
// to the manager pane by pane through ClosePanes.
IMPLEMENT_DYNAMIC(CKLVDockingPaneMiniWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CKLVDockingPaneMiniWnd, CMiniFrameWnd)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCRBUTTONDOWN()
    ON_WM_GETMINMAXINFO()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_TIMER()
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
    ON_WM_NCACTIVATE()
    ON_WM_NCMOUSEMOVE()
    ON_MESSAGE(WM_SIZING, OnSizingMessage)
END_MESSAGE_MAP()

int CKLVDockingPaneMiniWnd::s_nAnimationInterval = 16;
// With the 16 ms interval above, a whole roll takes 128 / 16 = 8 steps of the animation timer.
int CKLVDockingPaneMiniWnd::s_nAnimationDuration = 128;
// Shared by every frame: IsCaptionButtonVisible returns it for the auto-hide button.
BOOL CKLVDockingPaneMiniWnd::s_bShowAutoHideButton = TRUE;

namespace {

// A string resource loaded in Create; when it loads non-empty, its text replaces the label of the
// system menu's close item.
const UINT kHideStringID = 61457;

}  // namespace

// The three buttons are registered once, with this frame as their owner; IsCaptionButtonVisible
// decides each time which of them are shown.
CKLVDockingPaneMiniWnd::CKLVDockingPaneMiniWnd(CKLVDockingLayout* pLayout) : CKLVDockingNode(typeMiniWnd, pLayout) {
    for (UINT nID : {klvCaptionButtonClose, klvCaptionButtonAutoHide, klvCaptionButtonMenu}) AddCaptionButton(nID, this);
}

// PostNcDestroy does nothing, so destroying the window never deletes the object; the destructor
// removes a window that is still there.
CKLVDockingPaneMiniWnd::~CKLVDockingPaneMiniWnd() {
    if (m_hWnd) DestroyWindow();
}

BOOL CKLVDockingPaneMiniWnd::Create(CRect rect) {
    CKLVDockingPaneManager* pManager = GetManager();
    CWnd* pSite = pManager ? pManager->GetSite() : nullptr;
    // A missing manager also stops here, since pSite is then null, so pManager is non-null from
    // here on.
    if (!AfxGetSafeHwnd(pSite)) return FALSE;
    CKLVMultiMonitor monitors;
    rect = monitors.KeepInWorkArea(rect, nMinVisible);

    DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | MFS_BLOCKSYSMENU;
    // With MFS_SYNCACTIVE the frame's caption shows active while its owner is active.
    if (pManager->m_nSyncActiveFloatingFrames > 0) dwStyle |= MFS_SYNCACTIVE;
    const DWORD dwExStyle = pManager->IsLayoutRTL() ? WS_EX_LAYOUTRTL : 0;
    // The title starts empty; UpdateCaption sets it once content is in.
    if (!CMiniFrameWnd::CreateEx(dwExStyle, "KLVDockingPaneMiniWnd", "", dwStyle, rect, pSite, 0)) return FALSE;

    if (HMENU hSysMenu = ::GetSystemMenu(m_hWnd, FALSE)) {
        // The frame offers no minimize or maximize, so those commands leave its system menu.
        for (UINT nCommand : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) ::DeleteMenu(hSysMenu, nCommand, MF_BYCOMMAND);
        CString strHide;
        // Delete then append moves the close command to the end of the menu under the new text; if
        // the string does not load, the original item stays.
        if (strHide.LoadString(kHideStringID) && !strHide.IsEmpty()) {
            ::DeleteMenu(hSysMenu, SC_CLOSE, MF_BYCOMMAND);
            ::AppendMenuA(hSysMenu, MF_STRING, SC_CLOSE, strHide);
        }
    }
    // Matches the enabled close item the menu has now; UpdateCloseState grays it later when no
    // pane may close.
    m_bCloseEnabled = TRUE;
    EnableToolTips(TRUE);
    // SWP_FRAMECHANGED forces a new WM_NCCALCSIZE, so the themed border and caption from
    // OnNcCalcSize apply right away.
    if (pManager->m_bThemedFloatingFrames) ModifyStyle(WS_BORDER | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    UpdateTranslucency();
    return TRUE;
}

void CKLVDockingPaneMiniWnd::Init(CKLVDockingNode* pNode, CRect rect) {
    CKLVDockingPaneManager* pManager = GetManager();
    if (!pNode || !pManager) return;
    Create(rect);
    // A bare pane gets a tabbed container of its own, made by the manager in this frame's layout,
    // so the splitter below holds containers, not panes.
    if (pNode->GetType() == typePane) {
        auto* pTabbed =
            static_cast<CKLVDockingPaneTabbedContainer*>(pManager->CreateNode(typeTabbedContainer, m_pLayout));
        if (!pTabbed) return;
        pTabbed->Init(static_cast<CKLVDockingPane*>(pNode), this);
        pNode = pTabbed;
    }
    auto* pSplitter = static_cast<CKLVDockingSplitterContainer*>(pManager->CreateNode(typeSplitterContainer, m_pLayout));
    if (!pSplitter) return;
    pSplitter->Init(pNode, TRUE, this);
    // The frame becomes the splitter's parent, so the splitter reports to this node as its
    // container.
    pSplitter->SetParentContainer(this);
    m_pTopContainer = pSplitter;
    m_bCaptionUpdatePending = TRUE;
    // If Create failed there is no window to post to; the pending flag then stays set until some
    // later idle message arrives.
    if (m_hWnd) {
        PostMessage(WM_IDLEUPDATECMDUI);
        m_nIdleFlags |= idleLayout | idleNotify;
    }
    UpdateActiveState();
}

void CKLVDockingPaneMiniWnd::RecalcLayout(BOOL /*bNotify*/) {
    // The flag blocks nested calls made while the child windows are being moved.
    if (m_bInRecalc || !m_hWnd) return;
    m_bInRecalc = TRUE;
    // The layout is done now, so the pending idle layout and notify requests are cleared.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    if (m_pTopContainer && !m_pTopContainer->IsEmpty()) {
        CRect rcClient;
        GetClientRect(&rcClient);
        AFX_SIZEPARENTPARAMS params = {};
        // All child moves are batched and applied together at EndDeferWindowPos; a null handle
        // skips the end call.
        params.hDWP = ::BeginDeferWindowPos(8);
        params.rect = rcClient;
        m_pTopContainer->OnSizeParent(this, rcClient, &params);
        if (params.hDWP) ::EndDeferWindowPos(params.hDWP);
    } else {
        // An empty frame is hidden, not destroyed; leaving collapse mode gives it its full height
        // back for later use.
        ShowWindow(SW_HIDE);
        if (m_bCollapseMode) ToggleCollapseMode();
    }
    if (CKLVDockingPaneManager* pManager = GetManager()) pManager->UpdateHolders();
    m_bInRecalc = FALSE;
}

void CKLVDockingPaneMiniWnd::RedrawPane() {
    CKLVDockingPaneManager* pManager = GetManager();
    // Only themed frames repaint here: the client area is invalidated without erasing, and the
    // non-client area is painted at once.
    if (!m_hWnd || !pManager || !pManager->m_bThemedFloatingFrames) return;
    InvalidateRect(nullptr, FALSE);
    SendMessage(WM_NCPAINT);
}

void CKLVDockingPaneMiniWnd::FindPane(int nType, CKLVDockingNodeList* pList) {
    // A search for frames returns this frame and does not look inside it; other types are searched
    // in the content.
    if (nType == typeMiniWnd) pList->AddTail(this);
    else if (m_pTopContainer) m_pTopContainer->FindPane(nType, pList);
}

void CKLVDockingPaneMiniWnd::CollectTabbedContainers(CKLVDockingNodeList* pList) const {
    if (m_pTopContainer) m_pTopContainer->FindPane(typeTabbedContainer, pList);
}

CKLVDockingPane* CKLVDockingPaneMiniWnd::GetSelectedPane() const {
    CKLVDockingNodeList lstContainers;
    CollectTabbedContainers(&lstContainers);
    // Several tabbed containers give no single selection, so the result is null.
    if (lstContainers.GetCount() != 1) return nullptr;
    return static_cast<CKLVDockingPaneTabbedContainer*>(lstContainers.GetHead())->GetSelected();
}

void CKLVDockingPaneMiniWnd::UpdateActiveState() {
    if (!m_hWnd) return;
    HWND hWndFocus = ::GetFocus();
    // Active when focus is on the frame or any window inside it.
    BOOL bActive = hWndFocus && (hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus));
    if (!bActive && hWndFocus) {
        // A focused window with an owner or parent still counts when its root ancestor is this
        // frame or lies inside it.
        HWND hWndParent = ::GetWindow(hWndFocus, GW_OWNER);
        if (!hWndParent) hWndParent = ::GetParent(hWndFocus);
        HWND hWndTop = ::GetAncestor(hWndFocus, GA_ROOT);
        bActive = hWndParent && hWndTop && (hWndTop == m_hWnd || ::IsChild(m_hWnd, hWndTop));
    }
    // Repainting and translucency change only when the state flips.
    if (bActive == m_bActive) return;
    m_bActive = bActive;
    if (CKLVDockingPaneManager* pManager = GetManager(); pManager && pManager->m_bThemedFloatingFrames)
        SendMessage(WM_NCPAINT);
    UpdateTranslucency();
}

void CKLVDockingPaneMiniWnd::UpdateTranslucency() {
    CKLVDockingPaneManager* pManager = GetManager();
    if (!m_hWnd || !pManager) return;
    CKLVDockingPaneManager::PFNSETLAYEREDWINDOWATTRIBUTES pfnSetLayered = pManager->GetLayeredWindowAttributes();
    if (!pfnSetLayered) return;
    // Out-of-range opacity is clamped, e.g. 300 becomes 255, which removes the layered style, so
    // the frame is fully opaque.
    const int nAlpha = std::clamp(pManager->m_nFloatingFramesOpacity, 0, 255);
    if (nAlpha == 255) {
        ModifyStyleEx(WS_EX_LAYERED, 0);
        return;
    }
    ModifyStyleEx(0, WS_EX_LAYERED);
    // An active frame is always opaque; an inactive one uses the opacity, e.g. 128 for half
    // transparent.
    pfnSetLayered(m_hWnd, 0, static_cast<BYTE>(m_bActive ? 255 : nAlpha), LWA_ALPHA);
}

void CKLVDockingPaneMiniWnd::OnChildChanged(CKLVDockingNode*) {
    UpdateCaption();
    UpdateActiveState();
}

void CKLVDockingPaneMiniWnd::UpdateCloseState(const CKLVDockingNodeList& lstContainers) {
    BOOL bCanClose = FALSE;
    // Close is possible when any pane in any container lacks optionNoClose; the outer loop stops
    // after the first container that has one.
    for (POSITION pos = lstContainers.GetHeadPosition(); pos && !bCanClose;) {
        for (CKLVDockingPane* pPane : KLVPanesOf(lstContainers.GetNext(pos)))
            if (!(pPane->GetOptions() & CKLVDockingPane::optionNoClose)) bCanClose = TRUE;
    }
    // The menu is only touched when the state changes, or was off already.
    if (!(m_bCloseEnabled && bCanClose)) {
        if (HMENU hSysMenu = ::GetSystemMenu(m_hWnd, FALSE))
            ::EnableMenuItem(hSysMenu, SC_CLOSE, MF_BYCOMMAND | (bCanClose ? MF_ENABLED : MF_GRAYED));
    }
    // The flag also decides whether the close caption button is shown.
    m_bCloseEnabled = bCanClose;
}

void CKLVDockingPaneMiniWnd::UpdateCaption() {
    if (!m_hWnd) return;
    CKLVDockingNodeList lstContainers;
    CollectTabbedContainers(&lstContainers);
    // With several groups, each group shows its own caption and the frame shows the manager's
    // shared floating caption instead of one pane's title.
    const BOOL bSeveral = lstContainers.GetCount() > 1;
    for (POSITION pos = lstContainers.GetHeadPosition(); pos;)
        static_cast<CKLVDockingPaneTabbedContainer*>(lstContainers.GetNext(pos))->ShowCaption(bSeveral);
    CString strTitle;
    if (bSeveral) {
        if (CKLVDockingPaneManager* pManager = GetManager()) strTitle = pManager->m_strFloatingFrameCaption;
    } else if (CKLVDockingPane* pPane = GetSelectedPane()) {
        strTitle = pPane->GetTitle();
    }
    CString strOld;
    GetWindowText(strOld);
    // The title is set only when it differs, which saves a redundant caption update.
    if (strOld != strTitle) SetWindowText(strTitle);
    // The frame is shown without taking activation, so floating content does not steal focus.
    if (!IsWindowVisible() && !lstContainers.IsEmpty()) ShowWindow(SW_SHOWNOACTIVATE);
    if (!lstContainers.IsEmpty()) {
        UpdateCloseState(lstContainers);
        CRect rc;
        GetWindowRect(&rc);
        // Moving the window onto its own rectangle with repaint redraws the frame in place after
        // the group captions switched.
        MoveWindow(&rc, TRUE);
    }
    SendMessage(WM_NCPAINT);
}

void CKLVDockingPaneMiniWnd::RemovePane(CKLVDockingNode* pNode) {
    // Only the top container can be removed; any other node is ignored.
    if (pNode != m_pTopContainer) return;
    m_pTopContainer = nullptr;
    pNode->SetParentContainer(nullptr);
    if (m_hWnd) ShowWindow(SW_HIDE);
    if (m_bCollapseMode) ToggleCollapseMode();
}

BOOL CKLVDockingPaneMiniWnd::IsCaptionButtonVisible(CKLVDockingPaneCaptionButton* pButton) {
    switch (pButton->GetID()) {
    case klvCaptionButtonClose: return m_bCloseEnabled;
    case klvCaptionButtonAutoHide:
        // The button's state follows collapse mode each time it is queried, so it is drawn in the
        // current mode.
        pButton->SetState(m_bCollapseMode ? 2 : 0);
        return s_bShowAutoHideButton;
    case klvCaptionButtonMenu: {
        CKLVDockingPane* pPane = GetSelectedPane();
        // With several groups GetSelectedPane is null, so the menu button is hidden.
        return pPane && (pPane->GetOptions() & CKLVDockingPane::optionMenuButton);
    }
    default: return TRUE;
    }
}

// Each pane is reported in list order; the first nonzero answer from the manager cancels, and the
// rest are not asked.
BOOL CKLVDockingPaneMiniWnd::NotifyPanes(int nAction) {
    CKLVDockingPaneManager* pManager = GetManager();
    if (!pManager) return FALSE;
    for (CKLVDockingPane* pPane : KLVPanesOf(m_pTopContainer))
        if (pManager->NotifyAction(nAction, pPane)) return TRUE;
    return FALSE;
}

void CKLVDockingPaneMiniWnd::ClosePanes() {
    // The last pane may leave and a tidy pass release this frame while the owner is told.
    CKLVHeldReference self(this);
    CKLVDockingPaneManager* pManager = GetManager();
    if (!pManager) return;
    for (CKLVDockingPane* pPane : KLVPanesOf(m_pTopContainer)) {
        if (pPane->GetOptions() & CKLVDockingPane::optionNoClose) continue;
        // Holding the pane keeps it alive through ClosePane, so the closed notification still gets
        // a live pane.
        CKLVHeldReference reference(pPane);
        // A pane whose closing is cancelled is only skipped; the other panes are still closed.
        if (pManager->NotifyAction(klvActionClosing, pPane)) continue;
        pManager->ClosePane(pPane);
        pManager->NotifyAction(klvActionClosed, pPane);
    }
}

void CKLVDockingPaneMiniWnd::OnCaptionButtonClick(CKLVDockingPaneCaptionButton* pButton) {
    if (!pButton) return;
    if (pButton->GetID() == klvCaptionButtonClose) ClosePanes();
    else if (pButton->GetID() == klvCaptionButtonAutoHide) ToggleCollapseMode();
}

// The base handler is not called, so WM_CLOSE never destroys the window itself; only the panes are
// closed through the manager.
void CKLVDockingPaneMiniWnd::OnClose() { ClosePanes(); }

void CKLVDockingPaneMiniWnd::OnDestroy() {
    // Kept for the saved layout and for the next float of the same content.
    GetWindowRect(&m_rcWindow);
    CMiniFrameWnd::OnDestroy();
}

void CKLVDockingPaneMiniWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
    CKLVDockingPaneManager* pManager = GetManager();
    if (nHitTest != HTCAPTION || !pManager || !m_pTopContainer) {
        Default();
        return;
    }
    // Docking the content may release this frame, so a reference is held across the call.
    CKLVHeldReference self(this);
    pManager->ToggleDocking(m_pTopContainer);
    (void)point;
}

// Example: a 206x175 window with a 200x150 client has a 6x25 frame; a content minimum of 100x50
// gives a minimum track size of at least 106x75.
void CKLVDockingPaneMiniWnd::OnGetMinMaxInfo(MINMAXINFO* pMMI) {
    CMiniFrameWnd::OnGetMinMaxInfo(pMMI);
    // Rolled up or rolling, the frame may be as small as its caption.
    if (!m_pTopContainer || (m_bCollapseMode && !m_bExpanded) || m_bAnimating) return;
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    const CSize szFrame(rcWindow.Width() - rcClient.Width(), rcWindow.Height() - rcClient.Height());
    MINMAXINFO mmi;
    m_pTopContainer->GetMinMaxInfo(&mmi);
    pMMI->ptMinTrackSize.x = std::max(pMMI->ptMinTrackSize.x, mmi.ptMinTrackSize.x + szFrame.cx);
    pMMI->ptMinTrackSize.y = std::max(pMMI->ptMinTrackSize.y, mmi.ptMinTrackSize.y + szFrame.cy);
    pMMI->ptMaxTrackSize.x = std::min(pMMI->ptMaxTrackSize.x, mmi.ptMaxTrackSize.x + szFrame.cx);
    pMMI->ptMaxTrackSize.y = std::min(pMMI->ptMaxTrackSize.y, mmi.ptMaxTrackSize.y + szFrame.cy);
}

void CKLVDockingPaneMiniWnd::OnSetFocus(CWnd* pOldWnd) {
    CMiniFrameWnd::OnSetFocus(pOldWnd);
    CKLVDockingPaneManager* pManager = GetManager();
    // Focus is passed on only when the frame has content and its layout has both a top container
    // and a client node.
    if (!m_pTopContainer || !pManager || !m_pLayout->GetTopContainer() || !m_pLayout->GetClientNode()) return;
    if (CKLVDockingPane* pPane = GetSelectedPane()) pPane->SetFocus();
    pManager->CheckFocus();
}

LRESULT CKLVDockingPaneMiniWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    // The flag is consumed first, so the caption update requested by Init runs once, on the first
    // idle message.
    if (m_bCaptionUpdatePending) {
        m_bCaptionUpdatePending = FALSE;
        UpdateCaption();
    }
    return CMiniFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
}
