// SPDX-License-Identifier: Apache-2.0
// The project's own server built and started from the call window by a click: the Output pane shows
// its build, the endpoint turns to it, a click on Send has it answer, and a second click stops it
// and gives the endpoint back.
#include "input/InputTest.h"
#include "servicecall/ServiceCallFixtures.h"

#include <filesystem>

using namespace apptest;
using testsupport::ScreenInput;

namespace {

using CallWindowServerInputTest = CalculatorRoadTest;

TEST_F(CallWindowServerInputTest, StartServerBuildsTheProjectsServerStartsItAndTheRequestGoesToIt) {
    Frame().m_nCompilerKind = CMainFrame::compilerMingwGcc;
    Frame().m_strGccPath = m_strGcc.c_str();
    CServiceCallWindow& window = Window();
    ASSERT_TRUE(window.SelectOperation("Add"));
    const auto text = [&](int nID) {
        CString strText;
        window.GetDlgItemText(nID, strText);
        return std::string(static_cast<LPCSTR>(strText));
    };
    const std::string strEndpointBefore = text(IDC_CALL_ENDPOINT);
    std::filesystem::remove(m_strLocation + "calculator_server.exe");

    ASSERT_TRUE(ScreenInput::clickCentre(window.GetDlgItem(IDC_CALL_SERVER)->GetSafeHwnd()));
    // The window tells it once the server says its port.
    ASSERT_TRUE(PumpAppUntil([&] {
        return Contains(window.MockStateText(), " answers on ") || Contains(window.MockStateText(), " not ") ||
               Contains(window.MockStateText(), " ended ");
    }))
        << window.MockStateText() << "\n" << OutputText();
    const std::string strPort = std::to_string(window.Mock().ServingPort());
    EXPECT_EQ(OutputText().rfind("Compiling " + m_strLocation + "calculator_server.exe\r\n", 0), 0u) << OutputText();
    EXPECT_TRUE(std::filesystem::exists(m_strLocation + "calculator_server.exe"));
    EXPECT_EQ(window.MockStateText(), "The project's server answers on http://127.0.0.1:" + strPort + "/");
    EXPECT_EQ(text(IDC_CALL_ENDPOINT), "http://127.0.0.1:" + strPort + "/calculator");
    EXPECT_EQ(text(IDC_CALL_SERVER), "Stop Ser&ver");

    ASSERT_TRUE(ScreenInput::clickCentre(window.GetDlgItem(IDC_CALL_SEND)->GetSafeHwnd()));
    ASSERT_TRUE(PumpAppUntil([&] { return !window.History().empty() && !window.IsSending(); }));
    EXPECT_EQ(window.StatusText().rfind("HTTP 200 ", 0), 0u) << window.StatusText();
    EXPECT_TRUE(Contains(window.AnswerText(), ">3</")) << window.AnswerText();

    ASSERT_TRUE(ScreenInput::clickCentre(window.GetDlgItem(IDC_CALL_SERVER)->GetSafeHwnd()));
    ASSERT_TRUE(PumpAppUntil([&] { return !window.Mock().IsStarted(); }));
    EXPECT_EQ(window.MockStateText(), "The project's server is stopped.");
    EXPECT_EQ(text(IDC_CALL_ENDPOINT), strEndpointBefore);
    EXPECT_EQ(text(IDC_CALL_SERVER), "Start Ser&ver");
}

}  // namespace
