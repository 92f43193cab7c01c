// SPDX-License-Identifier: Apache-2.0
// The status bar's panes: building them from indicator ids, their texts and styles, and the
// partition of the native control they stretch over.
#include "toolkit/statusbar/StatusBar.h"

#include "classlib/Controls.h"
#include "classlib/Dc.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/common/NonClientMetrics.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/tooltips/TooltipHost.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CKLVStatusBar, CControlBar)

namespace {

// Every pane takes this much more than its content in the native partition.
const int kPaneFrame = 6;

}  // namespace

CKLVStatusBar::CKLVStatusBar() : m_pToolTipContext(new CKLVTooltipHost) {
    // The bar has no left, right or bottom border and a 2-pixel top border. Its font is the
    // system's status bar font.
    m_cxLeftBorder = 0;
    m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
    const CKLVNonClientMetrics metrics;
    m_fontStatus.CreateFontIndirect(&metrics.lfStatusFont);
}

CKLVStatusBar::~CKLVStatusBar() {
    // Panes are reference counted, so they are released here rather than deleted.
    for (CKLVStatusBarPane* pPane : m_arrPanes) pPane->InternalRelease();
    m_arrPanes.clear();
    m_pToolTipContext->InternalRelease();
}

BOOL CKLVStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // m_dwStyle keeps only the CBRS_ bits; all other bits go to the window style.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The frame's layout places the bar, not the control itself.
    DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NORESIZE | CCS_NODIVIDER;
    // The size grip is added only when the parent has a sizing frame.
    if (pParentWnd && (pParentWnd->GetStyle() & WS_THICKFRAME)) dwWndStyle |= SBARS_SIZEGRIP;
    return AfxCreateCommonControl(*this, ICC_BAR_CLASSES, STATUSCLASSNAMEA, 0, dwWndStyle, CRect(0, 0, 0, 0),
                                  pParentWnd, nID);
}

BOOL CKLVStatusBar::PreCreateWindow(CREATESTRUCT& cs) {
    // A bottom bar with a top border leaves the border to the native control's frame.
    if ((m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) == CBRS_BOTTOM)
        m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_BORDER_3D);
    cs.style |= WS_CLIPSIBLINGS;
    // Each match is exact on the alignment and border bits together. The first match replaces the
    // border bits and adds CBRS_BORDER_3D, and that 3D bit stops this block from running again.
    if (!(m_dwStyle & CBRS_BORDER_3D)) {
        static const struct {
            DWORD dwAlign, dwBorders;
        } kTranslations[] = {
            {CBRS_LEFT, CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM},
            {CBRS_TOP, CBRS_BORDER_TOP},
            {CBRS_RIGHT, CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM},
            {CBRS_BOTTOM, CBRS_BORDER_BOTTOM},
        };
        for (const auto& translation : kTranslations)
            if ((m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) == translation.dwAlign) {
                m_dwStyle = (m_dwStyle & ~CBRS_BORDER_ANY) | translation.dwBorders | CBRS_BORDER_3D;
                break;
            }
    }
    return CControlBar::PreCreateWindow(cs);
}

CKLVStatusBarPane* CKLVStatusBar::GetPane(int nIndex) const {
    // An index out of range gives null, and the pane lookups below rely on that.
    return IsPaneIndex(nIndex) ? m_arrPanes[static_cast<size_t>(nIndex)] : nullptr;
}

CKLVPaintManager* CKLVStatusBar::GetPaintManager() const {
    if (m_pCommandBars) return m_pCommandBars->GetPaintManager();
    // When there are no command bars, SetTheme(0) runs only if no global paint manager exists yet,
    // and the global manager is then returned.
    if (!CKLVPaintManager::GetGlobalPaintManager()) CKLVPaintManager::SetTheme(0);
    return CKLVPaintManager::GetGlobalPaintManager();
}

BOOL CKLVStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    // Old panes are released first. If a string fails to load, the panes made before it are kept
    // and still laid out.
    RemoveAll();
    BOOL bResult = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        auto* pPane = new CKLVStatusBarPane;
        pPane->m_pStatusBar = this;
        pPane->m_nID = lpIDArray[i];
        // Every pane is marked to send its text at the UpdateAllPanes call at the end.
        pPane->m_nFlags |= CKLVStatusBarPane::flagSendText;
        if (pPane->m_nID == 0) {
            // A pane with id 0 takes a quarter of the screen width, for example 480 pixels on a
            // 1920-pixel screen. If it is the first pane, it also stretches and has no borders.
            pPane->m_cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            if (i == 0) pPane->m_nStyle = CKLVStatusBarPane::styleStretch | CKLVStatusBarPane::styleNoBorders;
        } else if (!pPane->m_strText.LoadString(pPane->m_nID)) {
            pPane->InternalRelease();
            bResult = FALSE;
            break;
        } else {
            // Otherwise the pane's width comes from the loaded text.
            pPane->FitWidthToText();
        }
        m_arrPanes.push_back(pPane);
    }
    // This runs even after a failure, so the panes added so far get their parts.
    UpdateAllPanes(TRUE, TRUE);
    return bResult;
}

void CKLVStatusBar::RemoveAll() {
    for (CKLVStatusBarPane* pPane : m_arrPanes) pPane->InternalRelease();
    m_arrPanes.clear();
    UpdateAllPanes(TRUE, TRUE);
}

int CKLVStatusBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < GetPaneCount(); ++i)
        if (m_arrPanes[static_cast<size_t>(i)]->m_nID == nIDFind) return i;
    return -1;
}

CKLVStatusBarPane* CKLVStatusBar::FindPane(UINT nID) const { return GetPane(CommandToIndex(nID)); }

int CKLVStatusBar::GetVisiblePaneCount() const {
    int nCount = 0;
    for (const CKLVStatusBarPane* pPane : m_arrPanes) nCount += pPane->m_bVisible ? 1 : 0;
    return nCount;
}

int CKLVStatusBar::LastVisibleIndex() const {
    for (int i = GetPaneCount() - 1; i >= 0; --i)
        if (m_arrPanes[static_cast<size_t>(i)]->m_bVisible) return i;
    return -1;
}

void CKLVStatusBar::GetNativeBorders(int& cxBorder, int& cyBorder, int& cxBetween) const {
    int borders[3] = {0, 0, 0};
    // Before the window exists, all three values stay 0. SB_GETBORDERS fills in the horizontal
    // border, the vertical border and the gap between parts.
    if (m_hWnd) ::SendMessageA(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    cxBorder = borders[0];
    cyBorder = borders[1];
    cxBetween = borders[2];
}

BOOL CKLVStatusBar::HasSizeGrip() const { return m_hWnd && (GetStyle() & SBARS_SIZEGRIP) != 0; }

void CKLVStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText) {
    if (!m_hWnd) return;
    if (bUpdateRects) {
        CRect rect;
        GetWindowRect(&rect);
        rect.OffsetRect(-rect.left, -rect.top);
        CalcInsideRect(rect, TRUE);
        int cxBorder, cyBorder, cxBetween;
        GetNativeBorders(cxBorder, cyBorder, cxBetween);

        // cxBetween is added once because the loop below charges a gap after every pane, including
        // the last. For example, an inside width of 500, a gap of 2, and visible panes of width
        // 100 (stretching) and 50 give 502-108-58 = 336 extra pixels. With cxBorder 0, the right
        // edges become 442 and 500.
        int cxExtra = rect.Width() + cxBetween;
        int nStretch = 0, nVisible = 0;
        for (int i = 0; i < GetPaneCount(); ++i) {
            CKLVStatusBarPane* pPane = m_arrPanes[static_cast<size_t>(i)];
            pPane->m_nIndex = i;
            // Hidden panes get visible index -1 and no native part. SetPaneText and GetItemRect
            // use the visible index as the part number.
            pPane->m_nVisibleIndex = pPane->m_bVisible ? nVisible++ : -1;
            if (!pPane->m_bVisible) continue;
            cxExtra -= kPaneFrame + pPane->m_cxText + cxBetween;
            if (pPane->m_nStyle & CKLVStatusBarPane::styleStretch) ++nStretch;
        }

        std::vector<int> rightEdges;
        int x = cxBorder;
        for (CKLVStatusBarPane* pPane : m_arrPanes) {
            if (!pPane->m_bVisible) continue;
            int xRight = x + kPaneFrame + pPane->m_cxText;
            // The extra width is split among the stretching panes, with the last one taking the
            // remainder. For example, 10 pixels among three panes gives 3, 3 and 4. When there is
            // no extra width, panes keep their content width.
            if ((pPane->m_nStyle & CKLVStatusBarPane::styleStretch) && cxExtra > 0) {
                const int cxShare = cxExtra / nStretch;
                xRight += cxShare;
                cxExtra -= cxShare;
            }
            // The count drops even when no extra width was given, so it always equals the number
            // of stretching panes still to come.
            if (pPane->m_nStyle & CKLVStatusBarPane::styleStretch) --nStretch;
            rightEdges.push_back(xRight);
            x = xRight + cxBetween;
        }
        ::SendMessageA(m_hWnd, SB_SETPARTS, rightEdges.size(),
                       reinterpret_cast<LPARAM>(rightEdges.empty() ? nullptr : rightEdges.data()));
        // Child windows are moved after the parts change, because their rectangles are read back
        // from the native control.
        PositionControls();
    }
    if (bUpdateText)
        for (int i = 0; i < GetPaneCount(); ++i) {
            CKLVStatusBarPane* pPane = m_arrPanes[static_cast<size_t>(i)];
            // Only visible panes that are marked to send their text are sent; SetPaneText clears
            // the mark when it sends.
            if (pPane->m_bVisible && (pPane->m_nFlags & CKLVStatusBarPane::flagSendText))
                SetPaneText(i, CString(pPane->m_strText));
        }
}

BOOL CKLVStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    CKLVStatusBarPane* pPane = GetPane(nIndex);
    if (!pPane) return FALSE;
    const CString strNewText = lpszNewText ? lpszNewText : "";
    // Unchanged text on a pane that is not marked to send is a no-op that returns TRUE.
    if (!(pPane->m_nFlags & CKLVStatusBarPane::flagSendText) && pPane->m_strText == strNewText) return TRUE;
    pPane->m_strText = strNewText;
    // A hidden pane stores the new text but returns FALSE.
    if (!pPane->m_bVisible) return FALSE;
    // When bUpdate is FALSE, sending is put off: the text is stored and marked for the next
    // UpdateAllPanes.
    if (!bUpdate) {
        pPane->m_nFlags |= CKLVStatusBarPane::flagSendText;
        return TRUE;
    }
    pPane->m_nFlags &= ~CKLVStatusBarPane::flagSendText;
    if (m_hWnd) {
        // A disabled pane shows nothing in the native control but keeps its text.
        const BOOL bDisabled = (pPane->m_nStyle & CKLVStatusBarPane::styleDisabled) != 0;
        ::SendMessageA(m_hWnd, SB_SETTEXTA, LOWORD(pPane->m_nStyle) | static_cast<UINT>(pPane->m_nVisibleIndex),
                       bDisabled ? 0 : reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(pPane->m_strText)));
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    return TRUE;
}

CString CKLVStatusBar::GetPaneText(int nIndex) const {
    CKLVStatusBarPane* pPane = GetPane(nIndex);
    return pPane ? pPane->m_strText : CString();
}

UINT CKLVStatusBar::GetPaneStyle(int nIndex) const {
    CKLVStatusBarPane* pPane = GetPane(nIndex);
    return pPane ? pPane->m_nStyle : 0;
}

void CKLVStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    CKLVStatusBarPane* pPane = GetPane(nIndex);
    if (!pPane || pPane->m_nStyle == nStyle) return;
    // A change of the stretch bit changes the partition, so the parts are rebuilt with the new
    // style first, without sending text.
    if ((pPane->m_nStyle ^ nStyle) & CKLVStatusBarPane::styleStretch) {
        pPane->m_nStyle = nStyle;
        UpdateAllPanes(TRUE, FALSE);
    }
    pPane->m_nStyle = nStyle;
    // The mark makes SetPaneText send the text even though it is unchanged, so the new style's
    // drawing bits reach the native control.
    pPane->m_nFlags |= CKLVStatusBarPane::flagSendText;
    SetPaneText(nIndex, CString(pPane->m_strText));
}

void CKLVStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    ::SetRectEmpty(lpRect);
    CKLVStatusBarPane* pPane = GetPane(nIndex);
    if (!pPane || !m_hWnd || !pPane->m_bVisible) return;
    // The pane's visible index is its native part number. If the native call fails, the rectangle
    // is left empty.
    if (!::SendMessageA(m_hWnd, SB_GETRECT, static_cast<WPARAM>(pPane->m_nVisibleIndex),
                        reinterpret_cast<LPARAM>(lpRect))) {
        ::SetRectEmpty(lpRect);
        return;
    }
    if (nIndex != LastVisibleIndex()) return;
    // The native control runs the last part to its end; ours ends with its content, or, when
    // it stretches, before the size grip.
    if (!(pPane->m_nStyle & CKLVStatusBarPane::styleStretch)) {
        // For example, a content width of 50 and an edge of 2 give a last part 56 pixels wide.
        lpRect->right = lpRect->left + pPane->m_cxText + 3 * ::GetSystemMetrics(SM_CXEDGE);
        return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    lpRect->right = rcClient.right;
    // The part ends at the client area's right edge, less a small icon's width and one edge when
    // the bar has a size grip.
    if (HasSizeGrip()) lpRect->right -= ::GetSystemMetrics(SM_CXSMICON) + ::GetSystemMetrics(SM_CXEDGE);
}

BOOL CKLVStatusBar::GetFirstPaneRect(LPRECT lpRect) const {
    // With no panes the result is FALSE. Otherwise it is TRUE even when pane 0 is hidden and its
    // rectangle is empty.
    if (GetPaneCount() == 0) return FALSE;
    GetItemRect(0, lpRect);
    return TRUE;
}

CKLVStatusBarPane* CKLVStatusBar::HitTest(CPoint pt, CRect* pRect) const {
    // The first visible pane whose rectangle holds the point is returned, and pRect is filled only
    // on a hit.
    for (int i = 0; i < GetPaneCount(); ++i) {
        if (!m_arrPanes[static_cast<size_t>(i)]->m_bVisible) continue;
        CRect rc;
        GetItemRect(i, &rc);
        if (!rc.PtInRect(pt)) continue;
        if (pRect) *pRect = rc;
        return m_arrPanes[static_cast<size_t>(i)];
    }
    return nullptr;
}

void CKLVStatusBar::PositionControls() {
    const int cxEdge = ::GetSystemMetrics(SM_CXEDGE);
    for (int i = 0; i < GetPaneCount(); ++i) {
        CKLVStatusBarPane* pPane = m_arrPanes[static_cast<size_t>(i)];
        // Only panes with a live child window are moved.
        if (!pPane->m_hwndChild || !::IsWindow(pPane->m_hwndChild)) continue;
        CRect rc;
        GetItemRect(i, &rc);
        // The child window is inset by one edge on every side, unless the pane has no borders.
        if (!(pPane->m_nStyle & CKLVStatusBarPane::styleNoBorders)) rc.DeflateRect(cxEdge, cxEdge);
        ::MoveWindow(pPane->m_hwndChild, rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
    }
}

CSize CKLVStatusBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    CClientDC dc(nullptr);
    CFont* pOldFont = dc.SelectObject(&m_fontStatus);
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOldFont);

    int cxBorder, cyBorder, cxBetween;
    GetNativeBorders(cxBorder, cyBorder, cxBetween);
    CRect rcBorders;
    CalcInsideRect(rcBorders, bHorz);
    // The height is the status font's height without its internal leading, plus the native and
    // system vertical borders. Whatever height CalcInsideRect takes off an empty rectangle is
    // added back by subtracting its height.
    int cy = tm.tmHeight - tm.tmInternalLeading - 1 + 2 * cyBorder + 2 * ::GetSystemMetrics(SM_CYBORDER) -
             rcBorders.Height();
    if (cy < m_nMinHeight) cy = m_nMinHeight;
    // Only the height is computed, and it is never less than m_nMinHeight; the width is not
    // measured.
    return CSize(32767, cy);
}

void CKLVStatusBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    CControlBar::CalcInsideRect(rect, bHorz);
    // Room for the size grip is taken off the right edge, except when the parent window is
    // maximised.
    if (!HasSizeGrip()) return;
    CWnd* pParent = GetParent();
    if (pParent && pParent->IsZoomed()) return;
    int cxBorder, cyBorder, cxBetween;
    GetNativeBorders(cxBorder, cyBorder, cxBetween);
    rect.right -= 2 * ::GetSystemMetrics(SM_CXBORDER) + ::GetSystemMetrics(SM_CXVSCROLL) + cxBorder;
}

void CKLVStatusBar::OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) {
    // Only a change in the border bits makes the frame be recalculated, without moving, sizing or
    // activating the bar.
    if (m_hWnd && ((dwOldStyle ^ dwNewStyle) & CBRS_BORDER_ANY))
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
