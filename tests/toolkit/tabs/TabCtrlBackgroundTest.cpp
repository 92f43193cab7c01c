// SPDX-License-Identifier: Apache-2.0
// A transparent tab control's copy of its parent's background: taken where the control lies on
// the parent, drawn only for WS_EX_TRANSPARENT, nothing without a parent.
#include "TabTestHost.h"
#include "toolkit/tabs/TabCtrlStyle.h"

namespace {

using tabs_test::Canvas;

// kBack is the canvas's starting colour, so any pixel still equal to it was not drawn; the other
// two colours are the parent's two halves.
const COLORREF kBack = RGB(255, 0, 255), kLeftHalf = RGB(0, 0, 200), kRest = RGB(200, 0, 0);

// A parent whose background is blue left of x = 30 and red elsewhere.
class CTwoColourParent : public CWnd {
public:
    CTwoColourParent() {
        CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0);
    }
    ~CTwoColourParent() override { DestroyWindow(); }
    CTwoColourParent(const CTwoColourParent&) = delete;
    CTwoColourParent& operator=(const CTwoColourParent&) = delete;

protected:
    // Only WM_ERASEBKGND is replaced, so the parent's background is a known picture: columns 0 to
    // 29 blue, 30 to 199 red, over the full 100 rows.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_ERASEBKGND) return CWnd::WindowProc(message, wParam, lParam);
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        pDC->FillSolidRect(0, 0, 30, 100, kLeftHalf);
        pDC->FillSolidRect(30, 0, 170, 100, kRest);
        return TRUE;
    }
};

// Each pass makes a fresh parent and control, so the two styles never share a captured background;
// the only difference between the passes is WS_EX_TRANSPARENT.
TEST(TabCtrlBackground, ATransparentControlGetsThePixelsOfItsParentUnderIt) {
    const struct {
        DWORD dwExStyle;
        BOOL bDrawn;
    } cases[] = {{WS_EX_TRANSPARENT, TRUE}, {0, FALSE}};
    for (const auto& c : cases) {
        CTwoColourParent parent;
        CWnd ctrl;
        // The control lies at (10, 20) on the parent and is 50 by 30, so canvas point (x, y)
        // should show parent point (x + 10, y + 20). For example, canvas x = 20 maps to parent x =
        // 30, the first red column.
        ctrl.CreateEx(c.dwExStyle, AfxRegisterWndClass(0), "tabs", WS_CHILD, CRect(10, 20, 60, 50), &parent, 1);
        CKLTabCtrlStyle style;
        // The capture is expected to succeed for both styles; only the drawing depends on
        // WS_EX_TRANSPARENT.
        ASSERT_TRUE(style.CaptureParentBackground(&ctrl));
        Canvas canvas(kBack);
        style.DrawParentBackground(&canvas.m_dc, &ctrl);
        EXPECT_EQ(canvas.At(0, 0), c.bDrawn ? kLeftHalf : kBack) << c.dwExStyle;
        EXPECT_EQ(canvas.At(19, 29), c.bDrawn ? kLeftHalf : kBack) << c.dwExStyle;
        EXPECT_EQ(canvas.At(20, 0), c.bDrawn ? kRest : kBack) << c.dwExStyle << ": the parent's x = 30";
        EXPECT_EQ(canvas.At(49, 29), c.bDrawn ? kRest : kBack) << c.dwExStyle;
        // x = 50 and y = 30 are one past the control's 50 by 30 size, so nothing may be drawn
        // beyond the control even though the parent goes on.
        EXPECT_EQ(canvas.At(50, 10), kBack) << c.dwExStyle << ": only the control's size";
        EXPECT_EQ(canvas.At(10, 30), kBack) << c.dwExStyle;
    }
}

TEST(TabCtrlBackground, NothingIsKeptOrDrawnWithoutAParent) {
    CWnd ctrl;
    // A popup created with no parent. Both it and a null window must make the capture fail.
    ctrl.CreateEx(WS_EX_TRANSPARENT, AfxRegisterWndClass(0), "alone", WS_POPUP, CRect(0, 0, 50, 30), nullptr, 0);
    CKLTabCtrlStyle style;
    EXPECT_FALSE(style.CaptureParentBackground(&ctrl));
    EXPECT_FALSE(style.CaptureParentBackground(nullptr));
    Canvas canvas(kBack);
    style.DrawParentBackground(&canvas.m_dc, &ctrl);
    // 60 * 40 = 2400 pixels, an area larger than the 50 by 30 control, must all stay the canvas
    // colour.
    EXPECT_EQ(canvas.Count(CRect(0, 0, 60, 40), kBack), 60 * 40);
    ctrl.DestroyWindow();
}

}  // namespace
