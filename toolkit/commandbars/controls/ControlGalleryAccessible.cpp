// SPDX-License-Identifier: Apache-2.0
// The gallery's items as accessible children of the control: child id = index + 1.
#include "toolkit/commandbars/controls/ControlGallery.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controls/ControlGalleryItems.h"
#include "toolkit/common/DrawHelpers.h"

namespace {

// The item index of a child id; -1 for the control itself, -2 for an id that names no item.
int ItemOfChild(LONG nChild, int nCount) {
    // CHILDID_SELF is 0, so for five items ids 1 to 5 map to indexes 0 to 4. Id 6 or a negative id
    // gives -2, which every accessible method below turns into E_INVALIDARG.
    if (nChild == CHILDID_SELF) return -1;
    return nChild >= 1 && nChild <= nCount ? static_cast<int>(nChild) - 1 : -2;
}

}  // namespace

// Labels are items too, so they count as children like the pictures.
HRESULT CKLVControlGallery::GetAccessibleChildCount(LONG* pcountChildren) {
    *pcountChildren = GetItemCount();
    return S_OK;
}

HRESULT CKLVControlGallery::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
    // An index of -1 means the control itself and goes to the popup base. Any other negative index
    // is an id naming no item.
    const int nItem = ItemOfChild(ChildIdFromVariant(&varChild), GetItemCount());
    if (nItem == -1) return CKLVControlPopup::GetAccessibleName(varChild, pszName);
    if (nItem < 0) return E_INVALIDARG;
    // The name is the item's caption as passed through StripMnemonicsString, not the raw caption.
    CString strName = GetItemCaption(nItem);
    CKLVDrawHelpers::StripMnemonicsString(strName);
    *pszName = AllocString(strName);
    return S_OK;
}

HRESULT CKLVControlGallery::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
    const int nItem = ItemOfChild(ChildIdFromVariant(&varChild), GetItemCount());
    if (nItem == -1) return CKLVControlPopup::GetAccessibleState(varChild, pvarState);
    if (nItem < 0) return E_INVALIDARG;
    // Items are always reported as focusable and selectable, even labels. Only the selected one,
    // whether the keys or the mouse chose it, also gets the focused flag.
    LONG nState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (nItem == m_nSelectedItem) nState |= STATE_SYSTEM_FOCUSED;
    SetLong(pvarState, nState);
    return S_OK;
}

HRESULT CKLVControlGallery::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
    const int nItem = ItemOfChild(ChildIdFromVariant(&varChild), GetItemCount());
    if (nItem == -1) return CKLVControlPopup::GetAccessibleDefaultAction(varChild, pszDefaultAction);
    if (nItem < 0) return E_INVALIDARG;
    *pszDefaultAction = ::SysAllocString(L"Click");
    return S_OK;
}

// Any select flags are ignored for an item: the child simply becomes the selected item.
HRESULT CKLVControlGallery::AccessibleSelect(LONG flagsSelect, VARIANT varChild) {
    const int nItem = ItemOfChild(ChildIdFromVariant(&varChild), GetItemCount());
    if (nItem == -1) return CKLVControlPopup::AccessibleSelect(flagsSelect, varChild);
    if (nItem < 0) return E_INVALIDARG;
    SetSelectedItem(nItem);
    return S_OK;
}

HRESULT CKLVControlGallery::AccessibleLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                               VARIANT varChild) {
    const int nItem = ItemOfChild(ChildIdFromVariant(&varChild), GetItemCount());
    if (nItem == -1) return CKLVControlPopup::AccessibleLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    if (nItem < 0) return E_INVALIDARG;
    // The layout holds item pointers, so it is brought up to date before a rectangle is read from
    // it.
    SyncLayout();
    CRect rc = GetItemDrawRect(nItem);
    // The rectangle is mapped from the bar's client area to the screen as its two corner points.
    // Without a window it stays in client co-ordinates.
    if (m_pParent && m_pParent->GetSafeHwnd())
        ::MapWindowPoints(m_pParent->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CKLVControlGallery::AccessibleHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
    pvarChild->vt = VT_EMPTY;
    if (!m_pParent || !m_pParent->GetSafeHwnd()) return S_FALSE;
    CPoint pt(xLeft, yTop);
    ::ScreenToClient(m_pParent->GetSafeHwnd(), &pt);
    // A point outside the control returns S_FALSE and leaves the child VT_EMPTY.
    if (!m_rcControl.PtInRect(pt)) return S_FALSE;
    SyncLayout();
    const int nItem = HitTestItem(pt);
    // A label, the scroll bar or empty space inside the control answers CHILDID_SELF.
    SetLong(pvarChild, nItem >= 0 ? nItem + 1 : CHILDID_SELF);
    return S_OK;
}

HRESULT CKLVControlGallery::AccessibleDoDefaultAction(VARIANT varChild) {
    const int nItem = ItemOfChild(ChildIdFromVariant(&varChild), GetItemCount());
    if (nItem == -1) return CKLVControlPopup::AccessibleDoDefaultAction(varChild);
    if (nItem < 0) return E_INVALIDARG;
    // The item is selected first, because ExecuteItem acts on the current selection.
    SetSelectedItem(nItem);
    ExecuteItem();
    return S_OK;
}
