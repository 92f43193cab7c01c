// SPDX-License-Identifier: Apache-2.0
#include "generator/sample/WildcardSample.h"

#include "generator/model/NameForms.h"
#include "generator/sample/SampleRequest.h"
#include "schema/Wildcard.h"

#include <tuple>

namespace {

// True for a type with a required xsd:any (minOccurs above zero) that processes strictly, whatever
// the particle's name list admits.
bool asksStrictWildcard(const CViewType& type)
{
    for (const CViewParticle& particle : type.particles) {
        if (particle.isAnyElement() && particle.minOccurs > 0 && particle.process == Schema::ProcessContents::Strict)
            return true;
    }
    return false;
}

// How much a sample of the element must hold: its type's required
// elements and attributes (a simple value holds none); -1 for an element
// no sample may take.
int weightOf(const CViewElement& element)
{
    // A null user type means the element's type is built in: a known built-in that is not a
    // wildcard type weighs 0, and an unknown or wildcard one gets -1, so it is never picked.
    const CViewType* type = element.type.user;
    if (type == nullptr)
        return element.type.isKnown() && !isWildcardTypeId(element.type.builtin) ? 0 : -1;
    if (type->simple || type->hasSimpleContent())
        return 0;
    if (asksStrictWildcard(*type))
        return -1;
    // Particles marked laterBranch are not counted. For example, two required particles (one a
    // laterBranch) and one required attribute give a weight of 2.
    int weight = 0;
    for (const CViewParticle& particle : type->particles)
        weight += particle.minOccurs > 0 && !particle.laterBranch ? 1 : 0;
    for (const CViewAttribute& attribute : type->attributes)
        weight += attribute.required ? 1 : 0;
    return weight;
}

} // namespace

const CViewElement* strictWildcardElement(const CServiceView& view, std::string_view list,
                                          std::string_view targetNamespace)
{
    const CViewElement* best = nullptr;
    // bestKey is only read once best is set, so its default value never decides anything.
    std::tuple<bool, int> bestKey;
    for (const CViewElement& element : view.elements()) {
        if (!Schema::admitsNamespace(list, element.ns, targetNamespace))
            continue;
        const int weight = weightOf(element);
        // Tuples compare in order, so any element of the wildcard's own namespace (false) beats
        // any other; for example, (false, 3) wins over (true, 0).
        const std::tuple<bool, int> key(element.ns != targetNamespace, weight);
        // A strict less-than keeps the earlier element on a tie, so the first declared wins.
        if (weight >= 0 && (best == nullptr || key < bestKey)) {
            best = &element;
            bestKey = key;
        }
    }
    return best;
}

std::string_view openWildcardNamespace(std::string_view list, std::string_view targetNamespace)
{
    if (Schema::admitsNamespace(list, SampleNamespace, targetNamespace))
        return SampleNamespace;
    // Else the first namespace it names.
    const std::size_t at = list.find_first_not_of(" \t\r\n");
    const std::string_view first = list.substr(at, list.find_first_of(" \t\r\n", at) - at);
    // An empty view makes markup write an unqualified <item/>.
    if (first == "##local")
        return std::string_view();
    return first == "##targetNamespace" ? targetNamespace : first;
}

std::string CWildcardSamples::markup(const CViewParticle& wildcard, std::string_view targetNamespace)
{
    // Lax and skip wildcards get an empty element and are not cached.
    if (wildcard.process != Schema::ProcessContents::Strict) {
        const std::string_view ns = openWildcardNamespace(wildcard.name, targetNamespace);
        return ns.empty() ? "<item/>" : "<s:item xmlns:s=\"" + xmlEscaped(ns) + "\"/>";
    }
    // try_emplace stores an empty string first, so a list with no fitting element caches "" and
    // later calls for it return "" without searching again.
    const auto [found, added] = strict_.try_emplace({std::string(wildcard.name), std::string(targetNamespace)});
    if (added) {
        if (const CViewElement* element = strictWildcardElement(view_, wildcard.name, targetNamespace))
            found->second = sampleElementMarkup(*element, view_);
    }
    return found->second;
}
