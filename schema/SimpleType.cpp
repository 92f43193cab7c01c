// SPDX-License-Identifier: Apache-2.0
#include "schema/SimpleType.h"

#include "schema/BuiltinTypeNames.h"
#include "schema/SchemaConstants.h"
#include "schema/SchemaParserException.h"
#include "xml/XmlPullParser.h"
#include "xml/XmlPullParserException.h"

#include <algorithm>
#include <utility>

namespace Schema {

namespace {

// Valid-facet masks by built-in base type id 0 to 28.
constexpr int BuiltinMasks[FIRST_USER_TYPE] = {
    0,             // 0 none
    0,             // 1 the schema element's type
    BuiltinFacets::String, // 2 string
    BuiltinFacets::Decimal, // 3 integer
    BuiltinFacets::Decimal, // 4 int
    BuiltinFacets::Decimal, // 5 byte
    BuiltinFacets::Decimal, // 6 positiveInteger
    BuiltinFacets::Decimal, // 7 unsignedInt
    BuiltinFacets::Decimal, // 8 long
    BuiltinFacets::Decimal, // 9 unsignedLong
    BuiltinFacets::Decimal, // 10 short
    BuiltinFacets::Decimal, // 11 unsignedShort
    BuiltinFacets::Decimal, // 12 decimal
    BuiltinFacets::Ordered, // 13 float
    BuiltinFacets::Ordered, // 14 double
    BuiltinFacets::Boolean, // 15 boolean
    BuiltinFacets::Ordered, // 16 time
    BuiltinFacets::Ordered, // 17 dateTime
    BuiltinFacets::Ordered, // 18 date
    BuiltinFacets::String, // 19 token
    BuiltinFacets::String, // 20 QName
    BuiltinFacets::String, // 21 NCName
    BuiltinFacets::String, // 22 NMTOKEN
    BuiltinFacets::String, // 23 NMTOKENS
    BuiltinFacets::String, // 24 base64Binary
    BuiltinFacets::String, // 25 hexBinary: binary data, restricted by length like base64Binary
    BuiltinFacets::PatternOnly, // 26 any
    BuiltinFacets::PatternOnly, // 27 anyType
    BuiltinFacets::String // 28 anyURI
};

// Maps each facet's element name to its facet bit; the function-local static is built once on
// first call, and any name not listed gets NONE from getFacetId.
const std::map<std::string, int>& facetNames()
{
    static const std::map<std::string, int> names = {
        {"length", SimpleType::LENGTH},
        {"minLength", SimpleType::MINLEN},
        {"maxLength", SimpleType::MAXLEN},
        {"enumeration", SimpleType::ENUM},
        {"whiteSpace", SimpleType::WSP},
        {"maxInclusive", SimpleType::MAXINC},
        {"minInclusive", SimpleType::MININC},
        {"maxExclusive", SimpleType::MAXEX},
        {"minExclusive", SimpleType::MINEX},
        {"totalDigits", SimpleType::TOTALDIGITS},
        {"fractionDigits", SimpleType::FRACTIONDIGITS},
        {"pattern", SimpleType::PATTERN}};
    return names;
}

// Counts the base-ten digits of the magnitude, sign excluded, with zero as one digit: -1234 gives
// 4. Negating in unsigned arithmetic keeps the smallest long long from overflowing.
long long decimalDigits(long long value)
{
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    long long digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

SimpleType::SimpleType(SharedText typeNamespace) : XsdType(std::move(typeNamespace))
{
    setContentType(Simple);
}

int SimpleType::getFacetId(const std::string& facet)
{
    const auto found = facetNames().find(facet);
    return found == facetNames().end() ? NONE : found->second;
}

// A built-in base id indexes BuiltinMasks directly, so id 13 (float) yields Ordered; negative ids
// allow no facet, and any user type id allows every facet.
int SimpleType::getValidFacets(int baseTypeId)
{
    if (baseTypeId >= FIRST_USER_TYPE)
        return BuiltinFacets::All; // a derived user type: its own base decides, and it is not known here
    if (baseTypeId < 0)
        return 0;
    return BuiltinMasks[baseTypeId];
}

// A local name absent from the built-in name table falls back to the string facets.
int SimpleType::getBuiltinFacets(const std::string& localName)
{
    const std::size_t row = findBuiltinTypeName(localName);
    return row == kBuiltinTypeNameCount ? BuiltinFacets::String : kBuiltinTypeNames[row].facets;
}

const char* SimpleType::getBuiltinName(const std::string& localName)
{
    const std::size_t row = findBuiltinTypeName(localName);
    return row == kBuiltinTypeNameCount ? nullptr : kBuiltinTypeNames[row].name.data();
}

// A facet with no stored text answers a static empty string, so the returned reference stays valid
// after the call.
const std::string& SimpleType::getFacetText(int facet) const
{
    static const std::string none;
    const auto found = texts_.find(facet);
    return found == texts_.end() ? none : found->second;
}

// Throws while the base is unknown; otherwise tests the facet's bit against the mask of facets the
// base allows.
bool SimpleType::isValidFacet(const std::string& facet) const
{
    if (getBaseTypeId() == XSD_INVALID)
        error("isValidFacet:Unknown base type");
    return (getFacetId(facet) & getValidFacets()) != 0;
}

// Enumeration values accumulate and are counted in SlotA, whiteSpace is stored by its code, and a
// pattern is kept as text only. Every other named facet keeps its text, and also an int value when
// the text reads as one. One that does not read returns before recordFacet, so it is never
// checked: maxInclusive of 2.5 keeps its text but constrains nothing.
void SimpleType::setFacets(const std::string& facet, const std::string& value)
{
    const int bit = getFacetId(facet);
    switch (bit) {
    case ENUM:
        ++slots_[SlotA];
        enumerations_.push_back(value);
        break;
    case WSP:
        storeValue(WSP, whiteSpaceCode(value));
        break;
    case PATTERN:
        pattern_ = value;
        break;
    default: {
        if (bit != NONE)
            texts_[bit] = value;
        int number = 0;
        if (!readNumber(value, number))
            return; // a fractional or huge bound: nothing an int check could use
        if (bit != NONE)
            storeValue(bit, number);
        break;
    }
    }
    recordFacet(bit);
}

// Only the three whiteSpace keywords are accepted; anything else reaches error, which throws.
int SimpleType::whiteSpaceCode(const std::string& value) const
{
    if (value == "preserve")
        return PRESERVE;
    if (value == "collapse")
        return COLLAPSE;
    if (value == "replace")
        return REPLACE;
    error("Invalid facet value for whitespace");
}

// Base-ten parse; a text that parseInt rejects by throwing XmlPullParserException reads as false.
bool SimpleType::readNumber(const std::string& value, int& number)
{
    try {
        number = parseInt(value, 10);
        return true;
    } catch (const XmlPullParserException&) {
        return false;
    }
}

// Each facet's value also lands in one of four shared slots: maxLength and minInclusive share
// SlotB, maxExclusive has SlotC, minExclusive SlotD, and every other facet SlotA, so a slot holds
// the last value stored for any facet mapped to it.
int SimpleType::slotOf(int facet)
{
    switch (facet) {
    case MAXLEN:
    case MININC:
        return SlotB;
    case MAXEX:
        return SlotC;
    case MINEX:
        return SlotD;
    default:
        return SlotA;
    }
}

void SimpleType::storeValue(int facet, int value)
{
    slots_[slotOf(facet)] = value;
    values_[facet] = value;
}

void SimpleType::recordFacet(int facet)
{
    // Every enumeration value is checked by one entry; any other facet is
    // recorded, also when it follows an enumeration.
    if (facet == ENUM && hasFacet(ENUM))
        return;
    // facets_ keeps facets in the order they were set, which is the order isValidInt and
    // isValidString test them; a non-enumeration facet set twice appears twice.
    facets_.push_back(facet);
}

bool SimpleType::hasFacet(int facet) const
{
    return std::find(facets_.begin(), facets_.end(), facet) != facets_.end();
}

// An unset facet reads as 0, so a check against a missing bound compares with zero.
int SimpleType::getFacetValue(int facet) const
{
    const auto found = values_.find(facet);
    return found == values_.end() ? 0 : found->second;
}

// Compares a length with the facet's stored limit: with maxLength 5, a length of 7 fails; facets
// other than the three length ones always pass.
bool SimpleType::acceptsLength(int facet, long long length) const
{
    const long long limit = getFacetValue(facet);
    switch (facet) {
    case LENGTH:
        return length == limit;
    case MINLEN:
        return length >= limit;
    case MAXLEN:
        return length <= limit;
    default:
        return true;
    }
}

// Enumeration values compare as numbers, so an entry of 007 admits 7; empty or non-numeric entries
// never match.
bool SimpleType::enumerates(int value) const
{
    for (const std::string& text : enumerations_) {
        int number = 0;
        if (!text.empty() && readNumber(text, number) && number == value)
            return true;
    }
    return false;
}

bool SimpleType::isValidInt(int value) const
{
    const int base = getBaseTypeId();
    // A restriction of a user type is asked only when that type is integral.
    if (base != XSD_INT && base != XSD_INTEGER && base < FIRST_USER_TYPE)
        return false;
    // Length facets on an int measure its digit count: -1234 has 4, so maxLength 3 or totalDigits
    // 3 rejects it.
    const long long digits = decimalDigits(value);
    // Facets are tested in the order set and the first failure ends the check; a facet id not
    // handled below rejects the value.
    for (const int facet : facets_) {
        bool ok = true;
        switch (facet) {
        case MAXINC:
            ok = value <= getFacetValue(MAXINC);
            break;
        case MININC:
            ok = value >= getFacetValue(MININC);
            break;
        case MAXEX:
            ok = value < getFacetValue(MAXEX);
            break;
        case MINEX:
            ok = value > getFacetValue(MINEX);
            break;
        case LENGTH:
        case MINLEN:
        case MAXLEN:
            ok = acceptsLength(facet, digits);
            break;
        case ENUM:
            ok = enumerates(value);
            break;
        case TOTALDIGITS:
            ok = digits <= getFacetValue(TOTALDIGITS);
            break;
        case FRACTIONDIGITS: // an int has no fraction digits
        case WSP:
        case PATTERN: // patterns are not evaluated
            break;
        default:
            ok = false;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Only enumeration and the length facets can fail a string, since the others pass through
// acceptsLength's default. Length is the std::string's size, so a multi-byte character counts once
// per byte.
bool SimpleType::isValidString(const std::string& value) const
{
    const long long length = static_cast<long long>(value.size());
    for (const int facet : facets_) {
        const bool ok = facet == ENUM
                            ? std::find(enumerations_.begin(), enumerations_.end(), value) != enumerations_.end()
                            : acceptsLength(facet, length);
        if (!ok)
            return false;
    }
    return true;
}

// Accepts every float, whatever facets are set.
bool SimpleType::isValidFloat(float) const
{
    return true;
}

// A list keeps its item type as its base type; checkMembers reads getBaseTypeId to validate each
// blank-separated item.
void SimpleType::setListType(int itemTypeId)
{
    list_ = true;
    setBaseType(itemTypeId, Restriction);
}

// memberTypes_ and memberBuiltinNames_ grow together, so an index names the same member in both; a
// repeated member is kept twice, and checkMembers tries it once.
void SimpleType::addMemberType(int typeId, const char* builtinName)
{
    union_ = true;
    memberTypes_.push_back(typeId);
    memberBuiltinNames_.push_back(builtinName);
}

// Always throws SchemaParserException, with the method name appended to the message and no
// separator between them.
void SimpleType::error(const std::string& message) const
{
    throw SchemaParserException(message + "SimpleType::error()");
}

} // namespace Schema
