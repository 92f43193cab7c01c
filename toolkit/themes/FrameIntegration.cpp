// SPDX-License-Identifier: Apache-2.0
// The frame integration's operations: caption ownership and height, window region, status bar
// in the frame and the frame recalculation.
#include "toolkit/themes/FrameIntegration.h"

#include "classlib/FrameWnd.h"
#include "classlib/WindowMessages.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/themes/PaintManagerTheme5.h"
#include "toolkit/common/FlagScope.h"
#include "toolkit/common/WinDwmWrapper.h"
#include "toolkit/common/WindowSubclasser.h"

namespace {

// Border width that replaces the one read from the frame style while desktop composition is active
// and the frame is not zoomed.
const int kCompositionBorder = 4;

}  // namespace

// The window handle is stored now so that HasFrame and the destructor work by handle once the
// frame object is gone. Without a live frame nothing is read or hooked. The active flag starts
// from GetActiveWindow because WM_NCACTIVATE only updates it on a later change.
CKLVFrameIntegration::CKLVFrameIntegration(CWnd* pFrame, CKLVCommandBars* pCommandBars, CKLVCommandBar* pRibbonBar)
    : m_pFrame(pFrame), m_pRibbonBar(pRibbonBar), m_pCommandBars(pCommandBars),
      m_hWndFrame(pFrame ? pFrame->GetSafeHwnd() : nullptr) {
    if (!HasFrame()) return;
    m_bActive = ::GetActiveWindow() == m_pFrame->m_hWnd;
    ReadFrameBorder();
    KLVWindowSubclasser()->HookWindow(m_pFrame->m_hWnd, this);
}

CKLVFrameIntegration::~CKLVFrameIntegration() {
    // By handle: the frame object may be gone with its window.
    KLVWindowSubclasser()->UnhookWindow(m_hWndFrame, this);
}

// Tries the explicit paint manager first, then the command bars', then the global one. The result
// is null when that manager is not a Theme5, and callers treat null as an unthemed frame.
CKLVPaintManagerTheme5* CKLVFrameIntegration::GetFramePaintManager() const {
    CKLVPaintManager* pPaintManager = m_pPaintManager                ? m_pPaintManager
                                      : m_pCommandBars ? m_pCommandBars->GetPaintManager()
                                                       : CKLVPaintManager::GetGlobalPaintManager();
    return dynamic_cast<CKLVPaintManagerTheme5*>(pPaintManager);
}

BOOL CKLVFrameIntegration::IsMaximizedMDIChild() const {
    if (!HasFrame()) return FALSE;
    return (m_pFrame->GetStyle() & WS_MAXIMIZE) && (m_pFrame->GetExStyle() & WS_EX_MDICHILD);
}

BOOL CKLVFrameIntegration::IsCaptionStandard() const {
    // A maximised MDI child's caption belongs to its main frame.
    if (IsMaximizedMDIChild()) return FALSE;
    if (!HasFrame()) return TRUE;
    const DWORD dwStyle = m_pFrame->GetStyle();
    // A minimised child window keeps the standard caption.
    if ((dwStyle & WS_CHILD) && (dwStyle & WS_MINIMIZE)) return TRUE;
    const auto* pOwner = dynamic_cast<const CKLVFrameCaptionOwner*>(m_pRibbonBar);
    // Without a visible caption-owning bar, the frame's own caption is drawn.
    if (!pOwner || !pOwner->IsCaptionOwnerVisible()) return TRUE;
    // Only a caption owner docked at the top takes the caption over.
    return m_pRibbonBar->GetPosition() != CKLVCommandBar::barTop;
}

int CKLVFrameIntegration::GetCaptionHeight() const {
    // With the ribbon owning the caption, its band height is used as it stands; otherwise the top
    // border is added, so a caption of 24 with a border of 8 gives 32, measured from the window's
    // top edge.
    if (!IsCaptionStandard()) {
        const auto* pOwner = dynamic_cast<const CKLVFrameCaptionOwner*>(m_pRibbonBar);
        return pOwner ? pOwner->GetCaptionBandHeight() : 0;
    }
    const CKLVPaintManagerTheme5* pTheme = GetFramePaintManager();
    return (pTheme ? pTheme->m_nCaptionHeight : ::GetSystemMetrics(SM_CYCAPTION)) + m_nFrameBorder;
}

// AdjustWindowRectEx grows an empty rect by the frame's borders, so its left edge becomes minus
// the border width; for example -8 gives 8. Needs m_pFrame, so callers check HasFrame first.
void CKLVFrameIntegration::ReadFrameBorder() {
    CRect rc(0, 0, 0, 0);
    ::AdjustWindowRectEx(&rc, m_pFrame->GetStyle(), FALSE, m_pFrame->GetExStyle());
    m_nFrameBorder = -rc.left;
}

void CKLVFrameIntegration::UpdateWindowRegion(int cx, int cy, BOOL bForce) {
    // m_bBusy, set for the rest of the call by the flag scope, stops re-entry while the region is
    // being applied.
    if (m_bBusy || !HasFrame()) return;
    // An unchanged size is skipped unless forced; RecalcFrame clears m_szLast to defeat this.
    if (!bForce && m_szLast == CSize(cx, cy)) return;
    CKLVFlagScope busy(m_bBusy);
    ReadFrameBorder();
    if (!m_bCompositionActive) {
        HRGN hRgn = nullptr;
        if (IsMaximizedMDIChild()) {
            // A null region removes any clipping from a maximised MDI child.
            hRgn = nullptr;
        } else if (m_pFrame->IsZoomed()) {
            // A zoomed frame is clipped to its inside; for example 1936 by 1096 with border 8
            // keeps x 8 to 1928 and y 8 to 1088.
            hRgn = ::CreateRectRgn(m_nFrameBorder, m_nFrameBorder, cx - m_nFrameBorder, cy - m_nFrameBorder);
        } else if (CKLVPaintManagerTheme5* pTheme = GetFramePaintManager()) {
            // Without a Theme5 manager, hRgn stays null and the region is cleared.
            hRgn = pTheme->CalcFrameRegion(this, cx, cy);
        }
        // The window owns the region once it is set.
        m_pFrame->SetWindowRgn(hRgn, TRUE);
    } else {
        // Under composition no region is set. The glass is extended down by the caption height
        // only when the ribbon draws the caption.
        if (!m_pFrame->IsZoomed()) m_nFrameBorder = kCompositionBorder;
        CKLVWinDwmWrapper::DwmExtendFrameIntoClientArea(m_pFrame->m_hWnd, 0, IsCaptionStandard() ? 0 : GetCaptionHeight(),
                                                       0, 0);
    }
    m_szLast = CSize(cx, cy);
}

void CKLVFrameIntegration::RefreshFrameRegion() {
    if (!HasFrame()) return;
    CRect rc;
    m_pFrame->GetWindowRect(&rc);
    // Forces the update with the current window size.
    UpdateWindowRegion(rc.Width(), rc.Height(), TRUE);
}

BOOL CKLVFrameIntegration::GetStatusBarHeight(int& nHeight) const {
    nHeight = 0;
    const CKLVPaintManagerTheme5* pTheme = GetFramePaintManager();
    if (!pTheme || !pTheme->m_bStatusBarFrame || !HasFrame()) return FALSE;
    HWND hStatus = ::GetDlgItem(m_pFrame->m_hWnd, idStatusBar);
    // Its own visibility: a hidden frame still lays its status bar out.
    const BOOL bVisible = hStatus && (::GetWindowLongPtrA(hStatus, GWL_STYLE) & WS_VISIBLE);
    // The status bar must answer the private message with non-zero to say it is drawn inside the
    // frame.
    if (!bVisible || !::SendMessageA(hStatus, msgStatusBarInFrame, 0, 0)) return FALSE;
    CRect rc;
    ::GetWindowRect(hStatus, &rc);
    nHeight = rc.Height();
    return TRUE;
}

// Deferred: the flag is set and WM_IDLEUPDATECMDUI posted, and the hook runs RecalcFrame when that
// arrives, so several requests before it give one recalculation.
void CKLVFrameIntegration::PostRecalcFrame() {
    if (!HasFrame()) return;
    m_bPendingRecalc = TRUE;
    m_pFrame->PostMessage(WM_IDLEUPDATECMDUI);
}

void CKLVFrameIntegration::RecalcFrame() {
    if (!HasFrame()) return;
    // Clearing the last size lets the next WM_SIZE rebuild the region even at the same size.
    m_szLast = CSize(0, 0);
    m_bPendingRecalc = FALSE;
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE, so the client area is recomputed with
    // the current caption height.
    m_pFrame->SetWindowPos(nullptr, 0, 0, 0, 0, recalcFrameFlags);
    // A CFrameWnd lays its bars out itself; any other window gets a WM_SIZE with its current
    // client size.
    if (auto* pFrameWnd = dynamic_cast<CFrameWnd*>(m_pFrame)) {
        pFrameWnd->RecalcLayout(FALSE);
    } else {
        CRect rc;
        m_pFrame->GetClientRect(&rc);
        m_pFrame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    if (m_pRibbonBar && m_pRibbonBar->GetSafeHwnd()) m_pRibbonBar->Invalidate(FALSE);
}
