// SPDX-License-Identifier: Apache-2.0
// XML Signatures of WS-Security against an independent implementation: the
// xmlsec1 command verifies what the support library signs, and the library
// verifies what xmlsec1 signs. Every way a signed message can be bad is
// refused with its fault: other bytes than were signed, a signed Body moved
// away and another put in its place, an Id twice, an expired Timestamp, a
// signer nobody trusts, transforms that could sign other bytes.
// Keys and certificates are made for the run by the openssl command.

#include <gtest/gtest.h>

#include "WsseTestSupport.h"
#include "tessaro_wsse_xml.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace wssetest;
namespace fs = std::filesystem;

namespace {

// The wsu namespace carries the Id attributes on Body and Timestamp. xmlsec1 is also told that
// Timestamp elements of this namespace hold ids.
const std::string Utility = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
// The wsse namespace is used for the Security header in xmlsec1 templates and in the hand-made bad
// messages.
const std::string Secext = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";

// One temporary directory of keys serves every test in the suite. It is made once in
// SetUpTestSuite and removed in TearDownTestSuite.
class TessaroWsseSignatureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id in the name keeps runs of the test binary started at once from sharing or
        // removing each other's keys.
        dir_ = fs::temp_directory_path() / ("kelvane-wsse-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The command makes self-signed certificates signer, other and authority. It also makes
        // issued, signed by authority; locked.key, the signer key encrypted with "opensesame"; and
        // both.pem, the signer key followed by its certificate. The steps are joined with &&, so
        // the first failure stops the rest and makes the status nonzero.
        const std::string make = "cd " + dir_.string() +
                                 " && openssl req -x509 -newkey rsa:2048 -nodes -keyout signer.key -out signer.pem -days 30 -subj /CN=signer"
                                 " && openssl req -x509 -newkey rsa:2048 -nodes -keyout other.key -out other.pem -days 30 -subj /CN=other"
                                 " && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 30 -subj /CN=authority"
                                 " && openssl req -newkey rsa:2048 -nodes -keyout issued.key -out issued.csr -subj /CN=issued"
                                 " && openssl x509 -req -in issued.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out issued.pem -days 30"
                                 " && openssl pkey -in signer.key -aes256 -passout pass:opensesame -out locked.key"
                                 " && cat signer.key signer.pem > both.pem";
        // All openssl output goes to openssl.log in the directory, keeping the test log short.
        ASSERT_EQ(std::system(("(" + make + ") >" + path("openssl.log") + " 2>&1").c_str()), 0) << "openssl could not make the test keys";
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // Every file the tests use lives in this directory; the name is joined to it.
    static std::string path(const char* name) { return (dir_ / name).string(); }

    // Settings that sign with the key (and certificate) given and trust the PEM given.
    tessaro_wsse_t signing(const char* key, const char* cert, const char* trust, int method = TESSARO_WSSE_RSA_SHA256,
                           int digest = TESSARO_WSSE_DIGEST_SHA256)
    {
        // Zeroing first leaves every field not set below (flags, callbacks, encryption) at zero.
        tessaro_wsse_t value;
        std::memset(&value, 0, sizeof(value));
        // Signing and verifying are both on, so the same settings secure a message and then check
        // it.
        value.use = TESSARO_WSSE_SIGN | TESSARO_WSSE_VERIFY;
        value.signature_method = method;
        value.digest_method = digest;
        char why[256] = "";
        // cert is nullptr when the key file carries its own certificate, as both.pem does. EXPECT
        // rather than ASSERT lets the test go on with what was loaded.
        EXPECT_EQ(tessaro_wsse_key_load(&value.key, path(key).c_str(), cert ? path(cert).c_str() : nullptr, nullptr, why, sizeof(why)), 0) << why;
        EXPECT_EQ(tessaro_wsse_trust_load(&value.trust, path(trust).c_str(), why, sizeof(why)), 0) << why;
        return value;
    }
    // The key and the trust are the only things signing() allocates; nothing else in the settings
    // is freed here.
    void release(tessaro_wsse_t& value)
    {
        tessaro_wsse_key_free(value.key);
        tessaro_wsse_trust_free(value.trust);
    }

    static std::string write(const std::string& name, const std::string& text)
    {
        // The unnamed stream is flushed and closed at the end of this statement, so the file is
        // complete before xmlsec1 reads it.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return path(name.c_str());
    }
    static std::string read(const std::string& name)
    {
        // The whole file is read in binary. A missing file gives an empty string.
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // xmlsec1 on the message (ids: wsu:Id of Body and Timestamp), its exit status.
    static int xmlsec(const std::string& arguments, const std::string& message, const char* ns = Soap11)
    {
        // Every call overwrites message.xml, so the message is always the one just given.
        const std::string file = write("message.xml", message);
        // xmlsec1 is told that the attribute Id on the envelope's Body and on wsu:Timestamp holds
        // ids, so references like #B resolve.
        const std::string command = "xmlsec1 " + arguments + " --id-attr:Id " + ns + ":Body --id-attr:Id " + Utility +
                                    ":Timestamp " + file + " >" + path("xmlsec.log") + " 2>&1";
        // Only zero or nonzero matters to callers; the status is not decoded.
        return std::system(command.c_str());
    }

    // What xmlsec1 signs: a template over the envelope's Body (and Timestamp when it has one) with the
    // signature's method and digest, the certificate in an X509Data (or what x509 asks xmlsec1 to name it by).
    static std::string signedByXmlsec(const std::string& timestamp, const std::string& body, const std::string& method,
                                      const std::string& digest, const char* key = "signer.key", const char* cert = "signer.pem",
                                      bool referTimestamp = true, const std::string& transforms = "",
                                      const std::string& x509 = "<ds:X509Data/>")
    {
        // A Reference to #id uses exclusive c14n unless transforms are given. Its DigestValue is
        // empty for xmlsec1 to fill.
        auto reference = [&](const char* id) {
            return "<ds:Reference URI=\"#" + std::string(id) + "\"><ds:Transforms>" +
                   (transforms.empty() ? "<ds:Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>" : transforms) +
                   "</ds:Transforms><ds:DigestMethod Algorithm=\"" + digest + "\"/><ds:DigestValue/></ds:Reference>";
        };
        // The template puts the Timestamp, when given, before the Signature. Only the Body is
        // referenced when the timestamp is empty or referTimestamp is false, which leaves a
        // present Timestamp unsigned.
        const std::string header =
            "<wsse:Security xmlns:wsse=\"" + Secext + "\" xmlns:wsu=\"" + Utility + "\" env:mustUnderstand=\"1\">" + timestamp +
            "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
            "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
            "<ds:SignatureMethod Algorithm=\"" + method + "\"/>" + reference("B") +
            (timestamp.empty() || !referTimestamp ? "" : reference("T")) +
            "</ds:SignedInfo><ds:SignatureValue/><ds:KeyInfo>" + x509 + "</ds:KeyInfo></ds:Signature></wsse:Security>";
        std::string message = envelope(Soap11, body, header);
        // This finds the Body tag exactly as "<env:Body>" (10 characters) and gives it wsu:Id "B",
        // the id the Body reference points at.
        message.replace(message.find("<env:Body>"), 10, "<env:Body xmlns:wsu=\"" + Utility + "\" wsu:Id=\"B\">");
        const std::string file = write("template.xml", message);
        // --privkey-pem takes the key and its certificate, so xmlsec1 can fill the KeyInfo's
        // X509Data from that certificate.
        const std::string command = "xmlsec1 --sign --privkey-pem " + path(key) + "," + path(cert) + " --id-attr:Id " +
                                    Soap11 + ":Body --id-attr:Id " + Utility + ":Timestamp --output " + path("signed.xml") +
                                    " " + file + " >" + path("xmlsec.log") + " 2>&1";
        // The signed message is read even when signing failed, so the case goes on after the
        // reported failure.
        EXPECT_EQ(std::system(command.c_str()), 0) << read("xmlsec.log");
        return read("signed.xml");
    }

    // Created lies createdAgo seconds before now and Expires expiresIn seconds after; negative
    // values move them the other way. For example, (900, -600) was created 15 minutes ago and
    // expired 10 minutes ago, while (-3600, 7200) is created an hour ahead.
    static std::string timestamp(long createdAgo, long expiresIn)
    {
        // Each buffer has room for a time such as 2020-01-01T00:00:00Z and its closing NUL.
        char created[21], expires[21];
        tessaro_wsse_time_text(std::time(nullptr) - createdAgo, created);
        tessaro_wsse_time_text(std::time(nullptr) + expiresIn, expires);
        return std::string("<wsu:Timestamp wsu:Id=\"T\"><wsu:Created>") + created + "</wsu:Created><wsu:Expires>" + expires +
               "</wsu:Expires></wsu:Timestamp>";
    }

    // one without Expires
    static std::string timestamp(long createdAgo)
    {
        char created[21];
        tessaro_wsse_time_text(std::time(nullptr) - createdAgo, created);
        return std::string("<wsu:Timestamp wsu:Id=\"T\"><wsu:Created>") + created + "</wsu:Created></wsu:Timestamp>";
    }

    // unsignedFaults is passed through to tessaro_wsse_verify. The reason is copied out only when
    // the caller asks for it.
    static int verify(const tessaro_wsse_t& value, const std::string& message, std::string* why = nullptr, int unsignedFaults = 0)
    {
        char reason[256] = "";
        const int result = tessaro_wsse_verify(&value, message.data(), message.size(), unsignedFaults, reason, sizeof(reason));
        if (why != nullptr)
            *why = reason;
        return result;
    }

    static fs::path dir_;
};

fs::path TessaroWsseSignatureTest::dir_;

// These algorithm URIs go into xmlsec1 templates; the library's own signing uses the numeric
// methods instead.
const char* const RsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
const char* const RsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
const char* const Sha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
const char* const Sha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
// The same Body is used wherever a test needs no distinct one.
const std::string Body = "<m:Pay xmlns:m=\"urn:bank\"><to>alice</to><amount>10</amount></m:Pay>";

// Each case signs with the library and checks the result three ways: xmlsec1 accepts it, the
// library accepts it, and xmlsec1 refuses it under another certificate.
TEST_F(TessaroWsseSignatureTest, Xmlsec1VerifiesWhatWeSign)
{
    const struct {
        int method, digest, extra;
        const char* ns;
        const char* key;
        const char* cert;
    } cases[] = {
        {TESSARO_WSSE_RSA_SHA256, TESSARO_WSSE_DIGEST_SHA256, TESSARO_WSSE_TIMESTAMP, Soap11, "signer.key", "signer.pem"},
        {TESSARO_WSSE_RSA_SHA1, TESSARO_WSSE_DIGEST_SHA1, TESSARO_WSSE_TIMESTAMP, Soap11, "signer.key", "signer.pem"},
        {TESSARO_WSSE_RSA_SHA256, TESSARO_WSSE_DIGEST_SHA1, TESSARO_WSSE_TIMESTAMP_OPTIONAL, Soap12, "signer.key", "signer.pem"},
        {TESSARO_WSSE_RSA_SHA1, TESSARO_WSSE_DIGEST_SHA256, TESSARO_WSSE_TIMESTAMP | TESSARO_WSSE_USERNAME_TOKEN, Soap12,
         "both.pem", nullptr},
    };
    // The cases cross both methods with both digests, over SOAP 1.1 and 1.2.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ns) + " method " + std::to_string(c.method) + " digest " + std::to_string(c.digest));
        // The trust is always signer.pem, the certificate of the signer key in every case.
        tessaro_wsse_t value = signing(c.key, c.cert, "signer.pem", c.method, c.digest);
        // extra adds a required or optional Timestamp, and in the fourth case a username token as
        // well.
        value.use |= c.extra;
        // the token that goes with the fourth is checked too: its user and password are empty
        value.password_of = [](void*, const char*, char* password, size_t) -> int { return password[0] = '\0'; };
        const std::string message = secure(value, envelope(c.ns, Body, "<h:Trace xmlns:h=\"urn:h\">1</h:Trace>"));
        ASSERT_NE(message, "");
        // xmlsec1 is given only the signer certificate, so its check does not depend on the
        // library.
        EXPECT_EQ(xmlsec("--verify --pubkey-cert-pem " + path("signer.pem"), message, c.ns), 0) << read("xmlsec.log");
        EXPECT_EQ(verify(value, message), 0);
        const Doc doc(message);
        // TESSARO_WSSE_TIMESTAMP_OPTIONAL gives one Reference, to the Body; the other cases give
        // two, to the Body and the Timestamp.
        EXPECT_EQ(doc.count("//ds:Reference"), (c.extra & TESSARO_WSSE_TIMESTAMP_OPTIONAL) ? 1 : 2);
        // a key that is not the certificate's fails the independent check
        EXPECT_NE(xmlsec("--verify --pubkey-cert-pem " + path("other.pem"), message, c.ns), 0);
        release(value);
    }
}

// xmlsec1 signs each message, with and without a Timestamp, and the library verifies it.
TEST_F(TessaroWsseSignatureTest, WeVerifyWhatXmlsec1Signs)
{
    const struct {
        const char* method;
        const char* digest;
        const char* key;
        const char* cert;
        const char* trust;
    } cases[] = {
        {RsaSha256, Sha256, "signer.key", "signer.pem", "signer.pem"},
        {RsaSha1, Sha1, "signer.key", "signer.pem", "signer.pem"},
        {RsaSha256, Sha1, "signer.key", "signer.pem", "signer.pem"},
        // trusted through the authority that issued it
        {RsaSha256, Sha256, "issued.key", "issued.pem", "ca.pem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.digest + " " + c.cert);
        // The local settings always hold the signer key; only the trust differs, so the issued
        // certificate is trusted through ca.pem.
        tessaro_wsse_t value = signing("signer.key", "signer.pem", c.trust);
        std::string why;
        // The Timestamp was created 5 seconds ago and expires in 300.
        EXPECT_EQ(verify(value, signedByXmlsec(timestamp(5, 300), Body, c.method, c.digest, c.key, c.cert), &why), 0) << why;
        const std::string untimed = signedByXmlsec("", Body, c.method, c.digest, c.key, c.cert);
        // Without a Timestamp the message is refused as invalid until the Timestamp is made
        // optional below.
        EXPECT_EQ(verify(value, untimed, &why), TESSARO_WSSE_INVALID) << why;
        value.use |= TESSARO_WSSE_TIMESTAMP_OPTIONAL;
        EXPECT_EQ(verify(value, untimed, &why), 0) << why;
        release(value);
    }
}

// xmlsec1 names its certificate in the X509Data by issuer and serial, or by subject key identifier,
// in place of carrying it: each is found among the trusted certificates, and a name of one not
// trusted is refused.
TEST_F(TessaroWsseSignatureTest, WeVerifyWhatXmlsec1SignsNamingItsCertificate)
{
    // result is 0 when the named certificate is among the trusted ones, otherwise a security token
    // error.
    const struct {
        const char* x509;
        const char* key;
        const char* cert;
        int result;
    } cases[] = {
        {"<ds:X509Data><ds:X509IssuerSerial/></ds:X509Data>", "signer.key", "signer.pem", 0},
        {"<ds:X509Data><ds:X509SKI/></ds:X509Data>", "signer.key", "signer.pem", 0},
        {"<ds:X509Data><ds:X509IssuerSerial/></ds:X509Data>", "other.key", "other.pem", TESSARO_WSSE_SECURITY_TOKEN},
        {"<ds:X509Data><ds:X509SKI/></ds:X509Data>", "other.key", "other.pem", TESSARO_WSSE_SECURITY_TOKEN},
    };
    // row makes each Body different, so no two signatures in the loop are the same.
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x509) + " " + c.cert);
        tessaro_wsse_t value = signing("signer.key", "signer.pem", "signer.pem");
        // a Body of its own: xmlsec1 signs alike within a second, and a signature is taken once
        const std::string body = "<m:Pay xmlns:m=\"urn:bank\"><to>" + std::to_string(++row) + "</to></m:Pay>";
        const std::string message = signedByXmlsec(timestamp(5, 300), body, RsaSha256, Sha256, c.key, c.cert, true, "", c.x509);
        // No X509Certificate is present, so the library can only find the signer by the name
        // xmlsec1 wrote.
        EXPECT_EQ(Doc(message).count("//ds:X509Certificate"), 0) << message;
        std::string why;
        // other.pem is not in the trust, so its name matches no certificate and the token error
        // comes before any trust check.
        EXPECT_EQ(verify(value, message, &why), c.result) << why << message;
        release(value);
    }
}

// One well-signed message is changed in many ways, next to messages xmlsec1 signs badly on
// purpose. Each must be refused with its own result, a reason and a fault code.
TEST_F(TessaroWsseSignatureTest, BadMessagesAreRefusedWithTheirFault)
{
    // Timestamps are required, so the library adds one when it secures the good message.
    tessaro_wsse_t value = signing("signer.key", "signer.pem", "signer.pem");
    value.use |= TESSARO_WSSE_TIMESTAMP;
    const std::string good = secure(value, envelope(Soap11, Body));
    // The good message verifies before it is changed. This shows that each refusal below comes
    // from the change.
    ASSERT_EQ(verify(value, good), 0);
    // Only the first occurrence is replaced. When the text is not found, a failure is reported and
    // the text comes back unchanged.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // 11 is the length of "</env:Body>", so signedBody covers the whole element, start tag and
    // attributes included.
    const std::size_t bodyStart = good.find("<env:Body"), bodyEnd = good.find("</env:Body>") + 11;
    const std::string signedBody = good.substr(bodyStart, bodyEnd - bodyStart);
    // the signed Body moved into a header of its own, another Body in its place
    const std::string wrapped =
        replaced(replaced(good, signedBody, "<env:Body><m:Pay xmlns:m=\"urn:bank\"><to>mallory</to><amount>9999</amount></m:Pay></env:Body>"),
                 "<env:Header>", "<env:Header><w:Wrapper xmlns:w=\"urn:w\">" + signedBody + "</w:Wrapper>");
    // the same, the other Body carrying the signed one's Id too
    const std::string twice = replaced(wrapped, "<env:Body>", "<env:Body xmlns:wsu=\"" + Utility + "\" wsu:Id=\"Body\">");
    // The case below flips the eighth base64 character between A and B, changing the signature
    // value by one character.
    const std::string signature = Doc(good).text("//ds:SignatureValue");
    const struct {
        const char* name;
        std::string message;
        int result;
    } cases[] = {
        {"other bytes in the Body", replaced(good, "<amount>10<", "<amount>11<"), TESSARO_WSSE_FAILED_CHECK},
        {"a Body moved away", wrapped, TESSARO_WSSE_FAILED_CHECK},
        {"an Id twice", twice, TESSARO_WSSE_INVALID},
        {"another signature value", replaced(good, signature.substr(0, 8), signature.substr(0, 7) + (signature[7] == 'A' ? "B" : "A")),
         TESSARO_WSSE_FAILED_CHECK},
        {"other bytes in the Timestamp", replaced(good, "Expires>20", "Expires>21"), TESSARO_WSSE_FAILED_CHECK},
        {"no Security header", envelope(Soap11, Body), TESSARO_WSSE_INVALID},
        {"no signature", envelope(Soap11, Body, "<wsse:Security xmlns:wsse=\"" + Secext + "\"/>"), TESSARO_WSSE_INVALID},
        {"two Security headers", replaced(good, "<env:Header>", "<env:Header><wsse:Security xmlns:wsse=\"" + Secext + "\"/>"),
         TESSARO_WSSE_INVALID},
        {"a DTD", replaced(good, "<env:Envelope", "<!DOCTYPE env:Envelope []><env:Envelope"), TESSARO_WSSE_INVALID},
        {"no XML", "<env:Envelope", TESSARO_WSSE_INVALID},
        {"an expired Timestamp", signedByXmlsec(timestamp(900, -600), Body, RsaSha256, Sha256), TESSARO_WSSE_EXPIRED},
        {"a Timestamp from the future", signedByXmlsec(timestamp(-3600, 7200), Body, RsaSha256, Sha256), TESSARO_WSSE_EXPIRED},
        // without Expires a Timestamp is taken for the freshness (300 seconds and the skew), not for ever
        {"a Timestamp of 2020 without Expires",
         signedByXmlsec("<wsu:Timestamp wsu:Id=\"T\"><wsu:Created>2020-01-01T00:00:00Z</wsu:Created></wsu:Timestamp>", Body, RsaSha256,
                        Sha256),
         TESSARO_WSSE_EXPIRED},
        {"a Timestamp without Expires, 15 minutes old", signedByXmlsec(timestamp(900), Body, RsaSha256, Sha256),
         TESSARO_WSSE_EXPIRED},
        {"a Timestamp not signed", signedByXmlsec(timestamp(5, 300), Body, RsaSha256, Sha256, "signer.key", "signer.pem", false),
         TESSARO_WSSE_FAILED_CHECK},
        {"a signer nobody trusts", signedByXmlsec(timestamp(5, 300), Body, RsaSha256, Sha256, "other.key", "other.pem"),
         TESSARO_WSSE_FAILED_AUTH},
        {"an enveloped-signature transform",
         signedByXmlsec(timestamp(5, 300), Body, RsaSha256, Sha256, "signer.key", "signer.pem", true,
                        "<ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
                        "<ds:Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"),
         TESSARO_WSSE_UNSUPPORTED_ALGORITHM},
        {"a SHA-512 digest", signedByXmlsec(timestamp(5, 300), Body, RsaSha256, "http://www.w3.org/2001/04/xmlenc#sha512"),
         TESSARO_WSSE_UNSUPPORTED_ALGORITHM},
        {"an RSA-SHA512 signature", signedByXmlsec(timestamp(5, 300), Body, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512", Sha256),
         TESSARO_WSSE_UNSUPPORTED_ALGORITHM},
        {"a reference outside the message", replaced(good, "URI=\"#Body\"", "URI=\"http://example.invalid/x\""), TESSARO_WSSE_INVALID},
        {"a token reference to no token", replaced(good, "URI=\"#X509\"", "URI=\"#Body\""), TESSARO_WSSE_SECURITY_TOKEN},
        {"a token that is no certificate", replaced(good, "\">MII", "\">AAAA"), TESSARO_WSSE_SECURITY_TOKEN},
    };
    // Every refusal must carry a reason and map to a SOAP fault code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(verify(value, c.message, &why), c.result) << why;
        EXPECT_NE(why, "");
        const char* ns = nullptr;
        // Only the code's existence is checked; the namespace it sets is left unused.
        EXPECT_NE(tessaro_wsse_fault_code(c.result, &ns), nullptr);
    }
    // within the freshness one without Expires is taken, once
    const std::string fresh = signedByXmlsec(timestamp(5), Body, RsaSha256, Sha256);
    // A Timestamp without Expires created 5 seconds ago is within the freshness, so it is
    // accepted.
    EXPECT_EQ(verify(value, fresh), 0);
    // The same signature seen again is refused as a failed check, because a signature is taken
    // once.
    EXPECT_EQ(verify(value, fresh), TESSARO_WSSE_FAILED_CHECK);
    // a fault may come unsigned when the caller allows it
    const std::string fault = envelope(Soap11, "<env:Fault><faultcode>env:Server</faultcode><faultstring>no</faultstring></env:Fault>");
    // With unsignedFaults set, a Fault with no Security header is accepted.
    EXPECT_EQ(verify(value, fault, nullptr, 1), 0);
    // Without that allowance the same Fault is refused for having no Security header.
    EXPECT_EQ(verify(value, fault, nullptr, 0), TESSARO_WSSE_INVALID);
    release(value);
}

// Each case either loads or fails with a reason that names the file in the test directory.
TEST_F(TessaroWsseSignatureTest, KeysThatCannotBeReadSayWhy)
{
    const struct {
        const char* key;
        const char* cert;
        const char* password;
        // loads tells whether the load must succeed and leave a key. When it is false, the load
        // must return -1 and leave key nullptr.
        bool loads;
    } cases[] = {
        {"signer.key", "signer.pem", nullptr, true},
        {"both.pem", nullptr, nullptr, true},
        {"locked.key", "signer.pem", "opensesame", true},
        {"locked.key", "signer.pem", "wrong", false},
        {"locked.key", "signer.pem", nullptr, false},
        {"signer.key", "other.pem", nullptr, false},
        {"signer.key", nullptr, nullptr, false},
        {"missing.key", "signer.pem", nullptr, false},
        {"signer.pem", "signer.pem", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.cert ? c.cert : "-") + " " + (c.password ? c.password : "-"));
        tessaro_wsse_key_t* key = nullptr;
        char why[256] = "";
        // The certificate path is nullptr when the case has none, as for both.pem and the key
        // given alone.
        EXPECT_EQ(tessaro_wsse_key_load(&key, path(c.key).c_str(), c.cert ? path(c.cert).c_str() : nullptr, c.password, why, sizeof(why)),
                  c.loads ? 0 : -1);
        EXPECT_EQ(key != nullptr, c.loads);
        if (!c.loads) {
            // Every failure's reason contains the directory path, so the file at fault is named.
            EXPECT_NE(std::string(why).find(dir_.string()), std::string::npos) << why;
        }
        // This is reached after failures too, with key still nullptr.
        tessaro_wsse_key_free(key);
    }
    tessaro_wsse_trust_t* trust = nullptr;
    char why[256] = "";
    // A file holding only a private key has no certificate to trust, so the load fails and the
    // trust stays nullptr.
    EXPECT_EQ(tessaro_wsse_trust_load(&trust, path("signer.key").c_str(), why, sizeof(why)), -1);
    EXPECT_EQ(trust, nullptr);
}

} // namespace
