// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/PropExchange.h"

#include "classlib/MemFile.h"
#include "toolkit/common/PropExchangeBlob.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CKLVPropExchange, CCmdTarget)

namespace {

// This is the buffer size of every archive that OpenArchive creates.
const UINT nArchiveBufferSize = 4096;
// When storing, the memory file under the archive grows by this many bytes at a time.
const UINT nMemFileGrowBytes = 1024;

// Each byte as two capital letters, low nibble first.
CString EncodeBlob(const BYTE* pData, DWORD cbData) {
    // For example, byte 0x3C gives 'M' (low nibble 12) and then 'D' (high nibble 3). The text is
    // always twice as long as the data.
    CString strText;
    LPSTR pszText = strText.GetBufferSetLength(static_cast<int>(cbData * 2));
    for (DWORD i = 0; i < cbData; ++i) {
        pszText[2 * i] = static_cast<char>('A' + (pData[i] & 0x0F));
        pszText[2 * i + 1] = static_cast<char>('A' + (pData[i] >> 4));
    }
    return strText;
}

// This is the inverse of EncodeBlob: "MD" gives ('D'-'A')*16 + ('M'-'A') = 60. A trailing odd
// character would be dropped, but ExchangeBlobProp refuses odd lengths first.
std::vector<BYTE> DecodeBlob(const CString& strText) {
    std::vector<BYTE> bytes(static_cast<size_t>(strText.GetLength()) / 2);
    LPCSTR pszText = strText;
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>((pszText[2 * i + 1] - 'A') * 16 + (pszText[2 * i] - 'A'));
    return bytes;
}

}  // namespace

// For example, a caller buffer that holds 16 bytes receives 10 loaded bytes, and *pcbData becomes
// 10. When nothing was loaded, both *ppData and *pcbData are left as they were.
BOOL KLVAcceptLoadedBlob(const std::vector<BYTE>& bytes, BYTE** ppData, DWORD* pcbData) {
    if (bytes.empty()) return TRUE;
    const DWORD cbLoaded = static_cast<DWORD>(bytes.size());
    if (!*ppData) {
        *ppData = static_cast<BYTE*>(std::malloc(cbLoaded));
        if (!*ppData) return FALSE;
    } else if (*pcbData < cbLoaded) {
        return FALSE;
    }
    std::memcpy(*ppData, bytes.data(), cbLoaded);
    *pcbData = cbLoaded;
    return TRUE;
}

// When storing, null data is written as an empty string whose default is also empty, so a back-end
// that omits defaults can skip it. When loading, no default is given, so a missing property fails.
BOOL CKLVPropExchange::ExchangeBlobProp(LPCTSTR pszPropName, BYTE** ppData, DWORD* pcbData) {
    if (!m_bLoading) {
        CString strText = EncodeBlob(*ppData, *ppData ? *pcbData : 0);
        return ExchangeProp(pszPropName, VT_LPSTR, &strText, "");
    }
    CString strText;
    if (!ExchangeProp(pszPropName, VT_LPSTR, &strText, nullptr) || strText.GetLength() % 2 != 0) return FALSE;
    return KLVAcceptLoadedBlob(DecodeBlob(strText), ppData, pcbData);
}

// When storing, the requested class's name is the default, so an object of exactly that class may
// be stored without a name. When loading, a missing or empty name yields pClassRequested. An
// unknown name fails and leaves pClass unchanged.
BOOL CKLVPropExchange::ExchangeClass(LPCTSTR pszPropName, CRuntimeClass*& pClass, CRuntimeClass* pClassRequested) {
    if (!m_bLoading) {
        CString strName = pClass ? pClass->m_lpszClassName : "";
        return ExchangeProp(pszPropName, VT_LPSTR, &strName,
                            pClassRequested ? pClassRequested->m_lpszClassName : nullptr);
    }
    CString strName;
    if (!ExchangeProp(pszPropName, VT_LPSTR, &strName, nullptr) || strName.IsEmpty()) {
        pClass = pClassRequested;
        return TRUE;
    }
    CRuntimeClass* pFound = FindRuntimeClass(strName);
    if (!pFound) return FALSE;
    pClass = pFound;
    return TRUE;
}

// When storing, the result of writing the class is not checked and TRUE is returned. When loading,
// the object is made through the class's CreateObject, which returns null for a class that cannot
// be created dynamically.
BOOL CKLVPropExchange::ExchangeObject(CObject*& pObject, CRuntimeClass* pClassRequested) {
    if (!m_bLoading) {
        CRuntimeClass* pClass = pObject ? pObject->GetRuntimeClass() : nullptr;
        ExchangeClass("Class", pClass, pClassRequested);
        return TRUE;
    }
    CRuntimeClass* pClass = nullptr;
    if (!ExchangeClass("Class", pClass, nullptr)) return FALSE;
    // A store that skips defaults wrote no name for an object of exactly the requested class.
    if (!pClass) pClass = pClassRequested;
    if (!pClass) return FALSE;
    // A class of the wrong kind is refused before anything is created.
    if (pClassRequested && !pClass->IsDerivedFrom(pClassRequested)) {
        pObject = nullptr;
        return FALSE;
    }
    pObject = pClass->CreateObject();
    return pObject != nullptr;
}

// When loading, the property's decoded bytes are malloc'd by ExchangeBlobProp and attached with a
// grow size of 0, and a missing or empty property gives null. The unique_ptrs free the file if the
// archive constructor throws. The caller receives both archive and file and must return them
// through CloseArchive.
CArchive* CKLVPropExchange::OpenArchive(LPCTSTR pszPropName) {
    auto pFile = std::make_unique<CMemFile>(nMemFileGrowBytes);
    if (m_bLoading) {
        BYTE* pData = nullptr;
        DWORD cbData = 0;
        if (!ExchangeBlobProp(pszPropName, &pData, &cbData) || !pData) return nullptr;
        pFile->Attach(pData, cbData, 0);
    }
    auto pArchive = std::make_unique<CArchive>(pFile.get(), m_bLoading ? CArchive::load : CArchive::store,
                                               nArchiveBufferSize);
    pFile.release();
    return pArchive.release();
}

// pOwned is declared after pFile, so the archive is deleted before its file. A storing archive is
// flushed first, so the memory file's length includes buffered bytes. The detached buffer is freed
// with free at scope end: it holds the stored bytes or the loaded copy. Abort cuts the archive
// from the file, so its destructor writes nothing more.
void CKLVPropExchange::CloseArchive(LPCTSTR pszPropName, CArchive* pArchive) {
    if (!pArchive) return;
    std::unique_ptr<CFile> pFile(pArchive->GetFile());
    std::unique_ptr<CArchive> pOwned(pArchive);
    auto* pMemFile = pFile && pFile->IsKindOf(RUNTIME_CLASS(CMemFile)) ? static_cast<CMemFile*>(pFile.get()) : nullptr;
    if (pMemFile) {
        if (pArchive->IsStoring()) pArchive->Flush();
        DWORD cbData = static_cast<DWORD>(pMemFile->GetLength());
        std::unique_ptr<BYTE, decltype(&std::free)> pData(pMemFile->Detach(), &std::free);
        if (pArchive->IsStoring()) {
            BYTE* pBytes = pData.get();
            ExchangeBlobProp(pszPropName, &pBytes, &cbData);
        }
    }
    pArchive->Abort();
    if (pFile) pFile->Close();
}

// The count is stored as the named long "Count" with default 0, so a zero count may be omitted.
void CKLVPropExchange::WriteCount(DWORD dwCount) {
    long lCount = static_cast<long>(dwCount);
    PX_Long(this, "Count", lCount, 0);
}

DWORD CKLVPropExchange::ReadCount() {
    long lCount = 0;
    PX_Long(this, "Count", lCount, 0);
    return static_cast<DWORD>(lCount);
}

// const_cast is needed because ExchangeBlobProp takes BYTE**. A storing exchange only reads the
// buffer.
void CKLVPropExchange::Write(LPCTSTR pszPropName, const void* lpBuf, UINT nCount) {
    BYTE* pData = static_cast<BYTE*>(const_cast<void*>(lpBuf));
    DWORD cbData = nCount;
    ExchangeBlobProp(pszPropName, &pData, &cbData);
}

// The caller's buffer holds nCount bytes. The result is 0 on failure, otherwise cbData as
// KLVAcceptLoadedBlob leaves it.
UINT CKLVPropExchange::Read(LPCTSTR pszPropName, void* lpBuf, UINT nCount) {
    BYTE* pData = static_cast<BYTE*>(lpBuf);
    DWORD cbData = nCount;
    return ExchangeBlobProp(pszPropName, &pData, &cbData) ? cbData : 0;
}

// The caller owns the enumerator and deletes it. Sections are opened from this exchange through
// it.
CKLVPropExchangeEnumerator* CKLVPropExchange::OpenEnumerator(LPCTSTR pszSection) {
    return new CKLVPropExchangeEnumerator(this, pszSection);
}

// The default nCurrentSchema lets a back-end that honours defaults skip the key when storing, and
// restore it when loading.
void CKLVPropExchange::ExchangeSchemaVersion() {
    long lSchema = static_cast<long>(m_dwSchema);
    PX_Long(this, "Schema", lSchema, static_cast<long>(nCurrentSchema));
    m_dwSchema = static_cast<UINT>(lSchema);
}

void CKLVPropExchange::InitSection(CKLVPropExchange* pSection) const {
    // The section is marked as a child, so it can be told apart from the exchange the owner
    // created.
    pSection->m_bChildSection = TRUE;
    pSection->m_pContext = m_pContext;
    pSection->m_dwSchema = m_dwSchema;
    pSection->m_bClearSection = m_bClearSection;
}
