// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/StructStream.h"

#include "generator/emit/EmitContext.h"
#include "generator/model/NameForms.h"
#include "generator/model/StructLayout.h"
#include "generator/emit/EnumerationChecks.h"
#include "generator/emit/Fragments.h"
#include "generator/emit/ResponseDecoders.h"
#include "generator/emit/TextBuffer.h"
#include "generator/emit/ValueDecoding.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

// The reading marks the members that came in one 64-bit word per struct.
constexpr std::size_t MostMembers = 64;

bool isValue(const CStructMember& member)
{
    return member.kind == CStructMember::Number || member.kind == CStructMember::Text ||
        member.kind == CStructMember::NumberArray || member.kind == CStructMember::TextArray;
}

bool isStruct(const CStructMember& member)
{
    return member.kind == CStructMember::Struct || member.kind == CStructMember::StructArray;
}

// A number or text as an element's text, which the reading converts as its
// decoder does: no xsd:any, anyType content or xsi:type of it.
bool plainValue(const CStructMember& member)
{
    return isValue(member) && !member.wildcard && !member.anyContent && member.typeName().empty();
}

// The value a struct member of a simple type holds in its struct (the
// element's own text, as the type's decoder reads it), where its type lists
// no values to note; null for any other member.
const CStructMember* simpleValueOf(const CStructLayout& layout, const CStructMember& member)
{
    const CStructDef* def = isStruct(member) && member.userType != nullptr && !member.pointer ? layout.structOf(member.userType)
                                                                                              : nullptr;
    if (def == nullptr || def->members.size() != 1 || def->members.front().origin != CStructMember::Value ||
        !plainValue(def->members.front()))
        return nullptr;
    const bool listed = enumeratedValue(*member.userType, *def) != nullptr || enumeratedNumber(*member.userType, *def) != nullptr;
    return listed ? nullptr : &def->members.front();
}

// The value the reading converts for a member: its own, or the one its
// simple type's struct holds; null for a struct it fills.
const CStructMember* valueOf(const CStructLayout& layout, const CStructMember& member)
{
    // The value a simple type's struct holds is read as the member's own: as
    // the struct's one member it lies where the struct does.
    return isValue(member) ? &member : simpleValueOf(layout, member);
}

// A member the decoder reads from its own element, by name, from the text
// alone or through the struct's decoder: no attribute, own text, xsd:any,
// anyType content or xsi:type of it.
bool memberReadable(const CStructLayout& layout, const CStructMember& member)
{
    if (member.kind == CStructMember::Dummy)
        return true;
    // A SOAP array's items are of any name (its type's table says so).
    const bool element = member.origin == CStructMember::Element || member.origin == CStructMember::Items;
    if (!element || member.anyContent || !member.typeName().empty() || (member.wildcard && member.origin != CStructMember::Items))
        return false;
    if (isValue(member))
        return true;
    return isStruct(member) && member.userType != nullptr && member.target != nullptr &&
        layout.structOf(member.userType) != nullptr;
}

// The C text of a member's place, as the conversion writes into it: at
// points to one value or item.
std::string placeOf(const CStructMember& member)
{
    if (member.kind == CStructMember::Number || member.kind == CStructMember::NumberArray)
        return "(*(" + std::string(numberType(member.builtin).cType) + " *)at)";
    if (member.pointer)
        return "(*(char **)at)";
    return "(*(char (*)[" + std::string(member.lengthConstant()) + "+1])at)";
}

// Puts "offsetof(<struct>, <field>)", or MYSAX_NONE for no field, into a
// member table's row, piece by piece.
void appendOffset(CTextBuffer& out, std::string_view structType, std::string_view field)
{
    if (field.empty())
        out.append("MYSAX_NONE");
    else
        out.append("offsetof(", structType, ", ", field, ")");
}

// The conversions the support library has stores for (tessaro_struct_stream.h),
// as a store of the code here would read: they are numbered before any of
// the project's own, and named by the library's names.
const char* const LibraryStores[][2] = {
    {"\tlong long\tnumber = 0;\n\tresult = mydecode_long(key, &number);\n\tif(result == 0){\n\t\t(*(int *)at) = (int)number;\n"
     "\t\tif((long long)(*(int *)at) != number)\n\t\t\tresult = -1;\n\t}\n\tif(result != 0)\n"
     "\t\tmydecode_refuse(doc, \"\", key, \"is no xsd:int\");\n",
     "tessaro_sax_store_int"},
    {"\tif((result = mydecode_textdup(doc, &(*(char **)at), key)) != 0)\n\t\tmydecode_refuse(doc, \"\", key, \"cannot be held\");\n",
     "tessaro_sax_store_text"},
};
const std::size_t LibraryStoreCount = sizeof(LibraryStores) / sizeof(LibraryStores[0]);

std::string storeName(std::size_t number)
{
    if (number < LibraryStoreCount)
        return LibraryStores[number][1];
    return "mysax_store" + std::to_string(number - LibraryStoreCount);
}

} // namespace

CStructStream::CStructStream(const CEmitContext& context) : context_(context)
{
    states_.reserve(context.view().types().size());
}

bool CStructStream::membersReadable(const CViewType& type)
{
    CTypeState state = stateOf(&type);
    if (state.readable != Unknown)
        return state.readable == Yes;
    const CStructLayout& layout = context_.layout();
    const CStructDef* def = layout.structOf(&type);
    // A SOAP array is read as one member of repeated items, whatever their names.
    bool readable = def != nullptr && def->members.size() <= MostMembers &&
        (!type.soapArray || (def->members.size() == 1 && def->members.front().isArray()));
    std::vector<std::string_view>& names = walk_.names;
    names.clear();
    for (std::size_t i = 0; readable && i < def->members.size(); ++i) {
        const CStructMember& member = def->members[i];
        readable = memberReadable(layout, member);
        if (member.kind != CStructMember::Dummy)
            names.push_back(member.xmlName);
    }
    // Two members of one local name would each take the element.
    std::sort(names.begin(), names.end());
    readable = readable && std::adjacent_find(names.begin(), names.end()) == names.end();
    state.readable = readable ? Yes : No;
    states_.set(&type, state);
    return readable;
}

template <class Visit>
void CStructStream::forEachStructOf(const CViewType& type, Visit visit)
{
    const CStructLayout& layout = context_.layout();
    for (const CStructMember& member : layout.structOf(&type)->members) {
        if (isStruct(member) && simpleValueOf(layout, member) == nullptr)
            visit(member.userType);
    }
}

void CStructStream::setClosure(const CViewType* type, Settled closure)
{
    CTypeState state = stateOf(type);
    state.closure = closure;
    states_.set(type, state);
}

void CStructStream::settleClosure(const CViewType& type)
{
    if (stateOf(&type).closure != Unknown)
        return;
    // The types not settled yet that the type reaches, each with the met
    // types that hold it; a type is unreadable where it reaches one that is.
    CWalk& walk = walk_;
    walk.met.assign(1, &type);
    walk.work.assign(1, &type);
    walk.unreadable.clear();
    walk.holders.clear();
    setClosure(&type, Walking);
    while (!walk.work.empty()) {
        const CViewType* next = walk.work.back();
        walk.work.pop_back();
        if (!membersReadable(*next)) {
            walk.unreadable.push_back(next);
            continue;
        }
        forEachStructOf(*next, [&](const CViewType* held) {
            const Settled settled = stateOf(held).closure;
            if (settled == No)
                walk.unreadable.push_back(next);
            if (settled == No || settled == Yes)
                return;
            walk.holders.emplace_back(held, next);
            if (settled == Unknown) {
                setClosure(held, Walking);
                walk.met.push_back(held);
                walk.work.push_back(held);
            }
        });
    }
    for (const CViewType* one : walk.met)
        setClosure(one, Yes);
    if (walk.unreadable.empty())
        return;
    // The holders of a type, found by their held type in one sorted list.
    const auto byHeld = [](const std::pair<const CViewType*, const CViewType*>& a,
                           const std::pair<const CViewType*, const CViewType*>& b) {
        return std::less<const CViewType*>()(a.first, b.first);
    };
    std::sort(walk.holders.begin(), walk.holders.end(), byHeld);
    while (!walk.unreadable.empty()) {
        const CViewType* one = walk.unreadable.back();
        walk.unreadable.pop_back();
        if (stateOf(one).closure == No)
            continue;
        setClosure(one, No);
        const auto holders = std::equal_range(walk.holders.begin(), walk.holders.end(), std::make_pair(one, one), byHeld);
        for (auto holder = holders.first; holder != holders.second; ++holder)
            walk.unreadable.push_back(holder->second);
    }
}

void CStructStream::index(const CViewType& type)
{
    std::vector<const CViewType*>& work = walk_.work;
    work.assign(1, &type);
    while (!work.empty()) {
        const CViewType* next = work.back();
        work.pop_back();
        order_.push_back(next);
        CTypeState state = stateOf(next);
        state.queued = true;
        state.table = static_cast<int>(order_.size());
        states_.set(next, state);
        forEachStructOf(*next, [&](const CViewType* held) {
            CTypeState heldState = stateOf(held);
            if (heldState.table != 0 || heldState.queued)
                return;
            heldState.queued = true;
            states_.set(held, heldState);
            work.push_back(held);
        });
    }
}

int CStructStream::add(const CViewType& type)
{
    if (stateOf(&type).table != 0)
        return tableOf(&type);
    settleClosure(type);
    if (stateOf(&type).closure != Yes)
        return -1;
    index(type);
    return tableOf(&type);
}

std::size_t CStructStream::storeOf(const CStructMember& member, CTextBuffer& body)
{
    body.clear();
    // No decode error is written: a value that fails sends the message to the tree.
    writeKeyConversion(member, placeOf(member), std::string(), "\t", body);
    const auto [at, added] = stores_.emplace(body.text(), stores_.size());
    if (added) {
        CTextBuffer& out = *storesOut_;
        out.line("static int ", storeName(at->second), "(xmlDocPtr doc, const xmlChar *key, void *at)");
        out.line("{");
        out.line("\tint\tresult = 0;");
        out.emptyLine();
        out.append(at->first);
        out.line("\treturn result;");
        out.line("}");
        out.emptyLine();
    }
    return at->second;
}

template <class Visit>
void CStructStream::forEachValue(Visit visit) const
{
    const CStructLayout& layout = context_.layout();
    for (const CViewType* type : order_) {
        for (const CStructMember& member : layout.structOf(type)->members) {
            if (const CStructMember* value = member.kind != CStructMember::Dummy ? valueOf(layout, member) : nullptr)
                visit(*value);
        }
    }
}

void CStructStream::writeStores(CTextBuffer& out)
{
    std::size_t count = 0;
    forEachValue([&count](const CStructMember&) { ++count; });
    memberStores_.reserve(count);
    storesOut_ = &out;
    for (std::size_t i = 0; i < LibraryStoreCount; ++i)
        stores_.emplace(LibraryStores[i][0], i);
    CTextBuffer body;
    forEachValue([this, &body](const CStructMember& value) {
        memberStores_.push_back(static_cast<std::uint32_t>(storeOf(value, body)));
    });
    storesOut_ = nullptr;
    stores_.clear();
}

void CStructStream::writeMembers(CTextBuffer& out)
{
    const CStructLayout& layout = context_.layout();
    bool any = false;
    std::size_t valued = 0; // the members with a value so far, in writeStores' order
    std::string name, ns; // the row's literals, in room that stays from row to row
    out.line("static const mysax_member_t mysax_members[] = {");
    for (const CViewType* type : order_) {
        const std::string structType = context_.typeName(std::string(type->cName));
        for (const CStructMember& member : layout.structOf(type)->members) {
            if (member.kind == CStructMember::Dummy)
                continue;
            const bool array = member.isArray();
            const CStructMember* value = valueOf(layout, member);
            std::string_view shape = array ? "MYSAX_ARRAY" : "0";
            if (value == nullptr && member.pointer)
                shape = array ? "MYSAX_ARRAY | MYSAX_ALLOCATED" : "MYSAX_ALLOCATED";
            out.append("\t{", cStringLiteral(member.xmlName, name), ", ", cStringLiteral(member.ns, ns), ", ");
            appendOffset(out, structType, member.cName);
            out.append(", ");
            appendOffset(out, structType, array ? std::string_view(member.countName()) : std::string_view());
            out.append(", ");
            appendOffset(out, structType, member.presentName);
            // the size of an array's item, else 0
            if (array)
                out.append(", sizeof(*((", structType, " *)0)->", member.cName, ")");
            else
                out.append(", 0");
            out.line(", ", shape, ", ", value != nullptr && emptyTextFails(*value) ? "1" : "0", ", ",
                     value != nullptr ? std::string("-1") : std::to_string(tableOf(member.userType)), ", ",
                     value != nullptr ? storeName(memberStores_[valued++]) : std::string("NULL"), ", ",
                     array ? "mydecode_grow" : "NULL", "},");
            any = true;
        }
    }
    // An array needs an item; a service whose structs hold no members has none.
    if (!any)
        out.line("\t{NULL, NULL, 0, 0, 0, 0, 0, 0, -1, NULL, NULL}");
    out.line("};");
    out.emptyLine();
}

void CStructStream::writeTypes(CTextBuffer& out)
{
    const CStructLayout& layout = context_.layout();
    int first = 0;
    out.line("static const mysax_type_t mysax_types[] = {");
    for (const CViewType* type : order_) {
        int count = 0;
        unsigned long long required = 0;
        for (const CStructMember& member : layout.structOf(type)->members) {
            if (member.kind == CStructMember::Dummy)
                continue;
            if (isRequiredValue(member))
                required |= 1ULL << count;
            ++count;
        }
        out.line("\t{", std::to_string(first), ", ", std::to_string(count), ", sizeof(",
                 context_.typeName(std::string(type->cName)), "), ", std::to_string(required), "ULL, ", type->soapArray ? "1" : "0",
                 "},");
        first += count;
    }
    out.line("};");
    out.emptyLine();
}

// The conversions, then the tables that name them, each written straight
// into out: holding the tables aside until the conversions were known held
// a large service's tables in memory twice.
void CStructStream::write(CTextBuffer& out)
{
    writeFragment(context_, CFragment::StructStream, out);
    out.emptyLine();
    out.line("//the conversions of the members' texts, each into the value or item at points to");
    writeStores(out);
    out.line("//the structs the reading fills, and their members");
    writeMembers(out);
    writeTypes(out);
}
