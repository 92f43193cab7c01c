// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/shortcuts/AccelManager.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "toolkit/common/PropExchangeArchive.h"

#include <memory>

IMPLEMENT_DYNAMIC(CKLVAccelManager, CCmdTarget)

namespace {

// More entries than any keyboard has shortcuts for: a count beyond it is damaged data.
constexpr long nMaxAccelEntries = 0x7FFF;

// The first call, with no buffer, returns the entry count. A null handle or an empty table gives
// an empty vector.
std::vector<ACCEL> ReadEntries(HACCEL hAccel) {
    std::vector<ACCEL> entries;
    const int nCount = hAccel ? ::CopyAcceleratorTableA(hAccel, nullptr, 0) : 0;
    if (nCount <= 0) return entries;
    entries.resize(static_cast<size_t>(nCount));
    ::CopyAcceleratorTableA(hAccel, entries.data(), nCount);
    return entries;
}

// No table is made for no entries, so a null handle stands for an empty table.
HACCEL CreateTable(std::vector<ACCEL>& entries) {
    return entries.empty() ? nullptr : ::CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

// The old handle is destroyed unless it is the one being set, so setting the current table again
// keeps it alive. The manager owns every handle it is given.
void ReplaceTable(HACCEL& hTable, HACCEL hNew) {
    if (hTable && hTable != hNew) ::DestroyAcceleratorTable(hTable);
    hTable = hNew;
}

// "CTRL" becomes "Ctrl", "PAGE UP" "Page up".
CString CapitaliseKeyName(CString strName) {
    // Everything is lowercased, then only the first lowercase letter is raised, so "F1" comes back
    // as "F1".
    strName.MakeLower();
    for (int i = 0; i < strName.GetLength(); ++i) {
        if (::IsCharLowerA(strName[i])) {
            strName.SetAt(i, KLVToUpper(strName[i]));
            break;
        }
    }
    return strName;
}

BOOL TypesCharacter(UINT vk, TCHAR ch, const BYTE* pState, HKL hLayout) {
    WORD out[2] = {};
    // Anything other than exactly one character typed under the layout gives FALSE.
    if (::ToAsciiEx(vk, 0, pState, out, 0, hLayout) != 1) return FALSE;
    const TCHAR chOut = static_cast<TCHAR>(out[0] & 0xFF);
    // The comparison ignores case, so 'a' matches a key typing 'A'.
    return chOut == ch || KLVToUpper(chOut) == KLVToUpper(ch);
}

}  // namespace

TCHAR KLVToUpper(TCHAR ch) {
    // CharUpperA, given a value below 0x10000 in place of a pointer, converts that one character
    // and returns it in the low word. The byte cast keeps characters above 127 from being
    // sign-extended.
    return static_cast<TCHAR>(reinterpret_cast<UINT_PTR>(::CharUpperA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<BYTE>(ch))))));
}

// The copy is a new handle the caller owns; a null or empty source gives null.
HACCEL CopyAccelTable(HACCEL hAccel) {
    std::vector<ACCEL> entries = ReadEntries(hAccel);
    return CreateTable(entries);
}

BOOL CompareAccelKey(TCHAR ch, UINT vk) {
    // A key that maps to no character cannot match.
    if (::MapVirtualKeyA(vk, 2) == 0) return FALSE;
    const TCHAR chKey = static_cast<TCHAR>(vk & 0xFF);
    // For letters and digits the virtual-key code equals the upper-case character, so 'x' matches
    // the X key.
    if (ch == chKey || KLVToUpper(ch) == chKey) return TRUE;
    const int nLayouts = ::GetKeyboardLayoutList(0, nullptr);
    // With a single layout, the direct comparison is the only test.
    if (nLayouts < 2) return FALSE;
    std::vector<HKL> layouts(static_cast<size_t>(nLayouts));
    ::GetKeyboardLayoutList(nLayouts, layouts.data());
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    for (HKL hLayout : layouts) {
        if (TypesCharacter(vk, ch, state, hLayout)) return TRUE;
        BYTE shifted[256];
        std::copy(std::begin(state), std::end(state), shifted);
        // The high bit marks Shift as down, so each layout is also tried for the key's shifted
        // character.
        shifted[VK_SHIFT] = 0x81;
        if (TypesCharacter(vk, ch, shifted, hLayout)) return TRUE;
    }
    return FALSE;
}

CKLVAccelManager::~CKLVAccelManager() {
    // Both tables are destroyed with the manager.
    ReplaceTable(m_hAccelTable, nullptr);
    ReplaceTable(m_hDefaultAccelTable, nullptr);
}

void CKLVAccelManager::SetAccelTable(HACCEL hAccel) { ReplaceTable(m_hAccelTable, hAccel); }

void CKLVAccelManager::SetDefaultAccelTable(HACCEL hAccel) { ReplaceTable(m_hDefaultAccelTable, hAccel); }

BOOL CKLVAccelManager::TranslateAccel(HWND hWnd, MSG* pMsg) {
    // While m_nDisableLevel is above zero, no accelerator is translated.
    if (m_nDisableLevel > 0 || !m_hAccelTable) return FALSE;
    return ::TranslateAcceleratorA(hWnd, m_hAccelTable, pMsg) != 0;
}

// The working table becomes a fresh copy, so it never shares a handle with the default table and
// each can be destroyed on its own.
void CKLVAccelManager::Reset() { SetAccelTable(CopyAccelTable(m_hDefaultAccelTable)); }

BOOL CKLVAccelManager::IsAccelAllowed(const ACCEL* pAccel) {
    // Only a virtual Escape with no Shift, Ctrl or Alt depends on m_bAllowEscapeShortcut; every
    // other shortcut is allowed.
    const BOOL bPlainEscape = (pAccel->fVirt & FVIRTKEY) && pAccel->key == VK_ESCAPE &&
                              !(pAccel->fVirt & (FSHIFT | FCONTROL | FALT));
    return bPlainEscape ? m_bAllowEscapeShortcut : TRUE;
}

BOOL CKLVAccelManager::FindShortcut(UINT nCmd, CString& strShortcut) {
    HACCEL hTable = m_hAccelTable;
    // The frame's table is used only when the manager has neither a working nor a default table.
    if (!hTable && !m_hDefaultAccelTable) hTable = GetFrameAccelTable();
    CString strBest;
    int nBestOrder = -1;
    BOOL bPresent = FALSE;
    for (const ACCEL& accel : ReadEntries(hTable)) {
        if (accel.cmd != static_cast<WORD>(nCmd)) continue;
        int nOrder = 0;
        const CString strText = FormatShortcut(&accel, &nOrder);
        // The caller's text is kept when it matches any shortcut of the command.
        if (strText == strShortcut) bPresent = TRUE;
        // Otherwise the entry with the highest order wins, the first one on ties. A key with no
        // modifier (4) beats Ctrl (3), Alt (2) and Shift (1), so F12 is chosen over Ctrl+S.
        if (nBestOrder < 0 || nOrder > nBestOrder) {
            strBest = strText;
            nBestOrder = nOrder;
        }
    }
    if (nBestOrder < 0) {
        // A command with no shortcut clears the caller's text and returns FALSE.
        strShortcut.Empty();
        return FALSE;
    }
    if (!bPresent) strShortcut = strBest;
    return TRUE;
}

CString CKLVAccelManager::FormatShortcut(const ACCEL* pAccel, int* pOrder) {
    if (pOrder) *pOrder = 0;
    if (!pAccel) return CString();
    CString strText;
    const auto append = [&](const CString& strName, BOOL bPlus) {
        if (strName.IsEmpty()) return;
        strText += strName;
        if (bPlus) strText += '+';
    };
    // For VK_CANCEL no modifier names are written.
    if (pAccel->key != VK_CANCEL) {
        if (pAccel->fVirt & FCONTROL) append(GetKeyName(VK_CONTROL), TRUE);
        if (pAccel->fVirt & FSHIFT) append(GetKeyName(VK_SHIFT), TRUE);
        if (pAccel->fVirt & FALT) append(GetKeyName(VK_MENU), TRUE);
    }
    if (pAccel->fVirt & FVIRTKEY) {
        append(GetKeyName(pAccel->key), FALSE);
    } else if (pAccel->key != VK_ESCAPE && pAccel->key != VK_TAB && pAccel->key != 0) {
        strText += static_cast<TCHAR>(pAccel->key);
    }
    // With key 0 only the modifiers remain, so "Ctrl+" is cut to "Ctrl".
    if (pAccel->key == 0 && !strText.IsEmpty() && strText[strText.GetLength() - 1] == '+')
        strText = strText.Left(strText.GetLength() - 1);
    // The order ranks the highest modifier present: Ctrl 3, then Alt 2, then Shift 1, and 4 when
    // there is none.
    if (pOrder) {
        *pOrder = (pAccel->fVirt & FCONTROL) ? 3 : (pAccel->fVirt & FALT) ? 2 : (pAccel->fVirt & FSHIFT) ? 1 : 4;
    }
    return strText;
}

CString CKLVAccelManager::GetSystemKeyName(UINT nKey) {
    if (nKey == VK_CANCEL) return CString();
    // The scan code goes in bits 16 to 23 of the key-message lParam that GetKeyNameText reads,
    // with a repeat count of 1.
    LONG lParam = static_cast<LONG>(::MapVirtualKeyExA(nKey, 0, ::GetKeyboardLayout(0)) << 16) | 1;
    // Keys from VK_PRIOR to VK_HELP, such as Page Up, the arrows, Insert and Delete, get the
    // extended-key bit 24. This names them as the navigation keys rather than the numeric pad's.
    if (nKey >= VK_PRIOR && nKey <= VK_HELP) lParam |= 0x1000000;
    // The name is as long as the layout makes it: grow until it fits.
    for (int nSize = 64;; nSize *= 2) {
        std::vector<char> buffer(static_cast<size_t>(nSize));
        const int nLength = ::GetKeyNameTextA(lParam, buffer.data(), nSize);
        // A name that fills the buffer to nSize - 1 may be cut, so the buffer doubles: 64, 128 and
        // on up to 4096, whose result is taken as it is.
        if (nLength < nSize - 1 || nSize >= 4096) {
            return nLength > 0 ? CapitaliseKeyName(CString(buffer.data(), nLength)) : CString();
        }
    }
}

CString CKLVAccelManager::GetKeyName(UINT nKey) {
    const auto own = [&]() {
        auto found = m_mapKeyNames.find(nKey);
        return found != m_mapKeyNames.end() ? found->second : CString();
    };
    // The source preferred by m_bUseSystemKeyNameText is tried first, and the other fills in an
    // empty name.
    CString strName = m_bUseSystemKeyNameText ? GetSystemKeyName(nKey) : own();
    if (strName.IsEmpty()) strName = m_bUseSystemKeyNameText ? own() : GetSystemKeyName(nKey);
    return strName;
}

void CKLVAccelManager::SerializeKeyNames(CArchive& ar) {
    if (ar.IsStoring()) {
        // Stored as a count followed by key and name pairs; loading replaces the whole map.
        ar.WriteCount(m_mapKeyNames.size());
        for (const auto& entry : m_mapKeyNames) ar << static_cast<DWORD>(entry.first) << entry.second;
        return;
    }
    m_mapKeyNames.clear();
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
        DWORD dwKey = 0;
        CString strName;
        ar >> dwKey >> strName;
        m_mapKeyNames[dwKey] = strName;
    }
}

void CKLVAccelManager::DoPropExchange(CKLVPropExchange* pPX) {
    if (pPX->IsLoading())
        LoadAccelTable(pPX);
    else
        StoreAccelTable(pPX);
}

void CKLVAccelManager::StoreAccelTable(CKLVPropExchange* pPX) {
    std::vector<ACCEL> entries = ReadEntries(m_hAccelTable);
    // Archives take the table as a count and raw ACCEL bytes; other formats get one "Accel"
    // section per entry.
    if (pPX->IsKindOf(RUNTIME_CLASS(CKLVPropExchangeArchive))) {
        pPX->WriteCount(static_cast<DWORD>(entries.size()));
        pPX->Write("Data", entries.data(), static_cast<UINT>(entries.size() * sizeof(ACCEL)));
        return;
    }
    std::unique_ptr<CKLVPropExchangeEnumerator> pEnumerator(pPX->OpenEnumerator("Accel"));
    POSITION pos = pEnumerator->GetPosition(static_cast<DWORD>(entries.size()));
    for (ACCEL& accel : entries) {
        // If the enumerator yields fewer positions than there are entries, the rest are not
        // written.
        if (!pos) break;
        CKLVPropExchangeSection pSection(pEnumerator->GetNext(pos));
        // cmd and key are written as shorts, and LoadSectionTable casts them back to WORD, so
        // values above 32767 survive the round trip.
        short nId = static_cast<short>(accel.cmd), nKey = static_cast<short>(accel.key);
        PX_Short(pSection.get(), "Id", nId, 0);
        PX_Byte(pSection.get(), "virt", accel.fVirt, 0);
        PX_Short(pSection.get(), "key", nKey, 0);
    }
}

BOOL CKLVAccelManager::LoadAccelTable(CKLVPropExchange* pPX) {
    std::vector<ACCEL> entries;
    BOOL bLoaded = FALSE;
    try {
        bLoaded = pPX->IsKindOf(RUNTIME_CLASS(CKLVPropExchangeArchive)) ? LoadArchiveTable(pPX, entries)
                                                                        : LoadSectionTable(pPX, entries);
    } catch (CArchiveException* e) {
        e->Delete();
    }
    if (!bLoaded) return FALSE;
    HACCEL hNew = CreateTable(entries);
    // A failed creation keeps the current table. No entries at all clears the table and still
    // counts as loaded.
    if (!hNew && !entries.empty()) return FALSE;
    SetAccelTable(hNew);
    return TRUE;
}

BOOL CKLVAccelManager::LoadArchiveTable(CKLVPropExchange* pPX, std::vector<ACCEL>& entries) {
    const DWORD dwCount = pPX->ReadCount();
    // Counts above nMaxAccelEntries fail before any memory is taken, which also keeps dwCount *
    // sizeof(ACCEL) within a UINT.
    if (dwCount > static_cast<DWORD>(nMaxAccelEntries)) return FALSE;
    entries.resize(dwCount);
    const UINT cbData = static_cast<UINT>(dwCount * sizeof(ACCEL));
    // Loading succeeds only when all the expected bytes were read.
    return pPX->Read("Data", entries.data(), cbData) == cbData;
}

BOOL CKLVAccelManager::LoadSectionTable(CKLVPropExchange* pPX, std::vector<ACCEL>& entries) {
    std::unique_ptr<CKLVPropExchangeEnumerator> pEnumerator(pPX->OpenEnumerator("Accel"));
    POSITION pos = pEnumerator->GetPosition();
    const long nCount = static_cast<long>(pEnumerator->GetCount());
    // The count is checked but does not size entries; one entry is read per section.
    if (nCount < 0 || nCount > nMaxAccelEntries) return FALSE;
    while (pos) {
        CKLVPropExchangeSection pSection(pEnumerator->GetNext(pos));
        short nId = 0, nKey = 0;
        ACCEL accel = {};
        PX_Short(pSection.get(), "Id", nId, 0);
        PX_Byte(pSection.get(), "virt", accel.fVirt, 0);
        PX_Short(pSection.get(), "key", nKey, 0);
        // Fields a section does not set stay 0.
        accel.cmd = static_cast<WORD>(nId);
        accel.key = static_cast<WORD>(nKey);
        entries.push_back(accel);
    }
    return TRUE;
}
