// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_WSDL_SECURITYPOLICIES_H
#define KELVANE_WSDL_SECURITYPOLICIES_H

#include <map>
#include <string>
#include <vector>

class XmlPullParser;

namespace Wsdl {

// The WS-SecurityPolicy assertions a document's policies make, kept so that
// the user can be told which tokens a binding asks for: the security
// bindings, tokens, timestamps and signed or encrypted parts (by local
// name, in document order; the parts to encrypt and the algorithm suite
// with what they name, "EncryptedParts(Body,{urn:x}Session)",
// "AlgorithmSuite(Basic256Sha256)"), and whether they ask for WS-Addressing
// (its Addressing or UsingAddressing assertion); nothing else of the policy.
class SecurityPolicies {
public:
    // Reads the policy element the reader stands on (wsp:Policy or
    // wsp:PolicyReference of either policy namespace) through its end tag:
    // a Policy with a wsu:Id is kept under "#id", and one inside a binding
    // (owner, its name, or "binding/operation" inside an operation's record
    // or its input; empty outside one) counts for the binding as a
    // reference does, and for the operation it is in. False, and nothing
    // read, for any other element.
    bool read(XmlPullParser& reader, const std::string& owner);

    // The assertions of a binding's own policies and of those they refer to
    // in the document, each name once.
    std::vector<std::string> of(const std::string& owner) const;
    // The assertions of the policies a binding's operation's requests are
    // under: the binding's own and the operation's (its record's and its
    // input's), each name once; none when neither has a policy.
    std::vector<std::string> ofOperation(const std::string& binding, const std::string& operation) const;
    // Whether a binding's own policies, or those they refer to, ask for WS-Addressing.
    bool asksForAddressing(const std::string& owner) const;

private:
    struct Policy {
        std::vector<std::string> assertions;
        std::vector<std::string> references;
        bool addressing = false;
    };

    void readInto(XmlPullParser& reader, Policy& policy);
    // An EncryptedParts or AlgorithmSuite assertion the reader stands on, through its end tag, with
    // the security policy elements within it (a Header as {namespace}name, * for any name).
    void readWithParts(XmlPullParser& reader, Policy& policy);
    void collect(const Policy& policy, int depth, std::vector<std::string>& names) const;
    bool addresses(const Policy& policy, int depth) const;

    std::map<std::string, Policy> byId_;
    std::map<std::string, Policy> byOwner_;
    // by the very owner they stand in: a binding's own apart from its operations'
    std::map<std::string, Policy> own_;
};

} // namespace Wsdl

#endif
