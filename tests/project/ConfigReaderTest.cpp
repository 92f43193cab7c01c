// SPDX-License-Identifier: Apache-2.0
#include "project/ConfigReader.h"

#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// A complete solution document with CRLF line ends. LoadResults feeds every proper prefix of it to
// the reader, and the allocation test loads it whole.
const std::string kSolution =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<solution>\r\n<project name=\"demo\" library_type=\"0\" "
    "auth_type=\"1\" target_platform=\"0\" wsdl_path=\"C:\\w.wsdl\" >\r\n</project>\r\n</solution>";

// Builds depth levels of nested empty "e" elements. For example, nested(2) is "<e><e></e></e>" and
// nested(0) is an empty string.
std::string nested(int depth)
{
    return depth == 0 ? std::string() : "<e>" + nested(depth - 1) + "</e>";
}

class ConfigReaderTest : public ::testing::Test {
protected:
    // Writes the bytes to c.xml in the scoped folder and loads that file into doc_, returning the
    // reader's code. Each call overwrites the same file and reuses the same doc_.
    int load(const std::string& bytes)
    {
        testsupport::writeBytes("c.xml", bytes);
        return xcfg_load(doc_, "c.xml");
    }

    // Constructed before doc_ and destroyed after it, so the folder outlives every use of the
    // document.
    testsupport::ScopedWorkingFolder folder_;
    xcfg_doc doc_;
};

TEST_F(ConfigReaderTest, LoadResults)
{
    // Each case pairs file bytes with the code the load must return. An empty file, two roots and
    // any DOCTYPE are rejected, whether it declares an internal entity, an external entity or an
    // external DTD. A tree exactly kMaxDepth deep loads, while one level more is rejected.
    const struct {
        std::string bytes;
        int rc;
    } cases[] = {
        {"", XCFG_REJECTED},
        {"<a/><b/>", XCFG_REJECTED},
        {"<!DOCTYPE a [<!ENTITY x \"xx\">]><a>&x;</a>", XCFG_REJECTED},
        {"<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>", XCFG_REJECTED},
        {"<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/a.dtd\"><a/>", XCFG_REJECTED},
        {nested(xcfg_doc::kMaxDepth), XCFG_OK},
        {nested(xcfg_doc::kMaxDepth + 1), XCFG_REJECTED},
        {"<a v=\"&#x263A;\"/>", EILSEQ},
        {"<a v=\"" + std::string(xcfg_doc::kMaxBytes, 'v') + "\"/>", EFBIG},
    };
    // A failure message shows at most the first 60 bytes of the case, enough to tell the cases
    // apart.
    for (const auto& c : cases)
        EXPECT_EQ(load(c.bytes), c.rc) << c.bytes.substr(0, 60);
    // Every prefix from 1 byte ("<") to one byte short of the whole is rejected. Cutting anywhere,
    // even inside the closing "</solution>", leaves the document unfinished.
    for (std::size_t length = 1; length < kSolution.size(); ++length)
        EXPECT_EQ(load(kSolution.substr(0, length)), XCFG_REJECTED) << length;
    // A missing file gives errno's ENOENT instead of a reader code.
    EXPECT_EQ(xcfg_load(doc_, "missing.xml"), ENOENT);
    // The kMaxDepth case loaded earlier, yet no root is held now: the failed loads after it left
    // doc_ without a root.
    EXPECT_EQ(xcfg_check_root(doc_, "a"), XCFG_NO_ROOT);
}

TEST_F(ConfigReaderTest, TreeTextsAndLookUps)
{
    // Mixes whitespace text, mixed content "x<b/>y" and references. The &#13; references arrive as
    // carriage returns and &amp;/&lt; unescaped, as the "q","z" case below expects.
    ASSERT_EQ(load("<r>\n <p n=\"1\">x<b/>y</p>\t<q><z>&#13;a&amp;b&lt;c&#13;</z></q><p n=\"2\"/></r>"), XCFG_OK);
    EXPECT_EQ(xcfg_check_root(doc_, "r"), XCFG_OK);
    // Root names compare case-sensitively; a wrong name gives EINVAL, unlike XCFG_NO_ROOT for an
    // empty document.
    EXPECT_EQ(xcfg_check_root(doc_, "R"), EINVAL);
    // Each case walks count names down from the root and expects the text read there, or null when
    // the walk must fail. "z" is found only through "q"; a count of -1 or one larger than the
    // names given fails. After a failed walk the read leaves text at "none".
    const struct {
        int count;
        std::initializer_list<const char*> names;
        const char* text;
    } cases[] = {
        {1, {"p"}, "x"}, {2, {"p", "b"}, "y"}, {2, {"q", "z"}, "\ra&b<c\r"}, {0, {"r"}, ""},
        {3, {"p", "b", "x"}, nullptr}, {1, {"z"}, nullptr}, {-1, {"p"}, nullptr}, {2, {"p"}, nullptr},
    };
    for (const auto& c : cases) {
        const xcfg_node* out = doc_.root;
        std::string text = "none";
        EXPECT_EQ(xcfg_find_node(out, doc_.root, c.count, c.names), c.text ? XCFG_OK : XCFG_NOT_FOUND);
        xcfg_get_str(out, nullptr, text);
        EXPECT_EQ(text, c.text ? c.text : "none") << *c.names.begin() << c.count;
    }
    const xcfg_node* p = nullptr;
    std::string n;
    // Starting from the root's second child with count 0 finds the p whose n is "2". Attribute
    // names are case-sensitive, as the "N" lookup shows.
    ASSERT_EQ(xcfg_find_node(p, doc_.root->child->next, 0, {"p"}), XCFG_OK);
    EXPECT_EQ(xcfg_get_str(p, "n", n), XCFG_OK);
    EXPECT_EQ(n, "2");
    EXPECT_EQ(xcfg_get_str(p, "N", n), XCFG_NOT_FOUND);
}

TEST_F(ConfigReaderTest, Integers)
{
    // Only plain decimal digits within int range are accepted. For example, 2147483647 loads while
    // 2147483648 gives E2BIG, and eleven digits give E2BIG even though their value is 1. An empty
    // value is XCFG_NOT_FOUND; a sign, a leading space or a hex prefix gives EINVAL. On any
    // failure out keeps -5.
    const struct {
        const char* value;
        int rc;
        int result;
    } cases[] = {
        {"0", XCFG_OK, 0}, {"2147483647", XCFG_OK, 2147483647}, {"2147483648", E2BIG, -5},
        {"00000000001", E2BIG, -5}, {"", XCFG_NOT_FOUND, -5}, {"-1", EINVAL, -5}, {" 1", EINVAL, -5},
        {"0x1", EINVAL, -5},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(load(std::string("<a v=\"") + c.value + "\"/>"), XCFG_OK);
        int out = -5;
        EXPECT_EQ(xcfg_get_int(doc_.root, "v", out), c.rc) << c.value;
        EXPECT_EQ(out, c.result) << c.value;
    }
}

// expat's own allocations fail in turn: the load reports it and frees all.
int allocationsLeft = 0;
// Each call takes one from allocationsLeft; once it reaches zero every later call returns null and
// the count keeps falling below zero.
void* failingMalloc(std::size_t size) { return allocationsLeft-- > 0 ? std::malloc(size) : nullptr; }
void* failingRealloc(void* block, std::size_t size) { return allocationsLeft-- > 0 ? std::realloc(block, size) : nullptr; }

TEST_F(ConfigReaderTest, AllocationFailureIsReported)
{
    const XML_Memory_Handling_Suite memory = {failingMalloc, failingRealloc, std::free};
    // Measures how many allocations creating and freeing a bare parser needs. For example, if 997
    // of the 1000 are left, toCreate is 3.
    allocationsLeft = 1000;
    XML_ParserFree(XML_ParserCreate_MM(nullptr, &memory, nullptr));
    const int toCreate = 1000 - allocationsLeft;
    testsupport::writeBytes("c.xml", kSolution);
    int rc = ENOMEM;
    // The budget grows by one each round until a load succeeds. Budgets below toCreate already
    // fail creating the parser (XCFG_REJECTED), later ones fail while parsing (ENOMEM), and the
    // first large enough budget gives XCFG_OK and ends the loop.
    for (int budget = 0; budget < 1000 && rc != XCFG_OK; ++budget) {
        allocationsLeft = budget;
        rc = xcfg_load(doc_, "c.xml", &memory);
        EXPECT_EQ(rc, budget < toCreate ? XCFG_REJECTED : rc == XCFG_OK ? XCFG_OK : ENOMEM) << budget;
    }
    // The successful load that ended the loop holds the whole solution document.
    EXPECT_EQ(xcfg_check_root(doc_, "solution"), XCFG_OK);
}

}  // namespace
