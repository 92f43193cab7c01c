// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/manager/KeyboardTipCaptions.h"

#include "toolkit/commandbars/barbase/CommandBar.h"

namespace {

char UpperOf(char ch) {
    CString str(ch);
    // Upper-cases through CString, so the string class's case rules apply to the one character.
    return str.MakeUpper()[0];
}

}  // namespace

void CKLVKeyboardTipCaptions::Assign(std::vector<Entry>& entries) {
    FillFromLabels(entries);
    // Each index in turn is compared with the tips after it, so a group of shared keys is handled
    // at its first member.
    for (size_t i = 0; i < entries.size(); ++i) MakeDistinct(entries, i);
}

void CKLVKeyboardTipCaptions::FillFromLabels(std::vector<Entry>& entries) {
    // Runs from the last entry back; each entry is filled on its own, so the order does not change
    // the result.
    for (size_t i = entries.size(); i-- > 0;) {
        Entry& entry = entries[i];
        // A tip that already has a key keeps it as given, upper-case or not.
        if (!entry.strCaption.IsEmpty()) continue;
        if (entry.strLabel.IsEmpty()) {
            entry.bRemoved = TRUE;
            continue;
        }
        BOOL bAmpersand = FALSE;
        entry.strCaption = CString(UpperOf(CKLVCommandBar::MnemonicOf(entry.strLabel, bAmpersand)));
    }
}

int CKLVKeyboardTipCaptions::RestOfLabel(const CString& strLabel) {
    BOOL bAmpersand = FALSE;
    CKLVCommandBar::MnemonicOf(strLabel, bAmpersand);
    // With an ampersand the rest starts two past it. For example, "E&xit" gives 1 + 2 = 3, so the
    // rest is "it". Otherwise it starts at index 1, past the first character.
    return bAmpersand ? strLabel.Find('&') + 2 : 1;
}

void CKLVKeyboardTipCaptions::MakeDistinct(std::vector<Entry>& entries, size_t nFirst) {
    if (entries[nFirst].bRemoved) return;
    const CString strShared = entries[nFirst].strCaption;
    std::vector<Entry*> group;
    for (size_t i = nFirst; i < entries.size(); ++i)
        if (!entries[i].bRemoved && entries[i].strCaption.CompareNoCase(strShared) == 0) group.push_back(&entries[i]);
    // A key no other live tip shares is left as it is.
    if (group.size() < 2) return;
    CString strUsed = strShared;
    strUsed.MakeUpper();
    int nPosition = 0;
    for (Entry* pEntry : group) {
        ++nPosition;
        const CString& strLabel = pEntry->strLabel;
        char chOwn = 0;
        for (int i = RestOfLabel(strLabel); i < strLabel.GetLength() && !chOwn; ++i) {
            const char ch = UpperOf(strLabel[i]);
            // strUsed starts as the shared key and grows with each pick, so no two members of the
            // group add the same character.
            if (ch != '&' && ch != ' ' && strUsed.Find(ch) < 0) chOwn = ch;
        }
        CString strOwn;
        if (chOwn) {
            strUsed += chOwn;
            strOwn = CString(chOwn);
        } else {
            // With no free character left, the member's 1-based place in the group is used, so the
            // third member sharing "F" becomes "F3".
            strOwn.Format("%i", nPosition);
        }
        pEntry->strCaption = strShared + strOwn;
    }
}
