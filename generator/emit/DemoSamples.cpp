// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/DemoSamples.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/TextBuffer.h"
#include "generator/model/ListRun.h"
#include "generator/model/NameForms.h"
#include "generator/sample/SampleValues.h"
#include "generator/sample/WildcardSample.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "schema/SchemaConstants.h"

namespace {

// A struct that holds itself (through a pointer or an array) is filled
// again only this deep.
const std::string RecursionDepth = std::to_string(SampleRecursionDepth);

const char* const SampleFunctionPrefix = "demo_sample_";

const CStructDef* resolved(const CStructDef* def)
{
    for (int hops = 0; def != nullptr && def->kind == CStructDef::ElementAlias && def->aliasOf != nullptr && hops < 16;
         ++hops)
        def = def->aliasOf;
    return def;
}

const CStructDef* filledTarget(const CStructMember& member)
{
    if (member.kind != CStructMember::Struct && member.kind != CStructMember::StructArray)
        return nullptr;
    return resolved(member.target);
}

// The xsd:any particle of def's type a wildcard member of def holds: of
// the particles of its namespace list, the one at its place among the
// members of that list. Null for a member of no type's (a packet's header
// member).
const CViewParticle* wildcardParticle(const CStructDef* def, const CStructMember& member)
{
    if (def == nullptr || def->type == nullptr)
        return nullptr;
    const std::string_view list(member.xmlName);
    std::size_t before = 0;
    for (const CStructMember& held : def->heldMembers()) {
        if (&held == &member)
            break;
        before += held.wildcard && std::string_view(held.xmlName) == list ? 1 : 0;
    }
    for (const CViewParticle& particle : def->type->particles) {
        if (particle.isAnyElement() && particle.name == list && before-- == 0)
            return &particle;
    }
    return nullptr;
}

// The markup a required wildcard member of def gets (WildcardSample.h); a
// member of no type's is taken for a lax wildcard. Empty where none fits.
std::string wildcardMarkup(CWildcardSamples& wildcards, const CStructDef* def, const CStructMember& member)
{
    if (const CViewParticle* particle = wildcardParticle(def, member))
        return wildcards.markup(*particle, def->type->ns);
    CViewParticle loose;
    loose.name = member.xmlName;
    loose.process = Schema::ProcessContents::Lax;
    return wildcards.markup(loose, std::string_view());
}

// Whether the demo can make a value of the member of def: a wildcard only
// where its element must stand and a sample fits it.
bool fillable(CWildcardSamples& wildcards, const CStructDef* def, const CStructMember& member)
{
    const bool structured = member.kind == CStructMember::Struct || member.kind == CStructMember::StructArray;
    if (member.wildcard)
        return !member.optional && !wildcardMarkup(wildcards, def, member).empty();
    return member.kind != CStructMember::Dummy && !(structured && filledTarget(member) == nullptr);
}

// The element names of def's type that stand in a branch of a nested choice
// other than its first, each as the first particle of its name says; empty
// for a type without such branches, so that a wide type pays no search per
// member.
std::unordered_map<std::string_view, bool> laterBranches(const CStructDef& def)
{
    std::unordered_map<std::string_view, bool> branches;
    if (def.type == nullptr ||
        std::none_of(def.type->particles.begin(), def.type->particles.end(), [](const CViewParticle& p) { return p.laterBranch; }))
        return branches;
    for (const CViewParticle& particle : def.type->particles)
        branches.emplace(particle.name, particle.laterBranch);
    return branches;
}

// Whether the member holds an element in such a branch (see laterBranches).
bool laterBranch(const std::unordered_map<std::string_view, bool>& branches, const CStructMember& member)
{
    if (branches.empty() || member.origin != CStructMember::Element)
        return false;
    const auto found = branches.find(std::string_view(member.xmlName));
    return found != branches.end() && found->second;
}

// The members a sample fills, appended: all that hold a value the demo can
// make (no wildcard), of a choice only the first branch (its attributes all).
void appendFilledMembers(const CStructDef& def, CWildcardSamples& wildcards, std::vector<const CStructMember*>& members)
{
    const bool choice = def.type != nullptr && def.type->choice;
    const std::unordered_map<std::string_view, bool> branches = laterBranches(def);
    bool branchTaken = false;
    for (const CStructMember& member : def.heldMembers()) {
        if (!fillable(wildcards, &def, member) || (!choice && laterBranch(branches, member)))
            continue;
        const bool branch = member.origin != CStructMember::Attribute;
        if (choice && branch && branchTaken)
            continue;
        branchTaken = branchTaken || branch;
        members.push_back(&member);
    }
}

// The structs the messages reach, with the members a sample fills, and
// which of them hold each other (strongly connected, so that filling one
// may come back to it). Structs are found by their index in the layout.
class CReach {
public:
    // structCount: the layout's, which bounds every struct's index. Sized to
    // it at once, the lists never hold the room and the copies of doubling.
    CReach(const std::vector<const CStructDef*>& messages, std::size_t structCount, CWildcardSamples& wildcards)
        : wildcards_(wildcards)
    {
        nodes_.resize(structCount);
        order_.reserve(structCount);
        for (const CStructDef* message : messages)
            visit(resolved(message));
    }

    const std::vector<const CStructDef*>& order() const { return order_; }

    // The filled members of a struct the walk reached.
    CListRun<const CStructMember*> filledMembers(const CStructDef& def) const
    {
        const Node& node = nodes_[def.index];
        return CListRun<const CStructMember*>(filled_.data() + node.firstMember, filled_.data() + node.endMember);
    }

    bool holdEachOther(const CStructDef* a, const CStructDef* b) const
    {
        const Node* x = reached(a);
        const Node* y = reached(b);
        return x != nullptr && y != nullptr && x->component == y->component;
    }

private:
    // A struct's place in the walk: one per struct of the layout, held while
    // the samples are written beside the other files, so kept to 20 bytes.
    struct Node {
        int index = -1; // -1: not reached
        int low = 0;
        // The index of its component's first struct once known; until then
        // (-1) it stands on the walk's stack.
        int component = -1;
        std::uint32_t firstMember = 0; // its filled members in filled_
        std::uint32_t endMember = 0;

        bool onStack() const { return component < 0; }
    };

    const Node* reached(const CStructDef* def) const
    {
        return def->index < nodes_.size() && nodes_[def->index].index >= 0 ? &nodes_[def->index] : nullptr;
    }

    Node& nodeOf(const CStructDef* def)
    {
        if (def->index >= nodes_.size())
            nodes_.resize(std::max(def->index + 1, 2 * nodes_.size()));
        return nodes_[def->index];
    }

    // Tarjan's components; the order is that of discovery. The walk keeps
    // its own list of the structs it is inside, not the thread's stack: a
    // service whose types hold one another in a chain tens of thousands
    // long is walked as any other. Nodes are found anew after each step: a
    // deeper struct's node may move them.
    void visit(const CStructDef* root)
    {
        if (root == nullptr || reached(root) != nullptr)
            return;
        walk_.push_back(Step{root, enter(root)});
        while (!walk_.empty()) {
            const CStructDef* def = walk_.back().def;
            const std::size_t m = walk_.back().member++;
            if (m < nodeOf(def).endMember) {
                const CStructDef* target = filledTarget(*filled_[m]);
                const Node* found = target != nullptr ? reached(target) : nullptr;
                if (target != nullptr && found == nullptr)
                    walk_.push_back(Step{target, enter(target)});
                else if (found != nullptr && found->onStack())
                    nodeOf(def).low = std::min(nodeOf(def).low, found->index);
                continue;
            }
            walk_.pop_back();
            leave(def);
            if (!walk_.empty()) {
                Node& parent = nodeOf(walk_.back().def);
                parent.low = std::min(parent.low, nodeOf(def).low);
            }
        }
    }

    // The struct is reached: its node, its filled members, its place on the
    // components' stack. Returns where its filled members start.
    std::size_t enter(const CStructDef* def)
    {
        const int own = static_cast<int>(order_.size());
        const std::size_t firstMember = filled_.size();
        appendFilledMembers(*def, wildcards_, filled_);
        nodeOf(def) = Node{own, own, -1, static_cast<std::uint32_t>(firstMember), static_cast<std::uint32_t>(filled_.size())};
        order_.push_back(def);
        stack_.push_back(def);
        return firstMember;
    }

    // Every struct the walk reached from it is done: where it is its
    // component's root, the component leaves the stack.
    void leave(const CStructDef* def)
    {
        const int own = nodeOf(def).index;
        if (nodeOf(def).low != own)
            return;
        for (const CStructDef* member = nullptr; member != def;) {
            member = stack_.back();
            stack_.pop_back();
            nodeOf(member).component = own;
        }
    }

    CWildcardSamples& wildcards_;
    std::vector<const CStructDef*> order_;
    std::vector<Node> nodes_; // by struct index
    std::vector<const CStructMember*> filled_; // each reached struct's filled members side by side
    std::vector<const CStructDef*> stack_;
    // The structs the walk is inside, each with the next of its filled
    // members to follow; its room is kept from one message to the next.
    struct Step {
        const CStructDef* def;
        std::size_t member;
    };
    std::vector<Step> walk_;
};

class CSampleWriter {
public:
    CSampleWriter(const CEmitContext& context, const CReach& reach, CWildcardSamples& wildcards, CTextBuffer& out)
        : context_(context), reach_(reach), wildcards_(wildcards), out_(out)
    {
    }

    void writeFunction(const CStructDef& def)
    {
        owner_ = &def;
        const CListRun<const CStructMember*> members = reach_.filledMembers(def);
        writeHead(def, "");
        writeBody(members, "value->");
        if (members.empty())
            out_.line("(void)value;");
        noteUnfilledWildcards(def);
        out_.append(body_.text());
        out_.close();
        out_.emptyLine();
    }

    // The packet's members for soap:header parts, filled as struct members are.
    void writeHeaderFunction(const std::string& function, std::vector<const CStructMember*> members)
    {
        owner_ = nullptr;
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [this](const CStructMember* m) { return !fillable(wildcards_, nullptr, *m); }),
                      members.end());
        out_.line("static void ", function, "(", context_.proj(), "_proto_packet_t *pk, int depth, int *n)");
        writeBody(CListRun<const CStructMember*>(members.data(), members.data() + members.size()), "pk->");
        if (members.empty())
            out_.line("(void)pk;");
        out_.append(body_.text());
        out_.close();
        out_.emptyLine();
    }

    // The function's head line, ending in end.
    void writeHead(const CStructDef& def, const char* end)
    {
        out_.line("static void ", SampleFunctionPrefix, resolved(&def)->name, "(", context_.proj(), "_proto_packet_t *pk, ",
                  context_.proj(), "_", def.name, "_t *value, int depth, int *n)", end);
    }

private:
    // A required strict wildcard no declared element fits stays empty, and
    // the function says why: any element the demo made up would be invalid.
    void noteUnfilledWildcards(const CStructDef& def)
    {
        for (const CStructMember& member : def.heldMembers()) {
            const CViewParticle* particle = member.wildcard && !member.optional ? wildcardParticle(&def, member) : nullptr;
            if (particle != nullptr && particle->process == Schema::ProcessContents::Strict &&
                wildcardMarkup(wildcards_, &def, member).empty())
                body_.line("/* ", member.cName, ": a strict wildcard takes only a declared element, and no element ",
                           "its namespaces admit is declared: left empty */");
        }
    }

    // The function's declarations after its head; its statements wait in body_.
    void writeBody(CListRun<const CStructMember*> members, const std::string& owner)
    {
        body_.clear();
        prefix_ = owner;
        usesDepth_ = false;
        usesCounter_ = false;
        usesIndex_ = false;
        usesPacket_ = owner_ == nullptr; // the header members are reached through it
        body_.indent();
        for (const CStructMember* member : members) {
            access_.assign(prefix_).append(member->cName);
            fillMember(body_, *member, access_);
        }
        out_.open("{");
        if (usesIndex_) {
            out_.line("int i;");
            out_.emptyLine();
        }
        if (!usesDepth_)
            out_.line("(void)depth;");
        if (!usesCounter_)
            out_.line("(void)n;");
        if (!usesPacket_)
            out_.line("(void)pk;");
    }

    // An optional member stands only while the message's values are few.
    void fillMember(CTextBuffer& body, const CStructMember& member, const std::string& access)
    {
        const bool budgeted = !member.presentName.empty();
        if (budgeted) {
            usesCounter_ = true;
            body.open("if(*n < DEMO_SAMPLE_BUDGET){");
        }
        if (member.isArray()) {
            fillArray(body, member, access);
        } else if (member.kind == CStructMember::Struct) {
            fillStruct(body, member, access);
        } else {
            writeValue(body, member, access);
            markPresent(body, member);
        }
        if (budgeted)
            body.close();
    }

    void markPresent(CTextBuffer& body, const CStructMember& member)
    {
        if (!member.presentName.empty())
            body.line(prefix_, member.presentName, " = 1;");
    }

    void fillStruct(CTextBuffer& body, const CStructMember& member, const std::string& access)
    {
        const std::string_view called = resolved(filledTarget(member))->name;
        usesDepth_ = true;
        usesCounter_ = true;
        usesPacket_ = true;
        if (!member.pointer) {
            body.line(SampleFunctionPrefix, called, "(pk, &", access, ", depth + 1, n);");
            markPresent(body, member);
            return;
        }
        // Held through a pointer: the struct holds itself somewhere below.
        body.open("if(depth < ", RecursionDepth, "){");
        body.line(access, " = ", context_.proj(), "_alloc(pk, sizeof(*", access, "));");
        body.open("if(", access, " != NULL){");
        body.line(SampleFunctionPrefix, called, "(pk, ", access, ", depth + 1, n);");
        markPresent(body, member);
        body.close();
        body.close();
    }

    void fillArray(CTextBuffer& body, const CStructMember& member, const std::string& access)
    {
        const CStructDef* target = filledTarget(member);
        const bool guarded = target != nullptr && owner_ != nullptr && reach_.holdEachOther(owner_, target);
        if (guarded) {
            usesDepth_ = true;
            body.open("if(depth < ", RecursionDepth, "){");
        }
        usesIndex_ = true;
        usesCounter_ = true;
        usesPacket_ = true;
        const std::string count = prefix_ + std::string(member.countName());
        body.line(count, " = demo_items(n, ", (member.optional ? "1" : "0"), ");");
        if (const int least = leastItems(member); least > 1) {
            body.line("if(", count, " < ", std::to_string(least), ")");
            body.line("\t", count, " = ", std::to_string(least), ";");
        }
        body.line(access, " = ", context_.proj(), "_alloc(pk, (size_t)", count, " * sizeof(*", access, "));");
        body.line("if(", access, " == NULL)");
        body.line("\t", count, " = 0;");
        body.line("for(i = 0; i < ", count, "; i++)");
        body.indent();
        if (target != nullptr) {
            usesDepth_ = true;
            body.line(SampleFunctionPrefix, resolved(target)->name, "(pk, &", access, "[i], depth + 1, n);");
        } else {
            writeValue(body, member, access + "[i]");
        }
        body.outdent();
        if (guarded)
            body.close();
    }

    // The type of the value a member holds, as its declaration names it.
    CTypeRef valueTypeOf(const CStructMember& member) const
    {
        const CTypeRef builtin{member.valueBuiltin, nullptr};
        if (member.part != nullptr)
            return member.part->type;
        if (owner_ == nullptr)
            return builtin;
        const CViewType* type = owner_->type;
        if (member.origin == CStructMember::Value)
            return type != nullptr ? CTypeRef{0, type} : owner_->element != nullptr ? owner_->element->type : builtin;
        if (type == nullptr)
            return builtin;
        if (member.origin != CStructMember::Attribute) {
            const CViewParticle* particle = particleOf(member);
            return particle != nullptr ? particle->type : builtin;
        }
        const auto& attributes = namedTypes(*type).attributes;
        const auto found = attributes.find(member.xmlName);
        return found != attributes.end() ? found->second : builtin;
    }

    // The particle of the struct being written that a member holds; null for none.
    const CViewParticle* particleOf(const CStructMember& member) const
    {
        if (owner_ == nullptr || owner_->type == nullptr)
            return nullptr;
        const auto& particles = namedTypes(*owner_->type).particles;
        const auto found = particles.find(member.xmlName);
        return found != particles.end() ? found->second : nullptr;
    }

    // The fewest items an array of the sample holds: its element's minOccurs.
    int leastItems(const CStructMember& member) const
    {
        const CViewParticle* particle = particleOf(member);
        return particle != nullptr ? std::min(particle->minOccurs, SampleMostItems) : 0;
    }

    // The types of a type's particles and of its attributes by name, the
    // first of a name as a search finds it; made once per struct written:
    // searching them for each member grew with the square of a type's
    // members. Only the type of the struct being written is asked about, so
    // only its maps are kept: kept for every type, they stood beside the
    // demo's text until its end.
    struct CNamedTypes {
        std::unordered_map<std::string_view, const CViewParticle*> particles;
        std::unordered_map<std::string_view, CTypeRef> attributes;
    };

    const CNamedTypes& namedTypes(const CViewType& type) const
    {
        if (namedOf_ != &type) {
            named_.particles.clear();
            named_.attributes.clear();
            for (const CViewParticle& particle : type.particles)
                named_.particles.emplace(particle.name, &particle);
            for (const CViewAttribute& attribute : type.attributes)
                named_.attributes.emplace(attribute.name, attribute.type);
            namedOf_ = &type;
        }
        return named_;
    }

    void writeAllocatedText(CTextBuffer& body, const std::string& access, std::string_view text)
    {
        usesPacket_ = true;
        body.line(access, " = ", context_.proj(), "_strdup(pk, ", cStringLiteral(text), ");");
    }

    // One number or text, as a statement.
    void writeValue(CTextBuffer& body, const CStructMember& member, const std::string& access)
    {
        if (member.wildcard) {
            usesPacket_ = true;
            body.line(access, " = ", context_.proj(), "_strdup(pk, ", cStringLiteral(wildcardMarkup(wildcards_, owner_, member)),
                      ");");
            return;
        }
        const bool number = member.kind == CStructMember::Number || member.kind == CStructMember::NumberArray;
        const bool ownValue = member.origin == CStructMember::Value && owner_ != nullptr && owner_->type != nullptr;
        const int builtin = number ? member.builtin : ownValue ? owner_->type->valueType : member.valueBuiltin;
        const bool unnamed = member.xmlName.empty() || member.xmlName == "*";
        const std::string_view name = unnamed ? std::string_view("item") : member.xmlName;
        const CSampleValue value = sampleValue(valueTypeOf(member), builtin, number, name);
        if (number) {
            const CBuiltinType& type = numberType(member.builtin);
            if (member.builtin == Schema::XSD_BOOLEAN) {
                body.line(access, " = 1;");
            } else if (value.kind == CSampleValue::Given) {
                body.line(access, " = (", type.cType, ")", value.text, ";");
            } else {
                usesCounter_ = true;
                body.line(access, " = (", type.cType, ")", value.floating ? "(++*n + 0.5)" : "(++*n)", ";");
            }
            return;
        }
        if (member.pointer && value.kind == CSampleValue::Given) { // the packet's memory, released with it
            writeAllocatedText(body, access, value.text);
        } else if (member.pointer) {
            usesCounter_ = true;
            usesPacket_ = true;
            // A simple type's maxLength bounds its value.
            const int most = ownValue ? owner_->type->maxLength : -1;
            body.line(access, " = demo_numbered_text(pk, ", cStringLiteral(name), ", ++*n, ", std::to_string(most), ");");
        } else if (value.kind == CSampleValue::Given) {
            body.line("demo_text(", access, ", sizeof(", access, "), ", cStringLiteral(value.text), ");");
        } else {
            usesCounter_ = true;
            body.line("demo_numbered(", access, ", sizeof(", access, "), ", cStringLiteral(name), ", ++*n);");
        }
    }

    const CEmitContext& context_;
    const CReach& reach_;
    CWildcardSamples& wildcards_;
    CTextBuffer& out_;
    CTextBuffer body_;
    std::string prefix_; // how the filled members are reached: "value->", "pk->"
    std::string access_; // the member being filled, kept for its room
    const CStructDef* owner_ = nullptr; // null: the packet's header members
    bool usesDepth_ = false;
    bool usesCounter_ = false;
    bool usesIndex_ = false;
    bool usesPacket_ = false;
    mutable const CViewType* namedOf_ = nullptr; // whose maps named_ holds
    mutable CNamedTypes named_;
};

} // namespace

const CStructDef& sampledStruct(const CStructDef& def)
{
    return *resolved(&def);
}

namespace {

// The walk from the messages and the header members' structs. Its roots go
// when it is made: the samples it orders are written without them.
CReach reachOf(std::vector<const CStructDef*> messages, const std::vector<const CDemoHeaderSample*>& headers,
               std::size_t structCount, CWildcardSamples& wildcards)
{
    std::vector<const CStructDef*> roots = std::move(messages);
    std::size_t headerRoots = 0;
    for (const CDemoHeaderSample* sample : headers)
        headerRoots += static_cast<std::size_t>(std::count_if(sample->members.begin(), sample->members.end(),
                                                               [](const CStructMember* m) { return filledTarget(*m) != nullptr; }));
    roots.reserve(roots.size() + headerRoots); // at once, not by doubling
    for (const CDemoHeaderSample* sample : headers) {
        for (const CStructMember* member : sample->members) {
            if (const CStructDef* target = filledTarget(*member))
                roots.push_back(target);
        }
    }
    return CReach(roots, structCount, wildcards);
}

} // namespace

void writeDemoSamples(const CEmitContext& context, std::vector<const CStructDef*> messages,
                      const std::vector<const CDemoHeaderSample*>& headers, CTextBuffer& out)
{
    CWildcardSamples wildcards(context.view());
    const CReach reach = reachOf(std::move(messages), headers, context.layout().structCount(), wildcards);
    CSampleWriter writer(context, reach, wildcards, out);
    // Declared first: structs may hold each other in any order.
    for (const CStructDef* def : reach.order())
        writer.writeHead(*def, ";");
    out.emptyLine();
    for (const CStructDef* def : reach.order())
        writer.writeFunction(*def);
    for (const CDemoHeaderSample* sample : headers)
        writer.writeHeaderFunction(sample->function, sample->members);
}
