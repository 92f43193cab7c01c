// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/DialogBarControls.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/ToolBar.h"

// The close button reuses the MDI button's construction with the tool bar's close id, then
// replaces the flags that constructor ORed in and sets its own caption.
IMPLEMENT_DYNCREATE(CKLVDialogBarCloseButton, CKLVControlMDIButton)
IMPLEMENT_DYNCREATE(CKLVDialogBarCaptionPopup, CKLVControlPopup)

namespace {

// The close glyph of the symbol font.
const char kCloseGlyph[] = "r";

}  // namespace

CKLVDialogBarCloseButton::CKLVDialogBarCloseButton() : CKLVControlMDIButton(CKLVToolBar::idCloseButton) {
    m_dwFlags = closeFlags;
    m_strCaption = kCloseGlyph;
}

// Unlike the MDI buttons it sends no system command to a child: it hides the bar it sits on, and
// with no parent bar it does nothing.
void CKLVDialogBarCloseButton::OnExecute() {
    if (m_pParent) m_pParent->SetVisible(FALSE);
}

CKLVDialogBarCaptionPopup::CKLVDialogBarCaptionPopup() { m_dwFlags = popupFlags; }

// With the arrow, the entry background, the control text colour and the arrow are drawn. Without
// it, only the text is drawn, in the theme's button-text colour. The arrow's tip lies 9 pixels
// left of the right edge and one pixel below the centre, and its base lies 3 pixels higher and 6
// wide, so it points down. For a right edge of 100 the tip is at x 91 and the base runs from 88 to
// 94.
void CKLVDialogBarCaptionPopup::Draw(CDC* pDC) {
    CKLVPaintManager* pPaintManager = GetPaintManager();
    if (!pPaintManager) return;
    CRect rcText = m_rcControl;
    rcText.left += textIndent;
    COLORREF clrText;
    if (m_bShowArrow) {
        pPaintManager->DrawControlEntry(pDC, this);
        clrText = pPaintManager->GetControlTextColor(this);
        rcText.right -= textGapWithArrow;
        const CPoint ptTip(m_rcControl.right - arrowInset, m_rcControl.CenterPoint().y + 1);
        CKLVPaintManager::DrawTriangle(pDC, ptTip + CPoint(-3, -3), ptTip + CPoint(3, -3), ptTip, clrText);
    } else {
        clrText = pPaintManager->GetThemeColor(COLOR_BTNTEXT);
        rcText.right -= textGapPlain;
    }
    // The transparent background keeps the entry drawn above visible behind the text, and the old
    // text colour is put back for later drawing on the same DC.
    pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    pDC->DrawText(GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetTextColor(clrOld);
}
