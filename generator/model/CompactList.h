// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_MODEL_COMPACTLIST_H
#define KELVANE_GENERATOR_MODEL_COMPACTLIST_H

#include "generator/model/ListRun.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

// A list in the room of one pointer, null while empty: its count and items
// stand together in one allocation. For the lists a record made by the
// thousand nearly always leaves empty (an operation's faults, headers and
// policies), where a vector's three pointers would be most of its room.
// Adding an item moves the list into an allocation one larger: the lists it
// holds stay a few items long.
template <class T>
class CCompactList {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "items stand in plain allocations");

public:
    CCompactList() = default;
    CCompactList(const CCompactList& other) { assign(other.begin(), other.end()); }
    CCompactList(CCompactList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    CCompactList& operator=(const CCompactList& other)
    {
        CCompactList copy(other);
        std::swap(block_, copy.block_);
        return *this;
    }
    CCompactList& operator=(CCompactList&& other) noexcept
    {
        CCompactList taken(std::move(other));
        std::swap(block_, taken.block_);
        return *this;
    }
    // Takes over the items of a list made elsewhere.
    CCompactList& operator=(std::vector<T>&& items)
    {
        rebuild(items.size(), [&](std::size_t i) -> T&& { return std::move(items[i]); });
        items.clear();
        return *this;
    }
    ~CCompactList() { release(); }

    // Copies the items from first up to last, which stand side by side.
    void assign(const T* first, const T* last)
    {
        rebuild(static_cast<std::size_t>(last - first), [&](std::size_t i) -> const T& { return first[i]; });
    }

    void push_back(T item)
    {
        const std::size_t held = size();
        rebuild(held + 1, [&](std::size_t i) -> T&& { return std::move(i < held ? (*this)[i] : item); });
    }

    std::size_t size() const { return block_ == nullptr ? 0 : block_->count; }
    bool empty() const { return block_ == nullptr; }
    const T* data() const { return block_ == nullptr ? nullptr : items(block_); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    const T& front() const { return *data(); }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& operator[](std::size_t i) { return items(block_)[i]; }
    // The items as a run, valid while the list is left as it is.
    CListRun<T> run() const { return CListRun<T>(begin(), end()); }

    friend bool operator==(const CCompactList& a, const CCompactList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator!=(const CCompactList& a, const CCompactList& b) { return !(a == b); }

private:
    struct Block {
        std::size_t count;
    };
    // Where the items start behind the count, aligned for them.
    static constexpr std::size_t ItemsOffset = (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T);

    static T* items(Block* block)
    {
        return std::launder(reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(block) + ItemsOffset));
    }

    // Replaces the items with count made by itemAt(0) to itemAt(count - 1),
    // which may read the items held: they go only once all are made.
    template <class ItemAt>
    void rebuild(std::size_t count, ItemAt itemAt)
    {
        if (count == 0) {
            release();
            return;
        }
        Block* block = static_cast<Block*>(::operator new(ItemsOffset + count * sizeof(T)));
        block->count = count;
        unsigned char* const first = reinterpret_cast<unsigned char*>(block) + ItemsOffset;
        std::size_t made = 0;
        try {
            for (; made < count; ++made)
                new (first + made * sizeof(T)) T(itemAt(made));
        } catch (...) {
            destroy(block, made);
            throw;
        }
        release();
        block_ = block;
    }

    static void destroy(Block* block, std::size_t count)
    {
        for (std::size_t i = count; i > 0; --i)
            items(block)[i - 1].~T();
        ::operator delete(block);
    }

    void release()
    {
        if (block_ == nullptr)
            return;
        Block* const held = std::exchange(block_, nullptr);
        destroy(held, held->count);
    }

    Block* block_ = nullptr;
};

#endif
