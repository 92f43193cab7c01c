// SPDX-License-Identifier: Apache-2.0
#include "classlib/Archive.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A stored object tag of zero stands for a null pointer; on loading it resolves through the
// placeholder entry at index 0 that the constructor pushes, whose object is null.
const WORD wNullTag = 0;
// Precedes a class written out in full (schema, name length, name) the first time that class is
// stored.
const WORD wNewClassTag = 0xFFFF;
// Set in a two-byte tag to mark a reference to a class already stored, with its index in the low
// fifteen bits; an object reference has it clear.
const WORD wClassTag = 0x8000;
// Escape to a four-byte tag. WriteTag uses the short form only for indexes below this value, so a
// class reference never becomes 0xFFFF, which would read back as wNewClassTag.
const WORD wBigObjectTag = 0x7FFF;
// The class-reference flag in the four-byte tag form; ReadClass moves a short tag's 0x8000 bit up
// to this bit, so both forms test alike.
const DWORD dwBigClassTag = 0x80000000;
// NextMapIndex refuses to hand out indexes from here on, so an index never reaches the bit of
// dwBigClassTag.
const DWORD nMaxMapCount = 0x3FFFFFFE;

const UINT nMinBufSize = 128;
// A string is read at most this many characters at a time, and its buffer grows only as the data
// arrives.
const UINT nStringChunk = 0x10000;  // long strings are read piecewise, never allocated blindly

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(std::max<UINT>(nMinBufSize, nBufSize > 0 ? nBufSize : 0)),
      m_bUserBuf(lpBuf != nullptr) {
    // There is no file to stream to or from: it is rejected before any buffer is allocated.
    if (!pFile) AfxThrowInvalidArgException();
    m_lpBufStart = static_cast<BYTE*>(lpBuf);
    if (m_lpBufStart) {
        if (nBufSize <= 0) AfxThrowInvalidArgException();
        // A caller's buffer may be smaller than nMinBufSize; only a buffer allocated here is
        // raised to at least 128 bytes.
        m_nBufSize = static_cast<UINT>(nBufSize);  // the caller's buffer is used as it is
    } else {
        m_lpBufStart = static_cast<BYTE*>(std::malloc(m_nBufSize));
        if (!m_lpBufStart) AfxThrowMemoryException();
    }
    m_lpBufCur = m_lpBufStart;
    // A loading archive starts with nothing buffered, so its first read fills the buffer; a
    // storing one starts with the whole buffer free to write into.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
    // Index 0 of the load table is the null object, so that wNullTag reads back as nullptr through
    // the object-reference path.
    if (IsLoading()) m_loadArray.push_back(CLoadEntry{nullptr, nullptr, 0});
}

CArchive::~CArchive() {
    // Close may throw a CException pointer, which is deleted here so that it never leaves the
    // destructor; with bNoFlushOnDelete the buffered data is dropped unwritten.
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    // Only the buffer allocated in the constructor is freed; a caller's buffer remains the
    // caller's.
    if (!m_bUserBuf) std::free(m_lpBufStart);
}

UINT CArchive::GetObjectSchema() noexcept {
    const UINT nSchema = m_nObjectSchema;
    // The schema can be taken once: a second call returns -1 until ReadObject or SerializeClass
    // sets it again.
    m_nObjectSchema = static_cast<UINT>(-1);
    return nSchema;
}

void CArchive::CheckLoading() const {
    if (!m_pFile) AfxThrowArchiveException(CArchiveException::genericException);
    if (IsStoring()) AfxThrowArchiveException(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const {
    if (!m_pFile) AfxThrowArchiveException(CArchiveException::genericException);
    if (IsLoading()) AfxThrowArchiveException(CArchiveException::readOnly);
}

// ---------------------------------------------------------------------------------------------
// Bytes

void CArchive::Write(const void* lpBuf, UINT nMax) {
    CheckStoring();
    auto* pSource = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        // A full buffer is written out before more is copied in.
        if (m_lpBufCur == m_lpBufMax) Flush();
        // Once the buffer is empty, a block of at least its size is written straight to the file.
        // With 128 bytes and 10 already buffered, Write(300) copies 118, flushes, and writes the
        // remaining 182 directly.
        if (m_lpBufCur == m_lpBufStart && nMax >= m_nBufSize) {
            m_pFile->Write(pSource, nMax);  // large blocks bypass the buffer
            return;
        }
        const UINT nCopy = std::min(nMax, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
        std::memcpy(m_lpBufCur, pSource, nCopy);
        m_lpBufCur += nCopy;
        pSource += nCopy;
        nMax -= nCopy;
    }
}

// Returns fewer than nMax bytes only at the end of the file; the buffered bytes are always used up
// before the file is read.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    CheckLoading();
    auto* pTarget = static_cast<BYTE*>(lpBuf);
    UINT nRead = 0;
    while (nRead < nMax) {
        if (m_lpBufCur == m_lpBufMax) {
            // The buffer is drained and the rest would not fit anyway, so the file's bytes go
            // straight into the target.
            if (nMax - nRead >= m_nBufSize) {
                const UINT nDirect = m_pFile->Read(pTarget + nRead, nMax - nRead);
                nRead += nDirect;
                if (nDirect == 0) break;
                continue;
            }
            FillBuffer(nMax - nRead);
            // FillBuffer found nothing more: end of file.
            if (m_lpBufCur == m_lpBufMax) break;
        }
        const UINT nCopy = std::min(nMax - nRead, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
        std::memcpy(pTarget + nRead, m_lpBufCur, nCopy);
        m_lpBufCur += nCopy;
        nRead += nCopy;
    }
    return nRead;
}

void CArchive::ReadExactly(void* lpBuf, UINT nCount) {
    // Used wherever a short read means damaged data.
    if (Read(lpBuf, nCount) != nCount) AfxThrowArchiveException(CArchiveException::endOfFile);
}

void CArchive::FillBuffer(UINT nBytesNeeded) {
    CheckLoading();
    const UINT nUnread = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    // Unread bytes are moved to the front so that the reads below append after them.
    std::memmove(m_lpBufStart, m_lpBufCur, nUnread);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + nUnread;
    // With 10 bytes unread, 50 needed and a 128-byte buffer, it reads until 60 bytes are held,
    // each read asking for all the free space, so it may get more than needed.
    const UINT nWanted = nUnread + std::min(nBytesNeeded, m_nBufSize - nUnread);
    while (static_cast<UINT>(m_lpBufMax - m_lpBufStart) < nWanted) {
        const UINT nGot = m_pFile->Read(m_lpBufMax, m_nBufSize - static_cast<UINT>(m_lpBufMax - m_lpBufStart));
        // End of file: the buffer keeps whatever it got, which may be less than wanted.
        if (nGot == 0) break;
        m_lpBufMax += nGot;
    }
}

void CArchive::Flush() {
    if (!m_pFile) return;
    if (IsStoring()) {
        if (m_lpBufCur != m_lpBufStart) m_pFile->Write(m_lpBufStart, static_cast<UINT>(m_lpBufCur - m_lpBufStart));
        m_lpBufCur = m_lpBufStart;
    } else {
        // The file is moved back by the bytes read ahead but not consumed, so that its position
        // matches what the archive has handed out.
        if (m_lpBufCur != m_lpBufMax) m_pFile->Seek(-(m_lpBufMax - m_lpBufCur), CFile::current);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
    }
}

void CArchive::Close() {
    Flush();
    // Without a file, every later check throws genericException and the destructor no longer
    // closes.
    m_pFile = nullptr;
}

void CArchive::Abort() noexcept { m_pFile = nullptr; }

CArchive& CArchive::operator>>(bool& b) {
    BYTE by = 0;
    ReadValue(by);
    // A bool takes one byte; any byte other than zero reads as true.
    b = by != 0;
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Counts

void CArchive::WriteCount(DWORD_PTR dwCount) {
    if (dwCount > 0xFFFFFFFF) AfxThrowArchiveException(CArchiveException::genericException);
    // Counts below 0xFFFF take two bytes; 0xFFFF itself is the escape, so 70000 is stored as
    // 0xFFFF and then the DWORD 70000.
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(dwCount);
    }
}

DWORD_PTR CArchive::ReadCount() {
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF) return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

// ---------------------------------------------------------------------------------------------
// Classes and objects

void CRuntimeClass::Store(CArchive& ar) const {
    const size_t nLength = std::strlen(m_lpszClassName);
    if (nLength > 0xFFFF) AfxThrowArchiveException(CArchiveException::badClass);
    // The name is stored without its terminator, its length going first.
    ar << static_cast<WORD>(m_wSchema) << static_cast<WORD>(nLength);
    ar.Write(m_lpszClassName, static_cast<UINT>(nLength));
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    WORD wSchema, wLength;
    ar >> wSchema >> wLength;
    CString strName;
    if (ar.Read(strName.GetBufferSetLength(wLength), wLength) != wLength)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    if (pwSchemaNum) *pwSchemaNum = wSchema;
    // The lookup may find no class by that name; the caller must check for null.
    return FromName(strName);
}

DWORD CArchive::NextMapIndex() {
    // Storing and loading take an index for each class and object in the same order, so an index
    // written refers to the same entry when read.
    if (m_nMapCount >= nMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex);
    return m_nMapCount++;
}

void CArchive::WriteTag(DWORD nIndex, WORD wSmallFlag, DWORD dwBigFlag) {
    if (nIndex < wBigObjectTag) {
        *this << static_cast<WORD>(wSmallFlag | nIndex);
    } else {
        *this << wBigObjectTag;
        *this << static_cast<DWORD>(dwBigFlag | nIndex);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    CheckStoring();
    if (!pClassRef) AfxThrowInvalidArgException();
    // A class without a schema could not be told apart when read back.
    if (pClassRef->m_wSchema == 0xFFFF) AfxThrowArchiveException(CArchiveException::badClass);
    auto found = m_storeMap.find(pClassRef);
    if (found != m_storeMap.end()) {
        // A class already stored is written only as a reference to its index.
        WriteTag(found->second, wClassTag, dwBigClassTag);
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    // The index is taken after Store, matching ReadClass, which takes it after Load.
    m_storeMap[pClassRef] = NextMapIndex();
}

void CArchive::WriteObject(const CObject* pOb) {
    CheckStoring();
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    auto found = m_storeMap.find(pOb);
    if (found != m_storeMap.end()) {
        // An object already stored is written as a plain index tag, with neither class flag set.
        WriteTag(found->second, 0, 0);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // The index is recorded before Serialize, so an object that refers back to itself or to an
    // ancestor is stored as a reference, not written again.
    m_storeMap[pOb] = NextMapIndex();
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::MapObject(const CObject* pOb) {
    // Both directions count the call, null or not, so that the indexes stay in step.
    if (IsStoring()) {
        const DWORD nIndex = NextMapIndex();
        if (pOb) m_storeMap[pOb] = nIndex;
    } else {
        NextMapIndex();
        // The entry makes later references to this index read back as pOb.
        m_loadArray.push_back(CLoadEntry{nullptr, const_cast<CObject*>(pOb), 0});
    }
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
    CheckLoading();
    if (pClassRefRequested && pClassRefRequested->m_wSchema == 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass);

    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (!pClassRef) AfxThrowArchiveException(CArchiveException::badClass);
        // An unversionable class must match the stored schema exactly; a versionable one accepts
        // any, and its Serialize reads the stored value through GetObjectSchema.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            AfxThrowArchiveException(CArchiveException::badSchema);
        NextMapIndex();
        m_loadArray.push_back(CLoadEntry{pClassRef, nullptr, nSchema});
    } else if (!(obTag & dwBigClassTag)) {
        // A reference to an object, not a class: only ReadObject can take it.
        if (!pObTag) AfxThrowArchiveException(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    } else {
        const DWORD nClassIndex = obTag & ~dwBigClassTag;
        // Index 0 is the null placeholder, and an entry whose pClass is null is an object, not a
        // class.
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].pClass)
            AfxThrowArchiveException(CArchiveException::badIndex);
        pClassRef = m_loadArray[nClassIndex].pClass;
        nSchema = m_loadArray[nClassIndex].nSchema;
    }

    // Checked for new classes and references alike.
    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass);
    if (pSchema) *pSchema = nSchema;
    if (pObTag) *pObTag = obTag;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef, &m_nObjectSchema, nullptr);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    CheckLoading();
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (!pClassRef) {
        // An object reference must not name a class entry; index 0 gives back the null object.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].pClass)
            AfxThrowArchiveException(CArchiveException::badIndex);
        CObject* pOb = m_loadArray[obTag].pObject;
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass);
        return pOb;
    }

    std::unique_ptr<CObject> pOb(pClassRef->CreateObject());
    if (!pOb) AfxThrowArchiveException(CArchiveException::badClass);  // not creatable by name
    const size_t nIndex = m_loadArray.size();
    NextMapIndex();
    // The new object is registered before its Serialize, matching WriteObject, so references read
    // inside it reach it.
    m_loadArray.push_back(CLoadEntry{nullptr, pOb.get(), 0});
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The object is dropped here; no later reference may reach it.
        m_loadArray[nIndex].pObject = nullptr;
        m_nObjectSchema = static_cast<UINT>(-1);
        throw;
    }
    m_nObjectSchema = static_cast<UINT>(-1);
    // The caller owns the returned object; on a throw, the unique_ptr deletes it.
    return pOb.release();
}

CObject* AfxReadObjectOfClass(CArchive& ar, const CRuntimeClass* pClassRefRequested) {
    return ar.ReadObject(pClassRefRequested);
}

CArchive& operator<<(CArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}

// ---------------------------------------------------------------------------------------------
// Strings

namespace {

// One byte below 0xFF, 0xFF plus a WORD below 0xFFFE, otherwise 0xFF, 0xFFFF and a DWORD. A length
// of 300 takes three bytes; the WORD stops short of 0xFFFE, which ReadStringLength takes to mark a
// UTF-16 string.
void WriteStringLength(CArchive& ar, DWORD_PTR nLength) {
    if (nLength < 0xFF) {
        ar << static_cast<BYTE>(nLength);
    } else if (nLength < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
    } else {
        if (nLength > 0xFFFFFFFF) AfxThrowArchiveException(CArchiveException::genericException);
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(nLength);
    }
}

// The length in characters; bWide is set when the string was stored as UTF-16.
DWORD ReadStringLength(CArchive& ar, bool& bWide) {
    bWide = false;
    for (;;) {
        BYTE byLength;
        ar >> byLength;
        if (byLength < 0xFF) return byLength;
        WORD wLength;
        ar >> wLength;
        // The UTF-16 marker is followed by the length again in the same forms; a second marker is
        // rejected.
        if (wLength == 0xFFFE) {
            if (bWide) AfxThrowArchiveException(CArchiveException::genericException);
            bWide = true;
            continue;
        }
        if (wLength < 0xFFFF) return wLength;
        DWORD dwLength;
        ar >> dwLength;
        return dwLength;
    }
}

// Reads nCount units of T piecewise, so a damaged length fails at the end of the data
// instead of allocating whatever it claims.
template <class T, class GROW>
void ReadPiecewise(CArchive& ar, DWORD nCount, GROW growTo) {
    for (DWORD nDone = 0; nDone < nCount;) {
        const DWORD nChunk = std::min<DWORD>(nCount - nDone, nStringChunk);
        // The buffer pointer is taken again for each chunk, since growing may move it.
        T* pTarget = growTo(nDone + nChunk) + nDone;
        if (ar.Read(pTarget, nChunk * sizeof(T)) != nChunk * sizeof(T))
            AfxThrowArchiveException(CArchiveException::endOfFile);
        nDone += nChunk;
    }
}

}  // namespace

CArchive& CArchive::operator<<(LPCSTR lpsz) { return *this << CString(lpsz); }

CArchive& operator<<(CArchive& ar, const CString& string) {
    WriteStringLength(ar, static_cast<DWORD_PTR>(string.GetLength()));
    ar.Write(static_cast<LPCSTR>(string), static_cast<UINT>(string.GetLength()));
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& string) {
    bool bWide = false;
    const DWORD nLength = ReadStringLength(ar, bWide);
    // Lengths above this throw before anything is allocated for them.
    if (nLength > static_cast<DWORD>(INT_MAX / 2)) AfxThrowArchiveException(CArchiveException::genericException);
    CString result;
    if (!bWide) {
        // A damaged length of 0x30000000 in a file of 100 bytes grows the buffer by one chunk, and
        // then the short read throws endOfFile.
        ReadPiecewise<char>(ar, nLength, [&](DWORD n) { return result.GetBufferSetLength(static_cast<int>(n)); });
    } else {
        std::vector<WCHAR> wide;
        ReadPiecewise<WCHAR>(ar, nLength, [&](DWORD n) {
            wide.resize(n);
            return wide.data();
        });
        // The first call measures the narrow length in the ANSI code page; the second converts
        // into a buffer of that size.
        const int nNarrow = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(nLength), nullptr, 0,
                                                nullptr, nullptr);
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(nLength),
                            result.GetBufferSetLength(nNarrow), nNarrow, nullptr, nullptr);
    }
    // The target string is changed only once the whole string has been read.
    string = std::move(result);
    return ar;
}
