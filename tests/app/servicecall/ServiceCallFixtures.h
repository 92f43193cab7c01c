// SPDX-License-Identifier: Apache-2.0
// The call window's fixtures: a project on the example's document, the window opened by its
// command, requests and endpoints set, and the example's real server, client and demo built with
// the machine's mingw-w64 compiler. Included after the loopback servers' sockets.
#pragma once

#include "AppTestHost.h"

#include "app/CompilerSearch.h"
#include "app/LoggedProcess.h"
#include "app/ServiceCallWindow.h"
#include "project/BuildCommandLines.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace apptest {

// The text with its line ends as "\n": the editor keeps rows, which it gives back joined by "\r\n".
inline std::string Lines(std::string strText) {
    strText.erase(std::remove(strText.begin(), strText.end(), '\r'), strText.end());
    return strText;
}

inline bool Contains(const std::string& strText, const std::string& strPart) {
    return strText.find(strPart) != std::string::npos;
}

// A program of the test started with its output in a file; ended when it goes.
class CStartedProgram : public CLoggedProcess {
public:
    CStartedProgram(const std::string& strCommandLine, const std::string& strFolder, const std::string& strOutput) {
        std::string strFailure;
        EXPECT_TRUE(Start(strCommandLine, strFolder, strOutput, strFailure)) << strFailure;
    }
    int Wait() const { return CLoggedProcess::Wait(120000); }
};

class ServiceCallTest : public AppTest {
protected:
    // A project on the example's document, made current without File New.
    void UseCalculator() {
        std::filesystem::copy_file(Frame().applicationFolder() + "example\\calculator.wsdl", Folder() + "calculator.wsdl");
        UseProject(CProjectRecord::Windows, "calculator");
    }
    CServiceCallWindow& Window() {
        Command(ID_CALL_SERVICE);
        CServiceCallWindow* pWindow = Frame().GetServiceCallWindow();
        if (!pWindow || !pWindow->GetSafeHwnd()) throw std::runtime_error("the call window did not open: " + OutputText());
        return *pWindow;
    }
    static void SetRequest(CServiceCallWindow& window, const std::string& strEnvelope) {
        window.RequestEditor().SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strEnvelope.c_str()));
    }
    static void SetEndpoint(CServiceCallWindow& window, const std::string& strEndpoint) {
        window.SetDlgItemText(IDC_CALL_ENDPOINT, strEndpoint.c_str());
    }
    // Sends as the Send button does, then pumps until the answer is shown.
    static bool SendAndWait(CServiceCallWindow& window) {
        window.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CALL_SEND, BN_CLICKED),
                           reinterpret_cast<LPARAM>(window.GetDlgItem(IDC_CALL_SEND)->GetSafeHwnd()));
        return PumpUntilDoneOrHung([&] { return !window.IsSending(); });
    }
    // A TLS server whose certificate, signed by itself, no system trusts: the machine's openssl,
    // which Wine runs as a Unix program beside this one until the frame stops it. Its address.
    // As a web server it reads no input: reading its empty input, it would close each connection
    // before the handshake, which the client can only call refused.
    std::string StartUntrustedTlsServer(bool& bEnded) {
        CBuildJob job;
        job.folder = Folder();
        job.steps.push_back(CBuildStep{{KELVANE_CALL_TEST_OPENSSL, "s_server", "-www", "-accept", "127.0.0.1:0", "-cert",
                                        KELVANE_CALL_TEST_CERTIFICATE, "-key", KELVANE_CALL_TEST_KEY}});
        job.finished = [&bEnded](const CBuildOutcome&) { bEnded = true; };
        if (!Frame().runBuild(job)) return std::string();
        static const char kAccept[] = "ACCEPT 127.0.0.1:";
        if (!PumpUntilDoneOrHung([&] { return Contains(OutputText(), kAccept) || bEnded; }) || bEnded) return std::string();
        const std::string strOutput = OutputText();
        return "https://127.0.0.1:" + std::to_string(std::atoi(strOutput.c_str() + strOutput.find(kAccept) + sizeof(kAccept) - 1)) +
               "/calculator";
    }
    static std::string AddRequest(const char* lpszA, const char* lpszB) {
        return std::string("<?xml version=\"1.0\"?>\r\n<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                           "xmlns:c=\"urn:kelvane:calculator\">\r\n  <soap:Body>\r\n    <c:Add>\r\n      <c:a>") +
               lpszA + "</c:a>\r\n      <c:b>" + lpszB + "</c:b>\r\n    </c:Add>\r\n  </soap:Body>\r\n</soap:Envelope>";
    }
};

// The example's real server, built with the machine's mingw-w64 compiler beside the demo and the
// example's client, which calls Add on the address it is given.
class CalculatorRoadTest : public ServiceCallTest {
protected:
    void SetUp() override {
        m_strGcc = FindDefaultGcc();
        ASSERT_FALSE(m_strGcc.empty()) << "no mingw-w64 gcc on this machine";
        m_strLocation = Folder() + "calculator\\";
        std::filesystem::create_directory(m_strLocation);
        const std::string strWsdl = Frame().applicationFolder() + "example\\calculator.wsdl";
        InNextDialog("New Project", [&](CWnd& dlg) {
            SetControlText(dlg, IDC_WSDL_FILE, strWsdl.c_str());
            SetControlText(dlg, IDC_NAME, "calculator");
            SelectEntry(dlg, IDC_TARGET_PLATFORM, "Windows");
            SetControlText(dlg, IDC_LOCATION, m_strLocation.c_str());
            Click(dlg, IDOK);
        });
        Command(ID_FILE_NEW_PROJECT);
        ASSERT_NE(Frame().GetProject(), nullptr);
        Command(ID_GENERATE_CODE);
        // The generated sources go to disk as Compile Demo would save them; the example's filled-in
        // server takes the place of the skeleton Generate Code wrote.
        Command(ID_FILE_SAVE_PROJECT);
        for (const char* lpszFile : {"calculator_server.c", "add.c"})
            std::filesystem::copy_file(Frame().applicationFolder() + "example\\" + lpszFile, m_strLocation + lpszFile,
                                       std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(BuildPrograms()) << OutputText();
    }
    // The demo, and the server and the client the way the demo is built.
    bool BuildPrograms() {
        CBuildJob job;
        job.folder = m_strLocation;
        const CBuildStep demo = gccDemoSteps(*Frame().GetProject(), m_strGcc).front();
        job.steps.push_back(demo);
        for (const std::string strProgram : {"calculator_server", "add"}) {
            CBuildStep step = demo;
            for (std::string& strArgument : step.arguments) {
                if (strArgument == "calculator_demo.exe") strArgument = strProgram + ".exe";
                if (strArgument == "calculator_api_demo.c") strArgument = strProgram + ".c";
            }
            job.steps.push_back(step);
        }
        bool bEnded = false, bBuilt = false;
        job.finished = [&](const CBuildOutcome& outcome) {
            bEnded = true;
            bBuilt = outcome.started && outcome.failure.empty() && outcome.exitCode == 0;
        };
        if (!Frame().runBuild(job)) return false;
        return PumpUntilDoneOrHung([&] { return bEnded; }, 600000) && bBuilt;
    }
    std::string m_strGcc;
    std::string m_strLocation;
};

}  // namespace apptest
