// SPDX-License-Identifier: Apache-2.0
// The command bars manager: adding and removing bars, walking to the next visible bar, hidden
// commands and popups, the site's answer to the customize command, keyboard cues, and what the
// bars read of the options through it; the MDI frame that hands them its accelerators.
#include "ControlTestSupport.h"
#include "toolkit/commandbars/manager/ContextMenus.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/frame/MDIFrameWnd.h"
#include "toolkit/commandbars/shortcuts/AccelManager.h"
#include "toolkit/common/KeyboardHook.h"
#include "toolkit/common/MouseHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace commandbars_test {

// A bar whose window the position makes, unless told to fail.
class CManagedTestBar : public CKLVCommandBar {
    // A bar class that Add can create through RUNTIME_CLASS (hence the dynamic-creation macros);
    // its window exists only once SetPosition succeeds, so the tests can make Add fail on demand.
    DECLARE_DYNCREATE(CManagedTestBar)
public:
    // Returns FALSE while s_bFail is set, which drives Add's failure path. Otherwise it records
    // the position and creates a 50 by 20 popup window only if none exists yet, so a second call
    // keeps the first window.
    BOOL SetPosition(int nPosition) override {
        if (s_bFail) return FALSE;
        m_barPosition = nPosition;
        return GetSafeHwnd() || CreateEx(0, AfxRegisterWndClass(0), "bar", WS_POPUP, CRect(0, 0, 50, 20), nullptr, 0);
    }
    // Visibility is a plain flag, so the tests hide or show a bar by writing m_bVisible without
    // touching any window.
    void SetVisible(BOOL bVisible) override { m_bVisible = bVisible; }
    BOOL IsVisible() const override { return m_bVisible; }
    // Counts re-layouts so a test can tell which bars the manager re-laid.
    void OnRecalcLayout() override { ++m_nLayouts; }
    int m_nLayouts = 0;
    // Shared by every instance; SetUp clears it before each test so a failure switched on in one
    // test cannot reach the next.
    static BOOL s_bFail;
};

// Counts the theme changes it is told of.
class CThemeCountingControl : public CKLVControlButton {
public:
    void OnThemeChanged() override { ++m_nThemeChanges; }
    int m_nThemeChanges = 0;
};
BOOL CManagedTestBar::s_bFail = FALSE;
IMPLEMENT_DYNCREATE(CManagedTestBar, CKLVCommandBar)

// A site that has a handler for the customize command and counts its runs.
class CCustomizeSite : public CTestSite {
public:
    // The customize test expects this to stay at zero: the manager asks whether the command is
    // handled but never runs it.
    afx_msg void OnCustomize() { ++m_nRuns; }
    int m_nRuns = 0;
    DECLARE_MESSAGE_MAP()
};
// Without this entry the site would answer like the plain CTestSite and customize would be
// reported as unavailable.
BEGIN_MESSAGE_MAP(CCustomizeSite, CTestSite)
    ON_COMMAND(CKLVCommandBars::idCustomizeCommand, OnCustomize)
END_MESSAGE_MAP()

namespace {

class CommandBars : public ::testing::Test {
protected:
    // The theme is registered before any bar exists, and the shared failure switch is reset.
    void SetUp() override {
        CKLVFlatTestTheme::Register();
        CManagedTestBar::s_bFail = FALSE;
    }
    // Nothing is checked for null here, so this helper relies on s_bFail being FALSE. Visibility
    // and ID are written straight into the bar after it is added.
    CKLVCommandBar* AddBar(BOOL bVisible = TRUE, UINT nBarID = 0) {
        CKLVCommandBar* pBar = m_commandBars.Add("bar", CKLVCommandBar::barTop, RUNTIME_CLASS(CManagedTestBar));
        pBar->m_bVisible = bVisible;
        pBar->m_nBarID = nBarID;
        return pBar;
    }
    CKLVCommandBars m_commandBars;
};

}  // namespace

TEST_F(CommandBars, AddMakesTheWindowOrNothingAndRemoveLetsTheBarGo) {
    CKLVCommandBar* pFirst = AddBar(TRUE, 5);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(::IsWindow(pFirst->GetSafeHwnd()));
    EXPECT_EQ(pFirst->GetCommandBars(), &m_commandBars);
    EXPECT_EQ(pFirst->GetCommandBarsLink(), &m_commandBars);
    EXPECT_STREQ(pFirst->GetTitle(), "bar");

    // While the switch is on, SetPosition refuses. The check on the count below shows that none of
    // the three failed adds kept an entry.
    CManagedTestBar::s_bFail = TRUE;
    EXPECT_EQ(m_commandBars.Add("broken", CKLVCommandBar::barTop, RUNTIME_CLASS(CManagedTestBar)), nullptr);
    EXPECT_EQ(m_commandBars.Add("not a bar", CKLVCommandBar::barTop, RUNTIME_CLASS(CKLVControl)), nullptr);
    // No dock bars yet: a tool bar of the default class has nowhere to go.
    EXPECT_EQ(m_commandBars.Add("default", CKLVCommandBar::barTop), nullptr);
    EXPECT_EQ(m_commandBars.GetCount(), 1);
    CManagedTestBar::s_bFail = FALSE;

    CKLVCommandBar* pSecond = AddBar(TRUE, 6);
    EXPECT_EQ(m_commandBars.FindCommandBar(6), pSecond);
    EXPECT_EQ(m_commandBars.FindCommandBar(0), nullptr);
    // Indexes start at zero: pFirst is at 0 and pSecond at 1, so GetAt(2) is past the end and
    // gives nullptr.
    EXPECT_EQ(m_commandBars.FindIndex(pSecond), 1);
    EXPECT_EQ(m_commandBars.GetAt(2), nullptr);
    // The handle is kept because the window itself is checked after Remove destroys it. The
    // pointer is reused below only as a key that is no longer held.
    const HWND hFirst = pFirst->GetSafeHwnd();
    m_commandBars.Remove(pFirst);
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_EQ(m_commandBars.GetCount(), 1);
    m_commandBars.Remove(pFirst);   // not held any more: nothing happens
    EXPECT_EQ(m_commandBars.GetCount(), 1);

    const HWND hSecond = pSecond->GetSafeHwnd();
    {
        // A second manager made on the heap and dropped through its reference count. Releasing it
        // destroys the window of the bar it held.
        CKLVCommandBars* pOther = new CKLVCommandBars;
        CKLVCommandBar* pBar = pOther->Add("other", CKLVCommandBar::barTop, RUNTIME_CLASS(CManagedTestBar));
        const HWND hOther = pBar->GetSafeHwnd();
        pOther->InternalRelease();
        EXPECT_FALSE(::IsWindow(hOther));
    }
    m_commandBars.RemoveAll();
    EXPECT_FALSE(::IsWindow(hSecond));
    EXPECT_EQ(m_commandBars.GetCount(), 0);
}

TEST_F(CommandBars, ASettingsChangeRefreshesEveryControlAndReLaysTheVisibleBars) {
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW));
    // The frame is made the site so that re-laying the bars reaches it; the site is cleared again
    // before the frame is destroyed.
    m_commandBars.SetSite(pFrame);
    std::vector<CThemeCountingControl*> controls;
    // Two bars, one visible and one hidden, with two controls each: all four controls must hear of
    // the theme change exactly once, hidden bar included.
    for (BOOL bVisible : {TRUE, FALSE}) {
        CKLVCommandBar* pBar = AddBar(bVisible);
        for (int i = 0; i < 2; ++i) {
            controls.push_back(new CThemeCountingControl);
            pBar->GetControls()->Add(controls.back(), 100 + i);
        }
    }
    // A layout is marked pending so the test can see that the update runs it at once instead of
    // leaving it for idle time.
    pFrame->m_nIdleFlags = CFrameWnd::idleLayout;

    m_commandBars.UpdateCommandBars();
    for (CThemeCountingControl* pControl : controls) EXPECT_EQ(pControl->m_nThemeChanges, 1);
    // Only the visible bar at index 0 is re-laid; the hidden one at index 1 is not.
    EXPECT_EQ(static_cast<CManagedTestBar*>(m_commandBars.GetAt(0))->m_nLayouts, 1);
    EXPECT_EQ(static_cast<CManagedTestBar*>(m_commandBars.GetAt(1))->m_nLayouts, 0);
    // The lock is gone: the frame was re-laid at once (its pending layout is done).
    EXPECT_EQ(pFrame->m_nIdleFlags & CFrameWnd::idleLayout, 0u);
    m_commandBars.RemoveAll();
    m_commandBars.SetSite(nullptr);
    pFrame->DestroyWindow();
}

TEST_F(CommandBars, TheNextControlGoesOnInTheNextVisibleBarsOnlyWithCuesAcrossBars) {
    // first: 10, 11 (disabled); a hidden bar: 20; last: 30.
    CKLVCommandBar* pFirst = AddBar();
    CKLVCommandBar* pHidden = AddBar(FALSE);
    CKLVCommandBar* pLast = AddBar();
    CKLVControls* pFirstControls = pFirst->GetControls();
    pFirstControls->Add(CKLVControl::typeButton, 10);
    pFirstControls->Add(CKLVControl::typeButton, 11)->SetEnabled(FALSE);
    pHidden->GetControls()->Add(CKLVControl::typeButton, 20);
    pLast->GetControls()->Add(CKLVControl::typeButton, 30);
    // Maps "no control" to -1 so every case compares plain IDs.
    auto next = [this](CKLVCommandBar* pBar, int nIndex) {
        CKLVControl* pControl = m_commandBars.GetNextControl(pBar->GetControls(), nIndex);
        return pControl ? pControl->GetId() : -1;
    };
    // With cues off, the search stays in the given bar. From -1 the first enabled control is 10;
    // from index 0, control 11 is disabled, so the search wraps back to 10.
    m_commandBars.GetOptions()->keyboardCuesUse = 0;
    EXPECT_EQ(next(pFirst, -1), 10);
    EXPECT_EQ(next(pFirst, 0), 10) << "the disabled one is passed over and the set starts again";
    EXPECT_EQ(next(pLast, 0), 30);
    // With cues on, the search leaves the bar. From 10 it skips the disabled 11 and the hidden
    // bar's 20, and lands on 30 in the last bar.
    m_commandBars.GetOptions()->keyboardCuesUse = 1;
    EXPECT_EQ(next(pFirst, 0), 30) << "the hidden bar is passed over";
    EXPECT_EQ(next(pLast, 0), 10) << "from the last bar to the first";
    // Now only the last bar is visible: the search comes back to its own bar and yields nothing.
    pFirst->m_bVisible = FALSE;
    EXPECT_EQ(next(pLast, 0), -1) << "back at its own bar: none";
    // The manager uses the same process-wide keyboard and mouse hooks that the common helpers
    // return.
    EXPECT_EQ(m_commandBars.GetKeyboardHook(), KLVKeyboardHook());
    EXPECT_EQ(CKLVCommandBars::GetMouseHook(), KLVMouseHook());
}

// Example trace: with visibility {T,F,T,F}, starting from index 2 with step 1, index 3 is hidden,
// so the search wraps to index 0. When no other bar is visible, the start index itself comes back.
TEST_F(CommandBars, TheNextVisibleBarWrapsOnceAndComesBackToTheStart) {
    struct Case {
        std::vector<BOOL> visible;
        int nIndex, nStep, nNext;
    };
    const Case cases[] = {
        {{TRUE, FALSE, TRUE, FALSE}, 0, 1, 2},
        {{TRUE, FALSE, TRUE, FALSE}, 2, 1, 0},     // wraps from the end
        {{TRUE, FALSE, TRUE, FALSE}, 3, 1, 0},
        {{TRUE, FALSE, TRUE, FALSE}, 0, -1, 2},    // wraps from the start
        {{FALSE, TRUE, FALSE}, 1, 1, 1},           // no other bar is visible
        {{FALSE, TRUE, FALSE}, 1, -1, 1},
        {{TRUE, FALSE, TRUE}, -1, 1, 0},
        {{FALSE, FALSE, TRUE}, -1, -1, 2},         // backward from -1 starts at the last bar
        {{FALSE, FALSE, FALSE}, -1, 1, -1},        // forward from -1 does not wrap
        {{FALSE, FALSE, FALSE}, -1, -1, -1},
        {{FALSE, FALSE, FALSE}, 0, 1, 0},
        {{}, 0, 1, -1},
    };
    // Each case rebuilds the bar list from scratch so the indexes match the case's visibility
    // vector.
    for (const Case& c : cases) {
        m_commandBars.RemoveAll();
        for (BOOL bVisible : c.visible) AddBar(bVisible);
        EXPECT_EQ(m_commandBars.GetNextVisibleBar(c.nIndex, c.nStep), c.nNext)
            << c.visible.size() << " bars, from " << c.nIndex << " by " << c.nStep;
    }
}

TEST_F(CommandBars, PopupsOfHiddenCommandsHideWhenAskedAndCyclesEnd) {
    CKLVCommandBarsOptions* pOptions = m_commandBars.GetOptions();
    // Commands 10 and 11 are marked hidden in the options map.
    pOptions->m_mapHiddenCommands.SetAt(10, TRUE);
    pOptions->m_mapHiddenCommands.SetAt(11, TRUE);
    EXPECT_TRUE(m_commandBars.IsCommandHidden(10));
    // Using a hidden command un-hides it and marks the options dirty so they will be saved.
    m_commandBars.SetCommandUsed(11);
    EXPECT_FALSE(m_commandBars.IsCommandHidden(11));
    EXPECT_TRUE(pOptions->bDirty);
    // Only hidden commands are recorded as used, so 12 never enters the used map.
    m_commandBars.SetCommandUsed(12);   // not hidden: not entered
    BOOL bValue;
    EXPECT_FALSE(pOptions->m_mapUsedCommands.Lookup(12, bValue));

    // Popup bars: one of hidden commands, one with a used command, an empty one, and two that
    // open each other.
    auto popupOf = [](std::vector<int> ids) {
        // The bar gets its controls before it is attached. The caller's reference is then dropped,
        // leaving the popup's hold on the bar.
        auto* pPopup = new CKLVControlPopup;
        auto* pBar = new CKLVPopupBar;
        for (int nId : ids) pBar->GetControls()->Add(CKLVControl::typeButton, nId);
        pPopup->SetCommandBar(pBar);
        pBar->InternalRelease();
        return pPopup;
    };
    CKLVControlPopup* pHidden = popupOf({10, 10});
    CKLVControlPopup* pUsed = popupOf({10, 11});
    CKLVControlPopup* pEmpty = popupOf({});
    CKLVControlPopup* pCycleA = popupOf({10});
    CKLVControlPopup* pCycleB = popupOf({10});
    // A's bar opens B, and B gets a popup back onto A's bar, so walking the popups would otherwise
    // never end.
    pCycleA->GetCommandBar()->GetControls()->Append(pCycleB);
    pCycleB->GetCommandBar()->GetControls()->Add(CKLVControl::typeButton, 10);
    auto* pBack = static_cast<CKLVControlPopup*>(pCycleB->GetCommandBar()->GetControls()->Add(CKLVControl::typePopup, 0));
    pBack->SetCommandBar(pCycleA->GetCommandBar());
    // A popup is hidden only when the auto-hide option is on and every command inside is hidden.
    // An empty popup stays shown, and a cycle ends the walk with "not hidden".
    const struct {
        const char* what;
        CKLVControlPopup* pPopup;
        BOOL bAutoHide, bHidden;
    } cases[] = {
        {"all hidden", pHidden, TRUE, TRUE},
        {"all hidden, option off", pHidden, FALSE, FALSE},
        {"one used", pUsed, TRUE, FALSE},
        {"empty", pEmpty, TRUE, FALSE},
        {"cycle", pCycleA, TRUE, FALSE},
    };
    for (const auto& c : cases) {
        pOptions->bAutoHideUnusedPopups = c.bAutoHide;
        EXPECT_EQ(m_commandBars.IsControlHidden(c.pPopup), c.bHidden) << c.what;
    }
    // The back link is cleared before the releases so the popups in the cycle no longer hold each
    // other's bars.
    pBack->SetCommandBar(nullptr);
    for (CKLVControlPopup* pPopup : {pHidden, pUsed, pEmpty, pCycleA}) pPopup->InternalRelease();
}

TEST_F(CommandBars, TheSiteIsAskedForTheCustomizeCommandWithoutRunningIt) {
    CCustomizeSite answering;
    CTestSite silent;
    m_commandBars.SetSite(&answering);
    EXPECT_TRUE(m_commandBars.IsCustomizeAvail());
    EXPECT_EQ(answering.m_nRuns, 0);
    EXPECT_EQ(m_commandBars.GetSite(), &answering);
    m_commandBars.SetSite(&silent);
    EXPECT_FALSE(m_commandBars.IsCustomizeAvail());
    // A plain site gives a left-to-right layout.
    EXPECT_FALSE(m_commandBars.IsLayoutRTL());
}

TEST_F(CommandBars, KeyboardCuesShowOnDemandWhenTheSystemHidesThem) {
    // The system cue setting is saved, switched off for the test, and restored at the end.
    BOOL bSaved = TRUE;
    ::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &bSaved, 0);
    ::SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(FALSE)), 0);
    CKLVCommandBar* pBar = AddBar();
    // Following the system, which now hides cues, they start hidden and show only on demand.
    m_commandBars.GetOptions()->SetKeyboardCuesShow(CKLVCommandBarsOptions::cuesShowAsSystem);
    EXPECT_FALSE(pBar->IsKeyboardCuesVisible());
    m_commandBars.ShowKeyboardCues(TRUE);   // Alt pressed
    EXPECT_TRUE(pBar->IsKeyboardCuesVisible());
    // Tracking mode 0, with no popup open, takes the on-demand cues away again.
    m_commandBars.OnTrackingModeChanged(pBar, 0);   // released with no popup open
    EXPECT_FALSE(pBar->IsKeyboardCuesVisible());
    // Customize mode shows the cues while it lasts.
    m_commandBars.SetCustomizeMode(TRUE);
    EXPECT_TRUE(pBar->IsKeyboardCuesVisible());
    m_commandBars.SetCustomizeMode(FALSE);
    EXPECT_FALSE(pBar->IsKeyboardCuesVisible());

    // With "never" or "always", the on-demand call has no effect and the setting decides.
    m_commandBars.GetOptions()->SetKeyboardCuesShow(CKLVCommandBarsOptions::cuesShowNever);
    m_commandBars.ShowKeyboardCues(TRUE);   // not on demand: the setting holds
    EXPECT_FALSE(pBar->IsKeyboardCuesVisible());
    m_commandBars.GetOptions()->SetKeyboardCuesShow(CKLVCommandBarsOptions::cuesShowAlways);
    m_commandBars.ShowKeyboardCues(FALSE);
    EXPECT_TRUE(pBar->IsKeyboardCuesVisible());
    ::SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(bSaved)), 0);
}

TEST_F(CommandBars, BarsReadTheOptionsAndTheDragControlThroughTheManager) {
    CKLVCommandBar* pBar = AddBar();
    CKLVCommandBarsOptions* pOptions = m_commandBars.GetOptions();
    pOptions->bToolBarScreenTips = FALSE;
    pOptions->bToolBarAccelTips = TRUE;
    pOptions->bShowPopupBarToolTips = TRUE;
    pOptions->bShowFullAfterDelay = FALSE;
    // Bars read these options through their link to the manager rather than holding copies.
    CKLVCommandBarsLink* pLink = pBar->GetCommandBarsLink();
    EXPECT_FALSE(pLink->IsToolBarScreenTips());
    EXPECT_TRUE(pLink->IsToolBarAccelTips());
    EXPECT_TRUE(pLink->IsPopupBarTips());
    EXPECT_FALSE(pLink->IsShowFullAfterDelay());
    EXPECT_EQ(pLink->GetAccelManager(), m_commandBars.GetAccelManager());

    CKLVControl* pControl = pBar->GetControls()->Add(CKLVControl::typeButton, 3);
    // The count is taken first so the test can see that the drag control holds exactly one extra
    // reference.
    const long nRefs = pControl->GetRefCount();
    m_commandBars.SetDragControl(pControl);
    EXPECT_EQ(pBar->GetCustomizeSelected(), pControl);
    EXPECT_EQ(pControl->GetRefCount(), nRefs + 1);
    // Entering customize mode drops the drag control: its reference goes away and the bar's
    // selection clears.
    m_commandBars.SetCustomizeMode(TRUE);   // clears the drag control
    EXPECT_EQ(pControl->GetRefCount(), nRefs);
    EXPECT_EQ(pBar->GetCustomizeSelected(), nullptr);
    EXPECT_TRUE(pBar->IsCustomizeMode());
}

TEST_F(CommandBars, ContextMenusAreMarkedAndHeldOnce) {
    CKLVContextMenus* pMenus = m_commandBars.GetContextMenus();
    auto* pPopupBar = new CKLVPopupBar;
    pPopupBar->m_nBarID = 0x1000001;
    // Adding the same bar twice keeps a single entry and a single extra reference, so the count is
    // 2: the creator's plus the list's.
    pMenus->Add(pPopupBar);
    pMenus->Add(pPopupBar);
    EXPECT_EQ(pMenus->GetCount(), 1);
    EXPECT_TRUE(pPopupBar->m_bContextMenu);
    EXPECT_EQ(pMenus->FindCommandBar(0x1000001), pPopupBar);
    EXPECT_EQ(pPopupBar->GetRefCount(), 2);
    // Drops the creator's reference, leaving only the list's.
    pPopupBar->InternalRelease();
}

}  // namespace commandbars_test

namespace commandbars_test {

// A frame built as the application builds its main frame, counting the save command.
class CCountingFrame : public CKLVMDIFrameWnd {
public:
    // The counter is static so it can be read after the frame window is destroyed; the test resets
    // it before sending the key.
    afx_msg void OnSave() { ++s_nSaves; }
    static int s_nSaves;
    DECLARE_MESSAGE_MAP()
};
int CCountingFrame::s_nSaves = 0;
BEGIN_MESSAGE_MAP(CCountingFrame, CKLVMDIFrameWnd)
    ON_COMMAND(57603, OnSave)
END_MESSAGE_MAP()

TEST(MDIFrame, TheCommandBarsTakeOverTheFramesAcceleratorTable) {
    auto* pFrame = new CCountingFrame;
    // A class that is not a command bars manager is refused; the default class is accepted.
    EXPECT_FALSE(pFrame->InitCommandBars(RUNTIME_CLASS(CKLVControl)));
    ASSERT_TRUE(pFrame->InitCommandBars());
    CKLVCommandBars* pCommandBars = pFrame->GetCommandBars();
    EXPECT_EQ(pCommandBars->GetSite(), pFrame);
    // LoadFrame runs after InitCommandBars, so the manager takes the loaded table and the frame's
    // own handle is left null.
    ASSERT_TRUE(pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(pFrame->m_hAccelTable, nullptr);
    CKLVAccelManager* pAccelManager = pCommandBars->GetAccelManager();
    EXPECT_TRUE(pAccelManager->m_bReplacesFrameTable);
    // Both the current and the default table hold two entries, and the first entry maps 'S' to the
    // save command.
    for (HACCEL hTable : {pAccelManager->GetAccelTable(), pAccelManager->GetDefaultAccelTable()}) {
        ASSERT_NE(hTable, nullptr);
        // The buffer has room for 4 entries, so a count of 2 is the table's true size and not a
        // cut-off.
        ACCEL entries[4] = {};
        ASSERT_EQ(::CopyAcceleratorTableA(hTable, entries, 4), 2);
        EXPECT_EQ(entries[0].cmd, 57603);
        EXPECT_EQ(entries[0].key, 'S');
    }
    // The current table is a separate handle from the default one.
    EXPECT_NE(pAccelManager->GetAccelTable(), pAccelManager->GetDefaultAccelTable());

    // Ctrl+S through the frame's translation runs the save command once.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // A copy of the keyboard state with the high bit of VK_CONTROL set makes Ctrl look held down;
    // the real state is restored right after.
    BYTE withCtrl[256];
    std::copy(std::begin(keys), std::end(keys), std::begin(withCtrl));
    withCtrl[VK_CONTROL] = 0x80;
    ::SetKeyboardState(withCtrl);
    CCountingFrame::s_nSaves = 0;
    MSG msg = {pFrame->GetSafeHwnd(), WM_KEYDOWN, 'S', 0x1F0001, 0, {0, 0}};
    // TRUE means the key was translated by the manager's table and the command was dispatched.
    EXPECT_TRUE(pFrame->PreTranslateMessage(&msg));
    ::SetKeyboardState(keys);
    EXPECT_EQ(CCountingFrame::s_nSaves, 1);
    msg.wParam = 'Q';
    // 'Q' is in no table, so the message passes through untranslated.
    EXPECT_FALSE(pFrame->PreTranslateMessage(&msg));
    pFrame->DestroyWindow();
}

}  // namespace commandbars_test

namespace commandbars_test {

TEST(CommandBarsLayout, APendingIdleLayoutOfTheFrameRunsAtOnceAndOnlyThen) {
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW));
    CKLVCommandBars commandBars;
    commandBars.SetSite(pFrame);
    pFrame->m_nIdleFlags = CFrameWnd::idleLayout | CFrameWnd::idleTitle;
    // Only the pending layout flag is consumed; the title flag is left for idle time.
    commandBars.UpdateFrameLayout();
    EXPECT_EQ(pFrame->m_nIdleFlags, UINT(CFrameWnd::idleTitle));
    // A delayed re-layout only marks the frame; the lock withholds even that.
    commandBars.RecalcFrameLayout(TRUE);
    EXPECT_EQ(pFrame->m_nIdleFlags, UINT(CFrameWnd::idleTitle | CFrameWnd::idleLayout));
    pFrame->m_nIdleFlags = 0;
    // While the lock is held, a delayed request is dropped instead of queued, so even after
    // unlocking no flag is set.
    commandBars.LockLayout();
    commandBars.RecalcFrameLayout(TRUE);
    commandBars.UnlockLayout();
    EXPECT_EQ(pFrame->m_nIdleFlags, 0u);
    commandBars.SetSite(nullptr);
    pFrame->DestroyWindow();
}

}  // namespace commandbars_test
