// SPDX-License-Identifier: Apache-2.0
// What the XML Encryption tests share: the committed keys, a message
// encrypted and decrypted by the support library, and the CipherValues of a
// message to tamper with.
#ifndef KELVANE_TESTS_RUNTIME_XENCTESTSUPPORT_H
#define KELVANE_TESTS_RUNTIME_XENCTESTSUPPORT_H

#include "WsseTestSupport.h"
#include "tessaro_wsse_xml.h"
#include "tessaro_xenc.h"

#include <libxml/parser.h>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#endif

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace xenctest {

const std::string Data = KELVANE_SOURCE_DIR "/tests/runtime/data/wsse/";

// Whether the platform's crypto does the key transport: Wine's BCrypt has no RSA-OAEP (a call answers
// STATUS_NOT_IMPLEMENTED), which Windows has.
inline bool platformTakes(int transport)
{
#ifdef _WIN32
    static const bool oaep = [] {
        BCRYPT_ALG_HANDLE algorithm = nullptr;
        BCRYPT_KEY_HANDLE key = nullptr;
        BCRYPT_OAEP_PADDING_INFO padding = {BCRYPT_SHA1_ALGORITHM, nullptr, 0};
        UCHAR data[16] = {0}, out[256];
        ULONG size = 0;
        NTSTATUS status = -1;
        if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_RSA_ALGORITHM, nullptr, 0) == 0 &&
            BCryptGenerateKeyPair(algorithm, &key, 1024, 0) == 0 && BCryptFinalizeKeyPair(key, 0) == 0)
            status = BCryptEncrypt(key, data, sizeof(data), &padding, nullptr, 0, out, sizeof(out), &size, BCRYPT_PAD_OAEP);
        if (key != nullptr)
            BCryptDestroyKey(key);
        if (algorithm != nullptr)
            BCryptCloseAlgorithmProvider(algorithm, 0);
        return status != static_cast<NTSTATUS>(0xC0000002L);
    }();
    return transport == TESSARO_XENC_RSA_1_5 || oaep;
#else
    (void)transport;
    return true;
#endif
}

// The own key and certificate (signer), and the certificates to encrypt for: the own one and a stranger's.
class Keys {
public:
    Keys()
    {
        char why[256] = "";
        ok_ = tessaro_wsse_key_load(&own_, (Data + "signer.key").c_str(), (Data + "signer.pem").c_str(), nullptr, why, sizeof(why)) == 0 &&
              tessaro_xenc_recipient_load(&mine_, (Data + "signer.pem").c_str(), why, sizeof(why)) == 0 &&
              tessaro_xenc_recipient_load(&stranger_, (Data + "stranger.pem").c_str(), why, sizeof(why)) == 0;
        why_ = why;
    }
    ~Keys()
    {
        tessaro_wsse_key_free(own_);
        tessaro_xenc_recipient_free(mine_);
        tessaro_xenc_recipient_free(stranger_);
    }
    Keys(const Keys&) = delete;
    Keys& operator=(const Keys&) = delete;

    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }
    // Settings that encrypt for the own certificate (or the stranger's) and decrypt with the own key.
    tessaro_xenc_t settings(int method, int transport, int reference, bool forStranger = false) const
    {
        tessaro_xenc_t value;
        std::memset(&value, 0, sizeof(value));
        value.data_method = method;
        value.key_transport = transport;
        value.key_reference = reference;
        value.recipient = forStranger ? stranger_ : mine_;
        value.key = own_;
        value.accept_rsa_1_5 = transport == TESSARO_XENC_RSA_1_5;
        return value;
    }

private:
    tessaro_wsse_key_t* own_ = nullptr;
    tessaro_xenc_recipient_t* mine_ = nullptr;
    tessaro_xenc_recipient_t* stranger_ = nullptr;
    bool ok_ = false;
    std::string why_;
};

// A step of the library (encrypting or decrypting) on the parsed message: its result, why, the steps a
// decryption took and the message it left.
struct Decrypted {
    int result = -1;
    std::string why;
    tessaro_xenc_work_t work{};
    std::string xml;
};

template <typename Step> Decrypted onDoc(const std::string& xml, Step step)
{
    Decrypted done;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
    if (!doc) {
        done.why = "no XML";
        return done;
    }
    // what a caller's buffer held before is no answer
    char why[256] = "left from before";
    done.result = step(doc.get(), &done.work, why, sizeof(why));
    done.why = why;
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc.get(), &text, &size);
    done.xml.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    xmlFree(text);
    return done;
}

inline Decrypted decrypt(const tessaro_xenc_t& settings, const std::string& xml)
{
    return onDoc(xml, [&](xmlDocPtr doc, tessaro_xenc_work_t* work, char* why, size_t size) {
        return tessaro_xenc_decrypt_doc(&settings, doc, work, why, size);
    });
}

// The message encrypted as the settings ask, or "" with why.
inline std::string encrypt(const tessaro_xenc_t& settings, const std::string& xml, std::string* why = nullptr)
{
    const Decrypted done = onDoc(xml, [&](xmlDocPtr doc, tessaro_xenc_work_t*, char* reason, size_t size) {
        return tessaro_xenc_encrypt_doc(&settings, doc, reason, size);
    });
    if (why != nullptr)
        *why = done.why;
    return done.result == 0 ? done.xml : "";
}

// Where the text of the n-th CipherValue of the message starts and ends (npos when there is none).
inline std::pair<size_t, size_t> cipherValue(const std::string& xml, int n)
{
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = xml.find("CipherValue>", at);
        if (at == std::string::npos)
            return {std::string::npos, std::string::npos};
        at += 12;
        if (i < n)
            at = xml.find("CipherValue>", at) + 12;
    }
    return {at, xml.find('<', at)};
}

// The message with the n-th CipherValue's text replaced by what change makes of its bytes.
template <typename Change> std::string withCipherBytes(const std::string& xml, int n, Change change)
{
    const auto range = cipherValue(xml, n);
    size_t length = 0;
    unsigned char* decoded = tessaro_base64_decode(xml.substr(range.first, range.second - range.first).c_str(), &length);
    std::string bytes(reinterpret_cast<char*>(decoded), length);
    std::free(decoded);
    change(bytes);
    char* encoded = tessaro_base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string changed = xml.substr(0, range.first) + encoded + xml.substr(range.second);
    std::free(encoded);
    return changed;
}

} // namespace xenctest

#endif
