// SPDX-License-Identifier: Apache-2.0
#include "wsdl/Binding.h"
#include "schema/Element.h"
#include "wsdl/Message.h"
#include "wsdl/Operation.h"
#include "wsdl/PortType.h"
#include "schema/QualifiedName.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace Wsdl;

namespace {

// Each message is owned by the test through unique_ptr, so any operation that stores it holds only
// a borrowed pointer.
std::unique_ptr<Message> makeMessage(const std::string& name)
{
    auto message = std::make_unique<Message>(nullptr);
    message->setName(name);
    return message;
}

// The name, the urn:test namespace and typeId are the parts the message tests read back through
// getPartType and getPartElement.
Schema::Element declaration(const std::string& name, int typeId)
{
    return Schema::Element(name, Schema::SharedText("urn:test"), typeId, 1, 1, true, "", "");
}

// ---- Operation -----------------------------------------------------------

struct TransitionCase {
    // The steps are applied in this order with setMessage; any character other than 'i' or 'o'
    // sets a fault.
    const char* sequence; // 'i' input, 'o' output, 'f' fault, in call order
    int type;
};

// The type is decided only by the order of inputs and outputs. Input then output is
// RequestResponse, output then input is SolicitResponse, and faults never change it. A repeated or
// third input/output gives None. As "iii" shows, the step after an invalid sequence starts a fresh
// one: "ii" gives None, and the third i then yields OneWay.
TEST(WsdlOperation, TypeFollowsTheOrderOfInputAndOutput)
{
    const TransitionCase cases[] = {
        {"", Operation::None},
        {"i", Operation::OneWay},
        {"o", Operation::Notification},
        {"io", Operation::RequestResponse},
        {"oi", Operation::SolicitResponse},
        {"iof", Operation::RequestResponse},
        {"ifo", Operation::RequestResponse},
        {"f", Operation::None},
        {"ii", Operation::None},
        {"oo", Operation::None},
        {"ioi", Operation::None},
        {"ioo", Operation::None},
        {"oio", Operation::None},
        {"oii", Operation::None},
        {"iii", Operation::OneWay}, // an invalid sequence starts over
    };
    const std::unique_ptr<Message> in = makeMessage("In");
    const std::unique_ptr<Message> out = makeMessage("Out");
    const std::unique_ptr<Message> fault = makeMessage("Fault");
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(std::string("sequence \"") + c.sequence + "\"");
        Operation op(nullptr, nullptr);
        const std::string sequence = c.sequence;
        for (char step : sequence) {
            if (step == 'i')
                op.setMessage(in.get(), Operation::Input);
            else if (step == 'o')
                op.setMessage(out.get(), Operation::Output);
            else
                op.setMessage(fault.get(), Operation::Fault);
        }
        // The expected value comes first so that a failure prints the table's value as the
        // expected one.
        EXPECT_EQ(c.type, op.getType());
        // The input is kept whenever one was set, even when the sequence gives the type None.
        EXPECT_EQ(sequence.find('i') != std::string::npos ? in.get() : nullptr, op.getInput());
        EXPECT_EQ(sequence.find('o') != std::string::npos ? out.get() : nullptr, op.getOutput());
        // getFaults stays null until the first fault is set; a list is made only then.
        EXPECT_EQ(sequence.find('f') != std::string::npos, op.getFaults() != nullptr);
    }
}

// The operation lives in the inner block, so it is destroyed before the messages are read again.
TEST(WsdlOperation, FaultsAreListedInOrderAndNotOwned)
{
    const std::unique_ptr<Message> first = makeMessage("First");
    const std::unique_ptr<Message> second = makeMessage("Second");
    {
        auto op = std::make_unique<Operation>(nullptr, nullptr);
        op->setMessage(first.get(), Operation::Fault);
        op->setMessage(second.get(), Operation::Fault);
        // A message set as a fault twice is listed twice, in call order; faults are not
        // deduplicated.
        op->setMessage(first.get(), Operation::Fault);
        ASSERT_NE(nullptr, op->getFaults());
        // The fault list is copied into a vector so the whole list can be compared in one check,
        // order included.
        const std::vector<Message*> faults(op->getFaults()->begin(), op->getFaults()->end());
        EXPECT_EQ((std::vector<Message*>{first.get(), second.get(), first.get()}), faults);
    }
    // Deleting the operation released its list only; the sanitizers would
    // report a message freed twice or used after free.
    EXPECT_EQ("First", first->getName());
    EXPECT_EQ("Second", second->getName());
}

// ---- PortType ------------------------------------------------------------

// What each message of an operation says for WS-Addressing is read back as
// set, whatever the order, and an operation that says nothing reads empty.
TEST(WsdlOperation, KeepsWhatEachMessageSaysForAddressing)
{
    // Each Set is one setAddressing call: a kind, a name and an action. The calls are applied in
    // listed order.
    struct Set {
        int kind;
        const char* name;
        const char* action;
    };
    struct Row {
        std::vector<Set> sets;
        std::string input, inputAction, output, outputAction;
        std::vector<std::string> faults; // "name|action" each
    };
    // A row expects fields to be stored separately: input name "q" with an empty action stays that
    // way. A later empty Input set replaces an earlier "q"/"urn:q". A kind of 7, which is none of
    // Input, Output or Fault, is dropped without touching the others.
    const Row rows[] = {
        {{}, "", "", "", "", {}},
        {{{Operation::Input, "", ""}, {Operation::Output, "", ""}}, "", "", "", "", {}},
        {{{Operation::Output, "r", "urn:r"}}, "", "", "r", "urn:r", {}},
        {{{Operation::Input, "q", ""}, {Operation::Output, "", "urn:r"}}, "q", "", "", "urn:r", {}},
        // A fault saying nothing still holds its place among the faults.
        {{{Operation::Fault, "", ""}, {Operation::Fault, "f", "urn:f"}}, "", "", "", "", {"|", "f|urn:f"}},
        {{{Operation::Input, "q", "urn:q"}, {Operation::Input, "", ""}}, "", "", "", "", {}},
        {{{Operation::Input, "q", "urn:q"}, {7, "x", "urn:x"}}, "q", "urn:q", "", "", {}},
    };
    for (const Row& row : rows) {
        Operation op(nullptr, nullptr);
        for (const Set& set : row.sets)
            op.setAddressing(set.kind, set.name, set.action);
        // The trace names the row by its expected input/output names and number of calls, because
        // the rows have no labels.
        SCOPED_TRACE(row.input + "/" + row.output + "/" + std::to_string(row.sets.size()));
        EXPECT_EQ(op.getAddressing(Operation::Input).name, row.input);
        EXPECT_EQ(op.getAddressing(Operation::Input).action, row.inputAction);
        EXPECT_EQ(op.getAddressing(Operation::Output).name, row.output);
        EXPECT_EQ(op.getAddressing(Operation::Output).action, row.outputAction);
        std::vector<std::string> faults;
        // Fault entries are joined as "name|action", so an empty fault still reads "|" and keeps
        // its place.
        for (const Operation::AddressingUse& use : op.getFaultAddressing())
            faults.push_back(use.name + "|" + use.action);
        EXPECT_EQ(faults, row.faults);
    }
}

// "Get" is added twice. Every lookup by name returns index 0, so the first operation of a name
// wins.
TEST(WsdlPortType, FindsOperationsByLocalNameAndPosition)
{
    PortType portType(nullptr);
    for (const char* name : {"Get", "Put", "Get"}) {
        auto op = std::make_unique<Operation>(nullptr, &portType);
        op->setName(name);
        portType.addOperation(std::move(op));
    }
    // The count below stays 3, so the null is not stored.
    portType.addOperation(nullptr); // ignored rather than stored as a hole
    ASSERT_EQ(3, portType.getNumOps());
    // A QualifiedName lookup matches the local name alone: tns:Get finds Get.
    EXPECT_EQ(portType.getOperation(0), portType.getOperation(Schema::QualifiedName("tns:Get")));
    EXPECT_EQ(portType.getOperation(1), portType.getOperation(Schema::QualifiedName("Put")));
    EXPECT_EQ(nullptr, portType.getOperation(Schema::QualifiedName("tns:Delete")));
    EXPECT_EQ(nullptr, portType.getOperation(3));
    EXPECT_EQ(nullptr, portType.getOperation(-1));
    EXPECT_EQ(&portType, portType.getOperation(2)->getPortType());
    // By the local name itself, as a binding operation's name attribute is read.
    EXPECT_EQ(portType.getOperation(0), portType.getOperation(std::string_view("Get")));
    EXPECT_EQ(portType.getOperation(1), portType.getOperation(std::string_view("Put")));
    // A string_view lookup compares the whole text, so a prefixed name misses.
    EXPECT_EQ(nullptr, portType.getOperation(std::string_view("tns:Put")));
    EXPECT_EQ(nullptr, portType.getOperation(std::string_view()));

    // A binding's records name the port type's operations either way; a name
    // the port type lacks, or a binding without one, gives a null operation.
    Binding binding(nullptr);
    // Each addOperation by name returns the new record's index and adds a record even when the
    // name resolves to nothing. Records 2 and 3 exist with null operations, so the indices still
    // run 0 to 3.
    binding.setPortType(&portType);
    const struct {
        int index;
        const Operation* operation;
    } records[] = {
        {binding.addOperation(std::string_view("Put")), portType.getOperation(1)},
        {binding.addOperation(Schema::QualifiedName("tns:Get")), portType.getOperation(0)},
        {binding.addOperation(std::string_view("Delete")), nullptr},
        {binding.addOperation(std::string_view()), nullptr},
    };
    for (int r = 0; r < static_cast<int>(std::size(records)); ++r) {
        EXPECT_EQ(r, records[r].index);
        EXPECT_EQ(records[r].operation, binding.getOperation(r));
    }
    // Without a port type, a name cannot be resolved. The record is still made at index 0, but
    // with a null operation.
    Binding unbound(nullptr);
    EXPECT_EQ(0, unbound.addOperation(std::string_view("Get")));
    EXPECT_EQ(nullptr, unbound.getOperation(0));
}

// ---- Binding -------------------------------------------------------------

using Reader = int (Binding::*)(int, const int*&) const;

// Ties each id group to the reader that returns it. The reader gives back a count and sets the out
// pointer to that group's ids.
struct GroupCase {
    Binding::Group group;
    Reader read;
    const char* label;
};

// The array order must match the Group values: the test at the end of
// GroupsKeepTheirIdsWhateverOrderTheyArrive indexes groupCases by e.group.
const GroupCase groupCases[] = {
    {Binding::OperationGroup, &Binding::getOpBinding, "operation"},
    {Binding::InputGroup, &Binding::getInputBinding, "input"},
    {Binding::OutputGroup, &Binding::getOutputBinding, "output"},
    {Binding::FaultGroup, &Binding::getFaultBinding, "fault"},
};

// Each group of record 1 receives group + 1 ids, and the reader must return them all in order. For
// example, a group value of 1 adds 200 and 201, and reading it yields count 2 with ids[0] == 200.
TEST(WsdlBinding, RecordsReadBackAsLaidOut)
{
    Operation first(nullptr, nullptr);
    Operation second(nullptr, nullptr);
    Binding binding(nullptr);
    ASSERT_EQ(0, binding.addOperation(&first));
    ASSERT_EQ(1, binding.addOperation(&second));

    // Group g of record 1 receives g + 1 ids, 100 * (g + 1) + k.
    for (const GroupCase& c : groupCases) {
        for (int k = 0; k <= c.group; ++k)
            EXPECT_TRUE(binding.addBindingId(1, c.group, 100 * (c.group + 1) + k));
    }

    for (const GroupCase& c : groupCases) {
        SCOPED_TRACE(c.label);
        // The out pointer starts pointing at a sentinel, so the check shows the reader writes null
        // for an empty record rather than leaving the pointer as it was.
        const int sentinel = -1;
        const int* fresh = &sentinel;
        EXPECT_EQ(0, (binding.*c.read)(0, fresh)); // a new record holds no ids
        EXPECT_EQ(nullptr, fresh);

        const int* ids = nullptr;
        const int count = (binding.*c.read)(1, ids);
        ASSERT_EQ(c.group + 1, count);
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(100 * (c.group + 1) + k, ids[k]);
    }
    EXPECT_EQ(&first, binding.getOperation(0));
    EXPECT_EQ(&second, binding.getOperation(1));
}

// The binding holds one record, so -1, 1 and 1000 are all out of range. Reads give 0 and a null
// pointer, and addBindingId returns false. GroupCount is not a group and is refused too. getNumOps
// stays 1, so a refused id creates no record.
TEST(WsdlBinding, MissingRecordsReadAsEmptyAndRefuseIds)
{
    Binding binding(nullptr);
    // A record with a null operation still counts as a record.
    binding.addOperation(static_cast<Operation*>(nullptr));
    for (int index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        for (const GroupCase& c : groupCases) {
            const int* ids = &index;
            EXPECT_EQ(0, (binding.*c.read)(index, ids));
            EXPECT_EQ(nullptr, ids);
            EXPECT_FALSE(binding.addBindingId(index, c.group, 5));
        }
        EXPECT_EQ(nullptr, binding.getOperation(index));
    }
    EXPECT_FALSE(binding.addBindingId(0, Binding::GroupCount, 5));
    EXPECT_EQ(1, binding.getNumOps());
}

// Ids of a record's groups given in any order, other records' ids between
// them, read back per group in the order each group received them.
TEST(WsdlBinding, GroupsKeepTheirIdsWhateverOrderTheyArrive)
{
    // Two records with null operations are enough: ids are filed by record index, whatever the
    // operation is.
    Binding binding(nullptr);
    binding.addOperation(static_cast<Operation*>(nullptr));
    binding.addOperation(static_cast<Operation*>(nullptr));
    const struct {
        int record;
        Binding::Group group;
        int id;
    } added[] = {
        {0, Binding::FaultGroup, 41},  {0, Binding::OperationGroup, 11}, {1, Binding::InputGroup, 92},
        {0, Binding::FaultGroup, 42},  {0, Binding::InputGroup, 21},     {0, Binding::OperationGroup, 12},
        {1, Binding::OutputGroup, 93}, {0, Binding::OutputGroup, 31},    {0, Binding::InputGroup, 22},
        {1, Binding::InputGroup, 94},  {0, Binding::FaultGroup, 43},
    };
    for (const auto& a : added)
        ASSERT_TRUE(binding.addBindingId(a.record, a.group, a.id));
    const struct {
        int record;
        Binding::Group group;
        std::vector<int> ids;
    } expected[] = {
        {0, Binding::OperationGroup, {11, 12}}, {0, Binding::InputGroup, {21, 22}},
        {0, Binding::OutputGroup, {31}},        {0, Binding::FaultGroup, {41, 42, 43}},
        {1, Binding::OperationGroup, {}},       {1, Binding::InputGroup, {92, 94}},
        {1, Binding::OutputGroup, {93}},        {1, Binding::FaultGroup, {}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::Message() << "record " << e.record << " group " << e.group);
        // getGroupIds and the pointer-based reader must agree. For an empty group, the reader
        // gives count 0 and a null pointer, and vector(ids, ids + 0) is empty.
        EXPECT_EQ(e.ids, binding.getGroupIds(e.record, e.group));
        const int* ids = nullptr;
        const int count = (binding.*groupCases[e.group].read)(e.record, ids);
        EXPECT_EQ(e.ids, std::vector<int>(ids, ids + count));
    }
}

// A record is added by name with or without a port type. Only the operation it points at depends
// on the port type and the name's local part.
TEST(WsdlBinding, OperationRecordsByNameNeedNoPortType)
{
    PortType portType(nullptr);
    auto op = std::make_unique<Operation>(nullptr, &portType);
    op->setName("Echo");
    Operation* echo = op.get();
    portType.addOperation(std::move(op));

    struct Case {
        bool withPortType;
        const char* name;
        Operation* expected;
    } const cases[] = {
        {false, "tns:Echo", nullptr},
        {true, "tns:Echo", echo},
        {true, "Echo", echo},
        {true, "tns:Missing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.withPortType ? " with port type" : " without port type"));
        Binding binding(nullptr);
        if (c.withPortType)
            binding.setPortType(&portType);
        // Each case uses a fresh binding, so the record index is always 0.
        EXPECT_EQ(0, binding.addOperation(Schema::QualifiedName(c.name)));
        EXPECT_EQ(1, binding.getNumOps());
        EXPECT_EQ(c.expected, binding.getOperation(0));
    }
}

// ---- Message and Part ----------------------------------------------------

TEST(WsdlMessage, UnknownPartsReadAsNoPart)
{
    const Schema::Element typed = declaration("order", 35);
    Message message(nullptr);
    // Two parts share the name body: one has an element declaration and one has none. Only indices
    // 0 and 1 exist.
    message.addPart("body", Part::ElementRef, &typed, 2);
    message.addPart("body", Part::ElementRef, nullptr, 2);

    // The first part of a name wins, and an unknown name gives index -1 and a null part.
    EXPECT_EQ(0, message.getPartIndex("body")); // the first of a name wins
    EXPECT_EQ(-1, message.getPartIndex("header"));
    EXPECT_EQ(nullptr, message.getPart("header"));
    // -1 is what a header naming an unknown part carries.
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        // Indices 2 and 100 are past the two parts. Each reads as type 0, a null element and
        // Part::None, as -1 does.
        EXPECT_EQ(0, message.getPartType(index));
        EXPECT_EQ(nullptr, message.getPartElement(index));
        EXPECT_EQ(Part::None, message.getPartRefKind(index));
    }
}

// ---- Extensibility ids -----------------------------------------------------

// Element and attribute ids arrive in any order (attributes mostly first,
// from the start tag); each kind reads back in its own arrival order, and
// the listing gives the elements' first.
TEST(WsdlElementIds, EachKindKeepsItsOrderWhateverTheInterleaving)
{
    // The letters are applied in order: 'e' calls addExtElement and 'a' calls addExtAttribute,
    // each with the next id, so "aae" files attributes 1 and 2 and element 3.
    const struct {
        const char* adds; // 'e' element id, 'a' attribute id, numbered 1, 2, ... in call order
        std::vector<int> elements;
        std::vector<int> attributes;
        // The expected text has two lines, elements first and then attributes. Each line is a
        // count followed by the ids, so "aae" lists "1 3" then "2 1 2", and an empty element gives
        // "0" twice.
        const char* listing;
    } cases[] = {
        {"", {}, {}, "0\n0\n"},
        {"eee", {1, 2, 3}, {}, "3 1 2 3\n0\n"},
        {"aa", {}, {1, 2}, "0\n2 1 2\n"},
        {"aae", {3}, {1, 2}, "1 3\n2 1 2\n"},
        {"eaea", {1, 3}, {2, 4}, "2 1 3\n2 2 4\n"},
        {"aeeae", {2, 3, 5}, {1, 4}, "3 2 3 5\n2 1 4\n"},
    };
    for (const auto& c : cases) {
        Message element(nullptr);
        int id = 0;
        for (const char* add = c.adds; *add != 0; ++add) {
            if (*add == 'e')
                element.addExtElement(++id);
            else
                element.addExtAttribute(++id);
        }
        EXPECT_EQ(element.getExtElements(), c.elements) << c.adds;
        EXPECT_EQ(element.getExtAttributes(), c.attributes) << c.adds;
        std::ostringstream listing;
        // The qualified call runs WsdlElement's print, so only the base listing of ids is
        // compared, not any output of Message's own.
        element.WsdlElement::print(listing);
        EXPECT_EQ(listing.str(), c.listing) << c.adds;
    }
}

} // namespace
