// SPDX-License-Identifier: Apache-2.0
// The grid window's own painting (help pane and verb links) and the faces of the in-place list
// entries and buttons.
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/propertygrid/PropertyGrid.h"
#include "toolkit/propertygrid/PropertyGridInplace.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridPaintManager.h"
#include "toolkit/propertygrid/PropertyGridView.h"

#include <vssym32.h>

#include <algorithm>

namespace {

// DT_NOPREFIX shows '&' as written instead of underlining the next character.
const UINT kSingleLine = DT_SINGLELINE | DT_NOPREFIX;

// Where a caption too wide for the rest of the line is cut: after the last space, comma or
// hyphen before the estimate; 0 when there is none.
int FindBreak(const CString& strText, int nEstimate) {
    // The search starts one before the estimate and returns the index after the break character,
    // so the space, comma or hyphen stays on the first line. Example: "Add new item" with estimate
    // 6 looks at 'e', 'n', then the space at 3 and returns 4, cutting "Add ".
    for (int i = std::min(nEstimate, strText.GetLength()) - 1; i >= 0; --i) {
        const char ch = strText[i];
        if (ch == ' ' || ch == ',' || ch == '-') return i + 1;
    }
    return 0;
}

}  // namespace

void CKLVPropertyGridPaintManager::FillPropertyGrid(CDC* pDC) {
    CRect rcClient;
    m_pGrid->GetClientRect(&rcClient);
    // The face colour covers the whole client area first and the panes are painted over it.
    pDC->FillSolidRect(&rcClient, m_clrFace);
    pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrHelpBack = m_pMetrics->m_clrHelpBack;
    if (m_pGrid->IsHelpVisible()) {
        CRect rcHelp = m_pGrid->GetHelpRect();
        pDC->FillSolidRect(&rcHelp, clrHelpBack);
        DrawBorder(pDC, rcHelp, FALSE);
        // Caption and description show only with a view and a selected item; otherwise the help
        // pane stays empty.
        CKLVPropertyGridItem* pItem = m_pGrid->HasGridView() ? m_pGrid->GetSelectedItem() : nullptr;
        if (pItem) {
            CKLVFontDC font(pDC, &m_pMetrics->m_fntBold, m_pMetrics->m_clrHelpFore);
            CRect rcCaption = rcHelp;
            rcCaption.DeflateRect(6, 3);
            pDC->DrawText(pItem->GetCaption(), &rcCaption, kSingleLine);
            const CString strDescription = pItem->GetDescription();
            if (!strDescription.IsEmpty()) {
                CRect rcMeasure = rcCaption;
                // The caption is measured in a copy so rcCaption keeps its size; the description
                // starts 6 pixels below the caption's measured height and wraps down to 3 pixels
                // above the pane's bottom, in the normal font.
                pDC->DrawText(pItem->GetCaption(), &rcMeasure, kSingleLine | DT_CALCRECT);
                font.SetFont(&m_pMetrics->m_fntNormal);
                CRect rcText(rcCaption.left, rcCaption.top + rcMeasure.Height() + 6, rcCaption.right, rcHelp.bottom - 3);
                pDC->DrawText(strDescription, &rcText, DT_WORDBREAK | DT_NOPREFIX);
            }
        }
    }
    if (m_pGrid->IsVerbsVisible()) {
        CRect rcVerbs = m_pGrid->GetVerbsRect();
        pDC->FillSolidRect(&rcVerbs, clrHelpBack);
        DrawBorder(pDC, rcVerbs, FALSE);
        // The verb pane takes the help background too.
        LayoutVerbs(pDC, rcVerbs, TRUE);
    }
}

int CKLVPropertyGridPaintManager::LayoutVerbs(CDC* pDC, CRect rcVerbs, BOOL bDraw, CPoint ptHit) {
    CKLVPropertyGridVerbs* pVerbs = m_pGrid->GetVerbs();
    CRect rc = rcVerbs;
    rc.DeflateRect(6, 4);
    // The underlined font also sets the line height, taken from a short sample string.
    CKLVFontDC font(pDC, &m_fntVerbUnderline);
    const int nLineHeight = pDC->GetTextExtent("XXX", 3).cy;
    // The focus rectangle shows only while the grid window itself holds the focus, not the view.
    const BOOL bFocus = ::GetFocus() == m_pGrid->GetSafeHwnd();
    int x = rc.left, y = rc.top;
    for (int i = 0; i < pVerbs->GetCount(); ++i) {
        CKLVPropertyGridVerb* pVerb = pVerbs->GetAt(i);
        CString strRest = pVerb->m_strCaption;
        do {
            CString strPart = strRest;
            const int nWidth = pDC->GetTextExtent(strRest).cx;
            const int nRoom = static_cast<int>(rc.right) - x;
            // A part too wide for the room left on the line is cut. The estimate scales the
            // character count by room over width: 20 characters 200 pixels wide with 90 pixels
            // left gives 9; the product is taken in 64 bits and negative room counts as 0.
            if (nWidth > nRoom) {
                const int nEstimate = nWidth > 0 ? static_cast<int>(static_cast<long long>(strRest.GetLength()) *
                                                                     std::max(nRoom, 0) / nWidth)
                                                 : 0;
                int nSplit = FindBreak(strRest, nEstimate);
                // With no break and text already on the line, the whole rest moves to a new line
                // and is tried again at full width; continue goes to the loop test, which passes
                // since strRest is unchanged and not empty.
                if (nSplit == 0 && x != rc.left) {
                    x = rc.left;
                    y += nLineHeight;
                    continue;
                }
                // On an empty line the estimate is taken as it is, but never less than one
                // character, so that every turn of the loop moves on.
                if (nSplit == 0) nSplit = std::max(1, nEstimate);
                strPart = strRest.Left(nSplit);
            }
            strRest = strRest.Mid(strPart.GetLength());
            // Each part's rectangle overwrites m_rcPart, so after the verb it holds the last part,
            // which is what the focus rectangle frames.
            const CRect rcPart(x, y, x + pDC->GetTextExtent(strPart).cx, y + nLineHeight);
            pVerb->m_rcPart = rcPart;
            if (bDraw) {
                font.SetColor(m_pMetrics->m_clrVerbFace);
                CRect rcText = rcPart;
                pDC->DrawText(strPart, &rcText, kSingleLine);
            } else if (rcPart.PtInRect(ptHit)) {
                return i;
            }
            x = rcPart.right;
            // After a cut part the next one begins a new line; after the last part x stays at its
            // right end for the comma.
            if (!strRest.IsEmpty()) {
                x = rc.left;
                y += nLineHeight;
            }
        } while (!strRest.IsEmpty());
        // Only the verb at m_nFocusedVerb, in drawing mode with the grid focused, gets the
        // rectangle, one pixel shorter at the top than its last part.
        if (bDraw && bFocus && i == m_pGrid->m_nFocusedVerb) {
            CRect rcFocus = pVerb->m_rcPart;
            rcFocus.top += 1;
            pDC->SetTextColor(m_pMetrics->m_clrHelpBack);
            pDC->SetBkColor(0);
            pDC->DrawFocusRect(&rcFocus);
        }
        if (i + 1 < pVerbs->GetCount()) {
            if (bDraw) {
                // The comma between verbs uses the plain font and help text colour, and 8 pixels
                // are skipped in both modes so hit tests match the drawing.
                CKLVFontDC comma(pDC, &m_fntVerbNormal, m_pMetrics->m_clrHelpFore);
                CRect rcComma(x, y, x + 8, y + nLineHeight);
                pDC->DrawText(",", 1, &rcComma, kSingleLine);
            }
            x += 8;
        }
    }
    return -1;
}

void CKLVPropertyGridPaintManager::DrawInplaceListItem(CDC* pDC, CKLVPropertyGridItemConstraint* pConstraint, CRect rc,
                                                       BOOL bSelected) {
    CKLVColorManager* pColors = GetColorManager();
    // Selection swaps both text and fill to the highlight pair; the text colour comes from the
    // system, the fill from the colour manager.
    pDC->SetTextColor(::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(&rc, pColors->GetColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Text sits 2 pixels in from each side; an image squeezed to the row height is drawn there
    // first and the text moves past it plus 5 pixels.
    CRect rcText(rc.left + 2, rc.top, rc.right - 2, rc.bottom);
    if (CKLVImageManagerIcon* pIcon = pConstraint->GetImage()) {
        const int nHeight = std::min(pIcon->GetHeight(), static_cast<int>(rc.Height()));
        pIcon->DrawScaled(pDC, CPoint(rcText.left, rc.top + (rc.Height() - nHeight) / 2), CSize(pIcon->GetWidth(), nHeight));
        rcText.left += pIcon->GetWidth() + 5;
    }
    pDC->DrawText(pConstraint->m_strConstraint, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CKLVPropertyGridPaintManager::DrawInplaceButton(CDC* pDC, CKLVPropertyGridInplaceButton* pButton) {
    CKLVColorManager* pColors = GetColorManager();
    const CRect rc = pButton->GetRect();
    const int cx = rc.CenterPoint().x, cy = rc.CenterPoint().y;
    const BOOL bPressed = pButton->IsPressed(), bHot = pButton->IsHot(), bFocused = pButton->IsFocused();
    const BOOL bDropDown = pButton->GetID() == KLV_IDC_PG_COMBOBUTTON;
    const BOOL bThemed = ThemedButtonsUsable();
    // Themed faces get the default background underneath first; the state follows pressed-and-hot,
    // hot, then (push buttons only) focused, else the normal state.
    if (bThemed) {
        pDC->FillSolidRect(&rc, m_pMetrics->m_clrBack);
        if (bDropDown)
            m_themeCombo.DrawThemeBackground(pDC->GetSafeHdc(), CP_DROPDOWNBUTTON, bPressed && bHot ? 3 : bHot ? 2 : 1, &rc,
                                             nullptr);
        else
            m_themeButton.DrawThemeBackground(pDC->GetSafeHdc(), BP_PUSHBUTTON,
                                              bPressed && bHot ? 3 : bHot ? 2 : bFocused ? 5 : 1, &rc, nullptr);
    } else if (m_nVisualStyle == styleToolkit) {
        // Toolkit faces pick one fill and one frame colour id by state: 0 pressed and hot, 1 hot,
        // 2 otherwise.
        const int nState = bPressed && bHot ? 0 : bHot ? 1 : 2;
        const UINT nFill[] = {33, 31, 30}, nFrame[] = {50, 32, COLOR_3DSHADOW};
        pDC->FillSolidRect(&rc, pColors->GetColor(nFill[nState]));
        pDC->Draw3dRect(&rc, pColors->GetColor(nFrame[nState]), pColors->GetColor(nFrame[nState]));
    } else {
        pDC->FillSolidRect(&rc, pColors->GetColor(COLOR_3DFACE));
        // Classic faces draw pressed as a flat shadow frame, otherwise a raised edge of two
        // frames.
        if (bPressed && bHot) {
            pDC->Draw3dRect(&rc, pColors->GetColor(COLOR_3DSHADOW), pColors->GetColor(COLOR_3DSHADOW));
        } else {
            pDC->Draw3dRect(&rc, pColors->GetColor(COLOR_3DFACE), pColors->GetColor(COLOR_3DDKSHADOW));
            CRect rcInner = rc;
            rcInner.DeflateRect(1, 1);
            pDC->Draw3dRect(&rcInner, pColors->GetColor(COLOR_WINDOW), pColors->GetColor(COLOR_3DSHADOW));
        }
    }
    const COLORREF clrGlyph = pColors->GetColor(COLOR_BTNTEXT);
    // The glyph is the first that applies: the drop-down arrow, the image centred, the caption in
    // the item's value font, or three 2 by 2 dots 3 pixels below the centre for the expand button.
    if (bDropDown) {
        // The triangle points down from a 6 pixel base one pixel above the centre to an apex two
        // below; themed drop-downs get no triangle here.
        if (!bThemed) CKLVDrawHelpers::SolidTriangle(pDC, cx - 3, cy - 1, cx + 3, cy - 1, cx, cy + 2, clrGlyph);
    } else if (CKLVImageManagerIcon* pIcon = pButton->GetImage()) {
        pIcon->Draw(pDC, CPoint(cx - pIcon->GetWidth() / 2, cy - pIcon->GetHeight() / 2));
    } else if (!pButton->m_strCaption.IsEmpty()) {
        CKLVFontDC font(pDC, GetItemFont(pButton->GetItem(), TRUE), clrGlyph);
        CRect rcText = rc;
        pDC->DrawText(pButton->m_strCaption, &rcText, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    } else if (pButton->GetID() == KLV_IDC_PG_EXPANDBUTTON) {
        for (int dx : {-4, 0, 4}) pDC->FillSolidRect(cx + dx, cy + 3, 2, 2, clrGlyph);
    }
    // The focus rectangle is inset 2 pixels and drawn in every style, the themed one included.
    if (bFocused) {
        CRect rcFocus = rc;
        rcFocus.DeflateRect(2, 2);
        pDC->SetTextColor(clrGlyph);
        pDC->SetBkColor(pColors->GetColor(COLOR_3DFACE));
        pDC->DrawFocusRect(&rcFocus);
    }
}
