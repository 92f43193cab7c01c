// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/UriPrefixes.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/TextBuffer.h"
#include "generator/model/DefaultActions.h"
#include "generator/model/NameForms.h"
#include "generator/model/OperationWalk.h"

#include <algorithm>

namespace {

// A beginning shorter than this saves less than its macro's name costs.
const std::size_t ShortestPrefix = 12;
// Nor does one that begins fewer URIs than this pay for its definition.
const std::size_t FewestUses = 3;

} // namespace

CUriPrefixes::CUriPrefixes(const CEmitContext& context) : project_(context.projUpper())
{
    count(context.view().targetNamespace(), true);
    CViewActions actions;
    forEachBoundOperation(context.view(), [&](const CViewPortType& portType, const CViewOperation& operation) {
        for (std::string_view action : {actions.input(portType, operation), actions.output(portType, operation),
                                        std::string_view(operation.soapAction), actions.defaultInput(portType, operation)})
            count(action, false);
    });
    forEachBoundMessage(context.view(), [&](const CViewPortType&, const CViewOperation&, int, const CViewDirection& side) {
        count(side.bodyNamespace, true);
        for (const CViewPart& part : side.message->parts) {
            if (part.refKind == CViewPart::ElementRef && part.element != nullptr)
                count(part.element->ns, true);
        }
    });
    for (const auto& [prefix, uses] : uses_) {
        if (uses >= FewestUses)
            kept_.push_back(prefix);
    }
    // in the order of their text, so that the same service gives the same numbers
    std::sort(kept_.begin(), kept_.end());
    for (std::size_t n = 0; n < kept_.size(); ++n) {
        numberOf_.emplace(kept_[n], n);
        names_.push_back(project_ + "_URI" + std::to_string(n));
    }
}

std::string_view CUriPrefixes::cut(std::string_view uri)
{
    const std::size_t at = lastUriSeparator(uri);
    return at == std::string_view::npos || at < ShortestPrefix ? std::string_view() : uri.substr(0, at);
}

// Neighbouring operations and messages mostly name the same beginning: a
// repeat of the last one counts without hashing it again.
void CUriPrefixes::count(std::string_view uri, bool whole)
{
    const std::string_view prefix = whole ? uri : cut(uri);
    if (prefix.size() < ShortestPrefix)
        return;
    if (lastUses_ == nullptr || prefix != lastCounted_) {
        auto found = uses_.find(prefix);
        if (found == uses_.end())
            found = uses_.emplace(copies_.keep(prefix), 0).first;
        lastCounted_ = found->first;
        lastUses_ = &found->second;
    }
    ++*lastUses_;
}

void CUriPrefixes::writeDefinitions(CTextBuffer& out) const
{
    if (kept_.empty())
        return;
    out.line("//the beginnings the service's Actions and namespaces share");
    for (std::size_t n = 0; n < kept_.size(); ++n)
        out.line("#define ", names_[n], " ", cStringLiteral(kept_[n]));
    out.emptyLine();
}

std::string CUriPrefixes::literal(std::string_view uri) const
{
    for (std::string_view prefix = uri; !prefix.empty(); prefix = cut(prefix)) {
        const auto found = numberOf_.find(prefix);
        if (found == numberOf_.end())
            continue;
        const std::string& name = names_[found->second];
        if (prefix.size() == uri.size())
            return name;
        // Built in one piece: thousands of rows call for one.
        const std::string_view rest = uri.substr(prefix.size());
        std::string expression;
        expression.reserve(name.size() + rest.size() + 3);
        expression.append(name).append(" \"");
        appendStringBody(rest, expression);
        expression += '"';
        return expression;
    }
    return cStringLiteral(uri);
}
