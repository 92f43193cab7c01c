// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/manager/CommandBars.h"

#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/MDIFrameWnd.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/keytips/CommandBarKeyboardTip.h"
#include "toolkit/commandbars/controlbase/CommandBarList.h"
#include "toolkit/commandbars/manager/ContextMenus.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/ControlAction.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/manager/CustomizeDrop.h"
#include "toolkit/commandbars/dockbars/DockBar.h"
#include "toolkit/commandbars/MenuBar.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/dockbars/ReBar.h"
#include "toolkit/commandbars/ToolBar.h"
#include "toolkit/commandbars/ToolBarTracker.h"
#include "toolkit/commandbars/interfaces/TabClientLink.h"
#include "toolkit/commandbars/shortcuts/AccelManager.h"
#include "toolkit/commandbars/sounds/MenuSoundPlayer.h"
#include "toolkit/commandbars/tooltips/TooltipHost.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/MouseHook.h"
#include "toolkit/common/ResourceManager.h"

IMPLEMENT_DYNCREATE(CKLVCommandBars, CCmdTarget)

CRuntimeClass* CKLVCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKLVMenuBar);
// These class pointers are static, so every command bars object shares them; Add, SetMenu,
// AddCustomToolBar and EnableDocking create bars of these classes.
CRuntimeClass* CKLVCommandBars::m_pToolBarClass = RUNTIME_CLASS(CKLVToolBar);
CRuntimeClass* CKLVCommandBars::m_pDockBarClass = RUNTIME_CLASS(CKLVDockBar);

// Each helper object made here is released in the destructor; the customize-drop helper belongs to
// its unique_ptr.
CKLVCommandBars::CKLVCommandBars()
    : m_pOptions(new CKLVCommandBarsOptions), m_pContextMenus(new CKLVContextMenus(this)),
      m_pToolTipContext(new CKLVTooltipHost), m_pAccelManager(new CKLVAccelManager(this)),
      m_pActions(new CKLVControlActions(this)), m_pCustomizeDrop(std::make_unique<CKLVCustomizeDrop>(this)) {
    m_pOptions->m_pCommandBars = this;
    m_pToolTipContext->SetStyle(2);
}

// The order matters. Key tips and the drag control go first, so nothing still points into the
// bars' controls. The bars are removed (which detaches each one from its dock bar) before the dock
// bars are destroyed. The customize-drop helper is reset only after that, and
// UnregisterCustomizeTarget tolerates its absence.
CKLVCommandBars::~CKLVCommandBars() {
    HideKeyboardTips();
    SetDragControl(nullptr);
    m_pContextMenus->RemoveAll();
    m_pContextMenus->InternalRelease();
    RemoveAll();
    for (CKLVDockBar*& pDock : m_pDocks) {
        if (pDock && pDock->GetSafeHwnd()) pDock->DestroyWindow();
        delete pDock;
        pDock = nullptr;
    }
    m_pCustomizeDrop.reset();
    if (m_pPaintManager) m_pPaintManager->InternalRelease();
    if (m_pImageManager) m_pImageManager->InternalRelease();
    m_pToolTipContext->InternalRelease();
    m_pAccelManager->InternalRelease();
    m_pOptions->InternalRelease();
    // The bars that asked for sounds are gone: the worker would poll on for nothing.
    KLVMenuSoundPlayer()->Stop();
    m_pActions->RemoveAll();
    m_pActions->InternalRelease();
}

// The menu bar is the bar with id 1, the id SetMenu gives it. It counts only when its type is menu
// bar and, if a menu bar class is set, it is of that class.
CKLVCommandBar* CKLVCommandBars::GetMenuBar() const {
    CKLVCommandBar* pBar = FindCommandBar(1);
    return pBar && pBar->GetType() == CKLVCommandBar::barTypeMenuBar &&
                   (!m_pMenuBarClass || pBar->IsKindOf(m_pMenuBarClass))
               ? pBar
               : nullptr;
}

// A command is hidden while it is in the hidden map and not yet in the used map; SetCommandUsed
// puts it into the used map.
BOOL CKLVCommandBars::IsCommandHidden(UINT nId) const {
    BOOL bValue;
    return m_pOptions->m_mapHiddenCommands.Lookup(nId, bValue) && !m_pOptions->m_mapUsedCommands.Lookup(nId, bValue);
}

BOOL CKLVCommandBars::IsControlHidden(CKLVControl* pControl) const {
    CPtrArray arrWalked;
    return IsControlHidden(pControl, arrWalked);
}

// A plain command is hidden by its id. A popup-type control is also hidden when auto-hide is on
// and every control on its popup bar is hidden, checked recursively. A popup with no bar, or an
// empty one, is not hidden. Example: a popup holding A (hidden) and B (shown) returns FALSE at B.
BOOL CKLVCommandBars::IsControlHidden(CKLVControl* pControl, CPtrArray& arrWalked) const {
    if (IsCommandHidden(static_cast<UINT>(pControl->GetId()))) return TRUE;
    const int nType = pControl->GetType();
    if (!m_pOptions->bAutoHideUnusedPopups ||
        (nType != CKLVControl::typePopup && nType != CKLVControl::typeButtonPopup &&
         nType != CKLVControl::typeSplitButtonPopup))
        return FALSE;
    CKLVCommandBar* pBar = pControl->GetCommandBar();
    if (!pBar || pBar->GetControlCount() == 0) return FALSE;
    // A popup met again on the way down is one of its own ancestors: it does not hide them.
    for (INT_PTR i = 0; i < arrWalked.GetSize(); ++i)
        if (arrWalked[i] == pBar) return FALSE;
    // arrWalked holds only the current path: the bar is popped after its children, so a sibling
    // that shares the same popup bar still walks it.
    arrWalked.Add(pBar);
    BOOL bHidden = TRUE;
    for (int i = 0; bHidden && i < pBar->GetControlCount(); ++i) bHidden = IsControlHidden(pBar->GetControl(i), arrWalked);
    arrWalked.RemoveAt(arrWalked.GetSize() - 1);
    return bHidden;
}

// Positions 0 to 3 are top, bottom, left and right, the edge numbering GetDockBar and the link
// use. Dock bars that already exist are skipped, so calling again only fills gaps. A failure
// throws, and the dock bars made before it stay.
void CKLVCommandBars::EnableDocking() {
    static const struct {
        UINT nID;
        DWORD dwStyle;
    } docks[] = {{0xE81B, CKLVDockBar::styleTop}, {0xE81E, CKLVDockBar::styleBottom},
                 {0xE81C, CKLVDockBar::styleLeft}, {0xE81D, CKLVDockBar::styleRight}};
    for (int i = 0; i < 4; ++i) {
        if (m_pDocks[i]) continue;
        auto* pDock = static_cast<CKLVDockBar*>(m_pDockBarClass->CreateObject());
        if (!pDock) AfxThrowResourceException();
        pDock->m_pCommandBars = this;
        // A dock bar whose window cannot be created is deleted before the throw, so m_pDocks never
        // keeps one of these without a window.
        if (!pDock->Create(m_pSite, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | docks[i].dwStyle,
                           docks[i].nID)) {
            delete pDock;
            AfxThrowResourceException();
        }
        m_pDocks[i] = pDock;
    }
}

// An index outside 0 to 3 gives null, which makes DockCommandBar(pBar, nPosition) fail.
CKLVDockBar* CKLVCommandBars::GetDockBar(int nPosition) const {
    return nPosition >= 0 && nPosition < 4 ? m_pDocks[nPosition] : nullptr;
}

int CKLVCommandBars::GetDockBarPosition(CKLVDockBar* pDockBar) const {
    return pDockBar ? pDockBar->GetPosition() : -1;
}

CRect CKLVCommandBars::DockBarToScreen(CKLVDockBar* pDockBar, CRect rc) const {
    if (pDockBar) pDockBar->ClientToScreen(&rc);
    return rc;
}

// The given dock bar is tried first, then the four edges in order. Each window rectangle is grown
// by 20 pixels on every side. Example: a dock bar at (0,0)-(800,30) accepts the point (400,45),
// because the grown rectangle is (-20,-20)-(820,50).
CKLVDockBar* CKLVCommandBars::CanDock(CPoint ptScreen, CKLVDockBar* pDockBar) const {
    const CKLVDockBar* candidates[] = {pDockBar, m_pDocks[0], m_pDocks[1], m_pDocks[2], m_pDocks[3]};
    for (const CKLVDockBar* pCandidate : candidates) {
        if (!pCandidate || !pCandidate->GetSafeHwnd()) continue;
        CRect rc;
        pCandidate->GetWindowRect(&rc);
        rc.InflateRect(20, 20);
        if (rc.PtInRect(ptScreen)) return const_cast<CKLVDockBar*>(pCandidate);
    }
    return nullptr;
}

// Without a dock bar this returns FALSE before any window is made. Otherwise the bar gets a docked
// window under the site, and its position is stored on the bar and in its tracker.
BOOL CKLVCommandBars::DockCommandBar(CKLVToolBar* pBar, LPCRECT lpRect, CKLVDockBar* pDockBar) {
    if (!pDockBar || !pBar->CreateToolBarWindow(m_pSite, FALSE)) return FALSE;
    pDockBar->DockCommandBar(pBar, lpRect);
    pBar->m_barPosition = pDockBar->GetPosition();
    if (CKLVToolBarTracker* pTracker = pBar->GetTracker()) pTracker->m_nLastDockPosition = pBar->m_barPosition;
    return TRUE;
}

BOOL CKLVCommandBars::DockCommandBar(CKLVToolBar* pBar, int nPosition) {
    return DockCommandBar(pBar, nullptr, GetDockBar(nPosition));
}

// Only tool bars float. The floating window is created before the bar leaves its dock bar; after
// that the bar is marked floating and laid out again.
BOOL CKLVCommandBars::FloatCommandBar(CKLVCommandBar* pCommandBar) {
    auto* pBar = DYNAMIC_DOWNCAST(CKLVToolBar, pCommandBar);
    if (!pBar || !pBar->CreateToolBarWindow(m_pSite, TRUE)) return FALSE;
    if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveCommandBar(pBar, -1);
    pBar->m_barPosition = CKLVCommandBar::barFloating;
    pBar->OnRecalcLayout();
    return TRUE;
}

// This runs only when RecalcFrameLayout(TRUE) left idleLayout pending, and it clears the flag so
// the frame's idle pass does not lay out again.
void CKLVCommandBars::UpdateFrameLayout() {
    auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pSite);
    if (!pFrame || !pFrame->GetSafeHwnd() || !(pFrame->m_nIdleFlags & CFrameWnd::idleLayout)) return;
    pFrame->RecalcLayout(FALSE);
    pFrame->m_nIdleFlags &= ~CFrameWnd::idleLayout;
}

// The cached answers are reset first, so a null or windowless site leaves them FALSE and 0.
// m_bSiteAnswer decides whether expand popups get the customize button.
void CKLVCommandBars::SetSite(CWnd* pSite) {
    m_pSite = pSite;
    m_bSiteAnswer = FALSE;
    m_dwLayoutRTL = 0;
    if (!pSite || !pSite->GetSafeHwnd()) return;
    // With a handler record the command routing only reports whether a handler exists.
    AFX_CMDHANDLERINFO info = {};
    m_bSiteAnswer = pSite->OnCmdMsg(idCustomizeCommand, 0, nullptr, &info);
    // This is cached here, and IsLayoutRTL also reads the live style.
    m_dwLayoutRTL = pSite->GetExStyle() & WS_EX_LAYOUTRTL;
}

// A bar that cannot take its position is released and not listed; only successful bars enter
// m_arrBars.
CKLVCommandBar* CKLVCommandBars::Add(LPCTSTR lpszTitle, int nPosition, CRuntimeClass* pBarClass) {
    CKLVCommandBar* pBar = CreateBar(pBarClass ? pBarClass : m_pToolBarClass, lpszTitle);
    if (!pBar) return nullptr;
    if (!pBar->SetPosition(nPosition)) {
        DiscardBar(pBar);
        return nullptr;
    }
    m_arrBars.Add(pBar);
    return pBar;
}

// The new bar points back to this object both as owner and as link, but it is not yet in
// m_arrBars; callers must add it or DiscardBar it.
CKLVCommandBar* CKLVCommandBars::CreateBar(CRuntimeClass* pClass, LPCTSTR lpszTitle) {
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CKLVCommandBar))) return nullptr;
    auto* pBar = static_cast<CKLVCommandBar*>(pClass->CreateObject());
    if (!pBar) return nullptr;
    pBar->m_pCommandBars = this;
    pBar->m_pLink = this;
    pBar->SetTitle(lpszTitle);
    return pBar;
}

// This is for bars that never entered m_arrBars: it detaches the bar from any dock bar and drops
// the creation reference.
void CKLVCommandBars::DiscardBar(CKLVCommandBar* pBar) {
    if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveCommandBar(pBar);
    pBar->InternalRelease();
}

// The bar gets id 1, so GetMenuBar finds it, and it takes the top position before its menu loads.
// With a class other than the menu bar and nMenuID 0, nothing is loaded and the call still
// succeeds.
CKLVCommandBar* CKLVCommandBars::SetMenu(LPCTSTR lpszTitle, UINT nMenuID) {
    CKLVCommandBar* pBar = CreateBar(m_pMenuBarClass, lpszTitle);
    if (!pBar) return nullptr;
    pBar->Redraw();
    pBar->m_nBarID = 1;
    if (!pBar->SetPosition(CKLVCommandBar::barTop)) {
        DiscardBar(pBar);
        return nullptr;
    }
    // A menu bar loads its own menu; any other bar class gets the menu's controls.
    auto* pMenuBar = DYNAMIC_DOWNCAST(CKLVMenuBar, pBar);
    CMenu menu;
    const BOOL bLoaded = pMenuBar ? pMenuBar->LoadMenuBar(nMenuID)
                                  : nMenuID == 0 || (KLVResourceManager()->LoadMenu(&menu, nMenuID) && pBar->LoadMenu(&menu));
    if (!bLoaded) {
        DiscardBar(pBar);
        return nullptr;
    }
    // Original controls are recorded only when a menu was loaded; m_nMenuID is what
    // GetActiveDocTemplateId returns while no MDI child is active.
    if (nMenuID != 0) {
        pBar->GetControls()->CreateOriginalControls();
        m_nMenuID = nMenuID;
    }
    m_arrBars.Add(pBar);
    return pBar;
}

// The site gets msgCreateCommandBar with the bar before positioning. The id, the user-made flag
// and the tear-off flag are set after the bar is listed. A site rebar, if there is one, gets it as
// a band.
CKLVToolBar* CKLVCommandBars::AddCustomToolBar(LPCTSTR lpszTitle, UINT nBarID, BOOL bFloating) {
    if (!m_pToolBarClass || !m_pToolBarClass->IsDerivedFrom(RUNTIME_CLASS(CKLVToolBar))) return nullptr;
    auto* pBar = static_cast<CKLVToolBar*>(CreateBar(m_pToolBarClass, lpszTitle));
    if (!pBar) return nullptr;
    KLVCREATEBARSTRUCT cs = {pBar, nullptr, FALSE, TRUE, bFloating, lpszTitle, nBarID};
    if (m_pSite && m_pSite->GetSafeHwnd())
        m_pSite->SendMessage(CKLVControls::msgCreateCommandBar, 0, reinterpret_cast<LPARAM>(&cs));
    if (!pBar->SetPosition(bFloating ? CKLVCommandBar::barFloating : CKLVCommandBar::barTop)) {
        DiscardBar(pBar);
        return nullptr;
    }
    m_arrBars.Add(pBar);
    pBar->m_nBarID = nBarID;
    pBar->m_bBuiltIn = FALSE;
    pBar->m_bTearOffBar = bFloating;
    // Only a docked bar changes the frame's layout.
    if (!bFloating) RecalcFrameLayout();
    AddRebarBand(pBar);
    return pBar;
}

// The rebar is the site's child with the AFX_IDW_REBAR id, and it counts only when its permanent
// window object is a CKLVReBar.
CKLVReBar* CKLVCommandBars::GetReBar() const {
    if (!m_pSite || !m_pSite->GetSafeHwnd()) return nullptr;
    return DYNAMIC_DOWNCAST(CKLVReBar, CWnd::FromHandlePermanent(::GetDlgItem(m_pSite->GetSafeHwnd(), AFX_IDW_REBAR)));
}

void CKLVCommandBars::AddRebarBand(CKLVToolBar* pBar) {
    if (CKLVReBar* pReBar = GetReBar()) pReBar->AddToolBar(pBar, CKLVReBar::bandStyleToolBar);
}

void CKLVCommandBars::RemoveRebarBand(CKLVToolBar* pBar) {
    if (CKLVReBar* pReBar = GetReBar()) pReBar->DeleteToolBar(pBar);
}

// The bar is hidden and marked invisible, and a tool bar leaves its rebar band, before OnRemoved
// and the final release.
void CKLVCommandBars::RemoveBar(CKLVCommandBar* pBar) {
    if (pBar->GetSafeHwnd()) pBar->ShowWindow(SW_HIDE);
    pBar->m_bVisible = FALSE;
    if (auto* pToolBar = DYNAMIC_DOWNCAST(CKLVToolBar, pBar)) RemoveRebarBand(pToolBar);
    pBar->OnRemoved();
    pBar->InternalRelease();
}

// Bars that are not listed are ignored. The bar leaves the list and its dock bar before the
// layout, so the new layout no longer counts it.
void CKLVCommandBars::Remove(CKLVCommandBar* pBar) {
    const int nIndex = FindIndex(pBar);
    if (nIndex < 0) return;
    m_arrBars.RemoveAt(nIndex);
    if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveCommandBar(pBar);
    RecalcFrameLayout();
    RemoveBar(pBar);
}

// The layout is locked so each removal skips relayout. Bars are taken from the end, so the
// remaining indexes stay valid. One delayed layout follows at the end.
void CKLVCommandBars::RemoveAll() {
    LockLayout();
    while (GetCount() > 0) {
        CKLVCommandBar* pBar = GetAt(GetCount() - 1);
        m_arrBars.RemoveAt(GetCount() - 1);
        if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveCommandBar(pBar);
        RemoveBar(pBar);
    }
    UnlockLayout();
    RecalcFrameLayout(TRUE);
}

CKLVCommandBar* CKLVCommandBars::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    return static_cast<CKLVCommandBar*>(m_arrBars[nIndex]);
}

// Id 0 never matches, so bars without an id cannot be found by id.
CKLVCommandBar* CKLVCommandBars::FindCommandBar(UINT nBarID) const {
    if (nBarID == 0) return nullptr;
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->m_nBarID == nBarID) return GetAt(i);
    return nullptr;
}

int CKLVCommandBars::FindIndex(const CKLVCommandBar* pBar) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i) == pBar) return i;
    return -1;
}

// Steps by one bar at a time and wraps at most once. From -1 going forward there is no wrap, and
// from -1 going backward the search starts after the last bar. When the search comes back to
// nIndex, that index is returned even if its bar is hidden. Example: three bars with only bar 0
// visible, from 0 with step +1: 1 and 2 are hidden, the search wraps to 0 and returns 0. A step
// other than ±1 gives -1.
int CKLVCommandBars::GetNextVisibleBar(int nIndex, int nStep) const {
    const int nCount = GetCount();
    if (nCount == 0 || (nStep != 1 && nStep != -1)) return -1;
    const BOOL bCanWrap = !(nIndex == -1 && nStep > 0);
    int i = nIndex == -1 && nStep < 0 ? nCount : nIndex;
    BOOL bWrapped = FALSE;
    for (;;) {
        i += nStep;
        if (i < 0 || i >= nCount) {
            if (!bCanWrap || bWrapped) return -1;
            bWrapped = TRUE;
            i = nStep > 0 ? 0 : nCount - 1;
        }
        if (i == nIndex) return nIndex;
        if (GetAt(i)->IsVisible()) return i;
    }
}

void CKLVCommandBars::ToggleVisible(int nIndex) {
    CKLVCommandBar* pBar = GetAt(nIndex);
    if (!pBar) return;
    pBar->SetVisible(!pBar->IsVisible());
    m_pOptions->bDirty = TRUE;
}

// Only commands that are hidden now are recorded; afterwards IsCommandHidden returns FALSE for
// them.
void CKLVCommandBars::SetCommandUsed(UINT nId) {
    if (!IsCommandHidden(nId)) return;
    m_pOptions->m_mapUsedCommands.SetAt(nId, TRUE);
    m_pOptions->bDirty = TRUE;
}

// Any drag control is cleared, and on-demand keyboard cues follow the mode.
void CKLVCommandBars::SetCustomizeMode(BOOL bMode) {
    m_pOptions->bDirty = TRUE;
    m_bCustomizeMode = bMode;
    m_bCustomizeTarget = bMode;
    SetDragControl(nullptr);
    if (m_bKeyboardCuesOnDemand) ShowKeyboardCues(bMode);
}

// The new control is referenced before the old one is released, and both parents redraw. The site
// is notified on every call, even when the control is unchanged.
void CKLVCommandBars::SetDragControl(CKLVControl* pControl) {
    if (pControl != m_pDragControl) {
        CKLVControl* pOld = m_pDragControl;
        m_pDragControl = pControl;
        if (pControl) pControl->InternalAddRef();
        if (pOld) {
            pOld->RedrawParent(FALSE);
            pOld->InternalRelease();
        }
        if (pControl) pControl->RedrawParent(FALSE);
    }
    if (m_pSite && m_pSite->GetSafeHwnd()) m_pSite->SendMessage(msgDragControlChanged);
}

void CKLVCommandBars::RegisterCustomizeTarget(CKLVCommandBar* pBar) { m_pCustomizeDrop->Register(pBar); }

// The null check covers bars that unregister after the destructor has reset the helper.
void CKLVCommandBars::UnregisterCustomizeTarget(CKLVCommandBar* pBar) {
    if (m_pCustomizeDrop) m_pCustomizeDrop->Unregister(pBar);
}

DWORD CKLVCommandBars::DoCustomizeDragDrop(CKLVControl* pControl, BOOL bCopyOnly) {
    return m_pCustomizeDrop->DoDragDrop(pControl, bCopyOnly);
}

// Customize mode forces cues on. Nothing changes unless cues are on demand, and the bars redraw
// only when visibility actually flips.
void CKLVCommandBars::ShowKeyboardCues(BOOL bShow) {
    if (m_bCustomizeMode) bShow = TRUE;
    if (!m_bKeyboardCuesOnDemand || bShow == m_bKeyboardCuesVisible) return;
    m_bKeyboardCuesVisible = bShow;
    RedrawCommandBars();
}

void CKLVCommandBars::SetKeyboardCuesState(BOOL bVisible, BOOL bOnDemand) {
    m_bKeyboardCuesVisible = bVisible;
    m_bKeyboardCuesOnDemand = bOnDemand;
    RedrawCommandBars();
}

void CKLVCommandBars::RedrawCommandBars() {
    for (int i = 0; i < GetCount(); ++i) {
        CKLVCommandBar* pBar = GetAt(i);
        if (pBar->GetSafeHwnd() && pBar->IsVisible()) pBar->Redraw(nullptr, TRUE);
    }
}

// Every control hears of the theme change and visible bars are laid out while the layout is
// locked. The tab client and status bar refresh too. After unlocking there is one frame layout,
// and WM_NCPAINT with wParam 1 repaints the whole non-client area.
void CKLVCommandBars::UpdateCommandBars() {
    LockLayout();
    for (int i = 0; i < GetCount(); ++i) {
        CKLVCommandBar* pBar = GetAt(i);
        CKLVControls* pControls = pBar->GetControls();
        for (int j = 0; j < pControls->GetCount(); ++j) pControls->GetAt(j)->OnThemeChanged();
        if (pBar->IsVisible()) pBar->OnRecalcLayout();
    }
    if (CKLVTabClientLink* pTabClient = CKLVTabClientLink::FromSite(m_pSite)) pTabClient->Refresh(TRUE);
    if (m_pSite && m_pSite->GetSafeHwnd())
        if (HWND hStatusBar = ::GetDlgItem(m_pSite->GetSafeHwnd(), AFX_IDW_STATUS_BAR)) ::InvalidateRect(hStatusBar, nullptr, TRUE);
    UnlockLayout();
    RecalcFrameLayout();
    if (m_pSite && m_pSite->GetSafeHwnd()) m_pSite->SendMessage(WM_NCPAINT, 1);
}

// Accelerators are off during preview, and every tool bar is told of the change.
void CKLVCommandBars::OnSetPreviewMode(BOOL bPreview) {
    m_pAccelManager->DisableAccelerators(bPreview);
    for (int i = 0; i < GetCount(); ++i)
        if (auto* pToolBar = DYNAMIC_DOWNCAST(CKLVToolBar, GetAt(i))) pToolBar->OnSetPreviewMode(bPreview);
}

// Skipped while the layout is locked or there is no site window. A frame either gets idleLayout
// set (delayed) or lays out at once. Any other site gets a synthesized WM_SIZE carrying its
// current client size.
void CKLVCommandBars::RecalcFrameLayout(BOOL bDelay) {
    if (m_nLockLayout > 0 || !m_pSite || !m_pSite->GetSafeHwnd()) return;
    if (auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pSite)) {
        if (bDelay)
            pFrame->m_nIdleFlags |= CFrameWnd::idleLayout;
        else
            pFrame->RecalcLayout(FALSE);
        return;
    }
    CRect rcClient;
    m_pSite->GetClientRect(&rcClient);
    m_pSite->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcClient.Width(), rcClient.Height()));
}

CKLVControlAction* CKLVCommandBars::FindAction(int nId) const { return m_pActions->GetAction(nId); }

// The result is 0 for a site that is not an MDI frame. With no active child it is the menu id from
// SetMenu. A child with a document gives its template's resource id (0 without a template). A
// child without a document gives its m_nIDHelp.
UINT CKLVCommandBars::GetActiveDocTemplateId() const {
    auto* pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pSite);
    if (!pFrame || !pFrame->GetSafeHwnd()) return 0;
    CMDIChildWnd* pChild = pFrame->MDIGetActive();
    if (!pChild) return m_nMenuID;
    if (CDocument* pDocument = pChild->GetActiveDocument()) {
        CDocTemplate* pTemplate = pDocument->GetDocTemplate();
        return pTemplate ? pTemplate->m_nIDResource : 0;
    }
    return pChild->m_nIDHelp;
}

// The reference passed in is taken over. The old manager is released unless it is the same object,
// and the destructor releases the current one.
void CKLVCommandBars::SetPaintManager(CKLVPaintManager* pPaintManager) {
    if (m_pPaintManager && m_pPaintManager != pPaintManager) m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;
}

void CKLVCommandBars::SetImageManager(CKLVImageManager* pImageManager) {
    if (m_pImageManager && m_pImageManager != pImageManager) m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
}

BOOL CKLVCommandBars::IsLayoutRTL() const {
    if (m_dwLayoutRTL) return TRUE;
    return m_pSite && m_pSite->GetSafeHwnd() && (m_pSite->GetExStyle() & WS_EX_LAYOUTRTL);
}

// Leaving tracking with no tracked popups hides on-demand cues and ends keyboard navigation.
// Whether tips are handled is decided before that reset, so the last bar's exit still hides its
// tips.
void CKLVCommandBars::OnTrackingModeChanged(CKLVCommandBar*, int nMode) {
    const auto& tracked = KLVMouseHook()->GetTrackedPopups();
    if (nMode == 0 && m_bKeyboardCuesOnDemand && tracked.empty()) ShowKeyboardCues(FALSE);
    const BOOL bKeyboardTips = m_nKeyboardNavigationLevel >= 1 && m_pOptions->bShowKeyboardTips;
    // Keyboard navigation ends with the last tracked bar: menus the mouse opens later show no tips.
    if (nMode == 0 && tracked.empty()) m_nKeyboardNavigationLevel = 0;
    if (!bKeyboardTips) return;
    HideKeyboardTips();
    // The popup now on top shows its own tips once the change is through.
    auto* pTop = tracked.empty() ? nullptr : dynamic_cast<CKLVCommandBar*>(tracked.back());
    if (pTop && pTop->IsPopupBar() && pTop->GetSafeHwnd())
        pTop->PostMessage(WM_TIMER, CKLVCommandBar::timerKeyboardTips);
}

namespace {

// The visible tool bars of the bar's dock row, else the bar alone.
std::vector<CKLVToolBar*> DockRowOf(CKLVToolBar* pBar) {
    std::vector<CKLVToolBar*> bars;
    if (CKLVDockBar* pDock = pBar->m_pDockBar) {
        const int nEntry = pDock->FindBar(pBar);
        CPtrArray arrBars;
        // A bar its dock bar does not find yields an empty row, and DockRowOf then falls back to
        // the bar alone.
        if (nEntry >= 0) pDock->GetVisibleRowBars(nEntry, arrBars);
        for (INT_PTR i = 0; i < arrBars.GetSize(); ++i)
            if (auto* pToolBar = DYNAMIC_DOWNCAST(CKLVToolBar, static_cast<CObject*>(arrBars[i]))) bars.push_back(pToolBar);
    }
    if (bars.empty()) bars.push_back(pBar);
    return bars;
}

}  // namespace

// Only docked bars do this. Controls that wrapping hid anywhere in the dock row are cloned into
// the popup with that flag cleared, so they show there. The popup is laid out once, after all
// clones are added.
void CKLVCommandBars::AddHiddenControls(CKLVToolBar* pBar, CKLVCommandBar* pPopup) {
    if (!pBar->m_pDockBar) return;
    for (CKLVToolBar* pRowBar : DockRowOf(pBar))
        for (int i = 0; i < pRowBar->GetControlCount(); ++i) {
            CKLVControl* pControl = pRowBar->GetControl(i);
            if (!(pControl->GetHideFlags() & CKLVControl::hideWrap)) continue;
            CKLVControl* pCopy = pPopup->GetControls()->AddClone(pControl, -1, TRUE);
            pCopy->SetHideFlag(CKLVControl::hideWrap, FALSE);
        }
    pPopup->DelayLayout();
}

void CKLVCommandBars::AddExpandCustomizeControls(CKLVToolBar* pBar, CKLVCommandBar* pPopup) {
    // The first bar item starts a group only when the popup already holds controls, such as those
    // from AddHiddenControls.
    BOOL bBeginGroup = pPopup->GetControlCount() > 0;
    for (CKLVToolBar* pRowBar : DockRowOf(pBar)) {
        CKLVControl* pItem = pPopup->GetControls()->Add(CKLVControl::typePopup, 0);
        if (!pItem) continue;
        pItem->SetCaption(pRowBar->GetTitle());
        pItem->SetBeginGroup(bBeginGroup);
        bBeginGroup = FALSE;
        if (CKLVCommandBar* pList = pItem->GetCommandBar()) pRowBar->FillAddRemoveButtons(pList);
    }
    // The customize button is added, set off by a group line, only when the site reported a
    // handler for idCustomizeCommand at SetSite.
    if (m_bSiteAnswer)
        if (CKLVControl* pCustomize = pPopup->GetControls()->Add(CKLVControl::typeButton, static_cast<int>(idCustomizeCommand)))
            pCustomize->SetBeginGroup(TRUE);
}

// Every popup the mouse hook tracks is closed, not just this object's.
void CKLVCommandBars::ClosePopups() { KLVMouseHook()->CloseAllTrackedPopups(); }

// Falls back to the global paint manager, creating it first when none exists yet.
CKLVPaintManager* CKLVCommandBars::GetPaintManager() const {
    if (m_pPaintManager) return m_pPaintManager;
    if (!CKLVPaintManager::GetGlobalPaintManager()) CKLVPaintManager::SetTheme(0);
    return CKLVPaintManager::GetGlobalPaintManager();
}

// Without its own image manager, the shared one is used.
CKLVImageManager* CKLVCommandBars::GetImageManager() const {
    return m_pImageManager ? m_pImageManager : KLVImageManager();
}

// These getters read the options object this class owns; the link's hard-coded defaults apply only
// to bars that have no command bars.
BOOL CKLVCommandBars::IsShowFullAfterDelay() const { return m_pOptions->bShowFullAfterDelay; }

BOOL CKLVCommandBars::IsAltDragCustomization() const { return m_pOptions->bAltDragCustomization; }

BOOL CKLVCommandBars::IsStatusBarTextShown() const { return m_pOptions->bStatusBarText; }

BOOL CKLVCommandBars::IsDisableCommandsWithoutHandler() const { return m_pOptions->bDisableCommandsWithoutHandler; }

BOOL CKLVCommandBars::IsToolBarScreenTips() const { return m_pOptions->bToolBarScreenTips; }

BOOL CKLVCommandBars::IsToolBarAccelTips() const { return m_pOptions->bToolBarAccelTips; }

CKLVToolTipContext* CKLVCommandBars::GetToolTipContext() const { return m_pToolTipContext; }

BOOL CKLVCommandBars::IsPopupBarTips() const { return m_pOptions->bShowPopupBarToolTips; }
