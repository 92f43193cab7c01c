// SPDX-License-Identifier: Apache-2.0
// Wildcards as XML Schema reads them: the namespace list decides which
// elements an xsd:any takes, processContents what is asked of them (strict:
// a global declaration they are valid against; lax: so where one exists;
// skip: nothing).

#include "SchemaValidatorTestSupport.h"
#include "schema/ComplexType.h"
#include "schema/ContentModel.h"
#include "schema/Wildcard.h"

#include <gtest/gtest.h>

using namespace Schema;
using namespace schematest;
using namespace validatortest;

namespace {

TEST(SchemaWildcardNamespaces, EachListAdmitsItsNamespaces)
{
    const struct {
        const char* list;
        const char* ns; // of the name
        bool admitted;
    } cases[] = {
        {"", "urn:x", true},          {"", "", true},  // no list: ##any
        {"##any", "urn:t", true},     {"##any", "", true},
        {"##other", "urn:x", true},   {"##other", "urn:t", false}, {"##other", "", false},
        {"##local", "", true},        {"##local", "urn:t", false},
        {"##targetNamespace", "urn:t", true}, {"##targetNamespace", "urn:x", false},
        {"urn:a  urn:x\n##local", "urn:x", true}, {"urn:a urn:x ##local", "", true},
        {"urn:a urn:x", "urn:t", false}, {"urn:a", "urn:ab", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.ns);
        EXPECT_EQ(admitsNamespace(c.list, c.ns, "urn:t"), c.admitted);
    }
    // Without a target namespace, ##other is every namespace there is.
    EXPECT_TRUE(admitsNamespace("##other", "urn:x", ""));
    EXPECT_FALSE(admitsNamespace("##other", "", ""));
}

TEST(SchemaWildcardProcessContents, ReadAsWrittenStrictByDefault)
{
    ParsedSchema schema(schematest::schema(R"(
      <xs:complexType name="T"><xs:sequence>
        <xs:any/><xs:any processContents="lax"/><xs:any processContents="skip"/><xs:any processContents="strict"/>
      </xs:sequence></xs:complexType>)"));
    ASSERT_TRUE(schema.ok) << schema.text();
    const ComplexType* type = schema.complex("T");
    ASSERT_NE(type, nullptr);
    std::vector<ProcessContents> read;
    for (const ContentModel::Entry& entry : type->getContentModel()->getContents())
        read.push_back(entry.getElement()->getProcess());
    EXPECT_EQ(read, (std::vector<ProcessContents>{ProcessContents::Strict, ProcessContents::Lax, ProcessContents::Skip,
                                                  ProcessContents::Strict}));
}

class SchemaWildcardValidationTest : public ::testing::Test {
protected:
    SchemaWildcardValidationTest()
        : schema_(schematest::schema(R"(
      <xs:element name="note" type="xs:int"/>
      <xs:element name="open"/>
      <xs:element name="strict"><xs:complexType><xs:sequence>
        <xs:any namespace="##targetNamespace"/><xs:element name="tail" type="xs:int" minOccurs="0"/>
      </xs:sequence></xs:complexType></xs:element>
      <xs:element name="lax"><xs:complexType><xs:sequence>
        <xs:any processContents="lax" maxOccurs="unbounded"/>
      </xs:sequence></xs:complexType></xs:element>
      <xs:element name="skip"><xs:complexType><xs:sequence>
        <xs:any processContents="skip"/>
      </xs:sequence></xs:complexType></xs:element>
      <xs:element name="other"><xs:complexType><xs:choice>
        <xs:any namespace="##other" processContents="lax"/><xs:element name="own" type="xs:int"/>
      </xs:choice></xs:complexType></xs:element>
      <xs:element name="local"><xs:complexType><xs:all>
        <xs:element name="own" type="xs:int"/>
      </xs:all></xs:complexType></xs:element>
      <xs:element name="plain"><xs:complexType><xs:sequence>
        <xs:any namespace="##local urn:x" processContents="skip"/>
      </xs:sequence></xs:complexType></xs:element>
      <xs:element name="wide"><xs:complexType><xs:sequence>
        <xs:any/>
      </xs:sequence></xs:complexType></xs:element>)"))
    {
    }

    ParsedSchema schema_;
};

TEST_F(SchemaWildcardValidationTest, EachWildcardTakesWhatItsListAndProcessContentsAsk)
{
    ASSERT_TRUE(schema_.ok) << schema_.text();
    expectErrors(schema_, {
        // strict: declared in an admitted namespace and valid against the declaration
        {"<strict><t:note xmlns:t=\"urn:t\">1</t:note><tail>2</tail></strict>", ""},
        {"<strict><t:open xmlns:t=\"urn:t\"><any/>text</t:open></strict>", ""},
        {"<strict><t:note xmlns:t=\"urn:t\"><b/></t:note></strict>", "Expected a closing tag for note"},
        {"<strict><t:unknown xmlns:t=\"urn:t\"/></strict>",
         "No declaration of unknown in urn:t for the strict wildcard in strict"},
        {"<strict><note>1</note></strict>", "Could not find element note in strict"},
        {"<strict><x:note xmlns:x=\"urn:x\">1</x:note></strict>", "Could not find element note in strict"},
        // lax: checked where declared, an undeclared element's children the same way
        {"<lax><x:free xmlns:x=\"urn:x\" a=\"1\"><deeper/></x:free><t:note xmlns:t=\"urn:t\">3</t:note></lax>", ""},
        {"<lax><t:note xmlns:t=\"urn:t\"><b/></t:note></lax>", "Expected a closing tag for note"},
        {"<lax><x:free xmlns:x=\"urn:x\"><t:note xmlns:t=\"urn:t\"><b/></t:note></x:free></lax>", "Expected a closing tag for note"},
        // skip: anything admitted, unread
        {"<skip><t:note xmlns:t=\"urn:t\"><b/></t:note></skip>", ""},
        // ##other: neither the target namespace nor none
        {"<other><x:y xmlns:x=\"urn:x\"/></other>", ""},
        {"<other><own>4</own></other>", ""},
        {"<other><t:odd xmlns:t=\"urn:t\"/></other>", "Could not find element odd in other"},
        {"<other><odd/></other>", "Could not find element odd in other"},
        // a list of none and a namespace
        {"<plain><a/></plain>", ""},
        {"<plain><x:a xmlns:x=\"urn:x\"/></plain>", ""},
        {"<plain><t:a xmlns:t=\"urn:t\"/></plain>", "Could not find element a in plain"},
        // an unqualified element is not the target namespace's of its local name
        {"<lax><note><b/></note></lax>", ""},
        // strict in a namespace this schema does not see whole: another schema may declare it
        {"<wide><x:far xmlns:x=\"urn:x\"/></wide>", ""},
        {"<wide><t:unknown xmlns:t=\"urn:t\"/></wide>", "No declaration of unknown in urn:t for the strict wildcard in wide"},
    });
}

} // namespace
