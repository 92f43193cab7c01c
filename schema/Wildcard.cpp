// SPDX-License-Identifier: Apache-2.0
#include "schema/Wildcard.h"

#include <algorithm>

namespace Schema {

namespace {

bool admitsOne(std::string_view token, std::string_view ns, std::string_view targetNamespace)
{
    // "##any" admits every namespace, including no namespace.
    if (token == "##any")
        return true;
    // Neither the target namespace nor none: a name in no namespace is no other vocabulary's.
    if (token == "##other")
        return !ns.empty() && ns != targetNamespace;
    if (token == "##local")
        return ns.empty();
    if (token == "##targetNamespace")
        return ns == targetNamespace;
    // Any other token is compared literally with the namespace URI.
    return token == ns;
}

} // namespace

bool admitsNamespace(std::string_view list, std::string_view ns, std::string_view targetNamespace)
{
    constexpr std::string_view space = " \t\r\n";
    std::size_t at = list.find_first_not_of(space);
    // An empty list, or one of only whitespace, admits every name.
    if (at == std::string_view::npos)
        return true;
    while (at != std::string_view::npos) {
        // find_first_of gives npos after the last token; min clamps it to the end. "##local urn:a"
        // with ns "urn:a" fails on "##local" and matches on "urn:a".
        const std::size_t end = std::min(list.find_first_of(space, at), list.size());
        if (admitsOne(list.substr(at, end - at), ns, targetNamespace))
            return true;
        at = list.find_first_not_of(space, end);
    }
    return false;
}

} // namespace Schema
