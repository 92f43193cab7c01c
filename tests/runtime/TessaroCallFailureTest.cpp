// SPDX-License-Identifier: Apache-2.0
// The words a client's call fails with: each names where it failed and why, from what the transport
// and the reader kept, and never more than the room given.

#include <gtest/gtest.h>

#include "tessaro_call_failure.h"
#include "tessaro_socket.h"

#include <set>
#include <string>

namespace {

std::string exchangeWhy(int step, int failure, const char* decodeError, unsigned long received = 12)
{
    tessaro_exchange_failure_t failed;
    failed.step = step;
    failed.failure = failure;
    failed.host = "svc.test";
    failed.port = 8080;
    failed.timeout = 30;
    failed.received = received;
    failed.decode_error = decodeError;
    char why[512];
    tessaro_exchange_why(why, sizeof(why), &failed);
    return why;
}

TEST(TessaroCallFailureTest, AnExchangeTellsItsStepFirstThenTheTransportsCause)
{
    struct Row {
        int step;
        int failure;
        const char* decodeError;
        const char* why;
    } const rows[] = {
        {TESSARO_STEP_SECURITY, 0, "no signature", "the answer from svc.test:8080 failed its security check: no signature"},
        {TESSARO_STEP_DECODE, TESSARO_TIMEOUT, "", "the answer from svc.test:8080 does not decode: it is no message of the service"},
        {TESSARO_STEP_DECODE, 0, "a is no int", "the answer from svc.test:8080 does not decode: a is no int"},
        {TESSARO_STEP_RECEIVE, TESSARO_TIMEOUT, "HTTP: too long", "the answer from svc.test:8080 was refused: HTTP: too long"},
        {TESSARO_STEP_RECEIVE, TESSARO_TIMEOUT, "",
         "reading the answer from svc.test:8080: the time-out (30 s) passed, 12 bytes of the answer had come"},
        {TESSARO_STEP_SEND, TESSARO_END_OF_STREAM, "",
         "sending the request to svc.test:8080: the server closed the connection, 12 bytes of the answer had come"},
        {TESSARO_STEP_SEND, 0, "", "sending the request to svc.test:8080 failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(exchangeWhy(row.step, row.failure, row.decodeError), row.why);
    }
    EXPECT_EQ(exchangeWhy(TESSARO_STEP_RECEIVE, TESSARO_HOST_NOT_FOUND, ""),
              std::string("reading the answer from svc.test:8080: ") + tessaro_result_text(TESSARO_HOST_NOT_FOUND));
}

TEST(TessaroCallFailureTest, AProxysRefusalSaysWhatTheClientLackedAndEveryTextIsCutToItsRoom)
{
    char why[256];
    const char* const refusals[] = {"it asks for credentials, and its address gives none", "it asks for credentials, and its address gives none",
                                    "it asks for credentials in no way the client takes", "it refused the credentials of its address"};
    for (int credentials = 0; credentials < 2; ++credentials) {
        for (int answered = 0; answered < 2; ++answered) {
            tessaro_proxy_refused_why(why, sizeof(why), "proxy.test", 3128, credentials, answered);
            EXPECT_EQ(std::string(why), std::string("the proxy proxy.test:3128 answered HTTP 407 Proxy Authentication Required: ") +
                                            refusals[credentials * 2 + answered]);
        }
    }
    // a text longer than its room is cut to it, never written past it
    const std::string longHost(400, 'h');
    char small[40];
    tessaro_tls_why(small, sizeof(small), TESSARO_TIMEOUT, longHost.c_str(), 443, 7);
    EXPECT_EQ(std::string(small), "TLS with " + std::string(30, 'h'));
}

// Every result a project declares that the library tells has words of its own; those a project tells
// itself, and codes no project declares, are "unknown result" here.
TEST(TessaroCallFailureTest, EachResultTheLibraryTellsHasWordsOfItsOwn)
{
    const int told[] = {0, TESSARO_CALL_FAULT, TESSARO_CALL_ERR_ADDRESS, TESSARO_CALL_ERR_CONNECT, TESSARO_CALL_ERR_SEND,
                        TESSARO_CALL_ERR_RECEIVE, TESSARO_CALL_ERR_HTTP, TESSARO_CALL_ERR_UNEXPECTED, TESSARO_CALL_ERR_ARGUMENT,
                        TESSARO_CALL_ERR_MEMORY, TESSARO_CALL_ERR_HOST, TESSARO_CALL_ERR_AUTH, TESSARO_CALL_ERR_SERVER,
                        TESSARO_CALL_ERR_TLS, TESSARO_CALL_ERR_CERT_HOST, TESSARO_CALL_ERR_CERT_EXPIRED,
                        TESSARO_CALL_ERR_CERTIFICATE, TESSARO_CALL_ERR_CA_FILE, TESSARO_CALL_ERR_PROXY, TESSARO_CALL_ERR_UNSUPPORTED};
    const int projects[] = {TESSARO_CALL_ERR_DECODE, TESSARO_CALL_ERR_CERT_UNTRUSTED, TESSARO_CALL_ERR_SECURITY,
                            TESSARO_CALL_ERR_ADDRESSING, TESSARO_CALL_ERR_CANCELLED, 2, -12, 12345};
    std::set<std::string> words;
    for (int result : told) {
        SCOPED_TRACE(result);
        const std::string text = tessaro_call_result_text(result);
        EXPECT_NE(text, "unknown result");
        EXPECT_TRUE(words.insert(text).second) << text;
    }
    for (int result : projects) {
        SCOPED_TRACE(result);
        EXPECT_STREQ(tessaro_call_result_text(result), "unknown result");
    }
}

}  // namespace
