// SPDX-License-Identifier: Apache-2.0
// Controls measured against the text extents of the command-bar font, the dispatch by type and
// bar, the special buttons and key tips drawn into a 32-bit DIB section, and the animations.
#include "PaintManagerTestSupport.h"
#include "toolkit/commandbars/keytips/CommandBarKeyboardTip.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ImageManager.h"

#include <algorithm>

using commandbars_test::Dib;
using commandbars_test::kBack;
using commandbars_test::kInk;
using commandbars_test::PaintManagerTest;
using commandbars_test::Strokes;

namespace {

const int kIconId = 4711;

// Fixture: a command bar m_bar that collects the controls each test adds, and a 48x48 Dib whose DC
// serves both for text extents and for the paint manager's drawing and measuring.
class Controls : public PaintManagerTest {
protected:
    void SetUp() override {
        PaintManagerTest::SetUp();
        // Metrics are refreshed before any test reads the command-bar fonts or sizes such as
        // m_nSplitButtonDropDownWidth through this paint manager.
        m_pPaintManager->RefreshMetrics();
        // An invisible face leaves only the glyphs in the picture.
        m_pPaintManager->SetCustomColor(COLOR_BTNFACE, kBack);
        // Each 16-pixel row of a 1-bit mask takes 2 bytes, so 32 bytes cover 16 rows. An AND mask
        // of all ones with an XOR mask of all zeros draws as fully transparent, so the icon adds
        // no pixels of its own. The temporary vectors live until the end of this statement, which
        // covers the call.
        HICON hIcon = ::CreateIcon(nullptr, 16, 16, 1, 1, std::vector<BYTE>(32, 0xFF).data(),
                                   std::vector<BYTE>(32, 0).data());
        KLVImageManager()->SetIcon(CKLVImageManagerIconHandle(hIcon, TRUE), kIconId, CSize(16, 16));
    }
    // Appends a fresh control to m_bar and returns what Append returns, so a test can change its
    // fields and measure it again. Only kIconId has an icon registered in SetUp, and the cases
    // here that pass id 0 are measured as text-only.
    CKLVControl* Add(int nType, const char* pszCaption, int nStyle = CKLVControl::styleAutomatic, int nId = 0) {
        auto* pControl = new CKLVControl;
        pControl->m_nType = nType;
        pControl->m_strCaption = pszCaption;
        pControl->m_nStyle = nStyle;
        pControl->m_nId = nId;
        return m_bar.GetControls()->Append(pControl);
    }
    // Measures with the same command-bar font that GetCommandBarFont picks for m_bar, selected
    // only for the scope of CKLVFontDC. Callers pass captions without the '&' mnemonic marker,
    // because the expected sizes follow the visible text.
    CSize Extent(const CString& str, BOOL bBold = FALSE) {
        CKLVFontDC font(&m_dib.m_dc, m_pPaintManager->GetCommandBarFont(&m_bar, bBold));
        return m_dib.m_dc.GetTextExtent(str);
    }
    // DrawControl is called with FALSE, and the size it returns is what every case compares
    // against.
    CSize Measure(CKLVControl* pControl) { return m_pPaintManager->DrawControl(&m_dib.m_dc, pControl, FALSE); }

    CKLVCommandBar m_bar;
    Dib m_dib{48, 48};
};

TEST_F(Controls, ToolBarButtonsMeasureFromTheirCaptionAndIcon) {
    const CSize szText = Extent("Open");
    // The text height plus 6, but never below 22: a 16-pixel extent gives 22 and a 19-pixel one
    // gives 25.
    const int cy = std::max<int>(szText.cy + 6, 22);
    // A split button adds its drop-down width plus one pixel to the icon-and-caption width.
    const int nSplit = m_pPaintManager->m_nSplitButtonDropDownWidth + 1;
    // A title without icon has an average character's room on each side, as a system menu bar gives.
    TEXTMETRIC tm{};
    {
        CKLVFontDC font(&m_dib.m_dc, m_pPaintManager->GetCommandBarFont(&m_bar, FALSE));
        m_dib.m_dc.GetTextMetrics(&tm);
    }
    // Twice the average character width, but at least 6: an average width of 5 gives 10, and one
    // of 2 gives 6.
    const int nTitleMargins = std::max<int>(6, 2 * tm.tmAveCharWidth);
    // With an icon, an automatic button is the bare 22x22 icon button. Adding a caption widens it
    // by the text plus 3, and a caption alone takes the text plus 8. A type one past typeEdit is
    // expected to measure as 0x0.
    const struct {
        int nType, nStyle, nId;
        CSize sz;
    } cases[] = {
        {CKLVControl::typeButton, CKLVControl::styleAutomatic, kIconId, CSize(22, 22)},
        {CKLVControl::typeButton, CKLVControl::styleIconAndCaption, kIconId, CSize(22 + szText.cx + 3, cy)},
        {CKLVControl::typeButton, CKLVControl::styleAutomatic, 0, CSize(szText.cx + 8, cy)},
        {CKLVControl::typeSplitButtonPopup, CKLVControl::styleIconAndCaption, kIconId,
         CSize(22 + szText.cx + 3 + nSplit, cy)},
        {CKLVControl::typePopup, CKLVControl::styleAutomatic, 0, CSize(szText.cx + nTitleMargins, szText.cy + 6)},
        {CKLVControl::typeEdit + 1, CKLVControl::styleAutomatic, 0, CSize(0, 0)},
    };
    // Every case appends a new control to the same bar. The failure message names the type, style
    // and id of the case that failed.
    for (const auto& c : cases)
        EXPECT_EQ(Measure(Add(c.nType, "&Open", c.nStyle, c.nId)), c.sz) << c.nType << "/" << c.nStyle << "/" << c.nId;

    // On a left-docked bar the sizes turn: cy becomes the width and the caption width plus 8
    // becomes the height.
    m_bar.m_barPosition = CKLVCommandBar::barLeft;
    EXPECT_EQ(Measure(Add(CKLVControl::typeButton, "Open", CKLVControl::styleCaption)), CSize(cy, szText.cx + 8));
}

TEST_F(Controls, CaptionsBelowIconsLeaveTenOrEightPixelsBesideTheIcon) {
    // A wide icon, so that its width and not the caption's height decides.
    // Rows of 1-bit masks are padded to whole words: 6 bytes for 40 pixels.
    HICON hIcon = ::CreateIcon(nullptr, 40, 16, 1, 1, std::vector<BYTE>(96, 0xFF).data(), std::vector<BYTE>(96, 0).data());
    // The icon is registered under the same id that SetUp used, so the controls added below get
    // the 40x16 icon.
    KLVImageManager()->SetIcon(CKLVImageManagerIconHandle(hIcon, TRUE), kIconId, CSize(40, 16));
    // The bar's icon size matches the registered icon, so the icon's 40-pixel width enters the
    // measurement.
    m_bar.m_szIcons = CSize(40, 16);
    m_bar.m_nShowTextBelowIcons = 1;
    const CSize szText = Extent("Go");
    // The expected widths hold only with full-row highlight off.
    EXPECT_FALSE(m_pPaintManager->m_bFullRowHighlight);
    // A plain button is 40 + 10 = 50 wide, or 40 + 8 = 48 under the narrow margin. The split
    // button adds 11 more in both cases (61 and 59). The height is the text height plus the
    // 16-pixel icon height.
    const struct {
        BOOL bNarrow;
        int nType;
        int cx;
    } cases[] = {
        {FALSE, CKLVControl::typeButton, 50},
        {TRUE, CKLVControl::typeButton, 48},
        {FALSE, CKLVControl::typeSplitButtonPopup, 61},
        {TRUE, CKLVControl::typeSplitButtonPopup, 59},
    };
    ASSERT_LT(szText.cy + 16, 48);
    for (const auto& c : cases) {
        // The flag stays set for the following cases, so each case sets it before it measures a
        // new control.
        m_pPaintManager->m_bNarrowCaptionMargin = c.bNarrow;
        EXPECT_EQ(Measure(Add(c.nType, "Go", CKLVControl::styleIconAndCaption, kIconId)), CSize(c.cx, szText.cy + 16))
            << c.bNarrow << "/" << c.nType;
    }
}

TEST_F(Controls, LargeStyleSplitsItsCaptionOverTwoLines) {
    CKLVControl* pControl = Add(CKLVControl::typeButton, "Insert Long Table", CKLVControl::styleCaptionBelow);
    // The height is 32 plus the split drop-down width plus 7, the same for every measurement below
    // except the last one.
    const int cy = 32 + m_pPaintManager->GetSplitDropDownWidth() + 7;
    // Twice the text height minus 3, but at least 42: a text height of 22 gives 42, and one of 25
    // gives 47.
    const int cxMin = std::max(2 * m_pPaintManager->GetTextHeight() - 3, 42);
    // Two-line captions split "Insert Long Table" at the space nearest the middle, giving "Insert"
    // and "Long Table", so the longer second line sets the width.
    EXPECT_EQ(Measure(pControl), CSize(std::max<int>(cxMin, Extent("Long Table").cx), cy));
    m_pPaintManager->m_bTwoLineCaptions = FALSE;
    EXPECT_EQ(Measure(pControl), CSize(std::max<int>(cxMin, Extent("Insert Long Table").cx), cy));
    // As a popup the single-line caption gains 8 pixels before the minimum width applies.
    pControl->m_nType = CKLVControl::typePopup;
    EXPECT_EQ(Measure(pControl).cx, std::max<int>(cxMin, Extent("Insert Long Table").cx + 8));
    m_pPaintManager->m_nControlHeight = 24;
    // With m_nControlHeight 24 the large control is 72 high, three control heights.
    EXPECT_EQ(Measure(pControl).cy, 72);
}

TEST_F(Controls, PopupItemsLeaveRoomForGutterShortcutAndArrow) {
    m_bar.m_barType = CKLVCommandBar::barTypePopup;
    CKLVControl* pControl = Add(CKLVControl::typeButton, "&Save", CKLVControl::styleAutomatic);
    pControl->m_strShortcutText = "Ctrl+S";
    const CSize szArea = m_pPaintManager->GetIconAreaSize(&m_bar);
    const int cxCaption = Extent("Save").cx, cxShortcut = Extent("Ctrl+S").cx;
    // Width: 4 + icon area + caption + shortcut + 32. The height is the icon area's height alone.
    EXPECT_EQ(Measure(pControl), CSize(4 + szArea.cx + cxCaption + cxShortcut + 32, szArea.cy));
    // A double gripper counts the icon area's width twice.
    m_bar.m_bDoubleGripper = TRUE;
    EXPECT_EQ(Measure(pControl).cx, 4 + 2 * szArea.cx + cxCaption + cxShortcut + 32);
    // An explicit width and height replace the measured size entirely.
    pControl->m_nWidth = 77;
    pControl->m_nHeight = 9;
    EXPECT_EQ(Measure(pControl), CSize(77, 9));
}

TEST_F(Controls, EditsTakeTheEditPathOnEveryBar) {
    CKLVControl* pEdit = Add(CKLVControl::typeEdit, "Find");
    pEdit->m_nWidth = 120;
    // The icon font stays selected in the DIB's DC for the rest of the test. The edit's height is
    // a space's height in that font plus 7.
    CKLVFontDC font(&m_dib.m_dc, &m_pPaintManager->m_fontIcon);
    const int cyEdit = m_dib.m_dc.GetTextExtent(" ", 1).cy + 7;
    EXPECT_EQ(Measure(pEdit), CSize(120, cyEdit));
    // On a popup bar the edit is widened by the gripper. Its label width becomes gripper + 4 +
    // caption + 5, which the measurement stores in m_nLabelWidth.
    m_bar.m_barType = CKLVCommandBar::barTypePopup;
    const int nGripper = m_pPaintManager->GetPopupBarGripperWidth(&m_bar);
    EXPECT_EQ(Measure(pEdit).cx, nGripper + 120);
    EXPECT_EQ(pEdit->m_nLabelWidth, nGripper + 4 + Extent("Find").cx + 5);

    CKLVControl* pCombo = Add(CKLVControl::typeComboBox, "");
    // Measuring the combo box with a control height of 28 stores a thumb width of 19 in the
    // control.
    m_pPaintManager->m_nControlHeight = 28;
    Measure(pCombo);
    EXPECT_EQ(pCombo->m_nThumbWidth, 19);
}

TEST_F(Controls, SplitCommandPartByBarAndStyle) {
    CKLVControl* pControl = Add(CKLVControl::typeSplitButtonPopup, "Undo");
    pControl->m_rcControl = CRect(0, 0, 40, 60);
    // On a toolbar the 40-wide split button keeps 28 pixels for the command and gives the right 12
    // to the drop-down.
    EXPECT_EQ(m_pPaintManager->GetSplitButtonCommandRect(pControl), CRect(0, 0, 28, 60));
    pControl->m_nStyle = CKLVControl::styleCaptionBelow;
    // With the caption below, the drop-down takes a strip of GetSplitDropDownWidth at the bottom
    // instead, and the command part keeps the full width.
    EXPECT_EQ(m_pPaintManager->GetSplitButtonCommandRect(pControl),
              CRect(0, 0, 40, 60 - m_pPaintManager->GetSplitDropDownWidth()));
    m_bar.m_barType = CKLVCommandBar::barTypePopup;
    // On a popup bar the command part is the left 20 of the 40 pixels.
    EXPECT_EQ(m_pPaintManager->GetSplitButtonCommandRect(pControl), CRect(0, 0, 20, 60));
}

TEST_F(Controls, ToolBarExpandButtonTriangleAndChevrons) {
    CKLVControl* pControl = Add(CKLVControl::typePopup, "");
    CSize szBar(40, 30);
    // Index 0 with a bar size measures the expand button and places it: in a 40x30 bar it becomes
    // 11 pixels wide, 2 pixels in from the right, top and bottom edges.
    m_pPaintManager->DrawSpecialControl(&m_dib.m_dc, 0, pControl, &m_bar, FALSE, &szBar);
    EXPECT_EQ(pControl->GetRect(), CRect(27, 2, 38, 28));
    // Button text is set to kInk, so the drawn chevrons and triangle can be compared against kInk
    // strokes.
    m_pPaintManager->SetCustomColor(COLOR_BTNTEXT, kInk);
    BOOL bHidden = TRUE;
    m_pPaintManager->DrawSpecialControl(&m_dib.m_dc, 0, pControl, &m_bar, TRUE, &bHidden);
    // Two chevrons, each made of two one-pixel-apart strokes, fill the upper part of the button;
    // the triangle sits below them.
    auto expected = Strokes({{{29, 6}, {31, 8}, {28, 11}}, {{30, 6}, {32, 8}, {29, 11}}, {{33, 6}, {35, 8}, {32, 11}},
                             {{34, 6}, {36, 8}, {33, 11}}});
    // The triangle is drawn by itself into its own Dib, and its pixels are merged into the
    // expected set instead of being listed by hand.
    Dib triangle;
    CKLVPaintManager::DrawTriangle(&triangle.m_dc, CPoint(30, 21), CPoint(34, 21), CPoint(32, 23), kInk);
    for (const auto& pt : triangle.Painted()) expected.insert(pt);
    EXPECT_EQ(m_dib.Painted(), expected);
}

TEST_F(Controls, PopupExpandButtonIsABlackDoubleChevron) {
    CKLVControl* pControl = Add(CKLVControl::typeButton, "");
    pControl->m_rcControl = CRect(0, 10, 20, 22);
    // Index 1 returns only a height, 12, the height of the control's rectangle. It draws a
    // downward double chevron, two pairs of strokes 4 pixels apart.
    EXPECT_EQ(m_pPaintManager->DrawSpecialControl(&m_dib.m_dc, 1, pControl, &m_bar, TRUE, nullptr), CSize(0, 12));
    EXPECT_EQ(m_dib.Painted(), Strokes({{{8, 12}, {10, 14}, {13, 11}}, {{8, 13}, {10, 15}, {13, 12}},
                                        {{8, 16}, {10, 18}, {13, 15}}, {{8, 17}, {10, 19}, {13, 16}}}));
}

TEST_F(Controls, FloatingCloseGlyphIsASymmetricCross) {
    commandbars_test::TakeMarlett();
    // The cross comes from the Marlett symbol font, so the test cannot run without it.
    ASSERT_TRUE(CKLVDrawHelpers::FontExists("Marlett"));
    CKLVControl* pControl = Add(CKLVControl::typeButton, "");
    pControl->m_rcControl = CRect(10, 10, 30, 30);
    m_pPaintManager->m_clrFloatingCaptionText.SetCustomValue(kInk);
    // Index 2 draws the close glyph in the floating caption text colour, which is set to kInk so
    // its pixels can be found.
    m_pPaintManager->DrawSpecialControl(&m_dib.m_dc, 2, pControl, &m_bar, TRUE, nullptr);
    const auto painted = m_dib.Painted();
    ASSERT_GT(painted.size(), 10u);
    // The glyph's bounding box is taken from the painted pixels, starting from the DIB's far
    // edges.
    int nLeft = 48, nRight = 0, nTop = 48, nBottom = 0;
    for (const auto& pt : painted) {
        nLeft = std::min(nLeft, pt.first), nRight = std::max(nRight, pt.first);
        nTop = std::min(nTop, pt.second), nBottom = std::max(nBottom, pt.second);
    }
    // Both diagonals run corner to corner of the glyph's box; a letter "r" would not.
    for (const auto& corner : {std::make_pair(nLeft, nTop), std::make_pair(nRight, nTop),
                               std::make_pair(nLeft, nBottom), std::make_pair(nRight, nBottom)})
        EXPECT_EQ(m_dib.At(corner.first, corner.second), kInk) << corner.first << "," << corner.second;
    EXPECT_EQ(m_dib.At((nLeft + nRight) / 2, (nTop + nBottom) / 2), kInk);
    EXPECT_EQ(m_dib.At(nLeft, (nTop + nBottom) / 2), kBack);
    // The box is square, as a symmetric cross requires.
    EXPECT_EQ(nRight - nLeft, nBottom - nTop);
}

TEST_F(Controls, DockedBarsHaveNoCaption) {
    m_bar.m_barPosition = CKLVCommandBar::barTop;
    m_bar.m_strTitle = "Standard";
    // A top-docked bar returns a zero caption size and paints nothing, even with a title set.
    EXPECT_EQ(m_pPaintManager->DrawCommandBarCaption(&m_dib.m_dc, &m_bar, TRUE), CSize(0, 0));
    EXPECT_TRUE(m_dib.Painted().empty());
}

TEST_F(Controls, KeyTipsInInfoColoursGreyWhenDisabled) {
    CKLVCommandBarKeyboardTip tip;
    // The tip window is created as a hidden popup tool window and destroyed at the end of the
    // test.
    ASSERT_TRUE(tip.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 30, 30), nullptr, 0));
    // Three distinct custom colours make the background, the enabled text and the grey text easy
    // to tell apart.
    m_pPaintManager->SetCustomColor(COLOR_INFOBK, RGB(255, 255, 200));
    m_pPaintManager->SetCustomColor(COLOR_INFOTEXT, RGB(0, 0, 255));
    m_pPaintManager->SetCustomColor(COLOR_GRAYTEXT, RGB(0, 255, 0));
    for (BOOL bEnabled : {TRUE, FALSE}) {
        tip.m_strCaption = "W";
        tip.m_bEnabled = bEnabled;
        m_pPaintManager->DrawKeyboardTip(&m_dib.m_dc, &tip, FALSE);
        EXPECT_EQ(m_dib.At(15, 2), RGB(255, 255, 200));
        // The corner is compared with ::GetSysColor directly, not with a custom colour, because
        // COLOR_BTNSHADOW is never customised here.
        EXPECT_EQ(m_dib.At(0, 0), ::GetSysColor(COLOR_BTNSHADOW));
        int nText = 0;
        // Counts the painted pixels in the expected text colour. The DIB is drawn over again on
        // each pass, so the count is taken right after each drawing.
        for (const auto& pt : m_dib.Painted()) nText += m_dib.At(pt.first, pt.second) == (bEnabled ? RGB(0, 0, 255) : RGB(0, 255, 0));
        EXPECT_GT(nText, 5) << bEnabled;
    }
    tip.DestroyWindow();
}

TEST_F(Controls, AnimationsCopyTheFinishedPictureAndFade) {
    Dib source;
    source.m_dc.FillSolidRect(0, 0, 40, 40, RGB(0, 0, 200));
    // An animation time of 0 keeps the cases from waiting.
    m_pPaintManager->m_nAnimationTime = 0;
    const struct {
        int nSteps, nType;
        COLORREF clrAfter;
    } cases[] = {{0, 2, kBack}, {1, 4, kBack}, {3, 2, RGB(0, 0, 200)}, {3, 3, RGB(0, 0, 200)}, {3, 9, kBack}};
    for (const auto& c : cases) {
        Dib dest;
        m_pPaintManager->m_nAnimationSteps = c.nSteps;
        m_pPaintManager->AnimatePopup(&dest.m_dc, &source.m_dc, CRect(0, 0, 40, 40), c.nType);
        EXPECT_EQ(dest.At(5, 5), c.clrAfter) << c.nSteps << "/" << c.nType;
    }
    const BYTE old[4] = {0, 100, 255, 7}, fresh[4] = {255, 100, 0, 9};
    BYTE out[4] = {};
    // The expected bytes fit weights of 255 − 128 for the old byte and 128 for the fresh byte,
    // divided by 256 and truncated. For example, (100·127 + 100·128) / 256 = 99.6 gives 99, and
    // (255·127) / 256 = 126.5 gives 126. The fourth byte comes out 0 whatever its inputs.
    CKLVPaintManager::AlphaBlendBits(old, fresh, out, 1, 128);
    EXPECT_EQ(out[0], 127);
    EXPECT_EQ(out[1], 99);
    EXPECT_EQ(out[2], 126);
    EXPECT_EQ(out[3], 0);
}

}  // namespace
