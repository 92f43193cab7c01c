// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonControls.h"

#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/common/FlagScope.h"
#include "toolkit/common/PropExchange.h"

#include <vector>
#include "toolkit/ribbon/RibbonBar.h"
#include "toolkit/ribbon/RibbonCaptionControls.h"
#include "toolkit/ribbon/RibbonControlTab.h"
#include "toolkit/ribbon/RibbonGroup.h"
#include "toolkit/ribbon/RibbonGroupControlPopup.h"

IMPLEMENT_DYNCREATE(CKLVRibbonControls, CKLVControls)
IMPLEMENT_DYNCREATE(CKLVRibbonQuickAccessControls, CKLVControls)

CKLVRibbonBar* CKLVRibbonControls::GetRibbonBar() const { return DYNAMIC_DOWNCAST(CKLVRibbonBar, m_pParent); }

// Without a ribbon parent, nothing is kept. While loading, every control that is not saved with
// the bar stays. A group's popup button, the tab row, the customise and more popups, scroll
// buttons and caption buttons always stay.
BOOL CKLVRibbonControls::IsKeepOnRemoveAll(CKLVControl* pControl) const {
    CKLVRibbonBar* pRibbon = GetRibbonBar();
    if (!pRibbon) return FALSE;
    if (m_bKeepAllButLoose && !IsSavedWithBar(pControl)) return TRUE;
    const CKLVRibbonGroup* pGroup = CKLVRibbonGroup::Of(pControl);
    if (pGroup && pControl == pGroup->GetControlPopup()) return TRUE;
    return pControl == pRibbon->GetControlTab() || pControl == pRibbon->GetCustomizePopup() ||
           pControl == pRibbon->GetMorePopup() || pRibbon->GetScroller()->IsScrollButton(pControl) ||
           pControl->IsKindOf(RUNTIME_CLASS(CKLVRibbonControlCaptionButton));
}

// Only a control of this collection is taken. A selected one is unselected first, so the bar's
// selection index does not name the removed slot.
void CKLVRibbonControls::RemovePart(CKLVControl* pControl) {
    if (!pControl || pControl->m_pControls != this) return;
    if (m_pParent && m_pParent->m_nSelected == pControl->GetIndex()) m_pParent->SetSelected(-1);
    RemoveEntry(pControl);
}

// The control leaves its group and stops being the system button. A quick access copy is removed
// from the quick access collection too, so each collection releases its own reference. The base
// handling runs last.
void CKLVRibbonControls::OnControlRemoved(CKLVControl* pControl) {
    if (CKLVRibbonBar* pRibbon = GetRibbonBar()) {
        // The control names its group: no walk over tabs that may be going themselves.
        if (CKLVRibbonGroup* pGroup = CKLVRibbonGroup::Of(pControl)) pGroup->DetachControl(pControl);
        if (pRibbon->GetSystemButton() == pControl) pRibbon->SetSystemButton(nullptr);
        CKLVRibbonQuickAccessControls* pQuickAccess = pRibbon->GetQuickAccessControls();
        if (pQuickAccess && pQuickAccess->Contains(pControl)) pQuickAccess->Remove(pControl);
    }
    CKLVControls::OnControlRemoved(pControl);
}

// Temporary controls, and controls without a ribbon, never save. A control saves only when no
// group holds it and it is not on the quick access tool bar.
BOOL CKLVRibbonControls::IsSavedWithBar(CKLVControl* pControl) const {
    CKLVRibbonBar* pRibbon = GetRibbonBar();
    if (!pRibbon || pControl->IsTemporary()) return FALSE;
    return !pRibbon->FindGroupOf(pControl) && !pRibbon->GetQuickAccessControls()->Contains(pControl);
}

// While loading, m_bKeepAllButLoose goes through CKLVFlagScope around the base load, so
// IsKeepOnRemoveAll keeps grouped and quick access controls meanwhile.
void CKLVRibbonControls::DoPropExchange(CKLVPropExchange* pPX) {
    if (pPX->IsLoading()) {
        CKLVFlagScope keep(m_bKeepAllButLoose);
        CKLVControls::DoPropExchange(pPX);
        return;
    }
    // Controls that are not the bar's to save are skipped as temporary ones for the store.
    std::vector<CKLVControl*> skipped;
    for (int i = 0; i < GetCount(); ++i) {
        CKLVControl* pControl = GetAt(i);
        if (pControl->IsTemporary() || IsSavedWithBar(pControl)) continue;
        pControl->m_bTemporary = TRUE;
        skipped.push_back(pControl);
    }
    // The guard's destructor clears the marks when the scope ends, even if the base save throws.
    // Only controls marked here go back to non-temporary.
    struct CRestore {
        std::vector<CKLVControl*>& controls;
        ~CRestore() {
            for (CKLVControl* pControl : controls) pControl->m_bTemporary = FALSE;
        }
    } restore{skipped};
    CKLVControls::DoPropExchange(pPX);
}

CKLVRibbonBar* CKLVRibbonQuickAccessControls::GetRibbonBar() const {
    return DYNAMIC_DOWNCAST(CKLVRibbonBar, m_pParent);
}

BOOL CKLVRibbonQuickAccessControls::Contains(const CKLVControl* pControl) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i) == pControl) return TRUE;
    return FALSE;
}

void CKLVRibbonQuickAccessControls::Remove(CKLVControl* pControl) {
    // A control here belongs to the ribbon's collection, which the base's owner check refuses.
    RemoveEntry(pControl);
}

int CKLVRibbonQuickAccessControls::RibbonIndexOf(CKLVControl* pControl) const {
    int nIndex = 0;
    // Counts the quick access controls before pControl. The system button, when present, sits
    // first in the ribbon's collection. Example: the third quick access control goes to ribbon
    // index 3 with a system button, 2 without.
    for (int i = 0; i < GetCount() && GetAt(i) != pControl; ++i) ++nIndex;
    CKLVRibbonBar* pRibbon = GetRibbonBar();
    return pRibbon && pRibbon->GetSystemButton() ? nIndex + 1 : nIndex;
}

// Without a ribbon parent nothing happens. Otherwise the ribbon's collection gets its own
// reference and the control at the matching index, and the command state and layout are refreshed
// later.
void CKLVRibbonQuickAccessControls::OnControlAdded(CKLVControl* pControl) {
    CKLVRibbonBar* pRibbon = GetRibbonBar();
    if (!pRibbon) return;
    pControl->InternalAddRef();
    pRibbon->GetControls()->InsertAt(pControl, RibbonIndexOf(pControl));
    pRibbon->m_bCommandStatePending = TRUE;
    pRibbon->DelayLayout();
}

// With a ribbon, the base handling is not called.
void CKLVRibbonQuickAccessControls::OnControlRemoved(CKLVControl* pControl) {
    CKLVRibbonBar* pRibbon = GetRibbonBar();
    if (!pRibbon) {
        CKLVControls::OnControlRemoved(pControl);
        return;
    }
    // The ribbon's collection releases its own reference; this one is released by the caller.
    pRibbon->GetControls()->Remove(pControl);
    pRibbon->DelayLayout();
}

void CKLVRibbonQuickAccessControls::RefreshIndexes() {
    if (m_pParent) m_pParent->DelayLayout();
}

// pControl itself never counts, so passing a control already on the tool bar finds only another
// copy of it.
CKLVControl* CKLVRibbonQuickAccessControls::FindDuplicate(CKLVControl* pControl) const {
    for (int i = 0; i < GetCount(); ++i) {
        CKLVControl* pOther = GetAt(i);
        if (pOther != pControl && pOther->IsVisible(CKLVControl::hideWrap) && pOther->GetId() == pControl->GetId() &&
            pOther->GetType() == pControl->GetType())
            return pOther;
    }
    return nullptr;
}
