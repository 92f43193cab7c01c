// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_SCHEMA_VALUECONSTRAINT_H
#define KELVANE_SCHEMA_VALUECONSTRAINT_H

#include "schema/SharedConst.h"

#include <string>
#include <utility>

namespace Schema {

// A declaration's default or fixed value. Held only by the few declarations
// that give one, and shared by their copies: the thousands of others of a
// large schema take one pointer for both.
class ValueConstraint {
public:
    ValueConstraint() = default;
    // Most declarations give neither value: those are told apart here, in line.
    ValueConstraint(std::string&& defaultValue, std::string&& fixedValue)
    {
        if (!defaultValue.empty() || !fixedValue.empty())
            keep(std::move(defaultValue), std::move(fixedValue));
    }

    const std::string& defaultValue() const { return values().defaultValue; }
    const std::string& fixedValue() const { return values().fixedValue; }
    // Each of the two values this lacks, taken from other.
    void fillFrom(const ValueConstraint& other);

private:
    struct Values {
        std::string defaultValue;
        std::string fixedValue;
    };
    void keep(std::string&& defaultValue, std::string&& fixedValue);
    const Values& values() const;

    SharedConst<Values> values_;
};

} // namespace Schema

#endif
