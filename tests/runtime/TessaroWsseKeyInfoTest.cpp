// SPDX-License-Identifier: Apache-2.0
// A signature's KeyInfo may name the signer's certificate instead of
// carrying it: by issuer and serial, subject key identifier or SHA-1
// thumbprint, in a SecurityTokenReference or an X509Data. Each is resolved
// against the trusted certificates alone: a name of none of them is refused,
// and a stranger who signs and names a trusted certificate fails the check
// of the value. Algorithms not taken are refused as UnsupportedAlgorithm.

#include <gtest/gtest.h>

#include "WsseTestSupport.h"

#include <cstring>
#include <string>

using namespace wssetest;

namespace {

// Test data directory, joined by literal concatenation with the source directory macro; the
// helpers add a base name plus ".key" or ".pem".
const std::string Data = KELVANE_SOURCE_DIR "/tests/runtime/data/wsse/";
const std::string Secext = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const std::string Profile = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0";
const std::string Base64Binary = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";
// ValueType for thumbprint references. It comes from the 1.1 message security namespace, unlike
// the 1.0 profile URIs used for the subject key identifier.
const std::string Thumbprint = "http://docs.oasis-open.org/wss/oasis-wss-soap-message-security-1.1#ThumbprintSHA1";

// The names of the test data's certificates (openssl x509 -serial -fingerprint -ext subjectKeyIdentifier).
const std::string SignerSerial = "89238568711192006166521335146221223501688809711";
// The same base64 text serves both as a KeyIdentifier value and as X509SKI content, so both forms
// must resolve to the signer's certificate.
const std::string SignerSki = "5gHEj/tjdcZJroEgf3kUooQR6eQ=";
const std::string SignerThumbprint = "DU4ZjylR+aStPgrGOhEGobMGn9Y=";
// Identifier of the stranger's certificate. The signer-trusting checker holds no certificate with
// this identifier, so resolution must fail.
const std::string StrangerSki = "28a3NTzNEvH4xY+cmj+11ECx1jI=";

// Builds a SecurityTokenReference holding one KeyIdentifier. The fragment declares the wsse prefix
// itself, so it parses wherever namedBy puts it.
std::string keyIdentifier(const std::string& type, const std::string& value)
{
    return "<wsse:SecurityTokenReference xmlns:wsse=\"" + Secext + "\"><wsse:KeyIdentifier EncodingType=\"" + Base64Binary + "\" ValueType=\"" + type + "\">" + value +
           "</wsse:KeyIdentifier></wsse:SecurityTokenReference>";
}

// Uses the ds prefix without declaring it, so the fragment only parses inside the signed message's
// KeyInfo, where ds is already in scope.
std::string issuerSerial(const std::string& issuer, const std::string& serial)
{
    return "<ds:X509Data><ds:X509IssuerSerial><ds:X509IssuerName>" + issuer + "</ds:X509IssuerName><ds:X509SerialNumber>" + serial +
           "</ds:X509SerialNumber></ds:X509IssuerSerial></ds:X509Data>";
}

std::string inReference(const std::string& content)
{
    return "<wsse:SecurityTokenReference xmlns:wsse=\"" + Secext + "\">" + content + "</wsse:SecurityTokenReference>";
}

// Settings that sign with the test data's key of the name given and trust the certificate named.
tessaro_wsse_t settings(const std::string& signer, const std::string& trusted)
{
    // Zeroed so any member not set below, such as the replay memory, stays empty.
    tessaro_wsse_t value;
    std::memset(&value, 0, sizeof(value));
    // Both signing and verifying, so one value can act as the signing side or the checking side of
    // a case.
    value.use = TESSARO_WSSE_SIGN | TESSARO_WSSE_VERIFY;
    char why[256] = "";
    // EXPECT rather than ASSERT: gtest's fatal assertions need a void function, and this helper
    // returns a value. A failed load is reported and the test carries on.
    EXPECT_EQ(tessaro_wsse_key_load(&value.key, (Data + signer + ".key").c_str(), (Data + signer + ".pem").c_str(), nullptr, why, sizeof(why)),
              0)
        << why;
    EXPECT_EQ(tessaro_wsse_trust_load(&value.trust, (Data + trusted + ".pem").c_str(), why, sizeof(why)), 0) << why;
    return value;
}

// Frees only what settings loaded: the key and the trusted certificates.
void release(tessaro_wsse_t& value)
{
    tessaro_wsse_key_free(value.key);
    tessaro_wsse_trust_free(value.trust);
}

// A message the signer signs, its BinarySecurityToken taken out and its KeyInfo's content replaced.
std::string namedBy(const tessaro_wsse_t& signer, const std::string& keyInfo)
{
    // Signed with the embedded certificate, which is then removed so the verifier can only go by
    // the reference put in its place.
    std::string message = secure(signer, envelope(Soap11, "<m:Pay xmlns:m=\"urn:bank\"><to>alice</to></m:Pay>"));
    const std::size_t token = message.find("<wsse:BinarySecurityToken");
    // 27 is the length of "</wsse:BinarySecurityToken>". The erase runs from the opening tag
    // through the closing tag.
    message.erase(token, message.find("</wsse:BinarySecurityToken>") + 27 - token);
    // Starts just past the '>' of the KeyInfo start tag, so its attributes stay and everything up
    // to the closing tag is replaced.
    const std::size_t from = message.find('>', message.find("<ds:KeyInfo")) + 1;
    message.replace(from, message.find("</ds:KeyInfo>") - from, keyInfo);
    return message;
}

int verify(const tessaro_wsse_t& checker, const std::string& message, std::string& why)
{
    char reason[256] = "";
    // The reason is copied out so that each failing expectation prints why.
    const int result = tessaro_wsse_verify(&checker, message.data(), message.size(), 0, reason, sizeof(reason));
    why = reason;
    return result;
}

TEST(TessaroWsseKeyInfoTest, ACertificateNamedIsResolvedAgainstTheTrustedOnes)
{
    // signer trusts itself; stranger signs with its own key but trusts the signer; strangerTrusted
    // signs as the signer but trusts only the stranger, and is used as a checker.
    tessaro_wsse_t signer = settings("signer", "signer"), stranger = settings("stranger", "signer"),
                   strangerTrusted = settings("signer", "stranger");
    const struct {
        const char* what;
        // References to the settings above, which outlive the loop that uses them.
        const tessaro_wsse_t& signs;
        const tessaro_wsse_t& checks;
        std::string keyInfo;
        int result;
    } cases[] = {
        {"thumbprint", signer, signer, keyIdentifier(Thumbprint, SignerThumbprint), 0},
        {"subject key identifier", signer, signer, keyIdentifier(Profile + "#X509SubjectKeyIdentifier", SignerSki), 0},
        {"issuer and serial in a reference", signer, signer, inReference(issuerSerial("CN=signer", SignerSerial)), 0},
        {"issuer and serial", signer, signer, issuerSerial("CN = signer", SignerSerial), 0},
        {"X509SKI", signer, signer, "<ds:X509Data><ds:X509SKI>" + SignerSki + "</ds:X509SKI></ds:X509Data>", 0},
        // names of no trusted certificate
        {"a stranger's identifier", signer, signer, keyIdentifier(Profile + "#X509SubjectKeyIdentifier", StrangerSki),
         TESSARO_WSSE_SECURITY_TOKEN},
        {"another serial", signer, signer, issuerSerial("CN=signer", SignerSerial + "1"), TESSARO_WSSE_SECURITY_TOKEN},
        {"another issuer", signer, signer, issuerSerial("CN=stranger", SignerSerial), TESSARO_WSSE_SECURITY_TOKEN},
        {"the signer, untrusted", signer, strangerTrusted, keyIdentifier(Thumbprint, SignerThumbprint), TESSARO_WSSE_SECURITY_TOKEN},
        {"an unknown identifier", signer, signer, keyIdentifier(Profile + "#Other", SignerThumbprint), TESSARO_WSSE_SECURITY_TOKEN},
        // a stranger signs and names a trusted certificate: its key does not make that signature
        {"a stranger naming the trusted", stranger, signer, keyIdentifier(Thumbprint, SignerThumbprint), TESSARO_WSSE_FAILED_CHECK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = namedBy(c.signs, c.keyInfo);
        std::string why;
        EXPECT_EQ(verify(c.checks, message, why), c.result) << why;
    }
    release(signer);
    release(stranger);
    release(strangerTrusted);
}

TEST(TessaroWsseKeyInfoTest, AlgorithmsNotTakenAreUnsupported)
{
    tessaro_wsse_t signer = settings("signer", "signer");
    const struct {
        const char* taken;
        const char* instead;
    } cases[] = {
        {"http://www.w3.org/2001/04/xmlenc#sha256", "http://www.w3.org/2001/04/xmlenc#sha512"},
        {"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512"},
        {"<ds:Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>",
         "<ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"},
        {"<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>",
         "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instead);
        // A fresh message for each case, since the replacement below changes it.
        std::string message = secure(signer, envelope(Soap11, "<m:Pay xmlns:m=\"urn:bank\"/>"));
        const std::size_t at = message.find(c.taken);
        // Fatal if the expected algorithm text is absent; otherwise the message would go through
        // unchanged and the case would test nothing.
        ASSERT_NE(at, std::string::npos) << message;
        // Only the first occurrence is swapped. The signature is not recomputed, so the expected
        // result requires the algorithm refusal to come before any check of the value.
        message.replace(at, std::strlen(c.taken), c.instead);
        std::string why;
        EXPECT_EQ(verify(signer, message, why), TESSARO_WSSE_UNSUPPORTED_ALGORITHM) << why;
        const char* ns = nullptr;
        // The result code maps to the wsse:UnsupportedAlgorithm fault. The namespace returned
        // through ns is not checked here.
        EXPECT_STREQ(tessaro_wsse_fault_code(TESSARO_WSSE_UNSUPPORTED_ALGORITHM, &ns), "wsse:UnsupportedAlgorithm");
    }
    release(signer);
}

} // namespace
