// SPDX-License-Identifier: Apache-2.0
// The combo box: its list, the notifications of choosing, the field's typing and completion,
// keys, the wheel and the saved keys.
#include "toolkit/commandbars/controls/ControlComboBox.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/FlagScope.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/PropExchange.h"
#include "toolkit/common/StartupRegistrations.h"

#include <shlwapi.h>

KLV_IMPLEMENT_SERIAL(CKLVControlComboBox, CKLVControlPopup)
IMPLEMENT_DYNAMIC(CKLVControlComboBoxEditCtrl, CKLVControlEditCtrl)

CKLVControlComboBox::CKLVControlComboBox() {
    m_nType = typeComboBox;
    // This matches the default the "Width" key uses in DoPropExchange.
    m_nWidth = 100;
    auto* pList = new CKLVControlComboBoxList;
    pList->CreateListBox();
    SetCommandBar(pList);
    // Each combo box starts with a standard list as its drop-down. The creation reference is
    // dropped once SetCommandBar holds it.
    pList->InternalRelease();
}

CKLVControlComboBox::~CKLVControlComboBox() {
    // GetList is null when the drop-down is of another kind, and then no window is destroyed here.
    if (CKLVControlComboBoxList* pList = GetList()) pList->DestroyWindow();
}

BOOL CKLVControlComboBox::IsCaptionVisible() const {
    if (IsOnPopupBar()) return TRUE;
    if (GetCaption().IsEmpty()) return FALSE;
    const int nStyle = GetStyle();
    // Off a popup bar, the caption shows only when it is non-empty and either a caption style or
    // the label combo style is set.
    if (nStyle == styleCaption || nStyle == styleIconAndCaption || nStyle == styleCaptionBelow) return TRUE;
    return m_nComboStyle == styleLabel;
}

BOOL CKLVControlComboBox::IsEqual(CKLVControl* pOther) {
    return CKLVControlPopup::IsEqual(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CKLVControlComboBox));
}

void CKLVControlComboBox::SetParent(CKLVCommandBar* pParent) {
    CKLVControlEditField<CKLVControlPopup>::SetParent(pParent);
    CKLVCommandBar* pList = m_pCommandBar;
    if (!pParent || !pList) return;
    CWnd* pSite = pParent->GetSite();
    // The list window's owner becomes the new parent's site window. This happens only when both
    // windows exist.
    if (pList->GetSafeHwnd() && pSite && pSite->GetSafeHwnd())
        ::SetWindowLongPtrA(pList->GetSafeHwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pSite->GetSafeHwnd()));
}

void CKLVControlComboBox::SetDropDownListStyle(BOOL bDropDown) {
    m_bDropDown = bDropDown;
    if (!bDropDown) {
        // Turning DropDown off removes the field's window and object. Turning it on only makes the
        // object, not its window. In both cases the layout is redone.
        DestroyEditWindow();
        delete m_pEdit;
        m_pEdit = nullptr;
    } else if (!m_pEdit) {
        m_pEdit = CreateEditCtrl();
        m_pEdit->m_pControl = this;
    }
    m_bRefreshPending = TRUE;
    DelayLayoutParent();
}

int CKLVControlComboBox::AddString(const CString& strText) {
    CKLVControlComboBoxList* pList = GetList();
    return pList ? pList->AddString(strText) : LB_ERR;
}

// ---------------------------------------------------------------------------------------------
// The list and its selection.

int CKLVControlComboBox::GetCurSel() const {
    CKLVControlComboBoxPopupBar* pPopup = GetComboPopup();
    // While the drop-down has a window, its selection is the truth. Otherwise the value SetCurSel
    // stored is used.
    return pPopup && pPopup->GetSafeHwnd() ? pPopup->GetCurSel() : m_nCurSel;
}

void CKLVControlComboBox::SetCurSel(int nIndex) {
    // Setting the current index again changes nothing and sends no CBN_SELCHANGE.
    if (GetCurSel() == nIndex) return;
    m_nCurSel = nIndex;
    if (CKLVControlComboBoxPopupBar* pPopup = GetComboPopup()) pPopup->SetCurSel(nIndex);
    OnSelChanged();
}

CString CKLVControlComboBox::GetListText() const {
    CKLVControlComboBoxPopupBar* pPopup = GetComboPopup();
    CString strText;
    const int nSelected = pPopup ? pPopup->GetCurSel() : -1;
    // A popup with no current item leaves the text empty.
    if (nSelected >= 0) pPopup->GetText(nSelected, strText);
    return strText;
}

CString CKLVControlComboBox::GetText() const { return m_bDropDown ? GetEditText() : GetListText(); }

void CKLVControlComboBox::OnSelChanged() {
    {
        // The lock makes OnEditChanged and SyncListWithText ignore this text change, so choosing
        // an item does not search the list again. The scope ends before the site is notified.
        CKLVFlagScope lock(m_bChangeLock);
        SetEditText(GetListText());
    }
    RedrawParent(FALSE);
    NotifySite(CBN_SELCHANGE);
}

void CKLVControlComboBox::SyncListWithText() {
    CKLVControlComboBoxPopupBar* pPopup = GetComboPopup();
    if (m_bChangeLock || !m_pEdit || !m_pEdit->GetSafeHwnd() || !pPopup) return;
    const CString strText = GetEditText();
    // For items "Apple" and "Apricot", the text "Ap" matches neither exactly. Apple goes to the
    // top and the selection becomes -1.
    const int nExact = pPopup->FindStringExact(0, strText);
    if (nExact >= 0) {
        pPopup->SetCurSel(nExact);
        return;
    }
    pPopup->SetTopIndex(pPopup->FindString(0, strText));
    pPopup->SetCurSel(-1);
}

void CKLVControlComboBox::CloseList() {
    if (m_bPopuped && m_pParent) m_pParent->SetPopuped(-1);
}

BOOL CKLVControlComboBox::OnSetPopup(BOOL bPopup) {
    if (bPopup) {
        // Opening clears the commit mark and saves the selection to restore on cancel. It also
        // hides the shell's suggestion list and gives the field the focus.
        m_bCommitted = FALSE;
        m_nSavedSelection = GetCurSel();
        if (m_pAutoComplete && m_pAutoComplete->GetDropDown()) ::ShowWindow(m_pAutoComplete->GetDropDown(), SW_HIDE);
        if (m_pEdit && m_pEdit->GetSafeHwnd() && ::GetFocus() != m_pEdit->GetSafeHwnd()) m_pEdit->SetFocus();
    } else if (!m_bCommitted && m_bPopuped) {
        const BOOL bHasEdit = m_pEdit && m_pEdit->GetSafeHwnd();
        if (!m_bFocused && !bHasEdit) SetCurSel(m_nSavedSelection);
        if (m_bFocused || bHasEdit) NotifySite(CBN_SELENDCANCEL);
    }
    return CKLVControlPopup::OnSetPopup(bPopup);
}

void CKLVControlComboBox::OnExecute() {
    const BOOL bHasEdit = m_pEdit && m_pEdit->GetSafeHwnd();
    // CBN_SELENDOK needs a selection and either an open list or a focused combo box without a
    // field window. Saving the selection and the commit mark keeps the later close from
    // cancelling.
    if (GetCurSel() >= 0 && (m_bPopuped || (!bHasEdit && m_bFocused))) NotifySite(CBN_SELENDOK);
    m_bCommitted = TRUE;
    m_nSavedSelection = GetCurSel();
    CKLVControlPopup::OnExecute();
}

// ---------------------------------------------------------------------------------------------
// Focus and typing.

void CKLVControlComboBox::NotifyFocus(BOOL bFocused) {
    if (bFocused) {
        // The selection at focus time is what Escape and a cancelled close return to.
        m_nSavedSelection = GetCurSel();
        m_bCommitted = FALSE;
        NotifySite(CBN_SETFOCUS);
        return;
    }
    NotifySite(CBN_KILLFOCUS);
    // Only a list-only combo box loses an uncommitted choice on leaving. With DropDown the typed
    // text stays.
    if (!m_bCommitted && !m_bPopuped && !m_bDropDown) {
        SetCurSel(m_nSavedSelection);
        NotifySite(CBN_SELENDCANCEL);
    }
}

void CKLVControlComboBox::OnKillFocus() {
    CKLVControlEditField<CKLVControlPopup>::OnKillFocus();
    if (m_bPopuped && m_pCommandBar) m_pCommandBar->SetTrackingMode(FALSE);
}

void CKLVControlComboBox::OnFieldRightButton() {
    CloseList();
    SetFocused(TRUE);
}

void CKLVControlComboBox::OnAutoSuggestShown() { CloseList(); }

void CKLVControlComboBox::OnEditChanged() {
    if (m_bChangeLock) return;
    CKLVControlComboBoxPopupBar* pPopup = GetComboPopup();
    // m_bCompleted stops a second completion until another key press. Delete and Backspace set it
    // so that deleting is not undone by completion.
    if (m_bAutoComplete && !m_bCompleted && m_pEdit && m_pEdit->GetSafeHwnd() && pPopup) {
        const CString strText = GetEditText();
        int nStart = 0, nEnd = 0;
        m_pEdit->GetSel(nStart, nEnd);
        // Completion runs only with the caret at the end and nothing selected.
        if (!strText.IsEmpty() && nStart == nEnd && nEnd == strText.GetLength()) {
            const int nFound = pPopup->FindString(0, strText);
            if (nFound >= 0) {
                CString strItem;
                pPopup->GetText(nFound, strItem);
                {
                    CKLVFlagScope lock(m_bChangeLock);
                    SetEditText(strItem);
                }
                // For "Ap" and "Apple", the field shows "Apple" with "ple" selected (SetSel(2,
                // 5)), so the next typed key replaces the completed part.
                m_pEdit->SetSel(strText.GetLength(), strItem.GetLength());
                m_pEdit->SendMessage(EM_SCROLLCARET);
                m_bCompleted = TRUE;
            }
        }
    }
    // This runs after completion, so the list follows the completed text. Every unlocked change
    // sends CBN_EDITCHANGE.
    SyncListWithText();
    NotifySite(CBN_EDITCHANGE);
}

// ---------------------------------------------------------------------------------------------
// Clicks, keys and the wheel.

void CKLVControlComboBox::OnClick(BOOL bKeyboard, CPoint pt) {
    // Clicks are ignored while the field is composing.
    if (m_pEdit && m_pEdit->m_bComposing) return;
    if (IsCustomizeMode() && m_pParent) {
        m_pParent->SetSelected(-1);
        OnCustomizeMouseDown(pt);
        return;
    }
    // From the keyboard, the first press focuses the field and the next press executes.
    if (bKeyboard && GetEnabled()) {
        if (m_bFocused)
            OnExecute();
        else
            SetFocused(TRUE);
        return;
    }
    // Clicking a focused combo box with its list open closes the list instead of opening it again.
    if (m_bPopuped && m_bFocused) {
        CloseList();
        return;
    }
    CKLVControlPopup::OnClick(bKeyboard, pt);
}

BOOL CKLVControlComboBox::OnHookMouseWheel(short zDelta) {
    CKLVControlComboBoxPopupBar* pPopup = GetComboPopup();
    if (!m_bFocused || m_bPopuped || m_pAutoComplete || !pPopup) return FALSE;
    // A negative delta steps as VK_DOWN and a positive one as VK_UP. This does nothing while the
    // list is open, the field is unfocused or a shell auto-complete object exists.
    pPopup->ProcessHookKeyDown(this, zDelta < 0 ? VK_DOWN : VK_UP, 0);
    return TRUE;
}

BOOL CKLVControlComboBox::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    if (!m_bFocused) return CKLVEdit::keyNotHandled;
    // Only a Delete or Backspace press leaves completion blocked. Any other key allows it again.
    m_bCompleted = nChar == VK_DELETE || nChar == VK_BACK;
    const BOOL bHasEdit = m_pEdit && m_pEdit->GetSafeHwnd();
    if (bHasEdit && m_pEdit->m_bComposing) return CKLVEdit::keyToEdit;
    const BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
    switch (nChar) {
    case VK_TAB:
        // Tab goes to the field only when the shell's auto-completion uses Tab.
        return m_pAutoComplete && (m_pAutoComplete->GetFlags() & SHACF_USETAB) ? CKLVEdit::keyToEdit : CKLVEdit::keyNotHandled;
    case VK_RETURN: return CKLVEdit::keyNotHandled;
    case VK_ESCAPE:
        CloseList();
        SetCurSel(m_nSavedSelection);
        // The list closes and the saved selection returns before RestoreOnEscape gives the result.
        return RestoreOnEscape();
    default: break;
    }
    if (bHasEdit && IsBarMnemonic(nChar)) return CKLVEdit::keyHandled;
    // F4, or Alt with Up or Down, opens or closes the list through the popup click, as a standard
    // combo box does.
    if ((nChar == VK_F4 && !bAlt) || ((nChar == VK_UP || nChar == VK_DOWN) && bAlt)) {
        CKLVControlPopup::OnClick(FALSE, CPoint(0, 0));
        return CKLVEdit::keyHandled;
    }
    if (PassKeyToAutoSuggest(nChar)) return CKLVEdit::keyHandled;
    const BOOL bListKey = nChar == VK_UP || nChar == VK_DOWN || nChar == VK_PRIOR || nChar == VK_NEXT;
    // Without a field window every key steps the list. With one, only Up, Down, Page Up and Page
    // Down without Alt do. Other keys go to the field.
    if (!bHasEdit || (bListKey && !bAlt)) {
        if (CKLVControlComboBoxPopupBar* pPopup = GetComboPopup()) {
            pPopup->ProcessHookKeyDown(this, nChar, lParam);
            return CKLVEdit::keyHandled;
        }
    }
    return bHasEdit ? m_pEdit->PassKeyToEdit(nChar, lParam) : CKLVEdit::keyToEdit;
}

// ---------------------------------------------------------------------------------------------
// Drawing the field the control shows itself.

int CKLVControlComboBox::AddIconWidth(int nWidth) const {
    if (m_nEditIconId <= 0) return nWidth;
    CKLVImageManagerIcon* pIcon = GetImageManager()->GetImage(static_cast<UINT>(m_nEditIconId), 0);
    // The 2-pixel gap matches the shift in DrawEditText. For example, a 16-pixel icon makes a
    // width of 100 into 118.
    return pIcon ? nWidth + pIcon->GetWidth() + 2 : nWidth;
}

void CKLVControlComboBox::DrawEditText(CDC* pDC, CRect rc) {
    const BOOL bEnabled = GetEnabled() != 0;
    CKLVColorManager* pColors = GetColorManager();
    if (bEnabled && m_bFocused)
        pDC->FillSolidRect(CRect(rc.left - 1, rc.top + 1, rc.right - 1, rc.bottom - 1), pColors->GetColor(COLOR_HIGHLIGHT));
    if (m_nEditIconId > 0) {
        if (CKLVImageManagerIcon* pIcon = GetImageManager()->GetImage(static_cast<UINT>(m_nEditIconId), 0)) {
            const CSize sz(pIcon->GetWidth(), pIcon->GetHeight());
            pIcon->DrawHandle(pDC, CPoint(rc.left, rc.top + (rc.Height() - sz.cy) / 2),
                              bEnabled ? pIcon->GetStateIcon(0) : pIcon->GetDisabledIcon(), sz);
            rc.left += sz.cx + 2;
        }
    }
    CString strText = GetListText();
    COLORREF clrText = !bEnabled ? pColors->GetColor(COLOR_GRAYTEXT)
                       : m_bFocused ? pColors->GetColor(COLOR_HIGHLIGHTTEXT)
                                    : pColors->GetColor(COLOR_WINDOWTEXT);
    // The hint shows in gray only for an empty, enabled, unfocused field.
    if (strText.IsEmpty() && bEnabled && !m_bFocused) {
        strText = GetEditHint();
        clrText = pColors->GetColor(COLOR_GRAYTEXT);
    }
    pDC->SetTextColor(clrText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strText, &rc, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

// ---------------------------------------------------------------------------------------------
// Copies and saved keys.

void CKLVControlComboBox::Copy(CKLVControl* pControl, BOOL bRecursive) {
    if (auto* pSource = DYNAMIC_DOWNCAST(CKLVControlComboBox, pControl)) {
        // The field is made or removed first so SetEditText has a field. The list is copied before
        // the selection, so the index refers to the copied items.
        SetDropDownListStyle(pSource->m_bDropDown);
        m_nComboStyle = pSource->m_nComboStyle;
        m_strEditHint = pSource->m_strEditHint;
        m_bAutoComplete = pSource->m_bAutoComplete;
        m_nEditIconId = pSource->m_nEditIconId;
        m_nDropDownItemCount = pSource->m_nDropDownItemCount;
        m_dwEditStyle = pSource->m_dwEditStyle;
        SetShellAutoCompleteFlags(pSource->m_dwShellAutoCompleteFlags);
        if (CKLVControlComboBoxList* pList = GetList()) pList->Copy(pSource->GetList());
        SetCurSel(pSource->GetCurSel());
        SetEditText(pSource->GetEditText());
    }
    // The list stays this control's own: the popup control would share the source's.
    CKLVControlButton::Copy(pControl, bRecursive);
}

void CKLVControlComboBox::DoPropExchange(CKLVPropExchange* pPX) {
    CKLVControlPopup::DoPropExchange(pPX);
    PX_Bool(pPX, "DropDown", m_bDropDown, TRUE);
    PX_Long(pPX, "Width", m_nWidth, 100);
    PX_Long(pPX, "ComboStyle", m_nComboStyle, 0);
    const UINT nSchema = pPX->GetSchema();
    // The flags pass through a long for the exchange and are applied with the setter only on load.
    long nAutoCompleteFlags = static_cast<long>(m_dwShellAutoCompleteFlags);
    // These keys are exchanged only from schema 9, and EditStyle only from schema 17.
    if (nSchema > 8) {
        PX_String(pPX, "EditHint", m_strEditHint, "");
        PX_Long(pPX, "ShellAutoCompleteFlags", nAutoCompleteFlags, 0);
        PX_Bool(pPX, "AutoComplete", m_bAutoComplete, FALSE);
        PX_Long(pPX, "EditIconId", m_nEditIconId, 0);
        PX_Long(pPX, "DropDownItemCount", m_nDropDownItemCount, 12);
    }
    if (nSchema > 16) {
        long nStyle = static_cast<long>(m_dwEditStyle);
        PX_Long(pPX, "EditStyle", nStyle, 0);
        m_dwEditStyle = static_cast<DWORD>(nStyle);
    }
    if (CKLVControlComboBoxList* pList = GetList()) pList->ExchangeItems(pPX);
    if (!pPX->IsLoading()) return;
    // On load, the field object is made or removed to match the DropDown value that was read.
    SetDropDownListStyle(m_bDropDown);
    SetShellAutoCompleteFlags(static_cast<DWORD>(nAutoCompleteFlags));
}
