// SPDX-License-Identifier: Apache-2.0
// CArray and its typed forms: growable arrays indexed from 0.
#pragma once

#include "classlib/Collection.h"

#include <algorithm>
#include <cstring>

// Growth: an array that must grow beyond its capacity grows by its grow size, or, when none
// was set, by an eighth of its current size clamped to 4..1024 elements; a larger request
// gets exactly what it asks for. Out-of-range indexes throw CInvalidArgException.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() noexcept = default;
    // Destroys every constructed element and frees the storage, as RemoveAll does.
    ~CArray() override { RemoveAll(); }

    INT_PTR GetSize() const noexcept { return m_nSize; }
    INT_PTR GetCount() const noexcept { return m_nSize; }
    BOOL IsEmpty() const noexcept { return m_nSize == 0; }
    // Yields -1 for an empty array.
    INT_PTR GetUpperBound() const noexcept { return m_nSize - 1; }

    // nGrowBy -1 keeps the grow size in force.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() noexcept;

    const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[CheckIndex(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_pData[CheckIndex(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[CheckIndex(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE* GetData() const noexcept { return m_pData; }
    TYPE* GetData() noexcept { return m_pData; }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    INT_PTR Add(ARG_TYPE newElement);
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);

    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

protected:
    // Returns the index unchanged, so accessors can check and subscript in one expression; any
    // index outside 0..size-1 throws before memory is touched.
    INT_PTR CheckIndex(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
        return nIndex;
    }
    void Reallocate(INT_PTR nNewMax);

    // Raw storage from malloc: elements [0, m_nSize) are constructed and slots [m_nSize,
    // m_nMaxSize) are not, which is why growth uses placement new and shrinking calls destructors
    // by hand.
    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    // 0 selects the computed growth described above; it is set only through SetSize.
    INT_PTR m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nNewMax) {
    // Moves the elements into storage of exactly nNewMax slots; callers pass at least m_nSize. A
    // count whose byte size would overflow size_t throws a memory exception instead of allocating
    // too little.
    if (static_cast<size_t>(nNewMax) > SIZE_MAX / sizeof(TYPE)) AfxThrowMemoryException();
    TYPE* pNewData = nullptr;
    if (nNewMax > 0) {
        pNewData = static_cast<TYPE*>(std::malloc(static_cast<size_t>(nNewMax) * sizeof(TYPE)));
        if (!pNewData) AfxThrowMemoryException();
    }
    // Trivially copyable elements are copied bytewise; others are move-constructed into the new
    // block and the old ones destroyed, before the old block is freed.
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
        if (m_nSize) std::memcpy(static_cast<void*>(pNewData), m_pData, static_cast<size_t>(m_nSize) * sizeof(TYPE));
    } else {
        for (INT_PTR i = 0; i < m_nSize; ++i) {
            ::new (static_cast<void*>(pNewData + i)) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
    }
    std::free(m_pData);
    m_pData = pNewData;
    m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
    if (nNewSize < 0) AfxThrowInvalidArgException();
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    // Size 0 releases the storage as well, so capacity drops to 0 too.
    if (nNewSize == 0) {
        RemoveAll();
        return;
    }
    // The first allocation takes the larger of the request and the grow size: with grow size 10,
    // SetSize(3) reserves 10 slots.
    if (!m_pData) {
        Reallocate(std::max(nNewSize, m_nGrowBy));
    } else if (nNewSize > m_nMaxSize) {
        INT_PTR nGrow = m_nGrowBy;
        // Without a grow size the step is size/8, clamped to 4..1024. Adding to an empty array
        // reserves 1 slot; the next Add, at size 1, gets max(2, 1 + 4) = 5 slots; at size 40 and
        // capacity 40, SetSize(41) gives 45.
        if (nGrow == 0) nGrow = std::clamp<INT_PTR>(m_nSize / 8, 4, 1024);
        Reallocate(std::max(nNewSize, m_nMaxSize + nGrow));
    }
    // New elements are value-initialized, so numbers and pointers start at zero; shrinking
    // destroys the surplus from the end but keeps the capacity.
    for (; m_nSize < nNewSize; ++m_nSize) ::new (static_cast<void*>(m_pData + m_nSize)) TYPE();
    for (; m_nSize > nNewSize; --m_nSize) m_pData[m_nSize - 1].~TYPE();
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
    // Shrinks capacity to the current size; an empty array ends with no storage.
    if (m_nSize != m_nMaxSize) Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAll() noexcept {
    for (INT_PTR i = 0; i < m_nSize; ++i) m_pData[i].~TYPE();
    std::free(m_pData);
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) AfxThrowInvalidArgException();
    if (nIndex >= m_nSize) {
        TYPE value(newElement);  // newElement may live in this array, which is about to move
        // Grows to nIndex + 1, value-initializing any slots skipped between the old end and
        // nIndex: SetAtGrow(5, x) on two elements leaves size 6 with slots 2..4 zero or default.
        SetSize(nIndex + 1);
        m_pData[nIndex] = std::move(value);
    } else {
        m_pData[nIndex] = newElement;
    }
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement) {
    // Returns the new element's index, which is the old size.
    const INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
    const INT_PTR nOldSize = m_nSize;
    const INT_PTR nCount = src.m_nSize;  // src may be this array
    // When src is this array, src.m_pData is read after SetSize, so it points at the reallocated
    // block where the first nCount elements now sit.
    SetSize(m_nSize + nCount);
    for (INT_PTR i = 0; i < nCount; ++i) m_pData[nOldSize + i] = src.m_pData[i];
    // Index of the first appended element.
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
    if (this == &src) return;
    // Surplus elements are destroyed and missing ones value-initialized before the element-wise
    // assignment.
    SetSize(src.m_nSize);
    for (INT_PTR i = 0; i < m_nSize; ++i) m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
    if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
    // Inserting zero elements changes nothing, even at an index past the end.
    if (nCount == 0) return;
    TYPE value(newElement);  // newElement may live in this array
    const INT_PTR nOldSize = m_nSize;
    if (nIndex >= nOldSize) {
        // Size 2 with InsertAt(5, x, 2) gives size 7: slots 2..4 are value-initialized and slots
        // 5..6 are set to x.
        SetSize(nIndex + nCount);  // inserting past the end grows the array
    } else {
        SetSize(nOldSize + nCount);
        // Shifts the tail right by nCount into the grown space: size 4 with InsertAt(1, x, 2)
        // moves elements 1..3 to 3..5, then fills 1..2 with x over the moved-from slots.
        std::move_backward(m_pData + nIndex, m_pData + nOldSize, m_pData + nOldSize + nCount);
    }
    std::fill(m_pData + nIndex, m_pData + nIndex + nCount, value);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
    if (!pNewArray || nStartIndex < 0) AfxThrowInvalidArgException();
    if (pNewArray->IsEmpty()) return;
    CArray copy;  // the source may be this array
    copy.Copy(*pNewArray);
    // Opens a gap of the source's size filled with its first element, then overwrites slots 1
    // onward with the rest.
    InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
    for (INT_PTR i = 1; i < copy.GetSize(); ++i) m_pData[nStartIndex + i] = copy.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
    // nCount 0 is allowed even at an index equal to the size; otherwise the whole range must lie
    // inside the array.
    if (nIndex < 0 || nCount < 0 || nCount > m_nSize - nIndex) AfxThrowInvalidArgException();
    // Shifts the tail left over the removed range, then destroys the nCount moved-from slots at
    // the end; capacity is kept.
    std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
    for (INT_PTR i = 0; i < nCount; ++i) m_pData[--m_nSize].~TYPE();
}

// ---------------------------------------------------------------------------------------------
// Typed arrays.

class CByteArray : public CArray<BYTE, BYTE> {
    // The number and pointer arrays take elements by value; CStringArray takes them by const
    // reference.
    DECLARE_DYNAMIC(CByteArray)
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_DYNAMIC(CWordArray)
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObArray)
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_DYNAMIC(CStringArray)
};

// An array of pointers of one type over CPtrArray or CObArray.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    // Converts the stored base pointer to TYPE with static_cast.
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    // Reinterprets the stored slot as TYPE, so assigning through the reference replaces the
    // pointer held in the array.
    TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    // Append and Copy accept only an array of the same typed form.
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    // The non-const subscript gives the writable slot; the const one returns a copy of the
    // pointer.
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};
