// SPDX-License-Identifier: Apache-2.0
// The grid window: creation, notifications to the parent, the help splitter, themes and Tab
// navigation; the view: divider limits, sort modes, collapsing, the overflow tooltip and
// scrolling with in-place windows.
#include "PropertyGridTestHost.h"

using propertygrid_test::GridFixture;

namespace {

// Packs client coordinates into an lParam.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
// Posted messages wait in the queue, where the drag loop started by the following sent
// WM_LBUTTONDOWN reads them.
void Post(CWnd& wnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    ::PostMessageA(wnd.GetSafeHwnd(), nMessage, wParam, lParam);
}

// Create leaves the grid visible and a tab stop. The view is 260 - 58 - 3 = 199 high. Selecting
// "Two" sends a selection note whose lParam is that item, and exactly one expand-change note has
// been sent by then.
TEST_F(GridFixture, CreateShowsTheGridAndNotesGoToTheParent) {
    EXPECT_TRUE(m_grid.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(m_grid.GetStyle() & WS_TABSTOP);
    CRect rcView;
    View().GetWindowRect(&rcView);
    EXPECT_EQ(rcView.Height(), 260 - 58 - 3);   // the help pane and its splitter below

    AddCategoryWith("Cat", {"One", "Two"});
    CKLVPropertyGridItem* pTwo = View().GetCategories()->FindItemByCaption("Two");
    pTwo->Select();
    EXPECT_EQ(m_grid.GetSelectedItem(), pTwo);
    ASSERT_GE(m_parent.Count(KLV_PGN_SELECTION_CHANGED), 1);
    EXPECT_EQ(m_parent.m_arrNotes.back(), std::make_pair(WPARAM(KLV_PGN_SELECTION_CHANGED), reinterpret_cast<LPARAM>(pTwo)));
    EXPECT_EQ(m_parent.Count(KLV_PGN_ITEMEXPANDCHANGED), 1);
}

// y 200 lies inside the splitter band, where HitTest reports 1. A drag to y 5 stops at 45, leaving
// a help height of 260 - 45 - 2 = 213. A drag to 150 gives 260 - 150 - 2 = 108. A drag toward 250
// ended by Escape keeps 108 and releases the capture.
TEST_F(GridFixture, TheHelpSplitterStopsAtItsLimitsAndEscapeKeepsTheHeight) {
    const int nBand = 260 - 58 - 3 + 1;   // inside the 3-pixel band
    ASSERT_EQ(m_grid.HitTest(CPoint(10, nBand)), 1);
    Post(m_grid, WM_MOUSEMOVE, 0, At(10, 5));   // above the limit: stops at 45
    Post(m_grid, WM_LBUTTONUP, 0, At(10, 5));
    m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, nBand));
    EXPECT_EQ(m_grid.GetHelpHeight(), 260 - 45 - 2);

    Post(m_grid, WM_MOUSEMOVE, 0, At(10, 150));
    Post(m_grid, WM_LBUTTONUP, 0, At(10, 150));
    // Each press is made on the splitter's current position, 260 minus the help height minus 2;
    // after the first drag that is 45.
    m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 260 - m_grid.GetHelpHeight() - 2));
    EXPECT_EQ(m_grid.GetHelpHeight(), 260 - 150 - 2);

    Post(m_grid, WM_MOUSEMOVE, 0, At(10, 250));   // below the limit: 20 from the bottom
    Post(m_grid, WM_KEYDOWN, VK_ESCAPE, 0);
    m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 260 - m_grid.GetHelpHeight() - 2));
    EXPECT_EQ(m_grid.GetHelpHeight(), 108);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(m_grid.GetStyle() & WS_CLIPCHILDREN);
}

// In a 60-pixel grid with a 10-pixel help pane a press on the splitter changes nothing. In a
// 260-pixel grid a queued WM_QUIT ends the drag at once, the quit message with code 5 stays in the
// queue, and the height stays 10.
TEST_F(GridFixture, ASplitterWithNoRoomIsNotDraggedAndQuitEndsTheDrag) {
    m_grid.m_nHelpHeight = 10;
    m_grid.MoveWindow(0, 0, 300, 60);
    Post(m_grid, WM_MOUSEMOVE, 0, At(10, 50));
    Post(m_grid, WM_LBUTTONUP, 0, At(10, 50));
    m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 60 - 10 - 2));
    EXPECT_EQ(m_grid.GetHelpHeight(), 10);
    // Removes the moves and release that were posted but not read because no drag started.
    classlib_test::PumpPending();

    m_grid.MoveWindow(0, 0, 300, 260);
    ::PostQuitMessage(5);
    m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 260 - 10 - 2));
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_EQ(m_grid.GetHelpHeight(), 10);
}

// A valid theme brings in a new paint manager that reuses the same metrics object, so the font
// handle and a custom back colour carry over. Theme 9 is only stored, and the paint manager stays
// the same.
TEST_F(GridFixture, ThemesKeepFontsAndColoursAndUnknownNumbersAreOnlyStored) {
    CKLVPropertyGridPaintManager* pFirst = m_grid.GetPaintManager();
    CKLVPropertyGridItemMetrics* pMetrics = pFirst->GetMetrics();
    const HGDIOBJ hFont = pMetrics->m_fntNormal.GetSafeHandle();
    pMetrics->m_clrBack.SetCustomValue(RGB(1, 2, 3));
    m_grid.SetTheme(6);
    EXPECT_NE(m_grid.GetPaintManager(), pFirst);
    EXPECT_EQ(m_grid.GetPaintManager()->GetMetrics(), pMetrics);
    EXPECT_EQ(pMetrics->m_fntNormal.GetSafeHandle(), hFont);
    EXPECT_EQ(m_grid.GetPaintManager()->GetBackColor(), RGB(1, 2, 3));

    CKLVPropertyGridPaintManager* pSixth = m_grid.GetPaintManager();
    m_grid.SetTheme(9);
    EXPECT_EQ(m_grid.GetTheme(), 9);
    EXPECT_EQ(m_grid.GetPaintManager(), pSixth);
}

// Tab from the in-place edit of an item with no buttons leaves the grid for the next tab-stop
// control, here an edit to the grid's right. With no such control the focus comes back to the
// view, and from there it moves on to the in-place edit.
TEST_F(GridFixture, TabLeavesForTheNextControlOrWrapsInsideTheGrid) {
    m_parent.ShowWindow(SW_SHOWNOACTIVATE);
    m_parent.SetForegroundWindow();
    AddCategoryWith("Cat", {"One"});
    CKLVPropertyGridItem* pOne = View().GetCategories()->FindItemByCaption("One");
    pOne->Select();
    CEdit next;
    ASSERT_TRUE(next.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(310, 0, 390, 20), &m_parent, 90));
    pOne->SetFocusToInplaceControl();
    m_grid.Navigate(1, TRUE, pOne);   // from the edit: no buttons, no controls: out of the grid
    EXPECT_EQ(::GetFocus(), next.GetSafeHwnd());

    next.DestroyWindow();
    m_grid.Navigate(1, TRUE, pOne);   // nothing outside: the turn comes back to the view
    EXPECT_EQ(::GetFocus(), View().GetSafeHwnd());
    m_grid.Navigate(0, TRUE, pOne);   // and on to the edit
    EXPECT_EQ(::GetFocus(), m_grid.GetInplaceEdit().GetSafeHwnd());

    // Alone in its window, with no item: nothing takes the focus, one turn and done.
    CWnd lonely;
    ASSERT_TRUE(lonely.CreateEx(0, AfxRegisterWndClass(0), "lonely", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CKLVPropertyGrid empty;
    ASSERT_TRUE(empty.Create(CRect(0, 0, 100, 100), &lonely, 79));
    // Both calls leave the focus where it was, on the main grid's in-place edit.
    empty.Navigate(0, TRUE, nullptr);
    empty.Navigate(0, FALSE, nullptr);
    EXPECT_EQ(::GetFocus(), m_grid.GetInplaceEdit().GetSafeHwnd());
    empty.DestroyWindow();
    lonely.DestroyWindow();
    m_parent.ShowWindow(SW_HIDE);
}

// Positions outside the range are clamped to 10% and 85% of the client width; for a 300-pixel
// client that is 30 and 255. In a view with no width the stored ratio is set to 0.5.
TEST_F(GridFixture, TheDividerStaysBetweenTenAndEightyFivePerCent) {
    CRect rc;
    View().GetClientRect(&rc);
    View().SetDividerPos(0);
    EXPECT_EQ(View().GetDividerPos(), static_cast<int>(rc.Width() * 0.1));
    View().SetDividerPos(rc.Width());
    EXPECT_EQ(View().GetDividerPos(), static_cast<int>(rc.Width() * 0.85));
    View().MoveWindow(0, 0, 0, 100);
    View().SetDividerPos(40);
    EXPECT_DOUBLE_EQ(View().m_dDivider, 0.5);
}

// The alphabetical sort shows only the three items, with no categories, from Alpha to Zeta. The
// unsorted mode keeps insertion order, so Zeta is first. Adding a category switches the view back
// to categorized: that is the third sort note, and the rows become First Zeta Alpha Second Beta
// Third.
TEST_F(GridFixture, AddingACategoryToAnAlphabeticalViewSwitchesItBack) {
    AddCategoryWith("First", {"Zeta", "Alpha"});
    AddCategoryWith("Second", {"Beta"});
    View().SetPropertySort(KLVGridSortAlphabetical);
    ASSERT_EQ(View().GetCount(), 3);
    EXPECT_EQ(View().GetItem(0)->GetCaption(), CString("Alpha"));
    EXPECT_EQ(View().GetItem(2)->GetCaption(), CString("Zeta"));
    EXPECT_EQ(m_parent.Count(KLV_PGN_SORTORDER_CHANGED), 1);
    View().SetPropertySort(KLVGridSortNoSort);
    EXPECT_EQ(View().GetItem(0)->GetCaption(), CString("Zeta"));

    m_grid.AddCategory("Third");
    EXPECT_EQ(View().GetPropertySort(), KLVGridSortCategorized);
    EXPECT_EQ(m_parent.Count(KLV_PGN_SORTORDER_CHANGED), 3);
    // This last sort note carries 77 as lParam, not an item pointer.
    EXPECT_EQ(m_parent.m_arrNotes.back(), std::make_pair(WPARAM(KLV_PGN_SORTORDER_CHANGED), LPARAM(77)));
    ASSERT_EQ(View().GetCount(), 6);
    EXPECT_EQ(View().GetItem(5)->GetCaption(), CString("Third"));
}

// Collapsing First removes A, B and B1 (3 of 6 rows), so C moves from row 5 to 2. B and B1 are
// hidden with index -1. Expanding First again restores B1 at row 3, because B stayed expanded.
TEST_F(GridFixture, CollapsingRemovesExactlyTheDescendantsAndRenumbers) {
    CKLVPropertyGridItem* pFirst = AddCategoryWith("First", {"A", "B"});
    CKLVPropertyGridItem* pB = pFirst->GetChilds()->GetAt(1);
    pB->AddChildItem(new CKLVPropertyGridItem("B1"));
    pB->Expand();
    AddCategoryWith("Second", {"C"});
    ASSERT_EQ(View().GetCount(), 6);   // First A B B1 Second C
    CKLVPropertyGridItem* pC = View().GetCategories()->FindItemByCaption("C");
    EXPECT_EQ(pC->GetIndex(), 5);

    pFirst->Collapse();
    EXPECT_EQ(View().GetCount(), 3);
    EXPECT_EQ(pC->GetIndex(), 2);
    EXPECT_EQ(View().GetItem(1)->GetCaption(), CString("Second"));
    EXPECT_FALSE(pB->IsVisible());
    EXPECT_EQ(pB->GetChilds()->GetAt(0)->GetIndex(), -1);

    pFirst->Expand();   // B stayed expanded: its child comes back too
    EXPECT_EQ(View().GetCount(), 6);
    EXPECT_EQ(pB->GetChilds()->GetAt(0)->GetIndex(), 3);
}

// Expanding above other rows puts the children in order below their parent, and leaves the
// view shown or hidden as it was (redraw is held off during the insertion).
TEST_F(GridFixture, ExpandingAboveOtherRowsKeepsOrderAndVisibility) {
    // Each pass collapses First and then expands it with the view hidden, then shown.
    CKLVPropertyGridItem* pFirst = AddCategoryWith("First", {"A", "B", "C"});
    AddCategoryWith("Second", {"D"});
    for (const BOOL bShown : {FALSE, TRUE}) {
        pFirst->Collapse();
        // SW_SHOWNA shows the view without activating it.
        View().ShowWindow(bShown ? SW_SHOWNA : SW_HIDE);
        pFirst->Expand();
        EXPECT_EQ((View().GetStyle() & WS_VISIBLE) != 0, bShown != FALSE);
        const char* const expected[] = {"First", "A", "B", "C", "Second", "D"};
        ASSERT_EQ(View().GetCount(), 6) << bShown;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(View().GetItem(i)->GetCaption(), CString(expected[i])) << bShown << " row " << i;
            EXPECT_EQ(View().GetItem(i)->GetIndex(), i) << bShown;
        }
    }
}

// A grid of its own with two categories: First with nChildren rows a0, a1, ... (heights 20 to 22),
// the last with an expanded child "inner", collapsed; then Second with 200 rows b0 ... b199
// (height 30), expanded or not.
struct CTwoCategories {
    CKLVPropertyGrid grid;
    CKLVPropertyGridItem* pFirst = nullptr;
    CKLVPropertyGridItem* pSecond = nullptr;
    int nChildren = 0;

    // The grid gets ID 78. nChildrenOfFirst must be at least 1, because the last child is taken by
    // position. Heights cycle 20, 21, 22.
    bool Create(CWnd* pParent, int nChildrenOfFirst, BOOL bVariable, bool bSecondExpanded) {
        nChildren = nChildrenOfFirst;
        // The variable-height flag is set before the window is created.
        grid.m_bVariableItemsHeight = bVariable;
        if (!grid.Create(CRect(0, 0, 300, 260), pParent, 78)) return false;
        pFirst = grid.AddCategory("First");
        for (int i = 0; i < nChildren; ++i) {
            CString strCaption;
            strCaption.Format("a%d", i);
            pFirst->AddChildItem(new CKLVPropertyGridItem(strCaption, "value"))->m_nHeight = 20 + i % 3;
        }
        CKLVPropertyGridItem* pLast = pFirst->GetChilds()->GetAt(nChildren - 1);
        pLast->AddChildItem(new CKLVPropertyGridItem("inner", "value"));
        pLast->Expand();   // not shown yet: First is collapsed
        pSecond = grid.AddCategory("Second");
        for (int i = 0; i < 200; ++i) {
            CString strCaption;
            strCaption.Format("b%d", i);
            pSecond->AddChildItem(new CKLVPropertyGridItem(strCaption, "value"))->m_nHeight = 30;
        }
        if (bSecondExpanded) pSecond->Expand();
        return true;
    }
    // The rows of First's children shown or not: captions, row numbers and heights.
    void ExpectRows(bool bFirstExpanded) {
        // Rows are expected in the order First, a0..a(n-1), inner, Second, b0..b199, with the
        // First and Second groups present only when expanded. With 3 children and both expanded
        // there are 2 + 4 + 200 = 206 rows. Variable grids give the a and b rows their own
        // heights; every other row uses the default.
        CKLVPropertyGridView& view = grid.GetGridView();
        const bool bVariable = view.IsVariableHeight() != FALSE;
        const int nFirstRows = bFirstExpanded ? nChildren + 1 : 0;
        const int nSecondRows = pSecond->IsExpanded() ? 200 : 0;
        ASSERT_EQ(view.GetCount(), 2 + nFirstRows + nSecondRows);
        for (int i = 0; i < view.GetCount(); ++i) {
            CString strExpected;
            int nHeight = view.GetDefaultItemHeight();
            if (i == 0) {
                strExpected = "First";
            } else if (i < nFirstRows) {
                strExpected.Format("a%d", i - 1);
                if (bVariable) nHeight = 20 + (i - 1) % 3;
            } else if (i == nFirstRows) {
                strExpected = "inner";
            } else if (i == nFirstRows + 1) {
                strExpected = "Second";
            } else {
                strExpected.Format("b%d", i - nFirstRows - 2);
                if (bVariable) nHeight = 30;
            }
            ASSERT_EQ(view.GetItem(i)->GetCaption(), strExpected) << "row " << i;
            ASSERT_EQ(view.GetItem(i)->GetIndex(), i);
            // A failed ASSERT returns only from this helper, so the calling test carries on.
            ASSERT_EQ(view.GetItemHeight(i), nHeight) << "row " << i;
        }
    }
    // Selects First (-2), nothing (-1), the child a1 of First (-3) or that row under Second.
    CKLVPropertyGridItem* Select(int nSelected) {
        // -2 gives First, -3 gives a1, a value of 0 or more gives that row under Second, and
        // anything else gives nothing selected.
        CKLVPropertyGridItem* pSelected = nSelected == -2   ? pFirst
                                          : nSelected == -3 ? pFirst->GetChilds()->GetAt(1)
                                          : nSelected >= 0  ? pSecond->GetChilds()->GetAt(nSelected)
                                                            : nullptr;
        if (pSelected) pSelected->Select();
        return pSelected;
    }
};

// An expansion above many rows, small (inserted in place) or large (appended and moved up as a
// block), in fixed and variable heights: the same rows, row numbers, heights, selection and top
// row, and an expanded child brings its own rows along.
TEST_F(GridFixture, ExpansionAboveManyRowsKeepsRowsHeightsSelectionAndTop) {
    // The cases cover 3 and 600 children, fixed and variable heights, selection above, inside or
    // below First, and a top row of 0 or 40.
    const struct {
        int nChildren;
        BOOL bVariable;
        int nSelectedBelow;   // row under Second selected before, -1 for none, -2 for First
        int nTop;
    } cases[] = {
        {3, FALSE, -1, 0},  {3, FALSE, 150, 40}, {600, FALSE, -1, 0}, {600, FALSE, 5, 0},
        {600, FALSE, 150, 40}, {600, FALSE, -2, 40}, {600, TRUE, 150, 40}, {3, TRUE, 150, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nChildren << " children, variable " << c.bVariable << ", selected "
                                        << c.nSelectedBelow << ", top " << c.nTop);
        CTwoCategories two;
        ASSERT_TRUE(two.Create(&m_parent, c.nChildren, c.bVariable, true));
        CKLVPropertyGridView& view = two.grid.GetGridView();
        // First + Second + 200 rows; First is still collapsed.
        ASSERT_EQ(view.GetCount(), 202);
        CKLVPropertyGridItem* pSelected = two.Select(c.nSelectedBelow);
        view.SetTopIndex(c.nTop);
        // The top row the view actually took is read back and compared after the expansion.
        const int nTop = view.GetTopIndex();

        two.pFirst->Expand();
        two.ExpectRows(true);
        EXPECT_EQ(view.GetSelectedItem(), pSelected);
        if (pSelected) {
            EXPECT_EQ(view.GetCurSel(), pSelected->GetIndex());
        }
        EXPECT_EQ(view.GetTopIndex(), nTop);
        two.grid.DestroyWindow();
    }
}

// A collapse above other rows, small (deleted in place) or large (the rows below moved up over
// it as a block), in fixed and variable heights, with many rows below or one: the same rows,
// row numbers and heights; the rows gone are hidden; a selected row below stays selected, one
// that went is no longer; the top row keeps its number.
TEST_F(GridFixture, CollapseAboveOtherRowsKeepsRowsHeightsSelectionAndTop) {
    // The cases cover 3 and 600 children, fixed and variable heights, the same selections as
    // above, a top row of 0 or 40, and Second expanded or collapsed.
    const struct {
        int nChildren;
        BOOL bVariable;
        int nSelected;   // see CTwoCategories::Select
        int nTop;
        bool bSecondExpanded;
    } cases[] = {
        {3, FALSE, -1, 0, true},    {3, FALSE, 150, 40, true},  {600, FALSE, -1, 0, true},
        {600, FALSE, 5, 0, true},   {600, FALSE, 150, 40, true}, {600, FALSE, -2, 40, true},
        {600, FALSE, -3, 0, true},  {600, TRUE, 150, 40, true},  {600, TRUE, -3, 40, true},
        {3, TRUE, 150, 40, true},   {3, FALSE, -3, 0, true},     {600, FALSE, -3, 0, false},
        {600, TRUE, -2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nChildren << " children, variable " << c.bVariable << ", selected "
                                        << c.nSelected << ", top " << c.nTop << ", second expanded "
                                        << c.bSecondExpanded);
        CTwoCategories two;
        ASSERT_TRUE(two.Create(&m_parent, c.nChildren, c.bVariable, c.bSecondExpanded));
        CKLVPropertyGridView& view = two.grid.GetGridView();
        two.pFirst->Expand();
        // Selecting a1 (-3) puts the selection inside the rows that go, so afterwards nothing is
        // selected and GetCurSel returns LB_ERR.
        CKLVPropertyGridItem* pSelected = two.Select(c.nSelected);
        view.SetTopIndex(c.nTop);
        const int nTop = view.GetTopIndex();

        two.pFirst->Collapse();
        two.ExpectRows(false);
        // Every child of First is hidden with index -1, and so is the expanded child inner under
        // the last one.
        for (int i = 0; i < c.nChildren; ++i) {
            const CKLVPropertyGridItem* pChild = two.pFirst->GetChilds()->GetAt(i);
            ASSERT_FALSE(pChild->IsVisible()) << i;
            ASSERT_EQ(pChild->GetIndex(), -1) << i;
        }
        EXPECT_EQ(two.pFirst->GetChilds()->GetAt(c.nChildren - 1)->GetChilds()->GetAt(0)->GetIndex(), -1);
        CKLVPropertyGridItem* pStillSelected = c.nSelected == -3 ? nullptr : pSelected;
        EXPECT_EQ(view.GetSelectedItem(), pStillSelected);
        EXPECT_EQ(view.GetCurSel(), pStillSelected ? pStillSelected->GetIndex() : LB_ERR);
        EXPECT_EQ(view.GetTopIndex(), nTop);
        two.grid.DestroyWindow();
    }
}

// The divider is placed at the caption's indent plus its text width plus nExtra. With 3 pixels to
// spare no tooltip is shown; with 1 the tip text is the caption. Before each case the tip text is
// cleared and the tooltip deactivated, so the result comes from UpdateToolTip alone.
TEST_F(GridFixture, OnlyCaptionsTooWideForTheirColumnGetATooltip) {
    CKLVPropertyGridItem* pCategory = AddCategoryWith("Cat", {});
    CClientDC dc(&View());
    // The caption is measured in the normal font, the same font used to draw it.
    CFont* pOld = dc.SelectObject(&m_grid.GetPaintManager()->GetMetrics()->m_fntNormal);
    const CString strCaption = "A caption of a certain width";
    const int nText = dc.GetTextExtent(strCaption).cx;
    dc.SelectObject(pOld);
    CKLVPropertyGridItem* pItem = pCategory->AddChildItem(new CKLVPropertyGridItem(strCaption));
    // The pixel offset of the caption: indent level times the indent width.
    const int nIndent = pItem->GetIndent() * CKLVPropertyGridItem::nIndentWidth;
    CRect rcRow = pItem->GetItemRect();
    struct Case {
        int nExtra;
        BOOL bShown;
    };
    for (const Case& c : {Case{3, FALSE}, Case{1, TRUE}}) {
        View().m_bVariableSplitterPos = FALSE;
        View().SetDividerPos(nIndent + nText + c.nExtra);
        View().m_strTipText.Empty();
        View().GetToolTip().Activate(FALSE, CString(), CRect(), nullptr);
        // A tooltip goes as soon as the cursor is seen outside its text.
        CPoint pt(nIndent + 2, rcRow.CenterPoint().y), ptScreen = pt;
        // The real cursor is moved onto the point so the tooltip sees it over the caption text.
        View().ClientToScreen(&ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        View().UpdateToolTip(pt);
        EXPECT_EQ(View().m_strTipText == strCaption, c.bShown) << c.nExtra;
    }
}

// With 40 items shown and item 10 selected, one wheel notch down scrolls the top row past 0. The
// edit keeps the same vertical offset from its row.
TEST_F(GridFixture, TheInPlaceEditFollowsItsRowWhenTheWheelScrolls) {
    CKLVPropertyGridItem* pCategory = m_grid.AddCategory("Cat");
    for (int i = 0; i < 40; ++i) {
        CString strCaption;
        strCaption.Format("Item %d", i);
        pCategory->AddChildItem(new CKLVPropertyGridItem(strCaption, "v"));
    }
    pCategory->Expand();
    CKLVPropertyGridItem* pItem = pCategory->GetChilds()->GetAt(10);
    pItem->Select();
    CKLVPropertyGridInplaceEdit& edit = m_grid.GetInplaceEdit();
    ASSERT_TRUE(edit.GetSafeHwnd());
    auto editTopToRow = [&] {
        CRect rcEdit;
        edit.GetWindowRect(&rcEdit);
        View().ScreenToClient(&rcEdit);
        return rcEdit.top - pItem->GetItemRect().top;
    };
    const int nBefore = editTopToRow();
    // The WORD cast puts -WHEEL_DELTA in the high word, which means one notch toward the user.
    View().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_GT(View().GetTopIndex(), 0);
    EXPECT_EQ(editTopToRow(), nBefore);
}

}  // namespace

namespace {

// Reads a BSTR answer into ANSI text and frees it.
CString TakeText(BSTR bstr) {
    CString str;
    if (bstr) {
        // The first call, with no buffer and length -1, returns the size needed, terminator
        // included; the second call fills the buffer, and ReleaseBuffer trims the text at the
        // terminator. A null BSTR yields an empty string and nothing is freed.
        const int n = ::WideCharToMultiByte(CP_ACP, 0, bstr, -1, nullptr, 0, nullptr, nullptr);
        ::WideCharToMultiByte(CP_ACP, 0, bstr, -1, str.GetBuffer(n), n, nullptr, nullptr);
        str.ReleaseBuffer();
        ::SysFreeString(bstr);
    }
    return str;
}

// The view's accessible object is named "Properties Window" and has 2 children: the category and
// Secret. Child 2 is the Secret row: its name is the caption without the description, its value is
// masked as "***", its description is the text after the newline, and its role is ROLE_SYSTEM_ROW.
// A child ID on a row, or a negative ID on the table, gives E_INVALIDARG.
TEST_F(GridFixture, AccessibilityClientsSeeATableOfRows) {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    AddCategoryWith("Cat", {"Secret\nThe key"});
    CKLVPropertyGridItem* pSecret = View().GetCategories()->FindItemByCaption("Secret");
    pSecret->SetValue("abc");
    pSecret->SetPasswordMask();
    IAccessible* pTable = View().GetAccessibleInterface();
    // The test takes its own reference and gives it up once the child checks are done.
    pTable->AddRef();
    VARIANT self;
    self.vt = VT_I4;
    // CHILDID_SELF addresses the object itself rather than one of its children.
    self.lVal = CHILDID_SELF;
    BSTR bstr = nullptr;
    pTable->get_accName(self, &bstr);
    EXPECT_EQ(TakeText(bstr), CString("Properties Window"));
    LONG nChildren = 0;
    pTable->get_accChildCount(&nChildren);
    EXPECT_EQ(nChildren, 2);

    VARIANT second = self;
    second.lVal = 2;   // rows count from 1
    IDispatch* pDispatch = nullptr;
    ASSERT_EQ(pTable->get_accChild(second, &pDispatch), S_OK);
    IAccessible* pRow = nullptr;
    ASSERT_EQ(pDispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&pRow)), S_OK);
    pRow->get_accName(self, &bstr);
    EXPECT_EQ(TakeText(bstr), CString("Secret"));
    pRow->get_accValue(self, &bstr);
    EXPECT_EQ(TakeText(bstr), CString("***"));
    pRow->get_accDescription(self, &bstr);
    EXPECT_EQ(TakeText(bstr), CString("The key"));
    VARIANT role;
    pRow->get_accRole(self, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_ROW);
    EXPECT_EQ(pRow->get_accName(second, &bstr), E_INVALIDARG);   // a row has no children
    pRow->Release();
    pDispatch->Release();
    second.lVal = -3;
    IDispatch* pNone = nullptr;
    EXPECT_EQ(pTable->get_accChild(second, &pNone), E_INVALIDARG);
    pTable->Release();
    // Clients that come through the window get the same object.
    const LRESULT lResult = View().SendMessage(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    ASSERT_GT(lResult, 0);
    using PFNOBJECTFROMLRESULT = HRESULT(WINAPI*)(LRESULT, REFIID, WPARAM, void**);
    // ObjectFromLresult is looked up at run time in oleacc.dll under a hand-declared signature,
    // and the library is freed after use.
    HMODULE hOleacc = ::LoadLibraryA("oleacc.dll");
    auto pfnObjectFromLresult =
        reinterpret_cast<PFNOBJECTFROMLRESULT>(reinterpret_cast<void*>(::GetProcAddress(hOleacc, "ObjectFromLresult")));
    ASSERT_NE(pfnObjectFromLresult, nullptr);
    IAccessible* pClient = nullptr;
    ASSERT_EQ(pfnObjectFromLresult(lResult, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&pClient)), S_OK);
    pClient->get_accName(self, &bstr);
    EXPECT_EQ(TakeText(bstr), CString("Properties Window"));
    pClient->Release();
    ::FreeLibrary(hOleacc);
    ::CoUninitialize();
}

}  // namespace
