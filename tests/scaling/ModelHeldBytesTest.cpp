// SPDX-License-Identifier: Apache-2.0
// What the emitters' model holds while the files are written, in heap bytes
// per struct of the layout and per message key: those hold for the whole of
// the emitting, beside the view and the emitters' own state, and make
// kvgen's peak on a large service. The tables that only finding names and
// types while building needs (a scope per struct and the packet's, the
// text pools' look-ups, the keys' look-up by text) went with the building;
// held, they cost the layout a scope's and a pool's table more and the keys
// a hash node per key. Likewise the parser's record of where each name was
// first referenced goes before the view is read beside the parser's model.
// The parser's model itself stands beside the view while it is read: its
// particles and attributes are counted too.
#include "CountedHeap.h"
#include "ScaleProject.h"
#include "bench/EmitterScalingDocuments.h"
#include "bench/ReaderScalingDocuments.h"
#include "generator/emit/EmitContext.h"
#include "generator/emit/OperationCallList.h"
#include "generator/emit/TreeStructTables.h"
#include "generator/model/MessageKeys.h"
#include "generator/model/ServiceView.h"
#include "generator/model/ServiceViewReader.h"
#include "generator/model/StructLayout.h"
#include "wsdl/WsdlParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int Operations = 2000;

// The heap's blocks in use, in bytes; the test runs on one thread, whose
// blocks come from the main heap this counts.
std::size_t heapInUse()
{
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 33)
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

// heapInUse() with the blocks mapped apart from the heap: glibc maps a
// block of 128 KB or more (the limit grows as such blocks are freed), and
// a large struct's members are one block.
std::size_t heapAndMappedInUse()
{
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 33)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

// The document read to its end.
std::unique_ptr<Wsdl::WsdlParser> parsed(const std::string& document)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("kelvane-held-" + std::to_string(::getpid()) + ".wsdl");
    std::ofstream(path) << document;
    static std::ostringstream messages;
    auto parser = std::make_unique<Wsdl::WsdlParser>(path.string(), messages, KELVANE_SOURCE_DIR "/runtime/soap-schemas/");
    while (parser->getState() != Wsdl::WsdlParser::END)
        parser->parse();
    std::filesystem::remove(path);
    return parser;
}

// What reading a document to its end takes per item of it: the heap bytes
// held once after(parser) has run, and the heap blocks the parse took.
struct TakenPerItem {
    double held;
    double blocks;
};

template <class After>
TakenPerItem takenPerItem(const std::string& document, int items, After after)
{
    const std::size_t before = heapInUse();
    CountedHeap::Counts heap;
    std::unique_ptr<Wsdl::WsdlParser> parser;
    {
        const CountedHeap counted;
        parser = parsed(document);
        heap = counted.stop();
    }
    after(*parser);
    return {(static_cast<double>(heapInUse()) - static_cast<double>(before)) / items,
            static_cast<double>(heap.blocks) / items};
}

class ModelHeldBytesTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (heapInUse() == 0)
            GTEST_SKIP() << "no count of the heap's blocks in use here";
        view_ = std::make_unique<CServiceView>(readServiceView(*parsed(scaling::twoVersionOperations(Operations))));
    }

    std::unique_ptr<CServiceView> view_;
};

// Each of 2,000 types names the one before it and an element: the record of
// where each name was first referenced is some 100 bytes per name. Released,
// the view read after it is the same.
TEST_F(ModelHeldBytesTest, ReferenceSpotsGoAndTheViewStaysTheSame)
{
    const std::unique_ptr<Wsdl::WsdlParser> parser = parsed(scaling::manyTypes(Operations));
    const std::size_t types = readServiceView(*parser).types().size();
    const std::size_t before = heapInUse();
    parser->releaseReferenceSpots();
    const double freedPerType = (static_cast<double>(before) - static_cast<double>(heapInUse())) / Operations;
    std::printf("reference spots: %.0f bytes per type freed\n", freedPerType);
    EXPECT_GE(freedPerType, 40.0);
    EXPECT_EQ(readServiceView(*parser).types().size(), types);
}

// Each of 2,000 types holds three particles (one a reference to a global
// element) and an attribute, and names its types with prefixes. Caps between
// what the parse takes now (905 bytes held, 15.3 blocks per type: a name of
// its own, E<n>, takes a shared string's block where a short string took
// none) and what it took when each name looked up copied its namespace, each
// particle and its entry held room for fields it never used, and each
// attribute four strings of its own (1,374 bytes, 18.5 blocks).
TEST(SchemaModelHeldBytesTest, ParticlesAttributesAndNamesTakeLittle)
{
    if (heapInUse() == 0)
        GTEST_SKIP() << "no count of the heap's blocks in use here";
    const TakenPerItem taken = takenPerItem(scaling::manyTypes(Operations), Operations,
                                            [](Wsdl::WsdlParser& parser) { parser.releaseReferenceSpots(); });
    std::printf("schema model: %.0f bytes held and %.1f heap blocks taken per type\n", taken.held, taken.blocks);
    EXPECT_LE(taken.held, 1200.0);
    EXPECT_LE(taken.blocks, 16.0);
}

// A document of the schema body whose one operation takes type.
std::string documentTaking(const std::string& type, const std::string& body)
{
    scaling::Operations operations;
    operations.add("0", type);
    return operations.document(scaling::schema(body));
}

// Types of eight particles each, named as a large schema names its fields:
// long names, the same few in every type.
std::string typesOfRepeatedFields(int types, int fields)
{
    std::string body;
    for (int i = 0; i < types; ++i) {
        body += "<xsd:complexType name=\"T" + std::to_string(i) + "\"><xsd:sequence>";
        for (int k = 0; k < fields; ++k)
            body += "<xsd:element name=\"Organization_Reference_" + std::to_string(k) +
                "\" type=\"xsd:string\" minOccurs=\"0\"/>";
        body += "</xsd:sequence></xsd:complexType>\n";
    }
    return documentTaking("tns:T0", body);
}

// 2,000 types of eight particles, whose names repeat from type to type: each
// particle is one heap block of packed fields, its name a pointer to the one
// string all particles of that name share. Caps between what the parse takes
// now (129 bytes held and 1.8 blocks per particle) and what it took when each
// particle held a string of its own and two-word pointers to its other texts
// (224 bytes, 2.8 blocks).
TEST(SchemaModelHeldBytesTest, ParticlesShareTheirNames)
{
    if (heapInUse() == 0)
        GTEST_SKIP() << "no count of the heap's blocks in use here";
    constexpr int Fields = 8;
    const TakenPerItem taken =
        takenPerItem(typesOfRepeatedFields(Operations, Fields), Operations * Fields, [](Wsdl::WsdlParser&) {});
    std::printf("schema model: %.0f bytes held and %.2f heap blocks taken per particle\n", taken.held, taken.blocks);
    EXPECT_LE(taken.held, 170.0);
    EXPECT_LE(taken.blocks, 2.3);
}

// Each of 2,000 operations has two messages of a part each, a port-type
// operation and a SOAP binding operation (its soap:operation and two
// bodies): at sixteen times as many their memory no longer stays in cache
// from one use to the next. Caps between what the parse takes now and what
// it took when the messages stood in a list, each element and binding
// operation kept its extension ids in vectors of their own and each body
// two shared pointers (1,187 bytes held and 10.3 blocks per operation; 955
// and 5.3 now).
TEST(WsdlModelHeldBytesTest, OperationsTakeLittle)
{
    if (heapInUse() == 0)
        GTEST_SKIP() << "no count of the heap's blocks in use here";
    const TakenPerItem taken = takenPerItem(scaling::manyOperations(Operations), Operations, [](Wsdl::WsdlParser&) {});
    std::printf("WSDL model: %.0f bytes held and %.1f heap blocks taken per operation\n", taken.held, taken.blocks);
    EXPECT_LE(taken.held, 1070.0);
    EXPECT_LE(taken.blocks, 7.5);
}

// The view of 2,000 operations bound in both SOAP versions (two records of
// each operation, a type, an element and two messages each) holds its names
// and namespaces as short texts and packs its records' flags together. Cap
// between what it holds now (1,385 bytes per operation) and what it held
// with views of its names (1,684).
TEST_F(ModelHeldBytesTest, ViewRecordsHoldShortTexts)
{
    const std::unique_ptr<Wsdl::WsdlParser> parser = parsed(scaling::twoVersionOperations(Operations));
    const std::size_t before = heapInUse();
    const CServiceView view = readServiceView(*parser);
    const std::size_t after = heapInUse();
    ASSERT_EQ(view.portTypes().size(), 2u);
    ASSERT_EQ(view.portTypes().front().operations.size(), std::size_t(Operations));
    const double perOperation = (static_cast<double>(after) - static_cast<double>(before)) / Operations;
    std::printf("view held: %.0f bytes per operation\n", perOperation);
    EXPECT_LE(perOperation, 1500.0);
}

// The heap bytes a view read from document holds, of as many port types as given.
double viewHeldBytes(const std::string& document, std::size_t portTypes)
{
    const std::unique_ptr<Wsdl::WsdlParser> parser = parsed(document);
    const std::size_t before = heapInUse();
    const CServiceView view = readServiceView(*parser);
    const std::size_t after = heapInUse();
    EXPECT_EQ(view.portTypes().size(), portTypes);
    return static_cast<double>(after) - static_cast<double>(before);
}

// The same 2,000 operations bound once more, for SOAP 1.2: what the view
// holds more is the second record of each operation, whose names and
// Actions are the first's. Its lists of headers, faults and policies, which
// a service nearly always leaves empty, take a pointer each and its flags
// and small numbers stand together. Cap between what the second record
// takes now (169 bytes per operation) and what it took with vectors for
// those lists and an int per number (282).
TEST_F(ModelHeldBytesTest, ASecondVersionsOperationRecordsTakeLittle)
{
    const std::string both = scaling::twoVersionOperations(Operations);
    std::string first = both;
    const std::size_t secondBinding = first.find("<binding name=\"B12\"");
    ASSERT_NE(secondBinding, std::string::npos);
    const std::string bindingEnd = "</binding>\n";
    first.erase(secondBinding, first.find(bindingEnd, secondBinding) + bindingEnd.size() - secondBinding);
    const double perOperation = (viewHeldBytes(both, 2) - viewHeldBytes(first, 1)) / Operations;
    std::printf("second version: %.0f bytes per operation record\n", perOperation);
    EXPECT_LE(perOperation, 200.0);
}

// Types as a large service holds most of: complex types of one element,
// simple restrictions with neither facets nor enumerations.
std::string plainTypes(int pairs)
{
    std::string body;
    for (int i = 0; i < pairs; ++i) {
        const std::string n = std::to_string(i);
        body += "<xsd:complexType name=\"C" + n + "\"><xsd:sequence><xsd:element name=\"code\" type=\"tns:S" + n +
            "\"/></xsd:sequence></xsd:complexType>\n<xsd:simpleType name=\"S" + n +
            "\"><xsd:restriction base=\"xsd:int\"/></xsd:simpleType>\n";
    }
    return documentTaking("tns:C0", body);
}

// The view holds every type to the end of the run. A type's lists (its
// enumerations, attributes and elements), nearly always one or two of them
// empty, take a pointer each, what a union or a list is made of stands
// apart, and a type reference holds its built-in name's row beside the
// built-in id. Cap between what the view holds per type now (166 bytes)
// and what it held with vectors for those lists, the reference inside each
// type and a pointer to the name in each reference (246); either of the
// last two back alone fails it.
TEST_F(ModelHeldBytesTest, ViewTypesTakeLittle)
{
    const double perType = viewHeldBytes(plainTypes(Operations / 2), 1) / Operations;
    std::printf("view held: %.0f bytes per type\n", perType);
    EXPECT_LE(perType, 180.0);
}

// The same 2,000 operations bound twice, in a namespace 400 characters
// longer: each operation's request Action is its soapAction, and the default
// pattern's Actions (the request's beside it, the response's) begin with the
// namespace. Those are held as marks and put together where they are written,
// so a longer namespace costs an operation next to nothing. Cap between what an
// operation holds more now (3 bytes) and what it held more with the texts of
// those two Actions (858).
TEST_F(ModelHeldBytesTest, DefaultActionsHoldNoTextOfTheirOwn)
{
    const std::string shortNamespace = scaling::twoVersionOperations(Operations);
    std::string longNamespace = shortNamespace;
    const std::string ns = "\"urn:s\"";
    const std::string longer = "\"urn:s" + std::string(400, 'x') + "\"";
    for (std::size_t at = longNamespace.find(ns); at != std::string::npos; at = longNamespace.find(ns, at + longer.size()))
        longNamespace.replace(at, ns.size(), longer);
    ASSERT_NE(longNamespace, shortNamespace);
    const double perOperation = (viewHeldBytes(longNamespace, 2) - viewHeldBytes(shortNamespace, 2)) / Operations;
    std::printf("default Actions: %.0f bytes more per operation for a longer namespace\n", perOperation);
    EXPECT_LE(perOperation, 40.0);
}

// A reader given the parser frees each type's attributes and content model
// once it has read them: the view's lists take that room rather than stand
// beside the whole model. Of 2,000 types (three particles and an attribute
// each), caps between the most the reading holds beyond the parsed model now
// (251 bytes per type) and with the model kept whole until the schemas went
// together (609).
TEST(ReadingHeldBytesTest, TypesContentGoesAsItIsRead)
{
    if (heapInUse() == 0)
        GTEST_SKIP() << "no count of the heap's blocks in use here";
    std::unique_ptr<Wsdl::WsdlParser> parser = parsed(scaling::manyTypes(Operations));
    CountedHeap::Counts heap;
    {
        const CountedHeap counted;
        const CServiceView view = readServiceView(std::move(parser));
        heap = counted.stop();
        ASSERT_EQ(view.types().size(), std::size_t(Operations));
    }
    const double mostPerType = static_cast<double>(heap.mostHeld) / Operations;
    std::printf("reading: %.0f bytes per type held at most beyond the model\n", mostPerType);
    EXPECT_LE(mostPerType, 400.0);
}

// Caps between what the layout and the keys hold now (248 bytes per struct,
// 88 per key) and what they held with the building's tables kept (291 and
// 193); the layout held 269 with copies of its own of the names the view
// holds already, the keys 119 with views of their texts, 135 with a word
// for each of their small numbers as well, and 104 with a word for each end
// of the run of keys of an operation's use (two uses per operation).
TEST_F(ModelHeldBytesTest, LayoutAndKeysHoldNoBuildingTables)
{
    const std::size_t before = heapInUse();
    const CStructLayout layout(*view_, "scale");
    const std::size_t withLayout = heapInUse();
    const CMessageKeys keys(*view_);
    const std::size_t withKeys = heapInUse();
    ASSERT_GE(layout.structCount(), std::size_t(4 * Operations));
    ASSERT_GE(keys.keys().size(), std::size_t(2 * Operations));
    const double perStruct = static_cast<double>(withLayout - before) / layout.structCount();
    const double perKey = static_cast<double>(withKeys - withLayout) / keys.keys().size();
    std::printf("model held: %.0f bytes per struct, %.0f per message key\n", perStruct, perKey);
    EXPECT_LE(perStruct, 260.0);
    EXPECT_LE(perKey, 96.0);
}

// What the tables the emitters make of the model hold while the files are
// written: the decoders' table of the types with a decoder (the source's
// decoder and its response decoders each build one, side by side) and the
// operations' calls, held for the whole run. The table knows a type by one
// small record (a flag and two indexes in two words), the tabled types by
// their record alone; the calls' kinds are the keys' own runs wherever no
// empty Body is among them. Caps between what they hold now (16 bytes per
// type with a decoder, 66 per call) and what they held with a word per index
// and a list of the tabled types beside the records, and with each call's
// kinds copied into a list of the calls' (32 and 74). While the calls are
// listed, their names stand in one table of pointers: 82 bytes per call at
// most, where a hash node per name and a word per call for where its kinds
// begin took 124.
TEST_F(ModelHeldBytesTest, EmittersTablesHoldARecordPerItem)
{
    const CProjectRecord project = scaleProject();
    const CEmitContext context(project, *view_);
    const std::size_t codecTypes = context.layout().codecTypes().size();
    ASSERT_GE(codecTypes, std::size_t(Operations));
    std::size_t before = heapInUse();
    const CTreeStructTables tables(context);
    const double perType = (static_cast<double>(heapInUse()) - static_cast<double>(before)) / codecTypes;
    before = heapInUse();
    CountedHeap::Counts heap;
    COperationCalls calls;
    {
        const CountedHeap counted;
        calls = operationCalls(context);
        heap = counted.stop();
    }
    ASSERT_GE(calls.calls.size(), std::size_t(Operations));
    const double perCall = (static_cast<double>(heapInUse()) - static_cast<double>(before)) / calls.calls.size();
    const double mostPerCall = static_cast<double>(heap.mostHeld) / calls.calls.size();
    std::printf("emitters' tables held: %.1f bytes per type with a decoder, %.1f per call (%.1f at most while listed)\n",
                perType, perCall, mostPerCall);
    EXPECT_LE(perType, 24.0);
    EXPECT_LE(perCall, 70.0);
    EXPECT_LE(mostPerCall, 100.0);
}

// One type of 2,000 members, alternately numbers and texts, none optional,
// nillable or repeated; its elements' and messages' structs add a few
// members more. The members' vector is allocated once at its size: what
// the layout holds per member is mostly the member's record. Caps between
// what it holds now and what it held with the names few members have
// (nil flag, own type, count, length macro) in every member, 32 bytes more
// each: with allocated texts no member has one (84 bytes now, 116 then);
// with fixed ones each text has its length macro, in a record of its own
// (146 now, 157 then).
TEST(LayoutMemberHeldBytesTest, MembersHoldTheirRareNamesApart)
{
    if (heapInUse() == 0)
        GTEST_SKIP() << "no count of the heap's blocks in use here";
    const CServiceView view = readServiceView(*parsed(scaling::wideType(Operations)));
    const struct {
        int textLength;
        double cap;
    } cases[] = {{CStructLayout::AllocatedTexts, 95.0}, {64, 152.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textLength);
        const std::size_t before = heapAndMappedInUse();
        const CStructLayout layout(view, "scale", c.textLength);
        const std::size_t held = heapAndMappedInUse() - before;
        std::size_t members = 0;
        for (const auto* structs : {&layout.typeStructs(), &layout.messageStructs()}) {
            for (const CStructDef* def : *structs)
                members += def->members.size();
        }
        ASSERT_GE(members, std::size_t(Operations));
        const double perMember = static_cast<double>(held) / static_cast<double>(members);
        std::printf("layout held: %.0f bytes per member (text length %d)\n", perMember, c.textLength);
        EXPECT_LE(perMember, c.cap);
    }
}

} // namespace
