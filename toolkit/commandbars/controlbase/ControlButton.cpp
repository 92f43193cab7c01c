// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/controlbase/ControlButton.h"

#include "toolkit/common/PropExchange.h"
#include "toolkit/common/StartupRegistrations.h"

KLV_IMPLEMENT_SERIAL(CKLVControlButton, CKLVControl)

void CKLVControlButton::OnClick(BOOL bKeyboard, CPoint pt) {
    // A disabled button ignores clicks.
    if (!GetEnabled()) return;
    // In customize mode a click closes the bar's popup and selection, then starts the customize
    // drag instead of running the command.
    if (IsCustomizeMode() && m_pParent) {
        ParentHost()->SetPopuped(-1);
        ParentHost()->SetSelected(-1);
        OnCustomizeMouseDown(pt);
        return;
    }
    // A keyboard click executes at once. A mouse click on a non-popup bar tracks the press, while
    // a popup bar does nothing here and executes on the release.
    if (bKeyboard)
        OnExecute();
    else if (m_pParent && ParentHost()->GetType() != CKLVControlHost::barTypePopup)
        OnLButtonDownTracking();
}

void CKLVControlButton::OnMouseRelease(CPoint) {
    if (!GetEnabled() || !m_pParent) return;
    CKLVControlHost* pParent = ParentHost();
    // Executes when the bar is a popup type or sits in the popup position.
    if (pParent->GetType() == CKLVControlHost::barTypePopup || pParent->GetPosition() == CKLVControlHost::barPopup)
        OnExecute();
}

void CKLVControlButton::DoPropExchange(CKLVPropExchange* pPX) {
    CKLVControl::DoPropExchange(pPX);
    // From schema 18 on, the base exchange handles Style.
    if (pPX->GetSchema() < 18) PX_Long(pPX, "Style", m_nStyle, styleAutomatic);
}
