// SPDX-License-Identifier: Apache-2.0
// Dialogs from templates in memory: values go
// into the controls and back, refused input keeps the dialog open; property sheets apply their
// pages.
#include "classlib/WindowTestSupport.h"
#include "classlib/app/BoxCountingApp.h"
#include "classlib/app/DialogTemplate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace classlib_test;

// Counts message boxes and answers each with OK under a fixed application name; every dialog test
// creates one so that refusals can be counted.
class CBoxApp : public CBoxCountingApp {
public:
    CBoxApp() : CBoxCountingApp("DialogApp") {}
};

// The members are exchanged with the controls that EntryTemplate lays out, through IDC_NAME,
// IDC_COUNT, IDC_FLAG and IDC_CHOICE.
class CEntryDlg : public CDialog {
public:
    CString m_strName = "initial";
    int m_nCount = 3;
    int m_nFlag = BST_CHECKED;
    int m_nChoice = 1;
    CComboBox m_combo;

    // Runs first in OnInitDialog with the new window handle; the modal helper uses it to pass the
    // handle to its watcher thread.
    std::function<void(HWND)> m_onInit;

    BOOL OnInitDialog() override {
        if (m_onInit) m_onInit(m_hWnd);
        // The combo items go in before the base OnInitDialog. The modeless test expects index 1
        // (m_nChoice) to be selected as soon as creation returns, which needs three items to exist
        // by then.
        for (const char* item : {"zero", "one", "two"}) ::SendDlgItemMessageA(m_hWnd, IDC_CHOICE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return CDialog::OnInitDialog();
    }
    // DDX_Control comes first so that m_combo is attached before anything else runs. DDV_MinMaxInt
    // checks m_nCount right after its DDX_Text, so a refused range still leaves the parsed number
    // in the member.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_CHOICE, m_combo);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 10);
        DDX_Check(pDX, IDC_FLAG, m_nFlag);
        DDX_CBIndex(pDX, IDC_CHOICE, m_nChoice);
    }
};

// Reads at most 63 characters of the control's text; the buffer starts zeroed, so it holds an
// empty string even if the read fails.
std::string ItemText(HWND hDlg, int nID) {
    char text[64] = {};
    ::GetDlgItemTextA(hDlg, nID, text, sizeof text);
    return text;
}

TEST(Dialogs, AModelessDialogFromMemoryExchangesDataBothWays) {
    CBoxApp app;
    const DialogTemplate tmpl = EntryTemplate(L"Modeless");
    CEntryDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tmpl.Get()));
    EXPECT_EQ(ItemText(dlg.m_hWnd, IDC_NAME), "initial");
    EXPECT_EQ(dlg.m_combo.GetCurSel(), 1) << "the combo box is attached to its member";

    struct Row {
        const char* count;
        BOOL bTaken;
        int nCount;
    };
    // A number out of range reaches the member before the range check refuses it; text that is
    // no number never does.
    const Row rows[] = {{"5", TRUE, 5}, {"0", FALSE, 0}, {"11", FALSE, 11}, {"x1", FALSE, 11},
                        {"", FALSE, 11}, {"99999999999", FALSE, 11}, {" 10 ", TRUE, 10}};
    // Trace: "5" is taken. "0" and "11" reach the member and are then refused by the range check.
    // "x1", "", the overlong number and " 10 " are checked in turn: the first three are not
    // numbers, so the member keeps 11, and " 10 " is accepted with its spaces. Each of the five
    // refusals shows one box and moves the focus to the count field.
    for (const Row& row : rows) {
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_COUNT, row.count);
        EXPECT_EQ(dlg.UpdateData(TRUE), row.bTaken) << row.count;
        EXPECT_EQ(dlg.m_nCount, row.nCount) << row.count;
        if (!row.bTaken) {
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg.m_hWnd, IDC_COUNT)) << row.count;
        }
    }
    EXPECT_EQ(app.m_nBoxes, 5);

    dlg.m_strName = "from the member";
    dlg.m_nChoice = 0;
    // Direction FALSE moves members into the controls: the name's text and the combo's selection
    // change to 0.
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(ItemText(dlg.m_hWnd, IDC_NAME), "from the member");
    EXPECT_EQ(dlg.m_combo.GetCurSel(), 0);
    dlg.DestroyWindow();
}

// Shows the dialog modal while another thread types into it: the steps run in order, each sent to
// the dialog and so handled by its modal loop. A dialog still open when the steps are done is
// cancelled, so that the test ends either way.
INT_PTR RunModalWhileTyping(CEntryDlg& dlg, const std::vector<std::function<void(HWND)>>& steps) {
    // Written by the dialog's thread from the init hook and polled by the watcher, hence atomic.
    std::atomic<HWND> hDlg{nullptr};
    dlg.m_onInit = [&](HWND h) { hDlg = h; };
    std::thread watcher([&] {
        // Waits about ten seconds at most (1000 polls of 10 ms); if the dialog never appears, no
        // steps run.
        for (int i = 0; i < 1000 && !hDlg; ++i) ::Sleep(10);
        if (!hDlg) return;
        for (const auto& step : steps) step(hDlg);
        // Posted rather than sent, so the cancel is handled by the modal loop only if the steps
        // left the dialog open.
        if (::IsWindow(hDlg)) ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    const INT_PTR nResult = dlg.DoModal();
    // The watcher's lambda refers to locals and to steps, so it must finish before this function
    // returns.
    watcher.join();
    return nResult;
}

// Sets a control's text with a sent WM_SETTEXT, which runs on the dialog's own thread before the
// next step begins.
void Type(HWND hDlg, int nID, const char* text) { ::SendMessageA(::GetDlgItem(hDlg, nID), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
// The OK button's command as a click sends it (a real click needs the mouse, which other programs
// on the display may move).
void PressOK(HWND hDlg) { ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDOK))); }

TEST(Dialogs, AModalDialogClosedFromAnotherThreadKeepsWhatWasTyped) {
    CBoxApp app;
    const DialogTemplate tmpl = EntryTemplate(L"Modal");
    CEntryDlg dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(tmpl.Get()));
    std::string shown;
    // The first OK meets 42, which is out of range: one box appears and the dialog stays open. The
    // second OK meets 7 and closes it with IDOK, after the members have taken the typed values.
    const INT_PTR nResult = RunModalWhileTyping(dlg, {
        [&](HWND h) { shown = ItemText(h, IDC_NAME); },
        [](HWND h) { Type(h, IDC_COUNT, "42"); },
        [](HWND h) { PressOK(h); },   // refused: the dialog stays and takes what follows
        [](HWND h) { Type(h, IDC_COUNT, "7"); },
        [](HWND h) { Type(h, IDC_NAME, "typed"); },
        [](HWND h) { ::SendDlgItemMessageA(h, IDC_FLAG, BM_SETCHECK, BST_UNCHECKED, 0); },
        [](HWND h) { PressOK(h); },
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(shown, "initial");
    EXPECT_EQ(app.m_nBoxes, 1);
    EXPECT_EQ(dlg.m_nCount, 7);
    EXPECT_STREQ(dlg.m_strName, "typed");
    EXPECT_EQ(dlg.m_nFlag, BST_UNCHECKED);
    // After DoModal returns, the dialog object no longer holds a window.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// Records m_strValue at each OnApply, so the test can see which pages were applied and what they
// held.
class CEditPage : public CPropertyPage {
public:
    CEditPage(LPCDLGTEMPLATE lpTemplate, LPCTSTR lpszCaption) : CPropertyPage(lpTemplate, lpszCaption) {}
    CString m_strValue = "start";
    std::vector<std::string> m_applied;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, m_strValue); }
    BOOL OnApply() override {
        m_applied.push_back(std::string(m_strValue));
        return CPropertyPage::OnApply();
    }
};

TEST(Dialogs, APropertySheetAppliesItsChangedPages) {
    CBoxApp app;
    // A child page template with a single edit field; both pages of the sheet share it.
    DialogTemplate pageTemplate(L"", WS_CHILD | DS_CONTROL);
    pageTemplate.Item(0x81, IDC_NAME, WS_BORDER | WS_TABSTOP, L"", 5, 5, 100, 12);
    CEditPage first(pageTemplate.Get(), "First");
    CEditPage second(pageTemplate.Get(), "Second");
    CPropertySheet sheet("Options");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.GetActivePage(), &first);
    EXPECT_EQ(ItemText(first.m_hWnd, IDC_NAME), "start");
    CWnd* pApply = CWnd::FromHandle(::GetDlgItem(sheet.m_hWnd, 0x3021));
    ASSERT_NE(pApply, nullptr);
    // Apply stays disabled until some page is marked modified.
    EXPECT_FALSE(pApply->IsWindowEnabled());

    ::SetDlgItemTextA(first.m_hWnd, IDC_NAME, "edited");
    first.SetModified();
    EXPECT_TRUE(pApply->IsWindowEnabled());
    // PressButton alone does not run the apply; the messages it leaves pending are pumped first,
    // and only then are the results checked.
    sheet.PressButton(PSBTN_APPLYNOW);
    classlib_test::PumpPending();
    EXPECT_EQ(first.m_applied, std::vector<std::string>{"edited"});
    // The second page was never activated, so it received no apply.
    EXPECT_TRUE(second.m_applied.empty()) << "a page never shown has nothing to apply";
    EXPECT_FALSE(pApply->IsWindowEnabled());

    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    ::SetDlgItemTextA(second.m_hWnd, IDC_NAME, "second edited");
    second.SetModified();
    sheet.PressButton(PSBTN_APPLYNOW);
    classlib_test::PumpPending();
    EXPECT_EQ(second.m_applied, std::vector<std::string>{"second edited"});
    // Applying after the second page was edited calls the first page's OnApply again, so it now
    // has two entries.
    EXPECT_EQ(first.m_applied.size(), 2u);
    sheet.DestroyWindow();
}

// A page whose number must lie between 1 and 10 before the sheet may leave it.
class CCountPage : public CPropertyPage {
public:
    // Its exchange refuses any count outside 1..10, which decides whether the sheet may leave the
    // page.
    explicit CCountPage(LPCDLGTEMPLATE lpTemplate) : CPropertyPage(lpTemplate, "Count") {}
    int m_nCount = 3;
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 10);
    }
};

// Builds a one-field child page whose edit control carries the given ID.
DialogTemplate PageTemplate(WORD nID) {
    DialogTemplate page(L"", WS_CHILD | DS_CONTROL);
    page.Item(0x81, nID, WS_BORDER | WS_TABSTOP, L"", 5, 5, 100, 12);
    return page;
}

TEST(Dialogs, ASheetStaysOnAPageWhoseValueIsRefusedAndShowsMembersOnReturn) {
    CBoxApp app;
    const DialogTemplate countTemplate = PageTemplate(IDC_COUNT);
    const DialogTemplate nameTemplate = PageTemplate(IDC_NAME);
    CCountPage count(countTemplate.Get());
    CEditPage name(nameTemplate.Get(), "Name");
    CPropertySheet sheet("Pages");
    sheet.AddPage(&count);
    sheet.AddPage(&name);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(ItemText(count.m_hWnd, IDC_COUNT), "3");

    struct Step {
        const char* typed;
        int nPageAfter;
        int nBoxes;
    };
    const Step steps[] = {{"42", 0, 1}, {"seven", 0, 2}, {"7", 1, 2}};
    // Trace: "42" is refused, so the sheet stays on page 0 with box 1. "seven" is not a number, so
    // it stays again with box 2. "7" is accepted and the sheet reaches page 1 with no new box.
    for (const Step& step : steps) {
        ::SetDlgItemTextA(count.m_hWnd, IDC_COUNT, step.typed);
        sheet.SetActivePage(1);
        EXPECT_EQ(sheet.GetActiveIndex(), step.nPageAfter) << step.typed;
        EXPECT_EQ(app.m_nBoxes, step.nBoxes) << step.typed;
    }
    EXPECT_EQ(count.m_nCount, 7);

    // Coming back, the page shows what its members hold now.
    count.m_nCount = 9;
    // Returning to page 0 must move the member, set to 9 while the page was inactive, into its
    // edit field.
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(ItemText(count.m_hWnd, IDC_COUNT), "9");
    sheet.DestroyWindow();
}

// The first cycle absorbs objects the system creates once; only the second is compared, so any
// difference is left by a cycle.
TEST(Dialogs, DialogsAndSheetsLeaveNoHandles) {
    CBoxApp app;
    const DialogTemplate entry = EntryTemplate(L"Cycle");
    const DialogTemplate countTemplate = PageTemplate(IDC_COUNT);
    auto cycle = [&] {
        CEntryDlg dlg;
        dlg.CreateIndirect(entry.Get());
        dlg.UpdateData(TRUE);
        dlg.UpdateData(FALSE);
        dlg.DestroyWindow();
        CCountPage first(countTemplate.Get()), second(countTemplate.Get());
        CPropertySheet sheet("Cycle");
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        sheet.Create();
        sheet.SetActivePage(1);
        sheet.DestroyWindow();
    };
    cycle();
    const HandleCounts before = CountHandles();
    cycle();
    EXPECT_EQ(CountHandles(), before);
}

}  // namespace
