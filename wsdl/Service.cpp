// SPDX-License-Identifier: Apache-2.0
#include "wsdl/Service.h"

#include <iterator>

namespace Wsdl {

Service::Service(WsdlParser* parser) : WsdlElement(parser)
{
}

void Service::addPort(const std::string& name, Binding* binding, int extElementId)
{
    // Ports keep the order they were added in; setPortBinding counts positions from the first.
    ports_.push_back(Port{name, binding, extElementId});
}

void Service::setPortBinding(std::size_t position, Binding* binding)
{
    // An out-of-range position changes nothing.
    if (position >= ports_.size())
        return;
    auto port = ports_.begin();
    // std::list has no indexing, so reaching a position walks from the front, in time linear in
    // the position.
    std::advance(port, static_cast<std::ptrdiff_t>(position));
    port->binding = binding;
}

} // namespace Wsdl
