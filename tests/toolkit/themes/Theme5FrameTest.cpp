// SPDX-License-Identifier: Apache-2.0
// Theme 5's themed frame with the tests' skin: caption button glyphs and faces, the window region,
// the border columns and bottom, the caption band, the two-run title and the frame's icons.
#include "ThemeSkin.h"
#include "ThemeTestSupport.h"
#include "classlib/FrameWnd.h"
#include "toolkit/themes/FrameIntegration.h"
#include "toolkit/themes/PaintManagerTheme5.h"
#include "toolkit/common/WindowSubclasser.h"

namespace themes_test {
namespace {

using Theme5Ptr = std::unique_ptr<CKLVPaintManagerTheme5, Release>;

// A hidden frame with the theme and a frame integration that draws with it.
class Theme5Frame : public ::testing::Test {
protected:
    // SetUp runs before each test and builds three things: theme 5, a frame of 200 by 150 that is
    // never shown, and an integration attached to that frame. TearDown drops the integration
    // before it destroys the window the integration was built on.
    void SetUp() override {
        m_pTheme = MakeThemeOf<CKLVPaintManagerTheme5>(5);
        m_pFrame = new CFrameWnd;
        // WS_OVERLAPPEDWINDOW without WS_VISIBLE leaves the frame hidden, so tests draw only into
        // their own bitmaps.
        ASSERT_TRUE(m_pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150)));
        m_pIntegration = std::make_unique<CKLVFrameIntegration>(m_pFrame, nullptr);
        // The integration borrows the raw theme pointer, so m_pTheme must outlive it. Members are
        // destroyed in reverse order, so m_pIntegration goes before m_pTheme.
        m_pIntegration->m_pPaintManager = m_pTheme.get();
    }
    void TearDown() override {
        m_pIntegration.reset();
        m_pFrame->DestroyWindow();
    }

    // The skin is declared first, so it is built before the theme in SetUp and destroyed after it.
    ThemeSkin m_skin;
    Theme5Ptr m_pTheme;
    CFrameWnd* m_pFrame = nullptr;   // deletes itself with its window
    std::unique_ptr<CKLVFrameIntegration> m_pIntegration;
};

// Widths up to 14 take the 13 image, widths 15 to 26 take the 17 image, and 27 and above take the
// 23 image. An id other than the four system commands, such as 0x1234, expects the restore name.
TEST(Theme5FrameGlyphs, ImageNamesComeFromTheCommandAndTheButtonWidth) {
    const struct {
        UINT nId;
        int nWidth;
        LPCTSTR lpszImage;
    } cases[] = {
        {SC_CLOSE, 14, "FRAMECAPTIONCLOSE13"},       {SC_CLOSE, 15, "FRAMECAPTIONCLOSE17"},
        {SC_CLOSE, 26, "FRAMECAPTIONCLOSE17"},       {SC_CLOSE, 27, "FRAMECAPTIONCLOSE23"},
        {SC_MINIMIZE, 20, "FRAMECAPTIONMINIMIZE17"}, {SC_MAXIMIZE, 20, "FRAMECAPTIONMAXIMIZE17"},
        {SC_RESTORE, 20, "FRAMECAPTIONRESTORE17"},   {0x1234, 100, "FRAMECAPTIONRESTORE23"},
    };
    // The width is streamed into each failure, so a broken boundary can be told apart from its
    // neighbours.
    for (const auto& c : cases)
        EXPECT_STREQ(CKLVPaintManagerTheme5::FrameCaptionGlyphImage(c.nId, c.nWidth), c.lpszImage) << c.nWidth;
}

// State numbers in the table are: idle and active 0, selected or pressed alone 1, both 2, inactive
// 3. The face image is absent when idle, uses part 0 for one of selected or pressed, and uses part
// 1 for both.
TEST(Theme5FrameGlyphs, ButtonsDrawTheGlyphOfTheirWidthAndStateOverTheirFace) {
    ThemeSkin skin;
    Theme5Ptr pTheme = MakeThemeOf<CKLVPaintManagerTheme5>(5);
    // kNoFace marks the idle button, where no face is drawn and row 1 keeps the bitmap's kBack
    // background.
    const int kNoFace = -1;
    const struct {
        int nWidth, nGlyph, nGlyphWidth;
        BOOL bSelected, bPressed, bActive;
        int nState, nFace;
    } cases[] = {
        {14, imgCaptionClose13, 13, FALSE, FALSE, TRUE, 0, kNoFace}, {15, imgCaptionClose17, 17, TRUE, FALSE, TRUE, 1, 0},
        {26, imgCaptionClose17, 17, FALSE, TRUE, TRUE, 1, 0},       {27, imgCaptionClose23, 23, TRUE, TRUE, TRUE, 2, 1},
        {40, imgCaptionClose23, 23, TRUE, TRUE, FALSE, 3, 1},
    };
    for (const auto& c : cases) {
        Dib dib(50, 50);
        const CRect rc(0, 0, c.nWidth, 30);
        pTheme->DrawFrameCaptionButton(&dib.m_dc, rc, SC_CLOSE, c.bSelected, c.bPressed, c.bActive);
        // The centre row 15 is half of the 30-pixel rectangle height. Its colour must be the
        // glyph's part in the expected state.
        const CPoint centre(c.nWidth / 2, 15);
        EXPECT_EQ(dib.At(centre.x, centre.y), ThemeSkin::PartColor(c.nGlyph, c.nState)) << c.nWidth;
        // The glyph is unscaled: its rim lies half its width from the centre (it may stick out).
        const int nGlyphTop = (30 - c.nGlyphWidth) / 2;
        // For width 27 the glyph is 23 wide, so nGlyphTop = (30 - 23) / 2 = 3. The rim lies on row
        // 3, and row 4 is already inside the glyph.
        EXPECT_EQ(dib.At(centre.x, nGlyphTop), ThemeSkin::kRim) << c.nWidth;
        EXPECT_NE(dib.At(centre.x, nGlyphTop + 1), ThemeSkin::kRim) << c.nWidth;
        // On row 1 the glyph does not reach, so that pixel shows either the face part or the
        // untouched background.
        const COLORREF clrFace = c.nFace == kNoFace ? kBack : ThemeSkin::PartColor(imgFrameCaptionButton, c.nFace);
        EXPECT_EQ(dib.At(c.nWidth / 2, 1), clrFace) << c.nWidth;
    }
}

// The hook answers msgStatusBarInFrame with 1 for the child that has idStatusBar. Only the bottom
// corners depend on the case: they are rounded just for {TRUE, 4}. A border of 3, or no status-bar
// frame, keeps them square.
TEST_F(Theme5Frame, TheRegionCutsTheCornersAndRoundsTheBottomOnlyForAStatusBarInTheFrame) {
    // A status bar that belongs to the frame.
    HWND hStatus = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 100, 200, 20, m_pFrame->m_hWnd,
                                     reinterpret_cast<HMENU>(CKLVFrameIntegration::idStatusBar), nullptr, nullptr);
    ASSERT_NE(hStatus, nullptr);
    // Other messages return hookContinue, so the static control still gets its normal handling.
    class CAnswer : public CKLVHookSink {
    public:
        // lResult is set only for the one message, and hookHandled stops it from reaching the
        // window procedure.
        int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT& lResult) override {
            if (nMessage != CKLVFrameIntegration::msgStatusBarInFrame) return hookContinue;
            lResult = 1;
            return hookHandled;
        }
    } answer;
    // The hook is removed again at the end of the test, because the sink object is a local.
    KLVWindowSubclasser()->HookWindow(hStatus, &answer);
    const int w = 200, h = 150;
    const struct {
        BOOL bStatusBarFrame;
        int nBorder;
        BOOL bRound;
    } cases[] = {{TRUE, 4, TRUE}, {TRUE, 3, FALSE}, {FALSE, 6, FALSE}};
    for (const auto& c : cases) {
        // Both inputs are set before every call, since CalcFrameRegion reads them from the theme
        // and the integration.
        m_pTheme->m_bStatusBarFrame = c.bStatusBarFrame;
        m_pIntegration->m_nFrameBorder = c.nBorder;
        // The caller owns the returned region and deletes it after the checks.
        HRGN hRgn = m_pTheme->CalcFrameRegion(m_pIntegration.get(), w, h);
        ASSERT_NE(hRgn, nullptr);
        const struct {
            int x, y;
            BOOL bIn;
        } top[] = {{3, 0, FALSE}, {4, 0, TRUE}, {1, 1, FALSE}, {2, 1, TRUE}, {0, 3, FALSE},
                   {1, 3, TRUE},  {0, 4, TRUE}, {w - 5, 0, TRUE}, {w - 4, 0, FALSE}, {w - 1, 4, TRUE}};
        // The top corners are cut the same way in every case. At row 0 the first pixel inside is x
        // 4 on the left, and x w - 5 is the last inside on the right. At row 1 x 2 is inside, at
        // row 3 x 1, and at row 4 the full width.
        for (const auto& p : top) EXPECT_EQ(::PtInRegion(hRgn, p.x, p.y) != 0, p.bIn) << p.x << "," << p.y;
        const struct {
            int x, y;
        } corners[] = {{0, h - 4}, {1, h - 2}, {3, h - 1}, {w - 1, h - 3}, {w - 4, h - 1}};
        // These five bottom-corner pixels lie outside the region only when the case expects
        // rounding.
        for (const auto& p : corners) EXPECT_EQ(::PtInRegion(hRgn, p.x, p.y) != 0, !c.bRound) << p.x << "," << p.y;
        // Four pixels in from the left on the bottom row is inside even with rounding.
        EXPECT_TRUE(::PtInRegion(hRgn, 4, h - 1));
        ::DeleteObject(hRgn);
    }
    // With WS_MAXIMIZE set, CalcFrameRegion gives no region at all.
    m_pFrame->ModifyStyle(0, WS_MAXIMIZE);
    EXPECT_EQ(m_pTheme->CalcFrameRegion(m_pIntegration.get(), w, h), nullptr);
    KLVWindowSubclasser()->UnhookWindow(hStatus, &answer);
}

// Each state gets four distinct colours: active reds 10 to 13 and inactive greens 10 to 13. A
// pixel therefore shows both which array and which index painted it.
TEST_F(Theme5Frame, BorderColumnsTakeColoursByDepthAndTheBottomLineByState) {
    // Only four entries are written for each state, so the loop bound matches the deepest colour
    // index the cases use.
    for (int i = 0; i < 4; ++i) {
        m_pTheme->m_clrBorderActive[i] = RGB(10 + i, 0, 0);
        m_pTheme->m_clrBorderInactive[i] = RGB(0, 10 + i, 0);
    }
    const struct {
        int nBorder;
        BOOL bActive;
        std::vector<int> columns;   // colour number of each border column, outside in
    } cases[] = {{2, TRUE, {0, 1}}, {6, TRUE, {0, 1, 2, 3, 3, 3}}, {6, FALSE, {0, 1, 2, 3, 3, 3}}};
    const int w = 200, h = 150;
    for (const auto& c : cases) {
        m_pIntegration->m_nFrameBorder = c.nBorder;
        m_pIntegration->m_bActive = c.bActive;
        // clr points at the array for the frame's state, so the same column list checks both
        // states.
        const COLORREF* clr = c.bActive ? m_pTheme->m_clrBorderActive : m_pTheme->m_clrBorderInactive;
        Dib dib(w, h);
        m_pTheme->DrawFrame(&dib.m_dc, m_pIntegration.get());
        // The middle row is well below the caption and above the bottom border.
        const int y = h / 2;
        for (int x = 0; x < static_cast<int>(c.columns.size()); ++x) {
            // Left and right borders are mirrored: column x from the left matches column w - 1 - x
            // from the right.
            EXPECT_EQ(dib.At(x, y), clr[c.columns[x]]) << c.nBorder << " column " << x;
            EXPECT_EQ(dib.At(w - 1 - x, y), clr[c.columns[x]]) << c.nBorder << " column " << x;
        }
        // The first column past the border on each side is left unpainted.
        EXPECT_EQ(dib.At(c.nBorder, y), kBack) << c.nBorder;
        EXPECT_EQ(dib.At(w - 1 - c.nBorder, y), kBack) << c.nBorder;
        // Both branches reduce to clr[0]: the bottom line takes colour 0 of the current state.
        EXPECT_EQ(dib.At(w / 2, h - 1), c.bActive ? clr[0] : m_pTheme->m_clrBorderInactive[0]) << c.nBorder;
        // The row above the bottom line takes colour 3. At h - nBorder - 1, just inside the
        // border, nothing is drawn.
        EXPECT_EQ(dib.At(w / 2, h - 2), clr[3]) << c.nBorder;
        EXPECT_EQ(dib.At(w / 2, h - c.nBorder - 1), kBack) << c.nBorder;
        // The standard caption: the centre image in the part of the frame's state.
        EXPECT_EQ(dib.At(w / 2, 10), ThemeSkin::PartColor(imgFrameTopCenter, c.bActive ? 0 : 1)) << c.nBorder;
    }
    // Maximised and active, the bottom line takes colour 3.
    m_pIntegration->m_bActive = TRUE;
    // Unlike the restored frame, a maximised active frame draws its bottom line with colour 3
    // instead of 0.
    m_pFrame->ModifyStyle(0, WS_MAXIMIZE);
    Dib dib(w, h);
    m_pTheme->DrawFrame(&dib.m_dc, m_pIntegration.get());
    EXPECT_EQ(dib.At(w / 2, h - 1), m_pTheme->m_clrBorderActive[3]);
}

// A bar that takes the caption over while it is shown at the top.
class CCaptionOwnerBar : public CKLVCommandBar, public CKLVFrameCaptionOwner {
public:
    // The bar sits at the top, which is the position in which it takes the caption over.
    CCaptionOwnerBar() { m_barPosition = barTop; }
    // Visibility follows m_bShown, which starts TRUE, so the caption is owned from construction.
    BOOL IsCaptionOwnerVisible() const override { return m_bShown; }
    // The band is 44 high, and GetCaptionHeight reports exactly this when the bar owns the
    // caption.
    int GetCaptionBandHeight() const override { return 44; }
    BOOL m_bShown = TRUE;
};

// With the bar owning the caption, only the left and right image strips are drawn. x 4 and the
// middle stay background. The strip's last row is 43, and row 44 is already border column colour
// 1.
TEST_F(Theme5Frame, ACaptionTheBarDrawsLeavesOnlyTheOuterStripsOfTheCaptionImages) {
    CCaptionOwnerBar bar;
    // The third argument hands the bar in as caption owner, so this integration replaces the
    // fixture's one for this test.
    CKLVFrameIntegration integration(m_pFrame, nullptr, &bar);
    integration.m_pPaintManager = m_pTheme.get();
    integration.m_nFrameBorder = 4;
    integration.m_bActive = TRUE;
    // A visible owner makes the caption non-standard.
    ASSERT_FALSE(integration.IsCaptionStandard());
    ASSERT_EQ(integration.GetCaptionHeight(), 44);
    Dib dib(200, 150);
    m_pTheme->DrawFrame(&dib.m_dc, &integration);
    EXPECT_EQ(dib.At(2, 20), ThemeSkin::PartColor(imgFrameTopLeft, 0));
    EXPECT_EQ(dib.At(197, 20), ThemeSkin::PartColor(imgFrameTopRight, 0));
    EXPECT_EQ(dib.At(4, 20), kBack);
    EXPECT_EQ(dib.At(100, 20), kBack);
    EXPECT_EQ(dib.At(1, 43), ThemeSkin::kRim);   // the strip's bottom edge ends the band
    EXPECT_EQ(dib.At(1, 44), m_pTheme->m_clrBorderActive[1]);
}

// With FWS_PREFIXTITLE and text ending in the frame's title, "Doc1 - " is drawn in the caption
// text colour (red). The title "Kelvane" is drawn in the title colour (blue), starting 2 pixels
// after the first run. Without the style, or when the title comes first, only red appears.
TEST_F(Theme5Frame, APrefixedTitleIsDrawnAsTwoRunsTwoPixelsApart) {
    m_pTheme->m_clrCaptionTextActive = RGB(255, 0, 0);
    m_pTheme->m_clrCaptionTextActiveTitle = RGB(0, 0, 255);
    m_pFrame->SetTitle("Kelvane");
    const struct {
        DWORD dwPrefix;
        LPCTSTR lpszText;
        BOOL bTwoRuns;
    } cases[] = {{FWS_PREFIXTITLE, "Doc1 - Kelvane", TRUE},
                 {0, "Doc1 - Kelvane", FALSE},
                 {FWS_PREFIXTITLE, "Kelvane - Doc1", FALSE}};
    for (const auto& c : cases) {
        // Removes FWS_PREFIXTITLE and adds dwPrefix, so each case sets or clears the style
        // regardless of the last case.
        m_pFrame->ModifyStyle(FWS_PREFIXTITLE, c.dwPrefix);
        m_pFrame->SetWindowText(c.lpszText);
        Dib dib(300, 30);
        // A white page lets the colour thresholds pick out strongly red or blue pixels only.
        dib.m_dc.FillSolidRect(0, 0, 300, 30, RGB(255, 255, 255));
        const CRect rc(10, 0, 290, 30);
        m_pTheme->DrawFrameCaptionText(&dib.m_dc, rc, m_pFrame, TRUE, m_pIntegration.get());
        // The scan runs column by column from the left. nFirstBlue keeps the first column holding
        // a blue pixel, and nLastRed ends on the last column holding a red one.
        int nLastRed = -1, nFirstBlue = -1;
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 30; ++y) {
                const COLORREF clr = dib.At(x, y);
                if (GetRValue(clr) < 128 && GetGValue(clr) < 128 && GetBValue(clr) > 200 && nFirstBlue < 0) nFirstBlue = x;
                if (GetBValue(clr) < 128 && GetGValue(clr) < 128 && GetRValue(clr) > 200) nLastRed = x;
            }
        // Red must appear in every case, since the caption text is always drawn.
        ASSERT_GE(nLastRed, 0) << c.lpszText;
        if (!c.bTwoRuns) {
            EXPECT_EQ(nFirstBlue, -1) << c.lpszText;
            continue;
        }
        // Measuring with the theme's caption font gives the first run's width as drawn. The old
        // font is restored right after.
        CFont* pOld = dib.m_dc.SelectObject(&m_pTheme->m_fontCaption);
        // nStart is 10 + width of "Doc1 - " + 2, where the title run may begin.
        const int nStart = rc.left + dib.m_dc.GetTextExtent("Doc1 - ").cx + 2;
        dib.m_dc.SelectObject(pOld);
        EXPECT_LT(nLastRed, nStart);
        EXPECT_GE(nFirstBlue, nStart);
        // The first blue column may lie at most 2 past nStart.
        EXPECT_LE(nFirstBlue, nStart + 2);   // a glyph's own bearing at most
    }
}

TEST_F(Theme5Frame, IconsComeFromTheWindowElseItsClassAndNeverForToolWindows) {
    // LoadIcon with a null instance returns shared system icons, which need no destroying.
    HICON hSmall = ::LoadIcon(nullptr, IDI_INFORMATION), hBig = ::LoadIcon(nullptr, IDI_WARNING);
    EXPECT_NE(CKLVPaintManagerTheme5::GetFrameSmallIcon(m_pFrame), nullptr);   // at worst the system's
    // The frame's own icons are set, so the getters must now return them instead of the class
    // icon.
    m_pFrame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hSmall));
    m_pFrame->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hBig));
    EXPECT_EQ(CKLVPaintManagerTheme5::GetFrameSmallIcon(m_pFrame), hSmall);
    EXPECT_EQ(CKLVPaintManagerTheme5::GetFrameLargeIcon(m_pFrame), hBig);
    // A tool window gets no small icon even though one is set.
    m_pFrame->ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    EXPECT_EQ(CKLVPaintManagerTheme5::GetFrameSmallIcon(m_pFrame), nullptr);
    // WS_EX_TOOLWINDOW is cleared again, so only the missing WS_SYSMENU explains the null results
    // that follow.
    m_pFrame->ModifyStyleEx(WS_EX_TOOLWINDOW, 0);
    m_pFrame->ModifyStyle(WS_SYSMENU, 0);
    EXPECT_EQ(CKLVPaintManagerTheme5::GetFrameSmallIcon(m_pFrame), nullptr);
    EXPECT_EQ(CKLVPaintManagerTheme5::GetFrameLargeIcon(m_pFrame), nullptr);
}

}  // namespace
}  // namespace themes_test
