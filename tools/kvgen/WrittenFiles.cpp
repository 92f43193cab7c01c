// SPDX-License-Identifier: Apache-2.0
#include "tools/kvgen/WrittenFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The first line of a record of the current version; records of the first
// version begin with their first file.
const char* const RecordVersion = "kvgen-record 3";
const char* const WordsRecordVersion = "kvgen-record 2";

// What separates an entry's hash from its file tells the hash's kind. A
// record of the current version marks each kind; one of the second holds
// Words behind ' ' and Bytes behind ':'; one of the first holds Bytes alone.
struct KindMark {
    char mark;
    CFileHash::Kind kind;
};
const KindMark CurrentMarks[] = {{' ', CFileHash::Lanes}, {';', CFileHash::Words}, {':', CFileHash::Bytes}};
const KindMark WordsMarks[] = {{' ', CFileHash::Words}, {':', CFileHash::Bytes}};
const KindMark BytesMarks[] = {{' ', CFileHash::Bytes}};

// The marks of one version.
class VersionMarks {
public:
    template <std::size_t N>
    explicit VersionMarks(const KindMark (&marks)[N]) : first_(marks), count_(N)
    {
    }
    const KindMark* find(char mark) const
    {
        const KindMark* end = first_ + count_;
        const KindMark* found = std::find_if(first_, end, [mark](const KindMark& known) { return known.mark == mark; });
        return found != end ? found : nullptr;
    }

private:
    const KindMark* first_;
    std::size_t count_;
};

// The file holds exactly text.
bool holds(const std::filesystem::path& file, const std::string& text)
{
    std::ifstream present(file, std::ios::binary);
    std::string bytes(text.size() + 1, '\0');
    present.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    return static_cast<std::size_t>(present.gcount()) == text.size() && bytes.compare(0, text.size(), text) == 0;
}

char currentMark(CFileHash::Kind kind)
{
    for (const KindMark& known : CurrentMarks) {
        if (known.kind == kind)
            return known.mark;
    }
    return CurrentMarks[0].mark;
}

} // namespace

const char* const CWrittenFiles::FileName = ".kvgen";

void CFileHash::add(const char* bytes, std::size_t count)
{
    length_ += count;
    if (kind_ == Bytes) {
        std::uint64_t hash = lanes_[0];
        for (std::size_t i = 0; i < count; ++i)
            hash = mixed(hash, static_cast<unsigned char>(bytes[i]));
        lanes_[0] = hash;
        return;
    }
    const std::size_t row = rowSize();
    if (tailSize_ > 0) {
        // Complete the row an earlier piece began.
        const std::size_t taken = std::min(count, row - tailSize_);
        std::memcpy(tail_ + tailSize_, bytes, taken);
        tailSize_ += taken;
        bytes += taken;
        count -= taken;
        if (tailSize_ < row)
            return;
        addRows(reinterpret_cast<const char*>(tail_), 1);
        tailSize_ = 0;
    }
    addRows(bytes, count / row);
    tailSize_ = count % row;
    std::memcpy(tail_, bytes + count - tailSize_, tailSize_);
}

void CFileHash::addRows(const char* bytes, std::size_t rows)
{
    // Kept in locals while the words go: the bytes might alias a member,
    // which would then be stored after every word.
    if (laneCount() == 1) {
        std::uint64_t hash = lanes_[0];
        for (std::size_t i = 0; i < rows; ++i, bytes += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, bytes, sizeof word);
            hash = mixed(hash, word);
        }
        lanes_[0] = hash;
        return;
    }
    // Each word is read where it lies: copied into an array first, a row
    // went through the stack on its way to the registers.
    const auto wordAt = [](const char* at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
    for (std::size_t i = 0; i < rows; ++i, bytes += MostLanes * sizeof(std::uint64_t)) {
        a = mixed(a, wordAt(bytes));
        b = mixed(b, wordAt(bytes + 8));
        c = mixed(c, wordAt(bytes + 16));
        d = mixed(d, wordAt(bytes + 24));
    }
    lanes_[0] = a;
    lanes_[1] = b;
    lanes_[2] = c;
    lanes_[3] = d;
}

std::uint64_t CFileHash::value() const
{
    if (kind_ == Bytes)
        return lanes_[0];
    // The words of the row begun, each in its lane, the last one padded
    // with zeros (a word of none when the row is empty)...
    std::uint64_t lanes[MostLanes];
    std::copy(lanes_, lanes_ + laneCount(), lanes);
    const std::size_t words = tailSize_ / sizeof(std::uint64_t) + 1;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word = 0;
        const std::size_t at = i * sizeof word;
        std::memcpy(&word, tail_ + at, std::min(sizeof word, tailSize_ - at));
        lanes[i] = mixed(lanes[i], word);
    }
    // ...then the lanes folded in order, and the length, so that trailing
    // zero bytes count.
    std::uint64_t hash = lanes[0];
    if (laneCount() > 1) {
        hash = Basis;
        for (std::size_t i = 0; i < laneCount(); ++i)
            hash = mixed(hash, lanes[i]);
    }
    return mixed(hash, length_);
}

void CWrittenFiles::load(const std::filesystem::path& folder)
{
    entries_.clear();
    std::ifstream record(folder / FileName, std::ios::binary);
    std::string line;
    VersionMarks marks(BytesMarks);
    for (bool first = true; std::getline(record, line); first = false) {
        if (first && (line == RecordVersion || line == WordsRecordVersion)) {
            marks = line == RecordVersion ? VersionMarks(CurrentMarks) : VersionMarks(WordsMarks);
            continue;
        }
        // "<16 hex digits><mark><file>"
        const KindMark* mark = line.size() >= 18 ? marks.find(line[16]) : nullptr;
        if (mark == nullptr)
            continue;
        std::uint64_t hash = 0;
        std::istringstream digits(line.substr(0, 16));
        if (digits >> std::hex >> hash)
            entries_[line.substr(17)] = Entry{hash, mark->kind};
    }
}

bool CWrittenFiles::save(const std::filesystem::path& folder) const
{
    std::string text = std::string(RecordVersion) + '\n';
    for (const auto& file : entries_) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(file.second.hash));
        text.append(digits).append(1, currentMark(file.second.kind)).append(file.first).append(1, '\n');
    }
    // A run that wrote what the project held already leaves its record as
    // it is: rewriting a file in place has the file system put its blocks
    // on the disk at once, the slowest step of such a run.
    if (holds(folder / FileName, text))
        return true;
    std::ofstream record(folder / FileName, std::ios::binary | std::ios::trunc);
    record.write(text.data(), static_cast<std::streamsize>(text.size()));
    record.close();
    return !record.fail();
}

bool CWrittenFiles::find(const std::string& file, Entry& entry) const
{
    const auto found = entries_.find(file);
    if (found == entries_.end())
        return false;
    entry = found->second;
    return true;
}
