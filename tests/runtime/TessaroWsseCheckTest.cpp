// SPDX-License-Identifier: Apache-2.0
// What arrives in a Security header is checked whatever the settings ask
// for: a wrong password, a nonce used before, a token or Timestamp too old are
// refused even where nothing is required, and a header for another node is
// left alone. A signature is taken once. And one user flooding the memory of
// nonces refuses only that user's requests, never another's.

#include <gtest/gtest.h>

#include "WsseTestSupport.h"
#include "tessaro_wsse_xml.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace wssetest;

namespace {

const std::string Secext = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const std::string Utility = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
const std::string Profile = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0";
const std::string Body = "<m:Pay xmlns:m=\"urn:bank\"><to>alice</to></m:Pay>";

int passwordOf(void*, const char* user, char* password, size_t size)
{
    if (std::strncmp(user, "user", 4) != 0 && std::strcmp(user, "bob") != 0)
        return 1;
    std::snprintf(password, size, "secret");
    return 0;
}

std::string timeText(time_t t)
{
    char text[21];
    tessaro_wsse_time_text(t, text);
    return text;
}

// A Security header (with the attributes given) holding a UsernameToken with a password digest over the nonce's
// bytes and created, and the Timestamp given ("" none).
std::string digestHeader(const std::string& user, const std::string& password, const std::string& nonce, const std::string& created,
                         const std::string& timestamp = "", const std::string& attributes = "")
{
    char* digest = tessaro_wsse_password_digest(reinterpret_cast<const unsigned char*>(nonce.data()), nonce.size(), created.c_str(),
                                                password.c_str());
    char* nonceText = tessaro_base64_encode(reinterpret_cast<const unsigned char*>(nonce.data()), nonce.size());
    const std::string header = "<wsse:Security xmlns:wsse=\"" + Secext + "\" xmlns:wsu=\"" + Utility + "\"" + attributes + ">" +
                               timestamp + "<wsse:UsernameToken><wsse:Username>" + user + "</wsse:Username><wsse:Password Type=\"" +
                               Profile + "#PasswordDigest\">" + digest + "</wsse:Password><wsse:Nonce>" + nonceText +
                               "</wsse:Nonce><wsu:Created>" + created + "</wsu:Created></wsse:UsernameToken></wsse:Security>";
    std::free(digest);
    std::free(nonceText);
    return header;
}

std::string timestamp(const std::string& created, const std::string& expires)
{
    return "<wsu:Timestamp><wsu:Created>" + created + "</wsu:Created>" +
           (expires.empty() ? "" : "<wsu:Expires>" + expires + "</wsu:Expires>") + "</wsu:Timestamp>";
}

int verify(const tessaro_wsse_t& settings, const std::string& message, std::string* why = nullptr)
{
    char reason[256] = "";
    const int result = tessaro_wsse_verify(&settings, message.data(), message.size(), 0, reason, sizeof(reason));
    if (why != nullptr)
        *why = reason;
    return result;
}

tessaro_wsse_t checking(int use, tessaro_wsse_replay_t* replay)
{
    tessaro_wsse_t settings;
    std::memset(&settings, 0, sizeof(settings));
    settings.use = use;
    settings.password_of = passwordOf;
    settings.replay = replay;
    return settings;
}

TEST(TessaroWsseCheckTest, WhatArrivesIsCheckedWhenNothingIsRequired)
{
    tessaro_wsse_replay_t* replay = nullptr;
    ASSERT_EQ(tessaro_wsse_replay_new(&replay, 1024), 0);
    const time_t now = std::time(nullptr);
    const std::string created = timeText(now), old = "2020-01-01T00:00:00Z";
    const std::string once = digestHeader("bob", "secret", "nonce-once", created);
    const std::string actor11 = " xmlns:e=\"" + std::string(Soap11) + "\" e:actor=\"urn:elsewhere\"";
    const std::string role12 = " xmlns:e=\"" + std::string(Soap12) + "\" e:role=\"urn:elsewhere\"";
    const std::string next11 = " xmlns:e=\"" + std::string(Soap11) + "\" e:actor=\"http://schemas.xmlsoap.org/soap/actor/next\"";
    const struct {
        const char* name;
        const char* ns;
        std::string header;
        int withUser;  // the result when a UsernameToken is required
        int withNothing; // when nothing is
    } cases[] = {
        {"the right password", Soap11, digestHeader("bob", "secret", "nonce-1", created), 0, 0},
        {"a wrong password", Soap11, digestHeader("bob", "guess", "nonce-2", created), TESSARO_WSSE_FAILED_AUTH, TESSARO_WSSE_FAILED_AUTH},
        {"an unknown user", Soap11, digestHeader("eve", "secret", "nonce-3", created), TESSARO_WSSE_FAILED_AUTH, TESSARO_WSSE_FAILED_AUTH},
        {"a token an hour old", Soap11, digestHeader("bob", "secret", "nonce-4", timeText(now - 3600)), TESSARO_WSSE_EXPIRED,
         TESSARO_WSSE_EXPIRED},
        {"an expired Timestamp", Soap11,
         digestHeader("bob", "secret", "nonce-5", created, timestamp(old, "2020-01-01T00:05:00Z")), TESSARO_WSSE_EXPIRED,
         TESSARO_WSSE_EXPIRED},
        // without Expires a Timestamp is taken for the freshness, not for ever
        {"a Timestamp of 2020 without Expires", Soap11, digestHeader("bob", "secret", "nonce-6", created, timestamp(old, "")),
         TESSARO_WSSE_EXPIRED, TESSARO_WSSE_EXPIRED},
        {"a fresh Timestamp without Expires", Soap11, digestHeader("bob", "secret", "nonce-7", created, timestamp(created, "")), 0, 0},
        // another node's header is none of ours: neither checked nor taken as the one required
        {"a wrong password for another actor", Soap11, digestHeader("bob", "guess", "nonce-8", created, "", actor11),
         TESSARO_WSSE_INVALID, 0},
        {"a wrong password for another role", Soap12, digestHeader("bob", "guess", "nonce-9", created, "", role12),
         TESSARO_WSSE_INVALID, 0},
        {"a wrong password for the next actor", Soap11, digestHeader("bob", "guess", "nonce-10", created, "", next11),
         TESSARO_WSSE_FAILED_AUTH, TESSARO_WSSE_FAILED_AUTH},
        {"ours and another actor's", Soap11,
         digestHeader("bob", "guess", "nonce-11", created, "", actor11) + digestHeader("bob", "secret", "nonce-12", created), 0, 0},
        {"two of ours", Soap11, digestHeader("bob", "secret", "nonce-13", created) + digestHeader("bob", "secret", "nonce-14", created),
         TESSARO_WSSE_INVALID, TESSARO_WSSE_INVALID},
    };
    for (int required : {TESSARO_WSSE_REQUIRE_USER, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (required ? ", a token required" : ", nothing required"));
            // a memory of its own for each pass: the same nonces come in both
            tessaro_wsse_replay_free(replay);
            ASSERT_EQ(tessaro_wsse_replay_new(&replay, 1024), 0);
            std::string why;
            EXPECT_EQ(verify(checking(required, replay), envelope(c.ns, Body, c.header), &why), required ? c.withUser : c.withNothing)
                << why;
        }
    }
    // the same nonce again, and a token the server has no passwords to check
    tessaro_wsse_t none = checking(0, replay);
    EXPECT_EQ(verify(none, envelope(Soap11, Body, once)), 0);
    EXPECT_EQ(verify(none, envelope(Soap11, Body, once)), TESSARO_WSSE_FAILED_AUTH);
    none.password_of = nullptr;
    EXPECT_EQ(verify(none, envelope(Soap11, Body, digestHeader("bob", "secret", "nonce-15", created))), TESSARO_WSSE_FAILED_AUTH);
    tessaro_wsse_replay_free(replay);
}

const std::string Data = KELVANE_SOURCE_DIR "/tests/runtime/data/wsse/";

TEST(TessaroWsseCheckTest, ASignedMessageIsTakenOnceAndNeedsATimestamp)
{
    tessaro_wsse_t signer;
    std::memset(&signer, 0, sizeof(signer));
    char why[256] = "";
    ASSERT_EQ(tessaro_wsse_key_load(&signer.key, (Data + "signer.key").c_str(), (Data + "signer.pem").c_str(), nullptr, why, sizeof(why)), 0)
        << why;
    tessaro_wsse_t checker = checking(TESSARO_WSSE_VERIFY, nullptr);
    ASSERT_EQ(tessaro_wsse_replay_new(&checker.replay, 1024), 0);
    ASSERT_EQ(tessaro_wsse_trust_load(&checker.trust, (Data + "signer.pem").c_str(), why, sizeof(why)), 0) << why;
    signer.use = TESSARO_WSSE_SIGN;
    const std::string timed = secure(signer, envelope(Soap11, Body));
    signer.use = TESSARO_WSSE_SIGN | TESSARO_WSSE_TIMESTAMP_OPTIONAL;
    const std::string untimed = secure(signer, envelope(Soap11, Body));
    std::string tampered = timed;
    tampered.replace(tampered.find("alice"), 5, "eve  ");
    ASSERT_EQ(Doc(timed).count("//wsu:Timestamp"), 1);
    ASSERT_EQ(Doc(untimed).count("//wsu:Timestamp"), 0);
    const struct {
        const char* name;
        int use;
        const std::string& message;
        int result;
    } cases[] = {
        {"signed", TESSARO_WSSE_VERIFY, timed, 0},
        {"the same again", TESSARO_WSSE_VERIFY, timed, TESSARO_WSSE_FAILED_CHECK},
        {"again, nothing required", 0, timed, TESSARO_WSSE_FAILED_CHECK},
        {"without a Timestamp", TESSARO_WSSE_VERIFY, untimed, TESSARO_WSSE_INVALID},
        {"without a Timestamp, taken so", TESSARO_WSSE_VERIFY | TESSARO_WSSE_TIMESTAMP_OPTIONAL, untimed, 0},
        {"that again", TESSARO_WSSE_VERIFY | TESSARO_WSSE_TIMESTAMP_OPTIONAL, untimed, TESSARO_WSSE_FAILED_CHECK},
        {"changed, nothing required", 0, tampered, TESSARO_WSSE_FAILED_CHECK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checker.use = c.use;
        std::string reason;
        EXPECT_EQ(verify(checker, c.message, &reason), c.result) << reason;
    }
    // the same request signed twice at once is two requests, each taken
    signer.use = TESSARO_WSSE_SIGN;
    const std::string first = secure(signer, envelope(Soap11, Body)), second = secure(signer, envelope(Soap11, Body));
    EXPECT_NE(Doc(first).text("//ds:SignatureValue"), Doc(second).text("//ds:SignatureValue"));
    checker.use = TESSARO_WSSE_VERIFY;
    EXPECT_EQ(verify(checker, first), 0);
    EXPECT_EQ(verify(checker, second), 0);
    // who a message is from: the trusted signer, and the user whose password was accepted
    signer.use = TESSARO_WSSE_SIGN | TESSARO_WSSE_USERNAME_TOKEN;
    std::strcpy(signer.user, "bob");
    std::strcpy(signer.password, "secret");
    const std::string both = secure(signer, envelope(Soap11, Body));
    checker.use = TESSARO_WSSE_VERIFY | TESSARO_WSSE_REQUIRE_USER;
    tessaro_wsse_identity_t identity;
    std::memset(&identity, 'x', sizeof(identity));
    xmlDocPtr doc = xmlReadMemory(both.data(), static_cast<int>(both.size()), nullptr, nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(tessaro_wsse_verify_identity(&checker, doc, 0, &identity, why, sizeof(why)), 0) << why;
    EXPECT_STREQ(identity.user, "bob");
    EXPECT_STREQ(identity.subject, "CN=signer");
    EXPECT_STREQ(identity.issuer, "CN=signer");
    // the same again is a replay, and comes from nobody
    EXPECT_EQ(tessaro_wsse_verify_identity(&checker, doc, 0, &identity, why, sizeof(why)), TESSARO_WSSE_FAILED_CHECK);
    EXPECT_STREQ(identity.user, "");
    EXPECT_STREQ(identity.subject, "");
    xmlFreeDoc(doc);
    // with no trust set a signature that arrives is still checked for what it covers
    tessaro_wsse_t untrusting = checking(0, checker.replay);
    EXPECT_EQ(verify(untrusting, tampered), TESSARO_WSSE_FAILED_CHECK);
    tessaro_wsse_key_free(signer.key);
    tessaro_wsse_trust_free(checker.trust);
    tessaro_wsse_replay_free(checker.replay);
}

// 200,000 password digests from 16 users, one of them sending seven in ten, into a memory of 196,608
// nonces: the flood fills its share and is refused past it, every other user's nonce is taken.
TEST(TessaroWsseCheckTest, OneUsersFloodRefusesNoOtherUser)
{
    const int Users = 16, Requests = 200000;
    tessaro_wsse_replay_t* replay = nullptr;
    ASSERT_EQ(tessaro_wsse_replay_new(&replay, 196608), 0);
    const tessaro_wsse_t settings = checking(TESSARO_WSSE_REQUIRE_USER, replay);
    const std::string created = timeText(std::time(nullptr));
    std::vector<int> taken(Users), refused(Users);
    for (int n = 0; n < Requests; ++n) {
        // user0 floods: seven requests in ten are its
        const int user = n % 10 < 7 ? 0 : 1 + (n / 10 * 3 + n % 10 - 7) % (Users - 1);
        const std::string name = "user" + std::to_string(user);
        const std::string nonce = "nonce-" + std::to_string(n);
        const int result = verify(settings, envelope(Soap11, Body, digestHeader(name, "secret", nonce, created)));
        (result == 0 ? taken : refused)[user]++;
    }
    int othersRefused = 0, othersTaken = 0;
    for (int user = 1; user < Users; ++user) {
        othersRefused += refused[user];
        othersTaken += taken[user];
    }
    std::printf("[ memory ] %zu bytes for 196,608 nonces, %zu a user at most; the flood: %d taken, %d refused; "
                "the other 15 users: %d taken, %d refused\n",
                tessaro_wsse_replay_bytes(replay), tessaro_wsse_replay_share(replay), taken[0], refused[0], othersTaken, othersRefused);
    EXPECT_EQ(othersRefused, 0);
    EXPECT_EQ(othersTaken, Requests * 3 / 10);
    EXPECT_EQ(static_cast<size_t>(taken[0]), tessaro_wsse_replay_share(replay));
    EXPECT_EQ(refused[0], Requests * 7 / 10 - taken[0]);
    tessaro_wsse_replay_free(replay);
}

} // namespace
