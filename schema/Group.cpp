// SPDX-License-Identifier: Apache-2.0
#include "schema/Group.h"

#include "schema/ContentModel.h"

#include <utility>

namespace Schema {

Group::Group(std::string name, int minOccurs, int maxOccurs)
    : maxOccurs_(maxOccurs), minOccurs_(minOccurs), name_(std::move(name))
{
}

// Every copy is marked a reference, whatever the source is, and it shares the source's content
// model.
Group::Group(const Group& other)
    : maxOccurs_(other.maxOccurs_),
      minOccurs_(other.minOccurs_),
      name_(other.name_),
      contentModel_(other.contentModel_),
      reference_(true)
{
}

Group& Group::operator=(const Group& other)
{
    maxOccurs_ = other.maxOccurs_;
    minOccurs_ = other.minOccurs_;
    name_ = other.name_;
    contentModel_ = other.contentModel_;
    // Assignment marks the target a reference just as a copy does, while a move keeps the source's
    // flag.
    reference_ = true;
    return *this;
}

Group::~Group() = default;

} // namespace Schema
