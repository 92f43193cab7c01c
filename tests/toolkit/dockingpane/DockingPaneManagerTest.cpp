// SPDX-License-Identifier: Apache-2.0
// The manager installed in a hidden frame, reporting to a recording owner.
#include "DockingInstalledHost.h"
#include "DockingTestResources.h"

#include "classlib/FrameWnd.h"
#include "classlib/WindowTestSupport.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/dockingpane/DockingPaneTheme.h"

#include <ole2.h>

#include <thread>

// With no owner set, NotifyOwner sends the code to the site window; after SetOwner the owner
// receives it and the site gets nothing more. Each note carries the id of the pane named in the
// record.
TEST_F(InstalledManagerTest, CodesGoToTheOwnerElseTheSite) {
    CKLVDockingPane* pPane = tree.Pane(703);
    CKLVDockingPaneMenuRecord menu = {pPane, {1, 2}, {0, 0, 14, 14}};
    manager->NotifyOwner(klvDockingPaneMenu, reinterpret_cast<LPARAM>(&menu));
    ASSERT_EQ(site->m_notes.size(), 1u);
    EXPECT_EQ(site->m_notes[0].nPaneID, 703u);

    manager->SetOwner(owner);
    manager->NotifyOwner(klvDockingPaneShowWindow, reinterpret_cast<LPARAM>(pPane));
    EXPECT_EQ(site->m_notes.size(), 1u);
    ASSERT_EQ(owner->m_notes.size(), 1u);
    EXPECT_EQ(owner->m_notes[0].nPaneID, 703u);
    // The installed manager leaves WS_CLIPCHILDREN set on the site window.
    EXPECT_TRUE(site->GetStyle() & WS_CLIPCHILDREN);
}

// NotifyAction sends klvDockingPaneAction with the pane's id, the action and the extra value as
// lValue1. The cancel flag starts set when the pane's enabled value is 0 or 1 and clear for 2 or
// 3, and the call returns the flag, here unchanged from its preset.
TEST_F(InstalledManagerTest, ActionRecordCarriesPaneValuesAndPresetCancel) {
    CKLVDockingPane* pPane = tree.Pane(701);
    CKLVDockingPaneTabbedContainer* pHolder = tree.Tabbed({pPane});
    const struct { int nEnabled; INT_PTR bPreset; } cases[] = {{3, 0}, {2, 0}, {1, 1}, {0, 1}};
    for (const auto& c : cases) {
        // The record is cleared per case, so exactly one note is expected for each call.
        site->m_notes.clear();
        pPane->SetEnabled(c.nEnabled);
        const BOOL bCancel = manager->NotifyAction(klvActionFloating, pPane, reinterpret_cast<LPARAM>(pHolder));
        ASSERT_EQ(site->m_notes.size(), 1u);
        const DockingNote& note = site->m_notes[0];
        EXPECT_EQ(note.nCode, WPARAM(klvDockingPaneAction));
        EXPECT_EQ(note.nPaneID, 701u);
        EXPECT_EQ(note.nAction, klvActionFloating);
        EXPECT_EQ(note.bCancelSeen, c.bPreset) << c.nEnabled;
        EXPECT_EQ(note.lValue1, reinterpret_cast<LPARAM>(pHolder));
        EXPECT_EQ(bCancel, c.bPreset != 0);
    }
}

// Setting the pane that is already active reports nothing; switching reports the old pane's
// deactivation before the new one's activation; clearing a pane that is not active reports
// nothing.
TEST_F(InstalledManagerTest, ActivePaneChangesReportOnce) {
    CKLVDockingPane* a = tree.Pane(1);
    CKLVDockingPane* b = tree.Pane(2);
    const struct { BOOL bSet; CKLVDockingPane* pPane; std::vector<std::pair<INT_PTR, UINT>> reports; } steps[] = {
        {TRUE, a, {{klvActionActivated, 1}}},
        {TRUE, a, {}},
        {TRUE, b, {{klvActionDeactivated, 1}, {klvActionActivated, 2}}},
        {FALSE, a, {}},
        {FALSE, b, {{klvActionDeactivated, 2}}},
    };
    for (const auto& step : steps) {
        site->m_notes.clear();
        manager->SetActivePane(step.bSet, step.pPane);
        std::vector<std::pair<INT_PTR, UINT>> reports;
        for (const DockingNote& note : site->m_notes) reports.emplace_back(note.nAction, note.nPaneID);
        EXPECT_EQ(reports, step.reports) << step.bSet << " " << step.pPane->GetID();
    }
    // After the last deactivation each pane is back to a single reference, so being active leaves
    // no extra one behind.
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 1);
}

// The site's answer to the close decides: -1 keeps the pane in its container, while 0 lets it
// close, after which the container has no pane window and the last note is the closing code.
TEST_F(InstalledManagerTest, CloseAnsweredMinusOneKeepsThePane) {
    CKLVDockingPane* pPane = tree.Pane(703);
    CKLVDockingPaneTabbedContainer* pTabbed = tree.Tabbed({pPane});
    // Unlike in a detached layout, an installed container has a window.
    EXPECT_NE(pTabbed->GetPaneHwnd(), nullptr);
    site->m_lCloseAnswer = -1;
    pPane->Close();
    EXPECT_EQ(pPane->GetContainer(), pTabbed);
    site->m_lCloseAnswer = 0;
    pPane->Close();
    EXPECT_TRUE(pPane->IsClosed());
    EXPECT_EQ(pTabbed->GetPaneHwnd(), nullptr);
    EXPECT_EQ(site->m_notes.back().nCode, WPARAM(klvDockingPaneClosing));
}

// IDB_TEST_ICONS3 does not hold exactly two images, so SetIcons fails without storing an icon and
// without changing the handle count.
TEST_F(InstalledManagerTest, SetIconsNeedsExactlyCountImagesAndLeaksNothing) {
    const int ids[] = {4000, 4001};
    const auto before = classlib_test::CountHandles();
    EXPECT_FALSE(manager->SetIcons(IDB_TEST_ICONS3, ids, 2, RGB(0, 255, 0)));
    EXPECT_EQ(manager->GetPaneIcon(4000, 16), nullptr);
    EXPECT_EQ(classlib_test::CountHandles(), before);

    EXPECT_TRUE(manager->SetIcons(IDB_TEST_ICONS2, ids, 2, RGB(0, 255, 0)));
    for (UINT nID : {4000u, 4001u}) {
        CKLVImageManagerIcon* pIcon = manager->GetPaneIcon(nID, 16);
        ASSERT_NE(pIcon, nullptr);
        EXPECT_EQ(pIcon->GetWidth(), 16);
    }
    // Only the two stored icons remain: the image list and the extracted icons are gone.
    const auto after = classlib_test::CountHandles();
    // Replacing the icons with the same set has to release the previous pair, so the count stays
    // where it was.
    manager->SetIcons(IDB_TEST_ICONS2, ids, 2, RGB(0, 255, 0));
    EXPECT_EQ(classlib_test::CountHandles(), after);
}

// Each of the six nodes gets an extra reference so it outlives the manager; a count of exactly 1
// after reset shows the manager released every reference it held, including any tied to the active
// pane a, and the final release frees the node.
TEST_F(InstalledManagerTest, NodesAndPanesAreReleasedWhenTheManagerGoes) {
    CKLVDockingPane* a = tree.Pane(1);
    CKLVDockingPane* b = tree.Pane(2);
    CKLVDockingPaneTabbedContainer* t = tree.Tabbed({a, b});
    tree.Top({}, {tree.Splitter(FALSE, {t})});
    manager->SetActivePane(TRUE, a);
    std::vector<CKLVDockingNode*> nodes = DockingTreeBuilder::Nodes(manager->GetLayout()->GetNodeList());
    ASSERT_EQ(nodes.size(), 6u);
    std::vector<CCmdTarget*> targets;
    for (CKLVDockingNode* pNode : nodes) targets.push_back(dynamic_cast<CCmdTarget*>(pNode));
    for (CCmdTarget* pTarget : targets) pTarget->InternalAddRef();

    manager.reset();
    for (CCmdTarget* pTarget : targets) {
        EXPECT_EQ(pTarget->GetRefCount(), 1);
        pTarget->InternalRelease();
    }
}

// The thread first joins a multithreaded apartment; the manager is built and destroyed inside it.
TEST(DockingPaneManagerOle, UninitialisesOnlyWhatItInitialised) {
    // In a multithreaded apartment OleInitialize fails; the manager must leave COM as it was.
    HRESULT hrAfter = E_FAIL;
    std::thread worker([&hrAfter] {
        ASSERT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        { CKLVDockingPaneManager manager; }
        // CoInitializeEx returns S_FALSE when COM is already initialised on the thread, so S_FALSE
        // here shows the first initialisation still stands; the two CoUninitialize calls balance
        // both initialisations.
        hrAfter = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(hrAfter)) ::CoUninitialize();
        ::CoUninitialize();
    });
    worker.join();
    EXPECT_EQ(hrAfter, S_FALSE);
}

// Each of the two messages makes the theme recompute its metrics, which restores the zeroed tab
// row height.
TEST_F(InstalledManagerTest, SystemNoticesRefreshTheThemeAndLateWindowsGetTheirInitialUpdate) {
    for (UINT nMsg : {UINT(WM_SETTINGCHANGE), UINT(WM_SYSCOLORCHANGE)}) {
        manager->GetPaintManager()->m_nTabRowHeight = 0;
        manager->SendMessage(nMsg, 0, 0);
        EXPECT_GE(manager->GetPaintManager()->GetTabRowHeight(), 24) << nMsg;
    }

    CKLVDockingPane* pPane = tree.Pane(703);
    tree.Tabbed({pPane});
    CWnd host;
    // child sits inside host, the window given to the pane, and counts the initial updates it
    // receives.
    CInitialUpdateCounter child;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 50, 50), site, 0));
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &host, 0));
    // Before the manager's own initial update an attached window gets nothing; after it, at once.
    pPane->Attach(&host);
    EXPECT_EQ(child.m_nCount, 0);
    // The message sets the manager's done flag, after which Attach delivers the initial update at
    // once.
    manager->SendMessage(WM_INITIALUPDATE, 0, 0);
    EXPECT_TRUE(manager->IsInitialUpdateDone());
    pPane->Attach(&host);
    EXPECT_EQ(child.m_nCount, 1);
    pPane->Attach(nullptr);
}
