// SPDX-License-Identifier: Apache-2.0
// The ribbon's tab row: the site may cancel a tab change and hears of it after, hiding the
// selected tab moves the selection, a minimised ribbon pops the tab up, controls of other tabs'
// groups hide, and accessibility calls check their arguments.
#include "RibbonFrameTestSupport.h"
#include "toolkit/commandbars/controlbase/ControlButton.h"
#include "toolkit/ribbon/RibbonGroup.h"
#include "toolkit/ribbon/RibbonTabPopupToolBar.h"

#include <gtest/gtest.h>

namespace ribbon_test {
namespace {

using TabsFixture = CRibbonThreeTabsFixture;

// A cancelled change sends only the changing notice, naming the tab asked for, and leaves the
// selection where it was; an allowed change sends changing and then changed, and each notice
// records which tab was selected when it arrived.
TEST(RibbonControlTab, TheSiteMayCancelAChangeAndHearsOfItAfter) {
    TabsFixture fx;
    // Tab 0 is selected first and the notices cleared, so only those of the change under test are
    // counted.
    fx.pTabs->SetSelectedItem(fx.tabs[0]);
    fx.m_pFrame->m_notifications.clear();

    // While this flag is set, the fixture's frame answers the changing notice with a cancel, so
    // the switch to tab 1 must not happen.
    fx.m_pFrame->m_bCancelChanging = TRUE;
    fx.pTabs->SetSelectedItem(fx.tabs[1]);
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[0]);
    // Exactly one notice, because a refused change never reaches the changed notice.
    ASSERT_EQ(fx.m_pFrame->m_notifications.size(), 1u);
    EXPECT_EQ(fx.m_pFrame->m_notifications[0].nCode, CKLVRibbonControlTab::codeTabChanging);
    EXPECT_EQ(fx.m_pFrame->m_notifications[0].pTab, fx.tabs[1]);

    fx.m_pFrame->m_bCancelChanging = FALSE;
    fx.m_pFrame->m_notifications.clear();
    fx.pTabs->SetSelectedItem(fx.tabs[1]);
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[1]);
    ASSERT_EQ(fx.m_pFrame->m_notifications.size(), 2u);
    EXPECT_EQ(fx.m_pFrame->m_notifications[0].nCode, CKLVRibbonControlTab::codeTabChanging);
    // The changing notice comes while tab 0 is still selected and the changed notice comes after
    // tab 1 took over, which fixes the order of the two notices around the switch.
    EXPECT_EQ(fx.m_pFrame->m_notifications[0].pSelectedThen, fx.tabs[0]);
    EXPECT_EQ(fx.m_pFrame->m_notifications[1].nCode, CKLVRibbonControlTab::codeTabChanged);
    EXPECT_EQ(fx.m_pFrame->m_notifications[1].pSelectedThen, fx.tabs[1]);

    // Selecting the selected tab again tells nobody.
    fx.m_pFrame->m_notifications.clear();
    fx.pTabs->SetSelectedItem(fx.tabs[1]);
    EXPECT_TRUE(fx.m_pFrame->m_notifications.empty());
}

// Each case selects a tab, may disable another, then hides one. Traced: {0,0,1,2} hides the
// selected tab 0 with tab 1 disabled, so tab 2 is chosen; {2,1,-1,2} hides an unselected tab and
// the selection stays; {1,1,0,2} skips the disabled tab 0 and lands on 2.
TEST(RibbonControlTab, HidingTheSelectedTabSelectsTheFirstVisibleEnabledOne) {
    const struct {
        int nSelected, nHidden, nDisabled, nExpected;   // -1: none
    } cases[] = {
        {1, 1, -1, 0}, {0, 0, -1, 1}, {0, 0, 1, 2}, {2, 1, -1, 2}, {1, 1, 0, 2},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case, so tabs hidden or disabled in one case do not carry into
        // the next.
        TabsFixture fx;
        fx.pTabs->SetSelectedItem(fx.tabs[c.nSelected]);
        // Disabling comes before hiding, so the new selection that hiding triggers already sees
        // the disabled tab.
        if (c.nDisabled >= 0) fx.tabs[c.nDisabled]->SetEnabled(FALSE);
        fx.tabs[c.nHidden]->SetVisible(FALSE);
        EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[c.nExpected])
            << c.nSelected << " " << c.nHidden << " " << c.nDisabled;
    }
}

// Tabs 0 and 1 each get one group holding one button, which also belongs to the ribbon's controls;
// selecting tab 1 marks tab 0's button with hideOtherTab and hides tab 0's group.
TEST(RibbonControlTab, SelectingHidesTheControlsOfOtherTabsGroups) {
    TabsFixture fx;
    CKLVControl* controls[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* pGroup = fx.tabs[i]->GetGroups()->Insert(new CKLVRibbonGroup);
        controls[i] = fx.m_pRibbon->GetControls()->Append(new CKLVControlButton);
        pGroup->AddControl(controls[i]);
    }
    fx.pTabs->SetSelectedItem(fx.tabs[1]);
    EXPECT_TRUE(controls[0]->GetHideFlags() & CKLVRibbonBar::hideOtherTab);
    EXPECT_FALSE(controls[1]->GetHideFlags() & CKLVRibbonBar::hideOtherTab);
    EXPECT_FALSE(fx.tabs[0]->GetGroups()->GetAt(0)->IsVisible());
    EXPECT_TRUE(fx.tabs[1]->GetGroups()->GetAt(0)->IsVisible());
    // FindGroupOf still finds the group of a control that hideOtherTab has hidden.
    EXPECT_EQ(fx.m_pRibbon->FindGroupOf(controls[0]), fx.tabs[0]->GetGroups()->GetAt(0));

    // A control that leaves the ribbon leaves its group.
    fx.m_pRibbon->GetControls()->Remove(controls[0]);
    // Removing the control from the ribbon's collection leaves the group empty as well.
    EXPECT_EQ(fx.tabs[0]->GetGroups()->GetAt(0)->GetControlCount(), 0);
    // A group that removes its control takes it out of the ribbon too, which frees it.
    CKLVRibbonGroup* pGroup = fx.tabs[1]->GetGroups()->GetAt(0);
    const int nCount = fx.m_pRibbon->GetControlCount();
    // The extra reference keeps the button alive once the ribbon drops its own, so its count and
    // group can still be checked before the final release frees it.
    controls[1]->InternalAddRef();
    pGroup->RemoveControl(0);
    EXPECT_EQ(pGroup->GetControlCount(), 0);
    EXPECT_EQ(fx.m_pRibbon->GetControlCount(), nCount - 1);
    // The one reference left is the test's, so the ribbon and the group have both released theirs.
    EXPECT_EQ(controls[1]->GetRefCount(), 1);
    EXPECT_EQ(CKLVRibbonGroup::Of(controls[1]), nullptr);
    controls[1]->InternalRelease();
}

// Minimising clears the selection and opens nothing; selecting a tab then opens a popup tool bar
// right below that tab, as wide as the ribbon and as tall as its groups, showing a copy of the
// tab.
TEST(RibbonControlTab, AMinimisedRibbonPopsTheTabUpAndClosingClearsTheSelection) {
    TabsFixture fx;
    fx.pTabs->SetSelectedItem(fx.tabs[0]);
    fx.m_pRibbon->SetMinimized(TRUE);
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), nullptr);
    EXPECT_FALSE(fx.pTabs->GetPopuped());

    fx.pTabs->SetSelectedItem(fx.tabs[2]);
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[2]);
    EXPECT_TRUE(fx.pTabs->GetPopuped());
    // dynamic_cast checks that the popup bar is of the tab popup type, not only that one exists.
    auto* pPopup = dynamic_cast<CKLVRibbonTabPopupToolBar*>(fx.pTabs->GetPopupBar());
    ASSERT_NE(pPopup, nullptr);
    ASSERT_NE(pPopup->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(pPopup->GetSafeHwnd()));
    ASSERT_NE(pPopup->GetTab(), fx.tabs[2]) << "the popup shows a copy of the tab";
    EXPECT_EQ(pPopup->GetTab()->m_nId, fx.tabs[2]->m_nId);
    // The tab's rect is in the ribbon's client coordinates, so it is converted to screen
    // coordinates before being compared with the popup's window rect.
    CRect rcPopup, rcRibbon, rcTab = fx.tabs[2]->GetRect();
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcPopup);
    ::GetWindowRect(fx.m_pRibbon->GetSafeHwnd(), &rcRibbon);
    fx.m_pRibbon->ClientToScreen(&rcTab);
    EXPECT_EQ(rcPopup.top, rcTab.bottom);
    EXPECT_EQ(rcPopup.Width(), rcRibbon.Width());
    EXPECT_EQ(rcPopup.Height(), fx.m_pRibbon->GetGroupsHeight());

    // The popup ending its tracking (a click elsewhere) closes it the same way.
    pPopup->SetTrackingMode(0);
    // Closing through tracking clears the popup bar and the selected tab, not only the popup flag.
    EXPECT_FALSE(fx.pTabs->GetPopuped());
    EXPECT_EQ(fx.pTabs->GetPopupBar(), nullptr);
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), nullptr);
    fx.pTabs->SetSelectedItem(fx.tabs[2]);
    EXPECT_TRUE(fx.pTabs->GetPopuped());
    // OnSetPopup(FALSE) closes the popup directly, with the same result as the popup ending its
    // tracking.
    fx.pTabs->OnSetPopup(FALSE);
    EXPECT_FALSE(fx.pTabs->GetPopuped());
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), nullptr);
    // So the next click on the same tab opens it again.
    fx.pTabs->SetSelectedItem(fx.tabs[2]);
    EXPECT_TRUE(fx.pTabs->GetPopuped());

    // Not minimised, or with no tab, nothing pops up.
    fx.pTabs->OnSetPopup(FALSE);
    fx.m_pRibbon->SetMinimized(FALSE);
    // OnSetPopup(TRUE) returns FALSE when the ribbon is not minimised, and no popup is shown.
    EXPECT_FALSE(fx.pTabs->OnSetPopup(TRUE));
    EXPECT_FALSE(fx.pTabs->GetPopuped());
}

// With tab 1 disabled and no tab selected, moving forward first lands on tab 0 and then skips to
// 2; at the last tab it stays instead of wrapping, and moving back from 2 skips 1 to reach 0.
TEST(RibbonControlTab, SelectNextTabSkipsHiddenAndDisabledTabs) {
    TabsFixture fx;
    fx.tabs[1]->SetEnabled(FALSE);
    fx.m_pRibbon->SelectNextTab(TRUE);
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[0]);
    fx.m_pRibbon->SelectNextTab(TRUE);
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[2]);
    fx.m_pRibbon->SelectNextTab(TRUE);
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[2]);
    fx.m_pRibbon->SelectNextTab(FALSE);
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[0]);
}

// Builds the child id the accessibility calls take, a VT_I4 VARIANT; by the expectations below, 0
// names the tab row itself and 1 to 3 name the tabs.
VARIANT Child(long nChild) {
    VARIANT var;
    var.vt = VT_I4;
    var.lVal = nChild;
    return var;
}

TEST(RibbonControlTab, AccessibleCallsAnswerRolesAndRefuseBadArguments) {
    TabsFixture fx;
    fx.pTabs->SetSelectedItem(fx.tabs[1]);
    VARIANT var;
    // Child 0 answers as the tab list and child 2 as a page tab that is selected, since tabs[1] is
    // selected, so tab ids count from 1.
    ASSERT_EQ(fx.pTabs->GetAccessibleRole(Child(0), &var), S_OK);
    EXPECT_EQ(var.lVal, ROLE_SYSTEM_PAGETABLIST);
    ASSERT_EQ(fx.pTabs->GetAccessibleRole(Child(2), &var), S_OK);
    EXPECT_EQ(var.lVal, ROLE_SYSTEM_PAGETAB);
    ASSERT_EQ(fx.pTabs->GetAccessibleState(Child(2), &var), S_OK);
    EXPECT_TRUE(var.lVal & STATE_SYSTEM_SELECTED);
    ASSERT_EQ(fx.pTabs->GetAccessibleState(Child(1), &var), S_OK);
    EXPECT_FALSE(var.lVal & STATE_SYSTEM_SELECTED);
    EXPECT_TRUE(var.lVal & STATE_SYSTEM_SELECTABLE);
    LONG nCount = 0;
    ASSERT_EQ(fx.pTabs->GetAccessibleChildCount(&nCount), S_OK);
    EXPECT_EQ(nCount, 3);
    BSTR bstr = nullptr;
    // Child 3 is the third tab, whose name the fixture sets to View; the caller frees the returned
    // BSTR.
    ASSERT_EQ(fx.pTabs->GetAccessibleName(Child(3), &bstr), S_OK);
    EXPECT_STREQ(bstr, L"View");
    ::SysFreeString(bstr);
    // The default action on a tab child selects that tab.
    EXPECT_EQ(fx.pTabs->AccessibleDoDefaultAction(Child(3)), S_OK);
    EXPECT_EQ(fx.m_pRibbon->GetSelectedTab(), fx.tabs[2]);

    LONG x = 0, y = 0, cx = 0, cy = 0;
    // With three tabs the last valid child id is 3; -1, 4 and 100 lie outside, and every call
    // refuses them with E_INVALIDARG.
    for (long nChild : {-1L, 4L, 100L}) {
        EXPECT_EQ(fx.pTabs->GetAccessibleRole(Child(nChild), &var), E_INVALIDARG) << nChild;
        EXPECT_EQ(fx.pTabs->GetAccessibleState(Child(nChild), &var), E_INVALIDARG) << nChild;
        EXPECT_EQ(fx.pTabs->GetAccessibleName(Child(nChild), &bstr), E_INVALIDARG) << nChild;
        EXPECT_EQ(fx.pTabs->GetAccessibleDefaultAction(Child(nChild), &bstr), E_INVALIDARG) << nChild;
        EXPECT_EQ(fx.pTabs->AccessibleLocation(&x, &y, &cx, &cy, Child(nChild)), E_INVALIDARG) << nChild;
        EXPECT_EQ(fx.pTabs->AccessibleDoDefaultAction(Child(nChild)), E_INVALIDARG) << nChild;
    }
    // A null out-pointer is refused even when the child id is valid.
    EXPECT_EQ(fx.pTabs->GetAccessibleRole(Child(1), nullptr), E_INVALIDARG);
    EXPECT_EQ(fx.pTabs->GetAccessibleState(Child(1), nullptr), E_INVALIDARG);
    EXPECT_EQ(fx.pTabs->GetAccessibleName(Child(1), nullptr), E_INVALIDARG);
    EXPECT_EQ(fx.pTabs->GetAccessibleChildCount(nullptr), E_INVALIDARG);
    EXPECT_EQ(fx.pTabs->AccessibleLocation(nullptr, &y, &cx, &cy, Child(1)), E_INVALIDARG);
    EXPECT_EQ(fx.pTabs->AccessibleHitTest(0, 0, nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace ribbon_test
