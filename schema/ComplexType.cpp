// SPDX-License-Identifier: Apache-2.0
#include "schema/ComplexType.h"

#include <utility>

namespace Schema {

ComplexType::ComplexType(SharedText typeNamespace) : XsdType(std::move(typeNamespace))
{
    // Every complex type starts with content type Complex, set here after XsdType is built with
    // the namespace.
    setContentType(Complex);
}

ComplexType::~ComplexType() = default;

const Attribute* ComplexType::getAttribute(int index) const
{
    // Out-of-range indexes, negative or at or past the count, give null rather than reading past
    // the vector.
    if (index < 0 || index >= getNumAttributes())
        return nullptr;
    return &attributes_[static_cast<std::size_t>(index)];
}

const Attribute* ComplexType::getAttribute(const std::string& name) const
{
    // Once the index exists, each look-up by name goes through it; a name it lacks gives null.
    if (attributeIndex_) {
        const auto found = attributeIndex_->find(name);
        return found == attributeIndex_->end() ? nullptr : &attributes_[found->second];
    }
    // Up to ScannedAttributes the attributes are scanned in order of addition, and the first one
    // with the name wins.
    for (const Attribute& attribute : attributes_) {
        if (attribute.getName() == name)
            return &attribute;
    }
    return nullptr;
}

Attribute* ComplexType::findAttribute(const std::string& name)
{
    // Reuses the const look-up; this object is non-const here, so the caller may write through the
    // pointer.
    return const_cast<Attribute*>(static_cast<const ComplexType*>(this)->getAttribute(name));
}

void ComplexType::addAttribute(const Attribute& attribute)
{
    // A replacement keeps its position and its name, so an index built earlier stays correct.
    if (Attribute* existing = findAttribute(attribute.getName())) {
        *existing = attribute;
        return;
    }
    attributes_.push_back(attribute);
    if (attributeIndex_) {
        attributeIndex_->emplace(attribute.getName(), attributes_.size() - 1);
    } else if (attributes_.size() > ScannedAttributes) {
        attributeIndex_ = std::make_unique<std::unordered_map<std::string, std::size_t>>();
        for (std::size_t i = 0; i < attributes_.size(); ++i)
            attributeIndex_->emplace(attributes_[i].getName(), i);
    }
}

void ComplexType::matchAttributeRefs(const AttributeResolver& resolve)
{
    for (Attribute& attribute : attributes_)
        attribute.settleReference(resolve);
}

ContentModel* ComplexType::setContentModel(std::unique_ptr<ContentModel> model)
{
    contentModel_ = std::move(model);
    return contentModel_.get();
}

void ComplexType::releaseContent()
{
    // Assigning empty containers, rather than clearing them, also gives back their capacity;
    // without the index, later look-ups scan again.
    attributes_ = {};
    attributeIndex_.reset();
    contentModel_.reset();
    attributeGroupRefs_ = {};
}

} // namespace Schema
