// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/TreeStructTables.h"

#include "generator/emit/EmitContext.h"
#include "generator/model/NameForms.h"
#include "generator/model/StructLayout.h"
#include "generator/emit/ElementTwins.h"
#include "generator/emit/ResponseDecoders.h"
#include "generator/emit/TextBuffer.h"
#include "generator/emit/ValueDecoding.h"

namespace {

// Room for the required members' seen bits the reading keeps in one word.
constexpr std::size_t MostRequired = 64;

// The type's own shape allows a table: no SOAP array, no item-by-item
// reading, no twins, few enough required members.
bool shapeTabled(const CViewType& type, const CStructDef& def)
{
    // SOAP arrays and types read item by item are left to arrayTabled or to written-out code.
    if (type.soapArray || decodedItemByItem(type, def))
        return false;
    CElementTwins twins;
    // A struct with twins keeps its written-out decoder.
    if (twins.read(def))
        return false;
    std::size_t required = 0;
    for (const CStructMember& member : def.members)
        required += isRequiredValue(member) ? 1 : 0;
    // The library marks each required member seen in one 64-bit word, so a struct with 65 required
    // members is refused.
    return required <= MostRequired;
}

// How the member is read: the name behind TESSARO_TREE_READ_.
const char* readOf(const CStructMember& member)
{
    // The result is pasted behind TESSARO_TREE_READ_ by the row macro, so each value must name one
    // of the library's reads.
    if (member.kind == CStructMember::Number)
        return "NUMBER";
    if (member.kind == CStructMember::Text)
        return member.pointer ? "TEXTDUP" : "TEXT";
    return member.pointer ? "STRUCT_POINTER" : "STRUCT";
}

} // namespace

bool CTreeStructTables::valueTabled(const CStructMember& member)
{
    // Only a single number or text, read by one call, with no binary part, no xsd:any content and
    // no type name beside it, fits a row.
    const bool value = member.kind == CStructMember::Number || member.kind == CStructMember::Text;
    return value && !member.isArray() && readByCall(member) && !takesBinaryPart(member) && !member.anyContent &&
           member.typeName().empty();
}

std::string CTreeStructTables::readingOf(const CStructMember& member)
{
    // For "INT" neither find sees a '_': npos + 1 wraps to 0 both times, so nothing is removed and
    // "INT" stays.
    std::string_view form = "INT"; // a struct's reading has none
    if (member.kind == CStructMember::Number)
        form = numberReading(member.builtin);
    else if (member.kind == CStructMember::Text)
        form = textForm(member.valueBuiltin);
    // For "TESSARO_TREE_ANY_TEXT" the first '_' is at 7, the next at 12, so the first 13
    // characters go and "ANY_TEXT" stays.
    form.remove_prefix(form.find('_', form.find('_') + 1) + 1); // the name behind TESSARO_TREE_
    return std::string(readOf(member)).append(", ").append(form);
}

std::string CTreeStructTables::decodeOf(const CViewType& type) const
{
    // A tabled type needs no function: the library reads the inner struct by its own rows, through
    // the row's type index.
    if (indexOf(type) >= 0)
        return "NULL";
    // An untabled codec type is reached through the decode_<T>_at wrapper that write emits; a type
    // with no decoder gives an empty string.
    return hasCodec(&type) ? "decode_" + std::string(type.cName) + "_at" : std::string();
}

CTreeStructTables::CTreeStructTables(const CEmitContext& context) : context_(context)
{
    const CStructLayout& layout = context.layout();
    // The rows are found by each type's position in the view, so room is made for every type of
    // the view, not only those with a decoder.
    rows_.reserve(context.view().types().size());
    // A first pass marks every codec type as having a decoder before any is judged, because
    // memberTabled asks hasCodec of a member's type, which may come later in the order.
    for (const CViewType* type : layout.codecTypes())
        rows_.set(type, CRow{true, 0, 0});
    for (const CViewType* type : layout.codecTypes()) {
        const CStructDef& def = *layout.structOf(type);
        bool tabled = shapeTabled(*type, def);
        // Once one member fails, the && skips memberTabled for the rest.
        for (const CStructMember& member : def.members)
            tabled = tabled && memberTabled(member);
        // The table field holds the index plus one: the first tabled type gets 1, which indexOf
        // turns into 0, and an untabled type keeps 0, giving -1.
        if (tabled)
            rows_.set(type, CRow{true, static_cast<unsigned>(++tabledCount_), 0});
    }
    // Arrays are numbered only after every struct's table index is known. shapeTabled refuses SOAP
    // arrays and arrayTabled takes only them, so no type is in both tables.
    for (const CViewType* type : layout.codecTypes()) {
        if (arrayTabled(*type, *layout.structOf(type))) {
            // The row is read back so that the codec bit and the table index set above stay when
            // the array index is added.
            CRow row = rows_.find(type);
            row.array = static_cast<int>(++arrayCount_);
            rows_.set(type, row);
        }
    }
}

// A SOAP array whose items are structs, or allocated texts read by one call,
// with nothing beside them; nillable items have their flags.
bool CTreeStructTables::arrayTabled(const CViewType& type, const CStructDef& def) const
{
    // Only a SOAP array read item by item has one member of items to describe.
    if (!type.soapArray || !decodedItemByItem(type, def))
        return false;
    const CStructMember& member = def.members.front();
    // The items must stand alone. The last test refuses a nillable item without a nil flag and a
    // nil flag on an item that is not nillable.
    if (!member.typeName().empty() || !member.typeNsName().empty() || member.anyContent || takesBinaryPart(member) ||
        !member.presentName.empty() || isRequiredValue(member) || member.nillable == member.nilName().empty())
        return false;
    if (member.kind == CStructMember::StructArray)
        return !member.pointer && member.userType != nullptr && hasCodec(member.userType);
    // Text items must be allocated, one pointer per item, and read by one call.
    return member.kind == CStructMember::TextArray && member.pointer && readByCall(member);
}

int CTreeStructTables::arrayIndexOf(const CViewType& type) const
{
    // The array field holds the index plus one, so a type with none gives -1.
    return rows_.find(&type).array - 1;
}

void CTreeStructTables::writeArrays(CTextBuffer& out) const
{
    const CStructLayout& layout = context_.layout();
    const std::string& proj = context_.proj();
    // Set once any array has nil flags; it chooses between mydecode_flags and NULL in the arrays'
    // descriptor.
    bool nillable = false;
    out.line("//the SOAP arrays read by the library (tessaro_tree_struct.h): where their items, count and nil flags lie");
    // MYDECODE_HELD, MYDECODE_FLAG and MYDECODE_NONE come from write, which calls this only after
    // emitting them.
    out.line("#define MYDECODE_ARRAY(T, m, count, nils, read, form, type, decode) \\");
    out.line("\t{{NULL, NULL, \"", proj, "_\" #T \"_t.\" #m, TESSARO_TREE_READ_##read, TESSARO_TREE_##form, type, 0, 0, 0, \\");
    out.line("\tTESSARO_TREE_NO_FLAG, TESSARO_TREE_NO_FLAG, decode}, offsetof(", proj, "_##T##_t, m), \\");
    out.line("\toffsetof(", proj, "_##T##_t, count), nils, MYDECODE_HELD(T, m)}");
    out.line("static const tessaro_tree_array_t mydecode_array_rows[] = {");
    for (const CViewType* type : layout.codecTypes()) {
        // Rows follow the codec types in the order the constructor numbered the arrays, so row k
        // is the array whose index is k.
        if (arrayIndexOf(*type) < 0)
            continue;
        const CStructMember& member = layout.structOf(type)->members.front();
        nillable = nillable || !member.nilName().empty();
        const bool structure = member.kind == CStructMember::StructArray;
        const std::string reading = structure ? std::string("STRUCT, INT")
                                              : "TEXTDUP, " + std::string(textForm(member.valueBuiltin)).substr(13);
        const std::string nils = member.nilName().empty() ? std::string("MYDECODE_NONE")
                                                        : "MYDECODE_FLAG(" + std::string(type->cName) + ", " + std::string(member.nilName()) + ")";
        // Text items have no struct type: type -1 and decode NULL.
        out.line("\tMYDECODE_ARRAY(", type->cName, ", ", member.cName, ", ", member.countName(), ", ", nils, ", ", reading, ", ",
                 std::to_string(structure ? indexOf(*member.userType) : -1), ", ", structure ? decodeOf(*member.userType) : "NULL", "),");
    }
    out.line("};");
    out.line("static const tessaro_tree_arrays_t mydecode_arrays = {&mydecode_tree_structs, &mydecode_limits, mydecode_array_rows,");
    out.line("\tmydecode_grow, ", nillable ? "mydecode_flags" : "NULL", "};");
    out.emptyLine();
}

void CTreeStructTables::writeArrayDecoder(const CViewType& type, CTextBuffer& out) const
{
    const std::string_view name = type.cName;
    const std::string index = std::to_string(arrayIndexOf(type));
    // Each function is declared with the unused marker before it is defined, so one a message
    // never calls raises no warning.
    out.line("static int decode_", name, "_item(xmlDocPtr doc, xmlNodePtr cur, void *item_of) ", context_.projUpper(), "_MAYBE_UNUSED;");
    out.line("static int decode_", name, "_item(xmlDocPtr doc, xmlNodePtr cur, void *item_of)");
    out.line("{");
    out.line("\treturn tessaro_tree_array_item(&mydecode_arrays, ", index, ", doc, cur, item_of);");
    out.line("}");
    out.line("static int decode_", name, "_end(xmlDocPtr doc, void *items_of) ", context_.projUpper(), "_MAYBE_UNUSED;");
    out.line("static int decode_", name, "_end(xmlDocPtr doc, void *items_of)");
    out.line("{");
    out.line("\treturn tessaro_tree_array_end(&mydecode_arrays, ", index, ", doc, items_of);");
    out.line("}");
    out.line("MYDECODE_FUNCTION(", name, ")");
    out.line("{");
    out.line("\treturn tessaro_tree_array(&mydecode_arrays, ", index, ", doc, cur, value);");
    out.line("}");
    out.emptyLine();
}

bool CTreeStructTables::memberTabled(const CStructMember& member) const
{
    // Padding members read nothing and never block a table; write skips them when it emits rows.
    if (member.kind == CStructMember::Dummy)
        return true;
    if (member.origin != CStructMember::Element || member.wildcard)
        return false;
    if (member.kind == CStructMember::Struct) // an element of a built-in type's own struct reads nothing
        return member.userType == nullptr || (!member.isArray() && hasCodec(member.userType));
    return valueTabled(member);
}

int CTreeStructTables::indexOf(const CViewType& type) const
{
    // The table field holds the index plus one; 0, for an untabled type, gives -1.
    return rows_.find(&type).table - 1;
}

void CTreeStructTables::writeMember(std::string_view type, const CStructMember& member, CTextBuffer& out) const
{
    const bool structure = member.kind == CStructMember::Struct;
    std::string size = "0";
    // A text held inline is bounded by its member's size; a struct behind a pointer needs the size
    // of what it points to, to allocate it; other rows take 0.
    if (member.kind == CStructMember::Text && !member.pointer)
        size.assign("MYDECODE_ROOM(").append(type).append(", ").append(member.cName).append(")");
    else if (structure && member.pointer)
        size.assign("MYDECODE_HELD(").append(type).append(", ").append(member.cName).append(")");
    const auto flag = [&](std::string_view name) {
        return name.empty() ? std::string("MYDECODE_NONE") : "MYDECODE_FLAG(" + std::string(type) + ", " + std::string(name) + ")";
    };
    // -1 marks a value row or a struct decoded by code; then the row's decode names the wrapper.
    const int inner = structure ? indexOf(*member.userType) : -1;
    const std::string decode = structure ? decodeOf(*member.userType) : "NULL";
    out.line("\tMYDECODE_ROW(", type, ", ", member.cName, ", ", cStringLiteral(member.xmlName), ", ", cStringLiteral(member.ns),
             ", ", readingOf(member), ", ", std::to_string(inner), ", ", isRequiredValue(member) ? "1" : "0", ", ", size,
             ", ", flag(member.nilName()), ", ", flag(member.presentName), ", ", decode, "),");
}

void CTreeStructTables::write(CTextBuffer& out) const
{
    const CStructLayout& layout = context_.layout();
    const std::string& proj = context_.proj();
    out.line("//the structs read from a parsed tree by the support library's one reading (tessaro_tree_struct.h):");
    out.line("//each member's element, where its value and flags lie, how its text converts");
    out.line("#include \"tessaro_tree_struct.h\"");
    // A struct of a shape no table holds is read by its decoder, through a
    // call that takes the value untyped (a tabled member's, a message part's).
    for (const CViewType* type : layout.codecTypes()) {
        // Tabled types need no wrapper: their rows are read by index.
        if (indexOf(*type) >= 0)
            continue;
        const std::string_view name = type->cName;
        out.line("static int decode_", name, "_at(xmlDocPtr doc, xmlNodePtr cur, void *value) ", context_.projUpper(),
                 "_MAYBE_UNUSED;");
        out.line("static int decode_", name, "_at(xmlDocPtr doc, xmlNodePtr cur, void *value)");
        out.line("{");
        // The untyped value is cast back to the struct type the generated decoder takes.
        out.line("\treturn decode_", name, "_t(doc, cur, (", proj, "_", name, "_t *)value);");
        out.line("}");
    }
    // A row names its struct and member once; the macros make the label, offsets and sizes.
    out.line("#define MYDECODE_ROW(T, m, name, ns, read, form, type, required, size, nil, present, decode) \\");
    out.line("\t{name, ns, \"", proj, "_\" #T \"_t.\" #m, TESSARO_TREE_READ_##read, TESSARO_TREE_##form, type, required, \\");
    out.line("\toffsetof(", proj, "_##T##_t, m), size, nil, present, decode}");
    out.line("#define MYDECODE_FLAG(T, f) offsetof(", proj, "_##T##_t, f)");
    out.line("#define MYDECODE_NONE TESSARO_TREE_NO_FLAG");
    out.line("#define MYDECODE_ROOM(T, m) sizeof(((", proj, "_##T##_t *)0)->m)");
    out.line("#define MYDECODE_HELD(T, m) sizeof(*((", proj, "_##T##_t *)0)->m)");
    out.line("static const tessaro_tree_member_t mydecode_tree_members[] = {");
    // Each tabled type's first row and row count, in the order indexOf numbered them, so
    // mydecode_tree_types[i] is type i.
    std::vector<std::pair<int, int>> spans;
    spans.reserve(tabledCount_);
    int first = 0;
    for (const CViewType* type : layout.codecTypes()) {
        if (indexOf(*type) < 0)
            continue;
        int count = 0;
        for (const CStructMember& member : layout.structOf(type)->members) {
            // The same members that memberTabled lets through without a read get no row, so the
            // counts here match the rows emitted.
            if (member.kind == CStructMember::Dummy || (member.kind == CStructMember::Struct && member.userType == nullptr))
                continue;
            writeMember(type->cName, member, out);
            ++count;
        }
        spans.emplace_back(first, count);
        first += count;
    }
    // With no tabled type the array would be empty, which C refuses, so one placeholder row with
    // type -1 stands in.
    if (first == 0) // a C array has at least one row
        out.line("\t{NULL, NULL, NULL, 0, 0, -1, 0, 0, 0, 0, 0, NULL}");
    out.line("};");
    out.line("static const tessaro_tree_type_t mydecode_tree_types[] = {");
    for (const auto& span : spans)
        out.line("\t{", std::to_string(span.first), ", ", std::to_string(span.second), "},");
    if (spans.empty())
        out.line("\t{0, 0}");
    out.line("};");
    out.line("static const tessaro_tree_structs_t mydecode_tree_structs ", context_.projUpper(),
             "_MAYBE_UNUSED = {&mydecode_reading, mydecode_tree_types, mydecode_tree_members};");
    // writeDecoder's generated bodies call this macro with the type's index.
    out.line("#define mydecode_struct(doc, cur, value, type) tessaro_tree_struct(&mydecode_tree_structs, type, doc, cur, value)");
    out.emptyLine();
    // The arrays' table refers to mydecode_tree_structs and the macros above, so it must follow
    // them, and it is written only when some array is tabled.
    if (arrayCount_ != 0)
        writeArrays(out);
}

void CTreeStructTables::writeDecoder(const CViewType& type, CTextBuffer& out) const
{
    out.line("MYDECODE_FUNCTION(", type.cName, ")");
    out.line("{");
    out.line("\treturn mydecode_struct(doc, cur, value, ", std::to_string(indexOf(type)), ");");
    out.line("}");
    out.emptyLine();
}
