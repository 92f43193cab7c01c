// SPDX-License-Identifier: Apache-2.0
// The edit control: its label, keys, clicks and saved keys; the field itself is shared with the
// combo box.
#include "toolkit/commandbars/controls/ControlEdit.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/common/PropExchange.h"
#include "toolkit/common/StartupRegistrations.h"

// Registered under CKLVControl, so stored edit controls are recreated by class.
KLV_IMPLEMENT_SERIAL(CKLVControlEdit, CKLVControl)

CKLVControlEdit::CKLVControlEdit() {
    m_nType = typeEdit;
    // 100 matches the default that DoPropExchange loads for "Width".
    m_nWidth = 100;
}

CKLVControlEdit::~CKLVControlEdit() = default;

// On a popup bar the caption always shows. Elsewhere it needs a non-empty caption, and then either
// a caption style or m_bHasLabel.
BOOL CKLVControlEdit::IsCaptionVisible() const {
    if (m_pParent && m_pParent->GetType() == CKLVCommandBar::barTypePopup) return TRUE;
    if (GetCaption().IsEmpty()) return FALSE;
    const int nStyle = GetStyle();
    if (nStyle == styleCaption || nStyle == styleIconAndCaption || nStyle == styleCaptionBelow) return TRUE;
    return m_bHasLabel;
}

// Equal only when the base comparison holds and the other control is an edit control too.
BOOL CKLVControlEdit::IsEqual(CKLVControl* pOther) {
    return CKLVControl::IsEqual(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CKLVControlEdit));
}

// Read-only is also pushed to an existing field window, so the copy's field matches at once. The
// base copy runs after the edit-specific fields.
void CKLVControlEdit::Copy(CKLVControl* pControl, BOOL bRecursive) {
    if (auto* pEdit = DYNAMIC_DOWNCAST(CKLVControlEdit, pControl)) {
        m_dwEditStyle = pEdit->m_dwEditStyle;
        SetEditText(pEdit->GetEditText());
        m_bHasLabel = pEdit->m_bHasLabel;
        m_bReadOnly = pEdit->m_bReadOnly;
        if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->SetReadOnly(m_bReadOnly);
        m_strEditHint = pEdit->m_strEditHint;
        m_bShowSpinButtons = pEdit->m_bShowSpinButtons;
        SetShellAutoCompleteFlags(pEdit->m_dwShellAutoCompleteFlags);
    }
    CKLVControl::Copy(pControl, bRecursive);
}

// Each key is exchanged only from the schema that added it, so older stores load the defaults. The
// auto-complete flags go through their setter on load.
void CKLVControlEdit::DoPropExchange(CKLVPropExchange* pPX) {
    CKLVControl::DoPropExchange(pPX);
    const UINT nSchema = pPX->GetSchema();
    if (nSchema > 5) {
        PX_Bool(pPX, "HasLabel", m_bHasLabel, FALSE);
        PX_Long(pPX, "Width", m_nWidth, 100);
    }
    if (nSchema > 7) PX_Bool(pPX, "ReadOnly", m_bReadOnly, FALSE);
    if (nSchema > 8) {
        PX_String(pPX, "EditHint", m_strEditHint, "");
        long nFlags = static_cast<long>(m_dwShellAutoCompleteFlags);
        PX_Long(pPX, "ShellAutoCompleteFlags", nFlags, 0);
        if (pPX->IsLoading()) SetShellAutoCompleteFlags(static_cast<DWORD>(nFlags));
    }
    if (nSchema > 16) {
        long nStyle = static_cast<long>(m_dwEditStyle);
        PX_Long(pPX, "EditStyle", nStyle, 0);
        m_dwEditStyle = static_cast<DWORD>(nStyle);
    }
    if (nSchema > 18) PX_Bool(pPX, "ShowSpinButtons", m_bShowSpinButtons, FALSE);
}

// Keys count only while the field is focused and its window exists. During IME composition every
// key goes to the field. Tab and Return are left unhandled so the bar moves or executes. Up and
// Down with spin buttons step by 1 and reselect the text if the field has the focus. Auto-suggest
// sees a key before the field does.
BOOL CKLVControlEdit::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    if (!m_bFocused || !m_pEdit || !m_pEdit->GetSafeHwnd()) return CKLVEdit::keyNotHandled;
    if (m_pEdit->m_bComposing) return CKLVEdit::keyToEdit;
    switch (nChar) {
    case VK_TAB:
    case VK_RETURN: return CKLVEdit::keyNotHandled;
    case VK_ESCAPE: return RestoreOnEscape();
    default: break;
    }
    if (IsBarMnemonic(nChar)) return CKLVEdit::keyHandled;
    if (m_bShowSpinButtons && (nChar == VK_UP || nChar == VK_DOWN)) {
        OnSpin(1, nChar == VK_UP ? +1 : -1);
        if (::GetFocus() == m_pEdit->GetSafeHwnd()) m_pEdit->SetSel(0, -1);
        return CKLVEdit::keyHandled;
    }
    if (PassKeyToAutoSuggest(nChar)) return CKLVEdit::keyHandled;
    return m_pEdit->PassKeyToEdit(nChar, lParam);
}

// In customize mode a click deselects the bar and starts a customize drag. A keyboard click only
// executes, and only while the field is focused. In the spin buttons, the upper half steps up and
// the lower half steps down: with the buttons from y 10 to 30, y 15 gives +1. Any other click
// focuses the field.
void CKLVControlEdit::OnClick(BOOL bKeyboard, CPoint pt) {
    if (IsCustomizeMode() && m_pParent) {
        m_pParent->SetSelected(-1);
        OnCustomizeMouseDown(pt);
        return;
    }
    if (bKeyboard) {
        if (m_bFocused) OnExecute();
        return;
    }
    const CRect rcSpin = GetSpinButtonsRect();
    if (rcSpin.PtInRect(pt)) {
        TrackSpinButton(pt.y < rcSpin.CenterPoint().y ? +1 : -1);
        return;
    }
    SetFocused(TRUE);
}
