// SPDX-License-Identifier: Apache-2.0
// The list placeholders on a hidden MDI frame: the window list, the recent files and the tool-bar
// list rebuilt at each layout, their captions, group marks and customise-mode placeholders; the
// simple label, check box and radio button made by the collection.
#include "MenuFrameTestSupport.h"
#include "classlib/OleDocument.h"
#include "classlib/RecentFileList.h"
#include "classlib/View.h"
#include "support/FakeOleObject.h"
#include "toolkit/commandbars/ToolBar.h"
#include "toolkit/commandbars/controls/ControlLabel.h"
#include "toolkit/commandbars/controls/ControlLists.h"

#include <gtest/gtest.h>

#include <string>

using namespace commandbars_test;

namespace {

// Shows its own list instead of the application's.
class CTestRecentFiles : public CKLVControlRecentFileList {
public:
    // Returns the fixture's own list, so each test decides which paths the layout turns into
    // numbered items.
    CRecentFileList* GetRecentFileList() override { return &m_list; }
    // The tests write entries into this list by index, up to ten of them, to reach the two-digit
    // caption "1&0".
    CRecentFileList m_list{CKLVControlRecentFileList::firstRecentFileId, "Recent", "File%d", 12};
};

// Shows the verbs of its own item instead of the active view's selection.
class CTestOleItems : public CKLVControlOleItems {
public:
    // Returns whatever the test stored, so the verb list can be checked without an active view or
    // document.
    COleClientItem* GetSelectedItem() const override { return m_pItem; }
    // Null stands for nothing selected; the layout then adds no verb submenu and hides the
    // placeholder.
    COleClientItem* m_pItem = nullptr;
};

// A document whose selection is one item, noting the view that asked for it.
class CSelectingDocument : public COleDocument {
public:
    // Records the view it was asked with, so a test can tell whether the verb list consulted the
    // active view or never asked at all.
    COleClientItem* GetPrimarySelectedItem(CView* pView) override {
        m_pAskedBy = pView;
        return m_pItem;
    }
    COleClientItem* m_pItem = nullptr;
    // Reset to null before each case so that a value left by an earlier case cannot satisfy the
    // check.
    CView* m_pAskedBy = nullptr;
};

// A minimal concrete view to put into the active MDI child; it draws nothing.
class CPlainView : public CView {
public:
    void OnDraw(CDC*) override {}
};

// Each test gets a hidden MDI frame and one popup bar on its command bars, into which the lists
// and their items are added.
class ControlLists : public ::testing::Test {
protected:
    ControlLists() {
        // The first MDI child id is static and shared by all tests, and one test moves it to 1, so
        // it is set to the same base before every test.
        CKLVControlWindowList::m_nFirstMDIChild = 0xFF00;
        m_pPopup = CKLVPopupBar::CreatePopupBar(m_frame.m_pCommandBars);
    }
    // The destructor body runs before the members are destroyed, so the popup is released while
    // the frame and its command bars still exist.
    ~ControlLists() override { m_pPopup->InternalRelease(); }

    // The collection picks the control's class from the type and id pair, as the first test's
    // table shows.
    CKLVControl* Add(int nType, int nId) { return m_pPopup->GetControls()->Add(nType, nId); }
    // What a layout does to every control, last first.
    void Prepare() {
        CKLVControls* pControls = m_pPopup->GetControls();
        // Walking from the end means items a list inserts after its own index never shift the
        // controls still to be visited.
        for (int i = pControls->GetCount() - 1; i >= 0; --i) pControls->GetAt(i)->PrepareDynamicLayout(0);
    }
    // By default only temporary controls count, which are the items the lists generate; FALSE
    // lists every control's caption.
    std::vector<std::string> Captions(BOOL bTemporaryOnly = TRUE) const {
        std::vector<std::string> captions;
        for (int i = 0; i < m_pPopup->GetControlCount(); ++i) {
            CKLVControl* pControl = m_pPopup->GetControl(i);
            if (!bTemporaryOnly || pControl->IsTemporary()) captions.emplace_back(static_cast<LPCSTR>(pControl->GetCaption()));
        }
        return captions;
    }
    int TemporaryCount() const { return static_cast<int>(Captions().size()); }

    CMenuFrameFixture m_frame;
    CKLVPopupBar* m_pPopup = nullptr;
};

// Each row adds one control and checks which class the collection chose and that the type is kept
// as given.
TEST_F(ControlLists, TheCollectionMakesEachListForItsTypeAndId) {
    struct Case {
        int nType;
        int nId;
        CRuntimeClass* pClass;
    };
    const Case cases[] = {
        {CKLVControl::typeButton, 35000, RUNTIME_CLASS(CKLVControlWindowList)},
        {CKLVControl::typeButton, 59392, RUNTIME_CLASS(CKLVControlToolbars)},
        {CKLVControl::typeButton, 57616, RUNTIME_CLASS(CKLVControlRecentFileList)},
        {CKLVControl::typeButton, 35003, RUNTIME_CLASS(CKLVControlRecentFileList)},
        {CKLVControl::typeLabel, 7, RUNTIME_CLASS(CKLVControlLabel)},
        {CKLVControl::typeCheckBox, 7, RUNTIME_CLASS(CKLVControlCheckBox)},
        {CKLVControl::typeRadioButton, 7, RUNTIME_CLASS(CKLVControlRadioButton)},
    };
    for (const Case& c : cases) {
        CKLVControl* pControl = Add(c.nType, c.nId);
        // ASSERT ends the case on null because the next lines dereference the pointer; the id
        // names the failing row.
        ASSERT_NE(pControl, nullptr) << c.nId;
        EXPECT_EQ(pControl->GetRuntimeClass(), c.pClass) << c.nId;
        EXPECT_EQ(pControl->GetType(), c.nType) << c.nId;
    }
}

// Each case traces the rule: number 0 only doubles the ampersands, 1 to 9 add "&n ", 10 puts the
// mnemonic on its last digit as "1&0", and 11 gets no mnemonic. For example "&&" with 9 becomes
// "&9 &&&&". Empty text still keeps the prefix and its space.
TEST_F(ControlLists, FormatItemCaptionDoublesAmpersandsAndNumbers) {
    struct Case {
        const char* pszText;
        int nNumber;
        const char* pszCaption;
    };
    const Case cases[] = {
        {"a&b", 0, "a&&b"},          {"a&b", 1, "&1 a&&b"}, {"&&", 9, "&9 &&&&"},
        {"tenth", 10, "1&0 tenth"}, {"x", 11, "11 x"},     {"", 3, "&3 "},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CKLVControlRecentFileList::FormatItemCaption(c.pszText, c.nNumber), c.pszCaption) << c.pszText;
}

// Twelve children, but only nine become items, numbered from the first child in order.
TEST_F(ControlLists, TwelveChildrenGiveNineNumberedItemsTheActiveChecked) {
    std::vector<CMDIChildWnd*> children;
    for (int i = 0; i < 12; ++i) {
        children.push_back(m_frame.AddChild(0));
        // Titles such as "doc&1" check that the ampersand is doubled in the caption.
        children.back()->SetWindowText(CString("doc&") + CString(std::to_string(i + 1).c_str()));
    }
    // A long title is read whole.
    const std::string strLong(300, 'x');
    children[1]->SetWindowText(strLong.c_str());
    // The third child is active, so only the item at index 2 is checked.
    m_frame.m_pFrame->MDIActivate(children[2]);
    CKLVControl* pList = Add(CKLVControl::typeButton, 35000);
    // Sets this flag on the placeholder so that the first item's flags can be checked against the
    // others below.
    pList->SetFlags(CKLVControl::flagWrapRow);
    // A second layout must replace the first layout's items, not add to them, so the count stays
    // nine in both rounds.
    for (int nRound = 0; nRound < 2; ++nRound) {
        Prepare();
        ASSERT_EQ(TemporaryCount(), 9) << nRound;
        // The placeholder hides itself while it has items to show.
        EXPECT_FALSE(pList->IsVisible());
        EXPECT_EQ(Captions()[0], "&1 doc&&1");
        EXPECT_EQ(Captions()[1], "&2 " + strLong);
        EXPECT_EQ(Captions()[8], "&9 doc&&9");
        for (int i = 0; i < 9; ++i) {
            // Index 0 is the placeholder itself, so the items start at 1.
            CKLVControl* pItem = m_pPopup->GetControl(1 + i);
            // Item ids run on from the static first id, one per child.
            EXPECT_EQ(pItem->GetId(), 0xFF00 + i);
            // Only the first item opens a group.
            EXPECT_EQ(pItem->GetBeginGroup(), i == 0);
            EXPECT_EQ(pItem->GetChecked(), i == 2);
            EXPECT_EQ(pItem->GetFlags(), i == 0 ? 0x88u : 0x08u);
            EXPECT_EQ(pItem->m_nHelpId, 0xEF1F);
        }
    }
    // A hidden child is skipped, the numbering goes on without it.
    children[0]->ShowWindow(SW_HIDE);
    Prepare();
    ASSERT_EQ(TemporaryCount(), 9);
    // Ids follow each child's place, so the first shown item keeps the hidden child's successor
    // id, while the captions are numbered from 1 again.
    EXPECT_EQ(m_pPopup->GetControl(1)->GetId(), 0xFF01);
    EXPECT_EQ(Captions()[0], "&1 " + strLong);
}

// The popup's own dynamic layout prepares the list, with no call to Prepare here.
TEST_F(ControlLists, AMenuLayoutPutsTheCurrentWindowsIn) {
    Add(CKLVControl::typeButton, 100);
    Add(CKLVControl::typeButton, 35000);
    m_frame.AddChild(0)->SetWindowText("one");
    m_pPopup->CalcDynamicLayout(0, 0);
    // Three controls: the plain button, the placeholder and the one child's item.
    EXPECT_EQ(m_pPopup->GetControlCount(), 3);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"&1 one"}));
    m_frame.AddChild(0)->SetWindowText("two");
    m_pPopup->CalcDynamicLayout(0, 0);
    // The second layout picks up the new child and does not repeat "one".
    EXPECT_EQ(Captions(), (std::vector<std::string>{"&1 one", "&2 two"}));
}

// An MDI client created with 1 as its first child id; the window list reads that id and stores it
// in the static first id, as the check after Prepare shows.
TEST_F(ControlLists, AClientNumberingItsChildrenFromOneMovesTheFirstId) {
    CLIENTCREATESTRUCT ccs = {nullptr, 1};
    const HWND hClient = ::CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 200, 200,
                                           m_frame.m_hFrame, nullptr, ::GetModuleHandleA(nullptr), &ccs);
    ASSERT_NE(hClient, nullptr);
    // The frame's own client is kept and put back at the end, so the frame's teardown finds it
    // again.
    const HWND hOwnClient = m_frame.m_pFrame->m_hWndMDIClient;
    // Children added after this go into the new client, as the captions and ids below show.
    m_frame.m_pFrame->m_hWndMDIClient = hClient;
    m_frame.AddChild(0)->SetWindowText("first");
    m_frame.AddChild(0)->SetWindowText("second");
    Add(CKLVControl::typeButton, 35000);
    Prepare();
    EXPECT_EQ(CKLVControlWindowList::m_nFirstMDIChild, 1u);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"&1 first", "&2 second"}));
    EXPECT_EQ(m_pPopup->GetControl(1)->GetId(), 1);
    ::DestroyWindow(hClient);
    m_frame.m_pFrame->m_hWndMDIClient = hOwnClient;
}

// A non-temporary control placed right after the list must survive every rebuild. Two layouts
// check that the second one removes only the first one's items.
TEST_F(ControlLists, TheWindowListLeavesOtherControlsThatFollowIt) {
    CKLVControl* pList = Add(CKLVControl::typeButton, 35000);
    Add(CKLVControl::typeButton, 0xFF10);
    m_frame.AddChild(0);
    Prepare();
    Prepare();
    ASSERT_EQ(m_pPopup->GetControlCount(), 3);
    EXPECT_EQ(m_pPopup->GetControl(0), pList);
    EXPECT_TRUE(m_pPopup->GetControl(1)->IsTemporary());
    EXPECT_EQ(m_pPopup->GetControl(2)->GetId(), 0xFF10);
    EXPECT_FALSE(m_pPopup->GetControl(2)->IsTemporary());
}

TEST_F(ControlLists, RecentFilesAreNumberedWithAmpersandsDoubled) {
    struct Case {
        const char* pszName;
        BOOL bPlaceholderFirst;
        int nFiles;
    };
    const Case cases[] = {{"after another item", FALSE, 10}, {"first of its bar", TRUE, 10}, {"none", FALSE, 0}};
    for (const Case& c : cases) {
        // Each case starts from an empty popup.
        m_pPopup->GetControls()->RemoveAll();
        // Whether anything precedes the placeholder decides whether its first item begins a group.
        if (!c.bPlaceholderFirst) Add(CKLVControl::typeButton, 100);
        auto* pRecent = new CTestRecentFiles;
        m_pPopup->GetControls()->Add(pRecent, CKLVControlRecentFileList::firstRecentFileId);
        // "R&D" in each path checks the ampersand doubling, and ten files reach the two-digit
        // caption.
        for (int i = 0; i < c.nFiles; ++i) pRecent->m_list[i] = CString(("C:\\R&D\\file" + std::to_string(i + 1)).c_str());
        Prepare();
        Prepare();
        const std::vector<std::string> captions = Captions();
        ASSERT_EQ(static_cast<int>(captions.size()), c.nFiles) << c.pszName;
        // With no files the placeholder stays visible but disabled, and no items are added.
        if (c.nFiles == 0) {
            EXPECT_TRUE(pRecent->IsVisible()) << c.pszName;
            EXPECT_FALSE(pRecent->GetEnabled()) << c.pszName;
            continue;
        }
        EXPECT_FALSE(pRecent->IsVisible()) << c.pszName;
        EXPECT_EQ(captions[0], "&1 C:\\R&&D\\file1") << c.pszName;
        EXPECT_EQ(captions[9], "1&0 C:\\R&&D\\file10") << c.pszName;
        // The items sit right after the placeholder, whatever its index.
        CKLVControl* pFirst = m_pPopup->GetControl(pRecent->GetIndex() + 1);
        EXPECT_EQ(pFirst->GetId(), CKLVControlRecentFileList::firstRecentFileId) << c.pszName;
        EXPECT_EQ(pFirst->GetBeginGroup(), !c.bPlaceholderFirst) << c.pszName;
        // The tenth item's id is the first recent-file id plus nine.
        EXPECT_EQ(m_pPopup->GetControl(pRecent->GetIndex() + 10)->GetId(), CKLVControlRecentFileList::firstRecentFileId + 9);
    }
}

// After a normal layout has made items, a layout in customise mode removes all of them and leaves
// every placeholder visible. The mode is switched back before the checks.
TEST_F(ControlLists, InCustomizeModeEachListIsItsOwnPlaceholder) {
    m_frame.AddChild(0);
    Add(CKLVControl::typeButton, 35000);
    Add(CKLVControl::typeButton, 59392);
    auto* pRecent = new CTestRecentFiles;
    m_pPopup->GetControls()->Add(pRecent, CKLVControlRecentFileList::firstRecentFileId);
    pRecent->m_list[0] = "C:\\one";
    // A bar on the command bars gives the tool-bar list something to show.
    m_frame.m_pCommandBars->Add("Standard", CKLVCommandBar::barTop);
    Prepare();
    EXPECT_GT(TemporaryCount(), 0);
    m_frame.m_pCommandBars->m_bCustomizeMode = TRUE;
    Prepare();
    m_frame.m_pCommandBars->m_bCustomizeMode = FALSE;
    EXPECT_EQ(TemporaryCount(), 0);
    for (int i = 0; i < m_pPopup->GetControlCount(); ++i) EXPECT_TRUE(m_pPopup->GetControl(i)->IsVisible()) << i;
}

TEST_F(ControlLists, TheSelectedItemsVerbsComeAsOneSubmenuAfterThePlaceholder) {
    using testsupport::CFakeOleObject;
    const DWORD kOnMenu = OLEVERBATTRIB_ONCONTAINERMENU;
    CKLVControl* pMade = Add(CKLVControl::typeButton, CKLVControlOleItems::firstVerbId);
    // Type and id alone make a plain button, so the verb list is added directly in the next lines.
    EXPECT_EQ(pMade->GetRuntimeClass(), RUNTIME_CLASS(CKLVControlButton)) << "only the placeholder caption names it";
    auto* pVerbs = new CTestOleItems;
    m_pPopup->GetControls()->Add(pVerbs, CKLVControlOleItems::firstVerbId);
    COleClientItem item;
    // Two verbs, both marked for the container menu.
    auto* pObject = new CFakeOleObject(L"Sheet", {{0, L"&Edit", kOnMenu}, {1, L"&Open", kOnMenu}});
    item.SetObject(pObject);
    // The test's own reference is dropped once the item has been given the object.
    pObject->Release();

    Prepare();
    EXPECT_TRUE(Captions().empty()) << "nothing selected";
    EXPECT_FALSE(pVerbs->IsVisible());
    pVerbs->m_pItem = &item;
    Prepare();
    // One caption built from the object's short name; the verbs themselves go into the submenu.
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Sheet &Object"}));
    CKLVControl* pSubmenu = m_pPopup->GetControl(pVerbs->GetIndex() + 1);
    EXPECT_EQ(pSubmenu->GetType(), CKLVControl::typePopup);
    // The submenu carries this parameter string.
    EXPECT_STREQ(pSubmenu->GetParameter(), "OLEMENUPOPUP");
    CKLVCommandBar* pVerbBar = pSubmenu->GetCommandBar();
    ASSERT_NE(pVerbBar, nullptr);
    ASSERT_EQ(pVerbBar->GetControlCount(), 2);
    // Verb ids are the first verb id plus the verb's index.
    EXPECT_EQ(pVerbBar->GetControl(1)->GetId(), CKLVControlOleItems::firstVerbId + 1);
    EXPECT_STREQ(pVerbBar->GetControl(1)->GetCaption(), "&Open");
    // Another layout removes the previous submenu before adding its own, so exactly one remains.
    Prepare();
    EXPECT_EQ(TemporaryCount(), 1) << "last layout's submenu went";

    // An item active in place, or with one verb (a command, no submenu), gives none.
    item.m_nItemState = COleClientItem::activeState;
    Prepare();
    EXPECT_EQ(TemporaryCount(), 0);
    auto* pSingle = new CFakeOleObject(L"Sheet", {{0, L"&Edit", kOnMenu}});
    item.SetObject(pSingle);
    pSingle->Release();
    Prepare();
    EXPECT_EQ(TemporaryCount(), 0);
    // Cleared before the local item is destroyed, so the control, which lives until the popup is
    // released, keeps no pointer to it.
    pVerbs->m_pItem = nullptr;
}

// Without an override, the verbs come from the document of the active child's active view, through
// its primary selection.
TEST_F(ControlLists, TheVerbsAreThoseOfTheItemSelectedInTheActiveChildsView) {
    using testsupport::CFakeOleObject;
    CMenu menu;
    menu.CreatePopupMenu();
    // A menu item with this caption and the first verb id loads as the verb list, which the assert
    // checks.
    menu.AppendMenu(MF_STRING, CKLVControlOleItems::firstVerbId, "<<OLE VERBS GO HERE>>");
    m_pPopup->LoadMenu(&menu);
    ASSERT_EQ(m_pPopup->GetControl(0)->GetRuntimeClass(), RUNTIME_CLASS(CKLVControlOleItems));
    COleClientItem item;
    auto* pObject = new CFakeOleObject(L"Sheet", {{0, L"&Edit", OLEVERBATTRIB_ONCONTAINERMENU},
                                                  {1, L"&Open", OLEVERBATTRIB_ONCONTAINERMENU}});
    item.SetObject(pObject);
    pObject->Release();

    CMDIChildWnd* pChild = m_frame.AddChild(300);
    auto* pDocument = new CSelectingDocument;   // goes with its last view
    auto* pView = new CPlainView;
    // The view is created as the child frame's first pane.
    ASSERT_TRUE(pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), pChild, AFX_IDW_PANE_FIRST));
    pDocument->AddView(pView);
    pChild->SetActiveView(pView);
    // The child is activated so that the frame reports it as its active frame.
    m_frame.m_pFrame->MDIActivate(pChild);
    ASSERT_EQ(m_frame.m_pFrame->GetActiveFrame(), pChild);

    const struct {
        const char* pszName;
        COleClientItem* pSelected;
        BOOL bViewActive;
        std::vector<std::string> captions;
    } cases[] = {{"nothing selected", nullptr, TRUE, {}},
                 {"an item selected", &item, TRUE, {"Sheet &Object"}},
                 {"no active view", &item, FALSE, {}}};
    for (const auto& c : cases) {
        pDocument->m_pItem = c.pSelected;
        pDocument->m_pAskedBy = nullptr;
        pChild->SetActiveView(c.bViewActive ? pView : nullptr);
        Prepare();
        EXPECT_EQ(Captions(), c.captions) << c.pszName;
        EXPECT_EQ(pDocument->m_pAskedBy, c.bViewActive ? pView : nullptr) << c.pszName;
    }
    // The selection is cleared before the child window, which takes its view and document with it,
    // is destroyed.
    pDocument->m_pItem = nullptr;
    pChild->DestroyWindow();
}

TEST_F(ControlLists, TheToolBarListChecksShownBarsAndTogglesThem) {
    // The ampersand in the name checks that the caption doubles it.
    CKLVCommandBar* pStandard = m_frame.m_pCommandBars->Add("Standard & More", CKLVCommandBar::barTop);
    CKLVCommandBar* pHidden = m_frame.m_pCommandBars->Add("Hidden", CKLVCommandBar::barTop);
    auto* pUnlisted = static_cast<CKLVToolBar*>(m_frame.m_pCommandBars->Add("Unlisted", CKLVCommandBar::barTop));
    ASSERT_TRUE(pStandard && pHidden && pUnlisted);
    pHidden->SetVisible(FALSE);
    // A bar with this flag cleared is left out of the list, so only two items appear.
    pUnlisted->m_bContextMenuPresent = FALSE;
    CKLVControl* pList = Add(CKLVControl::typeButton, 59392);
    // The group mark set on the placeholder passes to the first item.
    pList->SetBeginGroup(TRUE);
    Prepare();
    Prepare();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Standard && More", "Hidden"}));
    CKLVControl* pFirst = m_pPopup->GetControl(1);
    CKLVControl* pSecond = m_pPopup->GetControl(2);
    EXPECT_TRUE(pFirst->GetBeginGroup());
    EXPECT_TRUE(pFirst->GetChecked());
    EXPECT_FALSE(pSecond->GetChecked());
    // The tag holds the bar's index among the command bars, which execution uses to find the bar.
    EXPECT_EQ(static_cast<int>(pSecond->m_nTag), m_frame.m_pCommandBars->FindIndex(pHidden));
    // Executing the unchecked item shows its bar.
    pSecond->OnExecute();
    EXPECT_TRUE(pHidden->IsVisible());
}

TEST_F(ControlLists, ALabelIsNeverSelectedNorExecuted) {
    CKLVControl* pLabel = Add(CKLVControl::typeLabel, 300);
    EXPECT_EQ(pLabel->GetFlags(), 0x1Au);
    // A label ignores the request to be selected.
    pLabel->SetSelected(TRUE);
    EXPECT_FALSE(pLabel->GetSelected());
    pLabel->OnClick(TRUE);
    pLabel->OnClick(FALSE, CPoint(1, 1));
    // Neither click sends a command to the frame.
    EXPECT_TRUE(m_frame.m_pFrame->m_commands.empty());
}

}  // namespace
