// SPDX-License-Identifier: Apache-2.0
// A message's header fields read into a project's packet's rooms: whole or left out (never cut), the
// blanks around a value gone, the rooms' count the bound; and the fields of an answer to a request
// refused for its form.

#include <gtest/gtest.h>

#include "tessaro_http.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A packet's header fields as a generated project lays them out, with small rooms.
struct Field {
    char name[16];
    char value[12];
};

struct Packet {
    Field fields[3];
    int count = 0;

    Packet() { memset(fields, 0, sizeof(fields)); }
    tessaro_http_field_rooms_t rooms()
    {
        return {fields[0].name, fields[0].value, sizeof(Field), sizeof(fields[0].name), sizeof(fields[0].value), 3};
    }
    std::string read() const
    {
        std::string all;
        for (int i = 0; i < count; i++)
            all += std::string(fields[i].name) + "=" + fields[i].value + ";";
        return all;
    }
};

TEST(TessaroHttpFieldsTest, FieldsThatFitWholeAreReadUpToTheRoomsCount)
{
    const struct {
        const char* message;
        int result;
        const char* fields;
    } rows[] = {
        {"POST / HTTP/1.1\r\nHost: a\r\nX-B:\t b c \r\n\r\nbody", 0, "Host=a;X-B=b c;"},
        {"HTTP/1.1 200 OK\r\nAVeryMuchLongerName: v\r\nA: 123456789012\r\nB: 1\r\n\r\n", 0, "B=1;"},
        {"HTTP/1.1 200 OK\r\nA: 1\r\nno colon here\r\nB: 2\r\n\r\n", 0, "A=1;"},
        {"HTTP/1.1 200 OK\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\n\r\n", 0, "A=1;B=2;C=3;"},
        {"HTTP/1.1 200 OK\r\nA: 1 \r\nB:x:y\r\n\r\n", 0, "A=1;B=x:y;"},
        {"HTTP/1.1 200 OK\r\nA: 1", 0, ""},
        {"no first line", -1, ""},
    };
    for (const auto& row : rows) {
        Packet pk;
        tessaro_http_field_rooms_t rooms = pk.rooms();
        EXPECT_EQ(tessaro_http_fields_read(row.message, &rooms, &pk.count), row.result) << row.message;
        EXPECT_EQ(pk.read(), row.fields) << row.message;
    }
}

TEST(TessaroHttpFieldsTest, ARefusedRequestsAnswerClosesItsConnectionAndAMethodsNamesTheAllowed)
{
    const struct {
        int refusal;
        const char* fields;
    } rows[] = {
        {TESSARO_HTTP_REFUSED_METHOD, "Connection=close;Content-Type=text/plain;;Allow=GET, HEAD, ;"},
        {TESSARO_HTTP_REFUSED_SIZE, "Connection=close;Content-Type=text/plain;;"},
    };
    for (const auto& row : rows) {
        Packet pk;
        pk.count = 3;
        snprintf(pk.fields[2].name, sizeof(pk.fields[2].name), "Stale");
        tessaro_http_field_rooms_t rooms = pk.rooms();
        pk.count = tessaro_http_refusal_fields(&rooms, row.refusal);
        EXPECT_EQ(pk.read(), row.fields) << row.refusal;
        // what the packet held before is gone, past the fields set too
        EXPECT_EQ(pk.count == 2 ? pk.fields[2].name[0] : '\0', '\0');
    }
}

TEST(TessaroHttpFieldsTest, AHeadsEndAndAFieldAreFoundInOneWalkOfItsLines)
{
    const struct {
        const char* message;
        std::size_t end;     // where the head's CR LF CR LF stands; the message's size when none does
        const char* value;   // Content-Type's, nullptr when the head has none
    } rows[] = {
        {"HTTP/1.1 200 OK\r\nContent-Type: text/xml \r\nContent-Length: 2\r\n\r\nab", 59, "text/xml"},
        {"POST / HTTP/1.1\r\ncontent-type:a\r\nContent-Type: b\r\n\r\n", 48, "a"},
        // the start line names no field, and a field behind the head is the body's
        {"Content-Type: a\r\nX: 1\r\n\r\nContent-Type: b\r\n", 21, nullptr},
        // a line ended by a bare LF is no line of its own, and ends no head
        {"HTTP/1.1 200 OK\r\nX: 1\n\r\nContent-Type: c\r\n\r\n", 39, "c"},
        {"\r\n\r\nContent-Type: a\r\n\r\n", 0, nullptr},
        {"\r\nContent-Type: a\r\n\r\n", 17, "a"},
        {"HTTP/1.1 200 OK\r\nContent-Type: a\r\n", 34, nullptr},
        {"HTTP/1.1 200 OK\r\nContent-Type: a\r\n\r", 35, nullptr},
    };
    for (const auto& row : rows) {
        const std::size_t size = strlen(row.message);
        const char* value = nullptr;
        std::size_t length = 0;
        const std::size_t end = tessaro_http_head_field(row.message, size, "Content-Type", &value, &length);
        EXPECT_EQ(end, row.end) << row.message;
        if (end == size)
            continue;
        EXPECT_EQ(value != nullptr ? std::string(value, length) : "(none)", row.value != nullptr ? row.value : "(none)") << row.message;
    }
}

// The head's last lines as a peer reads them: the length's digits at each width, up to what a 64-bit
// length holds, with the action quoted where one is given; a cursor too small for them is spent.
TEST(TessaroHttpFieldsTest, AHeadsEndStatesTheLengthAndTheAction)
{
    const struct {
        unsigned long long length;
        const char* action;
        const char* written;
    } rows[] = {
        {0, nullptr, "Content-Length:0\r\n\r\n"},
        {9, nullptr, "Content-Length:9\r\n\r\n"},
        {10, "", "Content-Length:10\r\nSOAPAction:\"\"\r\n\r\n"},
        {99, nullptr, "Content-Length:99\r\n\r\n"},
        {100, "urn:Add", "Content-Length:100\r\nSOAPAction:\"urn:Add\"\r\n\r\n"},
        {4294967296ULL, nullptr, "Content-Length:4294967296\r\n\r\n"},
        {18446744073709551615ULL, nullptr, "Content-Length:18446744073709551615\r\n\r\n"},
    };
    for (const auto& row : rows) {
        if (static_cast<size_t>(row.length) != row.length)
            continue; // a 32-bit size_t cannot say it
        char buffer[96];
        tessaro_cursor_t out;
        tessaro_cursor_init(&out, buffer, sizeof(buffer));
        tessaro_http_head_end(&out, static_cast<size_t>(row.length), row.action);
        ASSERT_NE(out.tail, nullptr) << row.written;
        EXPECT_STREQ(buffer, row.written);

        tessaro_cursor_init(&out, buffer, strlen(row.written) - 1);
        tessaro_http_head_end(&out, static_cast<size_t>(row.length), row.action);
        EXPECT_EQ(out.tail, nullptr) << "cut short rather than spent: " << row.written;
    }
}

} // namespace
