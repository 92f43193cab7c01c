// SPDX-License-Identifier: Apache-2.0
#include "wsdl/NamespacePositions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Wsdl::NamespacePositions;

namespace {

// Null becomes "none", and otherwise each position is followed by ";". An empty vector therefore
// gives "", which tells a filed but empty namespace apart from one never filed.
std::string listed(const std::vector<std::size_t>* positions)
{
    if (positions == nullptr)
        return "none";
    std::string text;
    for (const std::size_t position : *positions)
        text += std::to_string(position) + ";";
    return text;
}

// Filing many namespaces moves the array the index reads its keys from and
// regrows the index: every namespace must still find its own positions.
TEST(WsdlNamespacePositions, FindsEachNamespacesPositionsInFilingOrder)
{
    NamespacePositions positions;
    constexpr int kMany = 5000;
    // Every namespace is filed through of() and gets its own index as its first position.
    for (int i = 0; i < kMany; ++i)
        positions.of("urn:n" + std::to_string(i)).push_back(static_cast<std::size_t>(i));
    // A second position for urn:n7 must be appended after 7, not stored as a new entry.
    positions.of("urn:n7").push_back(9000);
    positions.of("").push_back(3);
    positions.of("http://example.org/a/namespace/longer/than/a/short/string").push_back(4);
    const struct {
        const char* ns;
        const char* expected;
    } cases[] = {
        {"urn:n0", "0;"},
        {"urn:n7", "7;9000;"},
        {"urn:n4999", "4999;"},
        {"", "3;"},
        {"http://example.org/a/namespace/longer/than/a/short/string", "4;"},
        {"urn:n5000", "none"},
        {"urn:N7", "none"},
        {"urn:n", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, listed(positions.find(c.ns))) << c.ns;
    // Every 97th namespace is checked, so entries filed early and late are both still found after
    // all the growth.
    for (int i = 0; i < kMany; i += 97)
        EXPECT_EQ(static_cast<std::size_t>(i), positions.find("urn:n" + std::to_string(i))->front()) << i;
}

TEST(WsdlNamespacePositions, LookingUpFilesNothing)
{
    NamespacePositions positions;
    // Repeating find shows that a lookup does not file the namespace.
    EXPECT_EQ(nullptr, positions.find("urn:a"));
    EXPECT_EQ(nullptr, positions.find("urn:a"));
    // of() files the namespace with an empty list; find then returns that same list, at the same
    // address.
    EXPECT_TRUE(positions.of("urn:a").empty()); // made empty when new
    EXPECT_EQ("", listed(positions.find("urn:a")));
    EXPECT_EQ(&positions.of("urn:a"), positions.find("urn:a"));
}

} // namespace
