// SPDX-License-Identifier: Apache-2.0
// A message both signed and encrypted, in either order: the second step's
// blocks go first in the one Security header the first step made, so that
// the receiver, taking the blocks in the order listed, checks the signature
// over the form it was made over. Taken in the other order, each fails; so
// does a header whose blocks were moved. Encryptions on both sides of the
// signature are taken the same way.

#include <gtest/gtest.h>

#include "XencTestSupport.h"

#include <memory>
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

// A header block a policy names is told apart as it came: in the clear (beside an encrypted one of
// the name too), encrypted, or not at all; a namespace alone names each of its blocks.
TEST_F(TessaroXencOrderTest, HeaderBlocksAreToldApartAsTheyCame)
{
    const int transport = platformTakes(TESSARO_XENC_RSA_OAEP) ? TESSARO_XENC_RSA_OAEP : TESSARO_XENC_RSA_1_5;
    const std::string session = "<x:Session xmlns:x=\"urn:x\">s-1</x:Session>", other = "<y:Other xmlns:y=\"urn:y\">o</y:Other>";
    const char* const named[] = {"{urn:x}Session", "{urn:y}*", "{urn:z}Absent", nullptr};
    const char* const sessionOnly[] = {"{urn:x}Session", nullptr};
    const char* const both[] = {"{urn:x}Session", "{urn:y}Other", nullptr};
    const struct {
        const char* name;
        const char* const* encrypted;  // the blocks encrypted (null: none)
        std::string added;             // put in the clear after
        const char* sealed;            // for each of named
    } rows[] = {{"all in the clear", nullptr, "", "001"},
                {"the session encrypted", sessionOnly, "", "101"},
                {"both encrypted", both, "", "111"},
                {"both encrypted, a session added in the clear", both, session, "011"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES128_GCM, transport, TESSARO_XENC_REF_ISSUER_SERIAL);
        settings.headers = row.encrypted;
        std::string why;
        std::string sent = encrypt(settings, wssetest::envelope(wssetest::Soap11, Body, session + other), &why);
        ASSERT_FALSE(sent.empty()) << why;
        sent.insert(sent.find("<env:Header>") + 12, row.added);
        unsigned char sealed[3] = {9, 9, 9};
        tessaro_xenc_steps_t steps{};
        steps.headers = named;
        steps.headers_sealed = sealed;
        const Decrypted read = onDoc(sent, [&](xmlDocPtr doc, tessaro_xenc_work_t* work, char* reason, size_t size) {
            return tessaro_xenc_open_doc(&settings, doc, &steps, work, reason, size);
        });
        ASSERT_EQ(read.result, 0) << read.why;
        EXPECT_EQ(std::string({static_cast<char>('0' + sealed[0]), static_cast<char>('0' + sealed[1]), static_cast<char>('0' + sealed[2])}),
                  row.sealed);
    }
}

// The first element of the document the path selects, or null.
xmlNodePtr firstOf(xmlDocPtr doc, const char* path)
{
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(xmlXPathNewContext(doc), xmlXPathFreeContext);
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> found(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path), context.get()), xmlXPathFreeObject);
    return found && found->nodesetval != nullptr && found->nodesetval->nodeNr > 0 ? found->nodesetval->nodeTab[0] : nullptr;
}

// The message with the EncryptedKey of the other's Security header and the EncryptedData of its Header
// added at the end of its own Security header, the data first or the key.
std::string withBlocksOf(const std::string& xml, const std::string& other, bool dataFirst)
{
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0), xmlFreeDoc);
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> from(xmlReadMemory(other.data(), static_cast<int>(other.size()), nullptr, nullptr, 0),
                                                        xmlFreeDoc);
    xmlNodePtr security = firstOf(doc.get(), "//*[local-name()='Security']");
    xmlNodePtr key = firstOf(from.get(), "//*[local-name()='Security']/*[local-name()='EncryptedKey']");
    xmlNodePtr data = firstOf(from.get(), "//*[local-name()='Header']/*[local-name()='EncryptedData']");
    if (security == nullptr || key == nullptr || data == nullptr)
        return "";
    key = xmlDocCopyNode(key, doc.get(), 1);
    data = xmlDocCopyNode(data, doc.get(), 1);
    xmlAddChild(security, dataFirst ? data : key);
    xmlAddChild(security, dataFirst ? key : data);
    xmlReconciliateNs(doc.get(), security);
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc.get(), &text, &size);
    std::string dumped(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    xmlFree(text);
    return dumped;
}

// Only one Signature of the Security header is checked: a second, over whatever it likes, is refused
// wherever it stands: in the open beside the first, or encrypted where the walk decrypts it after the
// first was checked (its EncryptedKey before it, or after it where the walk had passed it).
TEST_F(TessaroXencOrderTest, ASecondSignatureIsRefusedWhereverItStands)
{
    const int transport = platformTakes(TESSARO_XENC_RSA_OAEP) ? TESSARO_XENC_RSA_OAEP : TESSARO_XENC_RSA_1_5;
    const tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES128_GCM, transport, TESSARO_XENC_REF_ISSUER_SERIAL);
    std::string why;
    const std::string sent = wssetest::secure(signing_, wssetest::envelope(wssetest::Soap11, Body), &why);
    ASSERT_FALSE(sent.empty()) << why;
    // the second: the first over other bytes (its first digest changed)
    const size_t from = sent.find("<ds:Signature"), to = sent.find("</ds:Signature>") + 15;
    std::string second = sent.substr(from, to - from);
    const size_t digest = second.find("DigestValue>") + 12;
    second.replace(digest, 4, second.compare(digest, 4, "AAAA") == 0 ? "BBBB" : "AAAA");
    std::string beside = sent;
    beside.insert(to, second);
    // encrypted as a header block of an envelope of its own, where its namespaces are declared
    tessaro_xenc_t sealing = settings;
    const char* const signatures[] = {"{http://www.w3.org/2000/09/xmldsig#}Signature", nullptr};
    sealing.headers = signatures;
    const std::string carrier = encrypt(
        sealing, std::string("<e:Envelope xmlns:e=\"") + wssetest::Soap11 + "\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:wsse=\"" +
                     "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" xmlns:wsu=\"" +
                     "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\"><e:Header>" + second +
                     "</e:Header><e:Body><x/></e:Body></e:Envelope>",
        &why);
    ASSERT_FALSE(carrier.empty()) << why;
    const struct {
        const char* name;
        std::string xml;
        int result;
    } rows[] = {{"one", sent, 0},
                {"a second beside it", beside, TESSARO_WSSE_INVALID},
                {"a second encrypted, its key before it", withBlocksOf(sent, carrier, false), TESSARO_WSSE_INVALID},
                {"a second encrypted, its key after it", withBlocksOf(sent, carrier, true), TESSARO_WSSE_INVALID}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.xml.empty());
        const Opened opened = open(settings, row.xml);
        EXPECT_EQ(opened.done.result, row.result) << opened.done.why;
        EXPECT_EQ(opened.sealedAtCheck, 0);
        // decrypted whole and verified after, as a reader that checks last does
        const Decrypted plain = decrypt(settings, row.xml);
        ASSERT_EQ(plain.result, 0) << plain.why;
        tessaro_wsse_t fresh = checking_;
        ASSERT_EQ(tessaro_wsse_replay_new(&fresh.replay, 8), 0);
        char reason[256] = "";
        EXPECT_EQ(tessaro_wsse_verify(&fresh, plain.xml.data(), plain.xml.size(), 0, reason, sizeof(reason)), row.result) << reason;
        tessaro_wsse_replay_free(fresh.replay);
    }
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
