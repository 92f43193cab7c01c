// SPDX-License-Identifier: Apache-2.0
#include "schema/ValueConstraint.h"

#include <utility>

namespace Schema {

void ValueConstraint::keep(std::string&& defaultValue, std::string&& fixedValue)
{
    values_ = SharedConst<Values>::make(Values{std::move(defaultValue), std::move(fixedValue)});
}

// Keeps each value it has and takes only the empty ones from other; for example, own default ""
// and fixed "a" with other's default "b" gives "b" and "a". A new constraint is built because the
// held values are shared with copies.
void ValueConstraint::fillFrom(const ValueConstraint& other)
{
    const bool takeDefault = defaultValue().empty() && !other.defaultValue().empty();
    const bool takeFixed = fixedValue().empty() && !other.fixedValue().empty();
    if (!takeDefault && !takeFixed)
        return;
    *this = ValueConstraint(std::string(takeDefault ? other.defaultValue() : defaultValue()),
                            std::string(takeFixed ? other.fixedValue() : fixedValue()));
}

const ValueConstraint::Values& ValueConstraint::values() const
{
    // Stands in when nothing is held, so both getters return empty strings.
    static const Values none;
    return values_ ? *values_ : none;
}

} // namespace Schema
