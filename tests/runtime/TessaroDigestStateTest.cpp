// SPDX-License-Identifier: Apache-2.0
// A client's record of the challenge it answers: a new challenge replaces the whole record (a nonce
// count or endpoint of the one before would spoil its answers), and each Digest answer counts one
// more use of the nonce.

#include <gtest/gtest.h>

#include "tessaro_digest_state.h"

#include <cstring>
#include <string>

namespace {

TEST(TessaroDigestStateTest, ANewChallengeReplacesTheWholeRecord)
{
    const std::string head = "HTTP/1.1 401 No\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n2\", opaque=\"o\", qop=\"auth\", "
                             "algorithm=SHA-256, stale=true\r\n\r\n";
    tessaro_digest_state_t state;
    std::memset(&state, 0, sizeof(state));
    std::strcpy(state.nonce, "old");
    state.nc = 9;
    state.endpoint = "http://old/";
    int stale = 0;
    ASSERT_EQ(tessaro_digest_state_from_head(head.c_str(), head.size(), "WWW-Authenticate:", &state, &stale), TESSARO_AUTH_DIGEST);
    EXPECT_STREQ(state.realm, "r");
    EXPECT_STREQ(state.nonce, "n2");
    EXPECT_STREQ(state.opaque, "o");
    EXPECT_EQ(state.opaque_given, 1);
    EXPECT_EQ(state.algorithm, TESSARO_HASH_SHA256);
    EXPECT_EQ(state.qop, 1);
    EXPECT_EQ(stale, 1);
    EXPECT_EQ(state.nc, 0u);
    EXPECT_EQ(state.endpoint, nullptr);

    state.nc = 4;
    EXPECT_EQ(tessaro_digest_state_from_list("Basic realm=p", &state, &stale), TESSARO_AUTH_BASIC);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(state.nc, 0u);
}

TEST(TessaroDigestStateTest, EachAnswerGoesAsTheSchemeAsksAndCountsTheNonce)
{
    tessaro_digest_state_t state;
    int stale = 0;
    ASSERT_EQ(tessaro_digest_state_from_list("Digest realm=\"r\", nonce=\"n\", qop=auth", &state, &stale), TESSARO_AUTH_DIGEST);
    char value[1024];
    struct Row {
        int scheme;
        const char* user;
        const char* expected;  // a part of the value; nullptr: no value
        unsigned long nc;      // the nonce's count after it
    } const rows[] = {
        {TESSARO_AUTH_DIGEST, "ann", "nc=00000001", 1},
        {TESSARO_AUTH_DIGEST, "ann", "nc=00000002", 2},
        {TESSARO_AUTH_BASIC, "ann", "Basic YW5uOnB3", 2},
        {TESSARO_AUTH_BASIC, "a:b", nullptr, 2},
        {0, "ann", nullptr, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(&row - rows));
        const char* given = tessaro_digest_state_answer(row.scheme, &state, row.user, "pw", "POST", "/svc", value, sizeof(value));
        if (row.expected == nullptr)
            EXPECT_EQ(given, nullptr);
        else
            EXPECT_NE(std::string(given != nullptr ? given : "").find(row.expected), std::string::npos) << value;
        EXPECT_EQ(state.nc, row.nc);
    }
    // a value that does not fit is none, and the use is still counted (the server sees none of it)
    char small[16];
    EXPECT_EQ(tessaro_digest_state_answer(TESSARO_AUTH_DIGEST, &state, "ann", "pw", "POST", "/svc", small, sizeof(small)), nullptr);
    EXPECT_EQ(state.nc, 3u);
}

}  // namespace
