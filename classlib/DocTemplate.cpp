// SPDX-License-Identifier: Apache-2.0
#include "classlib/DocTemplate.h"

#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/VectorPosition.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#include <algorithm>

// Builds and tracks the documents of one kind: a template creates the document object from its
// runtime class, then a frame through LoadFrame, and last runs the frame's initial update. The
// base class sets only the document's back pointer to its template, while the multi-document
// template also keeps every document in a vector that GetFirstDocPosition and GetNextDoc walk.
// OpenDocumentFile fixes the order: document, frame, then new or open, then InitialUpdateFrame,
// and any failure before the last step undoes what was made. A document's destructor leaves the
// list through RemoveDocument, so closing loops recheck the list after each close.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {
    // The resource string holds newline-separated fields in DocStringIndex order; GetDocString
    // splits it on each call.
    m_strDocStrings.LoadString(nIDResource);
}

// Skips index newlines, then takes the text up to the next newline or the end: for
// "Title\nDoc\nNew", index 1 skips to position 6 and returns "Doc", and index 3 runs out of
// newlines and returns FALSE with an empty string.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString.Empty();
    int nStart = 0;
    for (int i = 0; i < index; ++i) {
        nStart = m_strDocStrings.Find('\n', nStart);
        if (nStart < 0) return FALSE;
        ++nStart;
    }
    const int nEnd = m_strDocStrings.Find('\n', nStart);
    rString = nEnd < 0 ? m_strDocStrings.Mid(nStart) : m_strDocStrings.Mid(nStart, nEnd - nStart);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
    // A missing runtime class or an object that is not a CDocument gives null, and the stray
    // object is deleted.
    CObject* pObject = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    CDocument* pDocument = DYNAMIC_DOWNCAST(CDocument, pObject);
    if (!pDocument) {
        delete pObject;
        return nullptr;
    }
    // Virtual, so a multi-document template also puts the document into its list here.
    AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    // The context carries the document, the view class and this template into LoadFrame, with
    // pOther as the current frame.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* pObject = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pObject);
    if (!pFrame) {
        delete pObject;
        return nullptr;
    }
    // A frame that fails to load has deleted itself (PostNcDestroy).
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Each pass starts again from the first position because closing changes the list: an
    // auto-deleting document leaves it in its destructor, and any other is removed here.
    while (POSITION pos = GetFirstDocPosition()) {
        CDocument* pDoc = GetNextDoc(pos);
        const BOOL bAutoDelete = pDoc->m_bAutoDelete;
        pDoc->OnCloseDocument();
        if (!bAutoDelete) RemoveDocument(pDoc);   // a document that lives on leaves the list
    }
}

// ---------------------------------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CMultiDocTemplate::~CMultiDocTemplate() {
    // Documents still open outlive no template: they are closed (their frames with them).
    while (!m_docList.empty()) {
        CDocument* pDoc = m_docList.front();
        pDoc->OnCloseDocument();
        // A document that deleted itself has left the list already; one that lives on is still at
        // the front and must be removed, or the loop would never end.
        if (!m_docList.empty() && m_docList.front() == pDoc) RemoveDocument(pDoc);
    }
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return AfxFirstPosition(m_docList); }

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const { return AfxNextAt(m_docList, rPos); }

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    // Erase-remove drops every entry equal to pDoc; a document not in the list leaves it
    // unchanged.
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString strName;
    if (!GetDocString(strName, docName) || strName.IsEmpty()) strName = "Untitled";
    // The counter only grows and is shared by all documents of this template: the first untitled
    // "Report" becomes "Report1", the next "Report2", and a missing or empty name gives
    // "Untitled1".
    strName.AppendFormat("%u", ++m_nUntitledCount);
    pDocument->SetTitle(strName);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = CreateNewDocument();
    if (!pDocument) return nullptr;
    const BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;   // a frame that fails must not take the document along
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    // With no frame the document has no views; deleting it also takes it out of the list through
    // its destructor.
    if (!pFrame) {
        delete pDocument;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            pFrame->DestroyWindow();   // the view goes, and with it the document
            return nullptr;
        }
    } else {
        CWaitCursor wait;
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            pFrame->DestroyWindow();
            return nullptr;
        }
        // Set only after a successful load, so the title becomes the file name and, by default,
        // the path joins the recent-file list.
        pDocument->SetPathName(lpszPathName);
    }
    // Reached only when the document is ready; nothing is undone after this step.
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
