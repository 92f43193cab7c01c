// SPDX-License-Identifier: Apache-2.0
// The editor options sheet on a view of a small MDI program: its caption and pages, and the
// Edit page's validation, Apply (every setting saved, the open control changed) and Cancel.
// The sheet is made modeless and driven by messages.
#include "SyntaxEditMdiHost.h"
#include "toolkit/syntaxedit/options/SyntaxEditPropertiesDlg.h"

namespace {

class PropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pDoc = m_host.pPlain->OpenDocumentFile(nullptr);
        ASSERT_NE(m_pDoc, nullptr);
        m_pView = SyntaxMdiHost::Views(m_pDoc).front();
        m_pCtrl = m_pView->GetEditCtrl();
        // The font is recorded before any test runs because it outlives the host. TearDown puts it
        // back so a test that applies the font page cannot change the font that later tests start
        // with.
        GetPaintManager()->GetTextFont()->GetLogFont(&m_lfEditor);
    }
    void OpenSheet() {
        // Create is used instead of a modal run, so the call returns and the test can drive the
        // pages with messages. The sheet gets the view both as its subject and as its parent.
        m_pSheet = std::make_unique<CKLVSyntaxEditPropertiesDlg>(m_pView);
        ASSERT_TRUE(m_pSheet->Create(m_pView));
    }
    void TearDown() override {
        // Destroyed only when a sheet was made and still has a window. Tests that never call
        // OpenSheet leave m_pSheet empty.
        if (m_pSheet && m_pSheet->m_hWnd) m_pSheet->DestroyWindow();
        GetPaintManager()->SetFont(m_lfEditor, FALSE);   // the profile is emptied, the font stays
    }
    HWND Page() { return m_pSheet->GetActivePage()->m_hWnd; }
    // The box is checked first and BN_CLICKED is sent afterwards, the way a real click arrives, so
    // the page's handler already sees the new state when it runs.
    void Click(int nID, BOOL bCheck) {
        ::CheckDlgButton(Page(), nID, bCheck ? BST_CHECKED : BST_UNCHECKED);
        ::SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(Page(), nID)));
    }
    // Only the text of the field on the active page changes. The page reads it when Apply
    // validates or saves.
    void Type(int nID, const char* text) { ::SetDlgItemTextA(Page(), nID, text); }
    // Pending messages are pumped after the press, so anything the press posted is handled before
    // the test looks at the results.
    void Press(int nButton) {
        m_pSheet->PressButton(nButton);
        classlib_test::PumpPending();
    }
    // The default of -1 can only come back for a key that was never written to the Settings
    // section. The tests use -1 to mean that nothing was saved.
    int Setting(const char* key) { return static_cast<int>(m_host.app.GetProfileInt("Settings", key, -1)); }
    // Reads a tab caption through TCM_GETITEMA into a 64-byte buffer. A longer caption would come
    // back cut short.
    std::string TabText(int nIndex) {
        char text[64] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        m_pSheet->GetTabControl()->SendMessage(TCM_GETITEMA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&item));
        return text;
    }

    SyntaxMdiHost m_host;
    CDocument* m_pDoc = nullptr;
    CRecordingSyntaxView* m_pView = nullptr;
    CKLVSyntaxEditCtrl* m_pCtrl = nullptr;
    std::unique_ptr<CKLVSyntaxEditPropertiesDlg> m_pSheet;
    LOGFONTA m_lfEditor{};
};

// The sheet opens on page 0, which is the Edit page. It carries the caption "Edit Options" and
// exactly three tabs in this order.
TEST_F(PropertiesTest, OpensOnTheEditPageUnderItsCaption) {
    OpenSheet();
    EXPECT_EQ(m_pSheet->GetActiveIndex(), 0);
    EXPECT_EQ(m_pSheet->GetActivePage(), &m_pSheet->m_pageEdit);
    CString strCaption;
    m_pSheet->GetWindowText(strCaption);
    EXPECT_EQ(std::string(strCaption), "Edit Options");
    const std::vector<std::string> tabs = {"Editor", "Editor Font", "Syntax Color"};
    ASSERT_EQ(m_pSheet->GetPageCount(), static_cast<int>(tabs.size()));
    for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(TabText(static_cast<int>(i)), tabs[i]);
}

// Both 0 and 65 lie outside the accepted range. For each of them Apply must raise a message box,
// keep the control's tab size at 4 and leave TabSize unwritten.
TEST_F(PropertiesTest, EditPageRefusesTabSizesOutOfRange) {
    OpenSheet();
    for (const char* text : {"0", "65"}) {
        // The boxes are cleared on each pass, so the box counted for "65" cannot be the one left
        // over from "0".
        m_host.app.m_boxes.clear();
        // Field 108 takes the tab size. Typing "8" here gives the control a tab size of 8 in the
        // Apply test below.
        Type(108, text);
        Press(PSBTN_APPLYNOW);
        EXPECT_FALSE(m_host.app.m_boxes.empty()) << text;
        EXPECT_EQ(m_pCtrl->GetTabSize(), 4) << text;
        EXPECT_EQ(Setting("TabSize"), -1) << text;
    }
}

// The control's defaults are confirmed first. The test then changes four settings and checks that
// nothing reaches the control until Apply, after which both the control and all ten profile keys
// reflect the page.
TEST_F(PropertiesTest, EditPageApplyWritesEverySettingAndChangesTheControl) {
    ASSERT_TRUE(m_pCtrl->GetLineNumbers());
    ASSERT_TRUE(m_pCtrl->GetWideCaret());   // the setting, though the caret is thin outside overwrite mode
    OpenSheet();
    Type(108, "8");
    Click(102, FALSE);   // line numbers off
    Click(107, TRUE);    // insert spaces
    Click(112, FALSE);   // no automatic reload
    // Changes stay in the page until Apply. The control still shows a tab size of 4 with line
    // numbers on.
    EXPECT_EQ(m_pCtrl->GetTabSize(), 4) << "nothing before Apply";
    EXPECT_TRUE(m_pCtrl->GetLineNumbers());
    Press(PSBTN_APPLYNOW);
    // No message box appeared, so "8" passed validation.
    EXPECT_TRUE(m_host.app.m_boxes.empty());
    EXPECT_EQ(m_pCtrl->GetTabSize(), 8);
    EXPECT_FALSE(m_pCtrl->GetLineNumbers());
    EXPECT_TRUE(m_pCtrl->GetTabWithSpace());
    EXPECT_TRUE(m_pCtrl->GetWideCaret()) << "a wide-caret setting is kept when the caret is thin now";
    // Apply writes every key, including the ones the test left alone: the scroll bars, syntax
    // colour, auto indent, margin and wide caret are saved as 1.
    const struct {
        const char* key;
        int nValue;
    } expected[] = {{"HScrollBar", 1}, {"VScrollBar", 1}, {"SyntaxColor", 1}, {"AutoIndent", 1},
                    {"SelMargin", 1},  {"LineNumbers", 0}, {"WideCaret", 1},  {"TabSize", 8},
                    {"TabWithSpace", 1}, {"AutoReload", 0}};
    for (const auto& e : expected) EXPECT_EQ(Setting(e.key), e.nValue) << e.key;
}

// Cancel drops the tab size, line-number and box 111 changes. The control keeps 4 and line
// numbers, and none of the four keys is written.
TEST_F(PropertiesTest, EditPageCancelChangesNothing) {
    OpenSheet();
    Type(108, "12");
    Click(102, FALSE);
    Click(111, TRUE);
    Press(PSBTN_CANCEL);
    EXPECT_EQ(m_pCtrl->GetTabSize(), 4);
    EXPECT_TRUE(m_pCtrl->GetLineNumbers());
    for (const char* key : {"TabSize", "LineNumbers", "WideCaret", "AutoReload"}) EXPECT_EQ(Setting(key), -1) << key;
}

// Activating page 1 creates the font page's window and controls before the caller touches them.
// EXPECT_TRUE records a failed switch without stopping the test.
CKLVSyntaxEditPropertiesPageFont& FontPage(CKLVSyntaxEditPropertiesDlg& sheet) {
    EXPECT_TRUE(sheet.SetActivePage(1));
    return sheet.m_pageFont;
}

std::vector<std::string> Items(CComboBox& combo) { return ItemTexts(combo.m_hWnd, true); }

// Every face in the list is created at height -13 and its metrics are read on a screen DC to
// confirm it is fixed-pitch. The first TrueType face is then chosen, to check the size list and
// the page font.
TEST_F(PropertiesTest, FontPageListsFixedPitchFacesOnly) {
    OpenSheet();
    CKLVSyntaxEditPropertiesPageFont& page = FontPage(*m_pSheet);
    const std::vector<std::string> faces = Items(page.m_cmbFace);
    ASSERT_FALSE(faces.empty());
    // Passing a null window gives a DC for the whole screen.
    CClientDC dc(nullptr);
    std::string trueTypeFace;
    for (const std::string& face : faces) {
        LOGFONTA lf{};
        lf.lfHeight = -13;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        CFont* pOld = dc.SelectObject(&font);
        TEXTMETRICA tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        // The bit set means a variable pitch.
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << face;
        // Only the first TrueType face found is kept, for the selection step below.
        if ((tm.tmPitchAndFamily & TMPF_TRUETYPE) && trueTypeFace.empty()) trueTypeFace = face;
    }
    // Without such a face there is nothing to select, so the rest of the test is skipped instead
    // of failing.
    if (trueTypeFace.empty()) GTEST_SKIP() << "no fixed-pitch TrueType face on this system";
    page.m_cmbFace.SetCurSel(page.m_cmbFace.FindStringExact(-1, trueTypeFace.c_str()));
    // SetCurSel does not notify the parent, so the CBN_SELCHANGE for control 101 is sent by hand.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE), reinterpret_cast<LPARAM>(page.m_cmbFace.m_hWnd));
    // For a TrueType face the size list holds these sixteen point sizes, in this order.
    const std::vector<std::string> standard = {"8", "9", "10", "11", "12", "14", "16", "18",
                                               "20", "22", "24", "26", "28", "36", "48", "72"};
    EXPECT_EQ(Items(page.m_cmbSize), standard) << trueTypeFace;
    LOGFONT lf;
    // The page's LOGFONT follows the chosen face straight away, before any Apply.
    page.GetPageLogFont(lf);
    EXPECT_EQ(std::string(lf.lfFaceName), trueTypeFace);
}

// A size, style index 1 and four colours are chosen. The page font must already be bold while the
// paint manager is still unchanged. After Apply, the profile, the paint manager and the control
// must all hold the new font and colours.
TEST_F(PropertiesTest, FontPageApplySavesTheFontAndColoursThePaintManagerUses) {
    OpenSheet();
    CKLVSyntaxEditPropertiesPageFont& page = FontPage(*m_pSheet);
    // Each choice is a selection followed by the CBN_SELCHANGE the page listens for, because
    // setting the selection alone sends no notification.
    auto choose = [&](CComboBox& combo, int nID, int nIndex) {
        combo.SetCurSel(nIndex);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
    };
    // Falls back to the first entry when "14" is missing, so the test still applies some size and
    // compares heights.
    choose(page.m_cmbSize, 105, page.m_cmbSize.FindStringExact(-1, "14") >= 0 ? page.m_cmbSize.FindStringExact(-1, "14") : 0);
    choose(page.m_cmbStyle, 103, 1);   // "Bold"
    choose(page.m_cmbText, 106, page.m_cmbText.FindColor(RGB(255, 0, 0)));
    choose(page.m_cmbBack, 108, page.m_cmbBack.FindColor(RGB(255, 255, 0)));
    choose(page.m_cmbSelText, 110, page.m_cmbSelText.FindColor(RGB(0, 0, 128)));
    choose(page.m_cmbSelBack, 112, page.m_cmbSelBack.FindColor(RGB(0, 255, 255)));
    LOGFONT lfPage;
    page.GetPageLogFont(lfPage);
    EXPECT_EQ(lfPage.lfWeight, FW_BOLD);
    // colors is a reference. The inEffect values below are read after Apply, from the same object,
    // so they show what the paint manager uses at that point.
    const CKLVSyntaxEditTextColors& colors = GetPaintManager()->GetColors();
    EXPECT_NE(static_cast<COLORREF>(colors.crText), RGB(255, 0, 0)) << "nothing before Apply";
    Press(PSBTN_APPLYNOW);

    const struct {
        const char* key;
        COLORREF clr;
        COLORREF inEffect;
    } expected[] = {{"ColorText", RGB(255, 0, 0), colors.crText},
                    {"ColorBack", RGB(255, 255, 0), colors.crBack},
                    {"ColorHiliteText", RGB(0, 0, 128), colors.crSelText},
                    {"ColorHiliteBack", RGB(0, 255, 255), colors.crSelBack}};
    for (const auto& e : expected) {
        // Each colour is stored as an integer profile value and compared as a COLORREF. For
        // example, ColorText must read back as RGB(255, 0, 0).
        EXPECT_EQ(static_cast<COLORREF>(Setting(e.key)), e.clr) << e.key;
        EXPECT_EQ(e.inEffect, e.clr) << e.key;
    }
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    // The font is stored as a binary LOGFONTA under "LogFont". The buffer GetProfileBinary returns
    // belongs to the caller and is freed with delete[].
    ASSERT_TRUE(m_host.app.GetProfileBinary("Settings", "LogFont", &pData, &nBytes));
    ASSERT_EQ(nBytes, sizeof(LOGFONTA));
    LOGFONTA lfSaved;
    memcpy(&lfSaved, pData, sizeof(lfSaved));
    delete[] pData;
    EXPECT_EQ(lfSaved.lfHeight, lfPage.lfHeight);
    EXPECT_EQ(lfSaved.lfWeight, FW_BOLD);
    LOGFONTA lfEditor;
    GetPaintManager()->GetTextFont()->GetLogFont(&lfEditor);
    EXPECT_EQ(lfEditor.lfHeight, lfPage.lfHeight);
    EXPECT_EQ(lfEditor.lfWeight, FW_BOLD);
    // WM_GETFONT must return the paint manager's own font handle, so the open control draws with
    // the applied font.
    EXPECT_EQ(reinterpret_cast<HFONT>(m_pCtrl->SendMessage(WM_GETFONT)), GetPaintManager()->GetTextFont()->m_hObject);
}

// The drop-down list of a combo box: the tip over the item under the pointer, drawn by the combo
// box's own item drawing for the colour lists; and a choice made with the mouse, whose press and
// release see the same selection, still taken.
struct DroppedList {
    // Drops the list open and forces it to paint at once. Only after that does it read the tip's
    // list handle, which stays null if the tip was never given the list.
    explicit DroppedList(CKLVSyntaxEditTipComboBox& combo) : combo(combo) {
        combo.ShowDropDown(TRUE);
        // Painted now, whenever the system would have: painting asks for the list's colours.
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (::GetComboBoxInfo(combo.m_hWnd, &info))
            ::RedrawWindow(info.hwndList, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        hList = combo.GetTip().GetList();
    }
    // Closing the list in the destructor also covers a test that stops early on a failed
    // assertion.
    ~DroppedList() { combo.ShowDropDown(FALSE); }
    // LB_GETITEMRECT gives the item's rectangle in list coordinates. The point returned sits 4
    // pixels in from its left edge, halfway down.
    CPoint ItemPoint(int nItem) const {
        CRect rc;
        ::SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc));
        return CPoint(rc.left + 4, rc.CenterPoint().y);
    }
    void Send(UINT message, WPARAM wParam, CPoint pt) const { ::SendMessageA(hList, message, wParam, MAKELPARAM(pt.x, pt.y)); }
    CKLVSyntaxEditTipComboBox& combo;
    HWND hList = nullptr;
};

// Hovering over item 1 must make the tip show that item. A press and release at the same point
// must leave no pending selection change. After the notification, the page font must be bold.
TEST_F(PropertiesTest, FontPageComboTakesAChoiceMadeWithTheMouse) {
    OpenSheet();
    CKLVSyntaxEditPropertiesPageFont& page = FontPage(*m_pSheet);
    DroppedList list(page.m_cmbStyle);
    ASSERT_TRUE(list.hList) << "the tip serves the list once it asks for its colours";
    const CPoint pt = list.ItemPoint(1);   // "Bold"
    list.Send(WM_MOUSEMOVE, 0, pt);
    EXPECT_EQ(page.m_cmbStyle.GetTip().GetShownItem(), 1);
    list.Send(WM_LBUTTONDOWN, MK_LBUTTON, pt);
    list.Send(WM_LBUTTONUP, 0, pt);
    classlib_test::PumpPending();
    EXPECT_FALSE(page.m_cmbStyle.GetTip().IsSelectionChanged()) << "the selection followed the pointer";
    // The page reads the style on CBN_SELCHANGE, sent here by hand as in the other font tests.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(103, CBN_SELCHANGE), reinterpret_cast<LPARAM>(page.m_cmbStyle.m_hWnd));
    LOGFONT lf;
    page.GetPageLogFont(lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

// The red entry is hovered and the tip is drawn on a canvas filled with RGB(1, 2, 3), so every red
// pixel counted comes from the tip. More than 20 such pixels are taken as the swatch, and a wheel
// turn must then hide the tip.
TEST_F(PropertiesTest, ColourListTipDrawsTheItemWithItsSwatch) {
    OpenSheet();
    CKLVSyntaxEditPropertiesPageFont& page = FontPage(*m_pSheet);
    DroppedList list(page.m_cmbText);
    ASSERT_TRUE(list.hList);
    const int nRed = page.m_cmbText.FindColor(RGB(255, 0, 0));
    ::SendMessageA(list.hList, LB_SETTOPINDEX, static_cast<WPARAM>(nRed), 0);
    list.Send(WM_MOUSEMOVE, 0, list.ItemPoint(nRed));
    CKLVSyntaxEditListBoxTipWnd& tip = page.m_cmbText.GetTip();
    ASSERT_EQ(tip.GetShownItem(), nRed);
    EXPECT_TRUE(tip.IsWindowVisible());
    CRect rc;
    tip.GetClientRect(&rc);
    MemoryCanvas canvas(rc.Width(), rc.Height());
    canvas.dc.FillSolidRect(&rc, RGB(1, 2, 3));
    tip.Draw(&canvas.dc);
    const int nRedPixels = CountColor(canvas.dc, rc, RGB(255, 0, 0));
    EXPECT_GT(nRedPixels, 20) << "the red swatch";
    list.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), list.ItemPoint(nRed));
    EXPECT_FALSE(tip.IsWindowVisible()) << "a wheel turn hides it";
}

}  // namespace
