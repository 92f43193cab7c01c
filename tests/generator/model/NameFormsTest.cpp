// SPDX-License-Identifier: Apache-2.0
#include "generator/model/NameForms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Escapes at the start, in the middle and at the end of a text, and runs of
// them, since plain runs are copied whole between escapes.
TEST(NameFormsTest, StringLiteralsEscapeQuotesBackslashesAndControlBytes)
{
    const struct {
        std::string text;
        const char* body;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"\"", "\\\""},
        {"a\"b", "a\\\"b"},
        {"\\end\\", "\\\\end\\\\"},
        {"tab\there", "tab\\011here"},
        {"\r\n", "\\015\\012"},
        {std::string("nul\0x", 5), "nul\\000x"},
        {"del\x7f", "del\\177"},
        {"caf\xc3\xa9 <a href=\"x\">", "caf\xc3\xa9 <a href=\\\"x\\\">"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cStringBody(c.text), c.body) << c.text;
        EXPECT_EQ(cStringLiteral(c.text), std::string("\"") + c.body + "\"") << c.text;
    }
}

// Plain runs are passed over eight bytes at a time: every byte value, at every
// place of a word and across words, is escaped as one byte alone would be.
TEST(NameFormsTest, EachByteIsEscapedWhereverItStands)
{
    const auto alone = [](unsigned char byte) {
        if (byte == '"' || byte == '\\')
            return std::string("\\") + static_cast<char>(byte);
        if (byte < 0x20 || byte == 0x7f) {
            char octal[5];
            std::snprintf(octal, sizeof(octal), "\\%03o", byte);
            return std::string(octal);
        }
        return std::string(1, static_cast<char>(byte));
    };
    const std::string plain = "abcdefghijklmnopqrstuvwx"; // three words of plain bytes
    for (int byte = 0; byte < 256; ++byte) {
        for (std::size_t at = 0; at < plain.size(); ++at) {
            std::string text = plain;
            text[at] = static_cast<char>(byte);
            const std::string expected = plain.substr(0, at) + alone(static_cast<unsigned char>(byte)) + plain.substr(at + 1);
            ASSERT_EQ(cStringBody(text), expected) << "byte " << byte << " at " << at;
            // and the same byte ending a text whose length is no whole number of words
            ASSERT_EQ(cStringBody(text.substr(0, at + 1)), expected.substr(0, expected.size() - (plain.size() - at - 1)))
                << "byte " << byte << " ending " << at + 1 << " bytes";
        }
    }
}

// The last of the three separators wins, whichever it is; a text without one has none.
TEST(NameFormsTest, UriSeparatorIsTheLastSlashHashOrColon)
{
    const struct {
        const char* uri;
        std::size_t at;
    } cases[] = {
        {"", std::string::npos},
        {"plain", std::string::npos},
        {"/", 0},
        {"urn:a", 3},
        {"http://x.org/ns/Op", 15},
        {"http://x.org/ns#Op", 15},
        {"http://x.org/ns:Op", 15},
        {"http://x.org/ns/", 15},
        {"urn:a:b/c#d", 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lastUriSeparator(c.uri), c.at) << c.uri;
}

} // namespace
