// SPDX-License-Identifier: Apache-2.0
// The WS-Addressing Actions an operation's messages take where the document
// gives none, worked out for operation after operation of a port type, and
// read back from the view that holds them as marks.

#include "GeneratorTestSupport.h"
#include "generator/model/DefaultActions.h"
#include "wsdl/Message.h"
#include "wsdl/Operation.h"
#include "wsdl/PortType.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

TEST(DefaultActions, JoinNamespacePortTypeAndMessageName)
{
    const struct {
        const char* ns;
        const char* operation;
        const char* order;         // 'i' input, 'o' output, in the order the operation has them
        const char* inputElement;  // the input's name attribute; empty for none
        const char* outputElement;
        const char* input;
        const char* output;
    } cases[] = {
        {"http://x.org/svc", "Get", "io", "", "", "http://x.org/svc/P/GetRequest", "http://x.org/svc/P/GetResponse"},
        {"http://x.org/svc/", "Get", "io", "", "", "http://x.org/svc/P/GetRequest", "http://x.org/svc/P/GetResponse"},
        {"urn:x", "Get", "io", "", "", "urn:x:P:GetRequest", "urn:x:P:GetResponse"},
        {"URN:x", "Go", "i", "", "", "URN:x:P:Go", "URN:x:P:Go"},
        {"urn:x", "Tell", "o", "", "", "urn:x:P:Tell", "urn:x:P:Tell"},
        {"urn:x", "Ask", "oi", "", "", "urn:x:P:AskResponse", "urn:x:P:AskSolicit"},
        {"urn:x", "Named", "io", "In", "Out", "urn:x:P:In", "urn:x:P:Out"},
        {"", "Bare", "io", "", "", "P/BareRequest", "P/BareResponse"},
        // A long Action before a short one: the buffer is not left with the first's tail.
        {"urn:x", "LongerOperationName", "io", "", "", "urn:x:P:LongerOperationNameRequest",
         "urn:x:P:LongerOperationNameResponse"},
        {"urn:x", "S", "io", "", "", "urn:x:P:SRequest", "urn:x:P:SResponse"},
    };
    Wsdl::Message message(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ns) + " " + c.operation);
        Wsdl::Operation operation(nullptr, nullptr);
        operation.setName(c.operation);
        for (const char* kind = c.order; *kind != '\0'; ++kind)
            operation.setMessage(&message, *kind == 'i' ? Wsdl::Operation::Input : Wsdl::Operation::Output);
        operation.setAddressing(Wsdl::Operation::Input, c.inputElement, "");
        operation.setAddressing(Wsdl::Operation::Output, c.outputElement, "");
        CDefaultActions defaults(c.ns, "P");
        EXPECT_EQ(defaults.input(operation), c.input);
        EXPECT_EQ(defaults.output(operation), c.output);
        EXPECT_EQ(defaults.input(operation), c.input); // asked again after the output
    }
}

// One set of defaults serves each operation of the port type in turn.
TEST(DefaultActions, ServeOperationAfterOperation)
{
    Wsdl::Message message(nullptr);
    const char* const names[] = {"VeryLongOperationName", "A", "Middle"};
    CDefaultActions defaults("urn:x", "Port");
    for (const char* name : names) {
        Wsdl::Operation operation(nullptr, nullptr);
        operation.setName(name);
        operation.setMessage(&message, Wsdl::Operation::Input);
        operation.setMessage(&message, Wsdl::Operation::Output);
        EXPECT_EQ(std::string(defaults.input(operation)), std::string("urn:x:Port:") + name + "Request");
        EXPECT_EQ(std::string(defaults.output(operation)), std::string("urn:x:Port:") + name + "Response");
    }
}


// Each kind of Action as the emitters see it: the document's own and those a
// message's name attribute changes are texts; the default pattern's are held
// as marks and read as what CDefaultActions gives the parsed operation.
class ViewActionsTest : public gentest::GeneratorTest {};

TEST_F(ViewActionsTest, EachKindReadsAsTheTextItStandsFor)
{
    // How an Action is held: 'm' a mark (the default pattern's), 'n' the default pattern's
    // text (a message named), 't' the document's text, '-' none.
    struct Expected {
        const char* text;
        char held;
    };
    const char* const request = "<input message=\"tns:M\"/>";
    const char* const response = "<output message=\"tns:M\"/>";
    const struct {
        const char* what;
        const char* ns;
        std::string messages; // the operation's input and output elements
        const char* soapAction;
        Expected input, output, defaultInput;
    } cases[] = {
        {"the document's Actions", "http://x.org/svc",
         "<input message=\"tns:M\" wsaw:Action=\"urn:in\"/><output message=\"tns:M\" wsaw:Action=\"urn:out\"/>",
         "urn:sa", {"urn:in", 't'}, {"urn:out", 't'}, {"", '-'}},
        {"request-response by default", "http://x.org/svc", std::string(request) + response, "",
         {"http://x.org/svc/P/GetRequest", 'm'}, {"http://x.org/svc/P/GetResponse", 'm'}, {"", '-'}},
        {"the default beside a soapAction", "http://x.org/svc", std::string(request) + response, "urn:sa",
         {"urn:sa", 't'}, {"http://x.org/svc/P/GetResponse", 'm'}, {"http://x.org/svc/P/GetRequest", 'm'}},
        {"one-way", "http://x.org/svc", request, "", {"http://x.org/svc/P/Get", 'm'}, {"http://x.org/svc/P/Get", 'm'},
         {"", '-'}},
        {"solicit-response", "http://x.org/svc", std::string(response) + request, "",
         {"http://x.org/svc/P/GetResponse", 'm'}, {"http://x.org/svc/P/GetSolicit", 'm'}, {"", '-'}},
        {"an input's name", "http://x.org/svc", std::string("<input name=\"In\" message=\"tns:M\"/>") + response, "",
         {"http://x.org/svc/P/In", 'n'}, {"http://x.org/svc/P/GetResponse", 'm'}, {"", '-'}},
        {"an input's name beside a soapAction", "http://x.org/svc",
         std::string("<input name=\"In\" message=\"tns:M\"/>") + response, "urn:sa", {"urn:sa", 't'},
         {"http://x.org/svc/P/GetResponse", 'm'}, {"http://x.org/svc/P/In", 'n'}},
        {"a URN namespace", "urn:x", std::string(request) + response, "", {"urn:x:P:GetRequest", 'm'},
         {"urn:x:P:GetResponse", 'm'}, {"", '-'}},
        {"a namespace ending in '/'", "http://x.org/svc/", std::string(request) + response, "",
         {"http://x.org/svc/P/GetRequest", 'm'}, {"http://x.org/svc/P/GetResponse", 'm'}, {"", '-'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string ns = c.ns;
        CServiceView& v = view(
            "<?xml version=\"1.0\"?>\n<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\""
            " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
            " xmlns:wsaw=\"http://www.w3.org/2006/05/addressing/wsdl\" xmlns:tns=\"" + ns + "\" targetNamespace=\"" + ns +
            "\">\n<types><xsd:schema targetNamespace=\"" + ns + "\"><xsd:element name=\"E\" type=\"xsd:int\"/></xsd:schema></types>\n"
            "<message name=\"M\"><part name=\"p\" element=\"tns:E\"/></message>\n"
            "<portType name=\"P\"><operation name=\"Get\">" + c.messages + "</operation></portType>\n"
            "<binding name=\"B\" type=\"tns:P\"><soap:binding style=\"document\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>"
            "<operation name=\"Get\"><soap:operation soapAction=\"" + c.soapAction + "\"/></operation></binding>\n"
            "</definitions>\n");
        ASSERT_EQ(v.portTypes().size(), 1u);
        const CViewPortType& portType = v.portTypes().front();
        ASSERT_EQ(portType.operations.size(), 1u);
        const CViewOperation& operation = portType.operations.front();
        Wsdl::WsdlParser::PortTypeList::const_iterator begin, end;
        ASSERT_TRUE(parser_->getPortTypes(begin, end));
        const Wsdl::Operation& parsed = *(*begin)->getOperations().front();
        CDefaultActions defaults((*begin)->getNamespace(), (*begin)->getName());
        CViewActions actions;
        const struct {
            const char* which;
            std::string seen;
            const Expected& expected;
            CShortText text;
            bool marked;
            std::string byDefault;
        } actionsOf[] = {
            {"input", std::string(actions.input(portType, operation)), c.input, operation.inputActionText,
             bool(operation.defaultActions.input), std::string(defaults.input(parsed))},
            {"output", std::string(actions.output(portType, operation)), c.output, operation.outputActionText,
             bool(operation.defaultActions.output), std::string(defaults.output(parsed))},
            {"default input", std::string(actions.defaultInput(portType, operation)), c.defaultInput,
             operation.defaultInputActionText, bool(operation.defaultActions.secondInput), std::string(defaults.input(parsed))},
        };
        for (const auto& a : actionsOf) {
            SCOPED_TRACE(a.which);
            EXPECT_EQ(a.seen, a.expected.text);
            EXPECT_EQ(a.marked, a.expected.held == 'm');
            // a mark holds no text; a text holds what is seen
            EXPECT_EQ(a.text, a.marked ? std::string() : a.seen);
            if (a.expected.held == 'm' || a.expected.held == 'n') {
                EXPECT_EQ(a.seen, a.byDefault);
            }
        }
    }
}

} // namespace
