// SPDX-License-Identifier: Apache-2.0
// The call window's state line under "Serve on port", read as a person reads it after clicking
// Start Mock Service: whatever it says, of a project with a long name in a deep folder, fits its
// three short lines inside the window; a cause that names the log's path is in the Output pane.
#include "input/InputTest.h"
#include "servicecall/ServiceCallFixtures.h"

#include <filesystem>

using namespace apptest;
using testsupport::ScreenInput;

namespace {

const char kName[] = "weather_forecast_service_for_the_coast";

struct CStateRow {
    const char* lpszWhat;
    bool bDemoThatEnds;     // a demo in place, which ends at once; else none is built
    const char* lpszPort;   // typed into Serve on port
    const char* lpszSays;   // a part of what the line then says
};

const CStateRow kStateRows[] = {
    {"no demo built", false, "0", "is not built yet"},
    {"a demo that ends at once", true, "0", " ended with code "},
    {"a port past the last", true, "70000", "The port is a number"},
};

class CallWindowStateLineInputTest : public ServiceCallTest {
protected:
    // A project of the example's document under a long name, in a folder as deep as a user's.
    void SetUp() override {
        const std::string strLocation = Folder() + "Documents\\Kelvane Projects\\" + kName + "\\";
        std::filesystem::create_directories(strLocation);
        std::filesystem::copy_file(Frame().applicationFolder() + "example\\calculator.wsdl", strLocation + kName + ".wsdl");
        CProjectRecord& project = UseProject(CProjectRecord::Windows, kName);
        project.location = strLocation;
        project.wsdlPath = strLocation + kName + ".wsdl";
    }
    // Empty when the line's text, broken at its words in its own font, fits inside it and the line
    // lies inside the window; else what runs past which edge.
    static std::string CutAtAnEdge(CServiceCallWindow& window) {
        CWnd* pState = window.GetDlgItem(IDC_CALL_MOCK_STATE);
        const std::string strState = window.MockStateText();
        CRect rcLine, rcWindow;
        pState->GetClientRect(&rcLine);
        CClientDC dc(pState);
        const HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), pState->GetFont()->GetSafeHandle());
        CRect rcText(0, 0, rcLine.Width(), 0);
        ::DrawTextA(dc.GetSafeHdc(), strState.c_str(), -1, &rcText, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        pState->GetWindowRect(&rcLine);
        window.ScreenToClient(&rcLine);
        window.GetClientRect(&rcWindow);
        std::string strCut;
        if (rcText.Width() > rcLine.Width()) strCut += " past its right edge";
        if (rcText.Height() > rcLine.Height()) strCut += " past its bottom edge";
        if (rcLine.right > rcWindow.right || rcLine.bottom > rcWindow.bottom) strCut += " past the window's edge";
        return strCut.empty() ? strCut : "\"" + strState + "\" runs" + strCut;
    }
};

TEST_F(CallWindowStateLineInputTest, WhatTheMockLineSaysFitsItsLinesInsideTheWindow) {
    CServiceCallWindow& window = Window();
    const std::string strDemo = demoProduct(*Frame().GetProject());
    char szSystem[MAX_PATH] = "";
    ASSERT_NE(::GetSystemDirectoryA(szSystem, MAX_PATH), 0u);
    for (const CStateRow& row : kStateRows) {
        SCOPED_TRACE(row.lpszWhat);
        std::filesystem::remove(strDemo);
        // A system program in the demo's place: it takes no --serve and ends at once.
        if (row.bDemoThatEnds) std::filesystem::copy_file(std::string(szSystem) + "\\hostname.exe", strDemo);
        window.SetDlgItemText(IDC_CALL_MOCK_STATE, "");
        ASSERT_TRUE(ScreenInput::clickCentre(window.GetDlgItem(IDC_CALL_MOCK_PORT)->GetSafeHwnd()));
        ASSERT_TRUE(ScreenInput::keys("End shift+Home BackSpace") && ScreenInput::type(row.lpszPort));
        ASSERT_TRUE(ScreenInput::clickCentre(window.GetDlgItem(IDC_CALL_MOCK)->GetSafeHwnd()));
        ASSERT_TRUE(PumpAppUntil([&] { return Contains(window.MockStateText(), row.lpszSays); }, 60000)) << window.MockStateText();
        EXPECT_EQ(CutAtAnEdge(window), "");
        if (row.bDemoThatEnds && row.lpszPort == std::string("0")) {
            EXPECT_TRUE(Contains(OutputText(), kName + std::string("_mock.log"))) << "the log is named in the Output pane:\n" << OutputText();
        }
        EXPECT_FALSE(window.Mock().IsStarted());
    }
}

}  // namespace
