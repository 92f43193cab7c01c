// SPDX-License-Identifier: Apache-2.0
#include "toolkit/propertygrid/PropertyGridObjectArray.h"

void CKLVPropertyGridInplaceControl::OnShow(CKLVPropertyGridItem*, CRect rcValue) {
    // Without a window nothing happens; otherwise the control is moved and sized to the value
    // rectangle and shown, its z-order kept.
    if (GetSafeHwnd())
        SetWindowPos(nullptr, rcValue.left, rcValue.top, rcValue.Width(), rcValue.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CKLVPropertyGridObjectArray::RemoveAll() {
    std::vector<CKLVPropertyGridInplaceControl*> arrControls;
    // The array is emptied before any release, so a control destroyed by its last release is no
    // longer listed.
    arrControls.swap(m_arrControls);
    for (CKLVPropertyGridInplaceControl* pControl : arrControls) pControl->InternalRelease();
}
