// SPDX-License-Identifier: Apache-2.0
// The frame integration on a hidden frame: who owns the caption and how high it is, the window
// region, the status bar in the frame, the frame recalculation (now and at the next idle
// message), the frame's own caption buttons and its non-client hit test.
#include "ThemeSkin.h"
#include "ThemeTestSupport.h"
#include "classlib/FrameWnd.h"
#include "classlib/WindowMessages.h"
#include "toolkit/themes/FrameIntegration.h"
#include "toolkit/themes/PaintManagerTheme5.h"
#include "toolkit/common/WindowSubclasser.h"

namespace themes_test {
namespace {

using Theme5Ptr = std::unique_ptr<CKLVPaintManagerTheme5, Release>;

// Stands in for the frame's caption owner: whether it counts as visible is whatever the test puts
// in m_bShown, and its band height is always 50, the height the first caption case expects when
// the bar owns the caption.
class COwnerBar : public CKLVCommandBar, public CKLVFrameCaptionOwner {
public:
    // It starts at the top, the one position where the tests expect it to take the caption over.
    COwnerBar() { m_barPosition = barTop; }
    BOOL IsCaptionOwnerVisible() const override { return m_bShown; }
    int GetCaptionBandHeight() const override { return 50; }
    // Sets the position directly, so a case can move the bar to the bottom without docking it
    // anywhere.
    void MoveTo(int nPosition) { m_barPosition = nPosition; }
    BOOL m_bShown = TRUE;
};

// Keeps the flags of the first frame change (SetWindowPos with the frame-changed flag).
class CFrameChanges : public CKLVHookSink {
public:
    // Only the first WM_WINDOWPOSCHANGING that carries SWP_FRAMECHANGED is recorded, because a
    // non-zero m_nFlags blocks later ones; a test must set m_nFlags back to 0 to catch the next
    // change. It always returns hookContinue, so the frame still handles the message.
    int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM& lParam, LRESULT&) override {
        if (nMessage == WM_WINDOWPOSCHANGING) {
            const auto* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if ((pPos->flags & SWP_FRAMECHANGED) && !m_nFlags) m_nFlags = pPos->flags;
        }
        return hookContinue;
    }
    UINT m_nFlags = 0;   // of the first frame change
};

// Answers the status bar's "do you belong to the frame" question as told.
class CStatusAnswer : public CKLVHookSink {
public:
    // Handles only msgStatusBarInFrame: it writes m_lAnswer into the result and returns
    // hookHandled, so the status window itself never answers; every other message passes on
    // untouched.
    int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT& lResult) override {
        if (nMessage != CKLVFrameIntegration::msgStatusBarInFrame) return hookContinue;
        lResult = m_lAnswer;
        return hookHandled;
    }
    // 1 answers yes; a case sets 0 to make the status bar deny that it belongs to the frame.
    LRESULT m_lAnswer = 1;
};

// Counts its layouts: the frame recalculation lays the frame out once.
class CCountingFrame : public CFrameWnd {
public:
    // Counts each layout and then calls the base, so the frame is still really laid out.
    void RecalcLayout(BOOL bNotify) override {
        ++m_nLayouts;
        CFrameWnd::RecalcLayout(bNotify);
    }
    int m_nLayouts = 0;
};

class FrameIntegration : public ::testing::Test {
protected:
    // The frame is created without WS_VISIBLE, so it stays hidden. The hook is installed before
    // the integration is built, so m_changes can see every frame change the integration makes. The
    // integration gets the bar as its caption owner, and the Theme 5 paint manager is set on it
    // after construction.
    void SetUp() override {
        m_pTheme = MakeThemeOf<CKLVPaintManagerTheme5>(5);
        m_pFrame = new CCountingFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        KLVWindowSubclasser()->HookWindow(m_pFrame->m_hWnd, &m_changes);
        m_pIntegration = std::make_unique<CKLVFrameIntegration>(m_pFrame, nullptr, &m_bar);
        m_pIntegration->m_pPaintManager = m_pTheme.get();
    }
    // Teardown runs in reverse order: the integration goes first while the window still exists,
    // then the hook is removed, then the window is destroyed.
    void TearDown() override {
        m_pIntegration.reset();
        KLVWindowSubclasser()->UnhookWindow(m_pFrame->m_hWnd, &m_changes);
        m_pFrame->DestroyWindow();
    }

    Theme5Ptr m_pTheme;
    CCountingFrame* m_pFrame = nullptr;   // deletes itself with its window
    COwnerBar m_bar;
    CFrameChanges m_changes;
    // Declared last, so it is destroyed before the bar and the theme it points to.
    std::unique_ptr<CKLVFrameIntegration> m_pIntegration;
};

// The standard height is the theme's caption height plus the border size. Only a bar that is shown
// at the top gives a height of 50. Hiding it, moving it to the bottom or adding
// WS_CHILD|WS_MINIMIZE to the frame falls back to the standard caption.
TEST_F(FrameIntegration, TheBarOwnsTheCaptionOnlyWhileShownAtTheTop) {
    const int nStandard = m_pTheme->m_nCaptionHeight + m_pIntegration->GetBorderSize();
    const struct {
        BOOL bShown;
        int nPosition;
        DWORD dwStyle;
        BOOL bStandard;
        int nHeight;
    } cases[] = {
        {TRUE, CKLVCommandBar::barTop, 0, FALSE, 50},
        {FALSE, CKLVCommandBar::barTop, 0, TRUE, nStandard},
        {TRUE, CKLVCommandBar::barBottom, 0, TRUE, nStandard},
        {TRUE, CKLVCommandBar::barTop, WS_CHILD | WS_MINIMIZE, TRUE, nStandard},
    };
    for (const auto& c : cases) {
        m_bar.m_bShown = c.bShown;
        m_bar.MoveTo(c.nPosition);
        // The style is saved and put back after each case, so a flag added by one case cannot leak
        // into the next.
        const DWORD dwOld = m_pFrame->GetStyle();
        ::SetWindowLongPtrA(m_pFrame->m_hWnd, GWL_STYLE, dwOld | c.dwStyle);
        EXPECT_EQ(m_pIntegration->IsCaptionStandard(), c.bStandard) << c.bShown << c.nPosition;
        EXPECT_EQ(m_pIntegration->GetCaptionHeight(), c.nHeight) << c.bShown << c.nPosition;
        ::SetWindowLongPtrA(m_pFrame->m_hWnd, GWL_STYLE, dwOld);
    }
    // An integration built without a caption owner always keeps the standard caption.
    CKLVFrameIntegration plain(m_pFrame, nullptr);
    plain.m_pPaintManager = m_pTheme.get();
    EXPECT_TRUE(plain.IsCaptionStandard());
}

TEST_F(FrameIntegration, AMaximisedMDIChildHasNoRegionAndLeavesTheCaptionToTheMainFrame) {
    m_bar.m_bShown = FALSE;
    m_pIntegration->RefreshFrameRegion();
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(::GetWindowRgn(m_pFrame->m_hWnd, hRgn), ERROR);   // the theme's region
    // With the bar hidden, the theme's region leaves out the corner point (0,0).
    EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
    ::SetWindowLongPtrA(m_pFrame->m_hWnd, GWL_EXSTYLE, m_pFrame->GetExStyle() | WS_EX_MDICHILD);
    ::SetWindowLongPtrA(m_pFrame->m_hWnd, GWL_STYLE, m_pFrame->GetStyle() | WS_MAXIMIZE);
    // WS_EX_MDICHILD together with WS_MAXIMIZE is what makes the frame count as a maximised MDI
    // child.
    ASSERT_TRUE(m_pIntegration->IsMaximizedMDIChild());
    EXPECT_FALSE(m_pIntegration->IsCaptionStandard());
    m_pIntegration->RefreshFrameRegion();
    // GetWindowRgn reports ERROR when the window has no region, so this shows that refreshing
    // removed the region.
    EXPECT_EQ(::GetWindowRgn(m_pFrame->m_hWnd, hRgn), ERROR);
    ::DeleteObject(hRgn);
}

TEST_F(FrameIntegration, AMaximisedFrameIsCutToItsClientSideOfTheBorder) {
    m_bar.m_bShown = FALSE;
    ::SetWindowLongPtrA(m_pFrame->m_hWnd, GWL_STYLE, m_pFrame->GetStyle() | WS_MAXIMIZE);
    m_pIntegration->UpdateWindowRegion(300, 200, TRUE);
    const int b = m_pIntegration->GetBorderSize();
    ASSERT_GT(b, 0);
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(m_pFrame->m_hWnd, hRgn), ERROR);
    CRect rcBox;
    ::GetRgnBox(hRgn, &rcBox);
    // For a maximised frame the region box is inset by the border on every side: with a border of
    // 4 it would be (4,4,296,196).
    EXPECT_EQ(rcBox, CRect(b, b, 300 - b, 200 - b));
    ::DeleteObject(hRgn);
    // The same size again is not worked on unless forced.
    ::SetWindowRgn(m_pFrame->m_hWnd, nullptr, FALSE);
    // The size matches the last call and the update is not forced, so nothing is applied and the
    // region cleared just above stays absent.
    m_pIntegration->UpdateWindowRegion(300, 200, FALSE);
    EXPECT_EQ(::GetWindowRgn(m_pFrame->m_hWnd, hRgn), ERROR);
}

// With composition active the border size is 4, and even a forced update leaves the frame without
// a region.
TEST_F(FrameIntegration, WithCompositionTheFrameGetsGlassInsteadOfARegion) {
    m_pIntegration->m_bCompositionActive = TRUE;
    ::SetWindowRgn(m_pFrame->m_hWnd, nullptr, FALSE);
    m_pIntegration->UpdateWindowRegion(300, 200, TRUE);
    EXPECT_EQ(m_pIntegration->GetBorderSize(), 4);
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(::GetWindowRgn(m_pFrame->m_hWnd, hRgn), ERROR);
    ::DeleteObject(hRgn);
}

TEST_F(FrameIntegration, TheStatusBarBelongsToTheFrameOnlyWhenItSaysSo) {
    // A STATIC child carrying the status bar's id stands in for the status bar. It is 22 pixels
    // high, and that height is the one reported when it belongs to the frame.
    HWND hStatus = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 150, 300, 22, m_pFrame->m_hWnd,
                                     reinterpret_cast<HMENU>(CKLVFrameIntegration::idStatusBar), nullptr, nullptr);
    ASSERT_NE(hStatus, nullptr);
    CStatusAnswer answer;
    KLVWindowSubclasser()->HookWindow(hStatus, &answer);
    const struct {
        BOOL bThemeFlag, bVisible;
        LRESULT lAnswer;
        BOOL bInFrame;
    } cases[] = {{TRUE, TRUE, 1, TRUE}, {TRUE, TRUE, 0, FALSE}, {TRUE, FALSE, 1, FALSE}, {FALSE, TRUE, 1, FALSE}};
    for (const auto& c : cases) {
        m_pTheme->m_bStatusBarFrame = c.bThemeFlag;
        ::ShowWindow(hStatus, c.bVisible ? SW_SHOWNA : SW_HIDE);
        answer.m_lAnswer = c.lAnswer;
        // Starting at -1 shows that the height is also written, as 0, when the status bar is not
        // in the frame.
        int nHeight = -1;
        EXPECT_EQ(m_pIntegration->GetStatusBarHeight(nHeight), c.bInFrame) << c.bThemeFlag << c.bVisible << c.lAnswer;
        EXPECT_EQ(nHeight, c.bInFrame ? 22 : 0);
    }
    KLVWindowSubclasser()->UnhookWindow(hStatus, &answer);
    ::DestroyWindow(hStatus);
}

TEST_F(FrameIntegration, RecalcFrameChangesTheFrameNowAndPostRecalcFrameOnceAtTheNextIdleMessage) {
    // The first change may resize the client area (the theme's caption), which lays out again.
    m_pIntegration->RecalcFrame();
    // The first RecalcFrame may lay out more than once, so the counters are reset only after it.
    m_pFrame->m_nLayouts = 0;
    m_changes.m_nFlags = 0;
    m_pIntegration->RecalcFrame();
    EXPECT_EQ(m_pFrame->m_nLayouts, 1);
    // The low six bits 0x37 are SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER, SWP_NOACTIVATE and
    // SWP_FRAMECHANGED, without SWP_NOREDRAW: the frame changes without being moved, resized or
    // activated, and is still redrawn.
    EXPECT_EQ(m_changes.m_nFlags & 0x3F, 0x37u);

    // PostRecalcFrame only sets the pending flag and queues WM_IDLEUPDATECMDUI; the layout happens
    // when that message is dispatched.
    m_pIntegration->PostRecalcFrame();
    EXPECT_TRUE(m_pIntegration->m_bPendingRecalc);
    EXPECT_EQ(m_pFrame->m_nLayouts, 1);   // nothing before the idle message
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, m_pFrame->m_hWnd, WM_IDLEUPDATECMDUI, WM_IDLEUPDATECMDUI, PM_REMOVE));
    ::DispatchMessageA(&msg);
    EXPECT_EQ(m_pFrame->m_nLayouts, 2);
    EXPECT_FALSE(m_pIntegration->m_bPendingRecalc);
    // Once the pending flag is cleared, a further idle message leaves the layout count at 2.
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI);
    EXPECT_EQ(m_pFrame->m_nLayouts, 2);
}

TEST_F(FrameIntegration, TheFramesOwnCaptionButtonsFollowItsStyleAndAreHitTested) {
    m_bar.m_bShown = FALSE;
    const struct {
        DWORD dwRemove;
        BOOL bMaximised;
        // Listed right to left: index 0 is the rightmost button.
        std::vector<UINT> ids;   // right to left
    } cases[] = {
        {0, FALSE, {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE}},
        {0, TRUE, {SC_CLOSE, SC_RESTORE, SC_MINIMIZE}},
        {WS_MINIMIZEBOX | WS_MAXIMIZEBOX, FALSE, {SC_CLOSE}},
        {WS_SYSMENU, FALSE, {}},
    };
    const DWORD dwStyle = m_pFrame->GetStyle();
    for (const auto& c : cases) {
        // Each case starts from the saved style, so a box removed in one case comes back in the
        // next.
        DWORD dw = dwStyle & ~c.dwRemove;
        if (c.bMaximised) dw |= WS_MAXIMIZE;
        ::SetWindowLongPtrA(m_pFrame->m_hWnd, GWL_STYLE, dw);
        m_pIntegration->LayoutCaptionButtons();
        const auto& buttons = m_pIntegration->GetCaptionButtons();
        ASSERT_EQ(buttons.size(), c.ids.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].nId, c.ids[i]);
            EXPECT_EQ(buttons[i].rc.Width(), buttons[i].rc.Height());
            if (i > 0) {
                // Each button is square and touches its right neighbour, with no gap between them.
                EXPECT_EQ(buttons[i].rc.right, buttons[i - 1].rc.left);
            }
        }
        if (!buttons.empty()) {
            // The rightmost button ends where the border starts, at the frame width 300 less the
            // border.
            EXPECT_EQ(buttons[0].rc.right, 300 - m_pIntegration->GetBorderSize());
        }
    }
    ::SetWindowLongPtrA(m_pFrame->m_hWnd, GWL_STYLE, dwStyle);
    // Restoring the style and laying out again gives the three buttons used for the hit tests.
    m_pIntegration->LayoutCaptionButtons();
    CRect rcWindow;
    m_pFrame->GetWindowRect(&rcWindow);
    const auto& buttons = m_pIntegration->GetCaptionButtons();
    ASSERT_EQ(buttons.size(), 3u);
    const int b = m_pIntegration->GetBorderSize();
    // The points are relative to the frame. WM_NCHITTEST takes screen coordinates, so the window's
    // top-left corner is added to each point. (10, b+3) lies on the left end of the caption, where
    // the system menu is hit.
    const struct {
        CPoint pt;
        LRESULT nHit;
    } hits[] = {
        {buttons[0].rc.CenterPoint(), HTCLOSE}, {buttons[1].rc.CenterPoint(), HTMAXBUTTON},
        {buttons[2].rc.CenterPoint(), HTMINBUTTON}, {CPoint(100, b + 2), HTCAPTION}, {CPoint(0, 100), HTLEFT},
        {CPoint(150, 199), HTBOTTOM}, {CPoint(299, 0), HTTOPRIGHT}, {CPoint(10, b + 3), HTSYSMENU},
    };
    for (const auto& h : hits) {
        const LRESULT nHit = m_pFrame->SendMessage(WM_NCHITTEST, 0,
                                                   MAKELPARAM(rcWindow.left + h.pt.x, rcWindow.top + h.pt.y));
        EXPECT_EQ(nHit, h.nHit) << h.pt.x << "," << h.pt.y;
    }
}

TEST_F(FrameIntegration, ANewTitleOrIconOnAShownFrameBringsTheThemedCaptionBack) {
    MSG msg;
    // Removes every queued WM_NCPAINT for the frame and returns how many there were.
    const auto queuedPaints = [&] {
        int n = 0;
        while (::PeekMessageA(&msg, m_pFrame->m_hWnd, WM_NCPAINT, WM_NCPAINT, PM_REMOVE)) ++n;
        return n;
    };
    m_pFrame->SetWindowText("hidden");
    // A title set while the frame is hidden queues no non-client paint.
    EXPECT_EQ(queuedPaints(), 0);
    m_pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    // Discards the paints caused by showing the frame, so the next count covers only the title
    // change.
    queuedPaints();
    m_pFrame->SetWindowText("shown");
    EXPECT_EQ(queuedPaints(), 1);
    m_pFrame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(::LoadIcon(nullptr, IDI_WARNING)));
    // A new small icon queues exactly one non-client paint, the same as a new title.
    EXPECT_EQ(queuedPaints(), 1);
    m_pFrame->ShowWindow(SW_HIDE);
}

}  // namespace
}  // namespace themes_test
