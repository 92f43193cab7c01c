// SPDX-License-Identifier: Apache-2.0
#include "wsdl/AddressingMarks.h"

#include "xml/XmlPullParser.h"

namespace Wsdl {

namespace {

// Matched as exact strings: a namespace differing by case or by a trailing slash is not taken.
constexpr std::string_view AddressingNamespaces[] = {
    "http://www.w3.org/2007/05/addressing/metadata", "http://www.w3.org/2006/05/addressing/wsdl",
    "http://www.w3.org/2005/08/addressing", "http://schemas.xmlsoap.org/ws/2004/08/addressing"};

} // namespace

bool AddressingMarks::isAddressingNamespace(std::string_view ns)
{
    for (std::string_view known : AddressingNamespaces) {
        if (ns == known)
            return true;
    }
    return false;
}

bool AddressingMarks::isAssertion(const XmlPullParser& xpp)
{
    // Both tests must hold: a UsingAddressing element in any other namespace is not an assertion.
    return isAddressingNamespace(xpp.getNamespace()) && (xpp.getName() == "UsingAddressing" || xpp.getName() == "Addressing");
}

std::string AddressingMarks::actionOf(const XmlPullParser& xpp)
{
    for (int i = 0; i < xpp.getAttributeCount(); ++i) {
        // The attribute must be named Action and be in one of the known namespaces. An unqualified
        // Action is not read, and the first match wins.
        if (std::string_view(xpp.getAttributeName(i)) == "Action" && isAddressingNamespace(xpp.getAttributeNamespace(i)))
            return xpp.getAttributeValue(i);
    }
    return std::string();
}

bool AddressingMarks::readMark(XmlPullParser& xpp, const void* owner)
{
    if (!isAssertion(xpp))
        return false;
    // With a null owner the element is still consumed and reported as read, but nothing is
    // recorded.
    if (owner != nullptr)
        marked_.insert(owner);
    // Consumes the assertion's content so the caller continues after its end tag.
    xpp.skipSubTree();
    return true;
}

} // namespace Wsdl
