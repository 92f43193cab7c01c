// SPDX-License-Identifier: Apache-2.0
// An edit control in a parent window that records every WM_NOTIFY it receives, over a buffer
// made from text, with an application object whose "Settings" start empty.
#pragma once

#include "toolkit/syntaxedit/text/SyntaxEditTestSupport.h"
#include "support/PaintCanvas.h"
#include "support/ScopedProfileKey.h"
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"
#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"

#include <string>
#include <vector>

// One entry per WM_NOTIFY the parent received; which payload fields are filled depends on the code
// (see WndProc), and any field a code does not carry stays 0 or FALSE.
struct RecordedNotify {
    int nCode;
    int nValue1;   // the first payload field (rows, flags, values)
    int nValue2;
    BOOL bValidDC; // -948: the DC handle it carries is a DC
};

class NotifyRecorder {
public:
    // The log lives in a function-local static, so every control in the process writes to the same
    // vector; OpenBuffer and TearDown clear it, so entries from creating and sizing the control
    // never reach a test.
    static std::vector<RecordedNotify>& Log() {
        static std::vector<RecordedNotify> s_log;
        return s_log;
    }
    // Only the codes, in arrival order, so a test can compare a whole sequence of notifications at
    // once.
    static std::vector<int> Codes() {
        std::vector<int> arCodes;
        for (const RecordedNotify& n : Log()) arCodes.push_back(n.nCode);
        return arCodes;
    }
    // Only WM_NOTIFY is recorded; every other message goes to DefWindowProcA. The header in lParam
    // is cast to the structure for its code: draw-marks gives the row and whether its hDC is a DC,
    // parser-event gives the event code and its first parameter, can-edit gives only the code, and
    // every other code is read as KLVSE_NMROWS.
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
        if (nMsg != WM_NOTIFY) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        RecordedNotify n{static_cast<int>(pHdr->code), 0, 0, FALSE};
        if (n.nCode == KLVSEN_DRAWMARKS) {
            const auto* pDraw = reinterpret_cast<const KLVSE_NMDRAWMARKS*>(pHdr);
            n.nValue1 = pDraw->nRow;
            // GetObjectType returns 0 for a handle that is not a GDI object, so a stale or null
            // hDC records FALSE.
            n.bValidDC = ::GetObjectType(pDraw->hDC) == OBJ_MEMDC || ::GetObjectType(pDraw->hDC) == OBJ_DC;
        } else if (n.nCode == KLVSEN_PARSEREVENT) {
            const auto* pEvent = reinterpret_cast<const KLVSE_NMPARSEREVENT*>(pHdr);
            n.nValue1 = static_cast<int>(pEvent->dwCode);
            // The parameter is truncated to int, so only values that fit in an int come through
            // unchanged.
            n.nValue2 = static_cast<int>(pEvent->pParam1);
        } else if (n.nCode != KLVSEN_CANEDIT) {
            const auto* pRows = reinterpret_cast<const KLVSE_NMROWS*>(pHdr);
            n.nValue1 = pRows->nRow1;
            // Only these two codes carry a second row; for the others nValue2 stays 0.
            if (n.nCode == KLVSEN_TEXTCHANGED || n.nCode == KLVSEN_CARETMOVED) n.nValue2 = pRows->nRow2;
        }
        Log().push_back(n);
        // Only a margin click gets a non-zero answer; TearDown puts the answer back to 0 so one
        // test's choice does not carry into the next.
        return n.nCode == KLVSEN_MARGINCLICK ? s_lMarginClickAnswer : 0;
    }
    // What the parent answers a click in the selection margin.
    static inline LRESULT s_lMarginClickAnswer = 0;
};

// A parser whose codes the test sends itself, over the schema the test gives.
class FakeLinkParser : public IKLVSyntaxEditLexParser {
public:
    // Each parser releases the one connection it created for itself, so a parser must not be
    // destroyed while its connection is still in use through GetConnection.
    ~FakeLinkParser() override { m_pConnection->InternalRelease(); }
    void Close() override {}
    void BreakParse() override { s_requests += "break "; }
    IKLVSyntaxEditTextSchema* GetTextSchema() override { return s_pSchema; }
    void SetTextSchema(IKLVSyntaxEditTextSchema*) override {}
    CKLVSyntaxEditParseOptions GetOptions(LPCSTR) override { return s_options; }
    void StartParseInThread(IKLVSyntaxEditTextSource*, const CKLVSyntaxEditPosition*, const CKLVSyntaxEditPosition*,
                            int, BOOL) override {
        // Only counts the request; no thread is started and nothing is parsed.
        ++s_nThreadParses;
    }
    void OnTextChanged(const CKLVSyntaxEditPosition&, const CKLVSyntaxEditPosition&, int,
                       IKLVSyntaxEditTextSource*) override {
        s_requests += "changed ";
    }
    void LockText() override { s_requests += "lock "; }
    void UnlockText() override { s_requests += "unlock "; }
    BOOL BeginRequests() override {
        s_requests += "( ";
        return TRUE;
    }
    void EndRequests() override { s_requests += ") "; }
    CKLVNotificationConnection* GetConnection() override { return m_pConnection; }
    void StopParserThread() override { ++s_nStops; }
    // The array is emptied first, so repeated calls give the current s_words and do not pile up.
    void GetWordLists(CStringArray& arWords) override {
        ++s_nWordListCalls;
        arWords.RemoveAll();
        for (const std::string& word : s_words) arWords.Add(word.c_str());
    }
    // Created per parser; GetConnection hands it out without adding a reference.
    CKLVNotificationConnection* m_pConnection = new CKLVNotificationConnection;
    // The statics are shared by every FakeLinkParser and nothing here resets them, so a test that
    // reads them must set them first.
    static inline int s_nStops = 0;
    // The requests in the order they came; "(" and ")" enclose one edit's.
    static inline std::string s_requests;
    static inline int s_nThreadParses = 0;
    static inline int s_nWordListCalls = 0;
    static inline std::vector<std::string> s_words;
    // Set by MakeBufferWithSchema before the buffer is made; every parser created afterwards
    // reports this schema.
    static inline IKLVSyntaxEditTextSchema* s_pSchema = nullptr;
    static inline CKLVSyntaxEditParseOptions s_options;
};

// A buffer whose parser is a FakeLinkParser over the schema.
inline BufferPtr MakeBufferWithSchema(const std::string& text, IKLVSyntaxEditTextSchema* pSchema) {
    // The schema is stored before the factory is installed, because the parser made inside
    // MakeBuffer reads it from the static.
    FakeLinkParser::s_pSchema = pSchema;
    const KLV_SYNTAXEDIT_LEXER_FACTORY factory = {[] { return static_cast<IKLVSyntaxEditLexParser*>(new FakeLinkParser); },
                                                  nullptr};
    // The factory is installed only while this one buffer is built and removed right after, so
    // buffers made later get the default parser.
    KLVSetSyntaxEditLexerFactory(&factory);
    BufferPtr buffer = MakeBuffer(text);
    KLVSetSyntaxEditLexerFactory(nullptr);
    return buffer;
}

// A schema whose collapsible blocks the test lists (rows 1-based, columns 0-based).
class ListedFoldSchema : public IKLVSyntaxEditTextSchema {
public:
    CString GetSchName() override { return "folds"; }
    BOOL FindClassForFile(LPCSTR) override { return TRUE; }
    void SetTheme(LPARAM) override {}
    // Nothing is parsed; the count lets a test see how many times a parse was asked for.
    void Parse(IKLVSyntaxEditTextIterator*) override { ++m_nParses; }
    CKLVSchemaHandlePtr ParseScreenLines(IKLVSyntaxEditTextIterator*, int, int) override { return nullptr; }
    void GetLineAttributes(IKLVSyntaxEditTextIterator*, int, int, int, const CKLVSyntaxEditTextColors&,
                           std::vector<CKLVSyntaxEditTextSegment>&, IKLVSyntaxEditSchemaHandle*) override {}
    void GetFoldRegions(int nLine, std::vector<CKLVSyntaxEditCollapsedBlock>& arRegions, CKLVSchemaHandlePtr&,
                        BOOL) override {
        for (const CKLVSyntaxEditCollapsedBlock& block : m_arBlocks)
            if (nLine == -1 || (block.lcStart.nLine <= nLine && nLine <= block.lcEnd.nLine)) arRegions.push_back(block);
    }
    BOOL GetNotifiedBlockRange(WPARAM, CKLVSyntaxEditPosition&, CKLVSyntaxEditPosition&) override { return FALSE; }

    void Add(int nRow1, int nCol1, int nRow2, int nCol2, LPCSTR lpszText = "[..]") {
        CKLVSyntaxEditCollapsedBlock block;
        block.lcStart = CKLVSyntaxEditPosition(nRow1, nCol1);
        block.lcEnd = CKLVSyntaxEditPosition(nRow2, nCol2);
        block.strCollapsedText = lpszText;
        m_arBlocks.push_back(block);
    }
    std::vector<CKLVSyntaxEditCollapsedBlock> m_arBlocks;
    int m_nParses = 0;
};

class EditCtrlTest : public testsupport::PaintCanvas {
protected:
    // The canvas is larger than the 300 by 200 control, so a painted control fits inside it.
    EditCtrlTest() : PaintCanvas(320, 240) {}

    void SetUp() override {
        PaintCanvas::SetUp();
        // The application's profile is pointed at the scoped key before the paint manager rereads
        // its settings, so it starts from the empty "Settings".
        m_app.SetRegistryKey(m_profileKey.Name());
        GetPaintManager()->RefreshSettings();
        WNDCLASSA wc{};
        wc.lpfnWndProc = &NotifyRecorder::WndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "KelvaneEditCtrlTestParent";
        ::RegisterClassA(&wc);
        HWND hParent = ::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                         nullptr, wc.hInstance, nullptr);
        ASSERT_TRUE(hParent);
        // Attached so TearDown can detach the handle and destroy it itself.
        m_parent.Attach(hParent);
    }

    void TearDown() override {
        NotifyRecorder::s_lMarginClickAnswer = 0;
        // The control goes first, while m_ctrl still owns its window, and only then the parent
        // that may hold it as a child.
        m_ctrl.DestroyWindow();
        ::DestroyWindow(m_parent.Detach());
        // A null entry deletes the whole "Settings" section, and the refresh after it makes the
        // paint manager drop whatever a test stored.
        m_app.WriteProfileString("Settings", nullptr, nullptr);
        GetPaintManager()->RefreshSettings();
        NotifyRecorder::Log().clear();
        PaintCanvas::TearDown();
    }

    // The control over the text, 300 by 200 pixels, without scroll bars of its own.
    void Open(const std::string& text, BOOL bWithParent = TRUE) { OpenBuffer(MakeBuffer(text), bWithParent); }
    // The same over a buffer whose parser has the schema.
    void OpenWithSchema(const std::string& text, IKLVSyntaxEditTextSchema* pSchema, BOOL bVertScroll = FALSE) {
        OpenBuffer(MakeBufferWithSchema(text, pSchema), TRUE, bVertScroll);
    }
    void OpenBuffer(BufferPtr buffer, BOOL bWithParent, BOOL bVertScroll = FALSE) {
        // Without a parent the control has nowhere to send its notifications, so the log stays
        // empty.
        ASSERT_TRUE(m_ctrl.Create(bWithParent ? &m_parent : nullptr, FALSE, bVertScroll, buffer.get()));
        m_ctrl.MoveWindow(0, 0, 300, 200);
        m_ctrl.RecalcLayout();
        // Cleared after sizing and layout, so only notifications caused by the test itself are
        // recorded.
        NotifyRecorder::Log().clear();
    }

    // The buffer's rows as Rows renders them, for comparing the whole text at once.
    std::string Text() { return Rows(*m_ctrl.GetBuffer()); }

    // The left pixel of a display cell of the text, and the top of a screen row.
    int CellX(int nCell) const { return m_ctrl.GetTextLeftOffset() + nCell * m_ctrl.GetCharWidth(); }
    // Screen rows count from 0: with a row height of 16, row 2 starts at pixel 32.
    int RowY(int nScreenRow) const { return nScreenRow * m_ctrl.GetRowHeight(); }
    // Opaque text output leaves the bottom pixel line of a cell in the background colour.
    COLORREF CellBack(int nCell, int nScreenRow) const {
        // One pixel right of the cell's left edge, on its bottom line. With a text offset of 40, a
        // character width of 8 and a row height of 16, cell 3 on screen row 1 reads pixel (65,
        // 31).
        return m_dc.GetPixel(CellX(nCell) + 1, RowY(nScreenRow) + m_ctrl.GetRowHeight() - 1);
    }
    // Draws into the canvas DC, so CellBack reads exactly what this call painted.
    void Paint() { m_ctrl.Draw(&m_dc); }

    // Declared before m_app, so the key exists before the application object is built and outlives
    // it.
    testsupport::ScopedProfileKey m_profileKey{"KelvaneEditCtrlTests"};
    CWinApp m_app{"KelvaneEditCtrlTest"};
    CWnd m_parent;
    CKLVSyntaxEditCtrl m_ctrl;
};
