// SPDX-License-Identifier: Apache-2.0
// The property grid for accessibility clients: the view is a table whose children are the
// rows, each row an accessible object of its own.
#include "toolkit/common/Accessible.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridView.h"

namespace {

// Converts a client rectangle to screen co-ordinates by converting its top-left and bottom-right
// corners, then fills the four outputs. It always returns S_OK.
LONG ScreenLocation(HWND hWnd, CRect rc, LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight) {
    ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rc.left));
    ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rc.right));
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

}  // namespace

// IUnknown, IDispatch and IAccessible all map to the accessible interface; other interfaces go to
// the base class. The view follows the same rule.
LPUNKNOWN CKLVPropertyGridItem::GetInterface(const IID& iid) {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) return GetAccessibleInterface();
    return CCmdTarget::GetInterface(iid);
}

// The parent is m_pGrid's accessible object, AddRef'd because the caller owns the returned
// reference. Without m_pGrid the result is null with S_FALSE.
HRESULT CKLVPropertyGridItem::GetAccessibleParent(IDispatch** ppdispParent) {
    *ppdispParent = nullptr;
    if (!m_pGrid) return S_FALSE;
    *ppdispParent = m_pGrid->GetAccessibleInterface();
    (*ppdispParent)->AddRef();
    return S_OK;
}

// A row has no children of its own, so any child ID other than CHILDID_SELF is rejected with
// E_INVALIDARG.
#define KLV_SELF_ONLY(varChild) \
    if (ChildIdFromVariant(&(varChild)) != CHILDID_SELF) return E_INVALIDARG

HRESULT CKLVPropertyGridItem::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
    KLV_SELF_ONLY(varChild);
    *pszName = CKLVAccessible::AllocString(m_strCaption);
    return S_OK;
}

HRESULT CKLVPropertyGridItem::GetAccessibleValue(VARIANT varChild, BSTR* pszValue) {
    KLV_SELF_ONLY(varChild);
    *pszValue = CKLVAccessible::AllocString(GetViewValue());
    return S_OK;
}

HRESULT CKLVPropertyGridItem::GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription) {
    KLV_SELF_ONLY(varChild);
    *pszDescription = CKLVAccessible::AllocString(m_strDescription);
    return S_OK;
}

HRESULT CKLVPropertyGridItem::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
    KLV_SELF_ONLY(varChild);
    CKLVAccessible::SetLong(pvarRole, ROLE_SYSTEM_ROW);
    return S_OK;
}

// Every row is focusable and selectable. The selected row reports as focused, and hidden or
// read-only rows add those flags.
HRESULT CKLVPropertyGridItem::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
    KLV_SELF_ONLY(varChild);
    LONG nState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (IsSelected()) nState |= STATE_SYSTEM_FOCUSED;
    if (!m_bVisible) nState |= STATE_SYSTEM_INVISIBLE;
    if (GetReadOnly()) nState |= STATE_SYSTEM_READONLY;
    CKLVAccessible::SetLong(pvarState, nState);
    return S_OK;
}

// The item rectangle is in m_pGrid's client co-ordinates and is converted to screen. S_FALSE comes
// back when m_pGrid has no window.
HRESULT CKLVPropertyGridItem::AccessibleLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                                 VARIANT varChild) {
    KLV_SELF_ONLY(varChild);
    if (!AfxGetSafeHwnd(m_pGrid)) return S_FALSE;
    return ScreenLocation(AfxGetSafeHwnd(m_pGrid), GetItemRect(), pxLeft, pyTop, pcxWidth, pcyHeight);
}

// The result stays VT_EMPTY with S_FALSE when there is no window or the point misses the row. A
// hit reports CHILDID_SELF.
HRESULT CKLVPropertyGridItem::AccessibleHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
    pvarChild->vt = VT_EMPTY;
    if (!AfxGetSafeHwnd(m_pGrid)) return S_FALSE;
    CPoint pt(xLeft, yTop);
    m_pGrid->ScreenToClient(&pt);
    if (!GetItemRect().PtInRect(pt)) return S_FALSE;
    CKLVAccessible::SetLong(pvarChild, CHILDID_SELF);
    return S_OK;
}

// The selection flags are ignored; any select request just selects the row.
HRESULT CKLVPropertyGridItem::AccessibleSelect(LONG, VARIANT varChild) {
    KLV_SELF_ONLY(varChild);
    Select();
    return S_OK;
}

LPUNKNOWN CKLVPropertyGridView::GetInterface(const IID& iid) {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) return GetAccessibleInterface();
    return CListBox::GetInterface(iid);
}

// The parent is the standard window object of the view's own window.
HRESULT CKLVPropertyGridView::GetAccessibleParent(IDispatch** ppdispParent) {
    return AccessibleObjectFromWindow(GetSafeHwnd(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispParent));
}

// One accessible child per list box entry; zero while the view has no window.
HRESULT CKLVPropertyGridView::GetAccessibleChildCount(LONG* pcountChildren) {
    *pcountChildren = GetSafeHwnd() ? GetCount() : 0;
    return S_OK;
}

// Child IDs are 1-based, so ID 1 maps to GetItem(0). ID 0, negative IDs and IDs with no item give
// E_INVALIDARG. The returned row object is AddRef'd for the caller.
HRESULT CKLVPropertyGridView::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) {
    *ppdispChild = nullptr;
    const long nChild = ChildIdFromVariant(&varChild);
    if (nChild <= 0) return E_INVALIDARG;
    CKLVPropertyGridItem* pItem = GetItem(nChild - 1);
    if (!pItem) return E_INVALIDARG;
    *ppdispChild = pItem->GetAccessibleInterface();
    (*ppdispChild)->AddRef();
    return S_OK;
}

// The name is a fixed string, whatever the grid shows.
HRESULT CKLVPropertyGridView::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
    KLV_SELF_ONLY(varChild);
    *pszName = ::SysAllocString(L"Properties Window");
    return S_OK;
}

HRESULT CKLVPropertyGridView::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
    KLV_SELF_ONLY(varChild);
    CKLVAccessible::SetLong(pvarRole, ROLE_SYSTEM_TABLE);
    return S_OK;
}

HRESULT CKLVPropertyGridView::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
    KLV_SELF_ONLY(varChild);
    CKLVAccessible::SetLong(pvarState, STATE_SYSTEM_FOCUSABLE);
    return S_OK;
}

// GetWindowRect already gives screen co-ordinates, so no conversion is needed here.
HRESULT CKLVPropertyGridView::AccessibleLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                                 VARIANT varChild) {
    KLV_SELF_ONLY(varChild);
    CRect rc;
    GetWindowRect(&rc);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

// A point outside the view gives VT_EMPTY with S_FALSE. A point on a row returns that row's
// AddRef'd object as VT_DISPATCH. A point inside the view but on no row reports the view itself.
HRESULT CKLVPropertyGridView::AccessibleHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
    pvarChild->vt = VT_EMPTY;
    CRect rc;
    GetWindowRect(&rc);
    if (!rc.PtInRect(CPoint(xLeft, yTop))) return S_FALSE;
    CPoint pt(xLeft, yTop);
    ScreenToClient(&pt);
    if (CKLVPropertyGridItem* pItem = ItemFromPoint(pt)) {
        pvarChild->vt = VT_DISPATCH;
        pvarChild->pdispVal = pItem->GetAccessibleInterface();
        pvarChild->pdispVal->AddRef();
        return S_OK;
    }
    CKLVAccessible::SetLong(pvarChild, CHILDID_SELF);
    return S_OK;
}
