// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/WsSecurity.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/EncryptionPolicy.h"
#include "generator/emit/Fragments.h"
#include "generator/emit/ServerDispatch.h"
#include "generator/emit/TextBuffer.h"
#include "generator/model/NameForms.h"

#include <algorithm>
#include <string>
#include <utility>

// Writes the error code, then one #define per row mapping <PROJ>_WSSE_<name> to a support library
// constant, then the encryption policy constants. For project demo, DEMO_WSSE_NONCE becomes
// TESSARO_WSSE_NONCE. PASSWORD_TEXT alone is 0, so a how of only _NONCE | _CREATED sends the
// password as text.
void writeWsSecurityConstants(const CEmitContext& context, CTextBuffer& header)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    header.line("//WS-Security: a request could not be secured, an answer failed its check (unsigned, signed over");
    header.line("//other bytes or by an untrusted signer, expired), or a key or trust could not be read; ", p,
                "_client_error_detail says which");
    header.line("#define ", P, "_ERR_SECURITY\t(-40)");
    const char* const constants[][2] = {{"PASSWORD_TEXT", "0"},
                                        {"PASSWORD_DIGEST", "TESSARO_WSSE_PASSWORD_DIGEST"},
                                        {"NONCE", "TESSARO_WSSE_NONCE"},
                                        {"CREATED", "TESSARO_WSSE_CREATED"},
                                        {"RSA_SHA256", "TESSARO_WSSE_RSA_SHA256"},
                                        {"RSA_SHA1", "TESSARO_WSSE_RSA_SHA1"},
                                        {"DIGEST_SHA256", "TESSARO_WSSE_DIGEST_SHA256"},
                                        {"DIGEST_SHA1", "TESSARO_WSSE_DIGEST_SHA1"},
                                        {"AES128_GCM", "TESSARO_XENC_AES128_GCM"},
                                        {"AES256_GCM", "TESSARO_XENC_AES256_GCM"},
                                        {"AES128_CBC", "TESSARO_XENC_AES128_CBC"},
                                        {"AES256_CBC", "TESSARO_XENC_AES256_CBC"},
                                        {"RSA_OAEP", "TESSARO_XENC_RSA_OAEP"},
                                        {"RSA_OAEP_SHA256", "TESSARO_XENC_RSA_OAEP_SHA256"},
                                        {"RSA_1_5", "TESSARO_XENC_RSA_1_5"},
                                        {"SIGN_THEN_ENCRYPT", "TESSARO_XENC_SIGN_THEN_ENCRYPT"},
                                        {"ENCRYPT_THEN_SIGN", "TESSARO_XENC_ENCRYPT_THEN_SIGN"},
                                        {"REF_TOKEN", "TESSARO_XENC_REF_TOKEN"},
                                        {"REF_ISSUER_SERIAL", "TESSARO_XENC_REF_ISSUER_SERIAL"},
                                        {"REF_SKI", "TESSARO_XENC_REF_SKI"},
                                        {"REF_THUMBPRINT", "TESSARO_XENC_REF_THUMBPRINT"}};
    for (const auto& constant : constants)
        header.line("#define ", P, "_WSSE_", constant[0], "\t", constant[1]);
    writeEncryptionPolicyConstants(context, header);
}

// Returns the C expression of the checks a request's assertions ask for: "-1" when there are no
// assertions, "0" when none of them asks anything, and otherwise the flags joined by " | ".
std::string wsseRequirement(CListRun<std::string> assertions)
{
    if (assertions.empty())
        return "-1";
    // a token's assertion asks for it; a signature, for a signer; a timestamp, for one
    const char* const asks[][2] = {{"UsernameToken", "TESSARO_WSSE_REQUIRE_USER"},
                                   {"AsymmetricBinding", "TESSARO_WSSE_VERIFY"},
                                   {"X509Token", "TESSARO_WSSE_VERIFY"},
                                   {"SignedParts", "TESSARO_WSSE_VERIFY"},
                                   {"IncludeTimestamp", "TESSARO_WSSE_REQUIRE_TIMESTAMP"}};
    std::string bits;
    // Flags come out in this table's order, not the assertions'. AsymmetricBinding, X509Token and
    // SignedParts all ask for TESSARO_WSSE_VERIFY, which the find on bits adds once: {"X509Token",
    // "SignedParts", "IncludeTimestamp"} gives TESSARO_WSSE_VERIFY |
    // TESSARO_WSSE_REQUIRE_TIMESTAMP.
    for (const auto& ask : asks) {
        const bool named = std::find(assertions.begin(), assertions.end(), ask[0]) != assertions.end();
        if (named && bits.find(ask[1]) == std::string::npos)
            bits.append(bits.empty() ? "" : " | ").append(ask[1]);
    }
    // encrypted parts that name the Body, for a Body that came encrypted; that name header blocks, for none of them in the clear
    const CEncryptionPolicy encryption = encryptionPolicyOf(assertions);
    // Each encryption flag is tested once, after the table's flags, so neither needs a duplicate
    // check.
    if (encryption.body)
        bits.append(bits.empty() ? "" : " | ").append("TESSARO_WSSE_REQUIRE_ENCRYPTED");
    if (!encryption.headers.empty())
        bits.append(bits.empty() ? "" : " | ").append("TESSARO_WSSE_REQUIRE_ENCRYPTED_HEADERS");
    // Assertions that name nothing the table or the encryption policy knows give "0", which stays
    // distinct from the "-1" of no assertions.
    return bits.empty() ? "0" : bits;
}

namespace {

// What each binding's WS-SecurityPolicy asks a request to carry, so that the user knows which
// settings to turn on.
void writeSecurityPolicies(const CEmitContext& context, CTextBuffer& header)
{
    // Writes one comment line per binding that has a policy: binding B with UsernameToken and
    // IncludeTimestamp gives "asks for: UsernameToken IncludeTimestamp". Bindings without a policy
    // write nothing.
    for (const CViewBinding& binding : context.view().bindings()) {
        if (binding.securityPolicy.empty())
            continue;
        std::string names;
        for (const std::string& name : binding.securityPolicy)
            names.append(" ").append(name);
        header.line("//the WS-SecurityPolicy of binding ", binding.name, " asks for:", names);
    }
}

} // namespace

// The policy comments come first, then the setters. client holds the parameter text every setter
// starts with, such as "demo_client_t *client".
void writeWsSecurityDeclarations(const CEmitContext& context, CTextBuffer& header)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    const std::string client = p + "_client_t *client";
    writeSecurityPolicies(context, header);
    header.line("//WS-Security (each setting stays until set again; NULL or 0 turns it off and frees what it loaded):");
    header.line("//a UsernameToken (how: ", P, "_WSSE_PASSWORD_TEXT or _PASSWORD_DIGEST, | _NONCE | _CREATED),");
    header.line("//a Timestamp expiring seconds after it was created, the Body and Timestamp signed with a PEM key");
    header.line("//and certificate (", P, "_WSSE_RSA_SHA256 or _RSA_SHA1, ", P, "_WSSE_DIGEST_SHA256 or _DIGEST_SHA1),");
    header.line("//and answers verified against the PEM certificates trusted. A call whose headers packet has wsse");
    header.line("//set goes with those settings instead");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_wsse_user(", client,
                ", const char *user, const char *password, int how);");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_wsse_timestamp(", client, ", int seconds);");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_wsse_signature(", client,
                ", const char *key_file, const char *cert_file,");
    header.line("\tconst char *password, int signature_method, int digest_method);");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_wsse_trust(", client, ", const char *pem_file);");
    header.line("//requests' Body encrypted for the service's PEM certificate (", P, "_WSSE_AES128_GCM, _AES256_GCM, _AES128_CBC or");
    header.line("//_AES256_CBC; ", P, "_WSSE_RSA_OAEP, _RSA_OAEP_SHA256 or _RSA_1_5; ", P, "_WSSE_POLICY: the WSDL's), and encrypted");
    header.line("//answers decrypted with the own PEM key");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_wsse_encryption(", client,
                ", const char *cert_file, int data_method, int key_transport);");
    header.line("//how a request names that certificate: ", P, "_WSSE_REF_TOKEN, _REF_ISSUER_SERIAL, _REF_SKI or _REF_THUMBPRINT");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_wsse_key_reference(", client, ", int reference);");
    header.line("//a request both signed and encrypted: ", P, "_WSSE_SIGN_THEN_ENCRYPT (the signature over the plain Body) or");
    header.line("//_ENCRYPT_THEN_SIGN (over the encrypted one); answers are taken in the order their Security header lists");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_wsse_encryption_order(", client, ", int order);");
    header.line("//required non-zero: answers must come with their Body encrypted (a fault may come in the clear)");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_wsse_encryption_required(", client, ", int required);");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_wsse_decryption(", client,
                ", const char *key_file, const char *cert_file, const char *password);");
}

void writeWsSecuritySender(const CEmitContext& context, CTextBuffer& source)
{
    // The sender is the WsseSender fragment alone, written through writeFragment with the context.
    writeFragment(context, CFragment::WsseSender, source);
}

std::vector<std::string> sealedHeaderNames(const CEmitContext& context)
{
    // Collects the header blocks any served operation's policy encrypts, each once, in the order
    // first met. That order gives each name's index in the sealed array, so writeSealedHeaders
    // calls this to number them the same way.
    std::vector<std::string> names;
    for (const CServedOperation& one : context.servedOperations())
        for (const std::string& name : encryptionPolicyOf(one.operation->securityPolicy.run()).headers)
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
    return names;
}

namespace {

// What the reader declares: the header blocks the operations' policies encrypt, and for each request
// kind whether those its operation's policy names came so, as the reader marked them.
void writeSealedHeaders(const CEmitContext& context, CTextBuffer& source)
{
    // Writes two C functions. <proj>_wsse_sealed_headers returns the names as a NULL-terminated
    // array, just {NULL} when no policy encrypts a header. <proj>_wsse_headers_sealed tells
    // whether a request kind's encrypted headers all came encrypted.
    const std::string& p = context.proj();
    const std::vector<std::string> names = sealedHeaderNames(context);
    std::string list;
    // Each name goes in as a C literal followed by ", ", so the NULL closes the list after the
    // last comma.
    for (const std::string& name : names)
        list.append(cStringLiteral(name)).append(", ");
    source.line("static const char *const *", p, "_wsse_sealed_headers(void)");
    source.open("{");
    source.line("static const char *const names[] = {", list, "NULL};");
    source.line("return names;");
    source.close();
    source.emptyLine();
    source.line("static int ", p, "_wsse_headers_sealed(int msg_type, const unsigned char *sealed)");
    source.open("{");
    std::vector<std::pair<std::string, std::string>> cases;  // a request kind, and the sealed it asks of
    for (const CServedOperation& one : context.servedOperations()) {
        std::string all;
        // Each name is tested as sealed[i], where i is its place in names; it is always found,
        // because names was gathered from these same policies. With names {"To", "Action"} and a
        // policy naming Action, the case returns sealed[1].
        for (const std::string& name : encryptionPolicyOf(one.operation->securityPolicy.run()).headers)
            all.append(all.empty() ? "" : " && ").append("sealed[")
                .append(std::to_string(std::find(names.begin(), names.end(), name) - names.begin())).append("]");
        // An operation whose policy encrypts no header gets no case.
        if (!all.empty())
            cases.emplace_back(std::string(one.request->id), all);
    }
    // With no case at all, both parameters are cast to void so the C compiler does not warn that
    // they are unused.
    if (cases.empty()) {
        source.line("(void)msg_type;");
        source.line("(void)sealed;");
    } else {
        source.line("switch(msg_type){");
        for (const auto& [kind, all] : cases) {
            // Each case is labelled by the request's id under <PROJ>_PROTO_, one per served
            // operation that has encrypted headers.
            source.line("case ", context.projUpper(), "_PROTO_", kind, ":");
            source.line("\treturn ", all, ";");
        }
        source.line("}");
    }
    // A kind without a case, or any msg_type not listed, counts as sealed.
    source.line("return 1;");
    source.close();
    source.emptyLine();
}

} // namespace

void writeWsSecurityReader(const CEmitContext& context, CTextBuffer& source)
{
    // The reader fragment comes first in the source, and the two sealed-header functions follow
    // it.
    writeFragment(context, CFragment::WsseReader, source);
    writeSealedHeaders(context, source);
}
