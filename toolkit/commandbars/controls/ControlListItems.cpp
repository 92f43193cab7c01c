// SPDX-License-Identifier: Apache-2.0
// What the list placeholders share: removing last layout's items, inserting this layout's, the
// customise-mode placeholder and the menu text of an entry.
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/controls/ControlLists.h"

namespace klv_control_lists {

// The walk starts at the control just after the placeholder. A removed control lets the next one
// slide into the same index, so that index is read again, and the index only moves past a kept
// control. The walk ends when GetAt returns null past the last control.
void RemoveFollowing(CKLVControl* pPlaceholder, const std::function<BOOL(CKLVControl*)>& match, BOOL bStopAtOther) {
    CKLVControls* pControls = pPlaceholder->GetControls();
    if (!pControls) return;
    int nIndex = pPlaceholder->GetIndex() + 1;
    while (CKLVControl* pControl = pControls->GetAt(nIndex)) {
        if (match(pControl))
            pControls->Remove(pControl);
        else if (bStopAtOther)
            return;
        else
            ++nIndex;
    }
}

CKLVControl* InsertItem(CKLVControl* pPlaceholder, int nPosition, int nId, const CString& strCaption) {
    CKLVControls* pControls = pPlaceholder->GetControls();
    // Positions count from just past the placeholder: position 0 lands at the placeholder's index
    // plus 1, and position 2 at its index plus 3. The caption is set afterwards rather than passed
    // to Add.
    CKLVControl* pItem = pControls->Add(CKLVControl::typeButton, nId, CString(), pPlaceholder->GetIndex() + 1 + nPosition, TRUE);
    if (!pItem) return nullptr;
    pItem->SetCaption(strCaption);
    // This replaces every flag of the new control with flagListItem alone.
    pItem->SetFlags(CKLVControl::flagListItem);
    return pItem;
}

BOOL ShowInCustomizeMode(CKLVControl* pPlaceholder) {
    // The generic hide flag is cleared only in customise mode, so customising shows the
    // placeholder's own caption. Callers return as soon as this gives TRUE.
    if (!pPlaceholder->IsCustomizeMode()) return FALSE;
    pPlaceholder->SetHideFlag(CKLVControl::hideGeneric, FALSE);
    return TRUE;
}

BOOL IsPopupBar(const CKLVCommandBar* pBar) {
    return pBar && pBar->GetType() == CKLVCommandBar::barTypePopup;
}

}  // namespace klv_control_lists

// Example: "R&D.txt" with number 3 becomes "&3 R&&D.txt", and with number 0 it becomes "R&&D.txt".
CString CKLVControlRecentFileList::FormatItemCaption(const CString& strText, int nNumber) {
    CString strDoubled;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i) {
        const char ch = strText[i];
        // A lead byte and its trail byte are copied as a pair, so a trail byte equal to '&' is
        // never doubled. A lead byte at the very end has no partner and falls to the
        // single-character branch.
        if (::IsDBCSLeadByte(static_cast<BYTE>(ch)) && i + 1 < nLength) {
            strDoubled += ch;
            strDoubled += strText[++i];
        } else {
            if (ch == '&') strDoubled += '&';
            strDoubled += ch;
        }
    }
    CString strCaption;
    if (nNumber <= 0)
        return strDoubled;
    // Numbers 1 to 9 use the digit as the mnemonic. Number 10 marks its 0, and 11 and above get no
    // mnemonic.
    if (nNumber < 10)
        strCaption.Format("&%i %s", nNumber, static_cast<LPCSTR>(strDoubled));
    else if (nNumber == 10)
        strCaption.Format("1&0 %s", static_cast<LPCSTR>(strDoubled));
    else
        strCaption.Format("%i %s", nNumber, static_cast<LPCSTR>(strDoubled));
    return strCaption;
}
