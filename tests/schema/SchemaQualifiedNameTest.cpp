// SPDX-License-Identifier: Apache-2.0
#include "schema/QualifiedName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Schema::QualifiedName;

// A written name splits at its first colon, unless it begins with one, and
// loses a "[]" array marker from the first one on, unless it begins with it;
// the views a look-up takes give the same parts as the name made.
TEST(SchemaQualifiedName, SplitsPrefixAndLocalNameAndDropsTheArrayMarker)
{
    const struct {
        const char* text;
        const char* prefix;
        const char* local;
    } cases[] = {
        {"tns:Order", "tns", "Order"},   {"Order", "", "Order"},         {":Order", "", ":Order"},
        {"a:b:c", "a", "b:c"},           {"tns:Lines[]", "tns", "Lines"}, {"Lines[]", "", "Lines"},
        {"[]Lines", "", "[]Lines"},      {"tns:[]", "tns", "[]"},        {"a[b]c[]", "", "a[b]c"},
        {"x[]y[]", "", "x"},             {"x[", "", "x["},               {"x[y", "", "x[y"},
        {"", "", ""},                    {"p:", "p", ""},                {"p:q[][]", "p", "q"},
    };
    for (const auto& c : cases) {
        const QualifiedName name{std::string(c.text)};
        EXPECT_EQ(name.getPrefix(), c.prefix) << c.text;
        EXPECT_EQ(name.getLocalName(), c.local) << c.text;
        EXPECT_TRUE(name.getNamespace().empty()) << c.text;
        EXPECT_EQ(QualifiedName::prefixOf(c.text), c.prefix) << c.text;
        EXPECT_EQ(QualifiedName::localNameOf(c.text), c.local) << c.text;
    }
}

} // namespace
