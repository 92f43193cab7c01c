// SPDX-License-Identifier: Apache-2.0
// Syntax views in a small MDI program: OLE drops of text between views and texts (the drag loop
// played through the target's drop-target calls, started by a press in the selection), files
// passed to the main window, and printing.
#include "SyntaxEditMdiHost.h"
#include "toolkit/syntaxedit/text/SyntaxEditTestSupport.h"

#include <shlobj.h>

#include <cstring>

namespace {

// Each test calls DropAt before DragFrom. The press runs the whole drag before it returns and
// reads the target, point and key state stored in CRecordingSyntaxView's static members. The
// results are checked with no message pump in between.
class DropTest : public ::testing::Test {
protected:
    // Opens a new document from the template, gives it the text and returns its first view.
    CRecordingSyntaxView* OpenView(CMultiDocTemplate* pTemplate, const std::string& text) {
        CDocument* pDoc = pTemplate->OpenDocumentFile(nullptr);
        EXPECT_NE(pDoc, nullptr);
        SyntaxMdiHost::SetText(pDoc, text);
        return SyntaxMdiHost::Views(pDoc).front();
    }
    // The buffer's rows are joined with "|", as in "hello world|line".
    static std::string Text(CKLVSyntaxEditView* pView) { return Rows(*pView->GetEditCtrl()->GetBuffer()); }
    // The client point inside a text cell (row and display column, 1-based) of a view's control.
    static CPoint Cell(CKLVSyntaxEditView* pView, int nRow, int nCol) {
        CKLVSyntaxEditCtrl* pCtrl = pView->GetEditCtrl();
        // For example, row 1, column 8 with top row 1 gives x = left offset + 7 character widths +
        // 1 and y = 2. That point lies just inside the cell's top-left corner.
        return CPoint(pCtrl->GetTextLeftOffset() + (nCol - 1) * pCtrl->GetCharWidth() + 1,
                      (nRow - pCtrl->GetTopRow()) * pCtrl->GetRowHeight() + 2);
    }
    // Presses the button inside the source's selection: the view runs the drag.
    static void DragFrom(CKLVSyntaxEditView* pSource, int nRow, int nCol) {
        const CPoint pt = Cell(pSource, nRow, nCol);
        pSource->GetEditCtrl()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    }
    static void DropAt(CKLVSyntaxEditView* pTarget, int nRow, int nCol, DWORD dwKeyState = 0) {
        CRecordingSyntaxView::s_pDropTarget = pTarget;
        CRecordingSyntaxView::s_ptDrop = Cell(pTarget, nRow, nCol);
        CRecordingSyntaxView::s_dwKeyState = dwKeyState;
    }

    SyntaxMdiHost m_host;
};

// In both cases "world" (columns 7 to 12) is dropped after "abc". With no keys it moves and the
// source keeps "hello ". With MK_CONTROL it is copied and the source is unchanged. The target is
// modified, its last undo step reads "Paste" and capture is released.
TEST_F(DropTest, TextDroppedIntoAnotherFramesViewMovesOrWithCtrlCopies) {
    const struct {
        DWORD dwKeyState;
        std::string source, target;
    } cases[] = {{0, "hello ", "abcworld"}, {MK_CONTROL, "hello world", "abcworld"}};
    for (const auto& c : cases) {
        CRecordingSyntaxView* pSource = OpenView(m_host.pPlain, "hello world");
        CRecordingSyntaxView* pTarget = OpenView(m_host.pPlain, "abc");
        pSource->GetEditCtrl()->SetSelection(1, 7, 1, 12);
        DropAt(pTarget, 1, 4, c.dwKeyState);
        DragFrom(pSource, 1, 8);
        EXPECT_EQ(Text(pSource), c.source) << c.dwKeyState;
        EXPECT_EQ(Text(pTarget), c.target) << c.dwKeyState;
        EXPECT_TRUE(pTarget->GetDocument()->IsModified());
        CKLVSyntaxEditCommand* pStep = pTarget->GetEditCtrl()->GetBuffer()->GetUndoManager()->GetLastCommand();
        ASSERT_NE(pStep, nullptr);
        EXPECT_STREQ(pStep->GetCommandText(), "Paste");
        EXPECT_NE(::GetCapture(), pSource->GetEditCtrl()->m_hWnd) << "the press ended with the drag";
    }
}

// Uses a split document, so two views share one text. A drop inside the source's own selection
// changes nothing and leaves no undo step. A drop into the other pane moves the text as a single
// step that one Undo reverses.
TEST_F(DropTest, ADropWithinTheSameTextMovesThroughTheSourceAndInsideTheSelectionChangesNothing) {
    CRecordingSyntaxView* pView = OpenView(m_host.pSplit, "hello world\r\nline");
    const std::vector<CRecordingSyntaxView*> views = SyntaxMdiHost::Views(pView->GetDocument());
    CRecordingSyntaxView* pOther = views[1];
    CKLVSyntaxEditCtrl* pCtrl = pView->GetEditCtrl();
    pCtrl->SetSelection(1, 7, 1, 12);
    // Column 9 lies inside the selection from column 7 to 12.
    DropAt(pView, 1, 9);
    DragFrom(pView, 1, 8);
    EXPECT_EQ(Text(pView), "hello world|line");
    EXPECT_FALSE(pCtrl->CanUndo());
    // Into another pane of the same document: the source carries the move out as one step.
    pCtrl->SetSelection(1, 7, 1, 12);
    DropAt(pOther, 2, 1);
    DragFrom(pView, 1, 8);
    EXPECT_EQ(Text(pView), "hello |worldline");
    EXPECT_FALSE(pCtrl->IsSelectionExist());
    // A single Undo restores both the removal and the insertion.
    pCtrl->Undo();
    EXPECT_EQ(Text(pView), "hello world|line");
}

// A five-byte CF_TEXT block with no terminating null is read as exactly "abcde". A CF_HDROP drop
// is accepted as a copy and forwarded to the main window as WM_DROPFILES.
TEST_F(DropTest, DroppedTextIsReadWithinItsBlockAndFilesGoToTheMainWindow) {
    CRecordingSyntaxView* pView = OpenView(m_host.pPlain, "");
    // A block without a terminator: its bytes and nothing after them.
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(::GlobalLock(hText), "abcde", 5);
    ::GlobalUnlock(hText);
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, hText);
    COleDataObject data;
    data.Attach(source.GetDataObject());
    const CPoint pt = Cell(pView, 1, 1);
    // Plain text with no keys held is offered as a move.
    ASSERT_EQ(pView->OnDragEnter(&data, 0, pt), DROPEFFECT_MOVE);
    EXPECT_TRUE(pView->OnDrop(&data, DROPEFFECT_MOVE, pt));
    EXPECT_EQ(Text(pView), "abcde");

    DROPFILES header{};
    // pFiles set to the header size puts the name list straight after the header. fWide stays
    // zero, so the names are ANSI. The literal's own null adds a second one, which ends the list.
    header.pFiles = sizeof header;
    const char names[] = "C:\\a.c\0";
    HGLOBAL hDrop = ::GlobalAlloc(GMEM_MOVEABLE, sizeof header + sizeof names);
    auto* pBytes = static_cast<BYTE*>(::GlobalLock(hDrop));
    std::memcpy(pBytes, &header, sizeof header);
    std::memcpy(pBytes + sizeof header, names, sizeof names);
    ::GlobalUnlock(hDrop);
    COleDataSource files;
    files.CacheGlobalData(CF_HDROP, hDrop);
    COleDataObject fileData;
    fileData.Attach(files.GetDataObject());
    EXPECT_EQ(pView->OnDragEnter(&fileData, 0, pt), DROPEFFECT_COPY);
    EXPECT_TRUE(pView->OnDrop(&fileData, DROPEFFECT_COPY, pt));
    MSG msg{};
    // The drop must leave a WM_DROPFILES in the main window's queue. PM_REMOVE takes it out so its
    // handle can be read and freed.
    ASSERT_TRUE(::PeekMessageA(&msg, m_host.pMain->m_hWnd, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
    char name[MAX_PATH] = {};
    ::DragQueryFileA(reinterpret_cast<HDROP>(msg.wParam), 0, name, MAX_PATH);
    EXPECT_STREQ(name, "C:\\a.c");
    ::DragFinish(reinterpret_cast<HDROP>(msg.wParam));
}

// Printing must use MM_ANISOTROPIC with a window extent of 100. A draw rectangle of 850 by 1100
// units is therefore 8.5 by 11 inches. Three pages are printed, and the screen font face and top
// row are the same afterwards.
TEST(SyntaxEditPrint, PagesAreDrawnInHundredthsOfAnInchAndTheScreenStateComesBack) {
    SyntaxMdiHost host;
    CDocument* pDoc = host.pPlain->OpenDocumentFile(nullptr);
    ASSERT_NE(pDoc, nullptr);
    SyntaxMdiHost::SetText(pDoc, NumberedText(300));
    CRecordingSyntaxView* pView = SyntaxMdiHost::Views(pDoc).front();
    CKLVSyntaxEditCtrl* pCtrl = pView->GetEditCtrl();
    // A top row other than 1 shows whether printing restores the screen's scroll position.
    pCtrl->SetTopRow(7);
    LOGFONT lfScreen{};
    GetPaintManager()->GetTextFont()->GetLogFont(&lfScreen);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // m_bPrinting makes OnPrepareDC take its printing branch.
    dc.m_bPrinting = TRUE;
    pView->OnPrepareDC(&dc);
    EXPECT_EQ(::GetMapMode(dc.m_hDC), MM_ANISOTROPIC);
    SIZE ext{};
    ::GetWindowExtEx(dc.m_hDC, &ext);
    EXPECT_EQ(ext.cx, 100);
    EXPECT_EQ(ext.cy, 100);
    CPrintInfo info;
    info.SetMaxPage(3);
    info.m_rectDraw.SetRect(0, 0, 850, 1100);
    EXPECT_EQ(pView->PrintPages(&dc, &info), 3u);
    LOGFONT lfAfter{};
    GetPaintManager()->GetTextFont()->GetLogFont(&lfAfter);
    EXPECT_STREQ(lfAfter.lfFaceName, lfScreen.lfFaceName);
    EXPECT_EQ(pCtrl->GetTopRow(), 7);
    // The page count is asked under the print face; the screen font comes back after.
    CPrintInfo direct;
    // A direct print skips the dialog. The page count must exceed one for 300 lines, and the
    // preview shows that many pages.
    direct.m_bDirect = TRUE;
    pView->OnPreparePrinting(&direct);
    EXPECT_GT(direct.GetMaxPage(), 1u);
    EXPECT_EQ(direct.m_nNumPreviewPages, direct.GetMaxPage());
    GetPaintManager()->GetTextFont()->GetLogFont(&lfAfter);
    EXPECT_STREQ(lfAfter.lfFaceName, lfScreen.lfFaceName);
}

}  // namespace
