// SPDX-License-Identifier: Apache-2.0
// The ribbon's size and the placing of its parts: caption band, system button, loose controls,
// quick access tool bar, tab row, group area and context headers.
#include "toolkit/ribbon/RibbonBar.h"

#include "classlib/Dc.h"
#include "classlib/FrameWnd.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/themes/PaintManagerTheme5.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/ribbon/RibbonControlTab.h"
#include "toolkit/ribbon/RibbonControls.h"
#include "toolkit/ribbon/RibbonGroup.h"
#include "toolkit/ribbon/RibbonGroupControlPopup.h"
#include "toolkit/ribbon/RibbonTab.h"
#include "toolkit/tabs/TabPainter.h"

#include <algorithm>
#include <vector>

namespace {

// Measures in the bar's window (the screen before it has one) with the theme's regular font.
class CRibbonMeasureDC : public CClientDC {
public:
    explicit CRibbonMeasureDC(CKLVCommandBar* pBar)
        : CClientDC(pBar->GetSafeHwnd() ? pBar : nullptr), m_font(this, &pBar->GetPaintManager()->m_fontRegular) {}

private:
    // Declared after the CClientDC base, the font member is constructed after the DC and destroyed
    // before it.
    CKLVFontDC m_font;
};

// LayoutGroups adds left and top to the group area's corner, and passes right and bottom as plain
// amounts in the rect's right and bottom fields.
enum { groupMarginLeft = 4, groupMarginTop = 3, groupMarginRight = 6, groupMarginBottom = 3 };
// Controls whose ids lie in this inclusive range never count as loose controls.
enum { systemCommandFirst = 0xF020, systemCommandLast = 0xF120 };
// Roles: beginGroupGap separates loose controls that begin a group, quickAccessGap precedes the
// tool bar when there is no caption band, customizeGap precedes a popup in the caption, the two
// limits are kept free at the tool bar's right, and a tab row narrower than minTabRowWidth is
// emptied.
enum { beginGroupGap = 6, quickAccessGap = 5, customizeGap = 12, belowRightLimit = 15, themedFrameRightLimit = 115, minTabRowWidth = 6 };

CRect CenteredIn(int x, const CRect& rcBand, CSize sz) {
    // Integer division rounds the top gap down. For example, a band from 10 to 30 with sz.cy 15
    // gives y 12 and a rect from 12 to 27.
    const int y = rcBand.top + (rcBand.Height() - sz.cy) / 2;
    return CRect(x, y, x + sz.cx, y + sz.cy);
}

}  // namespace

BOOL CKLVRibbonBar::IsFrameHighEnough() const {
    CWnd* pFrame = GetSite();
    // Without a frame window the frame counts as high enough; otherwise the whole window rect,
    // frame included, is measured.
    if (!pFrame || !pFrame->GetSafeHwnd()) return TRUE;
    CRect rc;
    ::GetWindowRect(pFrame->GetSafeHwnd(), &rc);
    return rc.Height() >= m_nMinimumSize;
}

int CKLVRibbonBar::GetCaptionBandHeight() const {
    if (!HasCaptionBand()) return 0;
    auto* pTheme = dynamic_cast<CKLVPaintManagerTheme5*>(GetPaintManager());
    const int nBorder = GetFrameBorder();
    // For example, a caption of 22 and a border of 4 give 26. With the tool bar in the caption, a
    // tool bar of 26 and tabs of 24, the height becomes max(26, max(26, 22) + 4) = 30.
    int nHeight = (pTheme ? pTheme->m_nRibbonCaptionHeight
                          : std::max<int>(::GetSystemMetrics(SM_CYCAPTION) + 1, defaultCaptionHeight)) +
                  nBorder;
    if (m_bQuickAccessVisible && !m_bQuickAccessBelow)
        nHeight = std::max(nHeight, std::max(m_nQuickAccessHeight, GetTabsHeight() - 2) + nBorder);
    return nHeight;
}

int CKLVRibbonBar::CalcQuickAccessHeight(CDC* pDC) {
    // Starts at the button height plus 4 and grows to fit any control for which
    // IsVisible(hideWrap) holds. For example, buttons of 22 give 26, and a control of 30 raises it
    // to 34.
    int nHeight = GetButtonSize().cy + 4;
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
        CKLVControl* pControl = m_pQuickAccessControls->GetAt(i);
        if (pControl->IsVisible(CKLVControl::hideWrap)) nHeight = std::max<int>(nHeight, pControl->GetSize(pDC).cy + 4);
    }
    return nHeight;
}

// The third argument is ignored; docking uses the dynamic layout with the same length and mode.
CSize CKLVRibbonBar::CalcDockingLayout(int nLength, DWORD dwMode, int) { return CalcDynamicLayout(nLength, dwMode); }

CSize CKLVRibbonBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
    // The ribbon shows only when both the offered length and the frame's height reach
    // m_nMinimumSize. A hidden ribbon reports zero height and a width of nLength clamped to 0.
    const BOOL bVisible = nLength >= m_nMinimumSize && IsFrameHighEnough();
    if (bVisible != m_bRibbonVisible) {
        m_bRibbonVisible = bVisible;
        OnRibbonVisibilityChanged();
    }
    if (!m_bRibbonVisible) return CSize(std::max(nLength, 0), 0);
    CRibbonMeasureDC dc(this);
    m_nQuickAccessHeight = CalcQuickAccessHeight(&dc);
    const int nGroupsArea = GetGroupsAreaHeight();
    // For example, a caption of 30, no group area, tabs of 24 and the tool bar above give 30 + 0 +
    // 24 + 2 = 56.
    int nHeight = GetCaptionBandHeight() + nGroupsArea + GetTabsHeight();
    if (m_bQuickAccessBelow) nHeight += m_nQuickAccessHeight + 1;
    if (nGroupsArea == 0 && !m_bQuickAccessBelow) nHeight += 2;
    // Without modeCommit the call only measures; controls are placed and the bar redrawn only on
    // commit.
    if (dwMode & CKLVControls::modeCommit) {
        PositionControls(&dc, nLength);
        // This is the layout a pending request asked for: the command update must not lay the
        // bar out again at another width.
        m_nIdleFlags &= ~delayLayout;
        if (m_bCommandStatePending) {
            m_bCommandStatePending = FALSE;
            OnIdleUpdate();
        }
        Redraw();
    }
    return CSize(nLength, nHeight);
}

BOOL CKLVRibbonBar::IsQuickAccessControl(CKLVControl* pControl) const {
    // The customize and more popups count as tool bar controls even though the tool bar's list may
    // not hold them.
    return pControl == m_pCustomizePopup || pControl == m_pMorePopup || m_pQuickAccessControls->Contains(pControl);
}

BOOL CKLVRibbonBar::IsLooseControl(CKLVControl* pControl) const {
    // A loose control sits in the tab row beside the tabs: it is in no group, is not a tool bar
    // control, has an id outside the system range, and is neither the system button, the tab
    // control nor a scroll button.
    if (!pControl->IsVisible(CKLVControl::hideDocking) || CKLVRibbonGroup::Of(pControl) || IsQuickAccessControl(pControl))
        return FALSE;
    if (pControl->GetId() >= systemCommandFirst && pControl->GetId() <= systemCommandLast) return FALSE;
    return pControl != m_pSystemButton && pControl != m_pControlTab && !m_scroller.IsScrollButton(pControl);
}

// The order matters. The rows stack first: for example, a caption of 30, tabs of 24 and groups of
// 90 give a tab row from 30 to 54 and a group area from 54 to 144. The left loose controls, the
// tool bar and the right loose controls then narrow the tab row before the tabs are placed.
// Context headers come last because they read the tabs' rects.
void CKLVRibbonBar::PositionControls(CDC* pDC, int nWidth) {
    const int nTabs = GetTabsHeight();
    const int nGroupsArea = GetGroupsAreaHeight();
    const int nCaption = GetCaptionBandHeight();
    const int nBorder = GetFrameBorder();
    if (HasCaptionBand()) {
        // The caption rect reaches nBorder past each side of the client; the caption text rect
        // stays within the client width.
        m_rcCaption.SetRect(-nBorder, 0, nWidth + nBorder, nCaption);
        m_rcCaptionText.SetRect(0, 0, nWidth, nCaption);
        m_rcTitle = m_pFrameIntegration ? m_rcCaptionText : CRect(0, 0, 0, 0);
    } else {
        m_rcCaption.SetRectEmpty();
        m_rcCaptionText.SetRectEmpty();
        m_rcTitle.SetRectEmpty();
    }
    m_rcTabRow.SetRect(2, nCaption, nWidth - 2, nCaption + nTabs);
    m_rcGroupArea.SetRect(0, nCaption + nTabs, nWidth, nCaption + nTabs + nGroupsArea);
    const int nQuickAccess = m_nQuickAccessHeight;
    if (m_bQuickAccessVisible && m_bQuickAccessBelow)
        m_rcQuickAccess.SetRect(0, m_rcGroupArea.bottom, nWidth, m_rcGroupArea.bottom + nQuickAccess);
    else
        m_rcQuickAccess.SetRect(nQuickAccess + nTabs, nBorder - 2, m_rcCaption.right, nQuickAccess + nBorder - 3);
    LayoutSystemButton(pDC, nCaption, nQuickAccess, nTabs);

    int nLeft = 2;
    // Loose controls start right of the system button only when it sits in the tab row's line;
    // otherwise they start at 2.
    if (m_pSystemButton && m_pSystemButton->IsVisible() && (m_bTabRowShown || !HasCaptionBand()))
        nLeft = m_pSystemButton->GetRect().right;
    nLeft = LayoutLooseControls(pDC, nLeft, nWidth - 2, FALSE);
    // With no caption band, the tool bar sits in the tab row's line after the left loose controls,
    // and the tabs then start at its right edge.
    if (m_bQuickAccessVisible && !m_bQuickAccessBelow && !HasCaptionBand())
        m_rcQuickAccess.SetRect(nLeft + quickAccessGap, m_rcTabRow.top, nWidth, m_rcTabRow.bottom);
    LayoutQuickAccess(pDC, nWidth, nCaption);
    if (m_bQuickAccessVisible && !m_bQuickAccessBelow && !HasCaptionBand()) nLeft = m_rcQuickAccess.right;
    // Right-aligned loose controls are placed leftwards from nWidth-2, and their leftmost x bounds
    // the tab row.
    const int nRight = LayoutLooseControls(pDC, nLeft, nWidth - 2, TRUE);
    LayoutTabRow(pDC, nLeft, nRight);
    LayoutGroups(pDC);
    if (m_pFrameIntegration) {
        LayoutCaptionButtons(pDC);
        LayoutTitle(pDC);
    }
    if (HasCaptionBand()) BuildContextHeaders();
}

void CKLVRibbonBar::LayoutSystemButton(CDC* pDC, int nCaption, int nQuickAccess, int nTabs) {
    if (!m_pSystemButton) return;
    const BOOL bCaption = HasCaptionBand();
    // The button is hidden only when there is neither a caption band nor a shown tab row.
    m_pSystemButton->SetHideFlag(CKLVControl::hideWrap, !bCaption && !m_bTabRowShown);
    if (bCaption && m_bTabRowShown) {
        const int nTop = GetFrameBorder() + m_rcCaption.top - 1;
        // With the caption band and a shown tab row, the button spans both rows. For example,
        // nQuickAccess 26 and nTabs 24 give a button 47 wide and 46 high.
        m_pSystemButton->SetRect(CRect(0, nTop, nQuickAccess + nTabs - 3, nTop + nQuickAccess + nTabs - 4));
        return;
    }
    const CSize sz = m_pSystemButton->GetSize(pDC);
    if (!bCaption) {
        m_pSystemButton->SetRect(CenteredIn(0, m_rcTabRow, sz));
        return;
    }
    m_pSystemButton->SetRect(CenteredIn(0, CRect(0, 0, sz.cx, nCaption), sz));
    // In the caption band without a tab row, the tool bar starts 15 past the button.
    m_rcQuickAccess.left = sz.cx + 15;
}

// Controls of one alignment are collected in control order; right-aligned ones are reversed so the
// last control ends at nRight. For example, with nRight 200, A (20 wide) and then B (30 wide,
// begins a group): B is placed at 170 to 200, the gap takes x to 164, A is placed at 144 to 164,
// and 144 is returned.
int CKLVRibbonBar::LayoutLooseControls(CDC* pDC, int nLeft, int nRight, BOOL bRightAligned) {
    std::vector<CKLVControl*> controls;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKLVControl* pControl = GetControl(i);
        const BOOL bRight = (pControl->GetFlags() & CKLVControl::flagRightAlign) != 0;
        if (bRight == bRightAligned && IsLooseControl(pControl)) controls.push_back(pControl);
    }
    if (bRightAligned) std::reverse(controls.begin(), controls.end());
    int x = bRightAligned ? nRight : nLeft;
    BOOL bFirst = TRUE;
    for (CKLVControl* pControl : controls) {
        // Loose controls are hidden whenever the tab row is not shown.
        pControl->SetHideFlag(CKLVControl::hideDocking, !m_bTabRowShown);
        const CSize sz = pControl->GetSize(pDC);
        if (bRightAligned) {
            x -= sz.cx;
            pControl->SetRect(CenteredIn(x, m_rcTabRow, sz));
            if (pControl->GetBeginGroup()) x -= beginGroupGap;
        } else {
            if (pControl->GetBeginGroup() && !bFirst) x += beginGroupGap;
            pControl->SetRect(CenteredIn(x, m_rcTabRow, sz));
            x += sz.cx;
        }
        bFirst = FALSE;
    }
    return x;
}

void CKLVRibbonBar::OnFrameActiveChanged() {
    // Below the ribbon or hidden, the tool bar's limit does not depend on the frame's state.
    if (m_bQuickAccessVisible && !m_bQuickAccessBelow) OnRecalcLayout();
}

void CKLVRibbonBar::LayoutQuickAccess(CDC* pDC, int nWidth, int nCaption) {
    const BOOL bInCaption = !m_bQuickAccessBelow && HasCaptionBand();
    const BOOL bAllHidden = !m_bQuickAccessVisible || (!HasCaptionBand() && !m_bTabRowShown);
    // The right limit depends on where the tool bar is: below the ribbon, in a themed caption, or
    // in any other caption.
    const int nLimit = m_bQuickAccessBelow ? nWidth - belowRightLimit
                       : IsFrameThemed()   ? nWidth - themedFrameRightLimit
                                           : nWidth - 3 * nCaption;
    std::vector<CKLVControl*> controls;
    for (int i = 0; i < GetControlCount(); ++i)
        if (IsQuickAccessControl(GetControl(i)) && GetControl(i) != m_pMorePopup) controls.push_back(GetControl(i));
    // The more popup stays hidden unless a control wraps.
    m_pMorePopup->SetHideFlag(CKLVControl::hideWrap, TRUE);
    int x = m_rcQuickAccess.left + (m_bQuickAccessBelow ? 2 : 0);
    BOOL bWrapping = FALSE;
    BOOL bPlaced = FALSE;
    for (CKLVControl* pControl : controls) {
        pControl->SetHideFlag(CKLVControl::hideWrap, bAllHidden || bWrapping);
        // Once wrapping starts, every later control, the customize popup included, is hidden;
        // invisible controls take no space.
        if (bAllHidden || bWrapping || !pControl->IsVisible()) continue;
        const BOOL bPopup = pControl == m_pCustomizePopup;
        const CSize sz = pControl->GetSize(pDC);
        // Only a non-popup control wraps. For example, with a limit of 300, x at 100 and buttons
        // of 24, eight buttons fit (x reaches 292) and the ninth would reach 316, so it wraps.
        if (!bPopup && x + sz.cx > nLimit) {
            bWrapping = TRUE;
            pControl->SetHideFlag(CKLVControl::hideWrap, TRUE);
            continue;
        }
        // In the caption, the customize popup follows a gap after a placed control and does not
        // advance x.
        if (bPopup && bPlaced && bInCaption) x += customizeGap;
        CRect rc = CenteredIn(x, m_rcQuickAccess, sz);
        if (bInCaption && !bPopup) rc.OffsetRect(0, 2);
        pControl->SetRect(rc);
        if (!(bInCaption && bPopup)) x += sz.cx;
        bPlaced = bPlaced || !bPopup;
    }
    // On wrapping, the more popup replaces the customize popup at the end of the placed controls.
    if (bWrapping) {
        m_pCustomizePopup->SetHideFlag(CKLVControl::hideWrap, TRUE);
        m_pMorePopup->SetHideFlag(CKLVControl::hideWrap, FALSE);
        if (bInCaption) x += customizeGap;
        const CSize sz = m_pMorePopup->GetSize(pDC);
        m_pMorePopup->SetRect(CenteredIn(x, m_rcQuickAccess, sz));
        if (!bInCaption) x += sz.cx;
    }
    // Below the ribbon the tool bar keeps its full width; in the caption its right edge shrinks to
    // the last placed control.
    if (!m_bQuickAccessBelow) m_rcQuickAccess.right = x;
}

void CKLVRibbonBar::LayoutTabRow(CDC* pDC, int nLeft, int nRight) {
    CRect rc(nLeft, m_rcTabRow.top, nRight, m_rcTabRow.bottom);
    // A row narrower than minTabRowWidth is emptied, and a hidden row keeps its top with zero
    // height. m_rcTabRow takes this narrowed rect, which OnLButtonDown later tests.
    if (rc.Width() < minTabRowWidth) rc.SetRectEmpty();
    if (!m_bTabRowShown) rc.bottom = rc.top;
    m_rcTabRow = rc;
    m_pControlTab->SetHideFlag(CKLVControl::hideGeneric, !m_bTabRowShown);
    m_pControlTab->SetRect(rc);
    if (m_bTabRowShown && !rc.IsRectEmpty()) m_pControlTab->GetPaintManager()->RepositionTabControl(m_pControlTab, pDC, rc);
}

void CKLVRibbonBar::LayoutGroups(CDC* pDC) {
    // The scroller's bounds are set even when no groups are placed.
    m_scroller.SetBounds(m_rcGroupArea);
    CKLVRibbonTab* pTab = GetSelectedTab();
    if (!pTab || m_rcGroupArea.IsRectEmpty()) {
        m_scroller.ShowButtons(FALSE, FALSE);
        return;
    }
    CKLVRibbonGroups* pGroups = pTab->GetGroups();
    // The groups get their metrics and the scroller before Reposition lays them out.
    pGroups->SetMetrics(GetGroupsHeight(), GetGroupCaptionHeight());
    pGroups->SetScroller(&m_scroller);
    pGroups->Reposition(pDC, m_rcGroupArea.Width(),
                        CRect(m_rcGroupArea.left + groupMarginLeft, m_rcGroupArea.top + groupMarginTop,
                              groupMarginRight, groupMarginBottom));
}

void CKLVRibbonBar::BuildContextHeaders() {
    // Tabs are walked in order. A hidden tab is skipped without ending a run, and a visible tab
    // with colour 0 ends the current run.
    m_contextHeaders.RemoveAll();
    CKLVRibbonTabContextHeader* pHeader = nullptr;
    ForEachTab([&](CKLVRibbonTab* pTab) {
        pTab->m_pContextHeader = nullptr;
        if (!pTab->IsVisible()) return;
        if (pTab->m_nContextColor == 0) {
            pHeader = nullptr;
            return;
        }
        const CRect rcTab = pTab->GetRect();
        // A tab joins the open header when it shares the context of the header's last tab, and the
        // header's right edge grows to that tab's right. For example, tabs A (context 1), C (no
        // context) and D (context 1) get two headers, because C ends the run.
        if (pHeader && pHeader->pLastTab->IsSameContext(pTab)) {
            pHeader->pLastTab = pTab;
            pHeader->rcHeader.right = rcTab.right;
        } else {
            CKLVRibbonTabContextHeader header;
            header.pFirstTab = header.pLastTab = pTab;
            header.strCaption = pTab->m_strContextCaption;
            header.nColor = pTab->m_nContextColor;
            header.rcHeader.SetRect(rcTab.left, m_rcCaption.top + 4, rcTab.right, m_rcCaption.bottom);
            pHeader = m_contextHeaders.Add(header);
        }
        pTab->m_pContextHeader = pHeader;
    });
    if (m_contextHeaders.GetCount() == 0) return;
    // When Arrange fails to fit the headers between the caption text edges around the title, each
    // tab's header pointer is cleared, and the list is left as built.
    if (!m_contextHeaders.Arrange(m_rcCaptionText.left, m_rcCaptionText.right, m_rcTitle))
        ForEachTab([](CKLVRibbonTab* pTab) { pTab->m_pContextHeader = nullptr; });
}
