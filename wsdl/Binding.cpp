// SPDX-License-Identifier: Apache-2.0
#include "wsdl/Binding.h"

#include "wsdl/PortType.h"
#include "schema/QualifiedName.h"

namespace Wsdl {

Binding::Binding(WsdlParser* parser) : WsdlElement(parser)
{
}

int Binding::addOperation(Operation* operation)
{
    // A new record has no ids and all ends at 0, so every group reads as empty.
    records_.emplace_back();
    records_.back().operation = operation;
    return getNumOps() - 1;
}

int Binding::addOperation(const Schema::QualifiedName& name)
{
    return addOperation(std::string_view(name.getLocalName()));
}

int Binding::addOperation(std::string_view localName)
{
    // The operation is looked up in the port type only when this runs: setPortType must come
    // first, or the record's operation stays null.
    return addOperation(portType_ != nullptr ? portType_->getOperation(localName) : nullptr);
}

const Binding::OperationRecord* Binding::recordAt(int index) const
{
    if (index < 0 || index >= getNumOps())
        return nullptr;
    return &records_[static_cast<std::size_t>(index)];
}

bool Binding::addBindingId(int index, Group group, int id)
{
    if (recordAt(index) == nullptr || group < OperationGroup || group >= GroupCount)
        return false;
    OperationRecord& record = records_[static_cast<std::size_t>(index)];
    // The id goes at the end of its group's run, ahead of every later group's run, and that
    // group's end and each later end move by one. With ends {1,2,2,3}, an input id is inserted at
    // 2 and the ends become {1,3,3,4}.
    record.ids.insert(record.ends[group], id);
    for (int later = group; later < GroupCount; ++later)
        ++record.ends[later];
    return true;
}

std::vector<int> Binding::getGroupIds(int index, Group group) const
{
    const int* ids = nullptr;
    const int count = readGroup(index, group, ids);
    // A null pointer with count 0 gives an empty vector.
    return std::vector<int>(ids, ids + count);
}

int Binding::readGroup(int index, Group group, const int*& ids) const
{
    ids = nullptr;
    const OperationRecord* record = recordAt(index);
    if (record == nullptr || group < OperationGroup || group >= GroupCount)
        return 0;
    // A group's run is [ends[group-1], ends[group]), and the operation group starts at 0. With
    // ends {1,3,3,4}, the output group reads 3 to 3: count 0, ids left null.
    const std::uint32_t begin = group == OperationGroup ? 0 : record->ends[group - 1];
    const std::uint32_t end = record->ends[group];
    if (begin != end)
        ids = record->ids.data() + begin;
    return static_cast<int>(end - begin);
}

int Binding::getOpBinding(int index, const int*& ids) const
{
    return readGroup(index, OperationGroup, ids);
}

int Binding::getInputBinding(int index, const int*& ids) const
{
    return readGroup(index, InputGroup, ids);
}

int Binding::getOutputBinding(int index, const int*& ids) const
{
    return readGroup(index, OutputGroup, ids);
}

int Binding::getFaultBinding(int index, const int*& ids) const
{
    return readGroup(index, FaultGroup, ids);
}

Operation* Binding::getOperation(int index) const
{
    const OperationRecord* record = recordAt(index);
    return record != nullptr ? record->operation : nullptr;
}

} // namespace Wsdl
