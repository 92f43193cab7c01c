// SPDX-License-Identifier: Apache-2.0
#include "toolkit/propertygrid/PropertyGridInplaceButton.h"

#include "toolkit/common/ImageManager.h"
#include "toolkit/propertygrid/PropertyGrid.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridPaintManager.h"
#include "toolkit/propertygrid/PropertyGridView.h"

#include <algorithm>

// The default width is the system's horizontal scroll thumb width (SM_CXHTHUMB), so a button
// matches the look of a scroll bar arrow.
CKLVPropertyGridInplaceButton::CKLVPropertyGridInplaceButton(UINT nID)
    : m_nID(nID), m_nWidth(::GetSystemMetrics(SM_CXHTHUMB)) {}

// The hot and focused state are kept in the view, so a button with no view, as after Release, is
// neither hot nor focused.
BOOL CKLVPropertyGridInplaceButton::IsHot() const { return m_pView && m_pView->m_pHotButton == this; }
BOOL CKLVPropertyGridInplaceButton::IsFocused() const { return m_pView && m_pView->m_pFocusedButton == this; }

CKLVImageManagerIcon* CKLVPropertyGridInplaceButton::GetImage() const {
    // Returns null when the button has no item, no view, or no image index (m_nImage below 0, as
    // the default -1 is).
    if (!m_pItem || !m_pView || m_nImage < 0) return nullptr;
    return m_pView->GetImageManager()->GetImage(static_cast<UINT>(m_nImage), 0);
}

void CKLVPropertyGridInplaceButton::Draw(CDC* pDC, CRect rc) {
    // The rectangle is stored before painting because HitTest and the press loop test points
    // against the last drawn rectangle; a button that was never drawn has an empty rectangle and
    // is never hit.
    m_rcButton = rc;
    if (CKLVPropertyGridPaintManager* pPaintManager = m_pView ? m_pView->GetPaintManager() : nullptr)
        pPaintManager->DrawInplaceButton(pDC, this);
}

void CKLVPropertyGridInplaceButton::OnLButtonDown(UINT, CPoint) {
    if (!AfxGetSafeHwnd(m_pView)) return;
    const HWND hView = m_pView->GetSafeHwnd();
    // The extra reference keeps this object alive if Release drops the collection's reference
    // during the loop; InternalRelease at the end balances it.
    InternalAddRef();   // the item may drop its buttons while messages are dispatched
    m_bPressed = TRUE;
    m_pView->SetFocus();
    m_pView->Invalidate(FALSE);
    ::SetCapture(hView);
    BOOL bClick = FALSE;
    MSG msg;
    // A button its item dropped meanwhile (its view and item are cleared) stops at once.
    while (m_pView && ::GetCapture() == hView) {
        // GetMessageA returns 0 for WM_QUIT and -1 on error, and both end the loop.
        const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
        if (bGot <= 0) {
            // The quit belongs to the loop outside: put it back for it.
            if (bGot == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Sent messages are handled inside GetMessageA, and they may have released this button.
        if (!m_pView) break;
        // Mouse moves over the view only change the hot state: the button is hot while the cursor
        // is inside m_rcButton and not hot outside it.
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hView) {
            const CPoint pt(msg.lParam);
            CKLVPropertyGridInplaceButton* pHot = m_rcButton.PtInRect(pt) ? this : nullptr;
            if (m_pView->m_pHotButton != pHot) {
                m_pView->m_pHotButton = pHot;
                m_pView->Invalidate(FALSE);
            }
        } else if (msg.message == WM_LBUTTONUP) {
            // A release counts as a click only while the button is still hot, so pressing and then
            // releasing outside the button cancels it.
            bClick = m_pView->m_pHotButton == this;
            break;
        } else {
            ::DispatchMessageA(&msg);
        }
    }
    m_bPressed = FALSE;
    // The capture may already be gone, because losing it is one way the loop ends.
    if (::GetCapture() == hView) ::ReleaseCapture();
    // The view may have been destroyed during the loop, so its window is checked again before it
    // is repainted.
    if (m_pView && ::IsWindow(hView)) {
        m_pView->Invalidate(FALSE);
        // The item's action runs only after the capture is released and the pressed state is
        // cleared, so the action can open a list or a dialog.
        if (bClick && m_pItem) m_pItem->OnInplaceButtonDown(this);
    }
    // This can delete the button if the collection released it meanwhile, so nothing touches
    // members after this call.
    InternalRelease();
}

void CKLVPropertyGridInplaceButton::OnKeyDown(UINT nChar) {
    if (!m_pItem) return;
    // Space, Down, Enter and F4 act like a click.
    if (nChar == VK_SPACE || nChar == VK_DOWN || nChar == VK_RETURN || nChar == VK_F4) m_pItem->OnInplaceButtonDown(this);
}

CKLVPropertyGridInplaceButton* CKLVPropertyGridInplaceButtons::Find(UINT nID) const {
    for (CKLVPropertyGridInplaceButton* pButton : m_arrButtons)
        if (pButton->m_nID == nID) return pButton;
    return nullptr;
}

CKLVPropertyGridInplaceButton* CKLVPropertyGridInplaceButtons::HitTest(CPoint point) const {
    if (!m_pItem || !m_pItem->IsInplaceButtonsVisible()) return nullptr;
    for (CKLVPropertyGridInplaceButton* pButton : m_arrButtons)
        if (pButton->m_rcButton.PtInRect(point)) return pButton;
    return nullptr;
}

// Keeps each m_nIndex equal to its position; removing the first of three buttons makes the other
// two 0 and 1.
void CKLVPropertyGridInplaceButtons::Renumber() {
    for (size_t i = 0; i < m_arrButtons.size(); ++i) m_arrButtons[i]->m_nIndex = static_cast<int>(i);
}

// Binds the button to this collection's item and that item's view; the collection holds the
// caller's reference from now on and drops it in Release.
void CKLVPropertyGridInplaceButtons::Add(CKLVPropertyGridInplaceButton* pButton) {
    pButton->m_pItem = m_pItem;
    pButton->m_pView = m_pItem ? m_pItem->GetGridView() : nullptr;
    m_arrButtons.push_back(pButton);
    Renumber();
}

void CKLVPropertyGridInplaceButtons::Remove(CKLVPropertyGridInplaceButton* pButton) {
    auto it = std::find(m_arrButtons.begin(), m_arrButtons.end(), pButton);
    if (!pButton || it == m_arrButtons.end()) return;
    m_arrButtons.erase(it);
    Release(pButton);
    Renumber();
}

// There is at most one button per ID, so calling AddEllipsisButton twice returns the same button.
CKLVPropertyGridInplaceButton* CKLVPropertyGridInplaceButtons::FindOrAdd(UINT nID) {
    if (CKLVPropertyGridInplaceButton* pButton = Find(nID)) return pButton;
    auto* pButton = new CKLVPropertyGridInplaceButton(nID);
    Add(pButton);
    return pButton;
}

CKLVPropertyGridInplaceButton* CKLVPropertyGridInplaceButtons::AddDropDownButton() { return FindOrAdd(KLV_IDC_PG_COMBOBUTTON); }
CKLVPropertyGridInplaceButton* CKLVPropertyGridInplaceButtons::AddEllipsisButton() { return FindOrAdd(KLV_IDC_PG_EXPANDBUTTON); }

void CKLVPropertyGridInplaceButtons::RemoveAll() {
    std::vector<CKLVPropertyGridInplaceButton*> arrButtons;
    // Swapping first leaves m_arrButtons empty before any button is released.
    arrButtons.swap(m_arrButtons);
    for (CKLVPropertyGridInplaceButton* pButton : arrButtons) Release(pButton);
}

// The view forgets the button, and a button still held (by its press loop) no longer reaches its
// item or view.
void CKLVPropertyGridInplaceButtons::Release(CKLVPropertyGridInplaceButton* pButton) {
    if (CKLVPropertyGridView* pView = pButton->m_pView) {
        if (pView->m_pHotButton == pButton) pView->m_pHotButton = nullptr;
        if (pView->m_pFocusedButton == pButton) pView->m_pFocusedButton = nullptr;
    }
    // Clearing m_pView is what makes a running press loop stop at its next check.
    pButton->m_pItem = nullptr;
    pButton->m_pView = nullptr;
    pButton->InternalRelease();
}
