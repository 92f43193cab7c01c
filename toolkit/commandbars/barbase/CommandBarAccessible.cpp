// SPDX-License-Identifier: Apache-2.0
// The bar for accessibility clients: a menu bar, a popup menu or a tool bar whose children are
// its controls, numbered from 1.
#include "toolkit/commandbars/barbase/CommandBar.h"

#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/controlbase/ControlPopup.h"
#include "toolkit/common/DrawHelpers.h"

// Routes IUnknown, IDispatch and IAccessible queries to the bar's accessible object, so a client
// asking the window for any of these gets the same IAccessible; every other interface goes to CWnd
// as usual.
LPUNKNOWN CKLVCommandBar::GetInterface(const IID& iid) {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible))
        return m_accessible.GetAccessibleInterface();
    return CWnd::GetInterface(iid);
}

// Accessible child ids are 1-based while control indexes are 0-based: id 3 maps to GetControl(2),
// and CHILDID_SELF (0) or a negative id gives nullptr, so callers treat "no control" as an invalid
// child.
CKLVControl* CKLVCommandBar::GetAccessibleControl(long nChild) const {
    return nChild >= 1 ? GetControl(static_cast<int>(nChild - 1)) : nullptr;
}

HRESULT CKLVCommandBar::CAccessible::GetAccessibleParent(IDispatch** ppdispParent) {
    if (!ppdispParent) return E_INVALIDARG;
    *ppdispParent = nullptr;
    // A popup opened by a control reports that control as its parent, so clients see the popup
    // nested under the item that opened it; any other bar reports its window's standard accessible
    // object.
    if (CKLVControlPopup* pOpening = m_pBar->GetOpeningControl()) {
        IAccessible* pParent = pOpening->GetAccessibleInterface();
        return pParent->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppdispParent));
    }
    return AccessibleObjectFromWindow(m_pBar->GetSafeHwnd(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispParent));
}

HRESULT CKLVCommandBar::CAccessible::GetAccessibleChildCount(LONG* pcountChildren) {
    if (!pcountChildren) return E_INVALIDARG;
    *pcountChildren = m_pBar->GetControlCount();
    return S_OK;
}

HRESULT CKLVCommandBar::CAccessible::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (!ppdispChild) return E_INVALIDARG;
    *ppdispChild = nullptr;
    const long nChild = ChildIdFromVariant(&varChild);
    // A negative id from ChildIdFromVariant marks a variant that cannot name a child, and every
    // method here rejects it the same way.
    if (nChild < 0) return E_INVALIDARG;
    // CHILDID_SELF also fails here because GetAccessibleControl returns nullptr for 0, so the bar
    // cannot be fetched as its own child.
    CKLVControl* pControl = m_pBar->GetAccessibleControl(nChild);
    if (!pControl) return E_INVALIDARG;
    return pControl->GetAccessibleInterface()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppdispChild));
}

HRESULT CKLVCommandBar::CAccessible::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
    if (!pszName) return E_INVALIDARG;
    const long nChild = ChildIdFromVariant(&varChild);
    if (nChild < 0) return E_INVALIDARG;
    // The bar itself is named by its window text.
    if (nChild == CHILDID_SELF) {
        CString strText;
        m_pBar->GetWindowText(strText);
        *pszName = AllocString(strText);
        return S_OK;
    }
    CKLVControl* pControl = m_pBar->GetAccessibleControl(nChild);
    if (!pControl) return E_INVALIDARG;
    // A control's name is its caption without mnemonic markers, plus a tab and the shortcut when
    // there is one, for example "Open", a tab, then "Ctrl+O".
    CString strName = pControl->GetCaption();
    CKLVDrawHelpers::StripMnemonicsString(strName);
    if (!pControl->GetShortcutText().IsEmpty()) strName += "\t" + pControl->GetShortcutText();
    *pszName = AllocString(strName);
    return S_OK;
}

HRESULT CKLVCommandBar::CAccessible::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
    if (!pvarRole) return E_INVALIDARG;
    const long nChild = ChildIdFromVariant(&varChild);
    if (nChild < 0) return E_INVALIDARG;
    // Every control reports the menu item role whatever the bar type; only the bar's own role
    // depends on it, and any type other than menu bar or popup reads as a tool bar.
    if (nChild != CHILDID_SELF) {
        SetLong(pvarRole, ROLE_SYSTEM_MENUITEM);
        return S_OK;
    }
    const int nType = m_pBar->GetType();
    SetLong(pvarRole, nType == barTypeMenuBar ? ROLE_SYSTEM_MENUBAR
                      : nType == barTypePopup ? ROLE_SYSTEM_MENUPOPUP
                                              : ROLE_SYSTEM_TOOLBAR);
    return S_OK;
}

HRESULT CKLVCommandBar::CAccessible::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
    if (!pvarState) return E_INVALIDARG;
    const long nChild = ChildIdFromVariant(&varChild);
    if (nChild < 0) return E_INVALIDARG;
    if (nChild == CHILDID_SELF) {
        // The bar's own state carries only visibility.
        SetLong(pvarState, ::IsWindowVisible(m_pBar->GetSafeHwnd()) ? 0 : STATE_SYSTEM_INVISIBLE);
        return S_OK;
    }
    LONG nState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    // Only the control whose 0-based index equals m_nSelected is focused, selected and
    // hot-tracked, so child 2 is marked when m_nSelected is 1.
    if (nChild - 1 == m_pBar->m_nSelected) nState |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED | STATE_SYSTEM_HOTTRACKED;
    SetLong(pvarState, nState);
    return S_OK;
}

HRESULT CKLVCommandBar::CAccessible::AccessibleLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                                        VARIANT varChild) {
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_INVALIDARG;
    const long nChild = ChildIdFromVariant(&varChild);
    if (nChild < 0) return E_INVALIDARG;
    CRect rcWindow;
    ::GetWindowRect(m_pBar->GetSafeHwnd(), &rcWindow);
    CRect rc = rcWindow;
    if (nChild != CHILDID_SELF) {
        CKLVControl* pControl = m_pBar->GetAccessibleControl(nChild);
        if (!pControl) return E_INVALIDARG;
        // Control rectangles are offset by the window's top-left to give screen coordinates: with
        // the window at (200,100) and a control at (10,2,40,22) the result is left 210, top 102,
        // width 30, height 20.
        rc = pControl->GetRect();
        rc.OffsetRect(rcWindow.TopLeft());
    }
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CKLVCommandBar::CAccessible::AccessibleHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
    if (!pvarChild) return E_INVALIDARG;
    CRect rcWindow;
    ::GetWindowRect(m_pBar->GetSafeHwnd(), &rcWindow);
    const CPoint pt(xLeft, yTop);
    // Points outside the window rectangle report no object with S_FALSE; points inside are turned
    // into client coordinates for the controls' hit test.
    if (!rcWindow.PtInRect(pt)) {
        pvarChild->vt = VT_EMPTY;
        return S_FALSE;
    }
    CPoint ptClient = pt;
    ::ScreenToClient(m_pBar->GetSafeHwnd(), &ptClient);
    if (CKLVControl* pControl = m_pBar->GetControls()->HitTest(ptClient)) {
        // The variant type is set before QueryInterface fills pdispVal.
        pvarChild->vt = VT_DISPATCH;
        return pControl->GetAccessibleInterface()->QueryInterface(IID_IDispatch,
                                                                  reinterpret_cast<void**>(&pvarChild->pdispVal));
    }
    // A point inside the window but on no control reports the bar itself.
    SetLong(pvarChild, CHILDID_SELF);
    return S_OK;
}
