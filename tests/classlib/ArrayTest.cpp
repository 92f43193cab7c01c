// SPDX-License-Identifier: Apache-2.0
// CArray: growth steps, insertion and removal, and elements that own memory.
#include "classlib/ClassLib.h"

#include "ThrownException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Exposes the capacity, which the growth rule decides.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CapacityArray : public CArray<TYPE, ARG_TYPE> {
public:
    // Reads the protected m_nMaxSize of the base; `this->` is needed because the base is a
    // dependent template type, so an unqualified name would not be looked up in it.
    INT_PTR Capacity() const { return this->m_nMaxSize; }
};

// Copies the elements into a std::vector so that EXPECT_EQ can compare whole contents and print
// them on failure.
std::vector<int> Values(const CArray<int, int>& array) {
    return std::vector<int>(array.GetData(), array.GetData() + array.GetSize());
}

TEST(Array, GrowsByAnEighthClampedTo4And1024) {
    // Adds one at a time: capacity after each listed size.
    struct Step {
        INT_PTR size;
        INT_PTR capacity;
    };
    // The numbers follow old capacity plus an eighth of it, clamped to 4..1024, taken only when
    // the array is full: 1 to 5 adds 4, 37 to 41 adds 4 because 37/8 is 4, and 41 to 46 adds 5.
    const Step steps[] = {{1, 1},   {2, 5},   {5, 5},   {6, 9},   {10, 13}, {30, 33},
                          {33, 33}, {34, 37}, {38, 41}, {42, 46}, {47, 51}};
    CapacityArray<int, int> array;
    for (const Step& step : steps) {
        while (array.GetSize() < step.size) array.Add(static_cast<int>(array.GetSize()));
        EXPECT_EQ(array.Capacity(), step.capacity) << "size " << step.size;
    }
    for (INT_PTR i = 0; i < array.GetSize(); ++i) EXPECT_EQ(array[i], i);
}

TEST(Array, SetSizeAndGrowSizeDecideTheCapacity) {
    struct Row {
        INT_PTR firstSize;
        INT_PTR growBy;
        INT_PTR secondSize;
        INT_PTR capacity;
    };
    // Each row sizes a fresh array twice, and the capacity is what the second SetSize leaves. For
    // example, 10 then 30 with a grow size of 2 gives exactly 30, because 10 + 2 falls short of
    // the request.
    const Row rows[] = {
        {100, -1, 101, 112},        // 100 / 8
        {10000, -1, 10001, 11024},  // an eighth is above 1024
        {3, -1, 4, 7},              // at least 4
        {1, 16, 2, 16},             // a grow size sets the first allocation too
        {16, 16, 17, 32},
        {10, 2, 30, 30},            // a larger request gets exactly what it asks for
        {10, -1, 5, 10},            // shrinking keeps the memory
    };
    for (const Row& row : rows) {
        CapacityArray<int, int> array;
        array.SetSize(row.firstSize, row.growBy);
        array.SetSize(row.secondSize);
        EXPECT_EQ(array.GetSize(), row.secondSize);
        EXPECT_EQ(array.Capacity(), row.capacity) << row.firstSize << " then " << row.secondSize;
    }
}

TEST(Array, InsertAndRemove) {
    struct Row {
        const char* what;
        void (*edit)(CArray<int, int>&);
        std::vector<int> expected;
    };
    // Every row starts from a fresh {1, 2, 3}. Inserting past the end pads the gap with
    // zero-valued elements, and the self rows check that an array can read from itself while it
    // grows.
    const Row rows[] = {
        {"insert front", [](CArray<int, int>& a) { a.InsertAt(0, 9); }, {9, 1, 2, 3}},
        {"insert middle x2", [](CArray<int, int>& a) { a.InsertAt(1, 9, 2); }, {1, 9, 9, 2, 3}},
        {"insert at end", [](CArray<int, int>& a) { a.InsertAt(3, 9); }, {1, 2, 3, 9}},
        {"insert past end", [](CArray<int, int>& a) { a.InsertAt(5, 9); }, {1, 2, 3, 0, 0, 9}},
        {"insert none", [](CArray<int, int>& a) { a.InsertAt(1, 9, 0); }, {1, 2, 3}},
        {"remove first", [](CArray<int, int>& a) { a.RemoveAt(0); }, {2, 3}},
        {"remove two", [](CArray<int, int>& a) { a.RemoveAt(1, 2); }, {1}},
        {"remove none", [](CArray<int, int>& a) { a.RemoveAt(3, 0); }, {1, 2, 3}},
        {"set at grow", [](CArray<int, int>& a) { a.SetAtGrow(4, 5); }, {1, 2, 3, 0, 5}},
        {"append self", [](CArray<int, int>& a) { a.Append(a); }, {1, 2, 3, 1, 2, 3}},
        {"insert array", [](CArray<int, int>& a) {
             CArray<int, int> b;
             b.Add(7);
             b.Add(8);
             a.InsertAt(1, &b);
         }, {1, 7, 8, 2, 3}},
        {"insert self", [](CArray<int, int>& a) { a.InsertAt(1, &a); }, {1, 1, 2, 3, 2, 3}},
    };
    for (const Row& row : rows) {
        CArray<int, int> array;
        for (int v : {1, 2, 3}) array.Add(v);
        row.edit(array);
        EXPECT_EQ(Values(array), row.expected) << row.what;
    }
}

TEST(Array, BadIndexesThrowAndChangeNothing) {
    CArray<int, int> array;
    for (int v : {1, 2, 3}) array.Add(v);
    // Each call breaks a bound. Index 3 is one past the last element, negative indexes and counts
    // are refused, and RemoveAt(2, 2) reaches one element past the end.
    const std::function<void()> calls[] = {
        [&] { array.GetAt(3); },          [&] { array.GetAt(-1); },
        [&] { array[3] = 1; },            [&] { array.SetAt(-1, 1); },
        [&] { array.RemoveAt(2, 2); },    [&] { array.RemoveAt(-1); },
        [&] { array.RemoveAt(0, -1); },   [&] { array.InsertAt(-1, 1); },
        [&] { array.SetAtGrow(-1, 1); },  [&] { array.SetSize(-1); },
    };
    for (const auto& call : calls) EXPECT_TRUE(Throws<CInvalidArgException>(call));
    // The contents must still be 1, 2, 3, so a refused call may not move or resize anything before
    // throwing.
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3}));
}

TEST(Array, StringElementsSurviveGrowthAndShifts) {
    CStringArray strings;
    for (int i = 0; i < 100; ++i) {
        CString s;
        s.Format("item %d", i);
        strings.Add(s);
    }
    strings.InsertAt(0, CString("first"));
    // After the insert at the front, item k sits at index k + 1. This call therefore removes item
    // 49 through item 58, index 50 then holds item 59, and the size drops from 101 to 91.
    strings.RemoveAt(50, 10);
    strings.Add(strings[0]);  // an element of the array itself, added while it grows
    // The added copy of "first" brings the size from 91 to 92 and sits last.
    ASSERT_EQ(strings.GetSize(), 92);
    EXPECT_EQ(strings[0], "first");
    EXPECT_EQ(strings[1], "item 0");
    EXPECT_EQ(strings[50], "item 59");
    EXPECT_EQ(strings[90], "item 99");
    EXPECT_EQ(strings[91], "first");
    CStringArray copy;
    // Copy must give the new array strings of its own, since RemoveAll frees the source's elements
    // and the copy is read after it.
    copy.Copy(strings);
    strings.RemoveAll();
    EXPECT_EQ(copy.GetSize(), 92);
    EXPECT_EQ(copy[50], "item 59");
}

}  // namespace
