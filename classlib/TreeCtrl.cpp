// SPDX-License-Identifier: Apache-2.0
#include "classlib/TreeCtrl.h"

#include "classlib/ImageList.h"

// Wraps the common-controls tree view so that callers work with plain arguments instead of message
// structures. The argument-based InsertItem, SetItem and getter overloads build a TVITEMA through
// MakeItem and pass it to the struct-based InsertItem, GetItem and SetItem in the header, which
// send the TVM_* message. The mask set in each call picks the fields the control reads or fills.
// Edit controls, tool tips and image lists that the control reports by handle come back as class
// pointers made from that handle.
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Create is CreateEx with no extended style.
    return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CTreeCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Registers the tree-view classes with the common controls before the ANSI tree-view window
    // class is created.
    return AfxCreateCommonControl(*this, ICC_TREEVIEW_CLASSES, WC_TREEVIEWA, dwExStyle, dwStyle, rect, pParentWnd, nID);
}

namespace {

// The item starts zeroed, so any field not set here, cchTextMax among them, is 0. nMask tells the
// control which of the set fields to use. The text pointer loses its const only because TVITEMA
// declares it non-const.
TVITEMA MakeItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem = nullptr, int nImage = 0, int nSelectedImage = 0,
                 UINT nState = 0, UINT nStateMask = 0, LPARAM lParam = 0) {
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = nMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return item;
}

}  // namespace

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCTA tvis = {};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    // hItem stays null because the control assigns the new item's handle and returns it.
    tvis.item = MakeItem(nullptr, nMask, lpszItem, nImage, nSelectedImage, nState, nStateMask, lParam);
    return InsertItem(&tvis);
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    // Only the fields named in nMask change. For example, SetItemText passes TVIF_TEXT, so the
    // zero image, state and data arguments are ignored.
    TVITEMA item = MakeItem(hItem, nMask, lpszItem, nImage, nSelectedImage, nState, nStateMask, lParam);
    return SetItem(&item);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    // The lambda points the item's text at the buffer it is handed, limits the copy to cchTextMax
    // characters and returns GetItem's result.
    return AfxReadControlText([&](LPSTR pszBuffer, int cchTextMax) {
        TVITEMA item = MakeItem(hItem, TVIF_TEXT, pszBuffer);
        item.cchTextMax = cchTextMax;
        return GetItem(&item);
    });
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEMA item = MakeItem(hItem, TVIF_PARAM);
    // A failed GetItem gives 0, the same value as an item whose stored data is 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    TVITEMA item = MakeItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE);
    // On failure nImage and nSelectedImage keep whatever values they had.
    if (!GetItem(&item)) return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    // The message takes the item in the rectangle it fills.
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    // bTextOnly goes in wParam. When it is nonzero, the control reports only the text's rectangle.
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    TVHITTESTINFO hti = {};
    hti.pt = pt;
    HTREEITEM hItem = HitTest(&hti);
    // pFlags is optional. When given, it receives where the point fell relative to the item, as
    // the control reported it.
    if (pFlags) *pFlags = hti.flags;
    return hItem;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
    // The control returns the handle of the edit window it opened for the label, and that handle
    // is wrapped as a CEdit.
    return AfxControlFromHandle<CEdit>(reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hItem))));
}

CEdit* CTreeCtrl::GetEditControl() const {
    return AfxControlFromHandle<CEdit>(reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL)));
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
    // nImageListType chooses which list, TVSIL_NORMAL or TVSIL_STATE, is asked for.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType))));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    // TVM_SETIMAGELIST returns the list that was in place before, and that previous list is what
    // this returns.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
        TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), reinterpret_cast<LPARAM>(AfxGetSafeHandle(pImageList)))));
}

CToolTipCtrl* CTreeCtrl::GetToolTips() const {
    return AfxControlFromHandle<CToolTipCtrl>(reinterpret_cast<HWND>(SendMessage(TVM_GETTOOLTIPS)));
}

CToolTipCtrl* CTreeCtrl::SetToolTips(CToolTipCtrl* pWndTip) {
    // The new tool tip's window goes in wParam, and the message returns the tool tip that was set
    // before.
    return AfxControlFromHandle<CToolTipCtrl>(
        reinterpret_cast<HWND>(SendMessage(TVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndTip)))));
}
