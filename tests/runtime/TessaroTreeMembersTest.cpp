// SPDX-License-Identifier: Apache-2.0
// A member's value read from its element in one call: each number type held to its range and form,
// each text form checked, a text held to its room, an element without text and one that stands twice
// refused, each failure said in the decode error in the words the decoders have always used.

#include <gtest/gtest.h>

#include "tessaro_decode.h"
#include "tessaro_tree_members.h"

#include <libxml/parser.h>

#include <string>

namespace {

// The service's own namespaces, ended by a null entry; reading_ below is the only user of it here.
const char* const Own[] = {"urn:own", nullptr};

// Holds one parsed document at a time, with its decode error buffer hung on the document, and the
// reading that gives each decoder the namespaces and the number of bytes the error may take.
class TessaroTreeMembersTest : public ::testing::Test {
protected:
    // The first child of <r> holding body (none when body is null), then a second <m>.
    xmlNodePtr element(const char* body, bool twice = false)
    {
        // A null body gives the empty element <m/>, which the rows use for a member that comes
        // without any text.
        const std::string m = body == nullptr ? "<m/>" : "<m>" + std::string(body) + "</m>";
        // With twice, the same <m> is written again right after the first, so the second is a twin
        // of the first with the same name and text.
        const std::string xml = "<r>" + m + (twice ? m : "") + "</r>";
        // Each call frees the previous document before parsing the next, so a node returned by an
        // earlier call must not be used after the next call; TearDown frees the last one.
        if (doc_ != nullptr)
            xmlFreeDoc(doc_);
        // No parse options are given, so the element's text is exactly the body, blanks included.
        doc_ = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "m.xml", nullptr, 0);
        // Cleared for each element because a decoder leaves an earlier failure in place, so a
        // row's expected message would otherwise meet the message of the row before.
        error_[0] = '\0';
        // The decoders find their error buffer through the document's private pointer; its room is
        // the size given in reading_.
        doc_->_private = error_;
        // The first element under <r>, as the decoders' own element step finds it from the root's
        // first child.
        xmlNodePtr first = tessaro_decode_element(xmlDocGetRootElement(doc_)->children);
        // For twice the second <m> is returned, so a check for a repeat has the first one before
        // it to find.
        return twice ? tessaro_decode_element(first->next) : first;
    }
    void TearDown() override
    {
        if (doc_ != nullptr)
            xmlFreeDoc(doc_);
    }

    // The room is sizeof(error_), 128 bytes, long enough for every expected message here.
    const tessaro_tree_reading_t reading_ = {Own, sizeof(error_)};
    xmlDocPtr doc_ = nullptr;
    char error_[128] = "";
};

// One row of the number table: the type asked for, the element's text (null for none), the
// expected result (0 or -1) and the expected error, empty where the read succeeds.
struct NumberRow {
    int type;
    const char* text;
    int result;
    long double value; // read back as the type holds it
    const char* error;
};

// Reads back what the decoder stored, by the width of each C type; the default arm covers the
// double type. Every value lands in a long double, so one EXPECT_EQ compares all rows.
long double heldAs(int type, const unsigned char* held)
{
    switch (type) {
    case TESSARO_TREE_INT: return *reinterpret_cast<const int*>(held);
    case TESSARO_TREE_BYTE: return *reinterpret_cast<const signed char*>(held);
    case TESSARO_TREE_SHORT: return *reinterpret_cast<const short*>(held);
    case TESSARO_TREE_LONG: return *reinterpret_cast<const long long*>(held);
    case TESSARO_TREE_UNSIGNED_INT: return *reinterpret_cast<const unsigned int*>(held);
    case TESSARO_TREE_UNSIGNED_SHORT: return *reinterpret_cast<const unsigned short*>(held);
    case TESSARO_TREE_UNSIGNED_LONG: return *reinterpret_cast<const unsigned long long*>(held);
    // The boolean is read back from its first byte alone.
    case TESSARO_TREE_BOOLEAN: return *held;
    case TESSARO_TREE_FLOAT: return *reinterpret_cast<const float*>(held);
    default: return *reinterpret_cast<const double*>(held);
    }
}

TEST_F(TessaroTreeMembersTest, EachNumberTypeTakesItsRangeAndSaysWhatItRefuses)
{
    // Each type meets its edge: the last value it holds passes and one past it is refused. For
    // example, xsd:int takes -2147483648 but not 2147483648, and the error quotes the text and its
    // byte count, 10 for that one.
    const NumberRow rows[] = {
        {TESSARO_TREE_INT, "-2147483648", 0, -2147483648.0L, ""},
        {TESSARO_TREE_INT, "2147483648", -1, 0, "T.m: \"2147483648\" (10 bytes) is no xsd:int"},
        {TESSARO_TREE_BYTE, "-128", 0, -128, ""},
        {TESSARO_TREE_BYTE, "128", -1, 0, "T.m: \"128\" (3 bytes) is no xsd:byte"},
        {TESSARO_TREE_SHORT, "-32769", -1, 0, "T.m: \"-32769\" (6 bytes) is no xsd:short"},
        {TESSARO_TREE_LONG, "9223372036854775807", 0, 9223372036854775807.0L, ""},
        {TESSARO_TREE_LONG, "9223372036854775808", -1, 0, "T.m: \"9223372036854775808\" (19 bytes) is no xsd:long"},
        {TESSARO_TREE_UNSIGNED_INT, "4294967296", -1, 0, "T.m: \"4294967296\" (10 bytes) is no xsd:unsignedInt"},
        {TESSARO_TREE_UNSIGNED_SHORT, "65535", 0, 65535, ""},
        {TESSARO_TREE_UNSIGNED_SHORT, "-1", -1, 0, "T.m: \"-1\" (2 bytes) is no xsd:unsignedShort"},
        {TESSARO_TREE_UNSIGNED_LONG, "18446744073709551615", 0, 18446744073709551615.0L, ""},
        {TESSARO_TREE_BOOLEAN, "true", 0, 1, ""},
        {TESSARO_TREE_BOOLEAN, "yes", -1, 0, "T.m: \"yes\" (3 bytes) is no xsd:boolean"},
        {TESSARO_TREE_FLOAT, "1.5", 0, 1.5, ""},
        {TESSARO_TREE_FLOAT, "1e39", -1, 0, "T.m: \"1e39\" (4 bytes) is no xsd:float"},
        {TESSARO_TREE_DOUBLE, "-0.25", 0, -0.25, ""},
        {TESSARO_TREE_DOUBLE, "1.5x", -1, 0, "T.m: \"1.5x\" (4 bytes) is no xsd:double"},
        {TESSARO_TREE_INT, nullptr, -1, 0, "T.m: no value"},
    };
    for (const NumberRow& row : rows) {
        // Eight bytes, aligned to eight, take the widest types, long long and double; they are
        // zeroed so narrower types leave the rest clear.
        alignas(8) unsigned char held[8] = {};
        EXPECT_EQ(tessaro_tree_number(&reading_, doc_, element(row.text), "T.m", row.type, held), row.result)
            << (row.text ? row.text : "(none)");
        // A successful read leaves the error empty, since element() cleared it.
        EXPECT_STREQ(error_, row.error);
        // The stored bytes are compared only when the read succeeds.
        if (row.result == 0) {
            EXPECT_EQ(heldAs(row.type, held), row.value) << row.text;
        }
    }
}

struct TextRow {
    int form;
    const char* text;
    int result;
    const char* error;
};

TEST_F(TessaroTreeMembersTest, EachTextFormIsCheckedAndATextHeldToItsRoom)
{
    // The room given below is four bytes, so "abc" fits with its terminator and "abcd" does not. A
    // missing text is taken for any text and left alone, but a typed form such as xsd:decimal
    // refuses it.
    const TextRow rows[] = {
        {TESSARO_TREE_ANY_TEXT, "abc", 0, ""},
        {TESSARO_TREE_ANY_TEXT, "abcd", -1, "T.m: \"abcd\" (4 bytes) does not fit"},
        {TESSARO_TREE_ANY_TEXT, nullptr, 0, ""}, // left as it was
        {TESSARO_TREE_DECIMAL_TEXT, nullptr, -1, "T.m: no value"},
        {TESSARO_TREE_DECIMAL_TEXT, "1e3", -1, "T.m: \"1e3\" (3 bytes) is no xsd:decimal"},
        {TESSARO_TREE_INTEGER_TEXT, "1.5", -1, "T.m: \"1.5\" (3 bytes) is no xsd:integer"},
        {TESSARO_TREE_POSITIVE_TEXT, "0", -1, "T.m: \"0\" (1 bytes) is no xsd:positiveInteger"},
        {TESSARO_TREE_DATE_TEXT, "2020-13-01", -1, "T.m: \"2020-13-01\" (10 bytes) is no xsd:date"},
        {TESSARO_TREE_TIME_TEXT, "25:00:00", -1, "T.m: \"25:00:00\" (8 bytes) is no xsd:time"},
        {TESSARO_TREE_DATETIME_TEXT, "yesterday", -1, "T.m: \"yesterday\" (9 bytes) is no xsd:dateTime"},
        {TESSARO_TREE_TIME_TEXT, "12:30", -1, "T.m: \"12:30\" (5 bytes) is no xsd:time"},
    };
    for (const TextRow& row : rows) {
        // Starts as "old" to show what a read leaves behind when it refuses or finds no text.
        char held[4] = "old";
        EXPECT_EQ(tessaro_tree_string(&reading_, doc_, element(row.text), "T.m", row.form, held, sizeof(held)), row.result)
            << (row.text ? row.text : "(none)");
        EXPECT_STREQ(error_, row.error);
        // The room takes the text only when the read succeeds and the element has text; on refusal
        // not even part of the text is copied.
        EXPECT_STREQ(held, row.result == 0 && row.text != nullptr ? row.text : "old");
    }
    char* copy = nullptr;
    // The dateTime form is read into newly allocated text, which the test releases with free.
    EXPECT_EQ(tessaro_tree_stringdup(&reading_, doc_, element("2020-01-31T10:00:00Z"), "T.m", TESSARO_TREE_DATETIME_TEXT, &copy), 0);
    EXPECT_STREQ(copy, "2020-01-31T10:00:00Z");
    free(copy);
}

TEST_F(TessaroTreeMembersTest, AnElementThatStandsOnceIsRefusedTheSecondTime)
{
    int number = 0;
    char text[8] = "";
    // Without the once flag, a second element of the same name is read like any other and 7 is
    // stored.
    EXPECT_EQ(tessaro_tree_number(&reading_, doc_, element("7", true), "T.m", TESSARO_TREE_INT, &number), 0);
    EXPECT_EQ(number, 7);
    // With the once flag added to the type, the same twin is refused as standing twice.
    EXPECT_EQ(tessaro_tree_number(&reading_, doc_, element("7", true), "T.m", TESSARO_TREE_INT | TESSARO_TREE_ONCE, &number), -1);
    EXPECT_STREQ(error_, "T.m: stands twice");
    EXPECT_EQ(tessaro_tree_string(&reading_, doc_, element("a", true), "T.m", TESSARO_TREE_ANY_TEXT | TESSARO_TREE_ONCE, text, sizeof(text)), -1);
    EXPECT_STREQ(error_, "T.m: stands twice");
    // tessaro_tree_once alone gives 0 for an element with no twin before it and -1 for the second
    // twin.
    EXPECT_EQ(tessaro_tree_once(&reading_, doc_, element("a"), "T.m"), 0);
    EXPECT_EQ(tessaro_tree_once(&reading_, doc_, element("a", true), "T.m"), -1);
}

} // namespace
