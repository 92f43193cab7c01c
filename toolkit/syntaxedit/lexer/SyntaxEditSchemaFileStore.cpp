// SPDX-License-Identifier: Apache-2.0
// The store: loading files into blocks, the cache by path, and the one instance.
#include "toolkit/syntaxedit/lexer/SyntaxEditSchemaFileStore.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditLexText.h"

namespace {

// The whole file as text; FALSE for a missing path or a folder.
BOOL ReadFileText(LPCSTR lpszPath, CString& strText) {
    CFile file;
    // A null or empty path fails before any open. shareDenyWrite lets others read the file during
    // the read but not write it. typeBinary keeps "\r\n" line ends as they are, and ReadLines
    // strips the '\r'.
    if (!lpszPath || !*lpszPath || !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return FALSE;
    try {
        const UINT nLength = static_cast<UINT>(file.GetLength());
        LPSTR p = strText.GetBufferSetLength(static_cast<int>(nLength));
        // Read may return fewer bytes than requested; the first ReleaseBuffer then sets the length
        // to the bytes actually read.
        const UINT nRead = file.Read(p, nLength);
        strText.ReleaseBuffer(static_cast<int>(nRead));
        // A NUL in the file ends the text there, as it ends every string made from it.
        strText.ReleaseBuffer(-1);
    } catch (CException* e) {
        // MFC exceptions are thrown as heap pointers and must be deleted by whoever catches them.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

}  // namespace

CKLVSyntaxEditSchemaFileStore& GetSchemaFileStore() {
    // A function-local static is created on first use, and C++ makes that creation thread-safe.
    static CKLVSyntaxEditSchemaFileStore s_store;
    return s_store;
}

void CKLVSyntaxEditSchemaFileStore::LoadSchemaText(LPCSTR lpszText) {
    // The tokenizer's position and m_arCurrent are members shared by every caller, so the whole
    // parse runs under the lock.
    CKLVCriticalSectionLock lock(&m_cs);
    SetText(lpszText);
    ParseSchemaText(m_arCurrent);
}

void CKLVSyntaxEditSchemaFileStore::LoadSchemaFile(LPCSTR lpszPath, BOOL bCache) {
    CString strText;
    // The file is read before the lock is taken, so disk access does not hold up other callers. On
    // failure the current blocks are left untouched.
    if (!ReadFileText(lpszPath, strText)) return;
    CKLVCriticalSectionLock lock(&m_cs);
    SetText(strText);
    ParseSchemaText(m_arCurrent);
    // The key is the path exactly as given, and loading the same path again replaces its entry.
    if (bCache) m_mapCache[lpszPath] = std::make_unique<CKLVSyntaxEditLexClassInfoArray>(m_arCurrent);
}

void CKLVSyntaxEditSchemaFileStore::CopyLexClassInfosTo(CKLVSyntaxEditLexClassInfoMap& target) {
    CKLVCriticalSectionLock lock(&m_cs);
    target.clear();
    for (const auto& entry : m_mapCache)
        target[entry.first] = std::make_unique<CKLVSyntaxEditLexClassInfoArray>(*entry.second);
}

// The lock is released on return, so the pointer stays valid only until a later cached load of the
// same path replaces that entry.
const CKLVSyntaxEditLexClassInfoArray* CKLVSyntaxEditSchemaFileStore::GetCached(LPCSTR lpszPath) {
    CKLVCriticalSectionLock lock(&m_cs);
    auto it = m_mapCache.find(lpszPath);
    return it == m_mapCache.end() ? nullptr : it->second.get();
}

void CKLVSyntaxEditSchemaFileStore::ReadLines(LPCSTR lpszPath, CStringArray& arLines) {
    arLines.RemoveAll();
    CString strText;
    if (!ReadFileText(lpszPath, strText)) return;
    // Element 0 is a placeholder so that index n matches the tokenizer's line n, which counts from
    // 1. "a\r\nb" gives "", "a", "b"; a final "\n" adds no empty line, and an empty file gives
    // only the placeholder.
    arLines.Add(CString());
    int nStart = 0;
    while (nStart < strText.GetLength()) {
        int nEnd = strText.Find('\n', nStart);
        if (nEnd < 0) nEnd = strText.GetLength();
        CString strLine = strText.Mid(nStart, nEnd - nStart);
        if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == '\r') strLine.Delete(strLine.GetLength() - 1);
        arLines.Add(strLine);
        nStart = nEnd + 1;
    }
}
