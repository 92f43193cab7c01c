// SPDX-License-Identifier: Apache-2.0
#include "schema/SharedTextPool.h"

#include <string>

namespace Schema {

SharedText SharedTextPool::intern(std::string_view text)
{
    if (text.empty())
        return SharedText();
    const auto keyOf = [](const SharedText& held) { return std::string_view(held.str()); };
    return *texts_.emplaceMade(text, keyOf, [text] { return SharedText(std::string(text)); }).first;
}

} // namespace Schema
