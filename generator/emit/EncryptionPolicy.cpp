// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/EncryptionPolicy.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/TextBuffer.h"
#include "generator/model/NameForms.h"

#include <algorithm>

namespace {

// The names within an assertion "Name(a,b)" when it is of the name, else none (and named false).
std::vector<std::string> namesWithin(const std::string& assertion, const std::string& name, bool* named)
{
    std::vector<std::string> names;
    *named = assertion == name || assertion.rfind(name + "(", 0) == 0;
    if (!*named || assertion.size() <= name.size() + 1)
        return names;
    const std::string list = assertion.substr(name.size() + 1, assertion.size() - name.size() - 2);
    for (std::size_t at = 0; at <= list.size();) {
        // a header's namespace may hold a comma only inside its braces
        std::size_t end = list[at] == '{' ? list.find('}', at) : at;
        end = list.find(',', end == std::string::npos ? at : end);
        if (end == std::string::npos)
            end = list.size();
        names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// The data method and key transport of a suite: its AES key size, PKCS#1 v1.5 where it says Rsa15;
// a suite of 192-bit AES or triple DES gives none.
void takeSuite(const std::string& suite, CEncryptionPolicy& policy)
{
    const char* const sizes[][2] = {{"Basic256", "TESSARO_XENC_AES256_CBC"}, {"Basic128", "TESSARO_XENC_AES128_CBC"}};
    for (const auto& size : sizes)
        if (suite.rfind(size[0], 0) == 0) {
            policy.dataMethod = size[1];
            const bool rsa15 = suite.size() >= 5 && suite.compare(suite.size() - 5, 5, "Rsa15") == 0;
            policy.keyTransport = rsa15 ? "TESSARO_XENC_RSA_1_5" : "TESSARO_XENC_RSA_OAEP";
        }
}

// The first binding's policy that names a suite the library takes, or none.
CEncryptionPolicy firstPolicy(const CEmitContext& context)
{
    for (const CViewBinding& binding : context.view().bindings()) {
        CEncryptionPolicy policy = encryptionPolicyOf(binding.securityPolicy);
        if (!policy.dataMethod.empty())
            return policy;
    }
    return CEncryptionPolicy();
}

} // namespace

CEncryptionPolicy encryptionPolicyOf(CListRun<std::string> assertions)
{
    CEncryptionPolicy policy;
    for (const std::string& assertion : assertions) {
        bool named = false;
        const std::vector<std::string> suites = namesWithin(assertion, "AlgorithmSuite", &named);
        for (auto suite = suites.begin(); suite != suites.end() && policy.dataMethod.empty(); ++suite)
            takeSuite(*suite, policy);
        const std::vector<std::string> parts = namesWithin(assertion, "EncryptedParts", &named);
        policy.body = policy.body || (named && (parts.empty() || std::find(parts.begin(), parts.end(), "Body") != parts.end()));
        for (const std::string& part : parts)
            if (part.rfind("{", 0) == 0 && std::find(policy.headers.begin(), policy.headers.end(), part) == policy.headers.end())
                policy.headers.push_back(part);
    }
    return policy;
}

void writeEncryptionPolicyConstants(const CEmitContext& context, CTextBuffer& header)
{
    const std::string& P = context.projUpper();
    const CEncryptionPolicy policy = firstPolicy(context);
    header.line("//", P, "_WSSE_POLICY as _client_set_wsse_encryption's data_method or key_transport: the one the WSDL's");
    header.line("//WS-SecurityPolicy names in its AlgorithmSuite (", policy.dataMethod.empty() ? "it names none: " : "",
                "those below); the header blocks its EncryptedParts name go encrypted with the Body");
    header.line("#define ", P, "_WSSE_POLICY\t(-1)");
    header.line("#define ", P, "_WSSE_POLICY_DATA_METHOD\t",
                policy.dataMethod.empty() ? std::string("TESSARO_XENC_AES128_GCM") : policy.dataMethod);
    header.line("#define ", P, "_WSSE_POLICY_KEY_TRANSPORT\t",
                policy.keyTransport.empty() ? std::string("TESSARO_XENC_RSA_OAEP") : policy.keyTransport);
    // the header blocks of every binding's EncryptedParts, as the initializer of a NULL-ended list
    std::vector<std::string> headers;
    for (const CViewBinding& binding : context.view().bindings())
        for (const std::string& name : encryptionPolicyOf(binding.securityPolicy).headers)
            if (std::find(headers.begin(), headers.end(), name) == headers.end())
                headers.push_back(name);
    std::string list;
    for (const std::string& name : headers)
        list.append(cStringLiteral(name)).append(", ");
    header.line("#define ", P, "_WSSE_POLICY_HEADERS\t{", list, "NULL}");
}
