// SPDX-License-Identifier: Apache-2.0
// The beginnings a service's Actions share, where the view holds those
// Actions as marks of the default pattern: each is put together for its
// count and its row, and the beginning it shares is counted and named all
// the same.

#include "GeneratorTestSupport.h"
#include "generator/emit/UriPrefixes.h"
#include "generator/model/DefaultActions.h"

using namespace gentest;

namespace {

class UriPrefixesTest : public GeneratorTest {};

TEST_F(UriPrefixesTest, DefaultActionsShareTheirPortTypesBeginning)
{
    // Names of unlike lengths, so that the Actions put together one after another outgrow each other.
    const char* const names[] = {"A", "AVeryMuchLongerOperationNameThanTheOthers", "C"};
    std::string types, messages, operations, bindings;
    for (const std::string name : names) {
        types += "<xsd:element name=\"" + name + "\" type=\"xsd:int\"/>";
        messages += "<message name=\"" + name + "\"><part name=\"p\" element=\"tns:" + name + "\"/></message>\n";
        operations += "<operation name=\"" + name + "\"><input message=\"tns:" + name + "\"/><output message=\"tns:" + name +
            "\"/></operation>";
        bindings += "<operation name=\"" + name + "\"><soap:operation soapAction=\"\"/><input><soap:body use=\"literal\"/>"
                    "</input><output><soap:body use=\"literal\"/></output></operation>";
    }
    const std::string ns = "http://example.org/long";
    CServiceView& v = view(
        "<?xml version=\"1.0\"?>\n<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\""
        " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
        " xmlns:tns=\"" + ns + "\" targetNamespace=\"" + ns + "\">\n<types><xsd:schema targetNamespace=\"" + ns + "\">" +
        types + "</xsd:schema></types>\n" + messages + "<portType name=\"P\">" + operations + "</portType>\n"
        "<binding name=\"B\" type=\"tns:P\"><soap:binding style=\"document\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>" +
        bindings + "</binding>\n</definitions>\n");
    CProjectRecord project;
    project.name = "calc";
    const CEmitContext context(project, v);
    const CUriPrefixes prefixes(context);
    CTextBuffer definitions;
    prefixes.writeDefinitions(definitions);
    EXPECT_EQ(definitions.text(), "//the beginnings the service's Actions and namespaces share\r\n"
                                  "#define CALC_URI0 \"http://example.org/long\"\r\n"
                                  "#define CALC_URI1 \"http://example.org/long/P\"\r\n\r\n");
    ASSERT_EQ(v.portTypes().size(), 1u);
    const CViewPortType& portType = v.portTypes().front();
    CViewActions actions;
    for (const CViewOperation& operation : portType.operations) {
        SCOPED_TRACE(operation.name);
        const std::string name(operation.name);
        EXPECT_EQ(prefixes.literal(actions.input(portType, operation)), "CALC_URI1 \"/" + name + "Request\"");
        EXPECT_EQ(prefixes.literal(actions.output(portType, operation)), "CALC_URI1 \"/" + name + "Response\"");
    }
}

} // namespace
