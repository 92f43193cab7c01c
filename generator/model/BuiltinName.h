// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_MODEL_BUILTINNAME_H
#define KELVANE_GENERATOR_MODEL_BUILTINNAME_H

#include <cstdint>

// The local name a schema gave a built-in type, in the room of four bytes
// rather than a pointer's eight: a type reference stands in every particle,
// attribute, element and part of a view, and the names it may hold are the
// schema's few built-in ones, so it keeps the name's row in their table. It
// reads as a lasting text of the name it was made from (the same
// characters, not always the same address).
class CBuiltinName {
public:
    constexpr CBuiltinName() = default;
    // name: null for none.
    CBuiltinName(const char* name);

    // Null for none.
    operator const char*() const;

private:
    std::uint32_t row_ = 0; // 0 for none; else one past the name's row
};

#endif
