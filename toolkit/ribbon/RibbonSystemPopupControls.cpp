// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonSystemPopupControls.h"

#include "classlib/RecentFileList.h"
#include "classlib/WinApp.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/controls/ControlLists.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ImageManagerIcon.h"
#include "toolkit/common/ResourceImages.h"
#include "toolkit/common/StartupRegistrations.h"
#include "toolkit/themes/ThemeResourceImage.h"

#include <algorithm>

KLV_IMPLEMENT_SERIAL(CKLVRibbonControlSystemPopupBarButton, CKLVControlButton)
KLV_IMPLEMENT_SERIAL(CKLVRibbonControlSystemPopupBarListItem, CKLVControlButton)
KLV_IMPLEMENT_SERIAL(CKLVRibbonControlSystemPopupBarListCaption, CKLVControl)
KLV_IMPLEMENT_SERIAL(CKLVRibbonControlSystemRecentFileList, CKLVRibbonControlSystemPopupBarListCaption)

namespace {

const UINT kCaptionFormat = DT_SINGLELINE | DT_VCENTER;
const DWORD kListCaptionFlags = 0x9A;

// A "Ribbon" colour of the skin; a key the skin lacks draws nothing.
void DrawSkinLine(CDC* pDC, int x, int y, int cx, LPCTSTR lpszKey) {
    const COLORREF clr = KLVResourceImages()->LookupColor("Ribbon", lpszKey);
    if (clr != COLORREF(-1)) pDC->FillSolidRect(x, y, cx, 1, clr);
}

}  // namespace

// GetSize and Draw both take the icon size from here, so the room measured for the icon and the
// icon drawn always match.
CSize CKLVRibbonControlSystemPopupBarButton::GetIconSize() const {
    const int n = GetStyle() == styleCaptionBelow ? largeIcon : smallIcon;
    return CSize(n, n);
}

// For a 16-pixel icon and a caption 40 pixels wide and 13 high, this gives a width of 3+16+4+40+6
// = 69 and a height of max(16,13)+6 = 22. An empty caption drops the text gap too, giving 3+16+6 =
// 25.
CSize CKLVRibbonControlSystemPopupBarButton::GetSize(CDC* pDC) {
    CKLVPaintManager* pPaintManager = GetPaintManager();
    // Without a paint manager the button takes no room.
    if (!pPaintManager) return CSize(0, 0);
    CString strCaption = GetCaption();
    // The mnemonic markers are stripped so they do not count toward the measured width.
    CKLVDrawHelpers::StripMnemonicsString(strCaption);
    CKLVFontDC font(pDC, pPaintManager->GetCommandBarFont(GetBarFace()));
    const CSize szText = strCaption.IsEmpty() ? CSize(0, 0) : CSize(pDC->GetTextExtent(strCaption));
    const CSize szIcon = GetIconSize();
    return CSize(iconLeft + szIcon.cx + (szText.cx ? textGap + szText.cx : 0) + textRight,
                 std::max<int>(szIcon.cy, szText.cy) + 2 * iconLeft);
}

void CKLVRibbonControlSystemPopupBarButton::Draw(CDC* pDC) {
    CKLVPaintManager* pPaintManager = GetPaintManager();
    if (!pPaintManager) return;
    const CRect rc = GetRect();
    // The pressed face wins over the selected face, and the normal face is used otherwise. These
    // are three of the faceParts faces the skin part holds.
    const int nPart = GetPressed() ? 2 : GetSelected() ? 1 : 0;
    KLVDrawSkinPart(pDC, {"RIBBONSYSTEMMENUBUTTON", nPart, faceParts}, rc, CRect(2, 2, 2, 2), skinKeyed);
    const CSize szIcon = GetIconSize();
    int nTextLeft = rc.left + iconLeft;
    if (CKLVImageManagerIcon* pIcon = GetImage(szIcon.cx)) {
        // The icon is centred vertically in the button, and the caption then starts after the icon
        // and the text gap.
        pPaintManager->DrawImage(pDC, CPoint(nTextLeft, rc.top + (rc.Height() - szIcon.cy) / 2), szIcon, pIcon,
                                 GetSelected(), GetPressed(), GetEnabled(), GetChecked(), FALSE, TRUE);
        nTextLeft += szIcon.cx + textGap;
    }
    CString strPlain = GetCaption();
    CKLVDrawHelpers::StripMnemonicsString(strPlain);
    CKLVFontDC font(pDC, pPaintManager->GetCommandBarFont(GetBarFace()), pPaintManager->GetControlTextColor(this));
    pDC->SetBkMode(TRANSPARENT);
    pPaintManager->DrawControlCaption(pDC, this, GetCaption(), strPlain, CRect(nTextLeft, rc.top, rc.right, rc.bottom),
                                      false, false);
}

// The item's size is fixed whatever its caption, so every list item is 300 by 21.
CSize CKLVRibbonControlSystemPopupBarListItem::GetSize(CDC*) { return CSize(itemWidth, itemHeight); }

void CKLVRibbonControlSystemPopupBarListItem::Draw(CDC* pDC) {
    CKLVPaintManager* pPaintManager = GetPaintManager();
    if (!pPaintManager) return;
    // The paint manager draws the entry's face first, and the caption is drawn over it, indented
    // by captionIndent.
    pPaintManager->DrawControlEntry(pDC, this);
    CRect rc = GetRect();
    rc.left += captionIndent;
    CKLVFontDC font(pDC, pPaintManager->GetCommandBarFont(GetBarFace()), pPaintManager->GetControlTextColor(this));
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(GetCaption(), rc, kCaptionFormat);
}

CKLVRibbonControlSystemPopupBarListCaption::CKLVRibbonControlSystemPopupBarListCaption() {
    // The derived recent file list also gets these flags through this constructor.
    SetFlags(kListCaptionFlags);
}

CSize CKLVRibbonControlSystemPopupBarListCaption::GetSize(CDC*) { return CSize(captionWidth, captionHeight); }

void CKLVRibbonControlSystemPopupBarListCaption::Draw(CDC* pDC) {
    CKLVPaintManager* pPaintManager = GetPaintManager();
    if (!pPaintManager) return;
    CRect rc = GetRect();
    {
        CKLVFontDC font(pDC, pPaintManager->GetCommandBarFont(GetBarFace(), TRUE),
                        pPaintManager->GetControlTextColor(this));
        pDC->SetBkMode(TRANSPARENT);
        // The caption uses the list item's indent so it lines up with the captions of the items
        // below it. It stops 2 pixels short of the bottom to leave room for the two edge rows.
        pDC->DrawText(GetCaption(), CRect(rc.left + CKLVRibbonControlSystemPopupBarListItem::captionIndent, rc.top,
                                          rc.right, rc.bottom - 2),
                      kCaptionFormat);
    }
    // A shadow row and then a highlight row form the two-pixel edge under the caption, in the
    // strip the text rectangle left free.
    DrawSkinLine(pDC, rc.left, rc.bottom - 2, rc.Width(), "RecentFileListEdgeShadow");
    DrawSkinLine(pDC, rc.left, rc.bottom - 1, rc.Width(), "RecentFileListEdgeHighLight");
}

CRecentFileList* CKLVRibbonControlSystemRecentFileList::GetRecentFileList() {
    CWinApp* pApp = AfxGetApp();
    // With no application there is no list, and PrepareDynamicLayout then does nothing.
    return pApp ? pApp->m_pRecentFileList.get() : nullptr;
}

// Each layout takes the file items away and builds them again from the current list, so the popup
// shows the list as it is at that layout.
void CKLVRibbonControlSystemRecentFileList::PrepareDynamicLayout(int) {
    CRecentFileList* pList = GetRecentFileList();
    if (!pList) return;
    RemoveFileItems(pList->GetSize());
    // In customize mode the file items stay removed, and the caption's hide flags are cleared so
    // the caption itself stays shown.
    if (IsCustomizeMode()) {
        SetHideFlags(0);
        return;
    }
    InsertFileItems(pList);
}

void CKLVRibbonControlSystemRecentFileList::RemoveFileItems(int nCount) {
    // The range is inclusive at both ends. With nCount 4, items with ids 57616 through 57620 are
    // removed.
    const int nFirst = firstRecentFileId, nLast = firstRecentFileId + nCount;
    klv_control_lists::RemoveFollowing(
        this,
        [nFirst, nLast](CKLVControl* pControl) {
            // Only list items inside the id range are picked, so any other control that follows
            // the caption stays.
            return dynamic_cast<CKLVRibbonControlSystemPopupBarListItem*>(pControl) && pControl->GetId() >= nFirst &&
                   pControl->GetId() <= nLast;
        },
        FALSE);
}

void CKLVRibbonControlSystemRecentFileList::InsertFileItems(CRecentFileList* pList) {
    CKLVControls* pControls = GetControls();
    if (!pControls) return;
    CString strDir;
    // The loop stops at the first empty entry, when a display name cannot be built, or when adding
    // an item fails.
    for (int i = 0; i < pList->GetSize() && !(*pList)[i].IsEmpty(); ++i) {
        // Names of any length are built whole; only what is shown is limited.
        CString strName;
        if (!pList->GetDisplayName(strName, i, strDir, 0)) break;
        if (strName.GetLength() > maxDisplayName) strName = strName.Left(maxDisplayName);
        auto* pItem = new CKLVRibbonControlSystemPopupBarListItem;
        // Item i gets id firstRecentFileId+i and is placed at the caption's index+1+i, so the
        // items follow the caption in the list's order.
        if (!pControls->Add(pItem, firstRecentFileId + i, CString(), GetIndex() + 1 + i, TRUE)) break;
        // Items are numbered from 1, so the first file gets number 1.
        pItem->SetCaption(CKLVControlRecentFileList::FormatItemCaption(strName, i + 1));
        pItem->SetFlags(itemFlags);
        // The tooltip holds the list's full entry, while the caption holds the possibly shortened
        // display name.
        pItem->m_strTooltipText = (*pList)[i];
    }
}
