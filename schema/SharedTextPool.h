// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_SCHEMA_SHAREDTEXTPOOL_H
#define KELVANE_SCHEMA_SHAREDTEXTPOOL_H

#include "schema/FlatIndex.h"
#include "schema/SharedText.h"

#include <functional>
#include <string_view>

namespace Schema {

// Hands out one SharedText per distinct text, so that every declaration of a
// namespace or a name shares a single string. The texts outlive the pool
// while any copy holds them.
class SharedTextPool {
public:
    SharedText intern(std::string_view text);

private:
    // Found by the text each entry holds: no node per text, where a node-based
    // map took one for each of the thousands of names of a large schema.
    FlatIndex<SharedText, std::string_view, std::hash<std::string_view>> texts_;
    // The text handed out last: a namespace is asked for again and again,
    // tag after tag, and is compared here before it is hashed.
    SharedText last_;
};

} // namespace Schema

#endif
