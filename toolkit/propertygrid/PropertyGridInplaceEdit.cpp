// SPDX-License-Identifier: Apache-2.0
#include "toolkit/propertygrid/PropertyGridInplaceEdit.h"

#include "toolkit/propertygrid/PropertyGrid.h"
#include "toolkit/propertygrid/PropertyGridInplaceButton.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridPaintManager.h"
#include "toolkit/propertygrid/PropertyGridView.h"

namespace {

// Style bits that an existing window takes without being created again.
const DWORD kKeptStyles = WS_CHILD | WS_VISIBLE | ES_READONLY | ES_CENTER | ES_RIGHT;

// GetKeyState sets the high bit while the key is held down.
BOOL IsKeyDown(int nVirtKey) { return (::GetKeyState(nVirtKey) & 0x8000) != 0; }

// A mask character of 0 would turn the password style off and show the text in clear.
char PasswordChar(char chPrompt) { return chPrompt ? chPrompt : '*'; }

}  // namespace

CKLVPropertyGridInplaceEdit::~CKLVPropertyGridInplaceEdit() {
    if (GetSafeHwnd()) DestroyWindow();
}

// Only stores the text; Create shows it and Escape puts it back.
void CKLVPropertyGridInplaceEdit::SetValue(LPCTSTR lpszValue) { m_strValue = lpszValue; }

void CKLVPropertyGridInplaceEdit::HideWindow() {
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

BOOL CKLVPropertyGridInplaceEdit::CreateEdit(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CEdit::Create(dwStyle, rect, pParentWnd, nID);
}

void CKLVPropertyGridInplaceEdit::Create(CKLVPropertyGridItem* pItem, CRect rect) {
    CKLVPropertyGridView* pView = pItem->GetGridView();
    if (!AfxGetSafeHwnd(pView)) return;
    m_pGrid = pView;
    m_pItem = pItem;
    // m_bEditMode stays FALSE until the end, so the text and mask set below send no
    // KLV_PGN_EDIT_CHANGED.
    m_bEditMode = m_bCreated = m_bCancel = FALSE;
    const DWORD dwStyle = pItem->GetEditStyle();
    // An existing window is reused when its style differs from the item's only in kKeptStyles
    // bits; any other differing bit, such as ES_PASSWORD or ES_MULTILINE, makes it be created
    // again. An RTL layout change also sets m_bDelayCreate.
    if (GetSafeHwnd() && ((GetStyle() ^ dwStyle) & ~kKeptStyles)) m_bDelayCreate = TRUE;
    if (m_bDelayCreate && GetSafeHwnd()) DestroyWindow();
    // If creation fails, the edit stays hidden and m_bEditMode stays FALSE.
    if (!GetSafeHwnd() && !CreateEdit(dwStyle, rect, pView, 0)) return;
    m_bDelayCreate = FALSE;
    if (pItem->m_bPassword) SendMessage(EM_SETPASSWORDCHAR, static_cast<BYTE>(PasswordChar(pItem->m_chPrompt)));
    CKLVPropertyGridItemMetrics* pMetrics = pItem->GetMetrics(TRUE, FALSE);
    // Without metrics the limit is 0, which the edit control treats as its largest limit.
    SendMessage(EM_LIMITTEXT, pMetrics ? static_cast<WPARAM>(pMetrics->m_nMaxLength) : 0);
    if (CKLVPropertyGridPaintManager* pPaintManager = pView->GetPaintManager())
        SetFont(pPaintManager->GetItemFont(pItem, TRUE), TRUE);
    SetWindowText(m_strValue);
    // Shown without activation and without changing the z-order, so the view keeps its place.
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(3, 3));
    SetUseMask(pItem->m_bUseMask);
    if (pItem->m_bUseMask) {
        SetEditMask(pItem->m_strMask, pItem->m_strLiteral, m_strValue);
        SetPromptChar(pItem->m_chPrompt);
    }
    // From here on, EN_CHANGE is passed to the grid.
    m_bEditMode = TRUE;
}

void CKLVPropertyGridInplaceEdit::SetPromptChar(char chPrompt, BOOL bRedraw) {
    if (chPrompt == m_chPrompt) return;
    // With no redraw or no window, only the character is recorded.
    if (!bRedraw || !GetSafeHwnd()) {
        m_chPrompt = chPrompt;
        return;
    }
    int nStart = 0, nEnd = 0;
    // The selection is read before the text is rewritten and set again after it, so the caret
    // keeps its place.
    GetSel(nStart, nEnd);
    PadWorkingText();
    CorrectPosition(nStart);
    CorrectPosition(nEnd);
    // Keeps the selection from running backwards after correction.
    if (nEnd < nStart) nEnd = nStart;
    m_strDefault.Replace(m_chPrompt, chPrompt);
    m_strWindowText.Replace(m_chPrompt, chPrompt);
    SetWindowText(m_strWindowText);
    SetSel(nStart, nEnd);
    // Updated last, because the Replace calls above still need the old character.
    m_chPrompt = chPrompt;
}

// Unbinds the edit, and resetting m_clrBack to -1 makes the next OnCtlColor build a new brush; the
// window is hidden but kept for reuse.
void CKLVPropertyGridInplaceEdit::DestroyItem() {
    m_pItem = nullptr;
    m_pGrid = nullptr;
    m_strValue.Empty();
    m_brBack.DeleteObject();
    m_clrBack = COLORREF(-1);
    HideWindow();
}

// Example with three values: current 2 and step +1 gives 0 when cycling, or stays at 2 (still
// TRUE) when not; current 0 and step -1 with cycling gives 2.
BOOL CKLVPropertyGridInplaceEdit::SelectConstraint(int nStep, BOOL bCycle) {
    if (!m_pItem || !GetSafeHwnd()) return FALSE;
    CKLVPropertyGridItemConstraints* pConstraints = m_pItem->GetConstraints();
    const int nCount = pConstraints->GetCount();
    CString strText;
    GetWindowText(strText);
    const int nCurrent = pConstraints->FindConstraint(strText);
    // Text that matches none of the allowed values returns FALSE and is left unchanged.
    if (nCount == 0 || nCurrent < 0) return FALSE;
    int nIndex = nCurrent + nStep;
    if (nIndex >= nCount) nIndex = bCycle ? 0 : nCount - 1;
    if (nIndex < 0) nIndex = bCycle ? nCount - 1 : 0;
    SetWindowText(pConstraints->GetAt(nIndex));
    pConstraints->SetCurrent(nIndex);
    return TRUE;
}

void CKLVPropertyGridInplaceEdit::SelectAllAndScroll() {
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

void CKLVPropertyGridInplaceEdit::FocusView() {
    if (AfxGetSafeHwnd(m_pGrid)) m_pGrid->SetFocus();
}

BOOL CKLVPropertyGridInplaceEdit::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && CWnd::PreTranslateMessage(pMsg)) return TRUE;
    return CKLMaskEditT::PreTranslateMessage(pMsg);
}

// TRUE when the key was handled here.
BOOL CKLVPropertyGridInplaceEdit::OnEditKeyDown(UINT nChar, BOOL bSystem) {
    // With no item, ordinary keys are swallowed and system keys are passed on.
    if (!m_pItem) return !bSystem;
    if (bSystem) {
        // Alt+Down or Alt+Up opens the drop-down button, and FALSE lets the default handling go
        // on.
        if (nChar == VK_DOWN || nChar == VK_UP)
            if (CKLVPropertyGridInplaceButton* pButton = m_pItem->GetInplaceButtons()->Find(KLV_IDC_PG_COMBOBUTTON))
                m_pItem->OnInplaceButtonDown(pButton);
        return FALSE;
    }
    switch (nChar) {
    case VK_TAB:
        // Navigate is passed FALSE as its second argument while Shift is held down.
        if (m_pGrid && m_pGrid->m_pGrid) m_pGrid->m_pGrid->Navigate(1, !IsKeyDown(VK_SHIFT), m_pItem);
        return TRUE;
    case VK_ESCAPE:
        // Escape marks the edit as cancelled and restores the stored text; the WM_CHAR for Escape
        // that follows then focuses the view.
        m_bCancel = TRUE;
        SetWindowText(m_strValue);
        return TRUE;
    // Enter is only consumed here; its WM_CHAR moves the focus to the view.
    case VK_RETURN: return TRUE;
    case VK_F4:
        if (CKLVPropertyGridInplaceButton* pButton = m_pItem->GetInplaceButtons()->Find(KLV_IDC_PG_COMBOBUTTON))
            m_pItem->OnInplaceButtonDown(pButton);
        return TRUE;
    case VK_DOWN:
    case VK_UP:
        // Up and Down step through the allowed values without wrapping; a read-only item or text
        // that matches no value falls through to the normal handling.
        if (!m_pItem->GetReadOnly() && SelectConstraint(nChar == VK_DOWN ? 1 : -1, FALSE)) {
            SelectAllAndScroll();
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// Only called when there is at least one value, so the modulo below never divides by zero.
BOOL CKLVPropertyGridInplaceEdit::SelectByFirstChar(UINT nChar) {
    CKLVPropertyGridItemConstraints* pConstraints = m_pItem->GetConstraints();
    const int nCount = pConstraints->GetCount();
    CString strText;
    GetWindowText(strText);
    int nStart = pConstraints->FindConstraint(strText);
    // Text that matches no value starts the scan at index 0.
    if (nStart < 0) nStart = nCount - 1;
    const int nTyped = ::tolower(static_cast<unsigned char>(nChar));
    // The scan stops before it comes back to nStart, so the current value is never picked again.
    // Example: with Red, Green, Blue and current Red, typing b checks Green and then picks Blue.
    // The comparison ignores case.
    for (int nIndex = (nStart + 1) % nCount; nIndex != nStart; nIndex = (nIndex + 1) % nCount) {
        const CString strConstraint = pConstraints->GetAt(nIndex);
        if (strConstraint.IsEmpty() || ::tolower(static_cast<unsigned char>(strConstraint[0])) != nTyped) continue;
        SetWindowText(strConstraint);
        pConstraints->SetCurrent(nIndex);
        SelectAllAndScroll();
        return TRUE;
    }
    return FALSE;
}

// TRUE when the character was handled (or dropped) here.
BOOL CKLVPropertyGridInplaceEdit::OnEditChar(UINT nChar) {
    // The Tab character is dropped, because its key-down already moved to another item.
    if (nChar == VK_TAB) return TRUE;
    if (nChar == VK_RETURN) {
        // A multiline edit that wants Enter keeps the newline.
        if (GetStyle() & ES_WANTRETURN) return FALSE;
        FocusView();
        return TRUE;
    }
    if (nChar == VK_ESCAPE) {
        FocusView();
        return TRUE;
    }
    // For constraint-edit items, every other character only selects by its first letter and is
    // never inserted, even when no value matches it.
    if (m_pItem && !m_pItem->GetReadOnly() && m_pItem->m_bConstraintEdit && m_pItem->GetConstraints()->GetCount() > 0) {
        SelectByFirstChar(nChar);
        return TRUE;
    }
    return FALSE;
}

HBRUSH CKLVPropertyGridInplaceEdit::OnCtlColor(HDC hDC) {
    CKLVPropertyGridPaintManager* pPaintManager = m_pGrid ? m_pGrid->GetPaintManager() : nullptr;
    if (!m_pItem || !pPaintManager) return nullptr;
    ::SetTextColor(hDC, pPaintManager->GetItemTextColor(m_pItem, TRUE));
    const COLORREF clrBack = pPaintManager->GetItemBackColor(m_pItem, TRUE);
    // The brush is cached and created again only when the back color changes.
    if (clrBack != m_clrBack || !m_brBack.GetSafeHandle()) {
        m_brBack.DeleteObject();
        m_brBack.CreateSolidBrush(clrBack);
        m_clrBack = clrBack;
    }
    ::SetBkColor(hDC, clrBack);
    return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

BOOL CKLVPropertyGridInplaceEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Handles the WM_CTLCOLOR* messages that the parent passes back to this edit; without an item
    // or paint manager, the base handling colors it.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        HBRUSH hBrush = OnCtlColor(reinterpret_cast<HDC>(wParam));
        if (!hBrush) return CKLMaskEditT::OnChildNotify(message, wParam, lParam, pResult);
        if (pResult) *pResult = reinterpret_cast<LRESULT>(hBrush);
        return TRUE;
    }
    if (message != WM_COMMAND) return CKLMaskEditT::OnChildNotify(message, wParam, lParam, pResult);
    switch (HIWORD(wParam)) {
    case EN_SETFOCUS:
        if (m_pGrid) m_pGrid->Invalidate(FALSE);
        // The owner can refuse the edit through OnRequestEdit, and then the focus goes back to the
        // view; m_bCreated is set in both cases.
        if (m_pItem && !m_pItem->OnRequestEdit()) FocusView();
        m_bCreated = TRUE;
        return TRUE;
    case EN_KILLFOCUS:
        // Losing the focus is the point where the typed text is validated.
        if (m_pItem) m_pItem->OnValidateEdit();
        if (AfxGetSafeHwnd(m_pGrid)) m_pGrid->Invalidate(FALSE);
        return TRUE;
    case EN_CHANGE:
        if (m_bEditMode && m_pItem && m_pItem->GetGrid())
            m_pItem->GetGrid()->SendNotifyMessage(KLV_PGN_EDIT_CHANGED, reinterpret_cast<LPARAM>(this));
        return TRUE;
    default: return CKLMaskEditT::OnChildNotify(message, wParam, lParam, pResult);
    }
}

LRESULT CKLVPropertyGridInplaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Key-downs that were not handled go to OnKeyDown and not to the base window procedure;
        // system keys fall through to the base procedure.
        if (OnEditKeyDown(static_cast<UINT>(wParam), message == WM_SYSKEYDOWN)) return 0;
        if (message == WM_KEYDOWN) {
            OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            return 0;
        }
        break;
    case WM_CHAR:
        if (OnEditChar(static_cast<UINT>(wParam))) return 0;
        if (TypePromptAsBlank(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) return 0;
        OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_LBUTTONUP: {
        // The base handler runs first, so the caret is moved only after the click has placed it.
        const LRESULT nResult = CKLMaskEditT::WindowProc(message, wParam, lParam);
        MoveCaretBehindText();
        return nResult;
    }
    case WM_LBUTTONDBLCLK:
        // A double-click steps to the next allowed value, wrapping at the end, and then focuses
        // the view.
        if (m_pItem && !m_pItem->GetReadOnly() && SelectConstraint(1, TRUE)) {
            FocusView();
            return 0;
        }
        break;
    // Tab, Enter and Escape reach this edit instead of being used for dialog navigation.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_STYLECHANGED:
        if (wParam == static_cast<WPARAM>(GWL_EXSTYLE)) {
            const auto* pStyles = reinterpret_cast<const STYLESTRUCT*>(lParam);
            // Switching the RTL layout hides the edit and makes the next Create build a new
            // window.
            if ((pStyles->styleOld ^ pStyles->styleNew) & WS_EX_LAYOUTRTL) {
                HideWindow();
                m_bDelayCreate = TRUE;
            }
        }
        break;
    default: break;
    }
    return CKLMaskEditT::WindowProc(message, wParam, lParam);
}
