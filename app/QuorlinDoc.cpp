// SPDX-License-Identifier: Apache-2.0
#include "app/QuorlinDoc.h"

#include "toolkit/syntaxedit/text/SyntaxEditBufferManager.h"
#include "toolkit/syntaxedit/view/SyntaxEditView.h"

#include <memory>

// The document template creates documents of this class at run time through this.
IMPLEMENT_DYNCREATE(CquorlinDoc, CKLVSyntaxEditDoc)

BOOL CquorlinDoc::OnNewDocument() {
    // Each override passes to the base class, narrowing its result to TRUE or FALSE.
    return CKLVSyntaxEditDoc::OnNewDocument() ? TRUE : FALSE;
}

BOOL CquorlinDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    return CKLVSyntaxEditDoc::OnOpenDocument(lpszPathName) ? TRUE : FALSE;
}

BOOL CquorlinDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    return CKLVSyntaxEditDoc::OnSaveDocument(lpszPathName) ? TRUE : FALSE;
}

void CquorlinDoc::OnCloseDocument() {
    CKLVSyntaxEditDoc::OnCloseDocument();
}

void CquorlinDoc::Serialize(CArchive& ar) {
    CKLVSyntaxEditDoc::Serialize(ar);
}

std::string CquorlinDoc::GetFileText() const {
    return m_pBuffer ? EditorFileText(*m_pBuffer) : std::string();
}

// The archive sits in its own block and is closed there, so all its bytes reach the memory file
// before the length is read.
std::string EditorFileText(CKLVSyntaxEditBufferManager& buffer) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        buffer.WriteText(ar);
        ar.Close();
    }
    const auto nLength = static_cast<std::size_t>(file.GetLength());
    // Detach passes the memory block to the caller, who must release it with free; an empty file
    // gives an empty string.
    std::unique_ptr<BYTE, decltype(&::free)> pBytes(file.Detach(), &::free);
    return nLength && pBytes ? std::string(reinterpret_cast<const char*>(pBytes.get()), nLength) : std::string();
}

BOOL CquorlinDoc::IsChangedOnDisk(LPCTSTR lpszPathName) const {
    WIN32_FIND_DATAA now{};
    HANDLE hFind = ::FindFirstFileA(lpszPathName, &now);
    // A missing file counts as changed only when a file had been recorded for this document.
    if (hFind == INVALID_HANDLE_VALUE) return m_findData.cFileName[0] != '\0';
    ::FindClose(hFind);
    const WIN32_FIND_DATAA& seen = GetFileFindData();
    // Changed means a different last write time or size from what was recorded.
    return ::CompareFileTime(&now.ftLastWriteTime, &seen.ftLastWriteTime) != 0 ||
           now.nFileSizeHigh != seen.nFileSizeHigh || now.nFileSizeLow != seen.nFileSizeLow;
}

void CquorlinDoc::MarkSaved(LPCTSTR lpszPathName) {
    // The undo manager's saved mark and the recorded file time both move to the file just written,
    // so later checks compare against it.
    if (m_pBuffer) m_pBuffer->GetUndoManager()->MarkSaved();
    ReadFileTime(lpszPathName);
    ShowSavedState();
}

BOOL CquorlinDoc::Reload(LPCTSTR lpszPathName) {
    // The buffer's modified state is shown again whether or not the reload succeeded.
    const BOOL bLoaded = OnOpenDocument(lpszPathName);
    ShowSavedState();
    return bLoaded;
}

void CquorlinDoc::ShowSavedState() {
    // Without a syntax view, the document's own modified flag carries the buffer's state.
    if (CKLVSyntaxEditView* pView = GetFirstSyntaxView()) pView->ShowBufferModifiedState();
    else SetModifiedFlag(m_pBuffer && m_pBuffer->IsModified());
}
