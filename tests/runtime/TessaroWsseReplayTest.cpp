// SPDX-License-Identifier: Apache-2.0
// The memory of nonces a server keeps: a nonce seen again within its time is
// a replay, one whose time is up may come again, and a full memory refuses a
// new nonce rather than forgetting one still within its time.

#include <gtest/gtest.h>

#include "tessaro_wsse.h"

#include <string>

namespace {

struct Seen {
    const char* nonce;
    time_t until;
    time_t now;
    int result;
};

TEST(TessaroWsseReplayTest, NoncesAreRefusedWithinTheirTimeAndTheMemoryStaysBounded)
{
    tessaro_wsse_replay_t* replay = nullptr;
    ASSERT_EQ(tessaro_wsse_replay_new(&replay, 4), 0);
    const Seen steps[] = {
        {"a", 100, 10, 0}, {"a", 100, 20, 1},  // the same nonce within its time
        {"b", 50, 20, 0},  {"c", 100, 20, 0}, {"d", 100, 20, 0},
        {"e", 100, 20, -1},                    // four places, each held
        {"b", 80, 60, 0},                      // b's time was up: it may come again
        {"e", 100, 60, -1}, {"a", 100, 100, 1}, // a is kept to the second its time ends
        {"f", 200, 101, 0},                    // every time is up: places are free again
        {"a", 200, 101, 0}, {"g", 200, 101, 0}, {"h", 200, 101, 0},
        {"i", 200, 101, -1}, {"a", 200, 150, 1},
    };
    for (const Seen& step : steps) {
        SCOPED_TRACE(std::string(step.nonce) + " at " + std::to_string(step.now));
        EXPECT_EQ(tessaro_wsse_replay_seen(replay, reinterpret_cast<const unsigned char*>(step.nonce), 1, step.until, step.now),
                  step.result);
    }
    tessaro_wsse_replay_free(replay);
}

TEST(TessaroWsseReplayTest, ManyNoncesAreTakenInTheDefaultMemory)
{
    tessaro_wsse_replay_t* replay = nullptr;
    ASSERT_EQ(tessaro_wsse_replay_new(&replay, 0), 0);
    int taken = 0, replayed = 0;
    for (int n = 0; n < 20000; ++n) {
        const std::string nonce = "nonce-" + std::to_string(n);
        taken += tessaro_wsse_replay_seen(replay, reinterpret_cast<const unsigned char*>(nonce.data()), nonce.size(), 1000, 1) == 0;
        replayed += tessaro_wsse_replay_seen(replay, reinterpret_cast<const unsigned char*>(nonce.data()), nonce.size(), 1000, 1) == 1;
    }
    EXPECT_EQ(taken, 20000);
    EXPECT_EQ(replayed, 20000);
    tessaro_wsse_replay_free(replay);
}

// One user sends nonces as fast as it can, the others at their pace, into a memory of 65,536: with
// each user's share the flood is refused past half the memory and nobody else is; without shares (the
// values of nobody in particular) the flood fills the memory and refuses everybody.
TEST(TessaroWsseReplayTest, AFloodFillsOnlyItsOwnShare)
{
    for (bool shares : {true, false}) {
        SCOPED_TRACE(shares ? "shares" : "one memory for all");
        tessaro_wsse_replay_t* replay = nullptr;
        ASSERT_EQ(tessaro_wsse_replay_new(&replay, 65536), 0);
        int floodTaken = 0, othersRefused = 0;
        for (int n = 0; n < 200000; ++n) {
            const bool flood = n % 4 != 0;
            const std::string user = flood ? "flood" : "user" + std::to_string(n % 12);
            const std::string nonce = std::to_string(n);
            const int result = tessaro_wsse_replay_seen_by(replay, shares ? user.c_str() : nullptr,
                                                           reinterpret_cast<const unsigned char*>(nonce.data()), nonce.size(), 1000, 1);
            floodTaken += flood && result == 0;
            othersRefused += !flood && result != 0;
        }
        if (shares) {
            EXPECT_EQ(othersRefused, 0);
            EXPECT_EQ(static_cast<size_t>(floodTaken), tessaro_wsse_replay_share(replay));
        } else {
            EXPECT_GT(othersRefused, 10000);
        }
        tessaro_wsse_replay_free(replay);
    }
}

// A user's share frees as its values' time is up, and a value is a replay of its own user's only.
TEST(TessaroWsseReplayTest, AShareFreesWithTimeAndUsersAreApart)
{
    tessaro_wsse_replay_t* replay = nullptr;
    ASSERT_EQ(tessaro_wsse_replay_new(&replay, 64), 0);
    auto seen = [&](const char* user, int value, time_t until, time_t now) {
        const std::string text = std::to_string(value);
        return tessaro_wsse_replay_seen_by(replay, user, reinterpret_cast<const unsigned char*>(text.data()), text.size(), until, now);
    };
    const int share = static_cast<int>(tessaro_wsse_replay_share(replay));
    ASSERT_EQ(share, 40);
    for (int n = 0; n < share; ++n)
        EXPECT_EQ(seen("a", n, 1000, 100), 0) << n;
    EXPECT_EQ(seen("a", share, 1000, 100), -1);
    EXPECT_EQ(seen("a", 0, 1000, 100), 1);
    EXPECT_EQ(seen("b", 0, 1000, 100), 0);  // the same value of another user
    // a's values' time is up (counted to the end of the minute it ends in)
    EXPECT_EQ(seen("a", share, 2000, 1070), 0);
    EXPECT_EQ(seen("a", 0, 2000, 1070), 0);
    tessaro_wsse_replay_free(replay);
}

} // namespace
