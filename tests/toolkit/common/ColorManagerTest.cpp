// SPDX-License-Identifier: Apache-2.0
// The colour manager: blends, contrast, the tables of each XP scheme and depth on a fixed set of
// system colours, and the colour values' archive form.
#include "ToolkitTestSupport.h"
#include "toolkit/common/ColorManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using toolkit_test::ClassicSysColor;
using toolkit_test::FakeDesktop;

namespace {

// A Luna style path for FakeDesktop::SetStyle, matched as scheme 1, 2 or 3 by its colour name.
const wchar_t kLuna[] = L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";

// A manager refreshed on the classic colours over the given desktop.
struct ClassicManager {
    explicit ClassicManager(FakeDesktop&) {
        manager.m_pfnGetSysColor = ClassicSysColor;
        // RefreshColors runs after the system-colour function is replaced, so every table is built
        // from ClassicSysColor.
        manager.RefreshColors();
    }
    CKLVColorManager manager;
};

// Distance in a box weighted 195, 390 and 65 per full channel for red, green and blue: pure red
// lies 255 × 195 / 255 = 195 from black; byte 0 of a COLORREF is red.
double WeightedDistance(COLORREF a, COLORREF b) {
    const double k[3] = {195.0 / 255, 390.0 / 255, 65.0 / 255};
    double d = 0;
    for (int i = 0; i < 3; ++i) {
        double x = (static_cast<int>((a >> (8 * i)) & 0xFF) - static_cast<int>((b >> (8 * i)) & 0xFF)) * k[i];
        d += x * x;
    }
    return std::sqrt(d);
}

TEST(BlendColors, MixesEachChannelRoundingHalfUp) {
    struct Row {
        COLORREF c1, c2;
        int p;
        COLORREF expected;
    };
    const Row rows[] = {
        {0xFFFFFF, 0x000000, 165, 0x2A2A2A},   // per mille: (255 * 165 + 500) / 1000 = 42
        {0xFFFFFF, 0x000000, 50, 0x808080},    // per cent: 127.5 rounds up
        {0xFFFFFF, 0x000000, 100, 0x1A1A1A},   // 100 is already per mille
        {RGB(200, 100, 0), RGB(0, 100, 200), 50, RGB(100, 100, 100)},
        {0x123456, 0xABCDEF, 0, 0xABCDEF},
        {0xFF123456, 0x00000000, 99, 0x00123355},   // bits 24-31 never survive
    };
    // The last row: blue 0x56 is 86, and 86 × 99 / 100 = 85.14 rounds to 85 = 0x55, while the top
    // byte 0xFF is dropped.
    for (const Row& row : rows)
        EXPECT_EQ(BlendColors(row.c1, row.c2, row.p), row.expected) << std::hex << row.c1 << " " << row.c2 << " " << row.p;
}

TEST(ColorContrast, ADistanceEqualToTheThresholdIsNotFar) {
    // Pure red lies 195 from black in the weighted box.
    EXPECT_FALSE(CKLVColorManager::IsContrastSufficient(0, RGB(255, 0, 0), FALSE, 195));
    EXPECT_TRUE(CKLVColorManager::IsContrastSufficient(0, RGB(255, 0, 0), FALSE, 194));
    // Relative to black the threshold doubles; relative to white it stays.
    EXPECT_FALSE(CKLVColorManager::IsContrastSufficient(0, RGB(255, 0, 0), TRUE, 98));
    // 98 doubled is 196, above red's 195, so not far; 97 doubled is 194, below it, so far.
    EXPECT_TRUE(CKLVColorManager::IsContrastSufficient(0, RGB(255, 0, 0), TRUE, 97));
    // Cyan is 195 from white, the red term alone; 194 passes and 196 does not.
    EXPECT_TRUE(CKLVColorManager::IsContrastSufficient(0xFFFFFF, RGB(0, 255, 255), TRUE, 194));
    EXPECT_FALSE(CKLVColorManager::IsContrastSufficient(0xFFFFFF, RGB(0, 255, 255), TRUE, 196));
}

TEST(ColorContrast, EnsureAndLimitLandAtTheThreshold) {
    struct Row {
        COLORREF reference, color;
        float threshold;
        bool expectDarker;
    };
    const Row ensureRows[] = {
        {RGB(212, 208, 200), RGB(200, 200, 200), 100, true},   // room below a light face
        {RGB(10, 10, 10), RGB(20, 20, 20), 50, false},         // no room below black: lighter
        {RGB(100, 100, 100), RGB(120, 110, 100), 60, false},   // room above: lighter
    };
    for (const Row& row : ensureRows) {
        COLORREF clr = CKLVColorManager::EnsureContrast(row.reference, row.color, row.threshold);
        // The expected distance scales the threshold by 2 minus the reference's distance from
        // black, capped at 220, over 220: for (10, 10, 10) that distance is about 17, so t = (2 −
        // 17 / 220) × 50 ≈ 96.1.
        double t = (2.0 - std::min(220, static_cast<int>(WeightedDistance(row.reference, 0))) / 220.0) * row.threshold;
        EXPECT_NEAR(WeightedDistance(row.reference, clr), t, 2.5) << std::hex << clr;
        // Darker or lighter is judged by the weighted distance from black.
        EXPECT_EQ(WeightedDistance(clr, 0) < WeightedDistance(row.color, 0), row.expectDarker) << std::hex << clr;
    }
    COLORREF limited = CKLVColorManager::LimitContrast(RGB(255, 255, 255), RGB(0, 0, 0), 50);
    // Black is pulled toward white until it lies 50 from it, and stays grey with equal channels.
    EXPECT_NEAR(WeightedDistance(RGB(255, 255, 255), limited), 50, 2.5);
    EXPECT_EQ(GetRValue(limited), GetGValue(limited));
    // Equal colours are returned unchanged.
    EXPECT_EQ(CKLVColorManager::LimitContrast(0x808080, 0x808080, 50), 0x808080u);
}

TEST(ColorManager, IndexesMapToSystemToolkitAndLiteralColours) {
    FakeDesktop desktop;
    ClassicManager classic(desktop);
    CKLVColorManager& m = classic.manager;
    EXPECT_EQ(m.GetColor(0), 0u);   // black, never the scroll-bar colour
    EXPECT_EQ(m.GetColor(22), RGB(227, 223, 215));   // the face lightened by 15
    EXPECT_EQ(m.GetColor(62), 0u);
    // Index 63 comes back as the value 63 itself, while 62 is black on these colours.
    EXPECT_EQ(m.GetColor(63), 63u);
    // 16.5 % window over the face stays: it is not far from the face.
    EXPECT_EQ(m.GetColor(30), RGB(219, 216, 209));
    EXPECT_EQ(m.GetColor(53), m.GetColor(30));
    EXPECT_EQ(m.GetColor(60), m.GetColor(40));
    // 48: the face's brightest channel raised by 35, the others in proportion.
    EXPECT_EQ(m.GetColor(48), RGB(247, 242, 233));
    // 49: the shadow's brightest channel lowered by 43.
    EXPECT_EQ(m.GetColor(49), RGB(85, 85, 85));
    // Every contrast pair ends up far enough apart.
    EXPECT_TRUE(CKLVColorManager::IsContrastSufficient(m.GetColor(30), m.GetColor(46), TRUE, 179));
    EXPECT_TRUE(CKLVColorManager::IsContrastSufficient(m.GetColor(41), m.GetColor(44), TRUE, 179));
    // No scheme: no XP colours, and the gradients come from the system colours.
    EXPECT_EQ(m.GetSystemTheme(), 0);
    // With no scheme, the XP lookup falls back to the ordinary colour.
    EXPECT_EQ(m.GetLunaColor(31), m.GetColor(31));
    EXPECT_EQ(COLORREF(m.m_grcGradient[0].m_clrFrom), RGB(128, 128, 128));
    // Gradient 1 ends at the face blended toward white at 215.
    EXPECT_EQ(COLORREF(m.m_grcGradient[1].m_clrTo), BlendColors(RGB(212, 208, 200), 0xFFFFFF, 215));
    EXPECT_EQ(COLORREF(m.m_grcGradient[7].m_clrFrom), 0x8CD5FFu);
    EXPECT_EQ(COLORREF(m.m_grcGradient[9].m_clrTo), 0x97D4FFu);
}

TEST(ColorManager, CustomValuesWinOverEveryRefresh) {
    FakeDesktop desktop;
    ClassicManager classic(desktop);
    CKLVColorManager& m = classic.manager;
    m.m_arrCustomColor[62] = 0x010203;
    // Custom values are written into the custom table, here for index 62, the button face and 31.
    m.m_arrCustomColor[COLOR_BTNFACE] = RGB(250, 100, 0);
    m.m_arrCustomColor[31] = 0x0000FF;
    m.RefreshColors();
    EXPECT_EQ(m.GetColor(62), 0x010203u);
    EXPECT_EQ(m.GetColor(COLOR_BTNFACE), RGB(250, 100, 0));
    // The standard table keeps the system's value; the custom one overrides it only on lookup.
    EXPECT_NE(m.m_arrStandardColor[COLOR_BTNFACE], RGB(250, 100, 0));
    // Colours derived from the face take the custom face.
    EXPECT_EQ(m.GetColor(22), RGB(255, 115, 15));
    // Raising the brightest channel from 250 to 255 scales the others by 255 / 250: 100 becomes
    // 102, 0 stays 0.
    EXPECT_EQ(m.GetColor(48), RGB(255, 102, 0));
    EXPECT_EQ(m.GetColor(31), 0x0000FFu);
    // 34 follows the standard 31, not the custom one.
    EXPECT_EQ(m.GetColor(34), RGB(GetRValue(m.m_arrStandardColor[31]) * 3 / 4, GetGValue(m.m_arrStandardColor[31]) * 3 / 4,
                                  GetBValue(m.m_arrStandardColor[31]) * 3 / 4));
}

TEST(ColorManager, EachXPSchemeHasItsColoursAndGradients) {
    struct Row {
        const wchar_t* color;
        int theme;
        COLORREF luna30, luna59, gradient0From, color54;
        float gradient3Factor;
    };
    const Row rows[] = {
        {L"NormalColor", 1, 0xF5BE9E, 0x361E16, 0xD68759, 0x962D00, 0.75f},
        {L"HomeStead", 2, 0xA7D9D9, 0x19221F, 0x82C0AF, 0x588060, 0.3f},
        {L"Metallic", 3, 0xE5D7D7, 0x292024, 0xBFA7A8, 0x947C7C, 0.75f},
    };
    for (const Row& row : rows) {
        FakeDesktop desktop;
        desktop.SetStyle(kLuna, row.color);
        // A border colour of the style, which index 57 must take.
        desktop.m_clrBorder = 0x0A0B0C;
        ClassicManager classic(desktop);
        CKLVColorManager& m = classic.manager;
        SCOPED_TRACE(row.theme);
        EXPECT_EQ(m.GetSystemTheme(), row.theme);
        EXPECT_EQ(m.GetCurrentTheme(), row.theme);
        EXPECT_EQ(m.GetLunaColor(30), row.luna30);
        EXPECT_EQ(m.GetLunaColor(59), row.luna59);
        EXPECT_EQ(m.GetLunaColor(31), 0xC2EEFFu);
        // Under a scheme, GetColor(31) still gives the standard value; the XP colour comes only
        // from GetLunaColor.
        EXPECT_EQ(m.GetColor(31), m.m_arrStandardColor[31]);
        EXPECT_NE(m.GetColor(31), 0xC2EEFFu);
        EXPECT_EQ(m.GetLunaColor(34), m.GetColor(34));   // no XP colour there
        EXPECT_EQ(m.GetLunaColor(5), m.GetColor(5));
        EXPECT_EQ(COLORREF(m.m_grcGradient[0].m_clrFrom), row.gradient0From);
        EXPECT_FLOAT_EQ(m.m_grcGradient[3].m_fGradientFactor, row.gradient3Factor);
        EXPECT_EQ(m.GetColor(54), row.color54);
        EXPECT_EQ(m.GetColor(57), 0x0A0B0Cu);   // the style's border colour

        // Disabling the XP colours makes the scheme count as none for them and the gradients.
        m.m_bLunaColorsDisabled = TRUE;
        m.RefreshColors();
        // The detected scheme is still reported; only the XP colours and the gradients ignore it.
        EXPECT_EQ(m.GetSystemTheme(), row.theme);
        EXPECT_EQ(m.GetLunaColor(30), m.GetColor(30));
        EXPECT_EQ(COLORREF(m.m_grcGradient[0].m_clrFrom), RGB(128, 128, 128));
    }
}

TEST(ColorManager, ASetThemeOverridesTheDetectedOne) {
    FakeDesktop desktop;
    ClassicManager classic(desktop);
    CKLVColorManager& m = classic.manager;
    // A set theme of 2 applies the second scheme's colours although the desktop reports none.
    m.m_nTheme = 2;
    m.RefreshColors();
    EXPECT_EQ(m.GetSystemTheme(), 0);
    EXPECT_EQ(m.GetCurrentTheme(), 2);
    EXPECT_EQ(m.GetLunaColor(30), 0xA7D9D9u);
    // 5 is outside the schemes tested here, so the current theme falls to 0 and the whole XP table
    // is emptied.
    m.m_nTheme = 5;
    m.RefreshColors();
    EXPECT_EQ(m.GetCurrentTheme(), 0);
    // Every entry is COLORREF(-1), the value of no XP colour.
    for (COLORREF clr : m.m_arrLunaColor) EXPECT_EQ(clr, COLORREF(-1));
}

TEST(ColorManager, LowColourKeepsTheBaseTableAndSolidGradients) {
    FakeDesktop desktop;
    desktop.m_nBits = 8;
    desktop.SetStyle(kLuna, L"NormalColor");
    desktop.m_clrBorder = 0x0A0B0C;
    ClassicManager classic(desktop);
    CKLVColorManager& m = classic.manager;
    // Eight bits per pixel report no scheme even over a Luna style.
    EXPECT_EQ(m.GetSystemTheme(), 0);   // no scheme at 8 bits
    EXPECT_EQ(m.GetColor(22), RGB(201, 202, 203));   // the system's own 3-D light
    const struct {
        UINT base;
        UINT index;
    } base[] = {{15, 30}, {15, 56}, {5, 31}, {5, 41}, {13, 33}, {13, 50}, {16, 38}, {16, 57}, {16, 61},
                {17, 35}, {8, 44},  {7, 45}, {18, 46}, {14, 47}, {14, 49}, {0, 59}};
    // At low colour each derived index takes its base system colour unchanged.
    for (const auto& row : base) EXPECT_EQ(m.GetColor(row.index), m.GetColor(row.base)) << row.index;
    EXPECT_EQ(m.GetColor(62), 0u);
    for (int nSlot : {1, 3}) {
        // Gradient slots 1 and 3 are solid: both ends are the classic face.
        EXPECT_EQ(COLORREF(m.m_grcGradient[nSlot].m_clrFrom), RGB(212, 208, 200));
        EXPECT_EQ(COLORREF(m.m_grcGradient[nSlot].m_clrTo), RGB(212, 208, 200));
    }
}

TEST(ColorManager, SchemesAreDetectedFromLowerCasedNames) {
    struct Row {
        const wchar_t *file, *color;
        BOOL royale;
        int expected;
    };
    // Names match whatever their case; an extra character does not match, and the Royale file
    // counts as scheme 1 only with the flag set, the aero file never.
    const Row rows[] = {
        {kLuna, L"NORMALCOLOR", FALSE, 1},
        {L"c:\\x\\winxp.luna.rwstyles", L"homestead", FALSE, 2},
        {kLuna, L"metallic", FALSE, 3},
        {kLuna, L"NormalColor2", FALSE, 0},
        {L"c:\\x\\Royale.msstyles", L"NormalColor", FALSE, 0},
        {L"c:\\x\\Royale.msstyles", L"anything", TRUE, 1},
        {L"c:\\x\\winxp.royale.rwstyles", L"", TRUE, 1},
        {L"c:\\x\\aero.msstyles", L"NormalColor", TRUE, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CKLVColorManager::ThemeFromNames(row.file, row.color, row.royale), row.expected)
            << static_cast<int>(row.file[4]) << " " << row.royale;

    FakeDesktop desktop;
    CKLVColorManager m;
    desktop.SetStyle(kLuna, L"Metallic");
    // The current scheme is read from the fake desktop on each call.
    EXPECT_EQ(m.GetCurrentSystemTheme(), 3);
    desktop.m_hrNames = E_FAIL;
    // When reading the style names fails, no scheme is reported.
    EXPECT_EQ(m.GetCurrentSystemTheme(), 0);
    desktop.m_hrNames = S_OK;
    desktop.m_bThemed = FALSE;
    // An unthemed desktop reports no scheme either.
    EXPECT_EQ(m.GetCurrentSystemTheme(), 0);
}

TEST(ColorManager, TheSingletonFollowsTheRealDisplay) {
    CKLVColorManager* pManager = GetColorManager();
    EXPECT_EQ(GetColorManager(), pManager);
    RefreshColors();
    // The singleton, refreshed, takes the real display's window colour.
    EXPECT_EQ(pManager->GetColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(pManager->GetColor(0), 0u);
    EXPECT_FALSE(CKLVColorManager::IsLowResolution(nullptr));
}

TEST(ColorValue, TheArchiveFormIsFiveWordsAndReadsBack) {
    CKLVGradientColorValue gradient;
    gradient.SetStandardValue(0x010101, 0x020202, 0.75f);
    // The from colour gets a custom value over its standard one; the to colour keeps only its
    // standard.
    gradient.m_clrFrom.SetCustomValue(0x445566);
    CMemFile file;
    {
        // The storing archive lives in its own scope, so it is closed and flushed into the file
        // before the words are read.
        CArchive ar(&file, CArchive::store);
        gradient.Serialize(ar);
    }
    DWORD words[5] = {};
    ASSERT_EQ(file.GetLength(), sizeof(words));
    file.SeekToBegin();
    file.Read(words, sizeof(words));
    const float fFactor = 0.75f;
    EXPECT_EQ(std::memcmp(&words[4], &fFactor, 4), 0);
    // The words run from's standard, from's custom, to's standard, then to's custom as 0xFFFFFFFF,
    // since to was never given one; the factor's float bits follow as the fifth word.
    const DWORD expected[4] = {0x010101, 0x445566, 0x020202, 0xFFFFFFFF};
    EXPECT_EQ(std::memcmp(words, expected, sizeof(expected)), 0);

    file.SeekToBegin();
    CKLVGradientColorValue loaded;
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    EXPECT_EQ(COLORREF(loaded.m_clrFrom), 0x445566u);
    // Loading restores both the custom value, which the colour now gives, and the standard one
    // beneath it.
    EXPECT_EQ(loaded.m_clrFrom.GetStandardColor(), 0x010101u);
    EXPECT_EQ(COLORREF(loaded.m_clrTo), 0x020202u);
    EXPECT_FLOAT_EQ(loaded.m_fGradientFactor, 0.75f);
}

}  // namespace
