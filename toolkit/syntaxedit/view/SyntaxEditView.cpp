// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/view/SyntaxEditView.h"

#include "classlib/FrameWnd.h"
#include "classlib/SplitterWnd.h"
#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"
#include "toolkit/syntaxedit/text/SyntaxEditBufferManager.h"
#include "toolkit/syntaxedit/view/SyntaxEditDoc.h"

// Lets a document template create the view from its runtime class.
IMPLEMENT_DYNCREATE(CKLVSyntaxEditView, CView)

BEGIN_MESSAGE_MAP(CKLVSyntaxEditView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_VSCROLL, OnScrollMessage)
    ON_MESSAGE(WM_HSCROLL, OnScrollMessage)
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditDelete)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_COMMAND(ID_EDIT_FIND, OnEditFind)
    ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
    ON_COMMAND(ID_EDIT_REPEAT, OnEditRepeat)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPLACE, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPEAT, OnUpdateEditRepeat)
END_MESSAGE_MAP()

namespace {

// The profile section the scroll bar settings are read from, both at construction and when the
// settings hint arrives.
const char kSection[] = "Settings";

}  // namespace

// Stored profile values replace the member defaults (both TRUE). A missing entry keeps the current
// value, and with no application object the defaults stay.
CKLVSyntaxEditView::CKLVSyntaxEditView() {
    if (CWinApp* pApp = AfxGetApp()) {
        m_bHorzScrollBar = pApp->GetProfileInt(kSection, "HScrollBar", m_bHorzScrollBar);
        m_bVertScrollBar = pApp->GetProfileInt(kSection, "VScrollBar", m_bVertScrollBar);
    }
}

// The external control is only let go, not destroyed, since the view does not own it. The find
// dialog is destroyed only if its window was ever created.
CKLVSyntaxEditView::~CKLVSyntaxEditView() {
    m_pExternalCtrl = nullptr;
    if (m_dlgFindReplace.m_hWnd) m_dlgFindReplace.DestroyWindow();
}

// Every command, key and scroll message goes through this, so attaching an external control
// redirects all of them. It never returns null, because the view's own control is the fallback.
CKLVSyntaxEditCtrl* CKLVSyntaxEditView::GetEditCtrl() {
    return m_pExternalCtrl ? m_pExternalCtrl : &m_wndEdit;
}

// Returns null when there is no document or it is of another class, so every caller must check.
CKLVSyntaxEditDoc* CKLVSyntaxEditView::GetSyntaxDoc() const {
    return m_pDocument && m_pDocument->IsKindOf(RUNTIME_CLASS(CKLVSyntaxEditDoc))
               ? static_cast<CKLVSyntaxEditDoc*>(m_pDocument)
               : nullptr;
}

// The document's buffer manager, shared by its views, wins over the control's own buffer. The
// result is null when neither has a buffer.
IKLVSyntaxEditLexParser* CKLVSyntaxEditView::GetParser() {
    CKLVSyntaxEditDoc* pDoc = GetSyntaxDoc();
    CKLVSyntaxEditBufferManager* pBuffer =
        pDoc && pDoc->GetBufferManager() ? pDoc->GetBufferManager() : GetEditCtrl()->GetBuffer();
    return pBuffer ? pBuffer->GetLexParser() : nullptr;
}

BOOL CKLVSyntaxEditView::PreCreateWindow(CREATESTRUCT& cs) {
    return CView::PreCreateWindow(cs) ? TRUE : FALSE;
}

// Returning -1 fails the window's creation. The steps depend on order: the control is built on the
// document's buffer, and a document without one then adopts the control's buffer so later views
// share it.
int CKLVSyntaxEditView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1) return -1;
    m_pParentWnd = GetParent();
    if (!m_pParentWnd) return -1;
    CKLVSyntaxEditDoc* pDoc = GetSyntaxDoc();
    CKLVSyntaxEditBufferManager* pBuffer = pDoc ? pDoc->GetBufferManager() : nullptr;
    // A frame or a splitter keeps the scroll bars with the control; any other parent (a tab
    // container) leaves them to the view, whose scroll messages then go to the control.
    const BOOL bFrameOrSplitter =
        m_pParentWnd->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) || m_pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd));
    m_wndEdit.SetUseParentScrollBars(bFrameOrSplitter ? !m_wndEdit.GetUseParentScrollBars() : TRUE);
    if (!m_wndEdit.Create(this, m_bHorzScrollBar, m_bVertScrollBar, pBuffer)) return -1;
    m_wndEdit.UpdateScrollBars();
    // The starting top row is 1 unless SetStartTopRow was called before creation.
    m_wndEdit.SetTopRow(m_nStartTopRow);
    // The control is told whether registering the view as an OLE drop target succeeded.
    m_wndEdit.SetParentDragDrop(m_dropTarget.Register(this));
    // Without a syntax document, the control edits an empty text of its own and nothing is shared.
    if (!pDoc) {
        m_wndEdit.GetBuffer()->SetEmptyText();
        return 0;
    }
    CKLVSyntaxEditView* pFirst = pDoc->GetFirstSyntaxView();
    // A later view of the same document copies the first view's control settings, but only once
    // that view has a window.
    if (pFirst && pFirst != this && pFirst->GetSafeHwnd()) m_wndEdit.CopySettingsFrom(pFirst->GetEditCtrl());
    if (!pBuffer) pDoc->SetBufferManager(m_wndEdit.GetBuffer());
    return 0;
}

void CKLVSyntaxEditView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before the control exists. Until then there is nothing to fit.
    if (!m_wndEdit.m_hWnd) return;
    m_wndEdit.MoveWindow(0, 0, cx, cy);
    m_wndEdit.UpdateScrollBars();
}

// One handler serves both WM_VSCROLL and WM_HSCROLL, so the current message's own code is
// forwarded with its original parameters.
LRESULT CKLVSyntaxEditView::OnScrollMessage(WPARAM wParam, LPARAM lParam) {
    CKLVSyntaxEditCtrl* pCtrl = GetEditCtrl();
    if (!pCtrl->m_hWnd) return Default();
    return pCtrl->SendMessage(GetCurrentMessage()->message, wParam, lParam);
}

// Focus passes straight on to the control, so keyboard input reaches it rather than the view.
void CKLVSyntaxEditView::OnSetFocus(CWnd* pOldWnd) {
    CView::OnSetFocus(pOldWnd);
    if (GetEditCtrl()->m_hWnd) GetEditCtrl()->SetFocus();
}

// The background is reported as erased because the control fills the whole client area (see
// OnSize) and paints it.
BOOL CKLVSyntaxEditView::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// Keys that reach the view itself are passed on, with the repeat count in the low word and the
// flags in the high word, which rebuilds the message's lParam.
void CKLVSyntaxEditView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (CKLVSyntaxEditCtrl* pCtrl = GetEditCtrl(); pCtrl->m_hWnd)
        pCtrl->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void CKLVSyntaxEditView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (CKLVSyntaxEditCtrl* pCtrl = GetEditCtrl(); pCtrl->m_hWnd)
        pCtrl->SendMessage(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void CKLVSyntaxEditView::OnDraw(CDC*) {
    // The control paints everything.
}

// IsInitialUpdateDone reports this flag.
void CKLVSyntaxEditView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    m_bInitialUpdateDone = TRUE;
}

// The parser's thread runs at m_nActivePriority while the view is active and at
// m_nInactivePriority otherwise; by default these are lowest and idle.
void CKLVSyntaxEditView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    if (IKLVSyntaxEditLexParser* pParser = GetParser())
        pParser->SetThreadPriority(bActivate ? m_nActivePriority : m_nInactivePriority);
    GetEditCtrl()->SetActive(bActivate);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CKLVSyntaxEditView::Reload() {
    CWaitCursor wait;
    CKLVSyntaxEditCtrl* pCtrl = GetEditCtrl();
    // The layout is recalculated first so the caret and top row below are checked against the
    // reloaded text.
    pCtrl->RecalcLayout();
    const int nTopRow = pCtrl->GetTopRow();
    // The caret is checked against the text read; the rows shown stay where the user left them
    // (a save reloads too, and must not scroll).
    pCtrl->SetCurPos(pCtrl->GetCurRow(), pCtrl->GetCurCol());
    // A top row of -1 is not restored.
    if (nTopRow != -1) pCtrl->SetTopRow(nTopRow);
    pCtrl->UpdateScrollBars();
    pCtrl->Invalidate(FALSE);
}

// The stored values are what GetHorzScrollBar and GetVertScrollBar report afterwards.
void CKLVSyntaxEditView::SetScrollBars(BOOL bHorz, BOOL bVert) {
    m_bHorzScrollBar = bHorz;
    m_bVertScrollBar = bVert;
    GetEditCtrl()->SetScrollBars(bHorz, bVert, TRUE);
}

void CKLVSyntaxEditView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    // Hints sent by this view and hints outside the syntax-edit range, such as the default 0, are
    // ignored.
    if (pSender == this || lHint < KLV_SYNTAXEDIT_HINT_RELOAD || lHint > KLV_SYNTAXEDIT_HINT_SIBLINGS) return;
    CKLVSyntaxEditCtrl* pCtrl = GetEditCtrl();
    // Only the four flag hints use this value, with a null pHint meaning FALSE. For the font and
    // siblings hints pHint points to a LOGFONT or a notification, and this value goes unused.
    const BOOL bValue = pHint ? *reinterpret_cast<const BOOL*>(pHint) : FALSE;
    switch (lHint) {
    case KLV_SYNTAXEDIT_HINT_RELOAD:
        Reload();
        break;
    case KLV_SYNTAXEDIT_HINT_SETTINGS: {
        pCtrl->LoadSettings();
        pCtrl->SetFont(nullptr);   // the editor's current font
        pCtrl->RecalcLayout();
        if (CWinApp* pApp = AfxGetApp()) {
            // The profile is read again, as in the constructor, so changed settings take effect in
            // views that already exist.
            m_bHorzScrollBar = pApp->GetProfileInt(kSection, "HScrollBar", m_bHorzScrollBar);
            m_bVertScrollBar = pApp->GetProfileInt(kSection, "VScrollBar", m_bVertScrollBar);
        }
        pCtrl->SetScrollBars(m_bHorzScrollBar, m_bVertScrollBar, FALSE);
        Reload();
        break;
    }
    case KLV_SYNTAXEDIT_HINT_FONT:
        pCtrl->SetFont(reinterpret_cast<const LOGFONT*>(pHint));
        break;
    case KLV_SYNTAXEDIT_HINT_LINENUMBERS:
        pCtrl->SetLineNumbers(bValue, FALSE);
        break;
    case KLV_SYNTAXEDIT_HINT_SELMARGIN:
        pCtrl->SetSelMargin(bValue, FALSE);
        break;
    case KLV_SYNTAXEDIT_HINT_AUTOINDENT:
        pCtrl->SetAutoIndent(bValue, FALSE);
        break;
    case KLV_SYNTAXEDIT_HINT_SYNTAXCOLOR:
        pCtrl->SetSyntaxColor(bValue, FALSE);
        break;
    case KLV_SYNTAXEDIT_HINT_SIBLINGS: {
        // Every view hears the hint; the one whose control sent it brings its siblings along.
        const auto* pNotify = reinterpret_cast<const KLVSE_NMVALUE*>(pHint);
        // Every view receives the hint, so comparing hwndFrom picks out the one whose control sent
        // it.
        if (pNotify && pNotify->hdr.hwndFrom == pCtrl->m_hWnd) RefreshSiblings(pNotify->nValue);
        break;
    }
    default:
        break;
    }
}

BOOL CKLVSyntaxEditView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    CKLVSyntaxEditCtrl* pCtrl = GetEditCtrl();
    const int nCode = pHdr ? static_cast<int>(pHdr->code) : 0;
    // Only notifications from the current control with a code inside the known range are handled
    // here. Everything else goes to CView.
    if (!pHdr || !pCtrl->m_hWnd || pHdr->hwndFrom != pCtrl->m_hWnd || nCode < KLVSEN_CANEDIT ||
        nCode > KLVSEN_PARSEREVENT)
        return CView::OnNotify(wParam, lParam, pResult);
    typedef LRESULT (CKLVSyntaxEditView::*PHandler)(NMHDR*);
    static const struct {
        int nCode;
        PHandler pHandler;
    } handlers[] = {{KLVSEN_CANEDIT, &CKLVSyntaxEditView::OnCanEdit},
                    {KLVSEN_TEXTCHANGED, &CKLVSyntaxEditView::OnTextChanged},
                    {KLVSEN_MODIFIED, &CKLVSyntaxEditView::OnModifiedChanged},
                    {KLVSEN_DRAWMARKS, &CKLVSyntaxEditView::OnDrawMarks},
                    {KLVSEN_CARETMOVED, &CKLVSyntaxEditView::OnCaretMoved},
                    {KLVSEN_LAYOUT, &CKLVSyntaxEditView::OnLayoutChanged},
                    {KLVSEN_OVERWRITE, &CKLVSyntaxEditView::OnOverwriteChanged},
                    {KLVSEN_MOUSEDOWN, &CKLVSyntaxEditView::OnMouseDown},
                    {KLVSEN_STARTDRAG, &CKLVSyntaxEditView::OnStartDrag},
                    {KLVSEN_MARGINCLICK, &CKLVSyntaxEditView::OnMarginClick},
                    {KLVSEN_PARSEREVENT, &CKLVSyntaxEditView::OnParserEvent}};
    // A code inside the range that has no table entry yields 0, and it is still reported as
    // handled.
    LRESULT lResult = 0;
    for (const auto& entry : handlers)
        if (entry.nCode == nCode) lResult = (this->*entry.pHandler)(pHdr);
    if (pResult) *pResult = lResult;
    return TRUE;
}

LRESULT CKLVSyntaxEditView::OnCanEdit(NMHDR*) {
    // Returning 1 refuses the edit. With the default CanChangeReadonlyFile this always returns 0.
    return CanChangeReadonlyFile() ? 0 : 1;
}

LRESULT CKLVSyntaxEditView::OnTextChanged(NMHDR* pHdr) {
    // The row is clamped so anything below 1 means "from row 1"; it can never turn into 0, which
    // is RepaintSplitterSiblings' "repaint completely".
    RepaintSplitterSiblings(std::max(reinterpret_cast<KLVSE_NMROWS*>(pHdr)->nRow1, 1));
    // The control reports the modified state for the user's edits only; text put in by the
    // program changes it too.
    ShowBufferModifiedState();
    return 1;
}

LRESULT CKLVSyntaxEditView::OnModifiedChanged(NMHDR* pHdr) {
    ShowModifiedState(reinterpret_cast<KLVSE_NMVALUE*>(pHdr)->nValue != 0);
    return 1;
}

// The title marker follows the flag, and repeated calls never add a second one. For example,
// "a.txt" becomes "a.txt *". Going back, the star at index 6 gives Left(5), which is "a.txt"
// again, with the blank before the star dropped too.
void CKLVSyntaxEditView::ShowModifiedState(BOOL bModified) {
    CDocument* pDoc = GetDocument();
    if (!pDoc) return;
    pDoc->SetModifiedFlag(bModified);
    CString strTitle = pDoc->GetTitle();
    const int nStar = strTitle.Find('*');
    if (bModified && nStar < 0)
        pDoc->SetTitle(strTitle + " *");
    else if (!bModified && nStar > 0)
        pDoc->SetTitle(strTitle.Left(nStar - 1));
}

void CKLVSyntaxEditView::ShowBufferModifiedState() {
    // Nothing happens when the control has no buffer.
    if (CKLVSyntaxEditBufferManager* pBuffer = GetEditCtrl()->GetBuffer()) ShowModifiedState(pBuffer->IsModified());
}

LRESULT CKLVSyntaxEditView::OnLayoutChanged(NMHDR* pHdr) {
    // Broadcast with no sender so this view receives it as well. Its OnUpdate then matches
    // hwndFrom and refreshes the splitter siblings.
    if (CDocument* pDoc = GetDocument())
        pDoc->UpdateAllViews(nullptr, KLV_SYNTAXEDIT_HINT_SIBLINGS, reinterpret_cast<CObject*>(pHdr));
    return 1;
}

LRESULT CKLVSyntaxEditView::OnMouseDown(NMHDR*) {
    RepaintSplitterSiblings();
    return 0;
}

void CKLVSyntaxEditView::OnDropFiles(HDROP hDrop) {
    CWinApp* pApp = AfxGetApp();
    CWnd* pMain = pApp ? pApp->m_pMainWnd : nullptr;
    // The posted WM_DROPFILES hands the drop handle to the main window. Without one, the handle is
    // released here with DragFinish.
    if (pMain && pMain->GetSafeHwnd())
        pMain->PostMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop));
    else
        ::DragFinish(hDrop);
}

void CKLVSyntaxEditView::SetFont(const LOGFONT* pLogFont, BOOL) {
    GetEditCtrl()->SetFont(pLogFont);
    // This view, as the sender, is skipped. The other views apply the same LOGFONT through the
    // font hint.
    if (CDocument* pDoc = GetDocument())
        pDoc->UpdateAllViews(this, KLV_SYNTAXEDIT_HINT_FONT, reinterpret_cast<CObject*>(const_cast<LOGFONT*>(pLogFont)));
}

// ---- Edit commands.

void CKLVSyntaxEditView::OnEditUndo() {
    GetEditCtrl()->Undo();
    // The splitter siblings share the buffer, so they repaint after the undo as well.
    RepaintSplitterSiblings();
    Invalidate(FALSE);
}

void CKLVSyntaxEditView::OnEditRedo() {
    GetEditCtrl()->Redo();
    RepaintSplitterSiblings();
    Invalidate(FALSE);
}

void CKLVSyntaxEditView::OnEditCut() {
    GetEditCtrl()->Cut();
}

void CKLVSyntaxEditView::OnEditCopy() {
    GetEditCtrl()->Copy();
}

void CKLVSyntaxEditView::OnEditDelete() {
    GetEditCtrl()->DeleteSelection(TRUE);
}

void CKLVSyntaxEditView::OnEditPaste() {
    GetEditCtrl()->Paste();
}

void CKLVSyntaxEditView::OnEditSelectAll() {
    GetEditCtrl()->SelectAll();
}

void CKLVSyntaxEditView::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetEditCtrl()->CanUndo());
}

void CKLVSyntaxEditView::OnUpdateEditRedo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetEditCtrl()->CanRedo());
}

void CKLVSyntaxEditView::OnUpdateNeedSelection(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetEditCtrl()->IsSelectionExist());
}

void CKLVSyntaxEditView::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    // Paste is enabled only while the clipboard offers CF_TEXT, checked on each command-UI update.
    pCmdUI->Enable(::IsClipboardFormatAvailable(CF_TEXT));
}

void CKLVSyntaxEditView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) {
    // Select All, Find and Replace stay enabled even when the text is empty.
    pCmdUI->Enable(TRUE);
}
