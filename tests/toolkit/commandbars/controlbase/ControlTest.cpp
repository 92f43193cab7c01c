// SPDX-License-Identifier: Apache-2.0
// Controls: texts from the control and its action, executing through the site, the tracked
// press with auto-repeat, buttons and popups on menus and tool bars.
#include "ControlTestSupport.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/controlbase/ControlAction.h"

using commandbars_test::CTestBar;
using commandbars_test::CTestSite;

namespace {

// Deleter for Ref that drops one internal reference, so these objects are freed through their own
// count.
struct Release {
    void operator()(CCmdTarget* p) const { p->InternalRelease(); }
};
template <class T>
using Ref = std::unique_ptr<T, Release>;

TEST(ControlTexts, CaptionShortcutAndPromptRules) {
    Ref<CKLVControlButton> pButton(new CKLVControlButton);
    Ref<CKLVControlAction> pAction(new CKLVControlAction(7));
    pButton->m_strCaption = "Own";
    pButton->SetAction(pAction.get());
    // The action's caption wins over the control's own, minus the text after the tab. The custom
    // caption set next overrides both.
    pAction->SetCaption("&Open\tCtrl+O");
    EXPECT_EQ(pButton->GetCaption(), "&Open");
    pButton->m_strCustomCaption = "Mine";
    EXPECT_EQ(pButton->GetCaption(), "Mine");

    Ref<CKLVControlButton> pPlain(new CKLVControlButton);
    // SetCaption splits at the tab: the part before it is the caption, the part after it is the
    // shortcut text.
    pPlain->SetCaption("Save\tCtrl+S");
    EXPECT_EQ(pPlain->GetCaption(), "Save");
    EXPECT_EQ(pPlain->GetShortcutText(), "Ctrl+S");
    // A caption without a tab leaves the earlier shortcut text in place.
    pPlain->SetCaption("Save All");
    EXPECT_EQ(pPlain->GetShortcutText(), "Ctrl+S");

    pPlain->m_strCaption.Empty();
    // The prompt is split at newlines into description, tooltip and caption. The caption is taken
    // from it here once m_strCaption is emptied. A prompt with one part gives that text to all
    // three, as pOne shows.
    pPlain->SetPrompt("Saves the file\nSave\nSa&ve");
    EXPECT_EQ(pPlain->GetDescription(), "Saves the file");
    EXPECT_EQ(pPlain->GetTooltip(), "Save");
    EXPECT_EQ(pPlain->GetCaption(), "Sa&ve");
    Ref<CKLVControlButton> pOne(new CKLVControlButton);
    pOne->SetPrompt("Both");
    EXPECT_EQ(pOne->GetDescription(), "Both");
    EXPECT_EQ(pOne->GetTooltip(), "Both");
    EXPECT_EQ(pOne->GetCaption(), "Both");
}

// Example rows: a button with styleIcon hides its caption on a normal bar but shows it on a popup
// bar. An empty caption is never visible. Under styleAutomatic an edit hides its caption and a
// label shows it.
TEST(ControlTexts, CaptionVisibilityByStyleTypeAndBar) {
    CKLVCommandBar bar;
    const struct {
        int nType, nStyle;
        const char* pszCaption;
        int nBarType;
        BOOL bVisible;
    } cases[] = {
        {CKLVControl::typeButton, CKLVControl::styleAutomatic, "Go", CKLVCommandBar::barTypeNormal, TRUE},
        {CKLVControl::typeButton, CKLVControl::styleIcon, "Go", CKLVCommandBar::barTypeNormal, FALSE},
        {CKLVControl::typeButton, CKLVControl::styleIcon, "Go", CKLVCommandBar::barTypePopup, TRUE},
        {CKLVControl::typeButton, CKLVControl::styleCaption, "", CKLVCommandBar::barTypeNormal, FALSE},
        {CKLVControl::typeEdit, CKLVControl::styleAutomatic, "Go", CKLVCommandBar::barTypeNormal, FALSE},
        {CKLVControl::typeLabel, CKLVControl::styleAutomatic, "Go", CKLVCommandBar::barTypeNormal, TRUE},
    };
    for (const auto& c : cases) {
        // Every case appends a new control to the same bar and switches the bar type, so the
        // result depends only on this case's row.
        CKLVControl* pControl = bar.GetControls()->Append(new CKLVControl);
        pControl->m_nType = c.nType;
        pControl->m_nStyle = c.nStyle;
        pControl->m_strCaption = c.pszCaption;
        bar.m_barType = c.nBarType;
        EXPECT_EQ(pControl->IsCaptionVisible(), c.bVisible) << c.nType << "/" << c.nStyle << "/" << c.nBarType;
    }
}

class Executing : public ::testing::Test {
protected:
    // The 20 by 20 rectangle puts the (5,5) and (6,6) points used below inside the button, and
    // (50,30) outside it.
    CKLVControl* AddButton(CKLVCommandBar& bar, int nId) {
        CKLVControl* pButton = bar.GetControls()->Append(new CKLVControlButton);
        pButton->m_nId = nId;
        pButton->m_rcControl = CRect(0, 0, 20, 20);
        return pButton;
    }
    // Queued before a call that runs its own message loop, which then reads these messages in
    // order.
    static void Post(CKLVCommandBar& bar, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        ::PostMessageA(bar.GetSafeHwnd(), message, wParam, lParam);
    }
    CTestSite m_site;
};

TEST_F(Executing, ASiteAnsweringTheNotificationStopsTheCommand) {
    CTestBar<> bar(&m_site);
    CKLVControl* pButton = AddButton(bar, 100);
    pButton->OnExecute();
    // The notification goes to the site before WM_COMMAND. A site that answers it gets no
    // WM_COMMAND.
    EXPECT_EQ(m_site.m_messages, (std::vector<UINT>{CKLVControl::msgControlNotify, WM_COMMAND}));
    EXPECT_EQ(pButton->GetPressed(), 0);
    m_site.m_messages.clear();
    m_site.m_bAnswerNotify = TRUE;
    pButton->OnExecute();
    EXPECT_EQ(m_site.m_messages, (std::vector<UINT>{CKLVControl::msgControlNotify}));
}

TEST_F(Executing, HeldButtonRepeatsOncePerTickAfterTheFirstCommand) {
    CTestBar<> bar(&m_site);
    CKLVControl* pButton = AddButton(bar, 101);
    pButton->m_nExecuteOnPressInterval = 100;
    // Ten ticks of a held second, then the release.
    for (int i = 0; i < 10; ++i) Post(bar, WM_TIMER, CKLVControl::timerAutoRepeat);
    Post(bar, WM_LBUTTONUP);
    EXPECT_TRUE(pButton->OnLButtonDownTracking());
    // Eleven commands are one for the press plus one for each of the ten timer ticks before the
    // release.
    EXPECT_EQ(m_site.Count(WM_COMMAND), 11);
    EXPECT_EQ(pButton->GetPressed(), 2);
}

TEST_F(Executing, ToolBarButtonsRunOnReleaseInsideMenuButtonsOnRelease) {
    CTestBar<> bar(&m_site);
    CKLVControl* pButton = AddButton(bar, 102);
    // Releasing after the mouse has left the button runs nothing. The second release, back at
    // (6,6), runs the command once.
    Post(bar, WM_MOUSEMOVE, 0, MAKELPARAM(50, 30));
    Post(bar, WM_LBUTTONUP);
    pButton->OnClick(FALSE, CPoint(5, 5));
    EXPECT_EQ(m_site.Count(WM_COMMAND), 0);
    Post(bar, WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
    Post(bar, WM_LBUTTONUP);
    pButton->OnClick(FALSE, CPoint(5, 5));
    EXPECT_EQ(m_site.Count(WM_COMMAND), 1);

    CTestBar<> menu(&m_site, CKLVCommandBar::barTypePopup);
    CKLVControl* pItem = AddButton(menu, 103);
    // On a popup bar the click alone runs nothing. The command runs on OnMouseRelease, taking the
    // count from 1 to 2.
    pItem->OnClick(FALSE, CPoint(5, 5));
    EXPECT_EQ(m_site.Count(WM_COMMAND), 1);
    pItem->OnMouseRelease(CPoint(5, 5));
    EXPECT_EQ(m_site.Count(WM_COMMAND), 2);
}

TEST_F(Executing, PressLoopEndsOnQuitAndLeavesItForTheOuterLoop) {
    CTestBar<> bar(&m_site);
    CKLVControl* pButton = AddButton(bar, 104);
    ::PostQuitMessage(3);
    // A WM_QUIT met in the press loop ends it with FALSE. The check below shows the quit, with its
    // code 3, is left in the queue and the mouse capture is released.
    EXPECT_FALSE(pButton->OnLButtonDownTracking());
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(Executing, SplitButtonsWithOnePartDisabled) {
    CTestBar<> bar(&m_site);
    CKLVControlPopup* pSplit = static_cast<CKLVControlPopup*>(bar.GetControls()->Add(CKLVControl::typeSplitButtonPopup, 105));
    ASSERT_NE(pSplit, nullptr);
    pSplit->m_rcControl = CRect(0, 0, 40, 22);
    pSplit->m_bEnabled = CKLVControlPopup::enabledDropDownDisabled;
    // With the drop-down disabled the bar refuses to open the popup, and a click at x=38, near the
    // right edge, does not open it either.
    EXPECT_FALSE(bar.SetPopuped(0));
    pSplit->OnClick(FALSE, CPoint(38, 5));
    EXPECT_FALSE(pSplit->GetPopuped());

    pSplit->m_bEnabled = CKLVControlPopup::enabledButtonDisabled;
    Post(bar, WM_LBUTTONUP);
    // With the button part disabled a click at (5,5) neither presses nor runs, yet the call with
    // TRUE still opens the popup.
    pSplit->OnClick(FALSE, CPoint(5, 5));
    EXPECT_EQ(pSplit->GetPressed(), 0);
    EXPECT_EQ(m_site.Count(WM_COMMAND), 0);
    pSplit->OnClick(TRUE);
    EXPECT_TRUE(pSplit->GetPopuped());
    MSG msg;
    // Drains whatever is left queued for the bar so it cannot reach later tests.
    while (::PeekMessageA(&msg, bar.GetSafeHwnd(), 0, 0, PM_REMOVE)) {}
}

TEST_F(Executing, TheWidthDragFollowsTheMouseAndEscapeCancels) {
    CTestBar<> bar(&m_site);
    CKLVControl* pControl = AddButton(bar, 106);
    pControl->m_rcControl = CRect(10, 0, 60, 20);
    // (30,5) is not at the right edge of the 10 to 60 rectangle, so no resize starts.
    EXPECT_FALSE(pControl->OnCustomizeResize(CPoint(30, 5)));
    Post(bar, WM_MOUSEMOVE, 0, MAKELPARAM(90, 5));
    Post(bar, WM_KEYDOWN, VK_ESCAPE);
    // Escape cancels the drag started at (59,5), and the width stays 0.
    EXPECT_TRUE(pControl->OnCustomizeResize(CPoint(59, 5)));
    EXPECT_EQ(pControl->GetWidth(), 0);
    Post(bar, WM_MOUSEMOVE, 0, MAKELPARAM(90, 5));
    Post(bar, WM_LBUTTONUP);
    EXPECT_TRUE(pControl->OnCustomizeResize(CPoint(59, 5)));
    // The width is the mouse x minus the left edge: 90 - 10 = 80. The bar is then flagged for a
    // delayed layout.
    EXPECT_EQ(pControl->GetWidth(), 80);
    EXPECT_TRUE(bar.m_nIdleFlags & CKLVCommandBar::delayLayout);
}

class CCountedBar : public CKLVPopupBar {
public:
    // Counts living bars through the shared int, so the test can see exactly when the shared bar
    // is destroyed.
    explicit CCountedBar(int* pnAlive) : m_pnAlive(pnAlive) { ++*m_pnAlive; }
    ~CCountedBar() override { --*m_pnAlive; }
    int* m_pnAlive;
};

TEST(Popups, ACopySharesTheBarUntilBothAreGone) {
    int nAlive = 0;
    auto* pOriginal = new CKLVControlPopup;
    auto* pBar = new CCountedBar(&nAlive);
    pOriginal->SetCommandBar(pBar);
    pBar->InternalRelease();
    auto* pCopy = static_cast<CKLVControlPopup*>(pOriginal->Clone(FALSE));
    EXPECT_EQ(pCopy->GetCommandBar(), pBar);
    pOriginal->InternalRelease();
    // The copy's reference keeps the bar alive after the original control is gone. It drops to 0
    // only with the copy.
    EXPECT_EQ(nAlive, 1);
    pCopy->InternalRelease();
    EXPECT_EQ(nAlive, 0);
}

TEST(Popups, CyclicBarsEndTheAncestorWalkAndTheComparison) {
    Ref<CKLVControlPopup> pOuter(new CKLVControlPopup), pOther(new CKLVControlPopup);
    auto* pBar = new CKLVPopupBar;
    pOuter->SetCommandBar(pBar);
    pBar->InternalRelease();
    // The bar holds a popup that opens the bar itself.
    auto* pInner = static_cast<CKLVControlPopup*>(pBar->GetControls()->Append(new CKLVControlPopup));
    pInner->SetCommandBar(pBar);
    // The walk through the cyclic bar must stop, both when the popup is not found and when it is.
    EXPECT_FALSE(pOuter->IsAncestorOf(pOther.get()));
    EXPECT_TRUE(pOuter->IsAncestorOf(pInner));
    Ref<CKLVControlPopup> pClone(static_cast<CKLVControlPopup*>(pOuter->Clone(FALSE)));
    EXPECT_TRUE(pOuter->IsEqual(pClone.get()));
    // Breaks the cycle before the Refs are released, so the bar does not keep itself alive.
    pInner->SetCommandBar(nullptr);
}

TEST(ControlAccessibility, NameRoleAndStateByBar) {
    CKLVCommandBar toolBar, menu;
    menu.m_barType = CKLVCommandBar::barTypePopup;
    CKLVControl* pButton = toolBar.GetControls()->Append(new CKLVControlButton);
    pButton->SetCaption("&Save\tCtrl+S");
    pButton->m_bEnabled = FALSE;
    CKLVControl* pPopup = toolBar.GetControls()->Add(CKLVControl::typePopup, 0);
    CKLVControl* pItem = menu.GetControls()->Append(new CKLVControlButton);
    VARIANT self = {};
    BSTR bstrName = nullptr;
    ASSERT_EQ(pButton->GetAccessibleName(self, &bstrName), S_OK);
    // The accessible name drops the ampersand but keeps the tab and the shortcut text.
    EXPECT_STREQ(bstrName, L"Save\tCtrl+S");
    ::SysFreeString(bstrName);
    const struct {
        CKLVControl* pControl;
        LONG nRole;
    } roles[] = {{pButton, ROLE_SYSTEM_PUSHBUTTON}, {pPopup, ROLE_SYSTEM_BUTTONMENU}, {pItem, ROLE_SYSTEM_MENUITEM}};
    for (const auto& r : roles) {
        VARIANT role = {};
        r.pControl->GetAccessibleRole(self, &role);
        EXPECT_EQ(role.lVal, r.nRole);
    }
    VARIANT state = {};
    pButton->GetAccessibleState(self, &state);
    // Disabled adds the unavailable state, and a popup adds haspopup. Both stay focusable.
    EXPECT_EQ(state.lVal, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE);
    pPopup->GetAccessibleState(self, &state);
    EXPECT_EQ(state.lVal, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_HASPOPUP);
    VARIANT child = {};
    child.vt = VT_I4;
    child.lVal = 2;
    // Child id 2 is rejected with E_INVALIDARG, unlike the self variant used above.
    EXPECT_EQ(pButton->GetAccessibleRole(child, &state), E_INVALIDARG);
}

}  // namespace
