// SPDX-License-Identifier: Apache-2.0
// Project Properties, Options with "config\config.ini", and the About box, each run by its
// command on the frame.
#include "AppTestHost.h"

#include "app/AboutDlg.h"
#include "app/AppConfig.h"
#include "app/CompilerSearch.h"
#include "app/GlobalOptions.h"
#include "app/ProjectSettingsDialog.h"
#include "app/Options.h"
#include "net/FetchUri.h"
#include "net/XmlCatalog.h"
#include "support/TestFiles.h"
#include "toolkit/common/HyperLink.h"
#include "toolkit/tabs/TabCtrlButtons.h"

#include <cstdlib>
#include <filesystem>

using namespace apptest;

namespace {

using ProjectPropertiesTest = AppTest;

// Before and after codes: 3 comes back as 2, the Project Properties dialog's Digest code, while 2,
// 1 and 0 come back unchanged.
TEST_F(ProjectPropertiesTest, OkKeepsTheAuthenticationCodeOfTheRadioItChecks) {
    struct AuthCase {
        int nBefore, nAfter;
    };
    for (const AuthCase& authCase : {AuthCase{3, 2}, AuthCase{2, 2}, AuthCase{1, 1}, AuthCase{0, 0}}) {
        UseProject(CProjectRecord::Windows).authType = authCase.nBefore;
        // Set up before Command, which runs the modal dialog that the lambda then drives.
        InNextDialog("Project Properties", [](CWnd& dlg) { Click(dlg, IDOK); });
        Command(ID_PROJECT_PROPERTIES);
        EXPECT_EQ(Frame().GetProject()->authType, authCase.nAfter) << authCase.nBefore;
    }
}

// The name field is changed to "renamed", yet the project keeps the name "calc"; only the platform
// and library type are taken.
TEST_F(ProjectPropertiesTest, UnixSwitchesTheBuildMenuAtOnceAndNameAndPathsStay) {
    UseProject(CProjectRecord::Windows);
    InNextDialog("Project Properties", [](CWnd& dlg) {
        // The current choice stands first.
        char szFirst[32] = "";
        ::SendDlgItemMessageA(dlg.GetSafeHwnd(), IDC_TARGET_PLATFORM, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(szFirst));
        EXPECT_STREQ(szFirst, "Windows");
        SetControlText(dlg, IDC_NAME, "renamed");
        SelectEntry(dlg, IDC_TARGET_PLATFORM, "Unix(Linux)");
        SelectEntry(dlg, IDC_LIBRARY_TYPE, "static library");
        Click(dlg, IDOK);
    });
    Command(ID_PROJECT_PROPERTIES);
    const CProjectRecord* pProject = Frame().GetProject();
    EXPECT_EQ(pProject->targetPlatform, CProjectRecord::Unix);
    EXPECT_EQ(pProject->libraryType, CProjectRecord::StaticLibrary);
    EXPECT_EQ(pProject->name, "calc");
    // Enabled returns 1 or 0; Unix enables Generate Makefile and disables compiling and running
    // the demo.
    EXPECT_EQ(Enabled(ID_GENERATE_MAKEFILE), 1);
    for (UINT nID : {ID_COMPILE, ID_COMPILE_DEMO, ID_RUN_DEMO}) EXPECT_EQ(Enabled(nID), 0) << nID;
}

// Record().nBoxAnswer is the answer given to the next message box, so each branch of the question
// can be driven.
TEST_F(ProjectPropertiesTest, ANewTargetPlatformAsksToGenerateTheCodeAgain) {
    UseProject(CProjectRecord::Windows);
    const auto switchTo = [&](const char* lpszPlatform) {
        InNextDialog("Project Properties", [lpszPlatform](CWnd& dlg) {
            SelectEntry(dlg, IDC_TARGET_PLATFORM, lpszPlatform);
            Click(dlg, IDOK);
        });
        Command(ID_PROJECT_PROPERTIES);
    };
    // No: the output pane says what must be done before a build.
    Record().nBoxAnswer = IDNO;
    switchTo("Unix(Linux)");
    ASSERT_EQ(Record().boxes.size(), 1u);
    EXPECT_NE(Record().boxes[0].find("must be generated again"), std::string::npos) << Record().boxes[0];
    EXPECT_NE(OutputText().find("run Generate Code and Generate Makefile again before building"), std::string::npos)
        << OutputText();
    // The same platform again asks nothing.
    switchTo("Unix(Linux)");
    EXPECT_EQ(Record().boxes.size(), 1u);
    // Yes: Generate Code runs at once (here on a document that is not there, which it reports).
    Record().nBoxAnswer = IDYES;
    switchTo("Windows");
    EXPECT_EQ(Record().boxes.size(), 2u);
    // rfind at position 0 checks that the output starts with the text.
    EXPECT_EQ(OutputText().rfind("Start Generating...\r\n", 0), 0u) << OutputText();
}

// The empty name is refused with a message and the dialog stays open; Cancel then leaves the
// platform and authentication code 3.
TEST_F(ProjectPropertiesTest, CancelAndAnEmptyNameChangeNothing) {
    UseProject(CProjectRecord::Windows).authType = 3;
    InNextDialog("Project Properties", [](CWnd& dlg) {
        SelectEntry(dlg, IDC_TARGET_PLATFORM, "Unix(Linux)");
        SetControlText(dlg, IDC_NAME, "");
        Click(dlg, IDOK);   // refused: the dialog stays
        Click(dlg, IDCANCEL);
    });
    Command(ID_PROJECT_PROPERTIES);
    EXPECT_EQ(Record().boxes, std::vector<std::string>{"please input a protocol name!"});
    EXPECT_EQ(Frame().GetProject()->targetPlatform, CProjectRecord::Windows);
    EXPECT_EQ(Frame().GetProject()->authType, 3);
}

// Both dialogs that set a project's authentication show its three choices whole, clear of every
// other field, and a click on one is the code the project gets.
TEST_F(ProjectPropertiesTest, TheAuthenticationChoicesAreShownWholeAndTakeTheirCode) {
    // The Digest radio sets code 2 in Project Properties but 3 in New Project, which is why each
    // dialog states its own.
    struct DialogCase {
        const char* lpszCaption;
        UINT nCommand;
        int nDigestCode;
    };
    struct Choice {
        int nID;
        // -1 stands for the dialog's Digest code from the DialogCase.
        int nCode;   // -1: the dialog's Digest code
    };
    for (const DialogCase& dialog : {DialogCase{"Project Properties", ID_PROJECT_PROPERTIES, 2},
                                     DialogCase{"New Project", ID_FILE_NEW_PROJECT, 3}}) {
        UseProject(CProjectRecord::Windows);
        InNextDialog(dialog.lpszCaption, [&](CWnd& dlg) {
            const HWND hDlg = dlg.GetSafeHwnd();
            CRect rcClient;
            ::GetClientRect(hDlg, &rcClient);
            CClientDC dc(&dlg);
            CFont* pOldFont = dc.SelectObject(dlg.GetFont());
            for (const Choice& choice : {Choice{IDC_AUTH_NONE, 0}, Choice{IDC_AUTH_BASIC, 1}, Choice{IDC_AUTH_DIGEST, -1}}) {
                const HWND hRadio = ::GetDlgItem(hDlg, choice.nID);
                // The dialog itself shows once this runs: the control's own style says whether it shows.
                EXPECT_TRUE(::GetWindowLongA(hRadio, GWL_STYLE) & WS_VISIBLE) << dialog.lpszCaption << " " << choice.nID;
                CRect rcRadio;
                ::GetWindowRect(hRadio, &rcRadio);
                dlg.ScreenToClient(&rcRadio);
                CRect rcInside;
                // An intersection equal to the radio's own rectangle means no part of the radio
                // lies outside the client area.
                EXPECT_TRUE(rcInside.IntersectRect(rcRadio, rcClient) && rcInside == rcRadio) << choice.nID;
                // The text beside the box fits.
                char szText[32] = "";
                ::GetWindowTextA(hRadio, szText, sizeof(szText));
                const CSize size = dc.GetTextExtent(szText, lstrlenA(szText));
                // The text's width plus the check box's width and a margin of 4 must fit in the
                // radio's width, measured with the dialog's font selected into dc.
                EXPECT_LE(size.cx + ::GetSystemMetrics(SM_CXMENUCHECK) + 4, rcRadio.Width()) << szText;
                // Every other visible child is walked; any overlap with the radio fails and names
                // the other control's ID.
                for (HWND hOther = ::GetWindow(hDlg, GW_CHILD); hOther; hOther = ::GetWindow(hOther, GW_HWNDNEXT)) {
                    if (hOther == hRadio || !(::GetWindowLongA(hOther, GWL_STYLE) & WS_VISIBLE)) continue;
                    CRect rcOther, rcMeet;
                    ::GetWindowRect(hOther, &rcOther);
                    dlg.ScreenToClient(&rcOther);
                    EXPECT_FALSE(rcMeet.IntersectRect(rcRadio, rcOther)) << szText << " meets " << ::GetDlgCtrlID(hOther);
                }
                ::SendMessageA(hRadio, BM_CLICK, 0, 0);
                // The cast gives null unless the dialog is a CProjectSettingsDialog, which fails
                // the expectation for either caption.
                auto* pSettings = dynamic_cast<CProjectSettingsDialog*>(CWnd::FromHandlePermanent(hDlg));
                EXPECT_TRUE(pSettings && pSettings->m_nAuthType == (choice.nCode < 0 ? dialog.nDigestCode : choice.nCode))
                    << szText;
                EXPECT_EQ(::SendMessageA(hRadio, BM_GETCHECK, 0, 0), BST_CHECKED) << szText;
            }
            // The old font goes back into the DC before the DC is released at the end of the
            // lambda.
            dc.SelectObject(pOldFont);
            Click(dlg, IDCANCEL);
        });
        Command(dialog.nCommand);
    }
}

// The config folder is made and the file removed before each test and removed again after, so
// every test starts with no config file.
class OptionsTest : public AppTest {
protected:
    OptionsTest() {
        std::filesystem::create_directories(ConfigPath().parent_path());
        std::filesystem::remove(ConfigPath());
    }
    ~OptionsTest() override { std::filesystem::remove(ConfigPath()); }
    // GetConfigFilePath gives a CString; the cast to LPCSTR builds the path from its text.
    static std::filesystem::path ConfigPath() { return static_cast<LPCSTR>(GetConfigFilePath()); }
};

TEST_F(OptionsTest, OkWritesTheWholePathAndAutoOneAndTheFrameReadsThemBack) {
    // 180 "v"s plus the drive and file parts give a path longer than 190 characters, so a cut in
    // the field or the file would show.
    const std::string longPath = "C:\\" + std::string(180, 'v') + "\\bin\\vcvars32.bat";
    ASSERT_GT(longPath.size(), 190u);
    Frame().m_strCompilerPath = "C:\\old\\vcvars32.bat";
    InNextDialog("Options", [&](CWnd& dlg) {
        auto* pOptions = dynamic_cast<COptions*>(CWnd::FromHandlePermanent(dlg.GetSafeHwnd()));
        ASSERT_NE(pOptions, nullptr);
        ASSERT_NE(pOptions->m_pGlobalOptions, nullptr);
        CString strShown;
        pOptions->m_pGlobalOptions->m_wndPath.GetWindowText(strShown);
        EXPECT_EQ(strShown, "C:\\old\\vcvars32.bat");
        EXPECT_EQ(pOptions->m_pGlobalOptions->m_btnAuto.GetCheck(), BST_UNCHECKED);
        pOptions->m_pGlobalOptions->m_wndPath.SetWindowText(longPath.c_str());
        Click(dlg, IDOK);
        // The exchange on OK builds no second tab.
        EXPECT_EQ(pOptions->m_wndTab.GetItemCount(), 1);
        // One tab has nothing to scroll: no scroll arrows beside it.
        EXPECT_FALSE(pOptions->m_wndTab.GetButtons() && pOptions->m_wndTab.GetButtons()->IsShown());
    });
    Command(ID_OPTION);
    EXPECT_EQ(Frame().m_strCompilerPath, longPath.c_str());
    EXPECT_EQ(Frame().m_nAutoFlag, 1);
    // The defaults differ from the expected values, so a missing key fails.
    EXPECT_EQ(ReadConfigValue("compiler_path", ""), longPath.c_str());
    EXPECT_EQ(ReadConfigValue("auto_flag", "0"), "1");
    // Clearing the frame's values before LoadConfig shows they come back from the file, not from
    // memory.
    Frame().m_strCompilerPath.Empty();
    Frame().m_nAutoFlag = 0;
    Frame().LoadConfig();
    EXPECT_EQ(Frame().m_strCompilerPath, longPath.c_str());
    EXPECT_EQ(Frame().m_nAutoFlag, 1);
}

TEST_F(OptionsTest, TheCompilerKindAndTheGccPathAreChosenWrittenAndReadBack) {
    // The Visual C++ kind shows as entry 0 of the compiler list.
    Frame().m_nCompilerKind = CMainFrame::compilerVisualCpp;
    Frame().m_strGccPath = "C:\\mingw\\bin\\gcc.exe";
    InNextDialog("Options", [&](CWnd& dlg) {
        auto* pOptions = dynamic_cast<COptions*>(CWnd::FromHandlePermanent(dlg.GetSafeHwnd()));
        ASSERT_NE(pOptions, nullptr);
        CGlobalOptions& page = *pOptions->m_pGlobalOptions;
        EXPECT_EQ(page.m_cboCompiler.GetCurSel(), 0);
        CString strShown;
        page.m_wndGccPath.GetWindowText(strShown);
        EXPECT_EQ(strShown, "C:\\mingw\\bin\\gcc.exe");
        SelectEntry(page, IDC_COMPILER_KIND, "GCC for Windows (mingw-w64)");
        page.m_wndGccPath.SetWindowText("D:\\tools\\x86_64-w64-mingw32-gcc.exe");
        Click(dlg, IDOK);
    });
    Command(ID_OPTION);
    EXPECT_EQ(Frame().m_nCompilerKind, CMainFrame::compilerMingwGcc);
    EXPECT_EQ(ReadConfigValue("compiler_kind", ""), "1");
    EXPECT_EQ(ReadConfigValue("gcc_path", ""), "D:\\tools\\x86_64-w64-mingw32-gcc.exe");
    Frame().m_nCompilerKind = CMainFrame::compilerVisualCpp;
    Frame().m_strGccPath.Empty();
    Frame().LoadConfig();
    EXPECT_EQ(Frame().m_nCompilerKind, CMainFrame::compilerMingwGcc);
    EXPECT_EQ(Frame().m_strGccPath, "D:\\tools\\x86_64-w64-mingw32-gcc.exe");
}

TEST_F(OptionsTest, WithNoChoiceAGccOnTheSystemIsTakenUnlessVcvarsWasLocated) {
    // FindDefaultGcc gives an empty string when no gcc is found; with no config file, LoadConfig
    // takes its result and picks the kind from it.
    const std::string found = FindDefaultGcc();
    Frame().LoadConfig();
    EXPECT_EQ(Frame().m_strGccPath, found.c_str());
    EXPECT_EQ(Frame().m_nCompilerKind, found.empty() ? CMainFrame::compilerVisualCpp : CMainFrame::compilerMingwGcc);
    // Once the file names a vcvars path, the kind is Visual C++ whether or not a gcc was found.
    testsupport::writeBytes(ConfigPath(), "[Global]\r\ncompiler_path=C:\\VS\\vcvars32.bat\r\n");
    Frame().LoadConfig();
    EXPECT_EQ(Frame().m_nCompilerKind, CMainFrame::compilerVisualCpp);
}

TEST_F(OptionsTest, EveryFieldOfThePageIsShownWhole) {
    InNextDialog("Options", [&](CWnd& dlg) {
        auto* pOptions = dynamic_cast<COptions*>(CWnd::FromHandlePermanent(dlg.GetSafeHwnd()));
        ASSERT_NE(pOptions, nullptr);
        CGlobalOptions& page = *pOptions->m_pGlobalOptions;
        CRect rcPage;
        page.GetClientRect(&rcPage);
        page.ClientToScreen(&rcPage);
        // Each field's screen rectangle is clipped by the page's client area, also in screen
        // coordinates; a clipped result that differs from the field means part of the field is
        // hidden.
        for (int nID : {IDC_NAME, IDC_BROWSE, IDC_COMPILER_KIND, IDC_GCC_PATH, IDC_GCC_BROWSE, IDC_XML_CATALOG,
                        IDC_XML_CATALOG_BROWSE}) {
            CRect rcField, rcShown;
            page.GetDlgItem(nID)->GetWindowRect(&rcField);
            rcShown.IntersectRect(rcField, rcPage);
            EXPECT_EQ(rcShown, rcField) << "field " << nID << " is cut off by the page";
        }
        Click(dlg, IDCANCEL);
    });
    Command(ID_OPTION);
}

TEST_F(OptionsTest, CancelWritesNothingAndKeepsTheFramesValues) {
    Frame().m_strCompilerPath = "C:\\kept\\vcvars32.bat";
    InNextDialog("Options", [](CWnd& dlg) {
        auto* pOptions = dynamic_cast<COptions*>(CWnd::FromHandlePermanent(dlg.GetSafeHwnd()));
        pOptions->m_pGlobalOptions->m_wndPath.SetWindowText("C:\\other\\vcvars32.bat");
        Click(dlg, IDCANCEL);
    });
    Command(ID_OPTION);
    // The config file was removed by the fixture, so its absence shows Cancel wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
    EXPECT_EQ(Frame().m_strCompilerPath, "C:\\kept\\vcvars32.bat");
}

TEST_F(OptionsTest, AMissingFileGivesTheDefaultsAndAutoIsAlwaysSet) {
    Frame().m_strCompilerPath = "stale";
    Frame().m_nAutoFlag = 0;
    // The file sets auto_flag to 0 and has no compiler_path, yet LoadConfig gives auto 1 and
    // replaces the stale path with an empty one.
    testsupport::writeBytes(ConfigPath(), "[Global]\r\nauto_flag=0\r\n");
    Frame().LoadConfig();
    EXPECT_EQ(Frame().m_nAutoFlag, 1);
    EXPECT_EQ(Frame().m_strCompilerPath, "");
}

// Options with catalogs to choose from; fetching is left with none afterwards.
class OptionsCatalogTest : public OptionsTest {
protected:
    // The files are written in the current folder; "a.xsd" is mapped by both catalogs and "b.xsd"
    // only by the one named by XML_CATALOG_FILES, so the fetched text tells which catalog
    // answered.
    OptionsCatalogTest() {
        testsupport::writeBytes("user-a.xsd", "user a");
        testsupport::writeBytes("env-a.xsd", "env a");
        testsupport::writeBytes("env-b.xsd", "env b");
        testsupport::writeBytes("my catalog.xml", Catalog("<uri name=\"http://kelvane.invalid/a.xsd\" uri=\"user-a.xsd\"/>"));
        testsupport::writeBytes("env-catalog.xml", Catalog("<uri name=\"http://kelvane.invalid/a.xsd\" uri=\"env-a.xsd\"/>"
                                                           "<uri name=\"http://kelvane.invalid/b.xsd\" uri=\"env-b.xsd\"/>"));
        _putenv_s("XML_CATALOG_FILES", "env-catalog.xml");
    }
    // Clearing the variable and installing an empty catalog leave later tests with no mapping.
    ~OptionsCatalogTest() override {
        _putenv_s("XML_CATALOG_FILES", "");
        setFetchCatalog(XmlCatalog());
    }
    static std::string Catalog(const std::string& entries) {
        return "<?xml version=\"1.0\"?>\n<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">" + entries +
               "</catalog>\n";
    }
    // The text fetching gives for location, or "unmapped" when it is not sent to a file.
    static std::string Fetched(const std::string& location) {
        std::string strFile, strFailure;
        // fetchUri fills strFile with the local file it maps to and returns false when there is
        // none.
        return fetchUri(location, strFile, strFailure) ? testsupport::readBytes(strFile) : "unmapped";
    }
    // Each fetch in the order the catalogs are consulted: the Options' file, XML_CATALOG_FILES,
    // then the built-in schemas' catalog beside the program.
    void ExpectTheOptionsCatalogFirst() {
        EXPECT_EQ(Fetched("http://kelvane.invalid/a.xsd"), "user a");
        EXPECT_EQ(Fetched("http://kelvane.invalid/b.xsd"), "env b");
        EXPECT_NE(Fetched("http://schemas.xmlsoap.org/soap/encoding/").find("schemas.xmlsoap.org/soap/encoding/"),
                  std::string::npos);
    }
    // An absolute path with a space in its file name.
    std::string m_strCatalog = (std::filesystem::current_path() / "my catalog.xml").string();
};

TEST_F(OptionsCatalogTest, TheCatalogIsWrittenReadBackAndFetchingUsesItFirst) {
    Frame().m_strXmlCatalog.Empty();
    CString strFailure;
    // An unreadable catalog is refused and m_strXmlCatalog stays empty.
    EXPECT_FALSE(Frame().UseXmlCatalog("C:\\old\\catalog.xml", strFailure));   // unreadable: not kept
    EXPECT_EQ(Frame().m_strXmlCatalog, "");
    InNextDialog("Options", [&](CWnd& dlg) {
        auto* pOptions = dynamic_cast<COptions*>(CWnd::FromHandlePermanent(dlg.GetSafeHwnd()));
        ASSERT_NE(pOptions, nullptr);
        CGlobalOptions& page = *pOptions->m_pGlobalOptions;
        CString strShown = "stale";
        page.m_wndXmlCatalog.GetWindowText(strShown);
        EXPECT_EQ(strShown, "");
        EXPECT_TRUE(page.m_btnXmlCatalogBrowse.IsWindowEnabled());
        page.m_wndXmlCatalog.SetWindowText(m_strCatalog.c_str());
        Click(dlg, IDOK);
    });
    Command(ID_OPTION);
    EXPECT_TRUE(Record().boxes.empty());
    EXPECT_EQ(Frame().m_strXmlCatalog, m_strCatalog.c_str());
    EXPECT_EQ(ReadConfigValue("xml_catalog", ""), m_strCatalog.c_str());
    ExpectTheOptionsCatalogFirst();

    // At start the file's catalog is read back and applied again.
    setFetchCatalog(XmlCatalog());
    Frame().m_strXmlCatalog.Empty();
    Frame().LoadConfig();
    EXPECT_EQ(Frame().m_strXmlCatalog, m_strCatalog.c_str());
    ExpectTheOptionsCatalogFirst();
    // The dialog shows it; an emptied field leaves XML_CATALOG_FILES first.
    InNextDialog("Options", [&](CWnd& dlg) {
        auto* pOptions = dynamic_cast<COptions*>(CWnd::FromHandlePermanent(dlg.GetSafeHwnd()));
        CString strShown;
        pOptions->m_pGlobalOptions->m_wndXmlCatalog.GetWindowText(strShown);
        EXPECT_EQ(strShown, m_strCatalog.c_str());
        pOptions->m_pGlobalOptions->m_wndXmlCatalog.SetWindowText("");
        Click(dlg, IDOK);
    });
    Command(ID_OPTION);
    // The default "unset" tells an empty written value from a missing key.
    EXPECT_EQ(ReadConfigValue("xml_catalog", "unset"), "");
    EXPECT_EQ(Fetched("http://kelvane.invalid/a.xsd"), "env a");
}

TEST_F(OptionsCatalogTest, AnUnreadableCatalogIsNamedAndChangesNothing) {
    CString strFailure;
    // A readable catalog is in use first, so the refusal below can be seen to change nothing.
    ASSERT_TRUE(Frame().UseXmlCatalog(m_strCatalog.c_str(), strFailure)) << static_cast<LPCSTR>(strFailure);
    const std::string missing = (std::filesystem::current_path() / "missing.xml").string();
    InNextDialog("Options", [&](CWnd& dlg) {
        auto* pOptions = dynamic_cast<COptions*>(CWnd::FromHandlePermanent(dlg.GetSafeHwnd()));
        pOptions->m_pGlobalOptions->m_wndXmlCatalog.SetWindowText(missing.c_str());
        Click(dlg, IDOK);   // refused: the dialog stays
        Click(dlg, IDCANCEL);
    });
    Command(ID_OPTION);
    ASSERT_EQ(Record().boxes.size(), 1u);
    EXPECT_EQ(Record().boxes[0].rfind("catalog ", 0), 0u) << Record().boxes[0];
    EXPECT_NE(Record().boxes[0].find("missing.xml"), std::string::npos) << Record().boxes[0];
    // No config file means the refused OK wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
    EXPECT_EQ(Frame().m_strXmlCatalog, m_strCatalog.c_str());
    ExpectTheOptionsCatalogFirst();

    // Kept in the file but gone at start: named in the output pane, and the other catalogs serve.
    testsupport::writeBytes(ConfigPath(), "[Global]\r\nxml_catalog=" + missing + "\r\n");
    Frame().LoadConfig();
    EXPECT_NE(OutputText().find("catalog " + missing), std::string::npos) << OutputText();
    EXPECT_EQ(Frame().m_strXmlCatalog, "");
    EXPECT_EQ(Fetched("http://kelvane.invalid/a.xsd"), "env a");
}

using AboutTest = AppTest;

TEST_F(AboutTest, TheLinksOpenTheMailAndWebAddresses) {
    InNextDialog("About", [](CWnd& dlg) {
        // FromHandlePermanent gives null for a control with no attached MFC object, so the casts
        // check that both links are CKLHyperLink controls.
        auto* pMail = dynamic_cast<CKLHyperLink*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.GetSafeHwnd(), IDC_MAIL_LINK)));
        auto* pWeb = dynamic_cast<CKLHyperLink*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.GetSafeHwnd(), IDC_WEB_LINK)));
        ASSERT_NE(pMail, nullptr);
        ASSERT_NE(pWeb, nullptr);
        // The links' URLs must be exactly the program's globals g_lpszSupportMail and
        // g_lpszWebPage.
        EXPECT_EQ(pMail->GetURL(), g_lpszSupportMail);
        EXPECT_EQ(pWeb->GetURL(), g_lpszWebPage);
        Click(dlg, IDOK);
    });
    Command(ID_ABOUT);
}

}  // namespace
