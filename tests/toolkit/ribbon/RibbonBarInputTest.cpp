// SPDX-License-Identifier: Apache-2.0
// The ribbon's mouse on a hidden frame: its caption band moves and sizes the frame (the system
// commands are recorded, no move or size loop starts), double clicks minimise and restore, the
// frame's wheel switches tabs, and the context menu's content and commands.
#include "RibbonFrameTestSupport.h"
#include "toolkit/commandbars/controlbase/ControlButton.h"
#include "toolkit/ribbon/RibbonControls.h"
#include "toolkit/ribbon/RibbonGroup.h"
#include "toolkit/ribbon/RibbonGroupControlPopup.h"
#include "toolkit/ribbon/RibbonQuickAccessPopups.h"

#include <gtest/gtest.h>

#include <vector>

namespace ribbon_test {
namespace {

// Every test starts with the first tab selected and the ribbon laid out at 600 pixels, so the tab
// and caption rectangles are already computed.
struct InputFixture : CRibbonThreeTabsFixture {
    InputFixture() {
        pTabs->SetSelectedItem(tabs[0]);
        Layout(600);
    }
    // Sends a mouse message straight to the ribbon, with pt in the ribbon's client coordinates;
    // button-up carries no key state, and every other message has MK_LBUTTON set.
    LRESULT Send(UINT nMessage, CPoint pt) const {
        return m_pRibbon->SendMessage(nMessage, nMessage == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    }
    // A double click follows a full click, in the order the system delivers it: down, up, double
    // click, up.
    void Click(CPoint pt, BOOL bDouble) const {
        Send(WM_LBUTTONDOWN, pt);
        Send(WM_LBUTTONUP, pt);
        if (!bDouble) return;
        Send(WM_LBUTTONDBLCLK, pt);
        Send(WM_LBUTTONUP, pt);
    }
    // A point of the caption band that no control covers.
    CPoint CaptionPoint(int y) const { return CPoint(m_pRibbon->m_rcCaption.CenterPoint().x, y); }
    // The centre of the tab's rectangle from the last layout.
    CPoint TabPoint(int nTab) const { return tabs[nTab]->GetRect().CenterPoint(); }
    // Sets the dwAdd bits and clears the dwRemove bits in one write; for example, dwAdd
    // WS_MAXIMIZE with dwRemove 0 only marks the frame maximised, because changing the style does
    // not resize the window.
    void SetFrameStyle(DWORD dwAdd, DWORD dwRemove) const {
        const LONG_PTR lStyle = ::GetWindowLongPtrA(m_hFrame, GWL_STYLE);
        ::SetWindowLongPtrA(m_hFrame, GWL_STYLE, (lStyle | dwAdd) & ~static_cast<LONG_PTR>(dwRemove));
    }
    // A button of a group on the first tab.
    CKLVControl* AddGroupButton(int nId) {
        CKLVRibbonGroups* pGroups = tabs[0]->GetGroups();
        // Reuses the first group when there is one, so repeated calls put every button into the
        // same group.
        CKLVRibbonGroup* pGroup = pGroups->GetCount() ? pGroups->GetAt(0) : pGroups->Insert(new CKLVRibbonGroup);
        auto* pButton = new CKLVControlButton;
        pButton->m_nId = nId;
        pButton->SetCaption("Paste");
        // The button enters both the ribbon's own collection and the group.
        m_pRibbon->GetControls()->Append(pButton);
        pGroup->AddControl(pButton);
        return pButton;
    }
};

// The ids of the visible items of a menu, in order.
std::vector<int> VisibleIds(CKLVCommandBar* pMenu) {
    std::vector<int> ids;
    // Hidden items are skipped, so the result lists only what the menu would show.
    for (int i = 0; i < pMenu->GetControlCount(); ++i)
        if (pMenu->GetControl(i)->IsVisible()) ids.push_back(pMenu->GetControl(i)->GetId());
    return ids;
}

// Returns null when the menu has no item with that id.
CKLVControl* FindItem(CKLVCommandBar* pMenu, UINT nId) { return pMenu->GetControls()->FindControl(static_cast<int>(nId)); }

TEST(RibbonBarInput, TheCaptionBandMovesAndSizesTheFrameLikeItsCaption) {
    const int kTop = 1, kMiddle = -1;   // -1: just above the caption band's bottom
    const struct {
        int y;
        BOOL bMaximized, bSizeGreyed, bThickFrame;
        int nHitTest;
        std::vector<UINT> sysCommands;
    } cases[] = {
        {kTop, FALSE, FALSE, TRUE, HTTOP, {SC_SIZE + 3}},
        {kMiddle, FALSE, FALSE, TRUE, HTCAPTION, {SC_MOVE + 2}},
        {kTop, FALSE, FALSE, FALSE, HTCAPTION, {SC_MOVE + 2}},
        {kTop, FALSE, TRUE, TRUE, HTTOP, {}},
        {kMiddle, FALSE, TRUE, TRUE, HTCAPTION, {SC_MOVE + 2}},
        {kTop, TRUE, FALSE, TRUE, HTCAPTION, {}},
        {kMiddle, TRUE, FALSE, TRUE, HTCAPTION, {}},
    };
    // A fresh fixture for each case, so a style change or a greyed size item does not carry over
    // to the next case.
    for (const auto& c : cases) {
        InputFixture fx;
        ASSERT_NE(fx.m_pRibbon->GetFrameIntegration(), nullptr);
        // Without WS_THICKFRAME the frame cannot be sized, so the top edge counts as caption
        // (third case).
        fx.SetFrameStyle(c.bMaximized ? WS_MAXIMIZE : 0, c.bThickFrame ? 0 : WS_THICKFRAME);
        // With SC_SIZE greyed, the top edge still hit-tests as HTTOP, but the press produces no
        // command (fourth case).
        if (c.bSizeGreyed) ::EnableMenuItem(::GetSystemMenu(fx.m_hFrame, FALSE), SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
        const CPoint pt = fx.CaptionPoint(c.y == kMiddle ? fx.m_pRibbon->m_rcCaption.bottom - 2 : c.y);
        EXPECT_EQ(fx.m_pRibbon->HitTestCaption(pt), c.nHitTest) << c.y << c.bMaximized << c.bThickFrame;
        // The press turns the hit test into a system command; a maximised frame gets none at
        // either height.
        fx.Send(WM_LBUTTONDOWN, pt);
        EXPECT_EQ(fx.m_pFrame->m_sysCommands, c.sysCommands) << c.y << c.bMaximized << c.bSizeGreyed << c.bThickFrame;
    }
}

TEST(RibbonBarInput, AnEdgePressSizesFromThatEdge) {
    const struct {
        int nHitTest;
        UINT nExpected;
    } cases[] = {
        {HTLEFT, SC_SIZE + 1}, {HTRIGHT, SC_SIZE + 2}, {HTTOP, SC_SIZE + 3}, {HTBOTTOMRIGHT, SC_SIZE + 8},
        {HTCAPTION, SC_MOVE + 2},
    };
    InputFixture fx;
    for (const auto& c : cases) {
        // Cleared for each case, so each comparison sees only the command from one press.
        fx.m_pFrame->m_sysCommands.clear();
        fx.m_pRibbon->OnCaptionButtonDown(c.nHitTest);
        EXPECT_EQ(fx.m_pFrame->m_sysCommands, std::vector<UINT>{c.nExpected}) << c.nHitTest;
    }
    // Codes that are neither the caption nor an edge do nothing.
    fx.m_pFrame->m_sysCommands.clear();
    for (int nHitTest : {HTCLIENT, HTNOWHERE, HTCLOSE}) fx.m_pRibbon->OnCaptionButtonDown(nHitTest);
    EXPECT_TRUE(fx.m_pFrame->m_sysCommands.empty());
}

TEST(RibbonBarInput, DoubleClickingTheSelectedTabTwiceMinimisesThenRestores) {
    // Both settings of m_bMinimizeOnDoubleClick are tried; with FALSE the first double click must
    // leave the ribbon as it is.
    for (BOOL bOption : {TRUE, FALSE}) {
        InputFixture fx;
        fx.m_pRibbon->m_bMinimizeOnDoubleClick = bOption;
        // The single click first selects tab 1, so the double clicks that follow land on the
        // selected tab.
        fx.Click(fx.TabPoint(1), FALSE);
        ASSERT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[1]) << "a press selects the tab";
        fx.Click(fx.TabPoint(1), TRUE);
        EXPECT_EQ(fx.m_pRibbon->IsMinimized(), bOption);
        // Lays out again before the second double click, so the tab rectangles match the current
        // state.
        fx.Layout(600);
        // The second double click leaves the ribbon restored under either setting, and tab 1 stays
        // selected.
        fx.Click(fx.TabPoint(1), TRUE);
        EXPECT_FALSE(fx.m_pRibbon->IsMinimized()) << bOption;
        EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[1]) << bOption;
        // Neither clicks nor double clicks on a tab reach the frame as system commands.
        EXPECT_TRUE(fx.m_pFrame->m_sysCommands.empty());
    }
}

TEST(RibbonBarInput, TheFramesWheelSwitchesTabsWithDeltaZeroCountingAsForward) {
    const struct {
        short nDelta;
        int nExpected;
    } cases[] = {{0, 2}, {-WHEEL_DELTA, 2}, {WHEEL_DELTA, 0}, {-1, 2}};
    for (const auto& c : cases) {
        InputFixture fx;
        // SW_SHOWNA shows the ribbon without activating it.
        fx.m_pRibbon->ShowWindow(SW_SHOWNA);
        fx.pTabs->SetSelectedItem(fx.tabs[1]);
        ::SendMessageA(fx.m_hFrame, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.nDelta)), 0);
        EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[c.nExpected]) << c.nDelta;
    }
}

TEST(RibbonBarInput, TheWheelOverTheRibbonSwitchesTabsBeforeTheFrameSeesIt) {
    // The pointer is shared with other test programs and stays where it is: the frame moves so
    // that the ribbon lies under it, or away from it.
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    const struct {
        short nDelta;
        BOOL bOver;
        int nExpected;
    } cases[] = {{-WHEEL_DELTA, TRUE, 2}, {0, TRUE, 2}, {WHEEL_DELTA, TRUE, 0}, {-WHEEL_DELTA, FALSE, 1}};
    for (const auto& c : cases) {
        InputFixture fx;
        fx.m_pRibbon->ShowWindow(SW_SHOWNA);
        fx.pTabs->SetSelectedItem(fx.tabs[1]);
        CRect rcFrame, rcRibbon;
        fx.m_pFrame->GetWindowRect(&rcFrame);
        fx.m_pRibbon->GetWindowRect(&rcRibbon);
        // Away from the ribbon, the target lies a frame height plus a ribbon height below the
        // pointer, so the moved frame's top ends up below the pointer.
        const CPoint ptTarget(ptCursor.x, c.bOver ? ptCursor.y : ptCursor.y + rcFrame.Height() + rcRibbon.Height());
        // The frame position that puts the ribbon's centre on ptTarget; for example, with the
        // ribbon's centre 300 pixels right of and 60 below the frame's corner, and the target at
        // (500, 400), the frame goes to (200, 340).
        const CPoint ptFrame(ptTarget.x - (rcRibbon.CenterPoint().x - rcFrame.left),
                             ptTarget.y - (rcRibbon.CenterPoint().y - rcFrame.top));
        fx.m_pFrame->SetWindowPos(nullptr, ptFrame.x, ptFrame.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        MSG msg = {};
        msg.hwnd = fx.m_hFrame;
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = MAKEWPARAM(0, static_cast<WORD>(c.nDelta));
        // msg.pt stays zero; the cases differ only in where the frame sits under the real pointer,
        // and only over the ribbon is the message consumed.
        EXPECT_EQ(fx.m_pCommandBars->PreTranslateFrameMessage(&msg), c.bOver) << c.nDelta << c.bOver;
        // When the message is not consumed, tab 1 stays selected.
        EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[c.nExpected]) << c.nDelta << c.bOver;
    }
}

TEST(RibbonBarInput, AGroupThatGoesIsNoLongerTheHotOne) {
    // Each case takes the highlighted group away in a different way.
    const struct {
        const char* pszName;
        void (*remove)(CKLVRibbonTab* pTab);
    } cases[] = {
        {"its tab is removed", [](CKLVRibbonTab* pTab) { pTab->Remove(); }},
        {"its tab's groups are removed", [](CKLVRibbonTab* pTab) { pTab->GetGroups()->RemoveAll(); }},
    };
    for (const auto& c : cases) {
        InputFixture fx;
        fx.AddGroupButton(100);
        fx.Layout(600);
        // As the mouse leaves it hot (an active frame is needed for the mouse to do it).
        fx.m_pRibbon->m_pHighlightedGroup = fx.tabs[0]->GetGroups()->GetAt(0);
        c.remove(fx.tabs[0]);
        // Once its group is gone, the ribbon must report no highlighted group.
        EXPECT_EQ(fx.m_pRibbon->GetHighlightedGroup(), nullptr) << c.pszName;
        // The mouse-leave that follows must run with the highlight already cleared.
        fx.m_pRibbon->SendMessage(WM_MOUSELEAVE);
    }
}

TEST(RibbonBarInput, TheContextMenuOffersWhatFitsTheControl) {
    enum Target { groupButton, quickAccessButton, customizeButton };
    // kLabel and kToolbars name the ids whose values the cases do not spell out.
    const int kLabel = CKLVRibbonBar::idQuickAccessCommandsLabel;
    const int kToolbars = static_cast<int>(CKLVCommandBars::idToolBarsList);
    const struct {
        Target target;
        BOOL bBelow, bCustomizable;
        std::vector<int> ids;   // 0: a command list item
    } cases[] = {
        {groupButton, FALSE, TRUE, {9606, 9607, 9608, 9612}},
        {groupButton, TRUE, TRUE, {9606, 9607, 9610, 9612}},
        {groupButton, FALSE, FALSE, {9607, 9608, 9612}},
        {quickAccessButton, FALSE, TRUE, {9605, 9607, 9608, 9612}},
        {customizeButton, FALSE, TRUE, {kLabel, 0, 9607, 9608, 9612}},
        {customizeButton, TRUE, FALSE, {9607, 9610, 9612}},
    };
    for (const auto& c : cases) {
        InputFixture fx;
        CKLVRibbonBar* pRibbon = fx.m_pRibbon;
        // Its id differs from 57604, the tool bar's one command, so the group button is not on the
        // tool bar.
        CKLVControl* pGrouped = fx.AddGroupButton(57603);
        // The tool bar's default set: one command.
        pRibbon->GetQuickAccessControls()->Append(new CKLVControlButton)->m_nId = 57604;
        // This must follow the Append, so that the recorded default set includes the command.
        pRibbon->GetQuickAccessControls()->CreateOriginalControls();
        pRibbon->SetQuickAccessBelow(c.bBelow);
        pRibbon->m_bQuickAccessCustomizable = c.bCustomizable;
        CKLVControl* pTarget = c.target == groupButton        ? pGrouped
                               : c.target == customizeButton ? pRibbon->GetCustomizePopup()
                                                             : pRibbon->GetQuickAccessControls()->GetAt(0);
        // Only the tool bar context menu message is recorded, so m_recorded shows how often the
        // frame was asked.
        fx.m_pFrame->m_watched = {CKLVCommandBars::msgToolBarContextMenu};
        const long nRefs = pTarget->GetRefCount();
        CKLVCommandBar* pMenu = pRibbon->CreateContextMenu(pTarget);
        ASSERT_NE(pMenu, nullptr);
        // The customize button keeps its menu: the menu must not keep the button in turn.
        EXPECT_EQ(pTarget->GetRefCount(), nRefs + (c.target == customizeButton ? 0 : 1));
        EXPECT_EQ(fx.m_pFrame->m_recorded.size(), 1u) << "the frame may change the menu first";
        EXPECT_EQ(VisibleIds(pMenu), c.ids) << c.target << c.bBelow << c.bCustomizable;
        EXPECT_NE(FindItem(pMenu, kToolbars), nullptr) << "the tool bar list";
        // Command list entries appear with id 0, never under idQuickAccessCommandList.
        EXPECT_EQ(FindItem(pMenu, CKLVRibbonBar::idQuickAccessCommandList), nullptr);
        // The customize item is expected in every case; its caption is "Customize" exactly when
        // the tool bar cannot be customised.
        const CString strMore = FindItem(pMenu, CKLVRibbonBar::idCustomizeCommands)->GetCaption();
        EXPECT_EQ(strMore == "Customize", !c.bCustomizable) << static_cast<LPCTSTR>(strMore);
        // The test owns the menu and releases it.
        pMenu->InternalRelease();
    }
}

TEST(RibbonBarInput, ContextCommandsChangeTheQuickAccessToolBarAndTheMinimisedState) {
    InputFixture fx;
    CKLVRibbonBar* pRibbon = fx.m_pRibbon;
    CKLVRibbonQuickAccessControls* pQuickAccess = pRibbon->GetQuickAccessControls();
    CKLVControl* pGrouped = fx.AddGroupButton(57603);
    // Opens pTarget's context menu, checks that item nId exists and is visible, executes it, then
    // releases the menu.
    auto run = [&](CKLVControl* pTarget, UINT nId) {
        CKLVCommandBar* pMenu = pRibbon->CreateContextMenu(pTarget);
        ASSERT_NE(pMenu, nullptr);
        CKLVControl* pItem = FindItem(pMenu, nId);
        ASSERT_NE(pItem, nullptr) << nId;
        ASSERT_TRUE(pItem->IsVisible()) << nId;
        pItem->OnExecute();
        pMenu->InternalRelease();
    };
    run(pGrouped, CKLVRibbonBar::idAddToQuickAccess);
    ASSERT_EQ(pQuickAccess->GetCount(), 1);
    CKLVControl* pAdded = pQuickAccess->GetAt(0);
    EXPECT_NE(pAdded, pGrouped) << "the tool bar holds a clone";
    EXPECT_EQ(pAdded->GetId(), 57603);
    // The clone is also in the ribbon's own collection, at index 0.
    EXPECT_EQ(pRibbon->GetControl(0), pAdded);

    // The command is on the tool bar now: its menu offers remove, not add.
    CKLVCommandBar* pMenu = pRibbon->CreateContextMenu(pGrouped);
    EXPECT_FALSE(FindItem(pMenu, CKLVRibbonBar::idAddToQuickAccess)->IsVisible());
    pMenu->InternalRelease();
    // The removal runs from the clone's own menu.
    run(pAdded, CKLVRibbonBar::idRemoveFromQuickAccess);
    EXPECT_EQ(pQuickAccess->GetCount(), 0);
    // The source button still belongs to the first group.
    EXPECT_EQ(pRibbon->FindGroupOf(pGrouped), fx.tabs[0]->GetGroups()->GetAt(0)) << "the original stays";

    // One item toggles the state: it minimises, then shows as checked, then restores.
    run(pGrouped, CKLVRibbonBar::idMinimizeRibbon);
    EXPECT_TRUE(pRibbon->IsMinimized());
    pMenu = pRibbon->CreateContextMenu(pGrouped);
    EXPECT_TRUE(FindItem(pMenu, CKLVRibbonBar::idMinimizeRibbon)->GetChecked());
    pMenu->InternalRelease();
    run(pGrouped, CKLVRibbonBar::idMinimizeRibbon);
    EXPECT_FALSE(pRibbon->IsMinimized());

    run(pGrouped, CKLVRibbonBar::idShowQuickAccessBelow);
    EXPECT_TRUE(pRibbon->IsQuickAccessBelow());
    run(pGrouped, CKLVRibbonBar::idShowQuickAccessAbove);
    EXPECT_FALSE(pRibbon->IsQuickAccessBelow());

    // "Customize" goes to the frame, as a command when it does not answer the notification.
    fx.m_pFrame->m_watched = {WM_COMMAND};
    run(pGrouped, CKLVRibbonBar::idCustomizeCommands);
    ASSERT_EQ(fx.m_pFrame->m_recorded.size(), 1u);
    // The low word of the recorded WM_COMMAND's wParam is the command id.
    EXPECT_EQ(LOWORD(fx.m_pFrame->m_recorded[0].wParam), CKLVRibbonBar::idCustomizeCommands);
}

TEST(RibbonBarInput, ARightPressOnAGroupsCaptionIsForTheGroupsButton) {
    InputFixture fx;
    CKLVControl* pButton = fx.AddGroupButton(57603);
    CKLVRibbonGroup* pGroup = fx.tabs[0]->GetGroups()->GetAt(0);
    // The tool bar entry added from the group button later carries this id 7.
    pGroup->m_nId = 7;
    fx.Layout(600);
    const CRect rc = pGroup->GetRect();
    EXPECT_EQ(fx.m_pRibbon->GetContextMenuControl(pButton->GetRect().CenterPoint()), pButton);
    // A point just inside the group's top right covers neither the button nor the caption, so
    // there is no control.
    EXPECT_EQ(fx.m_pRibbon->GetContextMenuControl(CPoint(rc.right - 2, rc.top + 1)), nullptr) << "above the caption";
    // The group is not collapsed: its button exists for the menu but stays hidden.
    CKLVControl* pGroupButton = fx.m_pRibbon->GetContextMenuControl(CPoint(rc.left + 1, rc.bottom - 2));
    ASSERT_NE(pGroupButton, nullptr);
    // The group's control popup stands for the whole group in the menu.
    EXPECT_EQ(pGroupButton, static_cast<CKLVControl*>(pGroup->GetControlPopup()));
    EXPECT_FALSE(pGroupButton->IsVisible());
    CKLVCommandBar* pMenu = fx.m_pRibbon->CreateContextMenu(pGroupButton);
    FindItem(pMenu, CKLVRibbonBar::idAddToQuickAccess)->OnExecute();
    pMenu->InternalRelease();
    ASSERT_EQ(fx.m_pRibbon->GetQuickAccessControls()->GetCount(), 1);
    // Adding the group puts one control with the group's id on the tool bar.
    EXPECT_EQ(fx.m_pRibbon->GetQuickAccessControls()->GetAt(0)->GetId(), 7);
}

TEST(RibbonBarInput, TheCustomizeButtonsCopyInTheMorePopupOpensTheQuickAccessMenu) {
    InputFixture fx;
    // Twelve buttons are more than fit at 300 pixels, so the more popup becomes visible.
    for (int i = 0; i < 12; ++i) fx.m_pRibbon->GetQuickAccessControls()->Append(new CKLVControlButton)->SetCaption("Cmd");
    // The controls' own layout request must not undo this narrow layout at the window's width.
    fx.Layout(300);
    auto* pMore = static_cast<CKLVControlPopup*>(fx.m_pRibbon->GetMorePopup());
    ASSERT_TRUE(pMore->IsVisible());
    // Opening the popup fills its command bar; the last item is expected to be the customize
    // button's copy.
    ASSERT_TRUE(pMore->OnSetPopup(TRUE));
    CKLVCommandBar* pMorePopup = pMore->GetCommandBar();
    auto* pCopy = dynamic_cast<CKLVRibbonBarControlQuickAccessPopup*>(pMorePopup->GetControl(pMorePopup->GetControlCount() - 1));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetRibbonBar(), fx.m_pRibbon);
    const long nRefs = pCopy->GetRefCount();
    CKLVCommandBar* pMenu = fx.m_pRibbon->CreateContextMenu(pCopy);
    ASSERT_NE(pMenu, nullptr);
    EXPECT_NE(FindItem(pMenu, CKLVRibbonBar::idQuickAccessCommandsLabel), nullptr) << "the customize button's menu";
    // Like the customize button itself, the copy gains no reference from its menu.
    EXPECT_EQ(pCopy->GetRefCount(), nRefs);
    pMenu->InternalRelease();
}

TEST(RibbonBarInput, AHiddenQuickAccessToolBarLeavesTheBarsOrdinaryMenu) {
    InputFixture fx;
    // Hides the quick access tool bar; the ribbon's ordinary menu is then all that remains.
    fx.m_pRibbon->m_bQuickAccessVisible = FALSE;
    fx.m_pFrame->m_watched = {CKLVCommandBars::msgToolBarContextMenu};
    // The ribbon is the only bar and lists no tool bars: nothing is left to show.
    EXPECT_EQ(fx.m_pRibbon->CreateContextMenu(fx.AddGroupButton(57603)), nullptr);
    ASSERT_EQ(fx.m_pFrame->m_recorded.size(), 1u);
    // The frame's notification carries the ribbon itself as wParam.
    EXPECT_EQ(fx.m_pFrame->m_recorded[0].wParam, reinterpret_cast<WPARAM>(fx.m_pRibbon));
}

}  // namespace
}  // namespace ribbon_test
