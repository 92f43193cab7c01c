// SPDX-License-Identifier: Apache-2.0
#include "schema/ValueContainer.h"

#include "schema/ComplexType.h"
#include "schema/ContentModel.h"
#include "schema/SchemaConstants.h"
#include "schema/SchemaParser.h"

namespace Schema {

ValueContainer::ValueContainer(int typeId, SchemaParser* parser) : typeId_(typeId), model_(nullptr), parser_(parser)
{
}

ValueContainer::ValueContainer(const ContentModel* model, SchemaParser* parser)
    : typeId_(XSD_INVALID), model_(model), parser_(parser)
{
}

// The children of every container are taken over before it goes, so that
// none is left with children of its own to delete.
ValueContainer::~ValueContainer()
{
    // Each container is moved out of its parent's list into a heap-held stack. By the end of its
    // loop turn it has no children left, so its own destructor does almost nothing, and nesting
    // depth never grows the call stack.
    std::vector<std::unique_ptr<ValueContainer>> pending = std::move(created_);
    while (!pending.empty()) {
        std::unique_ptr<ValueContainer> next = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<ValueContainer>& child : next->created_)
            pending.push_back(std::move(child));
        // Moved-from entries are null. Without this clear, next's own destructor would take those
        // nulls into its pending list and dereference one.
        next->created_.clear();
    }
}

template <typename Find>
auto ValueContainer::searchBelow(Find find) -> decltype(find(*this))
{
    // Children are pushed in reverse, so the first one created is popped first. For children A, B
    // and C, the stack holds C, B, A; A is checked, then A's children, and only then B.
    std::vector<ValueContainer*> stack;
    const auto pushChildren = [&stack](const ValueContainer& parent) {
        for (auto child = parent.created_.rbegin(); child != parent.created_.rend(); ++child)
            stack.push_back(child->get());
    };
    pushChildren(*this);
    while (!stack.empty()) {
        ValueContainer& next = *stack.back();
        stack.pop_back();
        // The first non-null result ends the search; the children of the matching container are
        // not pushed.
        if (auto found = find(next))
            return found;
        pushChildren(next);
    }
    return nullptr;
}

// The vector holds ownership. The raw pointer returned stays valid as long as this container does,
// because moving unique_ptrs when the vector grows leaves the pointees in place.
ValueContainer* ValueContainer::own(std::unique_ptr<ValueContainer> child)
{
    created_.push_back(std::move(child));
    return created_.back().get();
}

const ComplexType* ValueContainer::complexType() const
{
    // With no parser there is no type to look up, so there are no attributes and no base.
    if (parser_ == nullptr)
        return nullptr;
    // A simple type, or no type at all, casts to null.
    return dynamic_cast<const ComplexType*>(parser_->getType(typeId_));
}

ValueContainer* ValueContainer::getAttributeContainer(const std::string& name, bool create)
{
    // A container already made is returned with or without create, so a second call with create
    // gives the same one.
    const auto found = attributes_.find(name);
    if (found != attributes_.end())
        return found->second;
    // Without create, the type is not even looked up.
    const ComplexType* type = create ? complexType() : nullptr;
    const Attribute* declaration = type != nullptr ? type->getAttribute(name) : nullptr;
    if (declaration == nullptr)
        return nullptr;
    ValueContainer* child = own(std::make_unique<ValueContainer>(declaration->getType(), parser_));
    // Ownership stays in created_; this map only indexes the container by name.
    attributes_[name] = child;
    return child;
}

// The type of the model's element entry of that name; a wildcard entry takes
// any name. -1 when the model has neither.
int ValueContainer::elementTypeOf(const std::string& name) const
{
    if (model_ == nullptr)
        return -1;
    int wildcard = -1;
    // An entry matching the name wins even when a wildcard comes before it. With entries [any,
    // b:T], "b" gives T and "c" gives XSD_ANY.
    for (const ContentModel::Entry& entry : model_->getContents()) {
        // Entries that are not particles, and so hold no element, are skipped.
        const Element* element = entry.getKind() == ContentModel::Particle ? entry.getElement() : nullptr;
        if (element == nullptr)
            continue;
        if (element->getName() == name && element->getType() != XSD_ANY)
            return element->getType();
        if (element->getType() == XSD_ANY && wildcard < 0)
            wildcard = XSD_ANY;
    }
    return wildcard;
}

ValueContainer::Occurrences* ValueContainer::ownOccurrences(const std::string& name)
{
    const auto found = elements_.find(name);
    // A name whose list is empty counts as absent here, so the search goes on below.
    return found != elements_.end() && !found->second.containers.empty() ? &found->second : nullptr;
}

ValueContainer::Occurrences* ValueContainer::findOccurrences(const std::string& name)
{
    if (Occurrences* occurrences = ownOccurrences(name))
        return occurrences;
    return searchBelow([&name](ValueContainer& container) { return container.ownOccurrences(name); });
}

ValueContainer* ValueContainer::addElementContainer(const std::string& name, int typeId)
{
    ValueContainer* child = own(std::make_unique<ValueContainer>(typeId, parser_));
    // operator[] makes the Occurrences on first use. Occurrences are appended in document order,
    // and the cursor is left where it was.
    elements_[name].containers.push_back(child);
    return child;
}

ValueContainer* ValueContainer::getElementContainer(const std::string& name, bool create)
{
    if (create) {
        const int typeId = elementTypeOf(name);
        // A negative id means the model has neither an entry of that name nor a wildcard.
        return typeId < 0 ? nullptr : addElementContainer(name, typeId);
    }
    Occurrences* occurrences = findOccurrences(name);
    if (occurrences == nullptr)
        return nullptr;
    // With two occurrences, calls give the first, the second, then null with the cursor reset,
    // then the first again. The cursor belongs to whichever container the occurrences were found
    // in, which may be one below.
    if (occurrences->cursor >= occurrences->containers.size()) {
        occurrences->cursor = 0;
        return nullptr;
    }
    return occurrences->containers[occurrences->cursor++];
}

ValueContainer* ValueContainer::getBaseContainer(bool create)
{
    // An existing base is returned even without create. Without create and with no base, the
    // result is null.
    if (base_ != nullptr || !create)
        return base_;
    const ComplexType* type = complexType();
    if (type == nullptr)
        return nullptr;
    const int baseId = type->getBaseTypeId();
    // No container is made for an anyType base, or for an invalid one.
    if (baseId == XSD_ANYTYPE || baseId == XSD_INVALID)
        return nullptr;
    return getBaseContainer(baseId, parser_);
}

ValueContainer* ValueContainer::getBaseContainer(int typeId, SchemaParser* parser)
{
    // typeId and parser count only on the first call; every later call returns that same base
    // whatever is passed.
    if (base_ == nullptr)
        base_ = own(std::make_unique<ValueContainer>(typeId, parser));
    return base_;
}

ValueContainer* ValueContainer::ownContentContainer(const ContentModel* model)
{
    const auto found = contentContainers_.find(model);
    return found != contentContainers_.end() ? found->second : nullptr;
}

ValueContainer* ValueContainer::getContentContainer(const ContentModel* model, bool create, SchemaParser* parser)
{
    // The own map is checked before create, so one model never gets two containers here.
    if (ValueContainer* container = ownContentContainer(model))
        return container;
    if (create) {
        // Without a parser given, the new container answers look-ups with this one's.
        ValueContainer* child = own(std::make_unique<ValueContainer>(model, parser != nullptr ? parser : parser_));
        contentContainers_[model] = child;
        return child;
    }
    return searchBelow([model](ValueContainer& container) { return container.ownContentContainer(model); });
}

void ValueContainer::adoptSchema(std::unique_ptr<SchemaParser> schema)
{
    // Any schema kept before is deleted when it is replaced.
    schema_ = std::move(schema);
}

} // namespace Schema
