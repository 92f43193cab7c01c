// SPDX-License-Identifier: Apache-2.0
#include "schema/ContentModel.h"

#include "schema/SchemaConstants.h"
#include "schema/SchemaParserException.h"

#include <utility>

namespace Schema {

ContentModel::Entry::Entry(std::unique_ptr<Element> element) : item_(std::move(element)) {}

ContentModel::Entry::Entry(std::unique_ptr<Group> group) : item_(std::move(group)) {}

ContentModel::Entry::Entry(std::unique_ptr<ContentModel> model) : item_(std::move(model)) {}

ContentModel::ContentModel(int compositor) : compositor_(compositor) {}

ContentModel::~ContentModel()
{
    // A flag exists only if lifeFlag was called; clearing it tells each holder that this model's
    // particles are gone.
    if (alive_)
        *alive_ = false;
}

Element& ContentModel::addElement(Element element)
{
    // The check comes before anything is stored, so a throw leaves the model unchanged.
    if (compositor_ == All && element.getMax() > 1)
        throw SchemaParserException("<all> MUST not have multiple occurrences of an element " +
                                    element.getName());
    if (element.getType() == XSD_ANY)
        anyContent_ = true;
    // Each element gets its own heap block, so the returned reference stays valid as contents_
    // grows.
    contents_.emplace_back(std::make_unique<Element>(std::move(element)));
    ++elementCount_;
    return *contents_.back().getElement();
}

void ContentModel::addGroup(const Group& group, bool reference)
{
    if (compositor_ == All)
        throw SchemaParserException("<all> MUST  have only element ");
    // The copy shares the group's content model and would always be marked a reference;
    // setReference then applies the caller's flag.
    auto entry = std::make_unique<Group>(group);
    entry->setReference(reference);
    contents_.emplace_back(std::move(entry));
}

ContentModel* ContentModel::addContentModel(std::unique_ptr<ContentModel> model)
{
    if (compositor_ == All)
        throw SchemaParserException("<all> MUST have only elements within");
    ContentModel* stored = model.get();
    // A null model stores nothing and gives null, but only after the "all" check has passed.
    if (stored == nullptr)
        return nullptr;
    contents_.emplace_back(std::move(model));
    return stored;
}

std::shared_ptr<const bool> ContentModel::lifeFlag()
{
    // The flag is made on the first call, and every later call returns that same flag.
    if (!alive_)
        alive_ = std::make_shared<bool>(true);
    return alive_;
}

} // namespace Schema
