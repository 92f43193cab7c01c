// SPDX-License-Identifier: Apache-2.0
// The paint manager's drawing: line numbers, mark cells, fold nodes, collapsed-block boxes and
// the coloured text segments of a row with the selection laid over them.
#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"

#include "toolkit/common/DCScopes.h"
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"
#include "toolkit/syntaxedit/text/SyntaxEditTextIterator.h"

#include <algorithm>
#include <cstdio>

// Colours the control sets for a whole row; each flag tells whether its colour was given, since 0
// is a valid colour (black).
struct CKLVSyntaxEditPaintManager::CRowColors {
    BOOL bHasBack = FALSE;
    COLORREF clrBack = 0;
    BOOL bHasText = FALSE;
    COLORREF clrText = 0;
};

namespace {

// The selected part of one row, taken from the control's selection. bSelected is FALSE when
// nothing in the row is selected or the range is empty.
struct CSelectionInRow {
    BOOL bSelected = FALSE;
    int nStart = 0;   // 0-based character offsets [nStart, nEnd)
    int nEnd = 0;
};

// A halftone of two colours for the mark cells.
void FillHalftone(CDC* pDC, const CRect& rc, COLORREF clr1, COLORREF clr2) {
    static const WORD kPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, kPattern);
    HBRUSH hBrush = hBitmap ? ::CreatePatternBrush(hBitmap) : nullptr;
    if (hBrush) {
        // A monochrome pattern brush paints with the DC's text and background colours, so both are
        // set to the two halftone colours for the fill and restored after it.
        const COLORREF clrOldText = pDC->SetTextColor(clr1);
        const COLORREF clrOldBack = pDC->SetBkColor(clr2);
        ::FillRect(pDC->m_hDC, &rc, hBrush);
        pDC->SetTextColor(clrOldText);
        pDC->SetBkColor(clrOldBack);
        ::DeleteObject(hBrush);
    } else {
        // If the bitmap or the brush could not be made, the cell is filled plainly with clr1.
        pDC->FillSolidRect(&rc, clr1);
    }
    if (hBitmap) ::DeleteObject(hBitmap);
}

// LineTo stops one pixel short of its end point, so callers pass an end one past the last pixel
// they want.
void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
    ::MoveToEx(pDC->m_hDC, x1, y1, nullptr);
    ::LineTo(pDC->m_hDC, x2, y2);
}

}  // namespace

// Returns 0 when line numbers are off and on screen. When printing, the box starts at the print
// margin and is (digits + 1) cells wide. Example: 250 rows give 3 digits, a 4-cell box and a
// return of 5. On screen the box follows the mark margin with the control's line-number width.
int CKLVSyntaxEditPaintManager::DrawLineNumber(CKLVSyntaxEditCtrl* pCtrl, CDC* pDC, int nRow, int nScreenRow,
                                               BOOL bPrinting) {
    if (!pCtrl->m_bLineNumbers) return 0;
    const int nRowHeight = pCtrl->GetRowHeight();
    const int nDigits = CountDigits(pCtrl->GetRowCount());
    CRect rc;
    if (bPrinting) {
        rc.left = pCtrl->m_rcPrintMargins.left;
        rc.right = rc.left + (nDigits + 1) * pCtrl->GetCharWidth();
        rc.top = pCtrl->m_rcPrintMargins.top + nScreenRow * nRowHeight;
    } else {
        rc.left = pCtrl->m_bSelMargin ? pCtrl->m_nSelMarginWidth : 0;
        rc.right = rc.left + pCtrl->m_nLineNumberWidth;
        rc.top = nScreenRow * nRowHeight;
    }
    rc.bottom = rc.top + nRowHeight;
    pDC->FillSolidRect(&rc, m_clrColors.crLineNumberBack);
    // Rows are numbered from 1. A row outside 1..GetRowCount gets only the background and the
    // dotted edge.
    if (nRow >= 1 && nRow <= pCtrl->GetRowCount()) {
        char szNumber[16];
        snprintf(szNumber, sizeof szNumber, "%d", nRow);
        CKLVFontDC fontDC(pDC, &m_fontLineNumber, m_clrColors.crLineNumberText);
        pDC->SetBkColor(m_clrColors.crLineNumberBack);
        CRect rcText = rc;
        // Keeps a 2-pixel gap between the number and the dotted edge.
        rcText.right -= 2;
        pDC->DrawText(szNumber, -1, &rcText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The edge is dotted, with one pixel in every second row down the right-hand column.
    for (int y = rc.top; y < rc.bottom; y += 2) pDC->SetPixel(rc.right - 1, y, m_clrColors.crLineNumberText);
    return bPrinting ? nDigits + 2 : 0;
}

// Without a mark margin the cell is empty (right -1). The parent still gets KLVSEN_DRAWMARKS with
// that rectangle, and a nonzero reply stops all further work, breakpoint row colours included.
void CKLVSyntaxEditPaintManager::DrawLineMarks(CKLVSyntaxEditCtrl* pCtrl, CDC* pDC, int nRow, int nScreenRow) {
    const int nRowHeight = pCtrl->GetRowHeight();
    const CRect rc(0, nScreenRow * nRowHeight, pCtrl->m_bSelMargin ? pCtrl->m_nSelMarginWidth : -1,
                   nScreenRow * nRowHeight + nRowHeight);
    if (pCtrl->m_bSelMargin) {
        FillHalftone(pDC, rc, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_BTNFACE));
        CKLVPenDC penDC(pDC, &m_penShadow);
        Line(pDC, rc.right - 1, rc.top, rc.right - 1, rc.bottom);
    }
    KLVSE_NMDRAWMARKS nm{};
    nm.hDC = pDC->m_hDC;
    nm.rcMarks = rc;
    nm.nRow = nRow;
    if (pCtrl->SendNotify(KLVSEN_DRAWMARKS, &nm.hdr, 0)) return;
    const BOOL bBookmark = pCtrl->HasRowMark(nRow, "Bookmark");
    const BOOL bBreakpoint = pCtrl->HasRowMark(nRow, "Breakpoint");
    if (bBreakpoint) {
        // Breakpoint rows get their colours here, during the mark drawing. DrawRowText reads them
        // through GetRowBkColor and GetRowColor, so they show in the same paint only when the
        // marks of that row are drawn first.
        pCtrl->SetRowBkColor(nRow, RGB(128, 0, 0));
        pCtrl->SetRowColor(nRow, RGB(255, 255, 255));
    }
    if (!pCtrl->m_bSelMargin || m_ilLineMarks.GetImageCount() == 0) return;
    // Clips to the mark cell so a 20-pixel icon cannot spill past a narrower margin. SaveDC and
    // RestoreDC undo the clip.
    const int nSaved = pDC->SaveDC();
    ::IntersectClipRect(pDC->m_hDC, rc.left, rc.top, rc.right, rc.bottom);
    // A bookmark uses image 1 on the caret's row and image 0 elsewhere. The breakpoint, image 2,
    // is drawn after it and so lies on top.
    if (bBookmark) m_ilLineMarks.Draw(pDC, nRow == pCtrl->GetCurRow() ? 1 : 0, rc.TopLeft(), ILD_TRANSPARENT);
    if (bBreakpoint) m_ilLineMarks.Draw(pDC, 2, rc.TopLeft(), ILD_TRANSPARENT);
    pDC->RestoreDC(nSaved);
}

// Draws the fold column of one row. klvNodeInside draws a line from the top to the centre,
// klvNodeGoesOn from the bottom to the centre, and klvNodeBlockEnd a stub to the right. A box is
// drawn only for a collapsed or expanded node: it always gets a minus, and a collapsed node also
// gets a vertical bar that makes it a plus.
void CKLVSyntaxEditPaintManager::DrawCollapsedNode(CKLVSyntaxEditCtrl* pCtrl, CDC* pDC, int nScreenRow,
                                                  DWORD dwFlags) {
    if (!pCtrl->m_bShowNodes) return;
    const int nRowHeight = pCtrl->GetRowHeight(), nSize = pCtrl->m_nNodeSize;
    CRect rcNode, rcMargin;
    pCtrl->GetNodeRect(nScreenRow, rcNode, &rcMargin);
    const int y0 = rcMargin.top;
    pDC->FillSolidRect(rcMargin.left, y0, nSize, nRowHeight, m_clrColors.crBack);
    CKLVPenDC penDC(pDC, &m_penShadow);
    const int cx = rcNode.CenterPoint().x, cy = y0 + nRowHeight / 2;
    if (dwFlags & klvNodeInside) Line(pDC, cx, y0, cx, cy);
    if (dwFlags & klvNodeGoesOn) Line(pDC, cx, y0 + nRowHeight, cx, cy);
    if (dwFlags & klvNodeBlockEnd) Line(pDC, cx, cy, cx + nSize / 2, cy);
    if (!(dwFlags & (klvNodeCollapsed | klvNodeExpanded))) return;
    // The brush fills the box's inside while the shadow pen, still selected, outlines it.
    CKLVBrushDC brushDC(pDC->m_hDC, m_clrColors.crBack);
    ::Rectangle(pDC->m_hDC, rcNode.left, rcNode.top, rcNode.right, rcNode.bottom);
    // Because LineTo excludes its end, the bar covers cx-2..cx+2, five pixels centred on cx; the
    // vertical bar is centred the same way.
    Line(pDC, cx - 2, cy, cx + 3, cy);
    if (dwFlags & klvNodeCollapsed) Line(pDC, cx, cy - 2, cx, cy + 3);
}

// Walks the first m_nCollapsedCount entries of m_arCollapsedRows, bounded by the array size, and
// boxes each block's collapsed text inside the placeholder rectangle stored in its data.
// DrawRowText passes the same collapsed data to SetCollapsedBlockRect.
void CKLVSyntaxEditPaintManager::DrawCollapsedTextBoxes(CKLVSyntaxEditCtrl* pCtrl, CDC* pDC) {
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (int i = 0; i < pCtrl->m_nCollapsedCount && i < pCtrl->m_arCollapsedRows.GetSize(); ++i) {
        const CKLVSyntaxEditCollapsedData* pData = pCtrl->GetCollapsedData(static_cast<int>(pCtrl->m_arCollapsedRows[i]));
        if (!pData) continue;
        const CRect& rc = pData->rcPlaceholder;
        // Inset one pixel on each side so the fill and text do not cover the frame, which is drawn
        // one pixel taller.
        CRect rcBox(rc.left + 1, rc.top, rc.right - 1, rc.bottom);
        pDC->FillSolidRect(&rcBox, m_clrColors.crBack);
        CKLVFontDC fontDC(pDC, &m_fontText, clrShadow);
        pDC->SetBkColor(m_clrColors.crBack);
        pDC->DrawText(pData->block.strCollapsedText, &rcBox, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        CKLVBrushDC brushDC(pDC->m_hDC, clrShadow);
        const CRect rcFrame(rc.left, rc.top, rc.right, rc.bottom + 1);
        ::FrameRect(pDC->m_hDC, &rcFrame, static_cast<HBRUSH>(::GetCurrentObject(pDC->m_hDC, OBJ_BRUSH)));
    }
}

// Worked cases with selection [4, 7): segment [2, 10) gives [2, 4), [4, 7) and [7, 10); [5, 6)
// gives only the middle part; [0, 3) and [8, 12) give only part 0, unchanged. A part that is not
// produced keeps the bounds [0, 0).
void CKLVSyntaxEditPaintManager::SplitSegment(const CKLVSyntaxEditTextSegment& seg, int s, int e,
                                              CKLVSyntaxEditTextSegment parts[3], BOOL bProduced[3]) {
    const int a = seg.nFirstCol, b = seg.nLastCol;
    int nBounds[3][2] = {{a, b}, {0, 0}, {0, 0}};
    bProduced[0] = bProduced[1] = bProduced[2] = FALSE;
    if (a < s) {
        bProduced[0] = TRUE;
        if (b > s) {
            nBounds[0][1] = s;
            bProduced[1] = TRUE;
            nBounds[1][0] = s;
            nBounds[1][1] = std::min(b, e);
            if (b > e) {
                bProduced[2] = TRUE;
                nBounds[2][0] = e;
                nBounds[2][1] = b;
            }
        }
    } else if (a < e) {
        bProduced[1] = TRUE;
        nBounds[1][0] = a;
        nBounds[1][1] = std::min(b, e);
        if (b > e) {
            bProduced[2] = TRUE;
            nBounds[2][0] = e;
            nBounds[2][1] = b;
        }
    } else {
        bProduced[0] = TRUE;
    }
    // Every part is copied from seg, so colours and font attributes carry over and only the
    // columns differ.
    for (int i = 0; i < 3; ++i) {
        parts[i] = seg;
        parts[i].nFirstCol = nBounds[i][0];
        parts[i].nLastCol = nBounds[i][1];
    }
}

// Starts from the text font. With syntax colouring, the segment's weight, italic and underline
// replace it unless they hold 255, which leaves the text font's value.
void CKLVSyntaxEditPaintManager::UpdateSegmentFont(CKLVSyntaxEditCtrl* pCtrl, const CKLVSyntaxEditTextSegment& part) {
    LOGFONT lf{};
    m_fontText.GetLogFont(&lf);
    if (pCtrl->m_bSyntaxColor) {
        if (part.lf.lfWeight != 255) lf.lfWeight = part.lf.lfWeight;
        if (part.lf.lfItalic != 255) lf.lfItalic = part.lf.lfItalic;
        if (part.lf.lfUnderline != 255) lf.lfUnderline = part.lf.lfUnderline;
    }
    LOGFONT lfCurrent{};
    // The font is rebuilt only when the wanted LOGFONT differs byte for byte from the current one.
    // Consecutive segments with the same style reuse it. Both structures start zeroed, so the
    // comparison holds.
    if (m_fontSegment.m_hObject && m_fontSegment.GetLogFont(&lfCurrent) && memcmp(&lf, &lfCurrent, sizeof lf) == 0)
        return;
    CFont font;
    // If creation fails, the previous segment font stays in use.
    if (!font.CreateFontIndirect(&lf)) return;
    m_fontSegment.DeleteObject();
    m_fontSegment.Attach(font.Detach());
}

// Draws one segment starting at column x, where x - nXOffset is the column used for tab expansion.
// It returns the number of cells the expansion produced, and DrawRowText adds them to x for the
// next part.
int CKLVSyntaxEditPaintManager::DrawTextSegment(CKLVSyntaxEditCtrl* pCtrl, CDC* pDC, const CString& strText,
                                                int nTextLen, const CKLVSyntaxEditTextSegment& part, int y,
                                                int nXOffset, int x) {
    const BOOL bPrinting = pDC->IsPrinting();
    // Clamps the columns into the text: [3, 50) in a 20-character row becomes [3, 20), and a last
    // column below the first gives an empty span.
    const int nFirst = std::clamp(part.nFirstCol, 0, nTextLen);
    const int nLast = std::clamp(part.nLastCol, nFirst, nTextLen);
    CString strExpanded;
    const int nCells = pCtrl->ExpandTabs(pDC, strText.GetString() + nFirst, nLast - nFirst, x - nXOffset, strExpanded);
    // cw is kept at least 1 because it divides below.
    const int cw = std::max(pCtrl->GetCharWidth(), 1), nRowHeight = pCtrl->GetRowHeight();
    int nLeft = (x - pCtrl->GetHScrollPos()) * cw + (bPrinting ? pCtrl->m_rcPrintMargins.left : 0);
    UpdateSegmentFont(pCtrl, part);
    CKLVFontDC fontDC(pDC, &m_fontSegment);
    CRect rcClient;
    pCtrl->GetClientRect(&rcClient);
    const int nLength = strExpanded.GetLength();
    // On screen, draws one character more than fit in the client width, and at least 10. When
    // printing, the limit is fixed at 5000. Both are capped at the expanded length.
    int nCount = bPrinting ? 5000 : std::max(rcClient.Width() / cw + 1, 10);
    nCount = std::min(nCount, nLength);
    // The row is one pixel higher than the font, and opaque text covers only the font's height.
    pDC->FillSolidRect(nLeft, y + nRowHeight - 1, cw * nLength, 1, pDC->GetBkColor());
    int nSkip = 0;
    // On screen nLeft is a multiple of cw. For example, cw 8 and nLeft -24 skip 3 characters and
    // draw the fourth at 0.
    if (nLeft < 0) {
        nSkip = -nLeft / cw;
        nCount = std::min(nCount, nLength - nSkip);
        nLeft = 0;
    }
    // Every character takes one cell, whatever the font's own advances, so text stays in step
    // with the columns the caret, the selection and scrolling count in.
    if (nCount > 0) {
        // The member vector is reused across calls. Each entry gives one character an advance of
        // exactly cw.
        m_arCellWidths.assign(static_cast<size_t>(nCount), cw);
        pDC->ExtTextOut(nLeft, y, 0, nullptr, strExpanded.GetString() + nSkip, static_cast<UINT>(nCount),
                        m_arCellWidths.data());
    }
    return nCells;
}

// Fills clr as text, back, selected text and selected back. Without syntax colouring the manager's
// colours are used as they are, with only the row's overrides applied. With syntax colouring, a
// segment colour equal to the system standard is replaced by the manager's value, so user colours
// reach default-coloured text. An inactive control then swaps standard selection colours for the
// inactive ones.
void CKLVSyntaxEditPaintManager::ResolveColors(CKLVSyntaxEditCtrl* pCtrl, const CKLVSyntaxEditTextSegment& seg,
                                               const CRowColors& row, COLORREF clr[4]) {
    const BOOL bSyntax = pCtrl->m_bSyntaxColor;
    const CKLVSyntaxEditTextColors& src = bSyntax ? seg.clrColors : m_clrColors;
    clr[0] = src.crText;
    clr[1] = src.crBack;
    clr[2] = src.crSelText;
    clr[3] = src.crSelBack;
    if (row.bHasBack) clr[1] = row.clrBack;
    if (row.bHasText) clr[0] = row.clrText;
    if (!bSyntax) return;
    if (clr[1] == m_clrColors.crBack.GetStandardColor()) clr[1] = m_clrColors.crBack;
    if (clr[0] == m_clrColors.crText.GetStandardColor()) clr[0] = m_clrColors.crText;
    if (pCtrl->IsActive()) return;
    if (clr[3] == m_clrColors.crSelBack.GetStandardColor()) clr[3] = m_clrColors.crInactiveSelBack;
    if (clr[2] == m_clrColors.crSelText.GetStandardColor()) clr[2] = m_clrColors.crInactiveSelText;
}

COLORREF CKLVSyntaxEditPaintManager::SelectionBack(CKLVSyntaxEditCtrl* pCtrl) const {
    const COLORREF clr = m_clrColors.crSelBack;
    // An inactive control uses the inactive selection colour only while the selection background
    // still equals its standard value.
    if (!pCtrl->IsActive() && clr == m_clrColors.crSelBack.GetStandardColor()) return m_clrColors.crInactiveSelBack;
    return clr;
}

namespace {

// Orders the two ends so start comes first. A column selection takes the same left and right
// columns on every row. A stream selection starts at the start column on its first row and ends at
// the end column on its last row; rows between are whole. ColumnToCharPos results are 1-based,
// hence the -1.
CSelectionInRow SelectionInRow(CKLVSyntaxEditCtrl* pCtrl, const CString& strText, int nRow, BOOL bPrinting) {
    CSelectionInRow sel;
    if (bPrinting || !pCtrl->IsSelectionExist()) return sel;
    CPoint ptStart = pCtrl->m_ptSelStart, ptEnd = pCtrl->m_ptSelEnd;
    if (ptStart.y > ptEnd.y || (ptStart.y == ptEnd.y && ptStart.x > ptEnd.x)) std::swap(ptStart, ptEnd);
    if (nRow < ptStart.y || nRow > ptEnd.y) return sel;
    if (pCtrl->IsColumnSelection()) {
        sel.nStart = pCtrl->ColumnToCharPos(strText, std::min(ptStart.x, ptEnd.x)) - 1;
        sel.nEnd = pCtrl->ColumnToCharPos(strText, std::max(ptStart.x, ptEnd.x)) - 1;
    } else {
        sel.nStart = nRow == ptStart.y ? pCtrl->ColumnToCharPos(strText, ptStart.x) - 1 : 0;
        sel.nEnd = nRow == ptEnd.y ? pCtrl->ColumnToCharPos(strText, ptEnd.x) - 1 : strText.GetLength();
    }
    sel.bSelected = sel.nStart != sel.nEnd;
    return sel;
}

}  // namespace

// Paints what text segments cannot: selection beyond the end of the row's text. In a stream
// selection, every selected row but the last gets one cell just past its last character. In a
// column selection, a row ending before the right column c2 is filled from the later of its end
// and c1 up to c2.
void CKLVSyntaxEditPaintManager::FillSelectionTails(CKLVSyntaxEditCtrl* pCtrl, CDC* pDC, const CString& strText,
                                                    int y, int nRow, int nXOffset) {
    if (pDC->IsPrinting() || !pCtrl->IsSelectionExist()) return;
    CPoint ptStart = pCtrl->m_ptSelStart, ptEnd = pCtrl->m_ptSelEnd;
    if (ptStart.y > ptEnd.y || (ptStart.y == ptEnd.y && ptStart.x > ptEnd.x)) std::swap(ptStart, ptEnd);
    if (nRow < ptStart.y || nRow > ptEnd.y) return;
    const int cw = pCtrl->GetCharWidth(), h = pCtrl->GetHScrollPos(), nRowHeight = pCtrl->GetRowHeight();
    const COLORREF clr = SelectionBack(pCtrl);
    if (!pCtrl->IsColumnSelection()) {
        if (nRow == ptEnd.y) return;
        // CharPosToColumn at length + 1 gives the 1-based column just after the text; -1 converts
        // it to a cell index, shifted by scrolling and nXOffset.
        const int nLeft = (pCtrl->CharPosToColumn(strText, strText.GetLength() + 1) - h + nXOffset - 1) * cw;
        pDC->FillSolidRect(nLeft, y, cw, nRowHeight, clr);
        return;
    }
    const int c1 = std::min(ptStart.x, ptEnd.x), c2 = std::max(ptStart.x, ptEnd.x);
    const int e = pCtrl->ColumnToCharPos(strText, c2) - 1;
    const int d = pCtrl->CharPosToColumn(strText, e + 1);
    if (d >= c2) return;
    const int nFrom = std::max(d, c1);
    pDC->FillSolidRect((nFrom - h - 1) * cw, y, (c2 - nFrom) * cw, nRowHeight, clr);
}

// Fills the row, asks the schema for coloured segments over the visible range, and draws each
// segment split by the selection while advancing x. It stops at the start of a collapsed block and
// places its box, then paints the selection past the end of the text.
void CKLVSyntaxEditPaintManager::DrawRowText(CKLVSyntaxEditCtrl* pCtrl, CDC* pDC, const CString& strText, int y,
                                             int nRow, int nXOffset) {
    const BOOL bPrinting = pDC->IsPrinting();
    const int nRowHeight = pCtrl->GetRowHeight(), cw = std::max(pCtrl->GetCharWidth(), 1);
    const int h = pCtrl->GetHScrollPos(), nTextLen = strText.GetLength();
    CRect rcClient;
    pCtrl->GetClientRect(&rcClient);
    CRowColors row;
    row.bHasBack = pCtrl->GetRowBkColor(nRow, row.clrBack);
    row.bHasText = pCtrl->GetRowColor(nRow, row.clrText);
    const COLORREF clrRowBack = row.bHasBack ? row.clrBack : static_cast<COLORREF>(m_clrColors.crBack);
    // When printing the background is not filled, so the page stays as it is.
    if (!bPrinting) pDC->FillSolidRect(0, y, rcClient.Width(), nRowHeight, clrRowBack);
    pDC->SetBkMode(OPAQUE);
    pDC->SetTextColor(m_clrColors.crText);

    std::vector<CKLVSyntaxEditTextSegment> arSegments;
    IKLVSyntaxEditTextSchema* pSchema = pCtrl->GetTextSchema();
    CKLVSyntaxEditBufferManager* pBuffer = pCtrl->GetBuffer();
    if (pSchema && pBuffer) {
        if (IKLVSyntaxEditSchemaHandle* pScreen = pCtrl->GetScreenSchemaBlocks(nRow)) {
            const int nVisible = bPrinting ? 5000 : rcClient.Width() / cw;
            CKLVSyntaxEditTextIterator iter(pBuffer);
            // Requests attributes from the character at the scroll column (at least 1) to the one
            // past the visible width, plus 5 characters of slack.
            pSchema->GetLineAttributes(&iter, nRow, pBuffer->CalcCharPos(nRow, std::max(h, 1)),
                                       pBuffer->CalcCharPos(nRow, h + nVisible) + 5, m_clrColors, arSegments,
                                       pScreen);
        }
    }
    // With no schema, no screen blocks or no segments, a single segment covering the whole text in
    // the manager's colours is drawn instead.
    if (arSegments.empty()) {
        CKLVSyntaxEditTextSegment seg;
        seg.nLastCol = nTextLen;
        seg.clrColors = m_clrColors;
        arSegments.push_back(seg);
    }
    const CSelectionInRow sel = SelectionInRow(pCtrl, strText, nRow, bPrinting);
    CKLVSyntaxEditCollapsedData* pCollapsed = pCtrl->GetCollapsedData(nRow);

    int x = nXOffset;
    BOOL bPlaced = FALSE;
    for (const CKLVSyntaxEditTextSegment& seg : arSegments) {
        // Once a segment starts at or after the collapsed block's start, the rest of the row is
        // hidden. The block's rectangle is placed at the current x, and the loop ends.
        if (pCollapsed && seg.nFirstCol >= pCollapsed->block.lcStart.nCol) {
            pCtrl->SetCollapsedBlockRect(pDC, pCollapsed, y, x);
            bPlaced = TRUE;
            break;
        }
        // An empty row draws nothing, but the loop keeps running so a collapsed block can still be
        // placed.
        if (nTextLen == 0) continue;
        COLORREF clr[4];
        ResolveColors(pCtrl, seg, row, clr);
        CKLVSyntaxEditTextSegment parts[3];
        // Without a selection only part 0, the whole segment, is drawn.
        BOOL bProduced[3] = {TRUE, FALSE, FALSE};
        if (sel.bSelected)
            SplitSegment(seg, sel.nStart, sel.nEnd, parts, bProduced);
        else
            parts[0] = seg;
        for (int i = 0; i < 3; ++i) {
            if (!bProduced[i]) continue;
            // Part 1 is the selected span and takes the selection colours; parts 0 and 2 take the
            // normal ones.
            pDC->SetTextColor(i == 1 ? clr[2] : clr[0]);
            pDC->SetBkColor(i == 1 ? clr[3] : clr[1]);
            x += DrawTextSegment(pCtrl, pDC, strText, nTextLen, parts[i], y, nXOffset, x);
        }
    }
    // A collapsed block starting after the last segment is placed right after the drawn text.
    if (pCollapsed && !bPlaced) pCtrl->SetCollapsedBlockRect(pDC, pCollapsed, y, x);
    FillSelectionTails(pCtrl, pDC, strText, y, nRow, nXOffset);
    pDC->SetTextColor(m_clrColors.crText);
}
