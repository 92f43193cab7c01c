// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/text/SyntaxEditUndoManager.h"

// Cuts the history back to the executed commands, so anything undone can no longer be redone once
// a new command or batch goes in.
void CKLVSyntaxEditUndoManager::DropRedo() { m_arNodes.resize(m_nCurrent); }

// Looks at the last node in the vector, not at the current one; AddCommand calls DropRedo first,
// so there the two are the same. Null when the history is empty or the last command is not a
// batch.
CKLVSyntaxEditBatchCommand* CKLVSyntaxEditUndoManager::TailBatch() const {
    if (m_arNodes.empty()) return nullptr;
    CKLVSyntaxEditCommand* pTail = m_arNodes.back().pCommand.get();
    return pTail->IsKindOf(RUNTIME_CLASS(CKLVSyntaxEditBatchCommand)) ? static_cast<CKLVSyntaxEditBatchCommand*>(pTail)
                                                                       : nullptr;
}

CKLVSyntaxEditCommand* CKLVSyntaxEditUndoManager::GetLastCommand() const {
    return m_nCurrent > 0 ? m_arNodes[m_nCurrent - 1].pCommand.get() : nullptr;
}

// In group mode each command joins the tail batch, and the batch takes a fresh state number each
// time, so every addition counts as a change. For example, with a batch at state 4 and
// m_nNextState 5, adding a command makes the batch state 5 and m_nNextState 6.
void CKLVSyntaxEditUndoManager::AddCommand(std::unique_ptr<CKLVSyntaxEditCommand> pCommand) {
    DropRedo();
    if (m_bGroupInsertMode) {
        CKLVSyntaxEditBatchCommand* pBatch = TailBatch();
        if (!pBatch) {
            // No batch at the tail, for instance a plain command there: a new one is started, and
            // its state 0 is overwritten once the command is in.
            m_arNodes.push_back({std::make_unique<CKLVSyntaxEditBatchCommand>(), 0});
            pBatch = TailBatch();
        }
        pBatch->AddCommand(std::move(pCommand));
        // The batch now leaves the text in a new state.
        m_arNodes.back().nState = m_nNextState++;
    } else {
        m_arNodes.push_back({std::move(pCommand), m_nNextState++});
    }
    m_nCurrent = static_cast<int>(m_arNodes.size());
}

void CKLVSyntaxEditUndoManager::SetGroupInsertMode(BOOL bInsertInGroup) {
    // Both sides are negated so that any non-zero BOOL counts as the same mode; calling again with
    // the current mode changes nothing.
    if (!bInsertInGroup == !m_bGroupInsertMode) return;
    m_bGroupInsertMode = bInsertInGroup;
    if (bInsertInGroup) {
        DropRedo();
        // An empty batch changes nothing: it leaves the text in the state before it.
        m_arNodes.push_back({std::make_unique<CKLVSyntaxEditBatchCommand>(), CurrentState()});
    } else {
        CKLVSyntaxEditBatchCommand* pBatch = TailBatch();
        // A batch that received commands stays as one undo step; only an empty one is removed.
        // When the tail is not a batch, m_nCurrent is left as it was.
        if (!pBatch || !pBatch->IsEmpty()) return;
        m_arNodes.pop_back();
    }
    m_nCurrent = static_cast<int>(m_arNodes.size());
}

// Folds the current command into the one before it, so one Undo reverses both. For example, A
// (state 3) and B (state 4) with m_nCurrent 2 become one batch [A, B] at state 4, with m_nCurrent
// 1. A batch already in front simply takes B at its end.
void CKLVSyntaxEditUndoManager::ChainLastCommand() {
    if (m_nCurrent < 2) return;
    CNode& prev = m_arNodes[m_nCurrent - 2];
    CNode& last = m_arNodes[m_nCurrent - 1];
    if (!prev.pCommand->IsKindOf(RUNTIME_CLASS(CKLVSyntaxEditBatchCommand))) {
        auto pBatch = std::make_unique<CKLVSyntaxEditBatchCommand>();
        pBatch->AddCommand(std::move(prev.pCommand));
        prev.pCommand = std::move(pBatch);
    }
    static_cast<CKLVSyntaxEditBatchCommand*>(prev.pCommand.get())->AddCommand(std::move(last.pCommand));
    // The merged node leaves the text as the last command did.
    prev.nState = last.nState;
    // Nodes after the current one, if any, move down one place.
    m_arNodes.erase(m_arNodes.begin() + (m_nCurrent - 1));
    --m_nCurrent;
}

DWORD CKLVSyntaxEditUndoManager::Undo(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                      IKLVSyntaxEditCaret* pEditCtrl) {
    // After the decrement, CurrentState is the state of the node before, so undoing back to the
    // save point makes IsModified FALSE again.
    if (m_nCurrent == 0) return 0;
    DWORD dwFlags = m_arNodes[m_nCurrent - 1].pCommand->UnExecute(posStart, posEnd, pEditCtrl);
    --m_nCurrent;
    return dwFlags;
}

DWORD CKLVSyntaxEditUndoManager::Redo(CKLVSyntaxEditPosition& posStart, CKLVSyntaxEditPosition& posEnd,
                                      IKLVSyntaxEditCaret* pEditCtrl) {
    if (!CanRedo()) return 0;
    // The counter moves first, so the node executed is the first undone one.
    ++m_nCurrent;
    return m_arNodes[m_nCurrent - 1].pCommand->Execute(posStart, posEnd, pEditCtrl);
}

void CKLVSyntaxEditUndoManager::Clear() {
    m_arNodes.clear();
    m_nCurrent = 0;
    // m_nNextState keeps counting, so numbers handed out before Clear are not used again; with no
    // nodes the current state is 0, which equals the saved state.
    m_nSavedState = 0;
}

void CKLVSyntaxEditUndoManager::SetLastCommandText(UINT nID) {
    CKLVSyntaxEditCommand* pCommand = GetLastCommand();
    CString strText;
    // Without a current command, or when the string resource does not load, the command text stays
    // as it was.
    if (pCommand && strText.LoadString(nID)) pCommand->SetCommandText(strText);
}
