// SPDX-License-Identifier: Apache-2.0
// The Output pane as the screen shows it while a program of a build runs: each line it printed is
// drawn (its band of the pane holds more than the background's colour), the last one scrolled
// into view with the scroll bar's thumb following, messages on lines of their own, and the
// pane's font still its own after the bars' fonts were made again; after the system's fonts
// change, as a theme change changes them, the pane's lines are as tall as the new font draws them
// and no line's foot is covered by the next.
#include "AppTestHost.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "support/ScreenCapture.h"
#include "support/ScreenInput.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace apptest;

namespace {

// The menu font made larger and announced to every top-level window, as applying a theme or a
// font size does (the bars make their fonts from it); the old metrics are set and announced again
// at the end. Wine's SPIF_SENDCHANGE tells no window, so the change is announced as the theme's
// code announces it, by a broadcast of its own.
class CLargerMenuFont {
public:
    CLargerMenuFont() {
        m_ncmOld.cbSize = sizeof m_ncmOld;
        m_bRead = ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m_ncmOld, &m_ncmOld, 0) != FALSE;
        NONCLIENTMETRICSA ncm = m_ncmOld;
        ncm.lfMenuFont.lfHeight = -(std::abs(m_ncmOld.lfMenuFont.lfHeight) + 5);
        m_bSet = m_bRead && Apply(ncm);
    }
    ~CLargerMenuFont() {
        if (m_bSet) Apply(m_ncmOld);
    }
    CLargerMenuFont(const CLargerMenuFont&) = delete;
    CLargerMenuFont& operator=(const CLargerMenuFont&) = delete;
    bool Set() const { return m_bSet; }

private:
    static bool Apply(NONCLIENTMETRICSA ncm) {
        if (!::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof ncm, &ncm, SPIF_SENDCHANGE)) return false;
        ::SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS,
                              reinterpret_cast<LPARAM>("WindowMetrics"), SMTO_ABORTIFHUNG, 5000, nullptr);
        return true;
    }

    NONCLIENTMETRICSA m_ncmOld{};
    bool m_bRead = false;
    bool m_bSet = false;
};

class OutputPaneScreenTest : public AppTest {
protected:
    CRect ClientRect() const {
        CRect rcClient;
        Frame().m_wndOutput.GetClientRect(&rcClient);
        return rcClient;
    }
    // A line's top in the pane's client area; -1 for a line that is not there.
    int LineTop(int nLine) const {
        COutputEdit& output = Frame().m_wndOutput;
        const LRESULT nPos = output.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(output.LineIndex(nLine)));
        return nPos == -1 ? -1 : static_cast<short>(HIWORD(nPos));
    }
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
            const int y = LineTop(nLine);
            if (y < 0 || y + tm.tmHeight > rcClient.bottom) break;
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
    // The band of each line that shows wholly with the next one's below it (screen coordinates):
    // from the line's top to the next line's, which is where the edit measured it to end.
    std::vector<RECT> LineBands() const {
        COutputEdit& output = Frame().m_wndOutput;
        const CRect rcClient = ClientRect();
        std::vector<RECT> bands;
        const int nFirst = static_cast<int>(output.SendMessage(EM_GETFIRSTVISIBLELINE));
        for (int nLine = nFirst; nLine + 1 < output.GetLineTotal(); ++nLine) {
            const int yTop = LineTop(nLine), yNext = LineTop(nLine + 1);
            if (yTop < 0 || yNext <= yTop || yNext > rcClient.bottom) break;
            RECT rc{rcClient.left, yTop, rcClient.right, yNext};
            output.ClientToScreen(&rc);
            bands.push_back(rc);
        }
        return bands;
    }
    // A pane of lines of underscores alone shows ink in every line's band: an underscore lies at
    // the foot of a line, which the next line's background covers when the lines are measured in
    // a smaller font than they are drawn in.
    bool UnderscoresDrawn(std::string& strWhy) const {
        const std::vector<RECT> bands = LineBands();
        if (bands.size() < 3) {
            strWhy = std::to_string(bands.size()) + " lines show";
            return false;
        }
        CRect rcPane;
        Frame().m_wndOutput.GetWindowRect(&rcPane);
        const testsupport::ScreenCapture capture = testsupport::captureScreen(rcPane);
        for (size_t i = 0; i < bands.size(); ++i) {
            if (capture.coloursIn(bands[i]) > 1) continue;
            strWhy = "the underscores of the line at " + std::to_string(bands[i].top) + " are hidden";
            capture.save("output-pane-underscores.bmp");
            return false;
        }
        return true;
    }
    // The distances on the screen between the underscores of a pane of lines of underscores, down
    // a column through them: the pitch at which its lines are drawn.
    std::vector<int> UnderscorePitches() const {
        CRect rcClient = ClientRect();
        Frame().m_wndOutput.ClientToScreen(&rcClient);
        const testsupport::ScreenCapture capture = testsupport::captureScreen(rcClient);
        const int x = rcClient.left + 20;
        const COLORREF clrBack = capture.at(rcClient.left + 2, rcClient.top + 1);
        std::vector<int> pitches;
        int yLast = -1;
        for (int y = rcClient.top + 1; y < rcClient.bottom; ++y) {
            if (capture.at(x, y) == clrBack || capture.at(x, y - 1) != clrBack) continue;
            if (yLast >= 0) pitches.push_back(y - yLast);
            yLast = y;
        }
        return pitches;
    }
    // The height of a line in the bars' regular font, as the pane should measure and draw its lines.
    static int BarsFontLineHeight() {
        LOGFONTA lf{};
        CKLVPaintManager::GetGlobalPaintManager()->m_fontRegular.GetLogFont(&lf);
        CFont font;
        font.CreateFontIndirect(&lf);
        CClientDC dc(nullptr);
        CFont* pOld = dc.SelectObject(&font);
        TEXTMETRICA tm{};
        ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
        dc.SelectObject(pOld);
        return tm.tmHeight;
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

namespace {

TEST_F(OutputPaneScreenTest, AfterTheSystemsFontsChangeNoLineCoversTheFootOfTheOneAbove) {
    Frame().GetPaneWindow(IDP_OUTPUT);
    std::string strLines;
    for (int i = 0; i < 40; ++i) strLines += "________________________________\r\n";
    Frame().setOutput(strLines);
    // Each click goes to a point of its own: a pointer already where a click is sent would keep
    // xdotool waiting for it to move (the test before may have left it at the pane's centre).
    ASSERT_TRUE(testsupport::ScreenInput::clickClient(Frame().m_wndOutput.GetSafeHwnd(), POINT{60, 30}));
    ASSERT_TRUE(PumpUntilDoneOrHung([&] { return ::GetFocus() == Frame().m_wndOutput.GetSafeHwnd(); }));
    ASSERT_TRUE(testsupport::ScreenInput::keys("ctrl+Home"));
    std::string strWhy;
    const int nHeightBefore = BarsFontLineHeight();
    ASSERT_TRUE(PumpUntilDoneOrHung([&] {
        const std::vector<int> pitches = UnderscorePitches();
        return Frame().m_wndOutput.SendMessage(EM_GETFIRSTVISIBLELINE) == 0 && UnderscoresDrawn(strWhy) && pitches.size() >= 2 &&
               std::all_of(pitches.begin(), pitches.end(), [&](int nPitch) { return nPitch == nHeightBefore; });
    }, 60000)) << "before the change: " << strWhy;

    const CLargerMenuFont largerFont;
    ASSERT_TRUE(largerFont.Set());
    ASSERT_GT(BarsFontLineHeight(), nHeightBefore) << "the bars took the larger font";
    // Scrolled by keys to the foot and back, every line drawn again in the pane's font now.
    ASSERT_TRUE(testsupport::ScreenInput::clickClient(Frame().m_wndOutput.GetSafeHwnd(), POINT{40, 20}));
    ASSERT_TRUE(testsupport::ScreenInput::keys("ctrl+End ctrl+Home"));
    const int nHeight = BarsFontLineHeight();
    std::vector<int> pitches;
    const bool bDrawn = PumpUntilDoneOrHung([&] {
        pitches = UnderscorePitches();
        return Frame().m_wndOutput.SendMessage(EM_GETFIRSTVISIBLELINE) == 0 && UnderscoresDrawn(strWhy) && pitches.size() >= 2 &&
               std::all_of(pitches.begin(), pitches.end(), [&](int nPitch) { return nPitch == nHeight; });
    }, 60000);
    std::string strPitches;
    for (int nPitch : pitches) strPitches += " " + std::to_string(nPitch);
    EXPECT_TRUE(bDrawn) << "after the change: " << strWhy << "; the lines are drawn" << strPitches
                        << " pixels apart where the new font's lines are " << nHeight;
}

}  // namespace
