// SPDX-License-Identifier: Apache-2.0
// New Project's location by hand: the folder picker opened by Browse from a location typed into
// the field, a folder's name typed into the picker, New Folder clicked to make it, and its OK
// button to pick it, which New Project's field then shows.
#include "input/InputTest.h"
#include "walk/WalkScript.h"

#include <filesystem>

using namespace apptest;
using testsupport::ScreenInput;

namespace {

// The picker's caption as ShownWindow matches it, exactly and whole.
constexpr const char* kPicker = "please select a location";

// The picker's shown descendant of that class (and text, when one is given).
HWND PickerChild(const char* lpszClass, const char* lpszText = nullptr) {
    // The callback converts to a plain function pointer, so it captures nothing: the class, the
    // optional text and the result travel through the LPARAM instead.
    struct Find {
        const char* lpszClass;
        const char* lpszText;
        HWND hFound;
    } find{lpszClass, lpszText, nullptr};
    // Null while the picker is not shown, so the search is skipped.
    const HWND hPicker = ShownWindow(kPicker);
    if (!hPicker) return nullptr;
    ::EnumChildWindows(hPicker, [](HWND hWnd, LPARAM lParam) {
        auto* pFind = reinterpret_cast<Find*>(lParam);
        // Class and text are read into 64 characters, so a longer text is cut short and never
        // matches.
        char szClass[64] = "", szText[64] = "";
        ::GetClassNameA(hWnd, szClass, sizeof szClass);
        ::GetWindowTextA(hWnd, szText, sizeof szText);
        // Hidden children are skipped; the class matches in any case, the text only exactly.
        if (!::IsWindowVisible(hWnd) || _stricmp(szClass, pFind->lpszClass) != 0 ||
            (pFind->lpszText && std::string(szText) != pFind->lpszText))
            return TRUE;
        pFind->hFound = hWnd;
        // FALSE ends the enumeration, so the first match in enumeration order wins.
        return FALSE;
    }, reinterpret_cast<LPARAM>(&find));
    return find.hFound;
}

std::string Text(HWND hWnd) {
    char szText[MAX_PATH] = "";
    ::GetWindowTextA(hWnd, szText, MAX_PATH);
    return szText;
}

class FolderPickerInputTest : public InputTest {
protected:
    // A control of the New Project dialog by its ID, looked up afresh each time the dialog is
    // needed.
    HWND NewProject(int nID) const { return ::GetDlgItem(ShownWindow("New Project"), nID); }
};

TEST_F(FolderPickerInputTest, AFolderNamedInThePickerIsMadeByNewFolderAndPicked) {
    // The folder the picker is expected to make inside the test's folder.
    const std::string strMade = Folder() + "services";
    // The check for steps that have nothing to report once their condition holds.
    const auto nothingWrong = [] { return std::string(); };
    CWalkScript walk({
        {"File, New by Alt+F and Enter", [] { return ScreenInput::keys("alt+f Return"); },
         [] { return ShownWindow("New Project") != nullptr; }, nothingWrong},
        {"the location typed, then Browse clicked",
         [&] {
             // End, then shift+Home, selects the field's whole line and BackSpace clears it before
             // the folder is typed; each && stops at the first input that fails.
             return ScreenInput::clickCentre(NewProject(IDC_LOCATION)) && ScreenInput::keys("End shift+Home BackSpace") &&
                    ScreenInput::type(Folder()) && ScreenInput::clickCentre(NewProject(IDC_BROWSE));
         },
         [] { return ShownWindow(kPicker) != nullptr; }, nothingWrong},
        {"a name typed into the picker, New Folder clicked",
         [&] {
             return ScreenInput::clickCentre(PickerChild("Edit")) && ScreenInput::type("services") &&
                    ScreenInput::clickCentre(PickerChild("Button", "&New Folder"));
         },
         [&] { return std::filesystem::is_directory(strMade) || !Record().boxes.empty(); },
         [&] { return Record().boxes.empty() ? std::string() : "a message box says " + Record().boxes.front(); }},
        {"the picker's OK clicked", [] { return ScreenInput::clickCentre(::GetDlgItem(ShownWindow(kPicker), IDOK)); },
         [] { return ShownWindow(kPicker) == nullptr; },
         [&] {
             // The field shows the picked folder with a trailing backslash: a made folder of
             // C:\t\services is expected as C:\t\services\, compared in any case.
             const std::string strShown = Text(NewProject(IDC_LOCATION));
             return _stricmp(strShown.c_str(), (strMade + "\\").c_str()) == 0 ? std::string() : "the location shows " + strShown;
         }},
        {"New Project closed by Escape", [] { return ScreenInput::keys("Escape"); },
         [] { return ShownWindow("New Project") == nullptr; }, nothingWrong},
    });
    // Two minutes for the whole walk; Where names the step it hung at.
    ASSERT_TRUE(PumpAppUntil([&] { return walk.Ended(); }, 120000)) << "hung at: " << walk.Where();
    EXPECT_EQ(walk.Failure(), "");
    // The folder is checked on disk apart from the walk's own checks.
    EXPECT_TRUE(std::filesystem::is_directory(strMade));
}

}  // namespace
