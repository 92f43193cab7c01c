// SPDX-License-Identifier: Apache-2.0
// The accessible part of the docking pane manager: a property page whose children are the panes.
#include "toolkit/dockingpane/DockingAccessibleValues.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneManager.h"

using KLVDockingAccessible::MakeLong;

// IUnknown, IDispatch and IAccessible requests all get the manager's accessible interface; any
// other interface id goes to the CWnd lookup.
LPUNKNOWN CKLVDockingPaneManager::GetInterface(const IID& iid) {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) return GetAccessibleInterface();
    return CWnd::GetInterface(iid);
}

// Only an OBJID_CLIENT request gets the manager's IAccessible, wrapped with LresultFromObject; any
// other object id goes to default handling.
LRESULT CKLVDockingPaneManager::OnGetObject(WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return Default();
    return LresultFromObject(__uuidof(IAccessible), wParam, GetAccessibleInterface());
}

// The parent is the site window's accessible object. With no site window there is no parent: the
// out pointer stays null and the call fails with E_FAIL.
HRESULT CKLVDockingPaneManager::GetAccessibleParent(IDispatch** ppdispParent) {
    *ppdispParent = nullptr;
    HWND hWndSite = AfxGetSafeHwnd(m_pSite);
    if (!hWndSite) return E_FAIL;
    return AccessibleObjectFromWindow(hWndSite, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispParent));
}

// There is one child per entry in the layout's pane list, and none while there is no layout.
HRESULT CKLVDockingPaneManager::GetAccessibleChildCount(LONG* pcountChildren) {
    *pcountChildren = m_pLayout ? static_cast<LONG>(m_pLayout->GetPaneList().GetCount()) : 0;
    return S_OK;
}

HRESULT CKLVDockingPaneManager::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) {
    *ppdispChild = nullptr;
    const long lChild = ChildIdFromVariant(&varChild);
    // Child ids are 1-based positions in the pane list, so child 1 is the head entry
    // (FindIndex(0)). Self (0), negative ids and ids past the end are rejected.
    if (lChild <= 0 || !m_pLayout) return E_INVALIDARG;
    POSITION pos = m_pLayout->GetPaneList().FindIndex(lChild - 1);
    if (!pos) return E_INVALIDARG;
    IAccessible* pAccessible = m_pLayout->GetPaneList().GetAt(pos).pPane->GetAccessibleInterface();
    // The reference is added because the caller owns the returned pointer.
    pAccessible->AddRef();
    *ppdispChild = pAccessible;
    return S_OK;
}

HRESULT CKLVDockingPaneManager::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
    const long lChild = ChildIdFromVariant(&varChild);
    // Only the manager itself, as CHILDID_SELF or -1, has a name.
    if (lChild != CHILDID_SELF && lChild != -1) return E_INVALIDARG;
    *pszName = ::SysAllocString(L"KLVDockingPaneManager");
    return *pszName ? S_OK : E_OUTOFMEMORY;
}

HRESULT CKLVDockingPaneManager::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
    if (ChildIdFromVariant(&varChild) != CHILDID_SELF) return E_INVALIDARG;
    return MakeLong(pvarRole, ROLE_SYSTEM_PROPERTYPAGE);
}

HRESULT CKLVDockingPaneManager::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
    if (ChildIdFromVariant(&varChild) != CHILDID_SELF) return E_INVALIDARG;
    return MakeLong(pvarState, 0);
}

HRESULT CKLVDockingPaneManager::AccessibleLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                                   VARIANT varChild) {
    // The manager itself reports a fixed 10 by 10 box at the origin.
    if (ChildIdFromVariant(&varChild) != CHILDID_SELF) return E_INVALIDARG;
    *pxLeft = 0;
    *pyTop = 0;
    *pcxWidth = 10;
    *pcyHeight = 10;
    return S_OK;
}
