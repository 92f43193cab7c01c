// SPDX-License-Identifier: Apache-2.0
// The WSDL parser object: construction, the built-in schemas and their
// folder, the base location, the error report, the extension handlers and
// the clean-up of downloads.

#include "support/LoopbackHttpServer.h"
#include "support/SchemaNames.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"
#include "net/FetchUri.h"
#include "schema/QualifiedName.h"
#include "schema/SchemaParser.h"
#include "wsdl/SoapExtension.h"
#include "wsdl/WsdlNamespaces.h"
#include "wsdl/WsdlParser.h"
#include "xml/XmlPullParser.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sstream>

using namespace Wsdl;
using testsupport::LoopbackHttpServer;
using testsupport::namesContaining;
using testsupport::writeBytes;

namespace {

// The smallest definitions element the parser is given, with no content, so set-up is all that
// these tests exercise.
const char* const Document = R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" targetNamespace="urn:t"/>)";

using testsupport::qname;

std::string builtInFolder() { return testsupport::builtInSchemaFolder(); }
// The file name is appended to the folder as it stands.
std::string builtInSchema(const std::string& file) { return testsupport::readBytes(builtInFolder() + file); }

// Both built-in schemas read: what each declares is there.
bool builtInsLoaded(const WsdlParser& parser)
{
    // As used here, position 0 holds the WSDL schema and position 1 the SOAP encoding schema.
    const Schema::SchemaParser* wsdl = parser.getSchemaParser(0);
    Schema::SchemaParser* encoding = parser.getSchemaParser(1);
    // Besides each namespace, one declaration of each schema must be found, so a parser that
    // merely exists but read nothing fails the check.
    return wsdl != nullptr && encoding != nullptr && wsdl->getNamespace() == WsdlUri
        && encoding->getNamespace() == SoapEncodingUri
        && wsdl->getAttribute(qname(WsdlUri, "arrayType")) != nullptr
        && encoding->getTypeId(qname(SoapEncodingUri, "Array")) != 0;
}

class WsdlParserSetupTest : public ::testing::Test {
protected:
    // folder_ is constructed before this body runs, so the document lands in the test's own
    // folder.
    WsdlParserSetupTest() { writeBytes("doc.wsdl", Document); }
    // Downloads left over by a test are removed after it.
    void TearDown() override { removeFetchedFiles(); }

    testsupport::ScopedWorkingFolder folder_;
    std::ostringstream diagnostics_;
};

TEST_F(WsdlParserSetupTest, DocumentsThatCannotBeFetchedThrow)
{
    LoopbackHttpServer server;
    server.serve("/gone.wsdl", LoopbackHttpServer::Reply{404, "<html/>"});
    // A local file that does not exist and an HTTP location answering 404; each must throw before
    // any document is read.
    const std::pair<std::string, std::string> cases[] = {{"missing.wsdl", "file not found"},
                                                         {server.url("/gone.wsdl"), "HTTP 404 Status"}};
    for (const auto& [location, cause] : cases) {
        SCOPED_TRACE(location);
        try {
            WsdlParser parser(location, diagnostics_, builtInFolder());
            FAIL() << "constructed";
        } catch (const WsdlException& failure) {
            // The expected text is matched exactly, including the double space after WSDL.
            EXPECT_EQ(failure.description,
                      "WSDL  Parser Exception : Wsdl Parser Exception : " + location + " could not be opened: " + cause);
            // State START with line and column 0 shows the failure came before any reading.
            EXPECT_EQ(failure.state, WsdlParser::START);
            EXPECT_EQ(failure.line, 0);
            EXPECT_EQ(failure.column, 0);
        }
    }
    // A failed fetch leaves no downloaded temporary file behind.
    EXPECT_TRUE(namesContaining(".kw-tmp").empty());
}

TEST_F(WsdlParserSetupTest, BuiltInSchemasComeFromTheFolderAsItIsJoined)
{
    struct Case {
        const char* folderArgument; // "<cwd>" stands for the absolute current folder
        const char* placedAs;       // prefix the two files are written under; empty: not written
        const char* folder;         // the schema folder the parser keeps
        const char* missing;        // the path a failure names; empty: the schemas load
    };
    // An empty argument falls back to src/schemas/; with placedAs "builtin" the files become
    // builtinwsdl10.xsd in the current folder, so the folder holds neither file and loading fails
    // naming the path with a separator added.
    const Case cases[] = {
        {"", "src/schemas/", "src/schemas/", ""},
        {"", "", "src/schemas/", "src/schemas/wsdl10.xsd"},
        {"<cwd>/builtin/", "builtin/", "<cwd>/builtin/", ""},
        // a folder without its trailing separator is a folder all the same
        {"<cwd>/builtin", "builtin/", "<cwd>/builtin", ""},
        {"<cwd>/builtin", "builtin", "<cwd>/builtin", "<cwd>/builtin/wsdl10.xsd"},
        {"kit", "kit/", "kit", ""},
    };
    // Replaces the first "<cwd>", five characters long, with the case folder's path.
    auto expand = [](std::string text, const std::string& cwd) {
        const std::string::size_type at = text.find("<cwd>");
        return at == std::string::npos ? text : text.replace(at, 5, cwd);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.folderArgument + "\" with files under \"" + c.placedAs + "\"");
        // Each case writes into its own folder, whose path stands for <cwd>.
        testsupport::ScopedWorkingFolder inner;
        writeBytes("doc.wsdl", Document);
        const std::string placed = c.placedAs;
        if (!placed.empty()) {
            // With a prefix lacking its separator the path has no parent and goes in the current
            // folder.
            const std::filesystem::path first(placed + "wsdl10.xsd");
            if (first.has_parent_path())
                std::filesystem::create_directories(first.parent_path());
            writeBytes(first, builtInSchema("wsdl10.xsd"));
            writeBytes(placed + "soap-encoding.xsd", builtInSchema("soap-encoding.xsd"));
        }
        const std::string cwd = inner.path().generic_string();
        const std::string argument = expand(c.folderArgument, cwd);
        const std::string expected = expand(c.folder, cwd);
        const std::string missing = expand(c.missing, cwd);
        try {
            WsdlParser parser("doc.wsdl", diagnostics_, argument);
            // Reaching this line means construction succeeded, which only the cases with an empty
            // missing path allow.
            EXPECT_EQ(missing, "");
            EXPECT_EQ(parser.getSchemaDirectory(), expected);
            EXPECT_TRUE(builtInsLoaded(parser));
            // The document has no types section, so it adds no schemas beyond the built-in ones.
            EXPECT_EQ(parser.getSchemaCount(), 0);
            ASSERT_NE(parser.getSoapExtension(), nullptr);
            // The SOAP schema paths are expected with a separator added when the kept folder has
            // none; "kit" gives "kit/soap.xsd".
            const std::string joined = expected.back() == '/' ? expected : expected + "/";
            EXPECT_EQ(parser.getSoapExtension()->getExtensibilitySchema(), joined + "soap.xsd");
            EXPECT_EQ(parser.getSoapExtension()->getEncodingSchema(), joined + "soap-encoding.xsd");
        } catch (const WsdlException& failure) {
            EXPECT_NE(missing, "") << failure.description;
            // The case with files placed as "builtin" expects "<cwd>/builtin/wsdl10.xsd", so the
            // parser adds the separator itself.
            EXPECT_NE(failure.description.find("Could not read the built-in schema " + missing), std::string::npos)
                << failure.description;
        }
    }
}

TEST_F(WsdlParserSetupTest, DestroyingTheParserDeletesOnlyOurDownloads)
{
    LoopbackHttpServer server;
    server.serve("/svc.wsdl", LoopbackHttpServer::Reply{200, Document});
    // The user's files contain .kw-tmp in different places of the name and must outlive every
    // parser.
    const std::set<std::string> usersFiles = {"ABCDEFGH.kw-tmp", "notes.kw-tmp.txt", "x.kw-tmp"};
    for (const std::string& name : usersFiles)
        writeBytes(name, "mine");
    {
        WsdlParser parser(server.url("/svc.wsdl"), diagnostics_, builtInFolder());
        // While the parser lives, its download is the one extra file.
        EXPECT_EQ(namesContaining(".kw-tmp").size(), usersFiles.size() + 1);
    }
    EXPECT_EQ(namesContaining(".kw-tmp"), usersFiles);

    // Also when set-up fails after the download.
    std::filesystem::create_directory("broken");
    // An unclosed element makes the built-in schema unreadable, so construction fails only after
    // the document was downloaded.
    writeBytes("broken/wsdl10.xsd", "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><unclosed>");
    EXPECT_ANY_THROW(WsdlParser(server.url("/svc.wsdl"), diagnostics_, "broken/"));
    EXPECT_EQ(namesContaining(".kw-tmp"), usersFiles);
    // Each of the two constructions fetched the document once.
    EXPECT_EQ(server.requestCount("/svc.wsdl"), 2);
}

} // namespace
