// SPDX-License-Identifier: Apache-2.0
// What painting asks of the chain: the coloured runs of a line and the fold regions.
#include "toolkit/syntaxedit/lexer/SyntaxEditLexTextSchema.h"

#include "toolkit/syntaxedit/text/SyntaxEditTextSource.h"

namespace {
// Lock attempts from painting wait at most 30 ms. If the lock is not taken, GetLineAttributes
// outputs a single default run over the whole line and GetFoldRegions adds no regions.
const DWORD kUiLockWaitMs = 30;

// The run covers columns nFirst up to, but not including, nLast. Every caller keeps that
// convention, including the gap runs built from the previous run's end.
CKLVSyntaxEditTextSegment MakeRun(int nFirst, int nLast, const CKLVSyntaxEditTextColors& colors) {
    CKLVSyntaxEditTextSegment run;
    run.nFirstCol = nFirst;
    run.nLastCol = nLast;
    run.clrColors = colors;
    return run;
}
}  // namespace

// Overwrites the run's attributes with those of the block's class. A null block, or a block with
// no class, leaves the colours the run already had.
void CKLVSyntaxEditLexTextSchema::FillRunFromBlock(CKLVSyntaxEditTextSegment& run, CKLVSyntaxEditLexTextBlock* pBlock) {
    if (pBlock && pBlock->m_pClass) pBlock->m_pClass->GetTextAttributes(run);
}

// Lays a new run over arRuns, which stay sorted by column and do not overlap, and the new run wins
// where they meet. The first loop handles a new run that lies inside one existing run. That run is
// split, or trimmed on one side. For example, [0,10) overlaid with [3,5) becomes
// [0,3),[3,5),[5,10).
void CKLVSyntaxEditLexTextSchema::LayRun(std::vector<CKLVSyntaxEditTextSegment>& arRuns,
                                         const CKLVSyntaxEditTextSegment& run) {
    const int ns = run.nFirstCol, ne = run.nLastCol;
    for (size_t i = 0; i < arRuns.size(); ++i) {
        CKLVSyntaxEditTextSegment& r = arRuns[i];
        if (!(r.nFirstCol <= ns && ne <= r.nLastCol)) continue;
        if (r.nFirstCol == ns && r.nLastCol == ne) {
            r = run;
        } else if (r.nFirstCol == ns) {
            r.nFirstCol = ne;
            arRuns.insert(arRuns.begin() + i, run);
        } else if (r.nLastCol == ne) {
            r.nLastCol = ns;
            arRuns.insert(arRuns.begin() + i + 1, run);
        } else {
            CKLVSyntaxEditTextSegment tail = r;
            tail.nFirstCol = ne;
            r.nLastCol = ns;
            arRuns.insert(arRuns.begin() + i + 1, tail);
            arRuns.insert(arRuns.begin() + i + 1, run);
        }
        // Only one existing run can contain the new run, because the runs do not overlap, so the
        // overlay is finished.
        return;
    }
    // The new run crosses several runs. The walk goes from the back, so each insert or erase at i
    // shifts only indices already visited. For example, [0,4),[4,8),[8,12) with [2,10): [8,12)
    // becomes [10,12) with the run placed before it, [4,8) is erased, and [0,4) is cut to [0,2).
    bool bInserted = false;
    for (size_t i = arRuns.size(); i-- > 0;) {
        CKLVSyntaxEditTextSegment& r = arRuns[i];
        if (r.nFirstCol < ne && ne < r.nLastCol) {
            r.nFirstCol = ne;
            if (!bInserted) arRuns.insert(arRuns.begin() + i, run), bInserted = true;
        } else if (ns <= r.nFirstCol && r.nLastCol <= ne) {
            arRuns.erase(arRuns.begin() + i);
        } else if (r.nFirstCol < ns && ns < r.nLastCol) {
            r.nLastCol = ns;
            if (!bInserted) arRuns.insert(arRuns.begin() + i + 1, run), bInserted = true;
        }
    }
    // No run overlapped the new one, so nothing was trimmed. It is placed by column alone.
    if (!bInserted) {
        // Kept in column order: after the last run that ends at or before it.
        size_t nAt = 0;
        while (nAt < arRuns.size() && arRuns[nAt].nLastCol <= ns) ++nAt;
        arRuns.insert(arRuns.begin() + nAt, run);
    }
}

// Produces the coloured runs of one line in column order, covering columns 0 to the line length.
// An empty line adds nothing to arOut. The head block colours the whole line first. Later blocks
// then overlay it, so inner blocks win. The walk starts at an open anchor when one is given, and
// otherwise at the block after the head.
void CKLVSyntaxEditLexTextSchema::GetLineAttributes(IKLVSyntaxEditTextIterator* pIter, int nLine, int nFirstCol,
                                                    int nColLimit, const CKLVSyntaxEditTextColors& defaults,
                                                    std::vector<CKLVSyntaxEditTextSegment>& arOut,
                                                    CKLVLexBlockPtr* pAnchor, CKLVSyntaxEditLexTextBlock* pHead) {
    const int n = pIter ? pIter->GetLineLength(nLine, FALSE) : 0;
    if (n <= 0) return;
    // The block walk stops at this point. It is nColLimit when that is positive and shorter than
    // the line, otherwise the line end.
    const CKLVSyntaxEditPosition posVisibleEnd(nLine, nColLimit > 0 && nColLimit < n ? nColLimit : n);
    const CKLVSyntaxEditPosition posFirst(nLine, nFirstCol);
    std::vector<CKLVSyntaxEditTextSegment> arRuns;
    CKLVSyntaxEditLexBlockLock lock(&m_lockBlocks, kUiLockWaitMs);
    if (lock.IsLocked()) {
        CKLVSyntaxEditLexTextBlock* pH = pHead ? pHead : m_pFirstBlock.Get();
        CKLVSyntaxEditLexTextBlock* pAnchorBlock = pAnchor ? pAnchor->Get() : nullptr;
        CKLVSyntaxEditLexTextBlock* pBlock = (pAnchorBlock && pAnchorBlock != pH && !pAnchorBlock->IsClosed())
                                                 ? pAnchorBlock
                                                 : (pH ? pH->m_pNext.Get() : nullptr);
        if (pH) {
            CKLVSyntaxEditTextSegment run = MakeRun(0, n, defaults);
            FillRunFromBlock(run, pH);
            LayRun(arRuns, run);
        }
        CKLVSyntaxEditLexTextBlock* pRemembered = nullptr;
        while (pBlock) {
            const CKLVSyntaxEditPosition posEnd = EndOfOrText(pBlock);
            // Skips blocks that ended before the first column asked for, and blocks whose recorded
            // end lies before their own start.
            if (posEnd < posFirst || posEnd < pBlock->m_posStart) {
                pBlock = pBlock->m_pNext.Get();
                continue;
            }
            if (pBlock->m_posStart > posVisibleEnd) break;
            // This is the first block that reaches the line. It becomes the anchor for later calls
            // when the caller's anchor is empty or closed.
            if (!pRemembered) pRemembered = pBlock;
            // Gathers the blocks that share one start and each end later than the one before. They
            // are laid from the longest to the shortest, so the shortest block colours the columns
            // they share.
            std::vector<CKLVSyntaxEditLexTextBlock*> arGroup{pBlock};
            for (CKLVSyntaxEditLexTextBlock* pNext = pBlock->m_pNext.Get();
                 pNext && pNext->m_posStart == arGroup.back()->m_posStart && pNext->m_posEnd.IsValid() &&
                 arGroup.back()->m_posEnd.IsValid() && pNext->m_posEnd > arGroup.back()->m_posEnd;
                 pNext = pNext->m_pNext.Get())
                arGroup.push_back(pNext);
            for (size_t i = arGroup.size(); i-- > 0;) {
                CKLVSyntaxEditLexTextBlock* p = arGroup[i];
                const int nFirst = p->m_posStart > posFirst ? p->m_posStart.nCol : 0;
                // Block ends are inclusive. A block ending at column 7 of this line gives a run
                // ending before column 8, capped at the line length. A block ending on a later
                // line runs to the line end. A block that starts on an earlier line starts at
                // column 0.
                const int nLast = p->m_posEnd.nLine == nLine ? std::min(p->m_posEnd.nCol + 1, n) : n;
                CKLVSyntaxEditTextSegment run = MakeRun(p->m_posStart.nLine == nLine ? nFirst : 0, nLast, defaults);
                FillRunFromBlock(run, p);
                if (run.nFirstCol < run.nLastCol) LayRun(arRuns, run);
            }
            pBlock = arGroup.back()->m_pNext.Get();
        }
        if (pAnchor && (!pAnchor->Get() || pAnchor->Get()->IsClosed())) pAnchor->AssignRaw(pRemembered);
    }
    // Fills each gap between runs with a default run. The last run may stop before the line end,
    // so a default tail is added up to n.
    int nCol = 0;
    for (const CKLVSyntaxEditTextSegment& run : arRuns) {
        if (run.nFirstCol > nCol) arOut.push_back(MakeRun(nCol, run.nFirstCol, defaults));
        arOut.push_back(run);
        nCol = std::max(nCol, run.nLastCol);
    }
    if (nCol < n) arOut.push_back(MakeRun(nCol, n, defaults));
}

// Appends the foldable regions of the blocks that contain nLine, or of every block when nLine is
// negative. Blocks without a parent are skipped. A block yields a region only if it spans more
// than one line and its class is collapsable. The walk stops at the first block starting below the
// line.
void CKLVSyntaxEditLexTextSchema::GetFoldRegions(CKLVLexBlockPtr* pAnchor, int nLine,
                                                 std::vector<CKLVSyntaxEditCollapsedBlock>& arRegions, bool bMoveAnchor) {
    CKLVSyntaxEditLexBlockLock lock(&m_lockBlocks, kUiLockWaitMs);
    if (!lock.IsLocked()) return;
    // An anchor below the line cannot hold the blocks around it.
    const bool bAnchorUsable = pAnchor && pAnchor->Get() && !pAnchor->Get()->IsClosed() &&
                               (nLine < 0 || pAnchor->Get()->m_posStart.nLine <= nLine);
    CKLVSyntaxEditLexTextBlock* pBlock = bAnchorUsable ? pAnchor->Get() : m_pFirstBlock.Get();
    CKLVSyntaxEditLexTextBlock* pFirstContaining = nullptr;
    for (; pBlock && (nLine < 0 || pBlock->m_posStart.nLine <= nLine); pBlock = pBlock->m_pNext.Get()) {
        const int nEndLine = EndOfOrText(pBlock).nLine;
        const bool bContains = nLine < 0 || (pBlock->m_posStart.nLine <= nLine && nLine <= nEndLine);
        if (!bContains || !pBlock->m_pParent) continue;
        if (!pFirstContaining) pFirstContaining = pBlock;
        if (nEndLine <= pBlock->m_posStart.nLine || !pBlock->m_pClass || !pBlock->m_pClass->IsCollapsable()) continue;
        CKLVSyntaxEditCollapsedBlock region;
        region.lcStart = pBlock->m_posStart;
        region.lcEnd = EndOfOrText(pBlock);
        CKLVLexValuePtr pText = pBlock->m_pClass->GetAttribute("CollapsedText", TRUE);
        // Uses the first string of the class's CollapsedText attribute. It falls back to "[..]"
        // when the attribute is absent or holds no strings.
        region.strCollapsedText = pText && pText->m_arStrings.GetSize() ? pText->m_arStrings[0] : CString("[..]");
        arRegions.push_back(region);
    }
    // The first block around this line starts no later than any block around a line below it,
    // so the look-ups of the lines below may start there. An anchor the parser has since ended
    // far above would otherwise make every line below walk all the blocks in between.
    if (pAnchor && (!bAnchorUsable || (bMoveAnchor && pFirstContaining))) pAnchor->AssignRaw(pFirstContaining);
}

// Parses nothing itself. It colours the line from the chain behind the screen handle, whose block
// serves as the head, and passes no anchor.
void CKLVSyntaxEditLexTextSchema::GetLineAttributes(IKLVSyntaxEditTextIterator* pIter, int nLine, int nFirstCol,
                                                    int nColLimit, const CKLVSyntaxEditTextColors& defaults,
                                                    std::vector<CKLVSyntaxEditTextSegment>& arRuns,
                                                    IKLVSyntaxEditSchemaHandle* pScreen) {
    GetLineAttributes(pIter, nLine, nFirstCol, nColLimit, defaults, arRuns, nullptr,
                      CKLVSyntaxEditLexBlockHandle::BlockOf(pScreen));
}

// Passes the block behind rAnchor to the pointer-based look-up. bFirstLine decides whether a
// usable anchor may move to the first block around the line.
void CKLVSyntaxEditLexTextSchema::GetFoldRegions(int nLine, std::vector<CKLVSyntaxEditCollapsedBlock>& arRegions,
                                                 CKLVSchemaHandlePtr& rAnchor, BOOL bFirstLine) {
    CKLVLexBlockPtr pAnchor;
    pAnchor.AssignRaw(CKLVSyntaxEditLexBlockHandle::BlockOf(rAnchor.get()));
    CKLVSyntaxEditLexTextBlock* pBefore = pAnchor.Get();
    GetFoldRegions(&pAnchor, nLine, arRegions, bFirstLine != FALSE);
    // A new handle of the chain-place kind is made only when the anchor block changed. A cleared
    // anchor leaves rAnchor empty.
    if (pAnchor.Get() != pBefore)
        rAnchor = pAnchor ? std::make_unique<CKLVSyntaxEditLexBlockHandle>(pAnchor.Get(), CKLVSyntaxEditLexBlockHandle::klvChainPlace)
                          : CKLVSchemaHandlePtr();
}

// Returns FALSE only for a null block. A block matching the range recorded in m_lastHanded gets
// that recorded range, read under the block lock. Any other block gets its own start and end.
BOOL CKLVSyntaxEditLexTextSchema::GetNotifiedBlockRange(WPARAM pBlock, CKLVSyntaxEditPosition& posStart,
                                                        CKLVSyntaxEditPosition& posEnd) {
    // The parameter is a block of this schema's chain, alive while its notification runs.
    const auto* p = reinterpret_cast<const CKLVSyntaxEditLexTextBlock*>(pBlock);
    if (!p) return FALSE;
    {
        CKLVSyntaxEditLexBlockLock lock(&m_lockBlocks);
        if (m_lastHanded.pKey == p) {
            posStart = m_lastHanded.posStart;
            posEnd = m_lastHanded.posEnd;
            return TRUE;
        }
    }
    posStart = p->m_posStart;
    posEnd = p->m_posEnd;
    return TRUE;
}
