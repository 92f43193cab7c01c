// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/controlbase/ControlPopup.h"

#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/common/PropExchange.h"
#include "toolkit/common/StartupRegistrations.h"

#include <set>
#include <utility>

KLV_IMPLEMENT_SERIAL(CKLVControlPopup, CKLVControlButton)

namespace {

// The parent bar window's timer that OnClick kills when the command part of a split button on a
// popup bar is clicked.
const UINT_PTR kHoverTimer = 112223;

// Pairs of bars being compared; a pair met again inside its own comparison is a cycle and counts
// as equal there.
std::set<std::pair<CKLVCommandBar*, CKLVCommandBar*>>& BarsInComparison() {
    // This is a function's own static, so every nested IsEqual call shares it. A pair stays in it
    // only while its two bars' controls are being compared.
    static std::set<std::pair<CKLVCommandBar*, CKLVCommandBar*>> s_pairs;
    return s_pairs;
}

// Walks from pFrom's bar through its popup children, trying each child in both directions. visited
// is shared by both directions, so no bar is walked twice and a cycle of bars ends the walk.
BOOL IsRelated(CKLVControlPopup* pFrom, CKLVControlPopup* pTo, std::set<CKLVCommandBar*>& visited) {
    CKLVCommandBar* pBar = pFrom->GetCommandBar();
    if (!pBar) return FALSE;
    if (pTo->GetCommandBar() == pBar) return TRUE;
    // A bar already walked gives FALSE, which ends the recursion on cycles.
    if (!visited.insert(pBar).second) return FALSE;
    CKLVControls* pControls = CKLVControlHost::Of(pBar)->GetControls();
    for (int i = 0; i < pControls->GetCount(); ++i) {
        auto* pChild = DYNAMIC_DOWNCAST(CKLVControlPopup, pControls->GetAt(i));
        if (pChild && (IsRelated(pChild, pTo, visited) || IsRelated(pTo, pChild, visited))) return TRUE;
    }
    return FALSE;
}

}  // namespace

BOOL CKLVControlPopup::IsOnPopupBar() const {
    return m_pParent && ParentHost()->GetType() == CKLVControlHost::barTypePopup;
}

// On a popup bar the drop-down part is the rightmost m_nSplitButtonPopupWidth pixels. For example,
// with right 200 and width 20, x 180 and above counts. Elsewhere it is anything outside the paint
// manager's command rect.
BOOL CKLVControlPopup::IsOnDropDownPart(CPoint pt) const {
    CKLVPaintManager* pPaintManager = GetPaintManager();
    if (IsOnPopupBar()) return pt.x + pPaintManager->m_nSplitButtonPopupWidth >= m_rcControl.right;
    return !pPaintManager->GetSplitButtonCommandRect(const_cast<CKLVControlPopup*>(this)).PtInRect(pt);
}

// The new reference is added before the old one is released, so setting the bar the control
// already holds never drops its count to zero in between.
void CKLVControlPopup::SetCommandBar(CKLVCommandBar* pBar) {
    if (pBar) CKLVControlHost::Of(pBar)->AsWnd()->InternalAddRef();
    if (m_pCommandBar) BarHost()->AsWnd()->InternalRelease();
    m_pCommandBar = pBar;
}

BOOL CKLVControlPopup::IsAncestorOf(CKLVControlPopup* pPopup) {
    // A fresh visited set is made for each query.
    std::set<CKLVCommandBar*> visited;
    return IsRelated(this, pPopup, visited);
}

// Base equality is required first. A popup with no bar on either side is equal by its base fields
// alone. If the same pair of bars is met again during its own comparison, it is a cycle and counts
// as equal. The pair is erased afterwards so later comparisons are compared in full.
BOOL CKLVControlPopup::IsEqual(CKLVControl* pOther) {
    auto* pPopup = DYNAMIC_DOWNCAST(CKLVControlPopup, pOther);
    if (!pPopup || !CKLVControl::IsEqual(pOther)) return FALSE;
    if (!m_pCommandBar || !pPopup->m_pCommandBar) return TRUE;
    const auto key = std::make_pair(m_pCommandBar, pPopup->m_pCommandBar);
    auto& pairs = BarsInComparison();
    if (!pairs.insert(key).second) return TRUE;
    const BOOL bEqual = BarHost()->GetControls()->IsEqualTo(pPopup->BarHost()->GetControls());
    pairs.erase(key);
    return bEqual;
}

void CKLVControlPopup::OnKeyboardActivate() {
    if (!m_pCommandBar || !m_pParent) {
        CKLVControlButton::OnKeyboardActivate();
        return;
    }
    // A popup with both a bar and a parent opens its own bar through the parent, marked as
    // keyboard-driven.
    ParentHost()->SetPopuped(m_nIndex, TRUE);
}

// Without recursion the source's bar is shared, with one more reference.
void CKLVControlPopup::Copy(CKLVControl* pControl, BOOL bRecursive) {
    CKLVControlButton::Copy(pControl, bRecursive);
    auto* pSource = DYNAMIC_DOWNCAST(CKLVControlPopup, pControl);
    CKLVCommandBar* pBar = pSource ? pSource->m_pCommandBar : nullptr;
    if (!pBar || !bRecursive) {
        SetCommandBar(pBar);
        return;
    }
    CKLVCommandBar* pClone = CKLVControlHost::Of(pBar)->Clone(TRUE);
    SetCommandBar(pClone);
    // The clone comes with its own reference and SetCommandBar adds another. Releasing one leaves
    // the count as Clone gave it, now held by this control.
    CKLVControlHost::Of(pClone)->AsWnd()->InternalRelease();
}

BOOL CKLVControlPopup::OnSetPopup(BOOL bPopup) {
    // Opening needs a bar, a parent and the parent's window. A split button whose drop-down part
    // is disabled refuses to open.
    if (!m_pCommandBar || !m_pParent || !GetParentHwnd()) return FALSE;
    if (m_nType == typeSplitButtonPopup && GetEnabled() == enabledDropDownDisabled) return FALSE;
    m_bPopuped = bPopup;
    if (!bPopup) {
        BarHost()->SetTrackingMode(FALSE, TRUE);
        RedrawParent(TRUE);
        return TRUE;
    }
    // The parent is redrawn and painted at once, before the bar opens.
    RedrawParent(FALSE);
    ParentHost()->AsWnd()->UpdateWindow();
    // Selection states 2 and 3 ask the bar to select its first item. On failure m_bPopuped is
    // reset, so the control is not left marked open.
    if (!BarHost()->OpenFor(this, m_nSelected == 2 || m_nSelected == 3)) {
        m_bPopuped = FALSE;
        return FALSE;
    }
    return TRUE;
}

BOOL CKLVControlPopup::IsShadowedWithItsBar() const {
    const BOOL bPopupType = m_nType == typePopup || m_nType == typeButtonPopup || m_nType == typeSplitButtonPopup;
    return bPopupType && ParentHost()->GetPosition() != CKLVControlHost::barPopup && m_bShowShadow;
}

// A click on an open control outside a popup bar only ends the parent's tracking. In customize
// mode the control first becomes the link's drag control.
void CKLVControlPopup::OnClick(BOOL bKeyboard, CPoint pt) {
    if (!GetEnabled() || !m_pParent) return;
    const BOOL bCustomize = IsCustomizeMode();
    CKLVCommandBarsLink* pLink = ParentHost()->GetCommandBarsLink();
    if (bCustomize && pLink) pLink->SetDragControl(this);
    if (m_bPopuped && !IsOnPopupBar()) {
        ParentHost()->SetTrackingMode(FALSE);
        if (bCustomize) OnCustomizeMouseDown(pt);
        return;
    }
    if (bCustomize && m_pCommandBar && !BarHost()->IsCustomizable()) {
        OnCustomizeMouseDown(pt);
        return;
    }
    if (m_nType == typeSplitButtonPopup && !bCustomize) {
        const int nEnabled = GetEnabled();
        // From the keyboard, a split button opens its bar when its button part is disabled, and
        // otherwise executes.
        if (bKeyboard) {
            if (nEnabled == enabledButtonDisabled)
                ParentHost()->SetPopuped(m_nIndex, TRUE);
            else
                OnExecute();
            return;
        }
        // On a popup bar a click on the command part only kills the hover timer. Execution waits
        // for OnMouseRelease. Elsewhere the button press is tracked inside the command rect.
        if (!IsOnDropDownPart(pt)) {
            if (IsOnPopupBar()) {
                if (GetParentHwnd()) ParentHost()->AsWnd()->KillTimer(kHoverTimer);
            } else if (nEnabled != enabledButtonDisabled) {
                const CRect rcCommand = GetPaintManager()->GetSplitButtonCommandRect(this);
                OnLButtonDownTracking(&rcCommand);
            }
            return;
        }
        if (nEnabled == enabledDropDownDisabled) return;
    }
    ParentHost()->SetPopuped(m_nIndex, bKeyboard);
    if (bCustomize) OnCustomizeMouseDown(pt);
}

void CKLVControlPopup::OnMouseRelease(CPoint pt) {
    if (!m_pCommandBar) {
        CKLVControlButton::OnMouseRelease(pt);
        return;
    }
    // With a bar, only a split button on a popup bar executes on release. It must be released over
    // its command part, with that part enabled.
    if (m_nType != typeSplitButtonPopup || !IsOnPopupBar() || !GetEnabled()) return;
    if (IsOnDropDownPart(pt) || GetEnabled() == enabledButtonDisabled) return;
    OnExecute();
}

BOOL CKLVControlPopup::OnDoubleClick(CPoint pt) {
    CKLVControlHost* pPopupBar = BarHost();
    if ((m_nType != typePopup && m_nType != typeButtonPopup) || !pPopupBar || !pPopupBar->IsPopupBar())
        return CKLVControlButton::OnDoubleClick(pt);
    // The bar is opened first if closed. If it still is not open, the double click stops there.
    // Otherwise the bar's default item is run.
    if (!m_bPopuped) OnClick(FALSE, pt);
    if (!m_bPopuped) return TRUE;
    pPopupBar->RunDefaultItem();
    return TRUE;
}

void CKLVControlPopup::OnMouseMove(CPoint pt) {
    if (m_nType != typeSplitButtonPopup || !GetEnabled() || IsOnPopupBar() || !m_nSelected) return;
    // Only selected split buttons outside popup bars track the part under the cursor: 4 for the
    // drop-down part, 3 for the command part. They redraw only when that part changes.
    const int nSelected = IsOnDropDownPart(pt) ? 4 : 3;
    if (nSelected == m_nSelected) return;
    m_nSelected = nSelected;
    RedrawParent(FALSE);
}

void CKLVControlPopup::CloseBarPopup() {
    // When the parent tracks in mode 2, or the control is on a popup bar, the parent's SetPopuped
    // takes this index instead of the button's handling.
    if (GetEnabled() && m_pParent && (ParentHost()->GetTrackingMode() == 2 || IsOnPopupBar()))
        ParentHost()->SetPopuped(m_nIndex);
    else
        CKLVControlButton::CloseBarPopup();
}

BOOL CKLVControlPopup::SetSelected(int bSelected) {
    if (!CKLVControlButton::SetSelected(bSelected)) return FALSE;
    if (!m_pParent) return TRUE;
    const BOOL bTracking = ParentHost()->GetTrackingMode() == 2;
    // Button and split popups outside popup bars open only on selection states 2 or 3 while the
    // parent tracks in mode 2. Submenus open on any selection in that mode, and an open one closes
    // when deselected.
    if ((m_nType == typeButtonPopup || m_nType == typeSplitButtonPopup) && !IsOnPopupBar()) {
        if (GetEnabled() && (bSelected == 2 || bSelected == 3) && bTracking) ParentHost()->SetPopuped(m_nIndex, TRUE);
        return TRUE;
    }
    if (bSelected && GetEnabled() && bTracking && !IsOnPopupBar())
        ParentHost()->SetPopuped(m_nIndex);
    else if (!bSelected && m_bPopuped && !IsOnPopupBar())
        ParentHost()->SetPopuped(-1);
    return TRUE;
}

void CKLVControlPopup::OnCustomizeDragOver(CKLVControl* pDataObject, CPoint pt) {
    if (!m_pCommandBar || !BarHost()->IsCustomizable() || !m_pParent) {
        CKLVControlButton::OnCustomizeDragOver(pDataObject, pt);
        return;
    }
    auto* pDragged = DYNAMIC_DOWNCAST(CKLVControlPopup, pDataObject);
    // A popup dragged onto itself, or onto one IsAncestorOf relates it to, closes and deselects
    // instead of opening a bar of its own chain.
    if (pDragged && (pDragged == this || pDragged->IsAncestorOf(this))) {
        ParentHost()->SetPopuped(-1);
        ParentHost()->SetSelected(-1);
    } else {
        ParentHost()->SetPopuped(m_nIndex);
    }
}

void CKLVControlPopup::DoPropExchange(CKLVPropExchange* pPX) {
    CKLVControl::DoPropExchange(pPX);
    // Storing writes the bar's id, or 0 without a bar. Loading keeps the read id in
    // m_nCommandBarId.
    long nBarId = m_pCommandBar ? static_cast<long>(BarHost()->GetBarID()) : 0;
    PX_Long(pPX, "CommandBarId", nBarId, 0);
    if (pPX->IsLoading()) m_nCommandBarId = static_cast<UINT>(nBarId);
    const UINT nSchema = pPX->GetSchema();
    // Style exists only for schemas 5 to 17. At schema 18, for example, m_nStyle is neither read
    // nor written.
    if (nSchema > 4 && nSchema < 18) PX_Long(pPX, "Style", m_nStyle, styleAutomatic);
}
