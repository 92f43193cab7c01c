// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditTheme.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditIniFile.h"

#include <algorithm>
#include <cstdio>

namespace {

const char kMainSection[] = "main";
const char kParentKey[] = "parentschema";

}  // namespace

CString CKLVSyntaxEditThemeSection::GetValue(LPCSTR lpszKey, BOOL bInherit) const {
    auto it = m_mapValues.find(lpszKey);
    if (it != m_mapValues.end()) return it->second;
    // The section "main" never inherits, so a lookup there stays within the theme's own values.
    if (!bInherit || m_strName.CompareNoCase(kMainSection) == 0) return CString();
    std::vector<CKLVThemePtr> lineage = m_pOwner->GetLineage();
    // The lineage starts at 1 because element 0 is this section's own theme, whose values were
    // searched just above; the nearest ancestor comes next.
    for (size_t i = 1; i < lineage.size(); ++i) {
        const CKLVSyntaxEditThemeSection* pSection = lineage[i]->GetSection(m_strName, FALSE);
        if (!pSection) continue;
        auto itParent = pSection->m_mapValues.find(lpszKey);
        if (itParent != pSection->m_mapValues.end()) return itParent->second;
    }
    return CString();
}

int CKLVSyntaxEditThemeSection::GetHexValue(LPCSTR lpszKey, BOOL bInherit) const {
    unsigned int nValue = 0;
    // The value is parsed as hexadecimal: "ff0000" gives 16711680, while "zz" or an empty value
    // gives 0.
    return std::sscanf(GetValue(lpszKey, bInherit), "%x", &nValue) == 1 ? static_cast<int>(nValue) : 0;
}

void CKLVSyntaxEditTheme::Load(LPCSTR lpszPath) {
    // Loading refills this theme in place: the old sections go, and the path is kept even when no
    // section can be read.
    m_mapSections.clear();
    m_strFile = lpszPath;
    CStringArray arNames;
    CKLVSyntaxEditIniFile::ReadSectionNames(lpszPath, arNames);
    for (INT_PTR i = 0; i < arNames.GetSize(); ++i) {
        auto pSection = std::make_unique<CKLVSyntaxEditThemeSection>(arNames[i], this);
        std::vector<CKLVSyntaxEditIniFile::CLine> arLines;
        CKLVSyntaxEditIniFile::ReadSection(lpszPath, arNames[i], arLines);
        // When a key appears twice in a section, the later line's value wins.
        for (const auto& line : arLines) pSection->SetValue(line.strKey, line.strValue);
        m_mapSections[arNames[i]] = std::move(pSection);
    }
}

const CKLVSyntaxEditThemeSection* CKLVSyntaxEditTheme::GetSection(LPCSTR lpszClass, BOOL bInherit) const {
    auto it = m_mapSections.find(lpszClass);
    if (it != m_mapSections.end()) return it->second.get();
    if (!bInherit) return nullptr;
    // The returned section belongs to a theme the map holds; the lineage only keeps it alive
    // while it is searched.
    for (const CKLVThemePtr& pTheme : GetLineage())
        if (const CKLVSyntaxEditThemeSection* pSection = pTheme->GetSection(lpszClass, FALSE)) return pSection;
    return nullptr;
}

CKLVThemePtr CKLVSyntaxEditTheme::GetParentTheme() const {
    // The parent's name is read without inheriting, because inheriting would call GetLineage, and
    // GetLineage calls this method.
    const CKLVSyntaxEditThemeSection* pMain = GetSection(kMainSection, FALSE);
    if (!pMain || !m_pOwner) return CKLVThemePtr();
    CKLVThemePtr pParent = m_pOwner->Lookup(pMain->GetValue(kParentKey, FALSE));
    // A theme that names itself as its parent gets none, so the lineage does not start out by
    // repeating this theme.
    if (pParent.Get() == this) return CKLVThemePtr();
    return pParent;
}

std::vector<CKLVThemePtr> CKLVSyntaxEditTheme::GetLineage() const {
    std::vector<CKLVThemePtr> lineage;
    CKLVThemePtr pTheme;
    pTheme.AssignRaw(const_cast<CKLVSyntaxEditTheme*>(this));
    while (pTheme) {
        // If A names B and B names A, the lineage is [A, B] and the walk stops when A comes back.
        if (std::find(lineage.begin(), lineage.end(), pTheme) != lineage.end()) break;
        lineage.push_back(pTheme);
        pTheme = pTheme->GetParentTheme();
    }
    return lineage;
}

void CKLVSyntaxEditTheme::CollectValues(LPCSTR lpszClass, CKLVThemeValues& values) const {
    const std::vector<CKLVThemePtr> lineage = GetLineage();
    // The walk goes from the farthest ancestor in, so nearer themes overwrite: if the parent gives
    // fg=1 and this theme gives fg=2, fg ends as 2.
    for (auto it = lineage.rbegin(); it != lineage.rend(); ++it)
        if (const CKLVSyntaxEditThemeSection* pSection = (*it)->GetSection(lpszClass, FALSE))
            for (const auto& value : pSection->GetValues()) values[value.first] = value.second;
}

CKLVThemePtr CKLVSyntaxEditThemeMap::AddTheme(LPCSTR lpszName, LPCSTR lpszFile) {
    // The file is read before the lock is taken, so readers are not blocked while it loads; only
    // the swap happens under m_cs.
    CKLVThemePtr pTheme = KLVMakeCounted<CKLVSyntaxEditTheme>(this);
    pTheme->Load(lpszFile);
    CKLVCriticalSectionLock lock(&m_cs);
    // Removing the name first keeps it listed once and moves it to the end; this removal ignores
    // case, but the map key does not.
    RemoveName(lpszName);
    m_mapThemes[lpszName] = pTheme;
    m_arNames.Add(lpszName);
    // The file stays recorded under the name, so after it vanishes and appears again, kind 1 can
    // add the theme back.
    m_mapPendingFiles[lpszFile] = lpszName;
    return pTheme;
}

void CKLVSyntaxEditThemeMap::AddPendingFile(LPCSTR lpszFile, LPCSTR lpszName) {
    CKLVCriticalSectionLock lock(&m_cs);
    m_mapPendingFiles[lpszFile] = lpszName;
}

void CKLVSyntaxEditThemeMap::RemoveName(LPCSTR lpszName) {
    for (INT_PTR i = 0; i < m_arNames.GetSize(); ++i)
        if (m_arNames[i].CompareNoCase(lpszName) == 0) {
            m_arNames.RemoveAt(i);
            break;
        }
}

CString CKLVSyntaxEditThemeMap::ReloadThemeFile(LPCSTR lpszPath, int nKind) {
    CString strName;
    {
        CKLVCriticalSectionLock lock(&m_cs);
        for (const auto& entry : m_mapThemes)
            if (entry.second->GetFile().CompareNoCase(lpszPath) == 0) {
                strName = entry.first;
                break;
            }
        if (strName.IsEmpty()) {
            auto it = m_mapPendingFiles.find(lpszPath);
            // A file that is no loaded theme's counts only when it appears (kind 1) and is
            // recorded as pending; any other case returns empty.
            if (nKind != 1 || it == m_mapPendingFiles.end()) return CString();
            strName = it->second;
        } else if (nKind == 2) {
            // The pending record is kept, so the theme returns when the file appears again; kinds
            // 0 and 1 of a loaded theme fall through to the reload.
            m_mapThemes.erase(strName);
            RemoveName(strName);
            return strName;
        }
    }
    // A reload makes a new theme: readers may still hold the old one.
    AddTheme(strName, lpszPath);
    return strName;
}

CKLVThemePtr CKLVSyntaxEditThemeMap::Lookup(LPCSTR lpszName) const {
    CKLVCriticalSectionLock lock(&m_cs);
    auto it = m_mapThemes.find(lpszName);
    return it == m_mapThemes.end() ? CKLVThemePtr() : it->second;
}

void CKLVSyntaxEditThemeMap::RemoveAll() {
    CKLVCriticalSectionLock lock(&m_cs);
    // Clearing drops only the map's references, and themes held by callers stay readable.
    m_mapThemes.clear();
    m_arNames.RemoveAll();
    m_mapPendingFiles.clear();
}
