// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_SCHEMA_ATTRIBUTE_H
#define KELVANE_SCHEMA_ATTRIBUTE_H

#include "schema/QualifiedName.h"
#include "schema/SharedConst.h"
#include "schema/SharedText.h"
#include "schema/ValueConstraint.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Schema {

class Attribute;

// The declaration an attribute reference stands for; null when it has none.
using AttributeResolver = std::function<const Attribute*(const QualifiedName&)>;

// An attribute declaration (global, local or a settled reference).
class Attribute {
public:
    // The parser passes names from its pool, so that the attributes of one
    // name share their string.
    Attribute(SharedText name, int typeId, bool qualified, std::string defaultValue, std::string fixedValue,
              bool useRequired);
    Attribute(const std::string& name, int typeId, bool qualified, std::string defaultValue,
              std::string fixedValue, bool useRequired)
        : Attribute(SharedText(name), typeId, qualified, std::move(defaultValue), std::move(fixedValue), useRequired)
    {
    }

    const std::string& getName() const { return name_.str(); }
    const SharedText& getSharedName() const { return name_; }
    const std::string& getDefaultValue() const { return valueConstraint_.defaultValue(); }
    const std::string& getFixedValue() const { return valueConstraint_.fixedValue(); }
    int getType() const { return typeId_; }
    // A declaration taken into another schema names its type with that schema's id.
    void setType(int typeId) { typeId_ = typeId; }
    // Whether the name stands in a namespace in documents: always for a
    // global declaration and a reference, as form or the schema's
    // attributeFormDefault say for a local one.
    bool isQualified() const { return qualified_; }
    // The target namespace of the schema that declares it.
    const std::string& getNamespace() const { return namespace_.str(); }
    const SharedText& getSharedNamespace() const { return namespace_; }
    void setNamespace(SharedText ns) { namespace_ = std::move(ns); }
    bool isRequired() const { return useRequired_; }
    // The local name of the XML Schema built-in type it names (types such
    // as nonNegativeInteger share another's id); null for any other type.
    const char* getBuiltinName() const { return builtinName_; }
    void setBuiltinName(const char* name) { builtinName_ = name; }

    // Settles a reference with its declaration: name, type and form come from
    // the declaration; the use, and a default or fixed value the reference
    // gives itself, stay the reference's. The waiting mark goes.
    void assignDeclaration(const Attribute& declaration);

    // A reference to a global attribute not read yet waits for that name
    // until it is settled; copies (into types, from groups) wait with it.
    void setForwardRef(const QualifiedName& reference)
    {
        forwardRef_ = SharedConst<QualifiedName>::make(reference);
    }
    bool isForwardRef() const { return static_cast<bool>(forwardRef_); }
    // Takes the declaration of the reference this waits for, when there is one.
    void settleReference(const AttributeResolver& resolve)
    {
        if (!forwardRef_)
            return;
        if (const Attribute* declaration = resolve(*forwardRef_))
            assignDeclaration(*declaration);
    }

private:
    // Each text a pointer: a type copies in the attributes of its groups.
    SharedText name_;
    ValueConstraint valueConstraint_;
    SharedText namespace_;
    const char* builtinName_ = nullptr; // static text
    int typeId_;
    bool qualified_;
    bool useRequired_;
    // Shared by copies; most declarations have none, so it takes no room then.
    SharedConst<QualifiedName> forwardRef_;
};

} // namespace Schema

#endif
