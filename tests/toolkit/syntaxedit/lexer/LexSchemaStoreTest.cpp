// SPDX-License-Identifier: Apache-2.0
// Writing schema files back, the store's cache, and our own configuration files.
#include "LexTestSupport.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditLexFileClass.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditSchemaFileStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The file is read in binary mode, so the CR LF pairs written by the store stay in the text and
// can be compared byte for byte.
std::string ReadText(const CString& path) {
    std::ostringstream out;
    out << std::ifstream(path.GetString(), std::ios::binary).rdbuf();
    return out.str();
}

// The lines end in LF only, so the rewritten file's CR LF endings show that the store writes every
// line itself. There are two blocks, and trailing comments sit on some value lines.
const char kOriginal[] =
    "// C colours\n"
    "lexClass:\n"
    "\tname = comment\n"
    "\tstart:tag = '/*'   // opens\n"
    "\ttxt:colorFG = 0x008000 // green\n"
    "\ttxt:Bold = 1\n"
    "//:lexClass\n"
    "\n"
    "lexClass:\n"
    "\tname = gone\n"
    "\tstart:tag = 'x'\n"
    "//:lexClass\n";

// MakeProperty gets a placeholder value "x" only so that the key is split at colons. The values
// are then replaced by the given text, unparsed, so a value holding commas or quotes such as
// 'it's' stays a single value.
CKLVSyntaxEditLexClassProperty Property(const char* key, const char* value) {
    CKLVSyntaxEditLexClassProperty prop = MakeProperty(std::string(key) + " = x");
    prop.m_arValues.RemoveAll();
    prop.m_arValues.Add(value);
    return prop;
}

// A schema file written from kOriginal, read through the process's store.
class LexSchemaRewrite : public ::testing::Test {
protected:
    // kOriginal is written again before each test, into that test's own folder.
    void SetUp() override { WriteText(path, kOriginal); }
    // folder is declared before path because path is initialised from it, and members are
    // initialised in declaration order.
    TempFolder folder;
    const CString path = folder.Path("c.lex");
    // A reference to the store that GetSchemaFileStore returns, not a fresh store like the one in
    // CacheIsKeyedByExactPath.
    CKLVSyntaxEditSchemaFileStore& store = GetSchemaFileStore();
};

TEST_F(LexSchemaRewrite, KeepsUntouchedLinesAndComments) {
    // This load uses TRUE, which the following GetCached call relies on to find the blocks under
    // this path.
    store.LoadSchemaFile(path, TRUE);
    CKLVSyntaxEditLexClassInfoArray edited(*store.GetCached(path));
    ASSERT_EQ(2u, edited.size());
    // m_bModified was never set, so the write is refused and returns FALSE.
    EXPECT_FALSE(store.WriteLexClassFile(path, edited));   // nothing modified

    edited.erase(edited.begin() + 1);   // the block "gone" leaves the file
    std::vector<CKLVSyntaxEditLexClassProperty>& props = edited[0].m_arProperties;
    props[1].m_arValues[0] = "0xFF0000";
    props.erase(props.begin() + 2);   // txt:Bold
    props.push_back(Property("txt:Italic", "1"));
    CKLVSyntaxEditLexClassInfo added;
    added.m_strName = "string";
    added.m_arProperties.push_back(Property("start:tag", "'\"'"));
    added.m_arProperties.push_back(Property("CollapsedText", "'it's'"));
    edited.push_back(added);
    edited.m_bModified = TRUE;
    ASSERT_TRUE(store.WriteLexClassFile(path, edited));

    // Lines that were not touched keep their spacing and comments. A changed value keeps its
    // trailing "// green". The removed txt:Bold line is gone, and txt:Italic is added before the
    // block's closing "//:lexClass". From the removed block, only its "//:lexClass" line stays.
    // The new block follows a blank line, with its inner quote escaped.
    EXPECT_EQ(
        "// C colours\r\n"
        "lexClass:\r\n"
        "\tname = comment\r\n"
        "\tstart:tag = '/*'   // opens\r\n"
        "\ttxt:colorFG = 0xFF0000 // green\r\n"
        "\ttxt:Italic = 1\r\n"
        "//:lexClass\r\n"
        "\r\n"
        "//:lexClass\r\n"
        "\r\n"
        "lexClass:\r\n"
        "\tname = string\r\n"
        "\tstart:tag = '\"'\r\n"
        "\tCollapsedText = 'it\\'s'\r\n"
        "//:lexClass\r\n",
        ReadText(path));
    // No .tmp file is left next to the schema after a write succeeds.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(path + ".tmp"));
    // After writing, the current blocks are empty, while the cache still holds the two blocks read
    // before.
    EXPECT_TRUE(store.GetCurrentBlocks().empty());
    EXPECT_EQ(2u, store.GetCached(path)->size());   // until the file is loaded again

    store.LoadSchemaFile(path, FALSE);
    ASSERT_EQ(2u, store.GetCurrentBlocks().size());
    // On reading the file back, the escaped quote becomes an unescaped quote again.
    EXPECT_STREQ("'it's'", store.GetCurrentBlocks()[1].m_arProperties[1].m_arValues[0]);
}

TEST_F(LexSchemaRewrite, FailedWriteLeavesTheFileAlone) {
    store.LoadSchemaFile(path, FALSE);
    // The blocks are copied, so the edits below do not change what the store holds.
    CKLVSyntaxEditLexClassInfoArray edited(store.GetCurrentBlocks());
    edited[0].m_arProperties[1].m_arValues[0] = "0xFF0000";
    edited.m_bModified = TRUE;

    // The new file cannot be made: a folder stands where it would go.
    ASSERT_TRUE(::CreateDirectoryA(path + ".tmp", nullptr));
    // A folder occupies the .tmp path, so the write fails and the original file keeps its bytes.
    EXPECT_FALSE(store.WriteLexClassFile(path, edited));
    EXPECT_EQ(kOriginal, ReadText(path));
    ::RemoveDirectoryA(path + ".tmp");

    // The new file cannot replace the old one while another program holds it.
    HANDLE hHeld = ::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    EXPECT_FALSE(store.WriteLexClassFile(path, edited));
    ::CloseHandle(hHeld);
    EXPECT_EQ(kOriginal, ReadText(path));
    // The failed replace also removes its .tmp file.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(path + ".tmp"));
}

TEST(LexSchemaStore, CacheIsKeyedByExactPath) {
    TempFolder folder;
    const CString path = folder.Path("x.lex");
    WriteText(path, "lexClass:\n\tname = a\n\tstart:tag = 'a'\n");
    CKLVSyntaxEditSchemaFileStore store;
    store.LoadSchemaFile(path, TRUE);
    CString upper = path;
    upper.MakeUpper();
    // The upper-case path names the same file on Windows, but it is loaded and cached as a
    // separate entry.
    store.LoadSchemaFile(upper, TRUE);
    store.LoadSchemaFile(folder.Path("missing.lex"), TRUE);
    store.LoadSchemaFile(folder.Path(""), TRUE);   // a folder
    // The loads of a missing file and of a folder leave the current blocks from the last
    // successful load.
    EXPECT_EQ(1u, store.GetCurrentBlocks().size());
    CKLVSyntaxEditLexClassInfoMap copies;
    copies["stale"] = nullptr;
    // The copy replaces the map's contents: the "stale" entry is gone, and only the two spellings
    // of the path remain.
    store.CopyLexClassInfosTo(copies);
    ASSERT_EQ(2u, copies.size());
    EXPECT_STREQ("a", copies[path.GetString()]->at(0).m_strName);
    EXPECT_NE(store.GetCached(path), store.GetCached(upper));
    EXPECT_EQ(nullptr, store.GetCached(folder.Path("missing.lex")));

    CStringArray lines;
    CKLVSyntaxEditSchemaFileStore::ReadLines(path, lines);
    // The result starts with "|", so lines[0] is empty and the file's first line is at index 1.
    // The final newline adds no empty last entry.
    EXPECT_STREQ("|lexClass:|\tname = a|\tstart:tag = 'a'", CKLVSyntaxEditLexText::JoinStrings(lines, "|"));
    CKLVSyntaxEditSchemaFileStore::ReadLines(folder.Path("missing.lex"), lines);
    // Reading a missing file empties an array that was filled before.
    EXPECT_EQ(0, lines.GetSize());
}

TEST(LexSchemaStore, OurConfigurationReadsWithoutErrors) {
    // These are the configuration files in the source tree, not copies made in a temporary folder.
    const CString config = KELVANE_SOURCE_DIR "/runtime/config/";
    const struct {
        const char* scheme;
        const char* classes;
        const char* extensions;
    } schemes[] = {
        {"C", "c_file c_block_comment c_line_comment c_string c_char c_number c_keyword c_preprocessor c_block",
         ".c .h"},
        {"XML", "xml_file xml_comment xml_cdata xml_pi xml_end_tag xml_empty_end xml_tag_name xml_attribute_value "
                "xml_element", ".wsdl .xsd .xml .zbq"},
    };
    for (const auto& scheme : schemes) {
        SCOPED_TRACE(scheme.scheme);
        char szFile[MAX_PATH] = "";
        ::GetPrivateProfileStringA("schemes", scheme.scheme, "", szFile, MAX_PATH, config + "SyntaxEdit.ini");
        CString file(szFile);
        // The text after a ';' in the ini value is dropped, and the rest is trimmed. When there is
        // no ';', the whole value is kept.
        file = file.Left(file.Find(';') < 0 ? file.GetLength() : file.Find(';')).Trim();
        ASSERT_FALSE(file.IsEmpty());
        CKLVSyntaxEditSchemaFileStore store;
        store.LoadSchemaFile(config + file, FALSE);
        std::string names;
        for (const CKLVSyntaxEditLexClassInfo& info : store.GetCurrentBlocks()) {
            auto pClass = KLVMakeCounted<CKLVSyntaxEditLexFileClass>();
            pClass->SetName(info.m_strName);
            for (const CKLVSyntaxEditLexClassProperty& prop : info.m_arProperties)
                EXPECT_TRUE(pClass->ApplyProperty(prop)) << info.m_strName << " line " << prop.m_nLine;
            names += (names.empty() ? "" : " ") + std::string(info.m_strName);
            CStringArray parents;
            // Extensions are checked only for the class whose parent info is klvLexParentFile.
            if (pClass->GetParentInfo(parents) == klvLexParentFile) {
                EXPECT_STREQ(scheme.extensions, CKLVSyntaxEditLexText::JoinStrings(pClass->GetExtensions(), " "));
            }
        }
        // The class names must appear in file order, so any block that is added, dropped or
        // reordered changes this string.
        EXPECT_EQ(scheme.classes, names);
    }
    char szTheme[MAX_PATH] = "";
    ::GetPrivateProfileStringA("themes", "Default", "", szTheme, MAX_PATH, config + "SyntaxEdit.ini");
    CString theme(szTheme);
    theme = theme.Left(theme.Find(';')).Trim();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(config + theme));
}

}  // namespace
