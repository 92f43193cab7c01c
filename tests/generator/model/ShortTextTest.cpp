// SPDX-License-Identifier: Apache-2.0
#include "generator/model/ShortText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

namespace {

// A short text reads, compares, searches and prints as the view of its characters
// whichever side and form the other text takes; null and "" are the same
// empty text.
TEST(ShortTextTest, ReadsComparesAndPrintsAsItsView)
{
    // Each case pairs a text with another, possibly null one, and gives the expected results of ==
    // and <; null and "" count as equal.
    const struct {
        const char* text;
        const char* other;
        bool equal;
        bool less;
    } cases[] = {
        {nullptr, nullptr, true, false}, {nullptr, "", true, false},  {"", "a", false, true},
        {"ab", "ab", true, false},       {"ab", "abc", false, true}, {"b", "ab", false, false},
    };
    for (const auto& c : cases) {
        const CShortText text(c.text);
        // A null text is read as an empty view, since std::string_view cannot be built from a null
        // pointer.
        const std::string_view view = c.text == nullptr ? std::string_view() : std::string_view(c.text);
        const std::string other = c.other == nullptr ? std::string() : std::string(c.other);
        SCOPED_TRACE(std::string(view) + " / " + other);
        EXPECT_EQ(text.view(), view);
        EXPECT_EQ(text.size(), view.size());
        EXPECT_EQ(text.empty(), view.empty());
        // Even a text built from null must hand out a non-null data().
        EXPECT_NE(text.data(), nullptr);
        EXPECT_EQ(text == CShortText(c.other), c.equal);
        EXPECT_EQ(text == std::string_view(other), c.equal);
        EXPECT_EQ(std::string_view(other) == text, c.equal);
        EXPECT_EQ(text == other.c_str(), c.equal);
        EXPECT_EQ(other.c_str() != text, !c.equal);
        EXPECT_EQ(text == other, c.equal);
        // The other side is built from other.c_str(), so the null case compares against "". For
        // example, "b" < "ab" is false because 'b' follows 'a'.
        EXPECT_EQ(text < CShortText(other.c_str()), c.less);
        std::ostringstream printed;
        printed << text;
        EXPECT_EQ(printed.str(), view);
        EXPECT_EQ(std::string(text), view);
        EXPECT_EQ(std::string(text.begin(), text.end()), view);
        // Positions must match string_view::find, npos included. For example, 'b' in "ab" is at 1.
        EXPECT_EQ(text.find('b'), view.find('b'));
        EXPECT_EQ(text.find("b", 1), view.find("b", 1));
    }
    // substr(7) skips the seven characters of "prefix_".
    EXPECT_EQ(CShortText("prefix_rest").substr(7), "rest");
}

}  // namespace
