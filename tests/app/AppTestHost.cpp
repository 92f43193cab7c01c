// SPDX-License-Identifier: Apache-2.0
#include "AppTestHost.h"

#include "app/ErrorBox.h"
#include "project/FakeProjectHost.h"
#include "support/DeferredAction.h"
#include "support/FlatPaintManagerTheme.h"
#include "toolkit/tabs/TabManagerItem.h"

#include <cstring>
#include <memory>

namespace apptest {

// One record per process, made on first call and shared by every test. Each fixture's constructor
// resets it.
Recorded& Record() {
    static Recorded s_record;
    return s_record;
}

namespace {

// Put in place of the application's message box: the text is recorded, and the answer the test set
// is returned.
int WINAPI RecordBox(HWND, LPCSTR lpszText, LPCSTR, UINT) {
    Record().boxes.push_back(lpszText);
    return Record().nBoxAnswer;
}

BOOL RecordProcess(LPCSTR lpszCommandLine, UINT nShowCmd) {
    Record().processes.emplace_back(lpszCommandLine, nShowCmd);
    return Record().bProcessesStart;
}

// An empty string reports that the open succeeded.
std::string RecordShellOpen(HWND, LPCSTR lpszTarget) {
    Record().shellOpens.emplace_back(lpszTarget);
    return Record().strShellOpenFailure;
}

BOOL RecordHtmlHelp(HWND, LPCSTR lpszChmPath) {
    Record().htmlHelps.emplace_back(lpszChmPath);
    return TRUE;
}

}  // namespace

AppTest::AppTest() {
    // The record is reset before the hooks go in, so a previous test's calls and answers don't
    // show through.
    Record() = Recorded{};
    g_pfnAppMessageBox = RecordBox;
    CMainFrame::s_pfnStartProcess = RecordProcess;
    CMainFrame::s_pfnShellOpen = RecordShellOpen;
    CMainFrame::s_pfnHtmlHelp = RecordHtmlHelp;
    // The theme is registered before InitInstance, so the frame it creates can use it.
    CKLVFlatTestTheme::Register();
    CKLVPaintManager::RegisterTheme(4, &CKLVFlatTestTheme::Create);
    m_app.m_nCmdShow = SW_SHOWNORMAL;
    EXPECT_TRUE(m_app.InitInstance());
    // The profile of these tests, with no recent solutions.
    m_app.SetRegistryKey(m_profileKey.Name());
    while (m_app.m_pRecentFileList && !(*m_app.m_pRecentFileList)[0].IsEmpty()) m_app.m_pRecentFileList->Remove(0);
    m_pFrame = m_app.GetMainFrame();
    // A fixed frame size gives layout-dependent checks the same geometry on every run.
    m_pFrame->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOZORDER);
    // Messages from the resize are handled before the layout is recalculated.
    classlib_test::PumpPending();
    m_pFrame->RecalcLayout();
}

AppTest::~AppTest() {
    // The test may already have destroyed the frame; then only the pending messages are pumped.
    if (m_pFrame && ::IsWindow(m_pFrame->GetSafeHwnd())) {
        RemoveTreeItems();
        m_pFrame->DestroyWindow();
    }
    classlib_test::PumpPending();
    // The frame is gone, so the app object is left with no pointer to it.
    m_app.m_pMainWnd = nullptr;
    g_pfnAppMessageBox = ::MessageBoxA;
}

void AppTest::PressKey(UINT nVirtKey, bool bCtrl, bool bShift, bool bAlt, HWND hTarget) {
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    BYTE saved[256];
    std::memcpy(saved, state, sizeof(saved));
    // The high bit 0x80 marks a key as down. Both the generic and the left-hand entries are set,
    // so either kind of check sees it.
    state[VK_CONTROL] = state[VK_LCONTROL] = bCtrl ? 0x80 : 0;
    state[VK_SHIFT] = state[VK_LSHIFT] = bShift ? 0x80 : 0;
    state[VK_MENU] = state[VK_LMENU] = bAlt ? 0x80 : 0;
    ::SetKeyboardState(state);
    const UINT nMessage = bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    // The repeat count is 1. Bit 29, the context code, is set when Alt is held, as it is for
    // WM_SYSKEYDOWN.
    const LPARAM lParam = 1 | (bAlt ? (1 << 29) : 0);
    // With another program in front (tests side by side on one display) this one may hold no focus:
    // the key then goes to the frame.
    if (!hTarget) hTarget = ::GetFocus();
    if (!hTarget) hTarget = m_pFrame->GetSafeHwnd();
    ::PostMessageA(hTarget, nMessage, nVirtKey, lParam);
    // At most 200 messages are handled, stopping once the queue is empty. PumpMessage
    // pre-translates each one, so accelerators fire.
    for (int i = 0; i < 200; ++i) {
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
        m_app.PumpMessage();
    }
    ::SetKeyboardState(saved);
}

bool AppTest::PumpAppUntil(const std::function<bool()>& done, ULONGLONG nWatchdogMs) {
    const ULONGLONG nEnd = ::GetTickCount64() + nWatchdogMs;
    MSG msg;
    while (!done() && ::GetTickCount64() < nEnd) {
        // OnIdle runs with a rising count while no message waits and it asks for more, as the
        // application's own loop does.
        for (LONG nIdle = 0; !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && m_app.OnIdle(nIdle); ++nIdle) {}
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        while (!done() && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) m_app.PumpMessage();
    }
    // The condition is checked again, so one met right at the deadline still counts.
    return done();
}

int AppTest::Enabled(UINT nID) const {
    return classlib_test::IsCommandEnabled(m_pFrame, nID);
}

std::string AppTest::Folder() const {
    std::string folder = m_folder.path().string();
    // A trailing backslash is added only when missing: "C:\\w" becomes "C:\\w\\", and "C:\\w\\"
    // stays as it is.
    if (folder.back() != '\\') folder += '\\';
    return folder;
}

CProjectRecord& AppTest::UseProject(int nPlatform, const std::string& name) {
    auto pProject = std::make_unique<CProjectRecord>();
    pProject->name = name;
    pProject->location = Folder();
    // The WSDL sits in the project folder under the project's name; "calc" gives Folder() +
    // "calc.wsdl".
    pProject->wsdlPath = Folder() + name + ".wsdl";
    pProject->targetPlatform = nPlatform;
    m_pFrame->GetProjectCommands().setProject(std::move(pProject));
    // The const_cast lets tests edit the current project in place.
    return const_cast<CProjectRecord&>(*m_pFrame->GetProject());
}

std::vector<std::string> AppTest::TabCaptions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < m_pFrame->tabCount(); ++i) captions.push_back(m_pFrame->tabCaption(i));
    return captions;
}

COfficeTreeCtrl& AppTest::Tree() const {
    // Called for its effect of making the pane; the window it returns is not used.
    m_pFrame->GetPaneWindow(IDP_SOLUTION_EXPLORER);
    return m_pFrame->m_wndSolutionExplorer.m_wndTree;
}

CProtocolRecord& AppTest::AddProtocol(const char* lpszName) {
    m_protocols.push_back(std::make_unique<CProtocolRecord>());
    EXPECT_TRUE(CopyRecordText(m_protocols.back()->szName, lpszName));
    return *m_protocols.back();
}

HTREEITEM AppTest::AddTreeItem(const char* lpszText, int nKind, CProtocolRecord* pRecord, HTREEITEM hParent,
                               const char* lpszLabel) {
    COfficeTreeCtrl& tree = Tree();
    auto pData = std::make_unique<CSolutionTreeItem>();
    pData->nKind = nKind;
    pData->pRecord = pRecord;
    pData->strLabel = lpszLabel;
    const HTREEITEM hItem = tree.InsertItem(lpszText, hParent ? hParent : tree.GetRootItem(), TVI_LAST);
    // The item data points to an object owned by m_treeData, which outlives the frame.
    tree.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pData.get()));
    m_treeData.push_back(std::move(pData));
    return hItem;
}

void AppTest::SelectTreeItem(HTREEITEM hItem) const {
    Tree().SelectItem(hItem);
}

// The items the test added go while the frame still stands: their selection handler reaches
// the panes and the tabs.
void AppTest::RemoveTreeItems() {
    if (m_treeData.empty()) return;
    COfficeTreeCtrl& tree = Tree();
    const HTREEITEM hRoot = tree.GetRootItem();
    // The root is selected first, so no item being deleted is the selection.
    tree.SelectItem(hRoot);
    while (HTREEITEM hChild = tree.GetChildItem(hRoot)) tree.DeleteItem(hChild);
}

std::string AppTest::OutputText() const {
    CString strText;
    // Without an output window, the text stays empty.
    if (m_pFrame->m_wndOutput.GetSafeHwnd()) m_pFrame->m_wndOutput.GetWindowText(strText);
    return static_cast<LPCSTR>(strText);
}

std::string AppTest::GenerateAsKvgen() {
    gentest::FakeProjectHost host;
    host.appFolder = m_pFrame->applicationFolder();
    CProjectCommands commands(host);
    // The generator works on a copy of the project with its own host, so the frame's project keeps
    // its location.
    auto pProject = std::make_unique<CProjectRecord>(*m_pFrame->GetProject());
    pProject->location = Folder() + "kvgen\\";
    std::filesystem::create_directory(pProject->location);
    commands.setProject(std::move(pProject));
    EXPECT_TRUE(commands.generateFiles()) << host.output;
    return Folder() + "kvgen\\";
}

namespace {

struct FindDialog {
    const char* lpszCaption;
    HWND hFound = nullptr;
};

BOOL CALLBACK FindCaption(HWND hWnd, LPARAM lParam) {
    auto* pFind = reinterpret_cast<FindDialog*>(lParam);
    char szCaption[128] = "";
    ::GetWindowTextA(hWnd, szCaption, sizeof(szCaption));
    // Only an exact caption matches. Returning FALSE ends the enumeration.
    if (std::string(szCaption) == pFind->lpszCaption) {
        pFind->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

namespace {

// Looks for the dialog at each of a bounded number of turns of the loop; the dialog may show
// only after the loop's first messages.
void PostFindDialog(testsupport::CDeferred& deferred, const char* lpszCaption, std::function<void(CWnd&)> action,
                    int nTurnsLeft) {
    // deferred is captured by reference; InNextDialog keeps it in a static so it outlives the
    // posts.
    deferred.Post([&deferred, lpszCaption, action, nTurnsLeft]() {
        FindDialog find{lpszCaption};
        ::EnumThreadWindows(::GetCurrentThreadId(), FindCaption, reinterpret_cast<LPARAM>(&find));
        if (find.hFound) {
            action(*CWnd::FromHandle(find.hFound));
        } else if (nTurnsLeft > 0) {
            // Each miss posts one more look, up to 1000 more turns, and then the test fails.
            PostFindDialog(deferred, lpszCaption, action, nTurnsLeft - 1);
        } else {
            ADD_FAILURE() << "no dialog " << lpszCaption;
        }
    });
}

}  // namespace

void InNextDialog(const char* lpszCaption, std::function<void(CWnd&)> action) {
    static std::unique_ptr<testsupport::CDeferred> s_pDeferred;
    // Each call replaces the deferred object that the previous call posted to.
    s_pDeferred = std::make_unique<testsupport::CDeferred>();
    PostFindDialog(*s_pDeferred, lpszCaption, std::move(action), 1000);
}

void SetControlText(CWnd& dlg, int nID, const char* lpszText) {
    ::SetDlgItemTextA(dlg.GetSafeHwnd(), nID, lpszText);
    // The notification is sent so the dialog's handlers run as they do after typing.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, EN_CHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dlg.GetSafeHwnd(), nID)));
}

// BM_CLICK presses the button; its handler runs before the send returns.
void Click(CWnd& dlg, int nID) {
    ::SendMessageA(::GetDlgItem(dlg.GetSafeHwnd(), nID), BM_CLICK, 0, 0);
}

void SelectEntry(CWnd& dlg, int nID, const char* lpszText) {
    HWND hCombo = ::GetDlgItem(dlg.GetSafeHwnd(), nID);
    // A start index of -1 searches the whole list; CB_FINDSTRINGEXACT ignores case.
    const LRESULT nIndex = ::SendMessageA(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(lpszText));
    // On failure the assertion returns from this function, and no selection is made.
    ASSERT_GE(nIndex, 0) << lpszText;
    ::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    // CB_SETCURSEL sends no notification of its own, so CBN_SELCHANGE is sent here.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

}  // namespace apptest
