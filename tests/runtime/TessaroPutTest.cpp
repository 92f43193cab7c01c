// SPDX-License-Identifier: Apache-2.0
// An element written by a type's encoder in one call: the bytes the encoders wrote piece by piece
// before (tag, xsi:type, value, end tag), numbers at their extremes, text escaped, and a cursor that
// runs out of room spent rather than cut.

#include <gtest/gtest.h>

#include "tessaro_put.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

// One encoder call and what it must leave behind. put runs on a fresh 256-byte cursor, and written
// is the whole text expected up to its NUL. result is the expected return and defaults to 0, so
// only an end given its members' result sets it, as put_end given 7 returns 7.
struct PutRow {
    std::function<int(tessaro_cursor_t*)> put;
    const char* written;
    int result = 0; // an encoder's end says its members' result
};

TEST(TessaroPutTest, EachElementIsWrittenAsItsPiecesWould)
{
    // The signed minimum is spelled -9223372036854775807LL - 1 because 9223372036854775808 does
    // not fit a long long. A text length of (size_t)-1 writes the text up to its NUL, a length of
    // 3 writes "abc" of "abcdef", and a null text writes an empty element.
    const PutRow rows[] = {
        {[](tessaro_cursor_t* c) { return tessaro_put_open(c, "ns1:T", 1, "ns1:T"); }, "<ns1:T xsi:type=\"ns1:T\">"},
        {[](tessaro_cursor_t* c) { return tessaro_put_start(c, "a", 0, ""); }, "<a"},
        {[](tessaro_cursor_t* c) { return tessaro_put_end(c, "ns1:T", 7); }, "</ns1:T>", 7},
        {[](tessaro_cursor_t* c) { return tessaro_put_signed(c, "ns1:Id", 1, "xsd:int", -9223372036854775807LL - 1); },
         "<ns1:Id xsi:type=\"xsd:int\">-9223372036854775808</ns1:Id>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_signed(c, "i", 0, "", 0); }, "<i>0</i>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_signed(c, "i", 0, "xsd:int", -7); }, "<i>-7</i>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_unsigned(c, "u", 0, "", 18446744073709551615ULL); },
         "<u>18446744073709551615</u>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_unsigned(c, "u", 0, "", 10); }, "<u>10</u>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_float(c, "d", 1, "xsd:double", "%.17g", 0.1); },
         "<d xsi:type=\"xsd:double\">0.1</d>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_text(c, "t", 0, "", "a<&\"b", (size_t)-1); }, "<t>a&lt;&amp;&quot;b</t>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_text(c, "t", 1, "xsd:string", nullptr, (size_t)-1); },
         "<t xsi:type=\"xsd:string\"></t>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_text(c, "t", 0, "", "abcdef", 3); }, "<t>abc</t>"},
        // the type goes only where typed holds
        {[](tessaro_cursor_t* c) { return tessaro_put_open(c, "a", 0, "ns1:T"); }, "<a>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_start(c, "ns1:T", 1, "ns1:T"); }, "<ns1:T xsi:type=\"ns1:T\""},
        {[](tessaro_cursor_t* c) { return tessaro_put_unsigned(c, "b", 2 > 1, "xsd:boolean", 1); },
         "<b xsi:type=\"xsd:boolean\">1</b>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_float(c, "f", 0, "xsd:float", "%.9g", 1.5); }, "<f>1.5</f>"},
        // tags across the lengths the copy takes in words of 4, 8 and 16 bytes
        {[](tessaro_cursor_t* c) { return tessaro_put_signed(c, "ab", 0, "", 1); }, "<ab>1</ab>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_signed(c, "abcdef", 0, "", 12345); }, "<abcdef>12345</abcdef>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_signed(c, "abcdefghijklmno", 0, "", 1234567); },
         "<abcdefghijklmno>1234567</abcdefghijklmno>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_unsigned(c, "tns:a-tag-of-thirty-four-bytes-xy", 1, "xsd:unsignedLong",
                                                               12345678901234567ULL); },
         "<tns:a-tag-of-thirty-four-bytes-xy xsi:type=\"xsd:unsignedLong\">12345678901234567</tns:a-tag-of-thirty-four-bytes-xy>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_text(c, "tns:sixteen-byte", 1, "xsd:string", "0123456789abcdef0", 17); },
         "<tns:sixteen-byte xsi:type=\"xsd:string\">0123456789abcdef0</tns:sixteen-byte>"},
        {[](tessaro_cursor_t* c) { return tessaro_put_end(c, "tns:a-name-of-thirty-two-bytes-x", 0); },
         "</tns:a-name-of-thirty-two-bytes-x>"},
    };
    for (const PutRow& row : rows) {
        char buffer[256];
        // Filling with 'Z' shows both a missing terminator and any byte written past it.
        memset(buffer, 'Z', sizeof(buffer));
        tessaro_cursor_t cursor;
        tessaro_cursor_init(&cursor, buffer, sizeof(buffer));
        EXPECT_EQ(row.put(&cursor), row.result) << row.written;
        EXPECT_STREQ(buffer, row.written);
        // The byte after the terminator must be untouched: "<u>10</u>" is 9 characters, so
        // buffer[9] is the NUL and buffer[10] must still be 'Z'.
        EXPECT_EQ(buffer[strlen(row.written) + 1], 'Z') << "written past its end: " << row.written;
    }
}

TEST(TessaroPutTest, ACursorWithoutRoomIsSpentAndTheEndSaysSo)
{
    // sizeof counts the NUL, giving 20 here, so each size from 1 to 19 is short of the text plus
    // its terminator; every one must fail with -1 rather than leave a cut element.
    for (size_t size = 1; size < sizeof("<ns1:Id>12</ns1:Id>"); ++size) {
        char buffer[32];
        tessaro_cursor_t cursor;
        tessaro_cursor_init(&cursor, buffer, size);
        EXPECT_EQ(tessaro_put_signed(&cursor, "ns1:Id", 0, "", 12), -1) << size;
        // A null tail marks the cursor spent, and a later put on it, here an end tag, fails too.
        EXPECT_EQ(cursor.tail, nullptr);
        EXPECT_EQ(tessaro_put_end(&cursor, "a", 0), -1);
    }
    // The typed element needs 22 characters and its NUL, so each size from 1 to 22 falls short,
    // including those that would hold only the tag and xsi:type.
    for (size_t size = 1; size < sizeof("<t xsi:type=\"s\">ab</t>"); ++size) {
        char buffer[32];
        tessaro_cursor_t cursor;
        tessaro_cursor_init(&cursor, buffer, size);
        EXPECT_EQ(tessaro_put_text(&cursor, "t", 1, "s", "ab", (size_t)-1), -1) << size;
        EXPECT_EQ(cursor.tail, nullptr);
        // Opening an element on the spent cursor is refused as well.
        EXPECT_EQ(tessaro_put_open(&cursor, "a", 1, "s"), -1);
    }
    char buffer[32];
    tessaro_cursor_t cursor;
    // Exactly 20 bytes, the text and its NUL, is the first size that succeeds, so the loops' bound
    // is the tight edge.
    tessaro_cursor_init(&cursor, buffer, sizeof("<ns1:Id>12</ns1:Id>"));
    EXPECT_EQ(tessaro_put_signed(&cursor, "ns1:Id", 0, "", 12), 0);
    EXPECT_STREQ(buffer, "<ns1:Id>12</ns1:Id>");
}

} // namespace
