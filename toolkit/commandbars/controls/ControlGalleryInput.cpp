// SPDX-License-Identifier: Apache-2.0
// The gallery's keys, wheel and mouse: moving the selection by rows, columns and groups, the
// press and release of an item, the scroll bar's parts, and the hover preview told to the site.
#include "toolkit/commandbars/controls/ControlGallery.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controls/ComboBoxGalleryPopupBar.h"
#include "toolkit/commandbars/controls/ControlGalleryItems.h"

namespace {

BOOL IsKeyDown(int nKey) { return ::GetKeyState(nKey) < 0; }

}  // namespace

BOOL CKLVControlGallery::OnHookKeyDown(UINT nChar, LPARAM) {
    // Shown as a button, the control leaves the keys to the popup handling.
    if (IsShowAsButton()) return FALSE;
    // The key cases below read m_arrLayout by index, so the layout must match the items first.
    SyncLayout();
    // Left and right follow the reading order of a right-to-left bar.
    if (m_pParent && m_pParent->GetSafeHwnd() && (m_pParent->GetExStyle() & WS_EX_LAYOUTRTL)) {
        if (nChar == VK_LEFT)
            nChar = VK_RIGHT;
        else if (nChar == VK_RIGHT)
            nChar = VK_LEFT;
    }
    // nNext starts at the current item, so a case that finds nothing keeps the selection where it
    // is.
    const int nCurrent = m_nSelectedItem;
    int nNext = nCurrent;
    switch (nChar) {
    case VK_TAB: {
        const int nDirection = IsKeyDown(VK_SHIFT) ? -1 : 1;
        nNext = GetNextSelectable(nCurrent, nDirection);
        // Past the last (or before the first) item the bar moves on to its next control.
        if (nNext < 0 || (nDirection > 0 ? nNext <= nCurrent : nNext >= nCurrent)) return FALSE;
        break;
    }
    case VK_RETURN:
        ExecuteItem();
        return TRUE;
    case VK_LEFT:
    case VK_RIGHT: nNext = GetNextInRow(nCurrent, nChar == VK_RIGHT ? 1 : -1); break;
    case VK_UP:
    case VK_DOWN:
        nNext = GetNextInColumn(nCurrent, nChar == VK_DOWN ? 1 : -1);
        // With no item above or below, the key stays unhandled.
        if (nNext < 0) return FALSE;
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // About a page: down the column while the next item still lies within a page.
        const int nDirection = nChar == VK_NEXT ? 1 : -1;
        const int nPage = GetItemsRect().Height();
        // With no selection the page is measured from the top of the grid.
        const int nFrom = nCurrent >= 0 ? m_arrLayout[static_cast<size_t>(nCurrent)].rc.top : 0;
        for (int i = GetNextInColumn(nCurrent, nDirection); i >= 0; i = GetNextInColumn(i, nDirection)) {
            // For example, with a page of 120, the current row at 40 and column items at 80, 140
            // and 200, the loop stops at 200 (160 away) and selects the item at 140.
            if (abs(m_arrLayout[static_cast<size_t>(i)].rc.top - nFrom) > nPage) break;
            nNext = i;
        }
        if (nNext < 0) return FALSE;
        break;
    }
    // Home and End pick the first and last selectable items by walking from -1 in each direction.
    case VK_HOME: nNext = GetNextSelectable(-1, 1); break;
    case VK_END: nNext = GetNextSelectable(-1, -1); break;
    default: return FALSE;
    }
    SetSelectedItem(nNext);
    return TRUE;
}

BOOL CKLVControlGallery::OnHookMouseWheel(short zDelta) {
    if (IsShowAsButton()) return FALSE;
    CKLVControlGalleryItems* pItems = GetItems();
    // Without items the line is 0 and the wheel does not move the view.
    const int nLine = pItems ? pItems->GetItemSize().cy : 0;
    // The division comes first. One notch (120) scrolls three item heights, for example 60 pixels
    // for 20-pixel items. A partial delta under 120 gives 0.
    SetScrollPos(m_nScrollPos - zDelta / WHEEL_DELTA * 3 * nLine);
    return TRUE;
}

void CKLVControlGallery::OnMouseMove(CPoint pt) {
    if (IsShowAsButton()) {
        CKLVControlPopup::OnMouseMove(pt);
        return;
    }
    // The point (-1, -1) stands for the mouse leaving: the hot scroll part is cleared and a hover
    // preview ends.
    if (pt == CPoint(-1, -1)) {
        if (m_nHotPart != partNone) {
            m_nHotPart = partNone;
            RedrawScrollBar();
        }
        EndHoverPreview();
        return;
    }
    SyncLayout();
    // Items are hovered only when the point is on no scroll-bar part.
    const int nHotPart = m_bShowScrollBar ? HitTest(pt) : partNone;
    if (nHotPart != m_nHotPart) {
        m_nHotPart = nHotPart;
        RedrawScrollBar();
    }
    if (nHotPart == partNone) OnMouseMoveItems(pt);
}

void CKLVControlGallery::OnMouseMoveItems(CPoint pt) {
    const int nIndex = HitTestItem(pt);
    // A selection the keys made stays while the mouse is over no item.
    if (nIndex < 0 && m_bKeyboardSelected) return;
    HoverItem(nIndex);
}

void CKLVControlGallery::HoverItem(int nIndex) {
    // The same item already hovered and shown needs nothing. A keyboard or hidden selection of it
    // is taken over by the mouse.
    if (nIndex == m_nSelectedItem && !m_bKeyboardSelected && !m_bHideSelection) return;
    const BOOL bChanged = nIndex != m_nSelectedItem;
    MoveSelection(nIndex, FALSE);
    // While previewing, the site hears each new item at once, and a move off every item ends the
    // preview.
    if (m_bPreview) {
        if (nIndex < 0) {
            m_bPreview = FALSE;
            NotifySite(notifyPreviewEnd);
        } else if (bChanged) {
            NotifySite(notifyPreviewChange);
        }
        return;
    }
    // The preview opens when the mouse rests on an item.
    if (nIndex >= 0 && m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->SetTimer(CKLVCommandBar::timerHover, nHoverDelay, nullptr);
}

void CKLVControlGallery::CloseBarPopup() {
    // Only a visible selection made by the mouse starts a preview, and only while this control is
    // the bar's selected control.
    const BOOL bHovered = m_nSelectedItem >= 0 && !m_bKeyboardSelected && !m_bHideSelection;
    if (!m_bPreview && bHovered && m_pParent && m_pParent->GetControl(m_pParent->m_nSelected) == this) {
        m_bPreview = TRUE;
        NotifySite(notifyPreviewStart);
        // The change follows the start so the site learns which item is previewed.
        NotifySite(notifyPreviewChange);
    }
    CKLVControlPopup::CloseBarPopup();
}

void CKLVControlGallery::EndHoverPreview() {
    // A selection the keys made is kept when the mouse leaves.
    if (m_nSelectedItem < 0 || m_bKeyboardSelected) return;
    // The index stays but is drawn unselected, which lets HoverItem show the same item again on
    // return.
    m_bHideSelection = TRUE;
    m_bKeyboardSelected = FALSE;
    CKLVControlGalleryItems* pItems = GetItems();
    if (pItems && pItems->m_bRedrawItemsOnSelect)
        RedrawItems(m_nSelectedItem, -1);
    else
        RedrawControl();
    if (!m_bPreview) return;
    // The site is told of the change before the end of the preview.
    NotifySite(notifyPreviewChange);
    m_bPreview = FALSE;
    NotifySite(notifyPreviewEnd);
}

void CKLVControlGallery::OnClick(BOOL bKeyboard, CPoint pt) {
    if (IsShowAsButton()) {
        CKLVControlPopup::OnClick(bKeyboard, pt);
        return;
    }
    if (IsCustomizeMode()) {
        OnCustomizeMouseDown(pt);
        return;
    }
    if (!GetEnabled()) return;
    if (bKeyboard) {
        ExecuteItem();
        return;
    }
    // The hot part and hovered item are brought up to the click point before deciding what was
    // clicked.
    OnMouseMove(pt);
    // The part past the scroll bar opens this control's popup on the bar.
    if (m_nHotPart == partBeyond) {
        if (m_pParent) m_pParent->SetPopuped(m_nIndex);
        return;
    }
    if (m_nHotPart != partNone) {
        if (m_pParent && m_pParent->GetSafeHwnd()) PerformTrackInit(m_pParent->GetSafeHwnd(), pt, IsKeyDown(VK_SHIFT));
        return;
    }
    // A click on the items closes another control's open popup.
    if (m_pParent && m_pParent->m_nPopuped >= 0 && m_pParent->m_nPopuped != m_nIndex) m_pParent->SetPopuped(-1);
    // Only an item hovered by the mouse is pressed. Executing waits for the release.
    if (m_nSelectedItem >= 0 && !m_bKeyboardSelected) {
        m_bItemPressed = TRUE;
        RedrawControl();
    }
}

void CKLVControlGallery::OnMouseRelease(CPoint pt) {
    if (IsShowAsButton()) {
        CKLVControlPopup::OnMouseRelease(pt);
        return;
    }
    // A release executes only after a press that began on an item.
    if (!m_bItemPressed) return;
    m_bItemPressed = FALSE;
    RedrawControl();
    ExecuteItem();
}

void CKLVControlGallery::ExecuteItem() {
    // In a combo box's drop-down the combo box takes the item and executes.
    if (auto* pDropDown = DYNAMIC_DOWNCAST(CKLVControlComboBoxGalleryPopupBar, m_pParent)) {
        pDropDown->OnGalleryItemChosen();
        return;
    }
    OnExecute();
}
