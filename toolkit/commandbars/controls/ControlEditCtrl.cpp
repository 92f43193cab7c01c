// SPDX-License-Identifier: Apache-2.0
// The field's window of the edit control and the combo box: focus, changes and the mouse
// reported to its control.
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controls/ControlEditField.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/tooltips/ToolTipContext.h"

#include <windowsx.h>

IMPLEMENT_DYNAMIC(CKLVControlEditCtrl, CKLVEdit)

LRESULT CKLVControlEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    CKLVEditFieldSink* pSink = m_pControl;
    CKLVControl* pControl = pSink ? pSink->GetFieldControl() : nullptr;
    CKLVCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
    // Customise mode decides below whether the field acts as a text box or hands its presses to
    // the control and the bar.
    const BOOL bCustomize = pControl && pControl->IsCustomizeMode();
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // The relay runs before the switch, so the tips also see the messages the switch swallows,
    // such as customise presses and WM_CONTEXTMENU.
    RelayToBarTips(pBar, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS: {
        // In customise mode the focus message is swallowed before the edit's own handling, so no
        // caret or selection appears while the control is being arranged.
        if (bCustomize) return 0;
        const LRESULT lResult = CKLVEdit::WindowProc(message, wParam, lParam);
        if (!pSink) return lResult;
        // WM_SETFOCUS carries the window that lost the focus in wParam. OnSetFocus may keep it as
        // the bar's caret window to hand the focus back to later.
        pSink->OnSetFocus(reinterpret_cast<HWND>(wParam));
        // Selecting the empty range at the start and scrolling to the caret brings the text's
        // beginning into view. The posted select-all runs only after the current message has been
        // handled, so a click that set the focus does not replace the full selection with a caret.
        SendMessage(EM_SETSEL, 0, 0);
        SendMessage(EM_SCROLLCARET);
        PostMessage(EM_SETSEL, 0, -1);
        return lResult;
    }
    case WM_KILLFOCUS: {
        // The base runs first, so the sink sees the focus already gone when it updates the
        // control.
        const LRESULT lResult = CKLVEdit::WindowProc(message, wParam, lParam);
        if (pSink) pSink->OnKillFocus();
        return lResult;
    }
    case WM_DESTROY:
        // The sink is told while the window still exists, so OnFieldDestroyed can still read the
        // text out of it. The message then goes on to the base.
        if (pSink) pSink->OnFieldDestroyed();
        break;
    case WM_LBUTTONDOWN:
        // In customise mode a left press reaches the control in bar coordinates and never reaches
        // the edit, so no caret or selection starts.
        if (bCustomize && pBar) {
            CPoint ptBar = pt;
            MapWindowPoints(pBar, &ptBar, 1);
            pControl->OnCustomizeMouseDown(ptBar);
            return 0;
        }
        break;
    case WM_RBUTTONDOWN:
        if (bCustomize && pBar) {
            CPoint ptBar = pt;
            MapWindowPoints(pBar, &ptBar, 1);
            // The right press is re-sent to the bar with the point in the bar's own coordinates,
            // so the bar handles it as if it were clicked there.
            pBar->SendMessage(WM_RBUTTONDOWN, wParam, MAKELPARAM(ptBar.x, ptBar.y));
            return 0;
        }
        // Outside customise mode the sink takes the focus first. The menu then opens at the
        // press's screen point.
        if (pSink) pSink->OnFieldRightButton();
        if (IsWindow(m_hWnd)) {
            CPoint ptScreen = pt;
            ClientToScreen(&ptScreen);
            // When a menu was shown the press is consumed; otherwise it goes to the base.
            if (ShowContextMenu(ptScreen)) return 0;
        }
        break;
    case WM_MOUSEMOVE: {
        // The edit handles the move first. The bar then gets it in bar coordinates, and this is
        // also how its tips see moves, since RelayToBarTips skips them.
        const LRESULT lResult = CKLVEdit::WindowProc(message, wParam, lParam);
        if (pBar && pBar->GetSafeHwnd()) {
            CPoint ptBar = pt;
            MapWindowPoints(pBar, &ptBar, 1);
            pBar->SendMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(ptBar.x, ptBar.y));
        }
        return lResult;
    }
    // The menu comes only from the right-button press above, so this message is swallowed.
    case WM_CONTEXTMENU: return 0;
    // The field's window answers TRUE to this query, which lets code holding only a window handle
    // recognise one of these fields.
    case msgIsCommandBarEdit: return TRUE;
    case msgAutoSuggestShown:
        if (pSink) pSink->OnAutoSuggestShown();
        return 0;
    default: break;
    }
    return CKLVEdit::WindowProc(message, wParam, lParam);
}

UINT CKLVControlEditCtrl::TrackContextMenu(CMenu* pMenu, CPoint ptScreen) {
    CKLVControl* pControl = m_pControl ? m_pControl->GetFieldControl() : nullptr;
    CKLVCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
    CKLVCommandBarsLink* pCommandBars = pBar ? pBar->GetOwnerLink() : nullptr;
    // With no control, bar or bars link, the edit's own menu tracking is used.
    if (!pCommandBars) return CKLVEdit::TrackContextMenu(pMenu, ptScreen);
    // TPM_RETURNCMD makes the call return the chosen command instead of posting it, and this
    // window is passed as the menu's window.
    return pCommandBars->TrackPopupMenuEx(pMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this);
}

void CKLVControlEditCtrl::RelayToBarTips(CKLVCommandBar* pBar, UINT message, WPARAM wParam, LPARAM lParam) {
    CKLVToolTipContext* pTips = pBar ? pBar->GetToolTipContext() : nullptr;
    // Moves reach the bar itself (its hot tracking follows the field), and its tips with them.
    if (!pTips || !pBar->GetSafeHwnd() || message == WM_MOUSEMOVE) return;
    // The bar's tips see the field's mouse where it lies on the bar.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        // A mouse lParam holds coordinates in this field's client area. For example, (5,2) in a
        // field placed at (40,3) on the bar becomes (45,5).
        CPoint ptBar(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        MapWindowPoints(pBar, &ptBar, 1);
        lParam = MAKELPARAM(ptBar.x, ptBar.y);
    }
    // Non-mouse messages pass through with lParam unchanged.
    pTips->FilterToolTipMessage(pBar, message, wParam, lParam);
}

BOOL CKLVControlEditCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // EN_CHANGE arrives here reflected from the parent. Returning TRUE marks it handled, so the
    // bar's own handling does not run for it.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && m_pControl) {
        m_pControl->OnFieldChanged();
        if (pResult) *pResult = 0;
        return TRUE;
    }
    return CKLVEdit::OnChildNotify(message, wParam, lParam, pResult);
}

// The C++ object outlives its window, so SetRect can create a new window for it and the field's
// destructor deletes it.
void CKLVControlEditCtrl::PostNcDestroy() {
    // The control owns this object; the window going does not delete it.
}
