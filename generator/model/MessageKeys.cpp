// SPDX-License-Identifier: Apache-2.0
#include "generator/model/MessageKeys.h"

#include "generator/model/Identifier.h"
#include "generator/model/NameForms.h"
#include "generator/model/OperationWalk.h"
#include "generator/model/TextPool.h"

#include <algorithm>
#include <functional>
#include <utility>

CMessageKeys::CMessageKeys(const CServiceView& view)
{
    addPortTypes(view);
    forEachBoundMessage(view, [&](const CViewPortType&, const CViewOperation& op, int direction,
                                  const CViewDirection& side) {
        if (op.style == CViewOperation::Rpc) {
            if (direction == 0)
                addKey(op, direction, side.message, CMessageKey::RpcRequest, op.name, nullptr);
            else
                addKey(op, direction, side.message, CMessageKey::RpcResponse, std::string(op.name) + "Response", nullptr);
            return;
        }
        const CListRun<CHeaderPart> headers = headerParts(side);
        bool bodyPart = false;
        for (const CViewPart& part : side.message->parts) {
            // Every part a soap:header carries travels in the Header, so none of them names the
            // message: the reader knows it by its Body element alone.
            const bool inBody = !inHeader(part, headers);
            bodyPart = bodyPart || inBody;
            if (!inBody || part.refKind != CViewPart::ElementRef || part.element == nullptr)
                continue;
            addKey(op, direction, side.message, CMessageKey::Element, part.element->name, part.element);
        }
        // A message with nothing for the Body still goes out, in an empty Body.
        if (!bodyPart) {
            const std::string key = "#" + std::string(op.name) + (direction == 0 ? "" : "Response");
            addKey(op, direction, side.message, direction == 0 ? CMessageKey::EmptyRequest : CMessageKey::EmptyResponse, key, nullptr);
        }
    });
    // Every key is made: the look-up by text served only the making, and a
    // large service's is a node per key for the rest of the run.
    byKey_ = {};
    uses_.shrink_to_fit();
    // Upper-casing can make two keys one identifier; the fixed kinds come first.
    CTextPool taken;
    taken.reserve(keys_.size() + 2);
    taken.add("HTTP");
    taken.add("SOAP_FAULT");
    std::string id;
    for (CMessageKey& key : keys_) {
        std::string_view name(key.key);
        if (key.emptyBody())
            name.remove_prefix(1);
        const bool response = key.kind == CMessageKey::RpcResponse || key.kind == CMessageKey::EmptyResponse;
        if (response)
            name.remove_suffix(8); // "Response"
        id = upperName(sanitiseIdentifier(name));
        if (response)
            id += "_RESPONSE";
        if (!taken.add(id)) {
            const std::string base = id;
            for (int n = 2; !taken.add(id); ++n)
                id = base + "_" + std::to_string(n);
        }
        key.id = madeKeys_.keepTerminated(id);
    }
}

void CMessageKeys::addPortTypes(const CServiceView& view)
{
    std::size_t slots = 0;
    for (const CViewPortType& portType : view.portTypes()) {
        hasOperations_ = hasOperations_ || !portType.operations.empty();
        portType.operations.forEachRun([&](const CViewOperation* first, std::size_t count) {
            operationRuns_.push_back(COperationRun{first, first + count, slots});
            slots += 2 * count;
        });
    }
    std::sort(operationRuns_.begin(), operationRuns_.end(), [](const COperationRun& a, const COperationRun& b) {
        return std::less<const CViewOperation*>()(a.first, b.first);
    });
    slots_.resize(slots);
}

std::size_t CMessageKeys::slotOf(const CViewOperation& operation, int direction) const
{
    const std::less<const CViewOperation*> before;
    const auto after = std::upper_bound(operationRuns_.begin(), operationRuns_.end(), &operation,
                                        [&](const CViewOperation* op, const COperationRun& run) { return before(op, run.first); });
    if (after == operationRuns_.begin() || !before(&operation, (after - 1)->end))
        return slots_.size();
    const COperationRun& run = *(after - 1);
    return run.firstSlot + 2 * static_cast<std::size_t>(&operation - run.first) + (direction == 0 ? 0 : 1);
}

void CMessageKeys::addKey(const CViewOperation& operation, int direction, const CViewMessage* message,
                          CMessageKey::Kind kind, std::string_view key, const CViewElement* element)
{
    // Kept at most half full, so that a look-up meets few other keys.
    byKey_.makeRoomForOneMore(16);
    const std::size_t slot = byKey_.probe(std::hash<std::string_view>()(key),
                                          [key](const CMessageKey* held) { return held->key == key; });
    if (byKey_[slot] == nullptr) {
        CMessageKey added;
        added.kind = kind;
        added.index = static_cast<std::uint32_t>(keys_.size());
        added.key = kind == CMessageKey::Element ? CShortText(element->name) : madeKeys_.keepTerminated(key);
        added.element = element;
        added.firstDirection = static_cast<unsigned char>(direction);
        keys_.push_back(std::move(added));
        byKey_.fill(slot, &keys_.back());
    }
    CMessageKey* const found = byKey_[slot];
    if (found->messages[direction] == nullptr)
        found->messages[direction] = message;
    // A use's keys are added one after the other, so that they stand side by side.
    CUseRun& run = slots_[slotOf(operation, direction)];
    if (run.begin == run.end)
        run.begin = run.end = static_cast<std::uint32_t>(uses_.size());
    uses_.push_back(found);
    ++run.end;
}

CKeysOfUse CMessageKeys::keysOf(const CViewOperation& operation, int direction) const
{
    const std::size_t slot = slotOf(operation, direction);
    if (slot == slots_.size())
        return CKeysOfUse();
    return CKeysOfUse(uses_.data() + slots_[slot].begin, uses_.data() + slots_[slot].end);
}
