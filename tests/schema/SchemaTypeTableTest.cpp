// SPDX-License-Identifier: Apache-2.0
#include "schema/ComplexType.h"
#include "schema/SchemaConstants.h"
#include "schema/TypeTable.h"
#include "support/SchemaNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Schema;

namespace {

const char* const ShopNs = "urn:shop";

using testsupport::qname;

// A complex type that counts its live instances, to see who frees what.
class CountedType : public ComplexType {
public:
    explicit CountedType(const std::string& name = "", const std::string& ns = ShopNs) : ComplexType(SharedText(ns))
    {
        setName(name);
        ++alive;
    }
    ~CountedType() override { --alive; }
    static int alive;
};
int CountedType::alive = 0;

TEST(SchemaTypeTable, IdLookupByNamespace)
{
    const struct {
        const char* targetNs;
        const char* ns;
        const char* local;
        bool create;
        int id;
        int count;
    } cases[] = {
        {ShopNs, SchemaUri, "unsignedByte", true, XSD_STRING, 0}, // other XSD names read as string
        {ShopNs, SchemaUri, "int", false, XSD_INT, 0},
        {ShopNs, "", "int", false, XSD_INT, 0},
        {"", "", "int", false, XSD_INVALID, 0},                 // empty target: user names only
        {ShopNs, "urn:other", "Order", true, XSD_INVALID, 0},      // not served here
        {ShopNs, ShopNs, "Order", false, XSD_INVALID, 0},
        {ShopNs, ShopNs, "Order", true, 29, 1},                       // forward reference
        {ShopNs, "", "Order", true, 29, 1},
        {"", "", "Order", true, 29, 1},
    };
    for (const auto& c : cases) {
        TypeTable table;
        table.setTargetNamespace(c.targetNs);
        EXPECT_EQ(c.id, table.getTypeId(qname(c.ns, c.local), c.create)) << c.ns << ' ' << c.local;
        EXPECT_EQ(c.count, table.getNumTypes()) << c.ns << ' ' << c.local;
    }
}

// Built-in names are told apart from user names of the same length or
// spelling but for case; a declared look-up gives what a plain one gives and
// makes a slot only for a user name it is asked to make.
TEST(SchemaTypeTable, BuiltinNamesAndTheirNearMisses)
{
    const struct {
        const char* ns;
        const char* local;
        int id; // XSD_INVALID: a user name, which takes the first user id when made
    } cases[] = {
        {"", "string", XSD_STRING},          {"", "int", XSD_INT},
        {"", "dateTime", XSD_DATETIME},      {"", "date", XSD_DATE},
        {"", "NMTOKEN", XSD_NMTOKEN},        {"", "NMTOKENS", XSD_NMTOKENS},
        {"", "anyType", XSD_ANYTYPE},        {"", "anyURI", XSD_ANYURI},
        {"", "any", XSD_ANY},                {"", "base64Binary", XSD_BASE64BIN},
        {"", "unsignedShort", XSD_USHORT},   {"", "positiveInteger", XSD_POSINT},
        {"", "String", XSD_INVALID},         {"", "strinG", XSD_INVALID},
        {"", "datetime", XSD_INVALID},       {"", "anyuri", XSD_INVALID},
        {"", "in", XSD_INVALID},             {"", "intt", XSD_INVALID},
        {"", "NMTOKENSS", XSD_INVALID},      {"", "", XSD_INVALID},
        {SchemaUri, "long", XSD_LONG},       {SchemaUri, "hexBinary", XSD_HEXBIN},
        {SchemaUri, "Long", XSD_STRING},     {SchemaUri, "duration", XSD_STRING},
        {ShopNs, "boolean", XSD_INVALID}, // the target namespace's own boolean
    };
    for (const auto& c : cases) {
        for (bool declared : {false, true}) {
            for (bool create : {false, true}) {
                TypeTable table;
                table.setTargetNamespace(ShopNs);
                const auto name = qname(c.ns, c.local);
                const int id = declared ? table.getDeclaredTypeId(name, create) : table.getTypeId(name, create);
                const bool made = c.id == XSD_INVALID && create;
                EXPECT_EQ(made ? FIRST_USER_TYPE : c.id, id) << c.ns << ' ' << c.local << ' ' << declared << create;
                EXPECT_EQ(made ? 1 : 0, table.getNumTypes()) << c.ns << ' ' << c.local << ' ' << declared << create;
                // asked again, the name keeps what it was given
                EXPECT_EQ(id, table.getDeclaredTypeId(name, false)) << c.ns << ' ' << c.local;
            }
        }
    }
}

// Anonymous types are named type<count>: a name a declaration took, or one
// only looked up, is passed over, and a declaration of a made-up name gets
// its own id.
TEST(SchemaTypeTable, MadeUpNamesAndDeclaredNamesStayApart)
{
    TypeTable table;
    table.setTargetNamespace(ShopNs);
    const int anonymous = table.addType(std::make_unique<CountedType>());
    EXPECT_EQ("type0", table.getTypePtr(anonymous)->getName());
    const int declared0 = table.addType(std::make_unique<CountedType>("type0"));
    const int declared4 = table.addType(std::make_unique<CountedType>("type4"));
    EXPECT_EQ(XSD_INVALID, table.getTypeId(qname(ShopNs, "type3")));
    const int second = table.addType(std::make_unique<CountedType>());
    EXPECT_NE(anonymous, declared0);
    EXPECT_EQ("type5", table.getTypePtr(second)->getName());
    EXPECT_EQ(declared0, table.getTypeId(qname(ShopNs, "type0")));
    EXPECT_EQ(declared4, table.getTypeId(qname(ShopNs, "type4")));
    EXPECT_TRUE(table.getTypePtr(anonymous)->isAnonymous());
    EXPECT_EQ(anonymous, table.getTypeId(qname(ShopNs, table.getTypePtr(anonymous)->getName())));
}

// The table owns its own types and frees one a redefinition displaces; a
// type of another schema stays that schema's. Growing the table keeps every
// id where it was.
TEST(SchemaTypeTable, OwnsItsOwnTypesOnly)
{
    CountedType::alive = 0;
    CountedType foreign("Address", "urn:other");
    {
        TypeTable table;
        table.setTargetNamespace(ShopNs);
        const int external = table.addExternalTypeId(qname("urn:other", "Address"), &foreign);
        EXPECT_EQ(external, table.addExternalTypeId(qname("urn:other", "Address"), nullptr));
        EXPECT_EQ(&foreign, table.getTypePtr(external));
        const int order = table.addType(std::make_unique<CountedType>("Order"));
        auto redefinition = std::make_unique<CountedType>("Order");
        const CountedType* kept = redefinition.get();
        EXPECT_EQ(order, table.addType(std::move(redefinition)));
        EXPECT_EQ(kept, table.getTypePtr(order));
        EXPECT_EQ(2, CountedType::alive);
        for (int i = 0; i < 40; ++i) {
            const int id = table.addType(std::make_unique<CountedType>("T" + std::to_string(i)));
            EXPECT_EQ(kept, table.getTypePtr(order));
            EXPECT_EQ("T" + std::to_string(i), table.getTypePtr(id)->getName());
        }
        EXPECT_EQ(&foreign, table.getTypePtr(external));
        const int pending = table.addExternalTypeId(qname("urn:other", "Phone"), nullptr);
        EXPECT_EQ(nullptr, table.getTypePtr(pending));
        EXPECT_TRUE(table.detectUndefinedTypes());
    }
    EXPECT_EQ(1, CountedType::alive);
}

// The names referenced but never defined are listed in the order of their names, whatever the
// order of their first references; defined and built-in names are not listed.
TEST(SchemaTypeTable, UndefinedNamesListedInNameOrder)
{
    TypeTable table;
    table.setTargetNamespace(ShopNs);
    for (const char* name : {"Zeta", "alpha", "Mid", "Defined", "Alpha", "Mi", "zeta0", "Mid"})
        table.getTypeId(qname(ShopNs, name), true);
    table.getTypeId(qname(SchemaUri, "int"), true);
    table.addType(std::make_unique<CountedType>("Defined"));
    std::ostringstream out;
    table.printUndefinedTypes(out);
    std::string expected;
    for (const char* name : {"Alpha", "Mi", "Mid", "Zeta", "alpha", "zeta0"})
        expected += std::string("Could not find {") + ShopNs + "}:" + name + "\n";
    EXPECT_EQ(expected, out.str());
}

// An id referenced before its type is defined is named by the table alone:
// the name stays the one first looked up however many names follow, and an
// anonymous type that a declaration moves aside answers to its new name.
TEST(SchemaTypeTable, UndefinedIdsKeepTheirNamesAsTheTableGrows)
{
    TypeTable table;
    table.setTargetNamespace(ShopNs);
    const int anonymous = table.addType(std::make_unique<CountedType>());
    std::vector<std::pair<int, std::string>> pending;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "ForwardReferencedTypeNumber" + std::to_string(i);
        pending.emplace_back(table.getTypeId(qname(ShopNs, name), true), name);
    }
    table.addType(std::make_unique<CountedType>("type0"));
    const std::string movedTo = table.getTypePtr(anonymous)->getName();
    EXPECT_NE("type0", movedTo);
    const struct {
        int id;
        std::string name;
    } cases[] = {{pending.front().first, pending.front().second},
                 {pending[150].first, pending[150].second},
                 {pending.back().first, pending.back().second},
                 {anonymous, movedTo}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, table.getTypeName(c.id).getLocalName()) << c.id;
        EXPECT_EQ(ShopNs, table.getTypeName(c.id).getNamespace()) << c.id;
    }
    const std::vector<QualifiedName> undefined = table.getUndefinedTypeNames();
    ASSERT_EQ(pending.size(), undefined.size());
    for (std::size_t i = 0; i < pending.size(); ++i)
        EXPECT_EQ(pending[i].second, undefined[i].getLocalName());
}

} // namespace
