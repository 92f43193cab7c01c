// SPDX-License-Identifier: Apache-2.0
// XML Encryption by the support library, both ways, on the platform's
// crypto: each data method, key transport and key reference comes back as
// it was sent, the chosen header blocks too, and nothing of the secret
// stays readable. Every way a message can fail to decrypt (a changed
// ciphertext, tag or padding, a key wrapped for another, data cut short, a
// reference to another certificate) gets the one same answer after the same
// steps as a message that decrypts: no oracle tells them apart.

#include <gtest/gtest.h>

#include "XencTestSupport.h"

#include <string>
#include <vector>

using namespace xenctest;

namespace {

// A Body whose content uses a prefix only the Envelope declares: what is decrypted must read alike in place.
std::string message(const std::string& header = "", const std::string& text = "secret &amp; more")
{
    std::string xml = wssetest::envelope(wssetest::Soap11,
                                         "<m:echo xmlns:m=\"urn:m\"><m:text>" + text + "</m:text><q:note>hidden</q:note></m:echo>",
                                         header);
    xml.replace(xml.find("<env:Envelope "), 14, "<env:Envelope xmlns:q=\"urn:q\" ");
    return xml;
}

class TessaroXencTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(keys_.ok()) << keys_.why(); }
    static bool sameWork(const tessaro_xenc_work_t& a, const tessaro_xenc_work_t& b)
    {
        return a.key_unwraps == b.key_unwraps && a.random_keys == b.random_keys && a.data_decodes == b.data_decodes &&
               a.data_decrypts == b.data_decrypts && a.plaintext_parses == b.plaintext_parses;
    }
    Keys keys_;
};

const int Methods[] = {TESSARO_XENC_AES128_GCM, TESSARO_XENC_AES256_GCM, TESSARO_XENC_AES128_CBC, TESSARO_XENC_AES256_CBC};
const char* const MethodUris[] = {"http://www.w3.org/2009/xmlenc11#aes128-gcm", "http://www.w3.org/2009/xmlenc11#aes256-gcm",
                                  "http://www.w3.org/2001/04/xmlenc#aes128-cbc", "http://www.w3.org/2001/04/xmlenc#aes256-cbc"};

TEST_F(TessaroXencTest, EachMethodTransportAndReferenceComesBackAsSent)
{
    const struct {
        int transport;
        const char* uri;
    } transports[] = {{TESSARO_XENC_RSA_OAEP, "http://www.w3.org/2001/04/xmlenc#rsa-oaep-mgf1p"},
                      {TESSARO_XENC_RSA_OAEP_SHA256, "http://www.w3.org/2009/xmlenc11#rsa-oaep"},
                      {TESSARO_XENC_RSA_1_5, "http://www.w3.org/2001/04/xmlenc#rsa-1_5"}};
    const struct {
        int reference;
        const char* names;  // what in the EncryptedKey's KeyInfo names the certificate
    } references[] = {{TESSARO_XENC_REF_TOKEN, "wsse:Reference"},
                      {TESSARO_XENC_REF_ISSUER_SERIAL, "ds:X509IssuerSerial"},
                      {TESSARO_XENC_REF_SKI, "X509SubjectKeyIdentifier\">5gHEj/tjdcZJroEgf3kUooQR6eQ="},
                      {TESSARO_XENC_REF_THUMBPRINT, "ThumbprintSHA1\">DU4ZjylR+aStPgrGOhEGobMGn9Y="}};
    for (size_t m = 0; m < sizeof(Methods) / sizeof(Methods[0]); ++m)
        for (const auto& t : transports)
            for (const auto& r : references) {
                if (!platformTakes(t.transport))
                    continue;
                SCOPED_TRACE(std::string(MethodUris[m]) + " " + t.uri + " " + r.names);
                const tessaro_xenc_t settings = keys_.settings(Methods[m], t.transport, r.reference);
                std::string why;
                const std::string sent = encrypt(settings, message(), &why);
                ASSERT_FALSE(sent.empty()) << why;
                EXPECT_EQ(sent.find("secret"), std::string::npos);
                EXPECT_EQ(sent.find("hidden"), std::string::npos);
                EXPECT_NE(sent.find(std::string("Algorithm=\"") + MethodUris[m] + "\""), std::string::npos);
                EXPECT_NE(sent.find(std::string("Algorithm=\"") + t.uri + "\""), std::string::npos);
                EXPECT_NE(sent.find(r.names), std::string::npos);
                const Decrypted read = decrypt(settings, sent);
                ASSERT_EQ(read.result, 0) << read.why;
                const wssetest::Doc doc(read.xml);
                EXPECT_EQ(doc.text("/env:Envelope/env:Body/*[local-name()='echo']/*[local-name()='text']"), "secret & more");
                EXPECT_EQ(doc.count("//*[local-name()='note' and namespace-uri()='urn:q']"), 1);
                EXPECT_EQ(doc.count("//*[local-name()='EncryptedData']"), 0);
                EXPECT_EQ(read.work.key_unwraps, 1);
            }
}

TEST_F(TessaroXencTest, ChosenHeaderBlocksAreEncryptedAndComeBackInPlace)
{
    const int transport = platformTakes(TESSARO_XENC_RSA_OAEP_SHA256) ? TESSARO_XENC_RSA_OAEP_SHA256 : TESSARO_XENC_RSA_1_5;
    tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES256_GCM, transport, TESSARO_XENC_REF_ISSUER_SERIAL);
    const char* const headers[] = {"{urn:h}Session", "Account", nullptr};
    settings.headers = headers;
    const std::string sent = encrypt(settings, message("<h:Session xmlns:h=\"urn:h\">token-42</h:Session>"
                                                       "<h:Trace xmlns:h=\"urn:h\">open-trace</h:Trace>"
                                                       "<o:Session xmlns:o=\"urn:other\">other-session</o:Session>"
                                                       "<a:Account xmlns:a=\"urn:a\">acct-7</a:Account>"));
    ASSERT_FALSE(sent.empty());
    // the named blocks only: another namespace's Session and the Trace stay readable
    for (const char* hidden : {"token-42", "acct-7", "secret"})
        EXPECT_EQ(sent.find(hidden), std::string::npos) << hidden;
    for (const char* open : {"open-trace", "other-session"})
        EXPECT_NE(sent.find(open), std::string::npos) << open;
    const Decrypted read = decrypt(settings, sent);
    ASSERT_EQ(read.result, 0) << read.why;
    const wssetest::Doc doc(read.xml);
    EXPECT_EQ(doc.text("/env:Envelope/env:Header/*[local-name()='Session' and namespace-uri()='urn:h']"), "token-42");
    EXPECT_EQ(doc.text("/env:Envelope/env:Header/*[local-name()='Account']"), "acct-7");
    EXPECT_EQ(doc.count("//*[local-name()='EncryptedData']"), 0);
    EXPECT_EQ(read.work.data_decrypts, 3);

    // as WS-Security 1.1 sends a header block: its EncryptedData in an EncryptedHeader, which it takes the place of
    std::string wrapped = sent;
    const size_t data = wrapped.find("<xenc:EncryptedData", wrapped.find("<env:Header>"));
    wrapped.insert(wrapped.find("</xenc:EncryptedData>", data) + 21, "</wsse11:EncryptedHeader>");
    wrapped.insert(data, "<wsse11:EncryptedHeader xmlns:wsse11=\"http://docs.oasis-open.org/wss/oasis-wss-wssecurity-secext-1.1.xsd\">");
    const Decrypted unwrapped = decrypt(settings, wrapped);
    ASSERT_EQ(unwrapped.result, 0) << unwrapped.why;
    const wssetest::Doc inPlace(unwrapped.xml);
    EXPECT_EQ(inPlace.count("/env:Envelope/env:Header/*[local-name()='EncryptedHeader']"), 0);
    EXPECT_EQ(inPlace.count("/env:Envelope/env:Header/*[local-name()='Session' or local-name()='Account']"), 3);
}

TEST_F(TessaroXencTest, AStarNamesEachBlockOfItsNamespace)
{
    const int transport = platformTakes(TESSARO_XENC_RSA_OAEP) ? TESSARO_XENC_RSA_OAEP : TESSARO_XENC_RSA_1_5;
    tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES128_CBC, transport, TESSARO_XENC_REF_TOKEN);
    const char* const headers[] = {"{urn:h}*", nullptr};
    settings.headers = headers;
    const std::string sent = encrypt(settings, message("<h:Session xmlns:h=\"urn:h\">token-42</h:Session>"
                                                       "<h:Trace xmlns:h=\"urn:h\">trace-9</h:Trace>"
                                                       "<o:Session xmlns:o=\"urn:other\">other-session</o:Session>"));
    ASSERT_FALSE(sent.empty());
    for (const char* hidden : {"token-42", "trace-9"})
        EXPECT_EQ(sent.find(hidden), std::string::npos) << hidden;
    EXPECT_NE(sent.find("other-session"), std::string::npos);
    const Decrypted read = decrypt(settings, sent);
    ASSERT_EQ(read.result, 0) << read.why;
    EXPECT_EQ(wssetest::Doc(read.xml).count("/env:Envelope/env:Header/*[namespace-uri()='urn:h']"), 2);
}

// Each refusal on a GCM and a CBC message: the same result, the same why, and every step a message that
// decrypts takes, as often.
TEST_F(TessaroXencTest, EveryRefusalIsOneAnswerAfterTheSameSteps)
{
    const auto flipAt = [](long at) {
        return [at](std::string& bytes) { bytes[static_cast<size_t>(at < 0 ? static_cast<long>(bytes.size()) + at : at)] ^= 0x80; };
    };
    const auto cutText = [](const std::string& xml, int n, size_t keep) {
        const auto range = cipherValue(xml, n);
        return xml.substr(0, range.first + keep) + xml.substr(range.second);
    };
    for (int method : {TESSARO_XENC_AES128_GCM, TESSARO_XENC_AES256_CBC}) {
        const bool gcm = method == TESSARO_XENC_AES128_GCM;
        SCOPED_TRACE(gcm ? "GCM" : "CBC");
        // PKCS#1 v1.5 where the platform has no OAEP: its refusals must not tell either
        const int transport = platformTakes(TESSARO_XENC_RSA_OAEP) ? TESSARO_XENC_RSA_OAEP : TESSARO_XENC_RSA_1_5;
        const tessaro_xenc_t settings = keys_.settings(method, transport, TESSARO_XENC_REF_ISSUER_SERIAL);
        // CBC has no integrity of its own: a changed last block is refused only because it holds the
        // end of the Body's content. Were the content to end on a block, that block would be all
        // padding, and its noise, with 1 to 15 as its last byte, would leave as many characters of
        // noise behind the content sent, well-formed whenever they are text (1 message in 400).
        const std::string body = message("", "secret &amp; more and more");
        const std::string sent = encrypt(settings, body);
        const std::string forStranger = encrypt(keys_.settings(method, transport, TESSARO_XENC_REF_ISSUER_SERIAL, true), body);
        const Decrypted good = decrypt(settings, sent);
        ASSERT_EQ(good.result, 0) << good.why;
        // CipherValue 0 is the wrapped key's, 1 the Body's
        const auto strangerKey = cipherValue(forStranger, 0);
        const auto ownKey = cipherValue(sent, 0);
        const size_t dataLength = cipherValue(sent, 1).second - cipherValue(sent, 1).first;
        const struct {
            const char* attack;
            std::string xml;
        } attacks[] = {
            {"a ciphertext byte changed", withCipherBytes(sent, 1, flipAt(gcm ? 14 : 20))},
            {"the last byte changed (the tag, or the last block with the content's end)", withCipherBytes(sent, 1, flipAt(-1))},
            {"the byte before the last 16 changed (the padding's count under CBC)", withCipherBytes(sent, 1, flipAt(-17))},
            {"the IV changed", withCipherBytes(sent, 1, flipAt(0))},
            // under CBC the plaintext's first byte, '<', turned into a NUL, after which the parser reads nothing
            {"the IV changed to make the first byte a NUL", withCipherBytes(sent, 1, [](std::string& b) { b[0] ^= '<'; })},
            {"the CipherValue cut by a Base64 group", cutText(sent, 1, dataLength - 4)},
            {"the CipherValue cut in half", cutText(sent, 1, dataLength / 2)},
            {"the CipherValue cut to nothing", cutText(sent, 1, 0)},
            {"the data one block short", withCipherBytes(sent, 1, [](std::string& b) { b.resize(b.size() - 16); })},
            {"the key wrapped for another key, the reference still the own",
             sent.substr(0, ownKey.first) + forStranger.substr(strangerKey.first, strangerKey.second - strangerKey.first) +
                 sent.substr(ownKey.second)},
            {"the wrapped key changed", withCipherBytes(sent, 0, flipAt(100))},
            {"the wrapped key cut", cutText(sent, 0, 40)},
            {"a message for another certificate", forStranger},
        };
        for (const auto& a : attacks) {
            SCOPED_TRACE(a.attack);
            ASSERT_NE(a.xml, sent);
            const Decrypted read = decrypt(settings, a.xml);
            EXPECT_EQ(read.result, TESSARO_WSSE_FAILED_CHECK);
            EXPECT_EQ(read.why, "the message cannot be decrypted");
            EXPECT_TRUE(sameWork(read.work, good.work))
                << read.work.key_unwraps << read.work.random_keys << read.work.data_decodes << read.work.data_decrypts
                << read.work.plaintext_parses;
            // nothing decrypted is left in the message refused
            EXPECT_EQ(read.xml.find("secret"), std::string::npos);
        }
    }
}

// PKCS#1 v1.5 key transport is open to padding oracles: a message wrapping its key so is not decrypted
// unless the settings ask for it, and the own messages use it only when asked.
TEST_F(TessaroXencTest, Rsa15KeyTransportOnlyWhenAsked)
{
    tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES128_GCM, TESSARO_XENC_RSA_1_5, TESSARO_XENC_REF_TOKEN);
    const std::string plain = message();
    char *sent = nullptr, *out = nullptr;
    size_t sentLength = 0, outLength = 0;
    char why[256] = "";
    ASSERT_EQ(tessaro_xenc_encrypt(&settings, plain.data(), plain.size(), &sent, &sentLength, why, sizeof(why)), 0) << why;
    settings.accept_rsa_1_5 = 0;
    EXPECT_EQ(tessaro_xenc_decrypt(&settings, sent, sentLength, &out, &outLength, why, sizeof(why)), TESSARO_WSSE_INVALID);
    EXPECT_NE(std::string(why).find("rsa-1_5"), std::string::npos) << why;
    EXPECT_EQ(out, nullptr);
    settings.accept_rsa_1_5 = 1;
    ASSERT_EQ(tessaro_xenc_decrypt(&settings, sent, sentLength, &out, &outLength, why, sizeof(why)), 0) << why;
    EXPECT_NE(std::string(out, outLength).find("secret &amp; more"), std::string::npos);
    std::free(sent);
    std::free(out);

    tessaro_xenc_t byDefault;
    std::memset(&byDefault, 0, sizeof(byDefault));
    EXPECT_EQ(byDefault.key_transport, TESSARO_XENC_RSA_OAEP);
}

TEST_F(TessaroXencTest, WhatIsMalformedOrNotTakenIsInvalidNamingIt)
{
    const int transport = platformTakes(TESSARO_XENC_RSA_OAEP) ? TESSARO_XENC_RSA_OAEP : TESSARO_XENC_RSA_1_5;
    const tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES128_GCM, transport, TESSARO_XENC_REF_SKI);
    const std::string sent = encrypt(settings, message());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string xml = sent;
        const size_t at = xml.find(from);
        return at == std::string::npos ? std::string() : xml.replace(at, from.size(), to);
    };
    const struct {
        std::string xml;
        const char* why;
    } cases[] = {
        {replaced("xmlenc11#aes128-gcm", "xmlenc#tripledes-cbc"), "data encryption http://www.w3.org/2009/xmlenc#tripledes-cbc is not supported"},
        {replaced(transport == TESSARO_XENC_RSA_OAEP ? "rsa-oaep-mgf1p" : "rsa-1_5", "kw-aes128"),
         "key transport http://www.w3.org/2001/04/xmlenc#kw-aes128 is not supported"},
        {replaced("xmlenc#Content", "xmlenc#Other"), "type \"http://www.w3.org/2001/04/xmlenc#Other\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_FALSE(c.xml.empty());
        const Decrypted read = decrypt(settings, c.xml);
        EXPECT_EQ(read.result, TESSARO_WSSE_INVALID);
        EXPECT_NE(read.why.find(c.why), std::string::npos) << read.why;
    }
    // without the RetrievalMethod the EncryptedKey's ReferenceList still finds the key
    const Decrypted listed = decrypt(settings, replaced("ds:RetrievalMethod", "ds:Elsewhere"));
    EXPECT_EQ(listed.result, 0) << listed.why;
    // neither: no key for the data
    std::string orphan = replaced("ds:RetrievalMethod", "ds:Elsewhere");
    orphan.replace(orphan.find("<xenc:DataReference"), 19, "<xenc:KeyReference");
    const Decrypted unkeyed = decrypt(settings, orphan);
    EXPECT_EQ(unkeyed.result, TESSARO_WSSE_INVALID);
    EXPECT_NE(unkeyed.why.find("no EncryptedKey"), std::string::npos) << unkeyed.why;
    // a message without encryption comes out as it was
    const Decrypted plain = decrypt(settings, message());
    EXPECT_EQ(plain.result, 0);
    EXPECT_EQ(plain.work.key_unwraps, 0);
}

TEST_F(TessaroXencTest, ARequiredEncryptionRefusesABodyWithAnythingInTheClear)
{
    const int transport = platformTakes(TESSARO_XENC_RSA_OAEP) ? TESSARO_XENC_RSA_OAEP : TESSARO_XENC_RSA_1_5;
    tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES128_GCM, transport, TESSARO_XENC_REF_TOKEN);
    const std::string sealed = encrypt(settings, message());
    ASSERT_FALSE(sealed.empty());
    const size_t end = sealed.find("</env:Body>");
    const std::string fault = "<env:Fault><faultcode>env:Server</faultcode><faultstring>no</faultstring></env:Fault>";
    const struct {
        const char* label;
        std::string xml;
        int result;  // with encryption required; without, each one passes
    } cases[] = {
        {"encrypted", sealed, 0},
        {"plain", message(), TESSARO_WSSE_INVALID},
        {"empty", wssetest::envelope(wssetest::Soap11, ""), TESSARO_WSSE_INVALID},
        {"a plain element beside the encrypted", std::string(sealed).insert(end, "<m:more xmlns:m=\"urn:m\"/>"), TESSARO_WSSE_INVALID},
        {"a fault", wssetest::envelope(wssetest::Soap11, fault), 0},
        {"a fault beside the encrypted", std::string(sealed).insert(end, fault), TESSARO_WSSE_INVALID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        settings.require = 1;
        const Decrypted required = decrypt(settings, c.xml);
        EXPECT_EQ(required.result, c.result) << required.why;
        if (c.result != 0)
            EXPECT_EQ(required.why, "the Body must come encrypted");
        settings.require = 0;
        EXPECT_EQ(decrypt(settings, c.xml).result, 0);
    }
}

TEST(TessaroXencRecipientTest, AFileWithoutACertificateIsRefusedNamingIt)
{
    for (const char* file : {"signer.key", "missing.pem", "data.txt"}) {
        SCOPED_TRACE(file);
        tessaro_xenc_recipient_t* recipient = nullptr;
        char why[256] = "";
        EXPECT_EQ(tessaro_xenc_recipient_load(&recipient, (Data + file).c_str(), why, sizeof(why)), -1);
        EXPECT_EQ(recipient, nullptr);
        EXPECT_NE(std::string(why).find(file), std::string::npos) << why;
    }
}

} // namespace
