// SPDX-License-Identifier: Apache-2.0
#include "classlib/String.h"

#include "classlib/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

// Header kept in the same heap block just before the characters; m_pszData points past it, so
// GetData and Chars convert between the two by one header's width.
struct CString::Data {
    int nDataLength;   // characters in use, without the terminator
    int nAllocLength;  // characters that fit, without the terminator
    // The text starts right after the header; blocks are allocated as sizeof(Data) + capacity + 1,
    // so the terminator always fits.
    LPSTR Chars() noexcept { return reinterpret_cast<LPSTR>(this + 1); }
};

namespace {

// Null counts as length 0; lengths above INT_MAX - 1 are refused so that the length plus the
// terminator still fits an int.
int SafeLength(LPCSTR lpsz) {
    if (!lpsz) return 0;
    const size_t n = std::strlen(lpsz);
    if (n > static_cast<size_t>(INT_MAX - 1)) AfxThrowMemoryException();
    return static_cast<int>(n);
}

// Sum of two lengths; a text that would not fit an int is refused like a failed allocation.
int AddLengths(int n1, int n2) {
    // Written as a subtraction so the check itself cannot overflow: n1 = INT_MAX - 5 and n2 = 5
    // gives 5 > 4, which throws before anything changes.
    if (n2 > INT_MAX - 1 - n1) AfxThrowMemoryException();
    return n1 + n2;
}

// strchr also matches the terminator, so without the NUL test a '\0' character would count as a
// member of every set.
bool IsInSet(char ch, LPCSTR lpszSet) { return ch != '\0' && std::strchr(lpszSet, ch) != nullptr; }
// isspace takes only unsigned char values (or EOF), so a negative char must be converted first.
bool IsSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Storage

CString::Data* CString::EmptyData() noexcept {
    // The shared empty string: zero lengths followed by a single NUL, so Chars() on it reads as an
    // empty C string; Release never frees it and SetLength never writes to it.
    struct Block {
        Data header;
        char text[1];
    };
    static Block s_empty = {{0, 0}, {'\0'}};
    return &s_empty.header;
}

CString::Data* CString::GetData() const noexcept { return reinterpret_cast<Data*>(m_pszData) - 1; }

// Tests identity, not length: an owned block whose text was cut to zero is not the empty block.
bool CString::IsEmptyBlock() const noexcept { return GetData() == EmptyData(); }

void CString::Reserve(int nLength) {
    Data* pOld = GetData();
    // The empty block is never reused, even for nLength 0, so after this call the string always
    // owns a block.
    if (!IsEmptyBlock() && nLength <= pOld->nAllocLength) return;
    // Grow by half again so that repeated appends stay linear.
    int nAlloc = nLength;
    // Example: capacity 10 and need 11 gives max(11, 10 + 5) = 15; the min caps the added half so
    // the sum stays at most INT_MAX - 1. From the empty block the capacity is exactly nLength.
    if (!IsEmptyBlock()) nAlloc = std::max(nLength, pOld->nAllocLength + std::min(pOld->nAllocLength / 2, INT_MAX - 1 - pOld->nAllocLength));
    auto* pNew = static_cast<Data*>(std::malloc(sizeof(Data) + static_cast<size_t>(nAlloc) + 1));
    if (!pNew) AfxThrowMemoryException();
    pNew->nAllocLength = nAlloc;
    pNew->nDataLength = pOld->nDataLength;
    // The +1 copies the terminator too; from the empty block that is just the single NUL.
    std::memcpy(pNew->Chars(), m_pszData, static_cast<size_t>(pOld->nDataLength) + 1);
    // The old block is freed only after its text is copied out.
    Release();
    m_pszData = pNew->Chars();
}

void CString::SetLength(int nLength) noexcept {
    if (IsEmptyBlock()) return;  // only ever asked for 0 here
    GetData()->nDataLength = nLength;
    m_pszData[nLength] = '\0';
}

void CString::Release() noexcept {
    if (!IsEmptyBlock()) std::free(GetData());
    // Ends on the empty block, so the destructor and Empty both leave a string that frees nothing
    // twice.
    m_pszData = EmptyData()->Chars();
}

void CString::Assign(LPCSTR lpch, int nLength) {
    // A zero or negative length empties the text but keeps any owned block for reuse.
    if (nLength <= 0) {
        SetLength(0);
        return;
    }
    Reserve(nLength);  // keeps the block when it fits, so lpch may point into this string
    std::memmove(m_pszData, lpch, static_cast<size_t>(nLength));
    SetLength(nLength);
}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

CString::CString() noexcept : m_pszData(EmptyData()->Chars()) {}

// Starting from the empty block makes Reserve allocate exactly the source's length, or nothing
// when the source is empty.
CString::CString(const CString& stringSrc) : CString() { Assign(stringSrc, stringSrc.GetLength()); }

// The source is left holding the empty block, so its destructor frees nothing.
CString::CString(CString&& stringSrc) noexcept : CString() { std::swap(m_pszData, stringSrc.m_pszData); }

CString::CString(LPCSTR lpsz) : CString() {
    // A resource id in place of a text is refused rather than read; use LoadString.
    ASSERT(!lpsz || !IS_INTRESOURCE(lpsz));
    if (lpsz && !IS_INTRESOURCE(lpsz)) Assign(lpsz, SafeLength(lpsz));
}

CString::CString(LPCSTR lpch, int nLength) : CString() {
    // Null or a length of 0 or less gives the empty string; otherwise nLength bytes are copied as
    // they are, NULs included.
    if (lpch) Assign(lpch, nLength);
}

CString::CString(char ch, int nRepeat) : CString() {
    if (nRepeat <= 0) return;
    Reserve(nRepeat);
    std::memset(m_pszData, ch, static_cast<size_t>(nRepeat));
    SetLength(nRepeat);
}

CString::~CString() { Release(); }

CString& CString::operator=(const CString& stringSrc) {
    if (this != &stringSrc) Assign(stringSrc, stringSrc.GetLength());
    return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept {
    // The old text moves into the source and is freed when the source is destroyed or reassigned.
    std::swap(m_pszData, stringSrc.m_pszData);
    return *this;
}

CString& CString::operator=(LPCSTR lpsz) {
    // Null has length 0 here, so assigning it empties the text.
    Assign(lpsz, SafeLength(lpsz));
    return *this;
}

CString& CString::operator=(char ch) {
    Assign(&ch, 1);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Appending

void CString::Append(LPCSTR lpch, int nLength) {
    if (!lpch || nLength <= 0) return;
    const int nOldLength = GetLength();
    // Throws before any change if the total would exceed INT_MAX - 1.
    const int nNewLength = AddLengths(nOldLength, nLength);
    // The source may be this very text; find it again after the block moves.
    const bool bInside = lpch >= m_pszData && lpch <= m_pszData + nOldLength;
    const ptrdiff_t nOffset = lpch - m_pszData;
    Reserve(nNewLength);
    if (bInside) lpch = m_pszData + nOffset;
    std::memmove(m_pszData + nOldLength, lpch, static_cast<size_t>(nLength));
    SetLength(nNewLength);
}

void CString::Append(LPCSTR lpsz) { Append(lpsz, SafeLength(lpsz)); }
void CString::AppendChar(char ch) { Append(&ch, 1); }

CString& CString::operator+=(const CString& string) {
    Append(string, string.GetLength());
    return *this;
}

CString& CString::operator+=(LPCSTR lpsz) {
    Append(lpsz);
    return *this;
}

CString& CString::operator+=(char ch) {
    AppendChar(ch);
    return *this;
}

// Each operator+ copies the left side and appends the right, so the result owns its own block.
CString operator+(const CString& string1, const CString& string2) {
    CString result(string1);
    result += string2;
    return result;
}

CString operator+(const CString& string, LPCSTR lpsz) {
    CString result(string);
    result += lpsz;
    return result;
}

CString operator+(LPCSTR lpsz, const CString& string) {
    CString result(lpsz);
    result += string;
    return result;
}

CString operator+(const CString& string, char ch) {
    CString result(string);
    result += ch;
    return result;
}

CString operator+(char ch, const CString& string) {
    CString result(ch);
    result += string;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Access

int CString::GetLength() const noexcept { return GetData()->nDataLength; }
BOOL CString::IsEmpty() const noexcept { return GetLength() == 0; }
// Unlike SetLength(0), this frees the block, so an emptied string holds no heap memory.
void CString::Empty() noexcept { Release(); }

char CString::GetAt(int nIndex) const {
    // An index equal to the length is refused too, so the terminator can be neither read nor
    // overwritten.
    if (nIndex < 0 || nIndex >= GetLength()) AfxThrowInvalidArgException();
    return m_pszData[nIndex];
}

char CString::operator[](int nIndex) const { return GetAt(nIndex); }

void CString::SetAt(int nIndex, char ch) {
    if (nIndex < 0 || nIndex >= GetLength()) AfxThrowInvalidArgException();
    m_pszData[nIndex] = ch;
}

// Null compares as the empty string; strcmp stops at the first NUL in either text.
int CString::Compare(LPCSTR lpsz) const { return std::strcmp(m_pszData, lpsz ? lpsz : ""); }
int CString::CompareNoCase(LPCSTR lpsz) const { return _stricmp(m_pszData, lpsz ? lpsz : ""); }

// Each comparison in its three forms; a C string on the left compares with the sides swapped.
#define CLASSLIB_STRING_COMPARISON(op) \
    bool operator op(const CString& s1, const CString& s2) { return s1.Compare(s2) op 0; } \
    bool operator op(const CString& s1, LPCSTR s2) { return s1.Compare(s2) op 0; } \
    bool operator op(LPCSTR s1, const CString& s2) { return 0 op s2.Compare(s1); }

// With a C string on the left the sides swap: "a" < CString("b") becomes 0 < Compare of "b" with
// "a", which is positive, so true.
CLASSLIB_STRING_COMPARISON(==)
CLASSLIB_STRING_COMPARISON(!=)
CLASSLIB_STRING_COMPARISON(<)
CLASSLIB_STRING_COMPARISON(>)
CLASSLIB_STRING_COMPARISON(<=)
CLASSLIB_STRING_COMPARISON(>=)
#undef CLASSLIB_STRING_COMPARISON

// ---------------------------------------------------------------------------------------------
// Extraction

CString CString::Mid(int nFirst) const { return Mid(nFirst, INT_MAX); }

CString CString::Mid(int nFirst, int nCount) const {
    const int nLength = GetLength();
    // Example: length 5, Mid(3, 10) clamps nCount to 2 and gives the last two characters; Mid(-1,
    // 2) starts at 0.
    nFirst = std::clamp(nFirst, 0, nLength);
    nCount = std::clamp(nCount, 0, nLength - nFirst);
    return CString(m_pszData + nFirst, nCount);
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
    // Right(10) on a 4-character text clamps to 4 and returns the whole text.
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

// ---------------------------------------------------------------------------------------------
// Case and order

CString& CString::MakeUpper() {
    // Converts exactly GetLength bytes in place; the empty test keeps the call off the shared
    // empty block.
    if (!IsEmpty()) CharUpperBuffA(m_pszData, static_cast<DWORD>(GetLength()));
    return *this;
}

CString& CString::MakeLower() {
    if (!IsEmpty()) CharLowerBuffA(m_pszData, static_cast<DWORD>(GetLength()));
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_pszData, m_pszData + GetLength());
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Editing

int CString::Replace(char chOld, char chNew) {
    int nCount = 0;
    for (int i = 0; i < GetLength(); ++i) {
        if (m_pszData[i] == chOld) {
            m_pszData[i] = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew) {
    const int nOldLength = SafeLength(lpszOld);
    // An empty search text would match at every position, so it replaces nothing.
    if (nOldLength == 0) return 0;
    const int nNewLength = SafeLength(lpszNew);
    CString result;
    int nCount = 0;
    int nStart = 0;
    // Example: "aXbX" with "X" to "yy" finds 1, then 3, then nothing from 4, giving "ayybyy" and
    // 2.
    for (int nFound; (nFound = Find(lpszOld, nStart)) >= 0; nStart = nFound + nOldLength) {
        result.Append(m_pszData + nStart, nFound - nStart);
        result.Append(lpszNew, nNewLength);
        ++nCount;
    }
    // With no match the text and its block stay as they were.
    if (nCount == 0) return 0;
    result.Append(m_pszData + nStart, GetLength() - nStart);
    *this = std::move(result);
    return nCount;
}

int CString::Remove(char chRemove) {
    const int nLength = GetLength();
    // std::remove packs the kept characters to the front in order; SetLength then terminates after
    // them.
    char* pEnd = std::remove(m_pszData, m_pszData + nLength, chRemove);
    const int nNewLength = static_cast<int>(pEnd - m_pszData);
    SetLength(nNewLength);
    return nLength - nNewLength;
}

int CString::Insert(int nIndex, char ch) { return Insert(nIndex, CString(ch)); }

int CString::Insert(int nIndex, LPCSTR lpsz) {
    const int nLength = GetLength();
    nIndex = std::clamp(nIndex, 0, nLength);
    // Example: "abc".Insert(5, "X") clamps the index to 3 and returns 4 for "abcX"; a null lpsz
    // appends nothing.
    CString result(m_pszData, nIndex);
    result += lpsz;
    result.Append(m_pszData + nIndex, nLength - nIndex);
    *this = std::move(result);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    const int nLength = GetLength();
    nIndex = std::clamp(nIndex, 0, nLength);
    nCount = std::clamp(nCount, 0, nLength - nIndex);
    if (nCount > 0) {
        // Example: "abcdef".Delete(2, 10) clamps the count to 4, leaves "ab" and returns 2.
        std::memmove(m_pszData + nIndex, m_pszData + nIndex + nCount,
                     static_cast<size_t>(nLength - nIndex - nCount));
        SetLength(nLength - nCount);
    }
    return GetLength();
}

// ---------------------------------------------------------------------------------------------
// Trimming

CString& CString::TrimLeft() {
    int nSkip = 0;
    while (nSkip < GetLength() && IsSpace(m_pszData[nSkip])) ++nSkip;
    Delete(0, nSkip);
    return *this;
}

CString& CString::TrimLeft(char chTarget) {
    // A one-character set; chTarget '\0' gives an empty set, so nothing is trimmed.
    const char set[2] = {chTarget, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimLeft(LPCSTR lpszTargets) {
    if (!lpszTargets) return *this;
    int nSkip = 0;
    while (nSkip < GetLength() && IsInSet(m_pszData[nSkip], lpszTargets)) ++nSkip;
    Delete(0, nSkip);
    return *this;
}

CString& CString::TrimRight() {
    int nLength = GetLength();
    while (nLength > 0 && IsSpace(m_pszData[nLength - 1])) --nLength;
    // Only the terminator moves; no characters are copied.
    SetLength(nLength);
    return *this;
}

CString& CString::TrimRight(char chTarget) {
    const char set[2] = {chTarget, '\0'};
    return TrimRight(set);
}

CString& CString::TrimRight(LPCSTR lpszTargets) {
    if (!lpszTargets) return *this;
    int nLength = GetLength();
    while (nLength > 0 && IsInSet(m_pszData[nLength - 1], lpszTargets)) --nLength;
    SetLength(nLength);
    return *this;
}

// Right first, so the Delete in TrimLeft has fewer characters to shift.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }
CString& CString::Trim(LPCSTR lpszTargets) { return TrimRight(lpszTargets).TrimLeft(lpszTargets); }

// ---------------------------------------------------------------------------------------------
// Searching

int CString::Find(char ch, int nStart) const {
    // nStart equal to the length is refused here; memchr scans the whole stored length, NULs
    // included.
    if (nStart < 0 || nStart >= GetLength()) return -1;
    const void* p = std::memchr(m_pszData + nStart, ch, static_cast<size_t>(GetLength() - nStart));
    return p ? static_cast<int>(static_cast<LPCSTR>(p) - m_pszData) : -1;
}

int CString::Find(LPCSTR lpszSub, int nStart) const {
    // Unlike the char form, nStart may equal the length, and an empty lpszSub matches at nStart;
    // strstr stops at the first NUL in the text.
    if (!lpszSub || nStart < 0 || nStart > GetLength()) return -1;
    LPCSTR p = std::strstr(m_pszData + nStart, lpszSub);
    return p ? static_cast<int>(p - m_pszData) : -1;
}

int CString::ReverseFind(char ch) const {
    for (int i = GetLength() - 1; i >= 0; --i) {
        if (m_pszData[i] == ch) return i;
    }
    return -1;
}

int CString::FindOneOf(LPCSTR lpszCharSet) const {
    if (!lpszCharSet) return -1;
    for (int i = 0; i < GetLength(); ++i) {
        if (IsInSet(m_pszData[i], lpszCharSet)) return i;
    }
    return -1;
}

CString CString::Tokenize(LPCSTR lpszTokens, int& iStart) const {
    // Skips leading delimiters, returns the run up to the next one and moves iStart past it;
    // at the end iStart becomes -1 and the result is empty.
    if (iStart >= 0 && lpszTokens) {
        // Example: "a,,b" with "," gives "a" and iStart 2, then "b" and iStart 5, then an empty
        // result and iStart -1.
        int nFirst = iStart;
        while (nFirst < GetLength() && IsInSet(m_pszData[nFirst], lpszTokens)) ++nFirst;
        if (nFirst < GetLength()) {
            int nEnd = nFirst;
            while (nEnd < GetLength() && !IsInSet(m_pszData[nEnd], lpszTokens)) ++nEnd;
            // The +1 skips the delimiter that ended the token; a token that ran to the end leaves
            // iStart past the length, so the next call ends the scan.
            iStart = nEnd + 1;
            return Mid(nFirst, nEnd - nFirst);
        }
    }
    iStart = -1;
    return CString();
}

// ---------------------------------------------------------------------------------------------
// Formatting. The text is built in a separate string first, so arguments may refer to this one.

void CString::FormatV(LPCSTR lpszFormat, va_list argList) {
    CString result;
    result.AppendFormatV(lpszFormat, argList);
    *this = std::move(result);
}

void CString::Format(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::AppendFormatV(LPCSTR lpszFormat, va_list argList) {
    if (!lpszFormat) AfxThrowInvalidArgException();
    va_list argsForLength;
    // vsnprintf uses up a va_list, so the measuring pass works on a copy and the original is kept
    // for writing.
    va_copy(argsForLength, argList);
    // A null buffer with size 0 only counts the characters the format would produce.
    const int nAdded = std::vsnprintf(nullptr, 0, lpszFormat, argsForLength);
    va_end(argsForLength);
    if (nAdded < 0) AfxThrowInvalidArgException();
    // Nothing to add leaves the text unchanged.
    if (nAdded == 0) return;
    CString formatted;
    formatted.Reserve(nAdded);
    // The size includes the terminator, so all nAdded characters are written.
    std::vsnprintf(formatted.m_pszData, static_cast<size_t>(nAdded) + 1, lpszFormat, argList);
    formatted.SetLength(nAdded);
    *this += formatted;
}

void CString::AppendFormat(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    AppendFormatV(lpszFormat, args);
    va_end(args);
}

// ---------------------------------------------------------------------------------------------
// Resources

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID) {
    // A string resource lives in block nID / 16 + 1 as 16 counted UTF-16 strings; finding it
    // there gives the exact length, so texts of any length load whole.
    HRSRC hResource = FindResourceA(hInstance, MAKEINTRESOURCEA(nID / 16 + 1), MAKEINTRESOURCEA(6));
    HGLOBAL hGlobal = hResource ? LoadResource(hInstance, hResource) : nullptr;
    auto* pBlock = hGlobal ? static_cast<const WCHAR*>(LockResource(hGlobal)) : nullptr;
    if (!pBlock) return FALSE;
    const WCHAR* pEnd = pBlock + SizeofResource(hInstance, hResource) / sizeof(WCHAR);
    // Each entry is a count followed by that many UTF-16 units; example: nID 35 is in block 3
    // after skipping 3 entries.
    for (UINT i = 0; i < (nID & 15); ++i) {
        if (pBlock >= pEnd) return FALSE;
        pBlock += 1 + *pBlock;
    }
    // A zero count, or an entry running past the resource's end, counts as not found.
    if (pBlock >= pEnd || *pBlock == 0 || pBlock + 1 + *pBlock > pEnd) return FALSE;
    const int nWide = *pBlock;
    // The first call measures the narrow length; with an explicit count no terminator is written,
    // so GetBufferSetLength supplies it.
    const int nNarrow = WideCharToMultiByte(CP_ACP, 0, pBlock + 1, nWide, nullptr, 0, nullptr, nullptr);
    if (nNarrow <= 0) return FALSE;
    WideCharToMultiByte(CP_ACP, 0, pBlock + 1, nWide, GetBufferSetLength(nNarrow), nNarrow, nullptr, nullptr);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Direct buffer access

LPSTR CString::GetBuffer(int nMinBufLength) {
    // Never below the current length, so the text is kept; even GetBuffer(0) gives an empty string
    // its own block.
    Reserve(std::max(nMinBufLength, GetLength()));
    return m_pszData;
}

LPSTR CString::GetBuffer() { return GetBuffer(0); }

LPSTR CString::GetBufferSetLength(int nNewLength) {
    nNewLength = std::max(nNewLength, 0);
    GetBuffer(nNewLength);
    // Characters between the old and new length are whatever the block already held.
    SetLength(nNewLength);
    return m_pszData;
}

void CString::ReleaseBuffer(int nNewLength) {
    if (IsEmptyBlock()) return;
    const int nAlloc = GetData()->nAllocLength;
    if (nNewLength < 0) {
        // Searches only the capacity; example: GetBuffer(10), write "abc" and a NUL, then
        // ReleaseBuffer() gives length 3.
        const void* pNul = std::memchr(m_pszData, '\0', static_cast<size_t>(nAlloc));
        nNewLength = pNul ? static_cast<int>(static_cast<LPCSTR>(pNul) - m_pszData) : nAlloc;
    }
    SetLength(std::min(nNewLength, nAlloc));
}

void CString::FreeExtra() {
    // The copy starts from the empty block and allocates exactly the length, so moving it in drops
    // the spare capacity.
    if (IsEmptyBlock() || GetData()->nAllocLength == GetLength()) return;
    CString copy(m_pszData, GetLength());
    *this = std::move(copy);
}
