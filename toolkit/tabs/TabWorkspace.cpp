// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabWorkspace.h"

#include "toolkit/commandbars/tooltips/TooltipHost.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/MouseHook.h"
#include "toolkit/tabs/TabClientWnd.h"
#include "toolkit/tabs/TabPainter.h"
#include "toolkit/tabs/TabStyle.h"

// The MDI tab client's workspace adapts the generic tab manager to MDI children. Icons, colours,
// tooltips, the painter and the reorder flag all come from m_pClient. Choosing a tab activates its
// child with WM_MDIACTIVATE and moves focus to it, and the close button sends the child WM_CLOSE.
// While the client's m_bDelayLock is set, layout and repaint are held back. CKLVTabWorkspaceWnd
// hosts one workspace in its own child window: it routes mouse input to the manager's Perform
// methods, paints through the painter into a buffer DC, and first offers button clicks to the
// frame.
CKLVTabWorkspace::~CKLVTabWorkspace() { DeleteAllItems(); }

// The row is drawn in the client window unless a subclass overrides this; CKLVTabWorkspaceWnd
// returns itself.
CWnd* CKLVTabWorkspace::GetHostWindow() const { return m_pClient; }

void CKLVTabWorkspace::Reposition() {
    if (!m_pClient) return;
    // While the lock holds, no layout pass runs; the flag only records that one is owed.
    if (m_pClient->m_bDelayLock) m_pClient->m_bForceToRecalc = TRUE;
    else m_pClient->RecalcFrameLayout();
}

int CKLVTabWorkspace::GetItemImage(const CKLVTabManagerItem* pItem) const {
    // Window-manager handles carry their value in the low 32 bits.
    return static_cast<int>(reinterpret_cast<INT_PTR>(m_pClient->GetItemIcon(pItem)));
}

COLORREF CKLVTabWorkspace::GetItemColor(const CKLVTabManagerItem* pItem) const {
    // The client's colour comes first; COLORREF(-1) means it has none, so the item's own colour is
    // used. Either way the result goes through the painter's preset mapping.
    COLORREF clr = m_pClient->GetItemColor(pItem);
    if (clr == COLORREF(-1)) clr = pItem->m_clrItem;
    return CKLVTabPainter::GetPresetItemColor(clr);
}

CString CKLVTabWorkspace::GetItemTooltip(const CKLVTabManagerItem* pItem) const {
    return m_pClient->GetItemTooltip(pItem);
}

CKLVTabPainter* CKLVTabWorkspace::GetPaintManager() const { return m_pClient->GetPaintManager(); }

void CKLVTabWorkspace::RedrawControl(const RECT* lpRect, BOOL) {
    // Nothing is invalidated while locked. bAnimate is ignored, and the background is not erased,
    // since painting fills everything through a buffer.
    if (!m_pClient || m_pClient->m_bDelayLock) return;
    CWnd* pHost = GetHostWindow();
    if (pHost && pHost->GetSafeHwnd()) pHost->InvalidateRect(lpRect, FALSE);
}

BOOL CKLVTabWorkspace::IsAllowReorder() const { return m_pClient->m_bAllowReorder; }

void CKLVTabWorkspace::SetAllowReorder(BOOL bAllowReorder) { m_pClient->m_bAllowReorder = bAllowReorder; }

BOOL CKLVTabWorkspace::IsDrawStaticFrame() const {
    // A static frame needs both the painter's flag and a client without groups.
    return GetPaintManager()->m_bStaticFrame && !m_pClient->IsGroupsEnabled();
}

BOOL CKLVTabWorkspace::DrawIcon(CDC* pDC, CPoint pt, CKLVTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) {
    // The result is TRUE whenever icons are shown, even if nothing was drawn, so a measuring call
    // with bDraw FALSE still reserves the space. szIcon is used as the draw size and is not
    // changed.
    if (!GetPaintManager()->m_bShowIcons) return FALSE;
    if (bDraw && pDC)
        ::DrawIconEx(pDC->GetSafeHdc(), pt.x, pt.y, m_pClient->GetItemIcon(pItem), szIcon.cx, szIcon.cy, 0, nullptr,
                     DI_NORMAL);
    return TRUE;
}

void CKLVTabWorkspace::SelectItem(CKLVTabManagerItem* pItem) {
    if (!pItem) return;
    const HWND hWndChild = pItem->GetHandle();
    m_pClient->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWndChild));
    const HWND hWndFocus = ::GetFocus();
    // Focus already on the child or inside it is left alone.
    if (hWndFocus == hWndChild || ::IsChild(hWndChild, hWndFocus)) return;
    // A window whose owner frame belongs to the child (a floating tool of its view) keeps it.
    for (HWND hWndOwner = ::GetWindow(hWndFocus, GW_OWNER); hWndOwner; hWndOwner = ::GetWindow(hWndOwner, GW_OWNER))
        if (hWndOwner == hWndChild || ::IsChild(hWndChild, hWndOwner)) return;
    ::SetFocus(hWndChild);
}

BOOL CKLVTabWorkspace::OnBeforeItemClick(CKLVTabManagerItem* pItem) { return m_pClient->OnBeforeItemClick(pItem); }

void CKLVTabWorkspace::ReorderItem(HWND, CPoint pt, CKLVTabManagerItem* pItem) {
    // The hWnd is ignored; the client tracks the drag, with this workspace as the source.
    m_pClient->TrackGroupDrag(this, pt, pItem);
}

void CKLVTabWorkspace::OnNavigateButtonClick(CKLVTabManagerNavigateButton* pButton) {
    // Only the close button acts here.
    if (pButton->m_nID != CKLVTabManagerNavigateButton::idClose) return;
    // A button with no item of its own closes the selected tab.
    CKLVTabManagerItem* pItem = pButton->m_pItem ? pButton->m_pItem : GetSelectedItem();
    if (!pItem) return;
    // The command-UI update is posted before the synchronous WM_CLOSE, so it runs after the close
    // has been handled.
    m_pClient->PostMessage(WM_IDLEUPDATECMDUI);
    ::SendMessageA(pItem->GetHandle(), WM_CLOSE, 0, 0);
}

// The mouse counts as locked while the mouse hook tracks any popup; OnToolHitTest then shows no
// tooltips.
BOOL CKLVTabWorkspace::IsMouseLocked() const { return !KLVMouseHook()->GetTrackedPopups().empty(); }

// ---------------------------------------------------------------------------------------------
// The workspace window (no groups).

BEGIN_MESSAGE_MAP(CKLVTabWorkspaceWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CKLVTabWorkspaceWnd::~CKLVTabWorkspaceWnd() {
    // Items are removed before the window is destroyed; the base destructor's DeleteAllItems then
    // finds nothing left.
    DeleteAllItems();
    if (m_hWnd) DestroyWindow();
}

BOOL CKLVTabWorkspaceWnd::PreTranslateMessage(MSG* pMsg) {
    const UINT message = pMsg->message;
    const BOOL bButton = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
    // Presses and double-clicks on this window go to the frame as msgTabClick, with the message ID
    // as wParam and the point as lParam. A nonzero reply consumes the message, so no handler below
    // sees it.
    if (bButton && pMsg->hwnd == m_hWnd && m_pClient && m_pClient->GetFrame() &&
        m_pClient->GetFrame()->SendMessage(CKLVTabClientWnd::msgTabClick, message, pMsg->lParam))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CKLVTabWorkspaceWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Mouse messages reach the tooltip context before normal dispatch.
    if (m_pClient && CKLVTooltipHost::IsMouseMessage(message))
        m_pClient->m_pToolTipContext->FilterToolTipMessage(this, message, wParam, lParam);
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

INT_PTR CKLVTabWorkspaceWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    // -1 means no tool: no client, hidden workspace or a tracked popup.
    if (!m_pClient || !m_pClient->m_bShowWorkspace || IsMouseLocked()) return -1;
    return const_cast<CKLVTabWorkspaceWnd*>(this)->PerformToolHitTest(m_hWnd, point, pTI);
}

void CKLVTabWorkspaceWnd::OnLButtonDown(UINT, CPoint point) {
    if (m_pClient) m_pClient->LockUntilIdle();
    PerformClick(m_hWnd, point);
}

// A double-click acts as one more press.
void CKLVTabWorkspaceWnd::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CKLVTabWorkspaceWnd::OnMouseMove(UINT, CPoint point) { PerformMouseMove(m_hWnd, point); }

// A point outside the control, so no item stays hot.
void CKLVTabWorkspaceWnd::OnMouseLeave() { PerformMouseMove(m_hWnd, CPoint(-1, -1)); }

void CKLVTabWorkspaceWnd::OnPaint() {
    CPaintDC dc(this);
    // Drawing goes to a buffer made on the paint DC, and OnEraseBkgnd suppresses erasing, so the
    // row is painted in one pass.
    CKLVBufferDC buffer(dc);
    GetPaintManager()->DrawTabControl(this, &buffer, GetControlRect());
}

BOOL CKLVTabWorkspaceWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// Right presses end here; PreTranslateMessage has already offered them to the frame.
void CKLVTabWorkspaceWnd::OnRButtonDown(UINT, CPoint) {}

// ---------------------------------------------------------------------------------------------
// The list button.

CKLVTabWorkspaceListButton::CKLVTabWorkspaceListButton(CKLVTabWorkspace* pWorkspace)
    : CKLVTabManagerNavigateButton(pWorkspace, idTabList, showNever) {
    m_strToolTip.LoadString(CKLVTabClientWnd::idActiveFiles);
}

void CKLVTabWorkspaceListButton::Reposition(CRect& rcRow) {
    const CRect rcMargins = m_pManager->GetPaintManager()->GetAppearanceSet()->GetMargins();
    const BOOL bHorizontal = IsHorizontalRow();
    const int nRow = bHorizontal ? rcRow.Width() : rcRow.Height();
    const int nOwn = bHorizontal ? GetSize().cx : GetSize().cy;
    // The flag is set when the items need more length than the row leaves after the margins and
    // the button itself. Example: row 300, margins 2+2, button 14 leaves 282; items of 290 set
    // m_bMore. It is computed before the base Reposition changes rcRow.
    m_bMore = nRow - rcMargins.left - rcMargins.right - nOwn < m_pManager->GetItemsLength();
    CKLVTabManagerNavigateButton::Reposition(rcRow);
}

void CKLVTabWorkspaceListButton::Draw(CDC* pDC, CRect rc) {
    const CPoint c = rc.CenterPoint();
    // A wedge below the centre, from x-4 to x+3 and 3 px deep, drawn with the DC's current pen and
    // brush; the bar above it appears only when tabs overflow.
    const POINT wedge[] = {{c.x - 4, c.y}, {c.x - 1, c.y + 3}, {c.x, c.y + 3}, {c.x + 3, c.y}};
    pDC->Polygon(wedge, 4);
    if (m_bMore) pDC->Rectangle(c.x - 4, c.y - 4, c.x + 4, c.y - 2);
}

void CKLVTabWorkspaceListButton::PerformClick(HWND, CPoint) {
    // The cast holds because the constructor accepts only a CKLVTabWorkspace.
    auto* pWorkspace = static_cast<CKLVTabWorkspace*>(m_pManager);
    if (pWorkspace->m_pClient) pWorkspace->m_pClient->ShowTabList(pWorkspace, this);
}
