// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_SCHEMA_SHAREDCONST_H
#define KELVANE_SCHEMA_SHAREDCONST_H

#include <atomic>
#include <cstddef>
#include <utility>

namespace Schema {

// A value that never changes once made, held by all its copies: one pointer
// in each holder, the count of holders beside the value in one heap block.
// A shared pointer took two words in each of the thousands of declarations
// of a large schema, and a control block more per value. Null until made.
template <typename Value>
class SharedConst {
public:
    SharedConst() = default;
    template <typename... Args>
    static SharedConst make(Args&&... args)
    {
        SharedConst made;
        made.held_ = new Held(std::forward<Args>(args)...);
        return made;
    }

    SharedConst(const SharedConst& other) noexcept : held_(other.held_)
    {
        if (held_ != nullptr)
            held_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    SharedConst(SharedConst&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
    SharedConst& operator=(SharedConst other) noexcept
    {
        std::swap(held_, other.held_);
        return *this;
    }
    ~SharedConst()
    {
        // Copies may be dropped on several threads, as a shared pointer's could.
        if (held_ != nullptr && held_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete held_;
    }

    const Value* get() const { return held_ != nullptr ? &held_->value : nullptr; }
    const Value& operator*() const { return held_->value; }
    explicit operator bool() const { return held_ != nullptr; }
    // Whether the two hold the very same value (not merely equal ones).
    bool sameAs(const SharedConst& other) const { return held_ == other.held_; }

private:
    struct Held {
        template <typename... Args>
        explicit Held(Args&&... args) : value(std::forward<Args>(args)...)
        {
        }
        std::atomic<std::size_t> holders{1};
        const Value value;
    };

    Held* held_ = nullptr;
};

} // namespace Schema

#endif
