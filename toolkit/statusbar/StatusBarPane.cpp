// SPDX-License-Identifier: Apache-2.0
// One pane of the status bar: what it shows, its width, and the child control it may carry.
#include "toolkit/statusbar/StatusBar.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/manager/CommandBars.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/ImageManagerIcon.h"

IMPLEMENT_DYNAMIC(CKLVStatusBarPane, CCmdTarget)

CKLVStatusBarPane::~CKLVStatusBarPane() {
    // The class-library object is looked up before the window is destroyed. Without such an object
    // pChild is null, and only the window goes.
    if (m_hwndChild && ::IsWindow(m_hwndChild)) {
        // A child attached to a class-library object goes with that object when the pane owns it.
        CWnd* pChild = CWnd::FromHandlePermanent(m_hwndChild);
        ::DestroyWindow(m_hwndChild);
        if (m_bAutoDeleteWnd) delete pChild;
    }
}

CFont* CKLVStatusBarPane::GetTextFont() {
    // The pane's own created font wins; with neither that font nor a bar, the result is null.
    if (m_fntText.GetSafeHandle()) return &m_fntText;
    return m_pStatusBar ? &m_pStatusBar->m_fontStatus : nullptr;
}

CKLVImageManagerIcon* CKLVStatusBarPane::GetImage() const {
    // -1 means no icon; icons are asked for at 16 pixels.
    if (m_nIconId == -1) return nullptr;
    CKLVCommandBars* pCommandBars = m_pStatusBar ? m_pStatusBar->GetCommandBars() : nullptr;
    CKLVImageManager* pImageManager = pCommandBars ? pCommandBars->GetImageManager() : KLVImageManager();
    return pImageManager ? pImageManager->GetImage(static_cast<UINT>(m_nIconId), 16) : nullptr;
}

void CKLVStatusBarPane::Draw(CDC* pDC, CRect rc) {
    // On an unthemed bar the pane draws nothing, since the native control paints.
    if (!m_pStatusBar || !m_pStatusBar->IsThemed()) return;
    if (CKLVStatusBarPainter* pPainter = m_pStatusBar->GetPaintManager())
        pPainter->DrawStatusBarPaneEntry(pDC, rc, GetLook());
}

KLVStatusPaneLook CKLVStatusBarPane::GetLook() {
    KLVStatusPaneLook look;
    look.pText = &m_strText;
    look.bDisabled = (m_nStyle & styleDisabled) != 0;
    look.bNoBorders = (m_nStyle & styleNoBorders) != 0;
    // Disabled content is drawn only when the bar draws disabled text, or when there is no bar;
    // otherwise font, margins, alignment and image keep the look's defaults.
    look.bDrawContent = !look.bDisabled || !m_pStatusBar || m_pStatusBar->IsDrawDisabledText();
    look.clrText = m_clrText;
    look.clrBackground = m_clrBackground;
    if (look.bDrawContent) {
        look.pFont = GetTextFont();
        look.rcMargins = GetMargins();
        look.nAlignment = GetTextAlignment();
        look.pImage = GetImage();
    }
    return look;
}

void CKLVStatusBarPane::FitWidthToText() {
    // The width is measured on a screen DC with the pane's font. For "Ready" at 30 pixels, margins
    // of 2 and 2 and a 16-pixel icon, the result is 30 + 4 + 16 + 2 = 52; with no text only the
    // margins and icon count, giving 20.
    CClientDC dc(nullptr);
    CKLVFontDC font(&dc, GetTextFont());
    int cx = m_strText.IsEmpty() ? 0 : dc.GetTextExtent(m_strText).cx;
    cx += m_rcMargins.left + m_rcMargins.right;
    if (CKLVImageManagerIcon* pImage = GetImage()) cx += pImage->GetWidth() + (m_strText.IsEmpty() ? 0 : 2);
    m_cxText = cx;
}
