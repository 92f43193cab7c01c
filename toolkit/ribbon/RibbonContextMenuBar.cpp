// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonContextMenuBar.h"

#include "toolkit/commandbars/controlbase/Control.h"

IMPLEMENT_DYNCREATE(CKLVRibbonContextMenuBar, CKLVPopupBar)

CKLVRibbonContextMenuBar::~CKLVRibbonContextMenuBar() { SetTarget(nullptr); }

// The new control is referenced before the old one is released, so setting the current target
// again never frees it. Passing null just drops the reference.
void CKLVRibbonContextMenuBar::SetTarget(CKLVControl* pControl) {
    if (pControl) pControl->InternalAddRef();
    if (m_pTarget) m_pTarget->InternalRelease();
    m_pTarget = pControl;
}
