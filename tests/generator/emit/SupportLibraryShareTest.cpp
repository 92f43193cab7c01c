// SPDX-License-Identifier: Apache-2.0
// What every project shares lives in the support library, and the generated source calls it: no
// function the library holds comes back into "<proj>_api.c", whatever the project's features.

#include "GeneratorTestSupport.h"

#include <algorithm>
#include <iostream>
#include <regex>

using namespace gentest;

namespace {

class SupportLibraryShareTest : public GeneratorTest {};

// The names under which the generated source once defined what the library now holds (the
// generated code still calls some of them by these names).
const char* const MovedFunctions[] = {
    "mycursor_init", "mycursor_fit", "mymemcat", "mystrcat", "myrefuse", "myxmlchar", "myxmlspecial", "myxmlcat",
    "myfloattext", "myfloatcat", "myunsignedcat", "mysignedcat", "mydecimaltext", "mytext_whole",
    "mycheck_blanks", "mycheck_digits", "mycheck_integer", "mycheck_decimal", "mycheck_field", "mycheck_date",
    "mycheck_time", "mycheck_moment", "mycheck_number_parts", "mycheck_exact_double", "mycheck_strtod",
    "mycheck_double", "mycheck_same_number", "mycheck_listed", "mycheck_unlisted", "mycheck_enumerated", "mycheck_null",
    "mymtom_part_of", "mymtom_quad", "mymtom_base64", "mymtom_base64_in_place", "mymtom_text_of", "mymtom_text",
    "mymtom_take", "mykept_free", "mykept_end", "mykept_make_slot", "mykept_get", "mykept_set", "mykept",
    "mykept_block_take", "mykept_block_give", "calculator_pool_block"};

// The lines of text that define a function named name: a line of its own at the margin (a call stands
// inside a body, indented) that names it before its parameters and does not end as a declaration.
std::vector<std::string> definitionsOf(const std::string& text, const std::string& name)
{
    const std::regex head("^[A-Za-z_].*[^A-Za-z0-9_]" + name + "\\(.*[^;]$");
    std::vector<std::string> found;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        if (std::regex_match(line, head))
            found.push_back(line);
    }
    return found;
}

TEST_F(SupportLibraryShareTest, TheCalculatorsSourceDefinesNoneOfTheLibrarysFunctions)
{
    viewLocation(KELVANE_HOST_SOURCE_DIR "/runtime/example/calculator.wsdl");
    // Digest authentication adds its fragments, as a project that asks for it has them.
    project_.authType = CProjectRecord::AuthDigest;
    const std::string source = emitLibrary("calculator").back().second;
    for (const char* name : MovedFunctions) {
        SCOPED_TRACE(name);
        EXPECT_EQ(definitionsOf(source, name), std::vector<std::string>());
    }
    // Nor under the library's own names.
    EXPECT_EQ(definitionsOf(source, "tessaro_[a-z0-9_]+"), std::vector<std::string>());
    const std::size_t lines = static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n'));
    std::cout << "calculator_api.c: " << lines << " lines\n";
}

TEST(SupportLibraryShareDefinitionTest, DefinitionsAreToldFromCallsAndDeclarations)
{
    const struct {
        const char* text;
        bool defines;
    } cases[] = {
        {"static int mystrcat(mycursor_t *out, const char *text)\r\n", true},
        {"static int mystrcat(mycursor_t *out, const char *text) KVPROJ_MAYBE_UNUSED;\r\n", false},
        {"\treturn mystrcat(out, text);\r\n", false},
        {"static int mystrcat_more(mycursor_t *out)\r\n", false},
        {"int tessaro_cursor_grow(tessaro_cursor_t *out, size_t length)\r\n", true},
        {"#define mystrcat tessaro_strcat\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const bool found = !definitionsOf(c.text, "mystrcat").empty() || !definitionsOf(c.text, "tessaro_[a-z0-9_]+").empty();
        EXPECT_EQ(found, c.defines);
    }
}

} // namespace
