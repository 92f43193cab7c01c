// SPDX-License-Identifier: Apache-2.0
// The colour combo box and sample: the standard list, the custom and automatic items, the
// colour dialog (answered by a hook on this thread as it opens), the sort order, the keys
// while the list is open, and item and sample pixels painted into a memory DC.
#include "classlib/WindowTestSupport.h"
#include "support/PaintCanvas.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/syntaxedit/options/SyntaxEditColorComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The combo's id, which the recorder uses to keep only this control's notifications.
const UINT kComboId = 300;

// A parent that records the notification codes its children send.
class CCodeRecorder : public CWnd {
public:
    std::vector<int> m_codes;
    // Records the notification code from the high word, then lets the base class handle the
    // command as usual.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kComboId) m_codes.push_back(HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

// Answers the next colour dialog of this thread: types the colour into its red, green and blue
// fields and presses OK, or presses Cancel when the colour is -1.
class ColorDialogAnswer {
public:
    explicit ColorDialogAnswer(COLORREF clr) {
        s_clr = clr;
        // A WH_CALLWNDPROCRET hook on this thread sees each message after its window procedure has
        // run, so the values typed at WM_INITDIALOG are not overwritten by the dialog's own setup.
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, Hook, nullptr, ::GetCurrentThreadId());
    }
    // Unhooking in the destructor limits the answer to the lifetime of one object.
    ~ColorDialogAnswer() { ::UnhookWindowsHookEx(m_hHook); }
    // Copying is deleted so that no two objects unhook the same handle.
    ColorDialogAnswer(const ColorDialogAnswer&) = delete;
    ColorDialogAnswer& operator=(const ColorDialogAnswer&) = delete;

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam) {
        const auto* pMsg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        // Only a dialog that has control 706 is answered; the WM_INITDIALOG of other windows
        // passes through.
        if (nCode == HC_ACTION && pMsg->message == WM_INITDIALOG && ::GetDlgItem(pMsg->hwnd, 706)) {
            // COLORREF(-1) means cancel. The command is posted, not sent, so it reaches the dialog
            // through its own modal loop once initialisation is over.
            if (s_clr == COLORREF(-1)) {
                ::PostMessageA(pMsg->hwnd, WM_COMMAND, IDCANCEL, 0);
            } else {
                ::SetDlgItemInt(pMsg->hwnd, 706, GetRValue(s_clr), FALSE);
                ::SetDlgItemInt(pMsg->hwnd, 707, GetGValue(s_clr), FALSE);
                ::SetDlgItemInt(pMsg->hwnd, 708, GetBValue(s_clr), FALSE);
                ::PostMessageA(pMsg->hwnd, WM_COMMAND, IDOK, 0);
            }
        }
        // CallNextHookEx ignores its first argument, so null is passed.
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    // Static because the hook procedure gets no object pointer, which allows only one pending
    // answer at a time.
    static inline COLORREF s_clr = 0;
    HHOOK m_hHook;
};

class ColorComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(classlib_test::CreateTopLevel(m_parent));
        // Owner-draw fixed with strings, the same style set the subclass test below uses.
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                       CBS_HASSTRINGS, CRect(5, 5, 200, 200), &m_parent, kComboId));
    }
    void TearDown() override { m_parent.DestroyWindow(); }
    std::string Text(int nIndex) {
        CString str;
        m_combo.GetLBText(nIndex, str);
        return static_cast<LPCTSTR>(str);
    }

    // Declared first, so the application object exists before the windows are created; members are
    // destroyed in reverse order, so it also outlives them.
    CWinApp m_app{"KelvaneColorComboTest"};
    CCodeRecorder m_parent;
    CKLVSyntaxEditColorComboBox m_combo;
};

TEST_F(ColorComboTest, FilledWithTheStandardColoursOnCreateAndOnSubclass) {
    // Creation fills in the 16 standard colours and selects the first.
    ASSERT_EQ(m_combo.GetCount(), 16);
    EXPECT_EQ(m_combo.GetCurSel(), 0);
    const struct {
        int nIndex;
        const char* name;
        COLORREF clr;
    } expected[] = {{0, "Black", RGB(0, 0, 0)}, {1, "White", RGB(255, 255, 255)}, {8, "Gray-25%", RGB(192, 192, 192)},
                    {15, "Turquoise", RGB(0, 255, 255)}};
    for (const auto& e : expected) {
        EXPECT_EQ(Text(e.nIndex), e.name);
        // Each item's data is its colour.
        EXPECT_EQ(m_combo.GetItemData(e.nIndex), e.clr) << e.name;
    }
    // A control of a dialog is filled when the class takes it over.
    const HWND hPlain = ::CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                                          0, 0, 100, 100, m_parent.m_hWnd, reinterpret_cast<HMENU>(301), nullptr, nullptr);
    // The class also fills a control it subclasses, and selects black.
    CKLVSyntaxEditColorComboBox subclassed;
    ASSERT_TRUE(subclassed.SubclassWindow(hPlain));
    EXPECT_EQ(subclassed.GetCount(), 16);
    EXPECT_EQ(subclassed.GetSelectedColor(), RGB(0, 0, 0));
    subclassed.DestroyWindow();
}

TEST_F(ColorComboTest, OneCustomItemTakesEachColourNotInTheList) {
    // Red is standard item 10, so it is selected and nothing is added.
    EXPECT_EQ(m_combo.SelectColor(RGB(255, 0, 0)), 10);
    EXPECT_EQ(m_combo.GetCount(), 16) << "a standard colour adds nothing";
    // A colour outside the list appends the custom item at index 16.
    EXPECT_EQ(m_combo.SelectColor(RGB(1, 2, 3)), 16);
    EXPECT_EQ(Text(16), "Custom");
    EXPECT_EQ(m_combo.GetSelectedColor(), RGB(1, 2, 3));
    EXPECT_EQ(m_combo.SelectColor(RGB(4, 5, 6)), 16);
    EXPECT_EQ(m_combo.GetCount(), 17) << "the second colour changes the same item";
    EXPECT_EQ(m_combo.GetSelectedColor(), RGB(4, 5, 6));
    // The previous custom colour is gone, because the custom item now holds the new one.
    EXPECT_EQ(m_combo.FindColor(RGB(1, 2, 3)), -1);
    // Removing it answers the remaining count; removing it again finds nothing.
    EXPECT_EQ(m_combo.SetCustomColor(COLORREF(-1)), 16);
    EXPECT_EQ(m_combo.SetCustomColor(COLORREF(-1)), -1);
    EXPECT_EQ(m_combo.GetCustomColor(), COLORREF(-1));
}

TEST_F(ColorComboTest, TheColourDialogsChoice) {
    // Each step answers one dialog. Blue is standard item 13, so choosing it drops the custom item
    // and the count returns to 16.
    const struct {
        COLORREF clrAnswer;   // -1: cancelled
        int nResult;
        COLORREF clrSelected;
        int nCount;
    } steps[] = {
        {RGB(10, 20, 30), 16, RGB(10, 20, 30), 17},      // new: the custom item
        {RGB(40, 50, 60), 16, RGB(40, 50, 60), 17},      // another: the same item
        {COLORREF(-1), -1, RGB(40, 50, 60), 17},         // cancelled: nothing changes
        {RGB(0, 0, 255), 13, RGB(0, 0, 255), 16},        // a standard one: the custom item goes
    };
    for (const auto& step : steps) {
        // The hook lives for one step only; its destructor removes it before the next.
        ColorDialogAnswer answer(step.clrAnswer);
        // ChooseColor returns the chosen item's index, or -1 when cancelled.
        EXPECT_EQ(m_combo.ChooseColor(), step.nResult) << step.clrAnswer;
        EXPECT_EQ(m_combo.GetSelectedColor(), step.clrSelected) << step.clrAnswer;
        EXPECT_EQ(m_combo.GetCount(), step.nCount) << step.clrAnswer;
    }
}

TEST_F(ColorComboTest, AutomaticItemFirstAndEmptyListAnswers) {
    // The automatic item is inserted at index 0, which moves black to index 1.
    EXPECT_EQ(m_combo.SetAutoColor(RGB(7, 7, 7)), 0);
    EXPECT_EQ(Text(0), "Automatic Color");
    EXPECT_EQ(m_combo.GetItemData(0), RGB(7, 7, 7));
    EXPECT_EQ(Text(1), "Black");
    // A second call changes the same item, so the count stays 17.
    EXPECT_EQ(m_combo.SetAutoColor(RGB(8, 8, 8)), 0);
    EXPECT_EQ(m_combo.GetCount(), 17);
    EXPECT_EQ(m_combo.FindColor(RGB(8, 8, 8)), 0);
    // -1 removes the automatic item and returns the count left, 16.
    EXPECT_EQ(m_combo.SetAutoColor(COLORREF(-1)), 16);
    EXPECT_EQ(Text(0), "Black");
    // The optional label replaces the default text.
    EXPECT_EQ(m_combo.SetAutoColor(RGB(1, 1, 1), "Default"), 0);
    EXPECT_EQ(Text(0), "Default");

    m_combo.ResetContent();
    // On an empty list no colour is found, and the selection reads as -1.
    EXPECT_EQ(m_combo.FindColor(RGB(0, 0, 0)), -1);
    EXPECT_EQ(m_combo.GetSelectedColor(), COLORREF(-1));
}

TEST(ColorCombo, SortOrder) {
    // For {200, 0, 0} against {0, 0, 100} the sums are 200 and 100; the darker second colour goes
    // first, so the answer is 1.
    const struct {
        COLORREF clr1, clr2;
        int nExpected;
    } cases[] = {
        {RGB(1, 2, 3), RGB(1, 2, 3), 0},
        {RGB(0, 0, 0), RGB(255, 255, 255), -1},   // darker first
        {RGB(200, 0, 0), RGB(0, 0, 100), 1},
        {RGB(0, 0, 10), RGB(10, 0, 0), -1},        // equal sums: more blue first
        {RGB(0, 10, 0), RGB(10, 0, 0), -1},        // equal blue: more green first
        {RGB(5, 5, 5), RGB(6, 4, 5), -1},
        {RGB(10, 0, 0), RGB(0, 10, 0), -1},        // no more green: more red first
        {RGB(6, 4, 5), RGB(5, 5, 5), -1},
        // With equal sums a distinct colour is always "first": the order of such pairs is the
        // order the list meets them in (no list of ours is sorted).
        {RGB(10, 0, 0), RGB(0, 0, 10), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKLVSyntaxEditColorComboBox::CompareColors(c.clr1, c.clr2), c.nExpected)
            << std::hex << c.clr1 << " " << c.clr2;
}

TEST_F(ColorComboTest, KeysWhileTheListIsOpen) {
    m_combo.SetCurSel(2);
    // A hand-built key message passed straight to PreTranslateMessage, with no message loop
    // involved.
    MSG msg{m_combo.m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
    // Down on a closed list opens it with the current item, 2, highlighted.
    EXPECT_TRUE(m_combo.PreTranslateMessage(&msg)) << "Down opens the closed list";
    EXPECT_TRUE(m_combo.GetDroppedState());
    EXPECT_EQ(m_combo.GetDroppedSelection(), 2);
    msg.wParam = VK_ESCAPE;
    // Escape closes the list, keeps selection 2 and sends CBN_SELENDCANCEL to the parent.
    EXPECT_TRUE(m_combo.PreTranslateMessage(&msg));
    EXPECT_FALSE(m_combo.GetDroppedState());
    EXPECT_EQ(m_combo.GetCurSel(), 2);
    EXPECT_NE(std::find(m_parent.m_codes.begin(), m_parent.m_codes.end(), CBN_SELENDCANCEL), m_parent.m_codes.end());

    m_parent.m_codes.clear();
    m_combo.ShowDropDown(TRUE);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // The list box handle lets the test move the open list's highlight to item 5 directly.
    ASSERT_TRUE(::GetComboBoxInfo(m_combo.m_hWnd, &info));
    ::SendMessageA(info.hwndList, LB_SETCURSEL, 5, 0);
    msg.wParam = VK_RETURN;
    // Enter closes the open list, selects the highlighted item and sends CBN_SELENDOK.
    EXPECT_TRUE(m_combo.PreTranslateMessage(&msg));
    EXPECT_FALSE(m_combo.GetDroppedState());
    EXPECT_EQ(m_combo.GetCurSel(), 5) << "Enter takes the open list's selection";
    EXPECT_NE(std::find(m_parent.m_codes.begin(), m_parent.m_codes.end(), CBN_SELENDOK), m_parent.m_codes.end());
    msg.wParam = VK_RETURN;
    // On a closed list Enter is not taken, so PreTranslateMessage returns FALSE;
    // GetDroppedSelection then answers -1.
    EXPECT_FALSE(m_combo.PreTranslateMessage(&msg)) << "Enter on the closed list goes the usual way";
    EXPECT_EQ(m_combo.GetDroppedSelection(), -1);
}

TEST_F(ColorComboTest, DataExchangeSelectsAndReadsTheColour) {
    // FALSE loads into the control. RGB(9, 9, 9) is not a standard colour, so it becomes the
    // custom colour.
    CDataExchange load(&m_parent, FALSE);
    COLORREF clr = RGB(9, 9, 9);
    DDX_ColorCombo(&load, kComboId, clr);
    EXPECT_EQ(m_combo.GetCustomColor(), RGB(9, 9, 9));
    m_combo.SetCurSel(2);
    // Saving reads the selection back; item 2 holds RGB(128, 0, 0).
    CDataExchange save(&m_parent, TRUE);
    DDX_ColorCombo(&save, kComboId, clr);
    EXPECT_EQ(clr, RGB(128, 0, 0));
}

class ColorPixelsTest : public testsupport::PaintCanvas {
protected:
    // A 120 × 40 canvas is twice the 20-px item height, so its lower half shows what DrawItem
    // leaves untouched.
    ColorPixelsTest() : PaintCanvas(120, 40) {}
};

TEST_F(ColorPixelsTest, ItemSwatchAndFrameEnabledAndDisabled) {
    CWinApp app("KelvaneColorPixelsTest");
    CCodeRecorder parent;
    ASSERT_TRUE(classlib_test::CreateTopLevel(parent));
    CKLVSyntaxEditColorComboBox combo;
    // Without WS_VISIBLE; DrawItem is called directly, so the control is never shown.
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(0, 0, 120, 200),
                             &parent, kComboId));
    // The expected colours come from the colour manager.
    const COLORREF clrFrameEnabled = GetColorManager()->GetColor(COLOR_WINDOWTEXT);
    const COLORREF clrFace = GetColorManager()->GetColor(COLOR_BTNFACE);
    const COLORREF clrGray = GetColorManager()->GetColor(COLOR_GRAYTEXT);
    const struct {
        UINT nState;
        COLORREF clrSwatch, clrFrame, clrFill;
    } cases[] = {
        {0, RGB(255, 0, 0), clrFrameEnabled, GetColorManager()->GetColor(COLOR_WINDOW)},
        {ODS_SELECTED, RGB(255, 0, 0), clrFrameEnabled, GetColorManager()->GetColor(COLOR_HIGHLIGHT)},
        {ODS_DISABLED, clrFace, clrGray, clrFace},
    };
    for (const auto& c : cases) {
        // Reset to white for each case so pixels left from the previous case cannot pass.
        m_dc.FillSolidRect(0, 0, 120, 40, kWhite);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = 10;   // "Red"
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = c.nState;
        dis.hwndItem = combo.m_hWnd;
        dis.hDC = m_dc.m_hDC;
        dis.rcItem = CRect(0, 0, 120, 20);
        // The swatch colour comes from itemData.
        dis.itemData = RGB(255, 0, 0);
        combo.DrawItem(&dis);
        // The 11-pixel swatch at (2, 2): frame at its edges, colour inside; the item around it.
        ExpectPixels({{2, 2, c.clrFrame}, {12, 12, c.clrFrame}, {7, 7, c.clrSwatch}, {3, 3, c.clrSwatch},
                      {1, 10, c.clrFill}, {14, 1, c.clrFill}, {119, 19, c.clrFill}, {60, 30, kWhite}});
    }
    parent.DestroyWindow();
}

TEST_F(ColorPixelsTest, SampleFrameBackgroundAndText) {
    CWinApp app("KelvaneColorSampleTest");
    CWnd parent;
    ASSERT_TRUE(classlib_test::CreateTopLevel(parent));
    CKLVSyntaxEditColorSample sample;
    ASSERT_TRUE(sample.Create("XxYy", WS_CHILD | SS_CENTER, CRect(0, 0, 120, 40), &parent, 119));
    sample.SetTextColor(RGB(255, 0, 0));
    sample.SetBackColor(RGB(0, 0, 255));
    // The sample's border uses the system colour directly, not the colour manager.
    const COLORREF clrBorder = ::GetSysColor(COLOR_3DDKSHADOW);
    sample.Draw(&m_dc);
    ExpectPixels({{0, 0, clrBorder}, {119, 39, clrBorder}, {1, 1, RGB(0, 0, 255)}, {5, 20, RGB(0, 0, 255)}});
    // More than five red pixels in the middle show that the text is drawn in its colour.
    EXPECT_GT(CountPixels(CRect(30, 5, 90, 35), RGB(255, 0, 0)), 5) << "the text in its colour";
    sample.EnableWindow(FALSE);
    sample.Draw(&m_dc);
    // Disabled, the sample draws a gray border, the face background and no red text.
    ExpectPixels({{0, 0, ::GetSysColor(COLOR_GRAYTEXT)}, {5, 20, ::GetSysColor(COLOR_BTNFACE)}});
    EXPECT_EQ(CountPixels(CRect(30, 5, 90, 35), RGB(255, 0, 0)), 0);
    parent.DestroyWindow();
}

}  // namespace
