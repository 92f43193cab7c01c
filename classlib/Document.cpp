// SPDX-License-Identifier: Apache-2.0
#include "classlib/Document.h"

#include "classlib/Archive.h"
#include "classlib/DocTemplate.h"
#include "classlib/Exceptions.h"
#include "classlib/File.h"
#include "classlib/FileDialog.h"
#include "classlib/VectorPosition.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#include <algorithm>

// Holds the data of one open file and ties it to its views, its template and the file system.
// Views register through AddView and RemoveView, and every change to the view list goes through
// OnChangedViewList, which either closes an auto-deleting document left without views or renumbers
// its frames. Loading and saving run Serialize over a CArchive on a CFile, with exceptions caught,
// reported in a message box and then freed. OnCloseDocument destroys the frames, clears the
// contents and, when m_bAutoDelete is set, deletes the object, so callers must not use the
// document afterwards. Close, save and save-as commands reach the document first and its template
// after.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument() {
    // Views may outlive the document, so their back pointers are cleared; the template's list
    // drops it too.
    for (CView* pView : m_viewList) pView->m_pDocument = nullptr;
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    char szFull[MAX_PATH];
    DWORD nLength = ::GetFullPathNameA(lpszPathName, sizeof szFull, szFull, nullptr);
    // A zero return (failure) or a length not below the buffer (path too long) keeps the name as
    // given.
    m_strPathName = nLength > 0 && nLength < sizeof szFull ? szFull : lpszPathName;
    // The title is the text after the last backslash or slash: "C:\docs\a.rpt" gives "a.rpt", and
    // a name with neither gives the whole name, since nSlash is then -1.
    const int nSlash = std::max(m_strPathName.ReverseFind('\\'), m_strPathName.ReverseFind('/'));
    SetTitle(m_strPathName.Mid(nSlash + 1));
    if (bAddToMRU) {
        if (CWinApp* pApp = AfxGetApp()) pApp->AddToRecentFileList(m_strPathName);
    }
}

// ---------------------------------------------------------------------------------------------
// Views.

void CDocument::AddView(CView* pView) {
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    // A view not in the list is ignored, so a second call neither clears anything nor reaches
    // OnChangedViewList.
    if (it == m_viewList.end()) return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const { return AfxFirstPosition(m_viewList); }

CView* CDocument::GetNextView(POSITION& rPosition) const { return AfxNextAt(m_viewList, rPosition); }

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    const std::vector<CView*> views = m_viewList;   // a view may go while it updates
    for (CView* pView : views) {
        // A view removed by an earlier view's update is skipped, since it is no longer in
        // m_viewList.
        if (pView != pSender && std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList() {
    // Losing the last view closes and deletes an auto-deleting document; OnCloseDocument turns
    // auto-delete off while it works, so the RemoveView calls it causes land in the frame-count
    // branch instead.
    if (m_viewList.empty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
    // Each frame is gathered once, in view order; views without a window are skipped.
    std::vector<CFrameWnd*> frames;
    for (CView* pView : m_viewList) {
        CFrameWnd* pFrame = pView->m_hWnd ? pView->GetParentFrame() : nullptr;
        if (pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end()) frames.push_back(pFrame);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        // With two frames they are numbered 1 and 2; a single frame gets -1, which leaves it
        // unnumbered.
        frames[i]->m_nWindow = frames.size() > 1 ? static_cast<int>(i + 1) : -1;
        frames[i]->OnUpdateFrameTitle(TRUE);
    }
}

// ---------------------------------------------------------------------------------------------
// New, open, save, close.

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CFileException fe;
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE);
        return FALSE;
    }
    DeleteContents();
    // If Serialize throws, the flag stays set: the old contents are gone and the new ones match no
    // file.
    SetModifiedFlag(TRUE);   // half loaded is not the file
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // The file is given up, the partial contents cleared and the failure reported; Delete
        // frees a heap exception and leaves a static one alone.
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    // The new contents go to a file in the same folder first.
    CString strFolder = lpszPathName;
    // "C:\docs\a.rpt" gives the folder "C:\docs\" and a bare "a.rpt" gives ".", so the temporary
    // file sits beside the target and the final move stays on one volume.
    const int nSlash = std::max(strFolder.ReverseFind('\\'), strFolder.ReverseFind('/'));
    strFolder = nSlash >= 0 ? strFolder.Left(nSlash + 1) : CString(".");
    char szTemp[MAX_PATH];
    // With 0 as the unique number, GetTempFileNameA creates an empty file under a new name;
    // failure is reported with the system error.
    if (!::GetTempFileNameA(strFolder, "klv", 0, szTemp)) {
        CFileException fe(CFileException::OsErrorToException(static_cast<LONG>(::GetLastError())),
                          static_cast<LONG>(::GetLastError()), lpszPathName);
        ReportSaveLoadException(lpszPathName, &fe, TRUE);
        return FALSE;
    }
    CFileException fe;
    CFile file;
    // modeCreate reopens the empty temporary file for writing and shareExclusive keeps others out;
    // every failure path from here deletes the temporary file.
    if (!file.Open(szTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe)) {
        ::DeleteFileA(szTemp);
        ReportSaveLoadException(lpszPathName, &fe, TRUE);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        // Both closes sit inside the try, so an exception from them is handled like one from
        // Serialize.
        file.Close();
    } catch (CException* e) {
        file.Abort();
        ::DeleteFileA(szTemp);
        ReportSaveLoadException(lpszPathName, e, TRUE);
        e->Delete();
        return FALSE;
    }
    // Only now is the target touched: REPLACE_EXISTING overwrites the old file and WRITE_THROUGH
    // returns after the move reaches the disk; the error is read at once, before DeleteFileA can
    // change it.
    if (!::MoveFileExA(szTemp, lpszPathName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const LONG lError = static_cast<LONG>(::GetLastError());
        ::DeleteFileA(szTemp);
        CFileException moveError(CFileException::OsErrorToException(lError), lError, lpszPathName);
        ReportSaveLoadException(lpszPathName, &moveError, TRUE);
        return FALSE;
    }
    // The modified flag clears only after the move succeeds.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving) {
    char szCause[512] = {};
    // A null exception or one without text leaves the cause empty, so only the first sentence is
    // shown; otherwise the cause follows on a new line.
    if (!e || !e->GetErrorMessage(szCause, sizeof szCause)) szCause[0] = '\0';
    CString strText;
    strText.Format(bSaving ? "Failed to save document %s." : "Failed to open document %s.", lpszPathName);
    if (szCause[0]) strText += CString("\n") + szCause;
    AfxMessageBox(strText, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument() {
    // Destroying the frames takes the views with them; the document must not close itself again
    // meanwhile.
    const BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // Each pass destroys the frame of the first view, or the view alone when it has no frame.
    while (!m_viewList.empty()) {
        CView* pView = m_viewList.front();
        CFrameWnd* pFrame = pView->m_hWnd ? pView->GetParentFrame() : nullptr;
        if (pFrame) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else if (pView->m_hWnd) {
            pView->DestroyWindow();
        }
        if (!m_viewList.empty() && m_viewList.front() == pView) RemoveView(pView);   // still there: let it go
    }
    // Restored before the final check, so only a document that was auto-deleting on entry deletes
    // itself; nothing may touch it after that.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

// The base stores and loads nothing; a document with data overrides this.
void CDocument::Serialize(CArchive&) {}

BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString strName = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CString strPrompt;
    strPrompt.Format("Save changes to %s?", static_cast<LPCTSTR>(strName));
    // No returns TRUE without saving; Yes returns whether the save succeeded, so a failed or
    // cancelled Save As keeps the document open.
    switch (AfxMessageBox(strPrompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
    for (CView* pView : m_viewList) {
        // While another frame still shows the document, closing this one does not close it, so no
        // save prompt is needed.
        if (pView->m_hWnd && pView->GetParentFrame() != pFrameArg) return TRUE;   // another frame shows it
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoFileSave() {
    // An empty path or a read-only file goes to Save As; a path whose file does not exist yet is
    // written directly, because INVALID_FILE_ATTRIBUTES skips the read-only test.
    const DWORD dwAttrib = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(m_strPathName);
    if (m_strPathName.IsEmpty() || (dwAttrib != INVALID_FILE_ATTRIBUTES && (dwAttrib & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    CString strNewName = lpszPathName;
    if (strNewName.IsEmpty()) {
        // Save As: the dialog proposes the current name with the template's extension.
        CString strExt, strFilterName;
        if (m_pDocTemplate) {
            m_pDocTemplate->GetDocString(strExt, CDocTemplate::filterExt);
            m_pDocTemplate->GetDocString(strFilterName, CDocTemplate::filterName);
        }
        // With filterName "Reports (*.rpt)" and filterExt ".rpt" the filter becomes "Reports
        // (*.rpt)|*.rpt|All Files (*.*)|*.*||"; without a filter name only the all-files pair is
        // offered.
        if (strExt.Left(1) == ".") strExt = strExt.Mid(1);
        CString strFilter = strFilterName.IsEmpty() ? CString() : strFilterName + "|*." + strExt + "|";
        strFilter += "All Files (*.*)|*.*||";
        CString strProposed = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        CFileDialog dlg(FALSE, strExt.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strExt), strProposed,
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, strFilter);
        // A cancelled dialog returns FALSE and nothing is written.
        if (dlg.DoModal() != IDOK) return FALSE;
        strNewName = dlg.GetPathName();
    }
    CWaitCursor wait;
    if (!OnSaveDocument(strNewName)) return FALSE;
    // With bReplace FALSE a copy is written while the document keeps its path and title.
    if (bReplace) SetPathName(strNewName);
    return TRUE;
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // The document's own map answers first; the template gets only commands the document does not
    // handle.
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
    // A cancelled prompt or a failed save keeps the document open.
    if (SaveModified()) OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }
