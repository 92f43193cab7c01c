// SPDX-License-Identifier: Apache-2.0
// A control for accessibility clients: a button, a button menu or a menu item of its bar.
#include "toolkit/commandbars/controlbase/Control.h"

#include "toolkit/common/DrawHelpers.h"

// IUnknown, IDispatch and IAccessible all resolve to the accessible interface; any other id falls
// through to the base class lookup.
LPUNKNOWN CKLVControl::GetInterface(const IID& iid) {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) return GetAccessibleInterface();
    return CCmdTarget::GetInterface(iid);
}

// The out-pointer is cleared first, so a failure returns no stale pointer; the parent is the
// client object of the window of the bar that holds the control.
HRESULT CKLVControl::GetAccessibleParent(IDispatch** ppdispParent) {
    *ppdispParent = nullptr;
    if (!m_pParent || !GetParentHwnd()) return E_FAIL;
    return AccessibleObjectFromWindow(GetParentHwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispParent));
}

// A control that owns a command bar reports that bar as its one child; any other control reports
// none.
HRESULT CKLVControl::GetAccessibleChildCount(LONG* pcountChildren) {
    *pcountChildren = GetCommandBar() ? 1 : 0;
    return S_OK;
}

// The child id is ignored because there is at most one child, the client object of the owned bar's
// window; S_FALSE when there is no bar or it has no window yet.
HRESULT CKLVControl::GetAccessibleChild(VARIANT, IDispatch** ppdispChild) {
    *ppdispChild = nullptr;
    CKLVControlHost* pBar = CKLVControlHost::Of(GetCommandBar());
    const HWND hBar = pBar ? pBar->AsWnd()->GetSafeHwnd() : nullptr;
    if (!hBar) return S_FALSE;
    return AccessibleObjectFromWindow(hBar, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispChild));
}

HRESULT CKLVControl::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
    // Only the control itself, child id 0 (CHILDID_SELF), is accepted here; the other methods that
    // take a child id check it the same way.
    if (ChildIdFromVariant(&varChild) != 0) return E_INVALIDARG;
    CString strName = GetCaption();
    CKLVDrawHelpers::StripMnemonicsString(strName);
    // The shortcut follows a tab, so caption "Open" with shortcut "Ctrl+O" gives "Open\tCtrl+O".
    if (!GetShortcutText().IsEmpty()) strName += "\t" + GetShortcutText();
    // With an empty caption the tooltip replaces the whole name, dropping any shortcut text added
    // above.
    if (GetCaption().IsEmpty()) strName = GetTooltip();
    *pszName = AllocString(strName);
    return S_OK;
}

HRESULT CKLVControl::GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription) {
    if (ChildIdFromVariant(&varChild) != 0) return E_INVALIDARG;
    *pszDescription = AllocString(GetDescription());
    return S_OK;
}

HRESULT CKLVControl::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
    if (ChildIdFromVariant(&varChild) != 0) return E_INVALIDARG;
    // A control without a parent is treated as sitting on a normal bar.
    const int nBarType = m_pParent ? ParentHost()->GetType() : CKLVControlHost::barTypeNormal;
    const BOOL bToolBar = nBarType == CKLVControlHost::barTypeNormal || nBarType == CKLVControlHost::barTypeRibbon;
    // Normal and ribbon bars give a push button, or a button menu when the control owns a command
    // bar; every other bar type gives a menu item.
    SetLong(pvarRole, !bToolBar ? ROLE_SYSTEM_MENUITEM : GetCommandBar() ? ROLE_SYSTEM_BUTTONMENU : ROLE_SYSTEM_PUSHBUTTON);
    return S_OK;
}

HRESULT CKLVControl::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
    if (ChildIdFromVariant(&varChild) != 0) return E_INVALIDARG;
    LONG nState = STATE_SYSTEM_FOCUSABLE;
    if (GetSelected()) nState |= STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
    // Hidden when the control itself is hidden, or when its parent window exists but is not
    // visible.
    const BOOL bBarHidden = m_pParent && GetParentHwnd() && !::IsWindowVisible(GetParentHwnd());
    if (bBarHidden || !IsVisible()) nState |= STATE_SYSTEM_INVISIBLE;
    if (!GetEnabled()) nState |= STATE_SYSTEM_UNAVAILABLE;
    // Only a value equal to TRUE sets the checked state; other nonzero values leave it unset.
    if (GetChecked() == TRUE) nState |= STATE_SYSTEM_CHECKED;
    if (GetPressed()) nState |= STATE_SYSTEM_PRESSED;
    if (GetCommandBar()) nState |= STATE_SYSTEM_HASPOPUP;
    SetLong(pvarState, nState);
    return S_OK;
}

HRESULT CKLVControl::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
    if (ChildIdFromVariant(&varChild) != 0) return E_INVALIDARG;
    *pszDefaultAction = ::SysAllocString(L"Click");
    return S_OK;
}

HRESULT CKLVControl::AccessibleSelect(LONG, VARIANT varChild) {
    if (ChildIdFromVariant(&varChild) != 0) return E_INVALIDARG;
    if (!m_pParent) return S_FALSE;
    // The bar enters tracking mode before the selection moves to this control's index; the
    // selection flags are ignored.
    ParentHost()->SetTrackingMode(TRUE, FALSE);
    ParentHost()->SetSelected(m_nIndex);
    return S_OK;
}

HRESULT CKLVControl::AccessibleLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) {
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    if (ChildIdFromVariant(&varChild) != 0) return E_INVALIDARG;
    // Without a parent window, or while hidden, the rectangle stays all zeros and the call still
    // succeeds.
    if (!m_pParent || !GetParentHwnd() || !IsVisible()) return S_OK;
    // m_rcControl is in the parent's client coordinates; mapping both corners converts it to
    // screen coordinates.
    CRect rc = m_rcControl;
    ::MapWindowPoints(GetParentHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CKLVControl::AccessibleHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
    pvarChild->vt = VT_EMPTY;
    if (!m_pParent || !GetParentHwnd()) return S_FALSE;
    CPoint pt(xLeft, yTop);
    ::ScreenToClient(GetParentHwnd(), &pt);
    // The screen point is compared in the parent's client coordinates; outside the control, vt
    // stays VT_EMPTY and S_FALSE is returned.
    if (!m_rcControl.PtInRect(pt)) return S_FALSE;
    SetLong(pvarChild, CHILDID_SELF);
    return S_OK;
}

HRESULT CKLVControl::AccessibleDoDefaultAction(VARIANT varChild) {
    if (ChildIdFromVariant(&varChild) != 0) return E_INVALIDARG;
    // The default action behaves like a keyboard click at point (0,0).
    OnClick(TRUE, CPoint(0, 0));
    return S_OK;
}
