// SPDX-License-Identifier: Apache-2.0
// The wildcard side of the validator: an element an xsd:any took is checked
// as its processContents asks. Strict: against the global declaration of its
// name (or the type its xsi:type names), which must exist; lax: so where one
// exists, and its children the same way where none does; skip: not at all.

#include "schema/SchemaValidator.h"

#include "schema/QualifiedName.h"
#include "schema/SchemaConstants.h"
#include "schema/SchemaParser.h"
#include "schema/ScopedValue.h"
#include "xml/XmlPullParser.h"

namespace Schema {

namespace {

constexpr std::string_view XsiUri = "http://www.w3.org/2001/XMLSchema-instance";

// No declaration covers the element: declaredTypeOf's answer.
constexpr int Undeclared = -1;

} // namespace

void SchemaValidator::validateWildcard(XmlPullParser& xpp, const Element& wildcard, ValueContainer& modelContainer,
                                       const std::string& elementName)
{
    if (wildcard.getProcess() == ProcessContents::Skip) {
        xpp.skipSubTree();
        return;
    }
    const int typeId = declaredTypeOf(xpp);
    // Only the schema's own namespace and none are known whole here: an element of another may be
    // declared in a schema of the service that this one does not import, so there strict is taken as
    // lax rather than a valid document refused.
    const std::string& elementNs = xpp.getNamespace();
    if (typeId == Undeclared && wildcard.getProcess() == ProcessContents::Strict &&
        (elementNs.empty() || elementNs == parser_.getNamespace())) {
        fail("No declaration of " + xpp.getName() + (elementNs.empty() ? std::string() : " in " + elementNs) +
                 " for the strict wildcard in " + elementName,
             &xpp);
    }
    if (typeId == Undeclared || typeId == XSD_ANYTYPE) {
        validateLax(xpp);
        return;
    }
    validate(xpp, typeId, *modelContainer.addElementContainer(xpp.getName(), typeId));
}

// The type of the global element declared for the element the parser stands
// on (anyType for one declared without a type), else the one its xsi:type
// names; Undeclared when neither is known.
int SchemaValidator::declaredTypeOf(const XmlPullParser& xpp)
{
    QualifiedName name(xpp.getName());
    name.setNamespace(xpp.getNamespace());
    // a name without namespace is looked for in the schema's own, which is another element's
    const Element* declared = parser_.getElementWithLocalType(name);
    if (declared != nullptr && declared->getNamespace() == xpp.getNamespace())
        return declared->getType() == XSD_INVALID ? XSD_ANYTYPE : declared->getType();
    const std::string& given = xpp.getAttributeValue(XsiUri, "type");
    if (given.empty())
        return Undeclared;
    QualifiedName type(given);
    type.setNamespace(xpp.getNamespace(type.getPrefix()));
    const int typeId = parser_.getTypeId(type);
    return typeId == XSD_INVALID ? Undeclared : typeId;
}

// The content of an element no declaration covers: each child with a
// declaration is checked against it, the others' content taken the same
// way. The parser ends on the element's end tag.
void SchemaValidator::validateLax(XmlPullParser& xpp)
{
    const std::string name = xpp.getName();
    checkNesting(xpp, name);
    const ScopedValue<int> level(nesting_, nesting_ + 1);
    for (int event = xpp.next(); event != XmlPullParser::END_TAG; event = xpp.next()) {
        if (event == XmlPullParser::END_DOCUMENT)
            fail("Syntax error: " + name + " does not end", &xpp);
        if (event != XmlPullParser::START_TAG)
            continue;
        const int typeId = declaredTypeOf(xpp);
        if (typeId == Undeclared || typeId == XSD_ANYTYPE) {
            validateLax(xpp);
            continue;
        }
        ValueContainer held(typeId, &parser_);
        validate(xpp, typeId, held);
    }
}

} // namespace Schema
