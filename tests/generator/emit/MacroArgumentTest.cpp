// SPDX-License-Identifier: Apache-2.0
// Statements handed to a generated macro as its last argument keep every line they were written
// with: one statement joins the macro's line, more stand on lines of their own.

#include "generator/emit/MacroArgument.h"

#include <gtest/gtest.h>

namespace {

TEST(MacroArgumentTest, StatementsKeepTheirLines)
{
    const struct {
        const char* written;
        const char* argument;
    } cases[] = {
        {"", " "},
        {"\tfree_a_t(&out->a);\r\n", " free_a_t(&out->a);"},
        {"\t\tprintf(\"a\\n\");\r\n\r\n", " printf(\"a\\n\");"},
        // a comment of a later line still ends at its own line's end
        {"\tif(x)\r\n\t\ty(); // why\r\n\tz();\r\n", "\r\n\tif(x)\r\n\t\ty(); // why\r\n\tz();"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(macroStatements(c.written), c.argument) << c.written;
}

} // namespace
