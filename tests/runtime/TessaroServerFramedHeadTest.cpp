// SPDX-License-Identifier: Apache-2.0
// What a server's framing check keeps of a request's head (its end, its Content-Type and its SOAPAction)
// is what a whole walk of the head finds, whatever the pieces the request came in; and the reader of a
// request so framed hands the decoding the head its own walk would find, without walking it.

#include <gtest/gtest.h>

#include "tessaro_http.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A field's value at an offset of the request ("" of none), as the tables name it.
std::string valueAt(const std::string& request, size_t at, size_t length)
{
    return at > 0 ? request.substr(at, length) : std::string("(none)");
}

// What a whole walk of the head of request (an empty line before it skipped, as the server hands it
// over) finds: its end and its fields' values, offsets from the request's first byte.
tessaro_http_request_head_t walked(const std::string& request)
{
    const size_t lead = request.compare(0, 2, "\r\n") == 0 ? 2 : 0;
    const char* text = request.c_str() + lead;
    const char *type = nullptr, *action = nullptr;
    tessaro_http_request_head_t head{};
    head.end = tessaro_http_head_field(text, request.size() - lead, "Content-Type", &type, &head.type_len) + lead;
    action = tessaro_http_header_value(text, head.end - lead + 2, "SOAPAction", &head.action_len);
    head.type_at = type != nullptr ? static_cast<size_t>(type - request.c_str()) : 0;
    head.action_at = action != nullptr ? static_cast<size_t>(action - request.c_str()) : 0;
    if (type == nullptr)
        head.type_len = 0;
    if (action == nullptr)
        head.action_len = 0;
    return head;
}

void expectSameHead(const tessaro_http_request_head_t& kept, const tessaro_http_request_head_t& whole, const std::string& how)
{
    EXPECT_EQ(kept.end, whole.end) << how;
    EXPECT_EQ(kept.type_at, whole.type_at) << how;
    EXPECT_EQ(kept.type_len, whole.type_len) << how;
    EXPECT_EQ(kept.action_at, whole.action_at) << how;
    EXPECT_EQ(kept.action_len, whole.action_len) << how;
}

// The head tessaro_http_read hands the decoding of request, read from a transport's carry as a server's
// dispatch reads it, with or without the check's frame.
tessaro_http_head_found_t readHead(const std::string& request, const tessaro_server_frame_t* frame)
{
    tessaro_trans_t trans{};
    trans.socket = INVALID_SOCKET;
    trans.carry = request.data();
    trans.carry_length = request.size();
    trans.framed = frame;
    tessaro_http_buffer_t message = {nullptr, 0, 1 << 16, 0, TESSARO_HTTP_EXPECT_REQUEST, {}};
    tessaro_size_t have = 0;
    int refused = 0;
    EXPECT_EQ(tessaro_http_read(&trans, &message, &have, -1, &refused), 0) << refused;
    const tessaro_http_head_found_t head = message.head;
    std::free(message.text);
    return head;
}

TEST(TessaroServerFramedHead, TheHeadTheCheckKeepsIsTheOneAWholeWalkFindsInAnyPieces)
{
    const std::string post = "POST /t HTTP/1.1\r\nHost: h\r\n";
    const std::string body = "Content-Length: 4\r\n\r\n<x/>";
    const struct {
        const char* name;
        std::string request;
        bool kept;            // the check keeps the head (a head refused, or chunks, the reader walks itself)
        const char* type;     // the Content-Type's value kept ("(none)")
        const char* action;   // the SOAPAction's
    } rows[] = {
        {"plain", post + "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"urn:a\"\r\n" + body, true, "text/xml; charset=utf-8",
         "\"urn:a\""},
        {"names in any case", post + "content-TYPE: text/xml\r\nsoapaction: urn:b\r\n" + body, true, "text/xml", "urn:b"},
        {"no Content-Type", post + "SOAPAction: urn:c\r\n" + body, true, "(none)", "urn:c"},
        {"an empty Content-Type", post + "Content-Type:\r\n" + body, true, "", "(none)"},
        {"blanks around a value", post + "Content-Type: \t text/xml \t\r\nSOAPAction:  \"\" \r\n" + body, true, "text/xml", "\"\""},
        {"X- decoys before the fields", post + "X-Content-Type: application/soap+xml\r\nX-SOAPAction: urn:x\r\nContent-Type: text/xml\r\n"
             "SOAPAction: urn:d\r\n" + body, true, "text/xml", "urn:d"},
        {"X- decoys alone", post + "X-Content-Type: application/soap+xml\r\nX-SOAPAction: urn:x\r\n" + body, true, "(none)", "(none)"},
        {"unquoted SOAPAction", post + "SOAPAction: urn:e\r\nContent-Type: text/xml\r\n" + body, true, "text/xml", "urn:e"},
        {"SOAP 1.2's action parameter", post + "Content-Type: application/soap+xml; charset=utf-8; action=\"urn:f\"\r\n" + body, true,
         "application/soap+xml; charset=utf-8; action=\"urn:f\"", "(none)"},
        {"two Content-Types: the first", post + "Content-Type: text/xml\r\nContent-Type: application/soap+xml\r\n" + body, true,
         "text/xml", "(none)"},
        {"an empty line before it", "\r\n" + post + "Content-Type: text/xml\r\nSOAPAction: urn:g\r\n" + body, true, "text/xml", "urn:g"},
        {"no body", "GET /t?wsdl HTTP/1.1\r\nHost: h\r\n\r\n", true, "(none)", "(none)"},
        {"a folded line is refused", post + "Content-Type: text/xml;\r\n charset=utf-8\r\n" + body, false, "", ""},
        {"a line without a colon is refused", post + "Content-Type text/xml\r\n" + body, false, "", ""},
        {"chunks", post + "Content-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n<x/>\r\n0\r\n\r\n", false, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string& request = row.request;
        const tessaro_http_request_head_t whole = walked(request);
        // whole at once, then split at every byte of the head, then byte by byte
        for (size_t split = 0; split <= whole.end + 4; split++) {
            for (int bytewise = 0; bytewise < (split == 0 ? 2 : 1); bytewise++) {
                const std::string how = bytewise ? "byte by byte" : "split at " + std::to_string(split);
                tessaro_server_frame_t frame{};
                int framed = TESSARO_FRAME_MORE;
                // (a head refused is answered once its end came, before its body)
                for (size_t have = bytewise ? 1 : split; have < request.size(); have += bytewise ? 1 : request.size()) {
                    if (have > 0)
                        framed = tessaro_http_frame_request(request.data(), have, 1 << 16, &frame);
                    if (have > 0 && row.kept) {
                        ASSERT_EQ(framed, TESSARO_FRAME_MORE) << how;
                    }
                }
                framed = tessaro_http_frame_request(request.data(), request.size(), 1 << 16, &frame);
                EXPECT_EQ(framed, TESSARO_FRAME_WHOLE) << how;
                tessaro_http_request_head_t kept{};
                ASSERT_EQ(tessaro_http_framed_head(&frame, &kept), row.kept ? 1 : 0) << how;
                if (!row.kept)
                    continue;
                expectSameHead(kept, whole, how);
                EXPECT_EQ(valueAt(request, kept.type_at, kept.type_len), row.type) << how;
                EXPECT_EQ(valueAt(request, kept.action_at, kept.action_len), row.action) << how;
            }
        }
        if (!row.kept || request.find("POST") == std::string::npos)
            continue;
        // the reader hands the decoding, from the frame, the head its own walk finds (its offsets from
        // behind the empty line a request may come after)
        tessaro_server_frame_t frame{};
        ASSERT_EQ(tessaro_http_frame_request(request.data(), request.size(), 1 << 16, &frame), TESSARO_FRAME_WHOLE);
        const tessaro_http_head_found_t fromFrame = readHead(request, &frame), ownWalk = readHead(request, nullptr);
        const size_t lead = request.compare(0, 2, "\r\n") == 0 ? 2 : 0;
        EXPECT_EQ(fromFrame.end, whole.end - lead);
        EXPECT_EQ(fromFrame.end, ownWalk.end);
        EXPECT_EQ(fromFrame.type_at, ownWalk.type_at);
        EXPECT_EQ(fromFrame.type_len, ownWalk.type_len);
        EXPECT_EQ(fromFrame.type_at, whole.type_at > 0 ? whole.type_at - lead : 0);
    }
}

} // namespace
