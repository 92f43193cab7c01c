// SPDX-License-Identifier: Apache-2.0
#include "schema/QualifiedName.h"

#include <ostream>

namespace Schema {

QualifiedName::QualifiedName(const std::string& text) : localName_(localNameOf(text)), prefix_(prefixOf(text))
{
}

std::string_view QualifiedName::prefixOf(std::string_view text)
{
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos && colon > 0 ? text.substr(0, colon) : std::string_view();
}

std::string_view QualifiedName::localNameOf(std::string_view text)
{
    const std::size_t colon = text.find(':');
    const std::string_view local = colon != std::string_view::npos && colon > 0 ? text.substr(colon + 1) : text;
    const std::size_t brackets = local.find("[]");
    return brackets != std::string_view::npos && brackets > 0 ? local.substr(0, brackets) : local;
}

std::ostream& operator<<(std::ostream& out, const QualifiedName& name)
{
    return out << name.getPrefix() << '{' << name.getNamespace() << "}:" << name.getLocalName();
}

} // namespace Schema
