// SPDX-License-Identifier: Apache-2.0
#include "schema/BuiltinTypeNames.h"
#include "schema/SimpleType.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using Schema::SimpleType;

// Every name of the one list is found at its own row, and the schema hands
// out the list's own text for it (a lasting, NUL-terminated copy).
TEST(SchemaBuiltinTypeNames, EveryRowIsFoundAndHandedOut)
{
    EXPECT_EQ(Schema::kBuiltinTypeNameCount, 47u);
    std::set<std::string> distinct;
    for (std::size_t row = 0; row < Schema::kBuiltinTypeNameCount; ++row) {
        const std::string name(Schema::kBuiltinTypeNames[row].name);
        distinct.insert(name);
        EXPECT_EQ(Schema::findBuiltinTypeName(name), row) << name;
        const char* handed = SimpleType::getBuiltinName(name);
        ASSERT_NE(handed, nullptr) << name;
        EXPECT_EQ(handed, Schema::kBuiltinTypeNames[row].name.data()) << name;
        EXPECT_EQ(std::strlen(handed), name.size()) << name;
    }
    EXPECT_EQ(distinct.size(), Schema::kBuiltinTypeNameCount);
}

// Names next to built-in ones (a prefix, a longer name, another case, the
// ends of the sorted list) are none of them.
TEST(SchemaBuiltinTypeNames, NeighboursOfNamesAreNone)
{
    for (const char* name : {"", "strin", "strings", "String", "A", "ENTITIE", "zzz", "unsignedShorts", "anyTyp",
                             "xsd:string", "int "}) {
        EXPECT_EQ(Schema::findBuiltinTypeName(name), Schema::kBuiltinTypeNameCount) << name;
        EXPECT_EQ(SimpleType::getBuiltinName(name), nullptr) << name;
    }
}

// The facets by name: each family of types, and a name that is none
// standing for string.
TEST(SchemaBuiltinTypeNames, FacetsByName)
{
    const struct {
        const char* name;
        int facets;
    } cases[] = {
        {"string", Schema::BuiltinFacets::String},       {"ENTITIES", Schema::BuiltinFacets::String},
        {"hexBinary", Schema::BuiltinFacets::String},    {"int", Schema::BuiltinFacets::Decimal},
        {"unsignedShort", Schema::BuiltinFacets::Decimal}, {"byte", Schema::BuiltinFacets::Decimal},
        {"date", Schema::BuiltinFacets::Ordered},        {"gYearMonth", Schema::BuiltinFacets::Ordered},
        {"boolean", Schema::BuiltinFacets::Boolean},     {"anySimpleType", Schema::BuiltinFacets::All},
        {"any", Schema::BuiltinFacets::PatternOnly},     {"anyType", Schema::BuiltinFacets::PatternOnly},
        {"vendorType", Schema::BuiltinFacets::String},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimpleType::getBuiltinFacets(c.name), c.facets) << c.name;
    EXPECT_EQ(SimpleType::getBuiltinFacets("decimal") & SimpleType::TOTALDIGITS, SimpleType::TOTALDIGITS);
    EXPECT_EQ(SimpleType::getBuiltinFacets("double") & SimpleType::TOTALDIGITS, 0);
    EXPECT_EQ(SimpleType::getBuiltinFacets("boolean") & SimpleType::ENUM, 0);
}

} // namespace
