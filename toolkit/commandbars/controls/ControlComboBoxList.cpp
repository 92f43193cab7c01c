// SPDX-License-Identifier: Apache-2.0
// The combo box's drop-down bars: keys on the open list, the list box window, opening below the
// combo box and the saved items.
#include "toolkit/commandbars/controls/ControlComboBoxList.h"

#include "classlib/Dc.h"
#include "classlib/WinThread.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/controls/ControlComboBox.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/MouseHook.h"
#include "toolkit/common/PropExchange.h"
#include "toolkit/common/StartupRegistrations.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

// Both classes register with the serialization system under their base classes, so stored bars of
// either kind can be recreated by class.
KLV_IMPLEMENT_SERIAL(CKLVControlComboBoxPopupBar, CKLVPopupBar)
KLV_IMPLEMENT_SERIAL(CKLVControlComboBoxList, CKLVControlComboBoxPopupBar)

namespace {

// The largest item count ExchangeItems accepts when loading; any stored count above it, or below
// zero, is treated as damaged.
constexpr long nMaxItems = 0x7FFF;

// Builds the key of item nIndex inside the "Items" section, for example index 3 gives "Item3";
// storing and loading both use it, so the two sides always agree on key names.
CString ItemName(long nIndex) {
    CString strName;
    strName.Format("Item%ld", nIndex);
    return strName;
}

}  // namespace

// Escape with a focused combo box goes to the combo box, and is taken only if the combo box
// reports it handled; otherwise the popup bar's own Escape applies. Tab always passes. Return goes
// to OnReturnKey, which passes in this base class. Every other key goes to ProcessHookKeyDown.
int CKLVControlComboBoxPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    CKLVControlComboBox* pComboBox = m_pControlComboBox;
    switch (nChar) {
    case VK_ESCAPE:
        if (pComboBox && pComboBox->IsFocused()) return pComboBox->OnHookKeyDown(nChar, lParam) ? hookKeyHandled : hookKeyPass;
        return CKLVPopupBar::OnHookKeyDown(nChar, lParam);
    case VK_TAB: return hookKeyPass;
    case VK_RETURN: return OnReturnKey();
    default: break;
    }
    // With no combo box linked (the bar is not open through one), the remaining keys are passed on
    // untouched.
    if (!pComboBox) return hookKeyPass;
    return ProcessHookKeyDown(pComboBox, nChar, lParam) ? hookKeyHandled : hookKeyPass;
}

// ---------------------------------------------------------------------------------------------
// The list box.

CKLVControlComboBoxList::CKLVControlComboBoxList() { m_barPosition = barListBox; }

// Creating is idempotent: an existing window returns TRUE at once. The bar style loses its gripper
// bit and gains the list styles. LBS_NOTIFY makes the list box report to its parent.
// LBS_NOINTEGRALHEIGHT stops the list box from rounding the height that Popup computes to whole
// rows. The window starts with an empty rectangle and no parent, and Popup sizes and places it
// later.
BOOL CKLVControlComboBoxList::CreateListBox() {
    if (GetSafeHwnd()) return TRUE;
    const DWORD dwStyle = (m_dwStyle & ~static_cast<DWORD>(styleGripper)) | static_cast<DWORD>(listStyle) | LBS_NOTIFY |
                          LBS_NOINTEGRALHEIGHT;
    return CreateEx(listExStyle, "LISTBOX", "", dwStyle, CRect(0, 0, 0, 0), nullptr, 0);
}

// With no window this gives 0, so saving or copying a list that was never created sees no items.
int CKLVControlComboBoxList::GetCount() const {
    return GetSafeHwnd() ? static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)) : 0;
}

// The window is created on demand, so items can be added before the list first opens. Returns
// LB_ERR if creation fails, otherwise the list box's reply to LB_ADDSTRING.
int CKLVControlComboBoxList::AddString(const CString& strText) {
    if (!CreateListBox()) return LB_ERR;
    return static_cast<int>(::SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strText))));
}

// Without a window there is no selection, reported as LB_ERR.
int CKLVControlComboBoxList::GetCurSel() const {
    return GetSafeHwnd() ? static_cast<int>(::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0)) : LB_ERR;
}

// LB_FINDSTRING matches items that begin with strText, ignoring case, searching after nStart and
// wrapping around; -1 searches from the top.
int CKLVControlComboBoxList::FindString(int nStart, const CString& strText) const {
    if (!GetSafeHwnd()) return LB_ERR;
    return static_cast<int>(::SendMessageA(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStart),
                                           reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strText))));
}

// Same search as FindString, but the whole item must match, still ignoring case.
int CKLVControlComboBoxList::FindStringExact(int nStart, const CString& strText) const {
    if (!GetSafeHwnd()) return LB_ERR;
    return static_cast<int>(::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nStart),
                                           reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strText))));
}

// Does nothing while the window does not exist.
void CKLVControlComboBoxList::SetTopIndex(int nIndex) {
    if (GetSafeHwnd()) ::SendMessageA(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0);
}

// Does nothing while the window does not exist; -1 clears the selection.
void CKLVControlComboBoxList::SetCurSel(int nIndex) {
    if (GetSafeHwnd()) ::SendMessageA(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
}

// strText is emptied first, so a missing window or a bad index leaves the caller with an empty
// string. The buffer has one extra zero byte for the terminator: an item "Red" has length 3 and
// gets a 4-byte buffer.
void CKLVControlComboBoxList::GetText(int nIndex, CString& strText) const {
    strText.Empty();
    if (!GetSafeHwnd()) return;
    const LRESULT nLength = ::SendMessageA(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0);
    if (nLength == LB_ERR) return;
    std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
    ::SendMessageA(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buffer.data()));
    strText = buffer.data();
}

// Records the selection, lets the list box's default procedure act on the key, then compares.
// Without an edit field, F4 without Alt and Alt+Up/Down are refused so the combo box can close on
// them, and every other key reaches the list. With an edit field, only Up, Down, Page Up and Page
// Down without Alt reach the list, and the rest are refused so the field gets them. FALSE means
// not taken.
BOOL CKLVControlComboBoxList::ProcessHookKeyDown(CKLVControlComboBox* pComboBox, UINT nChar, LPARAM lParam) {
    const BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
    const int nSelected = GetCurSel();
    if (!pComboBox->GetEditCtrl()) {
        if ((nChar == VK_F4 && !bAlt) || ((nChar == VK_UP || nChar == VK_DOWN) && bAlt)) return FALSE;
        DefWindowProc(WM_KEYDOWN, nChar, lParam);
        // Runs the thread's idle pass right after the list has moved, before the change is
        // compared.
        if (CWinThread* pThread = AfxGetThread()) pThread->OnIdle(0);
    } else {
        if (bAlt || (nChar != VK_UP && nChar != VK_DOWN && nChar != VK_PRIOR && nChar != VK_NEXT)) return FALSE;
        DefWindowProc(WM_KEYDOWN, nChar, lParam);
    }
    // Only a real change notifies. A Down on the last item leaves the selection unchanged, is
    // still taken (TRUE), and fires no OnSelChanged. After a change, the field's whole text is
    // selected.
    if (GetCurSel() != nSelected) {
        pComboBox->OnSelChanged();
        if (CKLVControlEditCtrl* pEdit = pComboBox->GetEditCtrl())
            if (pEdit->GetSafeHwnd()) pEdit->SetSel(0, -1);
    }
    return TRUE;
}

// Return executes the combo box's command and is always reported handled, even with no combo box
// linked.
int CKLVControlComboBoxList::OnReturnKey() {
    if (m_pControlComboBox) m_pControlComboBox->OnExecute();
    return hookKeyHandled;
}

// Only a combo box can open this list, and bSelectFirst is ignored. The links are set before the
// font, the owner notification and tracking, so all of them already see the combo box. The font is
// the paint manager's regular font, set without redrawing. The owner site receives msgPopupOpening
// with this bar in lParam.
BOOL CKLVControlComboBoxList::Popup(CKLVControlPopup* pControlPopup, BOOL /*bSelectFirst*/) {
    auto* pComboBox = DYNAMIC_DOWNCAST(CKLVControlComboBox, pControlPopup);
    if (!pComboBox || !CreateListBox()) return FALSE;
    CKLVHeldReference hold(this);
    m_pControlPopup = pControlPopup;
    m_pControlComboBox = pComboBox;
    if (CKLVPaintManager* pPaintManager = pComboBox->GetPaintManager())
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pPaintManager->m_fontRegular.GetSafeHandle()), FALSE);
    if (CWnd* pOwner = GetOwnerSite())
        if (pOwner->GetSafeHwnd()) pOwner->SendMessage(msgPopupOpening, 0, reinterpret_cast<LPARAM>(this));
    CKLVCommandBarsLink* pCommandBars = GetOwnerLink();
    // Right-to-left layout swaps the extended style bits; any other layout removes rtlExStyles
    // again, because the same window is reused on each opening.
    if (pCommandBars && pCommandBars->IsLayoutRTL())
        ModifyStyleEx(0x400000, rtlExStyles);
    else
        ModifyStyleEx(rtlExStyles, 0);
    // Tracking starts before the size is measured because it syncs the list with the text and
    // sends CBN_DROPDOWN. Items a handler adds on drop-down are therefore counted below.
    SetTrackingMode(TRUE, FALSE, FALSE);
    // Both the item count and the drop-down count are raised to at least 1, then the smaller is
    // taken. With 20 items and a drop-down count of 8 this gives 8 rows; with 0 items, 1 row. At
    // 16 pixels a row, the height is 8 * 16 + 4 = 132.
    const int nRows = std::min(std::max(GetCount(), 1), std::max(pComboBox->m_nDropDownItemCount, 1));
    const int nItemHeight = static_cast<int>(::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, 0, 0));
    // m_nWidth wins when positive; 0 or less uses the combo box's width.
    const CSize sz(m_nWidth > 0 ? m_nWidth : pComboBox->GetRect().Width(), nRows * nItemHeight + 4);
    UpdateFromParentControl();
    const CRect rc = CalcPopupRect(sz);
    // Shown topmost without activation, so the keyboard focus stays where it was while the list is
    // open.
    SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EnableWindow(TRUE);
    return TRUE;
}

// The base class decides first; if it refuses, nothing here runs. Opening takes a mouse-hook lock
// and closing releases it, so each successful open is paired with one close. On closing,
// CBN_CLOSEUP goes out before the links are cleared. The window is hidden, not destroyed, so the
// items survive. The parent's popped index is reset only if it still names this bar's control.
BOOL CKLVControlComboBoxList::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
    CKLVHeldReference hold(this);
    if (!CKLVCommandBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard)) return FALSE;
    CKLVControlComboBox* pComboBox = m_pControlComboBox;
    if (bMode) {
        KLVMouseHook()->m_nLock++;
        if (pComboBox) {
            pComboBox->SyncListWithText();
            pComboBox->NotifySite(CBN_DROPDOWN);
        }
        return TRUE;
    }
    if (pComboBox) pComboBox->NotifySite(CBN_CLOSEUP);
    KLVMouseHook()->m_nLock--;
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
    CKLVCommandBar* pParentBar = GetParentCommandBar();
    CKLVControlPopup* pControlPopup = m_pControlPopup;
    if (pParentBar && pControlPopup && pParentBar->m_nPopuped == pControlPopup->GetIndex()) pParentBar->SetPopuped(-1);
    // A focused combo box keeps its bar tracking for its field.
    if (pParentBar && pComboBox && !pComboBox->IsFocused()) pParentBar->SetTrackingMode(FALSE);
    m_pControlPopup = nullptr;
    m_pControlComboBox = nullptr;
    return TRUE;
}

// Ends tracking first, so the mouse-hook lock is released and the combo box gets its close-up
// before the window goes.
BOOL CKLVControlComboBoxList::DestroyWindow() {
    if (m_bTracking) SetTrackingMode(FALSE);
    return CWnd::DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// The list box's messages.

LRESULT CKLVControlComboBoxList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Most messages go straight to the list box's own default procedure. Only creation and
    // destruction reach CKLVPopupBar, so the popup bar's other handlers never see this window.
    switch (message) {
    // The selection follows the mouse, as in a standard drop-down list.
    case WM_MOUSEMOVE: OnListMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    // Presses are swallowed so the list box never takes focus or capture; the release below
    // commits the hovered item.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return 0;
    // The combo box is taken into a local because OnExecute can end tracking, and ending tracking
    // clears m_pControlComboBox. The selection is reported before the command runs.
    case WM_LBUTTONUP:
        if (CKLVControlComboBox* pComboBox = m_pControlComboBox) {
            CKLVHeldReference hold(pComboBox);
            pComboBox->OnSelChanged();
            pComboBox->OnExecute();
        }
        return 0;
    // MA_NOACTIVATE keeps the click from activating the list, so the focus stays in the owning
    // window.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // The default frame is drawn first, and DrawFrame then paints over its outer two pixels.
    case WM_NCPAINT: {
        const LRESULT lResult = DefWindowProc(message, wParam, lParam);
        DrawFrame();
        return lResult;
    }
    // The client area is filled with the window colour before the default print, so parts the list
    // box does not paint still get a background in the printed image.
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        CRect rc;
        GetClientRect(&rc);
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, ::GetSysColorBrush(COLOR_WINDOW));
        return DefWindowProc(message, wParam, lParam);
    }
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY: return CKLVPopupBar::WindowProc(message, wParam, lParam);
    default: return DefWindowProc(message, wParam, lParam);
    }
}

// LB_ITEMFROMPOINT puts the item in the low word and a nonzero high word when the point lies
// outside every item. A point below the last item therefore changes nothing. The move is still
// forwarded to the popup bar with the same point but with the key-state flags (wParam) dropped.
void CKLVControlComboBoxList::OnListMouseMove(CPoint pt) {
    CRect rc;
    GetClientRect(&rc);
    if (rc.PtInRect(pt)) {
        const LRESULT lHit = ::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
        const int nItem = LOWORD(lHit);
        if (!HIWORD(lHit) && nItem != GetCurSel()) SetCurSel(nItem);
    }
    CKLVPopupBar::WindowProc(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
}

// The window rectangle is moved to a zero origin to match the window DC. A one-pixel outer line in
// colour-manager colour 43 is drawn, then a one-pixel line in the window colour just inside it.
void CKLVControlComboBoxList::DrawFrame() {
    CWindowDC dc(this);
    CRect rc;
    GetWindowRect(&rc);
    rc.OffsetRect(-rc.TopLeft());
    CBrush brushOuter(GetColorManager()->GetColor(43));
    dc.FrameRect(&rc, &brushOuter);
    rc.DeflateRect(1, 1);
    CBrush brushInner(::GetSysColor(COLOR_WINDOW));
    dc.FrameRect(&rc, &brushInner);
}

// ---------------------------------------------------------------------------------------------
// Saved items.

void CKLVControlComboBoxList::DoPropExchange(CKLVPropExchange* pPX) {
    CKLVPopupBar::DoPropExchange(pPX);
    ExchangeItems(pPX);
}

// A missing section leaves the list as it is. Storing writes the current count and then each item
// under ItemName. Loading reads the count with a default of 0.
void CKLVControlComboBoxList::ExchangeItems(CKLVPropExchange* pPX) {
    CKLVPropExchangeSection pSection(pPX->OpenSection("Items"));
    if (!pSection) return;
    long nCount = GetCount();
    PX_Long(pSection.get(), "Count", nCount, 0);
    if (pPX->IsStoring()) {
        for (long i = 0; i < nCount; ++i) {
            CString strItem;
            GetText(static_cast<int>(i), strItem);
            PX_String(pSection.get(), ItemName(i), strItem, "");
        }
        return;
    }
    // A damaged count loads nothing; the items come in only once all are read.
    if (nCount < 0 || nCount > nMaxItems) return;
    // Loaded items are added after whatever the list already holds, in stored order.
    std::vector<CString> items(static_cast<size_t>(nCount));
    for (long i = 0; i < nCount; ++i) PX_String(pSection.get(), ItemName(i), items[static_cast<size_t>(i)], "");
    for (const CString& strItem : items) AddString(strItem);
}

// The base copy runs first. Items come only from another list, never from this one: resetting
// first would erase a self-source. The list is emptied and then refilled with the source's items,
// keeping their order.
void CKLVControlComboBoxList::Copy(CKLVCommandBar* pCommandBar, BOOL bRecursive) {
    CKLVPopupBar::Copy(pCommandBar, bRecursive);
    auto* pSource = DYNAMIC_DOWNCAST(CKLVControlComboBoxList, pCommandBar);
    if (!pSource || pSource == this || !CreateListBox()) return;
    ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < pSource->GetCount(); ++i) {
        CString strItem;
        pSource->GetText(i, strItem);
        AddString(strItem);
    }
}
