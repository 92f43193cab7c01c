// SPDX-License-Identifier: Apache-2.0
#include "generator/model/ServiceView.h"

#include "generator/model/Identifier.h"
#include "schema/SchemaConstants.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <utility>

// Built-in ids are checked first, so an id that names a built-in type never reads a slot. Any
// other id is read as a slot: FIRST_USER_TYPE + 2 reads slot 2. An id below the first slot or past
// the last one leaves both builtin and user unset, and so does a slot that holds null; isKnown()
// is then false.
CTypeRef CViewSchema::resolve(int typeId) const
{
    CTypeRef ref;
    const int slot = typeId - Schema::FIRST_USER_TYPE;
    if (findBuiltinType(typeId) != nullptr)
        ref.builtin = typeId;
    else if (slot >= 0 && slot < static_cast<int>(types.size()))
        ref.user = types[static_cast<std::size_t>(slot)];
    return ref;
}

std::string_view CViewMessage::shortName() const
{
    // The view points into the message's own name text, so it stays valid while the message lives.
    const std::string_view whole = name;
    // Only the first dot counts: "a.b.c" gives "b.c", a name with no dot is returned whole, and a
    // name ending in its first dot gives an empty view.
    const std::string_view::size_type dot = whole.find('.');
    return dot == std::string_view::npos ? whole : whole.substr(dot + 1);
}

const CCompactList<std::string>* CViewType::allowedValues() const
{
    // A restriction without facets of its own keeps its base's; bases that name each other end.
    const CViewType* type = this;
    // Follows base.user from type to type and returns the first non-empty list. A built-in or
    // unknown base ends the walk with null. The 32-step bound ends a chain of bases that name each
    // other.
    for (int hops = 0; type != nullptr && hops < 32; ++hops, type = type->base.user) {
        if (!type->enumerations.empty())
            return &type->enumerations;
    }
    return nullptr;
}

const CViewPart* CHeaderPart::part() const
{
    // Null for a header with no message and for an index outside the message's parts, including
    // the default -1.
    if (message == nullptr || partIndex < 0 || partIndex >= static_cast<int>(message->parts.size()))
        return nullptr;
    return &message->parts[static_cast<std::size_t>(partIndex)];
}

const CHeaderPart& CViewDirection::header() const
{
    // The shared default has a null message, so part() on it returns null.
    static const CHeaderPart none;
    return headers.empty() ? none : headers.front();
}

CViewType& CServiceView::addType(const std::string& ns, const std::string& name)
{
    types_.emplace_back();
    CViewType& type = types_.back();
    // index is the type's position in types_, the same number the list is read by.
    type.index = types_.size() - 1;
    // ns and name are copied into the view's pool and arena, so the caller's strings may go away
    // after the call.
    type.ns = namespaceText(ns);
    type.name = nameText(name);
    return type;
}

CValueFacets& CServiceView::addFacets(CViewType& type)
{
    CValueFacets& facets = facets_.emplace_back();
    // A second call points the type at fresh facets; the first ones stay held by the view but are
    // no longer reached from the type.
    type.facets = &facets;
    return facets;
}

void CServiceView::setMadeOf(CViewType& type, CTypeRef madeOf)
{
    // An unknown ref leaves madeOf null. A known one is copied into madeOf_, whose elements keep
    // their address, so the pointer stays valid.
    type.madeOf = madeOf.isKnown() ? &madeOf_.emplace_back(madeOf) : nullptr;
}

CViewElement& CServiceView::addElement(const std::string& ns, const std::string& name, CTypeRef type,
                                       int schemaIndex)
{
    elements_.emplace_back();
    CViewElement& element = elements_.back();
    element.index = elements_.size() - 1;
    element.ns = namespaceText(ns);
    element.name = nameText(name);
    element.type = type;
    element.schemaIndex = schemaIndex;
    // Only the first element added for a user type is recorded, so firstElementOfType gives the
    // earliest in add order.
    if (type.user != nullptr && firstElementOfType(type.user) == nullptr)
        firstElementByType_.set(type.user, &element);
    // An element with an index outside the schemas is still listed among the view's elements, but
    // in no schema's list.
    if (schemaIndex >= 0 && schemaIndex < static_cast<int>(schemas_.size()))
        schemas_[static_cast<std::size_t>(schemaIndex)].elements.push_back(&element);
    return element;
}

CViewSchema& CServiceView::addSchema(const std::string& ns)
{
    schemas_.emplace_back();
    schemas_.back().index = static_cast<int>(schemas_.size()) - 1;
    schemas_.back().ns = namespaceText(ns);
    return schemas_.back();
}

CViewMessage& CServiceView::addMessage(const std::string& name, const std::string& ns)
{
    messages_.emplace_back();
    CViewMessage& message = messages_.back();
    message.index = messages_.size() - 1;
    message.ns = namespaceText(ns);
    message.name = nameText(name);
    return message;
}

CViewPortType& CServiceView::addPortType(const std::string& name)
{
    portTypes_.emplace_back();
    portTypes_.back().name = name;
    return portTypes_.back();
}

CViewBinding& CServiceView::addBinding(const std::string& name)
{
    bindings_.emplace_back();
    bindings_.back().name = name;
    return bindings_.back();
}

CViewService& CServiceView::addService(const std::string& name)
{
    services_.emplace_back();
    services_.back().name = name;
    return services_.back();
}

const CViewType* CServiceView::findType(const std::string& ns, const std::string& name)
{
    // The look-up first indexes every type added since the last call. An emplace never replaces a
    // key, so the first type with a given (ns, name) is the one found.
    return typeIndex_.find(types_, Key(ns, name), [](const CViewType& type) { return Key(type.ns, type.name); });
}

const CViewElement* CServiceView::findElement(const std::string& ns, const std::string& name)
{
    return elementIndex_.find(elements_, Key(ns, name),
                              [](const CViewElement& element) { return Key(element.ns, element.name); });
}

const CViewMessage* CServiceView::findMessage(const std::string& name)
{
    // Keyed on the whole name alone, whatever the namespace: of two messages named alike in
    // different namespaces, the one added first is found.
    return messageIndex_.find(messages_, name, [](const CViewMessage& message) { return std::string_view(message.name); });
}

const CViewMessage* CServiceView::findMessage(const std::string& ns, const std::string& name)
{
    return qualifiedMessageIndex_.find(messages_, Key(ns, name),
                                       [](const CViewMessage& message) { return Key(message.ns, message.name); });
}

CTypeRef CServiceView::resolve(int schemaIndex, int typeId) const
{
    // An index outside the schemas gives an unknown ref rather than reading past the list.
    if (schemaIndex < 0 || schemaIndex >= static_cast<int>(schemas_.size()))
        return CTypeRef();
    return schemas_[static_cast<std::size_t>(schemaIndex)].resolve(typeId);
}

const CViewElement* CServiceView::firstElementOfType(const CViewType* type) const
{
    return firstElementByType_.find(type);
}

const std::vector<std::string>& CServiceView::reservedStructNames()
{
    static const std::vector<std::string> names = {"soap_fault_msg", "http_header", "http_msg", "proto_packet",
                                                   "proto_trans"};
    return names;
}

const std::vector<std::string>& CServiceView::reservedMessageNames()
{
    static const std::vector<std::string> names = {"http_msg", "soap_fault", "http_resp"};
    return names;
}

namespace {

// The name a message asks for, as the union member and send function "<M>"
// and as the struct "<M>_msg", with the hashes the scopes find them by.
struct CWantedName {
    std::string name;
    std::string structName;
    std::size_t nameHash = 0;
    std::size_t structHash = 0;
};

void want(std::string_view shortName, CWantedName& wanted)
{
    // The hashes are of the sanitised forms, the texts the scopes will hold.
    sanitiseIdentifier(shortName, wanted.name);
    wanted.structName.assign(wanted.name).append("_msg");
    wanted.nameHash = CTextPool::hashOf(wanted.name);
    wanted.structHash = CTextPool::hashOf(wanted.structName);
}

// A message's name must be free twice: its wanted name, else the first
// "_2", "_3" ... form free in both scopes (put together in structName, a
// buffer the caller keeps for the next message). The name is handed out as
// a view of wanted's, valid until wanted is filled again.
std::string_view claimMessageName(CWantedName& wanted, CNameScope& messages, CNameScope& structs, std::string& structName,
                             std::unordered_map<std::string, int>& nextSuffix)
{
    // Fast path: both forms free, so both are taken as they are, with the hashes worked out ahead.
    if (!messages.isTaken(wanted.name, wanted.nameHash) && !structs.isTaken(wanted.structName, wanted.structHash)) {
        messages.reserve(wanted.name, wanted.nameHash);
        structs.reserve(wanted.structName, wanted.structHash);
        return wanted.name;
    }
    // The predicate writes each variant's struct form into structName as it tests it. nextSuffix
    // is shared across messages and keyed by the wanted name.
    std::string candidate = firstFreeVariant(wanted.name, nextSuffix, [&](const std::string& variant) {
        structName.assign(variant).append("_msg");
        return !messages.isTaken(variant) && !structs.isTaken(structName);
    });
    messages.reserve(candidate);
    // structName is reserved as the predicate last filled it.
    structs.reserve(structName);
    // The claimed name lives in the ring slot's string. The caller must use it before that slot is
    // prepared again.
    wanted.name = std::move(candidate);
    return wanted.name;
}

} // namespace

CShortText CServiceView::partName(const CViewPart& part)
{
    return part.refKind == CViewPart::ElementRef && part.element ? part.element->name : part.name;
}

CShortText CServiceView::ownCName(std::string_view name)
{
    // A name that is already an identifier shares the view's text; only sanitised forms take a new
    // copy.
    return isCIdentifier(name) ? heldText(name) : nameText(sanitiseIdentifier(name));
}

CShortText CServiceView::heldText(std::string_view held)
{
    if (held.empty())
        return CShortText();
    // Holds for the view's copies and for any tail of one, such as a shortName(), since a tail
    // ends where its whole text ends.
    assert(held.data()[held.size()] == '\0');
    return held.data();
}

void CServiceView::assignNames()
{
    CNameScope structs;
    // A struct per type and element, and one "<M>_msg" per message.
    structs.makeRoom(reservedStructNames().size() + types_.size() + elements_.size() + messages_.size());
    // Reserved first, so no type, element or message struct can take one of the generated code's
    // own names.
    for (const std::string& reserved : reservedStructNames())
        structs.reserve(reserved);

    std::vector<std::string_view> names;
    names.reserve(std::max(types_.size(), elements_.size()));
    for (const CViewType& type : types_)
        names.push_back(type.name);
    std::vector<std::string_view> assigned = structs.assignViews(names);
    // assignViews returns one name per input, in input order, so position i belongs to type i.
    for (std::size_t i = 0; i < types_.size(); ++i)
        types_[i].cName = cNameText(types_[i].name, assigned[i]);

    // The first element of a structured type writes one struct under both
    // names; when they are spelled alike it may keep its type's name.
    names.clear();
    std::vector<CViewElement*> named;
    named.reserve(elements_.size());
    for (CViewElement& element : elements_) {
        const CViewType* type = element.type.user;
        // Example: a structured type Order whose first element is also Order. The element shares
        // the type's C name and enters no scope, since only one struct is written.
        if (type != nullptr && type->isStructured() && firstElementOfType(type) == &element &&
            sanitisesTo(element.name, type->cName)) {
            element.cName = type->cName;
            continue;
        }
        names.push_back(element.name);
        named.push_back(&element);
    }
    // Elements are named after every type, so a type keeps its name when an element would have
    // clashed with it.
    assigned = structs.assignViews(names);
    for (std::size_t i = 0; i < named.size(); ++i)
        named[i]->cName = cNameText(named[i]->name, assigned[i]);

    CNameScope messageScope;
    // Message names have a scope of their own. Their "_msg" struct forms go into the same struct
    // scope as types and elements.
    messageScope.makeRoom(reservedMessageNames().size() + messages_.size());
    for (const std::string& reserved : reservedMessageNames())
        messageScope.reserve(reserved);
    CNameScope members;
    std::string structName;
    std::unordered_map<std::string, int> nextSuffix;
    // The names of the next few messages are worked out, and their look-ups
    // in the two large scopes started, while earlier ones claim theirs.
    CWantedName ahead[CNameScope::LookAhead];
    // The ahead slots form a ring. Message p uses slot p % LookAhead, filled earlier by
    // prepare(p).
    const auto prepare = [&](std::size_t position) {
        if (position >= messages_.size())
            return;
        CWantedName& wanted = ahead[position % CNameScope::LookAhead];
        want(messages_[position].shortName(), wanted);
        messageScope.prefetch(wanted.nameHash);
        structs.prefetch(wanted.structHash);
    };
    for (std::size_t position = 0; position < CNameScope::LookAhead; ++position)
        prepare(position);
    for (std::size_t position = 0; position < messages_.size(); ++position) {
        CViewMessage& message = messages_[position];
        message.cName = cNameText(message.shortName(), claimMessageName(ahead[position % CNameScope::LookAhead], messageScope,
                                                                        structs, structName, nextSuffix));
        prepare(position + CNameScope::LookAhead);
        // A lone part has nothing to clash with, so no scope is needed.
        if (message.parts.size() == 1) {
            // Alone in its scope, the part takes its own form: no scope is filled for it.
            CViewPart& part = message.parts.front();
            part.cName = ownCName(partName(part));
            continue;
        }
        // Part names need only be unique within their message, so the scope starts empty for each
        // one.
        members.clear();
        names.clear();
        for (const CViewPart& part : message.parts)
            names.push_back(partName(part));
        assigned = members.assignViews(names);
        for (std::size_t i = 0; i < message.parts.size(); ++i)
            message.parts[i].cName = cNameText(names[i], assigned[i]);
    }

    for (CViewPortType& portType : portTypes_) {
        for (CViewOperation& operation : portType.operations) {
            // The second-version copy of a port type always takes a new text ending in "_soap12",
            // so its functions differ from the SOAP 1.1 ones. Operation names are not checked
            // against each other here.
            operation.cName = portType.secondVersion ? nameText(sanitiseIdentifier(operation.name) + "_soap12")
                                                     : ownCName(operation.name);
        }
    }
}
