// SPDX-License-Identifier: Apache-2.0
// The layout of a bar's controls: tool-bar rows with wrapping, group gaps, hiding, fitting,
// centring, right alignment and stretching; large buttons reduced step by step; popup columns.
#include "toolkit/commandbars/controlbase/Controls.h"

#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/common/ImageManager.h"

#include <algorithm>
#include <vector>

namespace {

const int kUnlimited = 32767;

// One record per control, in the set's order, so layout can be tried many times before anything is
// written back to the controls.
struct LayoutRecord {
    // Placed rectangle; relative to the content origin until the commit step shifts it by the
    // borders.
    CRect rc;
    // The band across the record's row, filled in by BandAndCentre.
    CRect rcRow;
    // Measured size, (0, 0) for an invisible control; the large-button layout measures again when
    // the style changes.
    CSize sz;
    BOOL bVisible;
    // TRUE when the record starts a new row, or a new column in the vertical and large-button
    // layouts.
    BOOL bWrap;
    // TRUE for a visible record left out because it did not fit under modeHideWrap.
    BOOL bHidden;
    BOOL bBeginGroup;
    // The style sz was measured with; Columns compares it with the control's current style.
    int nStyle;
    CKLVControl* pControl;
};

// One layout pass over the records of a tool bar.
class CToolBarLayout {
public:
    // dwMode is held by reference because Wrap sets modeStretch in the caller's mode whenever it
    // wraps or hides.
    CToolBarLayout(std::vector<LayoutRecord>& records, DWORD& dwMode, CSize szSeparator)
        : m_records(records), m_dwMode(dwMode), m_szSeparator(szSeparator),
          m_bColumns((dwMode & CKLVControls::modeVertDock) != 0) {}

    // With vertical docking the rows run down the bar, so the height is the extent along them.
    int Extent(const LayoutRecord& r) const { return m_bColumns ? r.sz.cy : r.sz.cx; }
    int GroupGap() const { return m_bColumns ? m_szSeparator.cy : m_szSeparator.cx; }

    // Breaks the visible records into rows no longer than nWidth; returns the row count.
    int Wrap(int nWidth) {
        // Every pass starts from no wraps and nothing hidden, so the search methods can call Wrap
        // repeatedly with different widths.
        for (LayoutRecord& r : m_records) r.bWrap = r.bHidden = FALSE;
        const int n = static_cast<int>(m_records.size());
        int nRows = 0, x = 0, nRowStart = -1;
        BOOL bFirst = TRUE;
        for (int i = 0; i < n; ++i) {
            LayoutRecord& r = m_records[i];
            if (!r.bVisible) continue;
            if (bFirst) {
                // The first visible record opens row 1 and gets no group gap, even if it begins a
                // group.
                bFirst = FALSE, nRows = 1, nRowStart = i, x = Extent(r);
                continue;
            }
            // A forced break starts a row whatever room is left, without a group gap.
            if (r.pControl->GetFlags() & CKLVControl::flagWrapRow) {
                r.bWrap = TRUE, x = Extent(r), ++nRows, nRowStart = i;
                continue;
            }
            const int nExtent = Extent(r) + (r.bBeginGroup ? GroupGap() : 0);
            const BOOL bOverflow = x + nExtent > nWidth || ((m_dwMode & CKLVControls::modeWrapGroups) && r.bBeginGroup);
            if (!bOverflow) {
                x += nExtent;
                continue;
            }
            // Instead of wrapping, everything up to the next forced break is hidden, and the loop
            // resumes at that record.
            if (m_dwMode & CKLVControls::modeHideWrap) {
                m_dwMode |= CKLVControls::modeStretch;
                int j = i;
                for (; j < n && !(m_records[j].pControl->GetFlags() & CKLVControl::flagWrapRow); ++j)
                    m_records[j].bHidden = m_records[j].bVisible;
                // No forced break follows, so every remaining visible record stays hidden.
                if (j == n) break;
                i = j - 1;
                continue;
            }
            // Wraps at the last group start after the row's first record, else at the record that
            // overflowed. Example: extents 30, 30, 30 (begins a group, gap 6), 30 at width 100
            // give x = 30, 60, 96; the fourth overflows at 126, the break goes back to record 2,
            // and the rows are {0, 1} and {2, 3}.
            int nBreak = i;
            for (int k = i - 1; k > nRowStart; --k)
                if (m_records[k].bVisible && m_records[k].bBeginGroup) {
                    nBreak = k;
                    break;
                }
            m_records[nBreak].bWrap = TRUE;
            x = Extent(m_records[nBreak]), ++nRows, nRowStart = nBreak;
            m_dwMode |= CKLVControls::modeStretch;
            // The loop's ++i resumes right after the break, so the records moved to the new row
            // are counted again.
            i = nBreak;
        }
        return nRows;
    }

    // Places the records row by row (column by column, leftwards, for vertical docking).
    CSize Measure() {
        int x = 0, y = 0, nLine = 0, cx = 0, cy = 0, nLeft = 0;
        BOOL bFirst = TRUE;
        for (LayoutRecord& r : m_records) {
            if (!r.bVisible || r.bHidden) continue;
            // Swapped in columns, so cx is always the extent along the line and cy the extent
            // across.
            const CSize sz = m_bColumns ? CSize(r.sz.cy, r.sz.cx) : r.sz;
            if (r.bWrap) {
                // A row advances by the tallest record of the row before it, plus a separator when
                // its first record begins a group.
                y += nLine + (r.bBeginGroup ? (m_bColumns ? m_szSeparator.cx : m_szSeparator.cy) : 0);
                x = 0, nLine = 0;
            } else if (r.bBeginGroup && !bFirst) {
                x += GroupGap();
            }
            bFirst = FALSE;
            if (m_bColumns) {
                // Columns are laid out leftwards from x = 0, so their rectangles have negative x;
                // the commit step adds the content width to bring them back.
                r.rc = CRect(-y - sz.cy, x, -y, x + sz.cx);
                nLeft = std::min<int>(nLeft, r.rc.left);
                cy = std::max<int>(cy, r.rc.bottom);
            } else {
                r.rc = CRect(x, y, x + sz.cx, y + sz.cy);
                cx = std::max<int>(cx, r.rc.right);
                cy = std::max<int>(cy, r.rc.bottom);
            }
            x += sz.cx;
            nLine = std::max<int>(nLine, sz.cy);
        }
        return m_bColumns ? CSize(-nLeft, cy) : CSize(cx, cy);
    }

    CSize WrapAndMeasure(int nWidth) {
        Wrap(nWidth);
        return Measure();
    }

    // The narrowest width that keeps the row count of wrapping at nLength.
    CSize FitWidth(int nLength) {
        // Keeps the row count that wrapping at nLength gives and finds the smallest width in [0,
        // nLength] with no more rows. Example: if width 100 gives 2 rows and any width from 70 up
        // also gives 2, the result is measured at 70.
        const int nRows = Wrap(nLength);
        int nLow = 0, nHigh = std::max(nLength, 0);
        while (nLow < nHigh) {
            const int nMid = (nLow + nHigh) / 2;
            if (Wrap(nMid) <= nRows)
                nHigh = nMid;
            else
                nLow = nMid + 1;
        }
        // Wrapped once more so the records hold the shape for the width found, not the last width
        // tried.
        return WrapAndMeasure(nHigh);
    }

    // The width whose wrapped height is nHeight, searched between the narrowest and widest shapes.
    CSize FitHeight(int nHeight) {
        // Wrapping at 0 gives the narrowest shape and at kUnlimited the widest; the search only
        // tries widths between them.
        int nLow = WrapAndMeasure(0).cx, nHigh = WrapAndMeasure(kUnlimited).cx;
        while (nLow < nHigh) {
            const int nMid = (nLow + nHigh) / 2;
            const CSize sz = WrapAndMeasure(nMid);
            // A taller shape needs a wider bar, a lower one a narrower bar; an exact height ends
            // the search at once.
            if (sz.cy == nHeight) return sz;
            if (sz.cy > nHeight)
                nLow = nMid + 1;
            else
                nHigh = nMid;
        }
        return WrapAndMeasure(nHigh);
    }

    // The narrowest width not lower than the height it gives.
    CSize FitSquare() {
        int nLow = WrapAndMeasure(0).cx, nHigh = WrapAndMeasure(kUnlimited).cx;
        while (nLow < nHigh) {
            const int nMid = (nLow + nHigh) / 2;
            const CSize sz = WrapAndMeasure(nMid);
            // Too tall for its width: try wider.
            if (sz.cy > sz.cx)
                nLow = nMid + 1;
            else
                nHigh = nMid;
        }
        return WrapAndMeasure(nHigh);
    }

private:
    std::vector<LayoutRecord>& m_records;
    DWORD& m_dwMode;
    CSize m_szSeparator;
    BOOL m_bColumns;
};

// Large buttons laid out in columns of up to three, shrunk step by step until the bar fits.
class CLargeButtonLayout {
public:
    CLargeButtonLayout(std::vector<LayoutRecord>& records, CDC* pDC, BOOL bVertical, int nColumnHeight)
        : m_records(records), m_pDC(pDC), m_bVertical(bVertical), m_nColumnHeight(nColumnHeight) {}

    // Lays the columns out and returns the size; controls whose style changed are measured again.
    CSize Columns() {
        // cy starts at the column height, so a bar with short columns is still a full column high.
        int nLeft = 0, nColumnWidth = 0, y = 0, cx = 0, cy = m_nColumnHeight;
        BOOL bFirst = TRUE;
        for (LayoutRecord& r : m_records) {
            if (!r.bVisible || r.bHidden) continue;
            // Reduce and Fit change styles, so a record whose style differs from the one it was
            // measured with is measured again.
            if (r.pControl->GetStyle() != r.nStyle) {
                r.nStyle = r.pControl->GetStyle();
                r.sz = r.pControl->GetSize(m_pDC);
            }
            const CSize sz = m_bVertical ? CSize(r.sz.cy, r.sz.cx) : r.sz;
            // A record stacks below the one before only if it fits in the column, does not begin a
            // group and is not a caption-below button, which always gets a column of its own.
            const BOOL bBelow = !bFirst && r.nStyle != CKLVControl::styleCaptionBelow && !r.bBeginGroup &&
                                y + sz.cy <= m_nColumnHeight;
            if (!bFirst && !bBelow) {
                // Columns are separated by a fixed 6 when the new column begins a group.
                nLeft += nColumnWidth + (r.bBeginGroup ? 6 : 0);
                nColumnWidth = 0, y = 0;
            }
            r.bWrap = !bFirst && !bBelow;
            const CRect rc(nLeft, y, nLeft + sz.cx, y + sz.cy);
            // For vertical bars the horizontal layout is transposed, so "left" becomes "top".
            r.rc = m_bVertical ? CRect(rc.top, rc.left, rc.bottom, rc.right) : rc;
            y += sz.cy;
            nColumnWidth = std::max<int>(nColumnWidth, sz.cx);
            cx = std::max<int>(cx, rc.right);
            cy = std::max<int>(cy, rc.bottom);
            bFirst = FALSE;
        }
        return m_bVertical ? CSize(cy, cx) : CSize(cx, cy);
    }
    int Extent(CSize sz) const { return m_bVertical ? sz.cy : sz.cx; }

    // One step of the reduction; FALSE when no triple is left to shrink.
    BOOL Reduce() {
        // Triples are built backwards from the end: for each visible record e, it and the two
        // visible records before it, kept only if e and the middle one do not begin a group, so
        // all three lie in one group.
        std::vector<std::vector<int>> triples;
        for (int e = static_cast<int>(m_records.size()) - 1; e >= 0; --e) {
            std::vector<int> triple;
            for (int i = e; i >= 0 && triple.size() < 3; --i)
                if (m_records[i].bVisible && !m_records[i].bHidden) triple.push_back(i);
            if (triple.size() == 3 && triple[0] == e && !m_records[triple[0]].bBeginGroup &&
                !m_records[triple[1]].bBeginGroup)
                triples.push_back(triple);
        }
        auto styleOf = [&](int i) { return m_records[i].pControl->GetStyle(); };
        auto count = [&](const std::vector<int>& t, int nStyle) {
            int n = 0;
            for (int i : t) n += styleOf(i) == nStyle;
            return n;
        };
        auto apply = [&](const std::vector<int>& t, int nStyle) {
            for (int i : t) m_records[i].pControl->SetStyle(nStyle);
            return TRUE;
        };
        // Reduction order: first a triple of caption-below buttons becomes icon-and-caption, then
        // any triple holding a caption-below button.
        for (const auto& t : triples)
            if (count(t, CKLVControl::styleCaptionBelow) == 3) return apply(t, CKLVControl::styleIconAndCaption);
        for (const auto& t : triples)
            if (count(t, CKLVControl::styleCaptionBelow) > 0) return apply(t, CKLVControl::styleIconAndCaption);
        // Last, three icon-and-caption buttons stacked in one column become icons only; each call
        // changes one triple, the one nearest the end of the bar.
        for (const auto& t : triples) {
            const LONG nEdge = m_bVertical ? m_records[t[0]].rc.top : m_records[t[0]].rc.left;
            BOOL bColumn = count(t, CKLVControl::styleIconAndCaption) == 3;
            for (int i : t) bColumn = bColumn && (m_bVertical ? m_records[i].rc.top : m_records[i].rc.left) == nEdge;
            if (bColumn) return apply(t, CKLVControl::styleIcon);
        }
        return FALSE;
    }

    CSize Fit(int nLength, DWORD& dwMode, int nLargeIconWidth) {
        for (LayoutRecord& r : m_records) {
            if (!r.bVisible) continue;
            const int nImageId = r.pControl->GetImageId();
            // A control is a large button only if its image has an icon of the large width.
            const BOOL bLarge = nImageId > 0 && KLVImageManager()->HasIconOfWidth(static_cast<UINT>(nImageId), nLargeIconWidth);
            r.pControl->SetStyle(bLarge ? CKLVControl::styleCaptionBelow : CKLVControl::styleIconAndCaption);
        }
        CSize sz = Columns();
        // If the bar fits with every large button at full size, no reduction is done.
        if (Extent(sz) <= nLength) return sz;
        dwMode |= CKLVControls::modeStretch;
        while (Extent(sz) >= nLength && Reduce()) sz = Columns();
        // Records past nLength are hidden only when modeHideWrap asks for it; the first visible
        // record is always kept.
        if (Extent(sz) < nLength || !(dwMode & CKLVControls::modeHideWrap)) return sz;
        BOOL bFirst = TRUE;
        for (LayoutRecord& r : m_records) {
            if (!r.bVisible) continue;
            if (!bFirst && (m_bVertical ? r.rc.bottom : r.rc.right) > nLength) {
                r.pControl->SetStyle(CKLVControl::styleIcon);
                r.bHidden = TRUE;
            }
            bFirst = FALSE;
        }
        return Columns();
    }

private:
    std::vector<LayoutRecord>& m_records;
    CDC* m_pDC;
    BOOL m_bVertical;
    int m_nColumnHeight;
};

// Axis helpers: "along" is the row direction (x, or y for vertical docking).
struct Axis {
    BOOL bVertical;
    // These return references, so callers can assign through them to one side of a rectangle.
    LONG& Start(CRect& rc) const { return bVertical ? rc.top : rc.left; }
    LONG& End(CRect& rc) const { return bVertical ? rc.bottom : rc.right; }
    LONG& CrossStart(CRect& rc) const { return bVertical ? rc.left : rc.top; }
    LONG& CrossEnd(CRect& rc) const { return bVertical ? rc.right : rc.bottom; }
    void Shift(CRect& rc, int d) const { rc.OffsetRect(bVertical ? 0 : d, bVertical ? d : 0); }
};

// The rows of the laid-out records: [first, last) index ranges of visible, shown records.
std::vector<std::vector<int>> Rows(const std::vector<LayoutRecord>& records) {
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        const LayoutRecord& r = records[i];
        if (!r.bVisible || r.bHidden) continue;
        // A row starts at the first shown record and at every record marked bWrap; hidden and
        // invisible records belong to no row.
        if (rows.empty() || r.bWrap) rows.emplace_back();
        rows.back().push_back(i);
    }
    return rows;
}

void BandAndCentre(std::vector<LayoutRecord>& records, const CRect& rcInner, BOOL bVertical, BOOL bCentre) {
    const Axis axis{bVertical};
    const auto rows = Rows(records);
    for (const auto& row : rows) {
        LONG nTop = LONG_MAX, nBottom = LONG_MIN;
        for (int i : row) {
            nTop = std::min(nTop, axis.CrossStart(records[i].rc));
            nBottom = std::max(nBottom, axis.CrossEnd(records[i].rc));
        }
        CRect rcBand = rcInner;
        // With several rows each band spans just its own row; a single row gets the whole inner
        // rectangle across.
        if (rows.size() > 1) axis.CrossStart(rcBand) = nTop, axis.CrossEnd(rcBand) = nBottom;
        for (int i : row) {
            LayoutRecord& r = records[i];
            r.rcRow = rcBand;
            if (!bCentre) continue;
            // Moves the record so it is centred across its band. Example: band 0 to 22, record 2
            // to 18 gives (22 - 16) / 2 - 2 = 1, so the record moves to 3 to 19.
            const int nOffset = ((axis.CrossEnd(rcBand) - axis.CrossStart(rcBand)) -
                                 (axis.CrossEnd(r.rc) - axis.CrossStart(r.rc))) / 2 -
                                (axis.CrossStart(r.rc) - axis.CrossStart(rcBand));
            r.rc.OffsetRect(bVertical ? nOffset : 0, bVertical ? 0 : nOffset);
        }
    }
}

void AlignAndStretch(std::vector<LayoutRecord>& records, const CRect& rcInner, BOOL bVertical) {
    const Axis axis{bVertical};
    auto rows = Rows(records);
    if (rows.empty()) return;
    CRect rcEdge = rcInner;
    // Trailing right-aligned controls go against the inner end of the last row.
    std::vector<int>& last = rows.back();
    // Starting from the end, right-aligned records are pushed one after another against the inner
    // end.
    LONG nEnd = axis.End(rcEdge);
    size_t nAligned = 0;
    for (auto it = last.rbegin(); it != last.rend(); ++it) {
        LayoutRecord& r = records[*it];
        if (!(r.pControl->GetFlags() & CKLVControl::flagRightAlign)) break;
        const LONG nSize = axis.End(r.rc) - axis.Start(r.rc);
        // A record that would pass the inner start stays where it is, and so does every record
        // before it.
        if (nEnd - nSize < axis.Start(rcEdge)) break;
        axis.Shift(r.rc, nEnd - axis.End(r.rc));
        nEnd -= nSize;
        ++nAligned;
        // The row's first record has been aligned, so the whole row is aligned and nothing is left
        // to stretch in it.
        if (r.bWrap) break;
    }
    for (size_t nRow = rows.size(); nRow-- > 0;) {
        std::vector<int>& row = rows[nRow];
        // In the last row the right-aligned records are left out of stretching.
        const size_t nCount = row.size() - (nRow + 1 == rows.size() ? nAligned : 0);
        if (nCount == 0) continue;
        // Stretching fills up to the first right-aligned record, or else to the inner end.
        const LONG nLimit = nRow + 1 == rows.size() && nAligned ? axis.Start(records[row[nCount]].rc)
                                                                 : axis.End(rcEdge);
        int nSpare = nLimit - axis.End(records[row[nCount - 1]].rc);
        int nStretched = 0;
        for (size_t k = 0; k < nCount; ++k)
            nStretched += (records[row[k]].pControl->GetFlags() & CKLVControl::flagControlStretched) ? 1 : 0;
        if (nSpare <= 0 || nStretched == 0) continue;
        int nShift = 0;
        for (size_t k = 0; k < nCount; ++k) {
            LayoutRecord& r = records[row[k]];
            // Each record moves by the growth of the stretched records before it, then grows
            // itself.
            axis.Shift(r.rc, nShift);
            if (!(r.pControl->GetFlags() & CKLVControl::flagControlStretched)) continue;
            // The share is computed again each time, so the remainder goes to the later records.
            // Example: 10 spare over 3 gives 3, then 7 / 2 = 3, then 4.
            const int nAdd = nSpare / nStretched;
            nSpare -= nAdd, --nStretched;
            axis.End(r.rc) += nAdd;
            nShift += nAdd;
        }
    }
}

}  // namespace

CSize CKLVControls::CalcDynamicSize(CDC* pDC, int nLength, DWORD& dwMode, const CRect& rcBorder, int nMinSize) {
    // A set with a parent uses its host's paint manager, otherwise the global one.
    CKLVPaintManager* pPaintManager =
        m_pParent ? ParentHost()->GetPaintManager() : CKLVPaintManager::GetGlobalPaintManager();
    // The returned separator size gives the gaps between groups and rows; 6 by 6 without a paint
    // manager.
    const CSize szSeparator = pPaintManager ? pPaintManager->DrawSeparator(pDC, ParentHost(), nullptr, FALSE) : CSize(6, 6);
    for (int i = GetCount() - 1; i >= 0; --i)
        if (CKLVControl* pControl = GetAt(i)) pControl->PrepareDynamicLayout(static_cast<int>(dwMode));
    const CSize szBorders(rcBorder.left + rcBorder.right, rcBorder.top + rcBorder.bottom);
    if (GetVisibleCount(0) == 0) {
        // With no visible control the content area is a fixed 23 by 22 plus borders, raised to
        // nMinSize across the dock direction.
        CSize sz(szBorders.cx + 23, szBorders.cy + 22);
        if (dwMode & modeHorzDock)
            sz.cy = std::max<int>(sz.cy, nMinSize);
        else
            sz.cx = std::max<int>(sz.cx, nMinSize);
        return sz;
    }

    std::vector<LayoutRecord> records;
    records.reserve(static_cast<size_t>(GetCount()));
    for (int i = 0; i < GetCount(); ++i) {
        CKLVControl* pControl = GetAt(i);
        const BOOL bVisible = pControl->IsVisible(CKLVControl::hideWrap);
        records.push_back({pControl->GetRect(), pControl->GetRowRect(), bVisible ? pControl->GetSize(pDC) : CSize(0, 0),
                           bVisible, FALSE, FALSE, pControl->GetBeginGroup(), pControl->GetStyle(), pControl});
    }
    // Stretching asked for by the caller, not the wrapping this pass reports in the same bit.
    const BOOL bStretch = (dwMode & modeStretch) != 0;
    const int nMRUWidth = m_pParent ? ParentHost()->GetMRUWidth() : kUnlimited;
    // With modeMRULength the host's MRU width, not nLength, is the width to wrap at.
    const int nWrapWidth = (dwMode & modeMRULength) ? nMRUWidth : nLength;
    const BOOL bVertical = (dwMode & modeVertDock) != 0;
    CToolBarLayout layout(records, dwMode, szSeparator);
    const BOOL bLargeButtons = m_pParent && (ParentHost()->GetFlags() & CKLVControlHost::flagLargeButtons);
    CSize sz;
    if (bLargeButtons) {
        const CSize szLargeIcon = ParentHost()->GetLargeIconSize(pPaintManager->m_bAutoResizeIcons);
        // A column holds the large icon plus the split drop-down width and 7.
        const int nColumnHeight = pPaintManager->GetSplitDropDownWidth() + szLargeIcon.cy + 7;
        CLargeButtonLayout large(records, pDC, bVertical, nColumnHeight);
        const int nAcross = bVertical ? szBorders.cy : szBorders.cx;
        sz = large.Fit(nWrapWidth - nAcross, dwMode, szLargeIcon.cx);
    } else if (dwMode & modeWrapGroups) {
        sz = layout.WrapAndMeasure(nMRUWidth);
        // Without an MRU limit, a shape more than three times taller than wide is fitted towards a
        // square; otherwise the bar is wrapped again at its own measured width.
        if (sz.cy > 3 * sz.cx && nMRUWidth == kUnlimited)
            sz = layout.FitSquare();
        else
            sz = layout.WrapAndMeasure(sz.cx);
    } else if (dwMode & modeHorzDock) {
        sz = layout.WrapAndMeasure(nWrapWidth - rcBorder.left - rcBorder.right);
    } else if (bVertical) {
        sz = layout.WrapAndMeasure(nWrapWidth - rcBorder.top - rcBorder.bottom);
    } else if (dwMode & modeLengthIsHeight) {
        // Floating bars are fitted to the asked height or, by default, to the asked width.
        sz = layout.FitHeight(nLength - rcBorder.top - rcBorder.bottom);
    } else {
        sz = layout.FitWidth(nLength - rcBorder.left - rcBorder.right);
    }

    // nMinSize is applied across the dock direction: height for horizontal docking, width
    // otherwise.
    if (nMinSize > 0) {
        if (dwMode & modeHorzDock)
            sz.cy = std::max<int>(sz.cy, nMinSize - szBorders.cy);
        else
            sz.cx = std::max<int>(sz.cx, nMinSize - szBorders.cx);
    }
    // A stretched bar takes at least the whole wrap length.
    if (bStretch) {
        if (bVertical)
            sz.cy = std::max<int>(sz.cy, nWrapWidth - szBorders.cy);
        else
            sz.cx = std::max<int>(sz.cx, nWrapWidth - szBorders.cx);
    }
    const CSize szContent = sz;
    sz += szBorders;
    // Without modeCommit only the size is returned; no control is changed.
    if (!(dwMode & modeCommit)) return sz;

    for (LayoutRecord& r : records)
        r.rc.OffsetRect(rcBorder.left + (bVertical ? szContent.cx : 0), rcBorder.top);
    const CRect rcInner(rcBorder.left, rcBorder.top, sz.cx - rcBorder.right, sz.cy - rcBorder.bottom);
    BandAndCentre(records, rcInner, bVertical, !bLargeButtons);
    // Large buttons are neither centred across their bands nor right-aligned or stretched.
    if (!bLargeButtons) AlignAndStretch(records, rcInner, bVertical);
    for (LayoutRecord& r : records) {
        r.pControl->SetHideFlag(CKLVControl::hideWrap, r.bHidden);
        r.pControl->m_rcRow = r.rcRow;
        // A hidden control keeps its previous rectangle; only its hide flag, row and wrap state
        // change.
        if (!r.bHidden) r.pControl->SetRect(r.rc);
        r.pControl->m_bWrap = r.bWrap;
    }
    return sz;
}

CSize CKLVControls::CalcPopupSize(CDC* pDC, int nMaxHeight, const CRect& rcBorder) {
    CRect rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    CKLVPaintManager* pPaintManager =
        m_pParent ? ParentHost()->GetPaintManager() : CKLVPaintManager::GetGlobalPaintManager();
    const CSize szSeparator = pPaintManager ? pPaintManager->DrawSeparator(pDC, ParentHost(), nullptr, FALSE) : CSize(6, 6);
    // The host is reset to one column here and set multi-line only if a column break happens.
    if (m_pParent) ParentHost()->SetMultiLine(FALSE);
    const int nMaxWidth = rcWork.right / 3;

    int x = rcBorder.left, y = rcBorder.top, nColumnWidth = 0, nBottom = rcBorder.top;
    std::vector<CKLVControl*> column;
    auto finishColumn = [&]() {
        for (CKLVControl* pControl : column) {
            CRect rc = pControl->GetRect();
            rc.right = rc.left + nColumnWidth;
            pControl->SetRect(rc);
        }
    };
    std::vector<std::pair<CKLVControl*, int>> columnOf;
    int nColumnLeft = x;
    for (int i = 0; i < GetCount(); ++i) {
        CKLVControl* pControl = GetAt(i);
        // Controls whose parent is not this set's parent are skipped.
        if (pControl->GetParent() != m_pParent) continue;
        // The hideExpand flag is cleared before visibility is tested.
        pControl->SetHideFlag(CKLVControl::hideExpand, FALSE);
        if (!pControl->IsVisible()) continue;
        CSize sz = pControl->GetSize(pDC);
        pControl->m_bWrap = FALSE;
        const BOOL bFirstInColumn = column.empty();
        // A column breaks on a forced wrap or when the control would pass nMaxHeight less the
        // bottom border, never on a column's first control. Example: border 2, nMaxHeight 100 and
        // controls 20 high: after four, y is 82, and 82 + 20 > 98 starts a new column.
        const BOOL bBreak = !bFirstInColumn && ((pControl->GetFlags() & CKLVControl::flagWrapRow) ||
                                                (nMaxHeight > 0 && y + sz.cy > nMaxHeight - rcBorder.bottom));
        if (bBreak) {
            // The finished column's controls are all widened to its widest control.
            finishColumn();
            column.clear();
            // A new column that begins a group is moved over by the separator width.
            x += nColumnWidth + (pControl->GetBeginGroup() ? szSeparator.cx : 0);
            nColumnLeft = x;
            y = rcBorder.top;
            nColumnWidth = 0;
            pControl->m_bWrap = TRUE;
            if (m_pParent) ParentHost()->SetMultiLine(TRUE);
        } else if (pControl->GetBeginGroup() && !bFirstInColumn) {
            y += szSeparator.cy;
        }
        sz.cx = std::min<int>(sz.cx, nMaxWidth);
        pControl->SetRect(CRect(x, y, x + sz.cx, y + sz.cy));
        y += sz.cy;
        nBottom = std::max(nBottom, y);
        nColumnWidth = std::max<int>(nColumnWidth, sz.cx);
        column.push_back(pControl);
        columnOf.emplace_back(pControl, nColumnLeft);
    }
    finishColumn();
    // Content is at least 24 wide, and 22 high when no control was placed.
    const int nContentWidth = std::max<int>(x + nColumnWidth - rcBorder.left, 24);
    int nContentHeight = static_cast<int>(nBottom - rcBorder.top);
    if (nContentHeight == 0) nContentHeight = 22;
    for (const auto& entry : columnOf) {
        const CRect rc = entry.first->GetRect();
        // Each control's row rectangle spans its own width and the full content height.
        entry.first->m_rcRow = CRect(rc.left, rcBorder.top, rc.right, rcBorder.top + nContentHeight);
    }
    return CSize(nContentWidth + rcBorder.left + rcBorder.right, nContentHeight + rcBorder.top + rcBorder.bottom);
}
