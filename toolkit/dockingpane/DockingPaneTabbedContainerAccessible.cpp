// SPDX-License-Identifier: Apache-2.0
// The accessible part of a tabbed container: a page tab list whose first child is the selected
// pane's window and whose further children are the panes, one per tab.
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"

#include "toolkit/dockingpane/DockingAccessibleValues.h"
#include "toolkit/dockingpane/DockingPane.h"

using KLVDockingAccessible::MakeLong;

namespace {

// The window's own accessible object, handed out as a child.
HRESULT WindowObject(CKLVAccessible* pAccessible, HWND hWnd, IDispatch** ppDispatch) {
    *ppDispatch = nullptr;
    // A null window gives E_INVALIDARG, with the output already cleared.
    if (!hWnd) return E_INVALIDARG;
    return pAccessible->AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                                   reinterpret_cast<void**>(ppDispatch));
}

// The AddRef gives the caller its own reference, which it must release.
HRESULT PaneObject(CKLVDockingPane* pPane, IDispatch** ppDispatch) {
    *ppDispatch = nullptr;
    if (!pPane) return E_INVALIDARG;
    IAccessible* pAccessible = pPane->GetAccessibleInterface();
    pAccessible->AddRef();
    *ppDispatch = pAccessible;
    return S_OK;
}

}  // namespace

// IUnknown, IDispatch and IAccessible are all answered with the accessible object; other
// interfaces go to CWnd.
LPUNKNOWN CKLVDockingPaneTabbedContainer::GetInterface(const IID& iid) {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) return GetAccessibleInterface();
    return CWnd::GetInterface(iid);
}

// Only OBJID_CLIENT requests get this object; other object ids get the window's default handling.
LRESULT CKLVDockingPaneTabbedContainer::OnGetObject(WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return Default();
    return LresultFromObject(__uuidof(IAccessible), wParam, GetAccessibleInterface());
}

// The parent is the OBJID_WINDOW object of this container's own window.
HRESULT CKLVDockingPaneTabbedContainer::GetAccessibleParent(IDispatch** ppdispParent) {
    *ppdispParent = nullptr;
    if (!m_hWnd) return E_FAIL;
    return AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispParent));
}

// One child for the selected pane's window plus one per tab, so 3 tabs give 4 children.
HRESULT CKLVDockingPaneTabbedContainer::GetAccessibleChildCount(LONG* pcountChildren) {
    *pcountChildren = m_tabs.GetItemCount() + 1;
    return S_OK;
}

// Child id 1 is the selected pane's window, and id 2 onward maps to tab id minus 2, so id 2 is tab
// 0. Ids below 1 fail.
HRESULT CKLVDockingPaneTabbedContainer::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) {
    const long lChild = ChildIdFromVariant(&varChild);
    if (lChild == 1) return WindowObject(this, m_pSelectedPane ? m_pSelectedPane->GetChild() : nullptr, ppdispChild);
    if (lChild >= 2) return PaneObject(GetPaneAt(static_cast<int>(lChild - 2)), ppdispChild);
    *ppdispChild = nullptr;
    return E_INVALIDARG;
}

// Only the container itself has a name; child ids are rejected.
HRESULT CKLVDockingPaneTabbedContainer::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
    if (ChildIdFromVariant(&varChild) != CHILDID_SELF) return E_INVALIDARG;
    *pszName = ::SysAllocString(L"KLVDockingPaneTabbedContainer");
    return *pszName ? S_OK : E_OUTOFMEMORY;
}

HRESULT CKLVDockingPaneTabbedContainer::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
    if (ChildIdFromVariant(&varChild) != CHILDID_SELF) return E_INVALIDARG;
    return MakeLong(pvarRole, ROLE_SYSTEM_PAGETABLIST);
}

HRESULT CKLVDockingPaneTabbedContainer::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
    if (ChildIdFromVariant(&varChild) != CHILDID_SELF) return E_INVALIDARG;
    return MakeLong(pvarState, 0);
}

// The location is in screen coordinates, taken from the window rectangle.
HRESULT CKLVDockingPaneTabbedContainer::AccessibleLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth,
                                                           LONG* pcyHeight, VARIANT varChild) {
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    if (ChildIdFromVariant(&varChild) != CHILDID_SELF) return E_INVALIDARG;
    if (!m_hWnd) return E_FAIL;
    CRect rc;
    GetWindowRect(&rc);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

// A point outside the client area gives S_FALSE with an empty variant. The caption answers with
// the container itself, and a tab answers with its pane. Anywhere else answers with the selected
// pane's window. When no object comes back, the container itself is reported.
HRESULT CKLVDockingPaneTabbedContainer::AccessibleHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
    ::VariantInit(pvarChild);
    if (!m_hWnd) return S_FALSE;
    CPoint pt(xLeft, yTop);
    ScreenToClient(&pt);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(pt)) return S_FALSE;
    const int nHit = HitTest(pt.x, pt.y);
    if (nHit == htCaption) return MakeLong(pvarChild, CHILDID_SELF);
    IDispatch* pDispatch = nullptr;
    const HRESULT hr = nHit >= 0 ? PaneObject(GetPaneAt(nHit), &pDispatch)
                                 : WindowObject(this, m_pSelectedPane ? m_pSelectedPane->GetChild() : nullptr,
                                                &pDispatch);
    if (FAILED(hr) || !pDispatch) return MakeLong(pvarChild, CHILDID_SELF);
    pvarChild->vt = VT_DISPATCH;
    pvarChild->pdispVal = pDispatch;
    return S_OK;
}
