// SPDX-License-Identifier: Apache-2.0
// What a generated server's dispatch takes apart from its packets: the request line told to the
// connection, a fault's text made fit for XML, a header's word in any case, the seconds left.

#include <gtest/gtest.h>

#include "tessaro_server_dispatch.h"
#include "tessaro_util.h"

#include <cstring>
#include <string>

namespace {

TEST(TessaroServerDispatchTest, ARequestLineGivesItsMethodAndTargetAndAnyOtherNothing)
{
    const struct {
        const char* line;
        const char* method;
        const char* path;
    } rows[] = {
        {"POST /calc HTTP/1.1", "POST", "/calc"},
        {"GET /?wsdl HTTP/1.0", "GET", "/?wsdl"},
        {"BROKEN", nullptr, nullptr},
    };
    for (const auto& row : rows) {
        std::string line(row.line);
        tessaro_server_connection_t connection;
        memset(&connection, 0, sizeof(connection));
        tessaro_server_note_line(&line[0], &connection);
        EXPECT_STREQ(connection.method, row.method) << row.line;
        EXPECT_STREQ(connection.path, row.path) << row.line;
    }
    tessaro_server_connection_t connection;
    memset(&connection, 0, sizeof(connection));
    tessaro_server_note_line(nullptr, &connection);
    EXPECT_EQ(connection.method, nullptr);
}

TEST(TessaroServerDispatchTest, AFaultsTextKeepsWholeCharactersAndMarksTheRest)
{
    const struct {
        const char* text;
        const char* sent;
    } rows[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"cut \xc3", "cut ?"},
        {"nul\x01here", "nul?here"},
        {"\xe2\x82\xac \xe2\x82", "\xe2\x82\xac ??"},
    };
    for (const auto& row : rows) {
        std::string text(row.text);
        tessaro_server_fault_text(&text[0]);
        EXPECT_EQ(text, row.sent) << row.text;
    }
}

TEST(TessaroServerDispatchTest, AWordBeginsATextInAnyCaseAndTheSecondsLeftAreAtLeastOne)
{
    const struct {
        const char* text;
        const char* word;
        int begins;
    } rows[] = {{"Content-Type", "content-type", 1}, {"application/SOAP+xml; charset=utf-8", "application/soap+xml", 1},
                {"text/xml", "application/soap+xml", 0}, {"Content", "content-type", 0}};
    for (const auto& row : rows)
        EXPECT_EQ(tessaro_server_begins(row.text, row.word), row.begins) << row.text;
    tessaro_server_connection_t connection;
    memset(&connection, 0, sizeof(connection));
    connection.deadline = tessaro_clock_usec() - TESSARO_USEC_PER_SEC;
    EXPECT_EQ(tessaro_server_seconds(&connection), 1);
    // half a second past 90 counts as 91, whatever time passes between here and the reading (a part
    // of a second counts whole): a single microsecond past would depend on the clock not moving
    connection.deadline = tessaro_clock_usec() + 90 * TESSARO_USEC_PER_SEC + TESSARO_USEC_PER_SEC / 2;
    EXPECT_EQ(tessaro_server_seconds(&connection), 91);
}

} // namespace
