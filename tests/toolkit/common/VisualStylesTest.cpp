// SPDX-License-Identifier: Apache-2.0
// The visual-styles and desktop-window-manager wrappers on a system without their libraries,
// and the visual-styles table following the library actually loaded.
#include "classlib/ClassLib.h"
#include "toolkit/common/WinDwmWrapper.h"
#include "toolkit/common/WinThemeWrapper.h"

#include <gtest/gtest.h>
#include <vssym32.h>

namespace {

// The process-wide table replaced by one for a library that does not exist.
class WithoutVisualStyles : public ::testing::Test {
protected:
    // The previous table is kept so TearDown can put it back; without the restore, every later
    // test in the process would see a system without visual styles.
    void SetUp() override { m_pSaved = KLVReplaceWinThemeApiTable(&m_missing); }
    void TearDown() override { KLVReplaceWinThemeApiTable(m_pSaved); }

    // No library of this name exists, so the table's module handle stays null and none of its
    // slots can be bound.
    CKLVWinThemeApiTable m_missing{"klv-no-visual-styles.dll"};
    CKLVWinThemeApiTable* m_pSaved = nullptr;
};

// Each call must return its failure value, and output arguments must stay as the caller left them.
TEST_F(WithoutVisualStyles, EveryOperationAnswersItsFailureValue) {
    EXPECT_EQ(m_missing.m_hModule, nullptr);
    EXPECT_FALSE(CKLVWinThemeWrapper::IsThemeActive());
    EXPECT_FALSE(CKLVWinThemeWrapper::IsComCtlThemed());
    WCHAR szFile[MAX_PATH], szColor[MAX_PATH], szSize[MAX_PATH];
    EXPECT_EQ(CKLVWinThemeWrapper::GetCurrentThemeName(szFile, MAX_PATH, szColor, MAX_PATH, szSize, MAX_PATH), E_FAIL);
    HDC hBufferDC = nullptr;
    RECT rect = {0, 0, 10, 10};
    EXPECT_EQ(CKLVWinThemeWrapper::BeginBufferedPaint(nullptr, &rect, BPBF_COMPATIBLEBITMAP, nullptr, &hBufferDC),
              nullptr);
    CKLVWinThemeWrapper::EndBufferedPaint(nullptr, TRUE);

    CKLVWinThemeWrapper theme;
    EXPECT_EQ(theme.OpenThemeData(nullptr, L"BUTTON"), nullptr);
    EXPECT_EQ(theme.GetThemeHandle(), nullptr);
    EXPECT_FALSE(theme.IsAppThemed());
    EXPECT_EQ(theme.DrawThemeBackground(nullptr, 1, 1, &rect, nullptr), E_FAIL);
    EXPECT_EQ(theme.DrawThemeTextEx(nullptr, 1, 1, L"x", 1, 0, &rect, nullptr), E_FAIL);
    // Seeding the colour with 0x123456 shows that a failed lookup writes nothing into it.
    COLORREF clr = 0x123456;
    EXPECT_EQ(theme.GetThemeColor(0, 0, 3801, &clr), E_FAIL);
    EXPECT_EQ(clr, 0x123456u);
    EXPECT_FALSE(theme.GetThemeSysBool(TMT_FLATMENUS));
}

// A default-constructed table loads the real visual-styles library, and the common-controls
// version it records matches the one the toolkit reports.
TEST(WinThemeApiTable, TheModuleCheckRebindsFromTheLibraryLoadedNow) {
    CKLVWinThemeApiTable table;
    ASSERT_NE(table.m_hModule, nullptr);
    EXPECT_EQ(table.m_dwComCtlVersion, GetComCtlVersion());
    FARPROC pfnActive = table.GetProc(CKLVWinThemeApiTable::slotIsThemeActive);
    ASSERT_NE(pfnActive, nullptr);
    EXPECT_EQ(pfnActive, ::GetProcAddress(table.m_hModule, "IsThemeActive"));

    // A table that lost track of the library forgets every binding and takes the loaded one.
    table.m_hModule = nullptr;
    // A stale binding is planted in the last slot so the check proves that every slot is cleared,
    // not only those bound before.
    table.m_rgpfn[CKLVWinThemeApiTable::nSlotCount - 1] = pfnActive;
    table.CheckModule();
    EXPECT_EQ(table.m_hModule, ::GetModuleHandleA("UXTHEME.DLL"));
    for (FARPROC pfn : table.m_rgpfn) EXPECT_EQ(pfn, nullptr);
}

// The process-wide table is copied and restored at the end so its bindings outlive this test.
TEST(WinDwmWrapper, WithoutTheManagerNothingIsCalled) {
    CKLVWinDwmApiTable* pTable = GetWinDwmApiTable();
    const CKLVWinDwmApiTable saved = *pTable;
    *pTable = CKLVWinDwmApiTable();
    // 42 is kept when the call fails, showing that nothing writes the result.
    LRESULT lResult = 42;
    EXPECT_FALSE(CKLVWinDwmWrapper::DwmDefWindowProc(nullptr, WM_NCHITTEST, 0, 0, &lResult));
    EXPECT_EQ(lResult, 42);
    EXPECT_EQ(CKLVWinDwmWrapper::DwmExtendFrameIntoClientArea(nullptr, 1, 2, 3, 4), E_FAIL);
    // The failed call did not bind the function as a side effect.
    EXPECT_EQ(pTable->m_pfnDwmExtendFrameIntoClientArea, nullptr);
    *pTable = saved;
}

}  // namespace
