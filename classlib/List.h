// SPDX-License-Identifier: Apache-2.0
// CList and its typed forms: doubly linked lists walked with POSITION values.
#pragma once

#include "classlib/Collection.h"

// Nodes come from blocks of nBlockSize nodes. Asking an empty list for its head or tail, or a
// null position for its element, throws CInvalidArgException.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    // A node links to both neighbours. The head's pPrev and the tail's pNext are null, and Link
    // and RemoveAt rely on that to detect the ends.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // nBlockSize goes to the node pool, which hands out nodes in blocks of that many.
    explicit CList(INT_PTR nBlockSize = 10) noexcept : m_pool(nBlockSize) {}
    // RemoveAll returns every node to the pool before the pool itself goes.
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const noexcept { return m_nCount; }
    INT_PTR GetSize() const noexcept { return m_nCount; }
    BOOL IsEmpty() const noexcept { return m_nCount == 0; }

    // On an empty list m_pNodeHead is null, so Checked throws before any data is read; the tail
    // forms behave the same way.
    TYPE& GetHead() { return Checked(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return Checked(m_pNodeHead)->data; }
    TYPE& GetTail() { return Checked(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return Checked(m_pNodeTail)->data; }

    // Returns by value because the node is freed before the caller sees the element.
    TYPE RemoveHead();
    TYPE RemoveTail();
    // On an empty list the head position is null, so InsertBefore falls back to m_pNodeHead, which
    // is also null, and the new node becomes both head and tail.
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(GetHeadPosition(), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(GetTailPosition(), newElement); }
    // Copies every element of pNewList to the front or back of this list, keeping pNewList's
    // order.
    void AddHead(const CList* pNewList);
    void AddTail(const CList* pNewList);
    void RemoveAll() noexcept;

    // A POSITION is the node's address and null means no element, so a walk ends when the position
    // becomes null.
    POSITION GetHeadPosition() const noexcept { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const noexcept { return ToPosition(m_pNodeTail); }
    // Return the element at rPosition and move rPosition on (null after the last one).
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, Checked(ToNode(rPosition))->pNext); }
    // The const form follows the same steps as the mutable one.
    const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, Checked(ToNode(rPosition))->pNext); }
    // Walks toward the head: the position becomes null after the first element has been returned.
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, Checked(ToNode(rPosition))->pPrev); }
    const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, Checked(ToNode(rPosition))->pPrev); }

    // Reads the element without moving the position; a null position throws.
    TYPE& GetAt(POSITION position) { return Checked(ToNode(position))->data; }
    const TYPE& GetAt(POSITION position) const { return Checked(ToNode(position))->data; }
    // Assigns over the element in place, so the node and its position stay the same.
    void SetAt(POSITION pos, ARG_TYPE newElement) { Checked(ToNode(pos))->data = newElement; }
    // Only the given position becomes invalid, because the other nodes keep their addresses.
    void RemoveAt(POSITION position);

    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    // Mirrors InsertBefore: the new node goes after position, or after the tail when position is
    // null.
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    // A linear search that starts at the node after startAfter, or at the head when startAfter is
    // null. It returns the first node that CompareElements matches, else null, so repeated calls
    // passing the last hit find each match in turn.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
    // Zero-based. Walks from the head and returns null for an index outside 0..count-1.
    POSITION FindIndex(INT_PTR nIndex) const;

protected:
    // The conversions are plain reinterpret casts, so a position has meaning only for the list
    // that produced it and only while its element remains.
    static POSITION ToPosition(CNode* pNode) noexcept { return reinterpret_cast<POSITION>(pNode); }
    static CNode* ToNode(POSITION position) noexcept { return reinterpret_cast<CNode*>(position); }
    // The single guard behind every accessor that could be given an empty list or a null position.
    static CNode* Checked(CNode* pNode) {
        if (!pNode) AfxThrowInvalidArgException();
        return pNode;
    }
    // Reads the current node before overwriting rPosition, which is the same reference the node
    // came from.
    static TYPE& Step(POSITION& rPosition, CNode* pTo) {
        CNode* pNode = ToNode(rPosition);
        rPosition = ToPosition(pTo);
        return pNode->data;
    }
    // Expects pNode's own pPrev and pNext to be set already. Link then makes the neighbours point
    // back at it and counts it.
    void Link(CNode* pNode) noexcept;

    // Head and tail are both null exactly when m_nCount is zero.
    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    // Supplies and reclaims every node of this list.
    CNodePool<CNode> m_pool;
};

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Link(CNode* pNode) noexcept {
    // A null neighbour means the node is the new end. For example, inserting into an empty list
    // leaves both links null, so head and tail become the node and the count becomes 1.
    if (pNode->pPrev) pNode->pPrev->pNext = pNode; else m_pNodeHead = pNode;
    if (pNode->pNext) pNode->pNext->pPrev = pNode; else m_pNodeTail = pNode;
    ++m_nCount;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
    // A null position means "before the head". The head's pPrev is null, so the new node becomes
    // the head.
    CNode* pNext = position ? ToNode(position) : m_pNodeHead;
    // The arguments follow CNode's field order: pNext, then pPrev, then data.
    CNode* pNode = m_pool.New(pNext, pNext ? pNext->pPrev : nullptr, newElement);
    Link(pNode);
    return ToPosition(pNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
    // A null position means "after the tail". The tail's pNext is null, so the new node becomes
    // the tail.
    CNode* pPrev = position ? ToNode(position) : m_pNodeTail;
    CNode* pNode = m_pool.New(pPrev ? pPrev->pNext : nullptr, pPrev, newElement);
    Link(pNode);
    return ToPosition(pNode);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
    // A null position throws here, before any link is changed.
    CNode* pNode = Checked(ToNode(position));
    // Unlinks the node from both sides; removing an end moves m_pNodeHead or m_pNodeTail inward.
    if (pNode->pPrev) pNode->pPrev->pNext = pNode->pNext; else m_pNodeHead = pNode->pNext;
    if (pNode->pNext) pNode->pNext->pPrev = pNode->pPrev; else m_pNodeTail = pNode->pPrev;
    m_pool.Delete(pNode);
    // Once the last node goes, the pool's blocks are freed, just as RemoveAll does.
    if (--m_nCount == 0) m_pool.FreeBlocks();
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
    // Checked throws on an empty list before anything changes. The data is moved out before
    // RemoveAt destroys the node.
    TYPE value(std::move(Checked(m_pNodeHead)->data));
    RemoveAt(ToPosition(m_pNodeHead));
    return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
    TYPE value(std::move(Checked(m_pNodeTail)->data));
    RemoveAt(ToPosition(m_pNodeTail));
    return value;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(const CList* pNewList) {
    // A null list throws instead of being treated as empty.
    if (!pNewList) AfxThrowInvalidArgException();
    // Walking from the tail keeps the order; a count bounds the walk when the list is this one.
    POSITION pos = pNewList->GetTailPosition();
    // Example: this list [X] and pNewList [A, B]. B is added first, giving [B, X], then A, giving
    // [A, B, X].
    for (INT_PTR n = pNewList->GetCount(); n > 0; --n) AddHead(pNewList->GetPrev(pos));
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(const CList* pNewList) {
    if (!pNewList) AfxThrowInvalidArgException();
    POSITION pos = pNewList->GetHeadPosition();
    // Example with pNewList equal to this list [A, B]: the count of 2 is read first, so exactly
    // two copies are added, giving [A, B, A, B].
    for (INT_PTR n = pNewList->GetCount(); n > 0; --n) AddTail(pNewList->GetNext(pos));
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() noexcept {
    // pNext is saved before Delete because the node must not be read after it goes back to the
    // pool.
    for (CNode* pNode = m_pNodeHead; pNode;) {
        CNode* pNext = pNode->pNext;
        m_pool.Delete(pNode);
        pNode = pNext;
    }
    m_pool.FreeBlocks();
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
    // The search begins after startAfter, so passing the last match continues past it.
    CNode* pNode = startAfter ? ToNode(startAfter)->pNext : m_pNodeHead;
    for (; pNode; pNode = pNode->pNext) {
        if (CompareElements(&pNode->data, &searchValue)) return ToPosition(pNode);
    }
    return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
    // Example: with 3 elements, index 2 takes two steps from the head and returns the tail; index
    // 3 or -1 returns null.
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0) pNode = pNode->pNext;
    return ToPosition(pNode);
}

// ---------------------------------------------------------------------------------------------
// Typed lists.

class CPtrList : public CList<void*, void*> {
    // Elements are raw pointers; the list never frees what they point to.
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) noexcept : CList(nBlockSize) {}
};

// Holds CObject pointers without owning the objects.
class CObList : public CList<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) noexcept : CList(nBlockSize) {}
};

// Stores CString copies; the destructor of each element runs when its node is deleted.
class CStringList : public CList<CString, const CString&> {
    DECLARE_DYNAMIC(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) noexcept : CList(nBlockSize) {}
};

// A list of pointers of one type over CPtrList or CObList.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    // BASE_CLASS is CPtrList or CObList, and TYPE a pointer type given to elements of that base.
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) noexcept : BASE_CLASS(nBlockSize) {}

    // The mutable accessors reinterpret the stored element as TYPE&, so TYPE must have the same
    // representation as the base element pointer. The const forms return a static_cast copy
    // instead.
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    // The element is removed by the base, and the returned pointer is converted to TYPE.
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
    TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    // newElement converts implicitly to the base element type on the way in.
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
    POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
    // Search values are converted to the base pointer type and compared there.
    POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const { return BASE_CLASS::Find(searchValue, startAfter); }
};
