// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditLexTagTree.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditLexAttrArray.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditLexText.h"

#include <array>

// ---------------------------------------------------------------------------------------------
// Nodes

CKLVSyntaxEditLexTagNode::CKLVSyntaxEditLexTagNode(CKLVSyntaxEditLexPools* pPools, UINT nBuckets)
    : m_pPools(pPools), m_nBuckets(nBuckets ? nBuckets : 1) {
    m_ppBuckets = reinterpret_cast<KLV_LEX_TAG_ENTRY**>(m_pPools->buckets.Alloc(m_nBuckets));
}

// Each bucket chain is walked and each entry's child subtree is destroyed through the pool before
// the entry itself is deleted, so freeing a root node frees the whole tree below it.
CKLVSyntaxEditLexTagNode::~CKLVSyntaxEditLexTagNode() {
    for (UINT i = 0; i < m_nBuckets; ++i) {
        for (KLV_LEX_TAG_ENTRY* pEntry = m_ppBuckets[i]; pEntry;) {
            // The next link is read before the entry goes back to the pool.
            KLV_LEX_TAG_ENTRY* pNext = pEntry->pNext;
            Destroy(m_pPools, pEntry->pChild);
            m_pPools->entries.Delete(pEntry);
            pEntry = pNext;
        }
    }
    m_pPools->buckets.Free(reinterpret_cast<void**>(m_ppBuckets), m_nBuckets);
}

CKLVSyntaxEditLexTagNode* CKLVSyntaxEditLexTagNode::Create(CKLVSyntaxEditLexPools* pPools, UINT nBuckets) {
    return pPools->nodes.New(pPools, nBuckets);
}

void CKLVSyntaxEditLexTagNode::Destroy(CKLVSyntaxEditLexPools* pPools, CKLVSyntaxEditLexTagNode* pNode) {
    pPools->nodes.Delete(pNode);
}

// Entries are chained by character code modulo the bucket count. For example, 'a' (97) in a node
// of 7 buckets lands in bucket 6. The constructor raises a count of 0 to 1, so the modulo here
// never divides by zero.
KLV_LEX_TAG_ENTRY* CKLVSyntaxEditLexTagNode::Find(WORD wChar) const {
    for (KLV_LEX_TAG_ENTRY* pEntry = m_ppBuckets[wChar % m_nBuckets]; pEntry; pEntry = pEntry->pNext)
        if (pEntry->wChar == wChar) return pEntry;
    return nullptr;
}

// A code is added only when Find misses, so a node never holds two entries for one character. New
// entries go to the head of their chain.
KLV_LEX_TAG_ENTRY* CKLVSyntaxEditLexTagNode::FindOrAdd(WORD wChar) {
    if (KLV_LEX_TAG_ENTRY* pEntry = Find(wChar)) return pEntry;
    KLV_LEX_TAG_ENTRY* pEntry = m_pPools->entries.New();
    pEntry->wChar = wChar;
    KLV_LEX_TAG_ENTRY*& pHead = m_ppBuckets[wChar % m_nBuckets];
    pEntry->pNext = pHead;
    pHead = pEntry;
    return pEntry;
}

// ---------------------------------------------------------------------------------------------
// Sizing

UINT CKLVSyntaxEditLexTagTree::RoundUpToPrime(UINT n) {
    // For each n below 50, the table holds the smallest listed value that is at least n. For
    // example, 8 becomes 11 and 0 becomes 1. Values of 50 and above are returned unchanged.
    static const std::array<UINT, 50> s_arRounded = [] {
        const UINT arPrimes[] = {1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
        std::array<UINT, 50> ar{};
        for (UINT i = 0; i < ar.size(); ++i) {
            UINT nPrime = 0;
            for (UINT p : arPrimes)
                if (p >= i) {
                    nPrime = p;
                    break;
                }
            ar[i] = nPrime;
        }
        return ar;
    }();
    return n < s_arRounded.size() ? s_arRounded[n] : n;
}

// The number of strings picks the root's bucket count. For example, 25 strings give 7 buckets, and
// no strings give a single bucket.
UINT CKLVSyntaxEditLexTagTree::GetRootBucketCount(INT_PTR nStrings) {
    if (nStrings == 0) return 1;
    if (nStrings < 11) return 3;
    if (nStrings < 31) return 7;
    if (nStrings < 61) return 11;
    if (nStrings < 101) return 17;
    if (nStrings <= 200) return 23;
    return 29;
}

// The size is divided by 2, 3 or 4, raised to nMin and rounded up. For example, a root of 23 gives
// 23/4 = 5 for its children. With nMin 1 on the next level, 5/2 = 2 rounds up to 3, and then 3/2
// gives 1.
UINT CKLVSyntaxEditLexTagTree::GetNextSize(UINT nSize, UINT nMin) {
    const UINT nDivisor = nSize <= 10 ? 2 : (nSize <= 20 ? 3 : 4);
    return RoundUpToPrime(std::max(nSize / nDivisor, nMin));
}

// ---------------------------------------------------------------------------------------------
// Building

void CKLVSyntaxEditLexTagTree::Clear() {
    // Without pools nothing has been built yet. The first-character caches are emptied so that
    // FindEntry cannot hand back entries of freed nodes.
    if (!m_pPools) return;
    CKLVSyntaxEditLexTagNode::Destroy(m_pPools.get(), m_pPlain);
    CKLVSyntaxEditLexTagNode::Destroy(m_pPools.get(), m_pInverted);
    m_pPlain = m_pInverted = nullptr;
    m_arPlainFirst.fill(nullptr);
    m_arInvertedFirst.fill(nullptr);
}

// String values go to the plain list. A character class is expanded into the plain or the inverted
// list by its inverted flag. Values of other kinds add nothing.
void CKLVSyntaxEditLexTagTree::Build(const CKLVSyntaxEditLexAttrArray& list, BOOL bLowerCase) {
    Clear();
    if (!m_pPools) m_pPools = CKLVSyntaxEditLexPools::Get();
    m_bLowerCase = bLowerCase;
    CStringArray arPlain, arInverted;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CKLVSyntaxEditLexValueObj* pValue = list.GetAt(i);
        if (pValue->IsString())
            arPlain.Append(pValue->m_arStrings);
        else if (pValue->m_nKind == klvLexValueCharClass)
            CKLVSyntaxEditLexVariant::Expand(pValue->m_CharClass.GetClassId(),
                                             pValue->m_CharClass.IsInverted() ? arInverted : arPlain);
    }
    // The plain root is made even for an empty list; it then has one bucket.
    AddStrings(m_pPlain, arPlain);
    // An inverted tree matches every character it does not hold, so it exists only when an
    // inverted class gave it members.
    if (!arInverted.IsEmpty()) AddStrings(m_pInverted, arInverted);
}

// One child size serves for every string, taken from the root's bucket count with a floor of 3.
// Strings are lowered when the tree is case-insensitive. Empty strings are skipped because
// AddString always reads one character.
void CKLVSyntaxEditLexTagTree::AddStrings(CKLVSyntaxEditLexTagNode*& pRoot, const CStringArray& arStrings) {
    if (!pRoot) pRoot = CKLVSyntaxEditLexTagNode::Create(m_pPools.get(), GetRootBucketCount(arStrings.GetSize()));
    const UINT nChildSize = GetNextSize(pRoot->GetBucketCount(), 3);
    for (INT_PTR i = 0; i < arStrings.GetSize(); ++i) {
        const CString str = m_bLowerCase ? CKLVSyntaxEditLexText::Lower(arStrings[i]) : arStrings[i];
        if (!str.IsEmpty()) AddString(pRoot, str, nChildSize);
    }
}

// The root passed in picks which first-character cache is filled: m_pInverted, passed by
// reference, never equals m_pPlain.
void CKLVSyntaxEditLexTagTree::AddString(CKLVSyntaxEditLexTagNode* pNode, LPCSTR p, UINT nSize) {
    auto& arFirst = pNode == m_pPlain ? m_arPlainFirst : m_arInvertedFirst;
    for (bool bRoot = true;; bRoot = false) {
        const int nBytes = CKLVSyntaxEditLexText::CharBytes(p);
        const WORD wCode = CKLVSyntaxEditLexText::CharCode(p, nBytes);
        KLV_LEX_TAG_ENTRY* pEntry = pNode->FindOrAdd(wCode);
        // Root entries for codes below 256 are cached, so FindEntry reaches them by index instead
        // of through a chain.
        if (bRoot && wCode < 256) arFirst[wCode] = pEntry;
        p += nBytes;
        if (!*p) {
            pEntry->wFlags |= KLV_LEX_TAG_ENTRY::klvTerminal;
            return;
        }
        if (!pEntry->pChild) pEntry->pChild = CKLVSyntaxEditLexTagNode::Create(m_pPools.get(), nSize);
        pNode = pEntry->pChild;
        // The buckets shrink with depth. For example, a child size of 3 becomes 1 on the next
        // level.
        nSize = GetNextSize(nSize, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Look-up

int CKLVSyntaxEditLexTagTree::LookupNode(const CKLVSyntaxEditLexTagNode* pNode, LPCSTR p, int nMaxChars,
                                         WORD wFirstOverride) const {
    // The match is the longest one: the child is tried first, and only if it matches nothing does
    // this entry's terminal flag decide. The result is a byte count. nMaxChars falls by one per
    // character. For example, with the tags "if" and "ifdef", the text "ifx" fails at 'x' under
    // 'f'; 'f' is terminal, so the result is 2.
    const int nBytes = CKLVSyntaxEditLexText::CharBytes(p);
    if (!pNode || nBytes == 0 || nMaxChars <= 0) return 0;
    // The override replaces only the first character's code; recursive calls pass 0.
    WORD wChar = wFirstOverride ? wFirstOverride : CKLVSyntaxEditLexText::CharCode(p, nBytes);
    // Lowering the looked-up code here matches the tags that were lowered when the tree was built.
    if (m_bLowerCase) wChar = CKLVSyntaxEditLexText::LowerCode(wChar);
    const KLV_LEX_TAG_ENTRY* pEntry = FindEntry(pNode, wChar);
    if (!pEntry) return 0;
    if (pEntry->pChild) {
        const int nRest = LookupNode(pEntry->pChild, p + nBytes, nMaxChars - 1, 0);
        if (nRest > 0) return nBytes + nRest;
    }
    return (pEntry->wFlags & KLV_LEX_TAG_ENTRY::klvTerminal) ? nBytes : 0;
}

// Codes below 256 at either root come from the caches; every other node and code is found by
// searching its bucket chain.
const KLV_LEX_TAG_ENTRY* CKLVSyntaxEditLexTagTree::FindEntry(const CKLVSyntaxEditLexTagNode* pNode, WORD wCode) const {
    if (wCode < 256 && pNode == m_pPlain) return m_arPlainFirst[wCode];
    if (wCode < 256 && pNode == m_pInverted) return m_arInvertedFirst[wCode];
    return pNode->Find(wCode);
}

int CKLVSyntaxEditLexTagTree::LookupTree(const CKLVSyntaxEditLexTagNode* pRoot, LPCSTR p, int nMaxChars,
                                         BOOL* pbSwapped) const {
    int nMatched = LookupNode(pRoot, p, nMaxChars, 0);
    // The retry swaps the case of the first character only, and only for case-sensitive trees.
    // pbSwapped tells the caller the match came from the swapped form.
    if (nMatched == 0 && !m_bLowerCase && pRoot) {
        // One more try with the first letter in the other case.
        const int nBytes = CKLVSyntaxEditLexText::CharBytes(p);
        const WORD wSwapped = nBytes ? CKLVSyntaxEditLexText::SwapCaseCode(CKLVSyntaxEditLexText::CharCode(p, nBytes)) : 0;
        if (wSwapped) nMatched = LookupNode(pRoot, p, nMaxChars, wSwapped);
        if (pbSwapped) *pbSwapped = nMatched > 0;
    }
    return nMatched;
}

// A plain match wins. Failing that, an inverted tree matches one whole character wherever none of
// its own strings match.
int CKLVSyntaxEditLexTagTree::Find(LPCSTR p, int nMaxChars, BOOL* pbSwapped) const {
    if (pbSwapped) *pbSwapped = FALSE;
    if (!p || !*p) return 0;
    int nMatched = LookupTree(m_pPlain, p, nMaxChars, pbSwapped);
    if (nMatched == 0 && m_pInverted && LookupTree(m_pInverted, p, nMaxChars, nullptr) == 0)
        nMatched = CKLVSyntaxEditLexText::CharBytes(p);
    return nMatched;
}

// The matched bytes are appended to strMatch; its earlier contents are kept.
int CKLVSyntaxEditLexTagTree::Lookup(LPCSTR p, int nMaxChars, CString& strMatch, BOOL* pbSwapped) const {
    const int nMatched = Find(p, nMaxChars, pbSwapped);
    if (nMatched > 0) strMatch.Append(p, nMatched);
    return nMatched;
}
