// SPDX-License-Identifier: Apache-2.0
// Form views made from dialog templates in the program's resources: inside MDI children for a
// document and inside a plain parent without one; their controls exchange values with the members,
// refused values keep the focus, commands reach the form and then its document.
#include "classlib/WindowTestSupport.h"
#include "classlib/app/BoxCountingApp.h"
#include "classlib/app/res/AppTestResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handlers on the form and on the document append here, and the tests compare the whole list, so
// both which handler ran and the order they ran in are checked; each test clears it before the
// clicks it looks at.
std::vector<std::string> g_formLog;

// The app object the forms run under; its m_nBoxes, read by the data-exchange test, goes up by one
// for each value the form refuses.
class CFormApp : public classlib_test::CBoxCountingApp {
public:
    CFormApp() : CBoxCountingApp("FormApp") {}
};

}  // namespace

// Created by name, so at namespace scope.
class CFormDoc : public CDocument {
    DECLARE_DYNCREATE(CFormDoc)

protected:
    // Reached only when nothing in the form handles IDC_FORM_BROWSE, because a command goes to the
    // view first and then to its document.
    void OnBrowse() { g_formLog.push_back("doc:browse"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFormDoc, CDocument)
BEGIN_MESSAGE_MAP(CFormDoc, CDocument)
    ON_COMMAND(IDC_FORM_BROWSE, OnBrowse)
END_MESSAGE_MAP()

class COptionsForm : public CFormView {
    DECLARE_DYNCREATE(COptionsForm)
public:
    // The member values below are what the first OnInitialUpdate writes into the controls of
    // IDD_FORM.
    COptionsForm() : CFormView(IDD_FORM) {}
    CString m_strPath = "C:\\tools\\vcvars32.bat";
    int m_nCount = 3;
    int m_nAuto = BST_CHECKED;
    CEdit m_editPath;
    int m_nInitialUpdates = 0;

    // The order of these calls matters. The edit is attached before its text is exchanged. The
    // path is read before the count, so a refused count still leaves the new path taken.
    // DDV_MinMaxInt follows the count's DDX_Text, so a value out of 1..10 stops the exchange
    // before the check box is read.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_FORM_PATH, m_editPath);
        DDX_Text(pDX, IDC_FORM_PATH, m_strPath);
        DDX_Text(pDX, IDC_FORM_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 10);
        DDX_Check(pDX, IDC_FORM_AUTO, m_nAuto);
    }
    // Counts the calls so a test can see the update ran only once; the base call fills the
    // controls from the members.
    void OnInitialUpdate() override {
        ++m_nInitialUpdates;
        CFormView::OnInitialUpdate();
    }

protected:
    // Logs the box's state after the click; BM_CLICK on the initially checked box leaves it
    // unchecked, so the first click logs "form:auto 0".
    void OnAutoClicked() { g_formLog.push_back("form:auto " + std::to_string(IsDlgButtonChecked(IDC_FORM_AUTO))); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(COptionsForm, CFormView)
BEGIN_MESSAGE_MAP(COptionsForm, CFormView)
    ON_BN_CLICKED(IDC_FORM_AUTO, OnAutoClicked)
END_MESSAGE_MAP()

namespace {

// Takes any template ID, so the tests can try templates that cannot make a child form.
class CTemplateForm : public CFormView {
public:
    explicit CTemplateForm(UINT nIDTemplate) : CFormView(nIDTemplate) {}
};

// Reads a control's text into a 128-byte buffer; longer text is cut short.
std::string ItemText(const CWnd* pWnd, int nID) {
    char text[128] = {};
    ::GetDlgItemTextA(pWnd->m_hWnd, nID, text, sizeof text);
    return text;
}

// One MDI main frame with one template, so each Open adds a new document with its own child frame
// and form.
struct FormMdi {
    CFormApp app;
    CMDIFrameWnd* pMain = new CMDIFrameWnd;
    CMultiDocTemplate* pTemplate =
        new CMultiDocTemplate(0, RUNTIME_CLASS(CFormDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(COptionsForm));
    FormMdi() {
        EXPECT_TRUE(pMain->LoadFrame(0, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = pMain;
        app.AddDocTemplate(pTemplate);
        // Cleared after the frame is loaded, so only what the test itself does is logged.
        g_formLog.clear();
    }
    ~FormMdi() {
        pMain->DestroyWindow();
        // Lets messages posted during the teardown run before the next test starts.
        classlib_test::PumpPending();
    }
    // OpenDocumentFile(nullptr) makes a new, empty document. Its first view is the form, because
    // the template names COptionsForm as its view class. Returns nullptr if no document was made.
    COptionsForm* Open() {
        CDocument* pDoc = pTemplate->OpenDocumentFile(nullptr);
        if (!pDoc) return nullptr;
        POSITION pos = pDoc->GetFirstViewPosition();
        return static_cast<COptionsForm*>(pDoc->GetNextView(pos));
    }
};

TEST(FormView, AFormInAChildFrameShowsItsDocumentAndExchangesData) {
    FormMdi mdi;
    COptionsForm* pForm = mdi.Open();
    ASSERT_NE(pForm, nullptr);
    EXPECT_NE(pForm->GetDocument(), nullptr);
    // The form fills its child frame as the frame's first pane.
    EXPECT_EQ(pForm->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_TRUE(pForm->GetStyle() & WS_CHILD);
    EXPECT_EQ(pForm->GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT), static_cast<DWORD>(WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT))
        << "the view's border, and the tab key enters the form";
    EXPECT_EQ(pForm->GetParentFrame()->GetActiveView(), pForm);

    // The initial update put the members into the controls once.
    EXPECT_EQ(pForm->m_nInitialUpdates, 1);
    EXPECT_EQ(ItemText(pForm, IDC_FORM_PATH), "C:\\tools\\vcvars32.bat");
    EXPECT_EQ(ItemText(pForm, IDC_FORM_COUNT), "3");
    EXPECT_EQ(pForm->IsDlgButtonChecked(IDC_FORM_AUTO), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(pForm->m_editPath.m_hWnd, ::GetDlgItem(pForm->m_hWnd, IDC_FORM_PATH));

    struct Row {
        const char* count;
        BOOL bTaken;
        int nCount;
    };
    // "7" is taken. "0" is written to m_nCount and then refused by the 1..10 range, so the member
    // holds 0. "abc" cannot be read as a number and leaves that 0 as it was. "10" is taken at the
    // upper bound.
    const Row rows[] = {{"7", TRUE, 7}, {"0", FALSE, 0}, {"abc", FALSE, 0}, {"10", TRUE, 10}};
    for (const Row& row : rows) {
        // Reset on each row, so a refused value must show exactly one box.
        mdi.app.m_nBoxes = 0;
        ::SetDlgItemTextA(pForm->m_hWnd, IDC_FORM_COUNT, row.count);
        ::SetDlgItemTextA(pForm->m_hWnd, IDC_FORM_PATH, row.count);
        EXPECT_EQ(pForm->UpdateData(TRUE), row.bTaken) << row.count;
        EXPECT_EQ(pForm->m_nCount, row.nCount) << row.count;
        EXPECT_EQ(mdi.app.m_nBoxes, row.bTaken ? 0 : 1) << row.count;
        if (!row.bTaken) {
            // A refused value puts the focus back on the control that holds it.
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(pForm->m_hWnd, IDC_FORM_COUNT)) << row.count;
        }
    }
    EXPECT_STREQ(pForm->m_strPath, "10") << "values before the refused one were taken";

    // A click on the check box reaches the form; the button nobody in the form handles reaches
    // the document.
    ::SendDlgItemMessageA(pForm->m_hWnd, IDC_FORM_AUTO, BM_CLICK, 0, 0);
    ::SendDlgItemMessageA(pForm->m_hWnd, IDC_FORM_BROWSE, BM_CLICK, 0, 0);
    EXPECT_EQ(g_formLog, (std::vector<std::string>{"form:auto 0", "doc:browse"}));
}

TEST(FormView, TheTabKeyMovesBetweenTheControlsAndTheFocusComesBack) {
    FormMdi mdi;
    ::SetActiveWindow(mdi.pMain->m_hWnd);   // hidden: showing a top-level window waits for a window manager
    COptionsForm* pForm = mdi.Open();
    ASSERT_NE(pForm, nullptr);
    const HWND hWndPath = ::GetDlgItem(pForm->m_hWnd, IDC_FORM_PATH);
    const HWND hWndBrowse = ::GetDlgItem(pForm->m_hWnd, IDC_FORM_BROWSE);
    const HWND hWndCount = ::GetDlgItem(pForm->m_hWnd, IDC_FORM_COUNT);

    // Focusing the form itself passes the focus on to its first control that can take it.
    pForm->SetFocus();
    EXPECT_EQ(::GetFocus(), hWndPath) << "the first control that takes the focus";
    struct Key {
        UINT nKey;
        HWND hWndFrom;
        HWND hWndTo;
    };
    // Tab follows the template's control order: path, then browse, then count.
    const Key keys[] = {{VK_TAB, hWndPath, hWndBrowse}, {VK_TAB, hWndBrowse, hWndCount}};
    for (const Key& key : keys) {
        ::SetFocus(key.hWndFrom);
        MSG msg = {key.hWndFrom, WM_KEYDOWN, key.nKey, 0, 0, {0, 0}};
        // TRUE means the form used the key for moving between its controls.
        EXPECT_TRUE(pForm->PreTranslateMessage(&msg));
        EXPECT_EQ(::GetFocus(), key.hWndTo);
    }
    // Addressed to the main frame, which is outside the form.
    MSG other = {mdi.pMain->m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(pForm->PreTranslateMessage(&other)) << "keys for windows outside the form stay theirs";

    // Another view takes the focus; coming back gives it to the control that had it.
    COptionsForm* pSecond = mdi.Open();
    ASSERT_NE(pSecond, nullptr);
    // Count had the focus last, after the tab loop ended on it, so reactivating this frame returns
    // the focus to count.
    static_cast<CMDIChildWnd*>(pForm->GetParentFrame())->MDIActivate();
    EXPECT_EQ(::GetFocus(), hWndCount);
}

// IDD_POPUP_FORM is a template in the resources, and 999 is an ID with no template behind it.
TEST(FormView, TemplatesThatCannotMakeAChildFormAreRefused) {
    CFormApp app;
    CWnd parent;
    ASSERT_TRUE(classlib_test::CreateTopLevel(parent));
    // Taken before the attempts, so a refused Create must not leave any window or GDI handles
    // behind.
    const classlib_test::HandleCounts before = classlib_test::CountHandles();
    for (UINT nID : {static_cast<UINT>(IDD_POPUP_FORM), 999u}) {
        CTemplateForm* pForm = new CTemplateForm(nID);
        EXPECT_FALSE(pForm->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 100, 100), &parent, AFX_IDW_PANE_FIRST))
            << nID;
        EXPECT_EQ(pForm->m_hWnd, nullptr);
        // No window was made, so nothing else deletes the object.
        delete pForm;
    }
    EXPECT_EQ(classlib_test::CountHandles(), before);
    parent.DestroyWindow();
}

TEST(FormView, AFormWithoutFrameOrDocumentTakesItsCommands) {
    // As a page inside a dialog's tab: the parent is no frame and there is no document.
    CFormApp app;
    CWnd parent;
    ASSERT_TRUE(classlib_test::CreateTopLevel(parent));
    // Made through its runtime class, as a document template would make it.
    auto* pForm = static_cast<COptionsForm*>(RUNTIME_CLASS(COptionsForm)->CreateObject());
    ASSERT_TRUE(pForm->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(5, 6, 205, 106), &parent, 77));
    EXPECT_EQ(pForm->GetDocument(), nullptr);
    EXPECT_EQ(pForm->GetDlgCtrlID(), 77);
    EXPECT_EQ(pForm->GetExStyle() & WS_EX_CLIENTEDGE, 0u) << "no border asked, none given";
    CRect rect;
    pForm->GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(5, 6, 205, 106)) << "the size asked, not the template's";
    // Sent by hand, since no frame sends it here; it fills the controls from the members.
    pForm->SendMessage(WM_INITIALUPDATE);
    EXPECT_EQ(ItemText(pForm, IDC_FORM_COUNT), "3");
    g_formLog.clear();
    ::SendDlgItemMessageA(pForm->m_hWnd, IDC_FORM_BROWSE, BM_CLICK, 0, 0);
    ::SendDlgItemMessageA(pForm->m_hWnd, IDC_FORM_AUTO, BM_CLICK, 0, 0);
    // The browse click is lost, because no document is there to take it; only the form's own
    // handler logs.
    EXPECT_EQ(g_formLog, (std::vector<std::string>{"form:auto 0"}));
    parent.DestroyWindow();   // the form deletes itself with its window
}

// The first cycle lets the system make whatever it keeps after first use; only the second cycle
// must leave the handle counts unchanged.
TEST(FormView, OpeningAndClosingFormsLeavesNoHandles) {
    auto cycle = [] {
        FormMdi mdi;
        for (int i = 0; i < 3; ++i) mdi.Open();
        // FALSE closes the documents, and with them their frames and forms, without asking to
        // save.
        mdi.app.CloseAllDocuments(FALSE);
    };
    cycle();
    const classlib_test::HandleCounts before = classlib_test::CountHandles();
    cycle();
    EXPECT_EQ(classlib_test::CountHandles(), before);
}

}  // namespace
