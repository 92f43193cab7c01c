// SPDX-License-Identifier: Apache-2.0
// What the manager makes beyond plain bars: the menu bar from a menu resource (nothing kept when
// the menu is missing), custom tool bars the site may fill first, their rebar bands, print
// preview, and the re-layout after a settings change.
#include "ControlTestSupport.h"
#include "classlib/FrameWnd.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/dockbars/DockBar.h"
#include "toolkit/commandbars/MenuBar.h"
#include "toolkit/commandbars/dockbars/ReBar.h"
#include "toolkit/commandbars/ToolBar.h"
#include "toolkit/commandbars/shortcuts/AccelManager.h"

#include <gtest/gtest.h>

namespace commandbars_test {

// A menu bar as the menu-bar class makes one: a tool bar of the menu-bar type.
class CTestMenuBar : public CKLVToolBar {
    // Dynamic creation lets the manager make this class from m_pMenuBarClass.
    DECLARE_DYNCREATE(CTestMenuBar)
public:
    CTestMenuBar() { m_barType = barTypeMenuBar; }
};
IMPLEMENT_DYNCREATE(CTestMenuBar, CKLVToolBar)

namespace {

// A frame that fills custom tool bars when asked (message 0x2861) and counts the requests.
class CCustomSite : public CFrameWnd {
public:
    // Only the create request is handled here; every other message goes to the frame. For a custom
    // bar, one fixed control is added with the bar's id plus one, so bar 500 gets control 501. The
    // request count and the floating flag are kept for the tests.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != CKLVControls::msgCreateCommandBar) return CFrameWnd::WindowProc(message, wParam, lParam);
        const auto* pCreate = reinterpret_cast<KLVCREATEBARSTRUCT*>(lParam);
        ++m_nRequests;
        m_bLastFloating = pCreate->bFloating;
        if (pCreate->bCustomBar && pCreate->pCommandBar)
            pCreate->pCommandBar->GetControls()->Add(new CFixedControl, static_cast<int>(pCreate->nId) + 1);
        return TRUE;
    }
    int m_nRequests = 0;
    BOOL m_bLastFloating = FALSE;
};

class CommandBarsCustom : public ::testing::Test {
protected:
    void SetUp() override {
        CKLVFlatTestTheme::Register();
        TakeMarlett();   // floating bars paint their close buttons with it
        m_pSite = new CCustomSite;
        ASSERT_TRUE(m_pSite->Create(nullptr, "site", WS_OVERLAPPEDWINDOW));
        m_pSite->MoveWindow(0, 0, 500, 300);
        // Made on the heap and released in TearDown; SetSite must come before EnableDocking so
        // that the dock bars have a parent.
        m_pCommandBars = new CKLVCommandBars;
        m_pCommandBars->SetSite(m_pSite);
        m_pCommandBars->EnableDocking();
    }
    void TearDown() override {
        // Restores the global menu-bar class that the menu test changes, so that later tests see
        // the library's own class again.
        CKLVCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKLVMenuBar);
        // Released before the site is destroyed, while the bars' parent window still exists.
        m_pCommandBars->InternalRelease();
        m_pSite->DestroyWindow();
    }
    CCustomSite* m_pSite = nullptr;
    CKLVCommandBars* m_pCommandBars = nullptr;
};

}  // namespace

// The tool bars' drag asks the command bars, not the dock bars, for a dock bar's edge and places.
TEST_F(CommandBarsCustom, ItsDockBarsGiveTheirEdgeAndMapTheirClientRectanglesToTheScreen) {
    CKLVCommandBarsLink* pLink = m_pCommandBars;
    const CRect rcClient(1, 2, 30, 40);
    for (int nPosition = CKLVCommandBar::barTop; nPosition <= CKLVCommandBar::barRight; ++nPosition) {
        CKLVDockBar* pDock = m_pCommandBars->GetDockBar(nPosition);
        ASSERT_NE(pDock, nullptr) << nPosition;
        EXPECT_EQ(pLink->GetDockBarPosition(pDock), nPosition);
        POINT ptOrigin = {0, 0};
        ::ClientToScreen(pDock->GetSafeHwnd(), &ptOrigin);
        // Expected result: the client rectangle shifted by the dock bar's client origin in screen
        // coordinates.
        CRect rcExpected = rcClient;
        rcExpected.OffsetRect(ptOrigin.x, ptOrigin.y);
        EXPECT_EQ(pLink->DockBarToScreen(pDock, rcClient), rcExpected) << nPosition;
    }
    // With no dock bar, the position is -1 and the rectangle comes back as it was given.
    EXPECT_EQ(pLink->GetDockBarPosition(nullptr), -1);
    EXPECT_EQ(pLink->DockBarToScreen(nullptr, rcClient), rcClient);
}

// With no menu-bar class, SetMenu gives nothing. A missing menu leaves no bar, no dock entry
// beyond the single null and no recorded menu ID; a menu that loads gives a bar with ID 1 at entry
// 1, right after the leading null, with its controls also kept as the original set.
TEST_F(CommandBarsCustom, TheMenuBarHoldsTheMenuOrNothingIsKept) {
    CKLVCommandBars::m_pMenuBarClass = nullptr;
    EXPECT_EQ(m_pCommandBars->SetMenu("Menu Bar", 129), nullptr);   // no menu-bar class
    CKLVCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CTestMenuBar);
    CKLVDockBar* pTop = m_pCommandBars->GetDockBar(CKLVCommandBar::barTop);
    EXPECT_EQ(m_pCommandBars->SetMenu("Menu Bar", 999), nullptr);   // no such menu
    // Nothing is kept after the failure: no bar in the manager, and only the top dock bar's single
    // null.
    EXPECT_EQ(m_pCommandBars->GetCount(), 0);
    EXPECT_EQ(pTop->GetEntryCount(), 1);
    EXPECT_EQ(m_pCommandBars->m_nMenuID, 0u);

    CKLVCommandBar* pMenuBar = m_pCommandBars->SetMenu("Menu Bar", 129);
    ASSERT_NE(pMenuBar, nullptr);
    EXPECT_EQ(m_pCommandBars->GetMenuBar(), pMenuBar);
    EXPECT_EQ(pMenuBar->m_nBarID, 1u);
    EXPECT_STREQ(pMenuBar->GetTitle(), "Menu Bar");
    EXPECT_EQ(pTop->FindBar(pMenuBar), 1);
    ASSERT_EQ(pMenuBar->GetControlCount(), 2);
    EXPECT_EQ(pMenuBar->GetControl(0)->GetType(), CKLVControl::typePopup);
    ASSERT_NE(pMenuBar->GetControls()->GetOriginalControls(), nullptr);
    EXPECT_EQ(pMenuBar->GetControls()->GetOriginalControls()->GetCount(), 2);
    EXPECT_EQ(m_pCommandBars->m_nMenuID, 129u);
}

// Each AddCustomToolBar sends the site one create request, and the site's control (ID plus one) is
// on the bar afterwards. The floating argument reaches the site and makes a tear-off bar.
TEST_F(CommandBarsCustom, CustomToolBarsAreFilledByTheSiteAndGoIntoTheRebar) {
    CKLVToolBar* pDocked = m_pCommandBars->AddCustomToolBar("Mine", 500);
    ASSERT_NE(pDocked, nullptr);
    EXPECT_EQ(m_pSite->m_nRequests, 1);
    EXPECT_FALSE(m_pSite->m_bLastFloating);
    EXPECT_EQ(pDocked->m_nBarID, 500u);
    EXPECT_FALSE(pDocked->m_bBuiltIn);
    EXPECT_FALSE(pDocked->m_bTearOffBar);
    EXPECT_TRUE(pDocked->IsDocked());
    EXPECT_EQ(pDocked->GetControl(0)->GetId(), 501);
    CKLVToolBar* pFloating = m_pCommandBars->AddCustomToolBar("Torn", 600, TRUE);
    ASSERT_NE(pFloating, nullptr);
    EXPECT_TRUE(m_pSite->m_bLastFloating);
    EXPECT_TRUE(pFloating->IsFloating());
    EXPECT_TRUE(pFloating->m_bTearOffBar);

    // With a rebar, a custom bar leaves its dock bar for a band named by its bar id.
    CKLVReBar rebar;
    ASSERT_TRUE(rebar.Create(m_pSite));
    const struct {
        UINT nBarID;
        int nBand;
    } bars[] = {{700, 0}, {701, 1}};
    // Once a rebar exists on the site, each new custom bar becomes a band in the order it was
    // added; bars made before the rebar stay on their dock bar.
    CKLVToolBar* pBanded[2] = {};
    for (int i = 0; i < 2; ++i) {
        pBanded[i] = m_pCommandBars->AddCustomToolBar("Banded", bars[i].nBarID);
        ASSERT_NE(pBanded[i], nullptr);
        EXPECT_EQ(rebar.FindBand(pBanded[i]), bars[i].nBand);
        EXPECT_EQ(pBanded[i]->m_pDockBar, nullptr);
        // In a band the bar keeps no dock bar, no move flags and no gripper.
        EXPECT_EQ(pBanded[i]->m_nFlags & CKLVToolBar::flagMoveMask, 0u);
        EXPECT_FALSE(pBanded[i]->IsGripperVisible());
        REBARBANDINFOA band = {};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_ID | RBBIM_STYLE;
        // Reads back the band's ID and style straight from the rebar control.
        ASSERT_TRUE(rebar.SendMessage(RB_GETBANDINFOA, static_cast<WPARAM>(bars[i].nBand), reinterpret_cast<LPARAM>(&band)));
        EXPECT_EQ(band.wID, bars[i].nBarID);
        EXPECT_EQ(band.fStyle & CKLVReBar::bandStyleToolBar, UINT(CKLVReBar::bandStyleToolBar));
    }
    EXPECT_EQ(rebar.FindBand(pDocked), -1);
    // Removing the first banded bar removes its band, and the second band moves down to index 0.
    m_pCommandBars->Remove(pBanded[0]);
    EXPECT_EQ(rebar.GetBandCount(), 1);
    EXPECT_EQ(rebar.FindBand(pBanded[1]), 0);
    m_pCommandBars->RemoveAll();
    EXPECT_EQ(rebar.GetBandCount(), 0);
    rebar.DestroyWindow();
}

TEST_F(CommandBarsCustom, PrintPreviewHidesTheBarsAndHoldsTheKeysBack) {
    CKLVCommandBar* pShown = m_pCommandBars->Add("Shown", CKLVCommandBar::barTop);
    CKLVCommandBar* pHidden = m_pCommandBars->Add("Hidden", CKLVCommandBar::barTop);
    pHidden->SetVisible(FALSE);
    // Entering preview hides every visible bar and raises the accelerator disable level by one.
    m_pCommandBars->OnSetPreviewMode(TRUE);
    EXPECT_FALSE(pShown->IsVisible());
    EXPECT_EQ(m_pCommandBars->GetAccelManager()->m_nDisableLevel, 1);
    // Leaving preview shows only the bars that were visible before; pHidden stays hidden.
    m_pCommandBars->OnSetPreviewMode(FALSE);
    EXPECT_TRUE(pShown->IsVisible());
    EXPECT_FALSE(pHidden->IsVisible());
    EXPECT_EQ(m_pCommandBars->GetAccelManager()->m_nDisableLevel, 0);
}

TEST_F(CommandBarsCustom, ASettingsChangeLaysEveryBarOutAgain) {
    auto* pBar = static_cast<CKLVToolBar*>(m_pCommandBars->Add("Float", CKLVCommandBar::barFloating));
    ASSERT_NE(pBar, nullptr);
    pBar->GetControls()->Add(new CFixedControl, 100);
    // Lays the bar out once to get the size before the change.
    pBar->OnRecalcLayout();
    CRect rcBefore;
    pBar->GetWindowRect(&rcBefore);
    pBar->GetControls()->Add(new CFixedControl(CSize(30, 20)), 101);
    // The idle-layout flag is set here so that the test can see UpdateCommandBars clear it by
    // laying the frame out at once.
    m_pSite->m_nIdleFlags |= CFrameWnd::idleLayout;
    m_pCommandBars->UpdateCommandBars();
    CRect rcAfter;
    pBar->GetWindowRect(&rcAfter);
    EXPECT_EQ(rcAfter.TopLeft(), rcBefore.TopLeft());
    // The added control is 30 wide, so the floating bar grows by exactly that while its top-left
    // corner stays where it was.
    EXPECT_EQ(rcAfter.Width(), rcBefore.Width() + 30);
    // The frame was laid out at once.
    EXPECT_EQ(m_pSite->m_nIdleFlags & CFrameWnd::idleLayout, 0u);
    EXPECT_EQ(m_pCommandBars->m_nLockLayout, 0);
}

}  // namespace commandbars_test
