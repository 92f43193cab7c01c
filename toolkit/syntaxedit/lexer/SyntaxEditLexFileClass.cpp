// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditLexFileClass.h"

#include "toolkit/syntaxedit/text/SyntaxEditTextSource.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditLexText.h"

#include <cstring>

namespace {
// GetPropertyValue answers keys that start with this prefix itself.
const char kIsExtPrefix[] = "IsExt=";
}

// A fresh empty instance keeps the file-class type.
CKLVLexClassPtr CKLVSyntaxEditLexFileClass::CreateEmpty() const { return KLVMakeCounted<CKLVSyntaxEditLexFileClass>(); }

// The pattern is the first parent name wrapped in angle brackets. It is split on '|', with '*'
// removed and each piece trimmed, so "<*.c|*.h>" gives ".c" and ".h". The list counts as built
// even when the pattern is malformed; it then stays empty and the class matches no file.
void CKLVSyntaxEditLexFileClass::BuildExtensions() {
    m_arExtensions.RemoveAll();
    m_bExtensionsBuilt = TRUE;
    CStringArray arNames;
    GetParentInfo(arNames);
    if (arNames.IsEmpty()) return;
    CString strPattern = arNames[0];
    strPattern.Trim();
    if (strPattern.GetLength() < 2 || strPattern[0] != '<' || strPattern[strPattern.GetLength() - 1] != '>') return;
    CStringArray arPieces;
    CKLVSyntaxEditLexText::Split(strPattern.Mid(1, strPattern.GetLength() - 2), "|", arPieces);
    for (INT_PTR i = 0; i < arPieces.GetSize(); ++i) {
        CString strPiece = arPieces[i];
        strPiece.Remove('*');
        m_arExtensions.Add(strPiece.Trim());
    }
}

const CStringArray& CKLVSyntaxEditLexFileClass::GetExtensions() {
    if (!m_bExtensionsBuilt) BuildExtensions();
    return m_arExtensions;
}

// For example "<*.cpp>" stores ".cpp", so only ".cpp" in any case matches, and a longer name such
// as "main.cpp" does not.
BOOL CKLVSyntaxEditLexFileClass::IsExtension(LPCSTR lpszName) {
    const CStringArray& arExtensions = GetExtensions();
    for (INT_PTR i = 0; i < arExtensions.GetSize(); ++i)
        if (::lstrcmpiA(arExtensions[i], lpszName) == 0) return TRUE;
    return FALSE;
}

// "IsExt=.c" gives 1 or 0 depending on the extension list. A null key and any other key go to the
// base class.
CKLVLexValuePtr CKLVSyntaxEditLexFileClass::GetPropertyValue(LPCSTR lpszKey) {
    const size_t nPrefix = std::strlen(kIsExtPrefix);
    if (lpszKey && std::strncmp(lpszKey, kIsExtPrefix, nPrefix) == 0)
        return KLVMakeCounted<CKLVSyntaxEditLexValueObj>(IsExtension(lpszKey + nPrefix) ? 1 : 0);
    return CKLVSyntaxEditLexClass::GetPropertyValue(lpszKey);
}

namespace {

// The block ends where the iterator stands, with no extent past it. Both are set under the
// schema's block lock.
void CloseAtEnd(IKLVSyntaxEditLexBlockSchema* pSchema, IKLVSyntaxEditTextIterator* pIter, CKLVSyntaxEditLexTextBlock* pBlock) {
    CKLVSyntaxEditLexBlockLock lock(pSchema);
    pBlock->m_posEnd = pIter->GetPosition();
    pBlock->m_nEndExtent = 0;
}

}  // namespace

int CKLVSyntaxEditLexFileClass::Match(IKLVSyntaxEditTextIterator* pIter, IKLVSyntaxEditLexBlockSchema* pSchema,
                                      CKLVLexBlockPtr& rBlock, CKLVSyntaxEditLexParseContext* pContext) {
    if (!pIter || !pSchema) return klvMatchCannotGoOn | klvMatchConsumed;
    GetExtensions();
    int nFlags = 0;
    // The first call opens a block where the iterator stands and claims it, but only for a file
    // whose name passes IsExtension.
    if (!rBlock) {
        if (!IsExtension(pIter->GetFileName())) return 0;
        CKLVLexBlockPtr pBlock = pSchema->CreateBlock();
        if (!pBlock) return klvMatchCannotGoOn | klvMatchOpened;
        pBlock->m_pClass.AssignRaw(this);
        pBlock->m_posStart = pIter->GetPosition();
        rBlock = pBlock;
        nFlags = klvMatchOpened | klvMatchConsumed;
    }
    if (pIter->IsEOF()) {
        CloseAtEnd(pSchema, pIter, rBlock.Get());
        // An empty text opens and ends the block in the same call.
        return nFlags | klvMatchEnded | klvMatchConsumed;
    }
    // The call that opens the block returns here; children run only from the next call on.
    if (nFlags) return nFlags;
    if (GetChildren().empty() && GetChildren2().empty()) return 0;
    // Opened and ended flags from the children are stripped so the caller does not take them for
    // this block's. Any flag in the stop mask is returned at once, before the end-of-text check.
    nFlags = pSchema->ParseChildren(pIter, rBlock.Get(), this, pContext) & ~(klvMatchOpened | klvMatchEnded);
    if (nFlags & klvMatchStopMask) return nFlags;
    if (pIter->IsEOF()) {
        CloseAtEnd(pSchema, pIter, rBlock.Get());
        nFlags |= klvMatchEnded;
    }
    return nFlags;
}
