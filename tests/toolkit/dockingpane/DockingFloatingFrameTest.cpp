// SPDX-License-Identifier: Apache-2.0
// Floating frames on the manager of a hidden frame whose owner answers like the application:
// floating and docking back, placement on the work area, closing and translucency.
#include "DockingInstalledHost.h"

#include "classlib/WindowTestSupport.h"
#include "toolkit/common/MultiMonitor.h"
#include "toolkit/dockingpane/DockingPaneCaptionButton.h"
#include "toolkit/dockingpane/DockingPaneMiniWnd.h"
#include "toolkit/dockingpane/DockingPaneTheme.h"

#include <cstdlib>
#include <functional>
#include <utility>

namespace {

class FloatingFrameTest : public OutputPaneTest {
protected:
    // Floats the node at the given screen rectangle and pumps pending messages so that any work
    // the float posted has run before the test looks at the frame. The cast assumes FloatPane
    // returns a mini window.
    CKLVDockingPaneMiniWnd* Float(CKLVDockingNode* pNode, CRect rect = CRect(100, 100, 300, 250)) {
        auto* pFrame = static_cast<CKLVDockingPaneMiniWnd*>(manager->FloatPane(pNode, rect));
        classlib_test::PumpPending();
        return pFrame;
    }
    // Pane actions as pairs of action code and pane ID, in arrival order, with activation and
    // deactivation left out (see PaneActions).
    std::vector<std::pair<INT_PTR, UINT>> Actions() const { return site->PaneActions(); }
    // Screen rectangle of the window, which is what the placement and collapse checks compare
    // against.
    static CRect WindowRect(CWnd* pWnd) {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        return rc;
    }
};

TEST_F(FloatingFrameTest, FloatedPaneSitsInItsOwnFrameAndTogglesBackToItsHolder) {
    CKLVDockingPaneMiniWnd* pFrame = Float(pOutput);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(pFrame->GetSafeHwnd(), nullptr);
    char szClass[64] = "";
    ::GetClassNameA(pFrame->m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ(szClass, "KLVDockingPaneMiniWnd");
    // The frame is owned by the recording site, not parented to it, so it stays a top-level
    // window.
    EXPECT_EQ(::GetWindow(pFrame->m_hWnd, GW_OWNER), site->m_hWnd);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_TRUE(manager->IsFloatingSite(pOutput->GetDockingSite()));
    EXPECT_EQ(manager->GetNodeSide(pOutput), 4);
    CKLVDockingNode* pFloatingHolder = pOutput->GetContainer();
    EXPECT_EQ(::GetParent(pFloatingHolder->GetPaneHwnd()), pFrame->m_hWnd);
    // The pane remembers both holders, so ToggleDocking can swap between them without building a
    // new container each time.
    EXPECT_EQ(manager->GetHolder(pOutput, TRUE), pFloatingHolder);
    EXPECT_EQ(manager->GetHolder(pOutput, FALSE), pDockedHolder);
    CString strTitle;
    pFrame->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, pOutput->GetTitle());
    // The pane fills the frame's client area.
    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    EXPECT_EQ(pFloatingHolder->m_rcWindow, rcClient);

    // Notes are cleared so that Actions holds only what the toggle reports. 703 is the ID
    // OutputPaneTest gave the output pane.
    site->m_notes.clear();
    manager->ToggleDocking(pOutput);
    EXPECT_EQ(Actions(), (std::vector<std::pair<INT_PTR, UINT>>{{klvActionDocking, 703}, {klvActionDocked, 703}}));
    EXPECT_EQ(pOutput->GetContainer(), pDockedHolder);
    EXPECT_FALSE(manager->IsFloatingSite(pOutput->GetDockingSite()));
    // Visibility is checked only after pending messages have run.
    classlib_test::PumpPending();
    EXPECT_FALSE(pFrame->IsWindowVisible());

    // And out again to the same frame, the floating holder kept.
    site->m_notes.clear();
    manager->ToggleDocking(pOutput);
    EXPECT_EQ(Actions(), (std::vector<std::pair<INT_PTR, UINT>>{{klvActionFloating, 703}, {klvActionFloated, 703}}));
    // Floating again reuses the remembered holder and frame instead of creating new ones.
    EXPECT_EQ(pOutput->GetContainer(), pFloatingHolder);
    classlib_test::PumpPending();
    EXPECT_TRUE(pFrame->IsWindowVisible());
    // One reference of the layout, one of the manager while the pane is the active one.
    EXPECT_EQ(pOutput->GetRefCount(), manager->GetActivePane() == pOutput ? 2 : 1);
}

TEST_F(FloatingFrameTest, FirstToggleFloatsUnlessThePaneRefuses) {
    // With no options the first toggle floats and reports Floating then Floated. With
    // optionNoFloat it returns FALSE, reports nothing and the pane stays docked.
    const struct { DWORD dwOptions; BOOL bFloats; std::vector<INT_PTR> actions; } cases[] = {
        {0, TRUE, {klvActionFloating, klvActionFloated}},
        {CKLVDockingPane::optionNoFloat, FALSE, {}},
    };
    for (const auto& c : cases) {
        // The ID is 800 plus the option bits, so each case gets its own pane.
        CKLVDockingPane* pPane = manager->CreatePane(800 + c.dwOptions, CRect(0, 0, 100, 100), klvDockLeft);
        pPane->SetOptions(c.dwOptions);
        site->RecalcLayout();
        site->m_notes.clear();
        EXPECT_EQ(manager->TogglePaneDocking(pPane, nullptr), c.bFloats);
        std::vector<INT_PTR> actions;
        // Only the action codes are compared, since pane IDs differ per case.
        for (const auto& action : Actions()) actions.push_back(action.first);
        EXPECT_EQ(actions, c.actions) << c.dwOptions;
        EXPECT_EQ(manager->IsFloatingSite(pPane->GetDockingSite()), c.bFloats) << c.dwOptions;
    }
}

TEST_F(FloatingFrameTest, FloatedContainerMovesWithAllItsPanes) {
    CKLVDockingPane* pSecond = manager->CreatePane(704, CRect(0, 0, 150, 120), klvDockBottom);
    // pSecond joins pOutput's container, so floating pDockedHolder carries both panes. The order
    // pOutput, pSecond below is the order in that container.
    manager->AttachPane(pSecond, pOutput);
    site->RecalcLayout();
    CKLVDockingPaneMiniWnd* pFrame = Float(pDockedHolder);
    ASSERT_NE(pFrame, nullptr);
    CKLVDockingNodeList lstPanes;
    pFrame->FindPane(CKLVDockingNode::typePane, &lstPanes);
    EXPECT_EQ(DockingTreeBuilder::Nodes(lstPanes), (std::vector<CKLVDockingNode*>{pOutput, pSecond}));
    EXPECT_EQ(::GetParent(pOutput->GetContainer()->GetPaneHwnd()), pFrame->m_hWnd);
    CKLVDockingNodeList lstFrames;
    // Searching for mini windows finds only the frame itself, so floating the holder creates
    // exactly one frame.
    pFrame->FindPane(CKLVDockingNode::typeMiniWnd, &lstFrames);
    EXPECT_EQ(DockingTreeBuilder::Nodes(lstFrames), (std::vector<CKLVDockingNode*>{pFrame}));
}

TEST_F(FloatingFrameTest, FrameKeepsTenPixelsInsideTheWorkArea) {
    CKLVMultiMonitor monitors;
    // Work area of the monitor at point (0, 0). Each rectangle below is pushed back so that 10
    // pixels of it overlap the work area.
    const CRect rcWork = monitors.GetWorkRect(CPoint(0, 0));
    const struct { CRect rect; CPoint ptExpected; } cases[] = {
        {CRect(rcWork.right + 50, 100, rcWork.right + 250, 250), CPoint(rcWork.right - 10, 100)},
        {CRect(rcWork.left - 400, 100, rcWork.left - 200, 250), CPoint(rcWork.left - 190, 100)},
        {CRect(100, rcWork.bottom - 5, 300, rcWork.bottom + 145), CPoint(100, rcWork.bottom - 10)},
        {CRect(100, rcWork.top - 300, 300, rcWork.top - 150), CPoint(100, rcWork.top - 140)},
        {CRect(100, 100, 300, 250), CPoint(100, 100)},
    };
    for (const auto& c : cases) {
        CKLVDockingPaneMiniWnd* pFrame = Float(pOutput, c.rect);
        ASSERT_NE(pFrame, nullptr);
        const CRect rc = WindowRect(pFrame);
        EXPECT_EQ(rc.TopLeft(), c.ptExpected) << c.rect.left << "," << c.rect.top;
        // Only the position changes. The size is always the requested one.
        EXPECT_EQ(rc.Size(), c.rect.Size());
        // Docking back before the next case means every case floats from the docked state.
        manager->ToggleDocking(pOutput);
    }
}

TEST_F(FloatingFrameTest, CloseFollowsTheClosablePanes) {
    // The close command is greyed and the Close button hidden only when every pane in the frame
    // has optionNoClose. One closable pane is enough to enable both.
    const struct { DWORD dwFirst, dwSecond; UINT nMenuState; BOOL bButton; } cases[] = {
        {CKLVDockingPane::optionNoClose, CKLVDockingPane::optionNoClose, MF_GRAYED, FALSE},
        {CKLVDockingPane::optionNoClose, 0, MF_ENABLED, TRUE},
        {0, 0, MF_ENABLED, TRUE},
    };
    CKLVDockingPane* pSecond = manager->CreatePane(704, CRect(0, 0, 150, 120), klvDockBottom);
    manager->AttachPane(pSecond, pOutput);
    site->RecalcLayout();
    CKLVDockingPaneMiniWnd* pFrame = Float(pDockedHolder);
    ASSERT_NE(pFrame, nullptr);
    for (const auto& c : cases) {
        pOutput->SetOptions(c.dwFirst);
        pSecond->SetOptions(c.dwSecond);
        // UpdateCaption has to run after the options change, so the menu and button reflect the
        // new option bits.
        pFrame->UpdateCaption();
        HMENU hSysMenu = ::GetSystemMenu(pFrame->m_hWnd, FALSE);
        // Only the MF_GRAYED bit is compared, so other state bits in the menu item don't affect
        // the check.
        EXPECT_EQ(::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, c.nMenuState) << c.dwFirst;
        EXPECT_EQ(pFrame->IsCaptionButtonVisible(pFrame->FindCaptionButton(klvCaptionButtonClose)), c.bButton);
    }
    // No minimise, maximise or restore on the frame's menu.
    HMENU hSysMenu = ::GetSystemMenu(pFrame->m_hWnd, FALSE);
    // GetMenuState returns UINT(-1) for a command that is not on the menu, so each of these three
    // commands must be absent.
    for (UINT nCommand : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
        EXPECT_EQ(::GetMenuState(hSysMenu, nCommand, MF_BYCOMMAND), UINT(-1)) << nCommand;
}

TEST_F(FloatingFrameTest, WmCloseClosesEachClosablePaneWithItsActions) {
    CKLVDockingPane* pSecond = manager->CreatePane(704, CRect(0, 0, 150, 120), klvDockBottom);
    CKLVDockingPane* pThird = manager->CreatePane(705, CRect(0, 0, 150, 120), klvDockBottom);
    manager->AttachPane(pSecond, pOutput);
    manager->AttachPane(pThird, pOutput);
    // The middle pane can't close. It must be skipped, while 703 and 705 around it are asked.
    pSecond->SetOptions(CKLVDockingPane::optionNoClose);
    site->RecalcLayout();
    CKLVDockingPaneMiniWnd* pFrame = Float(pDockedHolder);
    ASSERT_NE(pFrame, nullptr);
    // With m_bAnswerLikeApp FALSE, OnDockingNotify answers the Closing notification with
    // m_lCloseAnswer instead of hiding the pane itself.
    site->m_bAnswerLikeApp = FALSE;   // the owner lets panes close
    // Every Closing action record gets bCancel set by the owner.
    site->m_nCancelActions = klvActionClosing;
    site->m_notes.clear();
    pFrame->SendMessage(WM_CLOSE);
    // Every closable pane asked in list order; the owner cancelled each, so all stay.
    EXPECT_EQ(Actions(), (std::vector<std::pair<INT_PTR, UINT>>{{klvActionClosing, 703}, {klvActionClosing, 705}}));
    EXPECT_FALSE(pOutput->IsClosed());

    // With -1 nothing is cancelled any more, so each closable pane reports Closing then Closed in
    // turn.
    site->m_nCancelActions = -1;
    site->m_notes.clear();
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(Actions(), (std::vector<std::pair<INT_PTR, UINT>>{{klvActionClosing, 703},
                                                               {klvActionClosed, 703},
                                                               {klvActionClosing, 705},
                                                               {klvActionClosed, 705}}));
    EXPECT_TRUE(pOutput->IsClosed());
    EXPECT_TRUE(pThird->IsClosed());
    EXPECT_FALSE(pSecond->IsClosed());
    // The frame survives because pSecond is still in it.
    EXPECT_TRUE(::IsWindow(pFrame->m_hWnd));
    for (CKLVDockingPane* pPane : {pOutput, pSecond, pThird}) EXPECT_EQ(pPane->GetRefCount(), 1) << pPane->GetID();
    EXPECT_EQ(pFrame->GetRefCount(), 1);
}

TEST_F(FloatingFrameTest, InactiveFramesAreLayeredOnlyBelowFullAlpha) {
    // Layered frames can't be checked without the layered-window API, so the test is skipped.
    if (!manager->GetLayeredWindowAttributes()) GTEST_SKIP() << "no layered windows on this system";
    const struct { int nAlpha; BOOL bFocusInside; BOOL bLayered; BYTE nExpected; } cases[] = {
        {255, FALSE, FALSE, 0}, {255, TRUE, FALSE, 0}, {200, FALSE, TRUE, 200}, {200, TRUE, TRUE, 255}};
    for (const auto& c : cases) {
        manager->m_nFloatingFramesOpacity = c.nAlpha;
        CKLVDockingPaneMiniWnd* pFrame = Float(pOutput);
        ASSERT_NE(pFrame, nullptr);
        ::SetFocus(c.bFocusInside ? pOutput->GetContainer()->GetPaneHwnd() : site->m_hWnd);
        pFrame->UpdateActiveState();
        ASSERT_EQ(pFrame->IsActive(), c.bFocusInside) << c.nAlpha;
        EXPECT_EQ((pFrame->GetExStyle() & WS_EX_LAYERED) != 0, c.bLayered) << c.nAlpha;
        BYTE nAlpha = 0;
        DWORD dwFlags = 0;
        // The alpha is read only when the frame should be layered and the query succeeds.
        if (c.bLayered && ::GetLayeredWindowAttributes(pFrame->m_hWnd, nullptr, &nAlpha, &dwFlags)) {
            EXPECT_EQ(nAlpha, c.nExpected) << c.nAlpha << " " << c.bFocusInside;
        }
        // The pane is docked back so the next case floats it under the new opacity.
        manager->ToggleDocking(pOutput);
    }
}

TEST_F(FloatingFrameTest, TidyReleasesAFrameThatLostItsContentAndDestroyKeepsItsRectangle) {
    CKLVDockingPaneMiniWnd* pFirst = Float(pOutput);
    // Floating the same pane again moves it into a second frame and leaves the first frame's
    // container empty.
    CKLVDockingPaneMiniWnd* pSecond = Float(pOutput, CRect(120, 110, 320, 260));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    CKLVDockingNodeList& lstNodes = manager->GetLayout()->GetNodeList();
    EXPECT_TRUE(lstNodes.Find(pFirst));
    // The first frame's container is nobody's holder any more: it goes, then the frame.
    manager->GetLayout()->Tidy();
    EXPECT_FALSE(lstNodes.Find(pFirst));
    EXPECT_TRUE(lstNodes.Find(pSecond));
    // The surviving frame holds a single reference after Tidy.
    EXPECT_EQ(pSecond->GetRefCount(), 1);

    pSecond->DestroyWindow();
    // The rectangle stays the one it was floated at even after the window is gone. Clone relies on
    // this below.
    EXPECT_EQ(pSecond->m_rcWindow, CRect(120, 110, 320, 260));
}

// A themed frame of height 200 in collapse mode, the cursor and the focus away from it.
class CollapseTest : public FloatingFrameTest {
protected:
    // Collapse needs themed frames (see CollapseTestNeedsTheThemedFrame), so the flag is set
    // before floating. Focus on the owner and the cursor at (5, 5), outside the frame at 200..400
    // by 150..350, leave nothing to hold the roll-up back.
    CollapseTest() {
        manager->m_bThemedFloatingFrames = TRUE;
        pFrame = Float(pOutput, CRect(200, 150, 400, 350));
        ::SetFocus(site->m_hWnd);
        ::SetCursorPos(5, 5);
        // Lowest height the rolled-up frame reaches: the caption height plus 8.
        nFloor = manager->GetPaintManager()->GetCaptionHeight() + 8;
    }
    // Sends WM_TIMER directly with the timer ID, so each tick is deterministic and no real timer
    // is awaited.
    void Tick(UINT nTimer, int nCount = 1) {
        for (int i = 0; i < nCount; i++) pFrame->SendMessage(WM_TIMER, nTimer);
    }
    int Height() const { return WindowRect(pFrame).Height(); }
    std::vector<INT_PTR> Codes() const {
        std::vector<INT_PTR> codes;
        for (const auto& action : Actions()) codes.push_back(action.first);
        return codes;
    }
    void RollUp() {
        // Six collapse ticks start the slide, then nine animate ticks: eight height steps and one
        // to finish.
        Tick(CKLVDockingPaneMiniWnd::timerCollapse, 6);
        Tick(CKLVDockingPaneMiniWnd::timerAnimate, 9);
    }

    CKLVDockingPaneMiniWnd* pFrame = nullptr;
    int nFloor = 0;
};

TEST_F(CollapseTest, RollsUpInEightStepsDownToTheCaptionAfterSixTicks) {
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(Height(), 200);
    site->m_notes.clear();
    // Switching collapse mode on is reported like hiding, as Hiding then Hidden.
    pFrame->ToggleCollapseMode();
    EXPECT_EQ(Codes(), (std::vector<INT_PTR>{klvActionHiding, klvActionHidden}));
    EXPECT_TRUE(pFrame->IsCollapseMode());

    site->m_notes.clear();
    // Five ticks are not enough. The sixth starts the slide and reports SlidingOut.
    Tick(CKLVDockingPaneMiniWnd::timerCollapse, 5);
    EXPECT_TRUE(Codes().empty());
    EXPECT_FALSE(pFrame->IsAnimating());
    Tick(CKLVDockingPaneMiniWnd::timerCollapse);
    EXPECT_EQ(Codes(), (std::vector<INT_PTR>{klvActionSlidingOut}));
    EXPECT_TRUE(pFrame->IsAnimating());

    // Each step takes 25 off the 200 height, clamped at nFloor. For example, with a caption of 18,
    // nFloor is 26, so steps seven and eight both give 26.
    const int expected[] = {175, 150, 125, 100, 75, 50, std::max(25, nFloor), std::max(0, nFloor)};
    for (int nExpected : expected) {
        Tick(CKLVDockingPaneMiniWnd::timerAnimate);
        EXPECT_EQ(Height(), nExpected) << pFrame->GetCurrentStep();
    }
    site->m_notes.clear();
    // The ninth animate tick ends the animation: the step becomes -1 and SlidingIn is reported.
    Tick(CKLVDockingPaneMiniWnd::timerAnimate);
    EXPECT_EQ(pFrame->GetCurrentStep(), -1);
    EXPECT_FALSE(pFrame->IsAnimating());
    EXPECT_EQ(Codes(), (std::vector<INT_PTR>{klvActionSlidingIn}));
}

TEST_F(CollapseTest, MouseOverTheCaptionRollsOutOnlyWhenFullyRolledUp) {
    ASSERT_NE(pFrame, nullptr);
    pFrame->ToggleCollapseMode();
    Tick(CKLVDockingPaneMiniWnd::timerCollapse, 6);
    Tick(CKLVDockingPaneMiniWnd::timerAnimate, 3);
    // A point 20 right and 5 down from the window corner, inside the caption.
    const CPoint ptCaption = WindowRect(pFrame).TopLeft() + CSize(20, 5);
    site->m_notes.clear();
    // Three steps in (200 - 3 × 25 = 125), so the frame is still animating and the mouse has no
    // effect.
    pFrame->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y));
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(pFrame->IsAnimating());
    EXPECT_EQ(Height(), 125);

    // Three plus six makes the nine animate ticks that finish the roll-up.
    Tick(CKLVDockingPaneMiniWnd::timerAnimate, 6);
    ASSERT_EQ(pFrame->GetCurrentStep(), -1);
    site->m_notes.clear();
    pFrame->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y));
    // Once fully rolled up, hovering the caption reports RollingUp then RollingOut and restores
    // the full 200 height at once.
    EXPECT_EQ(Codes(), (std::vector<INT_PTR>{klvActionRollingUp, klvActionRollingOut}));
    EXPECT_EQ(Height(), 200);

    // Rolled out by the mouse, it waits eight ticks before rolling up again.
    site->m_notes.clear();
    Tick(CKLVDockingPaneMiniWnd::timerCollapse, 7);
    EXPECT_TRUE(Codes().empty());
    Tick(CKLVDockingPaneMiniWnd::timerCollapse);
    EXPECT_EQ(Codes(), (std::vector<INT_PTR>{klvActionSlidingOut}));
}

TEST_F(CollapseTest, NoRollUpWhileTheFocusOrTheCursorIsInsideOrTheOwnerCancels) {
    ASSERT_NE(pFrame, nullptr);
    pFrame->ToggleCollapseMode();
    // Each case blocks the roll-up in its own way: focus in the pane, the cursor over the frame,
    // or the owner cancelling SlidingOut.
    const struct { const char* pszCase; std::function<void()> arrange; } cases[] = {
        {"focus inside", [&] { ::SetFocus(pOutput->GetContainer()->GetPaneHwnd()); }},
        {"cursor inside", [&] { ::SetCursorPos(WindowRect(pFrame).CenterPoint().x, WindowRect(pFrame).CenterPoint().y); }},
        {"cancelled", [&] { site->m_nCancelActions = klvActionSlidingOut; }},
    };
    for (const auto& c : cases) {
        c.arrange();
        // Twelve ticks is twice the six that would otherwise start the slide.
        Tick(CKLVDockingPaneMiniWnd::timerCollapse, 12);
        EXPECT_FALSE(pFrame->IsAnimating()) << c.pszCase;
        EXPECT_EQ(Height(), 200) << c.pszCase;
        ::SetFocus(site->m_hWnd);
        ::SetCursorPos(5, 5);
        site->m_nCancelActions = -1;
    }
    // Switched off when rolled up, the frame gets its full height back.
    RollUp();
    // A fully rolled-up frame sits at nFloor, the last entry of the step table.
    ASSERT_EQ(Height(), nFloor);
    site->m_notes.clear();
    pFrame->ToggleCollapseMode();
    // Switching collapse off is reported like unhiding, as Unhiding then Unhidden.
    EXPECT_EQ(Codes(), (std::vector<INT_PTR>{klvActionUnhiding, klvActionUnhidden}));
    EXPECT_EQ(Height(), 200);
    EXPECT_FALSE(pFrame->IsCollapseMode());
}

TEST_F(FloatingFrameTest, CollapseModeNeedsTheThemedFrame) {
    CKLVDockingPaneMiniWnd* pFrame = Float(pOutput);
    ASSERT_NE(pFrame, nullptr);
    // On a frame that is not themed the toggle has no effect.
    pFrame->ToggleCollapseMode();
    EXPECT_FALSE(pFrame->IsCollapseMode());
    manager->m_bThemedFloatingFrames = TRUE;
    pFrame->UpdateFrameStyle();
    // The themed style drops WS_THICKFRAME. UpdateFrameStyle applies the manager's current flag to
    // an existing frame.
    EXPECT_FALSE(pFrame->GetStyle() & WS_THICKFRAME);
    pFrame->ToggleCollapseMode();
    EXPECT_TRUE(pFrame->IsCollapseMode());
    manager->m_bThemedFloatingFrames = FALSE;
    // Going back to the plain style also leaves collapse mode and restores the sizing border.
    pFrame->UpdateFrameStyle();
    EXPECT_FALSE(pFrame->IsCollapseMode());
    EXPECT_TRUE(pFrame->GetStyle() & WS_THICKFRAME);
}

TEST_F(FloatingFrameTest, AThemeChangeRestylesFloatingFrames) {
    CKLVDockingPaneMiniWnd* pFrame = Float(pOutput);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->GetStyle() & WS_THICKFRAME);
    for (BOOL bThemed : {TRUE, FALSE}) {
        manager->m_bThemedFloatingFrames = bThemed;
        // SetTheme restyles frames that already exist, with both the sizing border and WS_BORDER
        // present only when frames are not themed.
        manager->SetTheme(9);
        EXPECT_EQ((pFrame->GetStyle() & WS_THICKFRAME) != 0, !bThemed) << bThemed;
        EXPECT_EQ((pFrame->GetStyle() & WS_BORDER) != 0, !bThemed) << bThemed;
    }
}

TEST_F(FloatingFrameTest, TheInitialUpdateReachesTheWindowsOfFloatingPanes) {
    CKLVDockingPaneMiniWnd* pFrame = Float(pOutput);
    ASSERT_NE(pFrame, nullptr);
    CWnd host;
    CInitialUpdateCounter child;
    // Both windows start under the site. Attaching host to the floated pane must move it into the
    // frame, which the ancestor check confirms.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 50, 50), site, 0));
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &host, 0));
    pOutput->Attach(&host);
    ASSERT_EQ(::GetAncestor(host.m_hWnd, GA_ROOT), pFrame->m_hWnd);
    EXPECT_EQ(child.m_nCount, 0);
    // The manager passes WM_INITIALUPDATE down to the child of a window in a floating frame,
    // counted once.
    manager->SendMessage(WM_INITIALUPDATE, 0, 0);
    EXPECT_EQ(child.m_nCount, 1);
    // The pane is detached before host and child are destroyed at the end of the scope, so it
    // doesn't keep a pointer to a destroyed window.
    pOutput->Attach(nullptr);
}

}  // namespace

namespace {

// A themed frame of one pane with a Menu button, its caption buttons laid out by painting.
class ThemedFrameTest : public FloatingFrameTest {
protected:
    ThemedFrameTest() {
        manager->m_bThemedFloatingFrames = TRUE;
        // optionMenuButton adds the Menu button to Close and Auto Hide.
        pOutput->SetOptions(CKLVDockingPane::optionMenuButton);
        pFrame = Float(pOutput, CRect(200, 150, 400, 350));
        // Sending WM_NCPAINT lays out the caption buttons, so their rectangles are non-empty
        // before any press.
        if (pFrame) pFrame->SendMessage(WM_NCPAINT);
        // Answered, the caption menu leaves the system's own alone.
        site->m_lMenuAnswer = 1;
        site->m_notes.clear();
    }
    CPoint ScreenCenterOf(UINT nID) const {
        // Button rectangles are relative to the window, so the window's screen corner is added.
        return pFrame->FindCaptionButton(nID)->GetRect().CenterPoint() + WindowRect(pFrame).TopLeft();
    }
    // A press released where it began.
    void Press(UINT nID) {
        const CPoint pt = ScreenCenterOf(nID);
        // The release is posted before the press is sent. It is already queued when the press is
        // handled, and the press ends at the point where it began.
        pFrame->PostMessage(WM_LBUTTONUP, 0, 0);
        pFrame->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
        classlib_test::PumpPending();
    }
    std::vector<INT_PTR> Codes() const {
        std::vector<INT_PTR> codes;
        for (const auto& action : Actions()) codes.push_back(action.first);
        return codes;
    }

    CKLVDockingPaneMiniWnd* pFrame = nullptr;
};

TEST_F(ThemedFrameTest, CaptionButtonPressesActOnTheFrame) {
    ASSERT_NE(pFrame, nullptr);
    for (UINT nID : {klvCaptionButtonClose, klvCaptionButtonAutoHide, klvCaptionButtonMenu})
        ASSERT_FALSE(pFrame->FindCaptionButton(nID)->GetRect().IsRectEmpty()) << nID;
    // The enabled values 3 and 1 are passed to SetEnabled as they stand. With 1, the Auto Hide
    // press does nothing. A Menu press sends one menu note and no action. Auto Hide toggles
    // collapse mode, reporting Hiding/Hidden or Unhiding/Unhidden. Close reports Closing then
    // Closed.
    const struct { const char* pszCase; UINT nID; int nEnabled; std::vector<INT_PTR> codes; size_t nMenus; BOOL bCollapsed; } cases[] = {
        {"menu", klvCaptionButtonMenu, 3, {}, 1, FALSE},
        {"disabled pane", klvCaptionButtonAutoHide, 1, {}, 0, FALSE},
        {"auto hide on", klvCaptionButtonAutoHide, 3, {klvActionHiding, klvActionHidden}, 0, TRUE},
        {"auto hide off", klvCaptionButtonAutoHide, 3, {klvActionUnhiding, klvActionUnhidden}, 0, FALSE},
        {"close", klvCaptionButtonClose, 3, {klvActionClosing, klvActionClosed}, 0, FALSE},
    };
    for (const auto& c : cases) {
        pOutput->SetEnabled(c.nEnabled);
        site->m_notes.clear();
        Press(c.nID);
        EXPECT_EQ(Codes(), c.codes) << c.pszCase;
        EXPECT_EQ(site->Notes(klvDockingPaneMenu).size(), c.nMenus) << c.pszCase;
        EXPECT_EQ(pFrame->IsCollapseMode(), c.bCollapsed) << c.pszCase;
        // After each press no button stays pressed and the mouse capture is released.
        EXPECT_FALSE(pFrame->FindCaptionButton(c.nID)->IsPressed()) << c.pszCase;
        EXPECT_EQ(::GetCapture(), nullptr) << c.pszCase;
    }
    // The application hid the closed pane: the frame holds nothing now.
    EXPECT_TRUE(pOutput->IsHidden());
    // The reference count is the same as in the first test: one from the layout, plus one while
    // the pane is the active one.
    EXPECT_EQ(pOutput->GetRefCount(), manager->GetActivePane() == pOutput ? 2 : 1);
    EXPECT_EQ(pFrame->GetRefCount(), 1);
}

TEST_F(ThemedFrameTest, MenuButtonReportsItsCornerAndRightClickTheCursor) {
    ASSERT_NE(pFrame, nullptr);
    const CRect rcButton = pFrame->FindCaptionButton(klvCaptionButtonMenu)->GetRect() + WindowRect(pFrame).TopLeft();
    std::vector<CKLVDockingPaneMenuRecord> records;
    // The record is copied inside the hook, since lParam points at it only during the
    // notification.
    site->m_onNotify = [&](WPARAM nCode, LPARAM lParam) {
        if (nCode == klvDockingPaneMenu) records.push_back(*reinterpret_cast<CKLVDockingPaneMenuRecord*>(lParam));
    };
    Press(klvCaptionButtonMenu);
    const CPoint ptCaption = WindowRect(pFrame).TopLeft() + CSize(20, 5);
    pFrame->SendMessage(WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y));
    site->m_onNotify = nullptr;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].pPane, pOutput);
    EXPECT_EQ(CRect(records[0].rcButton), rcButton);
    // The Menu button reports its own screen rectangle, with the menu anchored at its lower-left
    // corner.
    EXPECT_EQ(CPoint(records[0].pt), CPoint(rcButton.left, rcButton.bottom));
    EXPECT_EQ(records[1].pPane, pOutput);
    // A right click on the caption reports the cursor point with an empty button rectangle.
    EXPECT_EQ(CPoint(records[1].pt), ptCaption);
    EXPECT_TRUE(CRect(records[1].rcButton).IsRectEmpty());
    // A press on the caption away from the buttons moves nothing until dragging comes.
    const CRect rcBefore = WindowRect(pFrame);
    // The same queued release as in Press, here on a caption point away from the buttons.
    pFrame->PostMessage(WM_LBUTTONUP, 0, 0);
    pFrame->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y));
    classlib_test::PumpPending();
    EXPECT_EQ(WindowRect(pFrame), rcBefore);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ThemedFrameTest, ButtonTipsNameTheButtons) {
    ASSERT_NE(pFrame, nullptr);
    const struct { UINT nID; const char* pszTip; } cases[] = {
        {klvCaptionButtonClose, "Close"}, {klvCaptionButtonAutoHide, "Auto Hide"}, {klvCaptionButtonMenu, "Menu"}};
    for (const auto& c : cases) {
        CPoint pt = ScreenCenterOf(c.nID);
        pFrame->ScreenToClient(&pt);
        TOOLINFO ti = {};
        // The hit test returns the button ID and fills in the tip text. The test then owns the
        // text and frees it with std::free.
        EXPECT_EQ(pFrame->OnToolHitTest(pt, &ti), static_cast<INT_PTR>(c.nID)) << c.pszTip;
        ASSERT_NE(ti.lpszText, nullptr);
        EXPECT_STREQ(ti.lpszText, c.pszTip);
        EXPECT_TRUE(CRect(ti.rect).PtInRect(pt)) << c.pszTip;
        std::free(ti.lpszText);
    }
    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    // The client centre is not on any button, so the result is -1 and no TOOLINFO is needed.
    EXPECT_EQ(pFrame->OnToolHitTest(rcClient.CenterPoint(), nullptr), -1);
}

TEST_F(FloatingFrameTest, CloneCopiesAFrameIntoADetachedLayoutOrMovesItsPanesInTheLiveOne) {
    CKLVDockingPaneMiniWnd* pFrame = Float(pOutput, CRect(200, 150, 400, 350));
    ASSERT_NE(pFrame, nullptr);
    pFrame->DestroyWindow();   // keeps the rectangle
    // The frame is recreated from the rectangle it kept after DestroyWindow.
    pFrame->Create(pFrame->m_rcWindow);

    CKLVDockingLayout* pCopy = manager->CreateLayout();
    CKLVDockingNodeMap map;
    // Cloning into a detached layout with a map gives a windowless copy with the same rectangle.
    // The map records the frame against its copy.
    CKLVDockingNode* pClone = pFrame->Clone(pCopy, &map);
    ASSERT_NE(pClone, nullptr);
    auto* pCopied = static_cast<CKLVDockingPaneMiniWnd*>(pClone);
    EXPECT_EQ(pCopied->GetSafeHwnd(), nullptr);
    EXPECT_EQ(pCopied->m_rcWindow, CRect(200, 150, 400, 350));
    CKLVDockingNode* pMapped = nullptr;
    EXPECT_TRUE(map.Lookup(pFrame, pMapped));
    EXPECT_EQ(pMapped, pClone);
    CKLVDockingNodeList lstPanes;
    pCopied->FindPane(CKLVDockingNode::typePane, &lstPanes);
    ASSERT_EQ(lstPanes.GetCount(), 1);
    // The copy holds a new pane with the same ID 703, while the original pane stays in pFrame.
    EXPECT_NE(lstPanes.GetHead(), pOutput);
    EXPECT_EQ(static_cast<CKLVDockingPane*>(lstPanes.GetHead())->GetID(), 703u);
    EXPECT_EQ(pOutput->GetDockingSite(), pFrame);
    // The detached layout is released once the checks are done.
    pCopy->InternalRelease();

    // Into the live layout without a map the panes move over to the new frame's window.
    auto* pMoved = static_cast<CKLVDockingPaneMiniWnd*>(pFrame->Clone(manager->GetLayout(), nullptr));
    ASSERT_NE(pMoved, nullptr);
    ASSERT_NE(pMoved->GetSafeHwnd(), nullptr);
    classlib_test::PumpPending();
    // The new frame's window is placed at the kept rectangle, and the pane's site, parent and side
    // all follow it.
    EXPECT_EQ(WindowRect(pMoved).TopLeft(), CPoint(200, 150));
    EXPECT_EQ(pOutput->GetDockingSite(), pMoved);
    EXPECT_EQ(::GetParent(pOutput->GetContainer()->GetPaneHwnd()), pMoved->m_hWnd);
    EXPECT_TRUE(pMoved->IsWindowVisible());
    EXPECT_EQ(manager->GetNodeSide(pOutput), 4);
}

}  // namespace
