// SPDX-License-Identifier: Apache-2.0
// The schema file format: tokens, blocks and property lines, value escapes.
#include "LexTestSupport.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditSchemaFileStore.h"

#include <gtest/gtest.h>

namespace {

// The significant tokens of a text as "kind:token" joined with " ".
std::string Tokens(const char* text) {
    // Each call uses a fresh store, so no state carries over between cases. The loop reads one
    // significant token at a time until IsAtEnd reports the end of the text.
    CKLVSyntaxEditSchemaFileStore store;
    store.SetText(text);
    std::string out;
    while (!store.IsAtEnd()) {
        const int nKind = store.ReadSignificantToken();
        // Token kinds numbered below klvTokenWord and comment tokens are skipped. That is why "//
        // note" and the spaces never show up in the expected strings.
        if (nKind < CKLVSyntaxEditSchemaFileStore::klvTokenWord || nKind == CKLVSyntaxEditSchemaFileStore::klvTokenComment)
            continue;
        std::string token = store.GetToken().GetString();
        // Line breaks are rewritten as R and N so that each result stays on one line. For example,
        // the end-of-line token "\r\n" prints as "6:RN".
        for (char& ch : token) {
            if (ch == '\r') ch = 'R';
            if (ch == '\n') ch = 'N';
        }
        // Each token is written as its kind number, a colon, and its text, with a space between
        // tokens. An example is "7:=".
        out += (out.empty() ? "" : " ") + std::to_string(nKind) + ":" + token;
    }
    return out;
}

TEST(LexSchemaFile, Tokens) {
    // A case pairs an input text with the expected token string. Take "'open\nb": the quote has no
    // closing mark, so it ends at the line break, and the end-of-line token that follows is empty
    // ("6:"). "lexClass:" with no space forms one word that keeps its colon. With a space before
    // it, the lone colon produces nothing that is shown.
    const struct {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"txt:colorFG = 0xFF0000\n", "2:txt 2:colorFG 7:= 3:0xFF0000 6:N"},
        {"a = 'x, y', z // note\r\n", "2:a 7:= 4:'x, y' 2:z 6:RN"},
        {"a = 'it\\'s' b", "2:a 7:= 4:'it\\'s' 2:b"},
        {"a = 'ends\\\\' b", "2:a 7:= 4:'ends\\\\' 2:b"},                   // an escaped backslash ends the string
        {"a = ''x'\n", "2:a 7:= 4:'x' 6:N"},                               // a quote right after the opening one is dropped
        {"a = 'open\nb", "2:a 7:= 4:'open 6: 2:b"},
        {"lexClass:\nlexClass :\nLexClass:\n", "2:lexClass: 6:N 2:lexClass 6:N 2:LexClass 6:N"},
        {"@alpha:not==x", "3:@alpha:not==x"},
        {"abc", "2:abc"},                                                  // the last character is read
    };
    // The streamed input text becomes the failure message, so a failing case can be told apart
    // from the others.
    for (const auto& c : cases) EXPECT_EQ(c.tokens, Tokens(c.text)) << c.text;
}

TEST(LexSchemaFile, BlocksAndPropertyLines) {
    const char* text =
        "lexClass :\r\n"
        "\tname = skipped\r\n"
        "ignored = 1\r\n"
        "lexClass:\r\n"
        "\tname = c_comment\r\n"
        "\tstart:tag = '/*' // opens\r\n"
        "\ttxt:colorFG\r\n"
        "\t\t= 0x008000\r\n"
        "\tempty =\r\n"
        "\tstart:tag = '//', @eol\r\n"
        "//:lexClass\r\n"
        "lexClass:\r\n"
        "\tparent = c_comment\r\n"
        "lexClass:\r\n"
        "\tname = last\r\n"
        "\tRecurrenceDepth = 2";
    CKLVSyntaxEditSchemaFileStore& store = GetSchemaFileStore();
    store.LoadSchemaText(text);
    const CKLVSyntaxEditLexClassInfoArray& blocks = store.GetCurrentBlocks();
    // Only two blocks are found: c_comment and last.
    ASSERT_EQ(2u, blocks.size());
    const CKLVSyntaxEditLexClassInfo& comment = blocks[0];
    EXPECT_STREQ("c_comment", comment.m_strName);
    EXPECT_EQ(4, comment.m_nFirstLine);
    // The name goes into m_strName, not into the property list. "empty =" has no value and adds no
    // property, which leaves three.
    ASSERT_EQ(3u, comment.m_arProperties.size());
    const struct {
        const char* key;
        const char* values;
        int line;
        int valueLength;
    } props[] = {{"start:tag", "'/*'", 6, 4}, {"txt:colorFG", "0x008000", 8, 8}, {"start:tag", "'//'|@eol", 10, 10}};
    for (size_t i = 0; i < 3; ++i) {
        const CKLVSyntaxEditLexClassProperty& prop = comment.m_arProperties[i];
        EXPECT_STREQ(props[i].key, CKLVSyntaxEditLexText::JoinStrings(prop.m_arKeyParts, ":"));
        EXPECT_STREQ(props[i].values, CKLVSyntaxEditLexText::JoinStrings(prop.m_arValues, "|"));
        EXPECT_EQ(props[i].line, prop.m_nLine);
        EXPECT_EQ(props[i].valueLength, prop.m_nValueLength);
    }
    EXPECT_EQ(10, comment.m_nLastLine);
    EXPECT_STREQ("last", blocks[1].m_strName);
    ASSERT_EQ(1u, blocks[1].m_arProperties.size());
    EXPECT_STREQ("2", blocks[1].m_arProperties[0].m_arValues[0]);   // the file's last character

    // The repeated tag key adds to the class's list.
    auto pClass = KLVMakeCounted<CKLVSyntaxEditLexClass>();
    // Both start:tag properties add to the same tag list instead of replacing it. The quotes of
    // the values are removed.
    for (const CKLVSyntaxEditLexClassProperty& prop : comment.m_arProperties) EXPECT_TRUE(pClass->ApplyProperty(prop));
    EXPECT_EQ("/* / // / @eol", ListText(pClass->GetTagList(klvLexStartTag)));
}

// For each case, UnescapeValue turns the file form into the stored form, and EscapeValue with TRUE
// turns it back into exactly the file form. A lone "'" and text without quotes pass through
// unchanged both ways.
TEST(LexSchemaFile, EscapesRoundTrip) {
    const struct {
        const char* file;     // as written in a file
        const char* stored;   // as held in memory
    } cases[] = {
        {"'it\\'s'", "'it's'"},
        {"'\\\\r'", "'\\r'"},
        {"'a\\tb\\r\\n'", "'a\tb\r\n'"},
        {"'\\a\\b\\f\\v'", "'\a\b\f\v'"},
        {"'", "'"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.stored, CKLVSyntaxEditSchemaFileStore::UnescapeValue(c.file, TRUE)) << c.file;
        EXPECT_STREQ(c.file, CKLVSyntaxEditSchemaFileStore::EscapeValue(c.stored, TRUE)) << c.file;
    }
    // A backslash that does not start a known escape is doubled when written, so "\q" becomes
    // "\\q".
    EXPECT_STREQ("\\\\q", CKLVSyntaxEditSchemaFileStore::EscapeValue("\\q", TRUE));
    // With FALSE the outer quotes are escaped as well. With TRUE they stay as the value's
    // delimiters, as "'it's'" shows.
    EXPECT_STREQ("\\'x\\'", CKLVSyntaxEditSchemaFileStore::EscapeValue("'x'", FALSE));
    CStringArray values;
    values.Add("'a, b'"), values.Add("c'd");
    // A value that is quoted as a whole keeps its quotes unescaped. The quote inside c'd is
    // escaped, and the values are joined with the given separator.
    EXPECT_STREQ("'a, b', c\\'d", CKLVSyntaxEditSchemaFileStore::JoinValues(values, ", "));
}

}  // namespace
