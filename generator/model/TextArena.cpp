// SPDX-License-Identifier: Apache-2.0
#include "generator/model/TextArena.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t BlockSize = 4096;

} // namespace

std::string_view CTextArena::keep(std::string_view text)
{
    if (text.empty())
        return std::string_view();
    char* at = take(text.size());
    std::memcpy(at, text.data(), text.size());
    return std::string_view(at, text.size());
}

const char* CTextArena::keepTerminated(std::string_view text)
{
    if (text.empty())
        return nullptr;
    char* at = take(text.size() + 1);
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\0';
    return at;
}

char* CTextArena::take(std::size_t size)
{
    // A block is started when there is none yet or when the last lacks size bytes; what the old
    // block had left stays unused, so with 4000 of 4096 bytes taken a request for 200 opens a
    // fresh block.
    if (blocks_.empty() || blocks_.back().size - blockUsed_ < size) {
        // A text longer than BlockSize gets a block of exactly its length.
        const std::size_t blockSize = std::max(BlockSize, size);
        blocks_.push_back(CBlock{std::unique_ptr<char[]>(new char[blockSize]), blockSize}); // left unset: copies fill it
        blockUsed_ = 0;
    }
    char* at = blocks_.back().bytes.get() + blockUsed_;
    blockUsed_ += size;
    return at;
}

void CTextArena::clear()
{
    // The first block stays with whatever size it was given.
    if (blocks_.size() > 1)
        blocks_.resize(1);
    blockUsed_ = 0;
}
