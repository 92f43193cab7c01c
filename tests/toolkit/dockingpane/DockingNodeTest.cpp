// SPDX-License-Identifier: Apache-2.0
// The node model on detached layouts: panes, containers, the client node and the layout's
// tidy pass and side rule. No window is made.
#include "DockingTestHost.h"
#include "DockingTestResources.h"

#include "toolkit/common/ImageManager.h"

namespace {

// A window that answers the tab colour query with its user data.
LRESULT CALLBACK TabColorProbeProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Answers KLV_WM_DOCKINGPANE_TABCOLOR with the value stored in GWLP_USERDATA, so each probe
    // reports whatever CreateTabColorProbe gave it; every other message gets default handling.
    if (nMsg == KLV_WM_DOCKINGPANE_TABCOLOR) return ::GetWindowLongPtrA(hWnd, GWLP_USERDATA);
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// Every call registers the same class; after the first, RegisterClassA fails because the class
// already exists, and CreateWindowExA uses the class already registered.
HWND CreateTabColorProbe(LRESULT lAnswer) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TabColorProbeProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "KlvTabColorProbe";
    ::RegisterClassA(&wc);
    // HWND_MESSAGE makes a message-only window, which is never shown but still receives the pane's
    // query through TabColorProbeProc.
    HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, lAnswer);
    return hWnd;
}

}  // namespace

// Only the first newline splits: the text before it is the title and the rest is the tab caption,
// so "A\nB\nC" keeps "B\nC" as its tab. Without a newline both parts are the whole string, and a
// leading newline leaves an empty title.
TEST_F(DetachedLayoutTest, TitleSplitsIntoTitleAndTabCaption) {
    const struct { const char* pszTitle; const char* pszExpectedTitle; const char* pszExpectedTab; } cases[] = {
        {"Solution Explorer\nExplorer", "Solution Explorer", "Explorer"},
        {"Output", "Output", "Output"},
        {"\nTab", "", "Tab"},
        {"A\nB\nC", "A", "B\nC"},
    };
    CKLVDockingPane* pPane = tree.Pane(1);
    for (const auto& c : cases) {
        // The same pane is reused, so each SetTitle has to replace both parts, keeping nothing
        // from the previous case.
        pPane->SetTitle(c.pszTitle);
        EXPECT_STREQ(pPane->GetTitle(), c.pszExpectedTitle) << c.pszTitle;
        EXPECT_STREQ(pPane->GetTabCaption(), c.pszExpectedTab) << c.pszTitle;
    }
    // The string resource of the id becomes the title; an id without one keeps it.
    pPane->SetID(IDS_TEST_PANE);
    // The resource string is split like any title, so its second part becomes the tab caption.
    EXPECT_STREQ(pPane->GetTabCaption(), "Explorer");
    pPane->SetID(4711);
    EXPECT_STREQ(pPane->GetTitle(), "Solution Explorer");
}

// Precedence is: an explicit tab colour (anything but -1) wins; otherwise a nonzero answer from
// the attached window's query; otherwise 0x1000000 plus the id's remainder by 8. Traced: id 11
// gives 11 % 8 = 3, id -3 gives -3, and id 16 gives 0, so 0x1000000 itself. An answer of 0 falls
// through to the id.
TEST_F(DetachedLayoutTest, TabColorComesFromSettingWindowOrId) {
    const struct { COLORREF clrSet; LRESULT lAnswer; int nID; COLORREF clrExpected; } cases[] = {
        {COLORREF(-1), 0, 11, 0x1000000 + 3},
        {COLORREF(-1), 0, -3, 0x1000000 - 3},
        {COLORREF(-1), 0, 16, 0x1000000},
        {COLORREF(-1), 0x123456, 11, 0x123456},
        {0x00FF00, 0x123456, 11, 0x00FF00},
    };
    CKLVDockingPane* pPane = tree.Pane(0);
    for (const auto& c : cases) {
        HWND hWnd = CreateTabColorProbe(c.lAnswer);
        // The id is stored as UINT, yet the -3 case expects 0x1000000 - 3, so the remainder is
        // taken on the id as a signed value.
        pPane->SetID(static_cast<UINT>(c.nID));
        pPane->SetTabColor(c.clrSet);
        // The pane sends its window query to the attached window; it is detached before the probe
        // is destroyed, so the next case starts with no window attached.
        pPane->Attach(CWnd::FromHandle(hWnd));
        EXPECT_EQ(pPane->GetTabColor(), c.clrExpected) << c.nID << " " << c.lAnswer;
        pPane->Attach(nullptr);
        ::DestroyWindow(hWnd);
    }
}

// With the default icon id the lookup uses the pane id, so the icon registered under 11 is found;
// an explicit icon id takes the place of the pane id in the lookup.
TEST_F(DetachedLayoutTest, IconIdMinusOneLooksUpThePaneId) {
    HICON hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
    manager.SetPaneIcon(11, hIcon);
    CKLVDockingPane* pPane = tree.Pane(11);
    ASSERT_NE(pPane->GetIcon(16), nullptr);
    EXPECT_EQ(pPane->GetIcon(16)->GetID(), 11u);
    // No icon is registered under 12, so the explicit id yields nullptr even though the pane id
    // still has one.
    pPane->SetIconID(12);
    EXPECT_EQ(pPane->GetIcon(16), nullptr);
    // Changing the pane id to 5 does not matter once icon id 11 is set explicitly.
    pPane->SetID(5);
    pPane->SetIconID(11);
    EXPECT_NE(pPane->GetIcon(16), nullptr);
}

// Copy takes the id, full title, icon id, enabled state, options, tag, minimum track size and
// docking size. The tab colour is not taken: the copy falls back to the id-derived value for its
// new id, 0x1000000 + 42 % 8 = 0x1000002. The help id comes out 0, not 99.
TEST_F(DetachedLayoutTest, CopyTakesAllButWindowTabColourAndHelpId) {
    CKLVDockingPane* pSource = tree.Pane(42, CKLVDockingPane::optionNoFloat);
    pSource->SetTitle("Long\nShort");
    pSource->SetIconID(7);
    pSource->SetEnabled(1);
    pSource->SetTabColor(0x0000FF);
    pSource->SetHelpID(99);
    pSource->m_nTag = 5;
    pSource->m_ptMinTrackSize = CPoint(10, 20);
    pSource->m_szDocking = CSize(150, 120);
    CKLVDockingPane* pCopy = tree.Pane(0);
    pCopy->Copy(pSource);
    EXPECT_EQ(pCopy->GetID(), 42u);
    EXPECT_STREQ(pCopy->GetFullTitle(), "Long\nShort");
    EXPECT_EQ(pCopy->GetIconID(), 7);
    EXPECT_EQ(pCopy->GetEnabled(), 1);
    EXPECT_EQ(pCopy->GetOptions(), DWORD(CKLVDockingPane::optionNoFloat));
    EXPECT_EQ(pCopy->m_nTag, 5);
    EXPECT_EQ(pCopy->m_ptMinTrackSize, CPoint(10, 20));
    EXPECT_EQ(pCopy->m_szDocking, CSize(150, 120));
    EXPECT_EQ(pCopy->GetTabColor(), COLORREF(0x1000000 + 42 % 8));
    EXPECT_EQ(pCopy->GetHelpID(), 0);
}

// Three panes, a tabbed container with no panes and two levels of splitters, so the search has to
// descend past the top container and through the inner splitter.
TEST_F(DetachedLayoutTest, FindPaneWalksNestedContainersInTreeOrder) {
    CKLVDockingPane* a = tree.Pane(1);
    CKLVDockingPane* b = tree.Pane(2);
    CKLVDockingPane* c = tree.Pane(3);
    CKLVDockingPaneTabbedContainer* t1 = tree.Tabbed({a, b});
    CKLVDockingPaneTabbedContainer* t2 = tree.Tabbed({c});
    CKLVDockingPaneTabbedContainer* empty = tree.Tabbed({});
    CKLVDockingSplitterContainer* inner = tree.Splitter(FALSE, {empty, t2});
    tree.Top({t1}, {inner});

    CKLVDockingNodeList panes, tabbed;
    // FindPane appends the descendants of the given type in depth-first tree order; the empty
    // tabbed container is not among the tabbed results.
    layout->GetTopContainer()->FindPane(CKLVDockingNode::typePane, &panes);
    layout->GetTopContainer()->FindPane(CKLVDockingNode::typeTabbedContainer, &tabbed);
    EXPECT_EQ(DockingTreeBuilder::Nodes(panes), (std::vector<CKLVDockingNode*>{a, b, c}));
    EXPECT_EQ(DockingTreeBuilder::Nodes(tabbed), (std::vector<CKLVDockingNode*>{t1, t2}));
    // inner is not empty because t2 below it still holds c, even though its other child is empty.
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_FALSE(inner->IsEmpty());
    // ContainsPane looks at every level below a node, so the top container finds c two levels down
    // while t1 does not.
    EXPECT_TRUE(layout->GetTopContainer()->ContainsPane(c));
    EXPECT_FALSE(t1->ContainsPane(c));
    // No window in a detached layout.
    EXPECT_EQ(t1->GetPaneHwnd(), nullptr);
}

// While the client must stay, it asks for a 60 by 60 minimum and a 32000 by 32000 maximum; once
// the manager may hide it, its minimum drops to 0 and it counts as empty.
TEST_F(DetachedLayoutTest, ClientNodeAsksForItsMinimumUnlessItMayHide) {
    MINMAXINFO mmi;
    CKLVDockingClientNode* pClient = layout->GetClientNode();
    pClient->GetMinMaxInfo(&mmi);
    EXPECT_EQ(CPoint(mmi.ptMinTrackSize), CPoint(60, 60));
    EXPECT_EQ(CPoint(mmi.ptMaxTrackSize), CPoint(32000, 32000));
    EXPECT_FALSE(pClient->IsEmpty());
    // The flag is read at each query, so the change takes effect without rebuilding the layout.
    manager.m_bHideClient = TRUE;
    pClient->GetMinMaxInfo(&mmi);
    EXPECT_EQ(CPoint(mmi.ptMinTrackSize), CPoint(0, 0));
    EXPECT_TRUE(pClient->IsEmpty());
}

// Removing the selected pane selects the last pane left, not its neighbour; removing an unselected
// pane keeps the selection; removing the last pane leaves no selection and an empty container.
TEST_F(DetachedLayoutTest, RemovingTheSelectedPaneSelectsTheLastOne) {
    CKLVDockingPane* a = tree.Pane(1);
    CKLVDockingPane* b = tree.Pane(2);
    CKLVDockingPane* c = tree.Pane(3);
    CKLVDockingPaneTabbedContainer* t = tree.Tabbed({a, b, c});
    t->SelectPane(a);
    EXPECT_TRUE(a->IsSelected());
    t->RemovePane(a);
    EXPECT_EQ(t->GetSelected(), c);
    // A removed pane is marked closed.
    EXPECT_TRUE(a->IsClosed());
    t->RemovePane(b);
    EXPECT_EQ(t->GetSelected(), c);
    t->RemovePane(c);
    EXPECT_EQ(t->GetSelected(), nullptr);
    EXPECT_TRUE(t->IsEmpty());
}

// With a map, Clone builds new children, records each original node against its copy and points
// the copy's selection at the copy of the selected pane, while the original keeps both of its
// panes.
TEST_F(DetachedLayoutTest, CloneCopiesPanesWithAMapAndMovesThemWithout) {
    CKLVDockingPane* a = tree.Pane(1, CKLVDockingPane::optionNoHide);
    CKLVDockingPane* b = tree.Pane(2);
    CKLVDockingPaneTabbedContainer* t = tree.Tabbed({a, b});
    t->SelectPane(a);

    CKLVDockingNodeMap map;
    auto* pCopy = static_cast<CKLVDockingPaneTabbedContainer*>(t->Clone(layout, &map));
    auto copies = DockingTreeBuilder::Children(pCopy);
    ASSERT_EQ(copies.size(), 2u);
    CKLVDockingNode* pMapped = nullptr;
    EXPECT_TRUE(map.Lookup(a, pMapped) && pMapped == copies[0]);
    EXPECT_TRUE(map.Lookup(t, pMapped) && pMapped == pCopy);
    EXPECT_EQ(static_cast<CKLVDockingPane*>(copies[1])->GetID(), 2u);
    EXPECT_EQ(pCopy->GetSelected(), copies[0]);
    EXPECT_EQ(DockingTreeBuilder::Children(t).size(), 2u);

    // Without a map the panes move; those with an excluded option stay behind.
    auto* pMoved = static_cast<CKLVDockingPaneTabbedContainer*>(t->Clone(layout, nullptr, CKLVDockingPane::optionNoHide));
    EXPECT_EQ(DockingTreeBuilder::Children(pMoved), (std::vector<CKLVDockingNode*>{b}));
    EXPECT_EQ(DockingTreeBuilder::Children(t), (std::vector<CKLVDockingNode*>{a}));
    EXPECT_EQ(pMoved->GetSelected(), b);
    EXPECT_EQ(b->GetContainer(), pMoved);

    // A splitter copies its non-empty children through their own clones.
    CKLVDockingSplitterContainer* s = tree.Splitter(TRUE, {t, tree.Tabbed({})});
    // The empty tabbed container is not copied, which leaves one child, and the horizontal flag
    // carries over. Cloning t again through the same map replaces its earlier entry, so t now maps
    // to this new child rather than to pCopy.
    auto* pSplitterCopy = static_cast<CKLVDockingSplitterContainer*>(s->Clone(layout, &map));
    ASSERT_EQ(pSplitterCopy->GetCount(), 1);
    EXPECT_TRUE(pSplitterCopy->IsHorizontal());
    EXPECT_TRUE(map.Lookup(t, pMapped) && pMapped == pSplitterCopy->GetFirstPane());
}

// Tidy removes the empty tabbed container, the splitter emptied by RemovePane, and chain, a
// splitter whose only child is kept; kept moves up into outer. outer itself stays as a child of
// the top container, before the client node.
TEST_F(DetachedLayoutTest, TidyDropsWhatLostItsPurposeAndThenHoldsStill) {
    CKLVDockingPane* a = tree.Pane(1);
    CKLVDockingPaneTabbedContainer* kept = tree.Tabbed({a});
    CKLVDockingPaneTabbedContainer* orphan = tree.Tabbed({});
    CKLVDockingSplitterContainer* chain = tree.Splitter(FALSE, {kept});
    CKLVDockingSplitterContainer* outer = tree.Splitter(TRUE, {chain});
    CKLVDockingSplitterContainer* emptyInner = tree.Splitter(TRUE, {orphan});
    // This leaves emptyInner in the layout with no children at all.
    emptyInner->RemovePane(orphan);
    tree.Top({outer, emptyInner}, {});

    layout->Tidy();
    const auto nodes = DockingTreeBuilder::Nodes(layout->GetNodeList());
    for (const CKLVDockingNode* pGone : {static_cast<CKLVDockingNode*>(orphan), static_cast<CKLVDockingNode*>(chain),
                                         static_cast<CKLVDockingNode*>(emptyInner)})
        EXPECT_EQ(std::count(nodes.begin(), nodes.end(), pGone), 0);
    EXPECT_EQ(kept->GetContainer(), outer);
    EXPECT_EQ(DockingTreeBuilder::Children(outer), (std::vector<CKLVDockingNode*>{kept}));
    EXPECT_EQ(DockingTreeBuilder::Children(layout->GetTopContainer()),
              (std::vector<CKLVDockingNode*>{outer, layout->GetClientNode()}));

    // A second pass finds nothing left to change: the node list has the same nodes in the same
    // order.
    layout->Tidy();
    EXPECT_EQ(DockingTreeBuilder::Nodes(layout->GetNodeList()), nodes);
}

// Sides are measured against the branch that holds the client node. In the horizontal container
// holding the client, nodes before it get 0 and after it 1; in the vertical container around that,
// nodes before get 2 and after 3. A pane takes its container's side; the client, the root and a
// pane outside the tree give -1.
TEST_F(DetachedLayoutTest, NodeSideFollowsTheClientsBranch) {
    CKLVDockingPaneTabbedContainer* left = tree.Tabbed({tree.Pane(1)});
    CKLVDockingPaneTabbedContainer* right = tree.Tabbed({tree.Pane(2)});
    tree.Top({left}, {right});
    // A vertical container around the horizontal top one.
    CKLVDockingPaneTabbedContainer* top = tree.Tabbed({tree.Pane(3)});
    CKLVDockingPaneTabbedContainer* bottom = tree.Tabbed({tree.Pane(4)});
    CKLVDockingSplitterContainer* oldTop = layout->GetTopContainer();
    CKLVDockingSplitterContainer* vertical = tree.Splitter(FALSE, {top, oldTop, bottom});
    // The vertical splitter becomes the root, so the client now lies two levels below it, inside
    // oldTop.
    layout->SetTopContainer(vertical);
    CKLVDockingPane* nested = static_cast<CKLVDockingPane*>(left->GetFirstPane());

    const struct { CKLVDockingNode* pNode; int nSide; } cases[] = {
        {left, 0}, {nested, 0}, {right, 1}, {top, 2}, {bottom, 3},
        {layout->GetClientNode(), -1}, {vertical, -1}, {tree.Pane(5), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(layout->GetNodeSide(c.pNode), c.nSide) << c.pNode->GetType();
}

// Each tab item takes its caption from the pane's tab caption, its tooltip from the title and its
// colour as GetTabColor gives it: 0x1000000 + 11 % 8 = 0x1000003 for a, the set colour for b, and
// 0x1000000 + 13 % 8 = 0x1000005 for c. A pane set to enabledNoPresetCancel gets a disabled tab.
TEST_F(DetachedLayoutTest, TabsFollowThePanesOfTheirContainer) {
    CKLVDockingPane* a = tree.Pane(11);
    CKLVDockingPane* b = tree.Pane(12);
    CKLVDockingPane* c = tree.Pane(13);
    a->SetTitle("Alpha title\nAlpha");
    b->SetTitle("Beta");
    c->SetTitle("Gamma title\nGamma");
    c->SetEnabled(CKLVDockingPane::enabledNoPresetCancel);
    b->SetTabColor(0x00FF00);
    CKLVDockingPaneTabbedContainer* pTabbed = tree.Tabbed({a, b, c});
    pTabbed->SelectPane(b, FALSE, FALSE);
    // UpdateTabs fills the row from the current panes and selection, one item per pane in pane
    // order.
    pTabbed->UpdateTabs();

    const struct { const char* pszCaption; const char* pszToolTip; COLORREF clr; BOOL bEnabled; BOOL bSelected; } expected[] = {
        {"Alpha", "Alpha title", 0x1000000 + 3, TRUE, FALSE},
        {"Beta", "Beta", 0x00FF00, TRUE, TRUE},
        {"Gamma", "Gamma title", 0x1000000 + 5, FALSE, FALSE},
    };
    CKLVDockingTabbedContainerTabs* pTabs = pTabbed->GetTabs();
    ASSERT_EQ(pTabs->GetItemCount(), 3);
    for (int i = 0; i < 3; i++) {
        CKLVTabManagerItem* pItem = pTabs->GetItem(i);
        EXPECT_STREQ(pItem->m_strCaption, expected[i].pszCaption) << i;
        EXPECT_STREQ(pItem->m_strToolTip, expected[i].pszToolTip) << i;
        EXPECT_EQ(pItem->m_clrItem, expected[i].clr) << i;
        EXPECT_EQ(pItem->m_bEnabled, expected[i].bEnabled) << i;
        EXPECT_EQ(pItem->IsSelected(), expected[i].bSelected) << i;
        const CKLVDockingPane* panes[] = {a, b, c};
        EXPECT_EQ(pTabbed->GetPaneAt(i), panes[i]) << i;
        // FindItem maps a pane back to its tab item, the inverse of GetPaneAt by index.
        EXPECT_EQ(pTabbed->FindItem(pTabbed->GetPaneAt(i)), pItem) << i;
    }
    // Removing a pane rebuilds the row at once.
    pTabbed->RemovePane(a);
    ASSERT_EQ(pTabs->GetItemCount(), 2);
    EXPECT_STREQ(pTabs->GetItem(0)->m_strCaption, "Beta");
    // An index past the last pane gives nullptr.
    EXPECT_EQ(pTabbed->GetPaneAt(2), nullptr);
}
