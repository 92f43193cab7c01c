// SPDX-License-Identifier: Apache-2.0
// WS-Security signatures python3-xmlsec makes, verified by the support
// library natively and under Wine: the signer's certificate carried in a
// BinarySecurityToken or an X509Data, or named through a SecurityTokenReference by issuer
// and serial, subject key identifier or thumbprint, each found among the
// trusted certificates; the signer made known; one byte of the signed Body
// changed, or a signer issued by a trusted certificate that is no CA, the
// message refused.

#include <gtest/gtest.h>

#include "PeerFolder.h"
#include "WsseTestSupport.h"

#include <cstring>
#include <memory>
#include <string>

using namespace wssetest;

namespace {

struct Verified {
    int result;
    std::string why;
    std::string subject;
};

// What the library makes of the message, with the settings that require a signature by a certificate of the trust.
Verified verified(const std::string& trust, const std::string& message)
{
    tessaro_wsse_t settings;
    std::memset(&settings, 0, sizeof(settings));
    settings.use = TESSARO_WSSE_VERIFY;
    char why[256] = "";
    Verified out{-1, "", ""};
    if (tessaro_wsse_trust_load(&settings.trust, trust.c_str(), why, sizeof(why)) != 0)
        return {-1, why, ""};
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(message.data(), static_cast<int>(message.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
    tessaro_wsse_identity_t identity;
    out.result = doc ? tessaro_wsse_verify_identity(&settings, doc.get(), 0, &identity, why, sizeof(why)) : -1;
    out.why = why;
    out.subject = out.result == 0 ? identity.subject : "";
    tessaro_wsse_trust_free(settings.trust);
    return out;
}

class TessaroWssePeerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { folder_ = new peertest::PeerFolder("wsse"); }
    void SetUp() override
    {
        if (folder_->run("/usr/bin/python3 -c 'import xmlsec, lxml'") != 0)
            GTEST_SKIP() << "no python3-xmlsec: " << folder_->log();
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    // The message python3-xmlsec signs with the key, naming the certificate in the form; "" when it fails.
    static std::string signedByPython(const std::string& form, const std::string& message, const std::string& key, const std::string& cert)
    {
        testsupport::writeBytes(folder_->path("plain.xml"), message);
        std::filesystem::remove(folder_->path("signed.xml"));
        const int status = folder_->run("/usr/bin/python3 " + folder_->source("tests/runtime/wsse_peer.py") + " " + form + " " +
                                        folder_->path("plain.xml") + " " + folder_->source(key) + " " + folder_->source(cert) + " " +
                                        folder_->path("signed.xml"));
        EXPECT_EQ(status, 0) << folder_->log();
        return status == 0 ? testsupport::readBytes(folder_->path("signed.xml")) : "";
    }

    static peertest::PeerFolder* folder_;
};

peertest::PeerFolder* TessaroWssePeerTest::folder_ = nullptr;

TEST_F(TessaroWssePeerTest, TheLibraryVerifiesWhatPythonXmlsecSignsInEachKeyInfoForm)
{
    const std::string wsse = "tests/runtime/data/wsse/";
    const std::string data = KELVANE_SOURCE_DIR "/" + wsse;
    const struct {
        const char* form;
        std::string key, cert, trust;
        const char* subject;  // nullptr: the signer is not trusted
    } cases[] = {
        {"token", wsse + "signer.key", wsse + "signer.pem", data + "signer.pem", "CN=signer"},
        {"certificate", wsse + "signer.key", wsse + "signer.pem", data + "signer.pem", "CN=signer"},
        {"issuer-serial", wsse + "signer.key", wsse + "signer.pem", data + "signer.pem", "CN=signer"},
        {"ski", wsse + "signer.key", wsse + "signer.pem", data + "signer.pem", "CN=signer"},
        {"thumbprint", wsse + "signer.key", wsse + "signer.pem", data + "signer.pem", "CN=signer"},
        // trusted through the authority that issued it
        {"token", wsse + "chain/issued.key", wsse + "chain/issued.pem", data + "chain/trust.pem", "CN=issued"},
        // issued by a trusted certificate that is no CA
        {"token", wsse + "chain/by-no-ca.key", wsse + "chain/by-no-ca.pem", data + "chain/trust.pem", nullptr},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.cert);
        // a Body of its own: a signature is taken once, and two made within a second would be alike
        const std::string body = "<m:Pay xmlns:m=\"urn:bank\"><to>alice</to><row>" + std::to_string(++row) + "</row></m:Pay>";
        const std::string message = signedByPython(c.form, envelope(Soap11, body), c.key, c.cert);
        ASSERT_NE(message, "");
        if (c.subject == nullptr) {
            const Verified untrusted = verified(c.trust, message);
            EXPECT_EQ(untrusted.result, TESSARO_WSSE_FAILED_AUTH) << untrusted.why;
            continue;
        }
        std::string tampered = message;
        tampered.replace(tampered.find("<to>alice"), 9, "<to>alicf");
        const Verified forged = verified(c.trust, tampered);
        EXPECT_EQ(forged.result, TESSARO_WSSE_FAILED_CHECK) << forged.why;
        const Verified good = verified(c.trust, message);
        EXPECT_EQ(good.result, 0) << good.why << "\n" << message;
        EXPECT_EQ(good.subject, c.subject);
    }
}

} // namespace
