// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonControlTab.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/themes/PaintManagerTheme6.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/MouseHook.h"
#include "toolkit/ribbon/RibbonBar.h"
#include "toolkit/ribbon/RibbonTab.h"
#include "toolkit/ribbon/RibbonTabPopupToolBar.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/tabs/TabPainter.h"

IMPLEMENT_DYNCREATE(CKLVRibbonControlTab, CKLVControl)

namespace {

// Deleter of the painter member. The painter is reference counted, so the control releases its
// reference instead of deleting it.
void ReleasePainter(CKLVTabPainter* pPainter) { pPainter->InternalRelease(); }

}  // namespace

// The control owns one painter reference and observes that painter for its whole life.
CKLVRibbonControlTab::CKLVRibbonControlTab() : m_pTabPainter(new CKLVTabPainter, &ReleasePainter) {
    m_nType = typeCustom;
    m_dwFlags = flagNoMovable;
    m_pTabPainter->AddObserver(this);
}

// Closes any minimised-ribbon popup and deletes the tabs, then unhooks from its own painter. The
// unique_ptr releases the painter after this body runs.
CKLVRibbonControlTab::~CKLVRibbonControlTab() {
    ClosePopupBar();
    DeleteAllItems();
    m_pTabPainter->RemoveObserver(this);
}

CKLVTabPainter* CKLVRibbonControlTab::GetPaintManager() const {
    auto* pTheme = m_pParent ? dynamic_cast<CKLVPaintManagerTheme6*>(m_pParent->GetPaintManager()) : nullptr;
    return pTheme && pTheme->m_pRibbonTabPainter ? pTheme->m_pRibbonTabPainter.get() : m_pTabPainter.get();
}

CKLVRibbonBar* CKLVRibbonControlTab::GetRibbonBar() const { return DYNAMIC_DOWNCAST(CKLVRibbonBar, m_pParent); }

CKLVRibbonTab* CKLVRibbonControlTab::GetTab(int nIndex) const { return static_cast<CKLVRibbonTab*>(GetItem(nIndex)); }

CKLVRibbonTab* CKLVRibbonControlTab::GetSelectedTab() const { return static_cast<CKLVRibbonTab*>(GetSelectedItem()); }

CKLVRibbonTab* CKLVRibbonControlTab::InsertTab(int nIndex, LPCTSTR lpszCaption, int nId) {
    auto* pTab = new CKLVRibbonTab;
    pTab->SetRibbonBar(GetRibbonBar());
    pTab->m_nId = nId;
    pTab->m_strCaption = lpszCaption;
    InsertItem(nIndex, pTab);
    return pTab;
}

void CKLVRibbonControlTab::Reposition() {
    if (m_pParent) m_pParent->DelayLayout();
}

// A tab with no tooltip text shows its caption.
CString CKLVRibbonControlTab::GetItemTooltip(const CKLVTabManagerItem* pItem) const {
    return pItem->m_strToolTip.IsEmpty() ? pItem->GetCaption() : pItem->m_strToolTip;
}

// The order matters. Popups close unless the row has keyboard focus (only for a tab on a ribbon
// that is not minimised). Reselecting the current item stops there. The site may cancel. Redraw
// stays locked while the group controls switch and the base records the selection. Then come the
// changed notification, the minimised popup, the execute notification and an accessibility focus
// event with the tab's 1-based child id.
void CKLVRibbonControlTab::SetSelectedItem(CKLVTabManagerItem* pItem) {
    CKLVRibbonBar* pRibbon = GetRibbonBar();
    auto* pTab = static_cast<CKLVRibbonTab*>(pItem);
    CKLVCommandBarsLink* pLink = pRibbon ? pRibbon->GetCommandBarsLink() : nullptr;
    if (!m_bFocused && pTab && pRibbon && !pRibbon->IsMinimized() && pLink) pLink->ClosePopups();
    if (GetSelectedItem() == pItem) return;
    // The tips of the old tab's groups would label controls that go.
    if (pLink && pLink->IsKeyboardTipsShown(pRibbon) && pLink->GetKeyboardTipsLevel() > 1) pLink->HideKeyboardTips();
    NMKLVRIBBONTAB nm = {};
    nm.pTab = pTab;
    // A nonzero reply from the site cancels the change before anything is touched.
    if (NotifySiteEx(static_cast<UINT>(codeTabChanging), &nm.hdr)) return;
    if (pRibbon) {
        pRibbon->LockRedraw();
        pRibbon->ShowGroupControlsOf(pTab);
    }
    CKLVTabManager::SetSelectedItem(pItem);
    if (pRibbon) {
        pRibbon->OnIdleUpdate();
        pRibbon->UnlockRedraw();
        // A redraw that was asked for while redraw was locked is done now.
        if (pRibbon->m_nIdleFlags & CKLVCommandBar::delayRedraw) pRibbon->Redraw();
    }
    nm = {};
    nm.pTab = pTab;
    NotifySiteEx(static_cast<UINT>(codeTabChanged), &nm.hdr);
    // On a minimised ribbon, the newly selected tab opens its popup at once.
    if (pRibbon && pRibbon->IsMinimized() && pTab) OnSetPopup(TRUE);
    NotifySite(notifyExecute);
    if (pTab && m_pParent && m_pParent->GetSafeHwnd())
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParent->GetSafeHwnd(), OBJID_CLIENT, pTab->GetIndex() + 1);
}

void CKLVRibbonControlTab::RedrawControl(const RECT*, BOOL) {
    if (m_pParent) m_pParent->Redraw();
}

BOOL CKLVRibbonControlTab::DrawIcon(CDC* pDC, CPoint pt, CKLVTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) {
    // The row height is measured with no tab.
    if (!pItem || pItem->m_nImage <= 0) return FALSE;
    // The icon is looked up at the requested width. With bDraw FALSE nothing is drawn; TRUE only
    // tells the caller that an icon exists.
    CKLVImageManagerIcon* pIcon = GetImageManager()->GetImage(static_cast<UINT>(pItem->m_nImage), szIcon.cx);
    if (!pIcon) return FALSE;
    if (bDraw) pItem->DrawImage(pDC, CRect(pt, szIcon), pIcon);
    return TRUE;
}

// The tabs treat the mouse as locked while the mouse hook tracks any popup.
BOOL CKLVRibbonControlTab::IsMouseLocked() const { return !KLVMouseHook()->GetTrackedPopups().empty(); }

// Focus counts only while the parent bar is in tracking mode.
BOOL CKLVRibbonControlTab::IsFocused() const { return m_bFocused && m_pParent && m_pParent->GetTrackingMode(); }

void CKLVRibbonControlTab::SetFocused(BOOL bFocused) {
    m_bFocused = bFocused;
    // Gaining focus with nothing selected selects the first focusable tab, searching forward from
    // -1.
    if (bFocused && !GetSelectedItem()) SetSelectedItem(FindNextFocusable(-1, +1));
    RedrawParent(FALSE);
}

void CKLVRibbonControlTab::OnClick(BOOL bKeyboard, CPoint pt) {
    if (bKeyboard || !m_pParent) return;
    // PerformClick gets the press first. When it does not take it, the item under the point is
    // clicked, which may be null.
    if (PerformClick(m_pParent->GetSafeHwnd(), pt, TRUE)) return;
    OnItemClick(HitTest(pt));
}

BOOL CKLVRibbonControlTab::OnHookKeyDown(UINT nChar, LPARAM) {
    // In a right-to-left layout the arrows swap, so the key still moves toward the tab on that
    // side of the screen.
    if (m_pParent && m_pParent->IsLayoutRTL()) {
        if (nChar == VK_LEFT) nChar = VK_RIGHT;
        else if (nChar == VK_RIGHT) nChar = VK_LEFT;
    }
    if (!m_bFocused) return FALSE;
    if (nChar == VK_LEFT || nChar == VK_RIGHT) {
        CKLVTabManagerItem* pBefore = GetSelectedItem();
        CKLVTabManager::PerformKeyDown(nullptr, nChar);
        // The key counts as handled only if the selection moved, so at either end of the row the
        // bar may still use it.
        return GetSelectedItem() != pBefore;
    }
    if (nChar != VK_UP && nChar != VK_DOWN) return FALSE;
    CKLVControls* pControls = m_pParent ? m_pParent->GetControls() : nullptr;
    if (pControls) {
        // Up starts over from the first control, down goes on from the tab row into the groups.
        const int nNext = pControls->GetNext(nChar == VK_UP ? -1 : m_nIndex, +1, TRUE);
        if (nNext >= 0 && nNext != m_nIndex) m_pParent->SetSelected(nNext, TRUE);
    }
    // Up and down are always consumed while focused, even when no other control was found.
    return TRUE;
}

// Closing clears the selection on a minimised ribbon. Opening works only on a minimised ribbon
// with a selected tab. The old popup closes before a new one is attached to that tab and shown
// below the tab's rectangle, mapped to screen coordinates.
BOOL CKLVRibbonControlTab::OnSetPopup(BOOL bPopup) {
    CKLVRibbonBar* pRibbon = GetRibbonBar();
    if (!bPopup) {
        ClosePopupBar();
        m_bPopuped = FALSE;
        if (pRibbon && pRibbon->IsMinimized()) CKLVTabManager::SetSelectedItem(nullptr);
        return TRUE;
    }
    if (!pRibbon || !pRibbon->IsMinimized() || !GetSelectedTab()) {
        m_bPopuped = FALSE;
        return FALSE;
    }
    ClosePopupBar();
    auto* pPopup = new CKLVRibbonTabPopupToolBar;
    pPopup->Attach(pRibbon, GetSelectedTab());
    m_pPopupBar = pPopup;
    m_bPopuped = TRUE;
    if (pRibbon->GetSafeHwnd()) {
        CRect rcTab = GetSelectedTab()->GetRect();
        pRibbon->ClientToScreen(&rcTab);
        pPopup->PopupBelow(rcTab);
    }
    return TRUE;
}

// The member is cleared before the popup is released and its tracking ended, so anything this
// triggers finds no popup to close again.
void CKLVRibbonControlTab::ClosePopupBar() {
    CKLVCommandBar* pPopup = m_pPopupBar;
    if (!pPopup) return;
    m_pPopupBar = nullptr;
    CKLVHeldReference hold(pPopup);
    pPopup->InternalRelease();
    pPopup->SetTrackingMode(0);
}

void CKLVRibbonControlTab::SetRect(CRect rc) {
    CKLVControl::SetRect(rc);
}

// Nothing draws while the control's rectangle is empty.
void CKLVRibbonControlTab::Draw(CDC* pDC) {
    const CRect rc = CKLVControl::m_rcControl;
    if (!rc.IsRectEmpty()) GetPaintManager()->DrawTabControl(this, pDC, rc);
}
