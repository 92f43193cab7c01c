// SPDX-License-Identifier: Apache-2.0
// Bars and controls through the archive property exchange: every class can be stored by class
// name and recreated with the toolkit's schema; a control's keys round-trip, each from the schema
// that brought it, and a loading control finds its action.
#include "ArchiveExchangeRoundTrip.h"
#include "ControlTestSupport.h"
#include "toolkit/commandbars/controlbase/ControlAction.h"
#include "toolkit/commandbars/controlbase/PropExchangeParam.h"
#include "toolkit/commandbars/controls/ControlEdit.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/PropExchangeArchive.h"
#include "toolkit/common/StartupRegistrations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>
#include <string>

namespace commandbars_test {
namespace {

// Hands an object back through the reference count of its CCmdTarget base rather than deleting it.
// The cast is unchecked, so only objects of CCmdTarget-derived classes may be passed. A null
// pointer, as a failed create or load leaves, is skipped.
void Release(CObject* pObject) {
    if (pObject) static_cast<CCmdTarget*>(pObject)->InternalRelease();
}

// Deleter for Ref. Ending a unique_ptr drops one internal reference instead of calling delete, so
// the object's own count decides when it is freed.
struct Releaser {
    void operator()(CCmdTarget* p) const { p->InternalRelease(); }
};
template <class T>
using Ref = std::unique_ptr<T, Releaser>;

TEST(CommandBarClassRecords, EveryClassStoresAndLoadsThroughTheArchiveExchange) {
    // pClass is the concrete class that is created and expected back. pRequested is the class the
    // exchange is told to expect in that slot. For example, a CKLVPopupBar is stored and loaded
    // where a CKLVCommandBar is asked for.
    const struct {
        CRuntimeClass* pClass;
        CRuntimeClass* pRequested;
    } classes[] = {
        {RUNTIME_CLASS(CKLVCommandBar), RUNTIME_CLASS(CKLVCommandBar)},
        {RUNTIME_CLASS(CKLVPopupBar), RUNTIME_CLASS(CKLVCommandBar)},
        {RUNTIME_CLASS(CKLVControl), RUNTIME_CLASS(CKLVControl)},
        {RUNTIME_CLASS(CKLVControlButton), RUNTIME_CLASS(CKLVControl)},
        {RUNTIME_CLASS(CKLVControlPopup), RUNTIME_CLASS(CKLVControl)},
        {RUNTIME_CLASS(CKLVControls), RUNTIME_CLASS(CKLVControls)},
    };
    for (const auto& c : classes) {
        const char* pszName = c.pClass->m_lpszClassName;
        // The versionable flag must be combined with the toolkit's schema, so that a load can ask
        // which schema a record carried.
        EXPECT_EQ(c.pClass->m_wSchema, UINT(VERSIONABLE_SCHEMA | KLV_SCHEMA_VERSION)) << pszName;
        // A load recreates the object from the stored class name, so that name has to lead back to
        // this very class record.
        EXPECT_EQ(FindRuntimeClass(pszName), c.pClass) << pszName;

        CObject* pStored = c.pClass->CreateObject();
        ASSERT_NE(pStored, nullptr) << pszName;
        Bytes bytes;
        // A store that throws an MFC exception is reported as a failure, and the object is still
        // released below. The bytes then stay empty, so the prefix check after it fails as well.
        try {
            bytes = StoreWith([&](CKLVPropExchange* px) { EXPECT_TRUE(px->ExchangeObject(pStored, c.pRequested)); });
        } catch (CException* e) {
            e->Delete();
            ADD_FAILURE() << pszName << " could not be stored";
        }
        Release(pStored);
        // A new class record: its tag, the schema, the name.
        EXPECT_EQ(bytes.substr(0, 4), Bytes("\xFF\xFF\x17\x00", 4)) << pszName;

        // Starts null, so the load has to create the object from the class record rather than fill
        // one handed in.
        CObject* pLoaded = nullptr;
        UINT nSchema = 0;
        LoadWith(bytes, [&](CKLVPropExchange* px) {
            EXPECT_TRUE(px->ExchangeObject(pLoaded, c.pRequested)) << pszName;
            // Read inside the callback, while the exchange still holds the schema the loaded
            // record brought.
            nSchema = px->GetSchema();
        });
        ASSERT_NE(pLoaded, nullptr) << pszName;
        EXPECT_EQ(pLoaded->GetRuntimeClass(), c.pClass) << pszName;
        // 23 is also the newest schema in the per-key tables below, where it keeps every key.
        EXPECT_EQ(nSchema, 23u) << pszName;
        Release(pLoaded);
    }
}

// A control with every key away from its default.
void Fill(CKLVControlButton& control) {
    control.m_nId = 31;
    control.m_nIconId = 32;
    control.m_bBeginGroup = TRUE;
    // A tag with the high bit set shows the value survives without sign or width loss.
    control.m_nTag = 0xFFFFFFF0;
    control.m_dwFlags = 0x81;
    control.m_dwHideFlags = 0x10;
    control.m_strCaption = "&Caption";
    control.m_strShortcutText = "Ctrl+C";
    control.m_strTooltipText = "Tip";
    control.m_strDescriptionText = "Description";
    control.m_strParameter = "Parameter";
    control.m_strCustomCaption = "Custom";
    control.m_strCategory = "Category";
    control.m_mapDocTemplatesExcluded.SetAt(5, TRUE);
    control.m_mapDocTemplatesAssigned.SetAt(6, TRUE);
    // An entry whose value is FALSE shows that false values travel with the set too. It appears as
    // "7=0;" in Keys.
    control.m_mapDocTemplatesAssigned.SetAt(7, FALSE);
    control.m_bDefaultItem = TRUE;
    control.m_bCloseSubMenuOnClick = FALSE;
    // Zero is the interesting value: the schema table expects it back as "0" from schema 18 on,
    // and as "-1" before.
    control.m_nCustomStyle = 0;
    control.m_nHelpId = 33;
    control.m_nStyle = CKLVControl::styleIconAndCaption;
    control.m_nWidth = 34;
    control.m_nHeight = 35;
    control.m_nExecuteOnPressInterval = 36;
    control.m_strShortcutTextAuto = "Auto";
}

// What a loaded control holds, key by key, for comparing with what was stored.
std::vector<std::string> Keys(CKLVControlButton& c) {
    // Flattens a map into "id=value;" pairs in the order the map yields them. The comparison
    // relies on two maps with the same entries yielding them alike.
    auto set = [](const CMap<int, int, BOOL, BOOL>& map) {
        std::string text;
        for (POSITION pos = map.GetStartPosition(); pos;) {
            int nId;
            BOOL bValue;
            map.GetNextAssoc(pos, nId, bValue);
            text += std::to_string(nId) + "=" + std::to_string(bValue) + ";";
        }
        return text;
    };
    // Each position in this vector is a KeyIndex value, so a key inserted anywhere but at the end
    // shifts the enum below.
    return {std::to_string(c.m_nType), std::to_string(c.m_nId), std::to_string(c.m_nIconId),
            std::to_string(c.m_bBeginGroup), std::to_string(c.m_nTag), std::to_string(c.m_dwFlags),
            std::to_string(c.m_dwHideFlags), std::string(c.m_strCaption), std::string(c.m_strShortcutText),
            std::string(c.m_strTooltipText), std::string(c.m_strDescriptionText), std::string(c.m_strParameter),
            std::string(c.m_strCustomCaption), std::string(c.m_strCategory), set(c.m_mapDocTemplatesExcluded),
            set(c.m_mapDocTemplatesAssigned), std::to_string(c.m_bDefaultItem),
            std::to_string(c.m_bCloseSubMenuOnClick), std::to_string(c.m_nCustomStyle), std::to_string(c.m_nHelpId),
            std::to_string(c.m_nStyle), std::to_string(c.m_nWidth), std::to_string(c.m_nHeight),
            std::to_string(c.m_nExecuteOnPressInterval), std::string(c.m_strShortcutTextAuto)};
}

// Positions in the Keys vector of the keys some older schema leaves out. Indices 0 to 12, and
// keyStyle, come back at every schema in the table.
enum KeyIndex {
    keyCategory = 13, keyExcluded = 14, keyAssigned = 15, keyDefaultItem = 16, keyCloseSubMenu = 17,
    keyCustomStyle = 18, keyHelpId = 19, keyStyle = 20, keyWidth = 21, keyHeight = 22, keyInterval = 23,
    keyShortcutAuto = 24
};

TEST(ControlExchange, EveryKeyFromTheSchemaThatBroughtIt) {
    struct Case {
        UINT nSchema;
        std::vector<int> defaulted;   // keys a load at this schema leaves as a fresh control has them
        const char* pszCustomStyle;   // the style of the user's after the load
    };
    // Example: at schema 16 the help id and every key after keyStyle read back as a fresh control
    // has them. Category, the template sets, the default item and the close flag are kept.
    const Case cases[] = {
        {23, {}, "0"},
        {22, {keyShortcutAuto}, "0"},
        {18, {keyWidth, keyHeight, keyInterval, keyShortcutAuto}, "0"},
        // Before 18 a button keeps its style among its own keys, and 0 meant no style of the user's.
        {17, {keyWidth, keyHeight, keyInterval, keyShortcutAuto}, "-1"},
        {16, {keyHelpId, keyWidth, keyHeight, keyInterval, keyShortcutAuto}, "-1"},
        {7, {keyCustomStyle, keyHelpId, keyWidth, keyHeight, keyInterval, keyShortcutAuto}, "-1"},
        {3, {keyDefaultItem, keyExcluded, keyAssigned, keyCloseSubMenu, keyCustomStyle, keyHelpId, keyWidth, keyHeight,
             keyInterval, keyShortcutAuto}, "-1"},
        {1, {keyCategory, keyDefaultItem, keyExcluded, keyAssigned, keyCloseSubMenu, keyCustomStyle, keyHelpId,
             keyWidth, keyHeight, keyInterval, keyShortcutAuto}, "-1"},
    };
    Ref<CKLVControlButton> pStored(new CKLVControlButton);
    Fill(*pStored);
    Ref<CKLVControlButton> pFresh(new CKLVControlButton);
    // stored is what every case starts from. fresh supplies the values a schema does not carry.
    const std::vector<std::string> stored = Keys(*pStored), fresh = Keys(*pFresh);
    for (const Case& c : cases) {
        Ref<CKLVControlButton> pLoaded(new CKLVControlButton);
        // Stores pStored and loads it into pLoaded with the exchange set to this case's schema.
        RoundTrip(pStored.get(), pLoaded.get(), c.nSchema);
        std::vector<std::string> expected = stored;
        // Each key the schema leaves out takes the fresh control's value at the same position.
        for (int nKey : c.defaulted) expected[static_cast<size_t>(nKey)] = fresh[static_cast<size_t>(nKey)];
        // Taken from the case rather than from stored or fresh. For example, schema 17 expects
        // "-1" although 0 was stored.
        expected[keyCustomStyle] = c.pszCustomStyle;
        EXPECT_EQ(Keys(*pLoaded), expected) << "schema " << c.nSchema;
    }
}

TEST(ControlExchange, EmptyTemplateSetsAreLeftOutWhereDefaultsAreSkipped) {
    Ref<CKLVControlButton> pControl(new CKLVControlButton);
    // bOmit goes to StoreWith as its second argument. TRUE is the mode in which keys at their
    // defaults are left out, which is what the size comparison measures.
    const auto store = [&](BOOL bOmit) {
        return StoreWith([&](CKLVPropExchange* px) { pControl->DoPropExchange(px); }, bOmit);
    };
    // Each empty set is a count of 0 in two bytes.
    EXPECT_EQ(store(FALSE).size(), store(TRUE).size() + 4);
    // Now only the excluded set is empty, so the difference drops from 4 bytes to 2.
    pControl->m_mapDocTemplatesAssigned.SetAt(9, TRUE);
    EXPECT_EQ(store(FALSE).size(), store(TRUE).size() + 2);
}

TEST(ControlExchange, ALoadedControlTakesItsActionAndItsCustomIcon) {
    // The command bars lend their actions through the exchange's parameters.
    class CActionsLink : public CKLVCommandBarsLink {
    public:
        // The only override. It is how the loading control is meant to reach the action list
        // through param.pLink.
        CKLVControlActions* GetActions() const override { return m_pActions; }
        CKLVControlActions* m_pActions = nullptr;
    } link;
    CKLVControlActions actions;
    // Only id 41 has an action, so of the two cases below just the first can bind.
    CKLVControlAction* pAction = actions.Add(41);
    pAction->SetCaption("From the action");
    link.m_pActions = &actions;
    CKLVPropExchangeParam param;
    // The link is handed over only on the load side, through m_pContext. The store runs without
    // it.
    param.pLink = &link;

    // Bars with image managers of their own: the custom icon travels with the control.
    HICON hIcon = ::CreateIcon(nullptr, 16, 16, 1, 1, std::vector<BYTE>(32, 0xFF).data(), std::vector<BYTE>(32, 0).data());
    CKLVCommandBar storing, loading;
    // Each bar gets its own manager. The icon is registered only in the storing one, under custom
    // icon id 900.
    auto* pStoringImages = new CKLVImageManager;
    auto* pLoadingImages = new CKLVImageManager;
    storing.SetImageManager(pStoringImages);
    loading.SetImageManager(pLoadingImages);
    pStoringImages->SetIcon(CKLVImageManagerIconHandle(hIcon, TRUE), 900, CSize(16, 16));

    const struct {
        int nId;
        BOOL bBound;
    } cases[] = {{41, TRUE}, {42, FALSE}};
    for (const auto& c : cases) {
        // Appended to the storing bar so the store runs with that bar's image manager in reach.
        auto* pStored = static_cast<CKLVControlButton*>(storing.GetControls()->Append(new CKLVControlButton));
        pStored->m_nId = c.nId;
        pStored->m_nCustomIconId = 900;
        const Bytes bytes = StoreWith([&](CKLVPropExchange* px) { pStored->DoPropExchange(px); });
        // The loaded control sits in the loading bar, whose manager should receive the icon.
        auto* pLoaded = static_cast<CKLVControlButton*>(loading.GetControls()->Append(new CKLVControlButton));
        LoadWith(bytes, [&](CKLVPropExchange* px) {
            px->m_pContext = &param;
            pLoaded->DoPropExchange(px);
        });
        // Id 42 finds no action, so it loads unbound and its caption stays empty.
        EXPECT_EQ(pLoaded->GetAction(), c.bBound ? pAction : nullptr) << c.nId;
        EXPECT_EQ(pLoaded->GetCaption(), c.bBound ? CString("From the action") : CString()) << c.nId;
        // The icon lands in the loading bar's own manager, not in the global one returned by
        // KLVImageManager().
        EXPECT_NE(pLoadingImages->GetImage(900, 16), nullptr) << c.nId;
        EXPECT_EQ(KLVImageManager()->GetImage(900, 16), nullptr) << c.nId;
    }
    loading.GetControls()->RemoveAll();
}

TEST(ControlExchange, AnEditKeepsItsKeysFromTheSchemaThatBroughtThem) {
    // Label, width, read-only, hint, completion flags, edit style, spin buttons.
    const auto keys = [](CKLVControlEdit& c) {
        return std::vector<std::string>{std::to_string(c.m_bHasLabel), std::to_string(c.GetWidth()),
                                        std::to_string(c.m_bReadOnly), std::string(c.m_strEditHint),
                                        std::to_string(c.m_dwShellAutoCompleteFlags), std::to_string(c.m_dwEditStyle),
                                        std::to_string(c.m_bShowSpinButtons)};
    };
    // nKeysKept counts the leading keys, in the lambda's order, that a load at this schema brings
    // back. Example: schema 8 keeps label, width and read-only, and resets the hint and everything
    // after it.
    const struct {
        UINT nSchema;
        int nKeysKept;
    } cases[] = {{23, 7}, {19, 7}, {18, 6}, {17, 6}, {16, 5}, {9, 5}, {8, 3}, {6, 2}, {5, 0}};
    Ref<CKLVControlEdit> pStored(new CKLVControlEdit);
    pStored->m_bHasLabel = TRUE;
    pStored->SetWidth(160);
    pStored->m_bReadOnly = TRUE;
    pStored->m_strEditHint = "Find what";
    pStored->m_dwShellAutoCompleteFlags = 0x10000001;
    pStored->m_dwEditStyle = ES_NUMBER;
    pStored->m_bShowSpinButtons = TRUE;
    Ref<CKLVControlEdit> pFresh(new CKLVControlEdit);
    const std::vector<std::string> stored = keys(*pStored), fresh = keys(*pFresh);
    for (const auto& c : cases) {
        Ref<CKLVControlEdit> pLoaded(new CKLVControlEdit);
        RoundTrip(pStored.get(), pLoaded.get(), c.nSchema);
        // Starts from the fresh control and copies in the first nKeysKept stored values. At schema
        // 5 nothing is copied.
        std::vector<std::string> expected = fresh;
        for (int i = 0; i < c.nKeysKept; ++i) expected[static_cast<size_t>(i)] = stored[static_cast<size_t>(i)];
        // From schema 18 the control's own keys carry the width too.
        if (c.nSchema >= 18) expected[1] = stored[1];
        EXPECT_EQ(keys(*pLoaded), expected) << "schema " << c.nSchema;
    }
}

TEST(ControlExchange, APopupSavesTheIdOfItsBar) {
    CTestSite site;
    Ref<CKLVControlPopup> pStored(new CKLVControlPopup);
    auto* pBar = new CKLVPopupBar;
    pBar->m_nBarID = 0x1000003;
    // The control holds the bar through its own reference, so the creating reference is dropped
    // right after.
    pStored->SetCommandBar(pBar);
    pBar->InternalRelease();
    const Bytes bytes = StoreWith([&](CKLVPropExchange* px) { pStored->DoPropExchange(px); });
    Ref<CKLVControlPopup> pLoaded(new CKLVControlPopup);
    LoadWith(bytes, [&](CKLVPropExchange* px) { pLoaded->DoPropExchange(px); });
    // Only the bar's id travels. The load records it but attaches no bar, as the next check shows.
    EXPECT_EQ(pLoaded->m_nCommandBarId, 0x1000003u);
    EXPECT_EQ(pLoaded->GetCommandBar(), nullptr);
}

TEST(PopupBarExchange, KeysInTheirOrderEachFromTheSchemaThatBroughtIt) {
    // What a popup keeps, written key by key in the store's order after the bar's own keys.
    struct Values {
        BOOL bTearOff;
        CString strCaption;
        long nId, nWidth;
        RECT rcBorders;
        BOOL bShadow, bDoubleGripper, bContextMenu;
    };
    // Every key differs from the defaults row, so each key shows whether it was carried.
    const Values stored = {TRUE, "Torn", 41, 120, {1, 2, 3, 5}, FALSE, TRUE, TRUE};
    // These match the defaults Write passes to the PX_ calls, which are also what a key missing at
    // a schema loads as.
    const Values defaults = {FALSE, "", 0, 0, {2, 4, 2, 4}, TRUE, FALSE, FALSE};
    // The bar's own keys come first, its style among them.
    auto Write = [](CKLVPropExchange* px, Values v, DWORD dwStyle) {
        Ref<CKLVPopupBar> pBase(new CKLVPopupBar);
        pBase->m_dwStyle = dwStyle;
        // Calls the base class version on a throwaway popup, so only the bar's own keys, with the
        // given style, come out.
        pBase->CKLVCommandBar::DoPropExchange(px);
        const UINT nSchema = px->GetSchema();
        PX_Bool(px, "TearOffPopup", v.bTearOff, FALSE);
        PX_String(px, "TearOffCaption", v.strCaption, "");
        PX_Long(px, "TearOffId", v.nId, 0);
        PX_Long(px, "TearOffWidth", v.nWidth, 0);
        if (nSchema > 3) {
            PX_Rect(px, "Borders", v.rcBorders, CRect(2, 4, 2, 4));
            PX_Bool(px, "ShowShadow", v.bShadow, TRUE);
        }
        if (nSchema > 8) PX_Bool(px, "DoubleGripper", v.bDoubleGripper, FALSE);
        if (nSchema > 18) PX_Bool(px, "ContextMenu", v.bContextMenu, FALSE);
    };
    // bGripperForced is the gripper visibility expected after a load, even though the stored style
    // was 0. It is TRUE at 19 and below. Example row 8: borders are kept, the double gripper and
    // context menu default.
    struct Case {
        UINT nSchema;
        BOOL bBorders, bDoubleGripper, bContextMenu, bGripperForced;
    } const cases[] = {
        {23, TRUE, TRUE, TRUE, FALSE}, {20, TRUE, TRUE, TRUE, FALSE}, {19, TRUE, TRUE, TRUE, TRUE},
        {18, TRUE, TRUE, FALSE, TRUE}, {9, TRUE, TRUE, FALSE, TRUE},  {8, TRUE, FALSE, FALSE, TRUE},
        {4, TRUE, FALSE, FALSE, TRUE}, {3, FALSE, FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        const Bytes bytes = StoreWith([&](CKLVPropExchange* px) {
            // Store and load both set the same schema, so the keys Write gates are the ones the
            // load reads.
            px->m_dwSchema = c.nSchema;
            Write(px, stored, 0);
        });
        Ref<CKLVPopupBar> pLoaded(new CKLVPopupBar);
        // Cleared before the load so that any gripper visibility can only come from the load
        // itself.
        pLoaded->m_dwStyle = 0;
        LoadWith(bytes, [&](CKLVPropExchange* px) {
            px->m_dwSchema = c.nSchema;
            pLoaded->DoPropExchange(px);
        });
        // The borders and the shadow travel together, so one row choice covers both checks.
        const Values& borders = c.bBorders ? stored : defaults;
        EXPECT_EQ(pLoaded->m_bTearOffPopup, stored.bTearOff) << c.nSchema;
        EXPECT_STREQ(pLoaded->m_strTearOffCaption, stored.strCaption) << c.nSchema;
        EXPECT_EQ(pLoaded->m_nTearOffID, UINT(stored.nId)) << c.nSchema;
        EXPECT_EQ(pLoaded->m_nTearOffWidth, stored.nWidth) << c.nSchema;
        EXPECT_EQ(CRect(pLoaded->m_rcBorders), CRect(borders.rcBorders)) << c.nSchema;
        EXPECT_EQ(pLoaded->m_bShowShadow, borders.bShadow) << c.nSchema;
        EXPECT_EQ(pLoaded->m_bDoubleGripper, (c.bDoubleGripper ? stored : defaults).bDoubleGripper) << c.nSchema;
        EXPECT_EQ(pLoaded->m_bContextMenu, (c.bContextMenu ? stored : defaults).bContextMenu) << c.nSchema;
        EXPECT_EQ(pLoaded->IsGripperVisible(), c.bGripperForced) << c.nSchema;

        // What the popup writes reads back through the same keys (with the gripper it took on).
        const Bytes written = StoreWith([&](CKLVPropExchange* px) {
            px->m_dwSchema = c.nSchema;
            pLoaded->DoPropExchange(px);
        });
        // Built from the style the popup ended up with, so a gripper bit taken on during the load
        // must also match in the rewritten bytes.
        const Bytes expected = StoreWith([&](CKLVPropExchange* px) {
            px->m_dwSchema = c.nSchema;
            Write(px, stored, pLoaded->m_dwStyle);
        });
        EXPECT_EQ(written, expected) << c.nSchema;
    }
}

}  // namespace
}  // namespace commandbars_test
