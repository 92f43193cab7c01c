// SPDX-License-Identifier: Apache-2.0
#include "DockingInstalledHost.h"

#include "classlib/ThreadState.h"
#include "classlib/ToolTipCtrl.h"

// Docking notifications sent to the site go to OnDockingNotify.
BEGIN_MESSAGE_MAP(CRecordingFrame, CFrameWnd)
    ON_MESSAGE(KLV_WM_DOCKINGPANENOTIFY, OnDockingNotify)
END_MESSAGE_MAP()

std::vector<DockingNote> CRecordingFrame::Notes(WPARAM nCode) const {
    // Collects the recorded notes with the given code, in arrival order.
    std::vector<DockingNote> notes;
    for (const DockingNote& note : m_notes)
        if (note.nCode == nCode) notes.push_back(note);
    return notes;
}

// Action notes as action and pane ID pairs, skipping Activated and Deactivated.
std::vector<std::pair<INT_PTR, UINT>> CRecordingFrame::PaneActions() const {
    std::vector<std::pair<INT_PTR, UINT>> actions;
    for (const DockingNote& note : Notes(klvDockingPaneAction))
        if (note.nAction != klvActionActivated && note.nAction != klvActionDeactivated)
            actions.emplace_back(note.nAction, note.nPaneID);
    return actions;
}

LRESULT CRecordingFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The optional hook sees every message before normal handling.
    if (m_onMessage) m_onMessage(message);
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

LRESULT CRecordingFrame::OnDockingNotify(WPARAM wParam, LPARAM lParam) {
    // The hook runs first, while lParam still points at the live record. By default the note has
    // pane ID 0, action and value -1, and the manager's layout-computed flag.
    if (m_onNotify) m_onNotify(wParam, lParam);
    DockingNote note{wParam, 0, -1, -1, 0, m_pManager && m_pManager->IsLayoutComputed(), FALSE};
    CKLVDockingPane* pPane = nullptr;
    if (wParam == klvDockingPaneAction) {
        auto* pRecord = reinterpret_cast<CKLVDockingPaneActionRecord*>(lParam);
        note.nPaneID = pRecord->pPane ? pRecord->pPane->GetID() : 0;
        note.nAction = pRecord->nAction;
        // bCancelSeen is the cancel flag as it arrived, before this owner sets it. The flag is set
        // only when the action equals m_nCancelActions.
        note.bCancelSeen = pRecord->bCancel;
        note.lValue1 = pRecord->lValue1;
        if (pRecord->nAction == m_nCancelActions) pRecord->bCancel = TRUE;
        // With an action hook, the note is stored, the hook runs and 0 is returned, skipping the
        // answers below.
        if (m_onAction) {
            m_notes.push_back(note);
            m_onAction(pRecord->nAction);
            return 0;
        }
    } else if (wParam == klvDockingPaneMenu) {
        note.nPaneID = reinterpret_cast<CKLVDockingPaneMenuRecord*>(lParam)->pPane->GetID();
    } else if (wParam == klvDockingPaneShowWindow || wParam == klvDockingPaneClosing) {
        pPane = reinterpret_cast<CKLVDockingPane*>(lParam);
        note.nPaneID = pPane->GetID();
        // This records whether the pane's child window already had WS_VISIBLE when the
        // notification came.
        note.bWindowVisible = pPane->GetChild() && (::GetWindowLongA(pPane->GetChild(), GWL_STYLE) & WS_VISIBLE);
    }
    m_notes.push_back(note);
    // The menu answer is returned whether or not the site answers like the application.
    if (wParam == klvDockingPaneMenu) return m_lMenuAnswer;
    if (!m_bAnswerLikeApp) return wParam == klvDockingPaneClosing ? m_lCloseAnswer : 0;
    if (wParam == klvDockingPaneShowWindow) {
        // On first show an unattached pane gets a hidden STATIC child. m_paneWindows owns it for
        // the frame's lifetime, and 1 is returned.
        if (!pPane->IsAttached()) {
            auto pWnd = std::make_unique<CWnd>();
            pWnd->CreateEx(0, "STATIC", "pane", WS_CHILD, CRect(0, 0, 0, 0), this, 0);
            pPane->Attach(pWnd.get());
            m_paneWindows.push_back(std::move(pWnd));
        }
        return 1;
    }
    if (wParam == klvDockingPaneClosing) {
        // Answering like the application, a closing pane is hidden here and -1 is returned.
        pPane->Hide();
        return -1;
    }
    return 0;
}

CRecordingFrame* NewHiddenFrame() {
    auto* pFrame = new CRecordingFrame;
    // Created without WS_VISIBLE, so the frame stays hidden. The caller owns it.
    pFrame->Create(nullptr, "site", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300));
    return pFrame;
}

// Builds a mouse move with a client lParam and a screen pt, and runs it through the pre-translate
// tree. It then returns the first tool's text from the thread's tooltip, or an empty string when
// there is no tooltip window or it has no tools.
std::string ToolTipAfterMouseMove(CWnd* pWnd, CPoint pt) {
    MSG msg = {};
    msg.hwnd = pWnd->GetSafeHwnd();
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(pt.x, pt.y);
    msg.pt = pt;
    pWnd->ClientToScreen(&msg.pt);
    CWnd::WalkPreTranslateTree(nullptr, &msg);
    CToolTipCtrl* pToolTip = AfxGetThreadState()->m_pToolTip.get();
    if (!pToolTip || !pToolTip->m_hWnd || pToolTip->SendMessage(TTM_GETTOOLCOUNT) == 0) return std::string();
    char szText[256] = {};
    TOOLINFOA ti = {};
    ti.cbSize = AFX_TOOLINFO_SIZE;
    ti.lpszText = szText;
    pToolTip->SendMessage(TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&ti));
    return szText;
}

InstalledManagerTest::InstalledManagerTest() {
    EXPECT_TRUE(bInstalled);
    // The install recorded in bInstalled must have succeeded, and a repeat install on the same
    // site must return FALSE.
    EXPECT_FALSE(manager->InstallDockingPanes(site));
    site->m_pManager = owner->m_pManager = manager.get();
}

InstalledManagerTest::~InstalledManagerTest() {
    // The manager goes first while the windows still exist. The pointers are cleared before the
    // windows are destroyed, so OnDockingNotify never reaches a freed manager.
    manager.reset();
    site->m_pManager = owner->m_pManager = nullptr;
    site->DestroyWindow();
    owner->DestroyWindow();
}

OutputPaneTest::OutputPaneTest() {
    // Answering like the application means the first show of each pane attaches a window to it.
    site->m_bAnswerLikeApp = TRUE;
    pOutput = manager->CreatePane(703, CRect(0, 0, 150, 120), klvDockBottom);
    site->RecalcLayout();
    // The container the pane was docked into, kept so tests can compare holders after floating.
    pDockedHolder = static_cast<CKLVDockingPaneTabbedContainer*>(pOutput->GetContainer());
    site->m_notes.clear();
}
