// SPDX-License-Identifier: Apache-2.0
// The enumerator of numbered sections and the typed exchange functions.
#include "toolkit/common/PropExchange.h"

#include "classlib/Exceptions.h"

// The enumerator does not own the container, which must outlive it.
CKLVPropExchangeEnumerator::CKLVPropExchangeEnumerator(CKLVPropExchange* pContainer, LPCTSTR pszSection)
    : m_pContainer(pContainer), m_strSectionName(pszSection) {}

// dwCount is the count written when storing; loading replaces it. The position is a 1-based index
// in pointer form, and it is null for a count of 0. The non-compact form goes through the named
// long "Count" with default 0.
POSITION CKLVPropExchangeEnumerator::GetPosition(DWORD dwCount, BOOL bCompactMode) {
    m_nCount = dwCount;
    if (!m_pContainer) return nullptr;
    if (!bCompactMode) {
        long lCount = static_cast<long>(m_nCount);
        PX_Long(m_pContainer, "Count", lCount, 0);
        m_nCount = static_cast<DWORD>(lCount);
    } else if (m_pContainer->IsLoading()) {
        m_nCount = m_pContainer->ReadCount();
    } else {
        m_pContainer->WriteCount(m_nCount);
    }
    return m_nCount ? reinterpret_cast<POSITION>(1) : nullptr;
}

// With a count of 3, positions 1, 2 and 3 open sections Base0, Base1 and Base2 (for the name
// "Base"), and pos becomes null after the third.
CKLVPropExchange* CKLVPropExchangeEnumerator::GetNext(POSITION& pos) {
    const DWORD_PTR nPosition = reinterpret_cast<DWORD_PTR>(pos);  // 1-based
    CString strSection;
    strSection.Format("%s%i", static_cast<LPCSTR>(m_strSectionName), static_cast<int>(nPosition - 1));
    CKLVPropExchange* pSection = m_pContainer->OpenSection(strSection);
    pos = nPosition < m_nCount ? reinterpret_cast<POSITION>(nPosition + 1) : nullptr;
    return pSection;
}

namespace {

// One template type ties the field to its default, so each PX_ function can pass only a matching
// pointer.
template <class T>
BOOL ExchangeTyped(CKLVPropExchange* pPX, LPCTSTR pszPropName, VARTYPE vt, T& value, const T* pDefault) {
    return pPX->ExchangeProp(pszPropName, vt, &value, pDefault);
}

}  // namespace

BOOL PX_Byte(CKLVPropExchange* pPX, LPCTSTR pszPropName, BYTE& nValue, BYTE nDefault) {
    return ExchangeTyped(pPX, pszPropName, VT_UI1, nValue, &nDefault);
}

BOOL PX_Short(CKLVPropExchange* pPX, LPCTSTR pszPropName, short& sValue, short sDefault) {
    return ExchangeTyped(pPX, pszPropName, VT_I2, sValue, &sDefault);
}

BOOL PX_Long(CKLVPropExchange* pPX, LPCTSTR pszPropName, long& lValue, long lDefault) {
    return ExchangeTyped(pPX, pszPropName, VT_I4, lValue, &lDefault);
}

// This overload has no default, so the back-end cannot omit the value.
BOOL PX_Long(CKLVPropExchange* pPX, LPCTSTR pszPropName, long& lValue) {
    return ExchangeTyped<long>(pPX, pszPropName, VT_I4, lValue, nullptr);
}

BOOL PX_Long(CKLVPropExchange* pPX, LPCTSTR pszPropName, int& nValue, int nDefault) {
    // An int field goes through the VT_I4 exchange as a long. That is valid only because both have
    // the same size.
    static_assert(sizeof(int) == sizeof(long), "a long field is 32 bits");
    return ExchangeTyped(pPX, pszPropName, VT_I4, nValue, &nDefault);
}

BOOL PX_Bool(CKLVPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue, BOOL bDefault) {
    return ExchangeTyped(pPX, pszPropName, VT_BOOL, bValue, &bDefault);
}

BOOL PX_String(CKLVPropExchange* pPX, LPCTSTR pszPropName, CString& strValue, LPCTSTR lpszDefault) {
    // For VT_LPSTR the default is the string pointer itself, not the address of a CString.
    return pPX->ExchangeProp(pszPropName, VT_LPSTR, &strValue, lpszDefault);
}

BOOL PX_String(CKLVPropExchange* pPX, LPCTSTR pszPropName, CString& strValue) {
    return pPX->ExchangeProp(pszPropName, VT_LPSTR, &strValue, nullptr);
}

BOOL PX_Size(CKLVPropExchange* pPX, LPCTSTR pszPropName, SIZE& szValue, SIZE szDefault) {
    return ExchangeTyped(pPX, pszPropName, CKLVPropExchange::VT_KLV_SIZE, szValue, &szDefault);
}

BOOL PX_Rect(CKLVPropExchange* pPX, LPCTSTR pszPropName, RECT& rcValue, RECT rcDefault) {
    return ExchangeTyped(pPX, pszPropName, CKLVPropExchange::VT_KLV_RECT, rcValue, &rcDefault);
}

// Archive and OLE exceptions become FALSE. Any other exception closes the archive and is rethrown,
// so CloseArchive runs on every path. CloseArchive must follow Serialize, because a storing
// back-end writes the bytes only there.
BOOL PX_Serialize(CKLVPropExchange* pPX, LPCTSTR pszPropName, CObject* pObject) {
    CArchive* pArchive = pPX->OpenArchive(pszPropName);
    if (!pArchive) return FALSE;
    BOOL bResult = TRUE;
    try {
        pObject->Serialize(*pArchive);
    } catch (COleException* e) {
        e->Delete();
        bResult = FALSE;
    } catch (CArchiveException* e) {
        e->Delete();
        bResult = FALSE;
    } catch (...) {
        pPX->CloseArchive(pszPropName, pArchive);
        throw;
    }
    pPX->CloseArchive(pszPropName, pArchive);
    return bResult;
}

CRuntimeClass* FindRuntimeClass(LPCSTR lpszClassName) { return CRuntimeClass::FromName(lpszClassName); }
