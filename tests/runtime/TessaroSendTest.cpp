// SPDX-License-Identifier: Apache-2.0
// The support library's sending of a packet it sees through its table: a packet
// whose members stand in another order and sizes than any project's, so that a
// member found by a fixed place instead of the table fails.
#include "tessaro_call_failure.h"
#include "tessaro_send.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The rooms bound a header field: a name of at most 8 characters and a value of at most 12, so
// "X-Too-Long" and "value-too-long" are refused below.
struct TestHeader {
    char name[9];
    char value[13];
};

struct TestWsa {
    int version;
    char action[20], message_id[20], to[20], reply_to[20], fault_to[20], relates_to[20];
};

// Only Layout tells the library where each member lies; http_headers has two entries, so a third
// header finds no room.
struct TestPacket {
    long mtom;
    int soap_version;
    char decode_error[40];
    union {
        struct {
            char buffer[30];
            int err_code;
            char err_code_string[12];
        } http_msg;
        double other;
    } msg;
    TestWsa wsa;
    int http_headers_received;
    const char* authorization;
    char* attachment;
    TestHeader http_headers[2];
    int attachment_length;
    char boundary_part[8];
    int boundary_received;
    int http_headers_count;
    const tessaro_wsse_t* wsse;
    struct tessaro_pool_t* pool;
    char* http_head;
};

// The 2 equals the length of TestPacket's http_headers array.
const tessaro_packet_layout_t Layout = TESSARO_PACKET_LAYOUT(TestPacket, 2);

class TessaroSendTest : public ::testing::Test {
protected:
    // Each test starts from a zeroed packet and transport. url, dest_ip and dest_port give the
    // expected "POST /svc" line and "HOST:host:81", and keep_sent leaves the sent bytes in
    // trans_.sent for sent() to read.
    void SetUp() override
    {
        std::memset(&pk_, 0, sizeof(pk_));
        std::memset(&trans_, 0, sizeof(trans_));
        trans_.keep_sent = TESSARO_SEND_KEPT_ONLY;
        std::strcpy(trans_.url, "/svc");
        std::strcpy(trans_.dest_ip, "host");
        trans_.dest_port = 81;
    }
    void TearDown() override
    {
        std::free(trans_.sent);
        tessaro_packet_release(&Layout, &pk_);
    }
    // sent_length bounds the copy, so the text is compared whole whether or not it holds a NUL;
    // when nothing was kept the result is an empty string.
    std::string sent() const { return trans_.sent != nullptr ? std::string(trans_.sent, trans_.sent_length) : std::string(); }

    TestPacket pk_;
    tessaro_trans_t trans_;
};

// Nonzero with an action makes the envelope a request. The expected text shows a POST line and,
// with soap_version 12, the action as a Content-Type parameter.
int requestEnvelope(tessaro_cursor_t* body, void*, tessaro_sending_t* sending)
{
    tessaro_strcat(body, "<e/>");
    return tessaro_sending(sending, 1, "urn:a");
}

// Zero with no action makes it an answer: a 200 status line and text/xml with no action.
int answerEnvelope(tessaro_cursor_t* body, void*, tessaro_sending_t* sending)
{
    tessaro_strcat(body, "<e/>");
    return tessaro_sending(sending, 0, nullptr);
}

// Content-Length 14 is the body "<e/>" (4 bytes), "\r\n" (2) and the 8-byte attachment. The
// packet's header goes before Authorization and Content-Type.
TEST_F(TessaroSendTest, AMessageCarriesWhatItsPacketHoldsWhereverItLies)
{
    ASSERT_EQ(tessaro_packet_add_header(&Layout, &pk_, "X-One", "value-1"), 0);
    ASSERT_EQ(tessaro_packet_attach(&Layout, &pk_, "ATTACHED", 8), 0);
    pk_.authorization = "Basic abc";
    pk_.soap_version = 12;
    ASSERT_EQ(tessaro_send_envelope(&Layout, &trans_, &pk_, requestEnvelope, 5), 0);
    EXPECT_EQ(sent(), "POST /svc HTTP/1.1\r\nHOST:host:81\r\nX-One: value-1\r\nAuthorization: Basic abc\r\n"
                      "Content-Type: application/soap+xml; charset=utf-8; action=\"urn:a\"\r\nContent-Length:14\r\n\r\n"
                      "<e/>\r\nATTACHED");
    // the attachment went with the message
    EXPECT_EQ(pk_.attachment, nullptr);
    EXPECT_EQ(pk_.attachment_length, 0);
}

// http_headers_received = 1 marks the first stored header as the request's, so only X-Went goes
// out. boundary_received likewise keeps the request's boundary out of the answer, which leaves a
// plain text/xml body.
TEST_F(TessaroSendTest, AnAnswerLeavesOutWhatTheRequestReadBrought)
{
    ASSERT_EQ(tessaro_packet_add_header(&Layout, &pk_, "X-Came", "in"), 0);
    ASSERT_EQ(tessaro_packet_add_header(&Layout, &pk_, "X-Went", "out"), 0);
    pk_.http_headers_received = 1;
    std::strcpy(pk_.boundary_part, "--b");
    pk_.boundary_received = 1;
    ASSERT_EQ(tessaro_send_envelope(&Layout, &trans_, &pk_, answerEnvelope, 5), 0);
    EXPECT_EQ(sent(), "HTTP/1.1 200 OK\r\nX-Went: out\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length:4\r\n\r\n<e/>");
}

// The status text fills all 12 bytes with no NUL and still appears exactly, so it is read only
// within its member. The body comes from buffer, 4 bytes.
TEST_F(TessaroSendTest, APlainAnswerTakesItsStatusAndTextFromThePacket)
{
    pk_.msg.http_msg.err_code = 404;
    std::memcpy(pk_.msg.http_msg.err_code_string, "Not Found!!!", 12); // filled to its end, no NUL
    std::strcpy(pk_.msg.http_msg.buffer, "gone");
    ASSERT_EQ(tessaro_send_http_answer(&Layout, &trans_, &pk_, 5), 0);
    EXPECT_EQ(sent(), "HTTP/1.1 404 Not Found!!!\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length:4\r\n\r\ngone");
}

TEST_F(TessaroSendTest, AHeaderFieldThatWouldSplitTheHeadIsRefused)
{
    const struct {
        const char* name;
        const char* value;
        int result;
    } cases[] = {
        {"X-A", "v", 0},
        {"X-A", "v\r\nX-Evil: 1", TESSARO_CALL_ERR_ARGUMENT},
        {"X-A\r\n", "v", TESSARO_CALL_ERR_ARGUMENT},
        {"", "v", TESSARO_CALL_ERR_ARGUMENT},
        {"X-Too-Long", "v", TESSARO_CALL_ERR_ARGUMENT}, // its name's room holds 8
        {"X-A", "value-too-long", TESSARO_CALL_ERR_ARGUMENT},
        {nullptr, "v", TESSARO_CALL_ERR_ARGUMENT},
    };
    // Each case starts from a zeroed packet, so the count is 1 after a success and 0 after a
    // refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        std::memset(&pk_, 0, sizeof(pk_));
        EXPECT_EQ(tessaro_packet_add_header(&Layout, &pk_, c.name, c.value), c.result);
        EXPECT_EQ(pk_.http_headers_count, c.result == 0 ? 1 : 0);
    }
    // no room left behind the packet's two
    ASSERT_EQ(tessaro_packet_add_header(&Layout, &pk_, "X-B", "w"), 0);
    ASSERT_EQ(tessaro_packet_add_header(&Layout, &pk_, "X-C", "w"), 0);
    // Once X-B and X-C fill both entries, a third is refused and the count stays 2.
    EXPECT_EQ(tessaro_packet_add_header(&Layout, &pk_, "X-D", "w"), TESSARO_CALL_ERR_ARGUMENT);
    EXPECT_EQ(pk_.http_headers_count, 2);
}

// The pool is null after SetUp and is made by the first allocation; release returns it to null.
// Allocating without a packet gives null.
TEST_F(TessaroSendTest, ThePacketsPoolIsReleasedWithIt)
{
    char* copy = tessaro_packet_strdup(&Layout, &pk_, "text");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "text");
    EXPECT_NE(pk_.pool, nullptr);
    tessaro_packet_release(&Layout, &pk_);
    EXPECT_EQ(pk_.pool, nullptr);
    EXPECT_EQ(tessaro_packet_alloc(&Layout, nullptr, 4), nullptr);
}

} // namespace
