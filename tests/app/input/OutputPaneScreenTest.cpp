// SPDX-License-Identifier: Apache-2.0
// The Output pane as the screen shows it while a program of a build runs: each line it printed is
// drawn (its band of the pane holds more than the background's colour), the last one scrolled
// into view with the scroll bar's thumb following, messages on lines of their own, and the
// pane's font still its own after the bars' fonts were made again.
#include "AppTestHost.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "support/ScreenCapture.h"
#include "support/ScreenInput.h"
#include "support/TestFiles.h"

#include <memory>

using namespace apptest;

namespace {

class OutputPaneScreenTest : public AppTest {
protected:
    // The pane's lines that show wholly, each with its band in screen coordinates.
    std::vector<std::pair<int, RECT>> VisibleLines() const {
        COutputEdit& output = Frame().m_wndOutput;
        CRect rcClient;
        output.GetClientRect(&rcClient);
        CClientDC dc(&output);
        CFont* pFont = output.GetFont();
        HGDIOBJ hOld = pFont ? ::SelectObject(dc.GetSafeHdc(), pFont->GetSafeHandle()) : nullptr;
        TEXTMETRICA tm{};
        ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
        if (hOld) ::SelectObject(dc.GetSafeHdc(), hOld);
        std::vector<std::pair<int, RECT>> lines;
        for (int nLine = static_cast<int>(output.SendMessage(EM_GETFIRSTVISIBLELINE)); nLine < output.GetLineTotal(); ++nLine) {
            const LRESULT nPos = output.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(output.LineIndex(nLine)));
            const int y = static_cast<short>(HIWORD(nPos));
            if (nPos == -1 || y + tm.tmHeight > rcClient.bottom) break;
            RECT rc{rcClient.left, y, rcClient.right, y + tm.tmHeight};
            output.ClientToScreen(&rc);
            lines.emplace_back(nLine, rc);
        }
        return lines;
    }
    // Every line with text that shows wholly is drawn on the screen.
    bool LinesDrawn(std::string& strWhy) const {
        COutputEdit& output = Frame().m_wndOutput;
        CRect rcPane;
        output.GetWindowRect(&rcPane);
        const testsupport::ScreenCapture capture = testsupport::captureScreen(rcPane);
        const std::vector<std::pair<int, RECT>> lines = VisibleLines();
        if (lines.empty()) {
            strWhy = "no line shows";
            return false;
        }
        for (const auto& line : lines) {
            if (output.GetLineText(line.first).empty() || capture.coloursIn(line.second) > 1) continue;
            strWhy = "line " + std::to_string(line.first) + " (" + output.GetLineText(line.first) + ") is blank on the screen";
            capture.save("output-pane.bmp");
            return false;
        }
        return true;
    }
};

TEST_F(OutputPaneScreenTest, ARunningProgramsLinesAreDrawnAndScrolledToAsTheyCome) {
    Frame().GetPaneWindow(IDP_OUTPUT);
    ASSERT_TRUE(testsupport::ScreenInput::clickCentre(Frame().m_wndOutput.GetSafeHwnd()));
    ASSERT_TRUE(PumpUntilDoneOrHung([&] { return ::GetForegroundWindow() == Frame().GetSafeHwnd(); }));
    const std::string strRelease = Folder() + "release";
    const std::string strUnixRelease = testsupport::ScreenInput::unixPath(strRelease);
    ASSERT_FALSE(strUnixRelease.empty());
    // Forty lines, then the program waits, still running, until the test lets it end.
    CBuildJob job;
    job.folder = Folder();
    job.steps.push_back(CBuildStep{{"Z:/bin/sh", "-c",
                                    "i=1; while [ $i -le 40 ]; do echo \"demo line $i\"; i=$((i+1)); done; "
                                    "while [ ! -e '" + strUnixRelease + "' ]; do sleep 0.05; done"}});
    bool bEnded = false;
    job.finished = [&](const CBuildOutcome&) { bEnded = true; };
    Frame().setOutput("Running demo\r\n");
    ASSERT_TRUE(Frame().runBuild(job));
    std::string strWhy;
    const bool bShown = PumpUntilDoneOrHung([&] {
        const std::vector<std::pair<int, RECT>> lines = VisibleLines();
        return !bEnded && !lines.empty() && Frame().m_wndOutput.GetLineText(lines.back().first) == "demo line 40" &&
               LinesDrawn(strWhy);
    }, 60000);
    testsupport::writeBytes(strRelease, "");
    EXPECT_TRUE(bShown) << strWhy << "\r\n" << OutputText();
    EXPECT_FALSE(bEnded) << "seen while the program ran";
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    ASSERT_TRUE(::GetScrollInfo(Frame().m_wndOutput.GetSafeHwnd(), SB_VERT, &info));
    EXPECT_GT(info.nPos, 0) << "the thumb follows the lines";
    EXPECT_EQ(info.nPos, Frame().m_wndOutput.SendMessage(EM_GETFIRSTVISIBLELINE));
    ASSERT_TRUE(PumpUntilDoneOrHung([&] { return bEnded; }));

    // A message after output that ends within its line starts a line of its own.
    Frame().setOutput("Successfully Compiled");
    Frame().m_wndOutput.AppendMessage("Call the Service reads calc.wsdl\r\n");
    EXPECT_EQ(OutputText(), "Successfully Compiled\r\nCall the Service reads calc.wsdl\r\n");

    // The bars' fonts made again (a settings or theme change) leave the pane a font to draw with.
    CKLVPaintManager::GetGlobalPaintManager()->RefreshMetrics();
    const HGDIOBJ hFont = reinterpret_cast<HGDIOBJ>(Frame().m_wndOutput.SendMessage(WM_GETFONT));
    EXPECT_EQ(::GetObjectType(hFont), static_cast<DWORD>(OBJ_FONT));
    Frame().m_wndOutput.Invalidate();
    EXPECT_TRUE(PumpUntilDoneOrHung([&] { return LinesDrawn(strWhy); }, 60000)) << strWhy;
}

}  // namespace
