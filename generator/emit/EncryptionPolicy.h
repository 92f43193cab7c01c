// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_ENCRYPTIONPOLICY_H
#define KELVANE_GENERATOR_EMIT_ENCRYPTIONPOLICY_H

#include "generator/model/ListRun.h"

#include <string>
#include <vector>

class CEmitContext;
class CTextBuffer;

// The encryption a binding's WS-SecurityPolicy asks for, as the generated client's defaults: the
// data method and key transport of its AlgorithmSuite, and the header blocks its EncryptedParts
// name (each "{namespace}name", a name of "*" for any).
struct CEncryptionPolicy {
    std::string dataMethod;    // "TESSARO_XENC_..."; empty: the suite names none the library takes
    std::string keyTransport;  // the same for the key transport
    std::vector<std::string> headers;
    bool body = false;  // its EncryptedParts name the Body (or nothing, which stands for it)
};

// The encryption the assertions ("AlgorithmSuite(Basic256)", "EncryptedParts(Body,{urn:x}S)") ask for.
CEncryptionPolicy encryptionPolicyOf(CListRun<std::string> assertions);

// <PROJ>_WSSE_POLICY (what _client_set_wsse_encryption takes as a data method or key transport to
// use the policy's) and what it stands for: the first binding's whose policy names a suite the
// library takes, else AES-128-GCM and RSA-OAEP; and <PROJ>_WSSE_POLICY_HEADERS, the initializer of
// the NULL-ended list of header blocks the policies' EncryptedParts name.
void writeEncryptionPolicyConstants(const CEmitContext& context, CTextBuffer& header);

#endif
