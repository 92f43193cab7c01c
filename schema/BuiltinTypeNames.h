// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_SCHEMA_BUILTINTYPENAMES_H
#define KELVANE_SCHEMA_BUILTINTYPENAMES_H

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace Schema {

// The facet bits (SimpleType::Facet) each family of built-in types admits.
namespace BuiltinFacets {
constexpr int String = 2079;      // length, minLength, maxLength, enumeration, whiteSpace, pattern
constexpr int Decimal = 4088;     // enumeration, whiteSpace, ranges, digits, pattern
constexpr int Ordered = 2552;     // enumeration, whiteSpace, ranges, pattern
constexpr int Boolean = 2064;     // whiteSpace, pattern
constexpr int PatternOnly = 2048;
constexpr int All = 4095;
} // namespace BuiltinFacets

// One built-in type of XML Schema: its local name (static, NUL-terminated
// text) and the facets it admits.
struct BuiltinTypeName {
    std::string_view name;
    int facets;
};

// Every built-in type, sorted by name: the one list both the schema reader
// and the generator's compact name rows are made from.
inline constexpr BuiltinTypeName kBuiltinTypeNames[] = {
    {"ENTITIES", BuiltinFacets::String},
    {"ENTITY", BuiltinFacets::String},
    {"ID", BuiltinFacets::String},
    {"IDREF", BuiltinFacets::String},
    {"IDREFS", BuiltinFacets::String},
    {"NCName", BuiltinFacets::String},
    {"NMTOKEN", BuiltinFacets::String},
    {"NMTOKENS", BuiltinFacets::String},
    {"NOTATION", BuiltinFacets::String},
    {"Name", BuiltinFacets::String},
    {"QName", BuiltinFacets::String},
    {"any", BuiltinFacets::PatternOnly},
    {"anySimpleType", BuiltinFacets::All},
    {"anyType", BuiltinFacets::PatternOnly},
    {"anyURI", BuiltinFacets::String},
    {"base64Binary", BuiltinFacets::String},
    {"boolean", BuiltinFacets::Boolean},
    {"byte", BuiltinFacets::Decimal},
    {"date", BuiltinFacets::Ordered},
    {"dateTime", BuiltinFacets::Ordered},
    {"decimal", BuiltinFacets::Decimal},
    {"double", BuiltinFacets::Ordered},
    {"duration", BuiltinFacets::Ordered},
    {"float", BuiltinFacets::Ordered},
    {"gDay", BuiltinFacets::Ordered},
    {"gMonth", BuiltinFacets::Ordered},
    {"gMonthDay", BuiltinFacets::Ordered},
    {"gYear", BuiltinFacets::Ordered},
    {"gYearMonth", BuiltinFacets::Ordered},
    {"hexBinary", BuiltinFacets::String},
    {"int", BuiltinFacets::Decimal},
    {"integer", BuiltinFacets::Decimal},
    {"language", BuiltinFacets::String},
    {"long", BuiltinFacets::Decimal},
    {"negativeInteger", BuiltinFacets::Decimal},
    {"nonNegativeInteger", BuiltinFacets::Decimal},
    {"nonPositiveInteger", BuiltinFacets::Decimal},
    {"normalizedString", BuiltinFacets::String},
    {"positiveInteger", BuiltinFacets::Decimal},
    {"short", BuiltinFacets::Decimal},
    {"string", BuiltinFacets::String},
    {"time", BuiltinFacets::Ordered},
    {"token", BuiltinFacets::String},
    {"unsignedByte", BuiltinFacets::Decimal},
    {"unsignedInt", BuiltinFacets::Decimal},
    {"unsignedLong", BuiltinFacets::Decimal},
    {"unsignedShort", BuiltinFacets::Decimal}};

inline constexpr std::size_t kBuiltinTypeNameCount = std::size(kBuiltinTypeNames);

constexpr bool builtinTypeNamesSorted()
{
    for (std::size_t i = 1; i < kBuiltinTypeNameCount; ++i) {
        if (!(kBuiltinTypeNames[i - 1].name < kBuiltinTypeNames[i].name))
            return false;
    }
    return true;
}
static_assert(builtinTypeNamesSorted(), "the names are looked up by a binary search");

// The row of a built-in type's local name; kBuiltinTypeNameCount for a name
// that is none.
inline std::size_t findBuiltinTypeName(std::string_view localName)
{
    const auto found = std::lower_bound(
        std::begin(kBuiltinTypeNames), std::end(kBuiltinTypeNames), localName,
        [](const BuiltinTypeName& row, std::string_view name) { return row.name < name; });
    return found != std::end(kBuiltinTypeNames) && found->name == localName
               ? static_cast<std::size_t>(found - std::begin(kBuiltinTypeNames))
               : kBuiltinTypeNameCount;
}

} // namespace Schema

#endif
