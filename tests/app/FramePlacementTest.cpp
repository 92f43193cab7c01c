// SPDX-License-Identifier: Apache-2.0
// Where a window the frame opens is placed over the frame's work area: never over the bars above
// it, on the screen, made smaller only when it can be sized.
#include "app/FramePlacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char* lpszName;
    RECT rcWindow;
    bool bSizable;
    RECT rcPlaced;
};

// The work area below the frame's bars, 80 pixels down a 1280x768 screen.
constexpr RECT s_rcArea{100, 80, 900, 500};
constexpr RECT s_rcScreen{0, 0, 1280, 768};

const PlacementCase s_cases[] = {
    {"fits: centred on the area", {0, 0, 400, 200}, true, {300, 190, 700, 390}},
    {"taller than the area: from its top down", {0, 0, 400, 600}, true, {300, 80, 700, 680}},
    {"taller than the screen below the bars: made shorter, not raised", {0, 0, 400, 900}, true, {300, 80, 700, 768}},
    {"too tall and of a fixed size: still below the bars", {0, 0, 400, 900}, false, {300, 80, 700, 980}},
    {"wider than the area: kept on the screen", {0, 0, 1200, 200}, true, {80, 190, 1280, 390}},
    {"wider than the screen: made narrower", {0, 0, 1500, 200}, true, {0, 190, 1280, 390}},
};

TEST(FramePlacementTest, AWindowGoesOverTheWorkAreaAndNeverOverTheBars) {
    for (const PlacementCase& test : s_cases) {
        const RECT rc = PlacedOverArea(test.rcWindow, s_rcArea, s_rcScreen, test.bSizable);
        EXPECT_EQ(rc.left, test.rcPlaced.left) << test.lpszName;
        EXPECT_EQ(rc.top, test.rcPlaced.top) << test.lpszName;
        EXPECT_EQ(rc.right, test.rcPlaced.right) << test.lpszName;
        EXPECT_EQ(rc.bottom, test.rcPlaced.bottom) << test.lpszName;
    }
}

// A frame low on the screen: its area's top is the limit, however little room is left below.
TEST(FramePlacementTest, AFrameLowOnTheScreenStillKeepsItsBarsUncovered) {
    const RECT rcArea{0, 600, 800, 760};
    const RECT rc = PlacedOverArea(RECT{0, 0, 500, 400}, rcArea, s_rcScreen, true);
    EXPECT_EQ(rc.top, 600);
    EXPECT_EQ(rc.bottom, 768);
}

}  // namespace
