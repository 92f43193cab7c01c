// SPDX-License-Identifier: Apache-2.0
// The sample value of each built-in type that shares string's id but not its values (durations,
// date parts, language tags) and of a restriction of one passes the schema check and is a value
// of its type by libxml2's own reading of the built-in types (which our validator does not read
// lexically), where the name-and-number text the other strings get is not; and a response is
// checked as a request is, an rpc response in its operation's "Response" wrapper.
#include "project/call/RequestCheck.h"

#include "generator/model/ServiceView.h"
#include "generator/sample/SampleRequest.h"
#include "project/call/CallService.h"
#include "support/SchemaNames.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <libxml/xmlschemastypes.h>

#include <sstream>

namespace {

// A service of one operation Op: a document request of the element In (in schema), or an rpc
// request and response of the part v of type rpcType.
std::string service(const std::string& schema, const std::string& rpcType = "")
{
    const bool rpc = !rpcType.empty();
    return "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\"urn:t\" targetNamespace=\"urn:t\">"
           "<types><xsd:schema targetNamespace=\"urn:t\" elementFormDefault=\"qualified\">" + schema +
           "</xsd:schema></types>" +
           (rpc ? "<message name=\"M\"><part name=\"v\" type=\"" + rpcType + "\"/></message>"
                : "<message name=\"M\"><part name=\"p\" element=\"tns:In\"/></message>") +
           "<portType name=\"P\"><operation name=\"Op\"><input message=\"tns:M\"/>" +
           (rpc ? "<output message=\"tns:M\"/>" : "") + "</operation></portType>"
           "<binding name=\"B\" type=\"tns:P\"><soap:binding style=\"" + (rpc ? "rpc" : "document") + "\" "
           "transport=\"http://schemas.xmlsoap.org/soap/http\"/><operation name=\"Op\"><soap:operation soapAction=\"\"/>"
           "<input><soap:body use=\"literal\" namespace=\"urn:t\"/></input>" +
           (rpc ? "<output><soap:body use=\"literal\" namespace=\"urn:t\"/></output>" : "") +
           "</operation></binding>"
           "<service name=\"S\"><port name=\"Q\" binding=\"tns:B\"><soap:address location=\"http://localhost/\"/></port>"
           "</service></definitions>";
}

std::string problemsText(const std::vector<RequestProblem>& problems)
{
    std::string text;
    for (const RequestProblem& problem : problems)
        text += std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " + problem.message + "\n";
    return text;
}

class SampleValuesFitTest : public ::testing::Test {
protected:
    const CViewOperation& read(const std::string& wsdl)
    {
        testsupport::writeBytes("service.wsdl", wsdl);
        service_ = std::make_unique<CallService>("service.wsdl", testsupport::builtInSchemaFolder());
        std::ostringstream messages;
        EXPECT_TRUE(service_->read(messages)) << messages.str();
        return service_->view().portTypes().front().operations.at(0);
    }

    testsupport::ScopedWorkingFolder folder_;
    std::unique_ptr<CallService> service_;
};

TEST_F(SampleValuesFitTest, TypesWithValuesOfTheirOwnGetAValidSample)
{
    const struct {
        const char* type; // the element's type, or one of tns: (Own restricts xsd:duration)
        xmlSchemaValType builtin;
        const char* sample;
    } cases[] = {
        {"xsd:duration", XML_SCHEMAS_DURATION, "PT1S"}, {"xsd:gYear", XML_SCHEMAS_GYEAR, "2001"},
        {"xsd:gYearMonth", XML_SCHEMAS_GYEARMONTH, "2001-02"}, {"xsd:gMonth", XML_SCHEMAS_GMONTH, "--02"},
        {"xsd:gDay", XML_SCHEMAS_GDAY, "---03"}, {"xsd:gMonthDay", XML_SCHEMAS_GMONTHDAY, "--02-03"},
        {"xsd:language", XML_SCHEMAS_LANGUAGE, "en"}, {"tns:Own", XML_SCHEMAS_DURATION, "PT1S"},
        // a union whose first member, a list whose items are of such a type, known by the name
        {"tns:Either", XML_SCHEMAS_DURATION, "PT1S"}, {"tns:Months", XML_SCHEMAS_GYEARMONTH, "2001-02"},
    };
    xmlSchemaInitTypes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const CViewOperation& op = read(service(
            "<xsd:simpleType name=\"Own\"><xsd:restriction base=\"xsd:duration\"/></xsd:simpleType>"
            "<xsd:simpleType name=\"Either\"><xsd:union memberTypes=\"xsd:duration xsd:string\"/></xsd:simpleType>"
            "<xsd:simpleType name=\"Months\"><xsd:list itemType=\"xsd:gYearMonth\"/></xsd:simpleType>"
            "<xsd:element name=\"In\"><xsd:complexType><xsd:sequence><xsd:element name=\"Timeout\" type=\"" +
            std::string(c.type) + "\"/></xsd:sequence></xsd:complexType></xsd:element>"));
        const std::string envelope = sampleRequest(op).envelope;
        const std::string value = std::string(">") + c.sample + "<";
        ASSERT_NE(envelope.find(value), std::string::npos) << envelope;
        EXPECT_EQ(problemsText(checkRequest(service_->schemas(), op, envelope)), "") << envelope;
        const xmlSchemaTypePtr builtin = xmlSchemaGetBuiltInType(c.builtin);
        ASSERT_NE(builtin, nullptr);
        EXPECT_EQ(xmlSchemaValidatePredefinedType(builtin, reinterpret_cast<const xmlChar*>(c.sample), nullptr), 0);
        // the text other strings get is no such value: libxml2 reads the type
        EXPECT_NE(xmlSchemaValidatePredefinedType(builtin, reinterpret_cast<const xmlChar*>("Timeout1"), nullptr), 0);
    }
}

TEST_F(SampleValuesFitTest, AnRpcResponseIsCheckedInItsResponseWrapper)
{
    const CViewOperation& op = read(service("", "xsd:int"));
    const std::string head = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
    const std::string tail = "</s:Body></s:Envelope>";
    const struct {
        const char* name;
        std::string envelope;
        const char* message; // empty: the response passes
    } cases[] = {
        {"the response", head + "<t:OpResponse xmlns:t=\"urn:t\"><v>7</v></t:OpResponse>" + tail, ""},
        {"the request's wrapper", head + "<t:Op xmlns:t=\"urn:t\"><v>7</v></t:Op>" + tail, "OpResponse"},
        {"a value of another type", head + "<t:OpResponse xmlns:t=\"urn:t\"><v>x</v></t:OpResponse>" + tail, "\"x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RequestProblem> problems = checkMessage(service_->schemas(), op, c.envelope, 1);
        if (*c.message == '\0') {
            EXPECT_EQ(problemsText(problems), "");
            continue;
        }
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

} // namespace
