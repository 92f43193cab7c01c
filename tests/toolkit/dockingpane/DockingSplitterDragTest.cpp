// SPDX-License-Identifier: Apache-2.0
// Dragging a splitter bar: the live drag and the outline drag, how they end, and how a bar's
// position becomes its neighbours' sizes.
#include "DockingInstalledHost.h"

#include "classlib/WindowTestSupport.h"
#include "toolkit/dockingpane/DockingPaneSplitter.h"

namespace {

// Each test gets pane 703 docked at the bottom with the layout applied. The bar under test is the
// top container's first splitter, the one above the pane.
class SplitterDragTest : public InstalledManagerTest {
protected:
    SplitterDragTest() {
        pPane = manager->CreatePane(703, CRect(0, 0, 150, 120), klvDockBottom);
        site->RecalcLayout();
        pBar = manager->GetTopContainer()->GetSplitter(0);
    }
    int PaneHeight() const { return pPane->GetContainer()->GetPaneWindowRect().Height(); }
    // Posts a move of the bar's leading edge by dy (the press is at the bar's top left).
    void PostMove(int dy) { pBar->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, dy)); }
    // Press is sent, so it runs the whole drag over the messages already posted and returns only
    // when the drag has ended.
    void Press() { pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0)); }

    CKLVDockingPane* pPane = nullptr;
    CKLVDockingPaneSplitter* pBar = nullptr;
};

}  // namespace

TEST_F(SplitterDragTest, LiveDragKeepsWhatItReachedHowEverItEnds) {
    // Turning the tracker off selects the live drag, where the layout follows the mouse.
    manager->m_bSplitterTracker = FALSE;
    const UINT nStealCapture = WM_APP + 2;
    // The site drops capture when it receives this private message, which stands for another
    // window taking the capture mid-drag.
    site->m_onMessage = [&](UINT nMsg) {
        if (nMsg == nStealCapture) ::ReleaseCapture();
    };
    // A quit request ends the drag before anything else is looked at.
    struct Case { const char* pszCase; std::function<void()> end; BOOL bQuit; int nGrowth; };
    const Case cases[] = {
        {"button up", [&] { pBar->PostMessage(WM_LBUTTONUP, 0, 0); }, FALSE, 20},
        {"Escape", [&] { pBar->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0); }, FALSE, 20},
        {"quit request", [&] { ::PostQuitMessage(3); }, TRUE, 0},
        {"capture lost", [&] { site->PostMessage(nStealCapture, 0, 0); }, FALSE, 20},
    };
    for (const Case& c : cases) {
        const int nBefore = PaneHeight();
        PostMove(-20);
        c.end();
        Press();
        // Moving the bar 20 up grows the bottom-docked pane by 20, within one pixel. The quit case
        // expects no growth.
        EXPECT_NEAR(PaneHeight(), nBefore + c.nGrowth, 1) << c.pszCase;
        EXPECT_NE(::GetCapture(), pBar->m_hWnd) << c.pszCase;
        MSG msg;
        // A quit request must still be in the queue after the drag. Removing it here keeps it from
        // ending the next case.
        const BOOL bQuit = ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        EXPECT_EQ(bQuit != 0, c.bQuit) << c.pszCase;
        // Pumping drops whatever the ended drag left queued before the next case posts its own
        // messages.
        classlib_test::PumpPending();
    }
    site->m_onMessage = nullptr;
}

TEST_F(SplitterDragTest, LiveDragStopsAtTheLimits) {
    manager->m_bSplitterTracker = FALSE;
    CRect rcBounds, rcUnion;
    // The limits are read before the drag so the bar's final top can be compared with them.
    ASSERT_TRUE(pBar->GetTrackLimits(rcBounds, rcUnion));
    // A move of 5000 up goes far past any limit, so the bar must stop at the bounds' top.
    PostMove(-5000);
    pBar->PostMessage(WM_LBUTTONUP, 0, 0);
    Press();
    CRect rcBar;
    pBar->GetWindowRect(&rcBar);
    EXPECT_NEAR(rcBar.top, rcBounds.top, 1);
    // The client keeps its minimum.
    EXPECT_GE(manager->GetClientNode()->GetPaneWindowRect().Height(), 60);
}

// Escape in an outline drag must leave the sizes unchanged even after a pump and a layout pass. An
// accepted outline drag changes them, but only once RecalcLayout runs.
TEST_F(SplitterDragTest, OutlineDragEndedWithEscapeChangesNothing) {
    const int nBefore = PaneHeight();
    PostMove(-20);
    pBar->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Press();
    classlib_test::PumpPending();
    site->RecalcLayout();
    EXPECT_EQ(PaneHeight(), nBefore);
    // Accepted, the sizes change once the delayed layout runs.
    PostMove(-20);
    pBar->PostMessage(WM_LBUTTONUP, 0, 0);
    Press();
    site->RecalcLayout();
    EXPECT_NEAR(PaneHeight(), nBefore + 20, 1);
}

TEST_F(SplitterDragTest, BarPositionBecomesNeighbourSizes) {
    // Two panes side by side in a horizontal row: the bar between them.
    CKLVDockingPane* pRight = manager->CreatePane(704, CRect(0, 0, 100, 120), klvDockRight, pPane);
    site->RecalcLayout();
    // The pane's container sits in the row splitter created by docking 704 to its right.
    CKLVDockingSplitterContainer* pRow = static_cast<CKLVDockingSplitterContainer*>(pPane->GetContainer()->GetContainer());
    ASSERT_EQ(pRow->GetSplitterCount(), 1);
    CKLVDockingPaneSplitter* pRowBar = pRow->GetSplitter(0);
    CKLVDockingNode* pLeftNode = pPane->GetContainer();
    CKLVDockingNode* pRightNode = pRight->GetContainer();
    const struct { const char* pszCase; CRect rcUnion; int nBarLeft; BOOL bRTL; LONG nLeft, nRight; } cases[] = {
        {"a quarter in", {0, 0, 404, 10}, 100, FALSE, 100, 300},
        {"right to left: measured from the right", {0, 0, 404, 10}, 100, TRUE, 300, 100},
        {"no extent leaves the sizes", {50, 0, 50, 10}, 50, FALSE, 7, 9},
    };
    for (const auto& c : cases) {
        // The sizes are preset to 7 and 9 so that a case which should change nothing can be told
        // apart from one that wrote new values.
        pLeftNode->m_szDocking.cx = 7;
        pRightNode->m_szDocking.cx = 9;
        if (c.rcUnion.Width() > 0) {
            pLeftNode->m_szDocking.cx = 200;
            pRightNode->m_szDocking.cx = 200;
        }
        // The bar's right-to-left layout bit is set or cleared before each case.
        pRowBar->ModifyStyleEx(c.bRTL ? 0 : WS_EX_LAYOUTRTL, c.bRTL ? WS_EX_LAYOUTRTL : 0);
        // The union is 404 wide and the bar sits at 100..104, so left-to-right gives 100 and
        // 404-104 = 300. Right-to-left swaps the two sides to 300 and 100, and a zero-width union
        // keeps 7 and 9.
        pRowBar->ApplyTrackRect(CRect(c.nBarLeft, 0, c.nBarLeft + 4, 10), c.rcUnion);
        EXPECT_EQ(pLeftNode->m_szDocking.cx, c.nLeft) << c.pszCase;
        EXPECT_EQ(pRightNode->m_szDocking.cx, c.nRight) << c.pszCase;
    }
}
