// SPDX-License-Identifier: Apache-2.0
// Elements of the schema validator: attributes, text content, wildcards and
// the all, choice and sequence walks with their messages, the container tree
// they fill, embedded schemas and types that contain themselves.

#include "SchemaValidatorTestSupport.h"
#include "support/CaseFile.h"

#include <gtest/gtest.h>

using namespace Schema;
using namespace schematest;
using namespace validatortest;

namespace {

// Each test gets its own parse of element-types.xsd and checks schema_.ok before using it.
class SchemaValidatorElementTest : public ::testing::Test {
protected:
    SchemaValidatorElementTest() : schema_(testsupport::fixture("schema/data/element-types.xsd")) {}

    ParsedSchema schema_;
};

TEST_F(SchemaValidatorElementTest, InstancesAreCheckedAgainstTheirType)
{
    ASSERT_TRUE(schema_.ok) << schema_.text();
    // Rows: an instance, the error it gives (empty: valid).
    for (const auto& c : testsupport::caseTable("schema/data/validator.cases", "instances")) {
        SCOPED_TRACE(c[0]);
        // For a valid row the outcome must carry no error, and its result must be the root
        // container. The parser must also end on the END_TAG whose name matches the root of a
        // fresh parse of the same row.
        const Outcome outcome = validateElement(schema_, c[0]);
        if (c[1].empty()) {
            EXPECT_EQ(outcome.error, "");
            EXPECT_EQ(outcome.result, outcome.root.get());
            EXPECT_EQ(outcome.endEvent, XmlPullParser::END_TAG);
            EXPECT_EQ(outcome.endName, Instance(c[0]).xpp.getName());
        } else {
            EXPECT_EQ(outcome.error, failure(c[1]));
        }
    }
}

TEST_F(SchemaValidatorElementTest, ErrorsCarryThePosition)
{
    ASSERT_TRUE(schema_.ok) << schema_.text();
    SchemaValidator validator(schema_.parser, schema_.log);
    Instance instance("<seq id=\"1\">\n  <a>t</a>\n  <zz/></seq>");
    try {
        validator.validate(instance.xpp, schema_.element("seq")->getType());
        FAIL() << "no error";
    } catch (const SchemaParserException& error) {
        EXPECT_EQ(error.getDescription(), failure("Could not find element zz in seq"));
        EXPECT_EQ(error.getLine(), 3);
        EXPECT_EQ(error.getColumn(), instance.xpp.getColumnNumber());
    }
}

TEST_F(SchemaValidatorElementTest, ValuesAreFoundInTheContainerTree)
{
    ASSERT_TRUE(schema_.ok) << schema_.text();
    // The instance carries the attribute flag of the derived type and id of its base, plus two
    // occurrences of b.
    const Outcome outcome = validateElement(schema_, R"(<seq id="7" flag="yes"><a>t</a><b>1</b><b>2</b></seq>)");
    ASSERT_EQ(outcome.error, "");
    ValueContainer& root = *outcome.root;

    EXPECT_EQ(render(root.getAttributeContainer("flag", false)), "bool:true");
    // An attribute of the base type lives in the base-type container.
    EXPECT_EQ(root.getAttributeContainer("id", false), nullptr);
    ASSERT_NE(root.getBaseContainer(false), nullptr);
    EXPECT_EQ(render(root.getBaseContainer(false)->getAttributeContainer("id", false)), "int:7");

    // Occurrences come one per call, then null once, then from the first again.
    const char* const expected[] = {"int:1", "int:2", "no container", "int:1"};
    // getElementContainer keeps a place per name: repeated calls for b give 1, then 2, then null
    // once, then start again at 1.
    for (const char* value : expected)
        EXPECT_EQ(render(root.getElementContainer("b", false)), value);
    EXPECT_EQ(render(root.getElementContainer("a", false)), "string:t");
    EXPECT_EQ(root.getElementContainer("zz", false), nullptr);

    const ContentModel* model = schema_.complex("derived")->getContentModel();
    // The content container is found by the derived type's content model. Even with create true it
    // makes nothing for zz, which that model does not declare.
    ValueContainer* content = root.getContentContainer(model, false);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getContentModel(), model);
    EXPECT_EQ(content->getElementContainer("zz", true), nullptr);
}

TEST_F(SchemaValidatorElementTest, ContainersAreMadeOnlyForWhatTheTypeDeclares)
{
    ASSERT_TRUE(schema_.ok) << schema_.text();
    // A container built straight from the type, with no instance: lookups without create find
    // nothing until a create call makes the slot.
    ValueContainer derived(schema_.element("seq")->getType(), &schema_.parser);
    EXPECT_EQ(derived.getAttributeContainer("flag", false), nullptr);
    ASSERT_NE(derived.getAttributeContainer("flag", true), nullptr);
    EXPECT_EQ(derived.getAttributeContainer("flag", true)->getTypeId(), XSD_BOOLEAN);
    // create makes a slot only for a declared attribute, so the unknown name stays null.
    EXPECT_EQ(derived.getAttributeContainer("nope", true), nullptr);
    ASSERT_NE(derived.getBaseContainer(true), nullptr);
    // The base container is made once; later calls, with or without create, return the same one.
    EXPECT_EQ(derived.getBaseContainer(true), derived.getBaseContainer(false));

    // Derived from anyType: no base container.
    ValueContainer every(schema_.element("every")->getType(), &schema_.parser);
    // A type derived from anyType, and a simple string type, have no base container to make; the
    // string type has no attribute slots either.
    EXPECT_EQ(every.getBaseContainer(true), nullptr);
    ValueContainer text(XSD_STRING, &schema_.parser);
    EXPECT_EQ(text.getBaseContainer(true), nullptr);
    EXPECT_EQ(text.getAttributeContainer("id", true), nullptr);
}

TEST_F(SchemaValidatorElementTest, AContainerOfAnotherTypeIsRefused)
{
    ASSERT_TRUE(schema_.ok) << schema_.text();
    // The same instance validates cleanly against XSD_STRING, so the failure below comes only from
    // handing in a container of type XSD_INT.
    const Outcome outcome = validate(schema_.parser, XSD_STRING, "<text>x</text>");
    EXPECT_EQ(outcome.error, "");
    std::ostringstream log;
    SchemaValidator validator(schema_.parser, log);
    Instance instance("<text>x</text>");
    ValueContainer wrong(XSD_INT, &schema_.parser);
    try {
        validator.validate(instance.xpp, XSD_STRING, wrong);
        FAIL() << "no error";
    } catch (const SchemaParserException& error) {
        EXPECT_EQ(error.getDescription(), failure("Fatal error ,container's type is not same as the validated type"));
    }
}

TEST_F(SchemaValidatorElementTest, EmbeddedSchemasBelongToTheirContainer)
{
    const std::string good = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:n">
        <xs:element name="e" type="xs:int"/></xs:schema>)";
    const std::string bad = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:n">
        <xs:complexType name="t"><xs:foo/></xs:complexType></xs:schema>)";
    ASSERT_TRUE(schema_.ok) << schema_.text();
    std::ostringstream log;
    SchemaValidator validator(schema_.parser, log);

    Instance read(good);
    // Validating against XSD_SCHEMA yields a container holding the parsed schema, which is read
    // through its target namespace and its element e.
    const std::unique_ptr<ValueContainer> container = validator.validate(read.xpp, XSD_SCHEMA);
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->getSchema(), nullptr);
    EXPECT_EQ(container->getSchema()->getNamespace(), "urn:n");
    EXPECT_NE(container->getSchema()->getElement(qname("urn:n", "e")), nullptr);

    // A schema that fails leaves nothing behind (the sanitizers see to leaks).
    Instance failed(bad);
    EXPECT_EQ(validator.validate(failed.xpp, XSD_SCHEMA), nullptr);
    Instance failedInto(bad);
    ValueContainer kept(XSD_SCHEMA, &schema_.parser);
    EXPECT_EQ(validator.validate(failedInto.xpp, XSD_SCHEMA, kept), nullptr);
    EXPECT_EQ(kept.getSchema(), nullptr);
}

TEST(SchemaValidatorGroupTest, AGroupThatContainsItselfEnds)
{
    // Group g references itself with minOccurs 0, so a walk into it must stop rather than recurse
    // forever. One e is valid, a second e is reported as an occurrence error, and an unknown f is
    // not found in top.
    ParsedSchema schema(schematest::schema(R"(
      <xs:group name="g">
        <xs:sequence>
          <xs:element name="e" type="xs:int"/>
          <xs:group ref="tns:g" minOccurs="0"/>
        </xs:sequence>
      </xs:group>
      <xs:element name="top"><xs:complexType><xs:group ref="tns:g"/></xs:complexType></xs:element>)"));
    ASSERT_TRUE(schema.ok) << schema.text();
    ASSERT_NE(nullptr, schema.element("top"));
    expectErrors(schema, {
                             {"<top><e>1</e></top>", ""},
                             {"<top><e>1</e><e>2</e></top>", "e did not meet occurrence constraints"},
                             {"<top><f/></top>", "Could not find element f in top"},
                         });
}

// A group referenced before the schema defines it: its elements are found
// when an instance is checked, not taken for absent.
TEST(SchemaValidatorGroupTest, AGroupDefinedAfterItsReferenceTakesItsElements)
{
    // top references group later, which is declared after top. The rows show a and b found inside
    // it, and a missing required a reported as an occurrence error rather than as an absent
    // element.
    ParsedSchema schema(schematest::schema(R"(
      <xs:element name="top"><xs:complexType><xs:sequence>
        <xs:group ref="tns:later"/><xs:element name="tail" type="xs:int" minOccurs="0"/>
      </xs:sequence></xs:complexType></xs:element>
      <xs:group name="later">
        <xs:sequence><xs:element name="a" type="xs:int"/><xs:element name="b" type="xs:int" minOccurs="0"/></xs:sequence>
      </xs:group>)"));
    ASSERT_TRUE(schema.ok) << schema.text();
    expectErrors(schema, {
                             {"<top><a>1</a></top>", ""},
                             {"<top><a>1</a><b>2</b><tail>3</tail></top>", ""},
                             {"<top><tail>3</tail></top>", "a did not meet occurrence constraints"},
                             {"<top><a>1</a><c/></top>", "Could not find element c in top"},
                         });
}

} // namespace
