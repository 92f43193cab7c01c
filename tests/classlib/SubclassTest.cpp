// SPDX-License-Identifier: Apache-2.0
// Subclassing a control the library did not create: its messages pass the object's map first and
// its own procedure after; unsubclassing gives the original procedure back.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The edit control is created with ID 50, and SubclassDlgItem finds it through the parent by that
// ID.
enum : UINT { IDC_EDIT = 50 };

// Lets everything but digits through to the edit control.
class CNoDigitsEdit : public CEdit {
public:
    // Every character OnChar receives is recorded here, including the digits it then drops.
    std::string m_seen;
    int m_nPreSubclass = 0;
    // The test expects exactly one call for one successful subclassing.
    void PreSubclassWindow() override { ++m_nPreSubclass; }

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        m_seen += static_cast<char>(nChar);
        // Only non-digits reach CEdit::OnChar and from there the edit control's own procedure, so
        // typing "a1b2" leaves "ab".
        if (nChar < '0' || nChar > '9') CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNoDigitsEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

struct EditFamily {
    CWnd parent;
    HWND hWndEdit = nullptr;
    // This is the EDIT procedure before any subclassing, and UnsubclassWindow must put it back.
    LONG_PTR pfnOriginal = 0;
    EditFamily() {
        EXPECT_TRUE(classlib_test::CreateTopLevel(parent));
        // The edit control is created through Win32 alone, so no library object owns it until a
        // test subclasses it.
        hWndEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 100, 20, parent.m_hWnd,
                                     reinterpret_cast<HMENU>(IDC_EDIT), nullptr, nullptr);
        pfnOriginal = ::GetWindowLongPtrA(hWndEdit, GWLP_WNDPROC);
    }
    void Type(const char* lpszText) {
        // The BYTE cast stops characters above 127 from becoming negative; lParam 1 is a repeat
        // count of one.
        for (const char* p = lpszText; *p; ++p) ::SendMessageA(hWndEdit, WM_CHAR, static_cast<BYTE>(*p), 1);
    }
    CString Text() const {
        // Text longer than 63 characters would be truncated, which is more than these tests type.
        char szText[64] = {};
        ::GetWindowTextA(hWndEdit, szText, sizeof szText);
        return szText;
    }
};

TEST(Subclassing, MessagesPassTheMapBeforeTheControl) {
    EditFamily family;
    CNoDigitsEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_EDIT, &family.parent));
    EXPECT_EQ(edit.m_hWnd, family.hWndEdit);
    EXPECT_EQ(edit.m_nPreSubclass, 1);
    // After subclassing, the window procedure is AfxWndProc and the handle maps permanently to the
    // object.
    EXPECT_EQ(::GetWindowLongPtrA(family.hWndEdit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc));
    EXPECT_EQ(CWnd::FromHandlePermanent(family.hWndEdit), &edit);

    family.Type("a1b2");
    EXPECT_EQ(edit.m_seen, "a1b2");
    EXPECT_STREQ(family.Text(), "ab");

    // Unmapped messages reach the control's own procedure.
    edit.SetWindowText("hello");
    edit.SetSel(1, 3);
    int nStart = 0;
    int nEnd = 0;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 1);
    EXPECT_EQ(nEnd, 3);
    edit.ReplaceSel("EL");
    CString strText;
    edit.GetWindowText(strText);
    EXPECT_STREQ(strText, "hELlo");
}

TEST(Subclassing, UnsubclassingRestoresTheControl) {
    EditFamily family;
    CNoDigitsEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(family.hWndEdit));
    CNoDigitsEdit second;
    // While the first object holds the window, a second SubclassWindow must fail.
    EXPECT_FALSE(second.SubclassWindow(family.hWndEdit)) << "a window has one object";

    // UnsubclassWindow returns the handle, clears m_hWnd, restores the original procedure and
    // drops the mapping.
    EXPECT_EQ(edit.UnsubclassWindow(), family.hWndEdit);
    EXPECT_EQ(edit.m_hWnd, nullptr);
    EXPECT_EQ(::GetWindowLongPtrA(family.hWndEdit, GWLP_WNDPROC), family.pfnOriginal);
    EXPECT_EQ(CWnd::FromHandlePermanent(family.hWndEdit), nullptr);
    // With the procedure restored, digits are no longer filtered and nothing reaches the object.
    family.Type("x9");
    EXPECT_STREQ(family.Text(), "x9");
    EXPECT_EQ(edit.m_seen, "");

    // Another object may take it now.
    EXPECT_TRUE(second.SubclassWindow(family.hWndEdit));
    EXPECT_EQ(second.UnsubclassWindow(), family.hWndEdit);
}

TEST(Subclassing, ASubclassedControlDestroyedWithItsParentIsForgotten) {
    EditFamily family;
    CNoDigitsEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(family.hWndEdit));
    // Destroying the parent also destroys the subclassed edit, and the object must be left
    // detached with no stale mapping.
    EXPECT_TRUE(family.parent.DestroyWindow());
    EXPECT_EQ(edit.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(family.hWndEdit), nullptr);
}

}  // namespace
