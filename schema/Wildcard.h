// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_SCHEMA_WILDCARD_H
#define KELVANE_SCHEMA_WILDCARD_H

#include <string_view>

namespace Schema {

// What a wildcard asks of the elements it takes (processContents): each
// declared and valid, valid where declared, or nothing.
enum class ProcessContents : unsigned char { Strict, Lax, Skip };

// Whether a wildcard whose namespace attribute reads list admits a name in
// namespace ns (empty: no namespace). targetNamespace is that of the schema
// that declares the wildcard; an empty list is the default, ##any.
bool admitsNamespace(std::string_view list, std::string_view ns, std::string_view targetNamespace);

} // namespace Schema

#endif
