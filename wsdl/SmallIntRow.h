// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_WSDL_SMALLINTROW_H
#define KELVANE_WSDL_SMALLINTROW_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Wsdl {

// Ints in a row, the first InPlace held inside the row itself. The model
// keeps a few extension ids for every message, operation and binding
// operation of a description: a vector would give each its own heap block
// (two in three of them holding one id), thousands of them in a large one.
template <std::size_t InPlace>
class SmallIntRow {
public:
    SmallIntRow() = default;
    SmallIntRow(const SmallIntRow&) = delete;
    SmallIntRow& operator=(const SmallIntRow&) = delete;
    SmallIntRow(SmallIntRow&& other) noexcept { takeFrom(other); }
    SmallIntRow& operator=(SmallIntRow&& other) noexcept
    {
        if (this != &other) {
            heap_.reset();
            takeFrom(other);
        }
        return *this;
    }

    std::size_t size() const { return size_; }
    const int* data() const { return heap_ ? heap_.get() : inPlace_; }
    const int* begin() const { return data(); }
    const int* end() const { return data() + size_; }

    void push_back(int value) { insert(size_, value); }

    // Puts value before the one at position at (at most size()).
    void insert(std::size_t at, int value)
    {
        if (size_ == capacity_)
            grow();
        int* row = heap_ ? heap_.get() : inPlace_;
        std::memmove(row + at + 1, row + at, (size_ - at) * sizeof(int));
        row[at] = value;
        ++size_;
    }

private:
    void grow()
    {
        const std::uint32_t capacity = capacity_ * 2;
        auto bigger = std::make_unique<int[]>(capacity);
        std::copy(begin(), end(), bigger.get());
        heap_ = std::move(bigger);
        capacity_ = capacity;
    }

    void takeFrom(SmallIntRow& other)
    {
        std::copy(other.inPlace_, other.inPlace_ + InPlace, inPlace_);
        heap_ = std::move(other.heap_);
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.size_ = 0;
        other.capacity_ = InPlace;
    }

    std::unique_ptr<int[]> heap_;
    int inPlace_[InPlace] = {};
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = InPlace;
};

} // namespace Wsdl

#endif
