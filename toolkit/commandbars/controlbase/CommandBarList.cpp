// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/controlbase/CommandBarList.h"

#include "toolkit/commandbars/controlbase/ControlHost.h"

// Null and duplicate bars are ignored, so each bar carries exactly one reference from the list.
// RemoveAll releases exactly one reference per entry.
void CKLVCommandBarList::Add(CKLVCommandBar* pBar) {
    if (!pBar || Contains(pBar)) return;
    CKLVControlHost::Of(pBar)->AsWnd()->InternalAddRef();
    m_arrBars.Add(pBar);
}

CKLVCommandBar* CKLVCommandBarList::GetAt(int nIndex) const {
    // Out-of-range indexes return null, so Contains and FindCommandBar can call GetAt without
    // their own checks.
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    return static_cast<CKLVCommandBar*>(m_arrBars[nIndex]);
}

BOOL CKLVCommandBarList::Contains(const CKLVCommandBar* pBar) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i) == pBar) return TRUE;
    return FALSE;
}

CKLVCommandBar* CKLVCommandBarList::FindCommandBar(UINT nBarID) const {
    // Id 0 is never matched, even by a bar whose id is 0.
    if (nBarID == 0) return nullptr;
    for (int i = 0; i < GetCount(); ++i)
        if (CKLVControlHost::Of(GetAt(i))->GetBarID() == nBarID) return GetAt(i);
    return nullptr;
}

// The array is emptied before any release. Code run by a release that frees a bar then sees an
// empty list rather than one that still holds the freed bar.
void CKLVCommandBarList::RemoveAll() {
    CPtrArray bars;
    bars.Append(m_arrBars);
    m_arrBars.RemoveAll();
    for (INT_PTR i = 0; i < bars.GetSize(); ++i)
        CKLVControlHost::Of(static_cast<CKLVCommandBar*>(bars[i]))->AsWnd()->InternalRelease();
}
