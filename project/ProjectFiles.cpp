// SPDX-License-Identifier: Apache-2.0
#include "project/ProjectFiles.h"

#include "generator/model/Identifier.h"
#include "generator/model/NameForms.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#ifdef _WIN32
const char kPathSeparator = '\\';
#else
const char kPathSeparator = '/';
#endif

namespace {

// Both separators count on every system, so a path written with either one is split and joined
// alike.
bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 in any case: with any
// extension they open a device instead of a file.
bool isDeviceName(const std::string& name)
{
    const std::string upper = upperName(name);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return true;
    // Only four-character names match here: COM1 and LPT9 are device names, while COM0, COM10 and
    // COMX fall through to false.
    return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0)
           && upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

std::string joinProjectPath(const std::string& folder, const std::string& file)
{
    // An empty folder yields the bare file name, and a folder already ending in either separator
    // gets none added: "C:/p/" and "a.c" give "C:/p/a.c".
    if (folder.empty() || isSeparator(folder.back()))
        return folder + file;
    return folder + kPathSeparator + file;
}

std::string folderOfPath(const std::string& path)
{
    const std::size_t last = path.find_last_of("\\/");
    // The separator is kept: "C:\p\x.wsdl" gives "C:\p\", so the file name is whatever follows at
    // that length.
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

bool isValidProjectName(const std::string& name)
{
    return isCIdentifier(name) && !isDeviceName(name);
}

bool writeDocumentFile(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    // The file is truncated and opened in binary mode, so old content never survives and no line
    // ends are translated.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    write(file);
    // Buffered bytes reach the file only at close, so a write that fails late shows only in the
    // state checked after it.
    file.close();
    return !file.fail();
}

bool writeDocumentFile(const std::string& path, const std::string& text)
{
    return writeDocumentFile(path, [&](std::ostream& file) {
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    });
}

// A document of megabytes goes across in pieces of 64 KB, an eighth of the
// system calls the streams' own 8 KB buffers would make of it.
void copyDocumentStream(std::istream& in, std::ostream& out)
{
    std::vector<char> piece(std::size_t(64) << 10);
    // The last short piece makes read fail but still leaves gcount above zero, so it is written
    // too. A 150 KB stream goes out as 64, 64 and 22 KB, and the next read, with gcount 0, ends
    // the loop.
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
        out.write(piece.data(), in.gcount());
}

DocumentWriter documentFileWriter(MissingFolder missing)
{
    return [missing](const std::string& path, const std::function<void(std::ostream&)>& write) {
        if (missing == MissingFolder::Make) {
            std::error_code error;
            // The error is ignored: a folder that cannot be made makes the open in
            // writeDocumentFile fail instead.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        }
        return writeDocumentFile(path, write);
    };
}

bool writeDocumentText(const DocumentWriter& writeFile, const std::string& path, const std::string& text)
{
    return writeFile(path, [&](std::ostream& file) { file.write(text.data(), static_cast<std::streamsize>(text.size())); });
}

bool readDocumentFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Only badbit counts as a failure, so an empty file yields empty text and true.
    return !file.bad();
}
