// SPDX-License-Identifier: Apache-2.0
// The application's start-up road: panes created and docked on the manager of a hidden frame
// whose owner answers like the application, then laid out by the frame.
#include "DockingInstalledHost.h"

#include "classlib/WindowTestSupport.h"
#include "toolkit/dockingpane/DockingPaneSplitter.h"
#include "toolkit/dockingpane/DockingPaneTheme.h"

namespace {

// Fixture for the start-up path. Each test begins with a manager already installed on the hidden
// site. The site answers like the application, and theme 9 is set before any pane is created.
class StartupTest : public InstalledManagerTest {
protected:
    StartupTest() {
        // With this flag set, Close only hides a pane, as ClosedPaneComesBackToItsLastHolder
        // shows. Tests that need a pane really closed clear it first.
        site->m_bAnswerLikeApp = TRUE;
        manager->SetTheme(9);
    }

    CRect SiteClient() const {
        CRect rc;
        site->GetClientRect(&rc);
        return rc;
    }
    // GetWindowRect gives screen co-ordinates, so the rectangle is mapped into pParent's client
    // area. Expected rectangles can then be written relative to the site or to a container.
    static CRect WindowIn(HWND hWnd, CWnd* pParent) {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        pParent->ScreenToClient(&rc);
        return rc;
    }
};

}  // namespace

TEST_F(StartupTest, FirstPaneGoesBelowTheClientInANewVerticalTop) {
    // The top container is kept so the test can prove that docking the first bottom pane replaces
    // it rather than adding to it.
    CKLVDockingSplitterContainer* pOldTop = manager->GetTopContainer();
    CKLVDockingPane* pPane = manager->CreatePane(703, CRect(0, 0, 150, 120), klvDockBottom);
    ASSERT_NE(pPane, nullptr);
    EXPECT_EQ(pPane->GetID(), 703u);
    // The docking size is copied from the width and height of the rectangle passed to CreatePane,
    // so (0,0,150,120) gives 150x120.
    EXPECT_EQ(pPane->m_szDocking, CSize(150, 120));

    CKLVDockingSplitterContainer* pTop = manager->GetTopContainer();
    // A bottom pane cannot join a horizontal top. A new vertical splitter becomes the top, with
    // the old top (the client's branch) first and the pane's tabbed container second.
    ASSERT_NE(pTop, pOldTop);
    EXPECT_FALSE(pTop->IsHorizontal());
    const auto children = DockingTreeBuilder::Children(pTop);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], static_cast<CKLVDockingNode*>(pOldTop));
    EXPECT_EQ(children[1], pPane->GetContainer());
    EXPECT_EQ(pPane->GetContainer()->GetType(), CKLVDockingNode::typeTabbedContainer);
    EXPECT_EQ(manager->GetNodeSide(pPane), klvDockBottom);

    // The layout records where the pane lives. Both the docking holder and the last holder are its
    // new tabbed container, and there is no floating holder because the pane was never floated.
    const CKLVDockingPaneInfo* pInfo = manager->GetLayout()->FindPaneInfo(pPane);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(static_cast<CKLVDockingNode*>(pInfo->pDockingHolder), pPane->GetContainer());
    EXPECT_EQ(static_cast<CKLVDockingNode*>(pInfo->pLastHolder), pPane->GetContainer());
    EXPECT_EQ(pInfo->pFloatingHolder, nullptr);
}

TEST_F(StartupTest, PanesGoWhereTheirDirectionSays) {
    // Each step docks one more pane with no neighbour: top-level order afterwards, 0 standing
    // for the client's branch.
    const struct { UINT nID; int nDirection; std::vector<UINT> order; BOOL bHorizontalTop; } steps[] = {
        {703, klvDockBottom, {0, 703}, FALSE},
        {702, klvDockTop, {702, 0, 703}, FALSE},
        {701, klvDockBottom, {702, 0, 703, 701}, FALSE},
        {704, klvDockLeft, {704, 0}, TRUE},
        {705, klvDockRight, {704, 0, 705}, TRUE},
    };
    // The steps accumulate on one manager, so each expected order includes the panes of the
    // earlier steps. At 704 the vertical top cannot take a left pane, so a new horizontal top
    // wraps it and the old vertical branch, which now counts as the client's child 0.
    for (const auto& step : steps) {
        manager->CreatePane(step.nID, CRect(0, 0, 100, 100), step.nDirection);
        CKLVDockingSplitterContainer* pTop = manager->GetTopContainer();
        EXPECT_EQ(pTop->IsHorizontal(), step.bHorizontalTop) << step.nID;
        std::vector<UINT> order;
        for (CKLVDockingNode* pChild : DockingTreeBuilder::Children(pTop)) {
            CKLVDockingNodeList panes;
            pChild->FindPane(CKLVDockingNode::typePane, &panes);
            // The child holding the client node is recorded as 0. Every other child holds exactly
            // one pane here, so the head of its pane list names it.
            order.push_back(pChild->ContainsPane(manager->GetClientNode()) ? 0
                                                                            : static_cast<CKLVDockingPane*>(panes.GetHead())->GetID());
        }
        EXPECT_EQ(order, step.order) << step.nID;
    }
}

TEST_F(StartupTest, NeighbourThatIsClosedOrInATabbedContainer) {
    CKLVDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 100), klvDockBottom);
    // Beside a docked pane: its container takes its place, across the vertical top a new
    // horizontal splitter holds both.
    CKLVDockingPane* b = manager->CreatePane(2, CRect(0, 0, 100, 100), klvDockRight, a);
    // a's tabbed container now sits in the new row splitter, not directly in the top container.
    // Its parent must be shared with b's container.
    CKLVDockingNode* pRow = a->GetContainer()->GetContainer();
    ASSERT_EQ(pRow, b->GetContainer()->GetContainer());
    ASSERT_EQ(pRow->GetType(), CKLVDockingNode::typeSplitterContainer);
    EXPECT_TRUE(static_cast<CKLVDockingSplitterContainer*>(pRow)->IsHorizontal());
    EXPECT_EQ(DockingTreeBuilder::Children(static_cast<CKLVDockingSplitterContainer*>(pRow)),
              (std::vector<CKLVDockingNode*>{a->GetContainer(), b->GetContainer()}));
    // Along the row, before b.
    CKLVDockingPane* c = manager->CreatePane(3, CRect(0, 0, 100, 100), klvDockLeft, b);
    EXPECT_EQ(DockingTreeBuilder::Children(static_cast<CKLVDockingSplitterContainer*>(pRow)),
              (std::vector<CKLVDockingNode*>{a->GetContainer(), c->GetContainer(), b->GetContainer()}));
    // A closed neighbour counts as none: the pane goes to the top container.
    site->m_bAnswerLikeApp = FALSE;
    // The flag was cleared just before, so Close really closes c instead of hiding it. IsClosed
    // must hold before c is used as a neighbour.
    c->Close();
    ASSERT_TRUE(c->IsClosed());
    CKLVDockingPane* d = manager->CreatePane(4, CRect(0, 0, 100, 100), klvDockTop, c);
    // Because c is closed, d is docked as if no neighbour was given. It lands directly under the
    // top container and, docking at the top, becomes its first child.
    EXPECT_EQ(d->GetContainer()->GetContainer(), static_cast<CKLVDockingNode*>(manager->GetTopContainer()));
    EXPECT_EQ(DockingTreeBuilder::Children(manager->GetTopContainer()).front(), d->GetContainer());
}

TEST_F(StartupTest, WindowIsAskedForOnlyOnceTheFrameLaysOut) {
    CKLVDockingPane* pPane = manager->CreatePane(703, CRect(0, 0, 150, 120), klvDockBottom);
    // Creating the pane sends no show-window note. The owner is consulted only when the frame lays
    // out.
    EXPECT_TRUE(site->Notes(klvDockingPaneShowWindow).empty());
    site->RecalcLayout();
    const auto notes = site->Notes(klvDockingPaneShowWindow);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().nPaneID, 703u);
    // The first note reports the pane's window as not yet visible. By the time RecalcLayout
    // returns, the child is attached, visible and re-parented into the container's window.
    EXPECT_FALSE(notes.front().bWindowVisible);
    EXPECT_TRUE(manager->IsLayoutComputed());
    ASSERT_TRUE(pPane->IsAttached());
    EXPECT_TRUE(::GetWindowLongA(pPane->GetChild(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(::GetParent(pPane->GetChild()), pPane->GetContainer()->GetPaneHwnd());
}

TEST_F(StartupTest, RecalcLayoutPlacesContainerBarAndClient) {
    CKLVDockingPane* pPane = manager->CreatePane(703, CRect(0, 0, 150, 120), klvDockBottom);
    site->RecalcLayout();
    const CRect rcSite = SiteClient();
    // The bar arithmetic below assumes a 4-pixel splitter. The assertion stops the test early if
    // the theme changes that.
    const int nBar = manager->GetPaintManager()->GetSplitterSize();
    ASSERT_EQ(nBar, 4);

    CKLVDockingNode* pContainer = pPane->GetContainer();
    // The container keeps its docking height of 120 at the bottom of the site. For example, a site
    // client 300 tall gives the container 180..300, the bar 176..180 and the client 0..176.
    const CRect rcContainer(0, rcSite.bottom - 120, rcSite.right, rcSite.bottom);
    EXPECT_EQ(WindowIn(pContainer->GetPaneHwnd(), site), rcContainer);
    EXPECT_EQ(pContainer->GetPaneWindowRect(), rcContainer);

    CKLVDockingSplitterContainer* pTop = manager->GetTopContainer();
    ASSERT_EQ(pTop->GetSplitterCount(), 1);
    CKLVDockingPaneSplitter* pBar = pTop->GetSplitter(0);
    EXPECT_TRUE(pBar->IsHorizontal());
    EXPECT_EQ(WindowIn(pBar->m_hWnd, site), CRect(0, rcContainer.top - nBar, rcSite.right, rcContainer.top));

    const CRect rcClient(0, 0, rcSite.right, rcContainer.top - nBar);
    EXPECT_EQ(manager->GetClientNode()->GetPaneWindowRect(), rcClient);
    CRect rcLeftOver;
    // A query-only RepositionBars reports the rectangle left for the view. It must equal the
    // client node's rectangle, so the frame and the docking layout agree.
    site->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rcLeftOver);
    EXPECT_EQ(rcLeftOver, rcClient);

    // The pane's window fills what caption and tab row leave, in the container's co-ordinates.
    const int nCaption = manager->GetPaintManager()->GetCaptionHeight();
    // The pane's window is measured inside the container's window. It starts below the caption and
    // runs to the container's full height of 120, because a single pane shows no tab row here.
    EXPECT_EQ(WindowIn(pPane->GetChild(), CWnd::FromHandle(pContainer->GetPaneHwnd())),
              CRect(0, nCaption, rcSite.right, 120));
}

TEST_F(StartupTest, BarDragSharesTheSpaceAnew) {
    CKLVDockingPane* pPane = manager->CreatePane(703, CRect(0, 0, 150, 120), klvDockBottom);
    site->RecalcLayout();
    CKLVDockingPaneSplitter* pBar = manager->GetTopContainer()->GetSplitter(0);
    CRect rcBounds, rcUnion;
    // GetTrackLimits returns FALSE for bars that cannot be dragged. Here it must succeed, giving
    // both the allowed band and the union of the two neighbours.
    ASSERT_TRUE(pBar->GetTrackLimits(rcBounds, rcUnion));
    // The client keeps its minimum of 60 above the bar; the pane keeps the smallest pane size.
    EXPECT_EQ(rcBounds.top, rcUnion.top + 60);
    // Sizes are stored before the drag so ApplyTrackRect can share the space out from known
    // starting sizes.
    manager->GetTopContainer()->StoreChildSizes();
    CRect rcBar;
    pBar->GetWindowRect(&rcBar);
    // Moving the bar up by 30 takes 30 pixels from the client and gives them to the pane, so its
    // height goes from 120 to about 150. The tolerance of 1 allows for rounding.
    rcBar.OffsetRect(0, -30);
    pBar->ApplyTrackRect(rcBar, rcUnion);
    site->RecalcLayout();
    EXPECT_NEAR(pPane->GetContainer()->GetPaneWindowRect().Height(), 150, 1);
}

TEST_F(StartupTest, SideMarginBarsFrameTheDockingArea) {
    manager->CreatePane(703, CRect(0, 0, 150, 120), klvDockBottom);
    // The margin is set after the pane exists and before any layout. The query below is then the
    // first pass that sees it.
    manager->m_nSideMargin = 5;
    // Measuring only shrinks the rectangle: no bar is made.
    CRect rcQuery;
    site->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rcQuery);
    const CRect rcSite = SiteClient();
    // After a reposQuery pass the margin bar slots are still empty, although the rectangle was
    // already inset by 5 on the left and top.
    EXPECT_EQ(manager->GetLayout()->GetMarginBar(0), nullptr);
    EXPECT_EQ(rcQuery.left, 5);
    EXPECT_EQ(rcQuery.top, 5);

    site->RecalcLayout();
    // Side 0 is left and side 1 is right. Both are vertical and run the full height. Sides 2 and 3
    // are top and bottom. They are horizontal and fit between the side bars, from 5 to right-5.
    const struct { int nSide; CRect rc; BOOL bHorizontal; } bars[] = {
        {0, {0, 0, 5, rcSite.bottom}, FALSE},
        {1, {rcSite.right - 5, 0, rcSite.right, rcSite.bottom}, FALSE},
        {2, {5, 0, rcSite.right - 5, 5}, TRUE},
        {3, {5, rcSite.bottom - 5, rcSite.right - 5, rcSite.bottom}, TRUE},
    };
    for (const auto& bar : bars) {
        CKLVDockingPaneSplitter* pBar = manager->GetLayout()->GetMarginBar(bar.nSide);
        ASSERT_NE(pBar, nullptr) << bar.nSide;
        EXPECT_EQ(WindowIn(pBar->m_hWnd, site), bar.rc) << bar.nSide;
        EXPECT_EQ(pBar->IsHorizontal(), bar.bHorizontal) << bar.nSide;
        // Margin bars paint but never drag.
        CRect rcBounds, rcUnion;
        EXPECT_FALSE(pBar->GetTrackLimits(rcBounds, rcUnion)) << bar.nSide;
    }
    EXPECT_EQ(manager->GetClientNode()->GetPaneWindowRect().left, 5);
    // The whole docking tree is inset by the margin on all four sides. With a site 400 wide and
    // 300 tall it would span (5,5)-(395,295).
    EXPECT_EQ(manager->GetTopContainer()->GetPaneWindowRect(), CRect(5, 5, rcSite.right - 5, rcSite.bottom - 5));

    manager->m_nSideMargin = 0;
    site->RecalcLayout();
    // Setting the margin back to zero and laying out again removes all four margin bars.
    for (int nSide = 0; nSide < 4; nSide++) EXPECT_EQ(manager->GetLayout()->GetMarginBar(nSide), nullptr) << nSide;
}

TEST_F(StartupTest, ClosedPaneComesBackToItsLastHolder) {
    CKLVDockingPane* a = manager->CreatePane(1, CRect(0, 0, 150, 120), klvDockBottom);
    CKLVDockingPane* b = manager->CreatePane(2, CRect(0, 0, 150, 120), klvDockRight, a);
    site->RecalcLayout();
    // b's container is kept so the test can check that the same holder comes back after hiding and
    // after closing.
    CKLVDockingNode* pHolder = b->GetContainer();
    // The application's owner hides instead of closing: the pane goes to the panel of its strip.
    b->Close();
    EXPECT_TRUE(b->IsHidden());
    EXPECT_FALSE(b->IsClosed());
    // Although b was docked to the right of a, it shares a's row in the bottom strip. The hidden
    // pane is therefore filed under the bottom side.
    EXPECT_EQ(manager->GetNodeSide(b), klvDockBottom);   // beside a, in the bottom strip
    EXPECT_EQ(manager->GetHolder(b, FALSE), pHolder);
    // ToggleDocking brings the hidden pane back into the holder it left.
    manager->ToggleDocking(b);
    EXPECT_EQ(b->GetContainer(), pHolder);
    site->m_bAnswerLikeApp = FALSE;
    b->Close();
    ASSERT_TRUE(b->IsClosed());
    // A real close leaves the holder with no window. ShowPane must then re-create the window as it
    // puts b back and selects it.
    EXPECT_EQ(pHolder->GetPaneHwnd(), nullptr);
    manager->ShowPane(b, FALSE);
    EXPECT_EQ(b->GetContainer(), pHolder);
    EXPECT_NE(pHolder->GetPaneHwnd(), nullptr);
    EXPECT_TRUE(b->IsSelected());
}

TEST_F(StartupTest, DockingPreviewBesideAPaneOrAlongItsColumn) {
    CKLVDockingPane* a = manager->CreatePane(703, CRect(0, 0, 150, 120), klvDockBottom);
    site->RecalcLayout();
    CKLVDockingPane* pNew = tree.Pane(704);
    // The new pane is never docked. Only its docking size of 60x50 feeds the preview.
    pNew->m_szDocking = CSize(60, 50);
    const CRect rcSite = SiteClient();
    const CRect rcA = a->GetContainer()->GetPaneWindowRect();
    struct Case { const char* pszCase; int nDirection; CRect rcClient; };
    const Case cases[] = {
        // Across the column: a new row of two beside the pane's container.
        {"right of the pane", klvDockRight, {rcA.left + (rcA.Width() - 4) * 150 / 210 + 4, rcA.top, rcA.right, rcA.bottom}},
        // Along the column: the column shared anew with the new node after the pane.
        {"below the pane", klvDockBottom, {0, rcSite.bottom - 50, rcSite.right, rcSite.bottom}},
    };
    for (const Case& c : cases) {
        CRect rc;
        manager->CalcDockingRect(rc, pNew, c.nDirection, a);
        CRect rcExpected = c.rcClient;
        // CalcDockingRect answers in screen co-ordinates, so the expected client rectangle is
        // mapped before the comparison.
        site->ClientToScreen(&rcExpected);
        EXPECT_EQ(rc, rcExpected) << c.pszCase;
    }
}

TEST_F(StartupTest, AdjacentPaneSkipsPanesThatCannotBeActivated) {
    CKLVDockingPane* a = manager->CreatePane(1, CRect(0, 0, 150, 120), klvDockBottom);
    CKLVDockingPane* b = manager->CreatePane(2, CRect(0, 0, 150, 120), klvDockBottom);
    CKLVDockingPane* c = manager->CreatePane(3, CRect(0, 0, 150, 120), klvDockBottom);
    // All three panes end up in a's tabbed container, in the order a, b, c.
    manager->AttachPane(b, a->GetContainer());
    manager->AttachPane(c, a->GetContainer());
    // b is the pane that cannot be activated. Every step below skips it and wraps around the ends,
    // so from a forward lands on c and from c forward wraps to a.
    b->SetEnabled(CKLVDockingPane::enabledNoPresetCancel);
    auto* pTabbed = static_cast<CKLVDockingPaneTabbedContainer*>(a->GetContainer());
    const struct { CKLVDockingPane* pFrom; BOOL bForward; CKLVDockingPane* pSelected; } steps[] = {
        {a, TRUE, c}, {c, TRUE, a}, {a, FALSE, c}, {c, FALSE, a}, {nullptr, TRUE, a},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(manager->ActivateAdjacentPane(s.pFrom, s.bForward));
        EXPECT_EQ(pTabbed->GetSelected(), s.pSelected) << (s.pFrom ? s.pFrom->GetID() : 0) << " " << s.bForward;
    }
    // The holders follow the panes into the container they share.
    EXPECT_EQ(static_cast<CKLVDockingNode*>(manager->GetHolder(c, FALSE)), pTabbed);

    // The window commands step from the active pane and say whether one took the focus.
    site->m_bAnswerLikeApp = TRUE;
    site->RecalcLayout();
    const struct { CKLVDockingPane* pActive; UINT nCommand; CKLVDockingPane* pSelected; } commands[] = {
        {a, SC_NEXTWINDOW, c}, {a, SC_PREVWINDOW, c}, {c, SC_NEXTWINDOW, a}};
    for (const auto& cmd : commands) {
        // Each command starts from an explicitly set active pane. SC_PREVWINDOW from a also lands
        // on c, because b is skipped and the step wraps.
        manager->SetActivePane(TRUE, cmd.pActive);
        EXPECT_EQ(manager->SendMessage(WM_SYSCOMMAND, cmd.nCommand), TRUE) << cmd.pActive->GetID();
        EXPECT_EQ(pTabbed->GetSelected(), cmd.pSelected) << cmd.pActive->GetID() << " " << cmd.nCommand;
        EXPECT_EQ(::GetFocus(), cmd.pSelected->GetChild()) << cmd.pActive->GetID() << " " << cmd.nCommand;
    }
    manager->SetActivePane(FALSE, manager->GetActivePane());
    // Deactivating the last active pane must give back every extra reference, leaving each pane
    // with one.
    for (CKLVDockingPane* pPane : {a, b, c}) EXPECT_EQ(pPane->GetRefCount(), 1) << pPane->GetID();
}

TEST_F(StartupTest, BarsOnlyBetweenVisibleNeighbours) {
    CKLVDockingSplitterContainer* pOldTop = manager->GetTopContainer();
    CKLVDockingPane* a = manager->CreatePane(1, CRect(0, 0, 150, 120), klvDockBottom);
    CKLVDockingPane* b = manager->CreatePane(2, CRect(0, 0, 150, 120), klvDockRight, a);
    CKLVDockingPane* c = manager->CreatePane(3, CRect(0, 0, 150, 120), klvDockRight, b);
    site->RecalcLayout();
    auto* pRow = static_cast<CKLVDockingSplitterContainer*>(a->GetContainer()->GetContainer());
    // With the flag cleared, Close removes panes for real. Closed neighbours then drop out of the
    // row's bar count.
    site->m_bAnswerLikeApp = FALSE;
    const struct { const char* pszCase; CKLVDockingPane* pClose; INT_PTR nRowBars; } steps[] = {
        {"three in a row", nullptr, 2},
        {"the middle one closed", b, 1},
        {"one left", c, 0},
    };
    for (const auto& s : steps) {
        // The closes accumulate. Once b goes, one bar joins a and c; once c goes, a stands alone
        // and needs none.
        if (s.pClose) s.pClose->Close();
        site->RecalcLayout();
        EXPECT_EQ(pRow->GetSplitterCount(), s.nRowBars) << s.pszCase;
    }
    // The client's own container holds one child: no bar.
    EXPECT_EQ(pOldTop->GetSplitterCount(), 0);
    // The top keeps its one bar between the client's branch and the row that still shows a.
    EXPECT_EQ(manager->GetTopContainer()->GetSplitterCount(), 1);
}
