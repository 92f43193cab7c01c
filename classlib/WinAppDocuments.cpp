// SPDX-License-Identifier: Apache-2.0
// CWinApp: the document templates and the shell commands that open documents through them.
#include "classlib/WinApp.h"

#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/VectorPosition.h"
#include "classlib/View.h"

// m_templates wraps the pointer in a smart pointer (GetNextDocTemplate hands out get()), so the
// template lives as long as the list. The first template added is the one OnFileNew and
// OpenDocumentFile use to make documents.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.emplace_back(pTemplate); }

POSITION CWinApp::GetFirstDocTemplatePosition() const { return AfxFirstPosition(m_templates); }

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPosition) const {
    // An index at or past the end of m_templates gives null rather than reading outside the
    // vector.
    const size_t nIndex = AfxNextIndex(m_templates.size(), rPosition);
    return nIndex < m_templates.size() ? m_templates[nIndex].get() : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (m_templates.empty() || !lpszFileName || !*lpszFileName) return nullptr;
    char szFull[MAX_PATH];
    // GetFullPathNameA returns 0 on failure, and the size it needs when the buffer is too small.
    // In either case szFull is not used and the name is kept as the caller gave it.
    DWORD nLength = ::GetFullPathNameA(lpszFileName, sizeof szFull, szFull, nullptr);
    const CString strPath = nLength > 0 && nLength < sizeof szFull ? CString(szFull) : CString(lpszFileName);
    for (const auto& pTemplate : m_templates) {
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;) {
            CDocument* pDoc = pTemplate->GetNextDoc(pos);
            // The comparison ignores case, so a file already open under any template is brought
            // forward instead of being loaded a second time.
            if (pDoc->GetPathName().CompareNoCase(strPath) != 0) continue;
            POSITION posView = pDoc->GetFirstViewPosition();
            CView* pView = posView ? pDoc->GetNextView(posView) : nullptr;
            if (CFrameWnd* pFrame = pView ? pView->GetParentFrame() : nullptr) pFrame->ActivateFrame();
            return pDoc;
        }
    }
    // A path no template has open always goes to the first template, never to a later one.
    return m_templates.front()->OpenDocumentFile(strPath);
}

void CWinApp::OnFileNew() {
    if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

BOOL CWinApp::SaveAllModified() {
    for (const auto& pTemplate : m_templates) {
        // The first template that refuses stops the loop, and the templates after it are not
        // asked.
        if (!pTemplate->SaveAllModified()) return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (const auto& pTemplate : m_templates) pTemplate->CloseAllDocuments(bEndSession);
}
