// SPDX-License-Identifier: Apache-2.0
// The shared text field: its window placed on the bar, the hint, focus, the hook lock and the
// shell's completion.
#include "toolkit/commandbars/controls/ControlEditField.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controlbase/ControlAction.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/textfield/ShellAutoComplete.h"
#include "toolkit/commandbars/tooltips/RichEditLibrary.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/MouseHook.h"

template <class TBase>
CKLVControlEditField<TBase>::~CKLVControlEditField() {
    // The order matters here. The completion is reset first, so OnFieldDestroyed, reached through
    // the window's WM_DESTROY, finds nothing to disable. The window goes next, and the object is
    // deleted last, because PostNcDestroy leaves that to this destructor.
    SetHookLock(FALSE);
    m_pAutoComplete.reset();
    DestroyEditWindow();
    delete m_pEdit;
}

template <class TBase>
void CKLVControlEditField<TBase>::DestroyEditWindow() {
    // Only the window goes; m_pEdit stays so that SetRect can create a new window for it.
    if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
}

template <class TBase>
void CKLVControlEditField<TBase>::SetHookLock(BOOL bHold) {
    // The flag lets this control raise the shared m_nLock at most once and lower it only after
    // raising it, so repeated focus changes cannot make the count drift.
    if (m_bHoldsHookLock == bHold) return;
    m_bHoldsHookLock = bHold;
    // While the count is above zero, CloseBarPopup keeps popups open.
    KLVMouseHook()->m_nLock += bHold ? 1 : -1;
}

template <class TBase>
BOOL CKLVControlEditField<TBase>::IsOnPopupBar() const {
    return this->m_pParent && this->m_pParent->GetType() == CKLVCommandBar::barTypePopup;
}

template <class TBase>
void CKLVControlEditField<TBase>::SetEnabled(int bEnabled) {
    // The flag is stored even when there is no window. A window created later by SetRect takes the
    // disabled state at creation.
    this->m_bEnabled = bEnabled;
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        m_pEdit->EnableWindow(this->GetEnabled() != 0);
        ApplyColors();
    }
    this->RedrawParent(FALSE);
}

template <class TBase>
void CKLVControlEditField<TBase>::SetHideFlags(DWORD dwFlags) {
    // Unchanged flags skip both the show or hide and the delayed layout of the parent.
    if (this->m_dwHideFlags == dwFlags) return;
    this->m_dwHideFlags = dwFlags;
    ShowOrHideWindow();
    this->DelayLayoutParent();
}

template <class TBase>
void CKLVControlEditField<TBase>::PrepareDynamicLayout(int nMode) {
    // The 0x10 bit of nMode sets or clears the docking hide flag.
    this->SetHideFlag(CKLVControl::hideDocking, (nMode & 0x10) != 0);
}

template <class TBase>
void CKLVControlEditField<TBase>::OnKeyboardActivate() {
    // Keyboard tips are hidden before the field takes the focus.
    if (CKLVCommandBarsLink* pCommandBars = this->GetOwnerLink()) pCommandBars->HideKeyboardTips();
    SetFocused(TRUE);
}

template <class TBase>
void CKLVControlEditField<TBase>::SetParent(CKLVCommandBar* pParent) {
    // A null parent gives up the focus first, while the window still exists, and then destroys the
    // window. A later SetRect on a bar creates it again.
    this->m_pParent = pParent;
    if (!pParent) {
        SetFocused(FALSE);
        DestroyEditWindow();
    }
}

template <class TBase>
void CKLVControlEditField<TBase>::OnRemoved() {
    // The window is only hidden here, not destroyed.
    if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->ShowWindow(SW_HIDE);
    TBase::OnRemoved();
}

template <class TBase>
void CKLVControlEditField<TBase>::CloseBarPopup() {
    // The count is shared, so a lock held by any field keeps this popup open, not only a lock held
    // by this control.
    if (KLVMouseHook()->m_nLock > 0) return;
    TBase::CloseBarPopup();
}

template <class TBase>
BOOL CKLVControlEditField<TBase>::SetSelected(int bSelected) {
    const BOOL bChanged = TBase::SetSelected(bSelected);
    // Losing the selection also gives up the focus. The colours are then reapplied for the new
    // state.
    if (!bSelected) SetFocused(FALSE);
    if (m_pEdit && m_pEdit->GetSafeHwnd()) ApplyColors();
    return bChanged;
}

// ---------------------------------------------------------------------------------------------
// The window on the bar.

template <class TBase>
void CKLVControlEditField<TBase>::SetRect(CRect rc) {
    // A control without a field only records its rectangle and makes no window.
    if (!HasEditField()) {
        this->m_rcControl = rc;
        return;
    }
    // The C++ object is made once and linked back through the sink pointer; its window is created
    // further down.
    if (!m_pEdit) {
        m_pEdit = CreateEditCtrl();
        m_pEdit->m_pControl = this;
    }
    CWnd* pBar = this->m_pParent;
    // The window is destroyed so it can be created again when a re-create is pending, when its
    // style has the 0x00400000 bit, when there is no bar, or when its parent window is not this
    // bar's window.
    if (m_pEdit->GetSafeHwnd() && (m_bRecreatePending || (m_pEdit->GetStyle() & 0x00400000) || !pBar ||
                                   ::GetParent(m_pEdit->GetSafeHwnd()) != pBar->GetSafeHwnd())) {
        m_bRecreatePending = FALSE;
        m_pEdit->DestroyWindow();
    }
    // With the same rectangle, a live window and no pending refresh there is nothing to do.
    // OnEditHook forces the placement again by setting m_bRefreshPending.
    if (this->m_rcControl == rc && m_pEdit->GetSafeHwnd() && !m_bRefreshPending) return;
    this->m_rcControl = rc;
    // The rectangle is kept even when the bar has no window yet, so a later call can create the
    // field there.
    if (!pBar || !pBar->GetSafeHwnd()) return;
    if (!m_pEdit->GetSafeHwnd()) {
        // If creation fails, no window exists, and the next SetRect tries again.
        if (!m_pEdit->CreateEdit(m_dwEditStyle | WS_CHILD | ES_AUTOHSCROLL, pBar)) return;
        // A new window takes the control's disabled state and the completion binding right away.
        if (!this->GetEnabled()) m_pEdit->EnableWindow(FALSE);
        if (m_dwShellAutoCompleteFlags) BindAutoComplete();
    }
    PlaceWindow();
}

template <class TBase>
void CKLVControlEditField<TBase>::PlaceWindow() {
    // Font, colours, text, read-only state, position and visibility are all applied on each
    // placement, so a window created again matches the control.
    if (CKLVPaintManager* pPaintManager = this->GetPaintManager())
        m_pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pPaintManager->m_fontRegular.GetSafeHandle()), FALSE);
    ApplyColors();
    // While unfocused, the kept text goes back into the window, which shows the hint for empty
    // text. While focused, the user's typing is left alone.
    if (!m_bFocused) SetEditText(GetEditText());
    m_pEdit->SetReadOnly(IsReadOnlyField());
    const CRect& rc = this->m_rcControl;
    // For example, rc (100,10)-(300,32) with a label width of 40 and a right inset of 20 gives
    // left 144, top 13, width 136 and height 16.
    const int nLeft = rc.left + this->m_nLabelWidth + 4;
    m_pEdit->MoveWindow(nLeft, rc.top + 3, rc.right - GetFieldRightInset() - nLeft, rc.Height() - 6, TRUE);
    ShowOrHideWindow();
    m_bRefreshPending = FALSE;
}

template <class TBase>
void CKLVControlEditField<TBase>::ShowOrHideWindow() {
    if (!m_pEdit || !m_pEdit->GetSafeHwnd()) return;
    // The window shows only when the control has a parent and both the control and the parent are
    // visible. It is shown or hidden without moving, resizing or activating it.
    const BOOL bShow = this->m_pParent && this->IsVisible() && this->m_pParent->IsVisible();
    m_pEdit->SetWindowPos(nullptr, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

template <class TBase>
void CKLVControlEditField<TBase>::GetEditCtrlColors(CHARFORMAT2A& cf) {
    // The size tells the rich edit which structure it gets: the full CHARFORMAT2A for version 2,
    // otherwise the shorter CHARFORMATA.
    cf.cbSize = CKLVRichEditLibrary::Get().IsVersion2() ? sizeof(CHARFORMAT2A) : sizeof(CHARFORMATA);
    cf.dwMask = CFM_COLOR | CFM_BACKCOLOR;
    cf.dwEffects = 0;
    // The text is grey while the field is disabled or the hint is shown. The background comes from
    // the paint manager, or is the system window colour when there is none.
    const BOOL bGrey = !this->GetEnabled() || IsHintShown();
    cf.crTextColor = GetColorManager()->GetColor(bGrey ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    CKLVPaintManager* pPaintManager = this->GetPaintManager();
    cf.crBackColor = pPaintManager ? pPaintManager->GetControlEditBackColor(this) : ::GetSysColor(COLOR_WINDOW);
}

template <class TBase>
void CKLVControlEditField<TBase>::ApplyColors() {
    if (!m_pEdit || !m_pEdit->GetSafeHwnd()) return;
    m_pEdit->SetMargins(0, 0);
    CHARFORMAT2A cf = {};
    GetEditCtrlColors(cf);
    // SCF_ALL recolours all of the text; the background is set separately with EM_SETBKGNDCOLOR.
    m_pEdit->SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    m_pEdit->SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(cf.crBackColor));
}

// ---------------------------------------------------------------------------------------------
// Text and hint.

template <class TBase>
void CKLVControlEditField<TBase>::ReadWindowText() const {
    // The window is read only when the text is marked stale. The mutable cache lets the const
    // getters refresh it.
    if (!m_bTextStale || !m_pEdit || !m_pEdit->GetSafeHwnd()) return;
    m_pEdit->GetWindowText(m_strText);
    m_bTextStale = FALSE;
}

template <class TBase>
BOOL CKLVControlEditField<TBase>::IsHintShown() const {
    // Without a hint nothing counts as one. Otherwise a text exactly equal to the hint counts as
    // the hint, whether the code put it there or the user typed it.
    const CString strHint = GetEditHint();
    if (strHint.IsEmpty()) return FALSE;
    ReadWindowText();
    return m_strText == strHint;
}

template <class TBase>
CString CKLVControlEditField<TBase>::GetEditText() const {
    // Read whether or not a hint is set: typing leaves only the stale mark behind.
    ReadWindowText();
    // A shown hint reads as an empty text.
    return IsHintShown() ? CString() : m_strText;
}

template <class TBase>
void CKLVControlEditField<TBase>::SetEditText(const CString& strText) {
    // With hint "Find", an empty text while unfocused puts "Find" into the window and the cache,
    // and GetEditText then returns empty. While focused, the field stays blank.
    const CString strShown = strText.IsEmpty() && !m_bFocused ? GetEditHint() : strText;
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        CString strCurrent;
        m_pEdit->GetWindowText(strCurrent);
        // The window's text is written only when it differs.
        if (strCurrent != strShown) m_pEdit->SetWindowText(strShown);
    }
    // The cache holds exactly what the window shows, so it is fresh without reading the window
    // again.
    m_strText = strShown;
    m_bTextStale = FALSE;
    ApplyColors();
}

template <class TBase>
CString CKLVControlEditField<TBase>::GetEditHint() const {
    // The control's own hint wins, then the action's; with neither there is no hint.
    if (!m_strEditHint.IsEmpty()) return m_strEditHint;
    return this->m_pAction ? this->m_pAction->m_strEditHint : CString();
}

template <class TBase>
void CKLVControlEditField<TBase>::SetEditHint(const CString& strHint) {
    // The real text is read under the old hint and written back under the new one. A shown old
    // hint is thus replaced by the new one, or cleared when the new hint is empty.
    const CString strText = GetEditText();
    m_strEditHint = strHint;
    SetEditText(strText);
}

template <class TBase>
void CKLVControlEditField<TBase>::OnFieldChanged() {
    // A change only marks the cache stale, and reading is put off until the text is asked for.
    // OnEditChanged runs only while the field has the focus, so text set while unfocused is not
    // reported as an edit.
    m_bTextStale = TRUE;
    if (m_pEdit && ::GetFocus() == m_pEdit->GetSafeHwnd()) OnEditChanged();
    ApplyColors();
}

template <class TBase>
void CKLVControlEditField<TBase>::OnFieldDestroyed() {
    if (m_pAutoComplete) m_pAutoComplete->Enable(FALSE);
    if (!m_pEdit) return;
    // The last text is saved before the window goes, so GetEditText still returns it while no
    // window exists.
    if (m_bTextStale) m_pEdit->GetWindowText(m_strText);
    m_bTextStale = FALSE;
}

// ---------------------------------------------------------------------------------------------
// Focus.

template <class TBase>
void CKLVControlEditField<TBase>::SetFocused(BOOL bFocused) {
    // The value is normalised to 0 or 1, so any nonzero TRUE compares equal to the stored flag.
    bFocused = bFocused != FALSE;
    if (m_bFocused == bFocused) return;
    const HWND hwndEdit = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
    // A field cannot take the focus until its window exists; the call then changes nothing.
    if (bFocused && !hwndEdit && HasEditField()) return;
    // The flag is set before the ::SetFocus below. That call re-enters through WM_SETFOCUS and
    // OnSetFocus, and the nested SetFocused(TRUE) returns at the equality check.
    m_bFocused = bFocused;
    CKLVCommandBar* pBar = this->m_pParent;
    if (bFocused) {
        if (hwndEdit && ::GetFocus() != hwndEdit) ::SetFocus(hwndEdit);
        if (pBar) {
            // The bar enters tracking mode and selects this control by its index. The hook lock
            // then keeps popups open while the field is focused.
            pBar->SetTrackingMode(1, FALSE);
            pBar->SetSelected(this->m_nIndex);
        }
        SetHookLock(TRUE);
    } else {
        // The focus goes back to the bar's saved caret window only while the field still holds it.
        // The lock is given back in either case.
        if (hwndEdit && ::GetFocus() == hwndEdit && pBar && pBar->m_hwndCaret) ::SetFocus(pBar->m_hwndCaret);
        SetHookLock(FALSE);
    }
    NotifyFocus(bFocused);
    this->RedrawParent(FALSE);
}

template <class TBase>
void CKLVControlEditField<TBase>::OnSetFocus(HWND hwndOld) {
    // The text is saved for Escape before the hint is cleared. When the hint is shown, the saved
    // text is empty.
    m_strTextOnFocus = GetEditText();
    // The window is emptied of the hint so typing starts blank. The cache is marked stale so the
    // next read takes whatever the user types.
    if (IsHintShown() && m_pEdit) m_pEdit->SetWindowText("");
    m_strText.Empty();
    m_bTextStale = TRUE;
    if (CKLVCommandBar* pBar = this->m_pParent) {
        // The caret window is set only when the bar has none. It is the window that lost the
        // focus, else the bar site's window, else null.
        if (!pBar->m_hwndCaret) {
            CWnd* pSite = pBar->GetSite();
            pBar->m_hwndCaret = hwndOld ? hwndOld : pSite ? pSite->GetSafeHwnd() : nullptr;
        }
        pBar->SetSelected(-1);
    }
    SetFocused(TRUE);
    // Completion is enabled only while the field has the focus.
    if (m_pAutoComplete) m_pAutoComplete->Enable(TRUE);
    ApplyColors();
}

template <class TBase>
void CKLVControlEditField<TBase>::OnKillFocus() {
    SetFocused(FALSE);
    // This runs after the focus is given up, so SetEditText with empty text shows the hint again.
    // A non-empty text stays as typed.
    if (GetEditText().IsEmpty()) SetEditText(CString());
    if (m_pAutoComplete) m_pAutoComplete->Enable(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Keys and the shell's completion.

template <class TBase>
int CKLVControlEditField<TBase>::RestoreOnEscape() {
    // Whether the field is on a popup bar is read before the focus is given up.
    const BOOL bPopup = IsOnPopupBar();
    // The text is restored while still focused, so an empty saved text is written as empty rather
    // than as the hint.
    SetEditText(m_strTextOnFocus);
    SetFocused(FALSE);
    // On other bars the key is reported as not handled, so the caller goes on with its own
    // handling.
    return bPopup ? CKLVEdit::keyHandled : CKLVEdit::keyNotHandled;
}

template <class TBase>
BOOL CKLVControlEditField<TBase>::IsBarMnemonic(UINT nChar) const {
    // This needs Alt down and Ctrl up; GetKeyState is negative for a key that is pressed.
    if (::GetKeyState(VK_MENU) >= 0 || ::GetKeyState(VK_CONTROL) < 0) return FALSE;
    CKLVCommandBarsLink* pCommandBars = this->GetOwnerLink();
    BOOL bAmbiguous = FALSE;
    // The call needs bAmbiguous, but its value is not read here.
    return pCommandBars && this->m_pParent && pCommandBars->FindAccelControl(this->m_pParent, nChar, bAmbiguous);
}

template <class TBase>
BOOL CKLVControlEditField<TBase>::PassKeyToAutoSuggest(UINT nChar) const {
    const HWND hwndList = m_pAutoComplete ? m_pAutoComplete->GetDropDown() : nullptr;
    // Keys are passed only while the suggestion list exists and is visible and Alt is not held.
    if (!hwndList || !::IsWindowVisible(hwndList) || ::GetKeyState(VK_MENU) < 0) return FALSE;
    if (nChar != VK_UP && nChar != VK_DOWN && nChar != VK_PRIOR && nChar != VK_NEXT) return FALSE;
    // The list's own child takes the keys where it has one.
    HWND hwndTarget = ::GetWindow(hwndList, GW_CHILD);
    // The list's last child window takes the key, or the list itself when it has no child.
    if (hwndTarget) hwndTarget = ::GetWindow(hwndTarget, GW_HWNDLAST);
    if (!hwndTarget) hwndTarget = hwndList;
    MSG msg = {hwndTarget, WM_KEYDOWN, nChar, 0, 0, {0, 0}};
    ::IsDialogMessageA(hwndTarget, &msg);
    // TRUE is returned whatever the list does with the key, so the field does not act on it too.
    return TRUE;
}

template <class TBase>
void CKLVControlEditField<TBase>::SetShellAutoCompleteFlags(DWORD dwFlags) {
    m_dwShellAutoCompleteFlags = dwFlags;
    // The old binding is always dropped. A new one is bound here only when the window exists and
    // dwFlags is nonzero; otherwise SetRect binds it when it creates the window.
    m_pAutoComplete.reset();
    if (m_pEdit && m_pEdit->GetSafeHwnd() && dwFlags) BindAutoComplete();
}

template <class TBase>
void CKLVControlEditField<TBase>::BindAutoComplete() {
    m_pAutoComplete = CKLVShellAutoComplete::Bind(m_pEdit->GetSafeHwnd(), m_dwShellAutoCompleteFlags);
    // A field that is already focused has passed OnSetFocus, so the new completion is enabled
    // here.
    if (m_pAutoComplete && m_bFocused) m_pAutoComplete->Enable(TRUE);
}

// Explicit instantiations for both bases, matching the header's extern declarations.
template class CKLVControlEditField<CKLVControl>;
template class CKLVControlEditField<CKLVControlPopup>;
