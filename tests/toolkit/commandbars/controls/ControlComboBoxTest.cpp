// SPDX-License-Identifier: Apache-2.0
// The combo box on a tool bar of a hidden frame: the list's height, Escape, completion from the
// list, the notifications of a mouse choice and of Escape, the wheel, and the saved items.
#include "MenuFrameTestSupport.h"
#include "support/PaintCanvas.h"
#include "toolkit/commandbars/controls/ControlComboBox.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/KeyboardHook.h"
#include "toolkit/common/MouseHook.h"
#include "toolkit/common/PropExchangeArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace commandbars_test;

namespace {

class ControlComboBox : public ::testing::Test {
protected:
    // The control is added with command id 600. The drop-down list style gives it an edit field,
    // and the fixed thumb width and rectangle set the list's width at 150.
    ControlComboBox() {
        m_pCombo = m_frame.AddOnNewBar("Find", new CKLVControlComboBox, 600);
        m_pBar = m_frame.m_pLastBar;
        m_pCombo->SetDropDownListStyle(TRUE);
        m_pCombo->m_nThumbWidth = 15;
        m_pCombo->SetRect(CRect(0, 0, 150, 22));
    }
    // Any popup left open on the bar is closed in the destructor body, which runs before m_frame
    // is destroyed.
    ~ControlComboBox() override { m_pBar->SetPopuped(-1); }
    HWND Field() const { return m_pCombo->GetEditCtrl()->GetSafeHwnd(); }
    HWND List() const { return m_pCombo->GetList()->GetSafeHwnd(); }
    void Fill(std::initializer_list<const char*> items) const {
        for (const char* pszItem : items) m_pCombo->AddString(pszItem);
    }
    // The lParam of 1 is a repeat count of one.
    void Type(char ch) const { ::SendMessageA(Field(), WM_CHAR, static_cast<WPARAM>(ch), 1); }
    // A key as the bar's hook hands it over, then to the field when the control leaves it.
    void Key(UINT nKey, char ch = 0) const {
        // A character is typed into the field only when the hook hands the key on and a character
        // is given. Otherwise the key stays with the control.
        if (m_pCombo->OnHookKeyDown(nKey, 0) == CKLVEdit::keyToEdit && ch) Type(ch);
    }
    // This clicks the control at the centre of its rectangle.
    void Open() const { m_pCombo->OnClick(FALSE, m_pCombo->GetRect().CenterPoint()); }
    std::vector<UINT>& Notifications() const { return m_frame.m_pFrame->m_notifications; }
    // Where a code first came, -1 when it never did.
    int Position(UINT nCode) const {
        const auto& codes = Notifications();
        auto found = std::find(codes.begin(), codes.end(), nCode);
        return found == codes.end() ? -1 : static_cast<int>(found - codes.begin());
    }

    CMenuFrameFixture m_frame;
    CKLVCommandBar* m_pBar = nullptr;
    CKLVControlComboBox* m_pCombo = nullptr;
};

TEST_F(ControlComboBox, TheListOpensAtMostTheDropDownCountOfRowsHighAndAnEmptyOneRowHigh) {
    struct Case {
        int nItems, nDropDownCount, nRows;
    };
    // The cases are 30 items at a count of 12, giving 12 rows; no items, giving 1 row; 3 items,
    // giving 3 rows; and 30 items at a count of 4, giving 4 rows. The list is emptied at the start
    // of each case.
    for (const Case& c : {Case{30, 12, 12}, Case{0, 12, 1}, Case{3, 12, 3}, Case{30, 4, 4}}) {
        ::SendMessageA(List(), LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < c.nItems; ++i) m_pCombo->AddString(CString("item ") + std::to_string(i).c_str());
        m_pCombo->m_nDropDownItemCount = c.nDropDownCount;
        Open();
        ASSERT_TRUE(m_pCombo->GetPopuped()) << c.nItems;
        EXPECT_TRUE(::IsWindowVisible(List()));
        CRect rc;
        ::GetWindowRect(List(), &rc);
        const int nItemHeight = static_cast<int>(::SendMessageA(List(), LB_GETITEMHEIGHT, 0, 0));
        // The 4 extra pixels are added to the rows' height, and the width matches the control's
        // 150.
        EXPECT_EQ(rc.Height(), c.nRows * nItemHeight + 4) << c.nItems << " items, " << c.nDropDownCount;
        EXPECT_EQ(rc.Width(), 150);
        m_pBar->SetPopuped(-1);
        EXPECT_FALSE(m_pCombo->GetPopuped());
        EXPECT_FALSE(::IsWindowVisible(List())) << "hidden, not destroyed";
        // Closing keeps the items in the list.
        EXPECT_EQ(m_pCombo->GetList()->GetCount(), c.nItems);
    }
}

TEST_F(ControlComboBox, EscapeInTheOpenListRestoresTextAndSelectionAndCancels) {
    Fill({"alpha", "beta", "gamma"});
    m_pCombo->SetCurSel(1);
    EXPECT_STREQ(m_pCombo->GetEditText(), "beta");
    ::SetFocus(Field());
    ASSERT_TRUE(m_pCombo->IsFocused());
    // The lock count is read while the field has focus. After Escape it must be one lower, because
    // the field's lock goes back as well as the list's.
    const int nLock = KLVMouseHook()->m_nLock;
    Key(VK_F4);
    ASSERT_TRUE(m_pCombo->GetPopuped());
    // F4 opens the list on the field's current item.
    EXPECT_EQ(m_pCombo->GetList()->GetCurSel(), 1) << "the open list shows the field's item";
    Key(VK_DOWN);
    // Down in the open list moves both the selection and the field text.
    EXPECT_EQ(m_pCombo->GetCurSel(), 2);
    EXPECT_STREQ(m_pCombo->GetEditText(), "gamma");
    Notifications().clear();
    // The open list's hook is asked first; a focused combo box answers Escape itself.
    m_pCombo->GetList()->OnHookKeyDown(VK_ESCAPE, 0);
    EXPECT_FALSE(m_pCombo->GetPopuped());
    // Escape returns to the selection held when the list opened, and it ends with SELENDCANCEL,
    // not SELENDOK.
    EXPECT_EQ(m_pCombo->GetCurSel(), 1);
    EXPECT_STREQ(m_pCombo->GetEditText(), "beta");
    EXPECT_FALSE(m_pCombo->IsFocused());
    EXPECT_GE(Position(CBN_SELENDCANCEL), 0);
    EXPECT_EQ(Position(CBN_SELENDOK), -1);
    EXPECT_EQ(KLVMouseHook()->m_nLock, nLock - 1) << "the field's and the list's locks are given back";
}

TEST_F(ControlComboBox, TypingCompletesFromTheListUntilBackspace) {
    Fill({"xyz", "abc"});
    m_pCombo->m_bAutoComplete = TRUE;
    ::SetFocus(Field());
    ASSERT_TRUE(m_pCombo->IsFocused());
    Key('A', 'a');
    Key('B', 'b');
    // After "ab" is typed, "abc", item 1, completes it. The added "c" is left selected, from 2 to
    // 3, so the next keystroke replaces it.
    EXPECT_STREQ(m_pCombo->GetEditText(), "abc");
    int nStart = 0, nEnd = 0;
    m_pCombo->GetEditCtrl()->GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 2);
    EXPECT_EQ(nEnd, 3);
    EXPECT_EQ(m_pCombo->GetCurSel(), 1) << "the list follows the completed text";
    EXPECT_GE(Position(CBN_EDITCHANGE), 0);
    // Backspace takes the completed part away and the next change does not complete again.
    Key(VK_BACK);
    // Backspace deletes the selected completion, leaving "ab" with no list item chosen.
    EXPECT_STREQ(m_pCombo->GetEditText(), "ab");
    EXPECT_EQ(m_pCombo->GetCurSel(), -1);
    // Without completion typing is only typing.
    m_pCombo->SetEditText("");
    m_pCombo->m_bAutoComplete = FALSE;
    Key('A', 'a');
    EXPECT_STREQ(m_pCombo->GetEditText(), "a");
}

TEST_F(ControlComboBox, AMouseChoiceSendsSelChangeThenSelEndOkAndTheCommand) {
    Fill({"one", "two", "three"});
    Open();
    ASSERT_TRUE(m_pCombo->GetPopuped());
    Notifications().clear();
    CRect rcItem;
    ::SendMessageA(List(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rcItem));
    const CPoint pt = rcItem.CenterPoint();
    ::SendMessageA(List(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(m_pCombo->GetList()->GetCurSel(), 2) << "the item under the pointer is the current one";
    ::SendMessageA(List(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(List(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    const int nChange = Position(CBN_SELCHANGE), nOk = Position(CBN_SELENDOK);
    ASSERT_GE(nChange, 0);
    // SELCHANGE must come before SELENDOK, and there is no cancel. The command 600 is sent once
    // and the list closes with the item's text in the field.
    EXPECT_GT(nOk, nChange);
    EXPECT_EQ(Position(CBN_SELENDCANCEL), -1);
    EXPECT_FALSE(m_pCombo->GetPopuped());
    EXPECT_STREQ(m_pCombo->GetEditText(), "three");
    EXPECT_EQ(m_frame.m_pFrame->m_commands, (std::vector<UINT>{600}));

    // Closed by Escape without a choice: cancelled, and the selection of the opening stays.
    Open();
    Notifications().clear();
    m_pCombo->GetList()->OnHookKeyDown(VK_ESCAPE, 0);
    EXPECT_FALSE(m_pCombo->GetPopuped());
    EXPECT_GE(Position(CBN_SELENDCANCEL), 0);
    EXPECT_EQ(Position(CBN_SELENDOK), -1);
    // The selection made by the mouse stays after a cancelled reopening.
    EXPECT_EQ(m_pCombo->GetCurSel(), 2);
}

TEST_F(ControlComboBox, TheWheelStepsAFocusedClosedComboBox) {
    Fill({"one", "two", "three"});
    m_pCombo->SetCurSel(0);
    // The wheel distance sits in the high word; a negative value moves down the list.
    const WPARAM down = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), up = MAKEWPARAM(0, WHEEL_DELTA);
    // While the combo box is not focused, the wheel is not taken.
    EXPECT_FALSE(m_pCombo->OnHookMouseWheel(-WHEEL_DELTA)) << "not focused";
    ::SetFocus(Field());
    ASSERT_TRUE(m_pCombo->IsFocused());
    // Through the bar's hook, as the frame hands the wheel over.
    KLVKeyboardHook()->ProcessKeyboardHooks(WM_MOUSEWHEEL, down, 0);
    EXPECT_EQ(m_pCombo->GetCurSel(), 1);
    EXPECT_STREQ(m_pCombo->GetEditText(), "two");
    KLVKeyboardHook()->ProcessKeyboardHooks(WM_MOUSEWHEEL, down, 0);
    KLVKeyboardHook()->ProcessKeyboardHooks(WM_MOUSEWHEEL, up, 0);
    // Down then up from item 1 returns to item 1.
    EXPECT_EQ(m_pCombo->GetCurSel(), 1);
    // Open, the wheel belongs to the list.
    Key(VK_F4);
    EXPECT_FALSE(m_pCombo->OnHookMouseWheel(-WHEEL_DELTA));
}

TEST_F(ControlComboBox, RemovedWithItsListOpenTheComboBoxGivesTheHookCountBack) {
    Fill({"one", "two"});
    const int nLock = KLVMouseHook()->m_nLock;
    Open();
    ASSERT_TRUE(m_pCombo->GetPopuped());
    EXPECT_GT(KLVMouseHook()->m_nLock, nLock);
    // The list pointer is kept only to look it up among the tracked popups after removal; it is
    // never used to reach the list.
    const CKLVHookedPopupBar* pList = m_pCombo->GetList();
    m_pBar->GetControls()->Remove(m_pCombo);
    // Removing the combo box with its list open returns the lock to the count held before opening.
    EXPECT_EQ(KLVMouseHook()->m_nLock, nLock);
    const auto& tracked = KLVMouseHook()->GetTrackedPopups();
    EXPECT_EQ(std::find(tracked.begin(), tracked.end(), pList), tracked.end()) << "the list no longer tracks";
}

TEST_F(ControlComboBox, WithoutAFieldTheListAloneChoosesAndLosingTheFocusCancels) {
    m_pCombo->SetDropDownListStyle(FALSE);
    // Without the drop-down list style there is no edit field, so the text comes from the list.
    EXPECT_EQ(m_pCombo->GetEditCtrl(), nullptr);
    Fill({"one", "two"});
    m_pCombo->SetCurSel(0);
    m_pCombo->SetFocused(TRUE);
    ASSERT_TRUE(m_pCombo->IsFocused());
    m_pCombo->OnHookKeyDown(VK_DOWN, 0);
    EXPECT_EQ(m_pCombo->GetCurSel(), 1);
    EXPECT_STREQ(m_pCombo->GetText(), "two");
    Notifications().clear();
    m_pCombo->SetFocused(FALSE);
    // Losing focus without a choice restores item 0. SELENDCANCEL comes after KILLFOCUS.
    EXPECT_EQ(m_pCombo->GetCurSel(), 0) << "no choice was made";
    EXPECT_GE(Position(CBN_SELENDCANCEL), 0);
    EXPECT_GT(Position(CBN_SELENDCANCEL), Position(CBN_KILLFOCUS));
}

TEST_F(ControlComboBox, ANewButtonWidthFromMeasuringMovesTheFieldAtTheNextPlacing) {
    // With a thumb width of 0, the field first reaches 3 pixels short of the control's right edge.
    m_pCombo->m_nThumbWidth = 0;
    m_pCombo->OnEditHook();
    const CRect rc = m_pCombo->GetRect();
    m_pCombo->SetRect(rc);
    auto fieldRight = [this] {
        CRect rcField;
        ::GetWindowRect(Field(), &rcField);
        m_pBar->ScreenToClient(&rcField);
        return rcField.right;
    };
    EXPECT_EQ(fieldRight(), rc.right - 3);
    CClientDC dc(m_pBar);
    m_pCombo->GetSize(&dc);
    // Measuring sets the thumb width.
    ASSERT_GE(m_pCombo->m_nThumbWidth, 15);
    m_pCombo->SetRect(rc);
    // Setting an unchanged rectangle still places the field again, now short by the new thumb
    // width plus 3.
    EXPECT_EQ(fieldRight(), rc.right - m_pCombo->m_nThumbWidth - 3) << "the same rectangle places the field again";
}

// The field a combo box without an edit window draws itself.
class ComboBoxField : public testsupport::PaintCanvas {
protected:
    // The canvas is 120 by 24. The combo box has one item and a hint, but no field window, so
    // DrawEditText paints the field itself.
    ComboBoxField() : PaintCanvas(120, 24) {
        m_pCombo = m_frame.AddOnNewBar("Find", new CKLVControlComboBox, 600);
        m_pCombo->AddString("Lorem");
        m_pCombo->SetEditHint("Pick");
    }
    CMenuFrameFixture m_frame;
    CKLVControlComboBox* m_pCombo = nullptr;
};

TEST_F(ComboBoxField, ShowsTheChosenItemHighlightedWhenFocusedElseItsHintGrey) {
    CKLVColorManager* pColors = GetColorManager();
    struct Case {
        const char* pszName;
        BOOL bFocused, bEnabled;
        int nSelected;
        COLORREF clrFill, clrText;
        BOOL bText;
    };
    const Case cases[] = {
        {"focused", TRUE, TRUE, 0, pColors->GetColor(COLOR_HIGHLIGHT), pColors->GetColor(COLOR_HIGHLIGHTTEXT), TRUE},
        {"idle", FALSE, TRUE, 0, kWhite, pColors->GetColor(COLOR_WINDOWTEXT), TRUE},
        {"disabled", FALSE, FALSE, 0, kWhite, pColors->GetColor(COLOR_GRAYTEXT), TRUE},
        {"hint", FALSE, TRUE, -1, kWhite, pColors->GetColor(COLOR_GRAYTEXT), TRUE},
        {"focused without a choice", TRUE, TRUE, -1, pColors->GetColor(COLOR_HIGHLIGHT), pColors->GetColor(COLOR_GRAYTEXT),
         FALSE},
    };
    for (const Case& c : cases) {
        m_dc.FillSolidRect(0, 0, m_cx, m_cy, kWhite);
        // Each case first unfocuses, then sets selection and enabling, and sets focus last, so
        // every case starts from the same unfocused state.
        m_pCombo->SetFocused(FALSE);
        m_pCombo->SetCurSel(c.nSelected);
        m_pCombo->SetEnabled(c.bEnabled);
        m_pCombo->SetFocused(c.bFocused);
        m_pCombo->DrawEditText(&m_dc, CRect(0, 0, m_cx, m_cy));
        // Pixel (1, 2) shows the fill. The text colour is counted inside a rectangle inset 2, 3,
        // 2, 2.
        EXPECT_EQ(m_dc.GetPixel(1, 2), c.clrFill) << c.pszName;
        // When focused without a choice, the fill is the highlight and no grey hint text is drawn.
        EXPECT_EQ(CountPixels(CRect(2, 3, m_cx - 2, m_cy - 2), c.clrText) > 0, c.bText) << c.pszName;
    }
}

// ---------------------------------------------------------------------------------------------
// Saved keys and items.

std::string StoreWith(const std::function<void(CKLVPropExchange*)>& write) {
    CMemFile file;
    {
        // The archive and exchange object live in their own scope, so the archive is closed and
        // flushed into the file before its length is read.
        CArchive ar(&file, CArchive::store);
        CKLVPropExchangeArchive px(ar);
        write(&px);
    }
    const size_t length = static_cast<size_t>(file.GetLength());
    // Detach hands the buffer to the caller, who frees it after the bytes are copied.
    BYTE* data = file.Detach();
    std::string bytes(reinterpret_cast<char*>(data), length);
    std::free(data);
    return bytes;
}

void LoadWith(std::string bytes, const std::function<void(CKLVPropExchange*)>& read) {
    // The bytes are taken by value, so the file can read the copy's buffer for the whole load.
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CKLVPropExchangeArchive px(ar);
    read(&px);
}

std::vector<std::string> Items(CKLVControlComboBox& combo) {
    std::vector<std::string> items;
    // The items are read straight from the list, in its order.
    for (int i = 0; i < combo.GetList()->GetCount(); ++i) {
        CString strItem;
        combo.GetList()->GetText(i, strItem);
        items.emplace_back(strItem);
    }
    return items;
}

TEST(ControlComboBoxExchange, KeysAndItemsComeBackAndADamagedCountLoadsNothing) {
    CKLVControlComboBox* pStored = new CKLVControlComboBox;
    pStored->SetDropDownListStyle(TRUE);
    pStored->m_bAutoComplete = TRUE;
    pStored->m_nDropDownItemCount = 7;
    pStored->m_strEditHint = "Where";
    // "R&D" checks that an ampersand survives the round trip unchanged.
    pStored->AddString("first");
    pStored->AddString("R&D");
    const std::string bytes = StoreWith([&](CKLVPropExchange* px) { pStored->DoPropExchange(px); });
    CKLVControlComboBox* pLoaded = new CKLVControlComboBox;
    LoadWith(bytes, [&](CKLVPropExchange* px) { pLoaded->DoPropExchange(px); });
    EXPECT_TRUE(pLoaded->GetDropDownListStyle());
    // The loaded drop-down style brings an edit field object with it.
    EXPECT_NE(pLoaded->GetEditCtrl(), nullptr) << "the field object follows DropDown";
    EXPECT_TRUE(pLoaded->m_bAutoComplete);
    EXPECT_EQ(pLoaded->m_nDropDownItemCount, 7);
    EXPECT_STREQ(pLoaded->m_strEditHint, "Where");
    EXPECT_EQ(Items(*pLoaded), (std::vector<std::string>{"first", "R&D"}));

    // The items section alone, with a count that does not match what follows.
    for (long nCount : {-1L, 0x8000L, 100000L}) {
        const std::string damaged = StoreWith([&](CKLVPropExchange* px) {
            PX_Long(px, "Count", nCount, 0);
            CString strItem = "stray";
            PX_String(px, "Item0", strItem, "");
        });
        LoadWith(damaged, [&](CKLVPropExchange* px) { pLoaded->GetList()->ExchangeItems(px); });
        EXPECT_EQ(Items(*pLoaded), (std::vector<std::string>{"first", "R&D"})) << nCount;
    }
    // A count beyond the data fails the read before any item comes in.
    const std::string shortData = StoreWith([&](CKLVPropExchange* px) {
        long nCount = 3;
        PX_Long(px, "Count", nCount, 0);
        CString strItem = "only";
        PX_String(px, "Item0", strItem, "");
    });
    BOOL bFailed = FALSE;
    try {
        // The read runs past the single stored item and throws a CException. The test deletes the
        // exception and then checks that the items are untouched.
        LoadWith(shortData, [&](CKLVPropExchange* px) { pLoaded->GetList()->ExchangeItems(px); });
    } catch (CException* e) {
        bFailed = TRUE;
        e->Delete();
    }
    EXPECT_TRUE(bFailed);
    EXPECT_EQ(Items(*pLoaded), (std::vector<std::string>{"first", "R&D"}));
    // Both controls were made with new and are released through their reference counts.
    pStored->InternalRelease();
    pLoaded->InternalRelease();
}

TEST(ControlComboBoxExchange, ACopyHasItsOwnListWithTheSameItems) {
    CKLVControlComboBox* pSource = new CKLVControlComboBox;
    pSource->AddString("a");
    pSource->AddString("b");
    pSource->SetCurSel(1);
    pSource->m_nComboStyle = CKLVControlComboBox::styleLabel;
    // Clone must give the copy its own list, holding the same items, selection and style.
    CKLVControl* pCopy = pSource->Clone();
    auto* pCombo = DYNAMIC_DOWNCAST(CKLVControlComboBox, pCopy);
    ASSERT_NE(pCombo, nullptr);
    EXPECT_NE(pCombo->GetList(), pSource->GetList());
    EXPECT_EQ(Items(*pCombo), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(pCombo->GetCurSel(), 1);
    EXPECT_EQ(pCombo->m_nComboStyle, CKLVControlComboBox::styleLabel);
    pCopy->InternalRelease();
    pSource->InternalRelease();
}

}  // namespace
