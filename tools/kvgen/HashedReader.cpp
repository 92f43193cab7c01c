// SPDX-License-Identifier: Apache-2.0
#include "tools/kvgen/HashedReader.h"

#include <algorithm>

CHashedReader::CHashedReader(const std::filesystem::path& path, std::optional<CFileHash::Kind> kind)
{
    // Only before it opens does the file take no buffer.
    file_.rdbuf()->pubsetbuf(nullptr, 0);
    file_.open(path, std::ios::binary);
    if (kind)
        hash_.emplace(*kind);
}

// Only the bytes given out are hashed: a caller may stop inside a block
// and take the fingerprint of what it read.
const char* CHashedReader::next(std::size_t& size, std::size_t most)
{
    if (given_ == filled_)
        refill();
    const char* bytes = block_.get() + given_;
    size = std::min(most, filled_ - given_);
    given_ += size;
    if (hash_)
        hash_->add(bytes, size);
    return bytes;
}

void CHashedReader::refill()
{
    given_ = 0;
    filled_ = 0;
    if (file_) {
        file_.read(block_.get(), static_cast<std::streamsize>(BlockSize));
        filled_ = static_cast<std::size_t>(file_.gcount());
    }
}

void CHashedReader::drain()
{
    std::size_t size = 1;
    while (size > 0)
        next(size);
}
