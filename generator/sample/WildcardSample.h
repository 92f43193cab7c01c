// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_SAMPLE_WILDCARDSAMPLE_H
#define KELVANE_GENERATOR_SAMPLE_WILDCARDSAMPLE_H

#include "generator/model/ServiceView.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

// The namespace the samples' own elements stand in, where a wildcard takes
// one no schema declares.
constexpr std::string_view SampleNamespace = "urn:kelvane:sample";

// The element a strict wildcard's sample takes: declared globally in a
// namespace its list admits (targetNamespace: that of the schema holding
// the wildcard), of the wildcard's own namespace before others (its schema
// sees those), then of the lightest content (fewest required elements and
// attributes), the first declared before later ones. An element whose type
// asks for a strict wildcard of its own is passed over (samples would go
// round). Null when none fits.
const CViewElement* strictWildcardElement(const CServiceView& view, std::string_view list,
                                          std::string_view targetNamespace);

// The namespace of the empty element a lax or skip wildcard's sample takes:
// the samples' own where the list admits it, else the first it names
// (empty: none).
std::string_view openWildcardNamespace(std::string_view list, std::string_view targetNamespace);

// What the demo writes where a required xsd:any stands, as markup of its
// own (its namespaces declared on it): a lax or skip wildcard an empty
// element of openWildcardNamespace's, a strict one the whole sample of the
// element strictWildcardElement gives, or nothing where none fits. A strict
// wildcard's list is worked out once.
class CWildcardSamples {
public:
    explicit CWildcardSamples(const CServiceView& view) : view_(view) {}

    std::string markup(const CViewParticle& wildcard, std::string_view targetNamespace);

private:
    const CServiceView& view_;
    std::map<std::pair<std::string, std::string>, std::string> strict_; // by list and target namespace
};

#endif
