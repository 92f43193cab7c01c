// SPDX-License-Identifier: Apache-2.0
// Keyboard tracking: the mode in which a bar owns the thread's keys, the meaning of each key on
// horizontal, vertical and right-to-left bars, and the mnemonic search over captions.
#include "toolkit/commandbars/barbase/CommandBar.h"

#include "toolkit/commandbars/shortcuts/AccelManager.h"
#include "toolkit/commandbars/keytips/CommandBarKeyboardTip.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/ControlPopup.h"
#include "toolkit/commandbars/controlbase/ControlAction.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/KeyboardHook.h"

#include <memory>

namespace {

// TRUE only for an enabled popup control. A null pointer gives FALSE, so callers may pass the
// control of an empty selection.
BOOL IsEnabledPopup(CKLVControl* pControl) {
    return pControl && pControl->IsKindOf(RUNTIME_CLASS(CKLVControlPopup)) && pControl->GetEnabled();
}

// Holds a counted reference on the bar; tells whether the bar was destroyed meanwhile.
class CBarReference {
public:
    // The window handle is read now so IsGone can later tell whether that window was destroyed.
    // The reference taken here is released by the destructor.
    explicit CBarReference(CKLVCommandBar* pBar) : m_pBar(pBar), m_hWnd(pBar->GetSafeHwnd()) { m_pBar->InternalAddRef(); }
    ~CBarReference() { m_pBar->InternalRelease(); }
    CBarReference(const CBarReference&) = delete;
    CBarReference& operator=(const CBarReference&) = delete;
    // The window went, or only this reference keeps the object.
    BOOL IsGone() const { return (m_hWnd && !::IsWindow(m_hWnd)) || m_pBar->GetRefCount() <= 1; }

private:
    CKLVCommandBar* m_pBar;
    HWND m_hWnd;
};

}  // namespace

// Returns the character after the first '&', or the first character when there is no '&' or it is
// the last one. Example: "Save &As" gives 'A' with bAmpersand TRUE; "Fi&" gives 'F' with FALSE.
// The caption must not be empty.
TCHAR CKLVCommandBar::MnemonicOf(const CString& strCaption, BOOL& bAmpersand) {
    const int nAmpersand = strCaption.Find('&');
    bAmpersand = nAmpersand >= 0 && nAmpersand < strCaption.GetLength() - 1;
    return bAmpersand ? strCaption[nAmpersand + 1] : strCaption[0];
}

// Returns TRUE only when tracking switches on or off. Moving between two non-zero modes, or
// repeating a mode, just stores bMode and returns FALSE, leaving hooks, caret and selection
// untouched.
BOOL CKLVCommandBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
    if ((m_bTracking && bMode) || m_bTracking == bMode) {
        m_bTracking = bMode;
        return FALSE;
    }
    m_bTracking = bMode;
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    // Leaving undoes entering: hooks are removed, the popup is closed and, with bSelectFirst, the
    // selection is cleared. The hidden caret is then shown again and forgotten.
    if (!bMode) {
        m_bEnteredByMouse = FALSE;
        m_nKeyboardSelection = 0;
        KLVMouseHook()->RemoveTrackedPopup(this);
        KLVKeyboardHook()->RemoveKeyboardHook(&m_hookSink);
        SetPopuped(-1);
        if (bSelectFirst) SetSelected(-1);
        if (m_hwndCaret && m_bHideCaretWhileTracking) ::ShowCaret(m_hwndCaret);
        m_hwndCaret = nullptr;
        Redraw(nullptr, TRUE);
        HWND hWnd = GetSafeHwnd();
        // If the bar holds focus, focus moves to the parent's next tab item, so the keyboard isn't
        // left on a bar that no longer tracks.
        if (hWnd && ::GetFocus() == hWnd && ::GetParent(hWnd))
            ::SetFocus(::GetNextDlgTabItem(::GetParent(hWnd), hWnd, FALSE));
        m_nPopupLock = 0;
    } else {
        if (m_barType == barTypeMenuBar)
            if (CWnd* pSite = GetSite()) pSite->SendMessage(msgMenuBarTracking, reinterpret_cast<WPARAM>(this), 0);
        // m_nKeyboardSelection is read by OnMouseMove to keep a keyboard-made selection when the
        // mouse is away from the controls.
        m_bEnteredByMouse = !bSelectFirst && !bKeyboard;
        m_nKeyboardSelection = bKeyboard;
        // The caret of the focused window, or of the site when nothing has focus, is hidden once
        // and remembered. Leaving tracking then shows that same window's caret.
        if (m_bHideCaretWhileTracking && !m_hwndCaret) {
            HWND hFocus = ::GetFocus();
            CWnd* pSite = GetSite();
            m_hwndCaret = hFocus ? hFocus : (pSite ? pSite->GetSafeHwnd() : nullptr);
            if (m_hwndCaret) ::HideCaret(m_hwndCaret);
        }
        KLVMouseHook()->AddTrackedPopup(this);
        KLVKeyboardHook()->InstallKeyboardHook(&m_hookSink);
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
        if (bSelectFirst) SetSelected(m_pControls->GetNext(-1, +1), selectedForward);
    }
    // The link is told in both directions, and only when the state actually changed.
    if (pLink) pLink->OnTrackingModeChanged(this, bMode);
    return TRUE;
}

// Handles each hooked key while tracking. Customize mode passes keys on, and an active popup lock
// swallows them. The site receives the key struct by pointer and may rewrite it, so
// PerformTrackingKey sees the rewritten values.
int CKLVCommandBar::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    if (IsCustomizeMode()) return hookKeyPass;
    if (m_nPopupLock > 0) return hookKeyHandled;
    int nResult = hookKeyHandled;
    {
        CBarReference reference(this);
        struct {
            UINT nChar;
            LPARAM lParam;
        } key = {nChar, lParam};
        if (CWnd* pSite = GetSite())
            if (pSite->GetSafeHwnd())
                pSite->SendMessage(msgTrackingKey, reinterpret_cast<WPARAM>(&key), reinterpret_cast<LPARAM>(this));
        // The site's handler may destroy the bar. The held reference keeps the object valid long
        // enough to find that out and stop.
        if (reference.IsGone()) return hookKeyHandled;
        PerformTrackingKey(key.nChar, key.lParam, nResult);
    }
    return nResult;
}

// Maps arrows, Home and End to navigation commands for the bar's orientation, after swapping left
// and right on right-to-left layouts. Example: on a vertical bar VK_RIGHT gives keyExpand; on a
// right-to-left horizontal bar VK_LEFT becomes VK_RIGHT and gives keyNext. Other keys give -1.
int CKLVCommandBar::SpecialKeyForDirection(UINT nChar) const {
    // A popup counts as horizontal only when its type is barTypeNormal; other popups navigate
    // vertically.
    const BOOL bHorizontal = m_barPosition == barTop || m_barPosition == barBottom || m_barPosition == barFloating ||
                             (m_barPosition == barPopup && m_barType == barTypeNormal);
    if (IsLayoutRTL()) {
        if (nChar == VK_LEFT) nChar = VK_RIGHT;
        else if (nChar == VK_RIGHT) nChar = VK_LEFT;
    }
    switch (nChar) {
    case VK_END: return keyEnd;
    case VK_HOME: return keyHome;
    case VK_LEFT: return bHorizontal ? keyPrev : keyCollapse;
    case VK_UP: return bHorizontal ? keyCollapse : keyPrev;
    case VK_RIGHT: return bHorizontal ? keyNext : keyExpand;
    case VK_DOWN: return bHorizontal ? keyExpand : keyNext;
    default: return -1;
    }
}

// Keys are handled in order: a focused control, then Tab, Return, Escape and Space. After those
// come keys owned by a child window, arrow keys, keyboard tips, other bars' mnemonics and this
// bar's mnemonics. A key nothing takes ends in a beep.
void CKLVCommandBar::PerformTrackingKey(UINT nChar, LPARAM lParam, int& nResult) {
    nResult = hookKeyHandled;
    CKLVControl* pSelected = GetControl(m_nSelected);
    if (pSelected && pSelected->IsFocused()) {
        // A focused field answers 1 when it took the key, 2 when its window should have it.
        const int nAnswer = pSelected->OnHookKeyDown(nChar, lParam);
        if (nAnswer == hookKeyPass) nResult = hookKeyPass;
        // Any non-zero answer from the focused control ends handling here.
        if (nAnswer) return;
    }
    HWND hWnd = GetSafeHwnd();
    if (!hWnd) return;
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0, bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (nChar) {
    case VK_TAB:
        // Ctrl+Tab moves to another tool bar only when the root bar is a normal one. Otherwise Tab
        // steps through the controls and focuses the new one when it can take focus.
        if (bCtrl && pLink && GetRootParent()->GetType() == barTypeNormal) {
            pLink->SetFocusToNextToolBar(this, bShift);
            return;
        }
        ProcessSpecialKey(bShift ? keyPrev : keyNext);
        if (CKLVControl* pNew = GetControl(m_nSelected))
            if (pNew->IsFocusable()) pNew->SetFocused(TRUE);
        return;
    case VK_RETURN: ProcessSpecialKey(keyReturn); return;
    case VK_ESCAPE: ProcessSpecialKey(keyEscape); return;
    case VK_SPACE:
        // Space closes popups and posts the system-menu keystroke to the site only on a menu bar.
        // Elsewhere it continues as an ordinary key.
        if (m_barType != barTypeMenuBar) break;
        if (pLink) pLink->ClosePopups();
        if (CWnd* pSite = GetSite()) pSite->PostMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return;
    default: break;
    }
    HWND hFocus = ::GetFocus();
    // A key pressed while focus is in one of the bar's child windows is passed on to that window.
    if (hFocus && ::IsChild(hWnd, hFocus)) {
        nResult = hookKeyPass;
        return;
    }
    const int nSpecial = SpecialKeyForDirection(nChar);
    if (nSpecial >= 0) {
        ProcessSpecialKey(nSpecial);
        return;
    }
    // Keys that produce no character (MapVirtualKey mode 2 returns 0) stop here without a beep.
    if (::MapVirtualKeyA(nChar, 2) == 0) return;
    if (pLink && pLink->IsKeyboardTipsShown(this) && !bCtrl) {
        pLink->OnKeyboardTipKey(this, nChar);
        return;
    }
    // On a normal bar, another bar's mnemonic is tried before this bar's own.
    if (pLink && m_barType == barTypeNormal && pLink->TranslateOtherBarMnemonic(this, nChar)) return;
    if (!bCtrl) {
        BOOL bAmbiguous = FALSE;
        const int nIndex = FindAccel(nChar, bAmbiguous);
        // A unique match is activated; an ambiguous one is only selected. Because the search
        // starts after the selection, pressing the key again moves to the next match.
        if (nIndex != -1) {
            SetSelected(nIndex, selectedForward);
            if (!bAmbiguous)
                if (CKLVControl* pControl = GetControl(nIndex)) pControl->OnKeyboardActivate();
            return;
        }
    }
    if (nChar != VK_SHIFT && nChar != VK_CONTROL) ::MessageBeep(0);
}

// Searches enabled, captioned controls for nChar, starting after the selection and wrapping until
// GetNext returns to nStart or gives a negative index. An '&' mnemonic beats a first-letter match.
// A second '&' match sets bAmbiguous and stops. A second first-letter match sets bAmbiguous but
// keeps searching, so a later '&' match can still be returned with bAmbiguous TRUE.
int CKLVCommandBar::FindAccel(UINT nChar, BOOL& bAmbiguous) const {
    bAmbiguous = FALSE;
    const int nStart = m_pControls->GetNext(m_nSelected, +1);
    if (nStart < 0) return -1;
    int nAmpersand = -1, nFirstLetter = -1;
    int nIndex = nStart;
    do {
        CKLVControl* pControl = GetControl(nIndex);
        const CString strCaption = pControl->GetCaption();
        if (!strCaption.IsEmpty() && pControl->GetEnabled()) {
            BOOL bByAmpersand = FALSE;
            const TCHAR ch = MnemonicOf(strCaption, bByAmpersand);
            if (CompareAccelKey(ch, nChar)) {
                if (bByAmpersand) {
                    if (nAmpersand != -1) {
                        bAmbiguous = TRUE;
                        break;
                    }
                    nAmpersand = nIndex;
                } else if (nFirstLetter == -1) {
                    nFirstLetter = nIndex;
                } else {
                    bAmbiguous = TRUE;
                }
            }
        }
        nIndex = m_pControls->GetNext(nIndex, +1);
    } while (nIndex != nStart && nIndex >= 0);
    return nAmpersand != -1 ? nAmpersand : nFirstLetter;
}

// Applies a navigation command and returns whether it was handled. On a tool bar shown as a popup
// whose selected control has its popup open, Next is refused and Prev becomes Collapse.
BOOL CKLVCommandBar::ProcessSpecialKey(int nKey) {
    CKLVCommandBarsLink* pLink = GetCommandBarsLink();
    if ((nKey == keyNext || nKey == keyPrev) && pLink) pLink->HideKeyboardTips();
    const BOOL bPopupToolBar = m_barPosition == barPopup && m_barType == barTypeNormal;
    CKLVControl* pSelected = GetControl(m_nSelected);
    if (bPopupToolBar && m_nSelected != -1 && m_nSelected == m_nPopuped) {
        if (nKey == keyNext) return FALSE;
        if (nKey == keyPrev) nKey = keyCollapse;
    }
    // With nothing open, Collapse on a top-level bar or popup tool bar opens the selected
    // control's popup instead, when that control is an enabled popup.
    if (nKey == keyCollapse && m_nPopuped == -1 && pSelected && (bPopupToolBar || !GetParentCommandBar()) &&
        IsEnabledPopup(pSelected))
        nKey = keyExpand;
    // On popup tool bars and floating bars, Collapse and Expand over a non-popup control move to
    // another row. The target is the first control in that direction on a different row whose span
    // overlaps the selected one. Example: selected spans x 40..60; a control at 50..80 on the next
    // row qualifies, one at 0..40 does not.
    if ((nKey == keyCollapse || nKey == keyExpand) && m_nPopuped == -1 &&
        (bPopupToolBar || m_barPosition == barFloating) && !IsEnabledPopup(pSelected)) {
        const int nDirection = nKey == keyExpand ? +1 : -1;
        if (!pSelected) {
            SetSelected(m_pControls->GetNext(-1, nDirection), selectedForward);
            return TRUE;
        }
        const CRect rcSelected = pSelected->GetRect();
        for (int i = m_pControls->GetNext(m_nSelected, nDirection); i >= 0 && i != m_nSelected;
             i = m_pControls->GetNext(i, nDirection)) {
            const CRect rc = GetControl(i)->GetRect();
            if (GetControl(i)->GetRowRect().top != pSelected->GetRowRect().top && rc.right > rcSelected.left &&
                rc.left < rcSelected.right) {
                SetSelected(i, nDirection > 0 ? selectedForward : selectedBackward);
                break;
            }
        }
        return TRUE;
    }
    switch (nKey) {
    case keyNext: SetSelected(m_pControls->GetNext(m_nSelected, +1), selectedForward); return TRUE;
    case keyPrev: SetSelected(m_pControls->GetNext(m_nSelected, -1), selectedBackward); return TRUE;
    case keyHome: SetSelected(m_pControls->GetNext(-1, +1), selectedForward); return TRUE;
    case keyEnd: SetSelected(m_pControls->GetNext(GetControlCount(), -1), selectedBackward); return TRUE;
    case keyCollapse:
        if (m_nPopuped == -1) return FALSE;
        SetPopuped(-1);
        // m_bTracking is set directly, so hooks and link notifications stay as they are.
        m_bTracking = 1;
        return TRUE;
    case keyExpand:
        if (!pSelected || m_nSelected == m_nPopuped) return FALSE;
        pSelected->SetSelected(selectedForward);
        return SetPopuped(m_nSelected, FALSE);
    case keyEscape:
        // Escape first moves keyboard tips up a level. Otherwise the parent bar resumes tracking
        // before this bar stops, so the keyboard returns to the bar it came from.
        if (pLink && pLink->ShowKeyboardTipsLevelUp(this)) return TRUE;
        if (CKLVCommandBar* pParent = GetParentCommandBar()) pParent->SetTrackingMode(1, FALSE, FALSE);
        SetTrackingMode(0, TRUE, FALSE);
        return TRUE;
    case keyReturn:
        // Return with nothing selected still counts as handled.
        if (!pSelected) return TRUE;
        pSelected->SetSelected(selectedForward);
        pSelected->OnClick(TRUE);
        return TRUE;
    default: return FALSE;
    }
}

// Adds one tip per visible, captioned, non-gallery control, anchored 12 pixels right of its left
// edge and 11 above its bottom. An action's own keyboard-tip text replaces the caption.
void CKLVCommandBar::CreateKeyboardTips() {
    CKLVCommandBarsLink* pCommandBars = GetOwnerLink();
    if (!pCommandBars) return;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKLVControl* pControl = GetControl(i);
        const CString strCaption = pControl->GetCaption();
        if (!pControl->IsVisible() || strCaption.IsEmpty() || pControl->GetType() == CKLVControl::typeGallery) continue;
        const CRect rc = pControl->GetRect();
        auto pTip = std::make_unique<CKLVCommandBarKeyboardTip>(pCommandBars, pControl, strCaption, rc.left + 12,
                                                                rc.bottom - 11, 0, pControl->GetEnabled());
        if (CKLVControlAction* pAction = pControl->GetAction())
            if (!pAction->GetKeyboardTip().IsEmpty()) pTip->m_strCaption = pAction->GetKeyboardTip();
        pCommandBars->AddKeyboardTip(std::move(pTip));
    }
}

// A control's tip activates the control while a reference is held for the call. A tool bar's tip
// makes that bar the tracking bar; other tips do nothing.
void CKLVCommandBar::OnKeyboardTip(CKLVCommandBarKeyboardTip* pTip) {
    if (auto* pControl = DYNAMIC_DOWNCAST(CKLVControl, pTip->m_pLabelled)) {
        CKLVHeldReference hold(pControl);
        pControl->OnKeyboardActivate();
    } else if (auto* pBar = DYNAMIC_DOWNCAST(CKLVCommandBar, pTip->m_pLabelled); pBar && pBar->IsToolBar()) {
        if (CKLVCommandBarsLink* pCommandBars = GetOwnerLink()) pCommandBars->SetTrackingBar(pBar, 0);
    }
}
