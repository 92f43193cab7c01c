// SPDX-License-Identifier: Apache-2.0
// Dragging tool bars: the drag loop ends on the button release, Escape or a quit (which the
// outer loop still sees), a float keeps 10 pixels on the work area, a docked bar floats off only
// when it may float, a bar without flags does not move; hiding a temporary bar removes it; the
// application's frame with its standard tool bar, and no handle left behind when it goes.
#include "ControlTestSupport.h"
#include "classlib/FrameWnd.h"
#include "classlib/WindowTestSupport.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/dockbars/DockBar.h"
#include "toolkit/commandbars/ToolBar.h"
#include "toolkit/commandbars/ToolBarTracker.h"
#include "toolkit/commandbars/frame/MDIFrameWnd.h"

#include <gtest/gtest.h>

namespace commandbars_test {
namespace {

// Returns the window's screen rectangle by value, so a test can compare a position before and
// after a drag in one expression.
CRect WindowRect(CWnd* pWnd) {
    CRect rc;
    pWnd->GetWindowRect(&rc);
    return rc;
}

// Reads the desktop work area, the screen less the task bars, through SPI_GETWORKAREA; the float
// test measures overlap against this rectangle rather than the full screen.
CRect WorkArea() {
    CRect rc;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

// Each test gets a 400x300 site at (100,100) whose command bars allow docking. TearDown removes
// every bar and then pumps the queue, so a message a test queued but never consumed cannot reach
// the next test's bars.
class ToolBarDrags : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before any bar exists, so every bar created in the fixture paints with the
        // flat test theme.
        CKLVFlatTestTheme::Register();
        TakeMarlett();   // floating bars paint their close buttons with it
        // The site is sized and placed before SetSite, so the command bars attach to a window of
        // known size.
        m_site.MoveWindow(100, 100, 400, 300);
        m_commandBars.SetSite(&m_site);
        m_commandBars.EnableDocking();
    }
    void TearDown() override {
        m_commandBars.RemoveAll();
        // Drains leftovers such as the button release that stays queued when the capture case of
        // the first test starts no drag.
        classlib_test::PumpPending();
    }
    // Adds a bar at the given position and overwrites its flags. The default 63 is the value the
    // tests use for a bar that may be dragged and floated. The bar gets three fixed controls with
    // ids 100 to 102 and is laid out, so it has a real size before any drag measures it.
    CKLVToolBar* AddBar(int nPosition, UINT nFlags = 63) {
        auto* pBar = static_cast<CKLVToolBar*>(m_commandBars.Add("bar", nPosition));
        pBar->m_nFlags = nFlags;
        for (int i = 0; i < 3; ++i) pBar->GetControls()->Add(new CFixedControl, 100 + i);
        // Without this layout the window would not yet reflect its controls, and start points
        // taken from WindowRect would be wrong.
        pBar->OnRecalcLayout();
        return pBar;
    }
    // Queues a mouse move to the screen point, as the bar would receive it now.
    static void PostMoveTo(CKLVToolBar* pBar, CPoint ptScreen) {
        // The conversion uses the bar's position at posting time, before StartMove moves anything.
        // MK_LBUTTON marks the move as one made with the button held.
        pBar->ScreenToClient(&ptScreen);
        pBar->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptScreen.x, ptScreen.y));
    }

    CTestSite m_site;
    CKLVCommandBars m_commandBars;
};

}  // namespace

// Each ending message is queued before StartMove, because StartMove runs its own loop and returns
// only after one of them is handled. Worked case: the bar is at (300,300) and the grab is at
// (305,305). The move to (345,335) shifts it by (40,30), so release and Escape both leave the bar
// at (340,330).
TEST_F(ToolBarDrags, TheDragLoopEndsOnReleaseEscapeAndQuit) {
    CKLVToolBar* pBar = AddBar(CKLVCommandBar::barFloating);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsFloating());
    enum End { release, escape, quit };
    for (End end : {release, escape, quit}) {
        // Resetting the position each round keeps the expected end points independent of the
        // previous round.
        pBar->SetWindowPos(nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CPoint ptStart = WindowRect(pBar).TopLeft() + CPoint(5, 5);
        PostMoveTo(pBar, ptStart + CPoint(40, 30));
        if (end == release) pBar->PostMessage(WM_LBUTTONUP);
        if (end == escape) pBar->PostMessage(WM_KEYDOWN, VK_ESCAPE);
        // Exit code 7 lets the later PeekMessage show that the quit still in the queue carries the
        // same code.
        if (end == quit) ::PostQuitMessage(7);
        pBar->GetTracker()->StartMove(ptStart);
        // A quit ends the drag at once, before the move queued ahead of it.
        const CPoint ptEnd = end == quit ? CPoint(300, 300) : CPoint(340, 330);
        EXPECT_EQ(WindowRect(pBar).TopLeft(), ptEnd) << end;
        EXPECT_EQ(pBar->GetTracker()->m_ptLastFloating, ptEnd) << end;
        EXPECT_EQ(::GetCapture(), nullptr) << end;
        MSG msg;
        // The quit must still be queued after the drag for the outer loop to see it. Removing it
        // here also stops it from ending later pumping. Release and Escape must leave no quit
        // behind.
        const BOOL bQuitLeft = ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        EXPECT_EQ(bQuitLeft, end == quit) << end;
        if (bQuitLeft) {
            EXPECT_EQ(msg.wParam, 7u);
        }
        // Clears anything the drag left so the next round starts from an empty queue.
        classlib_test::PumpPending();
    }
    // Nothing while another window holds the capture.
    m_site.SetCapture();
    pBar->PostMessage(WM_LBUTTONUP);
    pBar->GetTracker()->StartMove(WindowRect(pBar).TopLeft());
    EXPECT_EQ(::GetCapture(), m_site.GetSafeHwnd());
    ::ReleaseCapture();
}

// Targets lie 600 pixels beyond two opposite corners of the work area. After the release the float
// must overlap the work area by exactly 10 by 10 pixels. For example, with a work area of
// (0,0,1920,1040) the far right case leaves the bar's left edge at 1910 and its top at 1030.
TEST_F(ToolBarDrags, AFloatKeepsTenPixelsOnTheWorkArea) {
    CKLVToolBar* pBar = AddBar(CKLVCommandBar::barFloating);
    const CRect rcWork = WorkArea();
    const struct {
        const char* what;
        CPoint ptTarget;
    } cases[] = {{"far right, below", rcWork.BottomRight() + CPoint(600, 600)},
                 {"far left, above", rcWork.TopLeft() + CPoint(-600, -600)}};
    for (const auto& c : cases) {
        pBar->SetWindowPos(nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CPoint ptStart = WindowRect(pBar).TopLeft() + CPoint(5, 5);
        PostMoveTo(pBar, c.ptTarget);
        pBar->PostMessage(WM_LBUTTONUP);
        pBar->GetTracker()->StartMove(ptStart);
        CRect rcVisible;
        // IntersectRect returns nonzero only for a non-empty overlap, so a float pushed fully off
        // the work area fails here before the size checks.
        EXPECT_TRUE(rcVisible.IntersectRect(WindowRect(pBar), rcWork)) << c.what;
        EXPECT_EQ(rcVisible.Width(), 10) << c.what;
        EXPECT_EQ(rcVisible.Height(), 10) << c.what;
    }
}

// A bar docked at the top is grabbed 2 pixels inside its corner and pulled 150 pixels down and
// right. With flags 63 it must leave its dock bar and float. With flags 15 it must stay docked and
// keep its dock bar.
TEST_F(ToolBarDrags, ADockedBarFloatsOffOnlyWhenItMayFloat) {
    const struct {
        UINT nFlags;
        BOOL bFloats;
    } cases[] = {{63, TRUE}, {15, FALSE}};
    for (const auto& c : cases) {
        CKLVToolBar* pBar = AddBar(CKLVCommandBar::barTop, c.nFlags);
        ASSERT_TRUE(pBar->IsDocked());
        const CPoint ptStart = WindowRect(pBar).TopLeft() + CPoint(2, 2);
        PostMoveTo(pBar, ptStart + CPoint(150, 150));
        pBar->PostMessage(WM_LBUTTONUP);
        pBar->GetTracker()->StartMove(ptStart);
        EXPECT_EQ(pBar->IsFloating(), c.bFloats) << c.nFlags;
        EXPECT_EQ(pBar->m_pDockBar == nullptr, c.bFloats) << c.nFlags;
        if (c.bFloats) {
            // The cursor stays inside the float.
            EXPECT_TRUE(WindowRect(pBar).PtInRect(ptStart + CPoint(150, 150)));
            // After floating off, the tracker's stored dock position reads 0.
            EXPECT_EQ(pBar->GetTracker()->m_nLastDockPosition, 0);
        }
        // Removing the bar between cases lets the second bar dock alone at the top, where the
        // first one started.
        m_commandBars.RemoveAll();
    }
}

TEST_F(ToolBarDrags, ABarWithoutFlagsDoesNotMove) {
    const struct {
        UINT nFlags;
        BOOL bDrags;
    } cases[] = {{0, FALSE}, {63, TRUE}};
    for (const auto& c : cases) {
        // Flags 0 must block the drag and flags 63 must allow it; the queued release shows which
        // happened.
        CKLVToolBar* pBar = AddBar(CKLVCommandBar::barFloating, c.nFlags);
        // A drag would take the queued release; without one it stays queued.
        pBar->PostMessage(WM_LBUTTONUP);
        CRect rcClient;
        pBar->GetClientRect(&rcClient);
        // SendMessage runs the button-down handler at once, so any drag loop it starts runs inside
        // this call and can consume the release queued just before.
        pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcClient.right - 1, rcClient.bottom - 1));
        MSG msg;
        // Filtering on the bar's handle with PM_REMOVE both tests for the release and removes it,
        // leaving nothing for the next case.
        EXPECT_EQ(::PeekMessageA(&msg, pBar->GetSafeHwnd(), WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE), !c.bDrags)
            << c.nFlags;
        m_commandBars.RemoveAll();
    }
}

// Two bars are hidden. The ordinary one stays in the collection, hidden and at index 0. The
// temporary one is removed, so the count drops from 2 to 1, and the options are marked dirty.
TEST_F(ToolBarDrags, HidingATemporaryBarRemovesIt) {
    CKLVToolBar* pKept = AddBar(CKLVCommandBar::barTop);
    CKLVToolBar* pTemporary = AddBar(CKLVCommandBar::barTop);
    pTemporary->SetTemporary(TRUE);
    pKept->SetVisible(FALSE);
    pTemporary->SetVisible(FALSE);
    EXPECT_EQ(m_commandBars.GetCount(), 1);
    EXPECT_EQ(m_commandBars.GetAt(0), pKept);
    EXPECT_FALSE(pKept->IsVisible());
    EXPECT_TRUE(m_commandBars.GetOptions()->bDirty);
}

namespace {

// The application's main frame: command bars, a menu-less frame with the standard tool bar.
class CStandardFrame : public CKLVMDIFrameWnd {
public:
    // The base creation and InitCommandBars must succeed before m_pCommandBars can be used. Any
    // failure returns -1, which fails the frame's creation and makes LoadFrame return FALSE. The
    // tool bar loads the same resource id the test passes to LoadFrame.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
        if (CKLVMDIFrameWnd::OnCreate(lpcs) == -1 || !InitCommandBars()) return -1;
        m_pStandard = m_pCommandBars->Add("Standard", CKLVCommandBar::barTop);
        if (!m_pStandard || !m_pStandard->LoadToolBar(128)) return -1;
        m_pFloating = m_pCommandBars->Add("Floating", CKLVCommandBar::barFloating);
        return m_pFloating ? 0 : -1;
    }
    // Kept so the test can inspect both bars after LoadFrame; both stay null until OnCreate runs.
    CKLVCommandBar* m_pStandard = nullptr;
    CKLVCommandBar* m_pFloating = nullptr;
    DECLARE_MESSAGE_MAP()
};
// Routes WM_CREATE to the OnCreate above, which is where the bars are built.
BEGIN_MESSAGE_MAP(CStandardFrame, CKLVMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

}  // namespace

// One create, check and destroy cycle runs first, and handles are counted only after it, so
// anything made once on first use is excluded. Equal counts around the second cycle mean that a
// full cycle leaves no handle behind.
TEST(ToolBarFrame, TheStandardBarDocksOnTopWithTheIconsOfItsBitmapAndLeavesNoHandles) {
    CKLVFlatTestTheme::Register();
    TakeMarlett();
    auto cycle = [](BOOL bCheck) {
        auto* pFrame = new CStandardFrame;
        // ASSERT_TRUE inside this lambda returns from the lambda only, so a failed creation skips
        // that cycle's remaining steps but not the handle comparison.
        ASSERT_TRUE(pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
        pFrame->MoveWindow(0, 0, 500, 300);
        // Layout after resizing places the dock bars before their rectangles are measured.
        pFrame->RecalcLayout();
        CKLVCommandBars* pCommandBars = pFrame->GetCommandBars();
        CKLVCommandBar* pBar = pFrame->m_pStandard;
        if (bCheck) {
            EXPECT_EQ(pBar->GetIconSize(), CSize(17, 16));
            EXPECT_EQ(pBar->GetControlCount(), 4);   // three buttons and the options button
            CKLVDockBar* pTop = pCommandBars->GetDockBar(CKLVCommandBar::barTop);
            EXPECT_EQ(pTop->FindBar(pBar), 1);
            EXPECT_EQ(pBar->GetParent(), pTop);
            CRect rcTop, rcBar;
            pTop->GetWindowRect(&rcTop);
            pBar->GetWindowRect(&rcBar);
            // A docked bar must fill the top dock bar's height, and it must be at least three
            // 17-pixel icons wide.
            EXPECT_EQ(rcTop.Height(), rcBar.Height());
            EXPECT_GE(rcBar.Width(), 3 * 17);
            // The floating bar is a popup owned by the frame, not a child window, yet it still
            // belongs to the frame.
            EXPECT_TRUE(pFrame->m_pFloating->GetStyle() & WS_POPUP);
            EXPECT_EQ(::GetWindow(pFrame->m_pFloating->GetSafeHwnd(), GW_OWNER), pFrame->GetSafeHwnd());
        }
        pFrame->DestroyWindow();
    };
    cycle(TRUE);
    const classlib_test::HandleCounts before = classlib_test::CountHandles();
    cycle(FALSE);
    EXPECT_EQ(classlib_test::CountHandles(), before);
}

}  // namespace commandbars_test
