// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditSchemeMap.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditSchemaFileStore.h"

void CKLVSyntaxEditSchemeMap::LoadScheme(const CEntry& entry) {
    CKLVCriticalSectionLock lock(&m_cs);
    CKLVSyntaxEditSchemaFileStore& store = GetSchemaFileStore();
    // Read the schema file through the shared store before building the schema, because the blocks
    // come from the store's cache for this file.
    store.LoadSchemaFile(entry.strFile, TRUE);
    CKLVTextSchemaPtr pSchema = KLVMakeCounted<CKLVSyntaxEditLexTextSchema>(entry.strName);
    // The current blocks stay those of the last file read when this one is gone.
    if (const CKLVSyntaxEditLexClassInfoArray* pBlocks = store.GetCached(entry.strFile))
        pSchema->LoadClasses(*pBlocks);
    // Assigning under the name replaces any schema of that name in the map, while callers that got
    // the old one from Lookup or GetSchemas still hold their counted reference.
    m_mapSchemes[entry.strName] = pSchema;
    // AddSchemeEntry takes m_cs again while this method holds it, so this relies on the same
    // thread being able to enter the lock again.
    AddSchemeEntry(entry);
}

void CKLVSyntaxEditSchemeMap::AddSchemeEntry(const CEntry& entry) {
    CKLVCriticalSectionLock lock(&m_cs);
    BOOL bKnown = FALSE;
    // Names are compared with case here, so "C" and "c" are two entries; for a name seen before,
    // the first entry's file and comment are kept.
    for (const CEntry& known : m_arEntries) bKnown |= known.strName == entry.strName;
    if (!bKnown) m_arEntries.push_back(entry);
    // The names array is checked on its own, so a known name is listed once even when the entry
    // was added earlier.
    for (INT_PTR i = 0; i < m_arNames.GetSize(); ++i)
        if (m_arNames[i] == entry.strName) return;
    m_arNames.Add(entry.strName);
}

BOOL CKLVSyntaxEditSchemeMap::ReloadSchemeFile(LPCSTR lpszPath, int nKind, CString& rName) {
    CKLVCriticalSectionLock lock(&m_cs);
    for (const CEntry& entry : m_arEntries) {
        if (entry.strFile.CompareNoCase(lpszPath) != 0) continue;
        rName = entry.strName;
        // The schema is dropped before anything else, so for kind 2 the name has no schema while
        // its entry stays, ready for a later reload.
        m_mapSchemes.erase(entry.strName);
        // LoadScheme reaches AddSchemeEntry, which finds the name known and pushes nothing, so
        // this loop's vector is not changed under it; the copy keeps the argument apart from the
        // element.
        if (nKind != 2) LoadScheme(CEntry(entry));
        return TRUE;
    }
    return FALSE;
}

std::vector<CKLVSyntaxEditSchemeMap::CEntry> CKLVSyntaxEditSchemeMap::GetEntries() {
    CKLVCriticalSectionLock lock(&m_cs);
    return m_arEntries;
}

CKLVTextSchemaPtr CKLVSyntaxEditSchemeMap::FindSchemaForFile(LPCSTR lpszFileName) {
    if (!lpszFileName || !*lpszFileName) return CKLVTextSchemaPtr();
    // GetSchemas hands back a snapshot, so FindClassForFile runs without m_cs; the first schema in
    // name order that claims the file wins.
    for (const CKLVTextSchemaPtr& pSchema : GetSchemas())
        if (pSchema->FindClassForFile(lpszFileName)) return pSchema;
    return CKLVTextSchemaPtr();
}

CKLVTextSchemaPtr CKLVSyntaxEditSchemeMap::Lookup(LPCSTR lpszName) {
    CKLVCriticalSectionLock lock(&m_cs);
    auto it = m_mapSchemes.find(lpszName);
    return it == m_mapSchemes.end() ? CKLVTextSchemaPtr() : it->second;
}

std::vector<CKLVTextSchemaPtr> CKLVSyntaxEditSchemeMap::GetSchemas() {
    CKLVCriticalSectionLock lock(&m_cs);
    std::vector<CKLVTextSchemaPtr> arSchemas;
    for (const auto& scheme : m_mapSchemes) arSchemas.push_back(scheme.second);
    return arSchemas;
}

void CKLVSyntaxEditSchemeMap::RemoveAll() {
    CKLVCriticalSectionLock lock(&m_cs);
    m_mapSchemes.clear();
    m_arEntries.clear();
    m_arNames.RemoveAll();
}
