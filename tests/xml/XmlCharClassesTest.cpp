// SPDX-License-Identifier: Apache-2.0
#include "xml/XmlCharClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace XmlChars;

// Where a run ends, read one byte at a time from the class table.
std::size_t stopByTable(const unsigned char* begin, std::size_t length, std::uint16_t stop)
{
    std::size_t i = 0;
    while (i < length && !(kClass[begin[i]] & stop)) {
        ++i;
    }
    return i;
}

// Every byte value, at every place of runs long and short enough to reach
// both the wide comparison and the byte-wise tail, must stop scan exactly
// where the class table's stops say.
template <class Scan>
void expectStopsOfTable(std::uint16_t stop, Scan scan)
{
    for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 33u, 40u}) {
        for (int byte = 0; byte < 256; ++byte) {
            for (std::size_t at = 0; at < length; ++at) {
                std::vector<unsigned char> bytes(length, 'a');
                bytes[at] = static_cast<unsigned char>(byte);
                const unsigned char* begin = bytes.data();
                ASSERT_EQ(stopByTable(begin, length, stop), static_cast<std::size_t>(scan(begin, begin + length) - begin))
                    << "byte " << byte << " at " << at << " of " << length;
            }
        }
        std::vector<unsigned char> plain(length, 0xE9);
        EXPECT_EQ(length, static_cast<std::size_t>(scan(plain.data(), plain.data() + length) - plain.data()));
    }
}

TEST(XmlCharClassesTest, ValueScanStopsWhereTheClassTableDoes)
{
    for (const unsigned char quote : {'"', '\''}) {
        expectStopsOfTable(quote == '"' ? kDQuoteStop : kSQuoteStop,
                           [quote](const unsigned char* begin, const unsigned char* end) {
                               return findValueStop(begin, end, quote);
                           });
    }
}

// The earliest of several stops in one stretch of sixteen bytes is the one found.
TEST(XmlCharClassesTest, ValueScanFindsTheFirstOfSeveralStops)
{
    struct Case {
        std::string text;
        unsigned char quote;
        std::size_t stop;
    };
    const Case cases[] = {
        {"http://host/path?a=1&b=2\"", '"', 20},
        {"abcdefghijklmnopqrstuv<\"&", '"', 22},
        {"it's \"quoted\" text here", '\'', 2},
        {"it's \"quoted\" text here", '"', 5},
        {"tab\there and \"", '"', 3},
        {"line one\r\nline two \"", '"', 8},
        {"\x7F\x80\xFF plain bytes go on to the end'", '\'', 32},
    };
    for (const Case& c : cases) {
        const auto* begin = reinterpret_cast<const unsigned char*>(c.text.data());
        EXPECT_EQ(c.stop, static_cast<std::size_t>(findValueStop(begin, begin + c.text.size(), c.quote) - begin))
            << c.text;
    }
}

// The same for content text, and the earliest of several stops in a text.
TEST(XmlCharClassesTest, TextScanStopsWhereTheClassTableDoes)
{
    expectStopsOfTable(kTextStop, [](const unsigned char* begin, const unsigned char* end) {
        return findTextStop(begin, end);
    });
    const std::string texts[] = {
        "Returns the worker's\tdata, as of the date given.\nMore", "a]]>b", "x > y and y < z", "\x7F\x80\xFF\xE9 text & more",
        "sixteen bytes ok\r\n", "plain text with no stop in it at all, longer than two wide steps",
    };
    for (const std::string& text : texts) {
        const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
        EXPECT_EQ(stopByTable(begin, text.size(), kTextStop),
                  static_cast<std::size_t>(findTextStop(begin, begin + text.size()) - begin))
            << text;
    }
}

// Runs of spaces of every length up to past two wide comparisons, ended by
// every other byte value or by the end, are passed over exactly.
TEST(XmlCharClassesTest, SpaceSkippingStopsAtTheFirstOtherByte)
{
    for (std::size_t spaces = 0; spaces <= 40; ++spaces) {
        for (int byte = 0; byte <= 256; ++byte) {
            if (byte == ' ') {
                continue;
            }
            std::vector<unsigned char> bytes(spaces, ' ');
            if (byte < 256) { // 256: the spaces run to the end
                bytes.push_back(static_cast<unsigned char>(byte));
                bytes.push_back(' ');
            }
            const unsigned char* begin = bytes.data();
            ASSERT_EQ(spaces, static_cast<std::size_t>(skipSpaces(begin, begin + bytes.size()) - begin))
                << spaces << " spaces then byte " << byte;
        }
    }
}

} // namespace
