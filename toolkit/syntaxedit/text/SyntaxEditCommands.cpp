// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/text/SyntaxEditCommands.h"

#include "toolkit/syntaxedit/text/SyntaxEditBufferManager.h"
#include "toolkit/syntaxedit/text/SyntaxEditTextFormat.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNAMIC(CKLVSyntaxEditCommand, CObject)
IMPLEMENT_DYNAMIC(CKLVSyntaxEditBatchCommand, CKLVSyntaxEditCommand)
IMPLEMENT_DYNAMIC(CKLVSyntaxEditBufferCommand, CKLVSyntaxEditCommand)
IMPLEMENT_DYNAMIC(CKLVSyntaxEditInsertStringCommand, CKLVSyntaxEditBufferCommand)
IMPLEMENT_DYNAMIC(CKLVSyntaxEditDeleteStringCommand, CKLVSyntaxEditBufferCommand)
IMPLEMENT_DYNAMIC(CKLVSyntaxEditReplaceStringCommand, CKLVSyntaxEditBufferCommand)

namespace {

// Resource ids for command captions; each use carries a fallback text for when the resource is
// missing.
enum { kIdsUndefinedCommand = 9714, kIdsMultipleOperations = 9715, kIdsDelete = 9716, kIdsInsert = 9717 };

// Sets the buffer's overwrite flag for a scope and restores it, also on failure.
class COverwriteScope {
public:
    // The flag is read before it is set, so the destructor restores the caller's value, also when
    // the edit throws.
    COverwriteScope(CKLVSyntaxEditBufferManager* pBuffer, BOOL bOverwrite)
        : m_pBuffer(pBuffer), m_bSaved(pBuffer->GetOverwriteFlag()) {
        m_pBuffer->SetOverwriteFlag(bOverwrite);
    }
    ~COverwriteScope() { m_pBuffer->SetOverwriteFlag(m_bSaved); }
    COverwriteScope(const COverwriteScope&) = delete;
    COverwriteScope& operator=(const COverwriteScope&) = delete;

private:
    CKLVSyntaxEditBufferManager* m_pBuffer;
    BOOL m_bSaved;
};

}  // namespace

// Falls back to the given literal when no string resource with that id can be loaded.
CString CKLVSyntaxEditCommand::LoadText(UINT nID, LPCSTR lpszDefault) {
    CString strText;
    if (!strText.LoadString(nID)) strText = lpszDefault;
    return strText;
}

CKLVSyntaxEditCommand::CKLVSyntaxEditCommand() : m_strCommandText(LoadText(kIdsUndefinedCommand, "Undefined command")) {}

CKLVSyntaxEditBatchCommand::CKLVSyntaxEditBatchCommand() {
    m_strCommandText = LoadText(kIdsMultipleOperations, "Multiple operations");
}

// Merges child ranges: the start begins at (INT_MAX, INT_MAX) and the end at (0, 0), so the first
// child replaces both and each later one only widens them as the positions compare; an empty list
// returns 0 with those extremes.
template <class It>
DWORD CKLVSyntaxEditBatchCommand::Run(It first, It last, bool bExecute, CKLVSyntaxEditPosition& posStart,
                                      CKLVSyntaxEditPosition& posEnd, IKLVSyntaxEditCaret* pEditCtrl) {
    DWORD dwFlags = 0;
    posStart = CKLVSyntaxEditPosition(INT_MAX, INT_MAX);
    posEnd = CKLVSyntaxEditPosition(0, 0);
    for (; first != last; ++first) {
        CKLVSyntaxEditPosition posFrom, posTo;
        // Flags from every child are OR-ed, so the caller sees every kind of change in the batch.
        dwFlags |= bExecute ? (*first)->Execute(posFrom, posTo, pEditCtrl) : (*first)->UnExecute(posFrom, posTo, pEditCtrl);
        posStart = std::min(posStart, posFrom);
        posEnd = std::max(posEnd, posTo);
    }
    return dwFlags;
}

DWORD CKLVSyntaxEditBatchCommand::Execute(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                          IKLVSyntaxEditCaret* pEditCtrl) {
    // Execute walks the list from back to front and UnExecute from front to back, so each replays
    // the commands in the reverse order of the other.
    return Run(m_lstCommands.rbegin(), m_lstCommands.rend(), true, posStart, posEnd, pEditCtrl);
}

DWORD CKLVSyntaxEditBatchCommand::UnExecute(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                            IKLVSyntaxEditCaret* pEditCtrl) {
    return Run(m_lstCommands.begin(), m_lstCommands.end(), false, posStart, posEnd, pEditCtrl);
}

// The positions are kept as given, in either order; GetRange and DoReplaceText order them where
// they need to.
CKLVSyntaxEditBufferCommand::CKLVSyntaxEditBufferCommand(CKLVSyntaxEditBufferManager* pBuffer, LPCSTR lpszText,
                                                         const CKLVSyntaxEditPosition& posStart,
                                                         const CKLVSyntaxEditPosition& posEnd)
    : m_pBuffer(pBuffer), m_strText(lpszText), m_posStart(posStart), m_posEnd(posEnd) {}

// Where a text would end if inserted at posStart; e.g. from (3,5) one line of 2 characters ends at
// (3,7), and two lines whose last has 2 characters end at (4,3).
CKLVSyntaxEditPosition CKLVSyntaxEditBufferCommand::CalcTextEnd(const CKLVSyntaxEditPosition& posStart,
                                                                LPCSTR lpszText) {
    BOOL bEndsWithLineEnd = FALSE;
    std::vector<CString> arLines =
        CKLVSyntaxEditTextFormat::SplitLines(lpszText, lpszText ? strlen(lpszText) : 0, &bEndsWithLineEnd);
    // A null or empty text ends where it starts.
    if (arLines.empty()) return posStart;
    const int nLines = static_cast<int>(arLines.size());
    // A text ending in a line end finishes at column 1 of the row after its lines.
    if (bEndsWithLineEnd) return CKLVSyntaxEditPosition(posStart.nLine + nLines, 1);
    // A single line stays on the start row, so its length adds to the start column.
    if (nLines == 1) return CKLVSyntaxEditPosition(posStart.nLine, posStart.nCol + arLines[0].GetLength());
    // Later lines start at column 1, so the end column is the last line's length plus 1.
    return CKLVSyntaxEditPosition(posStart.nLine + nLines - 1, arLines.back().GetLength() + 1);
}

void CKLVSyntaxEditBufferCommand::GetRange(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd) const {
    // Ordered so callers get start before end whichever way the command stored them.
    posStart = std::min(m_posStart, m_posEnd);
    posEnd = std::max(m_posStart, m_posEnd);
}

DWORD CKLVSyntaxEditBufferCommand::RangeFlags(DWORD dwBase, DWORD dwLines) const {
    // Any span of rows adds both the column and the line flag; a span within one row adds the
    // column flag; an empty range gives the base flag alone.
    if (m_posStart.nLine != m_posEnd.nLine) return dwBase | klvEditActionColumns | dwLines;
    return m_posStart.nCol != m_posEnd.nCol ? dwBase | klvEditActionColumns : dwBase;
}

void CKLVSyntaxEditBufferCommand::NotifyParser(int eEditAction) const {
    // The parser is told with the positions as stored, not ordered.
    if (IKLVSyntaxEditLexParser* pParser = m_pBuffer->GetLexParser())
        pParser->OnTextChanged(m_posStart, m_posEnd, eEditAction, m_pBuffer);
}

DWORD CKLVSyntaxEditBufferCommand::DoInsertText(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                                IKLVSyntaxEditCaret* pEditCtrl) {
    if (!m_pBuffer) return 0;
    {
        // Overwrite is forced off so the replayed text is inserted, not typed over existing
        // characters; the scope restores the user's mode before the parser is told.
        COverwriteScope overwrite(m_pBuffer, FALSE);
        // bAddUndo is FALSE: replaying an undo step must not record a new one.
        m_pBuffer->InsertText(m_strText, m_posStart.nLine, m_posStart.nCol, nullptr, FALSE);
    }
    NotifyParser(1);
    // The caret goes to the end of the inserted text.
    if (pEditCtrl) pEditCtrl->SetCaretPos(m_posEnd.nLine, m_posEnd.nCol);
    GetRange(posStart, posEnd);
    return RangeFlags(klvEditActionInsert, klvEditActionInsertLines);
}

DWORD CKLVSyntaxEditBufferCommand::DoDeleteText(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                                IKLVSyntaxEditCaret* pEditCtrl) {
    if (!m_pBuffer) return 0;
    {
        COverwriteScope overwrite(m_pBuffer, FALSE);
        // Positions are character columns here, as bDispCol is FALSE, and no undo step is
        // recorded.
        m_pBuffer->DeleteText(m_posStart.nLine, m_posStart.nCol, m_posEnd.nLine, m_posEnd.nCol, FALSE, FALSE);
    }
    NotifyParser(2);
    // The caret goes to where the removed text began.
    if (pEditCtrl) pEditCtrl->SetCaretPos(m_posStart.nLine, m_posStart.nCol);
    GetRange(posStart, posEnd);
    return RangeFlags(klvEditActionDelete, klvEditActionDeleteLines);
}

DWORD CKLVSyntaxEditBufferCommand::DoReplaceText(LPCSTR lpszText, const CKLVSyntaxEditPosition& posRemoveEnd,
                                                 CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                                 IKLVSyntaxEditCaret* pEditCtrl) {
    if (!m_pBuffer) return 0;
    {
        COverwriteScope overwrite(m_pBuffer, FALSE);
        // Removal starts at the earlier stored position and ends at posRemoveEnd, which the caller
        // works out from the text being removed; the new text then goes in at that same start.
        const CKLVSyntaxEditPosition posFrom = std::min(m_posStart, m_posEnd);
        m_pBuffer->DeleteText(posFrom.nLine, posFrom.nCol, posRemoveEnd.nLine, posRemoveEnd.nCol, FALSE, FALSE);
        m_pBuffer->InsertText(lpszText, posFrom.nLine, posFrom.nCol, nullptr, FALSE);
    }
    NotifyParser(1);
    if (pEditCtrl) pEditCtrl->SetCaretPos(m_posStart.nLine, m_posStart.nCol);
    GetRange(posStart, posEnd);
    return RangeFlags(klvEditActionReplace, klvEditActionReplaceLines);
}

CKLVSyntaxEditInsertStringCommand::CKLVSyntaxEditInsertStringCommand(CKLVSyntaxEditBufferManager* pBuffer,
                                                                     LPCSTR lpszText,
                                                                     const CKLVSyntaxEditPosition& posStart,
                                                                     const CKLVSyntaxEditPosition& posEnd)
    : CKLVSyntaxEditBufferCommand(pBuffer, lpszText, posStart, posEnd) {
    // The caption shows the inserted text after its prefix, e.g. "Insert: abc".
    m_strCommandText = LoadText(kIdsInsert, "Insert: ") + m_strText;
}

DWORD CKLVSyntaxEditInsertStringCommand::Execute(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                                 IKLVSyntaxEditCaret* pEditCtrl) {
    return DoInsertText(posStart, posEnd, pEditCtrl);
}

DWORD CKLVSyntaxEditInsertStringCommand::UnExecute(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                                   IKLVSyntaxEditCaret* pEditCtrl) {
    return DoDeleteText(posStart, posEnd, pEditCtrl);
}

CKLVSyntaxEditDeleteStringCommand::CKLVSyntaxEditDeleteStringCommand(CKLVSyntaxEditBufferManager* pBuffer,
                                                                     LPCSTR lpszText,
                                                                     const CKLVSyntaxEditPosition& posStart,
                                                                     const CKLVSyntaxEditPosition& posEnd)
    : CKLVSyntaxEditBufferCommand(pBuffer, lpszText, posStart, posEnd) {
    // The caption shows the removed text after its prefix, e.g. "Delete: abc".
    m_strCommandText = LoadText(kIdsDelete, "Delete: ") + m_strText;
}

DWORD CKLVSyntaxEditDeleteStringCommand::Execute(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                                 IKLVSyntaxEditCaret* pEditCtrl) {
    return DoDeleteText(posStart, posEnd, pEditCtrl);
}

DWORD CKLVSyntaxEditDeleteStringCommand::UnExecute(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                                   IKLVSyntaxEditCaret* pEditCtrl) {
    return DoInsertText(posStart, posEnd, pEditCtrl);
}

CKLVSyntaxEditReplaceStringCommand::CKLVSyntaxEditReplaceStringCommand(CKLVSyntaxEditBufferManager* pBuffer,
                                                                       LPCSTR lpszText, LPCSTR lpszReplacedText,
                                                                       const CKLVSyntaxEditPosition& posStart,
                                                                       const CKLVSyntaxEditPosition& posEnd)
    : CKLVSyntaxEditBufferCommand(pBuffer, lpszText, posStart, posEnd), m_strReplacedText(lpszReplacedText) {
    // A replacement is captioned as multiple operations followed by the new text.
    m_strCommandText = LoadText(kIdsMultipleOperations, "Multiple operations") + m_strText;
}

DWORD CKLVSyntaxEditReplaceStringCommand::Execute(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                                  IKLVSyntaxEditCaret* pEditCtrl) {
    const CKLVSyntaxEditPosition posFrom = std::min(m_posStart, m_posEnd);
    // The removed extent comes from the replaced text itself, not from m_posEnd: replacing "foo"
    // at (2,4) removes (2,4) to (2,7) before the new text goes in.
    return DoReplaceText(m_strText, CalcTextEnd(posFrom, m_strReplacedText), posStart, posEnd, pEditCtrl);
}

DWORD CKLVSyntaxEditReplaceStringCommand::UnExecute(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                                    IKLVSyntaxEditCaret* pEditCtrl) {
    const CKLVSyntaxEditPosition posFrom = std::min(m_posStart, m_posEnd);
    // Undo removes what Execute inserted, measured the same way, and puts the replaced text back:
    // if the new text splits into two lines whose last has 2 characters, undo removes (2,4) to
    // (3,3).
    return DoReplaceText(m_strReplacedText, CalcTextEnd(posFrom, m_strText), posStart, posEnd, pEditCtrl);
}
