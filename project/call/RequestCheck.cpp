// SPDX-License-Identifier: Apache-2.0
// A request checked before it is sent: the envelope's shape by hand, the
// body's content by the schema validator, each problem where it stands.
#include "project/call/RequestCheck.h"

#include "generator/model/ServiceView.h"
#include "schema/Element.h"
#include "schema/QualifiedName.h"
#include "schema/SchemaParser.h"
#include "schema/SchemaParserException.h"
#include "schema/SchemaValidator.h"
#include "schema/ValueContainer.h"
#include "wsdl/WsdlParser.h"
#include "xml/XmlPullParser.h"

#include <algorithm>
#include <sstream>

namespace {

// The operation's soapVersion chooses between these two: 12 selects SOAP 1.2, and any other value
// selects 1.1.
const char* const kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
const char* const kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

// What one element of the body, or of an rpc wrapper, must be.
struct Expected {
    std::string ns;  // empty for an unqualified accessor
    std::string name;
    Schema::SchemaParser* schema = nullptr;  // null when the schemas do not declare it
    // This is the validator's type id. When it is 0, or when schema is null, the element is
    // checked only by its name and its content is skipped.
    int typeId = 0;
};

// A namespace is written in braces before the name, as in "{urn:a}Order". A name without a
// namespace stands bare.
std::string qualifiedName(const std::string& ns, const std::string& name)
{
    return ns.empty() ? name : "{" + ns + "}" + name;
}

Schema::QualifiedName nameIn(const std::string& ns, const std::string& local)
{
    Schema::QualifiedName name(local);
    name.setNamespace(ns);
    return name;
}

// The validator's message without the line it adds to every one.
std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// One check of one envelope. run reads the envelope once for its structure and collects what the
// validator read. reportValues then reads the envelope again, once for each validated element, to
// report values that do not fit. problems_ and validated_ only grow, so an instance serves a
// single run.
class RequestChecker {
public:
    // Direction 0 selects the input message and the bare wrapper name. Any other value selects the
    // output message and the name with "Response", so "GetPrice" becomes "GetPriceResponse".
    RequestChecker(Wsdl::WsdlParser& wsdl, const CViewOperation& op, int direction)
        : wsdl_(wsdl), op_(op), message_(direction == 0 ? op.input : op.output), direction_(op.direction(direction)),
          wrapper_(std::string(op.name) + (direction == 0 ? "" : "Response"))
    {
    }

    std::vector<RequestProblem> run(const std::string& envelope);

private:
    // The problem is placed at the parser's position when it is recorded, so callers report before
    // they move past the element.
    void problem(const XmlPullParser& xpp, const std::string& message)
    {
        problems_.push_back({xpp.getLineNumber(), xpp.getColumnNumber(), message});
    }

    std::vector<Expected> expectedParts() const;
    Expected elementOf(const std::string& ns, const std::string& name) const;
    Expected accessorOf(const CViewPart& part) const;
    bool inHeader(int partIndex) const;

    void readEnvelope(XmlPullParser& xpp);
    void readBody(XmlPullParser& xpp);
    void readWrapper(XmlPullParser& xpp);
    void readSequence(XmlPullParser& xpp, const std::vector<Expected>& expected, const std::string& where);
    void validate(XmlPullParser& xpp, const Expected& expected);
    void reportValues(const std::string& envelope);
    void walkValues(XmlPullParser& xpp, Schema::ValueContainer& container);

    // An element the validator took, with what it read: its values are looked
    // at once the structure is checked, in a second reading that knows their places.
    struct Validated {
        int line;
        int column;
        std::unique_ptr<Schema::ValueContainer> container;
    };

    Wsdl::WsdlParser& wsdl_;
    const CViewOperation& op_;
    const CViewMessage* message_; // the message checked, of op_'s direction_
    const CViewDirection& direction_;
    std::string wrapper_; // in rpc style the body's element
    std::vector<RequestProblem> problems_;
    std::vector<Validated> validated_;
};

// Searches for the first schema parser whose target namespace matches ns and which declares the
// element. Indices run two past getSchemaCount(), and null parsers in that range are skipped. With
// no match, schema stays null, and the element is checked only by its name.
Expected RequestChecker::elementOf(const std::string& ns, const std::string& name) const
{
    Expected expected{ns, name};
    const int count = wsdl_.getSchemaCount() + 2;
    for (int i = 0; i < count; ++i) {
        Schema::SchemaParser* schema = wsdl_.getSchemaParser(i);
        if (schema == nullptr || schema->getNamespace() != ns)
            continue;
        if (const Schema::Element* element = schema->getElementWithLocalType(nameIn(ns, name))) {
            expected.schema = schema;
            expected.typeId = element->getType();
            return expected;
        }
    }
    return expected;
}

// An rpc part stands as an unqualified accessor of the part's type.
Expected RequestChecker::accessorOf(const CViewPart& part) const
{
    // A part that refers to an element stands as that element, qualified. Any other part stands
    // under its own name, unqualified.
    Expected expected{std::string(), std::string(part.name)};
    if (part.refKind == CViewPart::ElementRef && part.element != nullptr)
        return elementOf(std::string(part.element->ns), std::string(part.element->name));
    const int count = wsdl_.getSchemaCount() + 2;
    // The search stops at the first parser that gives the part a schema.
    for (int i = 0; i < count && expected.schema == nullptr; ++i) {
        Schema::SchemaParser* schema = wsdl_.getSchemaParser(i);
        if (schema == nullptr)
            continue;
        if (part.type.isUser() && schema->getNamespace() == part.type.user->ns) {
            expected.typeId = schema->getTypeId(nameIn(std::string(part.type.user->ns),
                                                       std::string(part.type.user->name)));
            // A namespace that matches but has no such type leaves schema null, so the search goes
            // on to the next parser.
            expected.schema = expected.typeId != 0 ? schema : nullptr;
        } else if (!part.type.isUser() && part.type.builtin != 0) {
            expected.typeId = part.type.builtin;
            expected.schema = schema;
        }
    }
    return expected;
}

// Parts bound to the SOAP header are not expected in the body. Only header entries that name this
// same message count.
bool RequestChecker::inHeader(int partIndex) const
{
    for (const CHeaderPart& header : direction_.headers) {
        if (header.message == message_ && header.partIndex == partIndex)
            return true;
    }
    return false;
}

std::vector<Expected> RequestChecker::expectedParts() const
{
    std::vector<Expected> expected;
    if (message_ == nullptr)
        return expected;
    for (std::size_t i = 0; i < message_->parts.size(); ++i) {
        const CViewPart& part = message_->parts[i];
        if (inHeader(static_cast<int>(i)))
            continue;
        // In rpc style, and for a part that names a type or an element that is not resolved, the
        // part is an accessor. A document-style element part expects the element itself.
        if (op_.style == CViewOperation::Rpc || part.refKind != CViewPart::ElementRef || part.element == nullptr)
            expected.push_back(accessorOf(part));
        else
            expected.push_back(elementOf(std::string(part.element->ns), std::string(part.element->name)));
    }
    return expected;
}

// A parse error ends the check at once with that single problem, and the value pass does not run.
// Otherwise the problems of both passes are sorted by position. The sort is stable, so problems at
// the same spot keep the order in which they were found.
std::vector<RequestProblem> RequestChecker::run(const std::string& envelope)
{
    std::istringstream in(envelope);
    XmlPullParser xpp(in);
    try {
        xpp.setFeature(XmlPullParser::FEATURE_PROCESS_NAMESPACES, true);
        readEnvelope(xpp);
    } catch (const XmlPullParserException& failure) {
        problems_.push_back({failure.line, failure.column, failure.description});
        return problems_;
    }
    reportValues(envelope);
    std::stable_sort(problems_.begin(), problems_.end(), [](const RequestProblem& a, const RequestProblem& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return problems_;
}

void RequestChecker::readEnvelope(XmlPullParser& xpp)
{
    const std::string soapNamespace = op_.soapVersion == 12 ? kSoap12 : kSoap11;
    xpp.nextTag();
    if (xpp.getName() != "Envelope" || xpp.getNamespace() != soapNamespace) {
        problem(xpp, "the request must be a SOAP " + std::string(op_.soapVersion == 12 ? "1.2" : "1.1")
                         + " Envelope, not " + qualifiedName(xpp.getNamespace(), xpp.getName()));
        return;
    }
    bool body = false;
    // Each child of the Envelope is taken up to its end tag. Any number of Headers may come before
    // the Body and are skipped. A second Body, a Header after the Body, or any other element is
    // reported and skipped.
    for (int event = xpp.nextTag(); event == XmlPullParser::START_TAG; event = xpp.nextTag()) {
        if (xpp.getNamespace() == soapNamespace && xpp.getName() == "Body" && !body) {
            body = true;
            readBody(xpp);
        } else if (xpp.getNamespace() == soapNamespace && xpp.getName() == "Header" && !body) {
            xpp.skipSubTree();
        } else {
            problem(xpp, "the envelope may not hold " + qualifiedName(xpp.getNamespace(), xpp.getName()) + " here");
            xpp.skipSubTree();
        }
    }
    // The parser stands on the Envelope's end here, so that is where a missing Body is reported.
    if (!body)
        problem(xpp, "the envelope has no Body");
}

void RequestChecker::readBody(XmlPullParser& xpp)
{
    if (op_.style != CViewOperation::Rpc) {
        readSequence(xpp, expectedParts(), "the body");
        return;
    }
    // An rpc request's body holds one element named after the operation, in the body's
    // namespace (the message's without one).
    const std::string ns(direction_.bodyNamespace.empty() && message_ != nullptr ? message_->ns
                                                                                 : direction_.bodyNamespace);
    // An empty Body leaves the parser on the Body's end tag, so nextTag gives END_TAG and the
    // wrapper is reported missing.
    if (xpp.nextTag() != XmlPullParser::START_TAG) {
        problem(xpp, "the body lacks " + qualifiedName(ns, wrapper_));
        return;
    }
    // A wrapper with the wrong name or namespace is skipped whole, and its children are not
    // checked.
    if (xpp.getName() != wrapper_ || xpp.getNamespace() != ns) {
        problem(xpp, "the body must hold " + qualifiedName(ns, wrapper_) + ", not "
                         + qualifiedName(xpp.getNamespace(), xpp.getName()));
        xpp.skipSubTree();
    } else {
        readSequence(xpp, expectedParts(), wrapper_);
    }
    // Elements after the wrapper are each reported. The loop ends on the Body's end tag, which is
    // where readEnvelope expects the parser to be.
    for (int event = xpp.nextTag(); event == XmlPullParser::START_TAG; event = xpp.nextTag()) {
        problem(xpp, "the body may hold nothing after " + wrapper_);
        xpp.skipSubTree();
    }
}

// The children of the element the parser stands on: the expected ones in
// their order, nothing else. The parser is left on the element's end.
void RequestChecker::readSequence(XmlPullParser& xpp, const std::vector<Expected>& expected, const std::string& where)
{
    // Each start tag uses up one expected entry, even when it does not match. So expecting a, b
    // and finding x, b reports x once, in place of a, and b still matches.
    std::size_t next = 0;
    for (int event = xpp.nextTag(); event == XmlPullParser::START_TAG; event = xpp.nextTag()) {
        if (next == expected.size()) {
            problem(xpp, where + " may hold nothing more, not " + qualifiedName(xpp.getNamespace(), xpp.getName()));
            xpp.skipSubTree();
            continue;
        }
        const Expected& part = expected[next++];
        if (xpp.getName() != part.name || xpp.getNamespace() != part.ns) {
            problem(xpp, where + " must hold " + qualifiedName(part.ns, part.name) + " here, not "
                             + qualifiedName(xpp.getNamespace(), xpp.getName()));
            xpp.skipSubTree();
            continue;
        }
        validate(xpp, part);
    }
    // Expected entries that were never reached are reported at the parent's end tag.
    for (; next < expected.size(); ++next)
        problem(xpp, where + " lacks " + qualifiedName(expected[next].ns, expected[next].name));
}

void RequestChecker::validate(XmlPullParser& xpp, const Expected& expected)
{
    // A declaration that is missing or has no type means the content cannot be validated, so it is
    // only passed over.
    if (expected.schema == nullptr || expected.typeId == 0) {
        xpp.skipSubTree();
        return;
    }
    // The depth and position are taken before the validator moves the parser. The depth tells
    // where to stop after a failure, and the line and column find this element again in the second
    // reading.
    const int depth = xpp.getDepth();
    const int line = xpp.getLineNumber();
    const int column = xpp.getColumnNumber();
    std::ostringstream log;
    Schema::SchemaValidator validator(*expected.schema, log);
    auto container = std::make_unique<Schema::ValueContainer>(expected.typeId, expected.schema);
    try {
        // The validator fills the container with what it reads, and only the values it marks
        // invalid are reported later.
        validator.validate(xpp, expected.typeId, *container);
    } catch (const Schema::SchemaParserException& failure) {
        // A failure without a line of its own is placed at the element's start tag.
        problems_.push_back({failure.getLine() != 0 ? failure.getLine() : line,
                             failure.getLine() != 0 ? failure.getColumn() : column,
                             firstLine(failure.getDescription())});
        // Past the element the validator stopped in.
        while (!(xpp.getEventType() == XmlPullParser::END_TAG && xpp.getDepth() == depth))
            xpp.next();
        return;
    }
    // The container moves into validated_ and stays alive until reportValues has walked it.
    validated_.push_back({line, column, std::move(container)});
}

void RequestChecker::reportValues(const std::string& envelope)
{
    // Each element gets a fresh parser over the same text, so its start tag is found again at the
    // line and column the first reading recorded.
    for (Validated& element : validated_) {
        std::istringstream in(envelope);
        XmlPullParser xpp(in);
        xpp.setFeature(XmlPullParser::FEATURE_PROCESS_NAMESPACES, true);
        while (xpp.next() != XmlPullParser::END_DOCUMENT) {
            if (xpp.getEventType() == XmlPullParser::START_TAG && xpp.getLineNumber() == element.line
                && xpp.getColumnNumber() == element.column) {
                walkValues(xpp, *element.container);
                break;
            }
        }
    }
}

// The value of an attribute a type or one of its bases declares: each base's
// attributes are kept in the container of that base, no deeper than the
// validator follows derivations.
static const Schema::ValueContainer* attributeValueOf(Schema::ValueContainer& container, const std::string& name)
{
    // Each hop moves to the base type's container. The hops are bounded by the validator's own
    // nesting limit, and the search stops at the first base that has the attribute.
    Schema::ValueContainer* level = &container;
    for (int hops = 0; level != nullptr && hops < Schema::SchemaValidator::MaxNesting;
         ++hops, level = level->getBaseContainer(false)) {
        if (const Schema::ValueContainer* attribute = level->getAttributeContainer(name, false))
            return attribute;
    }
    return nullptr;
}

// The values of the element the parser stands on and of those inside it that
// do not fit their types; the parser is left on the element's end.
void RequestChecker::walkValues(XmlPullParser& xpp, Schema::ValueContainer& container)
{
    const std::string name = xpp.getName();
    // Only attributes that have a value, and whose value the validator found invalid, are
    // reported. Attributes the type does not declare are passed over.
    for (int i = 0; i < xpp.getAttributeCount(); ++i) {
        const Schema::ValueContainer* attribute = attributeValueOf(container, xpp.getAttributeName(i));
        if (attribute != nullptr && attribute->hasValue() && !attribute->isValid())
            problem(xpp, "the value \"" + xpp.getAttributeValue(i) + "\" of the attribute " + xpp.getAttributeName(i)
                             + " of " + name + " does not fit its type");
    }
    if (container.hasValue() && !container.isValid())
        problem(xpp, "the value \"" + container.getText() + "\" of " + name + " does not fit its type");
    // Child elements that have a container are walked in turn. Any other child is skipped whole,
    // and the loop ends on this element's own end tag, where the recursion expects the parser to
    // be.
    for (int event = xpp.next(); event != XmlPullParser::END_TAG; event = xpp.next()) {
        if (event != XmlPullParser::START_TAG)
            continue;
        if (Schema::ValueContainer* child = container.getElementContainer(xpp.getName(), false))
            walkValues(xpp, *child);
        else
            xpp.skipSubTree();
    }
}

}  // namespace

std::vector<RequestProblem> checkRequest(Wsdl::WsdlParser& schemas, const CViewOperation& op,
                                         const std::string& envelope)
{
    // A request is the message of direction 0.
    return checkMessage(schemas, op, envelope, 0);
}

std::vector<RequestProblem> checkMessage(Wsdl::WsdlParser& schemas, const CViewOperation& op,
                                         const std::string& envelope, int direction)
{
    // Each call builds a fresh checker, because a checker's problems and validated elements only
    // accumulate.
    return RequestChecker(schemas, op, direction).run(envelope);
}
