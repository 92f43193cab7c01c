// SPDX-License-Identifier: Apache-2.0
// The ribbon's mouse: its caption band moves and sizes the frame as the frame's own caption would,
// a double click on the selected tab minimises or restores the ribbon, the right button opens the
// ribbon's context menu, groups light up under the mouse, and the frame's wheel switches tabs.
#include "toolkit/ribbon/RibbonBar.h"

#include "classlib/CmdUI.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/popups/PopupBar.h"
#include "toolkit/themes/FrameIntegration.h"
#include "toolkit/themes/PaintManagerTheme6.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/MouseHook.h"
#include "toolkit/common/WinDwmWrapper.h"
#include "toolkit/ribbon/RibbonControlTab.h"
#include "toolkit/ribbon/RibbonControls.h"
#include "toolkit/ribbon/RibbonGroup.h"
#include "toolkit/ribbon/RibbonGroupControlPopup.h"
#include "toolkit/ribbon/RibbonTab.h"

#include <windowsx.h>

// Mouse, cursor and hit-test messages reach this bar's handlers before CKLVMenuBar's; the two
// range entries route every id from the first named id to the last, inclusive.
BEGIN_MESSAGE_MAP(CKLVRibbonBar, CKLVMenuBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_WM_NCHITTEST()
    ON_WM_SHOWWINDOW()
    ON_WM_SYSCOLORCHANGE()
    ON_COMMAND_RANGE(CKLVRibbonBar::idShowQuickAccessBelow, CKLVRibbonBar::idShowQuickAccessAbove, OnQuickAccessPosition)
    ON_UPDATE_COMMAND_UI_RANGE(CKLVRibbonBar::idRemoveFromQuickAccess, CKLVRibbonBar::idQuickAccessCommandsLabel,
                               OnUpdateContextCommand)
    ON_MESSAGE(CKLVControl::msgControlNotify, OnControlNotify)
END_MESSAGE_MAP()

namespace {

// The frame's system menu greys the command (the frame cannot do it now).
BOOL IsSystemCommandGreyed(CWnd* pFrame, UINT nCommand) {
    // GetSystemMenu with FALSE returns the frame's current menu; a frame without one counts as not
    // greyed.
    HMENU hMenu = ::GetSystemMenu(pFrame->GetSafeHwnd(), FALSE);
    if (!hMenu) return FALSE;
    const UINT nState = ::GetMenuState(hMenu, nCommand, MF_BYCOMMAND);
    // GetMenuState returns -1 when the command is not on the menu, which also counts as not
    // greyed, so a missing item never blocks moving, sizing or maximising.
    return nState != static_cast<UINT>(-1) && (nState & (MF_GRAYED | MF_DISABLED)) != 0;
}

// HTLEFT through HTBOTTOMRIGHT are the eight consecutive border codes; the HTTOP that
// HitTestCaption returns falls in this range.
BOOL IsSizingCode(int nHitTest) { return nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT; }

// The caption buttons the frame draws and handles itself.
BOOL IsFrameButtonCode(LRESULT nHitTest) {
    return nHitTest == HTMINBUTTON || nHitTest == HTMAXBUTTON || nHitTest == HTCLOSE || nHitTest == HTHELP;
}

// What a right click on a frame's caption sends to open its system menu at a screen point.
const UINT kPopupSystemMenu = 0x313;

// SC_MOVE and SC_SIZE take the way the loop starts in their low bits, as the frame's own caption
// and borders send them.
const UINT kByCaption = 2;

}  // namespace

// Returns 0 unless frame integration is on, customize mode is off and the point lies in the
// caption band but on no control and no context header. It returns HTTOP in the top
// captionSizingBand rows when the frame has a thick border and is not maximised, and HTCAPTION
// otherwise. For example, with a band of 4 and the caption top at 0, y 2 gives HTTOP and y 10
// gives HTCAPTION.
int CKLVRibbonBar::HitTestCaption(CPoint point) const {
    if (!GetFrameIntegration() || IsCustomizeMode() || !m_rcCaption.PtInRect(point)) return 0;
    if (m_pControls->HitTest(point) || m_contextHeaders.HitTest(point)) return 0;
    CWnd* pFrame = GetSite();
    if (!pFrame || !pFrame->GetSafeHwnd()) return 0;
    const BOOL bSizable = (pFrame->GetStyle() & WS_THICKFRAME) && !pFrame->IsZoomed();
    return bSizable && point.y < m_rcCaption.top + captionSizingBand ? HTTOP : HTCAPTION;
}

// Popups are closed and pending paints flushed first, because SendMessage of SC_MOVE or SC_SIZE
// runs the system's modal move/size loop and does not return until the button is released. A
// maximised frame is neither moved nor sized.
void CKLVRibbonBar::OnCaptionButtonDown(int nHitTest) {
    if (nHitTest != HTCAPTION && !IsSizingCode(nHitTest)) return;
    if (CKLVCommandBars* pCommandBars = GetCommandBars()) pCommandBars->ClosePopups();
    if (GetSafeHwnd()) UpdateWindow();
    CWnd* pFrame = GetSite();
    if (!pFrame || !pFrame->GetSafeHwnd() || pFrame->IsZoomed()) return;
    if (nHitTest == HTCAPTION) {
        pFrame->SendMessage(WM_SYSCOMMAND, SC_MOVE + kByCaption);
        return;
    }
    if (IsSystemCommandGreyed(pFrame, SC_SIZE)) return;
    // The low bits name the edge, counting from 1 at HTLEFT. HTLEFT sends SC_SIZE+1, HTTOP
    // (HTLEFT+2) sends SC_SIZE+3, and HTBOTTOMRIGHT sends SC_SIZE+8.
    pFrame->SendMessage(WM_SYSCOMMAND, SC_SIZE + static_cast<UINT>(nHitTest - (HTLEFT - 1)));
}

void CKLVRibbonBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // A press on a context header selects the first tab of that header's run, and the press goes
    // no further.
    if (CKLVRibbonTabContextHeader* pHeader = m_contextHeaders.HitTest(point)) {
        m_pControlTab->SetSelectedItem(pHeader->pFirstTab);
        return;
    }
    const int nHitTest = HitTestCaption(point);
    if (nHitTest != 0) {
        OnCaptionButtonDown(nHitTest);
        return;
    }
    // A press in the tab row closes any open popups before the menu bar handles it.
    if (m_rcTabRow.PtInRect(point))
        if (CKLVCommandBars* pCommandBars = GetCommandBars()) pCommandBars->ClosePopups();
    CKLVMenuBar::OnLButtonDown(nFlags, point);
}

void CKLVRibbonBar::OnCaptionDoubleClick() {
    CWnd* pFrame = GetSite();
    if (!pFrame || !pFrame->GetSafeHwnd()) return;
    // A maximised or minimised frame is restored; otherwise it is maximised only if it has a
    // maximise box and its system menu leaves SC_MAXIMIZE enabled.
    if (pFrame->IsZoomed() || pFrame->IsIconic())
        pFrame->SendMessage(WM_SYSCOMMAND, SC_RESTORE + kByCaption);
    else if ((pFrame->GetStyle() & WS_MAXIMIZEBOX) && !IsSystemCommandGreyed(pFrame, SC_MAXIMIZE))
        pFrame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE + kByCaption);
}

void CKLVRibbonBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // A double click on the caption band or on a context header acts on the frame, as a double
    // click on the frame's own caption would.
    if (HitTestCaption(point) != 0 || m_contextHeaders.HitTest(point)) {
        OnCaptionDoubleClick();
        return;
    }
    CKLVRibbonTab* pSelected = GetSelectedTab();
    // Only a double click on the tab that is already selected toggles minimising; any other double
    // click goes to the menu bar.
    const BOOL bOnSelectedTab = m_pControls->HitTest(point) == m_pControlTab && pSelected &&
                                m_pControlTab->HitTest(point) == pSelected;
    if (!bOnSelectedTab) {
        CKLVMenuBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    if (!m_bMinimizeOnDoubleClick) return;
    if (m_bMinimized) {
        SetMinimized(FALSE);
        return;
    }
    // The selection is cleared before minimising, and restoring does not pick a tab here.
    m_pControlTab->SetSelectedItem(nullptr);
    SetMinimized(TRUE);
}

// A control under the point wins. Otherwise, with a selected tab and the ribbon not minimised,
// only the bottom GetGroupCaptionHeight rows of a group yield that group's control popup, created
// on demand. For example, with a group bottom of 100 and a caption height of 20, y 80 gives the
// popup and y 79 gives null.
CKLVControl* CKLVRibbonBar::GetContextMenuControl(CPoint point) {
    if (CKLVControl* pControl = m_pControls->HitTest(point)) return pControl;
    CKLVRibbonTab* pTab = GetSelectedTab();
    if (!pTab || m_bMinimized) return nullptr;
    CKLVRibbonGroup* pGroup = pTab->GetGroups()->HitTest(point);
    if (!pGroup || point.y < pGroup->GetRect().bottom - GetGroupCaptionHeight()) return nullptr;
    return pGroup->EnsureControlPopup();
}

// Only a CKLVPopupBar is tracked, with right-button tracking at the screen point. The bar from
// CreateContextMenu is released afterwards in either case.
void CKLVRibbonBar::ShowContextMenu(CKLVControl* pControl, CPoint ptScreen) {
    CKLVCommandBar* pMenu = CreateContextMenu(pControl);
    if (!pMenu) return;
    if (auto* pPopup = DYNAMIC_DOWNCAST(CKLVPopupBar, pMenu))
        CKLVCommandBars::TrackPopupMenu(pPopup, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y);
    pMenu->InternalRelease();
}

void CKLVRibbonBar::OnRButtonDown(UINT nFlags, CPoint point) {
    if (IsCustomizeMode()) {
        CKLVMenuBar::OnRButtonDown(nFlags, point);
        return;
    }
    // The release on the caption band opens the frame's system menu.
    if (HitTestCaption(point) != 0) return;
    // Tracking mode is left before any menu opens.
    SetTrackingMode(0);
    CKLVControl* pUnder = m_pControls->HitTest(point);
    // A control that handles the right press itself keeps it, and no context menu opens.
    if (pUnder && pUnder->OnRButtonDown(point)) return;
    CKLVControl* pControl = GetContextMenuControl(point);
    if (!pControl) {
        CKLVMenuBar::OnRButtonDown(nFlags, point);
        return;
    }
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    ShowContextMenu(pControl, ptScreen);
}

void CKLVRibbonBar::OnRButtonUp(UINT nFlags, CPoint point) {
    if (HitTestCaption(point) == 0) {
        CKLVMenuBar::OnRButtonUp(nFlags, point);
        return;
    }
    CWnd* pFrame = GetSite();
    if (!pFrame || !pFrame->GetSafeHwnd()) return;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // MAKELPARAM packs the screen point as two 16-bit halves.
    pFrame->SendMessage(kPopupSystemMenu, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
}

// Highlighting needs an active top-level parent, no popup being tracked for another owner, no
// control of this bar popped up (m_nPopuped is -1) and no popup bar on the tab control.
BOOL CKLVRibbonBar::IsHighlightAllowed() const {
    if (!GetSafeHwnd() || !CKLVDrawHelpers::IsTopParentActive(GetSafeHwnd())) return FALSE;
    if (KLVMouseHook()->IsTrackingOtherPopup(const_cast<CKLVRibbonBar*>(this))) return FALSE;
    return m_nPopuped == -1 && !m_pControlTab->GetPopupBar();
}

// Both the old and the new group's rects are repainted. Mouse-leave tracking is requested only
// when a group lights up, so OnMouseLeave can clear it.
void CKLVRibbonBar::SetHighlightedGroup(CKLVRibbonGroup* pGroup) {
    if (m_pHighlightedGroup == pGroup) return;
    if (m_pHighlightedGroup) {
        const CRect rcOld = m_pHighlightedGroup->GetRect();
        Redraw(&rcOld);
    }
    m_pHighlightedGroup = pGroup;
    if (!pGroup) return;
    const CRect rcNew = pGroup->GetRect();
    Redraw(&rcNew);
    KLVMouseHook()->TrackMouseLeave(GetSafeHwnd());
}

void CKLVRibbonBar::ForgetGroup(const CKLVRibbonGroup* pGroup) {
    // Clears the stored pointer only when it matches, without repainting anything.
    if (m_pHighlightedGroup == pGroup) m_pHighlightedGroup = nullptr;
}

// Group lighting applies only with a Theme6 paint manager that has m_bHighlightGroups set, and
// lights no group when the ribbon is minimised or has no selected tab. When highlighting is not
// allowed, any lit group is cleared. The menu bar gets the move in every case.
void CKLVRibbonBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (IsHighlightAllowed()) {
        auto* pTheme = dynamic_cast<CKLVPaintManagerTheme6*>(GetPaintManager());
        CKLVRibbonTab* pTab = GetSelectedTab();
        if (pTheme && pTheme->m_bHighlightGroups)
            SetHighlightedGroup(pTab && !m_bMinimized ? pTab->GetGroups()->HitTest(point) : nullptr);
        m_pControlTab->PerformMouseMove(GetSafeHwnd(), point);
    } else {
        SetHighlightedGroup(nullptr);
    }
    CKLVMenuBar::OnMouseMove(nFlags, point);
}

void CKLVRibbonBar::OnMouseLeave() {
    // (-1,-1) lies outside every tab, so the tab control drops its hot tab.
    m_pControlTab->PerformMouseMove(GetSafeHwnd(), CPoint(-1, -1));
    SetHighlightedGroup(nullptr);
    CKLVMenuBar::OnMouseLeave();
}

// A client hit is re-tested against the caption band. Only border codes are passed to the frame,
// whose own WM_SETCURSOR handling picks the sizing cursor; every other code goes to the menu bar.
BOOL CKLVRibbonBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    int nCode = static_cast<int>(nHitTest);
    if (nHitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        nCode = HitTestCaption(point);
    }
    CWnd* pFrame = GetSite();
    if (!IsSizingCode(nCode) || !pFrame || !pFrame->GetSafeHwnd())
        return CKLVMenuBar::OnSetCursor(pWnd, nHitTest, message);
    // The frame shows its own sizing cursor for the edge.
    pFrame->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pFrame->GetSafeHwnd()), MAKELPARAM(nCode, message));
    return TRUE;
}

// With DWM composition and an integrated frame, DwmDefWindowProc reports whether the point lies on
// one of the frame's caption buttons. HTTRANSPARENT then passes the hit to the window underneath.
LRESULT CKLVRibbonBar::OnNcHitTest(CPoint point) {
    CKLVFrameIntegration* pIntegration = GetFrameIntegration();
    if (pIntegration && pIntegration->m_bCompositionActive && pIntegration->HasFrame()) {
        LRESULT lResult = HTNOWHERE;
        if (CKLVWinDwmWrapper::DwmDefWindowProc(pIntegration->m_hWndFrame, WM_NCHITTEST, 0,
                                                MAKELPARAM(point.x, point.y), &lResult) &&
            IsFrameButtonCode(lResult))
            return HTTRANSPARENT;
    }
    return CKLVMenuBar::OnNcHitTest(point);
}

void CKLVRibbonBar::OnShowWindow(BOOL bShow, UINT nStatus) {
    CKLVMenuBar::OnShowWindow(bShow, nStatus);
    // The flag is updated only with frame integration and only on a change, so
    // OnRibbonVisibilityChanged runs once per change.
    if (!GetFrameIntegration() || m_bRibbonVisible == bShow) return;
    m_bRibbonVisible = bShow;
    OnRibbonVisibilityChanged();
}

void CKLVRibbonBar::OnSysColorChange() {
    CKLVMenuBar::OnSysColorChange();
    // Metrics are refreshed before the tab control is repositioned, so the tabs are placed with
    // the new metrics.
    GetPaintManager()->RefreshMetrics();
    m_pControlTab->Reposition();
}

int CKLVRibbonBar::OnFrameMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
    // Only messages of the hooked frame are handled here; those of any other window go straight to
    // the menu bar.
    if (hWnd != m_hwndHookedFrame) return CKLVMenuBar::OnFrameMessage(hWnd, nMessage, wParam, lParam, lResult);
    const BOOL bShown = GetSafeHwnd() && (GetStyle() & WS_VISIBLE);
    if (nMessage == WM_MOUSEWHEEL && bShown && KLVMouseHook()->GetTrackedPopups().empty()) {
        // A delta of 0 or less passes TRUE and a positive delta passes FALSE; for example, -120
        // passes TRUE.
        SelectNextTab(GET_WHEEL_DELTA_WPARAM(wParam) <= 0);
        lResult = 0;
        return CKLVHookSink::hookHandled;
    }
    // The context-menu key: the menu of the control the keyboard is on, at its top-left corner.
    if (nMessage == WM_CONTEXTMENU && GET_X_LPARAM(lParam) == -1 && GET_Y_LPARAM(lParam) == -1 && m_bTracking) {
        if (CKLVControl* pControl = GetControl(m_nSelected)) {
            CPoint ptScreen = pControl->GetRect().TopLeft();
            ClientToScreen(&ptScreen);
            ShowContextMenu(pControl, ptScreen);
            lResult = 0;
            return CKLVHookSink::hookHandled;
        }
    }
    return CKLVMenuBar::OnFrameMessage(hWnd, nMessage, wParam, lParam, lResult);
}

INT_PTR CKLVRibbonBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    if (m_pControlTab->IsVisible() && m_pControlTab->GetRect().PtInRect(point)) {
        // The tab control's tips come first, and its -1 falls through to the menu bar.
        const INT_PTR nTab = m_pControlTab->PerformToolHitTest(GetSafeHwnd(), point, pTI);
        if (nTab != -1) return nTab;
    }
    const INT_PTR nHit = CKLVMenuBar::OnToolHitTest(point, pTI);
    if (nHit == -1 || !pTI) return nHit;
    CKLVControl* pControl = m_pControls->HitTest(point);
    // For a control inside a group, the tool's rect becomes the whole group area rather than the
    // control's own rect.
    if (pControl && FindGroupOf(pControl)) pTI->rect = m_rcGroupArea;
    return nHit;
}
