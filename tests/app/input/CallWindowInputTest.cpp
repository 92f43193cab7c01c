// SPDX-License-Identifier: Apache-2.0
// The call window used by hand: a click puts the caret in the request editor, the values are typed
// over the sample's, a click on Send sends them, and the example's real server answers with the sum.
#include "input/InputTest.h"
#include "input/RequestRows.h"
#include "servicecall/ServiceCallFixtures.h"

using namespace apptest;

namespace {

class CallWindowInputTest : public CalculatorRoadTest {
protected:
    // Clicks past the end of the request's row holding the element's value (the caret goes to the
    // row's end), then steps back over its end tag, rubs the old value out and types the new one.
    bool TypeValue(CServiceCallWindow& window, const char* lpszElement, const std::string& strValue) {
        CKLVSyntaxEditCtrl& editor = window.RequestEditor();
        const CRequestValue value = FindRequestValue(editor, lpszElement);
        if (!value.nRow) {
            ADD_FAILURE() << "no " << lpszElement << " in the request:\n" << window.RequestText();
            return false;
        }
        if (!testsupport::ScreenInput::clickClient(editor.GetSafeHwnd(), value.ptRowEnd)) return false;
        if (!PumpAppUntil([&] { return ::GetFocus() == editor.GetSafeHwnd() && editor.GetCurRow() == value.nRow; }, 60000))
            return false;
        return testsupport::ScreenInput::keys(value.strRubOut) && testsupport::ScreenInput::type(strValue);
    }
};

TEST_F(CallWindowInputTest, ValuesTypedIntoTheRequestAreSentAndTheServerAnswersTheirSum) {
    CStartedProgram server("\"" + m_strLocation + "calculator_server.exe\" 0", m_strLocation, Folder() + "server.txt");
    ASSERT_TRUE(server.IsStarted());
    std::string strListening;
    ASSERT_TRUE(PumpUntilDoneOrHung([&] { return Contains(strListening = server.Output(), "listens on 127.0.0.1:"); }));
    const size_t nPort = strListening.find("127.0.0.1:") + 10;
    const std::string strPort = strListening.substr(nPort, strListening.find_first_of("\r\n", nPort) - nPort);

    CServiceCallWindow& window = Window();
    ASSERT_TRUE(window.SelectOperation("Add"));
    SetEndpoint(window, "http://127.0.0.1:" + strPort + "/calculator");
    ASSERT_TRUE(TypeValue(window, "a", "20"));
    ASSERT_TRUE(TypeValue(window, "b", "22"));
    // The typed text is in the request once the keys have been taken.
    ASSERT_TRUE(PumpAppUntil([&] {
        return Contains(window.RequestText(), "a>20</") && Contains(window.RequestText(), "b>22</");
    }, 60000)) << window.RequestText();

    ASSERT_TRUE(testsupport::ScreenInput::clickCentre(window.GetDlgItem(IDC_CALL_SEND)->GetSafeHwnd()));
    ASSERT_TRUE(PumpAppUntil([&] { return !window.History().empty() && !window.IsSending(); }));
    EXPECT_EQ(window.StatusText().rfind("HTTP 200 ", 0), 0u) << window.StatusText();
    EXPECT_TRUE(Contains(window.AnswerText(), ">42</")) << window.AnswerText();
}

}  // namespace
