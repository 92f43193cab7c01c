// SPDX-License-Identifier: Apache-2.0
// How the schema parser moves through a document: every loop that looks
// for a tag stops at the end of the document instead of asking again.

#include "schema/SchemaParser.h"

#include "schema/ContentModel.h"
#include "schema/SchemaConstants.h"
#include "xml/XmlPullParser.h"

namespace Schema {

// Reads forward until a start tag named schema and leaves the reader on it. The tag the reader
// stands on when called is never checked itself, because next() is called before each test.
// Returns false once the document ends without one.
bool SchemaParser::advanceToSchema(XmlPullParser& reader)
{
    // next(), not nextTag(): the text of a surrounding document is no error.
    while (reader.getEventType() != XmlPullParser::END_DOCUMENT) {
        if (reader.next() == XmlPullParser::START_TAG && reader.getName() == "schema")
            return true;
    }
    return false;
}

// Returns -1 for any tag that is not one of the three compositors, "group" included.
int SchemaParser::compositorOf(std::string_view tag)
{
    if (tag == "sequence")
        return ContentModel::Sequence;
    if (tag == "choice")
        return ContentModel::Choice;
    if (tag == "all")
        return ContentModel::All;
    return -1;
}

// An end of document is passed to error instead of being handed back as an event, so callers' tag
// loops need no test of their own.
int SchemaParser::nextTag()
{
    const int event = xpp_->nextTag();
    if (event == XmlPullParser::END_DOCUMENT)
        error("Unexpected end of document", 0);
    return event;
}

std::string SchemaParser::tagName() const
{
    return xpp_->getName();
}

bool SchemaParser::atEndTag() const
{
    return xpp_->getEventType() == XmlPullParser::END_TAG;
}

// Only end tags match: a start tag with the same name gives false.
bool SchemaParser::atEndTag(std::string_view name) const
{
    return atEndTag() && xpp_->getName() == name;
}

bool SchemaParser::atStartTag(std::string_view name) const
{
    return xpp_->getEventType() == XmlPullParser::START_TAG && xpp_->getName() == name;
}

// Consumes any number of annotations in a row and leaves the parser on the first tag after them.
void SchemaParser::skipAnnotations()
{
    while (atStartTag("annotation")) {
        parseAnnotation();
        nextTag();
    }
}

// On an end tag this does nothing. On a start tag the whole subtree is skipped, and input that
// ends inside it is reported.
void SchemaParser::skipElement()
{
    if (xpp_->getEventType() == XmlPullParser::START_TAG && xpp_->skipSubTree() == XmlPullParser::END_DOCUMENT)
        error("Unexpected end of document", 0);
}

// A nested element with the same name as endTag is skipped whole as a subtree. Only the end tag of
// the element that was already open stops the loop.
void SchemaParser::skipTo(const std::string& endTag)
{
    while (!atEndTag(endTag)) {
        skipElement();
        nextTag();
    }
}

// Only unprefixed attributes count: one with the same local name in a namespace is passed over.
std::optional<std::string> SchemaParser::attribute(std::string_view name) const
{
    for (int i = 0; i < xpp_->getAttributeCount(); ++i) {
        if (xpp_->getAttributeName(i) == name && xpp_->getAttributeNamespace(i).empty())
            return xpp_->getAttributeValue(i);
    }
    return std::nullopt;
}

// The pull parser's own prefix is stripped from its message before error, so "Xml Parser Exception
// : x" is reported as "x".
int SchemaParser::readInt(const std::string& text) const
{
    try {
        return parseInt(text, 10);
    } catch (const XmlPullParserException& failure) {
        // Reported where it stands in the schema, not as an error of the XML.
        static const std::string prefix = "Xml Parser Exception : ";
        const std::string& description = failure.description;
        error(description.compare(0, prefix.size(), prefix) == 0 ? description.substr(prefix.size()) : description, 0);
        return -1;
    }
}

int SchemaParser::readMaxOccurs(const std::string& text) const
{
    return std::string_view(text) == "unbounded" ? UNBOUNDED : readInt(text);
}

// A result of -1 is refused and replaced by 1. It can come from the literal "-1" or from readInt
// after its own error.
int SchemaParser::readCheckedMaxOccurs(const std::string& text) const
{
    const int maxOccurs = readMaxOccurs(text);
    if (maxOccurs != -1)
        return maxOccurs;
    error("<element>:Invalid value for maxOccurs", 1);
    return 1;
}

// The prefix is resolved against the namespaces in scope at the parser's current position.
QualifiedName SchemaParser::prefixedName(const std::string& text)
{
    QualifiedName name(text);
    name.setNamespace(namespaces_.intern(xpp_->getNamespace(name.getPrefix())));
    return name;
}

} // namespace Schema
