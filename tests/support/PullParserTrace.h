// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_TESTS_SUPPORT_PULLPARSERTRACE_H
#define KELVANE_TESTS_SUPPORT_PULLPARSERTRACE_H

#include "xml/XmlPullParser.h"

#include <istream>
#include <string>

// Compact text forms of pull parser events, for comparing event sequences.
namespace PullParserTrace {

// Braces the namespace only when there is one, so name "x" in namespace "urn:a" reads "{urn:a}x"
// while a name with no namespace stays bare; attributes use the same form.
inline std::string qualified(const std::string& nameSpace, const std::string& name)
{
    return nameSpace.empty() ? name : "{" + nameSpace + "}" + name;
}

// "<{ns}name a="1">", "</{ns}name>", "T:text", "COMMENT:text", "END" ...
inline std::string describe(const XmlPullParser& p, bool withPosition)
{
    std::string s;
    switch (p.getEventType()) {
    case XmlPullParser::START_TAG:
        s = "<" + qualified(p.getNamespace(), p.getName());
        // Attributes appear in the parser's index order, so two parsers that order them
        // differently give different traces.
        for (int i = 0; i < p.getAttributeCount(); ++i) {
            s += " " + qualified(p.getAttributeNamespace(i), p.getAttributeName(i)) + "=\"" +
                 p.getAttributeValue(i) + "\"";
        }
        s += ">";
        break;
    case XmlPullParser::END_TAG:
        s = "</" + qualified(p.getNamespace(), p.getName()) + ">";
        break;
    case XmlPullParser::END_DOCUMENT:
        s = "END";
        break;
    case XmlPullParser::TEXT:
        s = "T:" + p.getText();
        break;
    case XmlPullParser::ENTITY_REF:
        s = "ENTITY_REF:" + p.getName() + "=" + p.getText();
        break;
    case XmlPullParser::IGNORABLE_WHITESPACE:
        s = "WS:" + p.getText();
        break;
    default:
        // Any other event is written as the parser's own name for its type, a colon, then its
        // text.
        s = XmlPullParser::getEventName(p.getEventType()) + ":" + p.getText();
        break;
    }
    if (withPosition) {
        // The position follows the event as "@line:column/depth", for example "@3:7/2".
        s += "@" + std::to_string(p.getLineNumber()) + ":" + std::to_string(p.getColumnNumber()) + "/" +
             std::to_string(p.getDepth());
    }
    return s;
}

inline std::string describe(const XmlPullParserException& e, bool withPosition)
{
    std::string s = "ERROR:" + e.description;
    if (withPosition) {
        // The error position has no depth; a space and the parser's state follow it instead.
        s += "@" + std::to_string(e.line) + ":" + std::to_string(e.column) + " " + e.state;
    }
    return s;
}

// Every event of the document joined with '|', ending in "END" or an error.
inline std::string trace(std::istream& in, bool tokens, bool withPosition, bool processNamespaces = true)
{
    XmlPullParser parser(in);
    // This is set before the first event is read, so it governs every event of the trace.
    parser.setFeature(XmlPullParser::FEATURE_PROCESS_NAMESPACES, processNamespaces);
    std::string out;
    try {
        for (;;) {
            // With tokens true each step is nextToken, otherwise next, so the two ways of stepping
            // through one document can be compared as strings.
            int event = tokens ? parser.nextToken() : parser.next();
            out += describe(parser, withPosition);
            if (event == XmlPullParser::END_DOCUMENT) {
                return out;
            }
            // The separator is added only between events, so a document whose first event ends it
            // traces as just "END".
            out += "|";
        }
    } catch (const XmlPullParserException& e) {
        // Events read before the failure stay in the trace, each followed by '|', so the error is
        // its last entry, as in "<a>|ERROR:...".
        return out + describe(e, withPosition);
    }
}

} // namespace PullParserTrace

#endif
