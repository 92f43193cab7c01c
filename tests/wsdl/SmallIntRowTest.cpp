// SPDX-License-Identifier: Apache-2.0
#include "wsdl/SmallIntRow.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Wsdl::SmallIntRow;

namespace {

std::vector<int> contents(const SmallIntRow<2>& row)
{
    return std::vector<int>(row.begin(), row.end());
}

// Each step inserts its value at its position; the row must read as a vector
// given the same steps would, within the row's own room and past it.
TEST(SmallIntRow, InsertsAsAVectorWouldWithinAndBeyondItsRoom)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::size_t, int>> steps; // {position, value}
    } cases[] = {
        {"empty", {}},
        {"one", {{0, 7}}},
        {"filled in place", {{0, 1}, {1, 2}}},
        {"first in front", {{0, 2}, {0, 1}}},
        {"grows at the end", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {"grows by a middle insert", {{0, 1}, {1, 3}, {1, 2}}},
        {"grows twice, inserts in front", {{0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {2, 9}}},
    };
    for (const auto& c : cases) {
        SmallIntRow<2> row;
        std::vector<int> expected;
        for (const auto& [at, value] : c.steps) {
            row.insert(at, value);
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), value);
        }
        EXPECT_EQ(contents(row), expected) << c.name;
        EXPECT_EQ(row.size(), expected.size()) << c.name;
    }
}

// Records holding rows live in a vector that moves them as it grows: a moved
// row keeps its ids whether they lay in place or on the heap, and the row
// moved from is empty and usable.
TEST(SmallIntRow, MovedRowsKeepTheirIds)
{
    for (int count : {0, 1, 2, 3, 9}) {
        SmallIntRow<2> row;
        std::vector<int> expected;
        for (int i = 0; i < count; ++i) {
            row.push_back(i * 10);
            expected.push_back(i * 10);
        }
        SmallIntRow<2> moved(std::move(row));
        EXPECT_EQ(contents(moved), expected) << count;
        SmallIntRow<2> assigned;
        assigned.push_back(-1);
        assigned.push_back(-2);
        assigned.push_back(-3);
        assigned = std::move(moved);
        EXPECT_EQ(contents(assigned), expected) << count;
        EXPECT_EQ(moved.size(), 0u) << count;
        moved.push_back(5);
        moved.push_back(6);
        moved.push_back(7);
        EXPECT_EQ(contents(moved), (std::vector<int>{5, 6, 7})) << count;
    }
}

} // namespace
