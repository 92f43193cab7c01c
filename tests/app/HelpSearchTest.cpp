// SPDX-License-Identifier: Apache-2.0
// The help window's search: the pages that hold every word of the query, in the pages' order.
#include "app/HelpSearch.h"

#include <gtest/gtest.h>

namespace {

struct SearchCase {
    const char* lpszQuery;
    std::vector<size_t> found;
};

class HelpSearchTest : public ::testing::TestWithParam<SearchCase> {};

const std::vector<std::string> s_texts = {
    "Kelvane help\nYour first project\nGenerate Code, Compile, Run Demo",
    "The Output pane\nSuccessfully Compiled; F4 goes to the error's line",
    "Call the Service\nSend a request; the mock answers",
};

TEST_P(HelpSearchTest, FindsThePagesHoldingEveryWord) {
    EXPECT_EQ(FindHelpPages(s_texts, GetParam().lpszQuery), GetParam().found) << GetParam().lpszQuery;
}

INSTANTIATE_TEST_SUITE_P(Queries, HelpSearchTest,
                         ::testing::Values(SearchCase{"compile", {0, 1}},          // letter case aside, in the pages' order
                                           SearchCase{"Compile demo", {0}},        // every word, not any
                                           SearchCase{"  mock   request ", {2}},   // spaces around words
                                           SearchCase{"F4 line", {1}},
                                           SearchCase{"nothing-like-this", {}},
                                           SearchCase{"", {}},                     // no words finds nothing
                                           SearchCase{"   ", {}}));

TEST(HelpPageSearchTextTest, HoldsTheTitleAndEveryParagraph) {
    const CHelpPage page = ReadHelpPage("<html><head><title>Keys</title></head><body><h1>The keys</h1>"
                                        "<p>F1 opens <b>help</b></p><ul><li>F4: next error</li></ul></body></html>");
    const std::string strText = HelpPageSearchText(page);
    for (const char* lpszWord : {"Keys", "The keys", "F1 opens help", "F4: next error"})
        EXPECT_NE(strText.find(lpszWord), std::string::npos) << lpszWord << " in " << strText;
}

}  // namespace
