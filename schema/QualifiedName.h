// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_SCHEMA_QUALIFIEDNAME_H
#define KELVANE_SCHEMA_QUALIFIEDNAME_H

#include "schema/NameKey.h"
#include "schema/SharedText.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace Schema {

// A name as written in a schema ("prefix:local"), plus the namespace the
// parser binds to the prefix once it knows it.
class QualifiedName {
public:
    // Splits "prefix:local" and drops a trailing "[]" array marker from the
    // local name; the namespace stays empty.
    explicit QualifiedName(const std::string& text = std::string());
    // The prefix and the local name the constructor takes from text, as
    // views of it: a caller that only looks a name up needs no copies.
    static std::string_view prefixOf(std::string_view text);
    static std::string_view localNameOf(std::string_view text);

    const std::string& getNamespace() const { return namespace_.str(); }
    const SharedText& getSharedNamespace() const { return namespace_; }
    const std::string& getLocalName() const { return localName_; }
    const std::string& getPrefix() const { return prefix_; }
    // The namespace and local name as the key of a name map, viewed in place.
    NameKeyView key() const { return NameKeyView(namespace_.str(), localName_); }
    void setNamespace(const std::string& uri) { namespace_ = SharedText(uri); }
    // A namespace from a pool: the names a schema reads share its string
    // instead of each copying it.
    void setNamespace(SharedText uri) { namespace_ = std::move(uri); }
    // Same namespace and local name; the prefix is only how it was written.
    bool matches(const QualifiedName& other) const
    {
        return namespace_.str() == other.namespace_.str() && localName_ == other.localName_;
    }

private:
    // text split after prefix, its prefixOf.
    QualifiedName(std::string_view text, std::string_view prefix);

    SharedText namespace_;
    std::string localName_;
    std::string prefix_;
};

// Prints prefix{namespace}:local.
std::ostream& operator<<(std::ostream& out, const QualifiedName& name);

} // namespace Schema

#endif
