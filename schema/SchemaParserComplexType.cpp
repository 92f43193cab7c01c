// SPDX-License-Identifier: Apache-2.0
// Complex types: simple and complex content, attribute groups, and the
// element content given to SOAP-encoded arrays.

#include "schema/SchemaParser.h"

#include "schema/ComplexType.h"
#include "schema/ContentModel.h"
#include "schema/SchemaConstants.h"
#include "schema/SimpleType.h"
#include "xml/XmlPullParser.h"

#include <utility>

namespace Schema {

namespace {

// Compared with the namespace of a complex type's base: a type derived from "Array" in this
// namespace is given element content of its items by processSoapArray.
const char* const SoapEncodingUri = "http://schemas.xmlsoap.org/soap/encoding/";

} // namespace

// The caller owns the returned type, which is not yet in the types table. Children are read until
// the end tag of "complexType"; once it is reached, a SOAP-encoded array gets its item particle.
std::unique_ptr<ComplexType> SchemaParser::parseComplexType()
{
    auto type = std::make_unique<ComplexType>(tnsText_);
    for (int i = 0; i < xpp_->getAttributeCount(); ++i) {
        const std::string_view name = xpp_->getAttributeName(i);
        if (name == "name")
            type->setName(xpp_->getAttributeValue(i));
        else if (name == "mixed" && xpp_->getAttributeValue(i) == "true")
            type->setContentType(XsdType::Mixed);
    }
    for (;;) {
        nextTag();
        if (atEndTag("complexType"))
            break;
        // An end tag left behind by a child's reader, such as the end of "anyAttribute", is passed
        // over.
        if (atEndTag())
            continue;
        // Compared before any branch reads on.
        const std::string_view tag = xpp_->getName();
        const int compositor = compositorOf(tag);
        if (compositor >= 0) {
            // A later content model replaces (and frees) an earlier one.
            parseContent(*type->setContentModel(std::make_unique<ContentModel>(compositor)));
        } else if (tag == "group") {
            // A "group" directly in the type is read into a fresh sequence, and parseGroup adds
            // the group there, whether it is a reference or a definition.
            parseGroup(type->setContentModel(std::make_unique<ContentModel>(ContentModel::Sequence)));
        } else if (tag == "complexContent") {
            parseComplexContent(*type);
        } else if (tag == "simpleContent") {
            parseSimpleContent(*type);
        } else if (tag == "annotation") {
            parseAnnotation();
        } else if (!parseAttributeParticle(*type)) {
            error("Unexpected tag: '" + std::string(tag) + "' in " + type->getName(), 0);
        }
    }
    // This must run after the loop, because it needs both the base that complexContent set and the
    // "arrayType" attribute.
    processSoapArray(*type);
    return type;
}

// "attribute", "attributeGroup" and "anyAttribute" wherever a type takes
// attributes; false for any other tag.
bool SchemaParser::parseAttributeParticle(ComplexType& type)
{
    // The reader must stand on the start tag; this never moves it when the function returns false.
    if (atStartTag("attribute")) {
        bool fwdRef = false;
        type.addAttribute(parseAttribute(fwdRef));
    } else if (atStartTag("attributeGroup")) {
        addAttributeGroup(type);
    } else if (atStartTag("anyAttribute")) {
        parseAnyAttribute(&type);
    } else {
        return false;
    }
    return true;
}

void SchemaParser::parseSimpleContent(ComplexType& type)
{
    type.setContentType(XsdType::Simple);
    nextTag();
    skipAnnotations();
    if (atStartTag("restriction"))
        parseSimpleContentRestriction(type);
    else if (atStartTag("extension"))
        parseSimpleContentExtension(type);
    else
        xpp_->pushBackTag(); // no derivation: the check below reports it
    nextTag();
    if (!atEndTag("simpleContent"))
        error("<simpleContent> :Syntax error ", 0);
}

void SchemaParser::parseSimpleContentRestriction(ComplexType& type)
{
    // The restriction's base and facets go into an anonymous simple type; its id in the table
    // becomes the content type. Other attributes are only logged (level 2).
    auto content = std::make_unique<SimpleType>(tnsText_);
    if (const std::optional<int> baseId = readBaseType("<simpleContent> :", ":Unknown/Unsupported  attribute ", 2))
        content->setBaseType(*baseId, XsdType::Restriction);
    // Passing the complex type sends attribute particles inside the restriction to it; every other
    // child tag is read as a facet.
    parseRestriction(*content, &type);
    type.setSimpleContentType(typesTable_.addType(std::move(content)));
}

void SchemaParser::parseSimpleContentExtension(ComplexType& type)
{
    // An extension's base is itself the content type. Here any other attribute is fatal (level 0).
    if (const std::optional<int> contentId = readBaseType("<simpleContent> :", ":Unknown/Unsupported  attribute ", 0))
        type.setSimpleContentType(*contentId);
    for (;;) {
        nextTag();
        if (atEndTag("extension"))
            break;
        if (atStartTag("annotation"))
            parseAnnotation();
        else if (atEndTag() || !parseAttributeParticle(type))
            error("<simpleContent> :Syntax error :extension", 0);
    }
}

void SchemaParser::parseComplexContent(ComplexType& type)
{
    type.setContentType(XsdType::Complex);
    nextTag();
    skipAnnotations();
    const bool restriction = atStartTag("restriction");
    if (!restriction && !atStartTag("extension")) {
        skipTo("complexContent"); // no derivation to read
        return;
    }
    // The derivation's tag name is kept so that skipTo can find its end.
    const std::string derivation = tagName();
    // With create, a base defined later in this schema or in another one still gets an id.
    type.setBaseType(getTypeId(prefixedName(xpp_->getAttributeValue("", "base")), true),
                     restriction ? XsdType::Restriction : XsdType::Extension);
    nextTag();
    skipAnnotations();
    // Starting at an end tag means an empty derivation, so there is no compositor (-1).
    const int compositor = atEndTag() ? -1 : compositorOf(tagName());
    if (compositor >= 0) {
        parseContent(*type.setContentModel(std::make_unique<ContentModel>(compositor)));
        nextTag();
    }
    for (; !atEndTag(); nextTag()) {
        // Children that are not attributes, such as a "group", are skipped unread.
        if (!parseAttributeParticle(type))
            skipElement();
    }
    skipTo(derivation);
    nextTag();
    if (!atEndTag("complexContent"))
        skipTo("complexContent");
}

// The attributes of a group go where the group is named, typed with this
// schema's ids also when the group is another schema's.
template <typename Target>
void SchemaParser::takeAttributes(const Found<AttributeGroup>& group, Target& target)
{
    // A group that was not found gives nothing; addAttributeGroup has already recorded the
    // reference to settle later.
    if (group.declaration == nullptr)
        return;
    // importDeclaration retypes each attribute through the owner's table, so that ids of another
    // schema's group become ids of this one.
    for (const Attribute& attribute : group.declaration->getAttributes())
        target.addAttribute(importDeclaration(*group.owner, attribute));
}

SchemaParser::Found<AttributeGroup> SchemaParser::parseAttributeGroup(std::unique_ptr<AttributeGroup>& defined)
{
    // A reference is looked up now and its content skipped; the caller receives what the look-up
    // found, or nulls.
    const std::string ref = xpp_->getAttributeValue("", "ref");
    if (!ref.empty()) {
        const Found<AttributeGroup> found = findAttributeGroup(prefixedName(ref));
        nextTag();
        skipTo("attributeGroup");
        return found; // a group not defined yet gives nothing
    }
    // A definition hands ownership to the caller through defined; nested references are flattened
    // into its attributes.
    defined = std::make_unique<AttributeGroup>(xpp_->getAttributeValue("", "name"));
    for (nextTag(); !atEndTag("attributeGroup"); nextTag()) {
        if (atStartTag("attribute")) {
            bool fwdRef = false;
            defined->addAttribute(parseAttribute(fwdRef));
        } else if (atStartTag("attributeGroup")) {
            std::unique_ptr<AttributeGroup> nested; // its attributes are copied, the object dropped
            takeAttributes(parseAttributeGroup(nested), *defined);
        } else if (atStartTag("anyAttribute")) {
            defined->addAttribute(parseAnyAttribute(nullptr));
        } else {
            skipElement();
        }
    }
    return Found<AttributeGroup>{defined.get(), this};
}

void SchemaParser::addAttributeGroup(ComplexType& type)
{
    std::unique_ptr<AttributeGroup> defined;
    const std::string ref = xpp_->getAttributeValue("", "ref");
    // The reference is read before parseAttributeGroup moves the reader off this tag.
    const QualifiedName name = ref.empty() ? QualifiedName() : prefixedName(ref);
    const Found<AttributeGroup> found = parseAttributeGroup(defined);
    // Only references that were not found wait. The counter lets settleAttributeGroupRefs skip its
    // walk over every type when there are none.
    if (found.declaration == nullptr && !ref.empty()) {
        type.addAttributeGroupRef(name); // defined further down
        ++attributeGroupRefsWaiting_;
    }
    // A group defined inside the type is dropped at return, once its attributes have been copied
    // here.
    takeAttributes(found, type);
}

void SchemaParser::settleAttributeGroupRefs()
{
    if (attributeGroupRefsWaiting_ == 0)
        return;
    typesTable_.visitComplexTypes([this](ComplexType& type) {
        // Each type's waiting names are taken out of it. A name that is still undefined adds
        // nothing and is not recorded again.
        for (const QualifiedName& name : type.takeAttributeGroupRefs())
            takeAttributes(findAttributeGroup(name), type);
    });
    attributeGroupRefsWaiting_ = 0; // every type's are taken now
}

bool SchemaParser::processSoapArray(ComplexType& type)
{
    // This is null for built-in or undefined bases, and such a type is not an array.
    const XsdType* base = getType(type.getBaseTypeId());
    if (base == nullptr || base->getNamespace() != SoapEncodingUri || base->getName() != "Array")
        return false;
    const Attribute* arrayType = type.getAttribute("arrayType");
    if (arrayType == nullptr)
        return false;
    // "prefix:Item[]": every trailing "[]" goes; a pair holding a size stays.
    const std::string& value = arrayType->getDefaultValue();
    // Example: "xsd:string[][]" gives the prefix "xsd" and the local name "string"; "ns:Item[3]"
    // keeps "Item[3]".
    const std::string::size_type colon = value.find(':');
    const std::string prefix = colon == std::string::npos ? std::string() : value.substr(0, colon);
    std::string local = colon == std::string::npos ? value : value.substr(colon + 1);
    while (local.size() >= 2 && local.compare(local.size() - 2, 2, "[]") == 0)
        local.erase(local.size() - 2);
    QualifiedName item(local);
    // The prefix is resolved with the namespaces in scope where the reader stands, at the end of
    // the complexType.
    item.setNamespace(xpp_->getNamespace(prefix));
    // An item type that is not defined yet still gets an id through create.
    const int itemId = getTypeId(item, true);

    if (type.getContentModel() == nullptr)
        type.setContentModel(std::make_unique<ContentModel>(ContentModel::Sequence));
    // The single wildcard particle "*" of the item type occurs from zero to unbounded times.
    type.getContentModel()->addElement(
        Element("*", tnsText_, itemId, 0, UNBOUNDED, false, std::string(), std::string()));
    return true;
}

} // namespace Schema
