// SPDX-License-Identifier: Apache-2.0
// The on-screen parse: the shown rows parsed into a chain of their own, which starts from
// copies of the blocks that enclose the first row and uses every class of the scheme.
#include "toolkit/syntaxedit/lexer/SyntaxEditLexTextSchema.h"

#include "toolkit/syntaxedit/text/SyntaxEditTextSource.h"

namespace {
// When the block lock is not taken within 30 ms, the screen parse gives up and returns no chain.
const DWORD kUiLockWaitMs = 30;
}  // namespace

// Depth-first search in which each class is checked before its two child lists. It returns the
// first class whose ClassID attribute equals nID, or null when none does.
CKLVLexClassPtr CKLVSyntaxEditLexTextSchema::FindClassByID(CKLVLexClassList& list, int nID) {
    for (const CKLVLexClassPtr& pClass : list) {
        if (pClass->GetAttributeInt("ClassID", FALSE, 0) == nID) return pClass;
        for (CKLVLexClassList* pChildren : {&pClass->GetChildren(), &pClass->GetChildren2()})
            if (CKLVLexClassPtr pFound = FindClassByID(*pChildren, nID)) return pFound;
    }
    return CKLVLexClassPtr();
}

// Builds an unlinked block, with no neighbours or parent, that has the same start and end as
// pBlock. Its class is the class of the FALSE root tree whose ClassID matches pBlock's class.
// Returns null when pBlock has no class or no such class exists.
CKLVLexBlockPtr CKLVSyntaxEditLexTextSchema::CopyBlock(CKLVSyntaxEditLexTextBlock* pBlock) {
    if (!pBlock || !pBlock->m_pClass) return CKLVLexBlockPtr();
    CKLVLexClassPtr pClass =
        FindClassByID(m_pTree->GetRoots(FALSE), pBlock->m_pClass->GetAttributeInt("ClassID", FALSE, 0));
    if (!pClass) return CKLVLexBlockPtr();
    CKLVLexBlockPtr pCopy = CreateBlock();
    pCopy->m_pClass = pClass;
    pCopy->m_posStart = pBlock->m_posStart;
    pCopy->m_posEnd = pBlock->m_posEnd;
    return pCopy;
}

// Tries the FALSE root classes in order at the iterator's position. It returns the block of the
// first one that reports it opened one.
CKLVLexBlockPtr CKLVSyntaxEditLexTextSchema::MatchRoot(IKLVSyntaxEditTextIterator* pIter) {
    for (const CKLVLexClassPtr& pClass : m_pTree->GetRoots(FALSE)) {
        CKLVLexBlockPtr pSlot;
        if ((pClass->Match(pIter, this, pSlot, nullptr) & klvMatchOpened) && pSlot) return pSlot;
    }
    return CKLVLexBlockPtr();
}

BOOL CKLVSyntaxEditLexTextSchema::PrepareOnScreenBlocks(IKLVSyntaxEditTextIterator* pIter, int nFirstLine,
                                                        int nLastLine, CKLVLexBlockPtr& rHead, CKLVLexBlockPtr& rStart) {
    CKLVSyntaxEditLexTextBlock* pFirst = m_pFirstBlock.Get();
    if (nFirstLine == 1 && !pFirst) {
        rHead = MatchRoot(pIter);
        rStart = rHead;
        return static_cast<bool>(rHead);
    }
    if (m_pLastLinked) {
        if (CKLVLexBlockPtr pFront = GetResumeBlock()) {
            const int nFrontLine = pFront->m_posEnd.IsValid() ? pFront->m_posEnd.nLine : pFront->m_posStart.nLine;
            if (nFirstLine > nFrontLine) return FALSE;   // beyond what the running parse reached
        }
    }
    const CKLVSyntaxEditPosition posFirst(nFirstLine, 0);
    CKLVSyntaxEditLexTextBlock* pEnclosing = nullptr;
    for (CKLVSyntaxEditLexTextBlock* p = pFirst; p; p = p->m_pNext.Get()) {
        if (p->m_posStart < posFirst && !(EndOfOrText(p) < posFirst)) pEnclosing = p;
        // Blocks are visited in chain order, so the scan can stop once a block starts below the
        // shown rows.
        if (p->m_posStart.nLine > nLastLine) break;
    }
    if (!pEnclosing) pEnclosing = pFirst;
    CKLVLexBlockPtr pInner;
    for (CKLVSyntaxEditLexTextBlock* p = pEnclosing; p; p = p->m_pParent.Get()) {
        CKLVLexBlockPtr pCopy = CopyBlock(p);
        if (!pCopy) return FALSE;
        // Each outer copy becomes the previous block, the parent and the last child of the copy
        // inside it. This gives the parse one enclosing path to climb.
        if (pInner) {
            pInner->m_pPrev = pCopy;
            pInner->m_pParent = pCopy;
            pCopy->m_pNext = pInner;
            pCopy->m_pLastChild = pInner;
        } else {
            rStart = pCopy;
        }
        rHead = pCopy;
        pInner = pCopy;
    }
    return static_cast<bool>(rStart);
}

// An open block, whose end is not yet valid, is treated as reaching the end of the text.
CKLVSyntaxEditPosition CKLVSyntaxEditLexTextSchema::EndOfOrText(const CKLVSyntaxEditLexTextBlock* pBlock) {
    return pBlock->m_posEnd.IsValid() ? pBlock->m_posEnd : EndOfText();
}

// Feeds text to one block's class until the block ends, the iterator moves past the last shown
// row, or the text end is met twice. A block that never ended is given the iterator's position as
// its end, and the call reports done. An ended block reports done only at the text end, plus
// consumed if any match consumed text.
int CKLVSyntaxEditLexTextSchema::ContinueBlockOnScreen(IKLVSyntaxEditTextIterator* pIter,
                                                       CKLVSyntaxEditLexTextBlock* pBlock,
                                                       CKLVSyntaxEditLexParseContext* pContext) {
    if (!pBlock || !pBlock->m_pClass || !pContext) return klvParseRestart;
    BOOL bConsumed = FALSE, bEnded = FALSE, bWasAtEnd = FALSE;
    for (int nTurn = 0;; ++nTurn) {
        // One more turn runs after reaching the text end, so the class can match there before the
        // loop stops.
        if (nTurn && bWasAtEnd && pIter->IsEOF()) break;
        bWasAtEnd = pIter->IsEOF();
        CKLVLexBlockPtr pSlot;
        pSlot.AssignRaw(pBlock);
        const int nFlags = pBlock->m_pClass->Match(pIter, this, pSlot, pContext);
        if (nFlags & (klvParseRestart | klvParseBroken)) return nFlags;
        if (nFlags & klvMatchConsumed) bConsumed = TRUE;
        if (nFlags & klvMatchEnded) {
            CKLVSyntaxEditLexBlockLock lock(&m_lockBlocks);
            pBlock->CloseOpenChildren(nullptr);
            bEnded = TRUE;
        } else if (!(nFlags & klvMatchConsumed)) {
            // Nothing was consumed and the block did not end, so one unit is skipped to keep the
            // iterator moving.
            SkipText(pIter, pBlock->m_pClass.Get(), pContext, 1);
        }
        if (pIter->GetPosition().nLine > pContext->m_nLastLine) break;
        if (bEnded) break;
    }
    if (!bEnded) {
        pBlock->m_posEnd = pIter->GetPosition();
        pBlock->CloseOpenChildren(nullptr);
        return klvParseDone;
    }
    return (pIter->IsEOF() ? klvParseDone : 0) | (bConsumed ? klvParseConsumed : 0);
}

// Parses rows nFirstLine to nLastLine (from 1) into the copied chain, under a timed block lock.
// The iterator must land exactly on the start of the first row. When the current block ends,
// parsing continues in its parent copy, so outer blocks take the text after an inner one.
BOOL CKLVSyntaxEditLexTextSchema::ParseScreenLines(IKLVSyntaxEditTextIterator* pIter, int nFirstLine, int nLastLine,
                                                   CKLVLexBlockPtr& rHead) {
    if (!pIter || nFirstLine < 1 || nLastLine < 1) return FALSE;
    CKLVSyntaxEditLexBlockLock lock(&m_lockBlocks, kUiLockWaitMs);
    if (!lock.IsLocked()) return FALSE;
    CKLVLexBlockPtr pStart;
    if (!PrepareOnScreenBlocks(pIter, nFirstLine, nLastLine, rHead, pStart)) return FALSE;
    if (!pIter->SeekToLine(CKLVSyntaxEditPosition(nFirstLine, 0), nullptr) ||
        pIter->GetPosition() != CKLVSyntaxEditPosition(nFirstLine, 0))
        return FALSE;
    CKLVSyntaxEditLexParseContext context;
    context.m_nFirstLine = nFirstLine;
    context.m_nLastLine = nLastLine;
    context.m_pLastLinked = pStart;
    CKLVLexBlockPtr pCurrent = pStart;
    for (BOOL bWasAtEnd = FALSE; !pIter->IsEOF() && !m_pTree->GetRoots(FALSE).empty() && !bWasAtEnd;) {
        bWasAtEnd = pIter->IsEOF();
        const int nFlags = ContinueBlockOnScreen(pIter, pCurrent.Get(), &context);
        // A restart fails the parse. A break still counts as a parsed screen, so its chain is
        // kept.
        if (nFlags & (klvParseRestart | klvParseBroken)) return !(nFlags & klvParseRestart);
        if (!pIter->IsEOF() && !(nFlags & klvParseConsumed)) SkipText(pIter, pCurrent->m_pClass.Get(), &context, 1);
        if (pIter->GetPosition().nLine > nLastLine) break;
        if (pCurrent->m_pParent) pCurrent = pCurrent->m_pParent;
    }
    return TRUE;
}

// Returns a screen-chain handle for the head that was built. It returns none when no head was
// made, or when the parse failed even though blocks were made.
CKLVSchemaHandlePtr CKLVSyntaxEditLexTextSchema::ParseScreenLines(IKLVSyntaxEditTextIterator* pIter, int nFirstLine,
                                                                  int nLastLine) {
    CKLVLexBlockPtr pHead;
    const BOOL bParsed = ParseScreenLines(pIter, nFirstLine, nLastLine, pHead);
    // A chain left by a parse that failed is closed with its handle.
    CKLVSchemaHandlePtr pHandle;
    if (pHead) pHandle = std::make_unique<CKLVSyntaxEditLexBlockHandle>(pHead.Get(), CKLVSyntaxEditLexBlockHandle::klvScreenChain);
    if (!bParsed) pHandle.reset();
    return pHandle;
}
