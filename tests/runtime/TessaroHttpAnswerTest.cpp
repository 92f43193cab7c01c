// SPDX-License-Identifier: Apache-2.0
// What a client that waits for its sockets itself takes from the support library's HTTP: whether an
// answer's bytes are whole, told as they come one at a time and all at once alike, the answer so told
// taken without its head read again, and a request's credentials line rewritten in the message kept
// for sending again.

#include <gtest/gtest.h>

#include "tessaro_http.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The bytes of text that first make the answer whole, fed to one frame one byte more each time
// (0: never, before the peer closes); the same frame fed all of text at once must agree.
size_t wholeAt(const std::string& text, size_t limit)
{
    std::string bytes = text;
    tessaro_http_answer_frame_t frame{};
    for (size_t have = 1; have <= bytes.size(); have++)
        if (tessaro_http_answer_whole(&frame, &bytes[0], have, limit, 0))
            return have;
    return 0;
}

TEST(TessaroHttpAnswer, AnAnswerIsWholeWithItsLastByteAndNotBefore)
{
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
    const size_t all = static_cast<size_t>(-1); // whole with its last byte
    const struct {
        const char* name;
        std::string text;
        size_t limit;
        size_t whole; // 0: never before the close
    } cases[] = {
        {"by length", head + "Content-Length: 5\r\n\r\nhello", 1000, all},
        {"empty body", head + "Content-Length: 0\r\n\r\n", 1000, all},
        {"chunks", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3;x=y\r\nabc\r\n0\r\nT: v\r\n\r\n", 1000, all},
        {"to the close", "HTTP/1.0 200 OK\r\n\r\n<a/>", 1000, 0},
        // a head the reader refuses needs no body: it is answered from the head
        {"refused length", head + "Content-Length: 5x\r\n\r\nhello", 1000, head.size() + 22},
        // framed two ways, it is read by its chunks (and not kept open after)
        {"length and chunks", head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 1000,
         all},
        // past the bound nothing more is waited for: the reader refuses what came (a length past it
        // from the head alone)
        {"length past the bound", head + "Content-Length: 500\r\n\r\n" + std::string(500, 'x'), 100, head.size() + 23},
        {"head past the bound", head + std::string(200, 'y'), 100, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t whole = wholeAt(c.text, c.limit);
        EXPECT_EQ(whole, c.whole == all ? c.text.size() : c.whole);
        std::string bytes = c.text;
        tessaro_http_answer_frame_t frame{};
        EXPECT_EQ(tessaro_http_answer_whole(&frame, &bytes[0], bytes.size(), c.limit, 0), c.whole != 0);
        tessaro_http_answer_frame_t closed{};
        EXPECT_EQ(tessaro_http_answer_whole(&closed, &bytes[0], 1, c.limit, 1), 1);
    }
}

// An answer whose bytes the check told whole, read by tessaro_http_read from the transport's carry as a
// call in flight reads it (its frame given when framed): the result, the message's text, and whether
// the connection is kept, and whether the frame was left for a later read. damage overwrites the
// answer's first byte once the check has looked at it.
struct ReadAnswer {
    int result;
    std::string text;
    int keep;
    bool frameLeft = false;
    tessaro_http_head_found_t head{};
};

ReadAnswer readFramed(const std::string& answer, const std::string& behind, bool damage, bool framed)
{
    const size_t limit = 1000;
    tessaro_size_t length = answer.size() + behind.size();
    char* bytes = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(bytes, (answer + behind).data(), length);
    tessaro_http_answer_frame_t frame{};
    EXPECT_EQ(tessaro_http_answer_whole(&frame, bytes, length, limit, 0), 1);
    if (damage)
        bytes[0] = 'X';
    tessaro_trans_t trans{};
    trans.socket = INVALID_SOCKET;
    trans.carry = bytes;
    trans.carry_length = length;
    trans.owned = bytes;
    trans.owned_room = length + 1;
    trans.answer_framed = framed ? &frame : nullptr;
    tessaro_http_buffer_t message = {nullptr, 0, limit, 0, TESSARO_HTTP_EXPECT_ANSWER, {}};
    tessaro_size_t have = 0;
    tessaro_http_adopt(&trans, &message, &have);
    int refused = 0;
    ReadAnswer read{tessaro_http_read(&trans, &message, &have, -1, &refused), std::string(message.text, have), trans.keep_open};
    read.frameLeft = trans.answer_framed != nullptr;
    read.head = message.head;
    std::free(message.text);
    return read;
}

TEST(TessaroHttpAnswer, AnAnswerFramedByItsLengthIsTakenWithoutItsHeadReadAgain)
{
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
    const std::string byLength = head + "Content-Length: 5\r\n\r\nhello";
    const std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n";
    const struct {
        const char* name;
        std::string answer;
        const char* behind;
        bool damage;
        ReadAnswer expected;
    } cases[] = {
        {"by length", byLength, "", false, {0, byLength, 1}},
        // the head the check read is not read again: bytes changed behind it go unseen
        {"its head read once", byLength, "", true, {0, "X" + byLength.substr(1), 1}},
        {"its close taken from the check", head + "Connection: close\r\nContent-Length: 1\r\n\r\nx", "", false,
         {0, head + "Connection: close\r\nContent-Length: 1\r\n\r\nx", 0}},
        // what is not framed by its length alone is the reader's: bytes behind the answer, chunks
        {"bytes behind it", byLength, "HTTP/1.1", false, {0, byLength, 0}},
        {"chunks", chunked, "", false, {0, head + "Transfer-Encoding: chunked\r\n\r\nhello", 1}},
        {"chunks read again", chunked, "", true, {-1, "", 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadAnswer read = readFramed(c.answer, c.behind, c.damage, true);
        EXPECT_EQ(read.result, c.expected.result);
        // the frame tells of the first message only: an interim answer's read must not leave it to the next
        EXPECT_FALSE(read.frameLeft);
        if (c.expected.result == 0) {
            EXPECT_EQ(read.text, c.expected.text);
            EXPECT_EQ(read.keep, c.expected.keep);
        }
        // without its frame the reader reads every answer whole as it does any other
        const ReadAnswer unframed = readFramed(c.answer, c.behind, false, false);
        EXPECT_EQ(unframed.result, 0);
        EXPECT_EQ(unframed.keep, c.expected.keep);
    }
}

// What the reader's walk of an answer's head found is what the decoding would find walking it again:
// where the head ends and the value of its first Content-Type line, in any case, or none; alike for an
// answer taken from its frame and one read whole, its chunks undone behind the head.
TEST(TessaroHttpAnswer, TheHeadsEndAndContentTypeAreKeptForTheDecoding)
{
    const std::string status = "HTTP/1.1 200 OK\r\n", body = "Content-Length: 4\r\n\r\n<a/>";
    const struct {
        const char* name;
        std::string answer;
        const char* type; // nullptr: none
    } cases[] = {
        {"plain", status + "Content-Type: text/xml\r\n" + body, "text/xml"},
        {"in another case, blanks around", status + "content-TYPE:  multipart/related; type=\"a\" \r\n" + body,
         "multipart/related; type=\"a\""},
        {"none", status + body, nullptr},
        {"empty", status + "Content-Type:\r\n" + body, ""},
        {"the first of two", status + "Content-Type: text/xml\r\nContent-Type: text/plain\r\n" + body, "text/xml"},
        {"a longer name ending alike", status + "X-Content-Type: a\r\nContent-Type: b\r\n" + body, "b"},
        {"chunks", status + "Content-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n<a/>\r\n0\r\n\r\n", "text/xml"},
    };
    for (const auto& c : cases) {
        for (const bool framed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (framed ? ", framed" : ", read whole"));
            const ReadAnswer read = readFramed(c.answer, "", false, framed);
            ASSERT_EQ(read.result, 0);
            const char* type = nullptr;
            size_t typeLength = 0;
            const size_t end = tessaro_http_head_field(read.text.c_str(), read.text.size(), "Content-Type", &type, &typeLength);
            EXPECT_EQ(read.head.end, end);
            EXPECT_EQ(read.head.type_at, type != nullptr ? static_cast<size_t>(type - read.text.c_str()) : 0u);
            EXPECT_EQ(read.head.type_len, typeLength);
            EXPECT_EQ(type != nullptr ? std::string(type, typeLength) : "(none)", c.type != nullptr ? c.type : "(none)");
        }
    }
}

// Once a message is read, its room goes back to a transport that asks for it (a call in flight's, whose
// next answer comes into it) only when it is still the room the transport lent; any other is freed (the
// sanitizers tell a block freed twice or lost).
TEST(TessaroHttpAnswer, AReadMessagesRoomGoesBackOnlyWhereItWasLent)
{
    const size_t room = 64;
    const struct {
        const char* name;
        int ownedBack;
        bool grown;      // the reader grew the room into another block
        bool ownedStill; // the transport holds a room still (the reader took none of it)
        bool handedBack;
    } cases[] = {
        {"lent and read in as it was", 1, false, false, true},
        {"grown while read", 1, true, false, false},
        {"a transport that keeps none", 0, false, false, false},
        {"a transport that holds a room still", 1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char* lent = static_cast<char*>(std::malloc(room));
        tessaro_trans_t trans{};
        trans.owned_back = c.ownedBack;
        trans.owned_room = room;
        trans.owned = c.ownedStill ? static_cast<char*>(std::malloc(room)) : nullptr;
        tessaro_http_buffer_t message = {lent, room, 1000, 0, TESSARO_HTTP_EXPECT_ANSWER, {}};
        if (c.grown) {
            message.text = static_cast<char*>(std::malloc(2 * room));
            message.size = 2 * room;
        }
        tessaro_http_hand_back(&trans, &message);
        EXPECT_EQ(message.text, nullptr);
        EXPECT_EQ(trans.owned == lent, c.handedBack);
        std::free(trans.owned);
        if (c.grown)
            std::free(lent);
    }
}

// The message text with name's line holding value, as tessaro_http_reheader leaves it ("-1" when it
// refuses, the message then as it was).
std::string reheaded(const std::string& text, const char* name, const char* value, int had)
{
    tessaro_size_t length = text.size();
    char* message = static_cast<char*>(std::malloc(length));
    std::memcpy(message, text.data(), length);
    const int result = tessaro_http_reheader(&message, &length, name, value, had);
    std::string out = result == 0 ? std::string(message, length) : "-1";
    if (result != 0) {
        EXPECT_EQ(std::string(message, length), text);
    }
    std::free(message);
    return out;
}

TEST(TessaroHttpAnswer, ACredentialsLineIsRewrittenInTheHeadAlone)
{
    const std::string line = "POST /s HTTP/1.1\r\n";
    const struct {
        const char* name;
        std::string text;
        const char* field;
        int had;
        std::string expected;
    } cases[] = {
        {"first credentials go last in the head", line + "Host: h\r\n\r\nbody", "Authorization", 0,
         line + "Host: h\r\nAuthorization: new\r\n\r\nbody"},
        {"the sender's line taken out", line + "Authorization: old\r\nHost: h\r\n\r\nbody", "Authorization", 1,
         line + "Host: h\r\nAuthorization: new\r\n\r\nbody"},
        // the sender writes its line behind the caller's own: the caller's stays
        {"the caller's own line stays", line + "Authorization: caller\r\nHost: h\r\nAuthorization: old\r\n\r\nb",
         "Authorization", 1, line + "Authorization: caller\r\nHost: h\r\nAuthorization: new\r\n\r\nb"},
        {"another field ending in the name stays", line + "Proxy-Authorization: p\r\nAuthorization: old\r\n\r\nb",
         "Authorization", 1, line + "Proxy-Authorization: p\r\nAuthorization: new\r\n\r\nb"},
        {"the body is not looked at", line + "Host: h\r\n\r\nx\r\nAuthorization: body\r\n", "Authorization", 1,
         line + "Host: h\r\nAuthorization: new\r\n\r\nx\r\nAuthorization: body\r\n"},
        {"no head", line + "Host: h\r\n", "Authorization", 0, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reheaded(c.text, c.field, "new", c.had), c.expected);
    }
}

} // namespace
