// SPDX-License-Identifier: Apache-2.0
// Requests whose types come from an imported schema: the attributes of a base
// two levels up, simple content borrowed from the other schema, and simple
// content that extends a bounded simple type. The sample passes the check and
// each wrong value or attribute is found.
#include "project/call/RequestCheck.h"

#include "generator/model/ServiceView.h"
#include "generator/sample/SampleRequest.h"
#include "project/call/CallService.h"
#include "support/SchemaNames.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// An imported schema in urn:c. Core declares a required string "key" and an int "trace". Base
// extends Core with "mode". Code is a string of length exactly 2. Token has string content with an
// optional "host".
const char* const kCommon =
    "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:c=\"urn:c\" targetNamespace=\"urn:c\" "
    "elementFormDefault=\"qualified\">"
    "<xsd:complexType name=\"Core\"><xsd:attribute name=\"key\" type=\"xsd:string\" use=\"required\"/>"
    "<xsd:attribute name=\"trace\" type=\"xsd:int\"/></xsd:complexType>"
    "<xsd:complexType name=\"Base\"><xsd:complexContent><xsd:extension base=\"c:Core\">"
    "<xsd:attribute name=\"mode\" type=\"xsd:string\"/></xsd:extension></xsd:complexContent></xsd:complexType>"
    "<xsd:simpleType name=\"Code\"><xsd:restriction base=\"xsd:string\"><xsd:length value=\"2\"/>"
    "</xsd:restriction></xsd:simpleType>"
    "<xsd:element name=\"Token\"><xsd:complexType><xsd:simpleContent><xsd:extension base=\"xsd:string\">"
    "<xsd:attribute name=\"host\" type=\"xsd:string\"/></xsd:extension></xsd:simpleContent></xsd:complexType>"
    "</xsd:element></xsd:schema>";

// The service imports common.xsd by relative location. Req extends c:Base, which puts Core's
// attributes two levels up, and holds c:Token plus a "carrier" whose simple content extends
// c:Code. The one operation Op is bound document/literal.
const char* const kService =
    "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\"urn:t\" xmlns:c=\"urn:c\" targetNamespace=\"urn:t\">"
    "<types><xsd:schema targetNamespace=\"urn:t\" elementFormDefault=\"qualified\">"
    "<xsd:import namespace=\"urn:c\" schemaLocation=\"common.xsd\"/>"
    "<xsd:element name=\"Req\"><xsd:complexType><xsd:complexContent><xsd:extension base=\"c:Base\"><xsd:sequence>"
    "<xsd:element ref=\"c:Token\"/><xsd:element name=\"carrier\"><xsd:complexType><xsd:simpleContent>"
    "<xsd:extension base=\"c:Code\"/></xsd:simpleContent></xsd:complexType></xsd:element>"
    "</xsd:sequence></xsd:extension></xsd:complexContent></xsd:complexType></xsd:element></xsd:schema></types>"
    "<message name=\"In\"><part name=\"p\" element=\"tns:Req\"/></message>"
    "<portType name=\"P\"><operation name=\"Op\"><input message=\"tns:In\"/></operation></portType>"
    "<binding name=\"B\" type=\"tns:P\"><soap:binding style=\"document\" "
    "transport=\"http://schemas.xmlsoap.org/soap/http\"/><operation name=\"Op\"><soap:operation soapAction=\"\"/>"
    "<input><soap:body use=\"literal\"/></input></operation></binding>"
    "<service name=\"S\"><port name=\"Q\" binding=\"tns:B\"><soap:address location=\"http://localhost/\"/></port>"
    "</service></definitions>";

// Replaces only the first match. When the pattern is missing it records a failure and returns the
// text unchanged, so a stale case cannot quietly test the sample instead.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in\n" << text;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(RequestCheckImportedTest, BorrowedBasesAndSimpleContentAreCheckedInTheirOwnSchema)
{
    testsupport::ScopedWorkingFolder folder;
    // Both files go by relative name into the same folder, so the import's schemaLocation finds
    // common.xsd beside service.wsdl.
    testsupport::writeBytes("common.xsd", kCommon);
    testsupport::writeBytes("service.wsdl", kService);
    CallService service("service.wsdl", testsupport::builtInSchemaFolder());
    std::ostringstream messages;
    ASSERT_TRUE(service.read(messages)) << messages.str();
    ASSERT_EQ(service.view().portTypes().size(), 1u);
    const CViewOperation& op = service.view().portTypes().front().operations.at(0);
    const std::string sample = sampleRequest(op).envelope;
    // The grandbase's required attribute stands, and the bounded code has its length.
    ASSERT_NE(sample.find(" key=\""), std::string::npos) << sample;
    // Adding 9, the length of ":carrier>", points at the element's first text character. The text
    // up to the next '<' must be two characters long to meet Code's length.
    const std::size_t carrier = sample.find(":carrier>") + 9;
    EXPECT_EQ(sample.substr(carrier, sample.find('<', carrier) - carrier).size(), 2u) << sample;

    const struct {
        const char* name;
        std::string envelope;
        const char* message; // empty: the request passes
    } cases[] = {
        {"the sample", sample, ""},
        {"a grandbase's attribute", replaced(sample, " key=\"", " trace=\"7\" mode=\"m\" key=\""), ""},
        {"a grandbase's attribute of the wrong type", replaced(sample, " key=\"", " trace=\"x\" key=\""), "\"x\""},
        {"an attribute no base declares", replaced(sample, " key=\"", " other=\"1\" key=\""), "Unknown attribute"},
        {"the grandbase's required attribute missing", replaced(sample, " key=\"", " mode=\""), "\"key\""},
        {"borrowed simple content with its attribute", replaced(sample, ":Token>", ":Token host=\"h\">"), ""},
        {"a code too long", replaced(sample, ":carrier>", ":carrier>abc"), "does not fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RequestProblem> problems = checkRequest(service.schemas(), op, c.envelope);
        // An empty message means the envelope must raise no problem at all; each one found is
        // reported with its position and the envelope.
        if (*c.message == '\0') {
            for (const RequestProblem& problem : problems)
                ADD_FAILURE() << problem.line << ":" << problem.column << ": " << problem.message << "\n" << c.envelope;
            continue;
        }
        ASSERT_FALSE(problems.empty()) << c.envelope;
        // Only the first problem's wording is checked; any further ones are not.
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

} // namespace
