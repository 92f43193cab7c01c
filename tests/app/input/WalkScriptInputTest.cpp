// SPDX-License-Identifier: Apache-2.0
// A walk that goes wrong with dialogs open (New Project, and the file dialog over it): a step whose
// check fails, or whose outcome never shows, ends the walk naming that step, and the dialogs it
// left are closed, so that the test reports at once instead of waiting in a loop no one ends.
#include "input/InputTest.h"
#include "walk/WalkScript.h"

using namespace apptest;
using testsupport::ScreenInput;

namespace {

struct CStuckRow {
    const char* lpszWhat;
    bool bCheckFails;         // else the step's outcome never shows
    const char* lpszFailure;  // what the walk then says
};

const CStuckRow kStuckRows[] = {
    {"a check that fails", true, "Import clicked: the file dialog is not wanted"},
    {"an outcome that never shows", false, "Import clicked: its outcome did not show within 20 s"},
};

using WalkScriptInputTest = InputTest;

TEST_F(WalkScriptInputTest, AStepGoneWrongEndsTheWalkNamedAndClosesTheDialogsItLeft) {
    for (const CStuckRow& row : kStuckRows) {
        SCOPED_TRACE(row.lpszWhat);
        CWalkScript walk(
            {
                {"File, New by Alt+F and Enter", [] { return ScreenInput::keys("alt+f Return"); },
                 [] { return ShownWindow("New Project") != nullptr; }, [] { return std::string(); }},
                {"Import clicked", [] { return ScreenInput::clickCentre(::GetDlgItem(ShownWindow("New Project"), IDC_IMPORT)); },
                 [&row] { return row.bCheckFails && ShownWindow("Open") != nullptr; },
                 [] { return std::string("the file dialog is not wanted"); }},
            },
            20000);
        // The test's own wait runs inside the dialogs' loops: it returns only once they have ended.
        ASSERT_TRUE(PumpAppUntil([&] { return walk.Ended() && !ShownWindow("Open") && !ShownWindow("New Project"); }, 300000))
            << "hung at: " << walk.Where();
        EXPECT_EQ(walk.Failure(), row.lpszFailure);
        EXPECT_EQ(Frame().GetProject(), nullptr);
    }
}

}  // namespace
