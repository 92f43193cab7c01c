// SPDX-License-Identifier: Apache-2.0
// The in-place edit, drop-down list and buttons of a real grid, driven by sent and posted
// messages.
#include "PropertyGridTestHost.h"
#include "toolkit/common/MultiMonitor.h"

namespace {

using propertygrid_test::GridFixture;

// Fixture for the in-place controls: each test starts with a category "Cat" holding one child
// "Colour", and that child is kept in m_pItem.
class Inplace : public GridFixture {
protected:
    // The base SetUp has to run first so the grid exists before a category is added to it.
    void SetUp() override {
        GridFixture::SetUp();
        m_pItem = AddCategoryWith("Cat", {"Colour"})->GetChilds()->GetAt(0);
    }
    // The same edit object serves every selection, but its window can be created again when an
    // item is reselected.
    CKLVPropertyGridInplaceEdit& Edit() { return m_grid.GetInplaceEdit(); }
    CString EditText() {
        CString str;
        Edit().GetWindowText(str);
        return str;
    }
    // Adds the constraints in the order Red (0), Green (1), Gray (2); the letter, arrow and
    // double-click steps below depend on this order.
    void AddColours() {
        for (LPCTSTR lpsz : {"Red", "Green", "Gray"}) m_pItem->GetConstraints()->AddConstraint(lpsz);
    }
    CKLVPropertyGridItem* m_pItem = nullptr;
};

// Selecting creates the edit showing "value"; Escape throws away the text typed afterwards and
// marks the edit as cancelled.
TEST_F(Inplace, EscapeRestoresTheTextTheEditWasCreatedWith) {
    m_pItem->Select();
    Edit().SetWindowText("typed");
    Edit().SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(EditText(), "value");
    EXPECT_TRUE(Edit().IsCancelled());
}

// In a constraint edit a typed letter moves to the next constraint that starts with it, with case
// ignored and the search wrapping. From Green, 'g' gives Gray, then 'G' wraps to Green, and 'x'
// matches nothing. Up stops at Red and goes no further, Down goes one entry lower, and a double
// click on the last entry wraps to the first.
TEST_F(Inplace, ConstraintsFollowTypedLettersArrowsAndDoubleClicks) {
    AddColours();
    m_pItem->m_bConstraintEdit = TRUE;
    m_pItem->SetValue("Green");
    m_pItem->Select();
    struct Step {
        UINT message;
        WPARAM wParam;
        const char* text;
    };
    // Each row gives the message, its wParam and the text the edit must show after it, starting
    // from Green.
    const Step steps[] = {
        {WM_CHAR, 'g', "Gray"},     {WM_CHAR, 'G', "Green"},   {WM_CHAR, 'x', "Green"},
        {WM_KEYDOWN, VK_UP, "Red"}, {WM_KEYDOWN, VK_UP, "Red"}, {WM_KEYDOWN, VK_DOWN, "Green"},
        {WM_CHAR, 'g', "Gray"},     {WM_LBUTTONDBLCLK, 0, "Red"},
    };
    // Each step is sent, not posted, so the edit has handled it by the time the text is read; the
    // message and wParam are printed to identify a failing step.
    for (const Step& step : steps) {
        Edit().SendMessage(step.message, step.wParam);
        EXPECT_EQ(EditText(), step.text) << step.message << " " << step.wParam;
    }
    // After the last double click the current constraint is Red, at position 0.
    EXPECT_EQ(m_pItem->GetConstraints()->GetCurrent(), 0);
}

// Creating the edit on selection sends no KLV_PGN_EDIT_CHANGED, and text set afterwards sends
// exactly one. Reselecting after an alignment style change keeps the same window. Reselecting
// after a password mask is set builds a new one.
TEST_F(Inplace, ChangesAreReportedOnlyAfterCreateAndKeptStylesKeepTheWindow) {
    m_pItem->Select();
    EXPECT_EQ(m_parent.Count(KLV_PGN_EDIT_CHANGED), 0);
    Edit().SetWindowText("abc");
    EXPECT_EQ(m_parent.Count(KLV_PGN_EDIT_CHANGED), 1);

    // The handle is saved so the two reselections can be compared against it.
    const HWND hFirst = Edit().GetSafeHwnd();
    m_pItem->m_dwEditStyle = ES_RIGHT;
    m_pItem->OnSelect();
    EXPECT_EQ(Edit().GetSafeHwnd(), hFirst);
    m_pItem->SetPasswordMask(0);
    m_pItem->OnSelect();
    EXPECT_NE(Edit().GetSafeHwnd(), hFirst);
    EXPECT_EQ(Edit().SendMessage(EM_GETPASSWORDCHAR), '*');   // never clear text
}

// Three constraints give a list three rows high plus 2 pixels. Its width is at most the row width
// minus 14, its right edge is level with the row's right edge and its top sits on the row's
// bottom, and Green (1) starts selected. Enter then applies entry 2, Gray.
TEST_F(Inplace, TheListIsAsHighAsItsRowsAndHangsFromTheRowsRightEdge) {
    AddColours();
    m_pItem->SetValue("Green");
    m_pItem->Select();
    const CRect rcRow = m_pItem->GetItemRect();
    // The row rectangle is in view client coordinates when it is passed to Create.
    m_grid.GetInplaceList().Create(m_pItem, rcRow);
    CKLVPropertyGridInplaceList& list = m_grid.GetInplaceList();
    ASSERT_TRUE(list.GetSafeHwnd());
    CRect rcList, rcScreenRow = rcRow;
    list.GetWindowRect(&rcList);
    // GetWindowRect reports screen coordinates, so the row is converted before the edges are
    // compared.
    View().ClientToScreen(&rcScreenRow);
    EXPECT_EQ(rcList.Height(), 3 * list.GetItemHeight(0) + 2);
    EXPECT_LE(rcList.Width(), rcRow.Width() - 14);
    EXPECT_EQ(rcList.right, rcScreenRow.right);
    EXPECT_EQ(rcList.top, rcScreenRow.bottom);
    EXPECT_EQ(list.GetCurSel(), 1);

    list.SetCurSel(2);
    list.SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(m_pItem->GetValue(), "Gray");
    list.DestroyItem();
}

// Sixty entries and a drop-down count of 60 make the list taller than the room below the row. The
// parent is first placed near the top of the work area, where the list opens below the row. It is
// then placed 300 pixels above the bottom, where the list opens above the row with its bottom one
// pixel above the row's top.
TEST_F(Inplace, AListPassingTheBottomOpensAboveOnlyFromTheLowerHalf) {
    for (int i = 0; i < 60; ++i) m_pItem->GetConstraints()->AddConstraint("entry");
    m_pItem->m_nDropDownItemCount = 60;
    m_pItem->Select();
    // The work area of the monitor that holds the point (10, 10).
    const CRect rcWork = KLVMultiMonitor()->GetWorkRect(CPoint(10, 10));
    for (BOOL bLower : {FALSE, TRUE}) {
        const int y = bLower ? rcWork.bottom - 300 : rcWork.top + 10;
        m_parent.MoveWindow(rcWork.left + 10, y, 400, 320);
        const CRect rcRow = m_pItem->GetItemRect();
        CRect rcScreenRow = rcRow;
        View().ClientToScreen(&rcScreenRow);
        m_grid.GetInplaceList().Create(m_pItem, rcRow);
        CRect rcList;
        m_grid.GetInplaceList().GetWindowRect(&rcList);
        if (bLower) EXPECT_EQ(rcList.bottom, rcScreenRow.top - 1);
        else EXPECT_EQ(rcList.top, rcScreenRow.bottom);
        m_grid.GetInplaceList().DestroyItem();
    }
}

// The flags give the item two buttons: the ellipsis at position 0, and the combo button at
// position 1 on the far right. The ellipsis ends where the combo button begins.
TEST_F(Inplace, APressRunsTheButtonOnlyWhenReleasedOverIt) {
    m_pItem->SetFlags(KLVPGItemHasEdit | KLVPGItemHasExpandButton | KLVPGItemHasComboButton);
    m_pItem->Select();
    CKLVPropertyGridInplaceButtons* pButtons = m_pItem->GetInplaceButtons();
    ASSERT_EQ(pButtons->GetCount(), 2);
    m_pItem->GetValueRect();   // places the buttons
    CKLVPropertyGridInplaceButton* pEllipsis = pButtons->GetAt(0);
    const CRect rcDrop = pButtons->GetAt(1)->GetRect();
    EXPECT_EQ(pButtons->GetAt(1)->GetID(), UINT(KLV_IDC_PG_COMBOBUTTON));
    EXPECT_EQ(rcDrop.right, m_pItem->GetItemRect().right);
    EXPECT_EQ(pEllipsis->GetRect().right, rcDrop.left);

    // inside is the ellipsis centre and outside is a point near the view's top-left corner, both
    // in view client coordinates.
    const LPARAM inside = MAKELPARAM(pEllipsis->GetRect().CenterPoint().x, pEllipsis->GetRect().CenterPoint().y);
    const LPARAM outside = MAKELPARAM(2, 2);
    struct Case {
        std::vector<LPARAM> moves;
        int nClicks;
    };
    // The moves and the button-up are posted before OnLButtonDown, whose tracking loop reads them
    // from the queue. A release outside gives 0 notes; moving out, back in and releasing inside
    // gives 1. In both cases the button ends unpressed.
    for (const Case& c : {Case{{outside}, 0}, Case{{outside, inside}, 1}}) {
        const int nBefore = m_parent.Count(KLV_PGN_INPLACEBUTTONDOWN);
        View().m_pHotButton = pEllipsis;
        for (LPARAM pt : c.moves) View().PostMessage(WM_MOUSEMOVE, 0, pt);
        View().PostMessage(WM_LBUTTONUP, 0, c.moves.back());
        pEllipsis->OnLButtonDown(MK_LBUTTON, CPoint(inside));
        EXPECT_EQ(m_parent.Count(KLV_PGN_INPLACEBUTTONDOWN) - nBefore, c.nClicks);
        EXPECT_FALSE(pEllipsis->IsPressed());
    }

    ::PostQuitMessage(7);
    // With WM_QUIT already queued, the press ends without keeping the mouse capture, and the quit
    // message stays in the queue with its exit code 7.
    pEllipsis->OnLButtonDown(MK_LBUTTON, CPoint(inside));
    EXPECT_NE(::GetCapture(), View().GetSafeHwnd());
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);

    View().m_pHotButton = pEllipsis;   // dropping the buttons leaves the view no dangling pointer
    m_pItem->SetFlags(KLVPGItemHasEdit);
    EXPECT_EQ(View().m_pHotButton, nullptr);
}

// An item made outside any grid uses process-wide fallback edit and list objects. Releasing them
// destroys the edit's window and clears its handle.
TEST(PropertyGridInplace, TheSharedEditAndListLoseTheirWindowsAtExit) {
    CKLVPropertyGridItem item("Loose", "x");
    CKLVPropertyGridInplaceEdit& edit = item.GetInplaceEdit();
    EXPECT_EQ(&edit, &KLVPropertyGridFallbackEdit());
    EXPECT_EQ(&item.GetInplaceList(), &KLVPropertyGridFallbackList());
    CWnd parent;
    // A popup parent is created because the edit is made as a WS_CHILD window.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    ASSERT_TRUE(edit.CreateEdit(WS_CHILD, CRect(0, 0, 40, 20), &parent, 0));
    const HWND hEdit = edit.GetSafeHwnd();
    KLVPropertyGridReleaseFallbackWindows();
    EXPECT_EQ(edit.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(::IsWindow(hEdit));
    KLVPropertyGridReleaseFallbackWindows();   // twice touches nothing
    parent.DestroyWindow();
}

}  // namespace
