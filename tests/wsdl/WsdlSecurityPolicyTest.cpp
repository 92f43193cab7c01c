// SPDX-License-Identifier: Apache-2.0
// The WS-SecurityPolicy assertions a binding's policies make: inline in the
// binding or its operations, by reference to a policy of the document
// (before or after the binding, one referring to another), in either policy
// namespace and any security policy version; nothing of other policies,
// other assertions or other namespaces.

#include "WsdlParseTestSupport.h"

using namespace wsdltest;

namespace {

// The policy namespaces, wsp and wsp15, and the security policy versions, sp and sp05, are
// declared side by side so that cases can mix them; other: carries names that look like assertions
// but must never be reported.
const char* const Namespaces = " xmlns:wsp=\"http://schemas.xmlsoap.org/ws/2004/09/policy\""
                               " xmlns:wsp15=\"http://www.w3.org/ns/ws-policy\""
                               " xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\""
                               " xmlns:sp=\"http://docs.oasis-open.org/ws-sx/ws-securitypolicy/200702\""
                               " xmlns:sp05=\"http://schemas.xmlsoap.org/ws/2005/07/securitypolicy\""
                               " xmlns:other=\"urn:other\"";

// The calculator's binding with policy elements put in at its start and in its operation.
std::string bindingWith(const std::string& atStart, const std::string& inOperation)
{
    // Each piece goes just before the first occurrence of its tag, so inOperation lands in the
    // first operation only (Add, going by the checks below); the calculator binding must contain
    // both tags or insert throws std::out_of_range.
    std::string binding = calculatorBinding();
    binding.insert(binding.find("<soap:binding"), atStart);
    binding.insert(binding.find("<soap:operation"), inOperation);
    return binding;
}

class WsdlSecurityPolicyTest : public WsdlParseTest {};

TEST_F(WsdlSecurityPolicyTest, ABindingsPoliciesNameTheTokensItAsksFor)
{
    // A policy with the Id User that other cases refer to as #User; its bare sp:AlgorithmSuite
    // names no suite and is not among the expected names.
    const std::string userToken = "<wsp:Policy wsu:Id=\"User\"><wsp:ExactlyOne><wsp:All><sp:SignedSupportingTokens><wsp:Policy>"
                                  "<sp:UsernameToken><wsp:Policy><sp:HashPassword/></wsp:Policy></sp:UsernameToken>"
                                  "</wsp:Policy></sp:SignedSupportingTokens><sp:AlgorithmSuite/></wsp:All></wsp:ExactlyOne></wsp:Policy>";
    // before and after go ahead of the messages and behind the binding, which tests references
    // that point backward and forward; expected is the reported names joined by single spaces, in
    // order.
    const struct {
        const char* label;
        std::string before;
        std::string atStart;
        std::string inOperation;
        std::string after;
        std::string expected;
    } cases[] = {
        {"referred to before", userToken, "<wsp:PolicyReference URI=\"#User\"/>", "", "",
         "SignedSupportingTokens UsernameToken HashPassword"},
        {"referred to after", "", "<wsp:PolicyReference URI=\"#User\"/>", "", userToken,
         "SignedSupportingTokens UsernameToken HashPassword"},
        {"inline, in the operation", "", "",
         "<wsp15:Policy><sp:AsymmetricBinding/><sp:X509Token/><sp:IncludeTimestamp/><sp:SignedParts/></wsp15:Policy>", "",
         "AsymmetricBinding X509Token IncludeTimestamp SignedParts"},
        {"the 2005 version, by way of another policy",
         "<wsp:Policy wsu:Id=\"Https\"><sp05:TransportBinding><wsp:Policy><sp05:TransportToken><wsp:Policy>"
         "<sp05:HttpsToken/></wsp:Policy></sp05:TransportToken></wsp:Policy></sp05:TransportBinding></wsp:Policy>"
         "<wsp:Policy wsu:Id=\"Outer\"><wsp:PolicyReference URI=\"#Https\"/></wsp:Policy>",
         "<wsp:PolicyReference URI=\"#Outer\"/>", "", "", "TransportBinding HttpsToken"},
        {"each name once, a ring of references ended",
         "<wsp:Policy wsu:Id=\"A\"><sp:X509Token/><wsp:PolicyReference URI=\"#B\"/></wsp:Policy>"
         "<wsp:Policy wsu:Id=\"B\"><sp:X509Token/><wsp:PolicyReference URI=\"#A\"/></wsp:Policy>",
         "<wsp:PolicyReference URI=\"#A\"/>", "", "", "X509Token"},
        {"the parts to encrypt and the algorithm suite, with what they name", "", "",
         "<wsp:Policy><sp:AsymmetricBinding><wsp:Policy><sp:AlgorithmSuite><wsp:Policy><sp:Basic256Sha256/><sp:InclusiveC14N/>"
         "</wsp:Policy></sp:AlgorithmSuite></wsp:Policy></sp:AsymmetricBinding><sp:EncryptedParts><sp:Body/>"
         "<sp:Header Name=\"Session\" Namespace=\"urn:h\"/><other:Header Name=\"Not\"/><sp:Header Namespace=\"urn:any\"/>"
         "</sp:EncryptedParts><sp:SignedParts><sp:Body/></sp:SignedParts></wsp:Policy>", "",
         "AsymmetricBinding AlgorithmSuite(Basic256Sha256,InclusiveC14N) EncryptedParts(Body,{urn:h}Session,{urn:any}*) SignedParts"},
        {"parts to encrypt that name none, and the 2005 version", "", "",
         "<wsp:Policy><sp05:EncryptedParts/><sp05:AlgorithmSuite><wsp:Policy><sp05:TripleDesRsa15/></wsp:Policy></sp05:AlgorithmSuite>"
         "<sp05:X509Token/></wsp:Policy>", "", "EncryptedParts AlgorithmSuite(TripleDesRsa15) X509Token"},
        {"other policies and names left out", userToken,
         "<wsp:PolicyReference URI=\"#Missing\"/><wsp:Policy><other:UsernameToken/><sp:Layout/></wsp:Policy>", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The document's order is: before, messages, port type, binding (with its inserted
        // policies), after, service.
        WsdlParser& parser = parse(definitions(c.before + calculatorMessages() + calculatorPortType() +
                                                   bindingWith(c.atStart, c.inOperation) + c.after + calculatorService(),
                                               Namespaces));
        expectSuccess();
        ASSERT_EQ(parser.getBindings().size(), 1u);
        // Joins the names with one space between them, so an empty list gives "" and one name
        // gives just that name.
        auto joined = [](const std::vector<std::string>& assertions) {
            std::string names;
            for (const std::string& name : assertions)
                names.append(names.empty() ? "" : " ").append(name);
            return names;
        };
        const Wsdl::Binding& binding = *parser.getBindings().front();
        // The binding-wide query also reports what a policy inside an operation asserts: in the
        // case "inline, in the operation", atStart is empty, yet this still yields
        // "AsymmetricBinding X509Token IncludeTimestamp SignedParts".
        EXPECT_EQ(joined(parser.getSecurityPolicy(binding)), c.expected);
        // the operation's requests are under the binding's policies and its own; another operation's
        // under the binding's alone
        EXPECT_EQ(joined(parser.getSecurityPolicy(binding, "Add")), c.expected);
        // Each case with a policy in the operation leaves atStart and before empty, so Subtract,
        // which holds no policy of its own, expects ""; otherwise it inherits everything the
        // binding asserts.
        EXPECT_EQ(joined(parser.getSecurityPolicy(binding, "Subtract")), c.inOperation.empty() ? c.expected : "");
    }
}

} // namespace
