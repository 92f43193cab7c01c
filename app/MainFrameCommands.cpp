// SPDX-License-Identifier: Apache-2.0
// The main frame's command handlers and update rules; the project commands run through the
// project commands object with this frame as its host.
#include "app/MainFrame.h"

#include "app/AboutDlg.h"
#include "app/GlobalOptions.h"
#include "app/HelpTopics.h"
#include "app/HelpViewer.h"
#include "app/QuorlinView.h"
#include "app/ShellOpen.h"
#include "app/ErrorBox.h"
#include "app/Options.h"
#include "app/ProjectProperties.h"
#include "app/res/Resource.h"
#include "project/SolutionFile.h"

namespace {

const char* PlatformName(int nPlatform) {
    return nPlatform == CProjectRecord::Unix ? "Unix(Linux)" : "Windows";
}

}  // namespace

void CMainFrame::OpenSolution(LPCTSTR lpszPath) {
    // ChangeProject saves the protocols of the project open before and brings back those of the
    // project the command leaves open.
    ChangeProject([&] { m_commands.openSolution(lpszPath); });
}

BOOL CMainFrame::SaveSolution(const CProjectRecord& project) {
    // Success is a result of zero from saveSolution; any other result gives FALSE.
    return saveSolution(project) == 0;
}

void CMainFrame::OnFileOpen() {
    // This is the same command as Open Example, with false where that one passes true.
    ChangeProject([this] { m_commands.onFileOpen(false); });
}

void CMainFrame::OnFileOpenExample() {
    ChangeProject([this] { m_commands.onFileOpen(true); });
}

void CMainFrame::OnFileSave() {
    m_commands.onFileSave();
    // The protocols are saved after onFileSave whatever it did. The project commands do not write
    // them, so skipping this step would lose edits to the protocol tree.
    SaveProjectProtocols();
}

void CMainFrame::OnFileClose() {
    ChangeProject([this] { m_commands.onFileClose(); });
}

// While a build runs, the Build commands wait: they would change or run what it builds.
void CMainFrame::OnGenerateMakefile() {
    if (!IsBuildRunning()) m_commands.onGenerateMakefile();
}

void CMainFrame::OnGenerateCode() {
    if (!IsBuildRunning()) m_commands.onGenerateCode();
}

// The Options' choices are copied into the commands before each build, so a change made in the
// Options takes effect on the next build. Any kind other than compilerMingwGcc means Visual C++.
void CMainFrame::UseChosenCompiler() {
    m_commands.setCompiler(m_nCompilerKind == compilerMingwGcc ? CProjectCommands::Compiler::MingwGcc
                                                               : CProjectCommands::Compiler::VisualCpp);
    m_commands.setCompilerPath(static_cast<LPCSTR>(m_strCompilerPath));
    m_commands.setGccPath(static_cast<LPCSTR>(m_strGccPath));
}

void CMainFrame::OnCompile() {
    if (IsBuildRunning()) return;
    UseChosenCompiler();
    m_commands.onCompile();
}

void CMainFrame::OnCompileDemo() {
    if (IsBuildRunning()) return;
    UseChosenCompiler();
    m_commands.onCompileDemo();
}

bool CMainFrame::CompileServer(const std::function<void(bool built)>& built) {
    // Returning false here starts nothing, so built is not called through this path.
    if (IsBuildRunning()) return false;
    UseChosenCompiler();
    return m_commands.compileServer(built);
}

void CMainFrame::OnNoAction() {}

void CMainFrame::OnProjectProperties() {
    const CProjectRecord* pProject = GetProject();
    if (!pProject) return;
    CProjectProperties dlg(this, *pProject);
    if (dlg.DoModal() != IDOK) return;
    // The dialog's three values go into a copy of the current record, and setProject takes the
    // copy over.
    auto pChanged = std::make_unique<CProjectRecord>(*pProject);
    // This must be compared before the assignment below overwrites targetPlatform in the copy.
    const bool bPlatformChanged = pChanged->targetPlatform != dlg.m_nTargetPlatform;
    pChanged->libraryType = dlg.m_nLibraryType;
    pChanged->authType = dlg.m_nAuthType;
    pChanged->targetPlatform = dlg.m_nTargetPlatform;
    m_commands.setProject(std::move(pChanged));
    // This runs after setProject because OfferToGenerateAgain reads the new platform from
    // GetProject().
    if (bPlatformChanged) OfferToGenerateAgain();
}

// The generated code and the Makefile's link rule belong to one platform: with the other one
// they do not build until they are generated again.
void CMainFrame::OfferToGenerateAgain() {
    // This needs an open project. Its only caller runs it right after setProject.
    const bool bUnix = GetProject()->targetPlatform == CProjectRecord::Unix;
    const std::string strPlatform = PlatformName(GetProject()->targetPlatform);
    const std::string strAsk = "The target platform is now " + strPlatform + ". The generated code" +
                               (bUnix ? " and the Makefile" : "") +
                               " must be generated again for it before a build.\r\n\r\nGenerate "
                               "them now?";
    if (AppMessageBox(this, strAsk.c_str(), "Target platform changed", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The Makefile is generated only for a Unix project, and only when onGenerateCode returned
        // true. A Windows project gets the code alone.
        if (m_commands.onGenerateCode() && bUnix) m_commands.onGenerateMakefile();
        return;
    }
    // For example, a Unix project answered No appends "The target platform is now Unix(Linux): run
    // Generate Code and Generate Makefile again before building."
    appendOutput("The target platform is now " + strPlatform + ": run Generate Code" +
                 (bUnix ? " and Generate Makefile" : "") + " again before building.\r\n");
}

void CMainFrame::OnOption() {
    COptions dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnRunDemo() {
    if (!IsBuildRunning()) m_commands.onRunDemo();
}

// Help Topics opens the guide at its contents, with every page listed again after a search.
void CMainFrame::OnHelpTopics() {
    // The contents list is used only when the help window already exists and the HTML Help viewer
    // does not draw pages. Otherwise the index page goes through ShowHelpPage, which also makes
    // the help window when needed.
    if (m_helpWindow.GetSafeHwnd() && !HelpViewerDrawsPages()) m_helpWindow.ShowContents();
    else ShowHelpPage("index.html");
}

// F1: the page of what has the focus.
void CMainFrame::OnHelpContext() {
    // The window recorded while F1 was translated comes before the current focus.
    ShowHelpPage(HelpPageForWindow(m_hWndHelpKey ? m_hWndHelpKey : ::GetFocus()));
}

void CMainFrame::ShowHelpPage(const std::string& strPage) {
    const std::string folder = applicationFolder();
    // The viewer gets the page inside the compiled help file, e.g. folder +
    // "help.chm::/index.html". When it does not draw pages, or s_pfnHtmlHelp returns FALSE, the
    // own help window is tried next.
    if (HelpViewerDrawsPages() && s_pfnHtmlHelp(m_hWnd, (folder + "help.chm::/" + strPage).c_str())) return;
    std::string strFailure;
    // The own help window reads its pages from the "help\" folder under the program's folder. On
    // failure it fills strFailure, which the box shows.
    if (m_helpWindow.ShowPage(m_hWnd, folder + "help\\", strPage, strFailure)) return;
    AppMessageBox(this, ("Help cannot be shown: " + strFailure).c_str(), "Kelvane Help", MB_ICONERROR);
}

// The nearest window around the focus that has a page of its own; a dialog's owner is not around it.
std::string CMainFrame::HelpPageForWindow(HWND hWnd) {
    // The walk goes up the parents and stops at the frame or where there is no parent. Windows
    // without a permanent CWnd are passed over. The checks run in order, so a CDialog is named by
    // its own help ID before anything else is tested.
    for (HWND hWndAt = hWnd; hWndAt && hWndAt != m_hWnd; hWndAt = ::GetAncestor(hWndAt, GA_PARENT)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWndAt);
        if (!pWnd) continue;
        if (const auto* pDialog = dynamic_cast<const CDialog*>(pWnd)) return HelpPageForDialog(pDialog->m_nIDHelp);
        if (dynamic_cast<const CGlobalOptions*>(pWnd)) return HelpPageForDialog(IDD_GLOBAL_OPTIONS);
        if (pWnd == &m_wndSolutionExplorer) return HelpPageForPlace(HelpPlace::solutionExplorer);
        if (pWnd == &m_wndProperties) return HelpPageForPlace(HelpPlace::properties);
        if (pWnd == &m_wndOutput) return HelpPageForPlace(HelpPlace::output);
        if (dynamic_cast<const CquorlinView*>(pWnd)) return HelpPageForPlace(HelpPlace::editor);
    }
    // Focus in the frame itself, or in no window this walk recognises, gets the frame's page.
    return HelpPageForPlace(HelpPlace::frame);
}

void CMainFrame::OnWebPage() {
    // An empty result means the address was handed on. A failure that comes later arrives through
    // OnShellOpenFailed.
    const std::string strFailure = s_pfnShellOpen(m_hWnd, g_lpszWebPage);
    if (!strFailure.empty()) SayWebPageNotOpened(strFailure);
}

// The program that took the address ended with a failure code after the command returned.
LRESULT CMainFrame::OnShellOpenFailed(WPARAM, LPARAM lParam) {
    // The cause is the text CShellOpen::TakeFailure takes out of lParam.
    SayWebPageNotOpened(CShellOpen::TakeFailure(lParam));
    return 0;
}

void CMainFrame::SayWebPageNotOpened(const std::string& strCause) {
    const std::string strText = std::string("The web page ") + g_lpszWebPage + " cannot be opened: " + strCause + ".";
    AppMessageBox(this, strText.c_str(), "Kelvane", MB_ICONERROR);
}

void CMainFrame::OnAbout() {
    CAboutDlg dlg(this);
    dlg.DoModal();
}

BOOL CMainFrame::UpdateRulesReady() const {
    // The pane manager's window exists only once the panes were made. Until then every update rule
    // leaves its item untouched, neither enabled nor disabled.
    return m_paneManager.GetSafeHwnd() != nullptr;
}

void CMainFrame::OnUpdateAlways(CCmdUI* pCmdUI) {
    if (UpdateRulesReady()) pCmdUI->Enable(TRUE);
}

void CMainFrame::OnUpdateProjectOpen(CCmdUI* pCmdUI) {
    if (UpdateRulesReady()) pCmdUI->Enable(GetProject() != nullptr);
}

void CMainFrame::OnUpdateBuildCommand(CCmdUI* pCmdUI) {
    // For example, with a project open and a build running, every Build command is greyed.
    if (UpdateRulesReady()) pCmdUI->Enable(GetProject() != nullptr && !IsBuildRunning());
}

void CMainFrame::OnUpdateUnixProject(CCmdUI* pCmdUI) {
    if (UpdateRulesReady())
        pCmdUI->Enable(GetProject() && GetProject()->targetPlatform == CProjectRecord::Unix && !IsBuildRunning());
}

void CMainFrame::OnUpdateWindowsProject(CCmdUI* pCmdUI) {
    if (UpdateRulesReady())
        pCmdUI->Enable(GetProject() && GetProject()->targetPlatform == CProjectRecord::Windows && !IsBuildRunning());
}

// The protocol commands follow the kind of the tree's selected item.
void CMainFrame::OnUpdateTreeCommand(CCmdUI* pCmdUI) {
    COfficeTreeCtrl& tree = m_wndSolutionExplorer.m_wndTree;
    // Before the tree exists, the item is left as it was.
    if (!UpdateRulesReady() || !m_wndSolutionExplorer.GetSafeHwnd() || !tree.GetSafeHwnd()) return;
    // Without a current record in the tree, every tree command is disabled.
    if (!tree.m_pCurrentRecord) {
        pCmdUI->Enable(FALSE);
        return;
    }
    const HTREEITEM hSelected = tree.GetSelectedItem();
    // With nothing selected, the item keeps its last state.
    if (!hSelected) return;
    const CSolutionTreeItem* pItem = tree.GetTreeItem(hSelected);
    const UINT nID = pCmdUI->m_nID;
    if (!pItem) {
        // A selected item without data disables only the packet commands; the others keep their
        // state.
        if (nID == ID_ADD_PACKET || nID == ID_REMOVE_PACKET) pCmdUI->Enable(FALSE);
        return;
    }
    const int nKind = pItem->nKind;
    BOOL bEnable = FALSE;
    switch (nID) {
    case ID_ADD_PACKET: bEnable = nKind == CSolutionTreeItem::kindPacketGroup; break;
    case ID_REMOVE_PACKET: bEnable = nKind == CSolutionTreeItem::kindPacket; break;
    case ID_ADD_FIELD:
        bEnable = nKind == CSolutionTreeItem::kindHeaderGroup || nKind == CSolutionTreeItem::kindPacket;
        break;
    // Any other command routed here, such as removing a field, is enabled only on a header field
    // or a packet field.
    default: bEnable = nKind == CSolutionTreeItem::kindHeaderField || nKind == CSolutionTreeItem::kindPacketField; break;
    }
    pCmdUI->Enable(bEnable);
}
