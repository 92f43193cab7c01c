// SPDX-License-Identifier: Apache-2.0
#include "app/QuorlinView.h"

#include "app/ContextMenu.h"
#include "app/QuorlinApp.h"
#include "app/res/Resource.h"
#include "toolkit/syntaxedit/options/SyntaxEditPropertiesDlg.h"

// CquorlinView is created through MFC's dynamic creation, so the document template can build one
// view for each new editor tab.
IMPLEMENT_DYNCREATE(CquorlinView, CKLVSyntaxEditView)

BEGIN_MESSAGE_MAP(CquorlinView, CKLVSyntaxEditView)
    ON_COMMAND(ID_GOTO_LINE, OnGoToLine)
    ON_COMMAND(ID_UPPERCASE, OnUpperCase)
    ON_COMMAND(ID_LOWERCASE, OnLowerCase)
    ON_COMMAND(ID_COLLAPSE_ALL, OnCollapseAll)
    ON_COMMAND(ID_EXPAND_ALL, OnExpandAll)
    ON_COMMAND(ID_TOGGLE_BOOKMARK, OnToggleBookmark)
    ON_COMMAND(ID_NEXT_BOOKMARK, OnNextBookmark)
    ON_UPDATE_COMMAND_UI(ID_NEXT_BOOKMARK, OnUpdateBookmarkStep)
    ON_COMMAND(ID_PREV_BOOKMARK, OnPrevBookmark)
    ON_UPDATE_COMMAND_UI(ID_PREV_BOOKMARK, OnUpdateBookmarkStep)
    ON_COMMAND(ID_SYNTAX_OPTION, OnSyntaxOption)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CquorlinView::CquorlinView() {
    // The lexer configuration is read from the config folder beside the executable. The call
    // window's editors use the same file, so they colour XML just as the tabs do.
    GetEditCtrl()->SetConfigFile(GetModuleDirectory() + "\\config\\SyntaxEdit.ini");
}

void CquorlinView::OnGoToLine() {
    m_dlgGoToLine.ShowDialog(GetEditCtrl(), FALSE, TRUE);
}

void CquorlinView::OnUpperCase() {
    GetEditCtrl()->UpperCaseSelection();
}

void CquorlinView::OnLowerCase() {
    GetEditCtrl()->LowerCaseSelection();
}

void CquorlinView::OnCollapseAll() {
    GetEditCtrl()->CollapseAll();
}

void CquorlinView::OnExpandAll() {
    GetEditCtrl()->ExpandAll();
}

void CquorlinView::OnToggleBookmark() {
    CKLVSyntaxEditCtrl* pCtrl = GetEditCtrl();
    // The bookmark is toggled on the caret's row. Refresh then redraws the view, so the change
    // shows at once.
    pCtrl->ToggleBookmark(pCtrl->GetCurRow());
    Refresh();
}

void CquorlinView::OnNextBookmark() {
    GetEditCtrl()->NextBookmark();
}

void CquorlinView::OnPrevBookmark() {
    GetEditCtrl()->PrevBookmark();
}

void CquorlinView::OnUpdateBookmarkStep(CCmdUI* pCmdUI) {
    // Next and Previous Bookmark share this handler. Both are greyed out while the editor holds no
    // bookmark.
    pCmdUI->Enable(GetEditCtrl()->HasBookmarks());
}

void CquorlinView::OnSyntaxOption() {
    CKLVSyntaxEditPropertiesDlg dlg(this);
    // Only after OK does the application update its documents, with this view passed along. Cancel
    // leaves every open document as it was.
    if (dlg.DoModal() == IDOK) static_cast<CquorlinApp*>(AfxGetApp())->UpdateAllDocuments(this);
}

void CquorlinView::OnContextMenu(CWnd*, CPoint point) {
    // A point of (-1, -1) means the menu came from the keyboard, with no mouse position. It then
    // opens 5 pixels inside the client area's top-left corner, in screen coordinates.
    if (point.x == -1 && point.y == -1) {
        CRect rcClient;
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        point = rcClient.TopLeft() + CPoint(5, 5);
    }
    // The main menu's Edit popup.
    ShowFrameContextMenu(IDR_MAINFRAME, 1, point);
}
