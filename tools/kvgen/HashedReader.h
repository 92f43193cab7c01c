// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_TOOLS_KVGEN_HASHEDREADER_H
#define KELVANE_TOOLS_KVGEN_HASHEDREADER_H

#include "tools/kvgen/WrittenFiles.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

// One file read a block at a time, into a fingerprint when given a kind;
// at its end (or when it could not be opened) reads give nothing.
// The block is the only buffer: the stream keeps none of its own, each
// whole block is one system call, and reads of any size are served from
// it. Several files are read at once by a run's writers, so the block is
// small; but the largest file's compare is the last step of its writing,
// which nothing else waits beside, and with half the block its calls cost
// a large service's run milliseconds.
class CHashedReader {
public:
    static constexpr std::size_t BlockSize = 1 << 15;

    CHashedReader(const std::filesystem::path& path, std::optional<CFileHash::Kind> kind);

    bool opened() const { return file_.is_open(); }
    bool failed() const { return file_.bad(); }
    std::uint64_t hash() const { return hash_ ? hash_->value() : 0; }

    // The next bytes, at most most of them (at most a block), hashed; size
    // is 0 at the end. They stay valid until the next call.
    const char* next(std::size_t& size, std::size_t most = BlockSize);
    // Reads the rest, hashing it.
    void drain();

private:
    void refill();

    std::ifstream file_;
    std::optional<CFileHash> hash_;
    // Left unfilled: a block is read into before any of it is used, and most
    // files of a run are shorter than one.
    std::unique_ptr<char[]> block_{new char[BlockSize]};
    std::size_t filled_ = 0; // the bytes the block holds
    std::size_t given_ = 0;  // of which next gave out
};

#endif
