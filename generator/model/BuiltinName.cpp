// SPDX-License-Identifier: Apache-2.0
#include "generator/model/BuiltinName.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>

namespace {

// Every built-in type's local name, sorted for a binary search.
constexpr std::string_view Names[] = {
    "ENTITIES", "ENTITY", "ID", "IDREF", "IDREFS", "NCName", "NMTOKEN", "NMTOKENS", "NOTATION", "Name",
    "QName", "any", "anySimpleType", "anyType", "anyURI", "base64Binary", "boolean", "byte", "date",
    "dateTime", "decimal", "double", "duration", "float", "gDay", "gMonth", "gMonthDay", "gYear", "gYearMonth",
    "hexBinary", "int", "integer", "language", "long", "negativeInteger", "nonNegativeInteger",
    "nonPositiveInteger", "normalizedString", "positiveInteger", "short", "string", "time", "token",
    "unsignedByte", "unsignedInt", "unsignedLong", "unsignedShort"};
constexpr std::uint32_t NameCount = std::size(Names);

constexpr bool sorted()
{
    for (std::uint32_t i = 1; i < NameCount; ++i) {
        if (!(Names[i - 1] < Names[i]))
            return false;
    }
    return true;
}
static_assert(sorted(), "the names are looked up by a binary search");

// Copies of names outside the table, each once, so that none is lost: a
// schema gives none of them today. Rows past the table's stand for them;
// the copies never move and last as long as the process.
struct COtherNames {
    std::mutex guard;
    std::deque<std::string> names;
};

COtherNames& otherNames()
{
    static COtherNames others;
    return others;
}

} // namespace

CBuiltinName::CBuiltinName(const char* name)
{
    if (name == nullptr)
        return;
    const std::string_view text(name);
    const auto found = std::lower_bound(std::begin(Names), std::end(Names), text);
    if (found != std::end(Names) && *found == text) {
        row_ = static_cast<std::uint32_t>(found - std::begin(Names)) + 1;
        return;
    }
    COtherNames& others = otherNames();
    const std::lock_guard<std::mutex> lock(others.guard);
    const auto kept = std::find(others.names.begin(), others.names.end(), text);
    const auto position = static_cast<std::uint32_t>(kept - others.names.begin());
    if (kept == others.names.end())
        others.names.emplace_back(text);
    row_ = NameCount + 1 + position;
}

CBuiltinName::operator const char*() const
{
    if (row_ == 0)
        return nullptr;
    if (row_ <= NameCount)
        return Names[row_ - 1].data();
    COtherNames& others = otherNames();
    const std::lock_guard<std::mutex> lock(others.guard);
    return others.names[row_ - NameCount - 1].c_str();
}
