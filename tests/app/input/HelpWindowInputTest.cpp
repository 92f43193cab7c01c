// SPDX-License-Identifier: Apache-2.0
// The help window used by hand: Help Topics from the menu's keys opens the contents whatever has
// the focus, a click on a link follows it and a click on Back returns, a word typed into the search
// field and Enter list the pages that hold it, and Contents lists them all again.
#include "input/InputTest.h"

#include <richedit.h>

#include <algorithm>

using namespace apptest;
using testsupport::ScreenInput;

namespace {

class HelpWindowInputTest : public InputTest {
protected:
    void SetUp() override {
        // The program's own window, wherever a system viewer could draw the pages too.
        CMainFrame::s_pfnHtmlHelp = [](HWND, LPCSTR) -> BOOL { return FALSE; };
        InputTest::SetUp();
    }
    CHelpWindow& Help() const { return Frame().GetHelpWindow(); }
    HWND Control(UINT nID) const { return ::GetDlgItem(Help().GetSafeHwnd(), static_cast<int>(nID)); }
    bool Shows(const std::string& strPage) const {
        return Help().GetSafeHwnd() && ::IsWindowVisible(Help().GetSafeHwnd()) && Help().GetPage() == strPage;
    }
    // The first link to another page that shows in the view; its index, or -1.
    int VisibleLink(POINT& ptClient) const {
        const HWND hText = Control(CHelpWindow::idText);
        RECT rcText{};
        ::GetClientRect(hText, &rcText);
        const std::vector<std::string> links = Help().GetLinks();
        for (size_t i = 0; i < links.size(); ++i) {
            if (links[i].find(".html") == std::string::npos || links[i].find("index.html") == 0) continue;
            POINTL pt{};
            ::SendMessageW(hText, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), Help().GetLinkStart(i) + 1);
            ptClient = POINT{pt.x + 2, pt.y + 6};
            if (::PtInRect(&rcText, ptClient) && ptClient.y + 10 < rcText.bottom) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(HelpWindowInputTest, HelpTopicsOpensTheContentsAndBackReturnsFromAFollowedLink) {
    // The Output pane has the focus and a page of its own: Help Topics still opens the contents.
    ASSERT_TRUE(ScreenInput::keys("alt+h t"));
    ASSERT_TRUE(PumpAppUntil([&] { return Shows("index.html"); }, 60000)) << Help().GetPage();
    const std::vector<std::string> contents = Help().GetListedPages();
    ASSERT_GT(contents.size(), 5u);
    EXPECT_FALSE(::IsWindowEnabled(Control(CHelpWindow::idBack))) << "nothing to go back to";

    POINT ptLink{};
    const int nLink = VisibleLink(ptLink);
    ASSERT_GE(nLink, 0) << "no link to a page shows on the start page";
    const std::string strTarget = Help().GetLinks()[static_cast<size_t>(nLink)];
    ASSERT_TRUE(ScreenInput::clickClient(Control(CHelpWindow::idText), ptLink));
    ASSERT_TRUE(PumpAppUntil([&] { return Help().GetPage() != "index.html"; }, 60000));
    EXPECT_EQ(Help().GetPage(), strTarget.substr(0, strTarget.find('#')));
    EXPECT_TRUE(::IsWindowEnabled(Control(CHelpWindow::idBack)));

    ASSERT_TRUE(ScreenInput::clickCentre(Control(CHelpWindow::idBack)));
    ASSERT_TRUE(PumpAppUntil([&] { return Shows("index.html"); }, 60000)) << Help().GetPage();
    EXPECT_FALSE(::IsWindowEnabled(Control(CHelpWindow::idBack)));
    EXPECT_EQ(Help().GetListedPages(), contents);
    EXPECT_TRUE(Record().boxes.empty()) << Record().boxes.front();
}

TEST_F(HelpWindowInputTest, AWordTypedIntoTheSearchListsThePagesThatHoldItAndContentsListsAllAgain) {
    ASSERT_TRUE(ScreenInput::keys("alt+h t"));
    ASSERT_TRUE(PumpAppUntil([&] { return Shows("index.html"); }, 60000)) << Help().GetPage();
    const std::vector<std::string> contents = Help().GetListedPages();

    ASSERT_TRUE(ScreenInput::clickCentre(Control(CHelpWindow::idSearch)));
    ASSERT_TRUE(PumpAppUntil([&] { return ::GetFocus() == Control(CHelpWindow::idSearch); }, 60000));
    ASSERT_TRUE(ScreenInput::type("successfully compiled"));
    ASSERT_TRUE(ScreenInput::keys("Return"));
    ASSERT_TRUE(PumpAppUntil([&] { return Help().GetListedPages() != contents; }, 60000));
    const std::vector<std::string> found = Help().GetListedPages();
    // The Output pane's page says what a build ends with; every page listed holds both words.
    EXPECT_NE(std::find(found.begin(), found.end(), "output-pane.html"), found.end());
    EXPECT_LT(found.size(), contents.size());
    ASSERT_FALSE(found.empty());
    ASSERT_TRUE(PumpAppUntil([&] { return Help().GetPage() == found.front(); }, 60000)) << Help().GetPage();
    EXPECT_NE(Help().GetShownText().find("Successfully Compiled"), std::string::npos);

    ASSERT_TRUE(ScreenInput::clickCentre(Control(CHelpWindow::idContents)));
    ASSERT_TRUE(PumpAppUntil([&] { return Shows("index.html"); }, 60000)) << Help().GetPage();
    EXPECT_EQ(Help().GetListedPages(), contents);
    EXPECT_TRUE(Record().boxes.empty()) << Record().boxes.front();
}

}  // namespace
