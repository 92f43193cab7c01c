// SPDX-License-Identifier: Apache-2.0
#include "wsdl/WsdlElement.h"

#include <ostream>

namespace Wsdl {

namespace {

void printIds(std::ostream& out, const std::vector<int>& ids)
{
    out << ids.size();
    for (int id : ids)
        out << ' ' << id;
    out << '\n';
}

} // namespace

WsdlElement::WsdlElement(WsdlParser* parser) : parser_(parser)
{
}

WsdlElement::~WsdlElement() = default;

void WsdlElement::print(std::ostream& out) const
{
    printIds(out, getExtElements());
    printIds(out, getExtAttributes());
}

// The attribute ids are those of a start tag, a few at most: an element id
// put before them moves no more than those.
void WsdlElement::addExtElement(int id)
{
    extIds_.insert(extElementCount_, id);
    ++extElementCount_;
}

std::vector<int> WsdlElement::getExtElements() const
{
    return std::vector<int>(extIds_.begin(), extIds_.begin() + extElementCount_);
}

std::vector<int> WsdlElement::getExtAttributes() const
{
    return std::vector<int>(extIds_.begin() + extElementCount_, extIds_.end());
}

} // namespace Wsdl
