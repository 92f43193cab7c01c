// SPDX-License-Identifier: Apache-2.0
#include "schema/Attribute.h"

#include <utility>

namespace Schema {

Attribute::Attribute(SharedText name, int typeId, bool qualified, std::string defaultValue, std::string fixedValue,
                     bool useRequired)
    : name_(std::move(name)),
      valueConstraint_(std::move(defaultValue), std::move(fixedValue)),
      typeId_(typeId),
      qualified_(qualified),
      useRequired_(useRequired)
{
}

void Attribute::assignDeclaration(const Attribute& declaration)
{
    // Without this guard, a self-assignment would still reach the line that clears forwardRef_ and
    // so drop the waiting mark.
    if (this == &declaration)
        return;
    name_ = declaration.name_;
    // useRequired_ is not copied, so the reference keeps its own use.
    typeId_ = declaration.typeId_;
    qualified_ = declaration.qualified_;
    namespace_ = declaration.namespace_;
    builtinName_ = declaration.builtinName_;
    valueConstraint_.fillFrom(declaration.valueConstraint_);
    // The mark is cleared, so isForwardRef turns false and settleReference has nothing left to
    // apply.
    forwardRef_ = SharedConst<QualifiedName>();
}

} // namespace Schema
