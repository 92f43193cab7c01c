// SPDX-License-Identifier: Apache-2.0
#include "classlib/TabCtrl.h"

#include "classlib/ImageList.h"

// Implements the tab control's out-of-line members. Creation goes through the common-control
// helper with the tab classes registered. Each text, data and state accessor fills a zeroed
// TCITEMA whose mask names the field it reads or writes, then passes it to GetItem or SetItem. The
// image-list and tool-tip accessors wrap the handles the control returns.
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CTabCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return AfxCreateCommonControl(*this, ICC_TAB_CLASSES, WC_TABCONTROLA, dwExStyle, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
    // nMask decides which of the fields below the control reads, and the zero fill keeps the
    // others defined.
    TCITEMA item = {};
    item.mask = nMask;
    // The TCITEMA text field is non-const, but inserting only reads it.
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(nItem, &item);
}

CString CTabCtrl::GetItemText(int nItem) const {
    // AfxReadControlText hands the lambda a buffer and its size, and the lambda asks the control
    // to copy at most cchTextMax characters of the tab's text into it.
    return AfxReadControlText([&](LPSTR pszBuffer, int cchTextMax) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = pszBuffer;
        item.cchTextMax = cchTextMax;
        return GetItem(nItem, &item);
    });
}

BOOL CTabCtrl::SetItemText(int nItem, LPCTSTR lpszItem) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return SetItem(nItem, &item);
}

LPARAM CTabCtrl::GetItemData(int nItem) const {
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    // A failed GetItem, for example for an index past the last tab, gives 0, the same as a tab
    // whose data is 0.
    return GetItem(nItem, &item) ? item.lParam : 0;
}

BOOL CTabCtrl::SetItemData(int nItem, LPARAM lParam) {
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    item.lParam = lParam;
    return SetItem(nItem, &item);
}

DWORD CTabCtrl::GetItemState(int nItem, DWORD dwMask) const {
    TCITEMA item = {};
    item.mask = TCIF_STATE;
    item.dwStateMask = dwMask;
    // dwStateMask limits what the control reports. Masking the result again drops any other bits,
    // so with dwMask TCIS_HIGHLIGHTED only that bit can come back.
    return GetItem(nItem, &item) ? item.dwState & dwMask : 0;
}

BOOL CTabCtrl::SetItemState(int nItem, DWORD dwMask, DWORD dwState) {
    TCITEMA item = {};
    item.mask = TCIF_STATE;
    item.dwStateMask = dwMask;
    item.dwState = dwState;
    return SetItem(nItem, &item);
}

CImageList* CTabCtrl::GetImageList() const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)));
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
    // The message returns the handle of the list shown before, which is wrapped for the caller.
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(AfxGetSafeHandle(pImageList)))));
}

CToolTipCtrl* CTabCtrl::GetToolTips() const {
    // The tool-tip window the control uses comes back wrapped as a CToolTipCtrl.
    return AfxControlFromHandle<CToolTipCtrl>(reinterpret_cast<HWND>(SendMessage(TCM_GETTOOLTIPS)));
}
