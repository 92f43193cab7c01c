// SPDX-License-Identifier: Apache-2.0
#include "generator/model/BuiltinName.h"

#include "schema/BuiltinTypeNames.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace {

using Schema::kBuiltinTypeNames;
constexpr std::uint32_t NameCount = Schema::kBuiltinTypeNameCount;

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
    const std::size_t found = Schema::findBuiltinTypeName(text);
    if (found != NameCount) {
        row_ = static_cast<std::uint32_t>(found) + 1;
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
        return kBuiltinTypeNames[row_ - 1].name.data();
    COtherNames& others = otherNames();
    const std::lock_guard<std::mutex> lock(others.guard);
    return others.names[row_ - NameCount - 1].c_str();
}
