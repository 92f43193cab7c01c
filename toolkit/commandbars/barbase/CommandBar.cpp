// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/barbase/CommandBar.h"

#include "classlib/FrameWnd.h"
#include "classlib/Menu.h"
#include "classlib/ToolBar.h"
#include "toolkit/commandbars/barbase/CommandBarAnimation.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/shortcuts/AccelManager.h"
#include "toolkit/commandbars/tooltips/ToolTipContext.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/KeyboardHook.h"
#include "toolkit/common/StartupRegistrations.h"

#include <algorithm>
#include <iterator>
#include <vector>

// Implements the base command bar's own housekeeping. It creates and owns its control collection
// and animation, and finds shared services such as the command bars, link, paint and image
// managers, site and options by walking the chain of parent bars. It computes icon and button
// sizes from its own settings and the options, loads controls from menus and tool bar resources,
// and copies and clones bars. It also detaches from the mouse hook when removed or destroyed.
// Several getters try the bar's own value first, then the link, then the root parent, then a
// process-wide default. Redraws go through the animation object unless locked, in which case they
// are only flagged for the idle update.
KLV_IMPLEMENT_SERIAL(CKLVCommandBar, CWnd)

namespace {

// Converts a bar to its control-host base for CKLVControlHost::RegisterBars.
CKLVControlHost* HostOfBar(CKLVCommandBar* pBar) { return pBar; }

// The constructor of this file-scope object runs during static initialization, so the registration
// happens once without an explicit call.
const struct BarRegistration {
    BarRegistration() { CKLVControlHost::RegisterBars(&HostOfBar); }
} s_barRegistration;

}  // namespace

// The control collection is created with this bar as its parent.
CKLVCommandBar::CKLVCommandBar()
    : m_pControls(new CKLVControls(this)), m_pAnimation(std::make_unique<CKLVCommandBarAnimation>(this)) {}

// Tracking ends first. Then the bar leaves the mouse hook's tracked popups and hot bar, and the
// controls are emptied and orphaned before the collection's reference is dropped. Owned managers
// and the tooltip context follow.
CKLVCommandBar::~CKLVCommandBar() {
    if (m_bTracking) SetTrackingMode(0);
    KLVMouseHook()->RemoveTrackedPopup(this);
    if (KLVMouseHook()->m_pHotBar == this) KLVMouseHook()->m_pHotBar = nullptr;
    m_pControls->RemoveAll();
    // Clearing the parent first means a collection still referenced elsewhere keeps no pointer to
    // this bar.
    m_pControls->SetParent(nullptr);
    m_pControls->InternalRelease();
    ReleaseOwnedManagers();
    SetToolTipContext(nullptr);
    m_pAnimation->RemoveAll();
}

// Releases only the bar's own references; managers found through the link or the root are not
// touched.
void CKLVCommandBar::ReleaseOwnedManagers() {
    if (m_pPaintManager) m_pPaintManager->InternalRelease();
    m_pPaintManager = nullptr;
    if (m_pImageManager) m_pImageManager->InternalRelease();
    m_pImageManager = nullptr;
}

void CKLVCommandBar::OnFinalRelease() {
    // The window goes when the last reference is released.
    if (GetSafeHwnd()) DestroyWindow();
    CWnd::OnFinalRelease();
}

int CKLVCommandBar::GetControlCount() const { return m_pControls->GetCount(); }

CKLVControl* CKLVCommandBar::GetControl(int nIndex) const { return m_pControls->GetAt(nIndex); }

CKLVControlFace* CKLVCommandBar::GetControlFace(int nIndex) const { return GetControl(nIndex); }

CRect CKLVCommandBar::GetFaceClientRect() const {
    CRect rc;
    if (GetSafeHwnd()) GetClientRect(&rc);
    return rc;
}

void CKLVCommandBar::SetControls(CKLVControls* pControls) {
    // The replaced collection loses its parent and the bar's reference before the new one is
    // parented to this bar.
    m_pControls->SetParent(nullptr);
    m_pControls->InternalRelease();
    m_pControls = pControls;
    m_pControls->SetParent(this);
}

CKLVCommandBar* CKLVCommandBar::GetRootParent() {
    CKLVCommandBar* pRoot = this;
    // A cyclic chain of bars ends where it comes back.
    for (int nGuard = 0; nGuard < 64; ++nGuard) {
        CKLVCommandBar* pParent = pRoot->GetParentCommandBar();
        if (!pParent || pParent == this) break;
        pRoot = pParent;
    }
    return pRoot;
}

// Each ancestor is asked in turn; a parent equal to this bar ends the search with null.
CKLVCommandBars* CKLVCommandBar::GetCommandBars() const {
    if (m_pCommandBars) return m_pCommandBars;
    CKLVCommandBar* pParent = GetParentCommandBar();
    return pParent && pParent != this ? pParent->GetCommandBars() : nullptr;
}

CKLVCommandBarsLink* CKLVCommandBar::GetCommandBarsLink() const {
    if (m_pLink) return m_pLink;
    CKLVCommandBar* pParent = GetParentCommandBar();
    return pParent && pParent != this ? pParent->GetCommandBarsLink() : nullptr;
}

CKLVCommandBarsLink* CKLVCommandBar::GetOwnerLink() const {
    // The two lookups walk the chain separately, so the command bars and the link may come from
    // different ancestors.
    return GetCommandBars() ? GetCommandBarsLink() : nullptr;
}

BOOL CKLVCommandBar::IsCustomizeMode() const {
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    return pLink && pLink->IsCustomizeMode();
}

CKLVControl* CKLVCommandBar::GetCustomizeSelected() const {
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    return pLink ? pLink->GetDragControl() : nullptr;
}

BOOL CKLVCommandBar::IsKeyboardCuesVisible() const {
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    // Without a link, the bar's own flag answers.
    return pLink ? pLink->IsKeyboardCuesVisible() : m_bKeyboardCuesVisible;
}

// Order: the override, the link's site, the root parent's site, the explicit owner, then, for a
// windowed bar, its parent frame or plain parent. A windowless bar with none of these gives null.
CWnd* CKLVCommandBar::GetSite() const {
    if (m_pSiteOverride) return m_pSiteOverride;
    if (CKLVCommandBarsLink* pLink = GetCommandBarsLink())
        if (CWnd* pSite = pLink->GetSite()) return pSite;
    CKLVCommandBar* pRoot = const_cast<CKLVCommandBar*>(this)->GetRootParent();
    if (pRoot != this) return pRoot->GetSite();
    if (m_pOwner) return m_pOwner;
    if (!GetSafeHwnd()) return nullptr;
    if (CWnd* pFrame = GetParentFrame()) return pFrame;
    return GetParent();
}

// Order: the owner pointer, the Win32 owner of the bar's window, the parent bar's owner site, and
// last GetSite.
CWnd* CKLVCommandBar::GetOwnerSite() const {
    if (m_pOwner) return m_pOwner;
    if (GetSafeHwnd())
        if (HWND hOwner = ::GetWindow(GetSafeHwnd(), GW_OWNER)) return CWnd::FromHandle(hOwner);
    CKLVCommandBar* pParent = GetParentCommandBar();
    if (pParent && pParent != this) return pParent->GetOwnerSite();
    return GetSite();
}

CFrameWnd* CKLVCommandBar::GetFrameSite() const { return DYNAMIC_DOWNCAST(CFrameWnd, GetSite()); }

CKLVPaintManager* CKLVCommandBar::GetPaintManager() const {
    if (m_pPaintManager) return m_pPaintManager;
    if (CKLVCommandBarsLink* pLink = GetCommandBarsLink())
        if (CKLVPaintManager* pPaintManager = pLink->GetPaintManager()) return pPaintManager;
    // The root gives only its own manager here; a link anywhere up the chain was already asked
    // above.
    CKLVCommandBar* pRoot = const_cast<CKLVCommandBar*>(this)->GetRootParent();
    if (pRoot != this && pRoot->m_pPaintManager) return pRoot->m_pPaintManager;
    if (!CKLVPaintManager::GetGlobalPaintManager()) CKLVPaintManager::SetTheme(0);
    return CKLVPaintManager::GetGlobalPaintManager();
}

void CKLVCommandBar::SetPaintManager(CKLVPaintManager* pPaintManager) {
    // Releasing only when the pointer changes keeps a repeated set of the same manager from
    // dropping the reference the bar holds.
    if (m_pPaintManager && m_pPaintManager != pPaintManager) m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;
}

CKLVImageManager* CKLVCommandBar::GetImageManager() const {
    if (m_pImageManager) return m_pImageManager;
    if (CKLVCommandBarsLink* pLink = GetCommandBarsLink())
        if (CKLVImageManager* pImageManager = pLink->GetImageManager()) return pImageManager;
    CKLVCommandBar* pRoot = const_cast<CKLVCommandBar*>(this)->GetRootParent();
    if (pRoot != this && pRoot->m_pImageManager) return pRoot->m_pImageManager;
    return KLVImageManager();
}

void CKLVCommandBar::SetImageManager(CKLVImageManager* pImageManager) {
    if (m_pImageManager && m_pImageManager != pImageManager) m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
}

void CKLVCommandBar::ShowGripper(BOOL bShow) {
    m_dwStyle = bShow ? (m_dwStyle | styleGripper) : (m_dwStyle & ~styleGripper);
}

BOOL CKLVCommandBar::IsLayoutRTL() const {
    // Either the RTL layout style or the RTL reading style counts.
    return GetSafeHwnd() &&
           (::GetWindowLongPtrA(GetSafeHwnd(), GWL_EXSTYLE) & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) != 0;
}

BOOL CKLVCommandBar::IsVerticalBar() const {
    // Popup bars count as vertical whatever their position.
    return m_barPosition == barLeft || m_barPosition == barRight || m_barType == barTypePopup;
}

CKLVCommandBarsOptions* CKLVCommandBar::GetOptions() const {
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    return pLink ? pLink->GetOptions() : nullptr;
}

namespace {

// A size counts as set only when both sides are positive, so (0,0) or (16,0) means not set.
BOOL IsSizeSet(const CSize& sz) { return sz.cx > 0 && sz.cy > 0; }

}  // namespace

CSize CKLVCommandBar::GetIconSize() const {
    if (IsSizeSet(m_szIcons)) return m_szIcons;
    // Without any link a fixed 16x16 is used and the paint manager is not asked.
    if (!GetCommandBarsLink()) return CSize(16, 16);
    CKLVCommandBarsOptions* pOptions = GetOptions();
    if (!pOptions) return GetPaintManager()->GetAutoIconSize(FALSE);
    // Popup bars use the options' popup icon size whatever the large-icon option says.
    if (m_barType == barTypePopup)
        return IsSizeSet(pOptions->szPopupIcons) ? pOptions->szPopupIcons : GetPaintManager()->GetAutoIconSize(FALSE);
    // Large icons only where no button size fixes the buttons.
    if (pOptions->bLargeIcons && !IsSizeSet(m_szButtons))
        return IsSizeSet(pOptions->szLargeIcons) ? pOptions->szLargeIcons : GetPaintManager()->GetAutoIconSize(TRUE);
    return IsSizeSet(pOptions->szIcons) ? pOptions->szIcons : GetPaintManager()->GetAutoIconSize(FALSE);
}

CSize CKLVCommandBar::GetLargeIconSize(BOOL bAutoSize) const {
    CKLVCommandBarsOptions* pOptions = GetOptions();
    // Example: without options and m_szIcons of 20x20 the result is 40x40. With options, a 16x16
    // base, no fixed buttons, no large size and bAutoSize FALSE, it is 32x32.
    if (!pOptions) return IsSizeSet(m_szIcons) ? CSize(m_szIcons.cx * 2, m_szIcons.cy * 2) : CSize(32, 32);
    const CSize szBase = IsSizeSet(m_szIcons) ? m_szIcons : IsSizeSet(pOptions->szIcons) ? pOptions->szIcons : CSize(16, 16);
    // Buttons of a fixed size keep their icons at the base size.
    if (IsSizeSet(m_szButtons)) return szBase;
    if (IsSizeSet(pOptions->szLargeIcons)) return pOptions->szLargeIcons;
    if (bAutoSize) return GetPaintManager()->GetAutoIconSize(TRUE);
    return CSize(szBase.cx * 2, szBase.cy * 2);
}

BOOL CKLVCommandBar::IsTextBelowIcons() const {
    // Any value other than 1 or 2 means off.
    if (m_nShowTextBelowIcons != 2) return m_nShowTextBelowIcons == 1;
    CKLVCommandBarsOptions* pOptions = GetOptions();
    return pOptions && pOptions->bShowTextBelowIcons;
}

CSize CKLVCommandBar::GetButtonSize() const {
    // Only the width decides whether m_szButtons is used; otherwise 6 is added to each side of the
    // icon size, so 16x16 icons give 22x22 buttons.
    if (m_szButtons.cx > 0) return m_szButtons;
    const CSize szIcon = GetIconSize();
    return CSize(szIcon.cx + 6, szIcon.cy + 6);
}

void CKLVCommandBar::EnableAnimation(BOOL bEnable) {
    m_pAnimation->m_bAnimation = bEnable;
    Redraw(nullptr, TRUE);
}

BOOL CKLVCommandBar::IsAnimationEnabled() const { return m_pAnimation->m_bAnimation; }

void CKLVCommandBar::EnableDoubleBuffer(BOOL bEnable) { m_pAnimation->m_bDoubleBuffer = bEnable; }

void CKLVCommandBar::DelayLayout() {
    // The selected and open control indexes are cleared because the layout that placed them is
    // redone at idle.
    m_nSelected = -1;
    m_nPopuped = -1;
    m_nIdleFlags |= delayLayout;
}

void CKLVCommandBar::Redraw(LPCRECT lpRect, BOOL bAnimate) {
    // While locked, only the flag is set. An unlocked whole-bar redraw clears the pending flag; a
    // partial one leaves it for the idle update. Hidden or windowless bars draw nothing.
    if (m_nLockRedraw > 0) {
        m_nIdleFlags |= delayRedraw;
        return;
    }
    if (!lpRect) m_nIdleFlags &= ~delayRedraw;
    if (GetSafeHwnd() && ::IsWindowVisible(GetSafeHwnd())) m_pAnimation->Redraw(lpRect, bAnimate);
}

void CKLVCommandBar::HideToolTips() {
    CWnd::CancelToolTips();
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    // The link's tooltip context is used when there is a link, else the bar's own.
    if (CKLVToolTipContext* pContext = pLink ? pLink->GetToolTipContext() : m_pToolTipContext) pContext->CancelToolTips();
}

void CKLVCommandBar::UpdateShortcuts() {
    CKLVCommandBarsOptions* pOptions = GetOptions();
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    CKLVAccelManager* pAccelManager = pLink ? pLink->GetAccelManager() : nullptr;
    if (!pOptions || !pOptions->bAutoUpdateShortcuts || !pAccelManager || !pAccelManager->HasTable()) return;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKLVControl* pControl = GetControl(i);
        // Only controls this bar parents, with ids above zero, get their automatic shortcut text
        // rewritten.
        if (pControl->GetParent() != this || pControl->GetId() <= 0) continue;
        pAccelManager->FindShortcut(static_cast<UINT>(pControl->GetId()), pControl->m_strShortcutTextAuto);
    }
}

void CKLVCommandBar::RedrawWithParents() {
    Redraw();
    // Walks every ancestor, stopping if the chain comes back to this bar.
    for (CKLVCommandBar* pParent = GetParentCommandBar(); pParent && pParent != this;
         pParent = pParent->GetParentCommandBar())
        pParent->Redraw();
}

BOOL CKLVCommandBar::LoadMenu(CMenu* pMenu, BOOL bRemoveAll) {
    if (!pMenu || !::IsMenu(pMenu->GetSafeHmenu())) return FALSE;
    // With bRemoveAll, the old controls are gone even when the load then fails.
    if (bRemoveAll) m_pControls->RemoveAll();
    if (!m_pControls->LoadMenu(pMenu)) return FALSE;
    // The frame is flagged to notify and lay out at its next idle time.
    if (CFrameWnd* pFrame = GetFrameSite()) pFrame->m_nIdleFlags |= CFrameWnd::idleNotify | CFrameWnd::idleLayout;
    return TRUE;
}

BOOL CKLVCommandBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons) {
    const CToolBarData* pData = CToolBar::FindToolBarData(MAKEINTRESOURCEA(nIDResource));
    if (!pData) return FALSE;
    const std::vector<UINT> items(pData->GetItems(), pData->GetItems() + pData->wItemCount);
    m_pControls->LoadButtons(items.data(), static_cast<int>(items.size()));
    std::vector<UINT> commands;
    // Every item becomes a button, but only nonzero ids, which are not separators in tool bar
    // resources, get icons, in resource order.
    std::copy_if(items.begin(), items.end(), std::back_inserter(commands), [](UINT nId) { return nId != 0; });
    const CSize szIcon(pData->wWidth, pData->wHeight);
    // A width of 16 leaves m_szIcons unset so the default sizing applies; any other width, such as
    // 24x24, fixes the bar's icon size.
    if (szIcon.cx != 16) m_szIcons = szIcon;
    if (!bLoadIcons) return TRUE;
    return GetImageManager()->SetIcons(nIDResource, commands.data(), static_cast<int>(commands.size()), szIcon);
}

void CKLVCommandBar::Copy(CKLVCommandBar* pCommandBar, BOOL bRecursive) {
    m_barType = pCommandBar->m_barType;
    m_barPosition = pCommandBar->m_barPosition;
    m_nBarID = pCommandBar->m_nBarID;
    m_nFlags = pCommandBar->m_nFlags;
    m_dwStyle = pCommandBar->m_dwStyle;
    m_strTitle = pCommandBar->m_strTitle;
    m_bCustomizable = pCommandBar->m_bCustomizable;
    m_nMRUWidth = pCommandBar->m_nMRUWidth;
    m_szIcons = pCommandBar->m_szIcons;
    m_szButtons = pCommandBar->m_szButtons;
    // The command bars and link pointers are shared, not duplicated, and the bar's own paint and
    // image managers are not copied.
    m_pCommandBars = pCommandBar->m_pCommandBars;
    m_pLink = pCommandBar->m_pLink;
    m_nDefaultButtonStyle = pCommandBar->m_nDefaultButtonStyle;
    // bRecursive is passed on to the control collection's Duplicate.
    SetControls(pCommandBar->m_pControls->Duplicate(bRecursive));
}

CKLVCommandBar* CKLVCommandBar::Clone(BOOL bRecursive) {
    // The object is created from the runtime class, so a derived bar clones as its own type; the
    // clone has no window.
    auto* pBar = static_cast<CKLVCommandBar*>(GetRuntimeClass()->CreateObject());
    pBar->Copy(this, bRecursive);
    return pBar;
}

BOOL CKLVCommandBar::IsPointInBar(CPoint ptScreen) const {
    if (!GetSafeHwnd()) return FALSE;
    CRect rcWindow;
    ::GetWindowRect(GetSafeHwnd(), &rcWindow);
    if (!rcWindow.PtInRect(ptScreen)) return FALSE;
    // Only popup bars consult a window region.
    if (m_barPosition != barPopup) return TRUE;
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    const int nRegion = ::GetWindowRgn(GetSafeHwnd(), hRgn);
    // The point is made window-relative for the region; with the window at x 100, screen x 130
    // tests x 30. A bar with no region (ERROR) counts its whole rectangle.
    const BOOL bInside = nRegion == ERROR || ::PtInRegion(hRgn, ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top);
    ::DeleteObject(hRgn);
    return bInside;
}

int CKLVCommandBar::HitTestPopup(POINT ptScreen) {
    // A bar may answer that the mouse hook passes over it there.
    const int nHit = IsPointInBar(ptScreen);
    // The BOOL is compared with hitSkip first, so an override returning that value passes it
    // through; any other nonzero value means inside.
    return nHit == hitSkip ? hitSkip : nHit ? hitInside : hitOutside;
}

// Takes the same detach steps as the destructor and destroys the window, but keeps the collection
// and managers.
void CKLVCommandBar::OnRemoved() {
    if (m_bTracking) SetTrackingMode(0);
    KLVMouseHook()->RemoveTrackedPopup(this);
    if (KLVMouseHook()->m_pHotBar == this) KLVMouseHook()->m_pHotBar = nullptr;
    m_pControls->RemoveAll();
    if (GetSafeHwnd()) DestroyWindow();
}

void CKLVCommandBar::GetBorders(CRect& rcBorders) { rcBorders = GetPaintManager()->GetCommandBarBorders(this); }

void CKLVCommandBar::FillCommandBarEntry(CDC* pDC) { GetPaintManager()->FillCommandBar(pDC, this); }

BOOL CKLVCommandBar::IsMouseLocked() const {
    if (m_bIgnoreMouseLock) return FALSE;
    // The mouse counts as locked while any tracked popup holds a positive lock count, unless this
    // bar ignores locks.
    for (CKLVHookedPopupBar* pBar : KLVMouseHook()->GetTrackedPopups())
        if (pBar->m_nPopupLock > 0) return TRUE;
    return FALSE;
}

int CKLVCommandBar::CHookSink::OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT&) {
    // Acts only while the bar tracks. A key the bar reports as handled gives hookHandled; any
    // other answer gives hookStop.
    if (!m_pBar->m_bTracking) return hookContinue;
    if (nMessage == WM_KEYDOWN) return m_pBar->OnHookKeyDown(static_cast<UINT>(wParam), lParam) == hookKeyHandled ? hookHandled : hookStop;
    if (nMessage == WM_MOUSEWHEEL) {
        // A focused control may take the wheel; it stays with the bar either way.
        CKLVControl* pSelected = m_pBar->GetControl(m_pBar->m_nSelected);
        if (pSelected && pSelected->IsFocused()) pSelected->OnHookMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return hookHandled;
    }
    return hookContinue;
}
