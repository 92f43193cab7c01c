// SPDX-License-Identifier: Apache-2.0
#include "classlib/WinApp.h"

#include "classlib/CommandIds.h"
#include "classlib/DocTemplate.h"
#include "classlib/ThreadState.h"
#include "classlib/Wnd.h"

#include <cstdlib>
#include <cstring>

// Holds the application object, the module and resource handles, and program start-up.
// Constructing a CWinApp records it as the one application and as the current thread's CWinThread.
// AfxWinMain then runs AfxWinInit, InitApplication, InitInstance and Run in that order. The shared
// globals g_pApp, g_hInstance and g_hResource back AfxGetApp and the handle getters. The wait
// cursor keeps a nesting count in the application, so every CWaitCursor and Begin/End pair goes
// through DoWaitCursor.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FIRST, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

// The module's state; plain values, ready before any constructor runs.
CWinApp* g_pApp = nullptr;
// Set by AfxWinInit. While it is null, the program's own module serves as the instance.
HINSTANCE g_hInstance = nullptr;
// Set by AfxSetResourceHandle. While it is null, resources come from the instance.
HINSTANCE g_hResource = nullptr;

CString DefaultAppName() {
    HINSTANCE hInstance = AfxGetInstanceHandle();
    char szName[MAX_PATH] = {};
    // The title string wins when it exists. Otherwise the name comes from the file path; for
    // example, C:\apps\Tool.exe gives Tool. Because the test is nDot > 0, a name that begins with
    // its only dot is kept whole.
    if (::LoadStringA(hInstance, AFX_IDS_APP_TITLE, szName, sizeof szName) > 0) return szName;
    ::GetModuleFileNameA(hInstance, szName, sizeof szName);
    CString strName = szName;
    int nSlash = strName.ReverseFind('\\');
    if (nSlash >= 0) strName = strName.Mid(nSlash + 1);
    int nDot = strName.ReverseFind('.');
    if (nDot > 0) strName = strName.Left(nDot);
    return strName;
}

// The window that owns message boxes: the main window's active popup, else the active window.
HWND MessageBoxOwner() {
    CWnd* pMainWnd = AfxGetMainWnd();
    // The main window is climbed to its top-level parent first, so that a popup it opened owns the
    // message box.
    HWND hWndOwner = pMainWnd ? ::GetLastActivePopup(AfxGetSafeHwnd(pMainWnd->GetTopLevelParent())) : nullptr;
    return hWndOwner ? hWndOwner : ::GetActiveWindow();
}

}  // namespace

// The name is fixed at construction. m_pszAppName is taken from m_strAppName, which lives as long
// as the application.
CWinApp::CWinApp(LPCTSTR lpszAppName) : m_strAppName(lpszAppName ? CString(lpszAppName) : DefaultAppName()) {
    m_pszAppName = m_strAppName;
    g_pApp = this;
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    pState->m_pCurrentWinThread = this;
    m_nThreadID = ::GetCurrentThreadId();
}

CWinApp::~CWinApp() {
    // g_pApp is cleared only when it still names this object, so a stale pointer never survives
    // the destruction.
    if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    if (m_bOleStarted) {
        ::OleUninitialize();
        // Clearing the flag means a second ExitInstance call does not uninitialize OLE again.
        m_bOleStarted = FALSE;
    }
    return CWinThread::ExitInstance();
}

void CWinApp::OnAppExit() {
    // Closing goes through WM_CLOSE, so the main window's usual close handling runs instead of the
    // window being destroyed directly.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL IsCommandLineFlag(LPCTSTR pszParam) {
    if (pszParam[0] == '-') return TRUE;
    // For example, "/p" is a flag, while "/home/a.txt" has a second slash and so is treated as a
    // file name.
    return pszParam[0] == '/' && std::strchr(pszParam + 1, '/') == nullptr;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    // Argument 0 is the program itself and is skipped. bLast is TRUE only for the final argument.
    for (int i = 1; i < __argc; ++i) {
        LPCTSTR pszParam = __argv[i];
        const BOOL bFlag = IsCommandLineFlag(pszParam);
        rCmdInfo.ParseParam(bFlag ? pszParam + 1 : pszParam, bFlag, i == __argc - 1);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // A handler in the command map takes precedence, and OnFileNew is called only when no
        // handler claims ID_FILE_NEW. The result reports whether a main window exists afterwards.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    // Any other command takes no action here and returns TRUE.
    default:
        return TRUE;
    }
}

void CWinApp::DoWaitCursor(int nCode) {
    // The count never drops below 0, so extra End calls are harmless. For example, Begin, Begin,
    // End, End goes 1, 2, 1, 0. Only the first Begin saves the previous cursor, and only the step
    // back to 0 puts it back, using the arrow cursor if none was saved. A code of 0 shows the wait
    // cursor again only while the count is above 0.
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount < 0) m_nWaitCursorCount = 0;
    if (m_nWaitCursorCount > 0) {
        HCURSOR hcurPrev = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        if (nCode > 0 && m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = hcurPrev;
    } else if (nCode != 0) {
        ::SetCursor(m_hcurWaitCursorRestore ? m_hcurWaitCursorRestore : ::LoadCursorA(nullptr, IDC_ARROW));
    }
}

namespace {

void AppWaitCursor(int nCode) {
    // With no application object, these calls do nothing.
    if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(nCode);
}

}  // namespace

void CCmdTarget::BeginWaitCursor() { AppWaitCursor(1); }

void CCmdTarget::EndWaitCursor() { AppWaitCursor(-1); }

void CCmdTarget::RestoreWaitCursor() { AppWaitCursor(0); }

CWaitCursor::CWaitCursor() { AppWaitCursor(1); }

CWaitCursor::~CWaitCursor() { AppWaitCursor(-1); }

void CWaitCursor::Restore() { AppWaitCursor(0); }

// Only the first non-flag argument is kept as the file name, and it turns FileNew into FileOpen. A
// "p" flag sets FilePrint whether it comes before or after the file; for example, "/p a.txt" and
// "a.txt /p" both end as FilePrint with a.txt as the file name.
void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL) {
    if (bFlag) {
        if (lstrcmpiA(pszParam, "Embedding") == 0) m_bRunEmbedded = TRUE;
        else if (lstrcmpiA(pszParam, "Automation") == 0) m_bRunAutomated = TRUE;
        if (m_bRunEmbedded || m_bRunAutomated) m_bShowSplash = FALSE;
        if (lstrcmpiA(pszParam, "p") == 0) m_nShellCommand = FilePrint;
        return;
    }
    if (m_strFileName.IsEmpty()) {
        m_strFileName = pszParam;
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    }
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
    // The box is owned by the main window's active popup and captioned with the application's
    // name.
    return ::MessageBoxA(MessageBoxOwner(), lpszPrompt, m_pszAppName, nType);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
    // Cursors and icons are loaded from the resource module, not from the program instance.
    return ::LoadCursorA(AfxGetResourceHandle(), lpszResourceName);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
    return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName);
}

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() {
    CWinThread* pThread = AfxGetThread();
    return pThread ? pThread->GetMainWnd() : nullptr;
}

// Before AfxWinInit runs, this falls back to the module handle of the running program.
HINSTANCE AfxGetInstanceHandle() { return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr); }

HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource = hInstResource; }

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
    // The resource handle is searched first, then the instance.
    for (HINSTANCE hInstance : {AfxGetResourceHandle(), AfxGetInstanceHandle()}) {
        if (::FindResourceA(hInstance, lpszName, lpszType)) return hInstance;
    }
    return nullptr;
}

HINSTANCE AfxFindStringResourceHandle(UINT nID) {
    // Strings live in blocks of 16; block n + 1 holds the ids 16n to 16n + 15.
    return AfxFindResourceHandle(MAKEINTRESOURCEA(nID / 16 + 1), RT_STRING);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    if (CWinApp* pApp = AfxGetApp()) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    // With no application object, the program's title or file name serves as the caption.
    CString strCaption = DefaultAppName();
    return ::MessageBoxA(MessageBoxOwner(), lpszText, strCaption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // The default help id of -1 means the prompt's own id is used as the help id.
    return AfxMessageBox(strPrompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
    g_hInstance = hInstance;
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->m_hInstance = hInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
    }
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    // Returns -1 when there is no application object or start-up fails before InitInstance runs.
    if (!pApp || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) || !pApp->InitApplication()) return -1;
    if (!pApp->InitInstance()) {
        // When InitInstance fails, any main window it made is destroyed and ExitInstance's code is
        // returned; the message loop never runs.
        if (pApp->m_pMainWnd) pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
