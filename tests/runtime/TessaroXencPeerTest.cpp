// SPDX-License-Identifier: Apache-2.0
// XML Encryption against independent implementations, both ways: the
// xmlsec1 command and python3-xmlsec decrypt what the support library
// encrypts, and the library decrypts what they encrypt from templates, for
// each data method, key transport and way of naming the certificate, in
// a PeerFolder (which runs them under Wine too).

#include <gtest/gtest.h>

#include "PeerFolder.h"
#include "XencTestSupport.h"
#include "support/TestFiles.h"

#include <cstddef>
#include <filesystem>
#include <string>

using namespace xenctest;
namespace fs = std::filesystem;

namespace {

// The WS-Security extension namespace, declared on the Security header and on each
// SecurityTokenReference built below.
const std::string Secext = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
// Declared on the Security header so the token can carry wsu:Id="X509-peer", the id that the
// "token" reference's URI points at.
const std::string Utility = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
// Both directions use this Body. The escaped ampersand must come back through TextPath as the
// plain text "secret & more", so an entity mangled on either side shows up.
const std::string Body = "<m:echo xmlns:m=\"urn:m\"><m:text>secret &amp; more</m:text></m:echo>";
// Steps matched by local name only, so the check holds whatever prefixes a peer's output gives
// echo and text.
const char* const TextPath = "/env:Envelope/env:Body/*[local-name()='echo']/*[local-name()='text']";

// Pairs the library's method constant with the Algorithm URI written into a peer's template and
// the AES key size handed to the peer: xmlsec1's --session-key aes-N, or the Python script's
// argument.
struct Method {
    int method;
    const char* uri;
    int bits;
};
// Order matters: runs() is given a method's position (&m - Methods), so this order fixes which
// combinations run.
const Method Methods[] = {{TESSARO_XENC_AES128_GCM, "http://www.w3.org/2009/xmlenc11#aes128-gcm", 128},
                          {TESSARO_XENC_AES256_GCM, "http://www.w3.org/2009/xmlenc11#aes256-gcm", 256},
                          {TESSARO_XENC_AES128_CBC, "http://www.w3.org/2001/04/xmlenc#aes128-cbc", 128},
                          {TESSARO_XENC_AES256_CBC, "http://www.w3.org/2001/04/xmlenc#aes256-cbc", 256}};

// Pairs the library's transport constant with the EncryptionMethod element put into a peer
// template's EncryptedKey.
struct Transport {
    int transport;
    const char* method;  // the EncryptedKey's EncryptionMethod in a template
};
// The transports the peers take (OAEP with SHA-256 is checked against the openssl command below).
const Transport Transports[] = {
    {TESSARO_XENC_RSA_OAEP, "<xenc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#rsa-oaep-mgf1p\">"
                            "<ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/></xenc:EncryptionMethod>"},
    {TESSARO_XENC_RSA_1_5, "<xenc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#rsa-1_5\"/>"}};

// How a peer's EncryptedKey names the own certificate (signer.pem): what its template's KeyInfo holds,
// the peer filling in an empty X509Data's parts.
struct Reference {
    // Only labels the case in SCOPED_TRACE.
    const char* name;
    // Pasted as is into the EncryptedKey's own KeyInfo; it is a std::string because several
    // entries are built by concatenation when the array is initialised.
    std::string keyInfo;
};
// Builds a SecurityTokenReference around a Base64 KeyIdentifier of the given ValueType, for the
// subject key identifier and thumbprint entries.
std::string keyIdentifier(const std::string& valueType, const std::string& value)
{
    return "<wsse:SecurityTokenReference xmlns:wsse=\"" + Secext + "\"><wsse:KeyIdentifier EncodingType=\"http://docs.oasis-open.org/wss/2004/01/"
           "oasis-200401-wss-soap-message-security-1.0#Base64Binary\" ValueType=\"" + valueType + "\">" + value +
           "</wsse:KeyIdentifier></wsse:SecurityTokenReference>";
}
// The first four entries arrive filled in; the last three leave an empty X509Data part for the
// peer to fill from the certificate. Entry 3 (thumbprint) is reused by the OAEP test and entry 5
// (empty X509Certificate) by the header test; the count, 7, is what the second test passes to
// runs().
const Reference References[] = {
    {"token", "<wsse:SecurityTokenReference xmlns:wsse=\"" + Secext + "\"><wsse:Reference URI=\"#X509-peer\" ValueType=\"" +
                  "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3\"/></wsse:SecurityTokenReference>"},
    {"issuer and serial", "<wsse:SecurityTokenReference xmlns:wsse=\"" + Secext + "\"><ds:X509Data><ds:X509IssuerSerial>"
                          "<ds:X509IssuerName>CN = signer</ds:X509IssuerName><ds:X509SerialNumber>89238568711192006166521335146221223501688809711"
                          "</ds:X509SerialNumber></ds:X509IssuerSerial></ds:X509Data></wsse:SecurityTokenReference>"},
    {"subject key identifier", keyIdentifier("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509SubjectKeyIdentifier",
                                             "5gHEj/tjdcZJroEgf3kUooQR6eQ=")},
    {"thumbprint", keyIdentifier("http://docs.oasis-open.org/wss/oasis-wss-soap-message-security-1.1#ThumbprintSHA1",
                                 "DU4ZjylR+aStPgrGOhEGobMGn9Y=")},
    {"issuer and serial the peer wrote", "<ds:X509Data><ds:X509IssuerSerial/></ds:X509Data>"},
    {"certificate the peer wrote", "<ds:X509Data><ds:X509Certificate/></ds:X509Data>"},
    {"subject key identifier the peer wrote", "<ds:X509Data><ds:X509SKI/></ds:X509Data>"},
};

// Which cases a peer runs: each start of a peer costs (more so under Wine), so rather than every combination
// every method with every transport once, the references in turn; and where the library reads what xmlsec1
// wrote, every reference with every transport, the methods in turn.
bool runs(bool python, bool libraryReads, std::ptrdiff_t method, std::ptrdiff_t transport, std::ptrdiff_t reference,
          std::ptrdiff_t references)
{
    // When the library reads xmlsec1's output, each transport and reference pair runs once, with
    // the method picked by the sum modulo 4. Example: transport 1 and reference 2 run only with
    // method 1, since 1+1+2 = 4.
    if (libraryReads && !python)
        return (method + transport + reference) % static_cast<std::ptrdiff_t>(sizeof(Methods) / sizeof(Methods[0])) == 0;
    // Otherwise each method and transport pair runs with one reference. Example: method 3 and
    // transport 1 with 7 references give reference 4; with 4 references, method 2 and transport 1
    // give reference 3.
    return reference == (method + transport) % references;
}

class TessaroXencPeerTest : public ::testing::Test {
protected:
    // One PeerFolder serves every test of the suite, made before the first and deleted after the
    // last. The helpers reuse fixed file names in it such as template.xml and encrypted.xml, so
    // each call overwrites what an earlier one left.
    static void SetUpTestSuite() { folder_ = new peertest::PeerFolder("xenc"); }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    // Each test stops at once when the key material failed to load, reporting why.
    void SetUp() override { ASSERT_TRUE(keys_.ok()) << keys_.why(); }

    // Thin forwarders to the shared folder: path() names a file in it, source() a file of the
    // source tree, run() returns a command's exit status (compared with 0 throughout), and log()
    // is streamed after a failure.
    static std::string path(const std::string& name) { return folder_->path(name); }
    static std::string source(const std::string& name) { return peertest::PeerFolder::source(name); }
    static int run(const std::string& command) { return folder_->run(command); }
    static std::string log() { return folder_->log(); }

    // The message to encrypt, its Security header holding the own certificate as a token.
    static std::string plainMessage()
    {
        // The certificate's PEM text, from which the token value is cut.
        const std::string pem = testsupport::readBytes(Data + "signer.pem");
        std::string base64;
        // Starts after the first newline, skipping the BEGIN line, and stops before -----END.
        // Dropping \n and \r joins the Base64 lines into one value, whatever the file's line
        // endings.
        for (size_t at = pem.find('\n') + 1; at < pem.find("-----END"); ++at)
            if (pem[at] != '\n' && pem[at] != '\r')
                base64 += pem[at];
        // The token's id X509-peer is what the "token" reference resolves to, so that reference
        // only works inside this message.
        return wssetest::envelope(wssetest::Soap11, Body,
                                  "<wsse:Security xmlns:wsse=\"" + Secext + "\" xmlns:wsu=\"" + Utility +
                                      "\"><wsse:BinarySecurityToken wsu:Id=\"X509-peer\" ValueType=\"http://docs.oasis-open.org/wss/2004/01/"
                                      "oasis-200401-wss-x509-token-profile-1.0#X509v3\">" + base64 + "</wsse:BinarySecurityToken></wsse:Security>");
    }

    // An EncryptedData of Type Content whose KeyInfo holds an EncryptedKey, itself naming the
    // certificate through r. Both CipherValues are left empty for the peer to fill, and the ids
    // ED-peer and EK-peer are fixed.
    static std::string encryptionTemplate(const Method& m, const Transport& t, const Reference& r)
    {
        return "<xenc:EncryptedData xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
               "Id=\"ED-peer\" Type=\"http://www.w3.org/2001/04/xmlenc#Content\"><xenc:EncryptionMethod Algorithm=\"" +
               std::string(m.uri) + "\"/><ds:KeyInfo><xenc:EncryptedKey Id=\"EK-peer\">" + t.method + "<ds:KeyInfo>" + r.keyInfo +
               "</ds:KeyInfo><xenc:CipherData><xenc:CipherValue/></xenc:CipherData></xenc:EncryptedKey></ds:KeyInfo>"
               "<xenc:CipherData><xenc:CipherValue/></xenc:CipherData></xenc:EncryptedData>";
    }

    // What the peer encrypts (xmlsec1 or python3-xmlsec), "" when it fails.
    static std::string encryptedBy(bool python, const Method& m, const Transport& t, const Reference& r)
    {
        // Template and plaintext are rewritten, and the old output removed, on every call, so a
        // file left by an earlier case cannot pass for this one's.
        testsupport::writeBytes(path("template.xml"), encryptionTemplate(m, t, r));
        testsupport::writeBytes(path("plain.xml"), plainMessage());
        fs::remove(path("encrypted.xml"));
        // The session key is wrapped for signer.pem, the certificate whose private key the library
        // decrypts with.
        const std::string cert = source("tests/runtime/data/wsse/signer.pem");
        // xmlsec1 is told to encrypt the SOAP 1.1 Body named by --node-name; both peers get the
        // session key size from m.bits.
        const std::string command =
            python ? "/usr/bin/python3 " + source("tests/runtime/xenc_peer.py") + " encrypt " + path("template.xml") + " " +
                         path("plain.xml") + " " + cert + " " + std::to_string(m.bits) + " " + path("encrypted.xml")
                   : "/usr/bin/xmlsec1 --encrypt --pubkey-cert-pem " + cert + " --session-key aes-" + std::to_string(m.bits) + " --xml-data " +
                         path("plain.xml") + " --node-name http://schemas.xmlsoap.org/soap/envelope/:Body --output " + path("encrypted.xml") + " " +
                         path("template.xml");
        // EXPECT rather than ASSERT, so the function still returns and the caller's checks report
        // too.
        EXPECT_EQ(run(command), 0) << log();
        return testsupport::readBytes(path("encrypted.xml"));
    }

    // What the peer decrypts of the message, "" when it fails.
    static std::string decryptedBy(bool python, const std::string& message)
    {
        testsupport::writeBytes(path("message.xml"), message);
        // Removed first so a failed run cannot leave an earlier result to be read.
        fs::remove(path("decrypted.xml"));
        // The private key and its certificate, which xmlsec1 takes joined by a comma in one
        // --privkey-pem argument.
        const std::string key = source("tests/runtime/data/wsse/signer.key"), cert = source("tests/runtime/data/wsse/signer.pem");
        // --id-attr:Id EncryptedKey registers Id as an ID attribute on EncryptedKey elements, so
        // xmlsec1 can resolve a same-document reference to one.
        const std::string command = python ? "/usr/bin/python3 " + source("tests/runtime/xenc_peer.py") + " decrypt " +
                                                 path("message.xml") + " " + key + " " + cert + " " + path("decrypted.xml")
                                           : "/usr/bin/xmlsec1 --decrypt --privkey-pem " + key + "," + cert +
                                                 " --id-attr:Id EncryptedKey --output " + path("decrypted.xml") + " " + path("message.xml");
        // On failure this returns "failed: " plus the log rather than a document, so the caller's
        // comparison fails and prints it.
        return run(command) == 0 ? testsupport::readBytes(path("decrypted.xml")) : "failed: " + log();
    }

    // Static because it is shared across the suite; keys_ below is made afresh for each test.
    static peertest::PeerFolder* folder_;
    Keys keys_;
};

peertest::PeerFolder* TessaroXencPeerTest::folder_ = nullptr;

TEST_F(TessaroXencPeerTest, PeersDecryptWhatTheLibraryEncrypts)
{
    // Only positions in this array reach runs(), with 4 as the count; the values go to the
    // library's settings.
    const int references[] = {TESSARO_XENC_REF_TOKEN, TESSARO_XENC_REF_ISSUER_SERIAL, TESSARO_XENC_REF_SKI, TESSARO_XENC_REF_THUMBPRINT};
    for (bool python : {false, true})
        for (const Method& m : Methods)
            for (const Transport& t : Transports)
                for (const int& reference : references) {
                    // Transports the platform's crypto lacks are skipped, so fewer than the
                    // combinations that runs() picks may actually run.
                    if (!platformTakes(t.transport))
                        continue;
                    // Pointer differences give each element's position. At most 8 cases run per
                    // peer: one reference for each of the 4 methods times 2 transports.
                    if (!runs(python, false, &m - Methods, &t - Transports, &reference - references, 4))
                        continue;
                    SCOPED_TRACE(std::string(python ? "python3-xmlsec " : "xmlsec1 ") + m.uri + " " + t.method + " reference " +
                                 std::to_string(reference));
                    std::string why;
                    // The library's own message has no extra header block; why carries the reason
                    // when encryption yields nothing.
                    const std::string sent = encrypt(keys_.settings(m.method, t.transport, reference), wssetest::envelope(wssetest::Soap11, Body), &why);
                    ASSERT_FALSE(sent.empty()) << why;
                    const std::string decrypted = decryptedBy(python, sent);
                    EXPECT_EQ(wssetest::Doc(decrypted).text(TextPath), "secret & more") << decrypted;
                }
}

TEST_F(TessaroXencPeerTest, TheLibraryDecryptsWhatPeersEncrypt)
{
    for (bool python : {false, true})
        for (const Method& m : Methods)
            for (const Transport& t : Transports)
                for (const Reference& r : References) {
                    if (!platformTakes(t.transport))
                        continue;
                    // xmlsec1 runs 14 cases (2 transports × 7 references, one method each),
                    // python3-xmlsec 8 (one reference per method and transport).
                    if (!runs(python, true, &m - Methods, &t - Transports, &r - References, sizeof(References) / sizeof(References[0])))
                        continue;
                    SCOPED_TRACE(std::string(python ? "python3-xmlsec " : "xmlsec1 ") + m.uri + " " + t.method + " " + r.name);
                    const std::string sent = encryptedBy(python, m, t, r);
                    // No plaintext may remain readable in the peer's output.
                    ASSERT_EQ(sent.find("secret"), std::string::npos) << sent;
                    // The settings name the token reference whatever form r took: the test expects
                    // the library to find its key from each of the seven forms the peer wrote.
                    const Decrypted read = decrypt(keys_.settings(m.method, t.transport, TESSARO_XENC_REF_TOKEN), sent);
                    ASSERT_EQ(read.result, 0) << read.why << "\n" << sent;
                    EXPECT_EQ(wssetest::Doc(read.xml).text(TextPath), "secret & more");
                }
}

// RSA-OAEP with SHA-256 and MGF1-SHA-256, which neither peer takes, against the openssl command: it unwraps
// the key the library wraps, and wraps one the library unwraps, xmlsec1 doing the AES part with that key.
// The peer's EncryptedKey stands in the Security header listing the data, as WS-Security places it.
TEST_F(TessaroXencPeerTest, OaepWithSha256AgainstTheOpensslCommand)
{
    // The whole test is skipped rather than failed on such a platform.
    if (!platformTakes(TESSARO_XENC_RSA_OAEP_SHA256))
        GTEST_SKIP() << "the platform's crypto has no RSA-OAEP";
    // Padding options for openssl pkeyutl: OAEP with a SHA-256 digest and MGF1-SHA-256, matching
    // the xenc11 rsa-oaep and mgf1sha256 written into the EncryptedKey below.
    const std::string oaep = " -pkeyopt rsa_padding_mode:oaep -pkeyopt rsa_oaep_md:sha256 -pkeyopt rsa_mgf1_md:sha256";
    const std::string key = source("tests/runtime/data/wsse/signer.key"), cert = source("tests/runtime/data/wsse/signer.pem");
    // xmlsec1 takes the raw AES key from key.bin; the string ends in --output so each use appends
    // its own output path.
    const std::string aes = " --aeskey " + path("key.bin") + " --output ";

    // the library's message: openssl unwraps its key, xmlsec1 decrypts its data with it, the data's KeyInfo taken out
    std::string sent = encrypt(keys_.settings(TESSARO_XENC_AES256_GCM, TESSARO_XENC_RSA_OAEP_SHA256, TESSARO_XENC_REF_THUMBPRINT),
                               wssetest::envelope(wssetest::Soap11, Body));
    ASSERT_FALSE(sent.empty());
    // CipherValue 0 holds the wrapped session key; its bytes go to wrapped.bin for openssl.
    withCipherBytes(sent, 0, [&](std::string& wrapped) { testsupport::writeBytes(path("wrapped.bin"), wrapped); });
    ASSERT_EQ(run("/usr/bin/openssl pkeyutl -decrypt -inkey " + key + oaep + " -in " + path("wrapped.bin") + " -out " + path("key.bin")), 0)
        << log();
    // An AES-256-GCM key is 32 bytes; any other length means the unwrap produced something else.
    EXPECT_EQ(testsupport::readBytes(path("key.bin")).size(), 32u);
    const size_t info = sent.find("<ds:KeyInfo", sent.find("<xenc:EncryptedData"));
    // Erases from the EncryptedData's first KeyInfo start tag through the first </ds:KeyInfo>
    // after it (13 characters), leaving xmlsec1 only the key given by --aeskey.
    sent.erase(info, sent.find("</ds:KeyInfo>", info) + 13 - info);
    testsupport::writeBytes(path("message.xml"), sent);
    ASSERT_EQ(run("/usr/bin/xmlsec1 --decrypt" + aes + path("decrypted.xml") + " " + path("message.xml")), 0) << log();
    EXPECT_EQ(wssetest::Doc(testsupport::readBytes(path("decrypted.xml"))).text(TextPath), "secret & more");

    // a peer's message: xmlsec1 encrypts under openssl's random key, which openssl wraps for the own certificate
    testsupport::writeBytes(path("template.xml"), "<xenc:EncryptedData xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\" Id=\"ED-peer\" "
                                                  "Type=\"http://www.w3.org/2001/04/xmlenc#Content\"><xenc:EncryptionMethod "
                                                  "Algorithm=\"http://www.w3.org/2009/xmlenc11#aes128-gcm\"/><xenc:CipherData>"
                                                  "<xenc:CipherValue/></xenc:CipherData></xenc:EncryptedData>");
    testsupport::writeBytes(path("plain.xml"), plainMessage());
    // 16 random bytes, the key size of the template's aes128-gcm.
    ASSERT_EQ(run("/usr/bin/openssl rand -out " + path("key.bin") + " 16"), 0) << log();
    ASSERT_EQ(run("/usr/bin/xmlsec1 --encrypt --xml-data " + path("plain.xml") + " --node-name http://schemas.xmlsoap.org/soap/envelope/:Body" +
                  aes + path("encrypted.xml") + " " + path("template.xml")),
              0)
        << log();
    // -certin reads the public key from the certificate, so the key is wrapped for signer.pem.
    ASSERT_EQ(run("/usr/bin/openssl pkeyutl -encrypt -certin -inkey " + cert + oaep + " -in " + path("key.bin") + " -out " + path("wrapped.bin")), 0)
        << log();
    const std::string wrapped = testsupport::readBytes(path("wrapped.bin"));
    // The Base64 result is a heap string released with std::free once it has been copied into
    // encryptedKey.
    char* value = tessaro_base64_encode(reinterpret_cast<const unsigned char*>(wrapped.data()), wrapped.size());
    // The template's EncryptedData has no KeyInfo, so this EncryptedKey's DataReference to
    // #ED-peer is what ties the key to the data. Its own KeyInfo names the certificate by
    // thumbprint (entry 3).
    const std::string encryptedKey =
        "<xenc:EncryptedKey xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">"
        "<xenc:EncryptionMethod Algorithm=\"http://www.w3.org/2009/xmlenc11#rsa-oaep\"><ds:DigestMethod "
        "Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><xenc11:MGF xmlns:xenc11=\"http://www.w3.org/2009/xmlenc11#\" "
        "Algorithm=\"http://www.w3.org/2009/xmlenc11#mgf1sha256\"/></xenc:EncryptionMethod><ds:KeyInfo>" + References[3].keyInfo +
        "</ds:KeyInfo><xenc:CipherData><xenc:CipherValue>" + value + "</xenc:CipherValue></xenc:CipherData><xenc:ReferenceList>"
        "<xenc:DataReference URI=\"#ED-peer\"/></xenc:ReferenceList></xenc:EncryptedKey>";
    std::free(value);
    std::string received = testsupport::readBytes(path("encrypted.xml"));
    // Checked first because insert with find's npos would throw std::out_of_range.
    ASSERT_NE(received.find("<wsse:BinarySecurityToken"), std::string::npos) << received;
    // Placed inside the Security header, ahead of the token.
    received.insert(received.find("<wsse:BinarySecurityToken"), encryptedKey);
    const Decrypted read = decrypt(keys_.settings(TESSARO_XENC_AES128_GCM, TESSARO_XENC_RSA_OAEP_SHA256, TESSARO_XENC_REF_TOKEN), received);
    ASSERT_EQ(read.result, 0) << read.why << "\n" << received;
    EXPECT_EQ(wssetest::Doc(read.xml).text(TextPath), "secret & more");
}

// A header block encrypted as an element where it stands, both ways: each peer decrypts the one the
// library encrypted beside the Body, and the library decrypts back into its place the one xmlsec1
// encrypted before it encrypted the Body, each EncryptedData holding its key.
TEST_F(TessaroXencPeerTest, HeaderBlocksBothWays)
{
    // OAEP with SHA-1 where the platform has it, otherwise PKCS#1 v1.5.
    const Transport& transport = platformTakes(Transports[0].transport) ? Transports[0] : Transports[1];
    const std::string session = "<x:Session xmlns:x=\"urn:x\">secret session</x:Session>";
    const char* const SessionPath = "/env:Envelope/env:Header/*[local-name()='Session']";
    // A null-terminated list of header blocks written as {namespace}local-name.
    const char* const headers[] = {"{urn:x}Session", nullptr};
    tessaro_xenc_t settings = keys_.settings(TESSARO_XENC_AES128_GCM, transport.transport, TESSARO_XENC_REF_ISSUER_SERIAL);
    settings.headers = headers;
    std::string why;
    const std::string sent = encrypt(settings, wssetest::envelope(wssetest::Soap11, Body, session), &why);
    ASSERT_FALSE(sent.empty()) << why;
    // The Session text must not be readable anywhere in the message sent.
    ASSERT_EQ(sent.find("secret session"), std::string::npos);
    for (bool python : {false, true}) {
        SCOPED_TRACE(python ? "python3-xmlsec" : "xmlsec1");
        // the message's first EncryptedData, which the peer decrypts, is the header block's
        EXPECT_EQ(wssetest::Doc(decryptedBy(python, sent)).text(SessionPath), "secret session");
    }

    std::string plain = plainMessage();
    // The Session block goes at the end of the Header, after the Security header.
    plain.insert(plain.find("</env:Header>"), session);
    testsupport::writeBytes(path("plain.xml"), plain);
    // Type Content becomes Element so the whole Session element is replaced, and the id becomes
    // ED-head so it cannot clash with the Body's ED-peer. 8 and 7 are the lengths of "#Content"
    // and "ED-peer".
    std::string element = encryptionTemplate(Methods[1], transport, References[5]);
    element.replace(element.find("#Content"), 8, "#Element");
    element.replace(element.find("ED-peer"), 7, "ED-head");
    testsupport::writeBytes(path("element.xml"), element);
    // The Body's template is aes128-gcm; both templates use entry 5, an X509Certificate for
    // xmlsec1 to fill.
    testsupport::writeBytes(path("template.xml"), encryptionTemplate(Methods[0], transport, References[5]));
    // The size appended to this prefix must match each template: 256 for the Session element, 128
    // for the Body.
    const std::string xmlsec = "/usr/bin/xmlsec1 --encrypt --pubkey-cert-pem " + source("tests/runtime/data/wsse/signer.pem") + " --session-key aes-";
    // The Session block is encrypted first, into step.xml, which the Body step then reads.
    ASSERT_EQ(run(xmlsec + "256 --xml-data " + path("plain.xml") + " --node-name urn:x:Session --output " + path("step.xml") + " " + path("element.xml")),
              0)
        << log();
    ASSERT_EQ(run(xmlsec + "128 --xml-data " + path("step.xml") + " --node-name http://schemas.xmlsoap.org/soap/envelope/:Body --output " +
                  path("encrypted.xml") + " " + path("template.xml")),
              0)
        << log();
    const std::string received = testsupport::readBytes(path("encrypted.xml"));
    ASSERT_EQ(received.find("secret"), std::string::npos) << received;
    // Both EncryptedData elements carry their own EncryptedKey, and both must decrypt back in
    // place.
    const Decrypted read = decrypt(keys_.settings(TESSARO_XENC_AES128_GCM, transport.transport, TESSARO_XENC_REF_TOKEN), received);
    ASSERT_EQ(read.result, 0) << read.why << "\n" << received;
    EXPECT_EQ(wssetest::Doc(read.xml).text(SessionPath), "secret session");
    EXPECT_EQ(wssetest::Doc(read.xml).text(TextPath), "secret & more");
}

// A peer's message for another certificate is refused as any other that cannot be decrypted.
TEST_F(TessaroXencPeerTest, APeersMessageForAnotherKeyIsRefused)
{
    // An empty X509IssuerSerial that xmlsec1 fills from stranger.pem, so the reference names the
    // other certificate.
    const Reference strangers[] = {{"stranger's issuer and serial", "<ds:X509Data><ds:X509IssuerSerial/></ds:X509Data>"}};
    const Transport& transport = platformTakes(Transports[0].transport) ? Transports[0] : Transports[1];
    testsupport::writeBytes(path("template.xml"), encryptionTemplate(Methods[0], transport, strangers[0]));
    testsupport::writeBytes(path("plain.xml"), plainMessage());
    // The session key is wrapped for stranger.pem instead of signer.pem, so signer.key cannot
    // unwrap it.
    ASSERT_EQ(run("/usr/bin/xmlsec1 --encrypt --pubkey-cert-pem " + source("tests/runtime/data/wsse/stranger.pem") + " --session-key aes-128 --xml-data " + path("plain.xml") +
                  " --node-name http://schemas.xmlsoap.org/soap/envelope/:Body --output " + path("encrypted.xml") + " " + path("template.xml")),
              0)
        << log();
    const Decrypted read = decrypt(keys_.settings(TESSARO_XENC_AES128_GCM, transport.transport, TESSARO_XENC_REF_TOKEN),
                                   testsupport::readBytes(path("encrypted.xml")));
    // Expected to get the same result and wording the library gives for any message it cannot
    // decrypt.
    EXPECT_EQ(read.result, TESSARO_WSSE_FAILED_CHECK);
    EXPECT_EQ(read.why, "the message cannot be decrypted");
}

} // namespace
