// SPDX-License-Identifier: Apache-2.0
#include "schema/Element.h"

#include <utility>

namespace Schema {

Element::Element(SharedText name, SharedText typeNamespace, int typeId, int minOccurs, int maxOccurs, bool qualified,
                 std::string defaultValue, std::string fixedValue)
    : typeId_(typeId),
      minOccurs_(minOccurs),
      maxOccurs_(maxOccurs),
      qualified_(qualified),
      name_(std::move(name)),
      valueConstraint_(std::move(defaultValue), std::move(fixedValue)),
      typeNamespace_(std::move(typeNamespace))
{
}

void Element::assignDeclaration(const Element& declaration)
{
    // Assigning a declaration to itself would change nothing except the waiting mark, so it
    // returns early.
    if (this == &declaration)
        return;
    name_ = declaration.name_;
    valueConstraint_ = declaration.valueConstraint_;
    typeId_ = declaration.typeId_;
    qualified_ = declaration.qualified_;
    nillable_ = declaration.nillable_;
    typeNamespace_ = declaration.typeNamespace_;
    namespace_ = declaration.namespace_;
    builtinName_ = declaration.builtinName_;
    // The particle's occurrence bounds and processContents stay its own, since they are not
    // copied.
    forwardRef_ = false;
}

} // namespace Schema
