// SPDX-License-Identifier: Apache-2.0
// Drawing the bar, the customize insert mark, and the bar as a customize drop target.
#include "toolkit/commandbars/barbase/CommandBar.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"

#include <cstdlib>

namespace {

constexpr int kMarkThickness = 6;
constexpr int kInsertMarkColor = 15;

// Fills the rectangle by XOR-ing the brush currently selected into pDC with the pixels already
// there (PATINVERT). The caller must select the mark's brush first.
void DrawStrip(CDC* pDC, int x, int y, int cx, int cy) {
    ::PatBlt(pDC->GetSafeHdc(), x, y, cx, cy, PATINVERT);
}

}  // namespace

// Paints the background, and the caption when a gripper shows or the bar floats, then each visible
// control owned by this bar in index order. Every begin-group control except the first visible one
// gets a separator. The separator is drawn even when the control lies outside rcClipBox, which
// only skips the control's own Draw.
void CKLVCommandBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
    CKLVPaintManager* pPaintManager = GetPaintManager();
    FillCommandBarEntry(pDC);
    if (IsGripperVisible() || m_barPosition == barFloating) pPaintManager->DrawCommandBarCaption(pDC, this, TRUE);
    pDC->SetBkMode(TRANSPARENT);
    BOOL bFirst = TRUE;
    CKLVControl* pCustomizeSelected = IsCustomizeMode() ? GetCustomizeSelected() : nullptr;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKLVControl* pControl = GetControl(i);
        if (pControl->GetParent() != this || !pControl->IsVisible()) continue;
        if (pControl->GetBeginGroup() && !bFirst) pPaintManager->DrawSeparator(pDC, this, pControl, TRUE);
        bFirst = FALSE;
        CRect rcCommon;
        if (!rcCommon.IntersectRect(rcClipBox, pControl->GetRect())) continue;
        // The font depends on whether the control is the default item. The previous font is
        // restored right after, so each control starts from the same DC state.
        CFont* pOldFont = pDC->SelectObject(pPaintManager->GetCommandBarFont(this, pControl->IsItemDefault()));
        pControl->Draw(pDC);
        pDC->SelectObject(pOldFont);
        // In customize mode the selected control gets a two-pixel black frame: one rectangle on
        // its edge and one inset by a pixel.
        if (pControl == pCustomizeSelected) {
            CRect rc = pControl->GetRect();
            pDC->Draw3dRect(rc, 0, 0);
            rc.DeflateRect(1, 1);
            pDC->Draw3dRect(rc, 0, 0);
        }
    }
    // The mark is drawn last so it sits above the controls. m_rcMarker is empty outside a drag.
    if (IsCustomizeMode() && !m_rcMarker.IsRectEmpty()) DrawInsertMark(pDC);
}

// Draws the drop position as an I-shape of five XOR strips inside m_rcMarker, in a theme-colour
// brush that is selected only around the strips. m_bVerticalMarker fixes the orientation chosen
// when the mark was placed.
void CKLVCommandBar::DrawInsertMark(CDC* pDC) const {
    CBrush brush;
    brush.CreateSolidBrush(GetPaintManager()->GetThemeColor(kInsertMarkColor));
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    const CRect& rc = m_rcMarker;
    if (m_bVerticalMarker) {
        // An I-beam lying down: end strokes at the left and right, the beam across the middle.
        DrawStrip(pDC, rc.left, rc.top, 1, rc.Height());
        DrawStrip(pDC, rc.left + 1, rc.top + 1, 1, rc.Height() - 2);
        // With the 6-pixel-high mark a vertical bar gets, the beam covers rows top+2 and top+3.
        DrawStrip(pDC, rc.left + 2, rc.top + 2, rc.Width() - 4, 2);
        DrawStrip(pDC, rc.right - 1, rc.top, 1, rc.Height());
        DrawStrip(pDC, rc.right - 2, rc.top + 1, 1, rc.Height() - 2);
    } else {
        // On a horizontal bar the mark is 6 pixels wide and spans the control's height. It has two
        // rows at the top, a stem in columns left+2 and left+3, and two rows at the bottom.
        DrawStrip(pDC, rc.left, rc.top, rc.Width(), 1);
        DrawStrip(pDC, rc.left + 1, rc.top + 1, rc.Width() - 2, 1);
        DrawStrip(pDC, rc.left + 2, rc.top + 2, 2, rc.Height() - 4);
        DrawStrip(pDC, rc.left, rc.bottom - 1, rc.Width(), 1);
        DrawStrip(pDC, rc.left + 1, rc.bottom - 2, rc.Width() - 2, 1);
    }
    pDC->SelectObject(pOldBrush);
}

// Picks the visible control whose centre along the bar's axis is nearest the point, and reports
// whether the point is before that centre. Only a strictly smaller distance replaces a candidate,
// so ties keep the earlier control. Example: a control spanning x 10..30 has centre 20; a cursor
// at 15 gives bBefore TRUE and a mark from x 7 to 13.
int CKLVCommandBar::FindInsertControl(CPoint point, BOOL& bBefore, CRect& rcMark) const {
    const BOOL bVertical = IsVerticalBar();
    int nFound = -1, nBestDistance = INT_MAX;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKLVControl* pControl = GetControl(i);
        if (!pControl->IsVisible()) continue;
        const CRect rc = pControl->GetRect();
        // On a multi-line bar only controls on the cursor's row (or column, when vertical)
        // compete.
        if (m_bMultiLine && !(bVertical ? (point.x >= rc.left && point.x < rc.right)
                                        : (point.y >= rc.top && point.y < rc.bottom)))
            continue;
        const int nMiddle = bVertical ? rc.CenterPoint().y : rc.CenterPoint().x;
        const int nCursor = bVertical ? point.y : point.x;
        if (std::abs(nCursor - nMiddle) < nBestDistance) {
            nBestDistance = std::abs(nCursor - nMiddle);
            nFound = i;
            bBefore = nCursor < nMiddle;
        }
    }
    // With no candidate the mark hugs the client's left edge and -1 is returned, which
    // OnCustomizeDrop turns into an append.
    if (nFound < 0) {
        CRect rcClient;
        ::GetClientRect(GetSafeHwnd(), &rcClient);
        rcMark.SetRect(rcClient.left + 2, rcClient.top + 2, rcClient.left + 2 + kMarkThickness, rcClient.bottom - 2);
        bBefore = FALSE;
        return -1;
    }
    const CRect rc = GetControl(nFound)->GetRect();
    if (bVertical) {
        const int y = bBefore ? rc.top : rc.bottom;
        rcMark.SetRect(rc.left, y - kMarkThickness / 2, rc.right, y + kMarkThickness / 2);
    } else {
        const int x = bBefore ? rc.left : rc.right;
        rcMark.SetRect(x - kMarkThickness / 2, rc.top, x + kMarkThickness / 2, rc.bottom);
    }
    return nFound;
}

// Clearing the marker makes the following drag-over see a change and draw the mark.
DWORD CKLVCommandBar::OnCustomizeDragEnter(CKLVControl* pDataObject, CPoint point) {
    m_rcMarker.SetRectEmpty();
    return OnCustomizeDragOver(pDataObject, point);
}

void CKLVCommandBar::OnCustomizeDragLeave() {
    // Only a bar that showed a mark repaints.
    if (m_rcMarker.IsRectEmpty()) return;
    m_rcMarker.SetRectEmpty();
    Redraw();
}

DWORD CKLVCommandBar::OnCustomizeDragOver(CKLVControl* pDataObject, CPoint point) {
    if (!IsCustomizable() || !GetSafeHwnd() || !::IsWindowVisible(GetSafeHwnd())) return DROPEFFECT_NONE;
    BOOL bBefore = FALSE;
    CRect rcMark;
    FindInsertControl(point, bBefore, rcMark);
    // The control under the cursor hears of the drag even when the result is DROPEFFECT_NONE.
    if (CKLVControl* pOver = m_pControls->HitTest(point)) pOver->OnCustomizeDragOver(pDataObject, point);
    DWORD dwEffect = DROPEFFECT_MOVE;
    if (!pDataObject || !pDataObject->IsCustomizeDragOverAvail(this, point, dwEffect)) return DROPEFFECT_NONE;
    // Repaints only when the mark moves, not on every mouse move inside the same gap.
    if (rcMark != m_rcMarker) {
        m_rcMarker = rcMark;
        m_bVerticalMarker = IsVerticalBar();
        Redraw();
    }
    return dwEffect;
}

void CKLVCommandBar::OnCustomizeDrop(CKLVControl* pDataObject, DWORD& /*dwEffect*/, CPoint point) {
    BOOL bBefore = FALSE;
    CRect rcMark;
    const int nFound = FindInsertControl(point, bBefore, rcMark);
    CKLVControl* pFound = GetControl(nFound);
    if (pFound && pFound == pDataObject) {
        const CPoint ptMoved(point.x - m_ptDragStart.x, point.y - m_ptDragStart.y);
        // A self-drop changes the group start only after a move of more than 4 pixels across or at
        // least 5 down from m_ptDragStart. Dropped just after itself, the control begins a group
        // unless it is at index 0.
        if (std::abs(ptMoved.x) > 4 || std::abs(ptMoved.y) >= 5) pFound->SetBeginGroup(!bBefore && nFound > 0);
    } else if (pDataObject) {
        SetPopuped(-1);
        SetSelected(-1);
        // Example: nFound 2 with bBefore FALSE inserts the clone at 3; nFound -1 inserts at
        // GetControlCount().
        const int nInsert = nFound < 0 ? GetControlCount() : nFound + (bBefore ? 0 : 1);
        CKLVControl* pCopy = m_pControls->AddClone(pDataObject, nInsert, TRUE);
        // A clone inserted before a group's first control takes over the group start, so the
        // separator stays in front of it.
        if (pCopy && bBefore && pFound && pFound->GetBeginGroup()) {
            pCopy->SetBeginGroup(TRUE);
            pFound->SetBeginGroup(FALSE);
        }
        if (CKLVCommandBarsLink* pLink = GetCommandBarsLink()) pLink->SetDragControl(pCopy);
    }
    // Layout, mark clearing and redraw happen on every path, including a self-drop that changed
    // nothing.
    OnRecalcLayout();
    m_rcMarker.SetRectEmpty();
    Redraw();
}
