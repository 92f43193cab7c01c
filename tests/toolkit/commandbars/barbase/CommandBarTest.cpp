// SPDX-License-Identifier: Apache-2.0
// The bar window: selection and popups, idle command updates, help hit tests, keys of tracking
// mode on hidden bars (the hook client called directly), and the accessible bar.
#include "ControlTestSupport.h"
#include "toolkit/commandbars/controlbase/ControlAction.h"
#include "toolkit/commandbars/controlbase/CommandBarList.h"
#include "toolkit/commandbars/DialogBar.h"
#include "toolkit/commandbars/MenuBar.h"
#include "toolkit/commandbars/ToolBar.h"

#include "classlib/WindowMessages.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

using commandbars_test::CTestBar;
using commandbars_test::CTestSite;

namespace {

// Adds the control through the bar's own collection, then sets its caption and its rectangle; the
// rectangle defaults to an empty CRect, so such a button covers no point in a hit test.
CKLVControl* AddButton(CKLVCommandBar& bar, int nId, const char* pszCaption = "", CRect rc = CRect()) {
    CKLVControl* pControl = bar.GetControls()->Add(CKLVControl::typeButton, nId);
    pControl->SetCaption(pszCaption);
    pControl->m_rcControl = rc;
    return pControl;
}

// A popup control with a windowed popup bar of its own.
CKLVControlPopup* AddPopup(CKLVCommandBar& bar, CTestSite* pSite, const char* pszCaption = "", CRect rc = CRect()) {
    auto* pPopup = static_cast<CKLVControlPopup*>(bar.GetControls()->Add(CKLVControl::typePopup, 0));
    pPopup->SetCaption(pszCaption);
    pPopup->m_rcControl = rc;
    // The popup bar gets the site as its owner and the popup bar type, so it has a window and can
    // open when the control is opened.
    auto* pBar = new CTestBar<CKLVPopupBar>(pSite, CKLVCommandBar::barTypePopup);
    pPopup->SetCommandBar(pBar);
    // The test keeps no reference of its own: the one from new is given up once the bar has been
    // set on the control.
    pBar->InternalRelease();
    return pPopup;
}

// Each test registers the flat test theme first and uses m_site as the owner of the bars it makes.
class CommandBar : public ::testing::Test {
protected:
    void SetUp() override { CKLVFlatTestTheme::Register(); }
    CTestSite m_site;
};

}  // namespace

TEST_F(CommandBar, SelectionAndPopups) {
    CTestBar<> bar(&m_site);
    AddButton(bar, 101);
    CKLVControlPopup* pOpen = AddPopup(bar, &m_site);
    CKLVControlPopup* pDisabled = AddPopup(bar, &m_site);
    CKLVControlPopup* pActionless = AddPopup(bar, &m_site);

    // The first call returns TRUE because the selection changes, and the repeat returns FALSE
    // because index 0 is already selected.
    EXPECT_TRUE(bar.SetSelected(0));
    EXPECT_FALSE(bar.SetSelected(0));
    // With nothing open, asking to close the open popup returns FALSE.
    EXPECT_FALSE(bar.SetPopuped(-1));
    // Index 2 is disabled outright; index 3 gets a disabled action and SetEnabled(-1), and the
    // loop expects neither of them to open.
    pDisabled->SetEnabled(FALSE);
    CKLVControlAction action(7);
    action.m_bEnabled = FALSE;
    pActionless->SetAction(&action);
    pActionless->SetEnabled(-1);
    for (int nIndex : {2, 3}) {
        EXPECT_FALSE(bar.SetPopuped(nIndex)) << nIndex;
        EXPECT_EQ(bar.m_nPopuped, -1);
    }
    // Opening index 1, the first popup, also puts the bar in tracking mode 2.
    ASSERT_TRUE(bar.SetPopuped(1));
    EXPECT_TRUE(pOpen->GetPopuped());
    EXPECT_EQ(bar.GetTrackingMode(), 2);
    EXPECT_TRUE(bar.SetPopuped(-1));
    EXPECT_FALSE(pOpen->GetPopuped());
    // action is a local declared after bar, so it is destroyed first; detaching it keeps the
    // control from pointing at a dead object while bar is torn down.
    pActionless->SetAction(nullptr);
    bar.EndTracking();

    // On a popup bar a mouse selection opens nothing at once: the hover timer does.
    CTestBar<> menu(&m_site, CKLVCommandBar::barTypePopup);
    CKLVControlPopup* pSub = AddPopup(menu, &m_site);
    // Passing FALSE selects index 0 without opening its popup.
    menu.SetSelected(0, FALSE);
    EXPECT_EQ(menu.m_nPopuped, -1);
    // KillTimer succeeds only if the hover timer was set; sending WM_TIMER by hand then runs its
    // handler without waiting for the delay.
    EXPECT_TRUE(::KillTimer(menu.GetSafeHwnd(), CKLVCommandBar::timerHover));
    menu.SendMessage(WM_TIMER, CKLVCommandBar::timerHover);
    EXPECT_TRUE(pSub->GetPopuped());
    menu.EndTracking();

    // The bar draws with the global paint manager, whose theme id is 0.
    EXPECT_EQ(bar.GetPaintManager(), CKLVPaintManager::GetGlobalPaintManager());
    EXPECT_EQ(bar.GetPaintManager()->GetThemeId(), 0);
}

TEST_F(CommandBar, RedrawsUnderTheLockRunAtTheNextIdleUpdate) {
    CTestBar<> bar(&m_site);
    bar.LockRedraw();
    // While the lock is held, Redraw only sets the delayRedraw idle flag.
    bar.Redraw();
    EXPECT_TRUE(bar.m_nIdleFlags & CKLVCommandBar::delayRedraw);
    bar.UnlockRedraw();
    // The bar is not yet shown, so the idle update leaves the flag set.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);  // hidden: nothing runs
    EXPECT_TRUE(bar.m_nIdleFlags & CKLVCommandBar::delayRedraw);
    bar.ShowWindow(SW_SHOWNOACTIVATE);
    // Once the bar is visible, the same idle update runs the delayed redraw and clears the flag.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(bar.m_nIdleFlags & CKLVCommandBar::delayRedraw);
}

namespace {

// Records the order in which its own map is asked at idle time.
class CUpdatingBar : public CKLVCommandBar {
public:
    // Holds the ids in the order the handlers were asked, with 0 standing for the catch-all
    // handler.
    std::vector<UINT> m_asked;
    // When TRUE, the catch-all answers the update itself instead of passing it on.
    BOOL m_bTakeFirst = FALSE;
    void OnUpdateAny(CCmdUI* pCmdUI) {
        m_asked.push_back(0);
        // ContinueRouting lets the update go on to the next entry in the map, here the one for
        // 300.
        if (!m_bTakeFirst) pCmdUI->ContinueRouting();
    }
    void OnUpdate300(CCmdUI* pCmdUI) {
        m_asked.push_back(300);
        pCmdUI->Enable(TRUE);
    }
    DECLARE_MESSAGE_MAP()
};

// The raw entry has the cmdui signature, and the expectations below show it is asked for each
// control before the ON_UPDATE_COMMAND_UI entry for 300.
BEGIN_MESSAGE_MAP(CUpdatingBar, CKLVCommandBar)
    AFX_MSG_ENTRY(0xBD11, 0xFFFF, 0, 0, AfxSig::cmdui, &CUpdatingBar::OnUpdateAny)
    ON_UPDATE_COMMAND_UI(300, OnUpdate300)
END_MESSAGE_MAP()

}  // namespace

TEST_F(CommandBar, IdleUpdateAsksTheOwnMapFirstAndDisablesWithoutHandler) {
    CTestBar<CUpdatingBar> bar(&m_site);
    CKLVControl* pHandled = AddButton(bar, 300);
    CKLVControl* pOrphan = AddButton(bar, 301);
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // A hidden bar runs no updates, so 301 keeps its enabled state.
    EXPECT_TRUE(bar.m_asked.empty()) << "a hidden bar skips";
    EXPECT_TRUE(pOrphan->GetEnabled());

    bar.ShowWindow(SW_SHOWNOACTIVATE);
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // For 300 the catch-all runs and then routes on to OnUpdate300, giving 0 then 300. For 301
    // only the catch-all runs, giving 0, and since no handler enables 301, the control is left
    // disabled.
    EXPECT_EQ(bar.m_asked, (std::vector<UINT>{0, 300, 0}));
    EXPECT_TRUE(pHandled->GetEnabled());
    EXPECT_FALSE(pOrphan->GetEnabled());

    bar.m_asked.clear();
    bar.m_bTakeFirst = TRUE;
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // When the catch-all answers, routing stops there, so OnUpdate300 is never asked and each
    // control records only 0.
    EXPECT_EQ(bar.m_asked, (std::vector<UINT>{0, 0}));
}

TEST_F(CommandBar, HelpHitTest) {
    CTestBar<> bar(&m_site);
    CKLVControl* pControl = AddButton(bar, 400, "", CRect(0, 0, 20, 20));
    CKLVControl* pPlain = AddButton(bar, 401, "", CRect(20, 0, 40, 20));
    pControl->m_nHelpId = 7;
    const struct {
        CPoint pt;
        LRESULT expected;
    } cases[] = {{CPoint(5, 5), 0x10007}, {CPoint(25, 5), 0x10000 + 401}, {CPoint(100, 5), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.expected) << c.pt.x;
    (void)pPlain;
}

namespace {

// One key press on a fresh bar: the raw bar type passed to the constructor, its position and
// layout direction, the key, and the index expected to be selected and opened afterwards, where -1
// means none.
struct KeyCase {
    const char* name;
    int nType, nPosition;
    BOOL bRTL;
    UINT nKey;
    int nSelectedAfter, nPopupedAfter;
};

}  // namespace

TEST_F(CommandBar, DirectionKeysFollowOrientationAndLayout) {
    const KeyCase cases[] = {
        {"rtl left on a horizontal bar goes next", 1, CKLVCommandBar::barTop, TRUE, VK_LEFT, 1, -1},
        {"ltr left on a horizontal bar goes back", 1, CKLVCommandBar::barTop, FALSE, VK_LEFT, 2, -1},
        {"rtl left on a vertical bar expands", 1, CKLVCommandBar::barLeft, TRUE, VK_LEFT, 0, 0},
        {"up on a menu bar opens the popup", 0, CKLVCommandBar::barTop, FALSE, VK_UP, 0, 0},
        {"down on a vertical bar goes next", 1, CKLVCommandBar::barRight, FALSE, VK_DOWN, 1, -1},
    };
    for (const KeyCase& c : cases) {
        CTestBar<> bar(&m_site, c.nType);
        bar.m_barPosition = c.nPosition;
        // WS_EX_LAYOUTRTL mirrors the bar, which swaps the meaning of left and right on a
        // horizontal bar.
        if (c.bRTL) bar.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        // Index 0 is the popup; indexes 1 and 2 are plain buttons.
        AddPopup(bar, &m_site, "&Alpha");
        AddButton(bar, 501, "&Beta");
        AddButton(bar, 502, "&Gamma");
        // Tracking starts with index 0 selected, so each case presses its key from the first
        // control; in left-to-right layout, left from 0 wraps to 2, the last control.
        bar.SetTrackingMode(1, TRUE, TRUE);
        ASSERT_EQ(bar.m_nSelected, 0) << c.name;
        EXPECT_EQ(bar.OnHookKeyDown(c.nKey, 0), CKLVCommandBar::hookKeyHandled) << c.name;
        EXPECT_EQ(bar.m_nSelected, c.nSelectedAfter) << c.name;
        EXPECT_EQ(bar.m_nPopuped, c.nPopupedAfter) << c.name;
        bar.EndTracking();
    }
}

TEST_F(CommandBar, MnemonicsSelectAndExecuteOnlyWhenUnique) {
    CTestBar<> bar(&m_site, CKLVCommandBar::barTypePopup);
    AddButton(bar, 601, "&File");
    AddButton(bar, 602, "&Format");
    AddButton(bar, 603, "&Edit");
    AddButton(bar, 604, "Tools&");
    const struct {
        UINT nKey;
        int nSelected, nCommands;
    } cases[] = {{'F', 0, 0}, {'F', 1, 0}, {'E', -1, 1}, {'T', -1, 2}};  // -1: executed, tracking ended
    for (const auto& c : cases) {
        // Tracking is restarted each round because a unique mnemonic executes its control and ends
        // tracking.
        bar.SetTrackingMode(1, FALSE, TRUE);
        bar.OnHookKeyDown(c.nKey, 0);
        if (c.nSelected >= 0) {
            EXPECT_EQ(bar.m_nSelected, c.nSelected) << static_cast<char>(c.nKey);
        }
        EXPECT_EQ(m_site.Count(WM_COMMAND), c.nCommands) << static_cast<char>(c.nKey);
    }
    bar.EndTracking();
}

TEST_F(CommandBar, EscapeClosesOneLevel) {
    CTestBar<> menuBar(&m_site, CKLVCommandBar::barTypeMenuBar);
    menuBar.m_barPosition = CKLVCommandBar::barTop;
    CKLVControlPopup* pPopup = AddPopup(menuBar, &m_site, "&File");
    CKLVCommandBar* pPopupBar = pPopup->GetCommandBar();
    AddButton(*pPopupBar, 701, "&Open");
    menuBar.SetTrackingMode(1, TRUE, TRUE);
    // Opening the popup starts tracking on its own bar as well.
    ASSERT_TRUE(menuBar.SetPopuped(0, TRUE));
    ASSERT_TRUE(pPopupBar->GetTrackingMode());
    // Escape on the popup bar ends only that bar's tracking; the menu bar stays in mode 1 until
    // its own Escape.
    pPopupBar->OnHookKeyDown(VK_ESCAPE, 0);
    EXPECT_EQ(pPopupBar->GetTrackingMode(), 0);
    EXPECT_EQ(menuBar.GetTrackingMode(), 1);
    menuBar.OnHookKeyDown(VK_ESCAPE, 0);
    EXPECT_EQ(menuBar.GetTrackingMode(), 0);
}

namespace {

// Destroys the bar while handling the key notification, as a site may.
class CDestroyingSite : public CTestSite {
public:
    // This is the bar to destroy; it is cleared after one use, so later notifications pass through
    // untouched.
    CKLVCommandBar* m_pVictim = nullptr;
    // The bar is destroyed and released before the base class sees the message, so the site still
    // records the notification.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == CKLVCommandBar::msgTrackingKey && m_pVictim) {
            m_pVictim->DestroyWindow();
            m_pVictim->InternalRelease();
            m_pVictim = nullptr;
        }
        return CTestSite::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST_F(CommandBar, ABarDestroyedDuringTheKeyNotificationIsNotTouched) {
    CDestroyingSite site;
    // The test never releases the bar itself: the site's handler destroys and releases it during
    // the key press.
    auto* pBar = new CKLVCommandBar;
    pBar->m_pOwner = &site;
    pBar->CreateEx(0, AfxRegisterWndClass(0), "bar", WS_POPUP, CRect(0, 0, 100, 20), nullptr, 0);
    AddButton(*pBar, 801, "&Go");
    site.m_pVictim = pBar;
    // The key still counts as handled, but 801 is not executed after the notification has
    // destroyed the bar, so no WM_COMMAND reaches the site.
    EXPECT_EQ(pBar->OnHookKeyDown('G', 0), CKLVCommandBar::hookKeyHandled);
    EXPECT_EQ(site.Count(WM_COMMAND), 0);
}

TEST_F(CommandBar, AccessibleBarAndChildren) {
    // The IAccessible objects are COM objects, so COM is initialised for the test and
    // uninitialised at its end.
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    const struct {
        int nType;
        LONG nRole;
    } bars[] = {{CKLVCommandBar::barTypeMenuBar, ROLE_SYSTEM_MENUBAR},
                {CKLVCommandBar::barTypePopup, ROLE_SYSTEM_MENUPOPUP},
                {CKLVCommandBar::barTypeNormal, ROLE_SYSTEM_TOOLBAR}};
    for (const auto& b : bars) {
        CTestBar<> bar(&m_site, b.nType);
        CKLVControl* pControl = AddButton(bar, 901, "&Open");
        // The accessible name of a child joins the caption, without its ampersand, and the
        // shortcut text with a tab.
        pControl->m_strShortcutText = "Ctrl+O";
        IAccessible* pAccessible = nullptr;
        ASSERT_EQ(pControl->AccessibleObjectFromWindow(bar.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                                       IID_IAccessible, reinterpret_cast<void**>(&pAccessible)),
                  S_OK);
        // CHILDID_SELF asks about the bar itself, 1 asks about its first control, and -2 names no
        // child, so get_accName returns E_INVALIDARG for it.
        VARIANT self = {}, child = {}, bad = {}, role = {};
        self.vt = child.vt = bad.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        child.lVal = 1;
        bad.lVal = -2;
        ASSERT_EQ(pAccessible->get_accRole(self, &role), S_OK);
        EXPECT_EQ(role.lVal, b.nRole);
        ASSERT_EQ(pAccessible->get_accRole(child, &role), S_OK);
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_MENUITEM);
        BSTR name = nullptr;
        ASSERT_EQ(pAccessible->get_accName(child, &name), S_OK);
        EXPECT_EQ(std::wstring(name), L"Open\tCtrl+O");
        ::SysFreeString(name);
        EXPECT_EQ(pAccessible->get_accName(bad, &name), E_INVALIDARG);
        LONG nCount = 0;
        EXPECT_EQ(pAccessible->get_accChildCount(&nCount), S_OK);
        // The bar holds one control, so it reports one child.
        EXPECT_EQ(nCount, 1);
        pAccessible->Release();
    }
    ::CoUninitialize();
}

// Whether the accessible parent of the bar's window is the control's accessible object.
bool AccessibleParentIs(CWnd* pBar, CKLVControl* pControl) {
    // Returns false if the bar has no accessible object or no parent.
    IAccessible* pAccessible = nullptr;
    if (FAILED(pControl->AccessibleObjectFromWindow(pBar->GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                                    IID_IAccessible, reinterpret_cast<void**>(&pAccessible)))) {
        return false;
    }
    IDispatch* pParent = nullptr;
    const HRESULT hr = pAccessible->get_accParent(&pParent);
    pAccessible->Release();
    if (FAILED(hr) || !pParent) return false;
    IUnknown *pParentUnknown = nullptr, *pControlUnknown = nullptr;
    // COM identity is compared through IUnknown, because two interface pointers of the same object
    // may differ.
    pParent->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pParentUnknown));
    pControl->GetAccessibleInterface()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pControlUnknown));
    const bool bSame = pParentUnknown && pParentUnknown == pControlUnknown;
    // Releases each interface that was obtained, including the IDispatch parent.
    for (IUnknown* pUnknown : {static_cast<IUnknown*>(pParent), pParentUnknown, pControlUnknown})
        if (pUnknown) pUnknown->Release();
    return bSame;
}

TEST_F(CommandBar, APopupBarOpenedByAControlHasItAsItsAccessibleParent) {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    CTestBar<> bar(&m_site);
    CKLVControlPopup* pPopup = AddPopup(bar, &m_site);
    CKLVCommandBar* pPopupBar = pPopup->GetCommandBar();
    const struct {
        const char* name;
        BOOL bOpen;
        CWnd* pBar;
        bool bParentIsControl;
    } rows[] = {{"popup bar not yet opened", FALSE, pPopupBar, false},
                {"popup bar opened by the control", TRUE, pPopupBar, true},
                {"the bar holding the control", TRUE, &bar, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The popup is opened only once, so the third row finds it still open and does not open it
        // again.
        if (row.bOpen && bar.m_nPopuped != 0) {
            ASSERT_TRUE(bar.SetPopuped(0));
        }
        // The popup bar has a window even before it is opened, so the first row queries a real
        // window.
        ASSERT_TRUE(pPopupBar->GetSafeHwnd());
        // Only the popup bar, while opened by the control, reports that control as its parent; the
        // bar that holds the control does not.
        EXPECT_EQ(AccessibleParentIs(row.pBar, pPopup), row.bParentIsControl);
    }
    bar.SetPopuped(-1);
    ::CoUninitialize();
}

TEST_F(CommandBar, TheSavedStateWalkNumbersEveryBarButTheToolBarFamily) {
    // kNext is the next number the walk hands out, and kGenerated is a number from the generated
    // range below it.
    constexpr UINT kNext = CKLVCommandBar::firstGeneratedBarID + 0x10;
    constexpr UINT kGenerated = CKLVCommandBar::firstGeneratedBarID + 5;
    const struct {
        const char* name;
        std::function<CKLVCommandBar*()> make;
        UINT nBarID, nExpected;
    } rows[] = {
        {"bare bar without an id", [] { return new CKLVCommandBar; }, 0, kNext},
        {"popup bar without an id", [] { return new CKLVPopupBar; }, 0, kNext},
        {"popup bar with a generated id", [] { return new CKLVPopupBar; }, kGenerated, kNext},
        {"popup bar with its own id", [] { return new CKLVPopupBar; }, 0x42, 0x42},
        {"popup tool bar without an id", [] { return new CKLVPopupToolBar; }, 0, kNext},
        {"tool bar without an id", [] { return new CKLVToolBar; }, 0, 0},
        {"tool bar with a generated id", [] { return new CKLVToolBar; }, kGenerated, kGenerated},
        {"menu bar without an id", [] { return new CKLVMenuBar; }, 0, 0},
        {"dialog bar with a generated id", [] { return new CKLVDialogBar; }, kGenerated, kGenerated},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CKLVCommandBar* pBar = row.make();
        pBar->m_nBarID = row.nBarID;
        CKLVCommandBarList list;
        DWORD nID = kNext;
        pBar->GenerateCommandBarList(nID, &list, nullptr);
        EXPECT_EQ(pBar->m_nBarID, row.nExpected);
        // The counter advances by one exactly when the bar is numbered; for example, a popup bar
        // with kGenerated becomes kNext and leaves nID at kNext + 1. Tool, menu and dialog bars
        // keep 0 or their generated id and leave the counter at kNext.
        EXPECT_EQ(nID, row.nExpected == kNext ? kNext + 1 : kNext);
        // Every bar, numbered or not, is added to the list.
        EXPECT_TRUE(list.Contains(pBar));
        list.RemoveAll();
        pBar->InternalRelease();
    }
}
