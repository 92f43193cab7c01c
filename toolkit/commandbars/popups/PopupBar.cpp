// SPDX-License-Identifier: Apache-2.0
// The popup bar's window: opening and closing, tracking, timers, the mouse over its scroll arrows
// and gripper, the keys that expand a short menu, drawing and the saved keys.
#include "toolkit/commandbars/popups/PopupBar.h"

#include "classlib/Dc.h"
#include "classlib/WinThread.h"
#include "classlib/WindowMessages.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/controlbase/ControlPopup.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/popups/PopupShadows.h"
#include "toolkit/commandbars/sounds/MenuSoundPlayer.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/MouseHook.h"
#include "toolkit/common/PropExchange.h"
#include "toolkit/common/StartupRegistrations.h"

#include <cstdlib>
#include <vector>

KLV_IMPLEMENT_SERIAL(CKLVPopupBar, CKLVCommandBar)

BEGIN_MESSAGE_MAP(CKLVPopupBar, CKLVCommandBar)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

namespace {

// Submenus' bars are popup bars unless a site names its own class.
const struct PopupBarRegistration {
    // The constructor of this namespace-scope object runs during static initialisation, so the
    // class is registered before any control opens a submenu.
    PopupBarRegistration() { CKLVControlHost::RegisterPopupBarClass(RUNTIME_CLASS(CKLVPopupBar)); }
} s_popupBarRegistration;

// The class name for each class style: menus save the bits under them unless the options say no.
const char kClassSaveBits[] = "KLVPopupBar";
// Both window classes take double clicks; only the first also saves the bits under the window.
const char kClassPlain[] = "KLVPopupBarNoSaveBits";
constexpr DWORD kPopupStyle = 0x86000100;   // WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x100

}  // namespace

CKLVPopupBar::CKLVPopupBar() {
    m_barType = barTypePopup;
    m_barPosition = barPopup;
    // Each scroll arrow knows its bar and its own timer id, so OnTimer can map a timer id to the
    // arrow that started it.
    m_scrollDown.pPopup = this;
    m_scrollDown.nTimerId = timerScrollDown;
    m_scrollUp.pPopup = this;
    m_scrollUp.nTimerId = timerScrollUp;
    CKLVDrawHelpers::RegisterWndClass(nullptr, kClassSaveBits, CS_DBLCLKS | CS_SAVEBITS);
    CKLVDrawHelpers::RegisterWndClass(nullptr, kClassPlain, CS_DBLCLKS);
}

CKLVPopupBar::~CKLVPopupBar() {
    // Shadows are registered against this bar; removing them here also covers a bar that is
    // destroyed without DestroyWindow running first.
    KLVPopupShadows()->RemoveShadows(this);
}

CKLVPopupBar* CKLVPopupBar::CreatePopupBar(CKLVCommandBars* pCommandBars, CKLVCommandBarsLink* pLink) {
    // The bar is made through its runtime class, and its command bars and link are set before any
    // window exists.
    auto* pBar = static_cast<CKLVPopupBar*>(RUNTIME_CLASS(CKLVPopupBar)->CreateObject());
    pBar->m_pCommandBars = pCommandBars;
    pBar->m_pLink = pLink;
    return pBar;
}

BOOL CKLVPopupBar::CreatePopupWindow() {
    CKLVCommandBarsLink* pCommandBars = GetOwnerLink();
    // The class that saves bits is used when there is no owner link or the shadow option is on.
    // The window starts empty and is placed later by UpdateLocation.
    const BOOL bSaveBits = !pCommandBars || pCommandBars->GetOptions()->bShowPopupShadow;
    DWORD dwExStyle = WS_EX_TOOLWINDOW;
    if (pCommandBars && pCommandBars->IsLayoutRTL()) dwExStyle |= WS_EX_LAYOUTRTL;
    CWnd* pSite = GetSite();
    return CreateEx(dwExStyle, bSaveBits ? kClassSaveBits : kClassPlain, m_strTitle, kPopupStyle, CRect(0, 0, 0, 0),
                    pSite && pSite->GetSafeHwnd() ? pSite : nullptr, 0);
}

BOOL CKLVPopupBar::Popup(int x, int y, LPCRECT lpExclude) {
    m_ptPopup = CPoint(x, y);
    // With no exclusion rectangle, an empty one is stored. A right alignment opens the menu
    // leftwards. The popup has no parent control.
    m_rcExclude = lpExclude ? CRect(*lpExclude) : CRect();
    m_dwPopupFlags = m_nAlignment == alignRight ? directionLeft : 0;
    return Popup(nullptr, FALSE);
}

void CKLVPopupBar::PumpMessageLoop() {
    // The held references keep this bar and its parent control alive while the messages dispatched
    // below might release them.
    CKLVHeldReference hold(this);
    CKLVHeldReference holdParent(m_pControlPopup);
    CWinThread* pThread = AfxGetThread();
    MSG msg;
    while (m_bTracking) {
        const BOOL bMessage = ::GetMessageA(&msg, nullptr, 0, 0);
        // GetMessage returns 0 for WM_QUIT and -1 on failure; both end tracking and leave the
        // loop.
        if (bMessage <= 0) {
            // The quit request belongs to the loop that called us; the menu closes.
            if (bMessage == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            SetTrackingMode(FALSE);
            break;
        }
        // Tracking can end while the loop waits for a message. The message just taken is then
        // posted back, to its window or to the thread, so the caller's loop receives it.
        if (!m_bTracking) {
            if (msg.hwnd)
                ::PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            else
                ::PostThreadMessageA(::GetCurrentThreadId(), msg.message, msg.wParam, msg.lParam);
            break;
        }
        if (msg.message == WM_KICKIDLE) continue;
        // The thread's PreTranslateMessage may consume a message, and a consumed message is not
        // dispatched.
        if (pThread && pThread->PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

BOOL CKLVPopupBar::OpenFor(CKLVControlPopup* pControl, BOOL bSelectFirst) {
    // An already tracking bar is not opened again; only the control's shadow is added.
    if (!GetTrackingMode() && !Popup(pControl, bSelectFirst)) return FALSE;
    // The open menu's shadow falls on the control it hangs from too.
    if (m_bShowShadow && pControl->IsShadowedWithItsBar()) KLVPopupShadows()->SetControlShadow(pControl);
    return TRUE;
}

void CKLVPopupBar::RunDefaultItem() {
    if (CKLVControl* pDefault = GetDefaultItem())
        pDefault->OnExecute();
    else
        ExpandBar();   // a short menu shows everything; a full one stays as it is
}

BOOL CKLVPopupBar::Popup(CKLVControlPopup* pControlPopup, BOOL bSelectFirst) {
    // The order matters: redraw stays locked from before the site is told until the window is
    // shown, and state from any earlier opening is reset before the layout is worked out.
    m_pControlPopup = pControlPopup;
    // Without a theme there is nothing to measure or draw the menu with.
    if (!GetPaintManager()) return FALSE;
    if (!GetSafeHwnd() && !CreatePopupWindow()) return FALSE;
    CKLVHeldReference hold(this);
    HideToolTips();
    LockRedraw();
    if (CWnd* pSite = GetSite())
        if (pSite->GetSafeHwnd()) pSite->SendMessage(msgPopupOpening, 0, reinterpret_cast<LPARAM>(this));
    m_bTearOffSelected = FALSE;
    m_bHasHiddenItems = FALSE;
    m_bExpandedByUser = FALSE;
    // The mouse hook's flag is set by ExpandBar, so once the user has expanded one menu, later
    // menus open expanded for as long as the flag stays set.
    m_bExpanded = IsCustomizeMode() || KLVMouseHook()->m_bExpanded;
    m_bScrolling = FALSE;
    m_nFirstVisible = m_nEndVisible = 0;
    if (m_pControlPopup) UpdateFromParentControl();
    UpdateLocation(CalcDynamicLayout(0, 0));

    CKLVCommandBar* pParentBar = GetParentCommandBar();
    // A submenu whose parent bar has lost its window while this one was being laid out is
    // destroyed instead of being shown.
    if (m_pControlPopup && (!pParentBar || !pParentBar->GetSafeHwnd())) {
        UnlockRedraw();
        DestroyWindow();
        return FALSE;
    }
    SetTrackingMode(TRUE, bSelectFirst, bSelectFirst);
    m_nIdleFlags &= ~delayLayout;
    OnIdleUpdate(TRUE, FALSE);
    // The idle update can close the menu; in that case it is not shown.
    if (!GetSafeHwnd()) {
        UnlockRedraw();
        return FALSE;
    }
    ShowPopupWindow();
    KLVMenuSoundPlayer()->Play(CKLVMenuSoundPlayer::SoundMenuPopup);
    if (m_barPosition == barPopup && m_bShowShadow) {
        KLVPopupShadows()->RemoveShadows(this);
        KLVPopupShadows()->SetShadow(this, m_rcExclude);
    }
    UnlockRedraw();
    // A redraw asked for while redraw was locked is done only after the unlock.
    if (m_nIdleFlags & delayRedraw) Redraw();
    return TRUE;
}

void CKLVPopupBar::UpdateLocation(CSize sz) {
    const CRect rc = CalcPopupRect(sz);
    // A window already on screen keeps its z-order; one not yet shown is placed topmost. The
    // region is set after the new size is known.
    const UINT nFlags = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER | (::IsWindowVisible(m_hWnd) ? SWP_NOZORDER : 0);
    SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
    GetPaintManager()->SetCommandBarRegion(this);
    if (m_bScrolling) CalcScrollingLayout(FALSE);
}

int CKLVPopupBar::GetAnimationKind() const {
    CKLVCommandBarsLink* pCommandBars = GetOwnerLink();
    // Without an owner link, or when the popup has any child window, the menu opens without
    // animation.
    if (!pCommandBars || (GetSafeHwnd() && ::GetWindow(m_hWnd, GW_CHILD))) return animateNone;
    const long nAnimation = pCommandBars->GetOptions()->animateType;
    if (nAnimation == animateSystem) {
        BOOL bAnimation = FALSE, bFade = FALSE;
        // The system setting decides: menu animation turned off gives none; if the fade setting
        // cannot be read, slide is used.
        if (::SystemParametersInfoA(SPI_GETMENUANIMATION, 0, &bAnimation, 0) && !bAnimation) return animateNone;
        if (!::SystemParametersInfoA(SPI_GETMENUFADE, 0, &bFade, 0)) return animateSlide;
        return bFade ? animateFade : animateSlide;
    }
    if (nAnimation == animateRandom) {
        static const int kinds[] = {animateFade, animateSlide, animateUnfold};
        // The random kind is one of three, picked with rand() % 3.
        return kinds[std::rand() % 3];
    }
    return static_cast<int>(nAnimation);
}

BOOL CKLVPopupBar::IsAnimated(int nKind) const {
    // Only the kinds from animateUnfold to animateFade, in their enum order, count as animations,
    // and never in customize mode.
    return nKind >= animateUnfold && nKind <= animateFade && !IsCustomizeMode();
}

void CKLVPopupBar::ShowPopupWindow() {
    const int nKind = GetAnimationKind();
    if (!IsAnimated(nKind)) {
        ShowWindow(SW_SHOWNA);
        return;
    }
    PlayAnimation(nKind, nullptr, CSize(0, 0));
}

void CKLVPopupBar::PlayAnimation(int nKind, CDC* pStartDC, CSize szStart) {
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    const CRect rc(CPoint(0, 0), rcWindow.Size());
    CClientDC dcWindow(this);
    CDC dcPicture;
    dcPicture.CreateCompatibleDC(&dcWindow);
    CBitmap bmPicture;
    bmPicture.CreateCompatibleBitmap(&dcWindow, rc.Width(), rc.Height());
    HGDIOBJ hOld = dcPicture.SelectObject(static_cast<HGDIOBJ>(bmPicture));
    // The finished menu is drawn off screen first, into a bitmap the size of the window.
    DrawCommandBar(&dcPicture, rc);
    // The window starts as the screen under it, with the old picture over it when there is
    // one, and changes into the menu.
    HDC hdcDesktop = ::GetDC(::GetDesktopWindow());
    ::BitBlt(dcWindow.GetSafeHdc(), 0, 0, rc.Width(), rc.Height(), hdcDesktop, rcWindow.left, rcWindow.top, SRCCOPY);
    ::ReleaseDC(::GetDesktopWindow(), hdcDesktop);
    if (pStartDC) {
        dcWindow.BitBlt(0, 0, szStart.cx, szStart.cy, pStartDC, 0, 0, SRCCOPY);
    }
    // The paint manager plays the chosen kind from the window's current contents towards the
    // finished picture.
    GetPaintManager()->AnimatePopup(&dcWindow, &dcPicture, rc, nKind);
    // Every animation ends on the finished picture: a fade's last frame falls short of it.
    dcWindow.BitBlt(0, 0, rc.Width(), rc.Height(), &dcPicture, 0, 0, SRCCOPY);
    dcPicture.SelectObject(hOld);
    // The window already shows the finished picture, so validating stops a repaint straight after
    // the animation.
    ValidateRect(nullptr);
}

BOOL CKLVPopupBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
    CKLVHeldReference hold(this);
    // When the base refuses the change, no accessibility event is sent and nothing is closed.
    if (!CKLVCommandBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard)) return FALSE;
    if (bMode) {
        m_accessible.NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, GetSafeHwnd(), OBJID_CLIENT, CHILDID_SELF);
        return TRUE;
    }
    m_accessible.NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, GetSafeHwnd(), OBJID_CLIENT, CHILDID_SELF);
    // The parent control is held across closing, because destroying the window and notifying the
    // site can release it.
    CKLVControlPopup* pControlPopup = m_pControlPopup;
    CKLVHeldReference holdControl(pControlPopup);
    DestroyWindow();
    CKLVCommandBar* pParentBar = GetParentCommandBar();
    // The parent's popup mark is cleared only while it still names this control's index; a sibling
    // submenu that has opened since keeps its mark.
    if (pParentBar && pControlPopup && pParentBar->m_nPopuped == pControlPopup->GetIndex()) pParentBar->SetPopuped(-1);
    CWnd* pSite = GetSite();
    if (pSite && pSite->GetSafeHwnd()) pSite->SendMessage(msgPopupClosed, 0, reinterpret_cast<LPARAM>(this));
    ::Sleep(1);
    m_pControlPopup = nullptr;
    if (pSite && pSite->GetSafeHwnd()) pSite->UpdateWindow();
    return TRUE;
}

BOOL CKLVPopupBar::DestroyWindow() {
    // Closing while the window is going (tracking ends in WM_DESTROY) destroys nothing twice.
    if (!GetSafeHwnd() || m_bDestroying) return FALSE;
    m_bDestroying = TRUE;
    StopScrollTimers();
    KLVPopupShadows()->RemoveShadows(this);
    // Windows of controls (edit boxes and the like) live on with the site.
    CWnd* pSite = GetSite();
    const HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
    std::vector<HWND> children;
    // The children are collected before any is moved, because reparenting a child takes it out of
    // this window's sibling chain and the walk would continue among the site's children.
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        children.push_back(hChild);
    for (HWND hChild : children) {
        ::ShowWindow(hChild, SW_HIDE);
        // Without a site window, children are only hidden and are destroyed along with the popup.
        if (hSite) ::SetParent(hChild, hSite);
    }
    const BOOL bDestroyed = CKLVCommandBar::DestroyWindow();
    m_bDestroying = FALSE;
    return bDestroyed;
}

BOOL CKLVPopupBar::IsVisible() const { return GetSafeHwnd() && ::IsWindowVisible(m_hWnd); }

CKLVCommandBar* CKLVPopupBar::GetParentCommandBar() const {
    return m_pControlPopup ? m_pControlPopup->GetParent() : nullptr;
}

CKLVControl* CKLVPopupBar::GetDefaultItem() const {
    // The first visible default item in control order wins; the result is null when there is none.
    for (int i = 0; i < GetControlCount(); ++i) {
        CKLVControl* pControl = GetControl(i);
        if (pControl->IsVisible() && pControl->IsItemDefault()) return pControl;
    }
    return nullptr;
}

int CKLVPopupBar::GetFirstControl(BOOL bById) const {
    // bById returns the control's id instead of its index; the result is -1 when there is no
    // visible, enabled control of this bar.
    for (int i = 0; i < GetControlCount(); ++i) {
        CKLVControl* pControl = GetControl(i);
        if (IsOwnControl(pControl) && pControl->IsVisible() && pControl->GetEnabled())
            return bById ? pControl->GetId() : i;
    }
    return -1;
}

CKLVControl* CKLVPopupBar::FindExpandButton() const {
    for (int i = 0; i < GetControlCount(); ++i)
        if (GetControl(i)->IsKindOf(RUNTIME_CLASS(CKLVControlExpandButton))) return GetControl(i);
    return nullptr;
}

void CKLVPopupBar::ExpandBar() {
    // Nothing happens when the bar is already expanded or has nothing hidden.
    if (m_bExpanded || !m_bHasHiddenItems) return;
    HideToolTips();
    m_bExpandedByUser = TRUE;
    m_bExpanded = TRUE;
    // Selection and popup are cleared before the new layout, since the indices of shown items
    // change.
    SetPopuped(-1);
    SetSelected(-1);
    OnRecalcLayout();
    // The hook's flag makes later popups open expanded (see Popup).
    KLVMouseHook()->m_bExpanded = TRUE;
}

BOOL CKLVPopupBar::SetSelected(int nSelected, BOOL bKeyboard) {
    if (!CKLVCommandBar::SetSelected(nSelected, bKeyboard)) return FALSE;
    CKLVControl* pControl = GetControl(nSelected);
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    // Only a mouse selection of the expand button, with the delayed full-menu option, starts the
    // expand timer; every other selection stops it.
    if (pControl && pControl->GetId() == idExpandButton && !bKeyboard && pLink && pLink->IsShowFullAfterDelay())
        SetTimer(timerExpand, expandDelay, nullptr);
    else
        KillTimer(timerExpand);
    // The scroll window moves only while scrolling, and only for an item carrying the hideExpand
    // flag.
    if (!m_bScrolling || !pControl || !(pControl->GetHideFlags() & CKLVControl::hideExpand)) return TRUE;
    // A selection at or past the end makes it the last shown, with the same call the downward
    // scroll timer makes; for example, shown items 3 to 8 (end 9) and a selection of 12 set the
    // end to 13. Any other selection becomes the first shown.
    if (nSelected >= m_nEndVisible) {
        m_nEndVisible = nSelected + 1;
        CalcScrollingLayout(TRUE);
    } else {
        m_nFirstVisible = nSelected;
        CalcScrollingLayout(FALSE);
    }
    return TRUE;
}

void CKLVPopupBar::DelayLayout() {
    // Selection and popup indices are dropped without notification, since they may not match the
    // new layout.
    m_nSelected = -1;
    m_nPopuped = -1;
    OnRecalcLayout();
}

void CKLVPopupBar::OnRecalcLayout() {
    // A popup that is not open lays itself out when it opens.
    if (!GetSafeHwnd() || m_bInLayout || !m_bTracking) return;
    if (m_pControlPopup) UpdateFromParentControl();
    const CSize sz = CalcDynamicLayout(0, 0);
    const CRect rcNew = CalcPopupRect(sz);
    CRect rcOld;
    GetWindowRect(&rcOld);
    // The user-expansion flag is consumed here, so only the first relayout after ExpandBar
    // animates.
    const BOOL bUserExpanded = m_bExpandedByUser;
    m_bExpandedByUser = FALSE;
    // An unchanged rectangle with no expansion needs only a refreshed scroll layout and a redraw.
    if (rcNew == rcOld && !bUserExpanded) {
        if (m_bScrolling) CalcScrollingLayout(FALSE);
        Redraw();
        return;
    }
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    const BOOL bTipsShown = pLink && pLink->IsKeyboardTipsShown(this);
    if (bTipsShown) pLink->HideKeyboardTips();
    KLVPopupShadows()->RemoveShadows(this);
    const int nSelected = m_nSelected;
    // The user's expansion grows out of the short menu's picture.
    const int nKind = bUserExpanded ? GetAnimationKind() : animateNone;
    CDC dcOld;
    CBitmap bmOld;
    HGDIOBJ hOldBitmap = nullptr;
    // The old window contents are captured only when the expansion will animate, so the new
    // picture can grow out of them.
    if (IsAnimated(nKind)) {
        CClientDC dcWindow(this);
        dcOld.CreateCompatibleDC(&dcWindow);
        bmOld.CreateCompatibleBitmap(&dcWindow, rcOld.Width(), rcOld.Height());
        hOldBitmap = dcOld.SelectObject(static_cast<HGDIOBJ>(bmOld));
        dcOld.BitBlt(0, 0, rcOld.Width(), rcOld.Height(), &dcWindow, 0, 0, SRCCOPY);
    }
    // The window is resized without redrawing, given its region, and only then shown, so the new
    // shape never appears unclipped.
    SetWindowPos(nullptr, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
    GetPaintManager()->SetCommandBarRegion(this);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    if (hOldBitmap) {
        PlayAnimation(nKind, &dcOld, rcOld.Size());
        dcOld.SelectObject(hOldBitmap);
    }
    if (m_bScrolling) CalcScrollingLayout(FALSE);
    KLVMenuSoundPlayer()->Play(CKLVMenuSoundPlayer::SoundMenuPopup);
    if (m_barPosition == barPopup && m_bShowShadow) KLVPopupShadows()->SetShadow(this, m_rcExclude);
    m_nSelected = -1;
    // The old selection is restored as a keyboard selection, which keeps the expand timer from
    // starting again.
    if (nSelected >= 0) SetSelected(nSelected, TRUE);
    Redraw();
    // The key tips hidden above are brought back by posting their timer message.
    if (bTipsShown) PostMessage(WM_TIMER, timerKeyboardTips);
}

int CKLVPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    // Ctrl+Down expands a short menu, but not in customize mode or while popups are locked.
    if (!IsCustomizeMode() && m_nPopupLock == 0 && nChar == VK_DOWN && ::GetKeyState(VK_CONTROL) < 0 &&
        m_bHasHiddenItems && !m_bExpanded) {
        ExpandBar();
        return hookKeyHandled;
    }
    return CKLVCommandBar::OnHookKeyDown(nChar, lParam);
}

BOOL CKLVPopupBar::ProcessSpecialKey(int nKey) {
    // A short menu walks only its shown items; past the last one it expands instead of wrapping.
    const BOOL bNarrow = m_barType == barTypePopup;
    // Bars that are not popup menus switch on -1, so every key goes to the base handling.
    switch (bNarrow ? nKey : -1) {
    case keyNext: {
        if (CKLVCommandBarsLink* pLink = GetCommandBarsLink()) pLink->HideKeyboardTips();
        const int nNext = m_pControls->GetNext(m_nSelected, +1, FALSE, FALSE, TRUE);
        // A next index at or before the current one means the walk wrapped around. A short menu
        // expands then instead: for example, with item 5 the last one shown, a next of 0 expands.
        if (m_bHasHiddenItems && !m_bExpanded && m_nSelected >= 0 && nNext >= 0 && nNext <= m_nSelected) {
            ExpandBar();
            return TRUE;
        }
        SetSelected(nNext, selectedForward);
        return TRUE;
    }
    case keyPrev:
        if (CKLVCommandBarsLink* pLink = GetCommandBarsLink()) pLink->HideKeyboardTips();
        SetSelected(m_pControls->GetNext(m_nSelected, -1, FALSE, FALSE, TRUE), selectedBackward);
        return TRUE;
    case keyHome: SetSelected(m_pControls->GetNext(-1, +1, FALSE, FALSE, TRUE), selectedForward); return TRUE;
    case keyEnd: SetSelected(m_pControls->GetNext(GetControlCount(), -1, FALSE, FALSE, TRUE), selectedBackward); return TRUE;
    default: return CKLVCommandBar::ProcessSpecialKey(nKey);
    }
}

void CKLVPopupBar::StopScrollTimer(CScrollArrow& arrow) {
    // The counter is cleared even without a window, so TrackScrollArrow can start the timer again.
    if (arrow.nTimer && GetSafeHwnd()) KillTimer(arrow.nTimerId);
    arrow.nTimer = 0;
}

void CKLVPopupBar::StopScrollTimers() {
    StopScrollTimer(m_scrollDown);
    StopScrollTimer(m_scrollUp);
}

void CKLVPopupBar::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case timerScrollDown: OnScrollTimer(m_scrollDown, TRUE); break;
    case timerScrollUp: OnScrollTimer(m_scrollUp, FALSE); break;
    case timerGripper: OnGripperTimer(); break;
    case timerExpand: OnExpandTimer(); break;
    default: break;
    }
    // The base handler also sees every timer id, after the bar's own handling.
    CKLVCommandBar::OnTimer(nIDEvent);
}

void CKLVPopupBar::OnScrollTimer(CScrollArrow& arrow, BOOL bDownward) {
    const int nCount = GetControlCount();
    // Scrolling moves one item per tick, and the timer stops itself once the end or the start is
    // reached.
    if (bDownward && m_nEndVisible < nCount) {
        ++m_nEndVisible;
        CalcScrollingLayout(TRUE);
    } else if (!bDownward && m_nFirstVisible > 0) {
        --m_nFirstVisible;
        CalcScrollingLayout(FALSE);
    } else {
        StopScrollTimer(arrow);
    }
}

void CKLVPopupBar::OnGripperTimer() {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // The gripper timer polls the cursor. While it stays inside, the strip is highlighted once;
    // after it leaves, the highlight is dropped and the timer stops, unless a tear-off drag is
    // under way.
    if (m_rcTearOffGripper.PtInRect(pt)) {
        if (!m_bTearOffSelected) {
            m_bTearOffSelected = TRUE;
            Redraw();
        }
        return;
    }
    if (m_bTearOffTracking) return;
    m_bTearOffSelected = FALSE;
    Redraw();
    KillTimer(timerGripper);
    m_nTearOffTimer = 0;
}

void CKLVPopupBar::OnExpandTimer() {
    // The timer fires once, and the expand button runs only if it is still the selected item.
    KillTimer(timerExpand);
    CKLVControl* pSelected = GetControl(m_nSelected);
    if (pSelected && pSelected->GetId() == idExpandButton) pSelected->OnExecute();
}

void CKLVPopupBar::TrackScrollArrow(CScrollArrow& arrow, CPoint point) {
    // An empty arrow rectangle never matches. Entering an arrow starts its repeat timer only once
    // and closes any open submenu; leaving it stops the timer.
    if (!arrow.rc.IsRectEmpty() && arrow.rc.PtInRect(point)) {
        if (!arrow.nTimer) {
            arrow.nTimer = SetTimer(arrow.nTimerId, scrollInterval, nullptr);
            SetPopuped(-1);
        }
        return;
    }
    StopScrollTimer(arrow);
}

void CKLVPopupBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bScrolling) {
        TrackScrollArrow(m_scrollDown, point);
        TrackScrollArrow(m_scrollUp, point);
        // While either arrow is scrolling, mouse moves are kept from the base, so items passing
        // under the cursor are not selected.
        if (m_scrollDown.nTimer || m_scrollUp.nTimer) return;
    }
    if (m_bTearOffPopup && !IsCustomizeMode() && m_rcTearOffGripper.PtInRect(point)) {
        SetPopuped(-1);
        SetSelected(-1);
        // Hovering the gripper clears selection and popup, and starts the timer that notices when
        // the cursor leaves.
        if (!m_nTearOffTimer) m_nTearOffTimer = SetTimer(timerGripper, scrollInterval, nullptr);
        return;
    }
    CKLVCommandBar::OnMouseMove(nFlags, point);
}

void CKLVPopupBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_bTearOffPopup && !IsCustomizeMode() && m_rcTearOffGripper.PtInRect(point)) {
        TearOff();
        return;
    }
    CKLVCommandBar::OnLButtonDown(nFlags, point);
}

// Clicks on the popup never take activation away from the window that owns the menu.
int CKLVPopupBar::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CKLVPopupBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
    CKLVCommandBar::DrawCommandBar(pDC, rcClipBox);
    if (m_bScrolling) {
        // The scroll arrows are drawn after the base, so they sit over the items; the lower one
        // points down and the upper one points up.
        const COLORREF clr = ::GetSysColor(COLOR_BTNTEXT);
        if (!m_scrollDown.rc.IsRectEmpty()) {
            const CPoint c = m_scrollDown.rc.CenterPoint();
            CKLVDrawHelpers::SolidTriangle(pDC, c.x - 3, c.y, c.x + 3, c.y, c.x, c.y + 3, clr);
        }
        if (!m_scrollUp.rc.IsRectEmpty()) {
            const CPoint c = m_scrollUp.rc.CenterPoint();
            CKLVDrawHelpers::SolidTriangle(pDC, c.x - 3, c.y, c.x + 3, c.y, c.x, c.y - 3, clr);
        }
    }
    // The tear-off strip is drawn only when the bar has controls, highlighted while hovered or
    // dragged.
    if (m_bTearOffPopup && GetControlCount() > 0)
        GetPaintManager()->DrawPopupTearOffStrip(pDC, m_rcTearOffGripper, m_bTearOffSelected || m_bTearOffTracking,
                                                 TRUE);
}

void CKLVPopupBar::GetBorders(CRect& rcBorders) { rcBorders = m_rcBorders; }

void CKLVPopupBar::DoPropExchange(CKLVPropExchange* pPX) {
    CKLVCommandBar::DoPropExchange(pPX);
    const UINT nSchema = pPX->GetSchema();
    PX_Bool(pPX, "TearOffPopup", m_bTearOffPopup, FALSE);
    PX_String(pPX, "TearOffCaption", m_strTearOffCaption, "");
    // The id round-trips through a long, since the exchange works on longs.
    long nTearOffId = static_cast<long>(m_nTearOffID);
    PX_Long(pPX, "TearOffId", nTearOffId, 0);
    m_nTearOffID = static_cast<UINT>(nTearOffId);
    PX_Long(pPX, "TearOffWidth", m_nTearOffWidth, 0);
    // A sequential store reads the keys in the order they were written, each from its schema.
    if (nSchema > 3) {
        RECT rcBorders = m_rcBorders;
        // Stores older than schema 4 keep borders of 2,4,2,4 and a shadow.
        PX_Rect(pPX, "Borders", rcBorders, CRect(2, 4, 2, 4));
        m_rcBorders = rcBorders;
        PX_Bool(pPX, "ShowShadow", m_bShowShadow, TRUE);
    }
    if (nSchema > 8) PX_Bool(pPX, "DoubleGripper", m_bDoubleGripper, FALSE);
    if (nSchema > 18) PX_Bool(pPX, "ContextMenu", m_bContextMenu, FALSE);
    // Bars from stores older than schema 20 always get the gripper style.
    if (nSchema < 20) m_dwStyle |= styleGripper;
}

void CKLVPopupBar::Copy(CKLVCommandBar* pCommandBar, BOOL bRecursive) {
    CKLVCommandBar::Copy(pCommandBar, bRecursive);
    auto* pPopup = DYNAMIC_DOWNCAST(CKLVPopupBar, pCommandBar);
    // The base copy always runs; the popup fields are copied only when the source is a popup bar
    // too.
    if (!pPopup) return;
    m_bTearOffPopup = pPopup->m_bTearOffPopup;
    m_strTearOffCaption = pPopup->m_strTearOffCaption;
    m_nTearOffID = pPopup->m_nTearOffID;
    m_nTearOffWidth = pPopup->m_nTearOffWidth;
    m_bShowShadow = pPopup->m_bShowShadow;
    m_rcBorders = pPopup->m_rcBorders;
    m_bDoubleGripper = pPopup->m_bDoubleGripper;
}
