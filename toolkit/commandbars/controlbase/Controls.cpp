// SPDX-License-Identifier: Apache-2.0
// Adding, removing, finding, comparing and duplicating the controls of a bar.
#include "toolkit/commandbars/controlbase/Controls.h"

#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/ControlClassTable.h"
#include "toolkit/commandbars/controlbase/ControlPopup.h"
#include "toolkit/common/StartupRegistrations.h"

KLV_IMPLEMENT_SERIAL(CKLVControls, CCmdTarget)

CKLVControls::~CKLVControls() {
    // Each control is taken out of the array before OnControlRemoved, so the renumbering there
    // sees only the remaining ones. The list's reference is dropped last.
    while (GetCount() > 0) {
        CKLVControl* pControl = GetAt(GetCount() - 1);
        m_arrControls.RemoveAt(GetCount() - 1);
        OnControlRemoved(pControl);
        pControl->InternalRelease();
    }
    if (m_pOriginalControls) m_pOriginalControls->InternalRelease();
}

void CKLVControls::SetParent(CKLVCommandBar* pParent) {
    m_pParent = pParent;
    // The new parent is pushed to every control through the renumbering.
    if (GetCount() > 0) RefreshIndexes();
}

CKLVCommandBars* CKLVControls::GetCommandBars() const {
    // A parentless set, such as one made by Duplicate, answers from its own m_pCommandBars.
    return m_pParent ? ParentHost()->GetCommandBars() : m_pCommandBars;
}

// Every control gets its index, its back pointer and the parent. The parent then relays out later
// rather than at once.
void CKLVControls::RefreshIndexes() {
    for (int i = 0; i < GetCount(); ++i) {
        CKLVControl* pControl = GetAt(i);
        pControl->m_nIndex = i;
        pControl->m_pControls = this;
        pControl->SetParent(m_pParent);
    }
    if (m_pParent) ParentHost()->DelayLayout();
}

void CKLVControls::OnControlAdded(CKLVControl*) {
    RefreshIndexes();
}

void CKLVControls::OnControlRemoved(CKLVControl* pControl) {
    // The back pointer and parent are cleared before OnRemoved, then the remaining controls are
    // renumbered.
    pControl->m_pControls = nullptr;
    pControl->SetParent(nullptr);
    pControl->OnRemoved();
    RefreshIndexes();
}

CKLVControl* CKLVControls::InsertAt(CKLVControl* pControl, int nBefore) {
    // -1 or any index at or past the end appends. With 3 controls, nBefore 3 lands at index 3, and
    // nBefore 1 lands at index 1, shifting the rest up.
    if (nBefore < 0 || nBefore >= GetCount())
        m_arrControls.Add(pControl);
    else
        m_arrControls.InsertAt(nBefore, pControl);
    OnControlAdded(pControl);
    return pControl;
}

CKLVControl* CKLVControls::Add(CKLVControl* pControl, int nId, const CString& strParameter, int nBefore,
                               BOOL bTemporary) {
    pControl->m_strParameter = strParameter;
    pControl->m_bTemporary = bTemporary;
    // These ids are the list controls' and the special menus', which keep no action.
    const BOOL bCreateAction = !(nId >= 9100 && nId < 9300) && !(nId >= 35000 && nId < 35004);
    BindAction(pControl, nId, CString(), bCreateAction);
    return InsertAt(pControl, nBefore);
}

CKLVControl* CKLVControls::Add(int nType, int nId, const CString& strParameter, int nBefore, BOOL bTemporary) {
    CRuntimeClass* pClass = CKLVControlClassTable::Find(nType, nId, CString());
    if (!pClass) return nullptr;
    // The type is set before the resource bar is attached, so the popup is complete when Add binds
    // it.
    auto* pControl = static_cast<CKLVControl*>(pClass->CreateObject());
    pControl->m_nType = nType;
    if (auto* pPopup = DYNAMIC_DOWNCAST(CKLVControlPopup, pControl)) AttachResourcePopupBar(pPopup, nId);
    return Add(pControl, nId, strParameter, nBefore, bTemporary);
}

CKLVControl* CKLVControls::AddClone(CKLVControl* pClone, int nBefore, BOOL bRecursive) {
    return InsertAt(pClone->Clone(bRecursive), nBefore);
}

void CKLVControls::RemoveAll() {
    // Walks backwards so each removal shifts only entries already visited. Controls the set keeps
    // stay where they are.
    for (int i = GetCount() - 1; i >= 0; --i) {
        CKLVControl* pControl = GetAt(i);
        if (IsKeepOnRemoveAll(pControl)) continue;
        m_arrControls.RemoveAt(i);
        OnControlRemoved(pControl);
        pControl->InternalRelease();
    }
}

void CKLVControls::Remove(CKLVControl* pControl) {
    if (!pControl || pControl->m_pControls != this || IsKeepOnRemoveAll(pControl)) return;
    // The parent's selection is cleared first when it points at this control, so it never names a
    // removed or shifted index.
    if (m_pParent && ParentHost()->GetSelectedIndex() == pControl->m_nIndex) ParentHost()->SetSelected(-1);
    RemoveEntry(pControl);
}

void CKLVControls::RemoveEntry(CKLVControl* pControl) {
    for (int i = 0; i < GetCount(); ++i) {
        if (GetAt(i) != pControl) continue;
        m_arrControls.RemoveAt(i);
        OnControlRemoved(pControl);
        pControl->InternalRelease();
        return;
    }
}

CKLVControl* CKLVControls::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    return static_cast<CKLVControl*>(m_arrControls[nIndex]);
}

CKLVControl* CKLVControls::FindControl(int nId) const {
    for (int i = 0; i < GetCount(); ++i)
        if (nId == -1 || GetAt(i)->GetId() == nId) return GetAt(i);
    return nullptr;
}

CKLVControl* CKLVControls::HitTest(CPoint pt) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->IsVisible() && GetAt(i)->GetRect().PtInRect(pt)) return GetAt(i);
    return nullptr;
}

int CKLVControls::GetVisibleCount(DWORD dwSkipFlags) const {
    int nCount = 0;
    for (int i = 0; i < GetCount(); ++i) nCount += GetAt(i)->IsVisible(dwSkipFlags) ? 1 : 0;
    return nCount;
}

BOOL CKLVControls::IsEqualTo(CKLVControls* pOther) const {
    // Temporary controls are skipped on both sides, so [A, temp, B] equals [A, B]. The sets are
    // equal only when both run out together.
    int i = 0, j = 0;
    for (;;) {
        while (i < GetCount() && GetAt(i)->IsTemporary()) ++i;
        while (j < pOther->GetCount() && pOther->GetAt(j)->IsTemporary()) ++j;
        if (i == GetCount() || j == pOther->GetCount()) return i == GetCount() && j == pOther->GetCount();
        if (!GetAt(i)->IsEqual(pOther->GetAt(j))) return FALSE;
        ++i, ++j;
    }
}

BOOL CKLVControls::IsChanged() const {
    // A set with no original set always counts as changed.
    return !m_pOriginalControls || !IsEqualTo(m_pOriginalControls);
}

CKLVControls* CKLVControls::Duplicate(BOOL bRecursive) {
    auto* pControls = static_cast<CKLVControls*>(GetRuntimeClass()->CreateObject());
    // The copy has no parent, so it keeps the command bars directly. Temporary controls are
    // dropped, and the original set is duplicated too.
    pControls->m_pCommandBars = GetCommandBars();
    for (int i = 0; i < GetCount(); ++i)
        if (!GetAt(i)->IsTemporary()) pControls->Append(GetAt(i)->Clone(bRecursive));
    if (m_pOriginalControls) pControls->m_pOriginalControls = m_pOriginalControls->Duplicate(bRecursive);
    return pControls;
}

void CKLVControls::CreateOriginalControls() {
    // The duplicate is made before the old original set is released, so it carries a copy of that
    // set as its own original.
    CKLVControls* pOriginal = Duplicate(TRUE);
    if (m_pOriginalControls) m_pOriginalControls->InternalRelease();
    m_pOriginalControls = pOriginal;
}

int CKLVControls::GetNext(int nIndex, int nDirection, BOOL bSkipFlagged, BOOL bSkipTemporary,
                          BOOL bNarrowMask) const {
    const int nCount = GetCount();
    if (nCount == 0) return -1;
    const DWORD dwMask = bNarrowMask ? 0x08 : 0x28;
    auto qualifies = [&](int i) {
        const CKLVControl* pControl = GetAt(i);
        if (!pControl->IsVisible(dwMask)) return false;
        if (bSkipFlagged && (pControl->GetFlags() & CKLVControl::flagSkipFocus)) return false;
        return !(bSkipTemporary && pControl->IsTemporary());
    };
    // Only a forward walk from -1 runs from index 0 without wrapping. A backward walk from -1
    // starts past the end and wraps. The loop caps the walk at nCount+1 steps.
    const BOOL bWrap = !(nIndex == -1 && nDirection > 0);
    int i = nIndex == -1 ? (nDirection > 0 ? -1 : nCount) : nIndex;
    for (int nSteps = 0; nSteps <= nCount; ++nSteps) {
        i += nDirection;
        if (i < 0 || i >= nCount) {
            if (!bWrap) return -1;
            i = i < 0 ? nCount - 1 : 0;
        }
        // For example, with 4 controls, start 3, direction +1, the walk wraps to 0, tries 0, 1 and
        // 2, then returns 3 even if 3 does not qualify.
        if (i == nIndex) return nIndex;
        if (qualifies(i)) return i;
    }
    return -1;
}

void CKLVControls::SetControlType(int nIndex, int nType) {
    CKLVControl* pOld = GetAt(nIndex);
    // Switching between popup types changes only the type, so the held bar stays.
    if (!pOld || pOld->GetType() == nType) return;
    const auto isPopupType = [](int n) { return n >= CKLVControl::typePopup && n <= CKLVControl::typeSplitButtonPopup; };
    if (isPopupType(pOld->GetType()) && isPopupType(nType)) {
        pOld->m_nType = nType;
        return;
    }
    CRuntimeClass* pClass = CKLVControlClassTable::Find(nType, pOld->GetId(), pOld->GetCaption());
    if (!pClass) return;
    // A control of the new class takes the old one's fields without recursion and replaces it at
    // the same index. The old one is notified and released before the new one is announced. An
    // unknown class leaves the set unchanged.
    auto* pNew = static_cast<CKLVControl*>(pClass->CreateObject());
    pNew->Copy(pOld, FALSE);
    pNew->m_nType = nType;
    m_arrControls[nIndex] = pNew;
    OnControlRemoved(pOld);
    pOld->InternalRelease();
    OnControlAdded(pNew);
}
