// SPDX-License-Identifier: Apache-2.0
// A XOP package as the support library reads it for any project: the project's bound on its parts
// (named by the project's own macro when passed), the root left out, and the parts an href names
// with its escapes decoded; where the envelope lies among the parts of a multipart message.

#include <gtest/gtest.h>

#include "tessaro_mtom.h"
#include "tessaro_multipart.h"

#include <string>

namespace {

// The head declares boundary b and start <root>, which the part and package helpers below build
// on.
const std::string Head = "POST / HTTP/1.1\r\nContent-Type: multipart/related; type=\"application/xop+xml\"; boundary=b; start=\"<root>\"\r\n\r\n";

std::string part(const std::string& id, const std::string& type, const std::string& content)
{
    // Each part is a "--b" delimiter, a Content-ID in angle brackets, a type, a blank line, then
    // its content with the CRLF that comes before the next delimiter.
    return "--b\r\nContent-ID: <" + id + ">\r\nContent-Type: " + type + "\r\n\r\n" + content + "\r\n";
}

// The attachments get ids such as "p0@x y", whose space an href must percent-encode, and contents
// "bytes0", "bytes1" and so on. The package closes with "--b--".
std::string package(int parts, const std::string& root = part("root", "application/xop+xml", "<e/>"))
{
    std::string text = Head + root;
    for (int i = 0; i < parts; ++i)
        text += part("p" + std::to_string(i) + "@x y", "application/octet-stream", "bytes" + std::to_string(i));
    return text + "--b--\r\n";
}

TEST(TessaroMtomReadTest, APackagesPartsAreReadWithinTheProjectsBound)
{
    // bound is the project's largest part count, count is how many parts stay read, and why is the
    // expected message. For example, package(3) with bound 2 fails at part 3 and keeps 2.
    const struct {
        const char* name;
        std::string message;
        long bound;
        int result;
        long count;
        const char* why;
    } cases[] = {
        {"as many parts as the bound", package(2), 2, 0, 2, ""},
        {"one part past the bound names the project's macro", package(3), 2, -1, 2,
         "multipart/related (XOP): more parts than DEMO_MAX_MESSAGE_PARTS (part 3)"},
        {"a part with no delimiter behind it", Head + part("root", "application/xop+xml", "<e/>") + "--b\r\n\r\nno end", 8, -1, 0,
         "multipart/related (XOP): the boundary never ends: no delimiter follows the part (part 1)"},
        {"no boundary", "POST / HTTP/1.1\r\nContent-Type: multipart/related; type=\"application/xop+xml\"\r\n\r\n<e/>", 8, -1, 0,
         "multipart/related (XOP): the Content-Type names no boundary (part 0)"},
        {"no package", "POST / HTTP/1.1\r\nContent-Type: text/xml\r\n\r\n<e/>", 8, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t headerEnd = c.message.find("\r\n\r\n");
        size_t xmlBeg = 0, partEnd = 0;
        const char* located = nullptr;
        // The root is located first, and its start (xmlBeg) is what tessaro_mtom_read takes to
        // leave the root out.
        ASSERT_EQ(tessaro_multipart_locate(c.message.c_str(), headerEnd, c.message.size(), &xmlBeg, &partEnd, &located), 0);
        const tessaro_mtom_limits_t limits = {"DEMO", c.bound, 256};
        tessaro_mtom_package_t found;
        // why starts empty, and the success cases expect it to stay that way.
        char why[256] = "";
        EXPECT_EQ(tessaro_mtom_read(c.message.c_str(), headerEnd, c.message.size(), xmlBeg, &found, &limits, why, sizeof(why)), c.result);
        // count is checked even on failure: parts read before the error remain, and
        // tessaro_mtom_free releases them.
        EXPECT_EQ(found.count, c.count);
        EXPECT_EQ(std::string(why), c.why);
        // The root is not counted, so parts[i] is the i-th attachment, holding "bytes" followed by
        // i.
        for (long i = 0; i < found.count; ++i)
            EXPECT_EQ(std::string(found.parts[i].bytes, found.parts[i].length), "bytes" + std::to_string(i));
        tessaro_mtom_free(&found);
    }
}

TEST(TessaroMtomReadTest, AnHrefNamesAPartByItsContentId)
{
    const std::string message = package(2);
    const std::size_t headerEnd = message.find("\r\n\r\n");
    const tessaro_mtom_limits_t limits = {"DEMO", 8, 256};
    tessaro_mtom_package_t found;
    char why[256] = "";
    // The root's position is found by searching for its "<e/>" content.
    ASSERT_EQ(tessaro_mtom_read(message.c_str(), headerEnd, message.size(), message.find("<e/>"), &found, &limits, why, sizeof(why)), 0);
    const struct {
        const char* href;
        long part;  // -1: none
    } cases[] = {{"cid:p1@x%20y", 1}, {"cid:p0@x y", 0}, {"cid:p0@x%2", -1}, {"cid:p0", -1}, {"p0@x y", -1}, {"cid:root", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        const tessaro_mtom_part_t* named = tessaro_mtom_named(&found, c.href);
        EXPECT_EQ(named, c.part < 0 ? nullptr : &found.parts[c.part]);
    }
    tessaro_mtom_free(&found);
}

TEST(TessaroMtomReadTest, TheEnvelopeLiesInTheRootPart)
{
    const struct {
        const char* name;
        std::string message;
        int result;
        const char* envelope;  // what lies from the envelope to the root part's end, or why
    } cases[] = {
        {"the part start names", Head + part("other", "text/plain", "no") + part("root", "text/xml", " <e/>") + "--b--\r\n", 0, "<e/>"},
        {"a start naming no part", Head + part("other", "text/xml", "<e/>") + "--b--\r\n", -1,
         "multipart: no part has the Content-ID that the start parameter names"},
        {"a root of no XML type", Head + part("root", "image/png", "<e/>") + "--b--\r\n", -1,
         "multipart: the root part's Content-Type is no XML type a SOAP envelope comes in"},
        {"no multipart body", "POST / HTTP/1.1\r\nContent-Type: text/xml\r\n\r\n\r\n <e/>", 0, "<e/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t xmlBeg = 0, partEnd = 0;
        const char* why = nullptr;
        ASSERT_EQ(tessaro_multipart_locate(c.message.c_str(), c.message.find("\r\n\r\n"), c.message.size(), &xmlBeg, &partEnd, &why),
                  c.result);
        // why is read only when locating fails, as the last two failing cases show.
        EXPECT_EQ(c.result == 0 ? c.message.substr(xmlBeg, partEnd - xmlBeg) : std::string(why), c.envelope);
    }
}

} // namespace
