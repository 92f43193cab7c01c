// SPDX-License-Identifier: Apache-2.0
// The call window with the project's mock, used by clicks and keys alone: Start Mock Service turns
// the endpoint to the mock, Send shows its answer, Check then leaves "the request is valid" beside
// an answer pane that the screen shows empty, a value typed that is no number is answered with a
// fault the status tells once, and Stop Mock Service gives the endpoint back.
#include "input/InputTest.h"
#include "input/RequestRows.h"
#include "servicecall/ServiceCallFixtures.h"
#include "support/ScreenCapture.h"
#include "walk/WalkScript.h"

#include <cctype>

using namespace apptest;
using testsupport::ScreenInput;

namespace {

size_t CountWord(std::string strText, const std::string& strWord) {
    for (char& c : strText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t nCount = 0;
    for (size_t nAt = strText.find(strWord); nAt != std::string::npos; nAt = strText.find(strWord, nAt + 1)) ++nCount;
    return nCount;
}

class CallWindowMockWalkTest : public CalculatorRoadTest {
protected:
    std::string Text(CServiceCallWindow& window, int nID) {
        CString strText;
        window.GetDlgItemText(nID, strText);
        return static_cast<LPCSTR>(strText);
    }
    // The answer pane's rows 2 to 4 as the screen shows them, beside the line numbers: one colour
    // when it holds nothing (an answer's rows run across it).
    static bool AnswerShownEmpty(CServiceCallWindow& window) {
        CKLVSyntaxEditCtrl& answer = window.AnswerEditor();
        CRect rc;
        answer.GetClientRect(&rc);
        const int nHeight = answer.GetRowHeight();
        CRect rcRows(rc.Width() * 45 / 100, nHeight, rc.Width() * 85 / 100, 4 * nHeight);
        answer.ClientToScreen(&rcRows);
        return testsupport::captureScreen(rcRows).coloursIn(rcRows) == 1;
    }
    // A click on the button, ended when the call it sends has been answered or has failed.
    WalkStep SendStep(const char* lpszWhat, CServiceCallWindow& window, size_t nCalls, std::function<std::string()> check) {
        return {lpszWhat, [&window] { return ScreenInput::clickCentre(window.GetDlgItem(IDC_CALL_SEND)->GetSafeHwnd()); },
                [&window, nCalls] { return window.History().size() == nCalls && !window.IsSending(); }, std::move(check)};
    }
};

TEST_F(CallWindowMockWalkTest, TheMocksEndpointAnswerCheckAndFaultAsThePersonSeesThem) {
    CServiceCallWindow& window = Window();
    ASSERT_TRUE(window.SelectOperation("Add"));
    const std::string strEndpointBefore = Text(window, IDC_CALL_ENDPOINT);
    CKLVSyntaxEditCtrl& request = window.RequestEditor();
    CRequestValue value;
    const auto nothingWrong = [] { return std::string(); };
    CWalkScript walk(
        {
            {"Start Mock Service clicked", [&] { return ScreenInput::clickCentre(window.GetDlgItem(IDC_CALL_MOCK)->GetSafeHwnd()); },
             [&] { return window.MockStateText() != "The mock service is stopped." && !Contains(window.MockStateText(), " is starting"); },
             [&] {
                 return window.Mock().IsStarted() ? std::string()
                                                  : "the mock did not start: " + window.MockStateText() + "\n" + OutputText();
             }},
            // The window's timer that reads the mock's port turns the endpoint to it.
            {"the endpoint turned to the mock's", [] { return true; },
             [&] { return Text(window, IDC_CALL_ENDPOINT) != strEndpointBefore; },
             [&] {
                 const std::string strMock = "http://127.0.0.1:" + std::to_string(window.Mock().ServingPort()) + "/calculator";
                 return Text(window, IDC_CALL_ENDPOINT) == strMock ? std::string() : "the endpoint shows " + Text(window, IDC_CALL_ENDPOINT);
             }},
            SendStep("Send clicked", window, 1,
                     [&] {
                         return Contains(window.AnswerText(), "AddResponse>") ? std::string()
                                                                              : window.StatusText() + "\n" + window.AnswerText();
                     }),
            {"Check clicked", [&] { return ScreenInput::clickCentre(window.GetDlgItem(IDC_CALL_CHECK)->GetSafeHwnd()); },
             [&] { return window.StatusText() == "The request is valid against the service's schemas." && AnswerShownEmpty(window); },
             nothingWrong},
            {"a's value clicked",
             [&] {
                 value = FindRequestValue(request, "a");
                 return value.nRow && ScreenInput::clickClient(request.GetSafeHwnd(), value.ptRowEnd);
             },
             [&] { return ::GetFocus() == request.GetSafeHwnd() && request.GetCurRow() == value.nRow; }, nothingWrong},
            {"x typed over it", [&] { return ScreenInput::keys(value.strRubOut) && ScreenInput::type("x"); },
             [&] { return Contains(window.RequestText(), "a>x</"); }, nothingWrong},
            SendStep("Send clicked with x", window, 2,
                     [&] {
                         const std::string strStatus = window.StatusText();
                         if (!Contains(strStatus, "The service answered with a fault:")) return "no fault told:\n" + strStatus;
                         return CountWord(strStatus, "fault") == 1 ? std::string() : "the fault is told more than once:\n" + strStatus;
                     }),
            {"Stop Mock Service clicked", [&] { return ScreenInput::clickCentre(window.GetDlgItem(IDC_CALL_MOCK)->GetSafeHwnd()); },
             [&] { return !window.Mock().IsStarted(); },
             [&] {
                 return Text(window, IDC_CALL_ENDPOINT) == strEndpointBefore ? std::string()
                                                                              : "the endpoint shows " + Text(window, IDC_CALL_ENDPOINT);
             }},
        },
        120000);
    ASSERT_TRUE(PumpAppUntil([&] { return walk.Ended(); }, 600000)) << "hung at: " << walk.Where();
    EXPECT_EQ(walk.Failure(), "");
}

}  // namespace
