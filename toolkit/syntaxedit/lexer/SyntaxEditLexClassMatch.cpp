// SPDX-License-Identifier: Apache-2.0
// Matching a class at a text position: previous text, start, tokens, skipped text and end.
#include "toolkit/syntaxedit/lexer/SyntaxEditLexClass.h"

#include "toolkit/syntaxedit/text/SyntaxEditTextSource.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditLexText.h"


namespace {

// Passed as the second argument of every Advance call in this file.
const int kReadAhead = 512;
// How many bytes of text PeekText is asked for when text is read forward from a position.
const int kPeekBytes = 2048;
// The limit handed to the token tree's Lookup.
const int kMaxTokenChars = 1024;

// Turns a byte length into a character count. Without lead bytes the two are equal, with negatives
// clamped to 0. Otherwise it steps by CharBytes, at least 1 so the loop always advances. A
// character whose bytes run past nBytes is still counted. Example: a two-byte character followed
// by "a" (3 bytes) gives 2.
int CountChars(LPCSTR p, int nBytes) {
    if (!KLVHasLeadBytes()) return std::max(nBytes, 0);
    int nChars = 0;
    for (int i = 0; i < nBytes; ++nChars) i += std::max(CKLVSyntaxEditLexText::CharBytes(p + i), 1);
    return nChars;
}

// The text a tag list is tested against, read once per list: forward from nOffset characters
// after the position, or backward from nOffset characters before it. Reading never moves the
// position, and the peek offset is restored at the end.
class CTagListText {
public:
    // Nothing is read here; each view of the text is read on first use and then reused.
    CTagListText(IKLVSyntaxEditTextIterator* pIter, int nOffset) : m_pIter(pIter), m_nOffset(nOffset) {}
    ~CTagListText() {
        // Only a nonzero peek offset is put back to 0, so a list tested at offset 0 never calls
        // MoveOffset again here.
        if (m_nMovedTo != 0) m_pIter->MoveOffset(0);
    }
    CTagListText(const CTagListText&) = delete;
    CTagListText& operator=(const CTagListText&) = delete;

    LPCSTR Forward() {
        // The forward text is peeked once, kPeekBytes from m_nOffset characters after the
        // position, and every tag of the list is compared against it.
        if (!m_bForwardRead) m_pForward = At(m_nOffset, kPeekBytes), m_bForwardRead = true;
        return m_pForward;
    }
    // The text nChars characters before the end of the backward look-up, and that end.
    LPCSTR Back(int nChars, LPCSTR& pEnd) {
        // The backward end is read once. The start is read again only when a tag of a different
        // character count asks for it, so tags of equal length share one read.
        if (!m_bEndRead) m_pEnd = At(-m_nOffset, 0), m_bEndRead = true;
        pEnd = m_pEnd;
        if (nChars != m_nBackChars) m_pBack = At(-(m_nOffset + nChars), 0), m_nBackChars = nChars;
        return m_pBack;
    }

    // A string tag that starts at the forward text: its characters when it matches.
    int MatchForward(const CString& strTag, BOOL bCase) {
        // A mismatch in the first byte rejects the tag before the full comparison.
        // CompareForward's byte count is turned into characters for the caller's Advance.
        LPCSTR p = Forward();
        if (!p || !FirstBytesMayMatch(strTag.GetString()[0], p[0], bCase)) return 0;
        const int nBytes = CKLVSyntaxEditLexText::CompareForward(strTag, p, bCase);
        return nBytes > 0 ? CountChars(p, nBytes) : 0;
    }
    // A string tag that ends at the backward end: its characters when it matches. The text
    // before the position is never read past its start.
    int MatchBackward(const CString& strTag, BOOL bCase) {
        // The tag's character count decides how far back the start is read. Example: a 3-character
        // tag with m_nOffset 2 reads the end at -2 and the start at -5.
        const int nChars = CountChars(strTag, strTag.GetLength());
        LPCSTR pEnd = nullptr;
        LPCSTR pStart = Back(nChars, pEnd);
        // The span between start and end must hold exactly the tag's bytes. This fails when fewer
        // characters lie before the position than the tag needs.
        if (!pStart || !pEnd || pEnd - pStart != strTag.GetLength()) return 0;
        if (!FirstBytesMayMatch(strTag.GetString()[0], pStart[0], bCase)) return 0;
        return CKLVSyntaxEditLexText::CompareForward(strTag, pStart, bCase) == strTag.GetLength() ? nChars : 0;
    }

private:
    // The offset is recorded so the destructor knows whether to restore it. Every read goes
    // through here.
    LPCSTR At(int nOffset, int nAhead) {
        m_nMovedTo = nOffset;
        m_pIter->MoveOffset(nOffset);
        return m_pIter->PeekText(nAhead);
    }
    // Whether a comparison from these first bytes can succeed: it compares character codes
    // from the first one, and below 0x80 a byte is a whole character of any code page.
    static bool FirstBytesMayMatch(char chTag, char chText, BOOL bCase) {
        if (chTag == chText) return true;
        if (bCase) return false;
        const auto tag = static_cast<BYTE>(chTag), text = static_cast<BYTE>(chText);
        // A byte of 0x80 or above may be part of a multibyte character, so it cannot be ruled out
        // here and the full comparison decides.
        if (tag >= 0x80 || text >= 0x80) return true;
        return CKLVSyntaxEditLexText::LowerCode(tag) == CKLVSyntaxEditLexText::LowerCode(text);
    }

    IKLVSyntaxEditTextIterator* m_pIter;
    int m_nOffset;
    // The peek offset moved to last; 0 needs no restoring.
    int m_nMovedTo = 0;   // the peek offset set last; 0 needs no restoring
    bool m_bForwardRead = false;
    bool m_bEndRead = false;
    LPCSTR m_pForward = nullptr;
    LPCSTR m_pEnd = nullptr;
    LPCSTR m_pBack = nullptr;
    // -1 differs from any real character count, so the first Back call always reads its start.
    int m_nBackChars = -1;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tag and class tests

CKLVSyntaxEditLexClass::CTagMatch CKLVSyntaxEditLexClass::FindTag(const CKLVSyntaxEditLexAttrArray& list,
                                                                   IKLVSyntaxEditTextIterator* pIter, int nOffset,
                                                                   BOOL bBackward) {
    // The case flag comes from the flag cache, read through GetCachedFlag.
    const BOOL bCase = GetCachedFlag(klvFlagCaseSensitive);
    CTagListText text(pIter, nOffset);
    CTagMatch match;
    // Forward only: the list's first-character filter can reject the whole list at once. When no
    // text is readable the filter is skipped and each tag fails on its own.
    if (!bBackward && list.GetSize() > 0) {
        LPCSTR p = text.Forward();
        if (p && !list.MayStartWith(p[0], bCase)) return match;
    }
    // The first match in list order wins, and within a strings value the first string in order. So
    // a shorter tag listed before a longer one with the same beginning always takes precedence.
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CKLVSyntaxEditLexValueObj* pValue = list.GetAt(i);
        if (pValue->m_nKind == klvLexValueStrings || pValue->m_nKind == klvLexValueClassNames) {
            for (INT_PTR j = 0; j < pValue->m_arStrings.GetSize(); ++j) {
                const CString& strTag = pValue->m_arStrings[j];
                if (!strTag.GetString()[0]) continue;   // an empty tag would match without moving on
                match.nChars = bBackward ? text.MatchBackward(strTag, bCase) : text.MatchForward(strTag, bCase);
                if (match.nChars > 0) {
                    match.pText = strTag.GetString();
                    match.nBytes = strTag.GetLength();
                    return match;
                }
            }
        } else if (pValue->m_nKind == klvLexValueCharClass) {
            LPCSTR pEnd = nullptr;
            LPCSTR p = bBackward ? text.Back(1, pEnd) : text.Forward();
            if (!p || (bBackward && pEnd - p < 1)) continue;
            const int nBytes = pValue->m_CharClass.TestChar(p);
            if (nBytes > 0 && (!bBackward || nBytes == pEnd - p)) {
                match.nChars = 1;
                match.pText = p;
                match.nBytes = nBytes;
                return match;
            }
        }
    }
    // Returns a match with nChars 0 when no value of the list matches.
    return CTagMatch();
}

int CKLVSyntaxEditLexClass::MatchTagList(const CKLVSyntaxEditLexAttrArray& list, IKLVSyntaxEditTextIterator* pIter,
                                         int nOffset, BOOL bBackward, CString& strMatch) {
    const CTagMatch match = FindTag(list, pIter, nOffset, bBackward);
    // strMatch is left untouched when nothing matches.
    if (match.nChars > 0) strMatch = CString(match.pText, match.nBytes);
    return match.nChars;
}

BOOL CKLVSyntaxEditLexClass::CheckClass(const CKLVSyntaxEditLexAttrArray& list, IKLVSyntaxEditLexBlockSchema* pSchema,
                                        CKLVSyntaxEditLexParseContext* pContext, CKLVSyntaxEditLexTextBlock* pParent,
                                        const CKLVSyntaxEditPosition* pStartAtOrAfter, int nCount,
                                        CKLVLexBlockPtr& rFound) {
    // The class names of all values are merged into one list to search.
    CStringArray arNames;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) arNames.Append(list.GetAt(i)->m_arStrings);
    // The search begins at the context's last linked block when a context is given, else at the
    // schema's.
    CKLVLexBlockPtr pBlock = pContext ? pContext->m_pLastLinked : pSchema->GetLastLinkedBlock();
    // pParent is compared only against the first block looked at, not against the earlier blocks
    // the loop moves back to.
    if (!pBlock || (pParent && pBlock->m_pParent.Get() != pParent)) return FALSE;
    // Walks back through m_pPrev for up to nCount blocks. It gives up at the first block without a
    // class or one starting before pStartAtOrAfter. Every caller here passes 1, so only the last
    // linked block is examined.
    for (int i = 0; i < nCount && pBlock; ++i) {
        if (!pBlock->m_pClass) return FALSE;
        if (pStartAtOrAfter && pBlock->m_posStart < *pStartAtOrAfter) return FALSE;
        const CString strName = pBlock->m_pClass->GetName();
        for (INT_PTR j = 0; j < arNames.GetSize(); ++j)
            if (CKLVSyntaxEditLexText::Compare(strName, arNames[j], FALSE) == 0) {
                rFound = pBlock;
                return TRUE;
            }
        pBlock = CKLVLexBlockPtr(pBlock->m_pPrev);
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Steps

BOOL CKLVSyntaxEditLexClass::CheckPrevious(IKLVSyntaxEditTextIterator* pIter, IKLVSyntaxEditLexBlockSchema* pSchema,
                                           CKLVSyntaxEditLexParseContext* pContext) {
    // When "previous:class" is set, the last linked block must belong to one of its classes before
    // any text is looked at.
    CKLVLexBlockPtr pFound;
    if (!m_arTags[klvLexPreviousClass].IsEmpty() &&
        !CheckClass(m_arTags[klvLexPreviousClass], pSchema, pContext, nullptr, nullptr, 1, pFound))
        return FALSE;
    // Without "previous:tag" the class passes, even if previous separators are given.
    if (m_arTags[klvLexPreviousTag].IsEmpty()) return TRUE;
    // Separators before the position are passed over, within the look-back the iterator keeps.
    int nBack = 0;
    // Each round looks for one separator ending nBack characters before the position. Example:
    // previous tag "=" and separator " " with text "x = " give nBack 1, then "=" must end 1
    // character back.
    while (nBack < pIter->GetMaxBackOffset()) {
        const int n = FindTag(m_arTags[klvLexPreviousTagSeparators], pIter, nBack, TRUE).nChars;
        if (n <= 0) break;
        nBack += n;
    }
    // The last separator can push nBack past the look-back limit, which fails the test.
    return nBack <= pIter->GetMaxBackOffset() && FindTag(m_arTags[klvLexPreviousTag], pIter, nBack, TRUE).nChars > 0;
}

BOOL CKLVSyntaxEditLexClass::StartTagMayMatch(IKLVSyntaxEditTextIterator* pIter) {
    CTagListText text(pIter, 0);
    LPCSTR p = text.Forward();
    // Unreadable text is not treated as a rejection; CheckStart then decides.
    return !p || m_arTags[klvLexStartTag].MayStartWith(p[0], GetCachedFlag(klvFlagCaseSensitive));
}

int CKLVSyntaxEditLexClass::CheckStart(IKLVSyntaxEditTextIterator* pIter, IKLVSyntaxEditLexBlockSchema* pSchema,
                                       CKLVLexBlockPtr& rBlock, CKLVSyntaxEditLexParseContext* pContext) {
    const BOOL bStartClass = !m_arTags[klvLexStartClass].IsEmpty();
    const BOOL bStartTag = !m_arTags[klvLexStartTag].IsEmpty();
    CKLVLexBlockPtr pFound;
    // The start class is checked before the start tag, and a failure of either returns 0 with
    // rBlock untouched.
    if (bStartClass && !CheckClass(m_arTags[klvLexStartClass], pSchema, pContext, nullptr, nullptr, 1, pFound)) return 0;
    const CTagMatch tag = bStartTag ? FindTag(m_arTags[klvLexStartTag], pIter, 0, FALSE) : CTagMatch();
    const int nTagChars = tag.nChars;
    if (bStartTag && nTagChars <= 0) return 0;
    int nFlags = klvMatchOpened;
    // The encloses flag is set when the block found has a class whose name differs, ignoring case,
    // from this class's parent.
    if (bStartClass && pFound && m_pParent && pFound->m_pClass &&
        pFound->m_pClass->GetName().CompareNoCase(m_pParent->GetName()) != 0)
        nFlags |= klvMatchEncloses;
    CKLVLexBlockPtr pBlock = pSchema->CreateBlock();
    // When no block can be made, the opened flag is still returned, with rBlock and the iterator
    // unchanged.
    if (!pBlock) return nFlags | klvMatchCannotGoOn;
    {
        CKLVSyntaxEditLexBlockLock lock(pSchema);
        pBlock->m_pClass.AssignRaw(this);
        // A start tag fixes the start at the tag's first character, its extent in bytes. A start
        // class alone takes the found block's start and extent.
        if (bStartTag) {
            pBlock->m_posStart = pIter->GetPosition();
            pBlock->m_nStartExtent = tag.nBytes;
        } else if (pFound) {
            pBlock->m_posStart = pFound->m_posStart;
            pBlock->m_nStartExtent = pFound->m_nStartExtent;
        }
    }
    if (bStartTag) {
        // The iterator is advanced only after the start was recorded, and outside the lock.
        pIter->Advance(nTagChars, kReadAhead);
        nFlags |= klvMatchConsumed;
    }
    rBlock = pBlock;
    return nFlags;
}

int CKLVSyntaxEditLexClass::CheckToken(IKLVSyntaxEditTextIterator* pIter, IKLVSyntaxEditLexBlockSchema* pSchema,
                                       CKLVLexBlockPtr& rBlock) {
    CString strToken;
    BOOL bSwapped = FALSE;
    pIter->MoveOffset(0);
    LPCSTR p = pIter->PeekText(kPeekBytes);
    // The token is looked up in the text at the position itself (offset 0). bSwapped tells that it
    // was found in the other letter case.
    if (!p || m_treeToken.Lookup(p, kMaxTokenChars, strToken, &bSwapped) <= 0) return 0;
    // The tree's second try in the other letter case is no match for a case-sensitive class.
    if (bSwapped && IsCaseSensitive()) return 0;
    if (!CheckTokenSeparators(pIter, strToken)) return 0;
    CKLVLexBlockPtr pBlock = pSchema->CreateBlock();
    // A failed block creation returns every step flag along with klvMatchCannotGoOn, but no block,
    // and the iterator stays put.
    if (!pBlock) return klvMatchCannotGoOn | klvMatchConsumed | klvMatchOpened | klvMatchEnded;
    const CKLVSyntaxEditPosition posStart = pIter->GetPosition();
    // Advancing over the token and stepping back one leaves posEnd on the token's last character.
    // For a one-character token posEnd equals posStart.
    pIter->Advance(CountChars(strToken, strToken.GetLength()), kReadAhead);
    CKLVSyntaxEditPosition posEnd = pIter->GetPosition();
    if (!strToken.IsEmpty()) pIter->StepBack(posEnd);
    CKLVSyntaxEditLexBlockLock lock(pSchema);
    pBlock->m_pClass.AssignRaw(this);
    pBlock->m_posStart = posStart;
    pBlock->m_nStartExtent = strToken.GetLength();
    pBlock->m_posEnd = posEnd;
    // The end extent is the packed-key distance from the token's start to its last character.
    pBlock->m_nEndExtent = static_cast<int>(posEnd.GetPackedKey() - posStart.GetPackedKey());
    rBlock = pBlock;
    return klvMatchOpened | klvMatchEnded | klvMatchConsumed;
}

BOOL CKLVSyntaxEditLexClass::CheckTokenSeparators(IKLVSyntaxEditTextIterator* pIter, const CString& strToken) {
    // The start separator must be the character just before the token (backward, offset 0). The
    // end separator must follow right after the token's characters. An empty list passes its test.
    if (!m_arTags[klvLexTokenStartSeparators].IsEmpty() &&
        FindTag(m_arTags[klvLexTokenStartSeparators], pIter, 0, TRUE).nChars <= 0)
        return FALSE;
    const int nChars = CountChars(strToken, strToken.GetLength());
    return m_arTags[klvLexTokenEndSeparators].IsEmpty() ||
           FindTag(m_arTags[klvLexTokenEndSeparators], pIter, nChars, FALSE).nChars > 0;
}

// Skip tags are consumed one after another until none matches or the text ends. Consumed is
// reported if at least one was skipped.
int CKLVSyntaxEditLexClass::SkipTags(IKLVSyntaxEditTextIterator* pIter) {
    int nFlags = 0;
    while (!pIter->IsEOF()) {
        const int nChars = FindTag(m_arTags[klvLexSkipTag], pIter, 0, FALSE).nChars;
        if (nChars <= 0) break;
        pIter->Advance(nChars, kReadAhead);
        nFlags = klvMatchConsumed;
    }
    return nFlags;
}

int CKLVSyntaxEditLexClass::CheckEnd(IKLVSyntaxEditTextIterator* pIter, IKLVSyntaxEditLexBlockSchema* pSchema,
                                     CKLVSyntaxEditLexTextBlock* pOpen, CKLVSyntaxEditLexParseContext* pContext) {
    const BOOL bEndClass = !m_arTags[klvLexEndClass].IsEmpty();
    const BOOL bEndTag = !m_arTags[klvLexEndTag].IsEmpty();
    const BOOL bSeparators = !m_arTags[klvLexEndSeparators].IsEmpty();
    CKLVLexBlockPtr pFound;
    // The end class is looked for only among blocks starting at or after the open block's start.
    // With IsEndClassParent set, it must also be a child of the open block. pOpen must not be null
    // here.
    if (bEndClass && !CheckClass(m_arTags[klvLexEndClass], pSchema, pContext, IsEndClassParent() ? pOpen : nullptr,
                                 &pOpen->m_posStart, 1, pFound))
        return 0;
    const int nTagChars = bEndTag ? FindTag(m_arTags[klvLexEndTag], pIter, 0, FALSE).nChars : 0;
    if (bEndTag && nTagChars <= 0) return 0;
    // End separators must follow the end tag, so they are tested nTagChars characters further on.
    const int nSepChars = bSeparators ? FindTag(m_arTags[klvLexEndSeparators], pIter, nTagChars, FALSE).nChars : 0;
    if (bSeparators && nSepChars <= 0) return 0;

    CKLVSyntaxEditLexBlockLock lock(pSchema);
    // With only an end class, the iterator does not move. The open block takes the found block's
    // end, or keeps its own when none was found.
    if (!bEndTag && !bSeparators) {
        if (pFound) {
            pOpen->m_posEnd = pFound->m_posEnd;
            pOpen->m_nEndExtent = pFound->m_nEndExtent;
        }
        return klvMatchEnded | klvMatchConsumed;
    }
    const CKLVSyntaxEditPosition posBefore = pIter->GetPosition();
    // Only the end tag is consumed; the separators stay in the text for whoever parses next.
    if (bEndTag) pIter->Advance(nTagChars, kReadAhead);
    CKLVSyntaxEditPosition posEnd = pIter->GetPosition();
    // Stepping back makes the end the last character of the end tag, or the character before the
    // separators. At the first position of the text there is nothing to step back to.
    if (posEnd > CKLVSyntaxEditPosition(1, 0)) pIter->StepBack(posEnd);
    pOpen->m_posEnd = posEnd;
    if (bSeparators) {
        CKLVSyntaxEditPosition posFar = posEnd;
        pIter->StepForward(posFar, nSepChars + nTagChars);
        // The extent is taken from posEnd to the point nSepChars + nTagChars characters beyond it.
        pOpen->m_nEndExtent = static_cast<int>(posEnd.GetPackedKey() - posFar.GetPackedKey());
    } else {
        // Packed-key distance from the end tag's first character to its last.
        pOpen->m_nEndExtent = static_cast<int>(posEnd.GetPackedKey() - posBefore.GetPackedKey());
    }
    return klvMatchEnded | klvMatchConsumed;
}

int CKLVSyntaxEditLexClass::Match(IKLVSyntaxEditTextIterator* pIter, IKLVSyntaxEditLexBlockSchema* pSchema,
                                  CKLVLexBlockPtr& rBlock, CKLVSyntaxEditLexParseContext* pContext) {
    if (!pIter || !pSchema) return klvMatchCannotGoOn | klvMatchConsumed;
    if (!rBlock) {
        // A start tag that cannot begin here fails the class whatever the text before says.
        const CKLVSyntaxEditLexAttrArray& startTags = m_arTags[klvLexStartTag];
        // The start-tag filter runs before the look-back, so the cheaper first-character test
        // fails most positions first.
        if (!startTags.IsEmpty() && !StartTagMayMatch(pIter)) return 0;
        if (!IsGroupEmpty(klvLexGroupPrevious) && !CheckPrevious(pIter, pSchema, pContext)) return 0;
        // The start group takes precedence: a class with start tags never reaches its token tree
        // here.
        if (!IsGroupEmpty(klvLexGroupStart)) return CheckStart(pIter, pSchema, rBlock, pContext);
        if (!IsGroupEmpty(klvLexGroupToken)) return CheckToken(pIter, pSchema, rBlock);
        // A class without start or token tags opens wherever it is asked to.
        CKLVLexBlockPtr pBlock = pSchema->CreateBlock();
        if (!pBlock) return klvMatchCannotGoOn | klvMatchConsumed | klvMatchOpened;
        CKLVSyntaxEditLexBlockLock lock(pSchema);
        pBlock->m_pClass.AssignRaw(this);
        pBlock->m_posStart = pIter->GetPosition();
        rBlock = pBlock;
        return klvMatchOpened;
    }
    // An open block first passes over skip tags, then tests its end, then runs its children.
    int nFlags = IsGroupEmpty(klvLexGroupSkip) ? 0 : SkipTags(pIter);
    if (nFlags & klvMatchCannotGoOn) return nFlags;
    const BOOL bEnd = !IsGroupEmpty(klvLexGroupEnd);
    if (bEnd) {
        nFlags |= CheckEnd(pIter, pSchema, rBlock.Get(), pContext);
        // Once the block ends, its children are not run.
        if (nFlags & (klvMatchCannotGoOn | klvMatchEnded)) return nFlags;
    }
    if (!m_arChildren.empty() || !m_arChildren2.empty() || !m_arSelf.empty()) {
        // The children's own opened and ended flags are masked out, so the caller sees only this
        // class's. The end is tested again after the children unless they hit a stop flag.
        // klvMatchConsumed is not among the stop flags, so text consumed by children still allows
        // that second test.
        nFlags |= pSchema->ParseChildren(pIter, rBlock.Get(), this, pContext) & ~(klvMatchOpened | klvMatchEnded);
        if (!(nFlags & klvMatchStopMask) && bEnd) nFlags |= CheckEnd(pIter, pSchema, rBlock.Get(), pContext);
    }
    return nFlags;
}
