// SPDX-License-Identifier: Apache-2.0
#include "wsdl/NamespacePositions.h"

namespace Wsdl {

const std::vector<std::size_t>* NamespacePositions::find(const std::string& ns) const
{
    // The index holds entry numbers only, and nameAt lets it compare a candidate's name with ns.
    const std::uint32_t* entry = index_.find(ns, [this](std::uint32_t e) { return nameAt(e); });
    return entry != nullptr ? &namespaces_[*entry].positions : nullptr;
}

std::vector<std::size_t>& NamespacePositions::of(const std::string& ns)
{
    // Called only when ns is absent. The new namespace's entry number is its position in
    // namespaces_.
    const auto make = [this, &ns] {
        namespaces_.push_back(Namespace{ns, {}});
        return static_cast<std::uint32_t>(namespaces_.size() - 1);
    };
    const std::uint32_t entry = *index_.emplaceMade(ns, [this](std::uint32_t e) { return nameAt(e); }, make).first;
    // The reference lies inside namespaces_: a later call that adds a namespace may move the array
    // and leave the reference dangling.
    return namespaces_[entry].positions;
}

} // namespace Wsdl
