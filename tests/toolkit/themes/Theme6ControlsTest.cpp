// SPDX-License-Identifier: Apache-2.0
// The resource-image theme's controls: buttons joined into strips in a ribbon group, split
// buttons in and out of strips, edit and combo boxes with their spin and drop-down buttons, text
// colours on popups and directly on the ribbon, popup separators and the "more" popup's body.
#include "PopupBarTestSupport.h"
#include "ThemeSkin.h"
#include "ThemeTestSupport.h"
#include "toolkit/commandbars/controls/ControlComboBox.h"
#include "toolkit/commandbars/controls/ControlEdit.h"
#include "toolkit/ribbon/RibbonGroup.h"
#include "toolkit/themes/PaintManagerTheme0.h"
#include "toolkit/themes/PaintManagerTheme6.h"

namespace themes_test {
namespace {

using Theme6Ptr = std::unique_ptr<CKLVPaintManagerTheme6, Release>;
using T6 = CKLVPaintManagerTheme6;

// Makes theme 6 and gives every custom colour index i, from 0 to nColorCount - 1, the colour
// Numbered(i), so an expected Numbered(n) in these tests shows that the theme read custom colour
// n.
Theme6Ptr MakeTheme6() {
    Theme6Ptr pTheme = MakeThemeOf<CKLVPaintManagerTheme6>(6);
    for (int i = 0; i < CKLVPaintManager::nColorCount; ++i) pTheme->SetCustomColor(i, Numbered(i));
    return pTheme;
}

// StripCell maps a control's state to a cell of a strip image, and StripImage picks the image by
// the button's place in its run. The first argument is for starting the run and the second for
// ending it. From the table: selected alone gives cell 1, selected and pressed gives 2, popped up
// or checked gives 3, and checked and selected gives 4. A disabled control gets cell 0 or 1
// whatever its other state.
TEST(Theme6Strips, CellsByStateAndImagesByPlaceInTheRun) {
    const struct {
        int nSelected, nPressed, nEnabled, nChecked, bPopuped, nCell;
    } cells[] = {
        {0, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 1}, {0, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 2}, {0, 2, 1, 0, 0, 2},
        {0, 3, 1, 0, 0, 2}, {0, 0, 1, 0, 1, 3}, {0, 0, 1, 1, 0, 3}, {1, 0, 1, 1, 0, 4}, {1, 1, 1, 1, 0, 2},
        {0, 1, 1, 1, 0, 1}, {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 1}, {3, 0, 0, 1, 1, 1},
    };
    // The failure message strings the five inputs together, so row {1, 1, 1, 0, 0} prints as
    // 11100.
    for (const auto& c : cells)
        EXPECT_EQ(T6::StripCell(c.nSelected, c.nPressed, c.nEnabled, c.nChecked, c.bPopuped), c.nCell)
            << c.nSelected << c.nPressed << c.nEnabled << c.nChecked << c.bPopuped;
    // A button that both starts and ends its run stands alone and takes the single image; one that
    // does neither takes the centre.
    EXPECT_STREQ(T6::StripImage(TRUE, TRUE), "TOOLBARBUTTONSSPECIALSINGLE");
    EXPECT_STREQ(T6::StripImage(TRUE, FALSE), "TOOLBARBUTTONSSPECIALLEFT");
    EXPECT_STREQ(T6::StripImage(FALSE, TRUE), "TOOLBARBUTTONSSPECIALRIGHT");
    EXPECT_STREQ(T6::StripImage(FALSE, FALSE), "TOOLBARBUTTONSSPECIALCENTER");
}

// Buttons of a joined group, each 22 pixels wide in a row; a run starts at the group's first
// visible control and at every control that begins a group.
struct StripRow {
    // Its m_bControlsJoined flag decides between strip images and the ordinary button face.
    CKLVRibbonGroup group;
    // A ribbon-typed bar whose collection creates the controls; the group only lists them.
    CKLVCommandBar bar;
    // The controls in the order given, hidden ones included, so index i matches the i-th kind.
    std::vector<CKLVControl*> controls;

    // Each control is 22 wide at a 24-pixel pitch, so control i spans x = 24i to 24i + 22. A
    // hidden control keeps its slot, so the fourth control of a row still starts at 72.
    StripRow(BOOL bJoined, std::initializer_list<int> kinds) {   // kinds: 0 joins, 1 begins, 2 hidden
        group.m_bControlsJoined = bJoined;
        bar.m_barType = CKLVCommandBar::barTypeRibbon;
        int x = 0;
        for (int nKind : kinds) {
            CKLVControl* pControl = bar.GetControls()->Add(CKLVControl::typeButton, 0);
            pControl->m_bBeginGroup = nKind == 1;
            // A hidden control keeps its place in the group; the tests draw only controls for
            // which IsVisible holds.
            if (nKind == 2) pControl->SetHideFlag(CKLVControl::hideWrap, TRUE);
            pControl->m_rcControl = CRect(x, 0, x + 22, 22);
            x += 24;
            // Each control is in both the bar's collection and the group's list.
            group.AddControl(pControl);
            controls.push_back(pControl);
        }
    }
};

// With kinds {0,0,0,2,1,1,0,0,2}, controls 0 to 2 form a run (left, centre, right), because the
// next visible control, 4, begins a group. Control 4 is alone because 5 begins another group, so
// it takes the single image. Controls 5 to 7 form a run, and 7 ends it as the last visible
// control. Selected control 1 gets cell 1 and checked control 5 gets cell 3, as StripCell gives.
TEST(Theme6Strips, EachButtonOfAJoinedGroupTakesTheImageOfItsPlaceInTheCellOfItsState) {
    ThemeSkin skin;
    Theme6Ptr pTheme = MakeTheme6();
    StripRow row(TRUE, {0, 0, 0, 2, 1, 1, 0, 0, 2});
    row.controls[1]->m_nSelected = 1;
    row.controls[5]->m_bChecked = TRUE;
    const struct {
        int nImage, nCell;   // nImage -1: hidden, not drawn here
    } expected[] = {
        {imgSpecialLeft, 0},   {imgSpecialCenter, 1}, {imgSpecialRight, 0}, {-1, 0},  {imgSpecialSingle, 0},
        {imgSpecialLeft, 3},   {imgSpecialCenter, 0}, {imgSpecialRight, 0}, {-1, 0},
    };
    // 220 pixels hold all nine slots: the last one ends at 8 × 24 + 22 = 214.
    Dib dib(220, 22);
    for (CKLVControl* pControl : row.controls)
        if (pControl->IsVisible()) pTheme->DrawControlEntry(&dib.m_dc, pControl);
    for (size_t i = 0; i < row.controls.size(); ++i) {
        if (expected[i].nImage < 0) continue;
        const CRect rc = row.controls[i]->GetRect();
        // x = left + 11 and y = 11 is the middle of each 22 × 22 button, clear of its rim.
        EXPECT_EQ(dib.At(rc.left + 11, 11), ThemeSkin::PartColor(expected[i].nImage, expected[i].nCell)) << i;
        // The left column at mid-height is the image's rim colour.
        EXPECT_EQ(dib.At(rc.left, 11), ThemeSkin::kRim) << i;
        EXPECT_EQ(dib.At(rc.left, 0), kBack) << i;   // the keyed corner
    }
}

// Without m_bControlsJoined the buttons use the ordinary 22-pixel face. The selected first button
// shows cell 0 of imgButtons22 at its centre. The idle second button spans x 24 to 46, and its
// centre x 35 stays the background colour because nothing is drawn for it.
TEST(Theme6Strips, ButtonsOfAGroupThatIsNotJoinedGetTheOrdinaryFace) {
    ThemeSkin skin;
    Theme6Ptr pTheme = MakeTheme6();
    StripRow row(FALSE, {0, 0});
    row.controls[0]->m_nSelected = 1;
    Dib dib(60, 22);
    for (CKLVControl* pControl : row.controls) pTheme->DrawControlEntry(&dib.m_dc, pControl);
    EXPECT_EQ(dib.At(11, 11), ThemeSkin::PartColor(imgButtons22, 0));
    EXPECT_EQ(dib.At(35, 11), kBack);
}

// Split buttons in a joined group take split strip images by their place in the run, for both the
// command part and the drop-down part. A split button on a bar outside any ribbon group takes
// imgSplit22 and imgSplitDropDown22. In a strip, selection puts both parts in cell 1, and popping
// up puts the drop-down in cell 3. On the plain bar the command part stays in cell 0, and popping
// up puts the drop-down in cell 2.
TEST(Theme6Strips, SplitButtonPartsInAndOutOfStrips) {
    ThemeSkin skin;
    Theme6Ptr pTheme = MakeTheme6();
    StripRow row(TRUE, {0, 0, 0});
    CKLVCommandBar plainBar;
    CKLVControl* pPlain = plainBar.GetControls()->Add(CKLVControl::typeSplitButtonPopup, 0);
    // Sets the state and moves the control to 60 × 22 at the origin, so each case draws at the
    // same canvas position whatever the control's place in its group.
    auto split = [](CKLVControl* pControl, int nSelected, BOOL bPopuped) {
        auto* pPopup = dynamic_cast<CKLVControlPopup*>(pControl);
        pPopup->m_nSelected = nSelected;
        pPopup->m_bPopuped = bPopuped;
        pPopup->m_rcControl = CRect(0, 0, 60, 22);
    };
    // The last control of the row ends its run; the first of another group begins one.
    CKLVControl* pLast = row.bar.GetControls()->Add(CKLVControl::typeSplitButtonPopup, 0);
    // Appended after the row's three buttons, pLast is the last of the run and gets the right-hand
    // drop-down image.
    row.group.AddControl(pLast);
    // An empty joined row supplies a second ribbon bar and group for pFirst.
    StripRow other(TRUE, {});
    CKLVControl* pFirst = other.bar.GetControls()->Add(CKLVControl::typeSplitButtonPopup, 0);
    other.group.AddControl(pFirst);
    // The button after pFirst keeps it from also ending its run, so it takes the left split image.
    other.group.AddControl(other.bar.GetControls()->Add(CKLVControl::typeButton, 0));
    const struct {
        CKLVControl* pControl;
        int nSelected;
        BOOL bPopuped;
        int nButtonImage, nButtonCell, nDropImage, nDropCell;
    } cases[] = {
        {pFirst, 1, FALSE, imgSpecialSplitLeft, 1, imgSpecialSplitDropDownCenter, 1},
        {pLast, 0, TRUE, imgSpecialSplitCenter, 1, imgSpecialSplitDropDownRight, 3},
        {pLast, 0, FALSE, imgSpecialSplitCenter, 0, imgSpecialSplitDropDownRight, 0},
        {pPlain, 1, FALSE, imgSplit22, 0, imgSplitDropDown22, 0},
        {pPlain, 0, TRUE, imgSplit22, 0, imgSplitDropDown22, 2},
    };
    for (const auto& c : cases) {
        split(c.pControl, c.nSelected, c.bPopuped);
        Dib dib(60, 22);
        pTheme->DrawSplitButtonFrame(&dib.m_dc, c.pControl, c.pControl->GetRect());
        // The command part's right edge is where the drop-down part begins: its rim lies there,
        // and its cell is probed 6 pixels further right.
        const int xDrop = pTheme->GetSplitButtonCommandRect(c.pControl).right;
        const std::string what = std::to_string(c.nButtonImage) + "/" + std::to_string(c.nSelected);
        EXPECT_EQ(dib.At(20, 11), ThemeSkin::PartColor(c.nButtonImage, c.nButtonCell)) << what;
        EXPECT_EQ(dib.At(xDrop + 6, 5), ThemeSkin::PartColor(c.nDropImage, c.nDropCell)) << what;
        EXPECT_EQ(dib.At(xDrop, 11), ThemeSkin::kRim) << what;
    }
}

// An edit or combo box 100 x 22 at the bar's origin, in the state given.
template <class TControl>
TControl* AddBox(CKLVCommandBar* pBar, int nType, int nEnabled, int nSelected) {
    // The cast relies on the collection creating a TControl for nType; the tests pair typeEdit
    // with CKLVControlEdit and typeComboBox with CKLVControlComboBox.
    auto* pControl = dynamic_cast<TControl*>(pBar->GetControls()->Add(nType, 0));
    pControl->m_bEnabled = nEnabled;
    pControl->m_nSelected = nSelected;
    pControl->m_rcControl = CRect(0, 0, 100, 22);
    return pControl;
}

// An enabled, idle edit fills with m_clrEditFace, any selection fills with custom colour
// COLOR_WINDOW, and a disabled edit fills with COLOR_BTNFACE. An idle edit on a popup leaves the
// background unfilled. The frame is custom colour 53, except disabled with nSelected 2, which
// gives 32. Spin cells (up/down) are 0/5 when idle and 1/6 for nSelected 1. nSelected 3 gives 2/6,
// or 3/6 with nPressed 3. nSelected 4 gives 1/7, or 1/8 with nPressed 4. Disabled gives 4/9.
TEST(Theme6Edits, BoxFillFrameAndSpinCellsByState) {
    ThemeSkin skin;
    Theme6Ptr pTheme = MakeTheme6();
    CKLVCommandBar toolBar, popupBar;
    popupBar.m_barType = CKLVCommandBar::barTypePopup;
    const COLORREF clrFace = pTheme->m_clrEditFace;
    const struct {
        CKLVCommandBar* pBar;
        int nEnabled, nSelected, nPressed;
        COLORREF clrFill;
        int nFrame, nUp, nDown;
    } cases[] = {
        {&toolBar, 1, 0, 0, clrFace, 53, 0, 5},
        {&toolBar, 1, 1, 0, Numbered(COLOR_WINDOW), 53, 1, 6},
        {&toolBar, 1, 3, 0, Numbered(COLOR_WINDOW), 53, 2, 6},
        {&toolBar, 1, 3, 3, Numbered(COLOR_WINDOW), 53, 3, 6},
        {&toolBar, 1, 4, 0, Numbered(COLOR_WINDOW), 53, 1, 7},
        {&toolBar, 1, 4, 4, Numbered(COLOR_WINDOW), 53, 1, 8},
        {&toolBar, 0, 0, 0, Numbered(COLOR_BTNFACE), 53, 4, 9},
        {&toolBar, 0, 2, 0, Numbered(COLOR_BTNFACE), 32, 4, 9},
        {&popupBar, 1, 0, 0, kBack, 53, 0, 5},
    };
    for (const auto& c : cases) {
        // Each case adds a fresh edit to its bar; earlier ones stay in the collection but are not
        // drawn again.
        auto* pEdit = AddBox<CKLVControlEdit>(c.pBar, CKLVControl::typeEdit, c.nEnabled, c.nSelected);
        pEdit->m_bShowSpinButtons = TRUE;
        pEdit->m_nPressed = c.nPressed;
        Dib dib(100, 22);
        pTheme->DrawControlEdit(&dib.m_dc, pEdit, TRUE);
        const std::string what = std::to_string(c.nEnabled) + std::to_string(c.nSelected) + std::to_string(c.nPressed);
        EXPECT_EQ(dib.At(40, 11), c.clrFill) << what;
        // The frame is probed at m_nLabelWidth, where the box begins after its label.
        EXPECT_EQ(dib.At(pEdit->m_nLabelWidth, 11), Numbered(c.nFrame)) << what;
        // y 6 and y 16 lie in the top and bottom halves of the 22-pixel box, one probe in each
        // spin button.
        EXPECT_EQ(dib.At(90, 6), ThemeSkin::PartColor(imgSpin, c.nUp)) << what;
        EXPECT_EQ(dib.At(90, 16), ThemeSkin::PartColor(imgSpin, c.nDown)) << what;
        EXPECT_EQ(dib.At(82, 1), dib.At(40, 11)) << what;   // the spin image's keyed corner
    }
}

// Combo boxes use the same fills as edits, with custom colour 53 at the left edge. The drop-down
// button's cell is 0 when idle, 2 when selected, 3 when dropped and 4 when disabled.
TEST(Theme6Edits, ComboBoxFillAndDropDownButtonByState) {
    ThemeSkin skin;
    Theme6Ptr pTheme = MakeTheme6();
    CKLVCommandBar toolBar;
    const struct {
        int nEnabled, nSelected;
        BOOL bDropped;
        COLORREF clrFill;
        int nPart;
    } cases[] = {
        {1, 0, FALSE, pTheme->m_clrEditFace, 0},
        {1, 1, FALSE, Numbered(COLOR_WINDOW), 2},
        {1, 0, TRUE, Numbered(COLOR_WINDOW), 3},
        {0, 0, FALSE, Numbered(COLOR_BTNFACE), 4},
    };
    for (const auto& c : cases) {
        auto* pCombo = AddBox<CKLVControlComboBox>(&toolBar, CKLVControl::typeComboBox, c.nEnabled, c.nSelected);
        pCombo->m_bPopuped = c.bDropped;
        Dib dib(100, 22);
        pTheme->DrawControlComboBox(&dib.m_dc, pCombo, TRUE);
        // The drop-down button is the rightmost m_nThumbWidth pixels of the 100-pixel box.
        const int xButton = 100 - pCombo->m_nThumbWidth;
        // A width above 8 keeps the probe at xButton + 3 inside the button and off its rim.
        EXPECT_GT(pCombo->m_nThumbWidth, 8);
        EXPECT_EQ(dib.At(40, 11), c.clrFill) << c.nPart;
        EXPECT_EQ(dib.At(0, 11), Numbered(53)) << c.nPart;
        EXPECT_EQ(dib.At(xButton + 3, 4), ThemeSkin::PartColor(imgComboDropDown, c.nPart)) << c.nPart;
        EXPECT_EQ(dib.At(xButton, 11), ThemeSkin::kRim) << c.nPart;
        // The arrow glyph is centred in the button.
        const CPoint c0 = CRect(xButton, 0, 100, 22).CenterPoint();
        // The glyph cell follows nSelected while the box is enabled (the dropped case, with
        // nSelected 0, shows cell 0) and is 3 when it is disabled.
        EXPECT_EQ(dib.At(c0.x, c0.y - 1), ThemeSkin::PartColor(imgDropDownGlyph, c.nEnabled ? c.nSelected : 3))
            << c.nPart;
    }
}

// Popup edits use custom colour 44 when idle and 45 when selected, and a disabled popup combo uses
// 35. On a tool bar, a selected edit uses 46 and a disabled combo 60. A ribbon button that is
// enabled, idle, unpressed, without styleCaptionBelow and in no group uses m_clrRibbonText.
// Selecting, pressing, styleCaptionBelow or a group each give 46 instead, and disabling gives 60.
// A tool bar button uses 46.
TEST(Theme6, ControlTextColoursOnPopupsEditsAndDirectlyOnTheRibbon) {
    ThemeSkin skin;
    Theme6Ptr pTheme = MakeTheme6();
    CKLVCommandBar popupBar, toolBar, ribbon;
    popupBar.m_barType = CKLVCommandBar::barTypePopup;
    ribbon.m_barType = CKLVCommandBar::barTypeRibbon;
    CKLVRibbonGroup group;
    const COLORREF clrRibbon = pTheme->m_clrRibbonText;
    // If the ribbon text colour equalled custom colour 46, the ribbon cases could not tell the
    // ribbon path from the ordinary one.
    ASSERT_NE(clrRibbon, Numbered(46));
    const struct {
        CKLVCommandBar* pBar;
        int nType, nEnabled, nSelected, nPressed, nStyle;
        BOOL bInGroup;
        COLORREF clr;
    } cases[] = {
        {&popupBar, CKLVControl::typeEdit, 1, 0, 0, 0, FALSE, Numbered(44)},
        {&popupBar, CKLVControl::typeEdit, 1, 1, 0, 0, FALSE, Numbered(45)},
        {&popupBar, CKLVControl::typeComboBox, 0, 1, 0, 0, FALSE, Numbered(35)},
        {&toolBar, CKLVControl::typeEdit, 1, 1, 0, 0, FALSE, Numbered(46)},
        {&toolBar, CKLVControl::typeComboBox, 0, 0, 0, 0, FALSE, Numbered(60)},
        {&ribbon, CKLVControl::typeButton, 1, 0, 0, 0, FALSE, clrRibbon},
        {&ribbon, CKLVControl::typeButton, 1, 1, 0, 0, FALSE, Numbered(46)},
        {&ribbon, CKLVControl::typeButton, 1, 0, 1, 0, FALSE, Numbered(46)},
        {&ribbon, CKLVControl::typeButton, 0, 0, 0, 0, FALSE, Numbered(60)},
        {&ribbon, CKLVControl::typeButton, 1, 0, 0, CKLVControl::styleCaptionBelow, FALSE, Numbered(46)},
        {&ribbon, CKLVControl::typeButton, 1, 0, 0, 0, TRUE, Numbered(46)},
        {&toolBar, CKLVControl::typeButton, 1, 0, 0, 0, FALSE, Numbered(46)},
    };
    for (const auto& c : cases) {
        // Each case adds its own control, so one case's state cannot carry into another.
        CKLVControl* pControl = c.pBar->GetControls()->Add(c.nType, 0);
        pControl->m_bEnabled = c.nEnabled;
        pControl->m_nSelected = c.nSelected;
        pControl->m_nPressed = c.nPressed;
        pControl->m_nStyle = c.nStyle;
        // The group is a standalone CKLVRibbonGroup, not one of the ribbon bar's tabs.
        if (c.bInGroup) group.AddControl(pControl);
        EXPECT_EQ(pTheme->GetControlTextColor(pControl), c.clr)
            << c.pBar->GetType() << "/" << c.nType << " " << c.nEnabled << c.nSelected << c.nPressed << c.nStyle
            << c.bInGroup;
    }
}

// With no DC, DrawSeparator only measures: 2 × 2 on a popup and 6 × 6 on a tool bar. Drawn for a
// popup item whose top is y 10, the separator is two lines just above it. They are 0xC5 grey at y
// 8 and 0xF5 grey at y 9, running from the text column to x 149, the item's last column.
TEST(Theme6, PopupSeparatorsAreTwoLinesFromTheTextColumnOrOneColumnBetweenColumns) {
    Theme6Ptr pTheme = MakeTheme6();
    CKLVCommandBar popupBar, toolBar;
    popupBar.m_barType = CKLVCommandBar::barTypePopup;
    EXPECT_EQ(pTheme->DrawSeparator(nullptr, &popupBar, nullptr, FALSE), CSize(2, 2));
    EXPECT_EQ(pTheme->DrawSeparator(nullptr, &toolBar, nullptr, FALSE), CSize(6, 6));

    CKLVControl* pItem = popupBar.GetControls()->Add(CKLVControl::typeButton, 0);
    pItem->m_rcControl = CRect(2, 10, 150, 32);
    pItem->m_rcRow = pItem->m_rcControl;
    Dib dib(160, 40);
    pTheme->DrawSeparator(&dib.m_dc, &popupBar, pItem, TRUE);
    // The text column starts after the item's left edge at 2, the gripper and the text margin; the
    // line begins one pixel before it.
    const int xLeft = 2 + pTheme->GetPopupBarGripperWidth(&popupBar) + pTheme->m_nPopupBarTextMargin - 1;
    EXPECT_EQ(dib.At(xLeft, 8), RGB(0xC5, 0xC5, 0xC5));
    EXPECT_EQ(dib.At(149, 8), RGB(0xC5, 0xC5, 0xC5));
    EXPECT_EQ(dib.At(xLeft, 9), RGB(0xF5, 0xF5, 0xF5));
    // Nothing before xLeft, past the item's right edge, or on the item's own top row is touched.
    EXPECT_EQ(dib.At(xLeft - 1, 8), kBack);
    EXPECT_EQ(dib.At(150, 8), kBack);
    EXPECT_EQ(dib.At(xLeft, 10), kBack);

    // A wrapped item starts a new column, so the separator becomes a one-pixel vertical line at x
    // 0 and no horizontal line is drawn.
    pItem->m_bWrap = TRUE;
    Dib column(160, 40);
    pTheme->DrawSeparator(&column.m_dc, &popupBar, pItem, TRUE);
    EXPECT_EQ(column.At(0, 20), RGB(0xC5, 0xC5, 0xC5));
    EXPECT_EQ(column.At(1, 20), kBack);
    EXPECT_EQ(column.At(20, 8), kBack);
}

// With the skin, the more popup is filled with cell 0 of imgMorePopupFrame and has a rim at x 0.
// Without the skin, the fill must match FillCommandBar pixel for pixel. It must also paint
// something, so the match is not between two blank canvases.
TEST(Theme6, TheMorePopupTakesItsOwnFrameImageOrThePopupBody) {
    commandbars_test::CTestSite site;
    commandbars_test::CTestBar<> bar(&site, CKLVCommandBar::barTypePopup);
    bar.m_barPosition = CKLVCommandBar::barPopup;
    {
        // The block ends the skin's lifetime before the second theme is made below it.
        ThemeSkin skin;
        Theme6Ptr pTheme = MakeTheme6();
        Dib dib(200, 40);
        pTheme->FillMorePopupToolBar(&dib.m_dc, &bar);
        EXPECT_EQ(dib.At(100, 20), ThemeSkin::PartColor(imgMorePopupFrame, 0));
        EXPECT_EQ(dib.At(0, 20), ThemeSkin::kRim);
    }
    Theme6Ptr pTheme = MakeTheme6();   // no skin: theme 2's popup body
    Dib more(200, 40), body(200, 40);
    pTheme->FillMorePopupToolBar(&more.m_dc, &bar);
    pTheme->FillCommandBar(&body.m_dc, &bar);
    EXPECT_FALSE(more.Painted().empty());
    EXPECT_EQ(more.DifferingFrom(body), kNoPixels);
}

// The ribbon face fills exactly the window's 200 × 40 client area from the origin. x 199 and y 39
// are filled, but x 200 and y 40 are not, though the canvas is 220 × 50.
TEST(Theme6, AWindowOnTheRibbonIsFilledWithTheRibbonFace) {
    ThemeSkin skin;
    Theme6Ptr pTheme = MakeTheme6();
    commandbars_test::CTestSite site;
    commandbars_test::CTestBar<> window(&site);   // a 200 x 40 client area
    Dib dib(220, 50);
    pTheme->FillRibbonWindowClient(&dib.m_dc, &window);
    EXPECT_EQ(dib.At(0, 0), ThemeSkin::Key("Ribbon", "RibbonFace"));
    EXPECT_EQ(dib.At(199, 39), ThemeSkin::Key("Ribbon", "RibbonFace"));
    EXPECT_EQ(dib.At(200, 20), kBack);
    EXPECT_EQ(dib.At(100, 40), kBack);
}

// Theme 6 gives a popup bar a window region with one pixel cut from each corner: the four corner
// pixels lie outside it, and their neighbours and the centre inside. A plain tool bar gets no
// region, so GetWindowRgn reports ERROR.
TEST(Theme6, APopupBarIsShownWithItsCornersCutAndAToolBarKeepsItsShape) {
    commandbars_test::CPopupSite site;
    commandbars_test::CPopupCommandBars commandBars(&site);
    // The popup helper registers its test theme as number 0; the other theme tests need the real one.
    CKLVPaintManager::RegisterTheme(0, &CKLVPaintManagerTheme0::Create);
    CKLVPaintManager* pTheme = CKLVPaintManager::CreateThemeObject(6);
    // Metrics are refreshed before the theme is handed to the command bars.
    pTheme->RefreshMetrics();
    commandBars->SetPaintManager(pTheme);
    struct ReleaseBar {
        void operator()(CKLVCommandBar* p) const { p->InternalRelease(); }
    };
    // The popup bar is freed with InternalRelease rather than delete.
    std::unique_ptr<commandbars_test::CWorkAreaPopup, ReleaseBar> pPopup(commandBars.MakePopup({101, 102}));
    // A failed Popup stops the test, since there would be no shown window to ask for a region.
    ASSERT_TRUE(pPopup->Popup(100, 120, nullptr));
    CRect rc;
    pPopup->GetWindowRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    // An empty region for GetWindowRgn to copy the window's region into; it is deleted at the end.
    HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(pPopup->GetSafeHwnd(), hRegion), ERROR);
    const struct {
        int x, y;
        BOOL bIn;
    } points[] = {{0, 0, FALSE}, {w - 1, 0, FALSE}, {0, h - 1, FALSE}, {w - 1, h - 1, FALSE},
                  {1, 0, TRUE},  {0, 1, TRUE},      {w - 1, h - 2, TRUE}, {w / 2, h / 2, TRUE}};
    for (const auto& p : points) EXPECT_EQ(::PtInRegion(hRegion, p.x, p.y) != 0, p.bIn) << p.x << "," << p.y;
    // Tracking is ended before the popup is released at the end of the test.
    pPopup->SetTrackingMode(FALSE);

    commandbars_test::CTestBar<> toolBar(&site);
    pTheme->SetCommandBarRegion(&toolBar);
    // The tool bar's window is asked for a region after SetCommandBarRegion has run for it.
    EXPECT_EQ(::GetWindowRgn(toolBar.GetSafeHwnd(), hRegion), ERROR);
    ::DeleteObject(hRegion);
}

}  // namespace
}  // namespace themes_test
