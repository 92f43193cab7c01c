// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_SCHEMA_ELEMENT_H
#define KELVANE_SCHEMA_ELEMENT_H

#include "schema/QualifiedName.h"
#include "schema/SharedText.h"
#include "schema/ValueConstraint.h"
#include "schema/Wildcard.h"

#include <memory>
#include <string>

namespace Schema {

// An element declaration, or a particle of a content model.
class Element {
public:
    // The parser passes names from its pool, so that the particles of one
    // name share their string.
    Element(SharedText name, SharedText typeNamespace, int typeId, int minOccurs, int maxOccurs, bool qualified,
            std::string defaultValue, std::string fixedValue);
    Element(const std::string& name, SharedText typeNamespace, int typeId, int minOccurs, int maxOccurs,
            bool qualified, std::string defaultValue, std::string fixedValue)
        : Element(SharedText(name), std::move(typeNamespace), typeId, minOccurs, maxOccurs, qualified,
                  std::move(defaultValue), std::move(fixedValue))
    {
    }

    // Settles a reference with its resolved declaration: takes everything
    // but the occurrence bounds, which belong to the particle. Plain copy
    // assignment copies every field, so containers of elements stay sound.
    // The waiting mark of a reference goes too.
    void assignDeclaration(const Element& declaration);

    // A particle written as a reference to a global element not read yet
    // waits until it is settled; a declaration never waits.
    void setForwardRef() { forwardRef_ = true; }
    bool isForwardRef() const { return forwardRef_; }

    const std::string& getName() const { return name_.str(); }
    const SharedText& getSharedName() const { return name_; }
    const std::string& getDefaultValue() const { return valueConstraint_.defaultValue(); }
    const std::string& getFixedValue() const { return valueConstraint_.fixedValue(); }
    int getType() const { return typeId_; }
    // A declaration taken into another schema names its type with that schema's id.
    void setType(int typeId) { typeId_ = typeId; }
    // Whether the name stands in a namespace in documents: always for a
    // global declaration and a reference, as form or the schema's
    // elementFormDefault say for a local one.
    bool isQualified() const { return qualified_; }
    // The target namespace of the schema that declares it.
    const std::string& getNamespace() const { return namespace_.str(); }
    const SharedText& getSharedNamespace() const { return namespace_; }
    void setNamespace(SharedText ns) { namespace_ = std::move(ns); }
    int getMin() const { return minOccurs_; }
    int getMax() const { return maxOccurs_; }
    const std::string& getTypeNamespace() const { return typeNamespace_.str(); }
    const SharedText& getSharedTypeNamespace() const { return typeNamespace_; }
    // The local name of the XML Schema built-in type it names (types such
    // as nonNegativeInteger share another's id); null for any other type.
    const char* getBuiltinName() const { return builtinName_; }
    void setBuiltinName(const char* name) { builtinName_ = name; }
    // nillable="true": a document may stand the element with xsi:nil="true".
    bool isNillable() const { return nillable_; }
    void setNillable(bool nillable) { nillable_ = nillable; }
    // A wildcard's processContents (strict unless it says otherwise).
    ProcessContents getProcess() const { return process_; }
    void setProcess(ProcessContents process) { process_ = process; }

private:
    // Packed, each text a pointer: a large schema holds tens of thousands
    // of particles, and 56 bytes fill a heap block of 64.
    int typeId_;
    int minOccurs_;
    int maxOccurs_;
    bool qualified_;
    bool nillable_ = false;
    bool forwardRef_ = false;
    ProcessContents process_ = ProcessContents::Strict;
    SharedText name_;
    ValueConstraint valueConstraint_;
    SharedText typeNamespace_;
    SharedText namespace_;
    const char* builtinName_ = nullptr; // static text
};

} // namespace Schema

#endif
