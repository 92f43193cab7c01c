// SPDX-License-Identifier: Apache-2.0
#include "schema/QualifiedName.h"

#include <ostream>

namespace Schema {

namespace {

// The name without a trailing "[]" array marker (from the first "[]" on,
// unless the name begins with it).
std::string_view withoutArrayMark(std::string_view local)
{
    for (std::size_t at = local.find('['); at != std::string_view::npos; at = local.find('[', at + 1)) {
        if (at + 1 < local.size() && local[at + 1] == ']')
            return at > 0 ? local.substr(0, at) : local;
    }
    return local;
}

// The local name after the prefix prefixOf gave (the whole text for none).
std::string_view localNameAfter(std::string_view text, std::string_view prefix)
{
    return withoutArrayMark(prefix.empty() ? text : text.substr(prefix.size() + 1));
}

} // namespace

// The text is searched once for its colon, and for its marker in the local name only.
QualifiedName::QualifiedName(const std::string& text) : QualifiedName(text, prefixOf(text))
{
}

QualifiedName::QualifiedName(std::string_view text, std::string_view prefix)
    : localName_(localNameAfter(text, prefix)), prefix_(prefix)
{
}

std::string_view QualifiedName::prefixOf(std::string_view text)
{
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos && colon > 0 ? text.substr(0, colon) : std::string_view();
}

std::string_view QualifiedName::localNameOf(std::string_view text)
{
    return localNameAfter(text, prefixOf(text));
}

std::ostream& operator<<(std::ostream& out, const QualifiedName& name)
{
    return out << name.getPrefix() << '{' << name.getNamespace() << "}:" << name.getLocalName();
}

} // namespace Schema
