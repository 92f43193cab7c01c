// SPDX-License-Identifier: Apache-2.0
// An element written by a type's encoder in one call: the bytes the encoders wrote piece by piece
// before (tag, xsi:type, value, end tag), numbers at their extremes, text escaped, and a cursor that
// runs out of room spent rather than cut.

#include <gtest/gtest.h>

#include "tessaro_put.h"

#include <functional>
#include <string>

namespace {

struct PutRow {
    std::function<int(tessaro_cursor_t*)> put;
    const char* written;
    int result = 0; // an encoder's end says its members' result
};

TEST(TessaroPutTest, EachElementIsWrittenAsItsPiecesWould)
{
    const PutRow rows[] = {
        {[](tessaro_cursor_t* c) { return tessaro_put_open(c, "ns1:T", "ns1:T"); }, "<ns1:T xsi:type=\"ns1:T\">"},
        {[](tessaro_cursor_t* c) { return tessaro_put_start(c, "a", nullptr); }, "<a"},
        {[](tessaro_cursor_t* c) { return tessaro_put_end(c, "ns1:T", 7); }, "</ns1:T>", 7},
        {[](tessaro_cursor_t* c) { return tessaro_put_signed(c, "ns1:Id", "xsd:int", -9223372036854775807LL - 1); },
         "<ns1:Id xsi:type=\"xsd:int\">-9223372036854775808</ns1:Id>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_signed(c, "i", nullptr, 0); }, "<i>0</i>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_signed(c, "i", nullptr, -7); }, "<i>-7</i>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_unsigned(c, "u", nullptr, 18446744073709551615ULL); },
         "<u>18446744073709551615</u>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_unsigned(c, "u", nullptr, 10); }, "<u>10</u>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_float(c, "d", "xsd:double", "%.17g", 0.1); },
         "<d xsi:type=\"xsd:double\">0.1</d>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_text(c, "t", nullptr, "a<&\"b", (size_t)-1); }, "<t>a&lt;&amp;&quot;b</t>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_text(c, "t", "xsd:string", nullptr, (size_t)-1); },
         "<t xsi:type=\"xsd:string\"></t>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_text(c, "t", nullptr, "abcdef", 3); }, "<t>abc</t>"},
    };
    for (const PutRow& row : rows) {
        char buffer[128];
        tessaro_cursor_t cursor;
        tessaro_cursor_init(&cursor, buffer, sizeof(buffer));
        EXPECT_EQ(row.put(&cursor), row.result) << row.written;
        EXPECT_STREQ(buffer, row.written);
    }
}

TEST(TessaroPutTest, ACursorWithoutRoomIsSpentAndTheEndSaysSo)
{
    for (size_t size = 1; size < sizeof("<ns1:Id>12</ns1:Id>"); ++size) {
        char buffer[32];
        tessaro_cursor_t cursor;
        tessaro_cursor_init(&cursor, buffer, size);
        EXPECT_EQ(tessaro_put_signed(&cursor, "ns1:Id", nullptr, 12), -1) << size;
        EXPECT_EQ(cursor.tail, nullptr);
        EXPECT_EQ(tessaro_put_end(&cursor, "a", 0), -1);
    }
    char buffer[32];
    tessaro_cursor_t cursor;
    tessaro_cursor_init(&cursor, buffer, sizeof("<ns1:Id>12</ns1:Id>"));
    EXPECT_EQ(tessaro_put_signed(&cursor, "ns1:Id", nullptr, 12), 0);
    EXPECT_STREQ(buffer, "<ns1:Id>12</ns1:Id>");
}

} // namespace
