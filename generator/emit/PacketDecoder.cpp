// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/PacketDecoder.h"

#include "generator/emit/EmitContext.h"
#include "generator/model/NameForms.h"
#include "generator/model/OperationWalk.h"
#include "generator/model/StableList.h"
#include "generator/emit/ExportedFunctions.h"
#include "generator/emit/Fragments.h"
#include "generator/emit/MetIndexes.h"
#include "generator/emit/PartsTogether.h"
#include "generator/emit/ResponseDecoders.h"
#include "generator/emit/StructStream.h"
#include "generator/emit/TextBuffer.h"
#include "generator/emit/TextSpool.h"
#include "generator/emit/TreeStructTables.h"
#include "generator/emit/UriPrefixes.h"
#include "generator/emit/WsSecurity.h"
#include "generator/emit/ValueDecoding.h"
#include "xml/OpenAddressTable.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

void lines(CTextBuffer& out, std::initializer_list<const char*> text)
{
    for (const char* line : text)
        out.line(line);
}

// How one part or header member is read from the node it stands on.
struct CValueAccess {
    enum Kind { Skip, Decode, Value };
    Kind kind = Skip;
    std::string access;               // the packet field
    const CStructMember* value = nullptr; // Value: the number or text member
    std::string_view typeName;        // Decode: the decode_ function's type, a name in the view
};

// A built-in element is held in its own struct, whose one member carries
// the value; a user type has its decoder.
CValueAccess accessOf(const CEmitContext& context, const CStructMember* member, std::string access)
{
    CValueAccess result;
    if (member == nullptr)
        return result;
    result.access = std::move(access);
    if (const CStructMember* value = carriedValue(*member)) {
        result.kind = CValueAccess::Value;
        result.value = value;
        if (value != member)
            result.access.append(".").append(value->cName);
    } else if (member->kind == CStructMember::Struct && !member->pointer && member->userType != nullptr &&
               context.layout().structOf(member->userType) != nullptr) {
        result.kind = CValueAccess::Decode;
        result.typeName = member->userType->cName;
    }
    return result;
}

// The message member of a part; null when the message struct has none.
const CStructMember* messageMember(const CStructDef* def, const CViewPart& part)
{
    if (def == nullptr)
        return nullptr;
    for (const CStructMember& member : def->members) {
        if (member.part == &part)
            return &member;
    }
    return nullptr;
}

// Where a block stands: in a run of parts read one after the other (cur
// moves to the next element first, a missing one fails the message, and so
// does a number or text part of another name, whose value would be lost),
// in such a run whatever names its elements carry (SOAP encoding's rpc
// accessors, which senders name loosely and whose order tells the parts),
// on the message's own element, or in a loop over the Header's elements
// that reads whichever names match.
enum class BlockMode { Positional, AnyName, OnElement, Matched };

// An anyType value's own xsi:type, kept beside it (its members stand where
// the value's does), also where the content is empty.
void writeOwnTypeRead(const CValueAccess& value, const std::string& in, CTextBuffer& out)
{
    const CStructMember& member = *value.value;
    if (member.typeName().empty())
        return;
    const std::string owner = value.access.substr(0, value.access.size() - member.cName.size());
    out.line(in, "if((result = mydecode_own_type(doc, cur, \"", value.access, "\", &", owner, member.typeName(), ", &", owner,
             member.typeNsName(), ")) != 0)");
    out.line(in, "\tgoto over;");
}

void writeValue(const CValueAccess& value, const std::string& in, CTextBuffer& out)
{
    // Content of xsd:anyType is kept as the markup it came as.
    const char* fetch = value.value->anyContent ? "mydecode_content(cur)" : "mymtom_text(doc, cur)";
    out.line(in, "if((key = ", fetch, ") != NULL){");
    const std::string& name = value.access; // the member as the caller reaches it: pk->...
    writeKeyConversion(*value.value, value.access, name, in + "\t", out);
    out.line(in, "\txmlFree(key);");
    out.line(in, "\tkey = NULL;");
    out.line(in, "\tif(result != 0)");
    out.line(in, "\t\tgoto over;");
    if (emptyTextFails(*value.value)) {
        out.line(in, "}else{");
        writeEmptyValueRefusal(out, name, in, "\t");
        out.line(in, "\tgoto over;");
    }
    out.line(in, "}");
    writeOwnTypeRead(value, in, out);
}

// The name and namespace a part's element carries: an element part's global
// element's, else the part's own name in no namespace.
struct CPartElement {
    std::string_view ns;
    std::string_view name;
};

CPartElement partElement(const CViewPart& part, std::string_view name)
{
    if (part.refKind == CViewPart::ElementRef && part.element != nullptr)
        return CPartElement{part.element->ns, part.element->name};
    return CPartElement{std::string_view(), name};
}

// A header element read in the Matched mode stands once.
void writeRepeatRefusal(const CValueAccess& value, const CPartElement& element, const std::string& in, CTextBuffer& out)
{
    out.line(in, "if(mydecode_repeated(cur)){");
    out.line(in, "\tresult = mydecode_refuse(doc, \"", value.access.empty() ? std::string(element.name) : value.access,
             "\", NULL, \"stands twice\");");
    out.line(in, "\tgoto over;");
    out.line(in, "}");
}

void writeBlock(const CValueAccess& value, const CPartElement& element, BlockMode mode, const std::string& in,
                CTextBuffer& out)
{
    const bool run = mode == BlockMode::Positional || mode == BlockMode::AnyName;
    const std::string part = value.access.empty() ? std::string(element.name) : value.access;
    if (run) {
        out.line(in, "cur = mydecode_element(cur);");
        out.line(in, "if(cur == NULL){");
        out.line(in, "\tresult = mydecode_fail_at(doc, ", cStringLiteral("the message ends before its part " + part), ", NULL);");
        out.line(in, "\tgoto over;");
        out.line(in, "}");
    }
    // The test of a block that is read only when the element's name matches.
    const auto writeTest = [&] {
        if (mode == BlockMode::AnyName) {
            out.line(in, "{");
            return;
        }
        out.line(in, "if(", namedTest(element.ns, element.name), "){");
        if (mode == BlockMode::Matched)
            writeRepeatRefusal(value, element, in + "\t", out);
    };
    if (value.kind == CValueAccess::Decode) {
        const std::string_view deeper = mode == BlockMode::Matched ? "\t" : "";
        if (mode == BlockMode::Matched)
            writeTest();
        out.line(in, deeper, "if((result = decode_", value.typeName, "_t(doc, cur, &", value.access, ")) != 0)");
        out.line(in, deeper, "\tgoto over;");
        if (mode == BlockMode::Matched)
            out.line(in, "}");
    } else if (value.kind == CValueAccess::Value) {
        writeTest();
        writeValue(value, in + "\t", out);
        if (mode == BlockMode::Positional) {
            out.line(in, "}else{");
            out.line(in, "\tresult = mydecode_fail_at(doc, ", cStringLiteral("the message's part " + part + " comes as"), ", cur);");
            out.line(in, "\tgoto over;");
        }
        out.line(in, "}");
    }
    if (mode != BlockMode::Matched)
        out.line(in, "cur = cur->next;");
}

// The element a header part carries in the Header.
CPartElement headerElement(const CViewPart& part)
{
    return partElement(part, part.name);
}

// The start of a function the reader calls back with the packet (pk) and
// where its reading stands (doc, and header where header is set): the
// name the function takes its arguments by, then its locals.
void writeCallbackHead(const CEmitContext& context, const std::string& head, bool header, CTextBuffer& out)
{
    const std::string& p = context.proj();
    out.line("static int ", p, "_proto_", head);
    out.line("{");
    out.line("\t", p, "_proto_packet_t\t*pk = (", p, "_proto_packet_t *)packet;");
    lines(out, {"\txmlDocPtr\tdoc = at->doc;", "\txmlChar\t\t*key = NULL;", "\tint\t\tresult = 0;"});
    if (header)
        out.line("\txmlNodePtr\theader = at->header;");
    out.emptyLine();
    out.line(header ? "\t(void)pk, (void)doc, (void)key, (void)header;" : "\t(void)pk, (void)doc, (void)key;");
}

// Whether a bound message names a soap:header part of its messages: the
// reader then has a header_part (writeHeaderPart).
bool hasHeaderParts(const CEmitContext& context)
{
    bool found = false;
    forEachBoundMessage(context.view(), [&](const CViewPortType&, const CViewOperation&, int, const CViewDirection& side) {
        for (const CHeaderPart& header : headerParts(side))
            found = found || header.part() != nullptr;
    });
    return found;
}

// Each soap:header part with a packet member, once, read from whichever
// child of the Header carries its name: the reader's header_part, which
// tells the entries of the service's header parts from any other. Nothing
// when the service has none (hasHeaderParts).
void writeHeaderPart(const CEmitContext& context, CTextBuffer& out)
{
    const CStructLayout& layout = context.layout();
    std::unordered_set<const CStructMember*> written;
    std::set<std::pair<std::string_view, std::string_view>> known; // every header part's element
    CTextBuffer blocks;
    forEachBoundMessage(context.view(), [&](const CViewPortType&, const CViewOperation&, int, const CViewDirection& side) {
        for (const CHeaderPart& header : headerParts(side)) {
            const CStructMember* member = layout.headerMember(header.message, header.partIndex);
            const CViewPart* part = header.part();
            if (part != nullptr)
                known.emplace(headerElement(*part).ns, headerElement(*part).name);
            if (member == nullptr || part == nullptr || !written.insert(member).second)
                continue;
            writeBlock(accessOf(context, member, "pk->" + std::string(member->cName)), headerElement(*part), BlockMode::Matched,
                       "\t", blocks);
        }
    });
    if (known.empty())
        return;
    // An entry no header part names, which this node must understand, fails the message.
    std::string understood;
    for (const auto& [ns, name] : known)
        understood.append(understood.empty() ? "" : " || ").append(namedTest(ns, name));
    out.line("//a Header entry cur: -1 when it is a header part of the service that does not decode, 1 for another of");
    out.line("//those, 0 for any other entry");
    writeCallbackHead(context, "header_part(void *packet, const tessaro_envelope_at_t *at, xmlNodePtr cur)", false, out);
    out.append(blocks.text());
    if (!blocks.empty())
        lines(out, {"over:", "\tif(key != NULL)", "\t\txmlFree(key);"});
    lines(out, {"\tif(result != 0)", "\t\treturn -1;"});
    out.line("\treturn ", understood, ";");
    lines(out, {"}", ""});
}

// The further header parts a message holds in its own struct, read from the
// Header once the Body has told which message it is.
void writeOwnHeaderParts(const CEmitContext& context, const CViewDirection& side, CTextBuffer& out)
{
    const CViewMessage& message = *side.message;
    const CStructDef* def = context.layout().structOf(&message);
    CTextBuffer blocks;
    for (const CHeaderPart& header : headerParts(side)) {
        const CViewPart* part = header.part();
        if (part == nullptr || context.layout().headerMember(header.message, header.partIndex) != nullptr ||
            header.message != &message)
            continue;
        const CStructMember* member = messageMember(def, *part);
        if (member != nullptr)
            writeBlock(accessOf(context, member, std::string("pk->msg.").append(message.cName) + "." + std::string(member->cName)),
                       headerElement(*part), BlockMode::Matched, "\t\t\t", blocks);
    }
    if (blocks.empty())
        return;
    out.line("\t\tfor(cur = header != NULL ? mydecode_element(header->xmlChildrenNode) : NULL; cur != NULL; cur = mydecode_element(cur->next)){");
    out.append(blocks.text());
    out.line("\t\t}");
}

// The parts of a message in order from where its test leaves cur; the
// parts soap:headers carry are read in the Header instead.
void writeParts(const CEmitContext& context, const CViewOperation& operation, const CViewDirection& side,
                CTextBuffer& out)
{
    const CViewMessage& message = *side.message;
    const CStructDef* def = context.layout().structOf(&message);
    const CListRun<CHeaderPart> headers = headerParts(side);
    const bool document = operation.style != CViewOperation::Rpc;
    const BlockMode run = !document && side.encoded ? BlockMode::AnyName : BlockMode::Positional;
    bool started = !document;
    bool first = true;
    for (const CViewPart& part : message.parts) {
        if (inHeader(part, headers))
            continue;
        if (!started && part.refKind != CViewPart::ElementRef)
            continue; // a document message starts at its first element
        started = true;
        const CStructMember* member = messageMember(def, part);
        const std::string_view xmlName = member != nullptr ? member->xmlName : std::string_view(part.name);
        std::string access;
        if (member != nullptr)
            access.append("pk->msg.").append(message.cName).append(".").append(member->cName);
        writeBlock(accessOf(context, member, std::move(access)), partElement(part, xmlName),
                   document && first ? BlockMode::OnElement : run, "\t\t", out);
        first = false;
    }
}

// The element a document message's Body starts with: its first element
// part that no soap:header carries; null when there is none.
const CViewElement* firstBodyElement(const CViewDirection& side)
{
    const CListRun<CHeaderPart> headers = headerParts(side);
    for (const CViewPart& part : side.message->parts) {
        if (!inHeader(part, headers) && part.refKind == CViewPart::ElementRef && part.element != nullptr)
            return part.element;
    }
    return nullptr;
}

// By key index: the SOAP versions a kind is bound in (bit 1: 1.1, bit 2: 1.2).
std::vector<int> versionsOfKinds(const CEmitContext& context)
{
    std::vector<int> versions(context.keys().keys().size());
    forEachBoundMessage(context.view(), [&](const CViewPortType&, const CViewOperation& operation, int direction,
                                            const CViewDirection&) {
        for (const CMessageKey* key : context.keys().keysOf(operation, direction))
            versions[key->index] |= operation.soapVersion == 12 ? 2 : 1;
    });
    return versions;
}

// A kind that only operations of the other SOAP version send is refused
// as a version mismatch.
void writeVersionTest(int versions, CTextBuffer& out)
{
    if (versions != 1 && versions != 2)
        return;
    out.line("\t\tif(pk->soap_version ", versions == 1 ? "==" : "!=", " 12){");
    out.line("\t\t\tpk->decode_fault = \"SOAP-ENV:VersionMismatch\";");
    out.line("\t\t\tresult = mydecode_fail_at(doc, \"no operation of the message's SOAP version takes\", cur);");
    out.line("\t\t\tgoto over;");
    out.line("\t\t}");
}

// Whether a message of the service is SOAP-encoded (its values may come by reference).
bool usesEncoding(const CEmitContext& context)
{
    bool encoded = false;
    forEachBoundMessage(context.view(), [&](const CViewPortType&, const CViewOperation&, int, const CViewDirection& side) {
        encoded = encoded || side.encoded;
    });
    return encoded;
}

// One kind of message the Body may start with, in the order the decoder
// tests them: the test of the element, and where it is read into.
struct CKindBlock {
    const CViewOperation& operation;
    const CViewDirection& side;
    const CMessageKey& key;
    // The element the Body starts with; null for an rpc wrapper, which the
    // key names. A large service holds thousands of kinds while the source
    // is written: the names are read through it, not held beside it.
    const CViewElement* bodyElement;
    // The key's other way (-1: none), and whether the kind is read into
    // that way's message: the test then asks the packet's direction.
    signed char other;
    bool second;
    bool rpc;

    // The local name the test asks of cur.
    std::string_view element() const { return bodyElement != nullptr ? std::string_view(bodyElement->name) : key.tagValue(); }
    // The namespace it asks: an rpc wrapper stands in the soap:body namespace
    // (the target namespace without one).
    std::string_view ns(const CEmitContext& context) const
    {
        if (bodyElement != nullptr)
            return bodyElement->ns;
        return side.bodyNamespace.empty() ? std::string_view(context.view().targetNamespace())
                                          : std::string_view(side.bodyNamespace);
    }
};
using CKindList = CStableList<CKindBlock>;

// The line "<head><test><tail>", the test the C condition on cur that tells
// the kind. Made where it is written (the thousands of kinds of a large
// service would hold their tests all at once), its pieces straight into out.
void writeKindTest(const CEmitContext& context, const CKindBlock& kind, std::string_view head, std::string_view tail,
                   CTextBuffer& out)
{
    const bool byWay = kind.other >= 0;
    const std::string way = byWay ? context.directionConstant(kind.other) : std::string();
    const std::string_view wayTest[] = {byWay ? "pk->msg_direction " : "", byWay ? (kind.second ? "== " : "!= ") : "", way,
                                        byWay ? " && " : ""};
    // The kind's tag constant names the element, unless the Body starts with another.
    if (kind.element() == kind.key.tagValue())
        out.line(head, wayTest[0], wayTest[1], wayTest[2], wayTest[3], "mydecode_named(cur, ", cStringLiteral(kind.ns(context)), ", ",
                 context.projUpper(), "_", kind.key.id, "_TAG)", tail);
    else
        out.line(head, wayTest[0], wayTest[1], wayTest[2], wayTest[3], namedTest(kind.ns(context), kind.element()), tail);
}

// The kinds in the decoder's order, found once for its passes over them.
// A large service has thousands: they stand in blocks, where a list grown by
// doubling would take up to twice their room in one piece and leave the
// pieces it outgrew free behind it in the heap, while the source is written.
CKindList kindBlocks(const CEmitContext& context)
{
    CKindList kinds;
    // By key index: the kinds read into the message of their first use, and
    // those read into the message of their other way.
    CMetIndexes written[2];
    forEachBoundMessage(context.view(), [&](const CViewPortType&, const CViewOperation& operation, int direction,
                                            const CViewDirection& side) {
        const CKeysOfUse keys = context.keys().keysOf(operation, direction);
        if (keys.empty())
            return;
        const bool rpc = operation.style == CViewOperation::Rpc;
        // A further soap:header part may be the message's first element
        // part: the message is known by the element its Body starts with,
        // and by that element's key where it has one.
        const CMessageKey* key = keys.front();
        const CViewElement* element = rpc ? nullptr : firstBodyElement(side);
        const std::string_view body = rpc ? key->tagValue() : element != nullptr ? element->name : std::string_view();
        if (body.empty())
            return;
        for (const CMessageKey* other : keys) {
            if (other->tagValue() == body)
                key = other;
        }
        // A kind whose request and response are different messages is read
        // into the message of the way it came.
        const int other = key->otherDirection();
        const bool second = other == direction && side.message == key->messages[other];
        if (!written[second ? 1 : 0].firstTime(key->index))
            return;
        kinds.push_back(CKindBlock{operation, side, *key, element, static_cast<signed char>(other), second, rpc});
    });
    return kinds;
}

// The one part of a message that no soap:header carries; null where it has none or more.
const CViewPart* onlyBodyPart(const CViewDirection& side)
{
    const CListRun<CHeaderPart> headers = headerParts(side);
    const CViewPart* only = nullptr;
    for (const CViewPart& part : side.message->parts) {
        if (inHeader(part, headers))
            continue;
        if (only != nullptr)
            return nullptr;
        only = &part;
    }
    return only;
}

// The block of most kinds, a document message of one element decoded whole (kind, namespace, type,
// the packet's member under msg), as a line of a macro defined for the run: text that repeats the
// same statements for thousands of kinds.
struct CCompactKind {
    std::string_view typeName;
    // "<message>.<member>", the packet's member under msg, in two names
    std::string_view message;
    std::string_view member;
};

// The compact form of a kind, where its block is that of the macro: empty typeName otherwise.
CCompactKind compactKindOf(const CEmitContext& context, const CKindBlock& kind)
{
    if (kind.rpc || kind.other >= 0 || kind.element() != kind.key.tagValue())
        return {};
    const CViewMessage& message = *kind.side.message;
    const CViewPart* only = onlyBodyPart(kind.side);
    if (only == nullptr || only->refKind != CViewPart::ElementRef)
        return {};
    const CStructMember* member = messageMember(context.layout().structOf(&message), *only);
    const CValueAccess access = accessOf(context, member, std::string());
    if (access.kind != CValueAccess::Decode)
        return {};
    return CCompactKind{access.typeName, message.cName, member->cName};
}

// The macro's expansion, as the full block would stand, into text (its room
// kept from kind to kind: thousands of kinds made it anew each).
void compactKindText(const CEmitContext& context, const CKindBlock& kind, const CCompactKind& compact, std::string& text)
{
    const std::string& P = context.projUpper();
    text.assign("\tif(mydecode_named(cur, ");
    appendStringLiteral(kind.ns(context), text);
    text.append(", ").append(P).append("_").append(kind.key.id.view()).append("_TAG)){\r\n");
    text.append("\t\tpk->msg_type = ").append(P).append("_PROTO_").append(kind.key.id.view()).append(";\r\n");
    text.append("\t\tif((result = decode_").append(compact.typeName).append("_t(doc, cur, &pk->msg.").append(compact.message).append(".").append(compact.member);
    text.append(")) != 0)\r\n\t\t\tgoto over;\r\n\t\tcur = cur->next;\r\n\t\tgoto over;\r\n\t}\r\n\r\n");
}

// The row of an rpc message's part for the support library's reading of
// parts (tessaro_tree_parts): a struct, or a number or text read by one
// call, its element named where the part is read by its position. Empty
// for a part of another kind, which keeps its block.
std::string partRow(const CEmitContext& context, const CTreeStructTables& tables, const CViewDirection& side,
                    const CViewPart& part, bool named)
{
    const CStructMember* member = messageMember(context.layout().structOf(side.message), part);
    if (member == nullptr)
        return std::string();
    const std::string in = std::string(side.message->cName).append(".").append(member->cName);
    const CValueAccess value = accessOf(context, member, "pk->msg." + in);
    const std::string m = value.access.substr(std::string_view("pk->msg.").size());
    if (value.kind == CValueAccess::Decode) {
        const std::string decode = tables.decodeOf(*member->userType);
        if (decode.empty())
            return std::string();
        return "\tMYDECODE_PART(" + m + ", NULL, NULL, STRUCT, INT, " + std::to_string(tables.indexOf(*member->userType)) +
            ", 0, " + decode + "),";
    }
    if (value.kind != CValueAccess::Value || !CTreeStructTables::valueTabled(*value.value))
        return std::string();
    const CPartElement element = partElement(part, member->xmlName);
    const std::string name = named ? cStringLiteral(element.name) + ", " + cStringLiteral(element.ns) : "NULL, NULL";
    const bool room = value.value->kind == CStructMember::Text && !value.value->pointer;
    return "\tMYDECODE_PART(" + m + ", " + name + ", " + CTreeStructTables::readingOf(*value.value) + ", -1, " +
        (room ? "MYDECODE_PART_ROOM(" + m + ")" : std::string("0")) + ", NULL),";
}

// The rows of an rpc message's parts, as writeParts reads them, appended
// to rows; false (rows as they were) where a part keeps its block.
bool appendPartRows(const CEmitContext& context, const CTreeStructTables& tables, const CKindBlock& kind,
                    std::vector<std::string>& rows)
{
    const CViewDirection& side = kind.side;
    const CListRun<CHeaderPart> headers = headerParts(side);
    const bool named = !side.encoded; // an encoded message's accessors go by their order
    const std::size_t before = rows.size();
    for (const CViewPart& part : side.message->parts) {
        if (inHeader(part, headers))
            continue;
        rows.push_back(partRow(context, tables, side, part, named));
        if (rows.back().empty()) {
            rows.resize(before);
            return false;
        }
    }
    return true;
}

void writeMessageRun(const CEmitContext& context, const CKindList& kinds, const CTreeStructTables& tables,
                     std::vector<std::string>& rows, CTextBuffer& out)
{
    const std::string& P = context.projUpper();
    // In a service of SOAP 1.1 alone the envelope's test says it all; a
    // service with SOAP 1.2 operations reads either envelope (a SOAP 1.1
    // version mismatch fault among them) and tests each kind.
    const bool soap12 = bindsSoapVersion(context.view(), 12);
    const std::vector<int> versions = soap12 ? versionsOfKinds(context) : std::vector<int>();
    // (the block's step past the element is left out: nothing reads cur after over)
    out.line("#define ", P, "_BODY_KIND(k, ns, T, m) if(mydecode_named(cur, ns, ", P, "_##k##_TAG)){ pk->msg_type = ", P,
             "_PROTO_##k; result = decode_##T##_t(doc, cur, &pk->msg.m); goto over; }");
    CTextBuffer block; // one kind's, in room that stays from kind to kind
    std::string compactText; // likewise, the block the macro would stand for
    const CUriPrefixes& uris = context.uriPrefixes();
    for (const CKindBlock& kind : kinds) {
        block.clear();
        writeKindTest(context, kind, "\tif(", "){", block);
        block.line("\t\tpk->msg_type = ", P, "_PROTO_", kind.key.id, ";");
        if (soap12)
            writeVersionTest(versions[kind.key.index], block);
        if (kind.rpc)
            block.line("\t\tcur = cur->xmlChildrenNode;");
        const std::size_t first = rows.size();
        if (kind.rpc && appendPartRows(context, tables, kind, rows)) {
            block.line("\t\tif((result = mydecode_parts(doc, cur, pk, ", std::to_string(first), ", ",
                       std::to_string(rows.size() - first), ")) != 0)");
            block.line("\t\t\tgoto over;");
        } else {
            writeParts(context, kind.operation, kind.side, block);
        }
        writeOwnHeaderParts(context, kind.side, block);
        block.line("\t\tgoto over;");
        block.line("\t}");
        block.emptyLine();
        // The macro stands only where its expansion is the block itself.
        const CCompactKind compact = compactKindOf(context, kind);
        bool macro = false;
        if (!compact.typeName.empty()) {
            compactKindText(context, kind, compact, compactText);
            macro = block.text() == compactText;
        }
        if (macro)
            out.line("\t", P, "_BODY_KIND(", kind.key.id, ", ", uris.literal(kind.ns(context)), ", ", compact.typeName, ", ",
                     compact.message, ".", compact.member, ")");
        else
            out.append(block.text());
    }
    out.line("#undef ", P, "_BODY_KIND");
}

// Where a kind's message is read item by item: a message of one Body part
// (a document's element, an rpc wrapper's first element) whose type reads
// its children apart (decodedItemByItem), its struct held in the packet.
// Empty otherwise.
struct CItemRun {
    std::string typeName; // the T of decode_T_item
    std::string access;   // the packet's member
    std::string shape;    // a SOAP array's member as its shape's failure names it; empty for another type
    bool byText = false;  // its items are numbers or texts (readFromItemText)
};

// The message member a kind's message is read into item by item; null
// where it is not read so. The test of the item stream's chain, which
// makes none of CItemRun's texts.
const CStructMember* itemMemberOf(const CEmitContext& context, const CKindBlock& kind)
{
    const CViewPart* only = onlyBodyPart(kind.side);
    if (only == nullptr || (!kind.rpc && only->refKind != CViewPart::ElementRef))
        return nullptr;
    const CStructMember* member = messageMember(context.layout().structOf(kind.side.message), *only);
    if (member == nullptr || accessOf(context, member, std::string()).kind != CValueAccess::Decode)
        return nullptr;
    const CStructDef* typeDef = context.layout().structOf(member->userType);
    return typeDef != nullptr && decodedItemByItem(*member->userType, *typeDef) ? member : nullptr;
}

CItemRun itemRunOf(const CEmitContext& context, const CKindBlock& kind)
{
    const CStructMember* member = itemMemberOf(context, kind);
    if (member == nullptr)
        return {};
    const CViewMessage& message = *kind.side.message;
    const CViewType& type = *member->userType;
    const CStructDef* typeDef = context.layout().structOf(&type);
    CItemRun run{std::string(type.cName), std::string("pk->msg.").append(message.cName).append(".").append(member->cName),
                 std::string(), readFromItemText(*typeDef)};
    if (type.soapArray)
        run.shape.append(context.proj()).append("_").append(type.cName).append("_t.").append(typeDef->members.front().cName);
    return run;
}

// How the reader reads one kind's items: in the kind's element, or (rpc)
// in the wrapper's first element, whatever its name.
void writeItemRun(const CItemRun& run, bool rpc, const std::string& indent, CTextBuffer& out)
{
    if (!run.shape.empty())
        out.line(indent, "mystream_shaped(reader, \"", run.shape, "\", decode_", run.typeName, "_end);");
    if (run.byText)
        out.line(indent, "mystream_by_text(reader);");
    out.line(indent, "return mystream_items(reader, ", rpc ? "1" : "0", ", decode_", run.typeName, "_item, &", run.access, ");");
}

// A kind's lines in the kind function of a reading without the whole tree:
// the reading's number for the kind (the index of its table; 0 for a
// reading without tables), -1 where it does not take it, and the kind's
// lines at indent where it does.
struct CStreamKinds {
    std::function<int(const CKindBlock&)> takes;
    std::function<void(const CKindBlock&, const std::string& indent, CTextBuffer& out)> write;
};

// The kinds tested in the decoder's order on the Body's first element, up
// to the last one the reading takes: a message of a kind before it that the
// reading does not take is the tree's. Whether each kind is taken is settled
// before any of the chain is written, so the chain goes straight into the
// text that holds it: held aside, a large service's chain cost its size again.
struct CKindChain {
    const CKindList& kinds;
    const CStreamKinds& reading;
    std::vector<int> numbers;            // by the kinds' position: what takes gave
    std::size_t end = 0;                 // one past the last kind taken; 0 when it takes none
    // The local names the taken kinds' tests ask, each once: the position of
    // the first kind that asks it (a name read through its kind is a quarter
    // of the room a view of it takes).
    std::vector<std::uint32_t> firstOfNames;

    bool taken(std::size_t k) const { return numbers[k] >= 0; }
};

// The names a chain has met, by their views: every kind has a name (kinds
// without one are not listed), so an empty slot is a free one.
struct CNameSlotTraits {
    static bool isFree(std::string_view slot) { return slot.data() == nullptr; }
    static std::size_t hashOf(std::string_view slot) { return std::hash<std::string_view>()(slot); }
};

CKindChain kindChain(const CKindList& kinds, const CStreamKinds& reading)
{
    CKindChain chain{kinds, reading, std::vector<int>(kinds.size()), 0, {}};
    // Searching the names for each kind grew with the square of the kinds, and
    // a node-based set took a heap call per name.
    // Made once, at the first kind taken, with room for every kind.
    std::size_t room = 1;
    while (room < 2 * kinds.size())
        room *= 2;
    OpenAddressTable<std::string_view, CNameSlotTraits> named;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        chain.numbers[k] = reading.takes(kinds[k]);
        if (!chain.taken(k))
            continue;
        chain.end = k + 1;
        const std::string_view name = kinds[k].element();
        named.makeRoomForOneMore(room);
        const std::size_t slot = named.probe(CNameSlotTraits::hashOf(name), [name](std::string_view held) { return held == name; });
        if (CNameSlotTraits::isFree(named[slot])) {
            named.fill(slot, name);
            chain.firstOfNames.push_back(static_cast<std::uint32_t>(k));
        }
    }
    return chain;
}

void writeKindChain(const CEmitContext& context, const CKindChain& chain, CTextBuffer& out)
{
    const std::string& P = context.projUpper();
    const bool soap12 = bindsSoapVersion(context.view(), 12);
    const std::vector<int> versions = soap12 ? versionsOfKinds(context) : std::vector<int>();
    for (std::size_t k = 0; k < chain.end; ++k) {
        const CKindBlock& kind = chain.kinds[k];
        writeKindTest(context, kind, k == 0 ? "\tif(" : "\telse if(", "){", out);
        if (chain.taken(k)) {
            out.line("\t\tpk->msg_type = ", P, "_PROTO_", kind.key.id, ";");
            // A kind of one SOAP version met in the other's envelope is the tree's to refuse.
            const int bound = soap12 ? versions[kind.key.index] : 3;
            if (bound != 3) {
                out.line("\t\tif(pk->soap_version ", bound == 1 ? "!=" : "==", " 12){");
                chain.reading.write(kind, "\t\t\t", out);
                out.line("\t\t}");
            } else {
                chain.reading.write(kind, "\t\t", out);
            }
        }
        out.line("\t}");
    }
}

// One reading without the whole tree, as the reader (tessaro_envelope_read.h)
// calls it: its kind function "<proj>_proto_<name>_kind(reader, cur)" and
// the names its glance looks for, "<proj>_<name>_names".
struct CStreamEntry {
    const char* name;
    const char* readerType;
    const char* what; // what the kind function sets, in its comment
};

// The local names of the Body's first elements whose messages a reading
// takes, which its glance looks for: "<proj>_<name>_names".
void writeStreamNames(const CEmitContext& context, const char* name, const CKindChain& chain, CTextBuffer& out)
{
    out.line("//the local names of the Body's first elements whose messages the reading takes");
    out.line("static const char *const ", context.proj(), "_", name, "_names[] = {");
    std::string literal; // its room kept from name to name
    for (const std::uint32_t first : chain.firstOfNames)
        out.line("\t", cStringLiteral(chain.kinds[first].element(), literal), ",");
    lines(out, {"\tNULL", "};", ""});
}

// The kind function of a reading over the chain, and the names its glance
// looks for.
void writeStreamEntry(const CEmitContext& context, const CStreamEntry& entry, const CKindChain& chain, CTextBuffer& out)
{
    const std::string& p = context.proj();
    out.line("//the kind of the message whose Body's first element is cur, and ", entry.what, ":");
    out.line("//0 where the reading takes the message, else 1");
    out.line("static int ", p, "_proto_", entry.name, "_kind(", entry.readerType, " *reader, xmlNodePtr cur)");
    out.line("{");
    out.line("\t", p, "_proto_packet_t\t*pk = (", p, "_proto_packet_t *)reader->packet;");
    lines(out, {"", "\tpk->soap_version = mydecode_version(cur->parent);"});
    writeKindChain(context, chain, out);
    lines(out, {"\treturn 1;", "}", ""});
    writeStreamNames(context, entry.name, chain, out);
}

// The reading of a message item by item, where the service has messages of
// items: only a message that starts with one of those is read so; any other
// goes to the tree. Nothing when the chain takes no kind.
void writeItemStream(const CEmitContext& context, const CKindChain& chain, CTextBuffer& out)
{
    if (chain.end == 0)
        return;
    writeFragment(context, CFragment::ItemStream, out);
    out.emptyLine();
    // An encoded message may give any element an id.
    writeStreamEntry(context, {"stream", "mystream_t", "how the reader reads its items"}, chain, out);
}

// Where a kind's message is read straight into its struct: a message of
// one Body part and no soap:header parts, a document message's a literal
// element, an rpc message's the wrapper's first element, of a type the
// struct stream reads. A message of items it reads too, and first: it
// builds no item's tree, so the item stream only gets what the struct
// stream leaves, a SOAP array of numbers or texts, whose items it reads
// from their bytes. The index of its type's table; -1 otherwise.
int structRunOf(const CEmitContext& context, const CKindBlock& kind, CStructStream& tables)
{
    if ((!kind.rpc && kind.side.encoded) || !headerParts(kind.side).empty())
        return -1;
    const CViewMessage& message = *kind.side.message;
    if (message.parts.size() != 1 || (!kind.rpc && message.parts.front().refKind != CViewPart::ElementRef))
        return -1;
    const CStructMember* member = messageMember(context.layout().structOf(&message), message.parts.front());
    if (member == nullptr || member->userType == nullptr || accessOf(context, member, std::string()).kind != CValueAccess::Decode)
        return -1;
    const CStructDef* def = context.layout().structOf(member->userType);
    if (def != nullptr && member->userType->soapArray && !def->members.empty() && !def->members.front().userType)
        return -1;
    return tables.add(*member->userType);
}

// The struct stream's table of kinds (tessaro_envelope_kind_t), in the
// decoder's order up to the last kind it takes: one it does not take is
// the tree's.
void writeStructKinds(const CEmitContext& context, const CKindChain& chain, CTextBuffer& out)
{
    const std::string& p = context.proj();
    const bool soap12 = bindsSoapVersion(context.view(), 12);
    const std::vector<int> versions = soap12 ? versionsOfKinds(context) : std::vector<int>();
    out.line("//the messages the struct stream reads, in the order the Body's first element is tested for them: its");
    out.line("//namespace and name, the packet's way it asks, its kind and versions, part, struct and the struct's place");
    // The row of a kind taken whose element its tag constant names: the namespace, the kind, the way,
    // versions, part and struct, and the struct's member under the packet's msg.
    const std::string& P = context.projUpper();
    out.line("#define ", P, "_STRUCT_KIND(ns, k, w, v, part, t, m) {ns, ", P, "_##k##_TAG, w, ", P, "_PROTO_##k, v, part, t, offsetof(", p,
             "_proto_packet_t, msg.m)}");
    out.line("static const tessaro_envelope_kind_t\t", p, "_struct_kinds[] = {");
    const CUriPrefixes& uris = context.uriPrefixes();
    const std::string directions[] = {context.directionConstant(0), context.directionConstant(1)};
    // The rows are written piece by piece: thousands of kinds made each
    // piece a string of its own.
    for (std::size_t k = 0; k < chain.end; ++k) {
        const CKindBlock& kind = chain.kinds[k];
        const bool tagged = kind.element() == kind.key.tagValue();
        const std::string_view way[] = {kind.other < 0 || kind.second ? "" : "-",
                                        kind.other < 0 ? std::string_view("0") : std::string_view(directions[kind.other == 0 ? 0 : 1])};
        const auto writeRowHead = [&] {
            out.append("\t{", cStringLiteral(kind.ns(context)), ", ");
            if (tagged)
                out.append(P, "_", kind.key.id, "_TAG");
            else
                out.append(cStringLiteral(kind.element()));
            out.append(", ", way[0], way[1]);
        };
        if (!chain.taken(k)) {
            writeRowHead();
            out.line(", 0, 0, 0, 0, 0},");
            continue;
        }
        const CViewMessage& message = *kind.side.message;
        const CStructMember* member = messageMember(context.layout().structOf(&message), message.parts.front());
        if (tagged) {
            out.append("\t", P, "_STRUCT_KIND(", uris.literal(kind.ns(context)), ", ", kind.key.id, ", ", way[0], way[1]);
        } else {
            writeRowHead();
            out.append(", ", P, "_PROTO_", kind.key.id);
        }
        out.append(", ", std::to_string(soap12 ? versions[kind.key.index] : 3), ", ", !kind.rpc ? "-1" : kind.side.encoded ? "1" : "0", ", ",
                   std::to_string(chain.numbers[k]));
        if (tagged)
            out.line(", ", message.cName, ".", member->cName, "),");
        else
            out.line(", offsetof(", p, "_proto_packet_t, msg.", message.cName, ".", member->cName, ")},");
    }
    lines(out, {"\t{NULL, NULL, 0, 0, 0, 0, 0, 0}", "};"});
    out.line("#undef ", P, "_STRUCT_KIND");
    out.emptyLine();
}

// The reading of document messages straight into their structs, where the
// service has such messages: only a message that starts with one the
// stream reads is read so; any other goes to the tree. Nothing when the
// chain takes no kind.
void writeStructStream(const CEmitContext& context, const CKindChain& chain, CStructStream& tables, CTextBuffer& out)
{
    if (chain.end == 0)
        return;
    tables.write(out);
    writeStructKinds(context, chain, out);
    writeStreamNames(context, "struct_stream", chain, out);
}

// The two readings without the whole tree, worked out before any of the
// decoder is written: the decoder's head writes them, and its body needs only
// to know which the service has, so that the two are written side by side.
class CDecoderStreams {
public:
    CDecoderStreams(const CEmitContext& context, const CKindList& kinds)
        : structTables_(context),
          // Every table is added while the kinds are taken, before the tables are written.
          // Its kinds go in a table (writeStructKinds), not in a function.
          structReading_{[&context, this](const CKindBlock& kind) { return structRunOf(context, kind, structTables_); },
                         [](const CKindBlock&, const std::string&, CTextBuffer&) {}},
          itemReading_{[&context](const CKindBlock& kind) { return itemMemberOf(context, kind) != nullptr ? 0 : -1; },
                       [&context](const CKindBlock& kind, const std::string& indent, CTextBuffer& lines) {
                           writeItemRun(itemRunOf(context, kind), kind.rpc, indent, lines);
                       }},
          structs_(kindChain(kinds, structReading_)), items_(kindChain(kinds, itemReading_))
    {
    }
    CDecoderStreams(const CDecoderStreams&) = delete;
    CDecoderStreams& operator=(const CDecoderStreams&) = delete;

    bool readsStructs() const { return structs_.end != 0; }
    bool readsItems() const { return items_.end != 0; }
    void writeStructs(const CEmitContext& context, CTextBuffer& out) { writeStructStream(context, structs_, structTables_, out); }
    void writeItems(const CEmitContext& context, CTextBuffer& out) const { writeItemStream(context, items_, out); }

private:
    CStructStream structTables_;
    const CStreamKinds structReading_;
    const CStreamKinds itemReading_;
    const CKindChain structs_; // refers to structReading_
    const CKindChain items_;   // refers to itemReading_
};

// The messages that stand in an empty Body, per direction (requests, then
// responses), each with the soapActions of its operations (one per binding
// that sends it with an action of its own) and the SOAP versions it is bound
// in (bit 1: 1.1, bit 2: 1.2).
struct CEmptyBody {
    std::string id;
    std::vector<std::string> actions;
    int versions = 0;
};

std::vector<std::vector<CEmptyBody>> emptyBodies(const CEmitContext& context)
{
    std::vector<std::vector<CEmptyBody>> bodies(2);
    std::map<std::size_t, std::pair<std::size_t, std::size_t>> placed; // key index -> direction, position
    forEachBoundMessage(context.view(), [&](const CViewPortType&, const CViewOperation& operation, int direction,
                                            const CViewDirection&) {
        for (const CMessageKey* key : context.keys().keysOf(operation, direction)) {
            if (!key->emptyBody())
                continue;
            const auto at = placed.try_emplace(key->index, static_cast<std::size_t>(direction),
                                               bodies[static_cast<std::size_t>(direction)].size());
            if (at.second)
                bodies[at.first->second.first].push_back(CEmptyBody{context.projUpper() + "_PROTO_" + std::string(key->id), {}, 0});
            CEmptyBody& body = bodies[at.first->second.first][at.first->second.second];
            const std::string action(operation.soapAction);
            if (std::find(body.actions.begin(), body.actions.end(), action) == body.actions.end())
                body.actions.push_back(action);
            body.versions |= operation.soapVersion == 12 ? 2 : 1;
        }
    });
    return bodies;
}

bool needsActionTest(const std::vector<std::vector<CEmptyBody>>& bodies)
{
    return bodies[0].size() > 1 || bodies[1].size() > 1;
}

// The test that an empty Body's action names a candidate: any of its actions.
std::string actionTest(const CEmptyBody& candidate)
{
    std::string test;
    for (const std::string& action : candidate.actions)
        test.append(test.empty() ? "" : " || ").append("mydecode_action(buffer, header_end, " + cStringLiteral(action) + ")");
    return test;
}

// In a service of both SOAP versions, an empty Body of a kind that only
// operations of the other version take is a version mismatch, as any other
// message is: "pk->msg_type == A || ..." for the kinds of one version only.
void writeEmptyVersionTest(const std::vector<CEmptyBody>& candidates, CTextBuffer& out)
{
    std::string only[2]; // kinds bound in SOAP 1.1 alone, in SOAP 1.2 alone
    for (const CEmptyBody& candidate : candidates) {
        if (candidate.versions == 1 || candidate.versions == 2) {
            std::string& kinds = only[candidate.versions - 1];
            kinds.append(kinds.empty() ? "" : " || ").append("pk->msg_type == " + candidate.id);
        }
    }
    std::string test;
    if (!only[0].empty())
        test = "(pk->soap_version == 12 && (" + only[0] + "))";
    if (!only[1].empty())
        test.append(test.empty() ? "" : " || ").append("(pk->soap_version != 12 && (" + only[1] + "))");
    if (test.empty())
        return;
    out.line("\t\tif(", test, "){");
    out.line("\t\t\tpk->decode_fault = \"SOAP-ENV:VersionMismatch\";");
    out.line("\t\t\tresult = mydecode_fail_at(doc, \"no operation of the message's SOAP version takes an empty Body\", NULL);");
    out.line("\t\t\tgoto over;");
    out.line("\t\t}");
}

// Which message an empty Body is: a request (the first line is no status
// line) or a response of an operation whose message stands so; among
// several the one whose soapAction the SOAPAction line (SOAP 1.2: the
// action parameter) names, else the first of the message's SOAP version.
void writeEmptyBody(const CEmitContext& context, CTextBuffer& out)
{
    const std::vector<std::vector<CEmptyBody>> bodies = emptyBodies(context);
    const bool soap12 = bindsSoapVersion(context.view(), 12);
    for (std::size_t direction = 0; direction < 2; ++direction) {
        const std::vector<CEmptyBody>& candidates = bodies[direction];
        if (candidates.empty())
            continue;
        out.line(std::string("\tif(cur == NULL && strncmp(buffer, \"HTTP\", 4) ") + (direction == 0 ? "!=" : "==") +
                 " 0){");
        const std::string indent = candidates.size() > 1 ? "\t\t\t" : "\t\t";
        for (std::size_t i = 0; candidates.size() > 1 && i < candidates.size(); ++i) {
            out.line("\t\t" + std::string(i > 0 ? "else " : "") + "if(" + actionTest(candidates[i]) + ")");
            out.line(indent, "pk->msg_type = ", candidates[i].id, ";");
        }
        const auto first12 = std::find_if(candidates.begin(), candidates.end(),
                                          [](const CEmptyBody& candidate) { return (candidate.versions & 2) != 0; });
        if (candidates.size() > 1 && first12 != candidates.end() && first12->id != candidates.front().id) {
            out.line("\t\telse if(pk->soap_version == 12)");
            out.line(indent, "pk->msg_type = ", first12->id, ";");
        }
        if (candidates.size() > 1)
            out.line("\t\telse");
        out.line(indent, "pk->msg_type = ", candidates.front().id, ";");
        if (soap12)
            writeEmptyVersionTest(candidates, out);
        out.line("\t\tgoto over;");
        out.line("\t}");
    }
}

// A fixed message kind: the header's enumeration has it only when the
// service has operations.
std::string fixedKind(const CEmitContext& context, const std::string& kind, const char* value)
{
    return context.keys().hasOperations() ? context.projUpper() + "_PROTO_" + kind : std::string(value);
}

// Which readings the decoder's table names: the struct stream, the item
// stream, the header parts.
struct CDecoderReadings {
    bool structs = false;
    bool items = false;
    bool headerParts = false;
};

// The decoder's head: the fragments it calls, and its readings without the whole tree.
void writeDecoderHead(const CEmitContext& context, CDecoderStreams& streams, CTextBuffer& out)
{
    writeFragment(context, CFragment::EnvelopeReader, out);
    writeFragment(context, CFragment::MtomReader, out);
    writeWsSecurityReader(context, out);
    writeFragment(context, CFragment::WsaReader, out);
    out.emptyLine();
    if (needsActionTest(emptyBodies(context))) {
        // The line is read in the head as it came: a packet keeps only the
        // first few header lines, each cut at its length.
        const bool soap12 = bindsSoapVersion(context.view(), 12);
        out.line("//whether the SOAPAction line of the head (its first head_len bytes) names action, whole");
        out.line(soap12 ? "//(blanks and quotes around it aside), or the action parameter of its Content-Type"
                        : "//(blanks and quotes around it aside)");
        out.line("static int mydecode_action(const char *head, size_t head_len, const char *action)");
        lines(out, {"{", soap12 ? "\tsize_t\t\tlength = strlen(action), param_len;" : "\tsize_t\t\tlength = strlen(action);",
                    "\tconst char\t*line, *next, *value, *end;", "",
                    "\tfor(line = head; line < head + head_len; line = next){",
                    "\t\tnext = (const char *)memchr(line, '\\n', (size_t)(head + head_len - line));",
                    "\t\tnext = next == NULL ? head + head_len : next + 1;"});
        if (soap12)
            lines(out, {"\t\tif((size_t)(next - line) > 13 && xmlStrncasecmp((const xmlChar *)line, (const xmlChar *)\"Content-Type:\", 13) == 0){",
                        "\t\t\tfor(end = next; end > line + 13 && (end[-1] == '\\r' || end[-1] == '\\n'); end--)", "\t\t\t\t;",
                        "\t\t\tvalue = mydecode_param(line + 13, (size_t)(end - line - 13), \"action\", &param_len);",
                        "\t\t\tif(value != NULL && param_len == length && strncmp(value, action, length) == 0)",
                        "\t\t\t\treturn 1;", "\t\t}"});
        lines(out, {
                    "\t\tif((size_t)(next - line) < 11 || xmlStrncasecmp((const xmlChar *)line, (const xmlChar *)\"SOAPAction:\", 11) != 0)",
                    "\t\t\tcontinue;", "\t\tvalue = line + 11;", "\t\tend = next;",
                    "\t\twhile(value < end && (*value == ' ' || *value == '\\t' || *value == '\"'))", "\t\t\tvalue++;",
                    "\t\twhile(end > value && strchr(\" \\t\\r\\n\\\"\", end[-1]) != NULL)", "\t\t\tend--;",
                    "\t\tif((size_t)(end - value) == length && strncmp(value, action, length) == 0)", "\t\t\treturn 1;",
                    "\t}", "\treturn 0;", "}", ""});
    }
    streams.writeStructs(context, out);
    streams.writeItems(context, out);
    writeHeaderPart(context, out);
}

// The reader's empty_body: which message an empty Body stands for, where
// one does. False when none does.
bool writeEmptyBodyCallback(const CEmitContext& context, CTextBuffer& out)
{
    CTextBuffer run;
    writeEmptyBody(context, run);
    if (run.empty())
        return false;
    out.line("//an empty Body: 1 where it stands for a message of the service, *out whether it decodes");
    writeCallbackHead(context, "empty_body(void *packet, const tessaro_envelope_at_t *at, int *out)", false, out);
    lines(out, {"\tconst char\t*buffer = at->buffer;", "\tsize_t\t\theader_end = at->header_end;",
                "\txmlNodePtr\tcur = NULL;", "", "\t(void)header_end;"});
    out.append(run.text());
    lines(out, {"\treturn 0;", "over:", "\t*out = result;", "\treturn 1;", "}", ""});
    return true;
}

// The rows of the rpc messages' parts the body reads by the support
// library's reading, and mydecode_parts(doc, cur, pk, first, count) that
// reads count of them from first.
void writePartRows(const CEmitContext& context, const std::vector<std::string>& rows, CTextBuffer& out)
{
    if (rows.empty())
        return;
    const std::string packet = context.proj() + "_proto_packet_t";
    out.line("//the parts of rpc messages, each read from the next element (tessaro_tree_struct.h)");
    out.line("#define MYDECODE_PART(m, name, ns, read, form, type, size, decode) {name, ns, \"pk->msg.\" #m, \\");
    out.line("\tTESSARO_TREE_READ_##read, TESSARO_TREE_##form, type, 0, offsetof(", packet,
             ", msg.m), size, TESSARO_TREE_NO_FLAG, TESSARO_TREE_NO_FLAG, decode}");
    out.line("#define MYDECODE_PART_ROOM(m) sizeof(((", packet, " *)0)->msg.m)");
    out.line("static const tessaro_tree_member_t mydecode_part_rows[] = {");
    for (const std::string& row : rows)
        out.line(row);
    out.line("};");
    out.line("#define mydecode_parts(doc, cur, pk, first, count) \\");
    out.line("\ttessaro_tree_parts(&mydecode_tree_structs, mydecode_part_rows + (first), count, doc, cur, pk)");
    out.emptyLine();
}

// The reader's body, fault and free_packet, its table, and the decoder
// the rest of the source calls.
void writeDecoderBody(const CEmitContext& context, const CKindList& kinds, const CDecoderReadings& readings,
                      CTextBuffer& out)
{
    const std::string& p = context.proj();
    const bool emptyBody = writeEmptyBodyCallback(context, out);
    const CTreeStructTables tables(context);
    std::vector<std::string> rows;
    // The run grows with the service's messages (a megabyte on the largest)
    // and follows the rows it adds to: it waits in a temporary file, not in
    // memory, while they are written.
    CTextSpool run;
    {
        CTextBuffer text(run.sink());
        writeMessageRun(context, kinds, tables, rows, text);
    }
    writePartRows(context, rows, out);
    out.line("//the Body's element cur: 1 where it starts a message of the service, *out whether it decodes");
    writeCallbackHead(context, "body(void *packet, const tessaro_envelope_at_t *at, xmlNodePtr cur, int *out)", true, out);
    out.emptyLine();
    run.writeTo(out);
    lines(out, {"\treturn 0;"});
    if (!kinds.empty())
        lines(out, {"over:", "\tif(key != NULL)", "\t\txmlFree(key);"});
    lines(out, {"\t*out = result;", "\treturn 1;", "}", ""});
    out.line("//a Fault into the packet: 0, else -1");
    out.line("static int ", p, "_proto_fault(void *packet, xmlNodePtr cur)");
    out.line("{");
    out.line("\t", p, "_proto_packet_t\t*pk = (", p, "_proto_packet_t *)packet;");
    lines(out, {"", "\treturn pk->soap_version == 12 ? mydecode_fault(cur, &pk->msg.soap_fault, 1) : decode_soap_fault_msg_t(cur->doc, cur, &pk->msg.soap_fault);",
                "}", ""});
    out.line("static void ", p, "_proto_free(void *packet)");
    out.line("{");
    out.line("\t", p, "_free_proto_packet((", p, "_proto_packet_t *)packet);");
    lines(out, {"}", ""});
    const std::string at = "offsetof(" + p + "_proto_packet_t, ";
    const std::string room = "TESSARO_ENVELOPE_ROOM(" + p + "_proto_packet_t, ";
    out.line("//what the support library's reader (tessaro_envelope_read.h) knows of the packet and the messages");
    out.line("static const tessaro_envelope_project_t\t", p, "_envelope = {&mydecode_limits, &mymtom_limits, ", at, "msg_direction), ",
             room, "boundary_part),");
    out.line("\t", at, "msg_type), ", room, "msg), ", at, "attachment), ", at, "attachment_length), ", room, "decode_error),");
    out.line("\t", at, "decode_fault), ", at, "soap_version), ", room, "not_understood), ", at, "understood), ", at, "wsse),");
    out.line("\t", context.directionConstant(0), ", ", context.directionConstant(1), ", ", fixedKind(context, "SOAP_FAULT", "0x2"), ", ",
             bindsSoapVersion(context.view(), 12) ? "1" : "0", ", ", usesEncoding(context) ? "1" : "0", ",");
    if (readings.structs)
        out.line("\ttessaro_envelope_structs, ", p, "_struct_kinds, ", p, "_struct_stream_names, mysax_types, mysax_members,");
    else
        out.line("\tNULL, NULL, NULL, NULL, NULL,");
    if (readings.items)
        out.line("\ttessaro_envelope_items, ", p, "_proto_stream_kind, ", p, "_stream_names, ", usesEncoding(context) ? "1" : "0",
                 ", mydecode_namespaces,");
    else
        out.line("\tNULL, NULL, NULL, 0, mydecode_namespaces,");
    out.line("\t", readings.headerParts ? p + "_proto_header_part" : std::string("NULL"), ", ", p, "_wsa_read, ",
             emptyBody ? p + "_proto_empty_body" : std::string("NULL"), ", ", p, "_proto_body, ", p, "_proto_fault, ", p, "_proto_free};");
    out.emptyLine();
    out.line("//the SOAP message of one HTTP message, what the reader found of its head given or NULL (see tessaro_envelope_read)");
    out.line("static int ", p, "_proto_decoder(char *buffer, ", p, "_proto_packet_t *pk, tessaro_size_t buffer_len, ",
             "const tessaro_http_head_found_t *head, tessaro_usec_t deadline, struct mymtom_room_t *room)");
    out.line("{");
    out.line("\treturn tessaro_envelope_read(&", p, "_envelope, buffer, pk, buffer_len, head, deadline, room);");
    lines(out, {"}", ""});
}

// The header lines and the status of a message, then its SOAP message. A
// fault is decoded whatever the status; any other answer with a status
// other than 200 is kept as an HTTP message.
void writeUnpack(const CEmitContext& context, CTextBuffer& out)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    out.line("//the header lines of a message, the first ", P, "_MAX_HTTP_HEADER_NUM whose name and value fit whole (one");
    out.line("//that does not is left out, never cut: a server's function finds it whole with ", p, "_http_header);");
    out.line("//-1 when it has no first line");
    out.line("static int ", p, "_proto_headers(char *buffer, ", p, "_proto_packet_t *pk)");
    lines(out, {"{", "\ttessaro_http_field_rooms_t\trooms = http_field_rooms(pk);", "",
                "\treturn tessaro_http_fields_read(buffer, &rooms, &pk->http_headers_count);", "}", ""});

    out.line("//the message buffer[0..buffer_len) into pk, its SOAP message decoded by the deadline (negative: none);");
    out.line("//head and room as the decoder takes them");
    out.line("static int ", p, "_proto_unpack_by(char *buffer, tessaro_size_t buffer_len, ", p,
             "_proto_packet_t *pk, const tessaro_http_head_found_t *head, tessaro_usec_t deadline, struct mymtom_room_t *room)");
    lines(out, {"{", "\tint resp_code, result;", "\tchar temp[10];", "\tchar *beginindex, *endindex;"});
    out.line("\tchar why[", P, "_MAX_DECODE_ERROR_LEN+1];");
    lines(out, {"",
                "\tbeginindex = strstr(buffer, \" \");", "\tif(beginindex == NULL)", "\t\treturn -1;",
                "\tendindex = strstr(beginindex+1, \" \");", "\tif(endindex == NULL)", "\t\treturn -1;", "",
                "\tif(strncmp(buffer, \"HTTP\", 4) == 0){",
                "\t\tmydecode_copy(temp, sizeof(temp), beginindex, endindex - beginindex);", "",
                "\t\tresp_code = strtoul(temp, NULL, 10);", "", "\t\tif(resp_code != 200){",
                "\t\t\t//a SOAP fault comes with any status, 500 as a rule"});
    out.line("\t\t\tresult = " + p + "_proto_decoder(buffer, pk, buffer_len, head, deadline, room);");
    out.line("\t\t\tif(room != NULL)");
    out.line("\t\t\t\tbuffer = room->text;");
    out.line("\t\t\tif(result == 0 && pk->msg_type == " + fixedKind(context, "SOAP_FAULT", "0x2") + ")");
    out.line("\t\t\t\treturn ", p, "_proto_headers(buffer, pk);");
    out.line("\t\t\t//why the body is no fault stays beside the status");
    out.line("\t\t\tmemcpy(why, pk->decode_error, sizeof(why));");
    out.line("\t\t\t", p, "_free_proto_packet(pk);");
    out.line("\t\t\ttessaro_packet_empty(&", p, "_packet_layout, pk, sizeof(", p, "_proto_packet_t));");
    out.line("\t\t\tmemcpy(pk->decode_error, why, sizeof(why));");
    out.line("\t\t\tpk->msg_type = ", fixedKind(context, "HTTP", "0x1"), ";");
    out.line("\t\t\tpk->msg_direction = ", context.directionConstant(1), ";");
    lines(out, {"\t\t\tpk->msg.http_msg.err_code = resp_code;", "\t\t\tbeginindex = strstr(endindex, \"\\r\\n\");",
                "\t\t\tif(beginindex == NULL)", "\t\t\t\treturn -1;",
                "\t\t\tmydecode_copy(pk->msg.http_msg.err_code_string, sizeof(pk->msg.http_msg.err_code_string), endindex + 1, beginindex - endindex);",
                "\t\t\tmydecode_copy(pk->msg.http_msg.buffer, sizeof(pk->msg.http_msg.buffer), buffer, strlen(buffer));"});
    out.line("\t\t\treturn ", p, "_proto_headers(buffer, pk);");
    lines(out, {"\t\t}", "\t}", ""});
    out.line("\tif(", p, "_proto_headers(buffer, pk) != 0)");
    out.line("\t\treturn -1;");
    out.line("\treturn ", p, "_proto_decoder(buffer, pk, buffer_len, head, deadline, room);");
    lines(out, {"}", ""});
    out.line("static int ", p, "_proto_unpack(char *buffer, tessaro_size_t buffer_len, ", p, "_proto_packet_t *pk) ", P,
             "_MAYBE_UNUSED;");
    out.line("static int ", p, "_proto_unpack(char *buffer, tessaro_size_t buffer_len, ", p, "_proto_packet_t *pk)");
    lines(out, {"{"});
    out.line("\treturn ", p, "_proto_unpack_by(buffer, buffer_len, pk, NULL, -1, NULL);");
    lines(out, {"}", ""});
}

void writeReadPacket(const CEmitContext& context, CTextBuffer& out)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    writeUnpack(context, out);
    out.line("//reads a message whose first line is of the kind expected (HTTP_EXPECT_...) into pk; a server's request line, when");
    out.line("//its first line is one, into *request_line (malloc) unless that is NULL");
    out.line("static int http_read_message(", p, "_proto_trans_t *trans, ", p, "_proto_packet_t *pk, int timeout, int expect, char **request_line)");
    lines(out, {"{", "\tint result = 0;", "\tint refused = 0;"});
    out.line("\t//on the heap, growing while the message comes, up to ", P, "_MAX_READ_MESSAGE_LEN bytes");
    out.line("\thttp_buffer_t message = {NULL, 0, (trans->max_read > 0 && trans->max_read < ", P, "_MAX_READ_MESSAGE_LEN ? trans->max_read : ", P,
             "_MAX_READ_MESSAGE_LEN) + 1, 0, HTTP_EXPECT_EITHER, {0, 0, 0}};");
    lines(out, {"\ttessaro_size_t buffer_len = 0;", "\tstruct mymtom_room_t room;",
                "\t//decoding counts against the call's time-out too",
                "\ttessaro_usec_t deadline = timeout < 0 ? -1 : tessaro_clock_usec() + (tessaro_usec_t)timeout*TESSARO_USEC_PER_SEC;", ""});
    out.line("\tmessage.expect = expect;");
    out.line("\ttessaro_packet_empty(&", p, "_packet_layout, pk, sizeof(", p, "_proto_packet_t));");
    out.line("\t//the transport's WS-Security settings process the message's Security header, and go with an answer sent from the packet");
    out.line("\tpk->wsse = trans->wsse;");
    out.line("\tpk->understood = trans->understood;");
    out.line("\thttp_adopt(trans, &message, &buffer_len);");
    out.line("\tresult = read_packet(trans, &message, &buffer_len, timeout, &refused);");
    out.line("\tif(request_line != NULL)");
    out.line("\t\t*request_line = http_request_line(&message, buffer_len);");
    out.line("\t//a request's header lines stay whole for the function that serves it");
    out.line("\tif(result == 0 && expect == HTTP_EXPECT_REQUEST && trans->document_status == 0)");
    out.line("\t\tresult = http_keep_head(pk, message.text);");
    lines(out, {"\t//the transport keeps what stopped the reading (the message's time-out passes between receives)",
                "\tif(result != 0 && refused == 0)", "\t\ttrans->failure = result;",
                "\t//an encrypted message is decrypted before it is decoded and checked",
                "\ttrans->wsse_result = 0;",
                "\tif(result == 0 && trans->document_status == 0)"});
    out.line("\t\tresult = ", p, "_xenc_open(trans, &message, &buffer_len, pk);");
    lines(out, {"\t//a GET or HEAD holds no SOAP message: its answer is made already",
                "\tif(result == 0 && trans->document_status == 0)"});
    lines(out, {"\t{", "\t\troom.text = message.text;", "\t\troom.length = buffer_len;", "\t\troom.size = message.size;",
                "\t\t//a message whose Security header is checked after stays as it came; another may hand a binary",
                "\t\t//part's room on to its value"});
    out.line("\t\tresult = ", p, "_proto_unpack_by(message.text, buffer_len, pk, &message.head, deadline, trans->wsse == NULL ? &room : NULL);");
    lines(out, {"\t\tmessage.text = room.text;", "\t\tmessage.size = room.size;", "\t\tbuffer_len = room.length;", "\t}"});
    out.line("\tif(result == 0 && trans->document_status == 0)");
    out.line("\t\tresult = ", p, "_wsse_check(trans, message.text, buffer_len, pk);");
    lines(out, {"\t//what came with the message is not sent back when the packet carries the answer",
                "\tpk->http_headers_received = pk->http_headers_count;",
                "\tpk->boundary_received = pk->boundary_part[0] != '\\0';",
                "\t//a request refused for its HTTP form holds the answer it deserves"});
    out.line("\tif(refused != 0 && http_refusal_answer(pk, &message, refused))");
    out.line("\t\tpk->msg_type = ", fixedKind(context, "HTTP", "0x1"), ";");
    out.line("\ttessaro_http_hand_back(trans, &message);");
    out.line("\t//a message that fails keeps nothing the decoder allocated");
    out.line("\tif(result != 0)");
    out.line("\t\t", p, "_free_proto_packet(pk);");
    lines(out, {"\treturn result != 0 ? -1 : 0;", "}", ""});
    out.line("//a server's reading: a message whose first line is no request line is refused, and pk holds its answer; its");
    out.line("//request line into *request_line (see http_read_message)");
    out.line("static int http_read_request(", p, "_proto_trans_t *trans, ", p, "_proto_packet_t *pk, int timeout, char **request_line) ", P,
             "_MAYBE_UNUSED;");
    out.line("static int http_read_request(", p, "_proto_trans_t *trans, ", p, "_proto_packet_t *pk, int timeout, char **request_line)");
    lines(out, {"{", "\treturn http_read_message(trans, pk, timeout, HTTP_EXPECT_REQUEST, request_line);", "}", ""});
    out.line("//a transport connected to an address (its url set) reads answers; one of unknown side either kind. A SOAP");
    out.line("//message that came and does not decode is told from one that did not come whole as HTTP");
    out.line(exportedDefinitionHead(p, CExportedFunction::ReadPacket));
    lines(out, {"{", "\tif(trans == NULL || pk == NULL)"});
    out.line("\t\treturn ", P, "_ERR_ARGUMENT;");
    lines(out, {"\tif(http_read_message(trans, pk, timeout, trans->url[0] != '\\0' ? HTTP_EXPECT_ANSWER : HTTP_EXPECT_EITHER, NULL) == 0)",
                "\t\treturn 0;"});
    out.line("\treturn pk->decode_fault != NULL ? ", P, "_ERR_DECODE : ", P, "_ERR_RECEIVE;");
    out.line("}");
}

} // namespace

void writeMatchedPart(const CEmitContext& context, const CStructMember& member, const std::string& access,
                      const std::string& indent, CTextBuffer& out)
{
    if (member.part != nullptr)
        writeBlock(accessOf(context, &member, access), partElement(*member.part, member.xmlName), BlockMode::Matched,
                   indent, out);
}

// The decoder's head and its body are each a large service's longest
// stretch of the source: they are written side by side.
void writePacketDecoder(const CEmitContext& context, CTextBuffer& source)
{
    const CKindList kinds = kindBlocks(context);
    CDecoderStreams streams(context, kinds);
    const CDecoderReadings readings{streams.readsStructs(), streams.readsItems(), hasHeaderParts(context)};
    writePartsTogether(source, {[&](CTextBuffer& part) { writeDecoderHead(context, streams, part); },
                                [&](CTextBuffer& part) {
                                    writeDecoderBody(context, kinds, readings, part);
                                    writeReadPacket(context, part);
                                }});
}
