// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/ResourceImages.h"

#include "classlib/WinApp.h"

#include <cstdio>

namespace {

const char szDefaultIniName[] = "OFFICE2007BLUE_INI";
const char szIniType[] = "TEXTFILE";
// Bucket count for the image map's hash table.
const UINT nImageBuckets = 199;

// The lines of the INI text as read here: converted to the ANSI code page, leading white
// space and comments dropped, upper-cased. A last line without a carriage return is not read.
template <class FN>
void ForEachIniLine(LPCWSTR pStart, LPCWSTR pEnd, FN fn) {
    // A null start (no INI loaded) or an empty range yields no lines.
    for (LPCWSTR pLine = pStart; pLine && pLine < pEnd;) {
        LPCWSTR pCR = pLine;
        while (pCR < pEnd && *pCR != L'\r') ++pCR;
        if (pCR == pEnd) return;
        CString strLine;
        const int nWide = static_cast<int>(pCR - pLine);
        // The first call measures the ANSI length. An empty line gives 0 and leaves strLine empty.
        const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, pLine, nWide, nullptr, 0, nullptr, nullptr);
        if (nBytes > 0) {
            ::WideCharToMultiByte(CP_ACP, 0, pLine, nWide, strLine.GetBufferSetLength(nBytes), nBytes, nullptr, nullptr);
        }
        strLine.TrimLeft();
        const int nComment = strLine.Find(';');
        if (nComment >= 0) strLine = strLine.Left(nComment);
        strLine.MakeUpper();
        // The callback returns false to end the walk early.
        if (!fn(strLine)) return;
        pLine = pCR + 1;
        // Lines end in a CR, optionally followed by an LF.
        if (pLine < pEnd && *pLine == L'\n') ++pLine;
    }
}

BOOL CALLBACK TakeFirstName(HMODULE, LPCSTR, LPSTR lpszName, LONG_PTR lParam) {
    *reinterpret_cast<LPSTR*>(lParam) = lpszName;
    // FALSE stops the enumeration after the first name of type TEXTFILE.
    return FALSE;
}

HRSRC FindFirstIniResource(HMODULE hModule) {
    LPSTR lpszName = nullptr;
    ::EnumResourceNamesA(hModule, szIniType, TakeFirstName, reinterpret_cast<LONG_PTR>(&lpszName));
    return lpszName ? ::FindResourceA(hModule, lpszName, szIniType) : nullptr;
}

}  // namespace

CKLVResourceImages::CKLVResourceImages() {
    // The table is set up before SetResourceModule, which clears the map.
    m_mapImages.InitHashTable(nImageBuckets, FALSE);
    SetResourceModule(AfxGetInstanceHandle(), nullptr, FALSE);
}

CKLVResourceImages::~CKLVResourceImages() {
    // Images are released while the module is still loaded. The module itself is freed only when
    // owned.
    RemoveAll();
    if (m_bOwnsModule && m_hModule) ::FreeLibrary(m_hModule);
}

CKLVResourceImages* KLVResourceImages() {
    // Function-local static: built on the first call, destroyed at process exit.
    static CKLVResourceImages s_images;
    return &s_images;
}

BOOL CKLVResourceImages::SetResourceModule(HMODULE hModule, LPCTSTR lpszIniFileName, BOOL bOwnsModule) {
    // An owned previous module is freed first. The new module replaces it even when no INI is
    // found, so images can still be loaded from it.
    if (m_bOwnsModule && m_hModule) ::FreeLibrary(m_hModule);
    const BOOL bNamed = lpszIniFileName && *lpszIniFileName;
    m_strIniFileName = bNamed ? lpszIniFileName : szDefaultIniName;
    // Dots become underscores, so a name "skin.ini" is looked up as the resource "skin_ini";
    // CreateImage does the same for image names.
    m_strIniFileName.Replace('.', '_');
    m_hModule = hModule;
    m_bOwnsModule = bOwnsModule;
    m_pIniStart = m_pIniEnd = nullptr;
    RemoveAll();

    HRSRC hResource = hModule ? ::FindResourceA(hModule, m_strIniFileName, szIniType) : nullptr;
    // Only the default name falls back to the module's first TEXTFILE resource; a name given
    // explicitly must exist.
    if (!hResource && !bNamed && hModule) hResource = FindFirstIniResource(hModule);
    HGLOBAL hGlobal = hResource ? ::LoadResource(hModule, hResource) : nullptr;
    auto pText = static_cast<LPCWSTR>(hGlobal ? ::LockResource(hGlobal) : nullptr);
    if (!pText) return FALSE;
    m_pIniStart = pText;
    // SizeofResource gives bytes; the text is UTF-16, so the end lies at bytes divided by two.
    m_pIniEnd = pText + ::SizeofResource(hModule, hResource) / sizeof(WCHAR);
    return TRUE;
}

CString CKLVResourceImages::GetIniValue(LPCTSTR lpszSection, LPCTSTR lpszKey) const {
    CString strSection = lpszSection, strKey = lpszKey, strValue;
    strSection.MakeUpper();
    strKey.MakeUpper();
    bool bInSection = false;
    ForEachIniLine(m_pIniStart, m_pIniEnd, [&](const CString& strLine) {
        if (!strLine.IsEmpty() && strLine[0] == '[') {
            // Reaching the next header after the wanted section ends the search with nothing
            // found.
            if (bInSection) return false;
            // Mid drops the first and last characters: "[IMAGES]" gives "IMAGES".
            bInSection = strLine.GetLength() >= 2 && strLine.Mid(1, strLine.GetLength() - 2) == strSection;
            return true;
        }
        const int nEquals = strLine.Find('=');
        if (!bInSection || nEquals < 0) return true;
        CString strLineKey = strLine.Left(nEquals);
        // Lines are already left-trimmed and upper-cased, so only the key's right side needs
        // trimming. The first matching key wins.
        if (strLineKey.TrimRight() != strKey) return true;
        strValue = strLine.Mid(nEquals + 1);
        strValue.Trim();
        return false;
    });
    return strValue;
}

COLORREF CKLVResourceImages::LookupColor(LPCTSTR lpszSection, LPCTSTR lpszKey) const {
    const CString strValue = GetIniValue(lpszSection, lpszKey);
    if (strValue.IsEmpty()) return COLORREF(-1);
    int nRed = 0, nGreen = 0, nBlue = 0;
    // %i reads decimal, 0x hex or leading-zero octal. Missing fields stay 0, so "255 128" gives
    // red 255, green 128, blue 0, and 256 is masked to 0.
    std::sscanf(strValue, "%i %i %i", &nRed, &nGreen, &nBlue);
    return RGB(nRed & 0xFF, nGreen & 0xFF, nBlue & 0xFF);
}

CKLVResourceImage* CKLVResourceImages::GetImage(LPCTSTR lpszImageFile) {
    // Held across lookup and creation so that two threads asking for the same new name create it
    // once.
    CKLVCriticalSectionLock lock(&m_cs);
    if (!m_hModule || !lpszImageFile || !*lpszImageFile) return nullptr;
    void* pImage = nullptr;
    if (m_mapImages.Lookup(lpszImageFile, pImage)) return static_cast<CKLVResourceImage*>(pImage);
    // Failed loads are not cached, so each later request tries again.
    CKLVResourceImage* pNew = CreateImage(lpszImageFile);
    if (pNew) {
        // DrawImage draws nothing without this lock, so only cached images draw.
        pNew->m_pLock = &m_cs;
        m_mapImages.SetAt(lpszImageFile, pNew);
    }
    return pNew;
}

CKLVResourceImage* CKLVResourceImages::CreateImage(LPCTSTR lpszImageFile) {
    // The [Images] section may map a name to a resource name, upper-cased like every value.
    // Without an entry the name itself is used. Then dots and backslashes become underscores:
    // "btn\push.png" becomes "btn_push_png".
    CString strResource = GetIniValue("Images", lpszImageFile);
    if (strResource.IsEmpty()) strResource = lpszImageFile;
    strResource.Replace('.', '_');
    strResource.Replace('\\', '_');
    auto* pImage = new CKLVResourceImage;
    if (pImage->LoadBitmapResource(m_hModule, strResource)) return pImage;
    // Released rather than deleted, as the object is reference counted.
    pImage->InternalRelease();
    return nullptr;
}

void CKLVResourceImages::RemoveAll() {
    CKLVCriticalSectionLock lock(&m_cs);
    POSITION pos = m_mapImages.GetStartPosition();
    while (pos) {
        CString strName;
        void* pImage;
        m_mapImages.GetNextAssoc(pos, strName, pImage);
        // Drops the cache's one reference per image.
        static_cast<CKLVResourceImage*>(pImage)->InternalRelease();
    }
    m_mapImages.RemoveAll();
}
