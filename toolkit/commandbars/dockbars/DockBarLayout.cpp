// SPDX-License-Identifier: Apache-2.0
// The layout of a dock bar's rows: each row keeps its bars at their last docked places, pushed
// apart where they overlap; a row that is too long shrinks the bars that may hide controls and
// then moves its last bar to a new line; the dock bar takes its strip of the frame.
#include "toolkit/commandbars/dockbars/DockBar.h"

#include "classlib/ControlBar.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/ToolBar.h"
#include "toolkit/commandbars/ToolBarTracker.h"

#include <algorithm>

namespace {

const DWORD kHideWrap = CKLVControls::modeHideWrap;
// The bar styles' alignment bits.
const DWORD alignTop = 0x2000;
// Of the edge styles, only top's holds alignTop and only left's holds alignLeft, so OnSizeParent
// gives those two the start of the frame's rectangle and the others its end.
const DWORD alignLeft = 0x1000;

// Rectangles are worked on with the row running along x: a vertical dock bar's are swapped.
CRect Swapped(const CRect& rc) { return CRect(rc.top, rc.left, rc.bottom, rc.right); }

int Along(const CSize& sz, BOOL bHorz) { return bHorz ? sz.cx : sz.cy; }
int Across(const CSize& sz, BOOL bHorz) { return bHorz ? sz.cy : sz.cx; }

}  // namespace

DWORD CKLVDockBar::GetBarLayoutMode(const CKLVCommandBar* pBar) const {
    DWORD dwMode = IsHorizontal() ? CKLVControls::modeHorzDock | CKLVControls::modeHorz : CKLVControls::modeVertDock;
    if (pBar->m_nFlags & CKLVToolBar::flagStretched) dwMode |= CKLVControls::modeStretch;
    // Customising entered other than by the switch lets every control show.
    const BOOL bWithheld = m_pCommandBars && m_pCommandBars->IsCustomizeModeEnteredDirectly();
    if ((pBar->m_nFlags & CKLVToolBar::flagHideWrap) && !bWithheld) dwMode |= kHideWrap;
    return dwMode;
}

void CKLVDockBar::GetVisibleRowBars(int nPosition, CPtrArray& arrBars) const {
    // Steps back to the null that opens the row; the index of a null stays where it is, so it
    // names the row that null opens.
    int nStart = std::min(nPosition, GetEntryCount() - 1);
    while (nStart > 0 && GetEntry(nStart)) --nStart;
    std::vector<std::pair<CRect, CKLVCommandBar*>> row;
    for (int i = nStart + 1; i < GetEntryCount() && GetEntry(i); ++i) {
        CKLVCommandBar* pBar = GetEntry(i);
        if (!pBar->IsVisible() || !pBar->GetSafeHwnd()) continue;
        CRect rc;
        pBar->GetWindowRect(&rc);
        row.emplace_back((m_dwStyle & styleVertical) ? Swapped(rc) : rc, pBar);
    }
    // Vertical rectangles are swapped, so this sorts by top; the stable sort keeps array order for
    // bars that start at the same place.
    std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.first.left < b.first.left; });
    for (const auto& entry : row) arrBars.Add(entry.second);
}

CSize CKLVDockBar::CalcFixedLayout(int nLength, DWORD dwMode, AFX_SIZEPARENTPARAMS* lpLayout) {
    const BOOL bHorz = (dwMode & CKLVControls::modeHorz) != 0;
    CSize size(0, 0);
    if (dwMode & CKLVControls::modeStretch) size = bHorz ? CSize(32767, 0) : CSize(0, 32767);
    // The bars are this window's children: they move in a deferred positioning of their own.
    AFX_SIZEPARENTPARAMS layout = {};
    // With no caller deferral, or no lpLayout, the local hDWP stays null and rows are only
    // measured, never moved.
    if (lpLayout && lpLayout->hDWP) layout.hDWP = ::BeginDeferWindowPos(GetEntryCount());
    int x = 0, y = 0;
    std::vector<CKLVToolBar*> row;
    for (int i = 1; i < GetEntryCount(); ++i) {
        if (CKLVCommandBar* pBar = GetEntry(i)) {
            auto* pToolBar = DYNAMIC_DOWNCAST(CKLVToolBar, pBar);
            if (pToolBar && pToolBar->IsVisible() && pToolBar->GetSafeHwnd()) row.push_back(pToolBar);
            continue;
        }
        if (row.empty()) continue;
        const int nThickness = CalcRowsLayout(row, x, y, nLength, &layout);
        if (IsHorizontal()) {
            y += nThickness;
            size.cy = std::max<int>(size.cy, y);
        } else {
            x += nThickness;
            size.cx = std::max<int>(size.cx, x);
        }
        row.clear();
    }
    if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
    return size;
}

int CKLVDockBar::CalcRowsLayout(std::vector<CKLVToolBar*> row, int x, int y, int nLength,
                                AFX_SIZEPARENTPARAMS* lpLayout) {
    int nTotal = 0;
    std::vector<CKLVToolBar*> overflow;
    // Each failure moves the bar furthest along into the overflow and retries; once the line fits,
    // the overflow becomes the next line, so A, B, C too long for one line give A, B, then C, and
    // the total is both thicknesses. A lone bar always fits because ShrinkRow fails only with more
    // than one, so the loop ends.
    for (;;) {
        int nFailing = -1;
        const int nThickness = CalcRowLayout(row, x, y, nLength, lpLayout, nFailing);
        if (nThickness < 0) {
            overflow.push_back(row[static_cast<size_t>(nFailing)]);
            // nFailing is the bar's index in row, as PlaceRowItems numbers the items, so erasing
            // by it removes that bar.
            row.erase(row.begin() + nFailing);
            continue;
        }
        nTotal += nThickness;
        (IsHorizontal() ? y : x) += nThickness;
        if (overflow.empty()) return nTotal;
        row.swap(overflow);
        overflow.clear();
    }
}

std::vector<KLVDockBarInfo> CKLVDockBar::PlaceRowItems(const std::vector<CKLVToolBar*>& row, int nAcross,
                                                       int nLength) const {
    const BOOL bHorz = IsHorizontal();
    std::vector<KLVDockBarInfo> items;
    for (size_t i = 0; i < row.size(); ++i) {
        CKLVToolBar* pBar = row[i];
        // Each bar is measured for the full length and placed at its remembered spot along the
        // row, or at 0 without a tracker; its thickness runs across from nAcross.
        const CSize sz = pBar->CalcDockingLayout(nLength, GetBarLayoutMode(pBar), 0);
        CKLVToolBarTracker* pTracker = pBar->GetTracker();
        const int nAlong = pTracker ? (bHorz ? pTracker->m_rcLastDocked.left : pTracker->m_rcLastDocked.top) : 0;
        const CRect rc(nAlong, nAcross, nAlong + Along(sz, bHorz), nAcross + Across(sz, bHorz));
        items.push_back({pBar, rc, rc, static_cast<int>(i), 0, 0});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const KLVDockBarInfo& a, const KLVDockBarInfo& b) { return a.rcBar.left < b.rcBar.left; });
    return items;
}

void CKLVDockBar::PushApart(std::vector<KLVDockBarInfo>& items, int nLength) {
    // The bar earlier in the row list keeps its place; the later one yields.
    LONG nPreviousRight = 0;
    BOOL bPreviousMoved = TRUE;
    for (size_t k = 0; k < items.size(); ++k) {
        CRect& rc = items[k].rcBar;
        BOOL bMoved = FALSE;
        // First pass, forward: an overlapping bar moves right past the one before it when that one
        // moved too or comes earlier in the row list. At k = 0 bPreviousMoved is TRUE, so items[k
        // - 1] is not read, and a negative left goes to 0.
        if (rc.left < nPreviousRight && (bPreviousMoved || items[k - 1].nIndex < items[k].nIndex)) {
            rc.OffsetRect(nPreviousRight - rc.left, 0);
            bMoved = TRUE;
        }
        bPreviousMoved = bMoved;
        nPreviousRight = rc.right;
    }
    LONG nLimit = nLength;
    BOOL bNextMoved = TRUE;
    for (size_t k = items.size(); k-- > 0;) {
        CRect& rc = items[k].rcBar;
        BOOL bMoved = FALSE;
        // Second pass, backward from nLength under the same rule: a bar at 80..120 in a 100-pixel
        // row is pulled to 60..100, and the bar before it must end by 60.
        if (rc.right > nLimit && (bNextMoved || items[k + 1].nIndex < items[k].nIndex)) {
            rc.OffsetRect(nLimit - rc.right, 0);
            bMoved = TRUE;
        }
        bNextMoved = bMoved;
        nLimit = rc.left;
    }
    nPreviousRight = 0;
    // The last pass clears any overlap that is left, with no conditions; the row may still run
    // past nLength, which CalcRowLayout checks.
    for (KLVDockBarInfo& item : items) {
        if (item.rcBar.left < nPreviousRight) item.rcBar.OffsetRect(nPreviousRight - item.rcBar.left, 0);
        nPreviousRight = item.rcBar.right;
    }
}

BOOL CKLVDockBar::ShrinkRow(std::vector<KLVDockBarInfo>& items, int nLength) const {
    const BOOL bHorz = IsHorizontal();
    int nOffset = 0;
    for (KLVDockBarInfo& item : items) {
        const DWORD dwMode = GetBarLayoutMode(item.pBar);
        // Hide-wrap bars may shrink to what they measure at length 1; other bars keep their
        // current width.
        item.nMinLength = (dwMode & kHideWrap)
                              ? Along(static_cast<CKLVToolBar*>(item.pBar)->CalcDockingLayout(1, dwMode, 0), bHorz)
                              : item.rcBar.Width();
        // nMinOffset is the sum of the minimum lengths before the bar, the room the earlier bars
        // need.
        item.nMinOffset = nOffset;
        nOffset += item.nMinLength;
    }
    LONG nLimit = nLength;
    // Packs from the end, so each bar ends where the next begins and the last ends at nLength. A
    // bar's start is the smaller of its requested and current left, kept within its current width
    // and after nMinOffset, then pulled left to reach its minimum; if that crosses nMinOffset the
    // row cannot hold the bars.
    for (size_t k = items.size(); k-- > 0;) {
        KLVDockBarInfo& item = items[k];
        // Length 100, A fixed at 0..60, B requested at 50 and pushed to 60..130 with minimum 20:
        // nLeft = min(50, 60) = 50, raised to nMinOffset 60, so B becomes 60..100 and A keeps
        // 0..60.
        LONG nLeft = std::min(item.rcRequested.left, item.rcBar.left);
        nLeft = std::max<LONG>(nLeft, nLimit - item.rcBar.Width());
        nLeft = std::max<LONG>(nLeft, item.nMinOffset);
        if (nLimit - nLeft < item.nMinLength) nLeft = nLimit - item.nMinLength;
        if (nLeft < item.nMinOffset && items.size() > 1) return FALSE;
        // A lone bar never fails; its start is clipped at 0.
        nLeft = std::max<LONG>(nLeft, 0);
        item.rcBar.left = nLeft;
        item.rcBar.right = nLimit;
        nLimit = nLeft;
    }
    return TRUE;
}

int CKLVDockBar::CalcRowLayout(const std::vector<CKLVToolBar*>& row, int x, int y, int nLength,
                               AFX_SIZEPARENTPARAMS* lpLayout, int& nFailing) {
    const BOOL bHorz = IsHorizontal();
    std::vector<KLVDockBarInfo> items = PlaceRowItems(row, bHorz ? y : x, nLength);
    PushApart(items, nLength);
    // Only a row whose last bar still runs past nLength is shrunk; callers pass a nonempty row,
    // which back() needs.
    if (items.back().rcBar.right > nLength && !ShrinkRow(items, nLength)) {
        nFailing = items.back().nIndex;
        return -1;
    }
    int nThickness = 0;
    for (const KLVDockBarInfo& item : items) {
        const CSize sz = static_cast<CKLVToolBar*>(item.pBar)->CalcDockingLayout(item.rcBar.Width(),
                                                                                 GetBarLayoutMode(item.pBar), 0);
        nThickness = std::max(nThickness, Across(sz, bHorz));
    }
    if (lpLayout->hDWP) CommitRow(items, nLength, nThickness, lpLayout);
    return nThickness;
}

void CKLVDockBar::CommitRow(const std::vector<KLVDockBarInfo>& items, int nLength, int nThickness,
                            AFX_SIZEPARENTPARAMS* lpLayout) {
    const BOOL bHorz = IsHorizontal();
    LONG nPreviousRight = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        auto* pBar = static_cast<CKLVToolBar*>(items[k].pBar);
        CRect rc = items[k].rcBar;
        DWORD dwMode = GetBarLayoutMode(pBar) | CKLVControls::modeCommit;
        if (pBar->m_nFlags & CKLVToolBar::flagStretchShared) {
            // Shares the row: it reaches to the next bar.
            rc.left = k == 0 ? 0 : std::min(rc.left, nPreviousRight);
            rc.right = k + 1 < items.size() ? items[k + 1].rcBar.left : nLength;
            dwMode |= CKLVControls::modeStretch;
        }
        nPreviousRight = items[k].rcBar.right;
        const CSize sz = pBar->CalcDockingLayout(rc.Width(), dwMode, nThickness);
        // For a vertical bar sz.cy is the length along, so the size is swapped into row space and
        // the rectangle swapped back to the window's.
        CRect rcWindow(rc.TopLeft(), bHorz ? sz : CSize(sz.cy, sz.cx));
        if (!bHorz) rcWindow = Swapped(rcWindow);
        if (CKLVToolBarTracker* pTracker = pBar->GetTracker()) pTracker->m_nLastDockPosition = GetPosition();
        CRect rcCurrent;
        pBar->GetWindowRect(&rcCurrent);
        ScreenToClient(&rcCurrent);
        if (rcWindow == rcCurrent) continue;
        AfxRepositionWindow(lpLayout, pBar->GetSafeHwnd(), &rcWindow);
        pBar->Redraw(nullptr, TRUE);
    }
}

LRESULT CKLVDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const CSize szAvailable(pLayout->rect.right - pLayout->rect.left, pLayout->rect.bottom - pLayout->rect.top);
    DWORD dwMode = pLayout->bStretch ? CKLVControls::modeStretch : 0;
    // Style bits 0x04 and 0x01 together select modeMRULength with modeHorz, ahead of the edge's
    // own mode.
    if ((m_dwStyle & 0x04) && (m_dwStyle & 0x01))
        dwMode |= CKLVControls::modeMRULength | CKLVControls::modeHorz;
    else if (m_dwStyle & styleHorizontal)
        dwMode |= CKLVControls::modeHorzDock | CKLVControls::modeHorz;
    else
        dwMode |= CKLVControls::modeVertDock;
    // The length handed down is the available width when horizontal and the height otherwise; the
    // result is clipped to what is available.
    CSize size = CalcFixedLayout((dwMode & CKLVControls::modeHorz) ? szAvailable.cx : szAvailable.cy, dwMode, pLayout);
    size.cx = std::min<int>(size.cx, szAvailable.cx);
    size.cy = std::min<int>(size.cy, szAvailable.cy);
    CPoint ptOrigin(pLayout->rect.left, pLayout->rect.top);
    if (IsHorizontal()) {
        pLayout->sizeTotal.cy += size.cy;
        pLayout->sizeTotal.cx = std::max<int>(pLayout->sizeTotal.cx, size.cx);
        if (m_dwStyle & alignTop) {
            pLayout->rect.top += size.cy;
        } else {
            // Bottom and right bars take the end of the rectangle: with the rectangle's bottom at
            // 600 and a 50-pixel bar, the bar starts at y 550 and the rectangle ends there.
            ptOrigin.y = pLayout->rect.bottom - size.cy;
            pLayout->rect.bottom -= size.cy;
        }
    } else {
        pLayout->sizeTotal.cx += size.cx;
        pLayout->sizeTotal.cy = std::max<int>(pLayout->sizeTotal.cy, size.cy);
        if (m_dwStyle & alignLeft) {
            pLayout->rect.left += size.cx;
        } else {
            ptOrigin.x = pLayout->rect.right - size.cx;
            pLayout->rect.right -= size.cx;
        }
    }
    const CRect rc(ptOrigin, size);
    if (pLayout->hDWP) AfxRepositionWindow(pLayout, m_hWnd, &rc);
    Invalidate(FALSE);
    return 0;
}

void CKLVDockBar::OnRButtonDown(UINT, CPoint point) {
    ClientToScreen(&point);
    if (m_pCommandBars) m_pCommandBars->ContextMenu(nullptr, point);
}

LRESULT CKLVDockBar::OnNcHitTest(CPoint point) {
    // Over a ribbon in the top dock bar the frame's caption beneath reacts.
    if ((m_dwStyle & styleTop) == styleTop && IsRibbonHere()) return HTTRANSPARENT;
    return CWnd::OnNcHitTest(point);
}
