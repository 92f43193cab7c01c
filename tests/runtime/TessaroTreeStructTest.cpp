// SPDX-License-Identifier: Apache-2.0
// A struct read from its element by the rows of its members: each kind of member read into place
// (a number, a text into room and allocated, a struct by the table, held and allocated, one read by
// its own decoder), nil and present flags set, and each refusal said in the decode error in the
// words the written-out decoders used: an element that stands twice, a required member missing, a
// number or text that is no value of its type, a text too long for its room, a failure inside a
// struct. Elements no member names are passed over. An rpc message's parts are read one element each
// in order, by name where a part is named, and a message that ends early or holds another element in a
// part's place is said. A SOAP array's items are read each at its place, nil ones flagged, the items
// its size declares added empty, and an item beyond its size or a bad item said.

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

// Two service namespaces; urn:foreign, bound to f: in read(), is not among them, so an element in
// it counts as foreign.
const char* const StructOwn[] = {"urn:own", "urn:other", nullptr};

// Type 1 of StructTypes, read by the single row I.n.
struct TreeInner {
    int n;
};

// Type 0 of StructTypes; each field is reached through an offset in StructMembers, and text, held
// and moment are allocated by the reading and freed in TearDown.
struct TreeOuter {
    char* text;
    // Set to 1 when the text element comes with xsi:nil; the text row names this offset as its nil
    // flag.
    int text_nil;
    // Four bytes given as the row's room, so "abc" fits and "abcd" is refused as not fitting.
    char room[4];
    long long number;
    // Set to 1 when a number element is read; the number row names this offset as its present
    // flag.
    int number_present;
    TreeInner inner;
    TreeInner* held;
    char* moment;
    // Read by decodeByItsOwn rather than by rows of the table.
    TreeInner called;
};

// A struct of a shape no table holds, read by a decoder of its own: it takes the element's text's length.
int decodeByItsOwn(xmlDocPtr, xmlNodePtr cur, void* value)
{
    // "four" gives 4, and an element whose content is null gives -1; it returns 0 in every case,
    // so it never refuses.
    xmlChar* text = xmlNodeGetContent(cur);
    static_cast<TreeInner*>(value)->n = text == nullptr ? -1 : static_cast<int>(strlen(reinterpret_cast<char*>(text)));
    xmlFree(text);
    return 0;
}

// Stands in a row where a member has no nil or present flag.
const size_t NoFlag = TESSARO_TREE_NO_FLAG;

// Each row gives the element's name and namespace, the label errors use, how it is read, its
// number or text form, the StructTypes index of a struct (-1 for none), whether it is required
// (1), its offset, its room or allocation size, its nil and present flag offsets, and a decoder of
// its own. Only text names urn:own; the rest name no namespace.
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
// Each type is a first row and a count: type 0 takes the seven rows from 0, text through called,
// and type 1 takes the one row at 7, I.n.
const tessaro_tree_type_t StructTypes[] = {{0, 7}, {7, 1}};

// Reads type 0 into value_ from a document built around a body, with the error buffer hung on the
// document as the decoders expect.
class TessaroTreeStructTest : public ::testing::Test {
protected:
    // The struct of type 0 read from <r> holding body; the reading's result.
    int read(const std::string& body)
    {
        // o: and x: bind the two service namespaces, f: a foreign one, and i: the XML Schema
        // instance namespace for xsi:nil.
        const std::string xml = "<r xmlns:o=\"urn:own\" xmlns:x=\"urn:other\" xmlns:f=\"urn:foreign\" "
                                "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + body + "</r>";
        // doc_ is overwritten without being freed; the refusal loop calls TearDown and clears doc_
        // before each read.
        doc_ = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "r.xml", nullptr, 0);
        doc_->_private = error_;
        // Members are matched among the root's children, so <r> itself is never a member.
        return tessaro_tree_struct(&structs_, 0, doc_, xmlDocGetRootElement(doc_), &value_);
    }
    void TearDown() override
    {
        // value_ starts zeroed, so a pointer the reading never set is null and free does nothing
        // with it.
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

// The two required members, text and inner, so a row that adds to them fails only for what it
// adds.
const std::string RequiredMembers = "<o:text>t</o:text><inner><n>7</n></inner>";

TEST_F(TessaroTreeStructTest, EachKindOfMemberIsReadIntoPlace)
{
    // text comes in urn:other, a service namespace, and is taken; the blanks around -12 are
    // allowed. f:room is foreign and unknown names no member, so both are passed over, leaving
    // room as "abc".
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
    // "four" is four bytes long, so decodeByItsOwn stored 4.
    EXPECT_EQ(value_.called.n, 4);
    EXPECT_EQ(value_.text_nil, 0);
    EXPECT_STREQ(error_, "");
}

TEST_F(TessaroTreeStructTest, ANilElementSetsItsFlagAndCountsAsCome)
{
    // The nil text sets its flag and its content is not read, yet it still satisfies the required
    // text.
    ASSERT_EQ(read("<o:text i:nil=\"true\">ignored</o:text><inner><n>1</n></inner>"), 0) << error_;
    EXPECT_EQ(value_.text_nil, 1);
    EXPECT_EQ(value_.text, nullptr);
    // A member that never comes leaves its present flag 0 and its pointer null.
    EXPECT_EQ(value_.number_present, 0);
    EXPECT_EQ(value_.held, nullptr);
}

TEST_F(TessaroTreeStructTest, EachRefusalIsSaidAsTheDecodersSaidIt)
{
    // Each row builds on the required members where it needs them and expects the one error the
    // decoders write. A failure inside a nested struct is reported by the inner member's label
    // I.n, and a nil element still counts toward standing twice.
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
    // Each row starts over: TearDown frees the last reading, doc_ is cleared so the final TearDown
    // does not free it again, value_ is zeroed, and error_ is emptied since a decoder keeps the
    // first failure.
    for (const auto& row : rows) {
        TearDown();
        doc_ = nullptr;
        value_ = TreeOuter();
        error_[0] = '\0';
        EXPECT_EQ(read(row.body), -1) << row.what;
        EXPECT_STREQ(error_, row.error) << row.what;
    }
}

// The message's three parts, placed by the offsets in MessageParts.
struct TreeMessage {
    char* text;
    long long number;
    TreeInner inner;
};

// Only the first part is named, a in urn:own; the unnamed parts take whatever element stands in
// their place. The struct part's 1 points at type 1 in StructTypes.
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
        // Only x: and f: are bound here, so an unprefixed element is in no namespace.
        const std::string xml = "<r xmlns:x=\"urn:other\" xmlns:f=\"urn:foreign\">" + std::string(row.body) + "</r>";
        xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "r.xml", nullptr, 0);
        error_[0] = '\0';
        doc->_private = error_;
        // Parts are read from the root's first child onward, three of them, into message.
        EXPECT_EQ(tessaro_tree_parts(&structs_, MessageParts, 3, doc, xmlDocGetRootElement(doc)->children, &message), row.result)
            << row.what;
        EXPECT_STREQ(error_, row.error) << row.what;
        if (row.result == 0) {
            EXPECT_STREQ(message.text, "t");
            EXPECT_EQ(message.number, -5);
            EXPECT_EQ(message.inner.n, 3);
        }
        // The text is freed whatever the result; when it was never read it is still null.
        free(message.text);
        xmlFreeDoc(doc);
    }
}

// An array of structs: the items, how many were added, and one nil flag per item.
struct TreeStructs {
    TreeInner* items;
    int count;
    int* nil;
};

struct TreeTexts {
    char** items;
    int count;
    int* nil;
};

// The project's growing: room for the item behind count, zeroed; its flags as many.
void* growItems(xmlDocPtr, const char*, void* items, int count, size_t size, int* result)
{
    void* grown = realloc(items, (static_cast<size_t>(count) + 1) * size);
    if (grown == nullptr) {
        *result = -1;
        return items;
    }
    memset(static_cast<char*>(grown) + static_cast<size_t>(count) * size, 0, size);
    return grown;
}

int* nilFlags(xmlDocPtr, const char*, int count, int*)
{
    // Zeroed room for count + 1 flags; the other arguments go unused.
    return static_cast<int*>(calloc(static_cast<size_t>(count) + 1, sizeof(int)));
}

// Each row is a member row for one item, at offset 0 since the item is the whole value, then the
// offsets of items, count and nil in the holding struct, and each item's size. A.plain has no nil
// flags, so its nil item cannot be taken.
const tessaro_tree_array_t ArrayRows[] = {
    {{nullptr, nullptr, "A.items", TESSARO_TREE_READ_STRUCT, 0, 1, 0, 0, 0, NoFlag, NoFlag, nullptr}, offsetof(TreeStructs, items),
     offsetof(TreeStructs, count), offsetof(TreeStructs, nil), sizeof(TreeInner)},
    {{nullptr, nullptr, "A.texts", TESSARO_TREE_READ_TEXTDUP, TESSARO_TREE_DATETIME_TEXT, -1, 0, 0, 0, NoFlag, NoFlag, nullptr},
     offsetof(TreeTexts, items), offsetof(TreeTexts, count), offsetof(TreeTexts, nil), sizeof(char*)},
    {{nullptr, nullptr, "A.plain", TESSARO_TREE_READ_STRUCT, 0, 1, 0, 0, 0, NoFlag, NoFlag, nullptr}, offsetof(TreeStructs, items),
     offsetof(TreeStructs, count), NoFlag, sizeof(TreeInner)},
};

TEST_F(TessaroTreeStructTest, ASoapArraysItemsAreReadEachAtItsPlace)
{
    const tessaro_decode_limits_t limits = {"T", 256, 128, 64, 256, 1000000, 4, 1 << 20, sizeof(error_), 1 << 20, 8};
    // growItems and nilFlags are the hooks the array reader calls to add items and their flags.
    const tessaro_tree_arrays_t arrays = {&structs_, &limits, ArrayRows, growItems, nilFlags};
    // A SOAP-encoding arrayType declaring four items, added to the root's attributes.
    const std::string sized = " e:arrayType=\"o:T[4]\"";
    // In "1000" one item is read and three empty ones are added to reach the declared four; in
    // "0050" position [2] puts the item at index 2, counting from 0. A bad struct item stays
    // counted so its room is freed, while a bad text is not counted.
    const struct {
        const char* what;
        int row;
        std::string attributes, body;
        int result, count;
        const char* items; // each item's n (texts: its first letter), '-' nil, '0' empty
        const char* error;
    } rows[] = {
        {"items and a nil one", 0, "", "<a><n>1</n></a> <b i:nil=\"true\"/><c><n>3</n></c>", 0, 3, "1-3", ""},
        {"the items its size declares", 0, sized, "<a><n>1</n></a>", 0, 4, "1000", ""},
        {"an item at its position", 0, sized, "<a e:position=\"[2]\"><n>5</n></a>", 0, 4, "0050", ""},
        {"more items than its size", 0, " e:arrayType=\"o:T[1]\"", "<a><n>1</n></a><a><n>2</n></a>", -1, 1, "1",
         "A.items: has more items than its size, at \"\""},
        {"more items left out than the limit", 0, "", "<a e:position=\"[9]\"><n>1</n></a>", -1, 0, "",
         "A.items: has more items than its size, at \"[9]\""},
        {"a bad item, counted to be freed", 0, "", "<a><n>1</n></a><a><n>x</n></a>", -1, 2, "10", "I.n: \"x\" (1 bytes) is no xsd:int"},
        {"texts and a nil one", 1, "", "<t>2024-01-02T03:04:05Z</t><t i:nil=\"1\"/>", 0, 2, "2-", ""},
        {"a bad text, not counted", 1, "", "<t>yesterday</t>", -1, 0, "", "A.texts: \"yesterday\" (9 bytes) is no xsd:dateTime"},
        {"a nil item where none may be", 2, "", "<a i:nil=\"true\"/>", -1, 1, "0", "I.n: no value"},
    };
    for (const auto& row : rows) {
        TreeStructs structs = {};
        TreeTexts texts = {};
        // Row 1 reads texts; the others read structs.
        void* value = row.row == 1 ? static_cast<void*>(&texts) : static_cast<void*>(&structs);
        const std::string xml = "<r xmlns:o=\"urn:own\" xmlns:e=\"http://schemas.xmlsoap.org/soap/encoding/\" "
                                "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"" + row.attributes + ">" + row.body + "</r>";
        xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "r.xml", nullptr, 0);
        error_[0] = '\0';
        doc->_private = error_;
        EXPECT_EQ(tessaro_tree_array(&arrays, row.row, doc, xmlDocGetRootElement(doc), value), row.result) << row.what;
        EXPECT_STREQ(error_, row.error) << row.what;
        const int count = row.row == 1 ? texts.count : structs.count;
        const int* nil = row.row == 1 ? texts.nil : structs.nil;
        ASSERT_EQ(count, row.count) << row.what;
        // Turns each item into one character to compare with row.items: '-' for nil, a text's
        // first letter, a struct's n as a digit, or '0' for empty.
        for (int i = 0; i < count; ++i) {
            const bool isNil = nil != nullptr && nil[i] != 0;
            char item = '0';
            if (isNil)
                item = '-';
            else if (row.row == 1 && texts.items[i] != nullptr)
                item = texts.items[i][0];
            else if (row.row != 1 && structs.items[i].n != 0)
                item = static_cast<char>('0' + structs.items[i].n);
            EXPECT_EQ(item, row.items[i]) << row.what << ", item " << i;
        }
        // Each stored text and both arrays are freed whichever layout the row used; the other
        // layout's fields are still zero.
        for (int i = 0; i < texts.count; ++i)
            free(texts.items[i]);
        free(texts.items);
        free(texts.nil);
        free(structs.items);
        free(structs.nil);
        xmlFreeDoc(doc);
    }
}

} // namespace
