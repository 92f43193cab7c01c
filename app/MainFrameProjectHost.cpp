// SPDX-License-Identifier: Apache-2.0
// The main frame as the project commands' host: editor tabs through the MDI tab client and the
// one document template, the output pane, message boxes, the open dialog and processes.
#include "app/MainFrame.h"

#include "app/ErrorBox.h"
#include "app/res/Resource.h"
#include "app/QuorlinApp.h"
#include "app/QuorlinDoc.h"
#include "app/QuorlinView.h"
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"
#include "toolkit/tabs/TabManagerItem.h"

#include <memory>

// Returns null when the index has no tab, when the tab's window has no MFC frame object in the
// permanent map, or when the frame's active view is not a CquorlinView. Every tab accessor below
// goes through this, so such a tab reads as unmodified, empty and unmatched.
CquorlinView* CMainFrame::GetTabView(int index) const {
    CKLVTabManagerItem* pItem = m_MTIClientWnd.GetItem(index);
    auto* pChild = pItem ? dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(pItem->GetHandle())) : nullptr;
    return pChild ? dynamic_cast<CquorlinView*>(pChild->GetActiveView()) : nullptr;
}

// Null when the tab has no view or its document is of another class.
CquorlinDoc* CMainFrame::GetTabDocument(int index) const {
    CquorlinView* pView = GetTabView(index);
    return pView ? dynamic_cast<CquorlinDoc*>(pView->GetDocument()) : nullptr;
}

// Zero until the tab client's window exists, so every loop over the tabs runs no times before
// then.
int CMainFrame::tabCount() const {
    return m_MTIClientWnd.GetSafeHwnd() ? m_MTIClientWnd.GetItemCount() : 0;
}

// An index with no tab gives an empty caption.
std::string CMainFrame::tabCaption(int index) const {
    CKLVTabManagerItem* pItem = m_MTIClientWnd.GetItem(index);
    return pItem ? std::string(static_cast<LPCSTR>(pItem->GetCaption())) : std::string();
}

bool CMainFrame::tabVisible(int index) const {
    CKLVTabManagerItem* pItem = m_MTIClientWnd.GetItem(index);
    return pItem && pItem->IsVisible();
}

// The whole text is replaced; positions are 1-based rows and columns, so the text goes in at the
// start and the cursor is put back there. A tab without a view is left alone.
void CMainFrame::replaceTabText(int index, const std::string& text) {
    CquorlinView* pView = GetTabView(index);
    if (!pView) return;
    CKLVSyntaxEditCtrl* pCtrl = pView->GetEditCtrl();
    pCtrl->SelectAll();
    pCtrl->DeleteSelection();
    pCtrl->InsertText(text.c_str(), 1, 1);
    pCtrl->SetCurPos(1, 1);
}

// The editor writes its own text, in the line ends it read, and takes its modified mark away.
bool CMainFrame::saveTab(int index, const std::string& path) {
    // False when the tab has no view or document; otherwise the result of the document's own save.
    CquorlinView* pView = GetTabView(index);
    CDocument* pDoc = pView ? pView->GetDocument() : nullptr;
    return pDoc && pDoc->OnSaveDocument(path.c_str());
}

bool CMainFrame::tabModified(int index) const {
    CquorlinDoc* pDoc = GetTabDocument(index);
    return pDoc && pDoc->IsModified();
}

std::string CMainFrame::tabFileText(int index) const {
    CquorlinDoc* pDoc = GetTabDocument(index);
    return pDoc ? pDoc->GetFileText() : std::string();
}

// False for a tab without a document, so such a tab never asks about a changed file.
bool CMainFrame::tabFileChangedOnDisk(int index, const std::string& path) const {
    CquorlinDoc* pDoc = GetTabDocument(index);
    return pDoc && pDoc->IsChangedOnDisk(path.c_str());
}

void CMainFrame::markTabSaved(int index, const std::string& path) {
    if (CquorlinDoc* pDoc = GetTabDocument(index)) pDoc->MarkSaved(path.c_str());
}

bool CMainFrame::reloadTab(int index, const std::string& path) {
    CquorlinDoc* pDoc = GetTabDocument(index);
    return pDoc && pDoc->Reload(path.c_str());
}

// Only Yes and No are mapped on; Cancel, or any other answer the box gives, stops the command.
ChangedFileAnswer CMainFrame::askChangedFile(const std::string& path) {
    const std::string text = path +
                             "\r\n\r\nThis file was changed on disk after its tab loaded it.\r\n\r\n"
                             "Yes: load the file from disk (the tab's text is given up).\r\n"
                             "No: keep the tab's text and write it over the file.\r\n"
                             "Cancel: write nothing and stop.";
    switch (AppMessageBox(this, text.c_str(), "File changed on disk", MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES: return ChangedFileAnswer::Reload;
    case IDNO: return ChangedFileAnswer::KeepMine;
    default: return ChangedFileAnswer::Cancel;
    }
}

// Closing the document takes its views and tab with it; a tab without a document has WM_CLOSE sent
// straight to its window, which handles it before this returns.
void CMainFrame::closeTab(int index) {
    CquorlinView* pView = GetTabView(index);
    if (CDocument* pDoc = pView ? pView->GetDocument() : nullptr) {
        pDoc->OnCloseDocument();
    } else if (CKLVTabManagerItem* pItem = m_MTIClientWnd.GetItem(index)) {
        ::SendMessageA(pItem->GetHandle(), WM_CLOSE, 0, 0);
    }
}

// The path is made absolute first. GetFullPathNameA returns 0 on failure or the needed size when
// the buffer is too small, and either way the path is compared as given. The comparison ignores
// case, so "C:\p\A.c" finds a tab holding "c:\P\a.c".
int CMainFrame::FindTabOfFile(const std::string& strPath) const {
    char szFull[MAX_PATH];
    const DWORD nLength = ::GetFullPathNameA(strPath.c_str(), sizeof szFull, szFull, nullptr);
    const CString strFull = nLength > 0 && nLength < sizeof szFull ? CString(szFull) : CString(strPath.c_str());
    for (int i = 0; i < tabCount(); ++i) {
        const CquorlinDoc* pDoc = GetTabDocument(i);
        if (pDoc && pDoc->GetPathName().CompareNoCase(strFull) == 0) return i;
    }
    return -1;
}

// Two tabs of one file would each save their own text over the other's.
bool CMainFrame::showTabOfFile(const std::string& path) {
    // False both when no tab has the file and when its tab has no view, so callers open the file
    // anew.
    const int nTab = FindTabOfFile(path);
    CquorlinView* pView = nTab < 0 ? nullptr : GetTabView(nTab);
    if (!pView) return false;
    MDIActivate(pView->GetParentFrame());
    return true;
}

// False when the application is not a CquorlinApp, has no template, or the template cannot open
// the file. All documents are updated only after a new tab opens.
bool CMainFrame::openDocument(const std::string& path) {
    if (showTabOfFile(path)) return true;
    auto* pApp = dynamic_cast<CquorlinApp*>(AfxGetApp());
    CMultiDocTemplate* pTemplate = pApp ? pApp->GetDocTemplate() : nullptr;
    if (!pTemplate || !pTemplate->OpenDocumentFile(path.c_str(), TRUE)) return false;
    pApp->UpdateAllDocuments(nullptr);
    return true;
}

// Unlike openDocument, a newly opened file is saved straight back to its path; a file already in a
// tab is only brought forward. Failures are silent.
void CMainFrame::OpenProjectDocument(const CString& strPath) {
    if (showTabOfFile(static_cast<LPCSTR>(strPath))) return;
    auto* pApp = dynamic_cast<CquorlinApp*>(AfxGetApp());
    CMultiDocTemplate* pTemplate = pApp ? pApp->GetDocTemplate() : nullptr;
    CDocument* pDoc = pTemplate ? pTemplate->OpenDocumentFile(strPath, TRUE) : nullptr;
    if (pDoc) pDoc->OnSaveDocument(strPath);
}

// The tab strip is refreshed only once its window exists.
void CMainFrame::refreshTabs() {
    if (m_MTIClientWnd.GetSafeHwnd()) m_MTIClientWnd.Refresh();
    // A closed tab's document no longer names the frame.
    OnUpdateFrameTitle(TRUE);
}

void CMainFrame::addRecentFile(const std::string& path) {
    AfxGetApp()->AddToRecentFileList(path.c_str());
}

void CMainFrame::setOutput(const std::string& text) {
    m_nErrorLine = -1;
    if (GetPaneWindow(IDP_OUTPUT)) m_wndOutput.ReplaceText(text.c_str());
}

// The error line is kept, so F4 goes on from where it was; text is dropped while the Output pane
// has no window.
void CMainFrame::appendOutput(const std::string& text) {
    if (GetPaneWindow(IDP_OUTPUT)) m_wndOutput.AppendText(text.c_str());
}

void CMainFrame::showError(const std::string& text, const std::string& caption) {
    AppMessageBox(this, text.c_str(), caption.c_str(), MB_ICONERROR);
}

// An empty string means the user cancelled. The dialog points straight at the folder's characters,
// which stay alive until DoModal returns.
std::string CMainFrame::askSolutionPath(const std::string& folder) {
    CFileDialog dlg(TRUE, "zbq", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "Solution File(*.zbq)|*.zbq||", this);
    if (!folder.empty()) dlg.m_ofn.lpstrInitialDir = folder.c_str();
    if (dlg.DoModal() != IDOK) return std::string();
    return static_cast<LPCSTR>(dlg.GetPathName());
}

bool CMainFrame::startProcess(const std::string& commandLine) {
    return s_pfnStartProcess(commandLine.c_str(), SW_SHOW) != FALSE;
}

// Refused while a build runs or before the frame has a window, because results come back as
// messages to m_hWnd. The finished callback stays with the frame and is cleared from the job, so
// it runs from OnBuildFinished on the frame's thread.
bool CMainFrame::runBuild(CBuildJob job) {
    if (IsBuildRunning() || !GetSafeHwnd()) return false;
    m_buildFinished = std::move(job.finished);
    job.finished = nullptr;
    return m_buildRunner.Start(std::move(job), m_hWnd);
}

// The sender allocates each text on the heap and hands over ownership in lParam; it is freed here
// once appended.
LRESULT CMainFrame::OnBuildOutput(WPARAM, LPARAM lParam) {
    std::unique_ptr<std::string> pText(reinterpret_cast<std::string*>(lParam));
    appendOutput(*pText);
    return 0;
}

// The runner is finished and the callback moved out and cleared before it runs, so a callback that
// calls runBuild stores its own callback without it being overwritten here.
LRESULT CMainFrame::OnBuildFinished(WPARAM, LPARAM lParam) {
    std::unique_ptr<CBuildOutcome> pOutcome(reinterpret_cast<CBuildOutcome*>(lParam));
    m_buildRunner.Finish();
    const auto finished = std::move(m_buildFinished);
    m_buildFinished = nullptr;
    if (finished) finished(*pOutcome);
    return 0;
}

std::string CMainFrame::applicationFolder() const {
    return static_cast<LPCSTR>(GetModuleDirectory());
}

namespace {

// What a file on disk looks like now: its time of writing and size; empty when it is gone.
std::string DiskStamp(const std::string& strPath) {
    // Example: "30912345:3456789012:0:1024" for a 1024-byte file; any change of write time or size
    // gives a new string.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data)) return std::string();
    return std::to_string(data.ftLastWriteTime.dwHighDateTime) + ":" + std::to_string(data.ftLastWriteTime.dwLowDateTime) +
           ":" + std::to_string(data.nFileSizeHigh) + ":" + std::to_string(data.nFileSizeLow);
}

}  // namespace

// lParam is the activated child frame's window, and only the first tab whose view sits in that
// frame is checked. A file is asked about once per disk stamp, whatever the answer; it is asked
// about again only after its time or size changes once more.
LRESULT CMainFrame::OnTabActivated(WPARAM, LPARAM lParam) {
    const HWND hChild = reinterpret_cast<HWND>(lParam);
    for (int i = 0; i < tabCount(); ++i) {
        CquorlinView* pView = GetTabView(i);
        CquorlinDoc* pDoc = GetTabDocument(i);
        if (!pView || !pDoc || pView->GetParentFrame()->GetSafeHwnd() != hChild) continue;
        const std::string strPath = static_cast<LPCSTR>(pDoc->GetPathName());
        const std::string strStamp = DiskStamp(strPath);
        // Untitled documents, files that are gone and files unchanged since loading raise no
        // question.
        if (strPath.empty() || strStamp.empty() || !pDoc->IsChangedOnDisk(strPath.c_str())) return 0;
        // A path seen for the first time gets an empty entry, which never equals a real stamp, so
        // the first change is always asked about.
        std::string& strAsked = m_changesAskedAbout[strPath];
        if (strAsked == strStamp) return 0;
        // The stamp is recorded before the box is shown, so activations that come while it is open
        // do not ask again.
        strAsked = strStamp;
        const std::string strText = strPath +
                                    "\r\n\r\nThis file was changed on disk after its tab loaded it.\r\n\r\n"
                                    "Yes: load the file from disk (the tab's text is given up).\r\n"
                                    "No: keep the tab's text; saving asks again before writing over the file.";
        if (AppMessageBox(this, strText.c_str(), "File changed on disk", MB_YESNO | MB_ICONWARNING) == IDYES &&
            !reloadTab(i, strPath))
            showError("The file " + strPath + " could not be read.", "ERROR!");
        return 0;
    }
    return 0;
}
