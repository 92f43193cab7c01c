// SPDX-License-Identifier: Apache-2.0
// What an item does with its in-place windows, the mouse and the keyboard, and how an edited
// value comes back through the owner's notifications.
#include "toolkit/propertygrid/PropertyGrid.h"
#include "toolkit/propertygrid/PropertyGridInplace.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridPaintManager.h"
#include "toolkit/propertygrid/PropertyGridView.h"

CRect CKLVPropertyGridItem::GetValueRect() {
    // Starts from the row rect. A detached item gets it back empty.
    CRect rc = GetItemRect();
    if (!m_pGrid) return rc;
    rc.left = m_pGrid->GetDividerPos() + 1;
    rc.top += 1;
    rc.bottom -= 1;
    if (IsInplaceButtonsVisible()) {
        // Buttons are laid out right to left starting from the last. Example: row right 200 and
        // widths 16 and 18 put the last at 182..200, the first at 166..182, and the value ends at
        // 166.
        for (int i = m_pInplaceButtons->GetCount() - 1; i >= 0; --i) {
            CKLVPropertyGridInplaceButton* pButton = m_pInplaceButtons->GetAt(i);
            pButton->m_rcButton.SetRect(rc.right - pButton->GetWidth(), rc.top, rc.right, rc.bottom);
            rc.right -= pButton->GetWidth();
        }
    }
    // The paint manager may shift the value for an image. Then each in-place control trims the
    // rect, last control first.
    if (CKLVPropertyGridPaintManager* pPaintManager = m_pGrid->GetPaintManager()) pPaintManager->ShiftForValueImage(this, rc);
    for (int i = m_pInplaceControls->GetCount() - 1; i >= 0; --i) m_pInplaceControls->GetAt(i)->OnAdjustValueRect(this, rc);
    return rc;
}

void CKLVPropertyGridItem::SetValue(CString strValue) {
    m_strValue = strValue;
    // The bound string follows every change, not only edits made by the user.
    if (m_pBindString) *m_pBindString = strValue;
    OnValueChangedInplaceEdit(strValue);
    // Guarded because Clear leaves the controls pointer null.
    for (int i = m_pInplaceControls ? m_pInplaceControls->GetCount() - 1 : -1; i >= 0; --i)
        m_pInplaceControls->GetAt(i)->OnValueChanged(strValue);
    if (AfxGetSafeHwnd(m_pGrid)) m_pGrid->Invalidate(FALSE);
}

void CKLVPropertyGridItem::OnValueChanged(CString strValue) {
    // The value is stored before the owner is notified, so the owner reads the new value through
    // GetValue.
    SetValue(strValue);
    if (AfxGetSafeHwnd(m_pGrid)) m_pGrid->Invalidate(FALSE);
    Notify(KLV_PGN_ITEMVALUE_CHANGED, reinterpret_cast<LPARAM>(this));
}

CKLVPropertyGridInplaceEdit& CKLVPropertyGridItem::GetInplaceEdit() {
    // A detached item uses the fallback edit, as GetInplaceList uses the fallback list.
    if (CKLVPropertyGrid* pGrid = GetGrid()) return pGrid->GetInplaceEdit();
    return KLVPropertyGridFallbackEdit();
}

CKLVPropertyGridInplaceList& CKLVPropertyGridItem::GetInplaceList() {
    if (CKLVPropertyGrid* pGrid = GetGrid()) return pGrid->GetInplaceList();
    return KLVPropertyGridFallbackList();
}

void CKLVPropertyGridItem::OnValueChangedInplaceEdit(const CString& strValue) {
    CKLVPropertyGridInplaceEdit& edit = GetInplaceEdit();
    // The edit is updated only when it is serving this item and has a window.
    if (edit.GetItem() != this || !edit.GetSafeHwnd()) return;
    edit.SetValue(strValue);
    edit.SetWindowText(strValue);
}

void CKLVPropertyGridItem::OnBeforeInsert() {
    // The caller's bound string wins over the value stored at construction.
    if (m_pBindString && m_pBindString->Compare(m_strValue) != 0) m_strValue = *m_pBindString;
}

void CKLVPropertyGridItem::SetFocusToInplaceControl() {
    CKLVPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (edit.GetItem() != this || !edit.GetSafeHwnd() || !edit.IsWindowVisible()) return;
    edit.SetFocus();
    // All text is selected and the caret is scrolled into view.
    edit.SetSel(0, -1);
    edit.SendMessage(EM_SCROLLCARET);
}

BOOL CKLVPropertyGridItem::IsInplaceButtonsVisible() const {
    if (!m_pGrid) return FALSE;
    const CKLVPropertyGrid* pGrid = m_pGrid->m_pGrid;
    const BOOL bAll = pGrid && pGrid->m_bShowInplaceButtonsAlways;
    // Buttons show on the selected row, or on every row when the grid asks for it. They never show
    // on a read-only item or one without buttons.
    return (IsSelected() || bAll) && !GetReadOnly() && m_pInplaceButtons && m_pInplaceButtons->GetCount() > 0;
}

BOOL CKLVPropertyGridItem::OnRequestEdit() { return NotifyEdit(KLV_PGN_REQUESTEDIT, nullptr); }
BOOL CKLVPropertyGridItem::OnAfterEdit(CString& strValue) { return NotifyEdit(KLV_PGN_AFTEREDIT, &strValue); }
void CKLVPropertyGridItem::OnCancelEdit() { NotifyEdit(KLV_PGN_CANCELEDIT, nullptr); }

void CKLVPropertyGridItem::OnValidateEdit() {
    CKLVPropertyGridInplaceEdit& edit = GetInplaceEdit();
    // The edit is hidden first, even when it serves another item.
    edit.HideWindow();
    if (edit.GetItem() != this) return;
    CString strText;
    if (edit.GetSafeHwnd()) edit.GetWindowText(strText);
    // Text equal to the edit's stored value means nothing was typed, and nothing is applied.
    const BOOL bModified = strText != edit.GetStoredValue();
    // The edit is detached before the owner is notified, so during those calls it no longer
    // belongs to this item.
    edit.m_pItem = nullptr;
    if (edit.IsCancelled()) {
        OnCancelEdit();
        return;
    }
    // In order: the text changed, the owner accepted it (possibly rewritten), the result differs
    // from the current value, and no cancel came in meanwhile.
    if (bModified && OnAfterEdit(strText) && strText.Compare(m_strValue) != 0 && !edit.IsCancelled())
        OnValueChanged(strText);
}

void CKLVPropertyGridItem::OnSelect() {
    const CRect rcValue = GetValueRect();
    // In-place controls are shown at the value rect even when the item has no edit.
    for (int i = m_pInplaceControls->GetCount() - 1; i >= 0; --i) m_pInplaceControls->GetAt(i)->OnShow(this, rcValue);
    CKLVPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (!(m_nFlags & KLVPGItemHasEdit)) {
        if (edit.GetItem() == this) edit.HideWindow();
        return;
    }
    // A password is edited as itself (the edit masks it); its masked form would be taken back.
    edit.SetValue(m_bPassword ? m_strValue : GetViewValue());
    edit.Create(this, rcValue);
    // A constraint edit is made read-only, so the value can change only through the allowed
    // values.
    if (edit.GetSafeHwnd()) edit.SendMessage(EM_SETREADONLY, GetReadOnly() || m_bConstraintEdit);
}

void CKLVPropertyGridItem::OnDeselect() {
    // The focused button is cleared, the edit is committed or cancelled, then the in-place
    // controls are hidden.
    if (m_pGrid) m_pGrid->SetFocusedButton(nullptr);
    OnValidateEdit();
    for (int i = m_pInplaceControls->GetCount() - 1; i >= 0; --i) m_pInplaceControls->GetAt(i)->OnHide();
}

BOOL CKLVPropertyGridItem::OnChar(UINT nChar) {
    // Typing on a row with an edit opens the edit and passes the key on, so the first keystroke
    // replaces the selected text. Tab only moves the focus into it, and Escape is not taken.
    if ((m_nFlags & KLVPGItemHasEdit) && nChar != VK_ESCAPE) {
        OnSelect();
        CKLVPropertyGridInplaceEdit& edit = GetInplaceEdit();
        if (edit.GetItem() == this && edit.GetSafeHwnd() && edit.IsWindowVisible()) {
            edit.SetFocus();
            edit.SetSel(0, -1);
            if (nChar != VK_TAB) edit.SendMessage(WM_CHAR, nChar);
        }
        return TRUE;
    }
    // Without an edit, Tab moves navigation on when the item has buttons.
    if (nChar == VK_TAB && m_pInplaceButtons->GetCount() > 0 && GetGrid()) GetGrid()->Navigate(1, TRUE, this);
    return FALSE;
}

// The value after the current one among the allowed values, past the last back to the first.
void CKLVPropertyGridItem::StepConstraint() {
    // With no allowed values, or when the owner refuses the edit, nothing changes.
    if (m_pConstraints->GetCount() == 0 || !OnRequestEdit()) return;
    // The match is case-insensitive. Example: 3 values with the current one at 2 gives 3, which
    // wraps to 0. A value not in the list gives -1+1 = 0, the first.
    int nIndex = m_pConstraints->FindConstraint(m_strValue) + 1;
    if (nIndex >= m_pConstraints->GetCount()) nIndex = 0;
    CString strValue = m_pConstraints->GetAt(nIndex);
    // The owner may refuse or rewrite the value. m_nCurrent still takes the stepped index.
    if (!OnAfterEdit(strValue)) return;
    m_pConstraints->m_nCurrent = nIndex;
    OnValueChanged(strValue);
}

void CKLVPropertyGridItem::OnLButtonDblClk(UINT, CPoint point) {
    // Double-click order: on a button the item is only selected again, a parent row toggles, a row
    // without an edit steps its value, and a row with an edit tries the next allowed value.
    if (IsInplaceButtonsVisible() && m_pInplaceButtons->HitTest(point)) {
        OnSelect();
        return;
    }
    if (HasChilds()) {
        if (m_bExpanded) Collapse();
        else Expand();
        return;
    }
    OnSelect();
    if (!(m_nFlags & KLVPGItemHasEdit)) {
        if (!GetReadOnly()) StepConstraint();
        return;
    }
    CKLVPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (edit.GetItem() != this || !edit.GetSafeHwnd() || !edit.IsWindowVisible()) return;
    edit.SetFocus();
    // When the edit picks another allowed value, it is validated at once so the choice is applied.
    // Otherwise all text is selected.
    if (!GetReadOnly() && edit.SelectConstraint(1, TRUE)) OnValidateEdit();
    else edit.SetSel(0, -1);
}

BOOL CKLVPropertyGridItem::OnLButtonDown(UINT, CPoint point) {
    // This is read before Select. A first click on a button of an unselected row only selects the
    // row, unless buttons are always shown.
    const BOOL bWasSelected = IsSelected();
    if (m_nIndex >= 0) Select();
    if (IsInplaceButtonsVisible()) {
        if (CKLVPropertyGridInplaceButton* pButton = m_pInplaceButtons->HitTest(point)) {
            const BOOL bAll = GetGrid() && GetGrid()->m_bShowInplaceButtonsAlways;
            if (bWasSelected || bAll) pButton->OnLButtonDown(0, point);
            return TRUE;
        }
    }
    // Example: a property at indent 2 gives x0 14 and a box at 14..28. A category at the same
    // indent sits one width further right.
    const int x0 = (m_bCategory ? m_nIndent : m_nIndent - 1) * nIndentWidth;
    if (point.x >= x0 && point.x <= x0 + nIndentWidth) {
        if (m_bExpanded) Collapse();
        else Expand();
        return TRUE;
    }
    if ((m_nFlags & KLVPGItemHasEdit) && GetValueRect().PtInRect(point)) {
        // The just-shown edit takes the click that selected the row.
        ::mouse_event(::GetSystemMetrics(SM_SWAPBUTTON) ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    }
    return TRUE;
}

void CKLVPropertyGridItem::OnInplaceButtonDown(CKLVPropertyGridInplaceButton* pButton) {
    if (GetReadOnly()) return;
    // A result of 1 from the owner means it handled the button itself.
    if (Notify(KLV_PGN_INPLACEBUTTONDOWN, reinterpret_cast<LPARAM>(pButton)) == 1) return;
    if (pButton->GetID() != KLV_IDC_PG_COMBOBUTTON || m_pConstraints->GetCount() == 0 || !OnRequestEdit()) return;
    // The list is placed against the whole row rect.
    GetInplaceList().Create(this, GetItemRect());
    if (AfxGetSafeHwnd(m_pGrid)) m_pGrid->Invalidate(FALSE);
}
