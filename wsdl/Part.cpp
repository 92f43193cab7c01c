// SPDX-License-Identifier: Apache-2.0
#include "wsdl/Part.h"

#include "schema/Element.h"

namespace Wsdl {

// The constructor is private, so every Part comes from elementPart or typePart, and the kind
// always matches which of element_ and typeId_ is filled.
Part::Part(const std::string& name, int refKind, const Schema::Element* element, int typeId, int schemaPosition,
           const char* builtinName)
    : name_(name), refKind_(refKind), element_(element), typeId_(typeId), schemaPosition_(schemaPosition),
      builtinName_(builtinName)
{
}

Part Part::elementPart(const std::string& name, const Schema::Element* element, int schemaPosition)
{
    // An element part stores no type id (0) and no built-in name; getType reads the type from the
    // declaration instead.
    return Part(name, ElementRef, element, 0, schemaPosition, nullptr);
}

Part Part::typePart(const std::string& name, int typeId, int schemaPosition, const char* builtinName)
{
    return Part(name, TypeRef, nullptr, typeId, schemaPosition, builtinName);
}

const Schema::Element* Part::getElement() const
{
    // After forgetDeclaration an element part also answers null here, because element_ has been
    // cleared.
    return refKind_ == ElementRef ? element_ : nullptr;
}

int Part::getType() const
{
    if (refKind_ == TypeRef)
        return typeId_;
    // Once forgetDeclaration has cleared element_, an element part reports 0 here.
    return element_ != nullptr ? element_->getType() : 0;
}

void Part::forgetDeclaration()
{
    element_ = nullptr;
    // -1 marks that the part names no schema position.
    schemaPosition_ = -1;
}

} // namespace Wsdl
