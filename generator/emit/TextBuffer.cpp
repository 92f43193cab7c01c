// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/TextBuffer.h"

#include <cstdint>

namespace {

// Copies a piece behind the text. Most pieces of a line are a word or a
// name: those are moved a few bytes at a time, overlapping, rather than by
// a call each (inlined at every line, the call had sizes the compiler knew).
char* copyPiece(char* to, const char* from, std::size_t size)
{
    if (size > 16)
        return static_cast<char*>(std::memcpy(to, from, size)) + size;
    // Pieces of 8 to 16 bytes take two 8-byte words, one from each end, overlapping in the middle:
    // for 11 bytes the head covers bytes 0 to 7 and the tail bytes 3 to 10. Both are read before
    // either is written.
    if (size >= 8) {
        std::uint64_t head = 0, tail = 0;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + size - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + size - 8, &tail, 8);
    } else if (size >= 4) {
        // Pieces of 4 to 7 bytes take the same two-ended copy with 4-byte words.
        std::uint32_t head = 0, tail = 0;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + size - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + size - 4, &tail, 4);
    } else {
        for (std::size_t i = 0; i < size; ++i)
            to[i] = from[i];
    }
    return to + size;
}

} // namespace

void CTextBuffer::emptyLine()
{
    char* at = roomFor(2);
    at[0] = '\r';
    at[1] = '\n';
    used_ += 2;
    spill();
}

void CTextBuffer::putPieces(const std::string_view* pieces, std::size_t count, bool asLine)
{
    std::size_t size = 0;
    for (std::size_t i = 0; i < count; ++i)
        size += pieces[i].size();
    // Only a line with text is indented, so a line with no pieces is a bare CRLF.
    const std::size_t tabs = asLine && size > 0 ? depth_ : 0;
    // The 2 bytes for CRLF are asked for even without a line end; used_ then counts only what was
    // written.
    char* const start = roomFor(tabs + size + 2);
    char* end = putTabs(start, tabs);
    for (std::size_t i = 0; i < count; ++i)
        end = copyPiece(end, pieces[i].data(), pieces[i].size());
    if (asLine) {
        *end++ = '\r';
        *end++ = '\n';
    }
    used_ += static_cast<std::size_t>(end - start);
    spill();
}

char* CTextBuffer::putTabs(char* at, std::size_t count)
{
    // Each round copies the whole Tabs block but moves on only by the tabs still wanted; the bytes
    // past that are written over by the text that follows.
    for (std::size_t left = count; left > 0; left -= std::min(left, sizeof(Tabs)))
        at = std::copy(Tabs, Tabs + sizeof(Tabs), at) - sizeof(Tabs) + std::min(left, sizeof(Tabs));
    return at;
}

void CTextBuffer::grow(std::size_t needed)
{
    if (sink_ == nullptr) {
        // Without a sink the text doubles, so growing costs amortized constant time per byte.
        text_.resize(std::max(needed, 2 * text_.size()));
        return;
    }
    const std::size_t room = std::max(needed, Block + SpillSlack + sizeof(Tabs));
    text_.reserve(room);
    text_.resize(room);
}

void CTextBuffer::put(const char* text, std::size_t size)
{
    // The buffered text is flushed first, so a large text passed straight to the sink keeps its
    // place in the output.
    if (sink_ != nullptr && size >= Block) {
        flush();
        sink_->write(text, static_cast<std::streamsize>(size));
        passed_ += size;
        return;
    }
    if (size > 0)
        std::memcpy(roomFor(size), text, size);
    used_ += size;
    spill();
}
