// SPDX-License-Identifier: Apache-2.0
#include "wsdl/SoapExtension.h"

#include "wsdl/Message.h"
#include "schema/ComplexType.h"
#include "schema/SchemaConstants.h"
#include "schema/SchemaParser.h"
#include "schema/SchemaValidator.h"
#include "schema/ValueContainer.h"
#include "wsdl/SchemaFolder.h"
#include "wsdl/WsdlNamespaces.h"
#include "wsdl/WsdlParser.h"
#include "xml/XmlPullParser.h"

#include <algorithm>
#include <iostream>

namespace Wsdl {

namespace {

// The text of the attribute as read; null when the element has none of that name.
const std::string* attributeTextOf(Schema::ValueContainer& values, std::string_view name)
{
    // The name is copied into a std::string because the container lookup takes one. The returned
    // pointer refers into the container, so it is valid only while values lives.
    const Schema::ValueContainer* attribute = values.getAttributeContainer(std::string(name), false);
    return attribute != nullptr ? &attribute->getText() : nullptr;
}

// The same from the start tag the pull parser stands on, by unprefixed name.
const std::string* startTagText(const XmlPullParser& xpp, std::string_view name)
{
    // Only attributes without a namespace match, so a prefixed attribute with the same local name,
    // such as one in another namespace called style, is never taken for style.
    for (int i = 0; i < xpp.getAttributeCount(); ++i) {
        if (std::string_view(xpp.getAttributeName(i)) == name && xpp.getAttributeNamespace(i).empty())
            return &xpp.getAttributeValue(i);
    }
    return nullptr;
}

// A QualifiedName value kept by the validator is preferred; otherwise the raw text is wrapped in
// one. An absent attribute gives an empty QualifiedName, whose empty local name recordHeader
// treats as no message.
Schema::QualifiedName attributeQName(Schema::ValueContainer& values, const std::string& name)
{
    const Schema::ValueContainer* attribute = values.getAttributeContainer(name, false);
    if (attribute == nullptr)
        return Schema::QualifiedName();
    const Schema::QualifiedName* qname = attribute->getValue<Schema::QualifiedName>();
    return qname != nullptr ? *qname : Schema::QualifiedName(attribute->getText());
}

// Elements of the type have no content, and the validator keeps the text of
// each of their attributes as it was read.
bool isPlainType(const Schema::ComplexType& type, const Schema::SchemaParser& schema)
{
    // Only a type derived straight from anyType, without simple content and with no content model
    // at all, can qualify; anything else always goes through the validator.
    if (type.getBaseTypeId() != Schema::XSD_ANYTYPE || type.getContentType() == Schema::XsdType::Simple ||
        type.getContentModel() != nullptr)
        return false;
    // An attribute of xsd:any type, or one whose basic content type is not basic, rules the type
    // out. A type with no attributes qualifies, since all_of is true on an empty range.
    const auto keepsText = [&](const Schema::Attribute& attribute) {
        return attribute.getType() != Schema::XSD_ANY &&
            Schema::SchemaParser::isBasicType(schema.getBasicContentType(attribute.getType()));
    };
    return std::all_of(type.getAttributes().begin(), type.getAttributes().end(), keepsText);
}

// What the validator would pass without a word: an element written as one
// tag whose attributes are all unprefixed and declared by its plain type,
// the required ones with a value.
bool passesUnchecked(const XmlPullParser& xpp, const Schema::ComplexType& type)
{
    // Only a self-closing tag such as <soap:body use="literal"/> can skip validation; an element
    // with a separate end tag may have content that only the validator reads.
    if (!xpp.isEmptyElementTag())
        return false;
    // Any namespaced attribute, or any attribute the type does not declare, sends the element to
    // the validator to be judged.
    for (int i = 0; i < xpp.getAttributeCount(); ++i) {
        if (!xpp.getAttributeNamespace(i).empty() || type.getAttribute(xpp.getAttributeName(i)) == nullptr)
            return false;
    }
    // Each required attribute must be present on the start tag and non-empty; an empty value falls
    // back to validation.
    for (const Schema::Attribute& attribute : type.getAttributes()) {
        if (!attribute.isRequired())
            continue;
        const std::string* text = startTagText(xpp, attribute.getName());
        if (text == nullptr || text->empty())
            return false;
    }
    return true;
}

// Any given value other than "rpc", including an empty or misspelled one, counts as Document.
// absent is the fallback: Document for a binding, and the binding's default for an operation.
int styleOf(const std::string* style, int absent)
{
    if (style == nullptr)
        return absent;
    return std::string_view(*style) == "rpc" ? SoapExtension::Rpc : SoapExtension::Document;
}

// After a validation error the pull parser may stand anywhere inside the
// element; the WSDL parser reads on from the element's end tag.
void finishElement(XmlPullParser& xpp, int depth)
{
    // Nested end tags at deeper levels are passed over, because only an end tag at the element's
    // own depth stops the loop. End of document also stops it, so a truncated file cannot loop
    // forever.
    while (xpp.getEventType() != XmlPullParser::END_DOCUMENT
           && !(xpp.getEventType() == XmlPullParser::END_TAG && xpp.getDepth() == depth))
        xpp.next();
}

} // namespace

class SoapExtension::AttributeTexts {
public:
    explicit AttributeTexts(Schema::ValueContainer& values) : values_(&values) {}
    explicit AttributeTexts(const XmlPullParser& startTag) : startTag_(&startTag) {}

    // Null when the element has no attribute of the name.
    const std::string* of(std::string_view name) const
    {
        return values_ != nullptr ? attributeTextOf(*values_, name) : startTagText(*startTag_, name);
    }
    // Empty when the element has none.
    std::string copyOf(std::string_view name) const
    {
        const std::string* text = of(name);
        return text != nullptr ? *text : std::string();
    }

private:
    // Exactly one of these is non-null, set by the constructor used. startTag_ is read only while
    // the parser still stands on the start tag, before handleElement calls next.
    Schema::ValueContainer* values_ = nullptr;
    const XmlPullParser* startTag_ = nullptr;
};

// The version alone picks the namespace: Soap12 serves the soap12 binding URI, and any other value
// serves the SOAP 1.1 one.
SoapExtension::SoapExtension(const std::string& schemaDirectory, int idBlockSize, Version version)
    : version_(version),
      namespace_(version == Soap12 ? Soap12BindingUri : SoapBindingUri),
      idBlockSize_(idBlockSize),
      schemaDirectory_(schemaDirectory)
{
}

SoapExtension::~SoapExtension() = default;

std::string SoapExtension::getNamespace() const
{
    return namespace_;
}

bool SoapExtension::isNamespaceHandler(const std::string& ns) const
{
    return ns == namespace_;
}

std::string SoapExtension::getExtensibilitySchema() const
{
    return schemaFile(schemaDirectory_, version_ == Soap12 ? "soap12.xsd" : "soap.xsd");
}

std::string SoapExtension::getEncodingSchema() const
{
    return schemaFile(schemaDirectory_, "soap-encoding.xsd");
}

void SoapExtension::setSchemaParser(std::unique_ptr<Schema::SchemaParser> parser)
{
    // The validator and the plain-type cache both refer into the old schema, so they are dropped
    // before it is replaced. validator() builds a new validator on next use.
    validator_.reset();
    plainTypes_.clear();
    schemaParser_ = std::move(parser);
}

// Made on first use, so that it reports to the stream of the WSDL parser
// set after the schema.
Schema::SchemaValidator& SoapExtension::validator()
{
    // This is reached only after handleElement has found schemaParser_ set, so the dereference has
    // a schema behind it.
    if (!validator_)
        validator_ = std::make_unique<Schema::SchemaValidator>(*schemaParser_, reportStream());
    return *validator_;
}

std::ostream& SoapExtension::reportStream() const
{
    return wsdlParser_ != nullptr ? wsdlParser_->getDiagnostics() : std::cerr;
}

int SoapExtension::handleElement(int parentKind, XmlPullParser& xpp)
{
    // Without a schema nothing can be checked. The subtree is skipped so that the WSDL parser
    // stays in step, and 0 records nothing.
    if (schemaParser_ == nullptr) {
        reportError("Could not parse soap extensibility elements");
        xpp.skipSubTree();
        return 0;
    }
    // A full block gives no more ids. With start id 1 and the default block of 1 << 20, the last
    // id handed out is 1 + 1048576 - 1 = 1048576.
    if (static_cast<int>(elements_.size()) >= idBlockSize_) {
        reportError("Too many soap extensibility elements");
        xpp.skipSubTree();
        return 0;
    }
    // Copied because the pull parser is moved past the element before tag is used to record it.
    const std::string tag = xpp.getName();
    const Schema::Element* declaration = nullptr;
    // Declarations are matched by local name only, and the first one with that name wins.
    for (const Schema::Element& element : schemaParser_->getElements()) {
        if (element.getName() == tag) {
            declaration = &element;
            break;
        }
    }
    if (declaration == nullptr) {
        reportError("Unknown element");
        xpp.skipSubTree();
        return 0;
    }

    const int typeId = declaration->getType();
    const Schema::ComplexType* type = plainType(typeId);
    // In the fast path a plain, self-closing element is recorded straight from its start tag,
    // without building a value container or running the validator.
    if (type != nullptr && passesUnchecked(xpp, *type)) {
        const int id = recordPlain(tag, typeId, parentKind, AttributeTexts(xpp));
        xpp.next(); // to the end tag, as validation would
        return id;
    }
    // The depth of the start tag, kept so that after a failure finishElement can find this
    // element's own end tag.
    const int depth = xpp.getDepth();
    Schema::ValueContainer values(typeId, schemaParser_.get());
    try {
        validator().validate(xpp, typeId, values);
    } catch (const Schema::SchemaParserException& failure) {
        reportError(failure.getDescription() + "Encountered error while validating {" + namespace_ + "}:" + tag);
        finishElement(xpp, depth);
    }
    // An element that failed validation is still recorded from whatever values were filled in, so
    // it gets an id like any other.
    return record(tag, typeId, parentKind, values);
}

const Schema::ComplexType* SoapExtension::plainType(int typeId)
{
    // Linear lookup in a small cache with one entry per type id asked for. Null results are cached
    // too, so a type that is not plain is examined only once.
    for (const auto& known : plainTypes_) {
        if (known.first == typeId)
            return known.second;
    }
    // A type that is not a ComplexType, or a null from getType, becomes null through dynamic_cast
    // and is cached as not plain.
    const auto* type = dynamic_cast<const Schema::ComplexType*>(schemaParser_->getType(typeId));
    if (type != nullptr && !isPlainType(*type, *schemaParser_))
        type = nullptr;
    plainTypes_.emplace_back(typeId, type);
    return type;
}

int SoapExtension::record(const std::string& tag, int typeId, int parentKind, Schema::ValueContainer& values)
{
    // Only a header names a message and needs the value container; every other tag takes the plain
    // path.
    if (tag == "header")
        return recordHeader(typeId, values);
    return recordPlain(tag, typeId, parentKind, AttributeTexts(values));
}

int SoapExtension::recordPlain(std::string_view tag, int typeId, int parentKind, const AttributeTexts& attributes)
{
    // An absent transport counts as HTTP, and any other URI sets it false. The binding's style
    // becomes the default for operations read after it, so the binding must come first.
    if (tag == "binding") {
        const std::string* transport = attributes.of("transport");
        httpTransport_ = transport == nullptr || std::string_view(*transport) == SoapHttpTransportUri;
        defaultStyle_ = styleOf(attributes.of("style"), Document);
        return addElement(typeId, BindingElement, 0);
    }
    if (tag == "operation") {
        // An absent soapAction becomes empty. An absent style takes the latest binding's default,
        // which is Document before any binding is read.
        operations_.push_back(OperationRecord{parentKind, attributes.copyOf("soapAction"),
                                              styleOf(attributes.of("style"), defaultStyle_)});
        return addElement(typeId, OperationElement, static_cast<int>(operations_.size()) - 1);
    }
    if (tag == "body") {
        const std::string* use = attributes.of("use");
        // use is 0 for an absent value or "literal", and 1 for anything else, such as "encoded".
        bodies_.push_back(BodyRecord{use != nullptr && std::string_view(*use) != "literal" ? 1 : 0,
                                     pooledAttribute(attributes, "encodingStyle"),
                                     pooledAttribute(attributes, "namespace")});
        return addElement(typeId, BodyElement, static_cast<int>(bodies_.size()) - 1);
    }
    if (tag == "fault") {
        // A fault is not recorded; it answers with the element before it.
        return elements_.empty() ? 0 : startId_ + static_cast<int>(elements_.size()) - 1;
    }
    if (tag == "address") {
        addressLocations_.push_back(attributes.copyOf("location"));
        return addElement(typeId, AddressElement, static_cast<int>(addressLocations_.size()) - 1);
    }
    // Any other tag the schema declares is accepted but not recorded, so it yields 0.
    return 0;
}

// The pool's string of the attribute's text, which lasts as long as the
// pool; an empty string's for an attribute not given.
const std::string* SoapExtension::pooledAttribute(const AttributeTexts& attributes, std::string_view name)
{
    // Present or absent, the result is a non-null pointer, which getBodyInfo dereferences without
    // a check.
    const std::string* text = attributes.of(name);
    return &(text != nullptr ? bodyTexts_.intern(*text) : Schema::SharedText()).str();
}

int SoapExtension::recordHeader(int typeId, Schema::ValueContainer& values)
{
    // An absent or empty message attribute creates no message, so the header is reported and not
    // recorded.
    const Schema::QualifiedName name = attributeQName(values, "message");
    // The message may be defined further on: it is named now and settled
    // by resolveHeaders.
    Message* message = wsdlParser_ != nullptr && !name.getLocalName().empty()
        ? wsdlParser_->getMessageOrCreate(name)
        : nullptr;
    if (message == nullptr) {
        reportError("Unkown message " + name.getLocalName());
        return 0;
    }
    const AttributeTexts attributes(values);
    const std::string* parts = attributes.of("parts");
    // parts wins over part when both appear; if neither appears, the part name is empty.
    const std::string part = parts != nullptr ? *parts : attributes.copyOf("part");
    // partIndex stays -1 while the message is pending, so getHeaderInfo reports -1 until
    // resolveHeaders settles it.
    headers_.push_back(HeaderRecord{-1, message, part, !message->isDefined()});
    if (!headers_.back().pending)
        findHeaderPart(headers_.back());
    return addElement(typeId, HeaderElement, static_cast<int>(headers_.size()) - 1);
}

void SoapExtension::findHeaderPart(HeaderRecord& header) const
{
    // A negative index means the message has no part of that name. It is reported, but the header
    // stays recorded with that index.
    header.partIndex = header.message->getPartIndex(header.partName);
    if (header.partIndex < 0)
        reportError("Unkown part type :" + header.partName);
}

std::string SoapExtension::resolveHeaders()
{
    // Stops at the first header whose message is still undefined and returns its name. Later
    // headers stay pending, and settled ones are skipped on a repeat call, so no part is looked up
    // twice.
    for (HeaderRecord& header : headers_) {
        if (!header.pending)
            continue;
        if (!header.message->isDefined())
            return header.message->getName();
        header.pending = false;
        findHeaderPart(header);
    }
    return std::string();
}

int SoapExtension::addElement(int typeId, Kind kind, int index)
{
    // Ids run upward from startId_ in recording order: with startId_ 1, the third element gets 1 +
    // 3 - 1 = 3.
    elements_.push_back(ElementRecord{typeId, kind, index});
    return startId_ + static_cast<int>(elements_.size()) - 1;
}

int SoapExtension::handleAttribute(int, const std::string&, XmlPullParser&)
{
    return 0;
}

// Only ids this handler gave out: none below its first id, none past its
// last, never the 0 that stands for no element.
const SoapExtension::ElementRecord* SoapExtension::elementOf(int id) const
{
    // For example, with startId_ 1 and two elements recorded, ids 1 and 2 are found, while 0 and 3
    // give null.
    if (id <= 0 || id < startId_ || id - startId_ >= static_cast<int>(elements_.size()))
        return nullptr;
    return &elements_[static_cast<std::size_t>(id - startId_)];
}

template <typename Record>
const Record* SoapExtension::recordOf(int id, Kind kind, const std::vector<Record>& records) const
{
    const ElementRecord* element = elementOf(id);
    // The kind check keeps a body id from indexing the operations, and a negative index is refused
    // as well.
    if (element == nullptr || element->kind != kind || element->index < 0)
        return nullptr;
    return &records[static_cast<std::size_t>(element->index)];
}

int SoapExtension::getExtElementType(int id) const
{
    const ElementRecord* element = elementOf(id);
    return element != nullptr ? element->typeId : 0;
}

int SoapExtension::getExtAttributeType(int id) const
{
    // Attributes are never recorded, so an attribute id is looked up as an element id.
    return getExtElementType(id);
}

bool SoapExtension::getOperationInfo(int id, std::string& soapAction, int& style) const
{
    const OperationRecord* operation = recordOf(id, OperationElement, operations_);
    if (operation == nullptr)
        return false;
    soapAction = operation->soapAction;
    style = operation->style;
    return true;
}

bool SoapExtension::getHeaderInfo(int id, int& partIndex, Message*& message) const
{
    const HeaderRecord* header = recordOf(id, HeaderElement, headers_);
    if (header == nullptr)
        return false;
    partIndex = header->partIndex;
    message = header->message;
    return true;
}

bool SoapExtension::getBodyInfo(int id, int& use, std::string& encodingStyle, std::string& ns) const
{
    const BodyRecord* body = recordOf(id, BodyElement, bodies_);
    if (body == nullptr)
        return false;
    use = body->use;
    encodingStyle = *body->encodingStyle;
    ns = *body->ns;
    return true;
}

bool SoapExtension::getAddressLocation(int id, std::string& location) const
{
    // The address records are the location strings themselves.
    const std::string* address = recordOf(id, AddressElement, addressLocations_);
    if (address == nullptr)
        return false;
    location = *address;
    return true;
}

bool SoapExtension::isSoapHeader(int id) const
{
    return recordOf(id, HeaderElement, headers_) != nullptr;
}

void SoapExtension::reportError(const std::string& message) const
{
    // With a WSDL parser set, its notice receives the message; otherwise it goes to standard
    // error.
    if (wsdlParser_ != nullptr) {
        wsdlParser_->notice("Soap Processing  " + message);
        return;
    }
    std::cerr << "Soap Processing  " << message << std::endl;
}

} // namespace Wsdl
