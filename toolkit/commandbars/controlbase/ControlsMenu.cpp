// SPDX-License-Identifier: Apache-2.0
// Controls built from the items of a Windows menu or from a tool bar's command ids, with the
// site asked before and told after.
#include "toolkit/commandbars/controlbase/Controls.h"

#include "classlib/Menu.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/ControlAction.h"
#include "toolkit/commandbars/controlbase/ControlClassTable.h"
#include "toolkit/commandbars/controlbase/ControlPopup.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/common/DrawHelpers.h"

#include <cstdlib>
#include <vector>

namespace {

// AddMenuItem leaves out an item whose command id equals this value. No control is made and it
// returns null, so LoadMenu carries any pending group start on to the next control that is made.
const UINT kSkippedId = 0xFF00;

// The item's whole text, however long it is.
CString MenuItemText(HMENU hMenu, int nIndex) {
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STRING;
    // The first call has no buffer and only asks for the length. cch comes back in characters
    // without the terminator, so a failing call or an item with no text gives an empty string.
    if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(nIndex), TRUE, &mii) || mii.cch == 0) return CString();
    std::vector<char> text(mii.cch + 1);
    mii.dwTypeData = text.data();
    // On input cch gives the buffer's capacity, so it is raised to include the terminator. For
    // example, "&Open" reports 5, gets a 6-char buffer and is asked again with cch 6.
    mii.cch += 1;
    ::GetMenuItemInfoA(hMenu, static_cast<UINT>(nIndex), TRUE, &mii);
    return CString(text.data());
}

BOOL IsSeparator(HMENU hMenu, int nIndex) {
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    // An index the call cannot read counts as not a separator.
    return ::GetMenuItemInfoA(hMenu, static_cast<UINT>(nIndex), TRUE, &mii) && (mii.fType & MFT_SEPARATOR);
}

// The first sub-menu of the menu resource with the id, when there is one.
HMENU LoadResourceSubMenu(int nId, CMenu& menu) {
    // Ids of zero or below are refused without a load. The caller supplies the CMenu, so the
    // loaded menu and the returned sub-menu handle last as long as the caller's object.
    if (nId <= 0 || !menu.LoadMenu(MAKEINTRESOURCEA(nId))) return nullptr;
    return ::GetSubMenu(menu.GetSafeHmenu(), 0);
}

// A new bar of the class, as the control base sees it.
CKLVControlHost* CreateBar(CRuntimeClass* pClass) { return dynamic_cast<CKLVControlHost*>(pClass->CreateObject()); }

// The popup's bar: the one the site supplies or names, else a plain popup bar.
CKLVControlHost* CreatePopupBar(CWnd* pSite, int nId, CString strTitle) {
    CKLVDrawHelpers::StripMnemonicsString(strTitle);
    // The struct goes to the site with no bar and no class set. The site can fill in either one.
    KLVCREATEBARSTRUCT cs = {nullptr, nullptr, TRUE, FALSE, FALSE, strTitle, static_cast<UINT>(nId)};
    CRuntimeClass* pPopupBarClass = CKLVControlHost::GetPopupBarClass();
    // A nonzero answer lets the site hand over a ready bar, which is used as it is. It can instead
    // name a class, which is made only when it derives from the popup bar class. A zero answer or
    // a class of another kind falls back to the plain popup bar.
    if (pSite && pSite->SendMessage(CKLVControls::msgCreateCommandBar, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (cs.pCommandBar) return CKLVControlHost::Of(cs.pCommandBar);
        if (cs.pBarClass && cs.pBarClass->IsDerivedFrom(pPopupBarClass)) return CreateBar(cs.pBarClass);
    }
    return CreateBar(pPopupBarClass);
}

}  // namespace

void CKLVControls::AttachPopupBar(CKLVControlPopup* pPopup, int nId, const CString& strCaption, HMENU hItems) {
    // A site is asked only when this set has a parent host.
    CKLVControlHost* pBar = CreatePopupBar(m_pParent ? ParentHost()->GetSite() : nullptr, nId, strCaption);
    pBar->SetTitle(strCaption);
    // A null item menu leaves the new bar empty.
    if (hItems) pBar->GetControls()->LoadMenu(CMenu::FromHandle(hItems));
    pPopup->SetCommandBar(pBar->AsCommandBar());
    // Once the popup holds the bar through SetCommandBar, the reference the bar was created with
    // is released.
    pBar->AsWnd()->InternalRelease();
}

void CKLVControls::AttachResourcePopupBar(CKLVControlPopup* pPopup, int nId) {
    CMenu resource;
    HMENU hItems = LoadResourceSubMenu(nId, resource);
    // Without a resource or its first sub-menu, the popup gets an empty plain popup bar. No site
    // is asked and the caption is left as it was.
    if (!hItems) {
        CKLVControlHost* pBar = CreateBar(CKLVControlHost::GetPopupBarClass());
        pPopup->SetCommandBar(pBar->AsCommandBar());
        pBar->AsWnd()->InternalRelease();
        return;
    }
    // The resource's first item names the popup; its sub-menu fills the bar.
    const CString strCaption = MenuItemText(resource.GetSafeHmenu(), 0);
    pPopup->SetCaption(strCaption);
    AttachPopupBar(pPopup, nId, strCaption, hItems);
}

void CKLVControls::BindAction(CKLVControl* pControl, int nId, const CString& strCaption, BOOL) {
    // The command bars' action of the id, when they keep one, holds the control's state and
    // texts. No action is made here: nothing switches the command bars to making them.
    CKLVCommandBarsLink* pLink = m_pParent ? ParentHost()->GetCommandBarsLink() : nullptr;
    CKLVControlActions* pActions = pLink ? pLink->GetActions() : nullptr;
    if (CKLVControlAction* pAction = pActions ? pActions->GetAction(nId) : nullptr) {
        pControl->SetAction(pAction);
        // An action's own caption wins. The given caption only fills an empty one, and the control
        // then takes its id and texts from the action.
        if (pAction->GetCaption().IsEmpty() && !strCaption.IsEmpty()) pAction->SetCaption(strCaption);
        return;
    }
    // Without an action the control carries the id itself. An empty caption leaves the control's
    // caption unchanged.
    pControl->SetID(nId);
    if (!strCaption.IsEmpty()) pControl->SetCaption(strCaption);
}

BOOL CKLVControls::LoadMenu(CMenu* pMenu) {
    // A null menu or a handle that is not a menu gives FALSE and adds nothing. Otherwise the
    // result is TRUE, even when no item made a control. Controls already in the set are kept.
    if (!pMenu || !::IsMenu(pMenu->GetSafeHmenu())) return FALSE;
    const int nCount = ::GetMenuItemCount(pMenu->GetSafeHmenu());
    BOOL bBeginGroup = FALSE;
    for (int i = 0; i < nCount; ++i) {
        // Several separators in a row still mark only one group start.
        if (IsSeparator(pMenu->GetSafeHmenu(), i)) {
            bBeginGroup = TRUE;
            continue;
        }
        if (CKLVControl* pControl = AddMenuItem(pMenu, i)) {
            if (bBeginGroup) pControl->SetBeginGroup(TRUE);
            // The mark is cleared only after a control is made, so a skipped item between a
            // separator and the next control does not lose it.
            bBeginGroup = FALSE;
        }
    }
    return TRUE;
}

CKLVControl* CKLVControls::AddMenuItem(CMenu* pMenu, int nIndex) {
    const HMENU hMenu = pMenu->GetSafeHmenu();
    HMENU hSubMenu = ::GetSubMenu(hMenu, nIndex);
    // For an item that opens a sub-menu, the call gives -1, so such an item has no id unless its
    // text names one.
    int nId = static_cast<int>(::GetMenuItemID(hMenu, nIndex));
    if (static_cast<UINT>(nId) == kSkippedId) return nullptr;
    // The default item is matched by position, and GMDI_USEDISABLED lets a disabled default count
    // too.
    const BOOL bDefault = ::GetMenuDefaultItem(hMenu, TRUE, GMDI_USEDISABLED) == static_cast<UINT>(nIndex);
    CString strCaption = MenuItemText(hMenu, nIndex);
    if (hSubMenu) {
        const int nTab = strCaption.Find('\t');
        // A sub-menu caption such as "Recent\t35003" gives id 35003 and caption "Recent". A tab at
        // position 0 is ignored. Text after the tab that atoi reads as 0 sets id 0 and keeps the
        // whole caption.
        if (nTab > 0) {
            nId = std::atoi(strCaption.Mid(nTab + 1));
            if (nId != 0) strCaption = strCaption.Left(nTab);
        }
    }

    KLVCREATECONTROLSTRUCT cs = {nId, nullptr, 0, nIndex, hMenu, m_pParent, strCaption,
                                 hSubMenu ? CKLVControl::typePopup : CKLVControl::typeButton,
                                 CKLVControl::styleAutomatic};
    CWnd* pSite = GetCreateSite();
    // Only the id and caption depend on a nonzero answer. A control or a changed type that the
    // site writes into the struct is used either way.
    if (pSite && pSite->SendMessage(msgCreateControl, 0, reinterpret_cast<LPARAM>(&cs))) {
        nId = cs.nId;
        strCaption = cs.lpszCaption;
    }
    CKLVControl* pControl = cs.pControl;
    if (!pControl) {
        CRuntimeClass* pClass = CKLVControlClassTable::Find(cs.controlType, nId, strCaption);
        // With no class registered for this type, id and caption, the item is dropped and nothing
        // is appended.
        if (!pClass) return nullptr;
        pControl = static_cast<CKLVControl*>(pClass->CreateObject());
        if (auto* pPopup = DYNAMIC_DOWNCAST(CKLVControlPopup, pControl)) {
            CMenu resource;
            // A made popup takes its items from the item's sub-menu, else from a menu resource
            // with the same id. The resource object stays in scope until AttachPopupBar has loaded
            // it.
            AttachPopupBar(pPopup, nId, strCaption, hSubMenu ? hSubMenu : LoadResourceSubMenu(nId, resource));
        }
        // Type and style are set only on controls made here. A control the site supplied keeps its
        // own.
        pControl->m_nType = cs.controlType;
        pControl->SetStyle(cs.buttonStyle);
    }
    if (!pControl->GetAction()) BindAction(pControl, nId, strCaption, TRUE);
    if (bDefault) pControl->SetItemDefault(TRUE);
    Append(pControl);
    cs.pControl = pControl;
    // The site gets the same struct back, now pointing at the appended control.
    if (pSite) pSite->SendMessage(msgControlCreated, 0, reinterpret_cast<LPARAM>(&cs));
    return pControl;
}

CWnd* CKLVControls::GetCreateSite() const {
    CWnd* pSite = m_pParent ? ParentHost()->GetSite() : nullptr;
    // A site object without a window cannot take messages, so it counts as no site.
    return pSite && pSite->GetSafeHwnd() ? pSite : nullptr;
}

void CKLVControls::LoadButtons(const UINT* pIds, int nCount) {
    // Unlike LoadMenu, the set is emptied first, and a zero id marks a group start instead of a
    // separator.
    RemoveAll();
    BOOL bBeginGroup = FALSE;
    for (int i = 0; i < nCount; ++i) {
        if (pIds[i] == 0) {
            bBeginGroup = TRUE;
            continue;
        }
        // The index passed is the position in the array, zeros included. For {1, 0, 2}, id 2 gets
        // index 2 and begins a group. The mark is cleared even when no control is made.
        if (CKLVControl* pControl = AddButton(static_cast<int>(pIds[i]), i)) pControl->SetBeginGroup(bBeginGroup);
        bBeginGroup = FALSE;
    }
}

CKLVControl* CKLVControls::AddButton(int nId, int nIndex) {
    KLVCREATECONTROLSTRUCT cs = {nId, nullptr, 0, nIndex, nullptr, m_pParent, "", CKLVControl::typeButton,
                                 CKLVControl::styleAutomatic};
    CWnd* pSite = GetCreateSite();
    // The site's answer is not checked. Whatever it wrote into the struct is read.
    if (pSite) pSite->SendMessage(msgCreateControl, 0, reinterpret_cast<LPARAM>(&cs));
    // A supplied control is taken as it is; otherwise one of the (perhaps changed) type.
    CKLVControl* pControl = cs.pControl ? Add(cs.pControl, nId) : Add(cs.controlType, nId);
    if (!pControl) return nullptr;
    cs.pControl = pControl;
    if (pSite) pSite->SendMessage(msgControlCreated, 0, reinterpret_cast<LPARAM>(&cs));
    return pControl;
}
