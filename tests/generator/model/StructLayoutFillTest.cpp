// SPDX-License-Identifier: Apache-2.0
// Filling the structs' members, of one struct and of thousands: every
// struct gets its own members, names and targets, names claimed in its own
// scope only (one scope serves struct after struct), flags and counts beside
// their members, the soap:header part of each message's first use left out
// of its struct.

#include "generator/model/ServiceView.h"
#include "generator/model/StructLayout.h"
#include "schema/SchemaConstants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// n structured types "T<i>", each holding the one before it (the first
// itself), and n messages
// "M<i>" of parts h (text), p (of T<i>) and q (number), each the input of
// its own bound operation. A message of an even i carries h in a
// soap:header, one of an odd i carries q.
CServiceView serviceOf(int n)
{
    CServiceView view;
    const std::string ns = "urn:fill";
    CViewSchema& schema = view.addSchema(ns);
    const auto particle = [&view](const char* name, int builtin, const CViewType* user, int minOccurs, int maxOccurs,
                                  bool nillable) {
        CViewParticle entry;
        entry.name = view.nameText(name);
        entry.type = CTypeRef(builtin, user);
        entry.minOccurs = minOccurs;
        entry.maxOccurs = maxOccurs;
        entry.nillable = nillable;
        return entry;
    };
    std::vector<CViewType*> types;
    for (int i = 0; i < n; ++i) {
        CViewType& type = view.addType(ns, "T" + std::to_string(i));
        type.contentKind = 2;
        type.hasContentModel = true;
        type.particles.push_back(particle("a", Schema::XSD_STRING, nullptr, 0, 1, false));
        type.particles.push_back(particle("b", Schema::XSD_INT, nullptr, 1, 5, false));
        type.particles.push_back(particle("a", Schema::XSD_STRING, nullptr, 1, 1, false));
        type.particles.push_back(particle("c", Schema::XSD_STRING, nullptr, 1, 1, true));
        type.particles.push_back(particle("x", Schema::XSD_ANYTYPE, nullptr, 1, 1, false));
        type.particles.push_back(particle("r", 0, i > 0 ? types.back() : &type, 1, 1, false));
        schema.types.push_back(&type);
        types.push_back(&type);
    }
    CViewPortType& portType = view.addPortType("P");
    for (int i = 0; i < n; ++i) {
        CViewMessage& message = view.addMessage("M" + std::to_string(i), ns);
        const auto part = [&view](const char* name, int builtin, const CViewType* user) {
            CViewPart entry;
            entry.name = view.nameText(name);
            entry.type = CTypeRef(builtin, user);
            return entry;
        };
        message.parts.push_back(part("h", Schema::XSD_STRING, nullptr));
        message.parts.push_back(part("p", 0, types[static_cast<std::size_t>(i)]));
        message.parts.push_back(part("q", Schema::XSD_INT, nullptr));
        CViewOperation& operation = portType.operations.emplace_back();
        operation.name = view.nameText("op" + std::to_string(i));
        operation.input = operation.in.message = &message;
        operation.in.headers.push_back(CHeaderPart{&message, i % 2 == 0 ? 0 : 2});
        operation.soapBound = true;
    }
    view.assignNames();
    return view;
}

// A member's C name, then the names beside it it has: its present flag,
// count, nil flag, own type and own type's namespace, in that order.
using CMemberNames = std::vector<std::string>;

CMemberNames namesOf(const CStructMember& member)
{
    CMemberNames names = {std::string(member.cName.view())};
    for (CShortText beside : {member.presentName, member.countName(), member.nilName(), member.typeName(),
                              member.typeNsName()}) {
        if (!beside.empty())
            names.emplace_back(beside.view());
    }
    return names;
}

void expectMembers(const std::vector<CStructMember>& members, const std::vector<CMemberNames>& expected)
{
    ASSERT_EQ(members.size(), expected.size());
    for (std::size_t m = 0; m < members.size(); ++m)
        EXPECT_EQ(namesOf(members[m]), expected[m]);
}

TEST(StructLayoutFillTest, EveryStructGetsItsOwnMembers)
{
    // One struct; a few; thousands; thousands with fixed texts, whose
    // members also name their length macros.
    const struct {
        int types;
        int textLength;
    } cases[] = {{1, CStructLayout::AllocatedTexts},
                 {3, CStructLayout::AllocatedTexts},
                 {3000, CStructLayout::AllocatedTexts},
                 {3000, 64}};
    const std::vector<CMemberNames> typeMembers = {{"a", "a_present"}, {"b", "b_count"}, {"a_2"},
                                                   {"c", "c_nil"},      {"x", "x_type", "x_type_ns"}, {"r"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.types << " types, text length " << c.textLength);
        const CServiceView view = serviceOf(c.types);
        const CStructLayout layout(view, "f", c.textLength);
        ASSERT_EQ(layout.structCount(), static_cast<std::size_t>(2 * c.types));
        ASSERT_EQ(layout.messageStructs().size(), static_cast<std::size_t>(c.types));
        const CStructDef* before = nullptr;
        for (int i = 0; i < c.types; ++i) {
            SCOPED_TRACE(i);
            const CViewType& type = view.types()[static_cast<std::size_t>(i)];
            const CStructDef* def = layout.structOf(&type);
            ASSERT_NE(def, nullptr);
            ASSERT_NO_FATAL_FAILURE(expectMembers(def->members, typeMembers));
            EXPECT_EQ(def->members.back().target, i > 0 ? before : def);
            before = def;

            const CStructDef* message = layout.messageStructs()[static_cast<std::size_t>(i)];
            EXPECT_EQ(message->message, &view.messages()[static_cast<std::size_t>(i)]);
            EXPECT_EQ(message->name.view(), "M" + std::to_string(i) + "_msg");
            if (i % 2 == 0)
                ASSERT_NO_FATAL_FAILURE(expectMembers(message->members, {{"p"}, {"q"}}));
            else
                ASSERT_NO_FATAL_FAILURE(expectMembers(message->members, {{"h"}, {"p"}}));
            EXPECT_EQ(message->members[i % 2 == 0 ? 0 : 1].target, def);
        }
        // Each text member with fixed texts names its macro; allocated ones name none.
        const CStructMember& text = layout.structOf(&view.types()[0])->members.front();
        EXPECT_EQ(text.lengthConstant().empty(), c.textLength == CStructLayout::AllocatedTexts);
    }
}

} // namespace
