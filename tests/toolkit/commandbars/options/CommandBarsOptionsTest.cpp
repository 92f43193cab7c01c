// SPDX-License-Identifier: Apache-2.0
// The command bars' options: round trips through sections and an archive, the keys each schema
// holds, command sets that are empty or damaged, and the keyboard cues the setting gives.
#include "KeyedExchange.h"
#include "paint/PaintManagerTestSupport.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/common/PropExchangeArchive.h"

#include "classlib/ThrownException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

using commandbars_test::CKeyedExchange;

namespace {

using Store = std::map<std::string, long>;

// Command bars with a paint manager of their own, so that the icon options stay local.
class COptionsLink : public CKLVCommandBarsLink {
public:
    // Each link creates its own theme paint manager and releases it in the destructor, so the icon
    // options that Values reads and ChangeEverything writes belong to this link alone.
    COptionsLink() : m_pPaintManager(CKLVPaintManager::CreateThemeObject(0)) {}
    ~COptionsLink() override { m_pPaintManager->InternalRelease(); }
    CKLVPaintManager* GetPaintManager() const override { return m_pPaintManager; }
    // Records every cue state the options push instead of applying it, so a test can check how
    // many calls came and with which pair.
    void SetKeyboardCuesState(BOOL bVisible, BOOL bOnDemand) override {
        m_cues.push_back({bVisible, bOnDemand});
    }
    CKLVPaintManager* m_pPaintManager;
    std::vector<std::pair<BOOL, BOOL>> m_cues;
};

// Walks the map from its start position and keeps only the keys; the BOOL values are dropped, and
// the std::set makes comparisons independent of the map's iteration order.
std::set<UINT> Ids(const CKLVCommandBarsOptions::CCommandSet& set) {
    std::set<UINT> ids;
    for (POSITION pos = set.GetStartPosition(); pos;) {
        UINT nId;
        BOOL bValue;
        set.GetNextAssoc(pos, nId, bValue);
        ids.insert(nId);
    }
    return ids;
}

// Every exchanged value of the options and their icon options, as text.
std::vector<std::string> Values(const CKLVCommandBarsOptions& o, const COptionsLink& link) {
    // The shadow, disabled and faded icon switches live on the link's paint manager, not on the
    // options, so they are read through the link passed with the options.
    const KLVIconsInfo* pIcons = link.m_pPaintManager->GetIconsInfo();
    auto ids = [](const CKLVCommandBarsOptions::CCommandSet& set) {
        std::string text;
        for (UINT nId : Ids(set)) text += std::to_string(nId) + ",";
        return text;
    };
    auto size = [](CSize sz) { return std::to_string(sz.cx) + "x" + std::to_string(sz.cy); };
    // The 22 entries follow the order listed in the archive test's comment, without the schema and
    // the repeated switches, so a failed comparison points to a field by its position.
    return {std::to_string(o.bAlwaysShowFullMenus), std::to_string(o.bShowFullAfterDelay),
            std::to_string(o.bToolBarScreenTips), std::to_string(o.bToolBarAccelTips), std::to_string(o.bLargeIcons),
            ids(o.m_mapUsedCommands), std::to_string(o.animateType), std::to_string(o.bSyncFloatingBars),
            std::to_string(o.bShowExpandButtonAlways), size(o.szIcons), size(o.szLargeIcons),
            ids(o.m_mapHiddenCommands), std::to_string(pIcons->bIconsWithShadow),
            std::to_string(pIcons->bUseDisabledIcons), std::to_string(pIcons->bUseFadedIcons),
            std::to_string(o.bDblClickFloat), std::to_string(o.bShowTextBelowIcons),
            std::to_string(o.bAltDragCustomization), std::to_string(o.bAutoHideUnusedPopups), size(o.szPopupIcons),
            std::to_string(o.keyboardCuesUse), std::to_string(o.keyboardCuesShow)};
}

// Every value the exchange covers is set, the three icon options included, so a round trip has
// content to carry; the first test asserts that the result differs from a fresh object before
// relying on it.
void ChangeEverything(CKLVCommandBarsOptions& o, COptionsLink& link) {
    o.bAlwaysShowFullMenus = FALSE;
    o.bShowFullAfterDelay = FALSE;
    o.bToolBarScreenTips = FALSE;
    o.bToolBarAccelTips = TRUE;
    o.bLargeIcons = TRUE;
    // Two used ids and one hidden id give both sets a nonzero count, so their Count and Item keys
    // get written.
    o.m_mapUsedCommands.SetAt(100, TRUE);
    o.m_mapUsedCommands.SetAt(0xE100, TRUE);
    o.animateType = 3;
    o.bSyncFloatingBars = FALSE;
    o.bShowExpandButtonAlways = FALSE;
    o.szIcons = CSize(24, 24);
    o.szLargeIcons = CSize(32, 32);
    o.m_mapHiddenCommands.SetAt(200, TRUE);
    KLVIconsInfo* pIcons = link.m_pPaintManager->GetIconsInfo();
    pIcons->bIconsWithShadow = TRUE;
    pIcons->bUseDisabledIcons = FALSE;
    pIcons->bUseFadedIcons = FALSE;
    o.bDblClickFloat = TRUE;
    o.bShowTextBelowIcons = TRUE;
    o.bAltDragCustomization = FALSE;
    o.bAutoHideUnusedPopups = FALSE;
    o.szPopupIcons = CSize(20, 20);
    o.keyboardCuesUse = 5;
    o.keyboardCuesShow = 1;
}

std::string StoreArchive(CKLVCommandBarsOptions& options, BOOL bUserOptionsOnly = FALSE) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKLVPropExchangeArchive px(ar);
        options.DoPropExchange(&px, bUserOptionsOnly);
    }
    const size_t length = static_cast<size_t>(file.GetLength());
    // Detach hands the buffer to the caller, which copies it into the string and frees it here.
    BYTE* data = file.Detach();
    std::string bytes(reinterpret_cast<char*>(data), length);
    std::free(data);
    return bytes;
}

// The bytes are taken by value so that data() gives a writable buffer for CMemFile to wrap; the
// load goes through Serialize rather than DoPropExchange, covering that entry point as well.
void LoadArchive(CKLVCommandBarsOptions& options, std::string bytes) {
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    options.Serialize(ar);
}

class CommandBarsOptions : public ::testing::Test {
protected:
    // Each options object is bound to its own link, so a load never touches the paint manager
    // whose icon options the stored side changed.
    void SetUp() override {
        CKLVFlatTestTheme::Register();
        m_stored.m_pCommandBars = &m_storingLink;
        m_loaded.m_pCommandBars = &m_loadingLink;
    }
    COptionsLink m_storingLink, m_loadingLink;
    CKLVCommandBarsOptions m_stored, m_loaded;
};

}  // namespace

TEST_F(CommandBarsOptions, EveryValueRoundTripsThroughSectionsAndAnArchive) {
    ChangeEverything(m_stored, m_storingLink);
    const std::vector<std::string> expected = Values(m_stored, m_storingLink);
    // If the changes matched a fresh object, an equal result after loading would prove nothing.
    ASSERT_NE(Values(m_loaded, m_loadingLink), expected);

    Store store;
    CKeyedExchange storing(store, FALSE);
    m_stored.DoPropExchange(&storing);
    // A full store is written as schema 23, and the hidden set as a count with one indexed item
    // holding id 200.
    EXPECT_EQ(store["Schema"], 23);
    EXPECT_EQ(store["HiddenCommands\\Count"], 1);
    EXPECT_EQ(store["HiddenCommands\\Item0"], 200);
    CKeyedExchange loading(store, TRUE);
    m_loaded.DoPropExchange(&loading);
    EXPECT_EQ(Values(m_loaded, m_loadingLink), expected);
    EXPECT_EQ(m_loadingLink.m_cues, (std::vector<std::pair<BOOL, BOOL>>{{FALSE, FALSE}}));

    CKLVCommandBarsOptions archived;
    COptionsLink archivedLink;
    archived.m_pCommandBars = &archivedLink;
    // A third options object with its own link takes the archive path, so neither the keyed store
    // nor the earlier load can supply its result.
    LoadArchive(archived, StoreArchive(m_stored));
    EXPECT_EQ(Values(archived, archivedLink), expected);
}

TEST_F(CommandBarsOptions, TheArchiveHoldsTheKeysInTheirOrderWithTwoWrittenTwice) {
    // Schema, 5 switches, used set, animation, 2 switches, 2 sizes, hidden set, 3 icon options,
    // the 2 switches again, 4 switches, a size, and the two cue values.
    EXPECT_EQ(StoreArchive(m_stored).size(), 4u + 5 * 4 + 2 + 4 + 2 * 4 + 2 * 8 + 2 + 3 * 4 + 2 * 4 + 4 * 4 + 8 + 2 * 4);
    // User options end after the animation.
    EXPECT_EQ(StoreArchive(m_stored, TRUE).size(), 4u + 5 * 4 + 2 + 4);
}

TEST_F(CommandBarsOptions, OlderSchemasKeepTheUsedSetEmptyAndTheAnimationOff) {
    ChangeEverything(m_stored, m_storingLink);
    const struct {
        long nSchema;
        BOOL bUserOptionsOnly;
        size_t nUsed;
        long nAnimation;
        BOOL bDblClickFloat;
        long nCuesUse;
    } cases[] = {
        {23, FALSE, 2, 3, TRUE, 5},
        {8, FALSE, 2, 3, TRUE, 1},
        {7, FALSE, 0, 0, FALSE, 1},
        {7, TRUE, 0, 3, FALSE, 1},
    };
    // Each case stores the full values and then rewrites only the Schema key, so the differences
    // come from the schema the loader sees: schema 8 still returns the used set, animation and
    // double-click switch, schema 7 loses all three unless only user options are loaded, which
    // keeps the animation, and keyboardCuesUse comes back as 5 only under schema 23.
    for (const auto& c : cases) {
        Store store;
        CKeyedExchange storing(store, FALSE);
        m_stored.DoPropExchange(&storing);
        store["Schema"] = c.nSchema;
        // A fresh object and link per case keep an earlier case's load from leaking into the next.
        CKLVCommandBarsOptions loaded;
        COptionsLink link;
        loaded.m_pCommandBars = &link;
        CKeyedExchange loading(store, TRUE);
        loaded.DoPropExchange(&loading, c.bUserOptionsOnly);
        EXPECT_EQ(Ids(loaded.m_mapUsedCommands).size(), c.nUsed) << c.nSchema << "/" << c.bUserOptionsOnly;
        EXPECT_EQ(loaded.animateType, c.nAnimation) << c.nSchema << "/" << c.bUserOptionsOnly;
        EXPECT_EQ(loaded.bDblClickFloat, c.bDblClickFloat) << c.nSchema << "/" << c.bUserOptionsOnly;
        EXPECT_EQ(loaded.keyboardCuesUse, c.nCuesUse) << c.nSchema << "/" << c.bUserOptionsOnly;
    }
}

TEST_F(CommandBarsOptions, EmptySetsAreNotWrittenAndDamagedCountsChangeNothing) {
    Store store;
    CKeyedExchange storing(store, FALSE);
    m_stored.DoPropExchange(&storing);
    // m_stored is untouched here, so both command sets are empty and no key naming them may
    // appear.
    for (const auto& entry : store) EXPECT_EQ(entry.first.find("Commands"), std::string::npos) << entry.first;

    // Seeding id 7 shows that a store lacking the set's keys clears the set on load.
    m_loaded.m_mapHiddenCommands.SetAt(7, TRUE);
    {
        CKeyedExchange loading(store, TRUE);
        m_loaded.DoPropExchange(&loading);
    }
    EXPECT_TRUE(Ids(m_loaded.m_mapHiddenCommands).empty());

    // Each count is negative or far beyond the single item present; the loader must then leave the
    // seeded set as it was, neither clearing nor filling it.
    for (long nCount : {-1L, 0x7FFFFFFFL, 0x10001L}) {
        Store damaged = {{"HiddenCommands\\Count", nCount}, {"HiddenCommands\\Item0", 5}};
        m_loaded.m_mapHiddenCommands.SetAt(7, TRUE);
        CKeyedExchange loading(damaged, TRUE);
        m_loaded.DoPropExchange(&loading);
        EXPECT_EQ(Ids(m_loaded.m_mapHiddenCommands), std::set<UINT>{7}) << nCount;
    }

    // In an archive a damaged count ends the load with the set as it was.
    m_stored.m_mapHiddenCommands.SetAt(9, TRUE);
    std::string bytes = StoreArchive(m_stored);
    // Offset of the hidden set's count: schema 4, five switches 20, the empty used set's count 2,
    // animation 4, two switches 8 and two sizes 16, which add up to 54.
    const size_t nHiddenCount = 4 + 5 * 4 + 2 + 4 + 2 * 4 + 2 * 8;
    ASSERT_EQ(bytes.substr(nHiddenCount, 2), std::string("\x01\x00", 2));
    bytes.replace(nHiddenCount, 2, std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6));
    EXPECT_EQ(ThrownCause<CArchiveException>([&] { LoadArchive(m_loaded, bytes); }), CArchiveException::badIndex);
    // m_loaded still holds the 7 left from the loop, and the failed load must keep it.
    EXPECT_EQ(Ids(m_loaded.m_mapHiddenCommands), std::set<UINT>{7});
}

TEST_F(CommandBarsOptions, KeyboardCuesFollowTheSettingAndTheSystem) {
    // The system setting is saved here and restored after the cases, since each case changes it.
    BOOL bSaved = TRUE;
    ::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &bSaved, 0);
    const struct {
        int nShow;
        BOOL bSystemCues;
        BOOL bVisible, bOnDemand;
    } cases[] = {
        {CKLVCommandBarsOptions::cuesShowAlways, FALSE, TRUE, FALSE},
        {CKLVCommandBarsOptions::cuesShowNever, TRUE, FALSE, FALSE},
        {CKLVCommandBarsOptions::cuesShowAsSystem, TRUE, TRUE, FALSE},
        {CKLVCommandBarsOptions::cuesShowAsSystem, FALSE, FALSE, TRUE},
    };
    // Always shows and Never hides whatever the system says; AsSystem shows cues when the system
    // does, and otherwise hides them but lets them appear on demand.
    for (const auto& c : cases) {
        // SPI_SETKEYBOARDCUES takes its BOOL in the pointer argument itself, hence the cast
        // through INT_PTR.
        ASSERT_TRUE(::SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(c.bSystemCues)), 0));
        // Cleared so that only the state pushed by this SetKeyboardCuesShow call is compared.
        m_loadingLink.m_cues.clear();
        m_loaded.SetKeyboardCuesShow(c.nShow);
        EXPECT_EQ(m_loaded.keyboardCuesShow, c.nShow);
        EXPECT_EQ(m_loadingLink.m_cues, (std::vector<std::pair<BOOL, BOOL>>{{c.bVisible, c.bOnDemand}}))
            << c.nShow << "/" << c.bSystemCues;
    }
    ::SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(bSaved)), 0);
}
