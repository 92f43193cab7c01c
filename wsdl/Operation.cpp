// SPDX-License-Identifier: Apache-2.0
#include "wsdl/Operation.h"

#include "wsdl/Message.h"
#include "wsdl/WsdlException.h"

#include <ostream>
#include <utility>

namespace Wsdl {

namespace {

// A static empty string lets a reference be returned for a null message.
const std::string& nameOf(const Message* message)
{
    static const std::string none;
    return message != nullptr ? message->getName() : none;
}

} // namespace

Operation::Operation(WsdlParser* parser, PortType* portType) : WsdlElement(parser), portType_(portType)
{
}

Operation::~Operation() = default;

void Operation::setMessage(Message* message, int kind)
{
    // The check comes before the switch, so a null message is never stored, whatever the kind.
    if (message == nullptr)
        throw WsdlException("Invalid message name");
    switch (kind) {
    case Input:
        input_ = message;
        // Input then output gives None, then OneWay, then RequestResponse; output then input gives
        // Notification, then SolicitResponse. A second input after OneWay drops back to None.
        type_ = type_ == None ? OneWay : type_ == Notification ? SolicitResponse : None;
        break;
    case Output:
        output_ = message;
        type_ = type_ == None ? Notification : type_ == OneWay ? RequestResponse : None;
        break;
    case Fault:
        // The fault list is made only at the first fault, so getFaults stays null until then.
        if (!faults_)
            faults_ = std::make_unique<std::list<Message*>>();
        faults_->push_back(message);
        break;
    // Unknown kinds store nothing, though a null message has already thrown.
    default:
        break;
    }
}

void Operation::setAddressing(int kind, const std::string& name, const std::string& action)
{
    if (kind != Input && kind != Output && kind != Fault)
        return;
    if (!addressing_) {
        // A fault always creates the block, so getFaultAddressing keeps one use per fault even
        // when the first says nothing.
        if (kind != Fault && name.empty() && action.empty())
            return; // the same as none
        addressing_ = std::make_unique<Addressing>();
    }
    AddressingUse use{name, action};
    if (kind == Input)
        addressing_->input = std::move(use);
    else if (kind == Output)
        addressing_->output = std::move(use);
    else
        addressing_->faults.push_back(std::move(use));
}

const Operation::AddressingUse& Operation::getAddressing(int kind) const
{
    static const AddressingUse none;
    if (!addressing_)
        return none;
    // Any kind but Input reads the output's use, Fault included; faults are read through
    // getFaultAddressing.
    return kind == Input ? addressing_->input : addressing_->output;
}

const std::vector<Operation::AddressingUse>& Operation::getFaultAddressing() const
{
    static const std::vector<AddressingUse> none;
    return addressing_ ? addressing_->faults : none;
}

void Operation::print(std::ostream& out) const
{
    // The type is written as its number, and a missing input or output as an empty line.
    out << getName() << '\n' << type_ << '\n' << nameOf(input_) << '\n' << nameOf(output_) << '\n';
}

} // namespace Wsdl
