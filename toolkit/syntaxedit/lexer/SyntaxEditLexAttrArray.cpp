// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditLexAttrArray.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditLexText.h"

namespace {

// Indexed by KLVSyntaxEditLexTagKey, so the order must follow that enum entry for entry.
const LPCSTR kKeyNames[klvLexTagKeyCount] = {
    "_active_tags",   "previous:class", "previous:tag", "previous:tag:separators", "start:class",
    "start:tag",      "end:class",      "end:tag",      "end:separators",          "token:tag",
    "token:start:separators", "token:end:separators", "skip:tag",
};

}  // namespace

LPCSTR CKLVSyntaxEditLexAttrArray::GetKeyName(int nKey) {
    // An index out of range yields an empty string rather than null, so callers can print the
    // result directly.
    return nKey >= 0 && nKey < klvLexTagKeyCount ? kKeyNames[nKey] : "";
}

// A linear, case-insensitive search; "START:TAG" finds index 5.
int CKLVSyntaxEditLexAttrArray::FindKey(LPCSTR lpszKey) {
    for (int i = 0; i < klvLexTagKeyCount; ++i)
        if (CString(lpszKey).CompareNoCase(kKeyNames[i]) == 0) return i;
    return -1;
}

BOOL CKLVSyntaxEditLexAttrArray::SetValues(LPCSTR lpszKey, const CKLVSyntaxEditLexAttrArray& values) {
    // The name must resolve to this list's own index. An unknown name gives -1, so it matches no
    // list whose key is a valid index.
    if (FindKey(lpszKey) != m_nKey) return FALSE;
    Append(values);
    return TRUE;
}

BOOL CKLVSyntaxEditLexAttrArray::AddUnique(const CKLVLexValuePtr& pValue) {
    // A null value is refused. Duplicates are found by comparing with IsEqual against every stored
    // value in turn.
    if (!pValue) return FALSE;
    for (const CKLVLexValuePtr& p : m_arValues)
        if (p->IsEqual(*pValue)) return FALSE;
    Add(pValue);
    return TRUE;
}

void CKLVSyntaxEditLexAttrArray::Append(const CKLVSyntaxEditLexAttrArray& other) {
    // Appending a list to itself is skipped, since inserting a vector's own range into itself
    // while it may reallocate is undefined.
    if (&other == this) return;
    m_arValues.insert(m_arValues.end(), other.m_arValues.begin(), other.m_arValues.end());
    Changed();
}

void CKLVSyntaxEditLexAttrArray::Copy(const CKLVSyntaxEditLexAttrArray& other) {
    if (&other == this) return;
    m_arValues = other.m_arValues;
    Changed();
}

BOOL CKLVSyntaxEditLexAttrArray::IsEqual(const CKLVSyntaxEditLexAttrArray& other) const {
    // Order counts: the same values in a different order compare unequal.
    if (m_arValues.size() != other.m_arValues.size()) return FALSE;
    for (size_t i = 0; i < m_arValues.size(); ++i)
        if (!m_arValues[i]->IsEqual(*other.m_arValues[i])) return FALSE;
    return TRUE;
}

bool CKLVSyntaxEditLexAttrArray::MayStartWithFirstTime(char ch, BOOL bCaseSensitive) const {
    int nState = klvFirstUnknown;
    // The compare-exchange lets one thread claim the build. When the claim fails, nState holds the
    // current state: a thread that finds a build in progress answers true, and one that finds it
    // already finished reads the bits.
    if (!m_nFirstState.compare_exchange_strong(nState, klvFirstBuilding, std::memory_order_acq_rel))
        return nState != klvFirstReady || MayStartWith(ch, bCaseSensitive);
    BuildFirstBytes();
    // The release store publishes the finished bitsets to threads that later load the state with
    // acquire.
    m_nFirstState.store(klvFirstReady, std::memory_order_release);
    return MayStartWith(ch, bCaseSensitive);
}

void CKLVSyntaxEditLexAttrArray::BuildFirstBytes() const {
    m_firstCase.reset();
    m_firstNoCase.reset();
    // Marks every byte from nFirst through 255.
    auto setFrom = [](std::bitset<256>& bits, int nFirst) {
        for (int b = nFirst; b < 256; ++b) bits.set(static_cast<size_t>(b));
    };
    for (const CKLVLexValuePtr& pValue : m_arValues) {
        if (pValue->m_nKind == klvLexValueStrings || pValue->m_nKind == klvLexValueClassNames) {
            for (INT_PTR j = 0; j < pValue->m_arStrings.GetSize(); ++j) {
                // Only the first byte of each string counts, and an empty string adds nothing.
                const auto c = static_cast<BYTE>(pValue->m_arStrings[j].GetString()[0]);
                if (!c) continue;
                m_firstCase.set(c);
                // Without letter case, text from 0x80 on goes to the code page's tables, and a
                // tag from 0x80 on may match any text.
                setFrom(m_firstNoCase, c < 0x80 ? 0x80 : 1);
                if (c < 0x80) {
                    m_firstNoCase.set(c);
                    m_firstNoCase.set(CKLVSyntaxEditLexText::LowerCode(c));
                    if (c >= 'a' && c <= 'z') m_firstNoCase.set(c - 32);
                }
            }
        } else if (pValue->m_nKind == klvLexValueCharClass) {
            // Each byte is tried as the start of the two-byte text "b" + "x". Lead bytes are
            // always taken, since their class depends on the byte that follows. Byte 0 is never
            // marked.
            for (int b = 1; b < 256; ++b) {
                const char sz[3] = {static_cast<char>(b), 'x', 0};
                if (KLVIsLeadByte(sz[0]) || pValue->m_CharClass.TestChar(sz) > 0) {
                    m_firstCase.set(static_cast<size_t>(b));
                    m_firstNoCase.set(static_cast<size_t>(b));
                }
            }
        }
    }
}
