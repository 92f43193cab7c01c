// SPDX-License-Identifier: Apache-2.0
#include "tools/kvgen/StagedFileSink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

CStagedFileSink::CStagedFileSink(fs::path staged, const fs::path& present)
    : stagedPath_(std::move(staged)), stream_(this)
{
    // The text comes in pieces of kilobytes: each goes to the file as it
    // comes, and the file keeps no buffer beside them.
    staged_.rdbuf()->pubsetbuf(nullptr, 0);
    std::error_code error;
    if (!present.empty() && fs::is_regular_file(present, error)) {
        present_.emplace(present, std::nullopt);
        presentPath_ = present;
    }
    if (present_ && !present_->opened())
        present_.reset();
    if (!present_)
        openStaged();
}

// A piece at a time: the bytes before a differing piece are known to match
// and the fingerprint up to there is at hand.
std::streamsize CStagedFileSink::xsputn(const char* text, std::streamsize size)
{
    const auto count = static_cast<std::size_t>(size);
    if (present_ && !presentHolds(text, count))
        startWriting();
    if (staged_.is_open()) {
        staged_.write(text, size);
        noteFailure();
    }
    hash_.add(text, count);
    size_ += count;
    return size;
}

CStagedFileSink::int_type CStagedFileSink::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        const char one = traits_type::to_char_type(c);
        xsputn(&one, 1);
    }
    return traits_type::not_eof(c);
}

CStagedFileSink::Outcome CStagedFileSink::finish()
{
    if (present_) {
        // Every byte matched: the same file unless the project's is longer.
        std::size_t more = 0;
        present_->next(more, 1);
        if (more == 0 && !present_->failed()) {
            present_.reset();
            return Same;
        }
        startWriting();
    }
    if (presentChanged_)
        return PresentChanged;
    staged_.close();
    noteFailure();
    return staged_.fail() ? Failed : Written;
}

void CStagedFileSink::noteFailure()
{
    if (cause_ == 0 && staged_.fail())
        cause_ = errno != 0 ? errno : EIO;
}

std::string CStagedFileSink::failure() const
{
    return cause_ != 0 ? std::generic_category().message(cause_) : std::string();
}

// The project's file's next bytes are these, read a block at a time.
bool CStagedFileSink::presentHolds(const char* text, std::size_t size)
{
    for (std::size_t read = 0; size > 0; text += read, size -= read) {
        const char* bytes = present_->next(read, size);
        if (read == 0 || std::memcmp(bytes, text, read) != 0)
            return false;
    }
    return !present_->failed();
}

// The bytes so far are the project's file's first ones: copied from it, and
// checked against what came, since a user may have saved it meanwhile.
void CStagedFileSink::startWriting()
{
    present_.reset();
    openStaged();
    CHashedReader prefix(presentPath_, CFileHash::Current);
    std::uint64_t copied = 0;
    while (copied < size_) {
        std::size_t read = 0;
        const char* bytes = prefix.next(read, static_cast<std::size_t>(std::min<std::uint64_t>(size_ - copied, CHashedReader::BlockSize)));
        if (read == 0)
            break;
        staged_.write(bytes, static_cast<std::streamsize>(read));
        copied += read;
    }
    if (copied != size_ || prefix.failed() || prefix.hash() != hash_.value()) {
        presentChanged_ = true;
        staged_.close();
    }
}

// Its folder is made here, when a file must be staged at all: a run over a
// project that holds its files already stages none and leaves no folders
// to remove.
void CStagedFileSink::openStaged()
{
    std::error_code ignored;
    fs::create_directories(stagedPath_.parent_path(), ignored);
    errno = 0;
    staged_.open(stagedPath_, std::ios::binary | std::ios::trunc);
    noteFailure();
}
