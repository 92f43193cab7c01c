// SPDX-License-Identifier: Apache-2.0
// A struct read from its element by the rows of its members: each kind of member read into place
// (a number, a text into room and allocated, a struct by the table, held and allocated, one read by
// its own decoder), nil and present flags set, and each refusal said in the decode error in the
// words the written-out decoders used: an element that stands twice, a required member missing, a
// number or text that is no value of its type, a text too long for its room, a failure inside a
// struct. Elements no member names are passed over. An rpc message's parts are read one element each
// in order, by name where a part is named, and a message that ends early or holds another element in a
// part's place is said.

#include <gtest/gtest.h>

#include "tessaro_decode.h"
#include "tessaro_tree_struct.h"

#include <libxml/parser.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

const char* const StructOwn[] = {"urn:own", "urn:other", nullptr};

struct TreeInner {
    int n;
};

struct TreeOuter {
    char* text;
    int text_nil;
    char room[4];
    long long number;
    int number_present;
    TreeInner inner;
    TreeInner* held;
    char* moment;
    TreeInner called;
};

// A struct of a shape no table holds, read by a decoder of its own: it takes the element's text's length.
int decodeByItsOwn(xmlDocPtr, xmlNodePtr cur, void* value)
{
    xmlChar* text = xmlNodeGetContent(cur);
    static_cast<TreeInner*>(value)->n = text == nullptr ? -1 : static_cast<int>(strlen(reinterpret_cast<char*>(text)));
    xmlFree(text);
    return 0;
}

const size_t NoFlag = TESSARO_TREE_NO_FLAG;

const tessaro_tree_member_t StructMembers[] = {
    {"text", "urn:own", "T.text", TESSARO_TREE_READ_TEXTDUP, TESSARO_TREE_ANY_TEXT, -1, 1, offsetof(TreeOuter, text), 0,
     offsetof(TreeOuter, text_nil), NoFlag, nullptr},
    {"room", "", "T.room", TESSARO_TREE_READ_TEXT, TESSARO_TREE_ANY_TEXT, -1, 0, offsetof(TreeOuter, room), sizeof(TreeOuter::room),
     NoFlag, NoFlag, nullptr},
    {"number", "", "T.number", TESSARO_TREE_READ_NUMBER, TESSARO_TREE_LONG, -1, 0, offsetof(TreeOuter, number), 0, NoFlag,
     offsetof(TreeOuter, number_present), nullptr},
    {"inner", "", "T.inner", TESSARO_TREE_READ_STRUCT, 0, 1, 1, offsetof(TreeOuter, inner), 0, NoFlag, NoFlag, nullptr},
    {"held", "", "T.held", TESSARO_TREE_READ_STRUCT_POINTER, 0, 1, 0, offsetof(TreeOuter, held), sizeof(TreeInner), NoFlag, NoFlag,
     nullptr},
    {"moment", "", "T.moment", TESSARO_TREE_READ_TEXTDUP, TESSARO_TREE_DATETIME_TEXT, -1, 0, offsetof(TreeOuter, moment), 0,
     NoFlag, NoFlag, nullptr},
    {"called", "", "T.called", TESSARO_TREE_READ_STRUCT, 0, -1, 0, offsetof(TreeOuter, called), 0, NoFlag, NoFlag, decodeByItsOwn},
    {"n", "", "I.n", TESSARO_TREE_READ_NUMBER, TESSARO_TREE_INT, -1, 1, offsetof(TreeInner, n), 0, NoFlag, NoFlag, nullptr},
};
const tessaro_tree_type_t StructTypes[] = {{0, 7}, {7, 1}};

class TessaroTreeStructTest : public ::testing::Test {
protected:
    // The struct of type 0 read from <r> holding body; the reading's result.
    int read(const std::string& body)
    {
        const std::string xml = "<r xmlns:o=\"urn:own\" xmlns:x=\"urn:other\" xmlns:f=\"urn:foreign\" "
                                "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + body + "</r>";
        doc_ = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "r.xml", nullptr, 0);
        doc_->_private = error_;
        return tessaro_tree_struct(&structs_, 0, doc_, xmlDocGetRootElement(doc_), &value_);
    }
    void TearDown() override
    {
        free(value_.text);
        free(value_.held);
        free(value_.moment);
        if (doc_ != nullptr)
            xmlFreeDoc(doc_);
    }

    const tessaro_tree_reading_t reading_ = {StructOwn, sizeof(error_)};
    const tessaro_tree_structs_t structs_ = {&reading_, StructTypes, StructMembers};
    xmlDocPtr doc_ = nullptr;
    char error_[128] = "";
    TreeOuter value_ = {};
};

const std::string RequiredMembers = "<o:text>t</o:text><inner><n>7</n></inner>";

TEST_F(TessaroTreeStructTest, EachKindOfMemberIsReadIntoPlace)
{
    ASSERT_EQ(read("<x:text>words</x:text><room>abc</room><number> -12 </number><inner><n>7</n></inner>"
                   "<held><n>8</n></held><moment>2024-01-02T03:04:05Z</moment><called>four</called><f:room>zz</f:room>"
                   "<unknown>1</unknown>"),
              0)
        << error_;
    EXPECT_STREQ(value_.text, "words");
    EXPECT_STREQ(value_.room, "abc");
    EXPECT_EQ(value_.number, -12);
    EXPECT_EQ(value_.number_present, 1);
    EXPECT_EQ(value_.inner.n, 7);
    ASSERT_NE(value_.held, nullptr);
    EXPECT_EQ(value_.held->n, 8);
    EXPECT_STREQ(value_.moment, "2024-01-02T03:04:05Z");
    EXPECT_EQ(value_.called.n, 4);
    EXPECT_EQ(value_.text_nil, 0);
    EXPECT_STREQ(error_, "");
}

TEST_F(TessaroTreeStructTest, ANilElementSetsItsFlagAndCountsAsCome)
{
    ASSERT_EQ(read("<o:text i:nil=\"true\">ignored</o:text><inner><n>1</n></inner>"), 0) << error_;
    EXPECT_EQ(value_.text_nil, 1);
    EXPECT_EQ(value_.text, nullptr);
    EXPECT_EQ(value_.number_present, 0);
    EXPECT_EQ(value_.held, nullptr);
}

TEST_F(TessaroTreeStructTest, EachRefusalIsSaidAsTheDecodersSaidIt)
{
    const struct {
        const char* what;
        std::string body;
        const char* error;
    } rows[] = {
        {"a required text missing", "<inner><n>7</n></inner>", "T.text: no value"},
        {"a required struct missing", "<o:text>t</o:text>", "T.inner: no value"},
        {"a required member inside a struct missing", "<o:text>t</o:text><inner/>", "I.n: no value"},
        {"a required text in a foreign namespace", "<f:text>t</f:text><inner><n>7</n></inner>", "T.text: no value"},
        {"an element twice", RequiredMembers + "<number>1</number><number>2</number>", "T.number: stands twice"},
        {"a struct twice", RequiredMembers + "<inner><n>7</n></inner>", "T.inner: stands twice"},
        {"a nil element after its twin", "<o:text>t</o:text><o:text i:nil=\"1\"/><inner><n>7</n></inner>",
         "T.text: stands twice"},
        {"a number's bad text", RequiredMembers + "<number>12x</number>", "T.number: \"12x\" (3 bytes) is no xsd:long"},
        {"a number without text", RequiredMembers + "<number/>", "T.number: no value"},
        {"a number inside a struct", "<o:text>t</o:text><inner><n>2147483648</n></inner>",
         "I.n: \"2147483648\" (10 bytes) is no xsd:int"},
        {"a moment's bad text", RequiredMembers + "<moment>yesterday</moment>", "T.moment: \"yesterday\" (9 bytes) is no xsd:dateTime"},
        {"a text too long for its room", RequiredMembers + "<room>abcd</room>", "T.room: \"abcd\" (4 bytes) does not fit"},
        {"a held struct's failure", RequiredMembers + "<held><n>x</n></held>", "I.n: \"x\" (1 bytes) is no xsd:int"},
    };
    for (const auto& row : rows) {
        TearDown();
        doc_ = nullptr;
        value_ = TreeOuter();
        error_[0] = '\0';
        EXPECT_EQ(read(row.body), -1) << row.what;
        EXPECT_STREQ(error_, row.error) << row.what;
    }
}

struct TreeMessage {
    char* text;
    long long number;
    TreeInner inner;
};

const tessaro_tree_member_t MessageParts[] = {
    {"a", "urn:own", "pk->msg.m.text", TESSARO_TREE_READ_TEXTDUP, TESSARO_TREE_ANY_TEXT, -1, 0, offsetof(TreeMessage, text), 0,
     NoFlag, NoFlag, nullptr},
    {nullptr, nullptr, "pk->msg.m.number", TESSARO_TREE_READ_NUMBER, TESSARO_TREE_LONG, -1, 0, offsetof(TreeMessage, number), 0,
     NoFlag, NoFlag, nullptr},
    {nullptr, nullptr, "pk->msg.m.inner", TESSARO_TREE_READ_STRUCT, 0, 1, 0, offsetof(TreeMessage, inner), 0, NoFlag, NoFlag,
     nullptr},
};

TEST_F(TessaroTreeStructTest, AnRpcMessagesPartsAreReadInOrder)
{
    const struct {
        const char* what;
        const char* body;
        int result;
        const char* error;
    } rows[] = {
        {"each part in its place", "<x:a>t</x:a> <any>-5</any><other><n>3</n></other>", 0, ""},
        {"a message that ends before a part", "<a>t</a><b>1</b>", -1, "the message ends before its part pk->msg.m.inner"},
        {"another element in a named part's place", "<f:a>t</f:a><b>1</b><c><n>3</n></c>", -1,
         "the message's part pk->msg.m.text comes as {urn:foreign}a"},
        {"a part's bad number", "<a>t</a><b>1.5</b><c><n>3</n></c>", -1, "pk->msg.m.number: \"1.5\" (3 bytes) is no xsd:long"},
        {"a part's struct's failure", "<a>t</a><b>1</b><c/>", -1, "I.n: no value"},
    };
    for (const auto& row : rows) {
        TreeMessage message = {};
        const std::string xml = "<r xmlns:x=\"urn:other\" xmlns:f=\"urn:foreign\">" + std::string(row.body) + "</r>";
        xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "r.xml", nullptr, 0);
        error_[0] = '\0';
        doc->_private = error_;
        EXPECT_EQ(tessaro_tree_parts(&structs_, MessageParts, 3, doc, xmlDocGetRootElement(doc)->children, &message), row.result)
            << row.what;
        EXPECT_STREQ(error_, row.error) << row.what;
        if (row.result == 0) {
            EXPECT_STREQ(message.text, "t");
            EXPECT_EQ(message.number, -5);
            EXPECT_EQ(message.inner.n, 3);
        }
        free(message.text);
        xmlFreeDoc(doc);
    }
}

} // namespace
