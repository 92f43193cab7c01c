// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/controlbase/ControlAction.h"

#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/common/ResourceManager.h"

IMPLEMENT_DYNAMIC(CKLVControlAction, CCmdTarget)

void CKLVControlAction::SetCaption(const CString& strCaption) {
    // Text from the first tab on is dropped, so "Save\tCtrl+S" is stored as "Save".
    const int nTab = strCaption.Find('\t');
    const CString strNew = nTab == -1 ? strCaption : strCaption.Left(nTab);
    // An unchanged caption notifies no control and causes no layout.
    if (strNew == m_strCaption) return;
    // Every bound control hears OnActionChanging while the old caption is still in place, then
    // OnActionChanged after the change, followed by a delayed layout and a redraw.
    for (int i = 0; i < GetCount(); ++i) GetControl(i)->OnActionChanging(CKLVControl::propertyCaption);
    m_strCaption = strNew;
    for (int i = 0; i < GetCount(); ++i) {
        GetControl(i)->OnActionChanged(CKLVControl::propertyCaption);
        GetControl(i)->DelayLayoutParent();
        GetControl(i)->RedrawParent();
    }
}

void CKLVControlAction::SetPrompt(const CString& strPrompt) {
    const int nNewLine = strPrompt.Find('\n');
    m_strDescription = nNewLine == -1 ? strPrompt : strPrompt.Left(nNewLine);
    if (nNewLine == -1) {
        m_strTooltip = strPrompt;
        return;
    }
    // Text after the second new line is dropped: "Opens a file\nOpen\nx" gives description "Opens
    // a file" and tooltip "Open".
    const CString strRest = strPrompt.Mid(nNewLine + 1);
    const int nNext = strRest.Find('\n');
    m_strTooltip = nNext == -1 ? strRest : strRest.Left(nNext);
}

void CKLVControlAction::AddControl(CKLVControl* pControl) {
    // A control already bound is not added twice.
    for (int i = 0; i < GetCount(); ++i)
        if (GetControl(i) == pControl) return;
    m_arrControls.Add(pControl);
}

void CKLVControlAction::RemoveControl(CKLVControl* pControl) {
    // Only the first matching entry is removed.
    for (int i = 0; i < GetCount(); ++i) {
        if (GetControl(i) != pControl) continue;
        m_arrControls.RemoveAt(i);
        return;
    }
}

// The loop ends only as SetAction(nullptr) takes the last control out of this list and so lowers
// GetCount.
void CKLVControlAction::RemoveAllControls() {
    while (GetCount() > 0) GetControl(GetCount() - 1)->SetAction(nullptr);
}

// This is a binary search over ids kept in ascending order by Add. With ids {2,5,9}, an id of 5
// gives 1, 6 gives 2 and 10 gives 3.
int CKLVControlActions::LowerBound(int nId) const {
    int nLow = 0, nHigh = GetCount();
    while (nLow < nHigh) {
        const int nMid = (nLow + nHigh) / 2;
        if (GetAt(nMid)->GetId() < nId)
            nLow = nMid + 1;
        else
            nHigh = nMid;
    }
    return nLow;
}

CKLVControlAction* CKLVControlActions::GetAction(int nId) const {
    if (nId < 1 || nId >= 0x0FFFFFFF) return nullptr;
    const int nIndex = LowerBound(nId);
    // The index is a hit only if it is inside the array and holds exactly this id.
    return nIndex < GetCount() && GetAt(nIndex)->GetId() == nId ? GetAt(nIndex) : nullptr;
}

CKLVControlAction* CKLVControlActions::Add(int nId) {
    // An existing action is returned as it is, so repeated Adds of one id share one action.
    if (CKLVControlAction* pAction = GetAction(nId)) return pAction;
    auto* pAction = new CKLVControlAction(nId);
    pAction->m_pActions = this;
    CString strPrompt;
    // The prompt is the string resource with the same id, when one loads.
    if (nId > 0 && KLVResourceManager()->LoadString(&strPrompt, static_cast<UINT>(nId))) pAction->SetPrompt(strPrompt);
    // Inserting at the lower bound keeps the ids sorted for GetAction.
    m_arrActions.InsertAt(LowerBound(nId), pAction);
    return pAction;
}

void CKLVControlActions::RemoveAll() {
    // Every action's controls are detached before any action is released.
    for (int i = 0; i < GetCount(); ++i) GetAt(i)->RemoveAllControls();
    for (int i = 0; i < GetCount(); ++i) GetAt(i)->InternalRelease();
    m_arrActions.RemoveAll();
}
