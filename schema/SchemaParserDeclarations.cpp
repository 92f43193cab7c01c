// SPDX-License-Identifier: Apache-2.0
// Element and attribute declarations: global, local, or references to
// global ones, with their types and occurrence bounds.

#include "schema/SchemaParser.h"

#include "schema/ComplexType.h"
#include "schema/SchemaConstants.h"
#include "schema/SimpleType.h"
#include "xml/XmlPullParser.h"

#include <utility>

namespace Schema {

// Stores an anonymous type in the types table and returns the id the table gives it. The type's
// namespace is written to typeNamespace first, because after the move on the next line the pointer
// no longer holds the type.
int SchemaParser::addAnonymousType(std::unique_ptr<XsdType> type, SharedText& typeNamespace)
{
    typeNamespace = type->getSharedNamespace();
    return typesTable_.addType(std::move(type));
}

// "default" or "fixed": a declaration has one of them at most.
void SchemaParser::readValueConstraint(const std::string& attribute, const std::string& value,
                                       std::string& defaultValue, std::string& fixedValue,
                                       const std::string& declaration) const
{
    // Only the other kind of constraint is checked. For example, fixed="a" followed by default="b"
    // finds fixedValue non-empty and reports the conflict, while a second "default" just
    // overwrites the first.
    const bool isDefault = attribute == "default";
    if (!(isDefault ? fixedValue : defaultValue).empty())
        error(declaration + ":fixed and default cannot occur together", 0);
    (isDefault ? defaultValue : fixedValue) = value;
}

// A reference into a namespace this schema has not heard of registers it, as
// a type reference does: a schema of that namespace registered later (a
// sibling in a WSDL document) is then linked to this one.
void SchemaParser::noteReferencedNamespace(const QualifiedName& reference)
{
    const std::string& ns = reference.getNamespace();
    // No import is added for an empty namespace, this schema's own target namespace, the XSD
    // namespace, or any namespace already known. A new one is added with an empty location.
    if (!ns.empty() && ns != tnsUri_ && ns != SchemaUri && !knowsNamespace(ns))
        addImport(ns, std::string());
}

// Reads the attributes of the current element start tag, then its children up to the matching end
// tag, and builds one Element. pendingAt is left empty unless a ref names an element not yet
// found; in that case it holds the position that pendingElementRefs_.mention returns.
Element SchemaParser::parseElement(std::optional<std::size_t>& pendingAt, bool global)
{
    pendingAt.reset();
    SharedText name;
    // Both start as this schema's target namespace. A type attribute replaces only typeNamespace;
    // a resolved or pending ref replaces ns as well.
    SharedText typeNamespace = tnsText_;
    SharedText ns = typeNamespace;
    int typeId = XSD_INVALID;
    int minOccurs = 1;
    int maxOccurs = 1;
    // A global declaration is always qualified. A local one starts from elementFormDefault, and a
    // form attribute can override it.
    bool qualified = global || elementQualified_;
    std::string defaultValue;
    std::string fixedValue;
    bool nillable = false;
    bool nillableGiven = false; // whatever its value, an untyped element becomes anyType
    const char* builtinName = nullptr;
    bool waiting = false;
    for (int i = 0; i < xpp_->getAttributeCount(); ++i) {
        const std::string& attribute = xpp_->getAttributeName(i);
        const std::string_view key = attribute; // compared by length first
        const std::string& value = xpp_->getAttributeValue(i);
        if (key == "name") {
            name = declarationNames_.intern(value);
        } else if (key == "type") {
            if (typeId != XSD_INVALID)
                error("<element> : type and ref are mutually exclusive in element decl", 0);
            const QualifiedName type = prefixedName(value);
            typeNamespace = type.getSharedNamespace();
            typeId = getTypeId(type, true);
            builtinName = builtinNameOf(type);
            if (typeId == XSD_INVALID)
                error("<element>:Could not resolve type " + type.getNamespace() + ":" + type.getLocalName(), 0);
        } else if (key == "form") {
            if (value == "qualified")
                qualified = true;
            else if (value == "unqualified")
                qualified = false;
            else
                error("<element>:Invalid value for form in element " + name.str(), 1);
        } else if (key == "ref") {
            if (!name.empty())
                error("<element>:name and ref are mutually exclusive in element decl", 0);
            if (typeId != XSD_INVALID)
                error("<element>:type and ref are mutually exclusive in element decl", 0);
            const QualifiedName reference = prefixedName(value);
            // A found declaration supplies name, namespaces, type, value constraints and built-in
            // name. minOccurs and maxOccurs still come from this declaration. nillable is ORed, so
            // either side can set it.
            const Found<Element> found = findElement(reference);
            if (found.declaration != nullptr) {
                const Element declaration = importDeclaration(*found.owner, *found.declaration);
                name = declaration.getSharedName();
                qualified = declaration.isQualified();
                ns = declaration.getSharedNamespace();
                typeId = declaration.getType();
                defaultValue = declaration.getDefaultValue();
                fixedValue = declaration.getFixedValue();
                typeNamespace = declaration.getSharedTypeNamespace();
                builtinName = declaration.getBuiltinName();
                nillable = nillable || declaration.isNillable();
            } else {
                name = declarationNames_.intern(reference.getLocalName());
                qualified = true;
                ns = reference.getSharedNamespace();
                pendingAt = pendingElementRefs_.mention(reference);
                recordReferenceSpot(reference);
                waiting = true;
                noteReferencedNamespace(reference);
            }
        } else if (key == "minOccurs") {
            minOccurs = readInt(value);
        } else if (key == "maxOccurs") {
            maxOccurs = readCheckedMaxOccurs(value);
        } else if (key == "default" || key == "fixed") {
            readValueConstraint(attribute, value, defaultValue, fixedValue, "<element>");
        } else if (key == "nillable") {
            nillable = value == "true" || value == "1";
            nillableGiven = true;
        } else if (key != "substitutionGroup") {
            error("<element>:Unsupported Attribute " + attribute, 2);
        }
    }

    std::unique_ptr<IdentityConstraint> constraint;
    // nextTag moves to the next tag. End tags of nested children are skipped, so the loop stops
    // only at this element's own end tag.
    for (nextTag(); !atEndTag("element"); nextTag()) {
        if (atEndTag())
            continue;
        // Compared before any branch reads on.
        const std::string_view tag = xpp_->getName();
        if (tag == "complexType")
            typeId = addAnonymousType(parseComplexType(), typeNamespace);
        else if (tag == "simpleType")
            typeId = addAnonymousType(parseSimpleType(), typeNamespace);
        else if (tag == "annotation")
            parseAnnotation();
        else if (tag == "key")
            constraint = parseConstraint(IdentityConstraint::Key); // the last one is kept
        else if (tag == "keyref")
            constraint = parseConstraint(IdentityConstraint::KeyRef);
        else if (tag == "unique")
            constraint = parseConstraint(IdentityConstraint::Unique);
        else
            error("<element> : syntax error or unkown tag :" + std::string(tag), 0);
    }
    // A nillable attribute with no resolved type, including a ref still pending, makes the element
    // anyType whether nillable was true or false.
    if (nillableGiven && typeId == XSD_INVALID)
        typeId = XSD_ANYTYPE;

    Element element(std::move(name), std::move(typeNamespace), typeId, minOccurs, maxOccurs, qualified,
                    std::move(defaultValue), std::move(fixedValue));
    element.setNamespace(std::move(ns));
    element.setNillable(nillable);
    // The built-in name read from a type or ref is kept only for a valid id below FIRST_USER_TYPE;
    // any other id leaves it null.
    element.setBuiltinName(typeId == XSD_INVALID || typeId >= FIRST_USER_TYPE ? nullptr : builtinName);
    if (waiting)
        element.setForwardRef();
    // The constraint is stored only after the element is built. Earlier key, keyref or unique
    // children are replaced and never stored.
    if (constraint)
        constraints_.push_back(std::move(constraint));
    return element;
}

// Parses an attribute declaration like parseElement does. fwdRef reports back whether a ref named
// an attribute that is not known yet.
Attribute SchemaParser::parseAttribute(bool& fwdRef, bool global)
{
    fwdRef = false;
    SharedText name;
    SharedText declaredIn = tnsText_;
    int typeId = XSD_INVALID;
    bool qualified = global || attributeQualified_;
    std::string defaultValue;
    std::string fixedValue;
    bool required = false;
    const char* builtinName = nullptr;
    std::optional<QualifiedName> waitingFor;
    for (int i = 0; i < xpp_->getAttributeCount(); ++i) {
        const std::string& attribute = xpp_->getAttributeName(i);
        const std::string& ns = xpp_->getAttributeNamespace(i);
        const std::string& value = xpp_->getAttributeValue(i);
        if (attribute == "name") {
            name = declarationNames_.intern(value);
        } else if (attribute == "type") {
            if (typeId != XSD_INVALID)
                error("<attribute>:type and ref are mutually exclusive in element decl", 0);
            const QualifiedName type = prefixedName(value);
            typeId = getTypeId(type, true);
            builtinName = builtinNameOf(type);
            if (typeId == XSD_INVALID)
                error("<attribute>:Could not resolve type " + type.getNamespace() + ":" + type.getLocalName(), 1);
        } else if (attribute == "form") {
            // Any form value other than "qualified" makes the attribute unqualified; there is no
            // error for an invalid value here.
            qualified = value == "qualified";
        } else if (attribute == "ref") {
            if (!name.empty())
                error("<attribute>:name and ref are mutually exclusive in element decl", 0);
            if (typeId != XSD_INVALID)
                error("<attribute>:type and ref are mutually exclusive in element decl", 0);
            const QualifiedName reference = prefixedName(value);
            const Found<Attribute> found = findAttribute(reference);
            if (found.declaration != nullptr) {
                // A temporary Attribute is built from the values read so far, merged with the
                // found declaration through assignDeclaration, and its resulting fields are copied
                // back. required is not read back, so the value from this declaration's use
                // attribute stands.
                Attribute settled(name, typeId, qualified, defaultValue, fixedValue, required);
                settled.assignDeclaration(importDeclaration(*found.owner, *found.declaration));
                name = settled.getSharedName();
                typeId = settled.getType();
                builtinName = settled.getBuiltinName();
                qualified = settled.isQualified();
                declaredIn = settled.getSharedNamespace();
                defaultValue = settled.getDefaultValue();
                fixedValue = settled.getFixedValue();
            } else {
                name = declarationNames_.intern(reference.getLocalName());
                qualified = true;
                declaredIn = reference.getSharedNamespace();
                // The pending reference is kept in lForwardAttributeRefs_. waitingFor then marks
                // the returned declaration as a forward reference.
                lForwardAttributeRefs_.push_back(reference);
                recordReferenceSpot(reference);
                waitingFor = reference;
                noteReferencedNamespace(reference);
            }
        } else if (attribute == "default" || attribute == "fixed") {
            readValueConstraint(attribute, value, defaultValue, fixedValue, "<attribute>");
        } else if (attribute == "use") {
            // Only "required" sets the flag; "optional", "prohibited" or any other value leave it
            // false.
            required = value == "required";
        } else if (!ns.empty() && knowsNamespace(ns)) {
            // An annotation from a known namespace, such as the array type
            // of a SOAP-encoded array: kept for the complex type to read.
            fixedValue = ns;
            // Because this overwrites both fields, a later default or fixed attribute finds
            // fixedValue non-empty and reports a conflict.
            defaultValue = value;
        } else {
            error("<attribute>:Unsupported attribute {" + ns + "}:" + attribute, 2);
        }
    }

    for (nextTag(); !atEndTag("attribute"); nextTag()) {
        if (atEndTag())
            continue;
        const std::string tag = tagName();
        // This namespace is local and discarded, so an anonymous simple type changes only typeId
        // and the attribute keeps declaredIn.
        SharedText typeNamespace;
        if (tag == "simpleType")
            typeId = addAnonymousType(parseSimpleType(), typeNamespace);
        else if (tag == "annotation")
            parseAnnotation();
        else
            error("<attribute>:Syntax error or unkown tag  " + tag, 0);
    }
    Attribute declared(name, typeId, qualified, defaultValue, fixedValue, required);
    declared.setNamespace(declaredIn);
    declared.setBuiltinName(typeId == XSD_INVALID || typeId >= FIRST_USER_TYPE ? nullptr : builtinName);
    // fwdRef is true only when a ref was not resolved. A resolved ref, or a plain name, leaves it
    // false.
    fwdRef = waitingFor.has_value();
    if (fwdRef)
        declared.setForwardRef(*waitingFor);
    return declared;
}

} // namespace Schema
