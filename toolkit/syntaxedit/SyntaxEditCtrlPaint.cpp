// SPDX-License-Identifier: Apache-2.0
// The edit control's window: creation on a buffer, double-buffered painting with its timing
// ring, printing one page, focus and activation, and the row mapping painting walks.
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"

#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"
#include "toolkit/syntaxedit/text/SyntaxEditTextIterator.h"

#include <algorithm>

// Scrolling, font and text messages are mapped with ON_MESSAGE, so their handlers take the raw
// WPARAM and LPARAM.
BEGIN_MESSAGE_MAP(CKLVSyntaxEditCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SHOWWINDOW()
    ON_WM_ACTIVATE()
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
    ON_MESSAGE(WM_VSCROLL, OnVScroll)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
    ON_COMMAND(KLV_ID_SYNTAXEDIT_DROPMOVE, OnDropMove)
    ON_COMMAND(KLV_ID_SYNTAXEDIT_DROPCOPY, OnDropCopy)
END_MESSAGE_MAP()

BOOL CKLVSyntaxEditCtrl::Create(CWnd* pParent, BOOL bHorzScroll, BOOL bVertScroll,
                                CKLVSyntaxEditBufferManager* pBuffer, CCreateContext* pContext) {
    // A buffer passed in gets one more reference; otherwise a new buffer is made. Any buffer held
    // before is released only after this.
    if (pBuffer)
        pBuffer->InternalAddRef();
    else
        pBuffer = new CKLVSyntaxEditBufferManager;
    if (m_pBuffer) m_pBuffer->InternalRelease();
    m_pBuffer = pBuffer;
    // The control's config file is applied only when the buffer has none of its own.
    if (m_pBuffer->GetConfigFile().IsEmpty()) SetConfigFile(m_strConfigFile);
    m_bVertScrollBar = bVertScroll;
    m_bHorzScrollBar = bHorzScroll;
    m_pParentWnd = pParent;
    // A control without a parent is a window of its own; it refuses every edit.
    const DWORD dwStyle = (pParent ? WS_CHILD : WS_POPUP) | WS_VISIBLE | (bVertScroll ? WS_VSCROLL : 0) |
                          (bHorzScroll ? WS_HSCROLL : 0);
    // The window starts with a zero size and accepts dropped files.
    if (!CreateEx(WS_EX_ACCEPTFILES, "TarvoshSyntaxEditor", nullptr, dwStyle, CRect(0, 0, 0, 0), pParent, 0, pContext))
        return FALSE;
    SetFont(nullptr);
    m_bCaretOwner = TRUE;
    m_wndAutoComplete.Create(this);
    SubscribeEvents();
    return TRUE;
}

int CKLVSyntaxEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // Without its tooltip the control only shows no tips.
    m_wndToolTip.Create(this);
    return 0;
}

// Returning TRUE reports the background as erased, so nothing is erased before OnPaint copies in
// the back images.
BOOL CKLVSyntaxEditCtrl::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CKLVSyntaxEditCtrl::RecalcLayout() {
    // The margins are worked out before the scroll bars, which depend on the text area they leave.
    RecalcMargins();
    UpdateScrollBars();
    if (m_hWnd) Invalidate(FALSE);
}

void CKLVSyntaxEditCtrl::SetActive(BOOL bActive) {
    m_bActive = bActive;
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CKLVSyntaxEditCtrl::PreTranslateMessage(MSG* pMsg) {
    // WM_CHAR lies inside the WM_KEYDOWN..WM_SYSKEYUP range and is excluded, so typed characters
    // still reach the text.
    if (m_wndAutoComplete.IsOpen() && pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSKEYUP &&
        pMsg->message != WM_CHAR) {
        // The open list takes the keys; Enter and the moving keys are its alone. Typed
        // characters reach the text first and the list after them.
        m_wndAutoComplete.SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        // Virtual keys 32 through 47 are VK_SPACE through VK_HELP, the range that holds the
        // arrows, Home, End and the page keys; these key-downs are not passed on.
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || (pMsg->wParam >= 32 && pMsg->wParam <= 47)))
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CKLVSyntaxEditCtrl::OnPaint() {
    CPaintDC dc(this);
    // Cleared at the start of painting, since this paint covers any repaint the parse asked for.
    m_bParseRepaintPending = FALSE;
    // The performance counter: the tick count's steps are longer than many paints.
    LARGE_INTEGER liFrequency, liStart, liEnd;
    ::QueryPerformanceFrequency(&liFrequency);
    ::QueryPerformanceCounter(&liStart);
    Draw(&dc);
    ::QueryPerformanceCounter(&liEnd);
    const double dDurationMs =
        static_cast<double>(liEnd.QuadPart - liStart.QuadPart) * 1000.0 / static_cast<double>(liFrequency.QuadPart);
    // Ring of recent paint times. It grows until it holds kPaintRingSize entries, then overwrites
    // the slot at m_nPaintIndex. With a size of 4, paints 1 to 4 push, and paint 5 overwrites slot
    // 0 and leaves the index at 1.
    if (m_arPaintTimes.size() < kPaintRingSize)
        m_arPaintTimes.push_back(dDurationMs);
    else
        m_arPaintTimes[static_cast<size_t>(m_nPaintIndex)] = dDurationMs;
    m_nPaintIndex = (m_nPaintIndex + 1) % kPaintRingSize;
}

void CKLVSyntaxEditCtrl::Draw(CDC* pDC) {
    // A printing DC draws one page and none of the back images.
    if (IsPrintingDC(pDC)) {
        PrintPage(pDC);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty() || GetRowHeight() <= 0) return;
    ReadHorzScrollInfo();
    // The list of collapsed rows is rebuilt by DrawRows on every screen paint.
    m_nCollapsedCount = 0;
    m_arCollapsedRows.RemoveAll();
    const int nTextWidth = std::max(rc.Width() - m_nTextLeftOffset, 1);
    // Back images are made for the gutter and the text area; if they can't be prepared, the paint
    // is skipped.
    if (!m_backImages.Prepare(pDC, CSize(m_nTextLeftOffset, rc.Height()), CSize(nTextWidth, rc.Height()))) return;
    int nFirst = 0, nEnd = 0;
    GetPaintRows(pDC, rc, nFirst, nEnd);
    const int h = GetRowHeight();
    // The band runs from the first painted row to the end row, cut off at the client bottom.
    const CRect rcBand(rc.left, nFirst * h, rc.right, std::min(nEnd * h, static_cast<int>(rc.bottom)));
    DrawBand(rcBand, nFirst, nEnd);
    // The text image goes to the right of the gutter and the gutter image to x 0, both for the
    // band's rows only.
    pDC->BitBlt(m_nTextLeftOffset, rcBand.top, nTextWidth, rcBand.Height(), &m_backImages.Text(), 0, rcBand.top, SRCCOPY);
    pDC->BitBlt(0, rcBand.top, m_nTextLeftOffset, rcBand.Height(), &m_backImages.Gutter(), 0, rcBand.top, SRCCOPY);
    m_nDirtyRow = 0;
}

// For example, row height 16 and a clip box from 40 to 100 give nFirst 2 and nEnd 100/16+1 = 7.
void CKLVSyntaxEditCtrl::GetPaintRows(CDC* pDC, const CRect& rcClient, int& nFirst, int& nEnd) const {
    // The rows the DC's clip box touches, and one more below as every paint draws.
    CRect rcClip;
    // An empty or null clip box falls back to the whole client area.
    if (pDC->GetClipBox(&rcClip) == NULLREGION || rcClip.IsRectEmpty()) rcClip = rcClient;
    nFirst = std::max(static_cast<int>(rcClip.top), 0) / GetRowHeight();
    nEnd = std::min(rcClip.bottom, rcClient.bottom) / GetRowHeight() + 1;
}

void CKLVSyntaxEditCtrl::DrawBand(const CRect& rcBand, int nFirst, int nEnd) {
    CDC& dcGutter = m_backImages.Gutter();
    CDC& dcText = m_backImages.Text();
    // Each paint starts from the images' own DC state, whatever the last one (or a parent
    // drawing line marks) left selected in them.
    const int nSavedGutter = dcGutter.SaveDC(), nSavedText = dcText.SaveDC();
    CKLVSyntaxEditPaintManager* pPaint = GetPaintManager();
    dcGutter.FillSolidRect(&rcBand, pPaint->GetColors().crBack);
    dcText.FillSolidRect(&rcBand, pPaint->GetColors().crBack);
    // nEnd screen rows are walked from the top row; those before nFirst are only walked so that
    // their collapsed blocks still hide rows.
    DrawRows(&dcText, &dcGutter, FALSE, nEnd, 0, nFirst);
    pPaint->DrawCollapsedTextBoxes(this, &dcText);
    dcGutter.RestoreDC(nSavedGutter);
    dcText.RestoreDC(nSavedText);
}

void CKLVSyntaxEditCtrl::DrawRows(CDC* pDC, CDC* pGutterDC, BOOL bPrinting, int nRows, int, int nFirstDrawn) {
    CKLVSyntaxEditPaintManager* pPaint = GetPaintManager();
    IKLVSyntaxEditTextSchema* pSchema = GetTextSchema();
    // The schema's anchor block is dropped whenever the top row changes.
    if (m_nAnchorTopRow != m_nTopRow) {
        m_pAnchorBlock.reset();
        m_nAnchorTopRow = m_nTopRow;
    }
    int nHidden = 0, nHideUntil = 0;
    for (int i = 0; i < nRows;) {
        // The document row is the top row plus the screen index plus the rows hidden so far. For
        // example, top 10 with row 12 hiding 3 rows sets nHideUntil 15; rows 13 to 15 are skipped,
        // and screen row 3 shows row 16.
        const int nRow = m_nTopRow + i + nHidden;
        if (nRow <= nHideUntil) {
            ++nHidden;
            continue;
        }
        DWORD dwNode = 0;
        CKLVSyntaxEditCollapsedData* pCollapsed = GetCollapsedData(nRow);
        // A row above the rows to draw is only walked: a collapsed block there still hides rows.
        const BOOL bDrawn = i >= nFirstDrawn;
        // Fold regions are asked for only for rows that are drawn, or that hold a collapsed block.
        if (pSchema && nRow <= GetRowCount() && (bDrawn || pCollapsed)) {
            std::vector<CKLVSyntaxEditCollapsedBlock> arRegions;
            pSchema->GetFoldRegions(nRow, arRegions, m_pAnchorBlock, i == 0);
            // The schema knows the block's place after edits: the first block of the row is
            // the collapsed one.
            auto itFirst = std::find_if(arRegions.begin(), arRegions.end(), [nRow](const CKLVSyntaxEditCollapsedBlock& b) {
                return b.lcStart.nLine == nRow;
            });
            if (pCollapsed && itFirst != arRegions.end()) pCollapsed->block = *itFirst;
            dwNode = CalcNodeFlags(nRow, arRegions, TRUE);
        }
        if (pCollapsed) {
            m_arCollapsedRows.Add(static_cast<UINT>(nRow));
            m_nCollapsedCount = static_cast<int>(m_arCollapsedRows.GetSize());
            nHideUntil = nRow + GetHiddenCount(nRow, pCollapsed);
        }
        if (!bDrawn) {
            ++i;
            continue;
        }
        // The row's colors are read before it is drawn and written back after, so anything set
        // while drawing does not remain.
        COLORREF clrText = 0, clrBack = RGB(255, 255, 255);
        if (!bPrinting) {
            GetRowColor(nRow, clrText);
            GetRowBkColor(nRow, clrBack);
            pPaint->DrawLineMarks(this, pGutterDC, nRow, i);
        }
        // The line number's width gives the x offset where the row text starts; when printing, it
        // goes onto the page DC.
        const int nXOffset = pPaint->DrawLineNumber(this, bPrinting ? pDC : pGutterDC, nRow, i, bPrinting);
        if (!bPrinting) pPaint->DrawCollapsedNode(this, pGutterDC, i, dwNode);
        // The first argument is the top row shifted by the rows hidden above this one.
        DrawRow(m_nTopRow + nHidden, nRow, pDC, nXOffset);
        if (!bPrinting) {
            SetRowColor(nRow, clrText);
            SetRowBkColor(nRow, clrBack);
        }
        ++i;
    }
}

void CKLVSyntaxEditCtrl::InvalidateRows(int nRow1, int nRow2) {
    // Nothing is invalidated for rows wholly above the top row, for a reversed range, or with no
    // row height.
    if (!m_hWnd || nRow2 < m_nTopRow || nRow1 > nRow2 || GetRowHeight() <= 0) return;
    CRect rc;
    GetClientRect(&rc);
    // A range that starts at or above the top row is invalidated from y 0.
    const int nTop = nRow1 <= m_nTopRow ? 0 : (GetScreenRow(m_nTopRow, nRow1) - 1) * GetRowHeight();
    if (nTop >= rc.bottom) return;
    rc.top = nTop;
    // A hidden row is drawn on its block's first row. From the last row on, the blank below too.
    if (nRow2 < GetRowCount()) rc.bottom = std::min(GetScreenRow(m_nTopRow, nRow2) * GetRowHeight(), static_cast<int>(rc.bottom));
    InvalidateRect(&rc, FALSE);
}

// One row less than fits. For example, a printable height of 1000 with 20-pixel rows gives 49
// rows.
int CKLVSyntaxEditCtrl::GetPrintRowsPerPage(int nPrintableHeight) const {
    return GetRowHeight() > 0 ? nPrintableHeight / GetRowHeight() - 1 : 0;
}

int CKLVSyntaxEditCtrl::GetPageFirstRow(int nPage, int nRowsPerPage) const {
    // The page's first screen row is mapped through GetDocRow from row 1. For example, page 2 with
    // 49 rows starts at screen row 50.
    return std::max(GetDocRow(1, (nPage - 1) * nRowsPerPage + 1), 1);
}

void CKLVSyntaxEditCtrl::PrintPage(CDC* pDC) {
    // The page is drawn with the printer's metrics; the screen gets its own back afterwards.
    const TEXTMETRIC tmScreen = m_tm;
    const BOOL bSelMargin = m_bSelMargin;
    const int nTopRow = m_nTopRow;
    const SCROLLINFO siHorz = m_siHorz;
    CKLVSyntaxEditPaintManager* pPaint = GetPaintManager();
    CFont* pOldFont = pDC->SelectObject(pPaint->GetTextFont());
    // The metrics are taken from the printer font, with one more pixel of row height; there is no
    // selection margin and no horizontal scroll.
    pDC->GetTextMetrics(&m_tm);
    m_tm.tmHeight += 1;
    m_bSelMargin = FALSE;
    RecalcMargins();
    m_siHorz.nPos = 0;
    CRect rcPage;
    pDC->GetClipBox(&rcPage);
    const int nRowsPerPage =
        GetPrintRowsPerPage(rcPage.Height() - m_rcPrintMargins.top - m_rcPrintMargins.bottom);
    m_nTopRow = GetPageFirstRow(std::max(m_nPrintPage, 1), std::max(nRowsPerPage, 1));
    CRect rcFill(rcPage.left + m_rcPrintMargins.left, rcPage.top + m_rcPrintMargins.top,
                 rcPage.right - m_rcPrintMargins.right, rcPage.bottom - m_rcPrintMargins.bottom);
    const CKLVColorValue& clrBack = pPaint->GetColors().crBack;
    // The custom back color is used when one is set; otherwise the standard one is.
    pDC->FillSolidRect(&rcFill, clrBack.GetCustomColor() != COLORREF(-1) ? clrBack.GetCustomColor()
                                                                         : clrBack.GetStandardColor());
    // No gutter DC is passed, so the line marks and fold nodes are left out of the print.
    DrawRows(pDC, nullptr, TRUE, std::max(nRowsPerPage, 1), 0);
    pPaint->DrawCollapsedTextBoxes(this, pDC);
    pDC->SelectObject(pOldFont);
    m_tm = tmScreen;
    m_bSelMargin = bSelMargin;
    m_nTopRow = nTopRow;
    m_siHorz = siHorz;
    RecalcMargins();
    // After the screen state is restored, the caret is placed again and the whole window is
    // repainted.
    m_nDirtyRow = -1;
    SetCaretScreenPos(FALSE);
    if (m_hWnd) Invalidate(TRUE);
}

void CKLVSyntaxEditCtrl::RefreshSyntaxColors() {
    // Cached screen rows go first, since their colors may change.
    m_screenCache.RemoveAll();
    if (m_pBuffer && m_bSyntaxColor && m_pBuffer->GetLexParser()) {
        IKLVSyntaxEditLexParser* pParser = m_pBuffer->GetLexParser();
        // A large file would hold the window up: the file class may send the parse to the
        // parser's own thread.
        if (pParser->GetOptions(m_pBuffer->GetFileName()).bFirstParseInSeparateThread) {
            const CKLVSyntaxEditPosition posStart(1, 0);
            pParser->StartParseInThread(m_pBuffer, &posStart, nullptr, 0, FALSE);
        } else if (IKLVSyntaxEditTextSchema* pSchema = GetTextSchema()) {
            CKLVSyntaxEditTextIterator iter(m_pBuffer);
            pSchema->Parse(&iter);
        }
        // The schema may hold other words now.
        m_bWordListBuilt = FALSE;
        FillAutoCompleteList();
    }
    m_nDirtyRow = -1;
    if (m_hWnd) Invalidate(TRUE);
}

void CKLVSyntaxEditCtrl::SetCollapsedBlockRect(CDC* pDC, CKLVSyntaxEditCollapsedData* pData, int y, int x) {
    if (!pData) return;
    const int cw = GetCharWidth();
    CRect& rc = pData->rcPlaceholder;
    // For example, column 12, horizontal scroll 2 and character width 8 give left 80; collapsed
    // text three characters long gives right 80+24+3 = 107. Printing adds the left print margin.
    rc.left = (x - GetHScrollPos()) * cw + (IsPrintingDC(pDC) ? m_rcPrintMargins.left : 0);
    rc.top = y;
    rc.right = rc.left + cw * pData->block.strCollapsedText.GetLength() + 3;
    rc.bottom = y + GetRowHeight();
}

void CKLVSyntaxEditCtrl::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // Any caret this control made is destroyed and marked as gone before SetCaretScreenPos runs.
    if (m_bCaretCreated) ::DestroyCaret();
    m_bCaretCreated = FALSE;
    m_bFocus = TRUE;
    Invalidate(FALSE);
    SetCaretScreenPos(FALSE);
    NotifyRows(KLVSEN_CARETMOVED, m_nCurRow, m_nDispCol);
    UpdateWindow();
}

void CKLVSyntaxEditCtrl::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    if (m_bCaretCreated) ::DestroyCaret();
    m_bCaretCreated = FALSE;
    HideAutoComplete();
    m_bFocus = FALSE;
}

void CKLVSyntaxEditCtrl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // During a drag, each key release updates the cursor; otherwise, releasing Shift ends the
    // shift extension.
    if (m_bDragging)
        RefreshCursor();
    else if (::GetKeyState(VK_SHIFT) >= 0)
        m_bShiftExtension = FALSE;
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CKLVSyntaxEditCtrl::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd::OnShowWindow(bShow, nStatus);
    // Hiding the window, or deactivating it as OnActivate does, forces a full repaint next time.
    if (!bShow) m_nDirtyRow = -1;
}

void CKLVSyntaxEditCtrl::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE) m_nDirtyRow = -1;
    SetActive(nState != WA_INACTIVE);
}

LRESULT CKLVSyntaxEditCtrl::OnGetFont(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(GetPaintManager()->GetTextFont()->m_hObject);
}

LRESULT CKLVSyntaxEditCtrl::OnSetText(WPARAM, LPARAM lParam) {
    if (!m_pBuffer) return FALSE;
    const int nRows = GetRowCount();
    // The whole text is replaced: everything from (1,1) to (nRows+1,1) is deleted, then the new
    // text is inserted at (1,1). Without a buffer nothing changes, and FALSE is returned.
    if (nRows > 0) m_pBuffer->DeleteText(1, 1, nRows + 1, 1, FALSE);
    m_pBuffer->InsertText(reinterpret_cast<LPCSTR>(lParam), 1, 1, nullptr, FALSE);
    m_screenCache.RemoveAll();
    UpdateScrollBars();
    return TRUE;
}
