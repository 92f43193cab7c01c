// SPDX-License-Identifier: Apache-2.0
// The SOAP binding elements validated against the built-in soap.xsd, as the
// SOAP extension does it.

#include "SchemaValidatorTestSupport.h"
#include "support/CaseFile.h"

#include <gtest/gtest.h>

using namespace Schema;
using namespace schematest;
using namespace validatortest;

namespace {

// Validates SOAP binding elements against the built-in soap.xsd, loaded by the fixture for each
// test. Each case element gets the soap, tns and x prefixes declared on it. Its root name is
// looked up as a global element in the SOAP namespace, and the element is validated against that
// declaration's type, or type 0 if undeclared.
class SchemaValidatorSoapTest : public ::testing::Test {
protected:
    SchemaValidatorSoapTest() : soap_(builtInSchemaFolder() + "soap.xsd", SoapNs) {}

    Outcome validateSoap(const std::string& element)
    {
        const std::string xml = soapElement(element);
        const Instance probe(xml);
        // The probe only reads the root name; validate then parses the same text again from the
        // start.
        const Element* declaration = soap_.parser.getElement(qname(SoapNs, probe.xpp.getName()));
        return validate(soap_.parser, declaration != nullptr ? declaration->getType() : 0, xml);
    }

    FileSchema soap_;
};

TEST_F(SchemaValidatorSoapTest, ElementsOfTheBindingAreChecked)
{
    ASSERT_TRUE(soap_.ok) << soap_.log.str();
    for (const auto& c : testsupport::caseTable("schema/data/validator.cases", "soap-elements")) {
        SCOPED_TRACE(c[0]);
        const Outcome outcome = validateSoap(c[0]);
        // An empty second field means the element must be valid.
        EXPECT_EQ(outcome.error, c[1].empty() ? "" : failure(c[1]));
        if (c[1].empty()) {
            EXPECT_EQ(outcome.endEvent, XmlPullParser::END_TAG);
            // A valid element leaves the parser on the root's own end tag.
            EXPECT_EQ(outcome.endName, Instance(soapElement(c[0])).xpp.getName());
        }
    }
}

TEST_F(SchemaValidatorSoapTest, AttributeValuesAreKeptWithTheirType)
{
    ASSERT_TRUE(soap_.ok) << soap_.log.str();
    // The message of a header is a qualified name, its prefix resolved.
    for (const auto& c : testsupport::caseTable("schema/data/validator.cases", "soap-attributes")) {
        SCOPED_TRACE(c[0]);
        const Outcome outcome = validateSoap(c[0]);
        ASSERT_EQ(outcome.error, "");
        // The second field names the attribute and the third its expected "kind:value" rendering.
        EXPECT_EQ(render(outcome.root->getAttributeContainer(c[1], false)), c[2]);
    }
}

} // namespace
