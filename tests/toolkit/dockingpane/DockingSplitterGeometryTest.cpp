// SPDX-License-Identifier: Apache-2.0
// How a splitter container shares its extent: the distribution, the placement of children and
// bars, the limits, and the rectangles a drag preview asks for. Headless, on detached layouts.
#include "DockingTestHost.h"

#include "toolkit/dockingpane/DockingPaneTheme.h"

#include <list>

namespace {

// Each child has a requested length along the axis and optional minimum and maximum limits. A
// client child uses the layout's client node instead of a new pane.
struct Child {
    int nLength;
    int nMin = 0;
    int nMax = CKLVDockingNode::nMaxTrackSize;
    bool bClient = false;
};

// A span is a half-open [nStart, nEnd) along the axis.
struct Span {
    int nStart, nEnd;
    bool operator==(const Span& o) const { return nStart == o.nStart && nEnd == o.nEnd; }
};

std::ostream& operator<<(std::ostream& os, const Span& s) { return os << "[" << s.nStart << "," << s.nEnd << ")"; }

class GeometryTest : public DetachedLayoutTest {
protected:
    // Children along a horizontal axis (the client node stands for a client child).
    CKLVDockingNodeList& Build(const std::vector<Child>& children) {
        // The lists live in a std::list, so references handed out earlier stay valid as later
        // tests add more.
        CKLVDockingNodeList& list = m_lists.emplace_back();
        for (const Child& c : children) {
            CKLVDockingNode* pNode = layout->GetClientNode();
            if (!c.bClient) {
                // Pane IDs count up from 1 within each list, and the cross-axis request is fixed
                // at 10.
                CKLVDockingPane* pPane = tree.Pane(static_cast<UINT>(list.GetCount() + 1));
                pPane->m_ptMinTrackSize = CPoint(c.nMin, 0);
                pPane->m_ptMaxTrackSize = CPoint(c.nMax, CKLVDockingNode::nMaxTrackSize);
                pNode = pPane;
            }
            pNode->m_szDocking = CSize(c.nLength, 10);
            list.AddTail(pNode);
        }
        return list;
    }

    std::list<CKLVDockingNodeList> m_lists;
    // The children's and bars' spans along the axis after a layout pass over [0, nExtent).
    void Place(const CKLVDockingNodeList& list, int nExtent, std::vector<Span>& children, std::vector<Span>& bars) {
        int nTotal = 0, nAvailable = 0;
        const CRect rc(0, 0, nExtent, 50);
        // Lengths are shared first, then PlaceChildren lays them out with the manager's splitter
        // size. The callback records each child's span, and a bar's span only when its rectangle
        // is not null.
        DistributeLengths(&manager, list, rc, TRUE, TRUE, nTotal, nAvailable);
        PlaceChildren(list, rc, TRUE, manager.GetPaintManager()->GetSplitterSize(), nTotal, nAvailable,
                      [&](CKLVDockingNode*, const CRect& rcChild, const CRect& rcBar) {
                          children.push_back({rcChild.left, rcChild.right});
                          if (!rcBar.IsRectNull()) bars.push_back({rcBar.left, rcBar.right});
                          return TRUE;
                      });
    }
};

}  // namespace

TEST_F(GeometryTest, SharesFollowRequestsLimitsAndTheClient) {
    const int k2p29 = 1 << 29, k2p30 = 1 << 30;
    const struct {
        const char* pszCase;
        int nExtent;
        std::vector<Child> children;
        std::vector<Span> expectChildren;
        std::vector<Span> expectBars;
    } cases[] = {
        {"requested sizes fit exactly", 404, {{100}, {300}}, {{0, 100}, {104, 404}}, {{100, 104}}},
        {"the client takes the rest", 404, {{100}, {0, 0, 32000, true}}, {{0, 100}, {104, 404}}, {{100, 104}}},
        {"the client's own request is ignored", 404, {{0, 0, 32000, true}, {50}},
         {{0, 350}, {354, 404}}, {{350, 354}}},
        {"a child below its minimum is fixed, the rest shared again", 164, {{100}, {100, 80}, {100}},
         {{0, 38}, {42, 122}, {126, 164}}, {{38, 42}, {122, 126}}},
        {"a child above its maximum is fixed", 404, {{100, 0, 50}, {100}}, {{0, 50}, {54, 404}}, {{50, 54}}},
        {"minimums that do not fit still end at the edge", 100, {{50, 80}, {50, 80}},
         {{0, 80}, {84, 100}}, {{80, 84}}},
        {"the last child absorbs the rounding", 100, {{1}, {1}, {1}}, {{0, 30}, {34, 65}, {69, 100}},
         {{30, 34}, {65, 69}}},
        {"sizes near 2^30 do not overflow", k2p30, {{k2p29, 0, k2p30}, {k2p29, 0, k2p30}},
         {{0, k2p29 - 2}, {k2p29 + 2, k2p30}}, {{k2p29 - 2, k2p29 + 2}}},
    };
    for (const auto& c : cases) {
        std::vector<Span> children, bars;
        Place(Build(c.children), c.nExtent, children, bars);
        EXPECT_EQ(children, c.expectChildren) << c.pszCase;
        EXPECT_EQ(bars, c.expectBars) << c.pszCase;
    }
    // With the reset the client's request becomes what it got.
    EXPECT_EQ(layout->GetClientNode()->m_szDocking.cx, 350);
}

TEST_F(GeometryTest, HiddenClientGivesUpItsRestWhenItAsksForASize) {
    // Turning this on makes the client in the next list a sized child rather than the filler.
    manager.m_bHideClient = TRUE;
    // A client that may hide and asks for a height is no filler: it gets what it asks for along
    // the axis (nothing), the panes share the rest.
    std::vector<Span> children, bars;
    Place(Build({{100}, {0, 0, 32000, true}, {100}}), 404, children, bars);
    // The client gets an empty span at 202. The two panes share 404 minus 8 of bars, 198 each.
    EXPECT_EQ(children, (std::vector<Span>{{0, 198}, {202, 202}, {206, 404}}));
}

TEST_F(GeometryTest, MinMaxAddsAlongTheAxisAndTakesTheTightestAcross) {
    CKLVDockingPane* a = tree.Pane(1);
    CKLVDockingPane* b = tree.Pane(2);
    CKLVDockingPane* hidden = tree.Pane(3);
    a->m_ptMinTrackSize = CPoint(10, 20);
    a->m_ptMaxTrackSize = CPoint(100, 200);
    b->m_ptMinTrackSize = CPoint(30, 5);
    b->m_ptMaxTrackSize = CPoint(300, 150);
    hidden->m_ptMinTrackSize = CPoint(1000, 1000);
    // Along the axis the children's values add up, plus one 4-pixel bar. Across the axis the
    // largest minimum and the smallest maximum are kept, such as 20 and 150 in the horizontal
    // case.
    const struct { BOOL bHorizontal; CPoint ptMin, ptMax; } cases[] = {
        {TRUE, {10 + 30 + 4, 20}, {100 + 300 + 4, 150}},
        {FALSE, {30, 20 + 5 + 4}, {100, 200 + 150 + 4}},
    };
    for (const auto& c : cases) {
        // The panes stand in tabbed containers; an empty container counts for nothing.
        CKLVDockingPaneTabbedContainer* pEmpty = tree.Tabbed({hidden});
        // The empty container's pane has a 1000 minimum, but the expected values show it adds
        // neither that nor a second bar.
        pEmpty->RemovePane(hidden);
        CKLVDockingSplitterContainer* pSplitter = tree.Splitter(c.bHorizontal, {a, pEmpty, b});
        MINMAXINFO mmi;
        pSplitter->GetMinMaxInfo(&mmi);
        EXPECT_EQ(CPoint(mmi.ptMinTrackSize), c.ptMin) << c.bHorizontal;
        EXPECT_EQ(CPoint(mmi.ptMaxTrackSize), c.ptMax) << c.bHorizontal;
        // Both panes are taken out so the next case can place them in a fresh splitter.
        pSplitter->RemovePane(a);
        pSplitter->RemovePane(b);
    }
}

TEST_F(GeometryTest, DetachedLayoutsMakeNoBarsNorWindows) {
    CKLVDockingSplitterContainer* pSplitter = tree.Splitter(TRUE, {tree.Tabbed({tree.Pane(1)}), tree.Tabbed({tree.Pane(2)})});
    // A detached layout creates no splitter bars.
    EXPECT_EQ(pSplitter->GetSplitterCount(), 0);
    // The layout pass still runs over a 404-wide rectangle, but no child gets a window.
    pSplitter->OnSizeParent(nullptr, CRect(0, 0, 404, 100), nullptr);
    for (CKLVDockingNode* pChild : DockingTreeBuilder::Children(pSplitter)) EXPECT_EQ(pChild->GetPaneHwnd(), nullptr);
    // The pass still places the children.
    EXPECT_EQ(DockingTreeBuilder::Children(pSplitter).back()->GetPaneWindowRect().right, 404);
}

TEST_F(GeometryTest, DockingPreviewRectangles) {
    CKLVDockingPane* pNeighbour = tree.Pane(1);
    // The neighbour fills 404 by 100 and requests 300 wide. The node requests 100 by 40.
    pNeighbour->m_rcWindow = CRect(0, 0, 404, 100);
    pNeighbour->m_szDocking = CSize(300, 100);
    CKLVDockingPane* pNode = tree.Pane(2);
    pNode->m_szDocking = CSize(100, 40);
    // Left and right take the node's 100-pixel width from the matching side. Top and bottom split
    // 100 minus a 4-pixel bar, which is 96, by the heights 40 and 100. Top gets 3840/140 = 27, and
    // bottom starts at 68+4 = 72.
    const struct { int nDirection; CRect rcExpected; } cases[] = {
        {klvDockLeft, {0, 0, 100, 100}},
        {klvDockRight, {304, 0, 404, 100}},
        {klvDockTop, {0, 0, 404, 96 * 40 / 140}},
        {klvDockBottom, {0, 96 * 100 / 140 + 4, 404, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcDockingRectBeside(pNeighbour, pNode, c.nDirection), c.rcExpected) << c.nDirection;
}
