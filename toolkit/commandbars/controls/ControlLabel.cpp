// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/controls/ControlLabel.h"

#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/common/StartupRegistrations.h"

KLV_IMPLEMENT_SERIAL(CKLVControlLabel, CKLVControlButton)
KLV_IMPLEMENT_SERIAL(CKLVControlCheckBox, CKLVControlButton)
KLV_IMPLEMENT_SERIAL(CKLVControlRadioButton, CKLVControlButton)

void CKLVControlLabel::OnClick(BOOL bKeyboard, CPoint pt) {
    // Keyboard activation and ordinary clicks do nothing; only a mouse press in customise mode, on
    // a movable label that has a parent bar, goes on.
    if (bKeyboard || !IsCustomizeMode() || !IsCustomizeMovable() || !m_pParent) return;
    // The bar's open popup and selection are cleared before the customise press is handled.
    m_pParent->SetPopuped(-1);
    m_pParent->SetSelected(-1);
    OnCustomizeMouseDown(pt);
}
