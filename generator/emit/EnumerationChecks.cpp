// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/EnumerationChecks.h"

#include "generator/emit/TextBuffer.h"
#include "generator/model/NameForms.h"
#include "generator/model/StructLayout.h"
#include "generator/model/ValueFacets.h"
#include "schema/SchemaConstants.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace {

// Only a simple type that lists allowed values qualifies. The first member of Value origin
// decides: it is returned only when its kind is the one asked for, and otherwise the result is
// null.
const CStructMember* valueMember(const CViewType& type, const CStructDef& def, CStructMember::Kind kind)
{
    if (!type.simple || type.allowedValues() == nullptr)
        return nullptr;
    for (const CStructMember& member : def.members) {
        if (member.origin == CStructMember::Value)
            return member.kind == kind ? &member : nullptr;
    }
    return nullptr;
}

// The whole text is one number (blanks around it aside); strto* leave end behind it.
bool wholeNumber(const std::string& text, const char* end)
{
    // An end left at the start means no digits were read. A non-zero errno means strto* reported a
    // range error, so callers must clear errno first. Leading blanks are skipped by strto*
    // themselves.
    if (end == text.c_str() || errno != 0)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    return *end == '\0';
}

std::string integerLiteral(const std::string& value, bool isUnsigned)
{
    char* end = nullptr;
    errno = 0;
    if (isUnsigned) {
        // strtoull accepts a minus sign and negates the value, so a negative value is refused
        // here. Example: "-5" gives strtod -5, so the result is empty; "-0" passes because its
        // value is 0.
        if (value.find('-') != std::string::npos && std::strtod(value.c_str(), nullptr) != 0)
            return std::string();
        const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
        // Example: "42" gives "42U".
        return wholeNumber(value, end) ? std::to_string(number) + "U" : std::string();
    }
    const long long number = std::strtoll(value.c_str(), &end, 10);
    if (!wholeNumber(value, end))
        return std::string();
    if (number == LLONG_MIN) // no literal of its own: its magnitude is no long long
        return "(-9223372036854775807LL - 1)";
    // Negative values are parenthesised as one operand: "-3" gives "(-3)".
    return number < 0 ? "(" + std::to_string(number) + ")" : std::to_string(number);
}

std::string floatingLiteral(const std::string& value)
{
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(value.c_str(), &end);
    // Overflow sets errno, and values such as "INF", which strtod reads as infinite, are refused.
    if (!wholeNumber(value, end) || !std::isfinite(number))
        return std::string();
    char text[40];
    // With 17 significant digits, a double is printed so that reading it back gives the same
    // value.
    std::snprintf(text, sizeof(text), "%.17g", number);
    const std::string literal = text;
    // A value printed without a point or exponent gets ".0" so that C reads it as a double.
    // Examples: "3" gives "3.0", "-2" gives "(-2.0)", and "1e300" is kept as printed.
    const bool plain = literal.find_first_of(".eE") == std::string::npos;
    return (number < 0 ? "(" : "") + literal + (plain ? ".0" : "") + (number < 0 ? ")" : "");
}

// The values are written as C string literals in their listed order, in a NULL-ended array named
// by enumerationList.
void writeTextList(const CViewType& type, CTextBuffer& out)
{
    std::string list = "static const char *const " + enumerationList(type) + "[] = {";
    for (const std::string& value : *type.allowedValues())
        list.append(cStringLiteral(value)).append(", ");
    out.line(list, "NULL};");
}

// Values that give no literal are dropped. When none is left, the function still exists, casts
// value to void and always returns 0; otherwise it returns 1 only when value equals a listed
// value.
void writeNumberTest(const CViewType& type, const CStructMember& member, CTextBuffer& out)
{
    const char* cType = numberType(member.builtin).cType;
    std::string values;
    for (const std::string& value : *type.allowedValues()) {
        const std::string literal = enumerationNumberLiteral(value, member.builtin);
        if (!literal.empty())
            values.append(values.empty() ? "" : ", ").append(literal);
    }
    out.line("static int ", enumerationTest(type), "(", cType, " value)");
    out.line("{");
    if (values.empty()) {
        out.line("\t(void)value;");
        out.line("\treturn 0;");
    } else {
        out.line("\tstatic const ", cType, "\tvalues[] = {", values, "};");
        out.line("\tsize_t\ti;");
        out.emptyLine();
        out.line("\tfor(i = 0; i < sizeof(values) / sizeof(values[0]); i++){");
        out.line("\t\tif(values[i] == value)");
        out.line("\t\t\treturn 1;");
        out.line("\t}");
        out.line("\treturn 0;");
    }
    out.line("}");
}

} // namespace

const CStructMember* enumeratedValue(const CViewType& type, const CStructDef& def)
{
    return valueMember(type, def, CStructMember::Text);
}

const CStructMember* enumeratedNumber(const CViewType& type, const CStructDef& def)
{
    return valueMember(type, def, CStructMember::Number);
}

const CViewType* attributeEnumeration(const CViewType& owner, const CStructMember& member)
{
    // Only a named, non-wildcard attribute of a type that is not a SOAP array can be enumerated.
    // The first attribute with the same name and namespace decides.
    if (member.origin != CStructMember::Attribute || member.wildcard || owner.soapArray)
        return nullptr;
    for (const CViewAttribute& attribute : owner.attributes) {
        if (attribute.name == member.xmlName && attribute.ns == member.ns)
            return attribute.type.user != nullptr && attribute.type.user->allowedValues() != nullptr
                ? attribute.type.user
                : nullptr;
    }
    return nullptr;
}

std::string enumerationList(const CViewType& type)
{
    return "myenum_" + std::string(type.cName);
}

std::string enumerationArguments(const CViewType& type)
{
    const char* rule = "MYCHECK_AS_TEXT";
    // Text is the rule unless the type's value facets say integer, decimal or floating.
    switch (valueFacets(CTypeRef{0, &type}).kind) {
    case CValueKind::Integer: rule = "MYCHECK_AS_INTEGER"; break;
    case CValueKind::Decimal: rule = "MYCHECK_AS_DECIMAL"; break;
    case CValueKind::Floating: rule = "MYCHECK_AS_DOUBLE"; break;
    default: break;
    }
    return enumerationList(type) + ", " + rule;
}

std::string enumerationTest(const CViewType& type)
{
    return enumerationList(type) + "_lists";
}

std::string enumerationNumberLiteral(const std::string& value, int builtin)
{
    if (isFloatingTypeId(builtin))
        return floatingLiteral(value);
    // A boolean gives no literal, so a boolean enumeration's test holds no values.
    if (builtin == Schema::XSD_BOOLEAN)
        return std::string();
    return integerLiteral(value, numberType(builtin).decode == CDecodeConversion::Unsigned);
}

void writeEnumerationLists(const CStructLayout& layout, CTextBuffer& out)
{
    bool any = false;
    std::unordered_set<const CViewType*> listed;
    // The heading comment is written once, before the first list or test.
    const auto comment = [&any, &out] {
        if (!any)
            out.line("//the values each enumerated type lists, as they are written");
        any = true;
    };
    for (const CViewType* type : layout.codecTypes()) {
        const CStructDef& def = *layout.structOf(type);
        // The listed set lets an attribute's type that was already listed here be skipped in the
        // second loop.
        if (enumeratedValue(*type, def) != nullptr && listed.insert(type).second) {
            comment();
            writeTextList(*type, out);
        } else if (const CStructMember* number = enumeratedNumber(*type, def)) {
            comment();
            writeNumberTest(*type, *number, out);
        }
    }
    // An attribute's value is text whatever its type's values are.
    for (const CViewType* type : layout.codecTypes()) {
        for (const CStructMember& member : layout.structOf(type)->members) {
            const CViewType* enumerated = attributeEnumeration(*type, member);
            if (enumerated != nullptr && listed.insert(enumerated).second) {
                comment();
                writeTextList(*enumerated, out);
            }
        }
    }
    if (any)
        out.emptyLine();
}

// Answers true under the same conditions on which writeEnumerationLists writes anything.
bool hasEnumeratedType(const CStructLayout& layout)
{
    for (const CViewType* type : layout.codecTypes()) {
        const CStructDef& def = *layout.structOf(type);
        if (enumeratedValue(*type, def) != nullptr || enumeratedNumber(*type, def) != nullptr)
            return true;
        for (const CStructMember& member : def.members) {
            if (attributeEnumeration(*type, member) != nullptr)
                return true;
        }
    }
    return false;
}
