// SPDX-License-Identifier: Apache-2.0
// Ids of SOAP extensibility elements across whole documents: bindings with
// more SOAP elements than a few hundred keep every id resolvable to the SOAP
// handler, and every port keeps its own address, also when the address
// names no location or holds text.

#include "WsdlParseTestSupport.h"
#include "wsdl/SoapExtension.h"

#include <iterator>

using namespace Wsdl;
using namespace wsdltest;

namespace {

// Port type P with operations op0 .., binding B1 of them all and binding B2
// of op0 alone, each bound to a port of service S.
std::string manyOperations(int count)
{
    // Every operation's input names message M, so the single empty message is all the port type
    // needs however large count grows.
    std::string portType = "<message name=\"M\"/>\n<portType name=\"P\">";
    std::string operations;
    // Each operation adds two SOAP elements to B1, a soap:operation and a soap:body, so B1 carries
    // 1 + 2 * count SOAP ids in all.
    for (int i = 0; i < count; ++i) {
        const std::string name = "op" + std::to_string(i);
        portType += "<operation name=\"" + name + "\"><input message=\"tns:M\"/></operation>";
        operations += "<operation name=\"" + name + "\"><soap:operation soapAction=\"urn:" + name +
            "\"/><input><soap:body use=\"literal\"/></input></operation>\n";
    }
    portType += "</portType>\n";
    // B2 binds op0 again but with action urn:second, so reading B2's operation info shows whether
    // it resolved to B2's own element or to B1's op0.
    const std::string second = "<operation name=\"op0\"><soap:operation soapAction=\"urn:second\"/>"
                               "<input><soap:body use=\"literal\"/></input></operation>\n";
    // B1 is document style and B2 rpc, and both ports come after both bindings, so the address ids
    // are the last ones handed out.
    return definitions(portType + "<binding name=\"B1\" type=\"tns:P\"><soap:binding style=\"document\"/>\n" +
                       operations + "</binding>\n<binding name=\"B2\" type=\"tns:P\"><soap:binding style=\"rpc\"/>\n" +
                       second + "</binding>\n<service name=\"S\">"
                                "<port name=\"p1\" binding=\"tns:B1\"><soap:address location=\"http://h/1\"/></port>"
                                "<port name=\"p2\" binding=\"tns:B2\"><soap:address location=\"http://h/2\"/></port>"
                                "</service>\n");
}

class WsdlParseSoapIdsTest : public WsdlParseTest {
protected:
    // Every id of the binding (its own and those of every group of every
    // operation) leads to the SOAP handler; returns how many there were.
    int expectSoapIds(const Binding& binding)
    {
        // Handlers are compared by pointer: every id must lead to this very object.
        const SoapExtension* soap = parser_->getSoapExtension();
        EXPECT_EQ(binding.getProtocolNamespace(), SoapBindingUri) << binding.getName();
        // A protocol element id of 0 would mean the binding kept no SOAP element.
        EXPECT_NE(binding.getProtocolElementId(), 0) << binding.getName();
        EXPECT_EQ(parser_->getExtensionHandler(binding.getProtocolElementId()), soap) << binding.getName();
        // Starts at 1 to count the binding's own protocol element before any operation's ids.
        int checked = 1;
        for (int op = 0; op < binding.getNumOps(); ++op) {
            // All four readers share the signature (operation, ids out) returning a count, so one
            // loop walks the operation, input, output and fault groups alike.
            for (auto read : {&Binding::getOpBinding, &Binding::getInputBinding, &Binding::getOutputBinding,
                              &Binding::getFaultBinding}) {
                const int* ids = nullptr;
                const int count = (binding.*read)(op, ids);
                for (int i = 0; i < count; ++i, ++checked) {
                    EXPECT_EQ(parser_->getExtensionHandler(ids[i]), soap)
                        << binding.getName() << " operation " << op << " id " << ids[i];
                    EXPECT_NE(soap->getExtElementType(ids[i]), 0) << ids[i];
                }
            }
            // Beyond resolving, the single id of the operation group must be the soap:operation
            // whose action and style can be read back.
            const int* ids = nullptr;
            std::string action;
            int style = -1;
            EXPECT_EQ(binding.getOpBinding(op, ids), 1) << binding.getName() << " operation " << op;
            // Guards the read of ids[0] when the count expectation above has already failed.
            if (ids != nullptr) {
                EXPECT_TRUE(soap->getOperationInfo(ids[0], action, style)) << ids[0];
            }
        }
        // For B1 with 100 operations: 1 + 100 * (soap:operation + soap:body) = 201.
        return checked;
    }
};

TEST_F(WsdlParseSoapIdsTest, IdsPastTheFirstFewHundredLeadToTheSoapHandler)
{
    // 400 operations give B1 801 ids, well past the first few hundred.
    for (const int operations : {1, 100, 400}) {
        SCOPED_TRACE(operations);
        parse(manyOperations(operations));
        expectSuccess();
        ASSERT_EQ(parser_->getBindings().size(), 2u);
        const Binding& first = *nth(parser_->getBindings(), 0);
        const Binding& second = *nth(parser_->getBindings(), 1);
        // With 100 operations B1 uses ids 1 to 201, so B2's binding element gets 202, as the next
        // check states.
        EXPECT_EQ(expectSoapIds(first), 1 + 2 * operations);
        // B2 holds its soap:binding, op0's soap:operation and op0's soap:body.
        EXPECT_EQ(expectSoapIds(second), 3);
        // Ids in document order: B1's binding, two per operation, then B2's.
        EXPECT_EQ(second.getProtocolElementId(), 2 + 2 * operations);

        const SoapExtension* soap = parser_->getSoapExtension();
        const int* ids = nullptr;
        std::string action;
        int style = -1;
        // ASSERT rather than EXPECT, since ids[0] is read next.
        ASSERT_EQ(second.getOpBinding(0, ids), 1);
        EXPECT_TRUE(soap->getOperationInfo(ids[0], action, style));
        EXPECT_EQ(action, "urn:second");
        // Rpc comes from B2's soap:binding, not B1's document style, so the style follows the
        // operation's own binding.
        EXPECT_EQ(style, SoapExtension::Rpc);
        // The addresses come after both bindings.
        const Service& service = *parser_->getServices().front();
        std::string location;
        EXPECT_TRUE(soap->getAddressLocation(service.getPorts().back().extElementId, location));
        EXPECT_EQ(location, "http://h/2");
    }
}

TEST_F(WsdlParseSoapIdsTest, EveryPortKeepsItsOwnAddress)
{
    struct Case {
        const char* address;
        const char* location;
        // The report is looked up as text anywhere in the diagnostics.
        const char* report; // empty: none
    };
    // The cases cover a plain address, no location, text content, whitespace and a comment only
    // (no report) and an empty location.
    const Case cases[] = {
        {R"(<soap:address location="http://first/"/>)", "http://first/", ""},
        {R"(<soap:address/>)", "", "Required attribute \"location\" missing or empty"},
        {R"(<soap:address location="http://third/">see docs</soap:address>)", "http://third/",
         "Unexpected text in address"},
        {R"(<soap:address location="http://fourth/"> <!-- c --> </soap:address>)", "http://fourth/", ""},
        {R"(<soap:address location=""/>)", "", "Required attribute \"location\" missing or empty"},
    };
    // One port per case, P0 to P4, all bound to the calculator's SOAP binding.
    std::string ports;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        ports += "<port name=\"P" + std::to_string(i) + "\" binding=\"tns:CalcSoap\">" + cases[i].address + "</port>\n";
    parse(definitions("<message name=\"AddIn\"/><message name=\"AddOut\"/>\n" + calculatorPortType() +
                      calculatorBinding() + "<service name=\"S\">\n" + ports + "</service>\n"));
    // The reports are not fatal: the whole parse still succeeds.
    expectSuccess();
    ASSERT_EQ(parser_->getServices().size(), 1u);
    const Service& service = *parser_->getServices().front();
    // Ports are kept in document order, so walking them beside cases pairs each port with its own
    // address.
    ASSERT_EQ(service.getPorts().size(), std::size(cases));
    const SoapExtension* soap = parser_->getSoapExtension();
    auto port = service.getPorts().begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Preset so that the cases without a location prove the getter wrote an empty string
        // rather than leaving the variable as it was.
        std::string location = "untouched";
        // True even when the location is missing or empty: the port still has its address element.
        EXPECT_TRUE(soap->getAddressLocation(port->extElementId, location));
        EXPECT_EQ(location, c.location);
        // An empty C string means the case expects no report.
        if (*c.report != '\0') {
            // The diagnostics cover the whole parse, so this shows only that the report was
            // written, not for which port.
            EXPECT_NE(diagnostics_.str().find(c.report), std::string::npos) << diagnostics_.str();
        }
        ++port;
    }
}

} // namespace
