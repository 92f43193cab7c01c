// SPDX-License-Identifier: Apache-2.0
// Theme 6's buttons joined into strips (the buttons of a ribbon group that joins its controls, a
// new strip at each control that begins a group) and its split buttons, inside strips or not.
#include "toolkit/themes/PaintManagerTheme6.h"

#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/themes/RibbonFaces.h"
#include "toolkit/themes/ThemeControlState.h"
#include "toolkit/themes/ThemeResourceImage.h"

namespace {

// The cell size that KLVSkinCellCount divides a strip image by to find how many cells it holds.
const int kStripCell = 22;
const CRect kStripMargins(2, 2, 2, 2);

// All FALSE means the control is not in a joined strip and is drawn as a plain button.
struct StripPlace {
    BOOL bJoined = FALSE;
    BOOL bBegins = FALSE;
    BOOL bEnds = FALSE;
};

// Where the control stands in its strip, among the visible controls of its group.
StripPlace StripPlaceOf(const CKLVControl* pControl) {
    StripPlace place;
    const CKLVRibbonGroupFace* pGroup = CKLVRibbonGroupFace::Of(pControl);
    if (!pGroup || !pGroup->IsControlsJoined()) return place;
    const CKLVControl *pPrevious = nullptr, *pNext = nullptr;
    BOOL bFound = FALSE;
    // Hidden controls are skipped, pPrevious keeps the last visible one before the control, and
    // the loop stops at the first visible one after it. For [A, B hidden, C, D] and control C,
    // pPrevious is A and pNext is D.
    for (int i = 0; i < pGroup->GetControlCount() && !pNext; ++i) {
        const CKLVControl* pOther = pGroup->GetControlAt(i);
        if (pOther == pControl)
            bFound = TRUE;
        else if (pOther->IsVisible())
            (bFound ? pNext : pPrevious) = pOther;
    }
    // A control its group does not list stays unjoined.
    if (!bFound) return place;
    place.bJoined = TRUE;
    // A strip begins at the first visible control or at one that begins a group, and it ends
    // before the next visible control that begins a group, or at the last one.
    place.bBegins = !pPrevious || pControl->GetBeginGroup();
    place.bEnds = !pNext || pNext->GetBeginGroup();
    return place;
}

BOOL DrawStripCell(CDC* pDC, LPCTSTR lpszImage, int nCell, CRect rc) {
    // Returns the draw result, so callers can fall back when the skin image is missing.
    return KLVDrawSkinPart(pDC, {lpszImage, nCell, KLVSkinCellCount(lpszImage, kStripCell)}, rc, kStripMargins, skinKeyed);
}

}  // namespace

// Disabled controls give 1 for nSelected 2 or 3 and 0 otherwise. An open popup gives 3; checked
// and not pressed gives 4 if selected and 3 if not; nPressed 2 or 3, or selected and pressed,
// gives 2. Otherwise either flag alone gives 1: nSelected 1 with nPressed 0 gives 1, and both 1
// gives 2.
int CKLVPaintManagerTheme6::StripCell(int nSelected, int nPressed, int nEnabled, int nChecked, BOOL bPopuped) {
    if (!nEnabled) return nSelected == 2 || nSelected == 3 ? 1 : 0;
    if (bPopuped) return 3;
    if (nChecked && !nPressed) return nSelected ? 4 : 3;
    if (nPressed == 2 || nPressed == 3 || (nSelected && nPressed)) return 2;
    return nSelected || nPressed ? 1 : 0;
}

// Picks the piece by position: a control that both begins and ends its run is SINGLE, and one that
// does neither is CENTER.
LPCTSTR CKLVPaintManagerTheme6::StripImage(BOOL bBeginsRun, BOOL bEndsRun) {
    if (bBeginsRun) return bEndsRun ? "TOOLBARBUTTONSSPECIALSINGLE" : "TOOLBARBUTTONSSPECIALLEFT";
    return bEndsRun ? "TOOLBARBUTTONSSPECIALRIGHT" : "TOOLBARBUTTONSSPECIALCENTER";
}

void CKLVPaintManagerTheme6::DrawControlEntry(CDC* pDC, CKLVControlFace* pControlFace) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    const StripPlace place = StripPlaceOf(pControl);
    const int nCell = StripCell(pControl->GetSelected(), pControl->GetPressed(), KLVTheme::EnabledOf(pControl),
                                pControl->GetChecked(), pControl->GetPopuped());
    // Theme 5 draws the control when it is not in a joined strip, or when the strip image fails to
    // draw.
    if (!place.bJoined || !DrawStripCell(pDC, StripImage(place.bBegins, place.bEnds), nCell, pControl->GetRect()))
        CKLVPaintManagerTheme5::DrawControlEntry(pDC, pControl);
}

void CKLVPaintManagerTheme6::DrawSplitButtonFrame(CDC* pDC, CKLVControlFace* pControlFace, CRect rc) {
    CKLVControl* pControl = KLVTheme::ControlOf(pControlFace);
    const CRect rcCommand = GetSplitButtonCommandRect(pControl);
    CRect rcDrop = rc;
    // A caption-below split button has its drop part below the command part; any other style has
    // it to the right.
    if (pControl->GetStyle() == CKLVControl::styleCaptionBelow)
        rcDrop.top = rcCommand.bottom;
    else
        rcDrop.left = rcCommand.right;
    // Theme 5 draws the whole frame when the skin split images are missing; the arrow is drawn
    // only after the skin parts.
    if (!DrawSplitParts(pDC, pControl, rcCommand, rcDrop)) {
        CKLVPaintManagerTheme5::DrawSplitButtonFrame(pDC, pControl, rc);
        return;
    }
    const int nEnabled = pControl->GetEnabled();
    // The arrow sits at the drop part's centre, with enabled state 3 passed as 0, the same mapping
    // the drop part uses.
    DrawExpandArrow(pDC, pControl, rcDrop.CenterPoint(), pControl->GetSelected(), pControl->GetPopuped(),
                    nEnabled == 3 ? 0 : nEnabled, FALSE);
}

BOOL CKLVPaintManagerTheme6::DrawSplitParts(CDC* pDC, CKLVControl* pControl, CRect rcCommand, CRect rcDrop) {
    const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed();
    const int nEnabled = pControl->GetEnabled(), nChecked = pControl->GetChecked();
    const int nDropEnabled = nEnabled == 3 ? 0 : nEnabled;
    const BOOL bPopuped = pControl->GetPopuped();
    const StripPlace place = StripPlaceOf(pControl);
    if (place.bJoined) {
        LPCTSTR lpszButton = place.bBegins ? "TOOLBARBUTTONSSPECIALSPLITLEFT" : "TOOLBARBUTTONSSPECIALSPLITCENTER";
        LPCTSTR lpszDrop =
            place.bEnds ? "TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT" : "TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER";
        // Both images are checked before anything is drawn, so a missing one never leaves half a
        // joined split button on screen.
        if (!KLVSkinImage(lpszButton) || !KLVSkinImage(lpszDrop)) return FALSE;
        // The command part counts as selected while the popup is open; the drop part takes the
        // popup state in place of pressed and is never drawn checked.
        DrawStripCell(pDC, lpszButton, StripCell(nSelected || bPopuped, nPressed, nEnabled, nChecked, FALSE),
                      rcCommand);
        DrawStripCell(pDC, lpszDrop, StripCell(nSelected, 0, nDropEnabled, FALSE, bPopuped), rcDrop);
        return TRUE;
    }
    // Unjoined split buttons choose 50-pixel images for the caption-below style and 22-pixel ones
    // otherwise, each with four parts.
    const BOOL bTall = pControl->GetStyle() == CKLVControl::styleCaptionBelow;
    LPCTSTR lpszButton = bTall ? "TOOLBARBUTTONSSPLIT50" : "TOOLBARBUTTONSSPLIT22";
    if (!KLVSkinImage(lpszButton)) return FALSE;
    const int nButton = ToolBarButtonPart(nSelected || bPopuped, nPressed, nEnabled, nChecked, FALSE);
    const int nDrop = ToolBarButtonPart(nSelected, 0, nDropEnabled, FALSE, bPopuped);
    // A negative part from ToolBarButtonPart leaves that half undrawn while still reporting
    // success.
    if (nButton >= 0) KLVDrawSkinPart(pDC, {lpszButton, nButton, 4}, rcCommand, kStripMargins);
    if (nDrop >= 0)
        KLVDrawSkinPart(pDC, {bTall ? "TOOLBARBUTTONSSPLITDROPDOWN50" : "TOOLBARBUTTONSSPLITDROPDOWN22", nDrop, 4},
                        rcDrop, kStripMargins);
    return TRUE;
}
