// SPDX-License-Identifier: Apache-2.0
// The properties pane of docking pane 702: its four grids with their items, one grid shown,
// creation run twice, layout under the tool bar and without it, and the focus.
#include "AppTestHost.h"

#include "app/PropertiesPane.h"
#include "app/res/Resource.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridItems.h"
#include "toolkit/propertygrid/PropertyGridView.h"

#include <string>
#include <vector>

using namespace apptest;

namespace {

using PropertiesPaneTest = AppTest;

// Checks the properties pane that the main frame hosts under IDP_PROPERTIES by sending it window
// messages directly and reading its grids back. Pane casts the frame's pane window, and Category
// yields a grid's category only when there is exactly one, so every lookup rests on that
// single-category shape. ExpectItems compares one grid's category caption, its expanded state and
// its children, position by position, with a table of ItemRow entries. The other tests send
// WM_CREATE, WM_SIZE and WM_SETFOCUS and check the visibility, layout and focus that result.
struct ItemRow {
    UINT nID;
    const char* lpszCaption;
    const char* lpszValue;
    // Expected number of entries in the item's constraint list, such as the 10 data types offered
    // by item 715.
    int nOptions;
    // Expected flags after masking with kList: kPlain means an edit without a list button, and
    // kList means both.
    UINT nFlags;
};

// Only these two bits of an item's flags are compared, so any other flag an item carries does not
// affect the check.
const UINT kList = KLVPGItemHasEdit | KLVPGItemHasComboButton;
const UINT kPlain = KLVPGItemHasEdit;

// The static_cast assumes the window registered under IDP_PROPERTIES is a CPropertiesPane, and the
// result is not checked for null.
CPropertiesPane& Pane(CMainFrame& frame) {
    return *static_cast<CPropertiesPane*>(frame.GetPaneWindow(IDP_PROPERTIES));
}

// Returns null both when a grid has no category and when it has two or more, so the caller's
// ASSERT_NE catches either shape.
CKLVPropertyGridItem* Category(CKLVPropertyGrid& grid) {
    CKLVPropertyGridItems* pCategories = grid.GetGridView().GetCategories();
    return pCategories->GetCount() == 1 ? pCategories->GetAt(0) : nullptr;
}

// A failed ASSERT here returns only from this helper, so the test goes on to check the next grid.
void ExpectItems(CKLVPropertyGrid& grid, const char* lpszCategory, const std::vector<ItemRow>& rows) {
    CKLVPropertyGridItem* pCategory = Category(grid);
    ASSERT_NE(pCategory, nullptr) << lpszCategory;
    EXPECT_STREQ(pCategory->GetCaption(), lpszCategory);
    EXPECT_TRUE(pCategory->IsExpanded()) << lpszCategory;
    CKLVPropertyGridItems* pItems = pCategory->GetChilds();
    // The count is asserted before the loop so that rows[i] never reads past the end of the table.
    ASSERT_EQ(pItems->GetCount(), static_cast<int>(rows.size())) << lpszCategory;
    for (int i = 0; i < pItems->GetCount(); ++i) {
        CKLVPropertyGridItem* pItem = pItems->GetAt(i);
        const ItemRow& row = rows[i];
        EXPECT_EQ(pItem->GetID(), row.nID) << row.lpszCaption;
        EXPECT_STREQ(pItem->GetCaption(), row.lpszCaption) << row.nID;
        EXPECT_STREQ(pItem->GetValue(), row.lpszValue) << row.nID;
        EXPECT_EQ(pItem->GetConstraints()->GetCount(), row.nOptions) << row.nID;
        EXPECT_EQ(pItem->GetFlags() & kList, row.nFlags) << row.nID;
    }
}

// The tables follow insertion order, not ID order: Location (707) comes after Library Type (708),
// and in the field grid 719 comes after 723.
TEST_F(PropertiesPaneTest, EachGridHoldsItsItemsInOrderUnderItsCategory) {
    CPropertiesPane& pane = Pane(Frame());
    ASSERT_TRUE(pane.GetSafeHwnd());
    ExpectItems(pane.m_wndProjectGrid, "Protocol Settings",
                {{704, "Name", "", 0, kPlain},
                 {705, "Based Protocol", "TCP", 2, kList},
                 {706, "Target Platform", "Windows", 2, kList},
                 {708, "Library Type", "dll library", 2, kList},
                 {707, "Location", "", 0, kPlain}});
    ExpectItems(pane.m_wndPacketGrid, "Packet Settings",
                {{710, "Name", "", 0, kPlain}, {711, "Type", "", 0, kPlain}});
    ExpectItems(pane.m_wndFieldGrid, "Field Settings",
                {{713, "Name", "", 0, kPlain},
                 {714, "Unit", "byte", 1, kList},
                 {715, "Data Type", "unsigned int", 10, kList},
                 {716, "Max Length", "", 0, kPlain},
                 {717, "Max Count", "", 0, kPlain},
                 {718, "Related Count", "", 0, kList},
                 {721, "Attribute", "fix length", 2, kList},
                 {722, "Variant", "separated by binary 0", 3, kList},
                 {723, "Related Length", "", 0, kList},
                 {719, "Type", "normal data", 5, kList},
                 {724, "Tag", "", 0, kPlain}});
    EXPECT_EQ(pane.m_wndFieldGrid.GetGridView().GetCategories()->FindItem(720), nullptr)
        << "Reinterpret Name has a caption but no item";
    CKLVPropertyGridItem* pUnit = Category(pane.m_wndFieldGrid)->GetChilds()->FindItem(714);
    ASSERT_NE(pUnit, nullptr);
    // Item 714 carries kList and one option yet is read-only, so the value can only be chosen from
    // the list.
    EXPECT_TRUE(pUnit->GetReadOnly()) << "the unit shows a list button but takes no edit";
    CKLVPropertyGridItemConstraints* pTypes = Category(pane.m_wndFieldGrid)->GetChilds()->FindItem(715)->GetConstraints();
    // Index 0 is the default shown above, and 8 and 9 are the last two of the ten types.
    EXPECT_STREQ(pTypes->GetAt(0), "unsigned int");
    EXPECT_STREQ(pTypes->GetAt(8), "char []");
    EXPECT_STREQ(pTypes->GetAt(9), "char *");
}

TEST_F(PropertiesPaneTest, OnlyTheBlankGridIsShownAndASecondCreationAddsNothing) {
    CPropertiesPane& pane = Pane(Frame());
    // Builds one character per grid in the fixed order project, packet, field, blank, so "0001"
    // means that only the blank grid is visible.
    const auto visible = [&pane] {
        std::string shown;
        for (CKLVPropertyGrid* pGrid :
             {&pane.m_wndProjectGrid, &pane.m_wndPacketGrid, &pane.m_wndFieldGrid, &pane.m_wndBlankGrid})
            shown += (pGrid->GetStyle() & WS_VISIBLE) ? '1' : '0';
        return shown;
    };
    EXPECT_EQ(visible(), "0001");
    ASSERT_NE(Category(pane.m_wndBlankGrid), nullptr);
    // The blank grid still holds exactly one category, and its caption is empty.
    EXPECT_STREQ(Category(pane.m_wndBlankGrid)->GetCaption(), "");
    // The handle is kept so that, after the second creation, the test can tell whether the tool
    // bar was rebuilt.
    const HWND hToolBar = pane.m_wndToolBar.GetSafeHwnd();
    ASSERT_NE(hToolBar, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(hToolBar), AFX_IDW_TOOLBAR);
    for (int nID : {ID_PROPERTIES_BUTTON_1, ID_PROPERTIES_BUTTON_2, ID_PROPERTIES_BUTTON_3})
        EXPECT_NE(pane.m_wndToolBar.GetControls()->FindControl(nID), nullptr) << "tool bar 4001 button " << nID;

    // A zeroed CREATESTRUCT is enough for this second WM_CREATE, and a result of 0 means creation
    // is not refused.
    CREATESTRUCTA cs{};
    EXPECT_EQ(pane.SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)), 0);
    // An unchanged handle, item counts of 2 and 11, and one blank category together show that the
    // repeated creation appended nothing.
    EXPECT_EQ(pane.m_wndToolBar.GetSafeHwnd(), hToolBar);
    EXPECT_EQ(Category(pane.m_wndPacketGrid)->GetChilds()->GetCount(), 2);
    EXPECT_EQ(Category(pane.m_wndFieldGrid)->GetChilds()->GetCount(), 11);
    EXPECT_EQ(pane.m_wndBlankGrid.GetGridView().GetCategories()->GetCount(), 1);
}

TEST_F(PropertiesPaneTest, GridsFillThePaneBelowTheToolBarOrFromTheTopWithoutIt) {
    CPropertiesPane& pane = Pane(Frame());
    // Every grid, hidden or not, must span the pane's full width of 240 and run from nTop down to
    // the bottom at 300, in pane client coordinates.
    const auto expectLayout = [&pane](int nTop) {
        for (CKLVPropertyGrid* pGrid :
             {&pane.m_wndProjectGrid, &pane.m_wndPacketGrid, &pane.m_wndFieldGrid, &pane.m_wndBlankGrid}) {
            CRect rc;
            pGrid->GetWindowRect(&rc);
            pane.ScreenToClient(&rc);
            EXPECT_EQ(rc, CRect(0, nTop, 240, 300)) << "hidden grids are laid out too";
        }
    };
    // MAKELPARAM puts the width in the low word and the height in the high word, so the client
    // area becomes 240 by 300.
    pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(240, 300));
    CRect rcBar;
    pane.m_wndToolBar.GetWindowRect(&rcBar);
    pane.ScreenToClient(&rcBar);
    EXPECT_EQ(rcBar.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(rcBar.Width(), 240);
    EXPECT_GT(rcBar.Height(), 0);
    // The tool bar's height is the grids' top: a bar h pixels tall leaves each grid at (0, h) to
    // (240, 300).
    expectLayout(rcBar.Height());

    // Once the tool bar window is gone, the next WM_SIZE must place the grids from the top instead
    // of reading a bar height.
    pane.m_wndToolBar.DestroyWindow();
    pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(240, 300));
    expectLayout(0);
}

TEST_F(PropertiesPaneTest, TheFocusEndsOnTheBlankGrid) {
    CPropertiesPane& pane = Pane(Frame());
    pane.SendMessage(WM_SETFOCUS);
    const HWND hFocus = ::GetFocus();
    const HWND hBlank = pane.m_wndBlankGrid.GetSafeHwnd();
    // Focus may sit on the blank grid itself or on a descendant window of it.
    EXPECT_TRUE(hFocus == hBlank || ::IsChild(hBlank, hFocus));
}

}  // namespace
