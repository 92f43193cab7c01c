// SPDX-License-Identifier: Apache-2.0
#include "wsdl/PortType.h"

#include "wsdl/Binding.h"
#include "schema/QualifiedName.h"

#include <utility>

namespace Wsdl {

PortType::PortType(WsdlParser* parser) : WsdlElement(parser)
{
}

PortType::~PortType() = default;

void PortType::addOperation(std::unique_ptr<Operation> operation)
{
    // A null operation is dropped, so every position up to getNumOps() - 1 holds an operation that
    // operationName can read.
    if (!operation)
        return;
    operations_.push_back(std::move(operation));
    const int index = getNumOps() - 1;
    // The index files only the position. Its key is a view of the operation's own name, and the
    // lambda lets the index read a filed position's name back from operations_.
    operationIndex_.emplace(operationName(index), index, [this](int filed) { return operationName(filed); });
}

Operation* PortType::getOperation(int index) const
{
    // The bounds check also turns the -1 that findOperation gives for an unknown name into null
    // for the name-based overloads.
    if (index < 0 || index >= getNumOps())
        return nullptr;
    return operations_[static_cast<std::size_t>(index)].get();
}

Operation* PortType::getOperation(const Schema::QualifiedName& name) const
{
    return getOperation(findOperation(name.getLocalName()));
}

Operation* PortType::getOperation(std::string_view localName) const
{
    return getOperation(findOperation(localName));
}

int PortType::getOperationIndex(const Schema::QualifiedName& name) const
{
    const int index = findOperation(name.getLocalName());
    // For a missing name, -1 becomes 0, which is the same answer as for the first operation.
    return index < 0 ? 0 : index;
}

int PortType::findOperation(std::string_view localName) const
{
    // The look-up uses the same name reader that addOperation filed with, so filed positions are
    // compared by their operations' names.
    const int* found = operationIndex_.find(localName, [this](int filed) { return operationName(filed); });
    return found == nullptr ? -1 : *found;
}

Binding* PortType::getBinding(const std::string& ns) const
{
    // This is a linear scan in the order the bindings were added, so among bindings of the same
    // protocol namespace the first one added wins.
    for (Binding* binding : bindings_) {
        if (binding->getProtocolNamespace() == ns)
            return binding;
    }
    return nullptr;
}

} // namespace Wsdl
