// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/options/CommandBarsOptions.h"

#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/common/PropExchangeArchive.h"

#include <vector>

namespace {

// Keys read only from data written after these schemas.
const long kSchemaUsedCommands = 7;
// Comparisons below are strict, so data of schema 8 has the used commands and the second block but
// not the keyboard cue keys, which need schema 9 or later.
const long kSchemaKeyboardCues = 8;

// The icon options live with the command bars' paint manager, else the process-wide one.
KLVIconsInfo* IconsInfoOf(CKLVCommandBarsLink* pCommandBars) {
    // With no bars or no paint manager on them, the global paint manager is used, created first
    // through SetTheme(0) when none exists yet.
    CKLVPaintManager* pPaintManager = pCommandBars ? pCommandBars->GetPaintManager() : nullptr;
    if (!pPaintManager) {
        if (!CKLVPaintManager::GetGlobalPaintManager()) CKLVPaintManager::SetTheme(0);
        pPaintManager = CKLVPaintManager::GetGlobalPaintManager();
    }
    // The result may still be null, and then the icon options are skipped in the exchange.
    return pPaintManager ? pPaintManager->GetIconsInfo() : nullptr;
}

CString ItemName(long nIndex) {
    CString strName;
    // Keys are numbered from zero: Item0, Item1 and so on.
    strName.Format("Item%li", nIndex);
    return strName;
}

void Replace(CKLVCommandBarsOptions::CCommandSet& set, const std::vector<UINT>& ids) {
    // Old contents are dropped first, so a load replaces the set instead of merging into it.
    set.RemoveAll();
    for (UINT nId : ids) set.SetAt(nId, TRUE);
}

}  // namespace

CKLVCommandBarsOptions::CKLVCommandBarsOptions() {
    // Both maps use 17 hash buckets, and with FALSE no table is allocated until the first insert.
    m_mapHiddenCommands.InitHashTable(17, FALSE);
    m_mapUsedCommands.InitHashTable(17, FALSE);
}

CKLVCommandBarsOptions::~CKLVCommandBarsOptions() {
    m_mapHiddenCommands.RemoveAll();
    m_mapUsedCommands.RemoveAll();
}

void CKLVCommandBarsOptions::ExchangeCommandSet(CKLVPropExchange* pPX, LPCTSTR pszName, CCommandSet& set) {
    // When defaults may be omitted, an empty set is not written at all.
    if (pPX->IsStoring() && pPX->CanOmitDefaults() && set.IsEmpty()) return;
    if (pPX->IsSequentialStream()) {
        CArchive* pArchive = pPX->OpenArchive(pszName);
        if (!pArchive) return;
        CArchive& ar = *pArchive;
        if (pPX->IsStoring()) {
            // Stream layout: the count, then each id as a DWORD in the map's iteration order,
            // which is not sorted.
            ar.WriteCount(static_cast<DWORD_PTR>(set.GetCount()));
            for (POSITION pos = set.GetStartPosition(); pos;) {
                UINT nId;
                BOOL bValue;
                set.GetNextAssoc(pos, nId, bValue);
                ar << static_cast<DWORD>(nId);
            }
        } else {
            // A damaged count cannot be stepped over in a stream: the load stops here.
            const DWORD_PTR nCount = ar.ReadCount();
            if (nCount > nMaxCommandSetCount) AfxThrowArchiveException(CArchiveException::badIndex);
            // Ids are collected first and replace the set only after all were read, so an archive
            // exception halfway leaves the set as it was.
            std::vector<UINT> ids;
            for (DWORD_PTR i = 0; i < nCount; ++i) {
                DWORD nId;
                ar >> nId;
                ids.push_back(nId);
            }
            Replace(set, ids);
        }
        pPX->CloseArchive(pszName, pArchive);
        return;
    }
    // The sectioned form has a Count entry and one ItemN long per id.
    CKLVPropExchangeSection pSection(pPX->OpenSection(pszName));
    if (!pSection) return;
    long nCount = static_cast<long>(set.GetCount());
    // When storing, this writes the set's size; when loading, it reads Count with the default 0.
    PX_Long(pSection.get(), "Count", nCount, 0);
    if (pPX->IsStoring()) {
        long i = 0;
        // The header advances i while GetNextAssoc advances pos, so the n-th id visited is written
        // as ItemN.
        for (POSITION pos = set.GetStartPosition(); pos; ++i) {
            UINT nId;
            BOOL bValue;
            set.GetNextAssoc(pos, nId, bValue);
            long nItem = static_cast<long>(nId);
            PX_Long(pSection.get(), ItemName(i), nItem, 0);
        }
        return;
    }
    // A negative or huge count is damage: the set stays as it was.
    if (nCount < 0 || static_cast<DWORD>(nCount) > nMaxCommandSetCount) return;
    std::vector<UINT> ids;
    for (long i = 0; i < nCount; ++i) {
        long nItem = 0;
        PX_Long(pSection.get(), ItemName(i), nItem, 0);
        ids.push_back(static_cast<UINT>(nItem));
    }
    Replace(set, ids);
}

void CKLVCommandBarsOptions::DoPropExchange(CKLVPropExchange* pPX, BOOL bUserOptionsOnly) {
    KLVIconsInfo* pIconsInfo = IconsInfoOf(m_pCommandBars);
    // Loading reads the stored schema with the default 23; when storing the schema is 23, so every
    // conditional key below is written.
    long nSchema = 23;
    PX_Long(pPX, "Schema", nSchema, 23);
    if (pPX->IsStoring()) nSchema = 23;

    PX_Bool(pPX, "AlwaysShowFullMenus", bAlwaysShowFullMenus, TRUE);
    PX_Bool(pPX, "ShowFullAfterDelay", bShowFullAfterDelay, TRUE);
    PX_Bool(pPX, "ToolBarScreenTips", bToolBarScreenTips, TRUE);
    PX_Bool(pPX, "ToolBarAccelTips", bToolBarAccelTips, FALSE);
    PX_Bool(pPX, "LargeIcons", bLargeIcons, FALSE);
    // UsedCommands appears only after schema 7; Animation appears there too, or whenever only user
    // options are exchanged.
    if (nSchema > kSchemaUsedCommands) ExchangeCommandSet(pPX, "UsedCommands", m_mapUsedCommands);
    if (nSchema > kSchemaUsedCommands || bUserOptionsOnly) PX_Long(pPX, "Animation", animateType, 0);
    // A user-options exchange stops here, before the layout switches, icon sizes and hidden
    // commands.
    if (bUserOptionsOnly) return;

    PX_Bool(pPX, "SyncFloatingBars", bSyncFloatingBars, TRUE);
    PX_Bool(pPX, "ShowExpandButtonAlways", bShowExpandButtonAlways, TRUE);
    PX_Size(pPX, "IconsSize", szIcons, CSize(0, 0));
    PX_Size(pPX, "LargeIconsSize", szLargeIcons, CSize(0, 0));
    ExchangeCommandSet(pPX, "HiddenCommands", m_mapHiddenCommands);
    // Without a paint manager these three icon keys are neither written nor read.
    if (pIconsInfo) {
        PX_Bool(pPX, "IconsWithShadow", pIconsInfo->bIconsWithShadow, FALSE);
        PX_Bool(pPX, "UseDisabledIcons", pIconsInfo->bUseDisabledIcons, TRUE);
        PX_Bool(pPX, "UseFadedIcons", pIconsInfo->bUseFadedIcons, TRUE);
    }
    if (nSchema > kSchemaUsedCommands) {
        // Written a second time: data of these schemas has them here too.
        PX_Bool(pPX, "SyncFloatingBars", bSyncFloatingBars, TRUE);
        PX_Bool(pPX, "ShowExpandButtonAlways", bShowExpandButtonAlways, TRUE);
        PX_Bool(pPX, "DblClickFloat", bDblClickFloat, FALSE);
        PX_Bool(pPX, "ShowTextBelowIcons", bShowTextBelowIcons, FALSE);
        PX_Bool(pPX, "AltDragCustomization", bAltDragCustomization, TRUE);
        PX_Bool(pPX, "AutoHideUnusedPopups", bAutoHideUnusedPopups, TRUE);
        PX_Size(pPX, "PopupIconsSize", szPopupIcons, CSize(0, 0));
    }
    if (nSchema > kSchemaKeyboardCues) {
        PX_Long(pPX, "KeyboardCuesUse", keyboardCuesUse, 1);
        PX_Long(pPX, "KeyboardCuesShow", keyboardCuesShow, cuesShowAlways);
        // On load the value read is applied through SetKeyboardCuesShow, so the bars' cue state
        // follows it at once.
        if (pPX->IsLoading()) SetKeyboardCuesShow(keyboardCuesShow);
    }
}

void CKLVCommandBarsOptions::Serialize(CArchive& ar) {
    CKLVPropExchangeArchive px(ar);
    // Archive serialization always runs the full exchange, not only the user options.
    DoPropExchange(&px, FALSE);
}

void CKLVCommandBarsOptions::GetKeyboardCuesState(int nShow, BOOL& bVisible, BOOL& bOnDemand) {
    // Cues are visible unless the value is cuesShowNever; cuesShowAlways gives visible and not on
    // demand.
    bVisible = nShow != cuesShowNever;
    bOnDemand = FALSE;
    if (nShow != cuesShowAsSystem) return;
    BOOL bSystemCues = TRUE;
    // For cuesShowAsSystem, cues become hidden and on demand only when the query succeeds and
    // reports them off; a failed query keeps them visible.
    if (::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &bSystemCues, 0) && !bSystemCues) {
        bVisible = FALSE;
        bOnDemand = TRUE;
    }
}

void CKLVCommandBarsOptions::SetKeyboardCuesShow(int nShow) {
    keyboardCuesShow = nShow;
    BOOL bVisible, bOnDemand;
    GetKeyboardCuesState(nShow, bVisible, bOnDemand);
    // Without owning bars only the value is stored.
    if (m_pCommandBars) m_pCommandBars->SetKeyboardCuesState(bVisible, bOnDemand);
}
