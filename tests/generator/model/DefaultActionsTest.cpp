// SPDX-License-Identifier: Apache-2.0
// The WS-Addressing Actions an operation's messages take where the document
// gives none, worked out for operation after operation of a port type.

#include "generator/model/DefaultActions.h"
#include "wsdl/Message.h"
#include "wsdl/Operation.h"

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

} // namespace
