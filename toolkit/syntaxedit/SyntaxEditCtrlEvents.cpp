// SPDX-License-Identifier: Apache-2.0
// The edit control's link to the lexer: parser and configuration events with the repaint
// throttle, the screen schemas that colour the rows, row drawing and tab expansion.
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"

#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"
#include "toolkit/syntaxedit/text/SyntaxEditTextIterator.h"

#include <algorithm>
#include <numeric>

IKLVSyntaxEditTextSchema* CKLVSyntaxEditCtrl::GetTextSchema() const {
    if (!m_pBuffer || !m_pBuffer->GetLexParser()) return nullptr;
    return m_pBuffer->GetLexParser()->GetTextSchema();
}

// With no paint times recorded the fixed 333 is returned, which GetParseRedrawInterval turns into
// max(999, 1000) = 1000 ms.
double CKLVSyntaxEditCtrl::GetAveragePaintTime() const {
    if (m_arPaintTimes.empty()) return 333;
    // The sum starts from 0.0, so it is accumulated in double and the division yields the mean
    // paint time.
    const double dSum = std::accumulate(m_arPaintTimes.begin(), m_arPaintTimes.end(), 0.0);
    return dSum / static_cast<double>(m_arPaintTimes.size());
}

// The interval is three average paint times but never under 1000 ms; an average of 500 gives 1500,
// an average of 100 gives 1000.
DWORD CKLVSyntaxEditCtrl::GetParseRedrawInterval() const {
    return static_cast<DWORD>(std::max(GetAveragePaintTime() * 3, 1000.0));
}

// Every parser event first goes to the parent as KLVSEN_PARSEREVENT; only codes 1, 2 and 3 then
// touch the repaint throttle, and any other code is just forwarded.
void CKLVSyntaxEditCtrl::OnParserEvent(KLV_NOTIFYCODE dwCode, WPARAM pParam1, LPARAM pParam2) {
    KLVSE_NMPARSEREVENT nm{};
    nm.dwCode = dwCode;
    nm.pParam1 = pParam1;
    nm.pParam2 = pParam2;
    SendNotify(KLVSEN_PARSEREVENT, &nm.hdr, GetDlgCtrlIDSafe());
    const DWORD dwInterval = GetParseRedrawInterval(), dwNow = ::GetTickCount();
    // Code 1 only restarts the throttle clock, so a code-2 block arriving within one interval
    // after it is postponed to the timer instead of painted.
    if (dwCode == 1) {
        m_dwLastParseRedraw = dwNow;
        return;
    }
    if (dwCode == 2) {
        // DWORD subtraction keeps the test right across the GetTickCount wrap: last 0xFFFFFF00 and
        // now 0x100 give 0x200 elapsed.
        const BOOL bDue = dwNow - m_dwLastParseRedraw >= dwInterval;
        // The clock restarts only on a due block, so blocks arriving close together within one
        // interval fall to the timer.
        if (bDue) m_dwLastParseRedraw = dwNow;
        IKLVSyntaxEditTextSchema* pSchema = GetTextSchema();
        CKLVSyntaxEditPosition posStart, posEnd;
        // Without a schema or a range for the notified block nothing is dropped or repainted.
        if (!pSchema || !pSchema->GetNotifiedBlockRange(pParam1, posStart, posEnd)) return;
        const int nFirst = posStart.nLine;
        // An invalid end position means the block runs on to the end of the document, stood for by
        // INT_MAX.
        const int nLast = posEnd.IsValid() ? posEnd.nLine : INT_MAX;
        // The block counts as in view when it overlaps the top row through the document row four
        // screen rows past the last visible one, hidden rows included via GetDocRow.
        const BOOL bInView = nFirst <= GetDocRow(m_nTopRow, GetVisibleRowCount() + 4) && nLast >= m_nTopRow;
        // Cached screen chains from the block's first row on are dropped even when the block is
        // out of view, so those rows are parsed afresh when scrolled to; row 0 is raised to 1.
        m_screenCache.DropFrom(std::max(nFirst, 1));
        if (!bInView || !m_hWnd) return;
        // Rows build up across blocks until the next repaint paints them together.
        NoteParsedRows(std::max(nFirst, 1), nLast);
        // The pending timer is killed first so at most one postponed redraw waits; a block that is
        // not due sets it to five intervals, 5000 ms at the 1000 ms minimum.
        KillTimer(kTimerParseRedraw);
        if (bDue)
            RepaintForParse(TRUE);
        else
            SetTimer(kTimerParseRedraw, dwInterval * 5, nullptr);
        return;
    }
    // Code 3 cancels any postponed redraw and invalidates the whole window through
    // RepaintForParse(FALSE).
    if (dwCode == 3 && m_hWnd) {
        KillTimer(kTimerParseRedraw);
        RepaintForParse(FALSE);
    }
}

void CKLVSyntaxEditCtrl::NoteParsedRows(int nFirst, int nLast) {
    // Zero means no rows noted since the last repaint, so the first block sets the start outright;
    // later ones widen the range, e.g. 40–60 then 10–20 gives 10–60.
    m_nParsedFirst = m_nParsedFirst > 0 ? std::min(m_nParsedFirst, nFirst) : nFirst;
    m_nParsedLast = std::max(m_nParsedLast, nLast);
}

void CKLVSyntaxEditCtrl::RepaintForParse(BOOL bDueBlock) {
    // Painted once the window thread has nothing else queued, so a key pressed meanwhile is
    // taken first. A due block that finds the last due block's repaint still waiting paints at
    // once: the queue has not emptied for a whole interval, and the colours would lag on.
    const BOOL bOverdue = bDueBlock && m_bParseRepaintPending;
    m_nDirtyRow = -1;
    // Blocks repaint the rows they cover (the rows after them wait for their own blocks or the
    // end of the pass); the end of a pass and the postponed redraw repaint every row.
    if (bDueBlock && m_nParsedFirst > 0)
        InvalidateRows(m_nParsedFirst, m_nParsedLast);
    else
        Invalidate(FALSE);
    // Cleared so that NoteParsedRows starts a fresh range after every repaint.
    m_nParsedFirst = m_nParsedLast = 0;
    if (bDueBlock) m_bParseRepaintPending = TRUE;
    if (bOverdue) UpdateWindow();
}

// Any buffer event routed here, whatever its code and parameters, discards every cached screen
// chain and the word list, then erases and repaints the whole window.
void CKLVSyntaxEditCtrl::OnConfigEvent(KLV_NOTIFYCODE, WPARAM, LPARAM) {
    m_screenCache.RemoveAll();
    m_bWordListBuilt = FALSE;
    m_nDirtyRow = -1;
    if (m_hWnd) Invalidate(TRUE);
}

CKLVNotificationConnection* CKLVSyntaxEditCtrl::GetParserConnection() const {
    IKLVSyntaxEditLexParser* pParser = m_pBuffer ? m_pBuffer->GetLexParser() : nullptr;
    return pParser ? pParser->GetConnection() : nullptr;
}

void CKLVSyntaxEditCtrl::SubscribeEvents() {
    // Every earlier subscription is dropped first, so each call leaves just the handlers it adds
    // now.
    m_sink.UnadviseAll();
    m_bWordListBuilt = FALSE;
    if (!m_pBuffer) return;
    // Parser codes 1 to 3, exactly the ones OnParserEvent acts on, go to it; the loop below relies
    // on klvEditSchemaReloaded through klvEditConfigLoaded being a contiguous run of codes.
    if (CKLVNotificationConnection* pConnection = GetParserConnection())
        for (KLV_NOTIFYCODE dwCode = 1; dwCode <= 3; ++dwCode)
            m_sink.Advise(pConnection, dwCode, &CKLVSyntaxEditCtrl::OnParserEvent);
    if (CKLVNotificationConnection* pConnection = m_pBuffer->GetConnection())
        for (KLV_NOTIFYCODE dwCode = klvEditSchemaReloaded; dwCode <= klvEditConfigLoaded; ++dwCode)
            m_sink.Advise(pConnection, dwCode, &CKLVSyntaxEditCtrl::OnConfigEvent);
}

IKLVSyntaxEditSchemaHandle* CKLVSyntaxEditCtrl::GetScreenSchemaBlocks(int nRow) {
    if (!m_pBuffer || !m_pBuffer->GetLexParser()) return nullptr;
    const DWORD dwNow = m_fnScreenCacheClock();
    // How long an unused chain is kept is the file class's setting.
    const int nLifeTimeSec =
        m_pBuffer->GetLexParser()->GetOptions(m_pBuffer->GetFileName()).nOnScreenSchCacheLifeTime_sec;
    // The cache is purged with the file class's lifetime and the current clock before the lookup,
    // so Find only sees what survived the purge.
    m_screenCache.Purge(nLifeTimeSec, dwNow);
    if (IKLVSyntaxEditSchemaHandle* pHead = m_screenCache.Find(nRow, dwNow)) return pHead;
    IKLVSyntaxEditTextSchema* pSchema = GetTextSchema();
    if (!pSchema) return nullptr;
    // The window is the rows that fit in the client area plus one for a partly shown row: 400 px
    // at 16 px per row gives 26; without a window or a row height it stays 1.
    int nWindow = 1;
    if (GetRowHeight() > 0 && m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        nWindow = rc.Height() / GetRowHeight() + 1;
    }
    std::vector<int> arCollapsed;
    for (int i = 0; i < m_arCollapsedRows.GetSize(); ++i) arCollapsed.push_back(static_cast<int>(m_arCollapsedRows[i]));
    CKLVSyntaxEditBufferManager* pBuffer = m_pBuffer;
    // The lambda copies both pointers and makes a new text iterator on each call, so the schema
    // and buffer must outlive any use of it by the cache.
    return m_screenCache.Add(nRow, nWindow, arCollapsed, dwNow,
                             [pSchema, pBuffer](int nFirst, int nLast) {
                                 CKLVSyntaxEditTextIterator iter(pBuffer);
                                 return pSchema->ParseScreenLines(&iter, nFirst, nLast);
                             });
}

void CKLVSyntaxEditCtrl::RedrawRanges(int nRow1, int nPos1, int nRow2, int nPos2, int eEditKind) {
    // Cached chains from nRow1 on are dropped even when syntax colouring is off; the lexer gets
    // each position one less, floored at 0, so 1 and 2 both become 0 and 5 becomes 4.
    m_screenCache.DropFrom(nRow1);
    if (!m_bSyntaxColor || !m_pBuffer || !m_pBuffer->GetLexParser()) return;
    m_pBuffer->GetLexParser()->OnTextChanged(CKLVSyntaxEditPosition(nRow1, std::max(nPos1 - 1, 0)),
                                             CKLVSyntaxEditPosition(nRow2, std::max(nPos2 - 1, 0)), eEditKind,
                                             m_pBuffer);
}

BOOL CKLVSyntaxEditCtrl::DrawRow(int nFirstRow, int nRow, CDC* pDC, int nXOffset) {
    // Rows below 1 draw nothing and return FALSE; row 12 drawn from first row 10 at 16 px lands at
    // y = 32, plus the top print margin when printing.
    if (nRow < 1) return FALSE;
    const BOOL bPrinting = IsPrintingDC(pDC);
    const CString strText = GetRowText(nRow);
    int y = (nRow - nFirstRow) * GetRowHeight();
    if (bPrinting) y += m_rcPrintMargins.top;
    // The horizontal offset is used only on a printing DC; on screen it is always 0.
    GetPaintManager()->DrawRowText(this, pDC, strText, y, nRow, bPrinting ? nXOffset : 0);
    return TRUE;
}

int CKLVSyntaxEditCtrl::ExpandTabs(CDC* pDC, LPCSTR lpszText, int nTextLen, int nStartCol, CString& strOut) {
    // A tab size under 1 is treated as 1; a tab moves to the next multiple of t, so with t = 4 at
    // column 6 it takes 4 - 6 % 4 = 2 cells, reaching 8.
    const int t = std::max(GetTabSize(), 1);
    int c = nStartCol;
    for (int i = 0; i < nTextLen; ++i) c += lpszText[i] == '\t' ? t - c % t : 1;
    // The first pass only counts cells so the buffer can be grown once; empty input returns 0 with
    // strOut untouched.
    const int nWidth = c - nStartCol;
    if (nWidth == 0) return 0;
    // Marks appear only on screen, never when printing: a tab's first cell and each space get a
    // mark character, the rest of a tab's cells are blanks.
    const BOOL bMarks = m_bShowWhiteSpace && !IsPrintingDC(pDC);
    c = nStartCol;
    const int nOldLength = strOut.GetLength();
    // The pointer is moved past the existing text so the expansion is appended, and ReleaseBuffer
    // fixes the length at old length plus cells written.
    LPSTR pszOut = strOut.GetBuffer(nOldLength + nWidth) + nOldLength;
    int nOut = 0;
    for (int i = 0; i < nTextLen; ++i) {
        const char ch = lpszText[i];
        if (ch == '\t') {
            const int nCells = t - c % t;
            for (int k = 0; k < nCells; ++k) pszOut[nOut++] = (k == 0 && bMarks) ? '\xBB' : ' ';
            c += nCells;
        } else {
            pszOut[nOut++] = (ch == ' ' && bMarks) ? '\xB7' : ch;
            ++c;
        }
    }
    strOut.ReleaseBuffer(nOldLength + nOut);
    return nWidth;
}
