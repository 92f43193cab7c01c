// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/MenuBar.h"

#include "classlib/MDIFrameWnd.h"
#include "classlib/Menu.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/MenuBarControls.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/MouseHook.h"
#include "toolkit/common/ResourceManager.h"
#include "toolkit/common/StartupRegistrations.h"
#include "toolkit/common/WindowSubclasser.h"

KLV_IMPLEMENT_SERIAL(CKLVMenuBar, CKLVToolBar)

BEGIN_MESSAGE_MAP(CKLVMenuBar, CKLVToolBar)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CKLVMenuBar::CKLVMenuBar() : m_pTemplateMenus(new CKLVMenuBarTemplateMenus(this)) {
    // The menu bar starts with bar id 1, no options button and no close box, and it keeps its
    // template sets in a map with 17 hash buckets.
    m_barType = barTypeMenuBar;
    m_nBarID = 1;
    m_nFlags = defaultFlags;
    m_bShowOptionsButton = FALSE;
    m_bCloseable = FALSE;
    m_pTemplateMenus->InitHashTable(17);
}

CKLVMenuBar::~CKLVMenuBar() {
    // The sink is removed before anything is freed, so the subclasser keeps no reference to
    // m_frameHook once the bar is gone. The frame menu that LoadMenuBar took over belongs to the
    // bar and is destroyed here.
    UnhookAll();
    delete m_pTemplateMenus;
    if (m_hFrameMenu) ::DestroyMenu(m_hFrameMenu);
}

BOOL CKLVMenuBar::LoadMenuBar(UINT nMenuId) {
    // An id of 0 skips loading and keeps the present controls. A failed resource load or control
    // build returns FALSE before any hooking or menu takeover. Setting both ids marks the resource
    // menu as the bar's own, which SwitchMenu, OnFrameMenuChange and IsResetAvailable compare
    // against.
    if (nMenuId != 0) {
        CMenu menu;
        if (!KLVResourceManager()->LoadMenu(&menu, nMenuId) || !LoadMenu(&menu, TRUE)) return FALSE;
        m_nMenuId = m_nCurrentTemplateId = nMenuId;
    }
    SetupHook();
    static const UINT kSysCommands[] = {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    // Registers 16x16 images from the idMdiBitmap bitmap for the four system commands, in the
    // order of the array.
    GetImageManager()->SetIcons(idMdiBitmap, kSysCommands, 4, CSize(16, 16));
    if (CWnd* pSite = GetSite()) {
        if (pSite->GetSafeHwnd()) {
            HMENU hMenu = ::GetMenu(pSite->GetSafeHwnd());
            // The frame's own menu is kept rather than destroyed, because OnMdiSetMenu falls back
            // to it and OnFrameMenuChange maps it to the bar's menu id. Seeing the same handle
            // again does not destroy it, and only a different earlier handle is freed.
            if (hMenu && hMenu != m_hFrameMenu) {
                if (m_hFrameMenu) ::DestroyMenu(m_hFrameMenu);
                m_hFrameMenu = hMenu;
            }
            ::SetMenu(pSite->GetSafeHwnd(), nullptr);
        }
    }
    return TRUE;
}

void CKLVMenuBar::SetupHook() {
    // Unhooking first means that calling this again does not hook any window twice. A site without
    // a window leaves nothing hooked. One sink serves the frame, its MDI client and later the
    // active child, and OnFrameMessage tells them apart by window handle.
    UnhookAll();
    CWnd* pSite = GetSite();
    if (!pSite || !pSite->GetSafeHwnd()) return;
    m_pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pSite);
    m_hwndHookedFrame = pSite->GetSafeHwnd();
    KLVWindowSubclasser()->HookWindow(m_hwndHookedFrame, &m_frameHook);
    if (m_pMDIFrame && m_pMDIFrame->m_hWndMDIClient) {
        m_hwndHookedClient = m_pMDIFrame->m_hWndMDIClient;
        KLVWindowSubclasser()->HookWindow(m_hwndHookedClient, &m_frameHook);
    }
}

void CKLVMenuBar::UnhookAll() {
    KLVWindowSubclasser()->RemoveSink(&m_frameHook);
    m_hwndHookedFrame = m_hwndHookedClient = m_hwndHookedChild = nullptr;
}

HWND CKLVMenuBar::GetActiveMdiChild(BOOL* pbMaximized) const {
    if (pbMaximized) *pbMaximized = FALSE;
    if (!m_pMDIFrame || !m_pMDIFrame->m_hWndMDIClient) return nullptr;
    BOOL bMaximized = FALSE;
    HWND hChild = reinterpret_cast<HWND>(
        ::SendMessageA(m_pMDIFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
    if (pbMaximized) *pbMaximized = hChild && bMaximized;
    return hChild;
}

void CKLVMenuBar::RefreshMdiChildHook() {
    HWND hChild = GetActiveMdiChild();
    // Moves the sink from the last hooked child to the active one, and does nothing if the active
    // child has not changed. A child window that has already been destroyed is not unhooked, only
    // forgotten.
    if (hChild == m_hwndHookedChild) return;
    if (m_hwndHookedChild && ::IsWindow(m_hwndHookedChild)) KLVWindowSubclasser()->UnhookWindow(m_hwndHookedChild, &m_frameHook);
    m_hwndHookedChild = hChild;
    if (hChild) KLVWindowSubclasser()->HookWindow(hChild, &m_frameHook);
}

void CKLVMenuBar::UpdateMdiButtons() {
    BOOL bMaximized = FALSE;
    HWND hChild = GetActiveMdiChild(&bMaximized);
    const DWORD dwStyle = hChild ? static_cast<DWORD>(::GetWindowLongPtrA(hChild, GWL_STYLE)) : 0;
    HMENU hSysMenu = bMaximized ? ::GetSystemMenu(hChild, FALSE) : nullptr;
    // Each control is wanted only while a child is maximised. The system menu also needs
    // flagShowSysMenu and a system menu. Minimise and restore need the child's matching style box
    // and no suppressing flag, and close needs only the absence of flagNoClose. The
    // non-short-circuit |= updates all four controls, and the layout is redone once if any of them
    // changed.
    BOOL bChanged = UpdateMdiControl(idMdiSysMenu, bMaximized && (m_nFlags & flagShowSysMenu) && hSysMenu, hChild, hSysMenu);
    bChanged |= UpdateMdiControl(idMdiMinimize, bMaximized && (dwStyle & WS_MINIMIZEBOX) && !(m_nFlags & flagNoMinimize),
                                 hChild, nullptr);
    bChanged |= UpdateMdiControl(idMdiRestore, bMaximized && (dwStyle & WS_MAXIMIZEBOX) && !(m_nFlags & flagNoRestore),
                                 hChild, nullptr);
    bChanged |= UpdateMdiControl(idMdiClose, bMaximized && !(m_nFlags & flagNoClose), hChild, nullptr);
    if (bChanged) RelayoutAfterChange();
}

BOOL CKLVMenuBar::UpdateMdiControl(UINT nId, BOOL bWanted, HWND hChild, HMENU hSysMenu) {
    CKLVControl* pControl = nullptr;
    // Matching both the id and one of the MDI control classes means an ordinary control that
    // happens to use the same id is never taken or removed.
    for (int i = 0; !pControl && i < GetControlCount(); ++i) {
        CKLVControl* pCandidate = GetControl(i);
        if (static_cast<UINT>(pCandidate->GetId()) == nId &&
            (pCandidate->IsKindOf(RUNTIME_CLASS(CKLVControlMDIButton)) ||
             pCandidate->IsKindOf(RUNTIME_CLASS(CKLVControlMDISysMenuPopup))))
            pControl = pCandidate;
    }
    if (!bWanted) {
        if (!pControl) return FALSE;
        m_pControls->Remove(pControl);
        return TRUE;
    }
    // A popup that already exists is rebuilt when the child or the system menu differs. It keeps
    // its fixed size, so only a redraw is needed and the result is FALSE. A new popup is inserted
    // at index 0, the left end, and it counts as a layout change.
    if (nId == idMdiSysMenu) {
        // Another child or system menu rebuilds the popup in place: same size, only a redraw.
        auto* pSysMenu = static_cast<CKLVControlMDISysMenuPopup*>(pControl);
        if (pSysMenu && pSysMenu->IsBuiltFrom(hChild, hSysMenu)) return FALSE;
        const BOOL bAdded = !pSysMenu;
        if (bAdded) {
            pSysMenu = new CKLVControlMDISysMenuPopup;
            m_pControls->InsertAt(pSysMenu, 0);
        }
        pSysMenu->Build(hChild, hSysMenu);
        if (!bAdded) DelayRedraw();
        return bAdded;
    }
    // Buttons are appended, so they end up at the right end in the order UpdateMdiButtons asks for
    // them: minimise, restore, close.
    if (pControl) return FALSE;
    m_pControls->Append(new CKLVControlMDIButton(nId));
    return TRUE;
}

void CKLVMenuBar::RelayoutAfterChange() {
    // Adding or removing controls shifts their indices, so the selected and popped-up indices are
    // cleared before the bar and then the frame are laid out again.
    m_nSelected = m_nPopuped = -1;
    OnRecalcLayout();
    if (CKLVCommandBarsLink* pCommandBars = GetOwnerLink()) pCommandBars->RecalcFrameLayout(TRUE);
}

void CKLVMenuBar::OnTimer(UINT_PTR nIDEvent) {
    // The hook also posts this timer id. The child hook is refreshed even while the bar is hidden,
    // but the buttons are updated only while it is visible.
    if (nIDEvent == timerMdiButtons) {
        RefreshMdiChildHook();
        if (IsVisible()) UpdateMdiButtons();
    }
    CKLVToolBar::OnTimer(nIDEvent);
}

int CKLVMenuBar::CFrameHookSink::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam,
                                               LRESULT& lResult) {
    return m_pBar->OnFrameMessage(hWnd, nMessage, wParam, lParam, lResult);
}

int CKLVMenuBar::OnFrameMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
    // hookHandled stops the message there, and hookContinue lets the window's own handling run.
    switch (nMessage) {
    case WM_SYSCOMMAND:
        // SC_KEYMENU with lParam 0 is the menu key pressed alone, without a mnemonic character. It
        // is swallowed only when OnMenuKey accepts it; otherwise the frame handles it normally.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && OnMenuKey()) {
            lResult = 0;
            return CKLVHookSink::hookHandled;
        }
        break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // Posted rather than handled inline, so the buttons are checked after the hooked window
        // has finished with the message.
        if (hWnd == m_hwndHookedChild && GetSafeHwnd()) PostMessage(WM_TIMER, timerMdiButtons);
        break;
    case WM_MDICREATE:
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
        if (hWnd == m_hwndHookedClient && GetSafeHwnd()) PostMessage(WM_TIMER, timerMdiButtons);
        break;
    case WM_MDISETMENU: {
        // Only the MDI client's message is taken. bHandled decides whether the client still sees
        // it.
        if (hWnd != m_hwndHookedClient) break;
        BOOL bHandled = FALSE;
        lResult = OnMdiSetMenu(hWnd, nMessage, wParam, lParam, bHandled);
        if (bHandled) return CKLVHookSink::hookHandled;
        break;
    }
    default: break;
    }
    return CKLVHookSink::hookContinue;
}

BOOL CKLVMenuBar::IsMenuKeyAllowed() const {
    // The bar's own visibility: a frame that is not shown yet still has its menu key.
    return GetCommandBars() && GetSafeHwnd() && (GetStyle() & WS_VISIBLE) && KLVMouseHook()->m_nLock <= 0 &&
           ::GetKeyState(VK_SHIFT) >= 0 && !IsCustomizeMode();
}

BOOL CKLVMenuBar::OnMenuKey() {
    if (!IsMenuKeyAllowed()) return FALSE;
    GetOwnerLink()->SetTrackingBar(this, 0);
    return TRUE;
}

// A hidden bar handles the message only when the frame has no menu at the moment. A visible bar
// always handles it, so the client never puts a menu back on the frame. A null wParam falls back
// to the frame menu taken over in LoadMenuBar, which OnFrameMenuChange maps to the bar's own menu
// id. Template switching is skipped while customising or when flagKeepFrameMenu is set.
LRESULT CKLVMenuBar::OnMdiSetMenu(HWND, UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
    CWnd* pSite = GetSite();
    const HWND hFrame = pSite ? pSite->GetSafeHwnd() : nullptr;
    if (!IsVisible()) {
        // A hidden bar leaves the frame its menu, unless the frame has none now.
        bHandled = hFrame && !::GetMenu(hFrame);
        return 0;
    }
    bHandled = TRUE;
    if (!IsCustomizeMode() && !(m_nFlags & flagKeepFrameMenu))
        OnFrameMenuChange(wParam ? reinterpret_cast<HMENU>(wParam) : m_hFrameMenu);
    if (hFrame) ::SetMenu(hFrame, nullptr);
    if (!IsCustomizeMode()) {
        RefreshMdiChildHook();
        UpdateMdiButtons();
    }
    return 0;
}

void CKLVMenuBar::ResetToolBar(BOOL bAsk) {
    // There are three paths. With original controls, the base reset runs and does its own
    // confirming. Without them but with a current template, that template's menu resource is
    // reloaded after confirmation and the site is told. With neither, only the refresh below runs.
    if (m_pControls->GetOriginalControls()) {
        CKLVToolBar::ResetToolBar(bAsk);
    } else if (m_nCurrentTemplateId != 0) {
        if (bAsk && !ConfirmReset()) return;
        CMenu menu;
        if (KLVResourceManager()->LoadMenu(&menu, m_nCurrentTemplateId)) LoadMenu(&menu, TRUE);
        CWnd* pSite = GetSite();
        if (pSite && pSite->GetSafeHwnd()) pSite->SendMessage(msgToolBarReset, 0, reinterpret_cast<LPARAM>(this));
    }
    // After the controls are rebuilt, the MDI controls are matched to the active child again.
    RefreshMdiChildHook();
    if (IsVisible()) UpdateMdiButtons();
    OnIdleUpdate(TRUE, FALSE);
    OnRecalcLayout();
}

BOOL CKLVMenuBar::IsResetAvailable() {
    if (!IsCustomizable()) return FALSE;
    BOOL bChanged = FALSE;
    // Switching back to the bar's own menu first means m_pControls holds that set while every
    // other template's set is checked through the map. This switch stays in effect after the call.
    // Each record's m_bChanged is set as a side effect.
    if (m_pTemplateMenus->GetCount() > 0) {
        if (m_nCurrentTemplateId != m_nMenuId) SwitchMenu(m_nMenuId, nullptr);
        m_bTemplateMenusCompared = TRUE;
        POSITION pos = m_pTemplateMenus->GetStartPosition();
        while (pos) {
            UINT nId = 0;
            CKLVMenuBarTemplateMenu* pMenu = nullptr;
            m_pTemplateMenus->GetNextAssoc(pos, nId, pMenu);
            pMenu->m_bChanged = pMenu->m_pControls->IsChanged();
            bChanged |= pMenu->m_bChanged;
        }
    }
    // Reset is offered when any template set changed, when the bar has no original controls to
    // compare against, or when the current set changed.
    return bChanged || !m_pControls->GetOriginalControls() || m_pControls->IsChanged();
}

void CKLVMenuBar::Copy(CKLVCommandBar* pCommandBar, BOOL bRecursive) {
    // The base copy runs first, then the menu id and a duplicate of each template set. The records
    // held before are released first. The duplicate's own reference is released once the record
    // has taken one, which leaves the record as its only holder in this code. The current template
    // id is not copied.
    CKLVToolBar::Copy(pCommandBar, bRecursive);
    auto* pMenuBar = DYNAMIC_DOWNCAST(CKLVMenuBar, pCommandBar);
    if (!pMenuBar) return;
    m_nMenuId = pMenuBar->m_nMenuId;
    m_pTemplateMenus->RemoveAllMenus();
    POSITION pos = pMenuBar->m_pTemplateMenus->GetStartPosition();
    while (pos) {
        UINT nId = 0;
        CKLVMenuBarTemplateMenu* pMenu = nullptr;
        pMenuBar->m_pTemplateMenus->GetNextAssoc(pos, nId, pMenu);
        CKLVControls* pCopy = pMenu->m_pControls->Duplicate(bRecursive);
        auto* pRecord = new CKLVMenuBarTemplateMenu(nId, pCopy);
        pCopy->InternalRelease();
        m_pTemplateMenus->Add(pRecord);
    }
}
