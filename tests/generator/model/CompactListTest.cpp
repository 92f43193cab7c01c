// SPDX-License-Identifier: Apache-2.0
#include "generator/model/CompactList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the items alive, so that a list that destroys an item twice, or
// one it never made, or leaves one behind, shows; a copy made while
// copiesLeft is 0 throws.
struct CCounted {
    // Each item adds one to the counter it points at and takes one off when destroyed, so after a
    // list and all its temporaries are gone the counter must be back at zero.
    CCounted(int value, int& alive) : value(value), alive(&alive) { ++alive; }
    // The check comes before any count is changed: a copy that throws adds nothing to the counter,
    // so a list that frees only the copies it finished shows the right total.
    CCounted(const CCounted& other) : value(other.value), text(other.text), alive(other.alive)
    {
        if (copiesLeft == 0)
            throw std::runtime_error("no more copies");
        --copiesLeft;
        ++*alive;
    }
    // A move counts as a new item too, since the moved-from object is still destroyed and takes
    // one off.
    CCounted(CCounted&& other) noexcept : value(other.value), text(std::move(other.text)), alive(other.alive)
    {
        ++*alive;
    }
    // With assignment deleted, the list can only construct and destroy its items, never assign one
    // over another.
    CCounted& operator=(const CCounted&) = delete;
    ~CCounted() { --*alive; }
    bool operator==(const CCounted& other) const { return value == other.value && text == other.text; }

    // The check is for zero only, and taking one off a negative value never reaches it; with 1,
    // for example, the first copy passes and the second throws.
    static inline int copiesLeft = -1; // -1: every copy succeeds
    int value;
    std::string text = "a text long enough to live outside the string object";
    int* alive;
};

std::vector<int> valuesOf(const CCompactList<CCounted>& list)
{
    std::vector<int> values;
    for (const CCounted& item : list)
        values.push_back(item.value);
    return values;
}

// Each push_back moves from a temporary: the counter rises by two and falls back by one, so a list
// of count items leaves count alive.
CCompactList<CCounted> listOf(int count, int& alive)
{
    CCompactList<CCounted> list;
    for (int i = 0; i < count; ++i)
        list.push_back(CCounted(i, alive));
    return list;
}

std::vector<int> upTo(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(i);
    return values;
}

// However a list is made, copied, moved or assigned over, it holds its items
// in order, reads as empty with no storage when it has none, and leaves no
// item destroyed twice or behind.
TEST(CompactListTest, HoldsItsItemsThroughEveryWayOfMakingIt)
{
    // The lambdas below capture nothing, so each converts to this plain function pointer.
    struct Case {
        const char* how;
        CCompactList<CCounted> (*make)(int count, int& alive);
    };
    const Case cases[] = {
        {"added one by one", [](int count, int& alive) { return listOf(count, alive); }},
        {"taken from a vector",
         [](int count, int& alive) {
             std::vector<CCounted> items;
             for (int i = 0; i < count; ++i)
                 items.emplace_back(i, alive);
             CCompactList<CCounted> list;
             // Moving a vector in must take its items, not copy them: the vector is left empty.
             list = std::move(items);
             EXPECT_TRUE(items.empty());
             return list;
         }},
        {"copied from items side by side over a longer one",
         [](int count, int& alive) {
             std::vector<CCounted> items;
             for (int i = 0; i < count; ++i)
                 items.emplace_back(i, alive);
             CCompactList<CCounted> list = listOf(count + 3, alive);
             // assign copies the range over a list three items longer, so the three extra items
             // must be destroyed and the vector keep its own items.
             list.assign(items.data(), items.data() + items.size());
             EXPECT_EQ(items.size(), static_cast<std::size_t>(count));
             return list;
         }},
        {"copied",
         [](int count, int& alive) {
             const CCompactList<CCounted> original = listOf(count, alive);
             // The copy must leave the original whole, with its items in order.
             CCompactList<CCounted> copy(original);
             EXPECT_EQ(valuesOf(original), upTo(count));
             return copy;
         }},
        {"copied over a longer one",
         [](int count, int& alive) {
             CCompactList<CCounted> list = listOf(count + 3, alive);
             const CCompactList<CCounted> original = listOf(count, alive);
             // Copy assignment over three more items: a count still higher than count after the
             // call means the extra items were never destroyed.
             list = original;
             return list;
         }},
        {"moved over a longer one",
         [](int count, int& alive) {
             CCompactList<CCounted> list = listOf(count + 3, alive);
             CCompactList<CCounted> original = listOf(count, alive);
             // The source of a move is left empty with size 0, and the longer list's old items are
             // destroyed.
             list = std::move(original);
             EXPECT_TRUE(original.empty());
             EXPECT_EQ(original.size(), 0u);
             return list;
         }},
    };
    for (const Case& c : cases) {
        for (int count : {0, 1, 2, 7}) {
            int alive = 0;
            {
                const CCompactList<CCounted> list = c.make(count, alive);
                // By now every temporary, the longer lists' extra items and each source have been
                // destroyed; for "copied over a longer one" with count 2, five and two items were
                // made and only the two in the result remain.
                EXPECT_EQ(alive, count) << c.how << " " << count;
                EXPECT_EQ(valuesOf(list), upTo(count)) << c.how;
                EXPECT_EQ(list.size(), static_cast<std::size_t>(count)) << c.how;
                EXPECT_EQ(list.empty(), count == 0) << c.how;
                // An empty list holds no storage at all, so data() is null exactly when count is
                // 0.
                EXPECT_EQ(list.data() == nullptr, count == 0) << c.how;
                EXPECT_EQ(list.run().size(), static_cast<std::size_t>(count)) << c.how;
                if (count > 0) {
                    EXPECT_EQ(list.front().value, 0) << c.how;
                    EXPECT_EQ(list[static_cast<std::size_t>(count - 1)].value, count - 1) << c.how;
                }
            }
            EXPECT_EQ(alive, 0) << c.how << " " << count;
        }
    }
}

// A copy that fails part way frees what it made and leaves the list it was
// to replace as it was.
TEST(CompactListTest, AFailedCopyLeavesTheListAsItWas)
{
    // Against four items, these make the first, second and fourth copy throw.
    for (int failingCopy : {0, 1, 3}) {
        int alive = 0;
        {
            const CCompactList<CCounted> original = listOf(4, alive);
            CCompactList<CCounted> list = listOf(2, alive);
            CCounted::copiesLeft = failingCopy;
            EXPECT_THROW(list = original, std::runtime_error) << failingCopy;
            CCounted::copiesLeft = -1;
            EXPECT_EQ(valuesOf(list), upTo(2)) << failingCopy;
            // Six stay alive: the four of the original and the two of the list, so each copy made
            // before the throw was destroyed.
            EXPECT_EQ(alive, 6) << failingCopy;
        }
        EXPECT_EQ(alive, 0) << failingCopy;
    }
}

// Lists compare by their items; a list takes the room of one pointer.
TEST(CompactListTest, ComparesByItemsInTheRoomOfAPointer)
{
    struct Case {
        std::vector<std::string> a;
        std::vector<std::string> b;
        bool same;
    };
    const Case cases[] = {
        {{}, {}, true},
        {{"x"}, {"x"}, true},
        {{"x"}, {}, false},
        {{"x", "y"}, {"x"}, false},
        {{"x", "y"}, {"y", "x"}, false},
    };
    for (const Case& c : cases) {
        CCompactList<std::string> a;
        CCompactList<std::string> b;
        // Each list takes a temporary vector, so the comparison sees lists built by moving.
        a = std::vector<std::string>(c.a);
        b = std::vector<std::string>(c.b);
        EXPECT_EQ(a == b, c.same) << c.a.size() << " " << c.b.size();
        EXPECT_EQ(a != b, !c.same);
    }
    // The list's whole state sits in one pointer, so size, emptiness and items all come from what
    // it points at.
    EXPECT_EQ(sizeof(CCompactList<std::string>), sizeof(void*));
}

} // namespace
