// SPDX-License-Identifier: Apache-2.0
// The control over a buffer that the real lexer colours in the background: once the worker is
// idle, collapsing takes the blocks it found and auto-complete offers the scheme's keywords.
#include "SyntaxEditCtrlInputTest.h"

#include "lexer/LexTestSupport.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditLexParser.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditLexerFactory.h"

TEST_F(InputTest, TheBackgroundParsersBlocksCollapseAndItsKeywordsComplete) {
    // Registers the real lexer factory; the factory is set back to null at the end of the test.
    KLVRegisterSyntaxEditLexer();
    TempFolder folder;
    WriteText(folder.Path("demo.c"), "int main(void)\r\n{\r\n    if (x) {\r\n        y();\r\n    }\r\n    wh\r\n}\r\nend\r\n");
    BufferPtr buffer(new CKLVSyntaxEditBufferManager);
    std::string strConfig = KELVANE_SOURCE_DIR "/runtime/config/SyntaxEdit.ini";
    // The configuration path is built with forward slashes and turned into backslashes before
    // SetConfigFile.
    std::replace(strConfig.begin(), strConfig.end(), '/', '\\');
    ASSERT_TRUE(buffer->SetConfigFile(strConfig.c_str()));
    ASSERT_TRUE(buffer->LoadFile(folder.Path("demo.c")));
    // The buffer's parser has to be the background lex parser, whose idle state the waits below
    // poll.
    auto* pParser = dynamic_cast<CKLVSyntaxEditLexParser*>(buffer->GetLexParser());
    ASSERT_TRUE(pParser);
    OpenBuffer(std::move(buffer), TRUE);
    // Asks the schema for the fold regions of the whole buffer (-1) and is true once it reports
    // any; with no schema it is false.
    auto foldsFound = [this] {
        std::vector<CKLVSyntaxEditCollapsedBlock> regions;
        CKLVSchemaHandlePtr pAnchor;
        if (IKLVSyntaxEditTextSchema* pSchema = m_ctrl.GetTextSchema()) pSchema->GetFoldRegions(-1, regions, pAnchor, FALSE);
        return !regions.empty();
    };
    ASSERT_TRUE(PumpUntil([&] { return pParser->IsIdle() && foldsFound(); }));

    m_ctrl.CollapseAll();
    // Row 2 "{" opens the function body, which ends on row 7, so CollapseAll hides rows 3 to 7 and
    // screen row 3 shows "end" on row 8.
    ASSERT_TRUE(m_ctrl.HasRowMark(2, "Collapsed")) << "the function body";
    EXPECT_EQ(m_ctrl.GetDocRow(1, 3), 8) << "rows 3 to 7 are hidden";
    m_ctrl.ExpandAll();
    EXPECT_EQ(m_ctrl.GetDocRow(1, 3), 3);

    m_ctrl.SetFocus();
    // Column 7 is just after "wh" on row 6.
    m_ctrl.SetCurPos(6, 7);
    {
        // Ctrl+Space, with Ctrl held in the key state, opens the auto-complete list, which has
        // "while" selected for the prefix "wh".
        ScopedKeys held({VK_CONTROL});
        m_ctrl.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
    }
    CKLVSyntaxEditAutoCompleteWnd& list = m_ctrl.GetAutoComplete();
    ASSERT_TRUE(list.IsOpen());
    EXPECT_EQ(list.GetShownText(list.GetSelectedIndex()), "while");
    // Enter goes through PreTranslateMessage, as a message loop would pass it; TRUE means the
    // control handled it, and the selected keyword replaces "wh" on the row.
    MSG msg = {m_ctrl.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    EXPECT_TRUE(m_ctrl.PreTranslateMessage(&msg));
    EXPECT_EQ(m_ctrl.GetRowText(6), "    while");
    // Waits for the parser to be idle again after the edit before the window is destroyed and the
    // factory cleared.
    ASSERT_TRUE(PumpUntil([&] { return pParser->IsIdle(); }));
    m_ctrl.DestroyWindow();
    KLVSetSyntaxEditLexerFactory(nullptr);
}
