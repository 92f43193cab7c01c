// SPDX-License-Identifier: Apache-2.0
// CMap and its typed forms: hash tables with chained buckets.
#pragma once

#include "classlib/Collection.h"

#include <memory>

// The table has 17 buckets unless InitHashTable chose another size; it is allocated when the
// first key goes in. A key lands in bucket HashKey(key) % size, at the front of that bucket's
// chain. Iteration (GetStartPosition / GetNextAssoc) therefore visits the buckets in ascending
// order and, within a bucket, the most recently inserted key first; owners that save a map
// rely on this order. Associations come from blocks of nBlockSize.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    // The typedefs let CTypedPtrMap name the base map's key and value types.
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    // nBlockSize goes to the pool that supplies the associations.
    explicit CMap(INT_PTR nBlockSize = 10) noexcept : m_pool(nBlockSize) {}
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const noexcept { return m_nCount; }
    INT_PTR GetSize() const noexcept { return m_nCount; }
    BOOL IsEmpty() const noexcept { return m_nCount == 0; }

    // Copies the value out and returns TRUE; a missing key leaves rValue unchanged and returns
    // FALSE.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
    // The value of key, added with a default value when the key is new.
    VALUE& operator[](ARG_KEY key);
    // A new key is first given a default value, and then newValue is assigned over it.
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll() noexcept;

    POSITION GetStartPosition() const noexcept;
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    UINT GetHashTableSize() const noexcept { return m_nHashTableSize; }
    // Sets the number of buckets (a prime suits best). Associations already in the map are
    // moved to their new buckets.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

protected:
    // Each association stores its full hash, so rehashing and GetNextAssoc's move to the next
    // bucket need no HashKey call.
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

    // Returns the matching association or null. The bucket and hash are written even on a miss or
    // with no table, so operator[] can insert without hashing again.
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const;
    POSITION FirstFromBucket(UINT nBucket) const noexcept;

    // Null until the first insert or an allocating InitHashTable; RemoveAll frees it again.
    std::unique_ptr<CAssoc*[]> m_pHashTable;
    // The chosen size is kept even while no table exists.
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    CNodePool<CAssoc> m_pool;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow) {
    // A size of zero is rejected because every bucket index is a remainder modulo the size.
    if (hashSize == 0) AfxThrowInvalidArgException();
    std::unique_ptr<CAssoc*[]> pNewTable;
    // With bAllocNow FALSE and an empty map no table is kept; the first insert then allocates one
    // of hashSize buckets.
    if (bAllocNow || m_nCount > 0) pNewTable = std::make_unique<CAssoc*[]>(hashSize);
    for (UINT nBucket = 0; m_pHashTable && nBucket < m_nHashTableSize; ++nBucket) {
        for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc;) {
            CAssoc* pNext = pAssoc->pNext;
            // Each association is pushed onto the front of its new bucket. Example: hash 40 sits
            // in bucket 6 of 17 and moves to bucket 5 of 7.
            CAssoc*& rHead = pNewTable[pAssoc->nHashValue % hashSize];
            pAssoc->pNext = rHead;
            rHead = pAssoc;
            pAssoc = pNext;
        }
    }
    // The old array is freed; the associations themselves are reused.
    m_pHashTable = std::move(pNewTable);
    m_nHashTableSize = hashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const {
    nHashValue = HashKey<ARG_KEY>(key);
    // The bucket is computed before the table check, because operator[] needs it even for an empty
    // map.
    nHashBucket = nHashValue % m_nHashTableSize;
    if (!m_pHashTable) return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nHashBucket]; pAssoc; pAssoc = pAssoc->pNext) {
        // Stored hashes are compared before CompareElements is called on the keys.
        if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key)) return pAssoc;
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& rValue) const {
    UINT nHashBucket, nHashValue;
    CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
    if (!pAssoc) return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
    UINT nHashBucket, nHashValue;
    if (CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue)) return pAssoc->value;
    // The first insert allocates the table at the current size: 17, or whatever InitHashTable set.
    if (!m_pHashTable) InitHashTable(m_nHashTableSize);
    CAssoc*& rHead = m_pHashTable[nHashBucket];
    // The new association goes to the front of its chain with a default value. KEY(key) converts
    // the argument, for example LPCSTR to CString.
    CAssoc* pAssoc = m_pool.New(rHead, nHashValue, KEY(key), VALUE());
    rHead = pAssoc;
    ++m_nCount;
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
    if (!m_pHashTable) return FALSE;
    const UINT nHashValue = HashKey<ARG_KEY>(key);
    // Walking through pointers to links lets the head of a chain and a middle entry be unlinked
    // the same way.
    for (CAssoc** ppLink = &m_pHashTable[nHashValue % m_nHashTableSize]; *ppLink; ppLink = &(*ppLink)->pNext) {
        CAssoc* pAssoc = *ppLink;
        if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key)) {
            *ppLink = pAssoc->pNext;
            m_pool.Delete(pAssoc);
            // Removing the last key also frees the table and the pool blocks, which returns the
            // map to its unallocated state.
            if (--m_nCount == 0) RemoveAll();
            return TRUE;
        }
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() noexcept {
    for (UINT nBucket = 0; m_pHashTable && nBucket < m_nHashTableSize; ++nBucket) {
        for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc;) {
            // pNext is saved before Delete returns the association to the pool.
            CAssoc* pNext = pAssoc->pNext;
            m_pool.Delete(pAssoc);
            pAssoc = pNext;
        }
    }
    // Resetting the table leaves m_nHashTableSize unchanged, so a later insert reuses that size.
    m_pHashTable.reset();
    m_pool.FreeBlocks();
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
POSITION CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FirstFromBucket(UINT nBucket) const noexcept {
    for (; m_pHashTable && nBucket < m_nHashTableSize; ++nBucket) {
        // Returns the head of the first non-empty bucket from nBucket onward, or null if there is
        // none.
        if (m_pHashTable[nBucket]) return reinterpret_cast<POSITION>(m_pHashTable[nBucket]);
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
POSITION CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetStartPosition() const noexcept {
    // An empty map starts with a null position, so iteration loops end at once.
    return m_nCount == 0 ? nullptr : FirstFromBucket(0);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    CAssoc* pAssoc = reinterpret_cast<CAssoc*>(rNextPosition);
    // A null position throws instead of ending quietly.
    if (!pAssoc) AfxThrowInvalidArgException();
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    // After the end of a chain, the search goes on from the next bucket. Example: size 17 and hash
    // 40 leave bucket 6, so the search starts at bucket 7. A position stays valid only while its
    // association remains.
    rNextPosition = pAssoc->pNext ? reinterpret_cast<POSITION>(pAssoc->pNext)
                                  : FirstFromBucket(pAssoc->nHashValue % m_nHashTableSize + 1);
}

// ---------------------------------------------------------------------------------------------
// Typed maps.

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    // Maps WORD keys to raw pointers; the pointed-to objects are never freed by the map.
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) noexcept : CMap(nBlockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) noexcept : CMap(nBlockSize) {}
};

// Keys are stored as CString but passed in as LPCSTR.
class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) noexcept : CMap(nBlockSize) {}
};

class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) noexcept : CMap(nBlockSize) {}
};

// Keys and values are both stored as CString and both passed in as LPCSTR.
class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {
    DECLARE_DYNAMIC(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) noexcept : CMap(nBlockSize) {}
};

// A map with typed pointer keys or values over one of the pointer maps above.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    // BASE_CLASS is one of the pointer maps; KEY and VALUE are the typed forms of its key and
    // value.
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) noexcept : BASE_CLASS(nBlockSize) {}

    // Reads into the base value type, then converts to VALUE only on a hit, so rValue stays
    // unchanged on a miss.
    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
        typename BASE_CLASS::BASE_VALUE value;
        if (!BASE_CLASS::Lookup(key, value)) return FALSE;
        rValue = static_cast<VALUE>(value);
        return TRUE;
    }
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) {
        // Reinterprets the stored value as VALUE&, so VALUE must have the same representation as
        // the base's pointer value.
        return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key));
    }
    // The typed key and value convert implicitly to the base argument types.
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
        typename BASE_CLASS::BASE_KEY key;
        typename BASE_CLASS::BASE_VALUE value;
        // The base fills the untyped key and value and advances rPosition; both are converted
        // afterwards.
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        rKey = (KEY)key;  // a typed pointer or the base's own key type
        rValue = static_cast<VALUE>(value);
    }
};
