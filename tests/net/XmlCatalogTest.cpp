// SPDX-License-Identifier: Apache-2.0
// XML catalogs: which entry maps an address (exact, longest rewrite,
// longest suffix, next catalogs, the first catalog before the later ones),
// relative targets against the catalog or its xml:base, the files that
// cannot be read, and fetches that follow the mapping.
#include "support/LoopbackHttpServer.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"
#include "net/FetchUri.h"
#include "net/XmlCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string Head = "<?xml version=\"1.0\"?>\n"
                         "<!DOCTYPE catalog PUBLIC \"-//OASIS//DTD XML Catalogs V1.1//EN\" "
                         "\"http://www.oasis-open.org/committees/entity/release/1.1/catalog.dtd\">\n"
                         "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n";

class XmlCatalogTest : public ::testing::Test {
protected:
    // The catalog that fetchUri follows is set through a free function, not through the fixture,
    // so after each test it is reset to an empty XmlCatalog and the fetched files are removed;
    // otherwise the mapping from FetchesFollowTheCatalog would reach later tests.
    void TearDown() override
    {
        setFetchCatalog(XmlCatalog());
        removeFetchedFiles();
    }

    // Gives the absolute path of a name in the current folder with forward slashes, the form
    // expected when a catalog named by an absolute path maps to a relative target.
    std::string here(const std::string& name) const { return (fs::current_path() / name).generic_string(); }

    testsupport::ScopedWorkingFolder folder_;
};

TEST_F(XmlCatalogTest, EachEntryKindMapsItsAddresses)
{
    fs::create_directories("cat/more");
    testsupport::writeBytes("cat/main.xml",
                            Head + "<uri name=\"http://h/a.xsd\" uri=\"copies/a.xsd\"/>\n"
                                   "<system systemId=\"http://h/s.xsd\" uri=\"file:///opt/s.xsd\"/>\n"
                                   "<rewriteURI uriStartString=\"http://h/\" rewritePrefix=\"short/\"/>\n"
                                   "<rewriteURI uriStartString=\"http://h/deep/\" rewritePrefix=\"/long/\"/>\n"
                                   "<rewriteSystem systemIdStartString=\"ftp://f/\" rewritePrefix=\"http://mirror/\"/>\n"
                                   "<uriSuffix uriSuffix=\"/x.xsd\" uri=\"x-short.xsd\"/>\n"
                                   "<systemSuffix systemIdSuffix=\"/y/x.xsd\" uri=\"x-long.xsd\"/>\n"
                                   "<group xml:base=\"grouped/\"><uri name=\"urn:g\" uri=\"g.xsd\"/></group>\n"
                                   "<other xmlns=\"urn:not-a-catalog\"><uri name=\"urn:o\" uri=\"o.xsd\"/></other>\n"
                                   "<nextCatalog catalog=\"more/next.xml\"/>\n"
                                   "</catalog>\n");
    // This catalog points back at main.xml, so the chain of next catalogs is a cycle; the last
    // case shows that an address neither catalog maps still resolves to an empty string.
    testsupport::writeBytes("cat/more/next.xml", Head + "<uri name=\"urn:n\" uri=\"n.xsd\"/>\n"
                                                        "<nextCatalog catalog=\"../main.xml\"/></catalog>\n");
    XmlCatalog catalog;
    // Only main.xml is added, and next.xml is reached through its nextCatalog entry; each relative
    // target is joined to the folder of the catalog that holds it.
    catalog.add("cat/main.xml");
    struct Case {
        const char* location;
        std::string mapped;
    };
    const Case cases[] = {
        {"http://h/a.xsd", "cat/copies/a.xsd"},         // exact, before any rewrite
        {"http://h/s.xsd", "file:///opt/s.xsd"},        // absolute targets stay
        {"http://h/b/c.xsd", "cat/short/b/c.xsd"},      // rewrite
        {"http://h/deep/c.xsd", "/long/c.xsd"},         // the longest start
        {"ftp://f/p/q.xsd", "http://mirror/p/q.xsd"},   // to another address
        {"urn:z/x.xsd", "cat/x-short.xsd"},             // suffix
        {"urn:z/y/x.xsd", "cat/x-long.xsd"},            // the longest end
        {"urn:g", "cat/grouped/g.xsd"},                 // xml:base of a group
        {"urn:n", "cat/more/n.xsd"},                    // the next catalog, relative to itself
        {"urn:o", ""},                                  // not in the catalog namespace
        {"http://elsewhere/a.xsd", ""},                 // the chain back to main.xml ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(catalog.resolve(c.location), c.mapped);
    }
}

TEST_F(XmlCatalogTest, TheFirstCatalogThatMapsAnAddressWins)
{
    testsupport::writeBytes("first.xml", Head + "<uri name=\"urn:a\" uri=\"first-a\"/></catalog>");
    testsupport::writeBytes("second.xml", Head + "<uri name=\"urn:a\" uri=\"second-a\"/>"
                                                 "<uri name=\"urn:b\" uri=\"second-b\"/></catalog>");
    XmlCatalog catalog;
    catalog.add("first.xml");
#ifdef _WIN32
    catalog.add(here("second.xml"));
#else
    catalog.add("file://" + here("second.xml")); // as XML_CATALOG_FILES may name it
#endif
    // first.xml sits in the current folder and is named by a relative path, so its target comes
    // back unchanged, and it wins over the later catalog for urn:a.
    EXPECT_EQ(catalog.resolve("urn:a"), "first-a");
    // urn:b is only in second.xml, which is named by an absolute path, so its relative target
    // comes back absolute.
    EXPECT_EQ(catalog.resolve("urn:b"), here("second-b"));
}

TEST_F(XmlCatalogTest, ACatalogThatCannotBeReadIsNamedWithItsCause)
{
    testsupport::writeBytes("broken.xml", Head + "<uri name=\"urn:a\" uri=\"a\">\n</catalog>");
    // This file parses, but the catalog it names does not exist, and the error names gone.xml.
    testsupport::writeBytes("next-missing.xml", Head + "<nextCatalog catalog=\"gone.xml\"/></catalog>");
    fs::create_directory("folder.xml");
    struct Case {
        const char* file;
        std::string message; // its start
    };
    const Case cases[] = {
        {"missing.xml", "missing.xml: file not found"},
        {"broken.xml", "broken.xml:5:"},
        {"next-missing.xml", "gone.xml: file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        XmlCatalog catalog;
        try {
            catalog.add(c.file);
            ADD_FAILURE() << "no error";
        } catch (const XmlCatalog::LoadError& failure) {
            // rfind from position 0 can only match at the start, so this checks that the message
            // begins with the expected text.
            EXPECT_EQ(std::string(failure.what()).rfind(c.message, 0), 0u) << failure.what();
        }
    }
}

TEST_F(XmlCatalogTest, TheEnvironmentNamesCatalogsSeparatedByBlanks)
{
    // A later setenv may overwrite getenv's result, so the value is copied into before, while
    // saved only records whether the variable was set.
    const char* saved = std::getenv("XML_CATALOG_FILES");
    const std::string before = saved != nullptr ? saved : "";
#ifdef _WIN32
    _putenv_s("XML_CATALOG_FILES", " a.xml  file:///b.xml\tc.xml ");
#else
    setenv("XML_CATALOG_FILES", " a.xml  file:///b.xml\tc.xml ", 1);
#endif
    // Leading, trailing and repeated blanks and a tab all act as separators, and none of them
    // yields an empty name.
    EXPECT_EQ(XmlCatalog::environmentFiles(), (std::vector<std::string>{"a.xml", "file:///b.xml", "c.xml"}));
#ifdef _WIN32
    _putenv_s("XML_CATALOG_FILES", before.c_str());
#else
    if (saved != nullptr)
        setenv("XML_CATALOG_FILES", before.c_str(), 1);
    else
        unsetenv("XML_CATALOG_FILES");
#endif
}

// A fetch reads what the catalog maps an address to, without the network;
// a mapping to nothing says where it led.
TEST_F(XmlCatalogTest, FetchesFollowTheCatalog)
{
    testsupport::LoopbackHttpServer server;
    // b.xsd maps to this loopback server, so that fetch goes over HTTP to the mapped address.
    server.serve("/served.xsd", testsupport::LoopbackHttpServer::Reply{200, "<served/>"});
    testsupport::writeBytes("copy.xsd", "<copy/>");
    // The .invalid domain never resolves, so each successful fetch can only have come through the
    // catalog.
    testsupport::writeBytes("catalog.xml", Head + "<uri name=\"http://nowhere.invalid/a.xsd\" uri=\"copy.xsd\"/>"
                                                  "<uri name=\"http://nowhere.invalid/b.xsd\" uri=\"" +
                                                  server.url("/served.xsd") +
                                                  "\"/>"
                                                  "<uri name=\"http://nowhere.invalid/c.xsd\" uri=\"gone.xsd\"/>"
                                                  "</catalog>");
    XmlCatalog catalog;
    catalog.add("catalog.xml");
    setFetchCatalog(std::move(catalog));
    std::string fileName;
    std::string failure;
    ASSERT_TRUE(fetchUri("http://nowhere.invalid/a.xsd", fileName, failure)) << failure;
    EXPECT_EQ(testsupport::readBytes(fileName), "<copy/>");
    ASSERT_TRUE(fetchUri("http://nowhere.invalid/b.xsd", fileName, failure)) << failure;
    EXPECT_EQ(testsupport::readBytes(fileName), "<served/>");
    // c.xsd maps to a file that was never written, and the failure gives both the cause and the
    // mapped target.
    EXPECT_FALSE(fetchUri("http://nowhere.invalid/c.xsd", fileName, failure));
    EXPECT_EQ(failure, "file not found (a catalog maps it to gone.xsd)");
}

} // namespace
