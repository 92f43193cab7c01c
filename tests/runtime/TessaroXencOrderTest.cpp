// SPDX-License-Identifier: Apache-2.0
// A message both signed and encrypted, in either order: the second step's
// blocks go first in the one Security header the first step made, so that
// the receiver, taking the blocks in the order listed, checks the signature
// over the form it was made over. Taken in the other order, each fails.

#include <gtest/gtest.h>

#include "XencTestSupport.h"

#include <string>

using namespace xenctest;

namespace {

const char* const Body = "<m:pay xmlns:m=\"urn:m\"><m:account>12-3456</m:account></m:pay>";

class TessaroXencOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keys_.ok()) << keys_.why();
        char why[256] = "";
        ASSERT_EQ(tessaro_wsse_key_load(&signer_, (Data + "signer.key").c_str(), (Data + "signer.pem").c_str(), nullptr, why, sizeof(why)), 0)
            << why;
        ASSERT_EQ(tessaro_wsse_trust_load(&trust_, (Data + "signer.pem").c_str(), why, sizeof(why)), 0) << why;
        signing_.use = TESSARO_WSSE_SIGN | TESSARO_WSSE_TIMESTAMP;
        signing_.key = signer_;
        checking_.use = TESSARO_WSSE_VERIFY;
        checking_.trust = trust_;
    }
    void TearDown() override
    {
        tessaro_wsse_key_free(signer_);
        tessaro_wsse_trust_free(trust_);
    }
    // what verifying the message as it stands gives, with why
    int verify(const std::string& xml, std::string* why) const
    {
        char reason[256] = "";
        const int result = tessaro_wsse_verify(&checking_, xml.data(), xml.size(), 0, reason, sizeof(reason));
        *why = reason;
        return result;
    }
    Keys keys_;
    tessaro_wsse_key_t* signer_ = nullptr;
    tessaro_wsse_trust_t* trust_ = nullptr;
    tessaro_wsse_t signing_{};
    tessaro_wsse_t checking_{};
};

TEST_F(TessaroXencOrderTest, TheReceiverTakesTheBlocksInTheOrderListed)
{
    const struct {
        int order;
        int keyFirst;  // whether the EncryptedKey stands before the Signature
    } orders[] = {{TESSARO_XENC_SIGN_THEN_ENCRYPT, 1}, {TESSARO_XENC_ENCRYPT_THEN_SIGN, 0}};
    const int references[] = {TESSARO_XENC_REF_TOKEN, TESSARO_XENC_REF_ISSUER_SERIAL};
    const int transport = platformTakes(TESSARO_XENC_RSA_OAEP) ? TESSARO_XENC_RSA_OAEP : TESSARO_XENC_RSA_1_5;
    for (const auto& o : orders)
        for (const int reference : references) {
            SCOPED_TRACE(std::to_string(o.order) + " " + std::to_string(reference));
            const tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES128_GCM, transport, reference);
            const std::string plain = wssetest::envelope(wssetest::Soap11, Body);
            std::string why;
            std::string sent;
            if (o.order == TESSARO_XENC_SIGN_THEN_ENCRYPT)
                sent = encrypt(settings, wssetest::secure(signing_, plain, &why), &why);
            else
                sent = wssetest::secure(signing_, encrypt(settings, plain, &why), &why);
            ASSERT_FALSE(sent.empty()) << why;
            const wssetest::Doc doc(sent);
            // one Security header: a receiver refuses a message with two for it
            ASSERT_EQ(doc.count("//wsse:Security"), 1);
            EXPECT_EQ(doc.count("//wsse:Security/*[local-name()='EncryptedKey']"), 1);
            EXPECT_EQ(doc.count("//wsse:Security/ds:Signature"), 1);
            EXPECT_EQ(doc.count("//wsse:Security/ds:Signature/preceding-sibling::*[local-name()='EncryptedKey']"), o.keyFirst);
            EXPECT_EQ(sent.find("12-3456"), std::string::npos);
            const Decrypted parsed = onDoc(sent, [](xmlDocPtr d, tessaro_xenc_work_t*, char*, size_t) { return tessaro_xenc_signed_first(d); });
            EXPECT_EQ(parsed.result, o.order == TESSARO_XENC_ENCRYPT_THEN_SIGN);
            // in the order listed: the signature checks, and the Body comes back
            const Decrypted opened = decrypt(settings, sent);
            ASSERT_EQ(opened.result, 0) << opened.why;
            EXPECT_NE(opened.xml.find("12-3456"), std::string::npos);
            if (o.order == TESSARO_XENC_ENCRYPT_THEN_SIGN) {
                EXPECT_EQ(verify(sent, &why), 0) << why;
                EXPECT_EQ(verify(opened.xml, &why), TESSARO_WSSE_FAILED_CHECK);
            } else {
                EXPECT_EQ(verify(opened.xml, &why), 0) << why;
                EXPECT_EQ(verify(sent, &why), TESSARO_WSSE_FAILED_CHECK);
            }
        }
}

TEST_F(TessaroXencOrderTest, NeitherAnEncryptionNorAPlainMessageReadsAsSignedFirst)
{
    const struct {
        const char* header;
        int first;
    } rows[] = {{"", 0},
                {"<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\">"
                 "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></wsse:Security>",
                 1},
                {"<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\">"
                 "<xenc:ReferenceList xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\"/>"
                 "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></wsse:Security>",
                 0},
                // a header for another actor is not this node's to take
                {"<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
                 "env:actor=\"urn:other\"><ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></wsse:Security>"
                 "<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\">"
                 "<xenc:EncryptedKey xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\"/>"
                 "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></wsse:Security>",
                 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.header);
        const Decrypted parsed = onDoc(wssetest::envelope(wssetest::Soap11, Body, row.header),
                                       [](xmlDocPtr d, tessaro_xenc_work_t*, char*, size_t) { return tessaro_xenc_signed_first(d); });
        EXPECT_EQ(parsed.result, row.first);
    }
}

} // namespace
