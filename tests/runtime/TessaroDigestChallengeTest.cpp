// SPDX-License-Identifier: Apache-2.0
// The support library's Digest challenge reader at the edges its C callers
// meet: the caller's room, the span of text given, the Basic challenge seen
// before, and nothing of a challenge passed over left in the one taken.

#include <gtest/gtest.h>

#include "tessaro_digest_challenge.h"
#include "tessaro_hash.h"

#include <cstring>
#include <string>

namespace {

// The caller's texts a challenge is read into, room bytes of each taken.
struct ChallengeRoom {
    // Each text starts empty, so a field the reader never writes reads as "" in the checks below.
    char realm[64] = "", nonce[64] = "", opaque[64] = "";
    // The challenge returned points at this object's own arrays, so it must not outlive the
    // ChallengeRoom, and what the reader writes is checked through realm, nonce and opaque. The
    // room argument is the byte limit the reader is given for each text.
    tessaro_digest_challenge challenge(std::size_t room)
    {
        // Zeroed first so that opaque_given, algorithm, stale and any other field start at 0
        // before the reader fills them.
        tessaro_digest_challenge found = {};
        found.realm = realm;
        found.nonce = nonce;
        found.opaque = opaque;
        found.room = room;
        return found;
    }
};

// Each case reads the text from at to end within room bytes a text. A result of -1 is a refusal,
// and nothing more is checked then. For example, room 8 holds "1234567" and its terminator, but
// "12345678" needs nine bytes and is refused.
TEST(TessaroDigestChallengeTest, ReadsWithinTheSpanAndTheRoomGiven)
{
    const struct {
        const char* name;
        std::string text;
        std::size_t at, end;  // end 0: the whole text
        std::size_t room;
        int result;
        const char* realm;
        const char* nonce;
        const char* opaque;
        // basic is what the reader reports of a Basic challenge met before the Digest one it
        // takes. algorithm is the hash named, MD5 when none is.
        int opaqueGiven, basic, algorithm;
    } cases[] = {
        {"a nonce that just fits", "Digest realm=r, nonce=\"1234567\"", 0, 0, 8, 0, "r", "1234567", "", 0, 0,
         TESSARO_HASH_MD5},
        {"a nonce one byte past the room", "Digest realm=r, nonce=\"12345678\"", 0, 0, 8, -1, "", "", "", 0, 0, 0},
        {"an unknown parameter past the room spoils the rest", "Digest nonce=n, domain=\"/a/long/path\"", 0, 0, 8, -1, "",
         "", "", 0, 0, 0},
        {"the end given cuts the nonce short", "Digest nonce=n123, qop=auth", 0, 15, 64, 0, "", "n1", "", 0, 0,
         TESSARO_HASH_MD5},
        {"reading starts where told", "Basic realm=x, Digest nonce=n, algorithm=SHA-256", 14, 0, 64, 0, "", "n", "", 0, 0,
         TESSARO_HASH_SHA256},
        {"Basic before the Digest taken", "Basic realm=x, Digest nonce=n", 0, 0, 64, 0, "", "n", "", 0, 1,
         TESSARO_HASH_MD5},
        {"a challenge passed over leaves nothing behind",
         "Digest realm=old, nonce=a, opaque=o, algorithm=SHA-256, qop=auth-int, Digest nonce=b", 0, 0, 64, 0, "", "b", "",
         0, 0, TESSARO_HASH_MD5},
        {"no room at all", "Digest nonce=n", 0, 0, 0, -1, "", "", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChallengeRoom room;
        tessaro_digest_challenge found = room.challenge(c.room);
        int basic = 0;
        // An end of 0 stands for the whole text. In "Digest nonce=n123, qop=auth", end 15 stops
        // the read right after "Digest nonce=n1", so the nonce taken is "n1".
        const std::size_t end = c.end == 0 ? c.text.size() : c.end;
        ASSERT_EQ(tessaro_digest_challenge_read(c.text.c_str(), c.at, end, &found, &basic), c.result);
        // After a refusal the texts are not compared, since no content is expected of them.
        if (c.result != 0)
            continue;
        EXPECT_STREQ(room.realm, c.realm);
        EXPECT_STREQ(room.nonce, c.nonce);
        EXPECT_STREQ(room.opaque, c.opaque);
        EXPECT_EQ(found.opaque_given, c.opaqueGiven);
        EXPECT_EQ(basic, c.basic);
        EXPECT_EQ(found.algorithm, c.algorithm);
    }
}

// The challenge answered among a head's lines or a tunnel's list: the first Digest one the client can
// answer wins over Basic wherever Basic stands, and a head's other lines or its status line never count.
TEST(TessaroDigestChallengeTest, ChoosesTheChallengeToAnswerAmongAHeadsLinesOrAList)
{
    // A case gives either a whole response head or, when head is "", a newline-separated list of
    // challenges.
    const struct {
        const char* name;
        std::string head;  // "" for a list
        std::string list;
        // 0 means no challenge was chosen. The other values are the library's Basic and Digest
        // scheme codes.
        int scheme;
        const char* nonce;
        int stale;
    } cases[] = {
        {"Digest after Basic on a line of its own",
         "HTTP/1.1 401 No\r\nWWW-Authenticate: Basic realm=x\r\nwww-authenticate: Digest nonce=n1, stale=true\r\n\r\n", "",
         TESSARO_AUTH_DIGEST, "n1", 1},
        {"Basic alone", "HTTP/1.1 401 No\r\nWWW-Authenticate: Basic realm=x\r\n\r\n", "", TESSARO_AUTH_BASIC, "", 0},
        {"a Digest challenge no client can answer leaves Basic",
         "HTTP/1.1 401 No\r\nWWW-Authenticate: Digest nonce=n, qop=auth-int\r\nWWW-Authenticate: Basic realm=y\r\n\r\n", "",
         TESSARO_AUTH_BASIC, "", 0},
        {"the first answerable Digest challenge, not a later one",
         "HTTP/1.1 401 No\r\nWWW-Authenticate: Digest nonce=first\r\nWWW-Authenticate: Digest nonce=second\r\n\r\n", "",
         TESSARO_AUTH_DIGEST, "first", 0},
        {"another header's challenge is none",
         "HTTP/1.1 401 No\r\nProxy-Authenticate: Digest nonce=n\r\nX-WWW-Authenticate: Basic\r\n\r\n", "", 0, "", 0},
        {"the status line is no header", "WWW-Authenticate: Digest nonce=n\r\n\r\n", "", 0, "", 0},
        {"the body is no header", "HTTP/1.1 401 No\r\n\r\nWWW-Authenticate: Digest nonce=n\r\n", "", 0, "", 0},
        {"a list's lines", "", "Basic realm=p\nDigest nonce=n2, stale=true", TESSARO_AUTH_DIGEST, "n2", 1},
        {"a list of Basic", "", "Negotiate\nBasic realm=p", TESSARO_AUTH_BASIC, "", 0},
        {"an empty list", "", "", 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChallengeRoom room;
        tessaro_digest_challenge found = room.challenge(sizeof(room.realm));
        // Stale starts at 7, so the check shows the chooser writes it on every path, 0 included
        // when no stale Digest challenge is taken.
        found.stale = 7;
        // The head reader counts only lines that begin with the header name given, matched
        // regardless of case, as the lowercase "www-authenticate" line shows. Proxy-Authenticate
        // and X-WWW-Authenticate lines are passed over.
        const int scheme = c.head.empty() ? tessaro_digest_list_challenge(c.list.c_str(), &found)
                                          : tessaro_digest_head_challenge(c.head.c_str(), c.head.size(), "WWW-Authenticate:", &found);
        EXPECT_EQ(scheme, c.scheme);
        EXPECT_EQ(found.stale, c.stale);
        // The nonce is compared only for Digest, since a Basic choice or no choice yields no
        // nonce.
        if (scheme == TESSARO_AUTH_DIGEST) {
            EXPECT_STREQ(room.nonce, c.nonce);
        }
    }
}

}  // namespace
