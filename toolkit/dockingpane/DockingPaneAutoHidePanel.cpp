// SPDX-License-Identifier: Apache-2.0
#include "toolkit/dockingpane/DockingPaneAutoHidePanel.h"

#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/MemDC.h"
#include "toolkit/common/PropExchange.h"
#include "toolkit/dockingpane/DockingDefines.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingLayoutRecords.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneAutoHideWnd.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"
#include "toolkit/dockingpane/DockingPaneTheme.h"
#include "toolkit/tabs/TabColors.h"
#include "toolkit/tabs/TabStyle.h"

#include <algorithm>

// Hover and leave messages arrive only after OnMouseMove has asked TrackMouseEvent for them, and
// it asks only while the cursor is over a tab.
IMPLEMENT_DYNAMIC(CKLVDockingPaneAutoHidePanel, CWnd)

BEGIN_MESSAGE_MAP(CKLVDockingPaneAutoHidePanel, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

namespace {

// The painter is shared by the rows of all four sides: each lays out and draws with its own
// position and puts the painter's back.
class CPainterPosition {
public:
    // Saves the painter's current position so the destructor can put it back. The switch is
    // skipped when the position already matches, e.g. a bottom-side row, which wants positionTop,
    // with a painter already at positionTop.
    CPainterPosition(CKLVTabPainter* pPainter, int nPosition)
        : m_pPainter(pPainter), m_nOld(pPainter->GetPosition()) {
        if (m_nOld != nPosition) m_pPainter->SetPosition(nPosition);
    }
    // Restores whenever the position differs from the saved one, even if the painter changed it
    // during the layout or draw call.
    ~CPainterPosition() {
        if (m_pPainter->GetPosition() != m_nOld) m_pPainter->SetPosition(m_nOld);
    }
    // Not copyable: two copies would each restore the position on destruction.
    CPainterPosition(const CPainterPosition&) = delete;
    CPainterPosition& operator=(const CPainterPosition&) = delete;

private:
    CKLVTabPainter* m_pPainter;
    int m_nOld;
};

}  // namespace

// Opens the pane whose tab something is dragged over.
class CKLVDockingPaneAutoHidePanel::CDropTarget : public COleDropTarget {
public:
    // Keeps a plain pointer to the panel. The panel owns this target through m_pDropTarget and
    // resets it in its destructor before destroying its window.
    explicit CDropTarget(CKLVDockingPaneAutoHidePanel* pPanel) : m_pPanel(pPanel) {}

    // Opens the tab under the cursor only when the auto-hide painter has m_bSelectOnDragOver set.
    // It always returns DROPEFFECT_NONE, so the panel reacts to the drag but never accepts a drop.
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) override {
        CKLVDockingPaneTheme* pTheme = m_pPanel->GetPaintManager();
        if (pTheme && pTheme->GetAutoHidePaintManager()->m_bSelectOnDragOver) m_pPanel->OpenOnHover(point);
        return DROPEFFECT_NONE;
    }
    // Entering is handled like moving, so a drag that first appears over a tab opens that tab at
    // once.
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState, CPoint point) override {
        return OnDragOver(pWnd, pData, dwKeyState, point);
    }

private:
    CKLVDockingPaneAutoHidePanel* m_pPanel;
};

// ---------------------------------------------------------------------------------------------

CKLVDockingPaneAutoHideRow::CKLVDockingPaneAutoHideRow(CKLVDockingPaneAutoHidePanel* pPanel) : m_pPanel(pPanel) {
    // Hides both scroll buttons. RepositionRows sizes each row to the full length of its items, so
    // a row has nothing to scroll.
    for (UINT nID : {CKLVTabManagerNavigateButton::idScrollBack, CKLVTabManagerNavigateButton::idScrollForward})
        if (CKLVTabManagerNavigateButton* pButton = FindNavigateButton(nID))
            pButton->m_nShowMode = CKLVTabManagerNavigateButton::showNever;
}

// Null when the panel has no theme; Reposition, Draw, the mouse handlers and the tool-tip hit test
// then skip this row.
CKLVTabPainter* CKLVDockingPaneAutoHideRow::GetPaintManager() const {
    CKLVDockingPaneTheme* pTheme = m_pPanel->GetPaintManager();
    return pTheme ? pTheme->GetAutoHidePaintManager() : nullptr;
}

// Uses the placed side, so the tabs face the frame's interior even after right-to-left mirroring.
// A left strip draws its tabs at positionRight, and a bottom strip (or any other value) draws them
// at positionTop.
int CKLVDockingPaneAutoHideRow::GetPosition() const {
    switch (m_pPanel->GetPlacedSide()) {
    case klvDockLeft: return CKLVTabPainter::positionRight;
    case klvDockRight: return CKLVTabPainter::positionLeft;
    case klvDockTop: return CKLVTabPainter::positionBottom;
    default: return CKLVTabPainter::positionTop;
    }
}

// Invalidates without erasing, because OnPaint fills the whole background itself.
void CKLVDockingPaneAutoHideRow::RedrawControl(const RECT* lpRect, BOOL) {
    if (m_pPanel->GetSafeHwnd()) ::InvalidateRect(m_pPanel->GetSafeHwnd(), lpRect, FALSE);
}

// Only schedules a repaint. The actual layout is done by RepositionRows through the two-argument
// overload.
void CKLVDockingPaneAutoHideRow::Reposition() {
    if (m_pPanel->GetSafeHwnd()) m_pPanel->Invalidate(FALSE);
}

// The painter lays out at this row's position and is set back to its previous position when the
// scope ends.
void CKLVDockingPaneAutoHideRow::Reposition(CDC* pDC, CRect rc) {
    CKLVTabPainter* pPainter = GetPaintManager();
    if (!pPainter) return;
    CPainterPosition position(pPainter, GetPosition());
    pPainter->RepositionTabControl(this, pDC, rc);
}

// Draws into m_rcRow, which RepositionRows filled in; a row that was never laid out draws into an
// empty rectangle.
void CKLVDockingPaneAutoHideRow::Draw(CDC* pDC) {
    CKLVTabPainter* pPainter = GetPaintManager();
    if (!pPainter) return;
    CPainterPosition position(pPainter, GetPosition());
    pPainter->DrawTabControl(this, pDC, m_rcRow);
}

// ---------------------------------------------------------------------------------------------

CKLVDockingPaneAutoHidePanel::CKLVDockingPaneAutoHidePanel(CKLVDockingLayout* pLayout)
    : CKLVDockingContainer(typeAutoHidePanel, pLayout) {}

// m_pActiveWnd is cleared before Detach and Close, so OnWindowGone finds nothing to clear. Detach
// drops the window's pointer to this panel, so its later PostNcDestroy cannot reach a destroyed
// panel. The layout slot is cleared only if it still points here, and the drop target goes before
// the window it was registered on.
CKLVDockingPaneAutoHidePanel::~CKLVDockingPaneAutoHidePanel() {
    if (CKLVDockingPaneAutoHideWnd* pWnd = m_pActiveWnd) {
        m_pActiveWnd = nullptr;
        pWnd->Detach();
        pWnd->Close();
    }
    if (m_pLayout && m_pLayout->GetPanel(m_nSide) == this) m_pLayout->SetPanel(m_nSide, nullptr);
    m_pDropTarget.reset();
    if (m_hWnd) DestroyWindow();
    m_arrRows.clear();
}

// The window is created with zero size; Layout moves it into place later.
BOOL CKLVDockingPaneAutoHidePanel::Create(CWnd* pParent) {
    if (!CreateEx(0, "KLVDockingPaneAutoHidePanel", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  CRect(0, 0, 0, 0), pParent, 0))
        return FALSE;
    // Each tab shows its pane's title through the hit test.
    EnableToolTips(TRUE);
    // Register needs an existing HWND, so the drop target is made only after CreateEx succeeds.
    m_pDropTarget = std::make_unique<CDropTarget>(this);
    m_pDropTarget->Register(this);
    return TRUE;
}

// Without a manager the stored side is used unmirrored.
int CKLVDockingPaneAutoHidePanel::GetPlacedSide() const {
    const CKLVDockingPaneManager* pManager = GetManager();
    return pManager ? pManager->MirrorDirection(m_nSide) : m_nSide;
}

// A throwaway row lets the style measure the row height with this panel's painter and position.
// For example, a row height of 22 with margins of 2 on top and 3 on the bottom gives 27. The
// result is 0 without a theme or style, and Layout then takes nothing off the rectangle.
int CKLVDockingPaneAutoHidePanel::GetThickness() {
    CKLVDockingPaneTheme* pTheme = GetPaintManager();
    CKLVTabStyle* pStyle = pTheme ? pTheme->GetAutoHidePaintManager()->GetAppearanceSet() : nullptr;
    if (!pStyle) return 0;
    CKLVDockingPaneAutoHideRow probe(this);
    const CRect rcMargins = pStyle->GetMargins();
    return pStyle->GetRowHeight(&probe) + rcMargins.top + rcMargins.bottom;
}

// An empty panel destroys its window and leaves rect untouched. The window is created lazily, and
// only while the layout is attached. A new rectangle closes any open sliding window at once,
// because that window was sized for the old area. For example, on the left side with rect
// (0,0,800,600) and a thickness of 27, the strip becomes (0,0,27,600) and rect.left becomes 27.
void CKLVDockingPaneAutoHidePanel::Layout(CWnd* pParent, CRect& rect, BOOL bMove) {
    if (IsEmpty()) {
        if (m_hWnd) DestroyWindow();
        return;
    }
    if (!m_hWnd && (!m_pLayout || m_pLayout->IsDetached() || !Create(pParent))) return;
    if (bMove && rect != m_rcLast) {
        CloseActiveWindow(FALSE);
        m_rcLast = rect;
    }
    const int nThickness = GetThickness();
    CRect rcStrip = rect;
    switch (GetPlacedSide()) {
    case klvDockLeft: rcStrip.right = rect.left += nThickness; break;
    case klvDockRight: rcStrip.left = rect.right -= nThickness; break;
    case klvDockTop: rcStrip.bottom = rect.top += nThickness; break;
    default: rcStrip.top = rect.bottom -= nThickness; break;
    }
    {
        // The rows are laid out in the strip's own client co-ordinates, from (0,0). The scoped DC
        // is released before the window moves.
        CClientDC dc(this);
        RepositionRows(&dc, CRect(CPoint(0, 0), rcStrip.Size()));
    }
    // When bMove is false, rect still shrinks and the rows are re-measured, but the window stays
    // where it is.
    if (!bMove) return;
    MoveWindow(&rcStrip, TRUE);
    Invalidate(FALSE);
}

// Rebuilds every row from scratch, so pointers earlier obtained from GetRow become invalid. A
// panel that is not horizontal starts below a non-empty top panel. For example, with a top strip
// of 27, the first row starts at 27. If its items measure 120 and the margins are 2+2, it ends at
// 151, and the next row starts at 159 after nRowGap.
void CKLVDockingPaneAutoHidePanel::RepositionRows(CDC* pDC, CRect rc) {
    m_arrRows.clear();
    const BOOL bHorizontal = IsHorizontal();
    int nStart = bHorizontal ? rc.left : rc.top;
    if (!bHorizontal && m_pLayout) {
        CKLVDockingPaneAutoHidePanel* pTop = m_pLayout->GetPanel(klvDockTop);
        if (pTop && !pTop->IsEmpty()) nStart += pTop->GetThickness();
    }
    CKLVDockingPaneTheme* pTheme = GetPaintManager();
    CKLVTabStyle* pStyle = pTheme ? pTheme->GetAutoHidePaintManager()->GetAppearanceSet() : nullptr;
    const CRect rcMargins = pStyle ? pStyle->GetMargins() : CRect();
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = GetNext(pos);
        // Empty groups and children that are not tabbed containers get no row, so row indexes need
        // not match child positions.
        if (pChild->IsEmpty() || pChild->GetType() != typeTabbedContainer) continue;
        auto* pGroup = static_cast<CKLVDockingPaneTabbedContainer*>(pChild);
        auto pRow = std::make_unique<CKLVDockingPaneAutoHideRow>(this);
        for (POSITION posPane = pGroup->GetHeadPosition(); posPane;) {
            auto* pPane = static_cast<CKLVDockingPane*>(pGroup->GetNext(posPane));
            CKLVTabManagerItem* pItem = pRow->AddPaneItem(pPane);
            // The row's selected tab mirrors the group's selected pane.
            if (pPane == pGroup->GetSelected()) pRow->SetSelectedItem(pItem);
        }
        CRect rcRow = rc;
        (bHorizontal ? rcRow.left : rcRow.top) = nStart;
        pRow->Reposition(pDC, rcRow);
        const int nLength = pRow->GetItemsLength() + rcMargins.left + rcMargins.right;
        (bHorizontal ? rcRow.right : rcRow.bottom) = nStart + nLength;
        pRow->m_rcRow = rcRow;
        nStart += nLength + nRowGap;
        m_arrRows.push_back(std::move(pRow));
    }
}

// Returns the pane of the first row whose hit test finds a tab.
CKLVDockingPane* CKLVDockingPaneAutoHidePanel::HitTest(CPoint point) const {
    for (const auto& pRow : m_arrRows)
        if (CKLVTabManagerItem* pItem = pRow->HitTest(point)) return pRow->GetItemPane(pItem);
    return nullptr;
}

// Groups are matched by the docking holder recorded in the layout's pane info, comparing the first
// pane on each side. The result is null for an empty list, a missing layout, missing info or
// holder, or when no group matches.
CKLVDockingPaneTabbedContainer* CKLVDockingPaneAutoHidePanel::FindGroupOf(const CKLVDockingNodeList& lstPanes) const {
    if (lstPanes.IsEmpty() || !m_pLayout) return nullptr;
    const CKLVDockingPaneInfo* pInfo = m_pLayout->FindPaneInfo(static_cast<CKLVDockingPane*>(lstPanes.GetHead()));
    if (!pInfo || !pInfo->pDockingHolder) return nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = GetNext(pos);
        if (pChild->GetType() != typeTabbedContainer) continue;
        auto* pGroup = static_cast<CKLVDockingPaneTabbedContainer*>(pChild);
        auto* pFirst = static_cast<CKLVDockingPane*>(pGroup->GetFirstPane());
        const CKLVDockingPaneInfo* pFirstInfo = pFirst ? m_pLayout->FindPaneInfo(pFirst) : nullptr;
        if (pFirstInfo && pFirstInfo->pDockingHolder == pInfo->pDockingHolder) return pGroup;
    }
    return nullptr;
}

// The layout is recalculated before the node hears of its new parent. If the keyboard focus sits
// inside the group's window, it moves to the docking site so that focus is not left in a hidden
// pane.
void CKLVDockingPaneAutoHidePanel::AddContainer(CKLVDockingNode* pNode) {
    if (!pNode) return;
    m_lstPanes.AddTail(pNode);
    pNode->SetParentContainer(this);
    pNode->SetDockingSite(GetDockingSite());
    CKLVDockingPaneManager* pManager = GetManager();
    if (pManager) pManager->RecalcLayout(this, TRUE);
    pNode->OnParentChanged(this);
    if (HWND hWndGroup = pNode->GetType() == typeTabbedContainer ? pNode->GetPaneHwnd() : nullptr) {
        HWND hWndFocus = ::GetFocus();
        CWnd* pSite = GetDockingSite();
        if (hWndFocus && (hWndFocus == hWndGroup || ::IsChild(hWndGroup, hWndFocus)) && AfxGetSafeHwnd(pSite))
            pSite->SetFocus();
    }
    if (m_hWnd) Invalidate(FALSE);
}

// A node that is not in the list is ignored. A sliding window showing the node closes at once;
// m_pActiveWnd is cleared first, so OnWindowGone has nothing left to clear.
void CKLVDockingPaneAutoHidePanel::RemovePane(CKLVDockingNode* pNode) {
    POSITION pos = m_lstPanes.Find(pNode);
    if (!pos) return;
    if (m_pActiveWnd && m_pActiveWnd->GetContainer() == pNode) {
        CKLVDockingPaneAutoHideWnd* pWnd = m_pActiveWnd;
        m_pActiveWnd = nullptr;
        pWnd->Close();
    }
    m_lstPanes.RemoveAt(pos);
    if (m_hWnd) Invalidate(FALSE);
    if (CKLVDockingPaneManager* pManager = GetManager()) pManager->RecalcLayout(this, TRUE);
    // A group's window must not go down with the panel's.
    HWND hWndGroup = pNode->GetPaneHwnd();
    CWnd* pSite = GetDockingSite();
    if (m_hWnd && hWndGroup && ::GetParent(hWndGroup) == m_hWnd && AfxGetSafeHwnd(pSite))
        ::SetParent(hWndGroup, pSite->m_hWnd);
    if (m_lstPanes.IsEmpty() && m_hWnd) DestroyWindow();
    pNode->SetParentContainer(nullptr);
}

// Matters only while a sliding window is open. With auto-close on, the window closes, delayed
// while the manager is attaching a pane. Otherwise it is laid out again.
void CKLVDockingPaneAutoHidePanel::OnChildChanged(CKLVDockingNode*) {
    CKLVDockingPaneManager* pManager = GetManager();
    if (!m_pActiveWnd) return;
    if (CKLVDockingPaneAutoHideWnd::s_bAutoClose) {
        CloseActiveWindow(pManager && pManager->IsAttachingPane());
        return;
    }
    if (pManager) pManager->RecalcLayout(this, TRUE);
    m_pActiveWnd->RecalcLayout();
}

// A title change can change tab widths, so the rows are laid out again in the current client area.
void CKLVDockingPaneAutoHidePanel::UpdateCaption() {
    if (!m_hWnd) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    {
        CClientDC dc(this);
        RepositionRows(&dc, rcClient);
    }
    Invalidate(FALSE);
}

// The side travels through a long. On loading, it is checked before it is stored, so a side
// outside klvDockLeft..klvDockBottom fails and leaves m_nSide unchanged. The child count is
// exchanged before the children, and the panel registers with the layout only after its groups are
// added.
BOOL CKLVDockingPaneAutoHidePanel::DoPropExchange(CKLVPropExchange* pPX) {
    CKLVDockingNode::DoPropExchange(pPX);
    long nSide = m_nSide;
    PX_Long(pPX, "Direction", nSide);
    const long nCount = KLVExchangeChildCount(pPX, this);
    if (pPX->IsLoading()) {
        if (nSide < klvDockLeft || nSide > klvDockBottom) return FALSE;
        m_nSide = static_cast<int>(nSide);
    }
    if (!KLVExchangeChildren(pPX, this, nCount, CKLVDockingLayoutRecords::Kind(typeTabbedContainer),
                             [this](CKLVDockingNode* pGroup) { AddContainer(pGroup); }))
        return FALSE;
    if (pPX->IsLoading() && m_pLayout) m_pLayout->SetPanel(m_nSide, this);
    return TRUE;
}

// Returns null without a manager, or when the created node is not an auto-hide panel. Empty
// children are not cloned, and the map records this panel against its clone for the caller.
CKLVDockingNode* CKLVDockingPaneAutoHidePanel::Clone(CKLVDockingLayout* pLayout, CKLVDockingNodeMap* pMap, DWORD) {
    CKLVDockingPaneManager* pManager = GetManager();
    CKLVDockingNode* pNew = pManager ? pManager->CreateNode(typeAutoHidePanel, pLayout) : nullptr;
    if (!pNew || pNew->GetType() != typeAutoHidePanel) return nullptr;
    auto* pClone = static_cast<CKLVDockingPaneAutoHidePanel*>(pNew);
    pClone->m_nSide = m_nSide;
    pClone->m_pDockingSite = m_pDockingSite;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKLVDockingNode* pChild = GetNext(pos);
        if (pChild->IsEmpty()) continue;
        if (CKLVDockingNode* pChildClone = pChild->Clone(pLayout, pMap)) pClone->AddContainer(pChildClone);
    }
    if (pMap) pMap->SetAt(this, pClone);
    return pClone;
}

CKLVDockingPane* CKLVDockingPaneAutoHidePanel::GetShownPane() const {
    return m_pActiveWnd ? m_pActiveWnd->GetShownPane() : nullptr;
}

// Clears the pointer only for the same window, so an older window that finishes closing late
// cannot drop the current one.
void CKLVDockingPaneAutoHidePanel::OnWindowGone(CKLVDockingPaneAutoHideWnd* pWnd) {
    if (m_pActiveWnd == pWnd) m_pActiveWnd = nullptr;
}

// Acts only when the panel has a window and the pane sits in a tabbed group held directly by this
// panel. The held references keep the panel and the pane alive through the owner notifications.
void CKLVDockingPaneAutoHidePanel::ShowPane(CKLVDockingPane* pPane, BOOL bSetFocus) {
    CKLVDockingPaneManager* pManager = GetManager();
    if (!pPane || !pManager || !m_hWnd || pPane->GetContainer() == nullptr ||
        pPane->GetContainer()->GetType() != typeTabbedContainer || pPane->GetContainer()->GetContainer() != this)
        return;
    CKLVHeldReference selfRef(this);
    CKLVHeldReference paneRef(pPane);
    CloseAllWindows();
    // A non-zero reply from the owner cancels the slide-out.
    if (pManager->NotifyAction(klvActionRollingUp, pPane)) return;
    auto* pGroup = static_cast<CKLVDockingPaneTabbedContainer*>(pPane->GetContainer());
    // The owner may have moved the pane while it was told.
    if (!pGroup || pGroup->GetContainer() != this) return;
    // The pane is selected without focus first, so that the new window sizes itself for it. Focus
    // is given only after Open has moved the group into that window.
    pGroup->SelectPane(pPane, FALSE, TRUE);
    auto* pWnd = new CKLVDockingPaneAutoHideWnd(this, pGroup);
    // A failed Open has already let the window go, so it is not kept.
    if (!pWnd->Open()) return;
    if (bSetFocus) pGroup->SelectPane(pPane, TRUE, TRUE);
    Invalidate(FALSE);
    pManager->RecalcLayout(this, TRUE);
    // Tracked only once fully set up; until then its timers ignore it through IsTrackedByPanel.
    m_pActiveWnd = pWnd;
}

// Does nothing while auto-close is off. The owner can veto with its SlidingOut reply; otherwise it
// hears SlidingIn. A delayed close hands the group back now and leaves the window to close itself
// on timerClose.
void CKLVDockingPaneAutoHidePanel::CloseActiveWindow(BOOL bDelayed) {
    if (!CKLVDockingPaneAutoHideWnd::s_bAutoClose || !m_pActiveWnd) return;
    CKLVDockingPaneAutoHideWnd* pWnd = m_pActiveWnd;
    CKLVHeldReference wndRef(pWnd);
    if (CKLVDockingPane* pPane = pWnd->GetShownPane()) {
        CKLVDockingPaneManager* pManager = GetManager();
        if (pManager && pManager->NotifyAction(klvActionSlidingOut, pPane)) return;
        if (pManager) pManager->NotifyAction(klvActionSlidingIn, pPane);
    }
    if (bDelayed) {
        pWnd->ReleaseContainer();
        if (pWnd->GetSafeHwnd()) pWnd->SetTimer(CKLVDockingPaneAutoHideWnd::timerClose,
                                                CKLVDockingPaneAutoHideWnd::nCloseDelay, nullptr);
    } else {
        pWnd->Close();
    }
    // Notifications may already have replaced or cleared the active window, so it is cleared only
    // if it is still this one.
    if (m_pActiveWnd == pWnd) m_pActiveWnd = nullptr;
}

// Walks all four sides, including this panel's own.
void CKLVDockingPaneAutoHidePanel::CloseAllWindows() {
    if (!m_pLayout) return;
    for (int nSide = 0; nSide < 4; nSide++)
        if (CKLVDockingPaneAutoHidePanel* pPanel = m_pLayout->GetPanel(nSide)) pPanel->CloseActiveWindow(FALSE);
}

// ---------------------------------------------------------------------------------------------

BOOL CKLVDockingPaneAutoHidePanel::OnEraseBkgnd(CDC*) { return TRUE; }

// Falls back to COLOR_3DFACE without a color set, and to a flat fill when both gradient ends are
// equal. For example, with SM_CXFULLSCREEN at 1920, a strip 27 wide gets a gradient 960 wide from
// its left edge, clipped to its 27 pixels. A right-side strip anchors the gradient at its right
// edge instead, and makes it as wide as the parent's client area.
void CKLVDockingPaneAutoHidePanel::FillBackground(CDC* pDC, const CRect& rcClient) {
    CKLVDockingPaneTheme* pTheme = GetPaintManager();
    CKLVTabColors* pColors = pTheme ? pTheme->GetAutoHidePaintManager()->GetColorSet() : nullptr;
    if (!pColors) {
        pDC->FillSolidRect(rcClient, ::GetSysColor(COLOR_3DFACE));
        return;
    }
    const COLORREF clrFrom = pColors->clrAutoHideFace.m_clrFrom;
    const COLORREF clrTo = pColors->clrAutoHideFace.m_clrTo;
    if (clrFrom == clrTo) {
        pDC->FillSolidRect(rcClient, clrFrom);
        return;
    }
    // The gradient spans at least half a screen, so that neighbouring panels match.
    CRect rcGradient = rcClient;
    rcGradient.right = rcGradient.left + std::max(rcClient.Width(), ::GetSystemMetrics(SM_CXFULLSCREEN) / 2);
    if (GetPlacedSide() == klvDockRight) {
        CRect rcParent;
        if (CWnd* pParent = GetParent()) pParent->GetClientRect(&rcParent);
        rcGradient.right = rcClient.right;
        rcGradient.left = rcClient.right - std::max(rcParent.Width(), rcClient.Width());
    }
    GetDrawHelpers()->GradientFillClipped(pDC, &rcGradient, clrFrom, clrTo, TRUE, &rcClient);
}

// Background and rows are drawn into the memory DC, and OnEraseBkgnd skips erasing because this
// covers the whole client area. Only rows that meet the clip box are drawn.
void CKLVDockingPaneAutoHidePanel::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty()) return;
    CKLMemDC memDC(&dc, rcClient);
    FillBackground(&memDC, rcClient);
    CRect rcClip;
    dc.GetClipBox(&rcClip);
    for (const auto& pRow : m_arrRows) {
        CRect rcTest;
        if (rcTest.IntersectRect(pRow->m_rcRow, rcClip)) pRow->Draw(&memDC);
    }
}

// Each row with a painter updates its hot tab. Hover and leave tracking is requested only over a
// tab, so WM_MOUSEHOVER never opens a pane from the strip's empty space.
void CKLVDockingPaneAutoHidePanel::OnMouseMove(UINT nFlags, CPoint point) {
    for (const auto& pRow : m_arrRows)
        if (pRow->GetPaintManager()) pRow->PerformMouseMove(m_hWnd, point);
    if (HitTest(point)) {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&tme);
    }
    CWnd::OnMouseMove(nFlags, point);
}

// Replays a move at (-1,-1), outside the client area, so the rows drop their hot tabs.
void CKLVDockingPaneAutoHidePanel::OnMouseLeave() { OnMouseMove(0, CPoint(-1, -1)); }

// Does not reopen the pane already shown, and does not take the focus.
void CKLVDockingPaneAutoHidePanel::OpenOnHover(CPoint point) {
    CKLVDockingPane* pPane = HitTest(point);
    if (pPane && pPane != GetShownPane()) ShowPane(pPane, FALSE);
}

// Opens only while the site's top-level parent is active. The point is unpacked as signed shorts,
// so negative co-ordinates survive.
LRESULT CKLVDockingPaneAutoHidePanel::OnMouseHover(WPARAM, LPARAM lParam) {
    CWnd* pSite = GetDockingSite();
    if (AfxGetSafeHwnd(pSite) && CKLVDrawHelpers::IsTopParentActive(pSite->m_hWnd))
        OpenOnHover(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return 0;
}

// A click on the shown pane's tab only focuses it; a click on another tab slides that pane out
// with focus.
void CKLVDockingPaneAutoHidePanel::OnLButtonDown(UINT, CPoint point) {
    CKLVDockingPane* pPane = HitTest(point);
    if (!pPane) return;
    if (pPane == GetShownPane()) pPane->SetFocus();
    else ShowPane(pPane, TRUE);
}

void CKLVDockingPaneAutoHidePanel::OnRButtonDown(UINT, CPoint point) {
    CKLVDockingPane* pPane = HitTest(point);
    CKLVDockingPaneManager* pManager = GetManager();
    if (!pPane || !pManager) return;
    // The owner receives the pane as a CKLVDockingNode pointer and must cast the LPARAM back to
    // that type.
    pManager->NotifyOwner(klvDockingPaneRClick, reinterpret_cast<LPARAM>(static_cast<CKLVDockingNode*>(pPane)));
}

// Only the row containing the point is asked; -1 tells MFC there is no tool here.
INT_PTR CKLVDockingPaneAutoHidePanel::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    for (const auto& pRow : m_arrRows) {
        if (!pRow->m_rcRow.PtInRect(point) || !pRow->GetPaintManager()) continue;
        return pRow->PerformToolHitTest(m_hWnd, point, pTI);
    }
    return -1;
}
