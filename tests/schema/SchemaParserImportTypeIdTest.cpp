// SPDX-License-Identifier: Apache-2.0
// Declarations taken from another schema (element and attribute references,
// attribute groups, references settled late) carry type ids of the schema
// that takes them: an id names the same type there as it did where it came from.

#include "SchemaParserTestSupport.h"
#include "net/FetchUri.h"
#include "support/CaseFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

using namespace Schema;
using namespace schematest;

namespace {

// Padding types come first in every schema of data/, so that an id copied
// unchanged from one table names some other type (or none) in the next.
std::string data(const std::string& name) { return testsupport::fixture("schema/data/" + name); }

// The type an id names in a schema: a built-in id stands for itself.
struct Named {
    int builtin = XSD_INVALID;
    const XsdType* type = nullptr;
};

// Resolves an id against the parser that issued it. Ids from different parsers are compared
// through this, because the same number can name different types in each; the padding types in
// data/ make sure it does.
Named namedBy(const SchemaParser& parser, int id)
{
    // XSD_INVALID is kept as the builtin value, so an unresolved id never reaches getType and
    // compares equal only to another unresolved id.
    if (SchemaParser::isBasicType(id) || id == XSD_INVALID)
        return Named{id, nullptr};
    return Named{XSD_INVALID, parser.getType(id)};
}

// In failure messages, a built-in or unresolved id prints as its number and a user type prints as
// {namespace}name.
std::string describe(const Named& named)
{
    if (named.type == nullptr)
        return "id " + std::to_string(named.builtin);
    return "{" + named.type->getNamespace() + "}" + named.type->getName();
}

// Both fields are compared. A built-in expected against a user type fails on builtin, two
// different user types fail on the pointer, and the message names both sides.
void expectSame(const Named& expected, const Named& actual, const std::string& what)
{
    EXPECT_EQ(expected.builtin, actual.builtin) << what;
    EXPECT_EQ(expected.type, actual.type) << what << ": expected " << describe(expected) << ", got "
                                          << describe(actual);
}

// Three schemas are chained by addImport: importing sees other, and other sees third. Types of
// third reach importing only through other.
struct ImportedSchemas : ::testing::Test {
    // Members are built in declaration order (third, other, importing), which is why each can take
    // a pointer to the parser of the one built before it.
    ImportedSchemas()
        : third(data("third.xsd")), other(data("other.xsd"), 1, {&third.parser}),
          importing(data("importing.xsd"), 1, {&other.parser})
    {
    }

    // Returns null when the type is absent or the index is past the content model's entries,
    // because particle checks the bounds. The cases below use the result directly.
    const Element* particleOf(const std::string& type, std::size_t index)
    {
        const ComplexType* complex = importing.complex(type);
        return complex != nullptr ? particle(complex->getContentModel(), index) : nullptr;
    }
    // Returns the attribute's type id in the importing schema, or -1 when the complex type or the
    // attribute is missing.
    int attributeType(const std::string& type, const std::string& attribute)
    {
        const ComplexType* complex = importing.complex(type);
        const Attribute* found = complex != nullptr ? complex->getAttribute(attribute) : nullptr;
        return found != nullptr ? found->getType() : -1;
    }
    // The expected side is resolved in other, so the comparison is by object and not by id number.
    Named otherElementType(const std::string& name)
    {
        return namedBy(other.parser, other.element(name)->getType());
    }
    // Looks the attribute up as a global declaration of urn:other in other's own parser.
    Named otherAttributeType(const std::string& name)
    {
        const Attribute* found = other.parser.getAttribute(qname(OtherNs, name));
        return namedBy(other.parser, found->getType());
    }

    ParsedSchema third;
    ParsedSchema other;
    ParsedSchema importing;
};

TEST_F(ImportedSchemas, TakenDeclarationsKeepTheirTypes)
{
    ASSERT_TRUE(third.ok) << third.text();
    ASSERT_TRUE(other.ok) << other.text();
    ASSERT_TRUE(importing.ok) << importing.text();
    // The anonymous type's name is made up by the parser. It is recorded here so the end of the
    // test can check that settling left it as it was.
    ASSERT_NE(nullptr, otherElementType("Box").type);
    ASSERT_TRUE(otherElementType("Box").type->isAnonymous());
    const std::string boxTypeName = otherElementType("Box").type->getName();

    // Each case pairs an id read in the importing schema with the type it must name in the schema
    // that defines it. Both sides are lambdas, so they are evaluated again in each stage, after
    // finalize may have changed the ids.
    const struct {
        const char* what;
        std::function<int()> id;  // in the importing schema
        std::function<Named()> expected;
    } cases[] = {
        {"element ref, named type", [&] { return particleOf("W", 0)->getType(); },
         [&] { return Named{XSD_INVALID, other.type("Money")}; }},
        {"element ref, anonymous type", [&] { return particleOf("W", 1)->getType(); },
         [&] { return otherElementType("Box"); }},
        {"element ref, built-in type", [&] { return particleOf("W", 2)->getType(); }, [] { return Named{XSD_INT}; }},
        {"element ref, type of a third schema", [&] { return particleOf("W", 3)->getType(); },
         [&] { return Named{XSD_INVALID, third.type("Third")}; }},
        {"attribute ref, named type", [&] { return attributeType("W", "code"); },
         [&] { return Named{XSD_INVALID, other.type("Code")}; }},
        {"attribute ref, anonymous type", [&] { return attributeType("W", "shade"); },
         [&] { return otherAttributeType("shade"); }},
        {"attribute group, named type", [&] { return attributeType("G", "currency"); },
         [&] { return Named{XSD_INVALID, other.type("Code")}; }},
        {"attribute group, built-in type", [&] { return attributeType("G", "amount"); },
         [] { return Named{XSD_INT}; }},
        {"attribute group, referenced attribute", [&] { return attributeType("G", "shade"); },
         [&] { return otherAttributeType("shade"); }},
        {"attribute group inside a group of this schema", [&] { return attributeType("N", "currency"); },
         [&] { return Named{XSD_INVALID, other.type("Code")}; }},
        {"attribute group inside a group, anonymous type", [&] { return attributeType("N", "shade"); },
         [&] { return otherAttributeType("shade"); }},
    };
    // Right at once, and still right once finalize has settled the borrowed names.
    for (const char* stage : {"parsed", "finalized"}) {
        for (const auto& c : cases) {
            const Named expected = c.expected();
            // An expectation that resolves to nothing would match an equally unresolved id, so it
            // is refused before comparing.
            ASSERT_TRUE(expected.type != nullptr || expected.builtin != XSD_INVALID) << c.what;
            expectSame(expected, namedBy(importing.parser, c.id()), std::string(stage) + ": " + c.what);
        }
        // finalize runs once, between the two passes, so the second pass checks the ids after the
        // borrowed names were settled.
        if (std::string(stage) == "parsed") {
            EXPECT_TRUE(importing.parser.finalize()) << importing.text();
        }
    }
    EXPECT_FALSE(importing.logged("Undefined type")) << importing.text();
    // Settling never looked the anonymous type up by its made-up name.
    EXPECT_EQ(boxTypeName, otherElementType("Box").type->getName());
    // A look-up by the made-up name would have failed in other and left this message in other's
    // log.
    EXPECT_FALSE(other.logged("Could not find")) << other.text();

    // One borrowed type gets one id, however it was reached.
    EXPECT_EQ(importing.element("Direct")->getType(), particleOf("W", 0)->getType());
    // One route goes through an attribute reference and the other through an attribute group; both
    // lead to other's Code.
    EXPECT_EQ(attributeType("W", "code"), attributeType("G", "currency"));
    // shade is reached once by reference in W and once through a group nested in N's group.
    EXPECT_EQ(attributeType("W", "shade"), attributeType("N", "shade"));
    // Values of a borrowed type reach their built-in type in the schema that defines it.
    EXPECT_EQ(XSD_SHORT, importing.parser.getBasicContentType(particleOf("W", 3)->getType()));
    // currency's type is Code in other, and its basic content type is looked up there.
    EXPECT_EQ(XSD_STRING, importing.parser.getBasicContentType(attributeType("G", "currency")));
    EXPECT_EQ(XSD_DECIMAL, importing.parser.getBasicContentType(particleOf("W", 0)->getType()));
}

TEST_F(ImportedSchemas, NameWaitingForItsSchemaTakesTheTypeADeclarationBrings)
{
    // urn:third is known here only by name when a reference brings its type.
    ParsedSchema waiting(schema(R"(<xs:import namespace="urn:third"/><xs:complexType name="Own"/>
  <xs:element name="Before" type="th:Third"/>
  <xs:complexType name="W"><xs:sequence><xs:element ref="o:Far"/></xs:sequence></xs:complexType>)",
                                "xmlns:o=\"urn:other\" xmlns:th=\"urn:third\""),
                         1, {&other.parser});
    ASSERT_TRUE(waiting.ok) << waiting.text();
    // Before is declared ahead of W, so the id for th:Third is assigned first. The later reference
    // o:Far brings the same type and must reuse that id.
    const int before = waiting.element("Before")->getType();
    EXPECT_EQ(before, particle(waiting.complex("W")->getContentModel(), 0)->getType());
    // Before's id already names third's own Third object before finalize, even though urn:third
    // was imported without a location.
    EXPECT_EQ(third.type("Third"), waiting.parser.getType(before));
    EXPECT_TRUE(waiting.parser.finalize()) << waiting.text();
    // finalize leaves the id on the same object.
    EXPECT_EQ(third.type("Third"), waiting.parser.getType(before));
}

TEST(ImportedTypeNames, AnonymousTypesOfAnotherSchemaAreKeptApartByObject)
{
    ComplexType first{SharedText(OtherNs)};
    first.setName("type0");
    first.setAnonymous(true);
    ComplexType second{SharedText(OtherNs)};
    second.setName("type0"); // the same made-up name after a rename over there
    second.setAnonymous(true);
    // This one is not anonymous but has the same qualified name as the two above.
    ComplexType declared{SharedText(OtherNs)};
    declared.setName("type0");

    TypeTable table;
    // An id is found by name and object together. The same object again gives its old id, while
    // the same name on another object gives a new one.
    const int firstId = table.addExternalTypeId(first.getQName(), &first);
    EXPECT_EQ(firstId, table.addExternalTypeId(first.getQName(), &first));
    const int secondId = table.addExternalTypeId(second.getQName(), &second);
    const int declaredId = table.addExternalTypeId(declared.getQName(), &declared);
    EXPECT_NE(firstId, secondId);
    EXPECT_NE(firstId, declaredId);
    EXPECT_NE(secondId, declaredId);
    EXPECT_EQ(&first, table.getTypePtr(firstId));
    EXPECT_EQ(&second, table.getTypePtr(secondId));
    EXPECT_EQ(&declared, table.getTypePtr(declaredId));
    // The three distinct objects made three entries; the repeated call added none.
    EXPECT_EQ(3, table.getNumTypes());
}

// Objects of one kind lie a fixed stride apart: thousands of them, asked for
// again after the table has grown, each find their own id, and a cleaned
// table knows none of them.
TEST(ImportedTypeNames, ManyAnonymousTypesEachKeepTheirId)
{
    // The names cycle through type0, type1 and type2, so each name is shared by 1000 objects and
    // only the object tells them apart.
    constexpr int kMany = 3000;
    std::vector<std::unique_ptr<ComplexType>> types;
    for (int i = 0; i < kMany; ++i) {
        types.push_back(std::make_unique<ComplexType>(SharedText(OtherNs)));
        types.back()->setName("type" + std::to_string(i % 3)); // made-up names repeat
        types.back()->setAnonymous(true);
    }
    TypeTable table;
    std::vector<int> ids;
    for (const auto& type : types)
        ids.push_back(table.addExternalTypeId(type->getQName(), type.get()));
    // Every seventh object is asked for again: i = 0, 7, …, 2996, which makes 429 checks.
    for (int i = 0; i < kMany; i += 7) {
        ComplexType* type = types[static_cast<std::size_t>(i)].get();
        const int id = ids[static_cast<std::size_t>(i)];
        EXPECT_EQ(id, table.addExternalTypeId(type->getQName(), type)) << i;
        EXPECT_EQ(type, table.getTypePtr(id)) << i;
    }
    // None of the repeated requests added an entry.
    EXPECT_EQ(kMany, table.getNumTypes());
    table.clean();
    // After clean, types[5] is added as if new, and the table holds just that one entry.
    const int again = table.addExternalTypeId(types[5]->getQName(), types[5].get());
    EXPECT_EQ(types[5].get(), table.getTypePtr(again));
    EXPECT_EQ(1, table.getNumTypes());
}

// Files in a private folder, removed with the downloads they caused.
struct ImportedSchemaFiles : ::testing::Test {
    // gtest runs TearDown after the test body even when an ASSERT ended it early, so downloaded
    // files are removed either way.
    void TearDown() override { removeFetchedFiles(); }
    testsupport::ScopedWorkingFolder folder;
};

const SchemaParser* importedParser(const SchemaParser& parser, const std::string& ns)
{
    // A negative index means no import is registered for ns.
    const int index = parser.getImportIndex(ns);
    return index < 0 ? nullptr : parser.getImports()[static_cast<std::size_t>(index)].sParser;
}

TEST_F(ImportedSchemaFiles, ReferencesSettledLateTakeTheIdsOfTheirSchema)
{
    // data/late/b.xsd is read while a.xsd is still being read: its references
    // to a's later declarations wait for finalize; "Early" is found at once,
    // with a type a has only named so far.
    FileSchema a(KELVANE_SOURCE_DIR "/tests/schema/data/late/a.xsd");
    ASSERT_TRUE(a.ok) << a.log.str();
    // finalize is what settles b's references to declarations a made after the import, so the
    // cases below read the ids only after it.
    ASSERT_TRUE(a.parser.finalize()) << a.log.str();
    const SchemaParser* b = importedParser(a.parser, "urn:b");
    ASSERT_NE(nullptr, b);
    const auto typeOf = [&](const std::string& local) {
        return a.parser.getType(a.parser.getTypeId(qname("urn:a", local)));
    };
    const auto attributeOf = [&](const std::string& local) {
        return a.parser.getType(a.parser.getAttribute(qname("urn:a", local))->getType());
    };
    // b is searched by scanning its type ids from FIRST_USER_TYPE. The first type in urn:b with
    // that local name is cast, giving null if it is not complex or if none is found.
    const auto bComplex = [&](const std::string& local) -> const ComplexType* {
        for (int id = FIRST_USER_TYPE; id < FIRST_USER_TYPE + b->getNumTypes(); ++id) {
            const XsdType* type = b->getType(id);
            if (type != nullptr && type->getNamespace() == "urn:b" && type->getName() == local)
                return dynamic_cast<const ComplexType*>(type);
        }
        return nullptr;
    };
    ASSERT_NE(nullptr, bComplex("WB"));
    ASSERT_NE(nullptr, bComplex("GB"));

    // Each id is read in b and compared with an object taken from a, the schema that declares it.
    const struct {
        const char* what;
        int id; // in b
        const XsdType* expected;
    } cases[] = {
        {"element reference settled by finalize", particle(bComplex("WB")->getContentModel(), 0)->getType(),
         typeOf("TA")},
        {"element reference to a type still to come", particle(bComplex("WB")->getContentModel(), 1)->getType(),
         typeOf("TEarly")},
        {"attribute reference settled by finalize", bComplex("WB")->getAttribute("at")->getType(), typeOf("SA")},
        {"attribute group copy settled by finalize", bComplex("GB")->getAttribute("late")->getType(),
         attributeOf("late")},
    };
    for (const auto& c : cases) {
        ASSERT_NE(nullptr, c.expected) << c.what;
        expectSame(Named{XSD_INVALID, c.expected}, namedBy(*b, c.id), c.what);
    }
    // at's type is a's SA, whose values are xs:int.
    EXPECT_EQ(XSD_INT, b->getBasicContentType(bComplex("WB")->getAttribute("at")->getType()));

    // a's own types come back through b's declarations under a's own ids.
    const auto* usesB = dynamic_cast<const ComplexType*>(typeOf("UsesB"));
    ASSERT_NE(nullptr, usesB);
    const struct {
        const char* what;
        std::size_t particle;
        const char* type;
    } returning[] = {{"type defined before the import", 0, "TBefore"}, {"type defined after the import", 1, "TA"}};
    for (const auto& c : returning) {
        const int id = particle(usesB->getContentModel(), c.particle)->getType();
        // The particle's id must be a's own id for the type, whether a.xsd defines the type before
        // or after its import of b.
        EXPECT_EQ(a.parser.getTypeId(qname("urn:a", c.type)), id) << c.what;
        EXPECT_EQ(typeOf(c.type), a.parser.getType(id)) << c.what;
    }
    // The attribute copied from a's group into GB keeps a type whose values are xs:date.
    EXPECT_EQ(XSD_DATE, b->getBasicContentType(bComplex("GB")->getAttribute("late")->getType()));
}

// Walks every particle of a content model, nested models and groups included.
void forEachParticle(const ContentModel* model, const std::function<void(const Element&)>& visit, int depth = 0)
{
    // Depth is capped at 64 levels, so a group that reaches itself through its content ends the
    // walk instead of recursing without end.
    if (model == nullptr || depth > 64)
        return;
    for (const ContentModel::Entry& entry : model->getContents()) {
        if (entry.getKind() == ContentModel::Particle && entry.getElement() != nullptr)
            visit(*entry.getElement());
        else if (entry.getKind() == ContentModel::ParticleContent)
            forEachParticle(entry.getContentModel(), visit, depth + 1);
        else if (entry.getKind() == ContentModel::ParticleGroup && entry.getGroup() != nullptr)
            forEachParticle(entry.getGroup()->getContentModel(), visit, depth + 1);
    }
}

TEST_F(ImportedSchemaFiles, CorpusSchemaBorrowsTheTypesOfItsImport)
{
    const std::string commonNs = "http://www.travelport.com/schema/common_v52_0";
    std::ostringstream log;
    // Rail.xsd is read from the corpus on disk; its imports may be downloaded, and TearDown
    // removes them.
    SchemaParser rail(KELVANE_CORPUS_DIR "/wsdl/travelport/rail_v52_0/Rail.xsd", "", log);
    ASSERT_TRUE(rail.parseSchemaTag()) << log.str();
    ASSERT_TRUE(rail.finalize()) << log.str();

    // Every particle's type lies in the namespace the declaration names.
    int borrowedParticles = 0;
    int particles = 0;
    // Only complex types of Rail's own namespace are walked, so the content of borrowed types is
    // not checked here.
    for (int id = FIRST_USER_TYPE; id < FIRST_USER_TYPE + rail.getNumTypes(); ++id) {
        const auto* complex = dynamic_cast<const ComplexType*>(rail.getType(id));
        if (complex == nullptr || complex->getNamespace() != rail.getNamespace())
            continue;
        forEachParticle(complex->getContentModel(), [&](const Element& element) {
            // Built-in and unresolved ids are skipped, so only user types are counted.
            if (SchemaParser::isBasicType(element.getType()) || element.getType() == XSD_INVALID)
                return;
            ++particles;
            const XsdType* type = rail.getType(element.getType());
            ASSERT_NE(nullptr, type) << element.getName();
            // The namespace written in the declaration must match the namespace of the type the id
            // names in rail.
            EXPECT_EQ(element.getTypeNamespace(), type->getNamespace()) << element.getName();
            borrowedParticles += type->getNamespace() == commonNs ? 1 : 0;
        });
    }
    // Together with the next check, this ensures the walk was not empty and that some particle
    // really borrows from the common namespace.
    EXPECT_GT(particles, 0);
    EXPECT_GT(borrowedParticles, 0);

    // The attributes of the borrowed attribute groups keep the common types.
    const struct {
        const char* attribute;
        const char* typeName;
    } cases[] = {{"TotalPrice", "typeMoney"},
                 {"Taxes", "typeMoney"},
                 {"ProviderCode", "typeProviderCode"},
                 {"SupplierCode", "typeSupplierCode"}};
    // Each listed attribute is checked in every complex type of rail's namespace that has it, and
    // seen counts those types.
    for (const auto& c : cases) {
        int seen = 0;
        for (int id = FIRST_USER_TYPE; id < FIRST_USER_TYPE + rail.getNumTypes(); ++id) {
            const auto* complex = dynamic_cast<const ComplexType*>(rail.getType(id));
            if (complex == nullptr || complex->getNamespace() != rail.getNamespace())
                continue;
            if (const Attribute* attribute = complex->getAttribute(c.attribute)) {
                ++seen;
                const XsdType* type = rail.getType(attribute->getType());
                ASSERT_NE(nullptr, type) << c.attribute;
                EXPECT_EQ(c.typeName, type->getName()) << c.attribute << " in " << complex->getName();
                EXPECT_EQ(commonNs, type->getNamespace()) << c.attribute;
            }
        }
        EXPECT_GT(seen, 0) << c.attribute;
    }
}

} // namespace
