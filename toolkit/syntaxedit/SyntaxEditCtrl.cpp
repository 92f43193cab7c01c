// SPDX-License-Identifier: Apache-2.0
// The edit control's settings, its public operations on the text and the notifications it
// sends to its parent.
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"

#include "toolkit/common/DrawHelpers.h"
#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CKLVSyntaxEditCtrl, CWnd)

namespace {

// The single profile section for every flag that LoadSettings reads and SetSetting writes.
const LPCTSTR kSection = "Settings";

// Pairs a profile key with a pointer to the flag it fills, so LoadSettings reads all flags in one
// loop.
struct CBoolSetting {
    LPCTSTR lpszKey;
    BOOL CKLVSyntaxEditCtrl::*pMember;
};

// A flag added here is read by LoadSettings; its setter must save it under the same key, or it is
// read but never written.
const CBoolSetting kBoolSettings[] = {
    {"VScrollBar", &CKLVSyntaxEditCtrl::m_bVertScrollBar}, {"HScrollBar", &CKLVSyntaxEditCtrl::m_bHorzScrollBar},
    {"SyntaxColor", &CKLVSyntaxEditCtrl::m_bSyntaxColor},  {"AutoIndent", &CKLVSyntaxEditCtrl::m_bAutoIndent},
    {"SelMargin", &CKLVSyntaxEditCtrl::m_bSelMargin},      {"LineNumbers", &CKLVSyntaxEditCtrl::m_bLineNumbers},
    {"WideCaret", &CKLVSyntaxEditCtrl::m_bWideCaret},      {"TabWithSpace", &CKLVSyntaxEditCtrl::m_bTabWithSpace},
};

}  // namespace

// Takes the module path from the instance handle and cuts it after the last backslash, so
// "dir\prog.exe" gives "dir\". Without a backslash past the first character, the whole path comes
// back unchanged.
CString GetModuleDirectory() {
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(AfxGetInstanceHandle(), szPath, MAX_PATH);
    CString strPath(szPath);
    const int nSlash = strPath.ReverseFind('\\');
    if (nSlash > 0) strPath = strPath.Left(nSlash + 1);
    return strPath;
}

// Settings load before any buffer is attached, so only the control's own flags are read here. The
// configuration path points beside the module.
CKLVSyntaxEditCtrl::CKLVSyntaxEditCtrl() {
    CKLVDrawHelpers::RegisterWndClass(nullptr, "TarvoshSyntaxEditor", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    LoadSettings();
    m_strConfigFile = GetModuleDirectory() + "SyntaxEdit.ini";
    // The size field has to be set before m_siHorz is passed to any scroll-info call.
    m_siHorz.cbSize = sizeof m_siHorz;
}

// The parser thread stops first, so it cannot raise events while the sink, the cache, the anchor
// block and the window are torn down. The buffer reference is released last.
CKLVSyntaxEditCtrl::~CKLVSyntaxEditCtrl() {
    if (m_pBuffer && m_pBuffer->GetLexParser()) m_pBuffer->GetLexParser()->StopParserThread();
    m_sink.UnadviseAll();
    m_screenCache.RemoveAll();
    m_pAnchorBlock.reset();
    if (m_hWnd) DestroyWindow();
    if (m_pBuffer) m_pBuffer->InternalRelease();
    m_pBuffer = nullptr;
}

// A flag's current value is its default when its key is missing. FALSE only when there is no
// application object.
BOOL CKLVSyntaxEditCtrl::LoadSettings() {
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return FALSE;
    for (const CBoolSetting& setting : kBoolSettings)
        this->*setting.pMember = pApp->GetProfileInt(kSection, setting.lpszKey, this->*setting.pMember);
    // The tab size lives in the buffer: without this, only the control the change was made in
    // would show it.
    if (m_pBuffer) m_pBuffer->LoadSettings();
    return TRUE;
}

// The member always takes the value. With bSave FALSE the result is TRUE; otherwise it is TRUE
// only when the profile write succeeds.
BOOL CKLVSyntaxEditCtrl::SetSetting(LPCTSTR lpszKey, BOOL bValue, BOOL& bMember, BOOL bSave) {
    bMember = bValue;
    if (!bSave) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->WriteProfileInt(kSection, lpszKey, bValue);
}

BOOL CKLVSyntaxEditCtrl::SetScrollBars(BOOL bHorz, BOOL bVert, BOOL bSave) {
    BOOL bResult = SetSetting("HScrollBar", bHorz, m_bHorzScrollBar, bSave);
    // The setting is written before the && test, so the vertical setting is saved even when saving
    // the horizontal one failed.
    bResult = SetSetting("VScrollBar", bVert, m_bVertScrollBar, bSave) && bResult;
    if (m_hWnd)
        ModifyStyle(WS_HSCROLL | WS_VSCROLL, (bHorz ? WS_HSCROLL : 0) | (bVert ? WS_VSCROLL : 0), SWP_FRAMECHANGED);
    return bResult;
}

BOOL CKLVSyntaxEditCtrl::SetSyntaxColor(BOOL bOn, BOOL bSave) {
    const BOOL bResult = SetSetting("SyntaxColor", bOn, m_bSyntaxColor, bSave);
    // The screen cache is emptied so that no cached row keeps the colours it had before the
    // switch.
    m_screenCache.RemoveAll();
    if (m_pBuffer) m_pBuffer->EnableSyntaxColoring(bOn);
    return bResult;
}

BOOL CKLVSyntaxEditCtrl::SetSelMargin(BOOL bOn, BOOL bSave) {
    const BOOL bResult = SetSetting("SelMargin", bOn, m_bSelMargin, bSave);
    RecalcMargins();
    // -1 marks every row for the next paint, since a margin change shifts the text of all rows.
    m_nDirtyRow = -1;
    SetCaretScreenPos(FALSE);
    if (m_hWnd) Invalidate(TRUE);
    return bResult;
}

BOOL CKLVSyntaxEditCtrl::SetLineNumbers(BOOL bOn, BOOL bSave) {
    const BOOL bResult = SetSetting("LineNumbers", bOn, m_bLineNumbers, bSave);
    RecalcMargins();
    SetCaretScreenPos(TRUE);
    return bResult;
}

BOOL CKLVSyntaxEditCtrl::SetWideCaret(BOOL bOn, BOOL bSave) {
    // The old value has to be compared before SetSetting overwrites the member. The caret is
    // rebuilt only on a real change.
    const BOOL bChanged = m_bWideCaret != bOn;
    const BOOL bResult = SetSetting("WideCaret", bOn, m_bWideCaret, bSave);
    if (bChanged) SetCaretScreenPos(FALSE);
    return bResult;
}

BOOL CKLVSyntaxEditCtrl::SetTabSize(int nSize, BOOL bSave) {
    // The tab size is held by the buffer, so FALSE comes without a buffer or when the buffer
    // refuses. Display columns are then recomputed: with a leading tab, character position 2 moves
    // from column 5 to column 9 when the size goes from 4 to 8.
    if (!m_pBuffer || !m_pBuffer->SetTabSize(nSize, bSave)) return FALSE;
    UpdateCaretColumns();
    SetCaretScreenPos(FALSE);
    return TRUE;
}

int CKLVSyntaxEditCtrl::GetRowCount() const {
    // The count is the buffer's count less one, so a buffer reporting 11 rows gives 10. An empty
    // buffer gives 0, not -1.
    if (!m_pBuffer || m_pBuffer->GetRowCount() == 0) return 0;
    return m_pBuffer->GetRowCount() - 1;
}

void CKLVSyntaxEditCtrl::SetCurRow(int nRow) {
    // Clamped to [1, row count], with the lower bound applied last. With 10 rows, 50 gives 10 and
    // 0 gives 1; an empty text still gives row 1. The scroll bars update only when the row lies
    // outside the visible range.
    nRow = std::min(nRow, GetRowCount());
    m_nCurRow = std::max(nRow, 1);
    if (m_nCurRow < m_nFirstVisibleRow || m_nCurRow > m_nLastVisibleRow) UpdateScrollBars();
}

BOOL CKLVSyntaxEditCtrl::SetTopRow(int nRow) {
    // Only rows past the end are refused; nothing checks the lower bound.
    if (nRow > GetRowCount()) return FALSE;
    m_nTopRow = nRow;
    return TRUE;
}

BOOL CKLVSyntaxEditCtrl::SetDirtyRow(int nRow) {
    if (nRow > GetRowCount()) return FALSE;
    m_nDirtyRow = nRow;
    return TRUE;
}

// Returns a reference to one member string, so each call overwrites the text of the last one. On a
// row with a collapsed block, the text is cut to the block's start column: nCol 8 keeps 8
// characters of a 12-character row.
const CString& CKLVSyntaxEditCtrl::GetRowText(int nRow) {
    m_strRowText.Empty();
    if (!m_pBuffer) return m_strRowText;
    m_pBuffer->GetLineText(nRow, m_strRowText);
    if (const CKLVSyntaxEditCollapsedData* pData = GetCollapsedData(nRow))
        if (pData->block.lcStart.nCol < m_strRowText.GetLength())
            m_strRowText = m_strRowText.Left(std::max(pData->block.lcStart.nCol, 0));
    return m_strRowText;
}

// The preferred column is reset too, so that vertical moves start from the new column.
void CKLVSyntaxEditCtrl::UpdateCaretColumns() {
    m_nDispCol = CharPosToColumn(GetRowText(m_nCurRow), m_nCurCharPos);
    m_nPrefCol = m_nDispCol;
}

// Both values are only clamped to at least 1; neither is checked against the text.
void CKLVSyntaxEditCtrl::SetCaretPos(int nRow, int nCol) {
    m_nCurRow = std::max(nRow, 1);
    m_nCurCharPos = std::max(nCol, 1);
}

// nCol is a display column. NormalizeColumn turns it into a character position and may adjust
// m_nDispCol through its reference, so the preferred column is copied only afterwards.
LRESULT CKLVSyntaxEditCtrl::SetCurPos(int nRow, int nCol, BOOL bKeepSelection, BOOL bRedraw) {
    SetCurRow(std::min(nRow, GetRowCount()));
    m_nDispCol = nCol;
    m_nCurCharPos = NormalizeColumn(m_nCurRow, m_nDispCol);
    m_nPrefCol = m_nDispCol;
    if (!bKeepSelection) {
        BOOL bInvalidate = FALSE;
        if (m_bSelection) {
            m_bSelection = FALSE;
            // Dropping a selection repaints every row, since the selection may span any of them.
            m_nDirtyRow = -1;
            bInvalidate = TRUE;
        }
        EnsureVisible(m_nCurRow, m_nDispCol, bInvalidate, bRedraw);
    } else {
        // Keeping the selection without a redraw returns at once: no window update and no layout
        // notification.
        if (!bRedraw) return 0;
        SetCaretScreenPos(TRUE);
    }
    if (m_hWnd) UpdateWindow();
    return NotifyValue(KLVSEN_LAYOUT, 3);
}

int CKLVSyntaxEditCtrl::GetVisibleRowCount() const {
    if (GetRowHeight() <= 0 || !m_hWnd) return 0;
    CRect rc;
    GetClientRect(&rc);
    // Only whole rows count: a client area 100 pixels high with 16-pixel rows gives 6.
    return rc.Height() / GetRowHeight();
}

BOOL CKLVSyntaxEditCtrl::CanEdit() {
    KLVSE_NMVALUE nm{};
    // Editing is allowed only when the parent answers 0. Without a parent, SendNotify answers -1
    // for this code, so editing is refused.
    return SendNotify(KLVSEN_CANEDIT, &nm.hdr, GetDlgCtrlIDSafe()) == 0;
}

UINT CKLVSyntaxEditCtrl::CalcGrowthStep(int nRowFrom, int nRowTo) const {
    // Row span times bytes per row, rounded down to whole kilobytes, plus one kilobyte. Rows 10 to
    // 50 with 30 bytes per row give 1200 bytes, so the step is (1 + 1) × 1024 = 2048.
    return static_cast<UINT>(((std::abs(nRowFrom - nRowTo) * m_nBytesPerRow) / 1024 + 1) * 1024);
}

UINT_PTR CKLVSyntaxEditCtrl::GetDlgCtrlIDSafe() const {
    return m_hWnd ? static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd)) : 0;
}

LRESULT CKLVSyntaxEditCtrl::SendNotify(int nCode, NMHDR* pHdr, UINT_PTR idFrom) {
    HWND hParent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!hParent || !::IsWindow(hParent)) return nCode == KLVSEN_CANEDIT ? -1 : 0;
    // The header is filled here, so callers fill only their payload. SendMessageA is synchronous,
    // so a payload on the caller's stack stays valid while the parent reads it.
    pHdr->hwndFrom = m_hWnd;
    pHdr->idFrom = idFrom;
    pHdr->code = static_cast<UINT>(nCode);
    return ::SendMessageA(hParent, WM_NOTIFY, idFrom, reinterpret_cast<LPARAM>(pHdr));
}

LRESULT CKLVSyntaxEditCtrl::NotifyValue(int nCode, int nValue) {
    KLVSE_NMVALUE nm{};
    nm.nValue = nValue;
    return SendNotify(nCode, &nm.hdr, GetDlgCtrlIDSafe());
}

LRESULT CKLVSyntaxEditCtrl::NotifyRows(int nCode, int nRow1, int nRow2, int nFlags) {
    KLVSE_NMROWS nm{};
    nm.nRow1 = nRow1;
    nm.nRow2 = nRow2;
    nm.nFlags = nFlags;
    return SendNotify(nCode, &nm.hdr, GetDlgCtrlIDSafe());
}

void CKLVSyntaxEditCtrl::NotifyTextChanged(int nRow1, int nRow2, int nFlags) {
    // Bit 1 (rows inserted) or bit 2 (rows deleted) moves the line marks, in deletion mode
    // whenever bit 2 is set, and repaints everything. Flag 4 alone only notifies: flags 5 refresh
    // in mode 1, flags 4 refresh nothing.
    if (m_pBuffer && (nFlags & 3)) {
        m_pBuffer->GetLineMarksManager()->RefreshLineMarks(nRow1, nRow2, (nFlags & 2) ? 2 : 1);
        m_nDirtyRow = -1;
        if (m_hWnd) Invalidate(FALSE);
    }
    NotifyRows(KLVSEN_TEXTCHANGED, nRow1, nRow2, nFlags);
}

void CKLVSyntaxEditCtrl::BreakParse() {
    // The parse is broken only while colouring is on and the buffer has a parser.
    if (m_bSyntaxColor && m_pBuffer && m_pBuffer->GetLexParser()) m_pBuffer->GetLexParser()->BreakParse();
}

void CKLVSyntaxEditCtrl::InsertText(LPCSTR lpszText, int nRow, int nCharPos, BOOL bDeleteSelection, BOOL bRedraw) {
    if (!m_pBuffer || !CanEdit()) return;
    if (nRow != m_nCurRow) SetCurRow(nRow);
    m_nCurCharPos = nCharPos;
    if (bDeleteSelection) DeleteSelection(bRedraw);
    // Empty or null text stops after the optional deletion, so such a call with bDeleteSelection
    // only deletes the selection.
    if (!lpszText || !*lpszText) return;
    const int nStartRow = m_nCurRow, nStartPos = m_nCurCharPos;
    {
        CKLVSyntaxEditLexRequestBatch requests(m_pBuffer->GetLexParser());
        BreakParse();
        // When the caret stands in virtual space under auto-indent, the tabs and spaces that reach
        // it are inserted first. The virtual column is then cleared so that they are not filled
        // twice.
        if (m_bAutoIndent && m_nVirtualCol >= 1) {
            CString strFill = CString('\t', m_nVirtualTabs) + CString(' ', m_nVirtualSpaces);
            CKLVSyntaxEditPosition posFill;
            if (!strFill.IsEmpty() && m_pBuffer->InsertText(strFill, m_nCurRow, m_nCurCharPos, &posFill))
                m_nCurCharPos = posFill.nCol;
            m_nVirtualCol = 0;
        }
        // bChain follows bDeleteSelection, so deleting the selection and inserting the text undo
        // as one step.
        InsertAtCaret(lpszText, FALSE, bDeleteSelection);
        NoteInsertion(nStartRow, nStartPos);
    }
    // Flags 5 (rows inserted, text changed) when the caret ended on a later row, else 4. Inserting
    // "a\nb" at row 3 leaves the caret on row 4, which gives 5.
    ReportInsertion(nStartRow, m_nCurRow > nStartRow ? 5 : 4, bRedraw);
}

void CKLVSyntaxEditCtrl::InsertAtCaret(LPCSTR lpszText, BOOL bBlock, BOOL bChain) {
    CKLVSyntaxEditPosition posEnd;
    const BOOL bInserted = bBlock ? m_pBuffer->InsertTextBlock(lpszText, m_nCurRow, m_nCurCharPos, &posEnd)
                                  : m_pBuffer->InsertText(lpszText, m_nCurRow, m_nCurCharPos, &posEnd);
    // When the buffer refuses the text, the caret and the undo chain stay as they were.
    if (!bInserted) return;
    if (bChain) m_pBuffer->GetUndoManager()->ChainLastCommand();
    m_nCurRow = posEnd.nLine;
    m_nCurCharPos = posEnd.nCol;
    UpdateCaretColumns();
}

void CKLVSyntaxEditCtrl::NoteInsertion(int nStartRow, int nStartPos) {
    UpdateScrollBars();
    RedrawRanges(nStartRow, nStartPos, m_nCurRow, m_nCurCharPos, 1);
}

void CKLVSyntaxEditCtrl::ReportInsertion(int nStartRow, int nFlags, BOOL bRedraw) {
    NotifyTextChanged(nStartRow, m_nCurRow, nFlags);
    if (bRedraw) {
        SetCaretScreenPos(TRUE);
        if (m_hWnd) UpdateWindow();
    }
}

void CKLVSyntaxEditCtrl::UndoRedo(int nCount, BOOL bUndo) {
    if (!m_pBuffer) return;
    CKLVSyntaxEditUndoManager* pUndo = m_pBuffer->GetUndoManager();
    if (!(bUndo ? pUndo->CanUndo() : pUndo->CanRedo()) || !CanEdit()) return;
    m_bSelection = FALSE;
    m_nVirtualCol = 0;
    BOOL bOneRow = TRUE;
    // The loop stops early when the stack runs out. Each step drops cached screen rows from its
    // first row (at least 1) and reports its low three flag bits.
    for (int i = 0; i < nCount && (bUndo ? pUndo->CanUndo() : pUndo->CanRedo()); ++i) {
        CKLVSyntaxEditPosition posStart, posEnd;
        const DWORD dwFlags = bUndo ? pUndo->Undo(posStart, posEnd, this) : pUndo->Redo(posStart, posEnd, this);
        bOneRow = bOneRow && posStart.nLine == posEnd.nLine;
        m_screenCache.DropFrom(std::max(posStart.nLine, 1));
        NotifyTextChanged(posStart.nLine, posEnd.nLine, static_cast<int>(dwFlags & 7));
    }
    UpdateCaretColumns();
    UpdateScrollBars();
    // After several steps every row is repainted and the caret is placed again.
    if (nCount >= 2) {
        m_nDirtyRow = -1;
        NormalizeColumn(m_nCurRow, m_nDispCol);
        SetCaretScreenPos(TRUE);
    }
    // A single step within one row repaints only the caret row. Any other case repaints all rows,
    // and a caret left past the shortened text goes to the start of the last row.
    if (nCount == 1 && bOneRow) {
        m_nDirtyRow = m_nCurRow;
    } else {
        m_nDirtyRow = -1;
        if (m_nCurRow > GetRowCount()) {
            m_nCurRow = std::max(GetRowCount(), 1);
            m_nCurCharPos = m_nDispCol = m_nPrefCol = 1;
        }
    }
    if ((m_nCurRow >= 1 && m_nCurCharPos >= 1) || m_nDirtyRow == -1) EnsureVisible(m_nCurRow, m_nDispCol, FALSE, TRUE);
    if (m_hWnd) UpdateWindow();
    NotifyValue(KLVSEN_LAYOUT, 7);
    // The modified state is sent only after all steps and the layout notice.
    NotifyValue(KLVSEN_MODIFIED, m_pBuffer->IsModified());
    if (m_hWnd) Invalidate(FALSE);
}

BOOL CKLVSyntaxEditCtrl::CanUndo() const {
    return m_pBuffer && m_pBuffer->GetUndoManager()->CanUndo();
}

BOOL CKLVSyntaxEditCtrl::CanRedo() const {
    return m_pBuffer && m_pBuffer->GetUndoManager()->CanRedo();
}

void CKLVSyntaxEditCtrl::SetRowBkColor(int nRow, COLORREF clr) {
    // White removes the entry, so GetRowBkColor then returns FALSE for that row; black does the
    // same for text colours.
    if (clr == RGB(255, 255, 255))
        m_mapRowBkColors.erase(nRow);
    else
        m_mapRowBkColors[nRow] = clr;
}

void CKLVSyntaxEditCtrl::SetRowColor(int nRow, COLORREF clr) {
    if (clr == 0)
        m_mapRowColors.erase(nRow);
    else
        m_mapRowColors[nRow] = clr;
}

BOOL CKLVSyntaxEditCtrl::GetRowBkColor(int nRow, COLORREF& clr) const {
    auto it = m_mapRowBkColors.find(nRow);
    if (it == m_mapRowBkColors.end()) return FALSE;
    clr = it->second;
    return TRUE;
}

BOOL CKLVSyntaxEditCtrl::GetRowColor(int nRow, COLORREF& clr) const {
    auto it = m_mapRowColors.find(nRow);
    if (it == m_mapRowColors.end()) return FALSE;
    clr = it->second;
    return TRUE;
}

// With a null LOGFONT the current font is only measured again. Row height comes out one pixel more
// than the font's. m_tm is refreshed before RecalcMargins runs, and GetRowHeight and GetCharWidth
// read it.
void CKLVSyntaxEditCtrl::SetFont(const LOGFONT* pLogFont, BOOL bSave) {
    CKLVSyntaxEditPaintManager* pPaint = GetPaintManager();
    if (pLogFont) pPaint->SetFont(*pLogFont, bSave);
    if (!m_hWnd) return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pPaint->GetTextFont()->m_hObject), 0);
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(pPaint->GetTextFont());
    dc.GetTextMetrics(&m_tm);
    dc.SelectObject(pOld);
    m_tm.tmHeight += 1;
    RecalcMargins();
    m_nDirtyRow = -1;
    Invalidate(FALSE);
}

BOOL CKLVSyntaxEditCtrl::SetConfigFile(LPCSTR lpszPath) {
    // The path is stored even when FALSE is returned; the buffer is told only when the file exists
    // and is not a folder.
    m_strConfigFile = lpszPath;
    const DWORD dwAttributes = ::GetFileAttributesA(lpszPath);
    if (!m_pBuffer || dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    m_pBuffer->SetConfigFile(lpszPath);
    return TRUE;
}

CString CKLVSyntaxEditCtrl::GetConfigFile() const {
    return m_pBuffer ? m_pBuffer->GetConfigFile() : CString();
}

void CKLVSyntaxEditCtrl::CopySettingsFrom(CKLVSyntaxEditCtrl* pOther) {
    // Nothing is copied unless the other control has a window. The caret is copied without
    // clamping, and each setting is applied with bSave FALSE, so the profile stays untouched.
    if (!pOther || !::IsWindow(pOther->GetSafeHwnd())) return;
    m_nCurRow = pOther->m_nCurRow;
    m_nCurCharPos = pOther->m_nCurCharPos;
    m_nDispCol = m_nPrefCol = pOther->m_nDispCol;
    m_mapRowBkColors = pOther->m_mapRowBkColors;
    m_mapRowColors = pOther->m_mapRowColors;
    SetSelMargin(pOther->m_bSelMargin, FALSE);
    SetLineNumbers(pOther->m_bLineNumbers, FALSE);
    m_bShowWhiteSpace = pOther->m_bShowWhiteSpace;
    SetTabWithSpace(pOther->m_bTabWithSpace, FALSE);
    SetAutoIndent(pOther->m_bAutoIndent, FALSE);
    SetSyntaxColor(pOther->m_bSyntaxColor, FALSE);
    m_screenCache.RemoveAll();
    UpdateScrollBars();
    SetHorzScrollPos(0);
}

int CKLVSyntaxEditCtrl::CalcPageCount() {
    // The font height comes from a screen DC, and one line per page is held back. A 1100-high page
    // with margins of 50 and 50 leaves 1000; at height 20 that gives 49 lines, so 100 rows take 3
    // pages. The result is at least 1.
    const int nUsable = m_szPrintPage.cy - (m_rcPrintMargins.top + m_rcPrintMargins.bottom);
    int nTextHeight = 0;
    {
        CClientDC dc(nullptr);
        CFont* pOld = dc.SelectObject(GetPaintManager()->GetTextFont());
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        nTextHeight = tm.tmHeight;
    }
    const int nLinesPerPage = nTextHeight > 0 ? nUsable / nTextHeight - 1 : 0;
    // The number of the last row counting only shown rows, so rows inside collapsed blocks add no
    // pages.
    const int nRows = GetVisibleRowNumber(-1);
    m_nPageCount = nLinesPerPage > 0 ? nRows / nLinesPerPage + (nRows % nLinesPerPage ? 1 : 0) : 1;
    m_nPageCount = std::max(m_nPageCount, 1);
    return m_nPageCount;
}

BOOL CKLVSyntaxEditCtrl::IsWideCaretActive() const {
    // The wide caret shows only while the buffer is in overwrite mode.
    return m_bWideCaret && m_pBuffer && m_pBuffer->GetOverwriteFlag();
}

BOOL CKLVSyntaxEditCtrl::HasRowMark(int nRow, LPCSTR lpszKind, CKLVSyntaxEditLineMarkValue* pValue) const {
    return m_pBuffer && m_pBuffer->GetLineMarksManager()->HasMark(nRow, lpszKind, pValue);
}

void CKLVSyntaxEditCtrl::ToggleMark(int nRow, LPCSTR lpszKind) {
    if (!m_pBuffer) return;
    m_pBuffer->GetLineMarksManager()->ToggleMark(nRow, lpszKind);
    // Every row is repainted, since marks are drawn in the margin of each row.
    m_nDirtyRow = -1;
    if (m_hWnd) Invalidate(FALSE);
}
