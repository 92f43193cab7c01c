// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_TOOLS_KVGEN_WRITTENFILES_H
#define KELVANE_TOOLS_KVGEN_WRITTENFILES_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// A fingerprint of a file's bytes, fed a piece at a time: enough to tell an
// edited file from the one written. Records of the first kvgen versions
// hold FNV-1a over each byte (Bytes); later ones the same step over each
// eight bytes (Words); records now hold it over eight-byte words dealt in
// turn to four hashes folded at the end (Lanes), whose steps do not wait on
// each other: the megabytes kvgen compares and writes are hashed four times
// faster.
class CFileHash {
public:
    enum Kind { Bytes, Words, Lanes };
    // The kind of the hashes kvgen records now.
    static constexpr Kind Current = Lanes;

    explicit CFileHash(Kind kind) : kind_(kind) {}
    void add(const char* bytes, std::size_t count);
    std::uint64_t value() const;

private:
    static constexpr std::size_t MostLanes = 4;
    static constexpr std::uint64_t Basis = 14695981039346656037ull;

    static std::uint64_t mixed(std::uint64_t hash, std::uint64_t word) { return (hash ^ word) * 1099511628211ull; }
    // Whole rows of one word per lane, from bytes on.
    void addRows(const char* bytes, std::size_t rows);
    std::size_t laneCount() const { return kind_ == Lanes ? MostLanes : 1; }
    std::size_t rowSize() const { return laneCount() * sizeof(std::uint64_t); }

    Kind kind_;
    std::uint64_t lanes_[MostLanes] = {Basis, Basis, Basis, Basis};
    std::uint64_t length_ = 0;
    unsigned char tail_[MostLanes * sizeof(std::uint64_t)] = {}; // the start of a row not yet whole
    std::size_t tailSize_ = 0;
};

// What kvgen last wrote into a project folder: each file (by its path
// relative to the folder, with '/') and the hash of its bytes, kept in the
// folder's file ".kvgen". A file whose bytes no longer hash as recorded was
// changed since. A file a run kept keeps its entry, of whatever kind.
class CWrittenFiles {
public:
    static const char* const FileName;

    struct Entry {
        std::uint64_t hash = 0;
        CFileHash::Kind kind = CFileHash::Current;
    };

    // Reads the record of folder, of any version; an absent or unreadable
    // record is empty.
    void load(const std::filesystem::path& folder);
    // Writes the record into folder in the current version, each entry with
    // the kind of its hash. False when it could not be written.
    bool save(const std::filesystem::path& folder) const;

    // hash is of the current kind.
    void set(const std::string& file, std::uint64_t hash) { entries_[file] = Entry{hash, CFileHash::Current}; }
    // False when the file is not recorded.
    bool find(const std::string& file, Entry& entry) const;

private:
    std::map<std::string, Entry> entries_;
};

#endif
