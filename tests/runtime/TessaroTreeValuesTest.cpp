// SPDX-License-Identifier: Apache-2.0
// The values a decoder takes from a parsed tree: numbers held to their type's range and lexical form,
// elements told by their name and the service's namespaces, the first failure noted (a note of a value
// kept as it came giving way to it), and an element's content as markup that still declares the
// prefixes its xsi:type values use.

#include <gtest/gtest.h>

#include "tessaro_tree_markup.h"
#include "tessaro_tree_values.h"

#include <libxml/parser.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

const xmlChar* text(const char* value) { return reinterpret_cast<const xmlChar*>(value); }

// Each text read by the reader given: its result, and the value where it reads one.
template <typename T> struct ReadRow {
    const char* text;
    int result;
    T value;
};

template <typename T, size_t N> void expectReads(int (*reader)(const xmlChar*, T*), const ReadRow<T> (&rows)[N])
{
    for (const ReadRow<T>& row : rows) {
        T value = 0;
        EXPECT_EQ(reader(text(row.text), &value), row.result) << row.text;
        if (row.result == 0)
            EXPECT_EQ(value, row.value) << row.text;
    }
}

TEST(TessaroTreeValuesTest, IntegersTakeTheirWholeRangeAndNothingBeyondIt)
{
    const ReadRow<long long> rows[] = {
        {"42", 0, 42},
        {" \t-17 \r\n", 0, -17},
        {"+5", 0, 5},
        {"9223372036854775807", 0, 9223372036854775807LL},
        {"-9223372036854775808", 0, -9223372036854775807LL - 1},
        {"9223372036854775808", -1, 0},
        {"-9223372036854775809", -1, 0},
        {"", -1, 0},
        {"-", -1, 0},
        {"12a", -1, 0},
        {"1 2", -1, 0},
        {"0x10", -1, 0},
    };
    expectReads(tessaro_tree_long, rows);
}

TEST(TessaroTreeValuesTest, UnsignedIntegersRefuseASignedValueBelowZero)
{
    const ReadRow<unsigned long long> rows[] = {
        {"18446744073709551615", 0, 18446744073709551615ULL},
        {"18446744073709551616", -1, 0},
        {"-0", 0, 0},
        {"-1", -1, 0},
        {"+7 ", 0, 7},
    };
    expectReads(tessaro_tree_ulong, rows);
}

TEST(TessaroTreeValuesTest, DoublesAndBooleansTakeTheSchemasFormsOnly)
{
    const ReadRow<double> doubles[] = {
        {"1.5e3", 0, 1500.0}, {" -0.25 ", 0, -0.25}, {"INF", 0, HUGE_VAL}, {"-INF", 0, -HUGE_VAL},
        {"inf", -1, 0}, {"0x1p3", -1, 0}, {"1.5x", -1, 0}, {"", -1, 0}, {"1e-320", 0, 1e-320},
    };
    expectReads(tessaro_tree_double, doubles);
    double nan = 0;
    EXPECT_EQ(tessaro_tree_double(text("NaN"), &nan), 0);
    EXPECT_TRUE(std::isnan(nan));
    const struct {
        const char* text;
        int result;
        unsigned long long value;
    } booleans[] = {{"true", 0, 1}, {" 0 ", 0, 0}, {"false", 0, 0}, {"1", 0, 1}, {"TRUE", -1, 0}, {"yes", -1, 0}, {"truer", -1, 0}};
    for (const auto& row : booleans) {
        unsigned long long value = 9;
        errno = ERANGE; // left by an earlier call: it must not refuse the value
        EXPECT_EQ(tessaro_tree_bool(text(row.text), &value), row.result) << row.text;
        if (row.result == 0)
            EXPECT_EQ(value, row.value) << row.text;
    }
}

class TessaroTreeDocumentTest : public ::testing::Test {
protected:
    void parse(const char* xml)
    {
        doc_ = xmlReadMemory(xml, static_cast<int>(std::string(xml).size()), "tree.xml", nullptr, 0);
        ASSERT_NE(doc_, nullptr);
        doc_->_private = error_;
    }
    void TearDown() override
    {
        if (doc_ != nullptr)
            xmlFreeDoc(doc_);
    }
    xmlNodePtr child(int index) const
    {
        xmlNodePtr cur = tessaro_decode_element(xmlDocGetRootElement(doc_)->children);
        while (cur != nullptr && index-- > 0)
            cur = tessaro_decode_element(cur->next);
        return cur;
    }

    xmlDocPtr doc_ = nullptr;
    char error_[48] = "";
};

TEST_F(TessaroTreeDocumentTest, AnElementIsNamedByItsOwnOrAnotherServiceNamespaceNeverAForeignOne)
{
    parse("<r xmlns:a='urn:a' xmlns:b='urn:b' xmlns:x='urn:x'><a:w/><a:v/><b:v/><x:v/><v/><a:v/></r>");
    const char* const own[] = {"urn:a", "urn:b", nullptr};
    const struct {
        int child;
        bool exactly;
        bool named;
        bool repeated;
    } rows[] = {{0, false, false, false}, {1, true, true, false}, {2, false, true, true},
                {3, false, false, true}, {4, false, true, true}, {5, true, true, true}};
    // a repeat is told as senders name it: the service's namespaces, and none, stand for one another
    for (const auto& row : rows) {
        xmlNodePtr cur = child(row.child);
        EXPECT_EQ(tessaro_tree_named_exactly(cur, "urn:a", "v") != 0, row.exactly) << row.child;
        EXPECT_EQ(tessaro_tree_named(cur, "urn:a", "v", own) != 0, row.named) << row.child;
        EXPECT_EQ(tessaro_tree_repeated(cur, own) != 0, row.repeated) << row.child;
    }
}

TEST_F(TessaroTreeDocumentTest, TheFirstFailureStaysAndANoteGivesWayToOne)
{
    parse("<r/>");
    EXPECT_EQ(tessaro_tree_refuse(doc_, "T.a", nullptr, nullptr, sizeof(error_)), -1);
    EXPECT_STREQ(error_, "T.a: no value");
    tessaro_tree_refuse(doc_, "T.b", text("x"), "is no xsd:int", sizeof(error_));
    EXPECT_STREQ(error_, "T.a: no value");
    snprintf(error_, sizeof(error_), "T.c: \"z\" is not listed" TESSARO_TREE_KEPT);
    tessaro_tree_refuse(doc_, "T.d", text("0123456789012345678901234567890123456789xyz"), "too long", sizeof(error_));
    // the failure replaces the note, and is cut to the room given
    EXPECT_EQ(std::string(error_), std::string("T.d: \"0123456789012345678901234567890123456789.").substr(0, sizeof(error_) - 1));
}

TEST_F(TessaroTreeDocumentTest, ContentAsMarkupDeclaresThePrefixesOfItsTypeNames)
{
    parse("<r xmlns:t='urn:t' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>a&amp;b<v xsi:type='t:T'>1</v></r>");
    xmlChar* markup = tessaro_tree_content(xmlDocGetRootElement(doc_));
    ASSERT_NE(markup, nullptr);
    const std::string made(reinterpret_cast<const char*>(markup));
    xmlFree(markup);
    EXPECT_EQ(made.find("a&amp;b<v "), 0u) << made;
    EXPECT_NE(made.find("xmlns:t=\"urn:t\""), std::string::npos) << made;
    EXPECT_NE(made.find("xsi:type=\"t:T\""), std::string::npos) << made;
}

TEST_F(TessaroTreeDocumentTest, ATextIsCopiedOnlyWhereItFitsAndItsKeyFreedOnlyWhenGathered)
{
    parse("<r><one>abc</one><two>ab<![CDATA[cd]]></two></r>");
    char small[4];
    xmlChar* key = tessaro_tree_key(doc_, child(0));
    EXPECT_EQ(key, child(0)->children->content);
    EXPECT_EQ(tessaro_tree_text(small, sizeof(small), key), 0);
    EXPECT_STREQ(small, "abc");
    tessaro_tree_key_free(child(0), key);
    key = tessaro_tree_key(doc_, child(1));
    EXPECT_STREQ(reinterpret_cast<const char*>(key), "abcd");
    EXPECT_EQ(tessaro_tree_text(small, sizeof(small), key), -1);
    tessaro_tree_key_free(child(1), key); // gathered: freed, which the sanitizers see
}

} // namespace
