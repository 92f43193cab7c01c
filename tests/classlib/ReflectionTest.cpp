// SPDX-License-Identifier: Apache-2.0
// Notifications a parent receives about a child control are offered back to the child first:
// WM_COMMAND and WM_NOTIFY codes, control colours and owner drawing.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every child in these tests gets control ID 41: the parent's map entries match on it, and the
// NM_CLICK case expects the log text "child:nmclick 41", which is built from it.
enum : UINT { IDC_CHILD = 41 };

// Every handler appends to this one log in the order it runs, and Family's constructor clears it.
// Tests compare the whole vector, so they check both which handlers ran and in what order.
std::vector<std::string> g_events;

class CReflectParent : public CWnd {
protected:
    void OnChildClicked() { g_events.push_back("parent:clicked"); }
    // The 9 written here would become the WM_NOTIFY result if the parent answered NM_CLICK. The
    // NM_CLICK case expects 5, which shows that the child's answer is returned instead.
    void OnChildClick(NMHDR*, LRESULT* pResult) {
        g_events.push_back("parent:nmclick");
        *pResult = 9;
    }
    // CNotifyingChild has no NM_RCLICK entry, so this handler answers that code, and the NM_RCLICK
    // case expects its 3 as the SendMessage result.
    void OnChildRightClick(NMHDR*, LRESULT* pResult) {
        g_events.push_back("parent:nmrclick");
        *pResult = 3;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectParent, CWnd)
    ON_BN_CLICKED(IDC_CHILD, OnChildClicked)
    ON_NOTIFY(NM_CLICK, IDC_CHILD, OnChildClick)
    ON_NOTIFY(NM_RCLICK, IDC_CHILD, OnChildRightClick)
END_MESSAGE_MAP()

// Consumes its click.
class CConsumingButton : public CButton {
protected:
    // This is a plain ON_CONTROL_REFLECT handler that returns nothing; the test expects only
    // "child:clicked", so the parent's OnChildClicked does not run.
    void OnReflectedClick() { g_events.push_back("child:clicked"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CConsumingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// Sees its click and lets the parent have it too.
class CPassingButton : public CButton {
protected:
    // Returning FALSE from an ON_CONTROL_REFLECT_EX handler lets BN_CLICKED continue to the
    // parent, giving the two-entry log {"child:clicked", "parent:clicked"}.
    BOOL OnReflectedClick() {
        g_events.push_back("child:clicked");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPassingButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// Answers NM_CLICK itself; passes NM_DBLCLK on after seeing it.
class CNotifyingChild : public CStatic {
protected:
    // idFrom comes from the NMHDR the test builds with IDC_CHILD, so the log reads "child:nmclick
    // 41". The 5 written to *pResult becomes the parent's SendMessage result.
    void OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
        g_events.push_back("child:nmclick " + std::to_string(pNMHDR->idFrom));
        *pResult = 5;
    }
    // FALSE passes NM_DBLCLK on, but the parent has no entry for that code, so only this entry is
    // logged and the result stays 0.
    BOOL OnDoubleClick(NMHDR*, LRESULT*) {
        g_events.push_back("child:nmdblclk");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyingChild, CStatic)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

struct Family {
    CReflectParent parent;
    // The log is cleared before the parent window exists. Each Family therefore starts from an
    // empty log, even when several run one after another in a loop.
    Family() {
        g_events.clear();
        EXPECT_TRUE(classlib_test::CreateTopLevel(parent));
    }
};

template <class TButton>
std::vector<std::string> ClickThroughParent() {
    // The button is declared after the family, so it is destroyed first, while its parent window
    // still exists. The log is copied out before either is destroyed.
    Family family;
    TButton button;
    EXPECT_TRUE(button.Create("child", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 60, 20), &family.parent, IDC_CHILD));
    // This is the WM_COMMAND a button sends about a click: the ID and BN_CLICKED are packed into
    // wParam, and lParam is the button's own HWND.
    family.parent.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHILD, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
    return g_events;
}

TEST(Reflection, ControlNotificationsReachTheChildFirst) {
    // A plain CButton has no reflect entries, so the parent's ON_BN_CLICKED handler is the only
    // one that runs.
    EXPECT_EQ(ClickThroughParent<CButton>(), std::vector<std::string>{"parent:clicked"});
    EXPECT_EQ(ClickThroughParent<CConsumingButton>(), std::vector<std::string>{"child:clicked"});
    EXPECT_EQ(ClickThroughParent<CPassingButton>(), (std::vector<std::string>{"child:clicked", "parent:clicked"}));
}

// A parent with a button that consumes its clicks.
struct ConsumingFamily : Family {
    CConsumingButton button;
    ConsumingFamily() {
        EXPECT_TRUE(button.Create("child", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 60, 20), &parent, IDC_CHILD));
    }
    // This calls OnCommand directly instead of SendMessage, so no window message is in progress.
    // It returns OnCommand's result: TRUE when a handler took the code.
    BOOL Command(WORD wNotifyCode) {
        return parent.OnCommand(MAKEWPARAM(IDC_CHILD, wNotifyCode), reinterpret_cast<LPARAM>(button.m_hWnd));
    }
};

TEST(Reflection, ACommandHandedOnDirectlyReflectsItsOwnNotification) {
    // Outside any message (nothing is being handled), as a frame hands a command to a window.
    ConsumingFamily family;
    // Messages left pending after creation are handled first, so the command below runs outside
    // any message.
    classlib_test::PumpPending();
    EXPECT_TRUE(family.Command(BN_CLICKED));
    EXPECT_EQ(g_events, std::vector<std::string>{"child:clicked"});
    g_events.clear();
    // Neither the button nor the parent maps BN_DOUBLECLICKED, so OnCommand reports FALSE and logs
    // nothing.
    EXPECT_FALSE(family.Command(BN_DOUBLECLICKED));
    EXPECT_TRUE(g_events.empty());
}

TEST(Reflection, ARealClickTravelsTheSameWay) {
    ConsumingFamily family;
    // BM_CLICK makes the button itself send BN_CLICKED to its parent, so this checks the real
    // path, not a hand-built WM_COMMAND.
    family.button.SendMessage(BM_CLICK);
    EXPECT_EQ(g_events, std::vector<std::string>{"child:clicked"});
}

TEST(Reflection, ChildrenOutsideTheLibraryLeaveItToTheParent) {
    Family family;
    // This button is created through Win32 alone and has no library object to reflect to, so the
    // parent's handler is expected to run.
    HWND hWndButton = ::CreateWindowExA(0, "BUTTON", "raw", WS_CHILD | BS_PUSHBUTTON, 0, 0, 50, 20,
                                        family.parent.m_hWnd, reinterpret_cast<HMENU>(IDC_CHILD), nullptr, nullptr);
    ASSERT_NE(hWndButton, nullptr);
    family.parent.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHILD, BN_CLICKED), reinterpret_cast<LPARAM>(hWndButton));
    EXPECT_EQ(g_events, std::vector<std::string>{"parent:clicked"});
}

TEST(Reflection, NotificationsReachTheChildFirst) {
    struct Case {
        UINT code;
        LRESULT result;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {static_cast<UINT>(NM_CLICK), 5, {"child:nmclick 41"}},
        {static_cast<UINT>(NM_DBLCLK), 0, {"child:nmdblclk"}},                   // passed on; no parent entry
        {static_cast<UINT>(NM_RCLICK), 3, {"parent:nmrclick"}},                  // not reflected
    };
    for (const Case& c : cases) {
        // A fresh parent and child are made for each case, so one case's log and windows never
        // carry into the next. The child is destroyed before the family at the end of each pass.
        Family family;
        CNotifyingChild child;
        ASSERT_TRUE(child.Create("n", WS_VISIBLE, CRect(0, 0, 30, 20), &family.parent, IDC_CHILD));
        // The NMHDR fields are hwndFrom, idFrom and code; hwndFrom names the child as the sender.
        NMHDR nmhdr = {child.m_hWnd, IDC_CHILD, c.code};
        EXPECT_EQ(family.parent.SendMessage(WM_NOTIFY, IDC_CHILD, reinterpret_cast<LPARAM>(&nmhdr)), c.result) << c.code;
        EXPECT_EQ(g_events, c.events) << c.code;
    }
}

// Colours itself; with no brush of its own leaves the colours to its parent.
class CColorStatic : public CStatic {
public:
    // The child returns this brush's handle from CtlColor, and the test compares that handle with
    // the brush the parent's SendMessage returns.
    CBrush m_brush{RGB(1, 2, 3)};
    BOOL m_bOwnColors = TRUE;
    // Each CtlColor call overwrites this value; the checks compare it with CTLCOLOR_STATIC and
    // then CTLCOLOR_EDIT.
    UINT m_nCtlColor = 99;

protected:
    // The kind is recorded before the early return, so it is set even when the child declines.
    // Returning nullptr leaves the colours to the parent, and the test then expects a non-null
    // brush that differs from m_brush.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
        m_nCtlColor = nCtlColor;
        if (!m_bOwnColors) return nullptr;
        pDC->SetTextColor(RGB(200, 0, 0));
        return m_brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A parent that handles the colour messages itself and defers to the base.
class CColorParent : public CWnd {
public:
    std::vector<UINT> m_kinds;

protected:
    // This parent logs the kind and then defers to CWnd::OnCtlColor, so reflection must still
    // reach the child when the parent handles the colour message itself.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        m_kinds.push_back(nCtlColor);
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorParent, CWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

template <class TParent>
void CheckColorsReflected() {
    TParent parent;
    ASSERT_TRUE(classlib_test::CreateTopLevel(parent));
    CColorStatic child;
    ASSERT_TRUE(child.Create("c", WS_VISIBLE, CRect(0, 0, 30, 20), &parent, IDC_CHILD));
    // The DC is a real one for the child, passed as wParam. Its text colour is set to black first,
    // so the red found afterwards can only come from CtlColor.
    CClientDC dc(&child);
    dc.SetTextColor(RGB(0, 0, 0));

    LRESULT lBrush = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                        reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(lBrush), static_cast<HBRUSH>(child.m_brush));
    EXPECT_EQ(dc.GetTextColor(), RGB(200, 0, 0));
    EXPECT_EQ(child.m_nCtlColor, static_cast<UINT>(CTLCOLOR_STATIC));

    // WM_CTLCOLOREDIT is sent about a static control: the kind the child receives follows the
    // message, not the control's class.
    parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_EQ(child.m_nCtlColor, static_cast<UINT>(CTLCOLOR_EDIT));

    child.m_bOwnColors = FALSE;
    lBrush = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_NE(lBrush, 0) << "the parent's default colouring";
    EXPECT_NE(reinterpret_cast<HBRUSH>(lBrush), static_cast<HBRUSH>(child.m_brush));
}

TEST(Reflection, ControlColoursReachTheChild) {
    // Both parents must give the same results: one with no colour handler and one whose handler
    // calls the base.
    CheckColorsReflected<CWnd>();
    CheckColorsReflected<CColorParent>();
}

class COwnerDrawButton : public CButton {
public:
    int m_nDrawn = 0;
    UINT m_nLastAction = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
        ++m_nDrawn;
        m_nLastAction = lpDrawItemStruct->itemAction;
    }
};

TEST(Reflection, OwnerDrawingReachesTheControl) {
    CWnd parent;
    ASSERT_TRUE(classlib_test::CreateTopLevel(parent));
    COwnerDrawButton button;
    ASSERT_TRUE(button.Create("", WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 40, 20), &parent, IDC_CHILD));

    // Straight from the parent's point of view.
    DRAWITEMSTRUCT dis = {};
    // These fields are filled as the system fills them for a button; hwndItem is what names the
    // control that must draw.
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = IDC_CHILD;
    dis.itemAction = ODA_FOCUS;
    dis.hwndItem = button.m_hWnd;
    button.m_nDrawn = 0;
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, IDC_CHILD, reinterpret_cast<LPARAM>(&dis)), TRUE);
    EXPECT_EQ(button.m_nDrawn, 1);
    EXPECT_EQ(button.m_nLastAction, static_cast<UINT>(ODA_FOCUS));

    // And as the system asks when the button paints (printed into a memory DC: the windows stay
    // hidden).
    button.m_nDrawn = 0;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // WM_PRINTCLIENT makes the owner-draw button paint itself into the memory DC, which reaches
    // DrawItem with ODA_DRAWENTIRE while nothing is shown on screen.
    button.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.m_hDC), PRF_CLIENT);
    EXPECT_EQ(button.m_nDrawn, 1);
    EXPECT_EQ(button.m_nLastAction, static_cast<UINT>(ODA_DRAWENTIRE));
}

class CTallItemList : public CListBox {
public:
    // Every item is given height 23, which is the value GetItemHeight must report.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override { lpMeasureItemStruct->itemHeight = 23; }
};

TEST(Reflection, ItemMeasuringReachesTheControlWhileItIsCreated) {
    CWnd parent;
    ASSERT_TRUE(classlib_test::CreateTopLevel(parent));
    CTallItemList list;
    // An LBS_OWNERDRAWFIXED list box asks for its item height while it is being created, so
    // MeasureItem must already reach the object before Create returns.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 80, 100), &parent, IDC_CHILD));
    EXPECT_EQ(list.GetItemHeight(0), 23);
}

}  // namespace
