// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/options/SyntaxEditListBoxTipWnd.h"

#include "toolkit/common/WindowSubclasser.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Name of the window class the tip's popup is created from; it is registered once per module
// instance.
const char kTipClass[] = "TarvoshSEListBoxTipWnd";

// Registration is skipped when the instance already has the class, so it runs at most once; the
// result is TRUE while the class exists afterwards. The brush value is the system-colour index
// plus one, the form a class background takes for a system colour, so the tip is erased in the
// tooltip background colour.
BOOL RegisterTipClass() {
    WNDCLASSA wc{};
    if (::GetClassInfoA(AfxGetInstanceHandle(), kTipClass, &wc)) return TRUE;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    wc.lpszClassName = kTipClass;
    return ::RegisterClassA(&wc) != 0;
}

// Either owner-draw style counts; for such a list, the drawer paints the tip instead of plain text
// being drawn.
BOOL IsOwnerDrawn(HWND hWndList) {
    return (::GetWindowLongA(hWndList, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// Returns an empty string when the length is zero or LB_ERR (-1). GetBufferSetLength reserves
// nLength characters plus the terminator that LB_GETTEXT writes.
CString ItemText(HWND hWndList, int nItem) {
    CString str;
    const int nLength = static_cast<int>(::SendMessageA(hWndList, LB_GETTEXTLEN, static_cast<WPARAM>(nItem), 0));
    if (nLength <= 0) return str;
    LPSTR p = str.GetBufferSetLength(nLength);
    ::SendMessageA(hWndList, LB_GETTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(p));
    str.ReleaseBuffer();
    return str;
}

}  // namespace

// Only paint and timer messages come through the map; the list's own messages arrive through
// OnHookMessage.
BEGIN_MESSAGE_MAP(CKLVSyntaxEditListBoxTipWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CKLVSyntaxEditListBoxTipWnd::~CKLVSyntaxEditListBoxTipWnd() {
    // The list is unhooked before the tip window is destroyed.
    DetachList();
    if (m_hWnd) DestroyWindow();
}

// Any earlier list is let go first, which hides the tip and unhooks it. Nothing is hooked here:
// the owner must forward the list's messages itself.
void CKLVSyntaxEditListBoxTipWnd::Attach(HWND hWndList, CWnd* pDrawer) {
    DetachList();
    m_hWndList = hWndList;
    m_pDrawer = pDrawer;
}

// With a null list nothing is hooked and m_bHooked stays FALSE, so DetachList will not try to
// unhook.
void CKLVSyntaxEditListBoxTipWnd::Hook(HWND hWndList, CWnd* pDrawer) {
    Attach(hWndList, pDrawer);
    if (!m_hWndList) return;
    KLVWindowSubclasser()->HookWindow(m_hWndList, this);
    m_bHooked = TRUE;
}

// The tip is hidden while the list is still known, and unhooking happens only for a list this
// object hooked.
void CKLVSyntaxEditListBoxTipWnd::DetachList() {
    HideTip();
    // A list already gone has left the subclasser by itself.
    if (m_bHooked && ::IsWindow(m_hWndList)) KLVWindowSubclasser()->UnhookWindow(m_hWndList, this);
    m_bHooked = FALSE;
    m_hWndList = nullptr;
    m_pDrawer = nullptr;
}

// The records start unequal (-1 and -2), so IsSelectionChanged reports a change until a click
// records both. For example, after a reset, pressing and releasing on the already selected item 3
// records 3 and 3, which counts as no change.
void CKLVSyntaxEditListBoxTipWnd::ResetSelectionRecords() {
    m_nSelAtPress = -1;
    m_nSelAtRelease = -2;
}

// The tip is created lazily on its first show, with zero size and hidden. Its owner is the list's
// top-level window.
BOOL CKLVSyntaxEditListBoxTipWnd::CreateTip() {
    if (m_hWnd) return TRUE;
    if (!RegisterTipClass()) return FALSE;
    return CreateEx(WS_EX_TOOLWINDOW, kTipClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, 0, 0,
                    ::GetAncestor(m_hWndList, GA_ROOT), nullptr);
}

// LB_ITEMFROMPOINT gives the index in the low word and a nonzero high word when the point is
// outside the client area; that case becomes -1.
int CKLVSyntaxEditListBoxTipWnd::ItemAt(CPoint pt) const {
    const LRESULT lResult = ::SendMessageA(m_hWndList, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    return HIWORD(lResult) ? -1 : static_cast<int>(LOWORD(lResult));
}

// The item's rectangle on the screen, widened to its text where the text does not fit.
CRect CKLVSyntaxEditListBoxTipWnd::ItemTipRect(int nItem) const {
    // LB_GETITEMRECT fills rc in the list's client coordinates.
    CRect rc;
    if (::SendMessageA(m_hWndList, LB_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc)) == LB_ERR)
        return CRect();
    // Text is measured in the list's own font, so the width matches what Draw paints.
    const HDC hDC = ::GetDC(m_hWndList);
    const HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(::SendMessageA(m_hWndList, WM_GETFONT, 0, 0)));
    const CString strText = ItemText(m_hWndList, nItem);
    SIZE size{};
    ::GetTextExtentPoint32A(hDC, strText, strText.GetLength(), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWndList, hDC);
    // The rectangle only grows, never shrinks, and gets one SM_CXEDGE margin on each side, the
    // same margin Draw removes. For example, an item from 0 to 100 with text 120 wide and an edge
    // of 2 gets a right edge of 124.
    rc.right = std::max(rc.right, rc.left + static_cast<int>(size.cx) + 2 * ::GetSystemMetrics(SM_CXEDGE));
    ::MapWindowPoints(m_hWndList, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

void CKLVSyntaxEditListBoxTipWnd::ShowTip(int nItem, CPoint ptCursor) {
    // Without a list the count is 0, so every item is invalid.
    const int nCount = m_hWndList ? static_cast<int>(::SendMessageA(m_hWndList, LB_GETCOUNT, 0, 0)) : 0;
    const BOOL bValid = nItem >= 0 && nItem < nCount;
    // If the item and pointer are unchanged and the tip is shown, it is only repainted. The timers
    // keep running, so a pointer resting still is hidden after kHideDelay.
    if (bValid && nItem == m_nItem && ptCursor == m_ptLast && m_hWnd && IsWindowVisible()) {
        Invalidate(FALSE);
        return;
    }
    // The timers are stopped before the tip may be hidden below; they are restarted only when the
    // tip is shown.
    StopTimers();
    CRect rc = bValid ? ItemTipRect(nItem) : CRect();
    // An empty rectangle, from an invalid item or LB_ERR, hides the tip, and so does a failed
    // creation.
    if (rc.IsRectEmpty() || !CreateTip()) {
        HideTip();
        return;
    }
    // The tip is made two pixels taller at the top and at the bottom.
    rc.InflateRect(0, 2);
    // This is worked out before m_nItem changes. A move within the same item only moves the tip,
    // without repainting it.
    const BOOL bNewItem = nItem != m_nItem;
    m_nItem = nItem;
    m_ptLast = ptCursor;
    m_rcTip = rc;
    // Above everything, the open drop-down list of a combo box included.
    SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (bNewItem) Invalidate(FALSE);
    // The hide countdown, kHideDelay ms, starts again on each new item or pointer position.
    SetTimer(kHideTimer, kHideDelay);
    // Every kTrackInterval ms the pointer is polled, because a pointer that leaves the list sends
    // the list no further mouse moves.
    SetTimer(kTrackTimer, kTrackInterval);
}

// KillTimer needs the window, so nothing is done before the tip exists.
void CKLVSyntaxEditListBoxTipWnd::StopTimers() {
    if (!m_hWnd) return;
    KillTimer(kHideTimer);
    KillTimer(kTrackTimer);
}

// Resetting m_nItem to -1 makes the next ShowTip treat its item as new and repaint it.
void CKLVSyntaxEditListBoxTipWnd::HideTip() {
    StopTimers();
    if (m_hWnd) ShowWindow(SW_HIDE);
    m_nItem = -1;
    m_ptLast = CPoint(-1, -1);
    m_rcTip.SetRectEmpty();
}

void CKLVSyntaxEditListBoxTipWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kHideTimer) {
        HideTip();
        return;
    }
    if (nIDEvent != kTrackTimer) return;
    CPoint pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWndList, &pt);
    CRect rcClient;
    ::GetClientRect(m_hWndList, &rcClient);
    // The tip is hidden when the pointer is outside the list or over another item; the next mouse
    // move shows the tip for that item.
    if (!rcClient.PtInRect(pt) || ItemAt(pt) != m_nItem) HideTip();
}

// Every case returns hookContinue, so the list still handles each message after this runs.
int CKLVSyntaxEditListBoxTipWnd::OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM& lParam, LRESULT&) {
    switch (nMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // Each message is seen before the list handles it. The press therefore records the
        // selection before the click, and the release records the selection the press left. For
        // example, with item 2 selected, clicking item 5 records 2 and then 5. LB_ERR stays -1 in
        // a short.
        const short nSel = static_cast<short>(::SendMessageA(m_hWndList, LB_GETCURSEL, 0, 0));
        (nMessage == WM_LBUTTONDOWN ? m_nSelAtPress : m_nSelAtRelease) = nSel;
        // A release only records the selection; a press falls through to show the tip for the item
        // clicked.
        if (nMessage == WM_LBUTTONUP) break;
    }
        [[fallthrough]];
    case WM_MOUSEMOVE: {
        const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const int nItem = ItemAt(pt);
        if (nItem >= 0)
            ShowTip(nItem, pt);
        else
            HideTip();
        break;
    }
    case WM_KEYDOWN:
        // A selection moved by keys is a change whatever the last click saw.
        ResetSelectionRecords();
        HideTip();
        break;
    // Turning the wheel scrolls the list, so another item ends up under the pointer.
    case WM_MOUSEWHEEL:
        HideTip();
        break;
    default:
        break;
    }
    return hookContinue;
}

void CKLVSyntaxEditListBoxTipWnd::OnPaint() {
    CPaintDC dc(this);
    Draw(&dc);
}

void CKLVSyntaxEditListBoxTipWnd::Draw(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    // Nothing is drawn while no item is shown or no list is attached.
    if (m_nItem < 0 || !m_hWndList) return;
    const BOOL bSelected = ::SendMessageA(m_hWndList, LB_GETSEL, static_cast<WPARAM>(m_nItem), 0) > 0;
    // For an owner-drawn list, the drawer paints the item so that the tip looks like the list's
    // own row.
    if (IsOwnerDrawn(m_hWndList) && m_pDrawer) {
        DrawOwnerItem(pDC, rc);
        return;
    }
    // Selected items use the highlight colours; other items use the tooltip colours.
    const COLORREF clrBack = ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_INFOBK);
    const COLORREF clrText = ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_INFOTEXT);
    pDC->FillSolidRect(&rc, clrBack);
    CFont* pFont = CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWndList, WM_GETFONT, 0, 0)));
    CFont* pOld = pDC->SelectObject(pFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    CRect rcText = rc;
    rcText.DeflateRect(::GetSystemMetrics(SM_CXEDGE), 0);
    pDC->DrawText(ItemText(m_hWndList, m_nItem), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SelectObject(pOld);
    pDC->SetBkColor(clrBack);
    pDC->SetTextColor(clrBack);
    pDC->DrawFocusRect(&rc);
}

// Builds the DRAWITEMSTRUCT the list would send, with the list's selection, caret focus and item
// data, but with the tip's DC and client rectangle. CtlType is ODT_LISTBOX even when the drawer is
// a combo box.
void CKLVSyntaxEditListBoxTipWnd::DrawOwnerItem(CDC* pDC, const CRect& rc) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(m_hWndList));
    dis.itemID = static_cast<UINT>(m_nItem);
    dis.itemAction = ODA_DRAWENTIRE;
    if (::SendMessageA(m_hWndList, LB_GETSEL, static_cast<WPARAM>(m_nItem), 0) > 0) dis.itemState |= ODS_SELECTED;
    if (::SendMessageA(m_hWndList, LB_GETCARETINDEX, 0, 0) == m_nItem) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = m_hWndList;
    dis.hDC = pDC->m_hDC;
    dis.rcItem = rc;
    dis.itemData = static_cast<ULONG_PTR>(::SendMessageA(m_hWndList, LB_GETITEMDATA, static_cast<WPARAM>(m_nItem), 0));
    // A drawer that is neither a list box nor a combo box draws nothing.
    if (auto* pList = DYNAMIC_DOWNCAST(CListBox, m_pDrawer))
        pList->DrawItem(&dis);
    else if (auto* pCombo = DYNAMIC_DOWNCAST(CComboBox, m_pDrawer))
        pCombo->DrawItem(&dis);
}
