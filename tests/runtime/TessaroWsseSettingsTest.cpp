// SPDX-License-Identifier: Apache-2.0
// A client's WS-Security settings as the support library sets them: a wrong argument or an unreadable
// file changes nothing, and the encryption is in the settings exactly while it has something to do.

#include <gtest/gtest.h>

#include "tessaro_wsse_settings.h"

#include <cstring>
#include <string>

namespace {

struct Settings {
    tessaro_wsse_t wsse = {};
    tessaro_xenc_t xenc = {};
    char why[256] = "";
};

TEST(TessaroWsseSettingsTest, AWrongArgumentOrFileChangesNothing)
{
    // One character past TESSARO_WSSE_USER_LEN. Every case receives it, but only "a user too long"
    // uses it.
    const std::string longName(TESSARO_WSSE_USER_LEN + 1, 'u');
    const struct {
        const char* name;
        // Each case's lambda captures nothing, so it converts to this plain function pointer. It
        // is called with a Settings that already holds a user and a timestamp.
        int (*set)(Settings&, const std::string&);
        int result;
    } cases[] = {
        {"a user too long", [](Settings& s, const std::string& user) { return tessaro_wsse_set_user(&s.wsse, user.c_str(), "p", 0); },
         TESSARO_WSSE_SET_ARGUMENT},
        {"a user without a password", [](Settings& s, const std::string&) { return tessaro_wsse_set_user(&s.wsse, "u", nullptr, 0); },
         TESSARO_WSSE_SET_ARGUMENT},
        {"a way of sending the password not known",
         [](Settings& s, const std::string&) { return tessaro_wsse_set_user(&s.wsse, "u", "p", TESSARO_WSSE_SIGN); },
         TESSARO_WSSE_SET_ARGUMENT},
        {"a time before now", [](Settings& s, const std::string&) { return tessaro_wsse_set_timestamp(&s.wsse, -1); },
         TESSARO_WSSE_SET_ARGUMENT},
        {"a signature method not known",
         [](Settings& s, const std::string&) {
             // The test takes 7 as a signature method the library does not know. No key or
             // certificate is given, so only the method can be refused.
             return tessaro_wsse_set_signature(&s.wsse, nullptr, nullptr, nullptr, 7, TESSARO_WSSE_DIGEST_SHA1, s.why, sizeof(s.why));
         },
         TESSARO_WSSE_SET_ARGUMENT},
        {"a key that cannot be read",
         [](Settings& s, const std::string&) {
             // A path under /nonexistent cannot be opened, so the load fails with
             // TESSARO_WSSE_SET_UNREADABLE and fills s.why.
             return tessaro_wsse_set_signature(&s.wsse, "/nonexistent/key.pem", nullptr, nullptr, TESSARO_WSSE_RSA_SHA1,
                                               TESSARO_WSSE_DIGEST_SHA1, s.why, sizeof(s.why));
         },
         TESSARO_WSSE_SET_UNREADABLE},
        {"trust that cannot be read",
         [](Settings& s, const std::string&) { return tessaro_wsse_set_trust(&s.wsse, "/nonexistent/ca.pem", s.why, sizeof(s.why)); },
         TESSARO_WSSE_SET_UNREADABLE},
        {"a data method not known",
         [](Settings& s, const std::string&) {
             // One past TESSARO_XENC_AES256_CBC stands for a data method not known. The key
             // transport itself is a known one.
             return tessaro_wsse_set_encryption(&s.wsse, &s.xenc, nullptr, TESSARO_XENC_AES256_CBC + 1, TESSARO_XENC_RSA_OAEP, nullptr,
                                                s.why, sizeof(s.why));
         },
         TESSARO_WSSE_SET_ARGUMENT},
        {"a key transport not known",
         [](Settings& s, const std::string&) {
             // -1 stands for a key transport not known, next to a known data method.
             return tessaro_wsse_set_encryption(&s.wsse, &s.xenc, nullptr, TESSARO_XENC_AES128_GCM, -1, nullptr, s.why, sizeof(s.why));
         },
         TESSARO_WSSE_SET_ARGUMENT},
        {"a key reference not known",
         [](Settings& s, const std::string&) { return tessaro_wsse_set_key_reference(&s.xenc, TESSARO_XENC_REF_THUMBPRINT + 1); },
         TESSARO_WSSE_SET_ARGUMENT},
        {"an order not known", [](Settings& s, const std::string&) { return tessaro_wsse_set_encryption_order(&s.xenc, 9); },
         TESSARO_WSSE_SET_ARGUMENT},
        {"a decryption key that cannot be read",
         [](Settings& s, const std::string&) {
             // Reading the decryption key fails before anything is stored, so both the wsse and
             // xenc settings must stay as they were.
             return tessaro_wsse_set_decryption(&s.wsse, &s.xenc, "/nonexistent/key.pem", nullptr, nullptr, s.why, sizeof(s.why));
         },
         TESSARO_WSSE_SET_UNREADABLE},
    };
    // Each case starts from a fresh Settings, so no case sees what an earlier one did.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        // A user with a digest password and a 60-second timestamp make the baseline non-zero. A
        // setter that wrongly cleared fields would then show up in the byte comparison.
        ASSERT_EQ(tessaro_wsse_set_user(&settings.wsse, "user", "secret", TESSARO_WSSE_PASSWORD_DIGEST), 0);
        ASSERT_EQ(tessaro_wsse_set_timestamp(&settings.wsse, 60), 0);
        Settings before;
        // The snapshot copies all three members, why included, so the comparisons below look at
        // every byte the setter could have written.
        std::memcpy(&before, &settings, sizeof(settings));
        EXPECT_EQ(c.set(settings, longName), c.result);
        // Bytes are compared, not fields, so any change to the settings struct, its password
        // buffer included, counts as a change.
        EXPECT_EQ(std::memcmp(&settings.wsse, &before.wsse, sizeof(settings.wsse)), 0);
        EXPECT_EQ(std::memcmp(&settings.xenc, &before.xenc, sizeof(settings.xenc)), 0);
        // an unreadable file says why
        EXPECT_EQ(settings.why[0] != '\0', c.result == TESSARO_WSSE_SET_UNREADABLE);
    }
}

// tessaro_wsse_chosen returns the settings to use, or nullptr when nothing is asked for.
TEST(TessaroWsseSettingsTest, SettingsAreInUseWhileTheyAskForSomething)
{
    Settings settings;
    // Zeroed settings ask for nothing, so there is nothing to choose.
    EXPECT_EQ(tessaro_wsse_chosen(nullptr, &settings.wsse), nullptr);
    // Requiring encryption links the xenc settings through wsse.encryption. That link alone makes
    // the settings count as in use.
    tessaro_wsse_set_encryption_required(&settings.wsse, &settings.xenc, 1);
    EXPECT_EQ(settings.wsse.encryption, &settings.xenc);
    EXPECT_EQ(tessaro_wsse_chosen(nullptr, &settings.wsse), &settings.wsse);
    // Turning the requirement off clears the link, leaving the settings asking for nothing again.
    tessaro_wsse_set_encryption_required(&settings.wsse, &settings.xenc, 0);
    EXPECT_EQ(settings.wsse.encryption, nullptr);
    // Setting a user with way 0 turns on the username token in use.
    ASSERT_EQ(tessaro_wsse_set_user(&settings.wsse, "user", "secret", 0), 0);
    EXPECT_EQ(settings.wsse.use, TESSARO_WSSE_USERNAME_TOKEN);
    EXPECT_EQ(tessaro_wsse_chosen(nullptr, &settings.wsse), &settings.wsse);
    // a request's own settings go before the client's
    const tessaro_wsse_t own = {};
    // A request's own settings are chosen even when they are all zero and ask for nothing.
    EXPECT_EQ(tessaro_wsse_chosen(&own, &settings.wsse), &own);
    // a user taken away leaves no password behind
    ASSERT_EQ(tessaro_wsse_set_user(&settings.wsse, nullptr, nullptr, 0), 0);
    // Removing the user clears the username token from use. No other flag was set, so use drops to
    // 0.
    EXPECT_EQ(settings.wsse.use, 0);
    // The whole password buffer is compared, not just up to the first NUL, so no byte of "secret"
    // may remain.
    EXPECT_EQ(std::string(settings.wsse.password, sizeof(settings.wsse.password)), std::string(sizeof(settings.wsse.password), '\0'));
    EXPECT_EQ(tessaro_wsse_chosen(nullptr, &settings.wsse), nullptr);
}

} // namespace
