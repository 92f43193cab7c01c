// SPDX-License-Identifier: Apache-2.0
#include "wsdl/SecurityPolicies.h"

#include "wsdl/AddressingMarks.h"
#include "xml/XmlPullParser.h"

#include <algorithm>
#include <string_view>

namespace Wsdl {

namespace {

// The namespace under which a policy's Id attribute is read.
const char* const WsuUri = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";

bool isPolicyNamespace(std::string_view uri)
{
    // Both policy namespaces are accepted, so policies written against either are read alike.
    return uri == "http://schemas.xmlsoap.org/ws/2004/09/policy" || uri == "http://www.w3.org/ns/ws-policy";
}

// The security policy namespaces: the 2005 submission and the OASIS versions.
bool isSecurityPolicyNamespace(std::string_view uri)
{
    // rfind at position 0 is a prefix test, so every path under the OASIS base is accepted.
    return uri == "http://schemas.xmlsoap.org/ws/2005/07/securitypolicy" ||
           uri.rfind("http://docs.oasis-open.org/ws-sx/ws-securitypolicy/", 0) == 0;
}

// The assertions that say what a request must carry.
bool isReported(std::string_view name)
{
    // Names are matched by local name only; the caller has already checked the security policy
    // namespace.
    static const std::string_view reported[] = {
        "TransportBinding", "SymmetricBinding", "AsymmetricBinding", "HttpsToken", "UsernameToken", "X509Token",
        "IssuedToken", "KerberosToken", "SamlToken", "SecureConversationToken", "SpnegoContextToken", "RsaToken",
        "KeyValueToken", "HashPassword", "IncludeTimestamp", "SignedParts", "EncryptedParts", "SignedSupportingTokens",
        "EndorsingSupportingTokens", "SignedEndorsingSupportingTokens", "SupportingTokens"};
    return std::find(std::begin(reported), std::end(reported), name) != std::end(reported);
}

// A policy may refer to another at most this deep (a ring of references ends there).
constexpr int MaxDepth = 8;

} // namespace

bool SecurityPolicies::read(XmlPullParser& reader, const std::string& owner)
{
    if (!isPolicyNamespace(reader.getNamespace()))
        return false;
    // a copy: the reader's attributes change as it reads on
    const std::string id = reader.getAttributeValue(WsuUri, "Id");
    Policy policy;
    // readInto consumes the element through its end tag, so on return the reader has left the
    // policy's subtree.
    readInto(reader, policy);
    if (!id.empty()) {
        // The key carries a leading "#" so a reference's URI finds the policy directly. A later
        // policy with the same Id replaces the earlier one.
        byId_["#" + id] = policy;
        if (owner.empty())
            return true;
        // An identified policy inside a binding is owned by reference, not by copy: Id "P1" under
        // owner "B" gives "B" the reference "#P1", which collect and addresses resolve through
        // byId_.
        policy = Policy();
        policy.references.push_back("#" + id);
    }
    // Outside a binding, a policy without an Id is read and then dropped.
    if (owner.empty())
        return true;
    // byOwner_ keys on the text before the first '/'. Owner "B/op" adds to byOwner_["B"] and
    // own_["B/op"]. Owner "B" has no '/', so find gives npos, substr takes the whole string, and
    // both maps get "B".
    for (Policy* owned : {&byOwner_[owner.substr(0, owner.find('/'))], &own_[owner]}) {
        owned->assertions.insert(owned->assertions.end(), policy.assertions.begin(), policy.assertions.end());
        owned->references.insert(owned->references.end(), policy.references.begin(), policy.references.end());
        // Addressing only accumulates: a later policy without it never clears it.
        owned->addressing = owned->addressing || policy.addressing;
    }
    return true;
}

void SecurityPolicies::readInto(XmlPullParser& reader, Policy& policy)
{
    // The depth of the starting element; the end tag at this same depth ends the read.
    const int depth = reader.getDepth();
    // The read starts from the current event, so the starting element itself is examined too: a
    // bare PolicyReference records its own URI.
    for (int event = reader.getEventType(); event != XmlPullParser::END_DOCUMENT;) {
        if (event == XmlPullParser::START_TAG) {
            // Nested elements are walked through rather than recursed into, so the assertions
            // inside a binding's nested policy merge into the same Policy.
            if (isPolicyNamespace(reader.getNamespace()) && reader.getName() == "PolicyReference")
                policy.references.push_back(reader.getAttributeValue("", "URI"));
            else if (isSecurityPolicyNamespace(reader.getNamespace()) &&
                     (reader.getName() == "EncryptedParts" || reader.getName() == "AlgorithmSuite"))
                readWithParts(reader, policy);
            else if (isSecurityPolicyNamespace(reader.getNamespace()) && isReported(reader.getName()))
                policy.assertions.push_back(reader.getName());
            else if (AddressingMarks::isAssertion(reader))
                policy.addressing = true;
        } else if (event == XmlPullParser::END_TAG && reader.getDepth() == depth) {
            // This return leaves the reader on the policy's end tag.
            return;
        }
        // After readWithParts the reader stands on the assertion's end tag, and this next() moves
        // past it.
        event = reader.next();
    }
}

void SecurityPolicies::readWithParts(XmlPullParser& reader, Policy& policy)
{
    // The name is copied because getName changes as the reader moves on.
    const std::string assertion = reader.getName();
    const int depth = reader.getDepth();
    std::string parts;
    // The loop begins with next(), so the assertion's own start tag is never taken as a part.
    for (int event = reader.next(); event != XmlPullParser::END_DOCUMENT; event = reader.next()) {
        if (event == XmlPullParser::END_TAG && reader.getDepth() == depth)
            break;
        // Elements of other namespaces, such as a policy wrapper, are skipped, but their security
        // policy children still count.
        if (event != XmlPullParser::START_TAG || !isSecurityPolicyNamespace(reader.getNamespace()))
            continue;
        std::string part = reader.getName();
        // A Header with Name "Session" and Namespace "urn:x" gives "{urn:x}Session"; without a
        // Name it gives "{urn:x}*".
        if (assertion == "EncryptedParts" && part == "Header") {
            const std::string& name = reader.getAttributeValue("", "Name");
            part = "{" + reader.getAttributeValue("", "Namespace") + "}" + (name.empty() ? "*" : name);
        }
        // Parts are joined by commas in document order: Body then that Header gives
        // "Body,{urn:x}Session".
        parts.append(parts.empty() ? "" : ",").append(part);
    }
    // an algorithm suite that names none says nothing
    if (!parts.empty())
        policy.assertions.push_back(assertion + "(" + parts + ")");
    else if (assertion == "EncryptedParts")
        policy.assertions.push_back(assertion);
}

// Assertions are gathered first from the policy itself and then through its references,
// depth-first in document order.
void SecurityPolicies::collect(const Policy& policy, int depth, std::vector<std::string>& names) const
{
    for (const std::string& name : policy.assertions) {
        // A linear check keeps each name once, at its first position.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    for (const std::string& reference : policy.references) {
        const auto found = byId_.find(reference);
        // A reference to an Id never read is ignored. Recursion stops at depth 8, so at most nine
        // levels are gathered and a ring of references ends there.
        if (found != byId_.end() && depth < MaxDepth)
            collect(found->second, depth + 1, names);
    }
}

bool SecurityPolicies::addresses(const Policy& policy, int depth) const
{
    // Short cut: the policy itself asks, so no reference needs following.
    if (policy.addressing)
        return true;
    for (const std::string& reference : policy.references) {
        const auto found = byId_.find(reference);
        // This uses the same depth cap as collect, so a ring of references ends with false.
        if (found != byId_.end() && depth < MaxDepth && addresses(found->second, depth + 1))
            return true;
    }
    return false;
}

bool SecurityPolicies::asksForAddressing(const std::string& owner) const
{
    const auto found = byOwner_.find(owner);
    // byOwner_ merges operation policies into the binding's name, so an operation's Addressing
    // assertion counts for its binding.
    return found != byOwner_.end() && addresses(found->second, 0);
}

std::vector<std::string> SecurityPolicies::ofOperation(const std::string& binding, const std::string& operation) const
{
    std::vector<std::string> names;
    // Most documents attach no policy: no owner's name is worth putting together.
    if (own_.empty())
        return names;
    // The binding's own policies come first, then the operation's under the same
    // "binding/operation" key that read used for own_, so shared names keep the binding's
    // position.
    for (const std::string& owner : {binding, binding + "/" + operation}) {
        const auto found = own_.find(owner);
        if (found != own_.end())
            collect(found->second, 0, names);
    }
    return names;
}

std::vector<std::string> SecurityPolicies::of(const std::string& owner) const
{
    std::vector<std::string> names;
    const auto found = byOwner_.find(owner);
    // This reads byOwner_, which also holds what the binding's operation-level policies added
    // under the binding's name.
    if (found != byOwner_.end())
        collect(found->second, 0, names);
    return names;
}

} // namespace Wsdl
