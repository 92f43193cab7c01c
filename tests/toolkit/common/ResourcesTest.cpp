// SPDX-License-Identifier: Apache-2.0
// The resource manager on the program's own resources and through a resource module, the
// language scan, and the auxiliary data's cursors, colours and fonts.
#include "ToolkitTestSupport.h"
#include "KLVToolkitRes.h"
#include "toolkit/common/AuxData.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ResourceManager.h"

#include <memory>
#include <vector>

namespace {

// The toolkit's resource script built alone, made the resource module for one scope.
class WithResourceModule {
public:
    // Loads the toolkit's resource DLL and makes it the resource module for as long as the object
    // lives. The destructor clears the module before freeing the library, so the manager is never
    // left holding a handle that has been freed.
    WithResourceModule() : m_hModule(::LoadLibraryA(KLV_TOOLKIT_RESOURCES_DLL)) { KLVSetResourceModule(m_hModule); }
    ~WithResourceModule() {
        KLVSetResourceModule(nullptr);
        ::FreeLibrary(m_hModule);
    }
    // Handle from LoadLibraryA. It is null if the DLL did not load; tests that depend on it assert
    // on it first.
    HMODULE m_hModule;
};

// With no resource module set, the program's own resources supply string 9500, cursor DRAGMOVE,
// menu 9600 with one item, dialog 9700 of width 100 and HTML 9800. Ids 9501, 9701, 9801 and the
// DRAGCOPY cursor are absent, so those loads return FALSE or null.
TEST(ResourceManager, LoadsTheProgramsOwnResources) {
    CKLVResourceManager* pResources = KLVResourceManager();
    CString text;
    EXPECT_TRUE(pResources->LoadString(&text, 9500));
    EXPECT_STREQ(text, "Test string");
    EXPECT_FALSE(pResources->LoadString(&text, 9501));
    EXPECT_NE(pResources->LoadCursor(KLV_IDC_DRAGMOVE), nullptr);
    EXPECT_EQ(pResources->LoadCursor(KLV_IDC_DRAGCOPY), nullptr);
    CMenu menu;
    EXPECT_TRUE(pResources->LoadMenu(&menu, 9600));
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    const DLGTEMPLATE* pTemplate = pResources->LoadDialogTemplate(9700);
    ASSERT_NE(pTemplate, nullptr);
    EXPECT_EQ(pTemplate->cx, 100);
    EXPECT_EQ(pResources->LoadDialogTemplate(9701), nullptr);
    // An HTML resource of ten bytes with no terminating zero.
    CString html;
    EXPECT_TRUE(pResources->LoadHTML(&html, 9800));
    EXPECT_STREQ(html, "0123456789");
    EXPECT_FALSE(pResources->LoadHTML(&html, 9801));
    // A null output string fails even though resource 9800 exists.
    EXPECT_FALSE(pResources->LoadHTML(nullptr, 9800));
}

TEST(ResourceManager, TheResourceModuleComesFirstAndFallsBack) {
    WithResourceModule module;
    ASSERT_NE(module.m_hModule, nullptr);
    CKLVResourceManager* pResources = KLVResourceManager();
    const HINSTANCE hCurrent = AfxGetResourceHandle();
    {
        // The switch puts the module into the MFC resource handle only while it is in scope and
        // restores the previous handle when destroyed.
        CKLVResourceSwitch resourceSwitch;
        EXPECT_EQ(AfxGetResourceHandle(), module.m_hModule);
    }
    EXPECT_EQ(AfxGetResourceHandle(), hCurrent);
    // Lookups try the module first and then fall back to the program. DRAGCOPY exists only in the
    // module and string 9500 only in the program, and neither load leaves the MFC resource handle
    // changed.
    EXPECT_NE(pResources->LoadCursor(KLV_IDC_DRAGCOPY), nullptr);   // only the module has it
    CString text;
    EXPECT_TRUE(pResources->LoadString(&text, 9500));                // only the program has it
    EXPECT_EQ(AfxGetResourceHandle(), hCurrent);
}

TEST(ResourceManager, ToolBarsLoadWholeOrNotAtAllAndOnlyFromTheModuleWhenOneIsSet) {
    const struct {
        const char* what;
        UINT nID;
        BOOL bModule;
        BOOL bLoaded;
    } cases[] = {
        {"ids, separator and bitmap", 9610, FALSE, TRUE},
        {"version 2", 9611, FALSE, FALSE},
        {"fewer items than claimed", 9612, FALSE, FALSE},
        {"no bitmap", 9613, FALSE, FALSE},
        {"no such tool bar", 9614, FALSE, FALSE},
        {"the module lacks it: no fallback", 9610, TRUE, FALSE},
    };
    CKLVResourceManager* pResources = KLVResourceManager();
    // A null tool bar fails even for an id that loads in the first case.
    EXPECT_FALSE(pResources->LoadToolBar(nullptr, 9610));
    for (const auto& c : cases) {
        CToolBar toolBar;
        // The bar is seeded with one id, 7, so a failed load can be shown to leave it exactly as
        // it was: loads are all or nothing.
        toolBar.m_arrIDs = {7};
        // A module is made only for the bModule case, and the unique_ptr removes it at the end of
        // that iteration. With it set, 9610 is not looked up in the program, so that case fails
        // although the first case loads the same id.
        std::unique_ptr<WithResourceModule> pModule(c.bModule ? new WithResourceModule : nullptr);
        EXPECT_EQ(pResources->LoadToolBar(&toolBar, c.nID), c.bLoaded) << c.what;
        if (!c.bLoaded) {
            EXPECT_EQ(toolBar.m_arrIDs, std::vector<UINT>{7}) << c.what;
            EXPECT_EQ(toolBar.m_bmpImageWell.GetSafeHandle(), nullptr) << c.what;
            continue;
        }
        // A good load gives ids 101, separator 0 and 102, with images of 16 by 15 and buttons of
        // 23 by 22, which is 7 larger on each axis.
        EXPECT_EQ(toolBar.m_arrIDs, (std::vector<UINT>{101, 0, 102})) << c.what;
        EXPECT_EQ(toolBar.m_sizeImage, CSize(16, 15)) << c.what;
        EXPECT_EQ(toolBar.m_sizeButton, CSize(23, 22)) << c.what;
        EXPECT_NE(toolBar.m_bmpImageWell.GetSafeHandle(), nullptr) << c.what;
    }
}

// Each cursor is loaded straight from the module with LoadCursorA, bypassing the manager. The test
// checks that it is a cursor rather than an icon and that its hotspot matches the table.
TEST(ResourceManager, TheToolkitsCursorsAreInItsResourceScript) {
    WithResourceModule module;
    const struct {
        UINT nID;
        DWORD xHotspot, yHotspot;
    } cursors[] = {
        {KLV_IDC_DRAGMOVE, 1, 1},    {KLV_IDC_DRAGCOPY, 1, 1},    {KLV_IDC_DRAGNONE, 15, 15}, {KLV_IDC_HSPLITBAR, 15, 15},
        {KLV_IDC_VSPLITBAR, 15, 15}, {KLV_IDC_RESIZE, 15, 15},    {KLV_IDC_HAND, 13, 2},
    };
    for (const auto& c : cursors) {
        HCURSOR hCursor = ::LoadCursorA(module.m_hModule, MAKEINTRESOURCEA(c.nID));
        ASSERT_NE(hCursor, nullptr) << c.nID;
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(hCursor, &info)) << c.nID;
        EXPECT_FALSE(info.fIcon) << c.nID;
        EXPECT_EQ(info.xHotspot, c.xHotspot) << c.nID;
        EXPECT_EQ(info.yHotspot, c.yHotspot) << c.nID;
        // GetIconInfo creates mask and colour bitmaps that the caller must delete. The colour
        // bitmap is null for monochrome cursors, hence the checks.
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
    }
}

// The language starts as US English, 0x0409. UpdateResourcesLangID scans the current resources and
// picks the first language other than that: the program's German HTML gives 0x0407. With the
// toolkit module set, the result returns to 0x0409.
TEST(ResourceManager, TheLanguageIsTheFirstOtherThanUSEnglish) {
    CKLVResourceManager manager;
    EXPECT_EQ(manager.GetResourcesLangID(), 0x0409);
    // The program's resources: neutral cursors, a US English string, a German HTML page.
    EXPECT_EQ(manager.UpdateResourcesLangID(), 0x0407);
    EXPECT_EQ(manager.GetResourcesLangID(), 0x0407);
    WithResourceModule module;
    EXPECT_EQ(manager.UpdateResourcesLangID(), 0x0409);
}

// Construction loads the cursors in a fixed order and stops at the first one that fails. The
// program has DragNone and DragMove, but without 9309 every cursor from DragCopy onwards stays
// null.
TEST(AuxData, CursorLoadingStopsAtTheFirstMissingCursor) {
    // The program's resources lack 9309.
    CKLVAuxData partial;
    EXPECT_NE(partial.hcurDragNone, nullptr);
    EXPECT_NE(partial.hcurDragMove, nullptr);
    const HCURSOR afterMissing[] = {partial.hcurDragCopy, partial.hcurHand, partial.hcurHSplitBar,
                                    partial.hcurVSplitBar, partial.hcurMove};
    for (HCURSOR hCursor : afterMissing) EXPECT_EQ(hCursor, nullptr);

    WithResourceModule module;
    CKLVAuxData complete;
    EXPECT_NE(complete.hcurDragCopy, nullptr);
    // With the module set, the hand and move cursors are the system's IDC_HAND and IDC_SIZEALL,
    // not cursors loaded from the module.
    EXPECT_EQ(complete.hcurHand, ::LoadCursorA(nullptr, IDC_HAND));
    EXPECT_NE(complete.hcurVSplitBar, nullptr);
    EXPECT_EQ(complete.hcurMove, ::LoadCursorA(nullptr, IDC_SIZEALL));
}

TEST(AuxData, ATabRecordStartsEmptyWithItsExtraValuesUnset) {
    const CKLTabCtrlItem item;
    EXPECT_EQ(item.nIndex, 0);
    EXPECT_EQ(item.pWnd, nullptr);
    EXPECT_TRUE(item.strLabel.IsEmpty() && item.strToolTip.IsEmpty() && item.strShownLabel.IsEmpty());
    EXPECT_EQ(item.dwSavedStyle | item.dwSavedExStyle, 0u);
    // Every extra value starts at -1, while the index and styles start at 0.
    for (int nValue : item.nExtra) EXPECT_EQ(nValue, -1);
}

TEST(AuxData, ColoursMetricsAndFontsComeFromTheSystem) {
    // KLVAuxData returns the same instance on each call.
    CKLVAuxData* pData = KLVAuxData();
    EXPECT_EQ(KLVAuxData(), pData);
    CKLVColorManager* pColors = GetColorManager();
    EXPECT_EQ(pData->clr3DFace, pColors->GetColor(COLOR_BTNFACE));
    EXPECT_EQ(pData->clr3DLight, pColors->GetColor(22));
    EXPECT_EQ(pData->clrInactiveCaptionText, pColors->GetColor(COLOR_INACTIVECAPTIONTEXT));
    // The toolkit colours map to colour-manager indexes 30 onwards: entry 0 is index 30, and entry
    // 19 is index 49.
    EXPECT_EQ(pData->clrToolkit[0], pColors->GetColor(30));
    EXPECT_EQ(pData->clrToolkit[19], pColors->GetColor(49));
    EXPECT_EQ(pData->cxSize, 18);
    EXPECT_EQ(pData->cyMenuItem, ::GetSystemMetrics(SM_CYMENU));

    // The face named here does not exist, so the normal font takes the menu font's face from the
    // non-client metrics read below.
    ASSERT_TRUE(pData->UpdateFonts("Klv No Such Face", nullptr));
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = 340;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    LOGFONTA lf, lfBold, lfVert, lfMarlett;
    pData->font.GetLogFont(&lf);
    pData->fontBold.GetLogFont(&lfBold);
    pData->fontVertBold.GetLogFont(&lfVert);
    pData->fontMarlett.GetLogFont(&lfMarlett);
    EXPECT_STREQ(lf.lfFaceName, ncm.lfMenuFont.lfFaceName);   // a missing face is ignored
    EXPECT_EQ(lfBold.lfWeight, FW_BOLD);
    EXPECT_EQ(lfVert.lfWeight, FW_BOLD);
    // The vertical bold font is rotated by 270 degrees of escapement and 90 of orientation, both
    // given in tenths of a degree.
    EXPECT_EQ(lfVert.lfEscapement, 2700);
    EXPECT_EQ(lfVert.lfOrientation, 900);
    EXPECT_STREQ(lfMarlett.lfFaceName, "Marlett");
    EXPECT_EQ(lfMarlett.lfWeight, 0);
}

TEST(AuxData, VerticalFontsPreferArialUnlessTheMenuUsesTahoma) {
    // Without Arial the fallback is the third argument.
    const CString arialOr = CKLVDrawHelpers::FontExists("Arial") ? "Arial" : "Horz";
    EXPECT_STREQ(CKLVAuxData::GetVerticalFaceName("Klv No Such Face", "MS Sans Serif", "Horz"), arialOr);
    // The Tahoma check ignores case: "tAHOMA" with a null first face gives the third argument.
    EXPECT_STREQ(CKLVAuxData::GetVerticalFaceName(nullptr, "tAHOMA", "Horz"), "Horz");
    if (CKLVDrawHelpers::FontExists("Liberation Sans")) {
        // An existing first face wins even when the menu uses Tahoma.
        EXPECT_STREQ(CKLVAuxData::GetVerticalFaceName("Liberation Sans", "Tahoma", "Horz"), "Liberation Sans");
    }
}

}  // namespace
