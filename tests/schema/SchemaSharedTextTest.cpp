// SPDX-License-Identifier: Apache-2.0
#include "schema/Element.h"
#include "schema/SharedConst.h"
#include "schema/SharedTextPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Schema;

namespace {

// Texts that are prefixes of each other, differ in one character or case,
// or are empty, interned in an order that repeats each of them.
TEST(SchemaSharedText, PoolGivesEqualTextsOneStringAndOthersTheirOwn)
{
    const std::vector<std::string> texts = {
        "urn:shop", "urn:sho", "urn:shop:v2", "", "URN:SHOP", "urn:shop", "", "urn:sho", "urn:shop:v2", "urn:shoq",
    };
    std::vector<SharedText> shared;
    {
        SharedTextPool pool;
        for (const std::string& text : texts) {
            // From a buffer of its own, so that equal texts never share storage by chance.
            const std::string copy(text.data(), text.size());
            shared.push_back(pool.intern(copy));
        }
    }
    // The pool is gone: the texts live on in their holders.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i], shared[i].str()) << i;
        EXPECT_EQ(texts[i].empty(), shared[i].empty()) << i;
        for (std::size_t j = 0; j < texts.size(); ++j)
            EXPECT_EQ(texts[i] == texts[j], shared[i].sameAs(shared[j])) << i << " " << j;
    }
}

// A text asked for again right away (as a namespace is, tag after tag) is
// the one string handed out before; a text of the same length, or one the
// last begins, right after it is not.
TEST(SchemaSharedText, PoolGivesARepeatedTextTheStringOfItsFirstTime)
{
    const std::vector<std::string> texts = {
        "urn:shop", "urn:shop", "urn:shoq", "urn:shoq", "urn:shop", "urn:sho", "urn:sho", "", "", "urn:sho", "urn:shop",
    };
    SharedTextPool pool;
    std::vector<SharedText> shared;
    for (const std::string& text : texts)
        shared.push_back(pool.intern(std::string(text.data(), text.size())));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i], shared[i].str()) << i;
        for (std::size_t j = 0; j < texts.size(); ++j)
            EXPECT_EQ(texts[i] == texts[j], shared[i].sameAs(shared[j])) << i << " " << j;
    }
}

// Copies of a declaration, and a reference settled with it, read the value
// constraint, namespaces and name it was made with; none of them changes
// when another copy is assigned over.
TEST(SchemaSharedText, DeclarationsKeepTheirValuesAcrossCopies)
{
    const struct {
        const char* defaultValue;
        const char* fixedValue;
        const char* ns;
        const char* typeNs;
    } cases[] = {
        {"", "", "", ""},
        {"5", "", "urn:a", "urn:types"},
        {"", "true", "urn:a", ""},
        {"", "", "", "urn:types"},
        {"a long default value beyond any short string", "", "urn:a", "urn:a"},
    };
    for (const auto& c : cases) {
        Element declaration("e", SharedText(c.typeNs), 7, 1, 1, true, c.defaultValue, c.fixedValue);
        declaration.setNamespace(SharedText(c.ns));
        Element reference("other", SharedText("urn:x"), 9, 0, 3, false, "d", "f");
        reference.setNamespace(SharedText("urn:x"));
        reference.assignDeclaration(declaration);
        Element copied = declaration;
        Element assigned("z", SharedText("urn:z"), 1, 1, 1, false, "zd", "");
        assigned = copied;
        copied = Element("y", SharedText("urn:y"), 2, 1, 1, false, "", "yf");
        for (const Element* element : {&declaration, &reference, &assigned}) {
            EXPECT_EQ("e", element->getName());
            EXPECT_EQ(c.defaultValue, element->getDefaultValue());
            EXPECT_EQ(c.fixedValue, element->getFixedValue());
            EXPECT_EQ(c.ns, element->getNamespace());
            EXPECT_EQ(c.typeNs, element->getTypeNamespace());
            EXPECT_EQ(7, element->getType());
        }
        EXPECT_EQ(0, reference.getMin());
        EXPECT_EQ(3, reference.getMax());
        EXPECT_EQ("yf", copied.getFixedValue());
        EXPECT_EQ("", copied.getDefaultValue());
    }
}

// Counts the values alive, so that a value freed early (or never) shows.
struct CountedValue {
    explicit CountedValue(std::string made) : text(std::move(made)) { ++alive; }
    CountedValue(const CountedValue&) = delete;
    ~CountedValue() { --alive; }
    std::string text;
    static int alive;
};
int CountedValue::alive = 0;

using HeldValue = Schema::SharedConst<CountedValue>;

// Each way of passing a value on leaves every holder reading it, frees it
// with its last holder and not before, and leaves a holder moved from or
// assigned over holding nothing of it.
TEST(SchemaSharedConst, ValueLivesAsLongAsItsLastHolder)
{
    const struct {
        const char* name;
        // Passes made on; answers how many holders of it stand afterwards.
        std::function<int(HeldValue& made, HeldValue& first, HeldValue& second)> passOn;
    } cases[] = {
        {"copied", [](HeldValue& made, HeldValue& first, HeldValue&) { first = HeldValue(made); return 2; }},
        {"moved", [](HeldValue& made, HeldValue& first, HeldValue&) { first = HeldValue(std::move(made)); return 1; }},
        {"copy-assigned over another",
         [](HeldValue& made, HeldValue& first, HeldValue&) {
             first = HeldValue::make("other");
             first = made;
             return 2;
         }},
        {"move-assigned over another",
         [](HeldValue& made, HeldValue& first, HeldValue&) {
             first = HeldValue::make("other");
             first = std::move(made);
             return 1;
         }},
        {"assigned to itself",
         [](HeldValue& made, HeldValue&, HeldValue&) {
             HeldValue& same = made;
             made = same;
             return 1;
         }},
        {"copied on twice",
         [](HeldValue& made, HeldValue& first, HeldValue& second) {
             first = made;
             second = first;
             return 3;
         }},
    };
    for (const auto& c : cases) {
        {
            HeldValue made = HeldValue::make("value");
            HeldValue first;
            HeldValue second;
            const int holders = c.passOn(made, first, second);
            EXPECT_EQ(1, CountedValue::alive) << c.name;
            int reading = 0;
            for (HeldValue* holder : {&made, &first, &second}) {
                if (!*holder)
                    continue;
                ++reading;
                EXPECT_EQ("value", (**holder).text) << c.name;
                EXPECT_TRUE(holder->sameAs(made.get() != nullptr ? made : first)) << c.name;
            }
            EXPECT_EQ(holders, reading) << c.name;
            // Dropping all holders but one keeps the value.
            for (HeldValue* holder : {&made, &first, &second}) {
                if (*holder && --reading > 0)
                    *holder = HeldValue();
            }
            EXPECT_EQ(1, CountedValue::alive) << c.name;
        }
        EXPECT_EQ(0, CountedValue::alive) << c.name;
    }
}

} // namespace
