// SPDX-License-Identifier: Apache-2.0
#include "generator/model/BuiltinName.h"

#include "schema/SimpleType.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string textOf(const CBuiltinName& name)
{
    const char* text = name;
    return text == nullptr ? "(none)" : text;
}

// Every name reads back as it was given: those of the schema's built-in
// types (as the schema hands them out), the first and last of the table,
// and names outside it, which keep copies and rows of their own.
TEST(BuiltinNameTest, ReadsBackEveryNameAsGiven)
{
    const char* const names[] = {"ENTITIES", "unsignedShort", "string", "nonNegativeInteger", "NMTOKEN", "Name",
                                 "anyType", "any", "gYearMonth", "gYear", "int", "integer"};
    for (const char* name : names) {
        const char* fromSchema = Schema::SimpleType::getBuiltinName(name);
        ASSERT_NE(fromSchema, nullptr) << name;
        EXPECT_EQ(textOf(CBuiltinName(fromSchema)), name);
        EXPECT_EQ(textOf(CBuiltinName(std::string(name).c_str())), name) << "a copy of the text finds the same name";
    }
    const std::string outside[] = {"vendorNumber", "str", "stringy", "", "vendorCode"};
    std::vector<CBuiltinName> kept;
    for (const std::string& name : outside)
        kept.emplace_back(name.c_str());
    kept.emplace_back(outside[0].c_str()); // once more: the same row
    for (std::size_t i = 0; i < std::size(outside); ++i)
        EXPECT_EQ(textOf(kept[i]), outside[i]);
    EXPECT_EQ(textOf(kept.back()), outside[0]);
    CBuiltinName outlived;
    {
        const std::string gone = "vendorTemporaryName";
        outlived = CBuiltinName(gone.c_str());
    }
    EXPECT_EQ(textOf(outlived), "vendorTemporaryName") << "a name outside the table is kept as a copy";
    EXPECT_EQ(textOf(CBuiltinName()), "(none)");
    EXPECT_EQ(textOf(CBuiltinName(nullptr)), "(none)");
}

// Names outside the table are kept from several threads at once (readers
// of views run side by side): each still reads back as given.
TEST(BuiltinNameTest, NamesOutsideTheTableKeptFromThreadsReadBack)
{
    static const std::string names[] = {"first", "second", "third", "fourth"};
    std::vector<std::thread> threads;
    std::vector<int> wrong(std::size(names), 0);
    for (std::size_t t = 0; t < std::size(names); ++t) {
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < 200; ++round) {
                const std::string& name = names[(t + static_cast<std::size_t>(round)) % std::size(names)];
                if (textOf(CBuiltinName(name.c_str())) != name)
                    ++wrong[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int count : wrong)
        EXPECT_EQ(count, 0);
}

} // namespace
