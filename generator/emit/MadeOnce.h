// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_MADEONCE_H
#define KELVANE_GENERATOR_EMIT_MADEONCE_H

#include <memory>
#include <mutex>

// A value several emitters read, made by the first of them that asks, on
// whichever thread it runs; the others wait for it and share it. T may be
// incomplete where the holder is declared.
template <class T>
class CMadeOnce {
public:
    template <class Make>
    const T& get(Make make) const
    {
        std::call_once(made_, [&] { value_ = std::make_unique<const T>(make()); });
        return *value_;
    }

private:
    mutable std::once_flag made_;
    mutable std::unique_ptr<const T> value_;
};

#endif
