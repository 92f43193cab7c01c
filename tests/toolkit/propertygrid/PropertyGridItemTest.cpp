// SPDX-License-Identifier: Apache-2.0
// Items and their constraints: outside a grid, captions with descriptions, password text,
// searches, row heights, and stepping through allowed values by double click.
#include "PropertyGridTestHost.h"

#include <mbctype.h>

using propertygrid_test::GridFixture;

namespace {

// Releases an item made outside any grid.
struct ItemOwner {
    // Owns one reference to an item, which is given up through InternalRelease, not delete.
    CKLVPropertyGridItem* p;
    ~ItemOwner() { p->InternalRelease(); }
};

// A caption containing "\n" is split into the caption before it and the description after it.
// Outside a grid AddChildItem returns the child but does not attach it, so the parent gets no
// children and the child no parent. SetCaption without "\n" keeps the old description.
TEST(PropertyGridItem, OutsideAGridChildrenAreNotAddedAndCaptionsSplitAtTheLineBreak) {
    ItemOwner parent{new CKLVPropertyGridItem("Name\nThe name of the service", "svc")};
    EXPECT_EQ(parent.p->GetCaption(), CString("Name"));
    EXPECT_EQ(parent.p->GetDescription(), CString("The name of the service"));
    // The child stays unattached, so it needs its own owner to be released.
    ItemOwner child{new CKLVPropertyGridItem("Child")};
    EXPECT_EQ(parent.p->AddChildItem(child.p), child.p);
    EXPECT_EQ(parent.p->GetChilds()->GetCount(), 0);
    EXPECT_EQ(child.p->GetParentItem(), nullptr);

    parent.p->SetCaption("Plain");
    EXPECT_EQ(parent.p->GetCaption(), CString("Plain"));
    EXPECT_EQ(parent.p->GetDescription(), CString("The name of the service"));   // kept

    // The bound string's "stale" is overwritten with the initial value when the item is built, and
    // every SetValue writes through to it.
    CString strBound = "stale";
    ItemOwner bound{new CKLVPropertyGridItem("Bound", "fresh", &strBound)};
    EXPECT_EQ(strBound, CString("fresh"));
    bound.p->SetValue("changed");
    EXPECT_EQ(strBound, CString("changed"));
}

// A password item shows one prompt character per letter, so "abc" shows as "***", and "###" once
// '#' is the prompt. GetValue still returns the plain text, and the edit style carries
// ES_PASSWORD.
TEST(PropertyGridItem, PasswordItemsShowOnePromptCharacterPerLetter) {
    ItemOwner item{new CKLVPropertyGridItem("Password", "abc")};
    item.p->SetPasswordMask();
    EXPECT_EQ(item.p->GetViewValue(), CString("***"));
    item.p->SetMask("", "", '#');
    EXPECT_EQ(item.p->GetViewValue(), CString("###"));
    EXPECT_EQ(item.p->GetValue(), CString("abc"));
    EXPECT_TRUE(item.p->GetEditStyle() & ES_PASSWORD);
}

// FindConstraint ignores case ("fast" finds position 1) and returns -1 when nothing matches. GetAt
// past the end gives an empty string. After RemoveAt(0) the remaining entry's m_nIndex follows its
// new position 0, not the number passed to AddConstraint. RemoveAt past the end throws a
// CException pointer.
TEST(PropertyGridItem, ConstraintsIgnoreCaseAndCaptionsDoNot) {
    ItemOwner item{new CKLVPropertyGridItem("Mode", "Fast")};
    CKLVPropertyGridItemConstraints* pConstraints = item.p->GetConstraints();
    pConstraints->AddConstraint("Slow");
    pConstraints->AddConstraint("Fast", 7);
    EXPECT_EQ(pConstraints->FindConstraint("fast"), 1);
    EXPECT_EQ(pConstraints->FindConstraint("Medium"), -1);
    EXPECT_EQ(pConstraints->GetAt(5), CString());
    pConstraints->RemoveAt(0);
    EXPECT_EQ(pConstraints->GetConstraintAt(0)->m_nIndex, 0);
    EXPECT_THROW(pConstraints->RemoveAt(3), CException*);
}

TEST_F(GridFixture, FindByCaptionIsCaseSensitiveAndComparesDoubleByteCharactersWhole) {
    // Only EXPECT checks follow, so the saved code page is always restored at the end, even when a
    // check fails.
    const int nOldCodePage = _getmbcp();
    // Code page 932 makes the multibyte runtime treat the first byte of the caption below as a
    // lead byte.
    _setmbcp(932);
    // The second byte of this double-byte character is '\\'; a search for the plain character
    // must not match half of it.
    AddCategoryWith("Cat", {"Name", "\x83\x5C" "A"});
    CKLVPropertyGridItems* pCategories = View().GetCategories();
    EXPECT_NE(pCategories->FindItemByCaption("Name"), nullptr);
    EXPECT_EQ(pCategories->FindItemByCaption("name"), nullptr);
    EXPECT_NE(pCategories->FindItemByCaption("\x83\x5C" "A"), nullptr);
    // A single-byte character above 0x80 sorts before a double-byte one, whole characters
    // compared; byte by byte it would sort after.
    EXPECT_LT(CKLVPropertyGridItems::CompareCaptions("\xB1", "\x83\x40"), 0);
    _setmbcp(nOldCodePage);
}

// A fixed m_nHeight wins over the proposed height. With m_nHeight -1, n lines give (proposed - 4)
// * n + 4: 3 lines from 18 give 14 * 3 + 4 = 46, 2 lines from 20 give 16 * 2 + 4 = 36, and 1 line
// keeps 18.
TEST(PropertyGridItem, RowHeightsFromFixedHeightOrLineCount) {
    struct Case {
        int nHeight, nLines;
        UINT nProposed, nExpected;
    };
    // Each case is nHeight, nLines, the proposed height and the expected height.
    for (const Case& c : {Case{30, 3, 18, 30}, Case{-1, 3, 18, 46}, Case{-1, 1, 18, 18}, Case{-1, 2, 20, 36}}) {
        ItemOwner item{new CKLVPropertyGridItem("Text")};
        item.p->m_nHeight = c.nHeight;
        item.p->m_nLinesCount = c.nLines;
        MEASUREITEMSTRUCT mis = {};
        mis.itemHeight = c.nProposed;
        item.p->OnMeasureItem(&mis);
        EXPECT_EQ(mis.itemHeight, c.nExpected) << c.nHeight << " " << c.nLines;
    }
}

// With flags 0 the item has no edit, only constraints. A double click at x 250 steps from High,
// the last entry, and wraps to Low. It sends REQUESTEDIT, AFTEREDIT and ITEMVALUE_CHANGED once
// each.
TEST_F(GridFixture, DoubleClickOnAConstraintOnlyItemStepsAndWrapsToTheFirst) {
    CKLVPropertyGridItem* pCategory = AddCategoryWith("Cat", {});
    CKLVPropertyGridItem* pItem = pCategory->AddChildItem(new CKLVPropertyGridItem("Level", "High"));
    pItem->SetFlags(0);
    for (LPCTSTR lpsz : {"Low", "Medium", "High"}) pItem->GetConstraints()->AddConstraint(lpsz);
    pItem->OnLButtonDblClk(0, CPoint(250, 0));
    EXPECT_EQ(pItem->GetValue(), CString("Low"));
    EXPECT_EQ(m_parent.Count(KLV_PGN_REQUESTEDIT), 1);
    EXPECT_EQ(m_parent.Count(KLV_PGN_AFTEREDIT), 1);
    EXPECT_EQ(m_parent.Count(KLV_PGN_ITEMVALUE_CHANGED), 1);

    // An owner that cancels keeps the value.
    m_parent.m_fnAnswer = [](WPARAM nCode, LPARAM lParam) -> LRESULT {
        // Only AFTEREDIT is cancelled, so the second double click still runs but the value stays
        // Low instead of stepping to Medium.
        if (nCode == KLV_PGN_AFTEREDIT) reinterpret_cast<KLV_PROPERTYGRID_NOTIFYEDIT*>(lParam)->bCancel = TRUE;
        return 0;
    };
    pItem->OnLButtonDblClk(0, CPoint(250, 0));
    EXPECT_EQ(pItem->GetValue(), CString("Low"));
}

// In the fixture's fixed-height grid a row's own m_nHeight of 30 is ignored and the view's default
// height is used. In a grid created with m_bVariableItemsHeight set, the row gets 30, and a 3-line
// row gets (default - 4) * 3 + 4.
TEST_F(GridFixture, VariableHeightsComeFromTheItemsAndFixedOnesFromTheView) {
    CKLVPropertyGridItem* pCategory = m_grid.AddCategory("Cat");
    CKLVPropertyGridItem* pTall = pCategory->AddChildItem(new CKLVPropertyGridItem("Tall"));
    pTall->m_nHeight = 30;
    pCategory->Expand();
    EXPECT_EQ(View().GetItemHeight(pTall->GetIndex()), View().GetDefaultItemHeight());

    CKLVPropertyGrid variable;
    variable.m_bVariableItemsHeight = TRUE;
    // This second grid is a child of the same parent, created with ID 78.
    ASSERT_TRUE(variable.Create(CRect(0, 0, 200, 200), &m_parent, 78));
    CKLVPropertyGridItem* pVariableCategory = variable.AddCategory("Cat");
    CKLVPropertyGridItem* pItem = pVariableCategory->AddChildItem(new CKLVPropertyGridItem("Tall"));
    pItem->m_nHeight = 30;
    CKLVPropertyGridItem* pLines = pVariableCategory->AddChildItem(new CKLVPropertyGridItem("Lines"));
    pLines->m_nLinesCount = 3;
    pVariableCategory->Expand();
    const int nDefault = variable.GetGridView().GetDefaultItemHeight();
    EXPECT_EQ(variable.GetGridView().GetItemHeight(pItem->GetIndex()), 30);
    EXPECT_EQ(variable.GetGridView().GetItemHeight(pLines->GetIndex()), (nDefault - 4) * 3 + 4);
    variable.DestroyWindow();
}

}  // namespace
