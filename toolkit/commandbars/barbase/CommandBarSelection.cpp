// SPDX-License-Identifier: Apache-2.0
// The hot and the open control of a bar, the timers that follow them, and the status-bar text.
#include "toolkit/commandbars/barbase/CommandBar.h"

#include "classlib/WindowMessages.h"
#include "toolkit/commandbars/barbase/CommandBarAnimation.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/ControlAction.h"
#include "toolkit/commandbars/controlbase/ControlPopup.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"

namespace {

// Milliseconds for timerHover. It is armed only after a mouse selection while popup hot tracking
// is on. When it fires, OnHoverTimer makes the selected control close the bar's popup.
constexpr UINT kHoverDelay = 300;
// Milliseconds for timerShowFull. It is armed after a control opens, and only when the link asks
// for show-full-after-delay.
constexpr UINT kShowFullDelay = 5000;
// The WPARAM that SetStatusBarMessage sends with WM_POPMESSAGESTRING when the status text becomes
// empty.
constexpr WPARAM kIdleMessage = 0xE001;

// Picks the control's own positive help id, then its action's positive help id, and otherwise
// falls back to the command id. For example, own 0, action 0 and id 120 give 120. A null control
// gives 0.
int HelpIdOf(CKLVControl* pControl) {
    if (!pControl) return 0;
    if (pControl->m_nHelpId > 0) return pControl->m_nHelpId;
    if (pControl->GetAction() && pControl->GetAction()->m_nHelpId > 0) return pControl->GetAction()->m_nHelpId;
    return pControl->GetId();
}

}  // namespace

// Returns FALSE when the index is unchanged or the bar has no window. m_nKeyboardSelection is
// still recorded in the second case. The old control gets an off-window mouse move and is
// deselected before m_nSelected changes. A keyboard selection passes bKeyboard up to at least
// selectedForward, and a mouse selection passes selectedByMouse.
BOOL CKLVCommandBar::SetSelected(int nSelected, BOOL bKeyboard) {
    if (nSelected == m_nSelected) return FALSE;
    m_nKeyboardSelection = bKeyboard;
    if (!GetSafeHwnd()) return FALSE;
    if (CKLVControl* pOld = GetControl(m_nSelected)) {
        pOld->OnMouseMove(CPoint(-1, -1));
        pOld->SetSelected(FALSE);
    }
    m_nSelected = nSelected;
    // Clearing the selection also stops a pending hover timer, so no popup is closed for a control
    // that is no longer hot.
    if (nSelected == -1) {
        KillTimer(timerHover);
    } else if (CKLVControl* pNew = GetControl(nSelected)) {
        if (bKeyboard) OnKeyboardSelect(pNew);
        pNew->SetSelected(bKeyboard ? (bKeyboard >= selectedForward ? bKeyboard : selectedForward) : selectedByMouse);
    }
    // Accessible child ids count from 1, so index 0 is reported as child 1.
    if (m_bTracking && nSelected >= 0)
        m_accessible.NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_MENU, nSelected + 1);
    // The mouse hook records this bar as the hot bar on every change, including a change to no
    // selection.
    KLVMouseHook()->m_pHotBar = this;
    if (!bKeyboard && m_bPopupHotTracking && nSelected >= 0) SetTimer(timerHover, kHoverDelay, nullptr);
    return TRUE;
}

// Returns TRUE when the requested state holds. The old control is closed first, and the result is
// FALSE if the new one is missing, disabled, or refuses to open.
BOOL CKLVCommandBar::SetPopuped(int nPopuped, BOOL bKeyboard) {
    if (nPopuped == m_nPopuped) return FALSE;
    // m_nPopuped is cleared before the old control is told to close. Any call back into the bar
    // during the close then already sees no open control.
    if (CKLVControl* pOld = GetControl(m_nPopuped)) {
        m_nPopuped = -1;
        pOld->OnSetPopup(FALSE);
    }
    m_nPopuped = -1;
    if (nPopuped == -1) return TRUE;
    CKLVControl* pNew = GetControl(nPopuped);
    if (!pNew || !pNew->GetEnabled()) return FALSE;
    m_nPopuped = nPopuped;
    // The bar enters tracking mode 2 before the control is selected, so the selection is made in
    // tracking mode.
    SetTrackingMode(2, FALSE, bKeyboard);
    SetSelected(nPopuped, bKeyboard);
    // Selecting may already have opened (or closed) it through the control.
    if (m_nPopuped != nPopuped) return FALSE;
    // A control that selection already opened is not asked again. If the open fails, m_nPopuped is
    // cleared so the bar does not claim an open control.
    if (!pNew->GetPopuped() && !pNew->OnSetPopup(TRUE)) {
        m_nPopuped = -1;
        return FALSE;
    }
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    // The show-full timer needs a window, so a bar without one never expands after the delay.
    if (pLink && pLink->IsShowFullAfterDelay() && GetSafeHwnd()) SetTimer(timerShowFull, kShowFullDelay, nullptr);
    return TRUE;
}

// On every call, the site gets msgSelectedChanged with the control, or null on deselection, and
// the link gets the help id. The status text is resent only when the described index changes.
// Deselection gives index -1 and an empty message, which pops the status string.
void CKLVCommandBar::OnControlSelected(int bSelected, CKLVControl* pControl) {
    CKLVControl* pSelected = bSelected ? pControl : nullptr;
    if (CWnd* pSite = GetSite())
        if (pSite->GetSafeHwnd())
            pSite->SendMessage(msgSelectedChanged, reinterpret_cast<WPARAM>(pSelected), 0);
    if (CKLVCommandBarsLink* pLink = GetCommandBarsLink()) pLink->SetHelpId(HelpIdOf(pSelected));
    const int nDescribed = pSelected ? pSelected->GetIndex() : -1;
    if (nDescribed == m_nDescribed) return;
    m_nDescribed = nDescribed;
    SetStatusBarMessage(pSelected ? pSelected->GetDescription() : CString());
}

void CKLVCommandBar::SetStatusBarMessage(const CString& strMessage) {
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    // Only a link that turns status text off stops the message. With no link, the text is still
    // sent.
    if (pLink && !pLink->IsStatusBarTextShown()) return;
    CWnd* pSite = GetSite();
    if (!pSite || !pSite->GetSafeHwnd()) return;
    // SendMessage is synchronous, so the CString buffer passed with WM_SETMESSAGESTRING stays
    // valid for the whole call.
    if (strMessage.IsEmpty())
        pSite->SendMessage(WM_POPMESSAGESTRING, kIdleMessage, 0);
    else
        pSite->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strMessage)));
}

void CKLVCommandBar::OnHoverTimer() {
    // Window timers repeat until killed, so killing it first makes the hover fire only once.
    KillTimer(timerHover);
    if (CKLVControl* pControl = GetControl(m_nSelected)) pControl->CloseBarPopup();
}

void CKLVCommandBar::OnShowFullTimer() {
    KillTimer(timerShowFull);
    auto* pPopup = DYNAMIC_DOWNCAST(CKLVControlPopup, GetControl(m_nPopuped));
    // The bar expands only if the same control is still open and selected and the cursor is still
    // over it when the delay ends.
    if (!pPopup || m_nPopuped != m_nSelected || !pPopup->IsCursorOver()) return;
    if (CKLVCommandBar* pBar = pPopup->GetCommandBar())
        if (pBar->GetSafeHwnd()) pBar->ExpandBar();
}

void CKLVCommandBar::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    // Animation and keyboard tips are handled before the popup lock check, so they keep running
    // while popups are locked.
    case timerAnimation: m_pAnimation->OnAnimationTimer(); return;
    case timerKeyboardTips: {
        CKLVCommandBarsLink* pLink = GetCommandBarsLink();
        // Keyboard tips are shown only when this bar is the innermost tracked popup and its tips
        // are not already shown.
        const auto& tracked = KLVMouseHook()->GetTrackedPopups();
        if (pLink && !tracked.empty() && tracked.back() == this && !pLink->IsKeyboardTipsShown(this))
            pLink->ShowKeyboardTips(this);
        return;
    }
    default: break;
    }
    // While popups are locked, the hover and show-full timers are not killed, so they fire again
    // at their next interval.
    if (m_nPopupLock > 0) return;
    if (nIDEvent == timerHover) OnHoverTimer();
    else if (nIDEvent == timerShowFull) OnShowFullTimer();
    else CWnd::OnTimer(nIDEvent);
}
