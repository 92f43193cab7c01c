// SPDX-License-Identifier: Apache-2.0
// A message both signed and encrypted, in either order: the second step's
// blocks go first in the one Security header the first step made, so that
// the receiver, taking the blocks in the order listed, checks the signature
// over the form it was made over. Taken in the other order, each fails; so
// does a header whose blocks were moved. Encryptions on both sides of the
// signature are taken the same way.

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
    // The message opened with the signature checked where the header lists it: the result, and whether
    // the Body was still encrypted when it was checked (-1: it was not reached).
    struct Opened {
        Decrypted done;
        int sealedAtCheck = -1;
    };
    Opened open(const tessaro_xenc_t& settings, const std::string& xml) const
    {
        Opened opened;
        // a memory of signatures of its own: the same message is verified again below
        tessaro_wsse_t own = checking_;
        EXPECT_EQ(tessaro_wsse_replay_new(&own.replay, 8), 0);
        struct Checking {
            const tessaro_wsse_t* settings;
            int* sealed;
        } checking = {&own, &opened.sealedAtCheck};
        tessaro_xenc_steps_t steps{};
        steps.context = &checking;
        steps.check = [](void* context, xmlDocPtr doc, char* why, size_t size) {
            const Checking* c = static_cast<const Checking*>(context);
            xmlChar* text = nullptr;
            int length = 0;
            xmlDocDumpMemory(doc, &text, &length);
            *c->sealed = std::string(reinterpret_cast<char*>(text), static_cast<size_t>(length)).find("12-3456") == std::string::npos;
            xmlFree(text);
            return tessaro_wsse_verify_doc(c->settings, doc, 0, why, size);
        };
        opened.done = onDoc(xml, [&](xmlDocPtr doc, tessaro_xenc_work_t* work, char* why, size_t size) {
            const int result = tessaro_xenc_open_doc(&settings, doc, &steps, work, why, size);
            EXPECT_EQ(steps.checked, result == 0 && opened.sealedAtCheck >= 0);
            return result;
        });
        tessaro_wsse_replay_free(own.replay);
        return opened;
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
            // the signature is checked as the blocks listed before it leave the Body
            const Opened walked = open(settings, sent);
            ASSERT_EQ(walked.done.result, 0) << walked.done.why;
            EXPECT_EQ(walked.sealedAtCheck, o.order == TESSARO_XENC_ENCRYPT_THEN_SIGN);
            EXPECT_NE(walked.done.xml.find("12-3456"), std::string::npos);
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

TEST_F(TessaroXencOrderTest, OnlyASignatureOfThisNodesHeaderIsChecked)
{
    const struct {
        const char* header;
        int reached;
    } rows[] = {{"", 0},
                {"<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\">"
                 "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></wsse:Security>",
                 1},
                {"<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\">"
                 "<xenc:ReferenceList xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\"/>"
                 "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></wsse:Security>",
                 1},
                // a header for another actor is not this node's to take
                {"<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
                 "env:actor=\"urn:other\"><ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></wsse:Security>"
                 "<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\">"
                 "<xenc:EncryptedKey xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\"/></wsse:Security>",
                 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.header);
        const tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES128_GCM, TESSARO_XENC_RSA_OAEP, TESSARO_XENC_REF_TOKEN);
        const Opened opened = open(settings, wssetest::envelope(wssetest::Soap11, Body, row.header));
        EXPECT_EQ(opened.sealedAtCheck >= 0, row.reached != 0);
    }
}

// Encrypted, signed, encrypted again: the header lists the second encryption, the signature, the
// first. Taken in that order the signature checks between the two; with its blocks moved it fails.
TEST_F(TessaroXencOrderTest, EncryptionsOnBothSidesOfTheSignatureAreTakenInTurn)
{
    const int transport = platformTakes(TESSARO_XENC_RSA_OAEP) ? TESSARO_XENC_RSA_OAEP : TESSARO_XENC_RSA_1_5;
    const tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES256_GCM, transport, TESSARO_XENC_REF_ISSUER_SERIAL);
    std::string why;
    const std::string sent = encrypt(settings, wssetest::secure(signing_, encrypt(settings, wssetest::envelope(wssetest::Soap11, Body), &why), &why), &why);
    ASSERT_FALSE(sent.empty()) << why;
    const wssetest::Doc doc(sent);
    ASSERT_EQ(doc.count("//wsse:Security"), 1);
    EXPECT_EQ(doc.count("//wsse:Security/ds:Signature/preceding-sibling::*[local-name()='EncryptedKey']"), 1);
    EXPECT_EQ(doc.count("//wsse:Security/ds:Signature/following-sibling::*[local-name()='EncryptedKey']"), 1);
    const Opened opened = open(settings, sent);
    ASSERT_EQ(opened.done.result, 0) << opened.done.why;
    EXPECT_EQ(opened.sealedAtCheck, 1);
    EXPECT_NE(opened.done.xml.find("12-3456"), std::string::npos);

    // the signature moved behind both encryptions is checked over the plain Body, which it does not cover
    std::string moved = sent;
    const size_t from = moved.find("<ds:Signature"), to = moved.find("</ds:Signature>") + 15;
    const std::string signature = moved.substr(from, to - from);
    moved.erase(from, to - from);
    moved.insert(moved.find("</wsse:Security>"), signature);
    const Opened reordered = open(settings, moved);
    EXPECT_EQ(reordered.done.result, TESSARO_WSSE_FAILED_CHECK) << reordered.done.why;
    EXPECT_EQ(reordered.sealedAtCheck, 0);
}

// Each encryption block walks the message for its data: a header of blocks without end would make the
// work grow with the square of the message, so more than the parts allowed are refused.
TEST_F(TessaroXencOrderTest, AHeaderOfEndlessEncryptionBlocksIsRefused)
{
    std::string blocks;
    for (int i = 0; i < 65; ++i)
        blocks += "<xenc:ReferenceList xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\"/>";
    const tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES128_GCM, TESSARO_XENC_RSA_OAEP, TESSARO_XENC_REF_TOKEN);
    for (const int count : {64, 65}) {
        SCOPED_TRACE(count);
        const std::string header = "<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\">" +
                                   blocks.substr(0, blocks.size() / 65 * static_cast<size_t>(count)) + "</wsse:Security>";
        const Decrypted read = decrypt(settings, wssetest::envelope(wssetest::Soap11, Body, header));
        EXPECT_EQ(read.result, count > 64 ? TESSARO_WSSE_INVALID : 0) << read.why;
    }
}

} // namespace
