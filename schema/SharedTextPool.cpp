// SPDX-License-Identifier: Apache-2.0
#include "schema/SharedTextPool.h"

#include <string>

namespace Schema {

SharedText SharedTextPool::intern(std::string_view text)
{
    if (text.empty())
        return SharedText();
    // Empty text was answered above with an empty SharedText, so the empty last_ of a new pool can
    // never match a text here.
    if (std::string_view(last_.str()) == text)
        return last_;
    const auto keyOf = [](const SharedText& held) { return std::string_view(held.str()); };
    last_ = *texts_.emplaceMade(text, keyOf, [text] { return SharedText(std::string(text)); }).first;
    return last_;
}

} // namespace Schema
