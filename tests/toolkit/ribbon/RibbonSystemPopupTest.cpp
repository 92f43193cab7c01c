// SPDX-License-Identifier: Apache-2.0
// The system button's popup: its bottom buttons placed right to left in the bottom border, the
// mouse left to the system button under it, and the recent file list rebuilt as numbered list
// items after its caption.
#include "RibbonFrameTestSupport.h"
#include "support/FlatPaintManagerTheme.h"
#include "classlib/RecentFileList.h"
#include "toolkit/commandbars/controlbase/ControlPopup.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/ribbon/RibbonCaptionControls.h"
#include "toolkit/ribbon/RibbonSystemPopupBar.h"
#include "toolkit/ribbon/RibbonSystemPopupControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A deleter for bars held by unique_ptr: instead of deleting, it calls InternalRelease, so the
// pointer gives up the reference it holds.
struct ReleaseBar {
    void operator()(CKLVCommandBar* p) const { p->InternalRelease(); }
};
template <class T>
using BarPtr = std::unique_ptr<T, ReleaseBar>;

// Adds the control to the bar under the given id, then sets its caption.
CKLVControl* AddControl(CKLVCommandBar* pBar, CKLVControl* pControl, int nId, LPCTSTR lpszCaption) {
    pBar->GetControls()->Add(pControl, nId);
    pControl->SetCaption(lpszCaption);
    return pControl;
}

// With the flat test theme, the borders are 6, 18, 6 and 29. The system popup buttons are placed
// from the right in the order they are added. "Options", added first, ends at cx - 6 + 1, and
// "Exit" ends 6 pixels left of Options' left edge. Both span from cy - 25 to cy - 3, inside the
// 29-pixel bottom border.
TEST(RibbonSystemPopup, BottomButtonsSitRightToLeftInTheBottomBorder) {
    CKLVFlatTestTheme::Register();
    CKLVPaintManager::SetTheme(0);
    BarPtr<CKLVRibbonSystemPopupBar> pBar(new CKLVRibbonSystemPopupBar);
    CRect rcBorders;
    pBar->GetBorders(rcBorders);
    EXPECT_EQ(rcBorders, CRect(6, 18, 6, 29));
    CKLVControl* pCommand = AddControl(pBar.get(), new CKLVControlButton, 100, "New");
    CKLVControl* pRight = AddControl(pBar.get(), new CKLVRibbonControlSystemPopupBarButton, 101, "Options");
    CKLVControl* pLeft = AddControl(pBar.get(), new CKLVRibbonControlSystemPopupBarButton, 102, "Exit");
    const CSize sz = pBar->CalcDynamicLayout(0, 0);
    ASSERT_GT(sz.cx, 0);
    EXPECT_EQ(pRight->GetRect().right, sz.cx - 6 + 1);
    EXPECT_EQ(pLeft->GetRect().right, pRight->GetRect().left - 6);
    for (CKLVControl* pButton : {pRight, pLeft}) {
        EXPECT_TRUE(pButton->IsVisible());
        EXPECT_GT(pButton->GetRect().Width(), 0);
        EXPECT_EQ(pButton->GetRect().top, sz.cy - 25);
        EXPECT_EQ(pButton->GetRect().bottom, sz.cy - 3);
    }
    // The buttons take no room among the other controls.
    EXPECT_LE(pCommand->GetRect().bottom, sz.cy - 29);
    EXPECT_EQ(pCommand->GetRect().top, 18);
    EXPECT_FALSE(pBar->IsGripperVisible());
    EXPECT_TRUE(pBar->GetSecondColumnRect().IsRectEmpty());

    // A control that starts a second column puts the column's background from its left edge on.
    CKLVControl* pColumn = AddControl(pBar.get(), new CKLVControlButton, 103, "Recent");
    // flagWrapRow makes this control start a new column. The second column's rectangle then runs
    // from its left edge to the right border at cx - 6, and from the top border at 18 down to the
    // bottom border at cy - 29.
    pColumn->SetFlags(CKLVControl::flagWrapRow);
    const CSize szTwo = pBar->CalcDynamicLayout(0, 0);
    ASSERT_TRUE(pColumn->GetWrap());
    EXPECT_GT(pColumn->GetRect().left, pCommand->GetRect().left);
    EXPECT_EQ(pBar->GetSecondColumnRect(), CRect(pColumn->GetRect().left, 18, szTwo.cx - 6, szTwo.cy - 29));
}

// A system popup with a window (hidden) at a known place.
class CPlacedSystemPopup : public CKLVRibbonSystemPopupBar {
public:
    // Creates the popup's window and moves it to rc, so the hit tests and exclude checks below
    // have a real screen rectangle. Returns FALSE if the window cannot be created.
    BOOL Place(CRect rc) {
        if (!CreatePopupWindow()) return FALSE;
        MoveWindow(rc, FALSE);
        return TRUE;
    }
};

TEST(RibbonSystemPopup, LeavesItsButtonTheMouseAndReachesOverIt) {
    ribbon_test::CRibbonFrameFixture fx;
    auto* pButton = static_cast<CKLVRibbonControlSystemButton*>(
        fx.m_pRibbon->GetControls()->Append(new CKLVRibbonControlSystemButton));
    fx.m_pRibbon->SetSystemButton(pButton);
    fx.Layout(600);
    CRect rcButton = pButton->GetRect();
    ASSERT_FALSE(rcButton.IsRectEmpty());
    // The popup window is placed in screen coordinates, so the button's rectangle is converted to
    // match.
    fx.m_pRibbon->ClientToScreen(&rcButton);

    auto* pPopup = new CPlacedSystemPopup;
    pButton->SetCommandBar(pPopup);
    // Once the popup is handed to the button, the test drops its own reference and never releases
    // the popup itself.
    pPopup->InternalRelease();
    // The popup is pointed at its button here; the pointer is cleared again before the window is
    // destroyed.
    pPopup->m_pControlPopup = pButton;
    // The popup's window covers the lower half of the button and goes on below it.
    const int nMiddle = rcButton.top + rcButton.Height() / 2;
    // The window starts at the button's vertical middle and is 200 wide and 150 high.
    ASSERT_TRUE(pPopup->Place(CRect(rcButton.left, nMiddle, rcButton.left + 200, nMiddle + 150)));
    const struct {
        const char* pszName;
        CPoint pt;
        int nHit;
    } cases[] = {
        {"over the button", CPoint(rcButton.left + 2, rcButton.bottom - 2), CKLVHookedPopupBar::hitOutside},
        {"beside the button", CPoint(rcButton.right + 5, rcButton.bottom - 2), CKLVHookedPopupBar::hitInside},
        {"below the button", CPoint(rcButton.left + 2, rcButton.bottom + 5), CKLVHookedPopupBar::hitInside},
        {"outside the popup", CPoint(rcButton.left + 300, rcButton.bottom + 5), CKLVHookedPopupBar::hitOutside},
    };
    // A point over the button's lower half lies inside the popup window, yet it counts as outside,
    // so the mouse goes to the button. Points beside or below the button are inside. A point 300
    // to the right is past the 200-wide window.
    for (const auto& c : cases) EXPECT_EQ(pPopup->HitTestPopup(c.pt), c.nHit) << c.pszName;

    // Opened from the button of a ribbon with a caption band and a tab row, the popup's excluded
    // rectangle ends 18 pixels above the button's bottom.
    CRect rcExclude = pButton->GetRect();
    pPopup->AdjustExcludeRect(rcExclude, FALSE);
    EXPECT_EQ(rcExclude.bottom, pButton->GetRect().bottom - 18);
    EXPECT_EQ(rcExclude.top, pButton->GetRect().top);
    // The link to the button is cleared before the window is destroyed.
    pPopup->m_pControlPopup = nullptr;
    pPopup->DestroyWindow();
}

// The page is a popup whose parent control is in the system popup, and GetSystemPopupBar reaches
// the system popup through m_pControlPopup. With the system window 400 high, the page must be at
// least 400 - 18 - 29 - 2 = 351 high. A page that is already taller keeps its own height, and its
// width is unchanged.
TEST(RibbonSystemPopup, APageOpensFlushWithTheContentAndAtLeastAsHighAsIt) {
    CKLVFlatTestTheme::Register();
    CKLVPaintManager::SetTheme(0);
    BarPtr<CPlacedSystemPopup> pSystem(new CPlacedSystemPopup);
    auto* pParent = new CKLVControlPopup;
    AddControl(pSystem.get(), pParent, 200, "Save As");
    BarPtr<CKLVRibbonSystemPopupBarPage> pPage(new CKLVRibbonSystemPopupBarPage);
    AddControl(pPage.get(), new CKLVControlButton, 201, "Page item");
    pPage->m_pControlPopup = pParent;
    ASSERT_EQ(pPage->GetSystemPopupBar(), pSystem.get());

    // Before the system popup has a window the page is an ordinary popup.
    const CSize szAlone = pPage->CalcDynamicLayout(0, 0);
    ASSERT_TRUE(pSystem->Place(CRect(100, 100, 500, 500)));
    const CSize sz = pPage->CalcDynamicLayout(0, 0);
    EXPECT_EQ(sz.cy, std::max<int>(szAlone.cy, 400 - 18 - 29 - 2));
    EXPECT_EQ(sz.cx, szAlone.cx);
    // The exclude rectangle's top moves to the system window's top plus the 18-pixel top border
    // plus 1, which is 119. Its right edge grows by 1, and its left and bottom stay the same.
    CRect rcExclude(300, 150, 480, 172);
    pPage->AdjustExcludeRect(rcExclude, FALSE);
    EXPECT_EQ(rcExclude, CRect(300, 100 + 18 + 1, 481, 172));

    pPage->m_pControlPopup = nullptr;
    pSystem->DestroyWindow();
}

// Overriding GetRecentFileList lets the test supply a list that this class owns.
class CTestRecentFiles : public CKLVRibbonControlSystemRecentFileList {
public:
    CRecentFileList* GetRecentFileList() override { return m_pList.get(); }
    std::unique_ptr<CRecentFileList> m_pList;
};

// The list has 12 slots and 11 of them are filled. The second name contains "&", and the third is
// cut to 260 characters.
TEST(RibbonSystemPopup, RecentFilesBecomeNumberedListItemsAfterTheCaption) {
    BarPtr<CKLVRibbonSystemPopupBar> pBar(new CKLVRibbonSystemPopupBar);
    auto* pList = new CTestRecentFiles;
    AddControl(pBar.get(), pList, 9000, "Recent Documents");
    AddControl(pBar.get(), new CKLVControlButton, 100, "After");
    pList->m_pList = std::make_unique<CRecentFileList>(0, "Recent", "File%d", 12);
    const CString strLong = "C:\\" + CString('n', 256) + ".c";   // 262 characters
    for (int i = 0; i < 11; ++i) (*pList->m_pList)[i].Format("C:\\work\\doc%d.wsdl", i + 1);
    (*pList->m_pList)[1] = "C:\\a&b.wsdl";
    (*pList->m_pList)[2] = strLong.Left(260);

    // The items go right after the list control, at indices 1 to 11 and before "After". The count
    // is the list control, "After" and one item per filled slot, so 2 + 11; the empty twelfth slot
    // adds nothing. Each caption starts with its 1-based number. Numbers 1 to 10 have "&" before
    // their last digit, 11 has none, and an "&" in a path is doubled. Ids run from
    // firstRecentFileId by list index, and each item's tooltip is its full path.
    for (int nPass = 0; nPass < 2; ++nPass) {   // a second rebuild replaces the first one's items
        pList->PrepareDynamicLayout(0);
        CKLVControls* pControls = pBar->GetControls();
        ASSERT_EQ(pControls->GetCount(), 2 + 11);
        const struct {
            int nIndex;
            LPCTSTR lpszCaption;
        } cases[] = {{0, "&1 C:\\work\\doc1.wsdl"}, {1, "&2 C:\\a&&b.wsdl"}, {9, "1&0 C:\\work\\doc10.wsdl"},
                     {10, "11 C:\\work\\doc11.wsdl"}};
        for (const auto& c : cases) {
            CKLVControl* pItem = pControls->GetAt(1 + c.nIndex);
            ASSERT_NE(dynamic_cast<CKLVRibbonControlSystemPopupBarListItem*>(pItem), nullptr);
            EXPECT_STREQ(pItem->GetCaption(), c.lpszCaption);
            EXPECT_EQ(pItem->GetId(), CKLVRibbonControlSystemRecentFileList::firstRecentFileId + c.nIndex);
            EXPECT_EQ(pItem->GetFlags(), 0x48u);
            EXPECT_STREQ(pItem->m_strTooltipText, (*pList->m_pList)[c.nIndex]);
        }
        // A 260-character name is kept whole.
        EXPECT_STREQ(pControls->GetAt(3)->GetCaption(), "&3 " + strLong.Left(260));
        // "After" is at index 12 on both passes, so the second rebuild left none of the first
        // pass's items behind.
        EXPECT_STREQ(pControls->GetAt(12)->GetCaption(), "After");
    }
}

}  // namespace
